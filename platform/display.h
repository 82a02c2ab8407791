// The screen's resolution, for code that converts font sizes to pixels without a device at hand.
#pragma once

namespace platform {

// Vertical dots per inch of the desktop: 96 until the GUI reports the real screen's; 0 when it
// reports that there is none.
int DesktopDpiY();

// Sets the value DesktopDpiY reports (the GUI at start-up; tests).
void SetDesktopDpiY(int dpi);

}  // namespace platform
