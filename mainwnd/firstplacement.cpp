#include "mainwnd/firstplacement.h"

namespace {

// Three quarters of a length, rounded down, without overflow on the way.
int ThreeQuarters(int length) { return static_cast<int>(static_cast<long long>(length) * 3 / 4); }

}  // namespace

VRect FirstMainWindowRect(const VRect& workArea) {
  if (workArea.IsEmpty()) return VRect{0, 0, 0, 0};
  const int width = ThreeQuarters(workArea.Width());
  const int height = ThreeQuarters(workArea.Height());
  const int left = workArea.left + (workArea.Width() - width) / 2;
  const int top = workArea.top + (workArea.Height() - height) / 2;
  return VRect{left, top, left + width, top + height};
}
