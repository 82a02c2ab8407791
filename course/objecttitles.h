// The titles that a rename in the course tree changes in the course's files: a screen's page, a
// screen group's flow, and the flow items that stand for a renamed object in other flowcharts.
// Everything goes through the file cache, which loads what is not cached yet.
#pragma once

#include <string>

#include "course/coursehub.h"

class FFileManagerC;

class ProgramObjectTitlesC : public CourseObjectTitlesI {
 public:
  // The cache is not owned; the program's own by default.
  explicit ProgramObjectTitlesC(FFileManagerC* cache = nullptr) : cache_(cache) {}

  bool RetitlePage(const std::string& screenId, const std::string& title) override;
  bool RetitleFlow(const std::string& flowId, const std::string& title) override;
  bool RetitleFlowItems(const std::string& flowId, const std::string& objectId, const std::string& title) override;
  bool RetitleFlowItem(const std::string& flowId, int number, const std::string& title) override;

 private:
  FFileManagerC& Cache();

  FFileManagerC* cache_;
};
