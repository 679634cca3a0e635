// The preview's and the results' lines, composed from hand-made levels and records.
#include "screens/screen_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace screens {
// For readable failures.
void PrintTo(const TextLine& l, std::ostream* os) {
  *os << (l.font == TextLine::Buttons ? "B" : "M") << " \"" << l.text << "\" (" << l.x << "," << l.y
      << ")";
}
}  // namespace screens

namespace {

using screens::TextLine;
using Lines = std::vector<TextLine>;

TextLine medium(const std::string& text, int x, int y) { return {TextLine::Medium, text, x, y}; }
// Buttons always sit on row 210, so only their x is given.
TextLine button(const std::string& text, int x) { return {TextLine::Buttons, text, x, 210}; }

// One second is 1000/60 ticks; whole seconds of ticks round up.
int32_t ticksFor(int32_t seconds) { return seconds * 1000 / 60; }

// The three counts are positional and the time fields have defaults, so a brace list of three
// gives 100 s left of a 300 s limit, i.e. 200 s taken.
struct Counts {
  int32_t total, needed, saved;
  int32_t timeLeftTicks = ticksFor(100);
  int32_t limitSeconds = 300;
};

// Copies each count onto the level field that attemptCounts and previewText read.
void fill(level::Level& lv, const Counts& c) {
  lv.totalCreatures = c.total;
  lv.toSave = c.needed;
  lv.creaturesSaved = c.saved;
  lv.timeLeftTicks = c.timeLeftTicks;
  lv.timeLimitSeconds = c.limitSeconds;
}

// Runs attemptCounts on a fresh level holding only these counts and times.
screens::AttemptCounts countsOf(const Counts& c) {
  level::Level lv;
  fill(lv, c);
  return screens::attemptCounts(lv);
}

// A record of zero saved stands for a level never solved, whatever bestTime holds; tests that show
// the name set it themselves.
packs::LevelEntry solved(uint32_t mostSaved, uint32_t bestTime) {
  packs::LevelEntry e;
  e.name = "Anything";
  e.mostSaved = mostSaved;
  e.bestTime = bestTime;
  return e;
}

// The results' lines after the four of the header, up to the buttons.
Lines verdictOf(const Lines& lines) {
  // Starts after the four header lines and stops at the first Buttons line, so it returns only the
  // verdict lines.
  Lines v;
  for (size_t i = 4; i < lines.size() && lines[i].font == TextLine::Medium; ++i)
    v.push_back(lines[i]);
  return v;
}
Lines buttonsOf(const Lines& lines) {
  // Keeps every Buttons line in its original order, wherever it appears.
  Lines b;
  for (const TextLine& l : lines)
    if (l.font == TextLine::Buttons) b.push_back(l);
  return b;
}

TEST(AttemptCounts, PercentagesSecondsAndPass) {
  struct Case {
    const char* name;
    Counts in;
    uint32_t percent, neededPercent;
    int32_t secondsLeft, secondsTaken;
    bool passed;
  };
  // "percent rounds down": 2 of 7 is 28.57%, giving 28, and 3 of 7 gives 42. "counts are bytes":
  // 266, 261 and 259 become 10, 5 and 3, so the attempt scores 30% against 50% and fails. With no
  // Wumpkins both percentages are 0; the attempt passes with none needed and fails with 2 needed.
  // secondsTaken is the limit minus secondsLeft, e.g. 300 - 90 = 210 and 120 - 61 = 59.
  const Case cases[] = {
      {"plain", {10, 5, 7, 1500, 300}, 70, 50, 90, 210, true},
      {"percent rounds down", {7, 3, 2, 1500, 300}, 28, 42, 90, 210, false},
      {"a tick past a second is the next second", {10, 5, 5, 1001, 120}, 50, 50, 61, 59, true},
      {"one tick left is a second", {10, 5, 5, 1, 60}, 50, 50, 1, 59, true},
      {"no time left", {10, 5, 5, 0, 60}, 50, 50, 0, 60, true},
      {"counts are bytes", {256 + 10, 256 + 5, 256 + 3, 1500, 300}, 30, 50, 90, 210, false},
      {"no Wumpkins", {0, 0, 0, 1500, 300}, 0, 0, 90, 210, true},
      {"no Wumpkins yet some needed", {0, 2, 0, 1500, 300}, 0, 0, 90, 210, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const screens::AttemptCounts a = countsOf(c.in);
    // Only the low byte of the total is kept, as the "counts are bytes" case shows.
    EXPECT_EQ(a.total, uint32_t(uint8_t(c.in.total)));
    EXPECT_EQ(a.percent, c.percent);
    EXPECT_EQ(a.neededPercent, c.neededPercent);
    EXPECT_EQ(a.secondsLeft, c.secondsLeft);
    EXPECT_EQ(a.secondsTaken, c.secondsTaken);
    EXPECT_EQ(a.passed, c.passed);
  }
}

TEST(ClockText, MinutesAndTwoDigitSeconds) {
  // Minutes are not capped at 59, and seconds are padded to two digits: 187 gives 3 min 7 s,
  // "3:07".
  EXPECT_EQ(screens::clockText(0), "0:00");
  EXPECT_EQ(screens::clockText(187), "3:07");
  EXPECT_EQ(screens::clockText(600), "10:00");
}

TEST(PreviewText, AllLinesInTheirPlacesWithRecords) {
  level::Level lv;
  // 15 of 20 gives 75%, and ticksFor(240) comes back as 240 s, or 4 minutes; the record of 80% and
  // 125 s is bracketed as "(80%)" and "(2:05)".
  fill(lv, {20, 15, 0, ticksFor(240), 240});
  lv.minReleaseRate = 42;
  packs::LevelGroup group;
  group.name = "Fun and games";  // as written, not upper-cased
  // The index counts from zero, so it is shown as "Level 3".
  group.currentLevelIndex = 2;
  packs::LevelEntry entry = solved(80, 125);
  entry.name = "Over the hill";
  // The label sits at x 4 and everything else at x 76; the name shares row 52 with the label, and
  // the detail rows run 22 px apart from 82 to 170.
  const Lines expected = {
      medium("Level 3", 4, 52),
      medium("Over the hill", 76, 52),
      medium("Number of Wumpkins 20", 76, 82),
      medium("75% To Be Saved (80%)", 76, 104),
      medium("Time 4 Minutes (2:05)", 76, 126),
      medium("Release Rate 42", 76, 148),
      medium("Rating Fun and games", 76, 170),
      button("MENU", 20),
      button("PLAY", 240),
  };
  EXPECT_EQ(screens::previewText(lv, group, entry), expected);
}

TEST(PreviewText, TimeAndPercentLinesWithAndWithoutRecords) {
  struct Case {
    int32_t ticks;
    uint32_t mostSaved, bestTime;
    const char* percentLine;
    const char* timeLine;
  };
  // Whole minutes are truncated: 61 and 90 s both give 1, and 59 s gives 0. Only exactly 60 s
  // takes the singular "Minute".
  const Case cases[] = {
      {ticksFor(60), 0, 0, "50% To Be Saved", "Time 1 Minute"},
      {ticksFor(120), 0, 0, "50% To Be Saved", "Time 2 Minutes"},
      {ticksFor(90), 0, 0, "50% To Be Saved", "Time 1 Minutes"},
      {1001, 0, 0, "50% To Be Saved", "Time 1 Minutes"},  // 61 s after rounding up
      {ticksFor(59), 0, 0, "50% To Be Saved", "Time 0 Minutes"},
      {ticksFor(60), 100, 43, "50% To Be Saved (100%)", "Time 1 Minute (0:43)"},
      {ticksFor(90), 60, 75, "50% To Be Saved (60%)", "Time 1 Minutes (1:15)"},
      // A time without a percentage is no record: nothing in brackets.
      {ticksFor(120), 0, 75, "50% To Be Saved", "Time 2 Minutes"},
  };
  packs::LevelGroup group;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLine);
    level::Level lv;
    // 5 of 10 needed makes every percent line start "50%".
    fill(lv, {10, 5, 0, c.ticks, 300});
    const Lines lines = screens::previewText(lv, group, solved(c.mostSaved, c.bestTime));
    // Guards the indexing below: the preview always has seven text lines and two buttons.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], medium(c.percentLine, 76, 104));
    EXPECT_EQ(lines[4], medium(c.timeLine, 76, 126));
  }
}

TEST(ResultsText, HeaderByTimeLeft) {
  // 7 of 10 saved with 100 of 300 s left gives 70%, 50% needed and 200 s taken ("3:20"); nullptr
  // means there is no record.
  const Lines inTime = screens::resultsText(countsOf({10, 5, 7, ticksFor(100), 300}), nullptr);
  const Lines header = {medium("All wumpkins accounted for.", 56, 16),
                        medium("You rescued 70%", 99, 44), medium("You needed  50%", 99, 64),
                        medium("Time taken  3:20", 99, 84)};
  EXPECT_EQ(Lines(inTime.begin(), inTime.begin() + 4), header);
  // With no ticks left the header changes, and the whole 300 s limit counts as taken.
  const Lines timeUp = screens::resultsText(countsOf({10, 5, 7, 0, 300}), nullptr);
  EXPECT_EQ(timeUp[0], medium("Your time is up!", 98, 16));
  EXPECT_EQ(timeUp[3], medium("Time taken  5:00", 99, 84));
}

TEST(ResultsText, VerdictByCountsFirstRowThatApplies) {
  struct Case {
    const char* name;
    Counts in;
    Lines verdict;
  };
  const Lines rockBottom = {medium("ROCK BOTTOM! I hope for your sake", 32, 116),
                            medium("that you nuked that level.", 60, 136)};
  const Lines superb = {medium("Superb! You rescued every wumpkin on", 22, 116),
                        medium("that level. Can you do it again....?", 30, 136)};
  const Lines rightOn = {medium("RIGHT ON. You can't get much closer", 26, 116),
                         medium("than that. Let's try the next....", 38, 136)};
  const Lines rethink = {medium("Better rethink your strategy before", 22, 116),
                         medium("you try this level again!", 64, 136)};
  const Lines stormed = {medium("You totally stormed that level!", 38, 116),
                         medium("Let's see if you can storm the next...", 20, 136)};
  const Lines noProblem = {medium("That level seemed no problem to you on", 14, 116),
                           medium("that attempt. Onto the next....", 44, 136)};
  // The rules are checked in order and the first match wins. None saved is checked before all
  // saved, so 0 of 0 is rock bottom and not superb. With 5 needed of 10, saving 8 counts as
  // stormed, while 7 and 6 only give "no problem".
  const Case cases[] = {
      {"none saved", {10, 5, 0}, rockBottom},
      {"none saved, none needed", {10, 0, 0}, rockBottom},
      {"no Wumpkins at all", {0, 0, 0}, rockBottom},
      {"all saved", {10, 5, 10}, superb},
      {"all saved, all needed", {10, 10, 10}, superb},
      {"exactly the needed", {10, 5, 5}, rightOn},
      {"fewer than needed", {10, 5, 4}, rethink},
      {"more than half way from needed to all", {10, 5, 8}, stormed},
      {"half way from needed to all", {10, 5, 7}, noProblem},
      {"just above needed", {10, 5, 6}, noProblem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verdictOf(screens::resultsText(countsOf(c.in), nullptr)), c.verdict);
  }
  // Records count only for a pass: a failure on a solved level is judged by its counts,
  // and so is a pass on a level never solved.
  const packs::LevelEntry record = solved(90, 20), unsolved = solved(0, 0);
  // A failure on a solved level falls back to the count rules, giving rethink.
  EXPECT_EQ(verdictOf(screens::resultsText(countsOf({10, 5, 4}), &record)), rethink);
  // A pass on a level with no saved record also uses the count rules, giving right on.
  EXPECT_EQ(verdictOf(screens::resultsText(countsOf({10, 5, 5}), &unsolved)), rightOn);
}

TEST(ResultsText, ALevelWithoutWumpkinsIsAPassWithNoneSaved) {
  const Lines lines = screens::resultsText(countsOf({0, 0, 0}), nullptr);
  EXPECT_EQ(lines[1], medium("You rescued 0%", 99, 44));
  EXPECT_EQ(lines[2], medium("You needed  0%", 99, 64));
  EXPECT_EQ(verdictOf(lines)[0].text, "ROCK BOTTOM! I hope for your sake");
  // A level with no Wumpkins is judged by the "none saved" rule, yet it still counts as a pass, so
  // it gets the pass buttons.
  EXPECT_EQ(buttonsOf(lines).size(), 3u);  // NEXT is offered
}

TEST(ResultsText, VerdictAgainstTheRecordsOfASolvedLevel) {
  struct Case {
    const char* name;
    uint32_t mostSaved, bestTime;
    Counts in;  // 300 s limit; the time taken is 300 - 100 = 200 s unless given
    Lines verdict;
  };
  // Each case takes 200 s and saves 70%. A saved percentage beats the record only if it is
  // strictly higher, and a time only if it is strictly lower: 70 against 70 is no count record,
  // and 200 against 200 is no time record. When both records fall, their lines stack 20 px apart
  // from 116. When neither falls and the record was already 100%, only the time is offered as a
  // target.
  const Case cases[] = {
      {"more saved, slower",
       50,
       150,
       {10, 5, 7},
       {medium("Record number of wumpkins saved!", 34, 116),
        medium("Your previous record was 50%", 48, 136)}},
      {"as many saved, faster",
       70,
       201,
       {10, 5, 7},
       {medium("Record time! Best was 3:21", 58, 116)}},
      {"fewer saved, faster", 90, 201, {10, 5, 7}, {medium("Record time! Best was 3:21", 58, 116)}},
      {"both",
       60,
       205,
       {10, 5, 7},
       {medium("Record number of wumpkins saved!", 34, 116),
        medium("Your previous record was 60%", 48, 136),
        medium("Record time! Best was 3:25", 58, 156)}},
      {"neither, all saved before",
       100,
       200,
       {10, 5, 7},
       {medium("You'll need to be faster than 3:20", 31, 116),
        medium("for a new record.", 94, 136)}},
      {"neither, some saved before",
       70,
       65,
       {10, 5, 7},
       {medium("You'll need to be faster than 1:05", 31, 116),
        medium("or save more than 70% for a new record.", 14, 136)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const packs::LevelEntry entry = solved(c.mostSaved, c.bestTime);
    EXPECT_EQ(verdictOf(screens::resultsText(countsOf(c.in), &entry)), c.verdict);
  }
}

TEST(ResultsText, ButtonsByPassOrFail) {
  // A failure shows two buttons and a pass shows three. The records never change them, as the two
  // cases with an entry below show.
  const Lines failed = {button("MENU", 20), button("RETRY", 230)};
  const Lines passed = {button("MENU", 20), button("RETRY", 125), button("NEXT", 240)};
  EXPECT_EQ(buttonsOf(screens::resultsText(countsOf({10, 5, 4}), nullptr)), failed);
  EXPECT_EQ(buttonsOf(screens::resultsText(countsOf({10, 5, 5}), nullptr)), passed);
  const packs::LevelEntry entry = solved(100, 10);
  EXPECT_EQ(buttonsOf(screens::resultsText(countsOf({10, 5, 4}), &entry)), failed);
  EXPECT_EQ(buttonsOf(screens::resultsText(countsOf({10, 5, 10}), &entry)), passed);
}

}  // namespace
