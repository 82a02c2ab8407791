/*
 * Connects the wx window to the editor control it contains: size and key events go into the
 * control, while its requests to repaint or to place a scroll bar come back through the host
 * interface and become wx calls.
 */
#include "content/clickmap/gui/cmeditor_window.h"

#include "platform/gfx/dc.h"

CMEditorWindow::CMEditorWindow() : editor_(this) {}

CMEditorWindow::~CMEditorWindow() = default;

bool CMEditorWindow::Create(wxWindow* parent, wxWindowID id, const wxRect& rect) {
  if (!CreateHost(parent, id, rect, wxWANTS_CHARS, this)) return false;
  const wxSize client = GetClientSize();
  editor_.Initialize(client.x, client.y);
  return true;
}

void CMEditorWindow::Redraw(bool erase) { Refresh(erase); }

void CMEditorWindow::SetScrollBar(int bar, const VRect& place, int range_max, int page, int pos) {
  if (wxScrollBar* b = PlaceScrollBar(bar, bar == 0 ? kVerticalBarId : kHorizontalBarId, place)) {
    // wx takes the number of units, not the last one, hence the extra one: a range_max of 99 gives
    // a range of 100.
    b->SetScrollbar(pos, page, range_max + 1, page);
  }
}

bool CMEditorWindow::PaintEditor(platform::gfx::Dc& dc) {
  const platform::gfx::BackingSurface& offscreen = editor_.GetOffscreen();
  // Paint has to run first, because it fills the off-screen picture copied below.
  if (!editor_.Paint() || !offscreen.bitmap()) return false;
  offscreen.PaintTo(dc, {0, 0, offscreen.width(), offscreen.height()});
  return true;
}

void CMEditorWindow::OnClientSize(int width, int height) {
  editor_.OnSize(width, height);
  Refresh(false);
}

void CMEditorWindow::OnEditorKeyDown(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (code == WXK_DELETE) editor_.OnKey(CtrlCMEditorC::kKeyDelete, event.ControlDown());
  else if (code == 'A' || code == 'a') editor_.OnKey(CtrlCMEditorC::kKeyA, event.ControlDown());
  else event.Skip();
}
