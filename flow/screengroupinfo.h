// The screen documents' view of the screen groups, answered from the flow files of the current
// course: the title a start or end screen is named after. The program's start-up installs it.
#pragma once

#include <string>

#include "core/screengroups.h"

class FlowCourseEnv;

class FlowScreenGroupInfoC : public ScreenGroupInfoI {
 public:
  // `env` (not owned) reads the flow files; the program's own by default.
  explicit FlowScreenGroupInfoC(FlowCourseEnv* env = nullptr) : env_(env) {}
  // The title of the screen group's flow file; false when the flow file cannot be had.
  bool GetScreenGroupTitle(const std::string& flow_id, std::string& title) override;

 private:
  FlowCourseEnv* env_;
};
