#pragma once
// What the preview and results screens write, composed apart from the drawing so that
// every line, its font and its place can be checked on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "packs/packs.h"

namespace screens {

// What an attempt needs and achieved, from the level's counts (bytes) and clock.
struct AttemptCounts {
  uint32_t total = 0, needed = 0, saved = 0;
  uint32_t percent = 0, neededPercent = 0;  // 0 for a level without Wumpkins
  int32_t secondsLeft = 0;                  // rounded up to whole seconds
  int32_t secondsTaken = 0;
  bool passed = false;
};
AttemptCounts attemptCounts(const level::Level& lv);

struct TextLine {
  enum Font { Medium, Buttons } font = Medium;  // Buttons: the large font, second colouring
  std::string text;
  int x = 0, y = 0;
  bool operator==(const TextLine&) const = default;
};

// Seconds as minutes and two-digit seconds, "3:07".
std::string clockText(uint32_t seconds);

// The preview of the level as just opened, the group's current entry.
std::vector<TextLine> previewText(const level::Level& lv, const packs::LevelGroup& group,
                                  const packs::LevelEntry& entry);
// The results of an attempt; entry holds the records from before it (null: none).
std::vector<TextLine> resultsText(const AttemptCounts& c, const packs::LevelEntry* entry);

}  // namespace screens
