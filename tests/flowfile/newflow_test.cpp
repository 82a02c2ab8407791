#include "flowfile/newflow.h"

#include <gtest/gtest.h>

#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "platform/ui/message_ui.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

TEST(NewFlow, EmptyFlowMatchesHandWrittenLines) {
  CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  std::string path;
  ASSERT_TRUE(CreateFlowFile("F0000009", &path));
  EXPECT_EQ(path, course.Folder() + "f0000009.flw");
  // Header with no codes and method 0, the title line, the start and end rows numbered 0 and 1,
  // then the empty purpose and label blocks.
  EXPECT_EQ(vt_test::ReadFileBytes(course / "f0000009.flw"),
            vt_test::ReadFileBytes(vt_test::DataFile("new_flow_f0000009.flw")));
}

TEST(NewFlow, ExtraKindsStandBetweenStartAndEnd) {
  CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  const std::vector<int> kinds = {2, 99, 5};
  ASSERT_TRUE(CreateFlowFile("f0000010", nullptr, &kinds));
  const std::string text = vt_test::ReadFileBytes(course / "f0000010.flw");
  // The kind that can't be made is left out; the nameless screen and sub screen group are written
  // with the placeholder names of their kinds.
  EXPECT_NE(text.find("       0\tStart\r\n       1\tdxxxxxxxx\r\n       2\tfxxxxxxxx\r\n       3\tEnd\r\n"),
            std::string::npos)
      << text;
}

TEST(NewFlow, GoalsPassToAnotherScreenGroup) {
  CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  FFileManagerC cache;
  RegisterFlowFileKind(cache);
  ASSERT_TRUE(CreateFlowFile("f0000011"));
  auto source = cache.GetAs<DFlwObjC>(kFileKindFlow, "f0000011");
  ASSERT_TRUE(source);
  GoalList goals(16);
  goals[0].text = "a";
  StringList categories(16);
  categories[2] = "c3";
  source->SetGoals(goals, categories);

  ASSERT_TRUE(CreateFlowFile("f0000012"));
  CopyFlowContent(cache, "f0000012", "f0000011", false);
  auto target = cache.GetAs<DFlwObjC>(kFileKindFlow, "f0000012");
  GoalList copied;
  StringList copied_categories;
  target->GetGoals(copied, copied_categories);
  EXPECT_EQ(copied_categories, categories);
  EXPECT_TRUE(target->IsModified());

  CopyFlowContent(cache, "f0000012", "f0000011", true);
  EXPECT_FALSE(target->IsModified());
  EXPECT_NE(vt_test::ReadFileBytes(course / "f0000012.flw").find("C03\tc3"), std::string::npos);

  // Missing or empty ids change nothing.
  CopyFlowContent(cache, "", "f0000011", true);
  CopyFlowContent(cache, "f0000012", "f0000077", true);
  EXPECT_EQ(cache.Find(kFileKindFlow, "f0000077"), nullptr);
}

}  // namespace
