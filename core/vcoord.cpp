/*
 * Keeps a tree of nested coordinate frames and converts lengths, points and rectangles between a
 * node's own logical units, its root's and device units. A node's origin is relative to its
 * parent, so point conversions walk the parent chain adding or subtracting origins, while the
 * scroll position is read from the root alone. Length conversions use the unit mode, dpi and zoom
 * held by the node they are called on. A parent deletes its listed children; a child records its
 * list and slot, so removal rarely needs a search and leaves a null hole that CloseHoles squeezes
 * out later.
 */
#include "core/vcoord.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/muldiv.h"

// The settings are copied once, not shared, and origin and scroll are not taken over. The parent
// deletes this object, so it must come from new unless it is destroyed before its parent.
VCoordC::VCoordC(VCoordC* parent) : parent_(parent) {
  if (parent_) {
    zoom_ = parent_->zoom_;
    flags_ = parent_->flags_;
    unit_mode_ = parent_->unit_mode_;
    dpi_x_ = parent_->dpi_x_;
    dpi_y_ = parent_->dpi_y_;
    parent_->AddChild(this);
  }
}

VCoordC::~VCoordC() {
  if (parent_) parent_->RemoveChild(this);
  // Each child's destructor looks for itself in this list; it is taken out first, so that
  // lookup finds nothing and every child is deleted exactly once.
  while (!children_.empty()) {
    VCoordC* child = children_.back();
    const std::size_t slot = children_.size() - 1;
    children_.pop_back();
    if (child == nullptr) {
      --holes_;
      continue;
    }
    if (child->listed_in_ == this && child->slot_ == slot) {
      child->listed_in_ = nullptr;
    } else {
      --untracked_;
    }
    // The child's destructor may call RemoveChild on this list and take out further entries, so
    // the loop reads the list afresh each round.
    delete child;
  }
}

void VCoordC::AddChild(VCoordC* child) {
  if (!child) return;
  // An entry of the child elsewhere (or earlier here) stays, but only a search finds it now.
  if (child->listed_in_ != nullptr) ++child->listed_in_->untracked_;
  child->listed_in_ = this;
  child->slot_ = children_.size();
  children_.push_back(child);
}

void VCoordC::RemoveChild(VCoordC* child) {
  if (!child) return;
  std::size_t slot = children_.size();
  if (child->listed_in_ == this) {
    slot = child->slot_;
    child->listed_in_ = nullptr;
  } else if (untracked_ > 0) {
    // The child's place is not recorded here: it is one of the entries added before it was added
    // again; the last of them is the one to go.
    auto it = std::find(children_.rbegin(), children_.rend(), child);
    if (it == children_.rend()) return;
    slot = static_cast<std::size_t>(std::distance(it, children_.rend())) - 1;
    --untracked_;
  } else {
    return;
  }
  // Nulling instead of erasing keeps the slot_ of the later children valid.
  children_[slot] = nullptr;
  ++holes_;
  while (!children_.empty() && children_.back() == nullptr) {
    children_.pop_back();
    --holes_;
  }
  // Inner holes wait until they exceed half the list: with five entries, removing the first three
  // gives 3 * 2 > 5 and compacts.
  if (holes_ * 2 > children_.size()) CloseHoles();
}

void VCoordC::CloseHoles() const {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    VCoordC* child = children_[i];
    if (child == nullptr) continue;
    // A child added twice has several entries; only the one it recorded may move its slot_.
    if (child->listed_in_ == this && child->slot_ == i) child->slot_ = kept;
    children_[kept++] = child;
  }
  children_.resize(kept);
  holes_ = 0;
}

VCoordC* VCoordC::GetRoot() {
  VCoordC* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

const VCoordC* VCoordC::GetRoot() const {
  const VCoordC* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

VCoordC* VCoordC::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  // The index counts live children, so it matches a slot only once the holes are gone.
  CloseHoles();
  return children_[static_cast<size_t>(index)];
}

void VCoordC::SetDevice(int flags, int unit_mode, int dpi_x, int dpi_y) {
  flags_ = flags;
  unit_mode_ = unit_mode;
  dpi_x_ = dpi_x;
  dpi_y_ = dpi_y;
}

// The lower bound also keeps the root's zoom_ from becoming zero, by which DPtoLPLength divides.
void VCoordC::SetZoom(int percent) { GetRoot()->zoom_ = std::clamp(percent, 25, 200); }

int VCoordC::GetZoom() const { return GetRoot()->zoom_; }

void VCoordC::SetScrollPos(int x, int y) { GetRoot()->scroll_ = {x, y}; }

VPoint VCoordC::GetScrollPos() const { return GetRoot()->scroll_; }

int VCoordC::LPtoDPLength(int n) const {
  switch (unit_mode_) {
    case kUnitPixels: return static_cast<int>(std::int64_t(n) * zoom_ / 100);
    // 25400 is 254 tenths of a millimetre per inch times 100 percent: 254 units at 96 dpi and zoom
    // 100 give 96.
    case kUnitTenthMillimetre: return MulDiv(n, dpi_x_ * zoom_, 25400);
    default: return n;
  }
}

int VCoordC::DPtoLPLength(int n) const {
  switch (unit_mode_) {
    // Both directions truncate, so a round trip can lose a unit: at 50 percent 15 becomes 7, then
    // 14.
    case kUnitPixels: return static_cast<int>(std::int64_t(n) * 100 / zoom_);
    case kUnitTenthMillimetre: return MulDiv(n, 25400, dpi_x_ * zoom_);
    default: return n;
  }
}

int VCoordC::PointTenthsToLogical(int tenths) const {
  switch (unit_mode_) {
    // An inch has 720 tenths of a point: 120 at 96 dpi gives 16 pixels, before any zoom.
    case kUnitPixels: return MulDiv(tenths, dpi_x_, 720);
    case kUnitTenthMillimetre: return MulDiv(tenths, 254, 720);
    default: return tenths;
  }
}

int VCoordC::LogicalToPointTenths(int n) const {
  switch (unit_mode_) {
    // Rounds to whole points before scaling: 15 pixels at 96 dpi are 11.25 points and give 110.
    case kUnitPixels: return MulDiv(n, 72, dpi_x_) * 10;
    case kUnitTenthMillimetre: return static_cast<int>((std::int64_t(n) * 720 + 127) / 254);
    default: return n;
  }
}

int VCoordC::MarginToLogical(int n) const {
  if (unit_mode_ == kUnitPixels)
    return static_cast<int>((std::int64_t(n) * dpi_x_ * 10 + 91440) / 182880);
  return n;
}

VSize VCoordC::LPtoDPSize(int cx, int cy) const { return {LPtoDPLength(cx), LPtoDPLength(cy)}; }

VSize VCoordC::DPtoLPSize(int cx, int cy) const { return {DPtoLPLength(cx), DPtoLPLength(cy)}; }

VPoint VCoordC::LocalToViewLogical(int x, int y) const {
  const VCoordC* c = this;
  while (true) {
    x += c->origin_.x;
    y += c->origin_.y;
    if (!c->parent_) break;
    c = c->parent_;
  }
  // Scroll is kept in device units, so the root, which c now is, converts it before it is
  // subtracted.
  VSize scroll = c->DPtoLPSize(c->scroll_.x, c->scroll_.y);
  return {x - scroll.cx, y - scroll.cy};
}

VPoint VCoordC::ViewLogicalToLocal(int x, int y) const {
  const VCoordC* root = GetRoot();
  VSize scroll = root->DPtoLPSize(root->scroll_.x, root->scroll_.y);
  x += scroll.cx;
  y += scroll.cy;
  for (const VCoordC* c = this; c; c = c->parent_) {
    x -= c->origin_.x;
    y -= c->origin_.y;
  }
  return {x, y};
}

VPoint VCoordC::LPtoDPPoint(int x, int y) const {
  VPoint v = LocalToViewLogical(x, y);
  VSize d = LPtoDPSize(v.x, v.y);
  return {d.cx, d.cy};
}

VPoint VCoordC::DPtoLPPoint(int x, int y) const {
  VSize l = DPtoLPSize(x, y);
  return ViewLogicalToLocal(l.cx, l.cy);
}

VRect VCoordC::LPtoDPRect(int left, int top, int right, int bottom) const {
  VPoint p = LPtoDPPoint(left, top);
  // Converting the size apart from the corner keeps it independent of position: at 50 percent in
  // pixel mode a width of 3 is always 1, whereas converted edges 1 and 4 would give 2.
  VSize s = LPtoDPSize(right - left, bottom - top);
  return {p.x, p.y, p.x + s.cx, p.y + s.cy};
}

VRect VCoordC::DPtoLPRect(int left, int top, int right, int bottom) const {
  VPoint p = DPtoLPPoint(left, top);
  VSize s = DPtoLPSize(right - left, bottom - top);
  return {p.x, p.y, p.x + s.cx, p.y + s.cy};
}

VPoint VCoordC::LocalToRootPoint(int x, int y) const {
  // Stops before the root, whose own origin is left out, unlike in LocalToViewLogical; called on
  // the root, the point comes back unchanged.
  for (const VCoordC* c = this; c->parent_; c = c->parent_) {
    x += c->origin_.x;
    y += c->origin_.y;
  }
  return {x, y};
}

VPoint VCoordC::RootToLocalPoint(int x, int y) const {
  for (const VCoordC* c = this; c->parent_; c = c->parent_) {
    x -= c->origin_.x;
    y -= c->origin_.y;
  }
  return {x, y};
}

VRect VCoordC::LocalToRootRect(const VRect& r) const {
  VPoint a = LocalToRootPoint(r.left, r.top), b = LocalToRootPoint(r.right, r.bottom);
  return {a.x, a.y, b.x, b.y};
}

VRect VCoordC::RootToLocalRect(const VRect& r) const {
  VPoint a = RootToLocalPoint(r.left, r.top), b = RootToLocalPoint(r.right, r.bottom);
  return {a.x, a.y, b.x, b.y};
}
