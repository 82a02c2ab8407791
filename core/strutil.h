// Free functions for text and small numeric jobs, used by every layer of the program.
//
// Text is code-page-932 bytes. A character is one single byte, or a lead byte (0x81-0x9F,
// 0xE0-0xFC) together with the byte after it, whatever that byte is ("\", "|" or a letter never
// count as themselves there). Every scan below steps character by character unless it says "byte".
// A lead byte as the last byte of a text is a broken character whose second byte lies beyond the
// end. None of the functions keeps state; failures show only in the result (-1, false, "").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/types.h"

// An empty base with a virtual destructor, so that objects of unrelated kinds can be kept and
// deleted through one pointer type.
class BasicProC {
 public:
  virtual ~BasicProC() = default;
};

using StringList = std::vector<std::string>;

// ---- Characters ---------------------------------------------------------------------------------

// 2 when the byte at `pos` is a lead byte (also when its trail byte is missing), else 1.
inline int CharSizeAt(std::string_view text, std::size_t pos) {
  return platform::text::IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
}

// A blank is a space or a tab, nothing else.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// White space as trimming sees it: the single bytes 0x09-0x0D and 0x20 (a full-width space is not).
constexpr bool IsWhiteSpace(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The text without white space at its start and end; a trail byte is never taken for white space.
std::string TrimWhite(std::string_view text);
// TrimWhite without the copy: the part of `text` it keeps.
std::string_view TrimWhiteView(std::string_view text);
std::string TrimWhiteLeft(std::string_view text);
std::string TrimWhiteRight(std::string_view text);

// The text with single-byte letters a-z turned to A-Z (ToUpperMb) or A-Z to a-z (ToLowerMb);
// double-byte characters, trail bytes included, are copied unchanged.
std::string ToUpperMb(std::string_view text);
std::string ToLowerMb(std::string_view text);

// Compares character by character, single-byte letters without regard to case and double-byte
// characters by their code; <0, 0 or >0 like strcmp.
int CompareNoCaseMb(std::string_view a, std::string_view b);
inline bool EqualsNoCaseMb(std::string_view a, std::string_view b) { return CompareNoCaseMb(a, b) == 0; }
// CompareNoCaseMb as an ordering for sets and maps: two keys are the same one exactly when
// EqualsNoCaseMb says so.
struct NoCaseMbLess {
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCaseMb(a, b) < 0; }
};

// ---- Character and byte positions ---------------------------------------------------------------

// Number of characters that start at or after byte `from` and before byte `to`; `to` < 0 means the
// text's length, and it is cut to the length. 0 when `from` is not below `to`. `from` must be a
// character boundary (a negative one is taken as 0). A broken last character counts once.
int CountChars(std::string_view text, int from = 0, int to = -1);

// Byte offset of the character at `char_pos`. When the position is not below the number of
// characters: the text's length if `end_allowed` and the characters end exactly at the text's end
// (not so after a broken last character), else -1. -1 for a negative position.
int CharPosToBytePos(std::string_view text, int char_pos, bool end_allowed);

// Index of the character that holds byte `byte_pos` (a trail byte gives its character's index).
// When the position is at or past the end: the number of characters if `end_allowed` and the
// characters end exactly at the text's end, else -1. -1 for a negative position.
int BytePosToCharPos(std::string_view text, int byte_pos, bool end_allowed);

// The character (one or two bytes) at `char_pos`; "" outside the text.
std::string GetCharAt(std::string_view text, int char_pos);

// `count` characters from `char_pos` (a negative position is taken as 0, a negative count means
// up to the end); positions past the end give nothing.
std::string MidChars(std::string_view text, int char_pos, int count = -1);

// Deletes `count` characters from `char_pos` and returns how many were deleted: 0 (nothing done)
// when the position is negative or not inside the text or the count is not positive; a range
// running past the end is cut at the end.
int DeleteChars(std::string& text, int char_pos, int count);

// True when `sub` occurs at character position `char_pos`: byte for byte, or with single-byte
// letters compared without regard to case when `case_insensitive`. False for an empty `sub`, a
// position beyond the end or too few bytes left.
bool StringMatchesAt(std::string_view text, std::string_view sub, bool case_insensitive, int char_pos);

// ---- Editing and searching ----------------------------------------------------------------------

// The text without every occurrence of the single-byte character `c` (trail bytes are kept).
std::string RemoveChar(std::string_view text, char c);

// The text without CR bytes.
std::string RemoveCarriageReturns(std::string_view text);

// Every single-byte character with a full-width form (0x20-0x7E, where 0x5C is the yen sign and
// 0x7E the overline, and half-width katakana 0xA1-0xDF) turned into it; other bytes and double-byte
// characters are copied unchanged.
std::string ToFullWidth(std::string_view text);

// Single-byte digits 0-9 turned into full-width digits; everything else copied.
std::string DigitsToFullWidth(std::string_view text);

// Full-width digits turned into single-byte digits; everything else copied.
std::string DigitsToHalfWidth(std::string_view text);

// Byte offset of the first occurrence of `sub` that starts at a character boundary and ends at
// one. -1 when the text is empty (even for an empty `sub`) or nothing is found; 0 for an empty
// `sub` in a non-empty text.
int FindSubstring(std::string_view text, std::string_view sub);

// Searches `text` for `search` (byte for byte, or with single-byte letters compared without regard
// to case when `case_sensitive` is false; matches only at character boundaries). Report-only mode
// (no output or no replacement): true when there is a hit. Replace mode (both given): `*output`
// becomes the text with every hit, or only the first when `first_only`, replaced by
// `*replacement`; true when at least one hit was replaced. An empty `search` finds nothing: false,
// and in replace mode `*output` is the text unchanged.
bool ReplaceAll(std::string_view text, std::string_view search, bool case_sensitive,
                std::string* output = nullptr, const std::string* replacement = nullptr,
                bool first_only = false);

// The text with each "%s", from the left, replaced by the next value; a "%s" beyond the values
// stays as it is, and nothing in a value is searched again.
std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& values);

// Wraps a text holding any of "+-*/%" whole in parentheses ("(A)+B" gives "((A)+B)"), unless it
// already begins with "(" and ends with ")"; other expressions are returned unchanged.
std::string ParenthesizeExpression(std::string_view expression);

// ---- Splitting and reading ----------------------------------------------------------------------

// Splits at the single-byte `separator` (and at blanks when `split_at_blanks`), each piece trimmed
// of white space; blanks at the start of a piece are skipped, so runs of blanks make no empty
// pieces. The last piece is always appended, so "" gives one empty piece and "a," gives "a" and "".
// A separator that is a trail byte never splits. `list` is emptied first.
void SplitString(std::string_view text, bool split_at_blanks, char separator, StringList& list);

// Appends the lines of `text` (ended by CR, LF or CR LF) to `list`. A text fed in chunks passes
// `continuation`: false after a chunk that did not end with a line break, so that the first line
// of the next chunk is joined to the list's last element. A final line break adds no empty line.
void SplitLines(std::string_view text, StringList& list, bool* continuation = nullptr);

// Empties `out`; finds the next character at or after `pos` that occurs in `delimiters`; when
// found, sets `pos` to it and returns ReadQuotedText from there. False when none is found (`pos`
// unchanged).
bool FindNextCharOf(std::string_view text, int& pos, std::string_view delimiters, std::string& out);

// The character at `pos` opens a quoted text; `out` becomes the text up to the next equal
// character and `pos` moves behind that one (true). Without a closing character `pos` becomes the
// text's length (false); false too when `pos` is outside the text. `out` is emptied first.
bool ReadQuotedText(std::string_view text, int& pos, std::string& out);

// Width in columns: every byte but a tab counts one; a tab sets the count c to
// ((c + 1) / tab_size + 1) * tab_size. A tab size below 1 is taken as 1.
int GetTabbedWidth(std::string_view text, int tab_size);

// ---- Lists --------------------------------------------------------------------------------------

// Sorts ascending by CompareNoCaseMb; equal strings keep their order.
void SortStringArray(StringList& list);

// First index whose element equals `text` (exactly, or by EqualsNoCaseMb when `case_insensitive`)
// other than `skip_index`; -1 when none.
int FindStringInArray(const StringList& list, std::string_view text, bool case_insensitive,
                      int skip_index = -1);

// Appends `text` unless FindStringInArray finds it.
void AddStringUnique(StringList& list, std::string_view text, bool case_insensitive);

// Index of the first element equal to `p`; -1 when absent.
template <class T>
int FindPtrIndex(const std::vector<T*>& list, const T* p) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == p) return static_cast<int>(i);
  }
  return -1;
}

// ---- Numbers, dates and geometry ----------------------------------------------------------------

// Reads a decimal text ("-" only in front, at most one ".", digits, white space around) as an
// integer scaled by 10^decimals, rounding half up on the first dropped digit: "12.345" with 2
// decimals gives 1235, "-1.25" with 1 gives -13. A text of blanks only or a lone "-" gives 0.
// False, `value` untouched, for an empty text, any other character, negative decimals, or a value
// outside the range of int.
bool ParseFixedPoint(std::string_view text, int& value, int decimals);

// Reads hexadecimal digits: false for an empty text (value untouched); otherwise the value starts
// at 0 and takes the digits up to the first other character, which gives false; true when every
// character was a digit. Digits beyond 8 shift the high ones out.
bool ParseHex(std::string_view text, std::uint32_t& value);

// Today's local date as "YYYY/MM/DD".
std::string GetTodayText();

// Tenths of a point to pixels at `dpi` vertical dots per inch, rounded half up; `dpi` 0 means the
// desktop's resolution. 0 when no resolution can be had.
int PointTenthsToPixels(int tenths, int dpi = 0);

// Pixels to tenths of a point at the desktop's vertical resolution, rounded half up; 0 when no
// resolution can be had.
int PixelsToPointTenths(int pixels);

// The largest size of the source's aspect that fits the box, one side equal to the box's. Both
// source sizes must be positive; otherwise the result is 0 x 0.
VSize FitSizeKeepAspect(int box_width, int box_height, int source_width, int source_height);

// Maps `point` from `source` to `target` proportionally; rectangles given right-to-left or
// bottom-to-top mirror the mapping on that axis.
VPoint MapPointBetweenRects(const VRect& source, const VRect& target, VPoint point);

// The program's text with string id `id` (CP932, from the program's own string table); "" when
// there is none.
std::string LoadResString(unsigned id);
