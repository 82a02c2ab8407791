/*
 * Keeps one paint function for the whole program, which SetPageBackgroundPainter swaps and
 * PaintPageBackground calls.
 */
#include "screen/pagebackground.h"

#include <utility>

namespace {

// Built on first use, so a painter can be installed even while other globals are still being
// constructed.
PageBackgroundPainter& Painter() {
  static PageBackgroundPainter painter;
  return painter;
}

}  // namespace

PageBackgroundPainter SetPageBackgroundPainter(PageBackgroundPainter painter) {
  return std::exchange(Painter(), std::move(painter));
}

bool HasPageBackgroundPainter() { return static_cast<bool>(Painter()); }

bool PaintPageBackground(platform::gfx::Dc& dc, const VRect& rect, const BACKGROUND_INFO& background,
                         const std::string& screen_folder) {
  const PageBackgroundPainter& painter = Painter();
  return painter ? painter(dc, rect, background, screen_folder) : false;
}
