// The course tree without a window, on courses written with the program's writers: the records
// as text dumps (depth, label, type, picture, key, flow item id), the rebuild with a recording
// control (expanded state, selection, node ids, progress), the node ids, the old title folder,
// the look-ups, and the part the message hub reaches (tests/mainwnd/coursetree_hub_test.cpp sends
// it the hub's messages).
#include "course/coursetree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/progress.h"
#include "course/coursetreepart.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/filekinds.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/course/coursetree_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using coursetree_test::RecordingControl;
using coursetree_test::TreeCourse;
using platform::text::Sjis;

class CountingProgress : public ProgressWindowI {
 public:
  void Begin(int, const std::string&) override {}
  void Step() override {}
  void End() override {}
  void StepInBand(int count) override { steps += count; }
  int steps = 0;
};

class CourseTreeTest : public ::testing::Test {
 protected:
  CourseTreeTest() : course(dir / "c0000001") {
    // The tree reads flows and learning-control files through the cache, as the program's
    // start-up registers them.
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
    model.SetControl(&control);
  }
  ~CourseTreeTest() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }

  void Open() {
    GetFileManager().DiscardAll();
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(course.CapPath()));
  }

  // One line per node, depth first from the course: indent, label (UTF-8), type, picture, key and
  // flow item id; the picture is the one the control got once every node's children were shown
  // (a screen's answers are read when it is shown).
  std::string Dump() {
    ShowEveryNode();
    std::string text;
    DumpNode(kTreeCourseNode, 0, text);
    return text;
  }

  void DumpNode(std::uint32_t id, int depth, std::string& text) const {
    const TREE_ITEM* item = model.FindItem(id);
    const TREE_NODE* node = model.FindNode(id);
    if (!item || !node) return;
    auto entry = control.entries.find(item->handle);
    const int image = entry == control.entries.end() ? -1 : entry->second.image;
    text += std::string(2 * depth, ' ') + platform::text::ToUtf8Lossy(item->label) + " | " + std::to_string(item->type) +
            " | " + std::to_string(image) + " | " + item->key + " | " + std::to_string(item->flowItemId) + "\n";
    for (std::uint32_t child : node->children) DumpNode(child, depth + 1, text);
  }

  // The node ids in item order with their keys.
  std::vector<std::string> IdsAndKeys() const {
    std::vector<std::string> out;
    for (const auto& item : model.Items()) out.push_back(std::to_string(item->node) + ":" + item->key);
    return out;
  }

  std::uint32_t NodeOfKey(const std::string& key, int n = 1) const { return model.FindNodeByKey(key, n); }

  // What expanding every node shows: the screens' pictures with their answers read.
  void ShowEveryNode() {
    std::vector<std::uint32_t> ids;
    for (const auto& node : model.Nodes()) ids.push_back(node->id);
    for (std::uint32_t id : ids) model.ShowChildren(id);
  }

  vt_test::TempDir dir;
  TreeCourse course;
  RecordingControl control;
  CourseTreeModelC model;
};

// The sample course as the tree shows it. Flow item ids are those the flow files give when read.
const char kSampleDump[] =
    "教材:'Sample' | 0 | 0 | Tree Root | 0\n"
    "  Main | 0 | 3 | f0000001 | 0\n"
    "    開始画面 | 1 | 1 | t0000001 | 0\n"
    "    Intro | 1 | 4 | d0000001 | 2\n"
    "    Quiz | 8 | 8 | d0000002 | 3\n"
    "      Next | 6 | 6 | d0000003 | 4\n"
    "    分岐 | 2 | 2 | B0000001 | 5\n"
    "      Arm | 6 | 6 | d0000004 | 6\n"
    "    Sub | 0 | 0 | f0000002 | 7\n"
    "      開始画面 | 1 | 1 | t0000002 | 0\n"
    "      Intro | 1 | 4 | d0000001 | 2\n"
    "      Main | 0 | 3 | f0000001 | 3\n"
    "      終了画面 | 1 | 1 | e0000002 | 0\n"
    "    Jump | 5 | 5 | C0000001 | 9\n";

TEST_F(CourseTreeTest, TheSampleCourseShowsEveryKindOfItemInItsPlace) {
  course.WriteSample();
  Open();
  model.RebuildTree();
  EXPECT_EQ(Dump(), kSampleDump);
  // The screen in two screen groups and the main screen group called back are shared; a screen
  // in one place and the sub screen group are not.
  EXPECT_TRUE(model.IsShared("d0000001"));
  EXPECT_TRUE(model.IsShared("D0000001")) << "keys compare without regard to case";
  EXPECT_TRUE(model.IsShared("f0000001"));
  EXPECT_FALSE(model.IsShared("d0000002"));
  EXPECT_FALSE(model.IsShared("f0000002"));
  EXPECT_FALSE(model.IsShared("Tree Root"));
  EXPECT_FALSE(model.IsShared("d0000404"));
  // The screen group without a flow file left no node behind.
  EXPECT_EQ(NodeOfKey("f0000009"), 0u);
  // Drawing went off once and on once.
  EXPECT_EQ(control.drawing, (std::vector<bool>{false, true}));
}

// The tree only reads a screen group: one read afresh is walked in the model the read made, and the
// editor's model (made on a flowchart's or an edit's first use) is left unmade. What the tree shows
// is what the editor's model shows, for the sample course and for every flow file of the flow
// reader's fuzz corpus, its regression cases and its fixtures as the main screen group.
TEST_F(CourseTreeTest, AFreshlyReadGroupIsShownFromItsReadModelAsFromTheEditorsModel) {
  const std::filesystem::path source(VT_SOURCE_DIR);
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"corpus", "regressions"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source / "fuzz" / folder / "flowfile"))
      files.push_back(entry.path());
  }
  for (const auto& entry : std::filesystem::directory_iterator(source / "tests" / "flowfile" / "data"))
    if (entry.path().extension() == ".flw") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 100u);
  files.insert(files.begin(), std::filesystem::path());  // the sample course

  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.empty() ? std::string("the sample course") : file.string());
    std::filesystem::remove_all(course.folder());
    std::filesystem::create_directories(course.folder());
    if (file.empty()) {
      course.WriteSample();
    } else {
      course.Cap("f0000001.flw", "Corpus");
      vt_test::WriteFileBytes(course.folder() / "f0000001.flw", vt_test::ReadFileBytes(file));
    }
    control.DeleteAllItems();
    model.Clear();
    Open();
    model.RebuildTree();
    const std::string from_read_model = Dump();
    // The same read of the flow (a read gives an unnumbered branch a new number each time), now
    // with its editor's model made, shown by a tree built anew.
    auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
    if (!flow) continue;
    EXPECT_NE(flow->ReadModel(), nullptr) << "the tree made the editor's model";
    flow->DataMan();
    ASSERT_EQ(flow->ReadModel(), nullptr);
    control.DeleteAllItems();
    model.Clear();
    model.RebuildTree();
    EXPECT_EQ(from_read_model, Dump());
  }
}

TEST_F(CourseTreeTest, AnswersAndBranchConditionsDecideTheScreenTypes) {
  struct Row {
    const char* name;
    bool conditions;
    int control;  // 0 no learning-control file, 1 one without answers, 2 one with answers
    int type;
  };
  const Row rows[] = {
      {"with answers", false, 2, kTreeTypeScreen},
      {"without answers", false, 1, kTreeTypePlainScreen},
      {"without learning-control file", false, 0, kTreeTypePlainScreen},
      {"with branch conditions and answers", true, 2, kTreeTypeBranchScreen},
      {"with branch conditions only", true, 0, kTreeTypeBranchScreen},
  };
  platform::ui::ScopedRecordingUi ui;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui.Clear();
    std::filesystem::remove_all(course.folder());
    course.Cap("f0000001.flw", "Types");
    course.Flow("f0000001", "Main", [&](flow_test::FlowBuilder& b) {
      const std::uint32_t screen = b.Add(kFlowScreen, "d0000001", "Screen");
      if (row.conditions) b.FirstArm(screen, "SCR>=1", false);
    });
    course.Page("d0000001");
    if (row.control != 0) course.Control("d0000001", row.control == 2);
    Open();
    model.RebuildTree();
    const TREE_ITEM* item = model.FindItem(NodeOfKey("d0000001"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, row.type);
    EXPECT_TRUE(ui.boxes().empty()) << "a screen without a learning-control file is no fault";
  }
}

// A rebuild reads no learning-control file: a screen's picture shows whether it has answers once
// its parent is expanded (by the author, or again after a rebuild), or when the item is looked up.
TEST_F(CourseTreeTest, AScreensAnswersAreReadWhenItIsShown) {
  struct Row {
    const char* name;
    bool expandedBefore;  // the main group was expanded before the rebuild
  };
  const Row rows[] = {{"expanded by the author", false}, {"expanded again by the rebuild", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(course.folder());
    course.Cap("f0000001.flw", "Shown");
    course.Flow("f0000001", "Main", [&](flow_test::FlowBuilder& b) {
      b.Add(kFlowScreen, "d0000001", "Answers");
      b.Add(kFlowScreen, "d0000002", "None");
      b.Add(kFlowScreen, "d0000003", "No file");
    });
    for (const char* id : {"d0000001", "d0000002", "d0000003"}) course.Page(id);
    course.Control("d0000001", true);
    course.Control("d0000002", false);
    Open();
    control.DeleteAllItems();
    model.Clear();
    if (row.expandedBefore) {
      model.RebuildTree();
      control.expanded.insert(model.GetHandle(kTreeMainGroupNode));
      GetFileManager().DiscardAll();
    }
    model.RebuildTree();
    FFileManagerC& cache = GetFileManager();
    const auto image = [&](const char* key) { return control.entries[model.GetHandle(NodeOfKey(key))].image; };
    if (!row.expandedBefore) {
      EXPECT_EQ(cache.Find(kFileKindControl, "d0000001"), nullptr) << "read by the rebuild";
      EXPECT_EQ(image("d0000001"), kTreeTypePlainScreen);
      model.ShowChildren(kTreeMainGroupNode);
    }
    EXPECT_NE(cache.Find(kFileKindControl, "d0000001"), nullptr);
    EXPECT_EQ(image("d0000001"), kTreeTypeScreen);
    EXPECT_EQ(image("d0000002"), kTreeTypePlainScreen);
    EXPECT_EQ(image("d0000003"), kTreeTypePlainScreen);
    EXPECT_EQ(model.FindItem(NodeOfKey("d0000001"))->type, kTreeTypeScreen);
  }
  // Looked up without being shown, the item has its type too.
  GetFileManager().DiscardAll();
  control.DeleteAllItems();
  model.Clear();
  model.RebuildTree();
  EXPECT_EQ(GetFileManager().Find(kFileKindControl, "d0000001"), nullptr);
  EXPECT_EQ(model.FindItem(NodeOfKey("d0000001"))->type, kTreeTypeScreen);
}

TEST_F(CourseTreeTest, AScreenTwiceInOneGroupIsSharedAtBothPlaces) {
  course.Cap("f0000001.flw", "Twice");
  course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
    b.Add(kFlowScreen, "d0000001", "A");
    const std::uint32_t quiz = b.Add(kFlowScreen, "d0000002", "Q");
    b.Arm(quiz, "SCR>=1", 0, kFlowScreen, "d0000003", "C");
    b.Add(kFlowScreen, "d0000001", "A again");
  });
  course.Control("d0000001", false);
  course.Control("d0000003", true);
  Open();
  model.RebuildTree();
  ShowEveryNode();
  EXPECT_TRUE(model.IsShared("d0000001"));
  EXPECT_FALSE(model.IsShared("d0000003"));
  for (std::uint32_t node : model.ListNodesByKey("d0000001")) {
    auto entry = control.entries.find(model.GetHandle(node));
    ASSERT_NE(entry, control.entries.end());
    EXPECT_EQ(entry->second.image, 7) << "a shared screen without answers";
  }
  EXPECT_EQ(control.entries[model.GetHandle(NodeOfKey("d0000002"))].image, 8);
  EXPECT_EQ(control.entries[model.GetHandle(NodeOfKey("d0000003"))].image, 1);
}

// The share list takes a key in any spelling of its case for one object, as the key look-ups do:
// two places of a screen spelled differently are two places of one screen, wherever they stand.
TEST_F(CourseTreeTest, AScreenSpelledInTwoCasesIsOneObjectOfTheShareList) {
  struct Row {
    const char* what;
    std::function<void(flow_test::FlowBuilder&)> build;
    bool shared;
  };
  const Row rows[] = {
      {"twice in one group, two spellings",
       [](flow_test::FlowBuilder& b) {
         b.Add(kFlowScreen, "d0000001", "A");
         b.Add(kFlowScreen, "D0000001", "A again");
       },
       true},
      {"in the group and under a branch's arm, two spellings",
       [](flow_test::FlowBuilder& b) {
         b.Add(kFlowScreen, "d0000001", "A");
         const std::uint32_t quiz = b.Add(kFlowScreen, "d0000002", "Q");
         b.Arm(quiz, "SCR>=1", 0, kFlowScreen, "D0000001", "A on the arm");
       },
       true},
      {"once, beside another screen",
       [](flow_test::FlowBuilder& b) {
         b.Add(kFlowScreen, "d0000001", "A");
         b.Add(kFlowScreen, "d0000011", "B");
       },
       false},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A main screen group of its own for every row, so that no flow read before stands in.
    const std::string main = "f000010" + std::to_string(++n);
    course.Cap(main + ".flw", "Cases");
    course.Flow(main, "Main", row.build);
    Open();
    model.RebuildTree();
    EXPECT_EQ(model.IsShared("d0000001"), row.shared);
    EXPECT_EQ(model.IsShared("D0000001"), row.shared);
    EXPECT_FALSE(model.IsShared("d0000002"));
  }
}

TEST_F(CourseTreeTest, AnEmptyMainEntryKeepsThePreviousRecordsAndClosingEmptiesTheTree) {
  course.WriteSample();
  Open();
  model.RebuildTree();
  const std::vector<std::string> before = IdsAndKeys();
  // The course header loses its main screen group: the records stay and are shown again.
  course.Cap("", "Sample");
  Open();
  model.RebuildTree();
  EXPECT_EQ(IdsAndKeys(), before);
  EXPECT_EQ(Dump(), kSampleDump);
  EXPECT_EQ(control.entries.size(), before.size());
  // No course: no records, no items, nothing shared.
  GetMaterialMan().SetCourseFolder("");
  model.RebuildTree();
  EXPECT_TRUE(model.Nodes().empty());
  EXPECT_TRUE(model.Items().empty());
  EXPECT_TRUE(control.entries.empty());
  EXPECT_FALSE(model.IsShared("d0000001"));
}

TEST_F(CourseTreeTest, ARebuildKeepsExpandedItemsTheSelectionAndTheNodeIds) {
  course.WriteSample();
  Open();
  model.RebuildTree();
  const std::vector<std::string> ids = IdsAndKeys();
  // Expanded: the sub screen group, the branch (by its flow item) and the branch-data screen.
  for (const char* key : {"f0000002", "B0000001", "d0000002"}) control.Expand(model.GetHandle(NodeOfKey(key)));
  const std::uint32_t selected = NodeOfKey("d0000004");
  control.Select(model.GetHandle(selected));
  const TreeHandle oldSelection = control.selection;

  model.RebuildTree();
  EXPECT_EQ(IdsAndKeys(), ids) << "an unchanged course gets the same node ids";
  std::set<std::string> expandedKeys;
  for (TreeHandle handle : control.expanded) expandedKeys.insert(model.GetKey(model.FindNodeByHandle(handle)));
  EXPECT_EQ(expandedKeys, (std::set<std::string>{"f0000002", "B0000001", "d0000002"}));
  EXPECT_NE(control.selection, oldSelection) << "the items are new";
  EXPECT_EQ(model.FindNodeByHandle(control.selection), selected);
}

TEST_F(CourseTreeTest, ARebuildAdvancesTheProgressSixTimesWhenACourseIsOpen) {
  CountingProgress progress;
  ProgressWindowI* previous = SetProgressWindow(&progress);
  course.WriteSample();
  Open();
  model.RebuildTree();
  EXPECT_EQ(progress.steps, 6);
  GetMaterialMan().SetCourseFolder("");
  model.RebuildTree();
  EXPECT_EQ(progress.steps, 6) << "nothing to build";
  SetProgressWindow(previous);
}

TEST_F(CourseTreeTest, NodeIdsSkipTwoAndWrap) {
  EXPECT_EQ(model.NewNodeId(), 1u);
  ASSERT_TRUE(model.AddNode(1, 0, false, 0, "Tree Root", "", 0));
  EXPECT_EQ(model.NewNodeId(), 4u) << "2 is never given out and 3 is the main screen group's";
  ASSERT_TRUE(model.AddNode(3, 1, false, 0, "f0000001", "", 0));
  EXPECT_EQ(model.NewNodeId(), 4u);
  ASSERT_TRUE(model.AddNode(4, 3, false, 1, "d0000001", "", 0));
  EXPECT_EQ(model.NewNodeId(), 5u);
  EXPECT_FALSE(model.AddNode(4, 3, false, 1, "d0000002", "", 0)) << "an id in use";
  EXPECT_FALSE(model.AddNode(9, 77, false, 1, "d0000002", "", 0)) << "no such parent";
  // Above 0x10000000 the ids start again at 4, going past those in use.
  ASSERT_TRUE(model.AddNode(0x10000000, 3, false, 1, "d0000005", "", 0));
  EXPECT_EQ(model.NewNodeId(), 5u);
  ASSERT_TRUE(model.AddNode(5, 3, false, 1, "d0000006", "", 0));
  ASSERT_TRUE(model.AddNode(6, 3, false, 1, "d0000007", "", 0));
  EXPECT_EQ(model.NewNodeId(), 7u);
  // Without the largest node the ids follow the largest one left, as a walk over the nodes finds.
  model.RemoveNode(0x10000000);
  EXPECT_EQ(model.NewNodeId(), 7u);
  model.RemoveNode(6);
  EXPECT_EQ(model.NewNodeId(), 6u);
  EXPECT_EQ(model.FindNode(3)->children, (std::vector<std::uint32_t>{4, 5}));
  EXPECT_EQ(model.FindItem(6), nullptr);
}

TEST_F(CourseTreeTest, AnOldTitleFolderBecomesTheStartScreenUnlessTheNameIsTaken) {
  struct Row {
    const char* name;
    std::vector<std::string> existing;  // folders there before the rebuild
    std::vector<std::string> after;     // folders expected after it
  };
  const Row rows[] = {
      {"renamed to the start screen", {}, {"t0000001"}},
      {"the start screen exists: kept as title.old", {"t0000001"}, {"t0000001", "title.old"}},
      {"both names taken: nothing renamed", {"t0000001", "title.old"}, {"TITLE", "t0000001", "title.old"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(course.folder());
    course.Cap("f0000001.flw", "Old");
    course.Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) { b.Add(kFlowScreen, "d0000001", "A"); });
    course.Page("TITLE");
    for (const std::string& folder : row.existing) std::filesystem::create_directories(course.folder() / folder);
    Open();
    model.RebuildTree();
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(course.folder()))
      if (entry.is_directory() && entry.path().filename() != "d0000001")
        folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, row.after);
    EXPECT_NE(NodeOfKey("d0000001"), 0u) << "the rebuild goes on";
  }
}

TEST_F(CourseTreeTest, LookUpsFollowTheTree) {
  course.WriteSample();
  Open();
  model.RebuildTree();
  const std::uint32_t intro = NodeOfKey("d0000001"), introInSub = NodeOfKey("D0000001", 2);
  const std::uint32_t branch = NodeOfKey("B0000001"), arm = NodeOfKey("d0000004"), next = NodeOfKey("d0000003");
  const std::uint32_t sub = NodeOfKey("f0000002"), jump = NodeOfKey("C0000001");
  ASSERT_NE(introInSub, 0u);
  EXPECT_EQ(NodeOfKey("d0000001", 3), 0u);
  EXPECT_EQ(NodeOfKey("d0000001", 0), intro) << "n below 1 counts as 1";
  EXPECT_EQ(model.ListNodesByKey("d0000001"), (std::vector<std::uint32_t>{intro, introInSub}));
  EXPECT_EQ(model.ListSameObjectNodes(introInSub), (std::vector<std::uint32_t>{intro, introInSub}));
  EXPECT_EQ(model.ListSameObjectNodes(branch), std::vector<std::uint32_t>{branch});
  EXPECT_TRUE(model.ListSameObjectNodes(999).empty());

  struct Row {
    const char* name;
    std::uint32_t node;
    int itemClass;
    bool canRename;
    int submenu;
    std::string opens;
    std::string group;  // the screen group above; "-" for none
  };
  const Row rows[] = {
      {"course", kTreeCourseNode, 0, false, 0, "", "-"},
      {"main screen group", kTreeMainGroupNode, 0, true, 1, "f0000001", "Tree Root"},
      {"start screen", NodeOfKey("t0000001"), 1, false, 5, "t0000001", "f0000001"},
      {"end screen", NodeOfKey("e0000002"), 1, false, 6, "e0000002", "f0000002"},
      {"screen", intro, 1, true, 2, "d0000001", "f0000001"},
      {"screen under a branch-data screen", next, 1, true, 2, "d0000003", "f0000001"},
      {"branch-condition screen", NodeOfKey("d0000002"), 1, true, 2, "d0000002", "f0000001"},
      {"branch", branch, 2, true, 4, "f0000001", "f0000001"},
      {"screen on a branch's arm", arm, 1, true, 2, "d0000004", "f0000001"},
      {"sub screen group", sub, 0, true, 1, "f0000002", "f0000001"},
      {"screen in the sub screen group", introInSub, 1, true, 2, "d0000001", "f0000002"},
      {"course jump", jump, 3, true, 7, "C0000001", "f0000001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.node, 0u);
    EXPECT_EQ(model.GetItemClass(row.node), row.itemClass);
    EXPECT_EQ(model.CanRename(row.node), row.canRename);
    EXPECT_EQ(model.ContextSubmenuFor(row.node), row.submenu);
    EXPECT_EQ(model.ObjectToOpen(row.node), row.opens);
    std::string group;
    EXPECT_EQ(model.FindParentScreenGroupKey(row.node, group), row.group != "-");
    EXPECT_EQ(group, row.group == "-" ? "" : row.group);
  }
  EXPECT_EQ(model.GetItemClass(999), -1);
  EXPECT_EQ(model.ContextSubmenuFor(999), -1);
  EXPECT_EQ(model.ListScreenGroupsOf("d0000001"), (std::vector<std::string>{"f0000001", "f0000002"}));
}

TEST_F(CourseTreeTest, TheHubPartAnswersFromTheTree) {
  course.WriteSample();
  Open();
  CourseTreeHubPartC part(model);
  part.RebuildCourseTree();
  ASSERT_FALSE(model.Items().empty());

  EXPECT_TRUE(part.IsShared("d0000001"));
  EXPECT_FALSE(part.IsShared("d0000002"));
  EXPECT_EQ(part.GetParentFlowId("d0000004"), "f0000001");
  EXPECT_EQ(part.GetParentFlowId("f0000001"), "Tree Root");
  EXPECT_EQ(part.GetParentFlowId("d0000404"), "");

  // The items a rename needs: both places of the screen; its screen groups; the branch in its
  // group.
  const std::uint32_t intro = NodeOfKey("d0000001"), introInSub = NodeOfKey("d0000001", 2);
  EXPECT_EQ(part.FindItems("D0000001"), (std::vector<TreeItemId>{intro, introInSub}));
  EXPECT_EQ(part.FindFlowItemNodes("F0000002", "d0000001"), std::vector<TreeItemId>{introInSub});
  EXPECT_EQ(part.ListFlowsContaining("d0000001"), (std::vector<std::string>{"f0000001", "f0000002"}));
  EXPECT_EQ(part.GetItemKind(NodeOfKey("B0000001")), TREE_ITEM_BRANCH);
  EXPECT_EQ(part.GetItemKind(NodeOfKey("C0000001")), TREE_ITEM_COURSE_JUMP);
  EXPECT_EQ(part.GetItemFlowId(NodeOfKey("B0000001")), "f0000001");
  EXPECT_EQ(part.GetItemFlowNumber(NodeOfKey("B0000001")), static_cast<int>(model.GetFlowItemId(NodeOfKey("B0000001"))));
  // A new label reaches every place of the object and the control.
  part.SetItemText(introInSub, "Renamed");
  for (std::uint32_t node : {intro, introInSub}) {
    EXPECT_EQ(part.GetItemText(node), "Renamed");
    EXPECT_EQ(control.entries[model.GetHandle(node)].label, "Renamed");
  }
}

}  // namespace
