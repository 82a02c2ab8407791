// The screen undo history: recording, committing, undo and redo through the frames and the
// screen view, removing steps, and the two ways it keeps its replay from reaching freed memory.
#include <gtest/gtest.h>

#include "screen_support.h"

namespace {

using screen_test::ActLikeTheScreenView;
using screen_test::ScreenTree;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;

// A screen d0000001 with a plain page, its frame tree and stand-in kinds.
class HistoryTest : public ::testing::Test {
 protected:
  HistoryTest() {
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    page = course.Page("d0000001");
    tree = std::make_unique<ScreenTree>("d0000001", page.get());
  }

  // One position step of a frame: moved from where it is to (x, y).
  void Move(StandInFrame* frame, int x, int y) {
    DScnUndoRedoC& undo = tree->screen.undo;
    undo.BeginStep(kUndoPosition);
    undo.AddSnapshot(frame->GetLayout(), true, true);
    frame->MoveTo(&tree->view, x, y);
    undo.AddSnapshot(nullptr, false, true);
    undo.CommitStep(true, false);
  }
  void UndoCommand() { tree->UndoCommand(); }
  void RedoCommand() { tree->RedoCommand(); }

  TempCourse course;
  StandInKinds kinds;
  std::shared_ptr<DHtmlObjC> page;
  std::unique_ptr<ScreenTree> tree;
};

TEST_F(HistoryTest, StepsThatChangeNothingAreDropped) {
  StandInFrame* frame = tree->Add(kFrameText, {10, 10, 50, 50});
  DScnUndoRedoC& undo = tree->screen.undo;
  Move(frame, 10, 10);
  EXPECT_EQ(undo.GetStepCount(), 0);
  EXPECT_FALSE(undo.HasPendingStep());
  EXPECT_FALSE(undo.CanUndo());

  // Without keep the step goes; with force an unchanged step stays.
  undo.BeginStep(kUndoPosition);
  undo.AddSnapshot(frame->GetLayout(), true, true);
  undo.CommitStep(false, false);
  EXPECT_EQ(undo.GetStepCount(), 0);
  undo.BeginStep(kUndoPosition);
  undo.AddSnapshot(frame->GetLayout(), true, true);
  undo.AddSnapshot(frame->GetLayout(), false, true);
  undo.CommitStep(true, true);
  EXPECT_EQ(undo.GetStepCount(), 1);
}

// The step every layout's dialog and command records: committed it holds the before and after
// bytes, dropped it leaves nothing, and either closes it for good.
TEST_F(HistoryTest, AnEditStepIsCommittedOrDroppedOnce) {
  StandInFrame* frame = tree->Add(kFrameText, {10, 10, 50, 50});
  DScnUndoRedoC& undo = tree->screen.undo;
  ScnEditStepC kept(frame->GetLayout(), kUndoPosition);
  EXPECT_TRUE(undo.HasPendingStep());
  frame->MoveTo(&tree->view, 20, 20);
  kept.Commit();
  kept.Commit();
  kept.Drop();
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_FALSE(undo.HasPendingStep());
  EXPECT_EQ(undo.GetStep(0)->before.size(), 1u);
  EXPECT_EQ(undo.GetStep(0)->after.size(), 1u);

  ScnEditStepC dropped(frame->GetLayout(), kUndoPosition);
  frame->MoveTo(&tree->view, 30, 30);
  dropped.Close(false);
  dropped.Commit();
  EXPECT_EQ(undo.GetStepCount(), 1);
  EXPECT_FALSE(undo.HasPendingStep());
  UndoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{10, 10, 50, 50})) << "undo goes back over the committed step only";

  // Without a layout there is no history to open a step in.
  ScnEditStepC none(nullptr, kUndoPosition);
  EXPECT_FALSE(undo.HasPendingStep());
  none.Commit();
  EXPECT_EQ(undo.GetStepCount(), 1);
}

TEST_F(HistoryTest, UndoRedoAndTheRedoTail) {
  StandInFrame* frame = tree->Add(kFrameText, {10, 10, 50, 50});
  DScnUndoRedoC& undo = tree->screen.undo;
  EXPECT_EQ(undo.Undo(&tree->view), -1);
  Move(frame, 20, 20);
  Move(frame, 30, 30);
  ASSERT_EQ(undo.GetStepCount(), 2);
  EXPECT_EQ(undo.GetCurrent(), 1);
  EXPECT_EQ(undo.Undo(nullptr), -1);
  UndoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{20, 20, 60, 60}));
  EXPECT_TRUE(undo.CanRedo());
  RedoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{30, 30, 70, 70}));
  EXPECT_FALSE(undo.CanRedo());
  UndoCommand();
  UndoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{10, 10, 50, 50}));
  EXPECT_FALSE(undo.CanUndo());
  RedoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{20, 20, 60, 60}));

  // A new step cuts the undone one off.
  Move(frame, 40, 40);
  EXPECT_EQ(undo.GetStepCount(), 2);
  EXPECT_FALSE(undo.CanRedo());
  UndoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{20, 20, 60, 60}));
}

TEST_F(HistoryTest, TheLockKeepsEverythingOut) {
  StandInFrame* frame = tree->Add(kFrameText);
  DScnUndoRedoC& undo = tree->screen.undo;
  undo.BeginStep(kUndoPosition);
  undo.SetLock(true);
  undo.AddSnapshot(frame->GetLayout(), true, true);
  EXPECT_EQ(undo.CommitStep(true, true), 1);
  undo.SetLock(false);
  undo.CommitStep(true, true);
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_TRUE(undo.GetStep(0)->before.empty()) << "the snapshot taken while locked was ignored";

  undo.SetLock(true);
  undo.BeginStep(kUndoPosition);
  EXPECT_FALSE(undo.HasPendingStep());
  undo.SetLock(false);
  // A nested step adds to the outer one.
  undo.BeginStep(kUndoPosition);
  undo.BeginStep(kUndoClickAreas);
  undo.AddSnapshot(frame->GetLayout(), true, true);
  undo.CommitStep(true, true);
  EXPECT_EQ(undo.GetStep(1)->aspect, kUndoPosition);
  // While an undo replays, what the frames and the view do records nothing.
  StandInFrame* inserted = tree->Add(kFrameText);
  undo.BeginStep(kUndoInserted);
  undo.AddSnapshot(inserted->GetLayout(), true, false);
  undo.AddSnapshot(inserted->GetLayout(), false, true);
  undo.CommitStep(true, false);
  const int steps = undo.GetStepCount();
  tree->view.remove = [&](DScnLayoutC*) { Move(frame, 5, 5); };
  UndoCommand();
  EXPECT_EQ(frame->GetRect().left, 5);
  EXPECT_EQ(undo.GetStepCount(), steps);
  EXPECT_FALSE(undo.HasPendingStep());
}

TEST_F(HistoryTest, SnapshotsWithoutAnyLayoutAreRefused) {
  DScnUndoRedoC& undo = tree->screen.undo;
  undo.BeginStep(kUndoPosition);
  undo.AddSnapshot(nullptr, true, true);
  undo.AddSnapshotBytes(nullptr, false, ByteArrayC("x"));
  undo.CommitStep(true, true);
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_TRUE(undo.GetStep(0)->before.empty());
  EXPECT_TRUE(undo.GetStep(0)->after.empty());
  EXPECT_EQ(undo.GetLayoutCount(), 0);
}

TEST_F(HistoryTest, RemovingStepsRenumbersTheLayouts) {
  StandInFrame* a = tree->Add(kFrameText);
  StandInFrame* b = tree->Add(kFrameText);
  StandInFrame* c = tree->Add(kFrameText);
  DScnUndoRedoC& undo = tree->screen.undo;
  Move(a, 1, 1);
  Move(b, 2, 2);
  undo.BeginStep(kUndoPosition);
  undo.AddSnapshot(c->GetLayout(), true, true);
  undo.AddSnapshot(a->GetLayout(), true, true);
  c->MoveTo(&tree->view, 3, 3);
  a->MoveTo(&tree->view, 4, 4);
  undo.AddSnapshot(c->GetLayout(), false, true);
  undo.AddSnapshot(a->GetLayout(), false, true);
  undo.CommitStep(true, false);
  ASSERT_EQ(undo.GetStepCount(), 3);
  EXPECT_EQ(undo.LayoutAt(0), a->GetLayout());

  undo.RemoveSteps(0, 1, true);
  ASSERT_EQ(undo.GetStepCount(), 2);
  EXPECT_EQ(undo.GetLayoutCount(), 3);
  EXPECT_EQ(undo.LayoutAt(0), b->GetLayout());
  EXPECT_EQ(undo.LayoutAt(1), c->GetLayout());
  EXPECT_EQ(undo.LayoutAt(2), a->GetLayout());
  EXPECT_EQ(undo.GetStep(1)->before[1].layout, 2);
  EXPECT_EQ(undo.GetCurrent(), 1) << "clamped into the history";
  UndoCommand();
  EXPECT_EQ(a->GetRect().left, 1);
  EXPECT_EQ(c->GetRect().left, 10);

  // Outside the history nothing happens; a negative count means to the end.
  undo.RemoveSteps(5, 1, true);
  undo.RemoveSteps(-1, 1, true);
  EXPECT_EQ(undo.GetStepCount(), 2);
  undo.RemoveSteps(1, -1, false);
  EXPECT_EQ(undo.GetStepCount(), 1);
  EXPECT_EQ(undo.GetLayoutCount(), 1);
  undo.RemoveSteps(0, 9, true);
  EXPECT_EQ(undo.GetStepCount(), 0);
  EXPECT_EQ(undo.GetCurrent(), -1);
  EXPECT_FALSE(undo.CanUndo());
}

TEST_F(HistoryTest, UndoOfClickAreasWithAnUnknownKindClearsThem) {
  StandInFrame* frame = tree->Add(kFramePicture);
  ClickAreaInfoC action(1);
  action.SetShape(kClickAreaRectangle);
  frame->SetClickAreaActions({action});
  frame->SetHasClickAreas(1);
  DScnUndoRedoC& undo = tree->screen.undo;
  undo.BeginStep(kUndoClickAreas);
  ByteArrayC damaged;
  damaged.AddBigEndian(4, 1);
  damaged.AddBigEndian(4, 4);  // an area of kind 4
  damaged.AddBigEndian(4, 0);
  damaged.AddBigEndian(4, 0);
  undo.AddSnapshotBytes(frame->GetLayout(), true, damaged);
  undo.AddSnapshot(frame->GetLayout(), false, true);
  undo.CommitStep(true, false);
  UndoCommand();
  EXPECT_TRUE(frame->GetClickAreas().empty());
  EXPECT_EQ(frame->HasClickAreas(), 0);
}

// Inserting and deleting, sound and password frames too: undo and redo go through the view, and
// a re-created frame takes the old one's place in every step.
TEST_F(HistoryTest, InsertAndDeleteReplayThroughTheView) {
  ActLikeTheScreenView(*tree);
  DScnUndoRedoC& undo = tree->screen.undo;
  tree->Add(kFrameText, {0, 0, 10, 10});
  for (int kind : {kFrameSound, kFramePassword, kFrameMessage}) {
    SCOPED_TRACE(kind);
    // Inserted.
    StandInFrame* frame = tree->Add(kind, {30, 40, 90, 70});
    undo.CommitStep(false, false);
    undo.BeginStep(kUndoInserted);
    undo.AddSnapshot(frame->GetLayout(), true, false);
    undo.AddSnapshot(frame->GetLayout(), false, true);
    undo.CommitStep(true, false);
    Move(frame, 35, 45);

    UndoCommand();
    UndoCommand();
    ASSERT_EQ(tree->list().GetCount(), 1);
    EXPECT_EQ(tree->view.removed.size(), 1u);
    RedoCommand();
    ASSERT_EQ(tree->list().GetCount(), 2);
    ASSERT_EQ(tree->view.recreated.size(), 1u);
    const std::string& bytes = tree->view.recreated.back();
    EXPECT_EQ(bytes.substr(0, 12), vt_test::DecodeHexFixture("00 00 00 01 00 00 00 1E 00 00 00 28"));
    auto* again = static_cast<StandInFrame*>(tree->list().GetAt(1));
    EXPECT_EQ(again->GetKind(), kind);
    EXPECT_EQ(again->GetRect(), (VRect{30, 40, 90, 70}));
    RedoCommand();  // the later move reaches the re-created frame
    EXPECT_EQ(again->GetRect(), (VRect{35, 45, 95, 75}));

    // Deleted.
    undo.BeginStep(kUndoDeleted);
    undo.AddSnapshot(again->GetLayout(), true, true);
    undo.AddSnapshot(again->GetLayout(), false, false);
    tree->root->DeleteChildFrame(again->GetLayout());
    undo.CommitStep(true, false);
    EXPECT_EQ(tree->list().GetCount(), 1);
    UndoCommand();
    ASSERT_EQ(tree->list().GetCount(), 2);
    EXPECT_EQ(tree->list().GetAt(1)->GetRect(), (VRect{35, 45, 95, 75}));
    RedoCommand();
    EXPECT_EQ(tree->list().GetCount(), 1);
    UndoCommand();
    EXPECT_EQ(tree->list().GetCount(), 2);
    undo.RemoveSteps(0, -1, true);
    tree->list().RemoveFrame(tree->list().GetAt(1));
    tree->view.removed.clear();
    tree->view.recreated.clear();
  }
}

// The history names layouts by handles: a step whose frame was deleted outside the history
// reaches nothing, and a layout made later never takes over its steps. Pointers into the freed
// frame would be followed here, which AddressSanitizer reports.
TEST_F(HistoryTest, StepsNeverReachADeletedLayout) {
  DScnUndoRedoC& undo = tree->screen.undo;
  StandInFrame* gone = tree->Add(kFrameText, {10, 10, 50, 50});
  Move(gone, 20, 20);
  tree->list().RemoveFrame(gone);
  EXPECT_EQ(undo.LayoutAt(0), nullptr);
  StandInFrame* later = tree->Add(kFrameText, {20, 20, 60, 60});
  UndoCommand();
  EXPECT_EQ(later->GetRect(), (VRect{20, 20, 60, 60}));
  RedoCommand();
  EXPECT_EQ(later->GetRect(), (VRect{20, 20, 60, 60}));
  // A following snapshot without a layout names the deleted one, without bytes, and undoing it
  // reaches nothing.
  undo.BeginStep(kUndoPosition);
  undo.AddSnapshot(nullptr, true, true);
  undo.AddSnapshot(later->GetLayout(), false, true);
  undo.CommitStep(true, false);
  const SCN_UNDO_SNAPSHOT& named = undo.GetStep(undo.GetCurrent())->before.front();
  EXPECT_EQ(named.layout, 0);
  EXPECT_TRUE(named.bytes.IsEmpty());
  // The layout made later has an index of its own.
  EXPECT_EQ(undo.GetStep(undo.GetCurrent())->after.front().layout, 1);
  UndoCommand();
  EXPECT_EQ(later->GetRect(), (VRect{20, 20, 60, 60}));
}

// A re-created message frame leaves one message frame on the screen and empties the history in
// the middle of the replay; the rest of the step is still replayed and the steps go afterwards.
// Without the wait the replay would read the freed step, which AddressSanitizer reports.
TEST_F(HistoryTest, StepsRemovedDuringAReplayGoAfterIt) {
  ActLikeTheScreenView(*tree);
  DScnUndoRedoC& undo = tree->screen.undo;
  tree->Add(kFrameMessage, {0, 0, 10, 10});
  StandInFrame* second_message = tree->Add(kFrameMessage, {20, 20, 30, 30});
  StandInFrame* text = tree->Add(kFrameText, {40, 40, 50, 50});
  Move(text, 41, 41);
  undo.BeginStep(kUndoDeleted);
  for (StandInFrame* frame : {second_message, text}) {
    undo.AddSnapshot(frame->GetLayout(), true, true);
    undo.AddSnapshot(frame->GetLayout(), false, false);
  }
  tree->root->DeleteChildFrame(second_message->GetLayout());
  tree->root->DeleteChildFrame(text->GetLayout());
  undo.CommitStep(true, false);
  ASSERT_EQ(undo.GetStepCount(), 2);

  UndoCommand();
  EXPECT_EQ(tree->view.recreated.size(), 2u);
  ASSERT_EQ(tree->list().GetCount(), 2);
  EXPECT_EQ(tree->list().CountOfKind(kFrameMessage), 1);
  EXPECT_EQ(tree->list().GetAt(0)->GetRect(), (VRect{20, 20, 30, 30})) << "the re-created message frame stays";
  EXPECT_EQ(tree->list().GetAt(1)->GetKind(), kFrameText);
  EXPECT_EQ(undo.GetStepCount(), 0);
  EXPECT_EQ(undo.GetLayoutCount(), 0);
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
}

}  // namespace
