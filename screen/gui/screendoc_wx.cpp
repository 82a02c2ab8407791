/*
 * Lets a screen live as a wx document: new, open and close ask the screen first and go on to wx's
 * own bookkeeping only when it agrees, while title changes come back through a callback. The
 * layout menus are loaded afresh for each pop-up and handed to a replaceable tracker. Installing
 * registers the document class and one shared menu object.
 */
#include "screen/gui/screendoc_wx.h"

#include <wx/window.h>

#include "content/drawing/illustcore.h"
#include "core/bytearray.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "core/gui/contextmenu.h"
#include "core/gui/doctypes.h"
#include "core/gui/viewbase.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "screen/scnview.h"

namespace {

// Built at the first call and then the same object, so its address can tell whether the installed
// menus are these.
WxLayoutMenusC& ProgramLayoutMenus() {
  static WxLayoutMenusC menus;
  return menus;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ScreenDocumentC, wxDocument);

ScreenDocumentC::ScreenDocumentC() {
  screen_.SetTitleSink([this](const std::string& title) {
    const wxString text = platform::ui::ToWx(title);
    SetTitle(text);
    if (wxView* view = GetFirstView()) {
      if (wxWindow* frame = view->GetFrame()) frame->SetLabel(text);
    }
  });
  // The screen menu's "画面テンプレートとして保存" reaches the document through its view.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { screen_.SaveAsTemplate(); }, WxIdOfCommand(kCommandSaveAsScreenTemplate));
}

ScreenDocumentC::~ScreenDocumentC() = default;

void ScreenDocumentC::AttachView(void* view) {
  // The view base hands itself over. A screen view that edits through a window-free controller
  // named the controller as the screen view before; a view that is itself a VScreenC is taken
  // as it is; any other view edits nothing.
  auto* base = static_cast<VViewBaseC*>(view);
  // The void pointer must have started as a VViewBaseC*, since the static_cast cannot check it.
  if (auto* screen_view = dynamic_cast<VScreenC*>(base)) {
    screen_.SetScreenView(screen_view);
  } else if (base == nullptr || screen_.GetScreenView() == nullptr) {
    screen_.SetScreenView(nullptr);
  }
  screen_.SetOwnerWindow(base != nullptr ? base->GetFrame() : nullptr);
  screen_.AttachView(view);
}

bool ScreenDocumentC::OnNewDocument() { return screen_.OnNewDocument() && wxDocument::OnNewDocument(); }

// Does not call wxDocument::OnOpenDocument, so the file name and the unmodified state are set here
// by hand.
bool ScreenDocumentC::OnOpenDocument(const wxString& filename) {
  if (!screen_.OnOpenDocument(platform::ui::InternalPathOf(filename))) return false;
  SetFilename(filename, true);
  Modify(false);
  return true;
}

bool ScreenDocumentC::OnCloseDocument() {
  if (!screen_.OnCloseDocument()) return false;
  return wxDocument::OnCloseDocument();
}

WxLayoutMenusC::WxLayoutMenusC() : tracker_([](wxMenu& menu, int x, int y) { return TrackPopupMenu(menu, x, y); }) {}

bool WxLayoutMenusC::ShowFrameMenu(int submenu, int x, int y) {
  std::unique_ptr<wxMenu> menu = LoadContextMenu(kContextMenuScreenFrames, submenu);
  return menu && tracker_ && tracker_(*menu, x, y);
}

bool WxLayoutMenusC::ShowDrawingMenu(int x, int y) {
  std::unique_ptr<wxMenu> menu = LoadContextMenu(kContextMenuDrawing, 0);
  if (!menu) return false;
  ByteArrayC shapes;
  if (!GetProgramClipboard().GetData(kIllustClipboardFormat, shapes)) {
    // Destroy removes the item from this copy of the menu only; the next pop-up loads a new one.
    menu->Destroy(WxIdOfCommand(kCommandPasteAtPoint));
  }
  return tracker_ && tracker_(*menu, x, y);
}

void InstallScreenGui() {
  SetDocumentClasses(kScreenDocType, wxCLASSINFO(ScreenDocumentC), GetViewClass(kScreenDocType));
  SetLayoutMenus(&ProgramLayoutMenus());
}

// Menus that someone else installed in the meantime stay in place.
void RemoveScreenGui() {
  if (GetLayoutMenus() == &ProgramLayoutMenus()) SetLayoutMenus(nullptr);
}
