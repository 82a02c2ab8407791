#include "core/drawutil.h"

#include <memory>
#include <vector>

#include "platform/gfx/image.h"

using platform::gfx::Bitmap;
using platform::gfx::Dc;
using platform::gfx::Image;

namespace {

// The source's pixels as an image in which those of the transparent colour are see-through; null
// when the source's pixels cannot be read.
std::unique_ptr<Image> SeeThroughImage(const Dc& source, int width, int height, COLORREF transparent_colour) {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* p = rows.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      const COLORREF c = source.GetPixel(x, y);
      if (c == platform::gfx::CLR_INVALID) return nullptr;
      p[0] = static_cast<std::uint8_t>(GetBValue(c));
      p[1] = static_cast<std::uint8_t>(GetGValue(c));
      p[2] = static_cast<std::uint8_t>(GetRValue(c));
      p[3] = (c & 0xFFFFFF) == (transparent_colour & 0xFFFFFF) ? 0 : 0xFF;
    }
  }
  return Image::FromBgrx(width, height, rows, Image::Kind::WithTransparency);
}

}  // namespace

void BlitTransparent(Dc* source, int width, int height, Dc* destination, int x, int y,
                     bool transparent, COLORREF transparent_colour) {
  if (!source || !destination) return;
  if (!transparent) {
    destination->BitBlt(x, y, width, height, source, 0, 0, platform::gfx::SRCCOPY);
    return;
  }
  if (destination->bitmap() == nullptr) {
    // A printer's or a print preview's page, or a window: its pixels cannot be read, which the
    // mask copies below need. The picture goes there with its transparent pixels see-through.
    if (width <= 0 || height <= 0) return;
    if (const std::unique_ptr<Image> image = SeeThroughImage(*source, width, height, transparent_colour))
      platform::gfx::DrawImage(*destination, *image, x, y, width, height, 0, 0, width, height);
    return;
  }
  // The mask: white where the source has the transparent colour, black elsewhere.
  auto mask = Bitmap::Create(width, height, Bitmap::Kind::Monochrome);
  auto masked = Bitmap::Create(width, height);
  auto holes = Bitmap::Create(width, height);
  if (!mask || !masked || !holes) return;
  Dc mask_dc(mask.get());
  COLORREF background = source->SetBkColor(transparent_colour);
  mask_dc.BitBlt(0, 0, width, height, source, 0, 0, platform::gfx::SRCCOPY);
  source->SetBkColor(background);

  // The source with its transparent pixels turned black.
  Dc masked_dc(masked.get());
  masked_dc.BitBlt(0, 0, width, height, &mask_dc, 0, 0, platform::gfx::NOTSRCCOPY);
  masked_dc.BitBlt(0, 0, width, height, source, 0, 0, platform::gfx::SRCAND);

  // The mask in colour: white holes where the destination shows through, black elsewhere.
  holes->Fill(0xFFFFFF);
  Dc holes_dc(holes.get());
  holes_dc.BitBlt(0, 0, width, height, &mask_dc, 0, 0, platform::gfx::SRCCOPY);

  destination->BitBlt(x, y, width, height, &holes_dc, 0, 0, platform::gfx::SRCAND);
  destination->BitBlt(x, y, width, height, &masked_dc, 0, 0, platform::gfx::SRCPAINT);
}

int GetStretchMode() {
  static const int mode = platform::gfx::HALFTONE;
  return mode;
}

bool StretchBltSafe(Dc* destination, int x, int y, int width, int height, const Dc* source,
                    int source_x, int source_y, int source_width, int source_height,
                    std::uint32_t rop, int mode) {
  if (!destination) return false;
  int m = mode == -1 ? GetStretchMode() : mode;
  int previous = destination->SetStretchBltMode(m);
  bool ok = destination->StretchBlt(x, y, width, height, source, source_x, source_y, source_width,
                                    source_height, rop);
  if (!ok && m != platform::gfx::COLORONCOLOR) {
    destination->SetStretchBltMode(platform::gfx::COLORONCOLOR);
    ok = destination->StretchBlt(x, y, width, height, source, source_x, source_y, source_width,
                                 source_height, rop);
  }
  if (previous) destination->SetStretchBltMode(previous);
  return ok;
}
