#include "screens/frame.h"

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/input.h"

namespace screens {

FlowState& flow() {
  static FlowState state;
  return state;
}

void resetFlow() {
  FlowState& f = flow();
  f.activeLevel.reset();
  f.snapshot.reset();
  f = FlowState{};
}

namespace {

// Entering a screen: nothing that led here may act again on the new screen.
void enterScreen(FlowState& f) {
  if (f.screenState == -Results && f.activeLevel) audio::stopMusic(f.activeLevel->music.get());
  clearPressed();
  f.screenState = -f.screenState;
  InputState& in = input();
  in.tapPoint = Point{};
  in.heldPoint = Point{};
}

// Stand-in home screen: the background and the current pack's title; the Exit key quits.
bool homeScreen(FlowState& f) {
  f.screenState = Menu;
  if (binding(ExitAction).pressed) return false;
  platform::Surface* back = backBuffer();
  if (!back) return true;
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  if (gui.menuBackground)
    gfx::blitBitmap(*gui.menuBackground, *back, kScreenWidth, kScreenHeight, 0, 0,
                    0, false);
  if (gui.largeFont && packs::currentPack())
    gfx::drawText(*gui.largeFont, *back, kScreenWidth, kScreenHeight,
                  packs::currentPack()->title, 51, 3);
  return true;
}

}  // namespace

// The seam the five screens (menu, options, preview, play, results) fill: for now
// every frame enters and shows the home screen.
bool frameStep() {
  FlowState& f = flow();
  if (f.entering()) enterScreen(f);
  return homeScreen(f);
}

}  // namespace screens
