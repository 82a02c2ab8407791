/*
 * Builds small image files as byte strings for tests: DIB, BMP, GIF, JPEG, PNG, TIFF, WMF and EMF,
 * and splits a PNG into its chunks. Packed bitmaps, BMP files and metafiles are laid out by hand
 * through Put16 and Put32, while the other formats come from giflib, libjpeg, libpng and libtiff.
 * PackedDib, PngFile and TiffFile take palette indices from the caller, row by row from the top;
 * GifFile derives them from the pixel colours. BmpFile wraps the layout that PackedDib writes.
 */
#include "image_fixtures.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <jpeglib.h>

#include "tests/support/temp_dir.h"

namespace fixtures {

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// Writes the low byte first whatever the host's byte order; negative numbers go in as their two's
// complement through the caller's cast.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Up to 8 bits the pixels come from `indices` and the colours of `img` have no effect; deeper
// formats take the colours and ignore both lists. Each index must be below 2^bits, because it is
// OR-ed in without a mask and could otherwise spill into its neighbour.
std::string PackedDib(const Image& img, int bits, const std::vector<COLORREF>& table,
                      const std::vector<int>& indices, bool topDown, std::uint32_t usedColors) {
  std::string s;
  // Rounds the row up to 32 bits: 13 pixels of 4 bits are 52 bits, (52 + 31) / 32 is 2, so 8
  // bytes.
  const int stride = ((img.width * bits + 31) / 32) * 4;
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(img.width));
  Put32(s, static_cast<std::uint32_t>(topDown ? -img.height : img.height));
  Put16(s, 1);
  Put16(s, static_cast<unsigned>(bits));
  Put32(s, 0);
  Put32(s, static_cast<std::uint32_t>(stride * img.height));
  Put32(s, 2834);
  Put32(s, 2834);
  Put32(s, usedColors);
  Put32(s, 0);
  if (bits <= 8) {
    std::size_t entries = usedColors ? usedColors : (1u << bits);
    for (std::size_t i = 0; i < entries; ++i) {
      COLORREF c = i < table.size() ? table[i] : 0;
      s += static_cast<char>(GetBValue(c));
      s += static_cast<char>(GetGValue(c));
      s += static_cast<char>(GetRValue(c));
      s += '\0';
    }
  }
  for (int r = 0; r < img.height; ++r) {
    int y = topDown ? r : img.height - 1 - r;
    // Starting from zeros clears the padding, the unused fourth byte of 32-bit pixels and the bits
    // that indices are OR-ed into.
    std::string row(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < img.width; ++x) {
      COLORREF c = img.At(x, y);
      switch (bits) {
        case 1: case 4: case 8: {
          int v = indices[static_cast<std::size_t>(y * img.width + x)];
          int perByte = 8 / bits;
          // The leftmost pixel takes the highest bits: with 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0.
          int shift = 8 - ((x % perByte) + 1) * bits;
          row[static_cast<std::size_t>(x / perByte)] =
              static_cast<char>(static_cast<unsigned char>(row[static_cast<std::size_t>(x / perByte)]) | (v << shift));
          break;
        }
        case 16: {
          unsigned v = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
          row[static_cast<std::size_t>(2 * x)] = static_cast<char>(v & 0xFF);
          row[static_cast<std::size_t>(2 * x + 1)] = static_cast<char>(v >> 8);
          break;
        }
        case 24: case 32: {
          std::size_t o = static_cast<std::size_t>(x * bits / 8);
          row[o] = static_cast<char>(GetBValue(c));
          row[o + 1] = static_cast<char>(GetGValue(c));
          row[o + 2] = static_cast<char>(GetRValue(c));
          break;
        }
      }
    }
    s += row;
  }
  return s;
}

// Reads depth and used colours at fixed offsets, which needs a header of at least 36 bytes, and
// does not count bit-field masks as part of the table.
std::string BmpFile(const std::string& dib, std::size_t gap) {
  std::uint32_t headerSize = static_cast<unsigned char>(dib[0]) | (static_cast<unsigned char>(dib[1]) << 8);
  std::uint32_t bits = static_cast<unsigned char>(dib[14]) | (static_cast<unsigned char>(dib[15]) << 8);
  std::uint32_t used = 0;
  for (int i = 0; i < 4; ++i) used |= std::uint32_t{static_cast<unsigned char>(dib[32 + i])} << (8 * i);
  std::size_t table = bits <= 8 ? (used ? used : (1u << bits)) * 4 : 0;
  std::size_t split = headerSize + table;
  std::string s = "BM";
  Put32(s, static_cast<std::uint32_t>(14 + dib.size() + gap));
  Put32(s, 0);
  // The pixel offset counts from the file start: a full 8-bit table and no gap give 14 + 40 + 1024
  // = 1078.
  Put32(s, static_cast<std::uint32_t>(14 + split + gap));
  s += dib.substr(0, split);
  s += std::string(gap, '\x5A');
  s += dib.substr(split);
  return s;
}

namespace {

// giflib calls this for its output; UserData is the string given to EGifOpen, and a count other
// than n would be taken as a write error.
int WriteGifBytes(GifFileType* gif, const GifByteType* data, int n) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(n));
  return n;
}

// Keeps the order of first appearance, so the colour of the first pixel has index 0;
// transparentIndex in GifFile refers to this order.
std::vector<COLORREF> DistinctColors(const Image& img) {
  std::vector<COLORREF> colors;
  for (COLORREF c : img.pixels)
    if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
  return colors;
}

}  // namespace

std::string GifFile(const Image& img, int screenWidth, int screenHeight, int left, int top, int transparentIndex,
                    bool interlace) {
  std::string out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, WriteGifBytes, &err);
  std::vector<COLORREF> colors = DistinctColors(img);
  // GIF tables hold a power of two: 5 colours get 8 slots. Indices are single bytes, so the image
  // may use at most 256 colours.
  int mapSize = 2;
  while (mapSize < static_cast<int>(colors.size())) mapSize *= 2;
  ColorMapObject* map = GifMakeMapObject(mapSize, nullptr);
  for (std::size_t i = 0; i < colors.size(); ++i)
    map->Colors[i] = GifColorType{static_cast<GifByteType>(GetRValue(colors[i])),
                                  static_cast<GifByteType>(GetGValue(colors[i])),
                                  static_cast<GifByteType>(GetBValue(colors[i]))};
  // The version is written with the screen descriptor, so it has to be set before that; the
  // control extension belongs to 89a.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, map);
  if (transparentIndex >= 0) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.TransparentColor = transparentIndex;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    // A control extension applies to the image that follows, so it precedes the descriptor.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  }
  EGifPutImageDesc(gif, left, top, img.width, img.height, interlace, nullptr);
  std::vector<int> order;
  if (interlace) {
    // giflib stores lines as they arrive, so interlacing means feeding them in pass order: a
    // height of 10 gives 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = start[p]; y < img.height; y += step[p]) order.push_back(y);
  } else {
    for (int y = 0; y < img.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    std::vector<GifPixelType> line;
    for (int x = 0; x < img.width; ++x)
      line.push_back(static_cast<GifPixelType>(std::find(colors.begin(), colors.end(), img.At(x, y)) - colors.begin()));
    EGifPutLine(gif, line.data(), img.width);
  }
  // Closing writes the trailer and frees `gif`, so `out` is complete only now. The map is still
  // ours to free, as giflib keeps its own copy.
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

// Grey output takes the red channel alone. Quality 100 is still lossy, so comparing decoded pixels
// needs a tolerance.
std::string JpegFile(const Image& img, bool grey) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(img.width);
  cinfo.image_height = static_cast<JDIMENSION>(img.height);
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space and reset the quality, which fixes the order of these
  // steps.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row;
  for (int y = 0; y < img.height; ++y) {
    row.clear();
    for (int x = 0; x < img.width; ++x) {
      COLORREF c = img.At(x, y);
      row.push_back(static_cast<unsigned char>(GetRValue(c)));
      if (!grey) {
        row.push_back(static_cast<unsigned char>(GetGValue(c)));
        row.push_back(static_cast<unsigned char>(GetBValue(c)));
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // libjpeg sets buffer and size when it finishes, and the malloc-ed block is left for the caller
  // to free.
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void PngFlush(png_structp) {}

}  // namespace

std::string PngFile(const Image& img, const PngSpec& spec) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), spec.depth,
               spec.colorType, spec.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  for (COLORREF c : spec.palette)
    plte.push_back(png_color{static_cast<png_byte>(GetRValue(c)), static_cast<png_byte>(GetGValue(c)),
                             static_cast<png_byte>(GetBValue(c))});
  if (!plte.empty()) png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
  // Brings a colour to the sample depth of the file. At 16 bits 0x12 becomes 0x1212, the same
  // value that `sample` writes as two equal bytes, so a transparent colour matches its pixels
  // exactly.
  auto record = [&](COLORREF c) {
    png_color_16 r{};
    int scale = spec.depth == 16 ? 257 : 1;
    r.red = static_cast<png_uint_16>(GetRValue(c) * scale);
    r.green = static_cast<png_uint_16>(GetGValue(c) * scale);
    r.blue = static_cast<png_uint_16>(GetBValue(c) * scale);
    r.gray = static_cast<png_uint_16>(spec.depth >= 8 ? GetRValue(c) * scale : GetRValue(c) >> (8 - spec.depth));
    return r;
  };
  if (spec.bkgdIndex >= 0) {
    png_color_16 b{};
    b.index = static_cast<png_byte>(spec.bkgdIndex);
    png_set_bKGD(png, info, &b);
  } else if (spec.bkgdColor) {
    png_color_16 b = record(spec.bkgd);
    png_set_bKGD(png, info, &b);
  }
  if (!spec.trnsAlpha.empty()) {
    png_set_tRNS(png, info, spec.trnsAlpha.data(), static_cast<int>(spec.trnsAlpha.size()), nullptr);
  } else if (spec.trnsColor) {
    png_color_16 t = record(spec.trns);
    png_set_tRNS(png, info, nullptr, 0, &t);
  }
  if (spec.gamma > 0) png_set_gAMA(png, info, spec.gamma);
  png_write_info(png, info);
  // Below 8 bits the rows built here hold one sample per byte, and libpng packs them.
  if (spec.depth < 8) png_set_packing(png);
  const bool color = spec.colorType & PNG_COLOR_MASK_COLOR;
  const bool palette = spec.colorType == PNG_COLOR_TYPE_PALETTE;
  const bool alpha = spec.colorType & PNG_COLOR_MASK_ALPHA;
  const int bytesPerSample = spec.depth == 16 ? 2 : 1;
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < img.height; ++y) {
    std::vector<png_byte> row;
    auto sample = [&](int v8) {
      if (spec.depth == 16) {
        row.push_back(static_cast<png_byte>(v8));
        row.push_back(static_cast<png_byte>(v8));
      } else {
        row.push_back(static_cast<png_byte>(v8 >> (8 - spec.depth)));
      }
    };
    for (int x = 0; x < img.width; ++x) {
      COLORREF c = img.At(x, y);
      if (palette) {
        row.push_back(static_cast<png_byte>(spec.indices[static_cast<std::size_t>(y * img.width + x)]));
        continue;
      }
      sample(GetRValue(c));
      if (color) {
        sample(GetGValue(c));
        sample(GetBValue(c));
      }
      if (alpha) sample(0x80);
    }
    (void)bytesPerSample;
    rows.push_back(row);
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // Takes all the rows at once, because Adam7 interlacing runs over them several times.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// With three or four samples a value is a COLORREF and the code writes 8-bit samples; with one it
// is a raw grey level or palette index, and `bits` must divide 8.
std::string TiffFile(int width, int height, int photometric, int samples, int bits, const std::vector<int>& values,
                     const std::vector<COLORREF>& colorMap, int rowsPerStrip) {
  vt_test::TempDir dir;
  std::string path = (dir / "fixture.tif").string();
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(samples));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(bits));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<std::uint16_t>(photometric));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rowsPerStrip));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  if (samples == 4) {
    std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  std::vector<std::uint16_t> r, g, b;
  if (photometric == PHOTOMETRIC_PALETTE) {
    // TIFFTAG_COLORMAP carries no count, so libtiff reads 2^bits values from each array; a short
    // colour list is filled up with black.
    std::size_t n = std::size_t{1} << bits;
    for (std::size_t i = 0; i < n; ++i) {
      COLORREF c = i < colorMap.size() ? colorMap[i] : 0;
      r.push_back(static_cast<std::uint16_t>(GetRValue(c) * 257));
      g.push_back(static_cast<std::uint16_t>(GetGValue(c) * 257));
      b.push_back(static_cast<std::uint16_t>(GetBValue(c) * 257));
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
  }
  // The size follows from width, samples and depth, so those tags must be set by now.
  const std::size_t line = static_cast<std::size_t>(TIFFScanlineSize(tif));
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint8_t> row(line, 0);
    for (int x = 0; x < width; ++x) {
      int v = values[static_cast<std::size_t>(y * width + x)];
      if (samples >= 3) {
        std::size_t o = static_cast<std::size_t>(x * samples);
        row[o] = static_cast<std::uint8_t>(GetRValue(static_cast<COLORREF>(v)));
        row[o + 1] = static_cast<std::uint8_t>(GetGValue(static_cast<COLORREF>(v)));
        row[o + 2] = static_cast<std::uint8_t>(GetBValue(static_cast<COLORREF>(v)));
        if (samples == 4) row[o + 3] = 255;
      } else {
        int perByte = 8 / bits;
        int shift = 8 - ((x % perByte) + 1) * bits;
        row[static_cast<std::size_t>(x / perByte)] |= static_cast<std::uint8_t>(v << shift);
      }
    }
    TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
  }
  // Closing writes the last strip and the directory, so the file can only be read after it.
  TIFFClose(tif);
  return vt_test::ReadFileBytes(path);
}

namespace {

// Record sizes count 16-bit words: two for the size, one for the function, then the parameters.
std::string WmfRecord(unsigned function, const std::vector<int>& params) {
  std::string s;
  Put32(s, static_cast<std::uint32_t>(3 + params.size()));
  Put16(s, function);
  for (int p : params) Put16(s, static_cast<unsigned>(p) & 0xFFFF);
  return s;
}

}  // namespace

std::string WmfFile(int width, int height, COLORREF color) {
  // Built by hand because the colour takes two words: 3 + 1 + 2 + 1 = 7.
  std::string brush;
  Put32(brush, 7);
  Put16(brush, 0x02FC);  // create brush: style 0, colour, hatch 0
  Put16(brush, 0);
  Put32(brush, color);
  Put16(brush, 0);
  // Parameters stand in reverse order of the drawing call, hence height before width.
  std::string body = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {height, width}) + brush +
                     WmfRecord(0x012D, {0}) + WmfRecord(0x041B, {height, width, 0, 0}) + WmfRecord(0x0000, {});
  std::string header;
  Put16(header, 1);
  Put16(header, 9);
  Put16(header, 0x300);
  // In words, without the 22-byte placeable header in front.
  Put32(header, static_cast<std::uint32_t>((18 + body.size()) / 2));
  Put16(header, 1);
  Put32(header, 7);
  Put16(header, 0);
  std::string placeable;
  Put32(placeable, 0x9AC6CDD7);
  Put16(placeable, 0);
  Put16(placeable, 0);
  Put16(placeable, 0);
  Put16(placeable, static_cast<unsigned>(width));
  Put16(placeable, static_cast<unsigned>(height));
  Put16(placeable, 96);
  Put32(placeable, 0);
  // XOR of the ten words written so far, which is why it comes last.
  unsigned checksum = 0;
  for (int i = 0; i < 10; ++i)
    checksum ^= static_cast<unsigned char>(placeable[2 * i]) | (static_cast<unsigned char>(placeable[2 * i + 1]) << 8);
  Put16(placeable, checksum);
  return placeable + header + body;
}

std::string EmfFile(int width, int height, COLORREF color) {
  std::string body;
  Put32(body, 39);  // create brush
  Put32(body, 24);
  // Handle 0 belongs to the metafile itself, so the brush is 1 and the header counts 2 handles.
  Put32(body, 1);
  Put32(body, 0);
  Put32(body, color);
  Put32(body, 0);
  Put32(body, 37);  // select it
  Put32(body, 12);
  Put32(body, 1);
  Put32(body, 43);  // rectangle
  Put32(body, 24);
  Put32(body, 0);
  Put32(body, 0);
  Put32(body, static_cast<std::uint32_t>(width - 1));
  Put32(body, static_cast<std::uint32_t>(height - 1));
  Put32(body, 14);  // end of file
  Put32(body, 20);
  Put32(body, 0);
  Put32(body, 16);
  Put32(body, 20);
  std::string h;
  Put32(h, 1);
  Put32(h, 88);
  for (int v : {0, 0, width - 1, height - 1}) Put32(h, static_cast<std::uint32_t>(v));
  // The frame is in hundredths of a millimetre: 96 pixels at 96 per inch make 2540.
  for (int v : {0, 0, width * 2540 / 96, height * 2540 / 96}) Put32(h, static_cast<std::uint32_t>(v));
  Put32(h, 0x464D4520);
  Put32(h, 0x10000);
  Put32(h, static_cast<std::uint32_t>(88 + body.size()));
  Put32(h, 5);
  Put16(h, 2);
  Put16(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 0);
  Put32(h, 1024);
  Put32(h, 768);
  Put32(h, 271);
  Put32(h, 203);
  return h + body;
}

// Skips the 8-byte signature without checking it. A chunk is length, type, data and checksum, 12
// bytes plus the data; the checksum is not verified.
std::vector<Chunk> PngChunks(const std::string& png) {
  std::vector<Chunk> chunks;
  std::size_t pos = 8;
  while (pos + 12 <= png.size()) {
    std::uint32_t len = 0;
    for (int i = 0; i < 4; ++i) len = (len << 8) | static_cast<unsigned char>(png[pos + static_cast<std::size_t>(i)]);
    // A chunk that runs past the end stops the walk, and the chunks before it are still returned.
    if (pos + 12 + len > png.size()) break;
    chunks.push_back(Chunk{png.substr(pos + 4, 4), png.substr(pos + 8, len)});
    pos += 12 + len;
  }
  return chunks;
}

}  // namespace fixtures
