// Painting, handles and hit tests of drawing shapes.
#include <algorithm>
#include <cmath>

#include "content/drawing/gdidraw.h"
#include "content/drawing/outline_geom.h"
#include "content/drawing/sdorubber.h"
#include "content/richtext/textmeasure.h"
#include "core/gdicache.h"
#include "core/strutil.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/gdi.h"

using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;

namespace {

// Logical units: the hit tests compare it with geometry points directly, whereas handles are
// compared in device units.
constexpr int kHitMargin = 5;

// The line style of the path primitives for a pen style of the shapes.
int LineStyleOf(int pen_style) {
  // Style 0 becomes -1, styles 2 to 5 shift down by one, and everything else, including the
  // default style 1, falls to line style 0.
  switch (pen_style) {
    case 0: return -1;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

// The four-cornered band 5 units to either side of a segment, without end caps; false for a
// segment of no length.
bool SegmentBand(VPoint a, VPoint b, std::vector<VPoint>& band) {
  // The subtraction is done in double, so far apart int coordinates cannot overflow.
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Must come before the divisions by len. Callers simply skip a doubled point, since its
  // neighbouring segments still have bands.
  if (len == 0) return false;
  // (-h, g) is the segment's normal scaled to the margin. From (0,0) to (30,40), len is 50, h =
  // 225 / 50 = 4 and g = 175 / 50 = 3 after truncation, which gives the corners (-4,3), (4,-3),
  // (34,37), (26,43).
  const int h = static_cast<int>((kHitMargin * dy + len / 2) / len);
  const int g = static_cast<int>((kHitMargin * dx + len / 2) / len);
  // The corners go round the band in order; swapping two of them would make the polygon cross
  // itself.
  band = {{a.x - h, a.y + g}, {a.x + h, a.y - g}, {b.x + h, b.y - g}, {b.x - h, b.y + g}};
  return true;
}

bool PolylineHit(const std::vector<VPoint>& pts, int x, int y) {
  std::vector<VPoint> band;
  // Starting at 1 means that a list of fewer than two points never hits. The band is read only
  // after SegmentBand has succeeded, so a band left over from the previous segment is not tested.
  for (size_t i = 1; i < pts.size(); ++i)
    if (SegmentBand(pts[i - 1], pts[i], band) && PolygonContains(band, x, y)) return true;
  return false;
}

// Uses the same bands as PolylineHit, so selecting by rectangle and by point share one tolerance.
bool PolylineMeets(const std::vector<VPoint>& pts, const VRect& rect) {
  std::vector<VPoint> band;
  for (size_t i = 1; i < pts.size(); ++i)
    if (SegmentBand(pts[i - 1], pts[i], band) && PolygonMeetsRect(band, rect)) return true;
  return false;
}

VRect Widened(VPoint a, VPoint b) {
  VRect r{a.x, a.y, b.x, b.y};
  // Corners may arrive in any order, as in a mirrored box, and without this the margin would
  // shrink the rectangle instead of growing it. (40,10) and (10,30) become 10,10,40,30 and then
  // 5,5,45,35.
  r.Normalize();
  return {r.left - kHitMargin, r.top - kHitMargin, r.right + kHitMargin, r.bottom + kHitMargin};
}

std::vector<VPoint> Closed(const std::vector<VPoint>& pts) {
  std::vector<VPoint> c = pts;
  // Repeating the first point lets the segment loops see the closing edge too. Two points become
  // three entries, so they pass the size checks of the callers.
  if (!c.empty()) c.push_back(c.front());
  return c;
}

}  // namespace

// The hit tests index points 0 and 1 on the strength of this check; kinds that need the eight box
// points check for those themselves.
bool SDORubberC::Hittable() const {
  return defining_.size() >= 2 && finished_ && geometry_.size() >= 2;
}

void SDORubberC::Invalidate() {
  if (!view_ || !coord_) return;
  const VRect b = GetBoundRect();
  // Widened before multiplying, so a huge pen width cannot overflow; the cap below makes the
  // result fit an int again.
  const std::int64_t pen = std::int64_t(4) * pen_width_shape_;
  // The margin must cover both thick outlines and handles standing outside the box. With a handle
  // length of 8 logical units, pen width 3 gives max(12, 8) + 2 = 14 and pen width 1 gives 10.
  const std::int64_t grow =
      std::min<std::int64_t>(std::max<std::int64_t>(pen, coord_->DPtoLPLength(HandleSize())) + 2,
                             kMaxShapeCoordinate);
  const int g = static_cast<int>(grow);
  const VRect r = coord_->LPtoDPRect(b.left - g, b.top - g, b.right + g, b.bottom + g);
  view_->InvalidateRect(r, false);
}

void SDORubberC::GetHandleRects(std::vector<VRect>& rects) const {
  rects.clear();
  if (!coord_) return;
  const int s = HandleSize();
  // The eight box handles stand outside the box; the corner and arc handles on their points.
  const bool box = IsBoxKind(kind_) && geometry_.size() >= 8;
  // Points 0, 2, 4 and 6 are the corners, in order round the box. After a drag across the opposite
  // side point 0 can lie right of point 2 or below point 6, and HandleRectAt is told so.
  const bool mirrored_x = box && geometry_[0].x > geometry_[2].x;
  const bool mirrored_y = box && geometry_[0].y > geometry_[6].y;
  for (size_t i = 0; i < geometry_.size(); ++i) {
    const VPoint p = coord_->LPtoDPPoint(geometry_[i].x, geometry_[i].y);
    // -1 marks a point that has no side of a box to stand on: index 8 and up, or any point of a
    // shape that is not a box.
    const int around = box && i < 8 ? static_cast<int>(i) : -1;
    rects.push_back(HandleRectAt(p, s, around, mirrored_x, mirrored_y));
  }
}

int SDORubberC::HitTestPoint(int x, int y, int& handle) const {
  if (!Hittable() || !coord_) return 0;
  std::vector<VRect> rects;
  GetHandleRects(rects);
  // Handle rectangles are in device units, so the logical point is converted for them; the body
  // tests below use x and y unconverted.
  const VPoint d = coord_->LPtoDPPoint(x, y);
  // Handles go before the body, so they win where both match, and the lowest index wins among
  // overlapping handles. The index is also that of the geometry point; `handle` is left untouched
  // unless 1 is returned.
  for (size_t i = 0; i < rects.size(); ++i) {
    if (rects[i].Contains(d)) {
      handle = static_cast<int>(i);
      return 1;
    }
  }
  const auto& g = geometry_;
  bool hit = false;
  switch (kind_) {
    case kLine:
    case kPolyline: hit = PolylineHit(g, x, y); break;
    case kRectangle:
      hit = g.size() >= 8 && Widened(g[0], g[4]).Contains({x, y});
      break;
    case kRoundRect:
      if (g.size() >= 8) {
        const VPoint r = GetRoundness();
        // The doubled roundness grows with the widened box: a roundness of 16 is tested as 2 * 16
        // + 5 = 37.
        hit = RoundRectContains(Widened(g[0], g[4]), 2 * r.x + kHitMargin, 2 * r.y + kHitMargin, x,
                                y);
      }
      break;
    case kEllipse:
    case kPie:
    // Pies and arcs are tested as the whole ellipse; their start and end points play no part.
    case kArc: hit = g.size() >= 8 && EllipseContains(Widened(g[0], g[4]), x, y); break;
    case kPolygon: {
      const std::vector<VPoint> closed = Closed(g);
      // The bands catch points just outside the outline, PolygonContains those inside, whatever
      // the brush.
      hit = closed.size() >= 3 && (PolylineHit(closed, x, y) || PolygonContains(g, x, y));
      break;
    }
    case kString: hit = Widened(g[0], g[1]).Contains({x, y}); break;
    default: break;
  }
  return hit ? 2 : 0;
}

// Follows HitTestPoint kind by kind with the same margins, without the handles. A change to one
// shape's tolerance belongs in both. The rectangle is in logical units, like the geometry.
bool SDORubberC::IntersectsRect(const VRect& rect) const {
  if (!Hittable()) return false;
  const auto& g = geometry_;
  switch (kind_) {
    case kLine:
    case kPolyline: return PolylineMeets(g, rect);
    case kRectangle: return g.size() >= 8 && RectsMeet(Widened(g[0], g[4]), rect);
    case kRoundRect: {
      if (g.size() < 8) return false;
      const VPoint r = GetRoundness();
      return RoundRectMeetsRect(Widened(g[0], g[4]), 2 * r.x + kHitMargin, 2 * r.y + kHitMargin,
                                rect);
    }
    case kEllipse:
    case kPie:
    case kArc: return g.size() >= 8 && EllipseMeetsRect(Widened(g[0], g[4]), rect);
    case kPolygon: {
      const std::vector<VPoint> closed = Closed(g);
      return closed.size() >= 3 && (PolylineMeets(closed, rect) || PolygonMeetsRect(g, rect));
    }
    case kString: return RectsMeet(Widened(g[0], g[1]), rect);
    default: return false;
  }
}

void SDORubberC::Draw(Dc* dc, int flag) {
  if (!dc || !coord_) return;
  DrawShape(dc);
  if (tracked_ && !output_) DrawHandles(dc);
}

void SDORubberC::DrawString(Dc* dc, const VRect& box) {
  const FONT_INFO& f = text_.font;
  const COLORREF old_colour = dc->SetTextColor(f.textColor);
  if (f.backFill) dc->FillSolidRect(box, f.backColor);
  StringList lines;
  SplitLines(text_.text, lines);
  const int size = PointTenthsToPixels(f.size);
  // Vertical text starts at the right edge because its lines advance to the left.
  int x = f.vertical ? box.right : box.left;
  int y = box.top;
  for (const std::string& line : lines) {
    TextMeasureC measure;
    measure.SetFont(dc, f.faceName.c_str(), size, size, f.bold != 0, f.italic != 0,
                    f.vertical != 0);
    measure.SetText(dc, line.c_str(), static_cast<int>(line.size()));
    measure.Draw(dc, x, y, 0);
    if (f.vertical) x -= text_.lineHeight;
    else y += text_.lineHeight;
  }
  dc->SetTextColor(old_colour);
}

void SDORubberC::DrawShape(Dc* dc) {
  // An open shape is drawn from its defining points, so the same code shows it while it is still
  // being drawn.
  const std::vector<VPoint>& pts = ShapePoints();
  if (pts.size() < 2) return;
  const VRect box = coord_->LPtoDPRect(GetBoundRect());
  if (kind_ == kString) {
    DrawString(dc, box);
    return;
  }
  GdiObjCacheC& cache = GdiObjCacheC::Instance();
  const Pen* pen = cache.GetPen(pen_style_shape_, pen_width_shape_, pen_colour_);
  const Brush* brush = cache.GetBrush(brush_style_, brush_colour_);
  // Leaves before anything is selected, so there is no state to put back. From here on every path
  // must reach the restoring calls at the end, which is why the cases break and do not return.
  if (!pen || !brush) return;
  const Pen* old_pen = dc->SelectPen(pen);
  const Brush* old_brush = dc->SelectBrush(brush);
  const int old_mode = dc->GetBkMode();
  const COLORREF old_bk = dc->GetBkColor();
  // Brush style 0 forces transparent mode even when transparent_ is off, so back_colour_ is not
  // used then.
  if (transparent_ || brush_style_ == 0) {
    dc->SetBkMode(platform::gfx::TRANSPARENT);
  } else {
    dc->SetBkColor(back_colour_);
    dc->SetBkMode(platform::gfx::OPAQUE);
  }
  GDIDrawC draw;
  draw.Attach(dc);
  draw.SetColour(pen_colour_);
  draw.SetLineStyle(LineStyleOf(pen_style_shape_), pen_width_shape_, true);
  std::vector<VPoint> dev;
  dev.reserve(pts.size());
  for (const VPoint& p : pts) dev.push_back(coord_->LPtoDPPoint(p.x, p.y));
  // A box without width or height is drawn as a line for the box kinds, so a rectangle from
  // (10,10) to (60,10) still shows; pies and arcs draw nothing.
  const bool flat = box.Width() == 0 || box.Height() == 0;
  switch (kind_) {
    case kLine: draw.Line(dev[0].x, dev[0].y, dev[1].x, dev[1].y); break;
    case kPolyline: draw.Polyline(dev.data(), static_cast<int>(dev.size())); break;
    case kPolygon: draw.Polygon(dev.data(), static_cast<int>(dev.size()), brush); break;
    case kBand:
    case kRectangle:
    case kRoundRect:
    case kEllipse:
      if (flat) {
        draw.Line(box.left, box.top, box.right, box.bottom);
      } else if (kind_ == kRoundRect) {
        const VPoint r = GetRoundness();
        draw.RoundRect(box.left, box.top, box.right, box.bottom,
                       coord_->LPtoDPLength(2 * r.x), coord_->LPtoDPLength(2 * r.y), brush);
      } else if (kind_ == kEllipse) {
        draw.Ellipse(box.left, box.top, box.right, box.bottom, brush);
      } else {
        draw.Rectangle(box.left, box.top, box.right, box.bottom, brush);
      }
      break;
    case kPie:
    case kArc: {
      if (flat) break;
      VPoint s, e;
      GetArcPoints(s, e);
      // The arc points come in logical units, while the box is already in device units.
      s = coord_->LPtoDPPoint(s.x, s.y);
      e = coord_->LPtoDPPoint(e.x, e.y);
      if (kind_ == kPie) draw.Pie(box.left, box.top, box.right, box.bottom, s.x, s.y, e.x, e.y, brush);
      else draw.Arc(box.left, box.top, box.right, box.bottom, s.x, s.y, e.x, e.y);
      break;
    }
    default: break;
  }
  dc->SetBkMode(old_mode);
  dc->SetBkColor(old_bk);
  dc->SelectBrush(old_brush);
  dc->SelectPen(old_pen);
}

void SDORubberC::DrawHandles(Dc* dc) {
  const int s = HandleSize();
  if (kind_ == kString) {
    if (geometry_.size() < 2) return;
    // Half a handle thick, but at least 2: size 8 gives 4, size 3 gives 2.
    const int a = std::max(2, s / 2);
    const VPoint p = coord_->LPtoDPPoint(geometry_[0].x, geometry_[0].y);
    const VPoint q = coord_->LPtoDPPoint(geometry_[1].x, geometry_[1].y);
    VRect r{p.x, p.y, q.x, q.y};
    r.Normalize();
    // A string gets a solid frame in place of separate handles. The four strips lie outside the
    // rectangle, so the text stays uncovered; they overlap at the corners, which does not show in
    // one solid colour.
    dc->FillSolidRect({r.left - a, r.top - a, r.right + a, r.top}, 0);
    dc->FillSolidRect({r.right, r.top - a, r.right + a, r.bottom + a}, 0);
    dc->FillSolidRect({r.left - a, r.bottom, r.right + a, r.bottom + a}, 0);
    dc->FillSolidRect({r.left - a, r.top - a, r.left, r.bottom + a}, 0);
    return;
  }
  std::vector<VRect> rects;
  GetHandleRects(rects);
  // A white edge round a black fill keeps the handles visible on dark and light drawings alike.
  const Pen* old_pen = dc->SelectPen(&Pen::White());
  const Brush* old_brush = dc->SelectBrush(&Brush::Black());
  for (const VRect& r : rects) dc->Rectangle(r.left, r.top, r.right, r.bottom);
  dc->SelectBrush(old_brush);
  dc->SelectPen(old_pen);
}
