/*
 * Routes progress reports to one current window, which starts as a silent one.
 */
#include "core/progress.h"

namespace {

class SilentProgressWindow : public ProgressWindowI {
 public:
  void Begin(int, const std::string&) override {}
  void Step() override {}
  void End() override {}
};

SilentProgressWindow silent_window;
ProgressWindowI* current_window = &silent_window;

}  // namespace

ProgressWindowI& CurrentProgressWindow() { return *current_window; }

ProgressWindowI* SetProgressWindow(ProgressWindowI* window) {
  // The silent window is reported as null, and passing that null back later installs it again.
  ProgressWindowI* previous = current_window == &silent_window ? nullptr : current_window;
  current_window = window != nullptr ? window : &silent_window;
  return previous;
}
