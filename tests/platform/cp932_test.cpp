#include "platform/text/cp932.h"

#include <gtest/gtest.h>

using platform::text::Cp932ToUtf8;
using platform::text::Sjis;
using platform::text::Utf8ToCp932;

TEST(Cp932, ConvertsBothWays) {
  struct Row {
    const char* utf8;
    const char* cp932;
  } rows[] = {
      {"abc", "abc"},
      {"表", "\x95\x5C"},
      {"ソ", "\x83\x5C"},
      {"～", "\x81\x60"},
      {"ﾄﾞ", "\xC4\xDE"},
      {"①", "\x87\x40"},
      {"", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.utf8);
    std::string cp932, back;
    ASSERT_TRUE(Utf8ToCp932(row.utf8, cp932));
    EXPECT_EQ(cp932, row.cp932);
    ASSERT_TRUE(Cp932ToUtf8(cp932, back));
    EXPECT_EQ(back, row.utf8);
  }
}

TEST(Cp932, RefusesWhatHasNoForm) {
  std::string out = "x";
  EXPECT_FALSE(Utf8ToCp932("caf\xC3\xA9", out));  // é has no CP932 form
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(Cp932ToUtf8("\x95", out));  // a lone lead byte
  EXPECT_FALSE(Utf8ToCp932("\xFF", out));  // not UTF-8
}

TEST(Cp932, LossyKeepsTheReadableRest) {
  EXPECT_EQ(platform::text::ToUtf8Lossy("a\x95\x5C" "b\x95"), "a表b\xEF\xBF\xBD");
}

TEST(Cp932, SjisConvertsLiterals) { EXPECT_EQ(Sjis("エラー"), "\x83\x47\x83\x89\x81\x5B"); }

TEST(Cp932, SingleBytesBelow0x80AreTheSameCharacters) {
  // A text of single bytes alone and the same bytes beside a double-byte character (which the
  // converter proper reads) give the same characters: backslash and tilde included.
  for (int b = 0; b < 0x80; ++b) {
    SCOPED_TRACE(b);
    const std::string single(1, static_cast<char>(b));
    std::string alone = "x", mixed;
    ASSERT_TRUE(Cp932ToUtf8(single, alone));
    EXPECT_EQ(alone, single);
    ASSERT_TRUE(Cp932ToUtf8(single + "\x95\x5C", mixed));
    EXPECT_EQ(mixed, single + "表");
  }
  std::string path = "x";
  ASSERT_TRUE(Cp932ToUtf8("c:\\course\\d0000001\\pic~1.png", path));
  EXPECT_EQ(path, "c:\\course\\d0000001\\pic~1.png");
}
