/*
 * Checks string helpers that work on CP932 (Shift-JIS) bytes, then number parsing, point and pixel
 * conversion, geometry, resource strings and a base class. The main hazard tested is a two-byte
 * character whose second byte looks like an ASCII backslash, letter or blank, so the sample
 * constants below are mixed into many of the inputs. Most tests build a table of named rows and
 * loop over it with SCOPED_TRACE, so a failure names its row and the remaining rows still run. In
 * some tables the helper is called while the table is being initialized, and the loop merely
 * compares. The desktop resolution is state that outlives a single call, so the test that changes
 * it has to put it back.
 */
#include "core/strutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

// Double-byte characters whose trail byte is "\" (0x5C), and one whose trail byte is "A".
const std::string kHyo = "\x95\x5C";  // 表
const std::string kSo = "\x83\x5C";   // ソ
// This and the next constant differ only in trail bytes 0x41 and 0x61, the codes of "A" and "a". A
// helper that folds case byte by byte would make them equal, so the pair exposes it.
const std::string kA = "\x83\x41";    // ア
const std::string kDi = "\x83\x61";   // ヂ: ア with its trail byte lower-cased

// Turns raw bytes into spaced hex, so kHyo becomes "95 5C ". Comparing in this form keeps a
// failure message readable when a result holds CP932 bytes or half a character, which a UTF-8
// terminal cannot show.
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The loop variable must be unsigned: where plain char is signed, 0x95 would be negative and the
  // shift would index before the digit table.
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

}  // namespace

// Trimming, case folding and comparison have to walk the text character by character from its
// start. Looking at a byte alone, or scanning back from the end, cannot tell a trail byte from a
// real blank or letter.
TEST(StrUtilChars, TrailBytesAreNeverTakenForSingleByteCharacters) {
  // The four hand-written byte constants are checked against the converter first, because the
  // later expectations rely on them.
  EXPECT_EQ(Sjis("表"), kHyo);
  EXPECT_EQ(Sjis("ソ"), kSo);
  EXPECT_EQ(Sjis("ア"), kA);
  EXPECT_EQ(Sjis("ヂ"), kDi);

  // The blank between the letters stays; vertical tab and form feed count as white space along
  // with blank, tab, CR and LF.
  EXPECT_EQ(TrimWhite(" \t a b \r\n\v\f"), "a b");
  EXPECT_EQ(TrimWhite(Sjis("　a　")), Sjis("　a　"));  // a full-width space is not white space
  EXPECT_EQ(TrimWhiteRight("x\x81 "), "x\x81 ");       // the blank is the trail byte of a character
  EXPECT_EQ(TrimWhiteLeft("  a "), "a ");
  EXPECT_EQ(TrimWhiteRight("  a "), "  a");
  EXPECT_EQ(TrimWhite("   "), "");
  // A lead-byte value that is itself a trail byte takes no blank; a lead byte before a blank does.
  EXPECT_EQ(TrimWhiteRight("\x81\x81  "), "\x81\x81");
  // Read from the left this is "a", the pair 81 81, the pair 81 20 and a tab. So the tab goes, but
  // the blank stays as the second half of a pair.
  EXPECT_EQ(TrimWhiteRight("a\x81\x81\x81 \t"), "a\x81\x81\x81 ");
  // The leading blank stands alone and is removed; the next one follows a lead byte and is kept.
  EXPECT_EQ(TrimWhite(" \x81 x \r\n"), "\x81 x");
  // The view keeps the same bytes as the copy, and they are the text's own.
  for (const std::string& text : {std::string(" \t a b \r\n\v\f"), Sjis("　a　"), std::string("x\x81 "), std::string("   "),
                                 std::string("\x81\x81  "), std::string("a\x81\x81\x81 \t"), std::string(" \x81 x \r\n"),
                                 std::string(""), std::string("\x81")}) {
    SCOPED_TRACE(text);
    // The view points into the text instead of owning a copy, so the text must outlive it.
    const std::string_view view = TrimWhiteView(text);
    EXPECT_EQ(std::string(view), TrimWhite(text));
    // An empty view is exempt from the range check because its data pointer need not lie inside
    // the text.
    EXPECT_TRUE(view.empty() || (view.data() >= text.data() && view.data() + view.size() <= text.data() + text.size()));
  }

  EXPECT_EQ(ToUpperMb("ab" + kDi + "z"), "AB" + kDi + "Z");
  EXPECT_EQ(ToLowerMb("AB" + kA + "Z"), "ab" + kA + "z");
  EXPECT_EQ(ToLowerMb("\x83"), "\x83");  // a broken character at the end is left alone

  EXPECT_EQ(CompareNoCaseMb("abc", "ABC"), 0);
  // Folding must leave trail bytes alone: lower-casing 0x41 to 0x61 would make these two
  // characters compare equal.
  EXPECT_NE(CompareNoCaseMb(kA, kDi), 0);
  // "_" is 0x5F, between "Z" (0x5A) and "a" (0x61). Folding to upper case would compare it with
  // 0x41 and reverse the result.
  EXPECT_LT(CompareNoCaseMb("_", "a"), 0);  // letters fold to lower case before ordering
  // When one text is a prefix of the other, the shorter sorts first; in the next check the first
  // differing letter decides before length matters.
  EXPECT_LT(CompareNoCaseMb("ab", "abc"), 0);
  EXPECT_GT(CompareNoCaseMb("b", "ABC"), 0);
  // A double-byte character orders by its two-byte code, above every single byte.
  EXPECT_LT(CompareNoCaseMb("\xB1", kSo), 0);
}

// Pins how character and byte positions convert into each other. An end of -1, or one beyond the
// text, means the end of the text when counting, and a character counts if it starts inside the
// range, even when its trail byte lies outside. An invalid position converts to -1.
TEST(StrUtilPositions, CharacterAndBytePositions) {
  // The bytes are 95 5C 61, so characters start at bytes 0 and 2. Byte 1 is a trail byte and
  // converts back to character 0, the character it belongs to.
  const std::string t = kHyo + "a";      // 3 bytes, 2 characters
  // The lone lead byte counts as one character and its start converts both ways, 1 to 1. The
  // position behind it yields -1 even when the end is allowed, unlike the end of a complete text.
  const std::string broken = "a\x95";    // ends in a lone lead byte
  struct Row {
    const char* name;
    // Holds the result of a call made while the table is built, so a crash inside a helper happens
    // before any row name is traced.
    int got;
    int want;
  } rows[] = {
      {"CountChars whole", CountChars(t, 0, -1), 2},
      {"CountChars to cut to length", CountChars(t, 0, 100), 2},
      {"CountChars of the first byte", CountChars(t, 0, 1), 1},
      {"CountChars from the second char", CountChars(t, 2, -1), 1},
      {"CountChars from == to", CountChars(t, 2, 2), 0},
      {"CountChars from > to", CountChars(t, 3, 1), 0},
      {"CountChars broken", CountChars(broken, 0, -1), 2},
      {"CountChars empty", CountChars("", 0, -1), 0},
      {"CharPosToBytePos 0", CharPosToBytePos(t, 0, false), 0},
      {"CharPosToBytePos 1", CharPosToBytePos(t, 1, false), 2},
      {"CharPosToBytePos end allowed", CharPosToBytePos(t, 2, true), 3},
      {"CharPosToBytePos end not allowed", CharPosToBytePos(t, 2, false), -1},
      {"CharPosToBytePos negative", CharPosToBytePos(t, -1, true), -1},
      {"CharPosToBytePos broken end", CharPosToBytePos(broken, 2, true), -1},
      {"CharPosToBytePos broken char", CharPosToBytePos(broken, 1, false), 1},
      {"CharPosToBytePos empty allowed", CharPosToBytePos("", 0, true), 0},
      {"CharPosToBytePos empty not allowed", CharPosToBytePos("", 0, false), -1},
      {"BytePosToCharPos lead", BytePosToCharPos(t, 0, false), 0},
      {"BytePosToCharPos trail", BytePosToCharPos(t, 1, false), 0},
      {"BytePosToCharPos single", BytePosToCharPos(t, 2, false), 1},
      {"BytePosToCharPos end allowed", BytePosToCharPos(t, 3, true), 2},
      {"BytePosToCharPos end not allowed", BytePosToCharPos(t, 3, false), -1},
      {"BytePosToCharPos negative", BytePosToCharPos(t, -1, true), -1},
      {"BytePosToCharPos broken end", BytePosToCharPos(broken, 2, true), -1},
      {"BytePosToCharPos broken lead", BytePosToCharPos(broken, 1, false), 1},
      {"BytePosToCharPos empty", BytePosToCharPos("", 0, true), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.want);
  }
}

// The two readers treat bad positions differently: GetCharAt returns an empty string for a
// negative one, while MidChars starts at character 0 and still takes the full count, so (-3, 1)
// gives the first character. A count of -1 means up to the end.
TEST(StrUtilPositions, CharactersByPosition) {
  // Four characters in six bytes: 83 5C, 5C, 95 5C, 78. Three of the bytes are 0x5C, but only the
  // one at byte 2 is a backslash.
  const std::string s = kSo + "\\" + kHyo + "x";  // ソ \ 表 x
  struct Row {
    const char* name;
    std::string got;
    std::string want;
  } rows[] = {
      {"GetCharAt 0", GetCharAt(s, 0), kSo},
      {"GetCharAt 1", GetCharAt(s, 1), "\\"},
      {"GetCharAt 2", GetCharAt(s, 2), kHyo},
      {"GetCharAt 3", GetCharAt(s, 3), "x"},
      {"GetCharAt past the end", GetCharAt(s, 4), ""},
      {"GetCharAt negative", GetCharAt(s, -1), ""},
      {"GetCharAt broken", GetCharAt("a\x95", 1), "\x95"},
      {"MidChars middle", MidChars(s, 1, 2), "\\" + kHyo},
      {"MidChars negative position", MidChars(s, -3, 1), kSo},
      {"MidChars to the end", MidChars(s, 2, -1), kHyo + "x"},
      {"MidChars count cut", MidChars(s, 2, 99), kHyo + "x"},
      {"MidChars past the end", MidChars(s, 9, 1), ""},
      {"MidChars zero count", MidChars(s, 0, 0), ""},
      {"MidChars broken tail", MidChars("a\x95", 1, 1), "\x95"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Hex(row.got), Hex(row.want));
  }
}

// DeleteChars edits the text in place and returns how many characters it removed. A count beyond
// the end is cut, but a negative position deletes nothing, where MidChars would start from the
// beginning.
TEST(StrUtilPositions, DeleteChars) {
  const std::string s = kSo + "\\" + kHyo + "x";
  struct Row {
    const char* name;
    int pos;
    int count;
    // Counted in characters, not bytes: the "middle" row removes 5C and 95 5C, three bytes, and
    // expects 2.
    int deleted;
    std::string left;
  } rows[] = {
      {"middle", 1, 2, 2, kSo + "x"},
      {"first", 0, 1, 1, "\\" + kHyo + "x"},
      {"cut at the end", 3, 5, 1, kSo + "\\" + kHyo},
      {"all", 0, 4, 4, ""},
      {"negative position", -1, 1, 0, s},
      {"position at the end", 4, 1, 0, s},
      {"zero count", 0, 0, 0, s},
      {"negative count", 1, -2, 0, s},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs a fresh copy, since the call changes its argument.
    std::string text = s;
    EXPECT_EQ(DeleteChars(text, row.pos, row.count), row.deleted);
    EXPECT_EQ(Hex(text), Hex(row.left));
  }
}

// The position is a character index, so "a" behind one double-byte character is at 1 although its
// byte offset is 2. An empty search text does not match, and neither does one longer than what is
// left.
TEST(StrUtilPositions, StringMatchesAt) {
  struct Row {
    const char* name;
    std::string text;
    std::string sub;
    // Ignoring case applies to single-byte letters; characters that differ in their trail byte
    // stay different.
    bool no_case;
    int pos;
    bool want;
  } rows[] = {
      {"exact", "abcDEF", "DEF", false, 3, true},
      {"case differs", "abcDEF", "def", false, 3, false},
      {"case ignored", "abcDEF", "def", true, 3, true},
      {"after a double-byte char", kHyo + "abc", "a", false, 1, true},
      {"byte position is not the char position", kHyo + "abc", "b", false, 1, false},
      {"trail byte is not folded", "x" + kA, "x" + kDi, true, 0, false},
      {"double-byte exact", "x" + kSo, kSo, true, 1, true},
      {"empty sub", "abc", "", false, 0, false},
      {"position at the end", "abc", "c", false, 3, false},
      {"too few bytes left", "abc", "cd", false, 2, false},
      {"negative position", "abc", "a", false, -1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringMatchesAt(row.text, row.sub, row.no_case, row.pos), row.want);
  }
}

// RemoveChar must drop the two real backslashes and keep the 0x5C trail bytes on both sides.
// RemoveCarriageReturns also drops a CR with no LF after it. Brackets are added when the
// expression holds an operator, a leading minus included, so "SCR" stays bare; a bracket at one
// end is not enough to count as wrapped, so "(A)+B" becomes "((A)+B)".
TEST(StrUtilEdit, SmallEdits) {
  struct Row {
    const char* name;
    std::string got;
    std::string want;
  } rows[] = {
      {"RemoveChar keeps trail bytes", RemoveChar(kSo + "\\a\\" + kHyo, '\\'), kSo + "a" + kHyo},
      {"RemoveChar letter", RemoveChar("banana", 'a'), "bnn"},
      {"RemoveCarriageReturns", RemoveCarriageReturns("a\r\nb\r"), "a\nb"},
      {"Parenthesize", ParenthesizeExpression("a+b"), "(a+b)"},
      {"Parenthesize already", ParenthesizeExpression("(a)+(b)"), "(a)+(b)"},
      {"Parenthesize wrapped", ParenthesizeExpression("(I01+I02)"), "(I01+I02)"},
      {"Parenthesize open only", ParenthesizeExpression("(a+b"), "((a+b)"},
      {"Parenthesize close only", ParenthesizeExpression("a*b)"), "(a*b))"},
      {"Parenthesize leading group", ParenthesizeExpression("(A)+B"), "((A)+B)"},
      {"Parenthesize trailing group", ParenthesizeExpression("A+(B)"), "(A+(B))"},
      {"Parenthesize percent", ParenthesizeExpression("a%2"), "(a%2)"},
      {"Parenthesize minus sign", ParenthesizeExpression("-1"), "(-1)"},
      {"Parenthesize no operator", ParenthesizeExpression("SCR"), "SCR"},
      {"Parenthesize empty", ParenthesizeExpression(""), ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Hex(row.got), Hex(row.want));
  }
}

// ToFullWidth maps one byte at a time: DD DE gives 83 93 81 4A, with the voiced mark as a
// character of its own. Bytes without a full-width form and existing double-byte characters pass
// through, so the output can mix widths. The two digit converters change digits and leave other
// text as it is.
TEST(StrUtilEdit, FullWidthConversions) {
  struct Row {
    const char* name;
    std::string got;
    std::string want;
  } rows[] = {
      // Bytes written out from the code page's table of full-width forms.
      {"letters and digits", ToFullWidth("Az09"), "\x82\x60\x82\x9A\x82\x4F\x82\x58"},
      {"space and symbols", ToFullWidth(" !\"'-"), "\x81\x40\x81\x49\x81\x68\x81\x66\x81\x7C"},
      {"yen and overline", ToFullWidth("\\~`"), "\x81\x8F\x81\x50\x81\x4D"},
      {"half-width katakana", ToFullWidth("\xA1\xB1\xDD\xDE\xDF"), "\x81\x42\x83\x41\x83\x93\x81\x4A\x81\x4B"},
      {"double-byte copied", ToFullWidth(kHyo + kSo), kHyo + kSo},
      {"control and unmapped bytes stay", ToFullWidth(std::string("\t\x7F\x80\xA0\xFD", 5)),
       std::string("\t\x7F\x80\xA0\xFD", 5)},
      {"whole ranges", ToFullWidth("A~"), Sjis("Ａ￣")},
      {"digits to full width", DigitsToFullWidth("a1" + kHyo + "9"), "a\x82\x50" + kHyo + "\x82\x58"},
      {"digits to half width", DigitsToHalfWidth(Sjis("１表２ソ０９")), "1" + kHyo + "2" + kSo + "09"},
      // 0x82 0x4F (full-width 0) read across a character boundary is not a digit.
      {"digits straddling characters", DigitsToHalfWidth("\x82\x82\x4F"), "\x82\x82\x4F"},
      {"half width digits stay", DigitsToHalfWidth("123"), "123"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Hex(row.got), Hex(row.want));
  }
  // Every printable single byte gets a double-byte form that survives conversion to UTF-8.
  for (int c = 0x20; c <= 0x7E; ++c) {
    SCOPED_TRACE(c);
    std::string wide = ToFullWidth(std::string(1, static_cast<char>(c)));
    // ASSERT rather than EXPECT, because the conversion below has no meaning if the result is not
    // exactly one double-byte character.
    ASSERT_EQ(wide.size(), 2u);
    std::string utf8;
    // A successful return is what matters here; the UTF-8 text itself is not compared.
    EXPECT_TRUE(platform::text::Cp932ToUtf8(wide, utf8));
  }
}

// The result is a byte offset, not a character index: the backslash after "x" and one double-byte
// character is found at 3. A match must begin on a character boundary, so 82 4F is not found in 82
// 82 4F, which reads as 82 82 and 4F. An empty search text is found at 0 in a non-empty text, but
// gives -1 in an empty one.
TEST(StrUtilSearch, FindSubstring) {
  struct Row {
    const char* name;
    std::string text;
    std::string sub;
    int want;
  } rows[] = {
      {"empty in empty", "", "", -1},
      {"empty in text", "a", "", 0},
      {"found", "abc", "c", 2},
      {"not found", "abc", "d", -1},
      {"trail byte is no backslash", kHyo, "\\", -1},
      {"backslash after a trail byte", "x" + kSo + "\\", "\\", 3},
      {"trail byte is no letter", kA + "A", "A", 2},
      {"double-byte", "ab" + kHyo, kHyo, 2},
      {"across a character boundary", "\x82\x82\x4F", "\x82\x4F", -1},
      {"sub longer than text", "ab", "abc", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindSubstring(row.text, row.sub), row.want);
  }
}

// Places are filled from left to right in one pass, and inserted values are skipped over.
// Replacing the first "%s" again and again would turn "%s/%s" with the values "%s" and "b" into
// "b/%s" instead of "%s/b". Surplus values are ignored and surplus places stay as text.
TEST(StrUtilSearch, FillPlaceholders) {
  const struct {
    const char* name;
    std::string format;
    std::vector<std::string> values;
    std::string filled;
  } cases[] = {
      {"in order", "%s to %s", {"a", "b"}, "a to b"},
      {"fewer values leave the rest", "%s, %s and %s", {"x"}, "x, %s and %s"},
      {"more values than places", "only %s", {"one", "two"}, "only one"},
      {"a value is not searched again", "%s/%s", {"%s", "b"}, "%s/b"},
      {"a lone per cent sign stays", "100% %s", {"done"}, "100% done"},
      {"a percent sign at the end", "%s%", {"v"}, "v%"},
      {"double-byte text around the places", Sjis("既に%sは%sに"), {"f", "common"}, Sjis("既にfはcommonに")},
      {"no places", "plain", {"unused"}, "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FillPlaceholders(c.format, c.values), c.filled);
  }
}

// The return value tells whether the search text occurs. Scanning resumes behind each replacement,
// so "aa" with "a" replaced by "aa" ends as "aaaa" rather than growing without end.
TEST(StrUtilSearch, ReplaceAll) {
  struct Row {
    const char* name;
    std::string text;
    std::string search;
    // True means case matters, the opposite sense of the no_case flag of StringMatchesAt.
    bool case_sensitive;
    std::string replacement;
    bool first_only;
    bool want;
    std::string out;
  } rows[] = {
      {"all", "a-b-c", "-", true, "+", false, true, "a+b+c"},
      {"first only", "a-b-c", "-", true, "+", true, true, "a+b-c"},
      {"without case", "Abc ABC", "abc", false, "x", false, true, "x x"},
      {"with case", "Abc ABC", "abc", true, "x", false, false, "Abc ABC"},
      {"longer replacement", "aa", "a", true, "aa", false, true, "aaaa"},
      {"empty replacement", "a,b,", ",", true, "", false, true, "ab"},
      {"trail bytes untouched", kHyo + "\\" + kSo, "\\", true, "/", false, true, kHyo + "/" + kSo},
      {"trail byte not folded", kA, "a", false, "x", false, false, kA},
      {"double-byte search", "x" + kHyo + "y" + kHyo, kHyo, true, "-", false, true, "x-y-"},
      // An empty search text must end and change nothing.
      {"empty search", "abc", "", true, "x", false, false, "abc"},
      {"empty search without case", "abc", "", false, "x", false, false, "abc"},
      {"empty text", "", "a", true, "x", false, false, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The old content proves that the output is written even without a match, when it must equal
    // the input text.
    std::string out = "stale";
    EXPECT_EQ(ReplaceAll(row.text, row.search, row.case_sensitive, &out, &row.replacement, row.first_only),
              row.want);
    EXPECT_EQ(Hex(out), Hex(row.out));
    // Report-only mode answers the same question without an output.
    EXPECT_EQ(ReplaceAll(row.text, row.search, row.case_sensitive), row.want);
    // A missing replacement selects report-only mode even though an output is passed; what the
    // output then holds is not checked.
    EXPECT_EQ(ReplaceAll(row.text, row.search, row.case_sensitive, &out, nullptr), row.want);
  }
}

// Pieces are trimmed, and a separator at the end adds one more empty piece: " a , b ," gives "a",
// "b" and "". An empty text therefore gives one empty piece, where SplitLines gives none.
TEST(StrUtilSplit, SplitString) {
  struct Row {
    const char* name;
    std::string text;
    // When set, runs of blanks and tabs split the text in addition to the separator; otherwise
    // blanks inside a piece are kept.
    bool blanks;
    char separator;
    std::vector<std::string> want;
  } rows[] = {
      {"pieces trimmed, last one empty", " a , b ,", false, ',', {"a", "b", ""}},
      {"empty text", "", false, ',', {""}},
      {"empty middle piece", "a,,b", false, ',', {"a", "", "b"}},
      {"separator at the end", "a,", false, ',', {"a", ""}},
      {"blank pieces", " , ", false, ',', {"", ""}},
      {"blanks split", "a  b\tc", true, ',', {"a", "b", "c"}},
      {"blanks and separator", "a,b c", true, ',', {"a", "b", "c"}},
      {"blanks kept inside without the flag", "a b,c", false, ',', {"a b", "c"}},
      {"other white space trimmed", "a \r,\nb", false, ',', {"a", "b"}},
      {"trail byte never splits", "x" + kHyo + "y\\z", false, '\\', {"x" + kHyo + "y", "z"}},
      {"trail byte alone", kSo, false, '\\', {kSo}},
      {"path", "\\a\\" + kSo + "\\", false, '\\', {"", "a", kSo, ""}},
      // A blank separator at the start of a piece is skipped as a leading blank.
      {"tab separator after a tab", "a\t\tb", false, '\t', {"a", "b"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The leftover element proves that SplitString clears the list first, whereas SplitLines
    // appends to it.
    std::vector<std::string> list = {"stale"};
    SplitString(row.text, row.blanks, row.separator, list);
    EXPECT_EQ(list, row.want);
  }
}

// CR LF is one break, while a lone CR, a lone LF or LF CR count break by break, so "a\n\rb" has an
// empty line in the middle. A break ends a line rather than separating two, so a final one adds no
// empty line.
TEST(StrUtilSplit, SplitLines) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> want;
  } rows[] = {
      {"CR LF", "a\r\nb", {"a", "b"}},
      {"final break adds nothing", "a\r\n", {"a"}},
      {"empty line", "a\n\nb", {"a", "", "b"}},
      {"two CRs", "\r\r", {"", ""}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"CR alone", "a\rb\n", {"a", "b"}},
      {"empty", "", {}},
      {"trail bytes", kSo + "\n" + kHyo, {kSo, kHyo}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> list;
    SplitLines(row.text, list);
    EXPECT_EQ(list, row.want);
  }
}

// Text arriving in pieces is joined through a flag that is both read and written. False on entry
// means the last list element is still open, so the first new line is glued to it; on return the
// flag tells whether the chunk ended with a break. The same list and flag must be passed from call
// to call.
TEST(StrUtilSplit, SplitLinesJoinsChunks) {
  std::vector<std::string> list = {"ab"};
  bool ended = false;  // "ab" was cut before its line ended
  // "c" completes the open "ab" to "abc", and "d" is left open because no break follows it.
  SplitLines("c\nd", list, &ended);
  EXPECT_EQ(list, (std::vector<std::string>{"abc", "d"}));
  EXPECT_FALSE(ended);
  SplitLines("e\n", list, &ended);
  EXPECT_EQ(list, (std::vector<std::string>{"abc", "de"}));
  EXPECT_TRUE(ended);
  SplitLines("", list, &ended);  // an empty chunk changes nothing
  EXPECT_TRUE(ended);
  // The flag is still true from "e\n", so "f" starts a new element instead of extending "de".
  SplitLines("f", list, &ended);
  EXPECT_EQ(list, (std::vector<std::string>{"abc", "de", "f"}));
  EXPECT_FALSE(ended);

  // Without a flag the first line is always a new element.
  std::vector<std::string> other = {"x"};
  SplitLines("y", other);
  EXPECT_EQ(other, (std::vector<std::string>{"x", "y"}));
}

// FindNextCharOf looks for the next opening delimiter from the position on, while ReadQuotedText
// takes the character at the position as the delimiter. The text ends at the same character that
// opened it, so a single quote inside double quotes is content.
TEST(StrUtilSplit, QuotedTexts) {
  struct Row {
    const char* name;
    std::string text;
    // A byte offset, which success moves just past the closing delimiter: in f('a','b') the first
    // call ends at 5 and the next at 9, ready for repeated calls. A failed search leaves it alone,
    // but an unterminated read moves it to the end of the text.
    int pos;
    std::string delimiters;  // empty: ReadQuotedText at pos
    bool want;
    std::string out;
    int pos_after;
  } rows[] = {
      {"first argument", "f('a','b')", 0, "'", true, "a", 5},
      {"second argument", "f('a','b')", 5, "'", true, "b", 9},
      {"no more", "f('a','b')", 9, "'", false, "", 9},
      {"either quote", "x\"a'b\"", 0, "'\"", true, "a'b", 6},
      {"trail byte is no delimiter", kHyo + "\\a\\", 0, "\\", true, "a", 5},
      {"delimiter not in a double-byte set", "a\\b", 0, kHyo, false, "", 0},
      {"double-byte delimiter", "x" + kHyo + "ab" + kHyo, 0, kHyo, true, "ab", 7},
      {"empty set", "'a'", 0, "", false, "", 0},
      {"read", "'abc'd", 0, "", true, "abc", 5},
      {"read empty", "''", 0, "", true, "", 2},
      {"read across trail bytes", "\\" + kHyo + "x\\y", 0, "", true, kHyo + "x", 5},
      {"read unterminated", "'abc", 0, "", false, "", 4},
      {"read at the end", "'abc'", 5, "", false, "", 5},
      {"read negative", "'abc'", -1, "", false, "", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int pos = row.pos;
    std::string out = "stale";
    // The row name selects the function, so renaming a row can change what it tests. Empty
    // delimiters cannot decide it, because the "empty set" row passes them to FindNextCharOf on
    // purpose.
    bool got = std::string(row.name).rfind("read", 0) == 0 ? ReadQuotedText(row.text, pos, out)
                                                          : FindNextCharOf(row.text, pos, row.delimiters, out);
    EXPECT_EQ(got, row.want);
    // The output must be emptied on failure too, otherwise "stale" would show up here.
    EXPECT_EQ(Hex(out), Hex(row.out));
    EXPECT_EQ(pos, row.pos_after);
  }
}

// Width is counted in columns, with two for a double-byte character, and a tab moves on to a tab
// stop. After "ab" it reaches column 4, but after "abc", one column short of that stop, the
// expected width is 8. In "a\tb" with stops of 8, the tab leads to 8 and "b" makes 9.
TEST(StrUtilSplit, TabbedWidth) {
  struct Row {
    std::string text;
    int tab;
    int want;
  } rows[] = {
      {"\t", 4, 4}, {"abc\t", 4, 8}, {"ab\t", 4, 4}, {"", 4, 0},
      {kHyo, 4, 2}, {"a\tb", 8, 9}, {"\t\t", 4, 8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Hex(row.text));
    EXPECT_EQ(GetTabbedWidth(row.text, row.tab), row.want);
  }
}

// Sorting ignores case and must be stable: "A" stays ahead of "a" because it came first.
// Double-byte characters sort by their full code, so 0xB1 precedes 0x835C although its byte is
// larger than 0x83.
TEST(StrUtilLists, SortAndFind) {
  struct Row {
    const char* name;
    std::vector<std::string> list;
    std::vector<std::string> sorted;
  } rows[] = {
      {"case ignored, equal keep order", {"b", "A", "C", "a"}, {"A", "a", "b", "C"}},
      {"lower-case folding", {"a", "_"}, {"_", "a"}},
      {"double-byte after single", {kSo, "z"}, {"z", kSo}},
      {"by character code, not by byte", {kSo, "\xB1"}, {"\xB1", kSo}},
      {"empty", {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> list = row.list;
    SortStringArray(list);
    EXPECT_EQ(list, row.sorted);
  }

  std::vector<std::string> list = {"a", "B", "b"};
  EXPECT_EQ(FindStringInArray(list, "b", false), 2);
  EXPECT_EQ(FindStringInArray(list, "b", true), 1);
  // The last argument is the index to search behind, so passing the previous result steps to the
  // next match: after 1 comes 2.
  EXPECT_EQ(FindStringInArray(list, "b", true, 1), 2);
  EXPECT_EQ(FindStringInArray(list, "c", true), -1);
  EXPECT_EQ(FindStringInArray({}, "a", true), -1);
  EXPECT_EQ(FindStringInArray({kA}, kDi, true), -1);

  // Ignoring case, "A" matches the "a" already present and nothing is added; the exact comparison
  // below finds no equal and appends it at the end.
  AddStringUnique(list, "A", true);
  EXPECT_EQ(list.size(), 3u);
  AddStringUnique(list, "A", false);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "B", "b", "A"}));

  int x = 0, y = 0, z = 0;
  // The three integers hold the same value, so a correct index proves that addresses are compared.
  // For the repeated pointer the first index is returned.
  std::vector<int*> ptrs = {&x, &y, &x};
  EXPECT_EQ(FindPtrIndex(ptrs, &x), 0);
  EXPECT_EQ(FindPtrIndex(ptrs, &y), 1);
  EXPECT_EQ(FindPtrIndex(ptrs, &z), -1);
}

// The result is the number times ten to the power of decimals, rounded half away from zero:
// "12.345" with 2 gives 1234.5 and so 1235, and "-1.25" with 1 gives -13. The range check must
// follow rounding, since "214748364.75" with 1 only exceeds INT_MAX once rounded up. Blanks alone
// or a bare minus read as 0, while an empty text fails. Zero stays valid at any scale tried, even
// 1000 decimals.
TEST(StrUtilNumbers, ParseFixedPoint) {
  struct Row {
    const char* text;
    int decimals;
    bool ok;
    int value;  // when !ok the value must stay untouched
  } rows[] = {
      {"12.345", 2, true, 1235},
      {"1.249", 1, true, 12},
      {"-1.25", 1, true, -13},
      {"7", 2, true, 700},
      {".5", 1, true, 5},
      {"0.05", 1, true, 1},
      {"12.5", 0, true, 13},
      {"12.4999", 0, true, 12},
      {"-0.4", 0, true, 0},
      {" 42 \t", 0, true, 42},
      {"007", 0, true, 7},
      {"5.", 1, true, 50},
      {"   ", 0, true, 0},
      {"-", 0, true, 0},
      {"0", 1000, true, 0},
      {"2147483647", 0, true, INT_MAX},
      {"-2147483648", 0, true, INT_MIN},
      {"214748364.74", 1, true, 2147483647},
      {"", 0, false, 0},
      {"+1", 0, false, 0},
      {"1e3", 0, false, 0},
      {"1,000", 0, false, 0},
      {"1.2.3", 0, false, 0},
      {"1-", 0, false, 0},
      {"- 1", 0, false, 0},
      {"\xEF\xBC\x91", 0, false, 0},  // full-width digits are not read here
      {"1", -1, false, 0},
      // Too large for an int: fails instead of wrapping.
      {"2147483648", 0, false, 0},
      {"-2147483649", 0, false, 0},
      {"214748364.75", 1, false, 0},
      {"99999999999", 0, false, 0},
      {"1", 10, false, 0},
      {"4294967296", 0, false, 0},  // would wrap to 0
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " /" + std::to_string(row.decimals));
    // No row expects 77, so a value written by a failing call would be noticed.
    int value = 77;
    EXPECT_EQ(ParseFixedPoint(row.text, value, row.decimals), row.ok);
    EXPECT_EQ(value, row.ok ? row.value : 77);
  }
}

// Unlike ParseFixedPoint, a failure keeps the digits read so far: "1G" returns false and leaves 1.
// Longer input does not fail but keeps the low 32 bits, so "123456789" gives 0x23456789.
TEST(StrUtilNumbers, ParseHex) {
  struct Row {
    const char* text;
    bool ok;
    std::uint32_t value;
  } rows[] = {
      {"1F", true, 31},        {"1G", false, 1},        {"ff", true, 255},
      {"0", true, 0},          {"G", false, 0},         {"FFFFFFFF", true, 0xFFFFFFFFu},
      {"123456789", true, 0x23456789u},                 {"aB", true, 0xAB},
      {" 1", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    std::uint32_t value = 77;
    EXPECT_EQ(ParseHex(row.text, value), row.ok);
    EXPECT_EQ(value, row.value);
  }
  // An empty text is the one failing input here that leaves the old value in place; "G" sets it to
  // 0.
  std::uint32_t untouched = 77;
  EXPECT_FALSE(ParseHex("", untouched));
  EXPECT_EQ(untouched, 77u);
}

TEST(StrUtilNumbers, TodayText) {
  // The clock is read on both sides of the call because midnight may fall in between; the result
  // may then match either day.
  std::time_t before = std::time(nullptr);
  std::string today = GetTodayText();
  std::time_t after = std::time(nullptr);
  // The size is asserted first so that the indexing below stays within the text.
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '/');
  EXPECT_EQ(today[7], '/');
  std::vector<std::string> candidates;
  for (std::time_t t : {before, after}) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[16];
    ASSERT_EQ(std::strftime(buf, sizeof buf, "%Y/%m/%d", &local), 10u);
    candidates.push_back(buf);
  }
  EXPECT_TRUE(today == candidates[0] || today == candidates[1]) << today;
}

// A point is 1/72 inch, so pixels are tenths * dpi / 720: 105 at 96 dpi gives 14, and at 120 dpi
// 17.5 rounds to 18. Going back, 18 pixels at 120 dpi are 108 tenths, so a round trip need not
// return the original size.
TEST(StrUtilNumbers, PointsAndPixels) {
  struct Row {
    const char* name;
    int desktop_dpi;
    int got_pixels_of;  // tenths
    // Zero means use the desktop resolution; another value replaces it, so 105 tenths at 72 give
    // 10.5 and thus 11. With no desktop resolution the result is 0 unless this is given.
    int dc_dpi;
    int pixels;
    // The way back takes no device resolution, so it follows the desktop value alone and yields 0
    // when that is 0.
    int pixels_in;
    int tenths;
  } rows[] = {
      {"96 dpi", 96, 105, 0, 14, 14, 105},
      {"96 dpi, larger", 96, 120, 0, 16, 16, 120},
      {"device resolution wins", 96, 105, 72, 11, 14, 105},
      {"120 dpi desktop", 120, 105, 0, 18, 18, 108},
      {"negative sizes", 96, -105, 0, -13, -14, -104},
      {"no desktop", 0, 105, 0, 0, 14, 0},
      {"no desktop, device given", 0, 105, 96, 14, 14, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::SetDesktopDpiY(row.desktop_dpi);
    EXPECT_EQ(PointTenthsToPixels(row.got_pixels_of, row.dc_dpi), row.pixels);
    EXPECT_EQ(PixelsToPointTenths(row.pixels_in), row.tenths);
  }
  // The last row leaves the desktop resolution at 0, so it is set to 96 again for tests that run
  // later in the same process.
  platform::SetDesktopDpiY(96);
}

// Fitting uses the smaller of the two scales: a 300x200 source in a 100x50 box is limited by
// height, 50/200, and becomes 75x50. A source side of zero or less gives 0x0 instead of a division
// by zero.
TEST(StrUtilGeometry, FitAndMap) {
  struct FitRow {
    int bw, bh, sw, sh;
    VSize want;
  } fits[] = {
      {100, 100, 200, 100, {100, 50}}, {100, 100, 100, 200, {50, 100}}, {100, 50, 300, 200, {75, 50}},
      {100, 100, 100, 100, {100, 100}}, {100, 100, 0, 100, {0, 0}},    {100, 100, 100, -1, {0, 0}},
  };
  for (const auto& row : fits) {
    SCOPED_TRACE(std::to_string(row.sw) + "x" + std::to_string(row.sh));
    EXPECT_EQ(FitSizeKeepAspect(row.bw, row.bh, row.sw, row.sh), row.want);
  }

  // Rectangles are given by their edges, not by width and height, so a reversed pair of edges
  // means a mirrored axis. With source edges 100 and 0, x = 25 lies three quarters along and lands
  // at 150 in a target 200 wide.
  struct MapRow {
    const char* name;
    VRect source, target;
    VPoint point, want;
  } maps[] = {
      {"scale", {0, 0, 100, 100}, {0, 0, 200, 50}, {50, 50}, {100, 25}},
      {"offset target", {0, 0, 10, 10}, {10, 20, 110, 120}, {5, 5}, {60, 70}},
      {"rounds up", {0, 0, 3, 3}, {0, 0, 2, 2}, {1, 1}, {1, 1}},
      {"rounds down", {0, 0, 3, 3}, {0, 0, 2, 2}, {2, 2}, {1, 1}},
      {"source mirrored", {100, 0, 0, 100}, {0, 0, 200, 100}, {25, 50}, {150, 50}},
      {"target mirrored vertically", {0, 0, 100, 100}, {0, 100, 100, 0}, {10, 25}, {10, 75}},
      {"both mirrored", {100, 0, 0, 100}, {200, 0, 0, 100}, {25, 50}, {50, 50}},
      {"zero-width source", {10, 10, 10, 20}, {0, 0, 100, 100}, {10, 15}, {0, 50}},
      {"point outside", {0, 0, 10, 10}, {0, 0, 20, 20}, {-5, 15}, {-10, 30}},
  };
  for (const auto& row : maps) {
    SCOPED_TRACE(row.name);
    // Points outside the source are extrapolated, not clamped, and a source without width must not
    // cause a division by zero. Fractions round to the nearest pixel: 2 * 2 / 3 is 1.33 and gives
    // 1.
    VPoint got = MapPointBetweenRects(row.source, row.target, row.point);
    EXPECT_EQ(got.x, row.want.x);
    EXPECT_EQ(got.y, row.want.y);
  }
}

// An id without a string gives an empty text rather than an error. Resource texts come back in
// CP932, so the expected literals have to be converted before comparing.
TEST(StrUtilResources, LoadResString) {
  EXPECT_EQ(LoadResString(61999), "");
  EXPECT_EQ(LoadResString(20070), Sjis("実線"));
  EXPECT_EQ(LoadResString(25001), Sjis("＜新規データ＞"));
}

TEST(StrUtilBase, BasicProCDeletesDerivedObjects) {
  // Marking the destructor override makes the test fail to compile if the base destructor stops
  // being virtual.
  struct Derived : BasicProC {
    explicit Derived(bool& flag) : destroyed(flag) {}
    ~Derived() override { destroyed = true; }
    // A reference to a flag outside the object, because the object itself can no longer be read
    // after the delete.
    bool& destroyed;
  };
  bool destroyed = false;
  BasicProC* p = new Derived(destroyed);
  // Deleting through the base pointer is the point of the test: the derived destructor must run,
  // which needs a virtual one in the base.
  delete p;
  EXPECT_TRUE(destroyed);
}
