// After each attempt: what was achieved against what was needed and the records, a
// verdict, and RETRY, NEXT (after a pass) or MENU. The pass is recorded whichever way
// the screen is left, and only then, so the texts compare with the records from before.
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/screen_frames.h"

namespace screens {

namespace {

packs::LevelEntry* entry() {
  return packs::currentLevel(packs::currentGroup(packs::currentPack()));
}

void record(const AttemptCounts& c) {
  if (!c.passed) return;
  if (packs::LevelEntry* e = entry()) packs::recordResult(*e, c.percent, uint32_t(c.secondsTaken));
}

void draw(const AttemptCounts& c) {
  if (!backBuffer()) return;
  drawTiledBackground();
  drawLines(resultsText(c, entry()));
}

}  // namespace

void resultsFrame(FlowState& f) {
  const AttemptCounts c = attemptCounts(*f.activeLevel);
  packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
  InputState& in = input();
  if (pressed(ExitAction) || pressed(NavLeft)) {
    record(c);
    if (c.passed && group) packs::advanceLevel(group);
    clearFlag(ExitAction);
    clearFlag(NavLeft);
    f.activeLevel.reset();
    return;
  }
  if (pressed(NavRight)) {
    in.tapPoint = Point{300, 200};
    clearFlag(NavRight);
  }
  if (pressed(NavDown)) {
    in.tapPoint = Point{150, 200};
    clearFlag(NavDown);
  }
  if (in.tapPoint.absent()) {
    draw(c);
    return;
  }
  const Point tap = in.tapPoint;
  in.tapPoint = Point{};
  record(c);
  f.activeLevel.reset();
  if (tap.y < 180 || tap.x > 100) {
    // RETRY, or NEXT at the right after a pass; the snapshot survives a retry only.
    if (tap.x <= 219 || !c.passed) {
      openCurrentLevel();
    } else if (group && packs::advanceLevel(group)) {
      f.snapshot.reset();
      openCurrentLevel();
    }
    f.enterNext(Preview);
  } else if (c.passed && group) {
    packs::advanceLevel(group);
  }
}

}  // namespace screens
