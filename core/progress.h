// The main window's progress window as code below the GUI reaches it: long jobs (packing and
// expanding courses, copies, conversions) open it with a range and a text, move it step by step
// and close it. The main window installs its window; until then, and in tests without a recording
// fake, nothing is shown.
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
};

// The window everything reports to. Never null: a window that shows nothing stands in until one
// is installed.
ProgressWindowI& CurrentProgressWindow();
// Installs `window` (not owned) and returns the previous one; null restores the silent one.
ProgressWindowI* SetProgressWindow(ProgressWindowI* window);
