/*
 * Checks how the HTML converter reads attributes out of raw tag text held as CP932 bytes: fetching
 * one value by its key, splitting a whole tag into names and values, and skipping blanks. The
 * first two tests run tables of rows, each traced by its name so that a failure points to its
 * input. The calls are static and the tests share no state, so rows can be added or reordered
 * freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conv_html.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

// The key carries its own "=". An unquoted value ends at a blank, failing that at ">", failing
// that at a quote; with none of these the result is empty, just as for a missing key.
TEST(ConvAttributes, GetAttributeValueFindsTheValueAfterTheKey) {
  struct Row {
    const char* name;
    std::string text;
    std::string key;
    std::string expected;
  };
  // A buffer of fixed size below 1000 bytes would cut this value and fail its row.
  const std::string long_value(1000, 'v');
  const Row rows[] = {
      {"quoted", "<DIV ID=\"obj1\" STYLE=\"x\">", "ID=", "obj1"},
      {"blanks and tabs after the key", "WIDTH= \t320 HEIGHT=2", "WIDTH=", "320"},
      {"unquoted up to a blank", "<X SRC=a.mpg W=1>", "SRC=", "a.mpg"},
      {"unquoted without blank ends at >", "<EMBED SRC=a.mpg>", "SRC=", "a.mpg"},
      {"no end at all gives nothing", "SRC=a.mpg", "SRC=", ""},
      {"a quote ends it when nothing else does", "SRC=a\"b", "SRC=", "a"},
      {"quoted value keeps its blank", "SRC=\"a b\" X", "SRC=", "a b"},
      {"open quote ends at >", "SRC=\"a b>", "SRC=", "a b"},
      {"open quote without > gives nothing", "SRC=\"a b", "SRC=", ""},
      {"keys are case-sensitive", "src=\"x\" ", "SRC=", ""},
      {"missing key", "<EMBED>", "SRC=", ""},
      {"quotes inside are removed", "NAME=a\"b\"c ", "NAME=", "abc"},
      {"the first occurrence counts", "ID=one ID=two ", "ID=", "one"},
      // 0x83 0x49 is one character; its second byte is no "I".
      {"a trail byte never starts the key", "\x83ID=x ID=real ", "ID=", "real"},
      {"long values are whole", "SRC=\"" + long_value + "\"", "SRC=", long_value},
      {"double-byte value", "ID=" + Sjis("表示") + ">", "ID=", Sjis("表示")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CConvHtml::GetAttributeValue(row.text, row.key), row.expected);
  }
}

// Unlike the lookup by key, an open quote here takes the rest of the text as the value instead of
// giving nothing.
TEST(ConvAttributes, SplitAttributesKeepsQuotedValuesWhole) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Row {
    const char* name;
    std::string tag;
    Pairs expected;
  };
  const std::string long_name(300, 'N');
  const std::string long_value(600, 'x');
  const Row rows[] = {
      {"quoted values with blanks",
       "<EMBED SRC=\"a b.mpg\" WIDTH=10 title='x y'>",
       {{"SRC", "a b.mpg"}, {"WIDTH", "10"}, {"title", "x y"}}},
      {"a > inside quotes", "<A HREF=\"a>b\" X=1>", {{"HREF", "a>b"}, {"X", "1"}}},
      {"no attributes", "<EMBED>", {}},
      {"an open quote runs to the end", "<A B=\"xyz", {{"B", "xyz"}}},
      {"blanks after =", "<A B=  c D=e>", {{"B", "c"}, {"D", "e"}}},
      {"quotes in names are removed", "<A \"N\"=1 'M'=2>", {{"N", "1"}, {"M", "2"}}},
      {"double-byte values", "<A T=" + Sjis("表示") + " X=1>", {{"T", Sjis("表示")}, {"X", "1"}}},
      {"an empty value at the end", "<A B=", {{"B", ""}}},
      {"long names and values are whole", "<A " + long_name + "=\"" + long_value + "\">",
       {{long_name, long_value}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The stale entries show that old contents are replaced: the row without attributes expects
    // both lists empty.
    std::vector<std::string> names{"stale"}, values{"stale"};
    CConvHtml::SplitAttributes(row.tag, AttributeRule::kQuotedWhole, names, values);
    // The sizes must match before the loop below indexes both lists.
    ASSERT_EQ(names.size(), row.expected.size());
    ASSERT_EQ(values.size(), row.expected.size());
    for (std::size_t i = 0; i < row.expected.size(); ++i) {
      EXPECT_EQ(names[i], row.expected[i].first) << i;
      EXPECT_EQ(values[i], row.expected[i].second) << i;
    }
  }
}

TEST(ConvAttributes, SkipBlanksStopsAtTheFirstVisibleByte) {
  EXPECT_EQ(CConvHtml::SkipBlanks(" \t\r\n x", 0), 5u);
  EXPECT_EQ(CConvHtml::SkipBlanks("ab", 1), 1u);
  // With only blanks left the result is the text's length, here 3, so it may be one past the last
  // byte.
  EXPECT_EQ(CConvHtml::SkipBlanks("a  ", 1), 3u);
  EXPECT_EQ(CConvHtml::SkipBlanks("", 0), 0u);
  // A double-byte character's first byte is above 0x20.
  EXPECT_EQ(CConvHtml::SkipBlanks(" " + Sjis("表"), 0), 1u);
}

}  // namespace
