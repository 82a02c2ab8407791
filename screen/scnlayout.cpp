/*
 * Represents one frame in the view and passes commands between the two. The layout owns its
 * drawing objects, with the frame's outline first in objects_; UpdateOutline creates or refreshes
 * it, and StyleKindOutline can then adapt it to the frame's kind. Stacking, resizing and property
 * commands are handed on to the frame, its root's screen or an installed dialog. Each layout is
 * registered under its handle from construction to destruction, so a holder of the handle can find
 * out whether it still lives.
 */
#include "screen/scnlayout.h"

#include <algorithm>
#include <unordered_map>

#include "content/drawing/illustcore.h"
#include "content/drawing/sdoframe.h"
#include "content/drawing/sdorubber.h"
#include "content/drawing/sdosuper.h"
#include "content/richtext/textmeasure.h"
#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "markup/screenfiles/contentops.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/layoutrules.h"
#include "core/scndialogs.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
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

// View, frame and coordinate level are borrowed; the destructor deletes only the drawing objects.
DScnLayoutC::DScnLayoutC(VScreenC* view, DScnFrameC* frame, VCoordC* coordinates)
    : view_(view), frame_(frame), coordinates_(coordinates), handle_(++Registry().last) {
  Registry().live[handle_] = this;
}

DScnLayoutC::~DScnLayoutC() {
  // The handle goes first, so FromHandle already gives null while the objects are being removed.
  Registry().live.erase(handle_);
  // Not virtual here: the kinds' tables are gone, the base removes what is left.
  DScnLayoutC::RemoveObjects(true);
  for (SDOSuperC* object : objects_) delete object;
  objects_.clear();
}

// The handle of a destroyed layout gives null and cannot reach a later layout. So does 0, because
// the counter is raised before its first use.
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
  // Only the frame's size is used: in the layout's own level the frame starts at 0, 0.
  return coordinates_->LPtoDPRect(0, 0, r.Width(), r.Height());
}

void DScnLayoutC::InvalidateObjects() {
  // Detach takes an object out of its view's list once and remembers that it did.
  for (SDOSuperC* object : objects_) object->Detach();
}

void DScnLayoutC::UpdateOutline(VScreenC* view) {
  if (frame_ == nullptr || view == nullptr) return;
  // The first object survives this call and is reused below, so the outline keeps its address from
  // one update to the next.
  RemoveObjects(false);
  if (objects_.empty()) objects_.push_back(new SDOFrameC(this, view, coordinates_));
  SDOSuperC* outline = objects_.front();
  outline->SetFill(1, frame_->GetBackColor());
  const VRect rect = frame_->GetRect();
  VRect local{0, 0, rect.Width(), rect.Height()};
  if (coordinates_ != nullptr) local = coordinates_->LocalToRootRect(local);
  const VRect page = frame_->GetPageRect();
  // The outline reaches at least to the page's right and bottom edges. For a frame from 100 to 300
  // the width is 540 when the page ends at 640, and 200 when it ends at 250.
  const int width = std::max(local.right, page.right) - local.left;
  const int height = std::max(local.bottom, page.bottom) - local.top;
  outline->SetOutlineFlag(1);
  outline->SetRectangle(0, 0, width, height);
  // InvalidateObjects may have detached the outline, so each update attaches it again.
  outline->Attach();
  view->UpdateScrollSizes();
}

bool DScnLayoutC::EditScreenPropertiesOfFrame(VScreenC* view) {
  if (view == nullptr || frame_ == nullptr) return false;
  DScnFrameC* root = frame_->GetRoot();
  DScnBaseC* screen = root != nullptr ? root->GetScreen() : nullptr;
  DScreenC* document = screen != nullptr ? screen->GetDocument() : nullptr;
  if (document == nullptr) return false;
  const bool answers = frame_->HasAnswerClickAreas();
  return document->EditScreenProperties(view, frame_->GetScreenName(), answers ? AsWParam(frame_) : 0, !answers, 0);
}

void DScnLayoutC::StyleKindOutline() {
  if (frame_ == nullptr || objects_.empty()) return;
  // A value still negative after the call leaves the fill alone; the label is set either way.
  int fill_on = -1;
  std::string label;
  if (!GetKindOutlineStyle(frame_->GetKind(), frame_->GetIndex(), fill_on, label)) return;
  auto* outline = dynamic_cast<SDOFrameC*>(objects_.front());
  if (outline == nullptr) return;
  if (fill_on >= 0) {
    outline->SetFill(fill_on, 0xFFFFFF);
    outline->Invalidate();
  }
  outline->SetLabel(label);
}

// Removes from the end so that the outline at the front survives unless `all` is set. Each object
// is detached before deletion, or the view's list would keep a pointer to freed memory.
void DScnLayoutC::RemoveObjects(bool all) {
  while (objects_.size() > 1) {
    SDOSuperC* object = objects_.back();
    objects_.pop_back();
    object->Detach();
    delete object;
  }
  if (all && !objects_.empty()) {
    objects_.front()->Detach();
    delete objects_.front();
    objects_.clear();
  }
}

// An empty result covers a cancelled dialog, a media kind without a filter and missing dialogs
// alike; copy_choice then keeps the caller's value.
std::string DScnLayoutC::ChooseObjectFile(int media_kind, const std::string& initial, int& copy_choice) {
  std::string filter, extension;
  if (!GetMediaFileFilter(media_kind, filter, extension) || filter.empty() || extension.empty()) return std::string();
  ScreenDialogsI* dialogs = GetScreenDialogs();
  std::unique_ptr<DlgFileSelectC> dialog = dialogs != nullptr ? dialogs->MakeFileSelect() : nullptr;
  if (!dialog) return std::string();
  AppEnvManC& env = GetAppEnv();
  std::string folder = env.GetDefaultObjDir();
  // A trail byte 0x5C ends "表", not the folder: only a separator of its own counts.
  if (!folder.empty()) folder = AddTrailingSeparator(folder);
  dialog->SetData(filter, extension, folder);
  if (dialog->DoModal(view_ != nullptr ? view_->GetOwnerWindow() : nullptr) != platform::ui::IDOK) return std::string();
  const std::string path = dialog->GetPathName();
  if (path.empty()) return std::string();
  // The folder is stored only once a file has been chosen, so cancelling does not change where the
  // next dialog starts.
  env.SetDefaultObjDir(RemoveTrailingSeparator(GetPathFolder(path)));
  copy_choice = dialog->GetCopyChoice();
  return path;
}

bool DScnLayoutC::ShowOrderList(VScreenC* view, SDOSuperC* object) {
  if (frame_ == nullptr) return false;
  return frame_->ShowOrderDialog(view, this);
}

// In these four commands the frame moves as a whole, whichever of its objects was picked, so the
// layout is passed on instead of the object.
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
  if (frame_ != nullptr && frame_->GetKind() == 1) {
    const auto* facet = dynamic_cast<const DrawingFrameFacet*>(frame_);
    const auto* shape = dynamic_cast<const SDORubberC*>(object);
    if (facet != nullptr && shape != nullptr && facet->GetDrawing() != nullptr) {
      const int index = facet->GetDrawing()->IndexOfShape(shape);
      // Shapes of a drawing are numbered after the layout's own objects: with one outline, the
      // drawing's shape 2 gets 3. A shape the drawing does not know falls through to the search in
      // objects_.
      if (index >= 0) return index + static_cast<int>(objects_.size());
    }
  }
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
  // Without a frame both sides are the lowest int, so a comparison against them never limits a
  // size.
  return frame_ != nullptr ? frame_->GetMinSize() : VSize{static_cast<int>(0x80000000), static_cast<int>(0x80000000)};
}

std::string DScnLayoutC::GetFileName() const { return frame_ != nullptr ? frame_->GetFileName() : std::string(); }

// The colour is filled in even when transparent is 1, so the flag has to be looked at first.
void DScnLayoutC::GetBackground(int& transparent, COLORREF& colour) const {
  transparent = HasFrameBackground() ? 0 : 1;
  colour = GetFrameBackColor();
}

void DScnLayoutC::ResizeFrameBy(SDOViewI* view, int left, int top, int right, int bottom) {
  VScreenC* screen_view = dynamic_cast<VScreenC*>(view);
  if (screen_view == nullptr || frame_ == nullptr) return;
  frame_->ResizeBy(screen_view, left, top, right, bottom);
  DScnFrameC* root = frame_->GetRoot();
  // The root frame is fitted after the resize so that the fit works with the frame's new
  // rectangle.
  if (root != nullptr && root->GetScreen() != nullptr) root->GetScreen()->FitRootFrame(screen_view);
}

void DScnLayoutC::OnDoubleClick(SDOViewI* view, int x, int y) {
  if (VScreenC* screen_view = dynamic_cast<VScreenC*>(view)) OnLButtonDblClk(screen_view, x, y);
}

int DScnLayoutC::GetFramePosition() const {
  if (frame_ == nullptr) return -1;
  // A frame outside any list counts as position 0, while -1 means no frame or one its list does
  // not hold.
  if (frame_->GetParentList() == nullptr) return 0;
  return frame_->GetParentList()->IndexOf(frame_);
}

void DScnLayoutC::MoveFrameToViewOrigin(VScreenC* view, DScnFrameC* frame) {
  if (frame == nullptr) return;
  // The frame's position is in its parent's units: the level its own level hangs from.
  VCoordC* level = frame->GetCoordinates() != nullptr ? frame->GetCoordinates()->GetParent() : nullptr;
  if (level == nullptr) level = coordinates_;
  if (level == nullptr) return;
  // Device point 0, 0 is the view's upper left corner, so in a scrolled view the frame goes to the
  // visible corner and not to the page's.
  const VPoint origin = level->DPtoLPPoint(0, 0);
  frame->OnMove(view, origin.x, origin.y);
}

bool DScnLayoutC::EditBackgroundSound(VScreenC* view) {
  if (frame_ == nullptr) return false;
  // The program's background, sound and click-action dialogs, installed at start-up.
  ContentDialogsI* content = GetContentDialogs();
  if (content == nullptr) return false;
  // A dialog that reports no success leaves here, so the screen is not marked modified for
  // nothing.
  if (!EditScreenBgSound(*content, view != nullptr ? view->GetOwnerWindow() : nullptr, frame_->GetScreenName())) {
    return false;
  }
  frame_->MarkScreenModified();
  return true;
}

bool DScnLayoutC::ShowContextMenu(VScreenC* view, int x, int y) {
  const int kind = GetFrameKind();
  // Tested before the general lookup, because a drawing in edit mode has a menu of its own.
  if (kind == 1 && view != nullptr && view->IsEditMode(1)) return ShowDrawingContextMenu(x, y);
  const int submenu = FrameContextSubmenu(kind);
  LayoutMenusI* menus = GetLayoutMenus();
  if (submenu < 0 || menus == nullptr) return false;
  return menus->ShowFrameMenu(submenu, x, y);
}

bool DScnLayoutC::ShowDrawingContextMenu(int x, int y) {
  LayoutMenusI* menus = GetLayoutMenus();
  return menus != nullptr && menus->ShowDrawingMenu(x, y);
}

bool DScnLayoutC::ImportClickAreaFiles(VScreenC* view, DScnFrameC* frame, const std::vector<ClickAreaInfoC>& actions) {
  if (frame == nullptr) return false;
  // Paths are changed in a copy that reaches the frame only after the loop, so an early return
  // cannot leave it with half the paths replaced.
  std::vector<ClickAreaInfoC> working = actions;
  const std::string screen_id = frame->GetScreenName();
  for (ClickAreaInfoC& action : working) {
    if (action.GetOption() != 3) continue;
    std::string file;
    // Both values are read only to be handed back to SetObjectFile, so that a new path does not
    // alter them.
    int underline = 1;
    int external_player = 1;
    action.GetObjectFile(file, underline, external_player);
    if (file.empty()) continue;
    std::string placed;
    // One refused or failed file abandons the whole import: the frame keeps its old actions.
    if (!PlaceMediaFile(file, action.GetCopyFlag(), screen_id, true, placed)) return false;
    // A placed name differing from the old one only in case counts as the same file and is not
    // rewritten.
    if (!EqualsNoCaseMb(placed, file)) action.SetObjectFile(placed, underline, external_player);
  }
  frame->SetClickAreaActions(working);
  return true;
}

VSize DScnLayoutC::MeasureShapeText(const std::string& text, const FONT_INFO& font) const {
  // The font's height in the level's logical units: tenths of a point at the level's resolution.
  const int dpi = coordinates_ != nullptr ? coordinates_->GetResolutionY() : 96;
  // 720 is 72 points per inch times ten, and adding 360 rounds to the nearest unit. Size 110 at 96
  // dpi gives (10560 + 360) / 720 = 15, and size 100 gives 13.
  const int height = (font.size * dpi + 360) / 720;
  if (text.empty() || height <= 0) return {0, 0};
  TextMeasureC measure;
  VSize total{0, 0};
  std::size_t start = 0;
  // Measures line by line, adding the heights and keeping the widest line. A final line break
  // opens one more empty line, so "ab" with a break after it counts as two lines.
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line still takes the font's height.
    measure.SetText(nullptr, line.empty() ? " " : line.c_str());
    measure.SetFont(nullptr, font.faceName.empty() ? nullptr : font.faceName.c_str(), 0, height, font.bold != 0,
                    font.italic != 0, false);
    const VSize extent = measure.GetExtent(nullptr, 0);
    // A line that cannot be measured voids the whole result, so the caller gets 0, 0 and not a
    // partial sum.
    if (extent.cx == 0 && extent.cy == 0) return {0, 0};
    // An empty line was measured as a space, whose width must not count.
    total.cx = std::max(total.cx, line.empty() ? 0 : extent.cx);
    total.cy += extent.cy;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return total;
}
