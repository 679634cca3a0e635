// Before each attempt: what the level asks for, the player's records, a miniature of
// the landscape, and the way in (PLAY) or back (MENU).
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/screen_frames.h"

namespace screens {

// Three unkeyed copies of the tile, at y 0, 104 and 208, each from x 0.
void drawTiledBackground() {
  platform::Surface* back = backBuffer();
  const gfx::Bitmap* tile = gfx::mainData().gui.backgroundTile.get();
  if (!back || !tile) return;
  for (int y : {0, 104, 208})
    gfx::blitBitmap(*tile, *back, kScreenWidth, kScreenHeight, 0, 0, y, false);
}

void drawLines(const std::vector<TextLine>& lines) {
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  for (const TextLine& l : lines)
    drawString(l.font == TextLine::Buttons ? gui.largeFontSecond.get() : gui.mediumFont.get(),
               l.text, l.x, l.y);
}

bool previewFrame(FlowState& f) {
  packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
  // An invalid level is dropped and the group moves on; if the next one opens, the preview starts
  // again for it.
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
  // NavRight becomes a tap at (200, 200), which the test below reads as PLAY.
  if (pressed(NavRight)) {
    in.tapPoint = Point{200, 200};
    clearFlag(NavRight);
  }
  if (!in.tapPoint.absent()) {
    const Point tap = in.tapPoint;
    in.tapPoint = Point{};
    // Only a tap in the bottom-left corner (x up to 100, y from 180), where MENU is drawn, leaves;
    // (50, 200) exits and (200, 200) plays.
    if (tap.x > 100 || tap.y < 180) {
      f.enterNext(Play);
      return true;
    }
    setFlag(ExitAction);
  }
  // Both flags are cleared so a left press is not read again on a later frame.
  if (pressed(ExitAction)) {
    clearFlag(ExitAction);
    clearFlag(NavLeft);
    f.activeLevel.reset();
    return true;
  }

  const packs::LevelEntry* entry = packs::currentLevel(group);
  // False only when the group or its entry is missing; without a back buffer the frame draws
  // nothing but still returns true.
  if (!group || !entry) return false;
  if (!backBuffer()) return true;
  drawTiledBackground();
  drawLines(previewText(*f.activeLevel, *group, *entry));
  // The whole landscape in miniature across the top.
  if (f.activeLevel->terrain) stretchBlit(*backBuffer(), 0, 0, 320, 48, *f.activeLevel->terrain);
  return true;
}

}  // namespace screens
