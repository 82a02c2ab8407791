// One shape of a drawing: line, polyline, rectangle, rounded rectangle, ellipse, polygon, pie,
// arc or string, with its pen, brush and text. A shape keeps the points it was drawn or read with
// (its defining points) and, once finished, its geometry points, which are also its handles and
// are what it draws, hit-tests, moves, drags and stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/drawing/sdosuper.h"
#include "core/bytearray.h"
#include "core/fontinfo.h"

// The text of a string shape: its format, line height (logical units) and lines.
struct ILLUST_TEXT_INFO {
  FONT_INFO font;
  int lineHeight = 0;
  std::string text;

  friend bool operator==(const ILLUST_TEXT_INFO&, const ILLUST_TEXT_INFO&) = default;
};

// Coordinates that come from files and byte forms are held to this range, so that the geometry
// of a damaged drawing stays inside integer arithmetic.
inline constexpr int kMaxShapeCoordinate = 1 << 24;
int ClampShapeCoordinate(std::int64_t v);

class SDORubberC : public SDOSuperC {
 public:
  // Shape kinds.
  enum : int {
    kNew = -1,
    kBand = 0,  // the selection band of the selection tool; never finished, never stored
    kLine = 1,
    kPolyline = 2,
    kRectangle = 3,
    kRoundRect = 4,
    kEllipse = 5,
    kPolygon = 6,
    kPie = 7,
    kArc = 8,
    kString = 9,
  };
  // Drag modes.
  enum : int { kDragHandle = 1, kDragMove = 2 };

  SDORubberC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord);

  bool IsKind(int kind) const override { return kind == kKindShape; }
  // Of a finished shape the geometry points (without the corner and arc handles), of an open
  // one the defining points; all 0 without points.
  VRect GetBoundRect() const override;
  bool IntersectsRect(const VRect& rect) const override;
  // The shape, then its handles when it is selected and not painting for output.
  void Draw(platform::gfx::Dc* dc, int flag) override;
  void Invalidate() override;

  void SetStyle(int kind, int pen_style, int pen_width, COLORREF pen_colour, int brush_style,
                COLORREF brush_colour, COLORREF back_colour, int transparent);
  // Each output may be null.
  void GetStyle(int* pen_style, int* pen_width, COLORREF* pen_colour, int* brush_style,
                COLORREF* brush_colour, COLORREF* back_colour, int* transparent) const;
  int GetKind() const { return kind_; }

  // Defining points.
  void SetFirstPoint(int x, int y);
  void AddPoint(int x, int y);
  // Moves the last point (with two points or more); with Shift held it is first constrained
  // against the point before it.
  void MoveLastPoint(int x, int y);
  void RemoveLastPoint();
  const std::vector<VPoint>& GetDefiningPoints() const { return defining_; }
  const std::vector<VPoint>& GetGeometryPoints() const { return geometry_; }

  // Rebuilds the geometry points from the defining points.
  void ComputeGeometry();
  // Copies of the geometry points of lines, polylines and polygons (other kinds: empty).
  void GetPoints(std::vector<VPoint>& list) const;
  void SetPoints(const std::vector<VPoint>& list);
  // Places a box shape or a string on the rectangle.
  void SetRect(int left, int top, int right, int bottom);
  VPoint GetRoundness() const;
  void SetRoundness(int rx, int ry);
  // Start x, start y, end x, end y in per cent of the box.
  void GetArcPercents(int percents[4]) const;
  void SetArcPercents(int start_x, int start_y, int end_x, int end_y);
  void GetArcPoints(VPoint& start, VPoint& end) const;
  void SetArcPoints(int start_x, int start_y, int end_x, int end_y);
  void SetTextInfo(const ILLUST_TEXT_INFO& info);
  void GetTextInfo(ILLUST_TEXT_INFO& info) const;
  const ILLUST_TEXT_INFO& GetText() const { return text_; }

  // The device rectangles of the handles, in geometry-point order.
  void GetHandleRects(std::vector<VRect>& rects) const;
  // 0 nothing, 1 a handle (its index in `handle`), 2 the body.
  int HitTestPoint(int x, int y, int& handle) const;

  void BeginDrag(int x, int y, int mode, int handle);
  void DragTo(int x, int y, int snap);
  void EndDrag() { drag_active_ = 0; }
  bool IsDragging() const { return drag_active_ != 0; }
  // Moves every geometry point, then invalidates.
  void Move(int dx, int dy);

  // Replaces the array's contents with the shape's record.
  void WriteBytes(ByteArrayC& bytes) const;
  // Reads a record at the cursor; false when the cursor is at or after the end of the data.
  // Point lists are read as far as the data goes.
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes);

  int IsFinished() const { return finished_; }
  void SetFinished(int on) { finished_ = on; }
  int GetOutputFlag() const { return output_; }
  void SetOutputFlag(int on) { output_ = on; }

  static bool IsBoxKind(int kind);
  // Point `px`, `py` per cent of the rectangle; its top-left when it is empty.
  static VPoint PercentPoint(int px, int py, const VRect& rect);
  // The inverse for a rectangle that is not empty, clamped to 0..100; false for an empty one.
  static bool PointToPercent(VPoint point, const VRect& rect, int& px, int& py);
  // The point constrained against the anchor as Shift asks for the kind.
  static VPoint ConstrainPoint(int kind, VPoint anchor, VPoint point);

 private:
  const std::vector<VPoint>& ShapePoints() const { return finished_ ? geometry_ : defining_; }
  bool Hittable() const;
  bool ShiftDown() const { return view_ && view_->IsShiftDown(); }
  // Puts the corner handle and the arc handles where the box and the stored values say.
  void PlaceExtraHandles();
  void ResizeByHandle(int handle, int dx, int dy);
  void ResizeByHandleSquare(int handle, int dx, int dy);
  void SetBoxPoints(int left, int top, int right, int bottom);
  void OffsetGeometry(VPoint offset);
  VPoint SnapFirstPointOffset(int dx, int dy) const;
  void DrawShape(platform::gfx::Dc* dc);
  void DrawString(platform::gfx::Dc* dc, const VRect& box);
  void DrawHandles(platform::gfx::Dc* dc);

  int finished_ = 0;
  int output_ = 0;
  int kind_ = kNew;
  int pen_style_shape_ = 1;
  int pen_width_shape_ = 0;
  COLORREF pen_colour_ = 0;
  int brush_style_ = 0;
  COLORREF brush_colour_ = 0xFFFFFF;
  COLORREF back_colour_ = 0xFFFFFF;
  int transparent_ = 0;
  int radius_x_ = 16;
  int radius_y_ = 16;
  int arc_[4] = {50, 10, 90, 50};
  ILLUST_TEXT_INFO text_;
  std::vector<VPoint> defining_;
  std::vector<VPoint> geometry_;
  int drag_active_ = 0;
  VPoint drag_last_;
  int drag_mode_ = 0;
  int drag_handle_ = -1;
};
