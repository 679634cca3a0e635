#pragma once
// The player's options, kept in "config.sav" together with the key bindings.
#include <cstdint>
#include <string>

namespace screens {

// 32 bytes; the layout is also the file layout (little-endian).
struct Settings {
  int32_t soundVolume = 60;
  int32_t musicVolume = 60;
  int32_t gameSpeed = 100;
  int32_t scrollStep = 16;
  int32_t fatalFallHeight = 63;
  int32_t pickDistance = 15;
  uint8_t rotate270 = 0;
  uint8_t showAllLevels = 0;
  uint8_t requireOrder = 1;
  uint8_t assignWhilePaused = 0;
  uint8_t doubleTapAssign = 1;
  uint8_t keepSelection = 1;
  uint8_t selectionPriority = 1;
  uint8_t spare = 0;
};
static_assert(sizeof(Settings) == 32);

Settings& settings();
// Back to the defaults (tests).
void resetSettings();

// Reads programDirectory + "config.sav" into the key bindings and settings.
void loadSettings(const std::string& programDirectory);
// Writes them; shows "Couldn't save configuration" when that fails. False on failure.
bool saveSettings(const std::string& programDirectory);

}  // namespace screens
