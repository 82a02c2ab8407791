#include "content/drawing/sdosuper.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/appenv.h"
#include "core/gdicache.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/gdi.h"

using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;

SDOSuperC::SDOSuperC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord)
    : layout_(layout), view_(view) {
  SetCoord(coord);
}

SDOSuperC::~SDOSuperC() {
  // Only the base's own operations run here: the derived parts are gone already.
  if (attached_) {
    SDOSuperC::Invalidate();
    Detach();
  }
}

int SDOSuperC::HandleSize() { return GetAppEnv().GetHandleSize(); }

bool SDOSuperC::SetViewCursor(int index) const {
  const EditorCursor* cursor = GdiObjCacheC::Instance().GetCursor(index);
  if (!cursor) return false;
  if (view_) view_->SetClassCursor(*cursor);
  return true;
}

void SDOSuperC::Attach() {
  if (attached_) return;
  if (view_) view_->AddToList(this, coord_ ? coord_->GetFlags() : 0);
  attached_ = 1;
}

void SDOSuperC::Detach() {
  if (!attached_) return;
  if (view_) view_->RemoveFromList(this, coord_ ? coord_->GetFlags() : 0);
  attached_ = 0;
}

void SDOSuperC::Draw(Dc* dc, int flag) {
  if (!dc) return;
  if (!outline_) {
    PolyObjC::Draw(dc, flag != 0);
    return;
  }
  if (!coord_) return;
  VRect r = coord_->LPtoDPRect(GetBoundRect());
  const int saved = dc->SaveDC();
  if (expanded_outline_) {
    r = {r.left - 3, r.top - 4, r.right + 3, r.bottom + 4};
    const int extra = flag ? 4 : 0;
    dc->SelectClipRgn(nullptr);
    dc->IntersectClipRect(r.left - extra, r.top - extra, r.right + extra, r.bottom + extra);
  }
  if (fill_on_) dc->FillSolidRect(r, fill_colour_);
  dc->SelectPen(&Pen::Black());
  dc->SelectBrush(&Brush::Null());
  dc->SetROP2(platform::gfx::R2_NOT);
  dc->Rectangle(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
  if (double_outline_) dc->Rectangle(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
  dc->RestoreDC(saved);
}

void SDOSuperC::DrawOutline(Dc* dc) {
  const int fill = fill_on_;
  fill_on_ = 0;
  // The outline alone: the view drew the frame's content in its object pass, and drawing it again
  // here laid its text out a second time and darkened the edges of its glyphs.
  SDOSuperC::Draw(dc, 1);
  fill_on_ = fill;
}

void SDOSuperC::Invalidate() {
  if (!view_ || !coord_) return;
  const VRect r = coord_->LPtoDPRect(GetBoundRect());
  const int grow = HandleSize() + 3;
  // An outline restored from damaged bytes may reach the ends of the int range.
  auto moved = [](int edge, std::int64_t by) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{edge} + by, INT_MIN, INT_MAX));
  };
  view_->InvalidateRect({moved(r.left, -grow), moved(r.top, -grow), moved(r.right, grow), moved(r.bottom, grow)}, false);
}

void SDOSuperC::SetCursor(int x, int y) { SetViewCursor(0); }

bool SDOSuperC::GetPaintOrder(int& frame_position, int& object_index) const {
  frame_position = layout_ ? layout_->GetFramePosition() : -1;
  object_index = layout_ ? layout_->GetObjectIndex(this) : -1;
  return frame_position >= 0 && object_index >= 0;
}
