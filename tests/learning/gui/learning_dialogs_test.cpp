// The learning dialogs as the author meets them: the screen learning-control dialog run through
// the screen-property interface, a code chosen through the guideline and contents dialogs, the
// detail dialog, the selection sheet, and the installation into the program's interfaces.
#include "learning/gui/learningdialogs.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/gui/dlgctrl.h"
#include "core/inifile.h"
#include "course/gui/courseinfo_dialog.h"
#include "learning/gui/lecturedlgs.h"
#include "learning/gui/scnexplaindlg.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/learning/guideline_fixture.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"

namespace {

using platform::text::Sjis;
using vt_test::Tick;

void SetText(wxDialog* dialog, int id, const std::string& utf8) {
  auto* edit = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(utf8));
}

// Chooses row `index` of list `id` as a click would.
void ChooseRow(wxDialog* dialog, int id, int index) {
  auto* list = wxDynamicCast(dialog->FindWindow(id), wxListBox);
  ASSERT_NE(list, nullptr) << id;
  ASSERT_LT(index, static_cast<int>(list->GetCount())) << id;
  list->SetSelection(index);
  wxCommandEvent event(wxEVT_LISTBOX, id);
  event.SetInt(index);
  event.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(event);
}

std::vector<std::string> Rows(wxDialog* dialog, int id) {
  std::vector<std::string> rows;
  auto* list = wxDynamicCast(dialog->FindWindow(id), wxListBox);
  if (list == nullptr) return rows;
  for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i).utf8_string());
  return rows;
}

std::string Label(wxDialog* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  return item == nullptr ? "<none>" : item->GetLabel().utf8_string();
}

// The background and sound dialogs as a script: the background becomes green, the sound a file.
class ScriptedContentDialogs : public ContentDialogsI {
 public:
  ScriptedContentDialogs() : previous_(SetContentDialogs(this)) {}
  ~ScriptedContentDialogs() override { SetContentDialogs(previous_); }
  std::string sound_file;
  bool PickTextColor(OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO& background, const std::string&) override {
    background.kind = 1;
    background.color = RGB(0, 128, 0);
    return true;
  }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO& sound) override {
    sound.file = sound_file;
    sound.play_once = 1;
    return true;
  }
  bool EditAnswerText(OwnerWindow, std::string&) override { return false; }
  bool EditUrl(OwnerWindow, UrlValues&, bool) override { return false; }
  bool EditObject(OwnerWindow, ObjectValues&, bool) override { return false; }

 private:
  ContentDialogsI* previous_;
};

class LearningDialogsTest : public ::testing::Test {
 protected:
  LearningDialogsTest() { InstallLearningDialogs(); }
  ~LearningDialogsTest() override {
    RemoveLearningDialogs();
    GetFileManager().DiscardAll();
  }

  SCN_EXPLAIN_DATA Data() const {
    SCN_EXPLAIN_DATA data;
    data.title = Sjis("はじめ");
    data.screenId = "d0000001";
    data.attribute = 'Q';
    data.blockTime = 5;
    data.waitTime = 7;
    data.freeText = "free";
    data.code = "jp000000000000";
    return data;
  }

  vt_test::GuidelineFixture guideline;
  vt_test::CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
};

// The dialog starts from the values given and reads back the boxes by its rules after OK.
TEST_F(LearningDialogsTest, TheLearningControlDialogShowsAndReadsBackItsValues) {
  ASSERT_NE(GetScreenPropertyDialogs(), nullptr);
  std::unique_ptr<DlgPropScnExplainC> dialog = GetScreenPropertyDialogs()->MakeExplainDialog();
  ASSERT_NE(dialog, nullptr);
  struct Row {
    const char* attribute;
    const char* block;
    const char* wait;
    char expected_attribute;
    int expected_block, expected_wait;
  };
  const Row rows[] = {
      {" ", "１２", "1.5", ' ', 12, 2},
      {"", "ab", "", 0, 0, 0},
      {"あ", "-3", "9", 0, -3, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.attribute);
    dialog->SetData(Data());
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      EXPECT_EQ(d->GetTitle().utf8_string(), "学習制御");
      EXPECT_EQ(Label(d, DlgPropScnExplainWxC::ID_CODE), "未設定");
      EXPECT_EQ(GetDlgItemTextStr(d, DlgPropScnExplainWxC::ID_NAME), Sjis("はじめ"));
      EXPECT_EQ(GetDlgItemTextStr(d, DlgPropScnExplainWxC::ID_ATTRIBUTE), "Q");
      EXPECT_EQ(GetDlgItemTextStr(d, DlgPropScnExplainWxC::ID_BLOCK_TIME), "5");
      EXPECT_FALSE(d->FindWindow(DlgPropScnExplainWxC::ID_MEMO)->IsEnabled()) << "no call for the teacher";
      EXPECT_FALSE(d->FindWindow(DlgPropScnExplainWxC::ID_LOOP)->IsEnabled()) << "no sound";
      EXPECT_FALSE(GetDlgItemTextStr(d, DlgPropScnExplainWxC::ID_PLACE).empty());
      Tick(d, DlgPropScnExplainWxC::ID_CALL_TEACHER, true);
      EXPECT_TRUE(d->FindWindow(DlgPropScnExplainWxC::ID_MEMO)->IsEnabled());
      Tick(d, DlgPropScnExplainWxC::ID_NO_RESUME, true);
      SetText(d, DlgPropScnExplainWxC::ID_ATTRIBUTE, row.attribute);
      SetText(d, DlgPropScnExplainWxC::ID_BLOCK_TIME, row.block);
      SetText(d, DlgPropScnExplainWxC::ID_WAIT_TIME, row.wait);
      SetText(d, DlgPropScnExplainWxC::ID_NAME, "新しい名前");
      vt_test::Click(d, wxID_OK);
    });
    ASSERT_EQ(dialog->DoModal(nullptr), platform::ui::IDOK);
    EXPECT_TRUE(steps.done());
    SCN_EXPLAIN_DATA out;
    dialog->GetData(out);
    EXPECT_EQ(out.title, Sjis("新しい名前"));
    EXPECT_EQ(out.attribute, row.expected_attribute);
    EXPECT_EQ(out.blockTime, row.expected_block);
    EXPECT_EQ(out.waitTime, row.expected_wait);
    EXPECT_EQ(out.callTeacher, 1);
    EXPECT_EQ(out.resumeForbidden, 1);
    EXPECT_EQ(out.freeText, "free");
    EXPECT_EQ(out.screenId, "d0000001");
  }
  // The name box keeps at most 57 bytes.
  dialog->SetData(Data());
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    SetText(d, DlgPropScnExplainWxC::ID_NAME, std::string(60, 'n'));
    EXPECT_EQ(GetDlgItemTextStr(d, DlgPropScnExplainWxC::ID_NAME), std::string(57, 'n'));
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_EQ(dialog->DoModal(nullptr), platform::ui::IDCANCEL);
  EXPECT_TRUE(ui.boxes().empty());
}

// "背景" stores the background into the page at once: a cancel afterwards keeps it. "背景音" with
// a movie leaves "連続再生" disabled, with a sound enables it.
TEST_F(LearningDialogsTest, TheBackgroundStaysAfterCancelAndOnlyASoundMayLoop) {
  ScriptedContentDialogs content;
  std::unique_ptr<DlgPropScnExplainC> dialog = GetScreenPropertyDialogs()->MakeExplainDialog();
  dialog->SetData(Data());
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    vt_test::Click(d, DlgPropScnExplainWxC::ID_BACKGROUND);
    content.sound_file = "clip.mpg";
    vt_test::Click(d, DlgPropScnExplainWxC::ID_SOUND);
    EXPECT_FALSE(d->FindWindow(DlgPropScnExplainWxC::ID_LOOP)->IsEnabled());
    content.sound_file = "bell.wav";
    vt_test::Click(d, DlgPropScnExplainWxC::ID_SOUND);
    EXPECT_TRUE(d->FindWindow(DlgPropScnExplainWxC::ID_LOOP)->IsEnabled());
    EXPECT_FALSE(IsDlgItemChecked(d, DlgPropScnExplainWxC::ID_LOOP)) << "the sound plays once";
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_EQ(dialog->DoModal(nullptr), platform::ui::IDCANCEL);
  std::shared_ptr<DHtmlObjC> page = GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, "d0000001");
  ASSERT_NE(page, nullptr);
  BACKGROUND_INFO background;
  page->GetBackground(background);
  EXPECT_EQ(background.kind, 1);
  EXPECT_EQ(background.color, RGB(0, 128, 0));
  EXPECT_TRUE(page->IsModified());
}

// "指導要領" on a screen outside any screen group: the guideline selection, then the contents, and
// the code button shows the code; the detail dialog deletes it again.
TEST_F(LearningDialogsTest, ACodeIsChosenThroughTheGuidelineAndContentsDialogs) {
  std::unique_ptr<DlgPropScnExplainC> dialog = GetScreenPropertyDialogs()->MakeExplainDialog();
  dialog->SetData(Data());
  // Without a main window to name the screen group, the own code is the one to inherit: No.
  ui.QueueAnswer(platform::ui::IDNO);
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    vt_test::Click(d, DlgPropScnExplainWxC::ID_GUIDELINE);
    // The guideline's country is "JP": a country that is "jp" but for its case is kept as it is.
    EXPECT_EQ(Label(d, DlgPropScnExplainWxC::ID_CODE), "JP100203040506");
    // The code display opens the detail; "削除" empties the code, which then shows as unset.
    vt_test::Click(d, DlgPropScnExplainWxC::ID_CODE);
    EXPECT_EQ(Label(d, DlgPropScnExplainWxC::ID_CODE), "未設定");
    vt_test::Click(d, wxID_OK);
  });
  // The school "0" is not in the guideline: the school chooser comes first.
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "学校種選択");
    EXPECT_EQ(Rows(d, DlgLectureSlctSchoolC::ID_LIST), (std::vector<std::string>{"小学校　(平成23年)", "中学校"}));
    ChooseRow(d, DlgLectureSlctSchoolC::ID_LIST, 0);
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "目標選択(小学校)");
    EXPECT_EQ(Label(d, DlgLectureOrgC::ID_HEADING), "小学校(平成23年施行)");
    EXPECT_FALSE(d->FindWindow(wxID_OK)->IsEnabled());
    ChooseRow(d, DlgLectureOrgC::ID_SUBJECTS, 0);
    EXPECT_EQ(Rows(d, DlgLectureOrgC::ID_FIELDS), (std::vector<std::string>{"第3学年", "第4学年"}));
    ChooseRow(d, DlgLectureOrgC::ID_FIELDS, 0);
    EXPECT_TRUE(d->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(d->GetTitle().utf8_string(), "目標選択(小学校/算数/第3学年)");
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "ｺｰﾄﾞ設定");
    ChooseRow(d, DlgLectureCodeC::ID_LEVEL1, 1);
    EXPECT_FALSE(d->FindWindow(DlgLectureCodeC::ID_LEVEL1)->GetToolTipText().empty()) << "a long content";
    ChooseRow(d, DlgLectureCodeC::ID_LEVEL1, 0);
    EXPECT_TRUE(d->FindWindow(DlgLectureCodeC::ID_LEVEL1)->GetToolTipText().empty());
    EXPECT_EQ(Rows(d, DlgLectureCodeC::ID_LEVEL2), (std::vector<std::string>{"たし算", "ひき算"}));
    ChooseRow(d, DlgLectureCodeC::ID_LEVEL2, 0);
    ChooseRow(d, DlgLectureCodeC::ID_LEVEL3, 0);
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "指導要領");
    EXPECT_EQ(Label(d, DlgLectureInfoC::ID_CODE), "JP100203040506");
    EXPECT_EQ(Label(d, DlgLectureInfoC::ID_SUBJECT), "算数");
    EXPECT_EQ(Label(d, DlgLectureInfoC::ID_CONTENT3), "くり上がり");
    EXPECT_EQ(Label(d, DlgLectureInfoC::ID_YEAR), "平成23年施行");
    vt_test::Click(d, DlgLectureDetailC::ID_DELETE);
    EXPECT_EQ(Label(d, DlgLectureInfoC::ID_CODE), "jp000000000000");
    EXPECT_EQ(Label(d, DlgLectureInfoC::ID_SUBJECT), "");
    vt_test::Click(d, wxID_OK);
  });
  ASSERT_EQ(dialog->DoModal(nullptr), platform::ui::IDOK);
  EXPECT_TRUE(steps.done());
  SCN_EXPLAIN_DATA out;
  dialog->GetData(out);
  EXPECT_EQ(out.code, "jp000000000000");
  EXPECT_EQ(GetIniString("CODE", "SUBJECT", "", vt_test::InternalPath(guideline.ini_path())), "2");
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("目標コードを継承しますか？"));
}

// Cancelling the school chooser cancels the guideline selection; the code stays.
TEST_F(LearningDialogsTest, CancellingTheSchoolChooserCancelsTheChoice) {
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "学校種選択");
    vt_test::Click(d, wxID_CANCEL);
  });
  std::string code = "jp000000000000";
  EXPECT_FALSE(DlgPropScnCommonC::EditCode(nullptr, code));
  EXPECT_EQ(code, "jp000000000000");
  EXPECT_TRUE(steps.done());
}

// The selection sheet opens on the current code's tab, or on "1"; "登録" takes the shown tab's code.
TEST_F(LearningDialogsTest, TheSelectionSheetTakesTheShownTab) {
  const StringList codes{"jp100203000000", "jp100204000000", "jp100203040000"};
  struct Row {
    const char* current;
    int opens_on;
  };
  for (const Row& row : {Row{"JP100204000000", 1}, Row{"jp999999999999", 0}}) {
    SCOPED_TRACE(row.current);
    DlgLectureSelectSheetC sheet("pick", nullptr, 0, row.current, codes);
    EXPECT_EQ(sheet.Notebook()->GetPageCount(), 3u);
    EXPECT_EQ(sheet.Notebook()->GetSelection(), row.opens_on);
    EXPECT_EQ(sheet.Notebook()->GetPageText(2), "3");
  }
  LectureDialogsI* dialogs = GetLectureDialogs();
  ASSERT_NE(dialogs, nullptr);
  vt_test::ModalSteps steps;
  steps.Then([](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "ｺｰﾄﾞ選択 - x");
    auto* notebook = dynamic_cast<DlgLectureSelectSheetC*>(d)->Notebook();
    notebook->SetSelection(2);
    EXPECT_EQ(Label(d, wxID_OK), "登録");
    vt_test::Click(d, wxID_OK);
  });
  std::string chosen;
  EXPECT_TRUE(dialogs->PickCode(nullptr, Sjis("ｺｰﾄﾞ選択 - x"), "", codes, chosen));
  EXPECT_EQ(chosen, "jp100203040000");
}

// Installed, the learning dialogs answer the screen properties, the course tree (its rename,
// screen-group and course-jump property dialogs), the flowchart's commands, the screens' rename, the
// code choice and the course information sheet's detail pages; removed, none.
TEST_F(LearningDialogsTest, InstallationFillsEveryInterfaceAndRemovalEmptiesThem) {
  LearningDialogsC* installed = GetLearningDialogs();
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(GetScreenPropertyDialogs(), installed);
  EXPECT_EQ(GetCourseTreeDialogs(), installed);
  EXPECT_EQ(GetLectureDialogs(), &installed->Lecture());
  EXPECT_EQ(GetFlowCommandDialogs(), &installed->FlowCommands());
  EXPECT_TRUE(HasInputNameMaker());
  EXPECT_NE(dynamic_cast<InputNameDialogC*>(MakeInstalledInputName().get()), nullptr);
  EXPECT_NE(dynamic_cast<InputNameDialogC*>(installed->MakeInputName().get()), nullptr);
  EXPECT_TRUE(installed->HasDialog(CourseTreeDialogsI::kRenameDialog));
  for (auto kind : {CourseTreeDialogsI::kQuestionSetWizard})
    EXPECT_FALSE(installed->HasDialog(kind)) << kind;
  for (auto kind : {CourseTreeDialogsI::kFlowPropertiesDialog, CourseTreeDialogsI::kJumpCourseDialog})
    EXPECT_TRUE(installed->HasDialog(kind)) << kind;
  EXPECT_NE(installed->MakeAnsformSheet(), nullptr) << "the answer-area sheet";
  {
    wxFrame frame(nullptr, wxID_ANY, "host");
    DlgCourseInfoDetailC detail(&frame, "jp100203040506");
    auto* panel = dynamic_cast<DlgLectureInfoC*>(detail.FindWindow(DlgCourseInfoDetailC::ID_FRAME));
    ASSERT_NE(panel, nullptr) << "the detail page shows the code panel";
    EXPECT_EQ(panel->GetCode(), "jp100203040506");
    EXPECT_EQ(GetDlgItemTextStr(panel, DlgLectureInfoC::ID_FIELD), Sjis("第3学年"));
  }
  RemoveLearningDialogs();
  EXPECT_EQ(GetLearningDialogs(), nullptr);
  EXPECT_EQ(GetScreenPropertyDialogs(), nullptr);
  EXPECT_EQ(GetCourseTreeDialogs(), nullptr);
  EXPECT_EQ(GetLectureDialogs(), nullptr);
  EXPECT_EQ(GetFlowCommandDialogs(), nullptr);
  EXPECT_FALSE(HasInputNameMaker());
}

// The tree's question-set slot is whatever wizard the program installed: open with one, closed
// without, and the request reaches it unchanged.
TEST_F(LearningDialogsTest, TheQuestionSetSlotForwardsToTheInstalledWizard) {
  LearningDialogsC* installed = GetLearningDialogs();
  ASSERT_NE(installed, nullptr);
  QUESTION_SET_REQUEST request;
  request.flowPath = "C:\\c\\f0000002";
  EXPECT_FALSE(installed->RunQuestionSetWizard(request));
  std::vector<std::string> asked;
  QuestionSetWizardFn before = SetQuestionSetWizard([&asked](const QUESTION_SET_REQUEST& r) {
    asked.push_back(r.flowPath);
    return true;
  });
  EXPECT_TRUE(installed->HasDialog(CourseTreeDialogsI::kQuestionSetWizard));
  EXPECT_TRUE(installed->HasDialog(CourseTreeDialogsI::kRenameDialog)) << "whatever the wizard";
  EXPECT_TRUE(installed->RunQuestionSetWizard(request));
  EXPECT_EQ(asked, std::vector<std::string>{"C:\\c\\f0000002"});
  SetQuestionSetWizard(std::move(before));
  EXPECT_FALSE(installed->HasDialog(CourseTreeDialogsI::kQuestionSetWizard));
}

}  // namespace
