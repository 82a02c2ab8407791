// An outline made of figures of straight and cubic Bezier segments in device pixels: what a
// device context records between BeginPath and EndPath, and what its shapes are built from.
#pragma once

#include <vector>

#include "platform/types.h"

typedef struct _cairo cairo_t;

namespace platform::gfx {

enum class PathOp { MoveTo, LineTo, BezierTo, Close };

// One point of a path. A Bezier segment is three BezierTo points in a row (two controls, end).
struct PathPoint {
  double x;
  double y;
  PathOp op;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

class Path {
 public:
  void MoveTo(double x, double y);
  // A segment from the current point; starts a figure at (x, y) when there is none.
  void LineTo(double x, double y);
  void BezierTo(double x1, double y1, double x2, double y2, double x3, double y3);
  // Closes the current figure back to its first point.
  void Close();
  void Clear() { points_.clear(); }
  bool empty() const { return points_.empty(); }
  const std::vector<PathPoint>& points() const { return points_; }
  // Appends the figures of another path.
  void Append(const Path& other);

  // The ellipse inscribed in the box, as four Bezier quarters starting at the right.
  void AddEllipse(double left, double top, double right, double bottom);
  // The box with its corners rounded by quarter ellipses of the given width and height (held to
  // the box's size), clockwise on screen from the top edge.
  void AddRoundRect(double left, double top, double right, double bottom, double ellipse_width,
                    double ellipse_height);
  // The part of that ellipse from start to end angle (radians, counterclockwise on screen).
  // With `move` the arc starts a figure, otherwise it joins the current one with a line.
  void AddEllipticArc(double left, double top, double right, double bottom, double start,
                      double end, bool move);

  // The smallest rectangle of whole pixels that the figures' points lie in (controls included);
  // empty for an empty path.
  VRect Bounds() const;

  // Replays the figures into a Cairo context, every point moved by `offset` on both axes (0.5
  // puts a stroke's centre on the pixel centres).
  void Replay(cairo_t* cr, double offset) const;

 private:
  std::vector<PathPoint> points_;
  bool has_current_ = false;
  double start_x_ = 0, start_y_ = 0;
};

}  // namespace platform::gfx
