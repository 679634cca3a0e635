#include "screens/settings.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screens/input.h"

namespace screens {

namespace {

constexpr size_t kKeyBytes = kActionCount * 4;       // 112
constexpr size_t kFileBytes = kKeyBytes + sizeof(Settings);  // 144

// The 144 bytes of the file as the values in memory stand.
std::vector<uint8_t> encode() {
  std::vector<uint8_t> out;
  out.reserve(kFileBytes);
  for (const KeyBinding& b : input().keyBindings) platform::putLE32(out, uint32_t(b.key));
  const Settings& s = settings();
  for (int32_t v : {s.soundVolume, s.musicVolume, s.gameSpeed, s.scrollStep, s.fatalFallHeight,
                    s.pickDistance})
    platform::putLE32(out, uint32_t(v));
  for (uint8_t v : {s.rotate270, s.showAllLevels, s.requireOrder, s.assignWhilePaused,
                    s.doubleTapAssign, s.keepSelection, s.selectionPriority, s.spare})
    out.push_back(v);
  return out;
}

void decode(std::span<const uint8_t> b) {
  for (size_t i = 0; i < kActionCount; ++i)
    input().keyBindings[i].key = int32_t(platform::readLE32(b, i * 4));
  Settings& s = settings();
  size_t at = kKeyBytes;
  for (int32_t* v : {&s.soundVolume, &s.musicVolume, &s.gameSpeed, &s.scrollStep,
                     &s.fatalFallHeight, &s.pickDistance}) {
    *v = int32_t(platform::readLE32(b, at));
    at += 4;
  }
  for (uint8_t* v : {&s.rotate270, &s.showAllLevels, &s.requireOrder, &s.assignWhilePaused,
                     &s.doubleTapAssign, &s.keepSelection, &s.selectionPriority, &s.spare})
    *v = b[at++];
}

struct SettingsStore {
  Settings values;
  std::string directory;
};

SettingsStore& store() {
  static SettingsStore s;
  return s;
}

}  // namespace

Settings& settings() { return store().values; }

void resetSettings() { store() = SettingsStore{}; }

const std::string& settingsDirectory() { return store().directory; }

uint32_t frameInterval(int32_t gameSpeed) {
  // The file may hold any speed; outside the range the options offer it would
  // divide by zero or stall the game, so the timer takes the nearest offered value.
  return uint32_t(6000 / std::clamp(gameSpeed, 50, 150));
}

void loadSettings(const std::string& programDirectory) {
  store().directory = programDirectory;
  const auto file = platform::readFile(programDirectory + "config.sav");
  if (!file) return;
  // The file's bytes are laid over the values in force, so whatever a short file
  // leaves out keeps its default, and a value cut by the end keeps its low-order
  // bytes from the file. Values are taken as they are.
  std::vector<uint8_t> image = encode();
  const size_t n = std::min(file->size(), kFileBytes);
  std::copy(file->begin(), file->begin() + std::ptrdiff_t(n), image.begin());
  decode(image);
}

bool saveSettings(const std::string& programDirectory) {
  // Written beside the old file and renamed over it, so a failed write keeps the
  // previous settings; every failure, not only a failed open, is reported.
  if (platform::writeFileAtomic(programDirectory + "config.sav", encode())) return true;
  if (platform::Window* w = platform::backends().window)
    w->messageBox("Error", "Couldn't save configuration");
  return false;
}

}  // namespace screens
