// The options screen: the key bindings, bound and unbound in the live table at once,
// and the sliders and switches, edited on a working copy that takes effect (and is
// saved) only when the player accepts.
#include "screens/options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "platform/platform.h"
#include "screens/display.h"
#include "screens/screen_frames.h"

namespace screens {

namespace {

constexpr uint16_t kThumbColour = 0x0280;
constexpr uint16_t kSelectionColour = 0xD69A;
constexpr int kListTop = 45;  // the key list's first row
constexpr int kRowHeight = 10;
constexpr int kListGrabOrigin = 42;
constexpr int kLeftSliders = 30;    // x of the two volume tracks
constexpr int kRightSliders = 176;  // x of the other four

// Slider k shows `visible` of `rows` rows; row f stands for low + f * step. A value v
// is placed with scrollToRow((v - low) / step + offset), which puts the thumb exactly
// on v.
struct SliderSpec {
  uint32_t visible;
  uint32_t rows;
  int32_t low;
  int32_t high;
  int32_t step;
  int32_t offset;
  int32_t Settings::*field;
};
constexpr SliderSpec kSliders[kSliderCount] = {
    {13, 113, 0, 100, 1, 6, &Settings::soundVolume},
    {13, 113, 0, 100, 1, 6, &Settings::musicVolume},
    {13, 113, 50, 150, 1, 6, &Settings::gameSpeed},
    {6, 55, 1, 50, 1, 2, &Settings::scrollStep},
    {12, 111, 1, 100, 1, 5, &Settings::pickDistance},
    {1, 3, 60, 66, 3, 0, &Settings::fatalFallHeight},
};

// Where each slider's thumb and value text go.
struct SliderPlace {
  int trackX;
  int top;
  int bottom;
  int textX;
  int textY;
  const char* format;
};
constexpr SliderPlace kPlaces[kSliderCount] = {
    {kLeftSliders, 168, 177, 114, 158, "%i%%"},  {kLeftSliders, 190, 199, 114, 180, "%i%%"},
    {kRightSliders, 43, 52, 260, 33, "%i%%"},    {kRightSliders, 65, 74, 260, 55, "%i"},
    {kRightSliders, 87, 96, 260, 77, "%i"},      {kRightSliders, 109, 118, 260, 99, "%i"},
};

// The on/off options from the top, 12 pixels apart; their marks at x 187.
constexpr uint8_t Settings::*kSwitches[] = {
    &Settings::rotate270,         &Settings::showAllLevels,   &Settings::requireOrder,
    &Settings::assignWhilePaused, &Settings::doubleTapAssign, &Settings::keepSelection,
    &Settings::selectionPriority,
};
constexpr int kSwitchMarkY[] = {122, 134, 146, 158, 170, 182, 194};

bool inside(const Point& p, int left, int top, int right, int bottom) {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

// A value from a hand-edited file may lie outside the slider; it is placed at the
// nearer end instead of wrapping round to the other.
std::unique_ptr<ScrollBar> makeSlider(const SliderSpec& spec, int32_t value) {
  auto bar = std::make_unique<ScrollBar>(kSliderTrack, spec.visible);
  bar->setRowCount(spec.rows);
  const int32_t v = std::clamp(value, spec.low, spec.high);
  bar->scrollToRow(uint32_t((v - spec.low) / spec.step + spec.offset));
  return bar;
}

void setUp(OptionsState& o) {
  if (!o.workingSettings) {
    o.selectedBinding = 0;
    o.captureRow = -1;
    o.workingSettings = settings();
  }
  const Settings& w = *o.workingSettings;
  for (int k = 0; k < kSliderCount; ++k)
    if (!o.sliders[k]) o.sliders[k] = makeSlider(kSliders[k], w.*kSliders[k].field);
}

void valuesFromSliders(OptionsState& o) {
  for (int k = 0; k < kSliderCount; ++k)
    (*o.workingSettings).*kSliders[k].field =
        kSliders[k].low + int32_t(o.sliders[k]->firstVisibleRow()) * kSliders[k].step;
}

void holdSlider(OptionsState& o, Slider k, int32_t x, int32_t origin) {
  o.sliders[k]->grab(x - origin);
  o.dragBar = o.sliders[k].get();
  o.dragOrigin = origin;
}

void toggle(Settings& s, int32_t y) {
  const int row = y <= 132 ? 0 : (y - 133) / 12 + 1;
  uint8_t& flag = s.*kSwitches[row];
  const bool wasOn = flag != 0;
  flag = wasOn ? 0 : 1;
  // The list always shows something: the two cannot both be off.
  if (wasOn && row == 1) s.requireOrder = 1;
  if (wasOn && row == 2) s.showAllLevels = 1;
}

void onTap(OptionsState& o, const Point& tap) {
  ScrollBar* list = listBars().keyListBar.get();
  if (tap.y >= 205) {
    setFlag(tap.x <= 159 ? NavLeft : NavRight);
  } else if (inside(tap, 138, 42, 145, 136)) {
    if (list) {
      list->grab(tap.y - kListGrabOrigin);
      o.dragBar = list;
    }
  } else if (inside(tap, 29, kListTop, 137, 134)) {
    const uint32_t first = list ? list->firstVisibleRow() : 0;
    o.selectedBinding = int32_t(first) + (tap.y - kListTop) / kRowHeight;
  } else if (inside(tap, 44, 137, 72, 150)) {
    o.captureRow = o.selectedBinding;
  } else if (inside(tap, 92, 137, 120, 150)) {
    input().keyBindings[size_t(o.selectedBinding)].key = 0;
  } else if (inside(tap, 30, 155, 145, 198)) {
    holdSlider(o, tap.y <= 176 ? EffectVolume : MusicVolume, tap.x, kLeftSliders);
  } else if (inside(tap, 176, 30, 287, 117)) {
    const Slider k = tap.y <= 51 ? GameSpeed : tap.y <= 73 ? ScrollStep
                     : tap.y <= 95 ? PickDistance : FallHeight;
    holdSlider(o, k, tap.x, kRightSliders);
  } else if (inside(tap, 180, 122, 285, 204)) {
    toggle(*o.workingSettings, tap.y);
  }
}

void discard(OptionsState& o) {
  o.workingSettings.reset();
  for (auto& s : o.sliders) s.reset();
  o.dragBar = nullptr;
}

void accept(OptionsState& o) {
  const Settings& working = *o.workingSettings;
  Settings& live = settings();
  platform::Window* display = displayState().display;
  if (display && working.rotate270 != live.rotate270)
    display->changeDisplayOrientation(displayOrientation(working));
  if (display && working.gameSpeed != live.gameSpeed)
    display->setTimer(frameInterval(working.gameSpeed));
  live = working;
  audio::setVolumes(unsigned(live.soundVolume), unsigned(live.musicVolume));
  discard(o);
  // A failed save has told the player; the values stay in force for this run.
  saveSettings(settingsDirectory());
}

void drawThumb(const ScrollBar& bar, int trackX, int top, int bottom) {
  fillRect(trackX + int(bar.position), top, trackX + int(bar.thumbEnd()), bottom, kThumbColour);
}

void draw(const OptionsState& o) {
  if (!backBuffer()) return;
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  drawScreenPicture(gui.keyBindingBackground.get());
  const gfx::Font* font = gui.smallFont.get();
  const ScrollBar* list = listBars().keyListBar.get();
  if (list) fillRect(138, 43 + int(list->position), 146, 43 + int(list->thumbEnd()), kThumbColour);
  const Settings& w = *o.workingSettings;
  for (int k = 0; k < kSliderCount; ++k) {
    const SliderPlace& p = kPlaces[k];
    drawThumb(*o.sliders[k], p.trackX, p.top, p.bottom);
    const int32_t value = w.*kSliders[k].field;
    char text[16];
    std::snprintf(text, sizeof text, p.format, value);
    const bool volume = k == EffectVolume || k == MusicVolume;
    drawString(font, volume && value == 0 ? "Off" : text, p.textX, p.textY);
  }
  const int32_t first = list ? int32_t(list->firstVisibleRow()) : 0;
  const int32_t d = o.selectedBinding - first;
  if (d >= 0 && d < int32_t(kListVisibleRows))
    fillRect(31, kListTop + kRowHeight * d, 137, kListTop + 10 + kRowHeight * d, kSelectionColour);
  const auto& bindings = input().keyBindings;
  for (int k = 0; k < int(kListVisibleRows) && first + k < int32_t(bindings.size()); ++k) {
    const KeyBinding& b = bindings[size_t(first + k)];
    drawString(font, b.name, 41, kListTop + kRowHeight * k);
    drawString(font, keyName(uint32_t(b.key)), 100, kListTop + kRowHeight * k);
  }
  for (size_t i = 0; i < std::size(kSwitches); ++i)
    if (w.*kSwitches[i]) drawString(font, "X", 187, kSwitchMarkY[i]);
}

void drawPrompt(const OptionsState& o) {
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  drawTiledBackground();
  drawString(gui.largeFontSecond.get(), "PRESS KEY", 100, 60);
  std::string hotkey = "Hotkey ";
  hotkey += input().keyBindings[size_t(o.captureRow)].name;
  drawString(gui.mediumFont.get(), hotkey, 110, 100);
  drawString(gui.largeFontSecond.get(), "CANCEL", 121, 210);
}

// Normal mode: the stylus, then leaving by cancel or accept, else the drawing.
void normalFrame(FlowState& f, OptionsState& o) {
  InputState& in = input();
  if (o.dragBar && !in.heldPoint.absent()) {
    if (o.dragBar == listBars().keyListBar.get()) {
      o.dragBar->drag(in.heldPoint.y - kListGrabOrigin);
    } else {
      o.dragBar->drag(in.heldPoint.x - o.dragOrigin);
      valuesFromSliders(o);
    }
  } else {
    o.dragBar = nullptr;
    if (!in.tapPoint.absent()) {
      onTap(o, in.tapPoint);
      in.tapPoint = Point{};
    }
  }
  if (pressed(ExitAction) || pressed(NavRight)) {
    discard(o);
    clearFlag(ExitAction);
    clearFlag(NavRight);
    f.screenState = EnterMenu;
    return;
  }
  if (pressed(NavLeft)) {
    accept(o);
    clearFlag(NavLeft);
    f.screenState = EnterMenu;
    return;
  }
  draw(o);
}

// Capture mode: the next key pressed (or one already held) is bound; a tap cancels.
void captureFrame(OptionsState& o) {
  InputState& in = input();
  if (in.lastKeyDown != 0) {
    in.keyBindings[size_t(o.captureRow)].key = int32_t(in.lastKeyDown);
    o.captureRow = -1;
  } else {
    drawPrompt(o);
  }
  // The key being bound must not act as what it was bound to before.
  clearPressed();
  if (!in.tapPoint.absent()) {
    o.captureRow = -1;
    in.tapPoint = Point{};
  }
}

}  // namespace

OptionsState& optionsState() {
  static OptionsState state;
  return state;
}

void resetOptions() {
  OptionsState& o = optionsState();
  o = OptionsState{};
}

void optionsFrame(FlowState& f) {
  OptionsState& o = optionsState();
  setUp(o);
  if (o.captureRow == -1)
    normalFrame(f, o);
  else
    captureFrame(o);
}

}  // namespace screens
