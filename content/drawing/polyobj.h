// The outline polygon behind everything the editors draw and hit-test as an outline: the boxes of
// the flowchart, its drag feedback, the screen editor's selection objects and drawing shapes, and
// the areas of the clickable-map editor. An open or closed polyline in the logical units of one
// coordinate system, with a pen, an optional solid fill and an optional arrow-head form; points
// become device pixels only when it draws.
#pragma once

#include <vector>

#include "core/vcoord.h"
#include "platform/gfx/dc.h"
#include "platform/types.h"

class PolyObjC {
 public:
  PolyObjC() = default;
  virtual ~PolyObjC() = default;
  PolyObjC(const PolyObjC&) = delete;
  PolyObjC& operator=(const PolyObjC&) = delete;

  // The smallest rectangle around the points (right and bottom are the largest coordinates);
  // all 0 without points.
  virtual VRect GetBoundRect() const;
  // Copies coordinate system, rectangle, both point lists, pen and fill of another outline; the
  // arrow form stays as it was.
  virtual void Copy(const PolyObjC& other);

  // The coordinate system of the points; not owned.
  void SetCoord(VCoordC* coord) { coord_ = coord; }
  VCoordC* GetCoord() const { return coord_; }

  void AddPoint(int x, int y);
  // Makes room for `count` points in both lists, so that adding them takes no further blocks.
  void ReservePoints(std::size_t count);
  void ClearPoints();
  // Adds (dx, dy) to one point (of both lists); nothing for an index outside the list.
  void MovePoint(int index, int dx, int dy);
  // Puts one point at (x, y) in both lists; nothing for an index outside the list.
  void SetPoint(int index, int x, int y);
  void Offset(int dx, int dy);
  // The points become the closed rectangle (left, top), (right, top), (right, bottom),
  // (left, bottom), (left, top).
  void SetRectangle(int left, int top, int right, int bottom);
  const std::vector<VPoint>& GetPoints() const { return points_; }
  int GetPointCount() const { return static_cast<int>(points_.size()); }
  // The second copy of the points, kept in step with them.
  const std::vector<VPoint>& GetMirrorPoints() const { return mirror_; }

  // Pen style of the pen cache (0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot), the
  // colour of a highlighted outline, the width of a normal one.
  void SetPen(int style, COLORREF highlight, int width);
  void SetFill(int on, COLORREF colour);
  // Each output may be null.
  void GetStyle(int* pen_style, COLORREF* highlight, int* width, int* fill_on,
                COLORREF* fill_colour) const;
  void SetArrow(int on) { arrow_ = on; }
  int GetArrow() const { return arrow_; }

  // Draws the outline: with two points or more; highlighted with width 2 in the highlight colour,
  // else with the pen width in black; as an arrow head, a filled polygon or a polyline.
  void Draw(platform::gfx::Dc* dc, bool highlighted) const;

  // Hit tests in logical units. A two-point line is hit within 30 units across it; four points
  // forming an upright rectangle test as that rectangle; other outlines as a closed polygon under
  // the alternate rule. A rectangle never catches fewer than three points.
  bool HitTestPoint(int x, int y) const;
  bool HitTestRect(const VRect& rect) const;

 protected:
  VCoordC* coord_ = nullptr;
  std::vector<VPoint> points_;
  std::vector<VPoint> mirror_;
  int pen_style_ = 1;
  COLORREF highlight_ = 0;
  int pen_width_ = 0;
  int fill_on_ = 0;
  COLORREF fill_colour_ = 0xFFFFFF;
  int arrow_ = 0;
};

// When the four points form an upright rectangle, `rect` becomes it (left <= right, top <=
// bottom) and the result is true.
bool UprightRectangleOf(const std::vector<VPoint>& points, VRect& rect);
