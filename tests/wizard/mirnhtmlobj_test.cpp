// The page writer of generated screens: start and end screens against hand-written pages, question
// pages from template fixtures (every marker and choice form, with the values recorded for the
// learning-control file), the files a page refers to, hostile templates, and failures that must
// leave no page behind.
#include "wizard/mirnhtmlobj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/labelwrap.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/types.h"
#include "platform/ui/message_ui.h"
#include "scripted_random.h"
#include "template_support.h"
#include "tests/support/temp_dir.h"
#include "wizard/makeframe.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;
using wizard_test::ScriptedRandomSource;
using wizard_test::Played;

// The twelve header values of the fixture, in the order of their keys.
StringList FixtureHeaderValues() {
  StringList lines;
  // The value is what follows the first tab, so a value may hold further tabs. A line without a
  // tab, such as a blank one at the end of the file, adds nothing; callers that need all twelve
  // values check the count themselves.
  SplitLines(vt_test::ReadFileBytes(vt_test::DataFile("header_values.txt")), lines);
  StringList values;
  for (const std::string& line : lines) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) values.push_back(line.substr(tab + 1));
  }
  return values;
}

// Every file below a folder, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> out;
  // A folder that was not made gives an empty list, so a test can ask what a failed write left
  // behind without first checking that the folder exists.
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Only regular files are listed, so an empty folder goes unseen. The generic form joins names
    // with forward slashes on every platform, which lets the expected lists be plain literals.
    if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  // The directory iterator promises no order, so the list is sorted before it is compared.
  // Expected lists have to be in byte order too, for example "common/pic.gif" before
  // "common/q1.gif".
  std::sort(out.begin(), out.end());
  return out;
}

// A label wrapper that breaks a label where it holds "|" (and nowhere else) and keeps what it was
// asked, so that a test sees the page assembled from the wrapper's lines.
class BarLabelWrapper : public LabelWrapperI {
 public:
  // One request, copied by value so that it outlives the arguments of the call.
  struct Call {
    std::string text;
    FONT_INFO font;
    int width = 0;
  };
  StringList WrapLabel(const std::string& text, const FONT_INFO& font, int width) const override {
    // The request is kept before the label is split, so a label without a bar is counted as well.
    // "abcdef|ghij" comes back as the two lines "abcdef" and "ghij".
    calls.push_back({text, font, width});
    StringList lines;
    SplitString(text, false, '|', lines);
    return lines;
  }
  // The interface makes WrapLabel const, so the record of calls has to be mutable to grow inside
  // it.
  mutable std::vector<Call> calls;
};

// A course with one screen folder and a template folder beside it, and one record to fill.
struct QuestionPageTest {
  // The frame is built from the random source, which works because random is declared before frame
  // and members are constructed in the order of their declaration. Keep that order when adding
  // members.
  QuestionPageTest() : frame(random) {
    // The screen folder is made here because the page writer does not make it: without it
    // WriteQuestionPage fails. The course's own "common" folder is left out on purpose of the
    // setup, as the writer makes that one when it copies an image.
    fs::create_directories(dir / "course" / "d0000001");
    fs::create_directories(dir / "templates" / "common");
    // The writer is given a pointer to a member of this same fixture. The wrapper is declared
    // before the writer, so it is destroyed after it.
    writer.SetLabelWrapper(&wrapper);
  }

  // Writes the template (a fixture or given bytes) and the page; the page's bytes, or "(none)".
  bool Write(const std::string& template_bytes, const StringList& choices = {}, int judge_by_number = 0,
             int template_kind = 0) {
    // Each call overwrites the same template file, so one fixture can write several pages in a
    // row. The frame, its record and the writer's question counter carry over from one call to the
    // next.
    vt_test::WriteFileBytes(dir / "templates" / "screen.html", template_bytes);
    ok = writer.WriteQuestionPage(TemplatePath(), ScreenFolder(), question, screen_name, choices, frame,
                                  category_map, judge_by_number, template_kind, goal_map, sub_group_count,
                                  screen_title, category_texts);
    // The page is read whether or not the write succeeded, so a test can see that an older page
    // survived a failure. The text "(none)" tells a page that does not exist from one that is
    // empty.
    page = fs::exists(PagePath()) ? vt_test::ReadFileBytes(PagePath()) : "(none)";
    return ok;
  }
  bool WriteFixture(const std::string& name, const StringList& choices = {}, int judge_by_number = 0,
                    int template_kind = 0) {
    return Write(vt_test::ReadFileBytes(vt_test::DataFile(name)), choices, judge_by_number, template_kind);
  }

  std::string TemplatePath() const { return vt_test::InternalPath(dir / "templates" / "screen.html"); }
  std::string ScreenFolder() const { return vt_test::InternalPath(dir / "course" / "d0000001"); }
  fs::path PagePath() const { return dir / "course" / "d0000001" / "text.html"; }
  // This is the record the writer fills. A test that needs a correct answer in slot 0 must set it
  // here before calling Write, because the true/false markers read it while the page is made.
  MirnScnObjC& record() { return *frame.Record(); }

  // Declared first and therefore destroyed last, so the folder is still there while the other
  // members are torn down.
  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
  ScriptedRandomSource random;
  CMakeFrame frame;
  BarLabelWrapper wrapper;
  MirnHtmlObjC writer;
  std::string question = "ab1";
  std::string screen_name = "Screen 1";
  std::string screen_title = Sjis("題名");
  // The index is a category number and the value is the option position or question number it
  // belongs to. The braces zero every entry, which leaves no category assigned until a test sets
  // one; goal_map is built the same way.
  MirnSlotMap category_map{};
  MirnSlotMap goal_map{};
  int sub_group_count = 0;
  StringList category_texts;
  bool ok = false;
  std::string page;
};

}  // namespace

// ---- Start and end screens ----------------------------------------------------------------------

TEST(MirnStartEndPages, MatchTheHandWrittenPages) {
  const StringList header = FixtureHeaderValues();
  // A fatal check, since a fixture file with a lost line would shift the texts and make all four
  // page comparisons fail for the wrong reason.
  ASSERT_EQ(header.size(), 12u);
  struct Case {
    const char* name;
    bool title;
    bool school;
    const char* golden;
  } cases[] = {
      {"start with school and grade", true, true, "title_page.html"},
      {"start without a school year", true, false, "title_page_no_school.html"},
      {"end with school and grade", false, true, "ending_page.html"},
      {"end without a school year", false, false, "ending_page_no_school.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt_test::TempDir dir;
    MirnCourseTexts texts = MirnCourseTextsFromHeader(header);
    // Clearing the year alone is enough to select the page without school and grade; the school
    // kind stays filled.
    if (!c.school) texts.school_year.clear();
    MirnHtmlObjC writer;
    // The start and end page writers take the course folder with a closing backslash, unlike the
    // screen folder of a question page, which is passed without one.
    const std::string course = vt_test::InternalPath(dir.path()) + "\\";
    const bool ok = c.title ? writer.WriteTitlePage(course, 12, 1, texts) : writer.WriteEndingPage(course, 1, texts);
    EXPECT_TRUE(ok);
    // Start screens go to a folder beginning with "t" and end screens to one beginning with "e",
    // so both can carry the number 1 in the same course.
    const fs::path page = dir / (c.title ? "t0000001" : "e0000001") / "text.html";
    EXPECT_EQ(vt_test::ReadFileBytes(page), vt_test::ReadFileBytes(vt_test::DataFile(c.golden)));
    // Exactly one file may remain, which also shows that saving leaves no temporary file next to
    // the page.
    EXPECT_EQ(FilesBelow(dir.path()).size(), 1u);
  }
}

TEST(MirnStartEndPages, CourseTextsComeFromTheirHeaderValues) {
  const MirnCourseTexts texts = MirnCourseTextsFromHeader(FixtureHeaderValues());
  EXPECT_EQ(texts.school_kind, Sjis("小学校"));
  EXPECT_EQ(texts.school_year, Sjis("３"));
  EXPECT_EQ(texts.course_name, Sjis("たし算れんしゅう"));
  EXPECT_EQ(texts.author, Sjis("山田花子"));
  EXPECT_EQ(texts.organisation, Sjis("北町小学校"));
  // A short list leaves the missing texts empty.
  const MirnCourseTexts short_list = MirnCourseTextsFromHeader({"c", "v", "k", "y", "s", "n"});
  // Texts are taken by their place in the list: the year from index 3 and the course name from
  // index 5. Six values end at index 5, so the author and the organisation lie past the end and
  // must come back empty instead of being read.
  EXPECT_EQ(short_list.school_year, "y");
  EXPECT_EQ(short_list.course_name, "n");
  EXPECT_EQ(short_list.author, "");
  EXPECT_EQ(short_list.organisation, "");
}

TEST(MirnStartEndPages, ScreenNumberNamesTheFolder) {
  vt_test::TempDir dir;
  MirnHtmlObjC writer;
  const std::string course = vt_test::InternalPath(dir.path()) + "\\";
  // The 3 is the number of questions announced on the page and the 42 is the screen number, padded
  // to seven digits in "t0000042". With different numbers a swap of the two arguments would show.
  EXPECT_TRUE(writer.WriteTitlePage(course, 3, 42, {}));
  EXPECT_TRUE(writer.WriteEndingPage(course, 42, {}));
  EXPECT_EQ(FilesBelow(dir.path()), (std::vector<std::string>{"e0000042/text.html", "t0000042/text.html"}));
  const std::string start = vt_test::ReadFileBytes(dir / "t0000042" / "text.html");
  // The question count is written with a full-width digit, so the search text holds "３" and not
  // "3".
  EXPECT_NE(start.find(Sjis("全部で、３問あります。") + "\r\n"), std::string::npos);
  // Empty course texts must drop the school and grade part altogether, not leave an empty element
  // in the page.
  EXPECT_EQ(start.find("schoolgrade"), std::string::npos);
}

TEST(MirnStartEndPages, FailuresAreReportedAndWriteNothing) {
  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
  MirnHtmlObjC writer;
  // A file where the course folder should be: no screen folder can be made below it.
  vt_test::WriteFileBytes(dir / "course", "x");
  const std::string course = vt_test::InternalPath(dir / "course") + "\\";
  EXPECT_FALSE(writer.WriteTitlePage(course, 1, 1, {}));
  EXPECT_FALSE(writer.WriteEndingPage(course, 1, {}));
  // One message for each of the two failed calls. The count is fatal because the loop below would
  // pass without checking anything if the list were empty.
  ASSERT_EQ(ui.boxes().size(), 2u);
  for (const auto& box : ui.boxes()) {
    EXPECT_EQ(box.text, Sjis("開始・終了画面フォルダが作成できません。"));
    EXPECT_EQ(box.caption, Sjis("確認"));
  }

  // A page that cannot be saved fails the writer, at every failing write step.
  const std::string good = vt_test::InternalPath(dir / "good") + "\\";
  // Each round makes the n-th write step fail and expects no page. The loop has no upper end of
  // its own: it stops at the first n beyond the number of steps a save takes, because then nothing
  // fails. If a save took four steps, rounds 1 to 4 would fail and round 5 would succeed.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    platform::fs::testing::FailWriteStep(n);
    const bool ok = writer.WriteTitlePage(good, 1, 1, {});
    const int steps = platform::fs::testing::WriteStepsTaken();
    // The failure switch is global to the process, so it is turned off before any check runs. A
    // failing fatal check would otherwise leave it on for the tests that follow.
    platform::fs::testing::FailWriteStep(0);
    const fs::path page = dir / "good" / "t0000001" / "text.html";
    if (ok) {
      // Success is only right when the failing step was not reached. If steps were n or more, the
      // writer would have met the failure and still reported success.
      EXPECT_LT(steps, n);
      EXPECT_TRUE(fs::exists(page));
      break;
    }
    EXPECT_FALSE(fs::exists(page));
    // No partly written or temporary file may stay behind either. In the rounds where the folder
    // was not even made, the helper returns an empty list.
    EXPECT_EQ(FilesBelow(dir / "good").size(), 0u);
    // Ends the loop if the writer never succeeds, which would otherwise run forever.
    ASSERT_LT(n, 50);
  }
}

// ---- Question pages: texts, numbers, titles -----------------------------------------------------

TEST(MirnQuestionPage, TextNumberAndTitleMarkers) {
  QuestionPageTest t;
  ASSERT_TRUE(t.WriteFixture("q_texts.html"));
  const std::string expected = Sjis(
      "<HTML>\r\n<HEAD>\r\n<TITLE>Screen&nbsp;1</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
      "<SPAN TolvexMIRN=\"item\">ab1</SPAN>\r\n"
      "<SPAN tolvexmirn=\"itemQ%m\">Ｑａｂ１</SPAN>\r\n"
      "<SPAN tolvexmirn=\"num\">1</SPAN><SPAN TOLVEXMIRN=\"numQ%m\">Ｑ２</SPAN>"
      "<SPAN tolvexmirn=\"numfmt\">fmt 3</SPAN>\r\n"
      "<SPAN tolvexmirn=\"title\">題名</SPAN>\r\n</BODY>\r\n</HTML>\r\n");
  EXPECT_EQ(t.page, Played(expected));
  // A page without choices and without an intact or true/false marker records answer mode 5 and
  // answer kind 0.
  EXPECT_EQ(t.record().GetValue("MD"), 5);
  EXPECT_EQ(t.record().GetAnswerKind(), 0);
  // The fixture has three number markers, showing 1, Ｑ２ and "fmt 3". Each one takes the next
  // number, so the counter stands at 3 afterwards.
  EXPECT_EQ(t.writer.GetQuestionCounter(), 3);

  // The counter runs on over the pages of one run.
  ASSERT_TRUE(t.WriteFixture("q_texts.html"));
  // The same template written again by the same writer gets 4, 5 and 6. A fresh writer would start
  // at 1 again, which is why most tests build a new fixture for each case.
  EXPECT_NE(t.page.find("\"num\">4</SPAN>"), std::string::npos);
  EXPECT_NE(t.page.find("fmt 6</SPAN>"), std::string::npos);
}

// The format is the rest of the marker after "item" or "num". An empty one gives the bare value,
// and one without a percent sign gets the value after a space. Otherwise the first fitting
// placeholder is filled: %s for a text, %d for a number, %m for either. %m turns the whole result
// full-width, so "No.%m" with 12 gives "Ｎｏ．１２". Every other placeholder stays as text, even when
// the value then appears nowhere, as with "%d" for a text.
TEST(MirnQuestionPage, MarkerFormatsAreFilledNeverInterpreted) {
  struct Case {
    const char* format;
    const char* value;
    bool number;
    const char* expected;  // UTF-8
  } cases[] = {
      {"", "abc", false, "abc"},
      {"Q%m", "ab1", false, "Ｑａｂ１"},
      {"Item %s", "x", false, "Item x"},
      {"Item", "x", false, "Item x"},
      {"%s%s", "x", false, "x%s"},
      {"%n%s", "x", false, "%nx"},
      {"100%% %s", "x", false, "100% x"},
      {"%d", "x", false, "%d"},
      {"%s%m", "x", false, "x%m"},
      {"%", "x", false, "%"},
      {"", "7", true, "7"},
      {"fmt", "3", true, "fmt 3"},
      {"No.%m", "12", true, "Ｎｏ．１２"},
      {"%s-%d", "4", true, "%s-4"},
      {"%m%m", "5", true, "５％ｍ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(MirnHtmlObjC::FillMarkerFormat(c.format, c.value, c.number), Sjis(c.expected));
  }
}

// The limit counts bytes after escaping. An entity that would cross it is left out whole: 53
// letters and "&amp;" make 58, so only the 53 letters stay, while 51 letters and "&amp;" fit
// exactly. A double-byte character that starts at byte 56 is finished instead, so 55 letters and
// one such character give 57 bytes. Nothing after the cut is taken, not even a single letter that
// would still fit.
TEST(MirnQuestionPage, PageTitleIsCutAt56BytesWithoutSplittingACharacterOrEntity) {
  struct Case {
    const char* name;
    std::string screen_name;
    std::string expected;
  } cases[] = {
      {"short", "ab c", "ab&nbsp;c"},
      {"60 letters", std::string(60, 'x'), std::string(56, 'x')},
      {"56 letters", std::string(56, 'x'), std::string(56, 'x')},
      {"double-byte at byte 56", std::string(55, 'x') + Sjis("漢字"), std::string(55, 'x') + Sjis("漢")},
      {"double-byte ending at 56", std::string(54, 'x') + Sjis("漢字"), std::string(54, 'x') + Sjis("漢")},
      {"entity reaching past 56", std::string(53, 'x') + "&y", std::string(53, 'x')},
      {"entity ending at 56", std::string(51, 'x') + "&y", std::string(51, 'x') + "&amp;"},
      {"nbsp cut whole", std::string(50, 'x') + "  z", std::string(50, 'x') + "&nbsp;"},
      {"quotes and angles", "<a\">", "&lt;a&quot;&gt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MirnHtmlObjC::MakePageTitle(c.screen_name), c.expected);
  }
  QuestionPageTest t;
  t.screen_name = std::string(55, 'x') + Sjis("漢字");
  // The title element needs no marker: its old content is replaced on any question page.
  ASSERT_TRUE(t.Write("<TITLE>old</TITLE>"));
  EXPECT_EQ(t.page, Played("<TITLE>" + std::string(55, 'x') + Sjis("漢") + "</TITLE>"));
}

// ---- Choices ------------------------------------------------------------------------------------

TEST(MirnQuestionPage, ChoiceForms) {
  const StringList choices = {"A", "B"};
  struct Case {
    const char* name;
    const char* marked;  // the marked tag
    // Puts a width into the style of the surrounding DIV, which is what makes the writer wrap
    // radio and check labels.
    bool wrapped;
    // Judging by number replaces the option values with 1, 2 and so on. Radio and check choices do
    // this only when they are wrapped, while combo and list choices do it without any width; the
    // table holds both sides of that difference.
    int judge;
    const char* content;
    // The answer mode expected in the record. A list gives 4, or 8 when the tag has the attribute
    // MULTIPLE as a whole word; "multiplex" must not count. An unknown form falls back to radio
    // and so to mode 1.
    int mode;
  } cases[] = {
      {"radio", "<SPAN tolvexmirn=\"select radio\">", false, 0,
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"A\">A<BR>\n"
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"B\">B<BR>\n", 1},
      {"radio by number, not wrapped, keeps texts", "<SPAN tolvexmirn=\"select radio\">", false, 1,
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"A\">A<BR>\n"
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"B\">B<BR>\n", 1},
      {"radio wrapped", "<SPAN tolvexmirn=\"select radio\">", true, 0,
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"A\">A<BR>\n"
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"B\">B<BR>\n", 1},
      {"radio wrapped by number", "<SPAN tolvexmirn=\"select radio\">", true, 1,
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"1\">A<BR>\n"
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"2\">B<BR>\n", 1},
      {"check", "<SPAN tolvexmirn=\"select check\">", false, 1,
       "<INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"A\">A<BR>\n"
       "<INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"B\">B<BR>\n", 2},
      {"check wrapped", "<SPAN tolvexmirn=\"select check\">", true, 0,
       "<INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"A\">A<BR>\n"
       "<INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"B\">B<BR>\n", 2},
      {"check wrapped by number", "<SPAN tolvexmirn=\"select check\">", true, 1,
       "<INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"1\">A<BR>\n"
       "<INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"2\">B<BR>\n", 2},
      {"text", "<SPAN tolvexmirn=\"select text\">", false, 0, "A<BR>B", 5},
      {"combo", "<SELECT SIZE=\"1\" tolvexmirn=\"select combo\">", false, 0,
       "<OPTION VALUE=\"A\">A</OPTION>\n<OPTION VALUE=\"B\">B</OPTION>\n", 3},
      {"combo by number", "<SELECT SIZE=\"1\" tolvexmirn=\"select combo\">", false, 1,
       "<OPTION VALUE=\"1\">A</OPTION>\n<OPTION VALUE=\"2\">B</OPTION>\n", 3},
      {"list", "<SELECT SIZE=\"4\" tolvexmirn=\"select list\">", false, 0,
       "<OPTION VALUE=\"A\">A</OPTION>\n<OPTION VALUE=\"B\">B</OPTION>\n", 4},
      {"list multiple", "<SELECT SIZE=\"4\" MULTIPLE tolvexmirn=\"select list\">", false, 0,
       "<OPTION VALUE=\"A\">A</OPTION>\n<OPTION VALUE=\"B\">B</OPTION>\n", 8},
      {"list with multiplex is not multiple", "<SELECT SIZE=\"4\" multiplex tolvexmirn=\"select list\">", false, 0,
       "<OPTION VALUE=\"A\">A</OPTION>\n<OPTION VALUE=\"B\">B</OPTION>\n", 4},
      {"button", "<SPAN tolvexmirn=\"select button\">", false, 0,
       "<INPUT TYPE=\"button\" VALUE=\"A\" onClick=\"ClickAnswer('A') \">\n"
       "<INPUT TYPE=\"button\" VALUE=\"B\" onClick=\"ClickAnswer('B') \">\n", 5},
      {"click", "<SPAN tolvexmirn=\"select click\">", false, 0,
       "<A onClick=\"ClickAnswer('A') \" style=\"CURSOR:pointer; CURSOR:hand\">A</A><BR>\n"
       "<A onClick=\"ClickAnswer('B') \" style=\"CURSOR:pointer; CURSOR:hand\">B</A><BR>\n", 7},
      {"unknown form gives radio", "<SPAN tolvexmirn=\"selectwheel\">", false, 0,
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"A\">A<BR>\n"
       "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"B\">B<BR>\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionPageTest t;
    // Takes the element name out of the marked tag for the end tag. In "<SPAN tolvexmirn" the
    // space is at index 5, so four characters from index 1 give "SPAN".
    const std::string element = std::string(c.marked).substr(1, std::string(c.marked).find(' ') - 1);
    const std::string div = c.wrapped ? "<DIV style=\"width:200px\">" : "<DIV>";
    // The old content holds a tag of its own, so the test shows that everything up to the matching
    // end tag is replaced. The word "after" shows that copying resumes right behind it.
    const std::string tmpl = div + c.marked + "old<BR>old</" + element + ">after</DIV>";
    ASSERT_TRUE(t.Write(tmpl, choices, c.judge));
    EXPECT_EQ(t.page, Played(div + c.marked + c.content + "</" + element + ">after</DIV>"));
    EXPECT_EQ(t.record().GetValue("MD"), c.mode);
    // Written choices set answer kind 1, whereas the intact elements tested further down leave it
    // at 0.
    EXPECT_EQ(t.record().GetAnswerKind(), 1);
  }
}

// The labels of radio and check choices are the wrapper's lines joined by the break of a label; the
// wrapper is asked with the DIV's font and its width less 20 pixels (none at all up to 20).
TEST(MirnQuestionPage, WrappedLabelsFollowTheDivStyle) {
  // The writer puts this text between two lines of one label. It differs from the "<BR>" and line
  // feed that close a whole choice.
  const std::string brk = "<br><img src=\"../dmy.png\" dammy=\"y\">";
  struct Case {
    const char* name;
    const char* style;
    std::size_t calls;  // labels the wrapper was asked for
    int width;          // the width it was given
    const char* label1;
    const char* label2;
  } cases[] = {
      {"width, size and colour", "position:absolute; width:80px; font-size:16px; color:#FF0000", 2, 60, "abcdef",
       "ghij"},
      {"a width up to 20 sets no limit", "width:20px; font-size:16px; color:#FF0000", 2, 0, "abcdef", "ghij"},
      {"no width: not wrapped", "font-size:16px; color:#FF0000", 0, 0, "abcdef|ghij", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionPageTest t;
    const std::string div = std::string("<DIV style=\"") + c.style + "\">";
    ASSERT_TRUE(
        t.Write(div + "<SPAN tolvexmirn=\"select radio\">x</SPAN></DIV>", {"abcdef|ghij", Sjis("あいう|え")}, 1));
    // A null second label marks the row that is not wrapped. There the bar stays in the label,
    // because only the wrapper treats it as a break.
    const bool wrapped = c.label2 != nullptr;
    const std::string first = wrapped ? std::string(c.label1) + brk + c.label2 : c.label1;
    const std::string second = wrapped ? Sjis("あいう") + brk + Sjis("え") : Sjis("あいう|え");
    // Unwrapped labels keep their texts as values even when judged by number.
    EXPECT_EQ(t.page, Played(div + "<SPAN tolvexmirn=\"select radio\">" + "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"" +
                          (wrapped ? std::string("1") : first) + "\">" + first + "<BR>\n" +
                          "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"" + (wrapped ? std::string("2") : second) +
                          "\">" + second + "<BR>\n</SPAN></DIV>"));
    // Fatal, because the loop below indexes the recorded calls.
    ASSERT_EQ(t.wrapper.calls.size(), c.calls);
    for (std::size_t i = 0; i < c.calls; ++i) {
      const BarLabelWrapper::Call& call = t.wrapper.calls[i];
      // The wrapper is asked once for each choice, in the order of the choices, and gets the text
      // as it was passed in, before any markup is added.
      EXPECT_EQ(call.text, i == 0 ? std::string("abcdef|ghij") : Sjis("あいう|え"));
      EXPECT_EQ(call.width, c.width);
      // The size is held in tenths of a point: 16 pixels times 72 over 96 is 12 points, stored as
      // 120.
      EXPECT_EQ(call.font.size, 120) << "16 pixels at 96 dpi are 12 points";
      EXPECT_EQ(call.font.textColor, RGB(255, 0, 0));
      // The style names no font family, so the writer has to supply a face name itself.
      EXPECT_FALSE(call.font.faceName.empty());
    }
  }
}

// A wrapper set on the writer comes first, else the one the program installed; with none the labels
// stay as they are written.
TEST(MirnQuestionPage, LabelsUseTheSetWrapperElseTheInstalledOne) {
  struct Case {
    const char* name;
    bool set;
    bool installed;
    const char* label;
    std::size_t set_calls;
    std::size_t installed_calls;
  } cases[] = {
      {"set and installed", true, true, "ab<br><img src=\"../dmy.png\" dammy=\"y\">cd", 1, 0},
      {"installed only", false, true, "ab<br><img src=\"../dmy.png\" dammy=\"y\">cd", 0, 1},
      {"none", false, false, "ab|cd", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionPageTest t;
    BarLabelWrapper installed;
    // This is the free function that installs a wrapper for the whole program, not the member of
    // the writer. It returns the wrapper that was installed before, which is kept so that it can
    // be put back.
    const LabelWrapperI* before = SetLabelWrapper(c.installed ? &installed : nullptr);
    // The fixture has already given the writer its own wrapper, so passing null is needed to take
    // it away and reach the installed one.
    t.writer.SetLabelWrapper(c.set ? &t.wrapper : nullptr);
    const std::string div = "<DIV style=\"width:200px\">";
    const bool ok = t.Write(div + "<SPAN tolvexmirn=\"select check\">x</SPAN></DIV>", {"ab|cd"});
    // Put back before the fatal check below. The installed wrapper is a local of this loop round,
    // and an early return would leave the program pointing at an object that no longer exists.
    SetLabelWrapper(before);
    ASSERT_TRUE(ok);
    // Only the visible label is broken. The VALUE keeps "ab|cd" as it came, since the choices are
    // judged by text here.
    EXPECT_EQ(t.page, Played(div +
                          "<SPAN tolvexmirn=\"select check\"><INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"ab|cd\">" +
                          c.label + "<BR>\n</SPAN></DIV>"));
    EXPECT_EQ(t.wrapper.calls.size(), c.set_calls);
    EXPECT_EQ(installed.calls.size(), c.installed_calls);
  }
}

// ---- Intact elements ----------------------------------------------------------------------------

TEST(MirnQuestionPage, IntactElementsRecordTheirAnswerMode) {
  // A form named in the marker decides the mode, in any letter case and with or without the space.
  // A bare "intact" makes the writer look at the tag instead: the input type, the SELECT size, a
  // ClickAnswer call or an applet. Size 1 is a combo with mode 3, and size 3 is a list with mode
  // 4. Whatever fits neither way gives 5. MULTIPLE turns a list into mode 8 whether it stands
  // before or after the marker.
  struct Case {
    const char* tag;
    int mode;
  } cases[] = {
      {"<SPAN tolvexmirn=\"intact radio\">", 1},
      {"<SPAN tolvexmirn=\"intactcheck\">", 2},
      {"<SPAN tolvexmirn=\"intact combo\">", 3},
      {"<SPAN tolvexmirn=\"intact list\">", 4},
      {"<SELECT multiple tolvexmirn=\"intact list\">", 8},
      {"<SELECT tolvexmirn=\"intact list\" multiple>", 8},
      {"<SELECT tolvexmirn=\"intact list\" multiple=\"multiple\">", 8},
      {"<SPAN tolvexmirn=\"intact button\">", 5},
      {"<SPAN tolvexmirn=\"intact click\">", 7},
      {"<SPAN tolvexmirn=\"intact applet\">", 11},
      {"<SPAN tolvexmirn=\"intact RADIO\">", 1},
      {"<INPUT TYPE=\"radio\" tolvexmirn=\"intact\">", 1},
      {"<INPUT TYPE=\"checkbox\" tolvexmirn=\"intact\">", 2},
      {"<SELECT SIZE=\"1\" tolvexmirn=\"intact\">", 3},
      {"<SELECT SIZE=\"3\" tolvexmirn=\"intact\">", 4},
      {"<SELECT SIZE=\"3\" MULTIPLE tolvexmirn=\"intact\">", 8},
      {"<INPUT TYPE=\"button\" tolvexmirn=\"intact\">", 5},
      {"<A onClick=\"ClickAnswer('x')\" tolvexmirn=\"intact\">", 7},
      {"<AREA HREF=\"javascript:ClickAnswer('x')\" tolvexmirn=\"intact\">", 7},
      {"<APPLET NAME=\"m_11_calc\" tolvexmirn=\"intact\">", 11},
      {"<INPUT TYPE=\"text\" tolvexmirn=\"intact\">", 5},
      {"<SPAN tolvexmirn=\"intactness\">", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    QuestionPageTest t;
    // The marked element has no end tag. Since an intact element is only looked at, the page must
    // still equal the template.
    const std::string tmpl = std::string("<P>") + c.tag + "text</P>";
    ASSERT_TRUE(t.Write(tmpl));
    EXPECT_EQ(t.page, Played(tmpl));
    EXPECT_EQ(t.record().GetValue("MD"), c.mode);
    EXPECT_EQ(t.record().GetAnswerKind(), 0);
  }
}

// ---- True/false and survey options --------------------------------------------------------------

TEST(MirnQuestionPage, TrueFalsePositions) {
  // The slot the option lands in, the code stored there, the option's own value, the slot its
  // message is taken from and the action text. The answers of the slot are expected to be that one
  // value.
  struct Expect {
    int slot;
    char code;
    const char* value;
    int message_slot;
    const char* action;
  };
  struct Case {
    const char* name;
    const char* fixture;
    // The mark that was the correct answer before the page was written. A circle makes the first
    // option the right one and a cross the last, so the cross rows list the same slots from the
    // other end.
    const char* correct;  // UTF-8
    StringList category_texts;
    MirnSlotMap map;
    std::vector<Expect> slots;
  };
  const StringList four_texts = {"a", "b", "c", "d"};
  // Wrong options have positions 1 to 4, counted away from the right one. Category 2 has position
  // 1 here, so v2 of the five goes to slot 3, the category number plus one. Position 1 is stored
  // as correct with the action A(C02), while positions 2 to 4 get their category digit as code,
  // such as '3' for v3 in slot 4.
  MirnSlotMap map{};
  map[1] = 3;
  map[2] = 1;
  map[3] = 2;
  map[4] = 4;
  // From category 10 on, the message slot is the answer slot plus 8: category 12 goes to slot 13
  // with message slot 21. The code is no longer a digit but a letter, 'b' for 12 and 'f' for 16.
  MirnSlotMap high{};
  high[10] = 1;
  high[12] = 2;
  high[15] = 3;
  high[16] = 4;
  // Category 10 itself has the code '0'. With three options the wrong ones take positions 2 and 4,
  // so v2 gets category 10 and v3 gets category 3, while the entries for positions 1 and 3 go
  // unused.
  MirnSlotMap ten{};
  ten[1] = 1;
  ten[10] = 2;
  ten[2] = 3;
  ten[3] = 4;
  // Without category texts the slots are fixed: position 2 goes to slot 3 as 'h', position 3 to
  // slot 4 as 'i' and position 4 to slot 5 as 'j'. An option at position 1 is then not recorded,
  // which is why v2 is missing from the rows "four" and "five".
  const std::vector<Case> cases = {
      {"two, true first", "q_torf2.html", "○", {}, {}, {{0, 'C', "v1", 0, ""}, {5, 'j', "v2", 5, ""}}},
      {"two, false first", "q_torf2.html", "×", {}, {}, {{5, 'j', "v1", 5, ""}, {0, 'C', "v2", 0, ""}}},
      {"three", "q_torf3.html", "○", {}, {}, {{0, 'C', "v1", 0, ""}, {3, 'h', "v2", 3, ""}, {5, 'j', "v3", 5, ""}}},
      {"four", "q_torf4.html", "○", {}, {},
       {{0, 'C', "v1", 0, ""}, {4, 'i', "v3", 4, ""}, {5, 'j', "v4", 5, ""}}},
      {"four, false first", "q_torf4.html", "×", {}, {},
       {{5, 'j', "v1", 5, ""}, {4, 'i', "v2", 4, ""}, {0, 'C', "v4", 0, ""}}},
      {"five", "q_torf5.html", "○", {}, {},
       {{0, 'C', "v1", 0, ""}, {3, 'h', "v3", 3, ""}, {4, 'i', "v4", 4, ""}, {5, 'j', "v5", 5, ""}}},
      {"five with categories", "q_torf5.html", "○", four_texts, map,
       {{0, 'C', "v1", 0, ""}, {3, 'C', "v2", 3, "A(C02)"}, {4, '3', "v3", 4, ""}, {2, '1', "v4", 2, ""},
        {5, '4', "v5", 5, ""}}},
      {"categories above nine", "q_torf5.html", "○", four_texts, high,
       {{0, 'C', "v1", 0, ""}, {11, 'C', "v2", 19, "A(C10)"}, {13, 'b', "v3", 21, ""}, {16, 'e', "v4", 24, ""},
        {17, 'f', "v5", 25, ""}}},
      {"category texts only for some positions", "q_torf5.html", "○", {"", "b"}, map,
       {{0, 'C', "v1", 0, ""}, {3, 'C', "v2", 3, ""}, {4, 'i', "v4", 4, ""}, {5, 'j', "v5", 5, ""}}},
      {"category ten", "q_torf3.html", "○", four_texts, ten,
       {{0, 'C', "v1", 0, ""}, {11, '0', "v2", 19, ""}, {4, '3', "v3", 4, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionPageTest t;
    t.category_texts = c.category_texts;
    t.category_map = c.map;
    // Must come before the write: the writer reads this mark to learn which end is right, then
    // replaces it in slot 0 with the value of the right option.
    t.record().SetSlotAnswer(0, 'C', Sjis(c.correct), 0, 0);
    const std::string tmpl = vt_test::ReadFileBytes(vt_test::DataFile(c.fixture));
    ASSERT_TRUE(t.Write(tmpl));
    // True/false options are read for the record but not changed in the page.
    EXPECT_EQ(t.page, Played(tmpl));
    EXPECT_EQ(t.record().GetAnswerKind(), kMirnTrueFalseScreen);
    EXPECT_EQ(t.record().GetValue("MD"), 1);
    for (const Expect& e : c.slots) {
      SCOPED_TRACE(e.slot);
      const MirnAnswerSlot& slot = t.record().Slot(e.slot);
      EXPECT_EQ(slot.code, e.code);
      EXPECT_EQ(slot.answers, StringList{e.value});
      EXPECT_EQ(slot.message_slot, e.message_slot);
      EXPECT_EQ(slot.action, e.action);
    }
  }
}

TEST(MirnQuestionPage, TrueFalseFormsAndMissingOptions) {
  struct Case {
    const char* marker;
    const char* options;
    int mode;
    // False where the options cannot be read: the marker names no form, or text stands between the
    // marked tag and the first option. The mode is then 5.
    bool recorded;
  } cases[] = {
      {"torf check", "<INPUT TYPE=\"checkbox\" VALUE=\"v1\"><INPUT TYPE=\"checkbox\" VALUE=\"v2\">", 2, true},
      {"torf combo", "<OPTION VALUE=\"v1\">a<OPTION VALUE=\"v2\">b", 3, true},
      {"torf list", "<OPTION VALUE=\"v1\">a<OPTION VALUE=\"v2\">b", 4, true},
      {"torf click", "<A onClick=\"ClickAnswer('v1')\">a</A><A onClick=\"ClickAnswer('v2')\">b</A>", 7, true},
      {"torf button", "<INPUT TYPE=\"button\" VALUE=\"v1\"><INPUT TYPE=\"button\" VALUE=\"v2\">", 7, true},
      {"torf", "<INPUT TYPE=\"radio\" VALUE=\"v1\"><INPUT TYPE=\"radio\" VALUE=\"v2\">", 5, false},
      {"torf radio", "text first<INPUT TYPE=\"radio\" VALUE=\"v1\"><INPUT TYPE=\"radio\" VALUE=\"v2\">", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    QuestionPageTest t;
    t.record().SetSlotAnswer(0, 'C', Sjis("○"), 0, 0);
    // The line break right after the marked tag is there in every row, so white space before the
    // first option must not stop the reading, while the words "text first" do.
    const std::string tmpl = std::string("<DIV tolvexmirn=\"") + c.marker + "\">\r\n" + c.options + "</DIV><B>x</B>";
    ASSERT_TRUE(t.Write(tmpl));
    EXPECT_EQ(t.page, Played(tmpl));
    EXPECT_EQ(t.record().GetValue("MD"), c.mode);
    EXPECT_EQ(t.record().GetAnswerKind(), kMirnTrueFalseScreen);
    // When nothing is recorded, slot 0 still holds the mark set above and slot 5 stays empty.
    EXPECT_EQ(t.record().Slot(0).answers, StringList{c.recorded ? "v1" : Sjis("○")});
    EXPECT_EQ(t.record().Slot(5).answers, c.recorded ? StringList{"v2"} : StringList{});
  }
}

TEST(MirnQuestionPage, SurveyJudgedByNumber) {
  struct Case {
    const char* name;
    // Zero makes the actions use the category map and 1 makes them use the goal map. Both maps are
    // filled in both cases, so only this count decides between C05 and G07.
    int sub_group_count;
    int judge;
    std::vector<const char*> values;  // UTF-8
    std::vector<const char*> actions;
  } cases[] = {
      {"categories, by number", 0, 1, {"1", "2", "3"}, {"A(C05=3)", "A(C05=2)", "A(C05=1)"}},
      {"goals, by text", 1, 0, {"", "ふつう", "no"}, {"A(Q07=10,G07=3)", "A(Q07=10,G07=2)", "A(Q07=10,G07=1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionPageTest t;
    // The value is the question number. The page has one number marker, so its survey is question
    // 1, which selects category 5 here and goal 7 below.
    t.category_map[5] = 1;
    t.goal_map[7] = 1;
    t.sub_group_count = c.sub_group_count;
    const std::string tmpl = vt_test::ReadFileBytes(vt_test::DataFile("q_survey.html"));
    // The last argument is the template kind; 3 makes the same true/false marker record a survey.
    ASSERT_TRUE(t.Write(tmpl, {}, c.judge, 3));
    std::string expected = tmpl;
    // The number marker is filled as on any other page, so the 0 of the fixture becomes 1 before
    // the option values are compared. The 10 is the length of the text being replaced.
    expected.replace(expected.find("\">0</SPAN>"), 10, "\">1</SPAN>");
    if (c.judge != 0) {
      // The empty value grows into "1": the page is rebuilt, never written past the value.
      expected.replace(expected.find("VALUE=\"\""), 8, "VALUE=\"1\"");
      // The length is taken from the CP932 bytes, because counting characters would replace too
      // little.
      expected.replace(expected.find(Sjis("VALUE=\"ふつう\"")), Sjis("VALUE=\"ふつう\"").size(), "VALUE=\"2\"");
      expected.replace(expected.find("VALUE=\"no\""), 10, "VALUE=\"3\"");
    }
    EXPECT_EQ(t.page, Played(expected));
    EXPECT_EQ(t.record().GetAnswerKind(), kMirnSurveyScreen);
    EXPECT_EQ(t.record().GetValue("CN"), 1);
    // Equals the number of options found. The first option scores highest, so three options give
    // 3, 2 and 1 in the actions.
    EXPECT_EQ(t.record().GetValue("SP"), 3);
    EXPECT_EQ(t.record().GetValue("MD"), 1);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const MirnAnswerSlot& slot = t.record().Slot(k);
      // Survey options fill the slots from 0 upwards, with the codes 'g', 'h' and 'i'.
      EXPECT_EQ(slot.code, 'g' + k);
      // Judged by text, the first option has an empty value. It is still stored as one empty
      // answer, not as an empty list.
      EXPECT_EQ(slot.answers, StringList{Sjis(c.values[static_cast<std::size_t>(k)])});
      EXPECT_EQ(slot.message_slot, k);
      EXPECT_EQ(slot.action, c.actions[static_cast<std::size_t>(k)]);
    }
  }
}

// Each number marker raises the counter, so the marker count chooses the question number of the
// survey. With 31 markers category 2 matches and the first of two options gives A(C02=2); with 32
// it is category 1. At 33 category 3 would match as well, but no action is formed, while the
// answers are still recorded.
TEST(MirnQuestionPage, SurveyAfterQuestion32FormsNoAction) {
  struct Case {
    int markers;
    const char* action;
  } cases[] = {{31, "A(C02=2)"}, {32, "A(C01=2)"}, {33, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markers);
    QuestionPageTest t;
    t.category_map[1] = 32;
    t.category_map[2] = 31;
    t.category_map[3] = 33;
    std::string tmpl;
    for (int i = 0; i < c.markers; ++i) tmpl += "<SPAN tolvexmirn=\"num\">0</SPAN>";
    tmpl += "<DIV tolvexmirn=\"torf radio\"><INPUT TYPE=\"radio\" VALUE=\"a\"><INPUT TYPE=\"radio\" VALUE=\"b\"></DIV>";
    ASSERT_TRUE(t.Write(tmpl, {}, 0, 3));
    EXPECT_EQ(t.writer.GetQuestionCounter(), c.markers);
    EXPECT_EQ(t.record().Slot(0).answers, StringList{"a"});
    EXPECT_EQ(t.record().Slot(0).action, c.action);
    EXPECT_EQ(t.record().Slot(1).answers, StringList{"b"});
  }
}

// ---- Scripts, images and referenced files -------------------------------------------------------

TEST(MirnQuestionPage, ImagesScriptsAndCopiedFiles) {
  QuestionPageTest t;
  vt_test::WriteFileBytes(t.dir / "templates" / "q1.gif", "Q1");
  vt_test::WriteFileBytes(t.dir / "templates" / "common" / "pic.gif", "PIC");
  // The file has capitals in its name, whereas the page and the copied file both use
  // "m_11_calc.js". The two have to agree for the script to load where file names are
  // case-sensitive.
  vt_test::WriteFileBytes(t.dir / "templates" / "M_11_Calc.js", "JS");
  // A question that is the name of an image turns the item marker into an image tag with a map of
  // the same name, and the file is copied like any other image.
  t.question = "q1.gif";
  ASSERT_TRUE(t.WriteFixture("q_files.html"));
  EXPECT_EQ(t.page,
            Played("<HTML><BODY>\n<img src=../common/q1.gif tolvexmirn=\"item\" usemap=\"#q1.gif\" border=0>\n"
            "<map name=\"q1.gif\"><AREA SHAPE=\"rect\" COORDS=\"0,0,1,1\" HREF=\"javascript:ClickAnswer('a')\"></MAP>\n"
            "<IMG SRC=\"../common/pic.gif\"><IMG SRC=\"../yvnext.gif\"><IMG SRC=\"http://example.com/x.gif\">\n"
            "<script language=\"javascript\" src=\"m_11_calc.js\"></SCRIPT>\n</BODY></HTML>\n"));
  EXPECT_EQ(t.record().GetValue("MD"), 11);
  // Images go to the folder "common", shared by the screens of the course, while the script goes
  // next to the page. "../yvnext.gif" and the http address keep their paths and are not copied.
  EXPECT_EQ(FilesBelow(t.dir / "course"),
            (std::vector<std::string>{"common/pic.gif", "common/q1.gif", "d0000001/m_11_calc.js",
                                      "d0000001/text.html"}));
  EXPECT_EQ(vt_test::ReadFileBytes(t.dir / "course" / "common" / "q1.gif"), "Q1");
  EXPECT_EQ(vt_test::ReadFileBytes(t.dir / "course" / "common" / "pic.gif"), "PIC");
  EXPECT_TRUE(t.ui.boxes().empty());
}

TEST(MirnQuestionPage, TitleImageAndAppletMarkers) {
  QuestionPageTest t;
  vt_test::WriteFileBytes(t.dir / "templates" / "banner.gif", "B");
  t.screen_title = "banner.gif";
  // The file x.gif is not provided: the title image takes the place of the source before the
  // referenced files are copied. Without that order the write would fail on a missing file.
  ASSERT_TRUE(t.Write("<IMG tolvexmirn=\"title\" SRC=\"x.gif\" ALT=\"t\">\n"
                      "<APPLET CODE=\"a.class\" NAME=\"m_11_a\"></APPLET>"));
  EXPECT_EQ(t.page, Played("<img tolvexmirn=\"title\" src=../common/banner.gif alt=\"t\">\n"
                    "<APPLET CODE=\"a.class\" NAME=\"m_11_a\"></APPLET>"));
  // The applet has no marker. Its name, beginning with "m_11_", is enough to set mode 11.
  EXPECT_EQ(t.record().GetValue("MD"), 11);
  EXPECT_TRUE(fs::exists(t.dir / "course" / "common" / "banner.gif"));
}

TEST(MirnQuestionPage, SourcePathRewrite) {
  // The folder part of a source is dropped, with either kind of slash, and the quotes and the
  // spacing are kept. A ">" inside quotes does not end the tag, and neither DATASRC nor a src
  // outside a tag is touched. A missing closing quote returns false and leaves the text as it
  // came.
  struct Case {
    const char* in;
    bool ok;
    const char* out;
  } cases[] = {
      {"<IMG SRC=\"a/b/pic.gif\">", true, "<IMG SRC=\"../common/pic.gif\">"},
      {"<img src = 'x\\y.png' >", true, "<img src = '../common/y.png' >"},
      {"<img src=pic.gif alt=\"a>b\">t<img src=q.gif>", true,
       "<img src=../common/pic.gif alt=\"a>b\">t<img src=../common/q.gif>"},
      {"<IMG SRC=\"../YVNEXT.GIF\"><IMG SRC=\"http://h/p.gif\">", true,
       "<IMG SRC=\"../YVNEXT.GIF\"><IMG SRC=\"http://h/p.gif\">"},
      {"<IMG DATASRC=\"p.gif\" xsrc=q>src=\"a.gif\"", true, "<IMG DATASRC=\"p.gif\" xsrc=q>src=\"a.gif\""},
      {"<IMG SRC=\"p.gif><B>", false, "<IMG SRC=\"p.gif><B>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out;
    EXPECT_EQ(MirnHtmlObjC::RewriteSourcePaths(out, c.in), c.ok);
    EXPECT_EQ(out, c.out);
  }
  std::string out;
  // The last argument limits how many bytes of the text are read. The first tag is exactly 15
  // bytes long, so the second one does not reach the output.
  EXPECT_TRUE(MirnHtmlObjC::RewriteSourcePaths(out, "<img src=a.gif><img src=b.gif>", 15));
  EXPECT_EQ(out, "<img src=../common/a.gif>");
}

TEST(MirnQuestionPage, TagAttributesAndMarkers) {
  StringList names;
  StringList values;
  MirnHtmlObjC::SplitTagAttributes("<IMG SRC=\"a b.gif\"\nALT='x' BORDER=0 ISMAP>", names, values);
  // Names come back in lower case and values without their quotes. ISMAP has no value and appears
  // in neither list, which keeps the two lists in step by index.
  EXPECT_EQ(names, (StringList{"src", "alt", "border"}));
  EXPECT_EQ(values, (StringList{"a b.gif", "x", "0"}));

  struct Case {
    const char* tag;
    // The element name is filled in even when no marker is found. A marker value whose quote is
    // not closed runs to the end of the text and still counts, but a marker without any value does
    // not.
    bool found;
    const char* element;
    const char* value;
  } cases[] = {
      {"<SPAN TolvexMIRN=\"itemQ%m\">", true, "span", "itemQ%m"},
      {"<span tolvexmirn= \"num\">", true, "span", "num"},
      {"<IMG\nSRC=x tolvexmirn=item>", true, "img", "item"},
      {"<P tolvexmirn=\"select radio", true, "p", "select radio"},
      {"<P tolvexmirn>", false, "p", ""},
      {"<P class=x>", false, "p", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string element;
    std::string value;
    EXPECT_EQ(MirnHtmlObjC::ParseMarker(c.tag, element, value), c.found);
    EXPECT_EQ(element, c.element);
    EXPECT_EQ(value, c.value);
  }
  // Counts the INPUT tags with a value, in either letter case: those with 1 and 3. The INPUT
  // without a value and the B tag are passed over without ending the count.
  EXPECT_EQ(MirnHtmlObjC::CountOptionValues("<INPUT VALUE=1><INPUT TYPE=x><B VALUE=2><input value=3>"), 2);
}

TEST(MirnQuestionPage, PlayerClassPageIsConvertedOnce) {
  QuestionPageTest t;
  ASSERT_TRUE(t.WriteFixture("q_player.html"));
  // The converter takes the applet out; its text files have CR LF line ends.
  EXPECT_EQ(t.page, Played("<HTML><BODY>\r\n<SPAN tolvexmirn=\"item\">ab1</SPAN>\r\n</BODY></HTML>\r\n"));
  EXPECT_EQ(FilesBelow(t.dir / "course"), std::vector<std::string>{"d0000001/text.html"});
  EXPECT_EQ(MirnHtmlObjC::PageRefersToPlayerClass(vt_test::InternalPath(t.PagePath())), 0);
  // Neither a backup nor an intermediate file of the conversion may stay in the screen folder,
  // since everything there belongs to the course.
  EXPECT_FALSE(fs::exists(t.dir / "course" / "d0000001" / "text.html.old"));
  EXPECT_FALSE(fs::exists(t.dir / "course" / "d0000001" / "text.html.new"));
  EXPECT_EQ(MirnHtmlObjC::PageRefersToPlayerClass(vt_test::InternalPath(t.dir / "missing.html")), -1);
  // The answer is 1 for a page that refers to the class, 0 for one that does not and -1 for one
  // that cannot be read. The template still gives 1, so the conversion worked on the written page
  // and left the template as it was.
  EXPECT_EQ(MirnHtmlObjC::PageRefersToPlayerClass(t.TemplatePath()), 1);
}

// ---- Hostile templates and failures -------------------------------------------------------------

TEST(MirnQuestionPage, HostileTemplatesStayInsideTheCourse) {
  // Much longer than any real tag, to show that the length of a tag is not bound to a fixed
  // buffer.
  const std::string long_tag = "<SPAN title=\"" + std::string(5000, 'x') + "\" tolvexmirn=\"item%s%s%n\">";
  struct Case {
    const char* name;
    std::string tmpl;
    bool ok;
    const char* reference;  // named by the message when the page fails
  };
  const std::vector<Case> cases = {
      {"format %s%s", "<SPAN tolvexmirn=\"item%s%s\">x</SPAN>", true, ""},
      {"format %n", "<SPAN tolvexmirn=\"num%n%n%n\">x</SPAN>", true, ""},
      {"5000-byte tag", long_tag + "x</SPAN>", true, ""},
      {"unterminated element", "a<SPAN tolvexmirn=\"item\">b<B>c", true, ""},
      {"unterminated tag", "a<SPAN tolvexmirn=\"item", true, ""},
      {"lone lead byte", "a<SPAN tolvexmirn=\"item\">\x82", true, ""},
      {"source above the templates", "<IMG SRC=\"../../secret.gif\">", false, "../../secret.gif"},
      {"script target above the course", "<SCRIPT SRC=\"m_11_../../../x.js\"></SCRIPT>", false, "m_11_../../../x.js"},
      {"script target above the course", "<SCRIPT SRC=\"../../m_11_x.js\"></SCRIPT>", false, "../../m_11_x.js"},
      {"absolute source", "<IMG SRC=\"/etc/passwd\">", false, "/etc/passwd"},
      {"drive letter", "<IMG SRC=\"C:\\x.gif\">", false, "c:\\x.gif"},
      {"backslash steps", "<IMG SRC=\"..\\..\\..\\x.gif\">", false, "..\\..\\..\\x.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuestionPageTest t;
    vt_test::WriteFileBytes(t.dir / "secret.gif", "S");
    vt_test::WriteFileBytes(t.dir / "x.js", "S");
    EXPECT_EQ(t.Write(c.tmpl), c.ok);
    // Compared with everything below the test folder, so a copy in an unexpected place would show
    // up, and so would a leftover folder's files from a refused page.
    std::vector<std::string> expected_files = {"templates/screen.html", "secret.gif", "x.js"};
    if (c.ok) {
      expected_files.push_back("course/d0000001/text.html");
      EXPECT_TRUE(t.ui.boxes().empty());
    } else {
      // One refused reference stops the whole page: nothing is written, though the rest of the
      // template could have been.
      EXPECT_EQ(t.page, "(none)");
      ASSERT_EQ(t.ui.boxes().size(), 1u);
      const auto& box = t.ui.boxes()[0];
      EXPECT_EQ(box.caption, Sjis("確認"));
      EXPECT_EQ(box.style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
      // The message names the reference after it has been put into lower case, so "C:\x.gif" is
      // expected as "c:\x.gif".
      EXPECT_EQ(box.text, Sjis("画面テンプレートの参照ファイル(") + c.reference +
                              Sjis(")が画面テンプレートまたは教材のフォルダの外にあるため、コピーできません。"));
    }
    std::sort(expected_files.begin(), expected_files.end());
    EXPECT_EQ(FilesBelow(t.dir.path()), expected_files);
  }
}

TEST(MirnQuestionPage, HostileFormatsAreWrittenAsText) {
  QuestionPageTest t;
  ASSERT_TRUE(t.Write("<SPAN tolvexmirn=\"item%s%s\">x</SPAN><SPAN tolvexmirn=\"num%n\">y</SPAN>"));
  // The format behind "item" is "%s%s": the first placeholder takes the question and the second
  // stays as text. "%n" fits no number, so the counter value is not shown.
  EXPECT_EQ(t.page, Played("<SPAN tolvexmirn=\"item%s%s\">ab1%s</SPAN><SPAN tolvexmirn=\"num%n\">%n</SPAN>"));
  ASSERT_TRUE(t.Write("a<SPAN tolvexmirn=\"item\">b<B>c"));
  // A marked element without its end tag is replaced up to the end of the template, so "b<B>c"
  // disappears and the page ends with the question.
  EXPECT_EQ(t.page, Played("a<SPAN tolvexmirn=\"item\">ab1"));
}

TEST(MirnQuestionPage, FailuresLeaveNoPage) {
  {
    SCOPED_TRACE("template missing");
    QuestionPageTest t;
    // Called directly, because the helper Write would first create the template that has to be
    // missing here.
    EXPECT_FALSE(t.writer.WriteQuestionPage(t.TemplatePath(), t.ScreenFolder(), "q", "s", {}, t.frame, {}, 0, 0, {},
                                            0, "", {}));
    EXPECT_FALSE(fs::exists(t.PagePath()));
  }
  {
    SCOPED_TRACE("referenced file missing");
    QuestionPageTest t;
    EXPECT_FALSE(t.Write("<IMG SRC=\"missing.gif\">"));
    EXPECT_EQ(t.page, "(none)");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    // A file that cannot be found is reported under another caption than a reference that leads
    // out of the folders, where the caption is "確認".
    EXPECT_EQ(t.ui.boxes()[0].caption, "Error");
  }
  {
    SCOPED_TRACE("common folder cannot be made");
    QuestionPageTest t;
    vt_test::WriteFileBytes(t.dir / "templates" / "p.gif", "P");
    // A plain file already has the name of the folder, so the writer cannot make it.
    vt_test::WriteFileBytes(t.dir / "course" / "common", "a file");
    EXPECT_FALSE(t.Write("<IMG SRC=\"p.gif\">"));
    EXPECT_EQ(t.page, "(none)");
    ASSERT_EQ(t.ui.boxes().size(), 1u);
    EXPECT_EQ(t.ui.boxes()[0].text, Sjis("変更先教材のフォルダが作成できません。"));
  }
  {
    SCOPED_TRACE("page cannot be saved, at every step");
    QuestionPageTest t;
    // A page from an earlier run is in place. Every failing round must leave its bytes as they
    // are, so the new page may replace it only once it is complete.
    vt_test::WriteFileBytes(t.PagePath(), "old page");
    for (int n = 1;; ++n) {
      SCOPED_TRACE(n);
      // The same stepping as for the start page: fail step n, switch the failure off before
      // checking, and stop when a save gets through without reaching step n.
      platform::fs::testing::FailWriteStep(n);
      const bool ok = t.Write("<SPAN tolvexmirn=\"item\">x</SPAN>");
      const int steps = platform::fs::testing::WriteStepsTaken();
      platform::fs::testing::FailWriteStep(0);
      if (ok) {
        EXPECT_LT(steps, n);
        EXPECT_EQ(t.page, Played("<SPAN tolvexmirn=\"item\">ab1</SPAN>"));
        break;
      }
      EXPECT_EQ(t.page, "old page");
      ASSERT_LT(n, 50);
    }
  }
  {
    SCOPED_TRACE("screen folder missing");
    QuestionPageTest t;
    fs::remove_all(t.dir / "course" / "d0000001");
    EXPECT_FALSE(t.Write("<P>x</P>"));
    // The writer must not make the screen folder on its own, not even on the way to a failure.
    EXPECT_FALSE(fs::exists(t.dir / "course" / "d0000001"));
  }
}
