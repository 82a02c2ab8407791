/*
 * Collects drawing figures as a flat list of tagged points, turns ellipses, rounded boxes and arcs
 * into cubic Beziers, and plays the list back into Cairo. The shape builders go through MoveTo,
 * LineTo, BezierTo and Close, which share the record of whether a current point exists and where
 * the figure began. Bounds and Replay only read the list, and Replay relies on Bezier points being
 * stored in threes.
 */
#include "platform/gfx/path.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::gfx {

void Path::MoveTo(double x, double y) {
  points_.push_back({x, y, PathOp::MoveTo});
  has_current_ = true;
  // Remembered so that Close can store the figure's first point without searching back through the
  // list.
  start_x_ = x;
  start_y_ = y;
}

void Path::LineTo(double x, double y) {
  if (!has_current_) {
    MoveTo(x, y);
    return;
  }
  points_.push_back({x, y, PathOp::LineTo});
}

void Path::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Without a current point the curve starts at its own first control point.
  if (!has_current_) MoveTo(x1, y1);
  points_.push_back({x1, y1, PathOp::BezierTo});
  points_.push_back({x2, y2, PathOp::BezierTo});
  points_.push_back({x3, y3, PathOp::BezierTo});
}

void Path::Close() {
  if (!has_current_) return;
  // has_current_ stays set, so a LineTo after this adds a line and not a new MoveTo.
  points_.push_back({start_x_, start_y_, PathOp::Close});
  // After a close the next segment starts from the figure's first point again.
}

void Path::Append(const Path& other) {
  points_.insert(points_.end(), other.points_.begin(), other.points_.end());
  // A later Close must return to the start of the last figure appended, not to the one begun here
  // before.
  if (other.has_current_) {
    has_current_ = true;
    start_x_ = other.start_x_;
    start_y_ = other.start_y_;
  }
}

namespace {
// The control distance of a Bezier quarter circle, as a fraction of the radius.
constexpr double kKappa = 0.5522847498;
}  // namespace

// For the box (0, 0, 20, 10) the first quarter runs from (20, 5) to (10, 0) with controls (20,
// 2.24) and (15.52, 0).
void Path::AddEllipse(double left, double top, double right, double bottom) {
  double cx = (left + right) / 2, cy = (top + bottom) / 2;
  double rx = (right - left) / 2, ry = (bottom - top) / 2;
  double kx = rx * kKappa, ky = ry * kKappa;
  MoveTo(right, cy);
  BezierTo(right, cy - ky, cx + kx, top, cx, top);
  BezierTo(cx - kx, top, left, cy - ky, left, cy);
  BezierTo(left, cy + ky, cx - kx, bottom, cx, bottom);
  BezierTo(cx + kx, bottom, right, cy + ky, right, cy);
  Close();
}

void Path::AddRoundRect(double left, double top, double right, double bottom,
                        double ellipse_width, double ellipse_height) {
  // The arguments are full widths, so they are halved into radii. A width of 30 on a box 20 wide
  // is held to 20, giving rx = 10 and a top edge of zero length.
  double rx = std::min(std::fabs(ellipse_width), std::fabs(right - left)) / 2;
  double ry = std::min(std::fabs(ellipse_height), std::fabs(bottom - top)) / 2;
  double kx = rx * kKappa, ky = ry * kKappa;
  MoveTo(left + rx, top);
  LineTo(right - rx, top);
  BezierTo(right - rx + kx, top, right, top + ry - ky, right, top + ry);
  LineTo(right, bottom - ry);
  BezierTo(right, bottom - ry + ky, right - rx + kx, bottom, right - rx, bottom);
  LineTo(left + rx, bottom);
  BezierTo(left + rx - kx, bottom, left, bottom - ry + ky, left, bottom - ry);
  LineTo(left, top + ry);
  BezierTo(left, top + ry - ky, left + rx - kx, top, left + rx, top);
  Close();
}

void Path::AddEllipticArc(double left, double top, double right, double bottom, double start,
                          double end, bool move) {
  double cx = (left + right) / 2, cy = (top + bottom) / 2;
  double rx = (right - left) / 2, ry = (bottom - top) / 2;
  auto point = [&](double a, double& x, double& y) {
    x = cx + rx * std::cos(a);
    // Subtracted because angles grow counterclockwise while y grows downwards.
    y = cy - ry * std::sin(a);
  };
  double x, y;
  point(start, x, y);
  if (move || !has_current_)
    MoveTo(x, y);
  else
    LineTo(x, y);
  double sweep = end - start;
  // One piece per quarter turn at most, and at least one. The 1e-9 keeps rounding from adding a
  // piece: a sweep of pi gives exactly 2.
  int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
  double step = sweep / pieces;
  // Control length of a Bezier that follows a unit circle over `step` radians.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    double a0 = start + step * i, a1 = a0 + step;
    double x0 = std::cos(a0), y0 = std::sin(a0), x1 = std::cos(a1), y1 = std::sin(a1);
    // The controls lie k along the tangent, forwards from the piece's start and backwards from its
    // end. A negative sweep makes step and k negative, which turns the arc clockwise.
    double c1x = x0 - k * y0, c1y = y0 + k * x0;
    double c2x = x1 + k * y1, c2y = y1 - k * x1;
    BezierTo(cx + rx * c1x, cy - ry * c1y, cx + rx * c2x, cy - ry * c2y, cx + rx * x1,
             cy - ry * y1);
  }
}

VRect Path::Bounds() const {
  if (points_.empty()) return {};
  double l = points_[0].x, t = points_[0].y, r = l, b = t;
  for (const PathPoint& p : points_) {
    l = std::min(l, p.x);
    t = std::min(t, p.y);
    r = std::max(r, p.x);
    b = std::max(b, p.y);
  }
  // Right and bottom are exclusive, and the extra 1 keeps a point on a whole coordinate inside: x
  // from 0 to 10 gives 0 and 11.
  return {static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
          static_cast<int>(std::ceil(r)) + 1, static_cast<int>(std::ceil(b)) + 1};
}

void Path::Replay(cairo_t* cr, double offset) const {
  for (size_t i = 0; i < points_.size(); ++i) {
    const PathPoint& p = points_[i];
    switch (p.op) {
      case PathOp::MoveTo: cairo_move_to(cr, p.x + offset, p.y + offset); break;
      case PathOp::LineTo: cairo_line_to(cr, p.x + offset, p.y + offset); break;
      case PathOp::BezierTo:
        // An incomplete group at the end of the list is skipped instead of read past the end.
        if (i + 2 < points_.size()) {
          const PathPoint& q = points_[i + 1];
          const PathPoint& r = points_[i + 2];
          cairo_curve_to(cr, p.x + offset, p.y + offset, q.x + offset, q.y + offset,
                         r.x + offset, r.y + offset);
        }
        // With the loop's own increment this passes all three points of the segment.
        i += 2;
        break;
      case PathOp::Close: cairo_close_path(cr); break;
    }
  }
}

}  // namespace platform::gfx
