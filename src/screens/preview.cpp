// Before each attempt: what the level asks for, the player's records, a miniature of
// the landscape, and the way in (PLAY) or back (MENU).
#include <sstream>

#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/screen_frames.h"

namespace screens {

void drawTiledBackground() {
  platform::Surface* back = backBuffer();
  const gfx::Bitmap* tile = gfx::mainData().gui.backgroundTile.get();
  if (!back || !tile) return;
  for (int y : {0, 104, 208}) gfx::blitBitmap(*tile, *back, kScreenWidth, kScreenHeight, 0, 0, y, false);
}

bool previewFrame(FlowState& f) {
  packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
  if (!f.activeLevel->valid()) {
    f.activeLevel.reset();
    if (group && packs::advanceLevel(group) && openCurrentLevel()) f.enterNext(Preview);
    return true;
  }
  f.cursorSkill = f.previousSkill = 16;
  f.paused = f.fastForward = false;

  InputState& in = input();
  if (pressed(NavLeft)) {
    setFlag(ExitAction);
    clearFlag(NavLeft);
  }
  if (pressed(NavRight)) {
    in.tapPoint = Point{200, 200};
    clearFlag(NavRight);
  }
  if (!in.tapPoint.absent()) {
    const Point tap = in.tapPoint;
    in.tapPoint = Point{};
    if (tap.x > 100 || tap.y < 180) {
      f.enterNext(Play);
      return true;
    }
    setFlag(ExitAction);
  }
  if (pressed(ExitAction)) {
    clearFlag(ExitAction);
    clearFlag(NavLeft);
    f.activeLevel.reset();
    return true;
  }

  const packs::LevelEntry* entry = packs::currentLevel(group);
  if (!group || !entry) return false;
  if (!backBuffer()) return true;
  drawTiledBackground();
  const level::Level& lv = *f.activeLevel;
  const AttemptCounts c = attemptCounts(lv);
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  const gfx::Font* font = gui.mediumFont.get();
  std::ostringstream line;
  auto put = [&](int x, int y) {
    drawString(font, line.str(), x, y);
    line.str("");
  };
  line << "Level " << group->currentLevelIndex + 1;
  put(4, 52);
  line << entry->name;
  put(76, 52);
  line << "Number of Wumpkins " << c.total;
  put(76, 82);
  line << c.neededPercent << "% To Be Saved";
  if (entry->mostSaved != 0) line << " (" << entry->mostSaved << "%)";
  put(76, 104);
  // "1 Minute", else "Minutes", also for a limit of whole minutes and some seconds.
  line << "Time " << c.secondsLeft / 60 << " Minute" << (c.secondsLeft == 60 ? "" : "s");
  if (entry->mostSaved != 0) line << " (" << clockText(entry->bestTime) << ")";
  put(76, 126);
  line << "Release Rate " << lv.minReleaseRate;
  put(76, 148);
  line << "Rating " << group->name;
  put(76, 170);
  drawString(gui.largeFontSecond.get(), "MENU", 20, 210);
  drawString(gui.largeFontSecond.get(), "PLAY", 240, 210);
  // The whole landscape in miniature across the top.
  if (lv.terrain) stretchBlit(*backBuffer(), 0, 0, 320, 48, *lv.terrain);
  return true;
}

}  // namespace screens
