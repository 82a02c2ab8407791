/*
 * Turns TIFF bytes into a packed bottom-up DIB by way of libtiff. The path version loads the whole
 * file and hands it to the memory version, which gives libtiff a set of callbacks over a
 * MemoryFile on its own stack. The tags are checked first, then the DIB is created, its colour
 * table filled and the rows copied strip by strip, flipped on the way. A refusal or failure at any
 * stage gives an empty DIB, not a partly filled one.
 */
#include "content/images/tiff_glue.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/fs/fs.h"

namespace {

// A read position over borrowed bytes: nothing here owns or frees `data`, so the caller's buffer
// must stay alive while the TIFF is open.
struct MemoryFile {
  const std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  std::uint64_t pos = 0;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  // Testing `pos` against `size` first keeps the subtraction below from wrapping, since a seek may
  // have left `pos` beyond the end. With size 100, pos 90 and n 20, the read gives 10 bytes.
  if (n <= 0 || f->pos >= f->size) return 0;
  std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), f->size - f->pos);
  std::memcpy(buf, f->data + f->pos, count);
  f->pos += count;
  return static_cast<tmsize_t>(count);
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }
toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  // `off` is unsigned, so a negative offset arrives as a huge number and the addition wraps back:
  // pos 100 with an offset of -4 gives 96.
  std::uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->size;
  // Seeking beyond the end is allowed; reads there return nothing.
  f->pos = base + off;
  return f->pos;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
// Zero tells libtiff that mapping is not available, so it fetches data through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// Damaged files are reported through the result; libtiff's own messages are not wanted.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// Spreads the greys evenly from 0 to 255: four entries give 0, 85, 170, 255, or the reverse when
// zero means white. `entries` must be at least 2, or the division is by zero. The table starts
// behind the 40-byte header.
void SetGreyTable(DibBytes& dib, int entries, bool whiteIsZero) {
  for (int i = 0; i < entries; ++i) {
    int v = whiteIsZero ? ((entries - 1 - i) * 255) / (entries - 1) : (i * 255) / (entries - 1);
    std::uint8_t* e = &dib[40 + 4 * static_cast<std::size_t>(i)];
    e[0] = e[1] = e[2] = static_cast<std::uint8_t>(v);
  }
}

}  // namespace

DibBytes ReadTiffBytesToDIB(std::span<const std::uint8_t> bytes) {
  // Declared before `tif` so that it is destroyed after it; libtiff keeps the pointer and may use
  // it until TIFFClose.
  MemoryFile file{bytes.data(), bytes.size(), 0};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return {};
  // The handlers belong to this one open call, so libtiff's process-wide handlers stay as they
  // are.
  TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
  // No single libtiff allocation may exceed 256 MiB, whatever sizes a damaged file claims.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t{1} << 28);
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc,
                                                          CloseProc, SizeProc, MapProc, UnmapProc, options));
  TIFFOpenOptionsFree(options);
  if (!tif) return {};

  std::uint32_t width = 0, height = 0, rowsPerStrip = 0;
  std::uint16_t samples = 1, bits = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height) ||
      !TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric))
    return {};
  // Absent tags take the TIFF defaults here, while the three above have none and must be present.
  // The default for rows per strip is a huge number, cut to the height further down.
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
  if (TIFFIsTiled(tif.get())) return {};

  // The kinds of image that map onto a DIB row for row: one grey or palette sample of 1, 2, 4 or
  // 8 bits (2 bits widen to 4), or three 8-bit RGB samples.
  bool single = samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
  // The copy loop expects the three samples of a pixel side by side, so separate colour planes are
  // refused.
  bool rgb = samples == 3 && bits == 8 && planar == PLANARCONFIG_CONTIG;
  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE: case PHOTOMETRIC_MINISBLACK: case PHOTOMETRIC_PALETTE:
      if (!single) return {};
      break;
    case PHOTOMETRIC_RGB:
      if (!rgb) return {};
      break;
    default:
      return {};
  }
  if (width == 0 || height == 0) return {};
  // Fax compression packs a blank row into a bit or two, hence the wide allowance.
  if (!ImageSizeJustified(width, height, bytes.size(), std::uint64_t{1} << 15)) return {};
  // RGB gives 3 x 8 = 24. A DIB has no common 2-bit form, so such samples are stored in 4 bits.
  int depth = samples * bits;
  if (depth == 2) depth = 4;
  std::uint32_t entries = depth <= 8 ? (1u << depth) : 0;
  DibBytes dib = CreateEmptyDIB(static_cast<int>(width), static_cast<int>(height), depth, entries);
  if (dib.empty()) return {};

  if (photometric == PHOTOMETRIC_PALETTE) {
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    // The three arrays belong to libtiff and must not be freed here.
    if (!TIFFGetField(tif.get(), TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) return {};
    std::size_t count = std::size_t{1} << bits;  // never more than the DIB's 2^depth entries
    // TIFF colour maps hold 16-bit values, but some files store 8-bit ones. The choice is made
    // once for the whole map: if any value reaches 256 all are scaled (32768 becomes 127),
    // otherwise the low bytes are taken as they are.
    bool wide = false;
    for (std::size_t i = 0; i < count; ++i) wide = wide || red[i] >= 256 || green[i] >= 256 || blue[i] >= 256;
    for (std::size_t i = 0; i < count; ++i) {
      auto scale = [wide](std::uint16_t v) {
        return static_cast<std::uint8_t>(wide ? v * 255u / 65535u : (v & 0xFF));
      };
      std::uint8_t* e = &dib[40 + 4 * i];
      e[0] = scale(blue[i]);
      e[1] = scale(green[i]);
      e[2] = scale(red[i]);
    }
  } else if (photometric != PHOTOMETRIC_RGB) {
    // The count comes from `bits`, not `depth`: 2-bit images fill 4 of their 16 entries, as no
    // sample exceeds 3.
    SetGreyTable(dib, 1 << bits, photometric == PHOTOMETRIC_MINISWHITE);
  }

  const std::size_t stride = DibRowStride(width, static_cast<std::uint32_t>(depth));
  const std::size_t tableBytes = std::size_t{entries} * 4;
  const tmsize_t scanline = TIFFScanlineSize(tif.get());
  if (scanline <= 0) return {};
  // A zero would keep the row loop from advancing, and a value above the height means one strip
  // for the whole image.
  if (rowsPerStrip == 0 || rowsPerStrip > height) rowsPerStrip = height;
  const std::size_t stripBytes = static_cast<std::size_t>(scanline) * rowsPerStrip;
  // Takes the larger of the two sizes, so that both the rows asked for and libtiff's own idea of a
  // strip fit.
  std::vector<std::uint8_t> strip(std::max<std::size_t>(stripBytes, static_cast<std::size_t>(std::max<tmsize_t>(TIFFStripSize(tif.get()), 0))), 0);
  const std::size_t line = static_cast<std::size_t>(scanline);

  for (std::uint32_t row = 0; row < height; row += rowsPerStrip) {
    // The last strip may be short: height 10 with 4 rows a strip gives 4, 4 and 2.
    std::uint32_t rows = std::min(rowsPerStrip, height - row);
    tmsize_t got = TIFFReadEncodedStrip(tif.get(), TIFFComputeStrip(tif.get(), row, 0), strip.data(),
                                        static_cast<tmsize_t>(line * rows));
    if (got < 0) return {};
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint8_t* src = strip.data() + r * line;
      // TIFF rows run from the top and DIB rows from the bottom, so in a height of 10 row 0 lands
      // in row 9.
      std::uint8_t* dst = &dib[40 + tableBytes + (height - 1 - (row + r)) * stride];
      if (depth == 24) {
        // The second test stops at the end of the source line if that is shorter than the width
        // calls for. Red and blue change places for the DIB.
        for (std::size_t x = 0; x < width && 3 * x + 2 < line; ++x) {
          dst[3 * x] = src[3 * x + 2];
          dst[3 * x + 1] = src[3 * x + 1];
          dst[3 * x + 2] = src[3 * x];
        }
      } else if (bits == 2) {
        // Two-bit samples widen to four bits: each source byte gives two DIB bytes.
        for (std::size_t x = 0; x < width && x / 4 < line; ++x) {
          // The leftmost sample sits in the highest bits. For x = 5 this reads byte 1 shifted by 4
          // and stores it in the low half of DIB byte 2. The OR relies on the DIB's bits starting
          // as zero.
          unsigned v = (src[x / 4] >> (6 - 2 * (x % 4))) & 3u;
          dst[x / 2] |= static_cast<std::uint8_t>((x % 2) ? v : v << 4);
        }
      } else {
        // DIB rows are padded to four bytes and TIFF rows to one, so the smaller length keeps both
        // sides in bounds: 10 grey pixels copy 10 bytes into a 12-byte row.
        std::memcpy(dst, src, std::min(stride, line));
      }
    }
  }
  return dib;
}

DibBytes ReadTiffToDIB(const std::string& path) {
  std::string bytes;
  if (path.empty() || !platform::fs::ReadFileBytes(path, bytes)) return {};
  return ReadTiffBytesToDIB(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}
