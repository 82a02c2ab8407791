// The fonts' configuration loaded ahead of its first use, beside other work of a program's start.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace platform::gfx {

// A font the toolkit is going to draw in early, as a Pango font description ("Sans Bold 9"), and
// the characters it will draw in it.
struct ToolkitFontSample {
  std::string description;
  std::string text;  // UTF-8
};

// Loads the fonts' configuration (the system's and the program's file on top, with the fonts'
// caches) on a thread of its own, which the caller joins. A program's start does its other work
// meanwhile; the first use of fonts waits for the thread, and the toolkit's own font set-up,
// which would load the system's configuration once more, finds it made.
//
// With `samples`, the thread then also measures and draws each sample's text in its font through
// a toolkit font map of its own (an offscreen picture's, as the toolkit draws into pictures), so
// that matching the font against the installed ones, opening its files and shaping its
// characters are done there. AdoptPreparedToolkitFonts hands that map to the toolkit's thread.
std::thread PrepareFontsInBackground(std::vector<ToolkitFontSample> samples = {});

// On the toolkit's thread: makes the font map the samples were prepared in this thread's default,
// which the toolkit's texts and pictures are laid out with from then on (windows made before keep
// the map they had). The thread above hands the map over when it is done with it, so this may
// come before the thread is joined. Nothing when no samples have been prepared since the last
// call, or the thread is not that far yet. True when a map was taken.
bool AdoptPreparedToolkitFonts();

}  // namespace platform::gfx
