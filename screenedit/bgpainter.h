// The background sample painter: a page's background (nothing, a colour, or an image shown once or
// repeated) painted into a rectangle of any device context. The background dialog shows its sample
// with it and the screen view paints pages through the page-background hook (screen/pagebackground.h).
// Pictures that the picture loader reads (BMP, JPEG, GIF, metafiles) are tiled at their natural
// size; images that only the image loader reads (PNG, TIFF) are drawn once, scaled as large
// relative to the rectangle as they would be relative to the whole screen.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::gfx {
class Dc;
}  // namespace platform::gfx

// The box of the screen's aspect fitted into the rectangle's size (one side equal to the
// rectangle's); 0 x 0 for a screen without a size.
VSize BackgroundSampleBox(VSize rect, VSize screen);

// The size one copy of an image-loader image is drawn at: w x box width / screen width by
// h x box height / screen height; the natural size when either comes out under 8 pixels or the
// screen has no size.
VSize BackgroundScaledImageSize(VSize image, VSize rect, VSize screen);

// Columns (cx) and rows (cy) of natural-size copies over the rectangle: ceiling of the rectangle's
// side over the picture's; repeat 0 one of each, 1 one column, 2 one row, 3 all. 0 x 0 for an empty
// picture or rectangle.
VSize BackgroundTileCounts(VSize rect, VSize picture, int repeat);

// The image loader's drawing mode for a repeat: 3 once, 4 downwards, 5 across, 6 both ways (3 for
// any other value).
int BackgroundDrawMode(int repeat);

// The file a background's image path paints from, or "" when it paints nothing: a URL, an empty
// path and a name relative to the page (neither absolute nor beginning "../") paint nothing, as the
// page's own folder decides those in the learner's browser. A "../" path is taken from the screen's
// folder `screen_folder` (never from the process's working folder: a screen folder that is not
// itself named from the root gives nothing) and must stay inside the course, the folder above the
// screen's; absolute paths are taken as they are.
std::string ResolveBackgroundImage(const std::string& image, const std::string& screen_folder);

// What DrawBackgroundSample did.
enum class BackgroundPainted {
  kNothing,  // another kind, no usable file, or a file neither loader reads
  kColour,   // the rectangle filled with the colour
  kTiles,    // picture-loader copies at natural size
  kImage,    // one image-loader call in mode 3 to 6
};

// Paints a background into `rect` of `dc`: kind 1 fills with `colour`, kind 2 draws `image`
// (ResolveBackgroundImage against `screen_folder`) for `repeat`, any other kind nothing. `screen`
// is the display's size in pixels. The drawing is clipped to the rectangle and the device
// context's clip is as before afterwards.
BackgroundPainted DrawBackgroundSample(platform::gfx::Dc& dc, const VRect& rect, int kind, COLORREF colour,
                                       const std::string& image, int repeat, const std::string& screen_folder,
                                       VSize screen);
