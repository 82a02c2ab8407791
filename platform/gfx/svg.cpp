#include "platform/gfx/svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "platform/gfx/dc.h"

namespace platform::gfx {

bool DrawSvg(Dc& dc, std::string_view svg, int x, int y, int width, int height) {
  cairo_t* cr = dc.cairo();
  if (!cr || svg.empty() || width == 0 || height == 0) return false;
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  gdouble iw = 0, ih = 0;
  bool ok = rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) && iw > 0 && ih > 0;
  if (ok) {
    // The device context keeps its clip applied to its Cairo context; only the origin is added.
    const VPoint at = dc.LPtoDP({x, y});
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_scale(cr, width / iw, height / ih);
    RsvgRectangle viewport{0, 0, iw, ih};
    ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_restore(cr);
    if (error) g_error_free(error);
  }
  g_object_unref(handle);
  return ok;
}

}  // namespace platform::gfx
