// The window of the in-place string editor: hands wx mouse, key, character and scroll events to
// CtrlStrEditorC and gives it caret, clipboard, scroll bar and the owner's notifications.
#pragma once

#include <wx/event.h>

#include "content/richtext/strediter.h"
#include "core/gui/editorhost.h"

// Sent to the parent (and up) on a double click over a text area: GetInt() is the area's id,
// GetPoint() the screen point.
class StrEditorAreaEvent : public wxCommandEvent {
 public:
  StrEditorAreaEvent(wxEventType type, int id, int area_id, wxPoint screen)
      : wxCommandEvent(type, id), screen_(screen) {
    SetInt(area_id);
  }
  wxPoint GetPoint() const { return screen_; }
  wxEvent* Clone() const override { return new StrEditorAreaEvent(*this); }

 private:
  wxPoint screen_;
};

// A double click on a text area.
wxDECLARE_EVENT(EVT_STR_EDITOR_AREA_DCLICK, StrEditorAreaEvent);
// The editor's context menu is wanted: GetInt() is the submenu (0 with a selection, 1 without),
// GetPoint() the screen point. An owner that handles the event shows its own; otherwise the
// shared text-area menu pops up and its commands go to the main window.
wxDECLARE_EVENT(EVT_STR_EDITOR_CONTEXT_MENU, StrEditorAreaEvent);

class StrEditorWindow : public EditorHostWindow, private StrEditorHostC, private EditorEventsI {
 public:
  StrEditorWindow() = default;
  ~StrEditorWindow() override;

  // The editor to set up (CtrlStrEditorC::SetDocument) before Create.
  CtrlStrEditorC& editor() { return editor_; }
  const CtrlStrEditorC& editor() const { return editor_; }

  // Creates the window over `rect` of `parent` (parent coordinates) and starts editing.
  bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect);

  // Committed input-method text as GTK delivers it: each character by itself. Each one is
  // converted to CP932 and inserted whole; a character without a CP932 form is left out.
  void InsertCommittedText(const wxString& text);

 private:
  // StrEditorHostC
  bool CreateCaret(int width, int height) override;
  void ShowCaret() override;
  void HideCaret() override;
  void SetCaretPos(int x, int y) override;
  VRect GetWindowRect() const override;
  void MoveWindow(const VRect& rect) override;
  void SetFocus() override;
  void Redraw(bool erase) override;
  VPoint ClientToScreen(VPoint point) const override;
  bool CreateScrollBar(const VRect& rect) override;
  void SetScrollInfo(int range_max, int page, int pos) override;
  void NotifyAreaDoubleClick(int area_id, VPoint screen) override;
  void ShowContextMenu(VPoint screen, int submenu) override;
  void SetToolTip(const std::string& text) override;
  void SetCompositionWindow(VPoint point, const FONT_INFO& font) override;
  void SetClipboard(const std::string& text, const ByteArrayC* fragment) override;
  bool GetClipboardFragment(ByteArrayC& block) override;
  bool GetClipboardText(std::string& text) override;

  // EditorEventsI
  bool PaintEditor(platform::gfx::Dc& dc) override;
  void OnLButtonDown(int x, int y) override { editor_.OnLButtonDown(x, y); }
  void OnMouseMove(int x, int y) override { editor_.OnMouseMove(x, y); }
  void OnLButtonUp(int x, int y) override { editor_.OnLButtonUp(x, y); }
  bool OnLButtonDblClk(int x, int y) override {
    editor_.OnLButtonDblClk(x, y);
    return true;
  }
  bool OnRButtonDown(int x, int y) override {
    editor_.OnRButtonDown(x, y);
    return true;
  }
  void OnFocusGained() override { editor_.OnSetFocus(); }
  void OnFocusLost() override { editor_.OnKillFocus(); }
  void OnScrollBar(int bar, int code, int position) override { editor_.OnVScroll(code, position); }
  int CursorIndex() const override { return editor_.GetCursorIndex(); }

  // EditorHostWindow
  void OnEditorKeyDown(wxKeyEvent& event) override;
  void OnEditorChar(wxKeyEvent& event) override;

  CtrlStrEditorC editor_;
};
