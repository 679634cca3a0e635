/*
 * Turns an events file, a JSON array of objects, into scheduled window messages. parseEventScript
 * checks that each element is an object with a frame in range, then readEvent picks the event kind
 * by the first of key, stylus, tap, activate or wheel that the object contains, and insists on
 * exactly that kind's members. Every number passes through integerIn's range check. The first bad
 * element stops the parse with its index and reason, and no partial list is returned.
 */
#include "shell/event_script.h"

#include <nlohmann/json.hpp>

namespace shell {

namespace {

using nlohmann::json;
using platform::Msg;

// An integer member within [lo, hi]; nullopt when absent, of another type, or out of range.
std::optional<int64_t> integerIn(const json& v, int64_t lo, int64_t hi) {
  // Unsigned numbers are compared as unsigned, so a value above the int64 range is refused rather
  // than wrapped; once u is at most hi the cast is exact.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > uint64_t(hi)) return std::nullopt;
    return lo <= int64_t(u) ? std::optional<int64_t>(int64_t(u)) : std::nullopt;
  }
  // Floats, strings and booleans fail here.
  if (!v.is_number_integer()) return std::nullopt;
  const int64_t i = v.get<int64_t>();
  if (i < lo || i > hi) return std::nullopt;
  return i;
}

std::optional<int64_t> coordinate(const json& v) { return integerIn(v, 0, 0xFFFF); }

// The keys of e are exactly `frame` and those named.
bool hasExactly(const json& e, std::initializer_list<const char*> keys) {
  // The caller has already found frame, so the size and the named members together leave no room
  // for extras: {"frame":1,"tap":[1,2],"x":3} has 3 members, not 2.
  if (e.size() != keys.size() + 1) return false;
  for (const char* k : keys)
    if (!e.contains(k)) return false;
  return true;
}

// Appends the messages of one event; false with the reason in `why` when it is not one.
bool readEvent(const json& e, uint32_t frame, std::vector<platform::ScheduledMessage>& out,
               const char*& why) {
  // An object with both key and stylus is taken as a key event and then fails the exact-members
  // test.
  if (e.contains("key")) {
    why = "a key event is {\"frame\",\"key\":0..255,\"down\":true|false}";
    // The reason is set before any test so every failure below reports it.
    if (!hasExactly(e, {"key", "down"}) || !e["down"].is_boolean()) return false;
    const auto key = integerIn(e["key"], 0, 255);
    if (!key) return false;
    out.push_back({frame, {e["down"].get<bool>() ? Msg::KeyDown : Msg::KeyUp, uintptr_t(*key), 0}});
    return true;
  }
  if (e.contains("stylus")) {
    why = "a stylus event is {\"frame\",\"stylus\":\"down\"|\"move\"|\"up\",\"x\",\"y\"} "
          "with x and y 0..65535";
    if (!hasExactly(e, {"stylus", "x", "y"}) || !e["stylus"].is_string()) return false;
    const std::string& what = e["stylus"].get_ref<const std::string&>();
    // An unknown word maps to Quit, which is then refused.
    const Msg msg = what == "down"   ? Msg::LButtonDown
                    : what == "move" ? Msg::MouseMove
                    : what == "up"   ? Msg::LButtonUp
                                     : Msg::Quit;
    const auto x = coordinate(e["x"]), y = coordinate(e["y"]);
    if (msg == Msg::Quit || !x || !y) return false;
    out.push_back({frame, {msg, 0, platform::makePointParam(int(*x), int(*y))}});
    return true;
  }
  if (e.contains("tap")) {
    why = "a tap is {\"frame\",\"tap\":[x,y]} with x and y 0..65535";
    const json& t = e["tap"];
    if (!hasExactly(e, {"tap"}) || !t.is_array() || t.size() != 2) return false;
    const auto x = coordinate(t[0]), y = coordinate(t[1]);
    if (!x || !y) return false;
    const uintptr_t at = platform::makePointParam(int(*x), int(*y));
    // A tap is a press and a release at the same point and frame, in that order.
    out.push_back({frame, {Msg::LButtonDown, 0, at}});
    out.push_back({frame, {Msg::LButtonUp, 0, at}});
    return true;
  }
  if (e.contains("activate")) {
    why = "an activation is {\"frame\",\"activate\":true|false|1|0}";
    if (!hasExactly(e, {"activate"})) return false;
    const json& a = e["activate"];
    std::optional<bool> on;
    if (a.is_boolean()) {
      on = a.get<bool>();
    } else if (auto n = integerIn(a, 0, 1)) {
      on = *n == 1;
    }
    if (!on) return false;
    out.push_back({frame, {Msg::Activate, *on ? 1u : 0u, 0}});
    return true;
  }
  if (e.contains("wheel")) {
    why = "a wheel event is {\"frame\",\"wheel\":-1000..1000}";
    if (!hasExactly(e, {"wheel"})) return false;
    const auto notches = integerIn(e["wheel"], -1000, 1000);
    if (!notches) return false;
    // The signed count travels through intptr_t so a negative number of notches keeps its bits in
    // the unsigned parameter.
    out.push_back({frame, {Msg::MouseWheel, uintptr_t(intptr_t(*notches)), 0}});
    return true;
  }
  why = "not a key, stylus, tap, activate or wheel event";
  return false;
}

}  // namespace

std::optional<std::vector<platform::ScheduledMessage>> parseEventScript(
    std::span<const uint8_t> bytes, uint32_t maxFrame, std::string& error) {
  // Parsing without exceptions turns malformed input into a discarded value instead of a throw.
  const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    error = "the events file is not a JSON list";
    return std::nullopt;
  }
  // A maxFrame of 0 leaves UINT32_MAX as the only bound.
  const int64_t lastFrame = maxFrame ? int64_t(maxFrame) : int64_t(UINT32_MAX);
  std::vector<platform::ScheduledMessage> out;
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& e = doc[i];
    const std::string where = "event " + std::to_string(i) + ": ";
    if (!e.is_object()) {
      error = where + "not an object";
      return std::nullopt;
    }
    // Frame 0 is refused; frames start at 1.
    const auto frame = e.contains("frame") ? integerIn(e["frame"], 1, lastFrame) : std::nullopt;
    if (!frame) {
      error = where + "needs \"frame\", an integer from 1 to " + std::to_string(lastFrame);
      return std::nullopt;
    }
    const char* why = "";
    if (!readEvent(e, uint32_t(*frame), out, why)) {
      error = where + why;
      return std::nullopt;
    }
  }
  // Frames need not ascend; messages keep file order.
  return out;
}

}  // namespace shell
