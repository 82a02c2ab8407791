// The course around a flow read by a fuzz target: no screen is marked, no special page exists,
// branch ids are counted.
#pragma once

#include <string>

#include "flowfile/flowenv.h"

namespace fuzz_flow {

class NoCourse : public FlowCourseEnv {
 public:
  bool ScreenTakesT(const std::string&) override { return false; }
  bool SpecialPageExists(const std::string&, bool) override { return false; }
  std::string NewBranchId() override { return "B" + std::to_string(1000000 + next_++ % 9000000); }
  void AddBranchNumber(int) override {}
  void NoteLinkedCourses(const StringList&) override {}
  void MarkLinkedCoursesChanged() override {}
  bool GetScreenTitle(const std::string&, std::string&) override { return false; }
  bool GetFlowTitle(const std::string&, std::string&) override { return false; }

 private:
  int next_ = 0;
};

}  // namespace fuzz_flow
