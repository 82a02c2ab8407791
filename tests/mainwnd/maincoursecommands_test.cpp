// The course commands of the main window without a window, on course folders in a temporary folder:
// a main window that records the messages it is sent and passes them to a real hub, a host whose
// documents, tree and dialogs answer from a script, views that answer and record, and recorded
// message boxes with queued answers.
#include "course/maincoursecommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/viewmsg.h"
#include "course/testrunserver.h"
#include "flowfile/flwobj.h"
#include "mainwnd/msghub.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/http_get.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace {

namespace sfs = std::filesystem;
namespace ui = platform::ui;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// One message as the main window or a view got it; the texts of the progress messages as text.
struct Got {
  unsigned message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
  // Copied while the message is handled, so that tests can compare it after the sender's buffer
  // has gone.
  std::string text;
  bool operator==(const Got&) const = default;
};

// Records each message and then hands it to the real hub, returning the hub's result, so the
// commands under test get genuine answers and their messages have their real effects.
class RecordingWindow : public MessageTargetI {
 public:
  explicit RecordingWindow(MainMessageHubC& hub) : hub_(hub) {}
  // Messages posted but not yet delivered would still name this window; they are dropped so that a
  // later drain does not call a destroyed object.
  ~RecordingWindow() override { ForgetPostedMessages(this); }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    std::string text;
    // The begin message carries its text in lparam and the text message in wparam; either may be
    // null, which leaves the recorded text empty.
    if (message == UM_PROGRESS_BEGIN && lparam) text = FromParam<const char>(lparam);
    if (message == UM_PROGRESS_TEXT && wparam) text = FromParam<const char>(wparam);
    // The begin message's lparam is a pointer and is recorded as 0, so that whole entries can be
    // compared. The wparam of a text message is recorded as it came; a test that compares complete
    // lists has to clear it first.
    got.push_back({message, wparam, message == UM_PROGRESS_BEGIN ? 0 : lparam, text});
    std::intptr_t result = 0;
    // Recorded before it is handled: messages that the handling itself sends come after this one
    // in `got`.
    hub_.Handle(message, wparam, lparam, &result);
    return result;
  }
  std::vector<Got> got;

 private:
  MainMessageHubC& hub_;
};

// A view that keeps the numbers of the messages it gets and has a modified state that the commands
// can query and clear.
class FakeView : public ViewTargetI {
 public:
  FakeView(std::string key, int kind) : key_(std::move(key)), kind_(kind) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    got.push_back(message);
    // The answer goes through the int that wparam points to, not through the return value, which
    // is 0 for each message.
    if (message == UM_VIEW_QUERY_MODIFIED) *FromParam<int>(wparam) = modified ? 1 : 0;
    if (message == UM_VIEW_CLEAR_MODIFIED) modified = false;
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  // Together with the key this decides whether a view counts as the flowchart of a given file: the
  // same key with another kind is another view.
  bool IsViewType(int kind) override { return kind == kind_; }
  std::vector<unsigned> got;
  bool modified = false;

 private:
  std::string key_;
  int kind_;
};

// The window's side, answering from a script and keeping what it was asked.
class ScriptedHost : public MainCourseHostI {
 public:
  explicit ScriptedHost(MainMessageHubC& hub) : hub_(hub) {}
  bool OpenDocumentFile(const std::string& path) override {
    opened.push_back(path);
    // Runs before the result is returned, so a test can register a view here just as opening a
    // real document would.
    if (onOpen) onOpen(path);
    return openSucceeds;
  }
  // The save-without-asking value at the moment of the call goes into the record; the tests read
  // from it that the flag was up during the save and not only before or after it.
  void SaveAllDocuments() override { calls.push_back("save documents " + std::to_string(GetSaveWithoutAsking())); }
  void CloseAllDocuments() override {
    calls.push_back("close documents " + std::to_string(GetSaveWithoutAsking()));
    // Works on a copy of the view list, because taking a view out of the hub changes the list
    // being walked.
    for (ViewTargetI* view : std::vector<ViewTargetI*>(hub_.Views())) hub_.RegisterView(view, false);
  }
  // Only recorded, not passed on to the view.
  void SendViewCommand(ViewTargetI* view, int command) override { viewCommands.push_back({view, command}); }
  bool HasTreePanel() override { return treePanel; }
  void ListSortedObjects(StringList& keys, StringList& labels) override {
    keys = sortedKeys;
    labels = sortedLabels;
  }
  void ShowApplicationCaption() override { calls.push_back("application caption"); }
  void UpdateMenus() override { ++menuUpdates; }
  // Counts nesting: a command that sets busy and clears it equally often leaves 0 behind.
  void SetBusy(bool busy) override { busyLevel += busy ? 1 : -1; }
  void SendCommand(int command) override { calls.push_back("command " + std::to_string(command)); }
  bool RunNewCourseDialog(NEW_COURSE_INFO& info) override {
    // Kept before any edit, so a test sees the proposed values as the dialog would show them, also
    // when the dialog is cancelled.
    newCourseShown.push_back(info);
    if (!dialogOk) return false;
    if (editNewCourse) editNewCourse(info);
    return true;
  }
  bool RunCourseChooser(const std::string& start, std::string& chosen) override {
    chooserStarts.push_back(start);
    // An empty queue stands for cancel. A test that queues too few answers therefore ends the
    // command instead of looping.
    if (chooserAnswers.empty()) return false;
    chosen = chooserAnswers.front();
    chooserAnswers.erase(chooserAnswers.begin());
    return true;
  }
  bool RunCourseInfo(const std::string& caption, const std::string& cap) override {
    infoShown.push_back({caption, cap});
    return dialogOk;
  }
  ui::OwnerWindow Owner() override { return nullptr; }

  std::vector<std::string> opened;
  std::function<void(const std::string&)> onOpen;
  bool openSucceeds = true;
  std::vector<std::string> calls;
  std::vector<std::pair<ViewTargetI*, int>> viewCommands;
  bool treePanel = true;
  StringList sortedKeys, sortedLabels;
  int menuUpdates = 0;
  int busyLevel = 0;
  bool dialogOk = true;
  std::function<void(NEW_COURSE_INFO&)> editNewCourse;
  std::vector<NEW_COURSE_INFO> newCourseShown;
  std::vector<std::string> chooserStarts;
  std::vector<std::string> chooserAnswers;
  std::vector<std::pair<std::string, std::string>> infoShown;

 private:
  MainMessageHubC& hub_;
};

// The smallest header the tests open a course with; its MAIN names the flow file that MakeCourse
// creates.
const char kMinimalCap[] = "[COMMON]\r\nCOURSE=Minimal\r\nVER=2.3\r\nMAIN=f0000001.flw\r\n";

// Sets up a course directory, an item pool with guidelines and button templates, an installation
// and a configuration overlay, all in one temporary folder, and joins the real commands and hub to
// the scripted window and host.
class MainCourseCommandsTest : public ::testing::Test {
 protected:
  // The initialisers build their paths from `dir_`, which works because it is declared, and so
  // constructed, before `config_` and `settings_`.
  MainCourseCommandsTest()
      : config_("XDG_CONFIG_HOME", (dir_ / "cfg").string()),
        settings_({{"DefaultCourseDir", InternalPath(dir_ / "courses")},
                   {"ItemPoolSystemPath", InternalPath(dir_ / "pool") + "\\"},
                   {"DefaultGuidancePath", InternalPath(dir_ / "pool" / "courseofyelvo2008")},
                   {"GuidancePath", InternalPath(dir_ / "pool" / "courseofyelvo2002")},
                   {"UserName", "author"},
                   {"ORGANName", "school"},
                   {"ORGANID", "S01"}}) {
    sfs::create_directories(dir_ / "courses");
    sfs::copy(sfs::path(VT_SOURCE_DIR) / "tests/markup/data/guidance", dir_ / "pool", sfs::copy_options::recursive);
    // Each player file contains its own name after `inst`, so a test can tell from a copy which
    // file it is and that it came from the installation.
    for (const std::string& name : CoursePlayerFiles()) WriteFileBytes(dir_ / "inst" / "bin" / name, "inst " + name);
    // The same name also exists in the installation; the two contents show which one was copied.
    // The tests expect the overlay's.
    WriteFileBytes(dir_ / "cfg" / "yelvo" / "bin" / "system.html", "overlay system.html");
    WriteFileBytes(dir_ / "pool" / "ctrl" / "標準" / "ctrl.gif", "standard button");
    WriteFileBytes(dir_ / "pool" / "ctrl" / "標準" / "parts" / "next.gif", "standard next");
    // A second template with another content, for the course whose header names `blue` as its
    // control.
    WriteFileBytes(dir_ / "pool" / "ctrl" / "blue" / "ctrl.gif", "blue button");
    commands_.SetProgramFolder(InternalPath(dir_ / "inst" / "bin") + "\\");
    // The file manager and the application environment are shared by all tests of the process, so
    // objects and guidelines left by an earlier one are dropped first.
    GetFileManager().DiscardAll();
    GetAppEnv().FreeGuidance();
  }
  ~MainCourseCommandsTest() override {
    // The hub holds plain pointers to the views, so they are taken out before the members are
    // destroyed. The rest returns the shared state to no objects, no course and no save flag.
    for (ViewTargetI* view : std::vector<ViewTargetI*>(hub_.Views())) hub_.RegisterView(view, false);
    GetFileManager().DiscardAll();
    GetAppEnv().OpenCourseFolder("");
    GetAppEnv().FreeGuidance();
    SetSaveWithoutAsking(0);
  }

  // A course folder under the course directory with a course.cap and its main flow file.
  sfs::path MakeCourse(const std::string& name, const std::string& cap = kMinimalCap) {
    // A `cap` other than the default has to keep MAIN at f0000001.flw if the course is to open
    // with its flowchart, since that is the flow file made here.
    const sfs::path folder = dir_ / "courses" / name;
    WriteFileBytes(folder / "course.cap", cap);
    coursetree_test::TreeCourse(folder).Flow("f0000001", "Main", [](flow_test::FlowBuilder&) {});
    return folder;
  }
  static std::string Cap(const sfs::path& folder) { return InternalPath(folder / "course.cap"); }
  // The course is current without the open command's work.
  void MakeCurrent(const sfs::path& folder) { ASSERT_TRUE(GetAppEnv().OpenCourseFolder(Cap(folder))); }
  FakeView& OpenView(const std::string& key, int kind) {
    // Each view lives on the heap behind its own pointer, so the hub's pointer and the returned
    // reference stay valid when the vector grows.
    views_.push_back(std::make_unique<FakeView>(key, kind));
    hub_.RegisterView(views_.back().get(), true);
    return *views_.back();
  }
  std::string Setting(const char* key) { return GetAppEnv().GetIniString("SYSTEM", key); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ui_.boxes()) texts.push_back(box.text);
    return texts;
  }
  // The messages of these numbers, in order.
  std::vector<Got> Of(std::set<unsigned> messages) const {
    // Keeps the recorded order, whatever order the numbers were given in.
    std::vector<Got> out;
    for (const Got& g : window_.got)
      if (messages.count(g.message)) out.push_back(g);
    return out;
  }

  // Declared first, hence destroyed last: the settings, the commands and the views are gone before
  // the folder is removed.
  vt_test::TempDir dir_;
  vt_test::ScopedEnv config_;
  vt_test::SettingsSandbox settings_;
  MainMessageHubC hub_;
  // The window, the host and the commands refer to the members above them, so this order of
  // declaration has to stay.
  RecordingWindow window_{hub_};
  ScriptedHost host_{hub_};
  MainCourseCommandsC commands_{hub_, window_, host_};
  std::vector<std::unique_ptr<FakeView>> views_;
  ui::ScopedRecordingUi ui_;
};

// ---- New course ---------------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, ANewCourseGetsItsFilesAndOpensWithItsMainScreenGroup) {
  // Numbers 1 and 3 are taken, which leaves a gap at 2; a proposal made by adding one to the
  // highest number would give 4.
  sfs::create_directories(dir_ / "courses" / "c0000001");
  sfs::create_directories(dir_ / "courses" / "c0000003");
  // Stands for the author's input. The host records the dialog's values before this runs, so the
  // checks below can look at the proposals and at the result apart.
  host_.editNewCourse = [](NEW_COURSE_INFO& info) {
    info.name = Sjis("理科の教材");
    info.time = 45;
    info.edition = "2";
    info.width = 1024;
    info.height = 768;
    info.summary = "first line\r\nsecond line\r\n";
    info.organisation_id = "S02";
  };
  commands_.NewCourse();

  ASSERT_EQ(host_.newCourseShown.size(), 1u);
  const NEW_COURSE_INFO& shown = host_.newCourseShown[0];
  EXPECT_EQ(shown.folder_name, "c0000002") << "the first free number";
  EXPECT_EQ(shown.directory, InternalPath(dir_ / "courses"));
  EXPECT_EQ(shown.name, "");
  EXPECT_EQ(shown.time, 0);
  EXPECT_EQ(shown.width, 800);
  EXPECT_EQ(shown.height, 600);
  EXPECT_EQ(shown.author, "author");
  EXPECT_EQ(shown.organisation, "school");
  EXPECT_EQ(shown.organisation_id, "S01");
  // The sandbox started this setting at the 2002 guideline; a new course moves it to the default
  // one.
  EXPECT_EQ(Setting("GuidancePath"), InternalPath(dir_ / "pool" / "courseofyelvo2008"));

  const sfs::path course = dir_ / "courses" / "c0000002";
  const std::string today = GetTodayText();
  // The header, key by key in the order a new course gets them, with CR LF line ends.
  EXPECT_EQ(ReadFileBytes(course / "course.cap"),
            "[COMMON]\r\nCOURSE=" + Sjis("理科の教材") +
                "\r\nAUTHOR=author\r\nORGANName=school\r\nORGANID=S02\r\nTIME=45\r\nVER=2.3\r\nEdition=2\r\n"
                "PREPARATIONDAY=" + today + "\r\nRENEWALDAY=" + today +
                "\r\nMAIN=f0000001.flw\r\nLEVEL=0\r\nSCREEN=1024x768\r\nPASSWORD=1\r\nYELVONUM=0\r\n"
                "GUIDANCE=20080401\r\nCONTROL=" + Sjis("標準") + "\r\n");
  // Each line break once, never a carriage return of its own.
  EXPECT_EQ(ReadFileBytes(course / "outline.txt"), "first line\r\nsecond line\r\n");
  // The catalogue exists from the start, but empty.
  EXPECT_TRUE(sfs::exists(course / "course.krm"));
  EXPECT_EQ(sfs::file_size(course / "course.krm"), 0u);
  EXPECT_TRUE(sfs::is_regular_file(course / "f0000001.flw"));
  EXPECT_TRUE(sfs::is_directory(course / "common"));
  for (const std::string& name : CoursePlayerFiles()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(course / name), name == "system.html" ? "overlay system.html" : "inst " + name);
  }
  EXPECT_EQ(ReadFileBytes(course / "ctrl.gif"), "standard button");
  EXPECT_EQ(ReadFileBytes(course / "parts" / "next.gif"), "standard next");

  // Then it is the open course with its main screen group.
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  // The main screen group is opened once, by the flow file that the new header names.
  EXPECT_EQ(host_.opened, std::vector<std::string>{InternalPath(course) + "\\f0000001.flw"});
  EXPECT_EQ(Setting("EditCourse"), InternalPath(course));
  // The organisation id typed in the dialog replaces the sandbox's S01 in the settings too.
  EXPECT_EQ(Setting("ORGANID"), "S02");
  EXPECT_EQ(GetAppEnv().GetRecentCourse(0), InternalPath(course));
  // One of each: the tree and the title bar are refreshed once for the new course.
  EXPECT_EQ(Of({UM_REBUILD_COURSE_TREE, UM_UPDATE_TITLE_BAR}).size(), 2u);
  EXPECT_GE(host_.menuUpdates, 1);
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(MainCourseCommandsTest, AnOpenCourseIsClosedOnlyWhenTheAuthorAgrees) {
  const sfs::path open = MakeCourse("c0000001");
  MakeCurrent(open);
  // No: nothing happens; yes: the course closes and the dialog follows.
  ui_.QueueAnswer(ui::IDNO);
  // The queued No answers the question about closing, so the command ends before the dialog.
  commands_.NewCourse();
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(open)));
  EXPECT_TRUE(host_.newCourseShown.empty());
  ui_.QueueAnswer(ui::IDYES);
  // Cancelling the dialog keeps this run to the closing alone, without a new course after it.
  host_.dialogOk = false;
  commands_.NewCourse();
  // With an empty path the call tells whether a course is open at all.
  EXPECT_FALSE(GetAppEnv().IsCurrentCourse(""));
  EXPECT_EQ(host_.newCourseShown.size(), 1u);
  // The question came up in both runs, each time with the same text.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Sjis("編集中の教材を閉じてもよろしいですか？"),
                                                  Sjis("編集中の教材を閉じてもよろしいですか？")}));
  EXPECT_FALSE(sfs::exists(dir_ / "courses" / "c0000002")) << "nothing is made after cancel";
}

// Every failure of the creation is reported and leaves the course that was current before.
TEST_F(MainCourseCommandsTest, AFailedCreationLeavesTheFormerCourseCurrent) {
  // `spoil` puts an obstacle where the creation needs to write; each row stops it at a later
  // stage, from the directory through the header to the first flow file.
  struct Row {
    const char* name;
    std::function<void(const sfs::path& directory)> spoil;
    const char* message;
  };
  const Row rows[] = {
      {"directory blocked by a file", [](const sfs::path& d) { WriteFileBytes(d, "file"); }, "MID_MakeDir_cannotMake"},
      {"course.cap is a folder", [](const sfs::path& d) { sfs::create_directories(d / "c0000009" / "course.cap"); },
       "MID_FileAcc_cannotOpen"},
      {"first flow file is a folder",
       [](const sfs::path& d) { sfs::create_directories(d / "c0000009" / "f0000001.flw" / "x"); },
       "MID_CreateFile_cannotMakeFlw"},
  };
  const sfs::path former = MakeCourse("c0000001");
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Made current again for each row, so that what is checked at the end is the effect of this
    // one failure.
    MakeCurrent(former);
    ui_.Clear();
    // A fresh directory per row (new1, new2, new3) keeps one row's obstacle out of the next.
    const sfs::path directory = dir_ / ("new" + std::to_string(++n));
    row.spoil(directory);
    NEW_COURSE_INFO info;
    info.directory = InternalPath(directory);
    info.folder_name = "c0000009";
    // An empty result marks the failure, and exactly one box reports it.
    EXPECT_EQ(commands_.CreateCourse(info, ""), "");
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].caption, Sjis("エラー"));
    EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(former))) << row.message;
  }
}

TEST_F(MainCourseCommandsTest, TheProposedFolderIsTheFirstFreeNumber) {
  // An empty directory starts the numbering at 1.
  EXPECT_EQ(ProposeCourseFolderName(InternalPath(dir_ / "courses")), "c0000001");
  for (const char* name : {"c0000001", "c0000002", "c0000004"}) sfs::create_directories(dir_ / "courses" / name);
  // With 1, 2 and 4 taken the answer is the gap at 3. The trailing backslash makes no difference
  // to the result.
  EXPECT_EQ(ProposeCourseFolderName(InternalPath(dir_ / "courses") + "\\"), "c0000003");
}

// ---- Open -----------------------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, OpeningCountsTheCourseOnlyForABackup) {
  // The first band's steps are the backup's files: without a backup the course is not walked.
  const sfs::path course = MakeCourse("c0000001");
  // Files at different depths, so that the count has to go into subfolders.
  WriteFileBytes(course / "d0000001" / "text.html", "<html></html>");
  WriteFileBytes(course / "d0000002" / "sub" / "a.gif", "gif");
  struct Row {
    const char* name;
    const char* backup;
    bool hasFolder;
    bool counted;
  };
  const Row rows[] = {
      {"no backup", "OFF", true, false},
      {"backup on", "ON", true, true},
      {"backup on without its folder", "ON", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Opening the course that is already open does nothing, so each row starts with none.
    GetAppEnv().OpenCourseFolder("");
    GetAppEnv().WriteIniString("System", "BackupCourse", row.backup);
    GetAppEnv().WriteIniString("System", "BackupCourseDir", row.hasFolder ? InternalPath(dir_ / "backup") : "");
    // Counted as the course stands before this open (an open adds the player files).
    const int entries = CountFolderEntries(InternalPath(course), true);
    // Makes sure the counted and the uncounted band differ clearly; a count of 0 would make the
    // rows look alike.
    ASSERT_GT(entries, 3);
    window_.got.clear();
    commands_.OpenCourse(Cap(course));
    const std::vector<Got> bands = Of({UM_PROGRESS_SUBRANGE});
    ASSERT_FALSE(bands.empty());
    // wparam packs the band, its end in the high word and its start in the low word: here 0 to 45.
    // lparam is the number of steps, 50 for the open itself plus one per entry if a backup is
    // made: ten entries would give 60.
    EXPECT_EQ(bands[0], (Got{UM_PROGRESS_SUBRANGE, 45u << 16, (row.counted ? entries : 0) + 50, ""}));
  }
  // Left by the second row, the one with both the switch and the folder set.
  EXPECT_TRUE(sfs::exists(dir_ / "backup" / "c0000001" / "d0000002" / "sub" / "a.gif"));
}

TEST_F(MainCourseCommandsTest, OpeningReportsItsProgressInBands) {
  const sfs::path course = MakeCourse("c0000001", std::string(kMinimalCap) + "CONTROL=blue\r\n");
  WriteFileBytes(course / "d0000001" / "text.html", "<html></html>");
  commands_.OpenCourse(Cap(course));

  // The bar goes from 0 to 45 in the first band and from 45 to 85 in the tree's band, then by
  // fixed percentages to 100. The set-percent at each band's end brings the bar to the limit even
  // if fewer steps were reported than announced.
  const std::vector<Got> expected{
      {UM_PROGRESS_BEGIN, 1024, 0, Sjis("読込中...")},
      // No backup: the first band holds the open's own steps only.
      {UM_PROGRESS_SUBRANGE, 45u << 16, 50, ""},
      {UM_PROGRESS_TEXT, 0, 0, Sjis("教材のバックアップ中...")},
      {UM_PROGRESS_TEXT, 0, 0, Sjis("教材の読込中...")},
      {UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 45, ""},
      {UM_PROGRESS_SUBRANGE, (85u << 16) | 45u, 6, ""},
      {UM_REBUILD_COURSE_TREE, 0, 0, ""},
      {UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 85, ""},
      {UM_UPDATE_TITLE_BAR, 0, 0, ""},
      {UM_REFILL_STYLE_COMBO, 0, 0, ""},
      {UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 90, ""},
      {UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 100, ""},
      {UM_PROGRESS_END, 0, 0, ""},
  };
  std::vector<Got> got = window_.got;
  // These pointers differ from run to run; the text they led to was copied on arrival and is
  // compared instead.
  for (Got& g : got)
    if (g.message == UM_PROGRESS_TEXT) g.wparam = 0;
  EXPECT_EQ(got, expected);

  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  EXPECT_EQ(host_.opened, std::vector<std::string>{InternalPath(course) + "\\f0000001.flw"});
  EXPECT_EQ(Setting("EditCourse"), InternalPath(course));
  EXPECT_EQ(GetAppEnv().GetRecentCourse(0), InternalPath(course));
  EXPECT_EQ(host_.busyLevel, 0);
  // The player files and the course's own template come in on every open.
  EXPECT_EQ(ReadFileBytes(course / "system.html"), "overlay system.html");
  EXPECT_EQ(ReadFileBytes(course / "yelvo.js"), "inst yelvo.js");
  // The header's CONTROL=blue chose this template over the standard one.
  EXPECT_EQ(ReadFileBytes(course / "ctrl.gif"), "blue button");
  // Without a tree panel the tree band is left out.
  GetAppEnv().OpenCourseFolder("");
  // Cleared after the course is set aside, so that only the second open is looked at.
  window_.got.clear();
  host_.treePanel = false;
  commands_.OpenCourse(Cap(course));
  EXPECT_TRUE(Of({UM_REBUILD_COURSE_TREE}).empty());
  // What remains is the first band, 0 to 45.
  EXPECT_EQ(Of({UM_PROGRESS_SUBRANGE}).size(), 1u);
}

TEST_F(MainCourseCommandsTest, TheLastEditedCourseIsRememberedOnlyWhenItsFlowchartOpened) {
  const sfs::path course = MakeCourse("c0000001");
  // A marker value: were it overwritten despite the failure, the last check would show it.
  GetAppEnv().WriteIniString("SYSTEM", "EditCourse", "before");
  host_.openSucceeds = false;
  commands_.OpenCourse(Cap(course));
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course))) << "the course stays open without its flowchart";
  EXPECT_EQ(Setting("EditCourse"), "before");
}

TEST_F(MainCourseCommandsTest, ReopeningTheOpenCourseAsksAndShowsNothing) {
  const sfs::path course = MakeCourse("c0000001");
  commands_.OpenCourse(Cap(course));
  window_.got.clear();
  host_.opened.clear();
  std::string upper = Cap(course);
  // The last ten characters are the file name `course.cap`; in capitals the path still has to
  // count as the course that is open.
  upper.replace(upper.size() - 10, 10, "COURSE.CAP");
  commands_.OpenCourse(upper);
  // Clearing the record after the first open means that one message, such as a progress begin,
  // would fail this.
  EXPECT_TRUE(window_.got.empty());
  EXPECT_TRUE(host_.opened.empty());
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(MainCourseCommandsTest, AFolderWithoutACourseBringsTheChooserBackThere) {
  const sfs::path course = MakeCourse("c0000001");
  sfs::create_directories(dir_ / "courses" / "plain");
  // The first choice has no course.cap, the second has. The chooser's second start below is
  // therefore the refused folder, not the default course directory.
  host_.chooserAnswers = {InternalPath(dir_ / "courses" / "plain"), InternalPath(course)};
  commands_.OpenCourseCommand();
  EXPECT_EQ(host_.chooserStarts,
            (std::vector<std::string>{InternalPath(dir_ / "courses"), InternalPath(dir_ / "courses" / "plain")}));
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  // Cancel ends the command.
  GetAppEnv().OpenCourseFolder("");
  host_.chooserStarts.clear();
  // The answers are used up, so the chooser cancels on its first showing and is not shown again.
  commands_.OpenCourseCommand();
  EXPECT_EQ(host_.chooserStarts.size(), 1u);
  EXPECT_FALSE(GetAppEnv().IsCurrentCourse(""));
}

TEST_F(MainCourseCommandsTest, TheGuidelineFolderIsChosenByTheCoursesEnforcementDate) {
  struct Row {
    const char* guidance;  // null: no key
    const char* folder;    // the GuidancePath afterwards
  };
  const Row rows[] = {
      {"20080401", "courseofyelvo2008"},
      {"20020401", "courseofyelvo2002"},
      {nullptr, "courseofyelvo2002"},      // no date: the default guideline's
      {"19990101", "courseofyelvo2008"},  // none installed: the setting stays as it was
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.guidance ? row.guidance : "none");
    GetAppEnv().OpenCourseFolder("");
    // Each row starts from the 2008 folder. A row that expects 2002 thus shows a change, and the
    // last row shows that an unknown date changes nothing.
    GetAppEnv().WriteIniString("SYSTEM", "GuidancePath", InternalPath(dir_ / "pool" / "courseofyelvo2008"));
    std::string cap = kMinimalCap;
    if (row.guidance) cap += std::string("GUIDANCE=") + row.guidance + "\r\n";
    const sfs::path course = MakeCourse("c0000001", cap);
    commands_.OpenCourse(Cap(course));
    EXPECT_EQ(Setting("GuidancePath"), InternalPath(dir_ / "pool" / row.folder));
  }
}

// Opening a course copies the player files into it; links planted at their names (one to a
// read-only file) are replaced by the copies and what they pointed to outside stays as it was.
TEST_F(MainCourseCommandsTest, OpeningACourseWritesNoPlayerFileThroughALink) {
  const sfs::path course = MakeCourse("c0000001");
  const std::vector<std::string> names = CoursePlayerFiles();
  ASSERT_GE(names.size(), 2u);
  // Two files are enough: the first link leads to a writable file, the second to a read-only one.
  for (size_t i = 0; i < 2; ++i) {
    const sfs::path outside = dir_ / "outside" / names[i];
    WriteFileBytes(outside, "outside");
    // A copy that wrote through this link, or changed the mode of its target to get past the
    // protection, would show in the checks at the end.
    if (i == 1) sfs::permissions(outside, sfs::perms(0444));
    sfs::create_symlink(outside, course / names[i]);
  }
  commands_.OpenCourse(Cap(course));
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    // The link itself has been replaced by a regular copy; reading the content alone would not
    // tell the two apart.
    EXPECT_FALSE(sfs::is_symlink(course / names[i]));
    EXPECT_EQ(ReadFileBytes(course / names[i]), names[i] == "system.html" ? "overlay system.html" : "inst " + names[i]);
    EXPECT_EQ(ReadFileBytes(dir_ / "outside" / names[i]), "outside");
  }
  EXPECT_EQ(sfs::status(dir_ / "outside" / names[1]).permissions(), sfs::perms(0444));
}

// ---- Backup ---------------------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, TheBackupGoesBesideOrElsewhereButNeverIntoTheCourse) {
  struct Row {
    const char* name;
    std::string backupDir;
    sfs::path target;  // empty: no backup, and a refusal shown
  };
  const sfs::path course = dir_ / "courses" / "c0000001";
  // The target is the backup folder plus the course's folder name. For the course's own parent
  // that would be the course itself, so `.bak` is added. In the last two rows the target would lie
  // inside the course, and the backup is refused.
  const Row rows[] = {
      {"another folder", InternalPath(dir_ / "backup"), dir_ / "backup" / "c0000001"},
      {"the course's own parent", InternalPath(dir_ / "courses") + "\\", dir_ / "courses" / "c0000001.bak"},
      {"inside the course", InternalPath(course / "old"), {}},
      {"the course's parent under its own name", InternalPath(course), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both folders are rebuilt for each row, because the second row leaves a .bak folder beside
    // the course.
    sfs::remove_all(dir_ / "courses");
    sfs::remove_all(dir_ / "backup");
    MakeCourse("c0000001");
    WriteFileBytes(course / "d0000001" / "text.html", "page");
    // Lies exactly where the third row's backup would go (old\c0000001), so replacing an old
    // backup there would destroy part of the course.
    WriteFileBytes(course / "old" / "c0000001" / "keep.txt", "kept");
    // A file that the course does not have: it disappears only if the old backup is replaced, not
    // merely copied over.
    if (!row.target.empty()) WriteFileBytes(row.target / "stale.txt", "stale");
    // Lower case here and capitals in other tests: both switch the backup on.
    GetAppEnv().WriteIniString("System", "BackupCourse", "on");
    GetAppEnv().WriteIniString("System", "BackupCourseDir", row.backupDir);
    MakeCurrent(course);
    ui_.Clear();
    window_.got.clear();
    commands_.BackupCourse();
    if (row.target.empty()) {
      EXPECT_EQ(ui_.boxes().size(), 1u);
      // The refusal comes before any copying, so no progress is reported.
      EXPECT_TRUE(Of({UM_PROGRESS_STEP}).empty());
    } else {
      EXPECT_TRUE(ui_.boxes().empty());
      EXPECT_EQ(ReadFileBytes(row.target / "d0000001" / "text.html"), "page");
      EXPECT_TRUE(sfs::exists(row.target / "course.cap"));
      EXPECT_FALSE(sfs::exists(row.target / "stale.txt")) << "the old backup is replaced";
      const std::vector<Got> steps = Of({UM_PROGRESS_STEP});
      ASSERT_FALSE(steps.empty());
      // The backup first advances by the 50 steps that an open reserves besides the entries, then
      // step by step with the copy; together they fill a band of 50 plus the number of entries.
      EXPECT_EQ(steps[0], (Got{UM_PROGRESS_STEP, PROGRESS_ADVANCE, 50, ""}));
      EXPECT_GT(steps.size(), 1u) << "the copy steps per entry";
    }
    // The course itself is whole.
    EXPECT_EQ(ReadFileBytes(course / "d0000001" / "text.html"), "page");
    EXPECT_EQ(ReadFileBytes(course / "old" / "c0000001" / "keep.txt"), "kept");
  }
  // Switched off: nothing.
  GetAppEnv().WriteIniString("System", "BackupCourse", "OFF");
  // With the switch off not one message is sent, progress included.
  window_.got.clear();
  commands_.BackupCourse();
  EXPECT_TRUE(window_.got.empty());
}

// The backup folder may name the course's parent by another spelling: a link to it, a path through
// a linked ancestor, a drive prefix, a "\\" prefix, another case. Each names the course's own
// folder as the backup target, so the backup goes beside it, and the course stays whole.
TEST_F(MainCourseCommandsTest, EverySpellingOfTheCoursesParentBacksUpBesideTheCourse) {
  const sfs::path course = dir_ / "courses" / "c0000001";
  sfs::create_directories(dir_ / "links");
  sfs::create_directory_symlink(dir_ / "courses", dir_ / "links" / "to-parent");
  // Leads to the top folder, so that `to-top\courses` reaches the course's parent through a link
  // in the middle of the path instead of at its end.
  sfs::create_directory_symlink(dir_.path(), dir_ / "links" / "to-top");
  const std::string parent = InternalPath(dir_ / "courses");
  const struct {
    const char* name;
    std::string backupDir;
  } rows[] = {
      {"a link to the parent", InternalPath(dir_ / "links" / "to-parent")},
      {"through a linked ancestor", InternalPath(dir_ / "links" / "to-top" / "courses")},
      {"a drive prefix", "C:" + parent},
      {"a server prefix", "\\" + parent},
      {"another case", InternalPath(dir_.path()) + "\\COURSES"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Removes what the links lead to but not the links; they work again as soon as MakeCourse has
    // made the folder anew.
    sfs::remove_all(dir_ / "courses");
    MakeCourse("c0000001");
    WriteFileBytes(course / "d0000001" / "text.html", "page");
    GetAppEnv().WriteIniString("System", "BackupCourse", "ON");
    GetAppEnv().WriteIniString("System", "BackupCourseDir", row.backupDir);
    MakeCurrent(course);
    ui_.Clear();
    commands_.BackupCourse();
    EXPECT_TRUE(ui_.boxes().empty());
    EXPECT_EQ(ReadFileBytes(course / "d0000001" / "text.html"), "page");
    EXPECT_TRUE(sfs::exists(course / "course.cap"));
    // The course folder is still the real one, not moved away and replaced by a link.
    EXPECT_FALSE(sfs::is_symlink(course));
    EXPECT_EQ(ReadFileBytes(dir_ / "courses" / "c0000001.bak" / "d0000001" / "text.html"), "page");
    // Goes through the whole parent folder, so that a temporary copy under any other name is
    // noticed too.
    for (const auto& e : sfs::directory_iterator(dir_ / "courses")) {
      const std::string n = e.path().filename().string();
      EXPECT_TRUE(n == "c0000001" || n == "c0000001.bak") << n << " left behind";
    }
  }
}

// A backup that cannot be completed (a full disk at any step) leaves the previous backup as it was,
// removes its half copy and says so in one message; a backup target that is a file is named.
TEST_F(MainCourseCommandsTest, AFailedBackupKeepsThePreviousOneAndSaysSoOnce) {
  const sfs::path course = dir_ / "courses" / "c0000001";
  MakeCourse("c0000001");
  // Several files give the copy many write steps, and so many places to fail.
  for (int i = 0; i < 6; ++i) WriteFileBytes(course / "d0000001" / ("p" + std::to_string(i) + ".png"), "new");
  GetAppEnv().WriteIniString("System", "BackupCourse", "ON");
  GetAppEnv().WriteIniString("System", "BackupCourseDir", InternalPath(dir_ / "backup"));
  MakeCurrent(course);
  const sfs::path previous = dir_ / "backup" / "c0000001";
  bool completed = false;
  // Round n makes the nth write step fail. The loop ends with the first round whose backup needs
  // fewer steps than that, as the failure then did not occur: a backup of 12 steps completes in
  // round 13. The limit of 200 only keeps the loop finite.
  for (int step = 1; !completed && step < 200; ++step) {
    SCOPED_TRACE(step);
    // Each round starts with a previous backup of one known file, whatever the round before left.
    sfs::remove_all(dir_ / "backup");
    WriteFileBytes(previous / "old.txt", "previous");
    ui_.Clear();
    platform::fs::testing::FailWriteStep(step);
    commands_.BackupCourse();
    // Read while the round's failure is still set; the next line switches it off so that the
    // checks themselves run undisturbed.
    completed = platform::fs::testing::WriteStepsTaken() < step;
    platform::fs::testing::FailWriteStep(0);
    std::vector<std::string> names;
    for (const auto& e : sfs::directory_iterator(dir_ / "backup")) names.push_back(e.path().filename().string());
    // Holds in failed and completed rounds alike: the backup folder contains the course's backup
    // and nothing beside it.
    EXPECT_EQ(names, std::vector<std::string>{"c0000001"}) << "no half copy left beside it";
    if (completed) {
      EXPECT_TRUE(ui_.boxes().empty());
      EXPECT_FALSE(sfs::exists(previous / "old.txt"));
      EXPECT_EQ(ReadFileBytes(previous / "d0000001" / "p5.png"), "new");
    } else {
      // One message per failed backup, although many files may have been left uncopied.
      ASSERT_EQ(ui_.boxes().size(), 1u);
      EXPECT_NE(ui_.boxes()[0].text.find(Sjis("前回のバックアップはそのまま残っています。")), std::string::npos);
      EXPECT_EQ(ReadFileBytes(previous / "old.txt"), "previous");
      // The previous backup was neither replaced nor mixed with new files.
      EXPECT_FALSE(sfs::exists(previous / "d0000001"));
    }
  }
  // Fails if the loop stopped at its limit without one complete backup.
  EXPECT_TRUE(completed);

  // A file where the backup folder would go: nothing is replaced, and the user is told.
  sfs::remove_all(dir_ / "backup");
  // The course's backup name is now taken by a regular file; the message must name it and the file
  // must survive.
  WriteFileBytes(dir_ / "backup" / "c0000001", "a file");
  ui_.Clear();
  commands_.BackupCourse();
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_NE(ui_.boxes()[0].text.find("c0000001"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir_ / "backup" / "c0000001"), "a file");
}

// Links in the course are not followed by the backup (one to a large outside folder, two folders
// each holding links to the other): the backup ends, copies nothing from outside, and lists them.
TEST_F(MainCourseCommandsTest, TheBackupFollowsNoLinkAndEnds) {
  const sfs::path course = dir_ / "courses" / "c0000001";
  MakeCourse("c0000001");
  WriteFileBytes(dir_ / "outside" / "doc" / "big.txt", "outside");
  sfs::create_directory_symlink(dir_ / "outside" / "doc", course / "doc");
  sfs::create_directories(course / "a");
  sfs::create_directories(course / "b");
  // Each folder gets two links to the other. Followed, they would double the number of paths at
  // each level and never come to an end.
  for (const char* n : {"1", "2"}) {
    sfs::create_directory_symlink(course / "b", course / "a" / n);
    sfs::create_directory_symlink(course / "a", course / "b" / n);
  }
  GetAppEnv().WriteIniString("System", "BackupCourse", "ON");
  GetAppEnv().WriteIniString("System", "BackupCourseDir", InternalPath(dir_ / "backup"));
  MakeCurrent(course);
  ui_.Clear();
  commands_.BackupCourse();
  const sfs::path backup = dir_ / "backup" / "c0000001";
  EXPECT_TRUE(sfs::exists(backup / "course.cap"));
  EXPECT_FALSE(sfs::exists(backup / "doc"));
  // The folders themselves are copied; they are empty because the links were all they held.
  EXPECT_TRUE(sfs::is_empty(backup / "a"));
  EXPECT_TRUE(sfs::is_empty(backup / "b"));
  // The skipped links are listed in a single box, not one box per link.
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_NE(ui_.boxes()[0].text.find("doc"), std::string::npos);
}

// ---- Message catalogue ------------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, TheCatalogueGathersEachTextOnceInFirstAppearanceOrder) {
  const sfs::path course = MakeCourse("c0000001");
  // Over the three files the texts come as B, A, an empty one, A again, C and b. The empty text
  // and the repeated A are dropped, b stays beside B because case counts, and the rest is numbered
  // anew from 1.
  WriteFileBytes(course / "d0000001" / "kr.msg", "00000002, B\r\n00000001, A\r\n00000003, \r\n");
  WriteFileBytes(course / "d0000002" / "kr.msg", "00000001, A\r\n00000005, C\r\n00000006, b\r\n");
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once. This file adds nothing to the catalogue.
  WriteFileBytes(course / "d0000003" / "kr.msg", std::string("\0binary", 7));
  MakeCurrent(course);
  commands_.RebuildCourseMessages();
  EXPECT_EQ(ReadFileBytes(course / "course.krm"), "00000001, B\r\n00000002, A\r\n00000003, C\r\n00000004, b\r\n");
  // An existing catalogue is left as it is.
  WriteFileBytes(course / "course.krm", "00000001, kept\r\n");
  // The screens' messages are unchanged and would give the four lines again; the kept line shows
  // that nothing was rebuilt.
  commands_.RebuildCourseMessages();
  EXPECT_EQ(ReadFileBytes(course / "course.krm"), "00000001, kept\r\n");
}

// The open leaves the catalogue to the loop's next turn (after the first view is drawn): it is not
// there when the open returns, and the posted rebuild makes it from the screens' message files.
TEST_F(MainCourseCommandsTest, TheOpenPostsTheCatalogueRebuildForAfterItsFirstView) {
  const sfs::path course = MakeCourse("c0000001");
  WriteFileBytes(course / "d0000001" / "kr.msg", "00000001, A\r\n");
  // The file name in capitals is found like the other one.
  WriteFileBytes(course / "d0000002" / "KR.MSG", "00000001, B\r\n");
  commands_.OpenCourse(Cap(course));
  ASSERT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  EXPECT_FALSE(sfs::exists(course / "course.krm"));
  // The rebuild is waiting as a posted message to the main window; the open itself has not run it.
  EXPECT_TRUE(IsMessageWaiting(&window_, UM_REBUILD_COURSE_MESSAGES));
  window_.got.clear();
  // Delivers what is waiting, here the one rebuild, through the window to the hub and from there
  // to the commands.
  EXPECT_EQ(DrainPostedMessages(), 1u);
  EXPECT_EQ(Of({UM_REBUILD_COURSE_MESSAGES}).size(), 1u);
  EXPECT_EQ(ReadFileBytes(course / "course.krm"), "00000001, A\r\n00000002, B\r\n");
  // A rebuild that comes after the course closed writes nothing.
  EXPECT_TRUE(commands_.CloseCourse());
  // Taken away so that a rebuild during the next steps would show as a new file.
  sfs::remove(course / "course.krm");
  commands_.OpenCourse(Cap(course));
  // The course closes with the rebuild still posted, so the message arrives when there is no
  // course to gather from.
  EXPECT_TRUE(commands_.CloseCourse());
  EXPECT_EQ(DrainPostedMessages(), 1u);
  EXPECT_FALSE(sfs::exists(course / "course.krm"));
}

// ---- Close ------------------------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, TheCloseQuestionSavesDiscardsOrKeepsEverything) {
  struct Row {
    int answer;
    bool closed;
    std::vector<std::string> calls;
    bool viewCleared;
  };
  // The number in each call is the save-without-asking flag at that moment. After Yes it is 1
  // while the documents are saved and closed; after No it stays 0, and the views are told to drop
  // their modified state instead. Cancel reaches neither call.
  const Row rows[] = {
      {ui::IDYES, true, {"save documents 1", "close documents 1", "application caption"}, false},
      {ui::IDNO, true, {"close documents 0", "application caption"}, true},
      {ui::IDCANCEL, false, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    const sfs::path course = MakeCourse("c0000001");
    MakeCurrent(course);
    auto flow = GetFileManager().GetAs<DFlwObjC>(1, "f0000001");
    ASSERT_NE(flow, nullptr);
    flow->SetTitle("changed");
    // Both the flow object and its view are marked as changed, since the close has to deal with
    // the two of them.
    flow->SetModified();
    FakeView& view = OpenView("f0000001", 1);
    view.modified = true;
    host_.calls.clear();
    ui_.Clear();
    ui_.QueueAnswer(row.answer);
    // The bytes on disk before the answer: different afterwards if saved, the same if discarded.
    const std::string before = ReadFileBytes(course / "f0000001.flw");

    EXPECT_EQ(commands_.CloseCourse(), row.closed);
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材に変更があります。\n変更を保存しますか？"));
    EXPECT_EQ(host_.calls, row.calls);
    // Whatever the answer, the flag is down again; left up, it would silence the questions of
    // later closes.
    EXPECT_EQ(GetSaveWithoutAsking(), 0);
    EXPECT_EQ(GetAppEnv().IsCurrentCourse(""), !row.closed);
    const bool cleared = std::find(view.got.begin(), view.got.end(), UM_VIEW_CLEAR_MODIFIED) != view.got.end();
    EXPECT_EQ(cleared, row.viewCleared);
    if (row.answer == ui::IDYES) {
      EXPECT_NE(ReadFileBytes(course / "f0000001.flw"), before) << "saved";
    } else if (row.answer == ui::IDNO) {
      EXPECT_EQ(ReadFileBytes(course / "f0000001.flw"), before) << "discarded";
    } else {
      EXPECT_TRUE(flow->IsModified());
    }
    // After cancel the course is still open and its object changed; all of it is cleared so that
    // the next row starts from a newly made course.
    for (ViewTargetI* v : std::vector<ViewTargetI*>(hub_.Views())) hub_.RegisterView(v, false);
    GetFileManager().DiscardAll();
    GetAppEnv().OpenCourseFolder("");
    sfs::remove_all(course);
  }
}

// The author chooses to save, one file refuses, and the close has to stop there: otherwise the
// change would be lost along with the course.
TEST_F(MainCourseCommandsTest, ACourseFileThatCannotBeSavedKeepsTheCourseOpen) {
  const sfs::path course = MakeCourse("c0000001");
  const std::string flowFile = InternalPath(course / "f0000001.flw");
  MakeCurrent(course);
  auto flow = GetFileManager().GetAs<DFlwObjC>(1, "f0000001");
  ASSERT_NE(flow, nullptr);
  flow->SetModified();
  // The read-only attribute makes the write fail while the file can still be read.
  ASSERT_TRUE(platform::fs::SetAttributes(flowFile, platform::fs::kAttrReadOnly));
  ui_.QueueAnswer(ui::IDYES);
  // The queued Yes answers the save question; boxes after it get this default.
  ui_.SetDefaultAnswer(ui::IDOK);
  EXPECT_FALSE(commands_.CloseCourse());
  platform::fs::SetAttributes(flowFile, 0);
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  // The change is still in memory and marked, so saving can be tried again.
  EXPECT_TRUE(flow->IsModified());
  EXPECT_GE(ui_.boxes().size(), 2u) << "the question, then the failure";
  EXPECT_EQ(GetSaveWithoutAsking(), 0);
}

TEST_F(MainCourseCommandsTest, ClosingTidiesTheCourseFolder) {
  const sfs::path course = MakeCourse("c0000001");
  // Empty files go, the empty catalogue among them, while an empty folder and a file with content
  // stay. The test-run pages go although they have content.
  WriteFileBytes(course / "empty.txt", "");
  WriteFileBytes(course / "course.krm", "");
  WriteFileBytes(course / "kept.txt", "x");
  sfs::create_directories(course / "emptyfolder");
  for (const std::string& page : TestRunPages()) WriteFileBytes(course / page, "test run");
  MakeCurrent(course);
  window_.got.clear();
  EXPECT_TRUE(commands_.CloseCourse());
  EXPECT_TRUE(ui_.boxes().empty()) << "nothing changed, nothing asked";
  EXPECT_FALSE(sfs::exists(course / "empty.txt"));
  EXPECT_FALSE(sfs::exists(course / "course.krm"));
  EXPECT_TRUE(sfs::exists(course / "kept.txt"));
  EXPECT_TRUE(sfs::is_directory(course / "emptyfolder"));
  for (const std::string& page : TestRunPages()) EXPECT_FALSE(sfs::exists(course / page)) << page;
  // Nothing was modified, so no question raised the save flag and no save came first.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"close documents 0", "application caption"}));
  EXPECT_EQ(Of({UM_REBUILD_COURSE_TREE, UM_REFILL_STYLE_COMBO}).size(), 2u);
  // Without a course: true at once.
  host_.calls.clear();
  // The first close has left no course; the second succeeds without touching documents or caption.
  EXPECT_TRUE(commands_.CloseCourse());
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(MainCourseCommandsTest, TheCloseCommandForgetsTheLastEditedCourseWhateverTheAnswer) {
  const sfs::path course = MakeCourse("c0000001");
  MakeCurrent(course);
  // A modified view is what makes the close ask, and so gives the cancel something to answer.
  OpenView("f0000001", 1).modified = true;
  GetAppEnv().WriteIniString("SYSTEM", "EditCourse", InternalPath(course));
  ui_.QueueAnswer(ui::IDCANCEL);
  commands_.CloseCourseCommand();
  // The cancel was respected and the course is still open, yet the remembered course is already
  // cleared.
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(""));
  EXPECT_EQ(Setting("EditCourse"), "");
}

// ---- Course text file -------------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, TheCourseTextFileListsTheTreeInOrderWhenTheCourseChangedOrItIsMissing) {
  struct Row {
    const char* name;
    bool existing;
    bool dirty;
    bool rewritten;
  };
  const Row rows[] = {
      {"missing", false, false, true},
      {"present, course unchanged", true, false, false},
      {"present, course changed", true, true, true},
  };
  // The second entry has an empty key and is left out together with its label. The others keep the
  // given order, d0000002 before d0000001, so the file is not sorted by name.
  host_.sortedKeys = {"f0000001", "", "d0000002", "d0000001"};
  host_.sortedLabels = {Sjis("本編"), "nameless", "Second", "First"};
  const std::string expected =
      "f0000001\t" + Sjis("本編") + "\r\nd0000002\tSecond\r\nd0000001\tFirst\r\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const sfs::path course = MakeCourse("c0000001");
    if (row.existing) WriteFileBytes(course / "course.txt", "old\tline\r\nmore\tlines\r\n");
    MakeCurrent(course);
    // Marks the course as changed without touching a file; this alone decides between the second
    // and the third row.
    if (row.dirty) GetAppEnv().SetCourseDirty();
    EXPECT_TRUE(commands_.CloseCourse());
    // The old content has a form of its own, so an untouched file and a rewritten one cannot be
    // confused.
    EXPECT_EQ(ReadFileBytes(course / "course.txt"), row.rewritten ? expected : "old\tline\r\nmore\tlines\r\n");
    sfs::remove_all(course);
  }
}

// ---- Code index -------------------------------------------------------------------------------------

// A guideline that names every part after its number, and leaves the field of grade 9 and every
// content above 5 without a text.
class NamingGuidance : public GuidanceReaderI {
 public:
  MLManagerC* LoadIndex(AppEnvManC&, const std::string&) override { return nullptr; }
  void FreeIndex() override {}
  void ListSchools(AppEnvManC&, std::vector<GUIDANCE_SCHOOL>&, const std::string&) override {}
  TAG_NODE* FindSubject(AppEnvManC&, MLManagerC*, const std::string&, const std::string&, int) override {
    return nullptr;
  }
  void GetDetails(AppEnvManC&, const std::string& country, const std::string& school, int subject, int field, int d1,
                  int d2, int d3, std::string& school_name, std::string& subject_name, std::string& field_name,
                  std::string& c1, std::string& c2, std::string& c3) override {
    // Each result spells out the number it came from, so the written header shows how the code was
    // taken apart: country jp and school 2 become `jp-school2`.
    school_name = country + "-school" + school;
    subject_name = "subject" + std::to_string(subject);
    field_name = field == 9 ? "" : "grade" + std::to_string(field);
    // Numbers 1 to 5 have a text. 0, for a level that is not given, and 6 or more have none, which
    // lets a test reach the case of a missing text.
    c1 = d1 > 0 && d1 <= 5 ? "detail" + std::to_string(d1) : "";
    c2 = d2 > 0 && d2 <= 5 ? "detail" + std::to_string(d2) : "";
    c3 = d3 > 0 && d3 <= 5 ? "detail" + std::to_string(d3) : "";
  }
  std::string GetEnforcement(AppEnvManC&, const std::string&) override { return "20080401"; }
  std::string GetSchoolEnforcement(AppEnvManC&, const std::string&, const std::string& school) override {
    return "since-" + school;
  }
};

TEST_F(MainCourseCommandsTest, TheCodeIndexReplacesItsOldSections) {
  const sfs::path course = dir_ / "c";
  // The old index lists three codes and the new one only two, so a leftover [yelvo3] would be
  // seen. The unrelated section has to survive.
  WriteFileBytes(course / "code.idx",
                 "[code]\r\nnum=3\r\nyelvo1=old\r\n[yelvo1]\r\nnum=1\r\n[yelvo2]\r\nnum=0\r\n[yelvo3]\r\nnum=0\r\n"
                 "[other]\r\nkey=kept\r\n");
  // The first element of a group is the code and the rest are its screens, so `num` in a code's
  // section is the group's size less one: 2 and 1 here.
  const std::vector<StringArrayC> groups{{"jp110102000000", "d0000001", "d0000003"}, {"jp120205010000", "d0000005"}};
  EXPECT_TRUE(WriteCodeIndex(InternalPath(course) + "\\", groups));
  // The kept section now comes first, because the old code sections are removed and the new ones
  // appended at the end.
  EXPECT_EQ(ReadFileBytes(course / "code.idx"),
            "[other]\r\nkey=kept\r\n[code]\r\nnum=2\r\nyelvo1=jp110102000000\r\nyelvo2=jp120205010000\r\n"
            "[yelvo1]\r\nnum=2\r\ncourse1=d0000001\r\ncourse2=d0000003\r\n[yelvo2]\r\nnum=1\r\ncourse1=d0000005\r\n");
  // No groups: an empty index.
  EXPECT_TRUE(WriteCodeIndex(InternalPath(course) + "\\", {}));
  EXPECT_EQ(ReadFileBytes(course / "code.idx"), "[other]\r\nkey=kept\r\n[code]\r\nnum=0\r\n");
}

TEST_F(MainCourseCommandsTest, TheCourseHeaderGetsAYelvoSectionPerCodeWithTheTextsThereAre) {
  NamingGuidance guidance;
  // The reader is shared by the whole process and `guidance` is a local object, so the former
  // reader has to be put back before the test ends.
  GuidanceReaderI* previous = SetGuidanceReader(&guidance);
  const sfs::path course = dir_ / "c";
  WriteFileBytes(course / "course.cap",
                 "[COMMON]\r\nVER=2.3\r\nYELVONUM=2\r\nGUIDANCE=20080401\r\n[YELVO1]\r\nCODE=old\r\n[YELVO2]\r\n"
                 "CODE=old2\r\n[succeed]\r\nITEMCOUNT=0\r\n");
  // The first code divides into jp, school 2, subject 103, field 09 and details 01, 02 and 06.
  // Field 9 and detail 6 have no text, so GRADE and the third detail are left out. The shorter
  // second code is school 3, subject 004, field 01 and two details of 00, which gives a GRADE but
  // no DETAIL lines.
  const std::vector<StringArrayC> groups{{"jp210309010206", "d0000001"}, {"jp3004010000", "d0000002"}};
  EXPECT_TRUE(WriteCapCurriculumCodes(InternalPath(course / "course.cap"), groups));
  SetGuidanceReader(previous);
  // The version has gone from 2.3 to 2.4, RENEWALDAY was added to the common section, and the old
  // YELVO sections were replaced by new ones after [succeed].
  EXPECT_EQ(ReadFileBytes(course / "course.cap"),
            "[COMMON]\r\nVER=2.4\r\nYELVONUM=2\r\nGUIDANCE=20080401\r\nRENEWALDAY=" + GetTodayText() +
                "\r\n[succeed]\r\nITEMCOUNT=0\r\n"
                "[YELVO1]\r\nCODE=jp210309010206\r\nSCHOOL=jp-school2\r\nSUBJECT=subject103\r\nDETAIL1=detail1\r\n"
                "DETAIL2=detail2\r\nENFORCEMENT=since-2\r\n"
                "[YELVO2]\r\nCODE=jp3004010000\r\nSCHOOL=jp-school3\r\nSUBJECT=subject4\r\nGRADE=grade1\r\n"
                "ENFORCEMENT=since-3\r\n");
}

TEST_F(MainCourseCommandsTest, TheFormatVersionRisesOnlyWithCodesUnderAnotherGuideline) {
  struct Row {
    const char* guidance;  // null: no key
    bool codes;
    const char* version;
  };
  // Version 2.4 takes both codes and a guideline date other than 20020401; a missing or empty date
  // counts as the old guideline.
  const Row rows[] = {
      {"20020401", true, "2.3"}, {"20080401", true, "2.4"}, {"20080401", false, "2.3"},
      {nullptr, true, "2.3"},    {"", true, "2.3"},         {"20020401", false, "2.3"},
  };
  const sfs::path cap = dir_ / "c" / "course.cap";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.guidance ? row.guidance : "none") + (row.codes ? " codes" : ""));
    // Starts from a version that no row expects, so each row shows that the value was really
    // written.
    std::string text = "[COMMON]\r\nVER=9.9\r\n";
    if (row.guidance) text += std::string("GUIDANCE=") + row.guidance + "\r\n";
    WriteFileBytes(cap, text);
    std::vector<StringArrayC> groups;
    if (row.codes) groups.push_back({"jp110102000000", "d0000001"});
    EXPECT_TRUE(WriteCapCurriculumCodes(InternalPath(cap), groups));
    EXPECT_EQ(ReadPrivateProfileString("COMMON", "VER", "", InternalPath(cap)), row.version);
  }
}

// ---- Save -------------------------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, SavingAsksToTryAgainUntilItWorksOrTheAuthorStops) {
  struct Row {
    const char* name;
    int failures;                 // failing saves before one works
    std::vector<int> answers;     // to the retry question
    bool saved;
  };
  const Row rows[] = {
      {"at once", 0, {}, true},
      {"after one retry", 1, {ui::IDYES}, true},
      {"declined", 1, {ui::IDNO}, false},
      {"after two retries", 2, {ui::IDYES, ui::IDYES}, true},
  };
  const sfs::path course = MakeCourse("c0000001");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MakeCurrent(course);
    auto flow = GetFileManager().GetAs<DFlwObjC>(1, "f0000001");
    ASSERT_NE(flow, nullptr);
    flow->SetModified();
    FakeView& view = OpenView("f0000001", 1);
    ui_.Clear();
    for (int answer : row.answers) ui_.QueueAnswer(answer);
    // Failures still to come; the message box wrapper below counts it down at each retry question.
    int left = row.failures;
    // Each failing save loses its first write step.
    ui_.SetDefaultAnswer(ui::IDNO);
    // Arms the first failure; further ones are armed from within the retry question, between two
    // attempts.
    if (left > 0) platform::fs::testing::FailWriteStep(1);
    // Wraps the recording box so that the next attempt can be made to fail. With two failures the
    // first question lowers the count to 1 and, on Yes, arms another; the second lowers it to 0
    // and arms none, so the third attempt works.
    struct Rearm : ui::MessageUi {
      ui::MessageUi* inner;
      int* left;
      int ShowBox(const std::string& c, const std::string& t, std::uint32_t s, ui::OwnerWindow o) override {
        const int answer = inner->ShowBox(c, t, s, o);
        if (--*left > 0 && answer == ui::IDYES) platform::fs::testing::FailWriteStep(1);
        return answer;
      }
    } rearm;
    // The boxes still reach the recorder, which supplies the queued answers and keeps the texts.
    rearm.inner = &ui_;
    rearm.left = &left;
    ui::MessageUi* previous = ui::SetMessageUi(&rearm);
    commands_.SaveAll();
    // Restored before the checks, because the wrapper is a local object of this round.
    ui::SetMessageUi(previous);
    platform::fs::testing::FailWriteStep(0);
    // The views are asked to save once; the retries do not ask them again.
    EXPECT_EQ(view.got, std::vector<unsigned>{UM_VIEW_SAVE});
    // One question per failed attempt, and none when the save works at once.
    EXPECT_EQ(ui_.boxes().size(), row.answers.size());
    for (const auto& box : ui_.boxes()) {
      EXPECT_EQ(box.caption, "Veltrin");
      EXPECT_EQ(box.style, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
    }
    // The object loses its modified mark only when it has really been written.
    EXPECT_EQ(flow->IsModified(), !row.saved);
    hub_.RegisterView(&view, false);
    GetFileManager().DiscardAll();
  }
}

// Covers the project question, the two retry loops that may follow it, and the code index, which
// is written only when the save succeeds.
TEST_F(MainCourseCommandsTest, SavingTheProjectAsksFirstAndRefreshesTheCodeIndex) {
  struct Row {
    const char* name;
    bool modified;
    std::vector<int> answers;  // the project question, then the retry questions
    bool unwritable;           // the changed flow file cannot be written
    int result;
  };
  const Row rows[] = {
      {"nothing changed", false, {}, false, 1},
      {"changed, yes", true, {ui::IDYES}, false, 1},
      {"changed, no", true, {ui::IDNO}, false, 0},
      // The save-all loop is declined, then the project's own loop.
      {"changed, yes, cannot be saved", true, {ui::IDYES, ui::IDNO, ui::IDNO}, true, 0},
      {"changed, yes, saved on the second retry", true, {ui::IDYES, ui::IDNO, ui::IDYES}, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const sfs::path course = MakeCourse("c0000001");
    const std::string flowFile = InternalPath(course / "f0000001.flw");
    MakeCurrent(course);
    FakeView& view = OpenView("f0000001", 1);
    view.modified = row.modified;
    auto flow = GetFileManager().GetAs<DFlwObjC>(1, "f0000001");
    ASSERT_NE(flow, nullptr);
    if (row.modified) flow->SetModified();
    if (row.unwritable) {
      ASSERT_TRUE(platform::fs::SetAttributes(flowFile, platform::fs::kAttrReadOnly));
    }
    ui_.Clear();
    for (int answer : row.answers) ui_.QueueAnswer(answer);
    // The last retry question makes the file writable again before it is answered.
    struct Unlock : ui::MessageUi {
      ui::MessageUi* inner = nullptr;
      std::string file;
      std::size_t unlockAt = 0;
      std::size_t asked = 0;
      int ShowBox(const std::string& c, const std::string& t, std::uint32_t s, ui::OwnerWindow o) override {
        // The file becomes writable before the answer is returned, so the retry that follows a Yes
        // already succeeds.
        if (++asked == unlockAt) platform::fs::SetAttributes(file, 0);
        return inner->ShowBox(c, t, s, o);
      }
    } unlock;
    unlock.inner = &ui_;
    unlock.file = flowFile;
    // Only the last row unlocks, at its third and final box. In the others this is 0, which the
    // count, starting at 1, does not match.
    unlock.unlockAt = row.result == 1 && row.unwritable ? row.answers.size() : 0;
    ui::MessageUi* previous = ui::SetMessageUi(&unlock);
    host_.calls.clear();
    EXPECT_EQ(commands_.SaveProject(), row.result);
    ui::SetMessageUi(previous);
    EXPECT_EQ(ui_.boxes().size(), row.answers.size());
    // The index file is the visible sign of success: a declined or failed save leaves none.
    EXPECT_EQ(sfs::exists(course / "code.idx"), row.result == 1);
    EXPECT_EQ(flow->IsModified(), row.modified && row.result == 0);
    // The host is left alone only after a No to the project question; with nothing changed it is
    // still called. Testing `modified` first matters, because the unchanged row has no answers to
    // look at.
    EXPECT_EQ(host_.calls.empty(), row.modified && row.answers[0] != ui::IDYES) << "documents saved after yes";
    // Undoes the attribute of rows that never unlocked the file, so that the course folder can be
    // removed.
    platform::fs::SetAttributes(flowFile, 0);
    hub_.RegisterView(&view, false);
    GetFileManager().DiscardAll();
    GetAppEnv().OpenCourseFolder("");
    sfs::remove_all(course);
  }
}

// ---- Recent and linked courses ------------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, ARecentCourseOpensOrIsDroppedWhenItIsGone) {
  const sfs::path course = MakeCourse("c0000001");
  GetAppEnv().AddRecentCourse(InternalPath(dir_ / "courses" / "gone"));
  // Added last, so this course is entry 0 and the missing one moves to entry 1.
  GetAppEnv().AddRecentCourse(InternalPath(course));
  EXPECT_TRUE(commands_.RunCommand(kCommandRecentCourseFirst + 1));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Sjis("指定された教材はありません")});
  // The missing course is reported once and taken out of the list.
  EXPECT_EQ(GetAppEnv().GetRecentCourse(1), "");
  EXPECT_FALSE(GetAppEnv().IsCurrentCourse(""));
  EXPECT_TRUE(commands_.RunCommand(kCommandRecentCourseFirst));
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  // An empty entry does nothing.
  ui_.Clear();
  // The command number is still accepted as handled; there is only nothing behind it to open.
  EXPECT_TRUE(commands_.RunCommand(kCommandRecentCourseLast));
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(MainCourseCommandsTest, ALinkedCourseBesideTheOpenOneOpens) {
  const sfs::path other = MakeCourse("c0000002");
  // Of the two links the first leads to a course beside this one and the second to a folder that
  // does not exist.
  const sfs::path course = MakeCourse(
      "c0000001", std::string(kMinimalCap) + "[succeed]\r\nITEMCOUNT=2\r\nC0000001=c0000002\r\nC0000002=c0000009\r\n");
  MakeCurrent(course);
  commands_.OpenLinkedCourse(2);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Sjis("指定された教材はありません")});
  // The target is looked for before the open course is closed, so a dead link costs the author
  // nothing.
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  commands_.OpenLinkedCourse(7);  // no such jump: nothing
  EXPECT_EQ(ui_.boxes().size(), 1u);
  ui_.QueueAnswer(ui::IDYES);  // close the open course
  std::intptr_t result = -1;
  // This time by way of the message, as a view would ask for it: the hub passes it to the
  // commands, with the link's number in wparam.
  EXPECT_TRUE(hub_.Handle(UM_OPEN_LINKED_COURSE, 1, 0, &result));
  EXPECT_TRUE(GetAppEnv().IsCurrentCourse(Cap(other)));
}

// ---- Course information and test run --------------------------------------------------------------------

TEST_F(MainCourseCommandsTest, CourseInformationShowsTheCourseFolderAndSavesAfterOk) {
  commands_.CourseInfo();
  EXPECT_TRUE(host_.infoShown.empty()) << "only with a course open";
  const sfs::path course = MakeCourse("c0000001");
  MakeCurrent(course);
  host_.dialogOk = false;
  commands_.CourseInfo();
  ASSERT_EQ(host_.infoShown.size(), 1u);
  EXPECT_EQ(host_.infoShown[0].first, Sjis("教材基本情報 [") + platform::fs::ToUserPath(InternalPath(course)) + "]");
  EXPECT_EQ(host_.infoShown[0].second, Cap(course));
  // After cancel the window hears nothing: no title change and no save.
  EXPECT_TRUE(window_.got.empty());
  host_.dialogOk = true;
  commands_.CourseInfo();
  EXPECT_EQ(Of({UM_SET_COURSE_TITLE, UM_UPDATE_TITLE_BAR}).size(), 2u);
  // The save goes through the ordinary file-save command of the window, not through a direct call.
  EXPECT_EQ(host_.calls, std::vector<std::string>{"command " + std::to_string(kCommandFileSave)});
}

TEST_F(MainCourseCommandsTest, TheTestRunReachesOnlyTheFlowchartOfTheMainScreenGroup) {
  const sfs::path course = MakeCourse("c0000001");
  MakeCurrent(course);
  // Has the right key but the wrong kind, while the next view has the right kind but another key.
  // Neither may receive the test run.
  FakeView& plain = OpenView("F0000001", 0);  // the plain view of the flowchart template
  FakeView& other = OpenView("f0000002", 1);
  FakeView* flowchart = nullptr;
  // No matching flowchart is open at first; it appears only when the host opens the file, and the
  // command has to find it afterwards. Its key is in capitals although the file name is not.
  host_.onOpen = [&](const std::string&) { flowchart = &OpenView("F0000001", 1); };
  commands_.RunCommand(kCommandCourseTestRun);
  EXPECT_EQ(host_.opened, std::vector<std::string>{InternalPath(course) + "\\f0000001.flw"});
  ASSERT_NE(flowchart, nullptr);
  ASSERT_EQ(host_.viewCommands.size(), 1u);
  // The view registered during the open gets the command, not one of the two that were there
  // before.
  EXPECT_EQ(host_.viewCommands[0].first, flowchart);
  EXPECT_EQ(host_.viewCommands[0].second, kCommandFlowTestRun);
  (void)plain;
  (void)other;
  // A missing main flow file is reported with its path.
  host_.viewCommands.clear();
  sfs::remove(course / "f0000001.flw");
  // The object loaded earlier is dropped as well, so that only the file on disk could supply the
  // flowchart.
  GetFileManager().DiscardAll();
  host_.onOpen = nullptr;
  ui_.Clear();
  commands_.TestRunCourse();
  // The flowchart view of the first run is still registered, yet it gets no command when the file
  // is gone.
  EXPECT_TRUE(host_.viewCommands.empty());
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_NE(ui_.boxes()[0].text.find("f0000001.flw"), std::string::npos);
}

// The test run's page server runs only while a test run is wanted: opening a course starts
// nothing, the first run's address starts it on the course, and closing stops it where the
// test-run pages go, so that the old address answers no more.
TEST_F(MainCourseCommandsTest, ThePageServerRunsFromTheFirstTestRunUntilTheCourseCloses) {
  const sfs::path course = MakeCourse("c0000001");
  WriteFileBytes(course / "debug.html", "the test run");
  commands_.OpenCourse(Cap(course));
  ASSERT_TRUE(GetAppEnv().IsCurrentCourse(Cap(course)));
  EXPECT_FALSE(GetTestRunServer().IsRunning()) << "no server before a test run";
  // Asking for an address is what starts the server; the folder it is given becomes the one it
  // serves.
  const std::string address = GetTestRunServer().AddressOf(InternalPath(course) + "\\", "debug.html");
  EXPECT_TRUE(GetTestRunServer().IsRunning());
  EXPECT_EQ(GetTestRunServer().GetCourseFolder(), InternalPath(course) + "\\");
  EXPECT_EQ(vt_test::HttpGet(address).body, "the test run");
  EXPECT_TRUE(commands_.CloseCourse());
  EXPECT_FALSE(GetTestRunServer().IsRunning());
  // The connection itself fails, which shows that the server has stopped and not merely that the
  // page is missing.
  EXPECT_FALSE(vt_test::HttpGet(address).connected);
  EXPECT_FALSE(sfs::exists(course / "debug.html"));
}

}  // namespace

// The previous backup's place taken by a link, out of the backup folder or to a folder inside it:
// nothing the link leads to changes, and the backup stands whole under the course's name.
TEST_F(MainCourseCommandsTest, TheBackupNeverWritesThroughALinkInItsPlace) {
  const sfs::path course = dir_ / "courses" / "c0000001";
  const sfs::path backup = dir_ / "backup" / "c0000001";
  for (const bool out : {true, false}) {
    SCOPED_TRACE(out ? "link out" : "link inside");
    sfs::remove_all(dir_ / "courses");
    sfs::remove_all(dir_ / "backup");
    sfs::remove_all(dir_ / "outside");
    MakeCourse("c0000001");
    WriteFileBytes(course / "d0000001" / "text.html", "page");
    // The link leads either out of the backup folder or to a neighbour inside it, so that a check
    // for leaving the folder alone would not be enough.
    const sfs::path linked = out ? dir_ / "outside" / "previous" : dir_ / "backup" / "inside";
    WriteFileBytes(linked / "old.txt", "previous");
    // Needed for the first case, where nothing has made the backup folder yet.
    sfs::create_directories(backup.parent_path());
    sfs::create_directory_symlink(linked, backup);
    GetAppEnv().WriteIniString("System", "BackupCourse", "ON");
    GetAppEnv().WriteIniString("System", "BackupCourseDir", InternalPath(dir_ / "backup"));
    MakeCurrent(course);
    // The state of the linked folder before the backup; the comparison afterwards covers its whole
    // tree, so a file added there counts as much as one that was changed.
    const vt_test::TreeSnapshot linked_before = vt_test::SnapshotTree(linked);
    ui_.Clear();
    commands_.BackupCourse();
    EXPECT_EQ(vt_test::SnapshotTree(linked), linked_before);
    EXPECT_TRUE(ui_.boxes().empty());
    // The link has given way to a real folder with the new backup in it.
    EXPECT_FALSE(sfs::is_symlink(backup));
    EXPECT_EQ(ReadFileBytes(backup / "d0000001" / "text.html"), "page");
  }
}
