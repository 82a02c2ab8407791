// The GUI toolkit's start without its OpenGL set-up. As GTK opens the display it looks for the
// display's OpenGL visuals, which loads the system's OpenGL driver (with Mesa, its shader
// compiler library too): a large part of the program's start-up, for drawing the program never
// does through GTK. The web view draws its pages without it.
#pragma once

#include <functional>

namespace platform::gui {

// Runs `start` (the toolkit's initialisation, which opens the display) with GTK's OpenGL set-up
// left out, and returns what it returns. A GDK_GL setting of the user's own is kept as it is; the
// setting made here is taken back once `start` has returned, so that programs started later
// (the desktop's openers, browsers) do not inherit it.
bool StartToolkitWithoutOpenGl(const std::function<bool()>& start);

// Names UTF-8 as the file names' encoding (G_FILENAME_ENCODING) unless one is named already,
// which wx's start would otherwise do in the middle of the toolkit's start. Called before a
// program starts threads beside that start, so that the environment is not written while they
// read it (a variable added then can move the environment's table under a reader).
void NameFileNameEncodingBeforeStart();

// GTK's OpenGL set-up left out of the toolkit starts made while this lives, as above, and the
// setting taken back when it goes. For a program that starts threads beside the toolkit's start:
// made before the first of them starts and let go after the last has ended, so that the
// environment never changes while another thread reads it (a change then can crash the reader).
class ToolkitOpenGlOff {
 public:
  ToolkitOpenGlOff();
  ~ToolkitOpenGlOff();
  ToolkitOpenGlOff(const ToolkitOpenGlOff&) = delete;
  ToolkitOpenGlOff& operator=(const ToolkitOpenGlOff&) = delete;

 private:
  bool set_ = false;
};

}  // namespace platform::gui
