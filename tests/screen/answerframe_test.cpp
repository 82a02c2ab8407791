// Answer-column frames: the page markup of every answer kind against markup written by hand from
// the page-player contract, the run of the screen's answer list that each frame owns, previews
// and natural sizes, undo snapshots and frame records as bytes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "answer_support.h"
#include "core/winmsg.h"

namespace {

using answer_test::AnswerScreen;

// The font declarations every answer's DIV and control carry: the default face, black, 10.5 pt
// at 96 dpi.
std::string Font() { return "font-family:" + DefaultFontFaceName() + "; color:#000000; font-size:14px"; }

// Lines with CR LF after each.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// One frame of each plain kind on one screen: the names count answer frames and carry each
// kind's form code; kinds 1 to 6 stand 3 pixels left and 4 up, kind 0 where it is.
TEST_F(AnswerScreen, EveryPlainKindWritesItsControls) {
  Open();
  SetKinds({0, 1, 2, 3, 4, 5, 6, 7});
  AddChoices(0, {"a", "b"}, {100, 50, 300, 90});
  AddChoices(1, {"a", "b"}, {100, 100, 300, 140});
  AddChoices(2, {"a", "b"}, {10, 10, 60, 30});
  FRAME_HINT_ANSWER list;
  list.answerKind = 3;
  list.choices = {"p", "q", "r"};
  list.rows = 2;
  AddAnswer(list, {20, 200, 60, 240});
  FRAME_HINT_ANSWER multi = list;
  multi.answerKind = 4;
  multi.rows = 3;
  AddAnswer(multi, {80, 200, 120, 240});
  FRAME_HINT_ANSWER line;
  line.answerKind = 5;
  line.columns = 4;
  line.initialText = "init";
  AddAnswer(line, {30, 300, 40, 310});
  FRAME_HINT_ANSWER text;
  text.answerKind = 6;
  text.columns = 5;
  text.rows = 3;
  text.initialText = "x\r\ny";
  AddAnswer(text, {30, 400, 40, 410});
  FRAME_HINT_ANSWER click;
  click.answerKind = 7;
  click.choices = {"ignored"};
  AddAnswer(click, {500, 10, 540, 50});
  const std::string f = Font();
  EXPECT_EQ(FormText(),
            Lines({
                "<DIV style=\"position:absolute; left:100px; top:50px; width:200px; " + f + "\"><SPAN style=\"" + f +
                    "\"><INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"a\">a",
                "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"b\">b",
                "</SPAN></DIV>",
                "<DIV style=\"position:absolute; left:97px; top:96px; width:200px; " + f + "\"><SPAN style=\"" + f +
                    "\"><INPUT TYPE=\"checkbox\" NAME=\"m_2_2\" VALUE=\"a\">a",
                "<INPUT TYPE=\"checkbox\" NAME=\"m_2_2\" VALUE=\"b\">b",
                "</SPAN></DIV>",
                "<DIV style=\"position:absolute; left:7px; top:6px; " + f + "\"><SELECT NAME=\"m_3_3\" SIZE=\"1\" style=\"" +
                    f + "\">",
                "<OPTION VALUE=\"a\">a</OPTION>",
                "<OPTION VALUE=\"b\">b</OPTION>",
                "</SELECT></DIV>",
                "<DIV style=\"position:absolute; left:17px; top:196px; " + f +
                    "\"><SELECT NAME=\"m_4_4\" SIZE=\"2\" style=\"" + f + "\">",
                "<OPTION VALUE=\"p\">p</OPTION>",
                "<OPTION VALUE=\"q\">q</OPTION>",
                "<OPTION VALUE=\"r\">r</OPTION>",
                "</SELECT></DIV>",
                "<DIV style=\"position:absolute; left:77px; top:196px; " + f +
                    "\"><SELECT NAME=\"m_8_5\" SIZE=\"3\" style=\"" + f + "\" MULTIPLE>",
                "<OPTION VALUE=\"p\">p</OPTION>",
                "<OPTION VALUE=\"q\">q</OPTION>",
                "<OPTION VALUE=\"r\">r</OPTION>",
                "</SELECT></DIV>",
                "<DIV style=\"position:absolute; left:27px; top:296px; " + f +
                    "\"><INPUT TYPE=\"text\" NAME=\"m_5_6\" SIZE=\"8\" AUTOCOMPLETE=\"OFF\" VALUE=\"init\" style=\"" + f +
                    "\"></DIV>",
                // The page writer starts a TEXTAREA and the end of an empty DIV on lines of their own.
                "<DIV style=\"position:absolute; left:27px; top:396px; " + f + "\">",
                "<TEXTAREA WRAP=\"soft\" ROWS=\"3\" COLS=\"10\" AUTOCOMPLETE=\"OFF\" NAME=\"m_6_7\" style=\"" + f + "\">x",
                "y</TEXTAREA>",
                "</DIV>",
                "<DIV style=\"position:absolute; left:500px; top:10px; " + f + "\">",
                "</DIV>",
            }));
}

TEST_F(AnswerScreen, WrappedChoicesAndValueNumbering) {
  Open();
  SetKinds({0, 2});
  // 20 units of text room (60 less 20) hold four characters: ten wrap into three lines.
  AddChoices(0, {"aaaaaaaaaa", "b"}, {0, 0, 60, 30});
  AddChoices(2, {"x", "y", "z"}, {100, 100, 120, 110});
  FDScnAnssC answers = Answers();
  answers.GetAt(1)->SetStatusFlag(1);
  control->SetAnswers(&answers, nullptr);
  const std::string f = Font();
  EXPECT_EQ(FormText(),
            Lines({
                "<DIV style=\"position:absolute; left:0px; top:0px; width:60px; " + f + "\"><SPAN style=\"" + f +
                    "\"><INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"aaaaaaaaaa\">aaaa",
                "<img src=\"../dmy.png\" dammy=\"y\">aaaa",
                "<img src=\"../dmy.png\" dammy=\"y\">aa",
                "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"b\">b",
                "</SPAN></DIV>",
                "<DIV style=\"position:absolute; left:97px; top:96px; " + f + "\"><SELECT NAME=\"m_3_2\" SIZE=\"1\" style=\"" +
                    f + "\">",
                "<OPTION VALUE=\"1\">x</OPTION>",
                "<OPTION VALUE=\"2\">y</OPTION>",
                "<OPTION VALUE=\"3\">z</OPTION>",
                "</SELECT></DIV>",
            }));
}

// "Q1 [ab] and [cd] then [ef]" and a second line: the first blank's width comes from its longest
// candidate (5 bytes, made even), the second has no candidates and writes no control but keeps
// its number, the third has its own width.
void AppendMask(DocDataC& mask) {
  mask.AppendText("Q1 ");
  answer_test::AppendBlank(mask, "ab", {"abcde"});
  mask.AppendText(" and ");
  answer_test::AppendBlank(mask, "cd", {});
  mask.AppendText(" then ");
  answer_test::AppendBlank(mask, "ef", {"ef"}, 4);
  mask.AppendText("\nend");
  mask.Relayout();
}

TEST_F(AnswerScreen, MaskAnswersNumberEveryBlank) {
  Open();
  SetKinds({9, 9, 9, 8, 8, 8});
  FDScnAnssC answers = Answers();
  answers.GetAt(5)->SetStatusFlag(1);
  control->SetAnswers(&answers, nullptr);
  DocDataC mask;
  AppendMask(mask);
  FRAME_HINT_ANSWER inputs;
  inputs.answerKind = 9;
  inputs.document = &mask;
  AddAnswer(inputs, {10, 20, 400, 60});
  FRAME_HINT_ANSWER choices = inputs;
  choices.answerKind = 8;
  AddAnswer(choices, {10, 100, 400, 140});
  const std::string f = Font();
  const std::string blank = f + "; vertical-align:middle";
  // The page writer gives every text node of a mask a line of its own and writes its blanks as
  // "&nbsp;"; a line break element ends its line.
  EXPECT_EQ(FormText(),
            Lines({
                "<DIV style=\"position:absolute; left:10px; top:20px; line-height:14px; width:390px; " + f +
                    "\" TolvexCAI=\"AT\">",
                "Q1&nbsp;<INPUT TYPE=\"text\" NAME=\"m_9_1_1\" SIZE=\"6\" AUTOCOMPLETE=\"OFF\" VALUE=\"\" style=\"" + blank +
                    "\">&nbsp;and&nbsp;",
                "cd",
                "&nbsp;then&nbsp;<INPUT TYPE=\"text\" NAME=\"m_9_1_3\" SIZE=\"4\" AUTOCOMPLETE=\"OFF\" VALUE=\"\" "
                "style=\"" + blank + "\"><BR>",
                "end",
                "</DIV>",
                "<DIV style=\"position:absolute; left:10px; top:100px; line-height:14px; width:390px; " + f +
                    "\" TolvexCAI=\"AC\">",
                "Q1&nbsp;<SELECT NAME=\"m_10_2_1\" SIZE=\"1\" style=\"" + blank + "\">",
                "<OPTION VALUE=\"abcde\">abcde</OPTION>",
                "</SELECT>&nbsp;and&nbsp;",
                "cd",
                "&nbsp;then&nbsp;<SELECT NAME=\"m_10_2_3\" SIZE=\"1\" style=\"" + blank + "\">",
                "<OPTION VALUE=\"1\">ef</OPTION>",
                "</SELECT><BR>",
                "end",
                "</DIV>",
            }));
}

TEST_F(AnswerScreen, VerticalAnswersTurnTheirBox) {
  Open();
  SetKinds({0, 5});
  FRAME_HINT_ANSWER radio;
  radio.answerKind = 0;
  radio.choices = {"a"};
  radio.font.vertical = 1;
  DScnFrameAnswerC* first = AddAnswer(radio, {0, 0, 40, 100});
  FRAME_HINT_ANSWER line;
  line.answerKind = 5;
  line.columns = 2;
  line.font.vertical = 1;
  DScnFrameAnswerC* second = AddAnswer(line, {100, 0, 110, 10});
  const VRect r1 = first->GetRect(), r2 = second->GetRect();
  const std::string f = Font();
  EXPECT_EQ(FormText(),
            Lines({
                "<DIV style=\"position:absolute; left:0px; top:0px; writing-mode:tb-rl; width:" + std::to_string(r1.Width()) +
                    "px; height:" + std::to_string(r1.Height()) + "px; " + f + "\"><SPAN style=\"" + f +
                    "\"><INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"a\">a",
                "</SPAN></DIV>",
                "<DIV style=\"position:absolute; left:97px; top:-4px; writing-mode:tb-rl; width:" +
                    std::to_string(r2.Width()) + "px; " + f +
                    "\"><INPUT TYPE=\"text\" NAME=\"m_5_2\" SIZE=\"4\" AUTOCOMPLETE=\"OFF\" VALUE=\"\" style=\"" + f +
                    "; writing-mode:tb-rl\"></DIV>",
            }));
  // The line-per-character box of a vertical radio answer is as long as the frame is high.
  EXPECT_EQ(r1.Height(), 100);
}

TEST_F(AnswerScreen, AppletAnswersWriteTheirProgramWithA) {
  Open();
  SetKinds({10, 10});
  APPLET_INFO quiz;
  quiz.code = "Quiz.class";
  quiz.useArchive = 1;
  quiz.archive = course.Folder() + "common\\lib\\quiz.jar";
  quiz.setInputs = 1;
  quiz.inputVariables = {"null", "SCR", "", "TIM"};
  quiz.params = {{"n", "1"}};
  FRAME_HINT_ANSWER first;
  first.answerKind = 10;
  first.applet = &quiz;
  AddAnswer(first, {10, 20, 210, 120});
  APPLET_INFO calc;
  calc.code = "Calc.dll";
  calc.returnOutputs = 1;
  calc.outputVariables = {"Q01"};
  calc.params = {{"k", "v"}};
  FRAME_HINT_ANSWER second;
  second.answerKind = 10;
  second.applet = &calc;
  AddAnswer(second, {300, 20, 350, 60});
  const std::string f = Font();
  EXPECT_EQ(FormText(), Lines({
                            "<DIV style=\"position:absolute; left:10px; top:20px; " + f + "\">",
                            "<script src=\"m_11_1.js\"></script></DIV>",
                            "<DIV style=\"position:absolute; left:300px; top:20px; " + f + "\">",
                            "<script src=\"m_11_2.js\"></script></DIV>",
                        }));
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].bytes,
            Lines({"document.write('<APPLET CODEBASE=\"../common\" CODE=\"Quiz.class\" archive=\"lib\\\\quiz.jar\" "
                   "WIDTH=\"200\" HEIGHT=\"100\" VSPACE=\"0\" ALIGN=\"middle\" NAME=\"m_11_1\" mayscript=\"true\" "
                   "Scriptable=\"true\" TolvexCAI=\"A\" yelvo_in=\"0=null 2=SCR 4=TIM\">');",
                   "document.write('<PARAM NAME=\"n\" VALUE=\"1\">');", "document.write('</APPLET>');"}));
  EXPECT_EQ(scripts[1].bytes,
            Lines({"document.write('<object classid=\"clsid:a399591c-0fd0-41f8-9d25-bd76f632415f\" name=\"m_11_2\" "
                   "id=\"Calc\" vjscodebase=\"./Calc.dll#Calc\" width=\"50px\" height=\"40px\" vspace=\"0\" "
                   "align=\"middle\" tolvexcai=\"A\" yelvo_out=\"1=Q01\">');",
                   "document.write('<param name=\"k\" value=\"v\">');", "document.write('</object>');"}));
}

// The main window: the messages posted to it wait in the queue.
class QueueMainWindow : public MessageTargetI {
 public:
  QueueMainWindow() : previous_(SetMainWindowTarget(this)) {}
  ~QueueMainWindow() override {
    ForgetPostedMessages(this);
    SetMainWindowTarget(previous_);
  }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
    received.push_back(message);
    return 0;
  }
  std::vector<unsigned> received;

 private:
  MessageTargetI* previous_;
};

// A hand-written learning-control file: a mask of three choice blanks (code 10), then a radio
// group (code 1). The radio group's answer is the fourth.
TEST_F(AnswerScreen, RunsFollowTheAnswerFramesInStackingOrder) {
  Open(answer_test::ScnWithColumns({10, 10, 10, 1}));
  ASSERT_EQ(Answers().GetCount(), 4);
  DocDataC mask;
  AppendMask(mask);
  FRAME_HINT_ANSWER hint;
  hint.answerKind = 8;
  hint.document = &mask;
  DScnFrameAnswerC* first = AddAnswer(hint, {0, 0, 300, 40});
  tree->Add(kFrameText);  // other kinds take no answers
  DScnFrameAnswerC* radio = AddChoices(0, {"a", "b"});
  struct Case {
    const char* name;
    DScnFrameAnswerC* frame;
    int first_index;
    int inputs;
    int kind;
    const char* input_name;
    const char* display_name;
  } cases[] = {
      {"mask", first, 0, 3, 8, "m_10_1", "\x89\xF1\x93\x9A 1"},
      {"radio", radio, 3, 1, 0, "m_1_2", "\x89\xF1\x93\x9A 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.frame->GetFirstAnswerIndex(), c.first_index);
    EXPECT_EQ(c.frame->GetInputCount(), c.inputs);
    EXPECT_EQ(c.frame->GetAnswerType(), c.kind);
    EXPECT_EQ(c.frame->GetInputName(), c.input_name);
    EXPECT_EQ(c.frame->GetDisplayName(), c.display_name);
    FDScnAnssC run;
    ASSERT_TRUE(c.frame->GetAnswerData(run));
    EXPECT_EQ(run.GetCount(), c.inputs);
    EXPECT_EQ(run.GetAt(0)->FormatPtr()->form_code, AnswerKindToFileCode(c.kind));
  }
  EXPECT_EQ(radio->GetAnswerTypeAt(0), 8);
  EXPECT_EQ(radio->GetAnswerTypeAt(4), 0);  // outside the list
  EXPECT_EQ(tree->root->GetChildren()->CountAnswerInputs(), 4);
}

TEST_F(AnswerScreen, AFrameOutsideTheListHasNoRun) {
  Open(answer_test::ScnWithColumns({1}));
  DScnFrameAnswerC* first = AddChoices(0, {"a"});
  DScnFrameAnswerC* second = AddChoices(0, {"b"});
  FDScnAnssC run;
  EXPECT_TRUE(first->GetAnswerData(run));
  EXPECT_FALSE(second->GetAnswerData(run));
  EXPECT_EQ(run.GetCount(), 0);
  EXPECT_EQ(second->GetFirstAnswerIndex(), 1);
  // A frame not (yet) in a list has no run and no place.
  FRAME_HINT_ANSWER hint;
  DScnFrameAnswerC alone(&tree->view, tree->root->GetChildren(), &hint);
  EXPECT_EQ(alone.GetFirstAnswerIndex(), -1);
  EXPECT_EQ(alone.GetAnswerType(), 0);
  EXPECT_EQ(alone.GetInputName(), "");
}

TEST_F(AnswerScreen, RemovingAFrameDeletesItsRunAndKeepsTheClickColumnWhileNeeded) {
  Open(answer_test::ScnWithColumns({1, 2, 5}));
  FDScnAnssC list = Answers();
  FDScnAnswerC click;
  click.FormatPtr()->form_code = 7;
  control->SetAnswers(&list, &click);
  QueueMainWindow main;
  AddChoices(0, {"a"});
  DScnFrameAnswerC* check = AddChoices(1, {"b"});
  DScnFrameAnswerC* line = AddChoices(5, {});
  screen_test::StandInFrame* picture = tree->Add(kFramePicture);
  ClickAreaInfoC answer_click(1);
  answer_click.SetOption(kClickActionSendAnswer);
  picture->SetClickAreaActions({answer_click});

  tree->root->DeleteChildFrame(check->GetLayout());
  FDScnAnssC after;
  std::unique_ptr<FDScnAnswerC> kept;
  control->GetAnswers(after, kept);
  ASSERT_EQ(after.GetCount(), 2);
  EXPECT_EQ(after.GetAt(0)->FormatPtr()->form_code, 1);
  EXPECT_EQ(after.GetAt(1)->FormatPtr()->form_code, 5);
  EXPECT_NE(kept, nullptr);

  tree->root->DeleteChildFrame(picture->GetLayout());
  tree->root->DeleteChildFrame(line->GetLayout());
  control->GetAnswers(after, kept);
  ASSERT_EQ(after.GetCount(), 1);
  EXPECT_EQ(kept, nullptr);
  // One course-tree rebuild waits, however many frames went.
  EXPECT_TRUE(IsMessageWaiting(&main, UM_REBUILD_COURSE_TREE));
  EXPECT_EQ(DrainPostedMessages(), 1u);
  EXPECT_EQ(main.received, std::vector<unsigned>{UM_REBUILD_COURSE_TREE});
}

TEST_F(AnswerScreen, SetAnswerDataClampsToTheList) {
  Open();
  SetKinds({9, 9});
  DocDataC mask;
  AppendMask(mask);
  FRAME_HINT_ANSWER hint;
  hint.answerKind = 9;
  hint.document = &mask;
  DScnFrameAnswerC* frame = AddAnswer(hint, {0, 0, 300, 40});
  ASSERT_EQ(frame->GetInputCount(), 3);
  FDScnAnssC given;
  for (int i = 0; i < 4; ++i) {
    FDScnAnswerC column;
    column.SetStatusFlag(1);
    column.FormatPtr()->form_code = 9;
    column.FormatPtr()->goal_a = i + 1;
    EXPANS_ITEM item;
    item.text1 = "e" + std::to_string(i);
    column.AddExpected(item);
    given.AddCopy(&column);
  }
  ASSERT_TRUE(frame->SetAnswerData(given));
  const FDScnAnssC after = Answers();
  ASSERT_EQ(after.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after.GetAt(i)->FormatPtr()->goal_a, i + 1);
    EXPANS_ITEM item;
    ASSERT_TRUE(after.GetAt(i)->GetExpectedList()->GetAt(0, &item));
    EXPECT_EQ(item.text1, "e" + std::to_string(i));
  }
}

TEST_F(AnswerScreen, InputSizesAreAtLeastOne) {
  Open();
  SetKinds({6});
  FRAME_HINT_ANSWER hint;
  hint.answerKind = 6;
  hint.rows = 0;  // the hint's values are held to 1 as well
  hint.columns = -2;
  DScnFrameAnswerC* frame = AddAnswer(hint, {0, 0, 10, 10});
  int rows = 0, columns = 0;
  frame->GetChoiceList(nullptr, &rows, &columns, nullptr);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 1);
  struct Case {
    const char* name;
    std::optional<int> rows;
    std::optional<int> columns;
    int want_rows;
    int want_columns;
    bool modified;
  } cases[] = {
      {"rows 0", 0, 5, 1, 5, true},
      {"columns only", std::nullopt, -3, 1, 1, true},
      {"both", 4, 7, 4, 7, true},
      {"neither", std::nullopt, std::nullopt, 4, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int modified = tree->screen.modified;
    frame->SetInputSize(c.rows ? &*c.rows : nullptr, c.columns ? &*c.columns : nullptr);
    frame->GetChoiceList(nullptr, &rows, &columns, nullptr);
    EXPECT_EQ(rows, c.want_rows);
    EXPECT_EQ(columns, c.want_columns);
    EXPECT_EQ(tree->screen.modified > modified, c.modified);
  }
}

// Without the learning-control file the kinds are unknown: the frame keeps what its element
// holds and the page write fails, so the save does not lose the controls.
TEST_F(AnswerScreen, MissingControlFileLeavesTheElementAndFailsTheWrite) {
  course.WriteScreen("d0000001", screen_test::kPlainPage, "");
  page = course.Page("d0000001");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(course.Control("d0000001"), nullptr);
  tree = std::make_unique<screen_test::ScreenTree>("d0000001", page.get());
  DScnFrameAnswerC* frame = AddChoices(1, {"a"});
  MLManagerC* ml = page->GetML();
  TAG_NODE* select = ml->InsertTag(frame->GetElement(), "SELECT", -1, 1);
  ml->SetAttribute(select, "NAME", 1, "m_3_1", 1);
  page->SetStyle(frame->GetElement(), "left", "7px");
  EXPECT_FALSE(tree->root->WriteHtml(page.get()));
  std::vector<TAG_NODE*> children;
  ml->GetChildTags(frame->GetElement(), nullptr, children);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(ml->GetAttribute(children[0], "NAME"), "m_3_1");
  EXPECT_EQ(page->GetStyle(frame->GetElement(), "left"), "7px");
}

}  // namespace
