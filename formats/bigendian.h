// Big-endian numbers in byte strings: how the learning-control file and the other chunk files of
// a course store their lengths and values. Objects held in a ByteArrayC read them through
// ByteArrayC::GetBigEndian; these two are for bytes held in a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads `count` bytes (1 to 4) at `pos`, most significant first, and moves `pos` behind them.
// False, `pos` and `value` untouched, when fewer than `count` bytes are left.
inline bool ReadBigEndian(std::string_view bytes, std::size_t& pos, int count, std::uint32_t& value) {
  if (pos > bytes.size() || bytes.size() - pos < static_cast<std::size_t>(count)) return false;
  std::uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[pos + static_cast<std::size_t>(i)]);
  value = v;
  pos += static_cast<std::size_t>(count);
  return true;
}

// Appends the low `count` bytes (1 to 4) of the value, most significant first.
inline void AppendBigEndian(std::string& out, int count, std::uint32_t value) {
  for (int i = count - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
