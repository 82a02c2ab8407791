// The shared commands of the editing views that need more than the view itself: the start and end
// screens of a screen group, the evaluation-variable usage, the course copy, the environment and
// the style settings. They work on the course's files and open dialogs of course management and
// of the screen and learning-design editors, which all live above the views, so the views reach
// them through one installed implementation.
#pragma once

#include <string>

#include "core/commandids.h"

inline constexpr int kViewSharedCommands[] = {kCommandEditStartScreen, kCommandEditEndScreen, kCommandOpenStartScreen,
                                              kCommandOpenEndScreen,   kCommandVariableUsage, kCommandCourseCopy,
                                              kCommandEnvironment,     kCommandStyleSettings};

// True for the commands above.
bool IsViewSharedCommand(int command);

// What those commands need of the view that runs them.
class ViewCommandContextI {
 public:
  virtual ~ViewCommandContextI() = default;
  // The key of the view's document (a screen group's id in a flowchart view).
  virtual std::string GetDocumentKey() = 0;
  // Marks the view's document modified; nothing without a document.
  virtual void SetDocumentModified() = 0;
  // Opens the file as a document of the program, its type chosen by the file; true when a document
  // was opened.
  virtual bool OpenDocumentFile(const std::string& path) = 0;
};

class ViewSharedCommandsI {
 public:
  virtual ~ViewSharedCommandsI() = default;
  // False while a command cannot run at all (the dialog it opens is not part of the program yet);
  // its menu item is then shown disabled.
  virtual bool IsCommandAvailable(int command) = 0;
  // Runs one of the commands for the view; false for a number that is none of them.
  virtual bool RunCommand(int command, ViewCommandContextI& view) = 0;
};

// Installs the implementation (not owned; null removes it) and returns the one before.
ViewSharedCommandsI* SetViewSharedCommands(ViewSharedCommandsI* commands);
ViewSharedCommandsI* GetViewSharedCommands();
