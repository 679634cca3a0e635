// The events-file reader: every shape it accepts and the ways a file is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/event_script.h"

namespace {

using platform::makePointParam;
using platform::Msg;

struct Expected {
  uint32_t frame;
  Msg msg;
  uintptr_t wParam;
  uintptr_t lParam;
};

std::optional<std::vector<platform::ScheduledMessage>> parse(const std::string& text,
                                                             uint32_t maxFrame, std::string& error) {
  // Reinterprets the string's characters as the byte span the parser takes.
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  return shell::parseEventScript(std::span(p, text.size()), maxFrame, error);
}

TEST(EventScript, ReadsEveryShapeInFileOrder) {
  // Events stay in file order, not frame order, and member order within an event is free. A tap
  // becomes a down and an up at the same point and frame, and activate takes either a boolean or 0
  // and 1.
  const std::string text = R"([
    {"frame":5,"key":13,"down":true},
    {"frame":2,"key":0,"down":false},
    {"frame":3,"stylus":"down","x":10,"y":20},
    {"frame":3,"stylus":"move","x":65535,"y":0},
    {"frame":3,"stylus":"up","x":1,"y":2},
    {"down":true,"key":255,"frame":4},
    {"frame":7,"tap":[300,239]},
    {"frame":8,"activate":false},
    {"frame":8,"activate":1},
    {"frame":9,"activate":0},
    {"frame":10,"activate":true},
    {"frame":10,"wheel":-1000},
    {"frame":10,"wheel":1000},
    {"frame":10,"wheel":0}
  ])";
  const std::vector<Expected> want = {
      {5, Msg::KeyDown, 13, 0},
      {2, Msg::KeyUp, 0, 0},
      {3, Msg::LButtonDown, 0, makePointParam(10, 20)},
      {3, Msg::MouseMove, 0, makePointParam(65535, 0)},
      {3, Msg::LButtonUp, 0, makePointParam(1, 2)},
      {4, Msg::KeyDown, 255, 0},
      {7, Msg::LButtonDown, 0, makePointParam(300, 239)},
      {7, Msg::LButtonUp, 0, makePointParam(300, 239)},
      {8, Msg::Activate, 0, 0},
      {8, Msg::Activate, 1, 0},
      {9, Msg::Activate, 0, 0},
      {10, Msg::Activate, 1, 0},
      {10, Msg::MouseWheel, uintptr_t(intptr_t(-1000)), 0},
      {10, Msg::MouseWheel, 1000, 0},
      {10, Msg::MouseWheel, 0, 0},
  };
  std::string error;
  // Frame 10 is accepted with an upper bound of 10, so the bound is inclusive.
  const auto got = parse(text, 10, error);
  ASSERT_TRUE(got) << error;
  ASSERT_EQ(got->size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*got)[i].frame, want[i].frame);
    EXPECT_EQ((*got)[i].message.msg, want[i].msg);
    EXPECT_EQ((*got)[i].message.wParam, want[i].wParam);
    EXPECT_EQ((*got)[i].message.lParam, want[i].lParam);
  }
  EXPECT_TRUE(parse("[]", 1, error).value().empty());
  // Without an upper bound any positive frame is taken.
  EXPECT_EQ(parse(R"([{"frame":4000000000,"activate":1}])", 0, error).value().at(0).frame,
            4000000000u);
}

TEST(EventScript, RefusesEverythingElseWithAReason) {
  // Refused: input that is not an array of objects, and frames that are missing, zero, negative,
  // non-integer, strings or past the bound. Also refused: keys outside 0–255 or not whole numbers,
  // a "down" that is not a boolean, and extra or mixed members. Stylus values other than the three
  // names, coordinates outside 0–65535, and taps that are not a two-number array are refused too.
  // So are activate values other than 0, 1 or a boolean, wheel values that are not whole numbers
  // from -1000 to 1000, and unknown event kinds.
  const char* const bad[] = {
      "",
      "{}",
      "[1]",
      "[{\"frame\":1,\"key\":13,\"down\":true}",  // cut short
      R"([{"key":13,"down":true}])",              // no frame
      R"([{"frame":0,"key":13,"down":true}])",
      R"([{"frame":11,"key":13,"down":true}])",  // past the last frame
      R"([{"frame":-1,"key":13,"down":true}])",
      R"([{"frame":1.0,"key":13,"down":true}])",
      R"([{"frame":"1","key":13,"down":true}])",
      R"([{"frame":1}])",
      R"([{"frame":1,"key":256,"down":true}])",
      R"([{"frame":1,"key":-1,"down":true}])",
      R"([{"frame":1,"key":13.5,"down":true}])",
      R"([{"frame":1,"key":13,"down":1}])",
      R"([{"frame":1,"key":13}])",
      R"([{"frame":1,"key":13,"down":true,"x":1}])",  // an extra key
      R"([{"frame":1,"stylus":"tap","x":1,"y":1}])",
      R"([{"frame":1,"stylus":"down","x":65536,"y":1}])",
      R"([{"frame":1,"stylus":"down","x":1,"y":-1}])",
      R"([{"frame":1,"stylus":"down","x":1}])",
      R"([{"frame":1,"stylus":1,"x":1,"y":1}])",
      R"([{"frame":1,"tap":[1]}])",
      R"([{"frame":1,"tap":[1,2,3]}])",
      R"([{"frame":1,"tap":{"x":1,"y":2}}])",
      R"([{"frame":1,"tap":[1,2],"down":true}])",
      R"([{"frame":1,"activate":2}])",
      R"([{"frame":1,"activate":"yes"}])",
      R"([{"frame":1,"wheel":1001}])",
      R"([{"frame":1,"wheel":-1001}])",
      R"([{"frame":1,"wheel":1.5}])",
      R"([{"frame":1,"wheel":"1"}])",
      R"([{"frame":1,"wheel":1,"x":10,"y":10}])",
      R"([{"frame":1,"quit":true}])",
      R"([{"frame":1,"activate":1},{"frame":1,"activate":3}])",  // one bad event spoils the file
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(parse(text, 10, error));
    EXPECT_FALSE(error.empty());
    // Each reason fits on one line and is never empty.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
