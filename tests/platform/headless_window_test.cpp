/*
 * Checks the headless window's message loop and frame capture. A window procedure logs each
 * message it receives, and the loop runs getMessage and dispatch until getMessage returns false.
 * The expectations check the order of the posted messages and of the synthesised Timer, Close and
 * Destroy messages. They also check that the frame budget ends the run and how presented surfaces
 * are kept.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_window.h"
#include "platform/surface.h"

namespace {

using platform::HeadlessWindow;
using platform::Message;
using platform::Msg;

// Runs the loop of a window procedure that logs what reaches it and quits on Close.
std::vector<Msg> runLoop(HeadlessWindow& w, bool quitOnClose) {
  std::vector<Msg> seen;
  EXPECT_TRUE(w.create("C", "T", [&](const Message& m) {
    seen.push_back(m.msg);
    // Destroy arrives only when the procedure answers Close by calling destroy().
    if (m.msg == Msg::Close && quitOnClose) w.destroy();
    // Posting quit here is what sets quit() in the first test.
    if (m.msg == Msg::Destroy) w.postQuit(0);
  }));
  Message m;
  while (w.getMessage(m)) w.dispatch(m);
  return seen;
}

TEST(HeadlessWindow, SynthesisesTheFrameBudgetThenClosesAndNeverWaits) {
  // The last config field, 3, is the frame budget that framesRun() reports afterwards.
  HeadlessWindow w({"./", 320, 240, false, false, 3});
  w.setTimer(60);
  w.postBeforeFrame(1, {Msg::KeyDown, 0x41, 0});
  w.postMessage({Msg::KeyUp, 0x41, 0});
  const std::vector<Msg> seen = runLoop(w, true);
  // The KeyUp that was already queued comes before any Timer, and the KeyDown posted for frame 1
  // lands between the first and second Timer. After three Timers, Close is synthesised.
  EXPECT_EQ(seen, (std::vector<Msg>{Msg::Create, Msg::KeyUp, Msg::Timer, Msg::KeyDown, Msg::Timer,
                                    Msg::Timer, Msg::Close, Msg::Destroy}));
  EXPECT_EQ(w.framesRun(), 3);
  EXPECT_FALSE(w.timerSet());
  EXPECT_TRUE(w.quit());
}

TEST(HeadlessWindow, ALoopThatIgnoresTheCloseStillEnds) {
  HeadlessWindow w({"./", 320, 240, false, false, 0});
  const std::vector<Msg> seen = runLoop(w, false);
  // With a budget of 0 and no timer, Close follows Create at once. Ignoring Close means no Destroy
  // and no quit, yet getMessage still returns false.
  EXPECT_EQ(seen, (std::vector<Msg>{Msg::Create, Msg::Close}));
  EXPECT_FALSE(w.quit());
}

TEST(HeadlessWindow, RunFramesStopsWithoutATimerAndAfterDestroy) {
  HeadlessWindow w;
  int timers = 0;
  ASSERT_TRUE(w.create("C", "T", [&](const Message& m) { timers += m.msg == Msg::Timer; }));
  // runFrames returns the number of frames it ran: 0 with no timer set.
  EXPECT_EQ(w.runFrames(2), 0);
  w.setTimer(40);
  EXPECT_EQ(w.runFrames(2), 2);
  w.destroy();
  EXPECT_EQ(w.runFrames(2), 0);
  EXPECT_EQ(timers, 2);
}

TEST(HeadlessWindow, KeepsEveryPresentedFrameOrOnlyTheLast) {
  auto back = platform::Surface::create(320, 240);
  ASSERT_TRUE(back);
  for (bool lastOnly : {false, true}) {
    SCOPED_TRACE(lastOnly);
    HeadlessWindow w;
    w.config().keepLastFrameOnly = lastOnly;
    for (uint16_t colour : {0x1111, 0x2222, 0x3333}) {
      ASSERT_TRUE(back->fill({0, 0, 320, 240}, colour));
      w.present(*back);
    }
    ASSERT_EQ(w.frames().size(), lastOnly ? 1u : 3u);
    // When every frame is kept, the front frame is the first one presented.
    EXPECT_EQ(w.frames().front().at(5, 5), lastOnly ? 0x3333 : 0x1111);
    EXPECT_EQ(w.frames().back().at(319, 239), 0x3333);
  }
}

}  // namespace
