// The FlexGrid wrapper's window under a display: the wxGrid follows the grid's shape, texts,
// header cells, sizes and selection, and the wheel scrolls by the grid's rule. wx runs for the
// whole test program (tests/support/wx_environment.cpp).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <string>

#include "core/controls/gui/flexgrid_window.h"
#include "platform/text/cp932.h"

namespace {

// Tests change the grid object returned by Grid() and then read the wxGrid window, which has to
// follow each change by itself. The frame owns the window, so only the frame is destroyed.
class FlexGridWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(wxTheApp, nullptr);
    frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(420, 320));
    window_ = new FlexGridWindowC;
    ASSERT_TRUE(window_->Create(0, VRect{0, 0, 400, 300}, frame_, 100));
    frame_->Show();
    wxYield();
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp fails, and the frame may not exist yet then.
    if (frame_) frame_->Destroy();
    wxYield();
  }

  wxFrame* frame_ = nullptr;
  FlexGridWindowC* window_ = nullptr;
};

TEST_F(FlexGridWindowTest, TheWindowShowsTheGrid) {
  CMSFlexGrid& grid = window_->Grid();
  ASSERT_TRUE(grid.SetRows(6));
  ASSERT_TRUE(grid.SetCols(4));
  ASSERT_TRUE(grid.SetFixedRows(2));
  // The grid takes CP932 bytes while the window answers in Unicode, so this also covers the
  // conversion.
  ASSERT_TRUE(grid.SetTextMatrix(0, 1, platform::text::Sjis("見出し")));
  ASSERT_TRUE(grid.SetTextMatrix(3, 2, "cell"));
  // The grid measures in twips and the window in pixels; the factor makes this 100 pixels.
  ASSERT_TRUE(grid.SetColWidth(2, 100 * CMSFlexGrid::kTwipsPerPixel));
  ASSERT_TRUE(grid.SetRowHeight(3, 30 * CMSFlexGrid::kTwipsPerPixel));
  EXPECT_EQ(window_->GetNumberRows(), 6);
  EXPECT_EQ(window_->GetNumberCols(), 4);
  EXPECT_EQ(window_->GetCellValue(0, 1).utf8_string(), "見出し");
  EXPECT_EQ(window_->GetCellValue(3, 2).utf8_string(), "cell");
  EXPECT_EQ(window_->GetColSize(2), 100);
  EXPECT_EQ(window_->GetRowSize(3), 30);
  EXPECT_TRUE(window_->IsReadOnly(1, 2)) << "fixed rows are headers";
  EXPECT_TRUE(window_->IsReadOnly(3, 0)) << "fixed columns are headers";
  EXPECT_FALSE(window_->IsReadOnly(3, 2));

  // The cursor cell (3, 1) and the far corner (4, 3) span rows 3 to 4 and columns 1 to 3, so (5,
  // 3) lies just below the block.
  ASSERT_TRUE(grid.SetRow(3));
  ASSERT_TRUE(grid.SetCol(1));
  ASSERT_TRUE(grid.SetRowSel(4));
  ASSERT_TRUE(grid.SetColSel(3));
  EXPECT_EQ(window_->GetGridCursorRow(), 3);
  EXPECT_EQ(window_->GetGridCursorCol(), 1);
  EXPECT_TRUE(window_->IsInSelection(4, 3));
  EXPECT_FALSE(window_->IsInSelection(5, 3));

  // One row cannot hold the two fixed rows set above.
  EXPECT_FALSE(grid.SetRows(1)) << "refused";
  EXPECT_EQ(window_->GetNumberRows(), 6) << "and the window unchanged";
}

TEST_F(FlexGridWindowTest, RedrawingOffKeepsTheWindowUntilItResumes) {
  CMSFlexGrid& grid = window_->Grid();
  ASSERT_TRUE(grid.SetRows(3));
  grid.SetRedraw(false);
  ASSERT_TRUE(grid.SetRows(8));
  // Row 7 does not exist in the window yet, so resuming has to bring over the new shape as well as
  // the text.
  ASSERT_TRUE(grid.SetTextMatrix(7, 1, "late"));
  EXPECT_EQ(window_->GetNumberRows(), 3);
  grid.SetRedraw(true);
  EXPECT_EQ(window_->GetNumberRows(), 8);
  EXPECT_EQ(window_->GetCellValue(7, 1).utf8_string(), "late");
}

TEST_F(FlexGridWindowTest, TheWheelScrollsTheGridsRows) {
  CMSFlexGrid& grid = window_->Grid();
  ASSERT_TRUE(grid.SetRows(60));
  ASSERT_TRUE(grid.SetCols(3));
  wxYield();
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  // Two notches down, -240 / 120. The top row goes from 1 to 3, one row a notch, so the three
  // lines per action are not applied.
  wheel.m_wheelRotation = -240;
  wheel.m_wheelDelta = 120;
  wheel.m_linesPerAction = 3;
  window_->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(grid.GetTopRow(), 3);
  int x = 0, y = 0;
  window_->GetViewStart(&x, &y);
  // GetViewStart answers in scroll units, hence the factor. Two rows have scrolled away, 1 and 2;
  // the fixed row is not part of the offset.
  EXPECT_EQ(y * window_->GetScrollLineY(), 2 * grid.GetRowHeight(1) / CMSFlexGrid::kTwipsPerPixel);

  // Ten notches up from row 3 would pass the start, so the top row is held at 1.
  wheel.m_wheelRotation = 1200;
  window_->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(grid.GetTopRow(), 1) << "stops at the fixed row";
}

}  // namespace
