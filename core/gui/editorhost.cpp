/*
 * Turns wx events of a window into calls on one EditorEventsI. CreateHost makes the window, stores
 * the receiver and binds the handlers, and from then on each handler passes client pixels or a
 * state change through events_ without a null test. Scroll bars are made on demand as children,
 * and their requests come back through one shared handler. Where the editor declines a double
 * click, a right press or a paint, the event goes back to wx or the background is filled in.
 */
#include "core/gui/editorhost.h"

#include <memory>

#include <wx/dcclient.h>

#include "core/gui/cursors.h"
#include "core/gui/scrollevents.h"
#include "core/scrollcodes.h"
#include "platform/gfx/dc.h"
#include "platform/gui/wx_paint_dc.h"

EditorHostWindow::~EditorHostWindow() = default;

bool EditorHostWindow::CreateHost(wxWindow* parent, wxWindowID id, const wxRect& rect, long style,
                                  EditorEventsI* events) {
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), style)) return false;
  // Must be set before the handlers are bound, since they use it unchecked. When Create fails,
  // nothing is stored or bound.
  events_ = events;
  // The editor paints every pixel (or the background colour goes in), so wx erases nothing.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &EditorHostWindow::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &EditorHostWindow::OnEraseBackground, this);
  Bind(wxEVT_SIZE, &EditorHostWindow::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &EditorHostWindow::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &EditorHostWindow::OnLeftUp, this);
  Bind(wxEVT_MOTION, &EditorHostWindow::OnMotion, this);
  Bind(wxEVT_LEFT_DCLICK, &EditorHostWindow::OnLeftDClick, this);
  Bind(wxEVT_RIGHT_DOWN, &EditorHostWindow::OnRightDown, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &EditorHostWindow::OnCaptureLost, this);
  Bind(wxEVT_SET_FOCUS, &EditorHostWindow::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &EditorHostWindow::OnKillFocus, this);
  Bind(wxEVT_SET_CURSOR, &EditorHostWindow::OnSetCursor, this);
  // OnEditorKeyDown and OnEditorChar are virtual, so binding the base members still reaches the
  // override of a derived window.
  Bind(wxEVT_KEY_DOWN, &EditorHostWindow::OnEditorKeyDown, this);
  Bind(wxEVT_CHAR, &EditorHostWindow::OnEditorChar, this);
  return true;
}

wxSize EditorHostWindow::ScreenDpi() const {
  const wxSize dpi = GetDPI();
  return {dpi.x > 0 ? dpi.x : 96, dpi.y > 0 ? dpi.y : 96};
}

wxScrollBar* EditorHostWindow::PlaceScrollBar(int bar, wxWindowID id, const VRect& place) {
  if (bar < 0 || bar > 1) return nullptr;
  // Later calls only move the existing bar; their id is ignored. The bar is a child window, so wx
  // destroys it with this one.
  if (bars_[bar] == nullptr) {
    const long style = bar == 0 ? wxSB_VERTICAL : wxSB_HORIZONTAL;
    bars_[bar] = new wxScrollBar(this, id, wxDefaultPosition, wxDefaultSize, style);
    for (const auto& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
                                   wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM,
                                   wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE}) {
      bars_[bar]->Bind(type, &EditorHostWindow::OnScroll, this);
    }
  }
  bars_[bar]->SetSize(place.left, place.top, place.Width(), place.Height());
  return bars_[bar];
}

wxScrollBar* EditorHostWindow::ScrollBarOf(int bar) const { return bar == 0 || bar == 1 ? bars_[bar] : nullptr; }

// ---- Events -------------------------------------------------------------------------------------

void EditorHostWindow::OnPaint(wxPaintEvent&) {
  // A paint handler has to create a wxPaintDC even if nothing gets drawn; otherwise Windows keeps
  // the area invalid and sends paint events again and again.
  wxPaintDC paint(this);
  bool painted = false;
  // Without a device context painted stays false, so the background fill below covers that case
  // too.
  if (std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint)) painted = events_->PaintEditor(*dc);
  if (!painted) {
    paint.SetBackground(wxBrush(GetBackgroundColour()));
    paint.Clear();
  }
}

void EditorHostWindow::OnSize(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  events_->OnClientSize(client.x, client.y);
  event.Skip();
}

void EditorHostWindow::OnLeftDown(wxMouseEvent& event) {
  wxWindow::SetFocus();
  // wx expects one release for each capture, so a window that already has the mouse does not
  // capture it again.
  if (!HasCapture()) CaptureMouse();
  events_->OnLButtonDown(event.GetX(), event.GetY());
}

void EditorHostWindow::OnLeftUp(wxMouseEvent& event) {
  // The mouse is free again before the editor acts on the release, which may open a dialog.
  if (HasCapture()) ReleaseMouse();
  events_->OnLButtonUp(event.GetX(), event.GetY());
}

void EditorHostWindow::OnMotion(wxMouseEvent& event) { events_->OnMouseMove(event.GetX(), event.GetY()); }

void EditorHostWindow::OnLeftDClick(wxMouseEvent& event) {
  if (!events_->OnLButtonDblClk(event.GetX(), event.GetY())) event.Skip();
}

void EditorHostWindow::OnRightDown(wxMouseEvent& event) {
  if (!events_->OnRButtonDown(event.GetX(), event.GetY())) event.Skip();
}

// wx requires a window that captures the mouse to handle this event. It carries no position, so
// the pointer is read in screen coordinates and converted. Nothing is released here, as the
// capture is already gone.
void EditorHostWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // A lost capture ends the drag where the mouse is now.
  const wxPoint p = ScreenToClient(wxGetMousePosition());
  events_->OnLButtonUp(p.x, p.y);
}

void EditorHostWindow::OnSetFocus(wxFocusEvent& event) {
  events_->OnFocusGained();
  // Skipping lets wx do its own focus handling, which it needs for focus events.
  event.Skip();
}

void EditorHostWindow::OnKillFocus(wxFocusEvent& event) {
  events_->OnFocusLost();
  event.Skip();
}

void EditorHostWindow::OnSetCursor(wxSetCursorEvent& event) {
  // The index is asked for at each cursor event, so the editor changes its pointer just by
  // returning another index.
  event.SetCursor(CursorOfIndex(events_->CursorIndex()));
}

void EditorHostWindow::OnScroll(wxScrollEvent& event) {
  const int code = ScrollCodeOf(event.GetEventType());
  if (code == SB_NONE) return;
  // Any source but the vertical bar counts as horizontal, which holds because PlaceScrollBar binds
  // this handler to those two bars alone.
  const int bar = event.GetEventObject() == bars_[0] ? 0 : 1;
  events_->OnScrollBar(bar, code, event.GetPosition());
}
