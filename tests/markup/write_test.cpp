/*
 * Checks the bytes a parsed markup tree gives when it is written back. A test hands a page to an
 * MLManagerC, through ParseInto or Load, then takes the result from Written or Save and compares
 * it byte for byte with an expected string, a stored file or a second round. Mode and inline tags
 * are settings of the manager, not of the page, so a manager that reads a page back has to be
 * given them again. Small tables pin single layout rules, generated runs of megabytes check the
 * same rules at size, and whole files are loaded and saved in a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "markup/mlmanager.h"
#include "markup_dump.h"
#include "markup_fakes.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

using markup_test::Dump;
using markup_test::ParseInto;

namespace {

// The page bytes of a document (no folder: no script files are written).
std::string Written(MLManagerC& ml) {
  std::string page;
  // Filled beside the page and dropped here. Where an embed is moved into a script, a test using
  // this helper sees just the script tag left in the page, not the script's contents.
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  ml.BuildPageBytes("", page, scripts);
  return page;
}

// One page and the exact bytes expected for it. A row that stops after output runs in mode 1
// without the page's inline tags; since the fields are filled by position, a row for mode 2 has to
// spell out page_tags first.
struct WriteCase {
  const char* name;
  const char* input;
  const char* output;
  bool page_tags = false;
  int mode = 1;
};

// The rules show best in pairs. "<p>x</p>" has a single text child and stays on one line, while
// "<p>x<b>y</b></p>" has two children, so the start tag, the text and the b element each end with
// CR LF. With the page's inline tags, "<p>a<BR>b</p>" keeps BR on the line of "a" and breaks after
// it.
TEST(MarkupWrite, LineBreaksEntitiesAndTagsFollowTheWriterRules) {
  const WriteCase cases[] = {
      {"element with one text child stays on one line", "<p>x</p>", "<p>x</p>\r\n"},
      {"element without children", "<p></p>", "<p>\r\n</p>\r\n"},
      {"element with two children", "<p>x<b>y</b></p>", "<p>\r\nx\r\n<b>y</b>\r\n</p>\r\n"},
      {"inline br: no break before it, one after it", "<p>a<BR>b</p>", "<p>\r\na<BR>\r\nb\r\n</p>\r\n", true},
      {"inline tags around a text", "<p>a<SPAN>b</SPAN>c<A href=x>d</A></p>",
       "<p>\r\na<SPAN>b</SPAN>c<A href=x>d</A></p>\r\n", true},
      {"a text never stops the break of the tag before it", "<p><h1>x</h1>y</p>", "<p>\r\n<h1>x</h1>\r\ny\r\n</p>\r\n", true},
      {"tags of a line of words written by hand keep it whole", "<p><b>x</b>y</p>", "<p><b>x</b>y\r\n</p>\r\n", true},
      {"blanks become &nbsp; and an unknown entity gets its ampersand encoded", "<p>a b &copy;</p>",
       "<p>a&nbsp;b&nbsp;&amp;copy;</p>\r\n"},
      {"apostrophe encoded in the default mode", "<t>it's</t>", "<t>it&apos;s</t>\r\n", false, 2},
      {"values as stored; single quotes become double", "<a href='x&amp;y' t=u v>", "<a href=\"x&amp;y\" t=u v>\r\n"},
      {"a value holding a double quote keeps single quotes", "<a t='say \"hi\"'>", "<a t='say \"hi\"'>\r\n"},
      {"comment on a piece of its own", "<p>x<!--c-->y</p>", "<p>\r\nx\r\n<!--c-->\r\ny\r\n</p>\r\n", false, 2},
      {"in a page a comment stays on the line of the words beside it", "<p>x<!--c-->y</p><s><!--d--></s>",
       "<p>\r\nx<!--c-->y\r\n</p>\r\n<s>\r\n<!--d-->\r\n</s>\r\n"},
      {"cursor hand gets the standard cursor in front", "<a style=\"color:red;cursor:hand;\">",
       "<a style=\"color:red;cursor:pointer; cursor:hand;\">\r\n"},
      {"only a whole hand declaration counts", "<a style=\"cursor:default;cursor : HAND ;\">",
       "<a style=\"cursor:default;cursor:pointer; cursor : HAND ;\">\r\n"},
      {"hand without a semicolon is left", "<a style=\"cursor:hand\">", "<a style=\"cursor:hand\">\r\n"},
      {"a style that has the standard cursor is left", "<a STYLE=\"cursor:pointer; cursor:hand;\">",
       "<a STYLE=\"cursor:pointer; cursor:hand;\">\r\n"},
      {"an unquoted style gets the standard cursor without a blank", "<a style=cursor:hand;>",
       "<a style=cursor:pointer;cursor:hand;>\r\n"},
      {"page without a body start tag is written with no conversion", "<html><embed src=a.swf></html>",
       "<html>\r\n<embed src=a.swf>\r\n</html>\r\n"},
      {"unclosed start tag and leftover end tag stay", "<b><i>x</b></i>", "<b>\r\n<i>\r\nx\r\n</b>\r\n</i>\r\n"},
      {"end tag written with the start tag's name", "<DIV>x</div>", "<DIV>x</DIV>\r\n"},
      {"DIV with an ID stays on one line", "<DIV ID=a></DIV>", "<DIV ID=a></DIV>\r\n"},
      {"comment body keeps its line feeds as CR LF", "<s><!--\r\na\r\n//--></s>", "<s>\r\n<!--\r\na\r\n//-->\r\n</s>\r\n"},
      {"the blanks a page keeps between words are written as &nbsp;", "<p>a <SPAN>b</SPAN>\r\nc</p>",
       "<p>\r\na&nbsp;<SPAN>b</SPAN>&nbsp;c\r\n</p>\r\n", true},
      {"no line break inside pre", "<div><pre>a<b>b</b>\r\nc<BR>d</pre></div>",
       "<div>\r\n<pre>a<b>b</b>\r\nc<BR>d</pre>\r\n</div>\r\n", true},
      {"a pre whose text starts with a line end has one after its start tag", "<pre>\r\n\r\na</pre>",
       "<pre>\r\n\r\na</pre>\r\n"},
      {"textarea keeps its text's line ends", "<textarea>a\r\nb</textarea>", "<textarea>a\r\nb</textarea>\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A manager of its own for each row, so that inline tags registered for one row cannot change
    // the line breaks of the next.
    MLManagerC ml;
    ml.SetMode(c.mode);
    if (c.page_tags) markup_test::AddPageInlineTags(ml);
    // A failed parse ends the whole test, as there is no tree worth writing; a wrong output in the
    // next check lets the remaining rows run.
    ASSERT_TRUE(ParseInto(ml, c.input));
    EXPECT_EQ(Written(ml), c.output);
  }
}

// A blank would end an unquoted value. If the added declaration were followed by one in the second
// row, the rest would read back as another attribute, so the count of 1 matters as much as the
// value.
TEST(MarkupWrite, AStyleGivenTheStandardCursorReadsBackAsOneAttribute) {
  const struct {
    const char* page;
    const char* style;
  } rows[] = {
      {"<a style=\"cursor:hand;\">", "cursor:pointer; cursor:hand;"},
      {"<a style=cursor:hand;>", "cursor:pointer;cursor:hand;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.page);
    MLManagerC ml;
    ASSERT_TRUE(ParseInto(ml, row.page));
    MLManagerC again;
    ASSERT_TRUE(ParseInto(again, Written(ml)));
    ASSERT_EQ(again.TopLevelNodes().size(), 1u);
    // Points into the tree that the second manager holds, so it is good only while that manager
    // lives. The size check before it keeps front() off an empty list.
    const TAG_NODE* a = again.TopLevelNodes().front().get();
    EXPECT_EQ(again.GetAttributeCount(a), 1);
    EXPECT_EQ(again.GetAttribute(a, "style"), row.style);
  }
}

// A start tag is registered by its name and an end tag by its name with a slash in front. The two
// numbers stand for the break before and the break after: 0, 1 leaves the one before alone and
// drops the one after.
TEST(MarkupWrite, InlineStartAndEndTagsAreRegisteredApart) {
  MLManagerC ml;
  ml.AddInlineTag("A", 0, 1);  // only the start tag keeps the next token on its line
  ASSERT_TRUE(ParseInto(ml, "<r><A>x<i>y</i></A><b>z</b></r>"));
  EXPECT_EQ(Written(ml), "<r>\r\n<A>x\r\n<i>y</i>\r\n</A>\r\n<b>z</b>\r\n</r>\r\n");
  // Registered after the parse, and the same tree is written again: the writer looks at the inline
  // tags when it writes. The one difference is that the break between the A end tag and the b
  // start tag is gone.
  ml.AddInlineTag("/A", 0, 1);
  EXPECT_EQ(Written(ml), "<r>\r\n<A>x\r\n<i>y</i>\r\n</A><b>z</b>\r\n</r>\r\n");
  // Asked in lower case for a tag registered in upper case, so the look-up has to ignore case.
  EXPECT_TRUE(ml.IsNoBreakAfter("a"));
  EXPECT_FALSE(ml.IsNoBreakBefore("A"));
}

// The picture lands between a and b, two elements that would otherwise have CR LF between them.
// Both breaks beside it must go, although no inline tag is registered for img.
TEST(MarkupWrite, StandInPicturesNeverGetALineBreakAroundThem) {
  MLManagerC ml;
  ASSERT_TRUE(ParseInto(ml, "<r><a></a><b></b></r>"));
  TAG_NODE* img = ml.InsertTag(ml.GetRoot(), "img", 1, 0);
  ml.SetAttribute(img, "src", 1, "../dmy.png", 1);
  ml.SetAttribute(img, "dammy", 1, "y", 1);
  EXPECT_EQ(Written(ml), "<r>\r\n<a>\r\n</a><img src=\"../dmy.png\" dammy=\"y\"><b>\r\n</b>\r\n</r>\r\n");
}

// The test does not fix how such a value is quoted or escaped, only that reading undoes it. Values
// that already hold entities, such as "a&#39;\"b&amp;", must come back with those entities as they
// were, not decoded.
TEST(MarkupWrite, ValuesHoldingBothQuotesReadBackAsWritten) {
  const std::string values[] = {"say \"hi\"", "\"it's\"", "a&#39;\"b&amp;", "'\"'", "plain 'single'"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    MLManagerC ml;
    ASSERT_TRUE(ParseInto(ml, "<r></r>"));
    ml.SetAttribute(ml.GetRoot(), "title", 1, value, 1);
    const std::string page = Written(ml);
    MLManagerC back;
    ASSERT_TRUE(ParseInto(back, page));
    EXPECT_EQ(back.GetAttribute(back.GetRoot(), "title"), value);
    // Writing what was read back gives the same page, so escapes do not pile up from one save to
    // the next.
    EXPECT_EQ(Written(back), page);
  }
}

TEST(MarkupWrite, TextsLoseCarriageReturnsAndWriteLineFeedsAsCrLf) {
  MLManagerC ml;
  ASSERT_TRUE(ParseInto(ml, "<text></text>"));
  // The three line end forms part ways here: CR LF loses its CR and is written from the LF as CR
  // LF again, while the lone CR before "c" vanishes and joins "b" and "c".
  ml.InsertText(ml.GetRoot(), "a\r\nb\rc", 1, -1);
  EXPECT_EQ(Written(ml), "<text>a\r\nbc</text>\r\n");
}

// A text of about `size` bytes without line breaks that starts and ends with a letter: CP932 double-
// byte characters (trail bytes 0x40-0xFC, a backslash among them), ASCII words, and every character
// the entity tables know.
std::string LongText(std::size_t size) {
  std::string text;
  text.reserve(size + 64);
  // A fixed start makes the text the same in each run, so a reported byte offset can be found
  // again. Unsigned arithmetic wraps by definition, which the sequence relies on.
  unsigned n = 1;
  while (text.size() < size) {
    n = n * 1103515245u + 12345u;
    // Of the 12 values, 0 to 5 give a double-byte character, 6 and 7 a word, and 8 to 11 a
    // character that may need an entity.
    const unsigned pick = (n >> 16) % 12;
    if (pick < 6) {
      text += static_cast<char>(0x88 + (n >> 8) % 8);
      text += static_cast<char>(0x40 + (n >> 20) % 0x3F);  // 0x40-0x7E: '\\' and '|' among them
    } else if (pick < 8) {
      text += "word";
    } else {
      // The index is 0 to 3 from pick plus 0 to 2 from other bits, so it spans 0 to 5, just the
      // six characters of the string: pick 11 with remainder 2 gives index 5, the apostrophe.
      text += " <>&\"'"[pick - 8 + (n >> 24) % 3];
    }
  }
  return "a" + text + "z";
}

// The text with the given characters written as entities (the apostrophe only with `apostrophe`:
// the page mode has no entity for it), and CR LF for each LF.
std::string WithEntities(std::string_view text, bool apostrophe) {
  std::string out;
  // Going byte by byte is right for CP932 because trail bytes start at 0x40 and the characters
  // replaced here all lie below that. A double-byte character therefore passes through whole. An
  // ampersand that belongs to an entity just added is not met again.
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case ' ': out += "&nbsp;"; break;
      case '\n': out += "\r\n"; break;
      case '\'':
        out += apostrophe ? "&apos;" : "'";
        break;
      default: out += c; break;
    }
  }
  return out;
}

// A text run of megabytes is written as the few bytes of a small one are: the entities, its line
// ends, the tags and breaks around it, an embed after it still moved into its script.
TEST(MarkupWrite, LongTextRunsAreWrittenByteForByte) {
  const std::string a = LongText(3u << 20);
  // Without its leading "a" this run starts with a double-byte character (first pick is 2, bytes
  // 0x8E 0x6C), so a lead byte stands directly after the tag before it.
  const std::string b = LongText(1u << 20).substr(1);
  std::string lines;       // lines of a "text" element: its LFs are kept
  std::string lines_read;  // the same as read: LF for each CR LF
  for (std::size_t k = 0; lines.size() < (2u << 20); ++k) {
    lines += "line" + std::to_string(k) + "\r\n";
    lines_read += "line" + std::to_string(k) + "\n";
  }
  // The last line has no line end, so the run does not finish with a line feed right before the
  // end tag.
  lines += "last";
  lines_read += "last";
  const struct {
    const char* name;
    int mode;
    std::string input;
    std::string output;
  } rows[] = {
      {"page mode, one paragraph", 1, "<p>" + WithEntities(a, false) + "</p>", "<p>" + WithEntities(a, false) + "</p>\r\n"},
      {"default mode, one element", 2, "<t>" + WithEntities(a, true) + "</t>", "<t>" + WithEntities(a, true) + "</t>\r\n"},
      {"page mode, two runs around an inline break", 1, "<p>" + WithEntities(a, false) + "<BR>" + WithEntities(b, false) + "</p>",
       "<p>\r\n" + WithEntities(a, false) + "<BR>\r\n" + WithEntities(b, false) + "\r\n</p>\r\n"},
      {"a text element keeps its line feeds", 2, "<text>" + lines + "</text>",
       "<text>" + WithEntities(lines_read, true) + "</text>\r\n"},
      {"the body's long run, then an embed", 1,
       "<html><body>" + WithEntities(b, false) + "<div id=snd><embed src=a.wav width=0 height=0></div></body></html>",
       "<html>\r\n<body>\r\n" + WithEntities(b, false) +
           "\r\n<div id=snd>\r\n<script src=\"awav.js\"></script></div>\r\n</body>\r\n</html>\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MLManagerC ml;
    ml.SetMode(row.mode);
    markup_test::AddPageInlineTags(ml);
    ASSERT_TRUE(ParseInto(ml, row.input));
    const std::string written = Written(ml);
    // Where they part, not 3 MB of bytes.
    const auto diff = std::mismatch(written.begin(), written.end(), row.output.begin(), row.output.end());
    EXPECT_EQ(written.size(), row.output.size());
    // Both iterators must reach their ends: if one text is merely the start of the other, just one
    // of them does. The message copies at most 40 bytes, and substr accepts an offset equal to the
    // length, so a page cut short is reported too.
    EXPECT_TRUE(diff.first == written.end() && diff.second == row.output.end())
        << "first difference at byte " << (diff.first - written.begin()) << ": \""
        << written.substr(diff.first - written.begin(), 40) << "\"";
  }
}

// ---- Whole pages --------------------------------------------------------------------------------

std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no particular order; sorting makes two listings
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MarkupPages, HandWrittenPageWithItsScriptsIsWrittenBackByteForByte) {
  markup_test::FakeMarkupServices services;
  markup_test::SetFlashRow(services);
  // Declared after the services it points to, so it is destroyed before them.
  markup_test::ScopedMarkupServices scoped(&services);
  vt_test::TempDir dir;
  const std::filesystem::path golden = vt_test::DataFile("golden");
  std::filesystem::copy(golden, dir.path());
  // Taken before the load, so that a file the save adds or loses shows in the last check. The work
  // is done on a copy, which leaves the golden folder as the reference for the bytes.
  const std::vector<std::string> before = FolderListing(dir.path());

  MLManagerC ml;
  ml.SetMode(1);
  markup_test::AddPageInlineTags(ml);
  ASSERT_TRUE(ml.Load(vt_test::InternalPath((dir / "text.html").string())));
  // The objects are elements of the tree again, not script includes.
  EXPECT_EQ(ml.GetRoot()->children.size(), 2u);
  ASSERT_TRUE(ml.Save(vt_test::InternalPath((dir / "text.html").string())));
  for (const std::string& name : before) {
    SCOPED_TRACE(name);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / name), vt_test::ReadFileBytes(golden / name));
  }
  EXPECT_EQ(FolderListing(dir.path()), before);
}

TEST(MarkupPages, UntidyPageIsWrittenInTheWriterForm) {
  vt_test::TempDir dir;
  const std::string out = vt_test::InternalPath((dir / "out.html").string());
  MLManagerC ml;
  ml.SetMode(1);
  markup_test::AddPageInlineTags(ml);
  ASSERT_TRUE(ml.Load(vt_test::InternalPath(vt_test::DataFile("messy.html").string())));
  ASSERT_TRUE(ml.Save(out));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "out.html"), vt_test::ReadFileBytes(vt_test::DataFile("messy_written.html")));
  // A second load and save changes nothing, the added cursor included.
  MLManagerC again;
  again.SetMode(1);
  markup_test::AddPageInlineTags(again);
  ASSERT_TRUE(again.Load(out));
  ASSERT_TRUE(again.Save(out));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "out.html"), vt_test::ReadFileBytes(vt_test::DataFile("messy_written.html")));
}

// SetMode is not called, so this runs the manager in the mode it is constructed with.
TEST(MarkupPages, DrawingFileInTheDefaultModeIsWrittenBackByteForByte) {
  vt_test::TempDir dir;
  const std::string out = vt_test::InternalPath((dir / "drawing.xml").string());
  MLManagerC ml;
  ASSERT_TRUE(ml.Load(vt_test::InternalPath(vt_test::DataFile("drawing.xml").string())));
  // In memory the text is CP932 with a bare LF and plain angle brackets; line ends and entities
  // take their file form again at the save.
  EXPECT_EQ(ml.GetInnerText(ml.GetRoot()->children[0]->children[1].get()),
            platform::text::Sjis("一行目 です\nit's <二行目>"));
  ASSERT_TRUE(ml.Save(out));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "drawing.xml"), vt_test::ReadFileBytes(vt_test::DataFile("drawing.xml")));
}

// Parse, write, parse and write again give the same bytes, in every mode, with and without the
// page's inline tags. A page written without them has line ends beside tags such as b, which a
// browser shows as blanks and the next read keeps: its bytes stay from the second write on.
TEST(MarkupPages, RoundTripsAreStable) {
  // Besides whole files, these hold markup that does not nest: crossed b and i tags, an end tag
  // without a start, and a text element in both cases. With two modes and two tag settings, each
  // input is tried four ways.
  std::vector<std::string> inputs = {
      vt_test::ReadFileBytes(vt_test::DataFile("messy.html")),
      vt_test::ReadFileBytes(vt_test::DataFile("golden/text.html")),
      vt_test::ReadFileBytes(vt_test::DataFile("drawing.xml")),
      "<r a='\"' b=c d><x>1<y>2</y></x>3<!--4-->&lt;5&gt;<br><z/></r>",
      "<p>x<b><i>y</b>z</i></p></q>",
      "<text>a\r\nb</text><TEXT>c  d\r\n  e</TEXT>",
  };
  for (const std::string& input : inputs) {
    for (int mode : {1, 2}) {
      for (bool tags : {false, true}) {
        SCOPED_TRACE(input.substr(0, 40) + " mode " + std::to_string(mode) + (tags ? " with inline tags" : ""));
        MLManagerC first;
        first.SetMode(mode);
        if (tags) markup_test::AddPageInlineTags(first);
        ASSERT_TRUE(ParseInto(first, input));
        std::string once = Written(first);
        // Only this combination gets an extra round before the comparison, which then sets the
        // third writing against the second. The other three must already repeat their first
        // writing.
        if (mode == 1 && !tags) {
          MLManagerC blanks_read;
          blanks_read.SetMode(mode);
          ASSERT_TRUE(ParseInto(blanks_read, once));
          once = Written(blanks_read);
        }
        MLManagerC second;
        second.SetMode(mode);
        if (tags) markup_test::AddPageInlineTags(second);
        ASSERT_TRUE(ParseInto(second, once));
        EXPECT_EQ(Written(second), once);
      }
    }
  }
}

}  // namespace
