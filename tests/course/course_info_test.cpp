// The rules of the course information sheet over a copy of tests/course/data/listcourse (whose
// main screen group f0000001 reaches screens with the codes jp110102000000 and jp130305000000):
// which course.cap keys are read and written, and in which order, the summary in "outline.txt",
// the templates, the record-menu choice, the detail pages' codes and the goals of the main screen
// group with the messages to the main window.
#include "course/course_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/winmsg.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// The main window as the sheet reaches it: every message is recorded.
class RecordingMainWindow : public MessageTargetI {
 public:
  // Putting the call in the initialiser swaps the target and remembers the old one in a single
  // step. The destructor puts that one back, so two of these must end in the reverse order of
  // their creation.
  RecordingMainWindow() : previous_(SetMainWindowTarget(this)) {}
  ~RecordingMainWindow() override { SetMainWindowTarget(previous_); }
  // Both parameters carry pointers into the sender's data. The goals text and the two order lists
  // are copied here, so a test can compare them after Save has returned and the sender's objects
  // are gone.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_PROPAGATE_FLOW_GOALS) goals.push_back(FromParam<const char>(wparam));
    if (message == UM_REFRESH_TREE_ITEMS) {
      // The first list is the new order of the goals and the second that of the categories, the
      // same sequence as in the expectations of the renumbering test.
      refreshed.push_back({*FromParam<std::vector<unsigned>>(wparam), *FromParam<std::vector<unsigned>>(lparam)});
    }
    return 0;
  }
  std::vector<std::string> goals;
  std::vector<std::pair<std::vector<unsigned>, std::vector<unsigned>>> refreshed;

 private:
  MessageTargetI* previous_;
};

// The goals sheet of the learning-design editors, answering with what the test set.
class FakeDesignDialogs : public CourseInfoDesignDialogsI {
 public:
  // Works like the recording main window: it is installed for its own lifetime and then gives the
  // place back to what was there. Without an instance alive, EditGoals finds no sheet to run.
  FakeDesignDialogs() : previous_(SetCourseInfoDesignDialogs(this)) {}
  ~FakeDesignDialogs() override { SetCourseInfoDesignDialogs(previous_); }
  // The incoming data is copied to seen before anything is overwritten, so seen shows what the
  // page handed over and not the answer. With ok false the function returns before it touches
  // data.
  bool RunFlowSheet(FLOW_SHEET_DATA& data) override {
    seen = data;
    if (!ok) return false;
    data.goals = goals;
    data.categories = categories;
    data.goal_order = goal_order;
    data.category_order = category_order;
    // A fixed label that does not come from the page, so finding it in the flow after Save proves
    // that the sheet's label list was carried over along with the goals.
    data.a_labels = {"A1"};
    return true;
  }
  bool ok = true;
  GoalList goals;
  StringList categories;
  std::vector<unsigned> goal_order;
  std::vector<unsigned> category_order;
  FLOW_SHEET_DATA seen;

 private:
  CourseInfoDesignDialogsI* previous_;
};

// Each goal gets the same prefix, so the tests tell goals apart by their text alone.
GOAL_INFO Goal(const char* text) {
  GOAL_INFO goal;
  goal.text = text;
  goal.prefix = "G1";
  return goal;
}

class CourseInfo : public testing::Test {
 protected:
  // The order matters. The screens' codes and the main group's goals go to disk first, which needs
  // the copied course open. Then the cache and the open course are dropped, and last the known
  // course.cap and summary replace the copied ones. A test that needs the course open opens it
  // itself.
  void SetUp() override {
    sfs::copy(vt_test::DataFile("listcourse"), native_, sfs::copy_options::recursive);
    // The first and third codes differ only in case, and the second is the empty code. The code
    // list expected further down holds jp110102000000 once, in lower case, and no jp000000000000.
    const std::pair<const char*, const char*> codes[] = {
        {"d0000001", "jp110102000000"}, {"d0000002", "jp000000000000"}, {"d0000003", "JP110102000000"},
        {"d0000006", "jp130305000000"},
    };
    for (const auto& [id, code] : codes) {
      DScnObjC control;
      control.SetFullPath(InternalPath(native_ / id / "frame.scn"));
      SCN_HEAD_INFO head;
      head.code = code;
      control.SetHeadInfo(head);
      // The folder comes first, because frame.scn is saved inside it.
      ASSERT_TRUE(control.CreateFolder());
      ASSERT_TRUE(control.Save());
    }
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
    // The main screen group has one goal and one category to begin with; the flow is written with
    // its course open, as its script names the course's screens.
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
    DFlwObjC flow;
    flow.SetFullPath(InternalPath(native_ / "f0000001.flw"));
    ASSERT_TRUE(flow.Load());
    flow.SetGoals({Goal("first")}, {"cat"});
    ASSERT_TRUE(flow.Save());
    // Without this the flow just edited could stay in the cache. The load test counts the cached
    // objects and expects zero, and the others should read the goals from disk.
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    // Later tests count message boxes from zero, so a box raised during the set-up would spoil
    // their numbers. It is caught here, where it arises.
    ASSERT_TRUE(ui_.boxes().empty());
    WriteFileBytes(native_ / "course.cap", kCap);
    // Tabs, CRLF line ends and double-byte characters are mixed on purpose: loading has to expand
    // the first, reduce the second to a plain line feed and count the third as two columns.
    WriteFileBytes(native_ / "outline.txt", "a\tb\r\n" + Sjis("あ\tい") + "\r\n");
    // Each template's ctrl.gif holds the template's own name, so the bytes found in the course
    // folder tell which template was copied.
    for (const char* name : {"Blue", "標準", "標準2"})
      WriteFileBytes(dir_ / "pool" / "ctrl" / Utf8(name) / "ctrl.gif", name);
    // A file one level down, which shows that a template's subfolders are copied too.
    WriteFileBytes(dir_ / "pool" / "ctrl" / "Blue" / "img" / "b.gif", "b");
  }
  // The cache and the open course belong to the whole process, not to the fixture, so they are
  // reset here to keep one test's course out of the next.
  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  static std::string Utf8(const char* name) { return name; }
  std::string Cap() const { return InternalPath(native_ / "course.cap"); }
  std::string Pool() const { return InternalPath(dir_ / "pool") + "\\"; }
  // The pool path tells the page where its templates are and serverview whether the record-menu
  // choice applies. A test puts these into a sandbox before it loads a page.
  std::map<std::string, std::string> Settings(const char* serverview) const {
    return {{"ItemPoolSystemPath", Pool()}, {"serverview", serverview}};
  }

  // There is no CONTROL key, so loading falls back to the standard template. Tests that expect
  // nothing to be written compare the whole file with this text, byte for byte.
  static constexpr const char* kCap =
      "[COMMON]\r\n"
      "COURSE=Sums\r\n"
      "MAIN=f0000001.flw\r\n"
      "TIME=45\r\n"
      "EDITION=3\r\n"
      "SCREEN=1024x768\r\n"
      "ORGANNAME=School\r\n"
      "ORGANID=S1\r\n"
      "AUTHOR=Kim\r\n"
      "PREPARATIONDAY=2001/04/01\r\n"
      "RENEWALDAY=2002/05/06\r\n"
      "VIEW=2\r\n";

  // native_ is built from dir_, so dir_ has to stay declared before it; members are initialised in
  // the order of declaration.
  platform::ui::ScopedRecordingUi ui_;
  vt_test::TempDir dir_;
  sfs::path native_ = dir_ / "Course3";
};

// A tab fills up to the next column divisible by four and takes four columns when it already
// stands on one. In "ab\t\tc" the first tab goes from column 2 to 4 and the second from 4 to 8, so
// six spaces stand between b and c.
TEST(CourseInfoRules, TabsExpandToTheNextMultipleOfFour) {
  const struct {
    std::string line, expanded;
  } rows[] = {
      {"a\tb", "a   b"},
      {"\tb", "    b"},
      {"abcd\te", "abcd    e"},
      {"ab\t\tc", "ab      c"},
      {Sjis("あ\tb"), Sjis("あ") + "  b"},       // a double-byte character counts two
      {Sjis("abあ\tb"), Sjis("abあ") + "    b"},
      {"", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(ExpandTabs(row.line), row.expanded);
  }
}

// The search goes from the front and the first match wins: the one-character prefix fits items 1
// and 2 and gives 1. The longer name fits item 2 alone. The last row holds a lone lead byte, which
// equals the first byte of item 1 and still must not match, so the comparison goes by characters
// and not by bytes.
TEST(CourseInfoRules, TheTemplateIsTheFirstItemThatBeginsWithTheValue) {
  const StringList items = {"Blue", Sjis("標準"), Sjis("標準2"), Sjis("青")};
  const struct {
    const char* name;
    std::string value;
    int index;
  } rows[] = {
      {"empty selects the standard one", "", 1},
      {"whole name", Sjis("標準2"), 2},
      {"prefix", Sjis("標"), 1},
      {"case aside", "blue", 0},
      {"none", "x", -1},
      {"half a double-byte character is no prefix", Sjis("標").substr(0, 1), -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindTemplateItem(items, row.value), row.index);
  }
  // An empty value stands for the standard template by name, not for the first item. Where the
  // list lacks that name the result is -1.
  EXPECT_EQ(FindTemplateItem({"Blue"}, ""), -1);
}

// The order lists count from 1, so the entry at position i must be i + 1. {1, 3} fails at its
// second entry, {0} is an entry that was dropped, and an empty list has nothing out of place.
TEST(CourseInfoRules, OnlyANonIdentityListAsksToRenumber) {
  const struct {
    std::vector<unsigned> order;
    bool identity;
  } rows[] = {{{}, true}, {{1}, true}, {{1, 2, 3}, true}, {{2, 1}, false}, {{1, 3}, false}, {{0}, false}};
  for (const auto& row : rows) EXPECT_EQ(IsIdentityOrder(row.order), row.identity);
  EXPECT_TRUE(ShowsViewChoice("ON"));
  EXPECT_TRUE(ShowsViewChoice("on"));
  EXPECT_FALSE(ShowsViewChoice("off"));
  EXPECT_FALSE(ShowsViewChoice(""));
}

// The course is not open here: the page gets just the path of its course.cap. The expected values
// come from kCap, the set-up's flow file and the template pool.
TEST_F(CourseInfo, LoadReadsTheKeysTheSummaryTheTemplatesAndTheGoals) {
  vt_test::SettingsSandbox settings(Settings("ON"));
  CourseInfoPageC page;
  page.Load(true, Cap());
  const COURSE_INFO_VALUES& v = page.values();
  EXPECT_EQ(v.course, "Sums");
  EXPECT_EQ(v.time, "45");
  EXPECT_EQ(v.edition, "3");
  EXPECT_EQ(v.organisation, "School");
  EXPECT_EQ(v.organisation_id, "S1");
  EXPECT_EQ(v.author, "Kim");
  EXPECT_EQ(v.created, "2001/04/01");
  EXPECT_EQ(v.renewed, "2002/05/06");
  EXPECT_EQ(page.width(), 1024);
  EXPECT_EQ(page.height(), 768);
  // The order of this list matters, since the template search takes the first item that fits: the
  // standard name has to stand before the longer one that begins with it.
  EXPECT_EQ(page.templates(), (StringList{"Blue", Sjis("標準"), Sjis("標準2")}));
  EXPECT_EQ(page.template_index(), 1) << "no CONTROL key: the standard template";
  EXPECT_TRUE(page.shows_view());
  EXPECT_EQ(page.view_index(), 2);
  EXPECT_EQ(page.summary(), "a   b\n" + Sjis("あ") + "  " + Sjis("い") + "\n");
  // A flow file always gives its full table of goals and categories, the unused ones empty.
  const FLOW_SHEET_DATA& flow = page.flow();
  ASSERT_GE(flow.goals.size(), 2u);
  EXPECT_EQ(flow.goals[0].text, "first");
  EXPECT_TRUE(flow.goals[1].IsEmpty());
  ASSERT_GE(flow.categories.size(), 1u);
  EXPECT_EQ(flow.categories[0], "cat");
  ASSERT_EQ(flow.goal_order.size(), flow.goals.size());
  ASSERT_EQ(flow.category_order.size(), flow.categories.size());
  EXPECT_TRUE(IsIdentityOrder(flow.goal_order));
  // Unused table places are numbered as well. Just one goal was set, yet the second place carries
  // a 2, so the untouched list passes as an identity order and asks for no renumbering.
  EXPECT_EQ(flow.goal_order[1], 2u);
  EXPECT_TRUE(IsIdentityOrder(flow.category_order));
  EXPECT_EQ(GetFileManager().GetCount(), 0) << "another course is read into a temporary object";
}

// A missing or empty VIEW gives index 0, and a value outside the choices, such as 7, gives -1 for
// no selection. With serverview off the index is still read from the file, here 1, and the choice
// is merely not shown.
TEST_F(CourseInfo, TheRecordMenuChoiceNeedsServerView) {
  const struct {
    const char* serverview;
    const char* view;  // null: no VIEW key
    bool shown;
    int index;
  } rows[] = {
      {"on", "1", true, 1}, {"On", nullptr, true, 0}, {"on", "", true, 0},
      {"on", "7", true, -1}, {"off", "1", false, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.serverview) + " " + (row.view ? row.view : "(none)"));
    // Made anew inside the loop, so each row's settings are withdrawn before the next row puts its
    // own in place.
    vt_test::SettingsSandbox settings(Settings(row.serverview));
    std::string cap = "[COMMON]\r\nMAIN=f0000001.flw\r\n";
    if (row.view) cap += std::string("VIEW=") + row.view + "\r\n";
    WriteFileBytes(native_ / "course.cap", cap);
    CourseInfoPageC page;
    page.Load(true, Cap());
    EXPECT_EQ(page.shows_view(), row.shown);
    EXPECT_EQ(page.view_index(), row.index);
  }
}

TEST_F(CourseInfo, CodesOtherThanTheEmptyCodeGetADetailPageEach) {
  // The list starts with an entry that is no code of the course. It must be gone afterwards, which
  // shows that the call replaces the list instead of adding to it.
  StringList codes{"old"};
  ListCourseCodes(Cap(), false, codes);
  EXPECT_EQ(codes, (StringList{"jp110102000000", "jp130305000000"}));
}

TEST_F(CourseInfo, OkWritesTheKeysInOrderTheSummaryAndANewTemplate) {
  vt_test::SettingsSandbox settings(Settings("on"));
  // Three keys in an order that differs from the writing order. EDITION and ORGANNAME change where
  // they stand, MAIN is left alone, and the seven other keys are appended.
  WriteFileBytes(native_ / "course.cap", "[COMMON]\r\nMAIN=f0000001.flw\r\nEDITION=3\r\nORGANNAME=Old\r\n");
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  RecordingMainWindow main_window;
  CourseInfoPageC page;
  page.Load(false, Cap());
  CourseInfoPageC::Shown shown;
  shown.values.course = "New";
  shown.values.time = "30";
  shown.values.edition = "4";
  shown.values.organisation = "Org";
  // An empty field is still written, as "ORGANID=" with nothing behind it, and the key is not left
  // out.
  shown.values.organisation_id = "";
  shown.values.author = "Lee";
  shown.screen = "640x480";
  shown.control = "Blue";
  shown.view = 1;
  // Mixed line ends: Save has to turn the bare line feed into CRLF without doubling the carriage
  // return of the first line.
  shown.summary = "x\r\ny\n";
  ASSERT_TRUE(page.Save(shown));
  EXPECT_TRUE(ui_.boxes().empty());
  // Keys the file had keep their place and spelling; new keys follow in the order written.
  EXPECT_EQ(ReadFileBytes(native_ / "course.cap"),
            "[COMMON]\r\nMAIN=f0000001.flw\r\nEDITION=4\r\nORGANNAME=Org\r\n"
            "COURSE=New\r\nAUTHOR=Lee\r\nORGANID=\r\nTIME=30\r\nSCREEN=640x480\r\nCONTROL=Blue\r\nVIEW=1\r\n");
  EXPECT_EQ(ReadFileBytes(native_ / "outline.txt"), "x\r\ny\r\n");
  // The template's files and folders, into the course folder.
  EXPECT_EQ(ReadFileBytes(native_ / "ctrl.gif"), "Blue");
  EXPECT_EQ(ReadFileBytes(native_ / "img" / "b.gif"), "b");
  // The message names the main screen group by its id, without the .flw extension that MAIN has in
  // course.cap.
  EXPECT_EQ(main_window.goals, std::vector<std::string>{"f0000001"});
  EXPECT_TRUE(main_window.refreshed.empty()) << "nothing was renumbered";
}

// The comparison with the template on file ignores case: "Blue" against "blue" is no change, so no
// file is copied, yet the key is rewritten in the new spelling. An empty choice empties the key
// and copies nothing either.
TEST_F(CourseInfo, TheSameTemplateAndAnEmptyChoiceCopyNothing) {
  vt_test::SettingsSandbox settings(Settings("off"));
  for (const char* control : {"Blue", ""}) {
    SCOPED_TRACE(control);
    // Save changes the file, so each round starts from a fresh one.
    WriteFileBytes(native_ / "course.cap", "[COMMON]\r\nMAIN=f0000001.flw\r\nCONTROL=blue\r\nVIEW=2\r\n");
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
    CourseInfoPageC page;
    page.Load(false, Cap());
    EXPECT_EQ(page.template_index(), 0);
    CourseInfoPageC::Shown shown;
    shown.control = control;
    // Differs from the file's VIEW=2 on purpose: the 2 must survive, because with serverview off
    // the choice is not taken over.
    shown.view = 0;
    ASSERT_TRUE(page.Save(shown));
    EXPECT_FALSE(sfs::exists(native_ / "ctrl.gif"));
    // Without serverview "on" no VIEW is written.
    EXPECT_EQ(ReadFileBytes(native_ / "course.cap"),
              std::string("[COMMON]\r\nMAIN=f0000001.flw\r\nCONTROL=") + control +
                  "\r\nVIEW=2\r\nCOURSE=\r\nAUTHOR=\r\nORGANNAME=\r\nORGANID=\r\nTIME=\r\nEDITION=\r\nSCREEN=\r\n");
    GetMaterialMan().SetCourseFolder("");
  }
}

TEST_F(CourseInfo, ATemplateThatCannotBeCopiedIsReportedNamingTheFolder) {
  vt_test::SettingsSandbox settings(Settings("on"));
  // A file cannot replace a folder of the same name, so this makes the copy fail while the course
  // folder as such stays writable.
  sfs::create_directories(native_ / "ctrl.gif");  // a folder where the template's file goes
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  CourseInfoPageC page;
  page.Load(false, Cap());
  CourseInfoPageC::Shown shown;
  shown.control = "Blue";
  // A failed template copy does not fail Save. The user sees one message, and CONTROL=Blue is in
  // course.cap all the same.
  EXPECT_TRUE(page.Save(shown)) << "the rest is written";
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("コントロールボタンのテンプレートをフォルダ(") +
                                     platform::fs::ToUserPath(InternalPath(native_)) + Sjis(")にコピーできませんでした。"));
  EXPECT_NE(ReadFileBytes(native_ / "course.cap").find("CONTROL=Blue\r\n"), std::string::npos);
}

TEST_F(CourseInfo, AReadOnlyCourseCapIsReportedOnceAndTheSheetStaysOpen) {
  vt_test::SettingsSandbox settings(Settings("on"));
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  RecordingMainWindow main_window;
  CourseInfoPageC page;
  page.Load(false, Cap());
  // The attribute is set after Load, so the page opens normally and first meets the obstacle while
  // saving.
  ASSERT_TRUE(platform::fs::SetAttributes(Cap(), platform::fs::kAttrReadOnly));
  CourseInfoPageC::Shown shown;
  shown.values.course = "New";
  shown.control = "Blue";
  shown.summary = "changed";
  // False keeps the sheet open. The checks below show that the failure at course.cap stops all the
  // rest: no summary, no template and no message to the main window, and one box although several
  // keys had to be written.
  EXPECT_FALSE(page.Save(shown));
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].text,
            Sjis("ファイル(") + platform::fs::ToUserPath(Cap()) + Sjis(")を作成できませんでした。"));
  EXPECT_EQ(ReadFileBytes(native_ / "course.cap"), kCap);
  EXPECT_EQ(ReadFileBytes(native_ / "outline.txt"), "a\tb\r\n" + Sjis("あ\tい") + "\r\n");
  EXPECT_FALSE(sfs::exists(native_ / "ctrl.gif"));
  EXPECT_TRUE(main_window.goals.empty());
  // Takes the attribute off again, so that the file can be removed with the temporary folder.
  ASSERT_TRUE(platform::fs::SetAttributes(Cap(), 0));
}

TEST_F(CourseInfo, ReadOnlyModeWritesNothing) {
  vt_test::SettingsSandbox settings(Settings("on"));
  RecordingMainWindow main_window;
  CourseInfoPageC page;
  page.Load(true, Cap());
  CourseInfoPageC::Shown shown;
  shown.values.course = "New";
  shown.control = "Blue";
  shown.view = 0;
  shown.summary = "changed";
  // Save reports success although it writes nothing, so OK can close the sheet. The values shown
  // all differ from the file, which means a stray write would be noticed.
  EXPECT_TRUE(page.Save(shown));
  EXPECT_EQ(ReadFileBytes(native_ / "course.cap"), kCap);
  EXPECT_EQ(ReadFileBytes(native_ / "outline.txt"), "a\tb\r\n" + Sjis("あ\tい") + "\r\n");
  EXPECT_FALSE(sfs::exists(native_ / "ctrl.gif"));
  EXPECT_TRUE(main_window.goals.empty());
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(CourseInfo, EditedGoalsReachTheFlowAndARenumberingIsAskedFor) {
  vt_test::SettingsSandbox settings(Settings("on"));
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  {
    CourseInfoPageC page;
    page.Load(false, Cap());
    EXPECT_FALSE(page.EditGoals()) << "no goals sheet installed";
  }
  // An entry of 0 marks a dropped one and counts as a renumbering, just like a swap. The question
  // comes when either list is no identity, and the tree is told only after a yes. The answer
  // queued for the first row is not needed there.
  const struct {
    const char* name;
    std::vector<unsigned> goal_order, category_order;
    int answer;
    bool asked, refreshed;
  } rows[] = {
      {"kept order", {1, 2}, {1}, platform::ui::IDYES, false, false},
      {"goals swapped, yes", {2, 1}, {1}, platform::ui::IDYES, true, true},
      {"category dropped, no", {1, 2}, {0}, platform::ui::IDNO, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ui_.Clear();
    ui_.QueueAnswer(row.answer);
    RecordingMainWindow main_window;
    FakeDesignDialogs dialogs;
    dialogs.goals = {Goal("one"), Goal("two")};
    dialogs.categories = {"c2"};
    dialogs.goal_order = row.goal_order;
    dialogs.category_order = row.category_order;
    CourseInfoPageC page;
    page.Load(false, Cap());
    ASSERT_TRUE(page.EditGoals());
    // The sheet was given the page's goals and the course's codes, the empty code included.
    ASSERT_FALSE(dialogs.seen.goals.empty());
    EXPECT_EQ(dialogs.seen.goals[0].text, "first");
    // Codes from the set-up's screens, gathered by the page and passed along with the goals.
    EXPECT_EQ(dialogs.seen.codes, (StringList{"jp110102000000", "jp130305000000"}));
    EXPECT_FALSE(dialogs.seen.read_only);
    // The empty values clear course.cap's other fields, but MAIN is not among the fields shown and
    // stays, so the next round still finds the main screen group.
    ASSERT_TRUE(page.Save(CourseInfoPageC::Shown{}));
    EXPECT_EQ(ui_.boxes().size(), row.asked ? 1u : 0u);
    if (row.asked) {
      EXPECT_EQ(ui_.boxes()[0].caption, Sjis("確認"));
      // The mask cuts away the icon and default-button bits, so just the kind of buttons is
      // compared.
      EXPECT_EQ(ui_.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNO);
    }
    ASSERT_EQ(main_window.refreshed.size(), row.refreshed ? 1u : 0u);
    if (row.refreshed) {
      // Both lists are sent even if one of them alone changed: in the swapped row the categories
      // go along as the plain {1}.
      EXPECT_EQ(main_window.refreshed[0].first, row.goal_order);
      EXPECT_EQ(main_window.refreshed[0].second, row.category_order);
    }
    EXPECT_EQ(main_window.goals, std::vector<std::string>{"f0000001"});
    // The cached flow of the open course holds the edited goals, to be saved with the course.
    auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
    ASSERT_TRUE(flow);
    GoalList goals;
    StringList categories, a_labels, b_labels;
    flow->GetGoals(goals, categories);
    flow->GetLabelLists(a_labels, b_labels);
    // The object set in memory gives back exactly the two goals it was handed, unlike a flow read
    // from disk, which returns the full table with empty places.
    EXPECT_EQ(goals, dialogs.goals);
    EXPECT_EQ(categories, StringList{"c2"});
    ASSERT_FALSE(a_labels.empty());
    EXPECT_EQ(a_labels[0], "A1");
    // Drops the edited flow without saving it. The next round then loads the file from disk again
    // and finds "first" as its goal, as the check on seen expects.
    GetFileManager().DiscardAll();
  }
}

}  // namespace
