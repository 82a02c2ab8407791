/*
 * Checks that TIFF images, given as bytes or as a path, turn into bottom-up DIBs with the same
 * pixels, and that unreadable input gives an empty DIB. Expected colours are computed beside the
 * samples that go into the fixture files. The resulting DIB is expanded to 32-bit pixels before
 * the comparison, so one loop serves the 1, 4, 8 and 24-bit results.
 */
#include "content/images/tiff_glue.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include "image_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// The span borrows the string's storage, so the string has to outlive the reader call that uses
// it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Fills layout for the caller as a side effect and returns no pixels when the layout or the
// conversion fails, which the size check in the caller then reports. Pixels come out top row
// first, even for a bottom-up DIB.
std::vector<COLORREF> Pixels(const DibBytes& dib, DibLayout& layout) {
  std::vector<std::uint8_t> bgrx;
  if (!GetDibLayout(dib, layout) || !DibRowsToBgrx(dib, layout, DibColorTable(dib, layout), bgrx)) return {};
  std::vector<COLORREF> out;
  // The bytes lie as blue, green, red and a spare one, while RGB takes red first.
  for (std::size_t i = 0; i + 3 < bgrx.size(); i += 4) out.push_back(RGB(bgrx[i + 2], bgrx[i + 1], bgrx[i]));
  return out;
}

}  // namespace

TEST(Tiff, GreyPaletteAndRgbImagesReadToTheirPixels) {
  const int w = 1300, h = 3;  // wider than 1024 bytes a row at 8 bits
  std::vector<int> grey8, grey1, grey2, grey4, pal, rgb;
  std::vector<COLORREF> greyPix8, greyPix1, whitePix1, greyPix2, greyPix4, palPix, rgbPix;
  const std::vector<COLORREF> map = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Row y is shifted by y, so swapped rows show: x = 37 gives 3 in row 0 (259 % 256) and 4 in
      // row 1.
      int v8 = (x * 7 + y) % 256;
      grey8.push_back(v8);
      greyPix8.push_back(RGB(v8, v8, v8));
      int b = (x + y) % 2;
      grey1.push_back(b);
      greyPix1.push_back(b ? RGB(255, 255, 255) : RGB(0, 0, 0));
      whitePix1.push_back(b ? RGB(0, 0, 0) : RGB(255, 255, 255));
      int v2 = (x + y) % 4;
      grey2.push_back(v2);
      // Two bits reach 3, and 3 * 85 = 255; four bits below reach 15, and 15 * 17 = 255.
      greyPix2.push_back(RGB(v2 * 85, v2 * 85, v2 * 85));
      int v4 = x % 16;
      grey4.push_back(v4);
      greyPix4.push_back(RGB(v4 * 17, v4 * 17, v4 * 17));
      pal.push_back(v2);
      palPix.push_back(map[static_cast<std::size_t>(v2)]);
      // Red rises while blue falls, so exchanged channels are noticed. Green reaches 200 in the
      // third row; a fourth would exceed a byte.
      COLORREF c = RGB(x % 256, y * 100, 255 - x % 256);
      rgb.push_back(static_cast<int>(c));
      rgbPix.push_back(c);
    }
  }
  // The depth is that of the DIB, not of the file: 2-bit samples are expected in a 4-bit DIB.
  struct Case {
    const char* name;
    std::string file;
    int depth;
    const std::vector<COLORREF>* pixels;
  } cases[] = {
      {"grey 8 bits, black is zero", fixtures::TiffFile(w, h, PHOTOMETRIC_MINISBLACK, 1, 8, grey8), 8, &greyPix8},
      {"grey 1 bit, black is zero", fixtures::TiffFile(w, h, PHOTOMETRIC_MINISBLACK, 1, 1, grey1), 1, &greyPix1},
      {"grey 1 bit, white is zero", fixtures::TiffFile(w, h, PHOTOMETRIC_MINISWHITE, 1, 1, grey1), 1, &whitePix1},
      {"grey 2 bits", fixtures::TiffFile(w, h, PHOTOMETRIC_MINISBLACK, 1, 2, grey2), 4, &greyPix2},
      {"grey 4 bits", fixtures::TiffFile(w, h, PHOTOMETRIC_MINISBLACK, 1, 4, grey4), 4, &greyPix4},
      {"palette 2 bits", fixtures::TiffFile(w, h, PHOTOMETRIC_PALETTE, 1, 2, pal, map), 4, &palPix},
      {"palette 8 bits", fixtures::TiffFile(w, h, PHOTOMETRIC_PALETTE, 1, 8, pal, map, 1), 8, &palPix},
      {"rgb 8 bits", fixtures::TiffFile(w, h, PHOTOMETRIC_RGB, 3, 8, rgb, {}, 3), 24, &rgbPix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibBytes dib = ReadTiffBytesToDIB(Bytes(c.file));
    ASSERT_FALSE(dib.empty());
    DibLayout layout;
    std::vector<COLORREF> pixels = Pixels(dib, layout);
    EXPECT_EQ(layout.width, w);
    EXPECT_EQ(layout.height, h);
    EXPECT_EQ(layout.bitCount, c.depth);
    EXPECT_FALSE(layout.topDown);
    ASSERT_EQ(pixels.size(), c.pixels->size());
    // ASSERT stops at the first wrong pixel instead of reporting up to 3900 of them.
    for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], (*c.pixels)[i]) << "pixel " << i;
  }
}

TEST(Tiff, PaletteOfByteValuesIsUsedAsIs) {
  // A colour map whose values all stay below 256 holds 8-bit values already.
  vt_test::TempDir dir;
  std::string path = (dir / "p.tif").string();
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1u);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
  std::uint16_t r[2] = {200, 10}, g[2] = {100, 20}, b[2] = {50, 30};
  // libtiff takes the array length from the bits per sample, so that field must be set before the
  // colour map: 1 bit means 2 entries.
  TIFFSetField(tif, TIFFTAG_COLORMAP, r, g, b);
  // The highest bit is the leftmost pixel: 0x40 is 01000000, so index 0 comes first, then index 1.
  std::uint8_t row[1] = {0x40};
  TIFFWriteScanline(tif, row, 0, 0);
  // Closing writes the directory, so the file can be read only after this.
  TIFFClose(tif);
  DibBytes dib = ReadTiffToDIB(path);
  DibLayout layout;
  EXPECT_EQ(Pixels(dib, layout), (std::vector<COLORREF>{RGB(200, 100, 50), RGB(10, 20, 30)}));
}

TEST(Tiff, UnsupportedOrDamagedFilesAreRefused) {
  std::vector<int> rgba(16, static_cast<int>(RGB(1, 2, 3)));
  const std::string good = fixtures::TiffFile(4, 4, PHOTOMETRIC_MINISBLACK, 1, 8, std::vector<int>(16, 7));
  // The last row begins with "II", the little-endian mark, but lacks the number 42 that must
  // follow it.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"rgba", fixtures::TiffFile(4, 4, PHOTOMETRIC_RGB, 4, 8, rgba)},
      {"header only", good.substr(0, 8)},
      {"cut", good.substr(0, good.size() / 2)},
      {"not a tiff", std::string(64, 'I')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(ReadTiffBytesToDIB(Bytes(c.bytes)).empty());
  }
  EXPECT_TRUE(ReadTiffToDIB("").empty());
  EXPECT_TRUE(ReadTiffToDIB("/nonexistent/a.tif").empty());
}
