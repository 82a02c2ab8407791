// The window of the clickable-map editor: feeds wx size, paint, mouse, key and scroll events to
// CtrlCMEditorC, shows the picture it paints off-screen, and gives it its scroll bars and cursor.
#pragma once

#include <wx/event.h>

#include "content/clickmap/cmeditor.h"
#include "core/gui/editorhost.h"

class CMEditorWindow : public EditorHostWindow, private CMEditorHostI, private EditorEventsI {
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

  // EditorEventsI
  bool PaintEditor(platform::gfx::Dc& dc) override;
  void OnClientSize(int width, int height) override;
  void OnLButtonDown(int x, int y) override { editor_.OnLButtonDown(x, y); }
  void OnMouseMove(int x, int y) override { editor_.OnMouseMove(x, y); }
  void OnLButtonUp(int x, int y) override { editor_.OnLButtonUp(x, y); }
  void OnScrollBar(int bar, int code, int position) override { editor_.OnScroll(bar, code, position); }
  int CursorIndex() const override { return editor_.GetCursorIndex(); }

  // EditorHostWindow
  void OnEditorKeyDown(wxKeyEvent& event) override;

  CtrlCMEditorC editor_;
  MessageTargetI* parent_ = nullptr;
};
