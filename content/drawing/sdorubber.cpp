/*
 * Keeps a drawing shape in two point lists: defining_ takes the points while the shape is drawn,
 * and ComputeGeometry turns them into geometry_. For box kinds geometry_ is the eight points
 * around the box, clockwise from the top-left corner, then point 8 for the rounding or points 8
 * and 9 for the ends of a pie or arc. finished_ decides which list the bounds and SetRect use.
 * BeginDrag must come before DragTo, which edits geometry_ and keeps the radii and arc_ in step
 * with the extra handles. The byte record carries both lists.
 */
#include "content/drawing/sdorubber.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/drawing/outline_geom.h"
#include "content/drawing/sdoframe.h"
#include "core/layoutcalc.h"

namespace {

// Zero counts as positive; where that happens, the callers multiply by a length that is 0 too.
int Sign(int v) { return v < 0 ? -1 : 1; }

void AddPointBytes(ByteArrayC& bytes, const std::vector<VPoint>& pts) {
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(pts.size()));
  for (const VPoint& p : pts) {
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(p.x));
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(p.y));
  }
}

std::int32_t ReadInt(const ByteArrayC& bytes, std::int64_t& cursor) {
  std::int32_t v = 0;
  bytes.GetBigEndian(4, cursor, v);
  return v;
}

// Reads a point list whose count came from outside: as many points as the data still holds.
void ReadPoints(const ByteArrayC& bytes, std::int64_t& cursor, std::vector<VPoint>& pts) {
  pts.clear();
  const std::uint32_t count = static_cast<std::uint32_t>(ReadInt(bytes, cursor));
  for (std::uint32_t i = 0; i < count && cursor < bytes.GetSize(); ++i) {
    const int x = ClampShapeCoordinate(ReadInt(bytes, cursor));
    const int y = ClampShapeCoordinate(ReadInt(bytes, cursor));
    pts.push_back({x, y});
  }
}

}  // namespace

int ClampShapeCoordinate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxShapeCoordinate, kMaxShapeCoordinate));
}

SDORubberC::SDORubberC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord)
    : SDOSuperC(layout, view, coord) {
  text_.font.faceName = DefaultFontFaceName();
}

bool SDORubberC::IsBoxKind(int kind) {
  return kind == kRectangle || kind == kRoundRect || kind == kEllipse || kind == kPie ||
         kind == kArc;
}

// An even width or height loses one first, so that 100 percent still lies inside the box: a box
// from 0 to 100 gives 99 for 100 percent and 49 for 50. The 64-bit product keeps a large width
// times 100 from overflowing.
VPoint SDORubberC::PercentPoint(int px, int py, const VRect& rect) {
  if (rect.IsEmpty()) return {rect.left, rect.top};
  std::int64_t w = rect.Width(), h = rect.Height();
  if (w % 2 == 0) --w;
  if (h % 2 == 0) --h;
  return {static_cast<int>(rect.left + w * px / 100), static_cast<int>(rect.top + h * py / 100)};
}

// Measures against the same shortened width and height as PercentPoint, but cuts to whole
// percents, so a round trip may lose one: 50 percent of a box from 0 to 100 is point 49, which
// reads back as 49. An empty box leaves px and py untouched.
bool SDORubberC::PointToPercent(VPoint point, const VRect& rect, int& px, int& py) {
  if (rect.IsEmpty()) return false;
  double w = rect.Width(), h = rect.Height();
  if (rect.Width() % 2 == 0) w -= 1;
  if (rect.Height() % 2 == 0) h -= 1;
  const double fx = (double(point.x) - rect.left) / w * 100;
  const double fy = (double(point.y) - rect.top) / h * 100;
  px = static_cast<int>(std::clamp(std::trunc(fx), 0.0, 100.0));
  py = static_cast<int>(std::clamp(std::trunc(fy), 0.0, 100.0));
  return true;
}

VPoint SDORubberC::ConstrainPoint(int kind, VPoint a, VPoint p) {
  const int dx = p.x - a.x, dy = p.y - a.y;
  if (kind == kLine || kind == kPolyline || kind == kPolygon) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int lo = std::min(ax, ay), hi = std::max(ax, ay);
    // The mean of the two distances serves as the length along each axis of a diagonal. For dx =
    // 100 and dy = 60 the angle is 30 degrees, and the end goes to (80, 80) from `a`.
    const int d = lo + (hi - lo) / 2;
    // Whole degrees, with y growing downward, so positive angles lie below `a`. The ranges split
    // the circle into eight directions; what is left for the last return is -66 to -22, up and to
    // the right.
    const int angle = static_cast<int>(std::atan2(double(dy), double(dx)) * 180.0 / M_PI);
    if ((angle >= -21 && angle <= 23) || angle > 158 || angle < -156) return {a.x + dx, a.y};
    if (angle >= 24 && angle <= 68) return {a.x + d, a.y + d};
    if ((angle >= 69 && angle <= 113) || (angle >= -111 && angle <= -67)) return {a.x, a.y + dy};
    if (angle >= 114 && angle <= 158) return {a.x - d, a.y + d};
    if (angle >= -156 && angle <= -112) return {a.x - d, a.y - d};
    return {a.x + d, a.y - d};
  }
  if (IsBoxKind(kind)) {
    // The shorter side sets the square and each sign is kept: dx = 50 and dy = -20 give the corner
    // (20, -20) from `a`.
    if (std::abs(dy) < std::abs(dx)) return {a.x + Sign(dx) * std::abs(dy), a.y + dy};
    return {a.x + dx, a.y + Sign(dy) * std::abs(dx)};
  }
  return p;
}

VRect SDORubberC::GetBoundRect() const {
  if (!finished_) return BoundsOfPoints(defining_, defining_.size());
  size_t count = geometry_.size();
  // The extra handles at the end are left out because they are not part of the box: an arc end set
  // by SetArcPoints may lie outside it, and the setters measure those handles against this very
  // rectangle.
  if (kind_ == kRoundRect && count > 8) count -= 1;
  else if ((kind_ == kPie || kind_ == kArc) && count > 9) count -= 2;
  return BoundsOfPoints(geometry_, count);
}

void SDORubberC::SetStyle(int kind, int pen_style, int pen_width, COLORREF pen_colour,
                          int brush_style, COLORREF brush_colour, COLORREF back_colour,
                          int transparent) {
  kind_ = kind;
  pen_style_shape_ = pen_style;
  pen_width_shape_ = pen_width;
  pen_colour_ = pen_colour;
  brush_style_ = brush_style;
  brush_colour_ = brush_colour;
  back_colour_ = back_colour;
  transparent_ = transparent;
}

void SDORubberC::GetStyle(int* pen_style, int* pen_width, COLORREF* pen_colour, int* brush_style,
                          COLORREF* brush_colour, COLORREF* back_colour, int* transparent) const {
  if (pen_style) *pen_style = pen_style_shape_;
  if (pen_width) *pen_width = pen_width_shape_;
  if (pen_colour) *pen_colour = pen_colour_;
  if (brush_style) *brush_style = brush_style_;
  if (brush_colour) *brush_colour = brush_colour_;
  if (back_colour) *back_colour = back_colour_;
  if (transparent) *transparent = transparent_;
}

void SDORubberC::SetFirstPoint(int x, int y) {
  defining_.clear();
  defining_.push_back({x, y});
}

void SDORubberC::AddPoint(int x, int y) { defining_.push_back({x, y}); }

// The last point has to be there already, put by AddPoint; a lone first point is not moved. With
// Shift it is lined up with the point before it.
void SDORubberC::MoveLastPoint(int x, int y) {
  if (defining_.size() < 2) return;
  VPoint p{x, y};
  if (ShiftDown()) p = ConstrainPoint(kind_, defining_[defining_.size() - 2], p);
  defining_.back() = p;
}

void SDORubberC::RemoveLastPoint() {
  if (!defining_.empty()) defining_.pop_back();
}

// Writes the first eight entries only; rounding or arc handles behind them stay where they are
// until something else places them.
void SDORubberC::SetBoxPoints(int l, int t, int r, int b) {
  if (geometry_.size() < 8) geometry_.resize(8);
  const std::array<VPoint, 8> eight = EightPointsAround({l, t, r, b});
  std::copy(eight.begin(), eight.end(), geometry_.begin());
}

// Rebuilds geometry_ from the points drawn. Box kinds take the first two as opposite corners, in
// either order, and gain their handles; the other kinds take the points over unchanged. Fewer than
// two points leave geometry_ empty.
void SDORubberC::ComputeGeometry() {
  geometry_.clear();
  if (defining_.size() < 2) return;
  if (!IsBoxKind(kind_)) {
    geometry_ = defining_;
    return;
  }
  VRect box{defining_[0].x, defining_[0].y, defining_[1].x, defining_[1].y};
  box.Normalize();
  SetBoxPoints(box.left, box.top, box.right, box.bottom);
  if (kind_ == kRoundRect) {
    geometry_.push_back({defining_[1].x - radius_x_, defining_[1].y - radius_y_});
  } else if (kind_ == kPie || kind_ == kArc) {
    geometry_.push_back(PercentPoint(50, 10, box));
    geometry_.push_back(PercentPoint(90, 50, box));
  }
}

void SDORubberC::GetPoints(std::vector<VPoint>& list) const {
  list.clear();
  if (kind_ == kLine || kind_ == kPolyline || kind_ == kPolygon) list = geometry_;
}

void SDORubberC::SetPoints(const std::vector<VPoint>& list) {
  if (kind_ == kLine || kind_ == kPolyline || kind_ == kPolygon) geometry_ = list;
}

void SDORubberC::SetRect(int left, int top, int right, int bottom) {
  if (IsBoxKind(kind_)) {
    // A finished box is normalised so that point 0 is its top-left corner. While the shape is
    // being drawn the corners are kept as given, since MoveLastPoint measures from the first one.
    if (finished_) {
      if (geometry_.size() < 8) return;
      VRect box{left, top, right, bottom};
      box.Normalize();
      SetBoxPoints(box.left, box.top, box.right, box.bottom);
    } else {
      if (defining_.size() < 2) defining_.resize(2);
      defining_[0] = {left, top};
      defining_[1] = {right, bottom};
    }
  } else if (kind_ == kString) {
    std::vector<VPoint>& pts = finished_ ? geometry_ : defining_;
    if (pts.size() < 2) pts.resize(2);
    pts[0] = {left, top};
    pts[1] = {right, bottom};
  }
}

VPoint SDORubberC::GetRoundness() const {
  if (kind_ != kRoundRect) return {0, 0};
  if (finished_ && geometry_.size() >= 9) {
    const VRect box = GetBoundRect();
    // The radii are read off the handle as its distance from the bottom-right corner: a box ending
    // at x = 200 with the handle at x = 180 gives 20.
    return {box.right - geometry_[8].x, box.bottom - geometry_[8].y};
  }
  return {radius_x_, radius_y_};
}

void SDORubberC::SetRoundness(int rx, int ry) {
  radius_x_ = ClampShapeCoordinate(rx);
  radius_y_ = ClampShapeCoordinate(ry);
  if (kind_ == kRoundRect && finished_ && geometry_.size() >= 9) {
    const VRect box = GetBoundRect();
    geometry_[8] = {box.right - radius_x_, box.bottom - radius_y_};
  }
}

void SDORubberC::GetArcPercents(int percents[4]) const {
  for (int i = 0; i < 4; ++i) percents[i] = arc_[i];
}

void SDORubberC::SetArcPercents(int start_x, int start_y, int end_x, int end_y) {
  const int v[4] = {start_x, start_y, end_x, end_y};
  for (int i = 0; i < 4; ++i) arc_[i] = std::clamp(v[i], 0, 100);
  if ((kind_ == kPie || kind_ == kArc) && finished_ && geometry_.size() >= 10) {
    const VRect box = GetBoundRect();
    geometry_[8] = PercentPoint(arc_[0], arc_[1], box);
    geometry_[9] = PercentPoint(arc_[2], arc_[3], box);
  }
}

void SDORubberC::GetArcPoints(VPoint& start, VPoint& end) const {
  start = end = {0, 0};
  if (kind_ != kPie && kind_ != kArc) return;
  if (finished_ && geometry_.size() >= 10) {
    start = geometry_[8];
    end = geometry_[9];
    return;
  }
  if (defining_.size() < 2) return;
  VRect box{defining_[0].x, defining_[0].y, defining_[1].x, defining_[1].y};
  box.Normalize();
  start = PercentPoint(50, 10, box);
  end = PercentPoint(90, 50, box);
}

// The ends stay exactly where they are put, even outside the box, while arc_ gets percentages held
// to 0 to 100. The next PlaceExtraHandles works from arc_ and so brings them back to the box.
void SDORubberC::SetArcPoints(int start_x, int start_y, int end_x, int end_y) {
  if ((kind_ != kPie && kind_ != kArc) || !finished_ || geometry_.size() < 10) return;
  geometry_[8] = {start_x, start_y};
  geometry_[9] = {end_x, end_y};
  const VRect box = GetBoundRect();
  // A box without width or height gives no percentages: the stored ones stay.
  int px, py;
  if (PointToPercent(geometry_[8], box, px, py)) {
    arc_[0] = px;
    arc_[1] = py;
  }
  if (PointToPercent(geometry_[9], box, px, py)) {
    arc_[2] = px;
    arc_[3] = py;
  }
}

void SDORubberC::SetTextInfo(const ILLUST_TEXT_INFO& info) { text_ = info; }

void SDORubberC::GetTextInfo(ILLUST_TEXT_INFO& info) const { info = text_; }

void SDORubberC::OffsetGeometry(VPoint offset) {
  for (VPoint& p : geometry_) {
    p.x += offset.x;
    p.y += offset.y;
  }
}

void SDORubberC::Move(int dx, int dy) {
  OffsetGeometry({dx, dy});
  Invalidate();
}

// ---- Dragging ------------------------------------------------------------------------------------

void SDORubberC::BeginDrag(int x, int y, int mode, int handle) {
  drag_last_ = {x, y};
  drag_mode_ = mode;
  drag_handle_ = handle;
  drag_active_ = 1;
}

// Finds the offset that puts the first point on the grid; the whole shape moves by it and keeps
// its form. With the first point at 13 and dx = 4 the target is 17; if that snaps to 20, the
// offset is 7.
VPoint SDORubberC::SnapFirstPointOffset(int dx, int dy) const {
  if (geometry_.empty()) return {dx, dy};
  bool on;
  int gx, gy;
  COLORREF colour;
  GetEditorGrid(on, gx, gy, colour);
  const VPoint target{geometry_[0].x + dx, geometry_[0].y + dy};
  const VPoint snapped = ::SnapToGrid(target, on, gx, gy);
  return {snapped.x - geometry_[0].x, snapped.y - geometry_[0].y};
}

// Places the extra handles anew after the box has changed. The rounding handle goes no further in
// than the middle: in a box from 0 to 40 a radius of 30 puts it at 20. The stored radii keep their
// values, so the full rounding returns when the box grows again.
void SDORubberC::PlaceExtraHandles() {
  const VRect box = GetBoundRect();
  if (kind_ == kRoundRect && geometry_.size() >= 9) {
    geometry_[8] = {std::max((box.left + box.right) / 2, box.right - radius_x_),
                    std::max((box.top + box.bottom) / 2, box.bottom - radius_y_)};
  } else if ((kind_ == kPie || kind_ == kArc) && geometry_.size() >= 10) {
    geometry_[8] = PercentPoint(arc_[0], arc_[1], box);
    geometry_[9] = PercentPoint(arc_[2], arc_[3], box);
  }
}

// Handles 0 to 2 carry the top edge, 4 to 6 the bottom, 2 to 4 the right and 0, 6 and 7 the left,
// so a corner moves two edges and a middle one. An edge may pass the opposite one: the points keep
// their indices, the drag goes on with the same handle, and GetBoundRect still finds the box.
void SDORubberC::ResizeByHandle(int handle, int dx, int dy) {
  if (geometry_.size() < 8) return;
  auto& g = geometry_;
  if (handle <= 2) {
    const int y = g[0].y + dy;
    g[0].y = g[1].y = g[2].y = y;
  } else if (handle >= 4 && handle <= 6) {
    const int y = g[6].y + dy;
    g[4].y = g[5].y = g[6].y = y;
  }
  g[3].y = g[7].y = (g[0].y + g[6].y) / 2;
  if (handle >= 2 && handle <= 4) {
    const int x = g[2].x + dx;
    g[2].x = g[3].x = g[4].x = x;
  } else if (handle == 0 || handle == 6 || handle == 7) {
    const int x = g[0].x + dx;
    g[0].x = g[6].x = g[7].x = x;
  }
  g[1].x = g[5].x = (g[0].x + g[2].x) / 2;
  PlaceExtraHandles();
}

void SDORubberC::ResizeByHandleSquare(int handle, int dx, int dy) {
  if (geometry_.size() < 8) return;
  auto& g = geometry_;
  // The opposite handle stays fixed, 6 for handle 2. With that at (0, 100) and handle 2 dragged to
  // (80, 30), the distances are 80 and 70, so d = 70 and the top-right corner lands on (70, 30).
  const VPoint anchor = g[static_cast<size_t>((handle + 4) % 8)];
  const VPoint dragged{g[static_cast<size_t>(handle)].x + dx, g[static_cast<size_t>(handle)].y + dy};
  const int sx = dragged.x - anchor.x, sy = dragged.y - anchor.y;
  const int d = std::min(std::abs(sx), std::abs(sy));
  int l = g[0].x, t = g[0].y, r = g[2].x, b = g[6].y;
  switch (handle) {
    case 0: l = anchor.x + Sign(sx) * d; t = anchor.y + Sign(sy) * d; break;
    case 2: r = anchor.x + Sign(sx) * d; t = anchor.y + Sign(sy) * d; break;
    case 4: r = anchor.x + Sign(sx) * d; b = anchor.y + Sign(sy) * d; break;
    case 6: l = anchor.x + Sign(sx) * d; b = anchor.y + Sign(sy) * d; break;
    case 1:
    case 5: {
      // A middle handle sets one side, and the other is made equal and centred on the fixed
      // handle. Adding ext to l keeps odd sizes exact: around 0, a side of 101 runs from -50 to
      // 51.
      const int ext = std::abs(sy);
      (handle == 1 ? t : b) = dragged.y;
      l = anchor.x - ext / 2;
      r = l + ext;
      break;
    }
    default: {
      const int ext = std::abs(sx);
      (handle == 3 ? r : l) = dragged.x;
      t = anchor.y - ext / 2;
      b = t + ext;
      break;
    }
  }
  SetBoxPoints(l, t, r, b);
  PlaceExtraHandles();
}

void SDORubberC::DragTo(int x, int y, int snap) {
  if (!drag_active_) return;
  // The area is marked before the change as well as after it, so that the old outline is repainted
  // too.
  Invalidate();
  const int dx = x - drag_last_.x, dy = y - drag_last_.y;
  VPoint last{x, y};
  const int h = drag_handle_;
  const size_t n = geometry_.size();
  if (drag_mode_ == kDragHandle && h >= 0 && static_cast<size_t>(h) < n) {
    if (kind_ == kLine || kind_ == kPolyline || kind_ == kPolygon) {
      VPoint p{x, y};
      // With Shift the point lines up with the one before it, or with point 1 when it is the
      // first.
      if (ShiftDown() && n >= 2) p = ConstrainPoint(kind_, geometry_[h == 0 ? 1 : h - 1], p);
      geometry_[static_cast<size_t>(h)] = p;
    } else if (kind_ == kString) {
      OffsetGeometry(SnapFirstPointOffset(dx, dy));
    } else if (IsBoxKind(kind_) && h <= 7) {
      if (ShiftDown()) ResizeByHandleSquare(h, dx, dy);
      else ResizeByHandle(h, dx, dy);
      // The next step is measured from where the handle ended up, so a handle that Shift or a
      // limit held back does not drift away from the pointer.
      last = geometry_[static_cast<size_t>(h)];
    } else if (kind_ == kRoundRect && h == 8) {
      const VRect box = GetBoundRect();
      VPoint& c = geometry_[8];
      // The handle moves between the middle of the box and its corner, which holds each radius
      // between 0 and about half the box. std::clamp needs a lower bound no larger than the upper
      // one, which the min ensures.
      c.x = std::clamp(c.x + dx, std::min((box.left + box.right) / 2, box.right), box.right);
      c.y = std::clamp(c.y + dy, std::min((box.top + box.bottom) / 2, box.bottom), box.bottom);
      radius_x_ = box.right - c.x;
      radius_y_ = box.bottom - c.y;
      last = c;
    } else if ((kind_ == kPie || kind_ == kArc) && (h == 8 || h == 9)) {
      const VRect box = GetBoundRect();
      VPoint& c = geometry_[static_cast<size_t>(h)];
      c.x = std::clamp(c.x + dx, box.left, box.right);
      c.y = std::clamp(c.y + dy, box.top, box.bottom);
      const int w = box.Width(), ht = box.Height();
      const int i = h == 8 ? 0 : 2;
      // Adding half the width rounds to the nearest percent: 31 of 200 gives (3100 + 100) / 200 =
      // 16. A box without width gives 0, as it cannot be divided by.
      arc_[i] = w == 0 ? 0 : static_cast<int>((std::int64_t(c.x - box.left) * 100 + w / 2) / w);
      arc_[i + 1] = ht == 0 ? 0 : static_cast<int>((std::int64_t(c.y - box.top) * 100 + ht / 2) / ht);
      last = c;
    }
  } else if (drag_mode_ == kDragMove) {
    OffsetGeometry(snap ? SnapFirstPointOffset(dx, dy) : VPoint{dx, dy});
  }
  Invalidate();
  drag_last_ = last;
}

// ---- Byte record ---------------------------------------------------------------------------------

void SDORubberC::WriteBytes(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  const std::int32_t head[7] = {kind_,
                                pen_style_shape_,
                                pen_width_shape_,
                                static_cast<std::int32_t>(pen_colour_),
                                brush_style_,
                                static_cast<std::int32_t>(brush_colour_),
                                static_cast<std::int32_t>(back_colour_)};
  for (std::int32_t v : head) bytes.AddBigEndian(4, static_cast<std::uint32_t>(v));
  // The transparency flag takes a single byte, unlike its neighbours, and ReadBytes has to take
  // every field in this order and width. The drag state and finished_ are not written.
  bytes.AddBigEndian(1, static_cast<std::uint32_t>(transparent_));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(radius_x_));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(radius_y_));
  for (int v : arc_) bytes.AddBigEndian(4, static_cast<std::uint32_t>(v));
  ByteArrayC font;
  text_.font.Write(font);
  bytes.Append(font);
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(text_.lineHeight));
  bytes.AddString(text_.text);
  AddPointBytes(bytes, defining_);
  AddPointBytes(bytes, geometry_);
}

bool SDORubberC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  if (cursor < 0 || cursor >= bytes.GetSize()) return false;
  kind_ = ReadInt(bytes, cursor);
  pen_style_shape_ = ReadInt(bytes, cursor);
  pen_width_shape_ = ReadInt(bytes, cursor);
  pen_colour_ = static_cast<COLORREF>(ReadInt(bytes, cursor));
  brush_style_ = ReadInt(bytes, cursor);
  brush_colour_ = static_cast<COLORREF>(ReadInt(bytes, cursor));
  back_colour_ = static_cast<COLORREF>(ReadInt(bytes, cursor));
  std::uint32_t flag = 0;
  bytes.GetBigEndian(1, cursor, flag);
  transparent_ = static_cast<int>(flag);
  radius_x_ = ClampShapeCoordinate(ReadInt(bytes, cursor));
  radius_y_ = ClampShapeCoordinate(ReadInt(bytes, cursor));
  for (int& v : arc_) v = ReadInt(bytes, cursor);
  text_.font.Read(cursor, bytes);
  text_.lineHeight = ClampShapeCoordinate(ReadInt(bytes, cursor));
  text_.text.clear();
  bytes.GetString(cursor, text_.text);
  ReadPoints(bytes, cursor, defining_);
  ReadPoints(bytes, cursor, geometry_);
  // A shape that was read counts as complete, so bounds and setters work on geometry_ from here
  // on.
  finished_ = 1;
  return true;
}
