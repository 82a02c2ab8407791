/*
 * Plain integer arithmetic without state: spacing choices become extra space and pitches,
 * GetLineSpaceKind goes the other way, and points snap to a grid. Sums are taken in 64 bits so
 * that extreme heights and coordinates do not overflow before the result is brought back into an
 * int.
 */
#include "core/layoutcalc.h"

#include <algorithm>
#include <limits>

#include "platform/muldiv.h"

std::string GetLineSpaceText(int choice) {
  static const char* const kTexts[] = {" 0", "1/4", "1/2", "3/4", " 1"};
  if (choice < 0 || choice > 4) return "";
  return kTexts[choice];
}

int GetLineSpaceExtra(int choice, int height) {
  // 64-bit so that 3h cannot overflow; the quotient always fits back into an int.
  const std::int64_t h = height;
  switch (choice) {
    case 1: return static_cast<int>(h / 4);
    case 2: return static_cast<int>(h / 2);
    case 3: return static_cast<int>(3 * h / 4);
    case 4: return height;
    default: return 0;
  }
}

// With height 12 and pitch 16 the gap is 4: k = 1 gives 3, too little, and k = 2 gives 6, so the
// answer is 2.
int GetLineSpaceKind(int height, int pitch) {
  const std::int64_t gap = std::max<std::int64_t>(0, std::int64_t{pitch} - height);
  for (int k = 0; k <= 3; ++k) {
    if (MulDiv(height, k, 4) >= gap) return k;
  }
  return 4;
}

int GetLinePitch(const VCoordC* /*coord*/, int choice, int height) {
  const std::int64_t pitch = std::int64_t{height} + GetLineSpaceExtra(choice, height);
  return static_cast<int>(std::clamp<std::int64_t>(pitch, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

namespace {

// With grid 8, 13 becomes 8 * (17 / 8) = 16 and -13 becomes 8 * (-9 / 8) = -8.
int SnapCoordinate(int v, int grid) {
  const std::int64_t g = std::max(grid, 1);
  std::int64_t snapped = g * ((v + g / 2) / g);
  if (snapped > std::numeric_limits<int>::max()) snapped -= g;
  if (snapped < std::numeric_limits<int>::min()) snapped += g;
  return static_cast<int>(snapped);
}

}  // namespace

VPoint SnapToGrid(VPoint point, bool grid_on, int grid_x, int grid_y) {
  if (!grid_on) return point;
  return VPoint{SnapCoordinate(point.x, grid_x), SnapCoordinate(point.y, grid_y)};
}

bool IsFontSizedAnswerKind(int answer_kind) {
  switch (answer_kind) {
    case 0:
    case 1:
    case 8:
    case 9:
    case 10:
      return false;
    default:
      return true;
  }
}
