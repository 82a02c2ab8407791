/*
 * Follows a shape from its defining points to the geometry points that SDORubberC derives from
 * them, and from there through hit tests, drags, painting and the stored byte record. Most tests
 * build a Shape, which makes the calls in a fixed order: style, first point, further points,
 * finished flag, ComputeGeometry. Handle numbers are indexes into the geometry points, so one
 * numbering runs through the hit tests, the drags and the expected coordinates. The Shift key is a
 * field of the fake view.
 */
#include "content/drawing/sdorubber.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "tests/content/drawing/sdo_fakes.h"
#include "tests/support/gfx_support.h"

namespace {

using vt_test::FakeLayout;
using vt_test::FakeView;

// A finished shape of a kind drawn from `a` to `b` (and further points for polylines).
struct Shape {
  // The list must not be empty, since its first point is read without a check. Geometry comes last
  // because it is derived from the kind and the points.
  Shape(int kind, std::vector<VPoint> points) : shape(&layout, &view, &coord) {
    GetAppEnv().SetHandleMode(2);  // 5-pixel handles
    shape.SetStyle(kind, 1, 1, 0, 0, 0xFFFFFF, 0xFFFFFF, 0);
    shape.SetFirstPoint(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) shape.AddPoint(points[i].x, points[i].y);
    shape.SetFinished(1);
    shape.ComputeGeometry();
  }
  FakeView view;
  FakeLayout layout;
  VCoordC coord;
  SDORubberC shape;
};

TEST(SDORubberTest, NewShapeDefaults) {
  FakeView view;
  VCoordC coord;
  SDORubberC s(nullptr, &view, &coord);
  EXPECT_EQ(s.GetKind(), SDORubberC::kNew);
  EXPECT_FALSE(s.IsFinished());
  int pen_style, width, brush, transparent;
  COLORREF colour, brush_colour, back;
  s.GetStyle(&pen_style, &width, &colour, &brush, &brush_colour, &back, &transparent);
  EXPECT_EQ(pen_style, 1);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(brush, 0);
  EXPECT_EQ(brush_colour, 0xFFFFFFu);
  int arc[4];
  s.GetArcPercents(arc);
  EXPECT_EQ(std::vector<int>(arc, arc + 4), (std::vector<int>{50, 10, 90, 50}));
  EXPECT_EQ(s.GetText().font.faceName, DefaultFontFaceName());
  EXPECT_EQ(s.GetText().font.size, 105);
  EXPECT_EQ(s.GetBoundRect(), VRect{});
  int handle;
  // A shape without points is hit nowhere, not even at (0, 0), the corner of its empty rectangle.
  EXPECT_EQ(s.HitTestPoint(0, 0, handle), 0);
}

TEST(SDORubberTest, GeometryPointsOfBoxKinds) {
  // Clockwise from the top-left corner: even indexes are corners and odd ones the middles of
  // edges, such as (10 + 60) / 2 = 35. The rectangle below is drawn backwards and must still give
  // this order.
  const std::vector<VPoint> eight{{10, 20}, {35, 20}, {60, 20}, {60, 45},
                                  {60, 70}, {35, 70}, {10, 70}, {10, 45}};
  {
    SCOPED_TRACE("a rectangle drawn from bottom-right to top-left");
    Shape s(SDORubberC::kRectangle, {{60, 70}, {10, 20}});
    EXPECT_EQ(s.shape.GetGeometryPoints(), eight);
    EXPECT_EQ(s.shape.GetBoundRect(), (VRect{10, 20, 60, 70}));
  }
  {
    SCOPED_TRACE("the corner handle comes from the second point as given");
    Shape s(SDORubberC::kRoundRect, {{60, 70}, {10, 20}});
    ASSERT_EQ(s.shape.GetGeometryPoints().size(), 9u);
    // Gives (-6, 4), outside the box: the handle is placed 16 left of and above the second point,
    // which is the top-left corner here.
    EXPECT_EQ(s.shape.GetGeometryPoints()[8], (VPoint{10 - 16, 20 - 16}));
    EXPECT_EQ(s.shape.GetBoundRect(), (VRect{10, 20, 60, 70})) << "the corner handle is left out";
  }
  {
    SCOPED_TRACE("arc handles at the default percentages whatever is stored");
    Shape s(SDORubberC::kPie, {{0, 0}, {100, 100}});
    s.shape.SetFinished(0);
    s.shape.SetArcPercents(0, 0, 100, 100);
    s.shape.SetFinished(1);
    s.shape.ComputeGeometry();
    const auto& g = s.shape.GetGeometryPoints();
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[8], (VPoint{49, 9}));  // 99 x 50 / 100, 99 x 10 / 100
    EXPECT_EQ(g[9], (VPoint{89, 49}));
    // The next resize by a box handle puts them at the stored percentages.
    s.shape.BeginDrag(100, 100, SDORubberC::kDragHandle, 4);
    s.shape.DragTo(101, 101, 0);
    // The box is now 101 wide and high, and 0 and 100 percent of it give 0 and 101; resizing takes
    // the full extent, not one less.
    EXPECT_EQ(s.shape.GetGeometryPoints()[8], (VPoint{0, 0}));
    EXPECT_EQ(s.shape.GetGeometryPoints()[9], (VPoint{101, 101}));
  }
}

// A result of 2 means the body and 0 a miss; 1 is kept for handles, which these probes avoid.
// Shapes have a margin, so points slightly outside still count: for the rectangle 5 pixels hit and
// 6 do not.
TEST(SDORubberTest, BodyHitTests) {
  struct Case {
    const char* name;
    int kind;
    std::vector<VPoint> points;
    VPoint probe;
    int expected;
  } cases[] = {
      {"5 left of a rectangle", SDORubberC::kRectangle, {{100, 100}, {200, 150}}, {95, 120}, 2},
      {"6 left of a rectangle", SDORubberC::kRectangle, {{100, 100}, {200, 150}}, {94, 120}, 0},
      {"inside the ellipse of an arc", SDORubberC::kArc, {{100, 100}, {200, 200}}, {150, 160}, 2},
      {"outside the ellipse of an arc", SDORubberC::kArc, {{100, 100}, {200, 200}}, {108, 108}, 0},
      {"4 below a line", SDORubberC::kLine, {{100, 100}, {200, 100}}, {150, 104}, 2},
      {"7 below a line", SDORubberC::kLine, {{100, 100}, {200, 100}}, {150, 107}, 0},
      {"past the end of a line", SDORubberC::kLine, {{100, 100}, {200, 100}}, {150 + 60, 100}, 0},
      {"inside a polygon", SDORubberC::kPolygon, {{100, 100}, {200, 100}, {150, 200}}, {150, 130}, 2},
      {"near the closing edge of a polygon", SDORubberC::kPolygon, {{100, 100}, {200, 100}, {150, 200}}, {124, 152}, 2},
      {"corner of a rounded rectangle", SDORubberC::kRoundRect, {{100, 100}, {200, 200}}, {96, 102}, 0},
      {"edge of a rounded rectangle", SDORubberC::kRoundRect, {{100, 100}, {200, 200}}, {96, 140}, 2},
  };
  // An arc is hit anywhere in its ellipse, not just along the curve. The polygon's closing edge
  // runs through x = 126 at y = 152, so the probe at 124 is outside but near enough. On the
  // rounded rectangle the same 4 pixels to the left hit at y = 140 and miss at y = 102, where the
  // corner curves away.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape s(c.kind, c.points);
    int handle = -1;
    EXPECT_EQ(s.shape.HitTestPoint(c.probe.x, c.probe.y, handle), c.expected) << handle;
  }
}

TEST(SDORubberTest, HandlesAreHitFirstAndStayOutsideAnInvertedBox) {
  Shape s(SDORubberC::kRectangle, {{100, 100}, {200, 150}});
  std::vector<VRect> rects;
  s.shape.GetHandleRects(rects);
  ASSERT_EQ(rects.size(), 8u);
  // Handle 0 is a 5-pixel square centred on (100, 100), then pushed 2 left and 2 up: {96, 96, 101,
  // 101}. Handle 7, in the middle of the left edge, is pushed left only: {96, 123, 101, 128}.
  EXPECT_EQ(rects[0], (VRect{100 - 2 - 2, 100 - 2 - 2, 100 + 3 - 2, 100 + 3 - 2}));
  EXPECT_EQ(rects[7], (VRect{100 - 2 - 2, 125 - 2, 100 + 3 - 2, 125 + 3}));
  int handle = -1;
  // This pixel is (200, 150), the corner of the box itself, so it shows that handles are tested
  // before the body.
  EXPECT_EQ(s.shape.HitTestPoint(rects[4].left, rects[4].top, handle), 1);
  EXPECT_EQ(handle, 4);
  // Drag the left-middle handle past the right edge: the box turns inside out.
  s.shape.BeginDrag(100, 125, SDORubberC::kDragHandle, 7);
  s.shape.DragTo(260, 125, 0);
  const auto& g = s.shape.GetGeometryPoints();
  // Points keep their indexes during a drag: index 0 stays on the dragged edge though that is now
  // the right one. The push follows the side a point is really on, so handle 7 goes right (260 - 2
  // + 2) and handle 3 goes left (200 - 2 - 2).
  EXPECT_EQ(g[0].x, 260);
  EXPECT_EQ(g[2].x, 200);
  s.shape.GetHandleRects(rects);
  EXPECT_EQ(rects[7].left, 260) << "the left-middle handle sits right of its point now";
  EXPECT_EQ(rects[3].left, 196) << "and the right-middle one left of its point";
}

// Lines turn to the nearest multiple of 45 degrees. The diagonal gets the mean of both extents,
// (100 + 58) / 2 = 79, while a level or upright line keeps its longer one. Boxes use the shorter
// extent for both sides and keep each sign, so (-30, 90) becomes (-30, 30).
TEST(SDORubberTest, ShiftConstrainsLinesAndBoxes) {
  struct Case {
    const char* name;
    int kind;
    VPoint p;
    VPoint expected;
  } cases[] = {
      {"line at 30 degrees becomes 45", SDORubberC::kLine, {100, 58}, {79, 79}},
      {"line at 20 degrees becomes horizontal", SDORubberC::kLine, {100, 36}, {100, 0}},
      {"line at 80 degrees becomes vertical", SDORubberC::kLine, {10, 57}, {0, 57}},
      {"line up and left at 135 degrees", SDORubberC::kLine, {-50, -50}, {-50, -50}},
      {"box becomes a square", SDORubberC::kRectangle, {100, 40}, {40, 40}},
      {"box, negative direction", SDORubberC::kEllipse, {-30, 90}, {-30, 30}},
      {"strings are not constrained", SDORubberC::kString, {100, 40}, {100, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SDORubberC::ConstrainPoint(c.kind, {0, 0}, c.p), c.expected);
  }
  // While drawing, Shift acts on the last defining point.
  Shape s(SDORubberC::kLine, {{0, 0}, {0, 0}});
  // The helper leaves the shape finished, so it is opened again to act as one still being drawn.
  s.shape.SetFinished(0);
  s.view.shift = true;
  s.shape.MoveLastPoint(100, 36);
  EXPECT_EQ(s.shape.GetDefiningPoints()[1], (VPoint{100, 0}));
}

TEST(SDORubberTest, DraggingArcRoundnessAndSquareResize) {
  {
    SCOPED_TRACE("pie start handle to the right edge of a 100-wide box");
    Shape s(SDORubberC::kPie, {{0, 0}, {100, 60}});
    const VPoint start = s.shape.GetGeometryPoints()[8];
    s.shape.BeginDrag(start.x, start.y, SDORubberC::kDragHandle, 8);
    s.shape.DragTo(start.x + 500, start.y, 0);
    int arc[4];
    s.shape.GetArcPercents(arc);
    EXPECT_EQ(arc[0], 100);
    EXPECT_EQ(s.shape.GetGeometryPoints()[8].x, 100) << "clamped into the box";
  }
  {
    SCOPED_TRACE("corner handle of a rounded rectangle");
    Shape s(SDORubberC::kRoundRect, {{0, 0}, {100, 100}});
    s.shape.BeginDrag(84, 84, SDORubberC::kDragHandle, 8);
    s.shape.DragTo(74, 90, 0);
    // Roundness is the distance from the bottom-right corner: 100 - 74 = 26 and 100 - 90 = 10.
    // Dragging to x = 0 would give 100, but the value stops at half the width, 50.
    EXPECT_EQ(s.shape.GetRoundness(), (VPoint{26, 10}));
    s.shape.DragTo(0, 90, 0);
    EXPECT_EQ(s.shape.GetRoundness(), (VPoint{50, 10})) << "held to the box's right half";
  }
  {
    SCOPED_TRACE("Shift on a corner handle makes a square");
    Shape s(SDORubberC::kRectangle, {{0, 0}, {100, 50}});
    s.view.shift = true;
    s.shape.BeginDrag(100, 50, SDORubberC::kDragHandle, 4);
    s.shape.DragTo(140, 70, 0);
    EXPECT_EQ(s.shape.GetBoundRect(), (VRect{0, 0, 70, 70}));
  }
  {
    SCOPED_TRACE("Shift on an edge handle centres the other extent");
    Shape s(SDORubberC::kRectangle, {{0, 0}, {100, 50}});
    s.view.shift = true;
    s.shape.BeginDrag(100, 25, SDORubberC::kDragHandle, 3);
    s.shape.DragTo(80, 25, 0);
    // The width becomes 80, and the height follows it around the old middle at y = 25: 25 - 40 =
    // -15 and 25 + 40 = 65.
    EXPECT_EQ(s.shape.GetBoundRect(), (VRect{0, -15, 80, 65}));
  }
  {
    SCOPED_TRACE("moving snaps the first point to the grid");
    EditProfileC* p = GetAppEnv().GetEditProfile();
    bool grid, a, b, c, d;
    p->GetBarFlags(&grid, &a, &b, &c, &d);
    p->SetBarFlags(true, a, b, c, d);
    Shape s(SDORubberC::kLine, {{3, 4}, {50, 50}});
    s.shape.BeginDrag(20, 20, SDORubberC::kDragMove, -1);
    // The drag is (11, 2), which would put the first point at (14, 6); on a 10-pixel grid that is
    // (10, 10). The shift really applied, (7, 6), goes to the second point too, so the line keeps
    // its form and (50, 50) becomes (57, 56).
    s.shape.DragTo(31, 22, 1);
    p->SetBarFlags(grid, a, b, c, d);
    EXPECT_EQ(s.shape.GetGeometryPoints()[0], (VPoint{10, 10}));
    EXPECT_EQ(s.shape.GetGeometryPoints()[1], (VPoint{57, 56}));
  }
}

// The record of a black line from (10, 10) to (120, 60), written from the format's table.
std::string LineRecord() {
  std::string r;
  // Appends four bytes, highest first, whatever the machine's byte order.
  auto be = [&r](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) r += static_cast<char>((v >> s) & 0xFF);
  };
  be(1);           // kind
  be(1);           // pen style solid
  be(1);           // pen width
  be(0);           // pen colour
  be(0);           // brush style
  be(0xFFFFFF);    // brush colour
  be(0xFFFFFF);    // background colour
  r += '\0';       // transparent
  be(16);          // corner radius x
  be(16);          // corner radius y
  be(50);          // arc start x
  be(10);          // arc start y
  be(90);          // arc end x
  be(50);          // arc end y
  be(9);           // font record type
  // Counts the bytes from the face name to the alignment: 14 for the name with its ending zero, 3
  // flags, 4 size, 4 text colour, 1 fill, 4 background, 1 vertical, 4 gap, 4 alignment. The line
  // height after them is not included. A face name of another length needs a new number here.
  be(39);          // font record body length
  r += platform::text::Sjis("ＭＳ ゴシック") + std::string(1, '\0');
  r += std::string("\0\0\0", 3);  // bold, italic, underline
  be(105);                        // size
  be(0);                          // text colour
  r += '\1';                      // background fill
  be(0xFFFFFF);                   // background colour
  r += '\0';                      // vertical
  be(0);                          // line gap
  be(0);                          // alignment
  be(0);                          // line height
  r += '\0';                      // empty string
  be(2);                          // defining points
  be(10), be(10), be(120), be(60);
  be(2);  // geometry points
  be(10), be(10), be(120), be(60);
  return r;
}

TEST(SDORubberTest, RecordBytesMatchTheFormat) {
  Shape s(SDORubberC::kLine, {{10, 10}, {120, 60}});
  ByteArrayC bytes;
  s.shape.WriteBytes(bytes);
  EXPECT_EQ(bytes.ToBytes(), LineRecord());

  FakeView view;
  VCoordC coord;
  SDORubberC read(nullptr, &view, &coord);
  // ReadBytes advances the cursor past what it has read, so the second call below starts at the
  // end of the data and must fail.
  std::int64_t cursor = 0;
  const ByteArrayC data(LineRecord());
  ASSERT_TRUE(read.ReadBytes(cursor, data));
  EXPECT_EQ(cursor, data.GetSize());
  EXPECT_TRUE(read.IsFinished());
  EXPECT_EQ(read.GetKind(), SDORubberC::kLine);
  EXPECT_EQ(read.GetGeometryPoints(), s.shape.GetGeometryPoints());
  EXPECT_FALSE(read.ReadBytes(cursor, data)) << "at the end of the data";
}

TEST(SDORubberTest, RecordsRoundTripEveryField) {
  Shape s(SDORubberC::kPie, {{5, 6}, {70, 80}});
  s.shape.SetStyle(SDORubberC::kPie, 4, 3, RGB(1, 2, 3), 5, RGB(4, 5, 6), RGB(7, 8, 9), 1);
  s.shape.SetArcPercents(10, 20, 30, 40);
  ILLUST_TEXT_INFO text;
  text.font.underline = 1;
  text.font.faceName = "Face";
  text.lineHeight = 22;
  text.text = platform::text::Sjis("線\r\nline");
  s.shape.SetTextInfo(text);
  ByteArrayC first, second;
  s.shape.WriteBytes(first);
  FakeView view;
  VCoordC coord;
  SDORubberC copy(nullptr, &view, &coord);
  std::int64_t cursor = 0;
  ASSERT_TRUE(copy.ReadBytes(cursor, first));
  copy.WriteBytes(second);
  EXPECT_EQ(first, second);
  // Comparing the two records cannot reveal a field that WriteBytes leaves out, as it would be
  // missing from both; the text is therefore compared directly.
  EXPECT_EQ(copy.GetText(), text) << "underline survives";
}

TEST(SDORubberTest, DamagedRecordsStayInsideTheData) {
  // A point count of two billion with four points of data reads what is there.
  std::string r = LineRecord();
  r.replace(r.size() - 4 - 16 - 4, 4, std::string("\x7F\xFF\xFF\xFF", 4));
  FakeView view;
  VCoordC coord;
  SDORubberC s(nullptr, &view, &coord);
  std::int64_t cursor = 0;
  const ByteArrayC data(r);
  ASSERT_TRUE(s.ReadBytes(cursor, data));
  EXPECT_LE(s.GetGeometryPoints().size(), 3u);
  // Coordinates far out of range are held inside the shape range.
  std::string far = LineRecord();
  // The last 16 bytes are the two geometry points, so this overwrites the first x with the lowest
  // signed 32-bit value.
  far.replace(far.size() - 16, 4, std::string("\x80\x00\x00\x00", 4));
  cursor = 0;
  ASSERT_TRUE(s.ReadBytes(cursor, ByteArrayC(far)));
  EXPECT_EQ(s.GetGeometryPoints()[0].x, -kMaxShapeCoordinate);
}

TEST(SDORubberTest, PaintsShapesAndHandles) {
  vt_test::UseProjectFonts();
  auto bitmap = platform::gfx::Bitmap::Create(120, 80);
  ASSERT_TRUE(bitmap);
  platform::gfx::Dc dc(bitmap.get());
  {
    SCOPED_TRACE("a rectangle of zero height is a horizontal line");
    bitmap->Fill(0xFFFFFF);
    Shape s(SDORubberC::kRectangle, {{10, 30}, {90, 30}});
    s.shape.Draw(&dc, 0);
    EXPECT_EQ(bitmap->GetPixel(50, 30), 0u);
    EXPECT_EQ(bitmap->GetPixel(50, 31), 0xFFFFFFu);
  }
  {
    SCOPED_TRACE("a filled ellipse with handles while selected, none for output");
    bitmap->Fill(0xFFFFFF);
    Shape s(SDORubberC::kEllipse, {{20, 10}, {100, 70}});
    s.shape.SetStyle(SDORubberC::kEllipse, 1, 1, RGB(0, 0, 255), 1, RGB(0, 255, 0), 0, 0);
    s.shape.SetTracked(1);
    s.shape.Draw(&dc, 0);
    EXPECT_EQ(bitmap->GetPixel(60, 40), RGB(0, 255, 0));
    // With 5-pixel handles the top-left one covers {16, 6, 21, 11}. (18, 8) is its centre and lies
    // outside the ellipse's box, so only the handle can colour it.
    EXPECT_EQ(bitmap->GetPixel(20 - 2, 10 - 2), 0u) << "the top-left handle, black";
    bitmap->Fill(0xFFFFFF);
    s.shape.SetOutputFlag(1);
    s.shape.Draw(&dc, 0);
    EXPECT_EQ(bitmap->GetPixel(20 - 2, 10 - 2), 0xFFFFFFu);
  }
  {
    SCOPED_TRACE("a string fills its box with the background colour and draws its text");
    bitmap->Fill(0xFFFFFF);
    Shape s(SDORubberC::kString, {{10, 10}, {110, 40}});
    ILLUST_TEXT_INFO text;
    text.font.backColor = RGB(255, 255, 0);
    text.font.textColor = RGB(255, 0, 0);
    text.lineHeight = 16;
    text.text = "HH";
    s.shape.SetTextInfo(text);
    s.shape.Draw(&dc, 0);
    EXPECT_EQ(bitmap->GetPixel(100, 35), RGB(255, 255, 0));
    int red = 0;  // text is antialiased: reddish pixels
    for (int y = 10; y < 26; ++y)
      for (int x = 10; x < 40; ++x) {
        const COLORREF c = bitmap->GetPixel(x, y);
        // The yellow background has full green, so the limit on green keeps it out of the count.
        red += GetRValue(c) > 200 && GetGValue(c) < 100;
      }
    EXPECT_GT(red, 10);
  }
}

}  // namespace
