// The row form of the flow file: fields separated by TAB, numbers as the player writes them. The
// reader finds lines and fields as places in the file's bytes, so only the texts the model keeps
// are copied; the writer appends rows to one buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A growing run of offsets whose room is made ahead (a block of the scan at a time) and filled
// without a check per value; values past size() are free to be written over.
class OffsetRun {
 public:
  OffsetRun() = default;
  // Runs are handed over, never copied.
  OffsetRun(const OffsetRun&) = delete;
  OffsetRun& operator=(const OffsetRun&) = delete;
  OffsetRun(OffsetRun&& other) noexcept { *this = std::move(other); }
  OffsetRun& operator=(OffsetRun&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  const std::uint32_t* data() const { return data_.get(); }
  std::uint32_t operator[](std::size_t i) const { return data_[i]; }
  std::uint32_t& operator[](std::size_t i) { return data_[i]; }
  // Room for `more` values after the first `used`, which are kept when the run grows (no others
  // are); returns the values.
  std::uint32_t* Room(std::size_t used, std::size_t more) {
    if (used + more > capacity_) Grow(used, used + more);
    return data_.get();
  }
  void Reserve(std::size_t capacity) { Room(size_, capacity > size_ ? capacity - size_ : 0); }
  void Resize(std::size_t size) { size_ = size; }
  void clear() { size_ = 0; }
  void push_back(std::uint32_t value) {
    std::uint32_t* to = Room(size_, 1);
    to[size_++] = value;
  }
  void Append(const std::uint32_t* values, std::size_t count) {
    std::uint32_t* to = Room(size_, count) + size_;
    if (count > 0) std::memcpy(to, values, count * sizeof(std::uint32_t));
    size_ += count;
  }
  // Append for a few values (at most kShort) from a place where kShort can be read: all of them are
  // copied at once, those past `count` being free to be written over.
  static constexpr std::size_t kShort = 8;
  void AppendShort(const std::uint32_t* values, std::size_t count) {
    std::uint32_t* to = Room(size_, kShort) + size_;
    std::memcpy(to, values, kShort * sizeof(std::uint32_t));
    size_ += count;
  }

 private:
  void Grow(std::size_t used, std::size_t need);
  std::unique_ptr<std::uint32_t[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The lines of a text and the fields of each line, found in one pass and kept as offsets in the
// layout FlowRowTable keeps: places below Base().size() are in the bytes scanned, the others in
// the scan's copies (less Base().size()). A line ends at CR, LF or CR LF, fields are separated by
// runs of TABs (SplitRowFieldViews's rule), and a double-byte character is never split (a lead
// byte takes the byte after it, whatever that is). With `file_bytes` the bytes are read as a text
// file is: the CR of each CR LF is not part of the text and the text ends at the first 0x1A. A line
// that is not one run of the bytes (a lead byte before a CR LF whose CR goes) is a copy of its own,
// split like any other.
class FlowLineScan {
 public:
  // Fields [first, first + count) of the scan.
  struct FieldRun {
    std::size_t first = 0;
    std::size_t count = 0;
  };

  std::size_t size() const { return line_fields_.size(); }
  std::string_view Base() const { return base_; }
  std::string_view Line(std::size_t line) const { return Text(line_begins_[line], line_ends_[line]); }
  // Whether the line's text and fields are in the copies rather than the bytes scanned.
  bool CopiedLine(std::size_t line) const { return line_ends_[line] > base_.size(); }
  // Whether any line is (CopiedLine is false for every line when not).
  bool HasCopiedLines() const { return !copies_.empty(); }
  // The places of the fields' ends, for an owner that takes the fields over (HandOverFields) and
  // cuts some short first.
  std::uint32_t* FieldEndsToCut() { return field_ends_.Room(field_ends_.size(), 0); }
  // Gives the places of all fields (FieldBegins and FieldEnds as they are, and the room after them)
  // to `begins` and `ends`, and takes their memory in exchange for its next scan: until then the
  // scan has no fields, though its lines still count them.
  void HandOverFields(OffsetRun& begins, OffsetRun& ends) {
    std::swap(field_begins_, begins);
    std::swap(field_ends_, ends);
    field_begins_.clear();
    field_ends_.clear();
  }
  // The line's fields as SplitRowFieldViews(Line(line), max_fields, stop_at_comment) gives them.
  FieldRun Fields(std::size_t line, std::size_t max_fields, bool stop_at_comment) const {
    const std::size_t first = line == 0 ? 0 : line_fields_[line - 1];
    std::size_t count = std::min<std::size_t>(line_fields_[line] - first, max_fields);
    if (stop_at_comment && MayHoldComment(line)) {
      // A field is never empty; a line's fields are all in the bytes or all in the copies.
      const bool copied = CopiedLine(line);
      const char* bytes = copied ? copies_.data() : base_.data();
      const std::size_t shift = copied ? base_.size() : 0;
      const std::uint32_t* begins = field_begins_.data() + first;
      for (std::size_t f = 0; f < count; ++f) {
        if (bytes[begins[f] - shift] == ';') {
          count = f + 1;
          break;
        }
      }
    }
    return FieldRun{first, count};
  }
  // The same fields as views, valid until the next scan, into `out`.
  void Fields(std::size_t line, std::size_t max_fields, bool stop_at_comment,
              std::vector<std::string_view>& out) const {
    const FieldRun run = Fields(line, max_fields, stop_at_comment);
    out.clear();
    for (std::size_t f = run.first; f < run.first + run.count; ++f) out.push_back(Field(f));
  }
  std::string_view Field(std::size_t field) const { return Text(field_begins_[field], field_ends_[field]); }
  // The places of all fields; OffsetRun::kShort values can be read from any field on.
  const std::uint32_t* FieldBegins() const { return field_begins_.data(); }
  const std::uint32_t* FieldEnds() const { return field_ends_.data(); }
  // Whether every field holds whole characters only and no byte that breaks a row (IsRowSafeText
  // of each is true): false once a line holds a TAB, CR or LF that a lead byte took, or a 0x1A,
  // or the text ends in a lead byte.
  bool RowSafe() const { return row_safe_; }
  // The number of fields of all lines.
  std::size_t FieldCount() const { return field_begins_.size(); }
  // Where each line begins and ends, and one past each line's last field.
  const std::uint32_t* LineBegins() const { return line_begins_.data(); }
  const std::uint32_t* LineEnds() const { return line_ends_.data(); }
  const std::uint32_t* LineFieldEnds() const { return line_fields_.data(); }
  // Whether a field of the line may begin with ";": false when no byte of the line is one, so that
  // most lines need no look at their fields' first bytes.
  bool MayHoldComment(std::size_t line) const { return (comment_lines_[line >> 6] >> (line & 63)) & 1u; }
  // The first line from `line` on for which MayHoldComment is true (SIZE_MAX when none).
  std::size_t NextCommentLine(std::size_t line) const {
    std::size_t word = line >> 6;
    if (word >= comment_lines_.size()) return SIZE_MAX;
    std::uint64_t bits = comment_lines_[word] & (~std::uint64_t{0} << (line & 63));
    while (bits == 0) {
      if (++word >= comment_lines_.size()) return SIZE_MAX;
      bits = comment_lines_[word];
    }
    return word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
  }

 private:
  friend class FlowLineScanner;
  std::string_view Text(std::uint32_t begin, std::uint32_t end) const {
    if (end <= base_.size()) return std::string_view(base_.data() + begin, end - begin);
    return std::string_view(copies_.data() + (begin - base_.size()), end - begin);
  }

  std::string_view base_;
  std::string copies_;
  OffsetRun field_begins_;
  OffsetRun field_ends_;  // one past each field's last byte
  OffsetRun line_begins_;
  OffsetRun line_ends_;
  OffsetRun line_fields_;  // one past each line's last field
  std::vector<std::uint64_t> comment_lines_{0};  // a bit for each line that holds a ";"
  bool row_safe_ = true;
};

// Rows of fields kept as runs of bytes: the bytes of a file the rows were read from (adopted, not
// copied; a field read from it stays where it is) and the bytes of every other field, each after
// the last one's; with where each field begins and ends and where each row ends. A read fills it
// without a string or a copy per field, and building the script again reuses its memory. Views it
// gives stay valid until the next row is added.
class FlowRowTable {
 public:
  FlowRowTable() = default;
  FlowRowTable(const FlowRowTable&) = delete;
  FlowRowTable& operator=(const FlowRowTable&) = delete;
  FlowRowTable(FlowRowTable&&) noexcept = default;
  FlowRowTable& operator=(FlowRowTable&&) noexcept = default;
  // The memory of its fields is kept for the thread's next scan (a few tables' at most).
  ~FlowRowTable();
  // Empties the rows and drops the adopted bytes.
  void clear();
  // Empties the rows; the adopted bytes stay (the rows of a read refer to them).
  void ClearRows();
  // Takes `bytes` as the text rows are read from (after clear): a field that is a view of Base()
  // is kept as its place there.
  void Adopt(std::string bytes);
  // The same for `size` bytes shared with their other owners (a file read to be kept).
  void Adopt(std::shared_ptr<const char> bytes, std::size_t size);
  std::string_view Base() const { return base_; }
  // The adopted bytes, for another owner that keeps views of them beyond the rows (null when none;
  // Base() is their extent).
  const std::shared_ptr<const char>& Adopted() const { return adopted_; }
  // Whether every field the rows take from the adopted bytes is row-safe as it stands (the reader
  // knows it from its scan; false until said, and after clear).
  void SetAdoptedFieldsRowSafe(bool safe) { adopted_fields_row_safe_ = safe; }
  bool AdoptedFieldsRowSafe() const { return adopted_fields_row_safe_; }
  // Room for rows with `bytes` bytes outside the adopted text, in `fields` fields in all.
  void reserve(std::size_t bytes, std::size_t fields, std::size_t rows);
  // For a read of the rows from a scan of Base() (after ClearRows): the rows taken from the scan's
  // lines refer to its fields rather than copies of them, until TakeScanFields takes those fields
  // over (the scan must stay until then, and ask for no places of its own fields). Meanwhile
  // Places is not to be asked; Field is.
  void BorrowScanFields(FlowLineScan& scan) {
    if (!IsScanOfBase(scan) || !row_ends_.empty() || !field_begins_.empty()) return;
    borrowed_ = &scan;
    own_first_ = scan.FieldCount();
  }
  // Ends BorrowScanFields: the scan's fields become the first of the table's, its own follow.
  void TakeScanFields();
  std::size_t size() const { return row_ends_.size(); }
  bool empty() const { return row_ends_.empty(); }
  void AddRow(std::initializer_list<std::string_view> fields);
  void AddRow(std::span<const std::string_view> fields);
  // Fields of a line of `scan` as a row: when the scan is of Base(), a line of those bytes is
  // taken as its offsets, without a look at its fields.
  void AddRow(const FlowLineScan& scan, std::size_t line, FlowLineScan::FieldRun run) {
    if (!IsScanOfBase(scan) || scan.CopiedLine(line)) return AddScanFields(scan, run);
    if (&scan == borrowed_) {
      row_firsts_.push_back(static_cast<std::uint32_t>(run.first));
      row_ends_.push_back(static_cast<std::uint32_t>(run.first + run.count));
      return;
    }
    // The scan's places are places in the adopted bytes, in the layout kept here.
    const std::size_t first = FieldTotal();
    if (run.count <= OffsetRun::kShort) {
      field_begins_.AppendShort(scan.FieldBegins() + run.first, run.count);
      field_ends_.AppendShort(scan.FieldEnds() + run.first, run.count);
    } else {
      field_begins_.Append(scan.FieldBegins() + run.first, run.count);
      field_ends_.Append(scan.FieldEnds() + run.first, run.count);
    }
    EndRow(first);
  }
  // Rows of the lines of a scan the table borrows (BorrowScanFields) from `line` on, each as
  // AddRow(scan, l, scan.Fields(l, max_fields, true)) makes it, a line without fields giving none.
  // Stops at `end`, at a line that begins with ";" and at a line that is not one run of Base(); takes
  // none from a scan it does not borrow. `row_added(row, opens_with_tab, holds_semicolon, begins,
  // ends, count)` is told each row as it is added: its number, whether its line begins with a TAB,
  // whether a byte of its line is a ";" (false: no field is a comment and none holds a ";", so the
  // reader need not look) and its fields' places (the scan's, which the rows refer to), whose ends
  // it may move back to shorten a field.
  // Returns the line it stopped at. The lines of a script are taken in one go: the loop over the
  // lines between two that may hold a comment keeps only what each row needs (the usual rows make
  // no call and read no line end; the bytes of the lines ahead are fetched by where the line after
  // them begins).
  template <class RowAdded>
  std::size_t AddScanRows(const FlowLineScan& scan, std::size_t line, std::size_t end, std::size_t max_fields,
                          RowAdded&& row_added) {
    if (line >= end || &scan != borrowed_) return line;
    if (scan.HasCopiedLines()) {
      // Up to the next line that is a copy of its own, which the caller takes alone.
      for (std::size_t at = line; at < end; ++at) {
        if (scan.CopiedLine(at)) {
          end = at;
          break;
        }
      }
    }
    max_fields = std::min(max_fields, OffsetRun::kShort);
    const char* const base = base_.data();
    const std::uint32_t* const line_begins = scan.LineBegins();
    const std::uint32_t* const line_fields = scan.LineFieldEnds();
    const std::uint32_t* const from_begins = scan.FieldBegins();
    std::uint32_t* const from_ends = borrowed_->FieldEndsToCut();
    std::size_t rows = row_ends_.size();
    std::uint32_t* const row_firsts = row_firsts_.Room(rows, end - line);
    std::uint32_t* const row_ends = row_ends_.Room(rows, end - line);
    std::size_t first = line == 0 ? 0 : line_fields[line - 1];
    // Lines below `fetch_end` fetch the bytes of the one kAhead after them.
    const std::size_t fetch_end = end > kAhead + 1 ? end - (kAhead + 1) : 0;
    const auto take = [&](std::size_t at, std::size_t count, bool holds_semicolon) {
      if (count == 0) return;
      // Fields are separated by TABs only: the first begins after the line's begin when the line
      // opens with TABs, so the line's bytes need no look.
      const bool opens_with_tab = from_begins[first] != line_begins[at];
      row_firsts[rows] = static_cast<std::uint32_t>(first);
      row_ends[rows] = static_cast<std::uint32_t>(first + count);
      row_added(rows, opens_with_tab, holds_semicolon, from_begins + first, from_ends + first, count);
      ++rows;
    };
    // Only a line that holds a ";" can have a comment field: the others are taken without a look.
    std::size_t next_comment = scan.NextCommentLine(line);
    while (line < end) {
      if (line == next_comment) [[unlikely]] {
        next_comment = scan.NextCommentLine(line + 1);
        if (line_begins[line] != scan.LineEnds()[line] && base[line_begins[line]] == ';') break;
        const std::size_t next_first = line_fields[line];
        std::size_t count = std::min(next_first - first, max_fields);
        for (std::size_t f = 0; f < count; ++f) {
          // A field is never empty: its first byte is in the line.
          if (base[from_begins[first + f]] == ';') {
            count = f + 1;
            break;
          }
        }
        take(line, count, true);
        first = next_first;
        ++line;
        continue;
      }
      // The lines before the next that may hold a comment hold no ";" at all.
      const std::size_t stop = std::min(end, next_comment);
      while (line < stop) {
        // A run of usual lines (a field or more, and no more than are taken: one test for both),
        // with one count for the lines and the rows, up to the first line that is not one.
        const std::uint32_t* const run_fields = line_fields + line;
        const std::uint32_t* const run_begins = line_begins + line;
        std::uint32_t* const run_firsts = row_firsts + rows;
        std::uint32_t* const run_ends = row_ends + rows;
        const std::size_t run_rows = rows;
        const auto usual = [&](std::size_t k) {
          const std::size_t next_first = run_fields[k];
          const std::size_t count = next_first - first;
          if (count - 1 >= max_fields) return false;
          run_firsts[k] = static_cast<std::uint32_t>(first);
          run_ends[k] = static_cast<std::uint32_t>(next_first);
          row_added(run_rows + k, from_begins[first] != run_begins[k], false, from_begins + first, from_ends + first,
                    count);
          first = next_first;
          return true;
        };
        std::size_t k = 0;
        const std::size_t fetch_stop = std::min(stop, fetch_end);
        const std::size_t fetched = fetch_stop > line ? fetch_stop - line : 0;
        while (k < fetched) {
          __builtin_prefetch(base + run_begins[k + kAhead + 1]);
          if (!usual(k)) break;
          ++k;
        }
        if (k == fetched) {
          for (const std::size_t all = stop - line; k < all && usual(k);) ++k;
        }
        line += k;
        rows += k;
        if (line < stop) {
          // A line without fields gives no row; one with more than are taken gives those.
          const std::size_t next_first = line_fields[line];
          take(line, std::min(next_first - first, max_fields), false);
          first = next_first;
          ++line;
        }
      }
    }
    row_firsts_.Resize(rows);
    row_ends_.Resize(rows);
    return line;
  }
  // Cuts field `i` of the last row to its first `size` bytes (at most its size).
  void ShortenLastRowField(std::size_t i, std::size_t size) {
    const std::size_t at = RowStart(row_ends_.size() - 1) + i;
    const std::uint32_t begin = BeginOf(at);
    std::uint32_t& end = EndOf(at);
    end = begin + static_cast<std::uint32_t>(std::min<std::size_t>(size, end - begin));
  }
  std::size_t FieldCount(std::size_t row) const { return row_ends_[row] - RowStart(row); }
  // The field; "" at or after the row's end.
  std::string_view Field(std::size_t row, std::size_t i) const {
    const std::size_t first = RowStart(row);
    if (i >= row_ends_[row] - first) return std::string_view();
    return FieldAt(BeginOf(first + i), EndOf(first + i));
  }
  // A row's places at once, for a reader that takes several of its fields: field i (below count)
  // is FieldAt(begins[i], ends[i]).
  struct RowPlaces {
    const std::uint32_t* begins;
    const std::uint32_t* ends;
    std::size_t count;
  };
  RowPlaces Places(std::size_t row) const {
    const std::size_t first = RowStart(row);
    return RowPlaces{field_begins_.data() + first, field_ends_.data() + first, row_ends_[row] - first};
  }
  std::string_view FieldAt(std::uint32_t begin, std::uint32_t end) const {
    if (end <= base_.size()) return std::string_view(base_.data() + begin, end - begin);
    return std::string_view(bytes_.data() + (begin - base_.size()), end - begin);
  }
  // The row as the model's other rows are kept.
  std::vector<std::string> Row(std::size_t row) const;

 private:
  static constexpr std::size_t kAhead = 8;  // lines whose bytes AddScanRows fetches ahead
  std::size_t RowStart(std::size_t row) const { return row_firsts_[row]; }
  // Fields are numbered across the borrowed scan's (below own_first_) and the table's own.
  std::size_t FieldTotal() const { return own_first_ + field_begins_.size(); }
  std::uint32_t BeginOf(std::size_t field) const {
    if (field < own_first_) return borrowed_->FieldBegins()[field];
    return field_begins_[field - own_first_];
  }
  std::uint32_t EndOf(std::size_t field) const {
    if (field < own_first_) return borrowed_->FieldEnds()[field];
    return field_ends_[field - own_first_];
  }
  std::uint32_t& EndOf(std::size_t field) {
    if (field < own_first_) return borrowed_->FieldEndsToCut()[field];
    return field_ends_[field - own_first_];
  }
  void AddField(std::string_view field) {
    // Most fields of a read are views of the adopted text: their place is kept, no bytes.
    const auto at = reinterpret_cast<std::uintptr_t>(field.data());
    const auto base = reinterpret_cast<std::uintptr_t>(base_.data());
    std::size_t begin = 0;
    if (field.empty()) {
      begin = 0;
    } else if (at >= base && at - base <= base_.size() && field.size() <= base_.size() - (at - base)) {
      begin = at - base;
    } else {
      begin = AddOwnBytes(field);
    }
    field_begins_.push_back(static_cast<std::uint32_t>(begin));
    field_ends_.push_back(static_cast<std::uint32_t>(begin + field.size()));
  }
  // Appends the field's bytes to the table's own; returns their place.
  std::size_t AddOwnBytes(std::string_view field);
  // Whether the scan's places are places in Base(): it is a scan of those very bytes.
  bool IsScanOfBase(const FlowLineScan& scan) const {
    return scan.Base().data() == base_.data() && scan.Base().size() == base_.size();
  }
  // A row of the fields' texts, each a view of Base() or copied into the table's own bytes.
  void AddScanFields(const FlowLineScan& scan, FlowLineScan::FieldRun run);
  void EndRow(std::size_t first) {
    row_firsts_.push_back(static_cast<std::uint32_t>(first));
    row_ends_.push_back(static_cast<std::uint32_t>(FieldTotal()));
  }

  // Offsets below base_.size() are places in base_ (the adopted bytes), the others in bytes_ (less
  // base_.size()).
  std::shared_ptr<const char> adopted_;
  bool adopted_fields_row_safe_ = false;
  std::string_view base_;
  std::string bytes_;
  OffsetRun field_begins_;
  OffsetRun field_ends_;  // one past each field's last byte
  OffsetRun row_firsts_;  // each row's first field
  OffsetRun row_ends_;    // one past each row's last field
  // While a read borrows a scan's fields: the scan, and the number of its fields, which come before
  // the table's own.
  FlowLineScan* borrowed_ = nullptr;
  std::size_t own_first_ = 0;
};

// How the scan sorts the bytes of a block: the widest the processor has, or a narrower one (the
// same answers; the tests hold every one to them).
// kWidest is AVX-512 where the processor has it, kAvx2 the next below it.
enum class FlowScanBytes { kWidest, kAvx2, kSse2, kPlain };

// Fills `scan` with the lines and fields of `bytes`, which must outlive it.
void ScanFlowLines(std::string_view bytes, bool file_bytes, FlowLineScan& scan,
                   FlowScanBytes how = FlowScanBytes::kWidest);

// SplitRowFields with the fields as views of the line, into `fields` (emptied first).
void SplitRowFieldViews(std::string_view line, std::size_t max_fields, bool stop_at_comment,
                        std::vector<std::string_view>& fields);

// Reads the fields of one line: each field is taken by skipping a run of TABs and reading up to
// the next TAB (double-byte characters are stepped over), so empty fields inside a line are lost
// and a leading TAB is ignored. At most `max_fields` are taken; with `stop_at_comment` a field that
// begins with ";" is kept and ends the row.
std::vector<std::string> SplitRowFields(std::string_view line, std::size_t max_fields, bool stop_at_comment);

// Writes fields as a line: at most `max_fields`, each followed by a TAB, then trailing white space
// removed. Since the reader drops empty fields, an empty field after the first is written as one
// blank (which the reader gives back as an empty text) and a field that begins with ";" gets a
// blank in front, so that no field of a row can shift or end the others.
std::string JoinRowFields(const std::vector<std::string>& fields, std::size_t max_fields);

// Appends the row as JoinRowFields writes it and its line end (CR LF with `crlf`, LF otherwise;
// with `crlf` an LF inside a field is written as CR LF too, as a text file writes it).
void AppendRowLine(std::string& out, const std::vector<std::string>& fields, std::size_t max_fields, bool crlf);
// AppendRowLine for a row of the table.
void AppendRowLine(std::string& out, const FlowRowTable& table, std::size_t row, std::size_t max_fields, bool crlf);
// Appends the text and its line end, as AppendRowLine does.
void AppendTextLine(std::string& out, std::string_view text, bool crlf);

// Splits a line into tokens at blanks, tabs and line ends, the loose reading of the rows that the
// course export does: runs of separators give no empty token, and what follows the last separator
// (usually nothing) is always the last token.
std::vector<std::string> SplitFlowTokens(std::string_view line);

// Whether ToUpperMb(text) is `upper` (an upper-case ASCII word), without making the copy: a
// double-byte character never turns into a letter.
inline bool IsWordNoCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

// A text field as read: the single blank that stands for an empty text gives "".
inline std::string FieldText(std::string_view field) { return field == " " ? std::string() : std::string(field); }
inline std::string_view FieldView(std::string_view field) { return field == " " ? std::string_view() : field; }

namespace flowrows_internal {
// ParseRowInt for any text but a few digits alone.
bool ParseRowIntOtherwise(std::string_view text, int& value);
}  // namespace flowrows_internal

// True with `value` when the text, white space aside, is an optional sign and decimal digits that
// fit an int. The usual field, a few digits and nothing else, is decided here without a call.
inline bool ParseRowInt(std::string_view text, int& value) {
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
  }
  return flowrows_internal::ParseRowIntOtherwise(text, value);
}

// The number at the start of a text as a C runtime reads it (white space, sign, digits; anything
// else ends it; none gives 0), held to the range of int.
int LeadingInt(std::string_view text);

// "%8d".
std::string FormatRowNumber(int number);

// The text without TAB, CR, LF and Ctrl-Z bytes and without a double-byte character whose second
// byte is one of them or missing: the flow file separates fields by TAB, rows by line breaks, and
// a Ctrl-Z ends the file for a reader in text mode.
std::string RowSafeText(std::string_view text);
// Whether RowSafeText would give the text back unchanged.
bool IsRowSafeText(std::string_view text);
