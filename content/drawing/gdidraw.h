// Outlines and fills of drawing shapes with dash styles at any line width. Solid lines and lines
// one pixel wide use the device context's own pens; any other dashed outline is cut into its
// dashes here (straight segments pixel by pixel, Bezier curves by length) and the dashes are
// stroked at once with a flat-ended pen of the full width, so wide dashed lines keep their
// pattern. All coordinates are device pixels.
#pragma once

#include <vector>

#include "platform/gfx/dc.h"
#include "platform/types.h"

// A cubic Bezier curve in floating point: start, two controls, end.
struct BezierF {
  double x[4];
  double y[4];
};

// The two parts of the curve cut at parameter t (de Casteljau).
void SplitBezierAt(const BezierF& curve, double t, BezierF& first, BezierF& second);
// The parameter at which the curve has run `remaining` pixels from its start (1 when it is
// shorter); `remaining` is lowered by the length consumed, so it reaches 0 when the curve was
// long enough. Flat pieces are measured by their control polygon within half a pixel; the
// subdivision stops at a fixed depth, so a degenerate curve cannot recurse without end.
double FindBezierParamForLength(const BezierF& curve, int& remaining);

// The dash lengths, on and off alternating and starting with on, of a line style (1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot) at a width: in units of 1 up to width 3, of width / 2 above. Empty
// for the other styles.
std::vector<int> DashPatternFor(int line_style, int width);

// Walks straight and Bezier segments through a dash pattern and emits each dash as a figure of
// the device context's path (MoveTo at a dash's start, LineTo or PolyBezierTo along it).
// Without a pattern every segment goes to the device context whole.
class DashWalker {
 public:
  void Attach(platform::gfx::Dc* dc) { dc_ = dc; }
  // Copies the lengths; a pattern with a length of 0 or less counts as no pattern.
  void SetPattern(const std::vector<int>& lengths);
  // Back to the start of the pattern: index 0, a full first length.
  void Reset();
  // Starts a figure: the pattern starts again with a full dash.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // A cubic Bezier from the current point through the three points.
  void BezierTo(const VPoint points[3]);
  VPoint current() const { return current_; }

 private:
  void Advance();

  platform::gfx::Dc* dc_ = nullptr;
  std::vector<int> lengths_;
  int index_ = 0;
  int remaining_ = 0;
  VPoint current_;
};

class GDIDrawC {
 public:
  // Passed to StrokeCurrentPath for the line colour.
  static constexpr COLORREF kLineColour = 0xFF000000;

  GDIDrawC() = default;
  virtual ~GDIDrawC() = default;

  // Binds the device context (not when it is missing or has nothing to draw on) and restarts the
  // dash pattern.
  void Attach(platform::gfx::Dc* dc);
  // Line style -1 none, 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot. With `allow_plain`
  // solid lines and lines of width 1 use the device context's pens.
  void SetLineStyle(int line_style, int width, bool allow_plain);
  void SetColour(COLORREF colour) { colour_ = colour; }

  // The primitives do nothing without a device context. A null brush fills nothing. Line style
  // -1 draws no outline: Line and Polyline draw nothing, the others only fill.
  void Line(int x1, int y1, int x2, int y2);
  void Polyline(const VPoint* points, int count);
  void Rectangle(int left, int top, int right, int bottom, const platform::gfx::Brush* brush);
  void RoundRect(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height,
                 const platform::gfx::Brush* brush);
  void Ellipse(int left, int top, int right, int bottom, const platform::gfx::Brush* brush);
  void Polygon(const VPoint* points, int count, const platform::gfx::Brush* brush);
  // The wedge of the box's ellipse counterclockwise from the ray through (x1, y1) to the ray
  // through (x2, y2), outlined with its two radii.
  void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2,
           const platform::gfx::Brush* brush);
  // The same part of the ellipse's outline alone.
  void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);

  // Strokes the device context's current path with a flat-ended, mitre-joined pen of the line
  // width in the colour (kLineColour: the line colour).
  void StrokeCurrentPath(COLORREF colour);
  // The wedge of the box widened by the line width, from its centre through the two rays out to
  // the box's border, as a region in device pixels, with the two points where the rays leave the
  // box. False without a device context.
  bool PieRegion(const VRect& box, VPoint p1, VPoint p2, platform::gfx::Region& region,
                 VPoint& end1, VPoint& end2) const;

  int width() const { return width_; }
  int line_style() const { return style_; }
  bool plain() const { return plain_; }

 private:
  bool Usable() const { return dc_ && dc_->HasTarget(); }
  // Draws with a pen of the line style, width and colour and the brush (hollow when none);
  // false when no such pen can be made.
  template <class Call>
  bool DrawPlain(const platform::gfx::Brush* brush, Call call);
  // The fill of a shape without outline, on the box widened by the pen's reach.
  template <class Call>
  void FillWidened(const platform::gfx::Brush* brush, int left, int top, int right, int bottom,
                   Call call);
  void PathEllipse(int left, int top, int right, int bottom, const platform::gfx::Brush* brush);

  int width_ = 1;
  int style_ = 0;
  COLORREF colour_ = 0;
  bool plain_ = true;
  platform::gfx::Dc* dc_ = nullptr;
  DashWalker walker_;
};
