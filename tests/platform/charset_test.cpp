#include "platform/text/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::text::CharsetChar;
using platform::text::CharsToUtf8;
using platform::text::DecodeCharsetText;
using platform::text::RepairUtf8;

const std::string kBad = "\xEF\xBF\xBD";

// Each character with the number of bytes it came from, so that a caller can carry per-byte
// values (a metafile's character spacing) over to the characters; a character cut off at the end
// is counted apart when asked for.
TEST(Charset, DecodesCharacterByCharacterWithTheirBytes) {
  struct Row {
    const char* name;
    int charset;
    std::string bytes;
    std::vector<std::pair<char32_t, std::size_t>> chars;
    std::size_t cut;  // with the cut asked for
  } rows[] = {
      {"Shift_JIS", 128, "\x93\xFA" "A\xB1", {{0x65E5, 2}, {'A', 1}, {0xFF71, 1}}, 0},
      {"Shift_JIS cut", 128, "A\x93", {{'A', 1}}, 1},
      {"Shift_JIS lead before a byte that cannot follow", 128, "\x93\x0A", {{0xFFFD, 1}, {'\n', 1}}, 0},
      {"GB2312", 134, "\xC8\xD5", {{0x65E5, 2}}, 0},
      {"ANSI", 0, "\xE9", {{0xE9, 1}}, 0},
      {"unknown", 42, "a\xE9", {{'a', 1}, {0xFFFD, 1}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::size_t cut = 99;
    const std::vector<CharsetChar> chars = DecodeCharsetText(row.charset, row.bytes, &cut);
    std::vector<std::pair<char32_t, std::size_t>> got;
    for (const CharsetChar& c : chars) got.emplace_back(c.code, c.bytes);
    EXPECT_EQ(got, row.chars);
    EXPECT_EQ(cut, row.cut);
  }
  // Without the cut asked for, the cut character is a bad byte.
  EXPECT_EQ(CharsToUtf8(DecodeCharsetText(128, "A\x93")), "A" + kBad);
}

TEST(Charset, EveryNamedCharacterSetHasACodePageIconvKnows) {
  for (int charset : {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255}) {
    SCOPED_TRACE(charset);
    ASSERT_NE(platform::text::CharsetCodePage(charset), nullptr);
    // "A" decodes as itself in every one of them: the converter opened.
    EXPECT_EQ(CharsToUtf8(DecodeCharsetText(charset, "A")), "A");
  }
  EXPECT_EQ(platform::text::CharsetCodePage(3), nullptr);
}

TEST(Charset, RepairUtf8ReplacesEveryInvalidSequence) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  } rows[] = {
      {"valid", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"},
      {"stray continuation", "a\x80" "b", "a" + kBad + "b"},
      {"cut sequence", "a\xE6\x97", "a" + kBad + kBad},
      {"overlong", "\xC0\xAF", kBad + kBad},
      {"overlong three bytes", "\xE0\x80\xAF", kBad + kBad + kBad},
      {"surrogate", "\xED\xA0\x80", kBad + kBad + kBad},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
      {"Shift_JIS bytes", "\x93\xFA", kBad + kBad},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RepairUtf8(row.in), row.out);
  }
}

}  // namespace
