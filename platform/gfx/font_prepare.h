// The fonts' configuration loaded ahead of its first use, beside other work of a program's start.
#pragma once

#include <thread>

namespace platform::gfx {

// Loads the fonts' configuration (the system's and the program's file on top, with the fonts'
// caches) on a thread of its own, which the caller joins. A program's start does its other work
// meanwhile; the first use of fonts waits for the thread, and the toolkit's own font set-up,
// which would load the system's configuration once more, finds it made.
std::thread PrepareFontsInBackground();

}  // namespace platform::gfx
