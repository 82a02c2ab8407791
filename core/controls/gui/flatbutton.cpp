/*
 * Shows a bitmap button whose look depends on two things kept in state_: whether the mouse is over
 * it and whether it is pressed. Mouse events change state_, Repaint counts and requests a redraw,
 * and OnPaint hands the flags, colours and borrowed bitmap to PaintFlatButton. Moves over the
 * button and those forwarded by the parent both end in TrackMouse.
 */
#include "core/controls/gui/flatbutton.h"

#include <memory>

#include <wx/dcclient.h>

#include "core/controls/gui/ctrlpanel.h"
#include "platform/gfx/dc.h"
#include "platform/gui/wx_paint_dc.h"

CtrlFlatButtonC::CtrlFlatButtonC() : colours_(SystemControlColours()) {}

CtrlFlatButtonC::~CtrlFlatButtonC() = default;

bool CtrlFlatButtonC::Create(wxWindow* parent, wxWindowID id, const VRect& rect) {
  if (!wxWindow::Create(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()), wxFULL_REPAINT_ON_RESIZE))
    return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CtrlFlatButtonC::OnPaint, this);
  Bind(wxEVT_MOTION, &CtrlFlatButtonC::OnMotion, this);
  Bind(wxEVT_LEFT_DOWN, &CtrlFlatButtonC::OnButton, this);
  Bind(wxEVT_RIGHT_DOWN, &CtrlFlatButtonC::OnButton, this);
  // The second press of a quick pair arrives as a double click instead of a button-down, so both
  // kinds are bound; otherwise every other fast click would be lost.
  Bind(wxEVT_LEFT_DCLICK, &CtrlFlatButtonC::OnButton, this);
  Bind(wxEVT_RIGHT_DCLICK, &CtrlFlatButtonC::OnButton, this);
  return true;
}

void CtrlFlatButtonC::SetBitmap(const platform::gfx::Bitmap* bitmap) { bitmap_ = bitmap; }

void CtrlFlatButtonC::SetCheck(int state) {
  if (state_.SetCheck(state)) Repaint();
}

void CtrlFlatButtonC::Repaint() {
  ++repaints_;
  Refresh(false);
}

void CtrlFlatButtonC::TrackMouse(const wxPoint& screenPoint) {
  if (state_.SetOver(GetScreenRect().Contains(screenPoint))) Repaint();
}

void CtrlFlatButtonC::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  const wxSize size = GetClientSize();
  if (dc) PaintFlatButton(*dc, {size.x, size.y}, state_.flags(), colours_, bitmap_);
}

void CtrlFlatButtonC::OnMotion(wxMouseEvent& event) {
  TrackMouse(ClientToScreen(event.GetPosition()));
  event.Skip();
}

void CtrlFlatButtonC::OnButton(wxMouseEvent& event) {
  event.Skip();
  if (GetParent() == nullptr) return;
  // The state flips before the parent is told, so a handler calling GetCheck sees the new value.
  state_.Toggle();
  Repaint();
  const bool right = event.GetEventType() == wxEVT_RIGHT_DOWN || event.GetEventType() == wxEVT_RIGHT_DCLICK;
  SendToParent(this, EVT_CTRL_NOTIFY, right ? 1 : 0);
}
