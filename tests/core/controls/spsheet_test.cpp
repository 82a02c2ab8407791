// The spreadsheet grid without a window: data model, owner notifications, editing, keys, mouse,
// scrolling and painting, against a recording window and owner.
#include "core/controls/spsheet.h"

#include <gtest/gtest.h>

#include "core/scrollcodes.h"
#include "core/strutil.h"
#include "platform/display.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "tests/core/controls/spsheet_fakes.h"
#include "tests/support/gfx_support.h"

namespace {

using platform::text::Sjis;
using Key = CtrlSpSheetC::Key;
using N = SPSHEET_NOTIFY;

// The grid runs against the fake host and the recording owner: tests play the user through its
// key, mouse and scroll methods, then read the cells, the host's state and the owner's codes.
class SpSheet : public testing::Test {
 protected:
  void SetUp() override {
    // Fonts and DPI are fixed first so that measuring and painting don't depend on the machine.
    vt_test::UseProjectFonts();
    platform::SetDesktopDpiY(96);
    // The three 60-pixel columns take 180 of the 200 pixels, leaving a strip on the right outside
    // the cells; five rows of 18 fit whole into the 100 pixels of height.
    grid_.OnSize(200, 100);
  }

  // Three columns of 60 pixels, rows of 18; `data` rows of texts "r<row>c<column>", then the
  // new-entry row.
  void Define(int data, bool rowSelect = true) {
    grid_.rowSelect = rowSelect;
    grid_.CloseEditor();
    // DefineSheet keeps existing rows, so without this a test that calls Define once per case
    // would pile up rows. It also resets newEntryPresent before the new-entry row is added again.
    grid_.DeleteAllRows();
    grid_.DefineSheet(Sjis("ＭＳ ゴシック"), &kFontSize, 18, &kWidths, 2, false, nullptr, false);
    for (int r = 0; r < data; ++r) {
      grid_.InsertRow(r);
      for (int c = 0; c < 3; ++c) {
        const std::string text = "r" + std::to_string(r) + "c" + std::to_string(c);
        grid_.SetCell(c, r, &text, nullptr, nullptr);
      }
    }
    grid_.AddNewEntryRow(false);
    grid_.UpdateScrollBars();
    // Cleared last, so that a test sees just the notifications its own steps cause.
    owner_.received.clear();
  }
  std::string Text(int column, int row) const {
    std::string text;
    grid_.GetCell(column, row, &text, nullptr, nullptr);
    return text;
  }
  // The client point in the middle of a cell.
  VPoint Centre(int column, int row) const {
    // CellRect gives client coordinates that follow the scroll position, so the point has to be
    // taken after scrolling. A row past the end works too: the drop test uses one to get a point
    // below the rows.
    const VRect r = grid_.CellRect(column, row);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // On a cell that is not selected this selects it. On one already selected the press starts a
  // drag, and the release on the same cell opens the editor.
  void Click(int column, int row) {
    grid_.OnLButtonDown(Centre(column, row), 0);
    grid_.OnLButtonUp(Centre(column, row));
  }

  static inline const std::vector<unsigned> kWidths{60, 60, 60};
  static constexpr int kFontSize = 90;
  vt_test::FakeSpSheetHost host_;
  vt_test::RecordingSpSheetOwner owner_;
  // Declared after host_ and owner_ because it holds pointers to both: members are built in this
  // order and destroyed in reverse.
  CtrlSpSheetC grid_{&owner_, &host_};
};

// Redefining the columns changes their number and empties the cells, but two data rows and the
// new-entry row remain three rows. A caller that wants an empty sheet must delete the rows itself.
TEST_F(SpSheet, DefineSheetKeepsTheRowsEmptiedAndLeavesTheNewEntryFlag) {
  Define(2);
  ASSERT_EQ(grid_.rows(), 3);
  ASSERT_TRUE(grid_.newEntryPresent);
  const std::vector<unsigned> widths{40, 50};
  grid_.DefineSheet(Sjis("ＭＳ 明朝"), nullptr, 19, &widths, 3, false, nullptr, false);
  EXPECT_EQ(grid_.columns(), 2);
  EXPECT_EQ(grid_.rows(), 3);
  EXPECT_TRUE(grid_.newEntryPresent);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Text(c, r), "") << c << "," << r;
  // The three old header panels are replaced, not added to, even though the header is not shown.
  EXPECT_EQ(host_.panels.size(), 2u);
}

// Bad indexes are answered, not asserted: -1 for a width, false for a cell, 0 for a check state.
// Define(1) makes rows 0 and 1, so row 2 is the first that does not exist.
TEST_F(SpSheet, ColumnWidthsAndCellAccessCheckTheirRanges) {
  Define(1);
  EXPECT_EQ(grid_.GetColumnWidth(-1), -1);
  EXPECT_EQ(grid_.GetColumnWidth(grid_.columns()), -1);
  EXPECT_EQ(grid_.GetColumnWidth(2), 60);
  // All three values left out: nothing changes, and the cell exists.
  EXPECT_TRUE(grid_.SetCell(1, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(Text(1, 0), "r0c1");
  const std::string x = "x";
  EXPECT_FALSE(grid_.SetCell(3, 0, &x, nullptr, nullptr));
  EXPECT_FALSE(grid_.SetCell(-1, 0, &x, nullptr, nullptr));
  EXPECT_FALSE(grid_.SetCell(0, 2, &x, nullptr, nullptr));
  EXPECT_FALSE(grid_.GetCell(0, 2, nullptr, nullptr, nullptr));
  // A cell that doesn't exist reads the same as an unchecked one, so the caller cannot tell them
  // apart here.
  EXPECT_EQ(grid_.GetCellCheck(5, 5), 0);
}

// The answer rests on the newEntryRow setting and the row's position, not on newEntryPresent. With
// two plain rows, row 1 already counts as the new-entry row, and it stops doing so once the
// setting is off.
TEST_F(SpSheet, IsNewEntryRowNamesTheLastRowBeforeAnyNewEntryRowIsAdded) {
  grid_.DefineSheet("f", &kFontSize, 18, &kWidths, 2, false, nullptr, false);
  grid_.InsertRow(0);
  grid_.InsertRow(0);
  EXPECT_FALSE(grid_.newEntryPresent);
  EXPECT_TRUE(grid_.IsNewEntryRow(1));
  EXPECT_FALSE(grid_.IsNewEntryRow(0));
  grid_.newEntryRow = false;
  EXPECT_FALSE(grid_.IsNewEntryRow(1));
}

// Leaving the new-entry row without typing must not create a blank record: EndEdit succeeds, the
// editor closes and the owner hears nothing.
TEST_F(SpSheet, AnEmptyEditOfTheNewEntryRowStoresAndReportsNothing) {
  Define(1);
  grid_.BeginEdit(0, 1);
  ASSERT_TRUE(host_.editorOpen);
  host_.editorText = "";
  EXPECT_TRUE(grid_.EndEdit());
  EXPECT_FALSE(host_.editorOpen);
  EXPECT_EQ(grid_.rows(), 2);
  EXPECT_TRUE(grid_.newEntryPresent);
  EXPECT_TRUE(owner_.received.empty());
}

// Row 1 is the new-entry row. Its text turns it into data row 1, and an empty row 2 takes over its
// role. The owner hears kNewRowStored in place of kCellChanged.
TEST_F(SpSheet, ATextInTheNewEntryRowBecomesARowAndANewEntryRowFollows) {
  Define(1);
  grid_.BeginEdit(1, 1);
  host_.editorText = "new";
  EXPECT_TRUE(grid_.EndEdit());
  EXPECT_EQ(grid_.rows(), 3);
  EXPECT_EQ(Text(1, 1), "new");
  EXPECT_TRUE(grid_.newEntryPresent);
  EXPECT_EQ(Text(1, 2), "");
  ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kNewRowStored});
  EXPECT_EQ(owner_.received[0].row, 1);
  EXPECT_FALSE(host_.editorOpen);
}

// The owner is asked after the edit through the result of kCellChanged. Both refusals make EndEdit
// return false and restore "r0c2"; they differ in whether the editor stays open.
TEST_F(SpSheet, AnOwnerRefusalPutsTheOldTextBackAndKeepsOrClosesTheEditor) {
  struct Case {
    const char* name;
    int answer;
    bool editorStaysOpen;
  } cases[] = {{"refusal 1 keeps the editor", 1, true}, {"refusal 2 closes it", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Define(2);
    owner_.answerChange = c.answer;
    grid_.BeginEdit(2, 0);
    host_.editorText = "typed";
    EXPECT_FALSE(grid_.EndEdit());
    EXPECT_EQ(Text(2, 0), "r0c2");
    EXPECT_EQ(host_.editorOpen, c.editorStaysOpen);
    EXPECT_EQ(grid_.editing(), c.editorStaysOpen);
    // The cell has its old text back while the editor keeps what was typed, so the user can
    // correct it.
    if (c.editorStaysOpen) {
      EXPECT_EQ(host_.editorText, "typed");
    }
    EXPECT_EQ(owner_.Codes(), std::vector<int>{N::kCellChanged});
    // No cell was selected beforehand: the refusal itself leaves the edited cell selected.
    EXPECT_TRUE(grid_.IsSelected(2, 0));
    grid_.CloseEditor();
    owner_.answerChange = 0;
  }
}

// Enter ends the edit and then goes on to the next column, but it must not go on while the editor
// is kept open. Answer 2 closes the editor, so Enter opens column 1 although the text was refused.
TEST_F(SpSheet, EnterAfterARefusalThatKeepsTheEditorStaysOnTheCell) {
  struct Case {
    const char* name;
    int answer;
    bool convertible;
    bool staysOnCell;
  } cases[] = {{"owner answers 1", 1, true, true},
               {"text without a CP932 form", 0, false, true},
               {"owner answers 2: Enter goes on", 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Define(2);
    owner_.answerChange = c.answer;
    host_.textConvertible = c.convertible;
    grid_.SelectCell(0, 0);
    grid_.BeginEdit(0, 0);
    host_.editorText = "typed";
    // The key counts as taken even when the edit is refused, so nobody else should act on the same
    // Enter.
    EXPECT_TRUE(grid_.OnKeyDown(Key::Enter));
    EXPECT_TRUE(grid_.editing());
    EXPECT_EQ(grid_.editColumn(), c.staysOnCell ? 0 : 1);
    EXPECT_EQ(Text(0, 0), "r0c0");
    owner_.answerChange = 0;
    host_.textConvertible = true;
  }
}

// The conversion is checked before anything is stored, so the owner is not asked about a text that
// cannot be kept.
TEST_F(SpSheet, TextWithoutACp932FormKeepsTheEditorAndStoresNothing) {
  Define(1);
  grid_.BeginEdit(0, 0);
  host_.editorText = "lost";
  host_.textConvertible = false;
  EXPECT_FALSE(grid_.EndEdit());
  EXPECT_TRUE(grid_.editing());
  EXPECT_EQ(Text(0, 0), "r0c0");
  EXPECT_TRUE(owner_.received.empty());
}

// Escape skips EndEdit's storing and asking altogether; the cell was not touched while the editor
// was open.
TEST_F(SpSheet, EscapeClosesTheEditorWithoutStoringOrReporting) {
  Define(1);
  grid_.SelectCell(0, 0);
  grid_.BeginEdit(0, 0);
  host_.editorText = "changed";
  EXPECT_TRUE(grid_.OnKeyDown(Key::Escape));
  EXPECT_FALSE(grid_.editing());
  EXPECT_EQ(Text(0, 0), "r0c0");
  EXPECT_TRUE(owner_.received.empty());
}

// A drop needs no editor: on a data row it acts like an edit of that cell, on the new-entry row
// like typing there, so the row count goes from 2 to 3. The refused cases leave text, rows and
// owner untouched.
TEST_F(SpSheet, DropsChangeOnlyCellsOfWritableDropColumns) {
  struct Case {
    const char* name;
    std::vector<unsigned> drop;
    std::vector<unsigned> readOnly;
    int column;
    int row;
    std::vector<int> codes;
    int rowsAfter;
  } cases[] = {
      {"not a drop column", {1}, {}, 0, 0, {}, 2},
      {"read-only new-entry cell", {0}, {0}, 0, 1, {}, 2},
      {"below the rows, read-only", {0}, {0}, 0, 3, {}, 2},
      {"data row of a drop column", {0}, {}, 0, 0, {N::kCellChanged}, 2},
      {"new-entry row appends", {0}, {}, 0, 1, {N::kNewRowStored}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_.dropColumns = c.drop;
    grid_.readOnlyColumns = c.readOnly;
    Define(1);
    // Row 3 lies below the two rows and has no cell to read, so the new-entry row, 1, is compared
    // in its place.
    const std::string before = Text(c.column, std::min(c.row, 1));
    grid_.DropText(Centre(c.column, c.row), "dropped");
    EXPECT_EQ(owner_.Codes(), c.codes);
    EXPECT_EQ(grid_.rows(), c.rowsAfter);
    EXPECT_FALSE(grid_.editing());
    if (c.codes.empty()) EXPECT_EQ(Text(c.column, std::min(c.row, 1)), before);
    else EXPECT_EQ(Text(c.column, std::min(c.row, 1)), "dropped");
  }
}

// A drop asks the owner just as typing does. There is no editor to keep open here, so the refusal
// simply restores the text.
TEST_F(SpSheet, AnOwnerRefusalOfADropPutsTheOldTextBack) {
  grid_.dropColumns = {0};
  Define(1);
  owner_.answerChange = 1;
  grid_.DropText(Centre(0, 0), "dropped");
  EXPECT_EQ(Text(0, 0), "r0c0");
}

// The owner is asked with kDeletingRow while the row still exists, and kRowDeleted follows only
// after a yes. When row 0 goes, the former row 1 moves up, which is why "r1c0" is then read at row
// 0.
TEST_F(SpSheet, DeleteInRowModeAsksTheOwnerAndKeepsTheRowWhenRefused) {
  struct Case {
    const char* name;
    int answer;
    int rowsAfter;
    std::vector<int> codes;
  } cases[] = {{"refused", 0, 3, {N::kDeletingRow}}, {"allowed", 1, 2, {N::kDeletingRow, N::kRowDeleted}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Define(2);
    owner_.answerDelete = c.answer;
    grid_.SelectCell(0, 0);
    EXPECT_TRUE(grid_.OnKeyDown(Key::Delete));
    EXPECT_EQ(grid_.rows(), c.rowsAfter);
    EXPECT_EQ(owner_.Codes(), c.codes);
    EXPECT_EQ(owner_.received[0].row, 0);
    EXPECT_EQ(Text(0, 0), c.answer ? "r1c0" : "r0c0");
  }
}

// The new-entry row itself cannot be removed, so Delete empties its selected cells. The row stays,
// and the count remains 2.
TEST_F(SpSheet, DeleteOnTheNewEntryRowOrInCellModeEmptiesTheSelectedCells) {
  Define(1);
  grid_.SelectCell(0, 1);
  const std::string typed = "t";
  // SetCell called from the program does not notify the owner, nor does SelectCell. The single
  // kCellChanged below comes from Delete, and the cells that were already empty add none.
  grid_.SetCell(1, 1, &typed, nullptr, nullptr);
  EXPECT_TRUE(grid_.OnKeyDown(Key::Delete));
  EXPECT_EQ(grid_.rows(), 2);
  EXPECT_EQ(Text(1, 1), "");
  ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kCellChanged});
  EXPECT_EQ(owner_.received[0].column, 1);

  // In cell mode Delete touches the selected cell alone, even on a data row, and the owner is not
  // asked for a row deletion.
  Define(1, false);
  grid_.SelectCell(2, 0);
  EXPECT_TRUE(grid_.OnKeyDown(Key::Delete));
  EXPECT_EQ(Text(2, 0), "");
  EXPECT_EQ(Text(1, 0), "r0c1");
  EXPECT_EQ(owner_.Codes(), std::vector<int>{N::kCellChanged});
}

// The first Enter opens an editor; later ones store it and go on. Read-only column 2 is skipped,
// so after column 1 the walk continues at column 0 of row 1.
TEST_F(SpSheet, EnterWalksTheEditableColumnsAndThenMovesToTheNextRow) {
  grid_.readOnlyColumns = {2};
  Define(2);
  grid_.SelectCell(0, 0);
  EXPECT_TRUE(grid_.OnKeyDown(Key::Enter));
  ASSERT_TRUE(grid_.editing());
  EXPECT_EQ(grid_.editColumn(), 0);
  // Column 1 is the last editable one: Enter there goes on to the next row's first column.
  EXPECT_TRUE(grid_.OnKeyDown(Key::Enter));
  EXPECT_EQ(grid_.editColumn(), 1);
  EXPECT_EQ(grid_.editRow(), 0);
  host_.editorText = "edited";
  EXPECT_TRUE(grid_.OnKeyDown(Key::Enter));
  EXPECT_EQ(Text(1, 0), "edited");
  EXPECT_TRUE(grid_.editing());
  EXPECT_EQ(grid_.editColumn(), 0);
  EXPECT_EQ(grid_.editRow(), 1);
  EXPECT_TRUE(grid_.IsSelected(0, 1));
  EXPECT_FALSE(grid_.IsSelected(0, 0));
  // The first kCellChanged belongs to column 0, whose text was not altered: ending an edit with
  // Enter reports it regardless. kCurrentCell comes after the store, when the walk reaches row 1.
  EXPECT_EQ(owner_.Codes(), (std::vector<int>{N::kCellChanged, N::kCellChanged, N::kCurrentCell}));
}

// With newEntryRow off and a single row there is no next row to go to, so Enter stores the text,
// closes the editor and leaves the selection where it was.
TEST_F(SpSheet, EnterOnTheLastRowOnlyCommits) {
  grid_.newEntryRow = false;
  grid_.DefineSheet("f", &kFontSize, 18, &kWidths, 2, false, nullptr, false);
  grid_.InsertRow(0);
  grid_.SelectCell(0, 0);
  grid_.BeginEdit(2, 0);
  host_.editorText = "last";
  EXPECT_TRUE(grid_.OnKeyDown(Key::Enter));
  EXPECT_EQ(Text(2, 0), "last");
  EXPECT_FALSE(grid_.editing());
  EXPECT_TRUE(grid_.IsSelected(0, 0));
}

// The sheet holds nothing but the new-entry row. A text in its last column is enough to store the
// row, the next new-entry row is appended, and only then can the walk go on to it.
TEST_F(SpSheet, EnterAtTheEndOfTheNewEntryRowAppendsAndEditsTheNextNewEntryRow) {
  Define(0);
  grid_.SelectCell(0, 0);
  grid_.BeginEdit(2, 0);
  host_.editorText = "c";
  EXPECT_TRUE(grid_.OnKeyDown(Key::Enter));
  EXPECT_EQ(grid_.rows(), 2);
  EXPECT_EQ(Text(2, 0), "c");
  EXPECT_EQ(grid_.editRow(), 1);
  EXPECT_EQ(grid_.editColumn(), 0);
  // The order matters to an owner: row 0 is stored before row 1 is announced as current.
  EXPECT_EQ(owner_.Codes(), (std::vector<int>{N::kNewRowStored, N::kCurrentCell}));
}

// A key can be taken without moving anything: at an edge OnKeyDown returns true but nothing is
// reported. Left in row mode is not taken at all, which leaves it to the caller.
TEST_F(SpSheet, ArrowsMoveTheCurrentCellWithinTheSheet) {
  struct Case {
    const char* name;
    bool rowSelect;
    int column, row;
    Key key;
    bool taken;
    // A negative toRow marks the cases where selection and notifications must stay unchanged.
    int toColumn, toRow;  // -1: no move
  } cases[] = {
      {"down in row mode", true, 0, 0, Key::Down, true, 0, 1},
      {"down onto the new-entry row", true, 0, 1, Key::Down, true, 0, 2},
      {"not below the last row", true, 0, 2, Key::Down, true, -1, -1},
      {"not above the first row", true, 0, 0, Key::Up, true, -1, -1},
      {"left is not taken in row mode", true, 0, 1, Key::Left, false, -1, -1},
      {"right in cell mode", false, 1, 0, Key::Right, true, 2, 0},
      {"not beyond the last column", false, 2, 0, Key::Right, true, -1, -1},
      {"left in cell mode", false, 1, 1, Key::Left, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Define(2, c.rowSelect);
    grid_.SelectCell(c.column, c.row);
    EXPECT_EQ(grid_.OnKeyDown(c.key), c.taken);
    if (c.toRow < 0) {
      EXPECT_TRUE(owner_.received.empty());
      EXPECT_TRUE(grid_.IsSelected(c.column, c.row));
    } else {
      ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kCurrentCell});
      EXPECT_EQ(owner_.received[0].column, c.toColumn);
      EXPECT_EQ(owner_.received[0].row, c.toRow);
      // A move by keyboard carries no mouse key flags.
      EXPECT_EQ(owner_.received[0].keyFlags, 0);
      EXPECT_TRUE(grid_.IsSelected(c.toColumn, c.toRow));
      EXPECT_FALSE(grid_.IsSelected(c.column, c.row));
    }
    grid_.ClearSelection();
  }
}

// With no current cell there is nothing to move from or to delete, so the keys are left to the
// caller and both rows stay.
TEST_F(SpSheet, KeysWithoutASelectionAreNotTaken) {
  Define(1);
  EXPECT_FALSE(grid_.OnKeyDown(Key::Down));
  EXPECT_FALSE(grid_.OnKeyDown(Key::Delete));
  EXPECT_EQ(grid_.rows(), 2);
}

// A row height of 0 would give the rows no extent to divide a point by, so painting and hit
// testing have to stop at the background. A click is still reported, with row -1.
TEST_F(SpSheet, WithoutRowsOrRowHeightOnlyTheBackgroundIsPaintedAndNothingIsHit) {
  struct Case {
    const char* name;
    int rows;
    int rowHeight;
    bool defined;
  } cases[] = {{"no rows", 0, 18, true}, {"row height 0", 2, 0, true}, {"not defined yet", 2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt_test::FakeSpSheetHost host;
    vt_test::RecordingSpSheetOwner owner;
    CtrlSpSheetC grid(&owner, &host);
    grid.OnSize(200, 100);
    if (c.defined) grid.DefineSheet("f", &kFontSize, c.rowHeight, &kWidths, 2, false, nullptr, false);
    for (int r = 0; r < c.rows; ++r) grid.InsertRow(r);
    auto bitmap = platform::gfx::Bitmap::Create(200, 100);
    platform::gfx::Dc dc(bitmap.get());
    grid.Paint(dc);
    // Every third pixel in both directions is sampled, which is dense enough to meet a grid line
    // in either direction: a full line crosses many sampled positions only if it lies on one, so
    // the first column and row are included.
    for (int y = 0; y < 100; y += 3)
      for (int x = 0; x < 200; x += 3) ASSERT_EQ(bitmap->GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
    int column = 0, row = 0;
    grid.HitTest({10, 5}, true, column, row);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    grid.OnLButtonDown({10, 5}, 0);
    ASSERT_EQ(owner.Codes(), std::vector<int>{N::kCurrentCell});
    EXPECT_EQ(owner.received[0].row, -1);
  }
}

// Row 1 covers y from 18 to 36 with its grid line on 18, so the probes start at 19. They sit in
// the corners of the cells, away from the text, and the one at x = 178 shows that the highlight
// reaches the last column in row mode.
TEST_F(SpSheet, PaintingShowsTheSelectionAndTheGridLines) {
  Define(2);
  grid_.SelectCell(0, 1);
  auto bitmap = platform::gfx::Bitmap::Create(200, 100);
  platform::gfx::Dc dc(bitmap.get());
  grid_.Paint(dc);
  const CtrlColoursC colours;
  // Row 1 is selected: its cells' corners show the highlight, row 0's the cell colour.
  EXPECT_EQ(bitmap->GetPixel(2, 19), colours.highlight);
  EXPECT_EQ(bitmap->GetPixel(178, 34), colours.highlight);
  EXPECT_EQ(bitmap->GetPixel(58, 2), colours.window);
  // Grid lines at the column edges and the row tops.
  EXPECT_EQ(bitmap->GetPixel(60, 5), RGB(0, 0, 0));
  EXPECT_EQ(bitmap->GetPixel(30, 18), RGB(0, 0, 0));
  // Below the last row the background shows.
  EXPECT_EQ(bitmap->GetPixel(30, 90), RGB(255, 255, 255));
}

// Three rows of 18 end at y = 54 and the columns end at x = 180, so (30, 95) and (190, 5) both
// miss the cells.
TEST_F(SpSheet, ClicksSelectReportAndClearTheSelection) {
  Define(2);
  // Below the rows: the selection goes, code 9 with (-1, -1) and the key flags.
  grid_.SelectCell(0, 0);
  grid_.OnLButtonDown({30, 95}, 4);
  ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kCurrentCell});
  EXPECT_EQ(owner_.received[0].column, -1);
  EXPECT_EQ(owner_.received[0].row, -1);
  // The flags given to OnLButtonDown reach the owner unchanged.
  EXPECT_EQ(owner_.received[0].keyFlags, 4);
  EXPECT_FALSE(grid_.IsSelected(0, 0));
  // Right of the last column likewise.
  owner_.received.clear();
  grid_.OnLButtonDown({190, 5}, 0);
  EXPECT_EQ(owner_.received.at(0).column, -1);
  // On a cell: the row is selected and reported.
  owner_.received.clear();
  Click(1, 1);
  ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kCurrentCell});
  // In row mode the whole row is selected, yet the owner still learns which column was clicked.
  EXPECT_EQ(owner_.received[0].column, 1);
  EXPECT_EQ(owner_.received[0].row, 1);
  EXPECT_TRUE(grid_.IsSelected(0, 1));
  EXPECT_FALSE(grid_.editing());
}

// A press on a cell that is already selected captures the mouse at once, without waiting for a
// movement, and the decision between editing and dragging falls on release.
TEST_F(SpSheet, ASecondClickDragsTheRowAndItsReleasePlaceDecides) {
  grid_.dragCursor = 15;
  Define(2);
  Click(1, 0);
  // Released on the same cell: the editor opens there.
  grid_.OnLButtonDown(Centre(1, 0), 0);
  EXPECT_TRUE(host_.captured);
  EXPECT_EQ(host_.dragCursor, 15);
  grid_.OnLButtonUp(Centre(1, 0));
  EXPECT_FALSE(host_.captured);
  EXPECT_TRUE(grid_.editing());
  EXPECT_EQ(grid_.editColumn(), 1);
  EXPECT_EQ(grid_.editRow(), 0);
  grid_.CloseEditor();
  // Released outside the cells: code 5 with the screen point, text and cell.
  owner_.received.clear();
  grid_.OnLButtonDown(Centre(1, 0), 0);
  grid_.OnMouseMove({120, 150});
  // The point is below the 100-pixel window. The owner gets it in screen coordinates, (120 + 1000,
  // 150 + 500), because the target may be another window.
  grid_.OnLButtonUp({120, 150});
  ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kDraggedOut});
  const SPSHEET_NOTIFY& n = owner_.received[0];
  EXPECT_EQ(n.x, 1120);
  EXPECT_EQ(n.y, 650);
  EXPECT_EQ(n.text, "r0c1");
  EXPECT_EQ(n.column, 1);
  EXPECT_EQ(n.row, 0);
  EXPECT_FALSE(grid_.dragging());
}

// The press that selects a cell does not start a drag itself. A move event at the same point is
// ignored, since one can arrive without the mouse having moved; three pixels further the drag
// begins.
TEST_F(SpSheet, ACellThatBecameSelectedStartsADragWhenTheMouseMoves) {
  Define(2);
  grid_.OnLButtonDown(Centre(0, 1), 0);
  EXPECT_FALSE(grid_.dragging());
  grid_.OnMouseMove(Centre(0, 1));
  EXPECT_FALSE(grid_.dragging());
  grid_.OnMouseMove({Centre(0, 1).x + 3, Centre(0, 1).y});
  EXPECT_TRUE(grid_.dragging());
  // Released on another cell: nothing.
  owner_.received.clear();
  // A release on a different cell cancels the drag: no text is moved, nothing is reported and no
  // editor opens.
  grid_.OnLButtonUp(Centre(2, 0));
  EXPECT_TRUE(owner_.received.empty());
  EXPECT_FALSE(grid_.editing());
}

// The states belong to the rows, not to the visible places: scrolled down by 3 rows of 18 = 54
// pixels and back, row 0 is still checked.
TEST_F(SpSheet, CheckCellsKeepTheirStateThroughScrollingAndReportClicks) {
  grid_.checkColumns = {2};
  Define(10);
  grid_.SetCellCheck(2, 0, 1);
  grid_.OnMouseWheel(-120, 3, false, false);
  EXPECT_EQ(grid_.verticalPosition(), 54);
  grid_.OnMouseWheel(120, 3, false, false);
  EXPECT_EQ(grid_.GetCellCheck(2, 0), 1);
  // A click on the box flips the state and reports code 4.
  const VRect box = grid_.CheckBoxRect(2, 1);
  // The state flips on the press, before any release, and the owner hears it as an ordinary cell
  // change.
  grid_.OnLButtonDown({box.left + 5, box.top + 5}, 0);
  EXPECT_EQ(grid_.GetCellCheck(2, 1), 1);
  ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kCellChanged});
  EXPECT_EQ(owner_.received[0].column, 2);
  EXPECT_EQ(owner_.received[0].row, 1);
  // The new-entry row has no box.
  owner_.received.clear();
  const VRect none = grid_.CheckBoxRect(2, 10);
  grid_.OnLButtonDown({none.left + 5, none.top + 5}, 0);
  EXPECT_EQ(grid_.GetCellCheck(2, 10), 0);
  // DeleteRow moves the states with the rows.
  grid_.DeleteRow(0);
  EXPECT_EQ(grid_.GetCellCheck(2, 0), 1);
}

// Eleven rows of 18 are 198 pixels in a window of 100, so the last position is 98. Three lines
// down from 0 give 54, from 88 they would give 142 and stop at 98, and three lines up from 20 stop
// at 0.
TEST_F(SpSheet, TheWheelScrollsByTheDesktopSettingAndStopsAtTheEnds) {
  struct Case {
    const char* name;
    // Lines per wheel notch; -1 asks for a page at a time.
    int lines;
    int start;
    int delta;
    int expected;
  } cases[] = {
      {"3 lines down", 3, 0, -120, 54},
      {"3 lines up near the top stops at 0", 3, 20, 120, 0},
      {"1 line down", 1, 0, -120, 18},
      {"1 line up is one row, not the top", 1, 54, 120, 36},
      {"page setting up goes to the top", -1, 54, 120, 0},
      {"page setting down goes to the end", -1, 0, -120, 11 * 18 - 100},
      {"down stops at the end", 3, 11 * 18 - 100 - 10, -120, 11 * 18 - 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Define(10);
    // Tracking the thumb sets the position exactly as given, which lets a case start between two
    // rows, such as at 20.
    grid_.OnScroll(0, SB_THUMBTRACK, c.start);
    ASSERT_EQ(grid_.verticalPosition(), c.start);
    grid_.OnMouseWheel(c.delta, c.lines, false, false);
    EXPECT_EQ(grid_.verticalPosition(), c.expected);
    // The bar has to be moved along with the content, not just the grid's own position.
    EXPECT_EQ(host_.bars[0].pos, c.expected);
  }
}

// The last two arguments are Shift and Control; with either held the rows stay put. Two rows take
// 36 of 100 pixels, so the bar is disabled and the plain wheel has nothing to scroll.
TEST_F(SpSheet, TheWheelIsIgnoredWithShiftControlOrADisabledBar) {
  Define(10);
  grid_.OnMouseWheel(-120, 3, true, false);
  grid_.OnMouseWheel(-120, 3, false, true);
  EXPECT_EQ(grid_.verticalPosition(), 0);
  Define(1);  // everything fits: the bar is disabled
  EXPECT_FALSE(host_.bars[0].enabled);
  grid_.OnMouseWheel(-120, 3, false, false);
  EXPECT_EQ(grid_.verticalPosition(), 0);
}

TEST_F(SpSheet, ScrollBarCodesMoveByRowsAndPagesWithinTheContent) {
  Define(10);  // 11 rows of 18 = 198 pixels in 100
  // The steps build on each other: 0 + 18 = 18, then a page of 100 is cut to 98, a second page
  // stays there, and one line up gives 80. SB_ENDSCROLL keeps the 40 set by the thumb.
  struct Step {
    int code;
    int thumb;
    int expected;
  } steps[] = {{SB_LINEDOWN, 0, 18}, {SB_PAGEDOWN, 0, 98}, {SB_PAGEDOWN, 0, 98}, {SB_LINEUP, 0, 80},
               {SB_TOP, 0, 0},       {SB_BOTTOM, 0, 98},   {SB_THUMBTRACK, 40, 40}, {SB_ENDSCROLL, 0, 40}};
  for (const Step& s : steps) {
    grid_.OnScroll(0, s.code, s.thumb);
    EXPECT_EQ(grid_.verticalPosition(), s.expected) << s.code;
  }
  // The range is inclusive: 198 pixels run from 0 to 197, and with a page of 100 the last position
  // is 197 - 100 + 1 = 98.
  EXPECT_EQ(host_.bars[0].max, 197);
  EXPECT_EQ(host_.bars[0].page, 100);
  // A scroll ends an open edit.
  grid_.BeginEdit(0, 3);
  grid_.OnScroll(0, SB_LINEUP, 0);
  EXPECT_FALSE(grid_.editing());
}

// textLimits holds pairs of column and limit: column 1 gets 12, while column 2 has no pair and
// gets 0. SetColumnType with 2 switches the input method off for its column alone.
TEST_F(SpSheet, ColumnTypeAndTextLimitsReachTheLineEditor) {
  grid_.textLimits = {0, 5, 1, 12};
  Define(1);
  grid_.SetColumnType(1, 2);
  grid_.BeginEdit(1, 0);
  EXPECT_EQ(host_.editorLimit, 12);
  EXPECT_TRUE(host_.editorNoInputMethod);
  // Cell (1, 0) spans 60 to 120 and 0 to 18; the editor is inset by 2 pixels on each side so that
  // the grid lines stay visible.
  EXPECT_EQ(host_.editorRect, (VRect{62, 2, 118, 16}));
  grid_.BeginEdit(2, 0);
  EXPECT_EQ(host_.editorLimit, 0);
  EXPECT_FALSE(host_.editorNoInputMethod);
  // Right edge kept clear of the vertical bar.
  EXPECT_EQ(host_.editorRect.right, 200 - 16 - 2 < 178 ? 200 - 16 : 178);
}

// The owner hears kListOpening before the list is built, which gives it the chance to fill in the
// choices. If there are still none, no editor opens.
TEST_F(SpSheet, ListColumnsAskTheOwnerForChoicesAndReportTheirEnd) {
  grid_.listColumns = {0};
  Define(1);
  grid_.BeginEdit(0, 0);
  EXPECT_FALSE(grid_.editing());
  EXPECT_EQ(owner_.Codes(), std::vector<int>{N::kListOpening});
  grid_.SetColumnChoices(0, {"a", "r0c0x", "r0c0"});
  owner_.received.clear();
  grid_.BeginEdit(0, 0);
  ASSERT_TRUE(grid_.editing());
  EXPECT_TRUE(host_.editorIsList);
  // The cell holds "r0c0", but the earlier choice "r0c0x", which begins with that text, is
  // preselected ahead of the exact match.
  EXPECT_EQ(host_.editorText, "r0c0x");
  // The rectangle includes the dropped-down part, so it is much taller than the 18-pixel row.
  EXPECT_EQ(host_.editorRect.Height(), 14 * 6);
  host_.editorText = "a";
  EXPECT_TRUE(grid_.EndEdit());
  EXPECT_EQ(Text(0, 0), "a");
  // A list edit ends with kListEditEnded, not with the kCellChanged of a line edit.
  EXPECT_EQ(owner_.Codes(), (std::vector<int>{N::kListOpening, N::kListEditEnded}));
}

// The cell becomes current before its double click is reported, so the owner can rely on the
// current cell when it handles kDoubleClick.
TEST_F(SpSheet, DoubleClickAndContextMenuReportTheCell) {
  Define(1);
  grid_.OnLButtonDblClk(Centre(2, 0), 1);
  EXPECT_EQ(owner_.Codes(), (std::vector<int>{N::kCurrentCell, N::kDoubleClick}));
  EXPECT_EQ(owner_.received[1].column, 2);
  owner_.received.clear();
  const VPoint p = Centre(1, 1);
  // The point arrives in screen coordinates and is converted to find the cell, but the owner gets
  // the screen point back, ready for placing a menu.
  EXPECT_EQ(grid_.OnContextMenu({p.x + 1000, p.y + 500}), 77);
  ASSERT_EQ(owner_.Codes(), std::vector<int>{N::kContextMenu});
  EXPECT_EQ(owner_.received[0].row, 1);
  EXPECT_EQ(owner_.received[0].x, p.x + 1000);
  owner_.received.clear();
  // Client point (195, 90) is right of the columns and below the rows; the owner is not asked, and
  // the result is 0.
  EXPECT_EQ(grid_.OnContextMenu({1000 + 195, 500 + 90}), 0);
  EXPECT_TRUE(owner_.received.empty());
}

// The ways into a cell's editor besides Enter: a double click, F2 and a character typed at the
// grid (which replaces the cell's text in the editor); none of them in a read-only or check
// column, in a display-only or disabled grid, or without a selected cell.
TEST_F(SpSheet, DoubleClickF2AndTypingOpenTheEditorOfAWritableCell) {
  enum class Way { DoubleClick, F2, Typing };
  struct Case {
    const char* name;
    bool rowSelect;
    Way way;
    int column;  // the cell double-clicked or selected first (row 0); -1 selects nothing
    std::vector<unsigned> readOnly;
    std::vector<unsigned> checks;
    bool displayOnly;
    bool enabled;
    int editColumn;  // -1: no editor
    std::string editorText;
  } cases[] = {
      {"double click, row mode", true, Way::DoubleClick, 1, {}, {}, false, true, 1, "r0c1"},
      {"double click, cell mode", false, Way::DoubleClick, 2, {}, {}, false, true, 2, "r0c2"},
      {"double click on a read-only column", true, Way::DoubleClick, 1, {1}, {}, false, true, -1, ""},
      {"double click on a check column", false, Way::DoubleClick, 1, {}, {1}, false, true, -1, ""},
      {"double click, display only", true, Way::DoubleClick, 1, {}, {}, true, true, -1, ""},
      {"double click, disabled", false, Way::DoubleClick, 1, {}, {}, false, false, -1, ""},
      {"F2, cell mode", false, Way::F2, 1, {}, {}, false, true, 1, "r0c1"},
      {"F2, row mode: first writable column", true, Way::F2, 0, {0}, {}, false, true, 1, "r0c1"},
      {"F2 on a read-only cell", false, Way::F2, 2, {2}, {}, false, true, -1, ""},
      {"F2 without a selection", false, Way::F2, -1, {}, {}, false, true, -1, ""},
      {"typing, cell mode", false, Way::Typing, 2, {}, {}, false, true, 2, "x"},
      {"typing, row mode", true, Way::Typing, 0, {}, {}, false, true, 0, "x"},
      {"typing on a read-only cell", false, Way::Typing, 0, {0}, {}, false, true, -1, ""},
      {"typing, display only", false, Way::Typing, 0, {}, {}, true, true, -1, ""},
      {"typing without a selection", false, Way::Typing, -1, {}, {}, false, true, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_.readOnlyColumns = c.readOnly;
    grid_.checkColumns = c.checks;
    // Reset before the cell is selected; the case's own values follow afterwards. A failing case
    // is then due to opening the editor, not to setting up the selection.
    grid_.displayOnly = false;
    grid_.enabled = true;
    Define(2, c.rowSelect);
    host_.editorText.clear();
    // A double click makes its own selection with its first press.
    if (c.column >= 0 && c.way != Way::DoubleClick) grid_.SelectCell(c.column, 0);
    grid_.displayOnly = c.displayOnly;
    grid_.enabled = c.enabled;
    switch (c.way) {
      case Way::DoubleClick: {
        // As the toolkit reports one: the first press and release, then the double click.
        const VPoint at = Centre(c.column, 0);
        grid_.OnLButtonDown(at, 1);
        grid_.OnLButtonUp(at);
        grid_.OnLButtonDblClk(at, 1);
        // The last release comes with the editor already open and must not close it.
        grid_.OnLButtonUp(at);
        break;
      }
      // F2 is taken whenever a cell is selected, even if its column is read-only and no editor
      // opens. Typing, in contrast, counts as taken only when an editor opens.
      case Way::F2: EXPECT_EQ(grid_.OnKeyDown(Key::F2), c.column >= 0); break;
      case Way::Typing: EXPECT_EQ(grid_.OnTyped("x"), c.editColumn >= 0); break;
    }
    EXPECT_EQ(grid_.editing(), c.editColumn >= 0);
    if (c.editColumn < 0) continue;
    EXPECT_EQ(grid_.editColumn(), c.editColumn);
    EXPECT_EQ(grid_.editRow(), 0);
    EXPECT_EQ(host_.editorText, c.editorText);
    // What the editor holds is stored as an edit of that cell.
    owner_.received.clear();
    host_.editorText = "typed";
    EXPECT_TRUE(grid_.EndEdit());
    EXPECT_EQ(Text(c.editColumn, 0), "typed");
    EXPECT_EQ(owner_.Codes(), std::vector<int>{N::kCellChanged});
  }
  grid_.readOnlyColumns.clear();
  grid_.checkColumns.clear();
}

// Three data rows and the new-entry row make four. After the swap row 0 holds the texts of row 2,
// so copying row 0 into the inserted row 1 gives "r2c2" there, and the count is five.
TEST_F(SpSheet, RowOperationsMoveWholeRows) {
  Define(3);
  grid_.SwapRows(0, 2);
  EXPECT_EQ(Text(1, 0), "r2c1");
  EXPECT_EQ(Text(1, 2), "r0c1");
  grid_.InsertRow(1);
  grid_.CopyRow(0, 1);
  EXPECT_EQ(Text(2, 1), "r2c2");
  EXPECT_EQ(grid_.rows(), 5);
  grid_.DeleteAllRows();
  EXPECT_EQ(grid_.rows(), 0);
  // The new-entry row goes with the others and must be added again by the caller. The selection
  // goes too, so the first selected row is -1.
  EXPECT_FALSE(grid_.newEntryPresent);
  int c = 0, r = 0;
  grid_.GetFirstSelectedCell(c, r);
  EXPECT_EQ(r, -1);
}

// The second argument of OnHeaderDrag is the new width. The columns to the right follow at once:
// with column 0 at 8 pixels, header 1 moves from 60 to 8 and keeps its width of 60.
TEST_F(SpSheet, ResizableHeadersFollowAWidthDragDownToEightPixels) {
  grid_.showHeader = true;
  const std::vector<unsigned char> kinds{1, 0};
  grid_.DefineSheet("f", &kFontSize, 18, &kWidths, 2, true, &kinds, false);
  ASSERT_EQ(host_.panels.size(), 3u);
  EXPECT_TRUE(host_.panels[0].resizable);
  EXPECT_FALSE(host_.panels[1].resizable);
  EXPECT_TRUE(host_.panels[2].resizable);  // beyond the kinds counts as resizable
  EXPECT_EQ(host_.panels[1].rect, (VRect{60, 0, 120, 16}));
  grid_.OnHeaderDrag(0, 8);
  EXPECT_EQ(grid_.GetColumnWidth(0), 8);
  EXPECT_EQ(host_.panels[1].rect, (VRect{8, 0, 68, 16}));
  grid_.OnHeaderDrag(0, 5000);
  // A column cannot become wider than the client width of 200 set by OnSize.
  EXPECT_EQ(grid_.GetColumnWidth(0), 200);
  grid_.OnHeaderDrag(1, 30);  // a fixed header keeps its width
  EXPECT_EQ(grid_.GetColumnWidth(1), 60);
}

}  // namespace

namespace {

// Three columns of 80 make 240 pixels in a window of 200, so a horizontal bar is needed.
// DefineWide chooses its unit: pixels or whole columns.
class SpSheetSideways : public SpSheet {
 protected:
  void DefineWide(bool pixels) {
    grid_.showHeader = true;
    grid_.DefineSheet("f", &kFontSize, 18, &kWide, 2, true, nullptr, pixels);
    grid_.InsertRow(0);
    grid_.AddNewEntryRow(false);
    grid_.UpdateScrollBars();
  }
  static inline const std::vector<unsigned> kWide{80, 80, 80};
};

// In this mode a position is the index of the first visible column, so position 1 puts column 1 at
// the left edge, and the headers before it are hidden.
TEST_F(SpSheetSideways, ColumnModeScrollsByWholeColumnsAndHidesTheHeadersBefore) {
  DefineWide(false);
  EXPECT_TRUE(grid_.horizontalBarVisible());
  EXPECT_TRUE(host_.bars[1].shown);
  EXPECT_EQ(host_.bars[1].max, 1);
  // The 16-pixel header and the 16-pixel bar take their share of the 100 pixels of height, leaving
  // rows from 16 to 84.
  EXPECT_EQ(grid_.DataArea(), (VRect{0, 16, 200, 84}));
  grid_.OnScroll(1, SB_LINEDOWN, 0);
  EXPECT_EQ(grid_.horizontalPosition(), 1);
  EXPECT_EQ(grid_.CellRect(1, 0).left, 0);
  EXPECT_FALSE(host_.panels[0].shown);
  EXPECT_TRUE(host_.panels[1].shown);
  EXPECT_EQ(host_.panels[1].rect, (VRect{0, 0, 80, 16}));
  EXPECT_EQ(host_.panels[2].rect, (VRect{80, 0, 160, 16}));
  int column = -1, row = -1;
  // y = 20 lies 4 pixels below the header, hence row 0; x = 10 must be read with the scroll
  // position, hence column 1.
  grid_.HitTest({10, 20}, true, column, row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 0);
  grid_.OnScroll(1, SB_LINEDOWN, 0);  // the last position is column 2
  grid_.OnScroll(1, SB_LINEDOWN, 0);
  EXPECT_EQ(grid_.horizontalPosition(), 2);
  grid_.OnScroll(1, SB_TOP, 0);
  EXPECT_EQ(grid_.horizontalPosition(), 0);
  EXPECT_EQ(host_.panels[2].rect, (VRect{160, 0, 200, 16}));  // cut at the data area's edge
}

// A line is an eighth of the 240 pixels of content, so 30. A page from there stops at 240 - 200 =
// 40, which puts column 1 at 80 - 40 = 40.
TEST_F(SpSheetSideways, PixelModeScrollsByEighthsAndTheHeadersFollowTheColumns) {
  DefineWide(true);
  EXPECT_TRUE(host_.bars[1].shown);
  EXPECT_EQ(host_.bars[1].max, 239);
  EXPECT_EQ(host_.bars[1].page, 200);
  grid_.OnScroll(1, SB_LINEDOWN, 0);
  EXPECT_EQ(grid_.horizontalPosition(), 30);
  grid_.OnScroll(1, SB_PAGEDOWN, 0);
  EXPECT_EQ(grid_.horizontalPosition(), 40);
  EXPECT_EQ(grid_.CellRect(1, 0).left, 40);
  EXPECT_EQ(host_.panels[1].rect, (VRect{40, 0, 120, 16}));
  grid_.OnScroll(1, SB_THUMBTRACK, 10);
  EXPECT_EQ(grid_.horizontalPosition(), 10);
  // A header partly scrolled off on the left keeps its full width and gets a negative left edge,
  // so its title moves along with the column.
  EXPECT_EQ(host_.panels[0].rect, (VRect{-10, 0, 70, 16}));
}

// Narrowing column 0 moves the headers after it to the left, and the bars are worked out again: 30
// + 80 + 80 = 190 pixels fit into 200, so the horizontal bar goes.
TEST_F(SpSheetSideways, SetColumnWidthResizesItsHeaderAndLaysTheOthersOut) {
  DefineWide(false);
  grid_.SetColumnWidth(0, 30);
  EXPECT_EQ(grid_.GetColumnWidth(0), 30);
  EXPECT_EQ(host_.panels[0].rect, (VRect{0, 0, 30, 16}));
  EXPECT_EQ(host_.panels[1].rect, (VRect{30, 0, 110, 16}));
  EXPECT_FALSE(host_.bars[1].shown);  // 190 pixels fit now
  grid_.SetColumnWidth(3, 10);         // no such column: nothing
  EXPECT_EQ(grid_.GetColumnWidth(2), 80);
}

// A display-only or disabled grid ignores the click altogether. With toggleSelect a click changes
// the state of the clicked row alone: row 0, selected beforehand, stays selected in both toggle
// cases.
TEST_F(SpSheet, ClickSettingsDecideWhatAClickDoes) {
  struct Case {
    const char* name;
    bool displayOnly, enabled, toggleSelect;
    bool preselect;
    std::vector<int> codes;
    bool selectedAfter;
  } cases[] = {
      {"display only", true, true, false, false, {}, false},
      {"disabled", false, false, false, false, {}, false},
      {"toggle deselects a selected row", false, true, true, true, {N::kCurrentCell}, false},
      {"toggle adds to the selection", false, true, true, false, {N::kCurrentCell}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_.displayOnly = c.displayOnly;
    grid_.enabled = c.enabled;
    grid_.toggleSelect = c.toggleSelect;
    Define(2);
    grid_.SelectCell(0, 0);
    // SelectCell adds to the selection here, so both rows are selected before the click on row 1
    // removes it.
    if (c.preselect) grid_.SelectCell(0, 1);
    grid_.OnLButtonDown(Centre(1, 1), 0);
    grid_.OnLButtonUp(Centre(1, 1));
    EXPECT_EQ(owner_.Codes(), c.codes);
    EXPECT_EQ(grid_.IsSelected(1, 1), c.selectedAfter);
    // Without toggling, a press on a selected row would start a drag; in toggle mode it has to
    // deselect the row instead.
    EXPECT_FALSE(grid_.dragging());
    EXPECT_FALSE(grid_.editing());
    if (c.toggleSelect) {
      EXPECT_TRUE(grid_.IsSelected(0, 0));
    }
  }
}

TEST_F(SpSheet, TheNewEntryRowShowsItsPrompt) {
  Define(1);
  auto bitmap = platform::gfx::Bitmap::Create(200, 100);
  platform::gfx::Dc dc(bitmap.get());
  grid_.Paint(dc);
  // Counts pixels that are not white between two row tops, leaving out the row's top line and the
  // column lines at multiples of 60. No row is selected, as a highlight would count as ink too.
  auto inkIn = [&](int top, int bottom) {
    int ink = 0;
    for (int y = top + 1; y < bottom; ++y)
      for (int x = 4; x < 170; ++x) ink += bitmap->GetPixel(x, y) != RGB(255, 255, 255) && x % 60 != 0;
    return ink;
  };
  EXPECT_GT(inkIn(18, 36), 20);
  // Emptied of text, row 0 shows no ink: the prompt belongs to the last row only.
  const std::string empty;
  for (int c = 0; c < 3; ++c) grid_.SetCell(c, 0, &empty, nullptr, nullptr);
  grid_.Paint(dc);
  EXPECT_EQ(inkIn(0, 18), 0);
}

}  // namespace
