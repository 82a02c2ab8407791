// The shared commands of the editing views that need more than the view itself: the start and end
// screens of a screen group, the evaluation-variable usage, the course copy, the environment and
// the style settings. They work on the course's files and open dialogs of course management and
// of the screen and learning-design editors, which all live above the views, so the views reach
// them through one installed implementation.
#pragma once

#include <string>

// Command numbers of those commands (the menu ids of both document types).
enum : int {
  VCMD_EDIT_START_SCREEN = 32660,      // open the start screen, making it when missing
  VCMD_EDIT_END_SCREEN = 32664,        // the same for the end screen
  VCMD_OPEN_START_SCREEN = 32672,      // open the existing start screen
  VCMD_OPEN_END_SCREEN = 32673,        // open the existing end screen
  VCMD_VARIABLE_USAGE = 32778,         // "評価変数の使用目的"
  VCMD_COURSE_COPY = 33200,            // "教材のｺﾋﾟｰ..."
  VCMD_ENVIRONMENT = 33201,            // "環境設定/ﾕｰｻﾞ設定..."
  VCMD_STYLE_SETTINGS = 33203,         // "ｽﾀｲﾙ設定..."
};

inline constexpr int kViewSharedCommands[] = {VCMD_EDIT_START_SCREEN, VCMD_EDIT_END_SCREEN, VCMD_OPEN_START_SCREEN,
                                              VCMD_OPEN_END_SCREEN,   VCMD_VARIABLE_USAGE,  VCMD_COURSE_COPY,
                                              VCMD_ENVIRONMENT,       VCMD_STYLE_SETTINGS};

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
