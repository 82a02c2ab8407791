// The screen view's controller driven headless: a screen of stand-in frames (the real text frame
// kind where text editing is tested), the real undo history, a fake window and recording menus.
#include "screenedit/screenviewctl.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/drawing/sdotracker.h"
#include "content/richtext/strediter.h"
#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/scnprintman.h"
#include "core/vcoord.h"
#include "core/viewscroll.h"
#include "platform/gfx/bitmap.h"
#include "screen/layoutrules.h"
#include "screen/pagebackground.h"
#include "screen/pictureframe.h"
#include "screen/textframe.h"
#include "screen/textlayout.h"
#include "screenedit/screenviewclip.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/content/images/image_fixtures.h"
#include "tests/screen/screen_support.h"
#include "tests/screenedit/screen_view_support.h"

namespace {

using screen_test::StandInFrame;

// The window side: records what the controller asks of it.
class FakeWindow : public ScreenViewWindowI {
 public:
  // Requests pile up in call order and are never acted on, so a test reads them back after the
  // controller has run.
  void RefreshArea(const VRect& area) override { refreshed.push_back(area); }
  void SetMouseCapture(bool hold) override { capture = hold; }
  // The same 800 by 600 that the tests hand to Paint, so a full repaint is {0, 0, 800, 600}.
  VSize GetClientSize() override { return {800, 600}; }
  void RunViewCommand(int command) override { commands.push_back(command); }
  // The window owns the editor and the controller gets a bare pointer. It stays good until
  // DestroyTextEditor runs or a second call replaces the editor.
  CtrlStrEditorC* MakeTextEditor() override {
    editor = std::make_unique<CtrlStrEditorC>();
    return editor.get();
  }
  // With editor_window_made set to false the controller is told that the editor's window did not
  // come up, the failure a real window system could report.
  bool ShowTextEditor(const VRect&) override { return editor_window_made; }
  // Counts the calls, not the editors: a call with no editor open would raise the number too.
  void DestroyTextEditor() override {
    editor.reset();
    ++destroyed;
  }

  std::vector<VRect> refreshed;
  std::vector<int> commands;
  bool capture = false;
  bool editor_window_made = true;
  std::unique_ptr<CtrlStrEditorC> editor;
  int destroyed = 0;
};

// The menus of the layouts: records which pop-up was asked for.
class RecordingMenus : public LayoutMenusI {
 public:
  // Installs itself on construction and keeps what was installed before. The destructor puts that
  // back, also when a failed ASSERT leaves the test early. Two recorders alive at once must go in
  // the reverse order of their making.
  RecordingMenus() : previous_(SetLayoutMenus(this)) {}
  ~RecordingMenus() override { SetLayoutMenus(previous_); }
  bool ShowFrameMenu(int submenu, int, int) override {
    shown.push_back(submenu);
    return true;
  }
  bool ShowDrawingMenu(int, int) override {
    // This call brings no submenu number, so a fixed 137 marks it in the list it shares with the
    // frame menus.
    shown.push_back(137);
    return true;
  }
  std::vector<int> shown;

 private:
  LayoutMenusI* previous_;
};

// The editor profile's grid for one test, put back afterwards.
class GridSetting {
 public:
  // Both setters take the whole group of values at once, so everything is read first: the other
  // four flags and the colour are written back unchanged, and the destructor has the full old
  // state to restore.
  GridSetting(bool on, int width) {
    EditProfileC* p = GetAppEnv().GetEditProfile();
    p->GetBarFlags(&grid_, &a_, &b_, &c_, &d_);
    p->GetGrid(&x_, &y_, &colour_);
    p->SetBarFlags(on, a_, b_, c_, d_);
    p->SetGrid(width, width, colour_);
  }
  ~GridSetting() {
    EditProfileC* p = GetAppEnv().GetEditProfile();
    p->SetBarFlags(grid_, a_, b_, c_, d_);
    p->SetGrid(x_, y_, colour_);
  }

 private:
  bool grid_ = false, a_ = false, b_ = false, c_ = false, d_ = false;
  int x_ = 1, y_ = 1;
  COLORREF colour_ = 0;
};

// A message frame whose insert snapshot carries its text format, as the real kind writes it.
class MessageStandIn : public StandInFrame {
 public:
  using StandInFrame::StandInFrame;
  void SaveState(int aspect, ByteArrayC& bytes) const override {
    DScnFrameC::SaveState(aspect, bytes);
    if (aspect != kUndoInserted && aspect != kUndoDeleted) return;
    // Frame bytes and font are gathered in a block of their own because the length goes in front
    // of them and is known only once both are there.
    ByteArrayC block;
    WriteFrameBytes(block);
    ByteArrayC font;
    FONT_INFO().Write(font);
    block.Append(font);
    // The length counts itself and the kind field, 4 + 4 bytes, besides the block: a block of 100
    // bytes is written as 108.
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(8 + block.GetSize()));
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(kFrameMessage));
    bytes.Append(block);
  }
};

// One screen "d0000001" edited by the controller, 96 dpi, zoom 100: client pixels equal the
// page's logical units.
class ScreenViewTest : public screen_view_test::OpenScreenTest<FakeWindow> {
 protected:
  DScnUndoRedoC& History() { return screen.undo; }
  // Lists the kinds of the recorded steps, oldest first, so that one comparison checks their
  // number, kind and order.
  std::vector<int> Aspects() {
    std::vector<int> aspects;
    for (int i = 0; i < History().GetStepCount(); ++i) aspects.push_back(History().GetStep(i)->aspect);
    return aspects;
  }
  // The whole distance comes in a single move event, and the release is at the same point with the
  // same flags. A test that needs steps in between has to send the events itself.
  void Drag(VPoint from, VPoint to, unsigned flags = 0) {
    view.OnLButtonDown(flags, from);
    view.OnMouseMove(flags, to);
    view.OnLButtonUp(flags, to);
  }
};

// The caller owns the hint and hands it on to SetEditMode. The hint only points at the
// coordinates, which must outlive it.
std::unique_ptr<FRAME_HINT_BASE> HintOf(int kind, VCoordC* coordinates) {
  auto hint = std::make_unique<FRAME_HINT_BASE>(kind);
  hint->coordinates = coordinates;
  return hint;
}

// ---- Modes --------------------------------------------------------------------------------------------

TEST_F(ScreenViewTest, SetEditModeIgnoresAnInsertWithoutHintAndARepeatedMode) {
  // Sub-mode 0 asks for an insert, but without a hint there is nothing to insert, so the sub-mode
  // stays at -1.
  view.SetEditMode(0, 0, nullptr);
  EXPECT_EQ(view.GetSubMode(), -1);
  EXPECT_EQ(view.GetInsertHint(), nullptr);

  view.SetEditMode(0, 1, HintOf(kFrameText, screen.GetCoordinates()));
  const FRAME_HINT_BASE* first = view.GetInsertHint();
  ASSERT_NE(first, nullptr);
  // The picture hint passed here is dropped: mode 0 with sub-mode 1 is already set, so the text
  // hint stays, the very same object and not an equal one.
  view.SetEditMode(0, 1, HintOf(kFramePicture, screen.GetCoordinates()));
  EXPECT_EQ(view.GetInsertHint(), first) << "the same mode and sub-mode change nothing";
  EXPECT_EQ(view.GetInsertHint()->kind, kFrameText);
  EXPECT_EQ(view.GetInsertCursorIndex(), 5);
}

TEST_F(ScreenViewTest, RecentLayoutsMoveToTheFrontAndTheSeventeenthDropsTheOldest) {
  std::vector<DScnFrameC*> frames;
  // Each frame is 3 units wide and they stand 4 apart, so none overlaps the next; the last one
  // spans 64 to 67.
  for (int i = 0; i < 17; ++i) frames.push_back(Add(kFrameDrawing, {i * 4, 0, i * 4 + 3, 3}));
  for (int i = 0; i < 16; ++i) view.PushRecentLayout(frames[static_cast<size_t>(i)]->GetLayout());
  // Frame 3 is already in the list, so it moves instead of being added: 15, 14, ... 0 becomes 3,
  // 15, 14, ... 4, 2, 1, 0. There are still 16 entries, which is why frame 0 keeps the last place.
  view.PushRecentLayout(frames[3]->GetLayout());
  auto recent = view.GetRecentLayouts();
  EXPECT_EQ(recent[0], frames[3]->GetLayout());
  EXPECT_EQ(recent[1], frames[15]->GetLayout());
  EXPECT_EQ(std::count(recent.begin(), recent.end(), frames[3]->GetLayout()), 1);
  EXPECT_EQ(recent[15], frames[0]->GetLayout());

  // A seventeenth different layout shifts the rest down by one, to 16, 3, 15, ... 2, 1, and pushes
  // frame 0 off the end.
  view.PushRecentLayout(frames[16]->GetLayout());
  recent = view.GetRecentLayouts();
  EXPECT_EQ(recent[0], frames[16]->GetLayout());
  EXPECT_EQ(std::count(recent.begin(), recent.end(), frames[0]->GetLayout()), 0) << "the oldest dropped off";

  // Taking out the front entry closes the gap: frame 3 is first again, and the freed last place
  // holds null.
  view.RemoveRecentLayout(frames[16]->GetLayout());
  EXPECT_EQ(view.GetRecentLayouts()[0], frames[3]->GetLayout());
  EXPECT_EQ(view.GetRecentLayouts()[15], nullptr);
  // A null layout is ignored; it neither takes the front place nor shifts the others.
  view.PushRecentLayout(nullptr);
  EXPECT_EQ(view.GetRecentLayouts()[0], frames[3]->GetLayout());
}

// ---- Text editing ---------------------------------------------------------------------------------------

TEST_F(ScreenViewTest, TextEditingOpensOnlyOnTextFramesAndASecondEditCommitsTheFirst) {
  DScnFrameC* picture = Add(kFramePicture, {200, 200, 260, 260});
  // The request is dropped for a picture frame: the view does not enter text editing and no editor
  // is left at the window.
  view.BeginTextEdit(picture->GetLayout());
  EXPECT_FALSE(view.IsEditingText());
  EXPECT_EQ(window.editor, nullptr);

  DScnFrameC* first = AddText({10, 10, 110, 60});
  DScnFrameC* second = AddText({10, 100, 110, 160});
  ASSERT_NE(dynamic_cast<DScnLayoutTextC*>(first->GetLayout()), nullptr);
  view.BeginTextEdit(first->GetLayout());
  ASSERT_TRUE(view.IsEditingText());
  EXPECT_EQ(view.GetEditedLayout(), first->GetLayout());
  window.editor->document().InsertText("abc");
  window.editor->document();

  // Opening the second frame ends the first edit with no call to FinishTextEdit: its text is
  // committed as a step and its editor destroyed before the new one counts as open.
  view.BeginTextEdit(second->GetLayout());
  EXPECT_EQ(window.destroyed, 1) << "the first editor closed";
  EXPECT_EQ(view.GetEditedLayout(), second->GetLayout());
  ASSERT_EQ(History().GetStepCount(), 1) << "the first edit is one content step";
  EXPECT_EQ(History().GetStep(0)->aspect, kUndoContent);
  // One step is already in the history, yet undo is refused while the second editor is open. The
  // same step can be undone once that editor is closed, as the last check shows.
  EXPECT_FALSE(view.CanUndo()) << "not while an editor is open";
  view.FinishTextEdit();
  EXPECT_FALSE(view.IsEditingText());
  EXPECT_EQ(History().GetStepCount(), 1) << "an unchanged edit records nothing";
  EXPECT_TRUE(view.CanUndo());
}

// The in-place editor is a window of its own over the frame: what is typed repaints that window,
// never the view under it.
TEST_F(ScreenViewTest, TypingIntoAnOpenTextFrameRepaintsNothingOfTheView) {
  AddText({10, 10, 110, 60});
  DScnFrameC* text = AddText({200, 100, 400, 200});
  // Uses up the first full repaint, so that it does not count in the area measured at the end.
  ASSERT_TRUE(view.Paint(800, 600));
  view.BeginTextEdit(text->GetLayout());
  ASSERT_TRUE(view.IsEditingText());
  // Opening the editor may itself invalidate part of the view. This paint clears that, so the next
  // one shows what the typing alone caused.
  view.Paint(800, 600);
  // Keys go straight to the editor, as they would to a window that holds the focus, and not
  // through the view's own key handlers.
  for (int code : {'a', 'b', 'c'}) window.editor->OnChar(code);
  window.editor->OnKeyDown(8 /* backspace */, false, false);
  ASSERT_TRUE(view.Paint(800, 600));
  const VRect painted = view.GetLastPaintedArea();
  EXPECT_TRUE(painted.IsEmpty()) << painted.left << "," << painted.top << "," << painted.right << "," << painted.bottom;
  std::string plain;
  window.editor->document().GetPlainText(plain, true);
  EXPECT_EQ(plain.substr(0, 2), "ab");
}

TEST_F(ScreenViewTest, AnEditorWhoseWindowCannotBeMadeLeavesNoEditor) {
  DScnFrameC* text = AddText({10, 10, 110, 60});
  window.editor_window_made = false;
  // The failure has to undo the whole opening: the call returns false, the view is not editing, no
  // layout is kept as the edited one, and the window holds no editor.
  EXPECT_FALSE(view.OpenTextEditor(text->GetLayout()));
  EXPECT_FALSE(view.IsEditingText());
  EXPECT_EQ(view.GetEditedLayout(), nullptr);
  EXPECT_EQ(window.editor, nullptr);
}

TEST_F(ScreenViewTest, SelectedTextStyleReadsTheTrackedTextFormat) {
  DScnFrameC* text = AddText({10, 10, 110, 60});
  auto* layout = text->GetLayout();
  Click({20, 20});
  ASSERT_EQ(view.GetTrackerLayout(), layout);
  // Alignments 0, 1 and 2 are left, centre and right. Values outside that range, here 3 and -1,
  // count as left, so exactly one of the styles 4, 5 and 6 is true in each row.
  struct Row {
    int align;
    bool left, centre, right;
  } rows[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {3, true, false, false},
              {-1, true, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.align);
    FONT_INFO font;
    font.align = row.align;
    font.bold = 1;
    // The format changes in the document after the frame was selected, with no word to the view.
    // The query must therefore read the document at each call and not a copy taken at the click.
    static_cast<DScnFrameTextC*>(text)->GetDocument()->SetDefaultFont(FONT_FULL | FONT_RESERVED, &font);
    EXPECT_EQ(view.GetSelectedTextStyle(4), row.left);
    EXPECT_EQ(view.GetSelectedTextStyle(5), row.centre);
    EXPECT_EQ(view.GetSelectedTextStyle(6), row.right);
    EXPECT_TRUE(view.GetSelectedTextStyle(0));
    EXPECT_FALSE(view.GetSelectedTextStyle(7));
  }
}

// ---- The enable-state queries -------------------------------------------------------------------------------

TEST_F(ScreenViewTest, EnableStateQueriesFollowTheViewState) {
  DScnFrameC* picture = Add(kFramePicture, {200, 200, 260, 260});
  DScnFrameC* text = AddText({10, 10, 110, 60});
  struct Row {
    const char* name;
    // Brings the view into the row's state. It can count on nothing being selected or edited and
    // on a plain font, because the end of the loop restores that after each row.
    std::function<void()> setup;
    bool mode1, tool0, tool3, picture_kind, text_kind, editing, selection, underline_flag;
  };
  const Row rows[] = {
      {"nothing selected", [] {}, false, true, false, false, false, false, false, false},
      {"picture selected", [&] { Click({210, 210}); }, false, true, false, true, false, false, false, false},
      {"text selected, underlined",
       [&] {
         // The underline is set on the document's default font before the click, and flag 2 of the
         // selected layout reports it. The rows after this one expect the flag to be off again.
         FONT_INFO font;
         font.underline = 1;
         static_cast<DScnFrameTextC*>(text)->GetDocument()->SetDefaultFont(FONT_FULL | FONT_RESERVED, &font);
         Click({20, 20});
       },
       false, true, false, false, true, false, false, true},
      {"text being edited",
       [&] {
         Click({20, 20});
         view.BeginTextEdit(text->GetLayout());
       },
       false, true, false, false, true, true, false, false},
      {"text edited with a selection",
       [&] {
         Click({20, 20});
         view.BeginTextEdit(text->GetLayout());
         window.editor->document().InsertText("abcd");
         // Caret and anchor at 1 and 3 enclose "bc" of "abcd". The row before has an editor but no
         // such range, so it expects no selection.
         window.editor->document().SetCaretAndAnchor(1, 3);
       },
       false, true, false, false, true, true, true, false},
      {"drawing tool 3 in drawing editing",
       [&] {
         // The clean-up after the checks calls neither SetEditMode nor SetDrawTool, so this row
         // stands last; a new row is better placed before it.
         view.SetEditMode(1, -1, nullptr);
         view.SetDrawTool(3);
       },
       true, false, true, false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.setup();
    // The queries go through the interface, which is what the code that enables commands gets to
    // see, and not through the controller's own type.
    ScreenViewStateI& state = view;
    EXPECT_EQ(state.IsEditMode(1), row.mode1);
    EXPECT_EQ(state.IsDrawTool(0), row.tool0);
    EXPECT_EQ(state.IsDrawTool(3), row.tool3);
    EXPECT_EQ(state.IsSelectedFrameKind(kFramePicture), row.picture_kind);
    EXPECT_EQ(state.IsSelectedFrameKind(kFrameText), row.text_kind);
    EXPECT_EQ(state.IsEditingText(), row.editing);
    EXPECT_EQ(state.HasTextSelection(), row.selection);
    EXPECT_EQ(state.GetSelectedLayoutFlag(2) != 0, row.underline_flag);
    EXPECT_FALSE(state.HasAnswerFrame());
    // The edit ends before the selection goes. Both calls are made in each row, so they must also
    // do nothing harmful when no editor is open or nothing is selected.
    view.FinishTextEdit();
    view.DeselectAll();
    // Takes the underline off again; otherwise the text rows that follow would report flag 2 as
    // set.
    const FONT_INFO plain;
    static_cast<DScnFrameTextC*>(text)->GetDocument()->SetDefaultFont(FONT_FULL | FONT_RESERVED, &plain);
  }
  (void)picture;
  // Added only after the loop, because each row there expects that the screen has no answer frame.
  Add(kFrameAnswer, {300, 300, 340, 340});
  EXPECT_TRUE(static_cast<ScreenViewStateI&>(view).HasAnswerFrame());
}

// ---- Mouse and keys ------------------------------------------------------------------------------------------

TEST_F(ScreenViewTest, PressAndReleaseWithoutMoveRecordNoStepAOnePixelMoveRecordsOne) {
  DScnFrameC* frame = Add(kFramePicture, {10, 10, 50, 50});
  Click({20, 20});
  EXPECT_EQ(view.GetTrackerLayout(), frame->GetLayout());
  // The first click selects; this one presses on a frame that is already selected, where a drag
  // could begin. Without a move it must not leave an empty step behind.
  Click({20, 20});
  EXPECT_EQ(History().GetStepCount(), 0);
  EXPECT_EQ(view.GetMouseState(), 0);

  // Alt turns off snapping, so a grid in the editor profile cannot swallow the single pixel: left
  // goes from 10 to 11.
  Drag({20, 20}, {21, 20}, kScreenInputAlt);
  EXPECT_EQ(Aspects(), std::vector<int>{kUndoPosition});
  EXPECT_EQ(frame->GetRect().left, 11);
  // The mouse must be released with the button, or later events would still go to the view.
  EXPECT_FALSE(window.capture);
}

TEST_F(ScreenViewTest, AltDragsWithoutSnappingToTheGrid) {
  // Puts a grid of 8 in place for this test; the old profile settings come back when the object
  // goes.
  GridSetting grid(true, 8);
  struct Row {
    // The drag is 5 to the right, so the left edge would land on 15. With no key held it snaps to
    // 16, the nearest multiple of 8; with Alt it stays at 15.
    unsigned flags;
    int left;
  } rows[] = {{0, 16}, {kScreenInputAlt, 15}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    DScnFrameC* frame = Add(kFramePicture, {10, 10, 50, 50});
    Click({20, 20});
    Drag({20, 20}, {25, 20}, row.flags);
    EXPECT_EQ(frame->GetRect().left, row.left);
    // The next row puts its frame on the same spot, so this one has to go first. The selection is
    // dropped before that, so that the tracker does not hold a layout the view no longer has.
    view.DeselectAll();
    view.RemoveLayout(frame->GetLayout());
  }
}

TEST_F(ScreenViewTest, AnArrowKeyHeldDownIsOneStepClosedOnKeyUp) {
  DScnFrameC* frame = Add(kFramePicture, {10, 10, 50, 50});
  Click({20, 20});
  // Each of the three key-down events moves the frame by one unit, 10 to 13, but all of them
  // belong to one open step. The second has no repeat flag and is known as a repeat because the
  // key is still down.
  view.OnKeyDown(kScreenKeyRight, 0);
  view.OnKeyDown(kScreenKeyRight, 0);  // already down: a repeat
  view.OnKeyDown(kScreenKeyRight, 0, true);
  EXPECT_EQ(History().GetStepCount(), 0) << "open until the key goes up";
  // The release closes the step and puts it into the history.
  view.OnKeyUp(kScreenKeyRight, 0);
  EXPECT_EQ(Aspects(), std::vector<int>{kUndoPosition});
  EXPECT_EQ(frame->GetRect().left, 13);

  // Another key after the release starts a new step: top goes from 10 to 11 and the count to 2.
  view.OnKeyDown(kScreenKeyDown, 0);
  view.OnKeyUp(kScreenKeyDown, 0);
  EXPECT_EQ(History().GetStepCount(), 2);
  EXPECT_EQ(frame->GetRect().top, 11);
}

// An arrow key whose release went to another window (a question box, another program) leaves its
// move's step open; whatever comes next closes it first and records its own step beside it, so
// that undo takes each back on its own.
TEST_F(ScreenViewTest, AMoveWhoseKeyUpWentElsewhereIsClosedBeforeTheNextEdit) {
  const struct {
    const char* name;
    // What happens while the move is still open. The expected list starts with the move's own step
    // each time, followed by the step of the new action where it makes one.
    std::function<void(ScreenViewControllerC&, DScnFrameC*)> next;
    std::vector<int> aspects;
  } rows[] = {
      {"the focus goes", [](ScreenViewControllerC& v, DScnFrameC*) { v.OnFocusLost(); }, {kUndoPosition}},
      {"a drag", [this](ScreenViewControllerC&, DScnFrameC*) { Drag({30, 30}, {40, 30}); },
       {kUndoPosition, kUndoPosition}},
      {"another arrow key", [](ScreenViewControllerC& v, DScnFrameC*) {
         v.OnKeyDown(kScreenKeyDown, 0);
         v.OnKeyUp(kScreenKeyDown, 0);
       }, {kUndoPosition, kUndoPosition}},
      {"the same arrow key again", [](ScreenViewControllerC& v, DScnFrameC*) {
         // The step is ended by hand first, because a second key-down for a key that still counts
         // as held would only extend the open move.
         v.EndGesture();
         v.OnKeyDown(kScreenKeyRight, 0);
         v.OnKeyUp(kScreenKeyRight, 0);
       }, {kUndoPosition, kUndoPosition}},
      {"a delete", [](ScreenViewControllerC& v, DScnFrameC* f) { DeleteScreenLayouts(v, {f->GetLayout()}); },
       {kUndoPosition, kUndoDeleted}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Steps undone in the row before may still wait for a redo. Emptying the history makes the
    // list show this row's steps alone.
    History().RemoveSteps(0, -1, true);
    DScnFrameC* frame = AddText({10, 10, 50, 50});
    Click({20, 20});
    ASSERT_EQ(view.GetTrackerLayout(), frame->GetLayout());
    // Left goes from 10 to 11, and no key-up follows: this is the open step that the row's action
    // finds.
    EXPECT_TRUE(view.OnKeyDown(kScreenKeyRight, 0)) << "the view takes the arrow keys";
    ASSERT_EQ(frame->GetRect().left, 11);
    // In the row with the other arrow key the frame ends at 11, 11. The first undo below brings
    // top back to 10 and the second left, which works only if the two moves were not merged.
    row.next(view, frame);
    EXPECT_EQ(Aspects(), row.aspects);
    // Undo walks back step by step to the frame where it stood first.
    for (std::size_t i = 0; i < row.aspects.size(); ++i) view.OnEditUndo();
    // The frame is looked up anew, because after the delete row the old pointer need not be valid:
    // undo brings back a deleted frame, not necessarily the same object.
    std::vector<DScnFrameC*> frames;
    screen.CollectFrames(frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetRect().left, 10);
    EXPECT_EQ(frames[0]->GetRect().top, 10);
    // The next row adds its own frame at this place and expects to find exactly one.
    screen.DeleteFrame(frames[0]->GetLayout());
  }
  // With nothing selected the arrow keys are still the view's: the toolkit would take the focus
  // away with them.
  History().RemoveSteps(0, -1, true);
  view.DeselectAll();
  EXPECT_TRUE(view.OnKeyDown(kScreenKeyLeft, 0));
  view.OnKeyUp(kScreenKeyLeft, 0);
  EXPECT_EQ(History().GetStepCount(), 0);
  // Undo itself ends the open move first: it takes that move back.
  History().RemoveSteps(0, -1, true);
  // The move to 11 is open when undo is called. The frame must be back at 10, and a redo must be
  // on offer, which shows that the move was recorded and then undone rather than thrown away.
  DScnFrameC* frame = AddText({10, 10, 50, 50});
  Click({20, 20});
  view.OnKeyDown(kScreenKeyRight, 0);
  view.OnEditUndo();
  EXPECT_EQ(frame->GetRect().left, 10);
  EXPECT_TRUE(view.CanRedo());
}

TEST_F(ScreenViewTest, DeleteKeyRunsTheDeleteCommand) {
  // The view takes the key but deletes nothing itself: it passes one command to the window, even
  // with nothing selected.
  EXPECT_TRUE(view.OnKeyDown(kScreenKeyDelete, 0));
  EXPECT_EQ(window.commands.size(), 1u);
}

// Editing a drawing locks its frame's tracker: an outline without handles that no drag moves; the
// end of the editing, however it comes, gives the handles back. Other frames keep their handles.
TEST_F(ScreenViewTest, DrawingEditingLocksTheFramesTrackerUntilItEnds) {
  DScnFrameC* drawing = Add(kFrameDrawing, {10, 10, 50, 50});
  DScnFrameC* picture = Add(kFramePicture, {100, 10, 150, 50});
  struct Row {
    const char* name;
    // The click point decides which frame is tracked when edit mode 1 begins; it lies inside the
    // drawing or inside the picture.
    VPoint at;
    bool locks;
    std::function<void()> end;
  } rows[] = {
      {"drawing, edit mode 0", {20, 20}, true, [&] { view.SetEditMode(0, -1, nullptr); }},
      {"drawing, printed", {20, 20}, true,
       [&] {
         // Printing is one of the ways out of drawing editing: DrawForPrint puts the view back to
         // mode 0 without a call to SetEditMode.
         std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(200, 200);
         platform::gfx::Dc dc(bitmap.get());
         view.DrawForPrint(dc);
       }},
      {"picture", {110, 20}, false, [&] { view.SetEditMode(0, -1, nullptr); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Click(row.at);
    // The handles must be there beforehand, or their absence later would not prove that the lock
    // took them away.
    ASSERT_TRUE(view.GetTracker()->IsShowingHandles());
    // The mode changes for the picture row too, yet its tracker stays unlocked: the lock depends
    // on the kind of the tracked frame, not on the mode alone.
    view.SetEditMode(1, -1, nullptr);
    EXPECT_EQ(view.GetTracker()->IsLocked(), row.locks);
    EXPECT_EQ(view.GetTracker()->IsShowingHandles(), !row.locks);
    row.end();
    EXPECT_TRUE(view.IsEditMode(0));
    EXPECT_TRUE(view.GetTracker()->IsShowingHandles()) << "the handles are back";
    EXPECT_FALSE(view.GetTracker()->IsLocked());
  }
  (void)drawing;
  (void)picture;
}

TEST_F(ScreenViewTest, ARubberBandSelectsOneFrameWithTheTrackerAndSeveralIntoTheMultiSelection) {
  DScnFrameC* a = Add(kFramePicture, {10, 10, 50, 50});
  DScnFrameC* b = Add(kFramePicture, {100, 10, 150, 50});
  // The band starts on empty page and reaches 60, so it takes in the first frame, 10 to 50, and
  // misses the second, which starts at 100. A single hit goes to the tracker and leaves the
  // multi-selection empty.
  Drag({5, 5}, {60, 60});
  EXPECT_EQ(view.GetTrackerLayout(), a->GetLayout());
  EXPECT_TRUE(view.GetMultiSelection().empty());
  EXPECT_TRUE(view.GetBandRect().IsEmpty()) << "the band is erased";
  EXPECT_EQ(History().GetStepCount(), 0);

  // Drawn from the lower right to the upper left, so the band must work whichever corner it starts
  // from. With two frames in it the tracker gives way to the multi-selection.
  Drag({400, 400}, {5, 5});
  EXPECT_FALSE(view.GetTracker()->IsActive());
  EXPECT_EQ(view.GetMultiSelection().size(), 2u);

  Click({400, 400});
  EXPECT_TRUE(view.GetMultiSelection().empty()) << "a click on empty page clears it";
  (void)b;
}

TEST_F(ScreenViewTest, ControlClickOnASecondFramePutsBothIntoTheMultiSelection) {
  DScnFrameC* a = Add(kFramePicture, {10, 10, 50, 50});
  DScnFrameC* b = Add(kFramePicture, {100, 10, 150, 50});
  Click({20, 20});
  // The first frame was held by the tracker alone; the Control click moves it into the
  // multi-selection ahead of the new one, so the entries stand in the order of selection.
  Click({110, 20}, kScreenInputControl);
  ASSERT_EQ(view.GetMultiSelection().size(), 2u);
  EXPECT_EQ(view.GetMultiSelection()[0], Outline(a));
  EXPECT_EQ(view.GetMultiSelection()[1], Outline(b));

  // Dragging a member moves both as one step.
  Drag({25, 25}, {30, 27});
  // The drag goes by 5 and 2, though only the first frame was grabbed: left edges 10 and 100
  // become 15 and 105, and tops go from 10 to 12.
  EXPECT_EQ(a->GetRect().left, 15);
  EXPECT_EQ(b->GetRect().left, 105);
  EXPECT_EQ(b->GetRect().top, 12);
  // Two frames moved but there is a single step, so one undo takes back both.
  EXPECT_EQ(Aspects(), std::vector<int>{kUndoPosition});

  Click({110, 20}, kScreenInputControl);
  EXPECT_EQ(view.GetMultiSelection().size(), 1u) << "Control on a member takes it out";
}

TEST_F(ScreenViewTest, EscapeAndARightClickCancelAPendingInsertWithoutAMenu) {
  RecordingMenus menus;
  struct Row {
    const char* name;
    bool escape;
  } rows[] = {{"escape", true}, {"right click", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view.SetEditMode(0, 1, HintOf(kFramePicture, screen.GetCoordinates()));
    // The cancel comes in the middle of the drag, with the button still down and a rectangle
    // partly drawn.
    view.OnLButtonDown(0, {10, 10});
    view.OnMouseMove(0, {80, 80});
    EXPECT_EQ(view.GetInsertCursorIndex(), 6);
    if (row.escape) {
      EXPECT_TRUE(view.OnKeyDown(kScreenKeyEscape, 0));
      // The release is sent as well, so that the next row does not start with Escape still held.
      view.OnKeyUp(kScreenKeyEscape, 0);
    } else {
      view.OnRButtonDown(0, {80, 80});
    }
    EXPECT_EQ(view.GetSubMode(), -1);
    EXPECT_EQ(view.GetInsertHint(), nullptr);
    VRect r;
    EXPECT_FALSE(view.GetInsertRect(r));
    // The button goes up only after the cancel. That late release must not finish the insert,
    // which the checks after the loop confirm: no frame and no step.
    view.OnLButtonUp(0, {80, 80});
  }
  // The right click was used up by the cancel, so it must not open the empty page's pop-up as
  // well.
  EXPECT_TRUE(menus.shown.empty());
  EXPECT_EQ(screen.GetRoot()->GetChildren()->GetCount(), 0);
  EXPECT_EQ(History().GetStepCount(), 0);
}

TEST_F(ScreenViewTest, AClickInsertAndADraggedInsertRecordTheInsertedStep) {
  // Sub-mode 0 inserts at a click; sub-mode 1, used further down, takes the rectangle from a drag.
  view.SetEditMode(0, 0, HintOf(kFramePicture, screen.GetCoordinates()));
  Click({30, 40});
  ASSERT_EQ(screen.GetRoot()->GetChildren()->GetCount(), 1);
  EXPECT_EQ(Aspects(), std::vector<int>{kUndoInserted});
  EXPECT_EQ(view.GetSubMode(), -1);
  EXPECT_EQ(view.GetInsertHint(), nullptr);

  // A finished insert clears the sub-mode and the hint, so the second one needs both set again.
  view.SetEditMode(0, 1, HintOf(kFramePicture, screen.GetCoordinates()));
  Drag({200, 210}, {300, 260});
  ASSERT_EQ(screen.GetRoot()->GetChildren()->GetCount(), 2);
  std::vector<DScnFrameC*> frames;
  screen.CollectFrames(frames);
  // The new frame is last in the collected list, and its rectangle is exactly the one that was
  // dragged.
  EXPECT_EQ(frames.back()->GetRect(), (VRect{200, 210, 300, 260}));
  EXPECT_EQ(Aspects(), (std::vector<int>{kUndoInserted, kUndoInserted}));

  // Takes back the dragged frame only; the clicked one has its own step and stays.
  view.OnEditUndo();
  EXPECT_EQ(screen.GetRoot()->GetChildren()->GetCount(), 1);
  EXPECT_TRUE(view.CanRedo());
}

TEST_F(ScreenViewTest, ARightClickAsksForThePopUpOfTheFrameKindAMemberOrTheEmptyPage) {
  RecordingMenus menus;
  Add(kFramePicture, {10, 10, 50, 50});
  Add(kFrameMovie, {100, 10, 150, 50});
  Add(kFrameSound, {200, 10, 250, 50});
  struct Row {
    const char* name;
    VPoint at;
    // The submenu number follows the kind under the mouse: 3 for a picture, 4 for a movie, 7 for
    // the empty page. A sound frame has no pop-up, so nothing is asked for.
    std::vector<int> shown;
  } rows[] = {{"picture", {20, 20}, {3}}, {"movie", {110, 20}, {4}}, {"sound has none", {210, 20}, {}},
              {"empty page", {400, 400}, {7}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    menus.shown.clear();
    view.OnRButtonDown(0, row.at);
    EXPECT_EQ(menus.shown, row.shown);
  }
  Click({20, 20});
  Click({110, 20}, kScreenInputControl);
  menus.shown.clear();
  // The same point asked for menu 4 above. Now the movie is a member of a multi-selection, so the
  // shared menu 10 comes instead, and the click does not reduce the selection to that one frame.
  view.OnRButtonDown(0, {110, 20});
  EXPECT_EQ(menus.shown, std::vector<int>{10});
  EXPECT_EQ(view.GetMultiSelection().size(), 2u) << "the multi-selection stays";
}

// ---- Drawing -------------------------------------------------------------------------------------------------

TEST_F(ScreenViewTest, DrawForPrintRestoresZoomOriginAndScroll) {
  Add(kFramePicture, {10, 10, 50, 50});
  // Zoom, origin and scroll all get unusual values, so that a view put back to defaults instead of
  // to its earlier state would be noticed.
  coords.SetZoom(150);
  coords.SetOrigin(3, 4);
  coords.SetScrollPos(10, 20);
  view.SetEditMode(1, -1, nullptr);
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(200, 200);
  platform::gfx::Dc dc(bitmap.get());
  // A colour the page is not expected to use. If the pixel at 100, 100, outside the picture frame,
  // is still this one, the page was not drawn.
  dc.FillSolidRect({0, 0, 200, 200}, RGB(1, 2, 3));
  view.DrawForPrint(dc);
  EXPECT_EQ(coords.GetZoom(), 150);
  EXPECT_EQ(coords.GetOrigin(), (VPoint{3, 4}));
  EXPECT_EQ(coords.GetScrollPos(), (VPoint{10, 20}));
  EXPECT_TRUE(view.IsEditMode(0));
  EXPECT_NE(dc.GetPixel(100, 100), RGB(1, 2, 3)) << "the page was drawn";
}

// A printer's page as the print and the preview hand it over: a Cairo context of the toolkit
// (not a bitmap of ours), scaled from the view's pixels to the printer's before the drawing starts.
class ScaledPrinterPage {
 public:
  ScaledPrinterPage(int width, int height, double scale)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
    // White stands for blank paper, and FirstInk takes every other colour as ink. It is laid down
    // before the scaling, so it covers the whole surface.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_scale(cr_, scale, scale);
    // The size is given in view pixels, before scaling: a page 1350 wide at scale 1.5 is 900 for
    // the drawing code.
    dc_ = std::make_unique<platform::gfx::Dc>(cr_, static_cast<int>(width / scale), static_cast<int>(height / scale));
  }
  ~ScaledPrinterPage() {
    // Released in the reverse order of making: the Dc draws through the Cairo context, and the
    // context draws on the surface.
    dc_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // The raw Cairo handles are freed in the destructor, so a copy would free them twice.
  ScaledPrinterPage(const ScaledPrinterPage&) = delete;
  ScaledPrinterPage& operator=(const ScaledPrinterPage&) = delete;
  platform::gfx::Dc& dc() { return *dc_; }
  // The printed pixel (device pixels of the page).
  COLORREF At(int x, int y) {
    // Cairo may hold back drawing; the flush makes it reach the memory that is read directly
    // below.
    cairo_surface_flush(surface_);
    // The stride is in bytes and can be larger than the row's pixels need, so the row is found in
    // bytes before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                                            y * cairo_image_surface_get_stride(surface_));
    // An RGB24 pixel is a 32-bit word with red in bits 16 to 23, then green and blue. The top byte
    // is unused and is masked away.
    const std::uint32_t p = row[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The smallest column and row holding a pixel that is not white; {-1, -1} on a blank page.
  VPoint FirstInk() {
    // Column and row are found separately, so the point itself may be blank: ink at 9, 2 and at 4,
    // 7 gives 4, 2. The first inked row settles y, but x needs the whole page.
    VPoint first{-1, -1};
    const int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (At(x, y) == RGB(255, 255, 255)) continue;
        if (first.x < 0 || x < first.x) first.x = x;
        if (first.y < 0) first.y = y;
      }
    }
    return first;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  std::unique_ptr<platform::gfx::Dc> dc_;
};

// The page printed while nothing is laid out for the printer: on a toolkit's scaled page the
// picture frames show their pictures (a BMP, which the picture loader reads, and a PNG, which
// the image loader reads, as a pasted picture is stored) and the page lies inside the page
// set-up's margins, taken from the print coordinates as the view base sets them up for a printer
// of that resolution.
TEST_F(ScreenViewTest, ThePrintedPageShowsItsPicturesInsideTheMargins) {
  RegisterPictureFrameKind();
  constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0);
  // Pictures of one flat colour, so that scaling cannot change the colour of their inner pixels.
  const fixtures::Image red = fixtures::MakeImage(40, 30, [](int, int) { return kRed; });
  const fixtures::Image green = fixtures::MakeImage(40, 30, [](int, int) { return kGreen; });
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "red.bmp", fixtures::BmpFile(fixtures::PackedDib(red, 24)));
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "green.png", fixtures::PngFile(green, fixtures::PngSpec{}));
  struct Picture {
    const char* file;
    VRect rect;
    COLORREF colour;
  } pictures[] = {{"red.bmp", {20, 10, 60, 40}, kRed}, {"green.png", {80, 10, 120, 40}, kGreen}};
  for (const Picture& p : pictures) {
    FRAME_HINT_PIC hint;
    // The file is written through the native folder above but named here in the course's own form,
    // with a backslash.
    hint.file = course.Folder() + "d0000001\\" + p.file;
    hint.width = 40;
    hint.height = 30;
    DScnFrameC* frame = Place(hint, p.rect);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetKind(), kFramePicture);
  }
  int top = 0, bottom = 0, left = 0, right = 0;
  GetAppEnv().GetPrintMargins(&top, &bottom, &left, &right);
  // With a margin of zero the checks against it would prove little, so the test stops here in that
  // case.
  ASSERT_GT(left, 0);
  ASSERT_GT(top, 0);
  struct Row {
    const char* name;
    int dpi;
    VSize unprintable;  // tenths of a millimetre the printable area starts inside the paper
  } rows[] = {{"as the screen", 96, {0, 0}}, {"twice the screen", 192, {0, 0}},
              {"one and a half, with an unprintable edge", 144, {50, 40}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VCoordC printer;
    printer.SetDevice(VCoordC::kPrinting, VCoordC::kUnitTenthMillimetre, row.dpi, row.dpi);
    // The origin comes from the margins less the edge that the printer cannot reach, because the
    // printer's own coordinates start inside the paper.
    const VPoint origin = PrintOrigin(left, top, row.unprintable, {0, 0, 800, 600});
    printer.SetOrigin(origin.x, origin.y);
    const double scale = row.dpi / 96.0;
    ScaledPrinterPage page(static_cast<int>(900 * scale), static_cast<int>(700 * scale), scale);
    view.DrawPageForPrint(page.dc(), &printer);
    // The margins less the unprintable edge, in the printer's pixels.
    const int margin_x = (left - row.unprintable.cx) * row.dpi / 254;
    const int margin_y = (top - row.unprintable.cy) * row.dpi / 254;
    const VPoint ink = page.FirstInk();
    // One pixel of play for the rounding, here and in the two checks after it.
    EXPECT_GE(ink.x, margin_x - 1) << "nothing is drawn left of the margin";
    EXPECT_GE(ink.y, margin_y - 1) << "nothing is drawn above the margin";
    // The red picture starts 20 view pixels into the page, so the leftmost ink can be no further
    // in than that. At scale 1.5 this is 30 printer pixels past the margin.
    EXPECT_LE(ink.x, margin_x + static_cast<int>(20 * scale) + 1) << "the page starts at the margin";
    for (const Picture& p : pictures) {
      SCOPED_TRACE(p.file);
      // The picture's middle and corners, inside by a few printer pixels.
      const int x0 = margin_x + static_cast<int>(p.rect.left * scale), y0 = margin_y + static_cast<int>(p.rect.top * scale);
      const int x1 = margin_x + static_cast<int>(p.rect.right * scale), y1 = margin_y + static_cast<int>(p.rect.bottom * scale);
      // The corner points lie 2 or 3 pixels inside, so that softened edges and rounding do not
      // touch them.
      for (const VPoint at : {VPoint{(x0 + x1) / 2, (y0 + y1) / 2}, VPoint{x0 + 2, y0 + 2}, VPoint{x1 - 3, y1 - 3}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        EXPECT_EQ(page.At(at.x, at.y), p.colour) << "the picture is on the page";
      }
      // Four pixels to the right of the frame. The gap between the two pictures is 20 view pixels,
      // so for the red one this point is still clear of the green.
      EXPECT_EQ(page.At(x1 + 4, (y0 + y1) / 2), RGB(255, 255, 255)) << "and ends where its frame ends";
    }
  }
}

TEST_F(ScreenViewTest, PaintRedrawsOnlyWhatWasInvalidated) {
  DScnFrameC* frame = Add(kFramePicture, {10, 10, 50, 50});
  ASSERT_TRUE(view.Paint(800, 600));
  EXPECT_EQ(view.GetLastPaintedArea(), (VRect{0, 0, 800, 600}));
  // Nothing has changed since the paint before, so this one must succeed with an empty area.
  ASSERT_TRUE(view.Paint(800, 600));
  EXPECT_TRUE(view.GetLastPaintedArea().IsEmpty());
  Click({20, 20});
  // Paints the handles that the click brought up, so that the next paint measures the drag alone.
  view.Paint(800, 600);
  Drag({20, 20}, {21, 20}, kScreenInputAlt);
  ASSERT_TRUE(view.Paint(800, 600));
  const VRect painted = view.GetLastPaintedArea();
  EXPECT_FALSE(painted.IsEmpty());
  // A tenth of the window is 48000 pixels; the frame is 40 by 40, which leaves ample room for its
  // handles and for the old and new position.
  EXPECT_LT(painted.Width() * painted.Height(), 800 * 600 / 10) << "a one-pixel drag repaints its frame only";
  EXPECT_EQ(frame->GetRect().left, 11);
}

TEST_F(ScreenViewTest, PrintingAndBackgroundFlagsComeFromThePrintManager) {
  VScnPrintManC& manager = GetScnPrintMan();
  // The manager is shared by the whole program, so a copy is kept and put back at the end.
  const VScnPrintManC kept = manager;
  // Counts through all four pairs of the two flags; at 2, for instance, printing is off and the
  // background on. This shows that each query follows its own flag.
  for (int bits = 0; bits < 4; ++bits) {
    SCOPED_TRACE(bits);
    manager.printing = (bits & 1) != 0;
    manager.printBackground = (bits & 2) != 0;
    EXPECT_EQ(view.IsPrinting(), manager.printing);
    EXPECT_EQ(view.PrintsBackground(), manager.printBackground);
  }
  manager = kept;
}

TEST_F(ScreenViewTest, ThePageBackgroundIsAColourFillOrAPictureFromTheScreensFolder) {
  std::vector<std::string> folders;
  // Replaces the painter by one that notes its call and fills with blue. It refers to the list
  // above, so it has to be taken out again before that list goes.
  PageBackgroundPainter previous = SetPageBackgroundPainter(
      [&folders](platform::gfx::Dc& dc, const VRect& rect, const BACKGROUND_INFO& background, const std::string& folder) {
        // Folder and image are joined with a bar so that one comparison checks both.
        folders.push_back(folder + "|" + background.image);
        dc.FillSolidRect(rect, RGB(0, 0, 255));
        return true;
      });
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(20, 20);
  platform::gfx::Dc dc(bitmap.get());
  struct Row {
    const char* name;
    // The first number chooses: 1 fills with the colour, 2 calls the painter, and 0 leaves the
    // page white even though a colour is given.
    BACKGROUND_INFO background;
    COLORREF pixel;
    std::size_t painted;
  } rows[] = {{"colour", {1, RGB(10, 20, 30), "", 0}, RGB(10, 20, 30), 0},
              {"picture", {2, RGB(10, 20, 30), "../common/bg.png", 0}, RGB(0, 0, 255), 1},
              {"none", {0, RGB(10, 20, 30), "", 0}, RGB(255, 255, 255), 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    folders.clear();
    page->SetBackground(row.background);
    view.DrawPageBackground(dc, {0, 0, 20, 20});
    EXPECT_EQ(dc.GetPixel(5, 5), row.pixel);
    ASSERT_EQ(folders.size(), row.painted);
    if (row.painted != 0) {
      // The image name arrives as it was set, with its "../" still in it, next to the folder of
      // the screen; the view does not join the two.
      EXPECT_EQ(folders[0], course.Folder() + "d0000001\\|../common/bg.png");
    }
  }
  SetPageBackgroundPainter(std::move(previous));
}

// ---- Undo across a re-created message frame ---------------------------------------------------------------------

TEST_F(ScreenViewTest, UndoAndRedoAcrossARecreatedMessageFrameRunClean) {
  DScnFrameManC::SetKindMaker(kFrameMessage, [](VScreenC* v, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    auto frame = std::make_unique<MessageStandIn>(kFrameMessage, list, hint);
    // The layout needs a pointer to its frame, so the frame is made first and then takes over the
    // layout.
    frame->SetLayout(std::make_unique<DScnLayoutC>(v, frame.get(), frame->GetCoordinates()));
    return std::unique_ptr<DScnFrameC>(std::move(frame));
  });
  Add(kFrameAnswer, {500, 300, 540, 340});
  // This message frame stands on the screen before the insert, so for a while there are two of
  // them.
  Add(kFrameMessage, {300, 300, 400, 340});
  view.SetEditMode(0, 1, HintOf(kFrameMessage, screen.GetCoordinates()));
  Drag({30, 40}, {130, 80});
  ASSERT_EQ(screen.GetRoot()->GetChildren()->GetCount(), 3);
  Click({35, 45});
  Drag({35, 45}, {36, 45}, kScreenInputAlt);
  ASSERT_EQ(Aspects(), (std::vector<int>{kUndoInserted, kUndoPosition}));

  // The first undo moves the new frame from 31 back to 30, the second removes it, leaving the
  // answer and the older message.
  view.OnEditUndo();
  view.OnEditUndo();
  EXPECT_EQ(screen.GetRoot()->GetChildren()->GetCount(), 2);
  // Repeats the insert but not the move, so the frame comes back at 30. Bringing back a message
  // frame also removes the older one, which leaves two frames, and clears the history.
  view.OnEditRedo();
  // The re-created message frame is the only one; the history forgot every step.
  std::vector<DScnFrameC*> frames;
  screen.CollectFrames(frames);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->GetKind(), kFrameAnswer);
  EXPECT_EQ(frames[1]->GetRect().left, 30);
  EXPECT_EQ(History().GetStepCount(), 0);
  EXPECT_FALSE(view.CanUndo());
  EXPECT_FALSE(view.CanRedo());
  // Nothing is left to undo or redo, and both calls must simply return; the test passes if they do
  // no harm.
  view.OnEditUndo();
  view.OnEditRedo();
}

}  // namespace
