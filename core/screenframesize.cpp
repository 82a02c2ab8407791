#include "core/screenframesize.h"

#include <algorithm>
#include <climits>

#include "core/appenv.h"

VSize ScreenFrameClientSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    width = kDefaultScreenWidth;
    height = kDefaultScreenHeight;
  }
  // A size near the int range from a damaged course.cap must not wrap round.
  const int cx = width > INT_MAX - 10 ? INT_MAX : width + 10;
  return VSize{cx, std::max(height - 64, 1)};
}

VSize ScreenFrameClientSize(AppEnvManC& env) {
  int width = 0, height = 0;
  env.GetScreenSize(&width, &height);
  return ScreenFrameClientSize(width, height);
}
