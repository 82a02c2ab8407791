// The pictures of the flow boxes, drawn by this program: one drawing per picture id, made once at
// its natural size (113 x 57 pixels for the tall boxes, 113 x 28 for the terminals, 16 x 16 for
// the shared mark) and kept for the rest of the run. The boxes stretch them to the zoom and the
// device's resolution.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/types.h"

// The natural size of a picture; (0, 0) for an id that is no box picture.
VSize FlowBoxPictureSize(int id);
// The picture, drawn on first use; null for an id that is no box picture. GUI thread only.
const platform::gfx::Bitmap* FlowBoxPictureBitmap(int id);
