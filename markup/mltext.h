// Byte-level scanning helpers of the markup engine. Texts are CP932: a lead byte and the trail byte
// after it are one character and neither is ever tested as a delimiter. Pointer scans run over
// NUL-terminated text and never step past the NUL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace mltext {

// A byte that can follow a lead byte in a double-byte character. A lead byte before any other
// byte (a line end, a quote, "<", NUL ...) is a broken character of one byte: it never takes a
// delimiter with it, so what the writer puts after a broken character reads back the same.
inline bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Bytes of the character at `p` (NUL-terminated text).
inline int CharLen(const char* p) {
  return (platform::text::IsLeadByte(static_cast<unsigned char>(p[0])) &&
          IsTrailByte(static_cast<unsigned char>(p[1])))
             ? 2
             : 1;
}

// Bytes of the character at `i` of `text`.
inline std::size_t CharLenAt(std::string_view text, std::size_t i) {
  return (platform::text::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
          IsTrailByte(static_cast<unsigned char>(text[i + 1])))
             ? 2
             : 1;
}

// The index of the first byte at or after `from` that is not a blank (space or TAB).
inline std::size_t SkipBlanks(std::string_view text, std::size_t from = 0) {
  while (from < text.size() && IsBlank(text[from])) ++from;
  return from;
}

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` at `pos` begins with `word`, single-byte letters compared without case.
inline bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  if (pos > text.size() || text.size() - pos < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (LowerAscii(text[pos + k]) != LowerAscii(word[k])) return false;
  }
  return true;
}

// Byte offset of the first place at or after `from` (a character boundary) where `word` stands,
// tried only at character boundaries; letters compared without case when `no_case`. npos when none.
std::size_t FindAt(std::string_view text, std::string_view word, std::size_t from, bool no_case);

inline std::size_t Find(std::string_view text, std::string_view word, std::size_t from = 0) {
  return FindAt(text, word, from, false);
}
inline std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from = 0) {
  return FindAt(text, word, from, true);
}

// An attribute value as written in quotes: in double quotes; a value holding a double quote in
// single quotes instead, with "&" and "'" written as "&amp;" and "&#39;" (the reader undoes both
// for single-quoted values that hold a double quote). Browsers read either form as the value.
std::string QuoteAttributeValue(std::string_view value);

}  // namespace mltext
