// What a screen needs to know of the screen group it belongs to, without reading flow files
// itself: the flow library answers through this interface, which the program's start-up installs,
// so the screen documents never depend on the flowchart code and tests give their own answers.
#pragma once

#include <string>

class ScreenGroupInfoI {
 public:
  virtual ~ScreenGroupInfoI() = default;
  // The title of the screen group `flow_id` ("f" and digits); false when it cannot be had (no flow
  // file, no course).
  virtual bool GetScreenGroupTitle(const std::string& flow_id, std::string& title) = 0;
};

// Installs `info` (not owned; null removes it) and returns the one before.
ScreenGroupInfoI* SetScreenGroupInfo(ScreenGroupInfoI* info);
// The installed interface; null when none is.
ScreenGroupInfoI* GetScreenGroupInfo();
