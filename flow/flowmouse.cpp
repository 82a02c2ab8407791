// The flowchart view's mouse without a window: clicks and the rubber band select, a press on a
// selected part drags the selection with everything that hangs from it to another junction (a
// move, or with Ctrl a copy), a click on a junction completes a waiting insertion or the joining
// of a branch arm, the double click opens, the right button shows the context menu, and a part
// icon dragged from the tool panel is inserted where it is dropped.

#include <algorithm>
#include <string>
#include <vector>

#include "core/commandids.h"
#include "core/panelicon.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flow/flowcommands.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "flow/flowundo.h"
#include "flowfile/flwobj.h"

namespace {

// A point this close to an edge of the client scrolls the view while something is dragged.
constexpr int kAutoScrollMargin = 10;
// One scroll line in pixels.
constexpr int kScrollLine = 16;

constexpr VPoint kNoPoint{-1, -1};

bool SamePoint(VPoint a, VPoint b) { return a.x == b.x && a.y == b.y; }

VRect Normalized(VPoint a, VPoint b) {
  return VRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool IsLineEndKind(int kind) { return kind == kBoxReturn || kind == kBoxJump || kind == kBoxCourseEnd; }

const DDBranchC* WithConditions(const DDSuperC* item) {
  const DDBranchC* branching = AsBranching(item);
  if (branching == nullptr) return nullptr;
  const int kind = branching->GetKind();
  if (kind != kFlowScreen && kind != kFlowBranch) return nullptr;
  return branching->GetConditionCount() > 0 ? branching : nullptr;
}

void AddOnce(std::vector<DOSuperC*>& list, DOSuperC* box) {
  if (box != nullptr && std::find(list.begin(), list.end(), box) == list.end()) list.push_back(box);
}

}  // namespace

// ---- Capture and the drag state --------------------------------------------------------------------

void FlowChartControllerC::HoldCapture() {
  capture_ = 1;
  if (window_ != nullptr) window_->SetMouseCapture(true);
}

void FlowChartControllerC::ReleaseCaptureUnlessConnecting() {
  // While an arm waits for its junction the capture stays, so the click may land anywhere.
  if (IsConnecting()) return;
  // The reset of the mouse state may have forgotten the capture already: the window is told anyway.
  if (window_ != nullptr) window_->SetMouseCapture(false);
  capture_ = 0;
}

void FlowChartControllerC::ForgetDragged(DOSuperC* box) {
  if (pressed_ == box) pressed_ = nullptr;
  auto it = std::find(drag_set_.begin(), drag_set_.end(), box);
  if (it == drag_set_.end()) return;
  drag_set_.erase(it);
  // The images are drawn in the coordinate systems of the boxes they were made from.
  drag_images_.clear();
}

void FlowChartControllerC::CollectDragSet(DOSuperC* pressed) {
  drag_set_.clear();
  DFlowBoxManC* boxes = Boxes();
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  for (DOSuperC* box : selection_) AddOnce(drag_set_, box);
  AddOnce(drag_set_, pressed);
  if (boxes == nullptr || !document_.GetManagers(&lines, &items)) return;
  const std::vector<DOSuperC*> selected = selection_;
  for (DOSuperC* box : selected) {
    const int kind = box->GetKind();
    if (kind != kBoxScreen && kind != kBoxBranch) continue;
    const DDBranchC* branching = WithConditions(items->GetItem(box->GetItemId()));
    if (branching == nullptr) continue;
    // The arms of conditions 1 onwards go with their owner.
    int rejoin = -1;
    const FlowConditionList& conditions = branching->Conditions();
    for (std::size_t k = 1; k < conditions.size(); ++k) {
      const std::uint32_t arm = conditions[k].destination;
      if (arm == 0 || arm == kNoLine || !lines->HasLine(arm)) continue;
      if (const std::uint32_t first = lines->GetMemberAt(arm, 0, 0)) {
        DOSuperC* first_box = boxes->FindBoxOfItem(first);
        if (first_box != nullptr && !first_box->IsSelected()) AddOnce(drag_set_, first_box);
      }
      const int junctions = boxes->GetRowJunctionCount(arm);
      for (int j = 0; j < junctions; ++j) AddOnce(drag_set_, boxes->GetJunction(arm, j));
      std::uint16_t end_kind = 0;
      lines->GetLineEnd(arm, nullptr, nullptr, &end_kind);
      if (end_kind != 0) AddOnce(drag_set_, boxes->GetRowEndBox(arm));
      const std::int32_t back = lines->GetLineReturn(arm);
      if (back > 0) rejoin = std::max(rejoin, lines->IndexOfMember(0, static_cast<std::uint32_t>(back)));
    }
    // On the main line, everything between the owner and the furthest place an arm comes back.
    if (branching->GetLineId() != 0) continue;
    const int at = lines->IndexOfMember(0, branching->GetId());
    if (at < 0) continue;
    for (int q = at; q < rejoin; ++q) AddOnce(drag_set_, boxes->GetJunction(0, q));
    for (int q = at + 1; q < rejoin; ++q) {
      DOSuperC* item_box = boxes->FindBoxOfItem(lines->GetMemberByPosition(0, q));
      if (item_box != nullptr && !item_box->IsSelected()) AddOnce(drag_set_, item_box);
    }
  }
}

void FlowChartControllerC::MoveDragImages(int dx, int dy) {
  for (const std::unique_ptr<PolyObjC>& image : drag_images_) {
    const VCoordC* coord = image->GetCoord();
    const VSize d = coord != nullptr ? coord->DPtoLPSize(dx, dy) : VSize{dx, dy};
    image->Offset(d.cx, d.cy);
  }
}

void FlowChartControllerC::PaintDragImages() {
  if (!IsDragging() || offscreen_.width() <= 0) return;
  for (const std::unique_ptr<PolyObjC>& image : drag_images_) image->Draw(&offscreen_.dc(), false);
}

// ---- The left button -------------------------------------------------------------------------------

void FlowChartControllerC::OnLButtonDown(unsigned key_flags, VPoint point) {
  ReleaseCaptureUnlessConnecting();
  press_ = point;
  last_mouse_ = point;
  band_ = last_band_ = VRect{point.x, point.y, point.x, point.y};
  mouse_mode_ = 1;
  button_down_ = 1;
  drag_flags_ |= 2;

  pressed_ = lists_[0].FindAt(point);
  if (pressed_ == nullptr || pressed_->GetKind() == kBoxNode || IsLineEndKind(pressed_->GetKind()) ||
      !pressed_->IsSelected()) {
    return;
  }
  // A press on a selected part starts a drag of the selection.
  drag_text_ = BuildPartsText((key_flags & kKeyControl) != 0);
  CollectDragSet(pressed_);
  drag_images_.clear();
  for (DOSuperC* box : drag_set_) {
    const bool ghost = box->IsGhost();
    box->SetGhost(true);
    box->BuildOutline(drag_images_);
    box->SetGhost(ghost);
  }
  std::erase(drag_images_, nullptr);
  SetDragging(true);
  HoldCapture();
}

void FlowChartControllerC::OnMouseMove(unsigned key_flags, VPoint point) {
  if (SamePoint(last_mouse_, kNoPoint)) {
    ReleaseCaptureUnlessConnecting();
    last_mouse_ = point;
    return;
  }
  if (SamePoint(point, last_mouse_)) {
    // A repeated report of the same place; a drag keeps its capture, or a release outside the
    // window would never arrive and the drag would go on without the button.
    if (mouse_mode_ != 2 && mouse_mode_ != 4) ReleaseCaptureUnlessConnecting();
    return;
  }
  const bool inserting = WaitsForInsertion();
  if (IsConnecting() || IsDragging() || (button_down_ == 0 && inserting)) {
    // Near an edge the view scrolls one line that way, and the images stay under the cursor.
    const VSize page = window_ != nullptr ? window_->GetPageSize() : VSize{0, 0};
    int dx = 0;
    int dy = 0;
    if (point.x < kAutoScrollMargin) {
      dx = -1;
    } else if (point.x > page.cx - kAutoScrollMargin) {
      dx = 1;
    }
    if (point.y < kAutoScrollMargin) {
      dy = -1;
    } else if (point.y > page.cy - kAutoScrollMargin) {
      dy = 1;
    }
    if ((dx != 0 || dy != 0) && window_ != nullptr && window_->ScrollOneLine(dx, dy)) {
      MoveDragImages(dx * kScrollLine, dy * kScrollLine);
    }
  }
  if (button_down_ != 0 && !inserting) {
    if (IsDragging()) {
      HitSelect(kHitPoint | kHitTarget, key_flags, last_mouse_, VRect{});
      MoveDragImages(point.x - last_mouse_.x, point.y - last_mouse_.y);
      if (window_ != nullptr) window_->RepaintView();
    } else {
      band_ = Normalized(press_, point);
      if (window_ != nullptr) window_->DrawRubberBand((drag_flags_ & 2) != 0 ? nullptr : &last_band_, &band_);
      last_band_ = band_;
      drag_flags_ &= ~2u;
    }
  } else if (button_down_ == 0 && (IsConnecting() || inserting)) {
    HitSelect(kHitPoint | kHitTarget, key_flags, last_mouse_, VRect{});
  }
  if (mouse_mode_ == 1) {
    HoldCapture();
    mouse_mode_ = 2;
  } else if (mouse_mode_ == 3) {
    HoldCapture();
    mouse_mode_ = 4;
  }
  last_mouse_ = point;
}

void FlowChartControllerC::OnLButtonUp(unsigned key_flags, VPoint point) {
  button_down_ = 0;
  drag_images_.clear();
  drag_set_.clear();
  FreeOffscreen();
  if (SamePoint(last_mouse_, kNoPoint) || (mouse_mode_ != 1 && mouse_mode_ != 2)) return;

  if (IsDragging() && !SamePoint(point, press_) && DropSelection(key_flags, point)) {
    ReleaseCaptureUnlessConnecting();
    current_ = nullptr;
    if (window_ != nullptr) window_->RepaintView();
    return;
  }
  SetDragging(false);
  drag_text_.clear();
  if ((drag_flags_ & 2) == 0 && window_ != nullptr) window_->DrawRubberBand(&last_band_, nullptr);

  if (SamePoint(point, press_)) {
    ClickAt(key_flags, point);
  } else if (WaitsForInsertion()) {
    HitSelect(kHitPoint | kHitTarget, key_flags, point, VRect{});
    if (pressed_ != nullptr && pressed_ == current_) {
      ClickAt(key_flags, point);
    } else if (current_ != nullptr && current_ == highlighted_) {
      SetHighlight(nullptr);
      current_ = nullptr;
    }
  } else if (!SamePoint(press_, kNoPoint)) {
    HitSelect(0, key_flags, VPoint{}, Normalized(press_, point));
  }
  ReleaseCaptureUnlessConnecting();
  ResetMouseState(false);
  UpdateCursor();
  if (window_ != nullptr) window_->RepaintView();
}

void FlowChartControllerC::OnCaptureLost() {
  // Another window took the mouse: what was under way ends where it is, nothing dropped.
  capture_ = 0;
  if (button_down_ != 0 && (drag_flags_ & 2) == 0 && !IsDragging() && window_ != nullptr) {
    window_->DrawRubberBand(&last_band_, nullptr);
  }
  SetDragging(false);
  drag_text_.clear();
  drag_images_.clear();
  drag_set_.clear();
  if (IsConnecting()) return;
  const int kind = insert_kind_;
  last_mouse_ = kNoPoint;
  mouse_mode_ = 0;
  button_down_ = 0;
  insert_kind_ = kind;
  if (window_ != nullptr) window_->RepaintView();
}

void FlowChartControllerC::ClickAt(unsigned key_flags, VPoint point) {
  const VRect at{point.x, point.y, point.x, point.y};
  if (!WaitsForInsertion()) {
    HitSelect(kHitPoint, key_flags, point, at);
    if (!IsConnecting() || current_ == nullptr) return;
    // The arm waiting for its junction is joined to the box clicked.
    DOSuperC* target = current_;
    ClearSelection();
    FlowUndoRecorderI* undo = document_.GetUndoRedo();
    const auto arm = static_cast<std::uint32_t>(arm_to_connect_);
    if (undo != nullptr) {
      undo->BeginStep(kUndoDestination);
      undo->RecordChangeDestination(arm, target, "", 0, 0);
    }
    DFlowBoxManC* boxes = Boxes();
    const bool joined = boxes != nullptr && boxes->ConnectArm(arm, target) != 0;
    if (undo != nullptr) undo->EndStep(joined);
    if (joined) Notify();
    connect_flag_ = 0;
    arm_to_connect_ = -1;
    UpdateCursor();
    ResetMouseState(false);
    return;
  }
  int kind = 13;
  int value = 7;
  std::string text1;
  std::string text2;
  GetInsertWait(&kind, &value, &text1, &text2);
  // Without the waiting state the target search selects the junction clicked.
  insert_kind_ = 13;
  HitSelect(kHitPoint | kHitTarget, key_flags, point, at);
  insert_kind_ = kind;
  insert_value_ = 7;
  insert_text1_.clear();
  insert_text2_.clear();
  if (selection_.size() == 1 && selection_[0]->GetKind() == kBoxNode) {
    InsertAt(kind, value, text1, text2, kind == 12 ? wmf_folder_ : std::string(), kind == 12 ? wmf_letter_ : 0);
  }
  UpdateCursor();
  ResetMouseState(false);
}

DONodeC* FlowChartControllerC::JunctionBetween(std::uint32_t line, std::uint32_t after_item,
                                               std::uint32_t before_item) const {
  DFlowLineManC* lines = nullptr;
  DFlowBoxManC* boxes = Boxes();
  if (boxes == nullptr || !document_.GetManagers(&lines, nullptr) || !lines->HasLine(line)) return nullptr;
  // The main line has a junction after every member but the last, an arm one before every member.
  const int arm = line == 0 ? 0 : 1;
  if (after_item != 0) {
    const int at = lines->IndexOfMember(line, after_item);
    return at < 0 ? nullptr : boxes->GetJunction(line, at + arm);
  }
  if (before_item != 0) {
    const int at = lines->IndexOfMember(line, before_item);
    return at < 0 ? nullptr : boxes->GetJunction(line, at - 1 + arm);
  }
  return boxes->GetJunction(line, 0);
}

bool FlowChartControllerC::DropSelection(unsigned key_flags, VPoint point) {
  const std::vector<DOSuperC*> saved = selection_;
  SetDragging(false);
  // The target shown during the drag is no selection: with Ctrl the search would take it out again.
  SetHighlight(nullptr);
  HitSelect(kHitPoint | kHitTarget, key_flags, point, VRect{});
  auto finish = [&] {
    SetSelection(false, {});
    ResetMouseState(false);
    drag_text_.clear();
    return true;
  };
  if (current_ == nullptr || current_->GetKind() != kBoxNode) return finish();
  auto* junction = static_cast<DONodeC*>(current_);
  SetSelection(false, {});
  SelectBox(true, -1, junction);
  FlowUndoRecorderI* undo = document_.GetUndoRedo();

  if ((key_flags & kKeyControl) != 0) {
    if (undo != nullptr) undo->BeginStep(kUndoDragCopy);
    const bool pasted = document_.PasteParts(this, selection_, drag_text_);
    if (undo != nullptr) undo->EndStep(pasted);
    Relayout();
    return finish();
  }

  if (!CanDropAt(junction, &saved)) return false;
  // Only parts move: a selection that holds the start or end screen, a line end or a junction
  // would be pasted again without being taken away.
  for (const DOSuperC* box : saved) {
    const int kind = box->GetKind();
    if (kind != kBoxScreen && kind != kBoxBranch && kind != kBoxSubFlow && kind != kBoxCourse) return false;
  }
  DFlowBoxManC* boxes = Boxes();
  DFlowLineManC* lines = nullptr;
  std::uint32_t line = 0;
  int index = -1;
  if (boxes == nullptr || !document_.GetManagers(&lines, nullptr) || !JunctionItems(junction, &line, &index)) {
    return finish();
  }
  // The neighbours of the junction find it again once the moved parts are gone.
  const std::uint32_t next = boxes->ItemAfterJunction(junction);
  const std::uint32_t previous = line == 0 ? lines->GetMemberByPosition(0, index)
                                           : (index > 0 ? lines->GetMemberAt(line, 0, index - 1) : 0);
  const int segment = junction->GetHitSegment();

  if (undo != nullptr) undo->BeginStep(kUndoMoveRemove);
  SelectBox(false, -1, junction);
  SetSelection(true, saved);
  DeleteSelectedParts();
  if (undo != nullptr) undo->EndStep(true);
  Relayout();

  DONodeC* target = JunctionBetween(line, previous, next);
  bool pasted = false;
  if (target != nullptr) {
    target->SetHitSegment(segment);
    SetSelection(false, {});
    SelectBox(true, -1, target);
    if (undo != nullptr) undo->BeginStep(kUndoMoveInsert);
    pasted = document_.PasteParts(this, selection_, drag_text_);
    if (undo != nullptr) undo->EndStep(pasted);
  }
  if (!pasted) {
    // The parts must not be lost: the removal is taken back and leaves the history with the
    // insertion that failed.
    SetSelection(false, {});
    TakeBackMoveRemoval();
  }
  Relayout();
  return finish();
}

void FlowChartControllerC::OnLButtonDblClk(unsigned key_flags, VPoint point) {
  if (window_ == nullptr) return;
  if (current_ != nullptr) {
    window_->SendViewCommand(kCommandEditPart);
    return;
  }
  DOSuperC* terminal = lists_[0].FindTerminalAt(point);
  if (terminal == nullptr) return;
  if (terminal->GetKind() == kBoxStart) window_->SendViewCommand(kCommandOpenStartScreen);
  if (terminal->GetKind() == kBoxEnd) window_->SendViewCommand(kCommandOpenEndScreen);
}

// ---- The right button ------------------------------------------------------------------------------

void FlowChartControllerC::OnRButtonDown(unsigned key_flags, VPoint point) {
  ReleaseCaptureUnlessConnecting();
  last_mouse_ = point;
  mouse_mode_ = 3;
  DOSuperC* box = lists_[0].FindAt(point);
  if (box != nullptr && box->IsSelected()) {
    current_ = box;
    return;
  }
  HitSelect(kHitPoint, key_flags, point, VRect{point.x, point.y, point.x, point.y});
}

void FlowChartControllerC::OnRButtonUp(unsigned key_flags, VPoint point) {
  if (SamePoint(last_mouse_, kNoPoint) || (mouse_mode_ != 3 && mouse_mode_ != 4)) return;
  if (!IsConnecting()) {
    ShowContextMenuAt(point);
  } else {
    // The right button abandons the joining of the arm.
    arm_to_connect_ = -1;
    connect_flag_ = 0;
    UpdateCursor();
  }
  ReleaseCaptureUnlessConnecting();
  CancelInsertWait();
  UpdateCursor();
  ResetMouseState(false);
}

void FlowChartControllerC::ShowContextMenuAt(VPoint point) {
  if (IsConnecting()) return;
  DOSuperC* box = selection_.empty() ? nullptr : selection_[0];
  if (box == nullptr) {
    box = lists_[0].FindTerminalAt(point);
    if (box == nullptr) box = lists_[0].FindLineEndAt(point);
    if (box != nullptr) {
      SetSelection(false, {});
      SelectBox(true, -1, box);
      current_ = box;
    }
  }
  const VPoint screen = window_ != nullptr ? window_->ClientToScreen(point) : point;
  document_.ShowContextMenu(box, screen.x, screen.y);
}

// ---- Drops from the tool panel ---------------------------------------------------------------------

DONodeC* FlowChartControllerC::PanelTarget(VPoint point) {
  hover_ = 0;
  DOSuperC* box = lists_[0].FindAt(point);
  DONodeC* junction = nullptr;
  if (box != nullptr && box->GetKind() == kBoxNode && CanTargetJunction(static_cast<DONodeC*>(box))) {
    junction = static_cast<DONodeC*>(box);
  }
  SetHighlight(junction);
  if (junction != nullptr) {
    current_ = junction;
    hover_ = 1;
  }
  return junction;
}

bool FlowChartControllerC::OnPanelDragOver(VPoint point) {
  if (IsConnecting()) return false;
  return PanelTarget(point) != nullptr;
}

void FlowChartControllerC::OnPanelDragLeave() {
  SetHighlight(nullptr);
  hover_ = 0;
}

bool FlowChartControllerC::OnPanelDrop(std::int32_t kind, VPoint point) {
  if (IsConnecting()) return false;
  DONodeC* junction = PanelTarget(point);
  if (junction == nullptr) return false;
  if (window_ != nullptr) window_->BringMainWindowToFront();
  if (!IsPanelPartKind(kind)) {
    SetHighlight(nullptr);
    return false;
  }
  std::uint32_t line = 0;
  // A branch goes only onto the main line: an arm holds no branch.
  if (!JunctionItems(junction, &line, nullptr) || (kind == kPanelPartBranch && line != 0)) {
    SetHighlight(nullptr);
    return false;
  }
  SetSelection(false, {});
  SelectBox(true, -1, junction);
  if (window_ != nullptr) {
    window_->SendInsertDropped(kind);
  } else {
    InsertDropped(kind);
  }
  return true;
}

bool FlowChartControllerC::InsertDropped(int kind) {
  const bool inserted = InsertAt(kind, 7, "", "", "", 0);
  current_ = nullptr;
  SetHighlight(nullptr);
  return inserted;
}

// ---- The plain insertion and removal ----------------------------------------------------------------

