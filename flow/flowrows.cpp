#include "flow/flowrows.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }

// How the line splitter sees a byte: 1 CR, 2 LF, 3 a lead byte, 0 anything else.
struct LineClasses {
  unsigned char of[256] = {};
  constexpr LineClasses() {
    of[static_cast<unsigned char>('\r')] = 1;
    of[static_cast<unsigned char>('\n')] = 2;
    for (unsigned c = 0x81; c <= 0x9F; ++c) of[c] = 3;
    for (unsigned c = 0xE0; c <= 0xFC; ++c) of[c] = 3;
  }
};
constexpr LineClasses kLineClasses;

// How the field splitter sees a byte: 1 TAB, 3 a lead byte, 0 anything else.
struct FieldClasses {
  unsigned char of[256] = {};
  constexpr FieldClasses() {
    of[static_cast<unsigned char>('\t')] = 1;
    for (unsigned c = 0x81; c <= 0x9F; ++c) of[c] = 3;
    for (unsigned c = 0xE0; c <= 0xFC; ++c) of[c] = 3;
  }
};
constexpr FieldClasses kFieldClasses;

// The text of a file as its lines see it: the bytes up to `size`, without the CR of each CR LF
// when `drop_cr`. Positions are those of the bytes; a dropped CR stands for the LF after it.
struct TextBytes {
  const char* b;
  std::size_t size;
  bool drop_cr;

  bool Dropped(std::size_t i) const { return drop_cr && b[i] == '\r' && i + 1 < size && b[i + 1] == '\n'; }
  // The text's byte at `i` and where the next one is.
  char At(std::size_t i, std::size_t& next) const {
    if (Dropped(i)) {
      next = i + 2;
      return '\n';
    }
    next = i + 1;
    return b[i];
  }
};

}  // namespace

void SplitFlowLines(std::string_view bytes, bool file_bytes, std::vector<std::string_view>& lines,
                    std::deque<std::string>& copies) {
  lines.clear();
  std::size_t size = bytes.size();
  if (file_bytes) {
    const std::size_t eof = bytes.find('\x1A');
    if (eof != std::string_view::npos) size = eof;
  }
  const TextBytes t{bytes.data(), size, file_bytes};
  std::size_t i = 0;
  while (i < size) {
    const std::size_t start = i;
    std::size_t j = i;
    bool one_run = true;
    for (;;) {
      while (j < size && kLineClasses.of[static_cast<unsigned char>(t.b[j])] == 0) ++j;
      if (j >= size) break;
      const unsigned char cls = kLineClasses.of[static_cast<unsigned char>(t.b[j])];
      if (cls != 3) break;  // CR or LF (a dropped CR stands for its LF): the line ends here
      // A lead byte takes the text's next byte with it.
      if (j + 1 >= size) {
        j = size;
        break;
      }
      if (t.Dropped(j + 1)) {
        one_run = false;
        j += 3;
      } else {
        j += 2;
      }
    }
    const std::size_t end = j < size ? j : size;
    if (one_run) {
      lines.emplace_back(t.b + start, end - start);
    } else {
      std::string& copy = copies.emplace_back();
      for (std::size_t k = start; k < end;) {
        std::size_t next = 0;
        copy += t.At(k, next);
        k = next;
      }
      lines.emplace_back(copy);
    }
    i = end;
    if (i < size) {
      std::size_t next = 0;
      char c = t.At(i, next);
      if (c == '\r') {
        i = next;
        if (i < size && t.At(i, next) == '\n') i = next;
      } else {
        i = next;
      }
    }
  }
}

void SplitRowFieldViews(std::string_view line, std::size_t max_fields, bool stop_at_comment,
                        std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t pos = 0;
  const std::size_t size = line.size();
  while (fields.size() < max_fields) {
    while (pos < size && line[pos] == '\t') ++pos;
    if (pos >= size) break;
    const std::size_t start = pos;
    for (;;) {
      while (pos < size && kFieldClasses.of[static_cast<unsigned char>(line[pos])] == 0) ++pos;
      if (pos >= size || line[pos] == '\t') break;
      pos += 2;  // a lead byte takes the byte after it, a TAB too
    }
    if (pos > size) pos = size;
    fields.push_back(line.substr(start, pos - start));
    if (stop_at_comment && fields.back()[0] == ';') break;
  }
}

std::vector<std::string> SplitRowFields(std::string_view line, std::size_t max_fields, bool stop_at_comment) {
  std::vector<std::string_view> views;
  SplitRowFieldViews(line, max_fields, stop_at_comment, views);
  return std::vector<std::string>(views.begin(), views.end());
}

std::string JoinRowFields(const std::vector<std::string>& fields, std::size_t max_fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size() && i < max_fields; ++i) {
    const std::string& field = fields[i];
    if (i > 0 && field.empty()) {
      line += ' ';
    } else {
      if (i > 0 && field[0] == ';') line += ' ';
      line += field;
    }
    line += '\t';
  }
  return TrimWhiteRight(line);
}

namespace {

// Ends the line that starts at `from`: white space at its end goes as TrimWhiteRight takes it (a
// lead byte keeps the byte after it), then the line end.
void EndLine(std::string& out, std::size_t from, bool crlf) {
  const std::size_t end = out.size();
  std::size_t s = end;
  while (s > from && IsWhiteSpace(out[s - 1])) --s;
  std::size_t keep = s;
  if (s > from && s < end && IsLead(out[s - 1])) {
    // Whether the byte before the white space begins a character: a byte that is no lead byte
    // always ends one, so count the lead bytes back to it; an odd run ends in a first byte.
    std::size_t q = s - 1;
    while (q > from && IsLead(out[q - 1])) --q;
    if ((s - q) % 2 == 1) keep = s + 1;
  }
  out.resize(keep);
  if (crlf && std::memchr(out.data() + from, '\n', keep - from) != nullptr) {
    // As a text file is written: an LF inside the line becomes CR LF as well.
    std::string line = out.substr(from);
    out.resize(from);
    for (char c : line) {
      if (c == '\n') out += '\r';
      out += c;
    }
  }
  if (crlf) out += '\r';
  out += '\n';
}

}  // namespace

void AppendRowLine(std::string& out, const std::vector<std::string>& fields, std::size_t max_fields, bool crlf) {
  const std::size_t from = out.size();
  for (std::size_t i = 0; i < fields.size() && i < max_fields; ++i) {
    const std::string& field = fields[i];
    if (i > 0 && field.empty()) {
      out += ' ';
    } else {
      if (i > 0 && field[0] == ';') out += ' ';
      out += field;
    }
    out += '\t';
  }
  EndLine(out, from, crlf);
}

void AppendTextLine(std::string& out, std::string_view text, bool crlf) {
  if (!crlf) {
    out += text;
    out += '\n';
    return;
  }
  for (std::size_t at = 0;;) {
    const std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) {
      out.append(text, at, std::string_view::npos);
      break;
    }
    out.append(text, at, lf - at);
    out += "\r\n";
    at = lf + 1;
  }
  out += "\r\n";
}

bool ParseRowInt(std::string_view text, int& value) {
  // White space trimmed as TrimWhite does; a double-byte character anywhere is no digit, so white
  // space a lead byte would keep never decides the answer.
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsWhiteSpace(text[b])) ++b;
  while (e > b && IsWhiteSpace(text[e - 1])) --e;
  const std::string_view t = text.substr(b, e - b);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i >= t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int LeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

std::string FormatRowNumber(int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%8d", number);
  return buffer;
}
