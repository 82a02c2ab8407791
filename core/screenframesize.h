// The size a screen's child frame opens with, kept apart from the window so that the rule can be
// checked without a display: the page of the course's base screen with the view's margins around it.
#pragma once

#include "platform/types.h"

class AppEnvManC;

// The base screen size taken when the course gives none (or none is open).
inline constexpr int kDefaultScreenWidth = 800;
inline constexpr int kDefaultScreenHeight = 600;

// The client area of a screen's child frame for a base screen of `width` x `height` pixels:
// (width + 10) x (height - 64). A side that is not positive (no course open, an unreadable size)
// counts as 800 x 600; neither side of the result is below 1.
VSize ScreenFrameClientSize(int width, int height);

// The same for the base screen size of the course open in `env` (AppEnvManC::GetScreenSize).
VSize ScreenFrameClientSize(AppEnvManC& env);
