// Where the main window opens. On a first start (no rectangle in the profile) it takes a main
// window's usual size, three quarters of the display's work area each way, in the middle of it.
// A stored rectangle is taken back as it was, kept inside the work area of the display it lies on,
// so that no panel covers it and no edge of it is off the screen.
#pragma once

#include <vector>

#include "platform/types.h"

// The first rectangle of the main window inside `workArea` (the display's area without its
// panels, in screen pixels): three quarters of its width and height (rounded down), centred
// (any odd pixel left over goes below and to the right). An empty rectangle when the work area
// itself is empty, and the window then keeps the size it was made with.
VRect FirstMainWindowRect(const VRect& workArea);

// Where the main window opens from its stored rectangle `stored`. `displays` and `workAreas` list
// each display's screen rectangle and its work area, in the same order. The display is the one
// the window overlaps most (the first of equals); the rectangle is kept inside that display's
// work area (inside the display itself when its work area is empty). An empty rectangle when the
// stored place cannot be reached (IsReachableWindowPlace), when the two lists differ in length,
// or when there are no displays: the caller then opens the window at FirstMainWindowRect.
VRect StoredMainWindowRect(const VRect& stored, const std::vector<VRect>& displays,
                           const std::vector<VRect>& workAreas);
