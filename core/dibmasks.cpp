/*
 * Turns a packed DIB with three colour masks into RGB bytes in one pass. The header fields, the
 * block's size and the masks are checked first, so the pixel loop can read and shift without
 * further tests. The result is built in a local buffer and handed over at the end.
 */
#include "core/dibmasks.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// Joins four bytes, lowest first, so neither alignment nor the host's byte order matters; the
// caller makes sure they exist.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool RgbOfMaskedDib(std::span<const std::uint8_t> dib, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  const std::uint64_t size = dib.size();
  // The masks follow a 40-byte header and sit inside a longer one.
  constexpr std::uint64_t kMasksAt = 40;
  // 52 bytes cover every fixed offset read below, up to the third mask.
  if (size < kMasksAt + 12) return false;
  const std::uint8_t* p = dib.data();
  const std::uint32_t header = Le32(p);
  if (header != 40 && (header < kMasksAt + 12 || header > size)) return false;
  const std::int32_t stored_width = static_cast<std::int32_t>(Le32(p + 4));
  const std::int32_t stored_height = static_cast<std::int32_t>(Le32(p + 8));
  const unsigned bits = static_cast<unsigned>(p[14]) | static_cast<unsigned>(p[15]) << 8;
  if (Le32(p + 16) != 3 || (bits != 16 && bits != 32)) return false;
  // A negative height marks rows stored top first. INT32_MIN is refused because its magnitude does
  // not fit the int `height`.
  if (stored_width <= 0 || stored_height == 0 || stored_height == INT32_MIN) return false;
  const std::uint64_t w = static_cast<std::uint64_t>(stored_width);
  const std::uint64_t h = stored_height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(stored_height))
                                            : static_cast<std::uint64_t>(stored_height);
  const std::uint32_t masks[3] = {Le32(p + kMasksAt), Le32(p + kMasksAt + 4), Le32(p + kMasksAt + 8)};
  // Rows are padded to 4 bytes: 3 pixels of 16 bits are 48 bits, (48 + 31) / 32 * 4 = 8 bytes.
  const std::uint64_t stride = (w * bits + 31) / 32 * 4;
  const std::uint64_t pixels = header == 40 ? kMasksAt + 12 : header;
  // Dividing avoids overflow in h * stride, and bounds the allocation below by the block's real
  // size.
  if (h > (size - std::min(size, pixels)) / stride) return false;
  int shift[3], span[3];
  for (int c = 0; c < 3; ++c) {
    if (masks[c] == 0) return false;
    shift[c] = std::countr_zero(masks[c]);
    span[c] = std::popcount(masks[c] >> shift[c]);
    // 0xF800 shifts to 0x1F with 5 bits set and passes; 0x5 has 2 bits set but is not 3, so it
    // fails.
    if (span[c] > 16 || (masks[c] >> shift[c]) != (std::uint32_t{1} << span[c]) - 1) return false;
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 3));
  std::uint8_t* to = out.data();
  for (std::uint64_t row = 0; row < h; ++row) {
    const std::uint64_t stored_row = stored_height < 0 ? row : h - 1 - row;
    const std::uint8_t* line = p + pixels + stored_row * stride;
    for (std::uint64_t x = 0; x < w; ++x) {
      const std::uint32_t value =
          bits == 32 ? Le32(line + 4 * x)
                     : (static_cast<std::uint32_t>(line[2 * x]) | static_cast<std::uint32_t>(line[2 * x + 1]) << 8);
      for (int c = 0; c < 3; ++c) {
        // The full value maps to exactly 255 and others round down: 16 of 31 gives 131.
        const std::uint32_t max = (std::uint32_t{1} << span[c]) - 1;
        *to++ = static_cast<std::uint8_t>(((value & masks[c]) >> shift[c]) * 255 / max);
      }
    }
  }
  width = stored_width;
  height = static_cast<int>(h);
  rgb = std::move(out);
  return true;
}
