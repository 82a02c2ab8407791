// The small self-drawn child windows of the shared controls: the flat panel with one line of
// centred text that reports clicks (CtrlPanelC: grid column headers, the colour choosers' text
// buttons) and its resizable variant (CtrlPanelExC: a grid header whose right edge the user drags
// to set the column's width). Both paint through the drawing layer (core/controls/ctrlpaint.h).
//
// The controls tell their parent of a click with CTRL_NOTIFY (a command event sent at once:
// event object the control, int 0 for the left button, 1 for the right), and a resizable header
// of its edge drag with HEADER_DRAG_BEGIN, HEADER_DRAG and HEADER_DRAG_END (int the column,
// extra long the new width, at least 8).
#pragma once

#include <optional>
#include <string>

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/window.h>

#include "core/controls/ctrlcolours.h"
#include "core/controls/ctrlpaint.h"

wxDECLARE_EVENT(EVT_CTRL_NOTIFY, wxCommandEvent);
wxDECLARE_EVENT(EVT_HEADER_DRAG_BEGIN, wxCommandEvent);
wxDECLARE_EVENT(EVT_HEADER_DRAG, wxCommandEvent);
wxDECLARE_EVENT(EVT_HEADER_DRAG_END, wxCommandEvent);

// The system colours of the controls, read from the toolkit now.
CtrlColoursC SystemControlColours();

// Sends a control event of `type` from `control` to its parent at once; false without a parent.
bool SendToParent(wxWindow* control, wxEventType type, int value, long extra = 0);

class CtrlPanelC : public wxWindow {
 public:
  // The defaults: no click reports, "ＭＳ ゴシック" 10.5 points, no text, the system colours.
  CtrlPanelC();
  ~CtrlPanelC() override;

  // Creates the panel as a visible child of `clipWindow` over `rect` with `style`; the panel
  // paints only inside `clip` (clip window client coordinates). False when wx cannot make it.
  bool Create(wxWindow* clipWindow, const VRect& rect, wxWindowID id, const VRect& clip, long style = 0);
  // Whether left and right clicks are reported to the parent.
  void SetStyle(bool left, bool right);
  // Replaces each value that is given (CP932 texts); no repaint.
  void SetText(const std::string* text, const std::string* face, const int* size, const COLORREF* textColour);
  const PanelLookC& look() const { return look_; }

 protected:
  void OnLeftDown(wxMouseEvent& event);
  // The panel in its own pixels: size to fill and the clip (none without a clip window).
  void PaintWith(VSize size, const std::optional<VRect>& clip);

  PanelLookC look_;
  bool reportLeft_ = false;
  bool reportRight_ = false;
  wxWindow* clipWindow_ = nullptr;
  VRect clipRect_;
  // Set by the resizable header, which paints and takes the left button itself.
  bool ownPaintAndLeftDown_ = false;

 private:
  void Bindings();
  void OnPaint(wxPaintEvent& event);
  void OnRightDown(wxMouseEvent& event);
};

class CtrlPanelExC : public CtrlPanelC {
 public:
  // The edge zone: the right 8 pixels; the narrowest width a drag gives.
  static constexpr int kEdge = 8;

  CtrlPanelExC();
  ~CtrlPanelExC() override;

  // The column the panel heads and its width (set by the grid).
  void SetColumn(int column) { column_ = column; }
  void SetWidth(int width) { width_ = width; }
  int column() const { return column_; }
  int width() const { return width_; }
  bool dragging() const { return dragging_; }
  bool nearEdge() const { return nearEdge_; }

 private:
  void OnExLeftDown(wxMouseEvent& event);
  void OnExMotion(wxMouseEvent& event);
  void OnExLeftUp(wxMouseEvent& event);
  void OnExCaptureLost(wxMouseCaptureLostEvent& event);
  void OnExSetCursor(wxSetCursorEvent& event);
  void OnExPaint(wxPaintEvent& event);
  int Width() const;

  int column_ = -1;
  bool dragging_ = false;
  bool nearEdge_ = false;
  int width_ = -1;
  int dragStartX_ = 0;
  wxCursor resizeCursor_;
};
