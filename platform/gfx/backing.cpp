/*
 * Keeps a window's picture in a bitmap that survives resizing, and copies the wanted part of it to
 * the window when it paints.
 */
#include "platform/gfx/backing.h"

#include <cairo.h>

namespace platform::gfx {

bool BackingSurface::Resize(int width, int height) {
  if (bitmap_ && bitmap_->width() == width && bitmap_->height() == height) return true;
  auto fresh = Bitmap::Create(width, height);
  if (!fresh) return false;
  fresh->Fill(0xFFFFFF);
  if (bitmap_) {
    cairo_t* cr = cairo_create(fresh->surface());
    cairo_set_source_surface(cr, bitmap_->surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  // The context must leave the old bitmap before the assignment below destroys it, or it would
  // briefly hold a dangling pointer.
  dc_.SelectBitmap(fresh.get());
  bitmap_ = std::move(fresh);
  return true;
}

void BackingSurface::PaintTo(Dc& window, const VRect& area) const {
  cairo_t* cr = window.cairo();
  if (!bitmap_ || !cr || area.IsEmpty()) return;
  cairo_surface_flush(bitmap_->surface());
  cairo_save(cr);
  cairo_set_source_surface(cr, bitmap_->surface(), 0, 0);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace platform::gfx
