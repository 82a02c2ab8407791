// Pages cut short or holding bytes no editor writes, read by a reader whose tree views the bytes it
// read. Each row is read from a buffer that is wiped and freed before the tree is looked at, and
// from a file; the tree and where and why the read stopped are fixed per row, and what is written
// reads back to the same tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "markup/mlmanager.h"
#include "markup_dump.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using markup_test::Dump;
using platform::text::Sjis;

struct CutCase {
  const char* name;
  std::string input;
  std::string tree;  // "" for a read that fails
  MarkupStop stop;
  std::size_t offset;
};

std::string Bytes(const char* text, std::size_t size) { return std::string(text, size); }

std::vector<CutCase> CutCases() {
  const std::string hyo = Sjis("表");  // 0x95 0x5C: its trail byte is a backslash
  return {
      {"cut inside a start tag's name", "<p>a</p><di", R"(p{"a"} di)", MarkupStop::kEndOfText, 11},
      {"cut after a tag's name and a blank", "<p>a</p><div ", R"(p{"a"} div)", MarkupStop::kEndOfText, 13},
      {"cut inside an attribute's name", "<div cla", "div(cla)", MarkupStop::kEndOfText, 8},
      {"cut right after an equals sign", "<div id=", "div(id=)", MarkupStop::kEndOfText, 8},
      {"cut inside a value without quotes", "<div id=ab", "div(id=ab)", MarkupStop::kEndOfText, 10},
      {"cut inside a quoted value", "<div title=\"a b", R"(div(title="a b"))", MarkupStop::kEndOfText, 15},
      {"cut inside a single-quoted value in the writer's form", "<a t='x\"&amp;y", R"(a(t="x"&y"))",
       MarkupStop::kEndOfText, 14},
      {"cut inside an end tag", "<p>a</p", R"(p{"a"})", MarkupStop::kEndOfText, 7},
      {"cut inside a comment", "<p>a</p><!-- b", "", MarkupStop::kCommentNotClosed, 8},
      {"cut inside a comment's end", "<!-- b --", "", MarkupStop::kCommentNotClosed, 0},
      {"cut inside an entity", "<p>a&am", R"(p "a&am")", MarkupStop::kEndOfText, 7},
      {"cut inside a double-byte character of a text", "<p>" + hyo + "\x8E", "p \"" + hyo + "\x8E\"",
       MarkupStop::kEndOfText, 6},
      {"cut inside a double-byte character of a tag's name", "<\x95", "\x95", MarkupStop::kEndOfText, 2},
      {"cut inside a double-byte character of a value", "<a t=\"\x95", "a(t=\"\x95\")", MarkupStop::kEndOfText, 7},
      {"a whole character whose trail byte is a backslash ends a value", "<a t=\"" + hyo + "\">x</a>",
       "a(t=\"" + hyo + "\"){\"x\"}", MarkupStop::kEndOfText, 15},
      {"a lone lead byte at the end after a tag", "<br>\x82", "br \"\x82\"", MarkupStop::kEndOfText, 5},
      {"a lone lead byte at the end of a text element", "<text>a\r", R"(text "a")", MarkupStop::kEndOfText, 8},
      {"a stand-in picture cut inside its attributes", "<p>a<img src=\"../dmy.png\" dammy=\"y", R"(p "a")",
       MarkupStop::kEndOfText, 34},
      {"a NUL inside a quoted value", Bytes("<a t=\"x\0y\">z</a>", 16), R"(a(t="x"))", MarkupStop::kNulByte, 7},
      {"a NUL inside a text", Bytes("<p>a\0b</p>", 10), R"(p "a")", MarkupStop::kNulByte, 4},
      {"a NUL inside a tag's name", Bytes("<di\0v>", 6), "di", MarkupStop::kNulByte, 3},
      {"a NUL right after a lead byte", Bytes("<p>\x82\0x", 6), "p \"\x82\"", MarkupStop::kNulByte, 4},
      {"a NUL inside a comment leaves it open", Bytes("<!-- a\0 -->", 11), "", MarkupStop::kCommentNotClosed, 0},
  };
}

TEST(MarkupCutPages, ReadFromBytesThatAreGoneAfterwards) {
  for (const CutCase& c : CutCases()) {
    SCOPED_TRACE(c.name);
    MLManagerC ml;
    {
      // The caller's bytes are overwritten and freed before anything looks at the tree.
      auto bytes = std::make_unique<std::string>(c.input);
      const bool read = ml.Parse(*bytes, "");
      EXPECT_EQ(read, !c.tree.empty());
      if (read) ml.BuildTree();
      bytes->assign(bytes->size(), '#');
    }
    EXPECT_EQ(Dump(ml), c.tree);
    EXPECT_EQ(ml.GetReadResult().stop, c.stop);
    EXPECT_EQ(ml.GetReadResult().offset, c.offset);
    if (c.tree.empty()) continue;

    std::string written;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    ml.BuildPageBytes("", written, scripts);
    MLManagerC again;
    ASSERT_TRUE(markup_test::ParseInto(again, written)) << written;
    EXPECT_EQ(Dump(again), c.tree) << written;
  }
}

TEST(MarkupCutPages, ReadFromAFile) {
  vt_test::TempDir dir;
  int n = 0;
  for (const CutCase& c : CutCases()) {
    SCOPED_TRACE(c.name);
    const std::string file = "page" + std::to_string(n++) + ".html";
    vt_test::WriteFileBytes(dir / file, c.input);
    MLManagerC ml;
    EXPECT_EQ(ml.Load(vt_test::InternalPath(dir / file)), !c.tree.empty());
    EXPECT_EQ(Dump(ml), c.tree);
    EXPECT_EQ(ml.GetReadResult().stop, c.stop);
    EXPECT_EQ(ml.GetReadResult().offset, c.offset);
  }
}

}  // namespace
