// The flowchart's editing dialogs, the rename dialog and the evaluation-variable usage sheet as the
// author meets them: each run modally, typed into and confirmed or refused.
#include "learning/gui/flowdlgs.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/controls/gui/spsheet_window.h"
#include "learning/gui/varusagedlg.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;

// Gives null for a missing control as well as for one that is not a text field, so callers assert
// on the result before using it.
wxTextCtrl* Edit(wxDialog* dialog, int id) { return wxDynamicCast(dialog->FindWindow(id), wxTextCtrl); }

std::string Text(wxDialog* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  return item == nullptr ? "<none>" : item->GetLabel().utf8_string();
}

// ---- The rename dialog -----------------------------------------------------------------------------------

TEST(RenameDialog, CaptionLabelAndTheNameAsReturned) {
  struct Row {
    const char* name;
    const char* caption;
    const char* label;
    const char* start;
    const char* typed;  // nullptr: cancelled
    const char* shown_caption;
    const char* shown_label;
    const char* result;
  };
  const Row rows[] = {
      {"blanks widened", "", "", "old", "new name here", "名前の変更", "名前", "new　name　here"},
      {"the caller's caption and label", "教材名の変更", "教材名", "c", "教材 1", "教材名の変更", "教材名",
       "教材　1"},
      {"an empty name is a name", "", "", "old", "", "名前の変更", "名前", ""},
      {"cancel keeps the name", "", "", "old", nullptr, "名前の変更", "名前", "old"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      EXPECT_EQ(d->GetTitle().utf8_string(), row.shown_caption);
      EXPECT_EQ(Text(d, DlgInputNameWxC::ID_LABEL), row.shown_label);
      ASSERT_NE(Edit(d, DlgInputNameWxC::ID_NAME), nullptr);
      EXPECT_EQ(Edit(d, DlgInputNameWxC::ID_NAME)->GetValue().utf8_string(), row.start);
      // A null entry stands for cancel, which is not the same as the empty string: that one is
      // typed and accepted as a name.
      if (row.typed == nullptr) {
        d->EndModal(wxID_CANCEL);
        return;
      }
      Edit(d, DlgInputNameWxC::ID_NAME)->SetValue(wxString::FromUTF8(row.typed));
      vt_test::Click(d, wxID_OK);
    });
    std::string name = Sjis(row.start);
    EXPECT_EQ(RunNameDialog(nullptr, Sjis(row.caption), Sjis(row.label), name), row.typed != nullptr);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(name, Sjis(row.result));
  }
}

// Typing beyond 57 bytes is refused, a double-byte character counting two; a name of 57 bytes with
// blanks comes back longer.
TEST(RenameDialog, TypingBeyondFiftySevenBytesIsRefused) {
  struct Row {
    const char* name;
    std::string before;
    std::string typed;
    std::string after;
  };
  const std::string x56(56, 'x');
  const std::string x55(55, 'x');
  // The texts are UTF-8 here, but the limit counts cp932 bytes: "あ" takes three bytes in the
  // former and two in the latter. So 56 + 2 = 58 is refused and 55 + 2 = 57 fits. The long paste
  // keeps 55 of its 60 letters, since two are already there.
  const Row rows[] = {
      {"a single-byte character up to the limit", x56, "y", x56 + "y"},
      {"a single-byte character beyond it", x56 + "y", "z", x56 + "y"},
      {"a double-byte character beyond it", x56, "あ", x56},
      {"a double-byte character up to it", x55, "あ", x55 + "あ"},
      {"a paste: as much as fits", "ab", std::string(60, 'q'), "ab" + std::string(55, 'q')},
      {"a paste in the middle", "a" + x55 + "b", "cd", "a" + x55 + "b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      wxTextCtrl* edit = Edit(d, DlgInputNameWxC::ID_NAME);
      ASSERT_NE(edit, nullptr);
      // The caret goes behind the leading "a" of a name that is already full. The pasted "cd" must
      // be refused there and must not push the closing "b" out at the end.
      if (row.name == std::string("a paste in the middle")) {
        edit->SetInsertionPoint(1);
      } else {
        edit->SetInsertionPointEnd();
      }
      // WriteText inserts at the caret as typing does, where SetValue would replace the whole text
      // and leave the position without meaning.
      edit->WriteText(wxString::FromUTF8(row.typed));
      EXPECT_EQ(edit->GetValue().utf8_string(), row.after);
      vt_test::Click(d, wxID_OK);
    });
    std::string name = row.before;
    // The dialog object is used directly here, so texts go in and come out in cp932, while the
    // control inside the step is read as UTF-8.
    InputNameDialogC dialog;
    dialog.SetData(Sjis(row.before));
    EXPECT_EQ(dialog.DoModal(nullptr), platform::ui::IDOK);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(dialog.GetData(), Sjis(row.after));
  }
  // 57 bytes with blanks: each blank comes back as two bytes.
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    // 55 letters, a blank and "b" make 57 bytes and just fit. The blank is widened after OK, which
    // gives 55 + 2 + 1 = 58: the limit holds for the entry, not for the name returned, so callers
    // must allow for longer names.
    Edit(d, DlgInputNameWxC::ID_NAME)->SetValue(wxString::FromUTF8(std::string(55, 'a') + " b"));
    vt_test::Click(d, wxID_OK);
  });
  std::string name;
  ASSERT_TRUE(RunNameDialog(nullptr, "", "", name));
  EXPECT_EQ(name, std::string(55, 'a') + Sjis("　") + "b");
  EXPECT_EQ(name.size(), 58u);
}

// ---- The return value and the return to the parent ---------------------------------------------------

TEST(FlowEditingDialogs, TheExitIsTakenUnchecked) {
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "返り値の変更");
    EXPECT_EQ(Text(d, DlgEditFlowRetWxC::ID_NAME), "さんすう");
    EXPECT_EQ(Edit(d, DlgEditFlowRetWxC::ID_EXIT)->GetValue().utf8_string(), "A(I01=1)");
    // The text has outer blanks, semicolons and an open parenthesis, and must come back byte for
    // byte. Unlike the rename dialog, this one neither widens blanks nor refuses anything here.
    Edit(d, DlgEditFlowRetWxC::ID_EXIT)->SetValue(wxString::FromUTF8(" ;;not checked( "));
    vt_test::Click(d, wxID_OK);
  });
  FlowCommandDialogsC dialogs;
  std::string edited;
  ASSERT_TRUE(dialogs.RunEditFlowReturn("A(I01=1)", Sjis("さんすう"), edited));
  EXPECT_EQ(edited, " ;;not checked( ");
}

TEST(FlowEditingDialogs, TheReturnToTheParentStartsOnItsIndexOrTheFirst) {
  const StringList positions = {Sjis("呼び出し位置"), Sjis("1：d0000001：A"), Sjis("2：終了")};
  struct Row {
    int index;
    int shown;
  };
  // The list has three entries, so 5 and -1 lie outside it and fall back to entry 0, while 2 is
  // taken as the last valid index.
  for (const Row& row : {Row{5, 0}, Row{-1, 0}, Row{2, 2}, Row{0, 0}}) {
    SCOPED_TRACE(row.index);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      EXPECT_EQ(d->GetTitle().utf8_string(), "親画面群に戻る");
      EXPECT_EQ(Text(d, DlgRetParentFlwInfoWxC::ID_LABEL), "f0000001：親");
      auto* choice = wxDynamicCast(d->FindWindow(DlgRetParentFlwInfoWxC::ID_POSITIONS), wxChoice);
      ASSERT_NE(choice, nullptr);
      EXPECT_EQ(choice->GetCount(), 3u);
      EXPECT_EQ(choice->GetSelection(), row.shown);
      choice->SetSelection(1);
      vt_test::Click(d, wxID_OK);
    });
    FlowCommandDialogsC dialogs;
    // The start value -7 is no possible selection, so the result 1 shows that the call wrote it.
    // The index comes back zero-based, without the + 1 that the pick list adds.
    int chosen = -7;
    ASSERT_TRUE(dialogs.RunReturnToParent("f0000001", Sjis("親"), positions, row.index, chosen));
    EXPECT_EQ(chosen, 1);
  }
}

// ---- Dialogs on a course ---------------------------------------------------------------------------

class FlowDialogsCourse : public ::testing::Test {
 protected:
  // Lays out a small course on disk: one screen group with a screen between start and end, one
  // with nothing between them, and the screen's own page, whose title S12 the pick list shows. The
  // flow files use cp932, tabs and CRLF line ends. The course is opened last, when its files
  // exist.
  FlowDialogsCourse() {
    const fs::path c = dir.path() / "c";
    vt_test::WriteFileBytes(c / "course.cap", "[COMMON]\r\nCOURSE=this\r\n");
    vt_test::WriteFileBytes(c / "f0000001.flw", Sjis(";目標＆ｶﾃｺﾞﾘｰ\r\n;main\r\n       0\tStart\r\n"
                                                      "       1\td0000012\tS12\r\n       2\tEnd\r\n;\r\n;\r\n"));
    vt_test::WriteFileBytes(c / "f0000003.flw", Sjis(";目標＆ｶﾃｺﾞﾘｰ\r\n;A\r\n       0\tStart\r\n       1\tEnd\r\n;\r\n;\r\n"));
    vt_test::WriteFileBytes(c / "d0000012" / "text.html", "<HTML><HEAD><TITLE>S12</TITLE></HEAD><BODY></BODY></HTML>");
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(c / "course.cap")));
  }
  // Cached files are discarded and the course folder is reset before the members go, so the shared
  // managers no longer refer to the temporary folder when it is removed.
  ~FlowDialogsCourse() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
};

// Refused codes keep the dialog open with their warning; an accepted one gives its object id.
TEST_F(FlowDialogsCourse, APartCodeIsRefusedUntilItNamesAFileOfTheCourse) {
  vt_test::ModalSteps steps;
  steps.Then([this](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "パーツの編集");
    wxTextCtrl* edit = Edit(d, DlgInputPartsNameWxC::ID_CODE);
    ASSERT_NE(edit, nullptr);
    for (const char* refused : {"", "x1", "d1/../x", "d5"}) {
      SCOPED_TRACE(refused);
      // Counting before each click shows that a refusal brings exactly one warning. The recorder
      // is new for each test, so boxes 0 to 3 below match the four codes in order.
      const std::size_t before = ui.boxes().size();
      edit->SetValue(wxString::FromUTF8(refused));
      vt_test::Click(d, wxID_OK);
      EXPECT_TRUE(d->IsModal()) << "the dialog stays open";
      ASSERT_EQ(ui.boxes().size(), before + 1);
    }
    EXPECT_EQ(ui.boxes()[0].text, Sjis("画面コード、画面群コードが入力されていません。"));
    EXPECT_EQ(ui.boxes()[1].text, Sjis("有効な画面、画面群コードではありません。"));
    EXPECT_EQ(ui.boxes()[2].text, Sjis("有効な画面、画面群コードではありません。"));
    // The short code "d5" has a valid form and is first completed to "d0000005"; the refusal comes
    // from the course having no such file. The accepted "D12" goes the same way, with its capital
    // lowered, to "d0000012".
    EXPECT_EQ(ui.boxes()[3].text, Sjis("「d0000005」はありません。"));
    edit->SetValue(wxString::FromUTF8("D12"));
    vt_test::Click(d, wxID_OK);
  });
  FlowCommandDialogsC dialogs;
  std::string code;
  ASSERT_TRUE(dialogs.RunInputPartsName(code));
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(code, "d0000012");
}

// In jump mode the positions of the selected screen group follow the list; the chosen one + 1
// comes back. In plain mode "他の教材" is there instead.
TEST_F(FlowDialogsCourse, ThePickListShowsEntriesAndPositionsByMode) {
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "既存他画面群選択");
    auto* list = wxDynamicCast(d->FindWindow(DlgItempoolTmpWxC::ID_LIST), wxListBox);
    auto* positions = wxDynamicCast(d->FindWindow(DlgItempoolTmpWxC::ID_POSITIONS), wxChoice);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(positions, nullptr);
    EXPECT_FALSE(d->FindWindow(DlgItempoolTmpWxC::ID_OTHER)->IsShown());
    EXPECT_TRUE(positions->IsShown());
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(0).utf8_string(), "f0000001：main");
    EXPECT_EQ(list->GetString(1).utf8_string(), "f0000003：A");
    EXPECT_EQ(list->GetSelection(), 1) << "the preset entry";
    // The start line is not offered as a position. The preset group f0000003 has just its end,
    // numbered 1; f0000001 has its screen as 1 and its end as 2.
    EXPECT_EQ(positions->GetCount(), 1u);
    EXPECT_EQ(positions->GetString(0).utf8_string(), "1：終了");
    list->SetSelection(0);
    // Selecting from code sends no event, so the list event is made by hand; without it the
    // positions would still be those of the preset group.
    wxCommandEvent changed(wxEVT_LISTBOX, DlgItempoolTmpWxC::ID_LIST);
    changed.SetInt(0);
    changed.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(changed);
    ASSERT_EQ(positions->GetCount(), 2u);
    EXPECT_EQ(positions->GetString(0).utf8_string(), "1：d0000012：S12");
    EXPECT_EQ(positions->GetSelection(), 0);
    positions->SetSelection(1);
    vt_test::Click(d, wxID_OK);
  });
  // The second step waits for the second dialog: each RunItemPool call opens one dialog and uses
  // up one step, so the order here must match the order of the calls below.
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "既存画面選択");
    EXPECT_TRUE(d->FindWindow(DlgItempoolTmpWxC::ID_OTHER)->IsShown());
    EXPECT_FALSE(d->FindWindow(DlgItempoolTmpWxC::ID_POSITIONS)->IsShown());
    vt_test::Click(d, wxID_OK);
  });
  FlowCommandDialogsC dialogs;
  ITEMPOOL_RESULT result;
  ASSERT_TRUE(dialogs.RunItemPool(26004, true, "f0000009", "f0000003", 0, true, result));
  EXPECT_EQ(result.id, "f0000001");
  EXPECT_EQ(result.title, "main");
  // The position chosen is entry 1 of the choice, and 1 + 1 = 2 is also the number shown before
  // the end of this group.
  EXPECT_EQ(result.number, 2);
  EXPECT_EQ(result.source, 4);
  ITEMPOOL_RESULT screen;
  ASSERT_TRUE(dialogs.RunItemPool(26005, false, "f0000001", "", 0, false, screen));
  // The second step presses OK without selecting anything, so this id shows that the plain list
  // opens with an entry already selected.
  EXPECT_EQ(screen.id, "d0000012");
  EXPECT_EQ(screen.title, "S12");
  EXPECT_TRUE(steps.done());
}

// ---- The usage sheet -----------------------------------------------------------------------------

// The first tab is shown at once; a tab opened later gets its grid then; OK gives the shown tabs'
// rows, the others' records unchanged and what no tab shows.
TEST(VariableUsageSheetWindow, TabsGridsAndTheRecordsAfterOk) {
  // The records cover four cases: a usage with outer blanks, one on a tab to be opened and
  // cleared, one on a tab never opened, and a lowercase name that belongs to no tab.
  DataUnitList usage = {{"I03", " three "}, {"U02", "u"}, {"D01", "d"}, {"i05", "lower"}};
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    auto* sheet = dynamic_cast<DlgEditSstUsageWxC*>(d);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(d->GetTitle().utf8_string(), "x : 評価変数の使用目的");
    ASSERT_EQ(sheet->Tabs()->GetPageCount(), 4u);
    const char* titles[] = {"I01-56", "U01-40", "D01-08", "F01-16"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sheet->Tabs()->GetPageText(i).utf8_string(), titles[i]);
    ASSERT_NE(sheet->Grid(0), nullptr);
    EXPECT_EQ(sheet->Grid(1), nullptr) << "a tab gets its grid when shown";
    CtrlSpSheetC& grid = sheet->Grid(0)->grid();
    ASSERT_EQ(grid.rows(), 56);
    std::string cell;
    // Cells are addressed by column and then row, with rows from zero: row 2 is I03. Column 0
    // holds the name, here with two leading blanks, and column 1 the usage, still with the blanks
    // of the record.
    grid.GetCell(0, 2, &cell, nullptr, nullptr);
    EXPECT_EQ(cell, "  I03");
    grid.GetCell(1, 2, &cell, nullptr, nullptr);
    EXPECT_EQ(cell, " three ");
    const std::string typed = " first ";
    grid.SetCell(1, 0, &typed, nullptr, nullptr);
    sheet->Tabs()->SetSelection(1);
    // The call makes sure the grid exists for the next line. The following test leaves that to the
    // page change and a yield instead.
    sheet->OpenPage(1);
    ASSERT_NE(sheet->Grid(1), nullptr);
    EXPECT_EQ(sheet->Grid(1)->grid().rows(), 40);
    const std::string cleared;
    sheet->Grid(1)->grid().SetCell(1, 1, &cleared, nullptr, nullptr);
    vt_test::Click(d, wxID_OK);
  });
  ASSERT_TRUE(RunVariableUsageSheet(nullptr, usage, Sjis("x : 評価変数の使用目的")));
  EXPECT_TRUE(steps.done());
  // Usages are trimmed at OK. An opened tab gives its rows up to the last filled one, so I02 comes
  // back empty but I04 does not appear, and the cleared U tab gives nothing. D01 and i05 follow
  // unchanged.
  const DataUnitList expected = {{"I01", "first"}, {"I02", ""}, {"I03", "three"}, {"D01", "d"}, {"i05", "lower"}};
  EXPECT_EQ(usage, expected);
}

// The sheet shows quietly: every tab's grid, shown as the user turns to it, is laid out in its
// page with its scroll bar at the page's right edge and no warning from the toolkit; the usage
// column reaches that bar.
TEST(VariableUsageSheetWindow, EveryTabShowsItsGridWithoutAToolkitWarning) {
  // The capture has to begin before the sheet is built, or warnings from its construction and
  // first layout would escape it.
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  DataUnitList usage = {{"I01", "one"}};
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    auto* sheet = dynamic_cast<DlgEditSstUsageWxC*>(d);
    ASSERT_NE(sheet, nullptr);
    for (std::size_t i = 0; i < sheet->Tabs()->GetPageCount(); ++i) {
      SCOPED_TRACE(i);
      sheet->Tabs()->SetSelection(i);
      // The yield lets the page change and the layout run, so that the grid exists and has its
      // final size when it is measured. The argument true makes a nested yield return quietly.
      wxTheApp->Yield(true);
      SpSheetWindow* grid = sheet->Grid(static_cast<int>(i));
      ASSERT_NE(grid, nullptr);
      const wxSize client = grid->GetClientSize();
      EXPECT_GT(client.y, 100);
      ASSERT_NE(grid->scrollBar(0), nullptr);
      EXPECT_TRUE(grid->scrollBar(0)->IsShown());
      // GetRight() of a wxRect is the last pixel inside it, so one more gives the edge to compare
      // with the client width. The two columns then have to fill exactly what the bar leaves, with
      // neither a gap nor an overlap.
      EXPECT_EQ(grid->scrollBar(0)->GetRect().GetRight() + 1, client.x);
      const int columns = grid->grid().GetColumnWidth(0) + grid->grid().GetColumnWidth(1);
      EXPECT_EQ(columns, client.x - CtrlSpSheetC::kBarWidth);
    }
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_FALSE(RunVariableUsageSheet(nullptr, usage, Sjis("x : 評価変数の使用目的")));
  EXPECT_TRUE(steps.done());
  // Comparing with an empty list, rather than testing for emptiness, lets a failure print the
  // warnings themselves.
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

}  // namespace
