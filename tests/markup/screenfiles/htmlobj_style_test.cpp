// Style attributes, link actions, references and the whole-page passes of the page object, on
// small pages held in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pathutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "tests/markup/screenfiles/page_course.h"

using platform::text::Sjis;
using vt_test::PageCourse;

namespace {

// A page of screen `id` of the current course whose tree is read from `text`.
std::unique_ptr<DHtmlObjC> PageFrom(const std::string& text, const std::string& id = "d0000005") {
  auto page = std::make_unique<DHtmlObjC>();
  page->SetId(id);
  // A function that returns a value can't use ASSERT, so a failed parse is recorded as a test
  // failure and the page is still handed back. The tree is built after the parse, and Find and the
  // tests walk that tree.
  EXPECT_TRUE(page->GetML()->Parse(text, ""));
  page->GetML()->BuildTree();
  return page;
}

// The first element of that name in the page.
TAG_NODE* Find(const DHtmlObjC& page, const std::string& name, int skip = 0) {
  for (TAG_NODE* n = page.GetML()->GetRoot(); n != nullptr; n = page.GetML()->NextNode(n)) {
    // Names are compared without regard to case, so "DIV" also finds a div written in small
    // letters. The count in skip drops only on a match, because the earlier conditions stop the
    // expression first: 0 gives the first match, 1 passes over one match and gives the second.
    if (n->kind != 1 && EqualsNoCaseMb(n->name, name) && skip-- == 0) return n;
  }
  // No match gives null. Most tests pass the result straight on, so the element they ask for has
  // to stand in their page text.
  return nullptr;
}

// ---- Styles -------------------------------------------------------------------------------------

TEST(PageStyles, DeclarationsParseIntoLowerCaseNamesAndTrimmedValues) {
  struct Row {
    std::string style;
    StylePairList pairs;
  };
  // Each style is split at its first colon, so "b:c:d" gives the name "b" and the value "c:d".
  // Lower case applies to names alone: "COLOR : Red" becomes "color" with "Red". In the last row
  // the "A" follows a lead byte and so belongs to a double-byte character, which is why it stays a
  // capital while the "X" before it is lowered.
  const std::vector<Row> rows = {
      {"position:absolute;left:10px", {{"position", "absolute"}, {"left", "10px"}}},
      {"position: absolute; left: 10px", {{"position", "absolute"}, {"left", "10px"}}},
      {"  COLOR : Red ;  ", {{"color", "Red"}}},
      {"", {}},
      {"   ", {}},
      {"font-family:" + Sjis("ＭＳ ゴシック") + ", serif", {{"font-family", Sjis("ＭＳ ゴシック") + ", serif"}}},
      // A declaration that says nothing is passed over, and what follows it still counts.
      {"color:; top:5px", {{"top", "5px"}}},
      {"garbage; top:5px; :x; left:1px", {{"top", "5px"}, {"left", "1px"}}},
      {";;top:5px;;", {{"top", "5px"}}},
      {"background-image:url(a.gif); b:c:d", {{"background-image", "url(a.gif)"}, {"b", "c:d"}}},
      // A semicolon ends a declaration; a colon after it starts nothing.
      {"a; b:c", {{"b", "c"}}},
      // A lead byte takes the byte after it, a ";" or a blank too; at the very end it takes the
      // ";" that closes the last declaration.
      {"a:\x83;b; top:1px", {{"a", "\x83;b"}, {"top", "1px"}}},
      {"a:b\x81 ", {{"a", "b\x81 "}}},
      {"color:red\x81", {{"color", "red\x81;"}}},
      {"X\x81" "A:1; TOP:2", {{"x\x81" "A", "1"}, {"top", "2"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    // The list starts with an old pair, so the rows that expect an empty list also prove that
    // ParseStyle replaces what it is given instead of adding to it.
    StylePairList pairs{{"old", "pair"}};
    DHtmlObjC::ParseStyle(row.style, pairs);
    EXPECT_EQ(pairs, row.pairs);
  }
}

// ParseStyle serves as the yardstick here: for the same text, ReadStyleViews has to find the same
// declarations in the same order, but as views into the caller's string with the names left in
// their written case.
TEST(PageStyles, DeclarationViewsAreTheParsedOnesAsWritten) {
  const std::vector<std::string> styles = {"position:absolute;left:10px", "  COLOR : Red ;  ", "", "color:; top:5px",
                                           "garbage; top:5px; :x; left:1px", "a:\x83;b; top:1px", "a:b\x81 ",
                                           "X\x81" "A:1; TOP:2", "font-family:" + Sjis("ＭＳ ゴシック") + ", serif"};
  // The loop variable is a reference to the stored string, so the views read below point into text
  // that outlives them. A view must not be kept longer than the style it was read from.
  for (const std::string& style : styles) {
    SCOPED_TRACE(style);
    StylePairList pairs;
    DHtmlObjC::ParseStyle(style, pairs);
    std::vector<DHtmlObjC::StyleView> views{{"old", "view"}};
    ASSERT_TRUE(DHtmlObjC::ReadStyleViews(style, views));
    // The sizes are asserted, not merely expected, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(views.size(), pairs.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
      // ParseStyle has already lowered its names and a view can't, so the view's name is lowered
      // before the two are compared.
      EXPECT_EQ(ToLowerMb(views[i].name), pairs[i].name);
      EXPECT_EQ(views[i].value, pairs[i].value);
      // The name stands before the value in a declaration, so checking where the name begins and
      // where the value ends is enough to show that both lie within the original text and are not
      // copies.
      EXPECT_TRUE(views[i].name.data() >= style.data() && views[i].value.data() + views[i].value.size() <= style.data() + style.size());
    }
  }
  // The one style whose reading needs the closing ";" as a trail byte is left to ParseStyle.
  std::vector<DHtmlObjC::StyleView> views;
  // ParseStyle reads this value as "red", the lead byte and a ";" that the text itself does not
  // hold. No view could cover that last byte, so the call reports false.
  EXPECT_FALSE(DHtmlObjC::ReadStyleViews("color:red\x81", views));
}

TEST(PageStyles, RewritingAStyleKeepsEveryDeclarationThatSaysSomething) {
  PageCourse course;
  auto page = PageFrom(R"~(<HTML><BODY><DIV ID=a STYLE="COLOR: red; broken; top: 5px; :; left:1px"></DIV></BODY></HTML>)~");
  TAG_NODE* div = Find(*page, "DIV");
  // Looking up a property ignores the case of its name, and the declarations after "broken" are
  // still found.
  EXPECT_EQ(page->GetStyle(div, "TOP"), "5px");
  EXPECT_EQ(page->GetStyle(div, "Left"), "1px");
  // Setting a property that is already there changes its value in place and keeps the order. The
  // whole attribute is written anew, so "broken" and the lone ":" disappear from it.
  page->SetStyle(div, "color", "#FF0000");
  // The attribute keeps its written name; the style is written back normalised.
  std::string name;
  int has_value = 0, quoted = 0;
  // Attributes are counted from zero: ID is 0 and STYLE is 1. Reading by position also returns the
  // name as written, which a lookup by name would not show.
  EXPECT_EQ(page->GetML()->GetAttributeAt(div, 1, name, &has_value, &quoted), "color:#FF0000; top:5px; left:1px");
  EXPECT_EQ(name, "STYLE");
  EXPECT_EQ(quoted, 1);
  // A property that is not there yet is added at the end with its name as the caller wrote it. It
  // turns into "z-index" at the next rewrite, here the removal of TOP.
  page->SetStyle(div, "Z-Index", "3");
  EXPECT_EQ(page->GetML()->GetAttribute(div, "style"), "color:#FF0000; top:5px; left:1px; Z-Index:3");
  // Every rewrite normalises the names.
  page->RemoveStyle(div, "TOP");
  EXPECT_EQ(page->GetML()->GetAttribute(div, "style"), "color:#FF0000; left:1px; z-index:3");
  // Removing a property that is not in the style leaves the text as it was.
  page->RemoveStyle(div, "nothing");
  EXPECT_EQ(page->GetML()->GetAttribute(div, "style"), "color:#FF0000; left:1px; z-index:3");
  // A null element is accepted: setting does nothing that the test can see, and reading gives an
  // empty string.
  page->SetStyle(nullptr, "a", "b");
  EXPECT_EQ(page->GetStyle(nullptr, "a"), "");
}

TEST(PageStyles, RemovingFromAnElementWithoutStyleWritesAnEmptyStyle) {
  PageCourse course;
  auto page = PageFrom("<HTML><BODY><P>x</P></BODY></HTML>");
  TAG_NODE* p = Find(*page, "P");
  page->RemoveStyle(p, "color");
  // Both flags start at 0, so the 1s checked below can only come from the call. They tell an
  // attribute written with an empty quoted value from one that is absent or has no value, since
  // the returned text is "" either way.
  int has_value = 0, quoted = 0;
  EXPECT_EQ(page->GetML()->GetAttribute(p, "style", &has_value, &quoted), "");
  EXPECT_EQ(has_value, 1);
  EXPECT_EQ(quoted, 1);
  // The page counts as modified after the call, although there was no declaration to take away.
  EXPECT_TRUE(page->GetML()->IsModified());
}

TEST(PageStyles, InheritedStylesStopBeforeBodyUnlessAskedToGoOn) {
  PageCourse course;
  auto page = PageFrom(
      R"~(<HTML style="font-size:9px"><BODY style="color:#111111; font-size:12px"><DIV style="color:#222222">)~"
      R"~(<SPAN style="font-weight:bold">t</SPAN></DIV></BODY></HTML>)~");
  const TAG_NODE* span = Find(*page, "SPAN");
  struct Row {
    const char* property;
    bool include;
    bool past_body;
    const char* value;
  };
  // The flag include says whether the element's own style is read, and past_body whether the
  // search may go on to BODY. From the SPAN, "color" stops at the DIV with #222222 and never gets
  // to BODY's #111111. "font-size" is set on no element below BODY, so it is empty until past_body
  // is true, and then BODY's 12px is found before the 9px of HTML.
  const Row rows[] = {
      {"font-weight", true, false, "bold"},   {"font-weight", false, false, ""},
      {"color", true, false, "#222222"},      {"color", false, true, "#222222"},
      {"font-size", true, false, ""},         {"font-size", true, true, "12px"},
      {"font-family", true, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.property);
    EXPECT_EQ(page->GetInheritedStyle(span, row.property, row.include, row.past_body), row.value);
  }
  // When the search starts at BODY itself, BODY's own colour is still held back unless past_body
  // is set, even with include true. A null element gives an empty string.
  EXPECT_EQ(page->GetInheritedStyle(page->GetBodyNode(), "color", true, false), "");
  EXPECT_EQ(page->GetInheritedStyle(nullptr, "color", true, true), "");
}

// ---- References ---------------------------------------------------------------------------------

TEST(PageReferences, ReferencesResolveInsideTheCourseOnly) {
  PageCourse course;
  auto page = PageFrom("<HTML><BODY></BODY></HTML>", "d0000003");
  const std::string folder = page->GetPageFolder();
  // The expected paths below are built from this folder, so an empty one would make the rows
  // meaningless and the test stops here.
  ASSERT_FALSE(folder.empty());
  struct Row {
    std::string value;
    std::string path;
  };
  // What counts is where the whole path ends up, not how many ".." it holds.
  // "../COMMON/../d0000001/b.gif" goes up to the course, into a folder, back and into another, so
  // it stays inside. "../common/../../a.gif" goes up once more than that, leaves the course and
  // resolves to an empty string. A web address passes through unchanged.
  const std::vector<Row> rows = {
      {"../common/a.gif", course.Folder() + "common\\a.gif"},
      {"../COMMON/../d0000001/b.gif", course.Folder() + "d0000001\\b.gif"},
      {"a.gif", folder + "a.gif"},
      {"sub/../a.gif", folder + "a.gif"},
      {"..\\common\\a.gif", NormalizePath(folder + "..\\common\\a.gif")},
      {"http://example.com/x.gif", "http://example.com/x.gif"},
      {"", ""},
      // Out of the course, however the way is written.
      {"../../other/a.gif", ""},
      {"../common/../../a.gif", ""},
      {"..\\..\\x.gif", ""},
      {"a/../../../x.gif", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    // Paths are compared without regard to case, while the reverse direction below is compared
    // exactly.
    EXPECT_TRUE(EqualsNoCaseMb(page->ResolveReference(row.value), row.path)) << page->ResolveReference(row.value);
  }

  // This is the way back, from a full path to the text put into a page. A file in the page's own
  // folder becomes a bare name, one elsewhere in the course gets "../" and forward slashes, and
  // anything outside stays as it is. A blank in the name is not escaped.
  const std::vector<Row> written = {
      {folder + "obj00001.gif", "obj00001.gif"},
      {course.Folder() + "common\\a b.gif", "../common/a b.gif"},
      {course.Folder() + "d0000001\\x.gif", "../d0000001/x.gif"},
      {"\\elsewhere\\a.gif", "\\elsewhere\\a.gif"},
      {"https://example.com/a.gif", "https://example.com/a.gif"},
  };
  for (const Row& row : written) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(page->MakeRelativeReference(row.value), row.path);
  }
}

// The folder a reference is confined to follows the course and the page's place as they are at
// each call: one page object asks again after the course closed, reopened or the page moved.
TEST(PageReferences, TheConfiningFolderFollowsTheCourseAndThePagesPlace) {
  PageCourse course;
  auto page = PageFrom("<HTML><BODY></BODY></HTML>", "d0000003");
  const std::string folder = page->GetPageFolder();
  ASSERT_FALSE(folder.empty());
  // Beside the page's folder, inside the course: kept while the course is open.
  const std::string beside = NormalizePath(folder + "..\\x.gif");
  // The course's file is remembered here so that the steps can open the same course again after it
  // was closed.
  const std::string cap = course.Cap();
  struct Step {
    const char* what;
    std::string course_cap;  // "" closes the course
    std::string page_path;   // "" leaves the page where it is
    std::string path;
  };
  // The steps build on each other, so their order matters: a page that was moved stays there until
  // a later step moves it again. In the fourth step the course is open but "..\x.gif" leads from
  // \elsewhere\t1 to \elsewhere, which is outside the course, so nothing comes back.
  const std::vector<Step> steps = {
      {"inside the open course", cap, "", beside},
      {"the course closed", "", "", ""},
      {"the course open again", cap, "", beside},
      {"the page moved out of the course", cap, "\\elsewhere\\t1\\text.html", ""},
      {"the page back in the course", cap, folder + "text.html", beside},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Opening a course has to succeed. For the empty path that closes it, the result of the call
    // is not looked at.
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(step.course_cap) || step.course_cap.empty());
    if (!step.page_path.empty()) page->SetFullPath(step.page_path);
    EXPECT_TRUE(EqualsNoCaseMb(page->ResolveReference("..\\x.gif"), step.path)) << page->ResolveReference("..\\x.gif");
  }
}

TEST(PageReferences, WithoutACourseACourseReferenceResolvesToNothing) {
  // No PageCourse is made in this test, because it needs a state in which no course is open.
  DHtmlObjC page;
  page.SetFullPath("\\templates\\t1\\text.html");
  EXPECT_EQ(page.ResolveReference("../common/a.gif"), "");
  // With no course, the page's own folder is the limit: a file in it resolves, while "../t2/a.gif"
  // is refused although it only leads to the neighbouring folder.
  EXPECT_EQ(page.ResolveReference("a.gif"), "\\templates\\t1\\a.gif");
  EXPECT_EQ(page.ResolveReference("../t2/a.gif"), "");
}

TEST(PageReferences, BackgroundsFallBackFromStyleToAttributes) {
  PageCourse course;
  struct Row {
    const char* what;
    std::string body;
    int kind;
    COLORREF color;
    std::string image;
    int repeat;
    bool below_page = true;  // the image is taken relative to the page's folder
  };
  // The style is asked first and the attribute is the fallback. "#0a0B0c" is read as 10, 11, 12
  // whatever the case of its digits; in "#fa0" each digit is doubled to ff, aa, 00, which gives
  // 255, 170, 0. An image without a repeat word gets 3 and "no-repeat" gives 0. When the style's
  // image leads out of the course, the background attribute takes its place, so "b.gif" is
  // expected there.
  const std::vector<Row> rows = {
      {"style colour", R"~(<BODY style="background-color:#0a0B0c" bgcolor="#ffffff">)~", 1, RGB(10, 11, 12), "", 0},
      {"three-digit colour", R"~(<BODY style="background-color:#fa0">)~", 1, RGB(255, 170, 0), "", 0},
      {"style image", R"~(<BODY style="background-image:url(a.gif)   ; background-repeat:no-repeat">)~", 2, 0,
       "a.gif", 0},
      {"image repeated without a word", R"~(<BODY style="background-image:url(a.gif)">)~", 2, 0, "a.gif", 3},
      {"URL( in capitals is not read", R"~(<BODY style="background-image:URL(a.gif)" bgcolor="#000001">)~", 1,
       RGB(0, 0, 1), "", 0},
      {"colour name", R"~(<BODY style="background-color:red" bgcolor="blue">)~", 0, 0, "", 0},
      {"image outside the course", R"~(<BODY style="background-image:url(../../../etc/x.gif)" background="b.gif">)~",
       2, 0, "b.gif", 3},
      // A value that is not taken relative to the page is kept as written.
      {"attribute image", R"~(<BODY background="../common/b.gif">)~", 2, 0, "../common/b.gif", 3, false},
      {"nothing", "<BODY>", 0, 0, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string file = "d0000004/text.html";
    // Each row overwrites the same file, and a new page object loads it, so nothing of the row
    // before can remain in the page.
    vt_test::WriteFileBytes(course / file, "<HTML>\r\n" + row.body + "\r\n</BODY>\r\n</HTML>\r\n");
    DHtmlObjC page;
    page.SetId("d0000004");
    ASSERT_TRUE(page.Load());
    BACKGROUND_INFO background;
    page.GetBackground(background);
    EXPECT_EQ(background.kind, row.kind);
    // The colour is compared only for kind 1, and the image with its repeat value only for kind 2;
    // for other kinds these fields are not part of what is tested.
    if (row.kind == 1) {
      EXPECT_EQ(background.color, row.color);
    }
    if (row.kind == 2) {
      // An image from the style, or a plain file name from the attribute, comes back with the
      // page's folder in front. The row that sets below_page to false expects the text of the
      // attribute itself.
      EXPECT_EQ(background.image, row.below_page ? page.GetPageFolder() + row.image : row.image);
      EXPECT_EQ(background.repeat, row.repeat);
    }
  }
}

// ---- Link actions -------------------------------------------------------------------------------

TEST(PageLinks, TheFivePlayerCallFormsParseIntoClickAreas) {
  PageCourse course;
  auto page = PageFrom("<HTML><BODY></BODY></HTML>", "d0000003");
  const std::string folder = page->GetPageFolder();
  // The defaults let a row name just the fields its call fills. Fields left out are expected to be
  // empty or zero, apart from the target and the address, which are compared with other values
  // below.
  struct Row {
    std::string call;
    int option;
    std::string target = {};
    std::string url = {};
    int width = 0, height = 0;
    std::string file = {};
    int external = 0;
    std::string tag_name = {};
    DataUnitList attributes = {};
  };
  // Option 1 is an answer, 2 a window, 3 any other call and 0 no action. An unknown call such as
  // frameJump still gives 3, and so does an audioPlay whose file lies outside the course, but both
  // leave the file empty. That is also why "clickanswer" in small letters gives 3, not 1. A size
  // that is not given stays 0, as the width in 'height=50'. A file from execWinObject is marked
  // external, one from audioPlay or imageChange is not.
  const std::vector<Row> rows = {
      {"ClickAnswer('A1')", 1, "A1"},
      {"  ClickAnswer ( 'B' , 'x')", 1, "B"},
      {R"~(JavaScript:window.open("http://example.com/p.html","","width=320,height=240"))~", 2, "", "http://example.com/p.html",
       320, 240},
      {R"~(javascript:WINDOW.OPEN('p.html','w','height=50'))~", 2, "", "p.html", 0, 50},
      {"JavaScript:window.open()", 2},
      {"audioPlay('../common/s.wav')", 3, "", "", 0, 0, course.Folder() + "common\\s.wav", 0},
      {"execWinObject('movie','m.mpg')", 3, "", "", 0, 0, folder + "m.mpg", 1},
      {"execWinObject('others','http://example.com/x.pdf')", 3, "", "", 0, 0, "http://example.com/x.pdf", 1},
      {R"~(imageChange('img1','<IMG SRC="b.gif" WIDTH=10 alt>'))~", 3, "", "", 0, 0, folder + "b.gif", 0, "IMG",
       {{"SRC", "b.gif"}, {"WIDTH", "10"}, {"alt", ""}}},
      {"frameJump('x')", 3},
      {"audioPlay('../../outside.wav')", 3},
      {"audioPlay()", 3},
      // The name of the answer call is matched exactly, and it needs its argument.
      {"clickanswer('x')", 3},
      {"ClickAnswer()", 0},
      {"", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    ClickAreaInfoC area(1);
    // A known old target shows that only an answer call writes this field; after the other calls
    // it must still read "old".
    area.SetTarget("old");
    page->ParseLinkAction(row.call, 1, area);
    EXPECT_EQ(area.GetOption(), row.option);
    EXPECT_EQ(area.GetTarget(), row.option == 1 ? row.target : "old");
    std::string url, file, default_url;
    int underline = 0, external = 0;
    // An untouched area supplies the address to expect whenever the call opens no window, so the
    // test does not depend on what that default is.
    ClickAreaInfoC(1).GetUrl(default_url, underline);
    area.GetUrl(url, underline);
    EXPECT_EQ(url, row.option == 2 ? row.url : default_url);
    EXPECT_EQ(area.GetWindowWidth(), row.width);
    EXPECT_EQ(area.GetWindowHeight(), row.height);
    area.GetObjectFile(file, underline, external);
    EXPECT_TRUE(EqualsNoCaseMb(file, row.file)) << file;
    // The external mark is checked only when the call yielded a file.
    if (!row.file.empty()) {
      EXPECT_EQ(external, row.external);
    }
    EXPECT_EQ(area.GetTag().name, row.tag_name);
    EXPECT_EQ(area.GetTag().attributes, row.attributes);
  }

  // A page without a path reads no action.
  DHtmlObjC pathless;
  ClickAreaInfoC area(1);
  // The same call gives option 1 on a page that has a path, in the first row above.
  pathless.ParseLinkAction("ClickAnswer('A1')", 1, area);
  EXPECT_EQ(area.GetOption(), 0);
}

// Generated calls escape "'" and "\" in their single-quoted texts; any other backslash, and the
// 0x5C trail byte of a double-byte character, is read as it stands, so older pages read unchanged.
TEST(PageLinks, EscapedQuotesAndBackslashesReadBack) {
  PageCourse course;
  auto page = PageFrom("<HTML><BODY></BODY></HTML>", "d0000003");
  // The second byte of this character has the same value as a backslash, so a reader going byte by
  // byte would take it for the start of an escape.
  const std::string hyou = "\x95\x5C";
  struct Row {
    std::string call;
    int option;
    std::string text;  // the answer text, or the object file's name
  };
  // The fifth row shows why characters must be read whole. Its bytes are 95 5C 5C 27 and then "x":
  // the first 5C belongs to the character, and the second one escapes the quote. Pairing the two
  // 5C bytes instead would leave the quote bare and end the text too early. In 'C:\temp\x' no
  // backslash stands before a quote or another backslash, so both are kept. A text whose quote is
  // never closed gives no action.
  const std::vector<Row> rows = {
      {R"~(ClickAnswer('it\'s'))~", 1, "it's"},
      {R"~(ClickAnswer('a\\b'))~", 1, "a\\b"},
      {R"~(ClickAnswer('C:\temp\x'))~", 1, "C:\\temp\\x"},
      {"ClickAnswer('" + hyou + "')", 1, hyou},
      {"ClickAnswer('" + hyou + "\\'x')", 1, hyou + "'x"},
      {R"~(ClickAnswer('open)~", 0, ""},
      {R"~(audioPlay('it\'s.wav'))~", 3, "it's.wav"},
      {R"~(execWinObject('audio','a\'b.wav'))~", 3, "a'b.wav"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    ClickAreaInfoC area(1);
    page->ParseLinkAction(row.call, 1, area);
    EXPECT_EQ(area.GetOption(), row.option);
    // The row with option 0 has no text to compare, so it ends with the check of the option.
    if (row.option == 1) {
      EXPECT_EQ(area.GetTarget(), row.text);
    } else if (row.option == 3) {
      std::string file;
      int underline = 0, external = 0;
      area.GetObjectFile(file, underline, external);
      EXPECT_TRUE(EqualsNoCaseMb(file, page->GetPageFolder() + row.text)) << file;
    }
  }
}

TEST(PageLinks, TagTextsReadTheirAttributes) {
  TAG_UNIT tag;
  tag.name = "old";
  // An empty text returns at once and leaves the caller's tag as it was, unlike a text without a
  // tag, which clears it further down.
  EXPECT_EQ(DHtmlObjC::ParseTagAttributes("", "SRC", &tag), "");
  EXPECT_EQ(tag.name, "old");
  // The wanted attribute is found without regard to case and the first one wins, so "SRC" gives
  // a.gif and not b.gif. The tag still receives both, in order and with their names as written.
  EXPECT_EQ(DHtmlObjC::ParseTagAttributes(R"~(<img src='a.gif' Src="b.gif" border=0>)~", "SRC", &tag), "a.gif");
  EXPECT_EQ(tag.name, "img");
  EXPECT_EQ(tag.attributes, (DataUnitList{{"src", "a.gif"}, {"Src", "b.gif"}, {"border", "0"}}));
  // The tag may be null when only the value is wanted. An attribute without a value reads as an
  // empty string, the same as one that is absent.
  EXPECT_EQ(DHtmlObjC::ParseTagAttributes("<img alt src>", "src", nullptr), "");
  EXPECT_EQ(DHtmlObjC::ParseTagAttributes("no tag", "src", &tag), "");
  EXPECT_EQ(tag.name, "");
  EXPECT_TRUE(tag.attributes.empty());
}

// ---- Containers for frames -----------------------------------------------------------------------

// The elements below `parent`: each name in upper case, a FORM with its NAME in parentheses and its
// content in brackets, `mark` followed by "*".
std::string Outline(const DHtmlObjC& page, const TAG_NODE* parent, const TAG_NODE* mark) {
  std::string out;
  for (const auto& child : parent->children) {
    // Nodes of kind 1 are passed over before the comma is added, so they leave no empty places in
    // the outline.
    if (child->kind == 1) continue;
    if (!out.empty()) out += ",";
    out += ToUpperMb(child->name);
    // The mark is compared by address, which tells the new DIV from others of the same name.
    if (child.get() == mark) out += "*";
    // Only a FORM is opened up; what stands inside a DIV or any other element does not appear in
    // the outline.
    if (EqualsNoCaseMb(child->name, "FORM")) {
      out += "(" + page.GetML()->GetAttribute(child.get(), "NAME") + ")[" + Outline(page, child.get(), mark) + "]";
    }
  }
  return out;
}

TEST(PageContainers, NewFormsAndFrameDivsTakeTheirPlacesAmongFormsAndPlayer) {
  PageCourse course;
  struct Row {
    const char* body;
    int kind;
    const char* outline;  // of BODY after the call
  };
  // For a message or pass form the children of BODY are searched from the end. In the first row
  // the player is met first, so the new form goes right before it; in the third the form x is met
  // first, so the new one goes right after it and before the P. With neither present it becomes
  // the last child. When the form already exists, only a DIV is added to it.
  const Row rows[] = {
      // A new form goes after the last form, unless the player comes first from the end.
      {"<FORM NAME=answercolumn></FORM><APPLET TolvexCAI=S></APPLET>", kPageFormMessage,
       "FORM(answercolumn)[],FORM(messagecolumn)[DIV*],APPLET"},
      {"<FORM NAME=answercolumn></FORM><APPLET TolvexCAI=s></APPLET><DIV ID=z></DIV>", kPageFormPass,
       "FORM(answercolumn)[],FORM(pass)[DIV*],APPLET,DIV"},
      {"<APPLET TolvexCAI=S></APPLET><FORM NAME=x></FORM><P></P>", kPageFormPass,
       "APPLET,FORM(x)[],FORM(pass)[DIV*],P"},
      {"<DIV ID=a></DIV><FORM NAME=answercolumn></FORM><DIV ID=b></DIV><APPLET TolvexCAI=S></APPLET>", kPageFormMessage,
       "DIV,FORM(answercolumn)[],DIV,FORM(messagecolumn)[DIV*],APPLET"},
      {"<DIV ID=a></DIV>", kPageFormMessage, "DIV,FORM(messagecolumn)[DIV*]"},
      // Only the marked applet is the player.
      {"<APPLET></APPLET>", kPageFormMessage, "APPLET,FORM(messagecolumn)[DIV*]"},
      // An existing form is used, its name compared case aside.
      {"<FORM NAME=MessageColumn><DIV></DIV></FORM><FORM NAME=x></FORM>", kPageFormMessage,
       "FORM(MessageColumn)[DIV,DIV*],FORM(x)[]"},
      {"<FORM NAME=pass></FORM><APPLET TolvexCAI=S></APPLET>", kPageFormPass, "FORM(pass)[DIV*],APPLET"},
      // Other frames go into the answer form, before the player when it stands there, else into
      // BODY; the answer form is never made.
      {"<FORM NAME=answercolumn><DIV></DIV><APPLET TolvexCAI=S></APPLET></FORM>", kPageFormAnswer,
       "FORM(answercolumn)[DIV,DIV*,APPLET]"},
      {"<FORM NAME=answercolumn></FORM><APPLET TolvexCAI=S></APPLET>", kPageFormAnswer,
       "FORM(answercolumn)[DIV*],APPLET"},
      {"<DIV></DIV><APPLET TolvexCAI=S></APPLET><P></P>", kPageFormAnswer, "DIV,DIV*,APPLET,P"},
      {"<FORM NAME=messagecolumn></FORM>", 7, "FORM(messagecolumn)[],DIV*"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    // MakeForm changes the tree, so each row gets a page of its own.
    auto page = PageFrom(std::string("<HTML><BODY>") + row.body + "</BODY></HTML>");
    // The call returns the new DIV that is to hold the frame, not the form around it.
    TAG_NODE* div = page->MakeForm(row.kind);
    ASSERT_NE(div, nullptr);
    EXPECT_TRUE(EqualsNoCaseMb(div->name, "DIV"));
    EXPECT_EQ(Outline(*page, page->GetBodyNode(), div), row.outline);
  }
  // Without a BODY there is no place for the DIV and the call returns null.
  EXPECT_EQ(PageFrom("<HTML><HEAD></HEAD></HTML>")->MakeForm(kPageFormAnswer), nullptr);
}

// ---- Whole-page lists and marks -----------------------------------------------------------------

TEST(PageLists, FrameDivsFilesAndImagesAreListed) {
  PageCourse course;
  auto page = PageFrom(Sjis(
      R"~(<HTML><BODY><DIV ID=t1>a<RUBY><RB>漢</RB><RP>(</RP><RT>かん</RT><RP>)</RP></RUBY>b<DIV ID=inner>c</DIV></DIV>)~"
      R"~(<DIV>no id</DIV><DIV ID=empty><IMG SRC="p.png"></DIV><DIV ID=i2><IMG></DIV>)~"
      R"~(<APPLET archive="corvix.jar" CODE="x.class"></APPLET><APPLET archive="other.jar" CODEBASE="../common"></APPLET>)~"
      R"~(<APPLET CODE="y.class"></APPLET><APPLET></APPLET><A HREF="p.html">l</A><IFRAME SRC="f.html"></IFRAME>)~"
      R"~(<EMBED SRC=""></BODY></HTML>)~"));
  DHtmlObjC::NodeList nodes;
  StringList texts;
  // The last argument decides whether the ruby reading is left out: false keeps "(かん)" after its
  // character, true drops it together with the brackets. The inner DIV adds its "c" to the text of
  // t1 and gets no entry of its own. A DIV without an ID, or with no text in it, is not listed.
  page->ListFrameDivs(nodes, texts, false);
  EXPECT_EQ(texts, (StringList{Sjis("a漢(かん)bc")}));
  page->ListFrameDivs(nodes, texts, true);
  EXPECT_EQ(texts, (StringList{Sjis("a漢bc")}));
  // One node after two calls shows that the lists are replaced each time. Nodes and texts go
  // together by index.
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(page->GetML()->GetAttribute(nodes[0], "ID"), "t1");

  StringList files;
  page->ListLinkedFiles(files);
  // An applet is listed by its archive, with CODEBASE in front when there is one, or else by its
  // CODE. The applet with corvix.jar is left out entirely, its CODE included. Elements with no
  // file name or an empty one add nothing.
  EXPECT_EQ(files, (StringList{"p.png", "../common/other.jar", "y.class", "p.html", "f.html"}));

  StringList sources;
  // The same node list now receives the images themselves, not the DIVs around them. The IMG
  // without a SRC is not listed.
  page->ListFrameImages(nodes, sources);
  EXPECT_EQ(sources, (StringList{"p.png"}));
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0], Find(*page, "IMG"));
}

TEST(PageLists, MarkedDivsCarryTheirInheritedFontsInANewSpan) {
  PageCourse course;
  auto page = PageFrom(
      R"~(<HTML><BODY style="font-family:A; font-size:9px"><FORM style="color:#010101"><DIV ID=d style="color:#020202">)~"
      R"~(x<B>y</B></DIV></FORM><IMG SRC="a.gif"><P>p</P></BODY></HTML>)~");
  // An image takes the mark on itself, while a DIV further down gets a new SPAN inside it that
  // carries the mark.
  EXPECT_TRUE(page->MarkMirnElement(Find(*page, "IMG"), "v1"));
  EXPECT_EQ(page->GetML()->GetAttribute(Find(*page, "IMG"), "TolvexMIRN"), "v1");
  TAG_NODE* div = Find(*page, "DIV");
  EXPECT_TRUE(page->MarkMirnElement(div, "v2"));
  // The SPAN must be the sole child, which means the DIV's former content was moved into it; "xy"
  // below confirms that text and B element are both there.
  ASSERT_EQ(div->children.size(), 1u);
  TAG_NODE* span = div->children[0].get();
  EXPECT_EQ(span->name, "SPAN");
  // Each property comes from the nearest element that sets it, BODY included: the colour is the
  // DIV's #020202 and not the form's #010101, while font and size come from BODY.
  EXPECT_EQ(page->GetML()->GetAttribute(span, "style"), "font-family:A; color:#020202; font-size:9px");
  EXPECT_EQ(page->GetML()->GetAttribute(span, "TolvexMIRN"), "v2");
  EXPECT_EQ(page->GetSubtreeText(span), "xy");
  // Other elements, such as a P, and a null element are refused.
  EXPECT_FALSE(page->MarkMirnElement(Find(*page, "P"), "v"));
  EXPECT_FALSE(page->MarkMirnElement(nullptr, "v"));
}

TEST(PageLists, AnswerControlsAreMarkedByTheirAnswerForm) {
  PageCourse course;
  const std::string text =
      R"~(<HTML><BODY><DIV ID=r><SPAN><INPUT TYPE="Radio" VALUE=a>a</SPAN></DIV>)~"
      R"~(<DIV ID=c><SPAN></SPAN><INPUT TYPE=checkbox VALUE=b>b</DIV>)~"
      R"~(<DIV ID=s><SELECT><OPTION>x</OPTION></SELECT></DIV>)~"
      R"~(<DIV ID=k1><SPAN><A HREF="#" onClick="clickanswer('1')">k</A></SPAN></DIV>)~"
      R"~(<DIV ID=k2><IMG SRC="m.gif" usemap="#m"><MAP NAME=m><AREA href="JAVASCRIPT:ClickAnswer('2')"></MAP></DIV>)~"
      R"~(<DIV ID=k3><A HREF="#" onClick="audioPlay('s.wav')">k</A></DIV></BODY></HTML>)~";
  struct Row {
    int kind;
    bool result;
    StringList marked;  // ids of the DIVs around the marked elements
  };
  // The number picks which controls are marked: 0 radio buttons, 1 check boxes, 2 and 4 lists, 7
  // click answers. For 7, a link's onClick and an area of a map both count, whatever the case of
  // the call, but k3 does not because it plays a sound. 5 and 10 succeed without marking anything,
  // and the remaining numbers fail.
  const std::vector<Row> rows = {
      {0, true, {"r"}}, {1, true, {"c"}}, {2, true, {"s"}}, {4, true, {"s"}}, {7, true, {"k1", "k2"}},
      {5, true, {}},    {10, true, {}},   {6, false, {}},   {8, false, {}},   {-1, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // Marks stay in the tree, so a page shared between the rows would show those of earlier ones.
    auto page = PageFrom(text);
    EXPECT_EQ(page->MarkAnswerControls(row.kind, "m"), row.result);
    StringList marked;
    for (TAG_NODE* n = page->GetML()->GetRoot(); n != nullptr; n = page->GetML()->NextNode(n)) {
      if (page->GetML()->FindAttribute(n, "TolvexMIRN") < 0) continue;
      // The climb to the surrounding DIV starts at the marked element itself and goes up through
      // its parents, so the test names places by ID and does not depend on which element carries
      // the mark.
      const TAG_NODE* div = n;
      while (div != nullptr && !EqualsNoCaseMb(div->name, "DIV")) div = div->parent;
      ASSERT_NE(div, nullptr);
      marked.push_back(page->GetML()->GetAttribute(div, "ID"));
    }
    EXPECT_EQ(marked, row.marked);
  }
  DHtmlObjC empty;
  // 5 succeeds on a page that was read, so the false here comes from the page having no content.
  EXPECT_FALSE(empty.MarkAnswerControls(5, "m"));
}

TEST(PageLists, AnswerChoicesOfAnOlderPageAreCollected) {
  PageCourse course;
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000002");
  ASSERT_TRUE(page);
  std::vector<StringList> choices{{"old"}};
  page->CollectAnswerChoices(choices);
  // Two groups are left after the call, so the old entry was thrown away. The texts of the first
  // group end in a line feed and those of the second do not.
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0], (StringList{Sjis("りんご\n"), Sjis("みかん\n")}));
  EXPECT_EQ(choices[1], (StringList{Sjis("赤"), Sjis("あお")}));

  // A group is collected from the SPAN marked "AC" and from the DIV whose SPAN carries another
  // mark, but not from the list inside the table. The second OPTION is never closed and is still
  // read as "b".
  auto marked = PageFrom(
      R"~(<HTML><BODY><P><SPAN TolvexCAI="AC"><SELECT><OPTION>a</OPTION><OPTION>b</SELECT></SPAN></P>)~"
      R"~(<DIV><SPAN TolvexCAI="x"><INPUT TYPE=radio>no</SPAN></DIV><TABLE><TR><TD><SELECT><OPTION>t</OPTION></SELECT></TD></TR></TABLE>)~"
      R"~(</BODY></HTML>)~");
  marked->CollectAnswerChoices(choices);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0], (StringList{"a", "b"}));
  EXPECT_EQ(choices[1], (StringList{"no"}));
}

// The answer items that learning control refers to: the values of each radio or check box name
// (one answer even when its buttons lie apart), the option values of each list (the text where an
// option has no value), the click answers of each map; empty items and answers are left out.
TEST(PageLists, AnswerItemsAreListedOnePerAnswer) {
  struct Row {
    const char* name;
    std::string page;
    std::vector<StringList> expected;
  };
  // In the first row q1 and Q1 count as one name, so the button in the third DIV joins the first
  // answer: yes, no, maybe. The empty value of q2 is dropped and leaves "x" alone. An option
  // without a VALUE gives its text, "two", and the list without options gives no answer. Answers
  // come in the order in which they first appear in the page, whatever their kind.
  const std::vector<Row> rows = {
      {"radio choices by name",
       R"~(<HTML><BODY><DIV ID=a><INPUT TYPE=radio NAME=q1 VALUE="yes">Yes<INPUT TYPE=Radio NAME=q1 VALUE=no>No</DIV>)~"
       R"~(<DIV ID=b><INPUT TYPE=checkbox NAME=q2 VALUE=x><INPUT TYPE=checkbox NAME=q2 VALUE=""></DIV>)~"
       R"~(<DIV ID=c><INPUT TYPE=radio NAME=Q1 VALUE=maybe></DIV></BODY></HTML>)~",
       {{"yes", "no", "maybe"}, {"x"}}},
      {"option values",
       R"~(<HTML><BODY><SELECT NAME=s><OPTION VALUE=v1>one</OPTION><OPTION>two</OPTION></SELECT>)~"
       R"~(<SELECT NAME=e></SELECT></BODY></HTML>)~",
       {{"v1", "two"}}},
      {"map areas",
       R"~(<HTML><BODY><IMG SRC=m.gif USEMAP="#m"><MAP NAME=m><AREA HREF="javaScript:ClickAnswer('left')">)~"
       R"~(<AREA HREF="javascript:audioPlay('s.wav')"><AREA HREF="JAVASCRIPT:ClickAnswer('right')"></MAP></BODY></HTML>)~",
       {{"left", "right"}}},
      {"page order", R"~(<HTML><BODY><MAP NAME=m><AREA HREF="javaScript:ClickAnswer('k')"></MAP>)~"
                     R"~(<INPUT TYPE=radio NAME=r VALUE=a><SELECT><OPTION VALUE=o></SELECT></BODY></HTML>)~",
       {{"k"}, {"a"}, {"o"}}},
      {"no answers", R"~(<HTML><BODY><INPUT TYPE=text NAME=t VALUE=typed></BODY></HTML>)~", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto page = PageFrom(row.page);
    // The stale entry has to be gone afterwards, which matters most in the last row, where the
    // expected list is empty.
    std::vector<StringList> answers{{"stale"}};
    page->ListAnswerItems(answers);
    EXPECT_EQ(answers, row.expected);
  }
  DHtmlObjC empty;
  std::vector<StringList> none{{"stale"}};
  // A page that has read nothing also empties the caller's list; it does not return early and
  // leave the old entry behind.
  empty.ListAnswerItems(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
