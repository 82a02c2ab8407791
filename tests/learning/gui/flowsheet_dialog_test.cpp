// The goals and response categories sheet as the author meets it: goals chosen through the
// drop-downs over a fixture goal database, rows copied, inserted and deleted, the confirmation of a
// changed category structure, the learner pages, the guideline choice over fixture guideline
// folders, the content column's width kept in the settings, and the sheet's size.
#include "learning/gui/flowsheetdlg.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/controls/gui/spsheet_window.h"
#include "core/inifile.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "tests/learning/goaldb_fixture.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// Reads the text the grid itself holds, as CP932 bytes, which is why callers compare it with
// Sjis(...) and not with a plain UTF-8 literal. The null pointers decline the cell's other values.
std::string Cell(FlowSheetPageC* page, int column, int row) {
  std::string text;
  page->Grid()->grid().GetCell(column, row, &text, nullptr, nullptr);
  return text;
}

void SetCell(FlowSheetPageC* page, int column, int row, const std::string& text) {
  page->Grid()->grid().SetCell(column, row, &text, nullptr, nullptr);
}

// Clears the old selection first, so that the row buttons clicked afterwards act on this row
// alone. Rows count from 0, while the sheet's own numbering starts at 1.
void Select(FlowSheetPageC* page, int row) {
  page->Grid()->grid().ClearSelection();
  page->Grid()->grid().SelectCell(1, row);
}

// Opens the drop-down of a goal cell and returns what it offers (UTF-8); an empty list when none
// opened.
std::vector<std::string> OpenDropDown(DlgPropFlowGoalPageC* page, int column, int row) {
  // The editor stays open on return, so that Choose can work on it. The offers come back as UTF-8,
  // unlike the CP932 text that Cell returns.
  std::vector<std::string> offered;
  page->Grid()->grid().BeginEdit(column, row);
  auto* combo = wxDynamicCast(page->Grid()->editorWindow(), wxComboBox);
  if (combo == nullptr || !page->Grid()->grid().editing()) return offered;
  for (unsigned i = 0; i < combo->GetCount(); ++i) offered.push_back(combo->GetString(i).utf8_string());
  return offered;
}

// Chooses `utf8` in the open drop-down and commits it.
void Choose(DlgPropFlowGoalPageC* page, const char* utf8) {
  // Needs a drop-down already opened by OpenDropDown. A failed ASSERT here leaves only this
  // helper, and the calling test runs on. The choice reaches the grid's cell through EndEdit.
  auto* combo = wxDynamicCast(page->Grid()->editorWindow(), wxComboBox);
  ASSERT_NE(combo, nullptr);
  combo->SetValue(wxString::FromUTF8(utf8));
  page->Grid()->grid().EndEdit();
}

// Lets the window system run until `done` holds, for at most two seconds.
template <typename Done>
void Settle(Done done) {
  // 200 rounds of 10 ms make the two seconds. Running out of time is not reported here, so the
  // caller has to check the condition itself afterwards.
  for (int wait = 0; wait < 200 && !done(); ++wait) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

// An empty `enforcement` still writes a well-formed file, which gives a guideline folder without a
// date.
void WriteGuideline(const std::filesystem::path& folder, const std::string& enforcement) {
  vt_test::WriteFileBytes(folder / "guidance.xml",
                          "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<guidance><country id=\"jp\">"
                          "<enforcement>" + enforcement + "</enforcement></country></guidance>\r\n");
}

// Every test gets its own guideline pool, settings and course. The pool holds two dated guidelines
// and one without a date, and GuidancePath starts as "old", a marker that shows whether confirming
// a sheet replaced the setting.
class FlowSheetDialog : public ::testing::Test {
 protected:
  FlowSheetDialog()
      : settings_({{"ItemPoolSystemPath", vt_test::InternalPath(pool_.path())}, {"GuidancePath", "old"}}) {
    WriteGuideline(pool_ / "courseofyelvo2011", "20110401");
    WriteGuideline(pool_ / "courseofyelvo2002", "20020401");
    WriteGuideline(pool_ / "courseofyelvoempty", "");
  }
  // Reads the value straight from the course's cap file. A missing key gives "", so a test can
  // tell that nothing was recorded.
  std::string CapValue(const char* key) const { return GetIniString("COMMON", key, "", course_.Cap()); }

  // Must stay declared before `settings_`: members are built in declaration order, and the
  // initializer of `settings_` already uses the path of `pool_`.
  vt_test::TempDir pool_;
  vt_test::SettingsSandbox settings_;
  vt_test::CourseFixture course_;
};

TEST_F(FlowSheetDialog, GoalsAreChosenFromTheDatabaseAndComeBackWithTheirCodesAndMaps) {
  const GoalList goals{GOAL_INFO{Sjis("既存"), Sjis("概念"), Sjis("知識"), Sjis("説明する"), "c1"}};
  DlgPropFlowSheetC sheet(nullptr);
  // The two maps count differently: the goal map {1} counts rows from 1, the category map {0, 1}
  // from 0. The expectations on the returned maps below depend on this.
  sheet.SetData(false, Sjis("テスト教材"), "", goals, {Sjis("正答"), Sjis("誤答")}, {}, {1}, {0, 1},
                {Sjis("目標1")}, {});
  DlgPropFlowGoalPageC* page = sheet.GoalPage();
  ASSERT_TRUE(page->Database().Parse(vt_test::GoalDatabaseBytes()));
  EXPECT_EQ(Cell(page, 1, 0), Sjis("既存"));
  EXPECT_EQ(Cell(page, 0, 15), "16");
  EXPECT_EQ(page->Grid()->grid().rows(), kSheetRows);

  // Steps are queued before ShowModal and each serves the next modal dialog. The first drives the
  // sheet, and its two clicks on OK each open a confirmation, which the two steps queued further
  // down answer.
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d, &sheet);
    // Row 2: the types of a course whose strategy is not 3 lack "MIRN"; "事実" fills the content.
    EXPECT_EQ(OpenDropDown(page, 2, 1), (std::vector<std::string>{"概念", "手続き", "事実"}));
    Choose(page, "事実");
    // The row had no content before, so this text comes from choosing the type alone.
    EXPECT_EQ(Cell(page, 1, 1), Sjis("Ａが与えられた時にＢを"));
    // Row 3: type, level and action down one chain; a new type clears what followed it.
    SetCell(page, 1, 2, Sjis("分数"));
    OpenDropDown(page, 2, 2);
    Choose(page, "概念");
    EXPECT_EQ(OpenDropDown(page, 3, 2), (std::vector<std::string>{"知識", "技能"}));
    Choose(page, "知識");
    EXPECT_EQ(OpenDropDown(page, 4, 2), (std::vector<std::string>{"説明する", "比較する"}));
    Choose(page, "比較する");
    // Row 4 has no type: its level opens nothing.
    EXPECT_TRUE(OpenDropDown(page, 3, 3).empty());
    // Row 2 copied onto the non-empty row 3 shifts the rows from there down.
    Select(page, 1);
    vt_test::Click(page, FlowSheetPageC::ID_COPY_ROW);
    EXPECT_EQ(Cell(page, 1, 2), Sjis("Ａが与えられた時にＢを"));
    EXPECT_EQ(Cell(page, 1, 3), Sjis("分数"));
    // A category inserted at the top: OK asks first.
    FlowSheetPageC* categories = sheet.CategoryPage();
    Select(categories, 0);
    vt_test::Click(categories, FlowSheetPageC::ID_INSERT_ROW);
    // The insertion pushes the first category down to row index 1, but the number column stays in
    // place: that row still reads " 2", padded to two characters.
    EXPECT_EQ(Cell(categories, 1, 1), Sjis("正答"));
    EXPECT_EQ(Cell(categories, 0, 1), " 2");
    // The learner goals take the goal page's text of the same row, the last row too.
    SetCell(page, 1, 15, Sjis("最後の目標"));
    FlowSheetPageC* learner = sheet.LearnerPage(1);
    Select(learner, 15);
    vt_test::Click(learner, FlowSheetPageC::ID_COPY_FROM);
    EXPECT_EQ(Cell(learner, 1, 15), Sjis("最後の目標"));
    // A half-width comma is typed on purpose; GetData below returns it as the full-width "、".
    SetCell(learner, 1, 2, "a,b");
    // This click returns only after the nested confirmation has been answered with Cancel, so the
    // sheet must still be modal on the next line. The second click is answered with OK and ends
    // it.
    vt_test::Click(d, wxID_OK);
    EXPECT_TRUE(d->IsModal()) << "やめる keeps the sheet open";
    vt_test::Click(d, wxID_OK);
  });
  const std::string question = Sjis(
      "削除したカテゴリーを使用している問題にはカテゴリー「ｘ」を設定します。\n"
      "応答処理の条件は自動変更できませんので、各問題画面の応答処理を確認して下さい。");
  for (int answer : {wxID_CANCEL, wxID_OK}) {
    // `answer` is captured by value because the step runs later, inside ShowModal, when the loop
    // variable is gone. The order Cancel, then OK matches the two clicks above.
    steps.Then([answer](wxDialog* d) {
      EXPECT_EQ(d->FindWindow(wxID_OK)->GetLabel().utf8_string(), "変更する");
      EXPECT_EQ(d->FindWindow(wxID_CANCEL)->GetLabel().utf8_string(), "やめる");
      vt_test::Click(d, answer);
    });
  }
  EXPECT_EQ(sheet.ShowModal(), wxID_OK);
  EXPECT_TRUE(steps.done());

  GoalList got;
  StringList categories, learner_goals, learner_categories;
  std::vector<unsigned> goal_map, category_map;
  // After OK each list comes back with one entry for every sheet row, 16 in all, with unused rows
  // left empty.
  sheet.GetData(got, categories, goal_map, category_map, learner_goals, learner_categories);
  ASSERT_EQ(got.size(), 16u);
  EXPECT_EQ(got[0], goals[0]);
  // Choosing "事実" set this code along with the text, and copying the row carried it to the next
  // one.
  EXPECT_EQ(got[1].prefix, "fe");
  EXPECT_EQ(got[2].prefix, "fe");
  // The code follows the whole chain: with the action "比較する" it is "c2", while the same type and
  // level with "説明する" is the "c1" of the goal given at the start.
  EXPECT_EQ(got[3], (GOAL_INFO{Sjis("分数"), Sjis("概念"), Sjis("知識"), Sjis("比較する"), "c2"}));
  EXPECT_TRUE(got[4].IsEmpty());
  // An untouched row maps to its own number counted from 1, so index 1 gives 2. The copy at index
  // 2 has no origin and is marked new, and the row it pushed down to index 3 keeps its old number
  // 3.
  EXPECT_EQ(goal_map[1], 2u);
  EXPECT_EQ(goal_map[2], kNewSheetRow);
  EXPECT_EQ(goal_map[3], 3u);
  ASSERT_EQ(categories.size(), 16u);
  EXPECT_EQ(categories[0], "");
  EXPECT_EQ(categories[1], Sjis("正答"));
  // The inserted row is new, and the old first category, now at index 1, still points to 0 because
  // this map counts from 0.
  EXPECT_EQ(category_map[0], kNewSheetRow);
  EXPECT_EQ(category_map[1], 0u);
  ASSERT_EQ(learner_goals.size(), 16u);
  EXPECT_EQ(learner_goals[0], Sjis("目標1"));
  EXPECT_EQ(learner_goals[2], Sjis("a、b"));
  EXPECT_EQ(learner_goals[15], Sjis("最後の目標"));
  EXPECT_EQ(learner_categories.size(), 16u);
  // No code is in use: the guideline chosen by the course's default date is recorded.
  EXPECT_EQ(CapValue("GUIDANCE"), "20020401");
  EXPECT_EQ(GetAppEnv().GetIniString("SYSTEM", "GuidancePath"),
            vt_test::InternalPath(pool_ / "courseofyelvo2002"));
}

TEST_F(FlowSheetDialog, MirnIsOfferedUnderStrategyThreeAndCancelReturnsNothing) {
  ASSERT_TRUE(GetAppEnv().WriteCapString("COMMON", "METHOD", "3"));
  DlgPropFlowSheetC sheet(nullptr);
  sheet.SetData(false, "", "", {}, {}, {}, {}, {}, {}, {});
  ASSERT_TRUE(sheet.GoalPage()->Database().Parse(vt_test::GoalDatabaseBytes()));
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(OpenDropDown(sheet.GoalPage(), 2, 0), (std::vector<std::string>{"概念", "手続き", "事実", "MIRN"}));
    // Changes a row before cancelling, so that there is an edit for Cancel to discard.
    Choose(sheet.GoalPage(), "MIRN");
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
  GoalList got;
  StringList categories, learner_goals, learner_categories;
  std::vector<unsigned> goal_map, category_map;
  // The outputs start empty and stay so; after OK the goal list would hold 16 entries.
  sheet.GetData(got, categories, goal_map, category_map, learner_goals, learner_categories);
  EXPECT_TRUE(got.empty()) << "Cancel leaves the lists as they were given";
  EXPECT_EQ(CapValue("GUIDANCE"), "");
  EXPECT_EQ(GetAppEnv().GetIniString("SYSTEM", "GuidancePath"), "old");
}

TEST_F(FlowSheetDialog, CodesInUseHideTheGuidelineChoiceAndOkLeavesItAlone) {
  ASSERT_TRUE(GetAppEnv().WriteCapString("COMMON", "GUIDANCE", "20110401"));
  DlgPropFlowSheetC sheet(nullptr);
  // The one code in the list is what hides the guideline choice and enables the button that shows
  // the codes. The course's date matches a folder of the pool, yet the path setting must stay
  // "old".
  sheet.SetData(false, Sjis("算数"), "", {}, {}, {"jp100203040506"}, {}, {}, {}, {});
  EXPECT_FALSE(sheet.FindWindow(DlgPropFlowSheetC::ID_GUIDELINES)->IsShown());
  EXPECT_TRUE(sheet.FindWindow(DlgPropFlowSheetC::ID_SHOW_CODES)->IsEnabled());
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    // The codes open in a nested modal dialog served by the second step, so the click on OK runs
    // only once that dialog has ended.
    vt_test::Click(d, DlgPropFlowSheetC::ID_SHOW_CODES);
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {  // the codes in use, shown
    EXPECT_EQ(d->GetTitle().utf8_string(), "ｺｰﾄﾞ(詳細表示) - 算数");
    d->EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(sheet.ShowModal(), wxID_OK);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(CapValue("GUIDANCE"), "20110401");
  EXPECT_EQ(GetAppEnv().GetIniString("SYSTEM", "GuidancePath"), "old");
}

TEST_F(FlowSheetDialog, TheGuidelineListOffersDatedFoldersAndSelectsTheCoursesOwn) {
  ASSERT_TRUE(GetAppEnv().WriteCapString("COMMON", "GUIDANCE", "20110401"));
  DlgPropFlowSheetC sheet(nullptr);
  sheet.SetData(false, "", "", {}, {}, {}, {}, {}, {}, {});
  auto* list = wxDynamicCast(sheet.FindWindow(DlgPropFlowSheetC::ID_GUIDELINES), wxChoice);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsShown());
  EXPECT_FALSE(sheet.FindWindow(DlgPropFlowSheetC::ID_SHOW_CODES)->IsEnabled());
  ASSERT_EQ(list->GetCount(), 2u) << "the folder without a date is not offered";
  EXPECT_EQ(list->GetString(0).utf8_string(), "20020401");
  // Index 1 is the 20110401 folder, the date recorded in the course. A course without a date gets
  // 20020401, as the first test shows, so this selection can only come from the course's own
  // value.
  EXPECT_EQ(list->GetSelection(), 1);
}

TEST_F(FlowSheetDialog, AReadOnlySheetCannotBeConfirmed) {
  DlgPropFlowSheetC sheet(nullptr);
  // The first argument makes the sheet read-only. The OK button must then be both hidden and
  // disabled, the row buttons hidden and the grid set to display only.
  sheet.SetData(true, "", "", {}, {Sjis("正答")}, {}, {}, {}, {}, {});
  EXPECT_FALSE(sheet.FindWindow(wxID_OK)->IsShown());
  EXPECT_FALSE(sheet.FindWindow(wxID_OK)->IsEnabled());
  EXPECT_FALSE(sheet.CategoryPage()->FindWindow(FlowSheetPageC::ID_INSERT_ROW)->IsShown());
  EXPECT_TRUE(sheet.CategoryPage()->Grid()->grid().displayOnly);
}

TEST_F(FlowSheetDialog, TheContentWidthIsKeptAndTheSheetHasAMinimumSize) {
  ASSERT_TRUE(GetAppEnv().WriteIniString("State", "GoalContentColumnWidth", "300"));
  {
    DlgPropFlowSheetC sheet(nullptr);
    sheet.SetData(false, "", "", {}, {}, {}, {}, {}, {}, {});
    CtrlSpSheetC& grid = sheet.GoalPage()->Grid()->grid();
    EXPECT_EQ(grid.GetColumnWidth(0), 20);
    // Of the widths checked here, only the content column takes its value from the settings.
    EXPECT_EQ(grid.GetColumnWidth(1), 300);
    EXPECT_EQ(grid.GetColumnWidth(2), 65);
    EXPECT_EQ(grid.GetColumnWidth(3), 155);
    EXPECT_GE(grid.GetColumnWidth(4), 128);
    // Differs from the 300 stored before, so the final check cannot pass on the old value. That
    // check stands after the block, when the sheet is already destroyed, so a width saved as late
    // as its destruction counts too.
    grid.SetColumnWidth(1, 240);

    sheet.Show();
    // Asks for less than the minimum in both directions; the sheet must refuse to shrink that far.
    sheet.SetSize(wxSize(200, 150));
    EXPECT_GE(sheet.GetSize().x, DlgPropFlowSheetC::kMinWidth);
    EXPECT_GE(sheet.GetSize().y, DlgPropFlowSheetC::kMinHeight);
    sheet.SetSize(wxSize(600, 420));
    // The window system may apply a new size later than the call. The grid's width is taken as the
    // baseline only once the sheet has settled, otherwise the comparison below could start from a
    // stale size.
    Settle([&] { return sheet.GetSize() == wxSize(600, 420); });
    const int narrow = sheet.GoalPage()->Grid()->GetSize().x;
    sheet.SetSize(wxSize(900, 700));
    Settle([&] { return sheet.GoalPage()->Grid()->GetSize().x > narrow; });
    EXPECT_GT(sheet.GoalPage()->Grid()->GetSize().x, narrow) << "the pages follow the sheet";
    EXPECT_GT(sheet.Tabs()->GetSize().y, 500);
    sheet.Hide();
  }
  EXPECT_EQ(GetAppEnv().GetIniString("State", "GoalContentColumnWidth"), "240");
}

// The course information sheet's goals button reaches the sheet through the installed dialogs,
// the category map counted from 1 on the caller's side.
TEST_F(FlowSheetDialog, TheCourseInformationSheetRunsItThroughTheInstalledDialogs) {
  InstallFlowSheetDialogs();
  ASSERT_NE(GetCourseInfoDesignDialogs(), nullptr);
  FLOW_SHEET_DATA data;
  data.categories = {Sjis("正答"), Sjis("誤答")};
  // The caller's side counts from 1, so {1, 2} here stands for the {0, 1} that the sheet itself
  // takes in the first test.
  data.category_order = {1, 2};
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    auto* sheet = dynamic_cast<DlgPropFlowSheetC*>(d);
    ASSERT_NE(sheet, nullptr);
    Select(sheet->CategoryPage(), 0);
    vt_test::Click(sheet->CategoryPage(), FlowSheetPageC::ID_DELETE_ROW);
    vt_test::Click(d, wxID_OK);
  });
  // Deleting a category changes the structure, so OK on the sheet brings up the confirmation, and
  // this step accepts it.
  steps.Then([](wxDialog* d) { vt_test::Click(d, wxID_OK); });
  EXPECT_TRUE(GetCourseInfoDesignDialogs()->RunFlowSheet(data));
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(data.category_order.size(), 16u);
  // With the first category deleted, the old second one moves to the top and keeps its number 2,
  // and the row after it keeps 3. The row that becomes free at the end is new, and its
  // kNewSheetRow mark arrives without being shifted by the count from 1.
  EXPECT_EQ(data.category_order[0], 2u);
  EXPECT_EQ(data.category_order[1], 3u);
  EXPECT_EQ(data.category_order[15], kNewSheetRow);
  EXPECT_EQ(data.categories[0], Sjis("誤答"));
  EXPECT_EQ(data.goal_order.size(), 16u);
  // The installed dialogs are program-wide state, so they are taken out again before the test
  // ends.
  RemoveFlowSheetDialogs();
  EXPECT_EQ(GetCourseInfoDesignDialogs(), nullptr);
}

}  // namespace

// Each page of the sheet, shown in turn, lays out its grid and buttons without a toolkit warning
// (a page not yet sized by the notebook must not squeeze its buttons below their frames).
TEST_F(FlowSheetDialog, EveryPageShowsItsButtonsWithoutAToolkitWarning) {
  // Starts before the sheet is built, so that warnings raised during its construction are caught
  // as well.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  std::vector<std::string> warnings;
  {
    DlgPropFlowSheetC sheet(nullptr);
    sheet.SetData(false, "", "", {}, {}, {}, {}, {}, {}, {});
    vt_test::ModalSteps steps;
    int pages = 0;
    steps.Then([&](wxDialog* d) {
      auto* tabs = dynamic_cast<wxNotebook*>(d->FindWindow(DlgPropFlowSheetC::ID_TABS));
      if (tabs == nullptr) {
        // Records the failure without leaving the step. An ASSERT would return before the click on
        // Cancel below, and ShowModal would be left waiting.
        ADD_FAILURE() << "the notebook";
      } else {
        for (size_t page = 0; page < tabs->GetPageCount(); ++page, ++pages) {
          tabs->SetSelection(page);
          // Ten turns of 5 ms give each page about 50 ms to be laid out and drawn before the next
          // one is selected.
          for (int turn = 0; turn < 10; ++turn) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
          }
        }
      }
      vt_test::Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
    // The goals, the categories and the two learner pages; the count proves that the loop really
    // visited them all.
    EXPECT_EQ(pages, 4);
    // Collected while the sheet still exists, so messages from its destruction are not part of the
    // comparison.
    warnings = captured.ToolkitWarnings();
  }
  EXPECT_EQ(warnings, std::vector<std::string>{});
}
