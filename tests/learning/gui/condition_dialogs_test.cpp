// The condition pickers, the message box with the caller's button labels and the branch-condition
// dialogs as the author meets them, each run modally and worked through its controls.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "core/controls/gui/spsheet_window.h"
#include "flow/flowundo.h"
#include "learning/gui/condeditdlg.h"
#include "learning/gui/condpickerdlg.h"
#include "learning/gui/learningdialogs.h"
#include "learning/gui/msgboxdlg.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/text_fit.h"

namespace {

using platform::text::Sjis;

std::string Label(wxWindow* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  return item == nullptr ? "<none>" : item->GetLabel().utf8_string();
}

// The cast gives null both for a missing control and for one of another type, so one assertion
// covers both. A fatal failure here leaves just this helper: the calling step goes on with its
// next line. The value is UTF-8, as the test literals are, not the cp932 that Sjis makes.
void SetCombo(wxWindow* parent, int id, const std::string& utf8) {
  auto* box = wxDynamicCast(parent->FindWindow(id), wxComboBox);
  ASSERT_NE(box, nullptr) << id;
  box->SetValue(wxString::FromUTF8(utf8));
}

// Selects or deselects entry `index` of a multiple-selection list as a click would.
void ToggleRow(wxWindow* page, int index, bool select) {
  // The list is looked up within its page because the column pages share one id for their lists; a
  // search from the dialog could end at another page's list.
  auto* list = wxDynamicCast(page->FindWindow(DlgSlctCondSheetC::ID_PATTERN_LIST), wxListBox);
  ASSERT_NE(list, nullptr);
  if (select) {
    list->SetSelection(index);
  } else {
    list->Deselect(index);
  }
  // Setting a selection from code sends no event in wxWidgets, so the event a click would cause is
  // built by hand. Without it the sheet would not learn of the change, and neither the "?" rule
  // nor the preview would follow.
  wxCommandEvent event(wxEVT_LISTBOX, DlgSlctCondSheetC::ID_PATTERN_LIST);
  event.SetInt(index);
  event.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(event);
}

// Indexes come back in ascending order, whatever the order of the clicks. An absent list gives an
// empty vector, which fails the comparisons with {1} and {4} rather than crashing.
std::vector<int> Selected(wxWindow* page) {
  auto* list = wxDynamicCast(page->FindWindow(DlgSlctCondSheetC::ID_PATTERN_LIST), wxListBox);
  std::vector<int> out;
  if (list == nullptr) return out;
  for (unsigned i = 0; i < list->GetCount(); ++i)
    if (list->IsSelected(static_cast<int>(i))) out.push_back(static_cast<int>(i));
  return out;
}

// Builds one answer column from pairs of category letter and answer text, in the order given. A
// category may come twice, as 'C' does in the first column of the sheet test; nothing is merged
// here.
FDScnAnswerC Column(std::vector<std::pair<char, std::string>> answers) {
  FDScnAnswerC column;
  for (const auto& [category, text] : answers) {
    EXPANS_ITEM item;
    item.flag1 = category;
    item.text1 = text;
    column.AddExpected(item);
  }
  return column;
}

TEST(MessageBoxWithLabels, LabelsSizeTheButtonsAndTheAnswerIsTheButton) {
  struct Row {
    const char* name;
    const char* ok;      // null: none given
    const char* cancel;
    int press;
    const char* want_ok;
    const char* want_cancel;
  } rows[] = {
      {"labels of the caller", "削除して保存する", "修正する", wxID_OK, "削除して保存する", "修正する"},
      {"null labels", nullptr, nullptr, wxID_CANCEL, "OK", "ｷｬﾝｾﾙ"},
      {"empty labels", "", "", wxID_OK, "OK", "ｷｬﾝｾﾙ"},
  };
  // Carries the width of a plain "OK" button out of the loop for the comparison after it. It is
  // set by the row with null labels, so that row must stay in the table.
  int narrow_width = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DlgMessageBoxC box(nullptr);
    // The null check comes before the conversion, since a null pointer is not a string to convert.
    // The two strings are locals of the loop body, so the pointers handed to SetTexts stay valid
    // until the dialog has closed.
    const std::string ok = row.ok ? Sjis(row.ok) : "";
    const std::string cancel = row.cancel ? Sjis(row.cancel) : "";
    box.SetTexts(Sjis("一行目\n二行目"), row.ok ? &ok : nullptr, row.cancel ? &cancel : nullptr);
    int ok_width = 0;
    vt_test::ModalSteps steps;
    // The step has to be queued before DoModal, which does not return until the dialog ends. It
    // runs inside that call, so its references to the row, to ok_width and to the other locals are
    // still good.
    steps.Then([&](wxDialog* d) {
      EXPECT_EQ(Label(d, wxID_OK), row.want_ok);
      EXPECT_EQ(Label(d, wxID_CANCEL), row.want_cancel);
      wxWindow* text = d->FindWindow(DlgMessageBoxC::ID_TEXT);
      const wxRect ok_rect = d->FindWindow(wxID_OK)->GetRect();
      EXPECT_GT(ok_rect.y, text->GetRect().GetBottom()) << "the buttons stand below both lines";
      EXPECT_GT(text->GetSize().y, 2 * d->GetCharHeight()) << "two lines high";
      ok_width = ok_rect.width;
      vt_test::Click(d, row.press);
    });
    EXPECT_EQ(box.DoModal(), row.press);
    EXPECT_TRUE(steps.done());
    // The row with empty labels shows "OK" too but leaves the width alone: a null pointer, not the
    // text on the button, decides which row is measured.
    if (row.ok == nullptr) narrow_width = ok_width;
  }
  // A label longer than the button makes it wider than a plain "OK".
  DlgMessageBoxC box(nullptr);
  const std::string long_label = Sjis("とても長いボタンの名前を付けたときの幅");
  box.SetTexts("x", &long_label, nullptr);
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    // The first check shows the button growing with its label. The second shows the dialog growing
    // with it: its client area has to be wider than both buttons together, or they could not stand
    // side by side.
    EXPECT_GT(d->FindWindow(wxID_OK)->GetSize().x, narrow_width);
    EXPECT_GT(d->GetClientSize().x, d->FindWindow(wxID_OK)->GetSize().x + d->FindWindow(wxID_CANCEL)->GetSize().x);
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_EQ(box.DoModal(), wxID_CANCEL);
}

TEST(ConditionPickers, TheSinglePickerBuildsOneComparison) {
  DlgSlctCondAloneC picker(nullptr);
  vt_test::ModalSteps steps;
  // The picker joins left side, operator and right side. The compound left side "I01+I02" comes
  // back in parentheses, so the comparison applies to the sum as a whole, while the plain "10"
  // stays as typed: "(I01+I02)=10".
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(Label(d, wxID_OK), "追加");
    EXPECT_EQ(Label(d, wxID_CANCEL), "終わる");
    SetCombo(d, DlgSlctCondAloneC::ID_LEFT, "I01+I02");
    auto* op = wxDynamicCast(d->FindWindow(DlgSlctCondAloneC::ID_OPERATOR), wxComboBox);
    ASSERT_NE(op, nullptr);
    op->SetSelection(2);  // "="
    SetCombo(d, DlgSlctCondAloneC::ID_RIGHT, "10");
    vt_test::Click(d, wxID_OK);
  });
  ASSERT_EQ(picker.ShowModal(), wxID_OK);
  EXPECT_EQ(picker.GetText(), "(I01+I02)=10");
}

TEST(ConditionPickers, TheSheetGivesTheActivePagesCondition) {
  FDScnAnssC columns;
  const FDScnAnswerC first = Column({{'C', "x"}, {'A', "y"}, {'C', "z"}});
  const FDScnAnswerC second = Column({{'C', "p"}, {'B', "q"}});
  columns.AddCopy(&first);
  columns.AddCopy(&second);
  columns.AddCopy(&second);

  // Untouched: "?" for every column.
  {
    DlgSlctCondSheetC sheet(Sjis("条件設定"), "", &columns, nullptr);
    // Three columns give three pages, and the special page follows as the fourth, so its
    // zero-based index is 3 in the rows further down.
    EXPECT_EQ(sheet.PageCount(), 4);
    vt_test::ModalSteps steps;
    steps.Then([](wxDialog* d) { vt_test::Click(d, wxID_OK); });
    ASSERT_EQ(sheet.ShowModal(), wxID_OK);
    EXPECT_EQ(sheet.GetResult(), "???");
  }
  // A screen without a learning-control file: the special page alone.
  {
    // The recorder has to exist before the sheet is built, because the lookup of the absent file
    // reports through the message interface and a real box would block the test.
    platform::ui::ScopedRecordingUi ui;  // the file cache tells of the missing file
    DlgSlctCondSheetC sheet(Sjis("条件設定"), "d9999999", nullptr, nullptr);
    EXPECT_EQ(sheet.PageCount(), 1);
    vt_test::ModalSteps steps;
    steps.Then([](wxDialog* d) { vt_test::Click(d, wxID_OK); });
    ASSERT_EQ(sheet.ShowModal(), wxID_OK);
    // The special page writes one "C" per column for "all correct". Three columns give "CCC" in
    // the rows below; no columns give no letters at all.
    EXPECT_EQ(sheet.GetResult(), "") << "all correct over no columns";
  }
  // C in the first column, A... B and C in the second, the retry box: the preview follows at once.
  {
    DlgSlctCondSheetC sheet(Sjis("条件設定"), "", &columns, nullptr);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      wxNotebook* book = sheet.Notebook();
      wxWindow* page1 = book->GetPage(0);
      EXPECT_EQ(Label(page1, DlgSlctCondSheetC::ID_PREVIEW), "???");
      // "?" and the named categories exclude each other on a page: choosing a category drops "?",
      // and choosing "?" drops the categories. The three calls go through both directions and
      // leave C selected for the result.
      ToggleRow(page1, 1, true);  // C while "?" is selected: "?" goes
      EXPECT_EQ(Selected(page1), std::vector<int>{1});
      ToggleRow(page1, 4, true);  // "?" again: C goes
      EXPECT_EQ(Selected(page1), std::vector<int>{4});
      ToggleRow(page1, 1, true);
      book->SetSelection(1);
      wxWindow* page2 = book->GetPage(1);
      ToggleRow(page2, 1, true);  // B
      ToggleRow(page2, 0, true);  // C
      // One part per column: "C" from the first page, 'CB' in quotes because two categories are
      // chosen on the second, "?" from the untouched third. B was clicked before C, yet the
      // letters follow the order of the list.
      EXPECT_EQ(Label(page2, DlgSlctCondSheetC::ID_PREVIEW), "C'CB'?");
      auto* retry = wxDynamicCast(d->FindWindow(DlgSlctCondSheetC::ID_RETRY), wxCheckBox);
      ASSERT_NE(retry, nullptr);
      retry->SetValue(true);
      // As with the list, SetValue on a check box sends no event, so one is made by hand. The
      // preview then gains its leading "R" while the parts for the columns stay as they were.
      wxCommandEvent click(wxEVT_CHECKBOX, DlgSlctCondSheetC::ID_RETRY);
      click.SetEventObject(retry);
      retry->GetEventHandler()->ProcessEvent(click);
      EXPECT_EQ(Label(page2, DlgSlctCondSheetC::ID_PREVIEW), "RC'CB'?");
      vt_test::Click(d, wxID_OK);
    });
    ASSERT_EQ(sheet.ShowModal(), wxID_OK);
    EXPECT_EQ(sheet.GetResult(), "RC'CB'?");
  }
  // The special page closes the sheet with its own form.
  struct Row {
    const char* name;
    int radio;
    const char* want;
  } rows[] = {{"all correct", kSpecialAllCorrect, "CCC"}, {"time out", kSpecialTimeOut, "T"},
              {"categories", kSpecialCategories, "='C'>2"}};
  // The last constructor argument opens the sheet on page 3, the special page. The sheet answers
  // for the page that is active at OK, so no page has to be turned here.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DlgSlctCondSheetC sheet(Sjis("条件設定"), "", &columns, nullptr, 3);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      wxWindow* special = sheet.Notebook()->GetPage(3);
      EXPECT_EQ(sheet.Notebook()->GetPageText(3).utf8_string(), "特別");
      // The categories form needs an operator and a number besides its radio button. Operator
      // entry 1 is ">" and the typed number is 2, which gives "='C'>2"; the other two forms need
      // nothing but the button.
      if (row.radio == kSpecialCategories) {
        auto* op = wxDynamicCast(special->FindWindow(1631), wxComboBox);
        ASSERT_NE(op, nullptr);
        op->SetSelection(1);  // ">"
        SetCombo(special, 1632, "2");
      }
      auto* radio = wxDynamicCast(special->FindWindow(row.radio), wxRadioButton);
      ASSERT_NE(radio, nullptr);
      radio->SetValue(true);
      vt_test::Click(d, wxID_OK);
    });
    ASSERT_EQ(sheet.ShowModal(), wxID_OK);
    EXPECT_EQ(sheet.GetResult(), row.want);
  }
}

// Every drop-down box of both pickers, each operator chosen through the toolkit as a click on the
// list chooses it: the box shows the operator it holds, and every box, label and entry of the
// picker shows whole (a box too narrow for the toolkit's own frame showed nothing at all).
TEST(ConditionPickers, EveryOperatorBoxShowsTheOperatorChosen) {
  FDScnAnssC columns;
  const FDScnAnswerC first = Column({{'C', "x"}, {'A', "y"}});
  columns.AddCopy(&first);
  struct Box {
    const char* name;
    bool sheet;
    int id;
  } boxes[] = {{"single picker", false, DlgSlctCondAloneC::ID_OPERATOR},
               {"special page, categories", true, 1631},
               {"special page, variables", true, 1634}};
  for (const Box& box : boxes) {
    for (const char* op : {"<", ">", "=", "!"}) {
      SCOPED_TRACE(std::string(box.name) + " " + op);
      std::unique_ptr<wxDialog> dialog;
      // One column makes two pages, so page index 1 is the special page that holds both of the
      // sheet's operator boxes. The pointer to the base class lets the two kinds of picker share
      // the step below.
      if (box.sheet)
        dialog = std::make_unique<DlgSlctCondSheetC>(Sjis("条件設定"), "", &columns, nullptr, 1);
      else
        dialog = std::make_unique<DlgSlctCondAloneC>(nullptr);
      vt_test::ModalSteps steps;
      steps.Then([&](wxDialog* d) {
        auto* combo = wxDynamicCast(d->FindWindow(box.id), wxComboBox);
        ASSERT_NE(combo, nullptr);
        const int index = combo->FindString(op, true);
        ASSERT_NE(index, wxNOT_FOUND);
        // The choice goes through GTK and not through the wxComboBox methods, so the toolkit's own
        // change handling runs as it does for a user. The yield after it lets pending events
        // finish before the text and the layout are judged.
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo->GetHandle()), index);
        wxYield();
        EXPECT_EQ(combo->GetValue().utf8_string(), op);
        EXPECT_TRUE(vt_test::ShowsItsTextsWhole(d));
        d->EndModal(wxID_CANCEL);
      });
      // The step ends the dialog with cancel, so the return value tells nothing. What counts is
      // that the step ran, which done() confirms; otherwise the expectations inside it could be
      // skipped unnoticed.
      dialog->ShowModal();
      EXPECT_TRUE(steps.done());
    }
  }
}

// Writes every record in the order it came.
class RecordingUndo : public FlowUndoRecorderI {
 public:
  // Each call leaves one short line of text, so a test can compare a whole undo step, including
  // its order, with a plain list. Arguments without a place in the line, such as the explanation
  // of an added condition, are not checked through it.
  std::vector<std::string> lines;
  void BeginStep(int type) override { lines.push_back("begin " + std::to_string(type)); }
  void EndStep(bool commit) override { lines.push_back(commit ? "keep" : "drop"); }
  void RecordTargetBox(const DDSuperC& item) override { lines.push_back("target " + item.GetName()); }
  void RecordAddBranchCondition(const DDSuperC&, const std::string& expression, const std::string&,
                                const std::string&, std::uint32_t) override {
    lines.push_back("add " + expression);
  }
  void RecordDeleteBranchCondition(const DDSuperC&, int index) override {
    lines.push_back("delete " + std::to_string(index));
  }
  void RecordMoveBranchCondition(int from, int to) override {
    lines.push_back("move " + std::to_string(from) + ">" + std::to_string(to));
  }
};

// Types `text` into column `column` of the grid's new-entry line and commits it.
void TypeNewLine(DlgEditConditionWxC& dialog, int column, const std::string& text) {
  // The new-entry line is the last row of the grid, below the otherwise row, hence rows() - 1. The
  // editor window is fetched after BeginEdit has opened it. EndEdit may itself run a modal dialog,
  // as it does for the text "other", so a step for that must be queued beforehand.
  CtrlSpSheetC& grid = dialog.Grid()->grid();
  grid.BeginEdit(column, grid.rows() - 1);
  auto* editor = wxDynamicCast(dialog.Grid()->editorWindow(), wxTextCtrl);
  ASSERT_NE(editor, nullptr);
  editor->SetValue(platform::ui::ToWx(text));
  grid.EndEdit();
}

// Clearing first leaves one row selected, the one the next button press is meant to act on. The
// grid takes the column before the row.
void SelectRow(DlgEditConditionWxC& dialog, int row) {
  dialog.Grid()->grid().ClearSelection();
  dialog.Grid()->grid().SelectCell(0, row);
}

// Flattens the conditions to "[expression|explanation]" in their order, so that one string
// comparison checks content, order and number together.
std::string Conditions(const DDBranchC& branch) {
  std::string text;
  for (const BRANCH_CONDITION& c : branch.Conditions()) text += "[" + c.expression + "|" + c.explanation + "]";
  return text;
}

class ConditionDialogs : public ::testing::Test {
 protected:
  ConditionDialogs() { InstallLearningDialogs(); }
  // The body of the destructor runs before the members are destroyed, so the dialogs are removed
  // and the file manager emptied while the course and the recorder still exist. The discard also
  // keeps the decision list that one test sets on a shared control file out of the next test.
  ~ConditionDialogs() override {
    RemoveLearningDialogs();
    GetFileManager().DiscardAll();
  }
  vt_test::CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
};

TEST_F(ConditionDialogs, TheBranchDialogEditsItsWorkingCopyAsOneUndoStep) {
  ASSERT_EQ(GetFlowDialogs(), GetLearningDialogs());
  DDBranchC branch(0, 5, 1);
  branch.SetName("B0000001");
  branch.SetTitle("old");
  branch.AddCondition("A", "a", "", 0);
  branch.AddCondition("Other", Sjis("その他"), "", 21);
  RecordingUndo undo;
  std::unique_ptr<DlgEditConditionBranchC> dialog = GetFlowDialogs()->MakeEditConditionBranch();
  ASSERT_NE(dialog, nullptr);
  dialog->SetData(branch, {}, &undo);

  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    auto* shown = dynamic_cast<DlgEditConditionWxC*>(d);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(d->GetTitle().utf8_string(), "分岐条件の追加/削除");
    auto* name = wxDynamicCast(d->FindWindow(DlgEditConditionWxC::ID_NAME), wxTextCtrl);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetValue().utf8_string(), "old");
    name->SetValue("new name");
    TypeNewLine(*shown, 0, "SCR >= 80");
    // The rows are now A, the new SCR condition and the otherwise row: a new entry goes in above
    // the otherwise row, which stays last. That is why the cell in row 2 is read next.
    ASSERT_EQ(shown->Table().Count(), 3);
    std::string cell;
    shown->Grid()->grid().GetCell(0, 2, &cell, nullptr, nullptr);
    EXPECT_EQ(cell, "Z") << "the otherwise row shows Z";
    SelectRow(*shown, 1);
    vt_test::Click(d, DlgEditConditionWxC::ID_UP);
    // The click returns after the nested picker has been worked by its own step and closed. The
    // picked condition then stands in row 2 and the otherwise row moves to 3, the row expected to
    // be selected.
    vt_test::Click(d, DlgEditConditionWxC::ID_PICK);  // the picker's step follows
    EXPECT_EQ(shown->SelectedRow(), 3) << "the last row is selected after a pick";
    TypeNewLine(*shown, 0, "other");  // the question's step follows: to be corrected, nothing added
    EXPECT_EQ(shown->Table().Count(), 4);
    EXPECT_TRUE(shown->Grid()->grid().editing()) << "the editor stays open for the correction";
    shown->Grid()->grid().OnKeyDown(CtrlSpSheetC::Key::Escape);
    EXPECT_FALSE(shown->Grid()->grid().editing());
    EXPECT_EQ(shown->Table().Count(), 4);
    SelectRow(*shown, 1);
    // Copying row 1 puts A_1 directly below it, so the picked condition moves from row 2 to 3.
    // That is the row deleted next, with its answer queued before the click because the question
    // is asked during it.
    vt_test::Click(d, DlgEditConditionWxC::ID_COPY);
    SelectRow(*shown, 3);
    ui.QueueAnswer(platform::ui::IDYES);
    vt_test::Click(d, DlgEditConditionWxC::ID_DELETE);
    SelectRow(*shown, 3);
    // After the deletion the otherwise row is row 3 again. No answer is queued: the dialog refuses
    // without asking, which the count of one recorded box confirms below.
    vt_test::Click(d, DlgEditConditionWxC::ID_DELETE);  // the otherwise row stays
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {  // the single picker
    SetCombo(d, DlgSlctCondAloneC::ID_LEFT, "I01");
    SetCombo(d, DlgSlctCondAloneC::ID_RIGHT, "3");
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) {  // "other" typed: the box with the caller's labels
    EXPECT_EQ(Label(d, wxID_OK), "削除して保存する");
    EXPECT_EQ(Label(d, wxID_CANCEL), "修正する");
    vt_test::Click(d, wxID_CANCEL);
  });
  ASSERT_EQ(dialog->DoModal(nullptr), platform::ui::IDOK);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(ui.boxes().size(), 1u) << "one question, for the one deletion";

  DDBranchC result(0, 5, 1);
  // The list starts with a stray id so that the empty list expected later proves GetData clears
  // what it is given and does not merely append to it.
  FlowIdList removed{99};
  std::string title;
  dialog->GetData(result, removed, title);
  EXPECT_EQ(title, "new" + Sjis("　") + "name");
  EXPECT_TRUE(removed.empty()) << "the deleted row was added in the dialog";
  // The typed "SCR >= 80" loses its blanks as an expression but keeps them, widened to full-width
  // ones, as its explanation. The copy takes over the explanation "a" and gets its own expression,
  // A_1.
  EXPECT_EQ(Conditions(result), "[SCR>=80|SCR" + Sjis("　") + ">=" + Sjis("　") + "80][A|a][A_1|a][Other|" +
                                    Sjis("その他") + "]");
  // The step holds the net change, not each click. An added condition is first recorded at the end
  // and then moved: from A, Other, SCR the move 2>0 gives SCR, A, Other; A_1 is added as row 3 and
  // moved to 2. The condition picked and deleted again leaves no line.
  EXPECT_EQ(undo.lines, (std::vector<std::string>{"begin 10", "target B0000001", "add SCR>=80", "move 2>0",
                                                  "add A_1", "move 3>2", "keep"}));
}

TEST_F(ConditionDialogs, CancelDropsTheStepAndKeepsTheItem) {
  DDBranchC branch(0, 5, 1);
  branch.AddCondition("A", "a", "", 0);
  RecordingUndo undo;
  std::unique_ptr<DlgEditConditionBranchC> dialog = GetFlowDialogs()->MakeEditConditionBranch();
  dialog->SetData(branch, {}, &undo);
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    TypeNewLine(*dynamic_cast<DlgEditConditionWxC*>(d), 0, "B");
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_EQ(dialog->DoModal(nullptr), platform::ui::IDCANCEL);
  // The typed condition B has no "add" line although it was committed to the grid: changes stay in
  // the working copy until OK. The target line ends in a blank because this branch was given no
  // name.
  EXPECT_EQ(undo.lines, (std::vector<std::string>{"begin 10", "target ", "drop"}));
}

TEST_F(ConditionDialogs, TheScreenDialogCopiesTheScreensDecisions) {
  // The control file is taken from the shared file manager under the screen's own name. The list
  // set on this object further down is therefore what the second dialog reads, without anything
  // being written to disk.
  auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, "d0000001");
  ASSERT_TRUE(control);
  DDScreenC screen(0, 3);
  screen.SetName("d0000001");
  screen.AddCondition("Q", "q", "", 0);
  screen.AddCondition("Other", "o", "", 12);

  // The fixture's own decision rows: the first speaks with its message before retry, the second
  // names a message the file does not hold.
  {
    std::unique_ptr<DlgEditConditionC> dialog = GetFlowDialogs()->MakeEditCondition();
    dialog->SetData(screen, {}, nullptr);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      // The copy button asks before it acts. After the yes, Q is gone and the two decision rows
      // stand above the otherwise row. The row whose message is not found stays, with both fields
      // empty.
      ui.QueueAnswer(platform::ui::IDYES);
      vt_test::Click(d, DlgEditConditionWxC::ID_FROM_ANSWERS);
      const auto& rows = dynamic_cast<DlgEditConditionWxC*>(d)->Table().Rows();
      ASSERT_EQ(rows.size(), 3u);
      EXPECT_EQ(rows[0].expression, "Q01=1");
      EXPECT_EQ(rows[0].explanation, "a, b, c");
      EXPECT_EQ(rows[1].expression, "");
      EXPECT_EQ(rows[1].explanation, "");
      EXPECT_EQ(rows[2].expression, "Other");
      vt_test::Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(dialog->DoModal(nullptr), platform::ui::IDCANCEL);
  }

  std::vector<DECISION_INFO> decisions(4);
  decisions[0].condition = "C";
  decisions[0].message_before_retry = 1;
  decisions[1].condition = "N";
  decisions[1].message_before_retry = 50;  // no such message: the final one speaks
  decisions[1].final_message = 2;
  decisions[2].condition = "Z";
  decisions[3].condition = "X";
  control->SetControlList(decisions);

  std::string picked;
  std::unique_ptr<DlgEditConditionC> dialog = GetFlowDialogs()->MakeEditCondition();
  ASSERT_NE(dialog, nullptr);
  dialog->SetData(screen, {}, nullptr);
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d->FindWindow(DlgEditConditionWxC::ID_NAME), nullptr) << "no name in the screen dialog";
    wxWindow* copy = d->FindWindow(DlgEditConditionWxC::ID_FROM_ANSWERS);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsShown());
    ui.QueueAnswer(platform::ui::IDYES);
    vt_test::Click(d, DlgEditConditionWxC::ID_FROM_ANSWERS);
    // The click opens the condition sheet inside this step and returns when the next step has
    // closed it, so the OK after it falls to the outer dialog again.
    vt_test::Click(d, DlgEditConditionWxC::ID_PICK);  // the condition sheet of the screen
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([&](wxDialog* d) {
    auto* sheet = dynamic_cast<DlgSlctCondSheetC*>(d);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(d->GetTitle().utf8_string(), "条件設定");
    EXPECT_GE(sheet->PageCount(), 2) << "a page per answer column of the screen, then the special page";
    vt_test::Click(d, wxID_OK);
    picked = sheet->GetResult();
  });
  ASSERT_EQ(dialog->DoModal(nullptr), platform::ui::IDOK);
  // The untouched sheet gives one "?" per answer column. The test does not fix the number of
  // columns, so it compares with a run of "?" of the same length; the page count above ensures
  // there is at least one.
  EXPECT_EQ(picked, std::string(static_cast<std::size_t>(picked.size()), '?'));
  DDBranchC result(0, 3, 0);
  FlowIdList removed;
  dialog->GetData(result, removed);
  // Of the four decisions, C and N become conditions, while Z and X give no rows of their own. The
  // picked condition serves as its own explanation, and the otherwise row now reads その他 instead of
  // "o".
  EXPECT_EQ(Conditions(result), "[C|" + Sjis("はじめのメッセージ") + "][N|<IMG" + Sjis("　") +
                                    "SRC=\"obj00001.png\">" + Sjis("よくできました") + "][" + picked + "|" + picked + "][Other|" +
                                    Sjis("その他") + "]");
  // Both original ids are reported, that of the otherwise row included: copying replaces the old
  // conditions and does not match them with the new ones.
  EXPECT_EQ(removed, (FlowIdList{0, 12}));
}

}  // namespace
