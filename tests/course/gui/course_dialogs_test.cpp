// The new course dialog, the course information sheet and the environment settings dialog under a
// display, each run through its controls on a fixture: the listcourse course (screens with two
// curriculum codes) and a settings folder of its own in a fresh XDG_CONFIG_HOME. The files they
// write are compared byte for byte with hand-written expectations.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "core/appprofile.h"
#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "course/gui/courseinfo_dialog.h"
#include "course/gui/environment_dialog.h"
#include "course/gui/newcourse_dialog.h"
#include "flowfile/flowfilekind.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/gui_click.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using platform::ui::ToWx;
using vt_test::Click;
using vt_test::ClickRoute;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// Runs the dialogs without a user: fields are filled by control id, buttons are clicked through
// their events, and the results are read from the controls, from GetData or from the files
// written. Type uses ChangeValue, which raises no text event, so a dialog sees the text when it
// next reads the field. A wrong id fails the test but ends only Type, not its caller. Refusals go
// to the recording ui_, so a message box never waits for an answer. The file manager, the material
// manager and the profile path belong to the whole process, and TearDown resets them.
void Type(wxWindow& dialog, int id, const std::string& text) {
  auto* entry = dynamic_cast<wxTextEntry*>(dialog.FindWindow(id));
  ASSERT_NE(entry, nullptr) << id;
  entry->ChangeValue(ToWx(text));
}

// The folder chooser, answering with a fixed folder (native) or cancelling.
class FixedChooser : public ChooserRunnerI {
 public:
  // Installs itself and keeps the chooser that was there, which the destructor puts back; it
  // answers only while it is in scope.
  FixedChooser() : previous_(SetChooserRunner(this)) {}
  ~FixedChooser() override { SetChooserRunner(previous_); }
  bool RunFile(const FileChooserRequest&, wxString*) override { return false; }
  // The title is noted before the answer is looked at, so a cancelled call is counted too. On a
  // cancel the caller's string stays untouched.
  bool RunFolder(const FolderChooserRequest& request, wxString* chosen, int*) override {
    titles.push_back(platform::ui::FromWx(request.title));
    if (answer.empty()) return false;
    *chosen = answer;
    return true;
  }
  // Native path to answer with; empty means that the user cancels.
  wxString answer;
  std::vector<std::string> titles;

 private:
  ChooserRunnerI* previous_;
};

// course_, home_ and config_ are built from dir_, so dir_ has to stay above them.
class CourseDialogs : public testing::Test {
 protected:
  void SetUp() override {
    sfs::copy(vt_test::DataFile("listcourse"), course_, sfs::copy_options::recursive);
    // Every screen of the main screen group has its learning-control file, two of them with codes
    // that get detail pages.
    for (const auto& [id, code] : {std::pair{"d0000001", "jp110102000000"}, std::pair{"d0000002", "jp000000000000"},
                                   std::pair{"d0000003", "jp110102000000"}, std::pair{"d0000006", "jp130305000000"}}) {
      // The full path comes first, then the head with the code; the screen's folder is made before
      // the file is saved into it. Of the three different codes the one of zeros gets no page, and
      // jp110102000000 is on two screens but counts once. That leaves two detail pages.
      DScnObjC control;
      control.SetFullPath(InternalPath(course_ / id / "frame.scn"));
      SCN_HEAD_INFO head;
      head.code = code;
      control.SetHeadInfo(head);
      ASSERT_TRUE(control.CreateFolder());
      ASSERT_TRUE(control.Save());
    }
    // Both kinds go into the shared file manager before a test opens the course.
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
    // There is no ORGANID line: the sheet adds one on saving, which the comparison of the file
    // relies on.
    WriteFileBytes(course_ / "course.cap",
                   "[COMMON]\r\nCOURSE=Sums\r\nMAIN=f0000001.flw\r\nTIME=45\r\nEDITION=3\r\nSCREEN=800x600\r\n"
                   "ORGANNAME=School\r\nAUTHOR=Kim\r\nCONTROL=Blue\r\nVIEW=0\r\n");
    // The tab is there to show that the sheet displays it as a blank.
    WriteFileBytes(course_ / "outline.txt", "one\ttab\r\n");
    // The picture's content is the template's name, so a copied ctrl.gif tells where it came from.
    for (const char* name : {"Blue", "標準"}) WriteFileBytes(dir_ / "pool" / "ctrl" / name / "ctrl.gif", name);
    WriteFileBytes(dir_ / "guide" / "Guidance.xml",
                   Sjis("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<guidance><country id=\"jp\">"
                        "<school id=\"A1\"><name>小学校</name></school>"
                        "<school id=\"B1\"><name>中学校</name></school>"
                        "</country></guidance>\n"));
    WriteFileBytes(Yelvo() / "vtnedit.ini", Ini());
    WriteFileBytes(Yelvo() / "Veltrin.ini", "");
    SetProfilePath(InternalPath(Yelvo() / "Veltrin.ini"));
  }
  // The loaded files are dropped and the course closed while its folder still exists; dir_ is
  // destroyed after this.
  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    SetProfilePath("");
  }
  sfs::path Yelvo() const { return dir_ / "cfg" / "yelvo"; }
  std::string Cap() const { return InternalPath(course_ / "course.cap"); }
  // The organisation contains 小学校, so the environment dialog starts at the first school.
  // "DefaultCourseDir" is in mixed case to show that saving keeps an existing key's spelling.
  std::string Ini() const {
    return "[SYSTEM]\r\nItemPoolSystemPath=" + InternalPath(dir_ / "pool") +
           "\r\nDefaultGuidancePath=" + InternalPath(dir_ / "guide") +
           "\r\nserverview=on\r\nCourseUpload=ON\r\nORGANName=" + Sjis("南小学校") +
           "\r\ncontrol=Blue\r\nDefaultCourseDir=\\old\r\n";
  }

  platform::ui::ScopedRecordingUi ui_;
  vt_test::TempDir dir_;
  sfs::path course_ = dir_ / "Course4";
  vt_test::ScopedEnv home_{"HOME", (dir_ / "home").string()};
  vt_test::ScopedEnv config_{"XDG_CONFIG_HOME", (dir_ / "cfg").string()};
};

TEST_F(CourseDialogs, TheNewCourseDialogHandsBackWhatWasEntered) {
  // This folder is there to be refused: the dialog starts with its name.
  sfs::create_directories(dir_ / "courses" / "c0000001");
  const std::string courses = InternalPath(dir_ / "courses");
  auto* dialog = new DlgCreateCourseC(nullptr);
  NEW_COURSE_INFO start;
  start.directory = courses;
  start.folder_name = "c0000001";
  start.author = "Kim";
  // The data is set before InitDialog, which fills the controls from it. Size and time are not
  // given, so the fields show 800x600 and 0 from a fresh NEW_COURSE_INFO.
  dialog->SetData(start);
  dialog->InitDialog();
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgCreateCourseC::ID_SIZE), "800x600");
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgCreateCourseC::ID_AUTHOR), "Kim");
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgCreateCourseC::ID_TIME), "0");

  // "その他" asks for the size; a list item is read as it stands.
  int asked = 0;
  // Stands in for the dialog that would ask for the size, and counts how often it is called.
  dialog->SetOtherSizeAsker([&](int& w, int& h) {
    ++asked;
    w = 1280;
    h = 720;
    return true;
  });
  dialog->OnSizeChosen(5);
  // Lets pending events run before the field is read.
  wxYield();
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgCreateCourseC::ID_SIZE), "1280x720");
  dialog->OnSizeChosen(4);
  wxYield();
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgCreateCourseC::ID_SIZE), "1024x768");
  EXPECT_EQ(asked, 1);

  // The browse button writes the chosen folder; a cancelled chooser leaves the field.
  {
    // The first click finds no answer and counts as a cancel, so the field keeps its folder. The
    // second gets one. At the end of the block the former chooser is back.
    FixedChooser chooser;
    Click(dialog, DlgCreateCourseC::ID_BROWSE, ClickRoute::kThroughButton);
    EXPECT_EQ(GetDlgItemTextStr(dialog, DlgCreateCourseC::ID_DIRECTORY), platform::fs::ToUserPath(courses))
        << "a folder is shown as the user knows it";
    chooser.answer = platform::ui::WxPathOf(courses);
    Click(dialog, DlgCreateCourseC::ID_BROWSE, ClickRoute::kThroughButton);
    // A chosen folder is shown with a closing separator, though GetData gives it back without one
    // further down.
    EXPECT_EQ(GetDlgItemTextStr(dialog, DlgCreateCourseC::ID_DIRECTORY), platform::fs::ToUserPath(courses + "\\"));
    EXPECT_EQ(chooser.titles, (std::vector<std::string>{Sjis("フォルダの選択"), Sjis("フォルダの選択")}));
  }

  // An existing folder keeps the dialog open; another name is taken.
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  ASSERT_EQ(ui_.boxes().size(), 1u);
  // The missing name is reported before the folder is looked at, although the folder "c0000001" is
  // wrong as well.
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材名を入力してください。"));
  Type(*dialog, DlgCreateCourseC::ID_NAME, Sjis("算数"));
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  ASSERT_EQ(ui_.boxes().size(), 2u);
  EXPECT_EQ(ui_.boxes()[1].text, Sjis("すでにこのフォルダは存在します。別のフォルダ名を指定してください。"));
  Type(*dialog, DlgCreateCourseC::ID_FOLDER, "c0000002");
  // Full-width digits count as digits: the time comes back as 30.
  Type(*dialog, DlgCreateCourseC::ID_TIME, Sjis("３０"));
  Type(*dialog, DlgCreateCourseC::ID_SUMMARY, "sum");
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  // Still the two earlier boxes, so this OK was accepted.
  EXPECT_EQ(ui_.boxes().size(), 2u);
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  const NEW_COURSE_INFO& info = dialog->GetData();
  EXPECT_EQ(info.name, Sjis("算数"));
  // The separator that browsing added to the field is cut again.
  EXPECT_EQ(info.directory, courses);
  EXPECT_EQ(info.folder_name, "c0000002");
  EXPECT_EQ(info.time, 30);
  // The size is the list item chosen last, not the 1280x720 entered before it.
  EXPECT_EQ(info.width, 1024);
  EXPECT_EQ(info.height, 768);
  EXPECT_EQ(info.summary, "sum");
  dialog->Destroy();
}

TEST_F(CourseDialogs, TheBaseSizeDialogStaysOpenWithZero) {
  auto* dialog = new DlgBaseScnSizeC(nullptr);
  // Shown without a modal loop, so the test goes on and can press OK more than once.
  dialog->Show();
  Type(*dialog, DlgBaseScnSizeC::ID_WIDTH, "0");
  Type(*dialog, DlgBaseScnSizeC::ID_HEIGHT, "600");
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  ASSERT_EQ(ui_.boxes().size(), 1u);
  // A width of 0 is refused with one message, and the dialog waits for a better value.
  EXPECT_TRUE(dialog->IsShown());
  // Typed in full-width digits, which must be read as 800.
  Type(*dialog, DlgBaseScnSizeC::ID_WIDTH, Sjis("８００"));
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  EXPECT_EQ(dialog->width(), 800);
  EXPECT_EQ(dialog->height(), 600);
  dialog->Destroy();
}

TEST_F(CourseDialogs, TheInformationSheetWritesCourseCapAndOutline) {
  // The course is opened before the sheet is built, because the sheet takes its detail pages from
  // the codes of the course's screens.
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  auto* sheet = new DlgCourseInfoC(false, Cap(), CourseInfoTitle(Cap()), nullptr);
  sheet->Show();
  wxYield();
  // The basic page and one page for each of the two codes.
  ASSERT_EQ(sheet->notebook()->GetPageCount(), 3u);
  EXPECT_EQ(sheet->notebook()->GetPageText(1), "1");
  // The pages follow the order in which the codes are met, so the second is the code of d0000006.
  EXPECT_EQ(sheet->details()[1]->code(), "jp130305000000");
  DlgCourseInfoBasicC& basic = *sheet->basic();
  EXPECT_EQ(GetDlgItemTextStr(&basic, DlgCourseInfoBasicC::ID_COURSE), "Sums");
  // The file holds a tab and ends its line with CR LF; the control shows a blank and a single line
  // feed.
  EXPECT_EQ(GetDlgItemTextStr(&basic, DlgCourseInfoBasicC::ID_SUMMARY), "one tab\n");
  EXPECT_TRUE(dynamic_cast<wxRadioButton*>(basic.FindWindow(DlgCourseInfoBasicC::ID_VIEW_FIRST))->GetValue());
  auto* templates = dynamic_cast<wxChoice*>(basic.FindWindow(DlgCourseInfoBasicC::ID_TEMPLATE));
  EXPECT_EQ(templates->GetStringSelection(), "Blue");

  Type(basic, DlgCourseInfoBasicC::ID_COURSE, Sjis("算数"));
  Type(basic, DlgCourseInfoBasicC::ID_AUTHOR, "Lee");
  // Item 2 of the size list is 640x480, as the saved SCREEN line shows.
  basic.OnSizeChosen(2);
  wxYield();
  templates->SetSelection(1);
  // The radio buttons have consecutive ids from ID_VIEW_FIRST on, and the offset is the value
  // saved: +2 becomes VIEW=2.
  dynamic_cast<wxRadioButton*>(basic.FindWindow(DlgCourseInfoBasicC::ID_VIEW_FIRST + 2))->SetValue(true);
  Type(basic, DlgCourseInfoBasicC::ID_SUMMARY, "line 1\nline 2");
  Click(sheet, wxID_OK, ClickRoute::kThroughButton);
  EXPECT_TRUE(ui_.boxes().empty());
  EXPECT_EQ(sheet->GetReturnCode(), wxID_OK);
  // Keys that nobody changed, such as TIME and EDITION, keep their value and place. ORGANID was
  // missing and is added at the end, empty.
  EXPECT_EQ(ReadFileBytes(course_ / "course.cap"),
            "[COMMON]\r\nCOURSE=" + Sjis("算数") +
                "\r\nMAIN=f0000001.flw\r\nTIME=45\r\nEDITION=3\r\nSCREEN=640x480\r\n"
                "ORGANNAME=School\r\nAUTHOR=Lee\r\nCONTROL=" + Sjis("標準") + "\r\nVIEW=2\r\nORGANID=\r\n");
  // Line feeds become CR LF in the file, and no line end is added after the last line.
  EXPECT_EQ(ReadFileBytes(course_ / "outline.txt"), "line 1\r\nline 2");
  // Choosing another template copies its picture into the course folder itself.
  EXPECT_EQ(ReadFileBytes(course_ / "ctrl.gif"), "標準");
  sheet->Destroy();
}

TEST_F(CourseDialogs, TheSummaryMenuActsOnTheSelectionThroughTheClipboard) {
  auto* sheet = new DlgCourseInfoC(false, Cap(), CourseInfoTitle(Cap()), nullptr);
  sheet->Show();
  wxYield();
  DlgCourseInfoBasicC& basic = *sheet->basic();
  auto* summary = dynamic_cast<wxTextCtrl*>(basic.FindWindow(DlgCourseInfoBasicC::ID_SUMMARY));
  summary->ChangeValue("alpha beta");
  // Builds the menu anew at each call, since the items are enabled by the selection and the
  // clipboard of that moment. The digits stand for cut, copy, paste, clear and select all, in this
  // order.
  auto enabled = [&basic] {
    std::unique_ptr<wxMenu> menu = basic.MakeSummaryMenu();
    std::string flags;
    for (int id : {DlgCourseInfoBasicC::ID_SUMMARY_CUT, DlgCourseInfoBasicC::ID_SUMMARY_COPY,
                   DlgCourseInfoBasicC::ID_SUMMARY_PASTE, DlgCourseInfoBasicC::ID_SUMMARY_CLEAR,
                   DlgCourseInfoBasicC::ID_SUMMARY_SELECT_ALL})
      flags += menu->IsEnabled(id) ? '1' : '0';
    return flags;
  };
  {
    // Text left by another program would enable paste, so the clipboard is emptied first. The lock
    // ends with the block, before the dialog needs the clipboard.
    wxClipboardLocker lock;
    wxTheClipboard->Clear();
  }
  summary->SetSelection(0, 0);
  EXPECT_EQ(enabled(), "00001");  // nothing selected, nothing to paste

  summary->SetSelection(0, 6);
  // With a selection, cut, copy and clear become possible; paste stays off while the clipboard is
  // empty.
  EXPECT_EQ(enabled(), "11011");
  basic.RunSummaryCommand(DlgCourseInfoBasicC::ID_SUMMARY_CUT);
  // The six characters from 0 to 6 are "alpha " with its blank, so "beta" remains.
  EXPECT_EQ(summary->GetValue(), "beta");
  EXPECT_EQ(enabled(), "00101");  // the cut text can be pasted

  // Moves the insertion point behind "beta"; otherwise the text would go in where it was cut.
  summary->SetInsertionPointEnd();
  basic.RunSummaryCommand(DlgCourseInfoBasicC::ID_SUMMARY_PASTE);
  EXPECT_EQ(summary->GetValue(), "betaalpha ");

  basic.RunSummaryCommand(DlgCourseInfoBasicC::ID_SUMMARY_SELECT_ALL);
  long from = 0, to = 0;
  summary->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  // "beta" and "alpha " together have ten characters.
  EXPECT_EQ(to, 10);
  basic.RunSummaryCommand(DlgCourseInfoBasicC::ID_SUMMARY_CLEAR);
  EXPECT_EQ(summary->GetValue(), "");
  sheet->Destroy();
}

TEST_F(CourseDialogs, TheReadOnlySummaryMenuOnlyCopiesToTheClipboardAndSelects) {
  auto* sheet = new DlgCourseInfoC(true, Cap(), CourseInfoTitle(Cap()), nullptr);
  sheet->Show();
  wxYield();
  DlgCourseInfoBasicC& basic = *sheet->basic();
  auto* summary = dynamic_cast<wxTextCtrl*>(basic.FindWindow(DlgCourseInfoBasicC::ID_SUMMARY));
  // Something is selected, so cut and clear are off because of the read-only sheet and not for
  // want of a selection.
  summary->SetSelection(0, 3);
  std::unique_ptr<wxMenu> menu = basic.MakeSummaryMenu();
  EXPECT_FALSE(menu->IsEnabled(DlgCourseInfoBasicC::ID_SUMMARY_CUT));
  EXPECT_TRUE(menu->IsEnabled(DlgCourseInfoBasicC::ID_SUMMARY_COPY));
  EXPECT_FALSE(menu->IsEnabled(DlgCourseInfoBasicC::ID_SUMMARY_PASTE));
  EXPECT_FALSE(menu->IsEnabled(DlgCourseInfoBasicC::ID_SUMMARY_CLEAR));
  // Called directly, past the disabled menu item: the command itself must refuse as well, and the
  // text stays.
  basic.RunSummaryCommand(DlgCourseInfoBasicC::ID_SUMMARY_CLEAR);
  EXPECT_EQ(summary->GetValue(), "one tab\n");
  sheet->Destroy();
}

TEST_F(CourseDialogs, TheReadOnlySheetOnlyGoesBack) {
  auto* sheet = new DlgCourseInfoC(true, Cap(), CourseInfoTitle(Cap()), nullptr);
  sheet->Show();
  EXPECT_FALSE(sheet->FindWindow(wxID_OK)->IsShown());
  EXPECT_EQ(platform::ui::FromWx(sheet->FindWindow(wxID_CANCEL)->GetLabel()), Sjis("戻る"));
  EXPECT_FALSE(dynamic_cast<wxTextCtrl*>(sheet->basic()->FindWindow(DlgCourseInfoBasicC::ID_COURSE))->IsEditable());
  // OK is hidden but can still be called. Had it saved, the outline would now hold the blank that
  // the sheet shows in place of the tab.
  sheet->OnOK();
  EXPECT_EQ(ReadFileBytes(course_ / "outline.txt"), "one\ttab\r\n");
  sheet->Destroy();
}

TEST_F(CourseDialogs, TheEnvironmentDialogWritesTheSettings) {
  auto* dialog = new DlgEnvironmentC(nullptr, InternalPath(Yelvo()) + "\\VtnEdit.ini");
  dialog->Show();
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgEnvironmentC::ID_COURSE_DIR), "/old")
      << "a folder is shown as the user knows it";
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgEnvironmentC::ID_MOVIE_HEIGHT), "46");
  EXPECT_TRUE(dialog->FindWindow(DlgEnvironmentC::ID_UPLOAD_URL)->IsShown());
  auto* schools = dynamic_cast<wxChoice*>(dialog->FindWindow(DlgEnvironmentC::ID_SCHOOL));
  // 南小学校 contains 小学校, the name of the first school, and no school id is stored yet.
  EXPECT_EQ(schools->GetSelection(), 0);
  EXPECT_FALSE(dialog->FindWindow(DlgEnvironmentC::ID_BACKUP_DIR)->IsEnabled());
  auto* backup = dynamic_cast<wxCheckBox*>(dialog->FindWindow(DlgEnvironmentC::ID_BACKUP));
  // SetValue raises no event, so the click is built by hand and sent to the box; without it the
  // dialog would not enable the folder field.
  backup->SetValue(true);
  wxCommandEvent click(wxEVT_CHECKBOX, DlgEnvironmentC::ID_BACKUP);
  click.SetEventObject(backup);
  backup->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(dialog->FindWindow(DlgEnvironmentC::ID_BACKUP_DIR)->IsEnabled());

  Type(*dialog, DlgEnvironmentC::ID_COURSE_DIR, "\\courses\\");
  Type(*dialog, DlgEnvironmentC::ID_BACKUP_DIR, "\\backup");
  Type(*dialog, DlgEnvironmentC::ID_MOVIE_HEIGHT, "50");
  // The button puts the default 46 back in place of the typed 50, and 46 is what gets saved.
  Click(dialog, DlgEnvironmentC::ID_MOVIE_RESET, ClickRoute::kThroughButton);
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgEnvironmentC::ID_MOVIE_HEIGHT), "46");
  Type(*dialog, DlgEnvironmentC::ID_UPLOAD_URL, "http://server/teach");
  // Also raises no event; the saved SCHOOL=B1 shows that the selection is read on OK.
  schools->SetSelection(1);
  dynamic_cast<wxChoice*>(dialog->FindWindow(DlgEnvironmentC::ID_TEMPLATE))->SetSelection(1);
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  EXPECT_TRUE(ui_.boxes().empty());
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  // DefaultCourseDir is changed in place under its old spelling and without the closing backslash.
  // Keys new to the file are added in capitals, and fields left empty add nothing.
  EXPECT_EQ(ReadFileBytes(Yelvo() / "vtnedit.ini"),
            "[SYSTEM]\r\nItemPoolSystemPath=" + InternalPath(dir_ / "pool") +
                "\r\nDefaultGuidancePath=" + InternalPath(dir_ / "guide") +
                "\r\nserverview=on\r\nCourseUpload=ON\r\nORGANName=" + Sjis("南小学校") + "\r\ncontrol=" +
                Sjis("標準") +
                "\r\nDefaultCourseDir=\\courses\r\nBACKUPCOURSE=ON\r\nBACKUPCOURSEDIR=\\backup\r\n"
                "URLVIEW=ON\r\nAVICONTROLHEIGHT=46\r\nUPLOADURL=http://server/teach\r\n[CODE]\r\nSCHOOL=B1\r\n");
  // The template goes into the overlay under the settings folder; the bytes are the UTF-8 name
  // that SetUp wrote into it.
  EXPECT_EQ(ReadFileBytes(Yelvo() / "bin" / "ctrl.gif"), "標準");
  dialog->Destroy();
}

}  // namespace
