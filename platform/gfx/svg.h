// Vector pictures as SVG documents drawn into a device context: the program turns the Windows
// metafiles of the pages into SVG and draws them through here, at whatever size the page asks.
#pragma once

#include <string_view>

namespace platform::gfx {

class Dc;

// Draws the SVG document stretched from its own size over the rectangle (x, y, width, height) of
// `dc`, in its logical coordinates; the context's origin and clip apply, its mixing mode does not.
// False when the context has nothing to draw on, a side of the rectangle is 0, or the document
// cannot be read, has no size of its own, would put coordinates out of the device's range (beyond
// a few million units) or cannot be drawn, or when the SVG library (librsvg, opened by the first
// drawing) is missing.
bool DrawSvg(Dc& dc, std::string_view svg, int x, int y, int width, int height);

}  // namespace platform::gfx
