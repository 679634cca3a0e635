#pragma once
// The game's window on SDL2: the 320 by 240 picture scaled by a whole factor and
// letterboxed in a resizable window, keys and controller buttons as virtual-key
// codes, the mouse as the stylus and its wheel as notches, a frame timer that never
// queues twice, messages scheduled by frame (a replayed events file), and the
// single-instance lock.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_main.h"

namespace platform {

// The virtual-key code of an SDL key, or 0 when the game has no code for it.
uint32_t virtualKeyFor(SDL_Keycode key);
// Controller buttons get codes of their own, 0xC3 upwards, so they bind like keys.
inline constexpr uint32_t kFirstControllerKey = 0xC3;
uint32_t virtualKeyForButton(int button);  // 0 for an unknown button
inline constexpr uint32_t kLeftTriggerKey = 0xD8;
inline constexpr uint32_t kRightTriggerKey = 0xD9;

class SdlWindow : public Window {
 public:
  SdlWindow();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  std::string programDirectory() override;
  bool claimSingleInstance(const std::string& className, const std::string& title) override;
  bool create(const std::string& className, const std::string& title, WindowProc proc) override;
  void show() override;
  void destroy() override;
  void hideTaskBar() override {}
  void clientSize(int& width, int& height) override;
  bool changeDisplayOrientation(int orientation) override;
  void restoreDisplayOrientation() override;
  void openInput() override;
  void closeInput() override;
  void suspendInput() override {}
  void resumeInput() override {}
  void setTimer(uint32_t intervalMs) override;
  void killTimer() override;
  void postMessage(const Message& m) override;  // safe from any thread
  void postQuit(int code) override;
  bool getMessage(Message& out) override;
  void dispatch(const Message& m) override;
  void present(const Surface& backBuffer) override;
  void messageBox(const std::string& caption, const std::string& text) override;

  int orientation() const { return orientation_; }  // last requested, 0 = restored
  bool upsideDown() const { return orientation_ == 4; }
  // Messages to deliver before given timer messages, in their order within a frame.
  // Replaces any earlier schedule; frames already past are never delivered.
  void schedule(std::vector<ScheduledMessage> messages);
  uint32_t timerMessages() const { return timerMessages_; }  // delivered so far

 private:
  static uint32_t timerCallback(uint32_t interval, void* self);
  bool translate(const SDL_Event& e, Message& out);
  bool nextMessage(Message& out);
  bool pointerMessage(int windowX, int windowY, Msg msg, Message& out);
  void redraw();
  void toggleFullscreen();

  bool sdlReady_ = false;
  uint32_t eventType_ = 0;  // our registered SDL event type carrying a Message
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  WindowProc proc_;
  bool destroyed_ = false;
  SDL_TimerID timer_ = 0;
  std::atomic<bool> timerPending_{false};
  bool inputOpen_ = false;  // controller buttons reach the game only while open
  bool returnSwallowed_ = false;  // the Return of an Alt+Enter; its release is swallowed too
  bool leftTriggerDown_ = false;
  bool rightTriggerDown_ = false;
  bool firstFrameShown_ = false;  // announced once, so whoever started the game sees it is up
  int lockFd_ = -1;
  int orientation_ = 0;  // last requested; 4 (270 degrees) shows the picture turned round
  std::vector<ScheduledMessage> schedule_;  // by frame, file order kept within one
  size_t nextScheduled_ = 0;
  uint32_t timerMessages_ = 0;
  // The window is active as far as the machine is concerned (scripted activation aside):
  // only timer messages that can run a frame count as frames of the schedule.
  bool liveActive_ = false;
  std::deque<Message> held_;  // a frame's scheduled messages and then its timer message
};

}  // namespace platform
