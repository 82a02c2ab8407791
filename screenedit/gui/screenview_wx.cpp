/*
 * Connects a wx document view to a screen view controller. OnCreate builds the coordinates, the
 * controller and the command binder, and makes the controller the screen's view before the base
 * attaches; the destructor undoes these links. Mouse, key and edit calls go to the controller,
 * which calls back through the window interface for refreshes, capture, cursors and the in-place
 * editor. Painting runs through the controller's backing picture, so a change must invalidate that
 * picture before the window is repainted. Nearly all entry points check for a null controller,
 * since wx makes the view object before OnCreate runs.
 */
#include "screenedit/gui/screenview_wx.h"

#include <climits>

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "content/richtext/gui/strediter_window.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "core/gui/cursors.h"
#include "core/gui/doctypes.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/gui/wx_paths.h"
#include "screen/gui/screendoc_wx.h"
#include "screenedit/gui/screenviewcmds_wx.h"
#include "screenedit/screenviewclip.h"

namespace {

// The child id of the in-place text editor.
constexpr int kTextEditorId = 1970;

// Turns wx key codes into the controller's own. Key down and key up both pass through here, so the
// controller sees the same code for both; a key not listed keeps its wx value.
int ScreenKeyOf(int wx_key) {
  switch (wx_key) {
    case WXK_ESCAPE: return kScreenKeyEscape;
    case WXK_LEFT: return kScreenKeyLeft;
    case WXK_UP: return kScreenKeyUp;
    case WXK_RIGHT: return kScreenKeyRight;
    case WXK_DOWN: return kScreenKeyDown;
    case WXK_DELETE: return kScreenKeyDelete;
    default: return wx_key;
  }
}

}  // namespace

// wx makes the view from its class information through the default constructor, so the real set-up
// has to wait for OnCreate.
wxIMPLEMENT_DYNAMIC_CLASS(VScreenViewC, VViewBaseC);

VScreenViewC::VScreenViewC() = default;

VScreenViewC::~VScreenViewC() {
  // The handlers are removed only from the very canvas they were bound to. If the canvas is gone
  // or OnCreate never bound it, there is nothing to undo.
  if (wxWindow* canvas = GetCanvas(); canvas != nullptr && keyUpBound_ == canvas) {
    canvas->Unbind(wxEVT_KEY_UP, &VScreenViewC::OnCanvasKeyUp, this);
    canvas->Unbind(EVT_STR_EDITOR_AREA_DCLICK, &VScreenViewC::OnEditorAreaDoubleClick, this);
  }
  if (controller_) {
    controller_->SetWindow(nullptr);
    controller_->SetMessageForward(nullptr);
  }
  // The binder was built with references to this view and the controller, so it goes while both
  // still exist.
  commands_.reset();
  if (auto* doc = dynamic_cast<ScreenDocumentC*>(GetDocument())) {
    // The screen may already have another view. It is cleared and detached only if it still points
    // to this controller, which is about to be destroyed.
    if (doc->Screen().GetScreenView() == controller_.get()) {
      doc->Screen().ClearContents();
      doc->Screen().SetScreenView(nullptr);
    }
  }
}

bool VScreenViewC::OnCreate(wxDocument* doc, long flags) {
  auto* screenDoc = dynamic_cast<ScreenDocumentC*>(doc);
  if (screenDoc == nullptr) return false;
  displayCoord_ = std::make_unique<VCoordC>();
  const wxSize ppi = wxGetDisplayPPI();
  // A display that reports no resolution counts as 96 per inch, which keeps zero out of later
  // scaling.
  displayCoord_->SetDevice(VCoordC::kDisplay, VCoordC::kUnitPixels, ppi.x > 0 ? ppi.x : 96, ppi.y > 0 ? ppi.y : 96);
  displayCoord_->SetOrigin(0, 0);
  displayCoord_->SetScrollPos(0, 0);
  controller_ = std::make_unique<ScreenViewControllerC>(&screenDoc->Screen(), displayCoord_.get(), this);
  // The frame is looked up at each call through the lambda, not stored at this point.
  commands_ = std::make_unique<ScreenViewCommandBinderC>(*this, *controller_, [this]() -> wxWindow* { return GetFrame(); });
  controller_->SetMessageForward(this);
  // The document builds the screen with the controller as its view when the base attaches us.
  screenDoc->Screen().SetScreenView(controller_.get());
  // If the base fails, the screen still has the controller as its view; the destructor takes that
  // link back.
  if (!VViewBaseC::OnCreate(doc, flags)) return false;
  if (wxWindow* canvas = GetCanvas()) {
    canvas->Bind(wxEVT_KEY_UP, &VScreenViewC::OnCanvasKeyUp, this);
    keyUpBound_ = canvas;
    // A double click on a text area of the in-place editor edits that area.
    canvas->Bind(EVT_STR_EDITOR_AREA_DCLICK, &VScreenViewC::OnEditorAreaDoubleClick, this);
  }
  return true;
}

bool VScreenViewC::OnClose(bool deleteWindow) {
  // The open text edit is finished first, so the base's closing steps find it already done.
  if (controller_) controller_->FinishTextEdit();
  return VViewBaseC::OnClose(deleteWindow);
}

void VScreenViewC::OnInitialUpdate() {
  VViewBaseC::OnInitialUpdate();
  UpdateScrollSizes();
  RepaintAll();
}

void VScreenViewC::ResetEditState() {
  if (controller_) controller_->ResetEditState();
}

VRect VScreenViewC::GetContentRect() { return controller_ ? controller_->GetContentRect() : VRect{0, 0, 0, 0}; }

void VScreenViewC::UpdateScrollSizes() {
  // Scrolling or setting the content size can change the window and lead back here; the flag makes
  // such a nested call return at once. Any way out after this point must clear it again.
  if (!controller_ || inScrollSizes_) return;
  inScrollSizes_ = true;
  const VRect content = GetContentRect();
  if (content.Width() >= 0 && content.Height() >= 0) {
    const VSize client = GetPageSize();
    const VPoint position = VViewBaseC::GetScrollPosition();
    // When the whole content fits, an old scroll offset is taken back to zero. With a client width
    // of 800, a content width of 600 and a position of 50, dx is -50; with a client width of 400
    // the position is left alone.
    const int dx = client.cx >= content.Width() ? -position.x : 0;
    const int dy = client.cy >= content.Height() ? -position.y : 0;
    if (dx != 0 || dy != 0) {
      OnScrollBy(dx, dy, true);
      RepaintAll();
    }
    SetContentSize(content.Width(), content.Height());
  }
  inScrollSizes_ = false;
}

void VScreenViewC::OnEditUndo() {
  if (controller_) controller_->OnEditUndo();
  RepaintAll();
}

void VScreenViewC::OnEditRedo() {
  if (controller_) controller_->OnEditRedo();
  RepaintAll();
}

void VScreenViewC::OnEditSelectAll() {
  if (controller_) controller_->OnEditSelectAll();
}

void VScreenViewC::OnEditCopy() {
  if (controller_) ScreenViewCopy(*controller_, GetProgramClipboard(), false);
}

void VScreenViewC::OnEditCut() {
  // The last argument tells a cut (true) from a copy (false). Only the cut changes the screen, so
  // only it repaints.
  if (controller_) ScreenViewCopy(*controller_, GetProgramClipboard(), true);
  RepaintAll();
}

void VScreenViewC::OnEditPaste() {
  if (controller_) ScreenViewPaste(*controller_, GetProgramClipboard());
  RepaintAll();
}

bool VScreenViewC::IsModified() { return controller_ ? controller_->IsModified() : VViewBaseC::IsModified(); }

void VScreenViewC::RepaintAll() {
  // OnDraw copies the backing picture, so that is invalidated first; the base's repaint alone
  // could show the old picture again.
  if (controller_) controller_->InvalidateView(true);
  VViewBaseC::RepaintAll();
}

unsigned VScreenViewC::InputFlags(unsigned keyFlags) {
  // Bits other than Shift and Control are dropped. Alt is the key's state at the time of this
  // call, which need not be its state when the event arose.
  unsigned flags = keyFlags & (kScreenInputShift | kScreenInputControl);
  if (wxGetKeyState(WXK_ALT)) flags |= kScreenInputAlt;
  return flags;
}

// Called after a mouse event has been forwarded, since the controller may have changed its insert
// state while handling it. A negative index leaves the present cursor as it is.
void VScreenViewC::UpdateInsertCursor() {
  wxWindow* canvas = GetCanvas();
  if (canvas == nullptr || !controller_) return;
  const int index = controller_->GetInsertCursorIndex();
  if (index >= 0) canvas->SetCursor(CursorOfIndex(index));
}

void VScreenViewC::OnLButtonDown(unsigned keyFlags, VPoint point) {
  // A press selects, moves or inserts frames: the base's tool-panel drag is not wanted here.
  if (wxWindow* canvas = GetCanvas()) canvas->SetFocus();
  if (controller_) controller_->OnLButtonDown(InputFlags(keyFlags), point);
  UpdateInsertCursor();
}

void VScreenViewC::OnLButtonUp(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnLButtonUp(InputFlags(keyFlags), point);
  UpdateInsertCursor();
}

void VScreenViewC::OnLButtonDblClk(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnLButtonDblClk(InputFlags(keyFlags), point);
}

void VScreenViewC::OnMouseMove(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnMouseMove(InputFlags(keyFlags), point);
  UpdateInsertCursor();
}

void VScreenViewC::OnRButtonDown(unsigned keyFlags, VPoint point) {
  if (controller_) controller_->OnRButtonDown(InputFlags(keyFlags), point);
  UpdateInsertCursor();
}

void VScreenViewC::OnCaptureLost() {
  if (controller_) controller_->OnCaptureLost();
}

void VScreenViewC::OnViewFocus(bool gained) {
  if (gained) {
    // While the in-place editor is open, focus given to the drawing area is passed on to it.
    // DestroyTextEditor has to allow for this.
    if (editorWindow_ != nullptr) static_cast<wxWindow*>(editorWindow_)->SetFocus();
    // The pointer is sent as a ViewTargetI, and the receiver must read it back as that type: this
    // class has several bases, whose addresses can differ.
    SendToMainWindow(UM_VIEW_ACTIVATED, 1, AsLParam<ViewTargetI>(this));
    return;
  }
  if (controller_) controller_->OnFocusLost();
  SendToMainWindow(UM_VIEW_ACTIVATED, 0, AsLParam<ViewTargetI>(this));
  SendToMainWindow(UM_SET_STATUS_TEXT, AsWParam(""), 0);
  SendToMainWindow(UM_SET_STATUS_POS, static_cast<std::uintptr_t>(INT_MAX), INT_MAX);
}

void VScreenViewC::OnViewKeyDown(int keyCode, unsigned keyFlags) {
  // Overwritten at each key press, so TookViewKey speaks only of the latest one; without a
  // controller it is false.
  keyTaken_ = controller_ && controller_->OnKeyDown(ScreenKeyOf(keyCode), InputFlags(keyFlags));
}

void VScreenViewC::OnCanvasKeyUp(wxKeyEvent& event) {
  // Skip lets other handlers see the key as well. The modifiers below come from the event itself,
  // Alt included, unlike in InputFlags.
  event.Skip();
  unsigned flags = 0;
  if (event.ShiftDown()) flags |= kScreenInputShift;
  if (event.ControlDown()) flags |= kScreenInputControl;
  if (event.AltDown()) flags |= kScreenInputAlt;
  if (controller_) controller_->OnKeyUp(ScreenKeyOf(event.GetKeyCode()), flags);
}

void VScreenViewC::OnDraw(wxDC* dc) {
  if (dc == nullptr || !controller_) return;
  // The title is brought up to date once, at the first draw, when a document is there to ask.
  if (!titleUpdated_) {
    titleUpdated_ = true;
    if (ViewDocumentI* doc = GetViewDocument()) doc->UpdateTitle();
  }
  wxWindow* canvas = GetCanvas();
  auto* paint = dynamic_cast<wxPaintDC*>(dc);
  if (canvas == nullptr || paint == nullptr) return;
  std::unique_ptr<platform::gfx::Dc> out = platform::gfx::WindowPaintDc(*paint);
  if (!out) return;
  // Scrolling moves every frame: the whole picture is drawn again.
  const VPoint scroll = VViewBaseC::GetScrollPosition();
  if (scroll != paintedScroll_) {
    paintedScroll_ = scroll;
    controller_->InvalidateView(true);
  }
  const wxSize client = canvas->GetClientSize();
  // Paint brings the backing picture up to date for the client size. If it returns false, nothing
  // is copied to the window.
  if (!controller_->Paint(client.x, client.y)) return;
  // Only the box around the area to be updated is copied. A box at 10,20 that is 30 wide and 40
  // high becomes the edges 10, 20, 40, 60; an empty box means the whole client area.
  const wxRect box = canvas->GetUpdateRegion().GetBox();
  const VRect area = box.IsEmpty() ? VRect{0, 0, client.x, client.y}
                                   : VRect{box.x, box.y, box.x + box.width, box.y + box.height};
  controller_->GetBacking().PaintTo(*out, area);
  firstDraw_ = false;
}

void VScreenViewC::OnPrint(wxDC* dc, wxObject*) {
  if (dc == nullptr || !controller_) return;
  VCoordC* printer = GetPrintCoord();
  // List objects for the printer are drawn directly at the printer's resolution. Without them the
  // view's own layout is scaled up further down, and that route needs both coordinate objects.
  if (controller_->HasListObjects(1)) {
    std::unique_ptr<platform::gfx::Dc> out = platform::gfx::WxDcOver(*dc);
    if (!out) return;
    // The texts are sized for the printer the page was laid out for, also on a preview's picture.
    if (printer != nullptr) out->SetResolution(printer->GetResolutionX(), printer->GetResolutionY());
    controller_->DrawList(*out, 1, nullptr);
    return;
  }
  // Nothing is laid out on the printer's coordinates: the page is drawn as the view lays it out,
  // scaled from the view's resolution to the printer's, so that the paper shows the frames rather
  // than nothing.
  VCoordC* screen = GetCoord();
  // The view's resolutions are divisors below, so zero or less ends the printing here.
  if (printer == nullptr || screen == nullptr || screen->GetResolutionX() <= 0 || screen->GetResolutionY() <= 0) return;
  double x = 1.0, y = 1.0;
  dc->GetUserScale(&x, &y);
  // The new factor multiplies the scale already set, so a preview's zoom is kept. From 96 to 600
  // per inch it is 6.25, which makes 96 view pixels one inch on paper. The product starts with a
  // double, so the division keeps its fraction.
  dc->SetUserScale(x * printer->GetResolutionX() / screen->GetResolutionX(),
                   y * printer->GetResolutionY() / screen->GetResolutionY());
  {
    // Made over the scaled context: the device context keeps the transformation it starts with
    // through every clip it sets, so a scale set after it would be lost at the first clip.
    std::unique_ptr<platform::gfx::Dc> out = platform::gfx::WxDcOver(*dc);
    if (out) {
      // One unit of the scaled context is one of the view's pixels.
      out->SetResolution(screen->GetResolutionX(), screen->GetResolutionY());
      controller_->DrawPageForPrint(*out, printer);
    }
  }
  // The drawing object is destroyed at the end of the block above, before the caller's scale is
  // put back.
  dc->SetUserScale(x, y);
}

void VScreenViewC::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
  VViewBaseC::OnActivateView(activate, activeView, deactiveView);
  if (!activate || GetDocument() == nullptr) return;
  // The screen folder's path in the form the user reads paths in.
  const std::string path = platform::ui::InternalPathOf(GetDocument()->GetFilename());
  const std::string folder = platform::fs::ToUserPath(RemoveTrailingSeparator(GetPathFolder(path)));
  // The message carries a bare pointer into `folder`, so the string has to live until the call
  // returns.
  SendToMainWindow(UM_SET_STATUS_TEXT, AsWParam(folder.c_str()), 0);
}

// ---- ScreenViewWindowI --------------------------------------------------------------------------------

void VScreenViewC::RefreshArea(const VRect& area) {
  if (wxWindow* canvas = GetCanvas()) {
    // The background is not erased: the paint copies a finished picture over it, and erasing first
    // would flicker.
    canvas->RefreshRect(wxRect(area.left, area.top, area.Width(), area.Height()), false);
  }
}

void VScreenViewC::SetMouseCapture(bool hold) {
  wxWindow* canvas = GetCanvas();
  if (canvas == nullptr) return;
  // wx stacks captures and asserts on a release without one. The checks make repeated calls with
  // the same value harmless.
  if (hold && !canvas->HasCapture()) canvas->CaptureMouse();
  if (!hold && canvas->HasCapture()) canvas->ReleaseMouse();
}

void VScreenViewC::SetViewCursor(const EditorCursor& cursor) {
  if (wxWindow* canvas = GetCanvas()) canvas->SetCursor(CursorOf(&cursor));
}

VSize VScreenViewC::GetClientSize() {
  wxWindow* canvas = GetCanvas();
  if (canvas == nullptr) return {0, 0};
  const wxSize size = canvas->GetClientSize();
  return {size.x, size.y};
}

VPoint VScreenViewC::ClientToScreen(VPoint point) {
  wxWindow* canvas = GetCanvas();
  if (canvas == nullptr) return point;
  const wxPoint screen = canvas->ClientToScreen(wxPoint(point.x, point.y));
  return {screen.x, screen.y};
}

bool VScreenViewC::HasFocus() {
  wxWindow* canvas = GetCanvas();
  return canvas != nullptr && canvas->HasFocus();
}

void VScreenViewC::RunViewCommand(int command) {
  // The command is sent as a menu event with its wx id, so it takes the same route as a menu
  // choice and has run by the time this returns.
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
  ProcessEvent(event);
}

// Makes the editor object without a native window, so the caller can fill it before ShowTextEditor
// creates and places that window. The returned editor belongs to the window object and must not be
// used after DestroyTextEditor, which a second call here also runs.
CtrlStrEditorC* VScreenViewC::MakeTextEditor() {
  DestroyTextEditor();
  editorWindow_ = new StrEditorWindow();
  return &editorWindow_->editor();
}

bool VScreenViewC::ShowTextEditor(const VRect& rect) {
  wxWindow* canvas = GetCanvas();
  if (editorWindow_ == nullptr || canvas == nullptr) return false;
  // After a failed Create the object stays in editorWindow_ until DestroyTextEditor or the next
  // MakeTextEditor removes it.
  if (!editorWindow_->Create(canvas, kTextEditorId, wxRect(rect.left, rect.top, rect.Width(), rect.Height()))) {
    return false;
  }
  editorWindow_->editor().FitToContent();
  static_cast<wxWindow*>(editorWindow_)->SetFocus();
  return true;
}

void VScreenViewC::DestroyTextEditor() {
  if (editorWindow_ == nullptr) return;
  StrEditorWindow* window = editorWindow_;
  // Cleared before the focus moves: OnViewFocus passes the focus to an open editor, and would
  // otherwise hand it straight back to the window being destroyed. A nested call to this method
  // also finds nothing left to do.
  editorWindow_ = nullptr;
  // The keyboard goes back to the drawing area: destroyed with the focus, the editor would leave
  // it with no window, and the arrow keys would no longer move the selected frame.
  wxWindow* focus = wxWindow::FindFocus();
  // The focus is moved only if the editor or a window inside it has it; focus held elsewhere is
  // left there.
  if (focus != nullptr && (focus == window || window->IsDescendant(focus))) {
    if (wxWindow* canvas = GetCanvas()) canvas->SetFocus();
  }
  // A window that was created is removed through Destroy, as wx requires. One that never got a
  // native window, because ShowTextEditor did not run or failed, is simply deleted.
  if (window->GetHandle() != nullptr) {
    window->Destroy();
  } else {
    delete window;
  }
}

// ---- Commands and messages ------------------------------------------------------------------------------

void VScreenViewC::OnTextFormatCommand(int command) {
  if (commands_) commands_->Commands().OnTextFormatCommand(command);
}

void VScreenViewC::OnEditorAreaDoubleClick(StrEditorAreaEvent& event) {
  if (commands_) commands_->Commands().OnAreaDoubleClick(event.GetInt(), VPoint{event.GetPoint().x, event.GetPoint().y});
}

void VScreenViewC::OnEditProperties() {
  if (commands_) commands_->Commands().OnEditProperties();
}

std::intptr_t VScreenViewC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::intptr_t result = 0;
  // The view's commands get the message first, and `result` counts only if they report it handled.
  // Otherwise the base answers.
  if (commands_ && commands_->Commands().HandleMessage(message, wparam, lparam, &result)) return result;
  return VViewBaseC::SendMessage(message, wparam, lparam);
}

wxWindow* ScreenViewCanvasOf(VScreenC* view) {
  auto* controller = dynamic_cast<ScreenViewControllerC*>(view);
  // Each cast gives null for an object of another type and for null itself, so a null view, a
  // foreign view or a controller without a window all end in a null result.
  auto* window = controller != nullptr ? dynamic_cast<VScreenViewC*>(controller->GetWindow()) : nullptr;
  return window != nullptr ? window->GetCanvas() : nullptr;
}

void InstallScreenView() {
  SetDocumentClasses(kScreenDocType, wxCLASSINFO(ScreenDocumentC), wxCLASSINFO(VScreenViewC));
}
