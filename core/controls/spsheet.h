// The spreadsheet grid of the dialogs' editable lists (branch conditions, choice lists, goals,
// applet parameters, tag attributes, ...): a fixed number of columns with optional header panels,
// rows of text cells (or check boxes), an optional trailing new-entry row through which the user
// appends rows, selection by rows or cells, in-place editing, deleting and dragging a cell's text
// out. This is the grid's whole behaviour apart from pixels on a screen: the window in
// gui/spsheet_window.h draws it, gives it its editors, panels and scroll bars, and feeds it the
// user's events. Everything the owner dialog learns of the user's actions reaches it through one
// callback (SpSheetOwnerI) with a notification record; codes 1, 2 and 4 let the owner refuse.
#pragma once

#include <string>
#include <vector>

#include "core/controls/ctrlcolours.h"
#include "core/strutil.h"
#include "platform/gfx/dc.h"
#include "platform/types.h"

class CtrlSpSheetC;

// One notification to the owner. The record lives on the grid's stack for the call only.
struct SPSHEET_NOTIFY {
  enum : int {
    kNewRowStored = 1,   // row, result: non-zero refuses (2 also closes the editor)
    kDeletingRow = 2,    // row, result (1): set 0 to keep the row
    kRowDeleted = 3,     // row
    kCellChanged = 4,    // column, row, result: non-zero puts the old text back (edit, drop)
    kDraggedOut = 5,     // screen x, y, text, column, row of the dragged cell
    kListOpening = 6,    // column, row: the owner may set the choices now
    kListEditEnded = 7,  // column, row
    kDoubleClick = 8,    // column, row
    kCurrentCell = 9,    // column, row (-1, -1 outside the cells), key flags (0 for keys)
    kContextMenu = 10,   // screen x, y, column, row; the owner's answer is returned
  };
  int code = 0;
  int column = -1;
  int row = -1;
  int x = 0;  // screen point of codes 5 and 10
  int y = 0;
  int keyFlags = 0;
  std::string text;      // code 5: the dragged cell's text
  int* result = nullptr;  // codes 1, 2 and 4
};

// The owner dialog's side. The return value is passed on only for code 10.
class SpSheetOwnerI {
 public:
  virtual ~SpSheetOwnerI() = default;
  virtual int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) = 0;
};

// What the grid needs of the window it runs in. Coordinates are the grid's client pixels.
class SpSheetHostI {
 public:
  virtual ~SpSheetHostI() = default;
  // Repaints the grid (after erasing the background when asked).
  virtual void Invalidate(bool erase) = 0;
  // The in-place editors (at most one is open). The editor gets the focus; false when it cannot
  // be made. `limit` is the longest text in characters (0: no limit of ours); `noInputMethod`
  // keys go straight to the editor; `fontHeight` is the character height in pixels of `face`.
  virtual bool OpenLineEditor(const VRect& rect, const std::string& text, int limit, bool noInputMethod,
                              const std::string& face, int fontHeight) = 0;
  virtual bool OpenListEditor(const VRect& rect, const std::string& text, const StringList& choices,
                              int select, int dropStyle, const std::string& face, int fontHeight) = 0;
  virtual void CloseEditor() = 0;
  // The open editor's text as CP932; false when it holds characters without a CP932 form (the
  // window has told the user).
  virtual bool GetEditorText(std::string& text) = 0;
  // Whether the point lies inside the open editor's window.
  virtual bool PointInEditor(VPoint point) = 0;
  // Gives the keyboard focus to the grid itself.
  virtual void FocusGrid() = 0;
  // Scroll bars: bar 0 vertical, 1 horizontal. Create makes the bar on first use (false: it
  // cannot be made); Set shows or hides it over `place` with the range 0..max, page and position.
  virtual bool CreateScrollBar(int bar) = 0;
  virtual void SetScrollBar(int bar, bool show, const VRect& place, int max, int page, int pos, bool enable) = 0;
  // The column header panels, owned by the window. Create makes column `column`'s panel (a
  // resizable one carries its width); false when it cannot be made.
  virtual bool CreateHeaderPanel(int column, bool resizable, int width) = 0;
  virtual void DestroyHeaderPanels() = 0;
  virtual void PlaceHeaderPanel(int column, const VRect& rect, bool show) = 0;
  virtual void SetHeaderPanelWidth(int column, int width) = 0;
  virtual void SetHeaderTitle(int column, const std::string& text, const std::string& face, int size) = 0;
  // Mouse capture and the pointer shown while a cell is dragged (an index of the cursor table).
  virtual void BeginDragCapture(int cursorIndex) = 0;
  virtual void EndDragCapture() = 0;
  virtual VPoint ClientToScreen(VPoint point) = 0;
  virtual VPoint ScreenToClient(VPoint point) = 0;
};

class CtrlSpSheetC {
 public:
  // Child identifiers of the parts, kept so that owners and tests can find them.
  enum : int { kEditorId = 1400, kVerticalBarId = 1401, kHorizontalBarId = 1405 };
  // Height of the header strip and of each header panel.
  static constexpr int kHeaderHeight = 16;
  // Width of the vertical bar at the data area's right edge.
  static constexpr int kBarWidth = 16;
  // The text of the new-entry row.
  static constexpr unsigned kNewEntryPromptId = 25001;
  // Keys the grid answers.
  enum class Key { Enter, Escape, Left, Right, Up, Down, Delete, F2, Other };

  struct SPSHEET_CELL {
    bool selected = false;
    std::string text;
    COLORREF textColour = 0;
    COLORREF backColour = 0;
    int check = 0;  // the check box's state, current at all times
  };
  struct SPSHEET_COLUMN {
    bool hasPanel = false;
    bool resizable = false;
    StringList choices;
    int type = 0;  // 2: the line editor takes keys without the input method
    int dropStyle = 2;
  };

  // `owner` receives every notification (not owned, not null); `host` is the window (not owned;
  // null until the window exists, and the grid then keeps to its data).
  CtrlSpSheetC(SpSheetOwnerI* owner, SpSheetHostI* host, const CtrlColoursC& colours = {});
  ~CtrlSpSheetC();
  CtrlSpSheetC(const CtrlSpSheetC&) = delete;
  CtrlSpSheetC& operator=(const CtrlSpSheetC&) = delete;

  // ---- Owner settings: set before DefineSheet ------------------------------------------------
  bool showHeader = false;
  bool displayOnly = false;
  bool rowSelect = true;
  bool newEntryRow = true;
  bool newEntryPresent = false;
  bool gridLines = true;
  bool toggleSelect = false;
  bool enabled = true;
  bool highlightWhenDisabled = false;
  int dragCursor = 0;
  std::vector<unsigned> readOnlyColumns;
  std::vector<unsigned> checkColumns;
  std::vector<unsigned> listColumns;
  std::vector<unsigned> dropColumns;
  std::vector<unsigned> textLimits;  // pairs: column, maximum length in characters

  // ---- Definition ------------------------------------------------------------------------------
  // Defines the columns (one per width) and the rows' look. The row count stays, every cell is
  // emptied; newEntryPresent is left as it is. `fontSize` (tenths of a point) may be null.
  // `headerKinds` (may be null or short) makes a column's header fixed where its byte is 0 when
  // `resizableHeaders` is set; pixel scrolling needs `resizableHeaders` too.
  void DefineSheet(const std::string& face, const int* fontSize, int rowHeight, const std::vector<unsigned>* widths,
                   int dropStyle, bool resizableHeaders, const std::vector<unsigned char>* headerKinds,
                   bool pixelScrolling);
  void SetColumnTitle(int column, const std::string& title);
  void SetColumnChoices(int column, const StringList& choices);
  void SetColumnType(int column, int type);
  void SetColumnWidth(int column, int width);
  // -1 outside the columns.
  int GetColumnWidth(int column) const;
  int columns() const { return columns_; }
  int rows() const { return columns_ > 0 ? static_cast<int>(cells_.size()) / columns_ : 0; }
  int rowHeight() const { return rowHeight_; }
  const std::string& face() const { return face_; }

  // ---- Cells -------------------------------------------------------------------------------------
  // Null pointers leave a value as it is. FALSE outside the cells.
  bool SetCell(int column, int row, const std::string* text, const COLORREF* textColour, const COLORREF* backColour);
  bool GetCell(int column, int row, std::string* text, COLORREF* textColour, COLORREF* backColour) const;
  void SetCellCheck(int column, int row, int state);
  // 0 outside the cells.
  int GetCellCheck(int column, int row) const;
  // The cell font for `dc` from the installed-font list (give it back with ReleaseFont); null
  // when no font can be made.
  const platform::gfx::Font* CreateCellFont(const platform::gfx::Dc& dc);

  // ---- Rows ------------------------------------------------------------------------------------------
  void InsertRow(int row);
  void CopyRow(int from, int to);
  void SwapRows(int a, int b);
  void DeleteRow(int row);
  void DeleteAllRows();
  void AddNewEntryRow(bool force);
  bool IsNewEntryRow(int row) const;

  // ---- Selection ---------------------------------------------------------------------------------
  void SelectCell(int column, int row);
  void ClearSelection();
  // (-1, -1) when nothing is selected.
  void GetFirstSelectedCell(int& column, int& row) const;
  // The flat index of the next selected cell after `index` (-1 starts at the first), or -1.
  int GetNextSelectedCell(int index) const;
  bool IsSelected(int column, int row) const;

  // ---- Editing, dropping, hit tests ------------------------------------------------------------
  // Ends in-place editing: TRUE when no editor was open or the text was accepted, FALSE when the
  // owner refused it (or the text has no CP932 form).
  bool EndEdit();
  // Opens the in-place editor on a cell (closing any open one without storing). `typed`, when
  // given, stands in the line editor instead of the cell's text: the text typed to start editing.
  void BeginEdit(int column, int row, const std::string* typed = nullptr);
  // Closes the editor without storing or reporting.
  void CloseEditor();
  bool editing() const { return editKind_ != EditKind::None; }
  int editColumn() const { return editColumn_; }
  int editRow() const { return editRow_; }
  // Puts a dropped text into the cell under a client point (see the owner's code 5).
  void DropText(VPoint point, const std::string& text);
  // The cell under a client point without range checks.
  void CellFromPoint(int x, int y, int& column, int& row) const;
  // The cell under a client point, or (-1, -1); the new-entry row counts when asked.
  void HitTest(VPoint point, bool withNewEntry, int& column, int& row) const;
  void UpdateScrollBars();

  // ---- Events from the window ----------------------------------------------------------------------
  // The client size and the system's horizontal bar height.
  void OnSize(int width, int height);
  void SetHorizontalBarHeight(int height) { hbarHeight_ = height; }
  // Erases and paints the whole client area.
  void Paint(platform::gfx::Dc& dc);
  void OnLButtonDown(VPoint point, int keyFlags);
  void OnMouseMove(VPoint point);
  void OnLButtonUp(VPoint point);
  void OnLButtonDblClk(VPoint point, int keyFlags);
  // The owner's answer to code 10, 0 when the point is on no cell.
  int OnContextMenu(VPoint screenPoint);
  // True when the key was taken.
  bool OnKeyDown(Key key);
  // Text typed at the grid itself (no editor open): the selected cell's editor opens, as Enter
  // opens it, holding the typed text. True when an editor took it.
  bool OnTyped(const std::string& text);
  // Scroll-bar requests (core/scrollcodes.h); bar 0 vertical, 1 horizontal.
  void OnScroll(int bar, int code, int thumb);
  // `linesPerNotch` is the desktop's wheel setting: -1 scrolls a page per notch.
  void OnMouseWheel(int delta, int linesPerNotch, bool shift, bool control);
  // The line editor lost the focus.
  void OnEditorFocusLost();
  void OnHeaderDragBegin(int column);
  void OnHeaderDrag(int column, int width);

  // ---- Geometry, for the window and tests ----------------------------------------------------------
  VRect DataArea() const;
  VRect CellRect(int column, int row) const;  // client pixels
  // The check box of a check cell (client pixels, 10 x 10 around the cell's centre).
  VRect CheckBoxRect(int column, int row) const;
  int verticalPosition() const { return vscroll_; }
  int horizontalPosition() const { return hscroll_; }
  bool horizontalBarVisible() const { return hbarVisible_; }
  int ContentHeight(bool withNewEntry) const;
  int ContentWidth() const;
  const CtrlColoursC& colours() const { return colours_; }
  SpSheetHostI* host() const { return host_; }
  void SetHost(SpSheetHostI* host) { host_ = host; }
  bool dragging() const { return dragging_; }

 private:
  enum class EditKind { None, Line, List };

  SPSHEET_CELL* Cell(int column, int row);
  const SPSHEET_CELL* Cell(int column, int row) const;
  SPSHEET_CELL NewCell() const;
  bool InSet(const std::vector<unsigned>& set, int column) const;
  bool IsReadOnly(int column) const { return InSet(readOnlyColumns, column); }
  bool IsCheck(int column) const { return InSet(checkColumns, column); }
  bool IsEditable(int column) const { return !IsReadOnly(column) && !IsCheck(column); }
  int TextLimit(int column) const;
  int HorizontalOffset() const;
  int ColumnLeft(int column) const;
  int MaxVerticalPosition() const;
  int Notify(SPSHEET_NOTIFY& notify);
  int NotifyCell(int code, int column, int row, int* result = nullptr, int keyFlags = 0);
  void Redraw();
  void LayoutHeaders(bool atDefinition);
  void SetVerticalPosition(int position);
  void ScrollIntoView();
  // Moves the current cell by a key; true when it moved.
  bool MoveCurrent(Key key);
  void DeleteKey();
  void EmptySelectedCells();
  void EnterInEditor();
  // The first editable column of `row` from `from` onward, -1 when none.
  int FirstEditableColumn(int from) const;
  // Opens the editor on the selection as Enter does (with `typed` in it when given).
  void EditSelection(const std::string* typed);
  void StartDrag(int column, int row);
  void ClearDrag();
  void DrawCell(platform::gfx::Dc& dc, int column, int row);

  SpSheetOwnerI* owner_;
  SpSheetHostI* host_;
  CtrlColoursC colours_;

  int columns_ = 1;
  std::vector<SPSHEET_CELL> cells_;
  std::vector<SPSHEET_COLUMN> columnRecords_;
  std::vector<unsigned> widths_;
  std::vector<VRect> panelRects_;
  int rowHeight_ = 0;
  std::string face_;
  int fontSize_ = -1;
  bool resizableHeaders_ = false;
  bool pixelScrolling_ = false;

  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int hbarHeight_ = 16;
  int hscroll_ = 0;
  int vscroll_ = 0;
  bool vbarExists_ = false;
  bool vbarEnabled_ = false;
  bool hbarExists_ = false;
  bool hbarVisible_ = false;

  EditKind editKind_ = EditKind::None;
  int editColumn_ = -1;
  int editRow_ = -1;
  bool inEndEdit_ = false;

  bool dragging_ = false;
  int dragColumn_ = -1;
  int dragRow_ = -1;
  bool candidate_ = false;
  VPoint candidatePoint_;
  int candidateColumn_ = -1;
  int candidateRow_ = -1;
};
