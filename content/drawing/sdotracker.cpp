/*
 * Holds a rectangle and up to eight handle points around one target object and turns drags of them
 * into changes of the target's layout. SetTarget picks the target, its coordinate system and the
 * handle mode; SetDragStart arms a drag; DragTo and DragBy work out a new rectangle, pass the
 * difference to the layout and read the result back from the target. State, rectangle and handle
 * list have to change together, since drawing, hit tests and cursor choice all depend on them. The
 * rectangle and the handle points are logical units, while handle rectangles and grid steps are
 * device pixels.
 */
#include "content/drawing/sdotracker.h"

#include <algorithm>
#include <cmath>

#include "content/drawing/outline_geom.h"
#include "content/drawing/sdoframe.h"
#include "core/layoutcalc.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/gdi.h"

using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;

namespace {

// One coordinate snapped to the grid width: 0 nearest, 1 up, 2 down (toward zero).
int SnapValue(int v, int g, int mode) {
  // Widened so that adding the grid width near the end of the int range cannot overflow; the clamp
  // brings the result back. With g = 10, 13 becomes 10 in mode 0, 20 in mode 1 and 10 in mode 2. g
  // is a divisor and must not be 0.
  const long long lv = v;
  long long r;
  if (mode == 1) r = ((lv + g - 1) / g) * g;
  else if (mode == 2) r = (lv / g) * g;
  else r = ((lv + g / 2) / g) * g;
  return static_cast<int>(std::clamp<long long>(r, INT32_MIN, INT32_MAX));
}

// DragBy counts on the order of these points: 0 is the top left, 2 the top right, 4 the bottom
// right and 6 the bottom left, with the edge middles between, so the opposite of handle i is (i +
// 4) % 8.
void EightPoints(const VRect& r, std::vector<VPoint>& pts) {
  const std::array<VPoint, 8> eight = EightPointsAround(r);
  pts.assign(eight.begin(), eight.end());
}

}  // namespace

SDOTrackerC::SDOTrackerC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord)
    : SDOSuperC(layout, view, coord) {
  Reset();
}

// Unlike Hide, this also forgets the target and any drag under way, and it invalidates nothing
// itself.
void SDOTrackerC::Reset() {
  if (target_) target_->SetTracked(0);
  target_ = nullptr;
  state_ = kIdle;
  handle_mode_ = kNoMode;
  dragged_handle_ = -1;
  tracked_rect_ = {};
  handles_.clear();
  drag_started_ = 0;
}

// Needs handle_mode_ and tracked_rect_ to be set first. In a mode other than kEightHandles the
// list stays empty, which leaves the body as the one thing to hit.
void SDOTrackerC::BuildHandles() {
  handles_.clear();
  if (handle_mode_ == kEightHandles) EightPoints(tracked_rect_, handles_);
}

void SDOTrackerC::SetTarget(SDOSuperC* object) {
  // Unlock turns a locked tracker back into a showing one, so the next test sends it through Hide
  // and the old rectangle is invalidated before it is lost.
  if (IsLocked()) Unlock();
  if (IsShowingHandles()) Hide();
  // The old target is still called here, so it must not be destroyed while the tracker holds it.
  if (target_) target_->SetTracked(0);
  target_ = object;
  if (!object) {
    state_ = kIdle;
    return;
  }
  // From here on conversions, minimum sizes and resizes go through the target's own layout and
  // coordinate system, not those given to the constructor.
  layout_ = object->GetLayout();
  SetCoord(object->GetCoord());
  tracked_rect_ = object->GetBoundRect();
  handle_mode_ = kEightHandles;
  // These frames get an outline without handles: a drag can move them, but both resize paths of
  // DragBy require kEightHandles.
  if (object->IsKind(kKindFrame) && layout_) {
    const int kind = layout_->GetFrameKind();
    if (kind == 6 || kind == 9 || (kind == 2 && IsFontSizedAnswerKind(layout_->GetAnswerType())))
      handle_mode_ = kOutlineOnly;
  }
  object->SetTracked(1);
  BuildHandles();
  dragged_handle_ = -1;
  state_ = kShowing;
  Invalidate();
}

// A locked tracker keeps its target and rectangle but draws the inverted frame instead of handles,
// shows the plain arrow and refuses DragBy.
void SDOTrackerC::Lock() {
  if (state_ != kShowing) return;
  Invalidate();
  state_ = kLocked;
  Invalidate();
}

void SDOTrackerC::Unlock() {
  if (state_ != kLocked) return;
  Invalidate();
  state_ = kShowing;
  Invalidate();
}

void SDOTrackerC::Hide() {
  // Has to come before ClearHandles, which empties the rectangle that Invalidate works from.
  Invalidate();
  if (IsLocked()) Unlock();
  ClearHandles();
  Invalidate();
}

void SDOTrackerC::ClearHandles() {
  state_ = kIdle;
  tracked_rect_ = {};
  handles_.clear();
  if (target_) target_->SetTracked(0);
}

void SDOTrackerC::GetHandleRects(std::vector<VRect>& rects) const {
  rects.clear();
  if (!coord_) return;
  const int s = HandleSize();
  // A resize without a minimum can drag an edge past the opposite one, which leaves right less
  // than left or bottom less than top; HandleRectAt is told about either case.
  const bool mirrored_x = tracked_rect_.right < tracked_rect_.left;
  const bool mirrored_y = tracked_rect_.bottom < tracked_rect_.top;
  const bool around = handles_.size() == 8;
  for (size_t i = 0; i < handles_.size(); ++i) {
    const VPoint p = coord_->LPtoDPPoint(handles_[i].x, handles_[i].y);
    rects.push_back(HandleRectAt(p, s, around ? static_cast<int>(i) : -1, mirrored_x, mirrored_y));
  }
}

bool SDOTrackerC::HitTestHandle(int x, int y, int& handle) const {
  if (!target_ || state_ == kIdle || !coord_) return false;
  const VPoint d = coord_->LPtoDPPoint(x, y);
  std::vector<VRect> rects;
  GetHandleRects(rects);
  // Handles go before the body: where the two overlap, testing the body first would turn a resize
  // into a move. On a miss `handle` is left unset.
  for (size_t i = 0; i < rects.size() && i < 8; ++i) {
    if (rects[i].Contains(d)) {
      handle = static_cast<int>(i);
      return true;
    }
  }
  if (tracked_rect_.Contains({x, y})) {
    handle = -1;
    return true;
  }
  return false;
}

void SDOTrackerC::SetCursor(int x, int y) {
  int index = 0;
  int handle;
  if (state_ == kShowing && HitTestHandle(x, y, handle)) {
    if (handle == -1) {
      index = 7;
    } else if (handle_mode_ == kEightHandles && handles_.size() == 8) {
      // Opposite handles share a cursor, as 0 and 4 do, because they resize along the same line.
      static constexpr int kCursorOfHandle[8] = {8, 10, 9, 11, 8, 10, 9, 11};
      index = kCursorOfHandle[handle];
    }
  }
  SetViewCursor(index);
}

void SDOTrackerC::Draw(Dc* dc, int flag) {
  if (!dc || !coord_) return;
  if (state_ == kShowing) {
    std::vector<VRect> rects;
    GetHandleRects(rects);
    const Pen* old = dc->SelectPen(&Pen::White());
    for (const VRect& r : rects) {
      dc->FillSolidRect(r, 0);
      dc->MoveTo(r.left - 1, r.top - 1);
      dc->LineTo(r.right, r.top - 1);
      dc->LineTo(r.right, r.bottom);
      dc->LineTo(r.left - 1, r.bottom);
      dc->LineTo(r.left - 1, r.top - 1);
    }
    dc->SelectPen(old);
  }
  // R2_NOT inverts what is on the screen, so the frame shows on light and dark content alike and
  // the pen's colour does not matter. The null brush keeps the inside untouched.
  if (state_ == kLocked || (state_ == kShowing && handle_mode_ == kOutlineOnly)) {
    const VRect r = coord_->LPtoDPRect(tracked_rect_);
    const Pen* old_pen = dc->SelectPen(&Pen::Black());
    const Brush* old_brush = dc->SelectBrush(&Brush::Null());
    const int old_rop = dc->SetROP2(platform::gfx::R2_NOT);
    dc->Rectangle(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
    dc->SetROP2(old_rop);
    dc->SelectBrush(old_brush);
    dc->SelectPen(old_pen);
  }
}

VPoint SDOTrackerC::SnapToGrid(int x, int y, const int* round_x, const int* round_y) const {
  bool on;
  int gx, gy;
  COLORREF colour;
  GetEditorGrid(on, gx, gy, colour);
  if (!on || !coord_) return {x, y};
  // The grid lies at multiples of gx and gy device pixels, so the point is converted, snapped
  // there and converted back.
  const VPoint d = coord_->LPtoDPPoint(x, y);
  const int mx = round_x ? (*round_x ? 1 : 2) : 0;
  const int my = round_y ? (*round_y ? 1 : 2) : 0;
  return coord_->DPtoLPPoint(SnapValue(d.x, gx, mx), SnapValue(d.y, gy, my));
}

void SDOTrackerC::SetDragStart(int x, int y, int handle) {
  drag_started_ = 1;
  // Kept in root coordinates, as DragTo converts its point the same way before taking the
  // difference.
  last_drag_ = coord_ ? coord_->LocalToRootPoint(x, y) : VPoint{x, y};
  dragged_handle_ = handle;
}

bool SDOTrackerC::DragTo(int x, int y, int snap) {
  const VPoint p = coord_ ? coord_->LocalToRootPoint(x, y) : VPoint{x, y};
  return DragBy(p.x - last_drag_.x, p.y - last_drag_.y, snap);
}

bool SDOTrackerC::ResizeKeepingAspect(VPoint& delta, int natural_width, int natural_height) {
  const int handle = dragged_handle_;
  if (handle_mode_ != kEightHandles || handles_.size() != 8 || handle < 0 || handle > 7)
    return false;
  // Without a natural size there is no aspect to keep.
  if (natural_width <= 0 || natural_height <= 0) return false;
  // Both early exits come before any change, so DragBy can still do a plain resize with the same
  // handle and offset.
  VRect r = BoundsOfPoints(handles_);
  const VPoint before = handles_[static_cast<size_t>(handle)];
  const bool moves_left = handle == 0 || handle == 6 || handle == 7;
  const bool moves_right = handle == 2 || handle == 3 || handle == 4;
  const bool moves_top = handle == 0 || handle == 1 || handle == 2;
  const bool moves_bottom = handle == 4 || handle == 5 || handle == 6;
  if (moves_left) r.left += delta.x;
  if (moves_right) r.right += delta.x;
  if (moves_top) r.top += delta.y;
  if (moves_bottom) r.bottom += delta.y;
  const bool cross_x = r.right < r.left, cross_y = r.bottom < r.top;
  r.Normalize();
  // When the dragged edge crosses the opposite one, the drag carries on with the mirrored handle:
  // 0 becomes 2 after crossing sideways, 6 after crossing vertically and 4 after both.
  int h = handle;
  switch (handle) {
    case 0: h = cross_x && cross_y ? 4 : cross_x ? 2 : cross_y ? 6 : 0; break;
    case 2: h = cross_x && cross_y ? 6 : cross_x ? 0 : cross_y ? 4 : 2; break;
    case 4: h = cross_x && cross_y ? 0 : cross_x ? 6 : cross_y ? 2 : 4; break;
    case 6: h = cross_x && cross_y ? 2 : cross_x ? 4 : cross_y ? 0 : 6; break;
    case 1: h = cross_y ? 5 : 1; break;
    case 5: h = cross_y ? 1 : 5; break;
    case 3: h = cross_x ? 7 : 3; break;
    case 7: h = cross_x ? 3 : 7; break;
  }
  dragged_handle_ = h;
  const double sw = double(r.Width()) / natural_width, sh = double(r.Height()) / natural_height;
  // An edge handle takes its scale from the side it moves, a corner the smaller of the two. A 100
  // by 50 picture whose corner 4 is pulled to 150 by 60 has scales 1.5 and 1.2 and becomes 120 by
  // 60.
  const double scale = (h == 1 || h == 5) ? sh : (h == 3 || h == 7) ? sw : std::min(sw, sh);
  const int w = static_cast<int>(std::trunc(natural_width * scale + 0.5));
  const int ht = static_cast<int>(std::trunc(natural_height * scale + 0.5));
  const int cx = (r.left + r.right) / 2 - (w >> 1);
  const int cy = (r.top + r.bottom) / 2 - (ht >> 1);
  VRect n;
  // The corner or edge opposite the handle stays in place; for edge handles the other direction is
  // centred.
  switch (h) {
    case 0: n = {r.right - w, r.bottom - ht, r.right, r.bottom}; break;
    case 2: n = {r.left, r.bottom - ht, r.left + w, r.bottom}; break;
    case 4: n = {r.left, r.top, r.left + w, r.top + ht}; break;
    case 6: n = {r.right - w, r.top, r.right, r.top + ht}; break;
    case 1: n = {cx, r.bottom - ht, cx + w, r.bottom}; break;
    case 5: n = {cx, r.top, cx + w, r.top + ht}; break;
    case 3: n = {r.left, cy, r.left + w, cy + ht}; break;
    default: n = {r.right - w, cy, r.right, cy + ht}; break;
  }
  const int down = 0, up = 1;
  // Snapping comes after scaling, so with the grid on the result may differ slightly from the
  // natural aspect.
  const VPoint tl = SnapToGrid(n.left, n.top, &down, &down);
  const VPoint br = SnapToGrid(n.right, n.bottom, &up, &up);
  n = {tl.x, tl.y, br.x, br.y};
  handles_.clear();
  const int mx = n.left + ((n.right - n.left) >> 1), my = n.top + ((n.bottom - n.top) >> 1);
  handles_ = {{n.left, n.top},     {mx, n.top},    {n.right, n.top},   {n.right, my},
              {n.right, n.bottom}, {mx, n.bottom}, {n.left, n.bottom}, {n.left, my}};
  tracked_rect_ = n;
  const VPoint after = handles_[static_cast<size_t>(h)];
  // Hands back how far the handle really went, which DragBy adds to last_drag_.
  delta = {after.x - before.x, after.y - before.y};
  return true;
}

// Does nothing unless a drag was started and the tracker is showing. `snap` matters for a move of
// the body; resizes snap whenever the grid is on.
bool SDOTrackerC::DragBy(int dx, int dy, int snap) {
  if (!target_ || !drag_started_ || state_ != kShowing || !layout_) return false;
  const VSize min = layout_->GetMinSize();
  const VRect old = tracked_rect_;
  VPoint applied{dx, dy};
  const int h = dragged_handle_;
  bool resized = false;
  if (h == -1) {
    // The top left corner alone is snapped and the handles and rectangle shift by the same amount,
    // so a move keeps the size.
    VPoint tl{old.left + dx, old.top + dy};
    if (snap) tl = SnapToGrid(tl.x, tl.y);
    applied = {tl.x - old.left, tl.y - old.top};
    for (VPoint& p : handles_) {
      p.x += applied.x;
      p.y += applied.y;
    }
    tracked_rect_.Offset(applied.x, applied.y);
    resized = true;
  } else if (layout_->GetFrameKind() == 3 && view_ && view_->IsShiftDown()) {
    const VSize natural = layout_->GetImageSize();
    resized = ResizeKeepingAspect(applied, natural.cx, natural.cy);
  }
  if (!resized && h >= 0 && h <= 7 && handle_mode_ == kEightHandles && handles_.size() == 8) {
    const VPoint p0 = handles_[static_cast<size_t>(h)];
    const VPoint po = handles_[static_cast<size_t>((h + 4) % 8)];
    const int up = 1, down = 0;
    applied = {0, 0};
    const bool top = h <= 2, bottom = h >= 4 && h <= 6;
    if (top || bottom) {
      long long y = static_cast<long long>(p0.y) + dy;
      if (min.cy != kNoMinimum) {
        // Stops the edge at the minimum distance from its opposite: a top edge at 100 dragged by
        // 180 towards a bottom at 300, with a minimum of 50, stops at 250.
        if (top) y = std::min<long long>(y, static_cast<long long>(std::max(p0.y, po.y)) - min.cy);
        else y = std::max<long long>(y, static_cast<long long>(std::min(p0.y, po.y)) + min.cy);
      }
      const int yi = static_cast<int>(std::clamp<long long>(y, INT32_MIN / 2, INT32_MAX / 2));
      // Rounds away from the opposite edge, so that snapping does not eat into the minimum: with a
      // grid of 20 pixels at one unit per pixel, 250 becomes 240.
      const int ny = SnapToGrid(p0.x, yi, nullptr, po.y < p0.y ? &up : &down).y;
      const int pts[3] = {top ? 0 : 4, top ? 1 : 5, top ? 2 : 6};
      for (int i : pts) handles_[static_cast<size_t>(i)].y = ny;
      // The two side handles stay halfway between the moved edge and the fixed one.
      handles_[3].y = handles_[7].y = (po.y + ny) / 2;
      applied.y = ny - p0.y;
    }
    const bool left = h == 0 || h == 6 || h == 7, right = h >= 2 && h <= 4;
    if (left || right) {
      long long x = static_cast<long long>(p0.x) + dx;
      if (min.cx != kNoMinimum) {
        if (left) x = std::min<long long>(x, static_cast<long long>(std::max(p0.x, po.x)) - min.cx);
        else x = std::max<long long>(x, static_cast<long long>(std::min(p0.x, po.x)) + min.cx);
      }
      const int xi = static_cast<int>(std::clamp<long long>(x, INT32_MIN / 2, INT32_MAX / 2));
      const int nx = SnapToGrid(xi, p0.y, po.x < p0.x ? &up : &down, nullptr).x;
      const int pts[3] = {left ? 0 : 2, left ? 6 : 3, left ? 7 : 4};
      for (int i : pts) handles_[static_cast<size_t>(i)].x = nx;
      handles_[1].x = handles_[5].x = (po.x + nx) / 2;
      applied.x = nx - p0.x;
    }
    tracked_rect_ = {handles_[0].x, handles_[0].y, handles_[4].x, handles_[4].y};
  }
  bool changed = false;
  if (tracked_rect_ != old) {
    // The four amounts are outward growth per side; a move by 10 to the right passes -10, 0, 10,
    // 0. The target's own rectangle then replaces the one computed here.
    layout_->ResizeFrameBy(view_, old.left - tracked_rect_.left, old.top - tracked_rect_.top,
                           tracked_rect_.right - old.right, tracked_rect_.bottom - old.bottom);
    UpdateFromTarget();
    changed = true;
  }
  // Advances by the applied offset, not the requested one, so what snapping held back is kept for
  // the next DragTo. With a grid of 10 at one unit per pixel, a body at 0 stays put for a pointer
  // offset of 4 and jumps to 10 at 6.
  last_drag_.x += applied.x;
  last_drag_.y += applied.y;
  return changed;
}

void SDOTrackerC::UpdateFromTarget() {
  if (!target_) return;
  target_->Invalidate();
  tracked_rect_ = target_->GetBoundRect();
  BuildHandles();
  target_->Invalidate();
}

void SDOTrackerC::DoubleClick(int x, int y) {
  if (!target_) return;
  if (SDOLayoutI* layout = target_->GetLayout()) layout->OnDoubleClick(view_, x, y);
  // A frame's rectangle is read again, so a change made by the double click shows in the handles.
  if (target_->IsKind(kKindFrame)) UpdateFromTarget();
}
