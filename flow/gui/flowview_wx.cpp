/*
 * Ties the flowchart's chart and its controller to the wxWidgets document/view classes. The
 * document owns the chart and passes opening, closing and activation to it; the view creates a
 * controller for that chart in OnCreate and forwards mouse, edit and message calls to it. In
 * return the controller gets the view, which provides scrolling, capture, cursor, menus and the
 * rubber band. Screen painting goes through the controller's offscreen picture, and invalid areas
 * are gathered and refreshed in one later step. The controller is missing until OnCreate has run,
 * so the view's methods test for it.
 */
#include "flow/gui/flowview_wx.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/app.h>
#include <wx/window.h>

#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "core/gui/contextmenu.h"
#include "core/scrollcodes.h"
#include "core/gui/cursors.h"
#include "core/gui/doctypes.h"
#include "flow/gui/coursedebug_dialog.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/gui/wx_paths.h"

// ---- The document -----------------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(FlowChartDocumentC, wxDocument);

// The chart reports title changes here, and they are put on both the wx document and the frame. A
// title may arrive before a view or frame exists; then only the document takes it.
FlowChartDocumentC::FlowChartDocumentC() {
  chart_.SetTitleSink([this](const std::string& title) {
    const wxString text = platform::ui::ToWx(title);
    SetTitle(text);
    if (wxView* view = GetFirstView()) {
      if (wxWindow* frame = view->GetFrame()) frame->SetLabel(text);
    }
  });
}

FlowChartDocumentC::~FlowChartDocumentC() {
  // The boxes go before the view's controller that they registered with.
  chart_.ClearContents();
}

// The pointer must have been a VViewBaseC* when it was turned into void*, since the cast back does
// not adjust an address taken from another base class. Null detaches the view and clears the
// chart's owner window.
void FlowChartDocumentC::AttachView(void* view) {
  view_ = static_cast<VViewBaseC*>(view);
  chart_.SetOwnerWindow(view_ != nullptr ? view_->GetFrame() : nullptr);
}

void FlowChartDocumentC::OnViewActivated(bool activate, void* activated, void* deactivated) {
  // The document knows its view by the controller the boxes registered with.
  void* own = chart_.GetView();
  // Only this document's own view is swapped for the pointer the chart knows; a pointer to another
  // view passes through unchanged. The chart can thus compare both arguments with its GetView().
  chart_.OnActivateView(activate, activated == view_ ? own : activated, deactivated == view_ ? own : deactivated);
}

bool FlowChartDocumentC::OnNewDocument() { return chart_.OnNewDocument() && wxDocument::OnNewDocument(); }

// The chart reads the file itself and wxDocument::OnOpenDocument is not called, so the file name,
// the modified flag and the view update are handled here. On failure all three are left as they
// were.
bool FlowChartDocumentC::OnOpenDocument(const wxString& filename) {
  if (!chart_.OnOpenDocument(platform::ui::InternalPathOf(filename))) return false;
  SetFilename(filename, true);
  Modify(false);
  UpdateAllViews();
  return true;
}

// If the chart refuses to close, the base class is not reached and the document stays open.
bool FlowChartDocumentC::OnCloseDocument() {
  if (!chart_.OnCloseDocument()) return false;
  return wxDocument::OnCloseDocument();
}

// ---- The view ---------------------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(VFlowChartC, VViewBaseC);

VFlowChartC::VFlowChartC() { BindEditCommands(); }

// The chart's boxes registered with this controller, so they are cleared before the controller_
// member is destroyed. If the chart already has another controller, its contents belong to that
// one and are kept.
VFlowChartC::~VFlowChartC() {
  if (auto* doc = dynamic_cast<FlowChartDocumentC*>(GetDocument())) {
    if (doc->Chart().GetFlowView() == controller_.get()) doc->Chart().ClearContents();
  }
}

// The controller is created and attached before the base class's OnCreate, so that overrides
// called from there already find it. A resolution reported as 0 or less falls back to 96 per axis.
bool VFlowChartC::OnCreate(wxDocument* doc, long flags) {
  auto* flowDoc = dynamic_cast<FlowChartDocumentC*>(doc);
  if (flowDoc == nullptr) return false;
  displayCoord_ = std::make_unique<VCoordC>();
  controller_ = std::make_unique<FlowChartControllerC>(flowDoc->Chart());
  const wxSize ppi = wxGetDisplayPPI();
  controller_->AttachView(this, displayCoord_.get(), ppi.x > 0 ? ppi.x : 96, ppi.y > 0 ? ppi.y : 96);
  return VViewBaseC::OnCreate(doc, flags);
}

void VFlowChartC::OnInitialUpdate() {
  VViewBaseC::OnInitialUpdate();
  UpdateScrollSizes();
}

void VFlowChartC::ResetEditState() {
  if (controller_) controller_->ResetEditState();
}

VRect VFlowChartC::GetContentRect() { return controller_ ? controller_->GetContentRect() : VRect{0, 0, 0, 0}; }

// The flag makes a nested call return at once, so a size change made during the controller's
// update cannot start another round.
void VFlowChartC::UpdateScrollSizes() {
  if (controller_ && !inScrollSizes_) {
    inScrollSizes_ = true;
    controller_->UpdateScrollSizes();
    inScrollSizes_ = false;
  }
}

void VFlowChartC::ApplyScrollSizes(int width, int height, bool reset_x, bool reset_y) {
  if (reset_x || reset_y) {
    const VPoint position = GetScrollPosition();
    // Scrolls back by the current position on the chosen axes: at (120, 40) with only reset_x set,
    // the step is (-120, 0). This is done before the new content size is set.
    OnScrollBy(reset_x ? -position.x : 0, reset_y ? -position.y : 0, true);
    RepaintAll();
  }
  SetContentSize(width, height);
}

void VFlowChartC::OnEditUndo() {
  if (controller_ && controller_->OnEditUndo()) RepaintAll();
}

void VFlowChartC::OnEditRedo() {
  if (controller_ && controller_->OnEditRedo()) RepaintAll();
}

void VFlowChartC::OnEditCopy() {
  if (controller_) controller_->OnEditCopy();
}

void VFlowChartC::OnEditCut() {
  if (controller_) controller_->OnEditCut();
}

void VFlowChartC::OnEditPaste() {
  if (controller_ && controller_->OnEditPaste()) RepaintAll();
}

void VFlowChartC::OnEditSelectAll() {
  if (controller_) controller_->SelectAll();
}

// Does nothing unless a test runner is registered and both controller and document exist.
void VFlowChartC::OnTestRun() {
  FlowCourseTestRunI* run = GetFlowCourseTestRun();
  auto* doc = dynamic_cast<FlowChartDocumentC*>(GetDocument());
  if (run == nullptr || !controller_ || doc == nullptr) return;
  run->RunCourseTest(doc->Chart(), controller_->TestRunItem());
}

void VFlowChartC::SetViewZoom(int percent) {
  if (controller_ && controller_->SetViewZoom(percent)) UpdateScrollSizes();
}

void VFlowChartC::LayoutForPrint(VCoordC* printCoord) {
  auto* doc = dynamic_cast<FlowChartDocumentC*>(GetDocument());
  if (doc != nullptr && controller_ && printCoord != nullptr) doc->Chart().Relayout(controller_.get(), printCoord);
}

void VFlowChartC::OnLButtonDown(unsigned keyFlags, VPoint point) {
  // The view base's icon drag is not wanted here: a press selects or starts a drag of boxes.
  if (controller_) controller_->OnLButtonDown(keyFlags, point);
}

void VFlowChartC::OnViewFocus(bool gained) {
  // The cast to ViewTargetI is made before the pointer is packed into an integer, so the receiver
  // must unpack it as that same type.
  SendToMainWindow(UM_VIEW_ACTIVATED, gained ? 1 : 0, AsLParam<ViewTargetI>(this));
}

// The key is turned into the Delete menu event, so it runs the handler bound in BindEditCommands.
// It is ignored while no parts are selected.
void VFlowChartC::OnViewKeyDown(int keyCode, unsigned keyFlags) {
  if (keyCode != WXK_DELETE || !controller_ || !controller_->IsSelectingParts()) return;
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandDelete));
  ProcessEvent(event);
}

// Messages are tried in order: the two handled here, then HandleCommandMessage, then the base
// class. Those handled by this class return 0.
std::intptr_t VFlowChartC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message == UM_FLOW_INSERT_DROPPED) {
    if (controller_) controller_->InsertDropped(static_cast<int>(wparam));
    RepaintAll();
    return 0;
  }
  if (message == UM_FLOW_TEST_RUN_FROM) {
    const char* id = FromParam<const char>(wparam);
    if (controller_) controller_->TestRunFrom(id != nullptr ? id : "");
    RepaintAll();
    return 0;
  }
  if (HandleCommandMessage(message, wparam, lparam)) return 0;
  return VViewBaseC::SendMessage(message, wparam, lparam);
}

void VFlowChartC::OnDraw(wxDC* dc) {
  if (dc == nullptr || !controller_) return;
  lastPrinted_ = false;
  if (!titleUpdated_) {
    // Set before the call, so that a redraw caused by the title update does not start it again.
    titleUpdated_ = true;
    if (ViewDocumentI* doc = GetViewDocument()) doc->UpdateTitle();
  }
  wxWindow* canvas = GetCanvas();
  auto* paint = dynamic_cast<wxPaintDC*>(dc);
  if (canvas == nullptr || paint == nullptr) return;
  std::unique_ptr<platform::gfx::Dc> out = platform::gfx::WindowPaintDc(*paint);
  if (!out) return;
  const wxSize client = canvas->GetClientSize();
  const wxRect box = canvas->GetUpdateRegion().GetBox();
  // The right and bottom edges lie one past the last pixel: a box at x 10 with width 50 gives 10
  // to 60. An empty update region means the whole client area.
  const VRect area = box.IsEmpty() ? VRect{0, 0, client.x, client.y}
                                   : VRect{box.x, box.y, box.x + box.width, box.y + box.height};
  if (!controller_->Paint(client.x, client.y, &area)) return;
  // The drag images go onto the offscreen picture before it is copied, so they reach the window
  // together with the boxes.
  controller_->PaintDragImages();
  controller_->GetOffscreen().PaintTo(*out, area);
  // The band is drawn on the window only, after the copy, and never enters the offscreen picture;
  // repainting its area without hasBand_ is enough to erase it. The + 1 includes both edges: 10 to
  // 20 is 11 pixels wide.
  if (hasBand_) {
    paint->SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    paint->SetBrush(*wxTRANSPARENT_BRUSH);
    paint->DrawRectangle(band_.left, band_.top, band_.right - band_.left + 1, band_.bottom - band_.top + 1);
  }
}

void VFlowChartC::OnPrint(wxDC* dc, wxObject*) {
  if (dc == nullptr || !controller_) return;
  std::unique_ptr<platform::gfx::Dc> out = platform::gfx::WxDcOver(*dc);
  if (!out) return;
  // The texts are sized for the printer the page was laid out for, also on a preview's picture.
  if (VCoordC* coord = GetPrintCoord()) out->SetResolution(coord->GetResolutionX(), coord->GetResolutionY());
  controller_->PaintPrint(*out);
  lastPrinted_ = true;
}

void VFlowChartC::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
  if (controller_) controller_->OnActivate(activate);
  VViewBaseC::OnActivateView(activate, activeView, deactiveView);
  if (activate) SendToMainWindow(UM_SET_STATUS_TEXT, AsWParam(""), 0);
}

void VFlowChartC::InvalidatePending() {
  // Everything a layout invalidates is repainted once, after it.
  if (flushQueued_) return;
  // Several calls during one event share a single flush: the first queues it, the others return
  // above until FlushInvalid clears the flag.
  flushQueued_ = true;
  CallAfter([this] { FlushInvalid(); });
}

void VFlowChartC::FlushInvalid() {
  // Cleared before the early return below; if it stayed set, InvalidatePending would never queue
  // another flush.
  flushQueued_ = false;
  VRect area;
  if (!controller_ || !controller_->TakeInvalidArea(area)) return;
  if (wxWindow* canvas = GetCanvas()) {
    // The area's right and bottom are taken as included, hence + 1. The background is not erased,
    // because the offscreen picture covers it.
    canvas->RefreshRect(wxRect(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1), false);
  }
}

void VFlowChartC::SetViewCursor(int cursor) {
  if (wxWindow* canvas = GetCanvas()) canvas->SetCursor(CursorOfIndex(cursor));
}

// Queued, so the command runs after the current event has been handled; SendViewCommand runs it
// before returning. QueueEvent takes ownership of the event.
void VFlowChartC::PostViewCommand(int command) {
  QueueEvent(new wxCommandEvent(wxEVT_MENU, WxIdOfCommand(command)));
}

void VFlowChartC::DeleteSelection() {
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandDelete));
  ProcessEvent(event);
}

// ---- Mouse, drag and drop ---------------------------------------------------------------------------

namespace {

// Shared by all flowchart views; while null, TrackContextMenu shows the real popup menu.
VFlowChartC::MenuTracker g_menu_tracker = nullptr;

}  // namespace

// Returns the previous tracker so that the caller can put it back.
VFlowChartC::MenuTracker VFlowChartC::SetMenuTracker(MenuTracker tracker) {
  MenuTracker previous = g_menu_tracker;
  g_menu_tracker = tracker;
  return previous;
}

void VFlowChartC::OnLButtonUp(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnLButtonUp(keyFlags, point);
}

void VFlowChartC::OnLButtonDblClk(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnLButtonDblClk(keyFlags, point);
}

void VFlowChartC::OnMouseMove(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnMouseMove(keyFlags, point);
}

void VFlowChartC::OnRButtonDown(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnRButtonDown(keyFlags, point);
}

void VFlowChartC::OnRButtonUp(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnRButtonUp(keyFlags, point);
}

// The band is dropped first, so the next paint no longer draws it. The capture is already gone and
// must not be released here.
void VFlowChartC::OnCaptureLost() {
  hasBand_ = false;
  if (controller_) controller_->OnCaptureLost();
}

wxDragResult VFlowChartC::OnDragOver(VPoint point) {
  return controller_ && controller_->OnPanelDragOver(point) ? wxDragCopy : wxDragNone;
}

void VFlowChartC::OnDragLeave() {
  if (controller_) controller_->OnPanelDragLeave();
}

bool VFlowChartC::OnDrop(std::int32_t value, VPoint point) {
  const bool taken = controller_ && controller_->OnPanelDrop(value, point);
  RepaintAll();
  return taken;
}

// Repeated calls have no further effect. The HasCapture tests matter because wxWidgets stacks
// captures and asserts on a release without one.
void VFlowChartC::SetMouseCapture(bool hold) {
  wxWindow* canvas = GetCanvas();
  if (canvas == nullptr) return;
  if (hold && !canvas->HasCapture()) canvas->CaptureMouse();
  if (!hold && canvas->HasCapture()) canvas->ReleaseMouse();
}

bool VFlowChartC::ScrollOneLine(int dx, int dy) {
  const int horizontal = dx < 0 ? SB_LINEUP : (dx > 0 ? SB_LINEDOWN : SB_NONE);
  const int vertical = dy < 0 ? SB_LINEUP : (dy > 0 ? SB_LINEDOWN : SB_NONE);
  // Both directions travel in one value, the horizontal code in the low byte and the vertical one
  // above it. For dx = 1, dy = 0 that is SB_LINEDOWN low and SB_NONE high.
  const bool moved = OnScroll((vertical << 8) | horizontal, 0, true);
  if (moved) RepaintAll();
  return moved;
}

// Nothing is drawn here: the old and new areas are refreshed and OnDraw paints the band from
// band_. A null erase suits the first band, a null draw ends it.
void VFlowChartC::DrawRubberBand(const VRect* erase, const VRect* draw) {
  wxWindow* canvas = GetCanvas();
  auto refresh = [canvas](const VRect& r) {
    if (canvas == nullptr) return;
    // Grows the area by one pixel on each side: 10 to 20 becomes x 9 with width 13, covering 9 to
    // 21.
    canvas->RefreshRect(wxRect(r.left - 1, r.top - 1, r.right - r.left + 3, r.bottom - r.top + 3), false);
  };
  if (erase != nullptr) refresh(*erase);
  hasBand_ = draw != nullptr;
  if (draw != nullptr) {
    band_ = *draw;
    refresh(*draw);
  }
}

// Leaves the argument untouched when there is no band.
bool VFlowChartC::GetRubberBand(VRect& band) const {
  if (hasBand_) band = band_;
  return hasBand_;
}

VPoint VFlowChartC::ClientToScreen(VPoint point) {
  wxWindow* canvas = GetCanvas();
  if (canvas == nullptr) return point;
  const wxPoint screen = canvas->ClientToScreen(wxPoint(point.x, point.y));
  return VPoint{screen.x, screen.y};
}

void VFlowChartC::SendViewCommand(int command) {
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
  ProcessEvent(event);
}

void VFlowChartC::BringMainWindowToFront() {
  if (wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr) top->Raise();
}

void VFlowChartC::SendInsertDropped(int kind) {
  SendMessage(UM_FLOW_INSERT_DROPPED, static_cast<std::uintptr_t>(kind), 0);
}

// Returns 0 on each path, so the result does not tell which command was chosen.
int VFlowChartC::TrackContextMenu(int index, bool gray_property, int x, int y) {
  std::unique_ptr<wxMenu> menu = LoadContextMenu(kContextMenuFlowchart, index);
  if (!menu) return 0;
  if (gray_property) {
    for (int command : {kCommandProperties, kCommandLineEndProperties}) {
      // Not every menu has both entries, and Enable asserts on an id it cannot find.
      if (menu->FindItem(WxIdOfCommand(command)) != nullptr) menu->Enable(WxIdOfCommand(command), false);
    }
  }
  if (g_menu_tracker != nullptr) {
    g_menu_tracker(*menu, x, y);
  } else {
    TrackPopupMenu(*menu, x, y);
  }
  return 0;
}

void InstallFlowchartGui() {
  SetDocumentClasses(kFlowchartDocType, wxCLASSINFO(FlowChartDocumentC), wxCLASSINFO(VFlowChartC));
  SetTestRunOptionsDialog(&RunCourseDebugDialog);
}

// Takes out the installed dialog, then puts it back if it is not this module's. The target() test
// compares the stored type, a plain function pointer with this signature, so a lambda set by
// someone else is restored.
void RemoveFlowchartGui() {
  TestRunOptionsDialog installed = SetTestRunOptionsDialog({});
  if (installed && installed.target<decltype(&RunCourseDebugDialog)>() == nullptr)
    SetTestRunOptionsDialog(std::move(installed));
}
