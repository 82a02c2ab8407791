// Where the main window opens when the profile holds no rectangle of it (a first start): a main
// window's usual size, three quarters of the display's work area each way, in the middle of it.
#pragma once

#include "platform/types.h"

// The first rectangle of the main window inside `workArea` (the display's area without its
// panels, in screen pixels): three quarters of its width and height (rounded down), centred
// (any odd pixel left over goes below and to the right). An empty rectangle when the work area
// itself is empty, and the window then keeps the size it was made with.
VRect FirstMainWindowRect(const VRect& workArea);
