#include "formats/flowrows.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// For the 64 bytes at `p`: a bit for each byte that is at most 0x1A (every TAB, LF, CR and 0x1A
// among them, and the rare other control byte, which the scan passes over), and one for each byte
// in the range of lead bytes.
struct ByteBits {
  std::uint64_t low = 0;
  std::uint64_t lead = 0;
};

inline ByteBits ClassifyBlock(const char* p) {
  ByteBits bits;
#if defined(__SSE2__)
  const __m128i low_limit = _mm_set1_epi8(0x1A);
  const __m128i first_range = _mm_set1_epi8(static_cast<char>(0x81));
  const __m128i first_span = _mm_set1_epi8(0x9F - 0x81);
  const __m128i second_range = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i second_span = _mm_set1_epi8(0xFC - 0xE0);
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(x, low_limit), x);
    // x - first <= span, unsigned, for each range.
    const __m128i in_first = _mm_sub_epi8(x, first_range);
    const __m128i in_second = _mm_sub_epi8(x, second_range);
    const __m128i lead = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(in_first, first_span), in_first),
                                      _mm_cmpeq_epi8(_mm_min_epu8(in_second, second_span), in_second));
    bits.low |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(low)) & 0xFFFFu) << (16 * k);
    bits.lead |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(lead)) & 0xFFFFu) << (16 * k);
  }
#else
  for (int k = 0; k < 64; ++k) {
    const unsigned char c = static_cast<unsigned char>(p[k]);
    if (c <= 0x1A) bits.low |= std::uint64_t{1} << k;
    if (IsLead(static_cast<char>(c))) bits.lead |= std::uint64_t{1} << k;
  }
#endif
  return bits;
}

// Which bytes a lead byte takes, block after block: the byte after a lead byte that starts a
// character. In a run of bytes of the lead range the characters go two bytes at a time from its
// start (a byte outside the range always ends a character), so a byte is taken when the run right
// before it is of odd length. Runs are told apart by where they start, with a borrow that
// carries a run's end into the next block.
class TakenBytes {
 public:
  std::uint64_t Next(std::uint64_t lead) {
    if (lead == 0) {
      const std::uint64_t taken = carry_;
      carry_ = 0;
      return taken;
    }
    constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;
    // A lead-range byte that is taken itself starts nothing.
    const std::uint64_t starts_or_leads = lead & ~carry_;
    const std::uint64_t maybe_taken = starts_or_leads << 1;
    // Even-aligned runs give 1s and odd-aligned ones 0s after the subtraction; the XOR with the odd
    // bits turns that into a 1 at every lead that starts a character and every byte it takes.
    const std::uint64_t codes = ((maybe_taken | kOddBits) - starts_or_leads) ^ kOddBits;
    const std::uint64_t taken = codes ^ (lead | carry_);
    const std::uint64_t starts = codes & lead;
    carry_ = starts >> 63;
    return taken;
  }

 private:
  std::uint64_t carry_ = 0;  // the first byte of the next block is taken
};

}  // namespace

std::span<const std::string_view> FlowLineScan::FieldSpan(std::size_t line, std::size_t max_fields,
                                                          bool stop_at_comment) const {
  const std::size_t first = line == 0 ? 0 : field_ends_[line - 1];
  const std::size_t count = std::min<std::size_t>(field_ends_[line] - first, max_fields);
  std::size_t taken = count;
  if (stop_at_comment) {
    for (std::size_t f = 0; f < count; ++f) {
      if (fields_[first + f][0] == ';') {
        taken = f + 1;
        break;
      }
    }
  }
  return std::span<const std::string_view>(fields_.data() + first, taken);
}

void FlowLineScan::AddCopiedLine(const char* bytes, std::size_t size, bool file_bytes, std::size_t begin,
                                 std::size_t end) {
  const TextBytes text{bytes, size, file_bytes};
  // The text of the line: the CR of each CR LF dropped. Its fields are those of the copy, in place
  // of those the scan found on the way.
  std::string& copy = copies_.emplace_back();
  for (std::size_t k = begin; k < end;) {
    std::size_t after = 0;
    copy += text.At(k, after);
    k = after;
  }
  fields_.resize(field_ends_.empty() ? 0 : field_ends_.back());
  std::vector<std::string_view> copy_fields;
  SplitRowFieldViews(copy, SIZE_MAX, false, copy_fields);
  fields_.insert(fields_.end(), copy_fields.begin(), copy_fields.end());
  lines_.emplace_back(copy);
}

void ScanFlowLines(std::string_view bytes, bool file_bytes, FlowLineScan& scan) {
  scan.lines_.clear();
  scan.fields_.clear();
  scan.field_ends_.clear();
  scan.copies_.clear();
  scan.row_safe_ = true;
  // Room for the lines and fields of a usual flow file (rows of a few fields of some 20 bytes), so
  // that a large one is not copied over and over as they grow; the scan lives only for a read.
  scan.lines_.reserve(bytes.size() / 64 + 16);
  scan.fields_.reserve(bytes.size() / 16 + 16);
  scan.field_ends_.reserve(bytes.size() / 64 + 16);
  const char* b = bytes.data();
  std::size_t size = bytes.size();

  std::size_t line_start = 0;
  std::size_t field_start = 0;
  std::size_t resume = 0;   // bytes before this were taken with a line end already read
  bool one_run = true;      // the line is one run of the bytes
  bool clean = true;        // no byte of the line breaks a row

  auto end_field = [&](std::size_t end) {
    if (end > field_start) scan.fields_.emplace_back(b + field_start, end - field_start);
  };
  // Ends the line at `end`; the next one starts at `next`.
  auto end_line = [&](std::size_t end, std::size_t next) {
    if (one_run) {
      end_field(end);
      scan.lines_.emplace_back(b + line_start, end - line_start);
    } else {
      scan.AddCopiedLine(b, size, file_bytes, line_start, end);
    }
    if (!clean) scan.row_safe_ = false;
    if (scan.fields_.size() > UINT32_MAX) throw std::length_error("flow rows too long");
    scan.field_ends_.push_back(static_cast<std::uint32_t>(scan.fields_.size()));
    line_start = field_start = resume = next;
    one_run = clean = true;
  };

  bool ended = false;
  TakenBytes taken_bytes;
  for (std::size_t block = 0; block < size && !ended; block += 64) {
    ByteBits classes;
    if (size - block >= 64) {
      classes = ClassifyBlock(b + block);
    } else {
      char tail[64];
      std::memset(tail, 'a', sizeof tail);
      std::memcpy(tail, b + block, size - block);
      classes = ClassifyBlock(tail);
    }
    const std::uint64_t taken = taken_bytes.Next(classes.lead);
    for (std::uint64_t bits = classes.low; bits != 0; bits &= bits - 1) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctzll(bits));
      const std::size_t p = block + bit;
      if (p < resume) continue;
      const char c = b[p];
      if (c == '\x1A') {
        if (file_bytes) {
          size = p;  // the text of a file ends here
          ended = true;
          break;
        }
        clean = false;
        continue;
      }
      if (c != '\t' && c != '\n' && c != '\r') continue;
      if ((taken >> bit) & 1u) {
        // A lead byte takes the text's next byte with it: a TAB, a CR, an LF, or the LF of a CR LF.
        clean = false;
        if (c == '\r' && file_bytes && p + 1 < size && b[p + 1] == '\n') {
          one_run = false;
          resume = p + 2;
        }
        continue;
      }
      if (c == '\t') {
        end_field(p);
        field_start = p + 1;
        continue;
      }
      // CR, LF or CR LF ends the line; in a file a CR before a CR LF is a CR before the LF.
      std::size_t next = p + 1;
      if (c == '\r' && next < size) {
        if (b[next] == '\n') {
          next += 1;
        } else if (file_bytes && b[next] == '\r' && next + 1 < size && b[next + 1] == '\n') {
          next += 2;
        }
      }
      end_line(p, next);
    }
  }
  if (line_start < size) {
    // A lead byte at the very end is a character of its own, which no row can hold (a line
    // starts a character).
    if (size > line_start && IsLead(b[size - 1]) && TakenByLead(b, line_start, size)) clean = false;
    end_line(size, size);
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
  adopted_fields_row_safe_ = false;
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

std::size_t FlowRowTable::AddOwnBytes(std::string_view field) {
  if (base_.size() + bytes_.size() + field.size() > UINT32_MAX) throw std::length_error("flow rows too long");
  const std::size_t begin = base_.size() + bytes_.size();
  bytes_ += field;
  return begin;
}

void FlowRowTable::EndRow() { row_ends_.push_back(static_cast<std::uint32_t>(field_ends_.size())); }

void FlowRowTable::AddRow(std::initializer_list<std::string_view> fields) {
  for (std::string_view field : fields) AddField(field);
  EndRow();
}

void FlowRowTable::AddRow(std::span<const std::string_view> fields) {
  for (std::string_view field : fields) AddField(field);
  EndRow();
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
  // The usual field is a few digits and nothing else, or a word: both are decided in one pass.
  if (!text.empty() && text.size() <= 9) {
    unsigned v = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      if (digit > 9) break;
      v = v * 10 + digit;
    }
    if (i == text.size()) {
      value = static_cast<int>(v);
      return true;
    }
    // Digits and then no white space, or no sign and no white space in front: no number.
    if (!IsWhiteSpace(text[i]) && (i > 0 || (text[0] != '-' && text[0] != '+'))) return false;
  }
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
  if constexpr (std::endian::native == std::endian::little) {
    // A row number is written "%8d": its blanks are passed eight at a time.
    if (text.size() >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data(), sizeof word);
      const std::uint64_t other = word ^ 0x2020202020202020ull;
      i = other == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(other)) / 8;
    }
  }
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
