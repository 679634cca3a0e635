#include "shell/shell.h"

#include <algorithm>

#include "audio/audio.h"
#include "gfx/main_data.h"
#include "packs/packs.h"
#include "screens/frame.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "sim/sim.h"

namespace shell {

namespace {

constexpr int kOrientation90 = 1;
constexpr int kOrientation270 = 4;

platform::Window* window() { return platform::backends().window; }

// Surfaces, packs, then the main and interface data; the first failure ends it.
bool startUpLoading() {
  if (!createSurfaces()) return false;
  packs::scanLevelPacks(shellState().programDirectory);
  if (!packs::currentPack()) return false;  // no pack: end without a word
  audio::audioState().programDirectory = shellState().programDirectory;
  return gfx::loadMainAndGuiData(shellState().programDirectory);
}

bool createMainWindow(platform::Window& w) {
  if (!w.claimSingleInstance(kClassName, kTitle)) return false;
  if (!w.create(kClassName, kTitle, windowProc)) return false;
  shellState().mainWindow = &w;
  w.hideTaskBar();
  return true;
}

void onCreate(platform::Window& w) {
  w.changeDisplayOrientation(settings().rotate270 ? kOrientation270 : kOrientation90);
  w.openInput();
  w.clientSize(input().clientWidth, input().clientHeight);
  w.setTimer(frameInterval(settings().gameSpeed));
}

void onClose(platform::Window& w) {
  // A second close request (a quit chosen in the same moment as a signal) finds
  // everything released already.
  if (shellState().shutDown) return;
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

void resetShell() { shellState() = ShellState{}; }

std::string directoryOf(const std::string& programPath) {
  const size_t cut = programPath.find_last_of("/\\");
  return cut == std::string::npos ? programPath : programPath.substr(0, cut + 1);
}

uint32_t frameInterval(int32_t gameSpeed) {
  // The file may hold any speed; outside the range the options offer it would
  // divide by zero or stall the game, so the timer takes the nearest offered value.
  return uint32_t(6000 / std::clamp(gameSpeed, 50, 150));
}

void restartFrameTimer() {
  if (platform::Window* w = shellState().mainWindow) w->setTimer(frameInterval(settings().gameSpeed));
}

bool startUp() {
  platform::Window* w = window();
  if (!w) return false;
  shellState().programDirectory = directoryOf(w->programDirectory());
  loadSettings(shellState().programDirectory);
  if (!createMainWindow(*w)) return false;
  // A failed start closes through the normal close handling once the loop runs.
  if (!initDisplay(*w) || !startUpLoading()) w->postMessage({platform::Msg::Close, 0, 0});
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
    case Msg::Activate: shellState().active = m.wParam == 1 || m.wParam == 2; break;
    case Msg::SetFocus: w->resumeInput(); break;
    case Msg::KillFocus: w->suspendInput(); break;
    case Msg::Close: onClose(*w); break;
    case Msg::KeyDown: onKeyDown(uint32_t(m.wParam)); break;
    case Msg::KeyUp: onKeyUp(uint32_t(m.wParam)); break;
    case Msg::MouseMove: onStylusMove(m.lParam); break;
    case Msg::LButtonDown: onStylusDown(m.lParam); break;
    case Msg::LButtonUp: onStylusUp(); break;
    case Msg::Timer:
      if (!shellState().active || shellState().shutDown) break;
      if (screens::frameStep())
        presentFrame();
      else
        w->postMessage({Msg::Close, 0, 0});
      break;
    case Msg::WaveOutDone:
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
  f.activeLevel.reset();
  f.snapshot.reset();
  packs::saveAllProgress();
  gfx::releaseGuiAssets();
  releaseDisplay();
}

}  // namespace shell
