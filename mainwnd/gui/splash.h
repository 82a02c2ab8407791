// The splash window: the picture "splash.png" of the program folder in a borderless topmost
// window while the program starts. It closes three seconds after the main loop first runs, or at
// the first key or mouse-button press, which it swallows. It is never a dialog's parent: it goes
// away by itself.
#pragma once

#include <memory>
#include <string>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "content/images/dib_image.h"

class CSplashWnd : public wxFrame {
 public:
  // Shows the splash over `parent` (null: centred on the screen) when none is shown. False, with
  // nothing shown and nothing said, when "splash.png" in `programFolder` cannot be loaded.
  static bool ShowSplash(wxWindow* parent, const std::string& programFolder);
  // Starts reading the picture that ShowSplash would show for `programFolder` on a thread of its
  // own, so that its decoding goes on beside the toolkit's start; ShowSplash for the same folder
  // takes it from there.
  static void PrepareSplashPicture(const std::string& programFolder);
  // Waits for a picture still being read ahead and lets it go.
  static void ForgetPreparedPicture();
  // Lets the splash swallow key and mouse-button presses while it is shown: true when the event
  // was one of them and the splash was hidden.
  static bool FilterInput(const wxEvent& event);
  // Hides and destroys the splash, if any.
  static void Hide();
  // The splash shown now; null when none.
  static CSplashWnd* Current();

 private:
  CSplashWnd(wxWindow* parent, std::unique_ptr<DIBImageC> picture, const VSize& size);
  ~CSplashWnd() override;

  void OnPaint(wxPaintEvent& event);
  void OnTimer(wxTimerEvent& event);

  std::unique_ptr<DIBImageC> picture_;
  VSize size_;
  wxTimer timer_;
};
