// The flowchart layout: golden layouts of small flows made in code and read from hand-written flow
// files (rows, junctions, end boxes, item boxes with their columns, labels, pictures and frames),
// the two faults of the plain rules (two conditions on one line, an arm whose owner box is not
// built yet), the printing layout, the lookups, and a generated group of a few hundred screens
// checked against the plain layout kept in flowlayout_oracle.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "bench/flowchart_shape.h"
#include "core/strutil.h"
#include "flow/flowboxman.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "tests/flowfile/flow_support.h"
#include "flowbox_support.h"
#include "flowlayout_oracle.h"
#include "platform/fs/fs.h"

namespace {

using flow_test::Cp;
using flow_test::FakeBoxView;
using flow_test::FakeCourseEnv;
using flow_test::FakeFlowModel;
using flow_test::FlowBuilder;

// Holds one flow with its builder, a fake source of facts, a fake view and the root coordinate
// system. A test builds its flow, calls Layout() once the flow is complete, and then reads the
// boxes from the manager. Most tests end with a comparison against the plain layout of the oracle.
class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() {
    flow.SetCourseEnv(&env);
    root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 96, 96);
  }
  // Replaces the manager on each call, so boxes and rows fetched before a second call are no
  // longer valid. Tests that want a second layout in the same manager call Rebuild themselves.
  DFlowBoxManC& Layout() {
    manager = std::make_unique<DFlowBoxManC>(&model, &view, &root);
    manager->Rebuild(&view, &root);
    return *manager;
  }
  std::string Dump() { return flow_test::DumpLayout(*manager); }
  // Lays out with the oracle on the same model and expects the same text and the same scratch.
  void ExpectOracleAgrees() {
    const std::string scratch = flow_test::DumpScratch(flow.LineMan());
    // A copy, so that the oracle's questions do not add to the counts in the model that some tests
    // check.
    FakeFlowModel facts = model;
    const std::string expected =
        flow_test::OracleLayoutDump(flow.LineMan(), flow.DataMan(), facts, root.PointTenthsToLogical(90));
    EXPECT_EQ(Dump(), expected);
    EXPECT_EQ(scratch, flow_test::DumpScratch(flow.LineMan()));
  }

  FakeCourseEnv env;
  DFlwObjC flow;
  // The builder and the model both work on flow, which has to stay declared before them.
  FlowBuilder b{flow};
  FakeFlowModel model{flow};
  FakeBoxView view;
  VCoordC root;
  // Declared last and so destroyed first: the manager takes its boxes out of the view and its rows
  // out of the root when it goes, and both must still exist then.
  std::unique_ptr<DFlowBoxManC> manager;
};

TEST_F(LayoutTest, StartAndEndOnly) {
  Layout();
  // The heights add up without gaps: the start box ends at 75, the junction is 100 high, and the
  // end box begins at 175.
  EXPECT_EQ(Dump(),
            "row L=0 P=80000000 O=(0,0)\n"
            "  J y=75 h=100 split=0 side=0 down=0\n"
            "box k=1 item=" + std::to_string(b.start()) + " y=0 h=75 blue=0 pic=438 label=" + Cp("開始") + " sub=\n"
            "box k=2 item=" + std::to_string(b.end()) + " y=175 h=75 blue=0 pic=471 label=" + Cp("終了") + " sub=\n");
  EXPECT_EQ(view.lists[0].size(), 3u) << "two boxes and the junction registered for display";
  EXPECT_TRUE(view.lists[1].empty());
  EXPECT_EQ(view.scroll_updates, 1);
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, PushedArmsMoveRightAndLaterArmsStayInIncreasingColumns) {
  // A's arms span B's arm, so they move right of it: the first one column right of B's arm, the
  // next behind it; the last, already further right than it needs (two conditions share the line
  // before it), keeps its column.
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t bb = b.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t c = b.Add(kFlowScreen, "d0000003", "C");
  const std::uint32_t d = b.Add(kFlowScreen, "d0000004", "D");
  b.FirstArm(a, "SCR>80", false);
  const std::uint32_t a1 = b.Arm(a, "SCR>50", d);
  const std::uint32_t a2 = b.Arm(a, "SCR>40", d);
  // Adds a condition without a new line: "SCR>30" leads to a2 as well. The arm made next is
  // therefore the condition with index 4, although it is only the third arm line.
  b.items().GetBranching(a)->AddCondition("SCR>30", "", "", a2);
  const std::uint32_t a3 = b.Arm(a, "SCR>20", d);
  b.FirstArm(bb, "SCR>80", false);
  const std::uint32_t b1 = b.Arm(bb, "SCR>50", c);
  Layout();
  DFlowLineManC& lines = flow.LineMan();
  for (std::uint32_t line : {a1, a2, a3, b1}) EXPECT_FALSE(lines.IsLineMarked(line)) << line;
  // An arm's column starts from the index of its condition. B's arm keeps column 1; a1 would have
  // stood there too and moves to 2; a2 then moves from 2 to 3; a3 starts at 4 and has room.
  EXPECT_EQ(lines.GetLineValue(b1), 1);
  EXPECT_EQ(lines.GetLineValue(a1), 2) << "pushed right of B's arm";
  EXPECT_EQ(lines.GetLineValue(a2), 3) << "the next arm of the same owner follows";
  EXPECT_EQ(lines.GetLineValue(a3), 4) << "already right of what it needs";
  // A column is 350 wide, so the origin is the column number times 350: column 4 lies at 1400.
  EXPECT_EQ(manager->FindRow(b1)->rowCoord->GetOrigin().x, 350);
  EXPECT_EQ(manager->FindRow(a1)->rowCoord->GetOrigin().x, 700);
  EXPECT_EQ(manager->FindRow(a2)->rowCoord->GetOrigin().x, 1050);
  EXPECT_EQ(manager->FindRow(a3)->rowCoord->GetOrigin().x, 1400);
  auto* box = dynamic_cast<DOScreenC*>(manager->FindBoxOfItem(a));
  ASSERT_NE(box, nullptr);
  // One entry for each line and not for each condition, which is why column 3 stands here once
  // although two conditions lead to it.
  EXPECT_EQ(box->GetColumns(), (std::vector<std::uint32_t>{0, 2, 3, 4}));
  EXPECT_EQ(box->GetPictureId(), kPicScreenCond);
  // The arms hang from A's diamond level and come back beside the split point above D.
  const int diamond = box->GetPosition().y + 75;
  EXPECT_EQ(manager->FindRow(a1)->rowCoord->GetOrigin().y, diamond);
  const DONodeC* back = manager->GetJunction(a1, -1);
  // Junction 3 follows C and so is the one above D, where A's arms return. It is split because
  // arms come back into it.
  const DONodeC* above_d = manager->GetJunction(0, 3);
  EXPECT_EQ(above_d->GetSplit(), 1);
  // The piece leads from column 2 at 700 back to the main line at 0.
  EXPECT_EQ(back->GetSideOffset(), -700);
  EXPECT_EQ(diamond + back->GetPosition().y + back->GetHeight(), above_d->GetPosition().y + above_d->GetHeight() - 50);
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, DownArrowsOnlyForArmsOfDifferentOwnersReturningAtOneItem) {
  // Arms that loop back without members cross nothing: none is numbered.
  const std::uint32_t r = b.Add(kFlowScreen, "d0000001", "R");
  const std::uint32_t x = b.Add(kFlowScreen, "d0000002", "X");
  const std::uint32_t y = b.Add(kFlowScreen, "d0000003", "Y");
  const std::uint32_t p = b.Add(kFlowScreen, "d0000004", "P");
  const std::uint32_t q = b.Add(kFlowScreen, "d0000005", "Q");
  b.FirstArm(x, "1", false);
  b.FirstArm(y, "1", false);
  // Both arms return at R, which stands above their owners, and come from different owners; that
  // is the case that gets the down arrow. P's two arms also share a return item but have the same
  // owner.
  const std::uint32_t x1 = b.Arm(x, "2", r);
  const std::uint32_t y1 = b.Arm(y, "2", r);
  b.FirstArm(p, "1", false);
  const std::uint32_t p1 = b.Arm(p, "2", q);
  const std::uint32_t p2 = b.Arm(p, "3", q);
  Layout();
  DFlowLineManC& lines = flow.LineMan();
  for (std::uint32_t line : {x1, y1, p1, p2}) EXPECT_FALSE(lines.IsLineMarked(line)) << line;
  EXPECT_EQ(manager->GetJunction(x1, -1)->GetArrowDown(), 1);
  EXPECT_EQ(manager->GetJunction(y1, -1)->GetArrowDown(), 1);
  EXPECT_EQ(manager->GetJunction(p1, -1)->GetArrowDown(), 0) << "one owner";
  EXPECT_EQ(manager->GetJunction(p2, -1)->GetArrowDown(), 0) << "one owner";
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, CrossingArmsShareTheirReturnItemsNumberInLinesArrayOrder) {
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t bb = b.Add(kFlowScreen, "d0000002", "B");
  const std::uint32_t c = b.Add(kFlowScreen, "d0000003", "C");
  const std::uint32_t d = b.Add(kFlowScreen, "d0000004", "D");
  const std::uint32_t g = b.Add(kFlowScreen, "d0000005", "G");
  const std::uint32_t h = b.Add(kFlowScreen, "d0000006", "H");
  for (std::uint32_t owner : {a, bb, c, g}) b.FirstArm(owner, "1", false);
  // Array order: B's arm to H first, then G's, then A's and C's arms to D.
  const std::uint32_t b1 = b.Arm(bb, "2", h, kFlowScreen, "d0000011", "b1");
  const std::uint32_t g1 = b.Arm(g, "2", h);
  const std::uint32_t a1 = b.Arm(a, "2", d);
  const std::uint32_t c1 = b.Arm(c, "2", d);
  const std::uint32_t c2 = b.Arm(c, "3", h);
  // The second round uses the same manager. Marks and numbers from the first layout must be
  // cleared, or the connectors would be counted on from 3 instead of starting at 1 again.
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    SCOPED_TRACE(rebuild);
    if (rebuild == 0) {
      Layout();
    } else {
      manager->Rebuild(&view, &root);
    }
    DFlowLineManC& lines = flow.LineMan();
    EXPECT_TRUE(lines.IsLineMarked(b1));
    EXPECT_TRUE(lines.IsLineMarked(a1));
    EXPECT_FALSE(lines.IsLineMarked(g1));
    EXPECT_TRUE(lines.IsLineMarked(c2)) << "crosses G's arm";
    // Numbers belong to return items and are given in the order of the lines array. B's arm to H
    // was made first, so H gets 1 although D stands above it; all marked arms to H share that
    // number.
    EXPECT_EQ(manager->ConnectorNumbers().NumberOf(h), 1) << "first found in the lines array";
    EXPECT_EQ(manager->ConnectorNumbers().NumberOf(d), 2);
    // The high bit marks the main pass of a line and the low bits hold the connector number. The
    // connector pass has the number without that bit, which is how the loop below tells the two
    // apart.
    EXPECT_EQ(manager->FindRow(b1)->passFlags, 0x80000001u);
    EXPECT_EQ(manager->FindRow(c2)->passFlags, 0x80000001u) << "shares H's number";
    EXPECT_EQ(manager->FindRow(a1)->passFlags, 0x80000002u);
    // Each marked line has a second, connector pass with a circle above its first junction.
    int connector_passes = 0;
    for (const auto& row : manager->Rows()) {
      if (row->passFlags & kMainPass) continue;
      ++connector_passes;
      ASSERT_NE(row->endBox, nullptr);
      EXPECT_EQ(row->endBox->GetPosition().y, -75);
      EXPECT_EQ(row->rowCoord->GetOrigin().x, -350);
      EXPECT_EQ(row->endBox->GetLabel(), std::to_string(row->passFlags));
      EXPECT_EQ(manager->GetBoxKind(row->endBox.get()), kBoxTerm);
    }
    // One for each marked line: B's arm, A's arm and C's arm to H.
    EXPECT_EQ(connector_passes, 3);
    EXPECT_EQ(manager->GetRowEndBox(b1)->GetLabel(), "1");
    (void)c1;
  }
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, LineEndsOfTheHandWrittenFlowFile) {
  // A branch with four arms: an arm holding a screen, a return with value 3, a jump to a screen
  // group that cannot be loaded and a course end; then a screen whose second arm loops back.
  flow.LoadFromText(platform::fs::FromTextMode(flow_test::Fixture("branches.flw")));
  Layout();
  std::vector<std::string> ends;
  for (const auto& row : manager->Rows()) {
    if (!row->endBox) continue;
    const DOSuperC& e = *row->endBox;
    // Only a return box has a value, so the others are written as -1. Each entry reads kind,
    // value, picture and label.
    const auto* ret = dynamic_cast<const DORetFlwC*>(&e);
    ends.push_back(std::to_string(e.GetKind()) + ":" + std::to_string(ret ? ret->GetReturnValue() : -1) + ":" +
                   std::to_string(e.GetPictureId()) + ":" + std::string(e.GetLabel()));
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"8:3:473:", "9:-1:476:" + Cp("画面群へジャンプ"),
                                            "10:-1:471:" + Cp("教材の終了")}));
  // The jump's target was asked for its title once. No title came back, so the box shows the
  // general text.
  EXPECT_EQ(model.questions["title:f0000002"], 1);
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, ReturnEndsWithNumberZeroAndTwoAndAJumpWithATitle) {
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  b.FirstArm(a, "1", false);
  const std::uint32_t r0 = b.Arm(a, "2", b.end());
  const std::uint32_t r2 = b.Arm(a, "3", b.end());
  const std::uint32_t j = b.Arm(a, "4", b.end());
  // Two returns that differ only in their value. Value 0 is shown as a plain end with its label
  // and picture; value 2 gets the numbered picture, an empty label and keeps its number in the
  // box.
  flow.LineMan().SetLineEnd(r0, nullptr, 0, kLineEndReturn);
  flow.LineMan().SetLineEnd(r2, nullptr, 2, kLineEndReturn);
  const std::string target = "f0000007";
  flow.LineMan().SetLineEnd(j, &target, 0, kLineEndJump);
  model.flow_titles[target] = "Seven";
  Layout();
  auto* zero = dynamic_cast<DORetFlwC*>(manager->GetRowEndBox(r0));
  auto* two = dynamic_cast<DORetFlwC*>(manager->GetRowEndBox(r2));
  ASSERT_TRUE(zero && two);
  EXPECT_EQ(zero->GetLabel(), Cp("終了"));
  EXPECT_EQ(zero->GetPictureId(), kPicEnd);
  EXPECT_EQ(two->GetLabel(), "");
  EXPECT_EQ(two->GetReturnValue(), 2);
  EXPECT_EQ(two->GetPictureId(), kPicNumberedReturn);
  EXPECT_EQ(manager->GetRowEndBox(j)->GetLabel(), "Seven");
  // A line end's last junction is short: the label pitch and 30.
  EXPECT_EQ(manager->GetJunction(r0, -1)->GetHeight(), root.PointTenthsToLogical(90) + 30);
  // A line end does not run back to the main line, so its last junction has no sideways piece.
  EXPECT_EQ(manager->GetJunction(r0, -1)->GetSideOffset(), 0);
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, TwoConditionsOnOneLineStayWithinTheColumns) {
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t c = b.Add(kFlowScreen, "d0000002", "C");
  b.FirstArm(a, "1", false);
  const std::uint32_t a1 = b.Arm(a, "2", c);
  DDBranchC* item = b.items().GetBranching(a);
  // The third condition leads to the line of the second, so there are three conditions but only
  // two columns.
  item->AddCondition("3", "third", "", a1);
  item->SetConditionExplain(0, "first");
  item->SetConditionExplain(1, "second");
  Layout();
  auto* box = dynamic_cast<DOScreenC*>(manager->FindBoxOfItem(a));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetColumns(), (std::vector<std::uint32_t>{0, 1}));
  ASSERT_EQ(box->GetConditionLabels().size(), 3u);
  const int y = box->GetPosition().y;
  // The first label belongs to the way down and stands below the box at y + 165. The labels of the
  // arms stand beside it at y + 90, each at the x of its column. The third has no column of its
  // own, so its index is held at the last one.
  EXPECT_EQ(box->GetConditionLabels()[0]->GetPosition(), (VPoint{0, y + 165}));
  EXPECT_EQ(box->GetConditionLabels()[1]->GetPosition(), (VPoint{350, y + 90}));
  EXPECT_EQ(box->GetConditionLabels()[2]->GetPosition(), (VPoint{350, y + 90})) << "the last column's place";
  EXPECT_EQ(box->GetConditionLabels()[2]->GetText(), "third");
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, AnArmWhoseOwnerBoxIsNotBuiltYetStaysAtTheOrigin) {
  // An arm line owned by an item on another arm that comes later in the lines array.
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t c = b.Add(kFlowScreen, "d0000002", "C");
  b.FirstArm(a, "1", false);
  DFlowLineManC& lines = flow.LineMan();
  DFlowDataManC& items = flow.DataMan();
  // The inner arm is made first, so it stands before its owner's line in the array.
  const std::uint32_t inner = lines.CreateLine(0);
  const std::uint32_t outer = b.Arm(a, "2", c, kFlowScreen, "d0000003", "arm item");
  const std::uint32_t arm_item = lines.GetMemberAt(outer, 0, 0);
  // The builder makes an arm only for an owner that exists already. Here the owner is created
  // after its line, so it has to be written into the line directly; the const lookup is used and
  // the const then cast away.
  FLOW_LINE* fl = const_cast<FLOW_LINE*>(std::as_const(lines).FindLine(inner));
  fl->owner = arm_item;
  items.GetBranching(arm_item)->AddCondition("1", "", "", 0);
  items.GetBranching(arm_item)->AddCondition("2", "", "", inner);
  // The return is kept on both sides, in the line and in the list of the item it returns at.
  // Setting only one of them would leave the model inconsistent.
  lines.SetLineReturn(inner, static_cast<std::int32_t>(c));
  items.GetItem(c)->AddReturnLine(inner);
  Layout();
  const FLOW_ROW* row = manager->FindRow(inner);
  ASSERT_NE(row, nullptr);
  // Rows are placed in the order of the lines array, from the box of their owner. When the inner
  // line's turn comes that box does not exist yet, so its row stays at the origin, while the outer
  // row is placed as usual.
  EXPECT_EQ(row->rowCoord->GetOrigin(), (VPoint{0, 0}));
  EXPECT_NE(manager->FindRow(outer)->rowCoord->GetOrigin(), (VPoint{0, 0}));
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, AnArmWithoutAJunctionAtItsReturnPointEndsInAPlainPiece) {
  // The return item is the first main-line member: there is no junction above it.
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  b.FirstArm(a, "1", false);
  const std::uint32_t back = b.Arm(a, "2", b.start());
  Layout();
  const DONodeC* last = manager->GetJunction(back, -1);
  ASSERT_NE(last, nullptr);
  // Junction 0 of the main line stands under the start box; the arm runs to its split point.
  EXPECT_EQ(last->GetSideOffset(), -manager->FindRow(back)->rowCoord->GetOrigin().x);
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, AnArmWhoseReturnRowHasNoJunctionThereEndsInAPlainPiece) {
  // A member id without an item gets no junction, so the main line has one junction fewer than
  // the position of the end screen asks for.
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  // The id has no item. The main line now has four members, and the end at position 3 would need
  // junction 2 above it, but only the junctions 0 and 1 are built.
  b.lines().InsertMember(0, 0xABCDEF, b.end());
  b.FirstArm(a, "1", false);
  const std::uint32_t arm = b.Arm(a, "2", b.end(), kFlowScreen, "d0000002", "arm");
  Layout();
  ASSERT_EQ(manager->GetRowJunctionCount(0), 2);
  const DONodeC* last = manager->GetJunction(arm, -1);
  ASSERT_NE(last, nullptr);
  // The return point cannot be found, so the arm ends in a junction of the normal height that does
  // not lead sideways.
  EXPECT_EQ(last->GetHeight(), 100);
  EXPECT_EQ(last->GetSideOffset(), 0);
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, BlueFramesOnArmsAndAfterABranchThatTakesTheNextItem) {
  const std::uint32_t a = b.Add(kFlowBranch, "B0000001", "A");
  const std::uint32_t next = b.Add(kFlowScreen, "d0000002", "next");
  const std::uint32_t after = b.Add(kFlowSubFlow, "f0000003", "after");
  const std::uint32_t course = b.Add(kFlowCourse, "C0000001", "jump");
  // The branch takes the following item as its first arm. That item is framed like the items on a
  // real arm, and the flag is used up there: the next box on the main line is plain again.
  b.FirstArm(a, "1", true);
  const std::uint32_t arm = b.Arm(a, "2", after, kFlowSubFlow, "f0000009", "on arm");
  model.shared = {"f0000009", "d0000002"};
  model.with_answers = {"d0000002"};
  model.jump_values["C0000001"] = "value one";
  Layout();
  auto* n = dynamic_cast<DOScreenC*>(manager->FindBoxOfItem(next));
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->GetBlueFrame());
  EXPECT_EQ(n->GetShared(), 1);
  EXPECT_EQ(n->GetPictureId(), kPicScreenAnswersBlue);
  EXPECT_FALSE(manager->FindBoxOfItem(after)->GetBlueFrame()) << "the flag goes with the next item";
  const std::uint32_t on_arm = flow.LineMan().GetMemberAt(arm, 0, 0);
  auto* sub = dynamic_cast<DOOtherFlowC*>(manager->FindBoxOfItem(on_arm));
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->GetBlueFrame());
  EXPECT_EQ(sub->GetShared(), 1);
  EXPECT_EQ(sub->GetPictureId(), kPicSubFlowBlue);
  EXPECT_EQ(manager->FindBoxOfItem(course)->GetSubLabel(), "value one");
  // Each fact once per box.
  for (const auto& [question, times] : model.questions) EXPECT_EQ(times, 1) << question;
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, SharedAnswerGoesThroughTheMainWindow) {
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t s = b.Add(kFlowSubFlow, "f0000002", "S");
  flow_test::SharingMainWindow window;
  window.shared = {"f0000002"};
  MessageTargetI* before = SetMainWindowTarget(&window);
  // The model's own fact answers, not the table.
  struct CourseFacts : FakeFlowModel {
    using FakeFlowModel::FakeFlowModel;
    // Goes past the table of the fake model to the base class, which asks the main window.
    bool IsShared(const std::string& id) override { return FlowModelSourceI::IsShared(id); }
  } facts(flow);
  DFlowBoxManC m(&facts, &view, &root);
  m.Rebuild(&view, &root);
  // Put back before the checks, as the window is a local object and must not stay installed when
  // the test ends.
  SetMainWindowTarget(before);
  // Screens and groups are asked about in the order of the main line; the start and end items are
  // not.
  EXPECT_EQ(window.asked, (std::vector<std::string>{"d0000001", "f0000002"}));
  EXPECT_EQ(dynamic_cast<DOScreenC*>(m.FindBoxOfItem(a))->GetShared(), 0);
  EXPECT_EQ(dynamic_cast<DOOtherFlowC*>(m.FindBoxOfItem(s))->GetShared(), 1);
  // Without a main window nothing is shared.
  DFlowBoxManC alone(&facts, &view, &root);
  alone.Rebuild(&view, &root);
  EXPECT_EQ(dynamic_cast<DOOtherFlowC*>(alone.FindBoxOfItem(s))->GetShared(), 0);
}

TEST_F(LayoutTest, PrintManagerBuildsTheSameRowsOnThePrintingSystem) {
  bench_flowchart::BuildFlowchartGroup(flow, 40);
  Layout();
  VCoordC print;
  print.SetDevice(VCoordC::kPrinting, VCoordC::kUnitTenthMillimetre, 600, 600);
  FakeBoxView print_view;
  DFlowBoxManC printing(&model, &print_view, &print);
  printing.Rebuild(&print_view, &print);
  // The device has 600 dots per inch instead of 96, yet the dump is the same, because boxes are
  // placed in logical units and only the coordinate system knows the device.
  EXPECT_EQ(flow_test::DumpLayout(printing), Dump());
  // Boxes of a printing layout are registered in the view's second list, so they are never mixed
  // with those for the display.
  EXPECT_TRUE(print_view.lists[0].empty());
  EXPECT_EQ(print_view.lists[1].size(), view.lists[0].size());
  EXPECT_EQ(print.GetChildCount(), static_cast<int>(printing.Rows().size()));
  // The display manager's rows stay where they were.
  EXPECT_EQ(root.GetChildCount(), static_cast<int>(manager->Rows().size()));
}

TEST_F(LayoutTest, RebuildReleasesTheRowsOfTheLastOne) {
  bench_flowchart::BuildFlowchartGroup(flow, 20);
  Layout();
  const std::size_t boxes = view.lists[0].size();
  const int rows = root.GetChildCount();
  // The counts stay the same instead of doubling, so the old rows and boxes are released before
  // the new ones are built. After the manager is gone, neither the root nor the view refers to any
  // of them.
  manager->Rebuild(&view, &root);
  EXPECT_EQ(root.GetChildCount(), rows);
  EXPECT_EQ(view.lists[0].size(), boxes);
  manager.reset();
  EXPECT_EQ(root.GetChildCount(), 0);
  EXPECT_TRUE(view.lists[0].empty());
}

TEST_F(LayoutTest, LookupsOfBoxesRowsAndJunctions) {
  const std::uint32_t a = b.Add(kFlowScreen, "d0000001", "A");
  const std::uint32_t c = b.Add(kFlowScreen, "d0000002", "C");
  b.FirstArm(a, "1", false);
  const std::uint32_t arm = b.Arm(a, "2", c, kFlowScreen, "d0000003", "arm");
  const std::uint32_t arm_item = flow.LineMan().GetMemberAt(arm, 0, 0);
  Layout();
  DOSuperC* box = manager->FindBoxOfItem(a);
  EXPECT_EQ(manager->GetLineOfBox(box), 0);
  EXPECT_EQ(manager->GetBoxKind(box), kBoxScreen);
  EXPECT_EQ(manager->GetLineOfBox(nullptr), -1);
  EXPECT_EQ(manager->GetBoxKind(nullptr), kBoxNone);
  // A line with the start and end has one junction fewer than members: four members give three. An
  // arm has one more than members, as it needs a piece before the first and after the last: one
  // member gives two. An unknown line gives -1.
  EXPECT_EQ(manager->GetRowJunctionCount(0), 3);
  EXPECT_EQ(manager->GetRowJunctionCount(arm), 2);
  EXPECT_EQ(manager->GetRowJunctionCount(999), -1);
  DONodeC* j = manager->GetJunction(0, 1);
  EXPECT_EQ(manager->GetBoxKind(j), kBoxNode);
  EXPECT_EQ(manager->ItemAfterJunction(j), c);
  EXPECT_EQ(manager->ItemAfterJunction(manager->GetJunction(arm, 0)), arm_item);
  // Start values that no right answer would give, so the checks show that LocateJunction has
  // filled them in. The index -1 passed to GetJunction means the last junction, found here as
  // index 1.
  FLOW_ROW* row = nullptr;
  std::uint32_t line = 9;
  int index = -1;
  EXPECT_EQ(manager->LocateJunction(manager->GetJunction(arm, -1), &row, &line, &index), 1);
  EXPECT_EQ(line, arm);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(manager->LocateJunction(box, &row, &line, &index), 0);
  FlowIdList arms;
  manager->CollectArmItems(a, arms);
  EXPECT_EQ(arms, (FlowIdList{arm_item}));
  std::vector<DOSuperC*> boxes;
  // The result keeps the order and length of the ids. An id without a box gets a null entry
  // instead of being left out, so both lists can be read by the same index.
  manager->BoxesOfItems({a, 12345, c}, boxes);
  EXPECT_EQ(boxes, (std::vector<DOSuperC*>{box, nullptr, manager->FindBoxOfItem(c)}));
  // The extent, in the start box's system, runs from the arm's right side to the end box.
  const VRect extent = manager->GetExtent();
  EXPECT_EQ(extent.left, -150);
  EXPECT_EQ(extent.top, 0);
  // The arm's box has its centre at column 1, x 350, and reaches 150 to each side; the main line's
  // boxes set the left edge at -150.
  EXPECT_EQ(extent.right, 350 + 150);
  EXPECT_EQ(extent.bottom, manager->FindBoxOfItem(b.end())->GetPosition().y + 75);
}

TEST_F(LayoutTest, ConnectorNumberMapTakesTheLowestFreeNumber) {
  ConnectorNumberMap map;
  // Item 0 is not entered and gets 0, which also is the answer of NumberOf for an unknown item.
  // Real numbers start at 1.
  EXPECT_EQ(map.Add(0), 0);
  EXPECT_EQ(map.Add(7), 1);
  EXPECT_EQ(map.Add(9), 2);
  EXPECT_EQ(map.Add(7), 3) << "an item is not checked for an entry it has";
  EXPECT_EQ(map.NumberOf(7), 1);
  EXPECT_EQ(map.NumberOf(8), 0);
  EXPECT_EQ(map.IndexOfNumber(2), 1);
  // Accepts the flags of a row as they are: 0x80000002 without its upper bits is number 2, which
  // stands at index 1.
  EXPECT_EQ(map.IndexOfNumber(0x80000002), 1) << "low 24 bits";
  EXPECT_EQ(map.IndexOfNumber(4), -1);
  map.Clear();
  EXPECT_EQ(map.Add(9), 1);
}

TEST_F(LayoutTest, AGeneratedGroupLaysOutAsThePlainRulesDo) {
  bench_flowchart::BuildFlowchartGroup(flow, 300);
  Layout();
  EXPECT_GT(manager->ConnectorNumbers().GetCount(), 0) << "the shape must bring connectors";
  bool pushed = false;
  for (int i = 0; i < flow.LineMan().GetLineCount(); ++i) {
    const std::uint32_t line = flow.LineMan().GetLineIdAt(i);
    const DDBranchC* owner = flow.DataMan().GetBranching(flow.LineMan().GetLineOwner(line));
    // A line whose column is greater than the index of its condition was moved right. The main
    // line has no owner and is left out. Without a pushed line and a connector the comparison
    // below would not reach those rules.
    if (owner && flow.LineMan().GetLineValue(line) > owner->FindConditionByDestination(line)) pushed = true;
  }
  EXPECT_TRUE(pushed) << "the shape must push columns";
  ExpectOracleAgrees();
}

TEST_F(LayoutTest, WithoutModelOrViewNothingIsBuilt) {
  DFlowBoxManC empty(nullptr, nullptr, nullptr);
  empty.Rebuild(&view, &root);
  EXPECT_TRUE(empty.Rows().empty());
  DFlowBoxManC m(&model, &view, &root);
  m.Rebuild(nullptr, &root);
  m.Rebuild(&view, nullptr);
  EXPECT_TRUE(m.Rows().empty());
  // A missing view or root ends the rebuild before anything is built or the view is told to update
  // its scroll range.
  EXPECT_EQ(view.scroll_updates, 0);
}

}  // namespace
