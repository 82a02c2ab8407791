// The titles a tree rename changes in the course's files, through a file cache over a course
// folder: the flow of a screen group, its items that stand for a renamed object, and one item.
#include "course/objecttitles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flowfile/flowdataman.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flowitem.h"
#include "flowfile/flwobj.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/temp_dir.h"

namespace {

// A flow file whose main line holds the named items in order, each titled "x".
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

class ObjectTitlesTest : public ::testing::Test {
 protected:
  ObjectTitlesTest() {
    vt_test::WriteFileBytes(dir / "c1" / "course.cap", "[COMMON]\r\nCOURSE=titles\r\n");
    vt_test::WriteFileBytes(dir / "c1" / "f0000001.flw", FlowText({"d0000001", "C0000001", "d0000001", "d0000002"}));
    EXPECT_TRUE(course.SetCourseFolder(vt_test::InternalPath(dir / "c1" / "course.cap")));
    RegisterFlowFileKind(cache);
  }

  // The titles of the items named `name` as a fresh cache reads them from the file.
  std::vector<std::string> TitlesOnDisk(const std::string& name) {
    FFileManagerC fresh{&course};
    RegisterFlowFileKind(fresh);
    std::vector<std::string> titles;
    auto flow = fresh.GetAs<DFlwObjC>(1, "f0000001");
    if (!flow) return titles;
    std::vector<DDSuperC*> items;
    flow->DataMan().FindItemsByName(name, items);
    for (DDSuperC* item : items) titles.push_back(item->GetTitle());
    return titles;
  }

  vt_test::TempDir dir;
  MaterialManC course;
  FFileManagerC cache{&course};
  ProgramObjectTitlesC titles{&cache};
};

TEST_F(ObjectTitlesTest, EveryItemOfTheObjectIsRetitledAndTheFlowSaved) {
  EXPECT_TRUE(titles.RetitleFlowItems("f0000001", "d0000001", "renamed"));
  EXPECT_EQ(TitlesOnDisk("d0000001"), (std::vector<std::string>{"renamed", "renamed"}));
  EXPECT_EQ(TitlesOnDisk("d0000002"), std::vector<std::string>{"x"});
  EXPECT_FALSE(titles.RetitleFlowItems("f0000404", "d0000001", "renamed")) << "no such flow";
}

TEST_F(ObjectTitlesTest, TheFlowTitleAndOneItemChangeInTheCacheOnly) {
  EXPECT_TRUE(titles.RetitleFlow("f0000001", "group"));
  auto flow = cache.GetAs<DFlwObjC>(1, "f0000001");
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->GetTitle(), "group");
  std::vector<DDSuperC*> items;
  flow->DataMan().FindItemsByName("C0000001", items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(titles.RetitleFlowItem("f0000001", static_cast<int>(items[0]->GetId()), "branch"));
  EXPECT_EQ(items[0]->GetTitle(), "branch");
  EXPECT_TRUE(flow->IsModified());
  EXPECT_EQ(TitlesOnDisk("C0000001"), std::vector<std::string>{"x"}) << "not saved yet";
  EXPECT_FALSE(titles.RetitleFlow("d0000001", "x")) << "not a screen group";
  EXPECT_FALSE(titles.RetitleFlowItem("f0000404", 1, "x"));
}

TEST_F(ObjectTitlesTest, APageThatCannotBeFetchedIsNotRetitled) {
  EXPECT_FALSE(titles.RetitlePage("d0000001", "page"));
}

}  // namespace
