// The shared commands of the editing views (and the main window's own copy and environment
// entries): the start and end screens of a screen group, the evaluation-variable usage, the course
// copy, the environment and the style settings, with the dialogs they open behind one interface.
#pragma once

#include <string>

#include "core/byterecords.h"
#include "core/viewcommands.h"
#include "markup/screenfiles/charstyle.h"

// The dialogs those commands open. They belong to course management and to the screen and
// learning-design editors; each runs modally over the active window.
class SharedCommandDialogsI {
 public:
  virtual ~SharedCommandDialogsI() = default;
  // The evaluation-variable usage sheet, one page per variable letter, over a copy of `usage`;
  // on OK (true) `usage` holds the sheet's records.
  virtual bool RunVariableUsageDialog(DataUnitList& usage, const std::string& title) = 0;
  // The course copy dialog, starting in `start_folder`; it does its work itself.
  virtual void RunCourseCopyDialog(const std::string& start_folder) = 0;
  // The environment settings dialog; it does its work itself.
  virtual void RunEnvironmentDialog() = 0;
  // The style dialog over a copy of `styles`; on OK (true) `styles` holds the edited table.
  virtual bool RunStyleDialog(StyleTable& styles) = 0;
};

// Opens the start (`start`) or end screen of the screen group named by the view's key. With
// `make_when_missing` a missing page is made first (and the flowchart document marked modified);
// after a successful open the course tree is rebuilt. Without it only an existing page is opened.
void EditSpecialScreen(ViewCommandContextI& view, bool start, bool make_when_missing);

// The evaluation-variable usage of the course's main screen group through the usage sheet; the
// flow file is marked modified only when the records changed. Nothing without a main screen
// group or its flow file.
void EditVariableUsage(SharedCommandDialogsI& dialogs);

// The course's style table through the style dialog: on OK the table is written into the course
// and the text-format bar refills its style list. A table that cannot be written is reported.
void EditStyleSettings(SharedCommandDialogsI& dialogs);

// The course copy dialog, starting in the default course folder. With `save_first` the main window
// first saves the course (asking); when it answers 0 there is no dialog.
void CopyCourse(SharedCommandDialogsI& dialogs, bool save_first);

// The installed implementation of the views' shared commands; the dialogs are the program's
// (none until they are given).
class SharedCommandsC : public ViewSharedCommandsI {
 public:
  explicit SharedCommandsC(SharedCommandDialogsI* dialogs = nullptr) : dialogs_(dialogs) {}
  void SetDialogs(SharedCommandDialogsI* dialogs) { dialogs_ = dialogs; }

  bool IsCommandAvailable(int command) override;
  bool RunCommand(int command, ViewCommandContextI& view) override;
  // The main window's own entries, used when no document window is active: the course copy
  // without the save question and the environment dialog. False for other commands.
  bool RunMainWindowCommand(int command);

 private:
  SharedCommandDialogsI* dialogs_;
};
