// The main window's rectangle on a first start: three quarters of the work area, centred in it,
// wherever the display lies in the desktop.
#include <gtest/gtest.h>

#include "mainwnd/firstplacement.h"

namespace {

TEST(FirstPlacement, ThreeQuartersOfTheWorkAreaInItsMiddle) {
  struct Row {
    const char* name;
    VRect workArea;
    VRect expected;
  };
  const Row rows[] = {
      {"whole screen", {0, 0, 1280, 1024}, {160, 128, 1120, 896}},
      {"panel at the top", {0, 27, 1920, 1080}, {240, 159, 1680, 948}},
      {"panel at the left", {64, 0, 1920, 1080}, {296, 135, 1688, 945}},
      {"second display to the right", {1920, 0, 3840, 1080}, {2160, 135, 3600, 945}},
      {"display left of and above the first", {-1280, -1024, 0, 0}, {-1120, -896, -160, -128}},
      {"odd sizes round down, the spare pixel below and right", {0, 0, 1001, 601}, {125, 75, 875, 525}},
      {"tiny", {10, 10, 13, 13}, {10, 10, 12, 12}},
      {"one pixel", {5, 5, 6, 6}, {5, 5, 5, 5}},
      {"empty", {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"no height", {100, 100, 900, 100}, {0, 0, 0, 0}},
      {"turned over", {800, 600, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const VRect got = FirstMainWindowRect(row.workArea);
    EXPECT_EQ(got, row.expected) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
}

TEST(FirstPlacement, TheRectangleStaysInsideAndCentredForEverySize) {
  for (int width = 1; width <= 64; ++width) {
    for (int height = 1; height <= 64; height += 7) {
      SCOPED_TRACE(testing::Message() << width << "x" << height);
      const VRect area{-30, 40, -30 + width, 40 + height};
      const VRect got = FirstMainWindowRect(area);
      EXPECT_EQ(got.Width(), width * 3 / 4);
      EXPECT_EQ(got.Height(), height * 3 / 4);
      EXPECT_GE(got.left, area.left);
      EXPECT_LE(got.right, area.right);
      EXPECT_GE(got.top, area.top);
      EXPECT_LE(got.bottom, area.bottom);
      // Centred: the margins on either side differ by at most the one spare pixel.
      const int leftMargin = got.left - area.left;
      const int rightMargin = area.right - got.right;
      EXPECT_TRUE(rightMargin == leftMargin || rightMargin == leftMargin + 1) << leftMargin << " " << rightMargin;
      const int topMargin = got.top - area.top;
      const int bottomMargin = area.bottom - got.bottom;
      EXPECT_TRUE(bottomMargin == topMargin || bottomMargin == topMargin + 1) << topMargin << " " << bottomMargin;
    }
  }
}

}  // namespace
