// How long conversion work reports its progress. Plain C++: the GUI draws it (a wait cursor, a
// progress window), the converter program its own dialog, tests record it.
#pragma once

#include <string>

class ConvertProgress {
 public:
  virtual ~ConvertProgress() = default;
  // The work starts; `steps` Step calls follow.
  virtual void Begin(int steps) {}
  // One step: the file now being rewritten or copied.
  virtual void Step(const std::string& file) {}
  // The work has ended (also after a failure).
  virtual void End() {}
};
