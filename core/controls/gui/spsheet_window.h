// The window of the spreadsheet grid: a custom control of the owner dialog. It draws CtrlSpSheetC
// through the drawing layer, gives it its in-place editors (a one-line edit or a drop-down list in
// the grid's font), its scroll bars and its header panels, and feeds it the user's mouse, wheel,
// key and scroll events. Typed text crosses into CP932 here; text
// without a CP932 form is refused with a message and stays in the editor.
#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/scrolbar.h>
#include <wx/window.h>

#include "core/controls/spsheet.h"

class CtrlPanelC;

class SpSheetWindow : public wxWindow, private SpSheetHostI {
 public:
  // `owner` receives the grid's notifications (not owned; it must outlive the window).
  explicit SpSheetWindow(SpSheetOwnerI* owner);
  ~SpSheetWindow() override;

  // The grid: owners set its settings before Create and define it after.
  CtrlSpSheetC& grid() { return grid_; }

  bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect);

  // Widens the defined columns that are too narrow, at the grid's fonts, for their titles, for
  // `texts[c]` (the longest texts column c holds) and for the in-place editor; returns the width
  // of all columns, for the owner to size the window by (adding kBarWidth and 2 for the frame).
  int FitColumns(const std::vector<StringList>& texts = {});
  // The least width a column needs for the in-place editor to show one character.
  int LeastEditorColumnWidth();

  // The open editor's window (null when none) and a header panel (null when the column has none),
  // for owners that look at them and for tests.
  wxWindow* editorWindow() const { return editor_; }
  CtrlPanelC* headerPanel(int column) const;
  wxScrollBar* scrollBar(int bar) const { return bar == 0 || bar == 1 ? bars_[bar] : nullptr; }
  // wx's own point conversions stay in reach beside the grid's.
  using wxWindow::ClientToScreen;
  using wxWindow::ScreenToClient;

 private:
  // SpSheetHostI
  void Invalidate(bool erase) override { Refresh(erase); }
  bool OpenLineEditor(const VRect& rect, const std::string& text, int limit, bool noInputMethod,
                      const std::string& face, int fontHeight) override;
  bool OpenListEditor(const VRect& rect, const std::string& text, const StringList& choices, int select,
                      int dropStyle, const std::string& face, int fontHeight) override;
  void CloseEditor() override;
  bool GetEditorText(std::string& text) override;
  bool PointInEditor(VPoint point) override;
  void FocusGrid() override;
  bool CreateScrollBar(int bar) override;
  void SetScrollBar(int bar, bool show, const VRect& place, int max, int page, int pos, bool enable) override;
  bool CreateHeaderPanel(int column, bool resizable, int width) override;
  void DestroyHeaderPanels() override;
  void PlaceHeaderPanel(int column, const VRect& rect, bool show) override;
  void SetHeaderPanelWidth(int column, int width) override;
  void SetHeaderTitle(int column, const std::string& text, const std::string& face, int size) override;
  void BeginDragCapture(int cursorIndex) override;
  void EndDragCapture() override;
  VPoint ClientToScreen(VPoint point) override;
  VPoint ScreenToClient(VPoint point) override;

  void Bindings();
  void AdoptEditor(wxWindow* editor);
  void DeleteRetiredEditors();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnSetCursor(wxSetCursorEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnEditorKeyDown(wxKeyEvent& event);
  void OnEditorFocusLost(wxFocusEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnHeaderDragBegin(wxCommandEvent& event);
  void OnHeaderDrag(wxCommandEvent& event);

  CtrlSpSheetC grid_;
  wxWindow* editor_ = nullptr;
  // Editors closed from inside their own event handlers, deleted once those have returned.
  std::vector<wxWindow*> retired_;
  wxScrollBar* bars_[2] = {nullptr, nullptr};
  std::vector<CtrlPanelC*> panels_;
  // The column titles and their fonts as the grid set them, for fitting the columns.
  struct Title {
    std::string text;
    std::string face;
    int size = 0;
  };
  std::vector<Title> titles_;
  int leastEditorWidth_ = 0;
  bool dragCaptured_ = false;
};
