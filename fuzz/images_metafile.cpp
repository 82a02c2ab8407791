// Metafiles (placeable WMF, EMF) from outside: the record checks, the conversion to SVG and, for
// small pictures, the drawing.
#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>

#include "content/images/metafile.h"
#include "content/images/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPicture picture;
  if (!picture.LoadFromMemory(data, static_cast<long>(size))) return 0;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
  cairo_t* cr = cairo_create(surface);
  picture.DrawTo(cr, 0, 0, 64, 64);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
