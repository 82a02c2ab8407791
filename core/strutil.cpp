/*
 * Works on text held as CP932 bytes, where a character takes one or two bytes and a trail byte can
 * look like an ASCII letter or a backslash. Most text routines therefore start at a character
 * boundary and step with NextChar, which may land one past the end when the last lead byte has no
 * partner, so results are clamped before a substring is cut. Searches give byte offsets, while the
 * routines with a char_pos argument convert through CharPosToBytePos first. Case folding touches
 * single-byte ASCII letters and keeps the length, so offsets in a folded copy fit the original.
 * The number and geometry helpers at the end calculate in 64 bits where a product could pass the
 * int range.
 */
#include "core/strutil.h"

#include "core/program_strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <utility>

#include "platform/display.h"
#include "platform/muldiv.h"

namespace {

using platform::text::Sjis;

// Plain range tests instead of the C library's tolower keep the result independent of the locale,
// and bytes above 0x7F come back unchanged.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }

// Byte offset behind the character at `pos`; may be one past the end after a broken character.
std::size_t NextChar(std::string_view text, std::size_t pos) { return pos + (IsLead(text[pos]) ? 2 : 1); }

template <class Fn>
std::string MapSingleBytes(std::string_view text, Fn fn) {
  // The copy is changed in place and never grows or shrinks; ReplaceAll relies on this when it
  // uses offsets from folded text in the original.
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    // A byte below 0x80 is never a lead byte: it is mapped and the next one looked at.
    if (static_cast<unsigned char>(out[i]) < 0x80 || !IsLead(out[i])) {
      out[i] = fn(out[i]);
      ++i;
    } else {
      // Both bytes are left alone, because a trail byte may have the value of a letter and folding
      // it would turn the character into another one. A lone lead byte at the end takes i past the
      // size, which ends the loop.
      i += 2;
    }
  }
  return out;
}

// The code of the character at `pos` for ordering: a single byte (letters folded to lower case) or
// lead * 256 + trail; a broken character counts as its lead byte times 256.
unsigned CharCodeNoCase(std::string_view text, std::size_t pos) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (!platform::text::IsLeadByte(c)) return static_cast<unsigned char>(AsciiLower(static_cast<char>(c)));
  unsigned trail = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
  // The shift puts double-byte characters behind all single bytes: "A" gives 0x61, while the bytes
  // 0x82 0xA0 give 0x82A0.
  return (static_cast<unsigned>(c) << 8) | trail;
}

// First occurrence of `sub` (not empty) at or after byte `from` (a character boundary) that starts
// at a character boundary and ends at one or at the text's end; `text` and `sub` are compared as
// given, so a caller that ignores case passes lower-cased copies.
std::size_t FindAtBoundary(std::string_view text, std::string_view sub, std::size_t from) {
  // Whether `sub` itself ends inside a broken character: then a hit ends in the middle of one.
  std::size_t sub_end = 0;
  while (sub_end < sub.size()) sub_end = NextChar(sub, sub_end);
  // NextChar passes the size by one when the last byte is a lead byte without its partner, so
  // inequality here means a broken end.
  bool sub_broken = sub_end != sub.size();
  for (std::size_t i = from; i < text.size(); i = NextChar(text, i)) {
    // The rest only gets shorter from here on, so no later start can match either.
    if (text.size() - i < sub.size()) break;
    if (text.compare(i, sub.size(), sub) != 0) continue;
    if (sub_broken && i + sub.size() != text.size()) continue;
    return i;
  }
  return std::string_view::npos;
}

std::map<unsigned, std::string>& ResStrings() {
  // Built on the first call, so it does not depend on the order in which static objects of other
  // source files are initialised.
  static std::map<unsigned, std::string> strings = ProgramStringTable();
  return strings;
}

}  // namespace

// ---- Characters ---------------------------------------------------------------------------------

std::string TrimWhiteLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  return std::string(text.substr(i));
}

namespace {

// The text without white space at its end; a trail byte that looks like white space stays.
std::string_view TrimWhiteRightView(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
  // White space never is a lead byte: unless the last other byte is one (which may take the
  // blank behind it as its trail byte), the text ends with that byte.
  if (end == 0 || !IsLead(text[end - 1])) return text.substr(0, end);
  // Walk forward so that a trail byte that happens to look like white space stays.
  std::size_t keep = 0;
  // The byte before the blanks may be a lead byte or a trail byte in the same range, and only a
  // walk from the start can tell. For 0x83 0x83 0x20 the first step sets keep to 2 and the blank
  // is dropped; for 0x83 0x20 the blank belongs to the character and both bytes stay.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = std::min(NextChar(text, i), text.size());
    if (!IsWhiteSpace(text[i]) || IsLead(text[i])) keep = next;
    i = next;
  }
  return text.substr(0, keep);
}

}  // namespace

std::string_view TrimWhiteView(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  // The result points into the caller's text and is valid only as long as that text is; TrimWhite
  // makes a copy.
  return TrimWhiteRightView(text.substr(i));
}

std::string TrimWhiteRight(std::string_view text) { return std::string(TrimWhiteRightView(text)); }

std::string TrimWhite(std::string_view text) { return std::string(TrimWhiteView(text)); }

std::string ToUpperMb(std::string_view text) { return MapSingleBytes(text, AsciiUpper); }

std::string ToLowerMb(std::string_view text) { return MapSingleBytes(text, AsciiLower); }

int CompareNoCaseMb(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned ca = CharCodeNoCase(a, i), cb = CharCodeNoCase(b, j);
    // The first differing character decides, by its code and not by any dictionary order.
    if (ca != cb) return ca < cb ? -1 : 1;
    i = NextChar(a, i);
    j = NextChar(b, j);
  }
  // A broken last character can push an index past the size, hence >= and not ==. When one text is
  // the beginning of the other, the shorter comes first: "ab" against "ABC" gives -1.
  bool a_done = i >= a.size(), b_done = j >= b.size();
  if (a_done && b_done) return 0;
  return a_done ? -1 : 1;
}

// ---- Character and byte positions ---------------------------------------------------------------

int CountChars(std::string_view text, int from, int to) {
  int len = static_cast<int>(text.size());
  // Both limits are byte offsets, and a negative `to` means the end of the text. `from` has to be
  // a character boundary, or the walk takes a trail byte for a character.
  if (to < 0 || to > len) to = len;
  if (from < 0) from = 0;
  int count = 0;
  // A character counts when it starts before `to`, even if it ends behind it. With a one-byte
  // character followed by a two-byte one, the range 0 to 2 counts 2.
  for (std::size_t i = static_cast<std::size_t>(from); static_cast<int>(i) < to; i = NextChar(text, i)) ++count;
  return count;
}

int CharPosToBytePos(std::string_view text, int char_pos, bool end_allowed) {
  if (char_pos < 0) return -1;
  std::size_t pos = 0;
  int index = 0;
  while (pos < text.size()) {
    if (index == char_pos) return static_cast<int>(pos);
    pos = NextChar(text, pos);
    ++index;
  }
  // With end_allowed, a position at or behind the character count gives the size of the text: "ab"
  // with 5 gives 2. A text that ends in a broken character has pos one past the size and gives -1.
  return end_allowed && pos == text.size() ? static_cast<int>(pos) : -1;
}

int BytePosToCharPos(std::string_view text, int byte_pos, bool end_allowed) {
  if (byte_pos < 0) return -1;
  std::size_t pos = 0;
  int index = 0;
  while (pos < text.size()) {
    std::size_t next = NextChar(text, pos);
    // A trail byte belongs to its character: in a two-byte character followed by "a", bytes 0 and
    // 1 give index 0 and byte 2 gives index 1.
    if (static_cast<std::size_t>(byte_pos) < std::min(next, text.size())) return index;
    pos = next;
    ++index;
  }
  return end_allowed && pos == text.size() ? index : -1;
}

std::string GetCharAt(std::string_view text, int char_pos) {
  int pos = CharPosToBytePos(text, char_pos, false);
  if (pos < 0) return {};
  return std::string(text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(CharSizeAt(text, pos))));
}

std::string MidChars(std::string_view text, int char_pos, int count) {
  if (char_pos < 0) char_pos = 0;
  int start = CharPosToBytePos(text, char_pos, false);
  if (start < 0 || count == 0) return {};
  std::size_t end = static_cast<std::size_t>(start);
  // A negative count takes everything up to the end; a count larger than the rest simply stops
  // there.
  for (int n = 0; end < text.size() && (count < 0 || n < count); ++n) end = NextChar(text, end);
  end = std::min(end, text.size());
  return std::string(text.substr(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start)));
}

int DeleteChars(std::string& text, int char_pos, int count) {
  if (char_pos < 0 || count <= 0) return 0;
  int start = CharPosToBytePos(text, char_pos, false);
  if (start < 0) return 0;
  std::size_t end = static_cast<std::size_t>(start);
  int deleted = 0;
  while (end < text.size() && deleted < count) {
    end = NextChar(text, end);
    ++deleted;
  }
  end = std::min(end, text.size());
  text.erase(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start));
  // The number really removed, which is less than `count` when the text ends first: "abc" from
  // position 1 with count 5 becomes "a" and gives 2.
  return deleted;
}

bool StringMatchesAt(std::string_view text, std::string_view sub, bool case_insensitive, int char_pos) {
  if (sub.empty()) return false;
  int pos = CharPosToBytePos(text, char_pos, false);
  // The subtraction cannot wrap, because a position found without end_allowed lies inside the
  // text.
  if (pos < 0 || text.size() - static_cast<std::size_t>(pos) < sub.size()) return false;
  std::string_view here = text.substr(static_cast<std::size_t>(pos), sub.size());
  if (!case_insensitive) return here == sub;
  return ToLowerMb(here) == ToLowerMb(sub);
}

// ---- Editing and searching ----------------------------------------------------------------------

std::string RemoveChar(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = std::min(NextChar(text, i), text.size());
    // The lead byte test comes first so that a double-byte character is copied whole: removing a
    // backslash leaves a character with the trail byte 0x5C intact.
    if (IsLead(text[i]) || text[i] != c) out.append(text.substr(i, next - i));
    i = next;
  }
  return out;
}

std::string RemoveCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A plain byte loop is enough here, since CP932 trail bytes start at 0x40 and are never a
  // carriage return.
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

std::string ToFullWidth(std::string_view text) {
  // The full-width counterparts of 0x20-0x7E and of the half-width katakana 0xA1-0xDF, in byte
  // order, as the Japanese code page reads those bytes (0x5C is the yen sign, 0x7E the overline).
  static const std::string ascii = Sjis(
      "　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
      "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿"
      "｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝￣");
  static const std::string kana = Sjis(
      "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
      "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (platform::text::IsLeadByte(c)) {
      std::size_t next = std::min(i + 2, text.size());
      out.append(text.substr(i, next - i));
      i = next;
      continue;
    }
    if (c >= 0x20 && c <= 0x7E) {
      // Every table entry takes two bytes, so the offset is twice the distance from 0x20: "A"
      // (0x41) is read at 66. An entry added or missing would shift all those behind it.
      out.append(ascii, (c - 0x20) * 2u, 2);
    } else if (c >= 0xA1 && c <= 0xDF) {
      // Each byte is converted on its own, so a half-width voiced mark becomes a separate
      // full-width mark and is not merged with the kana before it.
      out.append(kana, (c - 0xA1) * 2u, 2);
    } else {
      // Control characters such as tabs and line breaks have no full-width form and pass through.
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

namespace {
const std::string& FullWidthDigits() {
  static const std::string digits = Sjis("０１２３４５６７８９");
  return digits;
}
}  // namespace

std::string DigitsToFullWidth(std::string_view text) {
  const std::string& digits = FullWidthDigits();
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = std::min(NextChar(text, i), text.size());
    char c = text[i];
    if (!IsLead(c) && c >= '0' && c <= '9') {
      out.append(digits, static_cast<std::size_t>(c - '0') * 2, 2);
    } else {
      out.append(text.substr(i, next - i));
    }
    i = next;
  }
  return out;
}

std::string DigitsToHalfWidth(std::string_view text) {
  const std::string& digits = FullWidthDigits();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = std::min(NextChar(text, i), text.size());
    std::string_view ch = text.substr(i, next - i);
    // A hit at an even offset is a whole digit and half the offset is its value: the full-width 3
    // is found at 6 and gives "3". An odd offset would join the halves of two neighbouring digits.
    std::size_t at = ch.size() == 2 ? digits.find(ch) : std::string::npos;
    if (at != std::string::npos && at % 2 == 0) {
      out += static_cast<char>('0' + at / 2);
    } else {
      out.append(ch);
    }
    i = next;
  }
  return out;
}

int FindSubstring(std::string_view text, std::string_view sub) {
  // This test comes before the one for an empty `sub`, so an empty text gives -1 even when `sub`
  // is empty too.
  if (text.empty()) return -1;
  if (sub.empty()) return 0;
  std::size_t at = FindAtBoundary(text, sub, 0);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  // "%" is never the second byte of a double-byte character, so a byte-wise search is safe.
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Values are used up in order and are not scanned again, so a "%s" inside a value stays. Once
    // they run out, the remaining marks are copied as they are: "%s of %s" with the single value
    // "3" gives "3 of %s".
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < values.size()) {
      out += values[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool ReplaceAll(std::string_view text, std::string_view search, bool case_sensitive, std::string* output,
                const std::string* replacement, bool first_only) {
  // Without both pointers the call is a pure search that stops at the first hit.
  bool replace = output != nullptr && replacement != nullptr;
  if (search.empty()) {
    // An empty search text would be found at the same place for ever: it finds nothing.
    if (replace) *output = std::string(text);
    return false;
  }
  // Only the search uses the folded copies; the pieces kept between hits are cut from `text`, so
  // their case survives.
  std::string folded_text, folded_search;
  std::string_view hay = text, needle = search;
  if (!case_sensitive) {
    folded_text = ToLowerMb(text);
    folded_search = ToLowerMb(search);
    hay = folded_text;
    needle = folded_search;
  }
  std::string built;
  bool found = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t hit = FindAtBoundary(hay, needle, pos);
    if (hit == std::string_view::npos) break;
    found = true;
    if (!replace) return true;
    built.append(text.substr(pos, hit - pos));
    built.append(*replacement);
    // The search goes on behind the hit in the old text, so a replacement that contains the search
    // text, such as "a" by "aa", cannot loop.
    pos = hit + search.size();
    if (first_only) break;
  }
  if (replace) {
    // `output` is written only after the last read of `text`, so it may be the very string that
    // `text` views.
    if (pos < text.size()) built.append(text.substr(pos));
    *output = std::move(built);
  }
  return found;
}

std::string ParenthesizeExpression(std::string_view expression) {
  std::string out(expression);
  // An empty expression leaves here as well, which the calls of front() and back() below depend
  // on. None of these operators can be a trail byte, so the byte-wise search does not hit inside a
  // character.
  if (expression.find_first_of("+-*/%") == std::string_view::npos) return out;
  if (out.front() == '(' && out.back() == ')') return out;
  return "(" + out + ")";
}

// ---- Splitting and reading ----------------------------------------------------------------------

void SplitString(std::string_view text, bool split_at_blanks, char separator, StringList& list) {
  list.clear();
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (IsLead(c)) {
      // The trail byte is skipped unseen, because it may equal a separator such as "|".
      i += 2;
      continue;
    }
    // Blanks at the start of a piece are dropped before the separator test, so a run of blanks
    // splits only once: "a  b" split at blanks gives "a" and "b".
    if (IsBlank(c) && i == start) {
      start = ++i;
      continue;
    }
    if (c == separator || (split_at_blanks && IsBlank(c))) {
      list.push_back(TrimWhite(text.substr(start, i - start)));
      start = ++i;
      continue;
    }
    ++i;
  }
  // The last piece is added even when it is empty, so the list has at least one entry. With "," as
  // separator, "a, b," gives "a", "b" and "".
  list.push_back(start < text.size() ? TrimWhite(text.substr(start)) : std::string());
}

void SplitLines(std::string_view text, StringList& list, bool* continuation) {
  // A caller that feeds the text in chunks passes the same flag each time; without a flag the
  // first piece starts a new entry.
  bool ended_line = continuation ? *continuation : true;
  bool first = true;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
      end = std::min(NextChar(text, end), text.size());
    }
    std::string_view piece = text.substr(i, end - i);
    // Joins a line cut by the chunk border: "ab\ncd" followed by "ef\n" gives "ab" and "cdef".
    // Only the first piece of a call can be such a rest.
    if (first && !list.empty() && !ended_line) {
      list.back().append(piece);
    } else {
      list.emplace_back(piece);
    }
    first = false;
    i = end;
    if (i < text.size()) {
      // CR, LF and the pair CR LF each end one line. A break at the very end adds no empty entry,
      // because the outer loop stops there.
      if (text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i;
      ended_line = true;
    } else {
      ended_line = false;
    }
  }
  // An empty chunk says nothing about line ends, so the caller's flag keeps its state.
  if (continuation && !text.empty()) *continuation = ended_line;
}

bool FindNextCharOf(std::string_view text, int& pos, std::string_view delimiters, std::string& out) {
  out.clear();
  if (pos < 0) return false;
  for (std::size_t i = static_cast<std::size_t>(pos); i < text.size(); i = NextChar(text, i)) {
    std::size_t next = std::min(NextChar(text, i), text.size());
    // The whole character is looked up at character boundaries in `delimiters`, so half of a
    // double-byte delimiter never matches.
    if (FindSubstring(delimiters, text.substr(i, next - i)) >= 0) {
      pos = static_cast<int>(i);
      // The delimiter found also has to close the text. In x="ab" y, searched from 0 for a double
      // quote, the opening one is at 2, `out` becomes ab and pos ends at 6. When no delimiter is
      // found at all, pos keeps its value.
      return ReadQuotedText(text, pos, out);
    }
  }
  return false;
}

bool ReadQuotedText(std::string_view text, int& pos, std::string& out) {
  out.clear();
  if (pos < 0 || static_cast<std::size_t>(pos) >= text.size()) return false;
  std::size_t open = static_cast<std::size_t>(pos);
  std::size_t body = std::min(NextChar(text, open), text.size());
  // Whatever character stands at pos serves as the quote, be it one or two bytes long. There is no
  // escape: its next occurrence closes the text.
  std::string_view quote = text.substr(open, body - open);
  for (std::size_t i = body; i < text.size(); i = NextChar(text, i)) {
    if (text.compare(i, quote.size(), quote) == 0) {
      out.assign(text.substr(body, i - body));
      pos = static_cast<int>(i + quote.size());
      return true;
    }
  }
  // An unclosed quote uses up the rest of the text, and `out` stays empty.
  pos = static_cast<int>(text.size());
  return false;
}

int GetTabbedWidth(std::string_view text, int tab_size) {
  // Keeps the division below from having a zero divisor.
  if (tab_size < 1) tab_size = 1;
  int columns = 0;
  for (char c : text) {
    if (c == '\t') {
      columns = ((columns + 1) / tab_size + 1) * tab_size;
    } else {
      // Bytes are counted, so a double-byte character takes two columns.
      ++columns;
    }
  }
  return columns;
}

// ---- Lists --------------------------------------------------------------------------------------

void SortStringArray(StringList& list) {
  // Swaps only strictly greater neighbours, so equal strings keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. The passes
    // repeat until one makes no swap, so the time grows with the square of the length.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      if (CompareNoCaseMb(list[i], list[i + 1]) > 0) {
        std::swap(list[i], list[i + 1]);
        swapped = true;
      }
    }
  }
}

int FindStringInArray(const StringList& list, std::string_view text, bool case_insensitive, int skip_index) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Lets a caller look for a duplicate of an entry without finding the entry itself; a negative
    // index skips nothing.
    if (static_cast<int>(i) == skip_index) continue;
    if (case_insensitive ? EqualsNoCaseMb(list[i], text) : list[i] == text) return static_cast<int>(i);
  }
  return -1;
}

void AddStringUnique(StringList& list, std::string_view text, bool case_insensitive) {
  // The spelling already in the list wins: with case ignored, "ABC" is not added beside "abc".
  if (FindStringInArray(list, text, case_insensitive) < 0) list.emplace_back(text);
}

// ---- Numbers, dates and geometry ----------------------------------------------------------------

bool ParseFixedPoint(std::string_view text, int& value, int decimals) {
  if (text.empty() || decimals < 0) return false;
  // The result is the number times 10 to the power of `decimals`. "12.345" with 2 decimals
  // collects the digits 12345 with dot at 2, keeps four of them as 1234, and the dropped 5 rounds
  // this up to 1235.
  std::string trimmed = TrimWhite(text);
  std::string digits;
  bool negative = false;
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    char c = trimmed[i];
    if (c == '-') {
      if (i != 0) return false;
      negative = true;
    } else if (c == '.') {
      if (dot != std::string::npos) return false;
      if (digits.empty()) digits = "0";
      dot = digits.size();
    } else if (c >= '0' && c <= '9') {
      digits += c;
    } else {
      return false;
    }
  }
  if (dot == std::string::npos) dot = digits.size();
  std::size_t kept = dot + static_cast<std::size_t>(decimals);
  // A number too large for an int fails rather than wrapping into a different value.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
  std::int64_t magnitude = 0;
  for (std::size_t i = 0; i < kept; ++i) {
    if (i >= digits.size() && magnitude == 0) break;  // only zeros are left to append
    // Missing decimals count as zeros: "1.5" with 3 decimals gives 1500.
    int digit = i < digits.size() ? digits[i] - '0' : 0;
    magnitude = magnitude * 10 + digit;
    if (magnitude > limit) return false;
  }
  // Only the first dropped digit decides, and the sign is applied afterwards, so halves round away
  // from zero.
  if (kept < digits.size() && digits[kept] > '4') ++magnitude;
  // Rounding can pass the limit by itself, as 2147483647.5 with no decimals does. `value` is still
  // untouched on each failure.
  if (magnitude > limit) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

bool ParseHex(std::string_view text, std::uint32_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      // Signs, blanks and the "x" of a "0x" prefix end up here; `value` then holds the digits read
      // so far.
      return false;
    }
    // Each digit moves the earlier ones up by four bits: "1F" gives 1 * 16 + 15 = 31.
    value = (value << 4) + digit;
  }
  return true;
}

std::string GetTodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  // The C library counts years from 1900 and months from 0.
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return buf;
}

int PointTenthsToPixels(int tenths, int dpi) {
  if (dpi <= 0) dpi = platform::DesktopDpiY();
  if (dpi <= 0) return 0;
  // An inch has 72 points and so 720 tenths; adding half of that rounds to the nearest pixel. 105
  // tenths at 96 dpi give 10080 / 720 = 14 pixels.
  return static_cast<int>((static_cast<std::int64_t>(tenths) * dpi + 360) / 720);
}

int PixelsToPointTenths(int pixels) {
  int dpi = platform::DesktopDpiY();
  if (dpi <= 0) return 0;
  return static_cast<int>((static_cast<std::int64_t>(pixels) * 720 + dpi / 2) / dpi);
}

VSize FitSizeKeepAspect(int box_width, int box_height, int source_width, int source_height) {
  if (source_width <= 0 || source_height <= 0) return {};
  std::int64_t h = static_cast<std::int64_t>(box_width) * source_height / source_width;
  std::int64_t w = box_width;
  // The full width is tried first and the height only limits it. For a source of 800 x 600 in a
  // box of 100 x 50 the height would be 75, so it becomes 50 and the width 50 * 800 / 600 = 66.
  if (h > box_height) {
    h = box_height;
    w = static_cast<std::int64_t>(box_height) * source_width / source_height;
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

VPoint MapPointBetweenRects(const VRect& source, const VRect& target, VPoint point) {
  VRect src = source, dst = target;
  // The directions have to be read before Normalize() puts the sides in order and the information
  // is lost.
  bool src_mirror_x = src.right < src.left, src_mirror_y = src.bottom < src.top;
  bool dst_mirror_x = dst.right < dst.left, dst_mirror_y = dst.bottom < dst.top;
  src.Normalize();
  dst.Normalize();
  int dx = 0, dy = 0;
  // A source without width has no scale; dx stays 0, the point lands on the target's left edge and
  // no division by zero occurs.
  if (src.Width() > 0) {
    // Two mirrored rectangles cancel out, so only a difference measures from the far side. From
    // 0..100 to 200..0, x = 25 has the offset 75 and maps to 75 * 200 / 100 = 150.
    int offset = src_mirror_x != dst_mirror_x ? src.right - point.x : point.x - src.left;
    dx = MulDiv(offset, dst.Width(), src.Width());
  }
  if (src.Height() > 0) {
    int offset = src_mirror_y != dst_mirror_y ? src.bottom - point.y : point.y - src.top;
    dy = MulDiv(offset, dst.Height(), src.Height());
  }
  return {dst.left + dx, dst.top + dy};
}

std::string LoadResString(unsigned id) {
  auto it = ResStrings().find(id);
  // An unknown id gives an empty string, which a caller cannot tell from an entry that is empty
  // itself.
  return it == ResStrings().end() ? std::string() : it->second;
}
