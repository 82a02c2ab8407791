/*
 * Turns a packed DIB into a drawable image. The layout is checked first, then the rows are
 * expanded to top-down BGRX; the fourth byte carries opacity only when a transparent index applies
 * to an uncompressed 8-bit DIB.
 */
#include "content/images/dib_draw.h"

#include <vector>

std::unique_ptr<platform::gfx::Image> ImageFromDib(std::span<const std::uint8_t> dib, int transparentIndex) {
  DibLayout layout;
  if (!GetDibLayout(dib, layout)) return nullptr;
  std::vector<std::uint8_t> bgrx;
  if (!DibRowsToBgrx(dib, layout, DibColorTable(dib, layout), bgrx)) return nullptr;
  const bool keyed = transparentIndex >= 0 && layout.bitCount == 8 && layout.compression == kDibRgb;
  if (!keyed) return platform::gfx::Image::FromBgrx(layout.width, layout.height, bgrx);
  // The fourth byte marks the pixels of the transparent index.
  const std::size_t w = static_cast<std::size_t>(layout.width);
  for (int y = 0; y < layout.height; ++y) {
    // The BGRX rows run top-down, but a bottom-up DIB stores its last row first: with height 10, y
    // 0 reads stored row 9.
    const std::uint8_t* idx =
        dib.data() + layout.bitsOffset +
        static_cast<std::size_t>(layout.topDown ? y : layout.height - 1 - y) * layout.stride;
    std::uint8_t* row = &bgrx[static_cast<std::size_t>(y) * w * 4];
    for (std::size_t x = 0; x < w; ++x) row[4 * x + 3] = idx[x] == transparentIndex ? 0 : 0xFF;
  }
  return platform::gfx::Image::FromBgrx(layout.width, layout.height, bgrx,
                                        platform::gfx::Image::Kind::WithTransparency);
}
