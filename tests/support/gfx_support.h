// Drawing-test helpers: the project's font mapping, and pictures of bitmaps for failure messages.
#pragma once

#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/types.h"

namespace vt_test {

// Loads the project's fontconfig file (resources/fonts/fonts.conf), so the Windows faces map to
// the IPA fonts whatever the machine's own configuration says. Fails the test when it cannot.
void UseProjectFonts();

// The pixels of `area` as text, one line per row: '#' where the pixel has `ink`, '.' elsewhere.
std::string Picture(const platform::gfx::Bitmap& bitmap, const VRect& area, COLORREF ink);

}  // namespace vt_test
