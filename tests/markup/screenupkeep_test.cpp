/*
 * Runs the upkeep functions for learning-control files against a course folder on disk: numbering
 * a screen from its id, creating its control file, and renumbering goals and categories after a
 * reorder. The creation tests work on the file itself, by bytes and by reading it back.
 * RenumberTest works on the control object in its cache: SetColumns fills it, the function under
 * test changes it, and Columns reads it back without a save.
 */
#include "markup/screenupkeep.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "markup/filekinds.h"
#include "markup/scnobj.h"
#include "platform/ui/message_ui.h"
#include "tests/markup/hex_fixture.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

// Only an id that starts with d or D carries a number. Without usable digits it counts as screen
// 1, while ids with another first letter give 0.
TEST(ScreenUpkeep, ScreenNumberOfId) {
  const struct {
    const char* id;
    int number;
  } cases[] = {
      {"d0000105", 105}, {"d0000012", 12}, {"D0000007", 7}, {"e0000001", 0},
      {"t0000003", 0},   {"TITLE", 0},     {"dABC", 1},     {"d", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ScreenNumberOfId(c.id), c.number);
  }
}

TEST(ScreenUpkeep, NewControlFileMatchesHandWrittenBytes) {
  CourseFixture course;
  std::filesystem::create_directory(course / "d0000105");
  std::string path;
  ASSERT_TRUE(CreateScreenControlFile("d0000105", &path));
  // The returned path is in lower case as a whole, course folder included, so the expected path is
  // lowered the same way before comparing.
  EXPECT_EQ(path, ToLowerMb(course.Folder() + "d0000105\\frame.scn"));
  EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000105" / "frame.scn"),
            vt_test::HexFixture("frame_new_d0000105.scn.hex"));
}

TEST(ScreenUpkeep, NewControlFileNumbersAndReadsBack) {
  CourseFixture course;
  const struct {
    const char* id;
    int number;
  } cases[] = {{"d0000105", 105}, {"e0000001", 0}, {"dABC", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::filesystem::create_directory(course / c.id);
    ASSERT_TRUE(CreateScreenControlFile(c.id));
    DScnObjC scn;
    scn.SetId(c.id);
    ASSERT_TRUE(scn.Load());
    SCN_HEAD_INFO head;
    scn.GetHeadInfo(head);
    EXPECT_EQ(head.code, "jp000000000000");
    EXPECT_EQ(head.status, '1');
    SCN_FRAME_INFO frame;
    scn.GetFrameInfo(frame);
    EXPECT_EQ(frame.head_value, c.number);
    EXPECT_EQ(frame.attempts, 1);
    EXPECT_FALSE(scn.HasAnswers());
  }
}

// A missing folder makes creation fail without being created. The path is still filled in,
// replacing "old", so only the return value tells success from failure.
TEST(ScreenUpkeep, NewControlFileInMissingFolderFails) {
  CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  std::string path = "old";
  EXPECT_FALSE(CreateScreenControlFile("d0000999", &path));
  EXPECT_EQ(path, ToLowerMb(course.Folder() + "d0000999\\frame.scn"));
  EXPECT_FALSE(std::filesystem::exists(course / "d0000999" / "frame.scn"));
}

// Flags run '1' to '9', then '0' for 10 and 'a' to 'f' for 11 to 16. Positions outside give 'x',
// which reads back as 0, so such a position is lost.
TEST(ScreenUpkeep, CategoryFlagsRoundTrip) {
  for (int position = 1; position <= 16; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(CategoryPositionOfFlag(CategoryFlagOfPosition(position)), position);
  }
  EXPECT_EQ(CategoryFlagOfPosition(10), '0');
  EXPECT_EQ(CategoryFlagOfPosition(11), 'a');
  EXPECT_EQ(CategoryFlagOfPosition(17), 'x');
  EXPECT_EQ(CategoryFlagOfPosition(0), 'x');
  for (char other : {' ', 'x', 'g', 'A', '#'}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(CategoryPositionOfFlag(other), 0);
  }
}

EXPANS_ITEM Expected(char category) {
  EXPANS_ITEM item;
  item.flag1 = category;
  item.text1 = "t";
  return item;
}

// Both columns get the same goals and categories, so a function that renumbers only the list or
// only the click answer fails the comparison.
class RenumberTest : public ::testing::Test {
 protected:
  RenumberTest() { RegisterScreenFileKinds(cache); }

  // Gives d0000001 one list column and a click-answer column, each with the goals and the
  // categories given.
  void SetColumns(int goal_a, int goal_b, const std::string& categories) {
    auto scn = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
    ASSERT_TRUE(scn);
    FDScnAnssC list;
    FDScnAnswerC column;
    column.FormatPtr()->goal_a = goal_a;
    column.FormatPtr()->goal_b = goal_b;
    for (char c : categories) column.AddExpected(Expected(c));
    list.AddCopy(&column);
    FDScnAnswerC click = column;
    click.FormatPtr()->form_code = AnswerKindToFileCode(kClickAnswerKind);
    scn->SetAnswers(&list, &click);
    // Without this, IsModified could still report the set-up done here and would prove nothing
    // about the renumbering.
    scn->ClearModified();
  }

  // The goals and category flags of every column, as "a,b:flags" per column.
  std::vector<std::string> Columns() {
    auto scn = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    scn->GetAnswers(list, click);
    std::vector<std::string> out;
    auto describe = [&](const FDScnAnswerC& column) {
      std::string s = std::to_string(column.FormatPtr()->goal_a) + "," + std::to_string(column.FormatPtr()->goal_b) + ":";
      const FDScnExpAnssC* expected = column.GetExpectedList();
      for (int i = 0; i < expected->GetCount(); ++i) {
        EXPANS_ITEM item;
        expected->GetAt(i, &item);
        s += item.flag1;
      }
      out.push_back(s);
    };
    for (int i = 0; i < list.GetCount(); ++i) describe(*list.GetAt(i));
    if (click) describe(*click);
    return out;
  }

  CourseFixture course;
  FFileManagerC cache;
  platform::ui::ScopedRecordingUi ui;
};

// The new number is the place of the old one in the order, counted from 1. For "0abf", which is
// 10, 11, 12 and 16, the order {11, 10, 16, 12} puts them in places 2, 1, 4 and 3, giving "2143".
// What the order leaves out becomes goal 0 or flag 'x'.
TEST_F(RenumberTest, GoalsAndCategoriesFollowTheNewOrders) {
  const struct {
    const char* name;
    int goal_a, goal_b;
    std::string categories;
    std::vector<int> goal_order, category_order;
    std::string expected;
  } cases[] = {
      {"swap", 1, 2, "12 x", {2, 1}, {2, 1}, "2,1:21 x"},
      {"dropped goal and category", 3, 1, "312", {1, 2}, {3, 1}, "0,1:12x"},
      {"empty orders", 2, 0, "190af ", {}, {}, "0,0:xxxxx "},
      {"ten and beyond", 0, 0, "0abf", {}, {11, 10, 16, 12}, "0,0:2143"},
      {"moves into letters", 1, 0, "1", {1}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}, "1,0:a"},
      {"negative goal stays", -1, 1, "", {1}, {}, "-1,1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetColumns(c.goal_a, c.goal_b, c.categories);
    RenumberGoalsAndCategories(cache, "d0000001", c.goal_order, c.category_order);
    // The same string is expected twice, for the list column and then the click column.
    EXPECT_EQ(Columns(), (std::vector<std::string>{c.expected, c.expected}));
    EXPECT_TRUE(cache.Find(kFileKindControl, "d0000001")->IsModified());
  }
}

// The start page, the end page and a screen without a control file are passed over. The orders are
// empty, which would wipe the goals and flags of d0000001 if a call reached it by mistake.
TEST_F(RenumberTest, SpecialPagesAndMissingFilesAreLeftAlone) {
  SetColumns(1, 2, "12");
  RenumberGoalsAndCategories(cache, "t0000001", {}, {});
  RenumberGoalsAndCategories(cache, "e0000001", {}, {});
  RenumberGoalsAndCategories(cache, "d0000777", {}, {});
  EXPECT_FALSE(cache.Find(kFileKindControl, "d0000001")->IsModified());
  EXPECT_EQ(cache.Find(kFileKindControl, "d0000777"), nullptr);
  EXPECT_EQ(Columns(), (std::vector<std::string>{"1,2:12", "1,2:12"}));
}

}  // namespace
