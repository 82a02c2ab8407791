// A course that answers nothing while flow files are read and written, which the benchmark
// programs share so that each measures only its own work.
#pragma once

#include <string>

#include "flowfile/flowenv.h"

// A course that answers nothing.
class NoCourse : public FlowCourseEnv {
 public:
  bool ScreenTakesT(const std::string&) override { return false; }
  bool SpecialPageExists(const std::string&, bool) override { return false; }
  std::string NewBranchId() override { return "B0000001"; }
  void AddBranchNumber(int) override {}
  void NoteLinkedCourses(const StringList&) override {}
  void MarkLinkedCoursesChanged() override {}
  bool GetScreenTitle(const std::string&, std::string&) override { return false; }
  bool GetFlowTitle(const std::string&, std::string&) override { return false; }
};

