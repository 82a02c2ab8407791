// Pens and brushes: what a device context strokes outlines and fills areas with. Both are
// immutable once made; a device context only points at the ones selected into it, so they must
// outlive the drawing they are selected for.
#pragma once

#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/gdi.h"
#include "platform/types.h"

namespace platform::gfx {

class Pen {
 public:
  enum class Cap { Round, Square, Flat };
  enum class Join { Round, Bevel, Mitre };

  // The widest pen the layer draws; wider requests fail.
  static constexpr int kMaxWidth = 32767;

  // An ordinary pen: width 0 or 1 draws lines one pixel wide in the style's pattern, pixel by
  // pixel; wider pens draw solid lines (any dash style becomes solid) with round ends and joins.
  // Null for a style outside PS_SOLID..PS_NULL or a width above kMaxWidth.
  static std::unique_ptr<Pen> Create(int style, int width, COLORREF colour);
  // A solid pen of any width with the given ends and joins, for outlines that the caller has
  // already cut into dashes. Null for a width outside 1..kMaxWidth.
  static std::unique_ptr<Pen> CreateGeometric(int width, COLORREF colour, Cap cap, Join join);

  // The stock pens a fresh device context starts with.
  static const Pen& Black();
  static const Pen& White();
  static const Pen& Null();

  int style() const { return style_; }
  int width() const { return width_; }
  COLORREF colour() const { return colour_; }
  Cap cap() const { return cap_; }
  Join join() const { return join_; }
  bool geometric() const { return geometric_; }
  // True for a pen drawn pixel by pixel (one pixel wide, not geometric).
  bool cosmetic() const { return !geometric_ && width_ <= 1; }
  bool draws() const { return style_ != PS_NULL; }

 private:
  Pen(int style, int width, COLORREF colour, Cap cap, Join join, bool geometric)
      : style_(style), width_(width), colour_(colour), cap_(cap), join_(join), geometric_(geometric) {}

  int style_;
  int width_;
  COLORREF colour_;
  Cap cap_;
  Join join_;
  bool geometric_;
};

class Brush {
 public:
  enum class Kind { Null, Solid, Hatched, Pattern };

  static std::unique_ptr<Brush> CreateSolid(COLORREF colour);
  // A brush that paints nothing, for owners that keep every brush they hand out.
  static std::unique_ptr<Brush> CreateHollow();
  // Null for a hatch style outside HS_HORIZONTAL..HS_DIAGCROSS.
  static std::unique_ptr<Brush> CreateHatched(int hatch, COLORREF colour);
  // Tiles a copy of the bitmap from the device origin. A monochrome bitmap paints its black
  // pixels in the device context's text colour and its white ones in the background colour.
  // Null for a missing bitmap or when the copy cannot be made.
  static std::unique_ptr<Brush> CreatePattern(const Bitmap* bitmap);

  // The stock brushes a fresh device context starts with (white) and the hollow one.
  static const Brush& White();
  static const Brush& Black();
  static const Brush& Null();

  Kind kind() const { return kind_; }
  COLORREF colour() const { return colour_; }
  int hatch() const { return hatch_; }
  const Bitmap* pattern() const { return pattern_.get(); }
  bool paints() const { return kind_ != Kind::Null; }

  // Whether a hatch tile of this brush's style has a line at (x mod 8, y mod 8).
  static bool HatchBit(int hatch, int x, int y);

 private:
  Brush(Kind kind, COLORREF colour, int hatch) : kind_(kind), colour_(colour), hatch_(hatch) {}

  Kind kind_;
  COLORREF colour_;
  int hatch_;
  std::unique_ptr<Bitmap> pattern_;
};

}  // namespace platform::gfx
