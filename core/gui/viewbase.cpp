#include "core/gui/viewbase.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/docmdi.h>
#include <wx/print.h>
#include <wx/scrolbar.h>
#include <wx/window.h>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/editprofile.h"
#include "core/gui/childframe.h"
#include "core/gui/commandid.h"
#include "core/gui/commandupdate.h"
#include "core/gui/doctypes.h"
#include "core/gui/scrollevents.h"
#include "platform/gui/wx_paths.h"

namespace {

constexpr int kZoomPercents[] = {25, 50, 75, 100, 125, 150, 200};

unsigned MouseKeyFlags(const wxMouseEvent& event) {
  unsigned flags = 0;
  if (event.LeftIsDown()) flags |= MK_LBUTTON;
  if (event.RightIsDown()) flags |= MK_RBUTTON;
  if (event.MiddleIsDown()) flags |= MK_MBUTTON;
  if (event.ShiftDown()) flags |= MK_SHIFT;
  if (event.ControlDown()) flags |= MK_CONTROL;
  return flags;
}

// The drawing area: paints through the view and tells it its size, the wheel and the mouse.
// The view may go before the window does; then the window does nothing more.
class ViewCanvas : public wxWindow {
 public:
  ViewCanvas(wxWindow* parent, std::shared_ptr<VViewBaseC*> view)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
        view_(std::move(view)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      if (VViewBaseC* view = *view_) view->OnDraw(&dc);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      const wxSize size = GetClientSize();
      if (VViewBaseC* view = *view_) view->OnClientSize(size.x, size.y);
    });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
      if (VViewBaseC* view = *view_) view->OnWheel(event.GetWheelRotation());
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
      // Focus and the rest of the default handling still happen.
      event.Skip();
      if (VViewBaseC* view = *view_) view->OnLButtonDown(MouseKeyFlags(event) | MK_LBUTTON, VPoint{event.GetX(), event.GetY()});
    });
    // The rest of the mouse; the default handling still happens.
    auto forward = [this](const wxEventTypeTag<wxMouseEvent>& type, void (VViewBaseC::*handler)(unsigned, VPoint),
                          unsigned button) {
      Bind(type, [this, handler, button](wxMouseEvent& event) {
        event.Skip();
        if (VViewBaseC* view = *view_) {
          (view->*handler)(MouseKeyFlags(event) | button, VPoint{event.GetX(), event.GetY()});
        }
      });
    };
    forward(wxEVT_LEFT_UP, &VViewBaseC::OnLButtonUp, 0);
    forward(wxEVT_LEFT_DCLICK, &VViewBaseC::OnLButtonDblClk, MK_LBUTTON);
    forward(wxEVT_MOTION, &VViewBaseC::OnMouseMove, 0);
    forward(wxEVT_RIGHT_DOWN, &VViewBaseC::OnRButtonDown, MK_RBUTTON);
    forward(wxEVT_RIGHT_UP, &VViewBaseC::OnRButtonUp, 0);
    // wx requires a window that captured the mouse to hear of its loss.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
      if (VViewBaseC* view = *view_) view->OnCaptureLost();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
      event.Skip();
      if (VViewBaseC* view = *view_) view->OnViewFocus(true);
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
      event.Skip();
      if (VViewBaseC* view = *view_) view->OnViewFocus(false);
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
      unsigned flags = 0;
      if (event.ShiftDown()) flags |= MK_SHIFT;
      if (event.ControlDown()) flags |= MK_CONTROL;
      if (VViewBaseC* view = *view_) view->OnViewKeyDown(event.GetKeyCode(), flags);
      // A key the view used is done; any other goes on to the menus' keys and the toolkit.
      VViewBaseC* view = *view_;
      if (view == nullptr || !view->TookViewKey()) event.Skip();
    });
  }

 private:
  std::shared_ptr<VViewBaseC*> view_;
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VViewBaseC, wxView);

VViewBaseC::VViewBaseC() : self_(std::make_shared<VViewBaseC*>(this)) { BindCommands(); }

VViewBaseC::~VViewBaseC() {
  *self_ = nullptr;
  // The drop target would still name this view.
  if (canvas_) canvas_->SetDropTarget(nullptr);
  if (registered_) SendToMainWindow(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(this), 0);
}

void VViewBaseC::BindCommands() {
  auto on = [this](int command, auto handler) {
    Bind(wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, WxIdOfCommand(command));
  };
  on(kCommandSaveAll, [] { SendToMainWindow(UM_SAVE_ALL, 0, 0); });
  on(kCommandFlowTestRun, [this] { OnTestRun(); });
  on(kCommandChangeDescription, [this] {
    if (ViewDocumentI* doc = GetViewDocument()) doc->ChangeDescription();
  });
  on(kCommandPreviewScreen, [this] {
    if (ViewDocumentI* doc = GetViewDocument()) doc->Preview(std::string());
  });
  on(kCommandGrid, [this] { ToggleGrid(); });
  for (int command = kCommandEditBar; command <= kCommandClickTextBar; ++command)
    on(command, [this, command] { ToggleBar(command - kCommandEditBar + 1); });
  on(kCommandTreePanel, [this] { ToggleBar(9); });
  for (int command = kCommandZoom25; command <= kCommandZoom200; ++command)
    on(command, [this, command] {
      if (!IsViewType(1)) return;
      SetViewZoom(kZoomPercents[command - kCommandZoom25]);
      RepaintAll();
    });
  on(kCommandProperties, [this] { OnEditProperties(); });
  on(kCommandPrint, [this] { Print(true); });
  on(kCommandPrintDirect, [this] { Print(false); });
  on(kCommandPrintPreview, [this] { Preview(); });
  on(kCommandLearningControl, [] {});
  for (int command = kCommandNewGroup; command <= kCommandNewMetafileGroup; ++command)
    on(command, [this, command] { OnInsertFlowPart(command); });
  on(kCommandCopy, [this] { OnEditCopy(); });
  on(kCommandCut, [this] { OnEditCut(); });
  on(kCommandPaste, [this] { OnEditPaste(); });
  on(kCommandSelectAll, [this] { OnEditSelectAll(); });
  on(kCommandUndo, [this] { OnEditUndo(); });
  on(kCommandRedo, [this] { OnEditRedo(); });
  // The commands that open the start and end screens and the dialogs of the course, the
  // environment, the styles and the variable usage; their menu items stay disabled while the
  // program has no such dialog.
  for (int command : kViewSharedCommands) {
    on(command, [this, command] {
      if (ViewSharedCommandsI* commands = GetViewSharedCommands()) commands->RunCommand(command, *this);
    });
  }
  // Every command of the program's range and the standard commands of both views are decided by
  // the command enable-state rules; the shared commands above also need the dialog they open to
  // be part of the program. The rules still decide where they work: the start and end screens,
  // for one, belong to a flowchart's screen group, and a screen's view has none.
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) {
    const int command = CommandOfWxId(event.GetId());
    if (IsViewSharedCommand(command)) {
      ViewSharedCommandsI* commands = GetViewSharedCommands();
      if (!commands || !commands->IsCommandAvailable(command)) {
        event.Enable(false);
        return;
      }
    }
    OnCommandStateUpdate(event);
  }, WxIdOfCommand(kFirstRuledCommand), WxIdOfCommand(kLastRuledCommand));
  BindCommandStateList(*this,
                       {kCommandFileSave, kCommandPrint, kCommandPrintPreview, kCommandExit, kCommandUndo, kCommandRedo,
                        kCommandCut, kCommandCopy, kCommandPaste, kCommandToolBar, kCommandStatusBar, kCommandCascade,
                        kCommandTile, kCommandArrangeIcons, kCommandHelpTopics, kCommandAbout});
}

void VViewBaseC::OnTestRun() {
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!main) return;
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandCourseTestRun));
  event.SetEventObject(main);
  main->GetEventHandler()->ProcessEvent(event);
}

bool VViewBaseC::IsModified() {
  ViewDocumentI* doc = GetViewDocument();
  return doc && doc->IsModified();
}

std::string VViewBaseC::GetDocumentKey() {
  ViewDocumentI* doc = GetViewDocument();
  return doc ? doc->GetDocumentKey() : std::string();
}

void VViewBaseC::SetDocumentModified() {
  if (ViewDocumentI* doc = GetViewDocument()) doc->SetModified();
}

bool VViewBaseC::OpenDocumentFile(const std::string& path) {
  wxDocManager* manager = GetDocument() ? GetDocument()->GetDocumentManager() : wxDocManager::GetDocumentManager();
  const wxString native = platform::ui::WxPathOf(path);
  return manager && !native.empty() && manager->CreateDocument(native, wxDOC_SILENT) != nullptr;
}

ViewDocumentI* VViewBaseC::GetViewDocument() { return dynamic_cast<ViewDocumentI*>(GetDocument()); }

void VViewBaseC::RunPropertiesCommand() {
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(kCommandProperties));
  ProcessEvent(event);
}

void VViewBaseC::RepaintAll() {
  if (canvas_) canvas_->Refresh(true);
}

void VViewBaseC::CloseDocument() {
  wxDocument* doc = GetDocument();
  if (!doc) return;
  // The document and with it this view may be gone when this returns.
  if (wxDocManager* manager = doc->GetDocumentManager())
    manager->CloseDocument(doc);
  else if (doc->Close())
    doc->DeleteAllViews();
}

std::intptr_t VViewBaseC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::intptr_t result = 0;
  DispatchViewMessage(*this, message, wparam, lparam, &result);
  return result;
}

bool VViewBaseC::OnScroll(int code, int position, bool doScroll) {
  const VPoint target = ScrollCodeTarget(code, position, scroll_.position, GetContentRect(), scroll_.page);
  return OnScrollBy(target.x - scroll_.position.x, target.y - scroll_.position.y, doScroll);
}

bool VViewBaseC::OnScrollBy(int dx, int dy, bool doScroll) {
  ViewScrollState moved = scroll_;
  if (!ScrollViewBy(moved, dx, dy)) return false;
  if (doScroll) {
    if (canvas_)
      canvas_->ScrollWindow(scroll_.position.x - moved.position.x, scroll_.position.y - moved.position.y);
    scroll_.position = moved.position;
    if (displayCoord_) displayCoord_->SetScrollPos(moved.position.x, moved.position.y);
  }
  UpdateScrollSizes();
  UpdateBars();
  return true;
}

void VViewBaseC::OnWheel(int wheelDelta) {
  const int amount = WheelScrollAmount(wheelDelta);
  OnScroll((SB_THUMBTRACK << 8) | SB_NONE, scroll_.position.y - amount, true);
}

void VViewBaseC::SetContentSize(int width, int height) {
  scroll_.content = VSize{width, height};
  UpdateBars();
}

void VViewBaseC::OnClientSize(int width, int height) {
  scroll_.page = VSize{width, height};
  UpdateScrollSizes();
  UpdateBars();
}

void VViewBaseC::UpdateBars() {
  if (vbar_)
    vbar_->SetScrollbar(scroll_.position.y, scroll_.page.cy, std::max(scroll_.content.cy, scroll_.page.cy),
                        scroll_.page.cy);
  if (hbar_)
    hbar_->SetScrollbar(scroll_.position.x, scroll_.page.cx, std::max(scroll_.content.cx, scroll_.page.cx),
                        scroll_.page.cx);
}

void VViewBaseC::OnBarScroll(wxScrollEvent& event, bool vertical) {
  const int code = ScrollCodeOf(event.GetEventType());
  if (code == SB_NONE) return;
  const int codes = vertical ? (code << 8) | SB_NONE : (SB_NONE << 8) | code;
  OnScroll(codes, event.GetPosition(), true);
}

void VViewBaseC::ToggleGrid() {
  EditProfileC* profile = GetAppEnv().GetEditProfile();
  bool grid, toolBar, partsToolBar, statusBar, partsBar;
  profile->GetBarFlags(&grid, &toolBar, &partsToolBar, &statusBar, &partsBar);
  profile->SetBarFlags(!grid, toolBar, partsToolBar, statusBar, partsBar);
  SendToMainWindow(UM_SET_STATUS_POS, 0, 0);
  RepaintAll();
}

void VViewBaseC::ToggleBar(int bar) {
  const bool visible = SendToMainWindow(UM_IS_BAR_VISIBLE, bar, 0) != 0;
  SendToMainWindow(UM_SHOW_BAR, bar, visible ? 0 : 1);
}

wxFrame* VViewBaseC::CreateChildFrame(wxDocument* doc) {
  wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxFrame* frame = nullptr;
  if (auto* parent = dynamic_cast<wxDocMDIParentFrame*>(top)) {
    const ChildFrameC::Kind kind = DocumentTypeOf(doc->GetDocumentTemplate()) == kScreenDocType
                                       ? ChildFrameC::Kind::kScreen
                                       : ChildFrameC::Kind::kFlowchart;
    frame = new ChildFrameC(doc, this, parent, doc->GetUserReadableName(), kind);
  } else
    frame = new wxDocChildFrame(doc, this, dynamic_cast<wxFrame*>(top), wxID_ANY, doc->GetUserReadableName());
  if (wxMenuBar* menu = CreateDocumentMenuBar(DocumentTypeOf(doc->GetDocumentTemplate()))) frame->SetMenuBar(menu);
  return frame;
}

void VViewBaseC::LayoutInFrame() {
  wxFrame* frame = dynamic_cast<wxFrame*>(GetFrame());
  if (!frame || !canvas_ || !vbar_ || !hbar_) return;
  const wxSize client = frame->GetClientSize();
  // A frame too small for the bars (as before its first real size) keeps the old layout: the
  // bars cannot be made smaller than their arrows.
  if (client.x <= 3 * kViewScrollBarWidth || client.y <= 3 * kViewScrollBarWidth) return;
  const int w = client.x - kViewScrollBarWidth;
  const int h = client.y - kViewScrollBarWidth;
  canvas_->SetSize(0, 0, w, h);
  vbar_->SetSize(w, 0, kViewScrollBarWidth, client.y);
  hbar_->SetSize(0, h, w, kViewScrollBarWidth);
}

bool VViewBaseC::OnCreate(wxDocument* doc, long flags) {
  if (!wxView::OnCreate(doc, flags)) return false;
  wxFrame* frame = CreateChildFrame(doc);
  if (!frame) return false;
  SetFrame(frame);
  vbar_ = new wxScrollBar(frame, kViewVScrollBarId, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  hbar_ = new wxScrollBar(frame, kViewHScrollBarId, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
  canvas_ = new ViewCanvas(frame, self_);
  for (const wxEventTypeTag<wxScrollEvent>& type :
       {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM,
        wxEVT_SCROLL_CHANGED}) {
    vbar_->Bind(type, [self = self_](wxScrollEvent& e) {
      if (VViewBaseC* view = *self) view->OnBarScroll(e, true);
    });
    hbar_->Bind(type, [self = self_](wxScrollEvent& e) {
      if (VViewBaseC* view = *self) view->OnBarScroll(e, false);
    });
  }
  frame->Bind(wxEVT_SIZE, [self = self_](wxSizeEvent& event) {
    if (VViewBaseC* view = *self)
      view->LayoutInFrame();
    else
      event.Skip();
  });
  LayoutInFrame();

  if (ViewDocumentI* viewDoc = GetViewDocument()) viewDoc->AttachView(this);
  SendToMainWindow(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(this), 1);
  registered_ = true;
  OnInitialUpdate();
  if (!KeepsFrameHidden(frame)) frame->Show(true);
  return true;
}

bool VViewBaseC::KeepsFrameHidden(wxFrame* frame) const {
  const auto* child = dynamic_cast<const ChildFrameC*>(frame);
  return child != nullptr && child->IsForPrintOnly();
}

void VViewBaseC::OnInitialUpdate() {
  OnUpdate(nullptr, nullptr);
  if (canvas_) canvas_->SetDropTarget(new PanelIconDropTarget(this));
}

void VViewBaseC::OnLButtonDown(unsigned keyFlags, VPoint point) {
  StartPanelIconDrag(canvas_.get(), kPanelIconDragValue);
}

bool VViewBaseC::OnClose(bool deleteWindow) {
  if (!wxView::OnClose(deleteWindow)) return false;
  if (registered_) {
    SendToMainWindow(UM_REGISTER_VIEW, AsWParam<ViewTargetI>(this), 0);
    registered_ = false;
  }
  ResetEditState();
  Activate(false);
  return true;
}

void VViewBaseC::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
  if (ViewDocumentI* doc = GetViewDocument()) doc->OnViewActivated(activate, activeView, deactiveView);
  wxView::OnActivateView(activate, activeView, deactiveView);
  // The commands follow the window brought to the front at once, not only after a click in it.
  if (activate) SendToMainWindow(UM_VIEW_ACTIVATED, 1, AsLParam<ViewTargetI>(this));
}

namespace {

void (*g_printingHook)(int) = nullptr;

void TellPrinting(int printing) {
  if (g_printingHook) g_printingHook(printing);
}

// One page: the view draws itself with the printer's device context; the set-up before the pages
// and the end after them go to the view.
class ViewPrintoutC : public wxPrintout {
 public:
  explicit ViewPrintoutC(VViewBaseC* view) : wxPrintout(view->GetDocument() ? view->GetDocument()->GetUserReadableName() : wxString()), view_(view) {}

  void OnBeginPrinting() override {
    ViewPrintMetrics metrics;
    int dpiX = 0, dpiY = 0;
    GetPPIPrinter(&dpiX, &dpiY);
    const wxRect paper = GetPaperRectPixels();
    if (GetDC() && dpiX > 0 && dpiY > 0 && paper.width > 0 && paper.height > 0) {
      metrics.hasDevice = true;
      metrics.physicalWidth = paper.width;
      metrics.physicalHeight = paper.height;
      metrics.dpiX = dpiX;
      metrics.dpiY = dpiY;
      // The paper rectangle starts left of and above the printable area by the offsets.
      metrics.offsetX = -paper.x;
      metrics.offsetY = -paper.y;
    }
    view_->BeginPrinting(metrics);
  }
  void OnEndPrinting() override { view_->EndPrinting(); }
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
  }
  bool OnPrintPage(int page) override {
    if (page != 1 || !GetDC()) return false;
    // The page is laid out in the printer's pixels. A printer's page has that size; a print
    // preview hands a picture of the page at its zoom instead, onto which the page is scaled down
    // whole, as the printer would print it.
    int pageWidth = 0, pageHeight = 0;
    GetPageSizePixels(&pageWidth, &pageHeight);
    const wxSize device = GetDC()->GetSize();
    if (pageWidth > 0 && pageHeight > 0 && device.x > 0 && device.y > 0 && device != wxSize(pageWidth, pageHeight))
      GetDC()->SetUserScale(static_cast<double>(device.x) / pageWidth, static_cast<double>(device.y) / pageHeight);
    // Through the view's print handler, so that a view can tell printing from painting.
    view_->OnPrint(GetDC(), nullptr);
    return true;
  }

 private:
  VViewBaseC* view_;
};

}  // namespace

void SetViewPrintingHook(void (*hook)(int printing)) { g_printingHook = hook; }
bool HasViewPrintingHook() { return g_printingHook != nullptr; }

namespace {

void (*g_previewHook)(int) = nullptr;

void TellPreview(int previewing) {
  if (g_previewHook) g_previewHook(previewing);
}

}  // namespace

void SetViewPreviewHook(void (*hook)(int previewing)) { g_previewHook = hook; }
bool HasViewPreviewHook() { return g_previewHook != nullptr; }

wxPrintout* VViewBaseC::OnCreatePrintout() { return new ViewPrintoutC(this); }

void VViewBaseC::BeginPrinting(const ViewPrintMetrics& metrics) {
  TellPrinting(1);
  ViewDocumentI* doc = GetViewDocument();
  if (!doc || !metrics.hasDevice) return;
  if (!printCoord_) printCoord_ = std::make_unique<VCoordC>();
  printCoord_->SetZoom(100);
  printCoord_->SetDevice(1, 1, metrics.dpiX, metrics.dpiY);
  const VRect content = doc->GetContentExtent();
  int top = 0, bottom = 0, left = 0, right = 0;
  GetAppEnv().GetPrintMargins(&top, &bottom, &left, &right);
  const VSize paper = printCoord_->DPtoLPSize(metrics.physicalWidth, metrics.physicalHeight);
  if (IsViewType(1))
    printCoord_->SetZoom(FlowchartPrintZoom(paper.cx - left - right, paper.cy - top - bottom, content, left));
  const VSize offset = printCoord_->DPtoLPSize(metrics.offsetX, metrics.offsetY);
  const VPoint origin = PrintOrigin(left, top, offset, content);
  printCoord_->SetOrigin(origin.x, origin.y);
  LayoutForPrint(printCoord_.get());
}

void VViewBaseC::EndPrinting() {
  if (!previewing_) TellPrinting(0);
}

void VViewBaseC::Print(bool prompt) {
  wxPrinter printer;
  std::unique_ptr<wxPrintout> printout(OnCreatePrintout());
  printer.Print(GetFrame(), printout.get(), prompt);
}

void VViewBaseC::Preview() {
  // The preview owns both printouts; its frame owns the preview.
  auto* preview = new wxPrintPreview(OnCreatePrintout(), OnCreatePrintout());
  if (!preview->IsOk()) {
    delete preview;
    return;
  }
  auto* frame = new wxPreviewFrame(preview, wxTheApp->GetTopWindow(), _("Print Preview"));
  previewing_ = true;
  TellPrinting(1);
  TellPreview(1);
  frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    previewing_ = false;
    TellPrinting(0);
    TellPreview(0);
    event.Skip();
  });
  frame->Initialize();
  // The canvas scrolls: its page must not be the window's least size, or a page taller than the
  // screen keeps the window past the screen's bottom and the toolkit squeezes the buttons.
  if (wxPreviewCanvas* canvas = preview->GetCanvas()) {
    canvas->SetMinSize(frame->FromDIP(wxSize(160, 120)));
    frame->Layout();
  }
  // Wherever the toolkit would put it, the whole window goes on the work area of the display the
  // main window is on: its buttons and the page must not lie off the screen.
  wxWindow* main = wxTheApp->GetTopWindow();
  const int display = wxDisplay::GetFromWindow(main != nullptr ? main : frame);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxRect r = frame->GetRect();
  const VRect kept = KeepInsideWorkArea(VRect{r.x, r.y, r.x + r.width, r.y + r.height},
                                        VRect{area.x, area.y, area.x + area.width, area.y + area.height});
  frame->SetSize(kept.left, kept.top, kept.Width(), kept.Height());
  frame->Show();
}
