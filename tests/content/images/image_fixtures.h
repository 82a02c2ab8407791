// Small image files made by the tests themselves: BMP and DIB bytes laid out by hand, and GIF,
// JPEG, PNG, TIFF, WMF and EMF files written through their libraries or by hand, so every test
// knows exactly which pixels a file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace fixtures {

// Pixels as COLORREFs, top-down, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A width x height image whose pixel (x, y) is f(x, y).
template <typename F>
Image MakeImage(int width, int height, F f) {
  Image img{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.pixels.push_back(f(x, y));
  return img;
}

// Appends little-endian values.
void Put16(std::string& s, unsigned v);
void Put32(std::string& s, std::uint32_t v);

// A packed DIB with a 40-byte header of the given depth (1, 4, 8: `table` is the colour table and
// `indices` the pixel values top-down; 16: 5-5-5; 24; 32) holding `img`. `topDown` stores a
// negative height. `usedColors` goes into the used-colours field.
std::string PackedDib(const Image& img, int bits, const std::vector<COLORREF>& table = {},
                      const std::vector<int>& indices = {}, bool topDown = false, std::uint32_t usedColors = 0);
// A BMP file: 14-byte file header, then the packed DIB; `gap` extra bytes between the colour
// table and the bits (named by the bits offset).
std::string BmpFile(const std::string& packedDib, std::size_t gap = 0);

// A GIF (one image of `img`'s size at (left, top) of a screenWidth x screenHeight screen) through
// giflib. Colours come from `img`; at most 256 distinct.
std::string GifFile(const Image& img, int screenWidth, int screenHeight, int left, int top,
                    int transparentIndex = -1, bool interlace = false);
// A baseline JPEG at quality 100 through libjpeg (3 components, or grey).
std::string JpegFile(const Image& img, bool grey = false);
// A PNG through libpng of any colour type and depth: samples come from `img` (grey takes the red
// channel, scaled down to the depth); palette images index `palette`. Optional bKGD index/colour
// and tRNS alpha list or colour.
struct PngSpec {
  int colorType = 2;
  int depth = 8;
  std::vector<COLORREF> palette;
  std::vector<int> indices;        // palette images: index per pixel, top-down
  int bkgdIndex = -1;              // palette images
  bool bkgdColor = false;          // other images: bKGD with `bkgd`
  COLORREF bkgd = 0;
  std::vector<std::uint8_t> trnsAlpha;  // palette images
  bool trnsColor = false;          // other images: tRNS with `trns`
  COLORREF trns = 0;
  bool interlace = false;
  double gamma = 0;                // gAMA when non-zero
};
std::string PngFile(const Image& img, const PngSpec& spec);
// A TIFF through libtiff: photometric 0/1/3 with one sample of `bits`, or RGB (photometric 2,
// samples 3, 8 bits) or `samples` 4 for RGBA. `indices` give the values for one-sample images.
std::string TiffFile(int width, int height, int photometric, int samples, int bits,
                     const std::vector<int>& values, const std::vector<COLORREF>& colorMap = {},
                     int rowsPerStrip = 2);
// A placeable WMF of width x height units at 96 units per inch filled with a rectangle of `color`.
std::string WmfFile(int width, int height, COLORREF color);
// An EMF whose frame is width x height pixels (at 96 dpi) filled with a rectangle of `color`.
std::string EmfFile(int width, int height, COLORREF color);

// The chunks of a PNG file in order: type and data.
struct Chunk {
  std::string type;
  std::string data;
};
std::vector<Chunk> PngChunks(const std::string& png);

}  // namespace fixtures
