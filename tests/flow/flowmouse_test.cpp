// The flowchart view's mouse without a window: sequences of presses, moves and releases on flows of
// a course, with the model, the selection and the undo history checked after each; the double
// click, the right button, auto-scroll, and parts dropped from the tool panel.
#include <gtest/gtest.h>

#include <map>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/panelicon.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchartctl.h"
#include "flow/flowundoredo.h"
#include "tests/flow/flowchart_support.h"

namespace {

using namespace flow_test;
using platform::ui::IDNO;

constexpr unsigned kCtrl = FlowChartControllerC::kKeyControl;

// Records what the controller asks of its window. Commands, menus, band drawings and drops go into
// one list, so that a test can check their order too; scrolls are kept apart, and the capture is
// just its latest state.
class MouseWindow : public FlowViewWindowI {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> scrolls;
  // The scroll test replaces this with 400 by 300 to bring the edges close to the places it
  // visits.
  VSize page{2000, 2000};
  bool captured = false;
  FlowChartControllerC* control = nullptr;
  void SetMouseCapture(bool hold) override { captured = hold; }
  // True reports that the view did scroll, so during a drag the controller moves its images along
  // with it.
  bool ScrollOneLine(int dx, int dy) override {
    scrolls.push_back(std::to_string(dx) + "," + std::to_string(dy));
    return true;
  }
  void SendViewCommand(int command) override { calls.push_back("command " + std::to_string(command)); }
  // The gray state and the place are not recorded, so tests can check just which menu came up.
  int TrackContextMenu(int index, bool gray, int x, int y) override {
    calls.push_back("menu " + std::to_string(index));
    return 0;
  }
  VPoint ClientToScreen(VPoint point) override { return {point.x + 1000, point.y + 1000}; }
  void BringMainWindowToFront() override { calls.push_back("front"); }
  // Hands the drop back to the controller within the same call, so the part is already in the flow
  // when OnPanelDrop returns.
  void SendInsertDropped(int kind) override {
    calls.push_back("dropped " + std::to_string(kind));
    if (control != nullptr) control->InsertDropped(kind);
  }
  // The text tells which rectangles were given: the first drawing of a band has nothing to erase,
  // and the last has nothing to draw.
  void DrawRubberBand(const VRect* erase, const VRect* draw) override {
    calls.push_back(std::string("band") + (erase != nullptr ? " erase" : "") + (draw != nullptr ? " draw" : ""));
  }
  VSize GetPageSize() override { return page; }
};

// Duplicates screens under new ids ("d00000" + n becomes "d00009" + n) as the substance copy of a
// paste does, writing the new screens' files.
class RenamingCopier : public FlowPartCopierI {
 public:
  explicit RenamingCopier(ChartCourse& course) : course_(course) {}
  // Counts the calls, whether or not a row was renamed; the drag test reads it to see whether a
  // substance copy was asked for.
  int asked = 0;
  // The first six characters are replaced and the rest is kept, so d0000031 becomes d0000931. A
  // row with fewer than two fields, or an id with another prefix, stays as it is.
  bool CopyWithFiles(DFlowBoxManC&, PartRowList& rows, int source_kind, int) override {
    ++asked;
    for (PartRow& row : rows) {
      if (row.size() < 2 || row[0].rfind("d00000", 0) != 0) continue;
      row[0] = "d00009" + row[0].substr(6);
      course_.MakeScreen(row[0], row[1]);
    }
    // The rows are changed in either case; the result just says whether the source kind was 4.
    return source_kind == 4;
  }

 private:
  ChartCourse& course_;
};

// A course whose flowchart keeps its own undo history, on a controller with a recording window.
class MouseCourse : public ChartCourse {
 public:
  // The window gets a pointer back to control, which SendInsertDropped needs to complete a drop.
  MouseCourse() : control(chart), copier(*this) {
    SetFlowUndoMaker({});
    window.control = &control;
    control.AttachView(&window, &coord);
    EXPECT_TRUE(OpenNew("f0000050"));
    previous_copier = DFlowChartC::SetPartCopier(&copier);
  }
  // The copier is set for the class and not for one chart, so the earlier one is put back;
  // otherwise the setting would point to a copier that no longer exists.
  ~MouseCourse() { DFlowChartC::SetPartCopier(previous_copier); }

  // The result of the cast is used without a test, so the chart must have a history of this type.
  DFlowUndoRedoC& History() { return *dynamic_cast<DFlowUndoRedoC*>(chart.GetUndoRedo()); }
  // Searches the box list anew at each call, so a test can hold on to item ids while the flow
  // changes.
  DOSuperC* Box(std::uint32_t item) { return control.GetBoxList(0).FindByItem(item); }
  // A client point inside the box of the item.
  VPoint At(std::uint32_t item) {
    DOSuperC* box = Box(item);
    const VPoint p = box->GetPosition();
    // 75 is half the height of a screen box. The start and end boxes are just 75 high, so the
    // tests aim at those with Middle.
    return box->GetCoord()->LPtoDPPoint(p.x, p.y + 75);
  }
  // A client point on the lower end of junction `index` of the line's row (below any split).
  VPoint OnJunction(std::uint32_t line, int index) {
    DONodeC* junction = chart.GetBoxManager(0)->GetJunction(line, index);
    // ASSERT cannot be used in a function that returns a value, so a missing junction is reported
    // here and a point far off the chart is returned instead of using the null pointer.
    EXPECT_NE(junction, nullptr);
    if (junction == nullptr) return {-1000, -1000};
    const VRect bounds = junction->GetBoundRect();
    return junction->GetCoord()->LPtoDPPoint(junction->GetPosition().x, bounds.bottom - 20);
  }
  // The middle of a box's bounding rectangle.
  VPoint Middle(DOSuperC* box) {
    const VRect r = box->GetCoord()->LPtoDPRect(box->GetBoundRect());
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // With no move in between, a press on a selected box followed by this release counts as a click
  // and not as a drag.
  void Click(VPoint p, unsigned keys = 0) {
    control.OnLButtonDown(keys, p);
    control.OnLButtonUp(keys, p);
  }
  // Press, two moves on the way, release.
  void Drag(VPoint from, VPoint to, unsigned press_keys = 0, unsigned release_keys = 0) {
    // The moves use the press keys; release_keys apply to the release alone, where the choice
    // between move and copy is made.
    control.OnLButtonDown(press_keys, from);
    control.OnMouseMove(press_keys, VPoint{(from.x + to.x) / 2, (from.y + to.y) / 2 + 1});
    control.OnMouseMove(press_keys, to);
    control.OnLButtonUp(release_keys, to);
  }
  std::vector<std::string> Main() { return MainLine(Flow()); }

  MouseWindow window;
  VCoordC coord;
  FlowChartControllerC control;
  RenamingCopier copier;
  FlowPartCopierI* previous_copier = nullptr;
};

// Start, three screens, end.
struct PlainFlow {
  // The order of parts fixes the junction indexes used in the tests: the start has no junction
  // above it, so junction 0 lies above one, 1 above two, 2 above three and 3 above the end.
  explicit PlainFlow(MouseCourse& c) {
    c.MakeScreen("d0000031", "one");
    c.MakeScreen("d0000032", "two");
    c.MakeScreen("d0000033", "three");
    FlowBuilder build(c.Flow());
    one = build.Add(kFlowScreen, "d0000031", "one");
    two = build.Add(kFlowScreen, "d0000032", "two");
    three = build.Add(kFlowScreen, "d0000033", "three");
    end = build.end();
    // Called when the parts are in, because Box and At look the items up among the boxes.
    c.Boxes();
  }
  std::uint32_t one, two, three, end;
};

// Each entry is the item kind, a colon and the name: 0 for the start, 2 for a screen, 1 for the
// end. Start and end have no name.
const std::vector<std::string> kPlain{"0:", "2:d0000031", "2:d0000032", "2:d0000033", "1:"};

// A press on a box selects it, while a press on empty space followed by a move opens a band, which
// is mode 2. After a plain click the mode is 0 and no capture is held.
TEST(FlowMouse, AClickSelectsTheBoxAndARubberBandWhatItTouches) {
  MouseCourse c;
  PlainFlow f(c);
  c.Click(c.At(f.two));
  ASSERT_EQ(c.control.GetSelection().size(), 1u);
  EXPECT_EQ(c.control.GetSelection()[0], c.Box(f.two));
  EXPECT_EQ(c.control.GetCurrentBox(), c.Box(f.two));
  EXPECT_EQ(c.control.GetMouseMode(), 0);
  EXPECT_FALSE(c.control.HoldsCapture());

  // From empty space left of the chart down to the second screen.
  const VPoint empty{2, 2};
  const VPoint below_two{c.At(f.two).x + 5, c.At(f.two).y};
  c.control.OnLButtonDown(0, empty);
  c.control.OnMouseMove(0, VPoint{20, 20});
  EXPECT_EQ(c.control.GetMouseMode(), 2);
  EXPECT_TRUE(c.window.captured) << "the first move takes the capture";
  c.control.OnMouseMove(0, below_two);
  c.control.OnMouseMove(0, below_two);
  EXPECT_TRUE(c.window.captured) << "a repeated report of the place keeps a band's capture";
  c.control.OnLButtonUp(0, below_two);
  // Three moves and a release give three drawings: the repeated move to the same point redraws
  // nothing.
  EXPECT_EQ(c.window.calls, (std::vector<std::string>{"band draw", "band erase draw", "band erase"}));
  std::vector<DOSuperC*> selected = c.control.GetSelection();
  // The band reaches from the corner down to the second screen, so it touches the first on its way
  // but not the third.
  EXPECT_NE(std::find(selected.begin(), selected.end(), c.Box(f.one)), selected.end());
  EXPECT_NE(std::find(selected.begin(), selected.end(), c.Box(f.two)), selected.end());
  EXPECT_EQ(std::find(selected.begin(), selected.end(), c.Box(f.three)), selected.end());
  EXPECT_FALSE(c.window.captured);

  // With Ctrl the band changes no selection.
  c.control.OnLButtonDown(kCtrl, empty);
  c.control.OnMouseMove(kCtrl, VPoint{30, 30});
  c.control.OnMouseMove(kCtrl, c.At(f.three));
  c.control.OnLButtonUp(kCtrl, c.At(f.three));
  // This band ends on the third screen, which was not selected before, so a band that did select
  // would show up here.
  EXPECT_EQ(c.control.GetSelection(), selected);
  EXPECT_EQ(c.Main(), kPlain);
  // Selecting adds no step to the undo history.
  EXPECT_EQ(c.History().GetStepCount(), 0);
}

// Two drags must leave flow and history as they were: one passes over a usable junction but is
// released at the press point, the other ends where there is no junction.
TEST(FlowMouse, ADragThatComesBackOrFindsNoTargetMovesNothing) {
  MouseCourse c;
  PlainFlow f(c);
  c.Click(c.At(f.one));
  // Released where it was pressed.
  c.control.OnLButtonDown(0, c.At(f.one));
  // A press on the selected box starts the drag at once, before any move, with its images ready.
  EXPECT_TRUE(c.control.IsDragging());
  EXPECT_FALSE(c.control.GetDragImages().empty());
  // Junction 3 would take the part, so the release has to go by its own position and not by the
  // last target.
  c.control.OnMouseMove(0, c.OnJunction(0, 3));
  c.control.OnMouseMove(0, c.At(f.one));
  c.control.OnLButtonUp(0, c.At(f.one));
  EXPECT_FALSE(c.control.IsDragging());
  EXPECT_TRUE(c.control.GetDragText().empty());
  EXPECT_EQ(c.Main(), kPlain);
  EXPECT_EQ(c.History().GetStepCount(), 0);
  ASSERT_EQ(c.control.GetSelection().size(), 1u);
  EXPECT_EQ(c.control.GetSelection()[0], c.Box(f.one)) << "a release at the press point is a click";

  // Released over empty space: no junction, nothing moves, the selection goes.
  c.Drag(c.At(f.one), VPoint{2, 2});
  EXPECT_EQ(c.Main(), kPlain);
  EXPECT_EQ(c.History().GetStepCount(), 0);
  EXPECT_TRUE(c.control.GetSelection().empty());
}

// An arm takes no screen that has conditions of its own, whereas a plain screen dropped there from
// the tool panel is accepted.
TEST(FlowMouse, AScreenWithConditionsFindsNoTargetOnAnArm) {
  MouseCourse c;
  c.MakeScreen("d0000031", "one");
  c.MakeScreen("d0000032", "two");
  c.MakeScreen("d0000035", "mover");
  FlowBuilder build(c.Flow());
  const std::uint32_t one = build.Add(kFlowScreen, "d0000031", "one");
  const std::uint32_t two = build.Add(kFlowScreen, "d0000032", "two");
  const std::uint32_t mover = build.Add(kFlowScreen, "d0000035", "mover");
  build.FirstArm(one, "A", false);
  const std::uint32_t arm = build.Arm(one, "B", two);
  // These two conditions are what keeps the mover off the arm.
  build.FirstArm(mover, "Q01=1", false);
  build.Arm(mover, "Other", build.end());
  c.Boxes();
  const std::string before = DumpModel(c.Flow());

  c.Click(c.At(mover));
  ASSERT_FALSE(c.control.GetSelection().empty());
  const VPoint on_arm = c.OnJunction(arm, 0);
  c.control.OnLButtonDown(0, c.At(mover));
  c.control.OnMouseMove(0, on_arm);
  // One pixel further, so that the controller gets a new place and not a repeat of the last
  // report.
  c.control.OnMouseMove(0, VPoint{on_arm.x, on_arm.y + 1});
  EXPECT_EQ(c.control.GetHighlightedJunction(), nullptr) << "no target is shown";
  EXPECT_FALSE(c.control.GetHover());
  c.control.OnLButtonUp(0, on_arm);
  // The whole model is compared, because the main line alone would not show a change on the arm.
  EXPECT_EQ(DumpModel(c.Flow()), before);
  EXPECT_EQ(c.History().GetStepCount(), 0);
}

// The keys count twice: at the press they decide whether the dragged text asks for a substance
// copy, at the release whether the drop is a move or a copy. The four cases combine the two.
TEST(FlowMouse, AMoveAndACopyAreUndoneAndRedoneInOneStep) {
  const struct {
    const char* name;
    unsigned press;
    unsigned release;
    std::vector<std::string> after;
    // Steps in the history afterwards: a move leaves two, one for the removal and one for the
    // insertion, and a copy leaves one.
    int steps;
    // Expected calls of the copier: 1 where the text carries SubstanceCopyMode, else 0.
    int copies;
    bool substance;
  } cases[] = {
      {"move", 0, 0, {"0:", "2:d0000032", "2:d0000033", "2:d0000031", "1:"}, 2, 0, false},
      {"copy", kCtrl, kCtrl, {"0:", "2:d0000031", "2:d0000032", "2:d0000033", "2:d0000931", "1:"}, 1, 1, true},
      // Ctrl at the press only: the text asks for a substance copy, the drop is a move.
      {"ctrl at press, move", kCtrl, 0, {"0:", "2:d0000032", "2:d0000033", "2:d0000931", "1:"}, 2, 1, true},
      // Ctrl at the release only: a copy that shares the objects.
      {"ctrl at release, copy", 0, kCtrl, {"0:", "2:d0000031", "2:d0000032", "2:d0000033", "2:d0000031", "1:"}, 1, 0,
       false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MouseCourse c;
    PlainFlow f(c);
    c.Click(c.At(f.one));
    // Junction 3 lies above the end, so a part dropped there becomes the last screen.
    const VPoint target = c.OnJunction(0, 3);
    c.control.OnLButtonDown(k.press, c.At(f.one));
    // The text is made at the press, so it can be checked before the first move.
    EXPECT_EQ(c.control.GetDragText().find("SubstanceCopyMode\r\n") != std::string::npos, k.substance);
    c.control.OnMouseMove(k.press, VPoint{target.x, target.y - 30});
    c.control.OnMouseMove(k.press, target);
    c.control.OnMouseMove(k.press, VPoint{target.x, target.y + 1});
    EXPECT_NE(c.control.GetHighlightedJunction(), nullptr) << "the junction under the cursor is the target";
    c.control.OnLButtonUp(k.release, target);
    EXPECT_EQ(c.Main(), k.after);
    EXPECT_EQ(c.copier.asked, k.copies);
    EXPECT_TRUE(c.control.GetSelection().empty());
    EXPECT_TRUE(c.control.GetDragText().empty());
    EXPECT_EQ(c.control.GetMouseMode(), 0);
    ExpectModelRules(c.Flow());
    ASSERT_EQ(c.History().GetStepCount(), k.steps);
    const std::string after = DumpModel(c.Flow());
    ASSERT_TRUE(c.control.OnEditUndo());
    EXPECT_EQ(c.Main(), kPlain);
    // A move has recorded two steps, and the single undo has to go back through both.
    EXPECT_FALSE(c.control.CanUndo()) << "one undo takes the whole drag back";
    ASSERT_TRUE(c.control.OnEditRedo());
    // Redo must bring back the same model, not just the same main line.
    EXPECT_EQ(DumpModel(c.Flow()), after);
    EXPECT_FALSE(c.control.CanRedo());
  }
}

// A move takes the part out and pastes it at the target. When the paste is refused, the removal
// has to be taken back and its step dropped, or the part would be lost.
TEST(FlowMouse, AMoveWhoseInsertionFailsRestoresTheFlowAndLeavesNoStep) {
  MouseCourse c;
  PlainFlow f(c);
  // One step before the drag stays where it is.
  c.Click(c.At(f.three));
  // Junction 1 lies above two, so three lands between one and two. This move leaves the two steps
  // that must survive the failed drag.
  c.Drag(c.At(f.three), c.OnJunction(0, 1));
  ASSERT_EQ(c.Main(), (std::vector<std::string>{"0:", "2:d0000031", "2:d0000033", "2:d0000032", "1:"}));
  ASSERT_EQ(c.History().GetStepCount(), 2);
  const std::string before = DumpModel(c.Flow());

  c.Click(c.At(f.one));
  // The dragged text is made here, while the course still has its old name; the renaming that
  // follows makes the two differ.
  c.control.OnLButtonDown(0, c.At(f.one));
  // The course was renamed meanwhile: the dragged text no longer belongs to it and cannot be pasted.
  GetAppEnv().WriteCapString("COMMON", "COURSE", "renamed");
  const VPoint target = c.OnJunction(0, 3);
  c.control.OnMouseMove(0, VPoint{target.x, target.y - 30});
  c.control.OnMouseMove(0, target);
  c.control.OnLButtonUp(0, target);
  EXPECT_EQ(DumpModel(c.Flow()), before);
  EXPECT_EQ(c.History().GetStepCount(), 2);
  // Index 1 is the second of the two steps, so the history stands where it did before the failed
  // drag, with nothing to redo.
  EXPECT_EQ(c.History().GetCurrentIndex(), 1);
  EXPECT_FALSE(c.control.CanRedo());
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Main(), kPlain);
}

// The start screen in the selection stops the drag as a whole: the first screen, which can be
// moved when selected alone, stays too.
TEST(FlowMouse, ASelectionWithTheStartScreenIsNotMoved) {
  MouseCourse c;
  PlainFlow f(c);
  // The start screen first: its removal would stop at once, and the paste would duplicate the part.
  DOSuperC* start = c.control.GetBoxList(0).FindByItem(c.Flow().LineMan().GetMemberByPosition(0, 0));
  ASSERT_NE(start, nullptr);
  c.control.SelectBox(true, -1, start);
  // Ctrl adds the screen behind the start screen, which keeps the start screen at the front of the
  // selection.
  c.Click(c.At(f.one), kCtrl);
  ASSERT_EQ(c.control.GetSelection().size(), 2u);
  c.Drag(c.At(f.one), c.OnJunction(0, 3));
  EXPECT_EQ(c.Main(), kPlain);
  EXPECT_EQ(c.History().GetStepCount(), 0);
}

// A waiting insertion takes a click on a junction as its place. Junction 2 lies above three, so
// the new screen becomes member 3 of the main line.
TEST(FlowMouse, AClickOnAJunctionCompletesAWaitingInsertion) {
  MouseCourse c;
  PlainFlow f(c);
  c.control.SetInsertWait(3, 7, "", "");
  // Moving without a button highlights the junction that would take it.
  const VPoint target = c.OnJunction(0, 2);
  c.control.OnMouseMove(0, target);
  c.control.OnMouseMove(0, VPoint{target.x, target.y + 1});
  EXPECT_NE(c.control.GetHighlightedJunction(), nullptr);
  c.Click(target);
  const std::vector<std::string> main = c.Main();
  ASSERT_EQ(main.size(), 6u);
  EXPECT_EQ(main[2], "2:d0000032");
  // The new id is not known beforehand, so the test checks that it is a screen id and differs from
  // that of the old neighbour.
  EXPECT_EQ(main[3].substr(0, 3), "2:d");
  EXPECT_NE(main[3], "2:d0000033");
  EXPECT_EQ(main[4], "2:d0000033");
  // 13 is what the controller reports when no insertion is waiting.
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  EXPECT_EQ(c.control.GetCursorId(), 0);
  ASSERT_EQ(c.History().GetStepCount(), 1);
  EXPECT_EQ(c.History().GetStep(0)->type, kUndoInsert);
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(c.Main(), kPlain);
}

// A click on a part gives the insertion up, and the kind goes back to 13 as it does after a
// completed one.
TEST(FlowMouse, AClickOffTheJunctionsCancelsTheWaitingInsertion) {
  MouseCourse c;
  PlainFlow f(c);
  c.control.SetInsertWait(4, 7, "", "");
  c.Click(c.At(f.two));
  EXPECT_EQ(c.Main(), kPlain);
  EXPECT_EQ(c.control.GetInsertWaitKind(), 13);
  EXPECT_EQ(c.History().GetStepCount(), 0);
}

// A screen whose second arm comes back at the last screen.
struct ArmFlow {
  // The main line has the same members as in PlainFlow, so the junction indexes are the same. The
  // arm itself is empty.
  explicit ArmFlow(MouseCourse& c) {
    c.MakeScreen("d0000031", "one");
    c.MakeScreen("d0000032", "two");
    c.MakeScreen("d0000033", "three");
    FlowBuilder build(c.Flow());
    one = build.Add(kFlowScreen, "d0000031", "one");
    two = build.Add(kFlowScreen, "d0000032", "two");
    three = build.Add(kFlowScreen, "d0000033", "three");
    build.FirstArm(one, "A", false);
    arm = build.Arm(one, "B", three);
    c.Boxes();
  }
  std::uint32_t one, two, three, arm;
};

// While an arm waits to be joined, the right button gives up and a click on a junction completes.
// GetArmToConnect gives -1 when no arm is waiting.
TEST(FlowMouse, JoiningAnArmIsCompletedByAClickOrAbandonedByTheRightButton) {
  MouseCourse c;
  ArmFlow f(c);
  const std::string before = DumpModel(c.Flow());

  // The right button abandons the joining and shows no menu.
  c.control.SetArmToConnect(f.arm, true);
  EXPECT_EQ(c.control.GetCursorId(), 1);
  c.control.OnRButtonDown(0, c.OnJunction(0, 1));
  c.control.OnRButtonUp(0, c.OnJunction(0, 1));
  EXPECT_EQ(c.control.GetArmToConnect(), -1);
  EXPECT_EQ(c.control.GetCursorId(), 0);
  EXPECT_TRUE(c.window.calls.empty()) << "no menu";
  EXPECT_EQ(DumpModel(c.Flow()), before);

  // A click on a junction joins the arm there as one step.
  c.control.SetArmToConnect(f.arm, true);
  // Junction 1 lies above two, so the arm that came back at three must now return to two.
  const VPoint target = c.OnJunction(0, 1);
  c.control.OnMouseMove(0, target);
  c.control.OnMouseMove(0, VPoint{target.x, target.y + 1});
  EXPECT_NE(c.control.GetHighlightedJunction(), nullptr);
  c.Click(target);
  EXPECT_EQ(c.control.GetArmToConnect(), -1);
  EXPECT_EQ(c.Flow().LineMan().GetLineReturn(f.arm), static_cast<std::int32_t>(f.two));
  ASSERT_EQ(c.History().GetStepCount(), 1);
  // A changed destination has a step type of its own, and undoing it brings the old return item
  // back.
  EXPECT_EQ(c.History().GetStep(0)->type, kUndoDestination);
  ExpectModelRules(c.Flow());
  ASSERT_TRUE(c.control.OnEditUndo());
  EXPECT_EQ(DumpModel(c.Flow()), before);
}

// A selected part is what the double click opens; without a current box, its place decides between
// the start and the end screen.
TEST(FlowMouse, TheDoubleClickOpensThePartOrTheEndScreen) {
  MouseCourse c;
  PlainFlow f(c);
  // The first click of the pair selects the screen: the part is opened.
  c.Click(c.At(f.two));
  // A double click arrives after a full press and release, which is why each one in this test
  // starts with Click.
  c.control.OnLButtonDblClk(0, c.At(f.two));
  c.control.OnLButtonUp(0, c.At(f.two));
  // On the end screen nothing is selected, so the end screen is opened.
  const VPoint end = c.Middle(c.Box(f.end));
  c.Click(end);
  // The click on the end screen must also have cleared the screen selected before, or the double
  // click would still have a part to open.
  ASSERT_EQ(c.control.GetCurrentBox(), nullptr);
  c.control.OnLButtonDblClk(0, end);
  const VPoint start = c.Middle(c.control.GetBoxList(0).FindByItem(c.Flow().LineMan().GetMemberByPosition(0, 0)));
  c.Click(start);
  c.control.OnLButtonDblClk(0, start);
  // Elsewhere nothing happens.
  c.Click(VPoint{2, 2});
  c.control.OnLButtonDblClk(0, VPoint{2, 2});
  // Three entries for four double clicks: the one on empty space sends nothing.
  EXPECT_EQ(c.window.calls, (std::vector<std::string>{"command " + std::to_string(kCommandEditPart),
                                                      "command " + std::to_string(kCommandOpenEndScreen),
                                                      "command " + std::to_string(kCommandOpenStartScreen)}));
}

// A right press on a selected box keeps the whole selection and makes that box the current one; on
// a box outside the selection it replaces the selection.
TEST(FlowMouse, TheRightButtonKeepsASelectionAndShowsItsMenu) {
  MouseCourse c;
  PlainFlow f(c);
  c.Click(c.At(f.one));
  c.Click(c.At(f.two), kCtrl);
  ASSERT_EQ(c.control.GetSelection().size(), 2u);
  c.control.OnRButtonDown(0, c.At(f.one));
  // Mode 3 is a right press, a move turns it into mode 4, and the release goes back to 0.
  EXPECT_EQ(c.control.GetMouseMode(), 3);
  EXPECT_EQ(c.control.GetSelection().size(), 2u);
  EXPECT_EQ(c.control.GetCurrentBox(), c.Box(f.one));
  c.control.OnMouseMove(0, VPoint{c.At(f.one).x + 3, c.At(f.one).y});
  EXPECT_EQ(c.control.GetMouseMode(), 4);
  // The menu comes up although the mouse has moved since the press.
  c.control.OnRButtonUp(0, c.At(f.one));
  ASSERT_EQ(c.window.calls.size(), 1u);
  // The index is left open; the test requires just that one menu came up.
  EXPECT_EQ(c.window.calls[0].substr(0, 5), "menu ");
  EXPECT_EQ(c.control.GetSelection().size(), 2u);
  EXPECT_EQ(c.control.GetMouseMode(), 0);

  // On an unselected box the right button selects it.
  c.window.calls.clear();
  c.control.OnRButtonDown(0, c.At(f.three));
  ASSERT_EQ(c.control.GetSelection().size(), 1u);
  EXPECT_EQ(c.control.GetSelection()[0], c.Box(f.three));
}

// During a drag, a move close to an edge asks for exactly one line of scrolling. In a page of 400
// by 300 the four places lie 5 pixels from the left, right, top and bottom edge.
TEST(FlowMouse, DraggingNearAnEdgeScrollsOneLineThatWay) {
  MouseCourse c;
  PlainFlow f(c);
  c.window.page = VSize{400, 300};
  c.Click(c.At(f.one));
  c.control.OnLButtonDown(0, c.At(f.one));
  ASSERT_TRUE(c.control.IsDragging());
  // Kept as the reference point for measuring how far the images have shifted after the four
  // moves.
  const VPoint first = c.control.GetDragImages()[0]->GetPoints()[0];
  const struct {
    VPoint at;
    const char* scroll;
  } edges[] = {{{5, 150}, "-1,0"}, {{395, 150}, "1,0"}, {{200, 5}, "0,-1"}, {{200, 295}, "0,1"}};
  VPoint last = c.At(f.one);
  for (const auto& edge : edges) {
    SCOPED_TRACE(edge.scroll);
    // Emptied for each edge, so that the check is for one scroll per move and not for a growing
    // list.
    c.window.scrolls.clear();
    c.control.OnMouseMove(0, edge.at);
    EXPECT_EQ(c.window.scrolls, (std::vector<std::string>{edge.scroll}));
    last = edge.at;
  }
  // The images followed the cursor and the four scrolls, which cancel out.
  const VCoordC* coord = c.control.GetDragImages()[0]->GetCoord();
  // Image points are in logical units, so the cursor's way from the press to the last place, (200,
  // 295), is converted before the comparison. The margin of 8 leaves room for rounding in the
  // separate moves.
  const VSize moved = coord->DPtoLPSize(last.x - c.At(f.one).x, last.y - c.At(f.one).y);
  const VPoint now = c.control.GetDragImages()[0]->GetPoints()[0];
  EXPECT_NEAR(now.x - first.x, moved.cx, 8);
  EXPECT_NEAR(now.y - first.y, moved.cy, 8);
  // Away from the edges nothing scrolls.
  c.window.scrolls.clear();
  c.control.OnMouseMove(0, VPoint{200, 150});
  EXPECT_TRUE(c.window.scrolls.empty());
  // Released at the press point, so the drag ends as a click and the flow stays as it was.
  c.control.OnLButtonUp(0, c.At(f.one));
  // Without a drag, a waiting insertion or an arm to join the edges do not scroll.
  c.control.OnMouseMove(0, VPoint{5, 150});
  c.control.OnMouseMove(0, VPoint{6, 150});
  EXPECT_TRUE(c.window.scrolls.empty());
}

// For each kind the table says whether the drop is taken and what item it makes. The arm takes a
// screen but no branch, and an icon that is not a part is refused even on the main line.
TEST(FlowMouse, ADroppedPartIsInsertedAtTheJunction) {
  const struct {
    const char* name;
    std::int32_t kind;
    bool on_arm;
    bool taken;
    int item_kind;
  } cases[] = {
      {"screen", kPanelPartScreen, false, true, kFlowScreen},
      {"branch", kPanelPartBranch, false, true, kFlowBranch},
      {"screen group", kPanelPartScreenGroup, false, true, kFlowSubFlow},
      {"screen on an arm", kPanelPartScreen, true, true, kFlowScreen},
      {"the view base's own icon", kPanelIconDragValue, false, false, 0},
      {"branch on an arm", kPanelPartBranch, true, false, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MouseCourse c;
    ArmFlow f(c);
    const std::string before = DumpModel(c.Flow());
    const std::uint32_t line = k.on_arm ? f.arm : 0;
    // The empty arm is aimed at by its junction 0. On the main line junction 2 lies above member
    // 3, which is why the new part is looked up at position 3 below.
    const VPoint at = c.OnJunction(line, k.on_arm ? 0 : 2);
    // Dragging over passes no kind, so a junction is offered for the refused kinds as well; the
    // refusal comes with the drop.
    EXPECT_TRUE(c.control.OnPanelDragOver(at)) << "a junction is offered";
    EXPECT_NE(c.control.GetHighlightedJunction(), nullptr);
    EXPECT_FALSE(c.control.OnPanelDragOver(c.At(f.two))) << "a part is not";
    EXPECT_EQ(c.control.GetHighlightedJunction(), nullptr);
    // The move over the part has cleared the highlight, so the drop has to find its junction from
    // its own point.
    EXPECT_EQ(c.control.OnPanelDrop(k.kind, at), k.taken);
    if (!k.taken) {
      EXPECT_EQ(DumpModel(c.Flow()), before);
      EXPECT_EQ(c.History().GetStepCount(), 0);
      continue;
    }
    // The main window has to come to the front before the part is inserted.
    EXPECT_EQ(c.window.calls, (std::vector<std::string>{"front", "dropped " + std::to_string(k.kind)}));
    const std::uint32_t made =
        k.on_arm ? c.Flow().LineMan().GetMemberAt(f.arm, 0, 0) : c.Flow().LineMan().GetMemberByPosition(0, 3);
    EXPECT_EQ(c.Flow().DataMan().GetItemKind(made), k.item_kind);
    EXPECT_EQ(c.control.GetCurrentBox(), nullptr);
    EXPECT_EQ(c.control.GetHighlightedJunction(), nullptr);
    ExpectModelRules(c.Flow());
    ASSERT_EQ(c.History().GetStepCount(), 1);
    ASSERT_TRUE(c.control.OnEditUndo());
    EXPECT_EQ(DumpModel(c.Flow()), before);
  }
}

// While an arm is being joined, a junction that would otherwise take a screen is neither offered
// to a dragged part nor accepted as its target.
TEST(FlowMouse, NoDropWhileAnArmIsJoined) {
  MouseCourse c;
  ArmFlow f(c);
  c.control.SetArmToConnect(f.arm, true);
  const VPoint at = c.OnJunction(0, 2);
  EXPECT_FALSE(c.control.OnPanelDragOver(at));
  EXPECT_FALSE(c.control.OnPanelDrop(kPanelPartScreen, at));
  EXPECT_EQ(c.History().GetStepCount(), 0);
}

// A command whose part cannot be dragged from the panel gives 0, which is no part kind either, so
// callers can test the result for 0.
TEST(FlowMouse, ToolButtonsCarryTheKindOfTheirPart) {
  EXPECT_EQ(PanelPartKindOfCommand(kCommandNewScreen), kPanelPartScreen);
  EXPECT_EQ(PanelPartKindOfCommand(kCommandNewBranch), kPanelPartBranch);
  EXPECT_EQ(PanelPartKindOfCommand(kCommandNewGroup), kPanelPartScreenGroup);
  for (int command :
       {kCommandNewQuestionSet, kCommandInsertExistingGroup, kCommandInsertExistingScreen, kCommandInsertCourseJump, 0})
    EXPECT_EQ(PanelPartKindOfCommand(command), 0) << command;
  // The valid kinds have a gap at 6, so a plain range test would not do.
  for (int kind : {3, 4, 5, 7}) EXPECT_TRUE(IsPanelPartKind(kind)) << kind;
  for (int kind : {0, 1, 2, 6, 11, 12, 13}) EXPECT_FALSE(IsPanelPartKind(kind)) << kind;
}

}  // namespace

namespace {

// When the capture is lost in the middle of a drag, the images go and the mode returns to 0 at
// once, without waiting for the release.
TEST(FlowMouse, ALostCaptureEndsTheDragWithoutADrop) {
  MouseCourse c;
  PlainFlow f(c);
  c.Click(c.At(f.one));
  c.control.OnLButtonDown(0, c.At(f.one));
  c.control.OnMouseMove(0, c.OnJunction(0, 3));
  ASSERT_TRUE(c.control.IsDragging());
  c.control.OnCaptureLost();
  EXPECT_FALSE(c.control.IsDragging());
  EXPECT_TRUE(c.control.GetDragImages().empty());
  EXPECT_EQ(c.control.GetMouseMode(), 0);
  // The release that follows elsewhere drops nothing.
  c.control.OnLButtonUp(0, c.OnJunction(0, 3));
  EXPECT_EQ(c.Main(), kPlain);
  EXPECT_EQ(c.History().GetStepCount(), 0);
}

}  // namespace
