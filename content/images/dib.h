// Device-independent bitmaps (DIBs) as the program holds them in memory: one block with the
// header (the 40-byte Windows form or the 12-byte OS/2 form), the colour table and the bits, in
// that order ("packed DIB"). Every reader here checks offsets and sizes against the block first, so
// a DIB that came from a file can never make them read outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/types.h"

// A packed DIB, or a header block or a bits block of one.
using DibBytes = std::vector<std::uint8_t>;

// Compression values of the Windows header.
enum : std::uint32_t { kDibRgb = 0, kDibRle8 = 1, kDibRle4 = 2, kDibBitFields = 3 };

// Little-endian reads and writes at a byte offset; the caller has checked the offset.
std::uint16_t ReadLE16(const std::uint8_t* p);
std::uint32_t ReadLE32(const std::uint8_t* p);
void WriteLE16(std::uint8_t* p, std::uint16_t v);
void WriteLE32(std::uint8_t* p, std::uint32_t v);

// Bytes of one DIB row: rows are padded to 4 bytes. 0 when the row could not be addressed.
std::size_t DibRowStride(std::uint32_t width, std::uint32_t bits);

// Header fields of a packed DIB as stored (the block must hold at least the header; see DibLayout
// for the checked form).
bool IsWindowsDibHeader(std::span<const std::uint8_t> dib);
// The width; the 16-bit field of the OS/2 form.
int GetDibWidth(std::span<const std::uint8_t> dib);
// The absolute height (a negative stored height marks a top-down DIB).
int GetDibHeight(std::span<const std::uint8_t> dib);
// Colour-table entries: the used-colours field when non-zero (Windows form), else 2, 16 or 256
// for 1, 4 or 8 bits per pixel and 0 for deeper DIBs.
std::uint32_t DibColorCount(std::span<const std::uint8_t> dib);
// DibColorCount times the entry size (4 in the Windows form, 3 in the OS/2 form).
std::uint32_t DibColorTableSize(std::span<const std::uint8_t> dib);

// Where everything of a packed DIB lies, worked out and checked against the block's length.
struct DibLayout {
  bool windows = true;           // 40-byte (or longer) Windows header; false: 12-byte OS/2 header
  std::uint32_t headerSize = 0;  // the header's own size field
  int width = 0;
  int height = 0;                // absolute
  bool topDown = false;          // stored height negative: first row of the bits is the top row
  int bitCount = 0;              // 1, 4, 8, 16, 24 or 32
  std::uint32_t compression = kDibRgb;
  std::uint32_t colorCount = 0;  // colour-table entries (DibColorCount)
  std::size_t tableOffset = 0;   // first colour-table entry
  std::size_t entrySize = 4;     // 4 (blue, green, red, reserved) or 3 (blue, green, red)
  std::size_t masksOffset = 0;   // the three bit-field masks (red, green, blue); 0 when none
  std::size_t bitsOffset = 0;    // first byte of the bits: right after header, masks and table
  std::size_t stride = 0;        // bytes per row (uncompressed)
  std::size_t bitsSize = 0;      // bytes of bits the DIB holds (rows, or the compressed stream)
};

// Reads and checks the header of a packed DIB: header size 12 or at least 40, width and height
// above 0, one plane, 1/4/8/16/24/32 bits, a compression that fits the depth (RGB; bit fields for
// 16 and 32 bits; run-length for 4 and 8 bits), a colour table of at most 2^bits entries (256 for
// deeper DIBs) and bits that lie whole inside the block. False for anything else.
bool GetDibLayout(std::span<const std::uint8_t> dib, DibLayout& layout);

// The colours of the colour table as COLORREFs, in table order.
std::vector<COLORREF> DibColorTable(std::span<const std::uint8_t> dib, const DibLayout& layout);

// Converts a checked DIB into rows of 4 bytes per pixel (blue, green, red, fourth byte), top-down,
// row size width x 4. Palette depths take their colour from `palette` (an index beyond it takes
// the halftone colour of that index, beyond that white); 16 bits are 5-5-5 unless bit-field masks
// say otherwise; the fourth byte is 0 except for 32 bits, where the four bytes are kept as stored.
// Run-length DIBs are expanded; pixels they skip stay black. False when the bits cannot be read.
bool DibRowsToBgrx(std::span<const std::uint8_t> dib, const DibLayout& layout,
                   const std::vector<COLORREF>& palette, std::vector<std::uint8_t>& bgrx);

// Expands a 5-bit channel: v x 255 / 31 for 0 to 31, 255 above, 0 below.
int Expand5To8(int v);

// Builds a bottom-up packed DIB with a 40-byte header, the colour table (palette depths only;
// `table` entries, zero-filled up to `tableEntries`) and zero-filled bits. Empty when the size
// cannot be held.
DibBytes CreateEmptyDIB(int width, int height, int bits, std::uint32_t tableEntries = 0);

// Builds a bottom-up 24-bit packed DIB (40-byte header) from top-down BGRX rows.
DibBytes DibFromBgrx(int width, int height, const std::vector<std::uint8_t>& bgrx);

// Largest number of pixels any decoder here produces (64 M pixels, 256 MB as BGRX).
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{1} << 26;

// True when an image of width x height can come from `inputBytes` of data of a format that
// yields at most `maxRatio` pixels per input byte, and stays within kMaxImagePixels. Decoders ask
// this before allocating, so a few crafted bytes never reserve gigabytes.
bool ImageSizeJustified(std::uint64_t width, std::uint64_t height, std::uint64_t inputBytes,
                        std::uint64_t maxRatio);
