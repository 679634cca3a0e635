/*
 * Turns a level's counts and clock, and a level entry's records, into the lines the preview and
 * results screens draw, each with its font and place. attemptCounts derives the percentages,
 * seconds and pass; previewText and resultsText build on it through a Composer, which collects
 * each streamed line with its position. resultsText judges a pass against the entry's earlier
 * records when there are any, and otherwise by the counts alone.
 */
#include "screens/screen_text.h"

#include <cstdio>
#include <sstream>

namespace screens {

AttemptCounts attemptCounts(const level::Level& lv) {
  AttemptCounts c;
  // The counts are bytes in the level's rules.
  c.total = uint8_t(lv.totalCreatures);
  c.needed = uint8_t(lv.toSave);
  c.saved = uint8_t(lv.creaturesSaved);
  // Ticks are sixtieths of a thousand per second, rounded up and widened first so the multiply
  // cannot overflow: 1001 ticks gives (60060 + 999) / 1000 = 61, and 1000 gives 60.
  c.secondsLeft = int32_t((int64_t(lv.timeLeftTicks) * 60 + 999) / 1000);
  c.secondsTaken = lv.timeLimitSeconds - c.secondsLeft;
  // A level without Wumpkins saves none of none and needs none: 0 %.
  if (c.total != 0) {
    // Integer division truncates: 7 saved of 9 gives 77, never 78.
    c.percent = c.saved * 100 / c.total;
    c.neededPercent = c.needed * 100 / c.total;
  }
  // A level that needs none is passed even with none saved.
  c.passed = c.saved >= c.needed;
  return c;
}

std::string clockText(uint32_t seconds) {
  char text[24];
  // For example, 187 seconds gives "3:07".
  std::snprintf(text, sizeof text, "%i:%02i", int(seconds / 60), int(seconds % 60));
  return text;
}

namespace {

// Builds lines from a stream: `line << ...; add(x, y);`.
struct Composer {
  std::vector<TextLine> lines;
  std::ostringstream line;
  void add(int x, int y, TextLine::Font font = TextLine::Medium) {
    lines.push_back({font, line.str(), x, y});
    // Emptying the stream after each line starts the next line afresh.
    line.str("");
  }
};

// The pattern takes exactly one %i.
std::string percentText(const char* pattern, uint32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, int(value));
  return text;
}

// A first pass, or a failure: judged by the counts alone.
void verdictByCounts(std::vector<TextLine>& out, const AttemptCounts& c) {
  struct Line {
    const char* text;
    int x;
  };
  static constexpr Line kVerdicts[][2] = {
      {{"ROCK BOTTOM! I hope for your sake", 32}, {"that you nuked that level.", 60}},
      {{"Superb! You rescued every wumpkin on", 22}, {"that level. Can you do it again....?", 30}},
      {{"RIGHT ON. You can't get much closer", 26}, {"than that. Let's try the next....", 38}},
      {{"Better rethink your strategy before", 22}, {"you try this level again!", 64}},
      {{"You totally stormed that level!", 38}, {"Let's see if you can storm the next...", 20}},
      {{"That level seemed no problem to you on", 14}, {"that attempt. Onto the next....", 44}},
  };
  // The order of tests matters: with total 20 and needed 10, saving 16 beats (10 + 20) / 2 = 15
  // and gives row 4, while 15 gives row 5; nothing saved is row 0 even when none were needed.
  const size_t row = c.saved == 0                         ? 0
                     : c.saved == c.total                 ? 1
                     : c.saved == c.needed                ? 2
                     : c.saved < c.needed                 ? 3
                     : c.saved > (c.needed + c.total) / 2 ? 4
                                                          : 5;
  out.push_back({TextLine::Medium, kVerdicts[row][0].text, kVerdicts[row][0].x, 116});
  out.push_back({TextLine::Medium, kVerdicts[row][1].text, kVerdicts[row][1].x, 136});
}

// A solved level passed again: a new record, or what it would take.
void verdictAgainstRecord(std::vector<TextLine>& out, const AttemptCounts& c,
                          const packs::LevelEntry& e) {
  int y = 116;
  // Each record line pushes the next one down by 20, so y stays 116 only when neither record was
  // beaten.
  if (c.percent > e.mostSaved) {
    out.push_back({TextLine::Medium, "Record number of wumpkins saved!", 34, 116});
    out.push_back(
        {TextLine::Medium, percentText("Your previous record was %i%%", e.mostSaved), 48, 136});
    y = 156;
  }
  if (uint32_t(c.secondsTaken) < e.bestTime) {
    out.push_back({TextLine::Medium, "Record time! Best was " + clockText(e.bestTime), 58, y});
    y += 20;
  }
  if (y != 116) return;
  out.push_back(
      {TextLine::Medium, "You'll need to be faster than " + clockText(e.bestTime), 31, 116});
  // At 100 % no higher share exists, so only the time is offered.
  if (e.mostSaved >= 100)
    out.push_back({TextLine::Medium, "for a new record.", 94, 136});
  else
    out.push_back({TextLine::Medium,
                   percentText("or save more than %i%% for a new record.", e.mostSaved), 14, 136});
}

}  // namespace

std::vector<TextLine> previewText(const level::Level& lv, const packs::LevelGroup& group,
                                  const packs::LevelEntry& entry) {
  const AttemptCounts c = attemptCounts(lv);
  Composer t;
  // The group's index counts from 0; the player sees levels from 1.
  t.line << "Level " << group.currentLevelIndex + 1;
  t.add(4, 52);
  t.line << entry.name;
  t.add(76, 52);
  t.line << "Number of Wumpkins " << c.total;
  t.add(76, 82);
  t.line << c.neededPercent << "% To Be Saved";
  // Records appear in brackets only when the entry's most saved is not 0.
  if (entry.mostSaved != 0) t.line << " (" << entry.mostSaved << "%)";
  t.add(76, 104);
  // "1 Minute", else "Minutes", also for whole minutes and some seconds.
  t.line << "Time " << c.secondsLeft / 60 << " Minute" << (c.secondsLeft == 60 ? "" : "s");
  // With 90 seconds left the line above reads "Time 1 Minutes".
  if (entry.mostSaved != 0) t.line << " (" << clockText(entry.bestTime) << ")";
  t.add(76, 126);
  t.line << "Release Rate " << lv.minReleaseRate;
  t.add(76, 148);
  t.line << "Rating " << group.name;
  t.add(76, 170);
  t.line << "MENU";
  t.add(20, 210, TextLine::Buttons);
  t.line << "PLAY";
  t.add(240, 210, TextLine::Buttons);
  return std::move(t.lines);
}

std::vector<TextLine> resultsText(const AttemptCounts& c, const packs::LevelEntry* entry) {
  Composer t;
  // Time left over means the attempt ended before the clock ran out; the heading is placed by
  // which text it is.
  if (c.secondsLeft != 0)
    t.line << "All wumpkins accounted for.";
  else
    t.line << "Your time is up!";
  t.add(c.secondsLeft != 0 ? 56 : 98, 16);
  t.line << "You rescued " << c.percent << "%";
  t.add(99, 44);
  t.line << "You needed  " << c.neededPercent << "%";
  t.add(99, 64);
  t.line << "Time taken  " << clockText(uint32_t(c.secondsTaken));
  t.add(99, 84);
  // Records are compared only for a pass on an entry that has a nonzero most saved; everything
  // else is judged by the counts.
  if (entry && entry->mostSaved != 0 && c.passed)
    verdictAgainstRecord(t.lines, c, *entry);
  else
    verdictByCounts(t.lines, c);
  t.line << "MENU";
  t.add(20, 210, TextLine::Buttons);
  t.line << "RETRY";
  // After a pass RETRY moves to the middle to leave the right for NEXT, matching the results
  // screen, which reads a tap at x above 219 as NEXT only after a pass.
  t.add(c.passed ? 125 : 230, 210, TextLine::Buttons);
  if (c.passed) {
    t.line << "NEXT";
    t.add(240, 210, TextLine::Buttons);
  }
  return std::move(t.lines);
}

}  // namespace screens
