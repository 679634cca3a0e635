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
// Back to the defaults, forgetting where they were read from (tests).
void resetSettings();

// Reads programDirectory + "config.sav" into the key bindings and settings, and
// remembers the directory for saving.
void loadSettings(const std::string& programDirectory);
// The directory loadSettings read from ("" before it ran).
const std::string& settingsDirectory();
// Writes them; shows "Couldn't save configuration" when that fails. False on failure.
bool saveSettings(const std::string& programDirectory);

// What the settings mean for the machine: the frame timer's interval and the display
// orientation (1 = turned 90 degrees, 4 = turned 270 degrees).
uint32_t frameInterval(int32_t gameSpeed);
inline constexpr int kOrientation90 = 1;
inline constexpr int kOrientation270 = 4;
inline int displayOrientation(const Settings& s) {
  return s.rotate270 ? kOrientation270 : kOrientation90;
}

}  // namespace screens
