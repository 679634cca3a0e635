#pragma once
// Events files: window messages recorded for a run without a player, each to be
// delivered before a given frame. The game reads them for `--input`, the data tool
// for its scripted sessions.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace shell {

// Parses a JSON list of events:
//   {"frame":F,"key":K,"down":true|false}           key K (0..255) down or up
//   {"frame":F,"stylus":"down"|"move"|"up","x":X,"y":Y}
//   {"frame":F,"tap":[X,Y]}                          stylus down then up
//   {"frame":F,"activate":B}                         B true/false or 1/0
//   {"frame":F,"wheel":N}                            N (-1000..1000) wheel notches, positive up
// F is 1..maxFrame (any positive frame when maxFrame is 0), X and Y 0..65535. Anything
// else is refused: nullopt with a one-line reason in `error`. Messages keep file order.
std::optional<std::vector<platform::ScheduledMessage>> parseEventScript(
    std::span<const uint8_t> bytes, uint32_t maxFrame, std::string& error);

}  // namespace shell
