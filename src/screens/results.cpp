// After each attempt: the pass is recorded whichever way the screen is left; then
// RETRY, NEXT (after a pass) or MENU.
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/screen_frames.h"

namespace screens {

namespace {

struct Attempt {
  bool passed = false;
  uint32_t percent = 0;
  uint32_t secondsTaken = 0;
};

Attempt judge(const level::Level& lv) {
  // The counts are bytes in the level's rules.
  const uint8_t total = uint8_t(lv.totalCreatures);
  const uint8_t needed = uint8_t(lv.toSave);
  const uint8_t saved = uint8_t(lv.creaturesSaved);
  const int64_t secondsLeft = (int64_t(lv.timeLeftTicks) * 60 + 999) / 1000;
  Attempt a;
  a.passed = saved >= needed;
  // A level without Wumpkins saves none of none: 0 %.
  a.percent = total != 0 ? uint32_t(saved) * 100 / total : 0;
  a.secondsTaken = uint32_t(int64_t(lv.timeLimitSeconds) - secondsLeft);
  return a;
}

void record(const Attempt& a) {
  if (!a.passed) return;
  if (packs::LevelEntry* entry = packs::currentLevel(packs::currentGroup(packs::currentPack())))
    packs::recordResult(*entry, a.percent, a.secondsTaken);
}

}  // namespace

void resultsFrame(FlowState& f) {
  const Attempt a = judge(*f.activeLevel);
  packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
  InputState& in = input();
  if (!pressed(ExitAction) && !pressed(NavLeft)) {
    if (pressed(NavRight)) {
      in.tapPoint = Point{300, 200};
      clearFlag(NavRight);
    }
    if (pressed(NavDown)) {
      in.tapPoint = Point{150, 200};
      clearFlag(NavDown);
    }
    if (!in.tapPoint.absent()) {
      const Point tap = in.tapPoint;
      in.tapPoint = Point{};
      record(a);
      f.activeLevel.reset();
      if (tap.y < 180 || tap.x > 100) {
        if (tap.x <= 219 || !a.passed) {
          openCurrentLevel();
        } else if (group && packs::advanceLevel(group)) {
          f.snapshot.reset();
          openCurrentLevel();
        }
        f.enterNext(Preview);
      } else if (a.passed && group) {
        packs::advanceLevel(group);
      }
      return;
    }
  } else {
    record(a);
    if (a.passed && group) packs::advanceLevel(group);
    clearFlag(ExitAction);
    clearFlag(NavLeft);
    f.activeLevel.reset();
    return;
  }

  platform::Surface* back = backBuffer();
  if (!back) return;
  drawTiledBackground();
  if (const gfx::Font* font = gfx::mainData().gui.largeFontSecond.get()) {
    gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, "MENU", 20, 210);
    if (a.passed) {
      gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, "RETRY", 125, 210);
      gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, "NEXT", 240, 210);
    } else {
      gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, "RETRY", 230, 210);
    }
  }
}

}  // namespace screens
