// The page background as the screen view paints it. The screen document model does not draw
// images itself: the screen editor installs its background painter here when the program starts,
// and the screen view paints a page's background through PaintPageBackground. Without a painter
// nothing is painted, so a view that runs without the editor (tests, printing set-ups) simply shows
// no background.
#pragma once

#include <functional>
#include <string>

#include "markup/screenfiles/htmlobj.h"
#include "platform/types.h"

namespace platform::gfx {
class Dc;
}  // namespace platform::gfx

// Paints `background` into `rect` of the device context; `screen_folder` is the folder of the
// screen whose page it is ("../" image paths are taken from there). True when something was painted.
using PageBackgroundPainter = std::function<bool(platform::gfx::Dc& dc, const VRect& rect,
                                                 const BACKGROUND_INFO& background,
                                                 const std::string& screen_folder)>;

// Installs the painter (an empty function removes it) and returns the one before.
PageBackgroundPainter SetPageBackgroundPainter(PageBackgroundPainter painter);

// Whether a painter is installed now.
bool HasPageBackgroundPainter();

// Paints through the installed painter; false without one or when it painted nothing.
bool PaintPageBackground(platform::gfx::Dc& dc, const VRect& rect, const BACKGROUND_INFO& background,
                         const std::string& screen_folder);
