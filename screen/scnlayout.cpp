#include "screen/scnlayout.h"

#include <algorithm>
#include <unordered_map>

#include "content/drawing/sdosuper.h"
#include "core/vcoord.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/scnview.h"

namespace {

// The live layouts by handle. Handles count up from 1 and are never given twice.
struct LayoutRegistry {
  std::unordered_map<DScnLayoutC::Handle, DScnLayoutC*> live;
  DScnLayoutC::Handle last = 0;
};

LayoutRegistry& Registry() {
  static LayoutRegistry registry;
  return registry;
}

}  // namespace

DScnLayoutC::DScnLayoutC(VScreenC* view, DScnFrameC* frame, VCoordC* coordinates)
    : view_(view), frame_(frame), coordinates_(coordinates), handle_(++Registry().last) {
  Registry().live[handle_] = this;
}

DScnLayoutC::~DScnLayoutC() {
  Registry().live.erase(handle_);
  // Not virtual here: the kinds' tables are gone, the base removes what is left.
  DScnLayoutC::RemoveObjects(true);
  for (SDOSuperC* object : objects_) delete object;
  objects_.clear();
}

DScnLayoutC* DScnLayoutC::FromHandle(Handle handle) {
  const auto at = Registry().live.find(handle);
  return at == Registry().live.end() ? nullptr : at->second;
}

void DScnLayoutC::Invalidate() { InvalidateObjects(); }

void DScnLayoutC::GetFontInfo(FONT_INFO& out) const { out.Init(); }

VRect DScnLayoutC::GetRect() const { return frame_ != nullptr ? frame_->GetRect() : VRect{}; }

VRect DScnLayoutC::GetViewRect() const {
  if (frame_ == nullptr || coordinates_ == nullptr) return {};
  const VRect r = frame_->GetRect();
  return coordinates_->LPtoDPRect(0, 0, r.Width(), r.Height());
}

void DScnLayoutC::InvalidateObjects() {
  if (view_ == nullptr) return;
  for (SDOSuperC* object : objects_) view_->RemoveFromList(object, 0);
}

void DScnLayoutC::UpdateOutline(VScreenC* view) {}

void DScnLayoutC::RemoveObjects(bool all) {
  while (objects_.size() > 1) {
    SDOSuperC* object = objects_.back();
    objects_.pop_back();
    if (view_ != nullptr) view_->RemoveFromList(object, 0);
    delete object;
  }
  if (all && !objects_.empty()) {
    if (view_ != nullptr) view_->RemoveFromList(objects_.front(), 0);
    delete objects_.front();
    objects_.clear();
  }
}

std::string DScnLayoutC::ChooseObjectFile(int media_kind, const std::string& initial, int& copy_choice) {
  return std::string();
}

bool DScnLayoutC::ShowOrderList(VScreenC* view, SDOSuperC* object) {
  if (frame_ == nullptr) return false;
  return frame_->ShowOrderDialog(view, this);
}

bool DScnLayoutC::BringToFront(SDOSuperC* object) { return frame_ != nullptr && frame_->BringToFront(this); }
bool DScnLayoutC::SendToBack(SDOSuperC* object) { return frame_ != nullptr && frame_->SendToBack(this); }
bool DScnLayoutC::BringForward(SDOSuperC* object) { return frame_ != nullptr && frame_->BringForward(this); }
bool DScnLayoutC::SendBackward(SDOSuperC* object) { return frame_ != nullptr && frame_->SendBackward(this); }

void DScnLayoutC::Select() {
  if (objects_.empty() || view_ == nullptr) return;
  view_->SelectObject(objects_.front());
}

int DScnLayoutC::IndexOfObject(const SDOSuperC* object) const {
  if (object == nullptr) return -1;
  const auto at = std::find(objects_.begin(), objects_.end(), object);
  return at == objects_.end() ? -1 : static_cast<int>(at - objects_.begin());
}

bool DScnLayoutC::HasFrameBackground() const { return frame_ != nullptr && frame_->GetBackColorFlag() != 0; }

COLORREF DScnLayoutC::GetFrameBackColor() const { return frame_ != nullptr ? frame_->GetBackColor() : 0xFFFFFF; }

bool DScnLayoutC::MoveFrameToLayer(VScreenC* view, int index) {
  return frame_ != nullptr && frame_->MoveToLayer(view, index);
}

int DScnLayoutC::GetFrameKind() const { return frame_ != nullptr ? frame_->GetKind() : -1; }

VSize DScnLayoutC::GetMinSize() const {
  return frame_ != nullptr ? frame_->GetMinSize() : VSize{static_cast<int>(0x80000000), static_cast<int>(0x80000000)};
}

std::string DScnLayoutC::GetFileName() const { return frame_ != nullptr ? frame_->GetFileName() : std::string(); }

void DScnLayoutC::GetBackground(int& transparent, COLORREF& colour) const {
  transparent = HasFrameBackground() ? 0 : 1;
  colour = GetFrameBackColor();
}

void DScnLayoutC::ResizeFrameBy(SDOViewI* view, int left, int top, int right, int bottom) {
  VScreenC* screen_view = dynamic_cast<VScreenC*>(view);
  if (screen_view == nullptr || frame_ == nullptr) return;
  frame_->ResizeBy(screen_view, left, top, right, bottom);
  DScnFrameC* root = frame_->GetRoot();
  if (root != nullptr && root->GetScreen() != nullptr) root->GetScreen()->FitRootFrame(screen_view);
}

void DScnLayoutC::OnDoubleClick(SDOViewI* view, int x, int y) {
  if (VScreenC* screen_view = dynamic_cast<VScreenC*>(view)) OnLButtonDblClk(screen_view, x, y);
}

int DScnLayoutC::GetFramePosition() const {
  if (frame_ == nullptr) return -1;
  if (frame_->GetParentList() == nullptr) return 0;
  return frame_->GetParentList()->IndexOf(frame_);
}
