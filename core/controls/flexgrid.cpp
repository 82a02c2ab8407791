/*
 * Keeps a grid of texts in one row-major table, with widths, heights and alignments in vectors
 * beside it. Setters test their arguments first, then change the state, then pass a mask of what
 * changed to Changed, which either tells the host or collects the mask in pending_ until
 * SetRedraw(true). Reshape replaces the table when a count changes, and KeepInside then pulls the
 * current cell, the selection and the scroll position back into the new shape. Position and
 * visibility queries sum the sizes from the first scrollable item in view, so their answers move
 * with each scroll.
 */
#include "core/controls/flexgrid.h"

#include <algorithm>
#include <cstdint>

// The vectors are sized from rows_ and cols_, which the class declares earlier, so their defaults
// (2 and 2) are already set here. The grid starts with four empty texts.
CMSFlexGrid::CMSFlexGrid(FlexGridHostI* host)
    : host_(host),
      texts_(static_cast<size_t>(rows_) * cols_),
      col_width_(cols_, kDefaultColWidth),
      row_height_(rows_, kDefaultRowHeight),
      col_align_(cols_, kAlignGeneral) {}

// The kept mask has no room for a cell's position, so a held kOneCell turns into kTexts: kOneCell
// (4) is kept as 2. Repeated changes merge into one mask, and their order is lost.
void CMSFlexGrid::Changed(unsigned parts, int row, int column) {
  if (!redraw_ || !host_) {
    // A kept single cell may be one of many by the time redrawing resumes.
    if (parts & FlexGridHostI::kOneCell) parts = (parts & ~FlexGridHostI::kOneCell) | FlexGridHostI::kTexts;
    pending_ |= parts;
    return;
  }
  host_->GridChanged(parts, row, column);
}

void CMSFlexGrid::AreaTwips(int& width, int& height) const {
  // Zeroed first, so that without a host the area is empty and no cell counts as visible. Negative
  // sizes from the host are raised to 0 below.
  width = height = 0;
  if (!host_) return;
  host_->GetCellAreaSize(width, height);
  width = std::max(width, 0) * kTwipsPerPixel;
  height = std::max(height, 0) * kTwipsPerPixel;
}

// ---- Shape -------------------------------------------------------------------------------------

void CMSFlexGrid::Reshape(int rows, int cols) {
  // Must run while rows_ and cols_ still hold the old shape, because Cell uses cols_ as its
  // stride. Going from 2 to 3 columns, cell (1, 0) moves from index 2 to index 3. Texts are
  // swapped, not copied, as the old table is dropped afterwards.
  std::vector<std::string> texts(static_cast<size_t>(rows) * cols);
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c) texts[static_cast<size_t>(r) * cols + c].swap(Cell(r, c));
  texts_.swap(texts);
  rows_ = rows;
  cols_ = cols;
  col_width_.resize(cols, kDefaultColWidth);
  row_height_.resize(rows, kDefaultRowHeight);
  col_align_.resize(cols, kAlignGeneral);
  // Last, as it clamps against the new counts.
  KeepInside();
}

void CMSFlexGrid::KeepInside() {
  // Needs low <= high. The count setters ensure it by keeping each fixed count below its total, so
  // at least one scrollable row and column exist. The current cell and the selection may lie in
  // the fixed part, but the scroll position may not.
  auto clamp = [](int value, int low, int high) { return std::min(std::max(value, low), high); };
  row_ = clamp(row_, 0, rows_ - 1);
  col_ = clamp(col_, 0, cols_ - 1);
  row_sel_ = clamp(row_sel_, 0, rows_ - 1);
  col_sel_ = clamp(col_sel_, 0, cols_ - 1);
  top_row_ = clamp(top_row_, fixed_rows_, rows_ - 1);
  left_col_ = clamp(left_col_, fixed_cols_, cols_ - 1);
}

bool CMSFlexGrid::SetRows(int count) {
  // The product is taken in 64 bits, since a large count would overflow int before the comparison.
  // With 2 columns, 175,000 rows just fit and 175,001 are refused.
  if (count <= fixed_rows_ || static_cast<long long>(count) * cols_ > kMaxCells) return false;
  Reshape(count, cols_);
  Changed(FlexGridHostI::kShape | FlexGridHostI::kTexts | FlexGridHostI::kSelection | FlexGridHostI::kScroll);
  return true;
}

bool CMSFlexGrid::SetCols(int count) {
  if (count <= fixed_cols_ || static_cast<long long>(count) * rows_ > kMaxCells) return false;
  Reshape(rows_, count);
  Changed(FlexGridHostI::kShape | FlexGridHostI::kTexts | FlexGridHostI::kSelection | FlexGridHostI::kScroll);
  return true;
}

bool CMSFlexGrid::SetFixedRows(int count) {
  if (count < 0 || count >= rows_) return false;
  fixed_rows_ = count;
  // Raising the fixed count can leave the top row among the fixed ones: with top row 1, a count of
  // 3 moves it to 3. Lowering the count leaves the top row where it was.
  KeepInside();
  Changed(FlexGridHostI::kShape | FlexGridHostI::kSelection | FlexGridHostI::kScroll);
  return true;
}

bool CMSFlexGrid::SetFixedCols(int count) {
  if (count < 0 || count >= cols_) return false;
  fixed_cols_ = count;
  KeepInside();
  Changed(FlexGridHostI::kShape | FlexGridHostI::kSelection | FlexGridHostI::kScroll);
  return true;
}

// ---- Scrolling ---------------------------------------------------------------------------------

bool CMSFlexGrid::SetTopRow(int row) {
  if (row < fixed_rows_ || row >= rows_) return false;
  top_row_ = row;
  Changed(FlexGridHostI::kScroll);
  return true;
}

bool CMSFlexGrid::SetLeftCol(int column) {
  if (column < fixed_cols_ || column >= cols_) return false;
  left_col_ = column;
  Changed(FlexGridHostI::kScroll);
  return true;
}

bool CMSFlexGrid::ScrollByWheel(int delta) {
  // The cast restores the sign when the delta arrives as an unsigned 16-bit word: 65416 becomes
  // -120, thus -1 notch and a step of +1, towards the end of the grid. The division drops parts of
  // a notch, so a delta of 60 moves nothing.
  const int notches = static_cast<std::int16_t>(static_cast<std::uint16_t>(delta)) / 120;
  const int step = -notches;
  if (hit_horizontal_bar_)
    left_col_ = std::min(std::max(left_col_ + step, fixed_cols_), cols_ - 1);
  else
    top_row_ = std::min(std::max(top_row_ + step, fixed_rows_), rows_ - 1);
  Changed(FlexGridHostI::kScroll);
  return true;
}

// ---- Current cell and selection ----------------------------------------------------------------

bool CMSFlexGrid::SetRow(int row) {
  if (!RowOk(row)) return false;
  // Collapses the selection along the rows only; the column end stays until SetCol or SetColSel.
  // To choose a range, set the row and column first, since either call resets its own selection
  // end.
  row_ = row_sel_ = row;
  Changed(FlexGridHostI::kSelection);
  return true;
}

bool CMSFlexGrid::SetCol(int column) {
  if (!ColOk(column)) return false;
  col_ = col_sel_ = column;
  Changed(FlexGridHostI::kSelection);
  return true;
}

bool CMSFlexGrid::SetRowSel(int row) {
  if (!RowOk(row)) return false;
  row_sel_ = row;
  Changed(FlexGridHostI::kSelection);
  return true;
}

bool CMSFlexGrid::SetColSel(int column) {
  if (!ColOk(column)) return false;
  col_sel_ = column;
  Changed(FlexGridHostI::kSelection);
  return true;
}

// ---- Texts -------------------------------------------------------------------------------------

std::string CMSFlexGrid::GetText() const { return Cell(row_, col_); }

void CMSFlexGrid::SetText(const std::string& text) {
  if (fill_style_ == 0) {
    Cell(row_, col_) = text;
    Changed(FlexGridHostI::kOneCell, row_, col_);
    return;
  }
  // The selection's ends may be in any order, as RowSel can lie above the current row, so they are
  // sorted before the loop.
  const int r0 = std::min(row_, row_sel_), r1 = std::max(row_, row_sel_);
  const int c0 = std::min(col_, col_sel_), c1 = std::max(col_, col_sel_);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) Cell(r, c) = text;
  Changed(FlexGridHostI::kTexts);
}

bool CMSFlexGrid::SetFillStyle(int mode) {
  if (mode != 0 && mode != 1) return false;
  fill_style_ = mode;
  return true;
}

std::string CMSFlexGrid::GetTextMatrix(int row, int column) const {
  if (!RowOk(row) || !ColOk(column)) return std::string();
  return Cell(row, column);
}

bool CMSFlexGrid::SetTextMatrix(int row, int column, const std::string& text) {
  if (!RowOk(row) || !ColOk(column)) return false;
  Cell(row, column) = text;
  Changed(FlexGridHostI::kOneCell, row, column);
  return true;
}

std::string CMSFlexGrid::GetSelectionText() const {
  const int r0 = std::min(row_, row_sel_), r1 = std::max(row_, row_sel_);
  const int c0 = std::min(col_, col_sel_), c1 = std::max(col_, col_sel_);
  std::string out;
  for (int r = r0; r <= r1; ++r) {
    // Separators go between items only, so the result has no trailing tab or return, and one cell
    // gives just its text.
    if (r > r0) out += '\r';
    for (int c = c0; c <= c1; ++c) {
      if (c > c0) out += '\t';
      out += Cell(r, c);
    }
  }
  return out;
}

void CMSFlexGrid::SetSelectionText(const std::string& text) {
  const int r0 = std::min(row_, row_sel_), r1 = std::max(row_, row_sel_);
  const int c0 = std::min(col_, col_sel_), c1 = std::max(col_, col_sel_);
  // The write position may run past the range; the scan still goes on, since a later return brings
  // the column back to c0. For a range two columns wide, "a\tb\tc\rd" stores a and b, drops c, and
  // puts d in the next row's first cell.
  int r = r0, c = c0;
  size_t start = 0;
  // Tabs and carriage returns are single bytes that never occur as the trail byte of a CP932
  // character, so a byte scan finds them.
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    const char ch = end ? '\0' : text[i];
    if (!end && ch != '\t' && ch != '\r') continue;
    if (r <= r1 && c <= c1) Cell(r, c) = text.substr(start, i - start);
    if (end) break;
    if (ch == '\t') {
      ++c;
    } else {
      ++r;
      c = c0;
      // Steps over the LF of a CR LF pair, which would otherwise begin the next cell's text.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    start = i + 1;
  }
  Changed(FlexGridHostI::kTexts);
}

void CMSFlexGrid::Clear() {
  for (auto& text : texts_) text.clear();
  Changed(FlexGridHostI::kTexts);
}

// ---- Look and behaviour ------------------------------------------------------------------------

void CMSFlexGrid::SetRedraw(bool redraw) {
  redraw_ = redraw;
  if (redraw_ && pending_ && host_) {
    // The mask is taken and cleared before the call, so that a change made by the host during
    // GridChanged isn't wiped afterwards. No cell is named, as kept masks hold no kOneCell.
    const unsigned parts = pending_;
    pending_ = 0;
    host_->GridChanged(parts, -1, -1);
  }
}

bool CMSFlexGrid::SetAllowUserResizing(int mode) {
  if (mode < 0 || mode > 3) return false;
  allow_user_resizing_ = mode;
  return true;
}

int CMSFlexGrid::GetColAlignment(int column) const { return ColOk(column) ? col_align_[column] : kOutOfRange; }

bool CMSFlexGrid::SetColAlignment(int column, short alignment) {
  if (!ColOk(column) || alignment < 0 || alignment > kAlignGeneral) return false;
  col_align_[column] = alignment;
  Changed(FlexGridHostI::kShape);
  return true;
}

// ---- Geometry ----------------------------------------------------------------------------------

int CMSFlexGrid::GetColWidth(int column) const { return ColOk(column) ? col_width_[column] : kOutOfRange; }

bool CMSFlexGrid::SetColWidth(int column, int twips) {
  if (!ColOk(column) || twips < 0 || twips > kMaxSize) return false;
  col_width_[column] = twips;
  Changed(FlexGridHostI::kShape);
  return true;
}

int CMSFlexGrid::GetRowHeight(int row) const { return RowOk(row) ? row_height_[row] : kOutOfRange; }

bool CMSFlexGrid::SetRowHeight(int row, int twips) {
  if (!RowOk(row) || twips < 0 || twips > kMaxSize) return false;
  row_height_[row] = twips;
  Changed(FlexGridHostI::kShape);
  return true;
}

namespace {

// The position of item `index` along one axis: fixed items from 0, scrollable ones from the
// first in view, those scrolled out before the first in view counted back from the fixed end.
// Sums are kept in 64 bits: 350,000 items of the largest size pass the int range.
int AxisPos(const std::vector<int>& sizes, int fixed, int first, int index) {
  // With all sizes 960, one fixed item and item 3 first in view, item 4 lies at 960 + 960 = 1920,
  // and item 1, scrolled out, at 960 - 2 * 960 = -960.
  long long pos = 0;
  if (index < fixed) {
    for (int i = 0; i < index; ++i) pos += sizes[i];
  } else {
    for (int i = 0; i < fixed; ++i) pos += sizes[i];
    if (index >= first)
      for (int i = first; i < index; ++i) pos += sizes[i];
    else
      for (int i = index; i < first; ++i) pos -= sizes[i];
  }
  // The lower limit is INT_MIN + 1 because INT_MIN is kOutOfRange, which a real position must not
  // equal.
  return static_cast<int>(std::clamp<long long>(pos, INT_MIN + 1, INT_MAX));
}

}  // namespace

int CMSFlexGrid::GetColPos(int column) const {
  return ColOk(column) ? AxisPos(col_width_, fixed_cols_, left_col_, column) : kOutOfRange;
}

int CMSFlexGrid::GetRowPos(int row) const {
  return RowOk(row) ? AxisPos(row_height_, fixed_rows_, top_row_, row) : kOutOfRange;
}

// Rows scrolled out are refused first: their positions are small or negative and would pass the
// height test. In an area 100 pixels (1500 twips) high, with default heights and nothing scrolled,
// row 5 at 1350 is visible and row 6 at 1620 is not.
bool CMSFlexGrid::IsRowVisible(int row) const {
  if (!RowOk(row) || (row >= fixed_rows_ && row < top_row_)) return false;
  int width, height;
  AreaTwips(width, height);
  return GetRowPos(row) < height;
}

bool CMSFlexGrid::IsColVisible(int column) const {
  if (!ColOk(column) || (column >= fixed_cols_ && column < left_col_)) return false;
  int width, height;
  AreaTwips(width, height);
  return GetColPos(column) < width;
}
