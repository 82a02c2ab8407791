// The course clean-up without a window: the lists it builds from a course folder on disk and the
// tree's ids, what it deletes after the confirmation (and what it never deletes), the views it
// closes, the progress it reports, and the report of material files that no page uses.
#include "course/courseclean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/winmsg.h"
#include "flowfile/flowfilekind.h"
#include "markup/screenfiles/filekinds.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;

// The hub's list of open views as the clean-up sees it: views in registration order, a broadcast
// that reaches the views listed when it starts and skips one that left meanwhile.
class OpenViews : public CourseViewsI {
 public:
  // Adding a view that is listed and removing one that is not both do nothing, so a view may leave
  // twice without harm to the list.
  void RegisterView(ViewTargetI* view, bool add) {
    const auto at = std::find(views_.begin(), views_.end(), view);
    if (add && at == views_.end()) views_.push_back(view);
    if (!add && at != views_.end()) views_.erase(at);
  }
  const std::vector<ViewTargetI*>& Views() const override { return views_; }
  void Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    // A copy, because a view that closes takes itself out of views_ in the middle of the loop,
    // which would invalidate an iteration over the list itself. The lookup before each call then
    // skips a view that has gone since the copy was made.
    const std::vector<ViewTargetI*> listed = views_;
    for (ViewTargetI* view : listed)
      if (std::find(views_.begin(), views_.end(), view) != views_.end()) view->SendMessage(message, wparam, lparam);
  }
  void SetCourseCommands(CourseCommandsI*) override {}

 private:
  std::vector<ViewTargetI*> views_;
};

// An open view: closes (and leaves the hub) when told to close its document.
class FakeView : public ViewTargetI {
 public:
  // Registers the view for as long as it is open. The hub is kept by reference and has to outlive
  // the view.
  FakeView(OpenViews& hub, std::string key) : hub_(hub), key_(std::move(key)) { hub_.RegisterView(this, true); }
  ~FakeView() override {
    // A view that was closed by message has already left the hub, so the destructor takes out just
    // one that is still open.
    if (open) hub_.RegisterView(this, false);
  }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t) override {
    // The order of the conditions matters: wparam is a pointer to a key for this message alone,
    // and the broadcast after the clean-up passes 0. The keys are compared without regard to case,
    // so a view on "D0000009" closes for the folder "d0000009".
    if (message == UM_VIEW_CLOSE_DOCUMENT && open && EqualsNoCaseMb(FromParam<const char>(wparam), key_)) {
      open = false;
      hub_.RegisterView(this, false);
    }
    // Closed views are out of the hub by then, so this count shows which views were left to hear
    // that the clean-up is over.
    if (message == UM_VIEW_AFTER_CLEANUP) ++afterCleanUp;
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  bool IsViewType(int) override { return false; }
  bool open = true;
  int afterCleanUp = 0;

 private:
  OpenViews& hub_;
  std::string key_;
};

// The main window: saves as told, lists the tree's screens, notes the progress and hands a
// broadcast to the open views, as the hub does.
class FakeWindow : public MessageTargetI {
 public:
  explicit FakeWindow(OpenViews& hub) : hub_(hub) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    switch (message) {
      case UM_SAVE_PROJECT:
        ++saves;
        // 0 stands for a save the user declined; the clean-up then ends with kNotSaved before it
        // asks for any confirmation.
        return saveResult;
      case UM_GET_SCREEN_LIST:
        // wparam points to the caller's list. The tree's screens are appended to it, and whatever
        // it held before is kept.
        FromParam<std::vector<std::string>>(wparam)->insert(FromParam<std::vector<std::string>>(wparam)->end(),
                                                             treeScreens.begin(), treeScreens.end());
        return 0;
      case UM_PROGRESS_BEGIN:
        // This message packs two things: the range as a number in wparam and the caption as a text
        // pointer in lparam. The text is copied, so it can be checked after the run.
        progressRange = static_cast<int>(wparam);
        progressCaption = FromParam<const char>(lparam);
        return 0;
      case UM_PROGRESS_STEP:
        // The low byte of wparam says which kind of step is meant. Other kinds are accepted but
        // not counted.
        if ((wparam & 0xFF) == PROGRESS_STEP_IT) ++progressSteps;
        return 0;
      case UM_PROGRESS_END:
        ++progressEnds;
        return 0;
      case UM_BROADCAST_TO_VIEWS:
        // The clean-up sends the message itself in wparam (lparam 1), never a record.
        if (wparam != 0 && lparam != 0) hub_.Broadcast(static_cast<unsigned>(wparam), 0, 0);
        return 0;
      default:
        return 0;
    }
  }
  int saveResult = 1;
  int saves = 0;
  StringList treeScreens;
  // -1 means that no progress was begun, which a range of 0 could not express.
  int progressRange = -1;
  std::string progressCaption;
  int progressSteps = 0;
  int progressEnds = 0;

 private:
  OpenViews& hub_;
};

class FakeHost : public CourseCleanUpHostI {
 public:
  // Stands for the screen groups of the tree, which the clean-up compares with the flow files on
  // disk. Like the screen list of the window, it adds to the caller's list.
  void GetTreeScreenGroups(StringList& ids) override { ids.insert(ids.end(), treeGroups.begin(), treeGroups.end()); }
  // Keeps both lists as they were offered and answers with agree, so a test can compare what the
  // user would be shown with what is deleted afterwards.
  bool ConfirmDeletion(const StringList& groupIds, const StringList& screenIds) override {
    ++confirmations;
    confirmedGroups = groupIds;
    confirmedScreens = screenIds;
    return agree;
  }
  void RefreshCodeIndex() override { ++codeIndexRefreshes; }
  bool OpenFile(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  platform::ui::OwnerWindow Owner() override { return nullptr; }

  StringList treeGroups;
  bool agree = true;
  int confirmations = 0;
  StringList confirmedGroups, confirmedScreens;
  int codeIndexRefreshes = 0;
  StringList opened;
};

// The title is what the confirmation list shows for a screen, and the body holds the image
// references that make a material file count as used.
std::string PageWith(const std::string& title, const std::string& body) {
  return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>\r\n";
}

// Writes a course to a temporary folder and runs the clean-up on it with the fakes for hub, window
// and host. A test calls WriteCourse first, changes files if it needs to, then calls Open and at
// last Run.
class CourseCleanUpTest : public ::testing::Test {
 protected:
  // The clean-up reads flows and pages through the cache, as the program's start-up registers them.
  CourseCleanUpTest() {
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
  }

  // The course: the tree holds f0000001 and f0000002 (on disk "F0000002.flw") and the screens
  // t0000001, e0000001, d0000001 and d0000002 (on disk "D0000002"). Not in the tree: the screen
  // group f0000007 with its template folder, a flow file "old.flw" with a template folder "old",
  // and the screen d0000009. d0000001 holds a stray file; both tree pages use common\b.gif, one
  // also common\Sub\C.gif; common\a.gif is used by no page.
  void WriteCourse() {
    course_.Cap("f0000001.flw", "Sample");
    course_.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000001", "One"); });
    course_.Flow("F0000002", "Sub", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000002", "Two"); });
    course_.Flow("f0000007", "Unused group", [](flow_test::FlowBuilder&) {});
    course_.Flow("old", "Old", [](flow_test::FlowBuilder&) {});
    // Both groups get a template folder, but just one of the two ids has the form of a letter and
    // seven digits. That difference decides which folder goes with its group.
    vt_test::WriteFileBytes(folder() / "mirntemplate" / "f0000007" / "q.txt", "q");
    vt_test::WriteFileBytes(folder() / "mirntemplate" / "old" / "q.txt", "q");
    course_.Page("t0000001");
    course_.Page("e0000001");
    // The references are relative to the screen's folder, so "../common/b.gif" from d0000001 means
    // the course's common\b.gif.
    vt_test::WriteFileBytes(folder() / "d0000001" / "text.html",
                            PageWith("One", "<img src=\"../common/b.gif\"><img src=\"../common/Sub/C.gif\">"));
    vt_test::WriteFileBytes(folder() / "d0000001" / "junk.txt", "stray");
    vt_test::WriteFileBytes(folder() / "D0000002" / "text.html", PageWith("Two", "<img src=\"../common/b.gif\">"));
    vt_test::WriteFileBytes(folder() / "d0000009" / "text.html", PageWith("Nine", ""));
    for (const char* id : {"d0000001", "D0000002", "d0000009"}) course_.Control(id, false);
    vt_test::WriteFileBytes(folder() / "common" / "a.gif", "a");
    vt_test::WriteFileBytes(folder() / "common" / "b.gif", "b");
    vt_test::WriteFileBytes(folder() / "common" / "Sub" / "C.gif", "c");
    // The tree's ids are in lower case while two of the names on disk begin with a capital, so a
    // comparison that minds case would wrongly list F0000002 and D0000002 as unused.
    host_.treeGroups = {"f0000001", "f0000002"};
    window_.treeScreens = {"t0000001", "e0000001", "d0000001", "d0000002"};
  }

  // To be called after the files are written. The cache is emptied first, so flows and pages are
  // read from the disk as the test left it and not from an earlier state.
  void Open() {
    GetFileManager().DiscardAll();
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course_.CapPath()));
  }

  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }

  fs::path folder() const { return course_.folder(); }
  std::string CourseFolder() const { return vt_test::InternalPath(folder()) + "\\"; }

  // Everything under the course folder, as sorted relative paths.
  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder())) names.push_back(fs::relative(entry.path(), folder()).string());
    // A directory iterator gives its entries in no set order, so the names are sorted before two
    // states are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order of these members matters: course_ is made from dir_, window_ refers to hub_, and
  // cleanUp_ takes hub_, window_ and host_, so it has to come after all three.
  vt_test::TempDir dir_;
  coursetree_test::TreeCourse course_{dir_ / "c0000001"};
  OpenViews hub_;
  FakeWindow window_{hub_};
  FakeHost host_;
  CourseCleanUpC cleanUp_{hub_, window_, host_};
  platform::ui::ScopedRecordingUi ui_;
};

TEST_F(CourseCleanUpTest, ListsMeetTheTreeWithoutRegardToCase) {
  vt_test::SettingsSandbox settings{{}};
  WriteCourse();
  Open();
  // A refusal stops the run after the lists are built and before anything is deleted, so they can
  // be checked against the untouched course.
  host_.agree = false;
  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kCancelled);
  const COURSE_CLEANUP_LISTS& lists = cleanUp_.Lists();
  // The lists keep the spelling found on disk and are sorted without regard to case: F0000002
  // stands between f0000001 and f0000007.
  EXPECT_EQ(lists.flowFiles, (StringList{"f0000001", "F0000002", "f0000007", "old"}));
  EXPECT_EQ(lists.screenFolders, (StringList{"d0000001", "D0000002", "d0000009", "e0000001", "t0000001"}));
  EXPECT_EQ(lists.otherFolders, (StringList{"common", "mirntemplate"}));
  EXPECT_EQ(lists.unusedGroups, (StringList{"f0000007", "old"}));
  EXPECT_EQ(lists.unusedScreens, StringList{"d0000009"});
  EXPECT_EQ(host_.confirmedGroups, lists.unusedGroups);
  EXPECT_EQ(host_.confirmedScreens, lists.unusedScreens);
}

TEST_F(CourseCleanUpTest, ADeclinedSaveOrACancelledConfirmationDeletesNothing) {
  vt_test::SettingsSandbox settings{{}};
  WriteCourse();
  Open();
  const std::vector<std::string> before = Tree();
  struct Row {
    const char* name;
    int saveResult;
    bool agree;
    CourseCleanUpEnd end;
    int confirmations;
  };
  const Row rows[] = {{"save declined", 0, true, CourseCleanUpEnd::kNotSaved, 0},
                      {"confirmation cancelled", 1, false, CourseCleanUpEnd::kCancelled, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A view on a screen that would be deleted. It has to stay open in both rows, which shows that
    // views are not closed ahead of the confirmation.
    FakeView view(hub_, "d0000009");
    window_.saveResult = row.saveResult;
    host_.agree = row.agree;
    // The host lives as long as the test, so its counter is reset for each row.
    host_.confirmations = 0;
    ui_.Clear();
    EXPECT_EQ(cleanUp_.Run(), row.end);
    EXPECT_EQ(host_.confirmations, row.confirmations);
    EXPECT_EQ(Tree(), before);
    EXPECT_TRUE(view.open);
    EXPECT_EQ(window_.progressRange, -1) << "no progress began";
    EXPECT_TRUE(ui_.boxes().empty());
  }
}

TEST_F(CourseCleanUpTest, WithoutACourseNothingHappens) {
  vt_test::SettingsSandbox settings{{}};
  WriteCourse();
  GetMaterialMan().SetCourseFolder("");
  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kNoCourse);
  EXPECT_EQ(host_.confirmations, 0);
}

TEST_F(CourseCleanUpTest, ExactlyTheUnusedGroupsAndScreensGoWithTheirViews) {
  vt_test::SettingsSandbox settings{{}};
  WriteCourse();
  Open();
  // The key is spelled with a capital, unlike the folder on disk, and the view must be found and
  // closed nevertheless.
  FakeView unusedScreen(hub_, "D0000009");
  FakeView unusedGroup(hub_, "f0000007");
  FakeView usedScreen(hub_, "d0000001");
  FakeView usedGroup(hub_, "f0000002");
  // The unused screen is in the cache (its view has it open).
  ASSERT_NE(GetFileManager().Get(kFileKindPage, "d0000009"), nullptr);

  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kFinished);

  EXPECT_EQ(Tree(), (std::vector<std::string>{
                        "D0000002", "D0000002/frame.scn", "D0000002/text.html", "F0000002.flw", "common", "common/Sub", "common/Sub/C.gif",
                        "common/a.gif", "common/b.gif", "course.cap", "d0000001", "d0000001/frame.scn", "d0000001/text.html", "e0000001",
                        "e0000001/text.html", "f0000001.flw", "mirntemplate", "mirntemplate/old", "mirntemplate/old/q.txt",
                        "t0000001", "t0000001/text.html"}))
      << "the unused group, its template folder and the unused screen are gone, the stray file too; "
         "old.flw goes too, while the template folder of its malformed id stays";
  EXPECT_EQ(GetFileManager().Find(kFileKindPage, "d0000009"), nullptr);
  EXPECT_FALSE(unusedScreen.open);
  EXPECT_FALSE(unusedGroup.open);
  EXPECT_TRUE(usedScreen.open);
  EXPECT_TRUE(usedGroup.open);
  // The two remaining views get the closing broadcast once each, after the views of the deleted
  // documents have gone.
  EXPECT_EQ(usedScreen.afterCleanUp, 1);
  EXPECT_EQ(usedGroup.afterCleanUp, 1);
  EXPECT_EQ(host_.codeIndexRefreshes, 1);
  // The range comes to 28, but just four messages of the kind PROGRESS_STEP_IT are counted. The
  // end message is therefore checked on its own and not derived from the steps.
  EXPECT_EQ(window_.progressRange, 4 + 24);
  EXPECT_EQ(window_.progressCaption, Sjis("教材のクリーンアップ"));
  EXPECT_EQ(window_.progressSteps, 4);
  EXPECT_EQ(window_.progressEnds, 1);
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材のｸﾘｰﾝｱｯﾌﾟが終了しました。"));
}

// With nothing to delete the confirmation still comes, with two empty lists. After the consent the
// folders of the used screens are tidied, so junk.txt goes. The template folder of f0000007 stays,
// because it is removed together with its group and no group was deleted in this run.
TEST_F(CourseCleanUpTest, ScreenFoldersAreCleanedWhenNothingIsUnused) {
  vt_test::SettingsSandbox settings{{}};
  WriteCourse();
  // The files are taken away before Open, so the clean-up sees a course whose disk and tree agree.
  fs::remove(folder() / "f0000007.flw");
  fs::remove(folder() / "old.flw");
  fs::remove_all(folder() / "d0000009");
  Open();
  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kFinished);
  EXPECT_EQ(host_.confirmations, 1);
  EXPECT_TRUE(host_.confirmedGroups.empty());
  EXPECT_TRUE(host_.confirmedScreens.empty());
  EXPECT_FALSE(fs::exists(folder() / "d0000001" / "junk.txt"));
  EXPECT_TRUE(fs::exists(folder() / "mirntemplate" / "f0000007" / "q.txt")) << "no group was deleted";
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材のｸﾘｰﾝｱｯﾌﾟが終了しました。"));
}

TEST_F(CourseCleanUpTest, UnusedFilesAreReportedWhenTheSettingsAskForIt) {
  vt_test::SettingsSandbox settings{{{"UnusedCheck", "on"}}};
  WriteCourse();
  Open();
  // The answer has to be queued before Run, since the question is asked in the middle of it.
  ui_.QueueAnswer(platform::ui::IDYES);
  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kUnusedFilesReported);
  const std::string report = CourseFolder() + "unusedfile.txt";
  // The report is made after the deletions: the template file of f0000007 is gone and not listed,
  // while the one of "old" stayed behind, belongs to no page and appears. Each line carries the
  // full course folder and ends in CRLF.
  EXPECT_EQ(vt_test::ReadFileBytes(folder() / "unusedfile.txt"),
            CourseFolder() + "common\\a.gif\r\n" + CourseFolder() + "mirntemplate\\old\\q.txt\r\n")
      << "text mode; b.gif and Sub\\C.gif are used";
  ASSERT_EQ(ui_.boxes().size(), 1u) << "the question, and no closing message";
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("未使用ファイルが見つかりました。表示しますか？"));
  EXPECT_EQ(ui_.boxes()[0].style, platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION);
  EXPECT_EQ(host_.opened, StringList{report});

  // No: the report stays unopened.
  host_.opened.clear();
  // The second run works on the course as the first one left it. The files are still unused, so
  // the result is the same, and the answer alone decides whether the report is opened.
  ui_.Clear();
  ui_.QueueAnswer(platform::ui::IDNO);
  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kUnusedFilesReported);
  EXPECT_TRUE(host_.opened.empty());
}

TEST_F(CourseCleanUpTest, WithoutTheSettingTheClosingMessageComesInstead) {
  // The flow files and materials are the same as in the test before, so the setting alone
  // suppresses the report file and the question.
  vt_test::SettingsSandbox settings{{{"UnusedCheck", "OFF"}}};
  WriteCourse();
  Open();
  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kFinished);
  EXPECT_FALSE(fs::exists(folder() / "unusedfile.txt"));
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材のｸﾘｰﾝｱｯﾌﾟが終了しました。"));
}

// On a system whose separator is the slash, a backslash is an ordinary character in a name. Joined
// to the course folder as an internal path, "t0000001\..\..\victim" would go down into t0000001,
// up twice and end at the victim folder beside the course.
TEST_F(CourseCleanUpTest, NamesOnDiskThatWouldReachOutsideTheCourseAreLeftAlone) {
  vt_test::SettingsSandbox settings{{}};
  WriteCourse();
  // Beside the course: what such names would name once their separators were taken as separators.
  // The folder listing leaves such names out, so the clean-up never joins them to the course.
  vt_test::WriteFileBytes(dir_ / "victim" / "keep.txt", "keep");
  vt_test::WriteFileBytes(dir_ / "victim.flw", "keep");
  // Makes t0000001 a folder with something in it, so the first step of such a path would really
  // exist.
  fs::create_directories(folder() / "t0000001" / "x");
  fs::create_directories(folder() / "t0000001\\..\\..\\victim");
  vt_test::WriteFileBytes(folder() / "t0000001\\..\\..\\victim.flw", "flow");
  Open();
  EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kFinished);
  // The usual unused entries and nothing more: the odd names have not entered the lists from which
  // the deletions are made.
  EXPECT_EQ(cleanUp_.Lists().unusedGroups, (StringList{"f0000007", "old"}));
  EXPECT_EQ(cleanUp_.Lists().unusedScreens, StringList{"d0000009"});
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "victim" / "keep.txt"), "keep");
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "victim.flw"), "keep");
  EXPECT_TRUE(fs::exists(folder() / "t0000001\\..\\..\\victim"));
}

// References have to come in lower case, while the names on disk may have any: "common\b.gif"
// covers B.GIF, but a reference spelled "common\B.GIF" covers nothing. A trailing space is not
// trimmed either. The lines keep the spelling of the disk and end in a bare line feed, which
// becomes CRLF when the report is written in text mode.
TEST(CourseCleanUpLists, UnusedFilesAreNamedWithTheCourseFolderAndEachReferenceCountsOnce) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "common" / "a.gif", "a");
  vt_test::WriteFileBytes(dir / "common" / "B.GIF", "b");
  vt_test::WriteFileBytes(dir / "media" / "deep" / "m.wav", "m");
  // The course folder is passed with its closing separator, since the names are appended to it
  // directly.
  const std::string course = vt_test::InternalPath(dir.path()) + "\\";
  struct Row {
    const char* name;
    StringList references;
    StringList lines;
  };
  const Row rows[] = {
      {"nothing referenced", {}, {course + "common\\a.gif\n", course + "common\\B.GIF\n", course + "media\\deep\\m.wav\n"}},
      {"a file referenced twice", {"common\\b.gif", "media\\deep\\m.wav", "common\\b.gif"}, {course + "common\\a.gif\n"}},
      {"references are exact lower-case names", {"common\\B.GIF", "common\\a.gif "}, {course + "common\\a.gif\n", course + "common\\B.GIF\n", course + "media\\deep\\m.wav\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The two folders to search are named explicitly, and the search goes below them to any depth,
    // as media\deep\m.wav shows.
    EXPECT_EQ(ListUnusedCourseFiles(course, {"common", "media"}, row.references), row.lines);
  }
}

// All three parts of the rule count. "f000007" is one character short and "f00000070" one too
// long. "..\x0000" has the right eight characters but would lead out of the template folder, and
// "10000000" begins with a digit. An id that fails has its template folder left in place.
TEST(CourseCleanUpLists, OnlyALetterAndSevenDigitsNameATemplateFolder) {
  struct Row {
    const char* id;
    bool ok;
  } rows[] = {{"f0000007", true}, {"F1234567", true}, {"old", false},     {"f000007", false},
              {"f00000070", false}, {"f00000a7", false}, {"..\\x0000", false}, {"10000000", false},
              {"", false}};
  for (const Row& row : rows) EXPECT_EQ(IsTemplateFolderId(row.id), row.ok) << row.id;
}

// The order ignores case, so "alpha group" comes before "f0000005" and "Unused group" last. "Nine"
// and "nine" differ only in case and become one entry, in the spelling of the screen named first.
// An id without a file, such as d0000044, is sorted in under the id itself.
TEST_F(CourseCleanUpTest, ConfirmationTitlesAreUniqueAscendingAndShowMissingObjectsByTheirIds) {
  vt_test::SettingsSandbox settings{{}};
  WriteCourse();
  course_.Flow("f0000008", "alpha group", [](flow_test::FlowBuilder&) {});
  vt_test::WriteFileBytes(folder() / "d0000010" / "text.html", PageWith("nine", ""));
  vt_test::WriteFileBytes(folder() / "d0000011" / "text.html", PageWith("Beta", ""));
  course_.Control("d0000010", false);
  course_.Control("d0000011", false);
  Open();
  StringList groups, screens;
  ListCleanUpTitles(GetFileManager(), {"f0000007", "f0000005", "f0000008"}, {"d0000009", "d0000010", "d0000011", "d0000044"},
                    groups, screens);
  EXPECT_EQ(groups, (StringList{"alpha group", "f0000005", "Unused group"}));
  EXPECT_EQ(screens, (StringList{"Beta", "d0000044", "Nine"})) << "Nine and nine show once";
  // Objects that were loaded just to read a title must not stay in the cache, or they would
  // outlive files that are deleted after the confirmation.
  EXPECT_EQ(GetFileManager().Find(kFileKindPage, "d0000009"), nullptr) << "what was loaded for the list left again";
  EXPECT_EQ(GetFileManager().Find(kFileKindFlow, "f0000007"), nullptr);
}

}  // namespace

// A folder the clean-up tidies or deletes that is a link, out of the course or to another folder
// of it: nothing outside changes; a linked screen folder in use is left as it is (its files are not
// the screen's own), and an unused screen's or screen group's linked folder goes as the link alone.
// The clean-up ends as usual, with its one closing message.
TEST_F(CourseCleanUpTest, LinkedFoldersAreNeverCleanedOrDeletedThrough) {
  vt_test::SettingsSandbox settings{{}};
  // One row for each way the clean-up touches a folder: tidying a used screen, deleting an unused
  // screen, and deleting the template folder of an unused group.
  struct Row {
    const char* folder;  // in the course, replaced by a link
    bool used;           // the tree holds it: tidied, else deleted
  };
  const Row rows[] = {{"d0000001", true}, {"d0000009", false}, {"mirntemplate/f0000007", false}};
  const fs::path outside = dir_ / "outside";
  for (const bool out : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.folder) + (out ? ", link out" : ", link inside"));
      // Each round builds the course anew, because the one before has deleted files and left a
      // link. remove_all takes away a link itself and does not follow it.
      fs::remove_all(folder());
      fs::remove_all(outside);
      WriteCourse();
      const fs::path at = folder() / row.folder;
      // For the inside case the target lies next to the link, for example mirntemplate/inside for
      // the template folder.
      const fs::path target = out ? outside / "linked" : at.parent_path() / "inside";
      fs::create_directories(target.parent_path());
      // The real folder is moved away and the link put in its place, so the link leads to genuine
      // content that would suffer if it were followed.
      fs::rename(at, target);
      if (out) {
        fs::create_directory_symlink(target, at);
      } else {
        // A relative target is resolved from the folder that holds the link, so the bare name is
        // enough here.
        fs::create_directory_symlink(target.filename(), at);
      }
      // A stray file like the one that is removed from an ordinary screen folder. It has to be
      // there before the snapshots are taken, so its loss would show as a difference.
      vt_test::WriteFileBytes(target / "junk.txt", "not the screen's");
      Open();
      ui_.Clear();
      const vt_test::TreeSnapshot outside_before = vt_test::SnapshotTree(outside);
      const vt_test::TreeSnapshot target_before = vt_test::SnapshotTree(target);
      EXPECT_EQ(cleanUp_.Run(), CourseCleanUpEnd::kFinished);
      EXPECT_EQ(vt_test::SnapshotTree(outside), outside_before);
      EXPECT_EQ(vt_test::SnapshotTree(target), target_before);
      // A used folder keeps its link. For an unused one the link is gone, and the snapshot of the
      // target shows that its content is still there.
      EXPECT_EQ(fs::is_symlink(at), row.used);
      ASSERT_EQ(ui_.boxes().size(), 1u);
      EXPECT_EQ(ui_.boxes()[0].text, Sjis("教材のｸﾘｰﾝｱｯﾌﾟが終了しました。"));
      // Closes the course before the next round removes its folder, so no cached object refers to
      // files that are about to be replaced.
      GetFileManager().DiscardAll();
      GetMaterialMan().SetCourseFolder("");
    }
  }
}
