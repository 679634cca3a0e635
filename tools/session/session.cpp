/*
 * Runs the real program on a headless window and wave-out, and describes each frame timer message
 * as one JSON line. runSession saves the backends and the audio effect hook, resets process state,
 * and installs SessionWindow and the wave-out. It posts the scripted events by frame, routes
 * effect requests into the window's sound list, and calls programEntry. After each timer message
 * the window hashes a changed picture, builds the trace line from the flow, pack, input, settings,
 * options and sim state, hands out the picture, and asks interact for the next messages. It also
 * writes shots and advances audio time. Afterwards the audio is reset and the saved backends and
 * hook are put back.
 */
#include "session/session.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "audio/audio.h"
#include "packs/packs.h"
#include "platform/headless/headless_wave_out.h"
#include "platform/headless/headless_window.h"
#include "screens/frame.h"
#include "screens/input.h"
#include "screens/options.h"
#include "screens/scroll_bar.h"
#include "screens/settings.h"
#include "shell/shell.h"
#include "sim/trace.h"
#include "writers/png_writer.h"

namespace session {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Of 240 rows, the first 160 are the view and the other 80 are the panel; hashPicture splits the
// bytes there.
constexpr int kViewRows = 160;  // the level view; the panel is the rest

// zlib's crc32 seeded with its own initial value; a 320 x 240 picture is 153600 bytes, well within
// uInt.
uint32_t crcOf(std::span<const uint8_t> bytes) {
  return uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size())));
}

const char* jsonBool(bool b) { return b ? "true" : "false"; }

// Adds a comma unless the object holds only its opening "{", so the first member of each object
// gets none; member is never used inside arrays.
void member(std::string& s, const char* key) {
  if (s.size() > 1) s += ',';
  s += '"';
  s += key;
  s += "\":";
}
void member(std::string& s, const char* key, int64_t v) {
  member(s, key);
  s += std::to_string(v);
}
void memberBool(std::string& s, const char* key, bool v) {
  member(s, key);
  s += jsonBool(v);
}

// A quoted, escaped JSON string; invalid UTF-8 is replaced rather than thrown on, so a bad pack
// title cannot abort the trace.
std::string jsonString(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Four numbers (position, thumb length, row count, first visible row), or null when the bar does
// not exist.
void appendBar(std::string& s, const screens::ScrollBar* bar) {
  if (!bar) {
    s += "null";
    return;
  }
  const uint32_t values[] = {bar->position, bar->thumbLength, bar->rowCount,
                             bar->firstVisibleRow()};
  for (size_t i = 0; i < std::size(values); ++i) {
    s += i ? ',' : '[';
    s += std::to_string(values[i]);
  }
  s += ']';
}

// The flag settings are stored as numbers and written as JSON booleans through != 0.
std::string settingsObject(const screens::Settings& set) {
  std::string o = "{";
  member(o, "soundVolume", set.soundVolume);
  member(o, "musicVolume", set.musicVolume);
  member(o, "gameSpeed", set.gameSpeed);
  member(o, "scrollStep", set.scrollStep);
  member(o, "fatalFallHeight", set.fatalFallHeight);
  member(o, "pickDistance", set.pickDistance);
  memberBool(o, "rotate270", set.rotate270 != 0);
  memberBool(o, "showAllLevels", set.showAllLevels != 0);
  memberBool(o, "requireOrder", set.requireOrder != 0);
  memberBool(o, "assignWhilePaused", set.assignWhilePaused != 0);
  memberBool(o, "doubleTapAssign", set.doubleTapAssign != 0);
  memberBool(o, "keepSelection", set.keepSelection != 0);
  memberBool(o, "selectionPriority", set.selectionPriority != 0);
  return o + '}';
}

// The options screen's state while it holds its working copy.
void appendOptions(std::string& s) {
  const screens::OptionsState& o = screens::optionsState();
  member(s, "options");
  // No working copy means the options screen is not open, so the whole member is null.
  if (!o.workingSettings) {
    s += "null";
    return;
  }
  std::string v = "{";
  member(v, "selectedBinding", o.selectedBinding);
  member(v, "captureRow", o.captureRow);
  member(v, "keyBar");
  appendBar(v, screens::listBars().keyListBar.get());
  member(v, "sliders");
  for (size_t i = 0; i < o.sliders.size(); ++i) {
    v += i ? ',' : '[';
    // A slider that is absent is written as null, which keeps each slider's index in the array.
    v += o.sliders[i] ? std::to_string(o.sliders[i]->position) : "null";
  }
  v += ']';
  member(v, "settings");
  v += settingsObject(*o.workingSettings);
  s += v + '}';
}

// What one frame left behind, besides the process-wide state the line reads itself.
struct FrameFacts {
  uint32_t frame = 0;
  bool stepped = false;
  // Points at the window's sound list, which afterFrame clears only after the line is built.
  const std::vector<unsigned>* sounds = nullptr;
  uint32_t timerMs = 0;
  int orientation = 0;
  uint32_t crc = 0, crcView = 0, crcPanel = 0;
};

std::string traceLine(const FrameFacts& f) {
  const screens::FlowState& flow = screens::flow();
  std::string s = "{";
  member(s, "frame", f.frame);
  memberBool(s, "stepped", f.stepped);
  member(s, "screen", flow.screenState);
  memberBool(s, "level", flow.activeLevel != nullptr);
  memberBool(s, "snapshot", flow.snapshot != nullptr);

  packs::LevelPack* pack = packs::currentPack();
  member(s, "pack");
  s += pack ? jsonString(pack->title) : "null";
  // Group and level index are null when there is no pack, or when the pack has no current group.
  const packs::LevelGroup* group = pack ? packs::currentGroup(pack) : nullptr;
  member(s, "group");
  s += group ? std::to_string(pack->currentGroupIndex) : "null";
  member(s, "levelIndex");
  s += group ? std::to_string(group->currentLevelIndex) : "null";

  member(s, "listBar");
  appendBar(s, screens::listBars().levelListBar.get());
  memberBool(s, "showMostSaved", flow.showMostSaved);
  member(s, "scrollX", flow.scrollX);
  member(s, "cursorSkill", flow.cursorSkill);
  member(s, "previousSkill", flow.previousSkill);
  memberBool(s, "paused", flow.paused);
  memberBool(s, "fastForward", flow.fastForward);
  member(s, "tapWindow", flow.tapWindow);
  member(s, "rateHold", flow.rateHold);
  member(s, "crawlCount", flow.crawlCount);
  // Frames where the shell did not step report 0, so a tick count left over from an earlier frame
  // is not repeated.
  member(s, "ticks", f.stepped ? flow.frameTicks : 0);

  member(s, "sounds");
  s += '[';
  bool first = true;
  for (unsigned n : *f.sounds) {
    // Sound numbers outside 1 to kSoundCount - 1, or without a name, are left out of the list.
    const char* name = n >= 1 && n < audio::kSoundCount ? audio::soundName(n) : nullptr;
    if (!name) continue;
    if (!first) s += ',';
    first = false;
    s += jsonString(name);
  }
  s += ']';
  memberBool(s, "music", audio::audioState().currentMusic != nullptr);
  member(s, "timerMs", f.timerMs);
  member(s, "orientation", f.orientation);

  const auto& bindings = screens::input().keyBindings;
  member(s, "keys");
  s += '[';
  for (size_t i = 0; i < bindings.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(bindings[i].key);
  }
  s += ']';
  member(s, "pressed");
  s += '[';
  for (size_t i = 0; i < bindings.size(); ++i) {
    if (i) s += ',';
    s += jsonBool(bindings[i].pressed != 0);
  }
  s += ']';

  member(s, "settings");
  s += settingsObject(screens::settings());

  appendOptions(s);

  member(s, "sim");
  if (const level::Level* level = flow.activeLevel.get()) {
    std::optional<uint32_t> terrainCrc;
    // The terrain checksum is computed only when the level has terrain; otherwise an empty
    // optional is passed.
    if (level->terrain) terrainCrc = crcOf(sim::terrainBytes(*level));
    s += '{';
    sim::appendLevelState(s, *level, flow.levelOver, nullptr, terrainCrc);
    s += '}';
  } else {
    s += "null";
  }
  member(s, "crc", f.crc);
  member(s, "crcView", f.crcView);
  member(s, "crcPanel", f.crcPanel);
  s += '}';
  return s;
}

// The headless window with a trace line after every timer message.
class SessionWindow final : public platform::HeadlessWindow {
 public:
  // Keeps a reference to the session config, so the config must outlive the window; in runSession
  // it is the caller's argument.
  SessionWindow(Config config, const SessionConfig& session)
      : HeadlessWindow(std::move(config)), session_(session) {}

  void attach(platform::HeadlessWaveOut& waveOut) { waveOut_ = &waveOut; }
  std::vector<unsigned>& sounds() { return sounds_; }
  uint32_t framesTraced() const { return frame_; }
  bool shotsFailed() const { return shotsFailed_; }
  uint32_t lastShot() const { return lastShot_; }

  void dispatch(const platform::Message& m) override {
    if (m.msg != platform::Msg::Timer) {
      HeadlessWindow::dispatch(m);
      return;
    }
    // Comparing framesStepped before and after the timer dispatch tells whether the game advanced
    // in this frame.
    const uint64_t stepped = shell::shellState().framesStepped;
    HeadlessWindow::dispatch(m);
    // frame_ counts timer messages from 1, so the first trace line is frame 1.
    ++frame_;
    afterFrame(shell::shellState().framesStepped != stepped);
  }

  void present(const platform::Surface& backBuffer) override {
    HeadlessWindow::present(backBuffer);
    // Marks the picture as new, so afterFrame hashes only frames that presented something.
    pictureChanged_ = true;
  }

  // The picture of the last frame, when the shots ask for it and it is not written yet.
  void finish() {
    // lastShot_ equals frame_ when the periodic shot already covered the last frame; shoot itself
    // does nothing without a directory.
    if (frame_ != 0 && lastShot_ != frame_) shoot();
  }

 private:
  // The order matters: the hash must come before the line that reports it. The sounds are cleared
  // only after the line reads them. interact runs while the state still shows this frame.
  void afterFrame(bool stepped) {
    // The checksums are only for the trace; a run without one skips them.
    if (pictureChanged_ && session_.line) {
      pictureChanged_ = false;
      hashPicture();
    }
    FrameFacts f;
    f.frame = frame_;
    f.stepped = stepped;
    f.sounds = &sounds_;
    f.timerMs = timerInterval();
    f.orientation = orientations().empty() ? 0 : orientations().back();
    f.crc = crc_;
    f.crcView = crcView_;
    f.crcPanel = crcPanel_;
    if (session_.line) session_.line(traceLine(f));
    if (session_.picture) {
      static const std::vector<uint16_t> none(size_t(kWidth) * kHeight, 0);
      session_.picture(frame_, frames().empty() ? none : frames().back().pixels);
    }
    sounds_.clear();
    if (session_.interact) {
      std::vector<platform::Message> next;
      // Setting the budget to the current frame ends the run here.
      if (!session_.interact(frame_, next)) config().frameBudget = int(frame_);
      // Index frame_ is the next frame. For example, after frame 5 these go in at index 5, where
      // runSession posts events of frame 6.
      for (const platform::Message& m : next) postBeforeFrame(int(frame_), m);
    }
    // shotEvery 0 turns off the periodic shots; with shotEvery 10 they are frames 10, 20, 30 and
    // so on.
    if (session_.shotEvery != 0 && frame_ % session_.shotEvery == 0) shoot();
    // Audio time moves with the frames, so played buffers come back to the game.
    if (waveOut_) {
      waveOut_->advance(timerInterval());
      waveOut_->clearPlayed();
    }
  }

  // Pixels are laid out little-endian on every host, so the checksums do not depend on byte order.
  void hashPicture() {
    const std::vector<uint16_t>& pixels = frames().back().pixels;
    bytes_.resize(pixels.size() * 2);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes_.data(), pixels.data(), bytes_.size());
    } else {
      for (size_t i = 0; i < pixels.size(); ++i) {
        bytes_[2 * i] = uint8_t(pixels[i] & 0xFF);
        bytes_[2 * i + 1] = uint8_t(pixels[i] >> 8);
      }
    }
    // The split is 160 rows × 320 pixels × 2 bytes = 102400 bytes; the remaining 51200 bytes are
    // the panel's 80 rows.
    const size_t split = size_t(kViewRows) * kWidth * 2;
    const std::span<const uint8_t> all(bytes_);
    crc_ = crcOf(all);
    crcView_ = crcOf(all.first(split));
    crcPanel_ = crcOf(all.subspan(split));
  }

  void shoot() {
    if (session_.shotsDirectory.empty()) return;
    // Set even when the write fails, so finish does not try the same frame again.
    lastShot_ = frame_;
    char name[32];
    // Frame numbers are padded to six digits, for example frame 42 becomes "frame-000042.png".
    std::snprintf(name, sizeof name, "frame-%06u.png", unsigned(frame_));
    std::string dir = session_.shotsDirectory;
    if (dir.back() != '/') dir += '/';
    const std::vector<uint16_t> black(size_t(kWidth) * kHeight, 0);
    const std::vector<uint16_t>& pixels = frames().empty() ? black : frames().back().pixels;
    // A failed write is only recorded; the run goes on.
    if (!writers::writePng(dir + name, kWidth, kHeight, pixels)) shotsFailed_ = true;
  }

  const SessionConfig& session_;
  platform::HeadlessWaveOut* waveOut_ = nullptr;
  std::vector<unsigned> sounds_;
  std::vector<uint8_t> bytes_;
  uint32_t frame_ = 0;
  uint32_t lastShot_ = 0;
  bool pictureChanged_ = false;
  bool shotsFailed_ = false;
  uint32_t crc_ = 0, crcView_ = 0, crcPanel_ = 0;
};

}  // namespace

SessionResult runSession(const SessionConfig& config) {
  const platform::Backends previousBackends = platform::backends();
  auto previousHook = audio::audioState().onEffectRequested;

  platform::HeadlessWindow::Config wc;
  wc.programDirectory = config.programDirectory;
  if (!wc.programDirectory.empty() && wc.programDirectory.back() != '/') wc.programDirectory += '/';
  // The window's budget is an int, so larger frame counts are clamped to INT32_MAX.
  wc.frameBudget = int(std::min<uint32_t>(config.frames, INT32_MAX));
  wc.keepLastFrameOnly = true;
  SessionWindow window(std::move(wc), config);
  platform::HeadlessWaveOut waveOut(window);
  window.attach(waveOut);
  for (const platform::ScheduledMessage& e : config.events) {
    // Events count frames from 1 and go before frame index e - 1; events at frame 0 or beyond
    // config.frames are dropped.
    if (e.frame >= 1 && e.frame <= config.frames)
      window.postBeforeFrame(int(e.frame - 1), e.message);
  }
  if (!config.shotsDirectory.empty()) {
    std::error_code ec;
    // Errors are ignored here; a directory that cannot be made shows up later as shotsFailed.
    std::filesystem::create_directories(config.shotsDirectory, ec);
  }

  // The reset runs with no backends installed; the session's own backends are installed only after
  // it.
  platform::backends() = {};
  shell::resetProcessState();
  platform::backends() = {&window, &waveOut};
  // The hook captures the window by reference; it is replaced with the saved one before the window
  // goes out of scope.
  audio::audioState().onEffectRequested = [&window](unsigned n) { window.sounds().push_back(n); };

  shell::programEntry();
  window.finish();

  SessionResult result;
  // Status 1 means the window was never created, or the shell reported that startup failed.
  result.status = !window.created() || shell::shellState().startFailed ? 1 : 0;
  result.framesRun = window.framesTraced();
  for (const auto& box : window.messageBoxes()) result.messageBoxes.push_back(box.text);
  result.shotsFailed = window.shotsFailed();

  // Nothing may keep pointing at the window and wave-out that end here: streams the
  // audio still holds are closed while their wave-out lives.
  audio::resetAudio();
  audio::audioState().onEffectRequested = std::move(previousHook);
  // Clears the shell's pointer to the window that is about to be destroyed.
  shell::shellState().mainWindow = nullptr;
  platform::backends() = previousBackends;
  return result;
}

}  // namespace session
