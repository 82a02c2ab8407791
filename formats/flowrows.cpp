#include "formats/flowrows.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }

// Whether the byte at `pos` is the second byte of a double-byte character, `from` (< pos) being
// the start of a character. A byte that is no lead byte always ends a character, so only the run
// of lead bytes right before `pos` counts: from its start the characters go two bytes at a time,
// and an odd run ends in a first byte, which takes the byte at `pos` with it.
bool TakenByLead(const char* b, std::size_t from, std::size_t pos) {
  std::size_t q = pos;
  while (q > from && IsLead(b[q - 1])) --q;
  return (pos - q) % 2 == 1;
}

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
  // The next CR and the next LF at or after a place; each is looked for again only once passed.
  std::size_t next_cr = 0;
  std::size_t next_lf = 0;
  bool cr_known = false;
  bool lf_known = false;
  auto next_break = [&](std::size_t at) {
    if (!cr_known || next_cr < at) {
      const void* hit = std::memchr(t.b + at, '\r', size - at);
      next_cr = hit == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(hit) - t.b);
      cr_known = true;
    }
    if (!lf_known || next_lf < at) {
      const void* hit = std::memchr(t.b + at, '\n', size - at);
      next_lf = hit == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(hit) - t.b);
      lf_known = true;
    }
    return std::min(next_cr, next_lf);
  };
  std::size_t i = 0;
  while (i < size) {
    const std::size_t start = i;
    std::size_t from = start;  // a character starts here
    std::size_t end = size;
    bool one_run = true;
    for (std::size_t at = start; at < size;) {
      const std::size_t q = next_break(at);
      if (q >= size) break;
      if (q > from && TakenByLead(t.b, from, q)) {
        // A lead byte takes the text's next byte with it: a CR, an LF, or the LF of a CR LF.
        if (t.Dropped(q)) {
          one_run = false;
          from = at = q + 2;
        } else {
          from = at = q + 1;
        }
        continue;
      }
      end = q;  // CR or LF (a dropped CR stands for its LF): the line ends here
      break;
    }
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
  const char* b = line.data();
  const std::size_t size = line.size();
  std::size_t pos = 0;
  while (fields.size() < max_fields) {
    while (pos < size && b[pos] == '\t') ++pos;
    if (pos >= size) break;
    const std::size_t start = pos;
    std::size_t from = start;  // a character starts here
    std::size_t end = size;
    for (std::size_t at = start; at < size;) {
      const void* hit = std::memchr(b + at, '\t', size - at);
      if (hit == nullptr) break;
      const std::size_t tab = static_cast<std::size_t>(static_cast<const char*>(hit) - b);
      if (tab > from && TakenByLead(b, from, tab)) {
        from = at = tab + 1;  // the TAB is the second byte of a character
        continue;
      }
      end = tab;
      break;
    }
    fields.push_back(line.substr(start, end - start));
    pos = end;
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

// The fields as JoinRowFields joins them, appended, then the line's end.
template <class FieldAt>
void AppendFields(std::string& out, std::size_t count, FieldAt field_at, std::size_t max_fields, bool crlf) {
  const std::size_t from = out.size();
  for (std::size_t i = 0; i < count && i < max_fields; ++i) {
    const std::string_view field = field_at(i);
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

void AppendRowLine(std::string& out, const std::vector<std::string>& fields, std::size_t max_fields, bool crlf) {
  AppendFields(out, fields.size(), [&fields](std::size_t i) { return std::string_view(fields[i]); }, max_fields, crlf);
}

void AppendRowLine(std::string& out, const FlowRowTable& table, std::size_t row, std::size_t max_fields, bool crlf) {
  AppendFields(out, table.FieldCount(row), [&table, row](std::size_t i) { return table.Field(row, i); }, max_fields,
               crlf);
}

// ---- FlowRowTable ---------------------------------------------------------------------------------

void FlowRowTable::clear() {
  ClearRows();
  adopted_.reset();
  base_ = std::string_view();
}

void FlowRowTable::ClearRows() {
  bytes_.clear();
  field_begins_.clear();
  field_ends_.clear();
  row_ends_.clear();
}

void FlowRowTable::Adopt(std::string bytes) {
  clear();
  if (bytes.size() > UINT32_MAX) throw std::length_error("flow rows too long");
  adopted_ = std::make_shared<const std::string>(std::move(bytes));
  base_ = *adopted_;
}

void FlowRowTable::reserve(std::size_t bytes, std::size_t fields, std::size_t rows) {
  bytes_.reserve(bytes);
  field_begins_.reserve(fields);
  field_ends_.reserve(fields);
  row_ends_.reserve(rows);
}

void FlowRowTable::AddField(std::string_view field) {
  const auto at = reinterpret_cast<std::uintptr_t>(field.data());
  const auto base = reinterpret_cast<std::uintptr_t>(base_.data());
  std::size_t begin = 0;
  if (field.empty()) {
    begin = 0;
  } else if (at >= base && at - base <= base_.size() && field.size() <= base_.size() - (at - base)) {
    begin = at - base;  // a view of the adopted text
  } else {
    if (base_.size() + bytes_.size() + field.size() > UINT32_MAX) throw std::length_error("flow rows too long");
    begin = base_.size() + bytes_.size();
    bytes_ += field;
  }
  field_begins_.push_back(static_cast<std::uint32_t>(begin));
  field_ends_.push_back(static_cast<std::uint32_t>(begin + field.size()));
}

void FlowRowTable::EndRow() { row_ends_.push_back(static_cast<std::uint32_t>(field_ends_.size())); }

void FlowRowTable::AddRow(std::initializer_list<std::string_view> fields) {
  for (std::string_view field : fields) AddField(field);
  EndRow();
}

void FlowRowTable::AddRow(const std::vector<std::string_view>& fields) {
  for (std::string_view field : fields) AddField(field);
  EndRow();
}

std::string_view FlowRowTable::Field(std::size_t row, std::size_t i) const {
  const std::size_t first = RowStart(row);
  if (i >= row_ends_[row] - first) return std::string_view();
  const std::size_t begin = field_begins_[first + i];
  const std::size_t end = field_ends_[first + i];
  if (end <= base_.size()) return std::string_view(base_.data() + begin, end - begin);
  return std::string_view(bytes_.data() + (begin - base_.size()), end - begin);
}

std::vector<std::string> FlowRowTable::Row(std::size_t row) const {
  std::vector<std::string> fields;
  const std::size_t count = FieldCount(row);
  fields.reserve(count);
  for (std::size_t i = 0; i < count; ++i) fields.emplace_back(Field(row, i));
  return fields;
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
  // "%8d": the number right-aligned in eight places, wider when it needs more.
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  const std::size_t n = static_cast<std::size_t>(end - digits);
  std::string out(n < 8 ? 8 - n : 0, ' ');
  out.append(digits, n);
  return out;
}

namespace {

bool BreaksRow(unsigned char c) { return c == '\t' || c == '\r' || c == '\n' || c == 0x1A; }

// How RowSafeText sees a byte: 1 breaks a row, 2 a lead byte, 0 anything else.
struct RowBytes {
  unsigned char of[256] = {};
  constexpr RowBytes() {
    for (unsigned c = 0x81; c <= 0x9F; ++c) of[c] = 2;
    for (unsigned c = 0xE0; c <= 0xFC; ++c) of[c] = 2;
    for (unsigned char c : {'\t', '\r', '\n', '\x1A'}) of[c] = 1;
  }
};
constexpr RowBytes kRowBytes;

// Whether a byte below 0x20 is among the bytes, eight bytes at a time: in a word less 0x20 from
// each byte, such a byte and only such a byte lends its high bit.
bool HasControlByte(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    if (((x - kOnes * 0x20) & ~x & kHighs) != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x20) return true;
  }
  return false;
}

}  // namespace

bool IsRowSafeText(std::string_view text) {
  // Most texts are safe as they stand: no byte that breaks a row (then no lead byte is followed
  // by one), and no lead byte without its trail at the end. A byte that is no lead byte always
  // ends a character, so the run of lead bytes at the end tells whether its last one starts one.
  const std::size_t n = text.size();
  // Every byte that breaks a row is a control byte: most texts have none.
  unsigned char breakers = 0;
  if (HasControlByte(text)) {
    for (std::size_t i = 0; i < n; ++i) breakers |= kRowBytes.of[static_cast<unsigned char>(text[i])] & 1u;
  }
  if (breakers != 0) return false;
  std::size_t q = n;
  while (q > 0 && kRowBytes.of[static_cast<unsigned char>(text[q - 1])] == 2) --q;
  return (n - q) % 2 == 0;
}

std::string RowSafeText(std::string_view text) {
  if (IsRowSafeText(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (CharSizeAt(text, i) == 2) {
      if (i + 1 < text.size() && !BreaksRow(static_cast<unsigned char>(text[i + 1]))) out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (!BreaksRow(c)) out.push_back(static_cast<char>(c));
    ++i;
  }
  return out;
}

std::vector<std::string> SplitFlowTokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::string current;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  tokens.push_back(std::move(current));
  return tokens;
}
