#include "platform/sdl/sdl_window.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/surface.h"

namespace platform {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kDefaultScale = 3;

// Set by SIGUSR1, which a second copy of the program sends to ask this one to the front.
volatile std::sig_atomic_t raiseRequested = 0;
void onRaiseSignal(int) { raiseRequested = 1; }

// Where the picture goes in an area of w by h pixels: the largest whole scale that
// fits (at least 1), centred, with black bars around it.
SDL_Rect pictureRect(int w, int h) {
  const int scale = std::max(1, std::min(w / kWidth, h / kHeight));
  return {(w - kWidth * scale) / 2, (h - kHeight * scale) / 2, kWidth * scale, kHeight * scale};
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

SdlWindow::SdlWindow() {
  sdlReady_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS |
                       SDL_INIT_GAMECONTROLLER) == 0;
  if (!sdlReady_) {
    std::fprintf(stderr, "wumpkins: cannot start SDL: %s\n", SDL_GetError());
    return;
  }
  eventType_ = SDL_RegisterEvents(1);
  if (eventType_ == uint32_t(-1)) sdlReady_ = false;
}

SdlWindow::~SdlWindow() {
  killTimer();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (lockFd_ >= 0) close(lockFd_);
  SDL_Quit();
}

std::string SdlWindow::programDirectory() {
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  if (dir.empty()) {
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    dir = n > 0 ? std::string(path, size_t(n)) : std::string("./");
  }
  return dir;
}

bool SdlWindow::claimSingleInstance(const std::string& className, const std::string&) {
  // The handler comes first: a second copy may signal as soon as the lock is held.
  struct sigaction sa = {};
  sa.sa_handler = onRaiseSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);

  std::string name = className;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string dir =
      runtime && *runtime ? std::string(runtime) + "/" : programDirectory();
  const std::string path = dir + name + ".lock";

  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: run rather than refuse
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) {
      const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
      (void)written;  // without the pid a second copy only fails to raise this one
    }
    lockFd_ = fd;
    return true;
  }
  const bool held = errno == EWOULDBLOCK;
  if (held) {
    char text[32] = {};
    if (pread(fd, text, sizeof text - 1, 0) > 0) {
      const long pid = std::strtol(text, nullptr, 10);
      if (pid > 0 && pid != long(getpid())) kill(pid_t(pid), SIGUSR1);
    }
  }
  close(fd);
  return !held;
}

bool SdlWindow::create(const std::string&, const std::string& title, WindowProc proc) {
  if (!sdlReady_) return false;
  int scale = kDefaultScale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    scale = std::clamp(std::min(usable.w / kWidth, usable.h / kHeight), 1, kDefaultScale);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth * scale, kHeight * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, kWidth, kHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 kWidth, kHeight);
  if (!renderer_ || !texture_) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    return false;
  }
  proc_ = std::move(proc);
  dispatch({Msg::Create, 0, 0});
  return true;
}

void SdlWindow::show() {
  if (!window_) return;
  SDL_ShowWindow(window_);
  redraw();
  // Showing makes the window the active one, as on the handheld; focus events
  // from the desktop follow as they come.
  postMessage({Msg::Activate, 1, 0});
  postMessage({Msg::SetFocus, 0, 0});
}

void SdlWindow::destroy() {
  if (!window_ || destroyed_) return;
  killTimer();
  dispatch({Msg::Destroy, 0, 0});
  destroyed_ = true;
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlWindow::clientSize(int& width, int& height) {
  // Pointer positions are delivered in picture pixels, whatever the window's size.
  width = kWidth;
  height = kHeight;
}

bool SdlWindow::changeDisplayOrientation(int orientation) {
  // A desktop or handheld screen is landscape already: it shows the display turned 90
  // degrees upright, so turned 270 degrees the picture stands on its head, as the
  // handheld's did when held the same way. The stylus is turned with it.
  orientation_ = orientation;
  return true;
}

void SdlWindow::restoreDisplayOrientation() { orientation_ = 0; }

void SdlWindow::openInput() { inputOpen_ = true; }

void SdlWindow::closeInput() { inputOpen_ = false; }

uint32_t SdlWindow::timerCallback(uint32_t interval, void* param) {
  auto* self = static_cast<SdlWindow*>(param);
  // One timer message at a time: while one waits, slow frames are dropped.
  if (!self->timerPending_.exchange(true)) self->postMessage({Msg::Timer, 1, 0});
  return interval;
}

void SdlWindow::setTimer(uint32_t intervalMs) {
  killTimer();
  timer_ = SDL_AddTimer(std::max<uint32_t>(intervalMs, 1), timerCallback, this);
}

void SdlWindow::killTimer() {
  if (timer_) SDL_RemoveTimer(timer_);
  timer_ = 0;
}

void SdlWindow::postMessage(const Message& m) {
  if (!sdlReady_) return;
  SDL_Event e = {};
  e.type = eventType_;
  e.user.code = int32_t(m.msg);
  e.user.data1 = reinterpret_cast<void*>(m.wParam);
  e.user.data2 = reinterpret_cast<void*>(m.lParam);
  SDL_PushEvent(&e);
}

void SdlWindow::postQuit(int code) { postMessage({Msg::Quit, uintptr_t(code), 0}); }

void SdlWindow::schedule(std::vector<ScheduledMessage> messages) {
  std::stable_sort(messages.begin(), messages.end(),
                   [](const ScheduledMessage& a, const ScheduledMessage& b) {
                     return a.frame < b.frame;
                   });
  schedule_ = std::move(messages);
  nextScheduled_ = 0;
  while (nextScheduled_ < schedule_.size() && schedule_[nextScheduled_].frame <= timerMessages_)
    ++nextScheduled_;
}

bool SdlWindow::getMessage(Message& out) {
  if (!held_.empty()) {
    out = held_.front();
    held_.pop_front();
    return true;
  }
  if (!nextMessage(out)) return false;
  if (out.msg == Msg::Activate) liveActive_ = out.wParam != 0;
  // A timer message that comes while the window is inactive (before its first
  // activation, or while the player is in another window) runs no frame, so it does
  // not count: a replay keeps in step with the frames the game runs.
  if (out.msg != Msg::Timer || !liveActive_) return true;
  // The timer message that begins a frame: the frame's scheduled messages go first,
  // as if they had been posted just before it, and the timer waits behind them.
  ++timerMessages_;
  for (; nextScheduled_ < schedule_.size() && schedule_[nextScheduled_].frame == timerMessages_;
       ++nextScheduled_)
    held_.push_back(schedule_[nextScheduled_].message);
  if (held_.empty()) return true;
  held_.push_back(out);
  out = held_.front();
  held_.pop_front();
  return true;
}

bool SdlWindow::nextMessage(Message& out) {
  for (;;) {
    if (raiseRequested) {
      raiseRequested = 0;
      if (window_) {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
      }
    }
    SDL_Event e;
    // The timeout only lets a raise request be seen while nothing else happens.
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    if (e.type == eventType_ && Msg(e.user.code) == Msg::Quit) return false;
    if (translate(e, out)) return true;
  }
}

void SdlWindow::dispatch(const Message& m) {
  if (destroyed_ || !proc_) return;
  proc_(m);
}

bool SdlWindow::pointerMessage(int windowX, int windowY, Msg msg, Message& out) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const SDL_Rect r = pictureRect(w, h);
  const int scale = r.w / kWidth;
  int x = floorDiv(windowX - r.x, scale);
  int y = floorDiv(windowY - r.y, scale);
  const bool inside = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  // A press on the black bars is no tap; moves and releases keep to the picture's edge.
  if (!inside && msg == Msg::LButtonDown) return false;
  x = std::clamp(x, 0, kWidth - 1);
  y = std::clamp(y, 0, kHeight - 1);
  if (upsideDown()) {
    x = kWidth - 1 - x;
    y = kHeight - 1 - y;
  }
  out = {msg, 0, makePointParam(x, y)};
  return true;
}

bool SdlWindow::translate(const SDL_Event& e, Message& out) {
  if (e.type == eventType_) {
    out = {Msg(e.user.code), reinterpret_cast<uintptr_t>(e.user.data1),
           reinterpret_cast<uintptr_t>(e.user.data2)};
    if (out.msg == Msg::Timer) {
      timerPending_ = false;
      if (!timer_) return false;  // left over from a timer since killed
    }
    return true;
  }
  switch (e.type) {
    case SDL_QUIT:  // SIGTERM, SIGINT, or the desktop asking the program to end
      out = {Msg::Close, 0, 0};
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out = {Msg::Close, 0, 0}; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          postMessage({Msg::SetFocus, 0, 0});
          out = {Msg::Activate, 1, 0};
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          postMessage({Msg::KillFocus, 0, 0});
          out = {Msg::Activate, 0, 0};
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: redraw(); return false;
        default: return false;
      }
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
        // Alt+Enter belongs to the desktop: it never reaches the game.
        if (!e.key.repeat) toggleFullscreen();
        returnSwallowed_ = true;
        return false;
      }
      const uint32_t vk = virtualKeyFor(k);
      if (!vk) return false;
      out = {Msg::KeyDown, vk, 0};
      return true;
    }
    case SDL_KEYUP: {
      const SDL_Keycode k = e.key.keysym.sym;
      if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && returnSwallowed_) {
        returnSwallowed_ = false;
        return false;
      }
      const uint32_t vk = virtualKeyFor(k);
      if (!vk) return false;
      out = {Msg::KeyUp, vk, 0};
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || !window_) return false;
      return pointerMessage(e.button.x, e.button.y, Msg::LButtonDown, out);
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !window_) return false;
      return pointerMessage(e.button.x, e.button.y, Msg::LButtonUp, out);
    case SDL_MOUSEMOTION:
      if (!window_) return false;
      return pointerMessage(e.motion.x, e.motion.y, Msg::MouseMove, out);
    case SDL_MOUSEWHEEL: {
      if (!window_ || e.wheel.y == 0) return false;  // sideways scrolling means nothing here
      // SDL flips the sign under the desktop's natural scrolling; positive stays away
      // from the user, whatever the desktop setting.
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      const int x = e.wheel.mouseX, y = e.wheel.mouseY;
#else
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
#endif
      if (!pointerMessage(x, y, Msg::MouseWheel, out)) return false;
      out.wParam = uintptr_t(intptr_t(notches));
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      SDL_GameControllerOpen(e.cdevice.which);
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which))
        SDL_GameControllerClose(c);
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (!inputOpen_) return false;
      const uint32_t vk = virtualKeyForButton(e.cbutton.button);
      if (!vk) return false;
      out = {e.type == SDL_CONTROLLERBUTTONDOWN ? Msg::KeyDown : Msg::KeyUp, vk, 0};
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (!inputOpen_) return false;
      // The triggers are analogue; they act as keys with a little hysteresis.
      bool* down = nullptr;
      uint32_t vk = 0;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        down = &leftTriggerDown_;
        vk = kLeftTriggerKey;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        down = &rightTriggerDown_;
        vk = kRightTriggerKey;
      } else {
        return false;
      }
      if (!*down && e.caxis.value > 16000) {
        *down = true;
        out = {Msg::KeyDown, vk, 0};
        return true;
      }
      if (*down && e.caxis.value < 8000) {
        *down = false;
        out = {Msg::KeyUp, vk, 0};
        return true;
      }
      return false;
    }
    default: return false;
  }
}

void SdlWindow::present(const Surface& backBuffer) {
  if (!texture_) return;
  const SDL_Rect area = {0, 0, std::min(backBuffer.width(), kWidth),
                         std::min(backBuffer.height(), kHeight)};
  SDL_UpdateTexture(texture_, &area, backBuffer.data(), backBuffer.strideInPixels() * 2);
  redraw();
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    SDL_RendererInfo info = {};
    int w = 0, h = 0;
    SDL_GetRendererInfo(renderer_, &info);
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const char* video = SDL_GetCurrentVideoDriver();
    std::fprintf(stderr, "wumpkins: first frame shown (%dx%d, %s renderer, %s video)\n", w, h,
                 info.name ? info.name : "unknown", video ? video : "unknown");
  }
}

void SdlWindow::redraw() {
  if (!renderer_ || !texture_) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
  const SDL_Rect dest = pictureRect(w, h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopyEx(renderer_, texture_, nullptr, &dest, upsideDown() ? 180.0 : 0.0, nullptr,
                   SDL_FLIP_NONE);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::toggleFullscreen() {
  if (!window_) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

void SdlWindow::messageBox(const std::string& caption, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
    std::fprintf(stderr, "wumpkins: %s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace platform
