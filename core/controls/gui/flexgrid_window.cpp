/*
 * Keeps a wxGrid and the CMSFlexGrid it contains in step, in both directions. Changes in the grid
 * arrive at GridChanged, which runs the Sync methods for the parts named; user actions arrive at
 * the On handlers, which write them into the grid. Both directions set following_ while they work,
 * so that an update does not come back as a new change. Sizes are twips in the grid and pixels in
 * the window, and texts are CP932 in the grid and Unicode in the window.
 */
#include "core/controls/gui/flexgrid_window.h"

#include <wx/settings.h>

#include <algorithm>
#include <string>

#include "platform/text/cp932.h"

namespace {

constexpr int kTwips = CMSFlexGrid::kTwipsPerPixel;

// Alignments 0 to 8 are left, centre and right (by threes) at top, centre and bottom; 9, the
// general one, is shown left and centred.
void AlignmentOf(int alignment, int& horizontal, int& vertical) {
  if (alignment < 0 || alignment > 8) {
    horizontal = wxALIGN_LEFT;
    vertical = wxALIGN_CENTRE;
    return;
  }
  static const int kHorizontal[] = {wxALIGN_LEFT, wxALIGN_CENTRE, wxALIGN_RIGHT};
  static const int kVertical[] = {wxALIGN_TOP, wxALIGN_CENTRE, wxALIGN_BOTTOM};
  // Alignment 5, for example, gives 5 / 3 = 1, centred across, and 5 % 3 = 2, at the bottom.
  horizontal = kHorizontal[alignment / 3];
  vertical = kVertical[alignment % 3];
}

// A guard that marks the window as following the grid for one scope.
class Following {
 public:
  // The former value is kept and put back, so a guard nested in another does not clear the flag
  // while the outer one still needs it.
  explicit Following(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~Following() { flag_ = old_; }

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

// The grid gets its host before the window exists. GridChanged therefore tests for a table before
// anything else, which also matters because following_ is declared after grid_ and is not yet set
// while grid_ is constructed.
FlexGridWindowC::FlexGridWindowC() : grid_(this) {}

FlexGridWindowC::~FlexGridWindowC() { grid_.SetHost(nullptr); }

bool FlexGridWindowC::Create(long style, const VRect& rect, wxWindow* parent, int id) {
  if (!parent) return false;
  if (!wxGrid::Create(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()), style))
    return false;
  {
    // CreateGrid gives the window a table, after which GridChanged would no longer return early by
    // itself. The guard holds it back during the set-up and must end before the full update at the
    // bottom, which would otherwise do nothing.
    Following follow(following_);
    CreateGrid(grid_.GetRows(), grid_.GetCols());
    // The fixed rows and columns are the headers: the grid's own labels are not used.
    SetRowLabelSize(0);
    SetColLabelSize(0);
    // Scrolling by pixels lets the window show any row or column first.
    SetScrollLineX(1);
    SetScrollLineY(1);
  }
  Bind(wxEVT_MOUSEWHEEL, &FlexGridWindowC::OnWheel, this);
  for (const wxEventTypeTag<wxScrollWinEvent>& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                           wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                           wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &FlexGridWindowC::OnScrolled, this);
  Bind(wxEVT_GRID_SELECT_CELL, &FlexGridWindowC::OnSelectCell, this);
  Bind(wxEVT_GRID_RANGE_SELECTED, &FlexGridWindowC::OnRangeSelected, this);
  Bind(wxEVT_GRID_CELL_CHANGING, &FlexGridWindowC::OnCellChanging, this);
  Bind(wxEVT_GRID_CELL_CHANGED, &FlexGridWindowC::OnCellChanged, this);
  Bind(wxEVT_GRID_COL_SIZE, &FlexGridWindowC::OnColSize, this);
  Bind(wxEVT_GRID_ROW_SIZE, &FlexGridWindowC::OnRowSize, this);
  GridChanged(kShape | kTexts | kSelection | kScroll, -1, -1);
  return true;
}

void FlexGridWindowC::GetCellAreaSize(int& width, int& height) {
  const wxSize size = GetClientSize();
  width = size.x;
  height = size.y;
}

void FlexGridWindowC::GridChanged(unsigned parts, int row, int column) {
  // Not created yet, or the change came from the window itself, which shows it already.
  if (!GetTable() || following_) return;
  Following follow(following_);
  // The shape comes first because SyncCell passes over cells the window does not have yet, and the
  // cursor and selection need their rows and columns to exist.
  if (parts & kShape) SyncShape();
  if (parts & kTexts) SyncTexts();
  else if (parts & kOneCell) SyncCell(row, column);
  if (parts & kSelection) SyncSelection();
  // A shape change includes a scroll update because SyncShape moves the view to the origin.
  if (parts & (kScroll | kShape)) SyncScroll();
}

void FlexGridWindowC::SyncShape() {
  BeginBatch();
  const int rows = grid_.GetRows(), cols = grid_.GetCols();
  // Only the difference is added or cut at the end: going from 10 rows to 7 calls DeleteRows(7,
  // 3).
  if (GetNumberRows() < rows) AppendRows(rows - GetNumberRows());
  if (GetNumberRows() > rows) DeleteRows(rows, GetNumberRows() - rows);
  if (GetNumberCols() < cols) AppendCols(cols - GetNumberCols());
  if (GetNumberCols() > cols) DeleteCols(cols, GetNumberCols() - cols);

  const wxColour header = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  for (int r = 0; r < rows; ++r) {
    SetRowSize(r, grid_.GetRowHeight(r) / kTwips);
    // A fresh attribute replaces the row's old one, so a row that is no longer fixed loses its
    // header colour and can be edited again. SetRowAttr takes over the reference, so nothing is
    // released here.
    wxGridCellAttr* attr = new wxGridCellAttr;
    if (r < grid_.GetFixedRows()) {
      attr->SetBackgroundColour(header);
      attr->SetReadOnly();
    }
    SetRowAttr(r, attr);
  }
  for (int c = 0; c < cols; ++c) {
    SetColSize(c, grid_.GetColWidth(c) / kTwips);
    wxGridCellAttr* attr = new wxGridCellAttr;
    int horizontal, vertical;
    // Alignment belongs to the column; wxGrid merges row and column attributes, so cells in fixed
    // rows keep it along with the header colour.
    AlignmentOf(grid_.GetColAlignment(c), horizontal, vertical);
    attr->SetAlignment(horizontal, vertical);
    if (c < grid_.GetFixedCols()) {
      attr->SetBackgroundColour(header);
      attr->SetReadOnly();
    }
    SetColAttr(c, attr);
  }
  const int resizing = grid_.GetAllowUserResizing();
  // 1 allows sizing columns, 2 rows and 3 both; other values allow neither.
  EnableDragColSize(resizing == 1 || resizing == 3);
  EnableDragRowSize(resizing == 2 || resizing == 3);
  // The fixed rows and columns stay in view while the rest scrolls.
  Scroll(0, 0);
  if (GetNumberFrozenRows() != grid_.GetFixedRows() || GetNumberFrozenCols() != grid_.GetFixedCols())
    FreezeTo(grid_.GetFixedRows(), grid_.GetFixedCols());
  EndBatch();
}

void FlexGridWindowC::SyncTexts() {
  BeginBatch();
  for (int r = 0; r < grid_.GetRows(); ++r)
    for (int c = 0; c < grid_.GetCols(); ++c) SyncCell(r, c);
  EndBatch();
}

void FlexGridWindowC::SyncCell(int row, int column) {
  if (row < 0 || row >= GetNumberRows() || column < 0 || column >= GetNumberCols()) return;
  SetCellValue(row, column, wxString::FromUTF8(platform::text::ToUtf8Lossy(grid_.GetTextMatrix(row, column))));
}

void FlexGridWindowC::SyncSelection() {
  // The cursor is placed before the block is selected, and the old selection is cleared in
  // between. A selection whose two ends are the same cell needs no block, as the cursor shows it.
  SetGridCursor(grid_.GetRow(), grid_.GetCol());
  ClearSelection();
  if (grid_.GetRowSel() != grid_.GetRow() || grid_.GetColSel() != grid_.GetCol())
    SelectBlock(grid_.GetRow(), grid_.GetCol(), grid_.GetRowSel(), grid_.GetColSel());
}

int FlexGridWindowC::ScrolledPixels(bool rows, int first) const {
  int pixels = 0;
  const int fixed = rows ? grid_.GetFixedRows() : grid_.GetFixedCols();
  // Each size is divided before it is added, since SyncShape rounds every row and column down on
  // its own. Two rows of about 10.6 pixels take 20 pixels in the window, not 21.
  for (int i = fixed; i < first; ++i) pixels += (rows ? grid_.GetRowHeight(i) : grid_.GetColWidth(i)) / kTwips;
  return pixels;
}

int FlexGridWindowC::FirstAtScroll(bool rows) const {
  int x = 0, y = 0;
  GetViewStart(&x, &y);
  const int offset = (rows ? y * GetScrollLineY() : x * GetScrollLineX());
  const int fixed = rows ? grid_.GetFixedRows() : grid_.GetFixedCols();
  const int count = rows ? grid_.GetRows() : grid_.GetCols();
  int pixels = 0;
  for (int i = fixed; i < count; ++i) {
    pixels += (rows ? grid_.GetRowHeight(i) : grid_.GetColWidth(i)) / kTwips;
    // A row counts as first while any of it is still visible. With one fixed row and rows of 20
    // pixels, offset 45 gives sums 20, 40 and 60, so row 3 is returned; offset 40 also gives row
    // 3, because row 2 is then just out of view.
    if (pixels > offset) return i;
  }
  // An offset past the end falls back to the last row or column.
  return count - 1;
}

void FlexGridWindowC::SyncScroll() {
  Scroll(ScrolledPixels(false, grid_.GetLeftCol()) / std::max(GetScrollLineX(), 1),
         ScrolledPixels(true, grid_.GetTopRow()) / std::max(GetScrollLineY(), 1));
}

void FlexGridWindowC::OnWheel(wxMouseEvent& event) {
  // The window's hit test: the horizontal bar lies below the client area.
  const wxPoint at = ScreenToClient(wxGetMousePosition());
  grid_.SetHitHorizontalBar(at.y >= GetClientSize().y && at.y < GetSize().y);
  // The event is not skipped, so wxGrid does not scroll a second time. following_ stays unset here
  // so that a scroll notice from the grid can still reach SyncScroll.
  grid_.ScrollByWheel(event.GetWheelRotation());
}

void FlexGridWindowC::OnScrolled(wxScrollWinEvent& event) {
  event.Skip();
  // The window scrolls first; the grid then takes the rows and columns it shows.
  CallAfter([this] {
    if (following_) return;
    // The guard leaves the view where the user dragged it; a notice from the grid would otherwise
    // make SyncScroll move it to the start of the first row and column.
    Following follow(following_);
    grid_.SetTopRow(FirstAtScroll(true));
    grid_.SetLeftCol(FirstAtScroll(false));
  });
}

void FlexGridWindowC::OnSelectCell(wxGridEvent& event) {
  event.Skip();
  if (following_) return;
  // Row and column are set one after the other; without the guard a notice between them could send
  // the cursor to the new row with the old column.
  Following follow(following_);
  grid_.SetRow(event.GetRow());
  grid_.SetCol(event.GetCol());
}

void FlexGridWindowC::OnRangeSelected(wxGridRangeSelectEvent& event) {
  event.Skip();
  // Notices about cells being deselected carry no new range and are left out.
  if (following_ || !event.Selecting()) return;
  Following follow(following_);
  // The range's far corner from the current cell is the selection's other end.
  const int row = grid_.GetRow() == event.GetTopRow() ? event.GetBottomRow() : event.GetTopRow();
  // With the current cell at row 2, column 1 and a range of rows 2 to 5 and columns 0 to 1, row
  // becomes 5 and col becomes 0.
  const int col = grid_.GetCol() == event.GetLeftCol() ? event.GetRightCol() : event.GetLeftCol();
  grid_.SetRowSel(row);
  grid_.SetColSel(col);
}

void FlexGridWindowC::OnCellChanging(wxGridEvent& event) {
  // A text with a character that has no CP932 form cannot be kept.
  std::string cp932;
  // At this point the event's string is the new text, so a veto keeps the cell's old one; only the
  // result of the conversion matters here.
  if (!platform::text::Utf8ToCp932(event.GetString().utf8_string(), cp932)) event.Veto();
}

void FlexGridWindowC::OnCellChanged(wxGridEvent& event) {
  std::string cp932;
  // In the changed event the string is the former text, so the new one is read from the cell.
  if (!platform::text::Utf8ToCp932(GetCellValue(event.GetRow(), event.GetCol()).utf8_string(), cp932)) return;
  Following follow(following_);
  grid_.SetTextMatrix(event.GetRow(), event.GetCol(), cp932);
}

void FlexGridWindowC::OnColSize(wxGridSizeEvent& event) {
  event.Skip();
  Following follow(following_);
  // Pixels go back to twips, the reverse of SyncShape, and the grid never gets more than kMaxSize.
  grid_.SetColWidth(event.GetRowOrCol(), std::min(GetColSize(event.GetRowOrCol()) * kTwips, CMSFlexGrid::kMaxSize));
}

void FlexGridWindowC::OnRowSize(wxGridSizeEvent& event) {
  event.Skip();
  Following follow(following_);
  grid_.SetRowHeight(event.GetRowOrCol(), std::min(GetRowSize(event.GetRowOrCol()) * kTwips, CMSFlexGrid::kMaxSize));
}
