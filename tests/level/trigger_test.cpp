// writeObjectTrigger: the values per trigger effect and where the area lands.
#include <gtest/gtest.h>

#include <set>

#include "level/build.h"

namespace level {
namespace {

// Each effect fills one cell for a 1 by 1 area. The object at (40, 40) lands on column 40 / 4 = 10
// and row 40 / 4 - 1 = 9. Effect 4 stores 0x80 plus the index argument, here 5, so traps carry
// their own number.
TEST(ObjectTrigger, ValueOfEachTriggerEffect) {
  struct Case {
    uint8_t effect;
    int value;  // -1: nothing written
  };
  const Case cases[] = {{0, -1}, {1, Exit},       {2, -1},          {3, -1},    {4, 0x80 + 5},
                        {5, Water}, {6, Fire},    {7, OneWayLeft},  {8, OneWayRight},
                        {9, Steel}, {10, -1},     {255, -1}};
  for (const Case& c : cases) {
    ObjectType type;
    type.triggerEffect = c.effect;
    type.triggerWidth = 1;
    type.triggerHeight = 1;
    LevelObject object;
    object.type = &type;
    object.x = 40;
    object.y = 40;
    TriggerMap map{};
    writeObjectTrigger(object, 5, map);
    EXPECT_EQ(map[9 * kMapColumns + 10], c.value < 0 ? 0 : c.value) << int(c.effect);
    int written = 0;
    for (uint8_t v : map) written += v != 0;
    EXPECT_EQ(written, c.value < 0 ? 0 : 1) << int(c.effect);
  }
}

// The area starts at column x / 4 + left, rounded down, and row y / 4 + top - 1. Columns clip at
// 399 and rows at 39. For x = 40, left 2, width 3 that gives columns 12 to 14. A start column
// below 0 writes nothing at all, not a clipped area: x -4 gives column -1, and x -5 gives -2 + 1 =
// -1.
TEST(ObjectTrigger, AreaPlacementAndClipping) {
  struct Case {
    const char* what;
    int x, y, left, top, width, height;
    int firstColumn, lastColumn, firstRow, lastRow;  // expected, inclusive; first > last: none
  };
  const Case cases[] = {
      {"one row above the object's own", 40, 40, 2, 3, 3, 2, 12, 14, 12, 13},
      {"top row dropped at y 0", 0, 0, 0, 0, 2, 2, 0, 1, 0, 0},
      {"rows above the map dropped", 0, 0, 0, 0, 1, 1, 1, 0, 1, 0},
      {"rows cut below row 39", 0, 156, 0, 0, 1, 5, 0, 0, 38, 39},
      {"columns cut after 399", 1592, 40, 0, 0, 5, 1, 398, 399, 9, 9},
      {"column -1: nothing at all", -4, 40, 0, 0, 5, 1, 1, 0, 1, 0},
      {"x -1 rounds down to column -1", -1, 40, 1, 0, 2, 1, 0, 1, 9, 9},
      {"x -5 rounds down to column -2", -5, 40, 1, 0, 2, 1, 1, 0, 1, 0},
      {"y far below the map", 0, 65535, 0, 0, 1, 1, 1, 0, 1, 0},
  };
  ObjectType type;
  type.triggerEffect = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    type.triggerLeft = c.left;
    type.triggerTop = c.top;
    type.triggerWidth = c.width;
    type.triggerHeight = c.height;
    LevelObject object;
    object.type = &type;
    object.x = c.x;
    object.y = c.y;
    TriggerMap map{};
    writeObjectTrigger(object, 0, map);
    std::set<std::pair<int, int>> got, want;
    for (int i = 0; i < kMapCells; ++i)
      if (map[size_t(i)]) got.insert({i % kMapColumns, i / kMapColumns});
    for (int col = c.firstColumn; col <= c.lastColumn; ++col)
      for (int row = c.firstRow; row <= c.lastRow; ++row) want.insert({col, row});
    EXPECT_EQ(got, want);
  }
}

// A LevelObject with its type left at the default must leave the whole map zero.
TEST(ObjectTrigger, ObjectWithoutTypeWritesNothing) {
  LevelObject object;
  TriggerMap map{};
  writeObjectTrigger(object, 3, map);
  for (uint8_t v : map) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace level
