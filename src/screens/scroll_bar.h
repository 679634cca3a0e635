#pragma once
// The pixel model behind the menu's level list, the key-binding list and the sliders.
#include <cstdint>
#include <memory>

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
  // Puts the thumb where the list starts at row `first` (at most rowCount - visibleRows).
  void showFromRow(uint32_t first);
  void grab(int32_t p);
  void drag(int32_t p);
  uint32_t firstVisibleRow() const;
  uint32_t thumbEnd() const { return position + thumbLength; }
};

// The two list bars that live for the whole run: created by the start-up loading
// (gfx::loadMainAndGuiData) and freed with the interface assets (gfx::releaseGuiAssets).
struct ListBars {
  std::unique_ptr<ScrollBar> levelListBar;  // the menu's level list
  std::unique_ptr<ScrollBar> keyListBar;    // the key-binding list
};
ListBars& listBars();
inline constexpr uint32_t kLevelListTrack = 86;
inline constexpr uint32_t kKeyListTrack = 93;
inline constexpr uint32_t kListVisibleRows = 9;
inline constexpr uint32_t kKeyBindingRows = 28;
// Creates both bars; the level list starts with levelRows rows.
void createListBars(uint32_t levelRows);
void releaseListBars();

}  // namespace screens
