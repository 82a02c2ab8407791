/*
 * Draws lines, boxes, ellipses, polygons, arcs and pies with outlines that may be both wide and
 * dashed. SetLineStyle chooses between two routes: an ordinary pen through DrawPlain, or a path
 * whose dashes DashWalker cuts itself. On the path route a shape is filled first, then the
 * walker's moves and lines are recorded between BeginPath and EndPath, and StrokeCurrentPath
 * strokes them with a solid wide pen. The walker keeps its place in the dash pattern from one
 * segment to the next, so dashes run on around corners until the next MoveTo.
 */
#include "content/drawing/gdidraw.h"

#include <algorithm>
#include <cmath>
#include <memory>

using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;
using platform::gfx::Region;

namespace {

// Deeper than any real curve needs (a piece is 1/16777216 of the curve there); beyond it a piece
// counts as flat, so curves with absurd or broken coordinates still end.
constexpr int kMaxBezierDepth = 24;
// Segments longer than this (in pixels) are not cut into dashes but drawn whole: no screen is that
// large, and a damaged drawing must not make the editor walk billions of pixels.
constexpr int kMaxDashedExtent = 1 << 16;

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

void SplitBezierHalf(const BezierF& c, BezierF& a, BezierF& b) { SplitBezierAt(c, 0.5, a, b); }

// Adds whole flat pieces of the curve to `length` and their parameter spans to `t` until the
// length reaches `target` (which is then set to 0).
void MeasureBezier(const BezierF& c, double tolerance, double& target, double& t, double& length,
                   int depth) {
  // A target of 0 is the stop signal shared by the whole recursion; t and length then hold the
  // final result.
  if (target == 0) return;
  double polygon = Distance(c.x[0], c.y[0], c.x[1], c.y[1]) +
                   Distance(c.x[1], c.y[1], c.x[2], c.y[2]) +
                   Distance(c.x[2], c.y[2], c.x[3], c.y[3]);
  double chord = Distance(c.x[0], c.y[0], c.x[3], c.y[3]);
  if (!std::isfinite(polygon) || !std::isfinite(chord)) {
    // Broken coordinates: the piece is taken whole and the measuring stops.
    t += std::ldexp(1.0, -depth);
    target = 0;
    return;
  }
  if (depth >= kMaxBezierDepth) {
    // As deep as measuring goes: the piece counts as flat, and reaching past the target counts
    // as reaching it, so the rest of the curve is not visited piece by piece.
    length += polygon;
    t += std::ldexp(1.0, -depth);
    if (length + tolerance >= target) target = 0;
    return;
  }
  // The control polygon is never shorter than the curve and the chord never longer, so their
  // difference bounds the error of taking the polygon as the length.
  bool flat = polygon - chord <= tolerance;
  bool fits = length + polygon <= target + tolerance;
  if (flat && fits) {
    length += polygon;
    t += std::ldexp(1.0, -depth);
    if (std::fabs(length - target) <= tolerance) target = 0;
    return;
  }
  // A flat piece that overshoots the target is halved too, so the end is found by bisection. On a
  // straight, evenly spaced curve 10 pixels long, with target 4 and tolerance 0.5, pieces of 2.5
  // and 1.25 are taken: length 3.75 is close enough and t is 0.25 + 0.125 = 0.375.
  BezierF a, b;
  SplitBezierHalf(c, a, b);
  MeasureBezier(a, tolerance, target, t, length, depth + 1);
  // The second half follows the first along the curve, so it counts only if the first half did not
  // reach the target.
  if (target != 0) MeasureBezier(b, tolerance, target, t, length, depth + 1);
}

int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

// De Casteljau's construction: repeated interpolation between neighbouring control points yields
// both halves, which meet at mid and together trace the same curve. `first` must not be the same
// object as `c`, because p[3] is still read after f[3] is written.
void SplitBezierAt(const BezierF& c, double t, BezierF& first, BezierF& second) {
  auto lerp = [t](double a, double b) { return a + (b - a) * t; };
  for (int axis = 0; axis < 2; ++axis) {
    const double* p = axis == 0 ? c.x : c.y;
    double* f = axis == 0 ? first.x : first.y;
    double* s = axis == 0 ? second.x : second.y;
    double p01 = lerp(p[0], p[1]), p12 = lerp(p[1], p[2]), p23 = lerp(p[2], p[3]);
    double p012 = lerp(p01, p12), p123 = lerp(p12, p23);
    double mid = lerp(p012, p123);
    f[0] = p[0];
    f[1] = p01;
    f[2] = p012;
    f[3] = mid;
    s[0] = mid;
    s[1] = p123;
    s[2] = p23;
    s[3] = p[3];
  }
}

// Returns the parameter at which `remaining` pixels of the curve are used up, and subtracts the
// pixels consumed. If the curve is shorter than that, the result is 1 and `remaining` keeps what
// is left for the next segment.
double FindBezierParamForLength(const BezierF& curve, int& remaining) {
  double target = remaining;
  double correction = 0;
  // The limit of 1e9 keeps the rounded coordinates within int. Example: a level straight curve
  // from x 10.4 to 30.4 with 2 pixels remaining is drawn from 10, so the correction is 20 - 20.4 =
  // -0.4 and the target 1.6. A length of 1.25 is found, which counts as 1.65 and rounds to the 2
  // pixels wanted.
  if (remaining < 3 && std::fabs(curve.x[0]) < 1e9 && std::fabs(curve.y[0]) < 1e9) {
    // Short ends: the drawn piece starts at the rounded start point, not the exact one.
    correction = Distance(curve.x[0], curve.y[0], curve.x[3], curve.y[3]) -
                 Distance(RoundHalfUp(curve.x[0]), RoundHalfUp(curve.y[0]), curve.x[3], curve.y[3]);
    target += correction;
  }
  double t = 0, length = 0;
  MeasureBezier(curve, 0.5, target, t, length, 0);
  double consumed = length - correction;
  // An unusable length leaves `remaining` as it was; BezierTo sees it still positive and ends its
  // loop.
  if (std::isfinite(consumed) && std::fabs(consumed) < kMaxDashedExtent)
    remaining -= RoundHalfUp(consumed);
  return std::clamp(t, 0.0, 1.0);
}

// Lengths alternate dash, gap, dash, gap and grow with the line: width 8 gives u = 4, so style 2
// becomes 16 on, 16 off. Each pattern needs an even number of entries, since the walker tells
// dashes from gaps by whether the index is even. An empty result means a solid line.
std::vector<int> DashPatternFor(int line_style, int width) {
  int u = width <= 3 ? 1 : width / 2;
  switch (line_style) {
    case 1: return {24 * u, 8 * u};
    case 2: return {4 * u, 4 * u};
    case 3: return {12 * u, 8 * u, 4 * u, 8 * u};
    case 4: return {12 * u, 4 * u, 4 * u, 4 * u, 4 * u, 4 * u};
    default: return {};
  }
}

// ---------------------------------------------------------------------------------------------

void DashWalker::SetPattern(const std::vector<int>& lengths) {
  // One length that is not positive discards the whole pattern and the line becomes solid, so each
  // dash or gap starts with at least one pixel to count down.
  lengths_ = lengths;
  if (std::any_of(lengths_.begin(), lengths_.end(), [](int n) { return n <= 0; }))
    lengths_.clear();
  Reset();
}

void DashWalker::Reset() {
  index_ = 0;
  remaining_ = lengths_.empty() ? 0 : lengths_[0];
}

// Needs a non-empty pattern, or the modulo would divide by zero; LineTo and BezierTo leave early
// when it is empty.
void DashWalker::Advance() {
  index_ = (index_ + 1) % static_cast<int>(lengths_.size());
  remaining_ = lengths_[static_cast<size_t>(index_)];
}

// Starting a new figure restarts the pattern, so it begins with a full first dash. Without a
// context the walker only keeps track of its position.
void DashWalker::MoveTo(int x, int y) {
  Reset();
  current_ = {x, y};
  if (dc_) dc_->MoveTo(x, y);
}

// Walks the segment pixel by pixel and counts dashes in steps along the longer axis, so a slanted
// dash is longer than its number says. With pattern 4, 4 a line from (0,0) to (10,0) draws 0 to 4
// and 8 to 10, and leaves 2 pixels of that dash for the next segment.
void DashWalker::LineTo(int x, int y) {
  int dx = std::abs(x - current_.x), dy = std::abs(y - current_.y);
  if (lengths_.empty() || std::max(dx, dy) > kMaxDashedExtent) {
    if (dc_) dc_->LineTo(x, y);
    current_ = {x, y};
    return;
  }
  int sx = x < current_.x ? -1 : 1, sy = y < current_.y ? -1 : 1;
  bool x_major = dx >= dy;
  int longer = x_major ? dx : dy, shorter = x_major ? dy : dx;
  int err = longer;
  VPoint p = current_;
  for (int step = 1; step <= longer; ++step) {
    if (x_major)
      p.x += sx;
    else
      p.y += sy;
    // Bresenham's error term: from (0,0) to (4,2) it runs 4, 2, 0, and at 0 the shorter axis takes
    // a step and 4 is added back. The walk passes (1,0), (2,1), (3,1) and ends exactly on (4,2).
    err -= shorter;
    if (err <= 0) {
      if (x_major)
        p.y += sy;
      else
        p.x += sx;
      err += longer;
    }
    if (--remaining_ <= 0) {
      Advance();
      if (dc_) {
        if (index_ % 2 == 1)
          dc_->LineTo(p.x, p.y);  // the dash ends here
        else
          dc_->MoveTo(p.x, p.y);  // the next dash starts here
      }
    }
  }
  // A dash still open at the end is drawn up to the corner; an open gap draws nothing.
  if (index_ % 2 == 0 && dc_) dc_->LineTo(x, y);
  current_ = {x, y};
}

void DashWalker::BezierTo(const VPoint points[3]) {
  BezierF curve{{double(current_.x), double(points[0].x), double(points[1].x), double(points[2].x)},
                {double(current_.y), double(points[0].y), double(points[1].y), double(points[2].y)}};
  // The control polygon is an upper bound for the curve's length, so this test also limits the
  // number of rounds below.
  double reach = Distance(curve.x[0], curve.y[0], curve.x[1], curve.y[1]) +
                 Distance(curve.x[1], curve.y[1], curve.x[2], curve.y[2]) +
                 Distance(curve.x[2], curve.y[2], curve.x[3], curve.y[3]);
  if (lengths_.empty() || reach > kMaxDashedExtent) {
    if (dc_) dc_->PolyBezierTo(points, 3);
    current_ = points[2];
    return;
  }
  // Each round cuts off the rest of the current dash or gap; the pieces are at most as many as
  // the dashes and gaps along the curve.
  for (int round = 0; round <= kMaxDashedExtent; ++round) {
    double t = FindBezierParamForLength(curve, remaining_);
    BezierF first, rest;
    SplitBezierAt(curve, t, first, rest);
    VPoint piece[3] = {{RoundHalfUp(first.x[1]), RoundHalfUp(first.y[1])},
                       {RoundHalfUp(first.x[2]), RoundHalfUp(first.y[2])},
                       {RoundHalfUp(first.x[3]), RoundHalfUp(first.y[3])}};
    if (dc_) {
      // A gap only moves the pen to the end of its piece; a dash is drawn as a curve of its own,
      // with its control points rounded to pixels.
      if (index_ % 2 == 1)
        dc_->MoveTo(piece[2].x, piece[2].y);
      else
        dc_->PolyBezierTo(piece, 3);
    }
    current_ = piece[2];
    curve = rest;
    // A positive rest means that the curve ended inside the current dash or gap, which the next
    // segment continues. If both end together, the next segment has to begin with the following
    // entry.
    if (remaining_ > 0 || t >= 1.0) {
      if (remaining_ <= 0) Advance();
      break;
    }
    Advance();
  }
}

// ---------------------------------------------------------------------------------------------

void GDIDrawC::Attach(Dc* dc) {
  // The context and the walker's context change together, so that paths and dashes go to the same
  // target. A null context or one without a target leaves the previous one attached and only
  // restarts the pattern.
  if (dc && dc->HasTarget()) {
    dc_ = dc;
    walker_.Attach(dc);
  }
  walker_.Reset();
}

void GDIDrawC::SetLineStyle(int line_style, int width, bool allow_plain) {
  walker_.SetPattern(DashPatternFor(line_style, width));
  width_ = width;
  style_ = line_style;
  // In GDI an ordinary pen draws dashes only at width 1, so wider dashed lines have to take the
  // path route even when the plain one is allowed.
  plain_ = allow_plain && (line_style == 0 || width == 1);
}

// Runs `call` with an ordinary pen and the brush selected, then puts the old ones back before the
// pen is destroyed. It returns false before anything is drawn if there is no pen, so the caller
// can go on to the path route. A null brush selects the empty one, which leaves the inside
// unfilled.
template <class Call>
bool GDIDrawC::DrawPlain(const Brush* brush, Call call) {
  std::unique_ptr<Pen> pen =
      Pen::Create(style_ < 0 ? platform::gfx::PS_NULL : style_, width_, colour_);
  if (!pen) return false;
  const Pen* old_pen = dc_->SelectPen(pen.get());
  const Brush* old_brush = dc_->SelectBrush(brush ? brush : &Brush::Null());
  call();
  dc_->SelectBrush(old_brush);
  dc_->SelectPen(old_pen);
  return true;
}

template <class Call>
void GDIDrawC::FillWidened(const Brush* brush, int left, int top, int right, int bottom,
                           Call call) {
  if (!brush) return;
  // The fill reaches to the middle of the outline on an opaque background and stays clear of
  // the whole outline on a transparent one.
  int e = dc_->GetBkMode() == platform::gfx::OPAQUE ? width_ / 2 : -((width_ + 1) / 2);
  const Pen* old_pen = dc_->SelectPen(&Pen::Null());
  const Brush* old_brush = dc_->SelectBrush(brush);
  call(left - e, top - e, right + e + 1, bottom + e + 1);
  dc_->SelectBrush(old_brush);
  dc_->SelectPen(old_pen);
}

// Expects a path finished by EndPath. The dashes are already separate pieces of it, so the pen is
// solid, and its flat caps keep the dashes from growing into the gaps.
void GDIDrawC::StrokeCurrentPath(COLORREF colour) {
  if (!Usable()) return;
  std::unique_ptr<Pen> pen = Pen::CreateGeometric(std::max(1, width_),
                                                  colour == kLineColour ? colour_ : colour,
                                                  Pen::Cap::Flat, Pen::Join::Mitre);
  if (!pen) {
    // The recorded path must not stay behind in the context when it cannot be stroked.
    dc_->AbortPath();
    return;
  }
  const Pen* old = dc_->SelectPen(pen.get());
  dc_->StrokePath();
  dc_->SelectPen(old);
}

void GDIDrawC::Line(int x1, int y1, int x2, int y2) {
  if (!Usable() || style_ == -1) return;
  // The path route below runs when plain drawing is not allowed or its pen could not be made; the
  // other shapes follow the same scheme.
  if (plain_ && DrawPlain(nullptr, [&] {
        dc_->MoveTo(x1, y1);
        dc_->LineTo(x2, y2);
      }))
    return;
  dc_->BeginPath();
  walker_.MoveTo(x1, y1);
  walker_.LineTo(x2, y2);
  dc_->EndPath();
  StrokeCurrentPath(kLineColour);
}

void GDIDrawC::Polyline(const VPoint* points, int count) {
  if (!Usable() || style_ == -1 || !points || count < 2) return;
  if (plain_ && DrawPlain(nullptr, [&] { dc_->Polyline(points, count); })) return;
  dc_->BeginPath();
  walker_.MoveTo(points[0].x, points[0].y);
  // There is no MoveTo between the points, so the pattern runs on through the corners.
  for (int i = 1; i < count; ++i) walker_.LineTo(points[i].x, points[i].y);
  dc_->EndPath();
  StrokeCurrentPath(kLineColour);
}

void GDIDrawC::Rectangle(int left, int top, int right, int bottom, const Brush* brush) {
  if (!Usable()) return;
  if (plain_ && style_ != -1 &&
      DrawPlain(brush, [&] { dc_->Rectangle(left, top, right, bottom); }))
    return;
  // The fill comes before the outline, which would otherwise be partly covered by it.
  FillWidened(brush, left, top, right, bottom,
              [&](int l, int t, int r, int b) { dc_->Rectangle(l, t, r, b); });
  if (style_ == -1) return;
  dc_->BeginPath();
  // The outline is not closed as a figure, so its flat ends would leave a notch in the top left
  // corner. Starting half a width further left fills it: 3 pixels for width 6.
  walker_.MoveTo(left - width_ / 2, top);
  walker_.LineTo(right, top);
  walker_.LineTo(right, bottom);
  walker_.LineTo(left, bottom);
  walker_.LineTo(left, top);
  dc_->EndPath();
  StrokeCurrentPath(kLineColour);
}

void GDIDrawC::RoundRect(int left, int top, int right, int bottom, int ellipse_width,
                         int ellipse_height, const Brush* brush) {
  if (!Usable()) return;
  if (plain_ && style_ != -1 && DrawPlain(brush, [&] {
        dc_->RoundRect(left, top, right, bottom, ellipse_width, ellipse_height);
      }))
    return;
  FillWidened(brush, left, top, right, bottom, [&](int l, int t, int r, int b) {
    dc_->RoundRect(l, t, r, b, ellipse_width, ellipse_height);
  });
  if (style_ == -1) return;
  // The corners cannot be larger than the box: with an ellipse width of 60 in a box 40 wide, a is
  // 40 and hx 20, so the straight top and bottom parts shrink to nothing.
  int a = std::min(ellipse_width, right - left), b = std::min(ellipse_height, bottom - top);
  int kx = static_cast<int>(a * 0.2225), ky = static_cast<int>(b * 0.2225);
  int hx = std::abs(a) >> 1, hy = std::abs(b) >> 1;
  dc_->BeginPath();
  // Runs clockwise from the lower end of the top left corner, one curve for each corner and a line
  // between them.
  walker_.MoveTo(left, top + hy);
  VPoint c1[3] = {{left, top + ky}, {left + kx, top}, {left + hx, top}};
  walker_.BezierTo(c1);
  walker_.LineTo(right - hx, top);
  VPoint c2[3] = {{right - kx, top}, {right, top + ky}, {right, top + hy}};
  walker_.BezierTo(c2);
  walker_.LineTo(right, bottom - hy);
  VPoint c3[3] = {{right, bottom - ky}, {right - kx, bottom}, {right - hx, bottom}};
  walker_.BezierTo(c3);
  walker_.LineTo(left + hx, bottom);
  VPoint c4[3] = {{left + kx, bottom}, {left, bottom - ky}, {left, bottom - hy}};
  walker_.BezierTo(c4);
  walker_.LineTo(left, top + hy);
  dc_->EndPath();
  StrokeCurrentPath(kLineColour);
}

// Callers check that the context is usable beforehand. Arc and Pie also set a clip region first,
// so that only their part of the full ellipse shows.
void GDIDrawC::PathEllipse(int left, int top, int right, int bottom, const Brush* brush) {
  FillWidened(brush, left, top, right, bottom,
              [&](int l, int t, int r, int b) { dc_->Ellipse(l, t, r, b); });
  if (style_ == -1) return;
  // The control points lie this far from the box's corners, which makes each curve a close match
  // for a quarter ellipse. For a width of 100, kx is 22, leaving 28 of the 50 pixels of the half
  // axis as the handle.
  int kx = static_cast<int>(std::abs(right - left) * 0.2225);
  int ky = static_cast<int>(std::abs(bottom - top) * 0.2225);
  int cx = (left + right) >> 1, cy = (top + bottom) >> 1;
  dc_->BeginPath();
  walker_.MoveTo(left, cy);
  VPoint q1[3] = {{left, top + ky}, {left + kx, top}, {cx, top}};
  walker_.BezierTo(q1);
  VPoint q2[3] = {{right - kx, top}, {right, top + ky}, {right, cy}};
  walker_.BezierTo(q2);
  VPoint q3[3] = {{right, bottom - ky}, {right - kx, bottom}, {cx, bottom}};
  walker_.BezierTo(q3);
  VPoint q4[3] = {{left + kx, bottom}, {left, bottom - ky}, {left, cy}};
  walker_.BezierTo(q4);
  dc_->EndPath();
  StrokeCurrentPath(kLineColour);
}

void GDIDrawC::Ellipse(int left, int top, int right, int bottom, const Brush* brush) {
  if (!Usable()) return;
  if (plain_ && style_ != -1 &&
      DrawPlain(brush, [&] { dc_->Ellipse(left, top, right, bottom); }))
    return;
  PathEllipse(left, top, right, bottom, brush);
}

void GDIDrawC::Polygon(const VPoint* points, int count, const Brush* brush) {
  if (!Usable() || !points || count < 2) return;
  if (plain_ && style_ != -1 && DrawPlain(brush, [&] { dc_->Polygon(points, count); })) return;
  if (brush) {
    const Pen* old_pen = dc_->SelectPen(&Pen::Null());
    const Brush* old_brush = dc_->SelectBrush(brush);
    // The fill uses the points as given; unlike the box shapes it is not adjusted to the outline's
    // width.
    dc_->Polygon(points, count);
    dc_->SelectBrush(old_brush);
    dc_->SelectPen(old_pen);
  }
  if (style_ == -1) return;
  dc_->BeginPath();
  walker_.MoveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) walker_.LineTo(points[i].x, points[i].y);
  // Closes the outline unless the caller has already repeated the first point at the end.
  if (points[count - 1] != points[0]) walker_.LineTo(points[0].x, points[0].y);
  dc_->EndPath();
  StrokeCurrentPath(kLineColour);
}

// Builds the wedge from the centre through p1 and counterclockwise to p2, used to clip a full
// ellipse. end1 and end2 receive the points where the two rays meet the enlarged box.
bool GDIDrawC::PieRegion(const VRect& box, VPoint p1, VPoint p2, Region& region, VPoint& end1,
                         VPoint& end2) const {
  if (!Usable()) return false;
  // The box grows by the full width, so that the outer half of a wide outline is not clipped away.
  int l = box.left - width_, t = box.top - width_, r = box.right + width_,
      b = box.bottom + width_;
  VPoint c{(l + r) / 2, (t + b) / 2};
  enum Side { kTop, kLeft, kBottom, kRight };
  auto end_of = [&](VPoint p, int& side) -> VPoint {
    int dx = p.x - c.x, dy = p.y - c.y;
    // Rays straight up, down or sideways are handled apart, which avoids dividing by zero below. A
    // point on the centre itself counts as pointing down.
    if (dx == 0) {
      side = dy >= 0 ? kBottom : kTop;
      return {c.x, dy >= 0 ? b : t};
    }
    if (dy == 0) {
      side = dx >= 0 ? kRight : kLeft;
      return {dx >= 0 ? r : l, c.y};
    }
    double hx = std::abs(c.x - l), hy = std::abs(c.y - t);
    // The nearer side decides the scale. In a box from 0 to 100 with centre (50,50), the point
    // (60,70) gives dx 10, dy 20 and s = min(5, 2.5), so the ray ends at (75,100) on the bottom.
    double s = std::min(hx / std::abs(dx), hy / std::abs(dy));
    // Steeper than the box's diagonal: the ray leaves through the top or the bottom.
    if (double(std::abs(dy)) * hx > double(std::abs(dx)) * hy)
      side = dy > 0 ? kBottom : kTop;
    else
      side = dx > 0 ? kRight : kLeft;
    return {c.x + RoundHalfUp(dx * s), c.y + RoundHalfUp(dy * s)};
  };
  int s1, s2;
  end1 = end_of(p1, s1);
  end2 = end_of(p2, s2);
  // Counterclockwise on screen the sides follow top, left, bottom, right; the corner after each.
  const VPoint corner_after[4] = {{l, t}, {l, b}, {r, b}, {r, t}};
  platform::gfx::Path path;
  path.MoveTo(c.x, c.y);
  path.LineTo(end1.x, end1.y);
  int corners = 0;
  // With both ends on one side, either no corner lies between them or the wedge goes around all
  // four. Equal ends count as all the way around and give the full ellipse.
  if (s1 == s2) {
    bool after = s1 == kTop      ? end2.x < end1.x
                 : s1 == kLeft   ? end2.y > end1.y
                 : s1 == kBottom ? end2.x > end1.x
                                 : end2.y < end1.y;
    corners = after ? 0 : 4;
  } else {
    // From the bottom (2) to the top (0) this is (0 - 2 + 4) % 4 = 2 corners: bottom right, then
    // top right.
    corners = (s2 - s1 + 4) % 4;
  }
  for (int i = 0; i < corners; ++i) {
    const VPoint& k = corner_after[(s1 + i) % 4];
    path.LineTo(k.x, k.y);
  }
  path.LineTo(end2.x, end2.y);
  path.LineTo(c.x, c.y);
  path.Close();
  region = Region::FromPath(path, platform::gfx::ALTERNATE);
  // Clip regions are in device coordinates while the path is in logical ones, so the viewport
  // origin has to be added.
  VPoint origin = dc_->GetViewportOrg();
  region.Offset(origin.x, origin.y);
  return true;
}

void GDIDrawC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  if (!Usable() || style_ == -1) return;
  if (plain_ && DrawPlain(nullptr, [&] { dc_->Arc(left, top, right, bottom, x1, y1, x2, y2); }))
    return;
  Region wedge;
  VPoint e1, e2;
  if (!PieRegion({left, top, right, bottom}, {x1, y1}, {x2, y2}, wedge, e1, e2)) return;
  int saved = dc_->SaveDC();
  // Combining with AND keeps a clip region that is already set, and RestoreDC brings it back. As
  // the whole ellipse is walked, dashes are counted from its leftmost point and not from the start
  // of the arc.
  dc_->ExtSelectClipRgn(&wedge, platform::gfx::RGN_AND);
  PathEllipse(left, top, right, bottom, nullptr);
  dc_->RestoreDC(saved);
}

void GDIDrawC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2,
                   const Brush* brush) {
  if (!Usable()) return;
  if (plain_ && style_ != -1 && DrawPlain(brush, [&] {
        dc_->Pie(left, top, right, bottom, x1, y1, x2, y2);
      }))
    return;
  Region wedge;
  VPoint e1, e2;
  if (!PieRegion({left, top, right, bottom}, {x1, y1}, {x2, y2}, wedge, e1, e2)) return;
  int saved = dc_->SaveDC();
  dc_->ExtSelectClipRgn(&wedge, platform::gfx::RGN_AND);
  PathEllipse(left, top, right, bottom, brush);
  // The wedge's clip has to go before the radii are drawn: they run along its edges, and half of
  // their width would be cut off.
  dc_->RestoreDC(saved);
  if (style_ == -1) return;
  // The radii, kept inside the outline's outer edge.
  int h = width_ / 2;
  // e1 and e2 lie on the enlarged box, beyond the ellipse, so the radii need this clip. With width
  // 6, a box from 0 to 100 gives an oval from -3 to 104, including 1 for the edge left out.
  Region oval = Region::FromEllipse(left - h, top - h, right + h + 1, bottom + h + 1);
  VPoint origin = dc_->GetViewportOrg();
  oval.Offset(origin.x, origin.y);
  saved = dc_->SaveDC();
  dc_->ExtSelectClipRgn(&oval, platform::gfx::RGN_AND);
  dc_->BeginPath();
  // Both radii form one line through the centre, so they are joined there by a mitre and the
  // dashes run on.
  walker_.MoveTo(e1.x, e1.y);
  walker_.LineTo((left + right) / 2, (top + bottom) / 2);
  walker_.LineTo(e2.x, e2.y);
  dc_->EndPath();
  StrokeCurrentPath(kLineColour);
  dc_->RestoreDC(saved);
}
