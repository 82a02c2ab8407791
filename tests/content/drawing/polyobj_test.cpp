/*
 * Checks how PolyObjC answers point and rectangle hit tests, edits and copies its points, and
 * paints itself. Make builds the shapes, adding points in the order given. The geometry tests pass
 * no coordinate object; the drawing test supplies one and reads pixels back from a small bitmap.
 */
#include "content/drawing/polyobj.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "tests/support/gfx_support.h"

namespace {

struct PointCase {
  const char* name;
  std::vector<VPoint> points;
  VPoint probe;
  bool hit;
};

// The coordinate object stays with the caller and is handed over as a raw pointer, so it must
// outlive the shape's use of it. Left out, SetCoord receives null, which is enough for hit tests
// and point edits.
std::unique_ptr<PolyObjC> Make(const std::vector<VPoint>& points, VCoordC* coord = nullptr) {
  auto p = std::make_unique<PolyObjC>();
  p->SetCoord(coord);
  for (const VPoint& pt : points) p->AddPoint(pt.x, pt.y);
  return p;
}

TEST(PolyObjTest, PointHitTestsByShape) {
  const std::vector<VPoint> horizontal{{0, 0}, {100, 0}};
  // The same segment with its ends swapped, because direction shifts the band: left to right, y =
  // -30 hits and 30 misses; right to left, -29 and 28 hit while -30 and 29 miss.
  const std::vector<VPoint> reversed{{100, 0}, {0, 0}};
  // Distance counts square to the line: (64, 36) is 28 / sqrt 2, about 20, away and hits; (75, 25)
  // is 50 / sqrt 2, about 35, away and misses.
  const std::vector<VPoint> diagonal{{0, 0}, {100, 100}};
  // Joined in this order the points would cross like a bow tie, yet the cases expect the plain
  // rectangle (10, 10) to (50, 40), with its top left corner inside and its right and bottom edges
  // outside.
  const std::vector<VPoint> rect_any_order{{50, 40}, {10, 10}, {50, 10}, {10, 40}};
  const std::vector<VPoint> diamond{{50, 0}, {100, 50}, {50, 100}, {0, 50}};
  const PointCase cases[] = {
      {"one point", {{5, 5}}, {5, 5}, false},
      {"horizontal, 29 below", horizontal, {50, 29}, true},
      {"horizontal, 30 above", horizontal, {50, -30}, true},
      {"horizontal, bottom edge excluded", horizontal, {50, 30}, false},
      {"horizontal, beyond band", horizontal, {50, 31}, false},
      {"reversed, -29", reversed, {50, -29}, true},
      {"reversed, 28", reversed, {50, 28}, true},
      {"reversed, 29", reversed, {50, 29}, false},
      {"reversed, -30", reversed, {50, -30}, false},
      {"diagonal, 20 across", diagonal, {64, 36}, true},
      {"diagonal, 35 across", diagonal, {75, 25}, false},
      {"diagonal, past its end", diagonal, {110, 110}, false},
      {"zero-length line", {{7, 7}, {7, 7}}, {7, 7}, false},
      {"upright rectangle inside", rect_any_order, {10, 10}, true},
      {"upright rectangle right edge", rect_any_order, {50, 20}, false},
      {"upright rectangle bottom edge", rect_any_order, {20, 40}, false},
      {"rotated square centre", diamond, {50, 50}, true},
      {"rotated square corner outside", diamond, {5, 5}, false},
      {"triangle inside", {{0, 0}, {40, 0}, {0, 40}}, {5, 5}, true},
      {"triangle outside", {{0, 0}, {40, 0}, {0, 40}}, {30, 30}, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Make(c.points)->HitTestPoint(c.probe.x, c.probe.y), c.hit);
  }
}

TEST(PolyObjTest, RectangleHitTests) {
  // Inside the diamond |x - 50| + |y - 50| is at most 50; the nearest corner (10, 10) of the
  // missing rectangle gives 80, although it lies within the bounds. The triangle's long edge is x
  // + y = 100, and its rectangle spans sums 90 to 132, so the edge cuts through.
  struct Case {
    const char* name;
    std::vector<VPoint> points;
    VRect rect;
    bool hit;
  } cases[] = {
      {"two-point line under a covering rectangle", {{0, 0}, {100, 0}}, {-10, -10, 110, 10}, false},
      {"upright rectangle overlapping", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {9, 9, 20, 20}, true},
      {"upright rectangle touching only", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {10, 0, 20, 5}, false},
      {"diamond, corner of rect inside", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}, {40, 40, 60, 60}, true},
      {"diamond, rect in its cut-off corner", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}, {0, 0, 10, 10}, false},
      {"triangle edge crossing rect", {{0, 0}, {100, 0}, {0, 100}}, {45, 45, 80, 52}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Make(c.points)->HitTestRect(c.rect), c.hit);
  }
}

TEST(PolyObjTest, FarOffCoordinatesAreTestedWithoutRasterising) {
  // A polygon spanning millions of units answers at once and correctly.
  auto p = Make({{-5000000, -5000000}, {5000000, -5000000}, {0, 5000000}});
  EXPECT_TRUE(p->HitTestPoint(0, 0));
  // At y = 4900000 the triangle reaches only 50000 to either side of x = 0, so this point misses
  // despite lying within the bounding rectangle.
  EXPECT_FALSE(p->HitTestPoint(4900000, 4900000));
  EXPECT_TRUE(p->HitTestRect({-10, -10, 10, 10}));
}

TEST(PolyObjTest, ListsMoveTogetherAndCopyKeepsArrow) {
  auto a = Make({{1, 2}, {3, 4}});
  a->Offset(10, 20);
  // MovePoint takes a zero-based index and a distance, not a position: after Offset the second
  // point is (13, 24), and this makes it (14, 25).
  a->MovePoint(1, 1, 1);
  a->MovePoint(5, 100, 100);  // outside: nothing
  const std::vector<VPoint> expected{{11, 22}, {14, 25}};
  EXPECT_EQ(a->GetPoints(), expected);
  EXPECT_EQ(a->GetMirrorPoints(), expected);
  EXPECT_EQ(a->GetBoundRect(), (VRect{11, 22, 14, 25}));
  EXPECT_EQ(PolyObjC().GetBoundRect(), VRect{});

  auto arrow = Make({{0, 0}, {5, 5}, {10, 0}});
  arrow->SetArrow(1);
  arrow->SetPen(3, RGB(1, 2, 3), 4);
  PolyObjC target;
  target.Copy(*arrow);
  // Copy brings the points and pen values across but not the arrow, which is 1 in the source.
  EXPECT_EQ(target.GetArrow(), 0);
  EXPECT_EQ(target.GetPoints(), arrow->GetPoints());
  int style = 0, width = 0;
  COLORREF highlight = 0;
  target.GetStyle(&style, &highlight, &width, nullptr, nullptr);
  EXPECT_EQ(style, 3);
  EXPECT_EQ(highlight, RGB(1, 2, 3));
  EXPECT_EQ(width, 4);
}

TEST(PolyObjTest, DrawsFilledOutlinedAndHighlighted) {
  auto bitmap = platform::gfx::Bitmap::Create(40, 40);
  ASSERT_TRUE(bitmap);
  platform::gfx::Dc dc(bitmap.get());
  VCoordC coord;
  coord.SetOrigin(0, 0);

  bitmap->Fill(0xFFFFFF);
  auto filled = Make({{5, 5}, {30, 5}, {30, 30}, {5, 30}}, &coord);
  filled->SetFill(1, RGB(0, 255, 0));
  filled->Draw(&dc, false);
  EXPECT_EQ(bitmap->GetPixel(5, 5), 0u) << "outlined with the black pen";
  EXPECT_EQ(bitmap->GetPixel(15, 15), RGB(0, 255, 0)) << "filled with the fill colour";

  bitmap->Fill(0xFFFFFF);
  auto line = Make({{5, 20}, {35, 20}}, &coord);
  // Width 0 shows that highlighting sets its own width: the loop below counts red pixels down
  // column 20 and expects two.
  line->SetPen(1, RGB(255, 0, 0), 0);
  line->Draw(&dc, true);
  EXPECT_EQ(bitmap->GetPixel(20, 20), RGB(255, 0, 0)) << "highlighted in its colour";
  int wide = 0;
  for (int y = 17; y <= 23; ++y) wide += bitmap->GetPixel(20, y) == RGB(255, 0, 0);
  EXPECT_EQ(wide, 2) << "highlighted at width 2";

  bitmap->Fill(0xFFFFFF);
  auto single = Make({{10, 10}}, &coord);
  single->Draw(&dc, false);
  EXPECT_EQ(bitmap->GetPixel(10, 10), 0xFFFFFFu) << "one point draws nothing";
}

}  // namespace
