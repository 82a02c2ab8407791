// The flowchart view's state and rules without a window: the box lists, hit testing and the
// selection, zoom, scroll sizes, painting into the offscreen picture, the queries of the command
// enable-state rules and the parts text of copy, cut and paste.
#include <algorithm>

#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "flow/flowbox.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "flow/flowundo.h"
#include "flowfile/flwobj.h"

namespace {

// Grid cells of the box index, in device pixels.
constexpr int kCellShift = 8;
// A box that would fill more cells than this is looked at everywhere.
constexpr std::int64_t kMaxCellsPerBox = 1024;
// The scroll position rounds through logical units: a rectangle found by its old device place may
// lie this many pixels off.
constexpr int kScrollSlack = 2;
// The window colour the view is filled with.
constexpr COLORREF kWindowColour = 0xFFFFFF;

// Puts cx in the high 32 bits and cy, as an unsigned value, in the low ones. Without that cast a
// negative cy would be sign-extended and spoil the cx half: cx 1, cy -1 gives 0x1FFFFFFFF, from
// which Candidates reads back 1 and -1.
std::int64_t CellKey(int cx, int cy) {
  return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
}

// The shift rounds down for negative places too: 255 gives cell 0, 256 gives 1 and -1 gives -1. A
// division would fold -1 into cell 0.
int CellOf(int v) { return v >> kCellShift; }

// Orders the sides, since a conversion between device and logical units may turn an axis round.
// The cell ranges and the min/max unions below rely on left <= right and top <= bottom.
VRect Normalized(VRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The kinds that SelectAll and TestRunFrom take. It is not the list of what can be copied:
// BuildPartsRows writes start and end boxes as well.
bool IsPartKind(int kind) { return kind == kBoxScreen || kind == kBoxBranch || kind == kBoxSubFlow || kind == kBoxCourse; }

bool IsBranchingKind(int kind) { return kind == kFlowScreen || kind == kFlowBranch; }

// Null means "has no arms": a screen that carries no conditions gets the same answer as an item
// that cannot branch. A result that is not null has at least one condition.
const DDBranchC* WithConditions(const DDSuperC* item) {
  const DDBranchC* branching = AsBranching(item);
  if (branching == nullptr || !IsBranchingKind(branching->GetKind()) || branching->GetConditionCount() == 0) {
    return nullptr;
  }
  return branching;
}

// Converts with the box's own coordinates. For a box that has none the device point is taken as
// logical.
VPoint LogicalPoint(const DOSuperC* box, VPoint device) {
  return box->GetCoord() != nullptr ? box->GetCoord()->DPtoLPPoint(device.x, device.y) : device;
}

FlowCourseTestRunI* g_test_run = nullptr;

}  // namespace

// Hands back the object set before, so that a caller can restore it afterwards. The pointer is
// borrowed; nothing is deleted here.
FlowCourseTestRunI* SetFlowCourseTestRun(FlowCourseTestRunI* run) {
  FlowCourseTestRunI* before = g_test_run;
  g_test_run = run;
  return before;
}

FlowCourseTestRunI* GetFlowCourseTestRun() { return g_test_run; }

// ---- FlowBoxList ----------------------------------------------------------------------------------

void FlowBoxList::Add(DOSuperC* box) {
  // A box should be added once: there is no check for a duplicate, and Remove takes out a single
  // entry. Its place in boxes_ decides when it is painted and in which order it is hit.
  if (box == nullptr) return;
  boxes_.push_back(box);
  index_made_ = false;
  box->Invalidate();
}

void FlowBoxList::Remove(DOSuperC* box) {
  auto it = std::find(boxes_.begin(), boxes_.end(), box);
  if (it == boxes_.end()) return;
  boxes_.erase(it);
  // The index holds positions in boxes_, and the erase has moved every later box down by one, so
  // the whole index is stale and not just this box's entries.
  index_made_ = false;
  box->Invalidate();
}

void FlowBoxList::Clear() {
  for (DOSuperC* box : boxes_) box->Invalidate();
  boxes_.clear();
  index_made_ = false;
}

bool FlowBoxList::Contains(const DOSuperC* box) const {
  return std::find(boxes_.begin(), boxes_.end(), box) != boxes_.end();
}

// Files each box under every grid cell that its painted area touches, so that a query looks at a
// few cells and not at all boxes. An area from pixel 100 to 600 in both directions, for example,
// covers cells 0 to 2 each way and gets nine entries.
void FlowBoxList::MakeIndex() {
  cells_.clear();
  everywhere_.clear();
  index_scroll_ = {0, 0};
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    DOSuperC* box = boxes_[i];
    VCoordC* coord = box->GetCoord();
    if (coord == nullptr) {
      // Without coordinates the box has no device place to file, so each query gets it as a
      // candidate.
      everywhere_.push_back(static_cast<int>(i));
      continue;
    }
    // The scroll position of the first box stands for the whole list. If that box has no
    // coordinates it stays 0, 0, and Candidates then works without a shift.
    if (i == 0) index_scroll_ = coord->GetScrollPos();
    // Condition labels, arm lines and sub-labels stand around the outline: the box's own
    // invalidation rectangle is what it may paint.
    VRect device = Normalized(coord->LPtoDPRect(box->GetBoundRect()));
    // The widening may be generous: too large a rectangle costs an extra candidate, while one too
    // small would leave a box unpainted, because Draw asks the candidates and no others.
    device.left -= 8;
    device.right += 8;
    device.top -= 40;
    device.bottom += 8;
    if (const auto* branch = dynamic_cast<const DOBranchC*>(box)) {
      // A label may stand further out than the fixed margins reach, so the rectangle grows to hold
      // each one with 8 pixels around it.
      for (const auto& label : branch->GetConditionLabels()) {
        if (label && label->GetCoord() != nullptr) {
          const VRect r = Normalized(label->GetCoord()->LPtoDPRect(label->GetTextRect()));
          device.left = std::min(device.left, r.left - 8);
          device.right = std::max(device.right, r.right + 8);
          device.top = std::min(device.top, r.top - 8);
          device.bottom = std::max(device.bottom, r.bottom + 8);
        }
      }
    }
    const int x0 = CellOf(device.left), x1 = CellOf(device.right);
    const int y0 = CellOf(device.top), y1 = CellOf(device.bottom);
    // The product is taken in 64 bits, as a huge box could overflow an int. A box of 32 by 32
    // cells (1024) still goes into the grid; one cell more and it joins the list that every query
    // appends.
    if (static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
      everywhere_.push_back(static_cast<int>(i));
      continue;
    }
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) cells_[CellKey(cx, cy)].push_back(static_cast<int>(i));
  }
  index_made_ = true;
}

// Gives the positions of all boxes that may touch the area, in list order and without duplicates.
// The answer is a superset, as a shared cell is enough to be in it, so the hit tests that use it
// check each box again.
void FlowBoxList::Candidates(const VRect& area, int margin, std::vector<int>& out) {
  out.clear();
  // The empty list has to leave here, because boxes_[0] is read below.
  if (boxes_.empty()) return;
  if (!index_made_) MakeIndex();
  // The index holds the places of the scroll position it was made at.
  VPoint scroll = index_scroll_;
  if (boxes_[0]->GetCoord() != nullptr) scroll = boxes_[0]->GetCoord()->GetScrollPos();
  // The index is not rebuilt on scrolling; the query is moved back instead. If the position has
  // grown by 100 since the index was made, a query at pixel 400 looks at 500, where the box stood
  // then.
  const int dx = scroll.x - index_scroll_.x;
  const int dy = scroll.y - index_scroll_.y;
  const VRect a = Normalized(area);
  const int grow = margin + kScrollSlack;
  const int x0 = CellOf(a.left + dx - grow), x1 = CellOf(a.right + dx + grow);
  const int y0 = CellOf(a.top + dy - grow), y1 = CellOf(a.bottom + dy + grow);
  // Takes the cheaper way: a query of 5 by 4 cells costs 20 lookups, but if the index holds only
  // 12 filled cells, walking those 12 is less work.
  if (static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<std::int64_t>(cells_.size())) {
    // A query larger than the index: the cells that are there, each looked at once.
    for (const auto& [key, indexes] : cells_) {
      // Undoes CellKey. The low half goes through the unsigned type first and then becomes signed,
      // which brings negative rows back.
      const int cx = static_cast<int>(key >> 32);
      const int cy = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(key)));
      if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) out.insert(out.end(), indexes.begin(), indexes.end());
    }
  } else {
    for (int cy = y0; cy <= y1; ++cy) {
      for (int cx = x0; cx <= x1; ++cx) {
        auto it = cells_.find(CellKey(cx, cy));
        if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
      }
    }
  }
  out.insert(out.end(), everywhere_.begin(), everywhere_.end());
  // A box that spans several cells turns up several times, and unique removes only neighbours, so
  // the sort must come first. It also restores the list order on which painting and FindAt depend.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void FlowBoxList::Draw(FlowBoxPainter& painter, const VRect* area) {
  last_drawn_ = 0;
  // Without an area every box is drawn and the index is neither used nor built; printing takes
  // this way.
  if (area == nullptr) {
    for (DOSuperC* box : boxes_) box->Draw(painter);
    last_drawn_ = static_cast<int>(boxes_.size());
    return;
  }
  // scratch_ is shared by all queries of this list. Nothing called from the loop below may start
  // another query, as that would overwrite the positions being walked.
  Candidates(*area, 0, scratch_);
  for (int i : scratch_) boxes_[static_cast<std::size_t>(i)]->Draw(painter);
  last_drawn_ = static_cast<int>(scratch_.size());
}

// The first box in list order that accepts the point wins. Given the last result as `previous`,
// the search goes on behind it, so that repeated calls walk through boxes lying on top of each
// other. A `previous` that is not in the list starts from the front again.
DOSuperC* FlowBoxList::FindAt(VPoint device, DOSuperC* previous) {
  // The 16 pixels let a box be asked about a point that lies a little outside its indexed
  // rectangle; HitTest then decides.
  Candidates(VRect{device.x, device.y, device.x, device.y}, 16, scratch_);
  std::size_t from = 0;
  if (previous != nullptr) {
    auto it = std::find(boxes_.begin(), boxes_.end(), previous);
    if (it != boxes_.end()) from = static_cast<std::size_t>(it - boxes_.begin()) + 1;
  }
  for (int i : scratch_) {
    if (static_cast<std::size_t>(i) < from) continue;
    DOSuperC* box = boxes_[static_cast<std::size_t>(i)];
    const VPoint p = LogicalPoint(box, device);
    if (box->HitTest(p.x, p.y)) return box;
  }
  return nullptr;
}

void FlowBoxList::FindInRect(const VRect& device, std::vector<DOSuperC*>& out) {
  out.clear();
  Candidates(device, 0, scratch_);
  for (int i : scratch_) {
    DOSuperC* box = boxes_[static_cast<std::size_t>(i)];
    // The rectangle is converted for each box with that box's coordinates and ordered again
    // afterwards, since the conversion may swap its sides.
    const VRect logical = box->GetCoord() != nullptr ? Normalized(box->GetCoord()->DPtoLPRect(Normalized(device)))
                                                     : Normalized(device);
    if (box->IntersectsRect(logical)) out.push_back(box);
  }
}

DOSuperC* FlowBoxList::FindTerminalAt(VPoint device) {
  Candidates(VRect{device.x, device.y, device.x, device.y}, 16, scratch_);
  for (int i : scratch_) {
    DOSuperC* box = boxes_[static_cast<std::size_t>(i)];
    const int kind = box->GetKind();
    if (kind != kBoxStart && kind != kBoxEnd) continue;
    const VPoint p = LogicalPoint(box, device);
    if (box->HitTestTerminal(p.x, p.y)) return box;
  }
  return nullptr;
}

DOSuperC* FlowBoxList::FindLineEndAt(VPoint device) {
  Candidates(VRect{device.x, device.y, device.x, device.y}, 16, scratch_);
  for (int i : scratch_) {
    DOSuperC* box = boxes_[static_cast<std::size_t>(i)];
    const int kind = box->GetKind();
    // Relies on the line-end kinds being numbered without a gap from kBoxReturn to kBoxCourseEnd.
    // A new kind placed between them becomes a line end here.
    if (kind < kBoxReturn || kind > kBoxCourseEnd) continue;
    const VPoint p = LogicalPoint(box, device);
    if (box->HitTestTerminal(p.x, p.y)) return box;
  }
  return nullptr;
}

DOSuperC* FlowBoxList::FindByItem(std::uint32_t item) const {
  for (DOSuperC* box : boxes_) {
    // Junctions are passed over even when their item id matches, so the caller gets the box of the
    // item itself.
    if (box->GetKind() != kBoxNode && box->GetItemId() == item) return box;
  }
  return nullptr;
}

void FlowBoxList::CollectParts(std::vector<DOSuperC*>& out) const {
  out.clear();
  for (DOSuperC* box : boxes_) {
    if (IsPartKind(box->GetKind())) out.push_back(box);
  }
}

// Takes the marks off the boxes and nothing else: the controller's selection_ keeps its entries.
void FlowBoxList::ClearMarks() {
  for (DOSuperC* box : boxes_) {
    if (!box->IsSelected()) continue;
    box->SetSelected(false);
    box->Invalidate();
  }
}

// ---- The controller's view state ------------------------------------------------------------------

FlowChartControllerC::FlowChartControllerC(DFlowChartC& document) : document_(document), view_(*this) {
  // List 0 is painted into the window picture and searched by the mouse; list 1 holds the boxes
  // that PaintPrint draws.
  lists_[0].SetView(this);
  lists_[1].SetView(this);
}

FlowChartControllerC::~FlowChartControllerC() {
  // The boxes still registered must not reach a controller that is gone.
  if (&view_ == this && document_.GetFlowView() == this) document_.ClearContents();
}

void FlowChartControllerC::AttachView(FlowViewWindowI* window, VCoordC* coord, int dpi_x, int dpi_y) {
  window_ = window;
  coord_ = coord;
  // Null coordinates leave the controller without a document view; the zoom and scroll methods
  // test coord_ for this case.
  if (coord_ == nullptr) return;
  coord_->SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, dpi_x, dpi_y);
  coord_->SetZoom(100);
  // Must follow SetZoom: the 40 pixels are turned into logical units at the current zoom, which
  // keeps that margin at 40 pixels on the display. The 300 on the left are logical units and grow
  // with the zoom. SetViewZoom repeats this for the same reason.
  coord_->SetOrigin(coord_->DPtoLPLength(40) + 300, coord_->DPtoLPLength(40));
  coord_->SetScrollPos(0, 0);
  // Comes last, so that the document receives coordinates whose zoom, origin and scroll position
  // are already set.
  document_.AttachFlowView(this, coord_);
}

// The mask keeps the number within the two lists: an even number means list 0, an odd one list 1.
void FlowChartControllerC::RegisterBox(int list, DOSuperC* box) { lists_[list & 1].Add(box); }

void FlowChartControllerC::UnregisterBox(int list, DOSuperC* box) {
  lists_[list & 1].Remove(box);
  Forget(box);
}

// Drops the pointers silently: the box is not unmarked and, unlike in SelectBox, the main window
// hears nothing of the smaller selection.
void FlowChartControllerC::Forget(DOSuperC* box) {
  // A box that goes leaves no pointer behind in the view's state.
  auto it = std::find(selection_.begin(), selection_.end(), box);
  if (it != selection_.end()) selection_.erase(it);
  if (current_ == box) current_ = nullptr;
  if (highlighted_ == box) highlighted_ = nullptr;
  ForgetDragged(box);
}

void FlowChartControllerC::InvalidateDeviceRect(const VRect& rect) {
  const VRect r = Normalized(rect);
  if (!has_invalid_) {
    invalid_ = r;
    has_invalid_ = true;
    // One request for everything a rebuild invalidates: the window takes the union later.
    if (window_ != nullptr) window_->InvalidatePending();
    return;
  }
  // Later rectangles just enlarge the union: 0,0,10,10 and 50,50,60,60 become 0,0,60,60, the gap
  // included.
  invalid_.left = std::min(invalid_.left, r.left);
  invalid_.top = std::min(invalid_.top, r.top);
  invalid_.right = std::max(invalid_.right, r.right);
  invalid_.bottom = std::max(invalid_.bottom, r.bottom);
}

// Taking the area empties it, so the next invalidation sends the window a new request. When
// nothing is pending, `area` keeps its old value.
bool FlowChartControllerC::TakeInvalidArea(VRect& area) {
  if (!has_invalid_) return false;
  area = invalid_;
  has_invalid_ = false;
  return true;
}

bool FlowChartControllerC::OpenDocumentFile(const std::string& path) {
  return window_ != nullptr && window_->OpenDocumentFile(path);
}

int FlowChartControllerC::TrackContextMenu(int index, bool gray_property, int x, int y) {
  return window_ != nullptr ? window_->TrackContextMenu(index, gray_property, x, y) : 0;
}

void FlowChartControllerC::PostCommand(int command) {
  if (window_ != nullptr) window_->PostViewCommand(command);
}

void FlowChartControllerC::TellSelectionChanged() { SendToMainWindow(UM_UPDATE_PROPERTY_MENU); }

void FlowChartControllerC::SelectBox(DOSuperC* box, bool select) {
  if (box == nullptr) return;
  if (select) {
    SelectBox(true, -1, box);
  } else {
    SelectBox(false, -1, box);
  }
}

// Adding uses `box` and ignores `index`. Removing uses `index` when it is 0 or more and otherwise
// looks for `box`; an index out of range removes nothing. The main window is told in each case,
// even when nothing changed.
void FlowChartControllerC::SelectBox(bool add, int index, DOSuperC* box) {
  if (add) {
    if (box == nullptr || std::find(selection_.begin(), selection_.end(), box) != selection_.end()) {
      TellSelectionChanged();
      return;
    }
    selection_.push_back(box);
    box->SetSelected(true);
    box->Invalidate();
  } else {
    if (index < 0 && box != nullptr) {
      auto it = std::find(selection_.begin(), selection_.end(), box);
      index = it == selection_.end() ? -1 : static_cast<int>(it - selection_.begin());
    }
    if (index >= 0 && index < static_cast<int>(selection_.size())) {
      DOSuperC* gone = selection_[static_cast<std::size_t>(index)];
      selection_.erase(selection_.begin() + index);
      gone->SetSelected(false);
      gone->Invalidate();
    }
  }
  TellSelectionChanged();
}

// With `add` false the given boxes are ignored and the selection is simply emptied. To replace a
// selection takes two calls, first with false and then with true, as in HitSelect.
void FlowChartControllerC::SetSelection(bool add, const std::vector<DOSuperC*>& boxes) {
  if (!add) {
    for (DOSuperC* box : selection_) {
      box->SetSelected(false);
      box->Invalidate();
    }
    selection_.clear();
  } else {
    for (DOSuperC* box : boxes) {
      if (box == nullptr || std::find(selection_.begin(), selection_.end(), box) != selection_.end()) continue;
      selection_.push_back(box);
      box->SetSelected(true);
      box->Invalidate();
    }
  }
  TellSelectionChanged();
}

void FlowChartControllerC::ClearSelection() {
  SetSelection(false, {});
  // SetSelection leaves current_ as it is, so it is reset here; TestRunItem and OnActivate go by
  // it.
  current_ = nullptr;
}

// Moves the highlight, so that at most one junction carries it; null just takes it away. It uses
// the selected mark without an entry in selection_, which is why the old junction must be unmarked
// here.
void FlowChartControllerC::SetHighlight(DONodeC* junction) {
  if (highlighted_ != nullptr && highlighted_ != junction) {
    highlighted_->SetUnfocused(1);
    highlighted_->SetSelected(false);
    highlighted_->Invalidate();
  }
  highlighted_ = junction;
  if (junction != nullptr) {
    junction->SetUnfocused(0);
    junction->SetSelected(true);
    junction->Invalidate();
  }
}

// `line` and `index` may be read only when this returns true.
bool FlowChartControllerC::JunctionItems(const DONodeC* junction, std::uint32_t* line, int* index) const {
  DFlowBoxManC* boxes = document_.GetBoxManager(0);
  return junction != nullptr && boxes != nullptr && boxes->LocateJunction(junction, nullptr, line, index) != 0;
}

// Collects the boxes that are selected or released together with a screen or branch that has
// conditions: those of its arm items and, when its branch-data flag is set, that of the next item
// on its own line. For other boxes the result is empty.
void FlowChartControllerC::RelatedBoxes(DOSuperC* box, std::vector<DOSuperC*>& out) const {
  out.clear();
  DFlowBoxManC* boxes = document_.GetBoxManager(0);
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (box == nullptr || boxes == nullptr || !document_.GetManagers(&lines, &items)) return;
  const int kind = box->GetKind();
  if (kind != kBoxScreen && kind != kBoxBranch) return;
  const DDBranchC* branching = WithConditions(items->GetItem(box->GetItemId()));
  if (branching == nullptr) return;
  FlowIdList related;
  boxes->CollectArmItems(branching->GetId(), related);
  if (branching->GetBranchData() != 0) {
    if (const std::uint32_t next = lines->GetMemberAt(branching->GetLineId(), branching->GetId(), 1)) {
      related.push_back(next);
    }
  }
  boxes->BoxesOfItems(related, out);
  // An item may have no box; the callers use the pointers without a test, so nulls go out here.
  std::erase(out, nullptr);
}

// Handles a click, a move over a junction and a selection rectangle. While an arm is being
// connected, parts are dragged or an insertion waits, a point in target mode looks for a junction
// that accepts it, and hover_ becomes 1 when one is found. Otherwise the hits become the
// selection, or change it when Control is held.
void FlowChartControllerC::HitSelect(unsigned mode, unsigned key_flags, VPoint point, const VRect& rect) {
  hover_ = 0;
  const bool control = (key_flags & kKeyControl) != 0;
  const bool dragging = IsDragging();
  const bool inserting = WaitsForInsertion();
  const bool connecting = arm_to_connect_ != -1 && connect_flag_ != 0;
  bool highlighted_here = false;
  std::vector<DOSuperC*> hits;
  FlowBoxList& list = lists_[0];
  DFlowBoxManC* boxes = document_.GetBoxManager(0);

  if ((mode & kHitPoint) != 0) {
    if ((mode & kHitTarget) != 0) {
      for (DOSuperC* box = list.FindAt(point); box != nullptr; box = list.FindAt(point, box)) {
        if (box->GetKind() != kBoxNode) {
          // Outside dragging and inserting, a box that covers a junction is skipped and the search
          // goes on beneath it. During these two it ends the search and takes the highlight away.
          if (!dragging && !inserting) continue;
          SetHighlight(nullptr);
          return;
        }
        auto* junction = static_cast<DONodeC*>(box);
        if (connecting || dragging || inserting) {
          SetHighlight(nullptr);
          bool accepted = false;
          if (connecting) {
            accepted = !junction->IsUpperHit() && arm_to_connect_ != 0 && boxes != nullptr &&
                       boxes->CanConnectArm(static_cast<std::uint32_t>(arm_to_connect_), junction) != 0;
          } else {
            accepted = CanTargetJunction(junction) && CanDropAt(junction);
          }
          // The highlight was taken off above and hover_ is 0, so a refused junction looks like no
          // target at all.
          if (!accepted) return;
          SetHighlight(junction);
          current_ = junction;
          hover_ = 1;
          return;
        }
        hits.push_back(box);
        break;
      }
    } else {
      DOSuperC* box = list.FindAt(point);
      // A junction that cannot be a target counts as empty space, so clicking it clears the
      // selection unless Control is held.
      if (box != nullptr && box->GetKind() == kBoxNode && !CanTargetJunction(static_cast<DONodeC*>(box))) {
        box = nullptr;
        hits.clear();
      } else if (box != nullptr) {
        hits.push_back(box);
      }
    }
  } else {
    list.FindInRect(rect, hits);
  }

  // While dragging, the selection is what is being dragged and must stay as it is.
  if (dragging) return;
  current_ = hits.empty() ? nullptr : hits[0];
  if (!control) SetSelection(false, {});

  std::vector<DOSuperC*> all;
  for (DOSuperC* hit : hits) {
    std::vector<DOSuperC*> related;
    RelatedBoxes(hit, related);
    if (control) {
      // With Control held, a rectangle leaves the selection unchanged; only single clicks modify
      // it.
      if ((mode & kHitPoint) == 0) continue;
      // A Control click on a selected box takes it out again, together with the boxes of its arms,
      // just as they came in.
      if (hit->IsSelected()) {
        SelectBox(false, -1, hit);
        for (DOSuperC* box : related) SelectBox(false, -1, box);
        current_ = nullptr;
        return;
      }
      if (hit->GetKind() == kBoxNode) {
        // Junctions and parts are not mixed by Control clicks: a junction replaces an earlier
        // junction or the selected parts, and a part replaces a selected junction.
        if (!selection_.empty() && selection_[0]->GetKind() == kBoxNode) {
          SelectBox(false, 0, nullptr);
        } else {
          SetSelection(false, {});
        }
      } else if (!selection_.empty() && selection_[0]->GetKind() == kBoxNode) {
        SelectBox(false, 0, nullptr);
      }
    }
    all.push_back(hit);
    all.insert(all.end(), related.begin(), related.end());
  }
  if (!dragging && !inserting && !all.empty()) SetSelection(true, all);
  if (!highlighted_here) SetHighlight(nullptr);
}

bool FlowChartControllerC::CanTargetJunction(DONodeC* junction) const {
  if (junction == nullptr) return false;
  if (!junction->IsUpperHit()) return true;
  std::uint32_t line = 0;
  int index = -1;
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (!JunctionItems(junction, &line, &index) || line != 0 || !document_.GetManagers(&lines, &items)) return false;
  if (WithConditions(items->GetItem(lines->GetMemberByPosition(0, index))) != nullptr) return true;
  const DDBranchC* before = WithConditions(items->GetItem(lines->GetMemberByPosition(0, index - 1)));
  return before != nullptr && before->GetBranchData() != 0;
}

// Tells whether all given boxes, or the selection when `boxes` is null, may go to this junction.
// One box that does not fit refuses the whole drop. Without a junction or without boxes there is
// nothing to object to and the answer is true.
bool FlowChartControllerC::CanDropAt(DONodeC* junction, const std::vector<DOSuperC*>* boxes) const {
  const std::vector<DOSuperC*>& list = boxes != nullptr ? *boxes : selection_;
  if (junction == nullptr || list.empty()) return true;
  std::uint32_t line = 0;
  int index = -1;
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (!JunctionItems(junction, &line, &index) || !document_.GetManagers(&lines, &items)) return false;
  DFlowBoxManC* manager = document_.GetBoxManager(0);
  // The items right before and after the junction.
  const std::uint32_t after = manager != nullptr ? manager->ItemAfterJunction(junction) : 0;
  // The item before is found by stepping back from the one after. When none follows, there is
  // nothing to step back from and the line itself is asked.
  const std::uint32_t before = after != 0 ? lines->GetMemberAt(line, after, -1)
                                          : (line == 0 ? lines->GetMemberByPosition(0, index) : lines->GetMemberAt(line, 0, -1));
  const DDBranchC* branching_before = line == 0 ? WithConditions(items->GetItem(lines->GetMemberByPosition(0, index))) : nullptr;
  const DDBranchC* branching_before2 =
      line == 0 ? WithConditions(items->GetItem(lines->GetMemberByPosition(0, index - 1))) : nullptr;
  for (DOSuperC* box : list) {
    const int kind = box->GetKind();
    // A branch counts even when it has no conditions, a screen only when it has some.
    const bool carries = kind == kBoxBranch ||
                         (kind == kBoxScreen && WithConditions(items->GetItem(box->GetItemId())) != nullptr);
    if (carries) {
      // Parts with arms may stand on the main line only. The two tests below also keep them out of
      // the place behind an item whose flag gives its next item to an arm, and off the upper side
      // beside an item with conditions.
      if (line != 0) return false;
      if (branching_before != nullptr && (branching_before->GetBranchData() != 0 || junction->IsUpperHit())) return false;
      if (junction->IsUpperHit() && branching_before2 != nullptr && branching_before2->GetBranchData() != 0) return false;
    }
    const std::uint32_t item = box->GetItemId();
    // Next to its own place a part would not move, so such a drop is refused.
    if (kind != kBoxNode && item != 0 && (item == before || item == after)) return false;
  }
  return true;
}

void FlowChartControllerC::SelectAll() {
  std::vector<DOSuperC*> parts;
  lists_[0].CollectParts(parts);
  // Adds to whatever is selected already, as the selection is not emptied first.
  SetSelection(true, parts);
  current_ = parts.empty() ? nullptr : parts[0];
}

void FlowChartControllerC::SetArmToConnect(std::int64_t line, bool connecting) {
  // The id is held in 64 bits, so that -1 can mean "no arm" beside every 32-bit line id.
  arm_to_connect_ = line;
  connect_flag_ = connecting ? 1 : 0;
  UpdateCursor();
}

void FlowChartControllerC::GetInsertWait(int* kind, int* value, std::string* text1, std::string* text2) const {
  if (kind != nullptr) *kind = insert_kind_;
  if (value != nullptr) *value = insert_value_;
  if (text1 != nullptr) *text1 = insert_text1_;
  if (text2 != nullptr) *text2 = insert_text2_;
}

void FlowChartControllerC::SetInsertWait(int kind, int value, const std::string& text1, const std::string& text2) {
  insert_kind_ = kind;
  insert_value_ = value;
  insert_text1_ = text1;
  insert_text2_ = text2;
  // With boxes selected the cursor keeps its form until the next UpdateCursor call.
  if (selection_.empty()) UpdateCursor();
}

void FlowChartControllerC::CancelInsertWait() {
  insert_kind_ = 13;
  insert_value_ = 7;
  insert_text1_.clear();
  insert_text2_.clear();
  // Clearing the flag is enough to end connecting, since both the flag and arm_to_connect_ are
  // tested; the arm's id itself stays.
  connect_flag_ = 0;
  UpdateCursor();
}

void FlowChartControllerC::ResetMouseState(bool keep_insert) {
  last_mouse_ = {-1, -1};
  mouse_mode_ = 0;
  capture_ = 0;
  button_down_ = 0;
  insert_kind_ = 13;
  if (!keep_insert) CancelInsertWait();
}

// An arm being connected goes before a waiting insertion. The window is called only when the
// cursor number changes, so this may run on every mouse move.
void FlowChartControllerC::UpdateCursor() {
  int cursor = 0;
  if (arm_to_connect_ != -1 && connect_flag_ != 0) {
    cursor = 1;
  } else {
    switch (insert_kind_) {
      case 3: cursor = 3; break;
      case 4: cursor = 4; break;
      case 5:
      case 11:
      case 12: cursor = 2; break;
      default: cursor = 0; break;
    }
  }
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (window_ != nullptr) window_->SetViewCursor(cursor);
}

// The first selected box speaks for the whole selection.
int FlowChartControllerC::GetSelectedBoxKind() const { return selection_.empty() ? kBoxNone : selection_[0]->GetKind(); }

int FlowChartControllerC::GetZoomPercent() const { return coord_ != nullptr ? coord_->GetZoom() : 100; }

void FlowChartControllerC::GetSelectedNames(std::vector<std::string>& out) const {
  out.clear();
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (!document_.GetManagers(&lines, &items)) return;
  for (DOSuperC* box : selection_) {
    const int kind = box->GetKind();
    // Branches, course jumps and junctions give no name. The names come in the order of selection.
    if (kind != kBoxStart && kind != kBoxEnd && kind != kBoxScreen && kind != kBoxSubFlow) continue;
    const DDSuperC* item = items->GetItem(box->GetItemId());
    if (item != nullptr) out.push_back(item->GetName());
  }
}

bool FlowChartControllerC::SetViewZoom(int percent) {
  if (coord_ == nullptr || percent == coord_->GetZoom()) return false;
  current_ = nullptr;
  coord_->SetZoom(percent);
  coord_->SetOrigin(coord_->DPtoLPLength(40) + 300, coord_->DPtoLPLength(40));
  // The index holds device pixels of the old zoom, so it must be dropped before anything searches
  // the list again.
  lists_[0].Dirty();
  document_.Relayout(this, coord_);
  return true;
}

// The page's size in device pixels, moved to 0, 0. Without coordinates or a valid flow it is
// empty, from which UpdateScrollSizes still makes the bare margins.
VRect FlowChartControllerC::GetContentRect() const {
  if (coord_ == nullptr || !document_.IsFlowValid()) return VRect{0, 0, 0, 0};
  const VRect page = document_.GetPageRect();
  const VSize size = coord_->LPtoDPSize(page.right - page.left, page.bottom - page.top);
  return VRect{0, 0, size.cx, size.cy};
}

void FlowChartControllerC::UpdateScrollSizes() {
  // Resizing the scroll bars may change the window's size and lead back here; the flag ends such a
  // call at once.
  if (in_scroll_sizes_ || coord_ == nullptr) return;
  const VRect content = GetContentRect();
  const int width = content.right - content.left;
  const int height = content.bottom - content.top;
  if (width < 0 || height < 0) return;
  in_scroll_sizes_ = true;
  // The range adds the left margin of 300 logical units and 80 pixels. If those units come to 113
  // pixels, a content 1000 wide gives 1000 + 113 + 80 = 1193.
  ranges_.cx = std::max(0, coord_->LPtoDPLength(300) + width + 80);
  ranges_.cy = std::max(0, height + 80);
  const VSize page = window_ != nullptr ? window_->GetPageSize() : VSize{0, 0};
  // When the page shows the whole range there is nothing left to scroll, so that axis returns to
  // 0; an old offset would keep part of the flow out of sight.
  const bool reset_x = page.cx >= ranges_.cx;
  const bool reset_y = page.cy >= ranges_.cy;
  if (reset_x || reset_y) {
    const VPoint scroll = coord_->GetScrollPos();
    coord_->SetScrollPos(reset_x ? 0 : scroll.x, reset_y ? 0 : scroll.y);
  }
  if (window_ != nullptr) window_->ApplyScrollSizes(ranges_.cx, ranges_.cy, reset_x, reset_y);
  in_scroll_sizes_ = false;
}

bool FlowChartControllerC::Paint(int width, int height, const VRect* area) {
  // The picture is made anew for every paint, as the window's client is.
  offscreen_.Resize(0, 0);
  if (width <= 0 || height <= 0 || !offscreen_.Resize(width, height)) return false;
  platform::gfx::Dc& dc = offscreen_.dc();
  const VRect whole{0, 0, width, height};
  const VRect& target = area != nullptr ? *area : whole;
  // A fresh picture comes white, the window's colour: filling it again would write every pixel
  // of megabytes a second time.
  static_assert(kWindowColour == 0xFFFFFF, "the picture's own colour is the window's");
  FlowBoxPainter painter(&dc);
  lists_[0].Draw(painter, &target);
  return true;
}

void FlowChartControllerC::PaintPrint(platform::gfx::Dc& dc) {
  // Unlike the offscreen picture, this device context comes from the caller with unknown contents,
  // so it is filled first.
  dc.FillSolidRect(VRect{0, 0, dc.width(), dc.height()}, kWindowColour);
  FlowBoxPainter painter(&dc);
  lists_[1].Draw(painter);
}

void FlowChartControllerC::ResetEditState() {
  lists_[0].Clear();
  lists_[1].Clear();
  // The pointers go before the document clears its contents; any UnregisterBox call that follows
  // from it then finds nothing to remove.
  selection_.clear();
  current_ = nullptr;
  highlighted_ = nullptr;
  document_.ClearContents();
}

void FlowChartControllerC::OnActivate(bool active) {
  if (current_ != nullptr) ClearSelection();
}

// ---- Parts as text -----------------------------------------------------------------------------

PartRowList FlowChartControllerC::BuildPartsRows() const {
  // Writes the selected boxes in the order of selection. An item already written as the first of
  // an arm is left out when its own turn comes, which works because a click puts the owner ahead
  // of its arm items.
  PartRowList rows;
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (!document_.GetManagers(&lines, &items)) return rows;
  DFlowBoxManC* boxes = document_.GetBoxManager(0);
  std::vector<const DOSuperC*> written_firsts;
  auto box_of = [&](std::uint32_t item) -> const DOSuperC* {
    return boxes != nullptr ? boxes->FindBoxOfItem(item) : nullptr;
  };
  auto condition_rows = [&](const DDBranchC& item) {
    for (const BRANCH_CONDITION& c : item.Conditions()) {
      PartRow row;
      // Expression and execute text share one field: "A=1" with "run" becomes "A=1;run", and
      // without an execute text the expression stands alone. The explanation, the arm's first item
      // and a closing "NULL" follow.
      row.push_back(c.execute.empty() ? c.expression.str() : c.expression + ";" + c.execute);
      row.push_back(c.explanation);
      const DDSuperC* first = nullptr;
      bool has_first = false;
      // Destination 0 is the condition that continues on the item's own line. It has a first item
      // only when the branch-data flag is set, and that is the next item there.
      if (c.destination != 0) {
        const std::uint32_t member = lines->GetMemberAt(c.destination, 0, 0);
        has_first = member != 0;
        first = items->GetItem(member);
      } else if (item.GetBranchData() != 0) {
        const std::uint32_t next = lines->GetMemberAt(item.GetLineId(), item.GetId(), 1);
        has_first = true;
        first = items->GetItem(next);
      }
      if (has_first && first != nullptr) {
        row.push_back(first->GetName());
        row.push_back(first->GetTitle());
        if (const DOSuperC* box = box_of(first->GetId())) written_firsts.push_back(box);
      } else {
        // An arm without an item, or an item that cannot be found: written alike.
        row.push_back("NULL");
      }
      row.push_back("NULL");
      rows.push_back(std::move(row));
    }
  };
  std::vector<const DOSuperC*> done;
  for (const DOSuperC* box : selection_) {
    if (std::find(done.begin(), done.end(), box) != done.end()) continue;
    if (std::find(written_firsts.begin(), written_firsts.end(), box) != written_firsts.end()) continue;
    done.push_back(box);
    const DDSuperC* item = items->GetItem(box->GetItemId());
    switch (box->GetKind()) {
      case kBoxStart:
        rows.push_back({"Start", GetAppEnv().GetCapString("COMMON", "CODE", "")});
        break;
      case kBoxEnd:
        rows.push_back({"End"});
        break;
      case kBoxScreen: {
        if (item == nullptr) break;
        rows.push_back({item->GetName(), item->GetTitle()});
        if (const DDBranchC* branching = WithConditions(item)) {
          // The count tells a reader how many of the following rows are conditions of this screen.
          rows.push_back({"Decision", std::to_string(branching->GetConditionCount())});
          condition_rows(*branching);
        }
        break;
      }
      case kBoxBranch: {
        const DDBranchC* branching = AsBranching(item);
        if (branching == nullptr) break;
        PartRow row{"Branch", std::to_string(branching->GetConditionCount())};
        // The title is left out when empty, so this row has two or three fields.
        if (!branching->GetTitle().empty()) row.push_back(branching->GetTitle());
        rows.push_back(std::move(row));
        condition_rows(*branching);
        break;
      }
      case kBoxSubFlow:
      case kBoxCourse:
        if (item != nullptr) rows.push_back({item->GetName(), item->GetTitle()});
        break;
      default:
        break;
    }
  }
  return rows;
}

std::string FlowChartControllerC::BuildPartsText(bool substance) const {
  return WritePartsText(GetAppEnv().GetCourseTitle(""), substance, BuildPartsRows());
}

bool FlowChartControllerC::OnEditCopy() {
  if (selection_.empty()) return false;
  return GetProgramClipboard().SetText(BuildPartsText(true));
}

bool FlowChartControllerC::OnEditCut() {
  if (selection_.empty()) return false;
  // The parts are deleted only after the clipboard has taken the text; if that fails, the flow
  // stays as it was.
  if (!GetProgramClipboard().SetText(BuildPartsText(false))) return false;
  if (window_ != nullptr) window_->DeleteSelection();
  return true;
}

bool FlowChartControllerC::OnEditPaste() {
  FlowUndoRecorderI* undo = document_.GetUndoRedo();
  if (undo != nullptr) undo->BeginStep(kUndoPaste);
  // Text from a drag goes before the clipboard, which is read only when drag_text_ is empty.
  std::string text = drag_text_;
  if (text.empty() && !GetProgramClipboard().GetText(text)) text.clear();
  // The text ends at its first zero byte, as the clipboard's text does.
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  // A copy, because pasting may rebuild boxes, and Forget then erases entries of selection_ while
  // the document still uses the list.
  const std::vector<DOSuperC*> selection = selection_;
  const bool pasted = document_.PasteParts(this, selection, text);
  // A paste that fails ends its step uncommitted. Each path after BeginStep has to reach this
  // call.
  if (undo != nullptr) undo->EndStep(pasted);
  return pasted;
}

// Selects the first part whose sub-label equals the id and posts the test run command. The command
// is posted without a match too; the selection is then empty and TestRunItem answers 0.
void FlowChartControllerC::TestRunFrom(const std::string& object_id) {
  ClearSelection();
  if (!object_id.empty()) {
    for (DOSuperC* box : lists_[0].Boxes()) {
      if (!IsPartKind(box->GetKind()) || box->GetSubLabel() != object_id) continue;
      SelectBox(true, -1, box);
      current_ = box;
      break;
    }
  }
  PostCommand(kCommandFlowTestRun);
}

// Returns 0 when there is no box to start from. It also resets current_ when the selection is
// empty, so it is more than a query.
std::uint32_t FlowChartControllerC::TestRunItem() {
  // The run starts from the box chosen last, and only while something is chosen.
  if (selection_.empty()) current_ = nullptr;
  return current_ != nullptr ? current_->GetItemId() : 0;
}
