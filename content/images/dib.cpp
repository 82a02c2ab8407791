/*
 * Parses packed device-independent bitmaps held in memory, expands their pixels to four bytes each
 * in blue, green, red order, and builds such bitmaps from pixels. GetDibLayout checks the header
 * and works out where masks, colour table and rows lie; DibColorTable and DibRowsToBgrx then read
 * at those offsets, so they need a layout that succeeded for the same bytes. Expanded rows run
 * from the top down, while stored rows run bottom-up unless the header's height is negative. In
 * the other direction DibFromBgrx fills the bitmap that CreateEmptyDIB lays out.
 * ImageSizeJustified limits the pixel count before the large buffers are allocated.
 */
#include "content/images/dib.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "content/images/palette.h"

// Built byte by byte, so it works at odd offsets and on hosts of either byte order; the caller
// makes sure that two bytes are there.
std::uint16_t ReadLE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadLE32(const std::uint8_t* p) {
  // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a
  // signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void WriteLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void WriteLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits and take 16 bytes. The
// answer 0 also means failure, when the stride does not fit 32 bits.
std::size_t DibRowStride(std::uint32_t width, std::uint32_t bits) {
  std::uint64_t rowBits = std::uint64_t{width} * bits;
  std::uint64_t stride = ((rowBits + 31) / 32) * 4;
  if (stride > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::size_t>(stride);
}

// The first four bytes give the header's size, and 12 marks the old core header. Any other value
// counts as a Windows header here, even a senseless one; GetDibLayout is where sizes below 40 are
// refused.
bool IsWindowsDibHeader(std::span<const std::uint8_t> dib) {
  return dib.size() >= 4 && ReadLE32(dib.data()) != 12;
}

// The value is passed on as stored, so a Windows header can yield a negative width; a core header
// holds 16 unsigned bits.
int GetDibWidth(std::span<const std::uint8_t> dib) {
  if (IsWindowsDibHeader(dib)) return dib.size() >= 8 ? static_cast<std::int32_t>(ReadLE32(&dib[4])) : 0;
  return dib.size() >= 6 ? ReadLE16(&dib[4]) : 0;
}

int GetDibHeight(std::span<const std::uint8_t> dib) {
  if (IsWindowsDibHeader(dib)) {
    if (dib.size() < 12) return 0;
    // The sign just tells the row order. It is removed in 64 bits because the lowest 32-bit value
    // has no positive int counterpart; that one is cut to the largest int.
    std::int64_t h = static_cast<std::int32_t>(ReadLE32(&dib[8]));
    return static_cast<int>(std::min<std::int64_t>(h < 0 ? -h : h, std::numeric_limits<int>::max()));
  }
  return dib.size() >= 8 ? ReadLE16(&dib[6]) : 0;
}

std::uint32_t DibColorCount(std::span<const std::uint8_t> dib) {
  if (dib.size() < 12) return 0;
  bool windows = IsWindowsDibHeader(dib);
  if (windows && dib.size() >= 36) {
    // A count in the header wins over the bit depth and is returned unchecked; GetDibLayout
    // compares it with what the depth allows. Zero means the full table for 1, 4 and 8 bits and no
    // table for other depths.
    std::uint32_t used = ReadLE32(&dib[32]);
    if (used != 0) return used;
  }
  std::uint16_t bits = windows ? (dib.size() >= 16 ? ReadLE16(&dib[14]) : 0) : ReadLE16(&dib[10]);
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// Entries take four bytes after a Windows header and three after a core header. Bit-field masks
// are not counted.
std::uint32_t DibColorTableSize(std::span<const std::uint8_t> dib) {
  return DibColorCount(dib) * (IsWindowsDibHeader(dib) ? 4 : 3);
}

bool GetDibLayout(std::span<const std::uint8_t> dib, DibLayout& layout) {
  // Cleared at once and filled at the very end, so a failed call leaves a default layout and never
  // a half-filled one.
  layout = DibLayout{};
  if (dib.size() < 12) return false;
  std::uint32_t headerSize = ReadLE32(dib.data());
  DibLayout l;
  l.headerSize = headerSize;
  int planes = 0;
  std::int64_t width = 0, height = 0;
  if (headerSize == 12) {
    l.windows = false;
    l.entrySize = 3;
    width = ReadLE16(&dib[4]);
    height = ReadLE16(&dib[6]);
    planes = ReadLE16(&dib[8]);
    l.bitCount = ReadLE16(&dib[10]);
  } else {
    // With at least 40 bytes of header inside the data, the fixed fields read below, up to the
    // image size at 20, are in range.
    if (headerSize < 40 || headerSize > dib.size()) return false;
    width = static_cast<std::int32_t>(ReadLE32(&dib[4]));
    height = static_cast<std::int32_t>(ReadLE32(&dib[8]));
    planes = ReadLE16(&dib[12]);
    l.bitCount = ReadLE16(&dib[14]);
    l.compression = ReadLE32(&dib[16]);
  }
  // Negated in 64 bits, so a stored height of -2147483648 becomes 2147483648 and is refused by the
  // range test instead of overflowing.
  if (height < 0) {
    l.topDown = true;
    height = -height;
  }
  if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
      height > std::numeric_limits<int>::max() || planes != 1)
    return false;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);
  switch (l.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  // Run-length data fits one depth per format and cannot be stored top-down; bit fields need 16 or
  // 32 bits.
  switch (l.compression) {
    case kDibRgb: break;
    case kDibBitFields: if (l.bitCount != 16 && l.bitCount != 32) return false; break;
    case kDibRle8: if (l.bitCount != 8 || l.topDown) return false; break;
    case kDibRle4: if (l.bitCount != 4 || l.topDown) return false; break;
    default: return false;
  }
  std::uint32_t count = DibColorCount(dib);
  // A 4-bit image may have at most 16 entries; above 8 bits a table is optional and may hold up to
  // 256. This also keeps the table size computed below small.
  std::uint32_t limit = l.bitCount <= 8 ? (1u << l.bitCount) : 256u;
  if (count > limit) return false;
  l.colorCount = count;
  std::size_t pos = headerSize;
  // Bit-field masks follow a 40-byte header; longer headers carry them inside.
  if (l.compression == kDibBitFields) {
    if (headerSize == 40) {
      if (dib.size() - pos < 12) return false;
      l.masksOffset = pos;
      pos += 12;
    } else {
      l.masksOffset = 40;
    }
  }
  l.tableOffset = pos;
  std::size_t tableBytes = std::size_t{count} * l.entrySize;
  if (dib.size() - pos < tableBytes) return false;
  pos += tableBytes;
  l.bitsOffset = pos;
  l.stride = DibRowStride(static_cast<std::uint32_t>(l.width), static_cast<std::uint32_t>(l.bitCount));
  if (l.stride == 0) return false;
  std::size_t available = dib.size() - pos;
  if (l.compression == kDibRle8 || l.compression == kDibRle4) {
    std::uint32_t sizeImage = ReadLE32(&dib[20]);
    // A missing or too large image size is replaced by all bytes left after the table.
    // Uncompressed rows ignore that field and must be present in full.
    l.bitsSize = (sizeImage == 0 || sizeImage > available) ? available : sizeImage;
    if (l.bitsSize == 0) return false;
  } else {
    std::uint64_t need = std::uint64_t{l.stride} * static_cast<std::uint64_t>(l.height);
    if (need > available) return false;
    l.bitsSize = static_cast<std::size_t>(need);
  }
  layout = l;
  return true;
}

std::vector<COLORREF> DibColorTable(std::span<const std::uint8_t> dib, const DibLayout& layout) {
  std::vector<COLORREF> colors;
  colors.reserve(layout.colorCount);
  for (std::uint32_t i = 0; i < layout.colorCount; ++i) {
    const std::uint8_t* e = &dib[layout.tableOffset + i * layout.entrySize];
    // Entries are stored blue first; the fourth byte of a Windows entry is ignored.
    colors.push_back(RGB(e[2], e[1], e[0]));
  }
  return colors;
}

int Expand5To8(int v) {
  if (v < 0) return 0;
  if (v > 31) return 255;
  // Scales so that 31 gives exactly 255, which a plain shift by 3 would not; 16 gives 131.
  return v * 255 / 31;
}

namespace {

// A channel described by a bit-field mask: where it starts and how many bits it has.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int width = 0;
  explicit Channel(std::uint32_t m) : mask(m) {
    // For an empty mask countr_zero answers 32, and shifting a 32-bit value by that much is
    // undefined. Width 0 then makes Value return 0.
    if (m == 0) return;
    shift = std::countr_zero(m);
    width = std::popcount(m >> shift);
  }
  std::uint8_t Value(std::uint32_t pixel) const {
    if (width == 0) return 0;
    std::uint32_t v = (pixel & mask) >> shift;
    if (width == 5) return static_cast<std::uint8_t>(Expand5To8(static_cast<int>(v)));
    // The largest value the channel can hold maps to 255. A green mask of 0x07E0 has shift 5 and
    // width 6, so pixel 0x0400 gives 32 and becomes 32 * 255 / 63 = 129.
    std::uint64_t full = (std::uint64_t{1} << std::min(width, 32)) - 1;
    return static_cast<std::uint8_t>(v * 255 / full);
  }
};

void PutColor(std::uint8_t* px, COLORREF c) {
  px[0] = static_cast<std::uint8_t>(GetBValue(c));
  px[1] = static_cast<std::uint8_t>(GetGValue(c));
  px[2] = static_cast<std::uint8_t>(GetRValue(c));
  px[3] = 0;
}

// A table may be shorter than its depth allows, so an index can lie past its end; such an index
// takes the halftone colour of that number, or white if there is none.
COLORREF IndexColor(const std::vector<COLORREF>& palette, unsigned index) {
  if (index < palette.size()) return palette[index];
  const std::vector<COLORREF>& halftone = GetHalftoneColors();
  if (index < halftone.size()) return halftone[index];
  return 0xFFFFFF;
}

// Expands a run-length stream into an index per pixel (bottom-up rows, as stored).
bool ExpandRle(const std::uint8_t* s, std::size_t n, const DibLayout& l, std::vector<std::uint8_t>& idx) {
  const std::size_t w = static_cast<std::size_t>(l.width), h = static_cast<std::size_t>(l.height);
  // Pixels that the stream skips or never reaches keep index 0.
  idx.assign(w * h, 0);
  const bool four = l.compression == kDibRle4;
  std::size_t x = 0, y = 0, i = 0;
  auto put = [&](std::uint8_t v) {
    // x moves on even when the pixel falls outside, so a run that is too long is cut at the row's
    // end and does not spill into the next row.
    if (x < w && y < h) idx[y * w + x] = v;
    ++x;
  };
  while (i + 1 < n && y < h) {
    std::uint8_t count = s[i], value = s[i + 1];
    i += 2;
    if (count > 0) {
      // In the 4-bit format the two halves of the byte alternate, high half first: count 3 with
      // value 0x1F gives 1, 15, 1.
      for (unsigned k = 0; k < count; ++k)
        put(four ? static_cast<std::uint8_t>((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      // A stream that ends inside a delta still counts as expanded with what came before, whereas
      // an absolute run with missing bytes fails.
      if (i + 1 >= n) break;
      x += s[i];
      y += s[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to 16 bits
      std::size_t bytes = four ? (value + 1u) / 2 : value;
      if (n - i < bytes) return false;
      for (unsigned k = 0; k < value; ++k) {
        std::uint8_t b = s[i + (four ? k / 2 : k)];
        put(four ? static_cast<std::uint8_t>((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      // Steps over the padding byte as well: 3 pixels of 8 bits are 3 bytes but advance by 4. That
      // may pass the end by one, which the loop condition catches.
      i += (bytes + 1) & ~std::size_t{1};
    }
  }
  return true;
}

}  // namespace

bool DibRowsToBgrx(std::span<const std::uint8_t> dib, const DibLayout& l,
                   const std::vector<COLORREF>& palette, std::vector<std::uint8_t>& bgrx) {
  bgrx.clear();
  if (l.width <= 0 || l.height <= 0 || l.bitsOffset > dib.size() || dib.size() - l.bitsOffset < l.bitsSize)
    return false;
  // A few run-length bytes can claim a huge picture, so the pixel count is held against the data
  // size before anything is allocated. One byte of data allows 2 * 65536 + 4096 = 135168 pixels.
  if (!ImageSizeJustified(static_cast<std::uint64_t>(l.width), static_cast<std::uint64_t>(l.height),
                          std::uint64_t{l.bitsSize} + 1, std::uint64_t{1} << 16))
    return false;
  const std::size_t w = static_cast<std::size_t>(l.width), h = static_cast<std::size_t>(l.height);
  bgrx.assign(w * h * 4, 0);
  const std::uint8_t* bits = dib.data() + l.bitsOffset;

  if (l.compression == kDibRle8 || l.compression == kDibRle4) {
    std::vector<std::uint8_t> idx;
    if (!ExpandRle(bits, l.bitsSize, l, idx)) {
      bgrx.clear();
      return false;
    }
    // The indices are in stored order, bottom row first, so row y lands at h - 1 - y.
    for (std::size_t y = 0; y < h; ++y)
      for (std::size_t x = 0; x < w; ++x)
        PutColor(&bgrx[((h - 1 - y) * w + x) * 4], IndexColor(palette, idx[y * w + x]));
    return true;
  }

  // The masks used when the bitmap brings none: 5 bits per channel for 16-bit pixels and 8 bits
  // for 32-bit ones.
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (l.bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  bool customMasks = false;
  if (l.masksOffset != 0) {
    for (int k = 0; k < 3; ++k) {
      std::uint32_t m = ReadLE32(&dib[l.masksOffset + 4 * k]);
      // Masks equal to the usual ones do not count as custom, which lets 32-bit pixels take the
      // plain copy below.
      if (m != masks[k]) customMasks = true;
      masks[k] = m;
    }
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

  for (std::size_t row = 0; row < h; ++row) {
    const std::uint8_t* src = bits + (l.topDown ? row : h - 1 - row) * l.stride;
    std::uint8_t* dst = &bgrx[row * w * 4];
    for (std::size_t x = 0; x < w; ++x, dst += 4) {
      switch (l.bitCount) {
        case 1: case 4: case 8: {
          unsigned perByte = 8u / static_cast<unsigned>(l.bitCount);
          unsigned mask = (1u << l.bitCount) - 1;
          // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0.
          unsigned shift = 8u - ((static_cast<unsigned>(x) % perByte) + 1) * static_cast<unsigned>(l.bitCount);
          PutColor(dst, IndexColor(palette, (src[x / perByte] >> shift) & mask));
          break;
        }
        case 16: {
          std::uint32_t v = ReadLE16(src + 2 * x);
          dst[0] = blue.Value(v);
          dst[1] = green.Value(v);
          dst[2] = red.Value(v);
          dst[3] = 0;
          break;
        }
        case 24:
          dst[0] = src[3 * x];
          dst[1] = src[3 * x + 1];
          dst[2] = src[3 * x + 2];
          dst[3] = 0;
          break;
        case 32:
          if (customMasks) {
            std::uint32_t v = ReadLE32(src + 4 * x);
            dst[0] = blue.Value(v);
            dst[1] = green.Value(v);
            dst[2] = red.Value(v);
            dst[3] = 0;
          } else {
            // Here the stored fourth byte is carried over; the other cases set it to 0.
            std::copy_n(src + 4 * x, 4, dst);
          }
          break;
      }
    }
  }
  return true;
}

DibBytes CreateEmptyDIB(int width, int height, int bits, std::uint32_t tableEntries) {
  if (width <= 0 || height <= 0) return {};
  std::size_t stride = DibRowStride(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(bits));
  // With this ratio the budget never decides; the fixed pixel limit does.
  if (stride == 0 ||
      !ImageSizeJustified(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), 1,
                          std::numeric_limits<std::uint64_t>::max() / 2))
    return {};
  std::size_t table = std::size_t{tableEntries} * 4;
  // Zero-filled, so the compression field, the colour table, the pixels and the row padding need
  // no writes. The count of used colours also stays 0, so readers assume a full table: an 8-bit
  // bitmap needs tableEntries of 256 for the offsets to agree.
  DibBytes dib(40 + table + stride * static_cast<std::size_t>(height), 0);
  WriteLE32(&dib[0], 40);
  WriteLE32(&dib[4], static_cast<std::uint32_t>(width));
  WriteLE32(&dib[8], static_cast<std::uint32_t>(height));
  WriteLE16(&dib[12], 1);
  WriteLE16(&dib[14], static_cast<std::uint16_t>(bits));
  WriteLE32(&dib[20], static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
  WriteLE32(&dib[24], 2834);
  WriteLE32(&dib[28], 2834);
  return dib;
}

DibBytes DibFromBgrx(int width, int height, const std::vector<std::uint8_t>& bgrx) {
  if (width <= 0 || height <= 0 ||
      bgrx.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return {};
  DibBytes dib = CreateEmptyDIB(width, height, 24);
  if (dib.empty()) return dib;
  std::size_t stride = DibRowStride(static_cast<std::uint32_t>(width), 24);
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  for (std::size_t row = 0; row < h; ++row) {
    // The positive height means bottom-up storage, so the first source row goes last. Row padding
    // keeps its zeros: 3 pixels fill 9 of 12 bytes.
    std::uint8_t* dst = &dib[40 + (h - 1 - row) * stride];
    const std::uint8_t* src = &bgrx[row * w * 4];
    for (std::size_t x = 0; x < w; ++x) {
      dst[3 * x] = src[4 * x];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x + 2];
    }
  }
  return dib;
}

bool ImageSizeJustified(std::uint64_t width, std::uint64_t height, std::uint64_t inputBytes,
                        std::uint64_t maxRatio) {
  if (width == 0 || height == 0) return false;
  // The product is formed only once both factors are within the limit.
  if (width > kMaxImagePixels || height > kMaxImagePixels || width * height > kMaxImagePixels) return false;
  // Room for headers and row overhead besides the ratio itself.
  std::uint64_t budget = inputBytes > std::numeric_limits<std::uint64_t>::max() / maxRatio
                             ? std::numeric_limits<std::uint64_t>::max()
                             : inputBytes * maxRatio + 4096;
  return width * height <= budget;
}
