// What the new course dialog and the base screen size dialog decide, apart from their windows: the
// size list and how its items are read, the numbers of the digit-only edits, and the checks of the
// two OK buttons. The dialogs (course/gui) only show the values and call these; every refusal is
// shown here through the message table, so that a test sees the same boxes the author does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_ui.h"

// The items of the base screen size list, the last one ("その他") opening the size dialog.
const std::vector<std::string>& ScreenSizeItems();

// A size as the list's edit shows it: "%dx%d".
std::string FormatScreenSize(int width, int height);

// Reads a number typed into a digit-only edit: blanks around it allowed, full-width digits read as
// their half-width forms. False (value 0) for an empty or unreadable text or one too large for int.
bool ReadWholeNumber(const std::string& text, int& value);

// The OK of the base screen size dialog: true with both numbers when each reads and lies between 1
// and 9999; otherwise "MID_BaseScnSize_ValueRange" is shown and the dialog stays (false, the
// outputs untouched).
bool CheckBaseScreenSize(const std::string& width_text, const std::string& height_text, int& width,
                         int& height, platform::ui::OwnerWindow owner = nullptr);

// Runs the base screen size dialog: true with its size after OK, false for cancel.
using AskBaseScreenSizeFn = std::function<bool(int& width, int& height)>;

// A choice in the size list (`index` into ScreenSizeItems, -1 or beyond meaning none): the last
// item asks `ask_other`; any other item is read as "first run of digits, then the next"
// (ParseScreenSize). The size changes only when both numbers are above 0. Returns the text the
// list's edit then shows, always the stored size.
std::string ChooseScreenSizeItem(int index, const AskBaseScreenSizeFn& ask_other, int& width, int& height);

// Everything the new course dialog collects, in the order its callers pass them.
struct NEW_COURSE_INFO {
  std::string name;
  std::string directory;  // the folder that holds course folders
  int time = 0;           // learning time
  std::string edition;
  int width = 800;
  int height = 600;
  std::string summary;
  std::string author;
  std::string organisation;
  std::string organisation_id;
  std::string folder_name;  // the new course's folder
};

// What the OK of the new course dialog ends in.
enum class NewCourseCheck {
  kAccept,            // the dialog ends with OK
  kStay,              // a refusal was shown; the dialog stays as it is
  kStayOnFolderName,  // as kStay, and the folder name field gets the focus with its text selected
};

// The OK of the new course dialog over the texts as typed (`info` holds every other field as
// read; its directory and time are set from `directory_text` and `time_text` here). An empty name
// is refused; the directory loses one trailing separator, and a missing one is created (with every
// missing folder above it) only when the author says yes; a folder name that already exists there,
// the empty name included (the tested path is then the directory itself), is refused.
NewCourseCheck CheckNewCourse(NEW_COURSE_INFO& info, const std::string& directory_text, const std::string& time_text,
                              platform::ui::OwnerWindow owner = nullptr);
