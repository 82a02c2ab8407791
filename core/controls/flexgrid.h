// The FlexGrid wrapper's grid: rows and columns counted with the fixed (header) ones, texts, the
// current cell and the selected range, column alignment, widths, heights and positions in twips,
// the fill mode, the selection as tab- and return-separated text, and the wheel rule. The grid
// lives in memory here and is tested without a window; core/controls/gui/flexgrid_window.h shows it in
// a wxGrid and feeds it the window's events.
//
// Every call checks its arguments: a row, column, count or size outside the grid's current shape
// is refused, reported by the result (false, or kOutOfRange from a query), and changes nothing.
// Nothing is ever thrown.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

// What the grid needs of the window that shows it. The grid tells the window what changed; while
// redrawing is off it keeps the changes and tells them when redrawing resumes.
class FlexGridHostI {
 public:
  // Parts of the grid that changed, as a mask.
  enum : unsigned {
    kShape = 1,      // counts, fixed counts, widths, heights, alignment
    kTexts = 2,      // texts of many cells
    kOneCell = 4,    // the text of the one cell named with the change
    kSelection = 8,  // the current cell or the selected range
    kScroll = 16,    // the top row or the left column
  };
  virtual ~FlexGridHostI() = default;
  // The size of the area in which cells are shown, in pixels.
  virtual void GetCellAreaSize(int& width, int& height) = 0;
  // Shows what changed; `row` and `column` name the cell for kOneCell alone.
  virtual void GridChanged(unsigned parts, int row, int column) = 0;
};

class CMSFlexGrid {
 public:
  // Twips in one pixel at 96 dots per inch.
  static constexpr int kTwipsPerPixel = 15;
  // A query with a row or column outside the grid answers this.
  static constexpr int kOutOfRange = INT_MIN;
  // The largest grid (rows times columns) the grid takes.
  static constexpr long long kMaxCells = 350000;
  // The largest width or height of a row or column, in twips (32,767 pixels).
  static constexpr int kMaxSize = 32767 * kTwipsPerPixel;
  // Widths and heights of new rows and columns, in twips.
  static constexpr int kDefaultColWidth = 64 * kTwipsPerPixel;
  static constexpr int kDefaultRowHeight = 18 * kTwipsPerPixel;
  // Column alignments 0 (left top) to 9 (general: text left, numbers right).
  static constexpr short kAlignGeneral = 9;

  // Two rows and two columns, one of each fixed; current cell (1, 1). `host` may be null (no
  // window: nothing is in view).
  explicit CMSFlexGrid(FlexGridHostI* host = nullptr);
  void SetHost(FlexGridHostI* host) { host_ = host; }

  // ---- Shape ---------------------------------------------------------------------------------
  // Counts include the fixed rows and columns. A count must leave at least one row (column)
  // below (right of) the fixed ones and keep the grid within kMaxCells. Shrinking drops the
  // cut cells and moves the current cell, the selection and the scroll position back inside.
  // The current cell may be a fixed one (set by code; the window's user picks scrollable ones).
  int GetRows() const { return rows_; }
  bool SetRows(int count);
  int GetCols() const { return cols_; }
  bool SetCols(int count);
  int GetFixedRows() const { return fixed_rows_; }
  // From 0 to the row count less one; the top row moves below the fixed rows.
  bool SetFixedRows(int count);
  int GetFixedCols() const { return fixed_cols_; }
  bool SetFixedCols(int count);

  // ---- Scrolling -----------------------------------------------------------------------------
  // The first scrollable row (column) in view: from the fixed count to the count less one.
  int GetTopRow() const { return top_row_; }
  bool SetTopRow(int row);
  int GetLeftCol() const { return left_col_; }
  bool SetLeftCol(int column);

  // ---- Current cell and selection ------------------------------------------------------------
  // Setting the current row (column) also makes it the selection's other end, so that the
  // selection becomes the current cell; a range is chosen by setting RowSel and ColSel after.
  int GetRow() const { return row_; }
  bool SetRow(int row);
  int GetCol() const { return col_; }
  bool SetCol(int column);
  int GetRowSel() const { return row_sel_; }
  bool SetRowSel(int row);
  int GetColSel() const { return col_sel_; }
  bool SetColSel(int column);

  // ---- Texts (CP932) -------------------------------------------------------------------------
  // The current cell's text.
  std::string GetText() const;
  // Fill mode 0: the current cell; fill mode 1: every selected cell.
  void SetText(const std::string& text);
  // 0 or 1.
  bool SetFillStyle(int mode);
  int GetFillStyle() const { return fill_style_; }
  // Any cell, without moving the current cell; "" for a cell outside the grid.
  std::string GetTextMatrix(int row, int column) const;
  bool SetTextMatrix(int row, int column, const std::string& text);
  // The selected range: the cells of a row joined by tabs, rows joined by carriage returns.
  std::string GetSelectionText() const;
  // Fills the selected range from its top left cell: tabs step to the next cell, a carriage
  // return (or CR LF) to the next row. Texts beyond the range are dropped; cells of the range
  // that the text does not reach keep their texts.
  void SetSelectionText(const std::string& text);
  // Empties every cell's text, the fixed ones included.
  void Clear();

  // ---- Look and behaviour --------------------------------------------------------------------
  // False stops telling the window of changes; true tells it everything kept meanwhile.
  void SetRedraw(bool redraw);
  bool GetAllowBigSelection() const { return allow_big_selection_; }
  void SetAllowBigSelection(bool allow) { allow_big_selection_ = allow; }
  // 0 none, 1 columns, 2 rows, 3 both.
  int GetAllowUserResizing() const { return allow_user_resizing_; }
  bool SetAllowUserResizing(int mode);
  // kOutOfRange for a column outside the grid.
  int GetColAlignment(int column) const;
  // Alignment 0 to 9.
  bool SetColAlignment(int column, short alignment);

  // ---- Geometry in twips ---------------------------------------------------------------------
  int GetColWidth(int column) const;
  // 0 to kMaxSize.
  bool SetColWidth(int column, int twips);
  int GetRowHeight(int row) const;
  bool SetRowHeight(int row, int twips);
  // The left edge of a column (top of a row) inside the control: fixed columns from 0, then the
  // columns from the left column on; a column scrolled out to the left lies left of the fixed
  // area (its position is smaller than the fixed columns' total width).
  int GetColPos(int column) const;
  int GetRowPos(int row) const;
  // The current cell's rectangle inside the control.
  int GetCellLeft() const { return GetColPos(col_); }
  int GetCellTop() const { return GetRowPos(row_); }
  int GetCellWidth() const { return GetColWidth(col_); }
  int GetCellHeight() const { return GetRowHeight(row_); }
  // At least partly in the cell area: not scrolled out and starting inside the area's size.
  bool IsRowVisible(int row) const;
  bool IsColVisible(int column) const;

  // ---- Mouse ---------------------------------------------------------------------------------
  // The window's hit test: whether the mouse was last over the horizontal scroll bar.
  void SetHitHorizontalBar(bool hit) { hit_horizontal_bar_ = hit; }
  // One wheel notch (120, taken as a signed 16-bit value) scrolls one row, or one column after
  // a hit on the horizontal bar, never onto the fixed ones nor past the last. True: handled.
  bool ScrollByWheel(int delta);

 private:
  bool RowOk(int row) const { return row >= 0 && row < rows_; }
  bool ColOk(int column) const { return column >= 0 && column < cols_; }
  std::string& Cell(int row, int column) { return texts_[static_cast<size_t>(row) * cols_ + column]; }
  const std::string& Cell(int row, int column) const {
    return texts_[static_cast<size_t>(row) * cols_ + column];
  }
  // Rebuilds the text table for a new shape, keeping the cells that remain.
  void Reshape(int rows, int cols);
  // Moves the current cell, the selection and the scroll position inside the shape.
  void KeepInside();
  void Changed(unsigned parts, int row = -1, int column = -1);
  // Cell area size in twips; 0 without a window.
  void AreaTwips(int& width, int& height) const;

  FlexGridHostI* host_;
  int rows_ = 2;
  int cols_ = 2;
  int fixed_rows_ = 1;
  int fixed_cols_ = 1;
  int top_row_ = 1;
  int left_col_ = 1;
  int row_ = 1;
  int col_ = 1;
  int row_sel_ = 1;
  int col_sel_ = 1;
  int fill_style_ = 0;
  bool redraw_ = true;
  bool allow_big_selection_ = true;
  int allow_user_resizing_ = 0;
  bool hit_horizontal_bar_ = false;
  unsigned pending_ = 0;
  std::vector<std::string> texts_;
  std::vector<int> col_width_;
  std::vector<int> row_height_;
  std::vector<short> col_align_;
};
