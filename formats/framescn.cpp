/*
 * Converts between the bytes of a scenario file and ScnContent, and offers a looser walk that
 * reports what it meets to a visitor. The format is nested: a QCAI and an FRME chunk with 4-byte
 * lengths, and inside FRME two-letter elements followed by CTRL and DECI blocks. ScnReader
 * descends through bounded Cursors, keeps what it could read and remembers the first damage.
 * ScnWriter gathers payloads and remembers the first refused value, so WriteScnFile hands out
 * bytes only when nothing was refused. The loose walk mostly goes by the elements themselves and
 * ignores the block lengths.
 */
#include "formats/framescn.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/strutil.h"
#include "formats/bigendian.h"
#include "platform/text/cp932.h"

namespace {

// Bytes that the code in the head chunk takes up in the file. The writer cuts or pads with blanks
// to this width and the reader strips the blanks again, so changing it breaks existing files.
constexpr std::size_t kCodeWidth = 16;
// Every loop over coded elements ends after this many, whatever the data says.
constexpr int kMaxElements = 1000000;

// ---- Reading ------------------------------------------------------------------------------------

// A read position inside a bounded part of the file. Offsets are those of the whole file, so that
// a stop can be reported where it happened. A read that does not fit fails and leaves the
// position where it was.
class Cursor {
 public:
  Cursor(std::string_view file, std::size_t begin, std::size_t end) : file_(file), pos_(begin), end_(end) {}

  std::size_t pos() const { return pos_; }
  std::size_t end() const { return end_; }
  // Unsigned, so it relies on pos_ never passing end_. Each read checks the room first and SkipTo
  // clamps, which keeps that true; a new method that moves pos_ must do the same, or this wraps to
  // a huge number.
  std::size_t left() const { return end_ - pos_; }
  bool AtEnd() const { return pos_ >= end_; }
  void SkipTo(std::size_t pos) { pos_ = std::min(pos, end_); }

  bool ReadInt(int bytes, std::uint32_t& value) {
    if (left() < static_cast<std::size_t>(bytes)) return false;
    return ReadBigEndian(file_, pos_, bytes, value);
  }
  // Reads into a temporary, so the caller's field keeps its default when the bytes run out.
  bool ReadInt(int bytes, int& value) {
    std::uint32_t v = 0;
    if (!ReadInt(bytes, v)) return false;
    value = static_cast<int>(v);
    return true;
  }
  bool ReadChar(char& c) {
    if (AtEnd()) return false;
    c = file_[pos_++];
    return true;
  }
  // Exactly n bytes; "" when fewer remain.
  std::string ReadChars(std::size_t n) {
    if (left() < n) return "";
    std::string s(file_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  // Compares case as it stands, unlike ReadCode. With fewer bytes left than the tag has, the
  // shortened piece cannot be equal, so a tag is never matched across the end of the part.
  bool MatchTag(std::string_view tag) {
    if (file_.substr(pos_, std::min(left(), tag.size())) != tag) return false;
    pos_ += tag.size();
    return true;
  }
  // Two characters in upper case; "" when fewer remain.
  std::string ReadCode() { return ToUpperMb(ReadChars(2)); }
  // The bytes up to the next zero byte (which is stepped over, not kept), within the part and,
  // with a bound, within that many bytes. `terminated` tells whether the zero byte was found.
  std::string ReadText(bool& terminated, std::size_t bound = std::string_view::npos) {
    // The unbounded case is handled apart because pos_ plus npos would wrap around to a position
    // before pos_.
    const std::size_t limit = bound == std::string_view::npos ? end_ : std::min(end_, pos_ + bound);
    terminated = false;
    if (pos_ >= limit) return "";
    // The search runs over the whole file and may find a zero byte that belongs to a later part;
    // only one before the limit counts. Without one, the text up to the limit is still returned,
    // with `terminated` false, and the caller decides whether that is fatal.
    const std::size_t zero = file_.find('\0', pos_);
    if (zero != std::string_view::npos && zero < limit) {
      std::string s(file_.substr(pos_, zero - pos_));
      pos_ = zero + 1;
      terminated = true;
      return s;
    }
    std::string s(file_.substr(pos_, limit - pos_));
    pos_ = limit;
    return s;
  }
  // A part of `length` bytes from here; cut at this part's end (`whole` false then).
  Cursor Sub(std::size_t length, bool& whole) const {
    // Compared with what is left rather than by adding to the position, so a huge length from the
    // file cannot overflow. The new Cursor moves on its own: this one stays where it is, and
    // callers step over the part with SkipTo(part.end()).
    whole = length <= left();
    return Cursor(file_, pos_, whole ? pos_ + length : end_);
  }

 private:
  std::string_view file_;
  std::size_t pos_;
  std::size_t end_;
};

// Reads the records of a file; the first place where the file is damaged is kept.
class ScnReader {
 public:
  ScnReader(ScnContent& content, std::string_view file) : obj_(content), file_(file) {}

  // Resets the whole content first, so nothing from an earlier load survives even when the file is
  // empty. Then it steps from chunk to chunk by their lengths; tags other than the two known ones
  // are passed over. Damage does not undo what was read: the caller gets the partial content
  // together with the status and offset of the first problem.
  ScnLoadResult Read() {
    obj_.head = SCN_HEAD_INFO{};
    obj_.frame = SCN_FRAME_INFO{};
    obj_.answers.RemoveAll();
    obj_.click_answer.reset();
    obj_.decisions.clear();
    if (file_.empty()) return {ScnLoadStatus::kEmpty, 0};
    bool has_head = false;
    bool has_frame = false;
    Cursor c(file_, 0, file_.size());
    while (c.left() >= 8) {
      const std::size_t start = c.pos();
      const std::string tag = ToUpperMb(c.ReadChars(4));
      const Cursor payload = *ReadPart(c, 4, start);  // 8 bytes were left
      if (tag == "QCAI") {
        has_head = true;
        ReadHeadChunk(payload);
      } else if (tag == "FRME") {
        has_frame = true;
        ReadFrameChunk(payload);
      }
      // The chunk readers work on a copy of `payload`, so the position is moved here. It goes to
      // the end of the chunk however far they got, which lets a damaged head chunk be followed by
      // a readable frame chunk.
      c.SkipTo(payload.end());
    }
    // One to seven bytes left over are too few for a tag and a length.
    if (!c.AtEnd()) Damage(ScnLoadStatus::kTruncated, c.pos());
    // Checked last, so this is reported only when no damage was noted before. A file cut inside
    // its first chunk therefore counts as truncated, not as lacking a chunk.
    if (!has_head || !has_frame) Damage(ScnLoadStatus::kMissingChunk, file_.size());
    return result_;
  }

 private:
  // Keeps the first damage only, since later trouble is often just its consequence. Callers may
  // therefore report freely, even when a deeper method has already done so.
  void Damage(ScnLoadStatus status, std::size_t offset) {
    if (result_.status == ScnLoadStatus::kOk) result_ = {status, offset};
  }

  void ReadHeadChunk(Cursor c) {
    SCN_HEAD_INFO& head = obj_.head;
    std::uint32_t packed = 0;
    if (!c.ReadInt(1, head.kind) || c.left() < kCodeWidth) return Damage(ScnLoadStatus::kTruncated, c.pos());
    head.code = c.ReadChars(kCodeWidth);
    // For a code of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
    // string is erased as wanted.
    head.code.erase(head.code.find_last_not_of(' ') + 1);
    if (!c.ReadInt(1, packed)) return Damage(ScnLoadStatus::kTruncated, c.pos());
    // Two values share one byte: 0x3A gives low_value 10 and high_value 3. WriteScnFile packs them
    // the same way.
    head.low_value = static_cast<int>(packed & 0x0F);
    head.high_value = static_cast<int>(packed >> 4);
    if (!c.ReadInt(1, head.value3) || !c.ReadInt(1, head.value4)) return Damage(ScnLoadStatus::kTruncated, c.pos());
    c.ReadChar(head.status);  // older files end before it
  }

  // A length of `bytes` bytes and the part of that length behind it, cut at the end of what holds
  // it (noted as damage at `start`); nothing when the length itself is missing.
  std::optional<Cursor> ReadPart(Cursor& c, int bytes, std::size_t start) {
    std::uint32_t length = 0;
    if (!c.ReadInt(bytes, length)) {
      Damage(ScnLoadStatus::kTruncated, start);
      return std::nullopt;
    }
    bool whole = true;
    Cursor part = c.Sub(length, whole);
    if (!whole) Damage(ScnLoadStatus::kTruncated, start);
    return part;
  }

  // A text field with a length: 2 bytes L (the text and its zero byte), then the text.
  bool ReadTextField(Cursor& c, std::string& text) {
    std::uint32_t length = 0;
    if (!c.ReadInt(2, length)) return false;
    bool terminated = false;
    // The length serves only as a bound. The position ends up just behind the zero byte: with L =
    // 5 and the bytes "ab", zero, "xy", the text is "ab" and reading goes on at "x". A length of 0
    // leaves no room for the zero byte and so gives false.
    text = c.ReadText(terminated, length);
    return terminated;
  }

  void ReadFrameChunk(Cursor c) {
    SCN_FRAME_INFO& frame = obj_.frame;
    if (!c.ReadInt(2, frame.head_value)) return Damage(ScnLoadStatus::kTruncated, c.pos());
    // The file has no element for "allowed"; it marks only the opposite, with BX. The default must
    // be set before the loop, which may then clear it.
    frame.resume_allowed = 1;
    for (int n = 0; n < kMaxElements && !c.AtEnd(); ++n) {
      const std::size_t start = c.pos();
      // The four-letter tags must be tried before the two-letter codes, otherwise "CT" or "DE"
      // would be taken as an unknown code and end the chunk.
      if (c.MatchTag("CTRL") || c.MatchTag("DECI")) {
        // MatchTag has already stepped over the tag, so it is looked up again at `start` to tell
        // which of the two it was.
        const bool ctrl = file_.substr(start, 4) == "CTRL";
        const std::optional<Cursor> block = ReadPart(c, 4, start);
        // False from a block reader ends the whole frame chunk; the damage is noted by then.
        // Columns and decisions stored earlier stay in the content.
        if (!block || !(ctrl ? ReadCtrlBlock(*block) : ReadDeciBlock(*block))) return;
        c.SkipTo(block->end());
        continue;
      }
      const std::string code = c.ReadCode();
      if (code.empty()) return Damage(ScnLoadStatus::kTruncated, start);
      bool ok = true;
      bool terminated = true;
      std::uint32_t skipped = 0;
      if (code == "BL") {
        // The result is not checked: a BL at the very end of the chunk leaves the attribute at its
        // default and is not counted as damage.
        c.ReadChar(frame.attribute);
      } else if (code == "BX") {
        frame.resume_allowed = 0;
      } else if (code == "QN") {
        ok = c.ReadInt(1, frame.answer_count);
      } else if (code == "CN") {
        ok = c.ReadInt(1, frame.attempts);
      } else if (code == "PO") {
        ok = c.ReadInt(2, frame.lock_time);
      } else if (code == "WT") {
        ok = c.ReadInt(2, frame.wait_time);
      } else if (code == "TM") {
        ok = c.ReadInt(1, frame.display_time);
      } else if (code == "PR") {
        terminated = ReadTextField(c, frame.free_text);
      } else if (code == "LV") {
        ok = c.ReadInt(1, frame.level1) && c.ReadInt(1, frame.level2);
      } else if (code == "PD") {
        frame.pd_flag = 1;
      } else if (code == "NX") {
        // NX and NR carry numbers that have no place in the content. They are read only to get
        // past them, so they are gone after a load and save.
        ok = c.ReadInt(2, skipped);
      } else if (code == "NR") {
        ok = c.ReadInt(2, skipped) && c.ReadInt(2, skipped);
      } else if (code == "??") {
        // Carries its own 2-byte length, which allows it to be passed over without knowing what is
        // inside. The room is tested first because SkipTo would silently stop at the end of the
        // part.
        ok = c.ReadInt(2, skipped) && c.left() >= skipped;
        if (ok) c.SkipTo(c.pos() + skipped);
      } else {
        // The size of an unknown element's value cannot be told, so there is no place to resume
        // from and the rest of the chunk is given up.
        return Damage(ScnLoadStatus::kUnknownCode, start);
      }
      if (!ok) return Damage(ScnLoadStatus::kTruncated, start);
      // Unlike a missing number, a text without its zero byte does not stop the loop: the damage
      // is noted, the text found so far is kept, and the next element is tried.
      if (!terminated) Damage(ScnLoadStatus::kTruncated, start);
    }
  }

  // One answer column; false when the block cannot be read (the column is then not added).
  bool ReadCtrlBlock(Cursor c) {
    // Blocks beyond the limit of the list are passed over without being reported as damage;
    // returning true lets the frame go on to the DECI block behind them.
    if (obj_.answers.GetCount() >= kMaxListedAnswerColumns) return true;
    std::uint32_t number = 0;
    // The number is read to get past it and is not stored. The order of the blocks decides the
    // order of the columns, and BuildColumn numbers them afresh.
    if (!c.ReadInt(1, number)) {
      Damage(ScnLoadStatus::kTruncated, c.pos());
      return false;
    }
    FDScnAnswerC column;
    ANS_FORMAT& format = *column.FormatPtr();
    for (int n = 0; n < kMaxElements && !c.AtEnd(); ++n) {
      const std::size_t start = c.pos();
      if (c.MatchTag("EXPA")) {
        const std::optional<Cursor> block = ReadPart(c, 4, start);
        if (!block || !ReadExpaBlock(*block, column)) return false;
        c.SkipTo(block->end());
        continue;
      }
      const std::string code = c.ReadCode();
      if (code.empty()) {
        Damage(ScnLoadStatus::kTruncated, start);
        // A single stray byte at the end does not cost the column: everything before it has been
        // read, so it is noted and the column is still added.
        break;
      }
      bool ok = true;
      if (code == "SP") {
        ok = c.ReadInt(1, format.value1);
      } else if (code == "GL") {
        ok = c.ReadInt(1, format.goal_a) && c.ReadInt(1, format.goal_b);
      } else if (code == "MD") {
        ok = c.ReadInt(1, format.form_code);
      } else if (code == "PS") {
        ok = c.ReadChar(format.format_char);
      } else if (code == "GP") {
        std::uint32_t count = 0;
        ok = c.ReadInt(2, count);
        // When the groups run out early, the ones already read are kept. The failed 1-byte read
        // means the block is at its end, so the outer loop finishes and the column is added.
        for (std::uint32_t i = 0; ok && i < count; ++i) {
          std::uint32_t group = 0;
          if (!c.ReadInt(1, group)) {
            Damage(ScnLoadStatus::kTruncated, start);
            break;
          }
          format.groups.push_back(group);
        }
      } else {
        Damage(ScnLoadStatus::kUnknownCode, start);
        return false;
      }
      if (!ok) {
        Damage(ScnLoadStatus::kTruncated, start);
        return false;
      }
    }
    // The kind is known only after the loop, as MD may stand anywhere in the block. The click
    // column is held apart from the list, and if there are several, the last one replaces the
    // others.
    if (FileCodeToAnswerKind(format.form_code) == kClickAnswerKind) {
      if (!obj_.click_answer) obj_.click_answer = std::make_unique<FDScnAnswerC>();
      *obj_.click_answer = column;
    } else {
      obj_.answers.AddCopy(&column);
    }
    return true;
  }

  bool ReadExpaBlock(Cursor c, FDScnAnswerC& column) {
    std::uint32_t count = 0;
    if (!c.ReadInt(1, count)) {
      Damage(ScnLoadStatus::kTruncated, c.pos());
      return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t start = c.pos();
      const std::optional<Cursor> part = ReadPart(c, 2, start);
      if (!part) return false;
      EXPANS_ITEM item;
      // An item that cannot be read is left out and noted, but the loop goes on, because its
      // length tells where the next one begins. Only a missing length ends the block, and with it
      // the column.
      if (ReadExpaItem(*part, item)) {
        column.AddExpected(item);
      } else {
        Damage(ScnLoadStatus::kTruncated, start);
      }
      c.SkipTo(part->end());
    }
    return true;
  }

  bool ReadExpaItem(Cursor c, EXPANS_ITEM& item) {
    if (!c.ReadChar(item.flag1) || !c.ReadChar(item.flag2) || !c.ReadChar(item.flag3)) return false;
    if (!c.ReadInt(1, item.value)) return false;
    bool terminated = false;
    item.text1 = c.ReadText(terminated);
    if (!terminated) return false;
    for (int n = 0; n < kMaxElements && !c.AtEnd(); ++n) {
      // Anything other than CM, a lone byte included, ends the item quietly; what was read before
      // it stands. If CM comes twice, the later text wins.
      if (c.ReadCode() != "CM") break;
      if (!ReadTextField(c, item.text2)) return false;
    }
    return true;
  }

  bool ReadDeciBlock(Cursor c) {
    std::uint32_t count = 0;
    if (!c.ReadInt(1, count)) {
      Damage(ScnLoadStatus::kTruncated, c.pos());
      return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t start = c.pos();
      const std::optional<Cursor> part = ReadPart(c, 2, start);
      if (!part) return false;
      DECISION_INFO row;
      // Stricter than ReadExpaBlock: the first unreadable row ends the block and the frame chunk.
      // The rows before it remain.
      if (!ReadDeciRow(*part, row)) {
        Damage(ScnLoadStatus::kTruncated, start);
        return false;
      }
      obj_.decisions.push_back(std::move(row));
      c.SkipTo(part->end());
    }
    return true;
  }

  bool ReadDeciRow(Cursor c, DECISION_INFO& row) {
    bool terminated = false;
    row.condition = c.ReadText(terminated);
    if (!terminated) return false;
    // Elements may come in any order, and an unknown code ends the row without damage. A row
    // without SY leaves retry_mark at its default, whether or not MS is present.
    for (int n = 0; n < kMaxElements && !c.AtEnd(); ++n) {
      const std::string code = c.ReadCode();
      bool ok = true;
      if (code == "MS") {
        ok = c.ReadInt(1, row.message_before_retry);
      } else if (code == "ME") {
        ok = c.ReadInt(1, row.final_message);
      } else if (code == "SY") {
        row.retry_mark = 1;
      } else if (code == "CM") {
        ok = ReadTextField(c, row.comment);
      } else {
        break;
      }
      if (!ok) return false;
    }
    return true;
  }

  ScnContent& obj_;
  std::string_view file_;
  ScnLoadResult result_;
};

// ---- Writing ------------------------------------------------------------------------------------

// Builds the bytes of a file, refusing the first value that does not fit its field.
class ScnWriter {
 public:
  explicit ScnWriter(ScnSaveProblem* problem) : problem_(problem) {}
  bool failed() const { return failed_; }

  void PutInt(std::string& out, int bytes, std::uint32_t value) { AppendBigEndian(out, bytes, value); }
  // A value the file stores as it is, keeping its low bytes.
  void PutRaw(std::string& out, int bytes, long long value) { PutInt(out, bytes, static_cast<std::uint32_t>(value)); }
  // A number or count that would mean something else with its high bytes cut off.
  void PutChecked(std::string& out, int bytes, long long value, const std::string& what) {
    // Computed in 64 bits so that four bytes work too: the limit is 255 for one byte, 65535 for
    // two and 4294967295 for four.
    const long long limit = (1LL << (8 * bytes)) - 1;
    if (value < 0 || value > limit) return Refuse(what, value, limit);
    PutInt(out, bytes, static_cast<std::uint32_t>(value));
  }
  void PutText(std::string& out, const std::string& text, const std::string& what) {
    if (const size_t zero = text.find('\0'); zero != std::string::npos) {
      // A zero byte inside the text would end it early when read back. The limit of -1 marks this
      // kind of refusal, and the value is then the position of the zero byte, not a number that
      // was too large.
      return Refuse(what, static_cast<long long>(zero), -1);
    }
    out += text;
    out += '\0';
  }
  void PutTextField(std::string& out, const std::string& text, const std::string& what) {
    // The length counts the zero byte as well, so the longest text that fits has 65534 bytes.
    PutChecked(out, 2, static_cast<long long>(text.size()) + 1, what + Sjis("の長さ"));
    PutText(out, text, what);
  }
  void PutBlock(std::string& out, const char* tag, int length_bytes, const std::string& body, const std::string& what) {
    out += tag;
    PutChecked(out, length_bytes, static_cast<long long>(body.size()), what);
    out += body;
  }

  static std::string Sjis(std::string_view utf8) { return platform::text::Sjis(utf8); }
  static std::string Numbered(std::string_view utf8_before, long long n, std::string_view utf8_after) {
    return Sjis(utf8_before) + std::to_string(n) + Sjis(utf8_after);
  }

 private:
  void Refuse(const std::string& what, long long value, long long limit) {
    // Keeps the first refusal, so the problem reported is the earliest one in the order of
    // writing.
    if (failed_) return;
    failed_ = true;
    if (problem_ != nullptr) *problem_ = ScnSaveProblem{what, value, limit};
  }

  ScnSaveProblem* problem_;
  bool failed_ = false;
};

// Checks the fields of an expected answer in the order they are written.
void CheckExpectedItem(ScnWriter& w, const EXPANS_ITEM& item, ScnWriteForm form, const std::string& name) {
  std::string scratch;
  w.PutText(scratch, item.text1, name);
  if (form == ScnWriteForm::kFull || !item.text2.empty()) {
    w.PutTextField(scratch, item.text2, name + ScnWriter::Sjis("のコメント"));
  }
}

// Checks the fields of a decision row in the order they are written.
void CheckDecisionRow(ScnWriter& w, const DECISION_INFO& row, ScnWriteForm form, const std::string& name) {
  std::string scratch;
  w.PutText(scratch, row.condition, name + ScnWriter::Sjis("の条件"));
  // Has to match the condition for MS in ScnDecisionRowBytes. If it were stricter there than here,
  // a save could be refused over a number that is not written at all.
  if (form == ScnWriteForm::kFull || row.retry_mark != 0) {
    w.PutChecked(scratch, 1, row.message_before_retry, name + ScnWriter::Sjis("の再試行前メッセージ番号"));
  }
  w.PutChecked(scratch, 1, row.final_message, name + ScnWriter::Sjis("の最終メッセージ番号"));
  if (form == ScnWriteForm::kFull || !row.comment.empty()) {
    w.PutTextField(scratch, row.comment, name + ScnWriter::Sjis("の自由記述"));
  }
}

// Builds the body first and wraps it in CTRL at the end, since the length stands before the
// content. In the full form MD and PS are written even when zero; in the other they are dropped,
// and the reader's defaults take their place. `number` starts at 1 and must fit one byte, so a
// 256th column is refused.
std::string BuildColumn(ScnWriter& w, const FDScnAnswerC& column, int number, ScnWriteForm form) {
  const bool full = form == ScnWriteForm::kFull;
  const std::string name = ScnWriter::Numbered("回答欄 ", number, "");
  const ANS_FORMAT& format = *column.FormatPtr();
  std::string body;
  w.PutChecked(body, 1, number, ScnWriter::Sjis("回答欄の数"));
  body += "SP";
  w.PutRaw(body, 1, format.value1);
  body += "GL";
  w.PutChecked(body, 1, format.goal_a, name + ScnWriter::Sjis("の目標Ａ"));
  w.PutChecked(body, 1, format.goal_b, name + ScnWriter::Sjis("の目標Ｂ"));
  if (full || format.form_code != 0) {
    body += "MD";
    w.PutRaw(body, 1, format.form_code);
  }
  if (full || format.format_char != 0) {
    body += "PS";
    body += format.format_char;
  }
  if (!format.groups.empty()) {
    body += "GP";
    w.PutChecked(body, 2, static_cast<long long>(format.groups.size()), name + ScnWriter::Sjis("のグループの数"));
    for (unsigned group : format.groups) w.PutChecked(body, 1, group, name + ScnWriter::Sjis("のグループ番号"));
  }

  const FDScnExpAnssC& expected = *column.GetExpectedList();
  std::string expa;
  w.PutChecked(expa, 1, expected.GetCount(), name + ScnWriter::Sjis("の予想回答の数"));
  for (int i = 0; i < expected.GetCount(); ++i) {
    EXPANS_ITEM item;
    expected.GetAt(i, &item);
    const std::string item_name = name + ScnWriter::Numbered("の予想回答 ", i + 1, "");
    CheckExpectedItem(w, item, form, item_name);
    const std::string bytes = ScnExpectedItemBytes(item, form);
    w.PutChecked(expa, 2, static_cast<long long>(bytes.size()), item_name + ScnWriter::Sjis("の長さ"));
    expa += bytes;
  }
  // EXPA must stay the last part of the column: WalkColumn takes the column as finished there and
  // would read anything behind it as elements of the frame.
  w.PutBlock(body, "EXPA", 4, expa, name + ScnWriter::Sjis("の長さ"));

  std::string block;
  w.PutBlock(block, "CTRL", 4, body, name + ScnWriter::Sjis("の長さ"));
  return block;
}

// Same pattern as the expected answers: a 1-byte count, then each row behind its 2-byte length.
// More than 255 rows, or a row of more than 65535 bytes, is refused with the row's number, counted
// from 1, in the message.
std::string BuildDecisions(ScnWriter& w, const std::vector<DECISION_INFO>& decisions, ScnWriteForm form) {
  std::string body;
  w.PutChecked(body, 1, static_cast<long long>(decisions.size()), ScnWriter::Sjis("判定の数"));
  for (size_t i = 0; i < decisions.size(); ++i) {
    const DECISION_INFO& row = decisions[i];
    const std::string name = ScnWriter::Numbered("判定 ", static_cast<long long>(i) + 1, "");
    CheckDecisionRow(w, row, form, name);
    const std::string bytes = ScnDecisionRowBytes(row, form);
    w.PutChecked(body, 2, static_cast<long long>(bytes.size()), name + ScnWriter::Sjis("の長さ"));
    body += bytes;
  }
  std::string block;
  w.PutBlock(block, "DECI", 4, body, ScnWriter::Sjis("判定の長さ"));
  return block;
}

void AppendChunk(std::string& out, const SCN_CHUNK& chunk) {
  // A tag of another size would shift the length behind it and make the rest unreadable, so such a
  // chunk is not written at all.
  if (chunk.tag.size() != 4) return;
  out += chunk.tag;
  AppendBigEndian(out, 4, static_cast<std::uint32_t>(chunk.payload.size()));
  out += chunk.payload;
}

}  // namespace

// ---- Answer form codes --------------------------------------------------------------------------

namespace {
// Indexed by answer kind; entry 0 holds the code used for "no kind". Entries 1 to 10 hold the
// codes 2 to 11, each once, which is what makes the way back unambiguous: kind 4 becomes code 8,
// and code 8 becomes kind 4 again.
constexpr int kFileCodeOfKind[] = {1, 2, 3, 4, 8, 5, 6, 7, 10, 9, 11};
}

int AnswerKindToFileCode(int kind) {
  // A kind outside 1 to 10 becomes code 1, which FileCodeToAnswerKind turns into 0, not into the
  // kind that was given.
  if (kind < 1 || kind > 10) return 1;
  return kFileCodeOfKind[kind];
}

int FileCodeToAnswerKind(int code) {
  if (code < 2 || code > 11) return 0;
  for (int kind = 1; kind <= 10; ++kind) {
    if (kFileCodeOfKind[kind] == code) return kind;
  }
  return 0;
}


// ---- Reading and writing whole files ------------------------------------------------------------

ScnLoadResult ReadScnFile(std::string_view bytes, ScnContent& out) { return ScnReader(out, bytes).Read(); }

// Gives the item without its 2-byte length, which the caller adds. Nothing is checked here: a text
// that is too long or holds a zero byte gives bytes that do not read back, hence CheckExpectedItem
// in the save.
std::string ScnExpectedItemBytes(const EXPANS_ITEM& item, ScnWriteForm form) {
  std::string bytes;
  bytes += item.flag1;
  bytes += item.flag2;
  bytes += item.flag3;
  AppendBigEndian(bytes, 1, static_cast<std::uint32_t>(item.value));
  bytes += item.text1;
  bytes += '\0';
  if (form == ScnWriteForm::kFull || !item.text2.empty()) {
    bytes += "CM";
    AppendBigEndian(bytes, 2, static_cast<std::uint32_t>(item.text2.size() + 1));
    bytes += item.text2;
    bytes += '\0';
  }
  return bytes;
}

// Gives the row without its length and without checks, as for the expected items. In the compact
// form, condition "A", final_message 5, no retry mark and no comment give five bytes: "A", zero,
// "ME", 5. The full form adds MS and CM even when they are zero or empty, but SY still depends on
// retry_mark alone, as its mere presence sets the mark.
std::string ScnDecisionRowBytes(const DECISION_INFO& row, ScnWriteForm form) {
  const bool full = form == ScnWriteForm::kFull;
  std::string bytes = row.condition;
  bytes += '\0';
  if (full || row.retry_mark != 0) {
    bytes += "MS";
    AppendBigEndian(bytes, 1, static_cast<std::uint32_t>(row.message_before_retry));
  }
  bytes += "ME";
  AppendBigEndian(bytes, 1, static_cast<std::uint32_t>(row.final_message));
  if (row.retry_mark != 0) bytes += "SY";
  if (full || !row.comment.empty()) {
    bytes += "CM";
    AppendBigEndian(bytes, 2, static_cast<std::uint32_t>(row.comment.size() + 1));
    bytes += row.comment;
    bytes += '\0';
  }
  return bytes;
}

bool AppendScnRow(std::string& out, std::string_view row) {
  // Tested before `out` is touched, so a refused row leaves it as it was.
  if (row.size() > 0xFFFF) return false;
  AppendBigEndian(out, 2, static_cast<std::uint32_t>(row.size()));
  out += row;
  return true;
}

// `out` is cleared at once and filled only after everything has been built without a refusal. On
// false it is therefore empty, and `problem`, if given, tells the first value that did not fit.
bool WriteScnFile(const ScnContent& content, ScnWriteForm form, std::string& out, ScnSaveProblem* problem) {
  out.clear();
  const bool full = form == ScnWriteForm::kFull;
  ScnWriter w(problem);
  const SCN_HEAD_INFO& head_info = content.head;
  const SCN_FRAME_INFO& frame = content.frame;

  SCN_CHUNK head{"QCAI", ""};
  w.PutRaw(head.payload, 1, head_info.kind);
  head.payload += head_info.code.substr(0, kCodeWidth);
  // The std::min keeps the unsigned subtraction from wrapping when the code is longer than the
  // field; nothing is padded then. A code of 5 characters gets 11 blanks.
  head.payload.append(kCodeWidth - std::min(kCodeWidth, head_info.code.size()), ' ');
  w.PutRaw(head.payload, 1,
           (static_cast<unsigned>(head_info.high_value) << 4) | (static_cast<unsigned>(head_info.low_value) & 0x0F));
  w.PutRaw(head.payload, 1, head_info.value3);
  w.PutRaw(head.payload, 1, head_info.value4);
  head.payload += head_info.status;

  SCN_CHUNK body{"FRME", ""};
  std::string& p = body.payload;
  w.PutRaw(p, 2, frame.head_value);
  p += "BL";
  p += frame.attribute;
  // Written only for "not allowed", matching the reader, which takes a missing BX as allowed.
  if (frame.resume_allowed == 0) p += "BX";
  p += "QN";
  w.PutChecked(p, 1, frame.answer_count, ScnWriter::Sjis("回答欄の数"));
  p += "CN";
  w.PutChecked(p, 1, frame.attempts, ScnWriter::Sjis("試行回数"));
  p += "PO";
  w.PutRaw(p, 2, frame.lock_time);
  p += "WT";
  w.PutRaw(p, 2, frame.wait_time);
  p += "TM";
  w.PutRaw(p, 1, frame.display_time);
  if (full || !frame.free_text.empty()) {
    p += "PR";
    w.PutTextField(p, frame.free_text, ScnWriter::Sjis("自由記述"));
  }
  p += "LV";
  w.PutRaw(p, 1, frame.level1);
  w.PutRaw(p, 1, frame.level2);
  if (full) p += "PD";
  // Runs on from the listed columns to the click column, which thus gets the last number. With
  // three listed columns it is number 4.
  int number = 0;
  for (int i = 0; i < content.answers.GetCount(); ++i) p += BuildColumn(w, *content.answers.GetAt(i), ++number, form);
  if (content.click_answer) p += BuildColumn(w, *content.click_answer, ++number, form);
  // Without a column no DECI block is written. With one, the full form leaves out an empty block,
  // while the other form writes it with a count of 0.
  if (number > 0 && (!full || !content.decisions.empty())) p += BuildDecisions(w, content.decisions, form);

  if (w.failed()) return false;
  AppendChunk(out, head);
  AppendChunk(out, body);
  return true;
}

// ---- The leading chunks -------------------------------------------------------------------------

namespace {

// The chunk at `at` with the given tag: its length with its head, or 0 when it is not there whole.
std::size_t WholeChunkSize(std::string_view bytes, std::size_t at, std::string_view tag) {
  constexpr std::size_t kChunkHead = 8;
  // `at` must not lie beyond the end, or the subtraction would wrap. The second call keeps to this
  // because the size returned by the first was checked against the bytes. Tags are compared
  // exactly here, whereas ScnReader accepts lower case too.
  if (bytes.size() - at < kChunkHead || bytes.substr(at, 4) != tag) return 0;
  std::size_t pos = at + 4;
  std::uint32_t length = 0;
  ReadBigEndian(bytes, pos, 4, length);
  if (length > bytes.size() - at - kChunkHead) return 0;
  return kChunkHead + static_cast<std::size_t>(length);
}

}  // namespace

// Expects QCAI at the very start and FRME directly behind it. Both ends are offsets from the start
// of the file and are set only on success. A head payload of 21 bytes gives head_end 29; a frame
// payload of 10 bytes then gives frame_end 47.
bool FindScnLeadingChunks(std::string_view bytes, std::size_t& head_end, std::size_t& frame_end) {
  const std::size_t head = WholeChunkSize(bytes, 0, "QCAI");
  if (head == 0) return false;
  const std::size_t frame = WholeChunkSize(bytes, head, "FRME");
  if (frame == 0) return false;
  head_end = head;
  frame_end = head + frame;
  return true;
}

// ---- The loose walk -----------------------------------------------------------------------------

namespace {

// Reads numbers and runs of bytes; a read that does not fit takes nothing, returns false and leaves
// the walk at the end of the bytes, so a lying length stops the walk where the data stops.
class LooseBytes {
 public:
  explicit LooseBytes(std::string_view bytes) : bytes_(bytes) {}
  bool Take(std::size_t count, std::string_view& out) {
    // Written as a subtraction so that a large count cannot overflow; pos_ never exceeds the size,
    // so it cannot wrap either.
    if (count > bytes_.size() - pos_) {
      pos_ = bytes_.size();
      return false;
    }
    out = bytes_.substr(pos_, count);
    pos_ += count;
    return true;
  }
  bool Skip(std::size_t count) {
    std::string_view ignored;
    return Take(count, ignored);
  }
  bool Int(int count, std::uint32_t& value) {
    if (ReadBigEndian(bytes_, pos_, count, value)) return true;
    pos_ = bytes_.size();
    return false;
  }
  // The bytes behind a 2-byte length.
  bool Sized(std::string_view& out) {
    std::uint32_t length = 0;
    return Int(2, length) && Take(length, out);
  }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t offset() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Bytes of the value of an element with a fixed size; npos for a code with a length of its own.
std::size_t FrameValueSize(std::string_view code) {
  if (code == "BL" || code == "QN" || code == "CN" || code == "TM") return 1;
  if (code == "PO" || code == "WT" || code == "LV") return 2;
  if (code == "BX" || code == "PD") return 0;
  return std::string_view::npos;
}

// GP is not listed and goes through Sized: its 2-byte count of groups is also its length in bytes,
// as each group takes one byte.
std::size_t ColumnValueSize(std::string_view code) {
  if (code == "SP" || code == "MD" || code == "PS") return 1;
  if (code == "GL") return 2;
  return std::string_view::npos;
}

// One answer column after its tag; false when the bytes ran out.
bool WalkColumn(LooseBytes& in, ScnLooseVisitor& visitor) {
  // The column's length is passed over unused; the walk finds the end by reaching EXPA. A column
  // without one is read on until the bytes run out or an EX turns up.
  if (!in.Skip(4) || !in.Skip(1)) return false;  // its length and number
  for (;;) {
    std::string_view code;
    if (!in.Take(2, code)) return false;
    std::string_view value;
    if (code == "EX") {
      std::uint32_t count = 0;
      if (!in.Skip(2) || !in.Skip(4) || !in.Int(1, count)) return false;  // the rest of the tag, the length
      for (std::uint32_t i = 0; i < count; ++i) {
        if (!in.Sized(value)) return false;
        visitor.ExpectedItem(value);
      }
      visitor.ColumnEnd();
      return true;
    }
    const std::size_t size = ColumnValueSize(code);
    if (!(size == std::string_view::npos ? in.Sized(value) : in.Take(size, value))) return false;
    visitor.ColumnElement(code, value);
  }
}

}  // namespace

// Returns 0 at the end of the bytes or at the decisions, and -1 when a leading tag is wrong or the
// bytes run out; `stop` then tells where the walk stood. The visitor is called along the way, so
// it may have received much before a -1. The views it gets point into `bytes` and are valid only
// as long as those are.
int WalkScnLoosely(std::string_view bytes, ScnLooseVisitor& visitor, std::size_t& stop) {
  LooseBytes in(bytes);
  const auto stopped = [&](int result) {
    stop = in.offset();
    return result;
  };
  std::string_view tag;
  std::uint32_t length = 0;
  std::string_view payload;
  if (!in.Take(4, tag) || tag != "QCAI" || !in.Int(4, length) || !in.Take(length, payload)) return stopped(-1);
  visitor.Head(payload);
  // The frame's length is read but not used, so elements are followed to the end of the bytes even
  // if the length says less. The two bytes skipped are the frame's head_value.
  if (!in.Take(4, tag) || tag != "FRME" || !in.Int(4, length) || !in.Skip(2)) return stopped(-1);
  visitor.FrameStart();
  for (;;) {
    if (in.AtEnd()) return stopped(0);
    std::string_view code;
    if (!in.Take(2, code)) return stopped(-1);
    if (code == "CT") {
      std::string_view rest;
      if (!in.Take(2, rest)) return stopped(-1);
      // "CT" without "RL" is passed over as four bytes, and the walk goes on with the next code.
      if (rest != "RL") continue;
      visitor.ColumnStart();
      if (!WalkColumn(in, visitor)) return stopped(-1);
      continue;
    }
    if (code == "DE") {
      std::string_view rest;
      if (!in.Take(2, rest)) return stopped(-1);
      // "DE" without "CI" counts as a regular end, not as an error.
      if (rest != "CI") return stopped(0);
      std::uint32_t count = 0;
      if (!in.Skip(4) || !in.Int(1, count)) return stopped(-1);
      for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view row;
        if (!in.Sized(row)) return stopped(-1);
        visitor.DecisionRow(row);
      }
      visitor.DecisionsEnd();
      return stopped(0);
    }
    std::string_view value;
    const std::size_t size = FrameValueSize(code);
    if (!(size == std::string_view::npos ? in.Sized(value) : in.Take(size, value))) return stopped(-1);
    visitor.FrameElement(code, value);
  }
}

SCN_CTRL_BRIEF ControlBriefOf(const SCN_FRAME_INFO& frame) {
  SCN_CTRL_BRIEF brief;
  brief.resume_allowed = frame.resume_allowed;
  brief.attribute = frame.attribute;
  brief.attempts = frame.attempts;
  brief.lock_time = frame.lock_time;
  brief.wait_time = frame.wait_time;
  brief.display_time = frame.display_time;
  brief.free_text = frame.free_text;
  return brief;
}

// Counterpart of ControlBriefOf: the two must carry the same fields, or an edit made through the
// brief would be lost. The rest of the frame, such as answer_count and the levels, stays
// untouched.
void SetControlBrief(SCN_FRAME_INFO& frame, const SCN_CTRL_BRIEF& brief) {
  frame.resume_allowed = brief.resume_allowed;
  frame.attribute = brief.attribute;
  frame.attempts = brief.attempts;
  frame.lock_time = brief.lock_time;
  frame.wait_time = brief.wait_time;
  frame.display_time = brief.display_time;
  frame.free_text = brief.free_text;
}
