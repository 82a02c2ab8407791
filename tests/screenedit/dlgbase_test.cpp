// The dialog bases' rules: where a placed dialog opens, the text colour table with its lookup and
// selection, the swatch size and the fraction texts.
#include "screenedit/dlgbase.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

TEST(DialogPlacement, OpensAtThePointKeptOnTheScreen) {
  const VSize screen{1024, 768};
  struct Case {
    const char* name;
    VSize dialog;
    // point is the preferred top-left corner. fallback is used when the dialog would pass the
    // right edge; its x is then the dialog's right edge, and its y replaces that of point.
    VPoint point, fallback;
    VPoint expected;
  } cases[] = {
      {"fits below the button", {200, 150}, {100, 40}, {180, 40}, {100, 40}},
      {"right overflow goes right-aligned to the fallback", {200, 150}, {900, 40}, {980, 60}, {780, 60}},
      {"fallback left of the screen starts at 0", {200, 150}, {900, 40}, {150, 60}, {0, 60}},
      {"fallback still too far right is pulled in", {200, 150}, {900, 40}, {2000, 60}, {824, 60}},
      {"wider than the screen opens at x = 0", {1100, 150}, {300, 40}, {400, 60}, {0, 60}},
      {"below the bottom is moved up", {200, 150}, {100, 700}, {180, 700}, {100, 618}},
      {"taller than the screen opens at y = 0", {200, 900}, {100, 300}, {180, 300}, {100, 0}},
      {"left of the screen opens at x = 0", {200, 150}, {-50, 40}, {30, 40}, {0, 40}},
      {"above the screen opens at y = 0", {200, 150}, {100, -20}, {180, -20}, {100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Traced for a dialog 200 wide on a screen 1024 wide: 900 + 200 passes the edge, so x = 980 -
    // 200 = 780. A fallback of 150 gives -50, raised to 0, and 2000 gives 1800, pulled back to
    // 1024 - 200 = 824. Vertically, 700 + 150 passes 768, so y = 768 - 150 = 618.
    const VPoint p = PlaceWindow(screen, c.dialog, c.point, c.fallback);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

TEST(DialogPlacement, ModeZeroLeavesTheDialogWhereItIs) {
  DialogPlacementC placement;
  // A placement without a set point gives no value, which tells the caller to leave the dialog
  // where it is.
  EXPECT_FALSE(PlaceWindow(placement, {800, 600}, {100, 100}).has_value());
  // The arguments are the x and y of the point, then the x and y of the fallback. The dialog fits
  // at (10, 20), so the fallback plays no part.
  placement.SetPlacePoint(10, 20, 110, 20);
  const std::optional<VPoint> p = PlaceWindow(placement, {800, 600}, {100, 100});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->x, 10);
  EXPECT_EQ(p->y, 20);
}

TEST(TextColors, TheTableNamesItsSeventeenRows) {
  struct Case {
    int index;
    int string_id;
    const char* name;
    // A COLORREF keeps red in the lowest byte and blue in the third, so 0x000080 is a dark red and
    // 0x800000 a dark blue.
    COLORREF color;
  } cases[] = {
      {0, 24970, "黒", 0x000000},        {1, 24971, "栗色", 0x000080}, {2, 24972, "緑", 0x008000},
      {3, 24973, "ｵﾘｰﾌﾞ", 0x008080},     {4, 24974, "濃紺", 0x800000}, {5, 24975, "紫", 0x800080},
      {6, 24976, "緑青", 0x808000},      {7, 24977, "灰色", 0x808080}, {8, 24978, "銀", 0xC0C0C0},
      {9, 24979, "赤", 0x0000FF},        {10, 24980, "黄緑", 0x00FF00}, {11, 24981, "黄", 0x00FFFF},
      {12, 24982, "青", 0xFF0000},       {13, 24983, "明紫", 0xFF00FF}, {14, 24984, "水色", 0xFFFF00},
      {15, 24985, "白", 0xFFFFFF},       {16, 24986, "なし", 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const TextColorRowC& row = TextColorRow(c.index);
    EXPECT_EQ(row.stringId, c.string_id);
    // Wrapped in std::string so that the characters are compared, not the addresses.
    EXPECT_EQ(std::string(row.name), Sjis(c.name));
    EXPECT_EQ(row.color, c.color);
  }
}

// White is at distance zero from both row 15 and row 16, and the first one wins, so a colour
// lookup does not end on the "none" row.
TEST(TextColors, LookupTakesTheNearestFirstRow) {
  struct Case {
    const char* name;
    COLORREF color;
    int row;
  } cases[] = {
      {"black", 0x000000, 0},
      {"white gives 15, not 16", 0xFFFFFF, 15},
      {"red", 0x0000FF, 9},
      {"near red", 0x1010F0, 9},
      {"near silver", 0xB8C4C0, 8},
      {"dark blue-ish grey to navy", 0x700000, 4},
      {"almost white", 0xFEFEFE, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindTextColorIndex(c.color), c.row);
    EXPECT_EQ(TextColorRowFor(false, c.color), c.row);
    // With the first argument true, the colour is ignored and the "none" row is given.
    EXPECT_EQ(TextColorRowFor(true, c.color), kTextColorNone);
  }
}

TEST(TextColors, SelectedColorOfARow) {
  struct Case {
    const char* name;
    // count is the number of rows in the combo. Row 16 means "none" only when the combo has 17
    // rows; with 16 rows it is out of range.
    int row, count;
    bool valid;
    COLORREF color;  // the colour given; unchanged (0x123456) when none is
  } cases[] = {
      {"なし gives false and white", 16, 17, false, 0xFFFFFF},
      {"row 15 of 16 is white", 15, 16, true, 0xFFFFFF},
      {"row 9 is red", 9, 17, true, 0x0000FF},
      {"no selection", -1, 17, false, 0x123456},
      {"row 16 of a combo without なし", 16, 16, false, 0x123456},
      {"a row beyond the table", 17, 20, false, 0x123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COLORREF color = 0x123456;
    // False covers two cases: "none" sets the colour to white, while a missing or invalid
    // selection leaves it untouched. A caller that has to tell them apart needs more than the
    // return value.
    EXPECT_EQ(SelectedTextColor(c.row, c.count, color), c.valid);
    EXPECT_EQ(color, c.color);
  }
}

// The width is fixed at 24 and the height is the control's less 8, so 22 gives 14 and 30 gives 22.
// Without a control height the swatch is 10 high.
TEST(Swatches, SizeFollowsTheControlHeight) {
  EXPECT_EQ(ColorSwatchSize(22), (VSize{24, 14}));
  EXPECT_EQ(ColorSwatchSize(30), (VSize{24, 22}));
  EXPECT_EQ(ColorSwatchSize(std::nullopt), (VSize{24, 10}));
}

TEST(Fractions, TheListHoldsTheFiveFractions) {
  const std::vector<std::string> expected = {"0", "1/4", "1/2", "3/4", "1"};
  EXPECT_EQ(FractionTexts(), expected);
}

}  // namespace

namespace {

TEST(Swatches, AFramedFillAndTheNoneDiagonal) {
  for (bool none : {false, true}) {
    SCOPED_TRACE(none);
    const std::unique_ptr<platform::gfx::Bitmap> swatch = MakeColorSwatch({24, 14}, RGB(255, 0, 0), none);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->width(), 24);
    EXPECT_EQ(swatch->height(), 14);
    for (VPoint frame : {VPoint{0, 0}, VPoint{23, 0}, VPoint{0, 13}, VPoint{23, 13}, VPoint{12, 0}, VPoint{0, 7}})
      EXPECT_EQ(swatch->GetPixel(frame.x, frame.y), 0u) << frame.x << "," << frame.y;
    // This point and the next lie on opposite sides of the diagonal, so they keep the fill colour
    // with and without it.
    EXPECT_EQ(swatch->GetPixel(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(swatch->GetPixel(20, 10), RGB(255, 0, 0));
    // The diagonal runs from the top-right to the bottom-left corner.
    EXPECT_EQ(swatch->GetPixel(21, 1) == 0 || swatch->GetPixel(22, 1) == 0, none);
    // Halfway along, the line from (23, 0) to (0, 13) is at about y = 6.2 for x = 12. Neighbouring
    // pixels are accepted too, so the test does not depend on how the line is rounded. Without
    // "none", all of them must be free of black.
    EXPECT_EQ(swatch->GetPixel(12, 6) == 0 || swatch->GetPixel(11, 7) == 0 || swatch->GetPixel(12, 7) == 0, none);
  }
  // An empty size gives null instead of an empty bitmap, so callers must check the result before
  // using it.
  EXPECT_EQ(MakeColorSwatch({24, 0}, 0, false), nullptr);
}

}  // namespace
