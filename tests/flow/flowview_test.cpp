// The flowchart view's rules without a window: the box lists, hit testing and the selection,
// where a drag or an insertion may go, select all, zoom and scroll sizes, the queries of the
// command enable-state rules, the test run from an object, and the parts text of copy, cut and
// paste on flows of a course.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchartctl.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "tests/flow/flowchart_support.h"

namespace {

using namespace flow_test;
using platform::text::Sjis;
using platform::ui::IDNO;
using platform::ui::IDYES;

// Stands in for the view's window. The controller's requests are kept as short texts in the order
// they came, so a test can compare the whole list or just the last entry.
class RecordingWindow : public FlowViewWindowI {
 public:
  std::vector<std::string> calls;
  VSize page{0, 0};
  // Invalidations are counted here and not written into calls, so tests that compare the call list
  // exactly do not depend on how often a repaint was asked for.
  int pending = 0;
  void InvalidatePending() override { ++pending; }
  void SetViewCursor(int cursor) override { calls.push_back("cursor " + std::to_string(cursor)); }
  void PostViewCommand(int command) override { calls.push_back("command " + std::to_string(command)); }
  // The suffixes appear only when a scroll position is reset: a 300 by 200 area with only the
  // horizontal reset gives "scroll 300 200 x0".
  void ApplyScrollSizes(int width, int height, bool reset_x, bool reset_y) override {
    calls.push_back("scroll " + std::to_string(width) + " " + std::to_string(height) + (reset_x ? " x0" : "") +
                    (reset_y ? " y0" : ""));
  }
  VSize GetPageSize() override { return page; }
  void DeleteSelection() override { calls.push_back("delete"); }
};

// Records what a paste's substance copy is asked; leaves the rows as they are.
class FakeCopier : public FlowPartCopierI {
 public:
  bool answer = true;
  std::vector<PartRowList> asked;
  // The rows are recorded before the answer is decided. The answer is true only for source kind 4
  // with subfolder -1, so a paste that passes other arguments meets a copier that fails.
  bool CopyWithFiles(DFlowBoxManC&, PartRowList& rows, int source_kind, int subfolder) override {
    asked.push_back(rows);
    return answer && source_kind == 4 && subfolder == -1;
  }
};

// A course with flow f0000050 open, a chart controller attached to the recording window, and the
// fake copier installed. Tests change the model through Flow(), call Boxes() to lay it out, and
// then look up boxes and junctions by item id.
class ViewCourse : public ChartCourse {
 public:
  ViewCourse() : control(chart) {
    control.AttachView(&window, &coord);
    EXPECT_TRUE(OpenNew("f0000050"));
    // The copier is shared by all charts, not held by one, so the one found here is kept and put
    // back by the destructor.
    previous_copier = DFlowChartC::SetPartCopier(&copier);
    // This code is what a copied start item carries: the copy test expects the row "Start",
    // "jp0123".
    GetAppEnv().WriteCapString("COMMON", "CODE", "jp0123");
  }
  // Runs before the members are destroyed, so the shared copier pointer never refers to a copier
  // that is already gone.
  ~ViewCourse() { DFlowChartC::SetPartCopier(previous_copier); }

  DOSuperC* Box(std::uint32_t item) { return control.GetBoxList(0).FindByItem(item); }
  // A device point inside the box of the item.
  VPoint At(std::uint32_t item) {
    // The item must have a box in list 0, as the pointer is used unchecked. The 75 is added in
    // logical units before the conversion, so the offset follows the zoom.
    DOSuperC* box = Box(item);
    const VPoint p = box->GetPosition();
    return box->GetCoord()->LPtoDPPoint(p.x, p.y + 75);
  }
  DONodeC* JunctionBelow(std::uint32_t item, bool upper = false) {
    return Junction(0, Flow().LineMan().IndexOfMember(0, item), upper);
  }
  // The kinds come in selection order, so comparing them also checks the order in which boxes were
  // taken.
  std::vector<int> SelectedKinds() {
    std::vector<int> kinds;
    for (DOSuperC* box : control.GetSelection()) kinds.push_back(box->GetKind());
    return kinds;
  }
  std::string Clipboard() {
    std::string text;
    GetProgramClipboard().GetText(text);
    return text;
  }
  // The title heads every parts text. A paste takes only text that carries the title of its own
  // course, so tests build their texts with this one.
  std::string Title() { return GetAppEnv().GetCourseTitle(""); }

  // The controller holds pointers to the window and the coordinates, so both are declared before
  // it: they are built first and destroyed last.
  RecordingWindow window;
  VCoordC coord;
  FlowChartControllerC control;
  FakeCopier copier;
  FlowPartCopierI* previous_copier = nullptr;
};

// A screen with two arms, the first continuing on the main line with the next screen as its item
// (branch data), the second holding a sub screen group; then a branch with an empty arm, a course
// jump and one more screen.
struct BranchingFlow {
  // The screen objects are made before the items that name them. The main line becomes start,
  // screen, right, branch, jump, plain, end, and the closing Boxes() lays it out so that Box, At
  // and JunctionBelow find their targets.
  explicit BranchingFlow(ViewCourse& c) {
    c.MakeScreen("d0000011", Sjis("問題"));
    c.MakeScreen("d0000012", Sjis("正解"));
    c.MakeScreen("d0000013", "");
    c.MakeScreen("d0000014", "last");
    FlowBuilder build(c.Flow());
    screen = build.Add(kFlowScreen, "d0000011", Sjis("問題"));
    right = build.Add(kFlowScreen, "d0000012", Sjis("正解"));
    branch = build.Add(kFlowBranch, "B0000021", "b");
    jump = build.Add(kFlowCourse, "C0000031", "jump");
    plain = build.Add(kFlowScreen, "d0000014", "last");
    // The last argument marks branch data: the item after the screen, here right, belongs to the
    // first arm. The branch further down passes false, so its first arm has no item and is copied
    // as "NULL".
    build.FirstArm(screen, "Q01=1", true);
    arm = build.Arm(screen, "Other", branch, kFlowSubFlow, "f0000041", "");
    build.FirstArm(branch, "Q02=1", false);
    empty_arm = build.Arm(branch, "Other", jump);
    c.Boxes();
  }
  // The first five are item ids, while arm and empty_arm are line numbers of the second arms. They
  // go to the line manager and to GetJunction, not to Box or At.
  std::uint32_t screen, right, branch, jump, plain, arm, empty_arm;
};

TEST(FlowView, NothingSelectedAnswersThirteenAndSelectAllTakesEveryPart) {
  ViewCourse c;
  BranchingFlow f(c);
  // 13 is the kind reported when nothing is selected.
  EXPECT_EQ(c.control.GetSelectedBoxKind(), 13);
  EXPECT_FALSE(c.control.IsSelectingParts());
  const int menus = c.main.Count(UM_UPDATE_PROPERTY_MENU);
  c.control.SelectAll();
  // The start and end items are left out. The main line comes first in its order, and the sub
  // screen group on the arm follows last.
  EXPECT_EQ(c.SelectedKinds(), (std::vector<int>{kBoxScreen, kBoxScreen, kBoxBranch, kBoxCourse, kBoxScreen, kBoxSubFlow}));
  EXPECT_EQ(c.control.GetCurrentBox(), c.Box(f.screen));
  EXPECT_EQ(c.control.GetSelectedBoxKind(), kBoxScreen);
  EXPECT_TRUE(c.control.IsSelectingParts());
  EXPECT_GT(c.main.Count(UM_UPDATE_PROPERTY_MENU), menus) << "every selection change tells the main window";
  for (DOSuperC* box : c.control.GetSelection()) EXPECT_TRUE(box->IsSelected());
  std::vector<std::string> names;
  c.control.GetSelectedNames(names);
  // Only screens and sub screen groups give a name; the selected branch and course jump add none.
  EXPECT_EQ(names, (std::vector<std::string>{"d0000011", "d0000012", "d0000014", "f0000041"}));
  c.control.ClearSelection();
  EXPECT_EQ(c.control.GetSelectedBoxKind(), 13);
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
}

TEST(FlowView, HitSelectFollowsTheKeysAndTheRelatedBoxes) {
  ViewCourse c;
  BranchingFlow f(c);
  const unsigned point = FlowChartControllerC::kHitPoint;
  const unsigned ctrl = FlowChartControllerC::kKeyControl;
  const VRect none{};

  // A screen with conditions takes the items of its arms along.
  c.control.HitSelect(point, 0, c.At(f.screen), none);
  // Three boxes from one click: the screen itself, right as the item of its first arm, and the sub
  // screen group of the second arm.
  EXPECT_EQ(c.SelectedKinds(), (std::vector<int>{kBoxScreen, kBoxScreen, kBoxSubFlow}));
  EXPECT_EQ(c.control.GetCurrentBox(), c.Box(f.screen));

  // Ctrl adds; Ctrl on a selected part takes it out with its related boxes.
  c.control.HitSelect(point, ctrl, c.At(f.plain), none);
  EXPECT_EQ(c.control.GetSelection().size(), 4u);
  c.control.HitSelect(point, ctrl, c.At(f.screen), none);
  // Four were selected; taking out the screen removes its two related boxes as well, which leaves
  // only plain. No box is current afterwards, although one is still selected.
  EXPECT_EQ(c.SelectedKinds(), (std::vector<int>{kBoxScreen}));
  EXPECT_EQ(c.control.GetSelection()[0], c.Box(f.plain));
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);

  // A junction is never selected together with parts.
  DONodeC* junction = c.JunctionBelow(f.jump);
  const VPoint on_junction = junction->GetCoord()->LPtoDPPoint(junction->GetPosition().x, junction->GetPosition().y + 20);
  c.control.HitSelect(point, ctrl, on_junction, none);
  // Even with Ctrl the junction replaces the selected part instead of joining it, and the next
  // click shows the same the other way round.
  ASSERT_EQ(c.control.GetSelection().size(), 1u);
  EXPECT_EQ(c.control.GetSelection()[0]->GetKind(), kBoxNode);
  c.control.HitSelect(point, ctrl, c.At(f.plain), none);
  EXPECT_EQ(c.SelectedKinds(), (std::vector<int>{kBoxScreen}));

  // A rubber band with Ctrl changes no selection; without Ctrl it takes what it meets.
  const VRect everything{-5000, -5000, 5000, 50'000};
  // Without the point flag the rectangle is used and the point is ignored.
  c.control.HitSelect(0, ctrl, {}, everything);
  EXPECT_EQ(c.SelectedKinds(), (std::vector<int>{kBoxScreen}));
  c.control.HitSelect(0, 0, {}, everything);
  // Six is the number of parts in the flow. Only a lower bound is checked, but the loop below
  // makes sure that no junction inside the rectangle was taken.
  EXPECT_GE(c.control.GetSelection().size(), 6u);
  for (DOSuperC* box : c.control.GetSelection()) EXPECT_NE(box->GetKind(), kBoxNode);

  // A click on nothing empties the selection.
  c.control.HitSelect(point, 0, VPoint{-3000, -3000}, none);
  EXPECT_TRUE(c.control.GetSelection().empty());
  EXPECT_EQ(c.control.GetSelectedBoxKind(), 13);
}

TEST(FlowView, AWaitingInsertionHighlightsOnlyAcceptedJunctions) {
  ViewCourse c;
  BranchingFlow f(c);
  // An insertion of kind 3 is now waiting, which is what makes the target search below look for a
  // junction to highlight.
  c.control.SetInsertWait(3, 7, "", "");
  EXPECT_EQ(c.control.GetCursorId(), 3);
  DONodeC* junction = c.JunctionBelow(f.jump);
  const VPoint at = junction->GetCoord()->LPtoDPPoint(junction->GetPosition().x, junction->GetPosition().y + 20);
  // The target flag turns the hit test into a search for an insertion place: it sets the hover
  // state and the highlighted junction and leaves the selection alone.
  c.control.HitSelect(FlowChartControllerC::kHitPoint | FlowChartControllerC::kHitTarget, 0, at, {});
  EXPECT_TRUE(c.control.GetHover());
  EXPECT_NE(c.control.GetHighlightedJunction(), nullptr);
  EXPECT_TRUE(c.control.GetSelection().empty()) << "a target search selects nothing";
  // Over a part the highlight goes.
  c.control.HitSelect(FlowChartControllerC::kHitPoint | FlowChartControllerC::kHitTarget, 0, c.At(f.plain), {});
  EXPECT_EQ(c.control.GetHighlightedJunction(), nullptr);
  EXPECT_FALSE(c.control.GetHover());
  c.control.CancelInsertWait();
  // 13 also stands for no waiting insertion, and the cursor returns to 0 with it.
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  EXPECT_EQ(c.control.GetCursorId(), 0);
}

TEST(FlowView, CursorFollowsTheInsertionKind) {
  ViewCourse c;
  const struct {
    int kind;
    int cursor;
  } cases[] = {{3, 3}, {4, 4}, {5, 2}, {11, 2}, {12, 2}, {7, 0}, {13, 0}};
  // The order of the cases matters at the end: the last one leaves cursor 0 in place, so the
  // repeated call after the loop asks for the cursor already shown and the window must not be
  // called.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    c.control.SetInsertWait(k.kind, 7, "", "");
    EXPECT_EQ(c.control.GetCursorId(), k.cursor);
  }
  c.window.calls.clear();
  c.control.SetInsertWait(13, 7, "", "");
  EXPECT_TRUE(c.window.calls.empty()) << "the same cursor is not set again";
  c.control.SetArmToConnect(5, true);
  // Choosing an arm to connect has a cursor of its own, separate from those of the insertion
  // kinds.
  EXPECT_EQ(c.control.GetCursorId(), 1);
}

TEST(FlowView, TargetJunctionsAndDropsFollowTheBranchRules) {
  ViewCourse c;
  BranchingFlow f(c);
  DOSuperC* branch = c.Box(f.branch);
  DOSuperC* jump = c.Box(f.jump);
  DOSuperC* decision = c.Box(f.screen);
  DOSuperC* plain = c.Box(f.plain);
  // An arm is a line of its own, so its junction is found by the arm's line number and position 0.
  DONodeC* on_arm = c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0);
  ASSERT_NE(on_arm, nullptr);

  // No junction is no target, whereas CanDropAt at the end of this test accepts a null junction.
  // The two queries treat null differently on purpose of their callers' checks here, so neither
  // can replace the other.
  EXPECT_FALSE(c.control.CanTargetJunction(nullptr));
  EXPECT_TRUE(c.control.CanTargetJunction(c.JunctionBelow(f.plain, false)));
  EXPECT_FALSE(c.control.CanTargetJunction(c.JunctionBelow(f.plain, true)))
      << "the upper segment below a screen without conditions";
  EXPECT_TRUE(c.control.CanTargetJunction(c.JunctionBelow(f.branch, true))) << "below a branch";
  EXPECT_TRUE(c.control.CanTargetJunction(c.JunctionBelow(f.right, true)))
      << "below the item that continues a branch-data arm";

  const std::vector<DOSuperC*> branch_only{branch};
  const std::vector<DOSuperC*> decision_only{decision};
  const std::vector<DOSuperC*> jump_only{jump};
  const std::vector<DOSuperC*> plain_only{plain};
  // The junction below jump lies between jump and plain. Dropping either of them there would move
  // nothing, so both are refused, while the branch from further up is accepted at the same
  // junction.
  const struct {
    const char* name;
    DONodeC* junction;
    const std::vector<DOSuperC*>* boxes;
    bool ok;
  } cases[] = {
      {"a branch onto an arm", on_arm, &branch_only, false},
      {"a decision onto an arm", on_arm, &decision_only, false},
      {"a course jump onto an arm", on_arm, &plain_only, true},
      {"a branch below a branch-data screen", c.JunctionBelow(f.screen), &branch_only, false},
      {"a branch below a branch, upper segment", c.JunctionBelow(f.branch, true), &branch_only, false},
      {"a branch below a plain screen", c.JunctionBelow(f.jump), &branch_only, true},
      {"an item next to its own place", c.JunctionBelow(f.jump), &jump_only, false},
      {"the item after the junction", c.JunctionBelow(f.jump), &plain_only, false},
      {"nothing to drop", c.JunctionBelow(f.jump), nullptr, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NE(k.junction, nullptr);
    EXPECT_EQ(c.control.CanDropAt(k.junction, k.boxes), k.ok);
  }
  EXPECT_TRUE(c.control.CanDropAt(nullptr, &branch_only));
}

TEST(FlowView, ZoomRelaysTheBoxesKeepingTheLeftMargin) {
  ViewCourse c;
  BranchingFlow f(c);
  EXPECT_EQ(c.control.GetZoomPercent(), 100);
  EXPECT_FALSE(c.control.SetViewZoom(100)) << "the current zoom changes nothing";
  const VPoint before = c.At(f.plain);
  // The current box is set while the selection is empty, so the check after the zoom shows that
  // the zoom itself clears it.
  c.control.SetSelection(false, {});
  c.control.SetCurrentBox(c.Box(f.plain));
  ASSERT_TRUE(c.control.SetViewZoom(50));
  EXPECT_EQ(c.control.GetZoomPercent(), 50);
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
  // The 40 is a device length converted at the new zoom, so that margin keeps its size on the
  // screen. The 300 is already logical and shrinks with the chart.
  EXPECT_EQ(c.coord.GetOrigin().x, c.coord.DPtoLPLength(40) + 300);
  EXPECT_EQ(c.coord.GetOrigin().y, c.coord.DPtoLPLength(40));
  const VPoint after = c.At(f.plain);
  // At half the zoom the same item lies higher on the screen. Its box is looked up again by id
  // after the zoom.
  EXPECT_LT(after.y, before.y);
  EXPECT_NE(c.Box(f.plain), nullptr) << "the boxes were laid out again";
}

TEST(FlowView, ScrollSizesAddTheMarginsAndResetAScrollThatFits) {
  ViewCourse c;
  BranchingFlow f(c);
  const VRect content = c.control.GetContentRect();
  ASSERT_GT(content.bottom, 0);
  c.window.calls.clear();
  // A page smaller than the content in both directions, so neither scroll position may be reset
  // and the recorded text has no suffix.
  c.window.page = {10, 10};
  c.control.UpdateScrollSizes();
  // The content rectangle is in device units and is added as it is; only the 300 is logical and
  // has to be converted first.
  const int width = c.coord.LPtoDPLength(300) + content.right - content.left + 80;
  const int height = content.bottom - content.top + 80;
  EXPECT_EQ(c.control.GetScrollRanges(), (VSize{width, height}));
  EXPECT_EQ(c.window.calls, (std::vector<std::string>{"scroll " + std::to_string(width) + " " + std::to_string(height)}));
  c.coord.SetScrollPos(5, 7);
  c.window.calls.clear();
  // A page exactly as wide as the scroll area counts as fitting, so x goes from 5 to 0. The height
  // of 10 is still too small, so y keeps its 7.
  c.window.page = {width, 10};
  c.control.UpdateScrollSizes();
  EXPECT_EQ(c.coord.GetScrollPos(), (VPoint{0, 7}));
  EXPECT_EQ(c.window.calls.back(), "scroll " + std::to_string(width) + " " + std::to_string(height) + " x0");
}

TEST(FlowView, PaintingVisitsOnlyTheBoxesOfTheArea) {
  ViewCourse c;
  BranchingFlow f(c);
  ASSERT_TRUE(c.control.Paint(400, 300));
  const int near = c.control.GetBoxList(0).LastDrawn();
  EXPECT_GT(near, 0);
  // An area far below the chart. Painting it still succeeds, but the count of boxes drawn must
  // fall to 0, which shows that boxes outside the area are skipped.
  const VRect far{0, 100000, 400, 100300};
  ASSERT_TRUE(c.control.Paint(400, 300, &far));
  EXPECT_EQ(c.control.GetBoxList(0).LastDrawn(), 0);
  EXPECT_EQ(c.control.GetOffscreen().width(), 400);
  // Pixels of a box differ from the window colour.
  const VPoint at = c.At(f.screen);
  // Painted again because the last paint covered an area without boxes; the larger surface takes
  // in the screen's box.
  ASSERT_TRUE(c.control.Paint(800, 1200));
  EXPECT_NE(const_cast<platform::gfx::BackingSurface&>(c.control.GetOffscreen()).dc().GetPixel(at.x, at.y - 60), 0xFFFFFFu);
}

TEST(FlowView, InvalidationsOfALayoutAreGatheredIntoOne) {
  ViewCourse c;
  BranchingFlow f(c);
  VRect area;
  // Empties what the setup has gathered, so that the counter and the area below come from the one
  // layout that follows.
  c.control.TakeInvalidArea(area);
  c.window.pending = 0;
  c.Boxes();
  EXPECT_EQ(c.window.pending, 1);
  ASSERT_TRUE(c.control.TakeInvalidArea(area));
  EXPECT_GT(area.bottom - area.top, 100);
  // Taking the area also clears it, so a second call without a new invalidation finds nothing.
  EXPECT_FALSE(c.control.TakeInvalidArea(area));
}

TEST(FlowView, TestRunFromSelectsTheObjectByItsExactIdAndPostsTheRun) {
  ViewCourse c;
  BranchingFlow f(c);
  // The id must match whole and in case: "D0000014" differs in its letter and "d000001" is only a
  // beginning, so both leave nothing selected.
  const struct {
    const char* id;
    int selected;
  } cases[] = {{"d0000014", kBoxScreen}, {"f0000041", kBoxSubFlow}, {"D0000014", 13}, {"d000001", 13}, {"", 13}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.id);
    // Everything is selected before each case, so an id that is not found must also clear the old
    // selection. The run command is posted in either case.
    c.control.SelectAll();
    c.window.calls.clear();
    c.control.TestRunFrom(k.id);
    EXPECT_EQ(c.control.GetSelectedBoxKind(), k.selected);
    EXPECT_EQ(c.control.GetCurrentBox() != nullptr, k.selected != 13);
    EXPECT_EQ(c.window.calls, (std::vector<std::string>{"command " + std::to_string(kCommandFlowTestRun)}));
  }
}

TEST(FlowView, TheTestRunStartsFromTheCurrentBoxOnlyWhileSomethingIsSelected) {
  ViewCourse c;
  BranchingFlow f(c);
  c.control.TestRunFrom("d0000014");
  DOSuperC* current = c.control.GetCurrentBox();
  ASSERT_NE(current, nullptr);
  EXPECT_NE(current->GetItemId(), 0u);
  EXPECT_EQ(c.control.TestRunItem(), current->GetItemId());
  EXPECT_EQ(c.control.GetCurrentBox(), current);
  // Nothing selected: the box chosen last is forgotten.
  c.control.SetSelection(false, {});
  // Sets a current box without any selection, the state in which a chosen box is left over.
  c.control.SetCurrentBox(current);
  // The query also changes state: with nothing selected it answers 0 and clears the current box,
  // which the next check shows.
  EXPECT_EQ(c.control.TestRunItem(), 0u);
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
}

TEST(FlowView, ABoxThatGoesLeavesTheSelection) {
  ViewCourse c;
  BranchingFlow f(c);
  c.control.SelectAll();
  // A new layout drops the old boxes, so neither the selection nor the current box may go on
  // pointing at them.
  c.Boxes();
  EXPECT_TRUE(c.control.GetSelection().empty());
  EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
}

// ---- Copy, cut and paste -------------------------------------------------------------------------

TEST(FlowView, CopyAndCutPutThePartsTextOnTheClipboard) {
  ViewCourse c;
  BranchingFlow f(c);
  const std::uint32_t start = c.Flow().LineMan().GetMemberByPosition(0, 0);
  const std::uint32_t end = c.Flow().LineMan().GetMemberByPosition(0, c.Flow().LineMan().GetMemberCount(0) - 1);
  for (std::uint32_t item : {start, f.screen, f.right, f.branch, f.jump, end}) {
    // The first argument adds the box to the selection, so the six calls build up one selection,
    // start and end included. Plain is left out and so has no row below.
    c.control.SelectBox(true, -1, c.Box(item));
  }
  // Nothing selected: nothing copied.
  GetProgramClipboard().SetText("before");
  // A second controller on the same chart has its own, empty selection. Its copy must fail and
  // leave the clipboard text as it was.
  FlowChartControllerC idle(c.chart, c.view);
  EXPECT_FALSE(idle.OnEditCopy());
  EXPECT_EQ(c.Clipboard(), "before");

  ASSERT_TRUE(c.control.OnEditCopy());
  const std::string copied = c.Clipboard();
  const PartRowList rows = c.control.BuildPartsRows();
  // A screen with conditions gives its own row, a "Decision" row with the number of arms, and one
  // row for each arm. Right is selected too but has no row of its own, because it is already named
  // in the "Q01=1" row.
  const PartRowList expected = {
      {"Start", "jp0123"},
      {"d0000011", Sjis("問題")},
      {"Decision", "2"},
      {"Q01=1", "", "d0000012", Sjis("正解"), "NULL"},
      {"Other", "", "f0000041", "", "NULL"},
      {"Branch", "2", "b"},
      {"Q02=1", "", "NULL", "NULL"},
      {"Other", "", "NULL", "NULL"},
      {"C0000031", "jump"},
      {"End"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(copied, WritePartsText(c.Title(), true, expected));
  // The 21 characters after the title are two line ends of 2 each and the 17 letters of the mode
  // line.
  EXPECT_EQ(copied.substr(0, c.Title().size() + 21), c.Title() + "\r\nSubstanceCopyMode\r\n");
  EXPECT_EQ(c.window.calls.end(), std::find(c.window.calls.begin(), c.window.calls.end(), "delete"));

  ASSERT_TRUE(c.control.OnEditCut());
  // The rows are the same as for the copy; only the mode flag differs, which later tells a paste
  // whether to duplicate the objects.
  EXPECT_EQ(c.Clipboard(), WritePartsText(c.Title(), false, expected));
  EXPECT_EQ(c.window.calls.back(), "delete") << "cut hands the selection to the delete command";
}

TEST(FlowView, AnArmItemThatCannotBeFoundIsWrittenAsNull) {
  ViewCourse c;
  BranchingFlow f(c);
  // The arm's member is an id without an item.
  c.Flow().LineMan().RemoveMember(f.arm, c.Flow().LineMan().GetMemberAt(f.arm, 0, 0));
  // The arm still has a member, but its id leads to no item. Its row must then have the four-field
  // form of an empty arm instead of naming an object.
  c.Flow().LineMan().InsertMember(f.arm, 0xABCDE);
  c.control.SelectBox(true, -1, c.Box(f.screen));
  const PartRowList rows = c.control.BuildPartsRows();
  ASSERT_GE(rows.size(), 4u);
  // Rows 0 to 2 are the screen, "Decision" and "Q01=1", so the second arm is row 3. With its item
  // in place it would name f0000041 and have five fields.
  EXPECT_EQ(rows[3], (PartRow{"Other", "", "NULL", "NULL"}));
}

// Where pasted parts go, for one part and for several.
TEST(FlowView, DecideArmInsertionFollowsTheBranchUnderTheJunction) {
  ViewCourse c;
  BranchingFlow f(c);
  const std::uint32_t main = 0;
  // Right follows the screen directly, so screen_at + 1 in the table is the place of the item that
  // continues the first arm.
  const int screen_at = c.Flow().LineMan().IndexOfMember(0, f.screen);
  const int branch_at = c.Flow().LineMan().IndexOfMember(0, f.branch);
  const int plain_at = c.Flow().LineMan().IndexOfMember(0, f.plain);
  DONodeC* arm_with_item = c.chart.GetBoxManager(0)->GetJunction(f.arm, 0);
  DONodeC* empty_arm = c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0);
  const struct {
    const char* name;
    DONodeC* junction;
    bool upper;  // the junction's upper segment was hit
    bool single;
    int answer;  // to the question below a branch; 0 when none is asked
    FLOW_ARM_PLACE place;
  } cases[] = {
      {"an arm with an item", arm_with_item, true, true, 0, {f.arm, 0, true, false, true}},
      {"an empty arm, one part", empty_arm, true, true, 0, {f.empty_arm, -1, true, false, false}},
      {"an empty arm, several parts", empty_arm, true, false, 0, {f.empty_arm, -1, true, false, true}},
      {"below a branch, No", c.JunctionBelow(f.branch), true, false, IDNO, {main, -1, false, false, false}},
      {"below a branch, Yes, one part", c.JunctionBelow(f.branch), true, true, IDYES, {main, -1, false, true, false}},
      {"below a branch, Yes, several", c.JunctionBelow(f.branch), true, false, IDYES, {main, -1, false, true, true}},
      {"below a branch, where its arms join", c.JunctionBelow(f.branch), false, false, 0, {main, -1, false, false, false}},
      {"below a branch-data screen", c.JunctionBelow(f.screen), false, true, 0, {main, screen_at + 1, true, true, true}},
      {"upper segment below its item", c.JunctionBelow(f.right), true, true, 0, {main, screen_at + 1, false, true, true}},
      {"below a plain screen", c.JunctionBelow(f.plain), false, false, 0, {main, -1, false, false, false}},
  };
  (void)branch_at;
  (void)plain_at;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NE(k.junction, nullptr);
    // The decision depends on the segment stored in the junction by the last hit, 0 for the upper
    // and 1 for the lower. Several cases share one junction, so it is set anew each time.
    k.junction->SetHitSegment(k.upper ? 0 : 1);
    c.ui.Clear();
    // The answer has to be queued before the call that asks. The count of message boxes then shows
    // that the question comes only for the upper segment below a branch.
    if (k.answer != 0) c.ui.QueueAnswer(k.answer);
    const FLOW_ARM_PLACE place = c.chart.DecideArmInsertion(k.junction, k.single);
    EXPECT_EQ(c.ui.boxes().size(), k.answer != 0 ? 1u : 0u);
    EXPECT_EQ(place.line, k.place.line);
    EXPECT_EQ(place.position, k.place.position);
    EXPECT_EQ(place.order, k.place.order);
    EXPECT_EQ(place.firstArm, k.place.firstArm);
    EXPECT_EQ(place.newGroup, k.place.newGroup);
  }
}

TEST(FlowView, PasteNeedsOneJunctionAndTheCoursesText) {
  ViewCourse c;
  BranchingFlow f(c);
  const std::string text = WritePartsText(c.Title(), false, {{"d0000014", "last"}});
  const std::string before = DumpModel(c.Flow());
  // A wrong selection is reported with one message box, while text that does not fit is refused
  // without any. In both cases the model must stay as it was.
  const struct {
    const char* name;
    std::vector<DOSuperC*> selection;
    std::string text;
    std::size_t boxes;
  } cases[] = {
      {"nothing selected", {}, text, 1},
      {"two selected", {c.JunctionBelow(f.plain), c.JunctionBelow(f.jump)}, text, 1},
      {"a part selected", {c.Box(f.plain)}, text, 1},
      {"another course's text", {c.JunctionBelow(f.plain)}, WritePartsText("other", false, {{"d0000014", "last"}}), 0},
      {"an object id of another form", {c.JunctionBelow(f.plain)}, WritePartsText(c.Title(), false, {{"d..\\x", "last"}}), 0},
      {"a condition row of three fields", {c.JunctionBelow(f.plain)},
       WritePartsText(c.Title(), false, {{"Branch", "1"}, {"Q01=1", "e", "NULL"}}), 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    c.ui.Clear();
    EXPECT_FALSE(c.chart.PasteParts(&c.control, k.selection, k.text));
    EXPECT_EQ(c.ui.boxes().size(), k.boxes);
    EXPECT_EQ(DumpModel(c.Flow()), before);
    c.Boxes();
  }
}

TEST(FlowView, CopyThenPasteGivesBackTheSameParts) {
  ViewCourse c;
  BranchingFlow f(c);
  c.control.SelectBox(true, -1, c.Box(f.screen));
  // Only the two branching parts are selected; the items of their arms come along in the condition
  // rows.
  c.control.SelectBox(true, -1, c.Box(f.branch));
  const PartRowList copied = c.control.BuildPartsRows();
  // The recording window only notes the delete request, so the original parts stay in the flow and
  // the paste adds a second set beside them.
  ASSERT_TRUE(c.control.OnEditCut());
  // Pasted below the last screen: the rows come back as the same parts with their arms.
  c.control.ClearSelection();
  c.control.SelectBox(true, -1, c.JunctionBelow(f.plain));
  c.undo_log.clear();
  ASSERT_TRUE(c.control.OnEditPaste());
  // The undo log opens with "Begin 0" and closes with "End 1", so the whole paste is enclosed in
  // one pair.
  EXPECT_EQ(c.undo_log.front(), "Begin 0");
  EXPECT_EQ(c.undo_log.back(), "End 1");
  EXPECT_TRUE(c.control.GetSelection().empty());
  ExpectModelRules(c.Flow());
  // The pasted parts stand after the last screen; select them and copy again.
  const int at = c.Flow().LineMan().IndexOfMember(0, f.plain);
  const std::uint32_t pasted_screen = c.Flow().LineMan().GetMemberByPosition(0, at + 1);
  ASSERT_NE(pasted_screen, 0u);
  EXPECT_EQ(c.Flow().DataMan().GetItemName(pasted_screen), "d0000011");
  // The pasted screen is at + 1 and the item of its first arm, d0000012, takes at + 2, so the
  // branch follows at + 3.
  const std::uint32_t pasted_branch = c.Flow().LineMan().GetMemberByPosition(0, at + 3);
  EXPECT_EQ(c.Flow().DataMan().GetItemKind(pasted_branch), kFlowBranch);
  c.Boxes();
  c.control.ClearSelection();
  c.control.SelectBox(true, -1, c.Box(pasted_screen));
  c.control.SelectBox(true, -1, c.Box(pasted_branch));
  PartRowList again = c.control.BuildPartsRows();
  ASSERT_EQ(again.size(), copied.size());
  // The branch is a new object with a new id; everything else comes back as it was copied,
  // the empty explanations and the empty title included.
  EXPECT_EQ(again, copied);
  // The cut became a copy on the clipboard: a second paste duplicates the objects.
  EXPECT_EQ(c.Clipboard(), WritePartsText(c.Title(), true, copied));
  c.Boxes();
  c.control.ClearSelection();
  c.control.SelectBox(true, -1, c.JunctionBelow(f.jump));
  ASSERT_TRUE(c.control.OnEditPaste());
  // One request in total: the paste after the cut did not use the copier, and the paste in copy
  // mode asked it once with all rows.
  ASSERT_EQ(c.copier.asked.size(), 1u);
  EXPECT_EQ(c.copier.asked[0], copied);
  // Without a copier a substance copy pastes nothing.
  DFlowChartC::SetPartCopier(nullptr);
  c.Boxes();
  c.control.SelectBox(true, -1, c.JunctionBelow(f.jump));
  const std::string before = DumpModel(c.Flow());
  EXPECT_FALSE(c.control.OnEditPaste());
  EXPECT_EQ(DumpModel(c.Flow()), before);
}

TEST(FlowView, SeveralPartsOnAnEmptyArmGoIntoANewScreenGroup) {
  ViewCourse c;
  BranchingFlow f(c);
  c.MakeScreen("d0000015", "five");
  const std::string text = WritePartsText(c.Title(), false, {{"d0000014", "last"}, {"d0000015", "five"}});
  DONodeC* junction = c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0);
  c.undo_log.clear();
  ASSERT_TRUE(c.chart.PasteParts(&c.control, {junction}, text));
  // The group's id is generated by the paste, so the expected log line reads it from the model.
  EXPECT_EQ(c.undo_log, (std::vector<std::string>{"OtherFlow 1", "Type 6", "Box " + c.Flow().DataMan().GetItemName(
                                                                                      c.Flow().LineMan().GetMemberAt(f.empty_arm, 0, 0))}));
  const std::uint32_t group = c.Flow().LineMan().GetMemberAt(f.empty_arm, 0, 0);
  ASSERT_EQ(c.Flow().DataMan().GetItemKind(group), kFlowSubFlow);
  auto made = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, c.Flow().DataMan().GetItemName(group));
  ASSERT_TRUE(made);
  // Each text is an item's kind and name. The pasted screens stand in their order between the
  // start and end items of the new flow, and the arm itself holds only the group.
  EXPECT_EQ(MainLine(*made), (std::vector<std::string>{"0:", "2:d0000014", "2:d0000015", "1:"}));
  ExpectModelRules(c.Flow());
}

TEST(FlowView, OnePartOnAnEmptyArmIsPastedRowByRow) {
  ViewCourse c;
  BranchingFlow f(c);
  const std::string text = WritePartsText(c.Title(), true, {{"d0000014", ""}});
  // A marker text. Pasting a cut rewrites the clipboard as a copy, so the marker shows that a text
  // already in copy mode is left alone.
  GetProgramClipboard().SetText("before");
  DONodeC* junction = c.chart.GetBoxManager(0)->GetJunction(f.empty_arm, 0);
  ASSERT_TRUE(c.chart.PasteParts(&c.control, {junction}, text));
  const std::uint32_t pasted = c.Flow().LineMan().GetMemberAt(f.empty_arm, 0, 0);
  EXPECT_EQ(c.Flow().DataMan().GetItemName(pasted), "d0000014");
  EXPECT_EQ(c.Flow().DataMan().GetItemTitle(pasted), "") << "an empty title stays empty";
  EXPECT_EQ(c.Clipboard(), "before") << "a copy's text is not written again";
}

}  // namespace

namespace {

// Which rows the paste takes: a decision row of 2 fields, a branch row of 2 or 3, condition rows
// of 4 fields with "NULL" third or fourth or of 5 with "NULL" fifth, enough of them, object ids of
// a letter and seven digits.
TEST(FlowView, PasteTakesOnlyRowsOfTheirForm) {
  // A decision belongs to the screen row before it, so a bad "Decision" row adds nothing at all,
  // whereas a bad row after a finished part leaves that part pasted. A first arm that names an
  // item adds 2, the branch and the item.
  const struct {
    const char* name;
    PartRowList rows;
    int added;  // main-line items the paste adds
  } cases[] = {
      {"a screen", {{"d0000014", "last"}}, 1},
      {"a sub screen group and a course jump", {{"f0000041", "g"}, {"C0000031", "j"}}, 2},
      {"a decision", {{"d0000014", "last"}, {"Decision", "1"}, {"Q01=1", "e", "NULL", "NULL"}}, 1},
      {"a decision row of 3 fields", {{"d0000014", "last"}, {"Decision", "1", "x"}, {"Q01=1", "e", "NULL", "NULL"}}, 0},
      {"a branch of 2 fields", {{"Branch", "1"}, {"Other", "e", "NULL", "NULL"}}, 1},
      {"a branch with its title", {{"Branch", "1", "t"}, {"Other", "e", "NULL", "NULL"}}, 1},
      {"a branch of 4 fields", {{"Branch", "1", "t", "x"}, {"Other", "e", "NULL", "NULL"}}, 0},
      {"a branch in small letters", {{"branch", "1"}, {"Other", "e", "NULL", "NULL"}}, 0},
      {"a condition without NULL", {{"Branch", "1"}, {"Other", "e", "a", "b"}}, 0},
      // The first arm's item continues on the main line.
      {"a condition with its item", {{"Branch", "1"}, {"Other", "e", "d0000012", "t", "NULL"}}, 2},
      {"a condition of 5 fields without NULL last", {{"Branch", "1"}, {"Other", "e", "d0000012", "t", "x"}}, 0},
      {"a condition naming no object id", {{"Branch", "1"}, {"Other", "e", "d12", "t", "NULL"}}, 0},
      {"too few condition rows", {{"Branch", "2"}, {"Other", "e", "NULL", "NULL"}}, 0},
      {"a count that is no number", {{"Branch", "x"}, {"Other", "e", "NULL", "NULL"}}, 0},
      {"another letter", {{"x0000001", "t"}}, 0},
      {"a screen row of 3 fields", {{"d0000014", "last", "x"}}, 0},
      {"a start row ends the paste", {{"Start", "jp"}, {"d0000014", "last"}}, 0},
      {"the parts before a bad row stay", {{"d0000014", "last"}, {"x0000001", "t"}, {"d0000014", "last"}}, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case gets a fresh course, because a paste that succeeds changes the flow.
    ViewCourse c;
    BranchingFlow f(c);
    const int before = c.Flow().LineMan().GetMemberCount(0);
    // The result is not checked, since a paste can stop at a bad row and still have added parts.
    // The change in the main line's member count is what tells the cases apart.
    c.chart.PasteParts(&c.control, {c.JunctionBelow(f.plain)}, WritePartsText(c.Title(), false, k.rows));
    EXPECT_EQ(c.Flow().LineMan().GetMemberCount(0) - before, k.added);
    ExpectModelRules(c.Flow());
  }
}

}  // namespace
