// PNG reading into a 32-bit DIB and PNG writing from any packed DIB, through libpng. PNG is the
// format in which the program stores the pictures it makes (rendered drawings, pasted and
// converted bitmaps, rendered metafiles).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "content/images/dib.h"
#include "platform/types.h"

// What ReadPngToDIB gives. `header` is a 40-byte Windows header (32 bits per pixel, bit fields,
// negative height: top-down) followed by the three colour masks; `bits` holds height rows of
// width x 4 bytes (blue, green, red, 0).
struct PngDib {
  VSize size;
  COLORREF background = 0xFFFFFF;   // the file's bKGD colour
  int transparent = 0;              // 1 when the file has a tRNS chunk
  COLORREF transparentColor = 0xFFFFFF;
  DibBytes header;
  DibBytes bits;
};

// Reads a PNG file (internal path). False, with `out` at its defaults, when the file cannot be
// read or is not a sound PNG.
bool ReadPngToDIB(const std::string& path, PngDib& out);
// The same from bytes in memory.
bool ReadPngBytesToDIB(std::span<const std::uint8_t> bytes, PngDib& out);

// What WritePngFromDIB writes.
struct PngWriteParams {
  std::string path;                  // internal path of the PNG file
  std::span<const std::uint8_t> dib; // a packed DIB (Windows or OS/2 header)
  int transparent = 0;               // write tRNS for the transparent colour
  COLORREF transparentColor = 0xFFFFFF;  // also written as the background (bKGD)
  int interlace = 0;                 // Adam7 when non-zero
  int indexed = 0;                   // palette colour (type 3) instead of RGB (type 2)
  int reserved = 0;
};

// Writes the DIB as a PNG holding IHDR, PLTE (indexed), tRNS (when asked), bKGD and the image
// data, through a temporary file so that a failed write leaves no file behind and the old file
// whole. False when the DIB is unusable or the file could not be written.
bool WritePngFromDIB(const PngWriteParams& params);
// Encodes the PNG into `png` instead of a file; the rules are those of WritePngFromDIB.
bool EncodePngFromDIB(const PngWriteParams& params, std::string& png);

// Reduces BGRX rows (top-down, width x 4 bytes a row) to at most 256 colours. Up to 256 distinct
// colours become the palette in ascending COLORREF order; with more, the 256 most frequent cells of
// a 5-5-5 histogram are taken and `transparentColor` is reduced to the same precision. `indices`
// gets height rows of DibRowStride(width, 8) bytes.
void QuantizeToPalette(const std::vector<std::uint8_t>& bgrx, int width, int height,
                       std::vector<std::uint8_t>& indices, std::vector<COLORREF>& palette,
                       std::size_t& rowSize, COLORREF& transparentColor);
