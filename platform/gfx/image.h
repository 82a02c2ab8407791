// Pictures that a device context draws scaled: the decoded images of the pages, the splash picture,
// the pictures of drawings. Unlike a bitmap an image is never drawn into, and its pixels may be
// see-through (the transparent colour of a GIF), so the destination shows there.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gfx {

class Dc;

class Image {
 public:
  // Every pixel opaque, or pixels marked transparent by their fourth byte.
  enum class Kind { Opaque, WithTransparency };

  // Makes a width x height image from top-down rows of width x 4 bytes: blue, green, red and a
  // fourth byte. For an opaque image the fourth byte is ignored; with transparency a pixel whose
  // fourth byte is 0 is transparent and any other is opaque. Null when a side is 0 or less, the
  // rows hold fewer bytes than the size needs, or the image is too large to allocate.
  static std::unique_ptr<Image> FromBgrx(int width, int height, std::span<const std::uint8_t> rows,
                                         Kind kind = Kind::Opaque);

  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // The Cairo image surface behind the image, for the drawing layer. Owned by the image.
  cairo_surface_t* surface() const { return surface_; }

 private:
  Image(cairo_surface_t* surface, int width, int height);

  cairo_surface_t* surface_;
  int width_;
  int height_;
};

// Draws the source rectangle (source_x, source_y, source_width, source_height) of the image
// stretched over the destination rectangle (x, y, width, height) of `dc`, in its logical
// coordinates; a negative destination width or height mirrors. Enlarging repeats pixels and
// shrinking averages them; only the source rectangle's pixels show, its edge pixels standing in
// for whatever lies beyond. Transparent pixels leave the destination as it was. The context's
// origin and clip apply, its mixing mode does not. False, with nothing drawn, when the context has
// nothing to draw on, a destination side is 0 or the source rectangle is empty.
bool DrawImage(Dc& dc, const Image& image, int x, int y, int width, int height, int source_x,
               int source_y, int source_width, int source_height);

}  // namespace platform::gfx
