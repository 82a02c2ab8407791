#include "gfx_support.h"

#include <gtest/gtest.h>

#include "platform/gfx/font.h"

// fontconfig keeps the parts of its patterns as offsets from the pattern rather than pointers, so
// the leak checker cannot see that the font caches still hold them and reports every cached
// pattern at exit. Linked into every test that loads the project's fonts. The window tests also
// start GTK, whose session bus connection and type system live until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\n";
}

namespace vt_test {

void UseProjectFonts() {
  ASSERT_TRUE(platform::gfx::UseFontConfigFile(VT_SOURCE_DIR "/resources/fonts/fonts.conf"))
      << "the project's fonts.conf cannot be loaded";
}

std::string Picture(const platform::gfx::Bitmap& bitmap, const VRect& area, COLORREF ink) {
  std::string out = "\n";
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) out += bitmap.GetPixel(x, y) == ink ? '#' : '.';
    out += '\n';
  }
  return out;
}

}  // namespace vt_test
