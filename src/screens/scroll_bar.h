#pragma once
// The pixel model behind the menu's level list, the key-binding list and the sliders.
#include <cstdint>

namespace screens {

struct ScrollBar {
  uint32_t trackLength = 0;
  uint32_t visibleRows = 0;
  uint32_t position = 0;
  uint32_t thumbLength = 0;
  uint32_t rowCount = 0;
  int32_t grabOffset = 0;

  ScrollBar(uint32_t track, uint32_t visible)
      : trackLength(track), visibleRows(visible), thumbLength(track), rowCount(visible) {}
  void setRowCount(uint32_t n);
  void scrollToRow(uint32_t r);
  void grab(int32_t p);
  void drag(int32_t p);
  uint32_t firstVisibleRow() const;
  uint32_t thumbEnd() const { return position + thumbLength; }
};

}  // namespace screens
