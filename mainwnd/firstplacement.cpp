/*
 * Works out the main window's opening rectangle by arithmetic alone, keeping no state. One
 * function centres a new window in a work area; the other picks a display for a stored rectangle
 * and fits it in there. Both return an empty rectangle when they have no place to offer.
 */
#include "mainwnd/firstplacement.h"

#include <algorithm>

#include "core/editprofile.h"

namespace {

// Three quarters of a length, rounded down, without overflow on the way.
int ThreeQuarters(int length) { return static_cast<int>(static_cast<long long>(length) * 3 / 4); }

// The area two rectangles share, in square pixels; 0 when they do not meet.
long long OverlapArea(const VRect& a, const VRect& b) {
  // Widened before subtracting, so extreme coordinates cannot overflow. A gap gives a negative
  // length; both are tested, since two negatives would multiply to a positive area.
  const long long width = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
  const long long height = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

VRect FirstMainWindowRect(const VRect& workArea) {
  if (workArea.IsEmpty()) return VRect{0, 0, 0, 0};
  const int width = ThreeQuarters(workArea.Width());
  const int height = ThreeQuarters(workArea.Height());
  const int left = workArea.left + (workArea.Width() - width) / 2;
  // For a height of 1050 the window gets 787; of the 263 left, 131 go above and 132 below.
  const int top = workArea.top + (workArea.Height() - height) / 2;
  return VRect{left, top, left + width, top + height};
}

VRect StoredMainWindowRect(const VRect& stored, const std::vector<VRect>& displays,
                           const std::vector<VRect>& workAreas) {
  if (displays.empty() || displays.size() != workAreas.size() || !IsReachableWindowPlace(stored, displays))
    return VRect{0, 0, 0, 0};
  size_t best = 0;
  // Below any real area, so the first display is taken even at overlap 0.
  long long bestArea = -1;
  for (size_t i = 0; i < displays.size(); ++i) {
    const long long area = OverlapArea(stored, displays[i]);
    if (area > bestArea) {
      best = i;
      bestArea = area;
    }
  }
  const VRect& area = workAreas[best].IsEmpty() ? displays[best] : workAreas[best];
  return KeepInsideWorkArea(stored, area);
}
