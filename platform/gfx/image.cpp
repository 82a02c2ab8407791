/*
 * Copies raw four-byte pixels into a Cairo image surface once, then paints rectangles of that
 * surface, scaled, onto a device context. The Image owns its surface and destroys it with itself;
 * drawing only reads it through a temporary sub-surface. Drawing changes the context's clip,
 * transform and source between a save and a restore, so its state carries over to later calls
 * unchanged.
 */
#include "platform/gfx/image.h"

#include <cairo.h>

#include <cstdlib>

#include "platform/gfx/dc.h"

namespace platform::gfx {

std::unique_ptr<Image> Image::FromBgrx(int width, int height, std::span<const std::uint8_t> rows,
                                       Kind kind) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t w = static_cast<std::size_t>(width);
  // Dividing instead of multiplying keeps large sizes from overflowing. For 3 x 2 pixels, 23 bytes
  // give 23 / 3 / 4 = 1, less than 2, so they are refused; 24 pass.
  if (rows.size() / w / 4 < static_cast<std::size_t>(height)) return nullptr;
  const bool see_through = kind == Kind::WithTransparency;
  cairo_surface_t* s = cairo_image_surface_create(see_through ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                  width, height);
  // Cairo reports failure through an error surface, not a null pointer.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // Direct pixel access has to sit between this flush and the mark_dirty below, or Cairo may work
  // from stale contents.
  cairo_surface_flush(s);
  std::uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    auto* dst = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint8_t* src = &rows[static_cast<std::size_t>(y) * w * 4];
    for (std::size_t x = 0; x < w; ++x, src += 4) {
      // Bytes 10, 20, 30 (hex) become 0x302010.
      const std::uint32_t rgb = (std::uint32_t{src[2]} << 16) | (std::uint32_t{src[1]} << 8) | src[0];
      // Premultiplied ARGB: a transparent pixel is all zero.
      dst[x] = see_through && src[3] == 0 ? 0 : 0xFF000000u | rgb;
    }
  }
  cairo_surface_mark_dirty(s);
  return std::unique_ptr<Image>(new Image(s, width, height));
}

Image::Image(cairo_surface_t* surface, int width, int height)
    : surface_(surface), width_(width), height_(height) {}

Image::~Image() { cairo_surface_destroy(surface_); }

bool DrawImage(Dc& dc, const Image& image, int x, int y, int width, int height, int source_x,
               int source_y, int source_width, int source_height) {
  cairo_t* cr = dc.cairo();
  if (!cr || width == 0 || height == 0 || source_width <= 0 || source_height <= 0) return false;
  // The device context keeps its clip applied to its Cairo context; only the origin is added.
  const VPoint at = dc.LPtoDP({x, y});
  // Only the source rectangle may show: edge pixels repeat instead of their neighbours outside.
  cairo_surface_t* part =
      cairo_surface_create_for_rectangle(image.surface(), source_x, source_y, source_width, source_height);
  cairo_save(cr);
  cairo_rectangle(cr, at.x, at.y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, at.x, at.y);
  // A negative side gives a negative scale: width -20 from 10 source pixels scales by -2, so the
  // picture runs leftwards from at.x.
  cairo_scale(cr, static_cast<double>(width) / source_width, static_cast<double>(height) / source_height);
  cairo_set_source_surface(cr, part, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // Enlarging repeats pixels; shrinking averages them.
  const bool enlarging = std::abs(width) >= source_width && std::abs(height) >= source_height;
  // Both sides must be at least source size for nearest; 10 x 10 drawn as 20 x 5 is filtered.
  cairo_pattern_set_filter(pattern, enlarging ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  // Also drops the context's reference to the part; the pattern is borrowed and not destroyed
  // here.
  cairo_restore(cr);
  cairo_surface_destroy(part);
  return true;
}

}  // namespace platform::gfx
