#include "tests/support/gtk_leaks.h"

namespace vt_test {

const char kGtkLeakSuppressions[] =
    "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:g_malloc\nleak:libglib-2.0.so\n"
    "leak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
    "leak:libpango\nleak:libharfbuzz.so\nleak:libcairo.so\nleak:libatk\n"
    // The web view's engine, in the programs that show pages.
    "leak:libwebkit2gtk\nleak:libjavascriptcoregtk\nleak:libsoup\nleak:libwx_gtk3u_webview\n";

}  // namespace vt_test
