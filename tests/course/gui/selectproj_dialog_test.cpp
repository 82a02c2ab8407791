// The course chooser under a display, on a fixture tree of courses behind a fake mount table: a
// double click chooses a course (or enters the open course when it is refused), "教材名表示"
// switches the list to course names and is remembered, and "詳細(&A)" shows the read-only
// information sheet.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>

#include <filesystem>
#include <functional>

#include "core/appprofile.h"
#include "core/gui/dlgctrl.h"
#include "course/gui/courseinfo_dialog.h"
#include "course/gui/selectproj_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using vt_test::Click;
using vt_test::ClickRoute;
using vt_test::ClickRow;
using vt_test::DoubleClickRow;
using vt_test::ModalScript;

namespace sfs = std::filesystem;
using platform::text::Sjis;
using platform::ui::FromWx;
using vt_test::InternalPath;
using vt_test::WriteFileBytes;

// Drives a real chooser dialog over a temporary course tree and checks its rows, information line,
// buttons and returned path. SetUp writes the tree, points the profile and the mount table at it
// and makes Open the current course; the helper Open() then shows a chooser, and the tests click
// rows found through List and RowOf. The course manager, file manager and profile path are shared
// by the whole process, so TearDown resets them. Each test owns the dialog it opened and deletes
// it before the fixture goes away.
class CourseChooser : public testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(Courses() / "c1" / "course.cap", "[COMMON]\r\nCOURSE=Sums\r\nMAIN=f0000001.flw\r\nSCREEN=800x600\r\n");
    WriteFileBytes(Courses() / "Open" / "course.cap", "[COMMON]\r\nCOURSE=Current\r\nMAIN=f0000001.flw\r\n");
    sfs::create_directories(Courses() / "plain");
    sfs::create_directories(dir_ / "pool" / "ctrl");
    sfs::create_directories(dir_ / "guide");
    WriteFileBytes(Yelvo() / "vtnedit.ini", "[SYSTEM]\r\nItemPoolSystemPath=" + InternalPath(dir_ / "pool") +
                                                "\r\nDefaultGuidancePath=" + InternalPath(dir_ / "guide") + "\r\n");
    WriteFileBytes(Yelvo() / "Veltrin.ini", "");
    // Profile reads and writes go to this empty file, so DispCourseName is absent at first and a
    // chooser starts out listing folder names.
    SetProfilePath(InternalPath(Yelvo() / "Veltrin.ini"));
    // Two mounts: the root, and the disk folder that holds the courses. The chooser therefore
    // treats the temporary disk folder as a drive with courses directly below it.
    volumes_.table = "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + (dir_ / "disk").string() + " ext4 rw 0 0\n";
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InternalPath(Courses() / "Open" / "course.cap")));
  }
  // The cached files are dropped while their course is still set; then the course and the profile
  // path are cleared so that the next test starts without them.
  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    SetProfilePath("");
  }
  sfs::path Courses() const { return dir_ / "disk" / "courses"; }
  sfs::path Yelvo() const { return dir_ / "cfg" / "yelvo"; }

  // A chooser opened on the courses folder, the open course refused.
  DlgSelectProjC* Open() {
    auto* dialog = new DlgSelectProjC(nullptr, volumes_);
    dialog->SetStartFolder(InternalPath(Courses()), true);
    dialog->Show();
    dialog->InitDialog();
    // Pending events are handled here, so the window has settled before a test reads or clicks its
    // rows.
    wxYield();
    return dialog;
  }
  static wxListCtrl* List(DlgSelectProjC* dialog) {
    return dynamic_cast<wxListCtrl*>(dialog->FindWindow(DlgSelectProjC::ID_LIST));
  }
  // Each row becomes its text, a space and its image index, so "c1 13" checks the label and the
  // picture in one comparison.
  static std::vector<std::string> Rows(DlgSelectProjC* dialog) {
    std::vector<std::string> rows;
    wxListCtrl* list = List(dialog);
    for (long i = 0; i < list->GetItemCount(); ++i) {
      wxListItem item;
      item.SetId(i);
      // GetItem fills in just the fields named in the mask; without the image bit the index would
      // not be fetched.
      item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
      list->GetItem(item);
      rows.push_back(FromWx(item.GetText()) + " " + std::to_string(item.GetImage()));
    }
    return rows;
  }
  // Looks the folder up in the dialog's rules, not in the visible text, so it still finds c1 when
  // the list shows "Sums". This relies on entries and list rows having the same order. An unknown
  // folder fails the test and gives -1.
  static int RowOf(DlgSelectProjC* dialog, const std::string& folder) {
    const auto& entries = dialog->rules().entries();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].name == folder) return static_cast<int>(i);
    ADD_FAILURE() << folder;
    return -1;
  }

  platform::ui::ScopedRecordingUi ui_;
  // Must stay above the environment members: their initialisers use its path, and being destroyed
  // in reverse order they restore the variables before the folder goes.
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_{"HOME", (dir_ / "home").string()};
  vt_test::ScopedEnv config_{"XDG_CONFIG_HOME", (dir_ / "cfg").string()};
  vt_test::FakeVolumes volumes_;
};

TEST_F(CourseChooser, ADoubleClickChoosesACourseAndEntersTheOpenOne) {
  DlgSelectProjC* dialog = Open();
  // Courses show the course picture, the refused open course a folder's.
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"c1 13", "Open 7", "plain 7"}));
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgSelectProjC::ID_INFO_LABEL), Sjis("教材名"));
  auto* box = dynamic_cast<wxBitmapComboBox*>(dialog->FindWindow(DlgSelectProjC::ID_LOCATION));
  ASSERT_NE(box, nullptr);
  // Indentation shows the depth in the location box: courses has nine spaces, and its child Open,
  // entered further down, has twelve, so one level adds three.
  EXPECT_EQ(FromWx(box->GetStringSelection()), std::string(9, ' ') + "courses");

  // The information follows a click.
  ClickRow(List(dialog), RowOf(dialog, "plain"));
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgSelectProjC::ID_FOLDER_NAME), "plain");
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgSelectProjC::ID_INFO), Sjis("教材ではありません"));
  // The folder plain has no course.cap, and both OK and details are off. For Open below just OK is
  // off, since a refused course can still be described.
  EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsEnabled());
  EXPECT_FALSE(dialog->FindWindow(DlgSelectProjC::ID_DETAILS)->IsEnabled());
  ClickRow(List(dialog), RowOf(dialog, "Open"));
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgSelectProjC::ID_INFO), "Current");
  EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsEnabled());
  EXPECT_TRUE(dialog->FindWindow(DlgSelectProjC::ID_DETAILS)->IsEnabled());

  // The open course is entered, not chosen.
  DoubleClickRow(List(dialog), RowOf(dialog, "Open"));
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->rules().current_folder(), InternalPath(Courses() / "Open"));
  // Open holds a course.cap file but no subfolders, so once it is entered there is nothing to
  // list.
  EXPECT_TRUE(Rows(dialog).empty());
  EXPECT_EQ(FromWx(box->GetStringSelection()), std::string(12, ' ') + "Open");
  // Up, back to the courses.
  Click(dialog, DlgSelectProjC::ID_UP, ClickRoute::kThroughButton);
  EXPECT_EQ(Rows(dialog).size(), 3u);

  // Another course is chosen at once.
  DoubleClickRow(List(dialog), RowOf(dialog, "c1"));
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  // The path is read after the dialog has closed but before it is deleted; the selection outlives
  // the window being hidden.
  std::string chosen;
  dialog->GetSelectedPath(chosen);
  EXPECT_EQ(chosen, InternalPath(Courses() / "c1"));
  // Covers the whole test: entering the refused course was silent too, with no message box to
  // explain it.
  EXPECT_TRUE(ui_.boxes().empty());
  delete dialog;
}

TEST_F(CourseChooser, CourseNamesAreListedAndRemembered) {
  DlgSelectProjC* dialog = Open();
  EXPECT_FALSE(IsDlgItemChecked(dialog, DlgSelectProjC::ID_COURSE_NAMES));
  ClickRow(List(dialog), RowOf(dialog, "c1"));
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgSelectProjC::ID_INFO), "Sums");
  auto* names = dynamic_cast<wxCheckBox*>(dialog->FindWindow(DlgSelectProjC::ID_COURSE_NAMES));
  ASSERT_NE(names, nullptr);
  // SetValue changes the box without sending an event, so the click's event is built by hand.
  // SetInt(1) carries the checked state for a handler that reads it from the event.
  names->SetValue(true);
  wxCommandEvent changed(wxEVT_CHECKBOX, DlgSelectProjC::ID_COURSE_NAMES);
  changed.SetEventObject(names);
  changed.SetInt(1);
  names->GetEventHandler()->ProcessEvent(changed);
  // The order is unchanged and just the labels differ: c1 becomes Sums and Open becomes Current,
  // while plain has no course name and keeps its folder name.
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Sums 13", "Current 7", "plain 7"}));
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgSelectProjC::ID_INFO_LABEL), Sjis("ﾌｫﾙﾀﾞ:"));
  // The selection mark stays, and the information line names the folder now.
  EXPECT_EQ(List(dialog)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), RowOf(dialog, "c1"));
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgSelectProjC::ID_INFO), "c1");
  // The setting is stored when the dialog is destroyed, not when the box is ticked: the default -1
  // still comes back here, and 1 after the delete.
  EXPECT_EQ(GetProfileInt("System", "DispCourseName", -1), -1);
  delete dialog;
  EXPECT_EQ(GetProfileInt("System", "DispCourseName", -1), 1);

  // The next chooser starts with names shown.
  dialog = Open();
  EXPECT_TRUE(IsDlgItemChecked(dialog, DlgSelectProjC::ID_COURSE_NAMES));
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Sums 13", "Current 7", "plain 7"}));
  delete dialog;
}

TEST_F(CourseChooser, DetailsShowTheReadOnlySheet) {
  DlgSelectProjC* dialog = Open();
  ClickRow(List(dialog), RowOf(dialog, "c1"));
  std::string title;
  // Starts as true so that the later EXPECT_FALSE can pass only if the script ran and met a
  // DlgCourseInfoC. A different dialog would leave it true and the course name empty.
  bool registers = true;
  std::string course;
  ModalScript script([&](wxDialog* sheet) {
    title = FromWx(sheet->GetTitle());
    if (auto* info = dynamic_cast<DlgCourseInfoC*>(sheet)) {
      registers = info->FindWindow(wxID_OK)->IsShown();
      course = GetDlgItemTextStr(info->basic(), DlgCourseInfoBasicC::ID_COURSE);
    }
    // Ends the sheet's modal loop; otherwise the Click that opened it would not return.
    sheet->EndModal(wxID_CANCEL);
  });
  Click(dialog, DlgSelectProjC::ID_DETAILS, ClickRoute::kThroughButton);
  EXPECT_EQ(script.entered, 1);
  EXPECT_EQ(title, Sjis("教材基本情報 [") + platform::fs::ToUserPath(InternalPath(Courses() / "c1")) + "]");
  EXPECT_FALSE(registers);
  EXPECT_EQ(course, "Sums");
  // Nothing was written.
  EXPECT_EQ(vt_test::ReadFileBytes(Courses() / "c1" / "course.cap"),
            "[COMMON]\r\nCOURSE=Sums\r\nMAIN=f0000001.flw\r\nSCREEN=800x600\r\n");
  // Not a course: nothing to show.
  ClickRow(List(dialog), RowOf(dialog, "plain"));
  Click(dialog, DlgSelectProjC::ID_DETAILS, ClickRoute::kThroughButton);
  // The count is still 1 from the first click, which shows that no second sheet was opened for
  // plain.
  EXPECT_EQ(script.entered, 1);
  delete dialog;
}

TEST_F(CourseChooser, TheLocationBoxMovesTheList) {
  DlgSelectProjC* dialog = Open();
  // Cast to the project's own control, because PickEntry and model are not part of the plain combo
  // box.
  auto* box = dynamic_cast<CtrlDirSlctC*>(dialog->FindWindow(DlgSelectProjC::ID_LOCATION));
  ASSERT_NE(box, nullptr);
  // "ﾏｲ ｺﾝﾋﾟｭｰﾀ" in the box: the list shows the drives.
  ASSERT_EQ(box->model().items()[1].type, DirSlctModelC::kMyComputer);
  box->PickEntry(1);
  // One row for each mount in the fake table, in table order, with the mount point in brackets.
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"(/) 4", "(" + (dir_ / "disk").string() + ") 4"}));
  EXPECT_EQ(dialog->rules().stack(), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(box->GetSelection(), 1);
  // Enter on a drive opens it.
  ClickRow(List(dialog), 1);
  auto* list = dynamic_cast<CtrlListC*>(List(dialog));
  // Enter is played in two steps, the activation of row 1 and then the release of the Return key,
  // and the list is checked after both.
  wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activated.m_itemIndex = 1;
  activated.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(activated);
  list->ReportKeyUp(WXK_RETURN, 0, 1);
  // The pool, guide and cfg folders lie beside disk, not inside it, so courses is the single row.
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"courses 7"}));
  EXPECT_EQ(dialog->rules().current_folder(), InternalPath(dir_ / "disk"));
  // OK on a folder that is not a course hands it to the caller, which checks it.
  ClickRow(List(dialog), 0);
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  std::string chosen;
  dialog->GetSelectedPath(chosen);
  EXPECT_EQ(chosen, InternalPath(Courses()));
  delete dialog;
}

}  // namespace
