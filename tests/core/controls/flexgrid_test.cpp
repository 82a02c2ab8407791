// The FlexGrid wrapper's grid without a window: selection text, fill modes, cell geometry in
// twips, visibility after scrolling, the wheel rule, and refusal of calls outside the grid.
#include "core/controls/flexgrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A window of a given cell-area size that records what the grid tells it.
class RecordingHost : public FlexGridHostI {
 public:
  // The size is in pixels, whereas the grid's widths, heights and positions are in twips.
  RecordingHost(int width, int height) : width_(width), height_(height) {}
  void GetCellAreaSize(int& width, int& height) override {
    width = width_;
    height = height_;
  }
  // Keeps the calls in order, so a test can check both how many there were and which parts they
  // named.
  void GridChanged(unsigned parts, int row, int column) override { changes.push_back({parts, row, column}); }

  struct Change {
    unsigned parts;
    int row;
    int column;
  };
  std::vector<Change> changes;

 private:
  int width_;
  int height_;
};

// A grid of `rows` x `cols` with one fixed row and column and every cell named "r,c".
void Fill(CMSFlexGrid& grid, int rows, int cols) {
  // A failed ASSERT leaves only this helper, not the test that called it. The "r,c" texts make a
  // misplaced cell show where it came from.
  ASSERT_TRUE(grid.SetRows(rows));
  ASSERT_TRUE(grid.SetCols(cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) ASSERT_TRUE(grid.SetTextMatrix(r, c, std::to_string(r) + "," + std::to_string(c)));
}

void Select(CMSFlexGrid& grid, int row, int col, int row_sel, int col_sel) {
  // Row and column must be set before the selection's ends, because setting either one pulls its
  // end along. In the other order the range would shrink to a single cell.
  ASSERT_TRUE(grid.SetRow(row));
  ASSERT_TRUE(grid.SetCol(col));
  ASSERT_TRUE(grid.SetRowSel(row_sel));
  ASSERT_TRUE(grid.SetColSel(col_sel));
}

// Every cell's text, row by row, for comparing whole grids.
std::vector<std::string> AllTexts(const CMSFlexGrid& grid) {
  std::vector<std::string> texts;
  for (int r = 0; r < grid.GetRows(); ++r)
    for (int c = 0; c < grid.GetCols(); ++c) texts.push_back(grid.GetTextMatrix(r, c));
  // Row by row, so cell r,c stands at index r * columns + c.
  return texts;
}

TEST(FlexGrid, StartsWithOneFixedRowAndColumnAndTheCurrentCellBelowThem) {
  CMSFlexGrid grid;
  EXPECT_EQ(grid.GetRows(), 2);
  EXPECT_EQ(grid.GetCols(), 2);
  EXPECT_EQ(grid.GetFixedRows(), 1);
  EXPECT_EQ(grid.GetFixedCols(), 1);
  EXPECT_EQ(grid.GetRow(), 1);
  EXPECT_EQ(grid.GetCol(), 1);
  EXPECT_EQ(grid.GetTopRow(), 1);
  EXPECT_EQ(grid.GetLeftCol(), 1);
}

TEST(FlexGrid, SelectionTextReadsAndWritesTheSelectedRange) {
  // Tabs separate columns and a single CR separates rows, with none after the last row. The text
  // runs from the top left whichever corner the selection started at: 3,4 to 2,2 reads "2,2"
  // first.
  const struct {
    const char* name;
    int row, col, row_sel, col_sel;  // the selection, in either direction
    const char* text;                // what the range reads as
  } cases[] = {
      {"one cell", 2, 3, 2, 3, "2,3"},
      {"one row", 1, 1, 1, 3, "1,1\t1,2\t1,3"},
      {"one column", 1, 2, 3, 2, "1,2\r2,2\r3,2"},
      {"three rows, three columns", 1, 1, 3, 3, "1,1\t1,2\t1,3\r2,1\t2,2\t2,3\r3,1\t3,2\t3,3"},
      {"chosen from the bottom right", 3, 4, 2, 2, "2,2\t2,3\t2,4\r3,2\t3,3\t3,4"},
      {"with fixed cells", 0, 0, 1, 1, "0,0\t0,1\r1,0\t1,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMSFlexGrid grid;
    Fill(grid, 5, 6);
    Select(grid, c.row, c.col, c.row_sel, c.col_sel);
    EXPECT_EQ(grid.GetSelectionText(), c.text);

    // Written back elsewhere: the same range shape reads the same text, and the cells outside
    // the range keep theirs.
    CMSFlexGrid copy;
    Fill(copy, 5, 6);
    const std::vector<std::string> before = AllTexts(copy);
    Select(copy, c.row, c.col, c.row_sel, c.col_sel);
    // An empty text first, then the range's own text: whatever the first call changes, the second
    // has to restore, since the whole grid is compared with its earlier state.
    copy.SetSelectionText("");
    copy.SetSelectionText(c.text);
    EXPECT_EQ(copy.GetSelectionText(), c.text);
    EXPECT_EQ(AllTexts(copy), before);
    EXPECT_EQ(copy.GetRow(), c.row) << "the current cell stays";
    EXPECT_EQ(copy.GetCol(), c.col);
  }
}

TEST(FlexGrid, SelectionTextKeepsItsTextInsideTheRange) {
  // Surplus columns and rows are dropped, and cells the text does not reach keep theirs: "a"
  // changes only 1,1. Separators count even with nothing between them, so "\t\r\t" empties all
  // four cells. CR LF is one row break, not two. In the double-byte case the last byte is 0x5C,
  // the code of the backslash, and it passes through as plain text.
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> range;  // the 2 x 2 range afterwards, row by row
  } cases[] = {
      {"exact", "a\tb\rc\td", {"a", "b", "c", "d"}},
      {"CR LF between rows", "a\tb\r\nc\td", {"a", "b", "c", "d"}},
      {"more columns than the range", "a\tb\tX\rc\td\tY", {"a", "b", "c", "d"}},
      {"more rows than the range", "a\tb\rc\td\rX\tY", {"a", "b", "c", "d"}},
      {"shorter than the range", "a", {"a", "1,2", "2,1", "2,2"}},
      {"empty cells", "\t\r\t", {"", "", "", ""}},
      {"double-byte texts", "\x83\x65\x83\x58\x83\x67\t\x95\x5c", {"\x83\x65\x83\x58\x83\x67", "\x95\x5c", "2,1", "2,2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMSFlexGrid grid;
    Fill(grid, 4, 4);
    Select(grid, 1, 1, 2, 2);
    grid.SetSelectionText(c.text);
    EXPECT_EQ((std::vector<std::string>{grid.GetTextMatrix(1, 1), grid.GetTextMatrix(1, 2), grid.GetTextMatrix(2, 1),
                                        grid.GetTextMatrix(2, 2)}),
              c.range);
    // The three cells checked lie diagonally past the range, to its right and below it.
    EXPECT_EQ(grid.GetTextMatrix(3, 3), "3,3") << "nothing spills past the range";
    EXPECT_EQ(grid.GetTextMatrix(1, 3), "1,3");
    EXPECT_EQ(grid.GetTextMatrix(3, 1), "3,1");
  }
}

TEST(FlexGrid, FillModeOneFillsTheSelectionAndModeZeroTheCurrentCell) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CMSFlexGrid grid;
    Fill(grid, 5, 5);
    // The range covers rows 1 to 3 and columns 2 to 3, six cells. Since the current cell is not
    // the top left one, filling the wrong corner in mode 0 would be noticed.
    Select(grid, 3, 3, 1, 2);  // current cell at the bottom right of the range
    ASSERT_TRUE(grid.SetFillStyle(mode));
    grid.SetText("x");
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) {
        const bool inRange = r >= 1 && r <= 3 && c >= 2 && c <= 3;
        const bool current = r == 3 && c == 3;
        const bool filled = mode == 1 ? inRange : current;
        EXPECT_EQ(grid.GetTextMatrix(r, c), filled ? "x" : std::to_string(r) + "," + std::to_string(c))
            << "cell " << r << "," << c;
      }
    // GetText reads the current cell, which lies inside the filled part in both modes.
    EXPECT_EQ(grid.GetText(), "x");
  }
}

TEST(FlexGrid, FillModeOneWithAnEmptyTextClearsARange) {
  CMSFlexGrid grid;
  Fill(grid, 4, 4);
  Select(grid, 1, 1, 2, 3);
  ASSERT_TRUE(grid.SetFillStyle(1));
  grid.SetText("");
  // Two rows of three empty cells: only the separators remain, two tabs for a row and one CR
  // between the rows.
  EXPECT_EQ(grid.GetSelectionText(), "\t\t\r\t\t");
  EXPECT_EQ(grid.GetTextMatrix(3, 1), "3,1");
}

TEST(FlexGrid, TextMatrixLeavesTheCurrentCellAndTheSelection) {
  CMSFlexGrid grid;
  Fill(grid, 4, 4);
  Select(grid, 1, 1, 2, 2);
  // Writing by index does not go through the current cell, so the cell and the selection need no
  // saving and restoring around it.
  ASSERT_TRUE(grid.SetTextMatrix(3, 3, "far"));
  EXPECT_EQ(grid.GetTextMatrix(3, 3), "far");
  EXPECT_EQ(grid.GetRow(), 1);
  EXPECT_EQ(grid.GetCol(), 1);
  EXPECT_EQ(grid.GetRowSel(), 2);
  EXPECT_EQ(grid.GetColSel(), 2);
  EXPECT_EQ(grid.GetText(), "1,1");
}

TEST(FlexGrid, SettingTheCurrentCellCollapsesTheSelectionOntoIt) {
  CMSFlexGrid grid;
  Fill(grid, 4, 4);
  Select(grid, 1, 1, 3, 3);
  // The range was 1,1 to 3,3. SetRow(2) moves both row ends to 2 and leaves columns 1 to 3
  // selected; only SetCol(2) then reduces it to one cell.
  ASSERT_TRUE(grid.SetRow(2));
  EXPECT_EQ(grid.GetRowSel(), 2);
  EXPECT_EQ(grid.GetColSel(), 3) << "only the row's end moves";
  ASSERT_TRUE(grid.SetCol(2));
  EXPECT_EQ(grid.GetSelectionText(), "2,2");
}

TEST(FlexGrid, ClearEmptiesEveryCellAndKeepsTheShape) {
  CMSFlexGrid grid;
  Fill(grid, 3, 4);
  // A width other than the default, to show that Clear touches the texts and not the sizes.
  ASSERT_TRUE(grid.SetColWidth(2, 300));
  grid.Clear();
  // 3 x 4 = 12 empty strings, the fixed row and column included.
  EXPECT_EQ(AllTexts(grid), std::vector<std::string>(12));
  EXPECT_EQ(grid.GetRows(), 3);
  EXPECT_EQ(grid.GetCols(), 4);
  EXPECT_EQ(grid.GetColWidth(2), 300);
}

TEST(FlexGrid, GrowingAndShrinkingKeepTheRemainingCells) {
  CMSFlexGrid grid;
  Fill(grid, 4, 4);
  // The current cell and the top row are both put on row 3, which the later cut to two rows
  // removes.
  Select(grid, 3, 3, 3, 3);
  ASSERT_TRUE(grid.SetTopRow(3));
  ASSERT_TRUE(grid.SetCols(6));
  EXPECT_EQ(grid.GetTextMatrix(2, 3), "2,3");
  // An added column starts with empty cells and the default width.
  EXPECT_EQ(grid.GetTextMatrix(2, 5), "");
  EXPECT_EQ(grid.GetColWidth(5), CMSFlexGrid::kDefaultColWidth);
  // Rows 0 and 1 remain, and row 0 is fixed, so the current row, the selection's end and the top
  // row all move to 1.
  ASSERT_TRUE(grid.SetRows(2));
  EXPECT_EQ(grid.GetTextMatrix(1, 3), "1,3");
  EXPECT_EQ(grid.GetRow(), 1) << "the current cell moves back into the grid";
  EXPECT_EQ(grid.GetRowSel(), 1);
  EXPECT_EQ(grid.GetTopRow(), 1);
  // The cut texts are not kept aside: growing back to the old size does not bring "3,3" back.
  ASSERT_TRUE(grid.SetRows(4));
  EXPECT_EQ(grid.GetTextMatrix(3, 3), "") << "cut cells come back empty";
}

TEST(FlexGrid, CellRectanglesColumnPositionsAndWidthsAreInTwips) {
  RecordingHost host(400, 300);
  CMSFlexGrid grid(&host);
  ASSERT_TRUE(grid.SetRows(6));
  ASSERT_TRUE(grid.SetCols(6));
  // The neighbouring widths differ, so adding up the wrong columns gives a wrong position.
  const int widths[] = {600, 900, 1200, 1500, 300, 450};
  const int heights[] = {300, 240, 270, 330, 240, 240};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(grid.SetColWidth(i, widths[i]));
    ASSERT_TRUE(grid.SetRowHeight(i, heights[i]));
  }
  // A scrollable column's position is the fixed width plus the widths from the left column up to
  // it. With left column 3, column 3 lies at 600, and column 1 lies before it at 600 - 900 - 1200
  // = -1500. Rows work the same way: with top row 2, row 3 lies at 300 + 270 = 570.
  const struct {
    const char* name;
    int left_col, top_row;  // scroll position
    int row, col;           // current cell
    int left, top;          // its rectangle's corner, twips
  } cases[] = {
      {"first scrollable cell", 1, 1, 1, 1, 600, 300},
      {"further right and down", 1, 1, 3, 3, 600 + 900 + 1200, 300 + 240 + 270},
      {"fixed cell", 1, 1, 0, 0, 0, 0},
      {"scrolled: the left column follows the fixed one", 3, 2, 3, 3, 600, 300 + 270},
      {"scrolled: a column before the left one lies left of the fixed area", 3, 1, 1, 1, 600 - 900 - 1200, 300},
      {"scrolled: fixed cells stay", 4, 4, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(grid.SetLeftCol(c.left_col));
    ASSERT_TRUE(grid.SetTopRow(c.top_row));
    ASSERT_TRUE(grid.SetRow(c.row));
    // Making a cell current does not scroll it into view: with left column 3, column 1 keeps its
    // negative position.
    ASSERT_TRUE(grid.SetCol(c.col));
    EXPECT_EQ(grid.GetCellLeft(), c.left);
    EXPECT_EQ(grid.GetCellTop(), c.top);
    EXPECT_EQ(grid.GetCellWidth(), widths[c.col]);
    EXPECT_EQ(grid.GetCellHeight(), heights[c.row]);
    // The cell rectangle and the position queries must agree, as both describe the same corner.
    EXPECT_EQ(grid.GetColPos(c.col), c.left);
    EXPECT_EQ(grid.GetRowPos(c.row), c.top);
  }
}

TEST(FlexGrid, FindsTheColumnUnderTheMouseAsTheTemplateEditorDoes) {
  // The editor's search: from the left column on, the first visible column whose position and
  // width contain the mouse's x converted to twips.
  RecordingHost host(300, 100);
  CMSFlexGrid grid(&host);
  ASSERT_TRUE(grid.SetCols(8));
  ASSERT_TRUE(grid.SetColWidth(0, 40 * 15));
  for (int c = 1; c < 8; ++c) ASSERT_TRUE(grid.SetColWidth(c, 50 * 15));
  // With 40 pixels of fixed column and 50 for the others, column 3 covers x 40 to 89, column 4 90
  // to 139, and column 7, the last, 240 to 289.
  ASSERT_TRUE(grid.SetLeftCol(3));
  auto columnAt = [&grid](int x) {
    const int twips = x * CMSFlexGrid::kTwipsPerPixel;
    // Starting at the left column leaves the fixed one out, so x = 20 finds nothing. The upper
    // bound is exclusive: pixel 89 is 1335 twips and belongs to column 3, pixel 90 is 1350 and
    // starts column 4.
    for (int c = grid.GetLeftCol(); c < grid.GetCols(); ++c)
      if (grid.IsColVisible(c) && twips >= grid.GetColPos(c) && twips < grid.GetColPos(c) + grid.GetColWidth(c))
        return c;
    return -1;
  };
  EXPECT_EQ(columnAt(40), 3);
  EXPECT_EQ(columnAt(89), 3);
  EXPECT_EQ(columnAt(90), 4);
  EXPECT_EQ(columnAt(245), 7);
  EXPECT_EQ(columnAt(295), -1) << "right of the last column";
  EXPECT_EQ(columnAt(20), -1) << "over the fixed column";
}

TEST(FlexGrid, VisibilityFollowsScrolling) {
  // A cell area of 100 x 60 pixels; columns 30 pixels wide, rows 20 high: the fixed column and
  // three more columns (the last one partly), the fixed row and two more rows show.
  RecordingHost host(100, 60);
  CMSFlexGrid grid(&host);
  ASSERT_TRUE(grid.SetRows(10));
  ASSERT_TRUE(grid.SetCols(10));
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(grid.SetColWidth(i, 30 * 15));
    ASSERT_TRUE(grid.SetRowHeight(i, 20 * 15));
  }
  // Columns start at x 0, 30, 60 and 90, so the fourth shows 10 of its 30 pixels and counts as
  // visible. Rows start at y 0, 20 and 40; the next would start at 60, the area's edge, and does
  // not count.
  const struct {
    const char* name;
    int top_row, left_col;
    std::vector<int> rows_seen, cols_seen;
  } cases[] = {
      {"at the start", 1, 1, {0, 1, 2}, {0, 1, 2, 3}},
      {"scrolled down and right", 5, 4, {0, 5, 6}, {0, 4, 5, 6}},
      {"at the end", 9, 9, {0, 9}, {0, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(grid.SetTopRow(c.top_row));
    ASSERT_TRUE(grid.SetLeftCol(c.left_col));
    std::vector<int> rows, cols;
    // Runs from one before the first index to one past the last, so both invalid indexes must
    // answer not visible.
    for (int i = -1; i <= 10; ++i) {
      if (grid.IsRowVisible(i)) rows.push_back(i);
      if (grid.IsColVisible(i)) cols.push_back(i);
    }
    EXPECT_EQ(rows, c.rows_seen);
    EXPECT_EQ(cols, c.cols_seen);
  }
  CMSFlexGrid windowless;
  EXPECT_FALSE(windowless.IsRowVisible(1)) << "without a window nothing is in view";
}

TEST(FlexGrid, TheWheelScrollsOneRowOrColumnANotchAndStopsAtTheFixedOnes) {
  // One notch is 120, and a negative delta moves towards higher rows: -360 / 120 is three rows, 3
  // to 6. Part of a notch is dropped, so -119 moves nothing. The result is held between the first
  // scrollable row and the last one: 8 + 10 stops at 9. 0xFF88 read as a signed 16-bit number is
  // -120, one notch down.
  const struct {
    const char* name;
    bool horizontal_bar;  // the last hit test was on the horizontal bar
    int top_row, left_col;
    int delta;
    int top_after, left_after;
  } cases[] = {
      {"down one notch", false, 3, 3, -120, 4, 3},
      {"up one notch", false, 3, 3, 120, 2, 3},
      {"down three notches", false, 3, 3, -360, 6, 3},
      {"up at the top clamps to the fixed rows", false, 2, 3, 360, 2, 3},
      {"up at the first row stays", false, 2, 3, 120, 2, 3},
      {"less than a notch does nothing", false, 3, 3, -119, 3, 3},
      {"past the end stops at the last row", false, 8, 3, -1200, 9, 3},
      {"the delta is a signed 16-bit value", false, 3, 3, 0xFF88, 4, 3},
      {"after a hit on the horizontal bar: columns", true, 3, 3, -120, 3, 4},
      {"horizontal, left clamps to the fixed columns", true, 3, 3, 600, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost host(200, 200);
    CMSFlexGrid grid(&host);
    ASSERT_TRUE(grid.SetRows(10));
    ASSERT_TRUE(grid.SetCols(10));
    // With two fixed rows and columns the smallest scroll position is 2 and not the default 1, so
    // clamping to a constant 1 would fail.
    ASSERT_TRUE(grid.SetFixedRows(2));
    ASSERT_TRUE(grid.SetFixedCols(2));
    ASSERT_TRUE(grid.SetTopRow(c.top_row));
    ASSERT_TRUE(grid.SetLeftCol(c.left_col));
    grid.SetHitHorizontalBar(c.horizontal_bar);
    // The setup calls above may have reported changes too; only those of the wheel are to be
    // counted.
    host.changes.clear();
    EXPECT_TRUE(grid.ScrollByWheel(c.delta)) << "the wheel is always handled";
    EXPECT_EQ(grid.GetTopRow(), c.top_after);
    EXPECT_EQ(grid.GetLeftCol(), c.left_after);
    // One scroll report is sent even when the position stays the same, as with -119 or at either
    // end.
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].parts, unsigned{FlexGridHostI::kScroll});
  }
}

TEST(FlexGrid, CallsOutsideTheGridAreRefusedAndChangeNothing) {
  // Limits are probed at their first bad value where possible. At least one row and one column
  // must stay scrollable, so a count equal to the fixed ones is refused. kMaxCells / columns + 1
  // is the smallest row count that exceeds the cell limit. 0x7FFFFFFF columns times four rows does
  // not fit in a 32-bit int, so the limit must hold without relying on that product.
  const struct {
    const char* name;
    std::function<bool(CMSFlexGrid&)> call;  // true when the call was accepted
  } cases[] = {
      {"no rows", [](CMSFlexGrid& g) { return g.SetRows(0); }},
      {"negative rows", [](CMSFlexGrid& g) { return g.SetRows(-5); }},
      {"rows only fixed", [](CMSFlexGrid& g) { return g.SetRows(g.GetFixedRows()); }},
      {"columns only fixed", [](CMSFlexGrid& g) { return g.SetCols(g.GetFixedCols()); }},
      {"too many cells", [](CMSFlexGrid& g) { return g.SetRows(CMSFlexGrid::kMaxCells / g.GetCols() + 1); }},
      {"huge column count", [](CMSFlexGrid& g) { return g.SetCols(0x7FFFFFFF); }},
      {"fixed rows as many as rows", [](CMSFlexGrid& g) { return g.SetFixedRows(g.GetRows()); }},
      {"negative fixed columns", [](CMSFlexGrid& g) { return g.SetFixedCols(-1); }},
      {"top row on a fixed row", [](CMSFlexGrid& g) { return g.SetTopRow(0); }},
      {"top row past the end", [](CMSFlexGrid& g) { return g.SetTopRow(g.GetRows()); }},
      {"left column past the end", [](CMSFlexGrid& g) { return g.SetLeftCol(99); }},
      {"row past the end", [](CMSFlexGrid& g) { return g.SetRow(g.GetRows()); }},
      {"negative column", [](CMSFlexGrid& g) { return g.SetCol(-1); }},
      {"row sel past the end", [](CMSFlexGrid& g) { return g.SetRowSel(100); }},
      {"col sel negative", [](CMSFlexGrid& g) { return g.SetColSel(-2); }},
      {"text matrix outside", [](CMSFlexGrid& g) { return g.SetTextMatrix(g.GetRows(), 0, "x"); }},
      {"text matrix negative column", [](CMSFlexGrid& g) { return g.SetTextMatrix(1, -1, "x"); }},
      {"column width of a missing column", [](CMSFlexGrid& g) { return g.SetColWidth(g.GetCols(), 100); }},
      {"negative column width", [](CMSFlexGrid& g) { return g.SetColWidth(1, -1); }},
      {"column width too large", [](CMSFlexGrid& g) { return g.SetColWidth(1, CMSFlexGrid::kMaxSize + 1); }},
      {"row height of a missing row", [](CMSFlexGrid& g) { return g.SetRowHeight(-1, 100); }},
      {"alignment of a missing column", [](CMSFlexGrid& g) { return g.SetColAlignment(7, 1); }},
      {"alignment out of range", [](CMSFlexGrid& g) { return g.SetColAlignment(1, 10); }},
      {"fill mode 2", [](CMSFlexGrid& g) { return g.SetFillStyle(2); }},
      {"resizing mode 4", [](CMSFlexGrid& g) { return g.SetAllowUserResizing(4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost host(100, 100);
    CMSFlexGrid grid(&host);
    Fill(grid, 4, 5);
    // Selection and top row are moved off their starting values, so a refused call that reset them
    // would be noticed.
    Select(grid, 1, 2, 2, 3);
    ASSERT_TRUE(grid.SetTopRow(2));
    const std::vector<std::string> texts = AllTexts(grid);
    // Column 1 is the target of the two bad width values; columns 0 and 4 are the first and the
    // last.
    const int widths[] = {grid.GetColWidth(0), grid.GetColWidth(1), grid.GetColWidth(4)};
    host.changes.clear();
    // The call's result alone is not enough: the checks below compare the state with what it was,
    // to catch a call that changes something before refusing.
    EXPECT_FALSE(c.call(grid));
    EXPECT_EQ(grid.GetRows(), 4);
    EXPECT_EQ(grid.GetCols(), 5);
    EXPECT_EQ(grid.GetFixedRows(), 1);
    EXPECT_EQ(grid.GetFixedCols(), 1);
    EXPECT_EQ(grid.GetTopRow(), 2);
    EXPECT_EQ(grid.GetLeftCol(), 1);
    EXPECT_EQ(grid.GetRow(), 1);
    EXPECT_EQ(grid.GetCol(), 2);
    EXPECT_EQ(grid.GetRowSel(), 2);
    EXPECT_EQ(grid.GetColSel(), 3);
    EXPECT_EQ(AllTexts(grid), texts);
    EXPECT_EQ((std::vector<int>{grid.GetColWidth(0), grid.GetColWidth(1), grid.GetColWidth(4)}),
              (std::vector<int>{widths[0], widths[1], widths[2]}));
    EXPECT_EQ(grid.GetColAlignment(1), CMSFlexGrid::kAlignGeneral);
    EXPECT_EQ(grid.GetFillStyle(), 0);
    EXPECT_EQ(grid.GetAllowUserResizing(), 0);
    EXPECT_TRUE(host.changes.empty()) << "the window is not told of a refused call";
  }
}

TEST(FlexGrid, QueriesOutsideTheGridAnswerOutOfRange) {
  CMSFlexGrid grid;
  Fill(grid, 3, 3);
  // The queries run while this table is built; the loop only compares the stored answers. Both
  // ends are tried: -1, the first index past the end, and one far beyond.
  const struct {
    const char* name;
    int value;
  } cases[] = {
      {"column width", grid.GetColWidth(3)},
      {"row height", grid.GetRowHeight(-1)},
      {"column position", grid.GetColPos(-1)},
      {"row position", grid.GetRowPos(3)},
      {"column alignment", grid.GetColAlignment(100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, CMSFlexGrid::kOutOfRange);
  }
  // Text has no out-of-range value: a cell outside the grid reads as an empty string, just like an
  // empty cell.
  EXPECT_EQ(grid.GetTextMatrix(3, 0), "");
  EXPECT_FALSE(grid.IsRowVisible(3));
  EXPECT_FALSE(grid.IsColVisible(-1));
}

TEST(FlexGrid, TheWindowHearsOfChangesAndNothingWhileRedrawingIsOff) {
  RecordingHost host(100, 100);
  CMSFlexGrid grid(&host);
  ASSERT_TRUE(grid.SetRows(4));
  ASSERT_TRUE(grid.SetCols(4));
  // Drops the reports of the setup, so that the next write's report is the only one in the list.
  host.changes.clear();
  ASSERT_TRUE(grid.SetTextMatrix(2, 3, "x"));
  ASSERT_EQ(host.changes.size(), 1u);
  // A single write names its cell, so the window can tell which one to redraw.
  EXPECT_EQ(host.changes[0].parts, unsigned{FlexGridHostI::kOneCell});
  EXPECT_EQ(host.changes[0].row, 2);
  EXPECT_EQ(host.changes[0].column, 3);

  host.changes.clear();
  // From here on changes are collected and not reported, until redrawing is switched on again.
  grid.SetRedraw(false);
  ASSERT_TRUE(grid.SetTextMatrix(1, 1, "a"));
  ASSERT_TRUE(grid.SetTextMatrix(1, 2, "b"));
  ASSERT_TRUE(grid.SetColWidth(1, 600));
  ASSERT_TRUE(grid.SetRow(2));
  EXPECT_TRUE(host.changes.empty());
  grid.SetRedraw(true);
  ASSERT_EQ(host.changes.size(), 1u) << "everything kept is told at once";
  // The collected parts are joined into one report: the two texts give kTexts rather than
  // kOneCell, the width gives kShape and the new current row kSelection.
  EXPECT_EQ(host.changes[0].parts, unsigned{FlexGridHostI::kTexts | FlexGridHostI::kShape | FlexGridHostI::kSelection});
  host.changes.clear();
  // The report above emptied the collection, so switching on again has nothing left to tell.
  grid.SetRedraw(true);
  EXPECT_TRUE(host.changes.empty()) << "nothing is told twice";
}

}  // namespace
