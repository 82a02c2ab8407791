// Where the program finds its own folders and the user's on Linux. One mapping for the whole
// program:
//
//   installation tree  <root>/bin      the program folder: the programs and the data files kept
//                                      beside them (never a "vtnedit.ini")
//                      <root>/system   the system folder (templates, guideline folders, player)
//                      <root>/user     the user folder
//                      <root>/share    the all-users application-data folder; holds the seed
//                                      "yelvo" settings tree
//   user's application data   $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute;
//                             the per-user settings folder is its "yelvo"
//   per-user program overlay  "bin" in the per-user settings folder: whatever the program would
//                             write into its program folder goes there, so that an installation
//                             that only root may write works for every user and one user's
//                             choice (a control-button template) leaves the others' alone
//   user's profile folder     the home folder ($HOME, else the password database); this is what
//                             "%USERPROFILE%" in a settings value stands for
//   user's documents/desktop  the XDG user folders (XDG_DOCUMENTS_DIR, XDG_DESKTOP_DIR,
//   and pictures              XDG_PICTURES_DIR in user-dirs.dirs of the application-data
//                             folder); without an entry the documents and pictures folders are
//                             the home folder and the desktop ~/Desktop
//
// The build tree has the same layout as an installation, so the program runs from the build.
// Every result is an internal path (CP932, "\" separators) without a trailing separator unless
// said otherwise; "" when the folder cannot be determined or its name has no CP932 form.
#pragma once

#include <string>

namespace platform::fs {

// The full path of the running program's executable.
std::string GetModulePath();

// The program folder, with a trailing separator.
std::string GetProgramFolder();

std::string UserProfileFolder();
std::string UserAppDataFolder();
std::string UserDocumentsFolder();
std::string UserDesktopFolder();
// The user's pictures folder (XDG_PICTURES_DIR); the home folder without an entry.
std::string UserPicturesFolder();

// The per-user program overlay ("yelvo\bin" in the user's application-data folder), with a
// trailing separator; "" when the application-data folder cannot be determined. Nothing is
// created: the writer makes the folder on its first write.
std::string ProgramOverlayFolder();

// Where a data file of the program folder is read: `name` (relative to the program folder, "\"
// separators allowed) in the overlay when it exists there, else in `program_folder` (the
// installation's program folder, with or without a trailing separator; "" means GetProgramFolder).
// A file found in neither gives the installation's path, so that its absence is reported there.
// Programs are never looked up this way: nothing is run from a folder that templates are copied
// into.
std::string ProgramDataFile(const std::string& name, const std::string& program_folder = "");

// Reads one line of an XDG user-dirs file. True when the line assigns `key` (for example
// "XDG_DOCUMENTS_DIR"); `native` then receives the value as a native path, "$HOME" at its start
// replaced by `home`. Values are double-quoted; a value that is not a quoted absolute or
// "$HOME"-relative path gives false.
bool ParseUserDirsLine(const std::string& line, const std::string& key, const std::string& home,
                       std::string& native);

}  // namespace platform::fs
