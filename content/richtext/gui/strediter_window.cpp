#include "content/richtext/gui/strediter_window.h"

#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/tooltip.h>

#include "core/gui/clipboard_wx.h"
#include "core/contextmenus.h"
#include "core/gui/contextmenu.h"
#include "core/gui/cursors.h"
#include "core/gui/scrollevents.h"
#include "core/viewscroll.h"
#include "platform/gfx/dc.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/text/cp932.h"

wxDEFINE_EVENT(EVT_STR_EDITOR_AREA_DCLICK, StrEditorAreaEvent);
wxDEFINE_EVENT(EVT_STR_EDITOR_CONTEXT_MENU, StrEditorAreaEvent);

namespace {

// The editor's key code of a wx key, or 0 for keys it does not act on. Letters keep their code
// (Ctrl+A selects all).
int EditorKey(int wx_key) {
  switch (wx_key) {
    case WXK_BACK: return VK_BACK;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return VK_DELETE;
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
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)) {
    return false;
  }
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_KEY_DOWN, &StrEditorWindow::OnKeyDown, this);
  Bind(wxEVT_CHAR, &StrEditorWindow::OnChar, this);
  Bind(wxEVT_LEFT_DOWN, &StrEditorWindow::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &StrEditorWindow::OnLeftUp, this);
  Bind(wxEVT_MOTION, &StrEditorWindow::OnMotion, this);
  Bind(wxEVT_LEFT_DCLICK, &StrEditorWindow::OnLeftDClick, this);
  Bind(wxEVT_RIGHT_DOWN, &StrEditorWindow::OnRightDown, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &StrEditorWindow::OnCaptureLost, this);
  Bind(wxEVT_PAINT, &StrEditorWindow::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &StrEditorWindow::OnEraseBackground, this);
  Bind(wxEVT_SET_FOCUS, &StrEditorWindow::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &StrEditorWindow::OnKillFocus, this);
  Bind(wxEVT_SET_CURSOR, &StrEditorWindow::OnSetCursor, this);
  const wxSize dpi = GetDPI();
  return editor_.Create(this, dpi.x > 0 ? dpi.x : 96, dpi.y > 0 ? dpi.y : 96);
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
  if (wxWindow* parent = GetParent()) {
    parent->RefreshRect(GetRect(), erase);
    parent->Update();
  }
  Refresh(erase);
}

VPoint StrEditorWindow::ClientToScreen(VPoint point) const {
  const wxPoint p = wxWindow::ClientToScreen(wxPoint(point.x, point.y));
  return {p.x, p.y};
}

bool StrEditorWindow::CreateScrollBar(const VRect& rect) {
  scroll_bar_ = new wxScrollBar(this, wxID_ANY, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                                wxSB_VERTICAL);
  scroll_bar_->Bind(wxEVT_SCROLL_LINEUP, &StrEditorWindow::OnScroll, this);
  scroll_bar_->Bind(wxEVT_SCROLL_LINEDOWN, &StrEditorWindow::OnScroll, this);
  scroll_bar_->Bind(wxEVT_SCROLL_PAGEUP, &StrEditorWindow::OnScroll, this);
  scroll_bar_->Bind(wxEVT_SCROLL_PAGEDOWN, &StrEditorWindow::OnScroll, this);
  scroll_bar_->Bind(wxEVT_SCROLL_TOP, &StrEditorWindow::OnScroll, this);
  scroll_bar_->Bind(wxEVT_SCROLL_BOTTOM, &StrEditorWindow::OnScroll, this);
  scroll_bar_->Bind(wxEVT_SCROLL_THUMBTRACK, &StrEditorWindow::OnScroll, this);
  scroll_bar_->Bind(wxEVT_SCROLL_THUMBRELEASE, &StrEditorWindow::OnScroll, this);
  return true;
}

void StrEditorWindow::SetScrollInfo(int range_max, int page, int pos) {
  if (scroll_bar_ != nullptr) scroll_bar_->SetScrollbar(pos, page, std::max(range_max, 0), page);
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

void StrEditorWindow::OnKeyDown(wxKeyEvent& event) {
  const int key = EditorKey(event.GetKeyCode());
  if (key != 0) editor_.OnKeyDown(key, event.ControlDown(), event.ShiftDown());
  // Characters follow as character events.
  event.Skip();
}

void StrEditorWindow::OnChar(wxKeyEvent& event) {
  const wxChar c = event.GetUnicodeKey();
  if (c == WXK_NONE || c < 32) return;
  if (c < 0x80) {
    editor_.OnChar(static_cast<int>(c));
    return;
  }
  // Committed input-method text and any other character beyond ASCII: one whole character.
  InsertCommittedText(wxString(c));
}

void StrEditorWindow::OnLeftDown(wxMouseEvent& event) {
  wxWindow::SetFocus();
  if (!HasCapture()) CaptureMouse();
  editor_.OnLButtonDown(event.GetX(), event.GetY());
}

void StrEditorWindow::OnLeftUp(wxMouseEvent& event) {
  editor_.OnLButtonUp(event.GetX(), event.GetY());
  if (HasCapture()) ReleaseMouse();
}

void StrEditorWindow::OnMotion(wxMouseEvent& event) { editor_.OnMouseMove(event.GetX(), event.GetY()); }

void StrEditorWindow::OnLeftDClick(wxMouseEvent& event) { editor_.OnLButtonDblClk(event.GetX(), event.GetY()); }

void StrEditorWindow::OnRightDown(wxMouseEvent& event) { editor_.OnRButtonDown(event.GetX(), event.GetY()); }

void StrEditorWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  const wxPoint p = ScreenToClient(wxGetMousePosition());
  editor_.OnLButtonUp(p.x, p.y);
}

void StrEditorWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  editor_.Paint(*dc);
}

void StrEditorWindow::OnEraseBackground(wxEraseEvent&) {}

void StrEditorWindow::OnSetFocus(wxFocusEvent& event) {
  editor_.OnSetFocus();
  event.Skip();
}

void StrEditorWindow::OnKillFocus(wxFocusEvent& event) {
  editor_.OnKillFocus();
  event.Skip();
}

void StrEditorWindow::OnSetCursor(wxSetCursorEvent& event) {
  event.SetCursor(CursorOfIndex(editor_.GetCursorIndex()));
}

void StrEditorWindow::OnScroll(wxScrollEvent& event) {
  const wxEventType type = event.GetEventType();
  const int code = ScrollCodeOf(type);
  if (code == SB_NONE) return;
  editor_.OnVScroll(code, event.GetPosition());
}
