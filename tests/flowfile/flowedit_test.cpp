// Model edits of a screen group: small flows built in code, checked against the model's rules after
// every edit.
#include <gtest/gtest.h>

#include "flowfile/flwobj.h"
#include "flow_support.h"

namespace {

using flow_test::ExpectModelRules;
using flow_test::FakeCourseEnv;
using flow_test::FlowBuilder;
using flow_test::MainLine;

// gtest makes a new fixture for each test, so flows and counters start afresh. The member order
// matters: build fills flow in its constructor, so flow must be declared before it, and env, whose
// address flow is given, comes before flow and so outlives it.
class FlowEditTest : public ::testing::Test {
 protected:
  FlowEditTest() : build(flow) { flow.SetCourseEnv(&env); }

  FakeCourseEnv env;
  DFlwObjC flow;
  FlowBuilder build;
};

TEST_F(FlowEditTest, MoveReturns) {
  const std::uint32_t a = build.Add(kFlowBranch, "B0000001", "A");
  const std::uint32_t b = build.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  build.FirstArm(a, "x", false);
  const std::uint32_t l1 = build.Arm(a, "y", b);
  const std::uint32_t l2 = build.Arm(a, "z", b);
  const std::uint32_t l3 = build.Arm(a, "w", c);
  flow.ClearModified();
  flow.MoveReturns(b, c);
  EXPECT_TRUE(flow.IsModified());
  // Moved lines go after those c already had, in their old order: c had l3, b had l1 and l2,
  // giving l3, l1, l2.
  EXPECT_EQ(flow.DataMan().GetItem(c)->ReturnLines(), (FlowIdList{l3, l1, l2}));
  EXPECT_TRUE(flow.DataMan().GetItem(b)->ReturnLines().empty());
  EXPECT_EQ(flow.LineMan().GetLineReturn(l1), static_cast<std::int32_t>(c));
  ExpectModelRules(flow);

  // Item 0 on either side, or a target that does not exist, makes the move do nothing: c keeps its
  // three lines and the flow is not marked modified.
  flow.ClearModified();
  flow.MoveReturns(c, 0);
  flow.MoveReturns(0, c);
  flow.MoveReturns(c, 999);
  EXPECT_FALSE(flow.IsModified());
  EXPECT_EQ(flow.DataMan().GetItem(c)->ReturnLines().size(), 3u);
}

TEST_F(FlowEditTest, DeleteArmWithItsLine) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  build.FirstArm(a, "x", false);
  const std::uint32_t arm = build.Arm(a, "y", c, kFlowScreen, "d0000009", "arm");
  // Five items at this point: start, end, A, C and the screen on the arm. Deleting the arm takes
  // its screen along and leaves four.
  const int items_before = flow.DataMan().GetItemCount();
  flow.DeleteArm(arm, a);
  EXPECT_FALSE(flow.LineMan().HasLine(arm));
  EXPECT_EQ(flow.DataMan().GetItemCount(), items_before - 1);
  EXPECT_EQ(flow.DataMan().GetBranching(a)->GetConditionCount(), 1);
  EXPECT_TRUE(flow.DataMan().GetItem(c)->ReturnLines().empty());
  ExpectModelRules(flow);
}

TEST_F(FlowEditTest, DeleteFirstArmTakesTheNextItem) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t b = build.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  const std::uint32_t br = build.Add(kFlowBranch, "B0000001", "");
  build.FirstArm(a, "x", true);
  build.Arm(a, "y", c);
  build.FirstArm(br, "f", false);
  const std::uint32_t to_b = build.Arm(br, "back", b);
  // The first arm has no line to name it by, so it is picked by kNoLine plus its owner. Its item B
  // goes with it, and the flag is cleared so that C is not taken as the arm's item instead.
  flow.DeleteArm(kNoLine, a);
  EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "2:d0000001", "2:d0000003", "3:B0000001", "1:"}));
  EXPECT_EQ(flow.DataMan().GetBranching(a)->GetBranchData(), 0);
  // The arm to C is now at index 0 with its line still set, which the checker's rule for first
  // arms rejects, so ExpectModelRules is not called in this test.
  EXPECT_EQ(flow.DataMan().GetBranching(a)->GetConditionCount(), 1);
  // The arm that came back to the removed item comes back to the item after it.
  EXPECT_EQ(flow.LineMan().GetLineReturn(to_b), static_cast<std::int32_t>(c));
  EXPECT_TRUE(flow.DataMan().GetItem(c)->HasReturnLine(to_b));
  // The remaining arm keeps its line: the callers go on to make it the first arm.
}

TEST_F(FlowEditTest, DeleteArmLineLeavesItsMembers) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  const std::uint32_t sub = build.Add(kFlowSubFlow, "f0000002", "S");
  build.FirstArm(a, "x", false);
  const std::uint32_t arm = build.Arm(a, "y", c, kFlowScreen, "d0000009", "arm");
  const std::uint32_t member = flow.LineMan().GetMemberAt(arm, 0, 0);
  const std::uint32_t orphan = flow.LineMan().CreateLine(sub);
  // The result tells the cases apart: the owner's kind when a sub flow owns the line, kFlowNone
  // for an unknown line, 0 after a deletion, and a negative number when no condition of the owner
  // points at the line, as with the one made at the end.
  EXPECT_EQ(flow.DeleteArmLine(orphan), kFlowSubFlow);
  EXPECT_EQ(flow.DeleteArmLine(777), kFlowNone);
  EXPECT_EQ(flow.DeleteArmLine(arm), 0);
  EXPECT_FALSE(flow.LineMan().HasLine(arm));
  EXPECT_NE(flow.DataMan().GetItem(member), nullptr) << "members stay";
  EXPECT_EQ(flow.DataMan().GetBranching(a)->GetConditionCount(), 1);
  EXPECT_TRUE(flow.DataMan().GetItem(c)->ReturnLines().empty());
  const std::uint32_t unpointed = flow.LineMan().CreateLine(a);
  EXPECT_LT(flow.DeleteArmLine(unpointed), 0);
}

TEST_F(FlowEditTest, DeleteLineItems) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t b = build.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t line = flow.LineMan().CreateLine(a);
  for (int i = 0; i < 3; ++i) {
    // Three items on one line, with no condition pointing at it, go beyond the checker's rules, so
    // this test compares the counts directly.
    const std::uint32_t id = flow.DataMan().CreateItem(kFlowScreen, line);
    flow.LineMan().InsertMember(line, id);
  }
  const int before = flow.DataMan().GetItemCount();
  flow.DeleteLineItems(line, 0);
  EXPECT_EQ(flow.LineMan().GetMemberCount(line), 0);
  EXPECT_EQ(flow.DataMan().GetItemCount(), before - 3);
  // With kNoLine there is no line to empty; the second argument names a single item, which leaves
  // both the item store and the main line.
  flow.DeleteLineItems(kNoLine, b);
  EXPECT_EQ(flow.DataMan().GetItem(b), nullptr);
  EXPECT_EQ(flow.LineMan().IndexOfMember(0, b), -1);
}

// Deleting a screen whose first arm took the next screen deletes that one too and hands its
// returning lines on.
TEST_F(FlowEditTest, DeleteItemWithItsFirstArmItem) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t b = build.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  const std::uint32_t br = build.Add(kFlowBranch, "B0000001", "");
  build.FirstArm(a, "x", true);
  const std::uint32_t arm = build.Arm(a, "y", c, kFlowScreen, "d0000009", "arm");
  build.FirstArm(br, "f", false);
  const std::uint32_t to_b = build.Arm(br, "back", b);
  // A, its arm's screen and B all go, yet the result is 1: it reports success, not the number of
  // items. The arm that came back to B now returns to C, the item after it.
  EXPECT_EQ(flow.DeleteItem(a), 1);
  EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "2:d0000003", "3:B0000001", "1:"}));
  EXPECT_FALSE(flow.LineMan().HasLine(arm));
  EXPECT_EQ(flow.LineMan().GetLineReturn(to_b), static_cast<std::int32_t>(c));
  EXPECT_EQ(flow.DataMan().GetItem(b), nullptr);
  ExpectModelRules(flow);
}

TEST_F(FlowEditTest, DeletingTheFirstArmItemClearsTheFlag) {
  struct Case {
    const char* what;
    int arm_item_kind;
    const char* name;
  };
  const Case cases[] = {
      {"screen", kFlowScreen, "d0000002"},
      {"sub screen group", kFlowSubFlow, "f0000002"},
      {"course jump", kFlowCourse, "C0000002"},  // the flag is cleared for a course jump too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DFlwObjC f;
    f.SetCourseEnv(&env);
    FlowBuilder b(f);
    const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
    const std::uint32_t taken = b.Add(c.arm_item_kind, c.name, "T");
    const std::uint32_t next = b.Add(kFlowScreen, "d0000003", "C");
    // The flag names no item; it means whatever follows A. If it stayed set after the deletion, C
    // would move up and become the arm's item.
    b.FirstArm(a, "x", true);
    b.Arm(a, "y", next);
    EXPECT_EQ(f.DeleteItem(taken), 1);
    EXPECT_EQ(f.DataMan().GetBranching(a)->GetBranchData(), 0);
    ExpectModelRules(f);
    // Written and read again, the next screen stays a screen of the main line.
    DFlwObjC back;
    back.SetCourseEnv(&env);
    back.LoadFromText(f.BuildFileText());
    EXPECT_EQ(MainLine(back), (std::vector<std::string>{"0:", "2:d0000001", "2:d0000003", "1:"}));
    // Looked up by position, as ids in the flow read back need not match: counting from the front,
    // offset 1 is the item after the start.
    EXPECT_EQ(back.DataMan().GetBranching(back.LineMan().GetMemberAt(0, 0, 1))->GetBranchData(), 0);
  }
}

TEST_F(FlowEditTest, DeleteItemOfEveryKind) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t br = build.Add(kFlowBranch, "B0000001", "");
  const std::uint32_t sub = build.Add(kFlowSubFlow, "f0000002", "S");
  const std::uint32_t jump = build.Add(kFlowCourse, "C0000001", "J");
  build.FirstArm(br, "x", false);
  // This arm returns to A, which lies right before the branch, so deleting A later makes the arm
  // return to its own branch.
  build.Arm(br, "y", a);
  build.Arm(br, "z", jump, kFlowSubFlow, "f0000003", "s");
  EXPECT_EQ(flow.DeleteItem(build.start()), 0) << "start screens stay";
  EXPECT_EQ(flow.DeleteItem(build.end()), 0);
  EXPECT_EQ(flow.DeleteItem(4242), 0);
  EXPECT_EQ(flow.DeleteItem(jump), 1);
  // Deleting a course jump reports the linked courses as changed; the three refused deletions
  // before it add nothing to the count.
  EXPECT_EQ(env.linked_changed, 1);
  ExpectModelRules(flow);
  EXPECT_EQ(flow.DeleteItem(sub), 1);
  ExpectModelRules(flow);
  // Deleting the item an arm returns to hands the arm on to the item after it.
  EXPECT_EQ(flow.DeleteItem(a), 1);
  ExpectModelRules(flow);
  EXPECT_EQ(flow.DeleteItem(br), 1);
  ExpectModelRules(flow);
  EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "1:"}));
  // Deleting the branch also took both its arms and the sub flow on the second one, so the main
  // line with its start and end is what remains.
  EXPECT_EQ(flow.LineMan().GetLineCount(), 1);
  EXPECT_EQ(flow.DataMan().GetItemCount(), 2);
}

TEST_F(FlowEditTest, DeleteItemOnAnArm) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t c = build.Add(kFlowScreen, "d0000003", "C");
  build.FirstArm(a, "x", false);
  const std::uint32_t arm = build.Arm(a, "y", c, kFlowScreen, "d0000009", "arm");
  EXPECT_EQ(flow.DeleteItem(flow.LineMan().GetMemberAt(arm, 0, 0)), 1);
  EXPECT_TRUE(flow.LineMan().HasLine(arm)) << "the arm stays, empty";
  EXPECT_EQ(flow.LineMan().GetMemberCount(arm), 0);
  ExpectModelRules(flow);
}

TEST_F(FlowEditTest, InsertFlowAtStartAndEnd) {
  DFlwObjC source;
  source.SetCourseEnv(&env);
  FlowBuilder sb(source);
  const std::uint32_t x = sb.Add(kFlowScreen, "d0000011", "X");
  sb.Add(kFlowScreen, "d0000012", "Y");
  const std::uint32_t z = sb.Add(kFlowBranch, "B0000011", "Z");
  sb.FirstArm(x, "fx", true);
  const std::uint32_t inside = sb.Arm(x, "in", z, kFlowScreen, "d0000013", "W");
  const std::string jump_target = "f0000009";
  sb.lines().SetLineEnd(inside, &jump_target, 3, kLineEndJump);
  sb.FirstArm(z, "fz", false);
  const std::uint32_t outside = sb.Arm(z, "out", sb.end());  // returns outside the copied parts
  (void)outside;
  ExpectModelRules(source);

  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "A");
  (void)a;
  // False inserts before the end screen; true, used further down, inserts right after the start
  // screen. The source's own start and end are not copied.
  EXPECT_EQ(flow.InsertFlow(false, source), 1);
  EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "2:d0000001", "2:d0000011", "2:d0000012", "3:B0000011", "1:"}));
  ExpectModelRules(flow);
  // The arm returning outside the copied parts returns to the insertion point (the end screen).
  const DDBranchC* new_z = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 4));
  EXPECT_EQ(flow.LineMan().GetLineReturn(new_z->Conditions()[1].destination), static_cast<std::int32_t>(build.end()));
  // The arm inside the copied parts returns to the copy of its item, with its line end.
  const DDBranchC* new_x = flow.DataMan().GetBranching(flow.LineMan().GetMemberAt(0, 0, 2));
  const std::uint32_t new_inside = new_x->Conditions()[1].destination;
  EXPECT_EQ(flow.LineMan().GetLineReturn(new_inside), static_cast<std::int32_t>(new_z->GetId()));
  std::string target;
  std::int32_t number = 0;
  std::uint16_t kind = 0;
  flow.LineMan().GetLineEnd(new_inside, &target, &number, &kind);
  EXPECT_EQ(kind, kLineEndJump);
  EXPECT_EQ(target, jump_target);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(new_x->GetBranchData(), 1);

  EXPECT_EQ(flow.InsertFlow(true, source), 1);
  EXPECT_EQ(MainLine(flow), (std::vector<std::string>{"0:", "2:d0000011", "2:d0000012", "3:B0000011", "2:d0000001",
                                                       "2:d0000011", "2:d0000012", "3:B0000011", "1:"}));
  ExpectModelRules(flow);
  // Ids stay unique.
  FlowIdList ids;
  flow.DataMan().GetItemIds(ids);
  // The source has been copied in twice under the same names, so ids alone tell the copies apart;
  // a repeated id would make the set smaller than the list.
  std::set<std::uint32_t> unique(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), ids.size());
}

TEST_F(FlowEditTest, InsertingAFlowOfOnlyStartAndEndChangesNothing) {
  build.Add(kFlowScreen, "d0000001", "A");
  DFlwObjC source;
  source.SetCourseEnv(&env);
  FlowBuilder sb(source);
  const std::string before = flow.BuildFileText();
  const int items = flow.DataMan().GetItemCount();
  // The result is 1 even with nothing to copy. Comparing the file text as well as the count can
  // catch a changed name or link that leaves the number of items alone.
  EXPECT_EQ(flow.InsertFlow(true, source), 1);
  EXPECT_EQ(flow.BuildFileText(), before);
  EXPECT_EQ(flow.DataMan().GetItemCount(), items);
}

// Each box asks for its item's title when it is first drawn.
TEST_F(FlowEditTest, RefreshTitle) {
  const std::uint32_t a = build.Add(kFlowScreen, "d0000001", "old");
  const std::uint32_t s = build.Add(kFlowSubFlow, "f0000002", "old");
  const std::uint32_t missing = build.Add(kFlowScreen, "d0000009", "kept");
  const std::uint32_t jump = build.Add(kFlowCourse, "C0000001", "kept");
  env.screen_titles["d0000001"] = "page title";
  env.flow_titles["f0000002"] = "flow title";
  // A screen title is stored under the course jump's name, so a lookup that ignored the item's
  // kind would find it and change the jump's title.
  env.screen_titles["C0000001"] = "not asked";
  flow.ClearModified();
  EXPECT_TRUE(flow.RefreshTitle(a));
  EXPECT_TRUE(flow.RefreshTitle(s));
  EXPECT_FALSE(flow.RefreshTitle(missing));
  EXPECT_FALSE(flow.RefreshTitle(jump));
  EXPECT_FALSE(flow.RefreshTitle(9999)) << "no such item";
  EXPECT_EQ(flow.DataMan().GetItemTitle(a), "page title");
  EXPECT_EQ(flow.DataMan().GetItemTitle(s), "flow title");
  EXPECT_EQ(flow.DataMan().GetItemTitle(missing), "kept");
  EXPECT_EQ(flow.DataMan().GetItemTitle(jump), "kept");
  EXPECT_TRUE(flow.IsModified());
  flow.ClearModified();
  // True means a title was found, not that it differed: the second round finds the same titles and
  // leaves the flow unmodified.
  for (const std::uint32_t id : {a, s}) EXPECT_TRUE(flow.RefreshTitle(id));
  EXPECT_FALSE(flow.IsModified()) << "nothing changed";
}

TEST_F(FlowEditTest, ReferencedNames) {
  build.Add(kFlowScreen, "d0000001", "A");
  build.Add(kFlowBranch, "B0000001", "");
  build.Add(kFlowSubFlow, "f0000002", "S");
  build.Add(kFlowCourse, "C0000001", "J");
  StringList names{"old"};
  flow.GetReferencedNames(names);
  // The list's old contents are replaced, the branch's name is left out, and the others come in
  // main-line order.
  EXPECT_EQ(names, (StringList{"d0000001", "f0000002", "C0000001"}));
}

}  // namespace
