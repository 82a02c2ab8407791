// The screen-group and course-jump property dialogs as the course tree runs them through the
// installed learning dialogs: what they show for the values given and what OK gives back after the
// author's clicks.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>

#include "core/gui/dlgctrl.h"
#include "learning/gui/flowpropsdlg.h"
#include "learning/gui/jumpcoursedlg.h"
#include "learning/gui/learningdialogs.h"
#include "learning/jumpcourse.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"

namespace {

using platform::text::Sjis;
using vt_test::ChooseItem;
using vt_test::Tick;

// Puts UTF-8 text into a text box. wxTextCtrl::SetValue also raises the text event, so the
// dialog's own handler has already run when Type returns; the number checks below rely on that. A
// failed assertion leaves only this helper, and the calling test goes on.
void Type(wxDialog* dialog, int id, const std::string& utf8) {
  auto* edit = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(utf8));
}

std::string Text(wxDialog* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(item)) return edit->GetValue().utf8_string();
  return item == nullptr ? "<none>" : item->GetLabel().utf8_string();
}

// Accepts either kind of button because both dialogs mix them. ASSERT macros need a void function,
// so an unknown id is recorded with ADD_FAILURE and then reads as false.
bool Checked(wxDialog* dialog, int id) {
  if (auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id))) return box->GetValue();
  if (auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(id))) return radio->GetValue();
  ADD_FAILURE() << "no check box or radio button " << id;
  return false;
}

bool Enabled(wxDialog* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  EXPECT_NE(item, nullptr) << id;
  return item != nullptr && item->IsEnabled();
}

// Selects a radio button as a click would. SetValue on a radio button raises no event, so the
// event is built here and processed at once; without it the dialog would not enable or refill the
// controls that depend on the choice.
void Pick(wxDialog* dialog, int id) {
  auto* radio = wxDynamicCast(dialog->FindWindow(id), wxRadioButton);
  ASSERT_NE(radio, nullptr) << id;
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetInt(1);
  event.SetEventObject(radio);
  radio->GetEventHandler()->ProcessEvent(event);
}

// Lists the choice's entries in order. A missing control yields an empty list and no failure of
// its own, so callers compare against a full list or a size.
std::vector<std::string> Items(wxDialog* dialog, int id) {
  std::vector<std::string> items;
  if (auto* choice = wxDynamicCast(dialog->FindWindow(id), wxChoice))
    for (unsigned i = 0; i < choice->GetCount(); ++i) items.push_back(choice->GetString(i).utf8_string());
  return items;
}

// Installs the learning dialogs for one test and takes them away again. The destructor body runs
// before the members are destroyed, so the file manager discards its files while the course
// fixture still exists.
class PropertyDialogsTest : public ::testing::Test {
 protected:
  PropertyDialogsTest() { InstallLearningDialogs(); }
  ~PropertyDialogsTest() override {
    RemoveLearningDialogs();
    GetFileManager().DiscardAll();
  }
  // Valid only while the dialogs are installed, which the constructor and destructor guarantee for
  // the body of a test.
  CourseTreeDialogsI& Dialogs() { return *GetLearningDialogs(); }

  vt_test::CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
};

TEST_F(PropertyDialogsTest, TheCourseTreeFindsBothPropertyDialogs) {
  EXPECT_TRUE(Dialogs().HasDialog(CourseTreeDialogsI::kFlowPropertiesDialog));
  EXPECT_TRUE(Dialogs().HasDialog(CourseTreeDialogsI::kJumpCourseDialog));
}

// A game in a tree call: "ＭＩＲＮ" is not offered, item 3 is selected; the author widens nothing,
// switches random presentation on with a number and names the group with blanks.
TEST_F(PropertyDialogsTest, TheScreenGroupDialogShowsAndReadsBackItsValues) {
  FLOW_PROPERTY_VALUES values;
  values.title = "Group";
  values.path = vt_test::InternalPath(course.native());
  // Goes in as 4 and is shown as entry 3, because one strategy is left out of the list.
  values.strategy = 4;
  values.entryText = "in";
  values.exitText = "out";
  values.goals = {GOAL_INFO{"goal", "", "", "", "ce"}};
  values.categories = {"cat"};
  // With this mode and count the dialog opens with the back button ticked and random presentation
  // closed.
  values.repetitionMode = 2;
  values.repetitionCount = 0x8003;
  values.count = 12;
  {
    // The script has to be ready before the dialog runs: a modal call returns only once the dialog
    // is closed, so the clicks and checks must happen inside it.
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      EXPECT_EQ(d->GetTitle().utf8_string(), "画面群ﾌﾟﾛﾊﾟﾃｨ - Group") << "the caption names the screen group";
      const std::vector<std::string> strategies{"", "個別教授（ﾁｭｰﾄﾘｱﾙ）", "練習・演習（ﾄﾞﾘﾙ）",
                                                "ゲーム・シミュレーション", "問合せ"};
      EXPECT_EQ(Items(d, DlgPropFlowWxC::ID_STRATEGY), strategies);
      EXPECT_EQ(GetComboCurSel(d, DlgPropFlowWxC::ID_STRATEGY), 3);
      EXPECT_EQ(Text(d, DlgPropFlowWxC::ID_NAME), "Group");
      EXPECT_FALSE(Text(d, DlgPropFlowWxC::ID_PLACE).empty());
      EXPECT_EQ(Text(d, DlgPropFlowWxC::ID_COUNT), "/ 12");
      EXPECT_TRUE(Checked(d, DlgPropFlowWxC::ID_BACK));
      EXPECT_FALSE(Enabled(d, DlgPropFlowWxC::ID_RANDOM)) << "the back button closes random presentation";
      EXPECT_FALSE(Enabled(d, DlgPropFlowWxC::ID_NUMBER));
      // Back and random presentation exclude each other: whichever is ticked disables the other,
      // so the first must be cleared before the second can be ticked.
      Tick(d, DlgPropFlowWxC::ID_BACK, false);
      EXPECT_TRUE(Enabled(d, DlgPropFlowWxC::ID_RANDOM));
      Tick(d, DlgPropFlowWxC::ID_RANDOM, true);
      EXPECT_FALSE(Enabled(d, DlgPropFlowWxC::ID_BACK));
      EXPECT_TRUE(Enabled(d, DlgPropFlowWxC::ID_NUMBER));
      EXPECT_TRUE(Checked(d, DlgPropFlowWxC::ID_ALL));
      Pick(d, DlgPropFlowWxC::ID_SOME);
      // The number is corrected while typing, not at OK: with 12 questions 30 becomes 12, an empty
      // box becomes 1, and 7 lies between the limits and stays.
      Type(d, DlgPropFlowWxC::ID_NUMBER, "30");
      EXPECT_EQ(Text(d, DlgPropFlowWxC::ID_NUMBER), "12") << "no more than the group's questions";
      Type(d, DlgPropFlowWxC::ID_NUMBER, "");
      EXPECT_EQ(Text(d, DlgPropFlowWxC::ID_NUMBER), "1");
      Type(d, DlgPropFlowWxC::ID_NUMBER, "7");
      // The ASCII blanks typed here come back as full-width blanks in the CP932 title.
      Type(d, DlgPropFlowWxC::ID_NAME, "たし算 の 練習");
      Type(d, DlgPropFlowWxC::ID_ENTRY, "entry");
      vt_test::Click(d, wxID_OK);
    });
    ASSERT_TRUE(Dialogs().RunFlowPropertiesDialog(values));
    // Shows that the script ran to its end; otherwise its expectations might never have been
    // checked.
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(values.title, Sjis("たし算　の　練習"));
    EXPECT_EQ(values.strategy, 3) << "the index as shown; the tree stores 4";
    EXPECT_EQ(values.entryText, "entry");
    EXPECT_EQ(values.exitText, "out");
    // Random presentation with a limited number replaces the old pair 2 and 0x8003 by 1 and the
    // plain number 7.
    EXPECT_EQ(values.repetitionMode, 1);
    EXPECT_EQ(values.repetitionCount, 7);
    // Goals and categories were not touched in the dialog and must survive OK. The size is
    // asserted first because the next line reads element 0.
    ASSERT_EQ(values.goals.size(), 1u);
    EXPECT_EQ(values.goals[0].text, "goal");
    EXPECT_EQ(values.categories, StringList{"cat"});
  }

  // Cancel gives nothing back.
  const FLOW_PROPERTY_VALUES before = values;
  vt_test::ModalSteps cancel;
  cancel.Then([](wxDialog* d) {
    // The edit makes the check meaningful: a dialog that wrote values back while typing would
    // leave "other" in the title.
    Type(d, DlgPropFlowWxC::ID_NAME, "other");
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_FALSE(Dialogs().RunFlowPropertiesDialog(values));
  EXPECT_EQ(values.title, before.title);
}

TEST_F(PropertyDialogsTest, TheJumpDialogShowsEverythingInheritedForAllAndNothing) {
  // An empty text and any of these spellings mean the same, and each comes back as lower-case
  // "all". The text box stays empty instead of showing the word.
  for (const char* inherit : {"all", "", "ALL"}) {
    SCOPED_TRACE(inherit);
    vt_test::ModalSteps steps;
    steps.Then([](wxDialog* d) {
      EXPECT_EQ(d->GetTitle().utf8_string(), "他の教材へジャンプ");
      EXPECT_TRUE(Checked(d, DlgPropJumpCourseWxC::ID_ALL));
      EXPECT_FALSE(Enabled(d, DlgPropJumpCourseWxC::ID_TEXT));
      EXPECT_FALSE(Enabled(d, DlgPropJumpCourseWxC::ID_SOURCE));
      EXPECT_EQ(Text(d, DlgPropJumpCourseWxC::ID_TEXT), "");
      vt_test::Click(d, wxID_OK);
    });
    std::string target = "Other", text = inherit;
    ASSERT_TRUE(Dialogs().RunJumpCourseDialog(target, text));
    EXPECT_EQ(text, "all");
    EXPECT_EQ(target, "Other");
  }
}

// Partial inheritance built from the lists: G03 to G07 into the same I numbers, then all I into
// themselves; line breaks typed into the box are stored as commas.
TEST_F(PropertyDialogsTest, TheJumpDialogBuildsEntriesAndStoresThemOnOneLine) {
  // The target course beside the current one names the label.
  vt_test::WriteFileBytes(course.dir() / "Other" / "course.cap", "[COMMON]\r\nCOURSE=" + Sjis("隣の教材") + "\r\n");
  // Both strings are input and output. A text that is neither empty nor "all" opens the dialog on
  // partial inheritance with its entries in the box.
  std::string target = "Other", text = "C16";
  {
    vt_test::ModalSteps steps;
    steps.Then([](wxDialog* d) {
      EXPECT_EQ(Text(d, DlgPropJumpCourseWxC::ID_TITLE), "隣の教材");
      EXPECT_TRUE(Checked(d, DlgPropJumpCourseWxC::ID_PARTIAL));
      EXPECT_EQ(Text(d, DlgPropJumpCourseWxC::ID_TEXT), "C16");
      EXPECT_TRUE(Checked(d, DlgPropJumpCourseWxC::ID_GOALS));
      // The first entry stands for the whole family and is selected at the start, which is why the
      // range end is closed until a single number is chosen.
      EXPECT_EQ(Items(d, DlgPropJumpCourseWxC::ID_SOURCE).size(), 51u);
      EXPECT_FALSE(Enabled(d, DlgPropJumpCourseWxC::ID_RANGE_END)) << "a whole family has no range";
      EXPECT_EQ(Items(d, DlgPropJumpCourseWxC::ID_TARGET).size(), 144u);
      ChooseItem(d, DlgPropJumpCourseWxC::ID_SOURCE, "G03");
      EXPECT_TRUE(Enabled(d, DlgPropJumpCourseWxC::ID_RANGE_END));
      ChooseItem(d, DlgPropJumpCourseWxC::ID_RANGE_END, "G07");
      ChooseItem(d, DlgPropJumpCourseWxC::ID_TARGET, "Ixxの同じ番号へ");
      vt_test::Click(d, DlgPropJumpCourseWxC::ID_ADD);
      EXPECT_EQ(Text(d, DlgPropJumpCourseWxC::ID_TEXT), "C16,G0307=I03");
      Pick(d, static_cast<int>(DlgPropJumpCourseWxC::ID_GOALS) + static_cast<int>(kJumpI));
      EXPECT_EQ(Items(d, DlgPropJumpCourseWxC::ID_SOURCE).size(), 57u);
      // Nothing is chosen after the switch, so the lists' starting entries apply: the whole family
      // into itself. That is written as the full range 01 to 56 with no "=" part.
      vt_test::Click(d, DlgPropJumpCourseWxC::ID_ADD);
      EXPECT_EQ(Text(d, DlgPropJumpCourseWxC::ID_TEXT), "C16,G0307=I03,I0156");
      // The author breaks a line in the box.
      auto* text = wxDynamicCast(d->FindWindow(DlgPropJumpCourseWxC::ID_TEXT), wxTextCtrl);
      // One break separates U01 from the entries before it and two follow it. Only the first
      // becomes a comma; the empty lines at the end must not leave empty entries behind.
      text->SetValue(text->GetValue() + "\nU01\n\n");
      vt_test::Click(d, wxID_OK);
    });
    ASSERT_TRUE(Dialogs().RunJumpCourseDialog(target, text));
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(target, "Other");
    EXPECT_EQ(text, "C16,G0307=I03,I0156,U01");
  }

  // Back to everything: "all".
  vt_test::ModalSteps all;
  all.Then([](wxDialog* d) {
    // Starts from the partial text stored above. Choosing everything closes the Add button, and OK
    // drops the four entries in favour of the single word.
    Pick(d, DlgPropJumpCourseWxC::ID_ALL);
    EXPECT_FALSE(Enabled(d, DlgPropJumpCourseWxC::ID_ADD));
    vt_test::Click(d, wxID_OK);
  });
  ASSERT_TRUE(Dialogs().RunJumpCourseDialog(target, text));
  EXPECT_EQ(text, "all");
}

}  // namespace
