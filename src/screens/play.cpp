// The level in play: the panel's buttons and the keys act on the active level, the
// speed mode decides how many ticks run, and the frame is drawn: panel, level view,
// selection marker, status line and numbers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "screens/display.h"
#include "screens/play.h"
#include "screens/screen_frames.h"
#include "screens/settings.h"
#include "sim/sim.h"

namespace screens {

namespace {

constexpr int kViewBottom = 160;  // taps at y 0..160 act on the level
constexpr int kButtonsTop = 161;
constexpr int kButtonsBottom = 194;
// Frames left in which a second tap counts as a double tap. It is shared by the skill double-tap
// and the nuke confirmation.
constexpr int kTapWindowFrames = 10;
// A key that works like a button makes a tap here: in the button band, on no button.
constexpr Point kKeyTap{1000, 180};
// The skill actions SkillClimber..SkillDigger, reached as panel indices 1..8.
constexpr int kSkillKeys = 8;

// Rebuilt each frame, so settings changes and the held select keys take effect on the next tick.
sim::Options simOptions() {
  const Settings& s = settings();
  sim::Options o;
  o.fatalFallHeight = s.fatalFallHeight;
  o.pickDistance = s.pickDistance;
  o.selectionPriority = s.selectionPriority != 0;
  o.selectLeftHeld = pressed(SelectLeft);
  o.selectRightHeld = pressed(SelectRight);
  return o;
}

// Panel index 1 gives SkillClimber and 8 gives SkillDigger. Index 0 would give Select, so callers
// pass 1..8.
Action skillKey(int panelIndex) { return Action(SkillClimber + panelIndex - 1); }

// These keys are handled by turning them into kKeyTap. Its x of 1000 matches no button band, so
// only the pressed() checks in buttonTap choose the action.
bool anyTapKey() {
  if (pressed(Pause) || pressed(FastForward) || pressed(Nuke) || pressed(Select)) return true;
  for (int i = 1; i <= kSkillKeys; ++i)
    if (pressed(skillKey(i))) return true;
  return false;
}

bool mayAssign(const FlowState& f) {
  return settings().assignWhilePaused || !f.paused || f.cursorSkill == kSelectOnly;
}

void scroll(FlowState& f) {
  const InputState& in = input();
  const int32_t step = settings().scrollStep;
  // Wide sums: the step comes from the settings file and may be anything.
  int64_t x = f.scrollX;
  // Keys move first. A stylus held on the bottom strip then overrides them, e.g. held x 61 gives
  // (61 - 21) * 8 = 320. The result is clamped to the level's scrollable range.
  if (pressed(ScrollRight)) x += step;
  if (pressed(ScrollLeft)) x -= step;
  if (!in.heldPoint.absent() && in.heldPoint.y > 195 && in.heldPoint.x < 206)
    x = (int64_t(in.heldPoint.x) - 21) * 8;
  f.scrollX = int32_t(std::clamp<int64_t>(x, 0, level::kLevelWidth - kScreenWidth));
}

// The first held frame changes the rate by the full step. rateHold then grows by one per frame and
// the change is rateHold / 2, so frames give 1, 1, 1, 2, 2, 3… and speed up. rateHold is kept
// while the stylus is down, because the panel's release buttons use it.
void releaseRateKeys(FlowState& f, level::Level& lv) {
  const bool up = pressed(ReleasePlus);
  const bool down = pressed(ReleaseMinus);
  if (up || down) {
    const int32_t step = up ? 1 : -1;
    int32_t delta;
    if (f.rateHold == 0) {
      f.rateHold = step;
      delta = f.rateHold;
    } else {
      f.rateHold += step;
      delta = f.rateHold / 2;
    }
    sim::changeReleaseRate(lv, delta);
  } else if (input().heldPoint.absent()) {
    f.rateHold = 0;
  }
}

void skillButton(FlowState& f, level::Level& lv, int i, const sim::Options& options) {
  audio::playSound(audio::SkillSel);
  const bool assignHeld = pressed(Assign);
  // Assigns when Assign is held, or on a second tap inside the window with double-tap assignment
  // on. Without Assign held, the cursor goes back to the skill it had before the first tap, which
  // had switched it.
  if (assignHeld || (f.tapWindow != 0 && settings().doubleTapAssign)) {
    if (settings().assignWhilePaused || !f.paused)
      sim::assignToSelected(lv, sim::skillFromPanelIndex(i), options);
    if (!assignHeld) f.cursorSkill = f.previousSkill;
  } else {
    // The double-tap window opens only when a Wumpkin is already selected.
    if (settings().doubleTapAssign && lv.selectedCreature) f.tapWindow = kTapWindowFrames;
    f.previousSkill = f.cursorSkill;
    f.cursorSkill = sim::skillFromPanelIndex(i);
  }
  // Clearing the flag stops the same press from acting again next frame until a key-down sets it
  // again.
  clearFlag(skillKey(i));
}

// Bands are 23 pixels wide: 0..23 rate down, 24..46 up, 47..69 select, 70..253 the eight skills,
// 254..275 pause, 276..297 fast forward, 298..320 nuke. Key taps fall through in that test order:
// Select, Nuke, FastForward, Pause, then skills 1..8.
void buttonTap(FlowState& f, level::Level& lv, int x, const sim::Options& options) {
  if (x <= 23) {
    // Seeds rateHold so that a held stylus keeps changing the rate from playFrame.
    f.rateHold = -1;
    sim::changeReleaseRate(lv, -1);
  } else if (x <= 46) {
    f.rateHold = 1;
    sim::changeReleaseRate(lv, 1);
  } else if (x <= 69 || pressed(Select)) {
    // Select is a held key: left set, it chooses again in every frame while down.
    audio::playSound(audio::SkillSel);
    f.cursorSkill = kSelectOnly;
  } else if ((x > 297 && x <= 320) || pressed(Nuke)) {
    // The first nuke tap only opens the window; a second within kTapWindowFrames starts the nuke.
    if (f.tapWindow != 0)
      sim::startNuke(lv);
    else
      f.tapWindow = kTapWindowFrames;
    clearFlag(Nuke);
  } else if ((x > 275 && x <= 320) || pressed(FastForward)) {
    f.fastForward = !f.fastForward;
    f.paused = false;
    clearFlag(FastForward);
  } else if ((x > 253 && x <= 320) || pressed(Pause)) {
    f.paused = !f.paused;
    f.fastForward = false;
    clearFlag(Pause);
  } else {
    for (int i = 1; i <= kSkillKeys; ++i) {
      if (x <= 69 + 23 * i || pressed(skillKey(i))) {
        skillButton(f, lv, i, options);
        break;
      }
    }
  }
}

// False when the level ended in one of the ticks.
bool runTicks(FlowState& f, level::Level& lv, const sim::Options& options) {
  // While Crawl is held, two frames are skipped and a third runs its ticks (and resets the count
  // to 2), so the level moves in one frame of three.
  if (pressed(Crawl) && f.crawlCount != 0) {
    f.fastForward = false;
    f.crawlCount -= 1;
    return true;
  }
  f.crawlCount = 2;
  int ticks = f.paused ? 0 : 1;
  // Normal speed gives 1 tick, fast forward or Turbo gives 5, and paused with Turbo gives 4.
  if (f.fastForward || pressed(Turbo)) ticks += 4;
  for (int i = 0; i < ticks; ++i) {
    ++f.frameTicks;
    // The level ended: the screen moves to Results and the frame is not drawn.
    if (sim::tickLevel(lv, options)) {
      f.levelOver = true;
      f.enterNext(Results);
      return false;
    }
  }
  return true;
}

// Where the marker goes over a selected Wumpkin, by what it is doing; false: no marker.
bool markerPlace(const level::Wumpkin& w, int32_t scrollX, int64_t& x, int64_t& y) {
  // The marker's default offset is (-8, -11) from the Wumpkin, adjusted below by its state. The
  // scroll is subtracted in 64 bits.
  const int64_t wx = int64_t(w.x) - scrollX;
  const int64_t wy = int64_t(w.y);
  x = wx - 8;
  y = wy - 11;
  switch (w.state) {
    case level::Walking:
    case level::Building:
    case level::Shrugging:
    case level::Blocking: x = wx - 7; break;
    case level::Digging:
    case level::Drowning: y = wy - 10; break;
    case level::Climbing: x = w.facingRight ? wx - 10 : wx - 6; break;
    case level::Floating: y = wy - 13; break;
    case level::Falling:
      y = wy - 12;
      if (!w.facingRight) x = wx - 7;
      break;
    case level::Exiting: return false;
    default: break;
  }
  return true;
}

void text(const gfx::Font* font, platform::Surface& back, const char* s, int x, int y) {
  if (font) gfx::drawText(*font, back, kScreenWidth, kScreenHeight, s, x, y);
}

// Right-aligns at 4 pixels per character, e.g. a six-character text at anchor 261 starts at 237.
int textWidthX(int anchor, const char* s) { return anchor - 4 * int(std::strlen(s)); }

// A stylus held on the bottom-right corner shows the target and the time taken. Otherwise the line
// shows the selected Wumpkin's name or the out/in counts, plus the time left.
void statusLine(FlowState& f, level::Level& lv, platform::Surface& back,
                const sim::Options& options) {
  const gfx::Font* font = gfx::mainData().gui.statusFont.get();
  const Point held = input().heldPoint;
  const bool onStatus = !held.absent() && held.x >= 210 && held.y >= 200;
  // Ticks to whole seconds, rounded up, e.g. 17 ticks: (1020 + 999) / 1000 = 2.
  const int64_t secondsLeft = (int64_t(lv.timeLeftTicks) * 60 + 999) / 1000;
  char buffer[64];
  if (!onStatus) {
    // In select-only mode, a stylus held over the view re-selects under it every frame.
    if (f.cursorSkill == kSelectOnly && !held.absent() && held.y <= kViewBottom)
      sim::assignAtCursor(lv, held.x + f.scrollX, held.y, kSelectOnly, options);
    if (lv.selectedCreature) {
      const char* name = sim::displayName(lv.selectedCreature);
      text(font, back, name, textWidthX(261, name), 200);
    } else {
      std::snprintf(buffer, sizeof buffer, "out %i", int(lv.creaturesOut));
      // Three-digit counts start 8 pixels further left so they fit.
      text(font, back, buffer, lv.creaturesOut >= 100 ? 207 : 215, 200);
      // A level without Wumpkins has nothing to save: 0 %, not a division by zero.
      const int64_t percent =
          lv.totalCreatures != 0 ? int64_t(lv.creaturesSaved) * 100 / lv.totalCreatures : 0;
      std::snprintf(buffer, sizeof buffer, "in %2i/", int(percent));
      text(font, back, buffer, 266, 200);
    }
    std::snprintf(buffer, sizeof buffer, "time %i:%02i", int(secondsLeft / 60),
                  int(secondsLeft % 60));
    text(font, back, buffer, 228, 220);
  } else {
    // Shows 0 once more have been saved than the level asks for.
    const int64_t need = std::max<int64_t>(int64_t(lv.toSave) - lv.creaturesSaved, 0);
    std::snprintf(buffer, sizeof buffer, "need  %i  of  %i", int(need),
                  int(int64_t(lv.creaturesOut) + lv.toRelease));
    text(font, back, buffer, textWidthX(277, buffer), 200);
    // Elapsed time, e.g. a 300-second limit with 125 left shows 2:55.
    const int64_t taken = int64_t(lv.timeLimitSeconds) - secondsLeft;
    std::snprintf(buffer, sizeof buffer, "time %i:%02i", int(taken / 60), int(taken % 60));
    text(font, back, buffer, 228, 220);
  }
}

void draw(FlowState& f, level::Level& lv, const sim::Options& options) {
  platform::Surface* back = backBuffer();
  if (!back) return;
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  if (gui.panel) gfx::blitBitmap(*gui.panel, *back, kScreenWidth, kScreenHeight, 0, 0, 160, false);
  // Later drawing covers earlier: panel and outlines first, then the level view, the marker, the
  // status line and the numbers. The cursor outline sits at 23 * panel index + 46, e.g. index 1
  // gives 69.
  drawOutline(23 * sim::skillPanelIndex(f.cursorSkill) + 46, 160, 24, 36, 2, 0x421C);
  if (f.paused) drawOutline(252, 160, 25, 36, 2, 0xF104);
  if (f.fastForward) drawOutline(274, 160, 25, 36, 2, 0x0580);
  sim::drawLevelView(lv, *back, f.scrollX);
  int64_t mx = 0, my = 0;
  // A Wumpkin's place is unsigned and unchecked; a marker far off the screen is skipped
  // before its place is narrowed to the blit's int.
  if (lv.selectedCreature && gui.marker && markerPlace(*lv.selectedCreature, f.scrollX, mx, my) &&
      mx > -100000 && mx < 100000 && my > -100000 && my < 100000)
    gfx::blitBitmap(*gui.marker, *back, kScreenWidth, kScreenHeight, 1, int(mx), int(my), true);
  statusLine(f, lv, *back, options);
  drawPanelNumber(lv.minReleaseRate, 8, 166);
  drawPanelNumber(lv.releaseRate, 31, 166);
  for (int i = 0; i < 8; ++i) drawPanelNumber(lv.skillCounts[size_t(i)], 77 + 23 * i, 166);
}

}  // namespace

void drawPanelNumber(int32_t value, int x, int y) {
  // Zero or negative counts draw nothing.
  if (value <= 0) return;
  // The digit strip holds 0 to 99; a level file may give more, which shows as 99.
  const int32_t v = std::min(value, 99);
  platform::Surface* back = backBuffer();
  const gfx::Bitmap* digits = gfx::mainData().gui.skillDigits.get();
  if (!back || !digits) return;
  // Even frames hold the units and odd frames the tens, e.g. 47 uses frames 14 and 9.
  gfx::blitBitmap(*digits, *back, kScreenWidth, kScreenHeight, 2 * (v % 10), x, y, false);
  gfx::blitBitmap(*digits, *back, kScreenWidth, kScreenHeight, 2 * (v / 10) + 1, x, y, true);
}

void playFrame(FlowState& f) {
  // Dereferenced unchecked, so a level must be active before this screen runs.
  level::Level& lv = *f.activeLevel;
  InputState& in = input();
  // Exit goes to Results before any input or ticks are handled this frame.
  if (pressed(ExitAction)) {
    clearFlag(ExitAction);
    f.enterNext(Results);
    return;
  }
  if (pressed(Store)) {
    clearFlag(Store);
    storeSnapshot();
  }
  scroll(f);
  // A key acts as a tap only when the stylus made none this frame.
  if (in.tapPoint.absent() && anyTapKey()) in.tapPoint = kKeyTap;
  const sim::Options options = simOptions();
  releaseRateKeys(f, lv);

  const bool tapped = !in.tapPoint.absent();
  if (tapped) {
    const Point tap = in.tapPoint;
    in.tapPoint = Point{};
    if (tap.y <= kViewBottom) {
      if (mayAssign(f) && sim::assignAtCursor(lv, f.scrollX + tap.x, tap.y, f.cursorSkill, options))
        audio::playSound(audio::SkillSet);
    } else if (tap.y <= kButtonsBottom) {
      buttonTap(f, lv, tap.x, options);
    }
  }
  const Point held = in.heldPoint;
  // Skipped on a tap frame, so the tap's own change is not applied twice. buttonTap's rateHold of
  // plus or minus 1 then grows here by one each frame.
  if (!tapped && !held.absent() && held.y >= kButtonsTop && held.y <= kButtonsBottom) {
    if (held.x < 24) {
      f.rateHold -= 1;
      sim::changeReleaseRate(lv, f.rateHold / 2);
    } else if (held.x <= 46) {
      f.rateHold += 1;
      sim::changeReleaseRate(lv, f.rateHold / 2);
    }
  }
  // Once the double-tap window runs out, the selection is dropped every frame unless keepSelection
  // is on or the cursor is in select-only mode.
  if (f.tapWindow != 0)
    f.tapWindow -= 1;
  else if (!settings().keepSelection && f.cursorSkill != kSelectOnly)
    lv.selectedCreature = nullptr;

  if (!runTicks(f, lv, options)) return;
  draw(f, lv, options);
}

}  // namespace screens
