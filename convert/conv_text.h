// Small text helpers shared by the converter classes. Texts are CP932; searches match only at
// character starts, so a trail byte never begins a match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conv_text {

constexpr std::size_t npos = std::string_view::npos;

// Byte offset of the first occurrence of `sub` at or after `from` (a character start); npos when
// there is none.
std::size_t Find(std::string_view text, std::string_view sub, std::size_t from = 0);
inline bool Contains(std::string_view text, std::string_view sub) { return Find(text, sub) != npos; }

// True when `text` begins with `prefix`, byte for byte.
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True when `text` ends with `suffix` at a character start, single-byte letters compared without
// regard to case.
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// Replaces the first occurrence of `from` by `to`; false when there is none.
bool ReplaceFirst(std::string& text, std::string_view from, std::string_view to);

// The text cut into lines, each with its LF; a last line without LF is kept as it is.
std::vector<std::string_view> SplitLinesKeepEnds(std::string_view text);

// The text up to its first byte below 0x20.
std::string_view UpToControl(std::string_view text);

}  // namespace conv_text
