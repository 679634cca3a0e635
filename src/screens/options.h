#pragma once
// The options screen's state: a working copy of the settings while the screen is
// shown, the key list's selection and capture, and the six sliders.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "screens/scroll_bar.h"
#include "screens/settings.h"

namespace screens {

enum Slider : int {
  EffectVolume = 0,
  MusicVolume,
  GameSpeed,
  ScrollStep,
  PickDistance,
  FallHeight,
  kSliderCount
};

inline constexpr uint32_t kSliderTrack = 112;

struct OptionsState {
  std::optional<Settings> workingSettings;  // present while the screen is shown
  int32_t selectedBinding = 0;
  int32_t captureRow = -1;  // the binding waiting for a key, or -1
  std::array<std::unique_ptr<ScrollBar>, kSliderCount> sliders;
  ScrollBar* dragBar = nullptr;  // a slider or the key list's bar while held
  int32_t dragOrigin = 0;
};
OptionsState& optionsState();
// Leaves the screen's state as before its first visit (shutdown, tests).
void resetOptions();

}  // namespace screens
