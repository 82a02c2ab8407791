/*
 * Byte-offset helpers for CP932 text that step over two-byte characters where a trail byte could
 * be mistaken for a letter.
 */
#include "convert/conv_text.h"

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace conv_text {

namespace {

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }

}  // namespace

std::size_t Find(std::string_view text, std::string_view sub, std::size_t from) {
  if (from > text.size()) return npos;
  // The hit is counted from the cut, so `from` is added back.
  int at = FindSubstring(text.substr(from), sub);
  return at < 0 ? npos : from + static_cast<std::size_t>(at);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (suffix.size() > text.size()) return false;
  std::size_t start = text.size() - suffix.size();
  // The suffix must begin at a character start.
  std::size_t i = 0;
  while (i < start) i += IsLead(text[i]) ? 2 : 1;
  // With a lead byte at 0 and start 1, i jumps to 2 and misses start, so no match.
  return i == start && EqualsNoCaseMb(text.substr(start), suffix);
}

bool ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = Find(text, from);
  if (pos == npos) return false;
  text.replace(pos, from.size(), to);
  return true;
}

std::vector<std::string_view> SplitLinesKeepEnds(std::string_view text) {
  // The views point into the caller's text, which must outlive them; empty text gives no lines.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = (end == std::string_view::npos) ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string_view UpToControl(std::string_view text) {
  // Compared unsigned, since bytes from 0x80 up are negative in a signed char and would end the
  // text.
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20) ++i;
  return text.substr(0, i);
}

}  // namespace conv_text
