#include "session/recorder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <vector>

#include "level/level.h"
#include "packs/packs.h"
#include "screens/frame.h"
#include "screens/screen_text.h"
#include "screens/scroll_bar.h"
#include "screens/settings.h"
#include "session/session.h"
#include "shell/event_script.h"
#include "sim/sim.h"
#include "writers/levels_sav_writer.h"

namespace session {

namespace {

using nlohmann::json;

// Where the player taps.
constexpr int kMenuPlayX = 260, kMenuPlayY = 140;
constexpr int kGroupArrowX = 20, kGroupUpY = 95, kGroupDownY = 110;
constexpr int kListX = 50, kListTop = 136, kRowHeight = 10;
constexpr int kPreviewPlayX = 200, kPreviewPlayY = 100;
constexpr int kResultsMenuX = 20, kResultsMenuY = 210;
constexpr int kButtonY = 175;  // the panel's buttons
constexpr int kFastForwardX = 286;
constexpr int kNukeX = 309;
constexpr int kMapY = 210;  // holding the map at x scrolls the view to (x - 21) * 8
constexpr int kViewWidth = 320;
constexpr int kViewBottom = 160;
constexpr int kMaxScroll = level::kLevelWidth - kViewWidth;
// A Wumpkin closer than this to the view's sides is scrolled to first.
constexpr int kEdge = 16;
// A plan step's columns narrower than this are a place to get ready for: its skill chosen
// and the view on it before the Wumpkin arrives.
constexpr int kNarrowRange = 200;
// Fast forward ends when a Wumpkin comes this close to where a step acts: five ticks a
// frame could carry it past a narrow place unseen.
constexpr int kNear = 32;
// A narrow place gets its skill chosen and is scrolled to once a Wumpkin is this close.
constexpr int kComing = 128;

// Levels last minutes of ticks; a run that goes on much longer has lost its way.
constexpr uint32_t kMaxFrames = 15000;
// Taps that went to another Wumpkin than foreseen make the level start over without them.
constexpr int kAttempts = 4;
// Menu and preview taps that may go without effect before the run is given up.
constexpr int kMenuTries = 12;

int skillButtonX(int32_t skill) { return 69 + 23 * sim::skillPanelIndex(skill) - 11; }

bool matches(const level::Wumpkin& w, const demo::PlanStep& s) {
  if (w.state != s.state || int(w.x) < s.x0 || int(w.x) > s.x1) return false;
  if (s.dir == 1 && !w.facingRight) return false;
  if (s.dir == -1 && w.facingRight) return false;
  return true;
}

bool hasSkill(const level::Wumpkin& w, int32_t skill) {
  switch (skill) {
    case sim::Climber: return w.isClimber != 0;
    case sim::Floater: return w.isFloater != 0;
    case sim::Bomber: return sim::isBombing(&w);
    case sim::Builder: return w.state == level::Building || w.state == level::Shrugging;
    default: return w.state == skill;
  }
}

// The options the play screen hands the simulation when no Select key is held.
sim::Options simOptions() {
  const screens::Settings& s = screens::settings();
  sim::Options o;
  o.fatalFallHeight = s.fatalFallHeight;
  o.pickDistance = s.pickDistance;
  o.selectionPriority = s.selectionPriority != 0;
  return o;
}

// The Wumpkin a tap at level point (px, py) gives `skill` to, as sim::assignAtCursor
// chooses it; null when none.
const level::Wumpkin* pickAt(const level::Level& lv, int32_t px, int32_t py, int32_t skill,
                             const sim::Options& o) {
  const level::Wumpkin* best = nullptr;
  int32_t bestScore = o.pickDistance;
  for (const level::Wumpkin& w : lv.creatures) {
    const int32_t s = sim::assignScore(&w, skill, px, py, o);
    if (s < bestScore) {
      bestScore = s;
      best = &w;
    }
  }
  return best;
}

struct TapPoint {
  int x = 0, y = 0;  // on the screen
  const level::Wumpkin* picked = nullptr;
};

// Where on the screen a tap near w gives the skill to one of `fits` (the Wumpkins the
// step may go to): to w alone if it can, as far from any other Wumpkin's claim as can be;
// else to another of them that stands with it (ties go to the older). nullopt when a tap
// there would give the skill to none of them.
std::optional<TapPoint> tapPointFor(const level::Level& lv, const level::Wumpkin& w,
                                    const std::vector<const level::Wumpkin*>& fits, int32_t skill,
                                    int32_t scrollX, const sim::Options& o) {
  std::optional<TapPoint> found;
  int32_t bestMargin = 0, bestOwn = 0;
  for (int dy = -16; dy <= 8; ++dy) {
    for (int dx = -10; dx <= 10; ++dx) {
      const int64_t px = int64_t(w.x) + dx, py = int64_t(w.y) + dy;
      const int64_t sx = px - scrollX;
      if (sx < 0 || sx >= kViewWidth || py < 0 || py > kViewBottom) continue;
      const level::Wumpkin* p = pickAt(lv, int32_t(px), int32_t(py), skill, o);
      if (std::find(fits.begin(), fits.end(), p) == fits.end()) continue;
      const int32_t own = sim::assignScore(p, skill, int32_t(px), int32_t(py), o);
      int32_t other = 100000;
      for (const level::Wumpkin& c : lv.creatures)
        if (&c != p)
          other = std::min(other, sim::assignScore(&c, skill, int32_t(px), int32_t(py), o));
      const int32_t margin = other - own;
      const bool better = !found || (p == &w && found->picked != &w) ||
                          ((p == &w) == (found->picked == &w) &&
                           (margin > bestMargin || (margin == bestMargin && own < bestOwn)));
      if (better) {
        found = TapPoint{int(sx), int(py), p};
        bestMargin = margin;
        bestOwn = own;
      }
    }
  }
  return found;
}

// The player: after every frame it looks at the screen in use and decides the input of
// the next frame, one action a frame, as the plan says.
class Player {
 public:
  Player(const std::string& packDirectory, const demo::LevelPlan& plan,
         const std::set<uint32_t>& avoid)
      : packDirectory_(packDirectory),
        plan_(plan),
        steps_(plan.steps),
        covered_(plan.steps.size(), 0),
        avoid_(avoid) {}

  bool operator()(uint32_t frame, std::vector<platform::Message>& next) {
    frame_ = frame;
    pending_ = json::array();
    if (mapHeld_) {
      add({{"stylus", "up"}, {"x", mapX_}, {"y", kMapY}});
      mapHeld_ = false;
    }
    const screens::FlowState& f = screens::flow();
    if (frame >= kMaxFrames)
      fail("the level did not end within " + std::to_string(kMaxFrames) + " frames");
    if (failure.empty() && !done_ && f.screenState > 0) {
      switch (f.screenState) {
        case screens::Menu: menu(); break;
        case screens::Preview: preview(); break;
        case screens::Play:
          if (f.activeLevel) play(*f.activeLevel);
          break;
        case screens::Results: results(); break;
        default: fail("the game went to screen " + std::to_string(f.screenState)); break;
      }
    }
    if (!failure.empty()) return false;
    if (done_) {
      frames = frame;
      return false;
    }
    if (pending_.empty()) return true;
    const std::string text = pending_.dump();
    std::string error;
    auto messages = shell::parseEventScript(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0, error);
    if (!messages) {
      fail("an event the events file cannot hold: " + error);
      return false;
    }
    for (const platform::ScheduledMessage& m : *messages) next.push_back(m.message);
    for (json& e : pending_) events.push_back(std::move(e));
    return true;
  }

  json events = json::array();
  uint32_t frames = 0;
  screens::AttemptCounts counts;
  std::string failure;
  std::optional<uint32_t> wrongTap;  // the frame of a tap that went to another Wumpkin

 private:
  void add(json e) {
    json event = {{"frame", frame_ + 1}};
    event.update(e);
    pending_.push_back(std::move(event));
  }
  void tap(int x, int y) { add({{"tap", {x, y}}}); }
  void fail(const std::string& why) {
    if (failure.empty()) failure = why;
  }
  bool tryAgain(int& count, const char* what) {
    if (++count <= kMenuTries) return true;
    fail(what);
    return false;
  }

  void menu() {
    if (leftResults_) {
      done_ = true;
      return;
    }
    packs::LevelPack* pack = packs::currentPack();
    packs::LevelGroup* group = packs::currentGroup(pack);
    if (!group) return fail("the menu shows no level group");
    std::error_code ec;
    if (!std::filesystem::equivalent(pack->directory, packDirectory_, ec))
      return fail("the menu shows another pack first: record in a directory of its own");
    const uint32_t target = uint32_t(plan_.levelIndex);
    if (pack->currentGroupIndex != uint32_t(plan_.groupIndex)) {
      if (!tryAgain(menuTries_, "the group arrows do not reach the level's group")) return;
      const bool up = pack->currentGroupIndex < uint32_t(plan_.groupIndex);
      return tap(kGroupArrowX, up ? kGroupUpY : kGroupDownY);
    }
    const screens::ScrollBar* bar = screens::listBars().levelListBar.get();
    if (!bar) return fail("the menu has no level list");
    if (target >= packs::listedLevelCount(group, screens::settings().showAllLevels != 0))
      return fail("the menu does not list the level: the levels before it are not passed");
    const uint32_t first = bar->firstVisibleRow();
    if (target < first || target >= first + bar->visibleRows) {
      if (!tryAgain(menuTries_, "the wheel does not scroll the list to the level")) return;
      const int64_t top = target < first ? target : int64_t(target) - bar->visibleRows + 1;
      return add({{"wheel", int64_t(first) - top}});
    }
    if (!rowTapped_) {
      rowTapped_ = true;
      return tap(kListX, kListTop + kRowHeight * int(target - first) + kRowHeight / 2);
    }
    if (group->currentLevelIndex != target)
      return fail("a tap on the level's row did not choose it");
    if (tryAgain(menuTries_, "PLAY on the menu does not start the level"))
      tap(kMenuPlayX, kMenuPlayY);
  }

  void preview() {
    packs::LevelPack* pack = packs::currentPack();
    packs::LevelGroup* group = packs::currentGroup(pack);
    if (!group || pack->currentGroupIndex != uint32_t(plan_.groupIndex) ||
        group->currentLevelIndex != uint32_t(plan_.levelIndex))
      return fail("the preview shows another level");
    if (tryAgain(previewTries_, "PLAY on the preview does not start the level"))
      tap(kPreviewPlayX, kPreviewPlayY);
  }

  void results() {
    const screens::FlowState& f = screens::flow();
    if (!f.activeLevel || leftResults_) return;
    counts = screens::attemptCounts(*f.activeLevel);
    if (!counts.passed) {
      std::string why = "failed: saved " + std::to_string(counts.saved) + " of " +
                        std::to_string(counts.total) + ", " + std::to_string(counts.needed) +
                        " needed";
      for (size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].times > 0) why += "; step " + std::to_string(i + 1) + " not done";
        if (covered_[i] != 0)
          why += "; step " + std::to_string(i + 1) + " waited " + std::to_string(covered_[i]) +
                 " frames for its Wumpkin to come out from under another the cursor prefers";
      }
      return fail(why);
    }
    leftResults_ = true;
    tap(kResultsMenuX, kResultsMenuY);
  }

  bool ready(const demo::PlanStep& s) const {
    if (s.times <= 0) return false;
    for (int k = 0; k < s.after; ++k)
      if (steps_[size_t(k)].times != 0) return false;
    return true;
  }

  void scrollTo(int32_t levelX) {
    const int32_t scroll = std::clamp(levelX - kViewWidth / 2, 0, kMaxScroll);
    mapX_ = scroll / 8 + 21;
    mapHeld_ = true;
    add({{"stylus", "down"}, {"x", mapX_}, {"y", kMapY}});
  }

  // Away from the view's sides, unless the view cannot scroll further that way.
  static bool viewShows(int32_t levelX, int32_t scrollX) {
    const int32_t lo = scrollX == 0 ? 0 : scrollX + kEdge;
    const int32_t hi = scrollX >= kMaxScroll ? level::kLevelWidth : scrollX + kViewWidth - kEdge;
    return levelX >= lo && levelX < hi;
  }

  // The outcome of the tap made in this frame: nothing happened (tried again later), or
  // the skill's stock went down and no Wumpkin but the one tapped came to have the skill.
  void checkTap(const level::Level& lv) {
    const Tap t = *tap_;
    tap_.reset();
    const int32_t stock = lv.skillCounts[size_t(sim::skillPanelIndex(t.skill) - 1)];
    if (stock == t.stockBefore) return;
    for (const level::Wumpkin& c : lv.creatures) {
      if (&c == t.wumpkin || !hasSkill(c, t.skill)) continue;
      if (std::find(t.hadSkill.begin(), t.hadSkill.end(), &c) == t.hadSkill.end()) {
        wrongTap = frame_;
        return fail("the tap in frame " + std::to_string(frame_) +
                    " gave the skill to another Wumpkin");
      }
    }
    --steps_[t.step].times;
  }

  void play(const level::Level& lv) {
    const screens::FlowState& f = screens::flow();
    if (tap_) checkTap(lv);
    if (!failure.empty()) return;
    for (demo::PlanStep& s : steps_) {
      if (s.skill != demo::kPlanWait || !ready(s)) continue;
      for (const level::Wumpkin& w : lv.creatures)
        if (matches(w, s)) {
          --s.times;
          break;
        }
    }
    const sim::Options options = simOptions();
    // The first step in plan order that has its Wumpkin now.
    for (size_t i = 0; i < steps_.size(); ++i) {
      const demo::PlanStep& s = steps_[i];
      if (s.skill == demo::kPlanWait || !ready(s)) continue;
      std::vector<const level::Wumpkin*> found;
      for (const level::Wumpkin& w : lv.creatures) {
        // One that cannot take the skill (a climber already, say) is passed over.
        if (matches(w, s) && sim::assignScore(&w, s.skill, int32_t(w.x), int32_t(w.y), options) <
                                 options.pickDistance)
          found.push_back(&w);
      }
      if (!found.empty()) return aimAt(lv, i, found, options);
    }
    // Nobody yet: the skill of the step coming next chosen, and for a narrow place its
    // place in view, before its Wumpkin arrives.
    if (const demo::PlanStep* s = comingStep(lv)) {
      if (f.cursorSkill != s->skill) {
        if (f.tapWindow == 0) tap(skillButtonX(s->skill), kButtonY);
        return;
      }
      const int32_t mid = (std::max(s->x0, 0) + std::min(s->x1, level::kLevelWidth - 1)) / 2;
      if (narrow(*s) && !viewShows(mid, f.scrollX)) return scrollTo(mid);
    }
    // Fast forward while nobody is near where a step acts, and once the plan is done.
    if (f.fastForward != !nearAStep(lv)) return tap(kFastForwardX, kButtonY);
    // Blockers left alone would hold the level to the end of its time: two taps on the
    // nuke button end it, as nobody else is left to save.
    if (planDone() && onlyBlockersLeft(lv)) tap(kNukeX, kButtonY);
  }

  static bool narrow(const demo::PlanStep& s) { return s.x1 - s.x0 < kNarrowRange; }

  // The step to get ready for: the first ready one at a narrow place that a Wumpkin is
  // coming near, else the first ready one anywhere (only its skill is chosen then).
  const demo::PlanStep* comingStep(const level::Level& lv) const {
    const demo::PlanStep* wide = nullptr;
    for (const demo::PlanStep& s : steps_) {
      if (s.skill == demo::kPlanWait || !ready(s)) continue;
      if (!narrow(s)) {
        if (!wide) wide = &s;
        continue;
      }
      for (const level::Wumpkin& w : lv.creatures)
        if (int(w.x) >= s.x0 - kComing && int(w.x) <= s.x1 + kComing) return &s;
    }
    return wide;
  }

  // Some Wumpkin is near the columns of a step that is ready.
  bool nearAStep(const level::Level& lv) const {
    for (const demo::PlanStep& s : steps_) {
      if (!ready(s)) continue;
      for (const level::Wumpkin& w : lv.creatures)
        if (int(w.x) >= s.x0 - kNear && int(w.x) <= s.x1 + kNear) return true;
    }
    return false;
  }

  bool planDone() const {
    for (const demo::PlanStep& s : steps_)
      if (s.times > 0) return false;
    return true;
  }

  static bool onlyBlockersLeft(const level::Level& lv) {
    if (lv.nuking || lv.toRelease != 0 || lv.creatures.empty()) return false;
    for (const level::Wumpkin& w : lv.creatures)
      if (w.state != level::Blocking || sim::isBombing(&w)) return false;
    return true;
  }

  // Gives the step's skill to the first of the Wumpkins found that a tap can reach without
  // it going to one the step does not fit: the skill chosen first, and the view scrolled
  // to the first of them when none is in it.
  void aimAt(const level::Level& lv, size_t step, const std::vector<const level::Wumpkin*>& found,
             const sim::Options& options) {
    const screens::FlowState& f = screens::flow();
    const int32_t skill = steps_[step].skill;
    // A second skill button within the double-tap window would give the skill to the
    // selected Wumpkin: wait for the window to close.
    if (f.cursorSkill != skill) {
      if (f.tapWindow == 0) tap(skillButtonX(skill), kButtonY);
      return;
    }
    bool inView = false;
    for (const level::Wumpkin* w : found) {
      if (!viewShows(int32_t(w->x), f.scrollX)) continue;
      inView = true;
      if (avoid_.count(frame_ + 1)) return;
      const auto at = tapPointFor(lv, *w, found, skill, f.scrollX, options);
      if (!at) continue;  // another Wumpkin would get it
      Tap t{step, at->picked, skill, lv.skillCounts[size_t(sim::skillPanelIndex(skill) - 1)], {}};
      for (const level::Wumpkin& c : lv.creatures)
        if (hasSkill(c, skill)) t.hadSkill.push_back(&c);
      tap_ = std::move(t);
      return tap(at->x, at->y);
    }
    if (inView)
      ++covered_[step];  // a later tick
    else
      scrollTo(int32_t(found.front()->x));
  }

  struct Tap {
    size_t step = 0;
    const level::Wumpkin* wumpkin = nullptr;
    int32_t skill = 0;
    int32_t stockBefore = 0;
    std::vector<const level::Wumpkin*> hadSkill;  // before the tap
  };

  const std::string& packDirectory_;
  const demo::LevelPlan& plan_;
  std::vector<demo::PlanStep> steps_;  // times: how many are still to be given
  std::vector<uint32_t> covered_;      // frames a step's Wumpkin in view could not be picked
  const std::set<uint32_t>& avoid_;
  uint32_t frame_ = 0;
  json pending_;
  std::optional<Tap> tap_;
  bool mapHeld_ = false;
  int mapX_ = 0;
  bool rowTapped_ = false;
  bool leftResults_ = false;
  bool done_ = false;
  int menuTries_ = 0, previewTries_ = 0;
};

std::string packProblem(const std::string& packDirectory, const Solution& s) {
  packs::LevelPack pack;
  packs::loadLevelPack(pack, packDirectory);
  if (size_t(s.groupIndex) >= pack.groups.size() ||
      size_t(s.levelIndex) >= pack.groups[size_t(s.groupIndex)]->levels.size())
    return "the pack has no such level";
  const packs::LevelEntry& e = *pack.groups[size_t(s.groupIndex)]->levels[size_t(s.levelIndex)];
  if (e.mostSaved != s.percent || e.bestTime == 0)
    return "levels.sav records " + std::to_string(e.mostSaved) + "% for it, not " +
           std::to_string(s.percent) + "%";
  return "";
}

}  // namespace

bool writeStartingProgress(const std::string& packDirectory, int groupIndex, int levelIndex) {
  packs::LevelPack pack;
  packs::loadLevelPack(pack, packDirectory);
  if (pack.groups.empty()) return false;
  std::vector<writers::LevelRecord> records;
  for (size_t g = 0; g < pack.groups.size(); ++g)
    for (size_t l = 0; l < pack.groups[g]->levels.size(); ++l) {
      const bool before = int(g) == groupIndex && int(l) < levelIndex;
      records.push_back(before ? writers::LevelRecord{100, 60} : writers::LevelRecord{});
    }
  return writers::writeLevelsSav(packDirectory + "levels.sav", records);
}

std::string eventsText(const json& events) {
  std::string text = "[";
  for (size_t i = 0; i < events.size(); ++i) {
    text += i ? ",\n " : "\n ";
    text += events[i].dump();
  }
  return text + "\n]\n";
}

std::string replaySolution(const std::string& programDirectory, const std::string& packDirectory,
                           const Solution& s) {
  if (!writeStartingProgress(packDirectory, s.groupIndex, s.levelIndex))
    return "cannot write the starting progress";
  const std::string text = eventsText(s.events);
  std::string error;
  auto events = shell::parseEventScript(
      std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), s.frames, error);
  if (!events) return "the events do not read back: " + error;

  SessionConfig config;
  config.programDirectory = programDirectory;
  config.events = std::move(*events);
  config.frames = s.frames;
  uint32_t lines = 0;
  bool played = false;
  std::optional<uint32_t> saved;
  int lastScreen = 0;
  config.line = [&](const std::string& line) {
    ++lines;
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) return;
    lastScreen = j.value("screen", 0);
    if (lastScreen == screens::Play && j["group"] == s.groupIndex &&
        j["levelIndex"] == s.levelIndex)
      played = true;
    const json& sim = j["sim"];
    if (!saved && sim.is_object() && sim.value("over", false)) saved = sim.value("saved", 0u);
  };
  const SessionResult result = runSession(config);
  if (result.status != 0) return "the game did not start";
  if (lines != s.frames) return "the replay ran " + std::to_string(lines) + " frames";
  if (!played) return "the replay never played the level";
  if (!saved) return "the level did not end in the replay";
  if (*saved != s.saved)
    return "the replay saved " + std::to_string(*saved) + ", the recording " +
           std::to_string(s.saved);
  if (lastScreen != screens::Menu) return "the replay did not get back to the menu";
  return packProblem(packDirectory, s);
}

std::optional<Solution> recordSolution(const std::string& programDirectory,
                                       const std::string& packDirectory,
                                       const demo::LevelPlan& plan, std::string& error) {
  std::set<uint32_t> avoid;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (!writeStartingProgress(packDirectory, plan.groupIndex, plan.levelIndex)) {
      error = "cannot write the starting progress in " + packDirectory;
      return std::nullopt;
    }
    Player player(packDirectory, plan, avoid);
    SessionConfig config;
    config.programDirectory = programDirectory;
    config.frames = kMaxFrames + 1;
    config.interact = std::ref(player);
    const SessionResult result = runSession(config);
    if (result.status != 0) {
      error = "the game did not start";
      return std::nullopt;
    }
    if (player.wrongTap) {
      avoid.insert(*player.wrongTap);
      continue;
    }
    if (!player.failure.empty()) {
      error = player.failure;
      return std::nullopt;
    }
    Solution s;
    s.groupIndex = plan.groupIndex;
    s.levelIndex = plan.levelIndex;
    s.name = plan.name;
    s.events = std::move(player.events);
    s.frames = player.frames;
    s.total = player.counts.total;
    s.needed = player.counts.needed;
    s.saved = player.counts.saved;
    s.percent = player.counts.percent;
    s.passed = player.counts.passed;
    if (const std::string p = packProblem(packDirectory, s); !p.empty()) {
      error = "recording: " + p;
      return std::nullopt;
    }
    if (const std::string p = replaySolution(programDirectory, packDirectory, s); !p.empty()) {
      error = "replay: " + p;
      return std::nullopt;
    }
    return s;
  }
  error = "every attempt had a tap that went to another Wumpkin";
  return std::nullopt;
}

}  // namespace session
