// The title read from a page's head without the tree: on a table of pages, every title it reads is
// the one the page object gives after a full load, and every page it does not take is one the full
// load must read instead.
#include "markup/screenfiles/pagetitle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;

namespace {

// The head the new-screen writer makes, around a title.
std::string WrittenHead(const std::string& title) {
  // The title goes in exactly as given, without escaping, so rows can place entities, markup or
  // broken bytes in it. HTML is left open, and the caller must append a body and the end tag.
  return "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
         "<META HTTP-EQUIV=\"Expires\" CONTENT=\"Thu, 01 Dec 1994 16:00:00 GMT\">\r\n"
         "<META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">\r\n<TITLE>" +
         title +
         "</TITLE>\r\n<SCRIPT LANGUAGE=\"JavaScript\" TolvexCAI=\"J\">\r\n<!--\r\n//-->\r\n</SCRIPT>\r\n</HEAD>\r\n";
}
// Closes both BODY and the HTML element that WrittenHead leaves open, so the two joined make a
// complete page.
const std::string kBody = "<BODY onLoad=\"frameInit()\">\r\n<DIV ID=\"a\">x</DIV>\r\n</BODY>\r\n</HTML>\r\n";

// The two readers may differ only in one direction: the quick read may decline a page, but a title
// it does return must equal the full load's. A row that expects false is therefore a page handed
// on, not an error.
TEST(PlainPageTitle, ReadsWhatTheFullLoadReadsOrLeavesThePageToIt) {
  struct Row {
    const char* what;
    std::string page;
    bool plain;  // the quick read takes the page
  };
  // A title is declined if it holds a line break, a tab, doubled or outer spaces, or markup, and
  // entities are accepted. The rest of the page counts too: a second HEAD or TITLE, an open
  // comment or a stray "<" after a good title is enough to decline. In CP932 0x81 is a lead byte,
  // and neither a line feed nor "<" can be its second byte. The NUL row gives its length because a
  // plain literal would end at the zero.
  const std::vector<Row> rows = {
      {"the writer's head", WrittenHead("d0000001") + kBody, true},
      {"a Japanese title", WrittenHead(Sjis("はじめに　第１章")) + kBody, true},
      {"a title whose trail bytes are backslashes", WrittenHead(Sjis("ソ表能予")) + kBody, true},
      {"half-width kana", WrittenHead("\xB6\xC5") + kBody, true},
      {"entities as written", WrittenHead(Sjis("新しい&nbsp;題 &lt;1&gt; &amp; &quot;q&quot;")) + kBody, true},
      {"an entity the reader keeps", WrittenHead("a&apos;b &copy; &") + kBody, true},
      {"an entity at the ends", WrittenHead("&nbsp;x&nbsp;") + kBody, true},
      {"an empty title", WrittenHead("") + kBody, true},
      {"lower-case tags", "<html><head><title>lower</title></head><body></body></html>", true},
      {"no META, no body", "<HTML><HEAD><TITLE>bare</TITLE></HEAD></HTML>", true},
      {"HEAD not closed", "<HTML><HEAD><TITLE>bare</TITLE>", false},
      {"HEAD closed, HTML not", "<HTML><HEAD><TITLE>bare</TITLE></HEAD>", false},
      {"a second HEAD in the body", WrittenHead("t") + "<BODY><HEAD></BODY></HTML>", false},
      {"an end tag of META", WrittenHead("t") + "</META>" + kBody, false},
      {"a second TITLE", WrittenHead("t") + "<BODY><TITLE>u</TITLE></BODY></HTML>", false},
      {"markup after the end", WrittenHead("t") + kBody + "<P>", false},
      {"white space around the text", WrittenHead(" padded ") + kBody, false},
      {"two spaces inside", WrittenHead("a  b") + kBody, false},
      {"a line break inside", WrittenHead("a\r\nb") + kBody, false},
      {"a tab inside", WrittenHead("a\tb") + kBody, false},
      {"markup inside the title", WrittenHead("a<B>b</B>") + kBody, false},
      {"a stray > inside", WrittenHead("a>b") + kBody, false},
      {"a comment left open after the title", WrittenHead("t") + "<!-- open" + kBody, false},
      {"a NUL after the title", WrittenHead("t") + std::string("\0x", 2) + kBody, false},
      {"a broken double-byte character in the body", WrittenHead("t") + "<BODY>\x81\x0A</BODY>", false},
      {"a lead byte at the title's end", "<HTML><HEAD><TITLE>a\x81</TITLE></HEAD></HTML>", false},
      {"a quoted > in a META", "<HTML><HEAD><META CONTENT=\"a>b\"><TITLE>t</TITLE></HEAD></HTML>", false},
      {"a META value not closed", "<HTML><HEAD><META CONTENT=\"ab><TITLE>t</TITLE></HEAD></HTML>", false},
      {"a TITLE with attributes", "<HTML><HEAD><TITLE ID=\"x\">t</TITLE></HEAD></HTML>", false},
      {"a SCRIPT before the title", "<HTML><HEAD><SCRIPT></SCRIPT><TITLE>t</TITLE></HEAD></HTML>", false},
      {"a title outside HEAD", "<HTML><TITLE>t</TITLE><HEAD></HEAD></HTML>", false},
      {"text before HTML", "x<HTML><HEAD><TITLE>t</TITLE></HEAD></HTML>", false},
      {"a title not closed", "<HTML><HEAD><TITLE>t", false},
      {"an empty file", "", false},
      {"spaces around a value's =", WrittenHead("t") + "<BODY onLoad = \"frameInit()\"></BODY></HTML>", true},
      {"a stray < before the end tag", "<HTML><HEAD><TITLE>t</TITLE></HEAD><</HTML>", false},
      {"a < in the body's text", WrittenHead("t") + "<BODY>a < b</BODY></HTML>", false},
      {"a tag left open into the end tag", "<HTML><HEAD><TITLE>t</TITLE></HEAD><BOz</HTML>", false},
      {"a quote in an attribute's name", "<HTML><HEAD><META T\"=\"><TITLE>t</TITLE></HEAD></HTML>", false},
      {"a body value not closed", "<HTML><HEAD><TITLE>t</TITLE></HEAD><A V=\"to;></HTML>", false},
      {"an end tag of HEAD in a comment", "<HTML><HEAD><TITLE>t</TITLE><!--</HEAD>--></HTML>", false},
      {"an end tag of TITLE in a comment", WrittenHead("t") + "<!-- </TITLE> -->" + kBody, true},
      {"a quote in a tag's name", "<HTML><HEAD><TITLE>t</TITLE><S=\" =\"></HEAD></HTML>", false},
      {"a < in a body value", WrittenHead("t") + "<BODY><IMG ALT=\"<b>\"></BODY></HTML>", false},
  };
  vt_test::TempDir temp;
  // The rows share one file, and each overwrites the page of the row before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    vt_test::WriteFileBytes(temp / "d0000001" / "text.html", row.page);
    const std::string path = vt_test::InternalPath(temp / "d0000001" / "text.html");
    // Filled beforehand, so that a declined page is seen to leave an empty title and not the
    // caller's old text.
    std::string quick = "left over";
    const bool taken = ReadPlainPageTitleOfFile(path, quick);
    EXPECT_EQ(taken, row.plain);
    // For declined pages only the refusal and the cleared title are checked; the full load is not
    // run on them, so such a row says nothing about the title it would give.
    if (!taken) {
      EXPECT_EQ(quick, "");
      continue;
    }
    // A new object for each row, so no title can carry over from the page before.
    DHtmlObjC page;
    page.SetFullPath(path);
    ASSERT_TRUE(page.Load());
    // The table holds no expected titles; the full load is the reference. For "&nbsp;x&nbsp;" this
    // means the quick read must treat the entities just as the page object does, whatever that is.
    // A change to entity or space handling in one reader has to be made in the other as well.
    EXPECT_EQ(quick, page.GetTitle());
  }
}

TEST(PlainPageTitle, AMissingFileIsLeftToTheFullLoad) {
  vt_test::TempDir temp;
  std::string title;
  // Nothing has been written into this folder, so the read fails like a declined page: false, with
  // the title empty. The caller needs no separate case for a file that is not there.
  EXPECT_FALSE(ReadPlainPageTitleOfFile(vt_test::InternalPath(temp / "d0000009" / "text.html"), title));
  EXPECT_EQ(title, "");
}

}  // namespace
