#include "platform/gui/toolkit_start.h"

#include <cstdlib>

namespace platform::gui {

namespace {

// GDK reads GDK_GL once, as the display opens; "disable" skips the look for OpenGL visuals.
constexpr const char kSetting[] = "GDK_GL";

}  // namespace

ToolkitOpenGlOff::ToolkitOpenGlOff() {
  if (std::getenv(kSetting) == nullptr) set_ = ::setenv(kSetting, "disable", 0) == 0;
}

ToolkitOpenGlOff::~ToolkitOpenGlOff() {
  if (set_) ::unsetenv(kSetting);
}

bool StartToolkitWithoutOpenGl(const std::function<bool()>& start) {
  ToolkitOpenGlOff off;
  return start();
}

}  // namespace platform::gui
