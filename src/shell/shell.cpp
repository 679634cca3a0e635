/*
 * Starts the game on the backend's window, runs its message loop and tears everything down again.
 * startUp finds the program directory, loads the settings, claims the single instance and creates
 * the window, then sets up the display and loads packs and data. A failure in that loading posts a
 * Close instead of ending at once, so every teardown goes through windowProc, onClose and
 * shutdownGame. windowProc passes input, wave-out and timer messages on, and the timer steps
 * frames only while the window is active and not shut down. ShellState is one process-wide static
 * shared by all of these, and resetProcessState clears it.
 */
#include "shell/shell.h"

#include <algorithm>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "gfx/palette.h"
#include "packs/packs.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "screens/display.h"
#include "screens/frame.h"
#include "screens/input.h"
#include "screens/options.h"
#include "screens/scroll_bar.h"
#include "screens/settings.h"
#include "sim/sim.h"

namespace shell {

namespace {

// Null when the backends hold no window; startUp and windowProc check for that before use.
platform::Window* window() { return platform::backends().window; }

// Surfaces, packs, then the main and interface data; the first failure ends it.
bool startUpLoading() {
  if (!screens::createSurfaces()) return false;
  const std::string& dir = shellState().programDirectory;
  packs::scanLevelPacks(dir);
  if (!packs::currentPack()) return false;  // no pack: end without a word
  // Audio gets the directory before loadGameData, whose setVolumes call loads the sound effects.
  audio::audioState().programDirectory = dir;
  return loadGameData(dir);
}

bool createMainWindow(platform::Window& w) {
  // Fails when another copy is running; startUp then ends the program without showing a window.
  if (!w.claimSingleInstance(kClassName, kTitle)) return false;
  if (!w.create(kClassName, kTitle, windowProc)) return false;
  shellState().mainWindow = &w;
  w.hideTaskBar();
  return true;
}

void onCreate(platform::Window& w) {
  const screens::Settings& s = screens::settings();
  // Runs on the Create message, so the settings must already be loaded; startUp loads them before
  // it creates the window.
  w.changeDisplayOrientation(screens::displayOrientation(s));
  w.openInput();
  screens::InputState& in = screens::input();
  w.clientSize(in.clientWidth, in.clientHeight);
  // The period follows the game speed setting, and each Timer message then drives at most one
  // frame step.
  w.setTimer(screens::frameInterval(s.gameSpeed));
}

void onClose(platform::Window& w) {
  // A second close request (a quit chosen in the same moment as a signal) finds
  // everything released already.
  if (shellState().shutDown) return;
  // The game is released before input closes and the orientation is restored; destroy then leads
  // to Destroy, which posts the quit that ends the loop.
  shutdownGame();
  w.closeInput();
  w.restoreDisplayOrientation();
  w.destroy();
}

}  // namespace

ShellState& shellState() {
  static ShellState state;
  return state;
}

// Replaces the state with a default one, forgetting the window pointer without touching the
// window.
void resetShell() { shellState() = ShellState{}; }

void resetProcessState() {
  platform::surfaceFaults() = {};
  platform::fileFaults() = {};
  resetShell();
  // Levels first: they hold music tracks that hold output slots.
  screens::resetFlow();
  screens::releaseListBars();
  screens::releaseDisplay();
  screens::resetInput();
  screens::resetOptions();
  screens::resetSettings();
  packs::discardPacks();
  gfx::mainData() = gfx::MainData{};
  gfx::resetPalettes();
  audio::resetAudio();
}

std::string directoryOf(const std::string& programPath) {
  // Both separators count: "C:\\Games\\w.exe" gives "C:\\Games\\", while "w.exe" has none and
  // comes back whole.
  const size_t cut = programPath.find_last_of("/\\");
  return cut == std::string::npos ? programPath : programPath.substr(0, cut + 1);
}

bool loadGameData(const std::string& programDirectory) {
  const gfx::DataLoad loaded = gfx::loadMainAndGuiData(programDirectory);
  if (loaded == gfx::DataLoad::MainDataMissing) {
    if (platform::Window* w = window()) w->messageBox("Error", gfx::kMainDatMissingText);
    return false;
  }
  // A missing section ends start-up without a message box.
  if (loaded == gfx::DataLoad::SectionMissing) return false;
  const packs::LevelGroup* group = packs::currentGroup(packs::currentPack());
  // The level list bar is sized to the current group's level count, or to 0 when no group exists.
  screens::createListBars(group ? uint32_t(group->levels.size()) : 0);
  const screens::Settings& s = screens::settings();
  audio::setVolumes(unsigned(s.soundVolume), unsigned(s.musicVolume));
  const screens::ListBars& bars = screens::listBars();
  // Partial loads still create the bars and set the volumes, but only a Complete load with both
  // bars counts as success.
  return loaded == gfx::DataLoad::Complete && bars.levelListBar && bars.keyListBar;
}

bool startUp() {
  platform::Window* w = window();
  if (!w) return false;
  shellState().programDirectory = directoryOf(w->programDirectory());
  screens::loadSettings(shellState().programDirectory);
  if (!createMainWindow(*w)) return false;
  // A failed start closes through the normal close handling once the loop runs.
  if (!screens::initDisplay(*w) || !startUpLoading()) {
    shellState().startFailed = true;
    // The window is still shown and the loop still runs; the queued Close then shuts everything
    // down through onClose.
    w->postMessage({platform::Msg::Close, 0, 0});
  }
  w->show();
  return true;
}

int messageLoop() {
  platform::Window* w = window();
  platform::Message m;
  while (w->getMessage(m)) w->dispatch(m);
  return 0;
}

int programEntry() {
  if (!startUp()) return 0;
  return messageLoop();
}

void windowProc(const platform::Message& m) {
  platform::Window* w = window();
  if (!w) return;
  using platform::Msg;
  switch (m.msg) {
    case Msg::Create: onCreate(*w); break;
    case Msg::Destroy: w->postQuit(0); break;
    // Only wParam 1 or 2 marks the window active; any other value, such as 0, stops the frame
    // steps.
    case Msg::Activate: shellState().active = m.wParam == 1 || m.wParam == 2; break;
    case Msg::SetFocus: w->resumeInput(); break;
    case Msg::KillFocus: w->suspendInput(); break;
    case Msg::Close: onClose(*w); break;
    case Msg::KeyDown: screens::onKeyDown(uint32_t(m.wParam)); break;
    case Msg::KeyUp: screens::onKeyUp(uint32_t(m.wParam)); break;
    case Msg::MouseMove: screens::onStylusMove(m.lParam); break;
    case Msg::LButtonDown: screens::onStylusDown(m.lParam); break;
    case Msg::LButtonUp: screens::onStylusUp(); break;
    case Msg::MouseWheel:
      // wParam is pointer-wide: clamped first, a huge count cannot wrap when narrowed.
      screens::onWheel(int32_t(std::clamp<intptr_t>(intptr_t(m.wParam), INT32_MIN, INT32_MAX)));
      break;
    case Msg::Timer:
      if (!shellState().active || shellState().shutDown) break;
      // Counts every timer message that passes the guard, including one whose step ends the game.
      ++shellState().framesStepped;
      if (screens::frameStep())
        screens::presentFrame();
      else
        w->postMessage({Msg::Close, 0, 0});
      break;
    case Msg::WaveOutDone:
      // wParam carries the stream handle and lParam the wave header pointer.
      audio::onWaveOutDone(platform::StreamHandle(m.wParam),
                           reinterpret_cast<platform::WaveHeader*>(m.lParam));
      break;
    default: break;
  }
}

void shutdownGame() {
  if (shellState().shutDown) return;
  shellState().shutDown = true;
  sim::releaseCreatureAnimations();
  audio::releaseEffects();
  screens::FlowState& f = screens::flow();
  // The level and snapshot are dropped before the progress of the packs is saved.
  f.activeLevel.reset();
  f.snapshot.reset();
  packs::saveAllProgress();
  gfx::releaseGuiAssets();
  screens::resetOptions();  // it may hold the key list's bar
  screens::releaseListBars();
  screens::releaseDisplay();
}

}  // namespace shell
