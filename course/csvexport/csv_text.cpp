/*
 * Quotes and cleans cell texts, parses numbers, checks names and cuts a text into lines for the
 * CSV writers. TextLines keeps its read position apart from its text, so the text can be dropped
 * and given back between two calls of Next. It also adds its bytes to a per-thread total, which
 * must be adjusted wherever the text changes.
 */
#include "course/csvexport/csv_text.h"

#include <climits>

#include "platform/text/cp932.h"

namespace csvexport {

std::string Quoted(std::string_view text) {
  std::string cell;
  cell.reserve(text.size() + 2);
  cell += '"';
  cell += text;
  cell += '"';
  return cell;
}

std::string ApostrophesForQuotes(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (platform::text::IsLeadByte(c) && i + 1 < out.size()) {
      ++i;  // a trail byte is never a quote of its own
    } else if (c == '"') {
      out[i] = '\'';
    }
  }
  return out;
}

std::string Decimal(long long value) { return std::to_string(value); }

int LeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Held at INT_MAX + 1 so that a long run of digits cannot overflow, while "-2147483648" still
    // comes out as INT_MIN; without the sign the same digits end as INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

bool IsBareName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The trail byte of a double-byte character can be 0x5C, as in 表 (0x95 0x5C), and must not be
    // taken for a backslash.
    if (platform::text::IsLeadByte(c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':' || c == '\0') return false;
  }
  return true;
}

namespace {
thread_local std::size_t held_text_bytes = 0;
}  // namespace

TextLines::TextLines(std::string text, std::size_t limit) : text_(std::move(text)), limit_(limit) {
  held_text_bytes += text_.size();
}

TextLines::~TextLines() { held_text_bytes -= text_.size(); }

void TextLines::Release() {
  held_text_bytes -= text_.size();
  // The swap gives the buffer back, which clear() would not promise. pos_ is left alone for
  // Reload, so no Seek may come in between: it would clamp the position to the empty text.
  std::string().swap(text_);
  released_ = true;
}

void TextLines::Reload(std::string text) {
  held_text_bytes -= text_.size();
  text_ = std::move(text);
  held_text_bytes += text_.size();
  released_ = false;
  Seek(pos_);
}

std::size_t TextLines::HeldBytes() { return held_text_bytes; }

bool TextLines::Next(std::string& line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  end = end == std::string::npos ? text_.size() : end + 1;
  // With the default limit a line of 3000 bytes comes back as 2047 and then 953 bytes, and only
  // the last piece ends in the line feed.
  if (end - pos_ > limit_) end = pos_ + limit_;
  line.assign(text_, pos_, end - pos_);
  pos_ = end;
  return true;
}

std::string_view UpToNul(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

}  // namespace csvexport
