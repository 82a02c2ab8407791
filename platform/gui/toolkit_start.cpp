#include "platform/gui/toolkit_start.h"

#include <cstdlib>

namespace platform::gui {

bool StartToolkitWithoutOpenGl(const std::function<bool()>& start) {
  // GDK reads GDK_GL once, as the display opens; "disable" skips the look for OpenGL visuals.
  constexpr const char kSetting[] = "GDK_GL";
  if (std::getenv(kSetting) != nullptr) return start();
  const bool set = ::setenv(kSetting, "disable", 0) == 0;
  const bool started = start();
  if (set) ::unsetenv(kSetting);
  return started;
}

}  // namespace platform::gui
