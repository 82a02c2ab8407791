// The screen's resolution, for code that converts font sizes to pixels without a device at hand.
#pragma once

namespace platform {

// Vertical dots per inch of the desktop: 96 until the GUI reports the real screen's; 0 when it
// reports that there is none.
int DesktopDpiY();

// Sets the value DesktopDpiY reports (the GUI at start-up; tests).
void SetDesktopDpiY(int dpi);

// Whether a value was set since the start or the last ForgetDesktopDpiY.
bool DesktopDpiYReported();

// Back to 96, as if nothing had been reported (the program's exit).
void ForgetDesktopDpiY();

}  // namespace platform
