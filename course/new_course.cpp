/*
 * Decides what the new course and screen size dialogs accept, turning typed text into values and
 * showing a message for input it refuses. The screen size passes as text between the list and a
 * width and height: a choice is parsed or asked for, checked, stored and formatted again. The
 * final check fills in the directory and time of the caller's record before testing the folders,
 * so these stay changed even after a refusal.
 */
#include "course/new_course.h"

#include <cstdio>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

constexpr int kLargestScreenSide = 9999;

}  // namespace

const std::vector<std::string>& ScreenSizeItems() {
  static const std::vector<std::string> items = {"120x160", "320x240",  "640x480",
                                                 "800x600", "1024x768", Sjis("その他")};
  return items;
}

std::string FormatScreenSize(int width, int height) {
  // Two 32-bit numbers take at most 11 characters each, so with the "x" and the terminator 24
  // bytes are enough.
  char text[32];
  std::snprintf(text, sizeof text, "%dx%d", width, height);
  return text;
}

bool ReadWholeNumber(const std::string& text, int& value) {
  // Zeroed before parsing, so a caller that ignores the result still gets 0 for unreadable text.
  value = 0;
  int read = 0;
  if (!ParseFixedPoint(DigitsToHalfWidth(text), read, 0)) return false;
  value = read;
  return true;
}

bool CheckBaseScreenSize(const std::string& width_text, const std::string& height_text, int& width,
                         int& height, platform::ui::OwnerWindow owner) {
  // Parsed into locals so that a good width with a bad height, such as 640 and 0, changes neither
  // output.
  int w = 0, h = 0;
  const bool read = ReadWholeNumber(width_text, w) && ReadWholeNumber(height_text, h);
  if (!read || w < 1 || w > kLargestScreenSide || h < 1 || h > kLargestScreenSide) {
    ShowMessage("MID_BaseScnSize_ValueRange", nullptr, owner);
    return false;
  }
  width = w;
  height = h;
  return true;
}

std::string ChooseScreenSizeItem(int index, const AskBaseScreenSizeFn& ask_other, int& width, int& height) {
  const std::vector<std::string>& items = ScreenSizeItems();
  const int count = static_cast<int>(items.size());
  if (index >= 0 && index < count) {
    int w = 0, h = 0;
    bool chosen = false;
    // The asking item is known by its position alone, so new sizes must go before it in the list.
    if (index == count - 1) {
      chosen = ask_other && ask_other(w, h);
    } else {
      ParseScreenSize(items[static_cast<size_t>(index)], &w, &h);
      chosen = true;
    }
    if (chosen && w > 0 && h > 0) {
      width = w;
      height = h;
    }
  }
  return FormatScreenSize(width, height);
}

NewCourseCheck CheckNewCourse(NEW_COURSE_INFO& info, const std::string& directory_text, const std::string& time_text,
                              platform::ui::OwnerWindow owner) {
  if (info.name.empty()) {
    ShowMessage("MID_Create_notExistName", nullptr, owner);
    return NewCourseCheck::kStay;
  }
  info.directory = RemoveTrailingSeparator(directory_text);
  ReadWholeNumber(time_text, info.time);
  if (!FolderExists(info.directory)) {
    const std::string shown = platform::fs::ToUserPath(info.directory);
    if (ShowMessage("MID_Create_notExistDir", &shown, owner) != platform::ui::IDYES) return NewCourseCheck::kStay;
    // An empty directory cannot be made, so even after a yes it ends in the failure message.
    if (info.directory.empty() || !MakeFolder(info.directory)) {
      ShowMessage("MID_Create_cannotMakeDir", &shown, owner);
      return NewCourseCheck::kStay;
    }
  }
  if (FileExists(info.directory + "\\" + info.folder_name)) {
    ShowMessage("MID_Create_existSameName", nullptr, owner);
    return NewCourseCheck::kStayOnFolderName;
  }
  return NewCourseCheck::kAccept;
}
