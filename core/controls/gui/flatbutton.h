// The flat button of the colour choosers: a bitmap centred on a flat face that lights up under
// the mouse and stays sunken while pressed. Painted through the drawing layer
// (core/controls/ctrlpaint.h); a click flips the pressed state and is reported to the parent with
// CTRL_NOTIFY (core/controls/gui/ctrlpanel.h: int 0 for the left button, 1 for the right).
#pragma once

#include <wx/window.h>

#include "core/controls/ctrlcolours.h"
#include "core/controls/ctrlpaint.h"
#include "platform/gfx/bitmap.h"

class CtrlFlatButtonC : public wxWindow {
 public:
  // No state, no bitmap.
  CtrlFlatButtonC();
  ~CtrlFlatButtonC() override;

  bool Create(wxWindow* parent, wxWindowID id, const VRect& rect);
  // The bitmap to show (borrowed: the owner keeps it alive and deletes it); null shows none.
  void SetBitmap(const platform::gfx::Bitmap* bitmap);
  // Pressed exactly when `state` is 1; repaints only when that changes.
  void SetCheck(int state);
  int GetCheck() const { return state_.GetCheck(); }
  int flags() const { return state_.flags(); }
  // The repaints the button has asked for, so that callers can see when none was due.
  int repaintRequests() const { return repaints_; }
  // Takes a mouse move of the parent (screen point), so that the light goes off when the mouse
  // leaves; the button itself does not capture the mouse.
  void TrackMouse(const wxPoint& screenPoint);

 private:
  void Repaint();
  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnButton(wxMouseEvent& event);

  FlatButtonStateC state_;
  const platform::gfx::Bitmap* bitmap_ = nullptr;
  CtrlColoursC colours_;
  int repaints_ = 0;
};
