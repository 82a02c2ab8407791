// Bitmap copies the dialogs and image code share: a copy that leaves one colour of the source
// out, the stretching mode of this system, and a stretching copy that retries in a simpler mode.
#pragma once

#include <cstdint>

#include "platform/gfx/dc.h"
#include "platform/types.h"

// Copies width x height pixels from (0, 0) of the source (a memory device context) to (x, y) of
// the destination. With `transparent` the pixels of the source that have `transparent_colour`
// leave the destination as it was, also on a destination whose pixels cannot be read (a
// printer's page, a print preview's page). Nothing happens without both device contexts.
void BlitTransparent(platform::gfx::Dc* source, int width, int height,
                     platform::gfx::Dc* destination, int x, int y, bool transparent,
                     COLORREF transparent_colour);

// The stretching mode pictures are scaled with here: HALFTONE, which this drawing layer always
// offers. Decided on the first call and kept.
int GetStretchMode();

// Stretches the source rectangle onto the destination rectangle with the raster operation in
// `mode` (-1: GetStretchMode()); when that fails in another mode than COLORONCOLOR, tries once
// more in COLORONCOLOR. The destination's stretching mode is restored. True when the last
// attempt copied.
bool StretchBltSafe(platform::gfx::Dc* destination, int x, int y, int width, int height,
                    const platform::gfx::Dc* source, int source_x, int source_y, int source_width,
                    int source_height, std::uint32_t rop, int mode = -1);
