// The options screen. Until its controls exist it shows its background, and a tap or
// the Exit key goes back to the menu without changing anything.
#include "gfx/main_data.h"
#include "screens/display.h"
#include "screens/screen_frames.h"

namespace screens {

void optionsFrame(FlowState& f) {
  InputState& in = input();
  if (pressed(ExitAction) || !in.tapPoint.absent()) {
    clearFlag(ExitAction);
    in.tapPoint = Point{};
    f.screenState = EnterMenu;
    return;
  }
  platform::Surface* back = backBuffer();
  const gfx::Bitmap* background = gfx::mainData().gui.keyBindingBackground.get();
  if (back && background)
    gfx::blitBitmap(*background, *back, kScreenWidth, kScreenHeight, 0, 0, 0, false);
}

}  // namespace screens
