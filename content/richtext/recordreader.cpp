/*
 * Reads big-endian fields through a cursor that moves on only when a read succeeds. The
 * fixed-width reads go through Integer, which holds their bounds check, while String looks for its
 * own terminator. The data is held by reference, so it must outlive the reader.
 */
#include "content/richtext/recordreader.h"

#include <algorithm>

RecordReaderC::RecordReaderC(const ByteArrayC& data, std::int64_t cursor, std::int64_t end)
    : data_(data), pos_(cursor), end_(std::min(end, data.GetSize())) {}

bool RecordReaderC::Integer(int width, std::uint32_t& value) {
  // A cursor set past the end makes the remainder negative, so that case fails here too.
  if (pos_ < 0 || width > end_ - pos_) return false;
  // The whole field lies inside the data, so the read takes all of it.
  return data_.GetBigEndian(width, pos_, value);
}

bool RecordReaderC::Byte(std::uint32_t& value) { return Integer(1, value); }

bool RecordReaderC::Flag(int& value) {
  std::uint32_t v = 0;
  if (!Integer(1, v)) return false;
  value = v != 0 ? 1 : 0;
  return true;
}

bool RecordReaderC::BigEndian16(std::uint32_t& value) { return Integer(2, value); }

bool RecordReaderC::BigEndian32(std::uint32_t& value) { return Integer(4, value); }

bool RecordReaderC::BigEndian32(int& value) {
  std::uint32_t v = 0;
  if (!Integer(4, v)) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool RecordReaderC::String(std::string& text) {
  if (pos_ < 0 || pos_ >= end_) return false;
  const std::uint8_t* begin = data_.GetData() + pos_;
  const std::uint8_t* stop = data_.GetData() + end_;
  const std::uint8_t* zero = std::find(begin, stop, std::uint8_t{0});
  if (zero == stop) return false;
  text.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(zero - begin));
  // The zero is stepped over as well: "ab" moves the cursor by 3.
  pos_ += (zero - begin) + 1;
  return true;
}

bool RecordReaderC::RecordHeader(std::uint32_t& type, std::int64_t& body_end) {
  const std::int64_t start = pos_;
  std::uint32_t t = 0;
  std::uint32_t length = 0;
  // With 20 bytes left, a length of 12 passes; 13 fails and restores the cursor.
  if (!Integer(4, t) || !Integer(4, length) || static_cast<std::int64_t>(length) > end_ - pos_) {
    pos_ = start;
    return false;
  }
  type = t;
  body_end = pos_ + length;
  return true;
}
