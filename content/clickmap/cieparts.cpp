/*
 * Computes, draws, hit-tests and resizes the shapes of a clickable map and the selection laid over
 * them. An area keeps only its two corner points, both inclusive, in outline 0; its box, square or
 * polygon is derived from them on demand. A drag has two stages: the selection shows copied
 * outlines as a preview, then MapRect scales each real part from its snapshot, so TakeSnapshot has
 * to run once the corners are set. Handle numbers tie GetHandles to ResizeRect: a handle's number
 * is its place in the list plus one.
 */
#include "content/clickmap/cieparts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/drawing/outline_geom.h"
#include "content/drawing/scnareadata.h"
#include "core/appenv.h"
#include "core/strutil.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/gdi.h"

using platform::gfx::Bitmap;
using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;

namespace {

// Zero counts as positive, so a circle resize whose side is forced to 1 still gets a direction
// away from its anchor.
int Sign(int v) { return v < 0 ? -1 : 1; }

VRect Normalized(VRect r) {
  r.Normalize();
  return r;
}

std::unique_ptr<PolyObjC> CopyOutline(const PolyObjC& source) {
  auto copy = std::make_unique<PolyObjC>();
  copy->Copy(source);
  copy->SetArrow(source.GetArrow());
  return copy;
}

}  // namespace

// Builds each brush on first use and keeps it for the rest of the run. A tile that cannot be
// created gives null and is not remembered, so callers check the result and a later call tries
// again.
const Brush* AreaPatternBrush(bool whole_picture) {
  static std::unique_ptr<Brush> area, whole;
  std::unique_ptr<Brush>& brush = whole_picture ? whole : area;
  if (!brush) {
    std::unique_ptr<Bitmap> tile = Bitmap::Create(8, 8, Bitmap::Kind::Monochrome);
    if (!tile) return nullptr;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Area tile: row 0 is white at x = 0 and 4, row 1 at x = 3 and 7, 16 of the 64 cells in
        // all. Whole-picture tile: rows 0 and 4 are white at even x, 8 cells.
        const bool white = whole_picture ? (y % 4 == 0 && x % 2 == 0) : ((x + y) % 4 == 0);
        tile->SetPixel(x, y, white ? 0xFFFFFF : 0);
      }
    brush = Brush::CreatePattern(tile.get());
  }
  return brush.get();
}

namespace {

// The two masked passes over a shape: the pattern's white cells are cleared and then take the
// fill colour (blue for a selected area), the black cells leave the picture as it is.
template <class Shape>
void MaskedFill(Dc* dc, bool selected, Shape shape) {
  // A monochrome pattern shows the background colour in its white cells, so this colour steers
  // both passes. Here picture AND NOT white gives 0 in those cells, while AND NOT black changes
  // nothing.
  const COLORREF old_bk = dc->SetBkColor(0xFFFFFF);
  const int old_rop = dc->SetROP2(platform::gfx::R2_MASKNOTPEN);
  shape();
  dc->SetROP2(platform::gfx::R2_MERGEPEN);
  // COLORREF keeps blue in its high byte. ORed onto cells just cleared, the colour comes out pure;
  // without the first pass the picture would mix in.
  dc->SetBkColor(selected ? 0xFF0000 : 0xFFFFFF);
  shape();
  dc->SetROP2(old_rop);
  dc->SetBkColor(old_bk);
}

}  // namespace

// ---- CIEPartsSuperC ------------------------------------------------------------------------------

CIEPartsSuperC::CIEPartsSuperC(CtrlCMEditorC* control, VCoordC* coord)
    : control_(control), coord_(coord) {}

void CIEPartsSuperC::SetOwner(CtrlCMEditorC* control, VCoordC* coord) {
  control_ = control;
  coord_ = coord;
  for (auto& o : outlines_) o->SetCoord(coord);
  for (auto& o : snapshot_) o->SetCoord(coord);
}

// Keeps the points in the order given, not normalised: a circle being drawn grows from the first
// corner toward the second, and the editor reads corner 0 back as the point of the press.
void CIEPartsSuperC::SetCorners(VPoint first, VPoint second) {
  if (outlines_.empty()) {
    outlines_.push_back(std::make_unique<PolyObjC>());
    outlines_[0]->SetCoord(coord_);
  }
  PolyObjC& o = *outlines_[0];
  o.ClearPoints();
  o.AddPoint(first.x, first.y);
  o.AddPoint(second.x, second.y);
}

// Needs the two points of an earlier SetCorners and does nothing without them.
void CIEPartsSuperC::SetSecondCorner(VPoint second) {
  if (outlines_.empty() || outlines_[0]->GetPointCount() < 2) return;
  outlines_[0]->SetPoint(1, second.x, second.y);
}

VPoint CIEPartsSuperC::GetCorner(int index) const {
  if (outlines_.empty() || index < 0 || index >= outlines_[0]->GetPointCount()) return {};
  return outlines_[0]->GetPoints()[static_cast<size_t>(index)];
}

// Both edges belong to the part: corners (10, 10) and (19, 14) cover columns 10 to 19 and rows 10
// to 14. Code that passes the rectangle to half-open tests or drawing calls therefore adds 1 to
// right and bottom.
VRect CIEPartsSuperC::GetRect() const {
  if (outlines_.empty() || outlines_[0]->GetPointCount() < 2) return {};
  const VPoint a = GetCorner(0), b = GetCorner(1);
  return Normalized({a.x, a.y, b.x, b.y});
}

void CIEPartsSuperC::Draw(Dc* dc) {
  for (const auto& o : outlines_) o->Draw(dc, false);
}

bool CIEPartsSuperC::HitTest(int x, int y) const {
  const VRect r = GetRect();
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool CIEPartsSuperC::IntersectsRect(const VRect& rect) const {
  const VRect r = GetRect();
  return RectsMeet({r.left, r.top, r.right + 1, r.bottom + 1}, rect);
}

void CIEPartsSuperC::ResizeRect(int, int, int, int, int, int, int, int, int, VRect& out) {
  out = GetRect();
}

// Shifting by the top-left of GetRect makes the snapshot independent of the part's place, so moves
// do not outdate it. Corners (10, 20) and (40, 60) are kept as (0, 0) and (30, 40).
void CIEPartsSuperC::TakeSnapshot() {
  snapshot_.clear();
  const VRect r = GetRect();
  for (const auto& o : outlines_) {
    auto copy = CopyOutline(*o);
    copy->Offset(-r.left, -r.top);
    snapshot_.push_back(std::move(copy));
  }
}

void CIEPartsSuperC::GetOutlines(OutlineList& list) const {
  list.clear();
  for (const auto& o : outlines_) list.push_back(CopyOutline(*o));
}

// The order matters to the ResizeRect methods, which know handles by number. Type 0 gives 1
// top-left, 2 top-right, 3 bottom-right and 4 bottom-left.
void CIEPartsSuperC::GetHandleRects(int type, std::vector<VRect>& list) const {
  list.clear();
  const VRect r = GetRect();
  std::vector<VPoint> points;
  if (type == 0) {
    points = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  } else if (type == 1) {
    const std::array<VPoint, 8> eight = EightPointsAround(r);
    points.assign(eight.begin(), eight.end());
  } else {
    for (const auto& o : outlines_)
      points.insert(points.end(), o->GetPoints().begin(), o->GetPoints().end());
  }
  const int s = GetAppEnv().GetHandleSize();
  for (const VPoint& p : points) list.push_back(HandleRectAt(p, s));
}

// Does nothing when snapshot and outlines differ in number or point counts, so a part whose
// TakeSnapshot never ran stays put. The rectangles are those of the whole selection, of which this
// part may fill only a piece.
void CIEPartsSuperC::MapRect(const VRect& old_rect, const VRect& new_rect) {
  if (old_rect == new_rect) return;
  if (snapshot_.size() != outlines_.size()) return;
  for (size_t i = 0; i < outlines_.size(); ++i)
    if (snapshot_[i]->GetPointCount() != outlines_[i]->GetPointCount()) return;
  // Equal sizes mean a pure move, done by offset so that no scaling rounds the points.
  if (old_rect.Width() == new_rect.Width() && old_rect.Height() == new_rect.Height()) {
    for (auto& o : outlines_) o->Offset(new_rect.left - old_rect.left, new_rect.top - old_rect.top);
    return;
  }
  // The part's own target: its corners go through the mapping that takes the old selection
  // rectangle to the new one, which keeps the parts of a group in proportion.
  const VRect r = GetRect();
  const VPoint a = MapPointBetweenRects(old_rect, new_rect, {r.left, r.top});
  const VPoint b = MapPointBetweenRects(old_rect, new_rect, {r.right, r.bottom});
  const VRect mapped{a.x, a.y, b.x, b.y};
  VRect size;
  bool first = true;
  // Joins the bounds of the outlines that have points; `first` makes the first of them seed the
  // union in place of the initial value of `size`.
  for (const auto& s : snapshot_) {
    if (s->GetPointCount() == 0) continue;
    const VRect b2 = s->GetBoundRect();
    if (first) size = b2;
    size = {std::min(size.left, b2.left), std::min(size.top, b2.top),
            std::max(size.right, b2.right), std::max(size.bottom, b2.bottom)};
    first = false;
  }
  // Snapshots start at the origin, so the right and bottom extent is enough to describe the
  // source. Scaling from the snapshot keeps repeated resizes from piling up rounding in the points
  // inside the rectangle.
  const VRect source{0, 0, size.right, size.bottom};
  for (size_t i = 0; i < outlines_.size(); ++i) {
    const auto& pts = snapshot_[i]->GetPoints();
    for (size_t j = 0; j < pts.size(); ++j) {
      const VPoint p = MapPointBetweenRects(source, mapped, pts[j]);
      outlines_[i]->SetPoint(static_cast<int>(j), p.x, p.y);
    }
  }
}

// Copies each outline, so the two parts share none. Without the self check, clearing the lists
// would destroy the source before it is read.
void CIEPartsSuperC::CopyFrom(const CIEPartsSuperC& other) {
  if (&other == this) return;
  control_ = other.control_;
  coord_ = other.coord_;
  selected_ = other.selected_;
  outlines_.clear();
  snapshot_.clear();
  for (const auto& o : other.outlines_) outlines_.push_back(CopyOutline(*o));
  for (const auto& o : other.snapshot_) snapshot_.push_back(CopyOutline(*o));
}

// ---- Areas ---------------------------------------------------------------------------------------

CIEPartsAreaSuperC::CIEPartsAreaSuperC(CtrlCMEditorC* control, VCoordC* coord)
    : CIEPartsSuperC(control, coord), info_(DefaultClickAreaCopyFlag()) {}

// The info comes along only when the source is an area too; otherwise this part keeps its own.
void CIEPartsAreaSuperC::CopyFrom(const CIEPartsSuperC& other) {
  CIEPartsSuperC::CopyFrom(other);
  if (const auto* area = dynamic_cast<const CIEPartsAreaSuperC*>(&other); area && area != this)
    info_ = area->info_;
}

CIEPartsAreaBoxC::CIEPartsAreaBoxC(CtrlCMEditorC* control, VCoordC* coord, bool whole_picture)
    : CIEPartsAreaSuperC(control, coord), whole_(whole_picture ? 1 : 0) {
  info_.SetShape(whole_picture ? kClickAreaWholePicture : kClickAreaRectangle);
}

// whole_ decides GetKind, so copying from a whole-picture part turns this box into one.
void CIEPartsAreaBoxC::CopyFrom(const CIEPartsSuperC& other) {
  CIEPartsAreaSuperC::CopyFrom(other);
  if (const auto* box = dynamic_cast<const CIEPartsAreaBoxC*>(&other)) whole_ = box->whole_;
}

// Takes the pen and the area brush from the caller's selection in the Dc; a whole picture swaps in
// its own pattern for the fill and then puts the caller's brush back.
void CIEPartsAreaBoxC::Draw(Dc* dc) {
  if (!dc || !coord_) return;
  const VRect r = coord_->LPtoDPRect(GetRect());
  // Without width or height only a line is drawn. A new area starts that way, with both corners on
  // the press point.
  if (r.Width() == 0 || r.Height() == 0) {
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.bottom);
    return;
  }
  const Brush* old_brush = nullptr;
  bool replaced = false;
  if (whole_) {
    if (const Brush* pattern = AreaPatternBrush(true)) {
      old_brush = dc->SelectBrush(pattern);
      replaced = true;
    }
  }
  MaskedFill(dc, selected_ != 0,
             [&] { dc->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1); });
  if (replaced) dc->SelectBrush(old_brush);
  // The frame comes after MaskedFill has restored the raster operation, with a null brush so that
  // the pattern inside stays visible.
  const Brush* previous = dc->SelectBrush(&Brush::Null());
  dc->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
  dc->SelectBrush(previous);
}

// Each corner handle moves two edges, and dragging past the opposite edge swaps the sides. Handle
// 3 of (10, 10)-(50, 50) moved 60 to the left gives right = -10, normalised to -10..10, then
// shifted to 0..20 when min_x is 0.
void CIEPartsAreaBoxC::ResizeRect(int handle, int sx, int sy, int x, int y, int min_x, int min_y,
                                  int max_x, int max_y, VRect& out) {
  VRect r = GetRect();
  const int dx = x - sx, dy = y - sy;
  if (handle == 1 || handle == 2) r.top += dy;
  if (handle == 3 || handle == 4) r.bottom += dy;
  if (handle == 1 || handle == 4) r.left += dx;
  if (handle == 2 || handle == 3) r.right += dx;
  r.Normalize();
  // The size is cut to the bounds before any shift; only then can the shifts below end with all
  // four edges inside.
  r.right = std::min(r.right, r.left + (max_x - min_x));
  r.bottom = std::min(r.bottom, r.top + (max_y - min_y));
  if (r.right > max_x) r.Offset(max_x - r.right, 0);
  if (r.bottom > max_y) r.Offset(0, max_y - r.bottom);
  if (r.left < min_x) r.Offset(min_x - r.left, 0);
  if (r.top < min_y) r.Offset(0, min_y - r.top);
  out = r;
}

// Outline 0 holds two corner points and no box, so a rectangle outline is made for the selection's
// preview.
void CIEPartsAreaBoxC::GetOutlines(OutlineList& list) const {
  list.clear();
  const VRect r = GetRect();
  auto o = std::make_unique<PolyObjC>();
  o->SetCoord(coord_);
  o->SetRectangle(r.left, r.top, r.right, r.bottom);
  o->SetPen(3, 0, 0);
  list.push_back(std::move(o));
}

void CIEPartsAreaBoxC::GetHandles(std::vector<VRect>& list) const {
  list.clear();
  if (!whole_) GetHandleRects(0, list);
}

CIEPartsAreaCircleC::CIEPartsAreaCircleC(CtrlCMEditorC* control, VCoordC* coord)
    : CIEPartsAreaSuperC(control, coord) {
  info_.SetShape(kClickAreaCircle);
}

// Corner 0 stays fixed and the shorter side wins: (10, 10) to (40, 30) gives (10, 10)-(30, 30),
// and the reverse, (40, 30) to (10, 10), gives (20, 10)-(40, 30).
VRect CIEPartsAreaCircleC::GetSquare() const {
  const VPoint a = GetCorner(0), b = GetCorner(1);
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int side = std::min(std::abs(dx), std::abs(dy));
  return Normalized({a.x, a.y, a.x + Sign(dx) * side, a.y + Sign(dy) * side});
}

bool CIEPartsAreaCircleC::HitTest(int x, int y) const {
  const VRect s = GetSquare();
  return EllipseContains({s.left, s.top, s.right + 1, s.bottom + 1}, x, y);
}

bool CIEPartsAreaCircleC::IntersectsRect(const VRect& rect) const {
  const VRect s = GetSquare();
  return EllipseMeetsRect({s.left, s.top, s.right + 1, s.bottom + 1}, rect);
}

void CIEPartsAreaCircleC::Draw(Dc* dc) {
  if (!dc || !coord_) return;
  const VRect r = coord_->LPtoDPRect(GetSquare());
  if (r.Width() == 0 || r.Height() == 0) {
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.bottom);
    return;
  }
  MaskedFill(dc, selected_ != 0, [&] { dc->Ellipse(r.left, r.top, r.right + 1, r.bottom + 1); });
  // Equal start and end points make Arc draw the full ellipse, a frame that leaves the fill alone.
  const int cx = (r.left + r.right) / 2;
  dc->Arc(r.left, r.top, r.right + 1, r.bottom + 1, cx, r.top, cx, r.top);
}

// The bounds are not used here; the editor pushes the result inside when the drag ends. Handle 3
// of (10, 10)-(30, 30) dragged by (10, 4) reaches (40, 34), 30 by 24 from the anchor, so the
// result is (10, 10)-(34, 34).
void CIEPartsAreaCircleC::ResizeRect(int handle, int sx, int sy, int x, int y, int, int, int, int,
                                     VRect& out) {
  const VRect r = GetRect();
  const int dx = x - sx, dy = y - sy;
  // The corner under the handle moves; the opposite corner stays.
  VPoint corner, anchor;
  switch (handle) {
    case 1: corner = {r.left, r.top}; anchor = {r.right, r.bottom}; break;
    case 2: corner = {r.right, r.top}; anchor = {r.left, r.bottom}; break;
    case 3: corner = {r.right, r.bottom}; anchor = {r.left, r.top}; break;
    default: corner = {r.left, r.bottom}; anchor = {r.right, r.top}; break;
  }
  corner.x += dx;
  corner.y += dy;
  const int ex = corner.x - anchor.x, ey = corner.y - anchor.y;
  int side = std::min(std::abs(ex), std::abs(ey));
  // Keeps the square from collapsing when the corner comes level with the anchor.
  if (side == 0) side = 1;
  out = Normalized({anchor.x, anchor.y, anchor.x + Sign(ex) * side, anchor.y + Sign(ey) * side});
}

void CIEPartsAreaCircleC::GetOutlines(OutlineList& list) const {
  list.clear();
  if (outlines_.empty() || outlines_[0]->GetPointCount() < 2) return;
  const VRect s = GetSquare();
  const int r = (s.right - s.left) / 2;
  const int cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
  // The angle of a step as the outline's shape has always been computed: 90 is added after the
  // multiplication by pi, so the polygon starts half a radian past the horizontal.
  auto theta = [](int a) { return (a * 3.1415926 + 90) / 180; };
  // The step in degrees shrinks by 5 until the measure falls below 8 or the step is 5. Radius 3
  // gives about 9 * 0.72 = 6.5 and keeps 45 (8 points), radius 4 ends at 30 (12 points), and from
  // radius 7 up it is 5 (72 points).
  int n = 45;
  while (n > 5 && double(r) * r * (1 - std::cos(theta(n))) >= 8) n -= 5;
  auto o = std::make_unique<PolyObjC>();
  o->SetCoord(coord_);
  for (int a = 0; a < 360; a += n)
    o->AddPoint(cx + static_cast<int>(std::trunc(r * std::cos(theta(a)))),
                cy + static_cast<int>(std::trunc(r * std::sin(theta(a)))));
  if (o->GetPointCount() > 0) o->AddPoint(o->GetPoints()[0].x, o->GetPoints()[0].y);
  o->SetPen(3, 0, 0);
  list.push_back(std::move(o));
}

void CIEPartsAreaCircleC::GetHandles(std::vector<VRect>& list) const { GetHandleRects(0, list); }

// ---- Selection -----------------------------------------------------------------------------------

CIEPartsRubberC::CIEPartsRubberC(CtrlCMEditorC* control, VCoordC* coord)
    : CIEPartsSuperC(control, coord) {}

bool CIEPartsRubberC::Contains(const CIEPartsSuperC* part) const {
  return std::find(parts_.begin(), parts_.end(), part) != parts_.end();
}

// base_ is a flat list with no link back to the parts, so taking one part out means collecting the
// outlines of the others again.
void CIEPartsRubberC::RebuildPreview() {
  base_.clear();
  for (CIEPartsSuperC* part : parts_) {
    OutlineList list;
    part->GetOutlines(list);
    for (auto& o : list) base_.push_back(std::move(o));
  }
  SetPreviewOffset(0, 0);
}

// The part is borrowed, so whoever destroys it has to take it out of the selection too. Null and
// parts already held are ignored, which keeps an outline from being previewed twice.
void CIEPartsRubberC::AddPart(CIEPartsSuperC* part) {
  if (!part || Contains(part)) return;
  parts_.push_back(part);
  OutlineList list;
  part->GetOutlines(list);
  for (auto& o : list) base_.push_back(std::move(o));
  SetPreviewOffset(0, 0);
}

void CIEPartsRubberC::RemovePart(CIEPartsSuperC* part) {
  auto it = std::find(parts_.begin(), parts_.end(), part);
  if (it == parts_.end()) return;
  parts_.erase(it);
  RebuildPreview();
}

// Leaves the parts' own selected flags alone; the editor resets those itself.
void CIEPartsRubberC::Clear() {
  parts_.clear();
  base_.clear();
  outlines_.clear();
  preview_ = 0;
}

// The offset counts from base_, not from the last preview: (5, 0) followed by (8, 0) shows the
// outlines 8 to the right.
void CIEPartsRubberC::SetPreviewOffset(int dx, int dy) {
  outlines_.clear();
  for (const auto& o : base_) {
    auto copy = std::make_unique<PolyObjC>();
    copy->Copy(*o);
    copy->Offset(dx, dy);
    outlines_.push_back(std::move(copy));
  }
}

VRect CIEPartsRubberC::GetRect() const {
  if (parts_.empty()) return {};
  VRect u = parts_[0]->GetRect();
  for (const CIEPartsSuperC* p : parts_) {
    const VRect r = p->GetRect();
    u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
         std::max(u.bottom, r.bottom)};
  }
  return u;
}

// A single part decides by its own shape; with several the whole union counts, gaps between the
// parts included.
bool CIEPartsRubberC::HitTest(int x, int y) const {
  if (parts_.size() == 1) return parts_[0]->HitTest(x, y);
  if (parts_.empty()) return false;
  const VRect u = GetRect();
  return VRect{u.left, u.top, u.right + 1, u.bottom + 1}.Contains({x, y});
}

bool CIEPartsRubberC::IntersectsRect(const VRect& rect) const {
  if (parts_.size() == 1) return parts_[0]->IntersectsRect(rect);
  if (parts_.empty()) return false;
  const VRect u = GetRect();
  return RectsMeet({u.left, u.top, u.right + 1, u.bottom + 1}, rect);
}

void CIEPartsRubberC::GetHandles(std::vector<VRect>& list) const {
  list.clear();
  if (parts_.size() == 1) parts_[0]->GetHandles(list);
  else if (parts_.size() > 1) GetHandleRects(1, list);
}

// For a union, a corner handle moves two edges and a side handle one: number 8 dragged 5 to the
// right moves only the left edge by 5. The bounds are passed on to a single part but not applied
// to a union.
void CIEPartsRubberC::ResizeRect(int handle, int sx, int sy, int x, int y, int min_x, int min_y,
                                 int max_x, int max_y, VRect& out) {
  const VRect u = GetRect();
  if (parts_.size() == 1) {
    parts_[0]->ResizeRect(handle, sx, sy, x, y, min_x, min_y, max_x, max_y, out);
  } else {
    const int dx = x - sx, dy = y - sy;
    out = u;
    if (handle >= 1 && handle <= 3) out.top += dy;
    if (handle >= 5 && handle <= 7) out.bottom += dy;
    if (handle == 1 || handle == 7 || handle == 8) out.left += dx;
    if (handle >= 3 && handle <= 5) out.right += dx;
  }
  // Kept for the editor, which fetches it when the button is released. The preview is mapped from
  // base_ each time, so successive moves do not add up rounding.
  resized_ = out;
  outlines_.clear();
  for (const auto& o : base_) {
    auto copy = std::make_unique<PolyObjC>();
    copy->Copy(*o);
    const auto& pts = o->GetPoints();
    for (size_t i = 0; i < pts.size(); ++i) {
      const VPoint p = MapPointBetweenRects(u, out, pts[i]);
      copy->SetPoint(static_cast<int>(i), p.x, p.y);
    }
    outlines_.push_back(std::move(copy));
  }
}

void CIEPartsRubberC::Draw(Dc* dc) {
  if (!dc || !coord_) return;
  if (preview_) CIEPartsSuperC::Draw(dc);
  std::vector<VRect> handles;
  GetHandles(handles);
  for (const VRect& h : handles) {
    const VRect d = coord_->LPtoDPRect(h);
    // A white rim of one pixel around the black square keeps a handle visible on dark and light
    // pictures.
    dc->FillSolidRect({d.left - 1, d.top - 1, d.right + 1, d.bottom + 1}, 0xFFFFFF);
    dc->FillSolidRect(d, 0);
  }
}
