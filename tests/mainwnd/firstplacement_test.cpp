// The main window's rectangle on a first start: three quarters of the work area, centred in it,
// wherever the display lies in the desktop; and a stored rectangle kept inside the work area of
// the display it lies on.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "mainwnd/firstplacement.h"

namespace {

// Checks the two functions that choose the main window's rectangle: one works from a work area
// alone, the other fits a stored rectangle to lists of displays and work areas. Tables of literal
// rectangles fix exact results, and a sweep over many small sizes checks the rules that hold
// whatever the numbers. Rectangles read left, top, right, bottom, so width is right minus left. An
// empty result from the stored-rectangle function tells the caller to use the first-start place
// instead.
TEST(FirstPlacement, ThreeQuartersOfTheWorkAreaInItsMiddle) {
  struct Row {
    const char* name;
    VRect workArea;
    VRect expected;
  };
  // The size is taken first, then half the remainder goes before it. For the top panel, 1053 rows
  // give 1053 * 3 / 4 = 789, and the top is 27 + (1053 - 789) / 2 = 159. One pixel rounds to size
  // 0 but keeps its position, while an empty or reversed area gives all zeros.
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
      // The negative left edge puts areas on both sides of zero, so rounding that depended on a
      // coordinate's sign would show up.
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
      // Width 9 gives a window of 6 and margins of 1 and 2; width 8 gives 6 and equal margins of
      // 1.
      EXPECT_TRUE(rightMargin == leftMargin || rightMargin == leftMargin + 1) << leftMargin << " " << rightMargin;
      const int topMargin = got.top - area.top;
      const int bottomMargin = area.bottom - got.bottom;
      EXPECT_TRUE(bottomMargin == topMargin || bottomMargin == topMargin + 1) << topMargin << " " << bottomMargin;
    }
  }
}

// Comparing rectangles as text makes a failed check print all four coordinates.
std::string Text(const VRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(WindowPlace, AStoredRectangleOpensInsideTheWorkAreaOfItsDisplayOrNotAtAll) {
  // Two displays side by side; the first has a panel at its top, the second one at its left.
  const std::vector<VRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  const std::vector<VRect> workAreas = {{0, 27, 1920, 1080}, {1984, 0, 3200, 1024}};
  struct Row {
    const char* name;
    VRect stored;
    VRect expected;  // empty: the first start's place is taken
  };
  // The display holding the larger part wins, and size is kept where it fits. 1800 to 2600 has 120
  // columns on the first display and 680 on the second, so it moves right to 1984 and stays 800
  // wide. With INT_MIN as left edge, computing the width would overflow an int.
  const Row rows[] = {
      {"inside the first work area: as stored", {300, 200, 1100, 800}, {300, 200, 1100, 800}},
      {"inside the second work area: as stored", {2100, 100, 2900, 700}, {2100, 100, 2900, 700}},
      {"title bar under the first panel", {300, 10, 1100, 610}, {300, 27, 1100, 627}},
      {"partly below the first display", {300, 700, 1100, 1300}, {300, 480, 1100, 1080}},
      {"mostly on the second display: into its work area", {1800, 100, 2600, 700}, {1984, 100, 2784, 700}},
      {"mostly on the first display, over the edge", {1500, 100, 2100, 700}, {1320, 100, 1920, 700}},
      {"under the second display's panel", {1940, 100, 2500, 600}, {1984, 100, 2544, 600}},
      {"larger than the first display", {-100, 10, 2100, 1300}, {0, 27, 1920, 1080}},
      {"right of every display", {4000, 100, 4800, 700}, {0, 0, 0, 0}},
      {"far above every display", {300, -2000, 1100, -1400}, {0, 0, 0, 0}},
      {"below the second display, beside the first", {2100, 1050, 2900, 1600}, {0, 0, 0, 0}},
      {"no size", {300, 200, 300, 200}, {0, 0, 0, 0}},
      {"beyond the coordinates we accept", {INT_MIN, 0, 800, 600}, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Text(StoredMainWindowRect(row.stored, displays, workAreas)), Text(row.expected));
  }
  SCOPED_TRACE("the lists do not belong together");
  // Displays and work areas pair by index, so lists of different length give an empty result even
  // for a rectangle that fits the first display.
  EXPECT_TRUE(StoredMainWindowRect({300, 200, 1100, 800}, displays, {workAreas[0]}).IsEmpty());
  EXPECT_TRUE(StoredMainWindowRect({300, 200, 1100, 800}, {}, {}).IsEmpty());
  SCOPED_TRACE("a display without a work area: inside the display");
  EXPECT_EQ(Text(StoredMainWindowRect({-50, 10, 750, 610}, {displays[0]}, {VRect{}})), Text({0, 10, 800, 610}));
}

}  // namespace
