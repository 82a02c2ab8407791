#include "platform/display.h"

namespace platform {
namespace {
int g_desktop_dpi_y = 96;
}  // namespace

int DesktopDpiY() { return g_desktop_dpi_y; }

void SetDesktopDpiY(int dpi) { g_desktop_dpi_y = dpi; }

}  // namespace platform
