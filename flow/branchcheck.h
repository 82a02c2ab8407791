// The flow library's answer to whether a screen's flow item branches, for the editing of a
// screen's properties (core/screenbranchcheck.h): read from the screen group's flow file in the
// course-object file cache.
#pragma once

#include <string>

#include "core/screenbranchcheck.h"

class FlowBranchCheckC : public ScreenBranchCheckI {
 public:
  bool IsBranchingScreen(const std::string& flow_id, const std::string& screen_id, int& item_id) override;
};
