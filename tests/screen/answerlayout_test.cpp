// The answer layout with scripted dialogs: the outline's label, format commands, the detail edits
// by kind (position and size, mask text with its answers, applet) as undo steps, and the painting
// of radio buttons and check boxes.
#include <gtest/gtest.h>

#include <functional>

#include "answer_support.h"
#include "content/drawing/sdoframe.h"
#include "platform/gfx/bitmap.h"
#include "tests/support/temp_dir.h"

namespace {

using answer_test::AnswerScreen;
using answer_test::AppendBlank;

// The dialogs of the answer layout, scripted.
class ScriptedAnswerDialogs : public AnswerDialogsI {
 public:
  // Stands in for the position dialog: what the layout passes in is recorded on the owner, and
  // what it reads back comes from the owner's new_ fields. The owner keeps these values because
  // the layout receives the dialog as a unique_ptr and may destroy it before the test looks.
  class Position : public DlgEditPositionC {
   public:
    explicit Position(ScriptedAnswerDialogs& owner) : owner_(owner) {}
    // A null pointer is recorded as -1, so a test can tell a count that was not offered from one
    // that was. A radio answer of kind 0 leaves -1 and -1 here.
    void SetData(VPoint corner, const int* columns, const int* rows) override {
      owner_.shown_corner = corner;
      owner_.shown_columns = columns != nullptr ? *columns : -1;
      owner_.shown_rows = rows != nullptr ? *rows : -1;
    }
    int DoModal(platform::ui::OwnerWindow) override { return owner_.answer; }
    // Counts are written only through non-null pointers, so new_rows has no effect on a kind that
    // offers no rows, even when the test has set it.
    void GetData(VPoint& corner, int* columns, int* rows) const override {
      corner = owner_.new_corner;
      if (columns != nullptr) *columns = owner_.new_columns;
      if (rows != nullptr) *rows = owner_.new_rows;
    }

   private:
    ScriptedAnswerDialogs& owner_;
  };
  // Stands in for the mask text wizard. The test's edit function plays the author and changes the
  // document that SetDocument handed over.
  class InputDocument : public DlgWizInsansInpDocC {
   public:
    explicit InputDocument(ScriptedAnswerDialogs& owner) : owner_(owner) {}
    void SetDocument(DocDataC* document, int mode) override {
      document_ = document;
      owner_.mode = mode;
    }
    // The edit runs before the answer is returned and whatever the answer is, so a scripted cancel
    // can still leave a changed document behind.
    int DoModal(platform::ui::OwnerWindow) override {
      // Calling an empty std::function throws, so a test that sets no edit passes through here
      // with the document as it was.
      if (owner_.edit && document_ != nullptr) owner_.edit(*document_);
      return owner_.answer;
    }
    // As the wizard does: the blank's text as the expected answer, an empty blank leaves.
    void SetExpectedAnswers(DocDataC& document, int area_id, FDScnExpAnssC& expected) override {
      // The list is emptied first, so the result depends on the blank's present text alone and
      // stays empty when the blank is removed below.
      expected.RemoveAll();
      std::string text;
      document.GetRangeText(text, area_id);
      if (text.empty()) {
        // The area leaves the document during this call, so a caller walking the blanks must not
        // count on area_id still being there afterwards.
        document.RemoveTextArea(area_id, true);
        return;
      }
      EXPANS_ITEM item;
      item.flag1 = 'C';
      item.text1 = text;
      expected.InsertAt(-1, &item);
    }

   private:
    ScriptedAnswerDialogs& owner_;
    DocDataC* document_ = nullptr;
  };

  std::unique_ptr<DlgEditPositionC> MakeEditPosition() override { return std::make_unique<Position>(*this); }
  std::unique_ptr<DlgWizInsansInpDocC> MakeInputDocument() override { return std::make_unique<InputDocument>(*this); }

  // The dialogs confirm unless a test sets another answer.
  int answer = platform::ui::IDOK;
  VPoint shown_corner;
  int shown_columns = 0;
  int shown_rows = 0;
  VPoint new_corner;
  int new_columns = 1;
  int new_rows = 1;
  int mode = -1;
  // Run by InputDocument::DoModal on the document being edited; left empty, it means the author
  // changes nothing.
  std::function<void(DocDataC&)> edit;
};

// Puts the scripted dialogs in place of the installed ones for one test. A test sets the fields of
// dialogs, runs a command of the layout and then reads the recorded values from the same object.
class AnswerLayoutTest : public AnswerScreen {
 protected:
  // Members are built before the constructor body runs, so dialogs is complete when its address is
  // handed out.
  AnswerLayoutTest() { previous_ = SetAnswerDialogs(&dialogs); }
  // The old dialogs go back before the member dialogs is destroyed, so the installed pointer does
  // not dangle between tests.
  ~AnswerLayoutTest() override { SetAnswerDialogs(previous_); }

  // An expected-answer list with one item of that text.
  static FDScnAnswerC Column(int kind, const std::string& expected) {
    FDScnAnswerC column;
    // The record holds the file code, which need not equal the kind number: a new blank in a mask
    // of kind 8 is expected to get code 10 further down.
    column.FormatPtr()->form_code = AnswerKindToFileCode(kind);
    EXPANS_ITEM item;
    item.text1 = expected;
    column.AddExpected(item);
    return column;
  }
  DScnUndoRedoC& undo() { return tree->screen.undo; }

  ScriptedAnswerDialogs dialogs;

 private:
  AnswerDialogsI* previous_ = nullptr;
};

// The label is the frame's index plus one with a blank on each side, so index 2 gives " 3 ". The
// outline is expanded for kinds 1 and 5 here but not for kind 0.
TEST_F(AnswerLayoutTest, OutlineLabelIsTheNumberWithBlanks) {
  Open();
  SetKinds({0, 1, 5});
  AddChoices(0, {"a"});
  AddChoices(1, {"a"});
  DScnFrameAnswerC* third = AddChoices(5, {});
  struct Case {
    int index;
    const char* label;
    int expanded;
  } cases[] = {{0, " 1 ", 0}, {1, " 2 ", 1}, {2, " 3 ", 1}};
  std::vector<DScnFrameC*> frames = tree->Frames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DScnLayoutC* layout = frames[static_cast<std::size_t>(c.index)]->GetLayout();
    // The outline object is looked up after this update and is expected at the front of the object
    // list.
    layout->UpdateOutline(&tree->view);
    ASSERT_FALSE(layout->GetObjects().empty());
    auto* outline = dynamic_cast<SDOFrameC*>(layout->GetObjects().front());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->GetLabel(), c.label);
    EXPECT_EQ(outline->GetExpandedOutline(), c.expanded);
  }
  EXPECT_EQ(third->GetLayout()->GetAnswerType(), 5);
}

// The cases share one frame and build on each other, so their order matters: "same size again"
// makes no step because the case before it has already set 200.
TEST_F(AnswerLayoutTest, FormatCommandsAreOneStepAndAlignmentAloneCounts) {
  Open();
  SetKinds({2});
  DScnFrameAnswerC* frame = AddChoices(2, {"abc"});
  // The mask picks which fields of the font count. The first case carries size 200 with mask 0 and
  // must change nothing.
  struct Case {
    const char* name;
    int mask;
    int align;
    int size;
    bool step;
  } cases[] = {
      {"empty mask", 0, 2, 200, false},
      {"alignment alone", FONT_ALIGN, 2, 105, true},
      {"size", FONT_SIZE, 2, 200, true},
      {"same size again", FONT_SIZE, 2, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int steps = undo().GetStepCount();
    const int modified = tree->screen.modified;
    FONT_INFO font;
    font.align = c.align;
    font.size = c.size;
    frame->GetLayout()->SetFontInfo(&tree->view, c.mask, font);
    EXPECT_EQ(undo().GetStepCount(), steps + (c.step ? 1 : 0));
    EXPECT_FALSE(undo().HasPendingStep());
    // The modified count follows the mask, not the step: setting 200 a second time adds no undo
    // step but still raises the count.
    if (c.mask != 0) {
      EXPECT_GT(tree->screen.modified, modified);
    } else {
      EXPECT_EQ(tree->screen.modified, modified);
    }
  }
  EXPECT_EQ(frame->GetFont().size, 200);
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().align, 2);
  // Undo of the size step puts the old size back.
  tree->UndoCommand();
  // One undo is enough to reach the size step, since the repeated 200 added none after it. Both
  // the document's default font and the frame's own font must return to 105.
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().size, 105);
  EXPECT_EQ(frame->GetFont().size, 105);
}

TEST_F(AnswerLayoutTest, PositionDetailsByKind) {
  Open();
  SetKinds({0, 3, 5, 6});
  // Expected dialog input by kind, with -1 for a null pointer: kind 0 offers neither count, 3 only
  // rows, 5 only columns and 6 both.
  struct Case {
    int kind;
    int shown_columns;
    int shown_rows;
  } cases[] = {{0, -1, -1}, {3, -1, 2}, {5, 2, -1}, {6, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    FRAME_HINT_ANSWER hint;
    hint.answerKind = c.kind;
    hint.choices = {"a", "b"};
    hint.rows = 2;
    hint.columns = 2;
    DScnFrameAnswerC* frame = AddAnswer(hint, {100, 50, 300, 90});
    // The same reply is scripted for each kind: corner 40, 60, no rows and four columns. What is
    // stored then depends on which counts the layout asked for.
    dialogs.new_corner = {40, 60};
    dialogs.new_rows = 0;
    dialogs.new_columns = 4;
    frame->GetLayout()->EditDetails(&tree->view, nullptr);
    EXPECT_EQ(dialogs.shown_corner, (VPoint{100, 50}));
    EXPECT_EQ(dialogs.shown_columns, c.shown_columns);
    EXPECT_EQ(dialogs.shown_rows, c.shown_rows);
    EXPECT_EQ(frame->GetRect().left, 40);
    EXPECT_EQ(frame->GetRect().top, 60);
    int rows = 0, columns = 0;
    frame->GetChoiceList(nullptr, &rows, &columns, nullptr);
    EXPECT_EQ(rows, c.shown_rows < 0 ? 2 : 1);  // 0 rows are stored as 1
    // Columns become 4 where they were offered, as for kinds 5 and 6, and keep the hint's 2
    // otherwise.
    EXPECT_EQ(columns, c.shown_columns < 0 ? 2 : 4);
    // One step, the only one: each case's undo is replaced by the next case's step.
    EXPECT_EQ(undo().GetStepCount(), 1);
    EXPECT_EQ(undo().GetCurrent(), 0);
    EXPECT_GT(tree->screen.fitted, 0);
    // Corner and counts belong to one step, so a single undo must bring back left 100 and the 2 by
    // 2 arrangement together.
    tree->UndoCommand();
    EXPECT_EQ(frame->GetRect().left, 100);
    frame->GetChoiceList(nullptr, &rows, &columns, nullptr);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
  }
}

// Two ways to end without a step: a kind 7 answer whose details are asked for, and a radio answer
// whose dialog is cancelled. Both are checked by the one count at the end.
TEST_F(AnswerLayoutTest, CancelAndClickAnswersCommitNoStep) {
  Open();
  SetKinds({7, 0});
  FRAME_HINT_ANSWER click;
  click.answerKind = 7;
  DScnFrameAnswerC* area = AddAnswer(click, {0, 0, 40, 40});
  DScnFrameAnswerC* radio = AddChoices(0, {"a"});
  // The scripted answer is still IDOK at this point, so a missing step cannot be put down to a
  // cancel.
  area->GetLayout()->EditDetails(&tree->view, nullptr);
  dialogs.answer = platform::ui::IDCANCEL;
  radio->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(undo().GetStepCount(), 0);
  // A step that was begun and then given up must not stay open either, or later changes could join
  // it.
  EXPECT_FALSE(undo().HasPendingStep());
}

// Follows the answer list through a mask edit. The list starts as one, two, three, radio and must
// end as one, three, four, radio, with each kept blank holding on to its own answer.
TEST_F(AnswerLayoutTest, MaskEditKeepsTheAnswersOfKeptBlanks) {
  Open();
  DocDataC mask;
  mask.AppendText("x ");
  AppendBlank(mask, "one", {"one"});
  AppendBlank(mask, "two", {"two"});
  AppendBlank(mask, "three", {"three"});
  mask.Relayout();
  FDScnAnssC list;
  // The columns are added in the order the frames will use them: three for the blanks of the mask,
  // then one for the radio answer.
  for (const char* text : {"one", "two", "three"}) {
    FDScnAnswerC column = Column(9, text);
    list.AddCopy(&column);
  }
  FDScnAnswerC radio = Column(0, "radio");
  list.AddCopy(&radio);
  control->SetAnswers(&list, nullptr);
  FRAME_HINT_ANSWER hint;
  hint.answerKind = 9;
  hint.document = &mask;
  DScnFrameAnswerC* frame = AddAnswer(hint, {0, 0, 300, 40});
  AddChoices(0, {"a"});
  // Three blanks must exist before the edit, because the scripted edit below takes ids[1] as the
  // middle one.
  ASSERT_EQ(frame->GetInputCount(), 3);

  // The author removes the middle blank and adds one at the end.
  dialogs.edit = [](DocDataC& doc) {
    std::vector<int> ids;
    doc.GetTextAreaIds(ids);
    doc.RemoveTextArea(ids[1], false);
    AppendBlank(doc, "four", {"four"});
    // This blank has no text, so the scripted SetExpectedAnswers removes it again. That is why the
    // mask ends with three blanks and not four.
    AppendBlank(doc, "", {});
    doc.Relayout();
  };
  frame->GetLayout()->EditDetails(&tree->view, nullptr);
  EXPECT_EQ(dialogs.mode, DlgWizInsansInpDocC::kModeTextInputs);
  const FDScnAnssC after = Answers();
  // Four columns: the kept "one" and "three", the new "four", and the radio answer that belongs to
  // the next frame.
  ASSERT_EQ(after.GetCount(), 4);
  auto expected_text = [&](int index) {
    EXPANS_ITEM item;
    after.GetAt(index)->GetExpectedList()->GetAt(0, &item);
    return item.text1;
  };
  EXPECT_EQ(expected_text(0), "one");
  // This blank moved from index 2 to 1. Matching answers by position would leave "two" here.
  EXPECT_EQ(expected_text(1), "three");
  EXPECT_EQ(expected_text(2), "four");
  EXPECT_EQ(after.GetAt(2)->FormatPtr()->form_code, 9);
  // One blank went and one came, so the column of the following frame is again at index 3 and must
  // not have been overwritten.
  EXPECT_EQ(expected_text(3), "radio");
  EXPECT_EQ(frame->GetInputCount(), 3);
  // Changes to the text, the blanks and the answer list together make one step, so the author can
  // take the edit back with one undo.
  EXPECT_EQ(undo().GetStepCount(), 1);
  // The markers carry the author's labels again, not the numbers the edit gave them.
  for (const auto& part : frame->GetDocument()->parts()) {
    // The cast below relies on this check, as the parts of the document are of mixed types.
    if (IsStartMarker(part.get())) {
      EXPECT_EQ(static_cast<const DocPartsAreaC*>(part.get())->GetLabel(), "");
    }
  }
}

// The counterpart for a mask of kind 8: the dialog opens in its choices mode, and the column made
// for the added blank must carry the file code of that kind.
TEST_F(AnswerLayoutTest, NewBlankOfAChoiceMaskGetsItsCode) {
  Open();
  DocDataC mask;
  AppendBlank(mask, "a", {"a", "b"});
  mask.Relayout();
  FDScnAnssC list;
  FDScnAnswerC column = Column(8, "a");
  list.AddCopy(&column);
  control->SetAnswers(&list, nullptr);
  FRAME_HINT_ANSWER hint;
  hint.answerKind = 8;
  hint.document = &mask;
  DScnFrameAnswerC* frame = AddAnswer(hint, {0, 0, 300, 40});
  dialogs.edit = [](DocDataC& doc) {
    AppendBlank(doc, "c", {"c", "d"});
    doc.Relayout();
  };
  // Calls the mask edit directly instead of going through EditDetails, and needs its success
  // before the mode and answers are worth reading.
  ASSERT_TRUE(static_cast<DScnLayoutAnswerC*>(frame->GetLayout())->EditMaskText(&tree->view, true));
  EXPECT_EQ(dialogs.mode, DlgWizInsansInpDocC::kModeChoices);
  const FDScnAnssC after = Answers();
  ASSERT_EQ(after.GetCount(), 2);
  EXPECT_EQ(after.GetAt(1)->FormatPtr()->form_code, 10);
}

// Runs the applet details with three archives that lie outside the course folder. A jar is copied
// and its new path kept, a class file leaves no archive, and a failed dll copy rejects the edit as
// a whole.
TEST_F(AnswerLayoutTest, AppletDetailsBringTheArchiveIn) {
  Open();
  SetKinds({10});
  vt_test::TempDir outside;
  // Only these two files are written. none.dll is never created, which is what makes its copy
  // fail.
  vt_test::WriteFileBytes(outside / "tool.jar", "jar");
  vt_test::WriteFileBytes(outside / "Tool.class", "class");
  struct Case {
    const char* name;
    std::string archive;
    bool step;
    int use_archive;
    std::string kept;
  } cases[] = {
      {"a jar is kept as copied", vt_test::InternalPath(outside / "tool.jar"), true, 1,
       course.Folder() + "common\\tool.jar"},
      {"a class file is cleared", vt_test::InternalPath(outside / "Tool.class"), true, 0, ""},
      {"a dll that cannot be copied changes nothing", vt_test::InternalPath(outside / "none.dll"), false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FRAME_HINT_ANSWER hint;
    hint.answerKind = 10;
    APPLET_INFO applet;
    applet.code = "Main.class";
    applet.width = 50;
    applet.height = 30;
    hint.applet = &applet;
    // Clears the frame of the previous case, so each case works on a fresh applet of width 50.
    tree->list().DeleteAll();
    DScnFrameAnswerC* frame = AddAnswer(hint, {10, 10, 60, 40});
    const std::string archive = c.archive;
    // The setter returns the maker that was installed before, which is kept so that it can be put
    // back after the edit.
    const AppletDialogMaker before = SetAppletDialogMaker([archive] {
      class Dialog : public DlgPropJAppletC {
       public:
        explicit Dialog(std::string archive) : archive_(std::move(archive)) {}
        void SetAppletData(const APPLET_INFO& applet, int) override { applet_ = applet; }
        int DoModal(platform::ui::OwnerWindow) override { return platform::ui::IDOK; }
        void GetAppletData(APPLET_INFO& applet, int& run) const override {
          applet = applet_;
          applet.useArchive = 1;
          applet.archive = archive_;
          // A changed width travels with the archive, so the test can see whether the rest of the
          // edit was taken or dropped with it.
          applet.width = 80;
          run = 0;
        }

       private:
        std::string archive_;
        APPLET_INFO applet_;
      };
      return std::make_unique<Dialog>(archive);
    });
    const int steps = undo().GetStepCount();
    frame->GetLayout()->EditDetails(&tree->view, nullptr);
    // Put back before the checks, since a failing ASSERT leaves the test at once and would
    // otherwise keep this maker installed.
    SetAppletDialogMaker(before);
    EXPECT_EQ(undo().GetStepCount(), steps + (c.step ? 1 : 0));
    EXPECT_FALSE(undo().HasPendingStep());
    APPLET_INFO now;
    ASSERT_TRUE(frame->GetAppletInfo(now));
    EXPECT_EQ(now.useArchive, c.use_archive);
    EXPECT_EQ(now.archive, c.kept);
    // The frame takes the dialog's width of 80 when the edit is accepted. For the missing dll it
    // stays at 50, so no part of the refused edit gets through.
    EXPECT_EQ(frame->GetRect().Width(), c.step ? 80 : 50);
  }
}

TEST_F(AnswerLayoutTest, DrawingMarksRadioAndCheckBoxes) {
  struct Case {
    int kind;
    int mode;
  } cases[] = {{0, DPDrawObjC::kRadioButtons}, {1, DPDrawObjC::kCheckBoxes}, {2, DPDrawObjC::kPlain},
               {8, DPDrawObjC::kPlain},        {10, DPDrawObjC::kPlain}};
  for (const Case& c : cases) EXPECT_EQ(DScnLayoutAnswerC::MarkModeOf(c.kind), c.mode) << c.kind;

  // The same choices painted as radio buttons, as check boxes and as plain text differ.
  Open();
  SetKinds({0});
  DScnFrameAnswerC* frame = AddChoices(0, {"ab", "cd"}, {0, 0, 120, 60});
  frame->GetLayout()->UpdateOutline(&tree->view);
  std::vector<std::string> images;
  // The kind is switched under the same frame, so text and place stay equal and a difference in
  // the pixels comes from the marks.
  for (int kind : {0, 1, 2}) {
    SetKinds({kind});
    std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(120, 60);
    ASSERT_NE(bitmap, nullptr);
    platform::gfx::Dc dc(bitmap.get());
    // The bitmap is filled with white first, because the loop below counts every pixel that is not
    // white as drawn.
    dc.FillSolidRect(VRect{0, 0, 120, 60}, 0xFFFFFF);
    static_cast<DScnLayoutAnswerC*>(frame->GetLayout())->DrawAnswer(dc);
    std::string pixels;
    for (int y = 0; y < 60; ++y) {
      // Only the left 30 of the 120 columns are compared, one character for each pixel.
      for (int x = 0; x < 30; ++x) pixels += dc.GetPixel(x, y) == 0xFFFFFF ? '.' : '#';
    }
    images.push_back(pixels);
  }
  EXPECT_NE(images[0], images[1]);
  EXPECT_NE(images[0], images[2]);
  EXPECT_NE(images[1], images[2]);
}

}  // namespace
