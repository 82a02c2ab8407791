// The rules of the flowchart's editing dialogs that need no window: the part code and its file, the
// pick list of existing screen groups and screens of this and another course, and the positions.
#include "learning/flowpicks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;

// Writes the rows Start, one per screen, and End, numbered from 0 without a gap: with two screens
// End is number 3. The title goes in unconverted, so callers pass plain ASCII.
std::string FlowText(const std::string& title, const std::vector<std::string>& screens) {
  std::string text = Sjis(";目標＆ｶﾃｺﾞﾘｰ\r\n;") + title + "\r\n       0\tStart\r\n";
  int n = 1;
  // The screen's name is its number without leading zeros: "d0000012" gives "S12", the same title
  // its page has below. The id must be a letter followed by digits, or stoi throws.
  for (const std::string& id : screens) text += "       " + std::to_string(n++) + "\t" + id + "\tS" + std::to_string(std::stoi(id.substr(1))) + "\r\n";
  return text + "       " + std::to_string(n) + "\tEnd\r\n;\r\n;\r\n";
}

std::string Page(const std::string& title) {
  return "<HTML>\r\n<HEAD>\r\n<TITLE>" + title + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";
}

// The open course "c": screen groups f0000001 (main), f0000002, f0000003 (A, three screens) and
// F0000004.FLW (upper-case name); screens d0000001 and d0000012 with pages, d0000005 without one,
// d0000001 also reached by a code longer than eight characters. Beside it another course "other"
// and a folder "plain" that is no course.
class PickCourse : public ::testing::Test {
 protected:
  // The files have to exist before the course folder is set, so that comes after the open course
  // is written. notes.txt and the folder "common" are there to be passed over by the lists.
  PickCourse() {
    const fs::path c = dir.path() / "c";
    vt_test::WriteFileBytes(c / "course.cap", "[COMMON]\r\nCOURSE=this\r\n");
    vt_test::WriteFileBytes(c / "f0000001.flw", FlowText("main", {"d0000001"}));
    vt_test::WriteFileBytes(c / "f0000002.flw", FlowText("own", {}));
    vt_test::WriteFileBytes(c / "f0000003.flw", FlowText("A", {"d0000001", "d0000012"}));
    vt_test::WriteFileBytes(c / "F0000004.FLW", FlowText("upper", {}));
    vt_test::WriteFileBytes(c / "notes.txt", "not a screen group");
    vt_test::WriteFileBytes(c / "d0000001" / "text.html", Page("S1"));
    vt_test::WriteFileBytes(c / "d0000012" / "text.html", Page("S12"));
    // The folder exists but has no text.html, so d5 counts as missing and the screen list leaves
    // it out.
    vt_test::WriteFileBytes(c / "d0000005" / "frame.scn", "");
    vt_test::WriteFileBytes(c / "common" / "x.gif", "");
    // The path given is that of course.cap, not of its folder. A fatal assertion cannot be used in
    // a constructor, so a failure is reported here and the test body still runs.
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(c / "course.cap")));
    const fs::path o = dir.path() / "other";
    // This course name appears in the caption once the other course is chosen.
    vt_test::WriteFileBytes(o / "course.cap", "[COMMON]\r\nCOURSE=Bcourse\r\n");
    vt_test::WriteFileBytes(o / "f0000007.flw", FlowText("B7", {"d0000009"}));
    vt_test::WriteFileBytes(o / "d0000009" / "text.html", Page("S9"));
    // Stays empty: without a course.cap the folder is refused as a course.
    fs::create_directories(dir.path() / "plain");
  }
  ~PickCourse() override {
    // The managers outlive the fixture, and the next test builds the same ids in a new temporary
    // folder, so nothing cached or set here may remain. This body runs before the members are
    // destroyed, so the folder still exists while the files are discarded.
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
    GetAppEnv().SetOtherCourseFolder("");
  }
  // The path has no backslash at its end, which is why the file names in the tables below begin
  // with one.
  std::string Course() const { return vt_test::InternalPath(dir.path() / "c"); }
  std::string Other() const { return vt_test::InternalPath(dir.path() / "other"); }
  std::string Plain() const { return vt_test::InternalPath(dir.path() / "plain"); }

  static std::vector<std::string> Lines(const PoolEntryList& entries) {
    std::vector<std::string> lines;
    for (const POOL_ENTRY& entry : entries) lines.push_back(entry.Line());
    return lines;
  }

  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
};

// Only "d" or "f" followed by decimal digits is a code; nothing typed can reach a file outside the
// course folder.
TEST_F(PickCourse, APartCodeIsCheckedPaddedAndNamesItsFile) {
  // The letter may be typed in either case, and the digits are padded with zeros to eight
  // characters in all: "D12" becomes "d0000012". A missing part still gets its code and path,
  // since the warning names the code. Text that is no code leaves both empty, so there is no path
  // that "d1/../x" could lead to.
  struct Row {
    const char* typed;
    PartCodeStatus status;
    const char* code;
    const char* file;  // below the course folder; "" for none
    const char* warning;
  };
  const Row rows[] = {
      {"D12", PartCodeStatus::kAccepted, "d0000012", "\\d0000012\\text.html", ""},
      {"d0000012", PartCodeStatus::kAccepted, "d0000012", "\\d0000012\\text.html", ""},
      {"f3", PartCodeStatus::kAccepted, "f0000003", "\\f0000003.flw", ""},
      {"F0000001", PartCodeStatus::kAccepted, "f0000001", "\\f0000001.flw", ""},
      // Longer than eight: not shortened, but its file is named by the first eight characters.
      {"d000000123", PartCodeStatus::kAccepted, "d000000123", "\\d0000001\\text.html", ""},
      {"d5", PartCodeStatus::kMissing, "d0000005", "\\d0000005\\text.html", "「d0000005」はありません。"},
      {"f9", PartCodeStatus::kMissing, "f0000009", "\\f0000009.flw", "「f0000009」はありません。"},
      {"", PartCodeStatus::kEmpty, "", "", "画面コード、画面群コードが入力されていません。"},
      {"x1", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"d", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"1d", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"d12x", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"d-1", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"d1 2", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"d1/../x", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"d1/../..", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"f1\\..\\..\\x", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
      {"d1\\..\\..", PartCodeStatus::kNotACode, "", "", "有効な画面、画面群コードではありません。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    const PART_CODE_CHECK check = CheckPartCode(row.typed);
    EXPECT_EQ(check.status, row.status);
    EXPECT_EQ(check.code, row.code);
    // The course folder is put in front just where a file is expected; otherwise the path itself
    // has to be empty.
    EXPECT_EQ(check.path, std::string(row.file).empty() ? "" : Course() + row.file);
    EXPECT_EQ(PartCodeWarning(check), Sjis(row.warning));
    if (row.status == PartCodeStatus::kAccepted) {
      // The id is what names the file. For "d000000123" the code keeps its ten characters while
      // the id is "d0000001".
      EXPECT_EQ(check.id, check.code.substr(0, 8));
    }
  }
}

TEST_F(PickCourse, TheOpenCoursesScreenGroupsAndScreensAreListedThroughTheCache) {
  // The caller's own screen group is left out whatever its case; a name in capitals is listed.
  ItemPoolModel groups(26004, true, "F0000002", false);
  // Start builds the list and selects the first entry. The ids are shown in lower case whatever
  // the file is called, so F0000004.FLW appears as f0000004.
  groups.Start();
  EXPECT_EQ(groups.Caption(), Sjis("既存他画面群選択"));
  EXPECT_EQ(Lines(groups.Entries()), (std::vector<std::string>{Sjis("f0000001：main"), Sjis("f0000003：A"),
                                                               Sjis("f0000004：upper")}));
  EXPECT_EQ(groups.Selected(), 0);
  EXPECT_TRUE(groups.Positions().empty()) << "no positions in plain mode";
  // Screens only with a page.
  ItemPoolModel screens(26005, false, "f0000001", false);
  screens.Start();
  EXPECT_EQ(screens.Caption(), Sjis("既存画面選択"));
  EXPECT_EQ(Lines(screens.Entries()), (std::vector<std::string>{Sjis("d0000001：S1"), Sjis("d0000012：S12")}));
  // Accept fills the result from the selected entry. Source 4 stands for the open course, against
  // 6 for another one, and the number stays 0 because plain mode has no positions.
  ASSERT_TRUE(screens.Accept());
  EXPECT_EQ(screens.Result().source, 4);
  EXPECT_EQ(screens.Result().id, "d0000001");
  EXPECT_EQ(screens.Result().title, "S1");
  EXPECT_EQ(screens.Result().number, 0);
  // Nothing selected: OK does nothing.
  screens.Select(-1);
  EXPECT_FALSE(screens.Accept());
}

TEST_F(PickCourse, AJumpStartsOnThePresetAndReturnsThePositionPlusOne) {
  // Positions are counted from 1. Start, the call position, is left out, and the End row is
  // offered as the last one, so two screens give three positions.
  const StringList positions = JumpPositionsOf("f0000003");
  EXPECT_EQ(positions, (StringList{Sjis("1：d0000001：S1"), Sjis("2：d0000012：S12"), Sjis("3：終了")}))
      << "the call position itself is not offered";
  // The preset position counts from 1 like the number returned, while selected_position is an
  // index from 0: preset 2 selects index 1 and comes back as 2. A position of 0, or 9 in a list of
  // three, falls back to index 0. The caller's own f0000002 is not listed, so f0000003 is entry 1.
  struct Row {
    const char* name;
    const char* preset;
    int position;
    int selected;
    int selected_position;
  };
  const Row rows[] = {
      {"preset on its position", "f0000003", 2, 1, 1},
      {"preset without a position", "f0000003", 0, 1, 0},
      {"a position beyond the list", "f0000003", 9, 1, 0},
      {"no preset: the first entry's positions", "", 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ItemPoolModel model(26004, true, "f0000002", true);
    // Has to be set before Start, which opens the list on it.
    model.SetPreset(row.preset, row.position);
    model.Start();
    EXPECT_EQ(model.Selected(), row.selected);
    EXPECT_EQ(model.Positions(), JumpPositionsOf(model.Entries()[static_cast<std::size_t>(row.selected)].id));
    EXPECT_EQ(model.SelectedPosition(), row.selected_position);
    ASSERT_TRUE(model.Accept());
    EXPECT_EQ(model.Result().number, row.selected_position + 1);
  }
  // Another entry: its positions, on the first; the chosen position + 1 comes back.
  ItemPoolModel model(26004, true, "f0000002", true);
  model.SetPreset("f0000001", 1);
  model.Start();
  model.Select(1);
  EXPECT_EQ(model.Positions(), positions);
  EXPECT_EQ(model.SelectedPosition(), 0);
  // Index 2 is the third position, the end of the group, so the number returned is 3.
  model.SelectPosition(2);
  ASSERT_TRUE(model.Accept());
  EXPECT_EQ(model.Result().id, "f0000003");
  EXPECT_EQ(model.Result().number, 3);
  EXPECT_EQ(model.Result().source, 4);
}

TEST_F(PickCourse, AnotherCourseIsChosenUntilAFolderIsACourse) {
  ItemPoolModel model(26004, true, "f0000002", false);
  model.Start();
  std::vector<std::string> starts;
  std::vector<std::string> answers = {Plain(), Other()};
  // Plays the folder dialog: it hands out the prepared answers in turn and reports a cancel when
  // none is left. It holds the lists by reference, so refilling answers later serves the same
  // chooser again.
  const CourseChooserFn chooser = [&](const std::string& start, std::string& chosen) {
    starts.push_back(start);
    if (answers.empty()) return false;
    chosen = answers.front();
    answers.erase(answers.begin());
    return true;
  };
  // One call asks twice here. The first answer has no course.cap, so the chooser opens again, and
  // the second answer is taken.
  ASSERT_TRUE(model.ChooseOtherCourse(chooser));
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1], Plain()) << "the chooser opens again at the folder that is no course";
  EXPECT_EQ(model.Caption(), Sjis("他教材：Bcourse"));
  EXPECT_EQ(Lines(model.Entries()), std::vector<std::string>{Sjis("f0000007：B7")});
  // The chosen folder is remembered with a backslash at its end, under the same number 6 that the
  // result gives as its source.
  EXPECT_EQ(GetAppEnv().GetPath(6), Other() + "\\");
  ASSERT_TRUE(model.Accept());
  EXPECT_EQ(model.Result().source, 6);
  EXPECT_EQ(model.Result().id, "f0000007");
  EXPECT_EQ(model.Result().title, "B7");
  // The cache is asked by kind and id without a course, so a file of another course in it would
  // answer for the open course's f0000007.
  EXPECT_EQ(GetFileManager().Find(kFileKindFlow, "f0000007"), nullptr) << "another course's files stay out of the cache";

  // Its screens, read from its own folder.
  ItemPoolModel screens(26005, false, "", false);
  screens.Start();
  answers = {Other()};
  ASSERT_TRUE(screens.ChooseOtherCourse(chooser));
  EXPECT_EQ(Lines(screens.Entries()), std::vector<std::string>{Sjis("d0000009：S9")});

  // Cancelled: nothing changes.
  ItemPoolModel kept(26004, true, "", false);
  kept.Start();
  const std::vector<std::string> before = Lines(kept.Entries());
  // With no answers left the chooser cancels at once. List, caption and source must stay those of
  // the open course, although the steps above have already set another course folder.
  answers.clear();
  EXPECT_FALSE(kept.ChooseOtherCourse(chooser));
  EXPECT_EQ(Lines(kept.Entries()), before);
  EXPECT_EQ(kept.Caption(), Sjis("既存他画面群選択"));
  ASSERT_TRUE(kept.Accept());
  EXPECT_EQ(kept.Result().source, 4);
}

TEST(FlowPicks, ADropDownStartsOnItsIndexOrTheFirst) {
  struct Row {
    int index;
    int count;
    int start;
  };
  // An index counts from 0 to count - 1, so 3 of 3 is already outside and gives 0. An empty list
  // has nothing to select and gives -1.
  for (const Row& row : {Row{5, 3, 0}, Row{-1, 3, 0}, Row{2, 3, 2}, Row{0, 3, 0}, Row{3, 3, 0}, Row{0, 0, -1}}) {
    SCOPED_TRACE(std::to_string(row.index) + " of " + std::to_string(row.count));
    EXPECT_EQ(StartEntry(row.index, row.count), row.start);
  }
}

}  // namespace
