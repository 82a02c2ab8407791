// Every grid of the learning-design dialogs at the desktop's font: each column is as wide as its
// title and as the in-place editor needs, each writable column's editor opens at a size the
// toolkit can draw, and nothing is squeezed (no "Negative content" warning of GTK).
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/controls/gui/ctrlpanel.h"
#include "core/controls/gui/spsheet_window.h"
#include "flowfile/flowitem.h"
#include "learning/gui/ansforminfodlg.h"
#include "learning/gui/ansformlearndlg.h"
#include "learning/gui/condeditdlg.h"
#include "learning/gui/varusagedlg.h"
#include "platform/gui/wx_least_size.h"
#include "platform/gui/wx_message_ui.h"
#include "tests/support/stderr_capture.h"

namespace {

using platform::ui::ToWx;

bool Listed(const std::vector<unsigned>& set, int column) {
  return std::find(set.begin(), set.end(), static_cast<unsigned>(column)) != set.end();
}

// The title of `window`'s column in the panel's own font, measured as the panel draws it.
int TitleWidth(SpSheetWindow* window, int column) {
  CtrlPanelC* panel = window->headerPanel(column);
  if (panel == nullptr || panel->look().text.empty()) return 0;
  wxClientDC dc(panel);
  dc.SetFont(wxFont(wxFontInfo(std::max(1, panel->look().size) / 10.0).FaceName(ToWx(panel->look().face))));
  return dc.GetTextExtent(ToWx(panel->look().text)).x;
}

}  // namespace

TEST(LearningGrids, EveryColumnHoldsItsTitleAndItsEditorAtTheDesktopsFont) {
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  // The dialogs, shown, as the author meets them.
  DDBranchC branch(0, 5, 1);
  auto* branchDialog = new DlgEditConditionWxC(nullptr, true, branch, nullptr);
  auto* screenDialog = new DlgEditConditionWxC(nullptr, false, branch, nullptr);
  auto* sheet = new wxDialog(nullptr, wxID_ANY, "sheet");
  auto* answerPage = new DlgAnsformInfoC(sheet, "d0000001", nullptr, 0);
  auto* responsePage = new DlgAnsformLearnC(sheet, nullptr);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(answerPage);
  sizer->Add(responsePage);
  sheet->SetSizerAndFit(sizer);
  auto* usageSheet = new DlgEditSstUsageWxC(nullptr, DataUnitList{{"I03", "three"}, {"U02", "u"}}, "x");
  const std::vector<wxDialog*> dialogs = {branchDialog, screenDialog, sheet, usageSheet};
  for (wxDialog* d : dialogs) d->Show();
  wxYield();

  struct Grid {
    const char* name;
    SpSheetWindow* window;
  } grids[] = {
      {"branch conditions", branchDialog->Grid()},
      {"screen conditions", screenDialog->Grid()},
      {"answer points", answerPage->PointsGrid()},
      {"expected answers", answerPage->ExpectedGrid()},
      {"response messages", responsePage->MessageGrid()},
      {"response decisions", responsePage->DecisionGrid()},
      {"variable usage", usageSheet->Grid(0)},
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.name);
    ASSERT_NE(g.window, nullptr);
    CtrlSpSheetC& grid = g.window->grid();
    ASSERT_GT(grid.columns(), 0);
    if (grid.rows() == 0) grid.InsertRow(0);
    int total = 0;
    for (int c = 0; c < grid.columns(); ++c) {
      SCOPED_TRACE("column " + std::to_string(c));
      const int width = grid.GetColumnWidth(c);
      total += width;
      EXPECT_GE(width, TitleWidth(g.window, c) + 4) << "the title is cut";
      // What a read-only column shows cannot be scrolled into view in an editor: it shows whole.
      if (Listed(grid.readOnlyColumns, c)) {
        wxClientDC dc(g.window);
        dc.SetFont(wxFont(wxFontInfo(wxSize(0, std::max(1, grid.rowHeight() - 6))).FaceName(ToWx(grid.face()))));
        for (int r = 0; r < grid.rows(); ++r) {
          std::string text;
          grid.GetCell(c, r, &text, nullptr, nullptr);
          EXPECT_GE(width, dc.GetTextExtent(ToWx(text)).x + 4) << "row " << r << " is cut";
        }
      }
      if (Listed(grid.readOnlyColumns, c) || Listed(grid.checkColumns, c) || Listed(grid.listColumns, c)) continue;
      grid.BeginEdit(c, 0);
      auto* editor = wxDynamicCast(g.window->editorWindow(), wxTextCtrl);
      ASSERT_NE(editor, nullptr) << "no editor";
      const wxSize least = platform::ui::LeastEditSize(editor);
      ASSERT_GT(least.x, 0);
      EXPECT_GE(width - 4, least.x) << "the column is narrower than its editor";
      EXPECT_GE(editor->GetSize().x, least.x);
      EXPECT_GE(editor->GetSize().y, least.y) << "the editor is lower than its text";
      // The editor lies inside the grid.
      const wxRect inside(wxPoint(0, 0), g.window->GetClientSize());
      EXPECT_TRUE(inside.Contains(editor->GetRect())) << editor->GetRect().x << "," << editor->GetRect().y;
      wxYield();
      grid.CloseEditor();
    }
    // The grid's window shows all of its columns (the decisions scroll sideways by design).
    if (!grid.horizontalBarVisible() && g.window != responsePage->DecisionGrid()) {
      EXPECT_LE(total, g.window->GetClientSize().x) << "the grid cuts its last columns";
    }
  }
  wxYield();
  for (wxDialog* d : dialogs) d->Destroy();
  wxYield();
  for (const std::string& warning : captured.ToolkitWarnings())
    EXPECT_EQ(warning.find("Negative content"), std::string::npos) << warning;
}
