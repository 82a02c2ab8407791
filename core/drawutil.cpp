#include "core/drawutil.h"

#include <memory>

using platform::gfx::Bitmap;
using platform::gfx::Dc;

void BlitTransparent(Dc* source, int width, int height, Dc* destination, int x, int y,
                     bool transparent, COLORREF transparent_colour) {
  if (!source || !destination) return;
  if (!transparent) {
    destination->BitBlt(x, y, width, height, source, 0, 0, platform::gfx::SRCCOPY);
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
