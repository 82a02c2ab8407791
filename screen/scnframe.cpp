/*
 * Holds one frame of a screen, either the root, which is tied to the screen object, or a child,
 * which reaches everything above it through its parent's frame manager. Requests such as the
 * modified mark, the screen name or the undo history climb to the root and from there to the
 * screen object. A geometry change updates the rectangle first and then whatever depends on it:
 * the coordinate origin, the outline and the modified mark. Undo state travels as big-endian
 * bytes, so writers and readers here must keep the same field order. Page and control objects are
 * not stored but looked up by screen id when needed.
 */
#include "screen/scnframe.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/vcoord.h"
#include "markup/pagestyle.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/muldiv.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "storage/filemanager.h"

namespace {

// The lowest int, so no real width or height falls below it.
constexpr int kNoMinimum = static_cast<int>(0x80000000);

// A list of positions as undo bytes: the count, then each entry, all BE32.
ByteArrayC OrderBytes(const std::vector<int>& order) {
  // The order {1, 0} becomes 12 bytes holding 2, 1 and 0, the form RestoreState reads for
  // kUndoStacking.
  ByteArrayC bytes;
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(order.size()));
  for (int entry : order) bytes.AddBigEndian(4, static_cast<std::uint32_t>(entry));
  return bytes;
}

// Successive calls share one cursor, so the order of the calls is the order of the fields.
std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

// A length scaled from the old to the new size; a length of 0 or less, a size of 0 to scale from,
// and a result that does not fit keep the length.
int ScaleLength(int length, int new_size, int old_size) {
  // A length of 50 taken from a size of 200 to one of 300 becomes 75. A negative result stands for
  // one that does not fit.
  if (length <= 0 || old_size == 0) return length;
  const int scaled = MulDiv(length, new_size, old_size);
  return scaled < 0 ? length : scaled;
}

}  // namespace

// The root borrows the coordinates of the hint and does not mark them as owned, so neither Clear
// nor the destructor deletes them. It builds its own layout here, while a child gets one through
// SetLayout.
DScnFrameC::DScnFrameC(VScreenC* view, DScnBaseC* screen, FRAME_HINT_BASE* hint) : screen_(screen) {
  if (hint != nullptr) {
    coordinates_ = hint->coordinates;
    element_ = hint->element;
  }
  layout_ = std::make_unique<DScnLayoutC>(view, this, coordinates_);
  children_ = std::make_unique<DScnFrameManC>(this);
}

DScnFrameC::DScnFrameC(DScnFrameManC* parent, FRAME_HINT_BASE* hint) : parent_(parent) {
  if (hint != nullptr) {
    // A child gets a coordinate level of its own below the hint's, and this frame has to delete
    // it.
    coordinates_ = new VCoordC(hint->coordinates);
    owns_coordinates_ = true;
    element_ = hint->element;
    if (hint->fromClipboard != 0) {
      // The cast relies on fromClipboard being set only on hints that really are a CLIP_HINT_BASE.
      const auto* clip = static_cast<const CLIP_HINT_BASE*>(hint);
      back_set_ = clip->backgroundSet;
      back_color_ = clip->backgroundColor;
      if (!clip->clickAreas.empty()) {
        has_click_areas_ = 1;
        click_areas_ = clip->clickAreas;
      }
    }
  }
  children_ = std::make_unique<DScnFrameManC>(this);
  // The serial comes from the screen object, found through the manager's owner. A frame without a
  // reachable root or screen takes none.
  DScnFrameC* root = parent != nullptr && parent->GetOwner() != nullptr ? parent->GetOwner()->GetRoot() : nullptr;
  if (root != nullptr && root->screen_ != nullptr) serial_ = root->screen_->TakeFrameSerial();
}

DScnFrameC::~DScnFrameC() {
  // The children go first: their coordinate levels hang from this frame's.
  children_.reset();
  layout_.reset();
  if (owns_coordinates_) delete coordinates_;
  click_areas_.clear();
}

void DScnFrameC::SetLayout(std::unique_ptr<DScnLayoutC> layout) { layout_ = std::move(layout); }

std::string DScnFrameC::GetDisplayName() const {
  if (IsRoot()) return "Frame";
  // A negative tree position is shown as 0, giving "Frame0".
  return "Frame" + std::to_string(std::max(0, GetTreeNumber()));
}

int DScnFrameC::GetTreeNumber() const {
  if (IsRoot()) return 0;
  return parent_->GetTreePosition(this);
}

void DScnFrameC::BuildFromHtml(VScreenC* view, DHtmlObjC* page, TAG_NODE* element, int* unchanged) {
  if (page == nullptr || element == nullptr) return;
  // Only the root reads the page's background colour. It is parsed into a local first, so a
  // missing or unreadable BGCOLOR leaves the current colour as it was.
  if (IsRoot()) {
    const std::string colour_text = page->GetML()->GetAttribute(element, "BGCOLOR");
    COLORREF colour = 0;
    if (!colour_text.empty() && RGBFromHtmlColor(colour_text, colour)) back_color_ = colour;
    if (layout_) {
      layout_->InvalidateObjects();
      if (view != nullptr) layout_->UpdateOutline(view);
    }
  }
  children_->BuildFromHtml(view, page, element, unchanged);
}

VSize DScnFrameC::GetMinSize() const { return {kNoMinimum, kNoMinimum}; }

void DScnFrameC::Clear() {
  // A screen is cleared when its window closes and again when its view goes: by the second time
  // a frame's own coordinates are gone, and what a drawing holds must not repaint through them.
  if (layout_ && coordinates_ != nullptr) layout_->Invalidate();
  children_->ClearAll();
  // Setting the pointer to null and dropping ownership lets a second Clear, or the destructor
  // after it, skip the delete.
  if (!IsRoot() && owns_coordinates_) {
    // The children's levels hang from this one; they were cleared above.
    delete coordinates_;
    coordinates_ = nullptr;
    owns_coordinates_ = false;
  }
}

// The four amounts push the edges outwards, and negative ones pull them in: left 10 and right 20
// turn {100, 100, 300, 200} into {90, 100, 320, 200}. Unlike MoveTo, SetSize and SetRect, this
// does nothing without a view, and it is the one that scales the click areas along with the frame.
void DScnFrameC::ResizeBy(VScreenC* view, int left, int top, int right, int bottom) {
  if (view == nullptr || (left == 0 && top == 0 && right == 0 && bottom == 0)) return;
  VRect old_rect = rect_;
  rect_ = {rect_.left - left, rect_.top - top, rect_.right + right, rect_.bottom + bottom};
  VRect new_rect = rect_;
  // Only the copies used for scaling are normalized; rect_ keeps its edges as dragged, even when
  // they have crossed.
  old_rect.Normalize();
  new_rect.Normalize();
  if (layout_) layout_->InvalidateObjects();
  // What lies inside the frame is measured from its top left corner, so the origin has to follow
  // the rectangle.
  if (coordinates_ != nullptr) coordinates_->SetOrigin(rect_.left, rect_.top);
  const int kind = GetKind();
  if (kind == kFrameDrawing || kind == kFramePicture) {
    for (ScnAreaDataC& area : click_areas_) {
      if (area.GetKind() != ScnAreaDataC::kClickArea) continue;
      ClickAreaInfoC& action = area.GetClickAreaInfo();
      const int shape = action.GetShape();
      // Areas of other shapes keep their coordinates.
      if (shape != kClickAreaRectangle && shape != kClickAreaCircle && shape != kClickAreaWholePicture) continue;
      VRect r = action.GetRect();
      r.Normalize();
      const int width = ScaleLength(r.Width(), new_rect.Width(), old_rect.Width());
      const int height = ScaleLength(r.Height(), new_rect.Height(), old_rect.Height());
      VRect result;
      if (shape == kClickAreaRectangle) {
        // Click areas are stored relative to the frame's corner. They are moved into the frame's
        // surrounding coordinates for the mapping, and the offset at the end of the loop takes
        // them back. With the frame widened from 200 to 300, an area 50 wide becomes 75 wide.
        const VPoint at = MapPointBetweenRects(old_rect, new_rect, {r.left + old_rect.left, r.top + old_rect.top});
        result = {at.x, at.y, at.x + width, at.y + height};
      } else if (shape == kClickAreaCircle) {
        const VPoint centre = MapPointBetweenRects(old_rect, new_rect,
                                                   {(r.left + r.right) / 2 + old_rect.left, (r.top + r.bottom) / 2 + old_rect.top});
        // The shorter side is used for both directions so a circle stays a circle, and it never
        // shrinks below 1. Scaled lengths of 75 and 30 give a side of 30; around a centre at x 130
        // that spans 115 to 145.
        const int side = std::max(1, std::min(width, height));
        // The far edge is the near edge plus the whole side, so an odd side keeps its length in
        // spite of the halving.
        result = {centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side, centre.y - side / 2 + side};
      } else {
        // After the offset below, this is {0, 0, width, height} of the new frame.
        result = new_rect;
      }
      result.Offset(-new_rect.left, -new_rect.top);
      action.SetRect(result.left, result.top, result.right, result.bottom);
    }
  }
  if (layout_) layout_->UpdateOutline(view);
  // The root is also resized just to fit the window (FitRootFrame in the document), which is not
  // an edit of the screen.
  if (!IsRoot()) MarkScreenModified();
}

void DScnFrameC::MoveTo(VScreenC* view, int x, int y) {
  if (rect_.left == x && rect_.top == y) return;
  // The right side is evaluated in full before the assignment, so Width and Height still come from
  // the old rectangle.
  rect_ = {x, y, x + rect_.Width(), y + rect_.Height()};
  if (layout_) layout_->InvalidateObjects();
  if (coordinates_ != nullptr) coordinates_->SetOrigin(x, y);
  if (view != nullptr && layout_) layout_->UpdateOutline(view);
  if (!IsRoot()) MarkScreenModified();
}

void DScnFrameC::SetSize(VScreenC* view, int width, int height) {
  // A rectangle restored from damaged bytes may span more than an int; its edges are held to the
  // int range.
  const std::int64_t old_width = std::int64_t{rect_.right} - rect_.left;
  const std::int64_t old_height = std::int64_t{rect_.bottom} - rect_.top;
  if (old_width == width && old_height == height) return;
  auto edge = [](int start, int length) {
    // The sum is formed in 64 bits: a start of 2000000000 plus a length of 1000000000 would
    // overflow an int and is held at INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{start} + length, INT_MIN, INT_MAX));
  };
  // The top left corner stays in place, so the coordinate origin needs no update.
  rect_.right = edge(rect_.left, width);
  rect_.bottom = edge(rect_.top, height);
  if (view != nullptr && layout_) layout_->UpdateOutline(view);
  if (!IsRoot()) MarkScreenModified();
}

// Sets the edges exactly as given, without normalizing them or touching the click areas.
// RestoreState uses it to put a recorded position back.
void DScnFrameC::SetRect(VScreenC* view, int left, int top, int right, int bottom) {
  const VRect wanted{left, top, right, bottom};
  if (rect_ == wanted) return;
  rect_ = wanted;
  if (layout_) layout_->InvalidateObjects();
  if (coordinates_ != nullptr) coordinates_->SetOrigin(left, top);
  if (view != nullptr && layout_) layout_->UpdateOutline(view);
  if (!IsRoot()) MarkScreenModified();
}

int DScnFrameC::GetIndex() const {
  // The root answers -1 here, but 0 in GetTreeNumber and GetIndexInParent.
  if (IsRoot()) return -1;
  return parent_->GetSameKindPosition(this);
}

// Takes the frame's element out of the page's markup before clearing the frame itself. Without a
// page or an element only the clearing and the modified mark remain.
void DScnFrameC::RemoveFromPage() {
  std::shared_ptr<DHtmlObjC> page = GetPageObject();
  if (page && element_ != nullptr) {
    MLManagerC* ml = page->GetML();
    auto take_out = [ml](TAG_NODE* node) {
      if (node == nullptr) return;
      // The children are deleted first because unwrapping removes just the node and would leave
      // its content in the page.
      ml->DeleteChildren(node);
      ml->UnwrapNode(node);
    };
    take_out(element_);
    // The node is gone, so the pointer must not outlive it; a second call then leaves the page
    // alone.
    element_ = nullptr;
    if (GetKind() == kFramePassword) take_out(page->FindPassForm());
    // The message form is shared by the message frames and goes with the last one. A count of 1 is
    // taken to be this frame, still in its parent's list.
    if (GetKind() == kFrameMessage && parent_ != nullptr && parent_->CountOfKind(kFrameMessage) <= 1) {
      take_out(page->FindMessageForm());
    }
  }
  Clear();
  MarkScreenModified();
}

DScnFrameC* DScnFrameC::CreateChildFrame(VScreenC* view, FRAME_HINT_BASE* hint) {
  // Frames are created directly under the root only; a child answers null.
  if (!IsRoot()) return nullptr;
  return children_->CreateFrame(view, hint);
}

// Hands out copies in their stored order and empties both lists first, so earlier content of the
// caller's vectors is lost.
void DScnFrameC::SplitClickAreas(std::vector<ClickAreaInfoC>& answers, std::vector<ClickAreaInfoC>& others) const {
  answers.clear();
  others.clear();
  for (const ScnAreaDataC& area : click_areas_) {
    if (area.GetKind() != ScnAreaDataC::kClickArea) continue;
    const ClickAreaInfoC& action = area.GetClickAreaInfo();
    (action.GetOption() == kClickActionSendAnswer ? answers : others).push_back(action);
  }
}

// The serial, unlike an index, does not depend on where the frame stands among its siblings.
std::string DScnFrameC::GetObjectName() const { return std::to_string(serial_); }

void DScnFrameC::SaveState(int aspect, ByteArrayC& bytes) const {
  switch (aspect) {
    case kUndoClickAreas: {
      // With the flag off a count of 0 is written even if the list still holds areas, so restoring
      // gives a frame without click areas.
      const std::size_t count = has_click_areas_ != 0 ? click_areas_.size() : 0;
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(count));
      for (std::size_t i = 0; i < count; ++i) {
        ByteArrayC area;
        click_areas_[i].WriteBytes(area);
        bytes.Append(area);
      }
      break;
    }
    case kUndoInserted:
    case kUndoDeleted: {
      // Insertion and deletion share one form: the index in the parent, the left and top edges,
      // then the frame's own record.
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(GetIndexInParent()));
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(rect_.left));
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(rect_.top));
      ByteArrayC record;
      WriteUndoRecord(record);
      bytes.Append(record);
      break;
    }
    case kUndoPosition:
      AddRectBytes(bytes, rect_);
      break;
    // Stacking orders do not come through here: MoveChildrenOrder writes their bytes itself.
    default:
      break;
  }
}

// Reads what SaveState or OrderBytes wrote for the same aspect. The result is 1 when the bytes
// were applied or the aspect has nothing to restore here, and 0 when an area could not be read or
// a stacking order reaches a child frame.
int DScnFrameC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  std::int64_t cursor = 0;
  switch (aspect) {
    case kUndoClickAreas: {
      click_areas_.clear();
      const std::int32_t count = ReadInt(cursor, bytes);
      int result = 1;
      if (count <= 0) {
        has_click_areas_ = 0;
      } else {
        has_click_areas_ = 1;
        for (std::int32_t i = 0; i < count; ++i) {
          ScnAreaDataC area;
          if (!area.ReadBytes(cursor, bytes)) {
            // An area of an unknown kind: the frame is left without click areas.
            click_areas_.clear();
            has_click_areas_ = 0;
            result = 0;
            break;
          }
          click_areas_.push_back(std::move(area));
        }
      }
      // Runs after a failed read too, because the previous areas are gone by then.
      if (!IsRoot()) MarkScreenModified();
      if (view != nullptr && layout_) layout_->UpdateOutline(view);
      return result;
    }
    case kUndoPosition: {
      const VRect rect = ReadRectBytes(cursor, bytes);
      // SetRect repaints, moves the origin and marks the screen itself, and does nothing when the
      // position is already right.
      SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
      return 1;
    }
    case kUndoStacking: {
      if (!IsRoot()) return 0;
      const std::int32_t count = ReadInt(cursor, bytes);
      if (count > 0) {
        std::vector<int> order;
        // The count comes from the bytes, so the cursor is checked as well: a count of 5 followed
        // by 12 bytes ends the loop after three entries.
        for (std::int32_t i = 0; i < count && cursor < bytes.GetSize(); ++i) order.push_back(ReadInt(cursor, bytes));
        children_->ApplyOrder(view, order);
      }
      return 1;
    }
    default:
      return 1;
  }
}

void DScnFrameC::AddRectBytes(ByteArrayC& bytes, const VRect& rect) {
  // Sixteen bytes in the order left, top, right, bottom, which ReadRectBytes follows.
  for (int value : {rect.left, rect.top, rect.right, rect.bottom}) {
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(value));
  }
}

VRect DScnFrameC::ReadRectBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  VRect rect;
  // Separate statements fix the reading order, which unordered function arguments would not.
  rect.left = ReadInt(cursor, bytes);
  rect.top = ReadInt(cursor, bytes);
  rect.right = ReadInt(cursor, bytes);
  rect.bottom = ReadInt(cursor, bytes);
  return rect;
}

void DScnFrameC::MarkScreenModified() {
  // The root reports to the screen object, while a child passes the mark up through its manager. A
  // root without a screen drops it.
  if (IsRoot()) {
    if (screen_ != nullptr) screen_->MarkModified();
  } else {
    parent_->MarkModified();
  }
}

std::string DScnFrameC::GetScreenName() const {
  // An empty name means there is no screen; GetPageObject and GetControlObject then answer null.
  if (IsRoot()) return screen_ != nullptr ? screen_->GetScreenId() : std::string();
  return parent_->GetScreenName();
}

VRect DScnFrameC::GetPageRect() const {
  if (!IsRoot()) {
    // A child that was cleared has no coordinates left and reports an empty rectangle.
    if (coordinates_ == nullptr) return {};
    return coordinates_->LocalToRootRect({0, 0, rect_.Width(), rect_.Height()});
  }
  if (coordinates_ == nullptr) return {};
  // The root's page covers its children, the origin and the page size together. For a page of 800
  // by 600 and children spanning {-20, 50, 900, 400} this gives left -20, top 0, right 900 and
  // bottom 600 plus the margin.
  VRect extent = children_->GetChildrenExtent();
  const VSize page = screen_ != nullptr ? screen_->GetPageSize() : VSize{800, 600};
  extent.left = std::min(extent.left, 0);
  extent.top = std::min(extent.top, 0);
  extent.right = std::max(extent.right, page.cx);
  // The margin is added after the comparison, so it also follows children that reach below the
  // page.
  extent.bottom = std::max(extent.bottom, page.cy) + kPageBottomMargin;
  return extent;
}

void DScnFrameC::SetBackColor(int flag, COLORREF colour) {
  back_set_ = flag;
  back_color_ = colour;
  MarkScreenModified();
}

void DScnFrameC::SetHasClickAreas(int flag) {
  if (flag == has_click_areas_) return;
  // Only the flag changes. The list keeps its areas, but SaveState and WriteFrameBytes treat it as
  // empty while the flag is 0.
  has_click_areas_ = flag;
  MarkScreenModified();
}

bool DScnFrameC::HasAnswerClickAreas() const {
  std::vector<ClickAreaInfoC> answers, others;
  SplitClickAreas(answers, others);
  return !answers.empty();
}

// Replaces the click areas and keeps areas of other kinds, which then stand before the new ones.
// The has_click_areas_ flag is left to SetHasClickAreas. Text frames are ignored.
void DScnFrameC::SetClickAreaActions(const std::vector<ClickAreaInfoC>& actions) {
  if (GetKind() == kFrameText) return;
  // Runs from the back so that an erase does not shift entries still to be visited; the test
  // before the decrement keeps the unsigned index from wrapping.
  for (std::size_t i = click_areas_.size(); i-- > 0;) {
    if (click_areas_[i].GetKind() == ScnAreaDataC::kClickArea) click_areas_.erase(click_areas_.begin() + static_cast<long>(i));
  }
  click_areas_.reserve(click_areas_.size() + actions.size());
  for (const ClickAreaInfoC& action : actions) {
    ScnAreaDataC area;
    area.SetKind(ScnAreaDataC::kClickArea);
    area.SetClickAreaInfo(&action);
    click_areas_.push_back(std::move(area));
  }
  MarkScreenModified();
}

void DScnFrameC::DeleteChildFrame(DScnLayoutC* layout) {
  if (!IsRoot()) return;
  children_->RemoveFrameOfLayout(layout);
  const std::string id = GetScreenName();
  // Comes after the removal, so the click areas of the removed frame no longer count.
  if (!FFileManagerC::IsTitlePageId(id) && !FFileManagerC::IsEndingPageId(id)) SyncAnswerData();
}

// Brings the control object's click answer in line with the frames: it exists exactly when some
// child has a click area that sends an answer. A child passes the call up, since only the root
// sees all the frames. Title and ending pages have no control object to update.
void DScnFrameC::SyncAnswerData() {
  const std::string id = GetScreenName();
  if (FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id)) return;
  if (!IsRoot()) {
    parent_->SyncAnswerData();
    return;
  }
  bool has_answer_clicks = false;
  for (int i = 0; i < children_->GetCount() && !has_answer_clicks; ++i) {
    std::vector<ClickAreaInfoC> answers, others;
    children_->GetAt(i)->SplitClickAreas(answers, others);
    has_answer_clicks = !answers.empty();
  }
  std::shared_ptr<DScnObjC> control = GetControlObject();
  if (!control) return;
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  // The other answers are read only to be written back unchanged along with the click answer.
  control->GetAnswers(list, click);
  // A click answer that already exists is kept with its contents; a new one is made only when it
  // is missing.
  if (has_answer_clicks && !click) {
    click = std::make_unique<FDScnAnswerC>();
    click->FormatPtr()->form_code = AnswerKindToFileCode(kClickAnswerKind);
  } else if (!has_answer_clicks) {
    click.reset();
  }
  control->SetAnswers(&list, click.get());
  SCN_HEAD_INFO head;
  // The head is read first so that writing it back changes nothing but the status.
  control->GetHeadInfo(head);
  head.status = '1';
  control->SetHeadInfo(head);
}

bool DScnFrameC::ShowOrderDialog(VScreenC* view, DScnLayoutC* layout) {
  if (IsRoot()) return screen_ != nullptr && screen_->ShowOrderDialog(view, layout);
  return parent_->ShowOrderDialog(view, layout);
}

bool DScnFrameC::MoveChildrenOrder(VScreenC* view, const std::vector<int>& order) {
  // ApplyOrder runs inside this condition, so an order that is refused leaves no undo step behind.
  if (order.empty() || !IsRoot() || !children_->ApplyOrder(view, order)) return false;
  std::vector<int> inverse;
  // The order {2, 0, 1} has the inverse {1, 2, 0}; applying one after the other restores the
  // original stacking.
  DScnFrameManC::InvertOrder(order, inverse);
  if (DScnUndoRedoC* undo = GetUndoRedo()) {
    undo->BeginStep(kUndoStacking);
    // Unlike other undo records, these hold a move and not a state: the before record is the
    // inverse to apply on undo, the after record the order to apply on redo.
    undo->AddSnapshotBytes(layout_.get(), true, OrderBytes(inverse));
    undo->AddSnapshotBytes(layout_.get(), false, OrderBytes(order));
    // An applied order always changed something, also when it is its own inverse (a swap of two
    // frames), whose before and after records are the same bytes.
    undo->CommitStep(true, true);
  }
  return true;
}

bool DScnFrameC::BringToFront(DScnLayoutC* layout) {
  // The frame being moved is this one; here and in the three methods below, the layout only
  // supplies the view.
  return !IsRoot() && layout != nullptr && parent_->BringToFront(layout->GetView(), this);
}
bool DScnFrameC::SendToBack(DScnLayoutC* layout) {
  return !IsRoot() && layout != nullptr && parent_->SendToBack(layout->GetView(), this);
}
bool DScnFrameC::BringForward(DScnLayoutC* layout) {
  return !IsRoot() && layout != nullptr && parent_->BringForward(layout->GetView(), this);
}
bool DScnFrameC::SendBackward(DScnLayoutC* layout) {
  return !IsRoot() && layout != nullptr && parent_->SendBackward(layout->GetView(), this);
}

bool DScnFrameC::MoveToLayer(VScreenC* view, int position) {
  return !IsRoot() && parent_->MoveFrameTo(view, this, position);
}

bool DScnFrameC::InsertPasswordFrame(VScreenC* view) { return layout_ && layout_->InsertPasswordFrame(view); }

bool DScnFrameC::UpdateCtrlMode(VScreenC* view, DHtmlObjC* page, bool password) {
  return children_->ApplyScreenKind(view, page, password);
}

// Can be asked of any frame, since it looks from the root. A child with its click area flag set is
// enough here, whatever the areas do, whereas SyncAnswerData looks for one that sends an answer.
bool DScnFrameC::IsAnswerScreen() {
  DScnFrameC* root = GetRoot();
  if (root == nullptr || root->screen_ == nullptr) return false;
  const DScnFrameManC& children = *root->children_;
  for (int i = 0; i < children.GetCount(); ++i) {
    if (children.GetAt(i)->GetKind() == kFrameAnswer || children.GetAt(i)->HasClickAreas() != 0) return true;
  }
  return false;
}

void DScnFrameC::UpdateFrameOutline(VScreenC* view) {
  if (layout_) layout_->UpdateOutline(view);
}

int DScnFrameC::CountOfKind(int kind) const { return children_->CountOfKind(kind); }
void DScnFrameC::CollectChildren(std::vector<DScnFrameC*>& list) const { children_->CollectFrames(list); }
void DScnFrameC::CollectAnswerFrames(std::vector<DScnFrameC*>& list) const { children_->CollectAnswerFrames(list); }
int DScnFrameC::CollectAppletFrames(std::vector<DScnFrameC*>& list) const { return children_->CollectAppletFrames(list); }

DScnFrameC* DScnFrameC::GetRoot() {
  DScnFrameC* frame = this;
  while (!frame->IsRoot()) {
    DScnFrameC* owner = frame->parent_->GetOwner();
    // A manager without an owner breaks the chain, so callers have to expect null.
    if (owner == nullptr) return nullptr;
    frame = owner;
  }
  return frame;
}

DScnUndoRedoC* DScnFrameC::GetUndoRedo() {
  DScnFrameC* root = GetRoot();
  // May be null, in which case MoveChildrenOrder still reorders but records nothing.
  return root != nullptr && root->screen_ != nullptr ? root->screen_->GetUndoRedo() : nullptr;
}

int DScnFrameC::GetIndexInParent() const { return IsRoot() ? 0 : parent_->IndexOf(this); }

// Replaces the content of the given array, whereas SaveState appends to it. The record starts with
// 17 bytes: width, height, one byte for the background flag, the colour and the area count. The
// position is not included.
void DScnFrameC::WriteFrameBytes(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(rect_.Width()));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(rect_.Height()));
  bytes.Add(back_set_ != 0 ? 1 : 0);
  bytes.AddBigEndian(4, back_color_);
  const std::size_t count = has_click_areas_ != 0 ? click_areas_.size() : 0;
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    ByteArrayC area;
    click_areas_[i].WriteBytes(area);
    bytes.Append(area);
  }
}

std::shared_ptr<DHtmlObjC> DScnFrameC::GetPageObject() const {
  const std::string id = GetScreenName();
  if (id.empty()) return nullptr;
  // Looked up anew on each call; the shared pointer keeps the page alive while the caller works on
  // it.
  return GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, id);
}

std::shared_ptr<DScnObjC> DScnFrameC::GetControlObject() const {
  const std::string id = GetScreenName();
  // Title and ending pages are left out here, so callers get null for them just as for a missing
  // screen.
  if (id.empty() || FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id)) return nullptr;
  return GetFileManager().GetAs<DScnObjC>(kFileKindControl, id);
}

// Gives the same list as CollectChildren.
void DScnFrameC::CollectAll(std::vector<DScnFrameC*>& list) const { children_->CollectFrames(list); }
