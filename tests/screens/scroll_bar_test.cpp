// The list scroll bar's pixel model.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/scroll_bar.h"

using screens::ScrollBar;

namespace {

TEST(ScrollBar, ThumbLengthFollowsTheRowCount) {
  struct Case {
    uint32_t rows, thumb;
  };
  // With more rows than the nine visible, the thumb is track × visible / rows, truncated: 86 × 9 /
  // 28 = 27 and 86 × 9 / 200 = 3. With 9 rows or fewer, including none, the thumb fills the track.
  for (const Case& c : {Case{28, 27}, Case{9, 86}, Case{5, 86}, Case{200, 3}, Case{0, 86}}) {
    ScrollBar bar(86, 9);
    EXPECT_EQ(bar.thumbLength, 86u);
    EXPECT_EQ(bar.rowCount, 9u);
    // Set before setRowCount to show that setRowCount puts the position back to zero.
    bar.position = 10;
    bar.setRowCount(c.rows);
    EXPECT_EQ(bar.thumbLength, c.thumb) << c.rows;
    EXPECT_EQ(bar.position, 0u);
    EXPECT_EQ(bar.firstVisibleRow(), 0u);
  }
}

TEST(ScrollBar, ScrollToRowCentresTheRowAndFirstVisibleRowGivesItBack) {
  for (uint32_t track : {86u, 93u, 112u}) {
    for (uint32_t visible : {9u, 10u}) {
      for (uint32_t rows = 0; rows <= 120; ++rows) {
        ScrollBar bar(track, visible);
        bar.setRowCount(rows);
        // Running past the last row by three checks that the clamp holds at the end.
        for (uint32_t r = 0; r < rows + 3; ++r) {
          bar.scrollToRow(r);
          // The wanted first row puts row r in the middle, e.g. r - 4 for nine visible rows,
          // clamped to 0 through rows - visible.
          int64_t centred = int64_t(r) - int64_t((visible - 1) / 2);
          int64_t want = rows > visible ? std::clamp<int64_t>(centred, 0, rows - visible) : 0;
          // With more first rows than pixels of travel one position stands for several
          // rows: the list then starts at the wanted row or a little after it.
          const uint32_t travel = track - bar.thumbLength;
          const uint32_t firstRows = rows > visible ? rows - visible : 0;
          // When there are more first rows than pixels of travel, a pixel stands for up to
          // ceil(firstRows / travel) rows.
          const uint32_t slack = firstRows <= travel ? 0 : (firstRows + travel - 1) / travel;
          ASSERT_GE(bar.firstVisibleRow(), uint32_t(want));
          ASSERT_LE(bar.firstVisibleRow(), uint32_t(want) + slack)
              << "track " << track << " visible " << visible << " rows " << rows << " row " << r;
          ASSERT_LE(bar.thumbEnd(), track);
        }
      }
    }
  }
}

TEST(ScrollBar, DragKeepsTheThumbOnTheTrack) {
  ScrollBar bar(86, 9);
  bar.setRowCount(28);  // thumb 27, travel 59
  bar.scrollToRow(10);
  const uint32_t start = bar.position;
  // grab records the distance from the thumb top to the pointer, here 5.
  bar.grab(int32_t(start) + 5);
  EXPECT_EQ(bar.grabOffset, 5);
  struct Step {
    int32_t p;
    uint32_t position;
  };
  // drag sets the position to the pointer minus the offset, clamped to 0 through 59: 30 gives 25,
  // 200 gives 59 and -40 gives 0.
  for (const Step& s : {Step{30, 25}, Step{6, 1}, Step{200, 59}, Step{5, 0}, Step{-40, 0},
                        Step{64, 59}, Step{63, 58}}) {
    bar.drag(s.p);
    EXPECT_EQ(bar.position, s.position) << s.p;
  }
  bar.drag(64);
  // Position 59 is the end of travel, so the first visible row is 28 - 9 = 19.
  EXPECT_EQ(bar.firstVisibleRow(), 19u);  // the last page
  // Grabbing above the thumb gives a negative offset.
  bar.position = 20;
  bar.grab(3);
  EXPECT_EQ(bar.grabOffset, -17);
  // With an offset of -17, a pointer at -17 maps to 0 and a pointer at 0 maps to 17.
  bar.drag(-17);
  EXPECT_EQ(bar.position, 0u);
  bar.drag(0);
  EXPECT_EQ(bar.position, 17u);
}

TEST(ScrollBar, ListBarsAreCreatedAndReleasedTogether) {
  // The key bar gets 28 rows whatever count is passed, so its thumb is 93 × 9 / 28 = 29.
  screens::createListBars(3);
  const screens::ListBars& bars = screens::listBars();
  ASSERT_NE(bars.levelListBar, nullptr);
  ASSERT_NE(bars.keyListBar, nullptr);
  EXPECT_EQ(bars.levelListBar->trackLength, 86u);
  EXPECT_EQ(bars.levelListBar->visibleRows, 9u);
  EXPECT_EQ(bars.levelListBar->rowCount, 3u);
  EXPECT_EQ(bars.keyListBar->trackLength, 93u);
  EXPECT_EQ(bars.keyListBar->rowCount, 28u);
  EXPECT_EQ(bars.keyListBar->thumbLength, 93u * 9u / 28u);
  screens::releaseListBars();
  // The reference sees releaseListBars reset both pointers to null.
  EXPECT_EQ(bars.levelListBar, nullptr);
  EXPECT_EQ(bars.keyListBar, nullptr);
}

}  // namespace
