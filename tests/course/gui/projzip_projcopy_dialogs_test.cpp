// The compress, expand and course copy dialogs under a display: a fixture course is packed through
// the compress dialog and the built-in compress command, the archive is expanded through the
// expand dialog into a new folder and the trees agree; the copy dialog copies the course twice
// into one folder (the second copy lands in a new course folder) and stays open.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>

#include "core/appprofile.h"
#include "core/gui/dlgctrl.h"
#include "course/course_commands.h"
#include "course/gui/projcopy_dialog.h"
#include "course/gui/projzip_dialogs.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/storage/course_fixture.h"
#include "tests/storage/zip_fixture.h"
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
using vt_test::Tick;

namespace sfs = std::filesystem;
using platform::text::Sjis;
using platform::ui::FromWx;
using vt_test::InternalPath;
using vt_test::WriteFileBytes;
using zip_test::TreeOf;

// Installs the program's compress and expand dialogs for one test.
class ScopedCourseDialogs {
 public:
  // Keeps the factory that was installed, and the destructor puts it back, even when a failing
  // ASSERT leaves the test early.
  ScopedCourseDialogs() : previous_(SetCourseDialogFactory(&ProgramCourseDialogFactory())) {}
  ~ScopedCourseDialogs() { SetCourseDialogFactory(previous_); }

 private:
  CourseDialogFactoryI* previous_;
};

// Null if the control is missing or is not a list.
wxListCtrl* ListOf(wxWindow* dialog, int id) { return dynamic_cast<wxListCtrl*>(dialog->FindWindow(id)); }

// Looks for the text in the first column. A missing row is recorded as a failure, but the caller
// goes on with -1.
int RowOf(wxListCtrl* list, const std::string& text) {
  for (long i = 0; i < list->GetItemCount(); ++i)
    if (FromWx(list->GetItemText(i)) == text) return static_cast<int>(i);
  ADD_FAILURE() << text;
  return -1;
}

// Courses and archives lie under "disk", which the fake mount table lists as a volume of its own.
// The settings folder and the template pool lie beside it.
class ZipAndCopyDialogs : public testing::Test {
 protected:
  void SetUp() override {
    sfs::create_directories(Courses());
    sfs::copy(vt_test::CourseFixtureSource(), Courses() / "c0000005", sfs::copy_options::recursive);
    // "plain" is a folder that is no course, and "backup" is an empty place to copy to.
    sfs::create_directories(Courses() / "plain");
    sfs::create_directories(Courses() / "backup");
    sfs::create_directories(Zips());
    sfs::create_directories(dir_ / "pool" / "ctrl");
    sfs::create_directories(dir_ / "guide");
    // The two last keys give the compress and expand commands the folders in which their dialogs
    // open.
    WriteFileBytes(Yelvo() / "vtnedit.ini", "[SYSTEM]\r\nItemPoolSystemPath=" + InternalPath(dir_ / "pool") +
                                                "\r\nDefaultGuidancePath=" + InternalPath(dir_ / "guide") +
                                                "\r\nDefaultCourseDir=" + InternalPath(Courses()) +
                                                "\r\nZipCourseDir=" + InternalPath(Zips()) + "\r\n");
    WriteFileBytes(Yelvo() / "Veltrin.ini", "");
    SetProfilePath(InternalPath(Yelvo() / "Veltrin.ini"));
    // Two lines in the form of a Linux mount table: the root, and the temporary "disk" folder as a
    // second volume.
    volumes_.table = "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + (dir_ / "disk").string() + " ext4 rw 0 0\n";
  }
  // The shared managers let go of the course before dir_ is destroyed with its files.
  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    SetProfilePath("");
  }
  sfs::path Courses() const { return dir_ / "disk" / "courses"; }
  sfs::path Zips() const { return dir_ / "disk" / "zips"; }
  sfs::path Yelvo() const { return dir_ / "cfg" / "yelvo"; }
  // The fixture course as a copy or an archive holds it with the work files left out.
  std::map<std::string, std::string> CourseWithoutWorkFiles() const {
    // The work file must be there to be erased, hence the check for 1. Without it a fixture
    // lacking that file would make the comparisons pass even if work files were never left out.
    auto tree = TreeOf(Courses() / "c0000005");
    EXPECT_EQ(tree.erase("d0000001/obj00007.wmf"), 1u);
    return tree;
  }

  platform::ui::ScopedRecordingUi ui_;
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_{"HOME", (dir_ / "home").string()};
  vt_test::ScopedEnv config_{"XDG_CONFIG_HOME", (dir_ / "cfg").string()};
  vt_test::FakeVolumes volumes_;
};

TEST_F(ZipAndCopyDialogs, ACourseIsCompressedAndExpandedThroughTheDialogsAndComesBackTheSame) {
  ScopedCourseDialogs installed;
  // Compress: the course is picked in the list; the archive folder and name follow it.
  std::string archive_folder, archive_name;
  bool work_ticked = false, templates_ticked = false;
  {
    // The command does not return until its dialog closes, so the script is set up beforehand and
    // does the clicking when the dialog appears.
    ModalScript script([&](wxDialog* shown) {
      auto* dialog = dynamic_cast<DlgProjCompressC*>(shown);
      // Leaves the script only, not the test; the count of entries and the checks after the
      // command still run.
      ASSERT_NE(dialog, nullptr);
      // Kept in variables outside the script and checked once the command has returned.
      work_ticked = IsDlgItemChecked(dialog, DlgProjCompressC::ID_LEAVE_OUT_WORK);
      templates_ticked = IsDlgItemChecked(dialog, DlgProjCompressC::ID_LEAVE_OUT_TEMPLATES);
      archive_folder = GetDlgItemTextStr(dialog, DlgProjCompressC::ID_ARCHIVE_FOLDER);
      wxListCtrl* list = ListOf(dialog, DlgProjCompressC::ID_LIST);
      // Selecting the course fills in the archive name, which is read next.
      ClickRow(list, RowOf(list, "c0000005"));
      archive_name = GetDlgItemTextStr(dialog, DlgProjCompressC::ID_ARCHIVE_NAME);
      Click(dialog, DlgProjCompressC::ID_COMPRESS, ClickRoute::kThroughButton);
      wxYield();
    });
    // True compresses; the same command with false expands further down.
    EXPECT_TRUE(RunCourseZipCommand(true, nullptr, [] {}));
    EXPECT_EQ(script.entered, 1);
  }
  EXPECT_TRUE(work_ticked);
  EXPECT_TRUE(templates_ticked);
  EXPECT_EQ(archive_folder, platform::fs::ToUserPath(InternalPath(Zips()))) << "shown as the user knows it";
  EXPECT_EQ(archive_name, "c0000005.zip");
  ASSERT_TRUE(sfs::exists(Zips() / "c0000005.zip"));
  // One box with the information icon means success. Its style is masked, since it may hold button
  // flags too.
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);

  // Expand: the archive is picked in the archives folder and expanded into a new folder.
  ui_.Clear();
  // Does not exist yet: expanding has to create it.
  const sfs::path out = dir_ / "disk" / "restored";
  {
    ModalScript script([&](wxDialog* shown) {
      auto* dialog = dynamic_cast<DlgProjDecompressC*>(shown);
      ASSERT_NE(dialog, nullptr);
      wxListCtrl* list = ListOf(dialog, DlgProjDecompressC::ID_LIST);
      ClickRow(list, RowOf(list, "c0000005.zip"));
      // The click alone fills the file name and enables the button, before a target is entered.
      EXPECT_EQ(GetDlgItemTextStr(dialog, DlgProjDecompressC::ID_FILE_NAME), "c0000005.zip");
      EXPECT_TRUE(dialog->FindWindow(DlgProjDecompressC::ID_EXPAND)->IsEnabled());
      SetDlgItemTextStr(dialog, DlgProjDecompressC::ID_TARGET, InternalPath(out));
      Click(dialog, DlgProjDecompressC::ID_EXPAND, ClickRoute::kThroughButton);
      wxYield();
    });
    EXPECT_TRUE(RunCourseZipCommand(false, nullptr, [] {}));
    EXPECT_EQ(script.entered, 1);
  }
  ASSERT_EQ(ui_.boxes().size(), 1u) << ui_.boxes()[0].text;
  EXPECT_EQ(ui_.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
  // The archive holds the course under its own folder name, so that name appears again below the
  // target. Everything but the work file must agree byte for byte.
  EXPECT_EQ(TreeOf(out / "c0000005"), CourseWithoutWorkFiles());
}

TEST_F(ZipAndCopyDialogs, TheCompressDialogFollowsTheSelectionAndTicksBothBoxesAtEveryOpening) {
  // The first run unticks both boxes before it closes the dialog; the second would find them
  // unticked if the dialog remembered them.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    auto* dialog = new DlgProjCompressC(nullptr, volumes_);
    // No archive folder is given, so the one in the settings is used, as the path handed back at
    // the end shows.
    dialog->SetFolders(InternalPath(Courses()), "");
    dialog->Show();
    dialog->InitDialog();
    wxYield();
    EXPECT_TRUE(IsDlgItemChecked(dialog, DlgProjCompressC::ID_LEAVE_OUT_WORK));
    EXPECT_TRUE(IsDlgItemChecked(dialog, DlgProjCompressC::ID_LEAVE_OUT_TEMPLATES));
    wxListCtrl* list = ListOf(dialog, DlgProjCompressC::ID_LIST);
    ClickRow(list, RowOf(list, "c0000005"));
    EXPECT_EQ(GetDlgItemTextStr(dialog, DlgProjCompressC::ID_ARCHIVE_NAME), "c0000005.zip");
    EXPECT_TRUE(dialog->FindWindow(DlgProjCompressC::ID_COMPRESS)->IsEnabled());
    // A folder that is no course empties the name and disables "圧縮(&C)".
    ClickRow(list, RowOf(list, "plain"));
    EXPECT_EQ(GetDlgItemTextStr(dialog, DlgProjCompressC::ID_ARCHIVE_NAME), "");
    EXPECT_EQ(GetDlgItemTextStr(dialog, DlgProjCompressC::ID_INFO), Sjis("教材ではありません"));
    EXPECT_FALSE(dialog->FindWindow(DlgProjCompressC::ID_COMPRESS)->IsEnabled());
    // An empty archive name is named; the dialog stays.
    ClickRow(list, RowOf(list, "c0000005"));
    SetDlgItemTextStr(dialog, DlgProjCompressC::ID_ARCHIVE_NAME, "");
    Tick(dialog, DlgProjCompressC::ID_LEAVE_OUT_WORK, false);
    Tick(dialog, DlgProjCompressC::ID_LEAVE_OUT_TEMPLATES, false);
    // Drops what was recorded before, so the count after the click covers this click alone.
    ui_.Clear();
    Click(dialog, DlgProjCompressC::ID_COMPRESS, ClickRoute::kThroughButton);
    wxYield();
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, Sjis("「圧縮ﾌｧｲﾙ」が指定されていません。"));
    EXPECT_EQ(ui_.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    EXPECT_TRUE(dialog->IsShown());
    // A typed name gets ".zip".
    SetDlgItemTextStr(dialog, DlgProjCompressC::ID_ARCHIVE_NAME, "packed");
    Click(dialog, DlgProjCompressC::ID_COMPRESS, ClickRoute::kThroughButton);
    wxYield();
    EXPECT_FALSE(dialog->IsShown());
    std::string course, archive;
    dialog->GetFolders(course, archive);
    // The source is the full folder of the selected course, not the folder the list shows.
    EXPECT_EQ(course, InternalPath(Courses() / "c0000005"));
    EXPECT_EQ(archive, InternalPath(Zips()) + "\\packed.zip");
    // The box unticked above reaches the rules that the compression works with.
    EXPECT_FALSE(dialog->rules().leave_out_work_files());
    delete dialog;
  }
}

TEST_F(ZipAndCopyDialogs, ADoubleClickOnAnArchiveWithoutACourseIsRefusedAndTheDialogStays) {
  // A valid archive with a single text file, so it is the missing course that gets it refused and
  // not a damaged file.
  const zip_test::BuiltArchive other = zip_test::BuildArchive({{"x/readme.txt", "no course"}});
  WriteFileBytes(Zips() / "other.zip", other.bytes);
  auto* dialog = new DlgProjDecompressC(nullptr, volumes_);
  dialog->SetFolders("", InternalPath(dir_ / "out"));
  dialog->Show();
  dialog->InitDialog();
  wxYield();
  EXPECT_EQ(GetDlgItemTextStr(dialog, DlgProjDecompressC::ID_TARGET),
            platform::fs::ToUserPath(InternalPath(dir_ / "out")));
  wxListCtrl* list = ListOf(dialog, DlgProjDecompressC::ID_LIST);
  // A double click tries to expand at once, without the button.
  DoubleClickRow(list, RowOf(list, "other.zip"));
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材ではありませんので、解凍できません。"));
  EXPECT_TRUE(dialog->IsShown());
  delete dialog;
}

TEST_F(ZipAndCopyDialogs, TheCopyDialogCopiesTwiceIntoOneFolderAndStaysOpen) {
  auto* dialog = new DlgProjectCopyC(nullptr, volumes_);
  dialog->SetStartFolder(InternalPath(Courses()));
  dialog->Show();
  dialog->InitDialog();
  wxYield();
  wxWindow* copy = dialog->FindWindow(wxID_OK);
  // Nothing is selected yet, so there is nothing to copy.
  EXPECT_FALSE(copy->IsEnabled());
  EXPECT_TRUE(IsDlgItemChecked(dialog, DlgProjectCopyC::ID_LEAVE_OUT_WORK));
  EXPECT_TRUE(IsDlgItemChecked(dialog, DlgProjectCopyC::ID_LEAVE_OUT_TEMPLATES));
  wxListCtrl* source = ListOf(dialog, DlgProjectCopyC::ID_SOURCE_LIST);
  wxListCtrl* target = ListOf(dialog, DlgProjectCopyC::ID_TARGET_LIST);
  ClickRow(source, RowOf(source, "c0000005"));
  // The target starts where the source is: a copy there would be possible already.
  EXPECT_TRUE(copy->IsEnabled());
  DoubleClickRow(target, RowOf(target, "backup"));
  // The folder is empty, and the list adds no row of its own for the parent folder.
  EXPECT_EQ(target->GetItemCount(), 0);
  EXPECT_TRUE(copy->IsEnabled());
  // Read before the first copy, so a change that copying made to the source would not slip into
  // the expectation.
  const auto expected = CourseWithoutWorkFiles();
  // The first copy keeps the course's folder name. The second finds c0000005 taken and goes to
  // c0000001, leaving the first copy as it is.
  for (const char* landed : {"c0000005", "c0000001"}) {
    SCOPED_TRACE(landed);
    ui_.Clear();
    Click(dialog, wxID_OK, ClickRoute::kThroughButton);
    wxYield();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(TreeOf(Courses() / "backup" / landed), expected);
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材ｺﾋﾟｰが完了しました。"));
  }
  // After a copy, the button that closes the dialog carries the text for ending it.
  EXPECT_EQ(FromWx(dialog->FindWindow(wxID_CANCEL)->GetLabel()), Sjis("教材ｺﾋﾟｰの終了"));
  EXPECT_EQ(target->GetItemCount(), 2);
  // The course names of the target list.
  Tick(dialog, DlgProjectCopyC::ID_TARGET_NAMES, true);
  // With names shown, both rows read the same, since they are copies of one course; by folder name
  // they would differ.
  EXPECT_EQ(FromWx(target->GetItemText(0)), FromWx(target->GetItemText(1)));
  // A new folder in the target, selected for its name to be typed.
  Tick(dialog, DlgProjectCopyC::ID_TARGET_NAMES, false);
  ui_.Clear();
  dialog->RunTargetMenuCommand(DlgProjectCopyC::ID_MENU_NEW_FOLDER);
  // The name is CP932 inside the program and UTF-8 on disk, hence the conversion.
  EXPECT_TRUE(sfs::is_directory(Courses() / "backup" / zip_test::Utf8(Sjis("新しいフォルダ"))));
  // Searching from -1 includes the first row.
  const int row = target->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  ASSERT_GE(row, 0);
  EXPECT_EQ(FromWx(target->GetItemText(row)), Sjis("新しいフォルダ"));
  // Its name is being edited: the typed name renames the folder, and the list shows it.
  wxTextCtrl* edit = target->GetEditControl();
  ASSERT_NE(edit, nullptr);
  edit->SetValue("renamed");
  // False means that the edit is not cancelled, so the typed name is accepted.
  target->EndEditLabel(false);
  // Lets pending events run before the folder and the list are checked.
  wxYield();
  EXPECT_TRUE(sfs::is_directory(Courses() / "backup" / "renamed"));
  // The old name must be gone: the folder is renamed, not created a second time.
  EXPECT_FALSE(sfs::exists(Courses() / "backup" / zip_test::Utf8(Sjis("新しいフォルダ"))));
  EXPECT_GE(RowOf(target, "renamed"), 0);
  EXPECT_TRUE(ui_.boxes().empty());
  delete dialog;
}

}  // namespace
