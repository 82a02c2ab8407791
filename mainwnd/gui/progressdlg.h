// The progress window on screen: a small modeless window with a message line over a bar, shown
// while a long job runs. It has no close box and ignores Enter and Escape, so only the job's end
// removes it. What it shows comes from the headless progress window (mainwnd/progresswindow.h).
#pragma once

#include <string>

#include <wx/weakref.h>

#include "mainwnd/progresswindow.h"

class wxDialog;
class wxGauge;
class wxStaticText;
class wxWindow;

// Child ids of the window's two controls.
inline constexpr int kProgressTextId = 2007;
inline constexpr int kProgressBarId = 2006;

class DlgProgressBarC : public ProgressDisplayI {
 public:
  // The window is made over `parent` (not owned) when a job begins.
  explicit DlgProgressBarC(wxWindow* parent) : parent_(parent) {}
  ~DlgProgressBarC() override;

  bool Create() override;
  void Destroy() override;
  void Show() override;
  void SetText(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void ShowBar(int lower, int upper, int pos, bool now) override;

  // The window while it exists; null otherwise.
  wxDialog* GetWindow() const { return window_.get(); }

 private:
  // Paints the window now. GTK paints only from the event loop, so the loop is let through for
  // paint events only: input still waits until the job returns.
  void PaintNow(wxWindow* window);

  wxWindow* parent_;
  wxWeakRef<wxDialog> window_;
  wxStaticText* text_ = nullptr;
  wxGauge* bar_ = nullptr;
};
