// The home screen. For now it offers the current pack and the play, options and quit
// buttons of its background; choosing packs, groups and levels comes with the list.
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/scroll_bar.h"
#include "screens/screen_frames.h"
#include "screens/settings.h"

namespace screens {

namespace {

void resetListBar() {
  ScrollBar* bar = listBars().levelListBar.get();
  packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
  if (!bar || !group) return;
  bar->setRowCount(packs::listedLevelCount(group, settings().showAllLevels != 0));
  bar->scrollToRow(group->currentLevelIndex);
}

bool inside(const Point& p, int left, int top, int right, int bottom) {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

}  // namespace

bool menuFrame(FlowState& f) {
  if (pressed(ExitAction)) {
    clearFlag(ExitAction);
    return false;
  }
  if (f.screenState != Menu) {
    f.snapshot.reset();
    resetListBar();
    f.screenState = Menu;
  }
  InputState& in = input();
  if (!in.tapPoint.absent()) {
    const Point tap = in.tapPoint;
    in.tapPoint = Point{};
    if (inside(tap, 226, 121, 311, 155)) {
      packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
      if (group && packs::mayStartLevel(group, group->currentLevelIndex, settings().requireOrder != 0) &&
          openCurrentLevel()) {
        f.enterNext(Preview);
        return true;
      }
    } else if (inside(tap, 226, 159, 311, 193)) {
      f.enterNext(Options);
      return true;
    } else if (inside(tap, 226, 197, 311, 231)) {
      return false;
    }
  }
  platform::Surface* back = backBuffer();
  if (!back) return true;
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  if (gui.menuBackground)
    gfx::blitBitmap(*gui.menuBackground, *back, kScreenWidth, kScreenHeight, 0, 0, 0, false);
  if (gui.largeFont && packs::currentPack())
    gfx::drawText(*gui.largeFont, *back, kScreenWidth, kScreenHeight, packs::currentPack()->title,
                  51, 3);
  return true;
}

}  // namespace screens
