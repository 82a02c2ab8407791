// The box manager's editing operations on a flowchart document of a course, checked against
// dumps of the flow model, the view's calls, the main window's messages and the undo records.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/appenv.h"
#include "core/commandids.h"
#include "flow/flowboxman.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/flow/flowchart_support.h"

namespace {

using namespace flow_test;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// Converted to code page 932 because the test compares it with the message box text byte for byte.
const std::string kWrapMessage = platform::text::Sjis(
    "分岐には１つの枝に２個以上のﾊﾟｰﾂを入れることができませんので、\n"
    "新しい画面群を挿入し、この画面群に指定のﾊﾟｰﾂを挿入しました。");

// Counts files and folders at every depth below the folder, so that equal counts before and after
// show that an operation left no file behind.
int CountEntries(const std::filesystem::path& folder) {
  int n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(folder); it != std::filesystem::recursive_directory_iterator(); ++it) ++n;
  return n;
}

std::vector<std::string> MainNames(const DFlwObjC& flow) {
  std::vector<std::string> names;
  FlowIdList members;
  flow.LineMan().GetMembers(0, members);
  for (std::uint32_t id : members) names.push_back(flow.DataMan().GetItemName(id));
  return names;
}

// S, screen d0000031 whose first arm takes d0000032 (a decision), d0000032, d0000034, E; the
// decision's second arm is empty and returns at the end.
struct DecisionFlow {
  explicit DecisionFlow(ChartCourse& c) : build(c.Flow()) {
    a = build.Add(kFlowScreen, "d0000031", "a");
    taken = build.Add(kFlowScreen, "d0000032", "taken");
    next = build.Add(kFlowScreen, "d0000034", "next");
    // The last argument makes the first arm take the item that follows on the main line, which the
    // dumps show as bd=1. That item then belongs to the decision, although it is stored as a
    // main-line member.
    build.FirstArm(a, "A", true);
    arm = build.Arm(a, "B", build.end());
  }
  FlowBuilder build;
  std::uint32_t a, taken, next, arm;
};

TEST(FlowBoxEdit, KindCodes) {
  const int box_kinds[] = {kBoxScreen, kBoxBranch, kBoxSubFlow, kBoxCourse, kBoxNode, kBoxStart};
  const int item_kinds[] = {kFlowScreen, kFlowBranch, kFlowSubFlow, kFlowCourse, kFlowNone, kFlowNone};
  // The two arrays are paired by position, and the count 6 has to grow with them. Junctions and
  // the start box both map to kFlowNone, as neither stands for a part.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(box_kinds[i]);
    EXPECT_EQ(DFlowBoxManC::ItemKindOfBoxKind(box_kinds[i]), item_kinds[i]);
  }
  const std::pair<const char*, int> prefixes[] = {{"B0000001", kFlowBranch}, {"C0000001", kFlowCourse},
                                                  {"d0000001", kFlowScreen}, {"f0000001", kFlowSubFlow},
                                                  {"D0000001", kFlowNone},   {"", kFlowNone}};
  // The case of the first letter matters: "d0000001" is a screen, while "D0000001" is nothing
  // known. An empty id gives kFlowNone too.
  for (const auto& [id, kind] : prefixes) EXPECT_EQ(DFlowBoxManC::ItemKindOfIdPrefix(id), kind) << id;
}

TEST(FlowBoxEdit, ABranchIsNeverInsertedIntoAnArm) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DecisionFlow flow(c);
  DFlowBoxManC& boxes = c.Boxes();
  const std::string before = DumpModel(c.Flow());
  // The arm is empty, so there would be room; the refusal depends on the kind alone. It holds for
  // a new branch (kind 4) as well as for an existing one (kind 13), and no message reaches the
  // main window.
  EXPECT_EQ(boxes.InsertPart(4, c.Junction(flow.arm, 0), 0, "", "", nullptr, "", 0, 0), 0u);
  EXPECT_EQ(boxes.InsertPart(13, c.Junction(flow.arm, 0), 0, "B0000009", "b", nullptr, "", 0, 0), 0u);
  EXPECT_EQ(DumpModel(c.Flow()), before);
  EXPECT_TRUE(c.main.sent.empty());
}

TEST(FlowBoxEdit, AScreenIntoAnOccupiedArmWrapsBothIntoANewScreenGroup) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  FlowBuilder build(c.Flow());
  const std::uint32_t a = build.Add(kFlowScreen, "d0000031", "a");
  const std::uint32_t after = build.Add(kFlowScreen, "d0000032", "after");
  build.FirstArm(a, "A", false);
  // The second arm already holds a screen. An arm takes one part at most, so the next insertion
  // there has to wrap the old and the new one together.
  const std::uint32_t arm = build.Arm(a, "B", after, kFlowScreen, "d0000033", "held");
  GoalList goals(16);
  goals[0].text = "goal";
  StringList categories(16);
  categories[1] = "category";
  c.Flow().SetGoals(goals, categories);
  // The parent flow that the fake main window reports. The insertion asks for it exactly once,
  // which is checked further down.
  c.main.parent_flow = "f0000050";
  DFlowBoxManC& boxes = c.Boxes();

  // The click lies above the held screen: the new screen comes first.
  const std::uint32_t group = boxes.InsertPart(3, c.Junction(arm, 0), 1, "", "", nullptr, "", 0, 0);
  ASSERT_NE(group, 0u);
  DFlowDataManC& items = c.Flow().DataMan();
  const std::string group_id = items.GetItemName(group);
  ASSERT_TRUE(IsObjectIdForm(group_id));
  EXPECT_EQ(group_id[0], 'f');
  EXPECT_EQ(items.GetItemTitle(group), group_id);
  // The held screen has left this flow's items, as it now stands inside the new group.
  EXPECT_EQ(items.FindItemByName("d0000033"), nullptr);
  // In a dump, an L row gives a line's owner, return item, end kind and members; a C row gives an
  // item's conditions with the line each leads to; an R row lists the lines that return at an
  // item. Here the arm keeps its owner and its return, and only its member is replaced by the
  // group.
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S d0000031 d0000032 E\n"
            "L1 owner=d0000031 ret=d0000032 end=0: " + group_id + "\n"
            "C d0000031 bd=0: A->main B->L1\n"
            "R d0000032: L1\n");

  auto made = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, group_id);
  ASSERT_TRUE(made);
  const std::vector<std::string> names = MainNames(*made);
  // Stops the test on a wrong size, because the names are read by index below. The four are the
  // start, the new screen, the held screen and the end.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "");
  EXPECT_TRUE(IsObjectIdForm(names[1]) && names[1][0] == 'd') << names[1];
  EXPECT_EQ(names[2], "d0000033");
  EXPECT_EQ(names[3], "");
  EXPECT_TRUE(std::filesystem::exists(c.course / (names[1] + "/text.html")));
  GoalList copied;
  StringList copied_categories;
  made->GetGoals(copied, copied_categories);
  // The new group takes over the categories of the flow it was made in, so wrapping does not lose
  // them.
  EXPECT_EQ(copied_categories, categories);

  // The new screen group is opened and the author told why.
  ASSERT_FALSE(c.view.calls.empty());
  EXPECT_EQ(c.view.calls.back(), "open " + c.course.Folder() + ToLowerMb(group_id + ".flw"));
  ASSERT_FALSE(c.ui.boxes().empty());
  EXPECT_EQ(c.ui.boxes().back().text, kWrapMessage);
  EXPECT_GE(c.main.Count(UM_REBUILD_COURSE_TREE), 1);
  EXPECT_EQ(c.main.Count(UM_GET_PARENT_FLOW_ID), 1);
  // Two box records in this order: the group that came in, then the screen that left the arm.
  EXPECT_EQ(c.undo_log, (std::vector<std::string>{"Box " + group_id, "Box d0000033"}));
  ExpectModelRules(c.Flow());
}

TEST(FlowBoxEdit, APartBelowADecisionIsWrappedWithTheDecisionsItem) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DecisionFlow flow(c);
  DFlowBoxManC& boxes = c.Boxes();
  // Junction 1 stands between the decision and the item its first arm took.
  const std::uint32_t group = boxes.InsertPart(13, c.Junction(0, 1), 0, "d0000001", "existing", nullptr, "", 0, 0);
  ASSERT_NE(group, 0u);
  const std::string group_id = c.Flow().DataMan().GetItemName(group);
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S d0000031 " + group_id + " d0000034 E\n"
            "L1 owner=d0000031 ret=E end=0:\n"
            "C d0000031 bd=1: A->main B->L1\n"
            "R E: L1\n");
  auto made = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, group_id);
  ASSERT_TRUE(made);
  // The inserted part stands first, since the junction lies above the item that was already there.
  EXPECT_EQ(MainNames(*made), (std::vector<std::string>{"", "d0000001", "d0000032", ""}));
}

TEST(FlowBoxEdit, RenamingRecordsOneStepOnlyForANewTitle) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  c.MakeScreen("d0000031", "one");
  FlowBuilder build(c.Flow());
  const std::uint32_t screen = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t branch = build.Add(kFlowBranch, "B0000001", "branch");
  DFlowBoxManC& boxes = c.Boxes();

  // The same title: nothing changes and nothing is recorded.
  c.dialogs.names.push_back({true, "branch"});
  EXPECT_EQ(boxes.RenamePart(c.BoxOf(branch)), 0);
  EXPECT_TRUE(c.undo_log.empty());
  EXPECT_TRUE(c.main.sent.empty());

  // Building the flow has already changed it. Clearing the flag here makes the later check depend
  // on the renaming alone.
  c.Flow().ClearModified();
  c.dialogs.names.push_back({true, "renamed"});
  EXPECT_EQ(boxes.RenamePart(c.BoxOf(branch)), 1);
  EXPECT_EQ(c.undo_log, (std::vector<std::string>{"Begin 8", "ItemRename B0000001 branch>renamed", "End 1"}));
  // A branch may stand in the tree by its id under this flow, so the message carries the flow id,
  // the item id and the old title in one text, with the new title as the second.
  ASSERT_EQ(c.main.Count(UM_TREE_RENAME_SAME_NAMED), 1);
  EXPECT_EQ(c.main.sent.back().wtext, "f0000050|B0000001|branch");
  EXPECT_EQ(c.main.sent.back().ltext, "renamed");
  EXPECT_EQ(c.BoxOf(branch)->GetLabel(), "renamed");
  EXPECT_TRUE(c.Flow().IsModified());

  // A screen asks first; Cancel ends before the dialog.
  c.undo_log.clear();
  // The fake dialog notes a preset each time it opens, so an unchanged count proves that Cancel
  // ended the renaming before the dialog.
  const std::size_t presets = c.dialogs.name_presets.size();
  c.ui.QueueAnswer(IDCANCEL);
  EXPECT_EQ(boxes.RenamePart(c.BoxOf(screen)), 0);
  EXPECT_EQ(c.dialogs.name_presets.size(), presets);
  c.ui.QueueAnswer(IDOK);
  c.dialogs.names.push_back({true, "two"});
  EXPECT_EQ(boxes.RenamePart(c.BoxOf(screen)), 1);
  // A screen also keeps its title in its own page, so the page object must change together with
  // the flow item. That is why the main window gets another message here than for a branch, with
  // only the object id and the new title.
  EXPECT_EQ(GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, "d0000031")->GetTitle(), "two");
  EXPECT_EQ(c.main.sent.back().message, UM_TREE_RENAME_OBJECT);
  EXPECT_EQ(c.main.sent.back().wtext, "d0000031");
  EXPECT_EQ(c.main.sent.back().ltext, "two");
  EXPECT_EQ(c.undo_log, (std::vector<std::string>{"Begin 8", "ItemRename d0000031 one>two", "End 1"}));
}

TEST(FlowBoxEdit, ALineEndOnADecisionsArmReturnsAtTheSecondMember) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DecisionFlow flow(c);
  DFlowBoxManC& boxes = c.Boxes();
  // The arm returned at the end item. As a line end it is now tied to d0000034 and not to
  // d0000032, because the item right after the decision belongs to its first arm. The dump shows
  // the new kind as end=1.
  EXPECT_EQ(boxes.SetLineEnd(flow.arm, "", 0, kLineEndReturn), 1);
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S d0000031 d0000032 d0000034 E\n"
            "L1 owner=d0000031 ret=d0000034 end=1:\n"
            "C d0000031 bd=1: A->main B->L1\n"
            "R d0000034: L1\n");
  EXPECT_EQ(boxes.SetLineEnd(0, "", 0, kLineEndReturn), 0);
}

TEST(FlowBoxEdit, JoiningAnArmBelowADecisionIsRefused) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DecisionFlow flow(c);
  DFlowBoxManC& boxes = c.Boxes();
  const std::string before = DumpModel(c.Flow());
  // Junction 1 lies just below the decision, above the item its first arm took.
  EXPECT_EQ(boxes.CanConnectArm(flow.arm, c.Junction(0, 1)), 0);
  EXPECT_EQ(boxes.ConnectArm(flow.arm, c.Junction(0, 1)), 0);
  EXPECT_EQ(DumpModel(c.Flow()), before);
  // Not on the main line: refused too.
  EXPECT_EQ(boxes.CanConnectArm(flow.arm, c.Junction(flow.arm, 0)), 0);
  // The junction after that item may be joined.
  EXPECT_EQ(boxes.CanConnectArm(flow.arm, c.Junction(0, 2)), 1);
  EXPECT_EQ(boxes.ConnectArm(flow.arm, c.Junction(0, 2)), 1);
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S d0000031 d0000032 d0000034 E\n"
            "L1 owner=d0000031 ret=d0000034 end=0:\n"
            "C d0000031 bd=1: A->main B->L1\n"
            "R d0000034: L1\n");
  ExpectModelRules(c.Flow());
  // Where it returns already: nothing to do.
  c.Boxes();
  EXPECT_EQ(boxes.CanConnectArm(flow.arm, c.Junction(0, 2)), 0);
}

TEST(FlowBoxEdit, APictureFolderGroupIsTitledByTheFoldersLastName) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  std::filesystem::create_directory(c.course / "Pics");
  DFlowBoxManC& boxes = c.Boxes();
  const std::uint32_t id =
      boxes.InsertPart(12, c.Junction(0, 0), 0, "", "", nullptr, c.course.Folder() + "Pics\\", 0, 0);
  ASSERT_NE(id, 0u);
  DFlowDataManC& items = c.Flow().DataMan();
  EXPECT_EQ(items.GetItemKind(id), kFlowSubFlow);
  EXPECT_EQ(items.GetItemTitle(id), "Pics");
  auto made = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, items.GetItemName(id));
  // The title is kept twice, in the item of this flow and in the group's own file, and both must
  // agree.
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetTitle(), "Pics");
}

TEST(FlowBoxEdit, AnExistingObjectMakesNoFilesAndAnEmptyIdInsertsNothing) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DFlowBoxManC& boxes = c.Boxes();
  const int entries = CountEntries(c.course.native());
  // Kind 13 places an object that exists already: the id and title are taken as given and no file
  // is made, unlike the kinds that create a new object.
  const std::uint32_t id = boxes.InsertPart(13, c.Junction(0, 0), 0, "d0000001", "existing", nullptr, "", 0, 0);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(c.Flow().DataMan().GetItemName(id), "d0000001");
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(id), "existing");
  EXPECT_EQ(CountEntries(c.course.native()), entries);
  EXPECT_EQ(c.view.calls.back(), "clear");

  const std::string before = DumpModel(c.Flow());
  // Three ways to give nothing usable: no id for an existing object, an unknown kind, and no
  // junction. Each returns 0 before the model is touched.
  EXPECT_EQ(boxes.InsertPart(13, c.Junction(0, 0), 0, "", "existing", nullptr, "", 0, 0), 0u);
  EXPECT_EQ(boxes.InsertPart(-1, c.Junction(0, 0), 0, "", "", nullptr, "", 0, 0), 0u);
  EXPECT_EQ(boxes.InsertPart(3, nullptr, 0, "", "", nullptr, "", 0, 0), 0u);
  EXPECT_EQ(DumpModel(c.Flow()), before);
}

TEST(FlowBoxEdit, ConditionCopiesRebuildTheArmsAndTheirItems) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DFlowBoxManC& boxes = c.Boxes();
  // Each copy gives a condition, its explanation and the item its arm leads to. "NULL" as the item
  // id stands for an empty arm.
  const ConditionCopyList copies = {{"A", "first", "", "d0000001", "one"}, {"B", "second", "", "NULL", "NULL"},
                                    {"C", "third", "", "d0000002", "two"}};
  const std::uint32_t id = boxes.InsertPart(13, c.Junction(0, 0), 0, "B0000007", "branch", &copies, "", 0, 0);
  ASSERT_NE(id, 0u);
  // The first condition's item goes onto the main line right after the branch, and bd=1 marks it
  // as taken by that arm. The other two get lines of their own, the second one empty, and both
  // return at the item after the branch's place, the end.
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S B0000007 d0000001 E\n"
            "L1 owner=B0000007 ret=E end=0:\n"
            "L2 owner=B0000007 ret=E end=0: d0000002\n"
            "C B0000007 bd=1: A->main B->L1 C->L2\n"
            "R E: L1 L2\n");
  ExpectModelRules(c.Flow());
}

TEST(FlowBoxEdit, DeleteAndOpenParts) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  FlowBuilder build(c.Flow());
  const std::uint32_t screen = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t branch = build.Add(kFlowBranch, "B0000001", "branch");
  const std::uint32_t sub = build.Add(kFlowSubFlow, "f0000061", "sub");
  const std::uint32_t jump = build.Add(kFlowCourse, "C0000012", "jump");
  const std::uint32_t broken = build.Add(kFlowScreen, "d..\\..\\x", "broken");
  DFlowBoxManC& boxes = c.Boxes();

  boxes.OpenPart(c.BoxOf(screen));
  boxes.OpenPart(c.BoxOf(sub));
  boxes.OpenPart(c.BoxOf(branch));
  boxes.OpenPart(c.BoxOf(jump));
  boxes.OpenPart(c.BoxOf(broken));  // a name that is no id opens nothing
  boxes.OpenPart(c.BoxOf(build.start()));
  const std::string folder = c.course.Folder();
  // A screen opens its page and a group its flow file, each after a clear. A branch runs the
  // conditions command instead. The course jump adds no open call, as the main window is asked to
  // do that.
  EXPECT_EQ(c.view.calls, (std::vector<std::string>{"clear", "open " + folder + "d0000031\\text.html", "clear",
                                                    "open " + folder + "f0000061.flw",
                                                    "command " + std::to_string(kCommandBranchConditions), "clear"}));
  // The request for the linked course is posted and not sent, so it has to be delivered before it
  // can be counted. Its wparam is the number in the jump's id: C0000012 gives 12.
  DrainPostedMessages();
  ASSERT_EQ(c.main.Count(UM_OPEN_LINKED_COURSE), 1);
  EXPECT_EQ(c.main.sent.back().wparam, 12u);

  c.view.calls.clear();
  // The start item cannot be deleted, and the attempt leaves no call on the view: the single
  // "deselect" below belongs to the branch.
  EXPECT_EQ(boxes.DeletePart(c.BoxOf(build.start())), 0);
  EXPECT_EQ(boxes.DeletePart(c.BoxOf(branch)), 1);
  EXPECT_EQ(c.view.calls, std::vector<std::string>{"deselect"});
  EXPECT_EQ(c.Flow().DataMan().GetItem(branch), nullptr);
}

TEST(FlowBoxEdit, ContextMenuOfEachBox) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  FlowBuilder build(c.Flow());
  const std::uint32_t sub = build.Add(kFlowSubFlow, "f0000061", "sub");
  const std::uint32_t plain = build.Add(kFlowScreen, "d0000031", "plain");
  const std::uint32_t deciding = build.Add(kFlowScreen, "d0000032", "deciding");
  const std::uint32_t branch = build.Add(kFlowBranch, "B0000001", "branch");
  const std::uint32_t jump = build.Add(kFlowCourse, "C0000001", "jump");
  build.FirstArm(deciding, "A", false);
  std::uint32_t ends[3];
  // Gives the deciding screen three more arms B, C and D with the line ends 1, 2 and 3: a return,
  // a jump and the end of the course. Only the jump, at k = 1, has a target group.
  for (int k = 0; k < 3; ++k) {
    ends[k] = build.Arm(deciding, std::string(1, static_cast<char>('B' + k)), 0);
    const std::string target = k == 1 ? "f0000061" : "";
    c.Flow().LineMan().SetLineEnd(ends[k], &target, 0, static_cast<std::uint16_t>(k + 1));
  }
  const std::uint32_t arm = build.Arm(branch, "X", jump);
  DFlowBoxManC& boxes = c.Boxes();
  // The menu the fake view will choose from any context menu. Each row expects this command back,
  // which shows that the choice is handed through.
  c.view.menu_answer = kCommandDelete;

  struct Row {
    const char* what;
    DOSuperC* box;
    const char* menu;
  };
  const Row rows[] = {
      {"nothing", nullptr, "menu 6"},
      {"sub screen group", c.BoxOf(sub), "menu 0"},
      {"screen", c.BoxOf(plain), "menu 1"},
      {"screen with conditions", c.BoxOf(deciding), "menu 2"},
      {"branch", c.BoxOf(branch), "menu 3"},
      {"main-line junction", c.Junction(0, 0), "menu 4"},
      {"arm junction", c.Junction(arm, 0), "menu 5"},
      {"start", c.BoxOf(build.start()), "menu 7"},
      {"end", c.BoxOf(build.end()), "menu 8"},
      {"course jump", c.BoxOf(jump), "menu 9"},
      {"return", boxes.GetRowEndBox(ends[0]), "menu 10"},
      {"jump to a screen group", boxes.GetRowEndBox(ends[1]), "menu 10"},
      {"end of the course", boxes.GetRowEndBox(ends[2]), "menu 11 gray"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A lookup that found no box would otherwise pass as the row "nothing" and show menu 6.
    // Reporting it here tells a missing box from a wrong menu.
    if (row.box == nullptr && std::string(row.what) != "nothing") {
      ADD_FAILURE() << "no box";
      continue;
    }
    c.view.calls.clear();
    EXPECT_EQ(c.chart.ShowContextMenu(row.box, 10, 20), kCommandDelete);
    EXPECT_EQ(c.view.calls, std::vector<std::string>{row.menu});
  }
  // A box the manager does not know shows nothing and answers its kind.
  DONodeC stray(&boxes, &c.view, &c.root, 0, 0);
  c.view.calls.clear();
  EXPECT_EQ(boxes.ShowContextMenu(&stray, 0, 0), kBoxNone);
  EXPECT_TRUE(c.view.calls.empty());
}

}  // namespace

namespace {

using namespace flow_test;

// The course of the test program, but new object ids come from a list.
class ScriptedIds : public MaterialCourseAccessC {
 public:
  // Reads the present course access in the initialiser list, before the body installs this object
  // in its place.
  ScriptedIds() : MaterialCourseAccessC(GetMaterialMan(), GetFileManager()), previous_(GetAppEnv().GetCourseAccess()) {
    GetAppEnv().SetCourseAccess(this);
  }
  ~ScriptedIds() override { GetAppEnv().SetCourseAccess(previous_); }
  // Hands out the same text for any kind asked, until the test changes it. This lets a malformed
  // id reach the insertion, as if the course access had made it.
  std::string NewObjectId(int) override { return id; }
  std::string id;

 private:
  CourseAccessI* previous_;
};

TEST(FlowBoxEdit, AMalformedNewIdIsRefusedBeforeAnyFileIsMade) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  // Declared after the course, so it is destroyed first and the earlier access is back in place
  // when the course is taken down.
  ScriptedIds ids;
  DFlowBoxManC& boxes = c.Boxes();
  const int entries = CountEntries(c.course.native());
  const std::string before = DumpModel(c.Flow());
  // Two ids that climb out of the course folder, an empty one and one with a digit too many. Kinds
  // 3 and 5 and the wrapping all build file names from the new id, so each must check it before it
  // writes.
  for (const char* id : {"d..\\..\\x", "f\\..\\..\\", "", "d00000011"}) {
    SCOPED_TRACE(id);
    ids.id = id;
    for (int kind : {3, 5}) EXPECT_EQ(boxes.InsertPart(kind, c.Junction(0, 0), 0, "", "", nullptr, "", 0, 0), 0u);
    EXPECT_EQ(boxes.WrapInScreenGroup({{kFlowScreen, "", "", ""}}, 0, 0, false, false, 0), 0u);
  }
  EXPECT_EQ(CountEntries(c.course.native()), entries);
  EXPECT_EQ(DumpModel(c.Flow()), before);
  // Just the start and the end item: no refused insertion left an item behind that stands on no
  // line and so would not show in the dump.
  EXPECT_EQ(c.Flow().DataMan().GetItemCount(), 2);
}

TEST(FlowBoxEdit, TheReturnsOfThePlaceMoveToTheNewPartWhenAsked) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  FlowBuilder build(c.Flow());
  const std::uint32_t a = build.Add(kFlowBranch, "B0000001", "a");
  const std::uint32_t x = build.Add(kFlowSubFlow, "f0000061", "x");
  build.FirstArm(a, "A", false);
  build.Arm(a, "B", x);
  DFlowBoxManC& boxes = c.Boxes();
  // Junction 1 stands between the branch and the item its arm returns at.
  ASSERT_NE(boxes.InsertPart(13, c.Junction(0, 1), 1, "C0000004", "jump", nullptr, "", 0, 0), 0u);
  EXPECT_EQ(DumpModel(c.Flow()),
            "L0 owner=- ret=- end=0: S B0000001 C0000004 f0000061 E\n"
            "L1 owner=B0000001 ret=C0000004 end=0:\n"
            "C B0000001 bd=0: A->main B->L1\n"
            "R C0000004: L1\n");
  // Without the flag they stay.
  ASSERT_NE(boxes.InsertPart(13, c.Junction(0, 1), 0, "d0000001", "one", nullptr, "", 0, 0), 0u);
  EXPECT_NE(DumpModel(c.Flow()).find("R C0000004: L1\n"), std::string::npos);
}

TEST(FlowBoxEdit, BranchConditionsOfABoxAndProperties) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  c.MakeScreen("d0000031", "one");
  FlowBuilder build(c.Flow());
  const std::uint32_t screen = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t branch = build.Add(kFlowBranch, "B0000001", "branch");
  const std::uint32_t sub = build.Add(kFlowSubFlow, "f0000061", "sub");
  const std::uint32_t jump = build.Add(kFlowCourse, "C0000012", "jump");
  DFlowBoxManC& boxes = c.Boxes();

  // A screen without answer columns and without conditions: the message only.
  EXPECT_EQ(boxes.EditBranchConditions(c.BoxOf(screen)), 0);
  EXPECT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_TRUE(c.dialogs.condition_dialogs.empty());
  EXPECT_TRUE(c.view.calls.empty());
  EXPECT_EQ(boxes.EditBranchConditions(c.BoxOf(sub)), 0);

  // A branch runs its dialog; a change rebuilds the tree and the boxes.
  c.dialogs.conditions.push_back([](DDBranchC& copy, FlowIdList&, std::string&) {
    copy.AddCondition("A", "", "", 0);
    copy.AddCondition("B", "", "", 0xFFFFFFFF);
  });
  EXPECT_EQ(boxes.EditBranchConditions(c.BoxOf(branch)), 1);
  EXPECT_EQ(c.dialogs.condition_dialogs, std::vector<std::string>{"branch"});
  EXPECT_EQ(c.view.calls, std::vector<std::string>{"deselect"});
  EXPECT_EQ(c.main.Count(UM_REBUILD_COURSE_TREE), 1);
  EXPECT_EQ(c.Flow().DataMan().GetBranching(branch)->GetConditionCount(), 2);
  // The boxes were laid out again: the new arm has its row.
  EXPECT_GE(boxes.GetRowJunctionCount(c.Flow().DataMan().GetBranching(branch)->Conditions()[1].destination), 1);

  std::vector<std::string> edited;
  DDocBaseC::PropertiesEditor previous =
      DDocBaseC::SetPropertiesEditor([&](DDocBaseC&, void*, const std::string& key, std::uintptr_t, bool, int) {
        edited.push_back(key);
        return true;
      });
  boxes.EditPartProperties(c.BoxOf(screen));
  boxes.EditPartProperties(c.BoxOf(sub));
  boxes.EditPartProperties(c.BoxOf(jump));
  boxes.EditPartProperties(c.BoxOf(branch));
  DDocBaseC::SetPropertiesEditor(std::move(previous));
  // Only the screen goes through the document's editor. The group and the course jump are passed
  // to the main window as messages, and the branch causes neither.
  EXPECT_EQ(edited, std::vector<std::string>{"d0000031"});
  ASSERT_EQ(c.main.Count(UM_SHOW_FLOW_PROPERTIES), 1);
  ASSERT_EQ(c.main.Count(UM_SHOW_JUMP_COURSE_PROPERTIES), 1);
  EXPECT_EQ(c.main.sent.back().wtext, "C0000012");
}

TEST(FlowBoxEdit, AQuestionSetScreenGroupStaysOnlyWhenTheWizardSucceeds) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  DFlowBoxManC& boxes = c.Boxes();
  const std::string before = DumpModel(c.Flow());
  c.dialogs.wizard_result = false;
  EXPECT_EQ(boxes.InsertPart(11, c.Junction(0, 0), 0, "", "", nullptr, "", 0, 0), 0u);
  ASSERT_EQ(c.dialogs.wizard_runs.size(), 1u);
  // The group is made before the wizard runs, as the wizard needs its id. When the wizard fails,
  // the item is taken out again and the model reads as before.
  EXPECT_EQ(DumpModel(c.Flow()), before);

  c.dialogs.wizard_result = true;
  const std::uint32_t id = boxes.InsertPart(11, c.Junction(0, 0), 0, "", "", nullptr, "", 0, 0);
  ASSERT_NE(id, 0u);
  const std::string flow_id = c.Flow().DataMan().GetItemName(id);
  EXPECT_EQ(c.dialogs.wizard_runs.back(), flow_id);
  auto made = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, flow_id);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetMethod(), 3);
  // One message after two attempts, so the failed one sent none.
  EXPECT_EQ(c.main.Count(UM_PROPAGATE_FLOW_GOALS), 1);
}

TEST(FlowBoxEdit, ACancelledQuestionSetTakesItsNewFlowFileAlong) {
  ChartCourse c;
  ASSERT_TRUE(c.OpenNew("f0000050"));
  c.dialogs.wizard_result = false;
  EXPECT_EQ(c.Boxes().InsertPart(11, c.Junction(0, 0), 0, "", "", nullptr, "", 0, 0), 0u);
  ASSERT_EQ(c.dialogs.wizard_runs.size(), 1u);
  const std::string cancelled = c.dialogs.wizard_runs.back();
  ASSERT_FALSE(cancelled.empty());
  // Both traces of the cancelled group must go: the file on disk and the object in the file
  // manager. A cached object without its file could still be handed out under that id.
  EXPECT_FALSE(std::filesystem::exists(c.course / (cancelled + ".flw")));
  EXPECT_FALSE(GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, cancelled));

  // A second attempt is offered the same id again, and a successful one keeps its file.
  c.dialogs.wizard_result = true;
  const std::uint32_t id = c.Boxes().InsertPart(11, c.Junction(0, 0), 0, "", "", nullptr, "", 0, 0);
  ASSERT_NE(id, 0u);
  // The id is free again once the file is gone, so a cancelled attempt does not use up a number.
  EXPECT_EQ(c.dialogs.wizard_runs.back(), cancelled);
  EXPECT_TRUE(std::filesystem::exists(c.course / (cancelled + ".flw")));
}

TEST(FlowChart, NewDocumentWritesAndOpensANewScreenGroup) {
  ChartCourse c;
  ASSERT_TRUE(c.chart.OnNewDocument());
  const std::string id = c.chart.GetObjectId();
  ASSERT_TRUE(IsObjectIdForm(id)) << id;
  EXPECT_EQ(id[0], 'f');
  EXPECT_TRUE(std::filesystem::exists(c.course / (id + ".flw")));
  EXPECT_EQ(c.main.Count(UM_REBUILD_COURSE_TREE), 1);
  EXPECT_TRUE(c.chart.IsFlowValid());

  // A chart without a view cannot show a new document, so the call reports failure.
  DFlowChartC without_view;
  EXPECT_FALSE(without_view.OnNewDocument());
}

}  // namespace

TEST(FlowDialogs, TheQuestionSetWizardIsTheInstalledRunnerUnlessOverridden) {
  FlowDialogsI plain;
  QUESTION_SET_INPUT values;
  // No runner is installed yet, and the wizard then counts as not completed. The last check of the
  // test relies on the same starting state.
  EXPECT_FALSE(plain.RunQuestionSetWizard("f0000002", values));
  std::string asked;
  // The runner is shared by the whole program and refers to a local variable. The earlier one is
  // kept and put back before the test ends, so that later tests do not call into a variable that
  // is gone.
  QuestionSetRunner before = SetQuestionSetRunner([&asked](const std::string& flow_id, QUESTION_SET_INPUT& v) {
    asked = flow_id;
    v.categories = {"made"};
    return true;
  });
  EXPECT_TRUE(HasQuestionSetRunner());
  EXPECT_TRUE(plain.RunQuestionSetWizard("f0000002", values));
  EXPECT_EQ(asked, "f0000002");
  EXPECT_EQ(values.categories, StringList{"made"});
  SetQuestionSetRunner(std::move(before));
  EXPECT_FALSE(HasQuestionSetRunner());
}
