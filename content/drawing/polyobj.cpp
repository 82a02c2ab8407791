/*
 * Holds an outline as two parallel point lists in logical units, draws it and tests points and
 * rectangles against it. The edit methods change both lists together; Offset and SetRectangle are
 * built on the single-point ones and so do the same. Draw converts the points through the
 * coordinate system at each call and stores no device points. Hit tests try the upright rectangle
 * first and leave other polygons to outline_geom.
 */
#include "content/drawing/polyobj.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/drawing/outline_geom.h"
#include "core/gdicache.h"
#include "platform/gfx/drawobjects.h"

using platform::gfx::Brush;
using platform::gfx::Dc;

VRect PolyObjC::GetBoundRect() const { return BoundsOfPoints(points_); }

void PolyObjC::Copy(const PolyObjC& other) {
  if (&other == this) return;
  coord_ = other.coord_;
  points_ = other.points_;
  mirror_ = other.mirror_;
  pen_style_ = other.pen_style_;
  highlight_ = other.highlight_;
  pen_width_ = other.pen_width_;
  fill_on_ = other.fill_on_;
  fill_colour_ = other.fill_colour_;
}

void PolyObjC::AddPoint(int x, int y) {
  points_.push_back({x, y});
  mirror_.push_back({x, y});
}

void PolyObjC::ReservePoints(std::size_t count) {
  points_.reserve(count);
  mirror_.reserve(count);
}

void PolyObjC::ClearPoints() {
  points_.clear();
  mirror_.clear();
}

// The range check comes before the cast, as a negative index would turn into a huge size_t. The
// mirror is checked by itself because subclasses can reach both lists.
void PolyObjC::MovePoint(int index, int dx, int dy) {
  if (index < 0 || index >= GetPointCount()) return;
  const size_t i = static_cast<size_t>(index);
  points_[i].x += dx;
  points_[i].y += dy;
  if (i < mirror_.size()) {
    mirror_[i].x += dx;
    mirror_[i].y += dy;
  }
}

void PolyObjC::SetPoint(int index, int x, int y) {
  if (index < 0 || index >= GetPointCount()) return;
  const size_t i = static_cast<size_t>(index);
  points_[i] = {x, y};
  if (i < mirror_.size()) mirror_[i] = {x, y};
}

void PolyObjC::Offset(int dx, int dy) {
  for (int i = 0; i < GetPointCount(); ++i) MovePoint(i, dx, dy);
}

void PolyObjC::SetRectangle(int left, int top, int right, int bottom) {
  ClearPoints();
  AddPoint(left, top);
  AddPoint(right, top);
  AddPoint(right, bottom);
  AddPoint(left, bottom);
  AddPoint(left, top);
}

void PolyObjC::SetPen(int style, COLORREF highlight, int width) {
  pen_style_ = style;
  highlight_ = highlight;
  pen_width_ = width;
}

void PolyObjC::SetFill(int on, COLORREF colour) {
  fill_on_ = on;
  fill_colour_ = colour;
}

void PolyObjC::GetStyle(int* pen_style, COLORREF* highlight, int* width, int* fill_on,
                        COLORREF* fill_colour) const {
  if (pen_style) *pen_style = pen_style_;
  if (highlight) *highlight = highlight_;
  if (width) *width = pen_width_;
  if (fill_on) *fill_on = fill_on_;
  if (fill_colour) *fill_colour = fill_colour_;
}

void PolyObjC::Draw(Dc* dc, bool highlighted) const {
  if (!dc || points_.size() < 2 || !coord_) return;
  const int width = highlighted ? 2 : pen_width_;
  const COLORREF colour = highlighted ? highlight_ : 0;
  const platform::gfx::Pen* pen = GdiObjCacheC::Instance().GetPen(pen_style_, width, colour);
  if (!pen) return;
  const platform::gfx::Pen* old_pen = dc->SelectPen(pen);
  std::vector<VPoint> dev;
  dev.reserve(points_.size());
  for (const VPoint& p : points_) dev.push_back(coord_->LPtoDPPoint(p.x, p.y));
  // The arrow form wins over the fill. Its tip is point 1: the pen runs from there to point 0 and
  // back, then to point 2 and back. With two points nothing is drawn.
  if (arrow_) {
    if (dev.size() >= 3) {
      dc->MoveTo(dev[1].x, dev[1].y);
      dc->LineTo(dev[0].x, dev[0].y);
      dc->LineTo(dev[1].x, dev[1].y);
      dc->LineTo(dev[2].x, dev[2].y);
      dc->LineTo(dev[1].x, dev[1].y);
    }
  } else if (fill_on_) {
    // The brush lives only in this block, so the old one must be selected again before the block
    // ends and destroys it.
    std::unique_ptr<Brush> brush = Brush::CreateSolid(fill_colour_);
    const Brush* old_brush = dc->SelectBrush(brush.get());
    dc->Polygon(dev.data(), static_cast<int>(dev.size()));
    dc->SelectBrush(old_brush);
  } else {
    dc->Polyline(dev.data(), static_cast<int>(dev.size()));
  }
  dc->SelectPen(old_pen);
}

// Sorting by x puts the two left corners in front, and ordering each pair by y then gives
// top-left, bottom-left, top-right, bottom-right, so the stored order of the corners does not
// matter. The five points of SetRectangle do not qualify. `rect` is written only on success.
bool UprightRectangleOf(const std::vector<VPoint>& points, VRect& rect) {
  if (points.size() != 4) return false;
  std::vector<VPoint> p = points;
  std::stable_sort(p.begin(), p.end(), [](const VPoint& a, const VPoint& b) { return a.x < b.x; });
  if (p[0].x != p[1].x || p[2].x != p[3].x) return false;
  if (p[1].y < p[0].y) std::swap(p[0], p[1]);
  if (p[3].y < p[2].y) std::swap(p[2], p[3]);
  if (p[0].y != p[2].y || p[1].y != p[3].y) return false;
  rect = {p[0].x, p[0].y, p[3].x, p[1].y};
  return true;
}

bool PolyObjC::HitTestPoint(int x, int y) const {
  const size_t n = points_.size();
  if (n <= 1) return false;
  if (n == 2) {
    const VPoint a = points_[0], b = points_[1];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return false;
    // (ox, oy) is the line's direction stretched to 30 units; swapping the two and negating one
    // gives the offset across the line. From (0, 0) to (30, 40) the length is 50, so ox = 18, oy =
    // 24 and the band starts at (24, -18).
    const int ox = static_cast<int>(std::trunc(30 * dx / len + 0.5));
    const int oy = static_cast<int>(std::trunc(30 * dy / len + 0.5));
    // A level or upright line makes an upright band: (0, 0) to (100, 0) gives ox = 30, oy = 0 and,
    // once normalised, the rectangle (0, -30, 100, 30).
    if (a.x == b.x || a.y == b.y) {
      VRect r{a.x - oy, a.y + ox, b.x + oy, b.y - ox};
      r.Normalize();
      return r.Contains({x, y});
    }
    const std::vector<VPoint> band = {
        {a.x + oy, a.y - ox}, {b.x + oy, b.y - ox}, {b.x - oy, b.y + ox}, {a.x - oy, a.y + ox}};
    return PolygonContains(band, x, y);
  }
  VRect r;
  if (UprightRectangleOf(points_, r)) return r.Contains({x, y});
  return PolygonContains(points_, x, y);
}

bool PolyObjC::HitTestRect(const VRect& rect) const {
  if (points_.size() < 3) return false;
  VRect r;
  if (UprightRectangleOf(points_, r)) return RectsMeet(r, rect);
  return PolygonMeetsRect(points_, rect);
}
