#include "convert/conv_text.h"

#include "platform/text/cp932.h"

namespace conv_text {

namespace {

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }

unsigned char Lower(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

}  // namespace

std::size_t Find(std::string_view text, std::string_view sub, std::size_t from) {
  if (sub.empty() || from > text.size()) return npos;
  // Byte matches are found quickly; one that starts inside a character is passed over.
  std::size_t boundary = from;
  for (std::size_t at = text.find(sub, from); at != npos; at = text.find(sub, at + 1)) {
    while (boundary < at) boundary += IsLead(text[boundary]) ? 2 : 1;
    if (boundary == at) return at;
  }
  return npos;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (suffix.size() > text.size()) return false;
  std::size_t start = text.size() - suffix.size();
  // The suffix must begin at a character start.
  std::size_t i = 0;
  while (i < start) i += IsLead(text[i]) ? 2 : 1;
  if (i != start) return false;
  return EqualsNoCase(text.substr(start), suffix);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = Find(text, from);
  if (pos == npos) return false;
  text.replace(pos, from.size(), to);
  return true;
}

std::vector<std::string_view> SplitLinesKeepEnds(std::string_view text) {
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
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20) ++i;
  return text.substr(0, i);
}

}  // namespace conv_text
