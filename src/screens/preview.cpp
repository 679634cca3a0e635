// Before each attempt: the level's miniature and the way in (PLAY) or back (MENU).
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

  if (!group || !packs::currentLevel(group)) return false;
  platform::Surface* back = backBuffer();
  if (!back) return true;
  drawTiledBackground();
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  if (const gfx::Font* font = gui.largeFontSecond.get()) {
    gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, "MENU", 20, 210);
    gfx::drawText(*font, *back, kScreenWidth, kScreenHeight, "PLAY", 240, 210);
  }
  if (f.activeLevel->terrain) stretchBlit(*back, 0, 0, 320, 48, *f.activeLevel->terrain);
  return true;
}

}  // namespace screens
