// The page the frames write, against pages written by hand from the page-player contract: the
// generated script block, the decision button, the answer, message and pass forms, and the click
// areas of pictures as links and image maps.
#include <gtest/gtest.h>

#include <initializer_list>

#include "screen_support.h"

namespace {

using screen_test::ScreenTree;
using screen_test::StandInFrame;
using screen_test::StandInKinds;
using screen_test::TempCourse;

// Lines with CR LF after each.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\r\n";
  return out;
}

// The head every page below has after loading.
const char* const kHead[] = {"<HTML>", "<HEAD>", "<META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">", "<TITLE>t</TITLE>"};
// The writer puts this button first in the body, in front of the forms, and it runs the same
// decisionAnswer(0) as the answer form's onSubmit.
const char* const kButton =
    "<DIV style=\"position:absolute; left:0px; top:0px\" TOLVEXCAI=\"B\"><INPUT TYPE=\"image\" SRC=\"../yvtent.gif\" "
    "ALIGN=\"top\" onClick=\"decisionAnswer(0)\" border=\"0\"></DIV>";

// Lines() takes an initializer list and cannot be given the kHead array, so the array is joined
// here with the same CR LF after each line.
std::string Head() {
  std::string out;
  for (const char* line : kHead) out += std::string(line) + "\r\n";
  return out;
}

// A test calls Open() first: Bytes() and Picture() use page and tree without checking them. The
// members are destroyed in reverse order, so the frame tree goes before the page whose raw pointer
// it was given, and the course folder goes last.
class PageWriterTest : public ::testing::Test {
 protected:
  // Loads the page of a screen (with a new screen's learning-control file unless it is a title
  // page) and makes its frame tree.
  void Open(const std::string& id, const std::string& page_text) {
    course.WriteScreen(id, page_text, id[0] == 'd' ? screen_test::kNewScreenScnHex : "");
    page = course.Page(id);
    // A gtest ASSERT needs a function that returns void, so Open() hands its results over through
    // the members page and tree.
    ASSERT_NE(page, nullptr);
    tree = std::make_unique<ScreenTree>(id, page.get());
  }
  // Builds the bytes from the page in memory, so a test sees what WriteHtml() did without saving a
  // file. The builder also gives back a list of script files, which is dropped here because these
  // tests compare the page text alone.
  std::string Bytes() {
    std::string out;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    page->GetML()->BuildPageBytes(course.Folder() + tree->screen.GetScreenId() + "\\", out, scripts);
    return out;
  }
  // A picture frame whose element holds an IMG of that source.
  std::pair<StandInFrame*, TAG_NODE*> Picture(const std::string& source) {
    // The IMG becomes a child of the frame's own element. WriteClickAreas() can then put a link
    // between the two or a MAP beside the image, and both results are returned because the tests
    // pass the frame and the image on separately.
    StandInFrame* frame = tree->Add(kFramePicture, {0, 0, 40, 40});
    TAG_NODE* image = page->GetML()->InsertTag(frame->GetElement(), "IMG", -1, 0);
    page->GetML()->SetAttribute(image, "SRC", 1, source, 1);
    return {frame, image};
  }

  TempCourse course;
  StandInKinds kinds;
  std::shared_ptr<DHtmlObjC> page;
  std::unique_ptr<ScreenTree> tree;
};

// Sets what every click action shares. The caller then adds what its option needs: a URL, an
// answer text or an object file. The rectangle is given by its edges, not by a width and height.
ClickAreaInfoC Area(int shape, int option, VRect rect) {
  ClickAreaInfoC action(1);
  action.SetShape(shape);
  action.SetOption(option);
  action.SetRect(rect.left, rect.top, rect.right, rect.bottom);
  return action;
}

// Without a single frame the page still gets a script block, the decision button and an empty
// answer form.
TEST_F(PageWriterTest, AnEmptyScreen) {
  Open("d0000001", screen_test::kPlainPage);
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  const std::string expected = Head() + Lines({
      "<SCRIPT LANGUAGE=\"JavaScript\" TolvexCAI=\"J\">",
      "<!--",
      "//-->",
      "</SCRIPT>",
      "</HEAD>",
      "<BODY onLoad=\"frameInit()\">",
      kButton,
      "<FORM NAME=\"answercolumn\" onSubmit=\"return decisionAnswer(0)\">",
      "</FORM>",
      "</BODY>",
      "</HTML>",
  });
  EXPECT_EQ(Bytes(), expected);
  // The comment holds an empty first line (it follows the opener) and "//".
  MLManagerC* ml = page->GetML();
  // The script block has one child, the comment node, whose attribute 0 is its text. Lines inside
  // that text are parted by a bare LF although the page bytes have CR LF, and the final "//" joins
  // the closing mark to give the "//-->" line.
  std::vector<TAG_NODE*> comment;
  ml->GetChildTags(page->FindScriptBlock(), nullptr, comment);
  ASSERT_EQ(comment.size(), 1u);
  std::string text;
  ml->GetAttributeAt(comment[0], 0, text);
  EXPECT_EQ(text, "\n//");

  // Written again, the page stays the same: one script block, one decision button, one form.
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  EXPECT_EQ(Bytes(), expected);
}

// Variable names are matched without regard to case and listed in the order they are first met:
// P01, P02, then P03. The second frame's p01 adds nothing, and the line keeps the first spelling,
// P01.
TEST_F(PageWriterTest, VariablesShownTwiceGiveOneLine) {
  Open("d0000001", screen_test::kPlainPage);
  tree->Add(kFrameText)->variables = {"P01", "P02"};
  tree->Add(kFrameText)->variables = {"p01", "P03"};
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  EXPECT_EQ(Bytes(), Head() + Lines({
                         "<SCRIPT LANGUAGE=\"JavaScript\" TolvexCAI=\"J\">",
                         "<!--",
                         "\tfunction screenVariable() {",
                         "\t\treplaceHtml('SstP01',top.document.TolvexCAI.getSstV('P01'));",
                         "\t\treplaceHtml('SstP02',top.document.TolvexCAI.getSstV('P02'));",
                         "\t\treplaceHtml('SstP03',top.document.TolvexCAI.getSstV('P03'));",
                         "\t}",
                         "//-->",
                         "</SCRIPT>",
                         "</HEAD>",
                         "<BODY onLoad=\"frameInit()\">",
                         kButton,
                         "<FORM NAME=\"answercolumn\" onSubmit=\"return decisionAnswer(0)\">",
                         "<DIV>",
                         "</DIV>",
                         "<DIV>",
                         "</DIV>",
                         "</FORM>",
                         "</BODY>",
                         "</HTML>",
                     }));
}

// Three programs are spread over three script functions. Inputs of the pre-initialised applet go
// into userAppletPreIni(), the other inputs into userAppletIni(), and outputs into
// userAppletExt(). The answer's program is addressed as m_11_1, while the two applet frames are
// numbered aplt_1 and aplt_2 in the order they were added.
TEST_F(PageWriterTest, UserProgramFunctions) {
  Open("d0000001", screen_test::kPlainPage);
  // The rectangle holds edges, so the program checked further down gets width 170 - 10 = 160 and
  // height 140 - 20 = 120.
  StandInFrame* answer = tree->Add(kFrameAnswer, {10, 20, 170, 140});
  answer->answer_type = 10;
  // The DLL ending brings the retry code into userAppletIni(); the second half of the test changes
  // it to calc.class and that code is gone.
  answer->applet.code = "calc.DLL";
  answer->applet.setInputs = 1;
  // An input is numbered by its place, counted from 1, so P01 gives setCaiValue(1, ...). The name
  // "null" is a special case: it is written with number 0 and a blank variable name.
  answer->applet.inputVariables = {"P01", "null"};
  answer->applet.returnOutputs = 1;
  answer->applet.outputVariables = {"Q01"};
  StandInFrame* pre = tree->Add(kFrameApplet);
  pre->pre_initialise = 1;
  pre->applet.code = "Pre.class";
  pre->applet.setInputs = 1;
  // An empty name gives no line but still uses up its place, so P02 is written with number 2, not
  // 1.
  pre->applet.inputVariables = {"", "P02"};
  StandInFrame* plain = tree->Add(kFrameApplet);
  plain->applet.code = "Two.class";
  plain->applet.setInputs = 1;  // no name: no entry
  plain->applet.inputVariables = {""};
  plain->applet.returnOutputs = 1;
  plain->applet.outputVariables = {"Q02"};
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  const std::string bytes = Bytes();
  // The retry code calls setCaiPermission(0) and, when that throws, sets a timer to try again
  // after 100 ms. Failures 1 to 89 leave cnt below 90 and return early; the 90th makes cnt 90 and
  // falls through to the input lines, after about 89 x 100 ms = 8.9 seconds.
  const std::string script = Lines({
      "<!--",
      "\tfunction userAppletPreIni() {",
      "\t\tdocument.aplt_1.setCaiValue(2, top.document.TolvexCAI.getSstV('P02'));",
      "\t}",
      "\tvar id=0;",
      "\tvar cnt=0;",
      "\tfunction userAppletIni() {",
      "\t\tif(id!=0){clearTimeout(id);}",
      "\t\ttry{",
      "\t\t\tdocument.m_11_1.setCaiPermission(0);",
      "\t\t}catch(e){",
      "\t\t\tid = setTimeout(\"userAppletIni()\", 100);",
      "\t\t\tcnt++;",
      "\t\t\tif(cnt<90){return true;}",
      "\t\t}",
      "\t\tdocument.m_11_1.setCaiValue(1, top.document.TolvexCAI.getSstV('P01'));",
      "\t\tdocument.m_11_1.setCaiValue(0, top.document.TolvexCAI.getSstV(' '));",
      "\t}",
      "\tfunction userAppletExt() {",
      "\t\ttop.document.TolvexCAI.SetSstV('Q01', document.m_11_1.getCaiValue(1));",
      "\t\ttop.document.TolvexCAI.SetSstV('Q02', document.aplt_2.getCaiValue(1));",
      "\t}",
      "//-->",
  });
  // The search text runs from the end of the opening tag to the closing tag, so any extra line in
  // the script block would make it fail.
  EXPECT_NE(bytes.find("TolvexCAI=\"J\">\r\n" + script + "</SCRIPT>"), std::string::npos) << bytes;
  // The answer's program takes the frame's rectangle; the screen is an answer screen.
  EXPECT_EQ((VRect{answer->applet.left, answer->applet.top, answer->applet.width, answer->applet.height}),
            (VRect{10, 20, 160, 120}));
  SCN_HEAD_INFO head;
  course.Control("d0000001")->GetHeadInfo(head);
  EXPECT_EQ(head.status, '0');

  // Without the pre-initialise flag the same applet's inputs go into userAppletIni().
  pre->pre_initialise = 0;
  answer->applet.code = "calc.class";
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  // The text begins at the comment opener, which shows that neither userAppletPreIni() nor the
  // retry variables are left in front of userAppletIni(). The applet's input now follows those of
  // the answer and keeps its number 2.
  EXPECT_NE(Bytes().find(Lines({
                "<!--",
                "\tfunction userAppletIni() {",
                "\t\tdocument.m_11_1.setCaiValue(1, top.document.TolvexCAI.getSstV('P01'));",
                "\t\tdocument.m_11_1.setCaiValue(0, top.document.TolvexCAI.getSstV(' '));",
                "\t\tdocument.aplt_1.setCaiValue(2, top.document.TolvexCAI.getSstV('P02'));",
                "\t}",
                "\tfunction userAppletExt() {",
            })),
            std::string::npos);
}

// A title screen: no learning control, no programs in the script, the answer form unwrapped.
TEST_F(PageWriterTest, TitleScreensUnwrapTheAnswerForm) {
  // The source page already holds an answer form with a DIV in it. Writing removes the form but
  // keeps its content in the same place in the body.
  Open("t0000001", Lines({"<HTML>", "<HEAD>", "<TITLE>t</TITLE>", "</HEAD>", "<BODY>",
                          "<FORM NAME=\"answercolumn\" onSubmit=\"return decisionAnswer(0)\">", "<DIV ID=\"x\">",
                          "</DIV>", "</FORM>", "</BODY>", "</HTML>"}));
  // The applet has an input that would give a script line on a learning screen. Here the expected
  // script stays empty, and the applet's own element is still written.
  StandInFrame* applet = tree->Add(kFrameApplet);
  applet->applet.setInputs = 1;
  applet->applet.inputVariables = {"P01"};
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  EXPECT_EQ(Bytes(), Head() + Lines({
                         "<SCRIPT LANGUAGE=\"JavaScript\" TolvexCAI=\"J\">",
                         "<!--",
                         "//-->",
                         "</SCRIPT>",
                         "</HEAD>",
                         "<BODY onLoad=\"frameInit()\">",
                         kButton,
                         "<DIV ID=\"x\"></DIV>",
                         "<DIV>",
                         "</DIV>",
                         "</BODY>",
                         "</HTML>",
                     }));
}

// The answer form is made in front of the message form; message frames stay in theirs; the pass
// form goes when no password frame is left.
TEST_F(PageWriterTest, FormsOfTheFrames) {
  // The source has a message form and a pass form with a password field, but no answer form. The
  // tree below gets no password frame, so the pass form is removed together with the field inside
  // it.
  Open("d0000001", Lines({"<HTML>", "<HEAD>", "<TITLE>t</TITLE>", "</HEAD>", "<BODY>",
                          "<FORM NAME=\"messagecolumn\">", "</FORM>",
                          "<FORM NAME=\"pass\" onSubmit=\"return decisionAnswer(0)\">", "<DIV>",
                          "<INPUT TYPE=\"password\" NAME=\"word\">", "</DIV>", "</FORM>", "</BODY>", "</HTML>"}));
  // The kind of a frame decides its form: the text frame's element goes into the new answercolumn
  // form and the message frame's into the messagecolumn form that was already there.
  tree->Add(kFrameText);
  tree->Add(kFrameMessage);
  ASSERT_TRUE(tree->root->WriteHtml(page.get()));
  EXPECT_EQ(Bytes(), Head() + Lines({
                         "<SCRIPT LANGUAGE=\"JavaScript\" TolvexCAI=\"J\">",
                         "<!--",
                         "//-->",
                         "</SCRIPT>",
                         "</HEAD>",
                         "<BODY onLoad=\"frameInit()\">",
                         kButton,
                         "<FORM NAME=\"answercolumn\" onSubmit=\"return decisionAnswer(0)\">",
                         "<DIV>",
                         "</DIV>",
                         "</FORM>",
                         "<FORM NAME=\"messagecolumn\">",
                         "<DIV>",
                         "</DIV>",
                         "</FORM>",
                         "</BODY>",
                         "</HTML>",
                     }));
}

// A single action that covers the whole picture needs no image map: the IMG is wrapped in an A
// element. The rows differ in what a click does and so in which attributes the A gets.
TEST_F(PageWriterTest, ClickAreasAsLinks) {
  Open("d0000001", screen_test::kPlainPage);
  struct Row {
    const char* name;
    ClickAreaInfoC action;
    const char* element;
  };
  ClickAreaInfoC blank = Area(kClickAreaWholePicture, kClickActionOpenUrl, {0, 0, 40, 40});
  blank.SetUrl("http://a/", 1);
  // A width of 0 is enough to choose the TARGET form. The height of 200 is set as well, yet no
  // size appears in the link.
  blank.SetWindowSize(0, 200);
  ClickAreaInfoC sized = blank;
  sized.SetWindowSize(300, 200);
  ClickAreaInfoC answer = Area(kClickAreaWholePicture, kClickActionSendAnswer, {0, 0, 40, 40});
  // The text holds both characters that need escaping inside a single-quoted script string: the
  // apostrophe becomes \' and the backslash becomes two.
  answer.SetTarget("it's a\\b");
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "s.wav", "RIFF");
  ClickAreaInfoC sound = Area(kClickAreaWholePicture, kClickActionShowObject, {0, 0, 40, 40});
  // The file lies in the screen's own folder, so the link names it as s.wav without a path. With
  // both flags 1 the link calls execWinObject(); the image map test passes 0 and 0 and gets
  // audioPlay().
  sound.SetObjectFile(course.Folder() + "d0000001\\s.wav", 1, 1);
  // The window.open row has its onClick in single quotes because the script inside it contains
  // double quotes.
  const Row rows[] = {
      {"a window of width 0 opens through TARGET", blank,
       "<DIV><A TARGET=\"_blank\" HREF=\"http://a/\"><IMG SRC=\"a.gif\"></A></DIV>"},
      {"a sized window opens through window.open in single quotes", sized,
       "<DIV><A onClick='JavaScript:window.open(\"http://a/\",\"\",\"width=300,height=200\")' "
       "style=\"cursor:hand\"><IMG SRC=\"a.gif\"></A></DIV>"},
      {"an answer click escapes its text", answer,
       "<DIV><A onClick=\"ClickAnswer('it\\'s a\\\\b')\" style=\"cursor:hand\"><IMG SRC=\"a.gif\"></A></DIV>"},
      {"a sound played in its own window", sound,
       "<DIV><A onClick=\"execWinObject('audio','s.wav')\" style=\"cursor:hand\"><IMG SRC=\"a.gif\"></A></DIV>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto [frame, image] = Picture("a.gif");
    frame->SetClickAreaActions({row.action});
    frame->SetHasClickAreas(1);
    ASSERT_TRUE(frame->WriteClickAreas(page.get(), image, "_m", 40, 40));
    const std::string bytes = Bytes();
    // Matching the line ends on both sides shows that the DIV, the A and the IMG stand on one line
    // with nothing else in between.
    EXPECT_NE(bytes.find(std::string("\r\n") + row.element + "\r\n"), std::string::npos) << bytes;
    tree->list().RemoveFrame(frame);
  }
  // The answer text reads back as it was.
  auto [frame, image] = Picture("b.gif");
  frame->SetClickAreaActions({answer});
  frame->SetHasClickAreas(1);
  ASSERT_TRUE(frame->WriteClickAreas(page.get(), image, "_m", 40, 40));
  MLManagerC* ml = page->GetML();
  ClickAreaInfoC read(1);
  // After writing, the image's parent is the new A element, so its onClick is the text to parse.
  // Reading must undo the escaping, or the answer would gain backslashes each time a screen is
  // loaded and saved.
  page->ParseLinkAction(ml->GetAttribute(ml->GetParent(image), "onClick"), 1, read);
  EXPECT_EQ(read.GetOption(), kClickActionSendAnswer);
  EXPECT_EQ(read.GetTarget(), "it's a\\b");

  // An empty name suffix and a null page are both refused.
  EXPECT_FALSE(frame->WriteClickAreas(page.get(), image, "", 40, 40));
  EXPECT_FALSE(frame->WriteClickAreas(nullptr, image, "_m", 40, 40));
}

// Several actions on one picture give a MAP, named by joining the image source and the suffix:
// b.gif and _m make b.gif_m, which USEMAP refers to.
TEST_F(PageWriterTest, ClickAreasAsAnImageMap) {
  Open("d0000001", screen_test::kPlainPage);
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "s.wav", "RIFF");
  auto [frame, image] = Picture("b.gif");
  ClickAreaInfoC whole = Area(kClickAreaWholePicture, kClickActionSendAnswer, {0, 0, 40, 40});
  whole.SetTarget("W");
  ClickAreaInfoC rect = Area(kClickAreaRectangle, kClickActionOpenUrl, {0, 0, 5, 5});
  rect.SetUrl("http://b/", 1);
  // The box is 20 wide and 21 high, so the halves must be rounded: the vertical centre (10 + 31) /
  // 2 = 20.5 is written as 20, giving the coordinates 20,20,10.
  ClickAreaInfoC circle = Area(kClickAreaCircle, kClickActionShowObject, {10, 10, 30, 31});
  circle.SetObjectFile(course.Folder() + "d0000001\\s.wav", 0, 0);
  ClickAreaInfoC link_shape = Area(kClickAreaTextLink, kClickActionSendAnswer, {1, 1, 2, 2});
  // The whole-picture action is second in this list but its AREA is expected last. In HTML the
  // first matching area wins, so in front it would cover the rectangle and the circle. The
  // text-link shape gets no AREA at all.
  frame->SetClickAreaActions({rect, whole, circle, link_shape});
  frame->SetHasClickAreas(1);
  ASSERT_TRUE(frame->WriteClickAreas(page.get(), image, "_m", 40, 40));
  const std::string bytes = Bytes();
  const std::string expected = Lines({
      "<DIV>",
      "<IMG SRC=\"b.gif\" USEMAP=\"#b.gif_m\">",
      "<MAP NAME=\"b.gif_m\">",
      "<AREA SHAPE=\"rect\" COORDS=\"0,0,5,5\" TARGET=\"_blank\" HREF=\"http://b/\" style=\"text-decoration:underline\" "
      "onMouseOver=\"status=''; return true\" onMouseMove=\"status=''; return true\">",
      "<AREA SHAPE=\"circle\" COORDS=\"20,20,10\" HREF=\"javaScript:audioPlay('s.wav')\" "
      "style=\"text-decoration:none\" onMouseOver=\"status=''; return true\" onMouseMove=\"status=''; return true\">",
      "<AREA SHAPE=\"rect\" COORDS=\"0,0,40,40\" HREF=\"javaScript:ClickAnswer('W')\" "
      "onMouseOver=\"status=''; return true\" onMouseMove=\"status=''; return true\">",
      "</MAP>",
      "</DIV>",
  });
  EXPECT_NE(bytes.find("\r\n" + expected), std::string::npos) << bytes;
}

// One frame that cannot be written makes WriteHtml() fail for the whole page. The failure does not
// stick: once the frame can be written, the same tree and page succeed.
TEST_F(PageWriterTest, AFrameThatCannotWriteItselfFailsThePage) {
  Open("d0000001", screen_test::kPlainPage);
  tree->Add(kFrameText);
  StandInFrame* answer = tree->Add(kFrameAnswer);
  // Whether this is an answer screen follows from the frames in the tree: true while the answer
  // frame is there, false once it has been removed at the end.
  EXPECT_TRUE(tree->root->IsAnswerScreen());
  answer->fails_to_write = true;
  EXPECT_FALSE(tree->root->WriteHtml(page.get()));
  answer->fails_to_write = false;
  EXPECT_TRUE(tree->root->WriteHtml(page.get()));
  EXPECT_FALSE(tree->root->WriteHtml(nullptr));
  tree->list().RemoveFrame(answer);
  EXPECT_FALSE(tree->root->IsAnswerScreen());
}

TEST(ScriptLiterals, QuotesAndBackslashesAreEscapedButTrailBytesAreNot) {
  struct Row {
    std::string text;
    std::string literal;
  };
  // The byte 0x5C alone is a backslash, so escaping has to step over whole characters. The bytes
  // 95 5C 27 become 95 5C 5C 27: the added backslash belongs to the apostrophe, and the trail byte
  // is not doubled.
  const std::string hyou = "\x95\x5C";  // a double-byte character whose trail byte is 0x5C
  for (const Row& row : {Row{"it's", "it\\'s"}, Row{"a\\b", "a\\\\b"}, Row{hyou + "'", hyou + "\\'"},
                         Row{"plain", "plain"}, Row{"", ""}}) {
    SCOPED_TRACE(row.literal);
    EXPECT_EQ(EscapeScriptLiteral(row.text), row.literal);
  }
}

}  // namespace
