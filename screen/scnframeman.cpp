/*
 * Keeps the child frames of one owner in stacking order and carries each change through to
 * whatever depends on that order. CreateFrame appends frames built by makers from one shared
 * table. The stacking commands run through MoveAndRecord to MoveFrame, which shifts the answer
 * records, the page element and the list entry in that sequence. MoveAndRecord then stores the new
 * order and its inverse as an undo step, and ApplyOrder carries out an order of that form. The
 * page, the control object and the undo record are reached through the owner, which may be null.
 */
#include "screen/scnframeman.h"

#include <algorithm>
#include <map>

#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/message.h"
#include "core/vcoord.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "screen/answerframe.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "storage/filemanager.h"

namespace {

// The table sits in a function so that it is built at first use; a maker registered during static
// initialisation finds it ready.
std::map<int, DScnFrameManC::FrameMaker>& KindMakers() {
  static std::map<int, DScnFrameManC::FrameMaker> makers;
  return makers;
}

// Encodes an order as its length followed by the entries, each a 4-byte big-endian number. The
// order 2, 0, 1 becomes 16 bytes holding 3, 2, 0, 1.
ByteArrayC OrderBytes(const std::vector<int>& order) {
  ByteArrayC bytes;
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(order.size()));
  for (int entry : order) bytes.AddBigEndian(4, static_cast<std::uint32_t>(entry));
  return bytes;
}

bool IsSpecialScreen(const std::string& id) {
  return FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id);
}

}  // namespace

// Test for -1 before using the result as a hint's kind: the plain child frame has that same
// number.
int FrameKindOfFileTypeId(int file_type) {
  switch (file_type) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 16: case 17:
      return kFramePicture;
    case 5:
      return kFrameDrawing;
    case 9: case 10: case 11: case 12:
      return kFrameMovie;
    case 13: case 14: case 15:
      return kFrameSound;
    case 18: case 19:
      return kFrameApplet;
    default:
      return -1;
  }
}

// An empty function is erased rather than stored, so CreateFrame never finds an entry that cannot
// be called.
void DScnFrameManC::SetKindMaker(int kind, FrameMaker maker) {
  if (maker) {
    KindMakers()[kind] = std::move(maker);
  } else {
    KindMakers().erase(kind);
  }
}

bool DScnFrameManC::HasKindMaker(int kind) { return KindMakers().count(kind) != 0; }

DScnFrameManC::DScnFrameManC(DScnFrameC* owner) : owner_(owner) {}

DScnFrameManC::~DScnFrameManC() { DeleteAll(); }

void DScnFrameManC::ClearAll() {
  for (auto& child : children_) child->Clear();
}

// The list owns the new frame and the returned pointer is borrowed. It stays valid through moves,
// because the vector holds pointers, and ends when the frame is removed or the list destroyed.
DScnFrameC* DScnFrameManC::CreateFrame(VScreenC* view, FRAME_HINT_BASE* hint) {
  if (hint == nullptr) return nullptr;
  std::unique_ptr<DScnFrameC> frame;
  if (hint->kind == kFramePage) {
    frame = std::make_unique<DScnFrameC>(this, hint);
    // The layout needs the finished frame and its coordinate level, so it is made second.
    frame->SetLayout(std::make_unique<DScnLayoutC>(view, frame.get(), frame->GetCoordinates()));
  } else {
    const auto at = KindMakers().find(hint->kind);
    // The kind is checked here as well as in the table because SetKindMaker accepts any number; a
    // maker registered under a refused kind is not called.
    if (at == KindMakers().end() || hint->kind == 5 || hint->kind < 0 || hint->kind > kFrameApplet) return nullptr;
    frame = at->second(view, this, hint);
  }
  // A maker may return null. Null entries must stay out of children_, whose loops dereference each
  // child untested.
  if (!frame) return nullptr;
  children_.push_back(std::move(frame));
  return children_.back().get();
}

void DScnFrameManC::DeleteAll() {
  // Last first: a child's coordinate level may hang from an earlier one's.
  while (!children_.empty()) children_.pop_back();
}

int DScnFrameManC::RemoveFrame(DScnFrameC* frame) {
  if (frame == nullptr) return 0;
  const int position = IndexOf(frame);
  if (position < 0) return -1;
  // The element must leave the page while the frame still exists, since the erase below destroys
  // it. Afterwards the caller's pointer is dangling and later children have moved down by one.
  frame->RemoveFromPage();
  children_.erase(children_.begin() + position);
  return 1;
}

int DScnFrameManC::RemoveFrameOfLayout(DScnLayoutC* layout) {
  for (auto& child : children_) {
    // Returning at once matters: the removal erases from children_, and continuing this loop would
    // use invalid iterators.
    if (child->GetLayout() == layout) return RemoveFrame(child.get());
  }
  return GetCount();
}

int DScnFrameManC::IndexOf(const DScnFrameC* frame) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (children_[static_cast<std::size_t>(i)].get() == frame) return i;
  }
  return -1;
}

DScnFrameC* DScnFrameManC::GetAt(int position) const {
  if (position < 0 || position >= GetCount()) return nullptr;
  return children_[static_cast<std::size_t>(position)].get();
}

int DScnFrameManC::CountOfKind(int kind) const {
  return static_cast<int>(std::count_if(children_.begin(), children_.end(),
                                        [kind](const auto& child) { return child->GetKind() == kind; }));
}

// Counts the children of the same kind standing before the frame: in answer, picture, answer, the
// last one gets 1. MoveFrame uses this number to address a group of answer records.
int DScnFrameManC::GetSameKindPosition(const DScnFrameC* frame) const {
  if (frame == nullptr) return -1;
  int position = 0;
  for (const auto& child : children_) {
    if (child.get() == frame) return position;
    if (child->GetKind() == frame->GetKind()) ++position;
  }
  return -1;
}

int DScnFrameManC::GetTreePosition(const DScnFrameC* frame) const {
  if (owner_ == nullptr) return -1;
  const int index = IndexOf(frame);
  if (index < 0) return -1;
  // Climbs through the owners to the root, which counts as 0. If the root's first child has two
  // descendants, that child gets 1 and the second child gets 0 + 1 + 2 + 1 = 4.
  int position = owner_->IsRoot() ? 0 : owner_->GetParentList()->GetTreePosition(owner_);
  if (position < 0) return -1;
  for (int i = 0; i < index; ++i) position += 1 + children_[static_cast<std::size_t>(i)]->GetChildren()->GetSubtreeCount();
  return position + 1;
}

int DScnFrameManC::GetSubtreeCount() const {
  int count = 0;
  for (const auto& child : children_) count += 1 + child->GetChildren()->GetSubtreeCount();
  return count;
}

VRect DScnFrameManC::GetChildrenExtent() const {
  VRect extent;
  bool first = true;
  for (const auto& child : children_) {
    const VRect r = child->GetRect();
    // The rectangle is rebuilt at 0, 0 because the conversion starts from the child's own level. A
    // child without a level contributes its bare size.
    VRect root_rect{0, 0, r.Width(), r.Height()};
    if (child->GetCoordinates() != nullptr) root_rect = child->GetCoordinates()->LocalToRootRect(root_rect);
    // The first child seeds the union, so that the default rectangle takes no part in the minimum
    // and maximum.
    if (first) {
      extent = root_rect;
      first = false;
    } else {
      extent.left = std::min(extent.left, root_rect.left);
      extent.top = std::min(extent.top, root_rect.top);
      extent.right = std::max(extent.right, root_rect.right);
      extent.bottom = std::max(extent.bottom, root_rect.bottom);
    }
  }
  return extent;
}

std::string DScnFrameManC::GetScreenName() const { return owner_ != nullptr ? owner_->GetScreenName() : std::string(); }

void DScnFrameManC::MarkModified() {
  if (owner_ != nullptr) owner_->MarkScreenModified();
}

void DScnFrameManC::SyncAnswerData() {
  if (owner_ != nullptr) owner_->SyncAnswerData();
}

bool DScnFrameManC::ShowOrderDialog(VScreenC* view, DScnLayoutC* layout) {
  return owner_ != nullptr && owner_->ShowOrderDialog(view, layout);
}

void DScnFrameManC::CollectFrames(std::vector<DScnFrameC*>& list) const {
  list.clear();
  for (const auto& child : children_) list.push_back(child.get());
}

void DScnFrameManC::CollectAnswerFrames(std::vector<DScnFrameC*>& list) const {
  list.clear();
  for (const auto& child : children_) {
    if (child->GetKind() == kFrameAnswer) list.push_back(child.get());
  }
}

int DScnFrameManC::CollectAppletFrames(std::vector<DScnFrameC*>& list) const {
  list.clear();
  for (const auto& child : children_) {
    if (child->GetKind() == kFrameApplet) list.push_back(child.get());
  }
  return GetCount();
}

int DScnFrameManC::CountAnswerInputs() const {
  std::vector<int> counts;
  CollectAnswerInputCounts(counts);
  int sum = 0;
  for (int count : counts) sum += count;
  return sum;
}

void DScnFrameManC::CollectAnswerInputCounts(std::vector<int>& counts) const { CollectAnswerRunCounts(*this, counts); }

std::string DScnFrameManC::GetUniqueObjectName(const DScnFrameC* frame) const {
  if (frame == nullptr) return std::string();
  std::string name = frame->GetObjectName();
  for (const auto& child : children_) {
    // Names are compared without regard to case. Two children named Text with serials 3 and 7 come
    // out as Text3 and Text7, since each sees the other as the clash.
    if (child.get() != frame && EqualsNoCaseMb(child->GetObjectName(), name)) {
      return name + std::to_string(frame->GetSerial());
    }
  }
  return name;
}

bool DScnFrameManC::ConfirmBadSize(const std::string& file_name) const {
  int answer;
  if (file_name.empty()) {
    answer = ShowMessage("MID_ConfirmHandling_badSizeFrm2");
  } else {
    answer = ShowMessage("MID_ConfirmHandling_badSizeFrm", &file_name);
  }
  return answer == platform::ui::IDYES;
}

bool DScnFrameManC::RemoveExtraMessageFrames() {
  bool removed = false;
  bool kept = false;
  // Going backwards, the first message frame met is the last in the list, the one to keep. An
  // erase then also leaves the positions still to be visited unchanged.
  for (int i = GetCount() - 1; i >= 0; --i) {
    DScnFrameC* child = GetAt(i);
    if (child->GetKind() != kFrameMessage) continue;
    if (!kept) {
      kept = true;
      continue;
    }
    RemoveFrame(child);
    removed = true;
  }
  if (removed && owner_ != nullptr) {
    if (DScnUndoRedoC* undo = owner_->GetUndoRedo()) undo->RemoveSteps(0, -1, true);
  }
  return removed;
}

bool DScnFrameManC::WriteChildrenHtml(DHtmlObjC* page) {
  if (page == nullptr) return false;
  MLManagerC* ml = page->GetML();
  TAG_NODE* body = page->GetBodyNode();
  TAG_NODE* answer_form = page->FindAnswerForm(body);
  bool written = true;
  auto write_all = [&] {
    for (auto& child : children_) {
      // A failing child only clears the flag; the ones after it are still written.
      if (!child->WriteHtml(page)) written = false;
    }
  };
  if (IsSpecialScreen(GetScreenName())) {
    if (answer_form != nullptr) ml->UnwrapNode(answer_form);
    write_all();
    return written;
  }
  if (owner_ == nullptr || !owner_->IsRoot()) return true;
  if (body == nullptr) return false;
  if (answer_form == nullptr) {
    // In front of the lowest placed of the player applet, the message form and the pass form.
    int index = -1;
    for (TAG_NODE* node : {page->FindPlayerApplet(), page->FindMessageForm(), page->FindPassForm()}) {
      // The index counts among the body's direct children, so a node nested deeper cannot serve as
      // a mark. With the applet at 7 and the pass form at 4, the new form is inserted at 4.
      if (node == nullptr || ml->GetParent(node) != body) continue;
      const int at = ml->GetNodeIndex(node);
      if (index < 0 || at < index) index = at;
    }
    answer_form = ml->InsertTag(body, "FORM", index, 1);
    ml->SetAttribute(answer_form, "NAME", 1, "answercolumn", 1);
    ml->SetAttribute(answer_form, "onSubmit", 1, "return decisionAnswer(0)", 1);
  }
  // Elements move into the form before write_all, so that each child writes itself under its final
  // parent. A child without an element has nothing to move yet.
  for (auto& child : children_) {
    const int kind = child->GetKind();
    if (kind == kFrameMessage || kind == kFramePassword || child->GetElement() == nullptr) continue;
    // An element already under the form is left alone, which keeps its place among its siblings.
    if (ml->GetParent(child->GetElement()) != answer_form) ml->MoveToParent(child->GetElement(), answer_form);
  }
  write_all();
  return written;
}

bool DScnFrameManC::ApplyScreenKind(VScreenC* view, DHtmlObjC* page, bool password) {
  if (page == nullptr) return false;
  bool has_message = false;
  DScnFrameC* pass_frame = nullptr;
  for (auto& child : children_) {
    if (child->GetKind() == kFrameMessage) has_message = true;
    if (child->GetKind() == kFramePassword) pass_frame = child.get();
  }
  if (owner_ == nullptr) return false;
  std::shared_ptr<DScnObjC> control = owner_->GetControlObject();
  if (!control) return false;
  const bool has_answers = control->HasAnswers();
  SCN_HEAD_INFO head;
  control->GetHeadInfo(head);
  SCN_FRAME_INFO frame_info;
  control->GetFrameInfo(frame_info);
  // The password frame stays only when a password is wanted and the screen has neither answers nor
  // a message frame. If it already exists, just the status is set again.
  if (!has_answers && !has_message && password) {
    if (pass_frame == nullptr) owner_->InsertPasswordFrame(view);
    head.status = '2';
  } else if (pass_frame != nullptr) {
    RemoveFrame(pass_frame);
    head.status = '1';
    if (frame_info.attribute == 'Y') {
      // A new screen's record holds a blank here.
      frame_info.attribute = ' ';
      control->SetFrameInfo(frame_info);
    }
  }
  // The sequence of these two tests sets the precedence: a screen with a message frame and answers
  // gets '1' and then '0'. Neither applies after the password branch, whose condition excludes
  // both.
  if (has_message) head.status = '1';
  if (has_answers) head.status = '0';
  control->SetHeadInfo(head);
  // Status and attribute lie in separate records, so '2' is matched by 'Y' here, just as the
  // removal above clears 'Y' when it sets '1'.
  if (head.status == '2') {
    frame_info.attribute = 'Y';
    control->SetFrameInfo(frame_info);
  }
  return true;
}

bool DScnFrameManC::MoveFrame(VScreenC* view, int from, int to) {
  // The stacking commands rely on this test: an unknown frame arrives as -1, and a step past
  // either end as an out-of-range target.
  if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount() || from == to) return false;
  DScnFrameC* moved = GetAt(from);
  // Everything the move needs is taken first, so that a refused move changes nothing.
  int group = -1;
  int target = -1;
  std::shared_ptr<DScnObjC> control;
  if (moved->GetKind() == kFrameAnswer) {
    group = GetSameKindPosition(moved);
    const DScnFrameC* passed = nullptr;
    if (from < to) {
      // Searches from the destination back for the farthest answer frame that is passed. With
      // answer frames at 0, 2 and 3, a move from 0 to 2 meets the one at 2 first, so group 0 goes
      // to group 1.
      for (int i = to; i > from && passed == nullptr; --i) {
        if (GetAt(i)->GetKind() == kFrameAnswer) passed = GetAt(i);
      }
    } else {
      for (int i = to; i < from && passed == nullptr; ++i) {
        if (GetAt(i)->GetKind() == kFrameAnswer) passed = GetAt(i);
      }
    }
    // Passing only other kinds leaves the sequence of answer frames as it was, so no control
    // object is needed.
    if (passed != nullptr) {
      target = GetSameKindPosition(passed);
      if (owner_ != nullptr) control = owner_->GetControlObject();
      if (!control) return false;
    }
  }
  std::shared_ptr<DHtmlObjC> page = owner_ != nullptr ? owner_->GetPageObject() : nullptr;
  if (!page) return false;

  if (control) {
    // The counts must describe the old order, as group and target do, so they are collected before
    // children_ changes.
    std::vector<int> counts;
    CollectAnswerInputCounts(counts);
    control->MoveAnswerGroup(group, target, counts);
  }
  TAG_NODE* element = moved->GetElement();
  TAG_NODE* target_element = GetAt(to)->GetElement();
  MLManagerC* ml = page->GetML();
  // Elements under different parents have no common sibling order, so the page is then left as it
  // is and the list still changes.
  if (element != nullptr && target_element != nullptr && ml->GetParent(element) == ml->GetParent(target_element)) {
    ml->MoveNode(element, target_element);
  }
  std::unique_ptr<DScnFrameC> taken = std::move(children_[static_cast<std::size_t>(from)]);
  // Erasing before inserting makes `to` the final position in both directions: moving 0 to 2 turns
  // A, B, C, D into B, C, D and then B, C, A, D.
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + to, std::move(taken));
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
    if (GetAt(i)->GetLayout() != nullptr) GetAt(i)->GetLayout()->UpdateOutline(view);
  }
  if (GetAt(to)->GetKind() == kFrameWebArea) RestackLiveViews(view);
  return true;
}

void DScnFrameManC::RestackLiveViews(VScreenC* view) {
  const EditProfileC* profile = GetAppEnv().GetEditProfile();
  if (profile == nullptr || !profile->GetUrlView()) return;
  std::vector<WebAreaLiveViewI*> live_views;
  for (auto& child : children_) {
    if (child->GetKind() != kFrameWebArea) continue;
    const auto* web = dynamic_cast<const WebAreaFrameFacet*>(child.get());
    if (web != nullptr && web->GetLiveView() != nullptr) live_views.push_back(web->GetLiveView());
  }
  if (live_views.size() < 2) return;
  // One after another on top: the last web area of the list ends up uppermost.
  for (WebAreaLiveViewI* live : live_views) live->RaiseToTop();
  if (view != nullptr) view->InvalidateView(false);
}

bool DScnFrameManC::MoveFrameTo(VScreenC* view, DScnFrameC* frame, int position) {
  return MoveFrame(view, IndexOf(frame), position);
}

bool DScnFrameManC::MoveAndRecord(VScreenC* view, DScnFrameC* frame, int to) {
  // Read before the move, because afterwards IndexOf would give the new position and the order
  // below could not be built.
  const int from = IndexOf(frame);
  if (!MoveFrame(view, from, to)) return false;
  MarkModified();
  // The order as the move made it, over the whole list: entry k is the old position of the frame
  // now at k.
  std::vector<int> order(static_cast<std::size_t>(GetCount()));
  for (int i = 0; i < GetCount(); ++i) order[static_cast<std::size_t>(i)] = i;
  // Repeats the move on plain indices: with four children, 0 to 2 gives the order 1, 2, 0, 3 and
  // the inverse 2, 0, 1, 3. Applying the inverse to the moved list restores the old one, so it is
  // stored as the before state.
  order.erase(order.begin() + from);
  order.insert(order.begin() + to, from);
  std::vector<int> inverse;
  InvertOrder(order, inverse);
  DScnUndoRedoC* undo = owner_ != nullptr ? owner_->GetUndoRedo() : nullptr;
  // The step is kept on the owner's layout: the owner applies orders of its children.
  DScnLayoutC* layout = owner_ != nullptr ? owner_->GetLayout() : nullptr;
  if (undo != nullptr && layout != nullptr) {
    undo->BeginStep(kUndoStacking);
    undo->AddSnapshotBytes(layout, true, OrderBytes(inverse));
    undo->AddSnapshotBytes(layout, false, OrderBytes(order));
    undo->CommitStep(true, true);
  }
  return true;
}

bool DScnFrameManC::BringToFront(VScreenC* view, DScnFrameC* frame) {
  int n = 0;
  for (int i = 0; i < GetCount(); ++i) {
    // Ends one past the last child that is not a message frame, which keeps message frames at the
    // tail. If there is no such child, the target is -1 and MoveFrame refuses it.
    if (GetAt(i)->GetKind() != kFrameMessage) n = i + 1;
  }
  return MoveAndRecord(view, frame, n - 1);
}

bool DScnFrameManC::SendToBack(VScreenC* view, DScnFrameC* frame) { return MoveAndRecord(view, frame, 0); }

bool DScnFrameManC::BringForward(VScreenC* view, DScnFrameC* frame) {
  return MoveAndRecord(view, frame, IndexOf(frame) + 1);
}

bool DScnFrameManC::SendBackward(VScreenC* view, DScnFrameC* frame) {
  return MoveAndRecord(view, frame, IndexOf(frame) - 1);
}

bool DScnFrameManC::ApplyOrder(VScreenC* view, const std::vector<int>& order) {
  if (owner_ == nullptr || !owner_->IsRoot()) return false;
  bool identity = true;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (order[k] != static_cast<int>(k)) identity = false;
  }
  if (identity) return false;
  std::vector<int> working(static_cast<std::size_t>(GetCount()));
  for (int i = 0; i < GetCount(); ++i) working[static_cast<std::size_t>(i)] = i;
  // Settles the places from the bottom up. For the order 2, 0, 1 the first round moves 2 to 0, and
  // the later rounds find their entries already in place.
  for (std::size_t k = 0; k < order.size() && k < working.size(); ++k) {
    // The search starts at k because earlier places are final. A repeated or out-of-range entry is
    // therefore not found and ends the loop, while moves already made stay.
    const auto found = std::find(working.begin() + static_cast<long>(k), working.end(), order[k]);
    if (found == working.end()) break;
    const int j = static_cast<int>(found - working.begin());
    if (j == static_cast<int>(k)) continue;
    if (!MoveFrame(view, j, static_cast<int>(k))) break;
    // Mirrors the move in the index list; otherwise the next search would give stale positions.
    const int entry = working[static_cast<std::size_t>(j)];
    working.erase(working.begin() + j);
    working.insert(working.begin() + static_cast<long>(k), entry);
  }
  MarkModified();
  return true;
}

// The order 2, 0, 1 gives 1, 2, 0. Out-of-range entries are skipped and unfilled places stay 0, so
// only a full permutation has a true inverse.
void DScnFrameManC::InvertOrder(const std::vector<int>& order, std::vector<int>& inverse) {
  inverse.assign(order.size(), 0);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int old_position = order[k];
    if (old_position >= 0 && static_cast<std::size_t>(old_position) < order.size()) {
      inverse[static_cast<std::size_t>(old_position)] = static_cast<int>(k);
    }
  }
}
