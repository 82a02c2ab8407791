#include "markup/screenfiles/scnobj.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "core/message.h"
#include "markup/screenfiles/filenotice.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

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
  std::size_t left() const { return end_ - pos_; }
  bool AtEnd() const { return pos_ >= end_; }
  void SkipTo(std::size_t pos) { pos_ = std::min(pos, end_); }

  bool ReadInt(int bytes, std::uint32_t& value) {
    if (left() < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<unsigned char>(file_[pos_++]);
    return true;
  }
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
    const std::size_t limit = bound == std::string_view::npos ? end_ : std::min(end_, pos_ + bound);
    terminated = false;
    if (pos_ >= limit) return "";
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
    whole = length <= left();
    return Cursor(file_, pos_, whole ? pos_ + length : end_);
  }

 private:
  std::string_view file_;
  std::size_t pos_;
  std::size_t end_;
};

}  // namespace

// Reads the records of a file into an object; the first place where the file is damaged is kept.
class ScnReader {
 public:
  ScnReader(DScnObjC& obj, std::string_view file) : obj_(obj), file_(file) {}

  ScnLoadResult Read() {
    obj_.ResetContent();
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
      c.SkipTo(payload.end());
    }
    if (!c.AtEnd()) Damage(ScnLoadStatus::kTruncated, c.pos());
    if (!has_head || !has_frame) Damage(ScnLoadStatus::kMissingChunk, file_.size());
    return result_;
  }

 private:
  void Damage(ScnLoadStatus status, std::size_t offset) {
    if (result_.status == ScnLoadStatus::kOk) result_ = {status, offset};
  }

  void ReadHeadChunk(Cursor c) {
    SCN_HEAD_INFO& head = obj_.head_;
    std::uint32_t packed = 0;
    if (!c.ReadInt(1, head.kind) || c.left() < kCodeWidth) return Damage(ScnLoadStatus::kTruncated, c.pos());
    head.code = c.ReadChars(kCodeWidth);
    head.code.erase(head.code.find_last_not_of(' ') + 1);
    if (!c.ReadInt(1, packed)) return Damage(ScnLoadStatus::kTruncated, c.pos());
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
    text = c.ReadText(terminated, length);
    return terminated;
  }

  void ReadFrameChunk(Cursor c) {
    SCN_FRAME_INFO& frame = obj_.frame_;
    if (!c.ReadInt(2, frame.head_value)) return Damage(ScnLoadStatus::kTruncated, c.pos());
    frame.resume_allowed = 1;
    for (int n = 0; n < kMaxElements && !c.AtEnd(); ++n) {
      const std::size_t start = c.pos();
      if (c.MatchTag("CTRL") || c.MatchTag("DECI")) {
        const bool ctrl = file_.substr(start, 4) == "CTRL";
        const std::optional<Cursor> block = ReadPart(c, 4, start);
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
        ok = c.ReadInt(2, skipped);
      } else if (code == "NR") {
        ok = c.ReadInt(2, skipped) && c.ReadInt(2, skipped);
      } else if (code == "??") {
        ok = c.ReadInt(2, skipped) && c.left() >= skipped;
        if (ok) c.SkipTo(c.pos() + skipped);
      } else {
        return Damage(ScnLoadStatus::kUnknownCode, start);
      }
      if (!ok) return Damage(ScnLoadStatus::kTruncated, start);
      if (!terminated) Damage(ScnLoadStatus::kTruncated, start);
    }
  }

  // One answer column; false when the block cannot be read (the column is then not added).
  bool ReadCtrlBlock(Cursor c) {
    if (obj_.answers_->GetCount() >= kMaxListedAnswerColumns) return true;
    std::uint32_t number = 0;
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
    if (FileCodeToAnswerKind(format.form_code) == kClickAnswerKind) {
      if (!obj_.click_answer_) obj_.click_answer_ = std::make_unique<FDScnAnswerC>();
      *obj_.click_answer_ = column;
    } else {
      obj_.answers_->AddCopy(&column);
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
      if (!ReadDeciRow(*part, row)) {
        Damage(ScnLoadStatus::kTruncated, start);
        return false;
      }
      obj_.decisions_.push_back(std::move(row));
      c.SkipTo(part->end());
    }
    return true;
  }

  bool ReadDeciRow(Cursor c, DECISION_INFO& row) {
    bool terminated = false;
    row.condition = c.ReadText(terminated);
    if (!terminated) return false;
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

  DScnObjC& obj_;
  std::string_view file_;
  ScnLoadResult result_;
};

namespace {

// ---- Writing ------------------------------------------------------------------------------------

// Builds the bytes of a file, refusing the first value that does not fit its field.
class ScnWriter {
 public:
  explicit ScnWriter(ScnSaveProblem* problem) : problem_(problem) {}
  bool failed() const { return failed_; }

  void PutInt(std::string& out, int bytes, std::uint32_t value) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  // A value the file stores as it is, keeping its low bytes.
  void PutRaw(std::string& out, int bytes, long long value) { PutInt(out, bytes, static_cast<std::uint32_t>(value)); }
  // A number or count that would mean something else with its high bytes cut off.
  void PutChecked(std::string& out, int bytes, long long value, const std::string& what) {
    const long long limit = (1LL << (8 * bytes)) - 1;
    if (value < 0 || value > limit) return Refuse(what, value, limit);
    PutInt(out, bytes, static_cast<std::uint32_t>(value));
  }
  void PutText(std::string& out, const std::string& text, const std::string& what) {
    if (const size_t zero = text.find('\0'); zero != std::string::npos) {
      return Refuse(what, static_cast<long long>(zero), -1);
    }
    out += text;
    out += '\0';
  }
  void PutTextField(std::string& out, const std::string& text, const std::string& what) {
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
    if (failed_) return;
    failed_ = true;
    if (problem_ != nullptr) *problem_ = ScnSaveProblem{what, value, limit};
  }

  ScnSaveProblem* problem_;
  bool failed_ = false;
};

std::string BuildColumn(ScnWriter& w, const FDScnAnswerC& column, int number) {
  const std::string name = ScnWriter::Numbered("回答欄 ", number, "");
  const ANS_FORMAT& format = *column.FormatPtr();
  std::string body;
  w.PutChecked(body, 1, number, ScnWriter::Sjis("回答欄の数"));
  body += "SP";
  w.PutRaw(body, 1, format.value1);
  body += "GL";
  w.PutChecked(body, 1, format.goal_a, name + ScnWriter::Sjis("の目標Ａ"));
  w.PutChecked(body, 1, format.goal_b, name + ScnWriter::Sjis("の目標Ｂ"));
  body += "MD";
  w.PutRaw(body, 1, format.form_code);
  body += "PS";
  body += format.format_char;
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
    std::string bytes;
    bytes += item.flag1;
    bytes += item.flag2;
    bytes += item.flag3;
    w.PutRaw(bytes, 1, item.value);
    w.PutText(bytes, item.text1, item_name);
    bytes += "CM";
    w.PutTextField(bytes, item.text2, item_name + ScnWriter::Sjis("のコメント"));
    w.PutChecked(expa, 2, static_cast<long long>(bytes.size()), item_name + ScnWriter::Sjis("の長さ"));
    expa += bytes;
  }
  w.PutBlock(body, "EXPA", 4, expa, name + ScnWriter::Sjis("の長さ"));

  std::string block;
  w.PutBlock(block, "CTRL", 4, body, name + ScnWriter::Sjis("の長さ"));
  return block;
}

std::string BuildDecisions(ScnWriter& w, const std::vector<DECISION_INFO>& decisions) {
  std::string body;
  w.PutChecked(body, 1, static_cast<long long>(decisions.size()), ScnWriter::Sjis("判定の数"));
  for (size_t i = 0; i < decisions.size(); ++i) {
    const DECISION_INFO& row = decisions[i];
    const std::string name = ScnWriter::Numbered("判定 ", static_cast<long long>(i) + 1, "");
    std::string bytes;
    w.PutText(bytes, row.condition, name + ScnWriter::Sjis("の条件"));
    bytes += "MS";
    w.PutChecked(bytes, 1, row.message_before_retry, name + ScnWriter::Sjis("の再試行前メッセージ番号"));
    bytes += "ME";
    w.PutChecked(bytes, 1, row.final_message, name + ScnWriter::Sjis("の最終メッセージ番号"));
    if (row.retry_mark != 0) bytes += "SY";
    bytes += "CM";
    w.PutTextField(bytes, row.comment, name + ScnWriter::Sjis("の自由記述"));
    w.PutChecked(body, 2, static_cast<long long>(bytes.size()), name + ScnWriter::Sjis("の長さ"));
    body += bytes;
  }
  std::string block;
  w.PutBlock(block, "DECI", 4, body, ScnWriter::Sjis("判定の長さ"));
  return block;
}

void AppendChunk(std::string& out, const SCN_CHUNK& chunk) {
  if (chunk.tag.size() != 4) return;
  out += chunk.tag;
  const auto n = static_cast<std::uint32_t>(chunk.payload.size());
  for (int i = 3; i >= 0; --i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out += chunk.payload;
}

}  // namespace

// ---- Answer form codes --------------------------------------------------------------------------

namespace {
constexpr int kFileCodeOfKind[] = {1, 2, 3, 4, 8, 5, 6, 7, 10, 9, 11};
}

int AnswerKindToFileCode(int kind) {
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

// ---- DScnObjC -----------------------------------------------------------------------------------

DScnObjC::DScnObjC() : answers_(std::make_unique<FDScnAnssC>()) {}

DScnObjC::~DScnObjC() = default;

void DScnObjC::ResetContent() {
  head_ = SCN_HEAD_INFO{};
  frame_ = SCN_FRAME_INFO{};
  answers_->RemoveAll();
  click_answer_.reset();
  decisions_.clear();
}

ScnLoadResult DScnObjC::ParseBytes(std::string_view bytes) {
  load_result_ = ScnReader(*this, bytes).Read();
  return load_result_;
}

bool DScnObjC::BuildBytes(std::string& out, ScnSaveProblem* problem) const {
  out.clear();
  ScnWriter w(problem);

  SCN_FRAME_INFO frame = frame_;
  const std::vector<DECISION_INFO>* decisions = &decisions_;
  const std::vector<DECISION_INFO> none;
  if (!HasAnswers()) {
    frame.answer_count = 0;
    frame.attempts = 1;
    frame.display_time = 0;
    decisions = &none;
  }

  SCN_CHUNK head{"QCAI", ""};
  w.PutRaw(head.payload, 1, head_.kind);
  head.payload += head_.code.substr(0, kCodeWidth);
  head.payload.append(kCodeWidth - std::min(kCodeWidth, head_.code.size()), ' ');
  w.PutRaw(head.payload, 1,
           (static_cast<unsigned>(head_.high_value) << 4) | (static_cast<unsigned>(head_.low_value) & 0x0F));
  w.PutRaw(head.payload, 1, head_.value3);
  w.PutRaw(head.payload, 1, head_.value4);
  head.payload += head_.status;

  SCN_CHUNK body{"FRME", ""};
  std::string& p = body.payload;
  w.PutRaw(p, 2, frame.head_value);
  p += "BL";
  p += frame.attribute;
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
  p += "PR";
  w.PutTextField(p, frame.free_text, ScnWriter::Sjis("自由記述"));
  p += "LV";
  w.PutRaw(p, 1, frame.level1);
  w.PutRaw(p, 1, frame.level2);
  p += "PD";
  int number = 0;
  for (int i = 0; i < answers_->GetCount(); ++i) p += BuildColumn(w, *answers_->GetAt(i), ++number);
  if (click_answer_) p += BuildColumn(w, *click_answer_, ++number);
  if (!decisions->empty() && number > 0) p += BuildDecisions(w, *decisions);

  if (w.failed()) return false;
  AppendChunk(out, head);
  AppendChunk(out, body);
  return true;
}

bool DScnObjC::Load() {
  const std::string path = GetFileName(true);
  if (path.empty()) {
    load_result_ = {ScnLoadStatus::kNoPath, 0};
    return false;
  }
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) {
    const std::string shown = platform::fs::ToUserPath(path);
    ShowMessage("MID_FileAcc_cannotOpen", &shown);
    load_result_ = {ScnLoadStatus::kCannotRead, 0};
    return false;
  }
  // Parsed into a scratch object, so that a refused file leaves the previous content.
  DScnObjC scratch;
  const ScnLoadResult result = scratch.ParseBytes(bytes);
  load_result_ = result;
  if (result.status != ScnLoadStatus::kOk) return false;
  head_ = scratch.head_;
  frame_ = scratch.frame_;
  answers_ = std::move(scratch.answers_);
  scratch.answers_ = std::make_unique<FDScnAnssC>();
  click_answer_ = std::move(scratch.click_answer_);
  decisions_ = std::move(scratch.decisions_);
  ClearModified();
  return true;
}

bool DScnObjC::Save() {
  SetSaveFailureShown(false);
  const std::string path = GetFileName(true);
  if (path.empty()) return false;
  if (!HasAnswers()) {
    frame_.answer_count = 0;
    frame_.attempts = 1;
    frame_.display_time = 0;
    decisions_.clear();
  }
  std::string bytes;
  ScnSaveProblem problem;
  if (!BuildBytes(bytes, &problem)) {
    std::string text = platform::text::Sjis("学習制御データを保存できません。\n") + problem.what;
    if (problem.limit >= 0) {
      text += platform::text::Sjis("が ") + std::to_string(problem.value) + platform::text::Sjis(" です。") +
              std::to_string(problem.limit) + platform::text::Sjis(" までしか保存できません。");
    } else {
      text += platform::text::Sjis("に保存できない文字があります。");
    }
    ShowFileNotice(text + "\n" + path, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    SetSaveFailureShown(true);
    return false;
  }
  if (!platform::fs::SaveFileAtomically(path, bytes)) {
    const std::string shown = platform::fs::ToUserPath(path);
    ShowMessage("MID_FileAcc_cannotMake", &shown);
    SetSaveFailureShown(true);
    return false;
  }
  ClearModified();
  if (bytes.size() > kPlayerFileLimit) {
    ShowFileNotice(platform::text::Sjis("学習制御データが多き過ぎますので、教材が正しく動作しません。\n"
                                        "回答欄やメッセージの数を減らす等工夫して下さい"),
                   platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
  }
  return true;
}

void DScnObjC::SetHeadInfo(const SCN_HEAD_INFO& head) {
  head_ = head;
  SetModified();
}

void DScnObjC::SetFrameInfo(const SCN_FRAME_INFO& frame) {
  frame_ = frame;
  SetModified();
}

bool DScnObjC::HasAnswers() const { return answers_->GetCount() > 0 || click_answer_ != nullptr; }

void DScnObjC::GetAnswers(FDScnAnssC& list, std::unique_ptr<FDScnAnswerC>& click) const {
  list = *answers_;
  click = click_answer_ ? std::make_unique<FDScnAnswerC>(*click_answer_) : nullptr;
}

void DScnObjC::SetAnswers(const FDScnAnssC* list, const FDScnAnswerC* click) {
  if (list == nullptr) return;
  *answers_ = *list;
  if (click != nullptr) {
    if (!click_answer_) {
      click_answer_ = std::make_unique<FDScnAnswerC>();
      click_answer_->FormatPtr()->form_code = AnswerKindToFileCode(kClickAnswerKind);
    }
    *click_answer_ = *click;
  } else {
    click_answer_.reset();
  }
  frame_.answer_count = answers_->GetCount() + (click_answer_ ? 1 : 0);
  if (frame_.answer_count == 0) {
    frame_.attempts = 1;
    frame_.display_time = 0;
    decisions_.clear();
  }
  SetModified();
}

void DScnObjC::SetControlList(const std::vector<DECISION_INFO>& list) {
  decisions_ = list;
  SetModified();
}

void DScnObjC::MoveAnswerGroup(int from, int to, const std::vector<int>& group_sizes) {
  const int groups = static_cast<int>(group_sizes.size());
  if (from < 0 || from >= groups || to < 0 || to >= groups || from == to) return;
  long long total = 0;
  for (int size : group_sizes) total += size;
  if (total != answers_->GetCount()) return;
  answers_->MoveGroup(from, to, group_sizes);
  SetModified();
}

void DScnObjC::CopyAnswers(int start, int count, FDScnAnssC* out) const {
  if (out == nullptr) return;
  const int columns = answers_->GetCount();
  start = columns == 0 ? 0 : std::clamp(start, 0, columns - 1);
  count = std::clamp(count, 0, columns - start);
  out->RemoveAll();
  for (int i = start; i < start + count; ++i) out->AddCopy(answers_->GetAt(i));
}

void DScnObjC::DeleteAnswers(int start, int count) {
  const int columns = answers_->GetCount();
  if (start < 0 || start >= columns || count < 0) return;
  answers_->RemoveRange(start, std::min(count, columns - start));
  SetModified();
}

void DScnObjC::InsertAnswers(int position, const FDScnAnssC* list) {
  if (position < 0 || list == nullptr) return;
  position = std::min(position, answers_->GetCount());
  const FDScnAnssC copies = *list;  // the list may be our own
  for (int i = 0; i < copies.GetCount(); ++i) answers_->InsertCopy(position + i, copies.GetAt(i));
  if (copies.GetCount() > 0) SetModified();
}

void DScnObjC::ListReferencedNames(StringList& out) const {
  out.clear();
  if (!frame_.free_text.empty()) out.push_back(frame_.free_text);
  for (const DECISION_INFO& row : decisions_) {
    if (!row.condition.empty()) out.push_back(row.condition);
    if (!row.comment.empty()) out.push_back(row.comment);
  }
  for (int i = 0; i < answers_->GetCount(); ++i) {
    const FDScnExpAnssC& expected = *answers_->GetAt(i)->GetExpectedList();
    for (int j = 0; j < expected.GetCount(); ++j) {
      EXPANS_ITEM item;
      expected.GetAt(j, &item);
      out.push_back(item.text1);
      out.push_back(item.text2);
    }
  }
}

bool DScnObjC::ReplaceText(const std::string* search, bool case_sensitive, const std::string* replacement) {
  if (search == nullptr || replacement == nullptr || search->empty()) return false;
  bool changed = false;
  const auto replace = [&](std::string& text) {
    if (text.empty()) return false;
    std::string output;
    if (!ReplaceAll(text, *search, case_sensitive, &output, replacement)) return false;
    text = std::move(output);
    changed = true;
    return true;
  };
  replace(frame_.free_text);
  for (DECISION_INFO& row : decisions_) {
    replace(row.condition);
    replace(row.comment);
  }
  for (int i = 0; i < answers_->GetCount(); ++i) {
    FDScnExpAnssC& expected = *answers_->GetAt(i)->GetExpectedList();
    for (int j = 0; j < expected.GetCount(); ++j) {
      EXPANS_ITEM item;
      expected.GetAt(j, &item);
      const bool first = replace(item.text1);
      const bool second = replace(item.text2);
      if (first || second) expected.SetAt(j, item);
    }
  }
  return changed;
}
