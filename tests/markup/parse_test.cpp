/*
 * Checks how MLManagerC reads markup text into a tree, and how it reads single tags and converts
 * entities. Most tests parse a text, build the tree and compare its dump, a compact one-line
 * notation, with the expected string; the read result adds where and why the reading stopped. The
 * same input is often read twice, once from a copy the manager keeps and once from bytes handed
 * over to it, since the second way writes changed texts over its own input. Order matters: the
 * mode is set before the parse, and BuildTree runs before a dump. Further tests stress depth, size
 * and sheer numbers of tags.
 */
#include <gtest/gtest.h>

#include <string>

#include "markup/mlmanager.h"
#include "markup_dump.h"
#include "platform/text/cp932.h"

using markup_test::Dump;
using platform::text::Sjis;

namespace {

struct ParseCase {
  const char* name;
  std::string input;
  // In the dump, braces hold the children of a closed element, so "div{}" is closed and empty
  // while "br" was never closed. Commas part siblings inside braces, a blank parts nodes at the
  // top level, parentheses hold attributes, and "/b" is an end tag that found no start tag.
  std::string tree;
  // Mode 1 is the page mode most rows need; a row names its mode only to differ. Mode 2 also
  // decodes the apostrophe entity and drops the blanks around inline tags.
  int mode = 1;
};

// Inputs that read to the end; the read result must say so, at the text's end.
TEST(MarkupParse, CasesThatReadToTheEnd) {
  // An end tag closes the nearest open start tag of its name and takes everything since then as
  // children. In "<b><i>x</b></i>" the </b> closes b over i and "x"; i can no longer be closed, so
  // it stays childless and </i> is left over at the top: b{i,"x"} /i. Rows with \x82 or \x8D hold
  // CP932 lead bytes. Such a byte takes a valid trail byte with it, even one that looks like a
  // letter, but never a tag, quote or line end.
  const ParseCase cases[] = {
      {"paragraph with a line break", "<P>a<BR>b</P>", R"(P{"a",BR,"b"})"},
      {"end tag without start tag stays", "<a>x</b></a>", R"(a{"x",/b})"},
      {"capital start tag pairs with small end tag", "<DIV>x</div>", R"(DIV{"x"})"},
      {"unclosed start tag stays childless", "<p>a<img src=x.gif>b</p>", R"(p{"a",img(src=x.gif),"b"})"},
      {"misnested tags", "<b><i>x</b></i>", R"(b{i,"x"} /i)"},
      {"end tag closes the nearest open start tag", "<a><a>x</a>", R"(a a{"x"})"},
      {"closed element is never opened again", "<b>x</b></b>", R"(b{"x"} /b)"},
      {"comment body loses its CR", "<!-- a\r\nb -->", "<!-- a\nb -->"},
      {"comment inside an element", "<p><!--c--></p>", "p{<!--c-->}"},
      {"comment body loses the CR after a double-byte character", Sjis("<!--表\r\nx\r-->"), Sjis("<!--表\nx-->")},
      {"a CR right after a lead byte stays with it in a comment", "<!--a\x82\r\r\nb-->", "<!--a\x82\r\nb-->"},
      {"line break and the white space around it become one blank", "<p>a  b\r\n   c</p>", R"(p{"a  b c"})"},
      {"white space at both ends and after tags goes", "<p>\r\n  a b \t\r\n</p>", R"(p{"a b"})"},
      {"CR LF inside a text element stays a line feed", "<text>a  b\r\n   c</text>", "text{\"a  b\n   c\"}"},
      {"lone LF in a text element goes with the blanks before it", "<text>a  \nb</text>", R"(text{"ab"})"},
      {"known entities decoded", "<p>&lt;&gt;&amp;&quot;&nbsp;x</p>", R"(p{"<>&" x"})"},
      {"decoded text is not decoded again", "<p>&amp;lt;</p>", R"(p{"&lt;"})"},
      {"unknown and numeric entities stay", "<p>&copy;&#65;</p>", R"(p{"&copy;&#65;"})"},
      {"apostrophe entity stays in page mode", "<p>&apos;</p>", R"(p{"&apos;"})"},
      {"apostrophe entity decoded in the default mode", "<p>&apos;</p>", R"(p{"'"})", 2},
      {"other modes decode nothing", "<p>&lt;</p>", R"(p{"&lt;"})", 3},
      {"a bare ampersand leaves the tags after it alone", "<p>a & b<b>c</b>; d</p>", R"(p{"a & b",b{"c"},"; d"})"},
      {"single-quoted value keeps a double quote", "<a title='say \"hi\"'>x</a>", R"(a(title="say "hi""){"x"})"},
      {"quoted value loses CR and LF", "<a title=\"a\r\nb\">x</a>", R"(a(title="ab"){"x"})"},
      {"unquoted value ends at a blank", "<a href=x y>z</a>", R"(a(href=x y){"z"})"},
      {"valueless attribute", "<applet mayscript code=X>", "applet(mayscript code=X)"},
      {"blanks around the equals sign", "<a href = \"x\" >", R"(a(href="x"))"},
      {"equals sign at the end of the data", "<a href=", "a(href=)"},
      {"value runs to the end of the data", "<a href=\"x", R"(a(href="x"))"},
      {"slash of an empty-element tag is not stored", "<p>a<br/>b</p>", R"(p{"a",br,"b"})"},
      {"slash inside a name belongs to it", "<a/b>", "a/b"},
      {"stand-in picture joins the texts around it", "<p>a<img src=\"../dmy.png\" dammy=\"y\">b</p>", R"(p{"ab"})"},
      {"stand-in picture takes the br after it", "<p>a<img src=../DMY.png dammy=Y>\r\n<br>b</p>", R"(p{"a","b"})"},
      {"picture with one stand-in mark is kept", "<p><img src=../dmy.png></p>", "p{img(src=../dmy.png)}"},
      {"DIV with an ID closed at once gets an empty text", "<DIV ID=x></DIV>", R"(DIV(ID=x){""})"},
      {"DIV without an ID stays empty", "<div></div>", "div{}"},
      {"DIV with an ID and a tag inside", "<div id=x><br></div>", "div(id=x){br}"},
      {"leading line break gives an empty text", "\r\n<html></html>", R"("" html{})"},
      {"lead byte at the end of the data", "<p>\x82", "p \"\x82\""},
      {"a lead byte takes a trail byte with it, whatever letter it is", "<p>\x82\x61<b>x</b></p>", "p{\"\x82\x61\",b{\"x\"}}"},
      {"a broken double-byte character does not take the tag after it", "<p>\x82<b>x</b></p>", "p{\"\x82\",b{\"x\"}}"},
      {"a broken double-byte character does not take a quote or a line end",
       "<a t=\"\x8D\" u='\x8D\n'>\x82\r\nx</a>", "a(t=\"\x8D\" u=\"\x8D\"){\"\x82 x\"}"},
      {"trail bytes are not letters when end tags pair", "<\x83\x41>x</\x83\x61>", "\x83\x41 \"x\" /\x83\x61"},
      {"comment end after a broken character counts", "<!--\x82-->-->", "<!--\x82--> \"-->\""},
      {"double-byte text", Sjis("<p>表示　する</p>"), Sjis("p{\"表示　する\"}")},
      {"declaration written as an element", "<?xml version=\"1.0\"?><svg></svg>", R"(?xml(version="1.0" ?) svg{})", 2},
      // Blanks between the words of a line, as a browser shows them.
      {"a blank between words and a span stays", "<p>a <span>b</span> c</p>", R"(p{"a ",span{"b"}," c"})"},
      {"line ends around inline tags are one blank each", "<p>a\r\n<b>b</b>\r\n<i>c</i>\r\nd</p>",
       R"(p{"a ",b{"b"}," ",i{"c"}," d"})"},
      {"no blank where the page has none", "<p>a<b>b</b>c</p>", R"(p{"a",b{"b"},"c"})"},
      {"blanks collapse across tags", "<p>a <b> b</b> c</p>", R"(p{"a ",b{"b"}," c"})"},
      {"a blank between two tags stays once", "<p><b>a</b> \r\n <i>b</i></p>", R"(p{b{"a"}," ",i{"b"}})"},
      {"white space at the edges of a block goes", "<div>\r\n  <span>a</span>\r\n</div>", R"(div{span{"a"}})"},
      {"no blank at the start of a line", "<p>a<br>\r\n <b>b</b></p>", R"(p{"a",br,b{"b"}})"},
      {"an entity blank is the blank", "<p>a&nbsp;\r\n<b>b</b></p>", R"(p{"a ",b{"b"}})"},
      {"a comment between words", "<p>a <!--c--> b</p>", R"(p{"a ",<!--c-->,"b"})"},
      {"the parts of a ruby take no blank of their own", "<p>x <ruby>\r\n<rb>a</rb>\r\n<rt>b</rt>\r\n</ruby> y</p>",
       R"(p{"x ",ruby{rb{"a"},rt{"b"}}," y"})"},
      {"a picture parts the line", "<p>a <img src=x> b</p>", R"(p{"a",img(src=x),"b"})"},
      {"inline tags in capitals keep the blanks between words", "<P>a <SPAN>b</SPAN> <Font>c</Font> d</P>",
       R"(P{"a ",SPAN{"b"}," ",Font{"c"}," d"})"},
      {"the longest inline name keeps its blanks", "<p>a <ACRONYM>b</ACRONYM> c</p>", R"(p{"a ",ACRONYM{"b"}," c"})"},
      {"a longer name like textarea parts the line", "<p>a <textareas>b</textareas> c</p>",
       R"(p{"a",textareas{"b"},"c"})"},
      {"an inline name with a double-byte tail parts the line", "<p>a <b\x82\x61>b</b\x82\x61> c</p>",
       "p{\"a\",b\x82\x61{\"b\"},\"c\"}"},
      {"double-byte words keep their blanks", Sjis("<p>表 <b>ソ</b>\r\n予</p>"), Sjis(R"(p{"表 ",b{"ソ"}," 予"})")},
      {"the default mode keeps no blank by tags", "<p>a <b>b</b> c</p>", R"(p{"a",b{"b"},"c"})", 2},
      {"pre keeps its white space and line ends", "<pre>\r\n a  b\r\n\r\nc <b>d</b>\r\n</pre>\r\nx",
       "pre{\" a  b\n\nc \",b{\"d\"},\"\n\"} \"x\""},
      {"textarea keeps its line ends", "<textarea>\na\r\nb&lt;</textarea>", "textarea{\"a\nb<\"}"},
      {"PRE and TEXTAREA in capitals keep their white space", "<PRE> a  b</PRE><TextArea>\r\nc\r\nd</TextArea>",
       "PRE{\" a  b\"} TextArea{\"c\nd\"}"},
      {"white space between tags inside pre stays", "<pre><b>a</b>\t<i>b</i></pre>", "pre{b{\"a\"},\"\t\",i{\"b\"}}"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    MLManagerC ml;
    // Before the parse, since the mode decides which entities are decoded and which blanks are
    // kept while reading.
    ml.SetMode(c.mode);
    ASSERT_TRUE(markup_test::ParseInto(ml, c.input));
    EXPECT_EQ(Dump(ml), c.tree);
    EXPECT_EQ(ml.GetReadResult().stop, MarkupStop::kEndOfText);
    // The offset counts bytes of the input, not of the decoded text, so entities that shrink and
    // blanks that vanish do not move it.
    EXPECT_EQ(ml.GetReadResult().offset, c.input.size());

    // Bytes handed over read the same, though the texts the read changes are written over them.
    MLManagerC owned;
    owned.SetMode(c.mode);
    // Hands over a copy, because c.input is still needed for its size below.
    ASSERT_TRUE(owned.ParseOwned(std::string(c.input), ""));
    owned.BuildTree();
    EXPECT_EQ(Dump(owned), c.tree);
    EXPECT_EQ(owned.GetReadResult().offset, c.input.size());
  }
}

// A read built onto a document that already has nodes is read a second time from its own bytes,
// over which the first time wrote the texts it changed: the second time must find the same texts
// and the same tags. The document then is what one read of both pages together gives.
TEST(MarkupParse, ReadOntoADocumentFindsTheTextsTheFirstReadChanged) {
  struct Case {
    const char* name;
    std::string first;
    std::string second;
  };
  // The first parts leave tags open so that the second must close them across the border between
  // the reads. The second parts hold texts the read shortens: "&lt;" turns four bytes into one,
  // and leftovers behind it must not be taken for text or tags on the second pass.
  const Case cases[] = {
      {"entities, then a text with a line break", "<html><body><p>", "x &lt;y&gt; z</p><b>&amp;</b>q\r\n  r</body></html>"},
      {"end tags close start tags of the first read", "<a><b>", "&quot;1&quot;</b>2\r\n3</a><c>&nbsp;</c>"},
      {"a changed text inside a text element", "<p>", "<text>a  b\r\n   c&amp;d</text>\r\n</p>"},
      {"texts joined around a stand-in picture", "<p>", "a&amp;b<img src=\"../dmy.png\" dammy=\"y\">c\r\nd</p>"},
      {"a long text, then tags with entities in their values", "<div>",
       std::string(100000, 'x') + "&lt;\r\n" + std::string(100000, 'y') + "<a title=\"&lt;\">&gt;</a></div>"},
      {"only texts the page has as they are", "<p>", "a</p><p>b</p>"},
      {"texts that start with a decoded tag or blank", "<p>", "&lt;b&gt;x</p><c>&nbsp;&nbsp;y</c>\r\n&lt;/c&gt;"},
      {"blanks kept between words and tags", "<p>", "a\r\n<b>b</b>\r\n<i>&lt;c</i>\r\nd &amp;\r\n<span> e</span></p>"},
      {"a blank before a tag whose text the first read changed", "<p>", "<i>a</i>\r\n<b>&lt;c</b>\r\n&amp;</p>"},
      {"pre with line ends and entities", "<div>", "<pre>\r\na\r\n &lt;b</pre>\r\nc</div>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MLManagerC whole;
    whole.SetMode(1);
    // The reference is one read of both parts joined, so these rows need no tree written by hand.
    ASSERT_TRUE(markup_test::ParseInto(whole, c.first + c.second));
    for (const bool owned : {false, true}) {
      SCOPED_TRACE(owned ? "bytes handed over" : "a copy kept");
      MLManagerC ml;
      ml.SetMode(1);
      // Gives the document its nodes; without them the next read would not be one onto an existing
      // document.
      ASSERT_TRUE(markup_test::ParseInto(ml, c.first));
      ASSERT_TRUE(owned ? ml.ParseOwned(std::string(c.second), "") : ml.Parse(c.second, ""));
      ml.BuildTree();
      EXPECT_EQ(Dump(ml), Dump(whole));
      // Counts from the start of the second part alone; the bytes of the first are not added.
      EXPECT_EQ(ml.GetReadResult().offset, c.second.size());
    }
  }
}

// A page of megabytes is read into room taken at once for the copy of its bytes and its nodes
// as counted from its tags (in large pages where the system has them). Each row reads one fragment
// many times over inside a body: the tree must be the fragment's tree as many times, whether the
// bytes are copied or handed over, whether the nodes fit the room or run on past it, and again for
// a second page that reuses the room the first one gave back. Nodes added by edits afterwards land
// in what is left of the room and must leave the nodes read untouched.
TEST(MarkupParse, PagesOfMegabytesGiveTheTreeOfTheirParts) {
  struct Case {
    const char* name;
    std::string fragment;
    int repeats;
  };
  // In "<b>x" the b is never closed, so each repeat adds two siblings, a tag and a text: 300000
  // tags make 600000 nodes, twice what a count of tags suggests. The last row is the opposite,
  // about 3 MB of text with just 300 tags.
  const Case cases[] = {
      {"a frame of texts, entities, comments and line breaks",
       "<DIV ID=t style=\"left:1px\">\r\n<P>\r\na &lt;b&gt;\r\n  c<SPAN>d</SPAN> e<BR>\r\n</P>\r\n<!-- x\r\ny -->\r\n"
       "<pre>\r\n1\r\n &amp;2</pre>\r\n</DIV>\r\n",
       30000},
      {"a text after every tag, more nodes than the room was taken for", "<b>x", 300000},
      {"texts that entities change, few nodes (room for the copy only)",
       std::string(5000, 'w') + "&amp;\r\n" + std::string(5000, 'v') + "<br>", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MLManagerC part;
    part.SetMode(1);
    ASSERT_TRUE(markup_test::ParseInto(part, "<body>" + c.fragment + "</body>"));
    const std::string part_dump = Dump(part);
    ASSERT_EQ(part_dump.substr(0, 5), "body{");
    // Strips "body{" in front (5) and "}" at the end (1), hence size minus 6. For body{b,"x"} with
    // 11 characters this leaves the 5 of b,"x".
    const std::string inner = part_dump.substr(5, part_dump.size() - 6);
    std::string page = "<body>";
    std::string expected = "body{";
    for (int i = 0; i < c.repeats; ++i) {
      page += c.fragment;
      // Siblings are parted by a comma, so none goes before the first fragment.
      if (i > 0 && !inner.empty()) expected += ',';
      expected += inner;
    }
    page += "</body>";
    expected += "}";
    // Guards the test itself: a page of a megabyte or less would not reach the case these rows are
    // for.
    ASSERT_GT(page.size(), 1u << 20);
    for (const bool owned : {false, true}) {
      SCOPED_TRACE(owned ? "bytes handed over" : "a copy kept");
      // The second turn takes the room the first gave back, with the first page's bytes still in it.
      for (int turn = 0; turn < 2; ++turn) {
        // Lives for one turn only; its end gives the room back, which the next turn needs in order
        // to reuse it.
        MLManagerC ml;
        ml.SetMode(1);
        ASSERT_TRUE(owned ? ml.ParseOwned(std::string(page), "") : ml.Parse(page, ""));
        ml.BuildTree();
        EXPECT_EQ(ml.GetReadResult().offset, page.size());
        // Stops here on a difference, as the edits below build on this tree.
        ASSERT_EQ(Dump(ml), expected);
        TAG_NODE* body = ml.GetRoot();
        ASSERT_NE(body, nullptr);
        // Adds 1000 elements with one text each behind the content of body. The two calls take
        // their last two arguments in opposite order, -1 and 1 against 1 and -1.
        for (int i = 0; i < 1000; ++i) ml.InsertText(ml.InsertTag(body, "added", -1, 1), "new", 1, -1);
        std::string grown = expected.substr(0, expected.size() - 1);
        // grown has lost its closing brace and gets it back in the comparison. A length above 5
        // means something already follows "body{", so a comma is due.
        for (int i = 0; i < 1000; ++i) grown += (grown.size() > 5 ? "," : "") + std::string("added{\"new\"}");
        EXPECT_EQ(Dump(ml), grown + "}");
      }
    }
  }
}

TEST(MarkupParse, NulByteEndsTheTextWhereItStands) {
  MLManagerC ml;
  // The length is given because the NUL would otherwise end the string at 8 bytes: 8 of markup,
  // the NUL and 3 of "<b>" make 12.
  const std::string input("<p>a</p>\0<b>", 12);
  ASSERT_TRUE(markup_test::ParseInto(ml, input));
  EXPECT_EQ(Dump(ml), R"(p{"a"})");
  EXPECT_EQ(ml.GetReadResult().stop, MarkupStop::kNulByte);
  // The zero-based position of the NUL itself; the <b> behind it leaves no node.
  EXPECT_EQ(ml.GetReadResult().offset, 8u);
}

TEST(MarkupParse, UnclosedCommentFailsAtItsStartAndLeavesTheTree) {
  MLManagerC ml;
  ASSERT_TRUE(markup_test::ParseInto(ml, "<html><p>old</p></html>"));
  // The paragraph before the open comment is sound, yet it must not reach the document either: a
  // read succeeds as a whole or changes nothing.
  EXPECT_FALSE(ml.Parse("<p>a</p><!-- x", ""));
  EXPECT_EQ(ml.GetReadResult().stop, MarkupStop::kCommentNotClosed);
  // "<p>a</p>" takes 8 bytes, so 8 is where the comment begins and not where the data ends.
  EXPECT_EQ(ml.GetReadResult().offset, 8u);
  EXPECT_EQ(Dump(ml), R"(html{p{"old"}})");
  EXPECT_FALSE(ml.IsModified());
}

TEST(MarkupParse, DeepNestingAndHugeValuesEndCleanly) {
  // 100000 open elements, then all closed: the tree is 100000 deep.
  const int levels = 100000;
  std::string deep;
  for (int i = 0; i < levels; ++i) deep += "<d>";
  deep += "x";
  for (int i = 0; i < levels; ++i) deep += "</d>";
  MLManagerC ml;
  ASSERT_TRUE(markup_test::ParseInto(ml, deep));
  const TAG_NODE* node = ml.GetRoot();
  int depth = 0;
  // Follows the first child down and ends at the text "x", whose kind is not 2. front() needs a
  // child at each level, which this input provides.
  while (node != nullptr && node->kind == 2) {
    node = node->children.front().get();
    ++depth;
  }
  EXPECT_EQ(depth, levels);
  std::string page;
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  // Of the 100000 levels, 99999 take 11 bytes each and the innermost takes 10, so the page must
  // come to 1099999 bytes.
  ml.BuildPageBytes("", page, scripts);
  // Every level but the innermost writes "<d>" and "</d>" on lines of their own; the innermost
  // holds only a text and stays on one line.
  EXPECT_EQ(page.size(), (levels - 1) * std::string("<d>\r\n</d>\r\n").size() + std::string("<d>x</d>\r\n").size());

  // One attribute of 4 MB that never closes its quote.
  MLManagerC big;
  // Neither the quote nor the tag is closed, so the value runs to the end of the data: 4 << 20 is
  // 4194304 bytes, and none may be cut off.
  ASSERT_TRUE(markup_test::ParseInto(big, "<a title=\"" + std::string(4 << 20, 'v')));
  EXPECT_EQ(big.GetAttribute(big.TopLevelNodes().front().get(), "title").size(), 4u << 20);
}

// More names open at once than the reader's first table of names holds: each end tag, in any case,
// still closes its own start tag.
TEST(MarkupParse, ManyDistinctOpenNamesPairWithTheirEndTags) {
  const int names = 500;
  std::string input;
  std::string tree;
  for (int i = 0; i < names; ++i) {
    input += "<n" + std::to_string(i) + ">";
    tree += "n" + std::to_string(i) + "{";
  }
  input += "x";
  tree += "\"x\"";
  // Closes from the inside out. With two names the input is <n0><n1>x</N1></N0> and the tree
  // n0{n1{"x"}}; closing n0 first would leave n1 childless and its end tag over.
  for (int i = names - 1; i >= 0; --i) {
    input += "</N" + std::to_string(i) + ">";
    tree += "}";
  }
  MLManagerC ml;
  ml.SetMode(2);
  ASSERT_TRUE(markup_test::ParseInto(ml, input));
  EXPECT_EQ(Dump(ml), tree);
}

TEST(MarkupParse, ManyLeftoverEndTagsStayQuick) {
  std::string input;
  // No start tag exists, so each of the 50 names is looked for in vain 2000 times. A search back
  // through the nodes read so far would take about five billion steps in total.
  for (int i = 0; i < 100000; ++i) input += "</x" + std::to_string(i % 50) + ">";
  MLManagerC ml;
  ASSERT_TRUE(markup_test::ParseInto(ml, input));
  // Leftover end tags are kept as nodes, one each, and not dropped. No time is checked here; a
  // slow search shows only in how long the test runs.
  EXPECT_EQ(ml.TopLevelNodes().size(), 100000u);
}

TEST(MarkupReadTag, ReadsOneTagAndMovesBehindIt) {
  const std::string text = "<a href=\"x\" b>rest";
  // Points into text, which must therefore outlive the reads; ReadTag moves this pointer along.
  const char* pos = text.c_str();
  std::string name;
  int start = 0;
  MLManagerC::AttrList attrs;
  ASSERT_TRUE(MLManagerC::ReadTag(pos, name, start, attrs));
  EXPECT_EQ(name, "a");
  // 1 marks a start tag and 0 an end tag, so the slash need not be part of the name.
  EXPECT_EQ(start, 1);
  // Both attributes must be there before attrs[1] is looked at.
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_EQ(attrs[1].name, "b");
  // Tells "b" without a value apart from b="", which the value text alone could not.
  EXPECT_EQ(attrs[1].has_value, 0);
  EXPECT_STREQ(pos, "rest");

  // The blank before ">" is not part of the name.
  const std::string end_tag = "</DIV >x";
  pos = end_tag.c_str();
  ASSERT_TRUE(MLManagerC::ReadTag(pos, name, start, attrs));
  EXPECT_EQ(name, "DIV");
  EXPECT_EQ(start, 0);
  EXPECT_STREQ(pos, "x");
}

TEST(MarkupReadTag, FailsWithoutMovingWhenNotAtATagOrTheCommentIsOpen) {
  std::string name;
  int start = 0;
  MLManagerC::AttrList attrs;
  const std::string no_tag = "text<a>";
  const char* pos = no_tag.c_str();
  EXPECT_FALSE(MLManagerC::ReadTag(pos, name, start, attrs));
  // On char pointers EXPECT_EQ compares addresses, not text, which is the point here: the position
  // itself must not have moved.
  EXPECT_EQ(pos, no_tag.c_str());
  const std::string open_comment = "<!-- never closed";
  pos = open_comment.c_str();
  EXPECT_FALSE(MLManagerC::ReadTag(pos, name, start, attrs));
  EXPECT_EQ(pos, open_comment.c_str());
  // A null position is a plain failure as well and is not followed.
  pos = nullptr;
  EXPECT_FALSE(MLManagerC::ReadTag(pos, name, start, attrs));
}

TEST(MarkupEntities, EncodeAndDecodeFollowTheModeTable) {
  MLManagerC page;
  page.SetMode(1);
  // Page mode writes each blank as "&nbsp;" and leaves the apostrophe alone.
  EXPECT_EQ(page.EncodeEntities("a <b> & \"c\" 'd'"), "a&nbsp;&lt;b&gt;&nbsp;&amp;&nbsp;&quot;c&quot;&nbsp;'d'");
  MLManagerC xml;
  // Without SetMode the default mode applies, the one that does have an entity for the apostrophe.
  EXPECT_EQ(xml.EncodeEntities("'"), "&apos;");
  MLManagerC none;
  // Mode 0 has no entities, so even "<" goes through unchanged.
  none.SetMode(0);
  EXPECT_EQ(none.EncodeEntities("<a b>"), "<a b>");
  // A double-byte character whose trail byte is not a table character stays whole.
  EXPECT_EQ(page.EncodeEntities(Sjis("表 示")), Sjis("表") + "&nbsp;" + Sjis("示"));
  // An entity needs its semicolon and small letters: the first "&lt" stays, "&lt;" becomes "<" and
  // "&LT;" stays.
  EXPECT_EQ(page.DecodeEntities("&lt&lt;&LT;"), "&lt<&LT;");
}

}  // namespace
