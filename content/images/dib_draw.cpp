#include "content/images/dib_draw.h"

#include <cmath>
#include <cstring>
#include <vector>

cairo_surface_t* DibToSurface(std::span<const std::uint8_t> dib, int transparentIndex) {
  DibLayout layout;
  if (!GetDibLayout(dib, layout)) return nullptr;
  std::vector<std::uint8_t> bgrx;
  if (!DibRowsToBgrx(dib, layout, DibColorTable(dib, layout), bgrx)) return nullptr;
  const bool keyed = transparentIndex >= 0 && layout.bitCount == 8 && layout.compression == kDibRgb;
  cairo_surface_t* surface =
      cairo_image_surface_create(keyed ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, layout.width, layout.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::size_t w = static_cast<std::size_t>(layout.width);
  for (int y = 0; y < layout.height; ++y) {
    auto* dst = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint8_t* src = &bgrx[static_cast<std::size_t>(y) * w * 4];
    const std::uint8_t* idx =
        keyed ? dib.data() + layout.bitsOffset +
                    static_cast<std::size_t>(layout.topDown ? y : layout.height - 1 - y) * layout.stride
              : nullptr;
    for (std::size_t x = 0; x < w; ++x) {
      std::uint32_t rgb = (std::uint32_t{src[4 * x + 2]} << 16) | (std::uint32_t{src[4 * x + 1]} << 8) | src[4 * x];
      // Premultiplied ARGB: a transparent pixel is all zero.
      dst[x] = (idx && idx[x] == transparentIndex) ? 0 : (0xFF000000u | rgb);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void PaintSurface(cairo_t* cr, cairo_surface_t* surface, double dx, double dy, double dw, double dh,
                  double sx, double sy, double sw, double sh) {
  if (!cr || !surface || dw == 0 || dh == 0 || sw <= 0 || sh <= 0) return;
  // Only the source rectangle may show: edge pixels repeat instead of their neighbours outside.
  cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, sx, sy, sw, sh);
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, dw / sw, dh / sh);
  cairo_set_source_surface(cr, part, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // Enlarging repeats pixels; shrinking averages them.
  bool enlarging = std::abs(dw) >= sw && std::abs(dh) >= sh;
  cairo_pattern_set_filter(pattern, enlarging ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(part);
}

DibBytes DibFromSurface(cairo_surface_t* surface) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return {};
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* data = cairo_image_surface_get_data(surface);
  if (!data || w <= 0 || h <= 0) return {};
  std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&bgrx[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4],
                data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(w) * 4);
  return DibFromBgrx(w, h, bgrx);
}
