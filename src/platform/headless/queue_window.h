#pragma once
// A window that only keeps what is posted to it: for code that needs a window to
// deliver wave-out notices (audio tests, benchmarks, fuzzers) but nothing else.
#include <deque>
#include <string>

#include "platform/platform.h"

namespace platform {

class QueueWindow : public Window {
 public:
  std::deque<Message> queue;

  void postMessage(const Message& m) override { queue.push_back(m); }
  std::string programDirectory() override { return "./"; }
  bool claimSingleInstance(const std::string&, const std::string&) override { return true; }
  bool create(const std::string&, const std::string&, WindowProc) override { return true; }
  void show() override {}
  void destroy() override {}
  void hideTaskBar() override {}
  void clientSize(int& w, int& h) override { w = 320, h = 240; }
  bool changeDisplayOrientation(int) override { return true; }
  void restoreDisplayOrientation() override {}
  void openInput() override {}
  void closeInput() override {}
  void suspendInput() override {}
  void resumeInput() override {}
  void setTimer(uint32_t) override {}
  void killTimer() override {}
  void postQuit(int) override {}
  bool getMessage(Message&) override { return false; }
  void dispatch(const Message&) override {}
  void present(const Surface&) override {}
  void messageBox(const std::string&, const std::string&) override {}
};

}  // namespace platform
