/*
 * Implements the test window: each call the game makes is appended to calls_ as text, and messages
 * reach the stored proc through queue_. Frames come either from getMessage, which feeds the game's
 * own loop until frameBudget is spent and then yields one Close, or from runFrames, which
 * dispatches directly and ignores the budget. Both release the scheduled_ messages keyed by
 * framesRun_ ahead of that frame's timer message. create must succeed before dispatch reaches
 * proc, and destroy ends delivery.
 */
#include "platform/headless/headless_window.h"

#include <algorithm>

#include "platform/surface.h"

namespace platform {

bool HeadlessWindow::claimSingleInstance(const std::string&, const std::string&) {
  calls_.push_back("claimSingleInstance");
  // False only when the config says another copy runs, so the game's refusal path can be tested.
  return !config_.anotherCopyRuns;
}

bool HeadlessWindow::create(const std::string&, const std::string&, WindowProc proc) {
  calls_.push_back("create");
  // On failure proc is not kept and created_ stays false, so every later dispatch is dropped.
  if (config_.failCreate) return false;
  proc_ = std::move(proc);
  created_ = true;
  // Dispatched straight away rather than queued, and only after created_ is set, because dispatch
  // drops everything while created_ is false.
  dispatch({Msg::Create, 0, 0});
  return true;
}

void HeadlessWindow::show() {
  calls_.push_back("show");
  shown_ = true;
  // Showing a window makes it the active one with the focus, as on the handheld.
  postMessage({Msg::Activate, 1, 0});
  postMessage({Msg::SetFocus, 0, 0});
}

void HeadlessWindow::destroy() {
  calls_.push_back("destroy");
  // A second destroy does nothing, so proc sees Destroy at most once.
  if (!created_ || destroyed_) return;
  // Killing the timer first stops getMessage and runFrames from making more frames.
  killTimer();
  // Sent before destroyed_ is set, since dispatch drops messages once it is true.
  dispatch({Msg::Destroy, 0, 0});
  destroyed_ = true;
}

void HeadlessWindow::clientSize(int& width, int& height) {
  width = config_.clientWidth;
  height = config_.clientHeight;
}

bool HeadlessWindow::changeDisplayOrientation(int orientation) {
  calls_.push_back("orientation " + std::to_string(orientation));
  orientations_.push_back(orientation);
  return true;
}

void HeadlessWindow::restoreDisplayOrientation() {
  calls_.push_back("restoreOrientation");
  // 0 is the orientations() entry that stands for a restore.
  orientations_.push_back(0);
}

void HeadlessWindow::setTimer(uint32_t intervalMs) {
  calls_.push_back("setTimer " + std::to_string(intervalMs));
  timerInterval_ = intervalMs;
}

void HeadlessWindow::killTimer() {
  // Recorded only when a timer was running, so destroying a window with no timer adds nothing to
  // calls.
  if (timerInterval_ != 0) calls_.push_back("killTimer");
  timerInterval_ = 0;
}

void HeadlessWindow::postQuit(int code) {
  calls_.push_back("quit " + std::to_string(code));
  quit_ = true;
  quitCode_ = code;
}

bool HeadlessWindow::getMessage(Message& out) {
  for (;;) {
    if (!queue_.empty()) {
      out = queue_.front();
      queue_.pop_front();
      return true;
    }
    // Posted messages go before the quit, as in the handheld's loop.
    if (quit_) return false;
    // Example with frameBudget 3 and postBeforeFrame(1, m): successive calls return Timer, m,
    // Timer, Timer, then Close; framesRun_ ends at 3.
    if (timerSet() && !destroyed_ && framesRun_ < config_.frameBudget) {
      const int frame = framesRun_;
      auto [first, last] = scheduled_.equal_range(frame);
      for (auto it = first; it != last; ++it) queue_.push_back(it->second);
      scheduled_.erase(first, last);
      queue_.push_back({Msg::Timer, 1, 0});
      ++framesRun_;
      continue;
    }
    // Out of frames: the player closes the window. Nothing ever waits here.
    if (!closeSent_ && created_ && !destroyed_) {
      closeSent_ = true;
      out = {Msg::Close, 0, 0};
      return true;
    }
    return false;
  }
}

void HeadlessWindow::dispatch(const Message& m) {
  // Messages before create or after destroy are silently dropped.
  if (!created_ || destroyed_ || !proc_) return;
  proc_(m);
}

void HeadlessWindow::pump() {
  while (!queue_.empty()) {
    Message m = queue_.front();
    queue_.pop_front();
    dispatch(m);
  }
}

// Each pass pumps first so messages posted by show or by the last frame are handled before the
// next timer; the final pump delivers whatever that timer posted. A frame whose handling kills the
// timer still counts, and the next pass stops.
int HeadlessWindow::runFrames(int n) {
  int ran = 0;
  for (; ran < n; ++ran) {
    pump();
    if (!timerSet() || destroyed_) break;
    auto [first, last] = scheduled_.equal_range(framesRun_);
    for (auto it = first; it != last; ++it) queue_.push_back(it->second);
    scheduled_.erase(first, last);
    pump();
    ++framesRun_;
    dispatch({Msg::Timer, 1, 0});
  }
  pump();
  return ran;
}

void HeadlessWindow::present(const Surface& backBuffer) {
  // A long run keeps one frame and reuses its pixels rather than growing without end.
  if (!config_.keepLastFrameOnly || frames_.empty()) frames_.emplace_back();
  Frame& f = frames_.back();
  // Cleared each time, so a back buffer smaller than 320 by 240 leaves zeros around it; a 100 by
  // 50 surface fills only the top-left 100 columns of 50 rows, and a larger one is cropped.
  f.pixels.assign(size_t(320) * 240, 0);
  const size_t rows = size_t(std::clamp(backBuffer.height(), 0, 240));
  const size_t columns = size_t(std::clamp(backBuffer.width(), 0, 320));
  // Source rows are read by stride, which may exceed the width.
  const size_t stride = size_t(backBuffer.strideInPixels());
  for (size_t y = 0; y < rows; ++y)
    std::copy_n(backBuffer.data() + y * stride, columns, f.pixels.begin() + ptrdiff_t(y * 320));
}

void HeadlessWindow::messageBox(const std::string& caption, const std::string& text) {
  calls_.push_back("messageBox " + text);
  boxes_.push_back({caption, text});
}

}  // namespace platform
