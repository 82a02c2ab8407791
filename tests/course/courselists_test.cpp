// Course object listing and curriculum-code grouping over the hand-written course of
// tests/course/data/listcourse: f0000001 (the main screen group) holds d0000001, d0000002, the sub
// screen group f0000002, the course jump C0000001 and d0000003; f0000002 holds D0000003 again,
// d0000006, d0000004 and a call back to f0000001. d0000004 has no page; d0000005 is not reached.
#include "course/courselists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "flowfile/flowenv.h"
#include "flowfile/flowfilekind.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/temp_dir.h"

namespace {

class ListCourse : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(vt_test::DataFile("listcourse"), native_, std::filesystem::copy_options::recursive);
    // The learning-control files, each with its curriculum code.
    const std::pair<const char*, const char*> codes[] = {
        {"d0000001", "jp110102000000"}, {"d0000002", "jp000000000000"}, {"d0000003", "JP110102000000"},
        {"d0000004", "jp120205010000"}, {"d0000005", "jp110102000000"}, {"d0000006", "jp130305000000"},
    };
    for (const auto& [id, code] : codes) {
      DScnObjC control;
      control.SetFullPath(vt_test::InternalPath(native_ / id / "frame.scn"));
      SCN_HEAD_INFO head;
      head.code = code;
      control.SetHeadInfo(head);
      ASSERT_TRUE(control.CreateFolder());
      ASSERT_TRUE(control.Save());
    }
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
  }
  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  std::string Cap() const { return vt_test::InternalPath(native_ / "course.cap"); }

  platform::ui::ScopedRecordingUi ui_;
  vt_test::TempDir dir_;
  std::filesystem::path native_ = dir_ / "Course2";
};

TEST_F(ListCourse, ObjectsAreListedBreadthFirstFromTheMainScreenGroup) {
  const StringList expected = {"f0000001", "d0000001", "d0000002", "f0000002", "C0000001", "d0000003", "d0000006",
                               "d0000004"};
  StringList ids{"old"};
  // A course that is not open is read into temporary objects.
  ListCourseObjectIds(Cap(), ids);
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(GetFileManager().GetCount(), 0);

  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  ListCourseObjectIds(Cap(), ids);
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(GetFileManager().GetCount(), 2);  // both flow files, from the cache
}

TEST_F(ListCourse, ReferencesOfOneScreenGroup) {
  StringList names{"old"};
  ListFlowReferences(Cap(), "f0000002", names);
  EXPECT_EQ(names, (StringList{"D0000003", "d0000006", "d0000004", "f0000001"}));
  ListFlowReferences(Cap(), "d0000001", names);
  EXPECT_TRUE(names.empty());
  ListFlowReferences(Cap(), "f0000009", names);
  EXPECT_TRUE(names.empty());
}

TEST_F(ListCourse, ScreensAreGroupedByTheirValidCodes) {
  const std::vector<StringArrayC> expected = {{"jp110102000000", "d0000001", "d0000003"},
                                              {"jp130305000000", "d0000006"}};
  std::vector<StringArrayC> groups{{"old"}};
  GroupScreensByCurriculumCode("", groups);
  EXPECT_TRUE(groups.empty()) << "no course is open";

  GroupScreensByCurriculumCode(Cap(), groups);
  EXPECT_EQ(groups, expected);

  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  GroupScreensByCurriculumCode("", groups);
  EXPECT_EQ(groups, expected);
}

TEST_F(ListCourse, TheFlowReadsTitlesAndPasswordFormsFromThePages) {
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
  FlowCourseEnv& env = ProgramFlowCourseEnv();
  std::string title;
  ASSERT_TRUE(env.GetScreenTitle("d0000001", title));
  EXPECT_EQ(title, platform::text::Sjis("画面一"));
  ASSERT_TRUE(env.GetScreenTitle("d0000002", title));
  EXPECT_EQ(title, "");
  EXPECT_FALSE(env.GetScreenTitle("d0000004", title));
  EXPECT_FALSE(env.ScreenTakesT("d0000001"));
  EXPECT_TRUE(env.ScreenTakesT("d0000002"));
}

TEST(GoalTexts, AGoalReadsAsOneSentence) {
  GOAL_INFO goal;
  goal.text = platform::text::Sjis("説明文を読み");
  goal.bracket1 = platform::text::Sjis("読解");
  goal.bracket2 = platform::text::Sjis("段落の要点");
  goal.bracket3 = platform::text::Sjis("要旨をまとめる");
  goal.prefix = platform::text::Sjis("①");
  EXPECT_EQ(FormatGoalText(&goal),
            platform::text::Sjis("①説明文を読み(読解)段落の要点(によって)要旨をまとめる(事ができる)"));
  const GOAL_INFO empty;
  EXPECT_EQ(FormatGoalText(&empty), platform::text::Sjis("()(によって)(事ができる)"));
  EXPECT_EQ(FormatGoalText(nullptr), "");
}

TEST(ContentCodes, AValidCodeNamesAGrade) {
  struct Row {
    const char* code;
    bool valid;
  };
  const Row rows[] = {
      {"jp110102000000", true}, {"jp000000000000", false}, {"jp1101", false}, {"jp11010", false},
      {"jp110110", true},       {"", false},               {"j", false},      {"xx11019900000", true},
      {"jp1101ab0000", false},  {"jp1101-1", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(CheckContentCode(row.code), row.valid);
  }
}

}  // namespace

namespace {

// A code splits into its school text and its numbers, whatever its first two characters; short or
// damaged codes give zeros, never a wrong part.
TEST(SplitCode, GivesTheSchoolAndTheNumbersOfEveryPart) {
  struct Row {
    const char* code;
    const char* school;
    int subject, grade, content1, content2, content3;
    bool valid;
  };
  const Row rows[] = {
      {"jp200304010203", "2", 3, 4, 1, 2, 3, true},
      {"JP112345678901", "1", 123, 45, 67, 89, 1, true},
      {"jp000000000000", "0", 0, 0, 0, 0, 0, false},
      {"j", "0", 0, 0, 0, 0, 0, false},  // read as "jp" and zeros
      {"", "0", 0, 0, 0, 0, 0, false},
      {"jp2", "2", 0, 0, 0, 0, 0, false},                // padded with zeros
      {"jp2ab3040102zz", "2", 0, 4, 1, 2, 0, true},      // parts that do not read give 0
      {"xx3001020304", "3", 1, 2, 3, 4, 0, true},       // the country stays "jp"
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    std::string country = "old", school = "old";
    int subject = -1, grade = -1, c1 = -1, c2 = -1, c3 = -1;
    EXPECT_EQ(SplitCode(row.code, country, school, subject, grade, c1, c2, c3), row.valid);
    EXPECT_EQ(country, "jp");
    EXPECT_EQ(school, row.school);
    EXPECT_EQ(subject, row.subject);
    EXPECT_EQ(grade, row.grade);
    EXPECT_EQ(c1, row.content1);
    EXPECT_EQ(c2, row.content2);
    EXPECT_EQ(c3, row.content3);
    EXPECT_EQ(SplitCode(row.code, country, school, subject, grade, c1, c2, c3), CheckContentCode(row.code));
  }
}

}  // namespace
