/*
 * Keeps the desktop's dpi in one process-wide variable, with a separate flag because a reported 96
 * equals the default.
 */
#include "platform/display.h"

namespace platform {
namespace {
int g_desktop_dpi_y = 96;
bool g_reported = false;
}  // namespace

int DesktopDpiY() { return g_desktop_dpi_y; }

void SetDesktopDpiY(int dpi) {
  g_desktop_dpi_y = dpi;
  g_reported = true;
}

bool DesktopDpiYReported() { return g_reported; }

void ForgetDesktopDpiY() {
  g_desktop_dpi_y = 96;
  g_reported = false;
}

}  // namespace platform
