#pragma once
// What the play screen shares with the other screens.
#include <cstdint>

namespace screens {

// A panel number: nothing for 0, else its two digits from the skill-count digit strip.
void drawPanelNumber(int32_t value, int x, int y);

}  // namespace screens
