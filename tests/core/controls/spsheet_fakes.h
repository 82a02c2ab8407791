// A recording window and owner for the grid's headless tests.
#pragma once

#include <string>
#include <vector>

#include "core/controls/spsheet.h"

namespace vt_test {

// What the grid asked of its window: the open editor, scroll bars, panels, capture.
class FakeSpSheetHost : public SpSheetHostI {
 public:
  // Counts the requests; nothing is painted here.
  void Invalidate(bool) override { ++invalidations; }
  // Keeps what the grid asked for. A test then overwrites editorText to play the user's typing
  // before it calls EndEdit or sends Enter.
  bool OpenLineEditor(const VRect& rect, const std::string& text, int limit, bool noInputMethod,
                      const std::string&, int) override {
    editorOpen = true;
    editorIsList = false;
    editorRect = rect;
    editorText = text;
    editorLimit = limit;
    editorNoInputMethod = noInputMethod;
    ++editorsOpened;
    return true;
  }
  bool OpenListEditor(const VRect& rect, const std::string& text, const StringList& choices, int select, int,
                      const std::string&, int) override {
    editorOpen = true;
    editorIsList = true;
    editorRect = rect;
    // A negative select means that no choice is preselected, and the text handed over is kept
    // instead.
    editorText = select >= 0 ? choices[select] : text;
    ++editorsOpened;
    return true;
  }
  // editorText stays as it was, so a test can still read it after the editor is closed.
  void CloseEditor() override { editorOpen = false; }
  // The text is handed over even when textConvertible is false; the return value alone tells the
  // grid that it has no CP932 form.
  bool GetEditorText(std::string& text) override {
    text = editorText;
    return textConvertible;
  }
  bool PointInEditor(VPoint p) override { return editorOpen && editorRect.Contains(p); }
  void FocusGrid() override {}
  bool CreateScrollBar(int) override { return true; }
  // The bar's rectangle is not recorded; tests see whether it is shown, its range, its position
  // and whether it is enabled.
  void SetScrollBar(int bar, bool show, const VRect&, int max, int page, int pos, bool enable) override {
    Bar& b = bars[bar];
    b = {show, max, page, pos, enable};
  }
  bool CreateHeaderPanel(int column, bool resizable, int) override {
    // A new panel starts hidden with an empty rectangle until PlaceHeaderPanel lays it out.
    panels.push_back({column, resizable, {}, false});
    return true;
  }
  void DestroyHeaderPanels() override { panels.clear(); }
  // A column without a panel is passed over silently.
  void PlaceHeaderPanel(int column, const VRect& rect, bool show) override {
    for (Panel& p : panels)
      if (p.column == column) p.rect = rect, p.shown = show;
  }
  void SetHeaderPanelWidth(int, int) override {}
  void SetHeaderTitle(int, const std::string&, const std::string&, int) override {}
  void BeginDragCapture(int cursor) override {
    captured = true;
    dragCursor = cursor;
  }
  void EndDragCapture() override { captured = false; }
  // The offset makes screen and client points differ: client (120, 150) becomes screen (1120,
  // 650), so a mix-up of the two shows in a test. ScreenToClient must stay its exact inverse.
  VPoint ClientToScreen(VPoint p) override { return {p.x + 1000, p.y + 500}; }
  VPoint ScreenToClient(VPoint p) override { return {p.x - 1000, p.y - 500}; }

  struct Bar {
    bool shown = false;
    int max = 0;
    int page = 0;
    int pos = 0;
    bool enabled = false;
  };
  struct Panel {
    int column;
    bool resizable;
    VRect rect;
    bool shown;
  };
  int invalidations = 0;
  bool editorOpen = false;
  bool editorIsList = false;
  VRect editorRect;
  std::string editorText;
  int editorLimit = 0;
  bool editorNoInputMethod = false;
  int editorsOpened = 0;
  bool textConvertible = true;
  Bar bars[2];
  std::vector<Panel> panels;
  bool captured = false;
  int dragCursor = -1;
};

// Records every notification and answers codes 1, 2 and 4 from the values set.
class RecordingSpSheetOwner : public SpSheetOwnerI {
 public:
  int OnSpSheetNotify(CtrlSpSheetC&, SPSHEET_NOTIFY& n) override {
    // Recorded before the answer is written, so refused requests appear in the list too.
    received.push_back(n);
    if (n.result) {
      if (n.code == SPSHEET_NOTIFY::kNewRowStored) *n.result = answerNewRow;
      if (n.code == SPSHEET_NOTIFY::kDeletingRow) *n.result = answerDelete;
      if (n.code == SPSHEET_NOTIFY::kCellChanged) *n.result = answerChange;
    }
    // 77 is a recognisable value that lets a test check that the grid passes the owner's return
    // value on.
    return n.code == SPSHEET_NOTIFY::kContextMenu ? 77 : 0;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const SPSHEET_NOTIFY& n : received) codes.push_back(n.code);
    return codes;
  }
  int answerNewRow = 0;
  // The defaults let everything through: 1 allows a deletion, while 0 accepts a change. A change
  // answered with 1 or 2 is refused.
  int answerDelete = 1;
  int answerChange = 0;
  std::vector<SPSHEET_NOTIFY> received;
};

}  // namespace vt_test
