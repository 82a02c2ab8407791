// Drawing packed DIBs onto Cairo surfaces, and reading a Cairo image surface back as a DIB.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>

#include "content/images/dib.h"

// A Cairo image surface with the DIB's pixels (opaque RGB; with `transparentIndex` >= 0 on a
// palette DIB, pixels of that index are fully transparent). Null when the DIB is unusable; the
// caller destroys it.
cairo_surface_t* DibToSurface(std::span<const std::uint8_t> dib, int transparentIndex = -1);

// Paints the source rectangle (sx, sy, sw, sh) of the surface stretched over the destination
// rectangle (dx, dy, dw, dh) of `cr`.
void PaintSurface(cairo_t* cr, cairo_surface_t* surface, double dx, double dy, double dw, double dh,
                  double sx, double sy, double sw, double sh);

// A bottom-up 24-bit packed DIB of an image surface's pixels (RGB24 or ARGB32). Empty when the
// surface is not an image surface.
DibBytes DibFromSurface(cairo_surface_t* surface);
