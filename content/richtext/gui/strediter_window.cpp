#include "content/richtext/gui/strediter_window.h"

#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/tooltip.h>

#include "core/gui/clipboard_wx.h"
#include "core/contextmenus.h"
#include "core/gui/contextmenu.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"

wxDEFINE_EVENT(EVT_STR_EDITOR_AREA_DCLICK, StrEditorAreaEvent);
wxDEFINE_EVENT(EVT_STR_EDITOR_CONTEXT_MENU, StrEditorAreaEvent);

namespace {

// The editor's key code of a wx key, or 0 for keys it does not act on. Letters keep their code
// (Ctrl+A selects all, Ctrl+C, Ctrl+X and Ctrl+V are the clipboard's).
int EditorKey(int wx_key) {
  switch (wx_key) {
    case WXK_BACK: return VK_BACK;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return VK_DELETE;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: return VK_INSERT;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return VK_LEFT;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return VK_RIGHT;
    case WXK_UP:
    case WXK_NUMPAD_UP: return VK_UP;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return VK_DOWN;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return VK_HOME;
    case WXK_END:
    case WXK_NUMPAD_END: return VK_END;
    default: return (wx_key >= 'A' && wx_key <= 'Z') ? wx_key : 0;
  }
}

// The CP932 form of one character; empty when it has none.
std::string CharToCp932(wxUniChar c) {
  const wxString one(c);
  const wxScopedCharBuffer utf8 = one.utf8_str();
  std::string out;
  platform::text::Utf8ToCp932(std::string_view(utf8.data(), utf8.length()), out);
  return out;
}

wxString ToWx(const std::string& cp932) {
  return wxString::FromUTF8(platform::text::ToUtf8Lossy(cp932));
}

wxDataFormat DocTextFormat() { return wxDataFormat(kDocTextClipboardFormat); }

}  // namespace

StrEditorWindow::~StrEditorWindow() = default;

bool StrEditorWindow::Create(wxWindow* parent, wxWindowID id, const wxRect& rect) {
  if (!CreateHost(parent, id, rect, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, this)) return false;
  const wxSize dpi = ScreenDpi();
  return editor_.Create(this, dpi.x, dpi.y);
}

void StrEditorWindow::InsertCommittedText(const wxString& text) {
  for (wxUniChar c : text) {
    const std::string cp932 = CharToCp932(c);
    if (!cp932.empty()) editor_.OnImeResult(cp932);
  }
}

// ---- Host services ------------------------------------------------------------------------------

bool StrEditorWindow::CreateCaret(int width, int height) {
  SetCaret(new wxCaret(this, std::max(width, 1), std::max(height, 1)));
  return true;
}

void StrEditorWindow::ShowCaret() {
  if (wxCaret* caret = GetCaret()) caret->Show();
}

void StrEditorWindow::HideCaret() {
  if (wxCaret* caret = GetCaret()) caret->Hide();
}

void StrEditorWindow::SetCaretPos(int x, int y) {
  if (wxCaret* caret = GetCaret()) caret->Move(x, y);
}

VRect StrEditorWindow::GetWindowRect() const {
  const wxRect r = GetRect();
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

void StrEditorWindow::MoveWindow(const VRect& rect) { SetSize(rect.left, rect.top, rect.Width(), rect.Height()); }

void StrEditorWindow::SetFocus() { wxWindow::SetFocus(); }

void StrEditorWindow::Redraw(bool erase) {
  // Both paint with the window's next frame, the page under the editor first. Painting the parent
  // at once would paint the whole main window, while a view the same command opens (a find that
  // starts an edit on a screen it has just opened) has no size from the toolkit yet.
  if (wxWindow* parent = GetParent()) parent->RefreshRect(GetRect(), erase);
  Refresh(erase);
}

VPoint StrEditorWindow::ClientToScreen(VPoint point) const {
  const wxPoint p = wxWindow::ClientToScreen(wxPoint(point.x, point.y));
  return {p.x, p.y};
}

bool StrEditorWindow::CreateScrollBar(const VRect& rect) { return PlaceScrollBar(0, wxID_ANY, rect) != nullptr; }

void StrEditorWindow::SetScrollInfo(int range_max, int page, int pos) {
  if (wxScrollBar* bar = ScrollBarOf(0)) bar->SetScrollbar(pos, page, std::max(range_max, 0), page);
}

void StrEditorWindow::NotifyAreaDoubleClick(int area_id, VPoint screen) {
  StrEditorAreaEvent event(EVT_STR_EDITOR_AREA_DCLICK, GetId(), area_id, wxPoint(screen.x, screen.y));
  event.SetEventObject(this);
  ProcessWindowEvent(event);
}

void StrEditorWindow::ShowContextMenu(VPoint screen, int submenu) {
  StrEditorAreaEvent event(EVT_STR_EDITOR_CONTEXT_MENU, GetId(), submenu, wxPoint(screen.x, screen.y));
  event.SetEventObject(this);
  if (!ProcessWindowEvent(event)) TrackContextMenu(screen.x, screen.y, kContextMenuTextAreas, submenu);
}

void StrEditorWindow::SetToolTip(const std::string& text) {
  if (text.empty()) {
    UnsetToolTip();
    return;
  }
  wxToolTip::SetAutoPop(20000);
  wxWindow::SetToolTip(ToWx(text));
}

void StrEditorWindow::SetCompositionWindow(VPoint, const FONT_INFO&) {
  // GTK's input method places its window at the caret itself.
}

void StrEditorWindow::SetClipboard(const std::string& text, const ByteArrayC* fragment) {
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock) return;
  auto* data = new wxDataObjectComposite();
  data->Add(new wxTextDataObject(ToWx(text)), true);
  if (fragment != nullptr) {
    auto* custom = new wxCustomDataObject(DocTextFormat());
    custom->SetData(static_cast<std::size_t>(fragment->GetSize()), fragment->GetData());
    data->Add(custom);
  }
  wxTheClipboard->SetData(data);
}

bool StrEditorWindow::GetClipboardFragment(ByteArrayC& block) {
  return WxClipboardC().GetData(kDocTextClipboardFormat, block);
}

bool StrEditorWindow::GetClipboardText(std::string& text) {
  wxClipboardLocker lock(wxTheClipboard);
  if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return false;
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return false;
  // Characters without a CP932 form become "?", as they do in the platform's 8-bit clipboard text.
  text.clear();
  for (wxUniChar c : data.GetText()) {
    const std::string cp932 = CharToCp932(c);
    text += cp932.empty() ? std::string("?") : cp932;
  }
  return true;
}

// ---- Events -------------------------------------------------------------------------------------

void StrEditorWindow::OnEditorKeyDown(wxKeyEvent& event) {
  const int key = EditorKey(event.GetKeyCode());
  // A command key of the editor's is done here: neither a character nor the menus' key for the
  // same command may follow, or a paste would come twice.
  if (key != 0 && editor_.OnKeyDown(key, event.ControlDown(), event.ShiftDown())) return;
  // Characters follow as character events.
  event.Skip();
}

void StrEditorWindow::OnEditorChar(wxKeyEvent& event) {
  const wxChar c = event.GetUnicodeKey();
  if (c == WXK_NONE || c < 32) return;
  if (c < 0x80) {
    editor_.OnChar(static_cast<int>(c));
    return;
  }
  // Committed input-method text and any other character beyond ASCII: one whole character.
  InsertCommittedText(wxString(c));
}

bool StrEditorWindow::PaintEditor(platform::gfx::Dc& dc) {
  editor_.Paint(dc);
  return true;
}
