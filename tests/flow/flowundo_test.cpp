// The flowchart's undo history and its replay: steps recorded through the recording interface by
// the editing operations on flows of a course, taken back and brought again by the flowchart
// controller, and the model compared with dumps taken before and after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>

#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchartctl.h"
#include "flow/flowundoredo.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/htmlobj.h"
#include "storage/filemanager.h"
#include "tests/flow/flowchart_support.h"

namespace {

using namespace flow_test;
using platform::ui::IDOK;

// A course with a flowchart document whose undo history is the document's own.
class UndoCourse : public ChartCourse {
 public:
  // The maker is reset before the document is opened, so that the recorder the chart hands out is
  // the DFlowUndoRedoC that History casts to.
  UndoCourse() : control(chart, view) {
    SetFlowUndoMaker({});
    EXPECT_TRUE(OpenNew("f0000050"));
  }
  // History and Recorder give the same object under two types: the class that can be inspected
  // step by step, and the interface the editing operations record through. The cast result is
  // dereferenced unchecked, so the chart must be holding a DFlowUndoRedoC.
  DFlowUndoRedoC& History() { return *dynamic_cast<DFlowUndoRedoC*>(chart.GetUndoRedo()); }
  FlowUndoRecorderI& Recorder() { return *chart.GetUndoRedo(); }
  // Ids go stale across an undo, because an item that comes back gets a new one. After a replay
  // the tests look a restored item up again with ByName and use an old id only for items that were
  // never removed.
  DDSuperC* Item(std::uint32_t id) { return Flow().DataMan().GetItem(id); }
  DDBranchC* Branching(std::uint32_t id) { return Flow().DataMan().GetBranching(id); }
  // Returns 0 when no item has the name, which the tests read as "gone from the flow".
  std::uint32_t ByName(const std::string& name) {
    DDSuperC* item = Flow().DataMan().FindItemByName(name);
    return item != nullptr ? item->GetId() : 0;
  }
  // The junction before the main-line item.
  DONodeC* JunctionBefore(std::uint32_t item) {
    Boxes();
    return Junction(0, Flow().LineMan().IndexOfMember(0, item) - 1);
  }

  FlowChartControllerC control;
};

// DumpModel with its item lines in a fixed order (items that come back get new ids), the titles of
// every line's members, the line ends and the condition texts.
std::string FullDump(const DFlwObjC& flow) {
  std::istringstream model(DumpModel(flow));
  std::vector<std::string> lines;
  std::vector<std::string> sorted;
  for (std::string line; std::getline(model, line);) {
    // Lines of the dump fall into two groups: those starting with L keep their order, since it
    // tells one line from another, and the rest are sorted, since their order may differ after
    // items have come back under new ids.
    if (line[0] == 'R') {
      // The order of an item's returning lines carries no meaning; the lines come back, not their order.
      std::istringstream words(line.substr(line.find(':') + 1));
      std::vector<std::string> names{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
      std::sort(names.begin(), names.end());
      line = line.substr(0, line.find(':') + 1);
      for (const std::string& name : names) line += " " + name;
    }
    (line[0] == 'L' ? lines : sorted).push_back(line);
  }
  std::sort(sorted.begin(), sorted.end());
  const DFlowLineManC& l = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  for (int i = 0; i < l.GetLineCount(); ++i) {
    const std::uint32_t line = l.GetLineIdAt(i);
    // Lines are labelled by their index and items by name, never by id, so a flow rebuilt with
    // different ids still gives the same text.
    std::string text = "T L" + std::to_string(i) + ":";
    FlowIdList members;
    l.GetMembers(line, members);
    for (std::uint32_t m : members) text += " " + items.GetItemName(m) + "=" + items.GetItemTitle(m);
    std::string target;
    std::int32_t number = 0;
    std::uint16_t kind = 0;
    l.GetLineEnd(line, &target, &number, &kind);
    // Kind 0 means the line has no special end, and then nothing is added. A test can therefore
    // see a lost or left-over end as a difference in the T line.
    if (kind != 0) text += " end " + std::to_string(kind) + " " + target + " " + std::to_string(number);
    lines.push_back(text);
  }
  FlowIdList ids;
  items.GetItemIds(ids);
  for (std::uint32_t id : ids) {
    const DDBranchC* branching = AsBranching(items.GetItem(id));
    if (branching == nullptr || branching->GetConditionCount() == 0) continue;
    std::string text = "X " + items.GetItemName(id) + ":";
    for (const BRANCH_CONDITION& c : branching->Conditions()) {
      // Conditions keep their order inside the brackets, because that order is part of the model.
      // A condition A explained as "new" with the execute text "run" comes out as [A|new|run].
      text += " [" + c.expression + "|" + c.explanation + "|" + c.execute + "]";
    }
    sorted.push_back(text);
  }
  // The X lines were added in id order, so they have to be sorted in with the others before the
  // text can be compared.
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  for (const std::string& line : sorted) out += line + "\n";
  return out;
}

// The model after a layout, which takes the titles of screens and screen groups from their files.
std::string Snapshot(UndoCourse& c) {
  c.Boxes();
  return FullDump(c.Flow());
}

// Deletes the boxes of the items in order as one step of `type`, each recorded before it goes.
void DeleteAsStep(UndoCourse& c, int type, const std::vector<std::uint32_t>& ids) {
  // The step stays open over the whole loop, so several removals become one entry in the history.
  // The function returns void because the ASSERT macros need that; a failure in here leaves only
  // this helper, and the calling test goes on.
  c.Recorder().BeginStep(type);
  for (std::uint32_t id : ids) {
    // The box is looked up afresh for each item, since the previous deletion changed the flow and
    // a box pointer taken earlier might no longer be valid.
    DOSuperC* box = c.Boxes().FindBoxOfItem(id);
    ASSERT_NE(box, nullptr);
    // The place of the box is read from the flow as it stands now, with the earlier items of the
    // list already gone. The recorded places therefore fit only if undo puts the items back in the
    // reverse order.
    c.Recorder().RecordRemovedBox(*box);
    ASSERT_EQ(c.Boxes().DeletePart(box), 1);
  }
  c.Recorder().EndStep(true);
  c.Boxes();
}

// Inserts an existing object at a junction the way a paste or insertion records it.
std::uint32_t InsertRecorded(UndoCourse& c, DONodeC* junction, const std::string& name, const std::string& title,
                             const ConditionCopyList* copies = nullptr) {
  const std::uint32_t id = c.chart.GetBoxManager(0)->InsertPart(copies != nullptr ? kBoxScreen : 13, junction, 0, name,
                                                                title, copies, "", 0, 0);
  // An insertion is recorded after it is made, the opposite of a removal, because the record is
  // taken from the new item. If no item has the returned id, nothing is recorded and the caller
  // has to check the result.
  if (DDSuperC* item = c.Item(id)) c.Recorder().RecordBox(*item);
  return id;
}

// Runs one branch-condition edit the way the dialogs record it: the script edits the working copy,
// recording each change, then the copy is applied to the flow.
using ConditionEdit = std::function<void(DDBranchC& copy, FlowIdList& deleted, FlowUndoRecorderI& undo)>;
void EditConditionsAsStep(UndoCourse& c, std::uint32_t id, const ConditionEdit& script) {
  DDBranchC* item = c.Branching(id);
  ASSERT_NE(item, nullptr);
  c.Recorder().BeginStep(kUndoConditions);
  // The target has to be the first record of a conditions step, since replay does nothing when
  // another type stands there. The script's own records therefore start at records[1].
  c.Recorder().RecordTargetBox(*item);
  DDBranchC copy(*item);
  // Collects the destination lines of the conditions the script deletes. A condition without a
  // line of its own is entered as 0.
  FlowIdList deleted;
  script(copy, deleted, c.Recorder());
  // Until this call the flow is unchanged, as the script worked on the copy. The call has to come
  // before the step is closed, so that whatever it records belongs to the same step.
  c.chart.ApplyConditionEdit(item, copy, deleted);
  c.Recorder().EndStep(true);
  c.Boxes();
}

// Undo gives `before`, redo `after`, and once more each.
void ExpectUndoRedo(UndoCourse& c, const std::string& before, const std::string& after) {
  // Must be called with the flow in its `after` state and leaves it there. Tests that want to look
  // at the undone state call OnEditUndo once more afterwards.
  const int index = c.History().GetCurrentIndex();
  ASSERT_TRUE(c.control.CanUndo());
  EXPECT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(Snapshot(c), before);
  ExpectModelRules(c.Flow());
  ASSERT_TRUE(c.control.CanRedo());
  EXPECT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(Snapshot(c), after);
  ExpectModelRules(c.Flow());
  EXPECT_EQ(c.History().GetCurrentIndex(), index);
  // The second round starts from a flow that was itself rebuilt by replay, with new item ids. It
  // fails if a record still depends on an id from the first time.
  EXPECT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(Snapshot(c), before);
  EXPECT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(Snapshot(c), after);
}

TEST(FlowUndo, ThreeDeletedBoxesComeBackInOrderAndPlaceAndGoAgainOnRedo) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t branch = build.Add(kFlowBranch, "B0000001", "branch");
  build.Add(kFlowScreen, "d0000032", "two");
  const std::uint32_t s3 = build.Add(kFlowScreen, "d0000033", "three");
  build.FirstArm(branch, "A", false);
  build.Arm(branch, "B", s3, kFlowScreen, "d0000034", "held");
  c.Branching(branch)->SetConditionExplain(1, "to held");
  const std::string before = Snapshot(c);

  // Arm B returns to s3, so this order first removes the return point of an arm, then the branch
  // with its arms, and last a plain screen. Undo has to bring back s1, the branch and s3 in that
  // order.
  DeleteAsStep(c, kUndoDelete, {s3, branch, s1});
  const std::string after = Snapshot(c);
  EXPECT_EQ(after.substr(0, after.find('\n') + 1), "L0 owner=- ret=- end=0: S d0000032 E\n");
  // The two lines left are the L line and the T line of the main line. No arm, returning line or
  // condition has survived the removal of the branch.
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2);
  ASSERT_EQ(c.History().GetStepCount(), 1);
  EXPECT_EQ(c.History().GetStep(0)->records.size(), 3u);

  // Both logs are emptied so that the checks below see only what the undo itself causes.
  c.main.sent.clear();
  c.view.calls.clear();
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(Snapshot(c), before);
  ExpectModelRules(c.Flow());
  // The selection went first; the tree and every flowchart view were told afterwards.
  ASSERT_FALSE(c.view.calls.empty());
  EXPECT_EQ(c.view.calls.front(), "clear");
  ASSERT_GE(c.main.sent.size(), 2u);
  EXPECT_EQ(c.main.sent[c.main.sent.size() - 2].message, UM_REBUILD_COURSE_TREE);
  EXPECT_EQ(c.main.sent.back().message, UM_BROADCAST_TO_VIEWS);
  EXPECT_EQ(c.main.sent.back().wparam, UM_VIEW_RELOAD_FLOW);
  // The index names the last step that is still applied, and -1 means none is. The step itself
  // stays in the history, which is what makes the redo possible.
  EXPECT_EQ(c.History().GetCurrentIndex(), -1);
  EXPECT_FALSE(c.control.CanUndo());
  EXPECT_EQ(c.History().GetStepCount(), 1);

  ASSERT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(Snapshot(c), after);
  ExpectUndoRedo(c, before, after);
}

TEST(FlowUndo, TheOnlyOtherConditionOfABranchComesBackOnANewEmptyArm) {
  struct Case {
    const char* expression;
    int recorded_index;
  };
  // Both spellings of "Other" count as the special condition, while Z does so only as a capital.
  // The lower-case "z" is an ordinary condition and is recorded under its real index, 0.
  const Case cases[] = {{"Other", kOnlyOtherCondition}, {"OTHER", kOnlyOtherCondition}, {"Z", kOnlyOtherCondition},
                        {"z", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expression);
    UndoCourse c;
    FlowBuilder build(c.Flow());
    const std::uint32_t branch = build.Add(kFlowBranch, "B0000001", "branch");
    build.Add(kFlowScreen, "d0000032", "two");
    build.FirstArm(branch, k.expression, false);
    const std::string before = Snapshot(c);

    EditConditionsAsStep(c, branch, [](DDBranchC& copy, FlowIdList& deleted, FlowUndoRecorderI& undo) {
      // The record reads the condition out of the copy, so it has to be made before
      // DeleteCondition removes it.
      undo.RecordDeleteBranchCondition(copy, 0);
      copy.DeleteCondition(0);
      deleted.push_back(0);
    });
    EXPECT_EQ(c.Branching(branch)->GetConditionCount(), 0);
    const auto& record = dynamic_cast<const UNDOREDO_DELETE_BRANCH_CONDITION&>(*c.History().GetStep(0)->records[1]);
    EXPECT_EQ(record.index, k.recorded_index);
    const std::string after = Snapshot(c);
    ExpectUndoRedo(c, before, after);
    // ExpectUndoRedo leaves the step redone, so one more undo is needed to look at the restored
    // condition. A line count of 1 and destination 0 show that it came back without a line of its
    // own.
    ASSERT_TRUE(c.control.OnEditUndo());
    EXPECT_EQ(c.Flow().LineMan().GetLineCount(), 1);
    EXPECT_EQ(c.Branching(branch)->Conditions()[0].destination, 0u);
  }
}

TEST(FlowUndo, ADeletedConditionsArmBringsBackItsFirstItemByIdAndTitle) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t s2 = build.Add(kFlowScreen, "d0000032", "two");
  build.Add(kFlowScreen, "d0000033", "three");
  build.FirstArm(s1, "A", false);
  const std::uint32_t arm = build.Arm(s1, "B", s2, kFlowSubFlow, "f0000040", "why");
  // The arm came back lower down than its default place.
  c.Boxes().ConnectArm(arm, c.JunctionBefore(c.ByName("d0000033")));
  const std::string before = Snapshot(c);
  ASSERT_NE(before.find("f0000040=why"), std::string::npos);

  EditConditionsAsStep(c, s1, [&](DDBranchC& copy, FlowIdList& deleted, FlowUndoRecorderI& undo) {
    undo.RecordDeleteBranchCondition(copy, 1);
    copy.DeleteCondition(1);
    // Naming the arm's line here makes the edit remove the line together with the sub-flow on it,
    // which is why the record has to keep that item's name and title.
    deleted.push_back(arm);
  });
  const std::string after = Snapshot(c);
  EXPECT_EQ(c.ByName("f0000040"), 0u);
  const auto& record = dynamic_cast<const UNDOREDO_DELETE_BRANCH_CONDITION&>(*c.History().GetStep(0)->records[1]);
  EXPECT_EQ(record.itemName, "f0000040");
  EXPECT_EQ(record.itemTitle, "why");
  // The return is recorded as a line index and a position on that line: the main line, at the
  // junction before the third screen.
  EXPECT_EQ(record.rejoinLine, 0);
  EXPECT_EQ(record.rejoinPosition, 2);
  ExpectUndoRedo(c, before, after);
}

TEST(FlowUndo, ADeletedConditionThatTookTheNextItemGetsItBack) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t d = build.Add(kFlowScreen, "d0000031", "decision");
  build.Add(kFlowScreen, "d0000032", "taken");
  build.Add(kFlowScreen, "d0000033", "after");
  build.FirstArm(d, "A", true);
  build.Arm(d, "B", c.ByName("d0000033"), kFlowScreen, "d0000034", "held");
  const std::string before = Snapshot(c);

  EditConditionsAsStep(c, d, [](DDBranchC& copy, FlowIdList& deleted, FlowUndoRecorderI& undo) {
    undo.RecordDeleteBranchCondition(copy, 0);
    copy.DeleteCondition(0);
    deleted.push_back(0);
  });
  const std::string after = Snapshot(c);
  EXPECT_EQ(c.ByName("d0000032"), 0u);
  ExpectUndoRedo(c, before, after);
  ASSERT_TRUE(c.control.OnEditUndo());
  // The flag has to come back with the item. Otherwise d0000032 would stand in its old place but
  // no longer belong to condition A.
  EXPECT_EQ(c.Branching(d)->GetBranchData(), 1);
}

TEST(FlowUndo, TheReturnPointOfADecisionsArmsComesBackWithItsFlagClear) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t d = build.Add(kFlowScreen, "d0000031", "decision");
  // This item stands directly after the decision, just where an item held by the first arm would
  // stand. Putting it back must not make it one, so the flag is expected to stay 0.
  const std::uint32_t back = build.Add(kFlowScreen, "d0000032", "return");
  build.Add(kFlowScreen, "d0000033", "after");
  build.FirstArm(d, "A", false);
  build.Arm(d, "B", back);
  build.Arm(d, "C", back);
  const std::string before = Snapshot(c);
  ASSERT_NE(before.find("R d0000032: L1 L2"), std::string::npos);

  DeleteAsStep(c, kUndoDelete, {back});
  const std::string after = Snapshot(c);
  // With their return point gone, both arms fall through to the next main-line item. Undo has to
  // move them back to d0000032 as well as restore the item.
  EXPECT_NE(after.find("R d0000033: L1 L2"), std::string::npos);
  ExpectUndoRedo(c, before, after);
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Branching(d)->GetBranchData(), 0);
}

TEST(FlowUndo, AnArmThatEndsKeepsItsEndWhenItsReturnItemComesBack) {
  const int kinds[] = {kLineEndReturn, kLineEndJump, kLineEndFinish};
  for (int kind : kinds) {
    SCOPED_TRACE(kind);
    UndoCourse c;
    FlowBuilder build(c.Flow());
    const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
    const std::uint32_t s2 = build.Add(kFlowScreen, "d0000032", "two");
    build.Add(kFlowScreen, "d0000033", "three");
    build.FirstArm(s1, "A", false);
    const std::uint32_t arm = build.Arm(s1, "B", s2);
    const std::uint32_t open_arm = build.Arm(s1, "C", s2);
    // A jump is the only kind tested here that names a target. The number is 0 for the end of the
    // course and 2 for the other kinds.
    const std::string target = kind == kLineEndJump ? "f0000078" : "";
    ASSERT_EQ(c.Boxes().SetLineEnd(arm, target, kind == kLineEndFinish ? 0 : 2, kind), 1);
    const std::string before = Snapshot(c);
    // The arm with a special end, L1, is still listed as returning to the second screen, beside
    // the open arm L2. Restoring that screen has to reattach both lines without wiping the end of
    // L1.
    ASSERT_NE(before.find("R d0000032: L1 L2"), std::string::npos) << before;

    DeleteAsStep(c, kUndoDelete, {s2});
    const std::string after = Snapshot(c);
    ExpectUndoRedo(c, before, after);
    ASSERT_TRUE(c.control.OnEditUndo());
    std::uint16_t end_kind = 0;
    c.Flow().LineMan().GetLineEnd(arm, nullptr, nullptr, &end_kind);
    EXPECT_EQ(end_kind, kind);
    // The arms were never deleted, so their line ids still hold. The screen was, so it has to be
    // found by name to get its new id.
    EXPECT_EQ(c.Flow().LineMan().GetLineReturn(open_arm), static_cast<std::int32_t>(c.ByName("d0000032")));
  }
}

TEST(FlowUndo, AMoveIsUndoneAndRedoneInOneStep) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t mover = build.Add(kFlowScreen, "d0000031", "mover");
  build.Add(kFlowScreen, "d0000032", "two");
  const std::uint32_t s3 = build.Add(kFlowScreen, "d0000033", "three");
  build.Add(kFlowScreen, "d0000034", "four");
  build.FirstArm(s3, "A", false);
  build.Arm(s3, "B", c.ByName("d0000034"));
  const std::string before = Snapshot(c);

  // A move is recorded as two steps, a removal and an insertion, and the user has to see it as
  // one. One undo therefore takes the index from 1 to -1, and one redo takes it from -1 back to 1.
  DeleteAsStep(c, kUndoMoveRemove, {mover});
  c.Recorder().BeginStep(kUndoMoveInsert);
  // An insertion step has to open with this record, as replay does nothing without it. The tests
  // pass 0 for a plain insertion and 1 for one that wraps.
  c.Recorder().RecordOtherFlow(0);
  ASSERT_NE(InsertRecorded(c, c.JunctionBefore(c.ByName("d0000034")), "d0000031", "mover"), 0u);
  c.Recorder().EndStep(true);
  const std::string after = Snapshot(c);
  ASSERT_NE(after, before);
  ASSERT_EQ(c.History().GetStepCount(), 2);

  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(Snapshot(c), before);
  EXPECT_EQ(c.History().GetCurrentIndex(), -1);
  ASSERT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(Snapshot(c), after);
  EXPECT_EQ(c.History().GetCurrentIndex(), 1);
  EXPECT_FALSE(c.control.CanRedo());
  ExpectUndoRedo(c, before, after);
}

TEST(FlowUndo, AMoveWhoseInsertionWrapsIsUndoneAndRedoneInOneStep) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t a = build.Add(kFlowScreen, "d0000031", "a");
  const std::uint32_t after_a = build.Add(kFlowScreen, "d0000032", "after");
  const std::uint32_t mover = build.Add(kFlowScreen, "d0000035", "mover");
  build.FirstArm(a, "A", false);
  const std::uint32_t arm = build.Arm(a, "B", after_a, kFlowScreen, "d0000033", "held");
  const std::string before = Snapshot(c);

  DeleteAsStep(c, kUndoMoveRemove, {mover});
  // The paste finds the arm occupied: its step becomes an insertion that wraps.
  c.Recorder().BeginStep(kUndoMoveInsert);
  // The type is changed while the step is open, so the history holds a move removal followed by an
  // ordinary insertion. Undo still has to treat the two as one move and take the index straight to
  // -1.
  c.Recorder().SetStepType(kUndoInsert);
  c.Recorder().RecordOtherFlow(1);
  c.Boxes();
  const std::uint32_t group =
      c.chart.GetBoxManager(0)->InsertPart(13, c.Junction(arm, 0), 1, "d0000035", "mover", nullptr, "", 0, 0);
  ASSERT_NE(group, 0u);
  c.Recorder().EndStep(true);
  const std::string group_id = c.Flow().DataMan().GetItemName(group);
  const std::string after = Snapshot(c);
  // The group has taken the place of the held screen as the first member of the arm.
  EXPECT_NE(after.find("T L1: " + group_id + "="), std::string::npos) << after;
  ASSERT_EQ(c.History().GetStepCount(), 2);
  const UNDO_STEP& wrap = *c.History().GetStep(1);
  ASSERT_EQ(wrap.records.size(), 3u);
  // The item taken over is recorded where it stood: where the group now stands.
  const auto& taken = dynamic_cast<const UNDOREDO_INSERT_BOX&>(*wrap.records[2]);
  EXPECT_EQ(taken.name, "d0000033");
  EXPECT_EQ(taken.lineIndex, 1);
  EXPECT_EQ(taken.position, 0);

  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(Snapshot(c), before);
  EXPECT_EQ(c.History().GetCurrentIndex(), -1);
  ASSERT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(Snapshot(c), after);
  EXPECT_EQ(c.History().GetCurrentIndex(), 1);
  ExpectUndoRedo(c, before, after);
  ExpectModelRules(c.Flow());
}

TEST(FlowUndo, AWrapBelowADecisionIsTakenBackWithoutWrappingAgain) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t d = build.Add(kFlowScreen, "d0000031", "decision");
  build.Add(kFlowScreen, "d0000032", "taken");
  build.Add(kFlowScreen, "d0000034", "next");
  build.FirstArm(d, "A", true);
  // Arm B returns to the end of the line, so the screens after the decision are passed by both the
  // wrapped item and the one behind it.
  build.Arm(d, "B", build.end());
  const std::string before = Snapshot(c);

  c.Recorder().BeginStep(kUndoInsertExisting);
  c.Recorder().RecordOtherFlow(1);
  c.Boxes();
  // The junction directly after the decision lies ahead of the item its first arm holds, so the
  // insertion wraps. Putting "taken" back on undo, or the group on redo, happens at this same spot
  // and could set off another wrap.
  const std::uint32_t group =
      c.chart.GetBoxManager(0)->InsertPart(13, c.Junction(0, 1), 0, "d0000001", "existing", nullptr, "", 1, 0);
  ASSERT_NE(group, 0u);
  c.Recorder().EndStep(true);
  const std::string group_id = c.Flow().DataMan().GetItemName(group);
  const std::string after = Snapshot(c);
  auto files = [&] {
    return std::distance(std::filesystem::directory_iterator(c.course.native()), std::filesystem::directory_iterator());
  };
  // Counted after the wrap has made its group but before any replay. A group made by the replay
  // would show up as another file in the course folder, and the main line would carry a different
  // name from group_id.
  const auto files_before = files();
  ExpectUndoRedo(c, before, after);
  EXPECT_EQ(c.Branching(d)->GetBranchData(), 1);
  EXPECT_EQ(c.Flow().DataMan().GetItemName(c.Flow().LineMan().GetMemberAt(0, d, 1)), group_id);
  // No further screen group was made on the way.
  EXPECT_EQ(files(), files_before);
}

TEST(FlowUndo, PastedAndInsertedPartsGoOnUndoAndComeBackOnRedo) {
  struct Case {
    const char* name;
    int type;
    bool with_conditions;
  };
  const Case cases[] = {{"paste", kUndoPaste, true},
                        {"drag copy", kUndoDragCopy, false},
                        {"insertion", kUndoInsert, false},
                        {"existing object", kUndoInsertExisting, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UndoCourse c;
    FlowBuilder build(c.Flow());
    const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
    const std::uint32_t s2 = build.Add(kFlowScreen, "d0000032", "two");
    build.FirstArm(s1, "A", false);
    build.Arm(s1, "B", s2);
    const std::string before = Snapshot(c);

    c.Recorder().BeginStep(k.type);
    c.Recorder().RecordOtherFlow(0);
    // The two conditions cover both kinds of copy: Q brings an item of its own for its arm, while
    // P has the word NULL in place of both name and title.
    ConditionCopyList copies{{"P", "p", "", "NULL", "NULL"}, {"Q", "q", "", "d0000045", "on arm"}};
    ASSERT_NE(InsertRecorded(c, c.JunctionBefore(s2), "d0000041", "first", k.with_conditions ? &copies : nullptr), 0u);
    if (k.type == kUndoPaste || k.type == kUndoDragCopy) {
      // The second part goes in before the first, so its place depends on the first being there.
      // Redo has to insert the parts in the recorded order, and undo has to remove both.
      ASSERT_NE(InsertRecorded(c, c.JunctionBefore(c.ByName("d0000041")), "d0000042", "second"), 0u);
    }
    c.Recorder().EndStep(true);
    const std::string after = Snapshot(c);
    ASSERT_NE(after, before);
    // One leading record plus one for each inserted part: 1 + 2 for a paste or drag copy, 1 + 1
    // otherwise. The conditions copied with the first part add no record of their own.
    const int expected_records = k.type == kUndoPaste || k.type == kUndoDragCopy ? 3 : 2;
    EXPECT_EQ(static_cast<int>(c.History().GetStep(0)->records.size()), expected_records);
    ExpectUndoRedo(c, before, after);
  }
}

TEST(FlowUndo, TheEndOfAnArmComesBackAndGoesAgain) {
  struct Case {
    const char* name;
    int kind;  // 0 joins the junction before the third screen
    std::string text;
    int number;
    int first_kind;  // a line end set before the step
  };
  const Case cases[] = {{"joined lower down", 0, "", 0, 0},
                        {"end of course", kLineEndFinish, "", 0, 0},
                        {"jump", kLineEndJump, "f0000077", 2, 0},
                        {"return", kLineEndReturn, "", 3, 0},
                        {"line end removed", kLineEndRemoved, "", 0, kLineEndFinish},
                        {"return replaces a jump", kLineEndReturn, "", 1, kLineEndJump}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UndoCourse c;
    FlowBuilder build(c.Flow());
    const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
    const std::uint32_t s2 = build.Add(kFlowScreen, "d0000032", "two");
    const std::uint32_t s3 = build.Add(kFlowScreen, "d0000033", "three");
    build.FirstArm(s1, "A", false);
    const std::uint32_t arm = build.Arm(s1, "B", s2);
    DFlowBoxManC& boxes = c.Boxes();
    if (k.first_kind != 0) {
      const bool jump = k.first_kind == kLineEndJump;
      // The two cases with a first_kind start from an arm that already has a special end, so undo
      // has to restore that end and not just clear the new one.
      ASSERT_EQ(boxes.SetLineEnd(arm, jump ? "f0000078" : "", jump ? 5 : 0, k.first_kind), 1);
    }
    const std::string before = Snapshot(c);

    c.Recorder().BeginStep(kUndoDestination);
    if (k.kind == 0) {
      DONodeC* junction = c.JunctionBefore(s3);
      // Recorded before the arm is connected, while the old return can still be read from the
      // flow. The other branch keeps the same order.
      c.Recorder().RecordChangeDestination(arm, junction, "", 0, 0);
      ASSERT_EQ(c.Boxes().ConnectArm(arm, junction), 1);
    } else {
      c.Boxes();
      c.Recorder().RecordChangeDestination(arm, c.Junction(arm, -1), k.text, k.number, k.kind);
      // kLineEndRemoved exists for the record only. The flow itself is given 0, the value that
      // stands for no special end.
      ASSERT_EQ(c.Boxes().SetLineEnd(arm, k.text, k.number, k.kind == kLineEndRemoved ? 0 : k.kind), 1);
    }
    c.Recorder().EndStep(true);
    // Unlike a paste or a conditions step, a destination step has no leading record; its single
    // record carries the whole change.
    ASSERT_EQ(c.History().GetStep(0)->records.size(), 1u);
    const std::string after = Snapshot(c);
    ASSERT_NE(after, before);
    ExpectUndoRedo(c, before, after);
  }
}

TEST(FlowUndo, ABranchConditionEditIsTakenBackAsAWhole) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t s2 = build.Add(kFlowScreen, "d0000032", "two");
  build.FirstArm(s1, "A", false);
  build.Arm(s1, "B", s2, kFlowScreen, "d0000035", "on B");
  c.Branching(s1)->SetConditionExplain(0, "old");
  const std::string before = Snapshot(c);

  EditConditionsAsStep(c, s1, [](DDBranchC& copy, FlowIdList&, FlowUndoRecorderI& undo) {
    // Changes of text are recorded before they are made, so that the old text can still be read
    // from the copy. The added condition is recorded after AddCondition, because its record needs
    // the index it was given.
    undo.RecordChangeConditionExplain(copy, 0, "new");
    copy.SetConditionExplain(0, "new");
    undo.RecordChangeConditionExpression(copy, 1, "B2");
    copy.SetConditionExpression(1, "B2");
    undo.RecordChangeConditionExecute(copy, 0, "run");
    copy.SetConditionExecute(0, "run");
    copy.AddCondition("C", "c", "", kNoLine);
    undo.RecordAddBranchCondition(copy, "C", "c", "", kNoLine);
    // The order A, B2, C becomes A, C, B2, as the dump below shows. The move is recorded after the
    // addition, so redo must replay the records in this order for index 2 to exist.
    undo.RecordMoveBranchCondition(2, 1);
    copy.MoveCondition(2, 1);
  });
  const std::string after = Snapshot(c);
  EXPECT_NE(after.find("X d0000031: [A|new|run] [C|c|] [B2|"), std::string::npos) << after;
  const auto& add = dynamic_cast<const UNDOREDO_ADD_BRANCH_CONDITION&>(*c.History().GetStep(0)->records[4]);
  EXPECT_EQ(add.index, 2);
  ExpectUndoRedo(c, before, after);
}

// A condition renamed from A to A2 while a new condition A is put before it, and a second new
// condition after them: both new conditions stay conditions of their own on redo, and undo takes
// away each new one, not the other new one that shares its arm-to-be.
TEST(FlowUndo, NewConditionsAreAppendedOnRedoAndTakenBackOneByOne) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t s2 = build.Add(kFlowScreen, "d0000032", "two");
  build.FirstArm(s1, "A", false);
  build.Arm(s1, "B", s2, kFlowScreen, "d0000035", "on B");
  const std::string before = Snapshot(c);

  EditConditionsAsStep(c, s1, [](DDBranchC& copy, FlowIdList&, FlowUndoRecorderI& undo) {
    // The list goes from A, B to A, B, A; moving 2 to 0 puts the new A first; renaming index 1
    // turns the old A into A2; and C is appended at index 3. Midway two conditions are called A,
    // so replay cannot tell them apart by expression alone.
    copy.AddCondition("A", "new a", "", kNoLine);
    undo.RecordAddBranchCondition(copy, "A", "new a", "", kNoLine);
    undo.RecordMoveBranchCondition(2, 0);
    copy.MoveCondition(2, 0);
    undo.RecordChangeConditionExpression(copy, 1, "A2");
    copy.SetConditionExpression(1, "A2");
    copy.AddCondition("C", "c", "", kNoLine);
    undo.RecordAddBranchCondition(copy, "C", "c", "", kNoLine);
    // A move onto its own place is recorded as well and must do no harm in either direction.
    undo.RecordMoveBranchCondition(3, 3);
    copy.MoveCondition(3, 3);
  });
  const std::string after = Snapshot(c);
  EXPECT_NE(after.find("[A|new a|] [A2|"), std::string::npos) << after;
  EXPECT_NE(after.find("[C|c|]"), std::string::npos) << after;
  // Counting from the target at 0, the records are add A, move, rename, add C, move, so the second
  // addition is record 4.
  const auto& second = dynamic_cast<const UNDOREDO_ADD_BRANCH_CONDITION&>(*c.History().GetStep(0)->records[4]);
  EXPECT_EQ(second.index, 3) << "the record names the condition just appended";
  ExpectUndoRedo(c, before, after);
}

TEST(FlowUndo, TitlesComeBackInTheModelAndInTheTreeMessage) {
  UndoCourse c;
  c.MakeScreen("d0000031", "one");
  FlowBuilder build(c.Flow());
  const std::uint32_t screen = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t branch = build.Add(kFlowBranch, "B0000001", "branch");
  DFlowBoxManC& boxes = c.Boxes();

  // The screen group's own title.
  c.dialogs.names.push_back({true, "new name"});
  ASSERT_TRUE(c.chart.Rename());
  c.Flow().SetTitle("new name");
  c.chart.RenameObject("f0000050", "new name");
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Flow().GetTitle(), "f0000050");
  EXPECT_EQ(c.chart.GetDocName(), "f0000050");
  ASSERT_EQ(c.main.Count(UM_TREE_RENAME_OBJECT), 2);
  // The search runs from the end because the log still holds the message from the rename itself;
  // the undo's message is the later of the two.
  auto rename = std::find_if(c.main.sent.rbegin(), c.main.sent.rend(),
                             [](const SentMessage& m) { return m.message == UM_TREE_RENAME_OBJECT; });
  EXPECT_EQ(rename->wtext, "f0000050");
  EXPECT_EQ(rename->ltext, "f0000050");
  ASSERT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(c.Flow().GetTitle(), "new name");
  EXPECT_EQ(c.chart.GetDocName(), "new name");

  // A branch's title: the item, its box and the tree.
  c.dialogs.names.push_back({true, "renamed"});
  ASSERT_EQ(c.Boxes().RenamePart(c.BoxOf(branch)), 1);
  c.main.sent.clear();
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Item(branch)->GetTitle(), "branch");
  EXPECT_EQ(c.BoxOf(branch)->GetLabel(), "branch");
  ASSERT_EQ(c.main.Count(UM_TREE_RENAME_SAME_NAMED), 1);
  auto same = std::find_if(c.main.sent.begin(), c.main.sent.end(),
                           [](const SentMessage& m) { return m.message == UM_TREE_RENAME_SAME_NAMED; });
  // The message names the flow, the item and the title being replaced, and the second text carries
  // the title to restore. For an undo the replaced title is therefore the newer one, "renamed".
  EXPECT_EQ(same->wtext, "f0000050|B0000001|renamed");
  EXPECT_EQ(same->ltext, "branch");
  ASSERT_TRUE(c.control.OnEditRedo());
  EXPECT_EQ(c.Item(branch)->GetTitle(), "renamed");
  EXPECT_EQ(c.BoxOf(branch)->GetLabel(), "renamed");

  // A screen's title lives in its page too, and survives the next layout.
  c.ui.QueueAnswer(IDOK);
  c.dialogs.names.push_back({true, "two"});
  ASSERT_EQ(boxes.RenamePart(c.BoxOf(screen)), 1);
  ASSERT_TRUE(c.control.OnEditUndo());
  // A layout takes screen titles from their files. If undo restored only the item and not the
  // page, this call would bring "two" back into the model.
  c.Boxes();
  EXPECT_EQ(GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, "d0000031")->GetTitle(), "one");
  EXPECT_EQ(c.Item(screen)->GetTitle(), "one");
  EXPECT_EQ(c.BoxOf(screen)->GetLabel(), "one");
  ASSERT_TRUE(c.control.OnEditRedo());
  c.Boxes();
  EXPECT_EQ(c.Item(screen)->GetTitle(), "two");
}

TEST(FlowUndo, AStepWhoseFirstRecordHasTheWrongTypeChangesNothingButTheIndex) {
  struct Case {
    const char* name;
    std::function<void(UndoCourse&, std::uint32_t s1)> record;
  };
  // Each step here has a first record that its type does not accept. Undo and redo must still
  // succeed and move the index, so that such a step does not block the ones before it, but the
  // flow must stay as it is.
  const Case cases[] = {
      {"paste without its first record",
       [](UndoCourse& c, std::uint32_t s1) {
         c.Recorder().BeginStep(kUndoPaste);
         InsertRecorded(c, c.JunctionBefore(s1), "d0000041", "pasted");
         c.Recorder().EndStep(true);
       }},
      {"insertion without its first record",
       [](UndoCourse& c, std::uint32_t s1) {
         c.Recorder().BeginStep(kUndoInsertExisting);
         InsertRecorded(c, c.JunctionBefore(s1), "d0000041", "inserted");
         c.Recorder().EndStep(true);
       }},
      {"conditions without their target",
       [](UndoCourse& c, std::uint32_t s1) {
         DDBranchC* item = c.Branching(s1);
         c.Recorder().BeginStep(kUndoConditions);
         DDBranchC copy(*item);
         c.Recorder().RecordDeleteBranchCondition(copy, 1);
         // The same deletion is recorded twice so that a valid record remains behind the one
         // standing in the target's place. Replay has to stop at the first record and must not act
         // on the second.
         c.Recorder().RecordDeleteBranchCondition(copy, 1);
         copy.DeleteCondition(1);
         // The destination is read from the flow's own item, since the copy has already lost the
         // condition.
         c.chart.ApplyConditionEdit(item, copy, FlowIdList{item->Conditions()[1].destination});
         c.Recorder().EndStep(true);
       }},
      {"screen group title with an item's record",
       [](UndoCourse& c, std::uint32_t s1) {
         c.Recorder().BeginStep(kUndoItemRename);
         c.Recorder().RecordItemRename(*c.Item(s1), "one", "uno");
         // A record that does not suit the step's type is dropped when it is made, so it is
         // recorded under the matching type and the type is switched afterwards.
         c.Recorder().SetStepType(kUndoFlowRename);
         c.Recorder().EndStep(true);
         c.Item(s1)->SetTitle("uno");
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UndoCourse c;
    FlowBuilder build(c.Flow());
    const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
    build.Add(kFlowScreen, "d0000032", "two");
    build.FirstArm(s1, "A", false);
    build.Arm(s1, "B", build.end());
    c.Boxes();
    k.record(c, s1);
    ASSERT_EQ(c.History().GetStepCount(), 1);
    const std::string after = Snapshot(c);
    ASSERT_TRUE(c.control.OnEditUndo());
    EXPECT_EQ(Snapshot(c), after);
    EXPECT_EQ(c.History().GetCurrentIndex(), -1);
    EXPECT_TRUE(c.control.CanRedo());
    ASSERT_TRUE(c.control.OnEditRedo());
    EXPECT_EQ(Snapshot(c), after);
    EXPECT_EQ(c.History().GetCurrentIndex(), 0);
  }
}

TEST(FlowUndo, HistoryRules) {
  UndoCourse c;
  DFlowUndoRedoC& h = c.History();
  auto rename = [&](const std::string& from, const std::string& to) {
    // This only writes history and leaves the document's title alone, so the name changes checked
    // below come from the replay.
    h.BeginStep(kUndoFlowRename);
    h.RecordFlowRename("f0000050", from, to);
    h.EndStep(true);
  };
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());

  // Records outside their step types, or without a step, are dropped.
  h.RecordFlowRename("f0000050", "a", "b");
  h.BeginStep(kUndoDelete);
  h.RecordFlowRename("f0000050", "a", "b");
  h.RecordOtherFlow(0);
  EXPECT_TRUE(h.IsPending());
  // Both records were refused, yet the step is kept: EndStep(true) stores a step even when it is
  // empty. It counts as the first of the three steps below.
  h.EndStep(true);
  ASSERT_EQ(h.GetStepCount(), 1);
  EXPECT_TRUE(h.GetStep(0)->records.empty());
  // A step opened inside another adds to it; a dropped step leaves nothing.
  h.BeginStep(kUndoFlowRename);
  // The inner call changes neither the type nor any nesting depth. The step keeps the flow rename
  // type, and a single EndStep closes it, which is why nothing is pending afterwards.
  h.BeginStep(kUndoItemRename);
  h.RecordFlowRename("f0000050", "a", "b");
  h.EndStep(false);
  EXPECT_EQ(h.GetStepCount(), 1);
  EXPECT_FALSE(h.IsPending());

  rename("a", "b");
  rename("b", "c");
  ASSERT_EQ(h.GetStepCount(), 3);
  EXPECT_EQ(h.GetStep(2)->type, kUndoFlowRename);
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.chart.GetDocName(), "b");
  EXPECT_TRUE(c.control.CanRedo());
  // A new step after an undo drops what could have been redone.
  rename("b", "d");
  EXPECT_FALSE(c.control.CanRedo());
  // The count is again 3: the empty step, a to b, and b to d, which has replaced the undone b to
  // c.
  ASSERT_EQ(h.GetStepCount(), 3);
  EXPECT_EQ(static_cast<const UNDOREDO_CHANGE_FLOW_EXPLAIN&>(*h.GetStep(2)->records[0]).newTitle, "d");

  // Nothing is recorded while locked.
  h.SetLock(1);
  h.BeginStep(kUndoFlowRename);
  // BeginStep is ignored under the lock, so no step is open and no matching EndStep is needed.
  EXPECT_FALSE(h.IsPending());
  h.SetLock(0);

  // The course clean-up empties the history.
  c.control.OnAfterCleanup();
  EXPECT_FALSE(c.control.CanUndo());
  EXPECT_FALSE(c.control.CanRedo());
  EXPECT_EQ(h.GetCurrentIndex(), -1);
  EXPECT_FALSE(c.control.OnEditUndo());
  EXPECT_FALSE(c.control.OnEditRedo());
}

TEST(FlowUndo, NothingIsRecordedWhileAStepIsReplayed) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
  build.Add(kFlowScreen, "d0000032", "two");
  DeleteAsStep(c, kUndoDelete, {s1});
  std::vector<bool> pending;
  // The view is cleared as part of each replay, so this handler runs in the middle of undo and
  // redo and tries to record a complete step there.
  c.view.on_clear = [&] {
    // Whatever the view starts while the replay runs stays out of the history.
    c.History().BeginStep(kUndoFlowRename);
    pending.push_back(c.History().IsPending());
    c.History().RecordFlowRename("f0000050", "a", "b");
    c.History().EndStep(true);
  };
  ASSERT_TRUE(c.control.OnEditUndo());
  ASSERT_TRUE(c.control.OnEditRedo());
  // At least one call for the undo and one for the redo. Without this check the test would also
  // pass if the handler never ran.
  EXPECT_GE(pending.size(), 2u);
  EXPECT_EQ(std::count(pending.begin(), pending.end(), true), 0);
  EXPECT_EQ(c.History().GetStepCount(), 1);
  EXPECT_EQ(c.History().IsLocked(), 0);
  // The handler holds a reference to the local vector, which is destroyed before the course. It is
  // taken off so that a later clear cannot write to it.
  c.view.on_clear = nullptr;
  c.History().BeginStep(kUndoFlowRename);
  EXPECT_TRUE(c.History().IsPending());
  c.History().EndStep(false);
}

TEST(FlowUndo, WithoutADisplayBoxManagerUndoOnlyResetsTheMouseState) {
  UndoCourse c;
  std::string path;
  ASSERT_TRUE(CreateFlowFile("f0000051", &path));
  DFlowChartC bare;
  ASSERT_TRUE(bare.OpenFlow(path));
  ASSERT_EQ(bare.GetBoxManager(0), nullptr);
  auto* history = dynamic_cast<DFlowUndoRedoC*>(bare.GetUndoRedo());
  ASSERT_NE(history, nullptr);
  history->BeginStep(kUndoFlowRename);
  history->RecordFlowRename("f0000051", "old", "new");
  history->EndStep(true);
  // The document is given the newer name by hand, so a replay that ran in spite of the missing box
  // manager would show up as "old".
  bare.SetDocName("new");

  EditView view;
  FlowChartControllerC control(bare, view);
  ASSERT_TRUE(control.CanUndo());
  c.main.sent.clear();
  EXPECT_FALSE(control.OnEditUndo());
  EXPECT_EQ(view.calls, (std::vector<std::string>{"reset mouse"}));
  // The refused undo does not use up the step: the index stays at 0. The view log also lacks the
  // "clear" with which a real undo begins.
  EXPECT_EQ(history->GetCurrentIndex(), 0);
  EXPECT_EQ(bare.GetDocName(), "new");
  EXPECT_TRUE(c.main.sent.empty());
  bare.ClearContents();
}

TEST(FlowUndo, TakingBackALoneRemovalRestoresTheFlowAndDropsTheStep) {
  UndoCourse c;
  FlowBuilder build(c.Flow());
  const std::uint32_t s1 = build.Add(kFlowScreen, "d0000031", "one");
  build.Add(kFlowScreen, "d0000032", "two");
  const std::uint32_t s3 = build.Add(kFlowScreen, "d0000033", "three");
  build.FirstArm(s1, "A", false);
  build.Arm(s1, "B", s3, kFlowScreen, "d0000036", "held");
  const std::string original = Snapshot(c);
  DeleteAsStep(c, kUndoDelete, {s3});
  const std::string before_move = Snapshot(c);

  // Only the last step, and only a removal, is taken back this way.
  EXPECT_FALSE(c.control.TakeBackMoveRemoval());
  DeleteAsStep(c, kUndoMoveRemove, {s1});
  ASSERT_EQ(c.History().GetStepCount(), 2);
  ASSERT_NE(Snapshot(c), before_move);

  EXPECT_TRUE(c.control.TakeBackMoveRemoval());
  EXPECT_EQ(Snapshot(c), before_move);
  // Unlike an undo, this removes the step itself: the count falls from 2 to 1 and no redo is left.
  // The earlier deletion remains the current step and can still be undone, as the last check
  // shows.
  EXPECT_EQ(c.History().GetStepCount(), 1);
  EXPECT_EQ(c.History().GetCurrentIndex(), 0);
  EXPECT_FALSE(c.control.CanRedo());
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(Snapshot(c), original);
}

}  // namespace
