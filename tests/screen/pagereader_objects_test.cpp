// The page reader on pages with objects: pictures, drawings, movies and sounds with the
// unusable-size question, answer columns, image maps, applets, web areas, messages and passwords,
// and the bounds on what a page may claim.
#include <gtest/gtest.h>

#include <filesystem>

#include "markup/screenfiles/scnobj.h"
#include "tests/screen/answer_support.h"
#include "tests/screen/pagereader_support.h"
#include "tests/support/temp_dir.h"

namespace {

using reader_test::At;
using reader_test::ReaderScreen;
using reader_test::Sjis;

// A 5 x 3 picture of 24-bit pixels.
std::string SmallBitmap() {
  // The bytes are built by hand so that the expected size, 5 x 3, is known exactly. The file holds
  // a 14-byte file header, a 40-byte info header and the pixel rows, and the two headers together
  // give the 54 used twice below.
  std::string bytes = "BM";
  // Both helpers append the low byte first by shifting, so the file comes out little-endian on a
  // host of any byte order.
  auto le32 = [&bytes](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto le16 = [&bytes](std::uint16_t v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t row = 16;  // 5 pixels of 3 bytes, padded to 4
  // The first field is the size of the whole file: 54 + 16 * 3 = 102 bytes. The third is the
  // offset of the pixels, right behind the headers. If the headers or the row count change, these
  // and the image size further down must change with them.
  le32(54 + row * 3);
  le32(0);
  le32(54);
  le32(40);
  le32(5);
  le32(3);
  le16(1);
  le16(24);
  le32(0);
  le32(row * 3);
  le32(2835);
  le32(2835);
  le32(0);
  le32(0);
  // The pixel values do not matter to the tests, but their number must match the image size given
  // in the header, 3 rows of 16 bytes.
  bytes.append(row * 3, '\x7f');
  return bytes;
}

// Tests prepare what the reader will find first, files on disk and queued answers to questions,
// and then call Open with the page's HTML. kinds.hints then holds one line of text for each frame
// the reader asked for, and Frames() gives the frames themselves.
class PageReaderObjects : public ReaderScreen {
 protected:
  // The path is relative to the course folder, so a file of the screen itself needs the d0000001/
  // prefix.
  void WriteFile(const std::string& relative, const std::string& bytes) {
    vt_test::WriteFileBytes(course.NativeFolder() / relative, bytes);
  }
};

// The extension of an IMG source decides the kind. draw.png is the one picture with an .ils file
// of the same name beside it, and it is expected as a drawing rather than a picture.
TEST_F(PageReaderObjects, PictureFilesAreFoundInTheCourseAndTheirTypeGivesTheKind) {
  WriteFile("d0000001/draw.ils", "x");
  ASSERT_TRUE(Open("<DIV style=\"" + At(1, 2, 0, 0) + "\"><IMG SRC=\"../common/a.png\" WIDTH=\"10px\" HEIGHT=\"20px\"></DIV>\r\n"
                   "<DIV style=\"" + At(3, 4, 0, 0) + "\"><IMG SRC=\"draw.png\" WIDTH=\"11px\" HEIGHT=\"21px\" border=\"2\"></DIV>\r\n"
                   "<DIV style=\"" + At(5, 6, 0, 0) + "\"><IMG SRC=\"anim.gif\" ORG=\"orig.gif\" WIDTH=\"12px\" HEIGHT=\"22px\"></DIV>\r\n"
                   "<DIV style=\"" + At(7, 8, 0, 0) + "\"><IMG SRC=\"clip.avi\" WIDTH=\"13px\" HEIGHT=\"23px\"></DIV>\r\n"
                   "<DIV style=\"" + At(7, 8, 0, 0) + "\"><IMG SRC=\"tune.wav\" WIDTH=\"13px\" HEIGHT=\"23px\"></DIV>\r\n"
                   "<DIV style=\"" + At(7, 8, 0, 0) + "\"><IMG SRC=\"game.class\" WIDTH=\"13px\" HEIGHT=\"23px\"></DIV>\r\n"
                   "<DIV style=\"" + At(9, 9, 0, 0) + "\"><A HREF=\"bell.wav\"></A></DIV>"));
  // Seven containers give five hints: an IMG that names a .wav or a .class file makes no frame,
  // while a sound named by a link does. With ORG present, the chosen file is orig.gif although the
  // shown one is anim.gif.
  EXPECT_EQ(kinds.hints, (std::vector<std::string>{
                             "picture common\\a.png chosen=common\\a.png 10x20 border=0",
                             "drawing d0000001\\draw.png border=2",
                             "picture d0000001\\anim.gif chosen=orig.gif 12x22 border=0",
                             "movie d0000001\\clip.avi 13x23",
                             "sound d0000001\\bell.wav",
                         }));
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 5u);
  // The DIV gives only the corner and the IMG gives the size: 1 + 10 = 11 and 2 + 20 = 22.
  EXPECT_EQ(frames[0]->GetRect(), (VRect{1, 2, 11, 22}));
  // A sound has no size in the page, so its frame gets a fixed 64 x 48: 9 + 64 = 73 and 9 + 48 =
  // 57.
  EXPECT_EQ(frames[4]->GetRect(), (VRect{9, 9, 73, 57}));
}

// The page lies in d0000001, so one ".." reaches the course folder and a second one leaves it. The
// four containers try this with a picture, a movie, a sound and a web area.
TEST_F(PageReaderObjects, AReferenceOutOfTheCourseGivesNoFrameAndStaysInThePage) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(1, 2, 0, 0) + "\"><IMG SRC=\"../../x.png\" WIDTH=\"10px\" HEIGHT=\"20px\"></DIV>\r\n"
                   "<DIV><EMBED SRC=\"../../../m.avi\" WIDTH=\"10px\" HEIGHT=\"20px\"></DIV>\r\n"
                   "<DIV><A HREF=\"../../s.wav\"></A></DIV>\r\n"
                   "<DIV><IFRAME SRC=\"../../w.html\" WIDTH=\"10\" HEIGHT=\"20\"></IFRAME></DIV>"));
  EXPECT_TRUE(kinds.hints.empty());
  EXPECT_TRUE(Frames().empty());
  // The save shows that a reference refused as a frame is not also removed from the author's page.
  screen->Save();
  const std::string page = vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html");
  EXPECT_NE(page.find("../../x.png"), std::string::npos) << page;
  EXPECT_NE(page.find("../../../m.avi"), std::string::npos) << page;
}

// Saving a screen tidies its folder; a screen folder that is a link to a folder outside the
// course is not the screen's to tidy, and the files there that the page does not name survive.
TEST_F(PageReaderObjects, SavingAScreenDeletesNothingThroughALinkOutOfTheCourse) {
  // The unlinked row is the control: it proves that tidying really deletes the two unnamed files,
  // without which the linked row could pass for the wrong reason.
  const struct {
    const char* name;
    bool linked;
  } rows[] = {{"a folder of the course", false}, {"a link to a folder outside", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Close();
    const std::filesystem::path screen_folder = course.NativeFolder() / "d0000001";
    const std::filesystem::path outside = course.NativeFolder().parent_path() / "outside";
    // The order matters when a link is left from an earlier round: remove_all takes away the link
    // itself and does not follow it, and the outside folder is then cleared by its own path.
    std::filesystem::remove_all(screen_folder);
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    // The link has to stand before Open, so that the screen is opened and saved through it.
    if (row.linked) std::filesystem::create_directory_symlink(outside, screen_folder);
    ASSERT_TRUE(Open("<DIV style=\"" + At(1, 2, 0, 0) + "\"><IMG SRC=\"shown.png\" WIDTH=\"10px\" HEIGHT=\"20px\"></DIV>"));
    const std::filesystem::path files = row.linked ? outside : screen_folder;
    vt_test::WriteFileBytes(files / "shown.png", "shown");
    vt_test::WriteFileBytes(files / "notes.txt", "notes");
    vt_test::WriteFileBytes(files / "photo.jpg", "photo");
    ASSERT_TRUE(screen->Save());
    EXPECT_TRUE(std::filesystem::exists(files / "shown.png"));
    // The expected value is the row's flag: the files are gone from the screen's own folder
    // (false) and still there behind the link (true). The picture named by the page survives in
    // both rows.
    EXPECT_EQ(std::filesystem::exists(files / "notes.txt"), row.linked);
    EXPECT_EQ(std::filesystem::exists(files / "photo.jpg"), row.linked);
    Close();
    std::filesystem::remove_all(screen_folder);
  }
}

// The question comes up while the page is read, so the answer is queued before Open. IDNO keeps
// the picture and measures its file; IDYES deletes it.
TEST_F(PageReaderObjects, APictureWithoutSizeIsMeasuredOrDeletedAsTheAuthorSays) {
  WriteFile("d0000001/pic.bmp", SmallBitmap());
  const std::string body = "<DIV style=\"" + At(1, 2, 0, 0) + "\"><IMG SRC=\"pic.bmp\"></DIV>";
  course.ui.QueueAnswer(platform::ui::IDNO);
  ASSERT_TRUE(Open(body));
  ASSERT_EQ(Frames().size(), 1u);
  // The measured 5 x 3 is added to the corner: 1 + 5 = 6 and 2 + 3 = 5.
  EXPECT_EQ(Frames()[0]->GetRect(), (VRect{1, 2, 6, 5}));
  // The measured size is also written into the page, which is why the screen counts as modified
  // straight after reading.
  EXPECT_NE(PageText().find("WIDTH=5px HEIGHT=3px"), std::string::npos) << PageText();
  EXPECT_TRUE(screen->IsModified());

  // The same body is opened again, so the first round's repaired page plays no part. Here the
  // element leaves the page in memory at once, and the saved file only after Save.
  course.ui.QueueAnswer(platform::ui::IDYES);
  ASSERT_TRUE(Open(body));
  EXPECT_TRUE(Frames().empty());
  EXPECT_EQ(PageText().find("pic.bmp"), std::string::npos) << PageText();
  EXPECT_TRUE(screen->IsModified());
  ASSERT_TRUE(screen->Save());
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html").find("pic.bmp"), std::string::npos);
}

// The test writes no m.mpg, so there is nothing to measure, and IDNO leads to 320 x 240: 4 + 320 =
// 324 and 5 + 240 = 245.
TEST_F(PageReaderObjects, AnEmbedWithoutSizeTakesTheStandInSize) {
  course.ui.QueueAnswer(platform::ui::IDNO);
  ASSERT_TRUE(Open("<DIV style=\"" + At(4, 5, 0, 0) + "\"><EMBED SRC=\"m.mpg\"></DIV>"));
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_EQ(Frames()[0]->GetRect(), (VRect{4, 5, 324, 245}));
  EXPECT_NE(PageText().find("WIDTH=320px HEIGHT=240px"), std::string::npos) << PageText();
}

TEST_F(PageReaderObjects, RadioButtonsOfOneNameAreOneFrameAlsoAcrossContainers) {
  ASSERT_TRUE(Open("<FORM NAME=\"answercolumn\">\r\n"
                   "<DIV style=\"" + At(10, 20, 200, 0) + "\"><INPUT TYPE=\"radio\" NAME=\"m_1_1\">one<BR>"
                   "<INPUT TYPE=\"radio\" NAME=\"m_1_1\">two<BR><INPUT TYPE=\"radio\" NAME=\"m_1_1\">three</DIV>\r\n"
                   "<DIV style=\"" + At(10, 90, 200, 0) + "\"><INPUT TYPE=\"checkbox\" NAME=\"c\">a</DIV>\r\n"
                   "</FORM>"));
  // The radio hint names only the first choice, because the frame is made at the first button. The
  // later buttons of the same name are added to that frame, so the full list has to be read from
  // the frame below.
  EXPECT_EQ(kinds.hints, (std::vector<std::string>{"answer 0 name=m_1_1 choices=one rows=1 cols=10 text= inrow=0",
                                                   "answer 1 name=c choices=a rows=1 cols=10 text= inrow=1"}));
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  StringList choices;
  static_cast<DScnFrameAnswerC*>(frames[0])->GetChoiceList(&choices, nullptr, nullptr, nullptr);
  EXPECT_EQ(choices, (StringList{"one", "two", "three"}));
  EXPECT_EQ(frames[0]->GetRect().left, 10);
  // The check box frame sits 3 to the right of and 4 below its container's corner: 10 + 3 = 13 and
  // 90 + 4 = 94. The radio frame starts at its container's own left edge.
  EXPECT_EQ(frames[1]->GetRect().left, 13);
  EXPECT_EQ(frames[1]->GetRect().top, 94);
  EXPECT_FALSE(screen->IsModified());
}

// Both containers carry an ID only so that the test can look for "second" in the page after the
// merge.
TEST_F(PageReaderObjects, ChoicesSplitOverTwoContainersJoinTheFirstAndTheSecondContainerGoes) {
  ASSERT_TRUE(Open("<FORM NAME=\"answercolumn\">\r\n"
                   "<DIV ID=\"first\" style=\"" + At(10, 20, 200, 0) + "\"><INPUT TYPE=\"radio\" NAME=\"q\">one\n"
                   "<INPUT TYPE=\"radio\" NAME=\"q\">two\n</DIV>\r\n"
                   "<DIV ID=\"second\" style=\"" + At(10, 90, 200, 0) + "\"><INPUT TYPE=\"radio\" NAME=\"q\">three</DIV>\r\n"
                   "</FORM>"));
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 1u);
  StringList choices;
  static_cast<DScnFrameAnswerC*>(frames[0])->GetChoiceList(&choices, nullptr, nullptr, nullptr);
  EXPECT_EQ(choices, (StringList{"one", "two", "three"}));
  // Merging takes the second container out of the page, so reading alone already modifies the
  // screen. In the test before, all buttons shared one container and the screen stayed unmodified.
  EXPECT_TRUE(screen->IsModified());
  EXPECT_EQ(PageText().find("second"), std::string::npos) << PageText();
  ASSERT_TRUE(screen->Save());
  const std::string saved = vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html");
  // Each choice is written once, by the frame that holds them all.
  std::size_t radios = 0;
  // The step of one past each match keeps find from returning the same button again.
  for (std::size_t at = 0; (at = saved.find("TYPE=\"radio\"", at)) != std::string::npos; ++at) ++radios;
  EXPECT_EQ(radios, 3u) << saved;
  for (const char* label : {">one<", ">two<", ">three<"}) EXPECT_NE(saved.find(label), std::string::npos) << label;
  EXPECT_EQ(saved.find("second"), std::string::npos) << saved;
}

// SIZE 1 gives kind 2, a larger SIZE kind 3, and a larger SIZE with MULTIPLE kind 4. The list
// without SIZE and the empty list with SIZE 0 give no frame, so five lists make three.
TEST_F(PageReaderObjects, ListsTakeTheirKindFromSizeAndMultiple) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(0, 0, 0, 0) + "\"><SELECT NAME=\"a\" SIZE=\"1\"><OPTION>x</OPTION><OPTION>y</OPTION></SELECT></DIV>\r\n"
                   "<DIV><SELECT NAME=\"b\" SIZE=\"5\"><OPTION>x</OPTION></SELECT></DIV>\r\n"
                   "<DIV><SELECT MULTIPLE NAME=\"c\" SIZE=\"5\"><OPTION>x</OPTION></SELECT></DIV>\r\n"
                   "<DIV><SELECT NAME=\"d\"><OPTION>x</OPTION></SELECT></DIV>\r\n"
                   "<DIV><SELECT NAME=\"e\" SIZE=\"0\"></SELECT></DIV>"));
  EXPECT_EQ(kinds.hints, (std::vector<std::string>{"answer 2 name=a choices=x|y rows=1 cols=10 text= inrow=0",
                                                   "answer 3 name=b choices=x rows=5 cols=10 text= inrow=0",
                                                   "answer 4 name=c choices=x rows=5 cols=10 text= inrow=0"}));
  ASSERT_EQ(Frames().size(), 3u);
  EXPECT_EQ(Frames()[0]->GetRect().left, 3);
  EXPECT_EQ(Frames()[0]->GetRect().top, 4);
}

// Widths are cut to 500 and rows to 1000. The second SIZE does not fit even 64 bits, and must end
// at the bound too instead of wrapping round. A SIZE that is no number, "wide", gives no frame,
// hence three hints for four inputs.
TEST_F(PageReaderObjects, HugeSizesAreBoundedAndTheFrameIsStillMade) {
  ASSERT_TRUE(Open("<DIV><INPUT TYPE=\"text\" NAME=\"t\" SIZE=\"2147483647\" VALUE=\"v\"></DIV>\r\n"
                   "<DIV><INPUT TYPE=\"text\" NAME=\"u\" SIZE=\"99999999999999999999\"></DIV>\r\n"
                   "<DIV><TEXTAREA NAME=\"a\" ROWS=\"2147483647\" COLS=\"2147483647\">x</TEXTAREA></DIV>\r\n"
                   "<DIV><INPUT TYPE=\"text\" NAME=\"w\" SIZE=\"wide\"></DIV>"));
  EXPECT_EQ(kinds.hints, (std::vector<std::string>{"answer 5 name=t choices= rows=1 cols=500 text=v inrow=0",
                                                   "answer 5 name=u choices= rows=1 cols=500 text= inrow=0",
                                                   "answer 6 name=a choices= rows=1000 cols=500 text=x inrow=0"}));
}

// The page has 100 inputs, three more than the limit, and the surplus is dropped without making
// Open fail.
TEST_F(PageReaderObjects, AtMost97AnswerInputsAreRead) {
  std::string body;
  for (int i = 0; i < 100; ++i) body += "<DIV><INPUT TYPE=\"text\" NAME=\"t" + std::to_string(i) + "\" SIZE=\"4\"></DIV>\r\n";
  ASSERT_TRUE(Open(body));
  EXPECT_EQ(Frames().size(), 97u);
}

// Of four areas two survive: the polygon and the rectangle with only three coordinates are
// skipped. The fifth number of the last rectangle is ignored.
TEST_F(PageReaderObjects, ImageMapsGiveClickAreas) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(0, 0, 0, 0) + "\"><IMG SRC=\"p.gif\" WIDTH=\"100px\" HEIGHT=\"100px\" USEMAP=\"#m\"></DIV>\r\n"
                   "<MAP NAME=\"m\"><AREA SHAPE=\"poly\" COORDS=\"1,2,3,4,5,6\" HREF=\"a.html\">"
                   "<AREA SHAPE=\"circle\" COORDS=\"50, 50, 10\" HREF=\"b.html\">"
                   "<AREA SHAPE=\"rect\" COORDS=\"1,2,3\" HREF=\"c.html\">"
                   "<AREA SHAPE=\"rect\" COORDS=\"1,2,3,4,5\" HREF=\"javaScript:ClickAnswer('r')\"></MAP>"));
  ASSERT_EQ(Frames().size(), 1u);
  const auto& areas = Frames()[0]->GetClickAreas();
  ASSERT_EQ(areas.size(), 2u);
  // The circle becomes the square around it: centre 50, 50 and radius 10 give 40 to 60 both ways.
  EXPECT_EQ(areas[0].GetClickAreaInfo().GetRect(), (VRect{40, 40, 60, 60}));
  EXPECT_EQ(areas[0].GetClickAreaInfo().GetOption(), kClickActionOpenUrl);
  EXPECT_EQ(areas[1].GetClickAreaInfo().GetRect(), (VRect{1, 2, 3, 4}));
  // The link decides the action: a ClickAnswer script sends an answer, while a plain address such
  // as b.html opens a page.
  EXPECT_EQ(areas[1].GetClickAreaInfo().GetOption(), kClickActionSendAnswer);
  EXPECT_EQ(Frames()[0]->HasClickAreas(), 1);
}

// Each number is a place counted from 1, and a place without an entry stays empty, as 3 does in
// the input list and 1 in the output list. The entries at 0, 999999999 and 1001 are left out, so a
// huge number cannot stretch the list. The quotes around Q01 are dropped.
TEST_F(PageReaderObjects, AppletVariableListsAreNumberedAndBounded) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(10, 20, 0, 0) + "\"><APPLET TolvexCAI=\"V\" CODE=\"a.class\" ARCHIVE=\"a.jar\" "
                   "WIDTH=\"30px\" HEIGHT=\"40\" yelvo_preini=\"1\" "
                   "YELVO_IN=\"1=SCR 2='Q01' 4=I01 999999999=X 0=Z 5=TIM\" YELVO_OUT=\"0=A 2=B 1001=C\"></APPLET></DIV>"));
  EXPECT_EQ(kinds.hints,
            (std::vector<std::string>{"applet a.class archive=common\\a.jar in=SCR|Q01||I01 out=|B pre=1"}));
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_EQ(Frames()[0]->GetRect(), (VRect{10, 20, 40, 60}));
}

TEST_F(PageReaderObjects, WebAreasMessagesAndPasswords) {
  ASSERT_TRUE(Open("<DIV style=\"" + At(1, 2, 0, 0) + "\"><IFRAME SRC=\"w.html\" WIDTH=\"50\" HEIGHT=\"60\" FRAMEBORDER=\"0\"></IFRAME></DIV>\r\n"
                   "<DIV style=\"" + At(1, 2, 0, 0) + "\"><IFRAME SRC=\"http://example.com/\" WIDTH=\"50\" HEIGHT=\"60\" SCROLLING=\"no\"></IFRAME></DIV>\r\n"
                   "<FORM NAME=\"messagecolumn\"><DIV style=\"left:100px; top:30px; height:20px\"><SPAN id=\"yelvomsg\" style=\"font-size:12pt\">m</SPAN></DIV></FORM>\r\n"
                   "<FORM NAME=\"pass\"><DIV style=\"left:5px; top:6px\"><INPUT TYPE=\"password\" NAME=\"word\"></DIV></FORM>"));
  // A relative web source is resolved into the screen's folder, while a full address is kept as
  // written. Without the attributes, border and scroll both default to 1. The message's 12pt is
  // reported as 120, in tenths of a point.
  EXPECT_EQ(kinds.hints, (std::vector<std::string>{"web d0000001\\w.html border=0 scroll=1",
                                                   "web http://example.com/ border=1 scroll=0", "message size=120 vertical=0",
                                                   "password"}));
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0]->GetRect(), (VRect{1, 2, 51, 62}));
  // The message DIV has no width, so its right edge falls to the default 600, and the bottom is 30
  // + 20 = 50.
  EXPECT_EQ(frames[2]->GetRect(), (VRect{100, 30, 600, 50}));
  EXPECT_EQ(frames[3]->GetRect().left, 5);
}

// With left at 700 the default right edge of 600 would lie to the left of it and turn the
// rectangle inside out. The exact fitted size is left open; only its being positive is required.
TEST_F(PageReaderObjects, AMessageWithoutWidthPastTheDefaultEdgeIsFittedNotInverted) {
  ASSERT_TRUE(Open("<FORM NAME=\"messagecolumn\"><DIV style=\"left:700px; top:30px\"><SPAN id=\"yelvomsg\">m</SPAN></DIV></FORM>"));
  ASSERT_EQ(Frames().size(), 1u);
  const VRect r = Frames()[0]->GetRect();
  EXPECT_EQ(r.left, 700);
  EXPECT_EQ(r.top, 30);
  EXPECT_GT(r.right, r.left);
  EXPECT_GT(r.bottom, r.top);
}

// Write and Read are called separately here, because the answer columns must be put into the
// screen's control data after the page exists and before it is read.
TEST_F(PageReaderObjects, MaskBlanksPastTheInputLimitAreReadAsPlainText) {
  std::string body = "<DIV TOLVEXCAI=\"AT\" style=\"" + At(0, 0, 300, 0) + "\">";
  for (int i = 0; i < 99; ++i) body += "<INPUT SIZE=\"2\">";
  Write(body + "</DIV>");
  FDScnAnssC columns;
  // One mask input column is supplied for each of the 97 blanks that can be read, so the two left
  // over are due to the limit and not to a shortage of columns.
  for (int i = 0; i < 97; ++i) {
    FDScnAnswerC column;
    column.FormatPtr()->form_code = AnswerKindToFileCode(kAnswerMaskInput);
    columns.AddCopy(&column);
  }
  course.Control("d0000001")->SetAnswers(&columns, nullptr);
  ASSERT_TRUE(Read());
  ASSERT_EQ(Frames().size(), 1u);
  const auto* answer = dynamic_cast<const DScnFrameAnswerC*>(Frames()[0]);
  ASSERT_NE(answer, nullptr);
  std::vector<int> ids;
  answer->GetDocument()->GetTextAreaIds(ids);
  // The ids tell real blanks from text. In the plain text below both look alike, so only the two
  // checks together show that blanks 98 and 99 became box characters and were not lost.
  EXPECT_EQ(ids.size(), 97u);
  std::string text;
  answer->GetDocument()->GetPlainText(text, true);
  EXPECT_EQ(text, [] {
    std::string all;
    for (int i = 0; i < 99; ++i) all += Sjis("□");
    return all;
  }());
}

// The first save may rewrite the hand-written HTML in the writer's own form, so the comparison is
// between the first and the second saved file, not with the body.
TEST_F(PageReaderObjects, WriteReadWriteIsStableForEveryKind) {
  // Both files are needed for draw.png to be read as a drawing, so that this kind takes part as
  // well.
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "draw.png", "P");
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "draw.ils", "I");
  const std::string body =
      "<FORM NAME=\"answercolumn\">\r\n"
      "<DIV style=\"" + At(1, 2, 120, 40) + "\">plain <SPAN style=\"font-weight:bold\">bold</SPAN>\n"
      "<A HREF=\"javaScript:ClickAnswer('a')\">link</A><FONT ID=\"SstSCR\">0</FONT><RUBY><RB>k</RB><RT>y</RT></RUBY></DIV>\r\n"
      "<DIV style=\"" + At(3, 4, 0, 0) + "\"><IMG SRC=\"pic.gif\" WIDTH=\"10px\" HEIGHT=\"20px\"></DIV>\r\n"
      "<DIV style=\"" + At(5, 6, 0, 0) + "\"><IMG SRC=\"draw.png\" WIDTH=\"11px\" HEIGHT=\"21px\"></DIV>\r\n"
      "<DIV style=\"" + At(7, 8, 0, 0) + "\"><EMBED SRC=\"m.avi\" WIDTH=\"12px\" HEIGHT=\"22px\"></DIV>\r\n"
      "<DIV style=\"" + At(9, 10, 0, 0) + "\"><A HREF=\"s.wav\"></A></DIV>\r\n"
      "<DIV style=\"" + At(11, 12, 0, 0) + "\"><IFRAME SRC=\"w.html\" WIDTH=\"50\" HEIGHT=\"60\"></IFRAME></DIV>\r\n"
      "<DIV style=\"" + At(13, 14, 0, 0) + "\"><APPLET TolvexCAI=\"V\" CODE=\"a.class\" WIDTH=\"30\" HEIGHT=\"40\"></APPLET></DIV>\r\n"
      "<DIV style=\"" + At(15, 16, 200, 0) + "\"><INPUT TYPE=\"radio\" NAME=\"m_1_1\">one\n<INPUT TYPE=\"radio\" NAME=\"m_1_1\">two</DIV>\r\n"
      "<DIV style=\"" + At(17, 18, 0, 0) + "\"><INPUT TYPE=\"text\" NAME=\"m_5_2\" SIZE=\"8\"></DIV>\r\n"
      "<DIV TOLVEXCAI=\"AT\" style=\"" + At(19, 20, 200, 0) + "\">a<INPUT SIZE=\"4\">b</DIV>\r\n"
      "</FORM>\r\n"
      "<FORM NAME=\"messagecolumn\"><DIV style=\"left:21px; top:22px; width:100px; height:20px\"><SPAN id=\"yelvomsg\">m</SPAN></DIV></FORM>\r\n"
      "<FORM NAME=\"pass\" onSubmit=\"return decisionAnswer(0)\"><DIV style=\"left:23px; top:24px\"><INPUT TYPE=\"password\" NAME=\"word\"></DIV></FORM>";
  const std::string scn = answer_test::ScnWithColumns({1, 5, 9});
  ASSERT_TRUE(Open(body, scn));
  const auto dump = Dump();
  // The body has twelve containers, ten in the answer form and one each in the message and
  // password forms, and each must give one frame. Without this count, a kind lost in both readings
  // would go unnoticed.
  EXPECT_EQ(dump.size(), 12u) << ::testing::PrintToString(dump);
  screen->MarkModified();
  ASSERT_TRUE(screen->Save());
  const std::string first = vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html");
  Close();
  std::string title;
  // The screen is set up by hand because the fixture's Open would put the original body back over
  // the page just saved. The order is root first, then Open by folder name.
  screen = std::make_unique<DScnBaseC>(nullptr);
  screen->CreateRoot(nullptr);
  ASSERT_TRUE(screen->Open("d0000001", nullptr, title));
  // Equal dumps show that the frames survived, and equal bytes below that the writer adds nothing
  // on each round.
  EXPECT_EQ(Dump(), dump);
  screen->MarkModified();
  ASSERT_TRUE(screen->Save());
  EXPECT_EQ(vt_test::ReadFileBytes(course.NativeFolder() / "d0000001" / "text.html"), first);
}

}  // namespace
