/*
 * Builds pens and brushes through factories; those whose arguments have limits check them first
 * and answer null rather than make an object out of range. The stock objects are function-local
 * statics, built on the first call and shared by reference, so callers must not delete them.
 * HatchBit works hatch tiles out by arithmetic, so a hatched brush stores just its style and
 * colour.
 */
#include "platform/gfx/drawobjects.h"

namespace platform::gfx {

std::unique_ptr<Pen> Pen::Create(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_NULL || width > kMaxWidth) return nullptr;
  // A negative width is not refused: -5 becomes 0, which cosmetic() counts as a one-pixel pen.
  if (width < 0) width = 0;
  return std::unique_ptr<Pen>(new Pen(style, width, colour, Cap::Round, Join::Round, false));
}

std::unique_ptr<Pen> Pen::CreateGeometric(int width, COLORREF colour, Cap cap, Join join) {
  if (width < 1 || width > kMaxWidth) return nullptr;
  return std::unique_ptr<Pen>(new Pen(PS_SOLID, width, colour, cap, join, true));
}

const Pen& Pen::Black() {
  static const Pen pen(PS_SOLID, 0, 0x000000, Cap::Round, Join::Round, false);
  return pen;
}
const Pen& Pen::White() {
  static const Pen pen(PS_SOLID, 0, 0xFFFFFF, Cap::Round, Join::Round, false);
  return pen;
}
const Pen& Pen::Null() {
  static const Pen pen(PS_NULL, 0, 0, Cap::Round, Join::Round, false);
  return pen;
}

std::unique_ptr<Brush> Brush::CreateSolid(COLORREF colour) {
  return std::unique_ptr<Brush>(new Brush(Kind::Solid, colour, 0));
}

std::unique_ptr<Brush> Brush::CreateHollow() {
  return std::unique_ptr<Brush>(new Brush(Kind::Null, 0, 0));
}

std::unique_ptr<Brush> Brush::CreateHatched(int hatch, COLORREF colour) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return std::unique_ptr<Brush>(new Brush(Kind::Hatched, colour, hatch));
}

std::unique_ptr<Brush> Brush::CreatePattern(const Bitmap* bitmap) {
  if (!bitmap) return nullptr;
  auto copy = Bitmap::Create(bitmap->width(), bitmap->height(),
                             bitmap->monochrome() ? Bitmap::Kind::Monochrome : Bitmap::Kind::Colour);
  if (!copy) return nullptr;
  // The pixels go into a bitmap the brush will own, so the caller may change or free its own
  // afterwards.
  for (int y = 0; y < bitmap->height(); ++y)
    for (int x = 0; x < bitmap->width(); ++x) copy->SetPixel(x, y, bitmap->GetPixel(x, y));
  std::unique_ptr<Brush> brush(new Brush(Kind::Pattern, 0, 0));
  brush->pattern_ = std::move(copy);
  return brush;
}

const Brush& Brush::White() {
  static const Brush brush(Kind::Solid, 0xFFFFFF, 0);
  return brush;
}
const Brush& Brush::Black() {
  static const Brush brush(Kind::Solid, 0x000000, 0);
  return brush;
}
const Brush& Brush::Null() {
  static const Brush brush(Kind::Null, 0, 0);
  return brush;
}

bool Brush::HatchBit(int hatch, int x, int y) {
  // Masking, unlike %, keeps negative coordinates in 0..7 too: -1 becomes 7, so the tiling runs on
  // unbroken across the origin.
  x &= 7;
  y &= 7;
  switch (hatch) {
    case HS_HORIZONTAL: return y == 3;
    case HS_VERTICAL: return x == 3;
    case HS_FDIAGONAL: return x == y;
    // For example, (9, 14) folds to (1, 6), whose sum of 7 is on the line.
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 3 || y == 3;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

}  // namespace platform::gfx
