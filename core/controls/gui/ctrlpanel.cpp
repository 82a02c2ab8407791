/*
 * Implements a flat text panel and a header panel with a draggable right edge, both of which
 * report to their parent through SendToParent. A panel is built in two steps: the constructor sets
 * its look, then Create makes the window and binds the handlers. The header variant binds its own
 * paint and left button handlers in its constructor and sets a flag that keeps Bindings from
 * adding the base ones. Its drag runs from a press in the edge zone, through motion under mouse
 * capture, to a release or the loss of the capture, with dragging_ marking the time between.
 */
#include "core/controls/gui/ctrlpanel.h"

#include <algorithm>
#include <memory>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "platform/gfx/dc.h"
#include "platform/gui/wx_paint_dc.h"

wxDEFINE_EVENT(EVT_CTRL_NOTIFY, wxCommandEvent);
wxDEFINE_EVENT(EVT_HEADER_DRAG_BEGIN, wxCommandEvent);
wxDEFINE_EVENT(EVT_HEADER_DRAG, wxCommandEvent);
wxDEFINE_EVENT(EVT_HEADER_DRAG_END, wxCommandEvent);

namespace {

// COLORREF has no alpha, so any transparency of the toolkit's colour is lost.
COLORREF FromWxColour(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }

}  // namespace

CtrlColoursC SystemControlColours() {
  CtrlColoursC c;
  c.windowText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  c.window = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  c.highlight = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  c.highlightText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
  c.buttonFace = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  c.buttonShadow = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
  c.buttonHighlight = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
  c.light3d = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
  c.grayText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  return c;
}

// The result tells only that a parent exists, not that it handled the event. The event lives on
// the stack, so handlers must not keep a pointer to it.
bool SendToParent(wxWindow* control, wxEventType type, int value, long extra) {
  wxWindow* parent = control->GetParent();
  if (parent == nullptr) return false;
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  event.SetInt(value);
  event.SetExtraLong(extra);
  // Sent at once, as the parent's answer may close the control's dialog.
  parent->GetEventHandler()->ProcessEvent(event);
  return true;
}

// ---- CtrlPanelC ------------------------------------------------------------------------------------

CtrlPanelC::CtrlPanelC() : look_(PanelLookC::Defaults(SystemControlColours())) {}

CtrlPanelC::~CtrlPanelC() = default;

bool CtrlPanelC::Create(wxWindow* clipWindow, const VRect& rect, wxWindowID id, const VRect& clip, long style) {
  clipWindow_ = clipWindow;
  clipRect_ = clip;
  // Empty or inverted rectangles still give a window of at least 1 by 1 pixel. A resize repaints
  // the whole panel, since centred text moves with the size.
  if (!wxWindow::Create(clipWindow, id, wxPoint(rect.left, rect.top), wxSize(std::max(1, rect.Width()), std::max(1, rect.Height())),
                        style | wxFULL_REPAINT_ON_RESIZE))
    return false;
  Bindings();
  return true;
}

void CtrlPanelC::Bindings() {
  // Tells wx that the paint handler covers the whole background, so it isn't erased beforehand,
  // which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!ownPaintAndLeftDown_) {
    Bind(wxEVT_PAINT, &CtrlPanelC::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CtrlPanelC::OnLeftDown, this);
  }
  Bind(wxEVT_RIGHT_DOWN, &CtrlPanelC::OnRightDown, this);
}

void CtrlPanelC::SetStyle(bool left, bool right) {
  reportLeft_ = left;
  reportRight_ = right;
}

void CtrlPanelC::SetText(const std::string* text, const std::string* face, const int* size, const COLORREF* textColour) {
  // A null pointer keeps the present value, so one property can be changed alone.
  if (text) look_.text = *text;
  if (face) look_.face = *face;
  if (size) look_.size = *size;
  if (textColour) look_.textColour = *textColour;
}

void CtrlPanelC::PaintWith(VSize size, const std::optional<VRect>& clip) {
  // Constructed even if nothing gets drawn: wx requires a wxPaintDC in every paint handler, or the
  // area may stay invalid and paint events repeat. It is declared before the drawing context made
  // from it and so outlives it.
  wxPaintDC paint(this);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (dc) PaintPanel(*dc, size, look_, clip);
}

void CtrlPanelC::OnPaint(wxPaintEvent&) {
  std::optional<VRect> clip;
  if (clipWindow_) {
    // The clip rectangle is in the clip window's client pixels; the panel lies at its position.
    const wxPoint at = GetPosition();
    // For a clip from 0 to 200 and a panel at x = 150, the clip becomes -150 to 50, so only the
    // panel's first 50 pixels are painted.
    clip = VRect{clipRect_.left - at.x, clipRect_.top - at.y, clipRect_.right - at.x, clipRect_.bottom - at.y};
  }
  const wxSize size = GetClientSize();
  PaintWith({size.x, size.y}, clip);
}

void CtrlPanelC::OnLeftDown(wxMouseEvent&) {
  if (reportLeft_) SendToParent(this, EVT_CTRL_NOTIFY, 0);
}

void CtrlPanelC::OnRightDown(wxMouseEvent&) {
  if (reportRight_) SendToParent(this, EVT_CTRL_NOTIFY, 1);
}

// ---- CtrlPanelExC ----------------------------------------------------------------------------------

CtrlPanelExC::CtrlPanelExC() : resizeCursor_(wxCURSOR_SIZEWE) {
  // Must be set before Create runs, as Bindings reads it there.
  ownPaintAndLeftDown_ = true;
  Bind(wxEVT_LEFT_DOWN, &CtrlPanelExC::OnExLeftDown, this);
  Bind(wxEVT_MOTION, &CtrlPanelExC::OnExMotion, this);
  Bind(wxEVT_LEFT_UP, &CtrlPanelExC::OnExLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CtrlPanelExC::OnExCaptureLost, this);
  Bind(wxEVT_SET_CURSOR, &CtrlPanelExC::OnExSetCursor, this);
  Bind(wxEVT_PAINT, &CtrlPanelExC::OnExPaint, this);
}

CtrlPanelExC::~CtrlPanelExC() {
  // wx requires that a window give up the mouse before it is destroyed, which can happen in the
  // middle of a drag.
  if (HasCapture()) ReleaseMouse();
}

// A negative width_ means that none has been set; the window's own width then serves.
int CtrlPanelExC::Width() const { return width_ >= 0 ? width_ : GetClientSize().x; }

void CtrlPanelExC::OnExLeftDown(wxMouseEvent& event) {
  // At width 80 the zone starts at x = 72. A header of 8 pixels or less is all edge zone.
  if (event.GetX() >= Width() - kEdge) {
    dragging_ = true;
    dragStartX_ = event.GetX();
    SendToParent(this, EVT_HEADER_DRAG_BEGIN, column_);
    if (!HasCapture()) CaptureMouse();
  }
  // The base panel's click report follows in every case.
  OnLeftDown(event);
}

void CtrlPanelExC::OnExMotion(wxMouseEvent& event) {
  nearEdge_ = event.GetX() >= Width() - kEdge;
  // The panel's left edge is x = 0, so the mouse position is the new width. Under capture it can
  // be negative, hence the lower limit. width_ itself changes only through SetWidth.
  if (dragging_) SendToParent(this, EVT_HEADER_DRAG, column_, std::max(event.GetX(), kEdge));
  event.Skip();
}

void CtrlPanelExC::OnExLeftUp(wxMouseEvent& event) {
  if (!dragging_) {
    event.Skip();
    return;
  }
  // Cleared before the release and the event, so that handlers running meanwhile already see the
  // drag as over.
  dragging_ = false;
  if (HasCapture()) ReleaseMouse();
  SendToParent(this, EVT_HEADER_DRAG_END, column_, std::max(event.GetX(), kEdge));
}

void CtrlPanelExC::OnExCaptureLost(wxMouseCaptureLostEvent&) {
  // Another window took the mouse: the drag ends where the width was last set.
  if (!dragging_) return;
  // The capture is already gone, so there is no ReleaseMouse here. The event carries no position;
  // width_ is reported instead, or 8 if it is smaller or unset.
  dragging_ = false;
  SendToParent(this, EVT_HEADER_DRAG_END, column_, std::max(width_, static_cast<int>(kEdge)));
}

void CtrlPanelExC::OnExSetCursor(wxSetCursorEvent& event) {
  if (nearEdge_ || dragging_) event.SetCursor(resizeCursor_);
  else event.Skip();
}

void CtrlPanelExC::OnExPaint(wxPaintEvent&) {
  // Limited to the grid's client area, and filled from the panel's left for its width.
  std::optional<VRect> clip;
  if (wxWindow* parent = GetParent()) {
    const wxPoint at = GetPosition();
    const wxSize client = parent->GetClientSize();
    // The parent's client area in the panel's pixels: with the panel at x = -30 and a client width
    // of 300, it spans 30 to 330.
    clip = VRect{-at.x, -at.y, client.x - at.x, client.y - at.y};
  }
  PaintWith({Width(), GetClientSize().y}, clip);
}
