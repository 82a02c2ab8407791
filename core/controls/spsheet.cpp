/*
 * Runs an editable grid: it keeps the cells row by row in one vector and turns mouse, key and
 * scroll events into selection, editing, dragging and painting. The host does the window work
 * (editor, panels, bars, capture), while the owner hears of changes through Notify and can answer
 * some of them through a result. DefineSheet must come before rows are added, since without
 * columns no row can exist. An edit runs from BeginEdit to EndEdit, which stores the text, asks
 * the owner and may put the old text back. Selection lives in the cells themselves, and the first
 * selected cell serves as the current one.
 */
#include "core/controls/spsheet.h"

#include <algorithm>
#include <memory>

#include "core/fontinfo.h"
#include "core/fontlist.h"
#include "core/scrollcodes.h"
#include "platform/gfx/drawobjects.h"
#include "platform/muldiv.h"

using platform::gfx::Dc;

CtrlSpSheetC::CtrlSpSheetC(SpSheetOwnerI* owner, SpSheetHostI* host, const CtrlColoursC& colours)
    : owner_(owner), host_(host), colours_(colours), face_(DefaultFontFaceName()) {
  // Column 0 has a record even before DefineSheet, so its type and choices can be set without an
  // index error; DefineSheet later replaces all records.
  columnRecords_.resize(1);
}

// Closes an open editor without EndEdit, so text still being typed is dropped and the owner is not
// called during destruction. The host must outlive the grid.
CtrlSpSheetC::~CtrlSpSheetC() {
  if (host_ == nullptr) return;
  if (editing()) host_->CloseEditor();
  if (dragging_) host_->EndDragCapture();
  host_->DestroyHeaderPanels();
}

// ---- Small helpers ------------------------------------------------------------------------------

CtrlSpSheetC::SPSHEET_CELL* CtrlSpSheetC::Cell(int column, int row) {
  if (column < 0 || column >= columns_ || row < 0 || row >= rows()) return nullptr;
  // Row-major index: with 4 columns, column 2 of row 3 is cell 14. The pointer goes stale as soon
  // as rows are inserted or deleted, so don't hold it across a call that can reach the owner.
  return &cells_[static_cast<size_t>(column) + static_cast<size_t>(row) * columns_];
}

const CtrlSpSheetC::SPSHEET_CELL* CtrlSpSheetC::Cell(int column, int row) const {
  return const_cast<CtrlSpSheetC*>(this)->Cell(column, row);
}

CtrlSpSheetC::SPSHEET_CELL CtrlSpSheetC::NewCell() const {
  SPSHEET_CELL cell;
  cell.textColour = colours_.windowText;
  cell.backColour = colours_.window;
  return cell;
}

bool CtrlSpSheetC::InSet(const std::vector<unsigned>& set, int column) const {
  // The sign is tested before the cast, because -1 would turn into a huge unsigned number.
  return column >= 0 && std::find(set.begin(), set.end(), static_cast<unsigned>(column)) != set.end();
}

int CtrlSpSheetC::TextLimit(int column) const {
  // textLimits is a flat list of pairs, column then limit: {2, 10, 5, 30} gives column 5 the limit
  // 30. An unpaired last entry is ignored, and 0 means the column has no entry.
  for (size_t i = 0; i + 1 < textLimits.size(); i += 2)
    if (textLimits[i] == static_cast<unsigned>(column)) return static_cast<int>(textLimits[i + 1]);
  return 0;
}

int CtrlSpSheetC::ColumnLeft(int column) const {
  int x = 0;
  for (int c = 0; c < column && c < static_cast<int>(widths_.size()); ++c) x += static_cast<int>(widths_[c]);
  return x;
}

// hscroll_ has two units: pixels in pixel mode, otherwise the index of the first shown column.
// With widths 50, 80 and 60, an hscroll_ of 2 in column mode is an offset of 130 pixels.
int CtrlSpSheetC::HorizontalOffset() const { return pixelScrolling_ ? hscroll_ : ColumnLeft(hscroll_); }

int CtrlSpSheetC::ContentWidth() const { return ColumnLeft(static_cast<int>(widths_.size())); }

// The row for new entries is left out only on request and only while newEntryPresent says it
// exists.
int CtrlSpSheetC::ContentHeight(bool withNewEntry) const {
  int count = rows();
  if (!withNewEntry && newEntryPresent && count > 0) --count;
  return count * rowHeight_;
}

// The part of the client area that shows rows: below the header strip and above a visible
// horizontal bar. The vertical bar is not taken off the right side, so BeginEdit subtracts it
// itself. The height is never negative, even in a tiny window.
VRect CtrlSpSheetC::DataArea() const {
  VRect area{0, showHeader ? kHeaderHeight : 0, clientWidth_, clientHeight_};
  if (hbarVisible_) area.bottom -= hbarHeight_;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

// The result is in client coordinates and may lie outside the visible area. Row 3 with row height
// 20 and vscroll_ 25 starts 35 pixels below the header strip. A column outside the widths gets
// width 0.
VRect CtrlSpSheetC::CellRect(int column, int row) const {
  const int header = showHeader ? kHeaderHeight : 0;
  const int left = ColumnLeft(column) - HorizontalOffset();
  const int width = column >= 0 && column < static_cast<int>(widths_.size()) ? static_cast<int>(widths_[column]) : 0;
  const int top = row * rowHeight_ - vscroll_ + header;
  return {left, top, left + width, top + rowHeight_};
}

// A box of 10 by 10 pixels around the cell's centre: a cell from x = 0 to 40 has its box from 15
// to 25. Painting and the click test both use it, so they agree on the place.
VRect CtrlSpSheetC::CheckBoxRect(int column, int row) const {
  const VRect cell = CellRect(column, row);
  const int x = (cell.left + cell.right) / 2 - 5;
  const int y = (cell.top + cell.bottom) / 2 - 5;
  return {x, y, x + 10, y + 10};
}

// The largest offset that still fills the area: 300 pixels of rows in an area of 200 give 100.
// Rows that fit give 0.
int CtrlSpSheetC::MaxVerticalPosition() const {
  return std::max(0, ContentHeight(true) - DataArea().Height());
}

int CtrlSpSheetC::Notify(SPSHEET_NOTIFY& notify) { return owner_ ? owner_->OnSpSheetNotify(*this, notify) : 0; }

// Whatever the caller put in *result stands when there is no owner or the owner doesn't write to
// it, so the starting value is the default answer. The edit calls start with 0 (accepted),
// DeleteKey with 1 (allowed).
int CtrlSpSheetC::NotifyCell(int code, int column, int row, int* result, int keyFlags) {
  SPSHEET_NOTIFY n;
  n.code = code;
  n.column = column;
  n.row = row;
  n.result = result;
  n.keyFlags = keyFlags;
  return Notify(n);
}

void CtrlSpSheetC::Redraw() {
  if (host_) host_->Invalidate(false);
}

// ---- Definition -------------------------------------------------------------------------------------

void CtrlSpSheetC::DefineSheet(const std::string& face, const int* fontSize, int rowHeight,
                               const std::vector<unsigned>* widths, int dropStyle, bool resizableHeaders,
                               const std::vector<unsigned char>* headerKinds, bool pixelScrolling) {
  // The row count is taken before the columns and cells it depends on are replaced.
  const int rowCount = rows();
  face_ = face;
  if (fontSize) fontSize_ = *fontSize;
  rowHeight_ = rowHeight;
  widths_ = widths ? *widths : std::vector<unsigned>{};
  columns_ = static_cast<int>(widths_.size());
  // The number of rows survives a new definition, but their texts, colours, check states and
  // selection do not.
  cells_.assign(static_cast<size_t>(rowCount) * columns_, NewCell());

  if (host_) host_->DestroyHeaderPanels();
  columnRecords_.assign(columns_, SPSHEET_COLUMN{});
  panelRects_.assign(columns_, VRect{0, 0, 1, 1});
  resizableHeaders_ = resizableHeaders;
  for (int c = 0; c < columns_; ++c) {
    SPSHEET_COLUMN& record = columnRecords_[c];
    record.dropStyle = dropStyle;
    // A column without an entry in headerKinds counts as resizable; only an explicit 0 fixes it,
    // and resizableHeaders = false fixes them all.
    const bool kindResizable = headerKinds == nullptr || c >= static_cast<int>(headerKinds->size()) || (*headerKinds)[c] != 0;
    record.resizable = resizableHeaders && kindResizable;
    record.hasPanel = host_ && host_->CreateHeaderPanel(c, record.resizable, static_cast<int>(widths_[c]));
  }
  // Pixel scrolling is granted only together with resizable headers, which are also the condition
  // for creating a horizontal bar in UpdateScrollBars.
  pixelScrolling_ = resizableHeaders && pixelScrolling;
  LayoutHeaders(true);
  // The first pass gives each panel its full place from offset 0. In column mode this second pass
  // then hides the panels outside the view and cuts the one at the right edge.
  if (!pixelScrolling_) LayoutHeaders(false);
}

// Places the header panels in one of three ways: all hidden without a header strip, at their pixel
// places at definition or in pixel mode, or packed from the left edge in column mode. It must run
// again after each change of width, scroll position or client size.
void CtrlSpSheetC::LayoutHeaders(bool atDefinition) {
  // Before the sheet is defined there is nothing to lay out.
  if (host_ == nullptr || static_cast<int>(widths_.size()) < columns_ || static_cast<int>(panelRects_.size()) < columns_)
    return;
  const VRect area = DataArea();
  // Without the header strip the panels stay out of sight: they would cover the first row.
  if (!showHeader) {
    for (int c = 0; c < columns_; ++c)
      if (columnRecords_[c].hasPanel) host_->PlaceHeaderPanel(c, panelRects_[c], false);
    return;
  }
  if (atDefinition || pixelScrolling_) {
    // In pixel mode the panels follow the columns' pixel places, so they stay over their cells
    // when the grid scrolls sideways or a width changes.
    const int offset = atDefinition ? 0 : HorizontalOffset();
    for (int c = 0; c < columns_; ++c) {
      const int left = area.left + ColumnLeft(c) - offset;
      panelRects_[c] = {left, 0, left + static_cast<int>(widths_[c]), kHeaderHeight};
      if (columnRecords_[c].hasPanel) host_->PlaceHeaderPanel(c, panelRects_[c], true);
    }
    return;
  }
  int x = 0;
  for (int c = 0; c < columns_; ++c) {
    bool show = false;
    // Columns before hscroll_ are hidden and the rest start at x = 0. With three columns of 100,
    // hscroll_ 1 and a client width of 150, column 1 takes 0 to 100 and column 2 is cut to 100 to
    // 150. A panel left with no width is hidden.
    if (c >= hscroll_ && x <= area.right) {
      const int width = static_cast<int>(widths_[c]);
      panelRects_[c] = {x, 0, std::min(x + width, area.right), kHeaderHeight};
      show = panelRects_[c].right > panelRects_[c].left;
      x += width;
    }
    if (columnRecords_[c].hasPanel) host_->PlaceHeaderPanel(c, panelRects_[c], show);
  }
}

void CtrlSpSheetC::SetColumnTitle(int column, const std::string& title) {
  // The title is handed straight to the host and not kept here, so it is lost when the panel
  // doesn't exist yet; call this after DefineSheet.
  if (column < 0 || column >= columns_ || host_ == nullptr || !columnRecords_[column].hasPanel) return;
  // The font follows the row height at three quarters of it (15 pixels for a row of 20), and the
  // converted size is then held between 40 and 90.
  int size = PixelsToPointTenths(std::max(1, rowHeight_ * 3 / 4));
  size = std::clamp(size, 40, 90);
  host_->SetHeaderTitle(column, title, FontListC::Instance().GetDefaultFace(), size);
}

void CtrlSpSheetC::SetColumnChoices(int column, const StringList& choices) {
  if (column >= 0 && column < static_cast<int>(columnRecords_.size())) columnRecords_[column].choices = choices;
}

void CtrlSpSheetC::SetColumnType(int column, int type) {
  if (column >= 0 && column < static_cast<int>(columnRecords_.size())) columnRecords_[column].type = type;
}

void CtrlSpSheetC::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(widths_.size())) return;
  widths_[column] = static_cast<unsigned>(std::max(0, width));
  if (showHeader && host_ && column < columns_ && columnRecords_[column].hasPanel) {
    VRect& r = panelRects_[column];
    r.right = r.left + width;
    r.bottom = r.top + kHeaderHeight;
    host_->PlaceHeaderPanel(column, r, true);
    if (columnRecords_[column].resizable) host_->SetHeaderPanelWidth(column, width);
    // A new width moves the columns to the right of this one, so the other panels have to be
    // placed again; in column mode this also hides those pushed out of view.
    LayoutHeaders(false);
  }
  UpdateScrollBars();
  Redraw();
}

int CtrlSpSheetC::GetColumnWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(widths_.size())) return -1;
  return static_cast<int>(widths_[column]);
}

// ---- Cells --------------------------------------------------------------------------------------------

bool CtrlSpSheetC::SetCell(int column, int row, const std::string* text, const COLORREF* textColour,
                           const COLORREF* backColour) {
  // The column needs its own test: one past the last would otherwise index the first cell of the
  // next row.
  if (column < 0 || column >= columns_ || row < 0) return false;
  const size_t index = static_cast<size_t>(column) + static_cast<size_t>(row) * columns_;
  if (index >= cells_.size()) return false;
  SPSHEET_CELL& cell = cells_[index];
  if (text) cell.text = *text;
  if (textColour) cell.textColour = *textColour;
  if (backColour) cell.backColour = *backColour;
  return true;
}

bool CtrlSpSheetC::GetCell(int column, int row, std::string* text, COLORREF* textColour, COLORREF* backColour) const {
  const SPSHEET_CELL* cell = Cell(column, row);
  if (!cell) return false;
  if (text) *text = cell->text;
  if (textColour) *textColour = cell->textColour;
  if (backColour) *backColour = cell->backColour;
  return true;
}

void CtrlSpSheetC::SetCellCheck(int column, int row, int state) {
  if (SPSHEET_CELL* cell = Cell(column, row)) cell->check = state;
}

int CtrlSpSheetC::GetCellCheck(int column, int row) const {
  const SPSHEET_CELL* cell = Cell(column, row);
  return cell ? cell->check : 0;
}

const platform::gfx::Font* CtrlSpSheetC::CreateCellFont(const Dc& dc) {
  // Without a set size the font is derived once from the row height less 6 pixels (14 for a row of
  // 20) and then kept in fontSize_, so a later change of row height alone doesn't alter it.
  if (fontSize_ <= 0) fontSize_ = PixelsToPointTenths(rowHeight_ < 7 ? 1 : rowHeight_ - 6);
  const int height = PointTenthsToPixels(fontSize_, dc.dpi_y());
  if (height <= 0) return nullptr;
  // The caller has to give the font back through ReleaseFont, as Paint does.
  return FontListC::Instance().CreateFont(face_.c_str(), {0, height}, false, false, false);
}

// ---- Rows -----------------------------------------------------------------------------------------------

void CtrlSpSheetC::InsertRow(int row) {
  if (row < 0 || row > rows() || columns_ <= 0) return;
  // A row equal to rows() appends. Selection and check states sit in the cells, so they move down
  // with their rows.
  cells_.insert(cells_.begin() + static_cast<size_t>(row) * columns_, static_cast<size_t>(columns_), NewCell());
  if (ContentHeight(true) > DataArea().Height()) UpdateScrollBars();
  Redraw();
}

// Copies whole cells, so colours, check state and selection go along with the text.
void CtrlSpSheetC::CopyRow(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= rows() || to >= rows()) return;
  for (int c = 0; c < columns_; ++c) *Cell(c, to) = *Cell(c, from);
}

void CtrlSpSheetC::SwapRows(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= rows() || b >= rows()) return;
  for (int c = 0; c < columns_; ++c) std::swap(*Cell(c, a), *Cell(c, b));
}

// Only removes the cells. Later rows move up by one, while repainting is left to the caller, as in
// DeleteKey.
void CtrlSpSheetC::DeleteRow(int row) {
  if (row < 0 || row >= rows()) return;
  const auto first = cells_.begin() + static_cast<size_t>(row) * columns_;
  cells_.erase(first, first + columns_);
}

void CtrlSpSheetC::DeleteAllRows() {
  cells_.clear();
  // With the flag cleared, AddNewEntryRow(false) can add a fresh entry row to the empty sheet.
  newEntryPresent = false;
}

// Appends the blank row in which the user types a new entry. Unless forced, it does nothing when
// the sheet has no such row by setting or already has one, so repeated calls are harmless.
void CtrlSpSheetC::AddNewEntryRow(bool force) {
  if (!force && (!newEntryRow || newEntryPresent)) return;
  if (columns_ <= 0) return;
  cells_.insert(cells_.end(), static_cast<size_t>(columns_), NewCell());
  newEntryPresent = true;
  if (ContentHeight(true) > DataArea().Height()) UpdateScrollBars();
}

// Goes by the newEntryRow setting and the last place in the sheet, not by newEntryPresent.
bool CtrlSpSheetC::IsNewEntryRow(int row) const { return newEntryRow && row >= 0 && row == rows() - 1; }

// ---- Selection -------------------------------------------------------------------------------------------

void CtrlSpSheetC::SelectCell(int column, int row) {
  if (row < 0 || rows() == 0 || rowHeight_ == 0) return;
  if (rowSelect) {
    for (int c = 0; c < columns_; ++c)
      if (SPSHEET_CELL* cell = Cell(c, row)) cell->selected = true;
  } else if (SPSHEET_CELL* cell = Cell(column, row)) {
    cell->selected = true;
  }
}

void CtrlSpSheetC::ClearSelection() {
  for (SPSHEET_CELL& cell : cells_) cell.selected = false;
}

void CtrlSpSheetC::GetFirstSelectedCell(int& column, int& row) const {
  column = row = -1;
  if (rows() == 0 || columns_ == 0 || rowHeight_ == 0) return;
  // The lowest index wins, which is the topmost row and in it the leftmost cell; in row mode that
  // makes the column 0. With 4 columns, index 14 becomes column 2, row 3.
  const int index = GetNextSelectedCell(-1);
  if (index < 0) return;
  column = index % columns_;
  row = index / columns_;
}

// Start with -1 and pass back each result until -1 returns. The index counts cells row by row.
int CtrlSpSheetC::GetNextSelectedCell(int index) const {
  for (size_t i = index < 0 ? 0 : static_cast<size_t>(index) + 1; i < cells_.size(); ++i)
    if (cells_[i].selected) return static_cast<int>(i);
  return -1;
}

bool CtrlSpSheetC::IsSelected(int column, int row) const {
  const SPSHEET_CELL* cell = Cell(column, row);
  return cell && cell->selected;
}

// ---- Hit tests ---------------------------------------------------------------------------------------------

void CtrlSpSheetC::CellFromPoint(int x, int y, int& column, int& row) const {
  const int dx = x + HorizontalOffset();
  const int dy = y + vscroll_ - (showHeader ? kHeaderHeight : 0);
  // A point above the rows (the header strip) lies on no row.
  row = rowHeight_ > 0 && dy >= 0 ? dy / rowHeight_ : -1;
  column = 0;
  int right = 0;
  for (int c = 0; c < static_cast<int>(widths_.size()); ++c) {
    right += static_cast<int>(widths_[c]);
    // The first column whose right edge lies beyond the point is taken: with widths 50 and 80, a
    // distance of 49 is column 0 and 50 is column 1. Columns of width 0 can't be hit.
    if (right > dx) {
      column = c;
      return;
    }
  }
}

// Gives -1 for both column and row unless the point lies on an existing cell. With withNewEntry
// false the entry row counts as outside, which OnLButtonUp uses when a drag ends there.
void CtrlSpSheetC::HitTest(VPoint point, bool withNewEntry, int& column, int& row) const {
  column = row = -1;
  if (columns_ <= 0 || rows() == 0 || rowHeight_ <= 0) return;
  if (point.x < 0 || point.y < 0 || point.x >= clientWidth_ || point.y >= clientHeight_) return;
  const int dx = point.x + HorizontalOffset();
  const int dy = point.y + vscroll_ - (showHeader ? kHeaderHeight : 0);
  if (dx < 0 || dy < 0 || dx >= ContentWidth() || dy >= ContentHeight(withNewEntry)) return;
  int c = 0;
  int right = 0;
  for (; c < static_cast<int>(widths_.size()); ++c) {
    right += static_cast<int>(widths_[c]);
    if (right > dx) break;
  }
  column = c;
  row = dy / rowHeight_;
}

// ---- Scroll bars and scrolling -------------------------------------------------------------------------

void CtrlSpSheetC::UpdateScrollBars() {
  if (host_ == nullptr) return;
  if (!vbarExists_) {
    vbarExists_ = host_->CreateScrollBar(0);
    if (!vbarExists_) return;
  }
  if (resizableHeaders_ && !hbarExists_) hbarExists_ = host_->CreateScrollBar(1);
  // The horizontal bar is settled first, because hbarVisible_ changes the height of DataArea, from
  // which the vertical bar is worked out below.
  if (hbarExists_) {
    bool show = false;
    int max = 0;
    int page = 1;
    const int sum = ContentWidth();
    if (pixelScrolling_) {
      show = clientWidth_ < sum;
      max = sum - 1;
      page = clientWidth_;
    } else {
      int first = hscroll_;
      // Finds the first column that no longer fits whole. With five columns of 100, a client width
      // of 250 and hscroll_ 1, columns 1 and 2 fit and first is 3, so max becomes 1 + 5 - 3 = 3:
      // from column 3 on, the rest is in view.
      for (int x = 0; first < static_cast<int>(widths_.size()) && x + static_cast<int>(widths_[first]) <= clientWidth_; ++first)
        x += static_cast<int>(widths_[first]);
      // Once scrolled, the bar stays even if the remaining columns fit, as it is the way back to
      // the left.
      show = !(hscroll_ == 0 && first >= columns_);
      max = std::min(hscroll_ + columns_ - first, columns_ - 1);
    }
    hbarVisible_ = show;
    const VRect place{0, clientHeight_ - hbarHeight_, clientWidth_ - kBarWidth, clientHeight_};
    host_->SetScrollBar(1, show, place, max, page, hscroll_, true);
  }
  const VRect area = DataArea();
  const int max = ContentHeight(true) - 1;
  const int page = area.Height();
  // The vertical bar is always shown and only disabled when the rows fit; OnMouseWheel goes by the
  // same flag.
  vbarEnabled_ = page < max;
  host_->SetScrollBar(0, true, {area.right - kBarWidth, area.top, area.right, area.bottom}, std::max(0, max), page,
                      vscroll_, vbarEnabled_);
}

// Only limits and stores the offset; the callers update the bars and repaint.
void CtrlSpSheetC::SetVerticalPosition(int position) {
  vscroll_ = std::clamp(position, 0, MaxVerticalPosition());
}

void CtrlSpSheetC::OnScroll(int bar, int code, int thumb) {
  const int oldV = vscroll_;
  const int oldH = hscroll_;
  if (bar == 0) {
    const int page = DataArea().Height();
    switch (code) {
      case SB_LINEUP: SetVerticalPosition(vscroll_ - rowHeight_); break;
      case SB_LINEDOWN: SetVerticalPosition(vscroll_ + rowHeight_); break;
      case SB_PAGEUP: SetVerticalPosition(vscroll_ - page); break;
      case SB_PAGEDOWN: SetVerticalPosition(vscroll_ + page); break;
      case SB_THUMBTRACK: SetVerticalPosition(thumb); break;
      case SB_TOP: SetVerticalPosition(0); break;
      case SB_BOTTOM: SetVerticalPosition(MaxVerticalPosition()); break;
      default: return;
    }
  } else if (bar == 1 && hbarExists_) {
    const int sum = ContentWidth();
    const int maxPos = pixelScrolling_ ? std::max(0, sum - clientWidth_) : std::max(0, columns_ - 1);
    // In pixel mode a line is an eighth of the content width and a page seven lines: 800 pixels of
    // columns move by 100 or 700. In column mode both move by one column.
    const int step = pixelScrolling_ ? std::max(1, sum / 8) : 1;
    const int pageStep = pixelScrolling_ ? 7 * step : 1;
    int next = hscroll_;
    switch (code) {
      case SB_LINEUP: next -= step; break;
      case SB_LINEDOWN: next += step; break;
      case SB_PAGEUP: next -= pageStep; break;
      case SB_PAGEDOWN: next += pageStep; break;
      case SB_THUMBPOSITION:
      case SB_THUMBTRACK: next = thumb; break;
      case SB_TOP: next = 0; break;
      case SB_BOTTOM: next = maxPos; break;
      default: return;
    }
    hscroll_ = std::clamp(next, 0, maxPos);
  } else {
    return;
  }
  // The editor was placed for the old scroll position and doesn't move with the cells, so an
  // actual movement ends the edit.
  if (vscroll_ != oldV || hscroll_ != oldH) EndEdit();
  LayoutHeaders(false);
  UpdateScrollBars();
  Redraw();
}

void CtrlSpSheetC::OnMouseWheel(int delta, int linesPerNotch, bool shift, bool control) {
  if (shift || control || !vbarExists_ || !vbarEnabled_) return;
  const int range = std::max(0, ContentHeight(true) - 1);
  int step = 0;
  // Only the setting -1 asks for page scrolling; a computed step of -1 is one row up.
  if (linesPerNotch == -1) {
    // A step as large as the whole content lands, after limiting, at the very top or bottom.
    step = delta > 0 ? -range : range;
  } else {
    // With 3 lines per notch and a row height of 20, a delta of 120 gives -60, so the view moves
    // up three rows.
    step = MulDiv(-delta, linesPerNotch, 120) * rowHeight_;
    step = std::clamp(step, -range, range);
  }
  OnScroll(0, SB_THUMBTRACK, vscroll_ + step);
}

void CtrlSpSheetC::OnSize(int width, int height) {
  // The new size is stored before anything else, as the panels, the bars and the scroll limits are
  // all computed from it.
  clientWidth_ = std::max(0, width);
  clientHeight_ = std::max(0, height);
  EndEdit();
  LayoutHeaders(false);
  UpdateScrollBars();
  Redraw();
}

// Scrolls up or down only, by the least amount that shows the first selected cell; the columns
// stay where they are.
void CtrlSpSheetC::ScrollIntoView() {
  int column = -1;
  int row = -1;
  GetFirstSelectedCell(column, row);
  if (row < 0) return;
  const VRect area = DataArea();
  const VRect cell = CellRect(column, row);
  int next = vscroll_;
  // A row cut at the top is aligned to the top, one cut at the bottom to the bottom: row 9 of
  // height 20 in an area of 150 gives 200 - 150 = 50.
  if (cell.top < area.top) next = row * rowHeight_;
  else if (cell.bottom > area.bottom) next = (row + 1) * rowHeight_ - area.Height();
  if (next == vscroll_) return;
  SetVerticalPosition(next);
  UpdateScrollBars();
  Redraw();
}

// ---- Editing -----------------------------------------------------------------------------------------------

void CtrlSpSheetC::CloseEditor() {
  if (editKind_ != EditKind::None && host_) host_->CloseEditor();
  editKind_ = EditKind::None;
  editColumn_ = editRow_ = -1;
}

// Opens the editor over a cell, with the typed text in place of the cell's own when it is given.
// An editor still open is closed without storing, so callers that want its text call EndEdit
// first. If nothing opens, editKind_ stays None and the edit position goes back to -1.
void CtrlSpSheetC::BeginEdit(int column, int row, const std::string* typed) {
  CloseEditor();
  const SPSHEET_CELL* cell = Cell(column, row);
  if (cell == nullptr || host_ == nullptr) return;
  editColumn_ = column;
  editRow_ = row;
  VRect rect = CellRect(column, row);
  rect = {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
  VRect area = DataArea();
  // The editor must not cover the vertical bar, which DataArea still includes.
  if (vbarExists_) area.right = std::max(area.left, area.right - kBarWidth);
  rect.left = std::max(rect.left, 0);
  rect.right = std::max(std::min(rect.right, area.right), rect.left);
  const SPSHEET_COLUMN& record = columnRecords_[column];
  // A copy, because the owner is called below and may change the cells that the pointer refers to.
  const std::string text = typed != nullptr ? *typed : cell->text;
  bool opened = false;
  if (InSet(listColumns, column)) {
    rect.bottom = rect.top + rect.Height() * 6;
    // The owner can fill the choices with SetColumnChoices during this call, so they are read only
    // afterwards. It must not redefine the sheet here, as record refers into columnRecords_.
    NotifyCell(SPSHEET_NOTIFY::kListOpening, column, row);
    const StringList& choices = columnRecords_[column].choices;
    if (choices.empty()) {
      editColumn_ = editRow_ = -1;
      return;
    }
    int select = -1;
    // Preselects the first choice that begins with the text, so "ab" finds "abc" and an empty text
    // picks the first choice. Without a match it stays -1.
    for (size_t i = 0; i < choices.size() && select < 0; ++i)
      if (choices[i].compare(0, text.size(), text) == 0) select = static_cast<int>(i);
    opened = host_->OpenListEditor(rect, text, choices, select, record.dropStyle, face_, std::max(1, rowHeight_ - 4 - 3));
    if (opened) editKind_ = EditKind::List;
  } else {
    opened = host_->OpenLineEditor(rect, text, TextLimit(column), record.type == 2, face_, std::max(1, rowHeight_ - 4 - 3));
    if (opened) editKind_ = EditKind::Line;
  }
  if (!opened) editColumn_ = editRow_ = -1;
}

// Stores the editor's text and lets the owner judge it. True means no edit stands in the way any
// more; false means the text couldn't be read or the owner refused it, and then editing() tells
// whether the editor is still open.
bool CtrlSpSheetC::EndEdit() {
  // inEndEdit_ stops a second run from inside the first: the host and owner calls below can lead
  // to a focus loss, which calls EndEdit again. Each return after this point must reset it.
  if (inEndEdit_ || editKind_ == EditKind::None) return true;
  inEndEdit_ = true;
  std::string text;
  if (!host_->GetEditorText(text)) {
    // The editor holds characters the program cannot keep: the user corrects them there.
    inEndEdit_ = false;
    return false;
  }
  const int column = editColumn_;
  const int row = editRow_;
  // Leaving the entry row empty adds no row, and the owner hears nothing.
  if (IsNewEntryRow(row) && text.empty()) {
    CloseEditor();
    inEndEdit_ = false;
    return true;
  }
  std::string old;
  GetCell(column, row, &old, nullptr, nullptr);
  SetCell(column, row, &text, nullptr, nullptr);
  Redraw();
  int result = 0;
  if (IsNewEntryRow(row)) {
    // The filled row becomes an ordinary one: clearing the flag lets AddNewEntryRow append the
    // next blank row, so from here on IsNewEntryRow(row) is false.
    newEntryPresent = false;
    AddNewEntryRow(false);
    Redraw();
    NotifyCell(SPSHEET_NOTIFY::kNewRowStored, column, row, &result);
  } else if (editKind_ == EditKind::List) {
    // A list choice is reported without a result, so it always counts as accepted.
    NotifyCell(SPSHEET_NOTIFY::kListEditEnded, column, row);
  } else {
    NotifyCell(SPSHEET_NOTIFY::kCellChanged, column, row, &result);
    if (result == 0) {
      CloseEditor();
      inEndEdit_ = false;
      return true;
    }
    // The new text was already in the cell while the owner was asked; a refusal puts the old one
    // back.
    SetCell(column, row, &old, nullptr, nullptr);
    Redraw();
  }
  // 0 accepts and closes, 2 refuses but closes, and other answers refuse and leave the editor open
  // for correction.
  if (result == 0 || result == 2) CloseEditor();
  if (result != 0) {
    // After a refusal the selection returns to the edited cell, wherever the owner's handling may
    // have left it.
    ClearSelection();
    SelectCell(column, row);
  }
  inEndEdit_ = false;
  return result == 0;
}

void CtrlSpSheetC::OnEditorFocusLost() {
  // Losing the focus ends only the line editor; a list editor stays open.
  if (editKind_ == EditKind::Line) EndEdit();
}

void CtrlSpSheetC::DropText(VPoint point, const std::string& text) {
  int column = -1;
  int row = -1;
  CellFromPoint(point.x, point.y, column, row);
  if (column < 0 || row < 0 || !InSet(dropColumns, column)) return;
  // Text dropped on an ordinary row is stored at once, and the old text returns if the owner
  // answers with anything but 0.
  if (!IsNewEntryRow(row) && row < rows()) {
    std::string old;
    GetCell(column, row, &old, nullptr, nullptr);
    const bool stored = SetCell(column, row, &text, nullptr, nullptr);
    Redraw();
    if (stored && owner_) {
      int result = 0;
      NotifyCell(SPSHEET_NOTIFY::kCellChanged, column, row, &result);
      if (result != 0) {
        SetCell(column, row, &old, nullptr, nullptr);
        Redraw();
      }
    }
    return;
  }
  // A drop on the entry row or below the last row goes to the last row. Running it through
  // BeginEdit and EnterInEditor treats it like typed text followed by Enter, including the new row
  // and its notification.
  const int last = rows() - 1;
  if (last < 0 || IsReadOnly(column)) return;
  SetCell(column, last, &text, nullptr, nullptr);
  BeginEdit(column, last);
  if (editing()) EnterInEditor();
}

// ---- Keyboard ------------------------------------------------------------------------------------------------

int CtrlSpSheetC::FirstEditableColumn(int from) const {
  for (int c = std::max(0, from); c < columns_; ++c)
    if (IsEditable(c)) return c;
  return -1;
}

// True means the key was used up. While editing, only Escape (drop the text) and Enter (store and
// move on) are taken here; the rest is reported as unused. Without a selection no key is taken.
bool CtrlSpSheetC::OnKeyDown(Key key) {
  if (editing()) {
    if (key == Key::Escape) {
      CloseEditor();
      if (host_) host_->FocusGrid();
      return true;
    }
    if (key == Key::Enter) {
      EnterInEditor();
      return true;
    }
    return false;
  }
  int column = -1;
  int row = -1;
  GetFirstSelectedCell(column, row);
  if (row < 0) return false;
  switch (key) {
    case Key::Enter:
    case Key::F2:
      // F2 is the desktop's key for editing the current item in place; it opens what Enter opens.
      EditSelection(nullptr);
      return true;
    case Key::Left:
    case Key::Right:
      if (rowSelect) return false;
      MoveCurrent(key);
      return true;
    case Key::Up:
    case Key::Down:
      MoveCurrent(key);
      return true;
    case Key::Delete:
      DeleteKey();
      return true;
    default:
      return false;
  }
}

void CtrlSpSheetC::EditSelection(const std::string* typed) {
  int column = -1;
  int row = -1;
  GetFirstSelectedCell(column, row);
  if (row < 0) return;
  if (!rowSelect) {
    // In row mode the first selected cell is in column 0, so editing starts at the row's first
    // editable column.
    if (!IsReadOnly(column)) BeginEdit(column, row, typed);
  } else if (const int c = FirstEditableColumn(column); c >= 0) {
    BeginEdit(c, row, typed);
  }
}

// The typed text replaces the cell's content in the editor. The return value tells whether an
// editor did open and so took the text.
bool CtrlSpSheetC::OnTyped(const std::string& text) {
  if (editing() || text.empty() || displayOnly || !enabled) return false;
  EditSelection(&text);
  return editing();
}

// Enter while editing: stores the text, then moves to the next cell or, in row mode, opens the
// next editable column and after the last one continues in the row below. With columns 1 and 3
// editable, Enter in 1 opens 3, and Enter in 3 opens 1 of the next row.
void CtrlSpSheetC::EnterInEditor() {
  // Position and selection are noted first, because EndEdit resets the edit position and may
  // change the selection.
  const int column = editColumn_;
  const int row = editRow_;
  bool wasSelected = false;
  if (rowSelect) {
    wasSelected = IsSelected(column, row);
  } else {
    int c = -1;
    int r = -1;
    GetFirstSelectedCell(c, r);
    wasSelected = r >= 0;
  }
  // A refusal that leaves the editor open (the owner's 1, or text without a CP932 form) keeps
  // the user on the cell for another try: moving on would drop the typed text unseen.
  if (!EndEdit() && editing()) return;
  bool editBegun = false;
  bool stay = false;  // at the last row nothing moves and nothing is edited
  if (!rowSelect && column + 1 < columns_) {
    MoveCurrent(Key::Right);
  } else {
    // The next editable column of the row; when only read-only columns remain the row is done,
    // as at its last column.
    const int next = FirstEditableColumn(column + 1);
    if (next >= 0) {
      ClearSelection();
      SelectCell(next, row);
      Redraw();
      if (wasSelected) {
        BeginEdit(next, row);
        editBegun = editing();
      }
    } else {
      const int first = FirstEditableColumn(0);
      ClearSelection();
      // The row is done: the selection is put on its first editable column so that MoveCurrent
      // goes straight down from there. At the last row it returns false, and no further editor is
      // opened.
      SelectCell(first >= 0 ? first : 0, row);
      Redraw();
      stay = !MoveCurrent(Key::Down);
    }
  }
  if (host_ && !editing()) host_->FocusGrid();
  if (rowSelect && wasSelected && !editBegun && !stay) {
    int c = -1;
    int r = -1;
    GetFirstSelectedCell(c, r);
    if (r >= 0)
      if (const int e = FirstEditableColumn(c); e >= 0) BeginEdit(e, r);
  }
}

// Replaces the selection by the neighbour of the first selected cell, scrolls to it and tells the
// owner. False means nothing moved: no selection, an edge of the sheet, or a sideways key in row
// mode.
bool CtrlSpSheetC::MoveCurrent(Key key) {
  int column = -1;
  int row = -1;
  GetFirstSelectedCell(column, row);
  if (row < 0) return false;
  int c = column;
  int r = row;
  switch (key) {
    case Key::Left: if (!rowSelect) --c; break;
    case Key::Right: if (!rowSelect) ++c; break;
    case Key::Up: --r; break;
    case Key::Down: ++r; break;
    default: return false;
  }
  if ((c == column && r == row) || c < 0 || c >= columns_ || r < 0 || r >= rows()) return false;
  Redraw();
  ClearSelection();
  SelectCell(c, r);
  ScrollIntoView();
  Redraw();
  NotifyCell(SPSHEET_NOTIFY::kCurrentCell, c, r, nullptr, 0);
  return true;
}

void CtrlSpSheetC::EmptySelectedCells() {
  Redraw();
  // The index is looked up anew in each round, so the loop stays within the cells even if the
  // owner removes rows during the notification. Cells that are already empty cause no
  // notification.
  for (int i = GetNextSelectedCell(-1); i >= 0; i = GetNextSelectedCell(i)) {
    if (cells_[i].text.empty()) continue;
    cells_[i].text.clear();
    int result = 0;
    NotifyCell(SPSHEET_NOTIFY::kCellChanged, i % columns_, i / columns_, &result);
  }
}

void CtrlSpSheetC::DeleteKey() {
  if (!rowSelect) {
    EmptySelectedCells();
    return;
  }
  int column = -1;
  int row = -1;
  GetFirstSelectedCell(column, row);
  if (row < 0) return;
  // The entry row can't be deleted, only emptied.
  if (newEntryPresent && row == rows() - 1) {
    EmptySelectedCells();
    return;
  }
  // Starting at 1 allows the deletion unless the owner sets 0.
  int result = 1;
  NotifyCell(SPSHEET_NOTIFY::kDeletingRow, -1, row, &result);
  if (result == 0) {
    Redraw();
    return;
  }
  // Only sheets with an entry row lose the row itself; in others it stays and its texts are
  // cleared. Either way kRowDeleted follows, with the index the row had.
  if (newEntryRow) DeleteRow(row);
  else EmptySelectedCells();
  NotifyCell(SPSHEET_NOTIFY::kRowDeleted, -1, row);
  Redraw();
}

// ---- Mouse ---------------------------------------------------------------------------------------------------

void CtrlSpSheetC::StartDrag(int column, int row) {
  dragColumn_ = column;
  dragRow_ = row;
  candidate_ = false;
  candidateColumn_ = candidateRow_ = -1;
  dragging_ = true;
  if (host_) host_->BeginDragCapture(dragCursor);
}

void CtrlSpSheetC::ClearDrag() {
  if (dragging_ && host_) host_->EndDragCapture();
  dragging_ = false;
  dragColumn_ = dragRow_ = -1;
  candidate_ = false;
  candidateColumn_ = candidateRow_ = -1;
}

// A press first settles an open edit, then a check box, then the selection. A press on an
// unselected cell selects it and notes it as a drag candidate; one on a selected cell deselects it
// in toggle mode and otherwise starts a drag or an edit.
void CtrlSpSheetC::OnLButtonDown(VPoint point, int keyFlags) {
  if (editing()) {
    if (host_ && host_->PointInEditor(point)) return;
    // If the edit can't end, the click is used up, so the user stays with the refused text.
    if (!EndEdit()) return;
  }
  int column = -1;
  int row = -1;
  // A check box takes its clicks itself: the state flips at once and the owner hears of it.
  HitTest(point, true, column, row);
  // The entry row has no box. The DataArea test keeps a box scrolled behind the header strip or
  // the horizontal bar from being ticked through them.
  if (column >= 0 && IsCheck(column) && !(newEntryPresent && row == rows() - 1) &&
      CheckBoxRect(column, row).Contains(point) && DataArea().Contains(point)) {
    SPSHEET_CELL* cell = Cell(column, row);
    cell->check = cell->check ? 0 : 1;
    Redraw();
    int result = 0;
    NotifyCell(SPSHEET_NOTIFY::kCellChanged, column, row, &result);
    return;
  }
  ClearDrag();
  if (displayOnly || !enabled) return;
  if (host_) host_->FocusGrid();
  if (column < 0) {
    ClearSelection();
    Redraw();
    NotifyCell(SPSHEET_NOTIFY::kCurrentCell, -1, -1, nullptr, keyFlags);
    return;
  }
  if (!IsSelected(column, row)) {
    if (!toggleSelect) {
      ClearSelection();
      Redraw();
    }
    SelectCell(column, row);
    Redraw();
    ScrollIntoView();
    NotifyCell(SPSHEET_NOTIFY::kCurrentCell, column, row, nullptr, keyFlags);
    // The owner may have changed the selection while handling the notification, so it is tested
    // again before a drag is prepared.
    if (IsSelected(column, row)) {
      candidate_ = true;
      candidatePoint_ = point;
      candidateColumn_ = column;
      candidateRow_ = row;
    }
    return;
  }
  if (toggleSelect) {
    if (GetNextSelectedCell(-1) >= 0) {
      Redraw();
      if (rowSelect) {
        for (int c = 0; c < columns_; ++c) Cell(c, row)->selected = false;
      } else {
        Cell(column, row)->selected = false;
      }
      NotifyCell(SPSHEET_NOTIFY::kCurrentCell, column, row, nullptr, keyFlags);
    }
    return;
  }
  if (IsReadOnly(column)) {
    if (!IsNewEntryRow(row)) StartDrag(column, row);
  } else if (IsCheck(column)) {
    // The box takes clicks; the rest of the cell does nothing.
  } else if (rowSelect && !IsNewEntryRow(row)) {
    // In row mode a press on a selected row could begin a drag, so the editor waits for the
    // release: OnLButtonUp opens it if the mouse is still on the same cell.
    StartDrag(column, row);
  } else {
    BeginEdit(column, row);
  }
}

void CtrlSpSheetC::OnMouseMove(VPoint point) {
  if (dragging_) return;
  // A candidate becomes a drag once the mouse has left the exact point of the press.
  if (candidate_ && !(point == candidatePoint_)) StartDrag(candidateColumn_, candidateRow_);
}

void CtrlSpSheetC::OnLButtonUp(VPoint point) {
  if (!dragging_) {
    candidate_ = false;
    candidateColumn_ = candidateRow_ = -1;
    return;
  }
  const int sourceColumn = dragColumn_;
  const int sourceRow = dragRow_;
  // The source is saved and the drag cleared before anything else, so the capture is released when
  // an editor opens or the owner is called.
  ClearDrag();
  int column = -1;
  int row = -1;
  HitTest(point, false, column, row);
  // Released on its own cell, the drag was just a click and edits a writable cell. Released on
  // another cell it does nothing; outside the rows the owner gets the source cell, its text and
  // the screen position.
  if (column == sourceColumn && row == sourceRow) {
    if (!IsReadOnly(column) && !IsCheck(column)) BeginEdit(column, row);
  } else if (column < 0) {
    SPSHEET_NOTIFY n;
    n.code = SPSHEET_NOTIFY::kDraggedOut;
    const VPoint screen = host_ ? host_->ClientToScreen(point) : point;
    n.x = screen.x;
    n.y = screen.y;
    GetCell(sourceColumn, sourceRow, &n.text, nullptr, nullptr);
    n.column = sourceColumn;
    n.row = sourceRow;
    Notify(n);
  }
}

void CtrlSpSheetC::OnLButtonDblClk(VPoint point, int keyFlags) {
  OnLButtonDown(point, keyFlags);
  int column = -1;
  int row = -1;
  HitTest(point, true, column, row);
  if (column >= 0) NotifyCell(SPSHEET_NOTIFY::kDoubleClick, column, row);
  // The press above may have started a drag; ending it here keeps the coming release from acting
  // on it.
  ClearDrag();
  // A double click on a writable cell edits it, as in every list of the desktop; in row mode the
  // press alone only selects or drags. The owner may have answered the double click already.
  if (column >= 0 && !editing() && !displayOnly && enabled && IsEditable(column) && IsSelected(column, row) &&
      Cell(column, row) != nullptr)
    BeginEdit(column, row);
}

// Returns the owner's answer, or 0 for a point on no cell. The owner gets screen coordinates,
// while the hit test needs client ones. The selection stays as it is.
int CtrlSpSheetC::OnContextMenu(VPoint screenPoint) {
  const VPoint client = host_ ? host_->ScreenToClient(screenPoint) : screenPoint;
  int column = -1;
  int row = -1;
  HitTest(client, true, column, row);
  if (column < 0) return 0;
  SPSHEET_NOTIFY n;
  n.code = SPSHEET_NOTIFY::kContextMenu;
  n.x = screenPoint.x;
  n.y = screenPoint.y;
  n.column = column;
  n.row = row;
  return Notify(n);
}

// Ends the edit before the columns shift, as the editor keeps the place it was opened at.
void CtrlSpSheetC::OnHeaderDragBegin(int column) { EndEdit(); }

void CtrlSpSheetC::OnHeaderDrag(int column, int width) {
  if (column < 0 || column >= columns_ || column >= static_cast<int>(widths_.size()) ||
      !columnRecords_[column].resizable || !columnRecords_[column].hasPanel)
    return;
  // A column can't be dragged wider than the window.
  width = std::min(width, clientWidth_);
  widths_[column] = static_cast<unsigned>(std::max(0, width));
  VRect& r = panelRects_[column];
  r.right = r.left + width;
  r.bottom = r.top + kHeaderHeight;
  if (host_) {
    host_->PlaceHeaderPanel(column, r, showHeader);
    host_->SetHeaderPanelWidth(column, width);
  }
  LayoutHeaders(false);
  UpdateScrollBars();
  Redraw();
}

// ---- Painting ------------------------------------------------------------------------------------------------

void CtrlSpSheetC::Paint(Dc& dc) {
  const VRect client{0, 0, clientWidth_, clientHeight_};
  const VRect area = DataArea();
  if (showHeader) dc.FillSolidRect({0, 0, clientWidth_, std::min(kHeaderHeight, clientHeight_)}, colours_.buttonFace);
  dc.FillSolidRect({0, area.top, client.right, client.bottom}, enabled ? RGB(255, 255, 255) : colours_.buttonFace);
  if (columns_ <= 0 || rows() == 0 || rowHeight_ < 1) return;

  const int saved = dc.SaveDC();
  dc.IntersectClipRect(area.left, area.top, area.right, area.bottom);
  const platform::gfx::Font* font = CreateCellFont(dc);
  if (font == nullptr) {
    dc.RestoreDC(saved);
    return;
  }
  dc.SelectFont(font);
  // The vertical lines end with the rows: 100 pixels of rows in an area of 300 give lines of 100.
  const int lineHeight = std::min(area.Height(), ContentHeight(true));
  const int firstColumn = pixelScrolling_ ? 0 : hscroll_;
  COLORREF lastTextColour = colours_.windowText;
  // Rows out of view are drawn too; the clip rectangle keeps them from showing.
  for (int r = 0; r < rows(); ++r) {
    int rowRight = area.left;
    for (int c = firstColumn; c < columns_; ++c) {
      const VRect rect = CellRect(c, r);
      DrawCell(dc, c, r);
      // After the loops this holds the colour of the last cell drawn, which the prompt takes over.
      lastTextColour = enabled ? (IsSelected(c, r) ? colours_.highlightText : Cell(c, r)->textColour) : colours_.grayText;
      if (gridLines) {
        dc.MoveTo(rect.left, area.top);
        dc.LineTo(rect.left, area.top + lineHeight);
      }
      rowRight = rect.right;
    }
    const VRect first = CellRect(firstColumn, r);
    if (gridLines) {
      dc.MoveTo(rowRight, area.top);
      dc.LineTo(rowRight, area.top + lineHeight);
      dc.MoveTo(area.left, first.top);
      dc.LineTo(std::max(rowRight, area.right), first.top);
    }
    // Each row draws only its upper line, so the last one also needs the line below it.
    if (gridLines && r == rows() - 1) {
      dc.MoveTo(area.left, first.bottom);
      dc.LineTo(std::max(rowRight, area.right), first.bottom);
    }
  }
  if (newEntryRow && rows() > 0) {
    const int last = rows() - 1;
    const VRect lastRow = CellRect(0, last);
    const int left = -HorizontalOffset() + 4;
    COLORREF colour = IsSelected(0, last) ? colours_.highlightText : lastTextColour;
    if (!enabled) colour = colours_.grayText;
    const std::string prompt = LoadResString(kNewEntryPromptId);
    const VSize extent = dc.GetTextExtent(prompt);
    dc.SetBkMode(platform::gfx::TRANSPARENT);
    dc.SetTextColor(colour);
    dc.TextOut(left, (lastRow.top + lastRow.bottom) / 2 - extent.cy / 2, prompt);
  }
  // The font is deselected before it is given back, so the context doesn't refer to a released
  // font.
  dc.SelectFont(nullptr);
  FontListC::Instance().ReleaseFont(font);
  dc.RestoreDC(saved);
}

// The cell must exist, as it is dereferenced unchecked; Paint passes only valid positions. A
// disabled grid draws in grey and shows the selection only if highlightWhenDisabled is set.
void CtrlSpSheetC::DrawCell(Dc& dc, int column, int row) {
  const SPSHEET_CELL& cell = *Cell(column, row);
  const VRect rect = CellRect(column, row);
  COLORREF back;
  COLORREF fore;
  if (enabled) {
    back = cell.selected ? colours_.highlight : cell.backColour;
    fore = cell.selected ? colours_.highlightText : cell.textColour;
  } else {
    back = cell.selected && highlightWhenDisabled ? colours_.highlight : colours_.buttonFace;
    fore = colours_.grayText;
  }
  dc.FillSolidRect(rect, back);
  const bool newEntry = newEntryPresent && row == rows() - 1;
  if (IsCheck(column)) {
    if (newEntry) return;
    // The box: a framed white square, ticked when the state is set.
    const VRect box = CheckBoxRect(column, row);
    dc.FillSolidRect(box, RGB(255, 255, 255));
    std::unique_ptr<platform::gfx::Pen> frame = platform::gfx::Pen::Create(platform::gfx::PS_SOLID, 0, colours_.buttonShadow);
    const platform::gfx::Pen* old = dc.SelectPen(frame.get());
    dc.MoveTo(box.left, box.bottom - 1);
    dc.LineTo(box.left, box.top);
    dc.LineTo(box.right - 1, box.top);
    dc.LineTo(box.right - 1, box.bottom - 1);
    dc.LineTo(box.left, box.bottom - 1);
    // The previous pen goes back before frame is destroyed at the end of the block, and the tick
    // is drawn with it.
    dc.SelectPen(old);
    if (cell.check) {
      const VPoint tick[] = {{box.left + 2, box.top + 4}, {box.left + 4, box.top + 6}, {box.left + 8, box.top + 2}};
      dc.Polyline(tick, 3);
      // The same tick one pixel lower makes the stroke two pixels thick.
      const VPoint tick2[] = {{box.left + 2, box.top + 5}, {box.left + 4, box.top + 7}, {box.left + 8, box.top + 3}};
      dc.Polyline(tick2, 3);
    }
    return;
  }
  if (cell.text.empty()) return;
  const int left = rect.left + 2;
  // In a very narrow column the right edge would fall left of the text's start; this gives an
  // empty clip rectangle instead of a reversed one.
  const int right = std::max(left, rect.right - 2);
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(left, rect.top, right, rect.bottom);
  dc.SetBkMode(platform::gfx::OPAQUE);
  dc.SetBkColor(back);
  dc.SetTextColor(fore);
  const VSize extent = dc.GetTextExtent(cell.text);
  dc.TextOut(left, (rect.top + rect.bottom) / 2 - extent.cy / 2, cell.text);
  dc.RestoreDC(saved);
}
