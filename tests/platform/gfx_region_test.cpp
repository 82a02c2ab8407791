/*
 * Checks regions as sets of pixels: the tests build shapes from rectangles, ellipses or paths,
 * some joined with Combine, then ask for single pixels, the bounding box, the kind or the list of
 * rectangles. Combine stores its result in the region it is called on and returns that result's
 * kind, so one call gives both. Right and bottom edges lie outside a shape, and the expected
 * numbers rest on that.
 */
#include "platform/gfx/region.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::gfx;

TEST(Region, RectanglesHoldTheirPixelsUpToButNotIncludingRightAndBottom) {
  Region r = Region::FromRect(2, 3, 5, 7);
  EXPECT_EQ(r.Kind(), SIMPLEREGION);
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(4, 6));
  EXPECT_FALSE(r.Contains(5, 6));
  EXPECT_FALSE(r.Contains(4, 7));
  EXPECT_EQ(r.Box(), (VRect{2, 3, 5, 7}));
  EXPECT_EQ(Region::FromRect(5, 7, 2, 3), r);  // corners in any order
  // Left equals right, so no column satisfies 2 <= x < 2 and the region is empty whatever its
  // height.
  EXPECT_EQ(Region::FromRect(2, 3, 2, 9).Kind(), NULLREGION);
  // The rectangle becomes 0,0 to 3,4, so column 3 is the first one outside.
  r.Offset(-2, -3);
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_FALSE(r.Contains(3, 0));
}

TEST(Region, CombineModes) {
  Region a = Region::FromRect(0, 0, 4, 4);
  Region b = Region::FromRect(2, 2, 6, 6);
  // The three probes tell the modes apart: (1, 1) lies only in a, (3, 3) in both, (5, 5) only in
  // b. A result that is no single rectangle, such as the L left by RGN_DIFF, must report
  // COMPLEXREGION.
  struct Case {
    int mode;
    int kind;
    bool at_1_1, at_3_3, at_5_5;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, false, true, false},
      {RGN_OR, COMPLEXREGION, true, true, true},
      {RGN_XOR, COMPLEXREGION, true, false, true},
      {RGN_DIFF, COMPLEXREGION, true, false, false},
      {RGN_COPY, SIMPLEREGION, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Region r;
    EXPECT_EQ(r.Combine(a, b, c.mode), c.kind);
    EXPECT_EQ(r.Contains(1, 1), c.at_1_1);
    EXPECT_EQ(r.Contains(3, 3), c.at_3_3);
    EXPECT_EQ(r.Contains(5, 5), c.at_5_5);
  }
  Region apart;
  EXPECT_EQ(apart.Combine(a, Region::FromRect(10, 10, 12, 12), RGN_AND), NULLREGION);
  EXPECT_TRUE(apart.IsEmpty());
  Region kept = a;
  // 9 is none of the combine modes; the call must report the error and leave the earlier contents
  // in place.
  EXPECT_EQ(kept.Combine(a, b, 9), RGN_ERROR);
  EXPECT_EQ(kept, a);
  // Combining into one of the operands.
  EXPECT_EQ(kept.Combine(kept, b, RGN_DIFF), COMPLEXREGION);
  // (3, 3) was in both operands, so it goes only if the old value of kept was read before the
  // result replaced it.
  EXPECT_FALSE(kept.Contains(3, 3));
}

// The intersection holds exactly the pixels both operands hold, whether they are rectangles
// (which meet in a rectangle) or shapes, and its box is no larger than where the boxes meet.
TEST(Region, AndHoldsExactlyThePixelsOfBoth) {
  struct Case {
    const char* name;
    Region a, b;
  } cases[] = {
      {"two rectangles", Region::FromRect(0, 0, 30, 20), Region::FromRect(10, 5, 50, 40)},
      {"ellipse and rectangle", Region::FromEllipse(0, 0, 30, 20), Region::FromRect(10, 5, 50, 40)},
      {"rectangle and ellipse", Region::FromRect(-5, 2, 18, 30), Region::FromEllipse(0, 0, 30, 20)},
      {"touching edges", Region::FromRect(0, 0, 10, 10), Region::FromRect(10, 0, 20, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Region r;
    r.Combine(c.a, c.b, RGN_AND);
    // The scan runs past the operands on every side, so stray pixels outside them are caught too.
    for (int y = -6; y < 42; ++y)
      for (int x = -6; x < 52; ++x) ASSERT_EQ(r.Contains(x, y), c.a.Contains(x, y) && c.b.Contains(x, y)) << x << "," << y;
    // Touching edges give an empty result: column 10 is outside the first rectangle and is the
    // first column of the second.
    if (!r.IsEmpty()) {
      EXPECT_GE(r.Box().left, std::max(c.a.Box().left, c.b.Box().left));
      EXPECT_LE(r.Box().right, std::min(c.a.Box().right, c.b.Box().right));
    }
  }
}

TEST(Region, RectsTileTheRegionExactly) {
  Region r;
  r.Combine(Region::FromEllipse(0, 0, 30, 20), Region::FromRect(10, 5, 20, 15), RGN_DIFF);
  std::vector<VRect> rects = r.Rects();
  ASSERT_FALSE(rects.empty());
  for (int y = -1; y < 22; ++y)
    for (int x = -1; x < 32; ++x) {
      // Counting the rectangles over each pixel finds both faults of a tiling: 0 on a held pixel
      // is a gap, 2 is an overlap.
      int covering = 0;
      for (const VRect& rc : rects) covering += rc.Contains({x, y});
      ASSERT_EQ(covering, r.Contains(x, y) ? 1 : 0) << x << "," << y;
    }
}

TEST(Region, EllipsesAndRoundedRectangles) {
  Region e = Region::FromEllipse(0, 0, 21, 11);
  EXPECT_TRUE(e.Contains(10, 5));
  EXPECT_TRUE(e.Contains(1, 5));
  EXPECT_FALSE(e.Contains(0, 0));
  // (20, 10) is the last pixel inside the box, yet the curve leaves it out: the box alone does not
  // decide what is held.
  EXPECT_FALSE(e.Contains(20, 10));
  EXPECT_EQ(e.Box(), (VRect{0, 0, 21, 11}));
  Path round;
  round.AddRoundRect(0, 0, 20, 20, 10, 10);
  Region rr = Region::FromPath(round, WINDING);
  EXPECT_FALSE(rr.Contains(0, 0));
  EXPECT_TRUE(rr.Contains(0, 10));
  EXPECT_TRUE(rr.Contains(10, 0));
  EXPECT_TRUE(rr.Contains(3, 3));
}

TEST(Region, PolygonFillRules) {
  // A five-pointed star drawn in one stroke: its centre is inside by winding, outside by parity.
  // The figure is left open: a region closes it.
  Path star;
  star.MoveTo(50, 0);
  for (VPoint p : {VPoint{79, 90}, VPoint{2, 35}, VPoint{97, 35}, VPoint{21, 90}}) star.LineTo(p.x, p.y);
  Region winding = Region::FromPath(star, WINDING);
  Region alternate = Region::FromPath(star, ALTERNATE);
  EXPECT_TRUE(winding.Contains(50, 50));
  EXPECT_FALSE(alternate.Contains(50, 50));
  EXPECT_TRUE(alternate.Contains(50, 10));
  EXPECT_TRUE(alternate.IntersectsRect({45, 5, 55, 15}));
  // This rectangle lies wholly in the star's hollow centre, so the answer must come from the
  // pixels held, not from the outline or the box.
  EXPECT_FALSE(alternate.IntersectsRect({45, 45, 55, 55}));
  EXPECT_TRUE(winding.IntersectsRect({45, 45, 55, 55}));
  EXPECT_FALSE(alternate.IntersectsRect({0, 0, 5, 5}));
  Path line;
  line.MoveTo(50, 0);
  line.LineTo(79, 90);
  // Closing a single line encloses no area, so no pixel is held.
  EXPECT_TRUE(Region::FromPath(line, WINDING).IsEmpty());
}

TEST(Region, ARectangleAnswersAsTheSameAreaBuiltFromParts) {
  const Region whole = Region::FromRect(2, 3, 10, 8);
  Region parts;
  // The halves share the edge at x = 6 without gap or overlap, so their union must merge back into
  // one rectangle.
  parts.Combine(Region::FromRect(2, 3, 6, 8), Region::FromRect(6, 3, 10, 8), RGN_OR);
  EXPECT_TRUE(whole == parts);
  EXPECT_TRUE(parts == whole);
  EXPECT_EQ(parts.Kind(), SIMPLEREGION);
  EXPECT_EQ(whole.Rects(), parts.Rects());

  Region holed;
  holed.Combine(whole, Region::FromRect(4, 4, 5, 5), RGN_DIFF);
  EXPECT_FALSE(whole == holed);
  EXPECT_EQ(holed.Kind(), COMPLEXREGION);
  EXPECT_FALSE(holed.Contains(4, 4));
  EXPECT_TRUE(holed.Contains(2, 3));
  // The hole splits the area into bands: row 3 whole, row 4 as 2..4 and 5..10, rows 5 to 7 whole,
  // which makes four.
  EXPECT_EQ(holed.Rects().size(), 4u);

  Region moved;
  moved.Combine(whole, whole, RGN_COPY);
  moved.Offset(1, 1);
  EXPECT_TRUE(moved.Contains(10, 8));
  EXPECT_FALSE(moved.Contains(2, 3));
  EXPECT_TRUE(moved.IntersectsRect({10, 8, 20, 20}));
  // The moved area ends at 11,9, so a rectangle starting there touches its corner but shares no
  // pixel.
  EXPECT_FALSE(moved.IntersectsRect({11, 9, 20, 20}));
  EXPECT_EQ(moved.Rects(), (std::vector<VRect>{{3, 4, 11, 9}}));
}
