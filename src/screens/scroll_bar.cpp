#include "screens/scroll_bar.h"

namespace screens {

void ScrollBar::setRowCount(uint32_t n) {
  rowCount = n;
  position = 0;
  // An empty list gets the full-length thumb, as if everything fitted.
  thumbLength = n == 0 ? trackLength : (trackLength * visibleRows) / n;
  if (thumbLength > trackLength) thumbLength = trackLength;
}

void ScrollBar::scrollToRow(uint32_t r) {
  const uint32_t v = visibleRows;
  const uint32_t n = rowCount;
  // Unsigned on purpose: with fewer rows than half a page n - v / 2 wraps and the
  // first test never holds; the result is then unused because n <= v.
  uint32_t first;
  if (r >= n - v / 2)
    first = n - v;
  else if (r >= v / 2)
    first = r - (v - 1) / 2;
  else
    first = 0;
  showFromRow(first);
}

void ScrollBar::showFromRow(uint32_t first) {
  const uint32_t v = visibleRows;
  const uint32_t n = rowCount;
  if (n > v && trackLength > thumbLength)
    // Rounded up so that firstVisibleRow() gives back exactly `first`. With more first
    // rows than pixels of travel that cannot always hold; the list then starts a row or
    // so later, as it always has.
    position = (first * (trackLength - thumbLength) + (n - v) - 1) / (n - v);
  else
    position = 0;
}

void ScrollBar::grab(int32_t p) { grabOffset = p - int32_t(position); }

void ScrollBar::drag(int32_t p) {
  if (grabOffset < p) {
    position = uint32_t(p - grabOffset);
    if (position + thumbLength > trackLength) position = trackLength - thumbLength;
  } else {
    position = 0;
  }
}

uint32_t ScrollBar::firstVisibleRow() const {
  if (rowCount <= visibleRows || trackLength <= thumbLength) return 0;
  return ((rowCount - visibleRows) * position) / (trackLength - thumbLength);
}

ListBars& listBars() {
  static ListBars bars;
  return bars;
}

void createListBars(uint32_t levelRows) {
  ListBars& bars = listBars();
  bars.levelListBar = std::make_unique<ScrollBar>(kLevelListTrack, kListVisibleRows);
  bars.levelListBar->setRowCount(levelRows);
  bars.keyListBar = std::make_unique<ScrollBar>(kKeyListTrack, kListVisibleRows);
  bars.keyListBar->setRowCount(kKeyBindingRows);
}

void releaseListBars() {
  listBars().levelListBar.reset();
  listBars().keyListBar.reset();
}

}  // namespace screens
