/*
 * Tests the shared input state in screens. Several actions can share one key, and latched actions
 * stay pressed until clearPressed. Also covered are the capture of the first held key, stylus
 * coordinates scaled by the client size, and saturating wheel notches. Every test works on the one
 * global state that input() returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/input.h"

namespace {

using namespace screens;

class InputTest : public ::testing::Test {
 protected:
  // Tests change bindings in place, so resetting on both sides keeps one test's changes out of the
  // next.
  void SetUp() override { resetInput(); }
  void TearDown() override { resetInput(); }
};

TEST_F(InputTest, DefaultsBindLeftAndRightTwiceAndLatchFourActions) {
  EXPECT_EQ(binding(NavLeft).key, 0x25);
  EXPECT_EQ(binding(ScrollLeft).key, 0x25);
  EXPECT_EQ(binding(NavRight).key, 0x27);
  EXPECT_EQ(binding(ScrollRight).key, 0x27);
  EXPECT_EQ(binding(ExitAction).key, 0x0D);
  EXPECT_EQ(binding(Store).key, 0x71);
  EXPECT_EQ(binding(Reload).key, 0x70);
  EXPECT_STREQ(binding(ExitAction).name, "Exit");
  int latched = 0;
  for (const KeyBinding& b : input().keyBindings) latched += b.latched;
  // Exactly four bindings are latched.
  EXPECT_EQ(latched, 4);
  EXPECT_TRUE(binding(Pause).latched && binding(Store).latched && binding(Reload).latched &&
              binding(ExitAction).latched);
}

TEST_F(InputTest, OneKeyPressesEveryActionBoundToIt) {
  // Key 0x25 is bound to both NavLeft and ScrollLeft, so one key-down presses both.
  onKeyDown(0x25);
  EXPECT_TRUE(binding(NavLeft).pressed);
  EXPECT_TRUE(binding(ScrollLeft).pressed);
  EXPECT_FALSE(binding(NavRight).pressed);
  onKeyUp(0x25);
  EXPECT_FALSE(binding(NavLeft).pressed);
  EXPECT_FALSE(binding(ScrollLeft).pressed);
}

TEST_F(InputTest, LatchedActionsStayPressedUntilCleared) {
  onKeyDown(0x0D);
  onKeyUp(0x0D);
  // A latched action stays pressed after key-up.
  EXPECT_TRUE(binding(ExitAction).pressed);
  clearPressed();
  EXPECT_FALSE(binding(ExitAction).pressed);
  // Key repeat sets the flag again.
  onKeyDown(0x0D);
  onKeyDown(0x0D);
  EXPECT_TRUE(binding(ExitAction).pressed);
}

TEST_F(InputTest, LastKeyDownIsTheFirstKeyStillHeld) {
  // lastKeyDown records the first key still held, and later key-downs leave it alone.
  onKeyDown(0x99);  // bound to nothing, still captured
  EXPECT_EQ(input().lastKeyDown, 0x99u);
  onKeyDown(0x41);
  EXPECT_EQ(input().lastKeyDown, 0x99u);
  onKeyUp(0x41);
  EXPECT_EQ(input().lastKeyDown, 0x99u);
  onKeyDown(0x41);
  onKeyUp(0x99);
  // Releasing the captured key clears it to 0 even though 0x41 is still down.
  EXPECT_EQ(input().lastKeyDown, 0u);  // B is taken only with its next key-down
  onKeyDown(0x41);
  EXPECT_EQ(input().lastKeyDown, 0x41u);
}

TEST_F(InputTest, WindowsKeysAreIgnoredEntirely) {
  binding(Nuke).key = 0x5B;
  binding(Assign).key = 0x5C;
  // These two codes are dropped even when bound: nothing is captured and nothing is pressed.
  onKeyDown(0x5B);
  onKeyDown(0x5C);
  EXPECT_EQ(input().lastKeyDown, 0u);
  EXPECT_FALSE(binding(Nuke).pressed);
  EXPECT_FALSE(binding(Assign).pressed);
}

TEST_F(InputTest, StylusTapAndHeldPoint) {
  input().clientWidth = 640;
  input().clientHeight = 480;
  // The argument packs y in the high 16 bits and x in the low 16. A move with no stylus down
  // leaves heldPoint absent.
  onStylusMove(0x00100010);  // not touching: ignored
  EXPECT_TRUE(input().heldPoint.absent());
  // The 640 by 480 client area maps onto 320 by 240, so (639, 479) halves to (319, 239).
  onStylusDown(uintptr_t(479) << 16 | 639);
  EXPECT_EQ(input().tapPoint.x, 319);
  EXPECT_EQ(input().tapPoint.y, 239);
  onStylusDown(uintptr_t(10) << 16 | 21);  // a second press replaces the first
  EXPECT_EQ(input().tapPoint.x, 10);
  // The halving truncates, so x 21 gives 10.
  EXPECT_EQ(input().tapPoint.y, 5);
  onStylusMove(uintptr_t(200) << 16 | 300);
  EXPECT_EQ(input().heldPoint.x, 150);
  EXPECT_EQ(input().heldPoint.y, 100);
  onStylusUp();
  // Lifting the stylus clears the held point but keeps the tap point for later reading.
  EXPECT_TRUE(input().heldPoint.absent());
  EXPECT_FALSE(input().tapPoint.absent());
}

TEST_F(InputTest, WheelNotchesAddUpAndSaturate) {
  onWheel(3);
  onWheel(-5);
  EXPECT_EQ(input().wheelNotches, -2);
  // Notches clamp at plus or minus 1000. From -2, the first INT32_MAX already hits 1000, so a
  // single -1 then gives 999.
  onWheel(INT32_MAX);  // a flood cannot overflow, and turning back counts at once
  onWheel(INT32_MAX);
  EXPECT_EQ(input().wheelNotches, 1000);
  onWheel(-1);
  EXPECT_EQ(input().wheelNotches, 999);
  onWheel(INT32_MIN);
  EXPECT_EQ(input().wheelNotches, -1000);
  resetInput();
  EXPECT_EQ(input().wheelNotches, 0);
}

TEST(KeyName, Table) {
  struct Case {
    uint32_t key;
    const char* name;
  };
  // Key codes without a name print as a bracketed decimal of their low byte: 300 gives 44 and
  // 0xFFFFFFFF gives 255. Code 0 prints "---".
  const Case cases[] = {
      {0, "---"},        {8, "Backspc"},   {9, "Tab"},       {12, "Clear"},   {13, "Return"},
      {16, "Shift"},     {17, "Ctrl"},     {20, "Caps"},     {27, "Esc"},     {32, "Space"},
      {33, "Pg.Up"},     {34, "Pg.Down"},  {35, "End"},      {36, "Home"},    {37, "Left"},
      {38, "Up"},        {39, "Right"},    {40, "Down"},     {45, "Insert"},  {46, "Delete"},
      {48, "0"},         {57, "9"},        {65, "A"},        {90, "Z"},       {96, "Num0"},
      {105, "Num9"},     {106, "Num *"},   {107, "Num +"},   {109, "Num -"},  {110, "Num ."},
      {111, "Num /"},    {112, "F1"},      {123, "F12"},     {186, ";"},      {187, "="},
      {188, ","},        {189, "-"},       {190, "."},       {191, "/"},      {192, "~"},
      {219, "["},        {220, "\\"},      {221, "]"},       {222, "'"},      {47, "[47]"},
      {58, "[58]"},      {91, "[91]"},     {108, "[108]"},   {124, "[124]"},  {195, "[195]"},
      {300, "[44]"},     {0xFFFFFFFF, "[255]"},
  };
  // Streaming the key code names the failing case.
  for (const Case& c : cases) EXPECT_STREQ(keyName(c.key), c.name) << c.key;
}

}  // namespace
