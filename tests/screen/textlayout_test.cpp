// The text layout without a window: format and line-gap commands, the frame-coordinates dialog
// and text replacement as undo steps, ending an in-place edit (object files of links brought into
// the course, the click-area flag, the answer data), find, wrapping and the screen's properties.
#include <gtest/gtest.h>

#include "content/drawing/sdosuper.h"
#include "content/richtext/strediter.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "core/docbase.h"
#include "screen/scndoc.h"
#include "tests/support/gfx_support.h"
#include "textframe_support.h"

namespace {

using text_test::Link;
using text_test::MarkArea;
using text_test::Sjis;
using text_test::TextScreen;

// The cast is unchecked, so pass only frames made by TextScreen::Add or from a FRAME_HINT_TEXT,
// whose layout is the text layout.
DScnLayoutTextC* LayoutOf(DScnFrameTextC* frame) { return static_cast<DScnLayoutTextC*>(frame->GetLayout()); }

// Asks the frame for its document on each call, so a comparison made after an undo or an ended
// edit reads the text the frame holds then, not a copy from before.
std::string PlainText(const DScnFrameTextC* frame) {
  std::string text;
  frame->GetDocument()->GetPlainText(text, true);
  return text;
}

// A view that records the in-place editing it is asked for.
class EditingView : public screen_test::FakeView {
 public:
  // Keeps the pointer and opens no editor, so a test can compare which layout asked and how many
  // times.
  void BeginTextEdit(DScnLayoutC* layout) override { begun.push_back(layout); }
  void EndTextEdit() override { ++ended; }
  void SelectObject(SDOSuperC* object) override { selected.push_back(object); }
  // Returns whatever the test has put in `edited`. EndEdit is decided by this address: null stands
  // for a view that edits nothing.
  const void* GetEditedDocument() const override { return edited; }
  std::vector<DScnLayoutC*> begun;
  std::vector<SDOSuperC*> selected;
  int ended = 0;
  const void* edited = nullptr;
};

// The frame-coordinates dialog, scripted: OK with `result` unless told to cancel.
struct ScriptedRectDialogs {
  // Swaps the global dialog maker for one that captures `this`, so the object has to stay in place
  // and alive for as long as the maker is installed.
  ScriptedRectDialogs() {
    previous = SetFrameRectDialogMaker([this] {
      class Dialog : public DlgEditFrameRectC {
       public:
        explicit Dialog(ScriptedRectDialogs* owner) : owner_(owner) {}
        // Records the rectangle the layout offers, also for a dialog that is cancelled later. One
        // cancel followed by one OK therefore leaves two entries.
        void SetData(const VRect& rect) override { owner_->given.push_back(rect); }
        // Shows no window. `cancel` is read at the moment of the call, so a test can change the
        // answer between two dialogs without installing the maker again.
        int DoModal(platform::ui::OwnerWindow) override {
          return owner_->cancel ? platform::ui::IDCANCEL : platform::ui::IDOK;
        }
        VRect GetData() const override { return owner_->result; }

       private:
        ScriptedRectDialogs* owner_;
      };
      // Converted to the base pointer here, so the lambda's return type is the interface and not
      // the local class.
      return std::unique_ptr<DlgEditFrameRectC>(std::make_unique<Dialog>(this));
    });
  }
  // Puts the earlier maker back. Without this, a later test that opens the dialog would call a
  // lambda holding a dead `this`.
  ~ScriptedRectDialogs() { SetFrameRectDialogMaker(std::move(previous)); }
  FrameRectDialogMaker previous;
  std::vector<VRect> given;
  VRect result;
  bool cancel = false;
};

// The three rows run in order on one frame and build on each other: only the last one changes the
// font size, and its step is the one undone and redone below.
TEST(TextLayoutFormat, MaskZeroCommitsNothingAndAnyBitCountsAsDone) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  frame->GetDocument()->AppendText("ab");
  DScnLayoutTextC* layout = LayoutOf(frame);
  DScnUndoRedoC& undo = screen.tree->screen.undo;
  // A copy, not a reference, so it still holds the original size for the comparison after the
  // undo.
  const FONT_INFO same = frame->GetDocument()->GetDefaultFont();
  const struct {
    const char* name;
    // The first row also carries the new size 200, which shows that the mask and not the value
    // decides whether anything is done.
    int mask;
    int size;
    bool marked;  // the screen is marked modified
    bool step;    // an undo step remains
  } rows[] = {
      {"mask 0: not done", 0, 200, false, false},
      {"a bit with the value already there: done, but the snapshots are equal", FONT_SIZE, same.size, true, false},
      {"a bit with a new value: done and recorded", FONT_SIZE, 200, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int modified = screen.tree->screen.modified;
    // The counters run on over the rows, so each row is judged by the difference it makes and not
    // by the total.
    const int steps = undo.GetStepCount();
    FONT_INFO font = same;
    font.size = row.size;
    layout->SetFontInfo(&screen.tree->view, row.mask, font);
    // Holds for all three rows: a step that was begun must be either recorded or dropped, also
    // when the two snapshots are equal.
    EXPECT_FALSE(undo.HasPendingStep());
    EXPECT_EQ(screen.tree->screen.modified > modified, row.marked);
    EXPECT_EQ(undo.GetStepCount() - steps, row.step ? 1 : 0);
  }
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().size, 200);
  // The rows together leave one step, from the row that changed the size. GetStep(0) below depends
  // on this, hence ASSERT.
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_EQ(undo.GetStep(0)->aspect, kUndoTextFormat);
  FONT_INFO shown;
  layout->GetFontInfo(shown);
  EXPECT_EQ(shown.size, 200);

  // Undo and redo go through the snapshots.
  text_test::MainWindowRecorder main_window;
  screen.tree->UndoCommand();
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().size, same.size);
  screen.tree->RedoCommand();
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().size, 200);
  // The recorder was created just before the undo, so its two entries come from the undo and the
  // redo, not from the format commands above.
  EXPECT_EQ(main_window.sent.size(), 2u);

  // Without a view nothing happens.
  FONT_INFO other = same;
  other.size = 300;
  // The mask bit is set and 300 differs from the current 200, so only the missing view can be the
  // reason that the size stays.
  layout->SetFontInfo(nullptr, FONT_SIZE, other);
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().size, 200);
}

// Differs from the font command, where a set bit marks the screen even if the value is the same.
// Here an equal gap leaves the modified count alone as well.
TEST(TextLayoutFormat, AnUnchangedLineGapRecordsAndMarksNothing) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  DScnLayoutTextC* layout = LayoutOf(frame);
  DScnUndoRedoC& undo = screen.tree->screen.undo;
  const int modified = screen.tree->screen.modified;
  // A new frame's gap is already 0, the value that the undo at the end returns to.
  layout->SetLineGap(&screen.tree->view, 0);
  EXPECT_EQ(undo.GetStepCount(), 0);
  EXPECT_FALSE(undo.HasPendingStep());
  EXPECT_EQ(screen.tree->screen.modified, modified);

  layout->SetLineGap(&screen.tree->view, 3);
  EXPECT_EQ(layout->GetLineGap(), 3);
  EXPECT_GT(screen.tree->screen.modified, modified);
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_EQ(undo.GetStep(0)->aspect, kUndoTextFormat);
  screen.tree->UndoCommand();
  EXPECT_EQ(layout->GetLineGap(), 0);
}

// Cancel comes first, so the OK that follows also shows that the cancelled dialog left neither a
// step nor a changed rectangle behind.
TEST(TextLayoutDetails, TheCoordinateDialogIsOnePropertiesStep) {
  TextScreen screen;
  ScriptedRectDialogs dialogs;
  DScnFrameTextC* frame = screen.Add({10, 20, 110, 70});
  DScnLayoutTextC* layout = LayoutOf(frame);
  DScnUndoRedoC& undo = screen.tree->screen.undo;

  dialogs.cancel = true;
  layout->EditDetails(&screen.tree->view, nullptr);
  EXPECT_EQ(undo.GetStepCount(), 0);
  EXPECT_FALSE(undo.HasPendingStep());
  EXPECT_EQ(frame->GetRect(), (VRect{10, 20, 110, 70}));

  dialogs.cancel = false;
  dialogs.result = {30, 40, 230, 140};
  layout->EditDetails(&screen.tree->view, nullptr);
  ASSERT_EQ(dialogs.given.size(), 2u);
  // Entry 0 belongs to the cancelled dialog. Entry 1 is what the second dialog was offered, which
  // is still the old rectangle because the cancel changed nothing.
  EXPECT_EQ(dialogs.given[1], (VRect{10, 20, 110, 70}));
  EXPECT_EQ(frame->GetRect(), (VRect{30, 40, 230, 140}));
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_EQ(undo.GetStep(0)->aspect, kUndoProperties);
  screen.tree->UndoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{10, 20, 110, 70}));
}

// Installs no scripted dialog and so depends on the maker having been put back by
// ~ScriptedRectDialogs when the tests share a process.
TEST(TextLayoutDetails, WithoutADialogNothingIsRecorded) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add({10, 20, 110, 70});
  LayoutOf(frame)->EditDetails(&screen.tree->view, nullptr);
  EXPECT_EQ(screen.tree->screen.undo.GetStepCount(), 0);
  EXPECT_FALSE(screen.tree->screen.undo.HasPendingStep());
}

TEST(TextLayoutFind, CaseIsIgnoredWhenAsked) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  // In Shift-JIS this katakana is the two bytes 0x83 0x41, and 0x41 is also the letter A. The text
  // has no real capital A, so a search for "A" with case could only hit that trail byte.
  frame->GetDocument()->AppendText("xabcx " + Sjis("ア"));
  frame->GetDocument()->Relayout();
  const struct {
    const char* name;
    std::string search;
    bool match_case;
    bool found;
  } rows[] = {
      {"capitals inside small letters, case ignored", "ABC", false, true},
      {"capitals inside small letters, with case", "ABC", true, false},
      {"the same letters with case", "abc", true, true},
      {"never the trail byte of a double-byte character", "A", true, false},
      {"the double-byte character itself", Sjis("ア"), true, true},
      {"an empty search", "", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // FindText is asked again and again on the same text. The first and third rows find the same
    // three letters, so an earlier hit must not use up the match.
    EXPECT_EQ(LayoutOf(frame)->FindText(row.search, row.match_case), row.found);
  }
}

TEST(TextLayoutFind, ReplacingIsOneContentStep) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  frame->GetDocument()->AppendText("one two");
  frame->GetDocument()->Relayout();
  DScnLayoutTextC* layout = LayoutOf(frame);
  DScnUndoRedoC& undo = screen.tree->screen.undo;

  // A null replacement makes the call a search: it reports the match but changes no text and
  // records no step.
  EXPECT_TRUE(layout->ReplaceText("TWO", false, nullptr, false, &screen.tree->view)) << "a test only";
  EXPECT_EQ(undo.GetStepCount(), 0);
  const std::string none = "none";
  // With a replacement given but no match, the call returns false and must not leave an opened
  // step pending, or the next command would start with it still there.
  EXPECT_FALSE(layout->ReplaceText("three", false, &none, false, &screen.tree->view));
  EXPECT_EQ(undo.GetStepCount(), 0);
  EXPECT_FALSE(undo.HasPendingStep());

  const int modified = screen.tree->screen.modified;
  const std::string two = "2";
  // "TWO" matches "two" because case is ignored, and the replacement goes in as written, so "one
  // two" becomes "one 2".
  EXPECT_TRUE(layout->ReplaceText("TWO", false, &two, false, &screen.tree->view));
  EXPECT_EQ(PlainText(frame), "one 2");
  EXPECT_GT(screen.tree->screen.modified, modified);
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_EQ(undo.GetStep(0)->aspect, kUndoContent);
  screen.tree->UndoCommand();
  EXPECT_EQ(PlainText(frame), "one two");
  screen.tree->RedoCommand();
  EXPECT_EQ(PlainText(frame), "one 2");
}

TEST(TextLayoutOutline, TheTextWrapsAtTheWidthOrForVerticalTextTheHeight) {
  const struct {
    const char* name;
    // The frame is 100 wide and 40 high in both rows, so this flag alone decides which side limits
    // the line length.
    int vertical;
    int wrap;
  } rows[] = {
      {"horizontal: the width", 0, 100},
      {"vertical: the height", 1, 40},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TextScreen screen;
    FONT_INFO font;
    font.vertical = row.vertical;
    font.backColor = 0x00FF00;
    DScnFrameTextC* frame = screen.Add({0, 0, 100, 40}, &font);
    frame->GetDocument()->AppendText("aaaaaaaaaaaaaaaaaaaa");
    LayoutOf(frame)->UpdateOutline(&screen.tree->view);
    EXPECT_EQ(frame->GetDocument()->GetWrapWidth(), row.wrap);
    // 20 letters of 10 units wrap into lines of the wrap width.
    EXPECT_EQ(static_cast<int>(frame->GetDocument()->lines().size()), 200 / row.wrap);
    // ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_FALSE(LayoutOf(frame)->GetObjects().empty());
    int fill_on = 0;
    COLORREF fill = 0;
    // Null is passed for the style values not wanted. The two outputs start at 0, so the expected
    // 1 and green can only come from the outline object.
    LayoutOf(frame)->GetObjects().front()->GetStyle(nullptr, nullptr, nullptr, &fill_on, &fill);
    EXPECT_EQ(fill_on, 1);
    EXPECT_EQ(fill, 0x00FF00u) << "the outline takes the text's background";
  }
}

TEST(TextLayoutEditing, DoubleClickAndActivateStartEditingEndEditOnlyItsOwn) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add();
  DScnLayoutTextC* layout = LayoutOf(frame);
  EditingView view;
  layout->OnLButtonDblClk(&view, 1, 1);
  layout->Activate(&view, nullptr);
  // Both ways in name the same layout, once each, in the order of the calls.
  EXPECT_EQ(view.begun, (std::vector<DScnLayoutC*>{layout, layout}));

  layout->EndEdit(&view);
  EXPECT_EQ(view.ended, 0) << "the view edits nothing";
  DocDataC elsewhere;
  // EndEdit goes by the identity of the document. `elsewhere` is a valid text but not this
  // frame's, so the view's edit must be left running.
  view.edited = &elsewhere;
  layout->EndEdit(&view);
  EXPECT_EQ(view.ended, 0) << "the view edits another text";
  view.edited = frame->GetDocument();
  layout->EndEdit(&view);
  EXPECT_EQ(view.ended, 1);
  // A null view has to be accepted. There is nothing to compare afterwards; the call only has to
  // return.
  layout->EndEdit(nullptr);
}

// Runs two edits through the same editor object: one that adds text, and one that ends without a
// change.
TEST(TextLayoutEditing, TheEditorGetsACopyAndTheFrameTakesTheEditBack) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add({0, 0, 120, 60}, nullptr, nullptr, "start");
  DScnLayoutTextC* layout = LayoutOf(frame);
  CtrlStrEditorC editor;
  layout->BeginEditText(&screen.tree->view, editor);
  EXPECT_EQ(editor.GetEditWidth(), 120);
  EXPECT_EQ(editor.GetEditHeight(), 60);
  // Different objects, so typing in the editor can't reach the frame's text before EndEditText
  // hands it back.
  EXPECT_NE(&editor.document(), frame->GetDocument());

  const int modified = screen.tree->screen.modified;
  // Position 5 is the end of "start", so the text from the input method is appended.
  editor.document().SetCaretAndAnchor(5, -1);
  editor.OnImeResult(" more");
  EXPECT_EQ(PlainText(frame), "start") << "the frame's text waits for the end of the edit";
  layout->EndEditText(&screen.tree->view, editor);
  EXPECT_EQ(PlainText(frame), "start more");
  EXPECT_GT(screen.tree->screen.modified, modified);
  // The text taken back must be tied to the frame again: to its coordinates and to its width of
  // 120 for wrapping. Otherwise it would be laid out by the editor's settings.
  EXPECT_EQ(frame->GetDocument()->GetCoord(), frame->GetCoordinates());
  EXPECT_EQ(frame->GetDocument()->GetWrapWidth(), 120);
  EXPECT_EQ(frame->HasClickAreas(), 0) << "no links";

  // An edit that changed nothing marks nothing.
  layout->BeginEditText(&screen.tree->view, editor);
  const int unchanged = screen.tree->screen.modified;
  // The second edit goes through the same begin and end calls, so EndEditText has to compare the
  // texts instead of marking the screen each time.
  layout->EndEditText(&screen.tree->view, editor);
  EXPECT_EQ(screen.tree->screen.modified, unchanged);
}

class LinkFilesTest : public ::testing::Test {
 protected:
  // A picture outside the course.
  std::string Outside() {
    // Six bytes are enough, because the tests copy and compare the file and don't decode it.
    // Writing it again for each row gives the same content.
    vt_test::WriteFileBytes(outside_.path() / "pic.gif", "GIF89a");
    return vt_test::InternalPath(outside_.path() / "pic.gif");
  }
  // A fresh folder for each test, separate from the course folder, so a file found in the course
  // must have been copied there.
  vt_test::TempDir outside_;
};

TEST_F(LinkFilesTest, ObjectFilesOfLinksComeIntoTheCourseByTheCopyFlag) {
  const struct {
    const char* name;
    const char* screen_id;
    int copy_flag;
    std::string folder;  // below the course folder
    bool answer_data;    // the screen gets its click answer
  } rows[] = {
      {"copy flag 1: into the screen's folder", "d0000001", 1, "d0000001", true},
      {"copy flag 0: into common", "d0000001", 0, "common", true},
      {"a title page has no answer data", "t1", 0, "common", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own screen and course. A copy left by an earlier row can't satisfy the
    // check of a later one.
    TextScreen screen(screen_test::kPlainPage, row.screen_id);
    DScnFrameTextC* frame = screen.Add({0, 0, 200, 60});
    DScnLayoutTextC* layout = LayoutOf(frame);
    CtrlStrEditorC editor;
    layout->BeginEditText(&screen.tree->view, editor);
    DocDataC& doc = editor.document();
    doc.AppendText("see the picture, or answer");
    doc.Relayout();
    const std::string source = Outside();
    auto picture = Link(kClickActionShowObject, source);
    picture->GetAction().SetCopyFlag(row.copy_flag);
    // The last two arguments are the underline and external flags. They are read back as 0 and 1
    // below, to show that only the file name changes with the copy.
    picture->GetAction().SetObjectFile(source, 0, 1);
    // Ends are exclusive: 4 to 15 covers "the picture" and 20 to 26 covers "answer", the last word
    // of the 26-letter text. `picture` is empty after the move, so its action must be set up
    // before this.
    MarkArea(doc, 4, 15, std::move(picture));
    MarkArea(doc, 20, 26, Link(kClickActionSendAnswer, "A"));
    layout->EndEditText(&screen.tree->view, editor);

    // The link holds the path in the course's own form with a backslash, while the file itself is
    // read through NativeFolder below.
    const std::string expected = screen.course.Folder() + row.folder + "\\pic.gif";
    std::vector<ClickAreaInfoC> answers, others;
    // Sorts the frame's links into answer clicks and the rest, so the picture link is looked for
    // in `others`.
    frame->SplitClickAreas(answers, others);
    ASSERT_EQ(others.size(), 1u);
    std::string file;
    // Started at -1, a value neither flag is expected to have, so the 0 and 1 below prove that
    // GetObjectFile filled them in.
    int underline = -1, external = -1;
    others[0].GetObjectFile(file, underline, external);
    EXPECT_TRUE(EqualsNoCaseMb(file, expected)) << file;
    EXPECT_EQ(underline, 0);
    EXPECT_EQ(external, 1);
    EXPECT_EQ(vt_test::ReadFileBytes(screen.course.NativeFolder() / row.folder / "pic.gif"), "GIF89a");
    EXPECT_EQ(frame->HasClickAreas(), 1);
    // The answer link stays in the text on the title page too. What depends on the kind of screen
    // is the answer data, asked for below in the rows that expect it.
    EXPECT_EQ(answers.size(), 1u);
    if (row.answer_data) {
      FDScnAnssC list;
      std::unique_ptr<FDScnAnswerC> click;
      screen.course.Control(row.screen_id)->GetAnswers(list, click);
      EXPECT_NE(click, nullptr) << "the screen's answer data follows the answer click";
    }
  }
}

TEST_F(LinkFilesTest, AFailedCopyLeavesTheLinkAsItWas) {
  TextScreen screen;
  DScnFrameTextC* frame = screen.Add({0, 0, 200, 60});
  CtrlStrEditorC editor;
  LayoutOf(frame)->BeginEditText(&screen.tree->view, editor);
  DocDataC& doc = editor.document();
  doc.AppendText("missing");
  doc.Relayout();
  // Names a file that is not created, so the copy into the course has nothing to read.
  const std::string missing = vt_test::InternalPath(outside_.path() / "gone.gif");
  MarkArea(doc, 0, 7, Link(kClickActionShowObject, missing));
  LayoutOf(frame)->EndEditText(&screen.tree->view, editor);
  std::vector<ClickAreaInfoC> answers, others;
  frame->SplitClickAreas(answers, others);
  ASSERT_EQ(others.size(), 1u);
  std::string file;
  int underline = 0, external = 0;
  others[0].GetObjectFile(file, underline, external);
  // Compared exactly: after the failed copy the link must keep its outside path, not a course path
  // with no file behind it.
  EXPECT_EQ(file, missing);
  // The link still counts as a click area although its file could not be copied.
  EXPECT_EQ(frame->HasClickAreas(), 1);
}

// A screen object that belongs to a screen document, whose properties the layout opens.
class ScreenOfDocument : public DScnBaseC {
 public:
  explicit ScreenOfDocument(DScreenC* document) : DScnBaseC(document) {}
  // The same id comes back as the key in the recorded calls, which shows that the layout passes
  // its own screen on to the properties editor.
  std::string GetScreenId() const override { return "d0000001"; }
  void MarkModified() override {}
  // The undo list belongs to this object, because no screen tree is there to supply one.
  DScnUndoRedoC* GetUndoRedo() override { return &undo; }
  DScnUndoRedoC undo;
};

TEST(TextLayoutProperties, TheFrameGoesAlongOnlyWithAnswerClicks) {
  // Has to outlive the frame below, whose document measures its text with this screen's measurer.
  TextScreen course_screen;  // the course, its page and the text kind
  struct Call {
    std::string key;
    std::uintptr_t value;
    bool flag;
  };
  std::vector<Call> calls;
  // The editor is set for the whole program, so the earlier one is kept and put back at the end.
  // The replacement notes its arguments and returns true, which EditProperties passes on as its
  // result.
  DDocBaseC::PropertiesEditor previous = DDocBaseC::SetPropertiesEditor(
      [&](DDocBaseC&, void*, const std::string& key, std::uintptr_t value, bool flag, int) {
        calls.push_back({key, value, flag});
        return true;
      });
  DScreenC document;
  ScreenOfDocument screen(&document);
  VCoordC coords;
  screen_test::FakeView view;
  FRAME_HINT_BASE root_hint(kFramePage);
  root_hint.coordinates = &coords;
  auto root = std::make_unique<DScnFrameC>(&view, &screen, &root_hint);
  FRAME_HINT_TEXT hint;
  hint.coordinates = &coords;
  hint.text = "yes no";
  auto* frame = static_cast<DScnFrameTextC*>(root->CreateChildFrame(&view, &hint));
  ASSERT_NE(frame, nullptr);
  frame->GetDocument()->SetMeasurer(&course_screen.measurer);
  DScnLayoutTextC* layout = LayoutOf(frame);

  // Without a view the call fails before it reaches the editor, which is why only three calls are
  // counted below and not four.
  EXPECT_FALSE(layout->EditProperties(nullptr));
  EXPECT_TRUE(layout->EditProperties(&view));
  // In "yes no", 4 to 6 is "no". A link that opens an address is not an answer click, so this
  // second call must look like the first one without links.
  MarkArea(*frame->GetDocument(), 4, 6, Link(kClickActionOpenUrl, "http://a/"));
  EXPECT_TRUE(layout->EditProperties(&view));
  // Marks "yes", 0 to 3, as an answer click. From here on the frame itself goes along with the
  // call.
  MarkArea(*frame->GetDocument(), 0, 3, Link(kClickActionSendAnswer, "Y"));
  EXPECT_TRUE(layout->EditProperties(&view));
  ASSERT_EQ(calls.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].key, "d0000001");
    EXPECT_EQ(calls[i].value, 0u);
    EXPECT_TRUE(calls[i].flag);
  }
  EXPECT_EQ(calls[2].key, "d0000001");
  // The frame travels as an integer holding its address, in the place where the first two calls
  // have 0, and the flag turns from true to false with it.
  EXPECT_EQ(calls[2].value, reinterpret_cast<std::uintptr_t>(frame));
  EXPECT_FALSE(calls[2].flag);
  root.reset();
  DDocBaseC::SetPropertiesEditor(std::move(previous));
}

TEST(TextLayoutDrawing, MixedFormatsIntoABitmapOfTheFramesSize) {
  vt_test::UseProjectFonts();
  TextScreen screen;
  FONT_INFO font;
  // The frame's own background is off, so pixels outside the two marked runs keep the white
  // painted first.
  font.backFill = 0;
  DScnFrameTextC* frame = screen.Add({0, 0, 120, 40}, &font);
  DocDataC& doc = *frame->GetDocument();
  doc.AppendText("aaaaoooo");
  doc.Relayout();
  FONT_INFO red;
  red.backFill = 1;
  red.backColor = 0x0000FF;
  // Colours are COLORREF values with red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
  // The mask names which fields of the font apply to the range.
  text_test::MarkFormat(doc, 0, 4, FONT_BACK, red);
  FONT_INFO blue;
  blue.backFill = 1;
  blue.backColor = 0xFF0000;
  blue.bold = 1;
  blue.textColor = 0x00FF00;
  text_test::MarkFormat(doc, 4, 8, FONT_BACK | FONT_BOLD | FONT_COLOR, blue);
  DScnLayoutTextC* layout = LayoutOf(frame);
  layout->UpdateOutline(&screen.tree->view);

  const VRect rect = layout->GetViewRect();
  // The bitmap gets the size of this rectangle and the pixel positions below are counted from its
  // corner, so the test stops here if it is not at 0,0.
  ASSERT_EQ(rect, (VRect{0, 0, 120, 40}));
  auto bitmap = platform::gfx::Bitmap::Create(rect.Width(), rect.Height());
  platform::gfx::Dc dc(bitmap.get());
  // A new ground in a colour that neither run uses, so a pixel that is still white shows that no
  // background or glyph was drawn there.
  dc.FillSolidRect(rect, 0xFFFFFF);
  layout->DrawTextContent(dc);
  // The fixed measurer puts the first run at 0..40 and the second at 40..80 on the first line;
  // their backgrounds fill the line's height, the glyphs draw on top.
  const struct {
    const char* name;
    int x, y;
    COLORREF colour;
  } rows[] = {
      {"left edge of the first run's background", 1, 1, 0x0000FF},
      {"right end of the first run's background", 38, 1, 0x0000FF},
      {"left edge of the second run's background", 41, 1, 0xFF0000},
      {"right end of the second run's background", 78, 1, 0xFF0000},
      {"right of the text", 100, 5, 0xFFFFFF},
      {"below the line", 20, 35, 0xFFFFFF},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(bitmap->GetPixel(row.x, row.y), row.colour);
  }
  // Each run's glyphs leave ink on its background.
  int ink_first = 0, ink_second = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 80; ++x) {
      const COLORREF pixel = bitmap->GetPixel(x, y);
      // Each comparison adds 0 or 1, so the sums count the pixels that differ from the run's
      // background. The split at 40 keeps the two runs apart: ink in one can't hide missing glyphs
      // in the other.
      ink_first += x < 40 && pixel != 0x0000FF;
      ink_second += x >= 40 && pixel != 0xFF0000;
    }
  }
  // Only some ink is required, not an amount, because the shapes of the glyphs depend on the font.
  EXPECT_GT(ink_first, 0);
  EXPECT_GT(ink_second, 0);
}

}  // namespace
