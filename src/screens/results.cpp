// After each attempt: what was achieved against what was needed and the records, a
// verdict, and RETRY, NEXT (after a pass) or MENU. The pass is recorded whichever way
// the screen is left, and only then, so the texts compare with the records from before.
#include <cstdio>
#include <sstream>

#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/screen_frames.h"

namespace screens {

AttemptCounts attemptCounts(const level::Level& lv) {
  AttemptCounts c;
  // The counts are bytes in the level's rules.
  c.total = uint8_t(lv.totalCreatures);
  c.needed = uint8_t(lv.toSave);
  c.saved = uint8_t(lv.creaturesSaved);
  c.secondsLeft = int32_t((int64_t(lv.timeLeftTicks) * 60 + 999) / 1000);
  c.secondsTaken = lv.timeLimitSeconds - c.secondsLeft;
  // A level without Wumpkins saves none of none and needs none: 0 %.
  if (c.total != 0) {
    c.percent = c.saved * 100 / c.total;
    c.neededPercent = c.needed * 100 / c.total;
  }
  c.passed = c.saved >= c.needed;
  return c;
}

namespace {

packs::LevelEntry* entry() {
  return packs::currentLevel(packs::currentGroup(packs::currentPack()));
}

void record(const AttemptCounts& c) {
  if (!c.passed) return;
  if (packs::LevelEntry* e = entry()) packs::recordResult(*e, c.percent, uint32_t(c.secondsTaken));
}

std::string format(const char* pattern, int a, int b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

struct Line {
  const char* text;
  int x;
};

// A first pass, or a failure: judged by the counts alone.
void drawVerdictByCounts(const gfx::Font* font, const AttemptCounts& c) {
  static constexpr Line kVerdicts[][2] = {
      {{"ROCK BOTTOM! I hope for your sake", 32}, {"that you nuked that level.", 60}},
      {{"Superb! You rescued every wumpkin on", 22}, {"that level. Can you do it again....?", 30}},
      {{"RIGHT ON. You can't get much closer", 26}, {"than that. Let's try the next....", 38}},
      {{"Better rethink your strategy before", 22}, {"you try this level again!", 64}},
      {{"You totally stormed that level!", 38}, {"Let's see if you can storm the next...", 20}},
      {{"That level seemed no problem to you on", 14}, {"that attempt. Onto the next....", 44}},
  };
  const size_t row = c.saved == 0                             ? 0
                     : c.saved == c.total                     ? 1
                     : c.saved == c.needed                    ? 2
                     : c.saved < c.needed                     ? 3
                     : c.saved > (c.needed + c.total) / 2     ? 4
                                                              : 5;
  drawString(font, kVerdicts[row][0].text, kVerdicts[row][0].x, 116);
  drawString(font, kVerdicts[row][1].text, kVerdicts[row][1].x, 136);
}

// A solved level passed again: a new record, or what it would take.
void drawVerdictAgainstRecord(const gfx::Font* font, const AttemptCounts& c,
                              const packs::LevelEntry& e) {
  int y = 116;
  if (c.percent > e.mostSaved) {
    drawString(font, "Record number of wumpkins saved!", 34, 116);
    drawString(font, format("Your previous record was %i%%", int(e.mostSaved)), 48, 136);
    y = 156;
  }
  if (uint32_t(c.secondsTaken) < e.bestTime) {
    drawString(font, "Record time! Best was " + clockText(e.bestTime), 58, y);
    y += 20;
  }
  if (y != 116) return;
  drawString(font, "You'll need to be faster than " + clockText(e.bestTime), 31, 116);
  if (e.mostSaved >= 100)
    drawString(font, "for a new record.", 94, 136);
  else
    drawString(font, format("or save more than %i%% for a new record.", int(e.mostSaved)), 14, 136);
}

void draw(const AttemptCounts& c) {
  if (!backBuffer()) return;
  drawTiledBackground();
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  const gfx::Font* font = gui.mediumFont.get();
  if (c.secondsLeft != 0)
    drawString(font, "All wumpkins accounted for.", 56, 16);
  else
    drawString(font, "Your time is up!", 98, 16);
  std::ostringstream line;
  line << "You rescued " << c.percent << "%";
  drawString(font, line.str(), 99, 44);
  line.str("");
  line << "You needed  " << c.neededPercent << "%";
  drawString(font, line.str(), 99, 64);
  drawString(font, "Time taken  " + clockText(uint32_t(c.secondsTaken)), 99, 84);
  const packs::LevelEntry* e = entry();
  if (e && e->mostSaved != 0 && c.passed)
    drawVerdictAgainstRecord(font, c, *e);
  else
    drawVerdictByCounts(font, c);
  const gfx::Font* buttons = gui.largeFontSecond.get();
  drawString(buttons, "MENU", 20, 210);
  if (c.passed) {
    drawString(buttons, "RETRY", 125, 210);
    drawString(buttons, "NEXT", 240, 210);
  } else {
    drawString(buttons, "RETRY", 230, 210);
  }
}

}  // namespace

void resultsFrame(FlowState& f) {
  const AttemptCounts c = attemptCounts(*f.activeLevel);
  packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
  InputState& in = input();
  if (pressed(ExitAction) || pressed(NavLeft)) {
    record(c);
    if (c.passed && group) packs::advanceLevel(group);
    clearFlag(ExitAction);
    clearFlag(NavLeft);
    f.activeLevel.reset();
    return;
  }
  if (pressed(NavRight)) {
    in.tapPoint = Point{300, 200};
    clearFlag(NavRight);
  }
  if (pressed(NavDown)) {
    in.tapPoint = Point{150, 200};
    clearFlag(NavDown);
  }
  if (in.tapPoint.absent()) {
    draw(c);
    return;
  }
  const Point tap = in.tapPoint;
  in.tapPoint = Point{};
  record(c);
  f.activeLevel.reset();
  if (tap.y < 180 || tap.x > 100) {
    // RETRY, or NEXT at the right after a pass; the snapshot survives a retry only.
    if (tap.x <= 219 || !c.passed) {
      openCurrentLevel();
    } else if (group && packs::advanceLevel(group)) {
      f.snapshot.reset();
      openCurrentLevel();
    }
    f.enterNext(Preview);
  } else if (c.passed && group) {
    packs::advanceLevel(group);
  }
}

}  // namespace screens
