// The object preview window: shows one media file inside a dialog, chosen by its extension
// (screenedit/objpreview.h). A picture is rendered once into an off-screen picture and scrolled;
// an animated GIF plays in an animation control; a movie plays in wx's media control (GStreamer),
// made by the movie player module opened with the first movie (gui/movieplayer.h), and its video
// size goes to the owner once the movie has loaded. What none of these can show is
// handed to the desktop's checked opener, which refuses programs, launchers and scripts.
//
// The object lives as long as its dialog; the window it shows (itself a child of the dialog) is
// made by ShowFile and replaced by the next ShowFile.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/types.h"

class MoviePlayerI;
class wxTimer;
class wxWindow;

class CtrlObjPreviewWndC {
 public:
  // The identifier of every window the preview makes (wx takes identifiers below 32768 only).
  static constexpr int kWindowId = 0x6900;

  CtrlObjPreviewWndC();
  ~CtrlObjPreviewWndC();
  CtrlObjPreviewWndC(const CtrlObjPreviewWndC&) = delete;
  CtrlObjPreviewWndC& operator=(const CtrlObjPreviewWndC&) = delete;

  // Called with the movie's video size (pixels) once it has loaded; the dialog fits itself to it.
  void SetMovieSizeHandler(std::function<void(int width, int height)> handler) { movieSize_ = std::move(handler); }

  // Shows `path` (internal) at `rect` (the parent's client coordinates) in `parent`. True when it
  // shows, or when the desktop's opener took the file; false for an empty path, no parent, or a
  // file that neither shows nor may be handed over (the window is then gone).
  bool ShowFile(const std::string& path, const VRect& rect, wxWindow* parent);

  // The window shown now (null when none): the picture window, the animation or the media control.
  wxWindow* GetWindow() const { return window_; }
  // 0 no movie, 1 loading, 2 playing.
  int movie_state() const { return movieState_; }
  // The video size reported to the owner (0 x 0 before the report).
  VSize reported_movie_size() const { return reportedSize_; }
  // The size of the rendered picture content (0 x 0 without a picture).
  VSize content_size() const;

  // Removes the window shown now.
  void DestroyWindow();

 private:
  bool ShowImage(const std::string& path, const VRect& rect, wxWindow* parent);
  bool ShowAnimation(const std::string& path, const VRect& rect, wxWindow* parent);
  bool PlayMovie(const std::string& path, wxWindow* parent);
  void ReleaseMovie();
  // Reports the video size once the media control knows it; true when it did.
  bool ReportMovieSize();

  class PictureWindow;
  wxWindow* window_ = nullptr;
  PictureWindow* picture_ = nullptr;
  // The movie's player while window_ is its media control; null otherwise.
  std::unique_ptr<MoviePlayerI> player_;
  int movieState_ = 0;
  bool sizeReported_ = false;
  VSize reportedSize_;
  // The media control learns the video size only as the movie starts: asked again until it knows.
  std::unique_ptr<wxTimer> sizeTimer_;
  int sizeTries_ = 0;
  std::function<void(int, int)> movieSize_;
  // Lets late events of a destroyed media control see that the preview is gone.
  std::shared_ptr<bool> alive_;
};
