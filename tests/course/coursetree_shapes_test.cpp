// The course tree on generated courses of shapes the author may choose: a chain of screen groups
// nested 20,000 deep opens, builds its tree, answers the walks over it and closes; screen groups
// that each call the next one twice (2^24 places of the last one) give a tree that grows with the
// groups, read each flow file once, and show the right children wherever a group is expanded. A
// build or walk that recursed per group would overflow the stack, and one that built every place
// would run into CTest's timeout.
#include "course/coursetree.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "course/coursetreecommands.h"
#include "course/coursetreepart.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using coursetree_test::NumberedId;
using coursetree_test::RecordingControl;
using coursetree_test::TreeCourse;

// A flow file that counts how often each screen group is read.
class CountedFlow : public DFlwObjC {
 public:
  explicit CountedFlow(std::map<std::string, int>& loads) : loads_(loads) {}
  bool Load() override {
    ++loads_[ToUpperMb(GetId())];
    return DFlwObjC::Load();
  }

 private:
  std::map<std::string, int>& loads_;
};

class CourseTreeShapesTest : public ::testing::Test {
 protected:
  CourseTreeShapesTest() : course(dir / "c0000001") {
    model.SetControl(&control);
    GetFileManager().RegisterKind(1, [this] { return std::make_unique<CountedFlow>(loads); });
  }
  ~CourseTreeShapesTest() override {
    GetFileManager().DiscardAll();
    RegisterFlowFileKind(GetFileManager());
    GetMaterialMan().SetCourseFolder("");
  }

  void Open() {
    GetFileManager().DiscardAll();
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.CapPath()));
  }

  // The keys of a node's children, in order.
  std::vector<std::string> ChildKeys(std::uint32_t node) const {
    std::vector<std::string> keys;
    if (const TREE_NODE* record = model.FindNode(node))
      for (std::uint32_t child : record->children) keys.push_back(model.GetKey(child));
    return keys;
  }

  // The nodes of the subtree below a node (the node itself included), walked with a stack.
  std::size_t SubtreeSize(std::uint32_t node) const {
    std::size_t count = 0;
    std::vector<std::uint32_t> todo{node};
    while (!todo.empty()) {
      const TREE_NODE* record = model.FindNode(todo.back());
      todo.pop_back();
      if (!record) continue;
      ++count;
      todo.insert(todo.end(), record->children.begin(), record->children.end());
    }
    return count;
  }

  vt_test::TempDir dir;
  TreeCourse course;
  RecordingControl control;
  CourseTreeModelC model;
  std::map<std::string, int> loads;
};

TEST_F(CourseTreeShapesTest, AChainOfTwentyThousandScreenGroupsOpensBuildsItsTreeAndCloses) {
  constexpr int kGroups = 20000;
  course.WriteChain(kGroups);
  Open();
  model.RebuildTree();
  EXPECT_EQ(model.GroupContentsBuilt(), static_cast<std::size_t>(kGroups));
  ASSERT_EQ(model.Items().size(), kGroups + 2u) << "the course, every screen group and the screen";

  // Down the chain: each screen group holds the next, each item under its parent's item.
  std::uint32_t node = kTreeMainGroupNode;
  for (int group = 2; group <= kGroups; ++group) {
    const TREE_NODE* record = model.FindNode(node);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->children.size(), 1u) << group;
    const TREE_ITEM* item = model.FindItem(record->children[0]);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->key, NumberedId('f', group));
    ASSERT_EQ(item->label, "G" + std::to_string(group));
    ASSERT_EQ(control.entries[item->handle].parent, model.GetHandle(node));
    node = item->node;
  }
  EXPECT_EQ(ChildKeys(node), std::vector<std::string>{"d0000001"});
  EXPECT_TRUE(control.expanders.empty()) << "nothing waits to be built";

  // The walks over the tree reach the bottom.
  HubCourseTreeHostC host(nullptr, nullptr);
  CourseTreeCommandsC commands(model, host);
  StringList subs;
  commands.CollectSubScreenGroups("f0000001", subs);
  ASSERT_EQ(subs.size(), kGroups - 1u);
  EXPECT_EQ(subs.front(), "F0000002");
  EXPECT_EQ(subs.back(), ToUpperMb(NumberedId('f', kGroups)));
  std::vector<PAGE_GROUP> pages;
  commands.CollectFlowPages("f0000001", pages, true, true);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].flowKey, NumberedId('f', kGroups));
  EXPECT_EQ(pages[0].screens, StringList{"d0000001"});
  EXPECT_EQ(commands.GetParentFlowId("d0000001", 1), NumberedId('f', kGroups));
  EXPECT_EQ(model.ListScreenGroupsOf("d0000001"), std::vector<std::string>{NumberedId('f', kGroups)});

  // Expanding the whole chain, and a rebuild that keeps it expanded.
  model.ExpandAllBelow(kTreeMainGroupNode);
  EXPECT_EQ(control.expanded.size(), static_cast<std::size_t>(kGroups));
  model.RebuildTree();
  EXPECT_EQ(control.expanded.size(), static_cast<std::size_t>(kGroups));
  EXPECT_EQ(model.Items().size(), kGroups + 2u);

  // Closing the course empties the tree.
  GetMaterialMan().SetCourseFolder("");
  model.RebuildTree();
  EXPECT_TRUE(model.Items().empty());
  EXPECT_TRUE(control.entries.empty());
  EXPECT_EQ(model.FindNodeByKey("d0000001", 1), 0u);
}

TEST_F(CourseTreeShapesTest, ScreenGroupsCallingTheNextTwiceGrowTheTreeWithTheGroups) {
  constexpr int kGroups = 24;
  course.WriteFan(kGroups);
  Open();
  model.RebuildTree();

  // Each flow file was read once and turned into entries once; the tree has a few nodes per
  // entry (three entries per group), not one per place (2^24 places of the last group).
  EXPECT_EQ(model.GroupContentsBuilt(), static_cast<std::size_t>(kGroups));
  for (int group = 1; group <= kGroups; ++group) {
    SCOPED_TRACE(group);
    EXPECT_EQ(loads[ToUpperMb(NumberedId('f', group))], 1);
  }
  EXPECT_LE(model.Items().size(), 20u * kGroups);
  EXPECT_FALSE(control.expanders.empty()) << "places beyond the budget wait";

  // Every screen and screen group has a node, and the first place of each group is built.
  for (int group = 1; group <= kGroups; ++group) {
    SCOPED_TRACE(group);
    const std::uint32_t first = model.FindNodeByKey(NumberedId('f', group), 1);
    ASSERT_NE(first, 0u);
    EXPECT_FALSE(model.FindNode(first)->childrenPending);
    EXPECT_NE(model.FindNodeByKey(NumberedId('d', group), 1), 0u);
  }
  // A screen group called twice by one group is shared; a screen in one group is not.
  EXPECT_TRUE(model.IsShared("f0000002"));
  EXPECT_FALSE(model.IsShared("d0000002"));

  // Down the last place at every level: the group shows its screen and the next group twice
  // (the last one its screen and the main screen group, which stands there without children).
  std::uint32_t node = kTreeMainGroupNode;
  for (int group = 1; group <= kGroups; ++group) {
    SCOPED_TRACE(group);
    const TREE_NODE* record = model.FindNode(node);
    ASSERT_NE(record, nullptr);
    const TreeHandle handle = model.GetHandle(node);
    if (record->childrenPending) {
      EXPECT_TRUE(record->children.empty());
      EXPECT_EQ(control.expanders.count(handle), 1u) << "the item shows an expander";
      EXPECT_TRUE(control.LabelsUnder(handle).empty());
      EXPECT_TRUE(model.ExpandNode(node));
    }
    EXPECT_FALSE(model.ExpandNode(node)) << "nothing waits any more";
    const std::string screen = "S" + std::to_string(group);
    if (group < kGroups) {
      const std::string next = NumberedId('f', group + 1);
      ASSERT_EQ(ChildKeys(node), (std::vector<std::string>{NumberedId('d', group), next, next}));
      const std::string label = "G" + std::to_string(group + 1);
      EXPECT_EQ(control.LabelsUnder(handle), (std::vector<std::string>{screen, label, label}));
      const TREE_ITEM* item = model.FindItem(record->children[2]);
      EXPECT_EQ(item->type, kTreeTypeGroup);
      EXPECT_EQ(control.entries[item->handle].image, 3) << "a shared screen group";
      EXPECT_EQ(control.entries[model.GetHandle(record->children[0])].image, kTreeTypePlainScreen);
      node = record->children[2];
    } else {
      ASSERT_EQ(ChildKeys(node), (std::vector<std::string>{NumberedId('d', group), "f0000001"}));
      const TREE_NODE* loop = model.FindNode(record->children[1]);
      EXPECT_TRUE(loop->children.empty());
      EXPECT_FALSE(loop->childrenPending) << "a call of a screen group above stands without children";
      EXPECT_FALSE(model.ExpandNode(loop->id));
    }
  }

  // Expanding everything below a place four levels above the bottom builds the whole subtree:
  // per level a group, its screen and two places of the next (the last: its screen and the call
  // back), 2 + 2 * size of the level below, 4 at the bottom.
  std::uint32_t place = model.FindNodeByKey(NumberedId('f', kGroups - 4), 1);
  ASSERT_NE(place, 0u);
  place = model.ListNodesByKey(NumberedId('f', kGroups - 4)).back();
  model.ExpandAllBelow(place);
  std::size_t expected = 3;
  for (int level = 0; level < 4; ++level) expected = 2 + 2 * expected;
  EXPECT_EQ(SubtreeSize(place), expected);
  EXPECT_EQ(model.GroupContentsBuilt(), static_cast<std::size_t>(kGroups)) << "expanding reads no flow file";
  for (int group = 1; group <= kGroups; ++group) EXPECT_EQ(loads[ToUpperMb(NumberedId('f', group))], 1) << group;
}

TEST_F(CourseTreeShapesTest, APlaceBuiltOnExpansionShowsWhatTheFirstPlaceShows) {
  // A fanned course of ten groups: the tree's budget leaves places waiting. Each waiting place,
  // once expanded all the way down, matches the first place of its screen group node for node.
  constexpr int kGroups = 10;
  course.WriteFan(kGroups);
  Open();
  model.RebuildTree();
  const auto shape = [&](std::uint32_t root) {
    std::string text;
    std::vector<std::pair<std::uint32_t, int>> todo{{root, 0}};
    while (!todo.empty()) {
      const auto [at, depth] = todo.back();
      todo.pop_back();
      const TREE_ITEM* item = model.FindItem(at);
      const TREE_NODE* record = model.FindNode(at);
      if (!item || !record) continue;
      text += std::string(depth, ' ') + item->label + "|" + std::to_string(item->type) + "|" +
              std::to_string(control.entries[item->handle].image) + "|" + item->key + "\n";
      for (auto child = record->children.rbegin(); child != record->children.rend(); ++child)
        todo.emplace_back(*child, depth + 1);
    }
    return text;
  };
  int waiting = 0;
  for (int group = 3; group <= kGroups; ++group) {
    SCOPED_TRACE(group);
    const std::vector<std::uint32_t> places = model.ListNodesByKey(NumberedId('f', group));
    ASSERT_GE(places.size(), 2u);
    model.ExpandAllBelow(places.front());
    const std::string first = shape(places.front());
    for (std::uint32_t at : places) {
      if (model.FindNode(at)->childrenPending) ++waiting;
      model.ExpandAllBelow(at);
      EXPECT_EQ(shape(at), first);
    }
  }
  EXPECT_GT(waiting, 0) << "some places were built on expansion";
}

}  // namespace
