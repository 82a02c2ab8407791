// Whether a screen's flow item branches, asked by the editing of a screen's properties and answered
// by the flowchart editor, which reads the flow file: the program's start-up installs the answer,
// so that screens never read flow files and the flowchart editor needs nothing of the screens.
#pragma once

#include <string>

// Whether a screen's flow item in its screen group branches.
class ScreenBranchCheckI {
 public:
  virtual ~ScreenBranchCheckI() = default;
  // True when the item named `screen_id` in screen group `flow_id` has a line of its own, or the
  // item before it on its line is a screen or branch whose branch data is set. The flow item's
  // id goes to `item_id` (0 when not found).
  virtual bool IsBranchingScreen(const std::string& flow_id, const std::string& screen_id, int& item_id) = 0;
};

// Installs the answer (not owned; null removes it) and returns the one before.
ScreenBranchCheckI* SetScreenBranchCheck(ScreenBranchCheckI* check);
ScreenBranchCheckI* GetScreenBranchCheck();
