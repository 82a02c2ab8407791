#include "core/controls/gui/spsheet_window.h"

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "core/controls/gui/ctrlpanel.h"
#include "core/gui/cursors.h"
#include "core/gui/scrollevents.h"
#include "core/scrollcodes.h"
#include "platform/gfx/dc.h"
#include "platform/gui/wx_least_size.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

using platform::ui::ToWx;

namespace {

wxFont EditorFont(const std::string& face, int fontHeight) {
  return wxFont(wxFontInfo(wxSize(0, std::max(1, fontHeight))).FaceName(ToWx(face)));
}

// The key flags of the grid's current-cell report: left button 1, right 2, Shift 4, Ctrl 8.
int KeyFlagsOf(const wxMouseEvent& event) {
  return (event.LeftIsDown() ? 1 : 0) | (event.RightIsDown() ? 2 : 0) | (event.ShiftDown() ? 4 : 0) |
         (event.ControlDown() ? 8 : 0);
}

CtrlSpSheetC::Key KeyOf(const wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return CtrlSpSheetC::Key::Enter;
    case WXK_ESCAPE: return CtrlSpSheetC::Key::Escape;
    case WXK_LEFT: return CtrlSpSheetC::Key::Left;
    case WXK_RIGHT: return CtrlSpSheetC::Key::Right;
    case WXK_UP: return CtrlSpSheetC::Key::Up;
    case WXK_DOWN: return CtrlSpSheetC::Key::Down;
    case WXK_DELETE: return CtrlSpSheetC::Key::Delete;
    case WXK_F2: return CtrlSpSheetC::Key::F2;
    default: return CtrlSpSheetC::Key::Other;
  }
}

}  // namespace

SpSheetWindow::SpSheetWindow(SpSheetOwnerI* owner) : grid_(owner, this, SystemControlColours()) {}

SpSheetWindow::~SpSheetWindow() {
  // The window's parts go with it; the grid must not reach back into a window being destroyed.
  grid_.SetHost(nullptr);
  if (HasCapture()) ReleaseMouse();
}

bool SpSheetWindow::Create(wxWindow* parent, wxWindowID id, const wxRect& rect) {
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE))
    return false;
  Bindings();
  const int barHeight = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
  grid_.SetHorizontalBarHeight(barHeight > 0 ? barHeight : 16);
  const wxSize client = GetClientSize();
  grid_.OnSize(client.x, client.y);
  return true;
}

void SpSheetWindow::Bindings() {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &SpSheetWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &SpSheetWindow::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &SpSheetWindow::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &SpSheetWindow::OnLeftUp, this);
  Bind(wxEVT_LEFT_DCLICK, &SpSheetWindow::OnLeftDClick, this);
  Bind(wxEVT_MOTION, &SpSheetWindow::OnMotion, this);
  Bind(wxEVT_MOUSEWHEEL, &SpSheetWindow::OnWheel, this);
  Bind(wxEVT_SET_CURSOR, &SpSheetWindow::OnSetCursor, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &SpSheetWindow::OnCaptureLost, this);
  Bind(wxEVT_CONTEXT_MENU, &SpSheetWindow::OnContextMenu, this);
  Bind(wxEVT_KEY_DOWN, &SpSheetWindow::OnKeyDown, this);
  Bind(wxEVT_CHAR, &SpSheetWindow::OnChar, this);
  Bind(wxEVT_CHAR_HOOK, &SpSheetWindow::OnCharHook, this);
  Bind(EVT_HEADER_DRAG_BEGIN, &SpSheetWindow::OnHeaderDragBegin, this);
  Bind(EVT_HEADER_DRAG, &SpSheetWindow::OnHeaderDrag, this);
}

CtrlPanelC* SpSheetWindow::headerPanel(int column) const {
  return column >= 0 && column < static_cast<int>(panels_.size()) ? panels_[column] : nullptr;
}

// ---- Editors -------------------------------------------------------------------------------------------

void SpSheetWindow::AdoptEditor(wxWindow* editor) {
  editor_ = editor;
  editor->Bind(wxEVT_KEY_DOWN, &SpSheetWindow::OnEditorKeyDown, this);
  editor->Bind(wxEVT_KILL_FOCUS, &SpSheetWindow::OnEditorFocusLost, this);
  editor->SetFocus();
  // The toolkit selects an entry's whole text as it takes the focus; the caret goes after it
  // instead, so that a character that opened the editor is not overwritten by the next.
  if (auto* entry = dynamic_cast<wxTextEntry*>(editor)) entry->SetInsertionPointEnd();
}

bool SpSheetWindow::OpenLineEditor(const VRect& rect, const std::string& text, int limit, bool, const std::string& face,
                                   int fontHeight) {
  // Column type 2 asks for keys without the input method; on GTK an entry takes committed
  // input-method text as whole characters already, so nothing more is needed.
  auto* edit = new wxTextCtrl();
  if (!edit->Create(this, CtrlSpSheetC::kEditorId, ToWx(text), wxPoint(rect.left, rect.top),
                    wxSize(std::max(1, rect.Width()), std::max(1, rect.Height())), wxTE_PROCESS_ENTER | wxBORDER_NONE)) {
    delete edit;
    return false;
  }
  edit->SetFont(EditorFont(face, fontHeight));
  // A cell lower or narrower than the toolkit's least edit would hide the typed text: the
  // editor then grows around the cell's middle, staying inside the grid.
  const wxSize least = platform::ui::LeastEditSize(edit);
  wxRect place(rect.left, rect.top, std::max(1, rect.Width()), std::max(1, rect.Height()));
  if (least.x > place.width || least.y > place.height) {
    const wxSize client = GetClientSize();
    const int width = std::max(place.width, least.x);
    const int height = std::max(place.height, least.y);
    int top = place.y - (height - place.height) / 2;
    top = std::max(0, std::min(top, client.y - height));
    const int left = std::max(0, std::min(place.x, client.x - width));
    edit->SetSize(left, top, width, height);
  }
  if (limit > 0) edit->SetMaxLength(static_cast<unsigned long>(limit));
  edit->SetInsertionPointEnd();
  AdoptEditor(edit);
  return true;
}

bool SpSheetWindow::OpenListEditor(const VRect& rect, const std::string& text, const StringList& choices, int select,
                                   int dropStyle, const std::string& face, int fontHeight) {
  wxArrayString items;
  for (const std::string& choice : choices) items.Add(ToWx(choice));
  // Style 3 is a drop-down list (no typing), 2 an editable drop-down.
  const long style = (dropStyle == 3 ? wxCB_READONLY : wxCB_DROPDOWN) | wxTE_PROCESS_ENTER;
  auto* combo = new wxComboBox();
  if (!combo->Create(this, CtrlSpSheetC::kEditorId, dropStyle == 3 ? wxString() : ToWx(text), wxPoint(rect.left, rect.top),
                     wxSize(std::max(1, rect.Width()), -1), items, style)) {
    delete combo;
    return false;
  }
  combo->SetFont(EditorFont(face, fontHeight));
  if (select >= 0) combo->SetSelection(select);
  AdoptEditor(combo);
  return true;
}

void SpSheetWindow::CloseEditor() {
  if (editor_ == nullptr) return;
  wxWindow* editor = editor_;
  editor_ = nullptr;
  // Its handlers stay bound but ignore it from now on (unbinding inside them is not allowed).
  editor->Hide();
  // The editor may be closing from inside its own key handler: it is deleted once that returned.
  retired_.push_back(editor);
  CallAfter(&SpSheetWindow::DeleteRetiredEditors);
}

void SpSheetWindow::DeleteRetiredEditors() {
  for (wxWindow* editor : retired_) editor->Destroy();
  retired_.clear();
}

bool SpSheetWindow::GetEditorText(std::string& text) {
  text.clear();
  wxString value;
  if (auto* entry = dynamic_cast<wxTextEntry*>(editor_)) value = entry->GetValue();
  const wxScopedCharBuffer utf8 = value.utf8_str();
  if (platform::text::Utf8ToCp932(std::string_view(utf8.data(), utf8.length()), text)) return true;
  platform::ui::CurrentMessageUi().ShowBox(
      "Veltrin", platform::text::Sjis("この欄に使えない文字が含まれています。"),
      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
  if (editor_) editor_->SetFocus();
  return false;
}

bool SpSheetWindow::PointInEditor(VPoint point) {
  return editor_ != nullptr && editor_->GetRect().Contains(point.x, point.y);
}

void SpSheetWindow::FocusGrid() { SetFocus(); }

void SpSheetWindow::OnEditorKeyDown(wxKeyEvent& event) {
  if (event.GetEventObject() != editor_) {
    event.Skip();
    return;
  }
  const CtrlSpSheetC::Key key = KeyOf(event);
  if (key != CtrlSpSheetC::Key::Enter && key != CtrlSpSheetC::Key::Escape) {
    event.Skip();
    return;
  }
  if (!grid_.OnKeyDown(key)) event.Skip();
}

void SpSheetWindow::OnEditorFocusLost(wxFocusEvent& event) {
  event.Skip();
  if (event.GetEventObject() != editor_) return;
  // At once, so that a button that took the focus (OK, for one) finds the text stored; a closed
  // editor only hides here and goes once its handlers have returned.
  grid_.OnEditorFocusLost();
}

void SpSheetWindow::OnCharHook(wxKeyEvent& event) {
  // The dialog would take Escape (and may take Enter) before the editor sees the key.
  const CtrlSpSheetC::Key key = KeyOf(event);
  if (grid_.editing() && (key == CtrlSpSheetC::Key::Enter || key == CtrlSpSheetC::Key::Escape) && grid_.OnKeyDown(key))
    return;
  event.Skip();
}

// ---- Column widths -----------------------------------------------------------------------------------

int SpSheetWindow::LeastEditorColumnWidth() {
  if (leastEditorWidth_ > 0) return leastEditorWidth_;
  // Measured on an editor made as the grid makes it, gone before anything is painted (the
  // toolkit gives a hidden widget no size at all).
  auto* edit = new wxTextCtrl();
  if (!edit->Create(this, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(1, 1), wxTE_PROCESS_ENTER | wxBORDER_NONE)) {
    delete edit;
    return 0;
  }
  edit->SetFont(EditorFont(grid_.face(), std::max(1, grid_.rowHeight() - 4 - 3)));
  // The editor sits 2 pixels inside the cell on each side.
  leastEditorWidth_ = platform::ui::LeastEditSize(edit).x + 4;
  edit->Destroy();
  return leastEditorWidth_;
}

int SpSheetWindow::FitColumns(const std::vector<StringList>& texts) {
  wxClientDC dc(this);
  const wxFont cellFont(wxFontInfo(wxSize(0, std::max(1, grid_.rowHeight() - 6))).FaceName(ToWx(grid_.face())));
  const int editor = LeastEditorColumnWidth();
  int total = 0;
  auto listed = [](const std::vector<unsigned>& set, int column) {
    return std::find(set.begin(), set.end(), static_cast<unsigned>(column)) != set.end();
  };
  for (int column = 0; column < grid_.columns(); ++column) {
    // Read-only and check columns never open an editor.
    int need = listed(grid_.readOnlyColumns, column) || listed(grid_.checkColumns, column) ? 0 : editor;
    if (column < static_cast<int>(titles_.size()) && !titles_[column].text.empty()) {
      const Title& title = titles_[static_cast<std::size_t>(column)];
      dc.SetFont(wxFont(wxFontInfo(std::max(1, title.size) / 10.0).FaceName(ToWx(title.face))));
      // The panel's raised edges and a little air on each side.
      need = std::max(need, dc.GetTextExtent(ToWx(title.text)).x + 8);
    }
    if (column < static_cast<int>(texts.size())) {
      dc.SetFont(cellFont);
      // A cell's text stands 2 pixels inside each of its edges.
      for (const std::string& text : texts[static_cast<std::size_t>(column)])
        need = std::max(need, dc.GetTextExtent(ToWx(text)).x + 4 + 2);
    }
    if (grid_.GetColumnWidth(column) < need) grid_.SetColumnWidth(column, need);
    total += grid_.GetColumnWidth(column);
  }
  return total;
}

// ---- Scroll bars, panels, capture ----------------------------------------------------------------

bool SpSheetWindow::CreateScrollBar(int bar) {
  if (bar < 0 || bar > 1) return false;
  if (bars_[bar]) return true;
  auto* scroll = new wxScrollBar();
  const long style = bar == 0 ? wxSB_VERTICAL : wxSB_HORIZONTAL;
  if (!scroll->Create(this, bar == 0 ? CtrlSpSheetC::kVerticalBarId : CtrlSpSheetC::kHorizontalBarId, wxDefaultPosition,
                      wxDefaultSize, style)) {
    delete scroll;
    return false;
  }
  for (const auto& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                           wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE})
    scroll->Bind(type, &SpSheetWindow::OnScroll, this);
  if (bar == 1) scroll->Hide();
  bars_[bar] = scroll;
  return true;
}

void SpSheetWindow::SetScrollBar(int bar, bool show, const VRect& place, int max, int page, int pos, bool enable) {
  wxScrollBar* scroll = scrollBar(bar);
  if (scroll == nullptr) return;
  // A bar shorter than its own minimum cannot be drawn: GTK would be handed a negative size for
  // its parts. Such a bar stays hidden until the grid is big enough (a window not yet laid out,
  // a dialog made small).
  const wxSize least = scroll->GetBestSize();
  const int length = bar == 0 ? place.Height() : place.Width();
  const int leastLength = bar == 0 ? least.y : least.x;
  if (show && place.Width() > 0 && place.Height() > 0 && length >= leastLength) {
    scroll->SetSize(place.left, place.top, place.Width(), place.Height());
    scroll->SetScrollbar(pos, std::max(1, page), max + 1, std::max(1, page));
    scroll->Enable(enable);
    scroll->Show();
  } else {
    scroll->Hide();
  }
}

bool SpSheetWindow::CreateHeaderPanel(int column, bool resizable, int width) {
  if (column < 0) return false;
  if (static_cast<int>(panels_.size()) <= column) panels_.resize(column + 1, nullptr);
  CtrlPanelC* panel = nullptr;
  if (resizable) {
    auto* ex = new CtrlPanelExC();
    ex->SetColumn(column);
    ex->SetWidth(width);
    panel = ex;
  } else {
    panel = new CtrlPanelC();
  }
  const wxSize client = GetClientSize();
  if (!panel->Create(this, {0, 0, 1, 1}, wxID_ANY, {0, 0, client.x, client.y})) {
    delete panel;
    return false;
  }
  panels_[column] = panel;
  return true;
}

void SpSheetWindow::DestroyHeaderPanels() {
  for (CtrlPanelC* panel : panels_)
    if (panel) panel->Destroy();
  panels_.clear();
}

void SpSheetWindow::PlaceHeaderPanel(int column, const VRect& rect, bool show) {
  CtrlPanelC* panel = headerPanel(column);
  if (panel == nullptr) return;
  if (show && rect.Width() > 0 && rect.Height() > 0) {
    panel->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
    panel->Show();
    panel->Refresh();
  } else {
    panel->Hide();
  }
}

void SpSheetWindow::SetHeaderPanelWidth(int column, int width) {
  if (auto* ex = dynamic_cast<CtrlPanelExC*>(headerPanel(column))) ex->SetWidth(width);
}

void SpSheetWindow::SetHeaderTitle(int column, const std::string& text, const std::string& face, int size) {
  if (column >= 0) {
    if (static_cast<int>(titles_.size()) <= column) titles_.resize(static_cast<std::size_t>(column) + 1);
    titles_[static_cast<std::size_t>(column)] = {text, face, size};
  }
  if (CtrlPanelC* panel = headerPanel(column)) {
    panel->SetText(&text, &face, &size, nullptr);
    panel->Refresh();
  }
}

void SpSheetWindow::BeginDragCapture(int cursorIndex) {
  if (!HasCapture()) CaptureMouse();
  dragCaptured_ = true;
  SetCursor(CursorOfIndex(cursorIndex));
}

void SpSheetWindow::EndDragCapture() {
  dragCaptured_ = false;
  if (HasCapture()) ReleaseMouse();
  SetCursor(wxNullCursor);
}

VPoint SpSheetWindow::ClientToScreen(VPoint point) {
  const wxPoint p = wxWindow::ClientToScreen(wxPoint(point.x, point.y));
  return {p.x, p.y};
}

VPoint SpSheetWindow::ScreenToClient(VPoint point) {
  const wxPoint p = wxWindow::ScreenToClient(wxPoint(point.x, point.y));
  return {p.x, p.y};
}

// ---- Events --------------------------------------------------------------------------------------------

void SpSheetWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  if (std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint)) grid_.Paint(*dc);
}

void SpSheetWindow::OnSize(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  grid_.OnSize(client.x, client.y);
  event.Skip();
}

void SpSheetWindow::OnLeftDown(wxMouseEvent& event) { grid_.OnLButtonDown({event.GetX(), event.GetY()}, KeyFlagsOf(event)); }

void SpSheetWindow::OnLeftUp(wxMouseEvent& event) {
  grid_.OnLButtonUp({event.GetX(), event.GetY()});
  event.Skip();
}

void SpSheetWindow::OnLeftDClick(wxMouseEvent& event) {
  grid_.OnLButtonDblClk({event.GetX(), event.GetY()}, KeyFlagsOf(event));
}

void SpSheetWindow::OnMotion(wxMouseEvent& event) {
  grid_.OnMouseMove({event.GetX(), event.GetY()});
  if (!grid_.dragging()) event.Skip();
}

void SpSheetWindow::OnWheel(wxMouseEvent& event) {
  // The desktop's lines per notch as the toolkit reports them; 3 when it reports none.
  int lines = event.GetLinesPerAction();
  if (event.IsPageScroll()) lines = -1;
  else if (lines <= 0) lines = 3;
  grid_.OnMouseWheel(event.GetWheelRotation(), lines, event.ShiftDown(), event.ControlDown());
}

void SpSheetWindow::OnSetCursor(wxSetCursorEvent& event) {
  event.SetCursor(grid_.dragging() ? CursorOfIndex(grid_.dragCursor) : wxCursor(wxCURSOR_ARROW));
}

void SpSheetWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Another window took the mouse: the drag ends where the mouse is.
  dragCaptured_ = false;
  const wxPoint p = wxWindow::ScreenToClient(wxGetMousePosition());
  grid_.OnLButtonUp({p.x, p.y});
}

void SpSheetWindow::OnContextMenu(wxContextMenuEvent& event) {
  wxPoint screen = event.GetPosition();
  if (screen == wxDefaultPosition) screen = wxGetMousePosition();
  grid_.OnContextMenu({screen.x, screen.y});
}

void SpSheetWindow::OnKeyDown(wxKeyEvent& event) {
  if (!grid_.OnKeyDown(KeyOf(event))) event.Skip();
}

void SpSheetWindow::OnChar(wxKeyEvent& event) {
  // A character typed at the grid starts editing the selected cell with it; keys with Ctrl or
  // Alt stay shortcuts.
  const wxChar typed = event.GetUnicodeKey();
  if (typed < 0x20 || typed == 0x7F || event.ControlDown() || event.AltDown() || grid_.editing()) {
    event.Skip();
    return;
  }
  // The string stays alive while its UTF-8 form is read: wx may hand out its own buffer.
  const wxString typedText(typed);
  const wxScopedCharBuffer utf8 = typedText.utf8_str();
  std::string text;
  if (!platform::text::Utf8ToCp932(std::string_view(utf8.data(), utf8.length()), text) || !grid_.OnTyped(text))
    event.Skip();
}

void SpSheetWindow::OnScroll(wxScrollEvent& event) {
  const int code = ScrollCodeOf(event.GetEventType());
  if (code == SB_NONE) return;
  grid_.OnScroll(event.GetEventObject() == bars_[0] ? 0 : 1, code, event.GetPosition());
}

void SpSheetWindow::OnHeaderDragBegin(wxCommandEvent& event) { grid_.OnHeaderDragBegin(event.GetInt()); }

void SpSheetWindow::OnHeaderDrag(wxCommandEvent& event) {
  grid_.OnHeaderDrag(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}
