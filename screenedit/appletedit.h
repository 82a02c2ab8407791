// The Java-applet dialog's rules, without a window: what the main class and archive fields show
// for a chosen file, the rows the variable grids open with, where the insert and delete buttons
// put the selection, which controls are enabled, the caption, and the check and assembly of the
// record at OK (with its messages through platform/ui).
#pragma once

#include <string>

#include "core/byterecords.h"
#include "core/strutil.h"
#include "screen/framehints.h"

// The caption for an applet answer area (option -1) and for an applet frame (option 0 or 1).
std::string AppletDialogCaption(int run_before_display);

// What the main class, archive box and archive field show for an archive path.
struct AppletArchiveFieldsC {
  bool set_main_class = false;  // false: the main class field keeps its text
  std::string main_class;
  std::string archive_text;
  bool archive_ticked = false;
  std::string class_path;  // a chosen ".class" or ".dll" file, held apart from the archive field
  friend bool operator==(const AppletArchiveFieldsC&, const AppletArchiveFieldsC&) = default;
};

// The fields for `path`: empty clears the archive; a ".class" or ".dll" file (any case) becomes the
// main class and the held class path, the archive cleared; any other file is an archive, shown
// without the course's common folder `common_folder` when it lies there, its name with ".class" as
// the main class.
AppletArchiveFieldsC ApplyAppletArchive(const std::string& path, const std::string& common_folder);

// The main class field is enabled exactly while the archive field holds text.
inline bool AppletMainClassEnabled(const std::string& archive_text) { return !archive_text.empty(); }

// The rows of a variable grid: the names of the list, a first-and-only "null" (no variables)
// giving none; every "null" name is left out.
StringList AppletVariableRows(const StringList& names);
// The row numbers of a variable grid's column 0: "1", "2", ...
StringList AppletRowNumbers(int rows);

// The row an insert button adds: after the selected row, or after the last one without a selection.
inline int AppletInsertRow(int selected_row, int rows) { return selected_row < 0 ? rows : selected_row + 1; }
// The row selected after deleting `deleted_row`: the same number, or the new last row; -1 when no
// row is left.
inline int AppletRowAfterDelete(int deleted_row, int rows_left) {
  return rows_left <= 0 ? -1 : (deleted_row < rows_left ? deleted_row : rows_left - 1);
}

// The dialog's controls as OK reads them.
struct AppletFormC {
  std::string main_class;
  bool archive_ticked = false;
  std::string archive_text;
  std::string class_path;
  std::string left, top, width, height;  // the number edits' texts
  DataUnitList parameters;               // every row of the parameter grid
  bool input_ticked = false;
  StringList input_rows;
  bool output_ticked = false;
  StringList output_rows;
  bool run_before_display_ticked = false;
};

// Where OK stopped: the control that takes the focus (0 when OK went through).
enum AppletFormField {
  kAppletFieldNone = 0,
  kAppletFieldMainClass = 1800,
  kAppletFieldArchive = 1801,
  kAppletFieldWidth = 1822,
  kAppletFieldHeight = 1823,
};

// The ".dll" question's text (CP932).
std::string AppletDllQuestion();

// OK: checks the form in order (main class not empty; a ".dll" main class asks its question, and
// Cancel stops; a width or height that holds a number must be at least 1, no number gives 1; a
// ticked archive is taken from the common folder when not absolute and must exist), showing the
// message of the first failure. On success fills `applet` (parameters only with both name and
// value; an input list of "null" for a ticked input box without rows) and `run_before_display`
// (1 ticked, 0 not) and returns kAppletFieldNone; otherwise returns the field that takes the focus
// and leaves both alone.
AppletFormField AcceptAppletForm(const AppletFormC& form, const std::string& common_folder, APPLET_INFO& applet,
                                 int& run_before_display);
