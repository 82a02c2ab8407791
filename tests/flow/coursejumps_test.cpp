// The course jumps a course still holds, as the course manager's collector gathers them from the
// course's screen groups.
#include "flow/coursejumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"
#include "tests/support/temp_dir.h"

namespace {

// A flow file whose main line holds the named items in order, as the player's script writes them.
std::string FlowText(const std::vector<std::string>& names) {
  std::string text = platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ") + "\r\n;title\r\n       0\tStart\r\n";
  int row = 1;
  char number[16];
  for (const std::string& name : names) {
    std::snprintf(number, sizeof number, "%8d", row++);
    text += std::string(number) + "\t" + name + "\tx\r\n";
  }
  std::snprintf(number, sizeof number, "%8d", row);
  return text + number + "\tEnd\r\n;\r\n;\r\n";
}

StringList Sorted(StringList list) {
  std::sort(list.begin(), list.end());
  return list;
}

class CourseJumpsTest : public ::testing::Test {
 protected:
  CourseJumpsTest() {
    vt_test::WriteFileBytes(dir / "c1" / "course.cap", "[COMMON]\r\nCOURSE=jumps\r\n");
    vt_test::WriteFileBytes(dir / "c1" / "f0000001.flw", FlowText({"d0000001", "C0000001", "c0000002"}));
    vt_test::WriteFileBytes(dir / "c1" / "F0000002.FLW", FlowText({"C0000001", "f0000001"}));
    // Not a screen group's id, not a flow file, not a file.
    vt_test::WriteFileBytes(dir / "c1" / "d0000003.flw", FlowText({"C0000009"}));
    vt_test::WriteFileBytes(dir / "c1" / "f0000004.txt", FlowText({"C0000008"}));
    vt_test::WriteFileBytes(dir / "c1" / "f0000005.flw" / "x", "");
    EXPECT_TRUE(course.SetCourseFolder(vt_test::InternalPath(dir / "c1" / "course.cap")));
    RegisterFlowFileKind(cache);
  }

  vt_test::TempDir dir;
  MaterialManC course;
  FFileManagerC cache{&course};
};

TEST_F(CourseJumpsTest, EveryJumpOfEveryScreenGroupOnDisk) {
  StringList ids = {"stale"};
  EXPECT_TRUE(CollectCourseJumpIds(cache, course.GetCourseFolderPath(), ids));
  EXPECT_EQ(Sorted(ids), (StringList{"C0000001", "C0000001", "C0000002"}));
  EXPECT_EQ(cache.GetCount(), 0) << "the files were read without entering the cache";

  EXPECT_FALSE(CollectCourseJumpIds(cache, "", ids));
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(CollectCourseJumpIds(cache, vt_test::InternalPath(dir / "missing") + "\\", ids));
  EXPECT_TRUE(ids.empty());
}

// A screen group that cannot be read makes the list incomplete; the others are still there.
TEST_F(CourseJumpsTest, AnUnreadableScreenGroupIsReported) {
  std::filesystem::create_symlink(dir / "nowhere.flw", dir / "c1" / "f0000006.flw");
  StringList ids;
  EXPECT_FALSE(CollectCourseJumpIds(cache, course.GetCourseFolderPath(), ids));
  EXPECT_EQ(Sorted(ids), (StringList{"C0000001", "C0000001", "C0000002"}));
}

// A screen group open in an editor counts with its unsaved edits: a jump it no longer holds is
// gone, one it gained is there.
TEST_F(CourseJumpsTest, ACachedScreenGroupCountsAsEdited) {
  const auto flow = cache.GetAs<DFlwObjC>(kFileKindFlow, "f0000002");
  ASSERT_NE(flow, nullptr);
  FlowIdList items;
  flow->DataMan().GetItemIds(items);
  int renamed = 0;
  for (std::uint32_t id : items) {
    DDSuperC* item = flow->DataMan().GetItem(id);
    if (item->GetKind() != kFlowCourse) continue;
    item->SetName("C0000007");
    ++renamed;
  }
  ASSERT_EQ(renamed, 1);
  StringList ids;
  CollectCourseJumpIds(cache, course.GetCourseFolderPath(), ids);
  EXPECT_EQ(Sorted(ids), (StringList{"C0000001", "C0000002", "C0000007"}));
  EXPECT_EQ(cache.GetCount(), 1);
}

// A screen group the cache read and nobody has edited is listed from its read model, which the
// list leaves as it is (its editor's model is not made for it).
TEST_F(CourseJumpsTest, ACachedScreenGroupNotYetEditedIsListedFromItsRead) {
  const auto flow = cache.GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_NE(flow, nullptr);
  ASSERT_NE(flow->ReadModel(), nullptr);
  StringList ids;
  EXPECT_TRUE(CollectCourseJumpIds(cache, course.GetCourseFolderPath(), ids));
  EXPECT_EQ(Sorted(ids), (StringList{"C0000001", "C0000001", "C0000002"}));
  EXPECT_NE(flow->ReadModel(), nullptr);
}

}  // namespace
