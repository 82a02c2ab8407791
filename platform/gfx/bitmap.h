// A picture in memory that a device context can draw into and copy from: the offscreen canvas of
// views and drawings, the masks of transparent copies, the tiles of pattern brushes.
#pragma once

#include <memory>

#include "platform/types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gfx {

class Bitmap {
 public:
  // A colour bitmap holds any colour; a monochrome one holds only black and white, and copies
  // between the two kinds convert through the text and background colours.
  enum class Kind { Colour, Monochrome };

  // Makes a width x height bitmap filled with black. Null when a side is 0 or less or the
  // picture is too large to allocate.
  static std::unique_ptr<Bitmap> Create(int width, int height, Kind kind = Kind::Colour);

  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool monochrome() const { return kind_ == Kind::Monochrome; }

  // The colour of one pixel; 0xFFFFFFFF (no colour) outside the bitmap.
  COLORREF GetPixel(int x, int y) const;
  // Sets one pixel; a monochrome bitmap takes white for colours nearer white than black.
  // Nothing outside the bitmap.
  void SetPixel(int x, int y, COLORREF colour);
  // Fills the whole bitmap with one colour.
  void Fill(COLORREF colour);

  // The Cairo image surface behind the bitmap (format RGB24), for the drawing layer and for
  // handing the picture to a window. Owned by the bitmap.
  cairo_surface_t* surface() const { return surface_; }

 private:
  Bitmap(cairo_surface_t* surface, int width, int height, Kind kind);

  cairo_surface_t* surface_;
  int width_;
  int height_;
  Kind kind_;
};

// Pixel words of the surfaces (0x00RRGGBB) and COLORREF values (0x00BBGGRR) meet only here.
constexpr std::uint32_t PixelFromColour(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColourFromPixel(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// Black or white, whichever a monochrome device shows for the colour.
constexpr COLORREF MonochromeOf(COLORREF c) {
  return GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11 >= 12750 ? 0xFFFFFF : 0;
}

}  // namespace platform::gfx
