#include "screens/frame.h"

#include <new>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/display.h"
#include "screens/input.h"
#include "screens/screen_frames.h"
#include "sim/sim.h"

namespace screens {

FlowState& flow() {
  static FlowState state;
  return state;
}

void resetFlow() {
  FlowState& f = flow();
  f.activeLevel.reset();
  f.snapshot.reset();
  f = FlowState{};
}

namespace {

// Entering a screen: nothing that led here may act again on the new screen.
void enterScreen(FlowState& f) {
  if (f.screenState == -Results && f.activeLevel) audio::stopMusic(f.activeLevel->music.get());
  clearPressed();
  f.screenState = -f.screenState;
  InputState& in = input();
  in.tapPoint = Point{};
  in.heldPoint = Point{};
}

// A copy that lacks anything of its source (an allocation failed on the way).
bool completeCopy(const level::Level& copy, const level::Level& source) {
  if (!copy.valid() || copy.creatures.size() != source.creatures.size()) return false;
  for (size_t i = 0; i < source.objects.size(); ++i)
    if (bool(copy.objects[i]) != bool(source.objects[i])) return false;
  return true;
}

// Reload: play resumes, paused, at the stored moment. A copy that came out incomplete
// is dropped and the level in use stays as it was.
void reload(FlowState& f) {
  clearFlag(Reload);
  std::unique_ptr<level::Level> copy(new (std::nothrow) level::Level);
  if (!copy) return;
  sim::copyLevel(*copy, *f.snapshot);
  if (!completeCopy(*copy, *f.snapshot)) return;
  f.activeLevel = std::move(copy);
  f.scrollX = f.snapshotScrollX;
  f.cursorSkill = f.previousSkill = f.snapshotSkill;
  f.paused = true;
  f.fastForward = false;
  f.enterNext(Play);
}

}  // namespace

bool openCurrentLevel() {
  FlowState& f = flow();
  f.activeLevel.reset();
  f.activeLevel = packs::openLevel(packs::currentLevel(packs::currentGroup(packs::currentPack())));
  if (!f.activeLevel) return false;
  const gfx::GuiAssets& gui = gfx::mainData().gui;
  if (f.activeLevel->terrain && gui.panel && gui.panel->surface)
    stretchBlit(*gui.panel->surface, 2, 37, 202, 77, *f.activeLevel->terrain);
  f.scrollX = f.activeLevel->startX;
  return true;
}

void storeSnapshot() {
  FlowState& f = flow();
  f.snapshot.reset();
  if (!f.activeLevel) return;
  f.snapshot.reset(new (std::nothrow) level::Level);
  if (!f.snapshot) return;
  sim::copyLevel(*f.snapshot, *f.activeLevel);
  f.snapshotScrollX = f.scrollX;
  f.snapshotSkill = f.cursorSkill;
}

namespace {

bool step(FlowState& f) {
  f.frameTicks = 0;
  f.levelOver = false;
  if (f.entering()) enterScreen(f);
  if (f.screenState == Options) {
    optionsFrame(f);
    return true;
  }
  if (pressed(Reload) && f.snapshot) {
    reload(f);
    return true;
  }
  if (f.activeLevel) {
    switch (f.screenState) {
      case Preview: return previewFrame(f);
      case Results: resultsFrame(f); return true;
      case Play: playFrame(f); return true;
      default: f.activeLevel.reset(); return true;
    }
  }
  return menuFrame(f);
}

}  // namespace

bool frameStep() {
  const bool running = step(flow());
  // Wheel notches are for the frame that follows them; only the menu uses them.
  input().wheelNotches = 0;
  return running;
}

}  // namespace screens
