#include "platform/gui/toolkit_start.h"

#include <cstdlib>
#include <string_view>

namespace platform::gui {

namespace {

// GDK reads GDK_GL once, as the display opens; "disable" skips the look for OpenGL visuals.
constexpr const char kSetting[] = "GDK_GL";

}  // namespace

void NameFileNameEncodingBeforeStart() {
  // What wx sets when nothing (or "@locale") is named; a name the user gave is kept.
  const char* named = std::getenv("G_FILENAME_ENCODING");
  if (named == nullptr || *named == '\0' || std::string_view(named).starts_with("@locale"))
    ::setenv("G_FILENAME_ENCODING", "UTF-8", 1);
}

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
