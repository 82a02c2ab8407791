#include "flow/gui/flowview_wx.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/window.h>

#include "core/gui/commandid.h"
#include "core/gui/cursors.h"
#include "core/gui/doctypes.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/gui/wx_paths.h"

namespace {

// The delete command of the flowchart's parts.
constexpr int kCommandDelete = 32800;

}  // namespace

// ---- The document -----------------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(FlowChartDocumentC, wxDocument);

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

void FlowChartDocumentC::AttachView(void* view) {
  view_ = static_cast<VViewBaseC*>(view);
  chart_.SetOwnerWindow(view_ != nullptr ? view_->GetFrame() : nullptr);
}

void FlowChartDocumentC::OnViewActivated(bool activate, void* activated, void* deactivated) {
  // The document knows its view by the controller the boxes registered with.
  void* own = chart_.GetView();
  chart_.OnActivateView(activate, activated == view_ ? own : activated, deactivated == view_ ? own : deactivated);
}

bool FlowChartDocumentC::OnNewDocument() { return chart_.OnNewDocument() && wxDocument::OnNewDocument(); }

bool FlowChartDocumentC::OnOpenDocument(const wxString& filename) {
  if (!chart_.OnOpenDocument(platform::ui::InternalPathOf(filename))) return false;
  SetFilename(filename, true);
  Modify(false);
  UpdateAllViews();
  return true;
}

bool FlowChartDocumentC::OnCloseDocument() {
  if (!chart_.OnCloseDocument()) return false;
  return wxDocument::OnCloseDocument();
}

// ---- The view ---------------------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(VFlowChartC, VViewBaseC);

VFlowChartC::VFlowChartC() { BindEditCommands(); }

VFlowChartC::~VFlowChartC() {
  if (auto* doc = dynamic_cast<FlowChartDocumentC*>(GetDocument())) {
    if (doc->Chart().GetFlowView() == controller_.get()) doc->Chart().ClearContents();
  }
}

bool VFlowChartC::OnCreate(wxDocument* doc, long flags) {
  auto* flowDoc = dynamic_cast<FlowChartDocumentC*>(doc);
  if (flowDoc == nullptr) return false;
  displayCoord_ = std::make_unique<VCoordC>();
  controller_ = std::make_unique<FlowChartControllerC>(flowDoc->Chart());
  const wxSize ppi = wxGetDisplayPPI();
  controller_->AttachView(this, displayCoord_.get(), ppi.x > 0 ? ppi.x : 96, ppi.y > 0 ? ppi.y : 96);
  controller_->SetCommandHost(this);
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

void VFlowChartC::OnTestRun() {
  FlowCourseTestRunI* run = GetFlowCourseTestRun();
  if (run == nullptr || !controller_) return;
  std::vector<std::string> names;
  controller_->GetSelectedNames(names);
  run->RunCourseTest(GetDocumentKey(), names.empty() ? std::string() : names[0]);
}

void VFlowChartC::SetViewZoom(int percent) {
  if (controller_ && controller_->SetViewZoom(percent)) UpdateScrollSizes();
}

void VFlowChartC::LayoutForPrint(VCoordC* printCoord) {
  auto* doc = dynamic_cast<FlowChartDocumentC*>(GetDocument());
  if (doc != nullptr && controller_ && printCoord != nullptr) doc->Chart().Relayout(controller_.get(), printCoord);
}

void VFlowChartC::OnLButtonDown(unsigned keyFlags, VPoint point) {
  if (!controller_) return;
  controller_->HitSelect(FlowChartControllerC::kHitPoint, keyFlags, point, VRect{point.x, point.y, point.x, point.y});
}

void VFlowChartC::OnViewFocus(bool gained) {
  SendToMainWindow(UM_VIEW_ACTIVATED, gained ? 1 : 0, AsLParam<ViewTargetI>(this));
}

void VFlowChartC::OnViewKeyDown(int keyCode, unsigned keyFlags) {
  if (keyCode != WXK_DELETE || !controller_ || !controller_->IsSelectingParts()) return;
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandDelete));
  ProcessEvent(event);
}

std::intptr_t VFlowChartC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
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
  const VRect area = box.IsEmpty() ? VRect{0, 0, client.x, client.y}
                                   : VRect{box.x, box.y, box.x + box.width, box.y + box.height};
  if (!controller_->Paint(client.x, client.y, &area)) return;
  controller_->GetOffscreen().PaintTo(*out, area);
}

void VFlowChartC::OnPrint(wxDC* dc, wxObject*) {
  if (dc == nullptr || !controller_) return;
  std::unique_ptr<platform::gfx::Dc> out = platform::gfx::WxDcOver(*dc);
  if (!out) return;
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
  flushQueued_ = true;
  CallAfter([this] { FlushInvalid(); });
}

void VFlowChartC::FlushInvalid() {
  flushQueued_ = false;
  VRect area;
  if (!controller_ || !controller_->TakeInvalidArea(area)) return;
  if (wxWindow* canvas = GetCanvas()) {
    canvas->RefreshRect(wxRect(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1), false);
  }
}

void VFlowChartC::SetViewCursor(int cursor) {
  if (wxWindow* canvas = GetCanvas()) canvas->SetCursor(CursorOfIndex(cursor));
}

void VFlowChartC::PostViewCommand(int command) {
  QueueEvent(new wxCommandEvent(wxEVT_MENU, WxIdOfCommand(command)));
}

void VFlowChartC::DeleteSelection() {
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandDelete));
  ProcessEvent(event);
}

void InstallFlowchartGui() {
  SetDocumentClasses(kFlowchartDocType, wxCLASSINFO(FlowChartDocumentC), wxCLASSINFO(VFlowChartC));
}
