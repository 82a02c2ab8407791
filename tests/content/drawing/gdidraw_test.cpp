/*
 * Checks line and shape drawing on small in-memory bitmaps, from the bottom up: first the dash
 * lengths chosen for a style and width, then the walker that cuts segments and curves into dashes,
 * then the class that draws whole shapes. The walker tests record into a device context's path
 * between BeginPath and EndPath and compare the recorded points. The shape tests mostly attach a
 * context, set a line style, draw and read pixels back. The line style stays with the drawing
 * object, so one object can move on to a second canvas and keep drawing in the same style.
 */
#include "content/drawing/gdidraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/gfx_support.h"

using namespace platform::gfx;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// White and black have equal channels, so their hex form does not depend on the channel order. Red
// does: a COLORREF keeps it in the low byte, so RGB gives 0x0000FF here.
constexpr COLORREF kRed = RGB(255, 0, 0);

// The context is built on a raw pointer to the bitmap. Members are destroyed in reverse order, so
// dc must stay declared after bitmap to go first.
struct Canvas {
  std::unique_ptr<Bitmap> bitmap;
  std::unique_ptr<Dc> dc;
  Canvas(int w, int h) : bitmap(Bitmap::Create(w, h)) {
    bitmap->Fill(kWhite);
    dc = std::make_unique<Dc>(bitmap.get());
  }
  COLORREF At(int x, int y) const { return bitmap->GetPixel(x, y); }
  // The smallest rectangle holding every pixel of the colour.
  VRect Extent(COLORREF c) const {
    // Starts inverted, so the first match pulls in all four sides, and right is still -1 if
    // nothing matched. Right and bottom are exclusive: a lone pixel at (3, 4) gives {3, 4, 4, 5}.
    VRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < bitmap->height(); ++y)
      for (int x = 0; x < bitmap->width(); ++x)
        if (At(x, y) == c) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r.right < 0 ? VRect{} : r;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < bitmap->height(); ++y)
      for (int x = 0; x < bitmap->width(); ++x) n += At(x, y) == c;
    return n;
  }
};

// The figures a walk leaves in a device context's path.
std::string Figures(const Path& path) {
  // Each point becomes an operation letter and its rounded coordinates, followed by a space, so
  // expected strings end in a space too. A Bezier curve shows as three B entries, two control
  // points and the end.
  std::string out;
  for (const PathPoint& p : path.points()) {
    const char* op = p.op == PathOp::MoveTo ? "M" : p.op == PathOp::LineTo ? "L" : p.op == PathOp::BezierTo ? "B" : "Z";
    out += op + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + " ";
  }
  return out;
}

// The rows fit a unit of width / 2 in whole numbers, at least 1. Style 1 is then 24 on and 8 off
// per unit: width 5 has unit 2 and gives {48, 16}, width 9 has unit 4 and gives {96, 32}. Styles
// without dashes, and unknown ones such as 7, give an empty pattern.
TEST(DashPattern, UnitGrowsWithTheWidthAboveThree) {
  struct Case {
    int style, width;
    std::vector<int> want;
  } cases[] = {
      {1, 0, {24, 8}},  {1, 1, {24, 8}},   {1, 2, {24, 8}},  {1, 3, {24, 8}},
      {1, 4, {48, 16}}, {1, 5, {48, 16}},  {1, 9, {96, 32}}, {2, 6, {12, 12}},
      {3, 4, {24, 16, 8, 16}}, {4, 4, {24, 8, 8, 8, 8, 8}},
      {0, 5, {}},       {-1, 5, {}},       {7, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
    EXPECT_EQ(DashPatternFor(c.style, c.width), c.want);
  }
}

TEST(DashWalker, CutsAWideDashedLineAtItsDashes) {
  Canvas cv(120, 20);
  DashWalker walker;
  walker.Attach(cv.dc.get());
  walker.SetPattern(DashPatternFor(1, 5));
  cv.dc->BeginPath();
  walker.MoveTo(0, 0);
  walker.LineTo(100, 0);
  cv.dc->EndPath();
  // The pattern is {48, 16}: on to 48, off to 64, then a dash that would reach 112 but is cut by
  // the end of the segment at 100.
  EXPECT_EQ(Figures(cv.dc->path()), "M0,0 L48,0 M64,0 L100,0 ");
  EXPECT_EQ(walker.current(), (VPoint{100, 0}));
}

TEST(DashWalker, DiagonalAndSteepSegmentsCountTheirLongerAxis) {
  Canvas cv(120, 120);
  DashWalker walker;
  walker.Attach(cv.dc.get());
  walker.SetPattern({10, 5});
  cv.dc->BeginPath();
  walker.MoveTo(0, 0);
  walker.LineTo(8, 30);  // 30 steps down, 8 across
  cv.dc->EndPath();
  // Dashes end after 10 and 25 steps and start after 15 and 30, the last at the very end.
  EXPECT_EQ(Figures(cv.dc->path()), "M0,0 L2,10 M4,15 L6,25 M8,30 L8,30 ");
}

TEST(DashWalker, APatternContinuesAcrossSegmentsAndRestartsWithAFigure) {
  Canvas cv(100, 100);
  DashWalker walker;
  walker.Attach(cv.dc.get());
  walker.SetPattern({24, 8});
  cv.dc->BeginPath();
  walker.MoveTo(0, 0);
  VPoint short_curve[3] = {{3, 0}, {6, 0}, {9, 0}};  // 9 pixels of a 24-pixel dash
  walker.BezierTo(short_curve);
  walker.LineTo(40, 0);
  walker.MoveTo(0, 10);
  walker.LineTo(30, 10);
  cv.dc->EndPath();
  // The curve uses 9 of the 24 pixels, so it passes uncut and the line goes on for the other 15,
  // to x = 24. The gap runs to 32. The MoveTo starts the pattern afresh, so the second line breaks
  // at 24 again and its last 6 pixels fall in the gap.
  EXPECT_EQ(Figures(cv.dc->path()),
            "M0,0 B3,0 B6,0 B9,0 L24,0 M32,0 L40,0 M0,10 L24,10 ");
}

TEST(DashWalker, CutsBezierCurvesByLength) {
  Canvas cv(120, 20);
  DashWalker walker;
  walker.Attach(cv.dc.get());
  walker.SetPattern({24, 8});
  cv.dc->BeginPath();
  walker.MoveTo(0, 5);
  VPoint curve[3] = {{33, 5}, {66, 5}, {99, 5}};  // straight, at even speed
  walker.BezierTo(curve);
  cv.dc->EndPath();
  // Dash ends and starts along the curve: 24, 32, 56, 64, 88, 96, then the end at 99.
  std::vector<double> cuts;
  for (const PathPoint& p : cv.dc->path().points())
    if (p.op == PathOp::MoveTo) cuts.push_back(p.x);
  const auto& pts = cv.dc->path().points();
  std::vector<double> ends;
  // One dash may be made of several curve pieces, so only the last BezierTo of a run counts as its
  // end.
  for (size_t i = 0; i + 1 <= pts.size(); ++i)
    if (pts[i].op == PathOp::BezierTo && (i + 1 == pts.size() || pts[i + 1].op != PathOp::BezierTo))
      ends.push_back(pts[i].x);
  // The loop below reads four entries of each list, so a wrong count has to stop the test here.
  ASSERT_EQ(cuts.size(), 4u) << Figures(cv.dc->path());
  ASSERT_EQ(ends.size(), 4u) << Figures(cv.dc->path());
  const double want_ends[] = {24, 56, 88, 99}, want_starts[] = {0, 32, 64, 96};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(ends[i], want_ends[i], 1.0) << i;
    EXPECT_NEAR(cuts[i], want_starts[i], 1.0) << i;
  }
}

TEST(BezierMeasure, BrokenCurvesEndWithoutEndlessSubdivision) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A BezierF holds the four x values first and the four y values after them.
  struct Case {
    const char* name;
    BezierF curve;
  } cases[] = {
      {"huge", {{0, 1e300, -1e300, 1e300}, {0, 1e300, 1e300, -1e300}}},
      {"infinite", {{0, inf, 0, 10}, {0, 0, 0, 0}}},
      {"not a number", {{0, nan, 0, 10}, {0, 0, nan, 0}}},
      {"a point", {{5, 5, 5, 5}, {5, 5, 5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int remaining = 24;
    double t = FindBezierParamForLength(c.curve, remaining);
    // Comparisons with a NaN are false, so these two checks also fail if the parameter itself
    // comes out as not a number.
    EXPECT_GE(t, 0.0);
    EXPECT_LE(t, 1.0);
    EXPECT_LE(remaining, 24);
  }
  // A real curve: half of a straight 48-pixel curve is at t = 0.5.
  BezierF line{{0, 16, 32, 48}, {0, 0, 0, 0}};
  int remaining = 24;
  EXPECT_NEAR(FindBezierParamForLength(line, remaining), 0.5, 0.02);
  EXPECT_EQ(remaining, 0);
  remaining = 100;
  // A length beyond the curve gives its end, and the part not used stays in remaining for whatever
  // follows: 100 - 48 = 52.
  EXPECT_DOUBLE_EQ(FindBezierParamForLength(line, remaining), 1.0);
  EXPECT_EQ(remaining, 52);
}

TEST(GDIDraw, WideDashedLinesAreStrokedDashByDash) {
  Canvas cv(120, 20);
  GDIDrawC draw;
  draw.Attach(cv.dc.get());
  draw.SetColour(kBlack);
  draw.SetLineStyle(1, 5, true);
  EXPECT_FALSE(draw.plain());
  draw.Line(0, 10, 100, 10);
  // Style 1 at width 5 is 48 on and 16 off, so 47 is the last column of the first dash and 64 the
  // first of the second. Five pixels centred on row 10 cover rows 8 to 12.
  for (int x : {0, 24, 47, 64, 80, 99}) {
    SCOPED_TRACE(x);
    for (int y = 8; y <= 12; ++y) EXPECT_EQ(cv.At(x, y), kBlack) << y;
    EXPECT_EQ(cv.At(x, 6), kWhite);
    EXPECT_EQ(cv.At(x, 14), kWhite);
  }
  for (int x : {48, 56, 63, 100, 104}) EXPECT_EQ(cv.At(x, 10), kWhite) << x;
}

// With the flag set, a solid line of any listed width and any listed style at width 1 are plain.
// With it clear, even a solid line is not. The answer needs no device context.
TEST(GDIDraw, SolidAndOnePixelLinesUseThePlainPens) {
  struct Case {
    int style, width;
    bool allow, plain;
  } cases[] = {
      {0, 7, true, true},  {1, 1, true, true},    {3, 1, true, true},  {1, 2, true, false},
      {0, 7, false, false}, {-1, 1, true, true}, {-1, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.width << " " << c.allow);
    GDIDrawC draw;
    draw.SetLineStyle(c.style, c.width, c.allow);
    EXPECT_EQ(draw.plain(), c.plain);
  }
  // A dashed line of width 1 follows the device pen's pattern (18 on, 6 off), not the cut one
  // (24 on, 8 off).
  Canvas cv(60, 3);
  GDIDrawC draw;
  draw.Attach(cv.dc.get());
  // In opaque mode GDI fills a dashed pen's gaps with the background colour. Transparent mode
  // leaves the canvas showing, so a white pixel really is a gap.
  cv.dc->SetBkMode(TRANSPARENT);
  draw.SetLineStyle(1, 1, true);
  draw.Line(0, 1, 60, 1);
  EXPECT_EQ(cv.At(17, 1), kBlack);
  // Columns 20 and 26 tell the two patterns apart: with 24 on and 8 off, 20 would be black and 26
  // white.
  EXPECT_EQ(cv.At(20, 1), kWhite);
  EXPECT_EQ(cv.At(26, 1), kBlack);
}

TEST(GDIDraw, WithoutOutlineShapesOnlyFill) {
  auto brush = Brush::CreateSolid(kRed);
  // Without an outline, width 1 counts as plain and a wider one does not, so the two widths take
  // both ways of drawing.
  for (int width : {1, 6}) {
    SCOPED_TRACE(width);
    Canvas cv(60, 60);
    GDIDrawC draw;
    draw.Attach(cv.dc.get());
    draw.SetLineStyle(-1, width, true);
    draw.Rectangle(5, 5, 25, 25, brush.get());
    draw.Ellipse(30, 5, 55, 25, brush.get());
    VPoint tri[] = {{5, 30}, {25, 30}, {5, 50}};
    draw.Polygon(tri, 3, brush.get());
    draw.Pie(30, 30, 55, 55, 55, 42, 42, 30, brush.get());
    draw.Line(0, 58, 60, 58);
    draw.Arc(30, 30, 55, 55, 55, 42, 42, 30);
    EXPECT_EQ(cv.Count(kBlack), 0);
    EXPECT_EQ(cv.At(15, 15), kRed);
    EXPECT_EQ(cv.At(42, 15), kRed);
    EXPECT_EQ(cv.At(8, 33), kRed);
    EXPECT_EQ(cv.At(47, 38), kRed);
    EXPECT_EQ(cv.At(36, 48), kWhite);  // outside the pie's wedge
  }
}

TEST(GDIDraw, FillsShrinkOnATransparentBackgroundAndGrowOnAnOpaqueOne) {
  auto brush = Brush::CreateSolid(kRed);
  struct Case {
    int mode;
    VRect fill;
  } cases[] = {
      {TRANSPARENT, {12, 12, 28, 28}},  // shrunk by 2, right and bottom one pixel less
      {OPAQUE, {8, 8, 32, 32}},         // grown by 2, right and bottom one pixel less
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Canvas cv(40, 40);
    cv.dc->SetBkMode(c.mode);
    GDIDrawC draw;
    draw.Attach(cv.dc.get());
    draw.SetLineStyle(-1, 4, true);
    draw.Rectangle(10, 10, 30, 30, brush.get());
    EXPECT_EQ(cv.Extent(kRed), c.fill);
    // An area equal to the extent shows that the fill has no holes: 16 * 16 = 256 pixels when
    // shrunk, 24 * 24 = 576 when grown.
    EXPECT_EQ(cv.Count(kRed), c.fill.Width() * c.fill.Height());
  }
}

TEST(GDIDraw, WideOutlinesSurroundTheFill) {
  auto brush = Brush::CreateSolid(kRed);
  Canvas cv(60, 60);
  cv.dc->SetBkMode(TRANSPARENT);
  GDIDrawC draw;
  draw.Attach(cv.dc.get());
  draw.SetLineStyle(2, 4, true);  // dotted, 8 on and 8 off
  draw.Rectangle(10, 10, 50, 50, brush.get());
  EXPECT_EQ(cv.At(30, 30), kRed);
  // The outline is 4 pixels wide, centred on the box's edges, with flat dash ends.
  EXPECT_EQ(cv.At(12, 8), kBlack);
  EXPECT_EQ(cv.At(12, 11), kBlack);
  EXPECT_EQ(cv.At(12, 12), kRed);
  EXPECT_EQ(cv.At(12, 6), kWhite);
  VRect ink = cv.Extent(kBlack);
  EXPECT_GE(ink.left, 6);
  EXPECT_LE(ink.right, 53);
  int gaps = 0;
  // The shrunken fill starts at row 12, so a gap in row 10 shows the white canvas and not red.
  for (int x = 10; x < 50; ++x) gaps += cv.At(x, 10) == kWhite;
  EXPECT_GT(gaps, 10);  // dotted, not solid
}

TEST(GDIDraw, PieRegionsFollowTheRaysCounterclockwise) {
  Canvas cv(10, 10);
  GDIDrawC draw;
  Region r;
  VPoint e1, e2;
  // Without an attached context the call must fail.
  EXPECT_FALSE(draw.PieRegion({0, 0, 100, 100}, {100, 50}, {50, 0}, r, e1, e2));
  draw.Attach(cv.dc.get());
  draw.SetLineStyle(0, 1, true);
  // The ends lie on the box widened by one pixel, from -1 to 101. Off the axes, the top side gives
  // -1 + 0.5 = -0.5, which truncates to 0. Only a point's direction from the centre counts: (50,
  // 80) lies inside the box and still gives the end (50, 101). The region is a wedge of the box,
  // not of the ellipse, so it can hold corners such as (100, 0).
  struct Case {
    const char* name;
    VPoint p1, p2;
    VPoint end1, end2;
    std::vector<VPoint> inside, outside;
  } cases[] = {
      {"right to top", {100, 50}, {50, 0}, {101, 50}, {50, -1}, {{75, 25}, {100, 0}},
       {{25, 25}, {75, 75}, {25, 75}}},
      // Ends off the axes are rounded by adding a half and truncating, so those on the top side
      // land a pixel inside the widened box.
      {"same side, second after first", {70, 0}, {30, 0}, {70, 0}, {31, 0}, {{50, 10}},
       {{50, 90}, {10, 50}, {90, 50}}},
      {"same side, second before first", {30, 0}, {70, 0}, {31, 0}, {70, 0},
       {{50, 90}, {10, 50}, {90, 50}}, {{50, 10}}},
      {"top to bottom through the left", {50, 0}, {50, 80}, {50, -1}, {50, 101},
       {{25, 50}, {0, 0}, {0, 100}}, {{75, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same region goes through every case, so the call has to replace its contents. Leftovers
    // of the second case would put (50, 10) inside the third.
    ASSERT_TRUE(draw.PieRegion({0, 0, 100, 100}, c.p1, c.p2, r, e1, e2));
    EXPECT_EQ(e1, c.end1);
    EXPECT_EQ(e2, c.end2);
    for (const VPoint& p : c.inside) EXPECT_TRUE(r.Contains(p)) << p.x << "," << p.y;
    for (const VPoint& p : c.outside) EXPECT_FALSE(r.Contains(p)) << p.x << "," << p.y;
  }
}

TEST(GDIDraw, DashedArcsAndPiesStayInsideTheirWedge) {
  auto brush = Brush::CreateSolid(kRed);
  Canvas cv(110, 110);
  cv.dc->SetBkMode(TRANSPARENT);
  GDIDrawC draw;
  draw.Attach(cv.dc.get());
  draw.SetLineStyle(1, 6, true);
  draw.Arc(5, 5, 105, 105, 105, 55, 55, 5);  // the upper-right quarter
  VRect ink = cv.Extent(kBlack);
  EXPECT_GE(ink.left, 50);
  EXPECT_LE(ink.bottom, 60);
  EXPECT_GT(cv.Count(kBlack), 100);

  Canvas pie(110, 110);
  pie.dc->SetBkMode(TRANSPARENT);
  // The line style is not set again: it survives the change of context.
  draw.Attach(pie.dc.get());
  draw.Pie(5, 5, 105, 105, 105, 55, 55, 5, brush.get());
  EXPECT_EQ(pie.At(75, 35), kRed);
  EXPECT_EQ(pie.At(35, 75), kWhite);
  EXPECT_EQ(pie.At(80, 55), kBlack);  // on the horizontal radius
  EXPECT_EQ(pie.At(55, 45), kBlack);  // on the vertical radius
  VRect pie_ink = pie.Extent(kBlack);
  EXPECT_GE(pie_ink.left, 50);
  EXPECT_LE(pie_ink.bottom, 60);
}

TEST(GDIDraw, NothingHappensWithoutADeviceContext) {
  GDIDrawC draw;
  Dc empty;
  // A default-made context has no bitmap behind it. Drawing on it must do nothing and leave the
  // object usable for the real canvas that follows. A null brush means no fill.
  draw.Attach(&empty);
  draw.SetLineStyle(1, 5, true);
  draw.Line(0, 0, 10, 10);
  draw.Rectangle(0, 0, 10, 10, nullptr);
  Canvas cv(20, 20);
  draw.Attach(cv.dc.get());
  draw.Ellipse(2, 2, 18, 18, nullptr);
  EXPECT_GT(cv.Count(kBlack), 0);
}

}  // namespace
