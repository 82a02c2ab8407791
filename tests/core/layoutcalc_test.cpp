#include "core/layoutcalc.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(LayoutCalc, LineSpaceTextAndExtra) {
  struct Row {
    int choice;
    const char* text;
    int extra_of_20;
    int extra_of_30;
  } rows[] = {
      {0, " 0", 0, 0},   {1, "1/4", 5, 7},  {2, "1/2", 10, 15}, {3, "3/4", 15, 22},
      {4, " 1", 20, 30}, {5, "", 0, 0},     {-1, "", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.choice);
    EXPECT_EQ(GetLineSpaceText(row.choice), row.text);
    EXPECT_EQ(GetLineSpaceExtra(row.choice, 20), row.extra_of_20);
    EXPECT_EQ(GetLineSpaceExtra(row.choice, 30), row.extra_of_30);
    EXPECT_EQ(GetLinePitch(nullptr, row.choice, 30), 30 + row.extra_of_30);
  }
  // Three quarters of a large height must not overflow on the way.
  EXPECT_EQ(GetLineSpaceExtra(3, 2000000000), 1500000000);
}

TEST(LayoutCalc, LineSpaceKindFindsTheSmallestChoiceThatReachesThePitch) {
  struct Row {
    int height;
    int pitch;
    int kind;
  } rows[] = {
      {20, 25, 1},  // 20 * 1 / 4 = 5 reaches the gap of 5
      {20, 20, 0},
      {20, 10, 0},  // a pitch below the height needs no gap
      {20, 100, 4},
      {20, 30, 2},
      {20, 35, 3},
      {20, 36, 4},  // 3/4 of 20 is 15, short of 16
      {10, 13, 1},  // 10 * 1 / 4 = 2.5 rounds to 3 and reaches the gap of 3
      {10, 12, 1},
      {6, 11, 3},   // 6 * 2 / 4 = 3, 6 * 3 / 4 = 4.5 rounds to 5
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.height << " " << row.pitch);
    EXPECT_EQ(GetLineSpaceKind(row.height, row.pitch), row.kind);
  }
}

// The rounding is (v + g/2) / g with a division that truncates toward zero, the same rule as the
// selection objects' snapping: positive coordinates go to the nearest grid point (halves up),
// negative ones move toward zero.
TEST(LayoutCalc, SnapToGridTruncatingDivision) {
  struct Row {
    const char* name;
    VPoint in;
    bool on;
    int gx;
    int gy;
    VPoint out;
  } rows[] = {
      {"down to the nearer line", {14, 14}, true, 10, 10, {10, 10}},
      {"half way goes up", {15, 15}, true, 10, 10, {20, 20}},
      {"grid off moves nothing", {14, 15}, false, 10, 10, {14, 15}},
      {"widths apart", {14, 14}, true, 10, 4, {10, 16}},
      {"zero width taken as 1", {14, 15}, true, 0, -3, {14, 15}},
      {"negative truncates toward zero", {-14, -16}, true, 10, 10, {0, -10}},
      {"negative near zero", {-5, -6}, true, 10, 10, {0, 0}},
      {"odd width", {4, 5}, true, 7, 7, {7, 7}},
      {"largest int stays in range", {INT_MAX, INT_MAX - 3}, true, 10, 10, {2147483640, 2147483640}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SnapToGrid(row.in, row.on, row.gx, row.gy), row.out);
  }
}

TEST(LayoutCalc, FontSizedAnswerKinds) {
  for (int kind = -1; kind <= 12; ++kind) {
    SCOPED_TRACE(kind);
    const bool sized_by_content = kind == 0 || kind == 1 || kind == 8 || kind == 9 || kind == 10;
    EXPECT_EQ(IsFontSizedAnswerKind(kind), !sized_by_content);
  }
}

}  // namespace
