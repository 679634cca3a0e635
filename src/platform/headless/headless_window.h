#pragma once
// A window without a screen or a clock, for tests. Messages come from the test;
// a "frame" is one timer message while the timer is set. Everything the game asks
// of the window is recorded: presented frames, message boxes, display-orientation
// and input calls, the timer interval, and the order of all of these in `calls`.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

class HeadlessWindow : public Window {
 public:
  struct Config {
    std::string programDirectory = "./";
    int clientWidth = 320;
    int clientHeight = 240;
    bool anotherCopyRuns = false;  // the single-instance answer
    bool failCreate = false;
    // getMessage synthesises at most this many frames when the queue runs dry,
    // then asks the window to close.
    int frameBudget = 0;
    // Keep only the last presented frame (long runs); otherwise every one is kept.
    bool keepLastFrameOnly = false;
  };

  struct Frame {
    std::vector<uint16_t> pixels;  // 320 x 240, row by row
    uint16_t at(int x, int y) const { return pixels[size_t(y) * 320 + size_t(x)]; }
  };
  struct Box {
    std::string caption;
    std::string text;
  };

  HeadlessWindow() = default;
  explicit HeadlessWindow(Config config) : config_(std::move(config)) {}

  // ---- What the test drives ----
  Config& config() { return config_; }
  // Delivers m just before frame number `frame` (counted from 0) is synthesised.
  void postBeforeFrame(int frame, const Message& m) { scheduled_.emplace(frame, m); }
  // Dispatches every queued message.
  void pump();
  // Runs up to n frames (each: the queue, one timer message, the queue again) while
  // the window lives and the timer is set; returns how many ran.
  int runFrames(int n);

  // ---- What the test reads ----
  // Every presented frame in order, or only the last with keepLastFrameOnly.
  const std::vector<Frame>& frames() const { return frames_; }
  const std::vector<Box>& messageBoxes() const { return boxes_; }
  const std::vector<int>& orientations() const { return orientations_; }  // 0 = restored
  const std::vector<std::string>& calls() const { return calls_; }
  uint32_t timerInterval() const { return timerInterval_; }  // 0 while not set
  bool timerSet() const { return timerInterval_ != 0; }
  bool created() const { return created_; }
  bool destroyed() const { return destroyed_; }
  bool shown() const { return shown_; }
  bool quit() const { return quit_; }
  int quitCode() const { return quitCode_; }
  int framesRun() const { return framesRun_; }

  // ---- Window ----
  std::string programDirectory() override { return config_.programDirectory; }
  bool claimSingleInstance(const std::string& className, const std::string& title) override;
  bool create(const std::string& className, const std::string& title, WindowProc proc) override;
  void show() override;
  void destroy() override;
  void hideTaskBar() override { calls_.push_back("hideTaskBar"); }
  void clientSize(int& width, int& height) override;
  bool changeDisplayOrientation(int orientation) override;
  void restoreDisplayOrientation() override;
  void openInput() override { calls_.push_back("openInput"); }
  void closeInput() override { calls_.push_back("closeInput"); }
  void suspendInput() override { calls_.push_back("suspendInput"); }
  void resumeInput() override { calls_.push_back("resumeInput"); }
  void setTimer(uint32_t intervalMs) override;
  void killTimer() override;
  void postMessage(const Message& m) override { queue_.push_back(m); }
  void postQuit(int code) override;
  bool getMessage(Message& out) override;
  void dispatch(const Message& m) override;
  void present(const Surface& backBuffer) override;
  void messageBox(const std::string& caption, const std::string& text) override;

 private:
  Config config_;
  WindowProc proc_;
  std::deque<Message> queue_;
  std::multimap<int, Message> scheduled_;
  std::vector<Frame> frames_;
  std::vector<Box> boxes_;
  std::vector<int> orientations_;
  std::vector<std::string> calls_;
  uint32_t timerInterval_ = 0;
  bool created_ = false;
  bool destroyed_ = false;
  bool shown_ = false;
  bool quit_ = false;
  bool closeSent_ = false;
  int quitCode_ = 0;
  int framesRun_ = 0;
};

}  // namespace platform
