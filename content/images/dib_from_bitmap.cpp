// Packed DIBs of bitmaps drawn in memory: rendered pictures and drawings, and copies for the
// clipboard.
#include <cstring>

#include "content/images/dib_image.h"
#include "content/images/palette.h"
#include "content/images/png_glue.h"
#include "platform/gfx/bitmap.h"

namespace {

// The bitmap's pixels as top-down BGRX rows of width x 4 bytes.
std::vector<std::uint8_t> BitmapRows(const platform::gfx::Bitmap& bitmap) {
  const int w = bitmap.width(), h = bitmap.height();
  // Both sides are widened before the product, so a large bitmap does not overflow int.
  std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::size_t i = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, i += 4) {
      COLORREF c = bitmap.GetPixel(x, y);
      bgrx[i] = static_cast<std::uint8_t>(GetBValue(c));
      bgrx[i + 1] = static_cast<std::uint8_t>(GetGValue(c));
      bgrx[i + 2] = static_cast<std::uint8_t>(GetRValue(c));
    }
  }
  return bgrx;
}

// The table starts right after the 40-byte header, so entry 2 lies at byte 48. The DIB must have
// been created with at least as many entries as there are colours, or the bits would be
// overwritten.
void PutColorTable(DibBytes& dib, const std::vector<COLORREF>& colors) {
  for (std::size_t i = 0; i < colors.size(); ++i) {
    std::uint8_t* e = &dib[40 + 4 * i];
    e[0] = static_cast<std::uint8_t>(GetBValue(colors[i]));
    e[1] = static_cast<std::uint8_t>(GetGValue(colors[i]));
    e[2] = static_cast<std::uint8_t>(GetRValue(colors[i]));
    e[3] = 0;
  }
}

// Compares squared distances over the three channels, all weighted alike. The strict comparison
// lets the lowest index win a tie, and an empty list gives 0.
int NearestColor(const std::vector<COLORREF>& colors, int r, int g, int b) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    long dr = GetRValue(colors[i]) - r, dg = GetGValue(colors[i]) - g, db = GetBValue(colors[i]) - b;
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

bool DibFromBitmap(DibBytes& out, const platform::gfx::Bitmap& bitmap, int depth) {
  out.clear();
  const int w = bitmap.width(), h = bitmap.height();
  if (depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) depth = 24;
  std::vector<std::uint8_t> bgrx = BitmapRows(bitmap);
  if (depth == 24) {
    out = DibFromBgrx(w, h, bgrx);
    return !out.empty();
  }
  // The table has its full 16 or 256 entries even when fewer colours are filled in. The bits
  // therefore start at byte 104 for 4 bits and at byte 1064 for 8 bits.
  const std::size_t table = depth <= 8 ? (std::size_t{1} << depth) : 0;
  DibBytes dib = CreateEmptyDIB(w, h, depth, static_cast<std::uint32_t>(table));
  if (dib.empty()) return false;
  const std::size_t stride = DibRowStride(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(depth));
  const std::size_t bitsAt = 40 + table * 4;
  std::vector<std::uint8_t> indices;
  std::vector<COLORREF> colors;
  std::size_t indexRowSize = 0;
  if (depth == 8) {
    COLORREF unused = 0;
    QuantizeToPalette(bgrx, w, h, indices, colors, indexRowSize, unused);
    PutColorTable(dib, colors);
  } else if (depth == 4) {
    colors.assign(GetHalftoneColors().begin(), GetHalftoneColors().begin() + 16);
    PutColorTable(dib, colors);
  }
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = &dib[bitsAt + static_cast<std::size_t>(h - 1 - y) * stride];
    const std::uint8_t* src = &bgrx[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4];
    for (int x = 0; x < w; ++x, src += 4) {
      switch (depth) {
        case 4: {
          int index = NearestColor(colors, src[2], src[1], src[0]);
          // Two pixels share a byte, the left one in the high half: indexes 3 and 10 make 0x3A.
          // The OR needs the zero-filled bits of CreateEmptyDIB.
          row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
          break;
        }
        case 8:
          row[x] = indices[static_cast<std::size_t>(y) * indexRowSize + static_cast<std::size_t>(x)];
          break;
        case 16: {
          // Drops the low three bits of each channel and puts red on top: red 255, green 128, blue
          // 0 become 31, 16, 0 and the word 0x7E00, stored low byte first.
          unsigned v = ((src[2] >> 3u) << 10) | ((src[1] >> 3u) << 5) | (src[0] >> 3u);
          row[2 * x] = static_cast<std::uint8_t>(v & 0xFF);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 32:
          // Only blue, green and red are copied; the fourth byte keeps the 0 it was created with.
          std::memcpy(&row[4 * x], src, 3);
          break;
      }
    }
  }
  // Handed over only when complete, so a failure leaves the result empty.
  out = std::move(dib);
  return true;
}
