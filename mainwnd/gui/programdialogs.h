// The program's one implementation of the dialogs that the views' shared commands open. Start-up
// hands it to the shared commands; without it their menu items stay disabled.
#pragma once

#include "course/sharedcommands.h"

class ProgramDialogsC : public SharedCommandDialogsI {
 public:
  // The evaluation-variable usage sheet over the application's top window, on a copy of `usage`.
  bool RunVariableUsageDialog(DataUnitList& usage, const std::string& title) override;
  // The course copy dialog over the application's top window, starting in `start_folder`.
  void RunCourseCopyDialog(const std::string& start_folder) override;
  // The environment settings dialog over the application's top window.
  void RunEnvironmentDialog() override;
  // The style dialog over the application's top window, on a copy of `styles`.
  bool RunStyleDialog(StyleTable& styles) override;
};
