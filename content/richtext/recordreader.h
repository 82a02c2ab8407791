// Reading the fields of one record body of the big-endian byte forms without ever reaching past
// the body's end: a field that the body does not hold whole is a failed read, never zeros. The
// rich-text and text-area readers use it, so that lengths and counts taken from clipboard or undo
// data can only ever describe bytes that are there.
#pragma once

#include <cstdint>
#include <string>

#include "core/bytearray.h"

class RecordReaderC {
 public:
  // Reads `data` from `cursor` up to `end` (cut to the data's size).
  RecordReaderC(const ByteArrayC& data, std::int64_t cursor, std::int64_t end);

  // Each takes one whole field and moves on, or gives false and leaves the position alone.
  bool Byte(std::uint32_t& value);
  // A flag byte: 1 when the byte is not zero.
  bool Flag(int& value);
  bool BigEndian16(std::uint32_t& value);
  bool BigEndian32(std::uint32_t& value);
  bool BigEndian32(int& value);
  // The bytes up to the next zero byte, which must lie inside the body.
  bool String(std::string& text);
  // Reads a whole tagged record header (type and body length). False when fewer than 8 bytes
  // remain or the body would reach past the end; the position is then unchanged.
  bool RecordHeader(std::uint32_t& type, std::int64_t& body_end);

  std::int64_t position() const { return pos_; }
  std::int64_t end() const { return end_; }
  std::int64_t Remaining() const { return end_ - pos_; }
  void SetPosition(std::int64_t pos) { pos_ = pos; }

 private:
  bool Integer(int width, std::uint32_t& value);

  const ByteArrayC& data_;
  std::int64_t pos_;
  std::int64_t end_;
};
