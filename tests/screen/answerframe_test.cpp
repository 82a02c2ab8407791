// Answer-column frames: the page markup of every answer kind against markup written by hand from
// the page-player contract, the run of the screen's answer list that each frame owns, previews
// and natural sizes, undo snapshots and frame records as bytes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "answer_support.h"
#include "core/winmsg.h"

namespace {

using answer_test::AnswerScreen;

// The font declarations every answer's DIV and control carry: the default face, black, 10.5 pt
// at 96 dpi.
std::string Font() { return "font-family:" + DefaultFontFaceName() + "; color:#000000; font-size:14px"; }

// Lines with CR LF after each.
std::string Lines(std::initializer_list<std::string> lines) {
  // The last line gets its CR LF too, which matches FormText: that cuts the page just before
  // "</FORM>", so the break that ends the last content line stays in.
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// One frame of each plain kind on one screen: the names count answer frames and carry each
// kind's form code; kinds 1 to 6 stand 3 pixels left and 4 up, kind 0 where it is.
TEST_F(AnswerScreen, EveryPlainKindWritesItsControls) {
  Open();
  // One record per frame, in the order the frames are added below, because a frame finds its kind
  // through its place in this list. The control names show the result as "m_", form code, "_" and
  // frame number: the fifth frame has kind 4, whose form code is 8, so it is m_8_5.
  SetKinds({0, 1, 2, 3, 4, 5, 6, 7});
  AddChoices(0, {"a", "b"}, {100, 50, 300, 90});
  AddChoices(1, {"a", "b"}, {100, 100, 300, 140});
  AddChoices(2, {"a", "b"}, {10, 10, 60, 30});
  FRAME_HINT_ANSWER list;
  list.answerKind = 3;
  list.choices = {"p", "q", "r"};
  // Rows become the SELECT's SIZE. The third choice is written as well, although just two rows
  // show.
  list.rows = 2;
  AddAnswer(list, {20, 200, 60, 240});
  // A copy of the list hint, so the choices are the same and the expected markup differs by kind
  // and rows: SIZE 3 and MULTIPLE.
  FRAME_HINT_ANSWER multi = list;
  multi.answerKind = 4;
  multi.rows = 3;
  AddAnswer(multi, {80, 200, 120, 240});
  FRAME_HINT_ANSWER line;
  line.answerKind = 5;
  // A column counts as two single-byte characters, so 4 columns are written as SIZE 8; the 5
  // columns of the text area below become COLS 10 in the same way.
  line.columns = 4;
  line.initialText = "init";
  AddAnswer(line, {30, 300, 40, 310});
  FRAME_HINT_ANSWER text;
  text.answerKind = 6;
  text.columns = 5;
  text.rows = 3;
  // The CR LF inside the text must reach the page as a real line break, which is why the expected
  // lines split the TEXTAREA's content into "x" and "y".
  text.initialText = "x\r\ny";
  AddAnswer(text, {30, 400, 40, 410});
  FRAME_HINT_ANSWER click;
  click.answerKind = 7;
  // A click answer has no control to hold choices: its DIV is expected empty, and at the
  // rectangle's own corner, without the shift of kinds 1 to 6.
  click.choices = {"ignored"};
  AddAnswer(click, {500, 10, 540, 50});
  const std::string f = Font();
  // The whole form is compared as one string, so a missing, added or reordered attribute fails as
  // well. The radio and check box DIVs carry a width taken from the rectangle; the DIVs of the
  // other kinds here carry none.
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

// Two rules of choice answers: a choice that wraps keeps its full text in VALUE while image
// elements split its visible text, and a record's status flag decides whether option values are
// the texts or numbers counted from 1.
TEST_F(AnswerScreen, WrappedChoicesAndValueNumbering) {
  Open();
  SetKinds({0, 2});
  // 20 units of text room (60 less 20) hold four characters: ten wrap into three lines.
  AddChoices(0, {"aaaaaaaaaa", "b"}, {0, 0, 60, 30});
  // Three choices for the second record, whose flag is set below, so their values come out as 1, 2
  // and 3 in place of x, y and z.
  AddChoices(2, {"x", "y", "z"}, {100, 100, 120, 110});
  FDScnAnssC answers = Answers();
  // Index 1 is the combo's record. The radio group's record 0 keeps its flag unset, and its values
  // stay the choice texts. The changed list has to go back through SetAnswers before the page is
  // written.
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
  // The line feed becomes the BR element that stands before "end" in the expected markup.
  mask.AppendText("\nend");
  // Comes after the last part is appended, so that the layout takes in the whole text and its
  // three blanks.
  mask.Relayout();
}

// The same mask is written once with input boxes (kind 9) and once with choices (kind 8). The last
// number in a control's name is the blank's place in the mask, so the blank without candidates
// leaves a gap: 1, then 3.
TEST_F(AnswerScreen, MaskAnswersNumberEveryBlank) {
  Open();
  // Three records for each mask frame, one per blank, with the blank that writes no control
  // counted too. Records 0 to 2 belong to the first frame and 3 to 5 to the second.
  SetKinds({9, 9, 9, 8, 8, 8});
  FDScnAnssC answers = Answers();
  // Record 5 is the third blank of the second frame, so "ef" is written with the value 1. The
  // first blank of that frame, record 3, has no flag and keeps "abcde" as its value.
  answers.GetAt(5)->SetStatusFlag(1);
  control->SetAnswers(&answers, nullptr);
  DocDataC mask;
  AppendMask(mask);
  FRAME_HINT_ANSWER inputs;
  inputs.answerKind = 9;
  inputs.document = &mask;
  AddAnswer(inputs, {10, 20, 400, 60});
  // Copies the document pointer too: both frames are made from the one local mask, which therefore
  // has to stay alive while they are created.
  FRAME_HINT_ANSWER choices = inputs;
  choices.answerKind = 8;
  AddAnswer(choices, {10, 100, 400, 140});
  const std::string f = Font();
  // Controls inside the text carry an alignment that the DIV around them does not, so the two
  // styles are kept apart.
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

// Vertical writing adds the writing mode and a width to the DIV. The radio answer also gets a
// height, while the input line repeats the writing mode on its own control.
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
  // The sizes are read back from the frames because setting the rectangle can fit a frame to its
  // natural size, as it does for the input line. The positions are fixed: the line's corner at
  // 100, 0 moves 3 left and 4 up to 97, -4, and the negative value is written as it is.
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

// The form holds just a script element per program; the program's markup goes into a script file
// named after the answer. A class is written as an APPLET element and a ".dll" as an object
// element.
TEST_F(AnswerScreen, AppletAnswersWriteTheirProgramWithA) {
  Open();
  SetKinds({10, 10});
  APPLET_INFO quiz;
  quiz.code = "Quiz.class";
  quiz.useArchive = 1;
  // A path below the course's "common" folder is written relative to it: CODEBASE names ../common
  // and the archive is lib\quiz.jar, with the backslash doubled because it stands inside a script
  // string.
  quiz.archive = course.Folder() + "common\\lib\\quiz.jar";
  quiz.setInputs = 1;
  // A name is written with its place counted from 1, so SCR is 2 and TIM is 4. The empty third
  // entry writes nothing but still takes up its number, and "null" is written with 0.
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
  // This call also fills `scripts`, which the checks below read, so it has to run first.
  EXPECT_EQ(FormText(), Lines({
                            "<DIV style=\"position:absolute; left:10px; top:20px; " + f + "\">",
                            "<script src=\"m_11_1.js\"></script></DIV>",
                            "<DIV style=\"position:absolute; left:300px; top:20px; " + f + "\">",
                            "<script src=\"m_11_2.js\"></script></DIV>",
                        }));
  // Stops the test here when a file is missing, since the two entries are indexed next.
  ASSERT_EQ(scripts.size(), 2u);
  // The size is the frame's rectangle: 210 less 10 is 200 wide, 120 less 20 is 100 high. The
  // object element below gives its 50 by 40 with "px" after each number.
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

// A ".dll" program's id is its file's title, read by characters: a trail byte 0x5C ("ソ" is
// 0x83 0x5C) ends no folder.
TEST_F(AnswerScreen, AnAppletProgramsIdIsItsFileTitleReadByCharacters) {
  // In the last row the first backslash ends the folder and the second 0x5C is half of a
  // character. A search for the last backslash byte would cut there and leave an empty title.
  const struct {
    std::string code;
    std::string id;
  } rows[] = {
      {"Calc.dll", "Calc"},
      {"lib\\Calc.dll", "Calc"},
      {"\x83\x5C\x83\x74\x83\x67.dll", "\x83\x5C\x83\x74\x83\x67"},
      {"lib\\\x83\x5C.dll", "\x83\x5C"},
  };
  Open();
  // The parentheses matter: they build one entry of kind 10 per row, where braces would make a
  // list of two numbers.
  SetKinds(std::vector<int>(std::size(rows), 10));
  // Sized before the loop, because each hint keeps the address of its entry and a vector that grew
  // would move them.
  std::vector<APPLET_INFO> programs(std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    programs[i].code = rows[i].code;
    FRAME_HINT_ANSWER hint;
    hint.answerKind = 10;
    hint.applet = &programs[i];
    AddAnswer(hint, {10, 20 + 50 * static_cast<int>(i), 60, 60 + 50 * static_cast<int>(i)});
  }
  // Called for its side effect of filling `scripts`; the form text itself is not needed here.
  FormText();
  ASSERT_EQ(scripts.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].id);
    // The quotation marks and the blank after the id make this a match of the whole id, so one
    // that still held its folder or ".dll" would not pass.
    EXPECT_NE(scripts[i].bytes.find("id=\"" + rows[i].id + "\" "), std::string::npos) << scripts[i].bytes;
  }
}

// The main window: the messages posted to it wait in the queue.
class QueueMainWindow : public MessageTargetI {
 public:
  // Becomes the main window's target at once and remembers the one before it, so objects of this
  // class have to be destroyed in the reverse order of their creation.
  QueueMainWindow() : previous_(SetMainWindowTarget(this)) {}
  ~QueueMainWindow() override {
    // Messages still queued for this object are dropped before it goes, since one delivered later
    // would reach a destroyed target.
    ForgetPostedMessages(this);
    SetMainWindowTarget(previous_);
  }
  // Keeps the message number alone; the parameters are not recorded, so tests can check which
  // messages came and in what order, but not what they carried.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
    received.push_back(message);
    return 0;
  }
  std::vector<unsigned> received;

 private:
  // Not owned: it is put back by the destructor and never deleted here.
  MessageTargetI* previous_;
};

// A hand-written learning-control file: a mask of three choice blanks (code 10), then a radio
// group (code 1). The radio group's answer is the fourth.
TEST_F(AnswerScreen, RunsFollowTheAnswerFramesInStackingOrder) {
  // The records come from reading the file this time, not from SetKinds, so the test also covers
  // how the form codes 10 and 1 are read as kinds 8 and 0.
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
  // Two counts run side by side. The first index counts records, so the radio group starts at 3
  // after the mask's three; the number in the names counts answer frames, so the same group is
  // number 2. The text frame between them adds to neither.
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
    // GetAnswerData gives the frame's own run, so record 0 of the result is the frame's first
    // record and not the first of the screen.
    ASSERT_TRUE(c.frame->GetAnswerData(run));
    EXPECT_EQ(run.GetCount(), c.inputs);
    EXPECT_EQ(run.GetAt(0)->FormatPtr()->form_code, AnswerKindToFileCode(c.kind));
  }
  // The index counts through the whole list and not through the frame's own run, so asking the
  // radio frame for 0 gives the mask's kind, 8.
  EXPECT_EQ(radio->GetAnswerTypeAt(0), 8);
  // Kind 0 is also the radio kind, so the result alone does not tell a place outside the list from
  // a radio record.
  EXPECT_EQ(radio->GetAnswerTypeAt(4), 0);  // outside the list
  EXPECT_EQ(tree->root->GetChildren()->CountAnswerInputs(), 4);
}

// The records each answer frame stands for, taken for the whole list in one walk (as the page
// reader and the save count them), against each frame's own count: a mask takes one record a
// blank where its run begins at a mask kind and one elsewhere, past the end of the list too.
TEST_F(AnswerScreen, CountsOfOneWalkMatchEachFramesOwn) {
  Open(answer_test::ScnWithColumns({1}));
  // Records for every blank while the frames are made; each case then sets the kinds.
  SetKinds({8, 8, 8, 0, 8, 8, 8, 0, 8, 8, 8});
  DocDataC mask;
  AppendMask(mask);
  std::vector<DScnFrameAnswerC*> frames;
  // Even places get a mask and odd ones a radio group, which gives five frames: mask, radio, mask,
  // radio, mask.
  for (int i = 0; i < 5; ++i) {
    if (i % 2 == 0) {
      FRAME_HINT_ANSWER hint;
      hint.answerKind = 8;
      hint.document = &mask;
      frames.push_back(AddAnswer(hint, {0, 0, 300, 40}));
    } else {
      frames.push_back(AddChoices(0, {"a", "b"}));
    }
    if (i == 1) tree->Add(kFrameText);  // other kinds take no records
  }
  // A frame's run starts at the sum of the counts before it. In the last case the first mask meets
  // kind 0 and takes 1; the radio at 1 meets kind 8 and takes 0; the mask, also at 1, takes 3; the
  // radio at 4 takes 0, and the last mask takes 3 from 4 on, though the list holds just five
  // records.
  const struct Case {
    const char* name;
    std::vector<int> kinds;
    std::vector<int> counts;
  } cases[] = {
      {"every run where its frame stands", {8, 8, 8, 0, 8, 8, 8, 0, 8, 8, 8}, {3, 1, 3, 1, 3}},
      {"a list that ends early", {8, 8, 8, 0}, {3, 1, 1, 1, 1}},
      {"no records", {}, {1, 1, 1, 1, 1}},
      // A choice frame whose run begins at a mask kind has no blanks: it takes no record.
      {"runs shifted onto mask kinds", {0, 8, 8, 8, 8}, {1, 0, 3, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the records and leaves the frames as they are, so the counts must follow the
    // current list and not the one the frames were made with.
    SetKinds(c.kinds);
    std::vector<int> counts;
    tree->root->GetChildren()->CollectAnswerInputCounts(counts);
    EXPECT_EQ(counts, c.counts);
    int sum = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      // The walk over the list and each frame's own count are separate calls; they have to agree,
      // or the page would be written with other record numbers than the frames use.
      EXPECT_EQ(frames[i]->GetInputCount(), c.counts[i]) << i;
      sum += c.counts[i];
    }
    EXPECT_EQ(tree->root->GetChildren()->CountAnswerInputs(), sum);
  }
}

// Two frames share a list of one record: the first has a run, and the second stands past the end.
TEST_F(AnswerScreen, AFrameOutsideTheListHasNoRun) {
  Open(answer_test::ScnWithColumns({1}));
  DScnFrameAnswerC* first = AddChoices(0, {"a"});
  DScnFrameAnswerC* second = AddChoices(0, {"b"});
  FDScnAnssC run;
  EXPECT_TRUE(first->GetAnswerData(run));
  EXPECT_FALSE(second->GetAnswerData(run));
  // The successful call before had filled the list, so this shows that the failing call leaves it
  // empty and not with the first frame's record.
  EXPECT_EQ(run.GetCount(), 0);
  // A frame past the end still knows where its run would begin: after the one record of the first
  // frame.
  EXPECT_EQ(second->GetFirstAnswerIndex(), 1);
  // A frame not (yet) in a list has no run and no place.
  FRAME_HINT_ANSWER hint;
  DScnFrameAnswerC alone(&tree->view, tree->root->GetChildren(), &hint);
  EXPECT_EQ(alone.GetFirstAnswerIndex(), -1);
  EXPECT_EQ(alone.GetAnswerType(), 0);
  EXPECT_EQ(alone.GetInputName(), "");
}

// Deleting an answer frame takes its records out of the control file. The click-answer column is
// kept apart from that list and stays while something on the screen still needs it.
TEST_F(AnswerScreen, RemovingAFrameDeletesItsRunAndKeepsTheClickColumnWhileNeeded) {
  Open(answer_test::ScnWithColumns({1, 2, 5}));
  FDScnAnssC list = Answers();
  FDScnAnswerC click;
  click.FormatPtr()->form_code = 7;
  // The click column goes in as an argument of its own and not as part of the list, so the three
  // indexes of the frames below are unaffected by it.
  control->SetAnswers(&list, &click);
  // Has to exist before the first deletion, because the rebuild message is posted to the main
  // window set at that time.
  QueueMainWindow main;
  AddChoices(0, {"a"});
  DScnFrameAnswerC* check = AddChoices(1, {"b"});
  DScnFrameAnswerC* line = AddChoices(5, {});
  screen_test::StandInFrame* picture = tree->Add(kFramePicture);
  ClickAreaInfoC answer_click(1);
  // A picture with an area that sends the answer is what keeps the click column needed after the
  // check box frame is gone.
  answer_click.SetOption(kClickActionSendAnswer);
  picture->SetClickAreaActions({answer_click});

  // Removes the middle one of three records; codes 1 and 5 must close up with their contents
  // unchanged.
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
  // With the picture gone no area sends an answer, so the column is dropped even though a radio
  // answer is still on the screen.
  EXPECT_EQ(kept, nullptr);
  // One course-tree rebuild waits, however many frames went.
  EXPECT_TRUE(IsMessageWaiting(&main, UM_REBUILD_COURSE_TREE));
  // Delivers what is waiting. Three frames were deleted, so the count of 1 shows that the posts
  // were merged into one.
  EXPECT_EQ(DrainPostedMessages(), 1u);
  EXPECT_EQ(main.received, std::vector<unsigned>{UM_REBUILD_COURSE_TREE});
}

// A frame may be given more records than the list has room for: the surplus is dropped, the list
// does not grow, and the call still succeeds.
TEST_F(AnswerScreen, SetAnswerDataClampsToTheList) {
  Open();
  // Two records for a mask of three blanks. The frame still counts three inputs, because the count
  // comes from the blanks when the run begins at a mask kind.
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
    // Goal and text differ from column to column, so the check below can tell that column i landed
    // at place i and not just that two columns were written.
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

// Rows and columns below 1 are raised to 1, both when the frame is made and when the sizes are set
// later.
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
  // The cases run on one frame, and each starts from what the one before it left: "columns only"
  // finds rows at 1, and "neither" expects the 4 and 7 set by "both". Changing the order changes
  // the expected values.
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
    // The screen's counter is compared with its value before the call, because creating the frame
    // and the earlier cases may have raised it already.
    const int modified = tree->screen.modified;
    // A null pointer leaves that size as it is; with both null nothing changes and the screen is
    // not marked modified.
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
  // An empty control text leads to a screen whose control file does not load. Open() cannot be
  // used here, since it asserts that the file is there, so the page and the tree are set up by
  // hand.
  course.WriteScreen("d0000001", screen_test::kPlainPage, "");
  page = course.Page("d0000001");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(course.Control("d0000001"), nullptr);
  tree = std::make_unique<screen_test::ScreenTree>("d0000001", page.get());
  DScnFrameAnswerC* frame = AddChoices(1, {"a"});
  MLManagerC* ml = page->GetML();
  // Stands for a control that the page already held; a write that emptied the element before
  // finding the kind unknown would lose it.
  TAG_NODE* select = ml->InsertTag(frame->GetElement(), "SELECT", -1, 1);
  ml->SetAttribute(select, "NAME", 1, "m_3_1", 1);
  // Differs from the frame's left of 100, so a write that touched the position would show.
  page->SetStyle(frame->GetElement(), "left", "7px");
  EXPECT_FALSE(tree->root->WriteHtml(page.get()));
  std::vector<TAG_NODE*> children;
  ml->GetChildTags(frame->GetElement(), nullptr, children);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(ml->GetAttribute(children[0], "NAME"), "m_3_1");
  EXPECT_EQ(page->GetStyle(frame->GetElement(), "left"), "7px");
}

// Font height h at 96 dpi for 10.5 pt: 11 points are 15 pixels; a line of h + h/8 is 16.
TEST_F(AnswerScreen, PreviewsAndNaturalSizesByKind) {
  Open();
  const std::string w = "\x81\x40";  // the full-width blank of empty lines and inputs
  // Characters are 10 wide, so "abc" needs 30 and the combo 30 + 26 = 56; one line of 16 and 5
  // more give 21, and three rows 48 + 5 = 53. The list of two rows ignores "fghij", which it does
  // not show. Three columns are seven dashes, 70 + 4 = 74, and two columns are five, 50 + 4 = 54.
  // The height 0 of the last two cases is not compared.
  struct Case {
    const char* name;
    int kind;
    StringList choices;
    int rows;
    int columns;
    int in_row;
    int vertical;
    VRect rect;
    std::string preview;
    VSize natural;
  } cases[] = {
      {"combo: first choice, widest line + 26", 2, {"abc", "de"}, 1, 1, 0, 0, {0, 0, 5, 5}, "abc", {56, 21}},
      {"combo without choices", 2, {}, 1, 1, 0, 0, {0, 0, 5, 5}, "", {26, 21}},
      {"list: rows lines, blanks below the choices", 3, {"abc", "de"}, 3, 1, 0, 0, {0, 0, 5, 5},
       "abc\nde\n" + w, {56, 53}},
      {"list shorter than its choices", 4, {"abc", "de", "fghij"}, 2, 1, 0, 0, {0, 0, 5, 5}, "abc\nde", {56, 37}},
      {"single line: columns of '--' and one '-'", 5, {}, 1, 3, 0, 0, {0, 0, 5, 5}, w + w + w, {74, 21}},
      {"multi-line: each row ends with a line feed", 6, {}, 2, 2, 0, 0, {0, 0, 5, 5}, w + w + "\n" + w + w + "\n",
       {54, 37}},
      {"combo written downwards swaps", 2, {"abc"}, 1, 1, 0, 1, {0, 0, 5, 5}, "abc", {21, 56}},
      {"click area keeps its own size", 7, {"x"}, 1, 1, 0, 0, {10, 10, 70, 50}, "", {60, 40}},
      {"an empty click area is 1 by 1", 7, {}, 1, 1, 0, 0, {10, 10, 10, 10}, "", {1, 1}},
      {"radio choices in a row", 0, {"ab", "c"}, 1, 1, 1, 0, {0, 0, 100, 10}, "ab c", {100, 0}},
      {"check boxes one a line", 1, {"ab", "c"}, 1, 1, 0, 0, {0, 0, 100, 10}, "ab\nc", {100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame of the case before must go first, or the new one would come second and look for a
    // record past the single one set here.
    tree->list().DeleteAll();
    SetKinds({c.kind});
    FRAME_HINT_ANSWER hint;
    hint.answerKind = c.kind;
    hint.choices = c.choices;
    hint.rows = c.rows;
    hint.columns = c.columns;
    hint.choicesInRow = c.in_row;
    hint.font.vertical = c.vertical;
    DScnFrameAnswerC* frame = AddAnswer(hint, c.rect);
    EXPECT_EQ(frame->GetPreviewText(), c.preview);
    const VSize natural = frame->GetNaturalSize();
    EXPECT_EQ(natural.cx, c.natural.cx);
    // Radio groups and check boxes keep the width they are given, and their height follows from
    // the wrapped text, so it is compared with the document's and not with the table.
    if (c.kind == 0 || c.kind == 1) {
      // The wrapped preview's own height: one line, or two.
      const int line = frame->GetDocument()->GetContentHeight() / (c.in_row != 0 ? 1 : 2);
      EXPECT_GT(line, 0);
      EXPECT_EQ(natural.cy, frame->GetDocument()->GetContentHeight());
    } else {
      EXPECT_EQ(natural.cy, c.natural.cy);
    }
    // The frame took its natural size when its rectangle was set.
    EXPECT_EQ(frame->GetRect().Width(), natural.cx);
    EXPECT_EQ(frame->GetRect().Height(), natural.cy);
  }
}

// A program has no text to fit, so the frame keeps the rectangle it is given, and its natural size
// comes from the size stored with the program.
TEST_F(AnswerScreen, AppletAnswersKeepTheirRectangle) {
  Open();
  SetKinds({10});
  APPLET_INFO applet;
  applet.width = 0;
  applet.height = 0;
  FRAME_HINT_ANSWER hint;
  hint.answerKind = 10;
  hint.applet = &applet;
  DScnFrameAnswerC* frame = AddAnswer(hint, {5, 5, 125, 65});
  EXPECT_EQ(frame->GetRect(), (VRect{5, 5, 125, 65}));  // no fitting for programs
  // Must come before GetAppletInfo below: the stored size is still 0 by 0 here, which is raised to
  // 1 by 1.
  EXPECT_EQ(frame->GetNaturalSize(), (VSize{1, 1}));
  APPLET_INFO out;
  // Besides filling `out`, this call brings the stored size up to date with the rectangle: 125
  // less 5 is 120 and 65 less 5 is 60, which the next natural size then reports.
  ASSERT_TRUE(frame->GetAppletInfo(out));
  EXPECT_EQ(out.width, 120);
  EXPECT_EQ(out.height, 60);
  EXPECT_EQ(frame->GetNaturalSize(), (VSize{120, 60}));
  EXPECT_EQ(frame->GetMinSize(), (VSize{8, 8}));
}

// The type-9 record of the default format, written by hand from its table.
std::string DefaultFontRecord(int size = 105, int align = 0) {
  const std::string face = DefaultFontFaceName();
  // Adding the character '\0' to a string appends a real zero byte, where a literal "\0" would
  // append nothing. The first one ends the face name. The size is in tenths of a point, so 105 is
  // 10.5 pt.
  const std::string body = face + '\0' + '\0' + '\0' + '\0' + answer_test::Be32(static_cast<std::uint32_t>(size)) +
                           answer_test::Be32(0) + '\1' + answer_test::Be32(0xFFFFFF) + '\0' + answer_test::Be32(0) +
                           answer_test::Be32(static_cast<std::uint32_t>(align));
  // The length counts the body alone, without the type and the length in front of it; the frame
  // record further down counts its own first 8 bytes too.
  return answer_test::Be32(9) + answer_test::Be32(static_cast<std::uint32_t>(body.size())) + body;
}

// An applet record with nothing set: empty code and archive, a zero rectangle, no lists.
std::string EmptyAppletForm() {
  using answer_test::Be32;
  // Starts from a std::string because '\0' + '\0' alone would add two numbers and give no bytes.
  return std::string(1, '\0') + '\0' + '\0' + Be32(0) + Be32(0) + Be32(0) + Be32(0) + Be32(0) + '\0' + Be32(0) + '\0' +
         Be32(0);
}

// Pins the exact bytes of the undo snapshots and of the frame record. A change of field order or
// width fails here, and bytes written in the old layout would no longer be read correctly.
TEST_F(AnswerScreen, SnapshotsAndTheFrameRecordAsBytes) {
  using answer_test::Be32;
  Open();
  FDScnAnssC list;
  FDScnAnswerC radio;
  radio.FormatPtr()->form_code = 1;
  EXPANS_ITEM right;
  right.flag1 = 'C';
  right.value = 10;
  right.text1 = "ab";
  radio.AddExpected(right);
  EXPANS_ITEM rest;
  rest.flag1 = 'Z';
  radio.AddExpected(rest);
  list.AddCopy(&radio);
  control->SetAnswers(&list, nullptr);
  FRAME_HINT_ANSWER hint;
  hint.answerKind = 0;
  hint.choices = {"ab", "c"};
  hint.rows = 2;
  hint.columns = 3;
  hint.initialText = "t";
  hint.choicesInRow = 1;
  DScnFrameAnswerC* frame = AddAnswer(hint, {10, 20, 110, 30});
  // Read after the frame took its place, because the record holds the height fitted to the text
  // and not the one asked for.
  const VRect r = frame->GetRect();

  ByteArrayC state;
  frame->SaveState(kUndoProperties, state);
  // Kind, left and top, then columns before rows; the frame record below has the same two numbers
  // the other way round, rows first.
  EXPECT_EQ(state.ToBytes(), Be32(0) + Be32(10) + Be32(20) + Be32(3) + Be32(2));

  // Emptied before each snapshot, so that each comparison sees one snapshot alone.
  state.RemoveAll();
  frame->SaveState(kUndoTextFormat, state);
  EXPECT_EQ(state.ToBytes(), DefaultFontRecord());

  // One column with two expected answers, each a flag with two blanks, a value and two texts ended
  // by a zero byte. The lengths 4 and 2 are given because a literal with zero bytes would
  // otherwise stop at the first.
  const std::string expected_answers = Be32(1) + Be32(2) + "C  " + Be32(10) + std::string("ab\0\0", 4) + "Z  " +
                                       Be32(0) + std::string("\0\0", 2);
  // Taken from the frame's own document: the test fixes where these bytes stand in the record and
  // leaves their content open.
  ByteArrayC document;
  frame->GetDocument()->WriteBytes(document);
  const std::string body = Be32(0) + Be32(2) + std::string("ab\0c\0", 5) + Be32(2) + Be32(3) + std::string("t\0", 2) +
                           '\1' + DefaultFontRecord() + document.ToBytes() + EmptyAppletForm() + expected_answers;
  const std::string block = Be32(static_cast<std::uint32_t>(r.Width())) +
                            Be32(static_cast<std::uint32_t>(r.Height())) + '\0' + Be32(0xFFFFFF) + Be32(0);
  // The total includes the 8 bytes of the length itself and the number after it.
  const std::string record = Be32(static_cast<std::uint32_t>(8 + block.size() + body.size())) + Be32(2) + block + body;
  ByteArrayC written;
  frame->WriteFrameBytes(written);
  EXPECT_EQ(written.ToBytes(), record);
  ByteArrayC clip;
  // The layout's route must give the same bytes as the frame's own.
  static_cast<DScnLayoutAnswerC*>(frame->GetLayout())->WriteFrameRecord(clip);
  EXPECT_EQ(clip.ToBytes(), record);
  state.RemoveAll();
  frame->SaveState(kUndoInserted, state);
  // The record holds a size but no position, so the snapshot of an inserted frame puts left and
  // top in front of it.
  EXPECT_EQ(state.ToBytes(), Be32(0) + Be32(10) + Be32(20) + record);
}

// What a properties snapshot holds depends on the kind: a mask saves its records and its document,
// a click area its kind alone, and a program its settings and rectangle.
TEST_F(AnswerScreen, PropertySnapshotsByAnswerKind) {
  using answer_test::Be32;
  Open();
  // Records 0 to 2 belong to the mask, 3 to the click area and 4 to the program, which is why the
  // expected answer is added to record 0.
  SetKinds({9, 9, 9, 7, 10});
  FDScnAnssC list = Answers();
  EXPANS_ITEM item;
  item.flag1 = 'C';
  item.text1 = "ab";
  list.GetAt(0)->AddExpected(item);
  control->SetAnswers(&list, nullptr);
  DocDataC mask;
  AppendMask(mask);
  FRAME_HINT_ANSWER masked;
  masked.answerKind = 9;
  masked.document = &mask;
  DScnFrameAnswerC* blanks = AddAnswer(masked, {0, 0, 300, 40});
  FRAME_HINT_ANSWER click;
  click.answerKind = 7;
  DScnFrameAnswerC* area = AddAnswer(click, {0, 100, 50, 150});
  APPLET_INFO applet;
  applet.code = "A.class";
  FRAME_HINT_ANSWER program;
  program.answerKind = 10;
  program.applet = &applet;
  DScnFrameAnswerC* applet_frame = AddAnswer(program, {1, 2, 31, 42});

  ByteArrayC document;
  blanks->GetDocument()->WriteBytes(document);
  ByteArrayC state;
  blanks->SaveState(kUndoProperties, state);
  // Kind 9, then three columns: the first with one expected answer, the other two with a count of
  // 0. The document follows, since the blanks are part of what is undone.
  EXPECT_EQ(state.ToBytes(), Be32(9) + Be32(3) + Be32(1) + "C  " + Be32(0) + std::string("ab\0\0", 4) + Be32(0) +
                                 Be32(0) + document.ToBytes());
  state.RemoveAll();
  area->SaveState(kUndoProperties, state);
  EXPECT_EQ(state.ToBytes(), Be32(7));
  state.RemoveAll();
  applet_frame->SaveState(kUndoProperties, state);
  // The rectangle is saved as left, top, width and height: 31 less 1 is 30 and 42 less 2 is 40.
  EXPECT_EQ(state.ToBytes(), Be32(10) + std::string("A.class\0", 8) + '\0' + '\0' + Be32(1) + Be32(2) + Be32(30) +
                                 Be32(40) + Be32(0) + '\0' + Be32(0) + '\0' + Be32(0));
}

// Snapshots are taken, both frames and the answer list are changed, and the snapshots are put
// back; the list has to regain its record as well as the mask its blank.
TEST_F(AnswerScreen, RestoringSnapshotsPutsTheAnswerBack) {
  Open();
  SetKinds({5, 9, 9, 9});
  FRAME_HINT_ANSWER line;
  line.answerKind = 5;
  line.columns = 3;
  DScnFrameAnswerC* input = AddAnswer(line, {10, 10, 20, 20});
  DocDataC mask;
  AppendMask(mask);
  FRAME_HINT_ANSWER masked;
  masked.answerKind = 9;
  masked.document = &mask;
  DScnFrameAnswerC* blanks = AddAnswer(masked, {0, 50, 300, 90});

  // The outline sets a mask's wrap width; restoring updates the outline, so it is set here too.
  blanks->GetLayout()->UpdateOutline(&tree->view);
  ByteArrayC properties, format, mask_state;
  input->SaveState(kUndoProperties, properties);
  input->SaveState(kUndoTextFormat, format);
  blanks->SaveState(kUndoProperties, mask_state);
  const int columns = 6;
  input->SetInputSize(nullptr, &columns);
  input->OnMove(&tree->view, 70, 80);
  FONT_INFO big;
  // The flag passed with it names the size as the one field to change.
  big.size = 300;
  input->SetFontInfo(FONT_SIZE, big);
  std::vector<int> ids;
  blanks->GetDocument()->GetTextAreaIds(ids);
  // Taking the blank out of the document does not suffice for this setup: its record is removed
  // from the list next, at index 1 because record 0 belongs to the input line.
  blanks->GetDocument()->RemoveTextArea(ids[0], true);
  FDScnAnssC fewer = Answers();
  fewer.RemoveRange(1, 1);
  control->SetAnswers(&fewer, nullptr);
  ASSERT_EQ(blanks->GetInputCount(), 2);

  ASSERT_EQ(input->RestoreState(&tree->view, kUndoProperties, properties), 1);
  ASSERT_EQ(input->RestoreState(&tree->view, kUndoTextFormat, format), 1);
  // Puts back the blank and its record together, so the list grows from three records to four
  // again.
  ASSERT_EQ(blanks->RestoreState(&tree->view, kUndoProperties, mask_state), 1);
  int now_columns = 0;
  input->GetChoiceList(nullptr, nullptr, &now_columns, nullptr);
  EXPECT_EQ(now_columns, 3);
  EXPECT_EQ(input->GetRect().left, 10);
  EXPECT_EQ(input->GetFont().size, 105);
  EXPECT_EQ(input->GetRect().Width(), 74);  // fitted again to 3 columns
  EXPECT_EQ(blanks->GetInputCount(), 3);
  EXPECT_EQ(Answers().GetCount(), 4);
  ByteArrayC again;
  blanks->SaveState(kUndoProperties, again);
  // Saving again after the restore must give the same bytes, which covers the mask's records and
  // document without checking each field.
  EXPECT_EQ(again.ToBytes(), mask_state.ToBytes());
  // Bytes that end before the kind restore nothing.
  EXPECT_EQ(input->RestoreState(&tree->view, kUndoProperties, ByteArrayC()), 0);
  EXPECT_EQ(input->RestoreState(&tree->view, kUndoTextFormat, ByteArrayC(std::string_view("\0\0", 2))), 0);
}

// A pasted frame takes its values from the clipboard record, held to the same limits as a new one,
// and the type of the hint decides which kind of frame is created.
TEST_F(AnswerScreen, FramesFromClipboardHintsTakeTheRecordsValues) {
  Open();
  SetKinds({8, 10});
  CLIP_HINT_ANSWER pasted;
  pasted.coordinates = &tree->coords;
  pasted.element = page->MakeForm(kPageFormAnswer);
  pasted.answerKind = 8;
  pasted.choices = {"c"};
  pasted.rows = 3;
  // Below the limit on purpose: the frame must report 1 column.
  pasted.columns = 0;
  pasted.initialText = "i";
  pasted.choicesInRow = 1;
  pasted.font.size = 200;
  pasted.font.bold = 1;  // not one of the fields a hint brings
  pasted.font.textColor = 0x0000FF;
  pasted.document = std::make_unique<DocDataC>();
  AppendMask(*pasted.document);
  // Set although the kind is a mask, to show that a program in the record is not offered by a
  // frame of another kind.
  pasted.applet.code = "P.class";
  auto* frame = dynamic_cast<DScnFrameAnswerC*>(tree->root->CreateChildFrame(&tree->view, &pasted));
  ASSERT_NE(frame, nullptr);
  StringList choices;
  int rows = 0, columns = 0;
  std::string text;
  frame->GetChoiceList(&choices, &rows, &columns, &text);
  EXPECT_EQ(choices, StringList{"c"});
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(text, "i");
  EXPECT_EQ(frame->GetChoicesInRow(), 1);
  EXPECT_EQ(frame->GetFont().size, 200);
  EXPECT_EQ(frame->GetFont().bold, 0);
  EXPECT_EQ(frame->GetFont().textColor, 0x0000FFu);
  EXPECT_EQ(frame->GetDocument()->GetInputBoxMode(), 1);
  // The pasted document was made without a screen, so the frame has to connect it to its own
  // coordinates.
  EXPECT_EQ(frame->GetDocument()->GetCoord(), frame->GetCoordinates());
  EXPECT_EQ(frame->GetInputCount(), 3);
  EXPECT_EQ(frame->GetAppletInfo(), nullptr);  // a mask answer has no program

  CLIP_HINT_APPLET program;
  program.coordinates = &tree->coords;
  program.element = page->MakeForm(kPageFormAnswer);
  program.applet.code = "Q.class";
  program.applet.params = {{"a", "b"}};
  program.runBeforeDisplay = 1;
  auto* applet = dynamic_cast<DScnFrameAppletC*>(tree->root->CreateChildFrame(&tree->view, &program));
  ASSERT_NE(applet, nullptr);
  EXPECT_EQ(applet->GetApplet(), program.applet);
  EXPECT_EQ(applet->GetPreInitialise(), 1);
}

// A view that also takes the window messages the layouts send it.
class MessageView : public screen_test::FakeView, public MessageTargetI {
 public:
  // Keeps the number and the first parameter, which carries the frame; the last parameter is not
  // recorded.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t) override {
    sent.emplace_back(message, wparam);
    return 0;
  }
  std::vector<std::pair<unsigned, std::uintptr_t>> sent;
};

// The properties command and a double click must lead to the same request, which the layout sends
// to the view and does not handle itself.
TEST_F(AnswerScreen, PropertiesOpenTheScreensPropertiesForTheFrame) {
  Open();
  SetKinds({0});
  DScnFrameAnswerC* frame = AddChoices(0, {"a"});
  MessageView view;
  EXPECT_TRUE(frame->GetLayout()->EditProperties(&view));
  frame->GetLayout()->OnLButtonDblClk(&view, 1, 1);
  // The frame's address travels in the first parameter, so the view can tell which frame is meant.
  // The pair is expected twice, once for each way of asking.
  const std::pair<unsigned, std::uintptr_t> expected{UM_VIEW_EDIT_SCREEN_PROPERTIES, AsWParam(frame)};
  EXPECT_EQ(view.sent, (std::vector<std::pair<unsigned, std::uintptr_t>>{expected, expected}));
}

}  // namespace
