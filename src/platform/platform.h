#pragma once
// The one door from the game to the machine: window, messages, frame timer,
// display orientation, message box, and wave-out streams. Two backends implement
// it: platform/sdl (the real game) and platform/headless (tests). Game code only
// ever talks to the interfaces here.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Surface;

// Window messages, numbered as the handheld's window system numbers them.
enum class Msg : uint32_t {
  Create = 0x0001,
  Destroy = 0x0002,
  Activate = 0x0006,
  SetFocus = 0x0007,
  KillFocus = 0x0008,
  Close = 0x0010,
  Quit = 0x0012,
  KeyDown = 0x0100,
  KeyUp = 0x0101,
  Timer = 0x0113,
  MouseMove = 0x0200,
  LButtonDown = 0x0201,
  LButtonUp = 0x0202,
  MouseWheel = 0x020A,
  WaveOutDone = 0x03BD,  // wParam: stream handle, lParam: WaveHeader*
};

struct Message {
  Msg msg = Msg::Quit;
  // Activate: 0 inactive, 1 active, 2 active by click; keys: virtual-key code;
  // MouseWheel: notches as an intptr_t, positive when turned away from the user (up the list)
  uintptr_t wParam = 0;
  // pointer messages and MouseWheel: x in the low 16 bits, y in the high 16 bits (client
  // pixels); MouseWheel may leave it 0 when the position is unknown
  uintptr_t lParam = 0;
};

inline uintptr_t makePointParam(int x, int y) {
  return uintptr_t(uint16_t(x)) | uintptr_t(uint16_t(y)) << 16;
}

// A message to be delivered just before timer message number `frame` (counted from 1),
// as though it had been posted right then: a recorded run replayed.
struct ScheduledMessage {
  uint32_t frame = 0;
  Message message;
};

// Handles one message; the shell's window procedure.
using WindowProc = std::function<void(const Message&)>;

// ---- Wave-out streams ------------------------------------------------------

using StreamHandle = uint32_t;  // 0 is never a valid stream

struct WaveFormat {
  uint16_t formatTag = 1;  // 1 = PCM
  uint16_t channels = 1;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 8;  // 8 (unsigned) or 16 (signed)
};

struct WaveHeader {
  uint8_t* data = nullptr;
  uint32_t length = 0;
  uintptr_t user = 0;  // the game stores its output-slot index here
  uint32_t flags = 0;  // WaveHeaderFlags
};
enum WaveHeaderFlags : uint32_t { WhPrepared = 1, WhQueued = 2, WhDone = 4 };

// Completion notices are posted to the window as Msg::WaveOutDone, in queue order,
// and always delivered on the game's thread.
class WaveOut {
 public:
  virtual ~WaveOut() = default;
  virtual bool open(StreamHandle& out, const WaveFormat& format) = 0;
  virtual bool prepare(StreamHandle s, WaveHeader* h) = 0;
  virtual bool write(StreamHandle s, WaveHeader* h) = 0;
  virtual bool unprepare(StreamHandle s, WaveHeader* h) = 0;
  // Stops the stream; every queued buffer comes back as done (notices follow later).
  virtual void reset(StreamHandle s) = 0;
  virtual void close(StreamHandle s) = 0;
};

// ---- Window system -----------------------------------------------------------

class Window {
 public:
  virtual ~Window() = default;
  // The directory of the running program, ending in '/'.
  virtual std::string programDirectory() = 0;
  // Single instance: false when another copy runs (it has been asked to come to front).
  virtual bool claimSingleInstance(const std::string& className, const std::string& title) = 0;
  // Creates the (hidden) window; calls proc with Msg::Create before returning.
  virtual bool create(const std::string& className, const std::string& title, WindowProc proc) = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;  // sends Msg::Destroy to the window procedure
  virtual void hideTaskBar() = 0;
  virtual void clientSize(int& width, int& height) = 0;
  // Display orientation: 1 = turned 90 degrees, 4 = turned 270 degrees.
  virtual bool changeDisplayOrientation(int orientation) = 0;
  virtual void restoreDisplayOrientation() = 0;
  virtual void openInput() = 0;
  virtual void closeInput() = 0;
  virtual void suspendInput() = 0;
  virtual void resumeInput() = 0;
  // One frame timer; setting it again restarts it with the new interval.
  // Timer messages are never queued twice: slow frames are dropped.
  virtual void setTimer(uint32_t intervalMs) = 0;
  virtual void killTimer() = 0;
  virtual void postMessage(const Message& m) = 0;
  virtual void postQuit(int code) = 0;
  // Waits for the next message; false once the quit message arrives.
  virtual bool getMessage(Message& out) = 0;
  virtual void dispatch(const Message& m) = 0;
  // Shows the finished 320 by 240 back buffer.
  virtual void present(const Surface& backBuffer) = 0;
  virtual void messageBox(const std::string& caption, const std::string& text) = 0;
};

// The backends in use, installed by main (SDL) or by a test (headless).
struct Backends {
  Window* window = nullptr;
  WaveOut* waveOut = nullptr;
};
Backends& backends();

}  // namespace platform
