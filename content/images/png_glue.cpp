/*
 * Reads PNG data into a top-down 32-bit DIB, and writes a DIB as an indexed or 24-bit PNG,
 * quantizing it where an indexed file needs a palette of at most 256 colours. Reading goes from
 * the bytes through DecodePng, which has libpng convert the samples, to a copy that adds the DIB
 * header and masks. Writing prepares rows, palette and alpha values in a WriteState, and EncodePng
 * then feeds them to libpng, which appends to a string. That string goes to disk only when the
 * whole encoding has worked.
 */
#include "content/images/png_glue.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "content/images/palette.h"
#include "platform/fs/fs.h"

namespace {

// libpng reports errors by longjmp back to the setjmp of the function that drives it; only plain
// data lives in those functions, everything with a destructor belongs to their callers.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

struct MemoryReader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
};

// png_error does not return, so the copy runs only when enough bytes are left; a file cut short
// thus fails as a whole.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (r->size - r->pos < count) png_error(png, "short PNG");
  std::memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

// Scales a sample of `depth` bits to 8 bits.
int SampleTo8(unsigned v, int depth) {
  // 16 bits keep the high byte; fewer than 8 are stretched over the full range: depth 2, value 2
  // gives 2 * 255 / 3 = 170.
  if (depth == 16) return static_cast<int>((v >> 8) & 0xFF);
  if (depth >= 8) return static_cast<int>(v & 0xFF);
  unsigned max = (1u << depth) - 1;
  return static_cast<int>((std::min(v, max) * 255) / max);
}

COLORREF RecordColor(const png_color_16& c, int colorType, int depth) {
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
    int g = SampleTo8(c.gray, depth);
    return RGB(g, g, g);
  }
  return RGB(SampleTo8(c.red, depth), SampleTo8(c.green, depth), SampleTo8(c.blue, depth));
}

// Made by ReadPngBytesToDIB and passed by reference, so its vectors survive the jump and are freed
// normally. `out` points at that caller's own result.
struct ReadState {
  MemoryReader reader;
  PngDib* out = nullptr;
  std::vector<COLORREF> palette;
  std::vector<std::uint8_t> pixels;     // final rows, rowBytes each
  std::vector<png_bytep> rowPointers;
  png_uint_32 width = 0, height = 0;
  std::size_t rowBytes = 0;
  bool rgb8 = false;
};

bool DecodePng(ReadState& st) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Later libpng errors come back here. Both pointers were set before setjmp and do not change up
  // to the final destroy, so they are still valid for the cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &st.reader, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  int channels = png_get_channels(png, info);
  // Deflate yields at most about 1032 bytes per input byte.
  std::uint64_t pixelsPerByte = 1040ull * 8 / static_cast<unsigned>(std::max(1, channels * depth));
  if (!ImageSizeJustified(width, height, st.reader.size, pixelsPerByte)) png_error(png, "too large");

  png_colorp plte = nullptr;
  int plteCount = 0;
  if (png_get_PLTE(png, info, &plte, &plteCount)) {
    for (int i = 0; i < plteCount; ++i) st.palette.push_back(RGB(plte[i].red, plte[i].green, plte[i].blue));
  }
  const bool isPalette = colorType == PNG_COLOR_TYPE_PALETTE;
  png_color_16p bkgd = nullptr;
  if (png_get_bKGD(png, info, &bkgd)) {
    if (isPalette) {
      if (bkgd->index < st.palette.size()) st.out->background = st.palette[bkgd->index];
    } else {
      st.out->background = RecordColor(*bkgd, colorType, depth);
    }
    // Kept unless a tRNS chunk names a transparent colour; it also remains when no palette entry
    // has alpha 0.
    st.out->transparentColor = st.out->background;
  }
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  png_color_16p transColor = nullptr;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, &transColor)) {
    st.out->transparent = 1;
    if (isPalette) {
      // The transparent entry is the first one that is fully transparent.
      for (int i = 0; i < alphaCount && i < static_cast<int>(st.palette.size()); ++i) {
        if (alpha[i] == 0) {
          st.out->transparentColor = st.palette[static_cast<std::size_t>(i)];
          break;
        }
      }
    } else if (transColor) {
      st.out->transparentColor = RecordColor(*transColor, colorType, depth);
    }
  }

  // Together these calls aim at 8-bit RGB: palette and small grey samples are widened, 16 bits cut
  // to 8, alpha dropped, grey tripled. Expanding turns tRNS into an alpha channel, which is why
  // `transparent` also asks for stripping.
  if (isPalette || (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)) png_set_expand(png);
  if (depth > 8) png_set_strip_16(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) || st.out->transparent) png_set_strip_alpha(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // libpng takes every transformation before the one update of the row information.
  double fileGamma = 0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, 2.2, fileGamma);
  png_read_update_info(png, info);
  // Asked again because the transformations changed depth and colour type; rowBytes must match the
  // converted rows.
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
  st.width = width;
  st.height = height;
  st.rowBytes = png_get_rowbytes(png, info);
  st.pixels.assign(st.rowBytes * height, 0xFF);
  st.rowPointers.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) st.rowPointers[y] = st.pixels.data() + y * st.rowBytes;
  st.rgb8 = colorType == PNG_COLOR_TYPE_RGB && depth <= 8;
  if (st.rgb8) {
    png_set_bgr(png);
    png_read_image(png, st.rowPointers.data());
    // Reads on to the end of the PNG; an error there fails the whole decode even though the pixels
    // are complete.
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool ReadPngBytesToDIB(std::span<const std::uint8_t> bytes, PngDib& out) {
  out = PngDib{};
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
  // Handed to `out` only at the end, so a failed decode leaves `out` in its reset state.
  PngDib result;
  ReadState st;
  st.reader = MemoryReader{bytes.data(), bytes.size(), 0};
  st.out = &result;
  if (!DecodePng(st)) return false;

  const std::size_t w = st.width, h = st.height;
  result.size = VSize{static_cast<int>(w), static_cast<int>(h)};
  result.bits.assign(w * h * 4, 0);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* src = st.pixels.data() + y * st.rowBytes;
    std::uint8_t* dst = &result.bits[y * w * 4];
    for (std::size_t x = 0; x < w; ++x) {
      // Rows that were not decoded as 8-bit RGB stay white.
      dst[4 * x] = st.rgb8 ? src[3 * x] : 0xFF;
      dst[4 * x + 1] = st.rgb8 ? src[3 * x + 1] : 0xFF;
      dst[4 * x + 2] = st.rgb8 ? src[3 * x + 2] : 0xFF;
    }
  }
  // A 40-byte header followed by three 4-byte masks, as kDibBitFields requires.
  result.header.assign(52, 0);
  std::uint8_t* hd = result.header.data();
  WriteLE32(hd, 40);
  WriteLE32(hd + 4, static_cast<std::uint32_t>(w));
  // A negative height marks the rows as top-down, the order in which they were copied above.
  WriteLE32(hd + 8, static_cast<std::uint32_t>(-static_cast<std::int32_t>(h)));
  WriteLE16(hd + 12, 1);
  WriteLE16(hd + 14, 32);
  WriteLE32(hd + 16, kDibBitFields);
  WriteLE32(hd + 20, static_cast<std::uint32_t>(w * 4 * h));
  // Red, green and blue masks: read as a little-endian number, a pixel has blue in the lowest
  // byte, matching dst[4 * x].
  WriteLE32(hd + 40, 0xFF0000);
  WriteLE32(hd + 44, 0xFF00);
  WriteLE32(hd + 48, 0xFF);
  out = std::move(result);
  return true;
}

bool ReadPngToDIB(const std::string& path, PngDib& out) {
  out = PngDib{};
  std::string bytes;
  if (path.empty() || !platform::fs::ReadFileBytes(path, bytes)) return false;
  return ReadPngBytesToDIB(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
}

// Up to 256 different colours are kept exactly, in rising COLORREF order. With more, colours are
// counted in cells of five bits per channel and the 256 fullest cells become the palette; then
// each pixel takes the nearest entry.
void QuantizeToPalette(const std::vector<std::uint8_t>& bgrx, int width, int height,
                       std::vector<std::uint8_t>& indices, std::vector<COLORREF>& palette,
                       std::size_t& rowSize, COLORREF& transparentColor) {
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t h = static_cast<std::size_t>(std::max(height, 0));
  // Bounds the pixels by what the buffer holds. With a zero width n is 0, so the divisions by w
  // below are not reached.
  const std::size_t n = std::min(w * h, bgrx.size() / 4);
  auto colorAt = [&](std::size_t i) {
    return RGB(bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i]);
  };
  palette.clear();
  bool tooMany = false;
  for (std::size_t i = 0; i < n; ++i) {
    COLORREF c = colorAt(i);
    auto it = std::lower_bound(palette.begin(), palette.end(), c);
    if (it != palette.end() && *it == c) continue;
    // Tested before inserting, so exactly 256 colours still fit and the 257th switches to
    // counting.
    if (palette.size() == 256) {
      tooMany = true;
      break;
    }
    palette.insert(it, c);
  }
  if (tooMany) {
    std::vector<std::uint32_t> cells(32 * 32 * 32, 0);  // five bits of each colour
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* p = &bgrx[4 * i];
      // (200, 100, 50) counts in cell 25 * 1024 + 12 * 32 + 6 = 25990; the shifts below take the
      // same three numbers out again.
      ++cells[(p[2] / 8) * 1024 + (p[1] / 8) * 32 + p[0] / 8];
    }
    palette.clear();
    for (int k = 0; k < 256; ++k) {
      auto best = std::max_element(cells.begin(), cells.end());
      if (*best == 0) break;
      int cell = static_cast<int>(best - cells.begin());
      palette.push_back(RGB(Expand5To8(cell >> 10), Expand5To8((cell >> 5) & 31), Expand5To8(cell & 31)));
      *best = 0;
    }
    // Brought to the same steps as the palette, because EncodePngFromDIB marks the transparent
    // entry by exact equality.
    transparentColor = RGB(Expand5To8(GetRValue(transparentColor) >> 3),
                           Expand5To8(GetGValue(transparentColor) >> 3),
                           Expand5To8(GetBValue(transparentColor) >> 3));
  }
  rowSize = DibRowStride(static_cast<std::uint32_t>(w), 8);
  indices.assign(rowSize * h, 0);
  std::unordered_map<COLORREF, std::uint8_t> known;
  for (std::size_t i = 0; i < n; ++i) {
    COLORREF c = colorAt(i);
    auto it = known.find(c);
    if (it == known.end()) {
      int index = PaletteIndexOf(palette, c);
      it = known.emplace(c, static_cast<std::uint8_t>(index < 0 ? 0 : index)).first;
    }
    // Rows are padded: with a width of 5 and rowSize 8, pixel 7 is row 1, column 2, and lands at
    // 10.
    indices[(i / w) * rowSize + i % w] = it->second;
  }
}

namespace {

// rowPointers point into `rows`, so `rows` must not be resized once they are set.
struct WriteState {
  std::string* png = nullptr;
  png_uint_32 width = 0, height = 0;
  bool indexed = false;
  bool interlace = false;
  bool transparent = false;
  COLORREF transparentColor = 0;
  std::vector<COLORREF> palette;
  std::vector<std::uint8_t> rows;  // width (indexed) or width x 3 (RGB) bytes a row
  std::vector<png_bytep> rowPointers;
  std::vector<png_color> plte;
  std::vector<png_byte> alpha;
};

void WriteToString(png_structp png, png_bytep data, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}
void FlushNothing(png_structp) {}

bool EncodePng(WriteState& st) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, st.png, WriteToString, FlushNothing);
  int interlace = st.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
  COLORREF tc = st.transparentColor;
  if (st.indexed) {
    png_set_IHDR(png, info, st.width, st.height, 8, PNG_COLOR_TYPE_PALETTE, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, st.plte.data(), static_cast<int>(st.plte.size()));
    png_color_16 bkgd{};
    // The background is the nearest entry, while transparency needs an equal one. max turns the -1
    // of an empty palette into 0.
    bkgd.index = static_cast<png_byte>(std::max(0, PaletteIndexOf(st.palette, tc)));
    png_set_bKGD(png, info, &bkgd);
    if (st.transparent)
      png_set_tRNS(png, info, st.alpha.data(), static_cast<int>(st.alpha.size()), nullptr);
  } else {
    // A 24-bit file has no alpha table; it names one colour, and pixels of just that colour are
    // transparent.
    png_color_16 color{};
    color.red = static_cast<png_uint_16>(GetRValue(tc));
    color.green = static_cast<png_uint_16>(GetGValue(tc));
    color.blue = static_cast<png_uint_16>(GetBValue(tc));
    png_set_bKGD(png, info, &color);
    if (st.transparent) png_set_tRNS(png, info, nullptr, 0, &color);
    png_set_IHDR(png, info, st.width, st.height, 8, PNG_COLOR_TYPE_RGB, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  png_write_image(png, st.rowPointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePngFromDIB(const PngWriteParams& params, std::string& png) {
  png.clear();
  // A path is required even when the PNG only goes to the string.
  if (params.path.empty() || params.dib.empty()) return false;
  DibLayout layout;
  if (!GetDibLayout(params.dib, layout)) return false;
  std::vector<COLORREF> table = DibColorTable(params.dib, layout);
  std::vector<std::uint8_t> bgrx;
  if (!DibRowsToBgrx(params.dib, layout, table, bgrx)) return false;

  WriteState st;
  st.png = &png;
  st.width = static_cast<png_uint_32>(layout.width);
  st.height = static_cast<png_uint_32>(layout.height);
  st.indexed = params.indexed != 0;
  st.interlace = params.interlace != 0;
  st.transparent = params.transparent != 0;
  st.transparentColor = params.transparentColor;
  const std::size_t w = st.width, h = st.height;
  if (st.indexed) {
    if (layout.bitCount == 8 && layout.compression == kDibRgb) {
      // An 8-bit DIB keeps its own indices and colour table; indices beyond the table take the
      // colours they are drawn with.
      st.palette = table;
      st.rows.resize(w * h);
      std::size_t maxIndex = 0;
      for (std::size_t row = 0; row < h; ++row) {
        // PNG rows run from the top, so a bottom-up DIB of 4 rows is read from stored row 3 first.
        // Only w of the stride bytes are copied, which drops the padding.
        const std::uint8_t* src =
            params.dib.data() + layout.bitsOffset + (layout.topDown ? row : h - 1 - row) * layout.stride;
        std::copy_n(src, w, &st.rows[row * w]);
        maxIndex = std::max<std::size_t>(maxIndex, *std::max_element(src, src + w));
      }
      // A 16-entry table with a highest index of 20 is extended by halftone entries 16 to 20, so
      // each index used has a colour.
      const std::vector<COLORREF>& halftone = GetHalftoneColors();
      while (st.palette.size() <= maxIndex) st.palette.push_back(halftone[st.palette.size()]);
    } else {
      std::vector<std::uint8_t> indices;
      std::size_t rowSize = 0;
      // May change st.transparentColor, so it has to run before the alpha values are filled.
      QuantizeToPalette(bgrx, layout.width, layout.height, indices, st.palette, rowSize,
                        st.transparentColor);
      st.rows.resize(w * h);
      for (std::size_t row = 0; row < h; ++row) std::copy_n(&indices[row * rowSize], w, &st.rows[row * w]);
    }
    for (COLORREF c : st.palette)
      st.plte.push_back(png_color{static_cast<png_byte>(GetRValue(c)), static_cast<png_byte>(GetGValue(c)),
                                  static_cast<png_byte>(GetBValue(c))});
    // Each entry equal to the transparent colour gets 0, duplicates included; without an equal
    // entry, no pixel becomes transparent.
    for (COLORREF c : st.palette) st.alpha.push_back(c == st.transparentColor ? 0 : 255);
    st.rowPointers.resize(h);
    for (std::size_t row = 0; row < h; ++row) st.rowPointers[row] = &st.rows[row * w];
  } else {
    st.rows.resize(w * h * 3);
    for (std::size_t i = 0; i < w * h; ++i) {
      st.rows[3 * i] = bgrx[4 * i + 2];
      st.rows[3 * i + 1] = bgrx[4 * i + 1];
      st.rows[3 * i + 2] = bgrx[4 * i];
    }
    st.rowPointers.resize(h);
    for (std::size_t row = 0; row < h; ++row) st.rowPointers[row] = &st.rows[row * w * 3];
  }
  if (!EncodePng(st)) {
    png.clear();
    return false;
  }
  return true;
}

bool WritePngFromDIB(const PngWriteParams& params) {
  std::string png;
  // Encoded in memory first: a failure here leaves an existing file at the path untouched.
  if (!EncodePngFromDIB(params, png)) return false;
  return platform::fs::SaveFileAtomically(params.path, png);
}
