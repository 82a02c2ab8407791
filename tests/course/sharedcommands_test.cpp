// The shared commands of the editing views on a hand-written course: start and end screens, the
// evaluation-variable usage of the main screen group, the style settings and the course copy, with
// the dialogs and the main window replaced by recording fakes.
#include "course/sharedcommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/appprofile.h"
#include "core/commandids.h"
#include "core/winmsg.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/filekinds.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/gfx_support.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// A copy of tests/mainwnd/data/sharedcourse as the current course: course.cap (title, main screen
// group f0000001.flw, two styles), the flow file f0000001.flw with two usage notes, and the start
// page t0000001 (no end page).
class SharedCourse {
 public:
  // The checks here are EXPECT because ASSERT returns from the function, which a constructor does
  // not allow. Each object gets its own copy of the course, so a test may write into it without
  // touching the shared data.
  SharedCourse() {
    // The style table names its faces through the project's fonts.
    vt_test::UseProjectFonts();
    std::filesystem::copy(vt_test::DataFile("sharedcourse"), native_, std::filesystem::copy_options::recursive);
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
  }
  // The managers outlive this object and would carry its documents into the next test. This body
  // runs before the members are destroyed, so the temporary folder still exists while the
  // documents are dropped.
  ~SharedCourse() {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  // Ends in a separator, so a relative name can be appended directly.
  std::string Folder() const { return vt_test::InternalPath(native_) + "\\"; }
  std::string Cap() const { return vt_test::InternalPath(native_ / "course.cap"); }
  std::filesystem::path operator/(const std::string& relative) const { return native_ / relative; }

  // The folder turns up again as the start folder of the course copy dialog.
  vt_test::SettingsSandbox settings{{{"DefaultCourseDir", "mirn\\course"}}};
  platform::ui::ScopedRecordingUi ui;

 private:
  // Declared before the course path, which is built from it.
  vt_test::TempDir dir_;
  std::filesystem::path native_ = dir_ / "Course1";
};

// The main window: records what it is sent and answers the save question as told.
class RecordingMainWindow : public MessageTargetI {
 public:
  RecordingMainWindow() : previous_(SetMainWindowTarget(this)) {}
  ~RecordingMainWindow() override { SetMainWindowTarget(previous_); }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
    // The save question is the only message with an adjustable answer; the others get 0. With the
    // default of 1 the course counts as saved and the caller goes on.
    received.push_back(message);
    return message == UM_SAVE_PROJECT ? saveAnswer : 0;
  }
  std::vector<unsigned> received;
  std::intptr_t saveAnswer = 1;

 private:
  MessageTargetI* previous_;
};

// Stands for the open flowchart view. The key is handed out exactly as given, so a test can use
// upper case or the id of another kind of document.
class RecordingView : public ViewCommandContextI {
 public:
  explicit RecordingView(std::string key) : key_(std::move(key)) {}
  std::string GetDocumentKey() override { return key_; }
  void SetDocumentModified() override { ++modified; }
  bool OpenDocumentFile(const std::string& path) override {
    // Recorded before the answer is given, so an attempt that fails is counted too.
    opened.push_back(path);
    return openSucceeds;
  }
  int modified = 0;
  std::vector<std::string> opened;
  bool openSucceeds = true;

 private:
  std::string key_;
};

// Plays the user: it notes what a dialog was given, applies the test's edits and then answers OK
// or cancel. The edits are made even on cancel, so the tests can show that the caller throws them
// away.
class FakeDialogs : public SharedCommandDialogsI {
 public:
  bool RunVariableUsageDialog(DataUnitList& usage, const std::string& title) override {
    // Copied before the edits, so it holds what the caller passed in. A later run replaces it,
    // whereas the style names and the copy folders are collected over all runs.
    usageShown = usage;
    usageTitle = title;
    if (editUsage) editUsage(usage);
    return ok;
  }
  void RunCourseCopyDialog(const std::string& start_folder) override { copyFolders.push_back(start_folder); }
  void RunEnvironmentDialog() override { ++environmentRuns; }
  bool RunStyleDialog(StyleTable& styles) override {
    for (const auto& style : styles) stylesShown.push_back(style->GetName());
    if (editStyles) editStyles(styles);
    return ok;
  }

  bool ok = true;
  std::function<void(DataUnitList&)> editUsage;
  std::function<void(StyleTable&)> editStyles;
  DataUnitList usageShown;
  std::string usageTitle;
  std::vector<std::string> copyFolders;
  int environmentRuns = 0;
  std::vector<std::string> stylesShown;
};

// Only the part below the course folder is put in lower case; the temporary folder keeps its own
// spelling. For "t0000001" this gives the course folder followed by t0000001\text.html.
std::string PageOf(const SharedCourse& course, const std::string& id) {
  return course.Folder() + ToLowerMb(id + "\\text.html");
}

// Editing makes a missing page, marks the flowchart and has the course tree rebuilt. Opening only
// shows a page that exists and leaves the flowchart and the tree alone.
TEST(SharedCommands, StartAndEndScreens) {
  const struct {
    const char* name;
    int command;
    bool pageMade;       // a page file is written
    const char* opened;  // the page handed to the application, "" for none
    int modified;        // the flowchart document marked modified
    bool treeRebuilt;
  } cases[] = {
      {"edit an existing start screen: opened, nothing made", kCommandEditStartScreen, false, "t0000001", 0, true},
      {"edit a missing end screen: made, document modified", kCommandEditEndScreen, true, "e0000001", 1, true},
      {"open the existing start screen", kCommandOpenStartScreen, false, "t0000001", 0, false},
      {"open a missing end screen: nothing", kCommandOpenEndScreen, false, "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new course for each case, because editing the end screen writes a page that the last case
    // needs to be missing.
    SharedCourse course;
    RecordingMainWindow main;
    // The key is in upper case while the course's files are in lower case, so the commands must
    // accept either.
    RecordingView view("F0000001");
    SharedCommandsC commands;
    ASSERT_TRUE(commands.IsCommandAvailable(c.command)) << "needs no dialog";
    EXPECT_TRUE(commands.RunCommand(c.command, view));
    // The course comes without an end page, so its presence shows whether one was made. In the
    // start screen cases the check makes sure the wrong page was not written.
    EXPECT_EQ(std::filesystem::exists(course / "e0000001" / "text.html"), c.pageMade);
    EXPECT_EQ(view.modified, c.modified);
    if (*c.opened)
      EXPECT_EQ(view.opened, std::vector<std::string>{PageOf(course, c.opened)});
    else
      EXPECT_TRUE(view.opened.empty());
    // Compares the whole list, so an extra or repeated message fails as well.
    EXPECT_EQ(main.received, c.treeRebuilt ? std::vector<unsigned>{UM_REBUILD_COURSE_TREE} : std::vector<unsigned>{});
  }
}

TEST(SharedCommands, SpecialScreenFailures) {
  SharedCourse course;
  RecordingMainWindow main;
  {
    // The view is asked once and refuses. The tree is rebuilt only after a page has really been
    // opened.
    SCOPED_TRACE("a page the application cannot open leaves the tree alone");
    RecordingView view("f0000001");
    view.openSucceeds = false;
    EditSpecialScreen(view, true, true);
    EXPECT_EQ(view.opened.size(), 1u);
    EXPECT_TRUE(main.received.empty());
  }
  {
    SCOPED_TRACE("a key that is no screen group's makes and opens nothing");
    // Shaped like a screen group's id but with a different first letter, so the kind of the key
    // has to be tested, not just its form.
    RecordingView view("d0000001");
    EditSpecialScreen(view, false, true);
    EXPECT_TRUE(view.opened.empty());
    EXPECT_EQ(view.modified, 0);
    // Looks for the folder itself, because nothing at all may be made here. The failed write below
    // is checked by the page file alone.
    EXPECT_FALSE(std::filesystem::exists(course / "e0000001"));
  }
  {
    SCOPED_TRACE("a page that cannot be written: no document, nothing marked");
    RecordingView view("f0000001");
    platform::fs::testing::FailWriteStep(1);
    EditSpecialScreen(view, false, true);
    // Turned off right after the call so that the failure does not reach later writes in this or
    // another test.
    platform::fs::testing::FailWriteStep(0);
    EXPECT_TRUE(view.opened.empty());
    EXPECT_EQ(view.modified, 0);
    EXPECT_FALSE(std::filesystem::exists(course / "e0000001" / "text.html"));
    EXPECT_TRUE(main.received.empty());
  }
}

// Follows one added note from the dialog into the document in memory, and from there into the file
// once the course is saved.
TEST(SharedCommands, VariableUsageOfTheMainScreenGroup) {
  SharedCourse course;
  FakeDialogs dialogs;
  dialogs.editUsage = [](DataUnitList& usage) { usage.push_back({"U02", Sjis("再挑戦")}); };
  EditVariableUsage(dialogs);
  EXPECT_EQ(dialogs.usageTitle, Sjis("共有コマンドの教材 : 評価変数の使用目的"));
  EXPECT_EQ(dialogs.usageShown, (DataUnitList{{"D01", Sjis("得点")}, {"I03", Sjis("所要時間")}}));
  auto flow = std::dynamic_pointer_cast<DFlwObjC>(GetFileManager().Find(kFileKindFlow, "f0000001"));
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->IsModified());
  DataUnitList stored;
  flow->GetVariablePurposes(stored);
  // The new note comes after the two existing ones, in the order the dialog left them.
  EXPECT_EQ(stored, (DataUnitList{{"D01", Sjis("得点")}, {"I03", Sjis("所要時間")}, {"U02", Sjis("再挑戦")}}));

  // The notes reach the file when the course is saved.
  ASSERT_TRUE(GetFileManager().SaveAll());
  // A separate object read straight from the disk. The file manager would hand back the document
  // it already holds, which proves nothing about the file.
  DFlwObjC reread;
  reread.SetFullPath(course.Folder() + "f0000001.flw");
  ASSERT_TRUE(reread.Load());
  DataUnitList reloaded;
  reread.GetVariablePurposes(reloaded);
  EXPECT_EQ(reloaded, stored);
}

// The document is marked modified only if OK was given and the set of notes really changed.
// Otherwise the user would be asked to save a course that is the same as before.
TEST(SharedCommands, VariableUsageLeavesTheFlowAloneUnlessChanged) {
  const struct {
    const char* name;
    bool ok;
    std::function<void(DataUnitList&)> edit;
  } cases[] = {
      {"cancelled after edits", false, [](DataUnitList& usage) { usage.clear(); }},
      {"OK without a change", true, nullptr},
      {"OK with the same notes in another order", true,
       [](DataUnitList& usage) { std::swap(usage.front(), usage.back()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SharedCourse course;
    FakeDialogs dialogs;
    dialogs.ok = c.ok;
    dialogs.editUsage = c.edit;
    EditVariableUsage(dialogs);
    auto flow = std::dynamic_pointer_cast<DFlwObjC>(GetFileManager().Find(kFileKindFlow, "f0000001"));
    ASSERT_NE(flow, nullptr);
    EXPECT_FALSE(flow->IsModified());
  }
}

TEST(SharedCommands, VariableUsageWithoutAMainScreenGroupShowsNothing) {
  const struct {
    const char* name;
    const char* main;  // the MAIN value written into course.cap
  } cases[] = {
      {"no main screen group", ""},
      {"its flow file is missing", "f0000077.flw"},
      {"not a screen group's id", "d0000001.flw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SharedCourse course;
    // Written after the course has been made current, so the value goes into this copy's
    // course.cap.
    GetMaterialMan().WriteCapString("COMMON", "MAIN", c.main);
    FakeDialogs dialogs;
    EditVariableUsage(dialogs);
    // The title is not empty when the dialog runs, so an empty one shows that it was never called.
    // The next check adds that the command gives up without a message box.
    EXPECT_TRUE(dialogs.usageTitle.empty()) << "no sheet";
    EXPECT_TRUE(course.ui.boxes().empty());
  }
}

TEST(SharedCommands, StyleSettingsAreWrittenIntoTheCourse) {
  SharedCourse course;
  RecordingMainWindow main;
  FakeDialogs dialogs;
  // Removes one style and adds another, so the count stays at two. Only the names and their order
  // show that the new table replaced the old one: heading and body become body and note.
  dialogs.editStyles = [](StyleTable& styles) {
    styles.erase(styles.begin());
    styles.push_back(std::make_unique<StrStyleInfoC>());
    styles.back()->SetName(Sjis("注意"));
  };
  EditStyleSettings(dialogs);
  EXPECT_EQ(dialogs.stylesShown, (std::vector<std::string>{Sjis("見出し"), Sjis("本文")}));
  // One message after the write, which lets the main window's style box show the new table.
  EXPECT_EQ(main.received, std::vector<unsigned>{UM_REFILL_STYLE_COMBO});
  StyleTable reread;
  LoadStyleTable(reread);
  ASSERT_EQ(reread.size(), 2u);
  EXPECT_EQ(reread[0]->GetName(), Sjis("本文"));
  EXPECT_EQ(reread[1]->GetName(), Sjis("注意"));
}

TEST(SharedCommands, StyleSettingsCancelledOrUnwritable) {
  {
    SCOPED_TRACE("cancel writes nothing and refills nothing");
    SharedCourse course;
    RecordingMainWindow main;
    const std::string before = vt_test::ReadFileBytes(course / "course.cap");
    FakeDialogs dialogs;
    dialogs.ok = false;
    // Empties the table before cancelling. If the caller wrote it regardless, the comparison of
    // the file's bytes would show it.
    dialogs.editStyles = [](StyleTable& styles) { styles.clear(); };
    EditStyleSettings(dialogs);
    EXPECT_EQ(vt_test::ReadFileBytes(course / "course.cap"), before);
    EXPECT_TRUE(main.received.empty());
  }
  {
    SCOPED_TRACE("a table that cannot be written is reported");
    SharedCourse course;
    RecordingMainWindow main;
    FakeDialogs dialogs;
    platform::fs::testing::FailWriteStep(1);
    // The dialog answers OK without editing anything, and the table is still written; that is how
    // the failure comes to light. The variable usage, by contrast, is compared with the old notes
    // first.
    EditStyleSettings(dialogs);
    platform::fs::testing::FailWriteStep(0);
    ASSERT_EQ(course.ui.boxes().size(), 1u);
    // The message names the file by its user path, not by the internal form with backslashes that
    // Cap returns.
    EXPECT_NE(course.ui.boxes()[0].text.find(platform::fs::ToUserPath(course.Cap())), std::string::npos)
        << course.ui.boxes()[0].text;
  }
}

TEST(SharedCommands, CourseCopyAndEnvironment) {
  SharedCourse course;
  RecordingMainWindow main;
  FakeDialogs dialogs;
  SharedCommandsC commands(&dialogs);
  RecordingView view("f0000001");

  // With this answer the copy must stop at the save question, before the dialog appears.
  main.saveAnswer = 0;
  commands.RunCommand(kCommandCourseCopy, view);
  EXPECT_TRUE(dialogs.copyFolders.empty()) << "the course was not saved";
  main.saveAnswer = 1;
  commands.RunCommand(kCommandCourseCopy, view);
  EXPECT_EQ(dialogs.copyFolders, std::vector<std::string>{"mirn\\course"});
  // The question is asked on each run, and nothing else is sent to the main window.
  EXPECT_EQ(main.received, (std::vector<unsigned>{UM_SAVE_PROJECT, UM_SAVE_PROJECT}));

  // The main window's own entry starts the copy without the save question.
  main.received.clear();
  EXPECT_TRUE(commands.RunMainWindowCommand(kCommandCourseCopy));
  EXPECT_EQ(dialogs.copyFolders.size(), 2u);
  EXPECT_TRUE(main.received.empty());

  commands.RunCommand(kCommandEnvironment, view);
  EXPECT_TRUE(commands.RunMainWindowCommand(kCommandEnvironment));
  EXPECT_EQ(dialogs.environmentRuns, 2);
  // The dialogs are there, but the main window's entry handles only some of the shared commands
  // and turns this one down.
  EXPECT_FALSE(commands.RunMainWindowCommand(kCommandStyleSettings));
}

// Availability and recognition are separate answers. Without dialogs a command is unavailable, yet
// RunCommand still returns true to claim it, so the caller does not pass the number on as unknown.
TEST(SharedCommands, CommandsWithoutTheDialogsAreUnavailableAndDoNothing) {
  SharedCourse course;
  RecordingMainWindow main;
  RecordingView view("f0000001");
  SharedCommandsC without;
  for (int command : {kCommandVariableUsage, kCommandCourseCopy, kCommandEnvironment, kCommandStyleSettings}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(without.IsCommandAvailable(command));
    EXPECT_TRUE(without.RunCommand(command, view)) << "still one of the shared commands";
  }
  // The course copy stops before its save question, so the user is not asked to save for a dialog
  // that cannot open.
  EXPECT_TRUE(main.received.empty());
  // Numbers of the range that are no shared command.
  // (kCommandEnvironment + 1 is 33202, which no command has.)
  for (int command :
       {kCommandEnvironment + 1, kCommandServerRegistration, kCommandCompressCourse, kCommandStartScreenBackground}) {
    // Both functions must agree: a number that is no shared command is refused by the test and
    // left unclaimed by RunCommand.
    EXPECT_FALSE(IsViewSharedCommand(command)) << command;
    EXPECT_FALSE(without.RunCommand(command, view)) << command;
  }
}

}  // namespace
