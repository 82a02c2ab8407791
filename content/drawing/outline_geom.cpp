/*
 * Tests whether polygons, ellipses and rectangles with round corners contain a unit square or meet
 * a rectangle, and works out bounds and handle positions. Outlines keep their integer corners,
 * while a unit square counts by its centre, half a unit further in. For the shape tests CentreBox
 * turns the queried rectangle into the span of its centres, and the helpers then compare in
 * doubles. Nothing is kept between calls.
 */
#include "content/drawing/outline_geom.h"

#include <algorithm>
#include <cmath>

namespace {

// A closed rectangle of real coordinates.
struct BoxF {
  double l, t, r, b;
};

// The centres of the unit squares of a rectangle; false when it holds none.
bool CentreBox(const VRect& rect, BoxF& out) {
  // A rectangle from 10 to 13 across gives 10.5 to 12.5. One that is a single unit wide collapses
  // to a line, which still counts because the box is closed.
  VRect n = rect;
  n.Normalize();
  if (n.IsEmpty()) return false;
  out = {n.left + 0.5, n.top + 0.5, n.right - 0.5, n.bottom - 0.5};
  return true;
}

// Even-odd rule: counts the edges crossed by a ray going right from the point, so areas where the
// outline overlaps itself twice are outside.
bool PolygonContainsF(const std::vector<VPoint>& pts, double px, double py) {
  const size_t n = pts.size();
  if (n < 3) return false;
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is tested without a repeated
  // first point.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = pts[i].x, yi = pts[i].y, xj = pts[j].x, yj = pts[j].y;
    // Counting one end of an edge but not the other makes a vertex at the ray's height count
    // correctly. It also leaves out horizontal edges, so the division below never has a zero
    // divisor.
    if ((yi > py) != (yj > py)) {
      const double cross = xi + (py - yi) * (xj - xi) / (yj - yi);
      if (px < cross) inside = !inside;
    }
  }
  return inside;
}

// Liang-Barsky: whether the segment a-b meets the closed box.
bool SegmentMeetsBox(double ax, double ay, double bx, double by, const BoxF& box) {
  // The part of the segment still inside all sides tested so far. From (0,5) to (10,5) against a
  // box from 2 to 4 across, the left side raises t0 to 0.2 and the right side lowers t1 to 0.4.
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - box.l, box.r - ax, ay - box.t, box.b - ay};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: either wholly outside it or not limited by it. A segment of zero
    // length takes this path four times and is tested as a point.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  return true;
}

// The ellipse of centre (cx, cy) and half axes (a, b).
bool EllipseContainsF(double cx, double cy, double a, double b, double px, double py) {
  if (a <= 0 || b <= 0) return false;
  const double u = (px - cx) / a, v = (py - cy) / b;
  return u * u + v * v <= 1.0;
}

bool EllipseMeetsBoxF(double cx, double cy, double a, double b, const BoxF& box) {
  // The point of the box nearest to the centre, measured in the ellipse's own scale.
  const double nx = std::clamp(cx, box.l, box.r), ny = std::clamp(cy, box.t, box.b);
  // Clamping each axis alone makes both terms of the ellipse sum as small as possible, so if this
  // point lies outside, the whole box does.
  return EllipseContainsF(cx, cy, a, b, nx, ny);
}

bool BoxesMeetF(const BoxF& a, const BoxF& b) {
  return a.l <= b.r && b.l <= a.r && a.t <= b.b && b.t <= a.b && a.l <= a.r && a.t <= a.b;
}

}  // namespace

bool PolygonContains(const std::vector<VPoint>& points, int x, int y) {
  return PolygonContainsF(points, x + 0.5, y + 0.5);
}

bool PolygonMeetsRect(const std::vector<VPoint>& points, const VRect& rect) {
  BoxF box;
  if (points.size() < 3 || !CentreBox(rect, box)) return false;
  // One corner is enough: a box with no outline crossing it lies wholly inside or wholly outside.
  // The edge loop finds the other cases.
  if (PolygonContainsF(points, box.l, box.t)) return true;
  const size_t n = points.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    if (SegmentMeetsBox(points[j].x, points[j].y, points[i].x, points[i].y, box)) return true;
  }
  return false;
}

bool EllipseContains(const VRect& box, int x, int y) {
  VRect n = box;
  n.Normalize();
  if (n.IsEmpty()) return false;
  return EllipseContainsF((n.left + n.right) / 2.0, (n.top + n.bottom) / 2.0, n.Width() / 2.0,
                          n.Height() / 2.0, x + 0.5, y + 0.5);
}

bool EllipseMeetsRect(const VRect& box, const VRect& rect) {
  VRect n = box;
  n.Normalize();
  BoxF c;
  if (n.IsEmpty() || !CentreBox(rect, c)) return false;
  return EllipseMeetsBoxF((n.left + n.right) / 2.0, (n.top + n.bottom) / 2.0, n.Width() / 2.0,
                          n.Height() / 2.0, c);
}

namespace {

struct RoundRectF {
  double l, t, r, b, rx, ry;
};

bool MakeRoundRect(const VRect& box, int ew, int eh, RoundRectF& out) {
  VRect n = box;
  n.Normalize();
  if (n.IsEmpty()) return false;
  // The arguments are full widths of the corner ellipse. Limiting them to the box keeps the corner
  // centres from passing each other: a box 10 wide with 30 asked for gets a radius of 5.
  const double w = std::clamp<double>(std::abs(static_cast<double>(ew)), 0, n.Width());
  const double h = std::clamp<double>(std::abs(static_cast<double>(eh)), 0, n.Height());
  out = {double(n.left), double(n.top), double(n.right), double(n.bottom), w / 2, h / 2};
  return true;
}

}  // namespace

bool RoundRectContains(const VRect& box, int ellipse_width, int ellipse_height, int x, int y) {
  RoundRectF rr;
  if (!MakeRoundRect(box, ellipse_width, ellipse_height, rr)) return false;
  const double px = x + 0.5, py = y + 0.5;
  if (px <= rr.l || px >= rr.r || py <= rr.t || py >= rr.b) return false;
  // Moves the point to the nearest corner centre on each axis. With a box from 0 to 20 and a
  // radius of 5, 2.5 becomes 5, while 8.5 stays and so is not in a corner.
  const double cx = px < rr.l + rr.rx ? rr.l + rr.rx : px > rr.r - rr.rx ? rr.r - rr.rx : px;
  const double cy = py < rr.t + rr.ry ? rr.t + rr.ry : py > rr.b - rr.ry ? rr.b - rr.ry : py;
  if (cx == px || cy == py) return true;  // not in a corner
  return EllipseContainsF(cx, cy, rr.rx, rr.ry, px, py);
}

bool RoundRectMeetsRect(const VRect& box, int ellipse_width, int ellipse_height,
                        const VRect& rect) {
  RoundRectF rr;
  BoxF c;
  if (!MakeRoundRect(box, ellipse_width, ellipse_height, rr) || !CentreBox(rect, c)) return false;
  // The shape is the union of two crossing bars and four corner ellipses; meeting any one of them
  // is enough.
  if (BoxesMeetF({rr.l, rr.t + rr.ry, rr.r, rr.b - rr.ry}, c)) return true;
  if (BoxesMeetF({rr.l + rr.rx, rr.t, rr.r - rr.rx, rr.b}, c)) return true;
  const double xs[2] = {rr.l + rr.rx, rr.r - rr.rx}, ys[2] = {rr.t + rr.ry, rr.b - rr.ry};
  for (double cx : xs)
    for (double cy : ys)
      if (EllipseMeetsBoxF(cx, cy, rr.rx, rr.ry, c)) return true;
  return false;
}

bool RectsMeet(const VRect& a, const VRect& b) {
  VRect x = a, y = b;
  x.Normalize();
  y.Normalize();
  // Strict comparisons, so rectangles that only share an edge do not meet, and an empty one meets
  // nothing.
  return std::max(x.left, y.left) < std::min(x.right, y.right) &&
         std::max(x.top, y.top) < std::min(x.bottom, y.bottom);
}

VRect BoundsOfPoints(const std::vector<VPoint>& pts, size_t count) {
  // Looks at the first count points at most. The right and bottom are the largest coordinates
  // themselves, so a single point gives a rectangle of zero size.
  count = std::min(count, pts.size());
  if (count == 0) return {};
  VRect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (size_t i = 1; i < count; ++i) {
    r.left = std::min(r.left, pts[i].x);
    r.top = std::min(r.top, pts[i].y);
    r.right = std::max(r.right, pts[i].x);
    r.bottom = std::max(r.bottom, pts[i].y);
  }
  return r;
}

std::array<VPoint, 8> EightPointsAround(const VRect& r) {
  // Clockwise from the top left corner; HandleRectAt numbers its around argument in the same
  // order.
  const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
  return {{{r.left, r.top},
           {mx, r.top},
           {r.right, r.top},
           {r.right, my},
           {r.right, r.bottom},
           {mx, r.bottom},
           {r.left, r.bottom},
           {r.left, my}}};
}

VRect HandleRectAt(VPoint p, int size, int around, bool mirrored_x, bool mirrored_y) {
  static constexpr int kOutX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  static constexpr int kOutY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  // An odd size puts the extra unit right and below: size 7 reaches from p - 3 to p + 4.
  const int h = size / 2;
  VRect r{p.x - h, p.y - h, p.x + size - h, p.y + size - h};
  // Pushes the handle outward by half its size; an index outside 0 to 7 leaves it centred on p.
  // Mirroring flips the direction, so index 0 moves right instead of left when mirrored_x is set.
  if (around >= 0 && around < 8)
    r.Offset(kOutX[around] * (mirrored_x ? -1 : 1) * h, kOutY[around] * (mirrored_y ? -1 : 1) * h);
  return r;
}
