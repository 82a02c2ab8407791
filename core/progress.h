// The main window's progress window as code below the GUI reaches it: long jobs (packing and
// expanding courses, copies, conversions, imports) open it with a range and a text, move it step
// by step or by per cent of the range and close it. The main window installs its window; until
// then, and in tests without a recording fake, nothing is shown.
#pragma once

#include <string>

class ProgressWindowI {
 public:
  virtual ~ProgressWindowI() = default;
  // Opens the window for `range` steps with `text` (CP932).
  virtual void Begin(int range, const std::string& text) = 0;
  // Moves one step; nothing when no window is open.
  virtual void Step() = 0;
  // Closes the window.
  virtual void End() = 0;
  // Replaces the message line (CP932).
  virtual void SetText(const std::string& /*text*/) {}
  // Replaces the window title (CP932).
  virtual void SetTitle(const std::string& /*title*/) {}
  // Puts the bar at `percent` per cent of the range.
  virtual void SetPercent(int /*percent*/) {}
  // Divides the band from `lower` to `upper` per cent of the range into `steps` steps, for jobs
  // whose number of steps is known only once they run.
  virtual void SetBand(int /*lower*/, int /*upper*/, int /*steps*/) {}
  // Advances `count` steps within the band.
  virtual void StepInBand(int /*count*/) {}
  // True once the user asked to stop the job (a window that offers Cancel); the job then stops
  // at its next step.
  virtual bool CancelRequested() { return false; }
};

// The window everything reports to. Never null: a window that shows nothing stands in until one
// is installed.
ProgressWindowI& CurrentProgressWindow();
// Installs `window` (not owned) and returns the previous one; null restores the silent one.
ProgressWindowI* SetProgressWindow(ProgressWindowI* window);
