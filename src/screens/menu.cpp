// The home screen: the current pack and group, the group's levels with the player's
// records, and the way into a level, the options or out of the game.
#include <algorithm>
#include <cstdio>

#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/scroll_bar.h"
#include "screens/screen_frames.h"
#include "screens/settings.h"

namespace screens {

namespace {

constexpr int kListTop = 136;  // first row of the list
constexpr int kRowHeight = 10;
constexpr int kTrackTop = 138;  // the list thumb's track, down the list's right side
constexpr uint16_t kThumbColour = 0x0280;
constexpr uint16_t kSelectionColour = 0xD69A;

packs::LevelGroup* group() { return packs::currentGroup(packs::currentPack()); }

uint32_t listedRows(const packs::LevelGroup* g) {
  return packs::listedLevelCount(g, settings().showAllLevels != 0);
}

// The list shows the group's listed levels, scrolled to its current one.
void resetListBar() {
  ScrollBar* bar = listBars().levelListBar.get();
  packs::LevelGroup* g = group();
  if (!bar) return;
  bar->setRowCount(listedRows(g));
  bar->scrollToRow(g ? g->currentLevelIndex : 0);
}

bool inside(const Point& p, int left, int top, int right, int bottom) {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

enum class TapResult { Handled, FrameEnds, Quit };

TapResult onTap(FlowState& f, const Point& tap) {
  ScrollBar* bar = listBars().levelListBar.get();
  packs::LevelGroup* g = group();
  if (inside(tap, 226, 121, 311, 155)) {
    if (g && packs::mayStartLevel(g, g->currentLevelIndex, settings().requireOrder != 0) &&
        openCurrentLevel()) {
      f.enterNext(Preview);
      return TapResult::FrameEnds;
    }
  } else if (inside(tap, 226, 159, 311, 193)) {
    f.enterNext(Options);
    return TapResult::FrameEnds;
  } else if (inside(tap, 226, 197, 311, 231)) {
    return TapResult::Quit;
  } else if (inside(tap, 226, 0, 311, kScreenHeight - 1)) {
    // Between and around the three buttons.
  } else if (inside(tap, 150, 120, 220, 135)) {
    f.showMostSaved = !f.showMostSaved;
  } else if (inside(tap, 10, kListTop, 200, 225)) {
    // Only a row that shows a level can be chosen; a tap below the last one is ignored.
    const uint32_t first = bar ? bar->firstVisibleRow() : 0;
    const uint32_t row = first + uint32_t(tap.y - kListTop) / kRowHeight;
    if (g && row < listedRows(g)) g->currentLevelIndex = row;
  } else if (inside(tap, 13, 91, 30, 101)) {
    setFlag(NavUp);
  } else if (inside(tap, 13, 105, 30, 115)) {
    setFlag(NavDown);
  } else if (inside(tap, 58, 23, 75, 33)) {
    setFlag(NavLeft);
  } else if (inside(tap, 88, 23, 105, 33)) {
    setFlag(NavRight);
  } else if (inside(tap, 200, kTrackTop, 220, 224)) {
    if (bar) {
      bar->grab(tap.y - kTrackTop);
      f.listDragging = true;
    }
  }
  return TapResult::Handled;
}

// The arrows and their keys: group up and down, pack left and right (no wrap-around).
// Each resets the list, also when there was nothing further to go to.
void onNavigation() {
  if (pressed(NavUp) || pressed(NavDown)) {
    const Action a = pressed(NavUp) ? NavUp : NavDown;
    if (a == NavUp)
      packs::nextGroup(packs::currentPack());
    else
      packs::previousGroup(packs::currentPack());
    resetListBar();
    clearFlag(a);
  }
  if (pressed(NavLeft) || pressed(NavRight)) {
    const Action a = pressed(NavLeft) ? NavLeft : NavRight;
    packs::LevelPack* pack = packs::currentPack();
    packs::LevelPack* other = a == NavLeft ? packs::previousPack(pack) : packs::nextPack(pack);
    if (pack && other) packs::packsState().currentPack = other;
    resetListBar();
    clearFlag(a);
  }
}

// The mouse wheel moves the list a row a notch, as dragging the thumb would.
void scrollByWheel(int32_t notches) {
  ScrollBar* bar = listBars().levelListBar.get();
  if (notches == 0 || !bar || bar->rowCount <= bar->visibleRows) return;
  const int64_t last = int64_t(bar->rowCount - bar->visibleRows);
  const int64_t first = std::clamp(int64_t(bar->firstVisibleRow()) - notches, int64_t(0), last);
  bar->showFromRow(uint32_t(first));
}

std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The record column: the best percentage, placed by its length, or the best time.
void drawRecord(const gfx::Font* font, const packs::LevelEntry& entry, bool mostSaved, int y) {
  if (entry.mostSaved == 0) return;
  if (!mostSaved) {
    drawString(font, clockText(entry.bestTime), 186, y);
    return;
  }
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%i%%", int32_t(entry.mostSaved));
  // "5%" at 176, "50%" at 186, "100%" at 181; any other length (only from an edited
  // progress file) where a hundred goes.
  const int x = length == 2 ? 176 : length == 3 ? 186 : 181;
  drawString(font, text, x, y);
}

void draw(const FlowState& f) {
  if (!backBuffer()) return;
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  drawScreenPicture(gui.menuBackground.get());
  packs::LevelPack* pack = packs::currentPack();
  if (pack) drawString(gui.largeFont.get(), pack->title, 51, 3);
  packs::LevelGroup* g = group();
  if (g) drawString(gui.largeFontSecond.get(), upperCase(g->name), 35, 96);

  const ScrollBar* bar = listBars().levelListBar.get();
  const uint32_t first = bar ? bar->firstVisibleRow() : 0;
  if (bar)
    fillRect(205, kTrackTop + int(bar->position), 213, kTrackTop + int(bar->thumbEnd()),
             kThumbColour);
  if (g) {
    const int64_t d = int64_t(g->currentLevelIndex) - int64_t(first);
    if (d >= 0 && d < 9)
      fillRect(15, kListTop + kRowHeight * int(d), 204, kListTop + kRowHeight * (int(d) + 1),
               kSelectionColour);
  }
  const gfx::Font* small = gui.smallFont.get();
  drawString(small, "Level", 16, 124);
  if (f.showMostSaved)
    drawString(small, "Most Saved", 156, 124);
  else
    drawString(small, "Best Time", 165, 124);
  if (!bar) return;
  int y = kListTop;
  for (uint32_t i = first; i < bar->rowCount && y <= 216; ++i, y += kRowHeight) {
    const packs::LevelEntry* entry = packs::levelAt(g, i);
    if (!entry) break;
    drawRecord(small, *entry, f.showMostSaved, y);
    drawString(small, entry->name, 16, y);
  }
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
  ScrollBar* bar = listBars().levelListBar.get();
  if (f.listDragging && !in.heldPoint.absent()) {
    if (bar) bar->drag(in.heldPoint.y - kTrackTop);
  } else {
    f.listDragging = false;
    if (!in.tapPoint.absent()) {
      const Point tap = in.tapPoint;
      in.tapPoint = Point{};
      switch (onTap(f, tap)) {
        case TapResult::Quit: return false;
        case TapResult::FrameEnds: return true;
        case TapResult::Handled: break;
      }
    }
    scrollByWheel(in.wheelNotches);
  }
  onNavigation();
  draw(f);
  return true;
}

}  // namespace screens
