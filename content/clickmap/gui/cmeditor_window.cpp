#include "content/clickmap/gui/cmeditor_window.h"

#include <wx/dcclient.h>

#include "core/gui/cursors.h"
#include "core/gui/scrollevents.h"
#include "core/viewscroll.h"
#include "platform/gui/wx_paint_dc.h"

CMEditorWindow::CMEditorWindow() : editor_(this) {}

CMEditorWindow::~CMEditorWindow() = default;

bool CMEditorWindow::Create(wxWindow* parent, wxWindowID id, const wxRect& rect) {
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS)) return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CMEditorWindow::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &CMEditorWindow::OnEraseBackground, this);
  Bind(wxEVT_SIZE, &CMEditorWindow::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CMEditorWindow::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CMEditorWindow::OnLeftUp, this);
  Bind(wxEVT_MOTION, &CMEditorWindow::OnMotion, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMEditorWindow::OnCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &CMEditorWindow::OnKeyDown, this);
  Bind(wxEVT_SET_CURSOR, &CMEditorWindow::OnSetCursor, this);
  const wxSize client = GetClientSize();
  editor_.Initialize(client.x, client.y);
  return true;
}

void CMEditorWindow::Redraw(bool erase) { Refresh(erase); }

void CMEditorWindow::SetScrollBar(int bar, const VRect& place, int range_max, int page, int pos) {
  if (bar < 0 || bar > 1) return;
  if (!bars_[bar]) {
    bars_[bar] = new wxScrollBar(this, bar == 0 ? kVerticalBarId : kHorizontalBarId,
                                 wxDefaultPosition, wxDefaultSize,
                                 bar == 0 ? wxSB_VERTICAL : wxSB_HORIZONTAL);
    bars_[bar]->Bind(wxEVT_SCROLL_LINEUP, &CMEditorWindow::OnScroll, this);
    bars_[bar]->Bind(wxEVT_SCROLL_LINEDOWN, &CMEditorWindow::OnScroll, this);
    bars_[bar]->Bind(wxEVT_SCROLL_PAGEUP, &CMEditorWindow::OnScroll, this);
    bars_[bar]->Bind(wxEVT_SCROLL_PAGEDOWN, &CMEditorWindow::OnScroll, this);
    bars_[bar]->Bind(wxEVT_SCROLL_TOP, &CMEditorWindow::OnScroll, this);
    bars_[bar]->Bind(wxEVT_SCROLL_BOTTOM, &CMEditorWindow::OnScroll, this);
    bars_[bar]->Bind(wxEVT_SCROLL_THUMBTRACK, &CMEditorWindow::OnScroll, this);
  }
  bars_[bar]->SetSize(place.left, place.top, place.Width(), place.Height());
  bars_[bar]->SetScrollbar(pos, page, range_max + 1, page);
}

void CMEditorWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const platform::gfx::BackingSurface& offscreen = editor_.GetOffscreen();
  std::unique_ptr<platform::gfx::Dc> window;
  if (editor_.Paint() && offscreen.bitmap()) window = platform::gfx::WindowPaintDc(dc);
  if (!window) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    return;
  }
  offscreen.PaintTo(*window, {0, 0, offscreen.width(), offscreen.height()});
}

void CMEditorWindow::OnSize(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  editor_.OnSize(client.x, client.y);
  Refresh(false);
  event.Skip();
}

void CMEditorWindow::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  if (!HasCapture()) CaptureMouse();
  editor_.OnLButtonDown(event.GetX(), event.GetY());
}

void CMEditorWindow::OnLeftUp(wxMouseEvent& event) {
  if (HasCapture()) ReleaseMouse();
  editor_.OnLButtonUp(event.GetX(), event.GetY());
}

void CMEditorWindow::OnMotion(wxMouseEvent& event) { editor_.OnMouseMove(event.GetX(), event.GetY()); }

void CMEditorWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  const wxPoint p = ScreenToClient(wxGetMousePosition());
  editor_.OnLButtonUp(p.x, p.y);
}

void CMEditorWindow::OnKeyDown(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (code == WXK_DELETE) editor_.OnKey(CtrlCMEditorC::kKeyDelete, event.ControlDown());
  else if (code == 'A' || code == 'a') editor_.OnKey(CtrlCMEditorC::kKeyA, event.ControlDown());
  else event.Skip();
}

void CMEditorWindow::OnSetCursor(wxSetCursorEvent& event) {
  event.SetCursor(CursorOfIndex(editor_.GetCursorIndex()));
}

void CMEditorWindow::OnScroll(wxScrollEvent& event) {
  const wxEventType type = event.GetEventType();
  const int code = ScrollCodeOf(type);
  if (code == SB_NONE) return;
  const int bar = event.GetEventObject() == bars_[0] ? 0 : 1;
  editor_.OnScroll(bar, code, event.GetPosition());
}
