// The window of the clickable-map editor: feeds wx size, paint, mouse, key and scroll events to
// CtrlCMEditorC, shows the picture it paints off-screen, and gives it its scroll bars and cursor.
#pragma once

#include <wx/scrolbar.h>
#include <wx/window.h>

#include "content/clickmap/cmeditor.h"

class CMEditorWindow : public wxWindow, private CMEditorHostI {
 public:
  // Child ids of the scroll bars.
  enum { kVerticalBarId = 1930, kHorizontalBarId = 1931 };

  CMEditorWindow();
  ~CMEditorWindow() override;

  // The control to set up (CtrlCMEditorC::SetImage) before Create.
  CtrlCMEditorC& editor() { return editor_; }
  // The host asked for the target text of new areas (not owned; null: empty texts).
  void SetParentTarget(MessageTargetI* parent) { parent_ = parent; }

  // Creates the window over `rect` of `parent` and initialises the control with its client size.
  bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect);

 private:
  // CMEditorHostI
  void Redraw(bool erase) override;
  void SetScrollBar(int bar, const VRect& place, int range_max, int page, int pos) override;
  MessageTargetI* GetParentWindow() override { return parent_; }

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event) {}
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSetCursor(wxSetCursorEvent& event);
  void OnScroll(wxScrollEvent& event);

  CtrlCMEditorC editor_;
  MessageTargetI* parent_ = nullptr;
  wxScrollBar* bars_[2] = {nullptr, nullptr};
};
