/*
 * Turns the mouse and key input of a screen view into selections, frame moves, inserts and undo
 * steps, and paints the screen into a backing bitmap. mode_ and sub_mode_ steer the input
 * handlers: mode 0 works on whole frames, with sub-mode 0 for an insert by one click, 1 for an
 * insert by a drawn rectangle and -1 for neither, while mode 1 edits the inside of a drawing
 * frame. A press, its moves and its release share last_point_, mouse_state_ and the insert points,
 * which ResetDragState returns to idle. Changes to frames are bracketed by a snapshot before, a
 * snapshot after and a commit. Repaint requests gather in dirty_, which Paint redraws and empties.
 */
#include "screenedit/screenviewctl.h"

#include <algorithm>

#include "content/drawing/sdoframe.h"
#include "content/drawing/sdotracker.h"
#include "content/richtext/strediter.h"
#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/scnprintman.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/region.h"
#include "platform/muldiv.h"
#include "screen/framehints.h"
#include "screen/frameinsert.h"
#include "screen/illustlayout.h"
#include "screen/layoutrules.h"
#include "screen/pagebackground.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/scnundo.h"
#include "screen/textlayout.h"
#include "screenedit/screenviewclip.h"

namespace {

using platform::gfx::Dc;

// Marks a point that is not set. Zero and negative values are real coordinates once the view
// scrolls, so the smallest int stands for "none", and the tests look at x alone.
constexpr int kNoValue = static_cast<int>(0x80000000u);

// Orders two corners into a rectangle, so that a drag up or to the left works like one down and to
// the right: (50,40) and (10,90) give left 10, top 40, right 50, bottom 90.
VRect Normalized(VPoint a, VPoint b) {
  VRect r{a.x, a.y, b.x, b.y};
  r.Normalize();
  return r;
}

// An empty operand is left out instead of being merged. Otherwise an empty dirty_ of four zeros
// would stretch each repaint area to the origin.
VRect Union(const VRect& a, const VRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The right and bottom edges lie outside a rectangle, so two that only touch do not meet: one
// ending at x 10 and one starting at x 10 give false.
bool Meets(const VRect& a, const VRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Widens by `by` on each side, to take in outlines drawn at or around the edge. Zeros grown by 1
// become -1,-1,1,1, which is no longer empty, so callers that must skip an empty rectangle test it
// before growing it.
VRect Grown(const VRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// The frame kinds whose layout is asked for a font and a line gap here. Opening the text editor is
// narrower: OpenTextEditor takes kFrameText alone.
bool IsTextLike(int kind) { return kind == kFrameText || kind == kFrameAnswer || kind == kFrameMessage || kind == kFramePassword; }

bool GridOn() {
  bool on = false;
  int x = 0, y = 0;
  COLORREF colour = 0;
  GetEditorGrid(on, x, y, colour);
  return on;
}

// Gives the step of one device pixel for an arrow key and returns 1; for another key it returns 0
// and leaves `step` as it was. Callers convert the step to logical units, so the distance moved
// depends on the zoom.
int ArrowStep(int key, VPoint& step) {
  switch (key) {
    case kScreenKeyLeft: step = {-1, 0}; return 1;
    case kScreenKeyRight: step = {1, 0}; return 1;
    case kScreenKeyUp: step = {0, -1}; return 1;
    case kScreenKeyDown: step = {0, 1}; return 1;
    default: return 0;
  }
}

}  // namespace

// Keeps the three pointers without owning them. The tracker is made later, by the first GetTracker
// call, which is why members that can run before it test tracker_.
ScreenViewControllerC::ScreenViewControllerC(DScreenC* document, VCoordC* display, ScreenViewWindowI* window)
    : document_(document), coord_(display), window_(window) {}

ScreenViewControllerC::~ScreenViewControllerC() {
  // Messages posted to the view (its own commands, a new frame's follow-up) must not outlive it.
  ForgetPostedMessages(this);
  // The objects still listed belong to the layouts; they must not call back into a dying view.
  for (auto& list : lists_) list.clear();
  // Cleared directly and not through SetMultiSelection, which would call SetTracked and Invalidate
  // on each member and so lead back into this view.
  multi_.clear();
  if (editor_ != nullptr && window_ != nullptr) window_->DestroyTextEditor();
  editor_ = nullptr;
}

// A screen set on the view itself goes before the document's. The result can be null, and the
// callers here test it.
DScnBaseC* ScreenViewControllerC::GetScreen() const {
  if (screen_ != nullptr) return screen_;
  return document_ != nullptr ? document_->GetScreen() : nullptr;
}

DScnUndoRedoC* ScreenViewControllerC::Undo() const {
  DScnBaseC* screen = GetScreen();
  return screen != nullptr ? screen->GetUndoRedo() : nullptr;
}

// The page is the layout of the screen's root frame; null while there is no screen or no root.
DScnLayoutC* ScreenViewControllerC::GetPageLayout() const {
  DScnBaseC* screen = GetScreen();
  if (screen == nullptr || screen->GetRoot() == nullptr) return nullptr;
  return screen->GetRoot()->GetLayout();
}

// The first object in a layout's list stands for the frame as a whole. The same convention is
// behind the front() calls that select or repaint a layout.
SDOSuperC* ScreenViewControllerC::GetPageObject() const {
  DScnLayoutC* page = GetPageLayout();
  if (page == nullptr || page->GetObjects().empty()) return nullptr;
  return page->GetObjects().front();
}

DScnLayoutC* ScreenViewControllerC::LayoutOf(const SDOSuperC* object) const {
  return object != nullptr ? dynamic_cast<DScnLayoutC*>(object->GetLayout()) : nullptr;
}

// Keeps the page out of selection and dragging: the page object is hit like a frame, but a press
// on it counts as a press on empty ground.
bool ScreenViewControllerC::IsPage(const SDOSuperC* object) const {
  return object != nullptr && object == GetPageObject();
}

// The layout of the single selected frame, or null when the tracker is not active. Members of a
// multi-selection are not considered, so callers that act on several frames look at multi_ first.
DScnLayoutC* ScreenViewControllerC::GetTrackerLayout() const {
  if (!tracker_ || !tracker_->IsActive()) return nullptr;
  return LayoutOf(tracker_->GetTarget());
}

VPoint ScreenViewControllerC::ToLogical(VPoint client) const {
  return coord_ != nullptr ? coord_->DPtoLPPoint(client.x, client.y) : client;
}

// Goes from client pixels to logical units and then to root coordinates, the system in which
// insert_start_ and insert_end_ are kept. Without a coordinate object the point passes unchanged.
VPoint ScreenViewControllerC::ToRoot(VPoint client) const {
  if (coord_ == nullptr) return client;
  const VPoint logical = coord_->DPtoLPPoint(client.x, client.y);
  return coord_->LocalToRootPoint(logical.x, logical.y);
}

// Uses the object's own coordinate system, since an object inside a frame need not share the
// view's, and falls back to the view's when the object has none.
VPoint ScreenViewControllerC::ToObject(const SDOSuperC* object, VPoint client) const {
  VCoordC* coord = object != nullptr ? object->GetCoord() : nullptr;
  if (coord == nullptr) coord = coord_;
  return coord != nullptr ? coord->DPtoLPPoint(client.x, client.y) : client;
}

// Asks the window to show an area again without adding it to dirty_. The selection band relies on
// this: its pixels are already changed in the backing bitmap and need no redraw of the objects.
void ScreenViewControllerC::Refresh(const VRect& area) {
  if (window_ != nullptr && !area.IsEmpty()) window_->RefreshArea(area);
}

// ---- SDOViewI ---------------------------------------------------------------------------------------

void ScreenViewControllerC::AddToList(SDOSuperC* object, int list) {
  // List 0 is the one that is drawn, hit-tested and repainted here; an index other than 0 or 1 is
  // ignored. Duplicates are not looked for, so each add needs its own remove.
  if (object == nullptr || list < 0 || list > 1) return;
  lists_[list].push_back(object);
  if (list == 0) object->Invalidate();
}

void ScreenViewControllerC::RemoveFromList(SDOSuperC* object, int list) {
  if (object == nullptr || list < 0 || list > 1) return;
  // Takes out the first match only. The object is asked to repaint after it has left the list, so
  // it must still be alive at this call.
  auto& objects = lists_[list];
  auto found = std::find(objects.begin(), objects.end(), object);
  if (found == objects.end()) return;
  objects.erase(found);
  // A layout takes its objects out and puts them back whenever its frame moves: the selection
  // keeps them. RemoveLayout drops the objects of a frame that goes.
  if (list == 0) object->Invalidate();
}

void ScreenViewControllerC::InvalidateRect(const VRect& area, bool) {
  // Collects one bounding box, not a list of areas: 0,0,10,10 followed by 100,100,110,110 makes
  // dirty_ 0,0,110,110, and the next Paint redraws what lies between as well.
  VRect r = area;
  r.Normalize();
  if (r.IsEmpty()) return;
  dirty_ = Union(dirty_, r);
  Refresh(r);
}

void ScreenViewControllerC::InvalidateView(bool erase) {
  // Covers the larger of client area and bitmap in each direction: a client of 800 by 600 over a
  // bitmap of 1000 by 500 gives 1000 by 600. Paint cuts the excess off again.
  const VSize size = GetClientSize();
  InvalidateRect(VRect{0, 0, std::max(size.cx, backing_.width()), std::max(size.cy, backing_.height())}, erase);
}

void ScreenViewControllerC::SetClassCursor(const EditorCursor& cursor) {
  // While an insert is pending the cursors that objects ask for are dropped, so the insert cursor
  // stays when the mouse passes over frames.
  if (window_ != nullptr && GetInsertCursorIndex() < 0) window_->SetViewCursor(cursor);
}

SDOTrackerC* ScreenViewControllerC::GetTracker() {
  // Made on first use. The mouse handlers call this at their start and discard the result, because
  // they then go through tracker_ directly.
  if (!tracker_) tracker_ = std::make_unique<SDOTrackerC>(nullptr, this, coord_);
  return tracker_.get();
}

bool ScreenViewControllerC::IsPrinting() const { return GetScnPrintMan().printing; }

bool ScreenViewControllerC::PrintsBackground() const { return GetScnPrintMan().printBackground; }

const void* ScreenViewControllerC::GetEditedDocument() const {
  return editor_ != nullptr ? &editor_->document() : nullptr;
}

void ScreenViewControllerC::DrawPageBackground(Dc& dc, const VRect& rect) {
  DScnBaseC* screen = GetScreen();
  const std::shared_ptr<DHtmlObjC> page = screen != nullptr ? screen->GetPageObject() : nullptr;
  BACKGROUND_INFO background;
  if (page) page->GetBackground(background);
  // Kind 2 tries the picture first. When that cannot be painted, the background colour fills the
  // page, as it does for kind 1; other kinds, and a screen without a page object, give white.
  if (background.kind == 2) {
    // A picture: "../" paths of the page are the screen folder's, never the working folder's.
    const std::string folder = screen != nullptr ? GetAppEnv().GetCourseSubFolder(screen->GetScreenId()) : std::string();
    if (PaintPageBackground(dc, rect, background, folder)) return;
  }
  dc.FillSolidRect(rect, background.kind == 1 || background.kind == 2 ? background.color : RGB(255, 255, 255));
}

// ---- Modes ---------------------------------------------------------------------------------------------

void ScreenViewControllerC::SetEditMode(int mode, int sub_mode, std::unique_ptr<FRAME_HINT_BASE> hint) {
  // The two insert sub-modes need a hint that says what to create, so a request without one is
  // refused before any state changes. A request for the mode already set is dropped too.
  const bool insert = mode == 0 && (sub_mode == 0 || sub_mode == 1);
  if ((insert && !hint) || (mode == mode_ && sub_mode == sub_mode_)) return;  // the hint goes with the request
  // Ends the undo step that entering mode 1 began, and must run while mode_ still has its old
  // value. A change of sub-mode within mode 1 passes here too: it commits the step so far, and the
  // code below begins the next one.
  if (mode_ == 1) {
    if (DScnUndoRedoC* undo = Undo()) {
      undo->AddSnapshot(nullptr, false, true);
      undo->CommitStep(true, false);
    }
  }
  // The frame's tracker is locked while its drawing is edited (an outline, no handles, no drag)
  // and shows its handles again when the editing ends.
  if (mode_ == 1 && mode != 1 && tracker_ && tracker_->IsLocked()) tracker_->Unlock();
  mode_ = mode;
  sub_mode_ = sub_mode;
  if (insert) hint_ = std::move(hint);
  // Mode 1 is set whatever is selected, but the undo step and the tracker lock are for a selected
  // drawing frame. The snapshot is taken here, before any shape can change, so that the whole stay
  // in the mode undoes as one step.
  if (mode == 1) {
    DScnLayoutC* layout = GetTrackerLayout();
    if (layout != nullptr && layout->GetFrameKind() == kFrameDrawing) {
      if (DScnUndoRedoC* undo = Undo()) {
        undo->BeginStep(kUndoContent);
        undo->AddSnapshot(layout, true, true);
      }
      tracker_->Lock();
    }
  }
  if (GridOn()) InvalidateView(false);
}

void ScreenViewControllerC::SetDrawTool(int tool) {
  if (tool == tool_) return;
  // The layout drops its unfinished work while tool_ still names the old tool; the new one is
  // stored afterwards. Choosing the current tool again returns earlier and so interrupts nothing.
  if (DScnLayoutC* layout = GetTrackerLayout()) layout->CancelMode(this, 0);
  tool_ = tool;
}

int ScreenViewControllerC::GetInsertCursorIndex() const {
  // Gives -1 when no insert is pending, 5 before the button goes down and 6 once a start point is
  // set. SetClassCursor reads a value of 0 or more as "the insert owns the cursor".
  if (mode_ != 0 || (sub_mode_ != 0 && sub_mode_ != 1)) return -1;
  return insert_start_.x == kNoValue ? 5 : 6;
}

void ScreenViewControllerC::ResetDragState() {
  // Clears capture_ without telling the window. Call EndMouseCapture first: after this reset it
  // would see capture_ as false, return at once and leave the window holding the mouse.
  mouse_state_ = 0;
  capture_ = false;
  last_point_ = {kNoValue, kNoValue};
  insert_start_ = insert_end_ = {kNoValue, kNoValue};
  multi_press_ = false;
}

void ScreenViewControllerC::EndMouseCapture() {
  // Tells the window only when this view took the capture, so calls may be repeated freely. The
  // flag falls first, so a nested call made from the window finds nothing left to do.
  if (!capture_) return;
  capture_ = false;
  if (window_ != nullptr) window_->SetMouseCapture(false);
}

void ScreenViewControllerC::CaptureMouse() {
  if (capture_) return;
  capture_ = true;
  if (window_ != nullptr) window_->SetMouseCapture(true);
}

void ScreenViewControllerC::ResetSelection() {
  // Drops the single selection and goes back to frame mode. It leaves multi_ and the mouse capture
  // alone and commits no undo step, unlike the paths through DeselectAll and SetEditMode.
  InvalidateView(true);
  if (tracker_) tracker_->Reset();
  tool_ = 0;
  mode_ = 0;
  sub_mode_ = -1;
}

void ScreenViewControllerC::DeselectAll() {
  SetMultiSelection(false, {});
  // The layout is fetched and told to cancel before the tracker is reset, because after the reset
  // there is no target left to find it by.
  DScnLayoutC* layout = GetTrackerLayout();
  if (layout != nullptr && mode_ == 1) layout->CancelMode(this, 0);
  EndMouseCapture();
  if (tracker_) tracker_->Reset();
  tool_ = 0;
  mode_ = 0;
  sub_mode_ = -1;
  InvalidateView(true);
}

// ---- Selection ------------------------------------------------------------------------------------------

SDOSuperC* ScreenViewControllerC::HitTestObject(VPoint point) {
  // Walks the list backwards, since later objects are drawn over earlier ones. DrawList writes its
  // sorted order back into this list, so a click finds the object seen on top.
  const auto& objects = lists_[0];
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    SDOSuperC* object = *it;
    if (object->IsKind(SDOSuperC::kKindTracker)) continue;
    const bool outline = object->IsKind(SDOSuperC::kKindFrame);
    // Frame mode accepts frame outlines and nothing else; drawing editing accepts the other
    // objects and skips the outlines. In mode 0 a shape inside a frame is thus passed over, and
    // its frame is hit instead.
    if (outline != (mode_ == 0)) continue;
    const VPoint p = ToObject(object, point);
    if (object->HitTest(p.x, p.y) != 0) return object;
  }
  return nullptr;
}

void ScreenViewControllerC::SetMultiSelection(bool add, const std::vector<SDOSuperC*>& objects) {
  // With `add` false the whole multi-selection goes and `objects` is ignored, so callers pass an
  // empty list. With `add` true the objects join those already selected.
  if (!add) {
    for (SDOSuperC* member : multi_) {
      member->SetTracked(0);
      member->Invalidate();
    }
    multi_.clear();
    return;
  }
  for (SDOSuperC* object : objects) ToggleInMultiSelection(true, -1, object);
}

int ScreenViewControllerC::ToggleInMultiSelection(bool add, int index, SDOSuperC* object) {
  // `add` decides, not the present state: adding a member again changes nothing. To remove, pass
  // an index, or -1 to have the object looked up; an unknown object or an index out of range is
  // ignored. The result is the number of members afterwards.
  if (add) {
    if (object == nullptr) return static_cast<int>(multi_.size());
    if (std::find(multi_.begin(), multi_.end(), object) == multi_.end()) {
      multi_.push_back(object);
      object->SetTracked(1);
      object->Invalidate();
    }
    return static_cast<int>(multi_.size());
  }
  if (index == -1) {
    auto found = std::find(multi_.begin(), multi_.end(), object);
    if (found == multi_.end()) return static_cast<int>(multi_.size());
    index = static_cast<int>(found - multi_.begin());
  }
  if (index < 0 || index >= static_cast<int>(multi_.size())) return static_cast<int>(multi_.size());
  SDOSuperC* member = multi_[static_cast<size_t>(index)];
  member->SetTracked(0);
  member->Invalidate();
  multi_.erase(multi_.begin() + index);
  return static_cast<int>(multi_.size());
}

void ScreenViewControllerC::SelectObject(SDOSuperC* object) {
  // Selects from code, where SelectHit answers a mouse press. An active former selection goes
  // through DeselectAll first, which also cancels drawing editing and puts the modes back to frame
  // mode.
  if (object == nullptr || IsPage(object)) return;
  SDOTrackerC* tracker = GetTracker();
  if (tracker->IsActive()) DeselectAll();
  tracker->SetTarget(object);
  tracker->Invalidate();
  DScnLayoutC* layout = LayoutOf(object);
  if (layout != nullptr && layout->GetFrameKind() == kFrameDrawing) PushRecentLayout(layout);
}

void ScreenViewControllerC::SelectHit(SDOSuperC* hit) {
  // The single selection and the multi-selection exclude each other here: members are unmarked
  // before the tracker takes the new target.
  SetMultiSelection(false, {});
  SDOTrackerC* tracker = GetTracker();
  tracker->SetTarget(hit);
  tracker->Invalidate();
  DScnLayoutC* layout = LayoutOf(hit);
  if (layout == nullptr) return;
  const int kind = layout->GetFrameKind();
  if (kind == kFrameDrawing) {
    PushRecentLayout(layout);
  } else if (IsTextLike(kind)) {
    FONT_INFO font;
    layout->GetFontInfo(font);
    // The message carries the address of a local variable, so `font` is valid only while this call
    // runs; a receiver that needs it longer must copy it.
    SendToMainWindow(UM_TXFORM_SHOW_FONT, 0x7F7, AsLParam(&font));
    SendToMainWindow(UM_TXFORM_SELECT, static_cast<std::uintptr_t>(layout->GetLineGap()), 0);
  }
}

void ScreenViewControllerC::PushRecentLayout(DScnLayoutC* layout) {
  if (layout == nullptr) return;
  // Keeps the newest layout first and each layout once. Taking the old entry out beforehand frees
  // the last slot: with three slots, A B C and a push of C become A B null and then C A B. For a
  // layout not yet listed, a full list loses its last entry.
  RemoveRecentLayout(layout);
  for (size_t i = recent_.size() - 1; i > 0; --i) recent_[i] = recent_[i - 1];
  recent_[0] = layout;
}

void ScreenViewControllerC::RemoveRecentLayout(DScnLayoutC* layout) {
  if (layout == nullptr) return;
  // Closes the gap by moving later entries forward and empties the last slot. RemoveLayout depends
  // on this, since the list holds plain pointers that must not outlive their layouts.
  for (size_t i = 0; i < recent_.size(); ++i) {
    if (recent_[i] != layout) continue;
    for (size_t j = i; j + 1 < recent_.size(); ++j) recent_[j] = recent_[j + 1];
    recent_.back() = nullptr;
    return;
  }
}

// ---- The undo step of one gesture ---------------------------------------------------------------------

void ScreenViewControllerC::OpenGestureStep() {
  // Ends a step that is still open, so two gestures do not share one. The step then takes a
  // snapshot of each layout about to move: those of the multi-selection if there is one, else the
  // single selected frame. With nothing selected no step begins.
  CloseGestureStep();
  step_layouts_.clear();
  step_open_ = false;
  DScnUndoRedoC* undo = Undo();
  if (undo == nullptr) return;
  std::vector<DScnLayoutC*> layouts;
  if (!multi_.empty()) {
    for (SDOSuperC* member : multi_) {
      if (DScnLayoutC* layout = LayoutOf(member)) layouts.push_back(layout);
    }
  } else if (DScnLayoutC* layout = GetTrackerLayout()) {
    layouts.push_back(layout);
  }
  if (layouts.empty()) return;
  undo->BeginStep(kUndoPosition);
  for (DScnLayoutC* layout : layouts) {
    undo->AddSnapshot(layout, true, true);
    // Handles are stored instead of pointers because a layout can be deleted before the gesture
    // ends; CloseGestureStep turns each handle back into a layout.
    step_layouts_.push_back(layout->GetHandle());
  }
  step_open_ = true;
}

void ScreenViewControllerC::CloseGestureStep() {
  // May be called at any time: without an open step it does nothing. The second snapshots follow
  // the order of the first ones, layout by layout, and then the step is committed.
  if (!step_open_) return;
  step_open_ = false;
  DScnUndoRedoC* undo = Undo();
  if (undo == nullptr) return;
  for (DScnLayoutC::Handle handle : step_layouts_) {
    // A layout deleted during the gesture keeps its place in the step without bytes.
    undo->AddSnapshot(DScnLayoutC::FromHandle(handle), false, true);
  }
  undo->CommitStep(true, false);
  step_layouts_.clear();
}

void ScreenViewControllerC::EndGesture() {
  // For code that begins a step of its own or replays history: it ends a key or mouse move that is
  // still open and forgets the held keys, so the next arrow key counts as a fresh press.
  keys_down_.clear();
  CloseGestureStep();
}

void ScreenViewControllerC::OnFocusLost() {
  // The release of a held key goes to whoever has the focus next, so waiting for it here would
  // leave the arrow-key step open and the key counted as held.
  keys_down_.clear();
  // A mouse drag keeps its step until the button comes up or the capture goes.
  if (mouse_state_ != 2) CloseGestureStep();
}

// ---- Mouse -------------------------------------------------------------------------------------------------

void ScreenViewControllerC::OnLButtonDown(unsigned flags, VPoint point) {
  flags_ = flags;
  GetTracker();
  EndMouseCapture();
  last_point_ = point;
  mouse_state_ = 1;
  // A press in the view ends text editing before anything else, which commits the editor's undo
  // step ahead of a drag or insert that this press may start.
  CloseTextEditor(nullptr);
  const bool control = (flags & kScreenInputControl) != 0;

  // A click insert creates its frame right away and puts the drag state back to idle. A rectangle
  // insert just notes the start point, which moves and the release then extend.
  if (mode_ == 0 && (sub_mode_ == 0 || sub_mode_ == 1)) {
    insert_start_ = insert_end_ = ToRoot(point);
    if (sub_mode_ == 0) ClickInsert(point);
    return;
  }

  if (mode_ == 0) {
    if (tracker_->IsActive()) {
      const VPoint p = ToObject(tracker_.get(), point);
      int handle = -2;
      // A handle number of 0 or more is one of the tracker's own handles and starts a drag with
      // it. Otherwise the point lies within the target, and the whole frame can be dragged, which
      // -1 stands for.
      if (tracker_->HitTestHandle(p.x, p.y, handle)) {
        if (handle >= 0) {
          tracker_->SetDragStart(p.x, p.y, handle);
          tracker_->Invalidate();
          return;
        }
        // Dragging the selected frame needs the topmost frame under the mouse to share the
        // tracker's coordinate object. When another frame lies over it, the press falls through
        // and selects that one.
        SDOSuperC* top = HitTestObject(point);
        if (top != nullptr && top->GetCoord() == tracker_->GetCoord()) {
          tracker_->SetDragStart(p.x, p.y, -1);
          return;
        }
      }
      // Outside the target: the press goes on as on an unselected place, remembering the
      // former target for a Control-click.
    }
    // Read before the tracker is reset, since the reset loses the target. A Control-click needs it
    // to turn one selected frame into the first member of a multi-selection.
    SDOSuperC* former = tracker_->IsActive() ? tracker_->GetTarget() : nullptr;
    if (tracker_->IsActive()) {
      EndMouseCapture();
      InvalidateView(true);
      tracker_->Reset();
      mode_ = 0;
      sub_mode_ = -1;
    }
    SDOSuperC* hit = HitTestObject(point);
    if (hit == nullptr || IsPage(hit)) {
      if (!control) {
        SetMultiSelection(false, {});
      } else if (former != nullptr) {
        ToggleInMultiSelection(true, -1, former);
      }
      // A press on empty ground prepares the selection band. Nothing is drawn until the mouse
      // moves, and an empty band_drawn_ tells the release that there was no band.
      band_anchor_ = point;
      band_current_ = {point.x, point.y, point.x, point.y};
      band_drawn_ = {0, 0, 0, 0};
      return;
    }
    // With several frames selected, a press on a member starts a group move through multi_press_,
    // and with Control it removes that member. A press on another frame joins it to the group with
    // Control; without Control it becomes the single selection.
    if (!multi_.empty()) {
      const bool member = std::find(multi_.begin(), multi_.end(), hit) != multi_.end();
      if (member && control) {
        ToggleInMultiSelection(false, -1, hit);
      } else if (member) {
        multi_press_ = true;
      } else if (control) {
        ToggleInMultiSelection(true, -1, hit);
        multi_press_ = true;
      } else {
        SelectHit(hit);
        tracker_->SetDragStart(ToObject(hit, point).x, ToObject(hit, point).y, -1);
      }
      return;
    }
    // Control on a second frame makes both of them members. No drag start is set, so this press
    // does not move them.
    if (control && former != nullptr && former != hit) {
      ToggleInMultiSelection(true, -1, former);
      ToggleInMultiSelection(true, -1, hit);
      return;
    }
    SelectHit(hit);
    // The press on the newly selected frame can drag it at once.
    const VPoint p = ToObject(hit, point);
    tracker_->SetDragStart(p.x, p.y, -1);
    return;
  }

  // Drawing editing.
  if (!tracker_->IsActive()) {
    EndMouseCapture();
    tracker_->Reset();
    InvalidateView(true);
    tool_ = 0;
    mode_ = 0;
    sub_mode_ = -1;
    return;
  }
  const VPoint p = ToObject(tracker_.get(), point);
  DScnLayoutC* layout = GetTrackerLayout();
  int handle = 0;
  // A press outside the frame being edited ends drawing editing. SetEditMode has to come before
  // ResetSelection: it commits the undo step and unlocks the tracker, while ResetSelection just
  // overwrites the modes.
  if (!tracker_->HitTestHandle(p.x, p.y, handle)) {
    if (layout != nullptr) layout->CancelMode(this, 0);
    SetEditMode(0, -1, nullptr);
    ResetSelection();
    return;
  }
  if (layout != nullptr) layout->OnLButtonDown(this, static_cast<int>(flags), p.x, p.y);
}

void ScreenViewControllerC::ClickInsert(VPoint point) {
  VPoint at = insert_start_;
  // Grid snapping works in logical units, so the point is converted afresh from client pixels and
  // the result taken on to root coordinates, where insert_start_ already is.
  if (GridOn()) {
    const VPoint logical = ToLogical(point);
    const VPoint snapped = GetTracker()->SnapToGrid(logical.x, logical.y);
    at = coord_ != nullptr ? coord_->LocalToRootPoint(snapped.x, snapped.y) : snapped;
  }
  DScnLayoutC* made = CreateLayoutAt(GetPageLayout(), at.x, at.y, 0, 0, hint_.get(), true);
  RecordInsert(made);
  sub_mode_ = -1;
  hint_.reset();
  insert_start_ = insert_end_ = {kNoValue, kNoValue};
  EndMouseCapture();
  // Back to idle within the press itself: with last_point_ unset, the release that follows returns
  // early and is not taken for the end of a drag.
  ResetDragState();
  InvalidateView(true);
}

void ScreenViewControllerC::RecordInsert(DScnLayoutC* layout) {
  DScnUndoRedoC* undo = Undo();
  if (layout == nullptr || undo == nullptr) return;
  // The insert becomes a step of its own, so an open gesture and any step still begun are ended
  // first. The state before is recorded as empty bytes, because the frame did not exist then, and
  // the state after as a normal snapshot.
  EndGesture();
  undo->CommitStep(false, false);
  undo->BeginStep(kUndoInserted);
  undo->AddSnapshotBytes(layout, true, ByteArrayC());
  undo->AddSnapshot(layout, false, true);
  undo->CommitStep(true, false);
}

void ScreenViewControllerC::UpdateHover(VPoint point) {
  // The objects set the cursor: a multi-selection member that claims the point, else the tracker
  // or the object under it.
  for (SDOSuperC* member : multi_) {
    const VPoint p = ToObject(member, point);
    if (member->OnSetCursor(p.x, p.y) != 0) return;
  }
  SDOSuperC* under = tracker_->IsActive() ? tracker_.get() : HitTestObject(point);
  if (under != nullptr) {
    const VPoint p = ToObject(under, point);
    under->SetCursor(p.x, p.y);
  }
}

void ScreenViewControllerC::UpdateHoverAtCursor() {
  // GetTracker is called for its side effect: UpdateHover dereferences tracker_, and this can run
  // before the first mouse event has made one.
  if (hover_point_.x == kNone || !GetTracker()) return;
  UpdateHover(hover_point_);
}

void ScreenViewControllerC::OnMouseMove(unsigned flags, VPoint point) {
  flags_ = flags;
  GetTracker();
  // The status position follows the mouse, except during a frame drag, where it shows the frame's
  // top left corner in root coordinates. In drawing editing it is given in the drawing's own
  // coordinates.
  if (window_ != nullptr && window_->HasFocus()) {
    VPoint shown = ToLogical(point);
    if (mouse_state_ == 2 && tracker_->IsActive() && mode_ == 0 && sub_mode_ == -1) {
      const VRect r = tracker_->GetBoundRect();
      VCoordC* coord = tracker_->GetCoord();
      shown = coord != nullptr ? coord->LocalToRootPoint(r.left, r.top) : VPoint{r.left, r.top};
    } else if (mode_ == 1) {
      shown = ToObject(tracker_.get(), point);
    }
    SendToMainWindow(UM_SET_STATUS_POS, static_cast<std::uintptr_t>(shown.x), shown.y);
  }

  hover_point_ = point;
  UpdateHover(point);

  // Drawing editing with a target takes moves even without a pressed button. Elsewhere a move
  // without a press behind it just carries the insert ghost along, and a move to the same point is
  // dropped, so it cannot turn a click into a drag.
  if (!(mode_ == 1 && GetTrackerLayout() != nullptr)) {
    if (last_point_.x == kNoValue) {
      EndMouseCapture();
      MoveGhost(point);
      return;
    }
    if (point == last_point_) return;
    if (mouse_state_ == 0) {
      EndMouseCapture();
      return;
    }
  }

  // The first real move turns a press (1) into a drag (2). Capture and undo step wait until here,
  // so a plain click on a frame leaves no step in the history.
  if (mouse_state_ == 1) {
    mouse_state_ = 2;
    CaptureMouse();
    if (mode_ == 0 && sub_mode_ == -1 && (multi_press_ || tracker_->IsActive())) OpenGestureStep();
  }

  if (mode_ == 0 && sub_mode_ == 1) {
    // The old rectangle is invalidated before insert_end_ changes and the new one afterwards,
    // since InsertDeviceRect computes from the current points.
    InvalidateRect(Grown(InsertDeviceRect(), 1), true);
    insert_end_ = ToRoot(point);
    InvalidateRect(Grown(InsertDeviceRect(), 1), true);
    return;
  }
  if (mode_ == 0) {
    if (multi_press_) {
      // Both points are converted and then subtracted, instead of converting their difference, so
      // rounding does not add up over many small moves. At one unit per pixel, a move from
      // (100,100) to (110,105) shifts each member by 10 and 5.
      const VPoint from = ToLogical(last_point_);
      const VPoint to = ToLogical(point);
      for (SDOSuperC* member : multi_) {
        DScnLayoutC* layout = LayoutOf(member);
        if (layout == nullptr || layout->GetFrame() == nullptr) continue;
        const VRect r = layout->GetRect();
        layout->GetFrame()->MoveTo(this, r.left + to.x - from.x, r.top + to.y - from.y);
      }
    } else if (tracker_->IsActive() && mouse_state_ == 2) {
      const VPoint p = ToObject(tracker_.get(), point);
      tracker_->DragTo(p.x, p.y, (flags & kScreenInputAlt) != 0 ? 0 : 1);
    } else if (last_point_.x != kNoValue && (mouse_state_ == 1 || mouse_state_ == 2)) {
      band_current_ = Normalized(band_anchor_, point);
      Dc& dc = backing_.dc();
      // Inverting the same pixels twice restores them, so the old band vanishes without redrawing
      // objects. This holds as long as band_drawn_ is exactly what the bitmap shows.
      if (!band_drawn_.IsEmpty() && dc.HasTarget()) InvertFrame(dc, band_drawn_);
      if (dc.HasTarget()) InvertFrame(dc, band_current_);
      const VRect changed = Union(band_drawn_, band_current_);
      band_drawn_ = band_current_;
      Refresh(Grown(changed, 1));
    }
    last_point_ = point;
    return;
  }
  // Drawing editing.
  if (DScnLayoutC* layout = GetTrackerLayout()) {
    last_point_ = point;
    const VPoint p = ToObject(tracker_.get(), point);
    layout->OnMouseMove(this, p.x, p.y);
  }
}

void ScreenViewControllerC::EraseBand() {
  // Takes the band out by inverting it once more and then forgets it. The forgetting matters: a
  // second pass, or a later DrawMarks, would draw it again.
  if (band_drawn_.IsEmpty()) return;
  Dc& dc = backing_.dc();
  if (dc.HasTarget()) InvertFrame(dc, band_drawn_);
  Refresh(Grown(band_drawn_, 1));
  band_drawn_ = {0, 0, 0, 0};
}

void ScreenViewControllerC::OnLButtonUp(unsigned flags, VPoint point) {
  flags_ = flags;
  GetTracker();
  // A release counts only after a press this view has noted. After a click insert, a cancelled
  // insert or a lost capture the state is idle, and just the capture is given up.
  if (last_point_.x == kNoValue || (mouse_state_ != 1 && mouse_state_ != 2)) {
    EndMouseCapture();
    return;
  }
  if (mode_ == 0 && sub_mode_ == 1) {
    InvalidateRect(Grown(InsertDeviceRect(), 1), true);
    insert_end_ = ToRoot(point);
    // The start and end points are put in order, so the rectangle may be drawn in either
    // direction. A click without a move gives the width and height 0.
    const VRect r = Normalized(insert_start_, insert_end_);
    DScnLayoutC* made = CreateLayoutAt(GetPageLayout(), r.left, r.top, r.Width(), r.Height(), hint_.get(), true);
    RecordInsert(made);
    paste_pending_ = false;
    sub_mode_ = -1;
    hint_.reset();
    insert_start_ = insert_end_ = {kNoValue, kNoValue};
    EndMouseCapture();
    ResetDragState();
    InvalidateView(true);
    return;
  }
  if (mode_ == 0) {
    const bool had_band = !band_drawn_.IsEmpty();
    if (had_band) {
      // Copied because EraseBand empties band_drawn_, while the test of the frames still needs the
      // rectangle.
      const VRect band = band_drawn_;
      EraseBand();
      if (tracker_->IsActive()) {
        tracker_->Reset();
        mode_ = 0;
        sub_mode_ = -1;
      }
      std::vector<SDOSuperC*> met;
      for (SDOSuperC* object : lists_[0]) {
        if (!object->IsKind(SDOSuperC::kKindFrame) || IsPage(object)) continue;
        // The band is in client pixels and each frame is tested in its own coordinates, so it is
        // converted frame by frame.
        VCoordC* coord = object->GetCoord() != nullptr ? object->GetCoord() : coord_;
        const VRect logical = coord != nullptr ? coord->DPtoLPRect(band) : band;
        if (object->IntersectsRect(logical)) met.push_back(object);
      }
      // One frame met with no multi-selection present becomes the single selection with handles.
      // Otherwise the frames join multi_, where an empty result changes nothing and frames already
      // in it are not added twice.
      if (met.size() == 1 && multi_.empty()) {
        SelectHit(met.front());
      } else {
        SetMultiSelection(true, met);
      }
    }
    band_current_ = {0, 0, 0, 0};
    if (mouse_state_ == 2) CloseGestureStep();
    step_open_ = false;
    multi_press_ = false;
    if (tracker_->IsActive()) {
      tracker_->ClearDragStart();
    } else {
      tracker_->Reset();
    }
    EndMouseCapture();
    ResetDragState();
    return;
  }
  if (DScnLayoutC* layout = GetTrackerLayout()) {
    const VPoint p = ToObject(tracker_.get(), point);
    layout->OnLButtonUp(this, p.x, p.y);
  }
  EndMouseCapture();
  ResetDragState();
}

void ScreenViewControllerC::OnLButtonDblClk(unsigned flags, VPoint point) {
  flags_ = flags;
  GetTracker();
  if (!tracker_->IsActive()) return;
  SDOSuperC* target = tracker_->GetTarget();
  DScnLayoutC* layout = LayoutOf(target);
  if (layout == nullptr) return;
  const VPoint p = ToObject(tracker_.get(), point);
  layout->OnLButtonDblClk(this, p.x, p.y);
  // The layout's own handling may have changed or dropped the selection, so the target is compared
  // again before the tracker takes over the frame's possibly new size.
  if (tracker_->IsActive() && tracker_->GetTarget() == target && target->IsKind(SDOSuperC::kKindFrame)) {
    tracker_->UpdateFromTarget();
  }
}

void ScreenViewControllerC::CancelInsert() {
  // Both areas are invalidated before the state goes: the insert rectangle is computed from the
  // insert points, and the ghost from hint_, which is released below.
  if (sub_mode_ == 1) InvalidateRect(Grown(InsertDeviceRect(), 1), true);
  if (ghost_drawn_) {
    InvalidateRect(Grown(GhostRect(), 1), true);
    ghost_drawn_ = false;
  }
  sub_mode_ = -1;
  hint_.reset();
  insert_start_ = insert_end_ = {kNoValue, kNoValue};
  EndMouseCapture();
  ResetDragState();
}

void ScreenViewControllerC::OnRButtonDown(unsigned flags, VPoint point) {
  flags_ = flags;
  GetTracker();
  // With an insert pending, the right button cancels it and shows no menu.
  if (mode_ == 0 && (sub_mode_ == 0 || sub_mode_ == 1)) {
    CancelInsert();
    return;
  }
  const VPoint screen = window_ != nullptr ? window_->ClientToScreen(point) : point;
  LayoutMenusI* menus = GetLayoutMenus();
  // A right press on a member keeps the multi-selection and opens the menu for the group. Anywhere
  // else the code below would replace the selection.
  if (!multi_.empty()) {
    SDOSuperC* hit = HitTestObject(point);
    if (hit != nullptr && std::find(multi_.begin(), multi_.end(), hit) != multi_.end()) {
      if (menus != nullptr) menus->ShowFrameMenu(10, screen.x, screen.y);
      return;
    }
  }
  if (mode_ == 1) {
    menu_point_ = point;
  } else {
    // Plays a left click at the same place, so the menu applies to the frame under the mouse.
    // Control is masked out, because with it the click would change a multi-selection instead.
    OnLButtonDown(flags & ~kScreenInputControl, point);
    OnLButtonUp(flags & ~kScreenInputControl, point);
  }
  if (DScnLayoutC* layout = GetTrackerLayout()) {
    layout->ShowContextMenu(this, screen.x, screen.y);
    return;
  }
  // Kept in logical units for the page's menu, while drawing editing above stores client pixels;
  // readers of menu_point_ have to know which mode set it.
  menu_point_ = ToLogical(point);
  if (menus != nullptr) menus->ShowFrameMenu(7, screen.x, screen.y);
}

void ScreenViewControllerC::OnCaptureLost() {
  // The window has already lost the mouse, so the flag is cleared without a call back to it. A
  // drag under way is committed as far as it got, not taken back.
  capture_ = false;
  EraseBand();
  if (mouse_state_ == 2) CloseGestureStep();
  ResetDragState();
}

// ---- Keyboard --------------------------------------------------------------------------------------------

bool ScreenViewControllerC::OnKeyDown(int key, unsigned flags, bool repeat) {
  flags_ = flags;
  // A key counts as repeated when the toolkit says so or when it is already in keys_down_: insert
  // reports false in `second` for a key that is present. The second Left without a release is thus
  // a repeat even if `repeat` came in as false.
  repeat = !keys_down_.insert(key).second || repeat;
  if (key == kScreenKeyEscape && mode_ == 0 && (sub_mode_ == 0 || sub_mode_ == 1)) {
    CancelInsert();
    return true;
  }
  if (key == kScreenKeyDelete) {
    if (window_ != nullptr) window_->RunViewCommand(kCommandDelete);
    return true;
  }
  VPoint step;
  if (!ArrowStep(key, step)) return false;
  // The arrow keys are the view's whether they move something or not: left to the toolkit, they
  // would move the keyboard focus out of the drawing area, and the next ones would be lost.
  if (!tracker_) return true;
  if (mode_ == 1) {
    // The drawing layout moves its selected shapes.
    if (auto* drawing = dynamic_cast<DScnLayoutIllustC*>(GetTrackerLayout())) {
      VCoordC* coord = tracker_->GetCoord();
      const VSize d = coord != nullptr ? coord->DPtoLPSize(step.x, step.y) : VSize{step.x, step.y};
      drawing->MoveSelection(d.cx, d.cy);
    }
    return true;
  }
  // While an insert is pending the arrow keys are used up but move nothing.
  if (sub_mode_ != -1) return true;
  const VSize d = coord_ != nullptr ? coord_->DPtoLPSize(step.x, step.y) : VSize{step.x, step.y};
  // Holding a key makes one undo step: the first press opens it, repeats add to the move and
  // OnKeyUp commits it. Pressing another arrow meanwhile opens a new step, which closes the
  // earlier one.
  if (!repeat) OpenGestureStep();
  if (!multi_.empty()) {
    for (SDOSuperC* member : multi_) {
      DScnLayoutC* layout = LayoutOf(member);
      if (layout == nullptr || layout->GetFrame() == nullptr) continue;
      const VRect r = layout->GetRect();
      layout->GetFrame()->MoveTo(this, r.left + d.cx, r.top + d.cy);
    }
  } else if (tracker_->IsActive()) {
    // Moves the frame as a mouse drag would, with -1 for the whole frame and 0,0 as start, and
    // clears the drag start at once so that later mouse moves do not continue it.
    tracker_->SetDragStart(0, 0, -1);
    tracker_->DragBy(d.cx, d.cy, 0);
    tracker_->ClearDragStart();
  }
  return true;
}

void ScreenViewControllerC::OnKeyUp(int key, unsigned flags) {
  flags_ = flags;
  keys_down_.erase(key);
  VPoint step;
  // The release of an arrow key commits the step its first press opened; in drawing editing and
  // during an insert no such step is open.
  if (ArrowStep(key, step) && mode_ == 0 && sub_mode_ == -1) CloseGestureStep();
}

// ---- Frames -------------------------------------------------------------------------------------------------

DScnLayoutC* ScreenViewControllerC::CreateLayoutAt(DScnLayoutC* page, int x, int y, int width, int height,
                                                  FRAME_HINT_BASE* hint, bool activate) {
  if (page == nullptr) return nullptr;
  if (hint_ && hint_->kind == kFrameApplet) EndMouseCapture();
  // The caller's hint goes before the view's pending one; without either, no frame is made.
  // Callers must keep the hint alive through this call, since only a plain pointer is handed on.
  FRAME_HINT_BASE* used = hint != nullptr ? hint : hint_.get();
  DScnLayoutC* made = nullptr;
  if (used != nullptr) {
    // Kinds 2, 3 and 14 are the picture and metafile pastes; 1 is plain text, whose new frame's
    // editor then pastes it.
    const bool plain_text = paste_pending_ && paste_kind_ == 1;
    const bool known = !paste_pending_ || plain_text || paste_kind_ == 2 || paste_kind_ == 3 || paste_kind_ == 14 ||
                       paste_kind_ > 255;
    // A paste of an unknown kind creates nothing, yet the pending flag below is cleared all the
    // same, so the next insert is not taken for that paste.
    if (known) made = page->InsertFrameFromHint(this, used, x, y, width, height, activate, plain_text);
    if (made != nullptr && plain_text && editor_ != nullptr) editor_->Paste();
  }
  paste_pending_ = false;
  return made;
}

bool ScreenViewControllerC::FrameAlive(const DScnFrameC* frame) const {
  DScnBaseC* screen = GetScreen();
  // Compares addresses and does not look into `frame`, so the pointer may belong to a frame that
  // has been deleted in the meantime.
  if (frame == nullptr || screen == nullptr) return false;
  std::vector<DScnFrameC*> frames;
  screen->CollectFrames(frames);
  return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

void ScreenViewControllerC::RemoveLayout(DScnLayoutC* layout) {
  // Each place where the view remembers the layout is emptied before the screen deletes it: the
  // recent list, the text editor, the tracker and the multi-selection. A pointer left behind would
  // be used by the next click or paint.
  if (layout == nullptr) return;
  RemoveRecentLayout(layout);
  if (edited_layout_ == layout) CloseTextEditor(layout);
  if (tracker_ && LayoutOf(tracker_->GetTarget()) == layout) tracker_->Reset();
  for (SDOSuperC* object : layout->GetObjects()) ToggleInMultiSelection(false, -1, object);
  if (DScnBaseC* screen = GetScreen()) screen->DeleteFrame(layout);
}

DScnLayoutC* ScreenViewControllerC::RecreateLayoutFromBytes(const ByteArrayC& bytes) {
  DScnLayoutC* page = GetPageLayout();
  if (page == nullptr) return nullptr;
  // The record begins with three big-endian 32-bit numbers, the layer index, x and y, and the
  // frame's data follows from byte 12. The bytes 00 00 00 02, 00 00 00 64, 00 00 00 32 mean layer
  // 2 at (100,50). Fewer than twelve bytes give null.
  std::int64_t cursor = 0;
  std::int32_t index = 0, x = 0, y = 0;
  if (!bytes.GetBigEndian(4, cursor, index) || !bytes.GetBigEndian(4, cursor, x) ||
      !bytes.GetBigEndian(4, cursor, y)) {
    return nullptr;
  }
  ByteArrayC record;
  if (bytes.GetSize() > 12) record = ByteArrayC(bytes.GetData() + 12, static_cast<std::size_t>(bytes.GetSize() - 12));
  if (DScnLayoutC* restored = RecreateUndoOnlyLayout(*this, page, record, x, y, index)) return restored;
  std::unique_ptr<CLIP_HINT_BASE> hint;
  if (!page->ReadClipFrame(record, hint) || !hint) return nullptr;
  // The replay must not look like a paste: with paste_pending_ set, CreateLayoutAt would apply the
  // paste rules and then clear the flag. It is put aside and restored, so a waiting paste
  // survives.
  const bool pending = paste_pending_;
  paste_pending_ = false;
  DScnLayoutC* made = CreateLayoutAt(page, x, y, hint->width, hint->height, hint.get(), false);
  paste_pending_ = pending;
  hint.reset();
  if (made == nullptr) return nullptr;
  DScnFrameC* frame = made->GetFrame();
  if (frame != nullptr && frame->GetKind() == kFrameMessage && frame->GetParentList() != nullptr &&
      frame->GetParentList()->RemoveExtraMessageFrames()) {
    // The history asked to forget every step: it does so once the replay that called us ends.
    if (DScnUndoRedoC* undo = Undo()) undo->RemoveSteps(0, -1, true);
  }
  // The frame is first created and then moved to its recorded index, which restores its former
  // place in the stacking order.
  made->MoveFrameToLayer(this, index);
  if (frame != nullptr && frame->GetKind() == kFrameDrawing) PushRecentLayout(made);
  return made;
}

// ---- Text editing ------------------------------------------------------------------------------------------

bool ScreenViewControllerC::OpenTextEditor(DScnLayoutC* layout) {
  // Closes an editor that is still open, and so commits its step, before a new step begins.
  // Layouts other than text frames give false, with the former editor closed all the same.
  CloseTextEditor(nullptr);
  auto* text = dynamic_cast<DScnLayoutTextC*>(layout);
  if (text == nullptr || layout->GetFrameKind() != kFrameText || window_ == nullptr) return false;
  CtrlStrEditorC* editor = window_->MakeTextEditor();
  if (editor == nullptr) return false;
  edited_layout_ = layout;
  text->BeginEditText(this, *editor);
  if (!window_->ShowTextEditor(layout->GetViewRect())) {
    window_->DestroyTextEditor();
    edited_layout_ = nullptr;
    return false;
  }
  // Set only once the window has shown the editor. On the failure path above editor_ stays null,
  // so the rest of the view sees no editing in progress, and no undo step has begun.
  editor_ = editor;
  if (DScnUndoRedoC* undo = Undo()) {
    undo->BeginStep(kUndoContent);
    undo->AddSnapshot(layout, true, true);
  }
  // (A layout's own Invalidate takes its objects out of the view: only repaint here.)
  if (!layout->GetObjects().empty()) layout->GetObjects().front()->Invalidate();
  return true;
}

void ScreenViewControllerC::CloseTextEditor(DScnLayoutC* layout) {
  // Null closes whichever editor is open; a layout closes it only when it is the one being edited.
  if (editor_ == nullptr || (layout != nullptr && layout != edited_layout_)) return;
  DScnLayoutC* edited = edited_layout_;
  if (auto* text = dynamic_cast<DScnLayoutTextC*>(edited)) text->EndEditText(this, *editor_);
  // Both pointers are cleared before the window destroys the editor, so a nested call finds
  // nothing to close. The snapshot below follows EndEditText, so that it records the layout as the
  // edit left it.
  edited_layout_ = nullptr;
  editor_ = nullptr;
  if (window_ != nullptr) window_->DestroyTextEditor();
  if (DScnUndoRedoC* undo = Undo()) {
    undo->AddSnapshot(edited, false, true);
    undo->CommitStep(true, false);
  }
  if (edited != nullptr && !edited->GetObjects().empty()) edited->GetObjects().front()->Invalidate();
}

int ScreenViewControllerC::SelectedTextStyle(int which) const {
  FONT_INFO font;
  // The open editor's font goes before that of the selected frame. Alignment 1 and 2 have cases of
  // their own, and case 4 takes every other value, so exactly one of cases 4 to 6 is true for a
  // given font.
  if (editor_ != nullptr) {
    editor_->GetFontInfo(false, font);
  } else {
    DScnLayoutC* layout = GetTrackerLayout();
    if (layout == nullptr || !IsTextLike(layout->GetFrameKind())) return 0;
    layout->GetFontInfo(font);
  }
  switch (which) {
    case 0: return font.bold != 0;
    case 1: return font.italic != 0;
    case 2: return font.underline != 0;
    case 3: return font.vertical != 0;
    case 4: return font.align != 1 && font.align != 2;
    case 5: return font.align == 1;
    case 6: return font.align == 2;
    default: return 0;
  }
}

// ---- ScreenViewStateI ----------------------------------------------------------------------------------------

bool ScreenViewControllerC::IsSelectedFrameKind(int kind) {
  DScnLayoutC* layout = GetTrackerLayout();
  return layout != nullptr && layout->GetFrameKind() == kind;
}

int ScreenViewControllerC::GetSelectedLayoutFlag(int flag) {
  DScnLayoutC* layout = GetTrackerLayout();
  // Reads the font from the layout even while an editor is open, unlike SelectedTextStyle, and
  // answers 0 for frames that hold no text.
  if (layout == nullptr || !IsTextLike(layout->GetFrameKind())) return 0;
  FONT_INFO font;
  layout->GetFontInfo(font);
  switch (flag) {
    case 0: return font.bold != 0;
    case 1: return font.italic != 0;
    case 2: return font.underline != 0;
    default: return 0;
  }
}

bool ScreenViewControllerC::HasTextSelection() {
  if (editor_ == nullptr) return false;
  return editor_->document().HasSelection();
}

bool ScreenViewControllerC::HasAnswerFrame() {
  DScnBaseC* screen = GetScreen();
  return screen != nullptr && screen->HasAnswerFrame();
}

void ScreenViewControllerC::CopyFrames() { CopyScreenFrames(*this, GetProgramClipboard(), false); }

void ScreenViewControllerC::PasteFrames() { ScreenViewPaste(*this, GetProgramClipboard()); }

std::intptr_t ScreenViewControllerC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message == kViewPostedCommandMessage) {
    if (window_ != nullptr) window_->RunViewCommand(static_cast<int>(wparam));
    return 1;
  }
  // Messages other than the new-frame one go to the forward target, or give 0 when there is none.
  if (message != UM_VIEW_NEW_FRAME_FOLLOW_UP) return forward_ != nullptr ? forward_->SendMessage(message, wparam, lparam) : 0;
  auto* frame = FromParam<DScnFrameC>(lparam);
  // The frame may have gone while the message waited.
  if (!FrameAlive(frame) || frame->GetLayout() == nullptr) return 0;
  DScnLayoutC* layout = frame->GetLayout();
  if (layout->GetObjects().empty()) return 0;
  // The frame is selected first because SetEditMode finds the drawing through the tracker. A
  // wparam of 0 opens the text editor; another value starts drawing editing with no tool chosen.
  SelectObject(layout->GetObjects().front());
  if (wparam == 0) {
    OpenTextEditor(layout);
  } else {
    tool_ = 0;
    SetEditMode(1, -1, nullptr);
  }
  return 1;
}

// ---- Undo, redo, select all ----------------------------------------------------------------------------------

bool ScreenViewControllerC::CanUndo() {
  DScnUndoRedoC* undo = Undo();
  // Not offered during drawing or text editing: those hold a step that is begun but not yet
  // committed.
  return undo != nullptr && undo->CanUndo() && mode_ != 1 && editor_ == nullptr;
}

bool ScreenViewControllerC::CanRedo() {
  DScnUndoRedoC* undo = Undo();
  return undo != nullptr && undo->CanRedo() && mode_ != 1 && editor_ == nullptr;
}

void ScreenViewControllerC::OnEditUndo() { ReplayHistory(true); }

void ScreenViewControllerC::OnEditRedo() { ReplayHistory(false); }

void ScreenViewControllerC::ReplayHistory(bool back) {
  DScnUndoRedoC* undo = Undo();
  if (undo == nullptr) return;
  // The open gesture is committed before the lock is set. The selection, modes and hint go as
  // well, since the replay can delete or recreate the frames they point to.
  EndGesture();
  undo->SetLock(true);
  SetMultiSelection(false, {});
  EndMouseCapture();
  InvalidateView(true);
  mode_ = 0;
  sub_mode_ = -1;
  if (tracker_) tracker_->Reset();
  hint_.reset();
  // The order differs by direction. Undo replays the current step and then steps back; redo steps
  // forward first and replays the step it reaches. After step 3, undo replays 3 and stands at 2,
  // and redo moves to 3 and replays it.
  if (back) {
    undo->Undo(this);
    undo->StepBack();
  } else {
    undo->StepForward();
    undo->Redo(this);
  }
  undo->SetLock(false);
  InvalidateView(true);
}

void ScreenViewControllerC::OnEditSelectAll() {
  // Drawing editing passes the request to the layout, which selects its own shapes. In frame mode
  // the frames of list 0 except the page become the multi-selection, and the tracker lets go of
  // the single one.
  if (mode_ == 1) {
    DScnLayoutC* layout = GetTrackerLayout();
    if (layout == nullptr) layout = GetPageLayout();
    if (layout != nullptr && layout->GetFrameKind() == kFrameDrawing) layout->SelectAll();
    return;
  }
  std::vector<SDOSuperC*> all;
  for (SDOSuperC* object : lists_[0]) {
    DScnLayoutC* layout = LayoutOf(object);
    if (object->IsKind(SDOSuperC::kKindFrame) && layout != nullptr && layout != GetPageLayout()) all.push_back(object);
  }
  if (tracker_) tracker_->Reset();
  SetMultiSelection(true, all);
}

void ScreenViewControllerC::ResetEditState() {
  // Lets go of everything that points into the document before ClearContents runs. The order
  // matters at the start as well: the layout is found through the tracker, so it is told to cancel
  // before the reset.
  if (DScnLayoutC* layout = GetTrackerLayout()) layout->CancelMode(this, 0);
  CloseTextEditor(nullptr);
  SetMultiSelection(false, {});
  if (tracker_) tracker_->Reset();
  for (auto& list : lists_) {
    for (SDOSuperC* object : list) object->Invalidate();
    list.clear();
  }
  if (document_ != nullptr) document_->ClearContents();
  EndMouseCapture();
}

VRect ScreenViewControllerC::GetContentRect() {
  // Gives the page in device pixels at the current zoom. The document's page goes first; the
  // view's own screen is used when there is no document.
  VRect page{0, 0, 0, 0};
  if (document_ != nullptr) {
    page = document_->GetPageRect();
  } else if (DScnBaseC* screen = GetScreen()) {
    page = screen->GetPageRect();
  }
  return coord_ != nullptr ? coord_->LPtoDPRect(page) : page;
}

void ScreenViewControllerC::UpdateScrollSizes() {
  if (window_ != nullptr) window_->UpdateScrollSizes();
}

VSize ScreenViewControllerC::GetClientSize() const {
  return window_ != nullptr ? window_->GetClientSize() : VSize{backing_.width(), backing_.height()};
}

VPoint ScreenViewControllerC::GetScrollPosition() const {
  return window_ != nullptr ? window_->GetScrollPosition() : VPoint{0, 0};
}

bool ScreenViewControllerC::IsModified() {
  // Typing that still sits in the open editor counts as a change, even before it has reached the
  // document.
  if (editor_ != nullptr && editor_->IsModified()) return true;
  return document_ != nullptr && document_->GetModifiedRaw() != 0;
}

bool ScreenViewControllerC::GetInsertRect(VRect& rect) const {
  // The result is in root coordinates with ordered corners. It returns false and leaves `rect`
  // alone until both points are set.
  if (insert_start_.x == kNoValue || insert_end_.x == kNoValue) return false;
  rect = Normalized(insert_start_, insert_end_);
  return true;
}

// ---- Painting --------------------------------------------------------------------------------------------------

VRect ScreenViewControllerC::InsertDeviceRect() const {
  VRect r;
  if (!GetInsertRect(r) || coord_ == nullptr) return {0, 0, 0, 0};
  // Reverses ToRoot for a rectangle: root to local units, then to device pixels. Without an insert
  // under way it gives four zeros, which callers read as empty.
  const VRect local = coord_->RootToLocalRect(r);
  VRect device = coord_->LPtoDPRect(local);
  device.Normalize();
  return device;
}

bool ScreenViewControllerC::GhostSize(VSize& size) const {
  // A ghost exists only for picture and movie hints that did not come from the clipboard and that
  // name a size. Both dimensions have to be 0 for the size to count as missing.
  if (!hint_ || hint_->fromClipboard != 0) return false;
  int width = 0, height = 0;
  if (const auto* picture = dynamic_cast<const FRAME_HINT_PIC*>(hint_.get())) {
    width = picture->width;
    height = picture->height;
  } else if (const auto* movie = dynamic_cast<const FRAME_HINT_MOVIE*>(hint_.get())) {
    width = movie->width;
    height = movie->height;
  } else {
    return false;
  }
  if (width == 0 && height == 0) return false;
  size = coord_ != nullptr ? coord_->LPtoDPSize(width, height) : VSize{width, height};
  return true;
}

VRect ScreenViewControllerC::GhostRect() const {
  VSize size;
  if (ghost_origin_.x == kNoValue || !GhostSize(size)) return {0, 0, 0, 0};
  return {ghost_origin_.x, ghost_origin_.y, ghost_origin_.x + size.cx, ghost_origin_.y + size.cy};
}

void ScreenViewControllerC::MoveGhost(VPoint point) {
  VSize size;
  if (!GhostSize(size)) return;
  // The old place is invalidated before ghost_origin_ changes, since GhostRect computes from it.
  // With the grid on, the point is snapped in logical units and converted back to pixels.
  if (ghost_drawn_) InvalidateRect(Grown(GhostRect(), 1), true);
  VPoint origin = point;
  if (GridOn() && coord_ != nullptr) {
    const VPoint logical = ToLogical(point);
    const VPoint snapped = GetTracker()->SnapToGrid(logical.x, logical.y);
    origin = coord_->LPtoDPPoint(snapped.x, snapped.y);
  }
  ghost_origin_ = origin;
  ghost_drawn_ = true;
  InvalidateRect(Grown(GhostRect(), 1), true);
}

void ScreenViewControllerC::InvertFrame(Dc& dc, const VRect& rect) {
  if (rect.IsEmpty()) {
    // A band of no width or height is a line: invert it once.
    dc.InvertRect({rect.left, rect.top, std::max(rect.right, rect.left + 1), std::max(rect.bottom, rect.top + 1)});
    return;
  }
  // Inverts each border pixel once, because a corner inverted twice would vanish. For 0,0,10,5
  // these are row 0 and row 4 in full, then columns 0 and 9 from y 1 up to 4. A second call with
  // the same rectangle restores the picture.
  dc.InvertRect({rect.left, rect.top, rect.right, rect.top + 1});
  if (rect.bottom - 1 > rect.top) dc.InvertRect({rect.left, rect.bottom - 1, rect.right, rect.bottom});
  if (rect.bottom - 1 > rect.top + 1) {
    dc.InvertRect({rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1});
    if (rect.right - 1 > rect.left) dc.InvertRect({rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1});
  }
}

void ScreenViewControllerC::DrawList(Dc& dc, int list, const VRect* area) {
  if (list < 0 || list > 1) return;
  // Works on a copy: the loop goes by index, and drawing an object may change the view's list.
  std::vector<SDOSuperC*> objects = lists_[list];
  // The stacking order of the frames, when every frame object gives its key; the page's objects
  // stay underneath.
  DScnLayoutC* page = GetPageLayout();
  struct Keyed {
    SDOSuperC* object;
    int frame;
    int index;
  };
  std::vector<Keyed> keyed;
  // One object without a key is enough to give up sorting, and the list then keeps its order. The
  // page's objects take frame -1, so they sort below the frames.
  bool every = true;
  for (SDOSuperC* object : objects) {
    int frame = -1, index = -1;
    if (LayoutOf(object) == page) {
      frame = -1;
      index = page != nullptr ? page->IndexOfObject(object) : 0;
    } else if (!object->GetPaintOrder(frame, index)) {
      every = false;
      break;
    }
    keyed.push_back({object, frame, index});
  }
  if (every) {
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      return a.frame != b.frame ? a.frame < b.frame : a.index < b.index;
    });
    objects.clear();
    for (const Keyed& k : keyed) objects.push_back(k.object);
    // Written back so that HitTestObject, which reads the list from its end, agrees with what is
    // painted.
    lists_[list] = objects;
  }
  const bool printing = IsPrinting();
  VRect clip_box{0, 0, dc.width(), dc.height()};
  if (area != nullptr) clip_box = *area;
  for (size_t i = 0; i < objects.size(); ++i) {
    SDOSuperC* object = objects[i];
    if (object->IsKind(SDOSuperC::kKindTracker)) continue;
    DScnLayoutC* layout = LayoutOf(object);
    VRect clip = clip_box;
    // Objects are clipped to their layout's view rectangle. The page's own contents are the
    // exception and may use the whole painted area.
    if (layout != nullptr && !(layout == page && !object->IsKind(SDOSuperC::kKindFrame))) clip = layout->GetViewRect();
    // The margin of 4 matches the one used for the outline below, so a frame whose outline alone
    // reaches into the area is still drawn.
    if (area != nullptr && !Meets(Grown(clip, 4), *area)) continue;
    ClipTo(dc, clip, clip_box);
    const int saved = dc.SaveDC();
    object->Draw(&dc, 0);
    dc.RestoreDC(saved);
    // After a layout's last object: its outline's label, then the outline.
    const bool last = i + 1 == objects.size() || LayoutOf(objects[i + 1]) != layout;
    if (!last || layout == nullptr) continue;
    SDOSuperC* outline = nullptr;
    // Looks back from the last object to the layout's frame outline. The test j-- > 0 lets the
    // unsigned index reach 0 without wrapping around.
    for (size_t j = i + 1; j-- > 0;) {
      if (LayoutOf(objects[j]) != layout) break;
      if (objects[j]->IsKind(SDOSuperC::kKindFrame)) {
        outline = objects[j];
        break;
      }
    }
    auto* frame_outline = dynamic_cast<SDOFrameC*>(outline);
    if (frame_outline == nullptr) continue;
    // Outlines are an editing aid, so printing keeps them only for the page, the kinds 4 and 6 to
    // 10, and answer frames of the types 5, 6, 7 and 10. Labels are left out of print altogether.
    if (printing) {
      const int kind = layout->GetFrameKind();
      const int answer = layout->GetAnswerType();
      const bool keep = layout == page || kind == 4 || (kind >= 6 && kind <= 10) ||
                        (kind == kFrameAnswer && (answer == 5 || answer == 6 || answer == 7 || answer == 10));
      if (!keep) continue;
    }
    ClipTo(dc, Grown(layout->GetViewRect(), 4), clip_box);
    const int level = dc.SaveDC();
    if (!printing) frame_outline->DrawLabel(&dc);
    frame_outline->DrawOutline(&dc);
    dc.RestoreDC(level);
  }
  if (area != nullptr) {
    // Sets the clip back to the painted area, because DrawMarks comes next and must not touch
    // pixels outside it.
    ClipTo(dc, *area, *area);
  } else {
    dc.SelectClipRgn(nullptr);
  }
}

void ScreenViewControllerC::ClipTo(Dc& dc, const VRect& rect, const VRect& bounds) {
  // A clip of the rectangle itself: the drawing layer's regions cost what their box covers, so
  // the clip is never combined with one of the whole picture.
  const VPoint origin = dc.GetViewportOrg();
  VRect r{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top), std::min(rect.right, bounds.right),
          std::min(rect.bottom, bounds.bottom)};
  // An empty intersection selects an empty region, which hides everything; passing no region at
  // all would lift the clip instead. The offset is needed because clip regions are in device units
  // and do not follow the viewport origin: with origin (20,30), 0,0,100,50 becomes 20,30,120,80.
  if (r.IsEmpty()) r = {0, 0, 0, 0};
  r.Offset(origin.x, origin.y);
  const platform::gfx::Region region = platform::gfx::Region::FromRect(r);
  dc.SelectClipRgn(&region);
}

void ScreenViewControllerC::DrawMarks(Dc& dc) {
  if (tracker_ && tracker_->IsActive()) tracker_->Draw(&dc, 0);
  const VRect insert = InsertDeviceRect();
  if (!insert.IsEmpty() || (insert_start_.x != kNoValue && sub_mode_ == 1)) {
    const std::unique_ptr<platform::gfx::Pen> dotted = platform::gfx::Pen::Create(platform::gfx::PS_DOT, 0, RGB(0, 0, 0));
    const auto* old_pen = dc.SelectPen(dotted.get());
    const auto* old_brush = dc.SelectBrush(&platform::gfx::Brush::Null());
    dc.Rectangle(insert.left, insert.top, insert.right, insert.bottom);
    // The old brush and pen go back before `dotted` is destroyed at the end of the block, so the
    // device context does not keep a deleted pen.
    dc.SelectBrush(old_brush);
    dc.SelectPen(old_pen);
  }
  if (ghost_drawn_) {
    const VRect ghost = GhostRect();
    if (!ghost.IsEmpty()) InvertFrame(dc, ghost);
  }
  // The fill in Paint has wiped the band inside the area, so it is inverted there again. Outside
  // the clip the earlier inversion still stands, and EraseBand can remove the whole band in one
  // pass.
  if (!band_drawn_.IsEmpty()) InvertFrame(dc, band_drawn_);
}

bool ScreenViewControllerC::Paint(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (backing_.width() != width || backing_.height() != height) {
    if (!backing_.Resize(width, height)) return false;
    // The objects have not been drawn into a resized bitmap yet, so the whole of it becomes dirty.
    dirty_ = {0, 0, width, height};
  }
  VRect area = dirty_;
  area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width), std::min(area.bottom, height)};
  // Emptied before drawing starts: an invalidation made while the objects draw is then kept for
  // the next paint. An empty area still counts as success, and the bitmap stays as it is.
  dirty_ = {0, 0, 0, 0};
  last_painted_ = area;
  if (area.IsEmpty()) return true;
  Dc& dc = backing_.dc();
  ClipTo(dc, area, area);
  dc.FillSolidRect(area, RGB(128, 128, 128));
  DrawList(dc, 0, &area);
  DrawMarks(dc);
  dc.SelectClipRgn(nullptr);
  return true;
}

void ScreenViewControllerC::DrawPageForPrint(Dc& dc, const VCoordC* printer) {
  VPoint at{0, 0};
  if (printer != nullptr && coord_ != nullptr && printer->GetUnitMode() == VCoordC::kUnitTenthMillimetre) {
    const VPoint origin = printer->GetOrigin();
    // Converts the printer's origin from tenths of a millimetre to display pixels, with 254 of
    // them to the inch. An origin of 100 at 96 pixels per inch gives 9600 / 254, rounded to 38.
    at = {MulDiv(origin.x, coord_->GetResolutionX(), 254), MulDiv(origin.y, coord_->GetResolutionY(), 254)};
  }
  auto& print = GetScnPrintMan();
  // The flag is shared by the program, so its former value is put back, not simply false; a
  // surrounding print job keeps its state.
  const bool was_printing = print.printing;
  print.printing = true;
  const VPoint was_at = dc.SetViewportOrg(at.x, at.y);
  DrawListAtFullSize(dc);
  dc.SetViewportOrg(was_at.x, was_at.y);
  print.printing = was_printing;
}

void ScreenViewControllerC::DrawForPrint(Dc& dc) {
  // Leaves drawing editing and the selection for good, so that no selection marks get into the
  // output. The printing flag stays as the caller set it, unlike in DrawPageForPrint.
  tool_ = 0;
  if (tracker_ && tracker_->IsLocked()) tracker_->Unlock();
  mode_ = 0;
  sub_mode_ = -1;
  SetMultiSelection(false, {});
  DrawListAtFullSize(dc);
}

void ScreenViewControllerC::DrawListAtFullSize(Dc& dc) {
  if (coord_ == nullptr) return;
  // The layouts draw through the view's own coordinate object, so scroll, origin and zoom are
  // changed for the duration and have to be restored on each way out. An early return added
  // between here and the last setter would leave the view at 100 percent and unscrolled.
  const VPoint scroll = coord_->GetScrollPos();
  const VPoint origin = coord_->GetOrigin();
  const int zoom = coord_->GetZoom();
  coord_->SetScrollPos(0, 0);
  coord_->SetOrigin(0, 0);
  coord_->SetZoom(100);
  DrawList(dc, 0, nullptr);
  coord_->SetScrollPos(scroll.x, scroll.y);
  coord_->SetOrigin(origin.x, origin.y);
  coord_->SetZoom(zoom);
  InvalidateView(true);
}
