/*
 * Holds the settings of one click area and turns them into a byte record and back. Reset gives the
 * starting state for both a new object and a read, so after a failed read the fields not reached
 * hold defaults. WriteTo and ReadFrom must keep the same field order, because the record does not
 * name its fields.
 */
#include "core/clickarea.h"

namespace {

constexpr const char* kDefaultUrl = "http://";

// Any non-zero flag becomes 1. Written as it is, a flag of 256 would keep just its low byte and
// read back as 0.
std::uint32_t FlagByte(int flag) { return flag != 0 ? 1 : 0; }

}  // namespace

// The default must be stored before Reset runs, since Reset copies it into copy_flag_.
ClickAreaInfoC::ClickAreaInfoC(int default_copy_flag) : default_copy_flag_(default_copy_flag) { Reset(); }

void ClickAreaInfoC::Reset() {
  shape_ = kClickAreaTextLink;
  target_.clear();
  url_ = kDefaultUrl;
  object_file_.clear();
  url_underline_ = 1;
  object_underline_ = 1;
  external_player_ = 1;
  option_ = kClickActionSendAnswer;
  rect_ = VRect{};
  tag_ = TAG_UNIT{};
  copy_flag_ = default_copy_flag_;
  width_ = 0;
  height_ = 0;
}

// The record leaves out copy_flag_, so an object that is read back takes its own default.
void ClickAreaInfoC::WriteTo(ByteArrayC& out) const {
  ByteArrayC body;
  body.AddBigEndian(4, static_cast<std::uint32_t>(shape_));
  body.AddBigEndian(4, static_cast<std::uint32_t>(option_));
  body.AddString(target_);
  body.AddString(url_);
  body.AddString(object_file_);
  body.AddBigEndian(1, FlagByte(url_underline_));
  body.AddBigEndian(1, FlagByte(object_underline_));
  body.AddBigEndian(1, FlagByte(external_player_));
  // The rectangle goes out as top, left, bottom, right, unlike the order of SetRect. Negative
  // values survive the cast, as the signed read restores them from two's complement.
  for (int v : {rect_.top, rect_.left, rect_.bottom, rect_.right, width_, height_}) {
    body.AddBigEndian(4, static_cast<std::uint32_t>(v));
  }
  // TAG_UNIT::WriteTo replaces its target, so writing straight into body would wipe the fields
  // above.
  ByteArrayC tag;
  tag_.WriteTo(tag);
  body.Append(tag);
  WriteRecord(out, kRecordClickArea, body);
}

bool ClickAreaInfoC::ReadFrom(std::int64_t& cursor, const ByteArrayC& data) {
  Reset();
  std::int64_t record_end = 0;
  if (!ReadRecordHeader(data, cursor, kRecordClickArea, record_end)) return false;

  auto read_int = [&](int& field) {
    std::int32_t v = 0;
    if (!data.GetBigEndian(4, cursor, v)) return false;
    field = v;
    return true;
  };
  auto read_flag = [&](int& field) {
    std::uint32_t v = 0;
    if (!data.GetBigEndian(1, cursor, v)) return false;
    field = v != 0 ? 1 : 0;
    return true;
  };
  const bool whole = read_int(shape_) && read_int(option_) && data.GetString(cursor, target_) &&
                     data.GetString(cursor, url_) && data.GetString(cursor, object_file_) &&
                     read_flag(url_underline_) && read_flag(object_underline_) &&
                     read_flag(external_player_) && read_int(rect_.top) && read_int(rect_.left) &&
                     read_int(rect_.bottom) && read_int(rect_.right) && read_int(width_) &&
                     read_int(height_) && tag_.ReadFrom(cursor, data);
  if (!whole) {
    // Overrides wherever the failed read stopped, even the nested tag's own end, so that the
    // caller goes on behind this whole record.
    cursor = record_end;
    return false;
  }
  return true;
}

void ClickAreaInfoC::SetUrl(const std::string& url, int underline) {
  url_ = url;
  url_underline_ = underline;
}

void ClickAreaInfoC::GetUrl(std::string& url, int& underline) const {
  url = url_;
  underline = url_underline_;
}

void ClickAreaInfoC::SetObjectFile(const std::string& file, int underline, int external_player) {
  object_file_ = file;
  object_underline_ = underline;
  external_player_ = external_player;
}

void ClickAreaInfoC::GetObjectFile(std::string& file, int& underline, int& external_player) const {
  file = object_file_;
  underline = object_underline_;
  external_player = external_player_;
}

void ClickAreaInfoC::SetRect(int left, int top, int right, int bottom) {
  rect_ = VRect{left, top, right, bottom};
}

void ClickAreaInfoC::SetWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
}

// The tag's name goes too, not just its attributes.
void ClickAreaInfoC::ClearAttributes() { tag_ = TAG_UNIT{}; }

// Appends without a search, so a repeated name gives two entries, in order of adding.
void ClickAreaInfoC::AddAttribute(const std::string& name, const std::string& value) {
  tag_.attributes.push_back(DATA_UNIT{name, value});
}
