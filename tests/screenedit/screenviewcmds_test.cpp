// The screen view's command table and private messages driven headless: a screen of stand-in
// frames (the real text frame kind where text formats are tested), the real undo history, a fake
// window, a recording main window and a recording forward target for the messages the view base
// answers.
#include "screenedit/screenviewcmds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/drawing/illustcore.h"
#include "content/drawing/sdotracker.h"
#include "content/richtext/strediter.h"
#include "content/richtext/textarea.h"
#include "platform/text/cp932.h"
#include "core/appenv.h"
#include "core/commandids.h"
#include "core/docbase.h"
#include "core/editprofile.h"
#include "platform/gfx/bitmap.h"
#include "screen/answerframe.h"
#include "formats/framescn.h"
#include "screen/scndoc.h"
#include "screen/scnproperties.h"
#include "screen/scnundo.h"
#include "screen/textframe.h"
#include "screen/textlayout.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/krmobj.h"
#include "screenedit/screenviewctl.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/screen/answer_support.h"
#include "tests/screen/screen_support.h"
#include "tests/screenedit/screen_view_support.h"

namespace {

// The in-place editor's window, doing nothing but holding its rectangle.
class QuietEditorHost : public StrEditorHostC {
 public:
  // Caret and scroll bar creation both report success, so a refusal by the host does not stand
  // behind a failed test.
  bool CreateCaret(int, int) override { return true; }
  void ShowCaret() override {}
  void HideCaret() override {}
  void SetCaretPos(int, int) override {}
  VRect GetWindowRect() const override { return rect; }
  // The rectangle is kept because GetWindowRect hands it back: whoever moves the editor's window
  // and then asks for it reads the new place.
  void MoveWindow(const VRect& r) override { rect = r; }
  void SetFocus() override {}
  void Redraw(bool) override {}
  // Client and screen points are the same here, so a point can be compared without any offset of
  // the window.
  VPoint ClientToScreen(VPoint p) const override { return p; }
  bool CreateScrollBar(const VRect&) override { return true; }
  void SetScrollInfo(int, int, int) override {}
  void NotifyAreaDoubleClick(int, VPoint) override {}
  void ShowContextMenu(VPoint, int) override {}
  void SetToolTip(const std::string&) override {}
  void SetCompositionWindow(VPoint, const FONT_INFO&) override {}
  void SetClipboard(const std::string&, const ByteArrayC*) override {}
  // No rich fragment is offered, which leaves GetClipboardText as the one source a paste can draw
  // on.
  bool GetClipboardFragment(ByteArrayC&) override { return false; }
  // The text is written in both cases, but the answer is false when it is empty. A test that
  // leaves clipboard_text alone therefore has a clipboard without text.
  bool GetClipboardText(std::string& text) override {
    text = clipboard_text;
    return !clipboard_text.empty();
  }
  VRect rect{0, 0, 0, 0};
  std::string clipboard_text;
};

// Owns both the editor and the host the editor is created on. The host is declared first, so it is
// destroyed last, after the editor that was given its address.
class FakeWindow : public ScreenViewWindowI {
 public:
  VSize GetClientSize() override { return {800, 600}; }
  // The window keeps ownership and the caller gets a plain pointer. A second call replaces the
  // editor and DestroyTextEditor drops it, and either one ends the life of the pointer handed out
  // before.
  CtrlStrEditorC* MakeTextEditor() override {
    editor = std::make_unique<CtrlStrEditorC>();
    return editor.get();
  }
  // MakeTextEditor has to come first, since without an editor this answers false. The host's
  // rectangle is set before Create, so an editor that asks for its window while being created
  // finds the final size.
  bool ShowTextEditor(const VRect& rect) override {
    host.rect = rect;
    return editor != nullptr && editor->Create(&host, 96, 96);
  }
  void DestroyTextEditor() override { editor.reset(); }
  QuietEditorHost host;
  std::unique_ptr<CtrlStrEditorC> editor;
};

// Records the messages that reach it, as the main window or the view base would get them.
class RecordingTarget : public MessageTargetI {
 public:
  // Both parameters may carry addresses of the sender's objects. Each message number is logged,
  // but just two messages are decoded further. The return value is 0 throughout, so an answer can
  // travel back only through the object wparam points at.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    messages.push_back(message);
    if (message == UM_SHOW_AREA_VARIABLES) {
      if (auto* value = FromParam<std::string>(wparam)) {
        // The string goes in and comes out by the same address: it arrives holding the name the
        // list should start at. It has to be copied before the next step overwrites it with the
        // prepared answer.
        asked_variable.push_back(*value);
        *value = variable_answer;
      }
      // A zero lparam means that no point was given and is recorded as (-1, -1). A test can so
      // tell a request from the bar's button from one made at a clicked point.
      asked_at.push_back(lparam != 0 ? *FromParam<const VPoint>(lparam) : VPoint{-1, -1});
    }
    if (message == UM_TXFORM_SHOW_FONT) {
      masks.push_back(static_cast<int>(wparam));
      // The format is copied because the pointer is the sender's. A message without a format still
      // adds its mask, so masks can grow longer than shown.
      if (const auto* format = FromParam<const FONT_INFO>(lparam)) shown.push_back(*format);
    }
    return 0;
  }
  // Counts from the last time the list was cleared, so a test that wants the effect of one step
  // clears messages just before it.
  int Count(unsigned message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }
  std::vector<unsigned> messages;
  // The variable list's answer, and what it was asked with.
  std::string variable_answer;
  std::vector<std::string> asked_variable;
  std::vector<VPoint> asked_at;
  std::vector<int> masks;
  std::vector<FONT_INFO> shown;
};

// The main window for one test, put back afterwards.
class ScopedMainWindow {
 public:
  // Installing a target returns the one it replaces, which is kept for the destructor. Nested
  // scopes have to end in reverse order, or an outer target would be put back too early.
  explicit ScopedMainWindow(MessageTargetI* target) : previous_(SetMainWindowTarget(target)) {}
  ~ScopedMainWindow() { SetMainWindowTarget(previous_); }

 private:
  MessageTargetI* previous_;
};

// The default text format and line gap for one test, put back afterwards.
class ScopedDefaultFormat {
 public:
  // The format commands also write to the application-wide defaults, as the tests below check.
  // Without this snapshot a bold or vertical default would carry over into the next test.
  ScopedDefaultFormat() {
    GetAppEnv().GetCommForm().GetFormat(&format_);
    gap_ = GetAppEnv().GetCommForm().GetLineGap();
  }
  ~ScopedDefaultFormat() {
    // The whole format goes back in one call, because a test may have changed several fields.
    GetAppEnv().GetCommForm().SetFormat(FONT_FULL, format_);
    GetAppEnv().GetCommForm().SetLineGap(gap_);
  }

 private:
  FONT_INFO format_;
  int gap_ = 0;
};

// One screen "d0000001" at 96 dpi and zoom 100: client pixels equal the page's logical units.
class ScreenCommandsTest : public screen_view_test::OpenScreenTest<FakeWindow> {
 protected:
  // The body runs after the members below are built, so the recorder exists when its address is
  // handed to the view, which belongs to the base class. A test may point the view at another
  // target later.
  ScreenCommandsTest() { view.SetMessageForward(&forward); }
  // The screen is closed after this fixture's own members are gone: nothing may reach them then.
  ~ScreenCommandsTest() override { view.SetMessageForward(nullptr); }

  // The list runs from the back of the stacking order to the front, so the last entry is the
  // topmost frame. A newly inserted frame is found there too, which is why tests read it with
  // back().
  std::vector<DScnFrameC*> Order() {
    std::vector<DScnFrameC*> frames;
    screen.CollectFrames(frames);
    return frames;
  }
  // Reads the format from the frame's layout and not from the defaults, so a test can check the
  // two separately.
  FONT_INFO LayoutFormat(DScnFrameC* frame) {
    FONT_INFO format;
    frame->GetLayout()->GetFontInfo(format);
    return format;
  }

  // Built without a dialogs object, so a command that has to ask something gets no answer. Tests
  // that need answers build a second command object over the same view.
  ScreenViewCommandsC commands{view, nullptr};
  RecordingTarget forward;
  RecordingTarget main_window;
  // Has to stay below main_window: members are destroyed in reverse order, so the former target is
  // back in place before the recorder goes away.
  ScopedMainWindow main_window_installed{&main_window};
  ScopedDefaultFormat default_format;
};

// ---- The table ------------------------------------------------------------------------------------------

TEST_F(ScreenCommandsTest, TheTableHoldsTheViewsCommandsAndLeavesTheEditMenusClipboardOnesAndOtherIds) {
  // Each row is checked against both the table lookup and the actual run, since the two have to
  // agree: an id outside the table must be refused by RunCommand and not quietly swallowed.
  struct Row {
    int command;
    bool in_table;
  } rows[] = {{kCommandInsertTextFrame, true},  {kCommandInsertAppletFrame, true}, {kCommandDrawSelect, true},
              {kCommandDrawText, true},         {kCommandBringToFront, true},      {kCommandScreenBackground, true},
              {kCommandTextBold, true},         {kCommandAlignRight, true},        {kCommandDelete, true},
              {kCommandCopy, false},            {kCommandPasteAtPoint, true},      {kCommandAlignFirst, false},
              {kCommandTextFace, false},        {kCommandPreviewScreen, false},    {kCommandEditSource, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    EXPECT_EQ(ScreenViewCommandsC::IsViewCommand(row.command), row.in_table);
    EXPECT_EQ(commands.RunCommand(row.command), row.in_table);
    // Drops whatever a command left selected, so that the next row does not act on it.
    view.ResetSelection();
  }
  EXPECT_FALSE(commands.RunCommand(kCommandCopy));
}

TEST_F(ScreenCommandsTest, InsertCommandsActOnThePageLayoutWhateverIsSelected) {
  // The picture is there to be selected. An insert that took the selected layout would land in the
  // picture instead of on the page, and the coordinates check below would notice.
  DScnFrameC* picture = Add(kFramePicture, {200, 200, 260, 260});
  struct Row {
    int command;
    int kind;  // the pending insert's kind; -1 for none (the command asks a dialog none answers)
  } rows[] = {{kCommandInsertTextFrame, kFrameText},
              {kCommandInsertDrawingFrame, kFrameDrawing},
              {kCommandInsertPasswordFrame, -1},
              {kCommandInsertMessageFrame, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    // Selects the picture anew in each round, because the command of the round before has
    // deselected it. The point (220, 220) lies inside its rectangle of 200 to 260.
    Click({220, 220});
    ASSERT_EQ(view.GetTrackerLayout(), picture->GetLayout());
    // True means that the command was recognised, not that an insert has begun: the password and
    // message rows return true as well, yet leave no hint behind.
    EXPECT_TRUE(commands.RunCommand(row.command));
    EXPECT_FALSE(view.GetTracker()->IsActive()) << "everything deselected first";
    if (row.kind < 0) {
      EXPECT_EQ(view.GetInsertHint(), nullptr);
      EXPECT_EQ(view.GetSubMode(), -1);
      continue;
    }
    ASSERT_NE(view.GetInsertHint(), nullptr);
    EXPECT_EQ(view.GetInsertHint()->kind, row.kind);
    // Compares the coordinate object itself, so an insert tied to the picture's own level would
    // fail even if its numbers happened to be equal.
    EXPECT_EQ(view.GetInsertHint()->coordinates, screen.GetCoordinates()) << "the page layout's level";
    EXPECT_EQ(view.GetSubMode(), 1);
    // The frame goes where the author drags it, among the page's frames.
    view.OnLButtonDown(0, {300, 300});
    // The drag covers 60 by 40 units from (300, 300), clear of the picture, so the press cannot be
    // taken for a click on that frame.
    view.OnMouseMove(0, {360, 340});
    view.OnLButtonUp(0, {360, 340});
    const auto frames = Order();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()->GetKind(), row.kind);
  }
}

TEST_F(ScreenCommandsTest, APendingTextPasteBecomesATextFrameAtTheNextPastePlaceWithItsEditorOpen) {
  RegisterTextFrameKind();
  window.host.clipboard_text = "pasted";
  // Each paste lands 16 units further right and down than the one before: the first at (16, 16),
  // the second at (32, 32). Pasted frames so do not hide one another exactly.
  for (int place : {16, 32}) {
    SCOPED_TRACE(place);
    // The value 1 goes with the text frame command, while the picture test below uses 2. One
    // command uses the mark up, so it is set again in each round.
    view.SetPastePending(1, true);
    commands.RunCommand(kCommandInsertTextFrame);
    EXPECT_FALSE(view.IsPastePending());
    const auto frames = Order();
    ASSERT_FALSE(frames.empty());
    DScnFrameC* text = frames.back();
    EXPECT_EQ(text->GetKind(), kFrameText);
    EXPECT_EQ(text->GetRect().left, place);
    EXPECT_EQ(text->GetRect().top, place);
    ASSERT_TRUE(view.IsEditingText());
    EXPECT_EQ(view.GetEditedLayout(), text->GetLayout());
    std::string typed;
    view.GetTextEditor()->document().GetPlainText(typed, true);
    // Compares just the six characters of "pasted", so anything the document puts after the text
    // does not matter.
    EXPECT_EQ(typed.substr(0, 6), "pasted");
    // No drag is awaited after a paste. An insert without a pending paste would have left the sub
    // mode at 1, as the test above shows.
    EXPECT_EQ(view.GetSubMode(), -1);
  }
}

// The clipboard's picture for the picture paste.
class ClipboardPictureStandIn : public ScreenCommandDialogsI {
 public:
  // The request is counted before the refusal, so an attempt that yields nothing still shows in
  // asked. The picture passes to the caller, and null stands for a clipboard without one.
  std::unique_ptr<platform::gfx::Bitmap> TakeClipboardPicture() override {
    ++asked;
    if (!offers) return nullptr;
    auto picture = platform::gfx::Bitmap::Create(40, 30);
    if (picture) picture->Fill(RGB(200, 0, 0));
    return picture;
  }
  bool offers = true;
  int asked = 0;
};

// The editor profile's grid switched off for one test (a click insert snaps to it), put back
// afterwards.
class GridOff {
 public:
  // The five flags can only be written together, so all are read first and the other four are
  // passed back unchanged. Just the first, the grid, becomes false.
  GridOff() {
    GetAppEnv().GetEditProfile()->GetBarFlags(&grid_, &a_, &b_, &c_, &d_);
    GetAppEnv().GetEditProfile()->SetBarFlags(false, a_, b_, c_, d_);
  }
  ~GridOff() { GetAppEnv().GetEditProfile()->SetBarFlags(grid_, a_, b_, c_, d_); }

 private:
  bool grid_ = false, a_ = false, b_ = false, c_ = false, d_ = false;
};

TEST_F(ScreenCommandsTest, APendingPicturePasteBecomesAPictureFrameAtTheNextPastePlace) {
  GridOff grid_off;
  ClipboardPictureStandIn clipboard;
  // The pending paste is state of the view and not of the command object, so this second object
  // can finish a paste that was announced through view.
  ScreenViewCommandsC with_clipboard{view, &clipboard};
  view.SetPastePending(2, true);
  with_clipboard.RunCommand(kCommandInsertPictureFrame);
  EXPECT_FALSE(view.IsPastePending());
  auto frames = Order();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->GetKind(), kFramePicture);
  // With the grid off, the first paste place of a fresh screen shows unrounded: 16 units from the
  // left and from the top.
  EXPECT_EQ(frames[0]->GetRect().left, 16);
  EXPECT_EQ(frames[0]->GetRect().top, 16);
  EXPECT_EQ(view.GetSubMode(), -1);

  // A clipboard that offers no picture ends the paste without a frame.
  clipboard.offers = false;
  view.SetPastePending(2, true);
  with_clipboard.RunCommand(kCommandInsertPictureFrame);
  // The mark has to go even when no picture came. If it stayed, the next insert command would
  // still be taken for a paste.
  EXPECT_FALSE(view.IsPastePending());
  EXPECT_EQ(Order().size(), 1u);
  EXPECT_EQ(clipboard.asked, 2);
}

// ---- Stacking --------------------------------------------------------------------------------------------

TEST_F(ScreenCommandsTest, StackingCommandsMoveTheSelectedFrameAndDoNothingForThePage) {
  // The order lists the indices of the made frames from back to front. Starting from 0, 1, 2,
  // bringing frame 0 to the front gives 1, 2, 0, while moving it forward by one step passes a
  // single neighbour and gives 1, 0, 2.
  struct Row {
    const char* name;
    int command;
    int selected;  // index of the frame clicked first; -1 the page
    std::vector<int> order;
  } rows[] = {{"front", kCommandBringToFront, 0, {1, 2, 0}},   {"back", kCommandSendToBack, 2, {2, 0, 1}},
              {"forward", kCommandBringForward, 0, {1, 0, 2}}, {"backward", kCommandSendBackward, 2, {0, 2, 1}},
              {"page front", kCommandBringToFront, -1, {0, 1, 2}}, {"page back", kCommandSendToBack, -1, {0, 1, 2}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets three new frames, because the command before has left its own in a different
    // order. They are side by side without overlap, so a click meets exactly one of them.
    std::vector<DScnFrameC*> made = {Add(kFramePicture, {10, 10, 60, 60}), Add(kFramePicture, {100, 10, 150, 60}),
                                     Add(kFramePicture, {200, 10, 250, 60})};
    if (row.selected >= 0) {
      // Five units in from the left edge and at height 20 is inside any of the three; for frame 2
      // the point is (205, 20).
      Click({made[static_cast<size_t>(row.selected)]->GetRect().left + 5, 20});
      ASSERT_EQ(view.GetTrackerLayout(), made[static_cast<size_t>(row.selected)]->GetLayout());
    } else {
      Click({500, 400});
      ASSERT_FALSE(view.GetTracker()->IsActive());
    }
    commands.RunCommand(row.command);
    std::vector<DScnFrameC*> expected;
    for (int index : row.order) expected.push_back(made[static_cast<size_t>(index)]);
    EXPECT_EQ(Order(), expected);
    // The selection is dropped before the frames are deleted, so that the tracker does not go on
    // naming a layout that no longer exists.
    view.ResetSelection();
    for (DScnFrameC* frame : made) screen.DeleteFrame(frame->GetLayout());
  }
}

TEST_F(ScreenCommandsTest, TheStackingListAndClickAreasGoToTheSelectedLayout) {
  DScnFrameC* picture = Add(kFramePicture, {10, 10, 60, 60});
  // The test screen notes the layout it was asked to list, so the target can be checked without a
  // dialog being shown.
  commands.RunCommand(kCommandStackingList);
  ASSERT_EQ(screen.order_dialog_layouts.size(), 1u);
  EXPECT_EQ(screen.order_dialog_layouts[0], view.GetPageLayout()) << "nothing selected: the page's list";
  Click({20, 20});
  commands.RunCommand(kCommandStackingList);
  ASSERT_EQ(screen.order_dialog_layouts.size(), 2u);
  EXPECT_EQ(screen.order_dialog_layouts[1], picture->GetLayout());
}

// ---- Drawing tools ---------------------------------------------------------------------------------------

TEST_F(ScreenCommandsTest, ADrawingToolWithoutADrawingFrameSetsTheToolAndStaysInFrameEditing) {
  Add(kFramePicture, {10, 10, 60, 60});
  Click({20, 20});
  commands.RunCommand(kCommandDrawRectangle);
  // The tool is remembered although there is nothing to draw in yet: the tool changes to 3, while
  // the edit mode stays 0.
  EXPECT_EQ(view.GetDrawTool(), 3);
  EXPECT_EQ(view.GetEditModeValue(), 0);
  EXPECT_FALSE(view.GetTracker()->IsActive()) << "the picture was deselected";
  EXPECT_EQ(Order().size(), 1u) << "no drawing frame was made";
}

TEST_F(ScreenCommandsTest, ADrawingToolEntersDrawingEditingThroughTheMostRecentDrawing) {
  DScnFrameC* first = Add(kFrameDrawing, {10, 10, 60, 60});
  DScnFrameC* second = Add(kFrameDrawing, {100, 10, 150, 60});
  // The second drawing is clicked before the first, which makes the first one the most recent. The
  // click on the empty page then clears the selection but leaves the recent list as it was, with
  // its newest entry at index 0.
  Click({110, 20});
  Click({20, 20});
  Click({400, 400});
  ASSERT_FALSE(view.GetTracker()->IsActive());
  ASSERT_EQ(view.GetRecentLayouts()[0], first->GetLayout());
  commands.RunCommand(kCommandDrawEllipse);
  EXPECT_EQ(view.GetEditModeValue(), 1);
  EXPECT_EQ(view.GetDrawTool(), 5);
  EXPECT_EQ(view.GetTrackerLayout(), first->GetLayout()) << "the most recently used drawing";
  (void)second;
}

TEST_F(ScreenCommandsTest, ADrawingToolWithNoRecentDrawingTakesTheScreensFirstDrawingFrame) {
  Add(kFramePicture, {10, 10, 60, 60});
  // The picture lies before this frame in the screen's order, so the search has to go by frame
  // kind and not simply take the first frame. No frame is clicked beforehand, which keeps the
  // recent list out of play.
  DScnFrameC* drawing = Add(kFrameDrawing, {100, 10, 150, 60});
  Add(kFrameDrawing, {200, 10, 250, 60});
  commands.RunCommand(kCommandDrawLine);
  EXPECT_EQ(view.GetEditModeValue(), 1);
  EXPECT_EQ(view.GetDrawTool(), 1);
  EXPECT_EQ(view.GetTrackerLayout(), drawing->GetLayout());
}

// ---- Text formats ---------------------------------------------------------------------------------------

TEST_F(ScreenCommandsTest, FormatCommandsOnASelectedTextFrameAreOneStepEachAndTellTheFormatBar) {
  DScnFrameC* text = AddText({10, 10, 110, 60});
  struct Row {
    // The mask is the value the format bar should be told, and the member pointer picks the
    // matching field. One set of checks so covers the layout, the bar and the defaults for each
    // command.
    int command;
    int mask;
    int FONT_INFO::*field;
    int expected;
  } rows[] = {{kCommandTextBold, 2, &FONT_INFO::bold, 1},          {kCommandTextItalic, 4, &FONT_INFO::italic, 1},
              {kCommandTextUnderline, 16, &FONT_INFO::underline, 1}, {kCommandTextVertical, 256, &FONT_INFO::vertical, 1},
              {kCommandAlignCenter, 1024, &FONT_INFO::align, 1},    {kCommandAlignRight, 1024, &FONT_INFO::align, 2},
              {kCommandTextBold, 2, &FONT_INFO::bold, 0}};
  Click({20, 20});
  ASSERT_EQ(view.GetTrackerLayout(), text->GetLayout());
  // Taken after the click, so that only steps made by the commands themselves are counted.
  int steps = screen.undo.GetStepCount();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    // Emptied for each row, so the comparison below proves that exactly one report was sent and
    // not merely that the last one was right.
    main_window.masks.clear();
    commands.RunCommand(row.command);
    EXPECT_EQ(LayoutFormat(text).*row.field, row.expected);
    ASSERT_EQ(screen.undo.GetStepCount(), steps + 1);
    // Steps are indexed from zero, so the count from before the command is the index of the step
    // it has just added.
    EXPECT_EQ(screen.undo.GetStep(steps)->aspect, kUndoTextFormat);
    steps = screen.undo.GetStepCount();
    ASSERT_EQ(main_window.masks, std::vector<int>{row.mask}) << "the format bar is told after the change";
    EXPECT_EQ(main_window.shown.back().*row.field, row.expected);
    FONT_INFO defaults;
    GetAppEnv().GetCommForm().GetFormat(&defaults);
    EXPECT_EQ(defaults.*row.field, row.expected) << "the default format takes the same field";
  }
  // Italic was switched on in the second row and later rows changed other fields. Bold, by
  // contrast, runs twice and ends at 0, because the character commands toggle while the alignment
  // commands set a value.
  EXPECT_EQ(LayoutFormat(text).italic, 1) << "each command changed its own field only";
}

TEST_F(ScreenCommandsTest, FormatCommandsInAnOpenEditorGoToItsSelectionAndTheDefaultTakesOnlyWholeTextFields) {
  DScnFrameC* text = AddText({10, 10, 210, 60});
  ASSERT_TRUE(view.OpenTextEditor(text->GetLayout()));
  CtrlStrEditorC* editor = view.GetTextEditor();
  editor->document().InsertText("abcdef");
  struct Row {
    int command;
    int FONT_INFO::*field;
    int expected;
    // Bold, italic and underline belong to characters, so inside an editor they leave the defaults
    // alone. Vertical writing and alignment belong to the whole text, and the defaults follow
    // them.
    bool default_follows;
  } rows[] = {{kCommandTextBold, &FONT_INFO::bold, 1, false},
              {kCommandTextItalic, &FONT_INFO::italic, 1, false},
              {kCommandTextUnderline, &FONT_INFO::underline, 1, false},
              {kCommandTextVertical, &FONT_INFO::vertical, 1, true},
              {kCommandAlignRight, &FONT_INFO::align, 2, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    // Read afresh for each row, because the vertical row changes the defaults itself and a single
    // snapshot would be out of date for the row after it.
    FONT_INFO before;
    GetAppEnv().GetCommForm().GetFormat(&before);
    commands.RunCommand(row.command);
    FONT_INFO at_caret;
    editor->GetFontInfo(false, at_caret);
    EXPECT_EQ(at_caret.*row.field, row.expected);
    FONT_INFO defaults;
    GetAppEnv().GetCommForm().GetFormat(&defaults);
    EXPECT_EQ(defaults.*row.field, row.default_follows ? row.expected : before.*row.field);
  }
  EXPECT_EQ(main_window.Count(UM_TXFORM_SHOW_FONT), 0) << "the editor reports its own format";
  EXPECT_TRUE(view.IsEditingText());
}

TEST_F(ScreenCommandsTest, TheFormatBarsChangeAndLineSpacingReachTheSelectedFrame) {
  DScnFrameC* text = AddText({10, 10, 110, 60});
  Click({20, 20});
  // Forgets anything sent while the frame was being selected, so the count of UM_TXFORM_SELECT
  // below covers just the two messages handled after this point.
  main_window.messages.clear();
  FONT_INFO format;
  // Both size and bold are filled in, but the mask 32 passed with the message names the size
  // alone. The bold value must therefore not reach the frame.
  format.size = 200;
  format.bold = 1;
  // Starts at a value the handler should not leave standing, so a 0 afterwards shows that the
  // handler wrote its answer.
  std::intptr_t result = -1;
  EXPECT_TRUE(commands.HandleMessage(UM_TXFORM_FONT_CHANGED, 32, AsLParam(&format), &result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(LayoutFormat(text).size, 200);
  EXPECT_EQ(LayoutFormat(text).bold, 0) << "only the masked field";

  const int steps = screen.undo.GetStepCount();
  // The new line gap travels in wparam itself and not by address. It is applied to the frame as
  // one undo step and also becomes the default gap.
  EXPECT_TRUE(commands.HandleMessage(UM_TXFORM_OPTION_CHANGED, 3, 0, &result));
  EXPECT_EQ(text->GetLayout()->GetLineGap(), 3);
  EXPECT_EQ(screen.undo.GetStepCount(), steps + 1);
  EXPECT_EQ(GetAppEnv().GetCommForm().GetLineGap(), 3);
  EXPECT_EQ(main_window.Count(UM_TXFORM_SELECT), 1);

  // Out of range: nothing changes.
  commands.HandleMessage(UM_TXFORM_OPTION_CHANGED, 9, 0, &result);
  // The refused value 9 leaves the gap at 3 and adds no undo step, so an undo afterwards would not
  // meet an empty entry.
  EXPECT_EQ(text->GetLayout()->GetLineGap(), 3);
  EXPECT_EQ(screen.undo.GetStepCount(), steps + 1);
}

TEST_F(ScreenCommandsTest, FormatCommandsWithoutATextFrameChangeNothing) {
  Add(kFramePicture, {10, 10, 60, 60});
  Click({20, 20});
  // Two cases share this count: a selected frame that holds no text, and no selection at all.
  // Neither may add a step or send a report to the format bar.
  const int steps = screen.undo.GetStepCount();
  commands.RunCommand(kCommandTextBold);
  EXPECT_EQ(screen.undo.GetStepCount(), steps);
  Click({400, 400});
  commands.RunCommand(kCommandTextItalic);
  EXPECT_EQ(screen.undo.GetStepCount(), steps);
  EXPECT_EQ(main_window.Count(UM_TXFORM_SHOW_FONT), 0);
}

// ---- Messages ----------------------------------------------------------------------------------------------

TEST_F(ScreenCommandsTest, TheLayoutsMessagesReachTheCommandsThroughTheController) {
  // Puts the commands in the recorder's place, so a message sent to the view travels on to them as
  // it would from a layout. The fixture's destructor detaches them before the view is torn down.
  view.SetMessageForward(&commands);
  const int modified = screen.modified;
  EXPECT_EQ(view.SendMessage(UM_DRAWING_CHANGED, 0, 0), 0);
  EXPECT_EQ(screen.modified, modified + 1) << "a drawing's change marks the screen modified";
  EXPECT_TRUE(course.Control("d0000001")->IsModified()) << "and its learning-control data";
}

TEST_F(ScreenCommandsTest, ARenameNamingThisScreenInAnyCaseSavesTheDocument) {
  struct Row {
    const char* id;
    bool saves;
  } rows[] = {{"D0000001", true}, {"d0000001", true}, {"d0000002", false}, {"", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    forward.messages.clear();
    std::intptr_t result = -1;
    // The message counts as handled for any id, also for an empty one or that of another screen.
    // What depends on the id is just whether the save request is sent on.
    EXPECT_TRUE(commands.HandleMessage(UM_VIEW_OBJECT_RENAMED, AsWParam(row.id), AsLParam("new name"), &result));
    EXPECT_EQ(forward.Count(UM_VIEW_SAVE), row.saves ? 1 : 0);
  }
}

TEST_F(ScreenCommandsTest, TheEndOfAFindRunClosesTheEditorAndClearsTheMultiSelection) {
  DScnFrameC* text = AddText({10, 10, 110, 60});
  DScnFrameC* other = Add(kFramePicture, {200, 200, 260, 260});
  ASSERT_TRUE(view.OpenTextEditor(text->GetLayout()));
  // The selected object belongs to the picture and the open editor to the text frame, so the two
  // pieces of state can be seen to end independently.
  view.SetMultiSelection(true, {other->GetLayout()->GetObjects().front()});
  ASSERT_EQ(view.GetMultiSelection().size(), 1u);
  // Starts at 0 because this message answers 1, unlike the others here that answer 0.
  std::intptr_t result = 0;
  EXPECT_TRUE(commands.HandleMessage(UM_VIEW_FIND_END, 0, 0, &result));
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(view.IsEditingText());
  EXPECT_TRUE(view.GetMultiSelection().empty());
  EXPECT_FALSE(commands.FindContinues());
}

TEST_F(ScreenCommandsTest, PropertiesOfThePageOpenTheScreensPropertiesAndOfAFrameItsOwn) {
  Add(kFramePicture, {10, 10, 60, 60});
  // Nothing is selected yet, so the page is meant and the request goes to the forward target.
  // After the click the count has to stay at 1.
  commands.OnEditProperties();
  EXPECT_EQ(forward.Count(UM_VIEW_EDIT_SCREEN_PROPERTIES), 1);
  Click({20, 20});
  commands.OnEditProperties();
  EXPECT_EQ(forward.Count(UM_VIEW_EDIT_SCREEN_PROPERTIES), 1) << "a frame's own dialog instead";
}

TEST_F(ScreenCommandsTest, MessagesOutsideTheTableAreLeftToTheViewBase) {
  // A refused message must leave the caller's result alone. The arbitrary 7 would show any write,
  // even one of 0 or 1.
  std::intptr_t result = 7;
  EXPECT_FALSE(commands.HandleMessage(UM_VIEW_SAVE, 0, 0, &result));
  EXPECT_FALSE(commands.HandleMessage(UM_VIEW_EDIT_SCREEN_PROPERTIES, 0, 0, &result));
  EXPECT_EQ(result, 7);
}

// ---- Find and replace ------------------------------------------------------------------------------------

class ScreenFindTest : public ScreenCommandsTest {
 protected:
  // Puts the text straight into the frame's document without opening an editor, so a search begins
  // with no editor open and nothing selected by typing. The cast is unchecked and relies on
  // AddText making a real text frame.
  DScnFrameC* AddTextWith(VRect rect, const std::string& text) {
    DScnFrameC* frame = AddText(rect);
    static_cast<DScnFrameTextC*>(frame)->GetDocument()->InsertText(text);
    return frame;
  }
  std::string TextOf(DScnFrameC* frame) {
    std::string plain;
    static_cast<DScnFrameTextC*>(frame)->GetDocument()->GetPlainText(plain, true);
    return plain;
  }
  // The request goes by address, because the search writes its findings back into it, and the
  // flags go in lparam. That the message was handled is checked here; the returned value tells
  // whether the search had a result.
  bool Send(unsigned message, FIND_REQUEST& request, unsigned flags) {
    std::intptr_t result = -1;
    EXPECT_TRUE(commands.HandleMessage(message, AsWParam(&request), static_cast<std::intptr_t>(flags), &result));
    return result != 0;
  }
  // Gives null unless exactly one object is selected and it belongs to a screen layout. A wrong
  // number of hits so fails the comparison with the expected layout.
  DScnLayoutC* SelectedByFind() {
    const auto& multi = view.GetMultiSelection();
    return multi.size() == 1 ? dynamic_cast<DScnLayoutC*>(multi.front()->GetLayout()) : nullptr;
  }
};

TEST_F(ScreenFindTest, FindInTheScreenStartsOverWithBitZeroAndGoesOnAfterTheOneSelectedFrame) {
  DScnFrameC* first = AddTextWith({10, 10, 210, 60}, "one apple");
  // A frame without the word between the two hits: going on from the first frame has to pass over
  // this one and not stop at it.
  AddTextWith({10, 100, 210, 160}, "no fruit");
  DScnFrameC* third = AddTextWith({10, 200, 210, 260}, "an APPLE");
  FIND_REQUEST request;
  request.searchText = "apple";
  EXPECT_TRUE(Send(UM_VIEW_FIND_IN_SCREEN, request, 1));
  EXPECT_EQ(SelectedByFind(), first->GetLayout());
  EXPECT_EQ(view.GetEditedLayout(), first->GetLayout()) << "its editor opens on the hit";
  EXPECT_TRUE(Send(UM_VIEW_FIND_IN_SCREEN, request, 0));
  EXPECT_EQ(SelectedByFind(), third->GetLayout()) << "the search went on after the selected frame, case aside";
  EXPECT_FALSE(Send(UM_VIEW_FIND_IN_SCREEN, request, 0)) << "nothing after the last frame";
  EXPECT_TRUE(Send(UM_VIEW_FIND_IN_SCREEN, request, 1)) << "bit 0 starts over";
  EXPECT_EQ(SelectedByFind(), first->GetLayout());

  // With case respected, "one apple" no longer matches "APPLE", so a search from the start goes
  // straight to the third frame.
  request.matchCase = 1;
  request.searchText = "APPLE";
  EXPECT_TRUE(Send(UM_VIEW_FIND_IN_SCREEN, request, 1));
  EXPECT_EQ(SelectedByFind(), third->GetLayout()) << "with case only the third";
  // The text still matches, so the miss comes from the switched-off target alone.
  request.screenData = 0;
  EXPECT_FALSE(Send(UM_VIEW_FIND_IN_SCREEN, request, 1)) << "the screen data are not a target";
}

// Replace all answers whether it replaced anything: the search reports its replacements, not a miss.
TEST_F(ScreenFindTest, ReplaceAllInTheScreenReplacesEveryFrameAndTellsWhetherItReplaced) {
  DScnFrameC* first = AddTextWith({10, 10, 210, 60}, "cat and cat");
  DScnFrameC* second = AddTextWith({10, 100, 210, 160}, "dog");
  DScnFrameC* third = AddTextWith({10, 200, 210, 260}, "a cat");
  FIND_REQUEST request;
  request.searchText = "cat";
  request.replaceText = "cats";  // holds the search text: each replacement is passed over
  request.mode = 2;
  EXPECT_TRUE(Send(UM_VIEW_FIND_IN_SCREEN, request, 1));
  // Both hits in the one text are replaced. If the search resumed inside its own replacement, it
  // would find "cat" again in "cats" and lengthen the word once more.
  EXPECT_EQ(TextOf(first).substr(0, 13), "cats and cats");
  EXPECT_EQ(TextOf(second).substr(0, 3), "dog");
  EXPECT_EQ(TextOf(third).substr(0, 6), "a cats");
  EXPECT_GT(screen.modified, 0);
  request.searchText = "horse";
  request.replaceText = "pony";
  EXPECT_FALSE(Send(UM_VIEW_FIND_IN_SCREEN, request, 1)) << "nothing replaced";
  EXPECT_EQ(TextOf(second).substr(0, 3), "dog");
}

TEST_F(ScreenFindTest, ReplaceAllInTheMessagesAndReferencedNamesSurvivesALaterSaveOfTheCache) {
  FFileManagerC& cache = GetFileManager();
  auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, "d0000001");
  ASSERT_NE(messages, nullptr);
  // This first message is saved, so it exists on disk and in the cache. The second one, added
  // further down, exists in the cache alone, and the replacement has to respect both.
  messages->AddMessage("well done, Taro");
  messages->SetModified();
  ASSERT_TRUE(cache.Save(messages));
  auto control = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
  ASSERT_NE(control, nullptr);
  SCN_FRAME_INFO info;
  control->GetFrameInfo(info);
  info.free_text = "ask Taro";
  control->SetFrameInfo(info);
  // The cached message file has a change of its own, not yet saved.
  messages->AddMessage("try again");
  messages->SetModified();

  FIND_REQUEST request;
  request.searchText = "Taro";
  request.replaceText = "Hanako";
  request.mode = 2;
  EXPECT_TRUE(Send(UM_VIEW_FIND_IN_CONTROL, request, 1)) << "something was replaced";
  EXPECT_TRUE(control->IsModified()) << "the replaced names are saved with the cache";
  // This is the critical step. Had the replacement reached just the file, the cached copy with the
  // old name would now overwrite it; had it reloaded the file, the unsaved message would be lost.
  ASSERT_TRUE(cache.SaveAll());

  const std::string on_disk = vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "kr.msg");
  EXPECT_NE(on_disk.find("well done, Hanako"), std::string::npos) << on_disk;
  EXPECT_EQ(on_disk.find("Taro"), std::string::npos) << on_disk;
  EXPECT_NE(on_disk.find("try again"), std::string::npos) << "the cache's own change is kept too";
  // Empties the cache, so that the next request reads the control data from disk and not the
  // object that was just changed.
  cache.DiscardAll();
  auto reread = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
  ASSERT_NE(reread, nullptr);
  reread->GetFrameInfo(info);
  EXPECT_EQ(info.free_text, "ask Hanako");
}

TEST_F(ScreenFindTest, FindInTheLearningControlSearchesNamesAndMessagesAndNamesTheScreen) {
  FFileManagerC& cache = GetFileManager();
  auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, "d0000001");
  ASSERT_NE(messages, nullptr);
  // The message is added without marking the file as modified. The check at the end of the test
  // can so show that searching does not set the mark either.
  messages->AddMessage("Good morning");
  auto control = cache.GetAs<DScnObjC>(kFileKindControl, "d0000001");
  ASSERT_NE(control, nullptr);
  SCN_FRAME_INFO info;
  control->GetFrameInfo(info);
  info.free_text = "Evening";
  control->SetFrameInfo(info);
  // "morning" comes from the message file and "evening" from the free text of the frame
  // information, so the rows cover both sources. The upper-case row fails because it asks for
  // matching case.
  struct Row {
    const char* search;
    unsigned char match_case;
    bool hit;
  } rows[] = {{"morning", 0, true}, {"MORNING", 1, false}, {"evening", 0, true}, {"noon", 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.search);
    FIND_REQUEST request;
    request.searchText = row.search;
    request.matchCase = row.match_case;
    EXPECT_EQ(Send(UM_VIEW_FIND_IN_CONTROL, request, 1), row.hit);
    // The answer is also written into the request: a hit names the screen in resultKey, while a
    // miss leaves the flag at 0 and the key empty.
    EXPECT_EQ(request.found, row.hit ? 1 : 0);
    EXPECT_EQ(request.resultKey, row.hit ? "d0000001" : "");
  }
  // With answers the hit goes on in the screen's answer-area sheet; without, the view keeps it.
  for (const bool answers : {false, true}) {
    SCOPED_TRACE(answers ? "with answers" : "without answers");
    // One column is enough to count as having answers. An empty list, as in the first round,
    // leaves the hit with the view and continueInView at 0.
    FDScnAnssC columns;
    if (answers) columns.AddCopy(nullptr);
    control->SetAnswers(&columns, nullptr);
    FIND_REQUEST request;
    request.searchText = "evening";
    EXPECT_TRUE(Send(UM_VIEW_FIND_IN_CONTROL, request, 1));
    EXPECT_EQ(request.continueInView, answers ? 1 : 0);
  }
  FIND_REQUEST off;
  off.searchText = "morning";
  // "morning" is a known hit from the first row, so the miss here is due to the learning control
  // being left out of the search.
  off.learningControl = 0;
  EXPECT_FALSE(Send(UM_VIEW_FIND_IN_CONTROL, off, 1));
  EXPECT_FALSE(messages->IsModified()) << "a search changes nothing";
}

// A mask answer's strings are those of its blanks: both kinds are searched there, and replace-all
// changes the candidates of a choice blank but leaves the expected answers of an input blank.
TEST_F(ScreenFindTest, TheBlanksOfMaskAnswersAreSearchedAndOnlyChoiceBlanksReplaced) {
  RegisterAnswerFrameKind();
  auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, "d0000001");
  ASSERT_NE(control, nullptr);
  // Two blanks each: answers 0 and 1 are the choice frame's, 2 and 3 the input frame's.
  FDScnAnssC list;
  // The order of the columns matters, because the frames below take their answers in sequence: the
  // first two belong to the choice frame and the last two to the input frame.
  for (int kind : {kAnswerMaskChoice, kAnswerMaskChoice, kAnswerMaskInput, kAnswerMaskInput}) {
    FDScnAnswerC column;
    column.FormatPtr()->form_code = AnswerKindToFileCode(kind);
    // Each column expects its blank's strings, as the answer wizard records them.
    column.AddExpected(EXPANS_ITEM{'C', ' ', ' ', 0, kind == kAnswerMaskInput ? "pear tree" : "green Pear", ""});
    list.AddCopy(&column);
  }
  control->SetAnswers(&list, nullptr);
  // Places an answer frame and gives it two blanks with their own strings. The hint also carries a
  // list for the frame as a whole, "frame choice", which must be neither searched nor changed. A
  // frame of the wrong type comes back as null and is caught by the asserts below.
  const auto mask = [&](int kind, VRect rect, const StringList& first, const StringList& second) {
    FRAME_HINT_ANSWER hint;
    hint.answerKind = kind;
    hint.choices = {"frame choice"};
    auto* frame = dynamic_cast<DScnFrameAnswerC*>(Place(hint, rect));
    if (frame == nullptr) return frame;
    answer_test::AppendBlank(*frame->GetDocument(), "first", first);
    answer_test::AppendBlank(*frame->GetDocument(), "second", second);
    return frame;
  };
  DScnFrameAnswerC* choice = mask(kAnswerMaskChoice, {10, 10, 310, 60}, {"apple", "cherry"}, {"banana", "green Pear"});
  DScnFrameAnswerC* input = mask(kAnswerMaskInput, {10, 100, 310, 160}, {"kiwi"}, {"pear tree"});
  ASSERT_NE(choice, nullptr);
  ASSERT_NE(input, nullptr);
  ASSERT_EQ(choice->GetAnswerType(), kAnswerMaskChoice);
  ASSERT_EQ(input->GetAnswerType(), kAnswerMaskInput);
  // Collects the strings blank by blank, in the order in which the document lists its areas, so
  // one comparison covers content and position together.
  const auto blanks = [](DScnFrameAnswerC* frame) {
    std::vector<int> ids;
    frame->GetDocument()->GetTextAreaIds(ids);
    std::vector<StringList> out;
    for (int id : ids) out.push_back(dynamic_cast<TXAreaDataC*>(frame->GetDocument()->FindTextArea(id))->GetChoices());
    return out;
  };

  // "cherry" stands in a choice blank alone and "kiwi" in an input blank alone, so each kind has
  // to be searched for its row to pass. "frame choice" exists just in the frames' own list and has
  // to miss.
  struct Row {
    const char* search;
    bool hit;
  } rows[] = {{"cherry", true}, {"PEAR", true}, {"kiwi", true}, {"frame choice", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.search);
    FIND_REQUEST request;
    request.searchText = row.search;
    EXPECT_EQ(Send(UM_VIEW_FIND_IN_CONTROL, request, 1), row.hit);
    EXPECT_EQ(request.resultKey, row.hit ? "d0000001" : "");
  }

  // Placing the frames may have raised the count already, so it is reset and the later check
  // speaks for the replacement alone.
  screen.modified = 0;
  FIND_REQUEST replace;
  // Case is not asked for, so "green Pear" becomes "green plum". "pear tree" matches as well, but
  // it is an input blank's expected answer and has to stay.
  replace.searchText = "pear";
  replace.replaceText = "plum";
  replace.mode = 2;
  EXPECT_TRUE(Send(UM_VIEW_FIND_IN_CONTROL, replace, 1));
  EXPECT_EQ(blanks(choice), (std::vector<StringList>{{"apple", "cherry"}, {"banana", "green plum"}}));
  EXPECT_EQ(blanks(input), (std::vector<StringList>{{"kiwi"}, {"pear tree"}})) << "expected answers stay";
  StringList names;
  control->ListReferencedNames(names);
  // Each of the four columns contributes two names, the second one empty, which makes eight
  // entries. The choice columns change along with their blanks, so frame and control data still
  // agree.
  EXPECT_EQ(names, (StringList{"green plum", "", "green plum", "", "pear tree", "", "pear tree", ""}))
      << "the input masks' columns keep their expected answers too";
  EXPECT_GT(screen.modified, 0);
  for (DScnFrameAnswerC* frame : {choice, input}) {
    StringList choices;
    frame->GetChoiceList(&choices, nullptr, nullptr, nullptr);
    EXPECT_EQ(choices, StringList{"frame choice"});
  }
}

TEST_F(ScreenFindTest, APostedFindHitIsReleasedByTheViewAndWithoutADocumentGoesNoFurther) {
  std::intptr_t result = -1;
  // The settings belong to the message: the view releases them (the leak check would see them).
  EXPECT_TRUE(commands.HandleMessage(UM_VIEW_FIND_CONTINUE, AsWParam(new FIND_SETTINGS()), 1, &result));
  EXPECT_EQ(result, 0);
  // The message carries the flag 1, yet without a document no properties can open to confirm the
  // hit. The search therefore does not go on, and no request for the next hit is posted.
  EXPECT_FALSE(commands.FindContinues());
  EXPECT_FALSE(IsMessageWaiting(nullptr, UM_FIND_NEXT));
}

// A screen object of a screen document: the document opens the screen's properties.
class ScreenOfDocument : public DScnBaseC {
 public:
  // Hands the document to the base class, which is how the commands can get from the screen to the
  // properties. The fixture's screen has none, so this test builds its own.
  explicit ScreenOfDocument(DScreenC* document) : DScnBaseC(document) {}
  std::string GetScreenId() const override { return "d0000001"; }
  void MarkModified() override {}
};

// A find hit posted to the view opens the screen's properties on that hit, its go-on field preset
// from the replace mode; the properties' answer in that field, not the replace mode, decides
// whether the main window's search goes on. A hit outside the learning control opens nothing.
TEST(ScreenFindHit, ThePropertiesOpenOnTheHitAndTheirGoOnAnswerDecidesTheNextSearch) {
  // Copies of what the hit held when the properties opened. The hit itself is released with the
  // message, so it cannot be looked at afterwards.
  struct Seen {
    std::string key;
    std::string search;
    int preset = -1;
  };
  std::vector<Seen> seen;
  bool confirm = true;
  int answer = -1;  // -1: the properties leave the go-on field as preset
  DDocBaseC::PropertiesEditor previous = DDocBaseC::SetPropertiesEditor(
      [&](DDocBaseC&, void*, const std::string& key, std::uintptr_t, bool, int) {
        // The hit is not among the arguments. It is reached through a scope that lasts only while
        // the message is handled, which is why the test later expects null from the same call.
        FIND_SETTINGS* hit = CurrentPropertiesFindHit();
        // Recorded before the answer is written, since the preset and the answer share the field
        // mode.
        seen.push_back({key, hit != nullptr ? hit->searchText : "", hit != nullptr ? hit->mode : -1});
        if (hit != nullptr && answer >= 0) hit->mode = answer;
        return confirm;
      });
  RecordingTarget main_window;
  ScopedMainWindow installed(&main_window);
  DScreenC document;
  ScreenOfDocument screen(&document);
  VCoordC coords;
  FakeWindow window;
  ScreenViewControllerC view{nullptr, &coords, &window};
  view.SetScreen(&screen);
  ScreenViewCommandsC commands{view, nullptr};

  // In "replace, the properties stop" the flag 1 presets the field to 1, the properties change it
  // to 0, and the search ends. In "find, the properties go on" the flag 0 is turned into 1, and it
  // goes on. A cancel ends the search even though the field holds 1.
  struct Row {
    const char* name;
    std::intptr_t flag;
    unsigned char learning_control;
    bool confirm;
    int answer;
    bool opened;
    int preset;
    bool goes_on;
  } rows[] = {
      {"find, the properties go on", 0, 1, true, 1, true, 0, true},
      {"replace, the properties stop", 1, 1, true, 0, true, 1, false},
      {"replace, the properties say nothing", 1, 1, true, -1, true, 1, true},
      {"find, the properties say nothing", 0, 1, true, -1, true, 0, false},
      {"cancelled", 1, 1, false, 1, true, 1, false},
      {"not in the learning control", 1, 0, true, 1, false, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    seen.clear();
    main_window.messages.clear();
    confirm = row.confirm;
    answer = row.answer;
    // Ownership passes to the handler with the message, so the test neither deletes the hit nor
    // touches it after the call.
    auto* hit = new FIND_SETTINGS();
    hit->searchText = "apple";
    // Deliberately neither 0 nor 1: the preset recorded by the properties has to come from the
    // message's flag, so a 2 there would show that the mode was passed through unchanged.
    hit->mode = 2;
    hit->learningControl = row.learning_control;
    std::intptr_t result = -1;
    EXPECT_TRUE(commands.HandleMessage(UM_VIEW_FIND_CONTINUE, AsWParam(hit), row.flag, &result));
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.size(), row.opened ? 1u : 0u);
    if (row.opened) {
      EXPECT_EQ(seen[0].key, "d0000001");
      EXPECT_EQ(seen[0].search, "apple") << "the properties open on the hit";
      EXPECT_EQ(seen[0].preset, row.preset);
    }
    EXPECT_EQ(commands.FindContinues(), row.goes_on);
    // The request for the next hit is posted and not sent, so it waits in the queue first. It
    // carries the same flag on, which lets the next round know whether it is finding or replacing.
    EXPECT_EQ(IsMessageWaiting(&main_window, UM_FIND_NEXT, static_cast<std::uintptr_t>(row.flag)), row.goes_on);
    // Delivers what is waiting, so the recorder can count it and nothing is left over for the next
    // row.
    DrainPostedMessages();
    EXPECT_EQ(main_window.Count(UM_FIND_NEXT), row.goes_on ? 1 : 0);
    EXPECT_EQ(CurrentPropertiesFindHit(), nullptr) << "the hit's scope ended with the message";
    // A new search clears the flag.
    commands.HandleMessage(UM_VIEW_FIND_END, 0, 0, &result);
  }
  // The installed function refers to seen, confirm and answer on this test's stack, so it has to
  // be replaced before they go out of scope.
  DDocBaseC::SetPropertiesEditor(std::move(previous));
}

// ---- Text areas ----------------------------------------------------------------------------------------------

class RubyDialogStandIn : public ScreenCommandDialogsI {
 public:
  // The base text is recorded even when the answer is a cancel, so a test can tell a dialog that
  // was cancelled from one that was not asked. On a cancel the ruby is left untouched.
  bool EditRuby(const std::string& base, std::string& ruby) override {
    bases.push_back(base);
    if (!confirm) return false;
    ruby = answer;
    return true;
  }
  bool confirm = true;
  std::string answer;
  std::vector<std::string> bases;
};

class ScreenTextAreaTest : public ScreenCommandsTest {
 protected:
  // An editor over a text frame holding "abcdef", with "bcd" selected.
  CtrlStrEditorC* OpenWithSelection() {
    DScnFrameC* text = AddText({10, 10, 310, 60});
    static_cast<DScnFrameTextC*>(text)->GetDocument()->InsertText("abcdef");
    EXPECT_TRUE(view.OpenTextEditor(text->GetLayout()));
    CtrlStrEditorC* editor = view.GetTextEditor();
    // Caret 4 and anchor 1 enclose the characters at positions 1 to 3 of "abcdef", which are
    // "bcd".
    if (editor != nullptr) editor->document().SetCaretAndAnchor(4, 1);
    return editor;
  }
  // Looks for an area of the given kind at the caret; an id of 0 means there is none. The area
  // belongs to the document and a command may remove it, so tests call this again after each
  // command.
  TXAreaDataC* Area(CtrlStrEditorC* editor, int kind) {
    const int id = editor->GetCurrentTextAreaId(kind);
    return id != 0 ? dynamic_cast<TXAreaDataC*>(editor->FindTextArea(id)) : nullptr;
  }
  RubyDialogStandIn ruby_dialog;
  // Declared after ruby_dialog because it takes that object's address. It works on the same view
  // as commands, so either one acts on the open editor.
  ScreenViewCommandsC with_dialogs{view, &ruby_dialog};
};

TEST_F(ScreenTextAreaTest, AVariableAreaTakesTheChosenNameAndIsRemovedByTheClearingChoice) {
  CtrlStrEditorC* editor = OpenWithSelection();
  ASSERT_NE(editor, nullptr);
  // An empty answer stands for a cancelled list. What it does depends on the area: one that the
  // command has just made goes away again, while one that was there before is kept, as the third
  // step shows.
  main_window.variable_answer = "";
  commands.RunCommand(kCommandAreaVariable);
  EXPECT_EQ(Area(editor, TXAreaDataC::kVariable), nullptr) << "a new area cancelled is removed";
  EXPECT_EQ(main_window.asked_at.back().x, -1) << "under the bar's button, not at a point";

  main_window.variable_answer = "score";
  commands.RunCommand(kCommandAreaVariable);
  TXAreaDataC* area = Area(editor, TXAreaDataC::kVariable);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetValueName(), "score");
  EXPECT_TRUE(editor->IsModified());

  main_window.variable_answer = "";
  commands.RunCommand(kCommandAreaVariable);
  EXPECT_EQ(main_window.asked_variable.back(), "score") << "the list starts at the area's name";
  ASSERT_NE(Area(editor, TXAreaDataC::kVariable), nullptr) << "a cancel keeps an older area";

  // The clearing choice is an entry of its own in the list, given in Shift-JIS. It has to be told
  // apart from the empty answer, which would have left the area in place.
  main_window.variable_answer = platform::text::Sjis("設定解除");
  commands.RunCommand(kCommandAreaVariable);
  EXPECT_EQ(Area(editor, TXAreaDataC::kVariable), nullptr) << "the clearing choice removes the area";
}

TEST_F(ScreenTextAreaTest, ARubyAreaStoresTheRubyAndAnEmptyRubyRemovesIt) {
  CtrlStrEditorC* editor = OpenWithSelection();
  ASSERT_NE(editor, nullptr);
  ruby_dialog.answer = "BCD";
  with_dialogs.RunCommand(kCommandTextRuby);
  // The dialog is given the selected characters as its base text, so "bcd" also confirms that the
  // selection reached it.
  ASSERT_EQ(ruby_dialog.bases, std::vector<std::string>{"bcd"});
  TXAreaDataC* area = Area(editor, TXAreaDataC::kRuby);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetRuby(), "BCD");

  ruby_dialog.confirm = false;
  with_dialogs.RunCommand(kCommandTextRuby);
  ASSERT_NE(Area(editor, TXAreaDataC::kRuby), nullptr) << "Cancel keeps the older area";

  // Confirming an empty ruby removes the area, whereas cancelling just before kept it. The
  // difference lies in the dialog's return value and not in the text.
  ruby_dialog.confirm = true;
  ruby_dialog.answer = "";
  with_dialogs.RunCommand(kCommandTextRuby);
  EXPECT_EQ(Area(editor, TXAreaDataC::kRuby), nullptr);
}

TEST_F(ScreenTextAreaTest, ADoubleClickOnAnAreaEditsItAtThatPoint) {
  CtrlStrEditorC* editor = OpenWithSelection();
  ASSERT_NE(editor, nullptr);
  main_window.variable_answer = "score";
  commands.RunCommand(kCommandAreaVariable);
  const int id = editor->GetCurrentTextAreaId(TXAreaDataC::kVariable);
  ASSERT_NE(id, 0);
  // Moves the caret to the start, outside the area that begins at position 1. The double click
  // therefore has to find its area by the id it is given, and not by the caret.
  editor->document().SetCaretAndAnchor(0, 0);
  main_window.variable_answer = "total";
  commands.OnAreaDoubleClick(id, {300, 400});
  ASSERT_FALSE(main_window.asked_at.empty());
  EXPECT_EQ(main_window.asked_at.back().x, 300);
  EXPECT_EQ(main_window.asked_at.back().y, 400);
  // Looked up by id, since the caret is no longer in the area. The area is still the same one and
  // has just taken the new name.
  auto* area = dynamic_cast<TXAreaDataC*>(editor->FindTextArea(id));
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetValueName(), "total");
}

TEST_F(ScreenTextAreaTest, AreaCommandsNeedAnOpenEditor) {
  AddText({10, 10, 310, 60});
  // The frame is selected but its editor is not open, so there are no characters to put an area
  // on. The commands have to stop before asking anything, which both checks confirm.
  Click({20, 20});
  main_window.variable_answer = "score";
  commands.RunCommand(kCommandAreaVariable);
  EXPECT_EQ(main_window.Count(UM_SHOW_AREA_VARIABLES), 0);
  with_dialogs.RunCommand(kCommandTextRuby);
  EXPECT_TRUE(ruby_dialog.bases.empty());
}

}  // namespace
