// The rules of the goals and response categories sheet: the row operations of its pages with
// their position maps, the learners' commas, and the choice of the course's curriculum guideline
// among guideline folders made for each test.
#include "learning/flowsheet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/inifile.h"
#include "platform/text/cp932.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

constexpr unsigned kNew = kNewSheetRow;

// Sixteen one-column rows: "r1" .. "rN" for the first `filled`, empty after.
SheetRows Rows(int filled) {
  // Each row starts with one empty text, so row[0] can be used without a size check. The filled
  // count must stay within kSheetRows, because the loop indexes unchecked.
  SheetRows rows(kSheetRows, StringList(1));
  for (int i = 0; i < filled; ++i) rows[i][0] = "r" + std::to_string(i + 1);
  return rows;
}

StringList Column(const SheetRows& rows) {
  StringList texts;
  for (const StringList& row : rows) texts.push_back(row[0]);
  return texts;
}

// An empty map has the wrong length for the sheet, so NormalizePositionMap numbers it afresh from
// the given start: 1 gives 1..16 and 0 gives 0..15.
std::vector<unsigned> Identity(unsigned first) {
  std::vector<unsigned> map;
  NormalizePositionMap(map, first);
  return map;
}

// The operations share one signature, so a table can drive them through a function pointer. Each
// returns the row to select afterwards, or -1 where it did nothing.
TEST(FlowSheetRows, RowOperationsMoveTheRowsAndTheirMap) {
  using Operation = int (*)(SheetRows&, int, std::vector<unsigned>*, bool*);
  struct Case {
    const char* name;
    Operation operation;
    int filled;
    int row;
    int selected;
    std::vector<std::string> texts;  // the first rows after; the rest are empty
    std::vector<unsigned> map;       // the first entries after; the rest follow 1..16 as they moved
    bool changed;
  };
  // A copy goes to the row below. With 16 filled rows, index 3 holds r4, so r4 and its followers
  // move down and the map gets kNew at 3. With 3 filled rows, index 3 is empty and is overwritten
  // in place, so neither the map nor the flag changes.
  const Case cases[] = {
      // Row 3 as numbered on screen is index 2.
      {"copy onto a non-empty row shifts the rows below", &CopySheetRow, 16, 2, 3,
       {"r1", "r2", "r3", "r3", "r4", "r5"}, {1, 2, 3, kNew, 4, 5}, true},
      {"copy onto an empty row", &CopySheetRow, 3, 2, 3, {"r1", "r2", "r3", "r3", ""}, {1, 2, 3, 4, 5}, false},
      {"copy on the last row does nothing", &CopySheetRow, 16, 15, -1, {"r1", "r2"}, {1, 2}, false},
      {"insert", &InsertSheetRow, 4, 1, 1, {"r1", "", "r2", "r3", "r4", ""}, {1, kNew, 2, 3, 4}, true},
      {"delete", &DeleteSheetRow, 4, 1, 1, {"r1", "r3", "r4", ""}, {1, 3, 4, 5}, true},
      {"delete on the last row empties it", &DeleteSheetRow, 16, 15, 15, {"r1"}, {1}, true},
      {"no row selected", &InsertSheetRow, 4, -1, -1, {"r1", "r2"}, {1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetRows rows = Rows(c.filled);
    std::vector<unsigned> map = Identity(1);
    bool changed = false;
    EXPECT_EQ(c.operation(rows, c.row, &map, &changed), c.selected);
    // Rows and map keep the sheet's fixed length after an operation; the loops below index both
    // and rely on it.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kSheetRows));
    ASSERT_EQ(map.size(), static_cast<std::size_t>(kSheetRows));
    const StringList texts = Column(rows);
    for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(texts[i], c.texts[i]) << "row " << i;
    for (std::size_t i = 0; i < c.map.size(); ++i) EXPECT_EQ(map[i], c.map[i]) << "map " << i;
    EXPECT_EQ(changed, c.changed);
  }
}

TEST(FlowSheetRows, CopyDropsTheLastRowAndDeleteAppendsANewOne) {
  SheetRows rows = Rows(16);
  std::vector<unsigned> map = Identity(1);
  // r4..r15 move from indices 3..14 to 4..15, and position 15 moves along to index 15. The flag
  // pointer may be null.
  ASSERT_EQ(CopySheetRow(rows, 2, &map, nullptr), 3);
  EXPECT_EQ(rows[15][0], "r15") << "row 16 dropped out";
  EXPECT_EQ(map[15], 15u);
  // Each row moves up by one, so position 15 comes back to index 14; the row that fills the end is
  // empty and has no old position.
  ASSERT_EQ(DeleteSheetRow(rows, 0, &map, nullptr), 0);
  EXPECT_EQ(rows[15][0], "");
  EXPECT_EQ(map[14], 15u);
  EXPECT_EQ(map[15], kNew);
}

TEST(FlowSheetRows, TheStructureFlagOnlyRises) {
  SheetRows rows = Rows(3);
  std::vector<unsigned> map = Identity(0);
  bool changed = false;
  InsertSheetRow(rows, 0, &map, &changed);
  ASSERT_TRUE(changed);
  // Row 6 is empty, so this copy has no shift to report. The flag must stay as the insert left it,
  // so that one flag can gather the result of several operations.
  CopySheetRow(rows, 5, &map, &changed);  // onto an empty row
  EXPECT_TRUE(changed);
  // Any text of a row counts: a goal row with only its action filled is not empty.
  SheetRows goals(kSheetRows, StringList(4));
  goals[1][3] = "a";
  bool goal_changed = false;
  // Row 0 is empty itself, but row 1 below it holds a text, so the copy shifts that row to index
  // 2. A null map is accepted.
  EXPECT_EQ(CopySheetRow(goals, 0, nullptr, &goal_changed), 1);
  EXPECT_TRUE(goal_changed);
  EXPECT_EQ(goals[2][3], "a");
}

TEST(FlowSheetRows, AMapOfAnotherLengthIsRenumberedAndMapsShiftForTheCaller) {
  std::vector<unsigned> map{3, 1};
  NormalizePositionMap(map, 0);
  EXPECT_EQ(map, Identity(0));
  EXPECT_EQ(map.front(), 0u);
  EXPECT_EQ(map.back(), 15u);
  std::vector<unsigned> kept = Identity(1);
  kept[2] = kNew;
  std::vector<unsigned> same = kept;
  // The length alone decides: this map starts at 1 and holds kNew, yet a call with 0 leaves it as
  // it is.
  NormalizePositionMap(same, 0);
  EXPECT_EQ(same, kept) << "a map of 16 entries stays";
  // kNew is a marker and not a number, so the shift passes over it while 0 and 4 become 1 and 5.
  EXPECT_EQ(ShiftPositionMap({0, kNew, 4}, 1), (std::vector<unsigned>{1, kNew, 5}));
  EXPECT_EQ(ShiftPositionMap({1, kNew, 5}, -1), (std::vector<unsigned>{0, kNew, 4}));
}

TEST(FlowSheetRows, LearnerCommasBecomeIdeographicCommas) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"single-byte commas", "a,b,,c", Sjis("a、b、、c")},
      {"double-byte characters pass whole", Sjis("表,ソ"), Sjis("表、ソ")},
      // 0x82 0x2C is no character, but a lead byte takes the next byte with it.
      {"a comma after a lead byte belongs to it", std::string("\x82,x", 3), std::string("\x82,x", 3)},
      {"no commas", Sjis("目標"), Sjis("目標")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LearnerText(c.text), c.expected);
  }
}

// The declared encoding is Shift_JIS, so the country name is converted to those bytes. An empty
// enforcement text gives a guideline file without a date.
void WriteGuideline(const std::filesystem::path& folder, const std::string& enforcement) {
  vt_test::WriteFileBytes(folder / "guidance.xml",
                          "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<guidance><country id=\"jp\"><name>" +
                              Sjis("日本") + "</name><enforcement>" + enforcement +
                              "</enforcement></country></guidance>\r\n");
}

class GuidelineFolders : public ::testing::Test {
 protected:
  GuidelineFolders() {
    // b is written before a, so the order of creation differs from the name order the tests
    // expect. b and e share a date, which lets the tests tell a choice by index from one by date.
    WriteGuideline(root_ / "courseofyelvo_b", "20110401");
    WriteGuideline(root_ / "courseofyelvo_a", "20020401");
    std::filesystem::create_directories(root_ / "courseofyelvo_c");  // no guideline
    WriteGuideline(root_ / "courseofyelvo_d", "");
    WriteGuideline(root_ / "courseofyelvo_e", "20110401");
    WriteGuideline(root_ / "guideline", "20020401");  // not a course guideline folder
    vt_test::WriteFileBytes(root_ / "courseofyelvo_f", "a file");
  }
  std::string Root() const { return vt_test::InternalPath(root_.path()); }
  std::string Folder(const char* name) const { return vt_test::InternalPath(root_ / name); }

  vt_test::TempDir root_;
};

TEST_F(GuidelineFolders, OffersTheFoldersWithADateInNameOrder) {
  struct Case {
    const char* current;
    int selection;
  };
  // Of two folders with the same date the later one is preselected: 20110401 stands at 1 and 2 and
  // gives 2. An empty date gives the first folder, a date that no folder has gives -1.
  const Case cases[] = {{"", 0}, {"20020401", 0}, {"20110401", 2}, {"19990101", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    const GUIDELINE_CHOICES choices = ListGuidelineChoices(GetAppEnv(), Root() + "\\", c.current);
    EXPECT_EQ(choices.dates, (StringList{"20020401", "20110401", "20110401"}));
    EXPECT_EQ(choices.folders,
              (StringList{Folder("courseofyelvo_a"), Folder("courseofyelvo_b"), Folder("courseofyelvo_e")}));
    EXPECT_EQ(choices.selection, c.selection);
  }
  EXPECT_TRUE(ListGuidelineChoices(GetAppEnv(), "", "").dates.empty());
  EXPECT_TRUE(ListGuidelineChoices(GetAppEnv(), Folder("missing"), "").dates.empty());
}

TEST_F(GuidelineFolders, OkRecordsAChosenGuidelineOnlyWhileNoCodeIsInUse) {
  const GUIDELINE_CHOICES choices = ListGuidelineChoices(GetAppEnv(), Root(), "");
  std::string date = "unchanged";
  std::string folder = "unchanged";
  // Index 1 is valid here, so the code in use is what refuses it. Index 3 below lies just past the
  // three choices, and a refusal leaves both strings untouched.
  EXPECT_FALSE(ChosenGuideline({"jp100203040506"}, choices, 1, date, folder));
  EXPECT_FALSE(ChosenGuideline({}, choices, -1, date, folder)) << "nothing chosen keeps the recorded date";
  EXPECT_FALSE(ChosenGuideline({}, choices, 3, date, folder));
  EXPECT_EQ(date, "unchanged");
  // Index 1 is folder b although e has the same date, so the folder follows the index.
  ASSERT_TRUE(ChosenGuideline({}, choices, 1, date, folder));
  EXPECT_EQ(date, "20110401");
  EXPECT_EQ(folder, Folder("courseofyelvo_b"));

  vt_test::SettingsSandbox settings(std::map<std::string, std::string>{{"GuidancePath", "old"}});
  vt_test::CourseFixture course;
  ASSERT_TRUE(StoreGuideline(GetAppEnv(), date, folder));
  EXPECT_EQ(GetIniString("COMMON", "GUIDANCE", "", course.Cap()), "20110401");
  EXPECT_EQ(GetAppEnv().GetIniString("SYSTEM", "GuidancePath"), folder);
}

TEST_F(GuidelineFolders, ACourseCapThatCannotBeWrittenLeavesTheSettingsAlone) {
  vt_test::SettingsSandbox settings(std::map<std::string, std::string>{{"GuidancePath", "old"}});
  // With an empty course folder the cap cannot be written. The settings must then keep the old
  // path, or they would name a guideline the course has not recorded.
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(""));
  EXPECT_FALSE(StoreGuideline(GetAppEnv(), "20110401", Folder("courseofyelvo_b")));
  EXPECT_EQ(GetAppEnv().GetIniString("SYSTEM", "GuidancePath"), "old");
}

}  // namespace
