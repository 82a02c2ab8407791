/*
 * Builds and reads byte records on one growing array. Writers append fields to a body, and
 * WriteRecord then puts type and length in front, as the length is known only once the body is
 * complete. Readers check the header with ReadRecordHeader and take the fields in the order
 * written, each read moving the caller's cursor on.
 */
#include "core/bytearray.h"

#include <algorithm>

#include "platform/text/cp932.h"

std::int64_t ByteArrayC::Add(std::uint8_t byte) {
  bytes_.push_back(byte);
  return GetSize() - 1;
}

void ByteArrayC::Append(const ByteArrayC& other) {
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
}

void ByteArrayC::AddBigEndian(int count, std::uint32_t value) {
  for (int i = count - 1; i >= 0; --i) {
    // Bytes above the fourth are set to 0 without a shift, because shifting a 32-bit value by 32
    // or more is undefined. Count 2 with 0x1234 appends 0x12, then 0x34.
    bytes_.push_back(i < 4 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
  }
}

void ByteArrayC::AddString(std::string_view text) {
  std::size_t end = text.find('\0');
  if (end == std::string_view::npos) end = text.size();
  const std::size_t room = static_cast<std::size_t>(kMaxStringCopy) - 1;
  if (end > room) {
    // Cut on a character boundary: a lone lead byte would swallow the zero byte in a reader that
    // steps over double-byte characters.
    std::size_t pos = 0;
    while (pos < room) {
      const std::size_t step = platform::text::IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
      // A lead byte in the last free place has no room for its partner, so the cut falls before
      // it: 9,999,998 bytes are copied, then the zero byte.
      if (pos + step > room) break;
      pos += step;
    }
    end = pos;
  }
  bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end));
  bytes_.push_back(0);
}

bool ByteArrayC::GetBigEndian(int count, std::int64_t& cursor, std::uint32_t& value) const {
  value = 0;
  if (!IsInside(cursor)) return false;
  // At least one byte is left here, so the clamp's bounds are in order. With 10 bytes, cursor 8
  // and count 4, two bytes are read and the result is still true.
  const std::int64_t n = std::clamp<std::int64_t>(count, 0, GetSize() - cursor);
  for (std::int64_t i = 0; i < n; ++i) {
    value = (value << 8) | bytes_[static_cast<std::size_t>(cursor + i)];
  }
  cursor += n;
  return true;
}

bool ByteArrayC::GetBigEndian(int count, std::int64_t& cursor, std::int32_t& value) const {
  std::uint32_t raw = 0;
  const bool ok = GetBigEndian(count, cursor, raw);
  value = static_cast<std::int32_t>(raw);
  return ok;
}

bool ByteArrayC::GetString(std::int64_t& cursor, std::string& text) const {
  text.clear();
  if (!IsInside(cursor)) return false;
  const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(cursor);
  const auto zero = std::find(begin, bytes_.end(), std::uint8_t{0});
  text.assign(begin, zero);
  // Without a zero byte the cursor stops at the data's end, so the next read fails.
  cursor = (zero - bytes_.begin()) + (zero == bytes_.end() ? 0 : 1);
  return true;
}

void WriteRecord(ByteArrayC& out, std::uint32_t type, const ByteArrayC& body) {
  // Clearing comes first, so out and body must be different arrays.
  out.RemoveAll();
  out.AddBigEndian(4, type);
  out.AddBigEndian(4, static_cast<std::uint32_t>(body.GetSize()));
  out.Append(body);
}

bool ReadRecordHeader(const ByteArrayC& data, std::int64_t& cursor, std::uint32_t type,
                      std::int64_t& record_end) {
  const std::int64_t start = cursor;
  record_end = start;
  std::uint32_t got_type = 0;
  if (!data.GetBigEndian(4, cursor, got_type)) return false;
  std::uint32_t length = 0;
  if (!data.GetBigEndian(4, cursor, length)) return false;
  record_end = start + 8 + static_cast<std::int64_t>(length);
  if (got_type != type) {
    cursor += length;
    return false;
  }
  return true;
}
