// The object preview's movie player, kept in a module of its own (libvt_movieplayer.so in the
// program's folder) that the preview opens the first time it plays a movie: the module brings
// wx's media control and, through it, GStreamer, whose loading would otherwise cost every start
// of the program. This header is the whole contract between the two sides; the module includes
// nothing else of ours.
#pragma once

#include <functional>

class wxString;
class wxWindow;

// One movie in a media control made by the module. The control is a child window of the preview's
// parent and is destroyed with it (or by the preview); deleting this object leaves the window alone.
class MoviePlayerI {
 public:
  virtual ~MoviePlayerI() = default;
  // The media control's window.
  virtual wxWindow* Window() = 0;
  // Starts playing the loaded movie; false when the control refuses.
  virtual bool Play() = 0;
  // Stops playing.
  virtual void Stop() = 0;
  // The video size as the control knows it now, in pixels; 0 x 0 (as *width, *height) before it
  // knows.
  virtual void VideoSize(int* width, int* height) = 0;
};

// The module's one entry point, looked up by the name below: makes a media control with the
// identifier `id` in `parent` at (0, 0), sized 0 x 0 and sunken, and starts loading `path` (a
// native path) into it; `loaded` is called once the movie has loaded. Null, with nothing left
// behind, when the control cannot be made or the movie cannot be loaded.
using MakeMoviePlayerFunction = MoviePlayerI* (*)(wxWindow* parent, int id, const wxString& path,
                                                  const std::function<void()>& loaded);
inline constexpr const char kMoviePlayerModule[] = "libvt_movieplayer.so";
inline constexpr const char kMakeMoviePlayer[] = "VtMakeMoviePlayer";
