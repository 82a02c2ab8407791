// The program-wide settings environment: the editor settings file "vtnedit.ini" beside the
// application profile, the recent-course list, folders by kind, the current course's folder and
// header values, and the other objects that hold the editor's settings (the screen property
// defaults, the editor profile and the default text format). Used on the GUI thread only.
#pragma once

#include <memory>
#include <string>

#include "core/editprofile.h"
#include "core/screendefaults.h"

// What the environment needs to know of the current course. The course manager, which lives in
// a later layer, registers itself through AppEnvManC::SetCourseAccess; without it no course is open.
class CourseAccessI {
 public:
  virtual ~CourseAccessI() = default;
  // The current course folder with a trailing separator; "" when no course is open.
  virtual std::string GetCourseFolderPath() = 0;
  // A value of the current course's "course.cap"; "" when no course is open.
  virtual std::string GetCapString(const std::string& section, const std::string& key,
                                   const std::string& def) = 0;
};

// The installation root for a program folder: its parent with a trailing separator (the text up
// to and including the second-to-last "\"), or the program folder itself when it has no parent.
std::string InstallationRoot(const std::string& programFolder);

// Width and height from a "SCREEN" value such as "1024x768": the leading digits, then the next
// run of digits after whatever separates them. A missing number gives 0; a number too large for
// an int gives the largest int.
void ParseScreenSize(const std::string& value, int* width, int* height);

class AppEnvManC {
 public:
  AppEnvManC();
  ~AppEnvManC();
  AppEnvManC(const AppEnvManC&) = delete;
  AppEnvManC& operator=(const AppEnvManC&) = delete;

  // ---- "vtnedit.ini", in the folder of the application profile --------------------------------
  // The settings file's full path; "" when no settings folder was found.
  std::string GetIniPath() const;
  // A value of the settings file, whole however long. The folder keys get every "%USERPROFILE%"
  // replaced by the user's home folder. A missing settings file shows "MID_FileAcc_notExist" with
  // its path (on every access) and gives "".
  std::string GetIniString(const std::string& section, const std::string& key);
  // Writes one value unchanged (an empty value deletes the key). The settings file is never
  // created: a missing one shows "MID_FileAcc_notExist"; a file that cannot be written shows
  // "MID_FileAcc_cannotMake". False in both cases, the file then unchanged.
  bool WriteIniString(const std::string& section, const std::string& key, const std::string& value);
  std::string GetDefaultObjDir();
  void SetDefaultObjDir(const std::string& folder);

  // ---- Recent courses: at most four folders, newest first, in the profile ----------------------
  std::string GetRecentCourse(int index);
  void SetRecentCourse(int index, const std::string& folder);
  void RemoveRecentCourse(int index);
  void AddRecentCourse(const std::string& folder);
  // Removes every entry whose folder holds no "course.cap"; the later entries move up.
  void PruneRecentCourses();

  // ---- Folders and course files ----------------------------------------------------------------
  // Kind 0 (and any kind outside 1 to 6) the installation root, 1 its "system\", 2 its "user\",
  // 3 the program folder, 4 the current course folder, 5 its "common\", 6 the other-course folder
  // as stored. Every folder but 6 ends in a separator; "" when it cannot be determined.
  std::string GetPath(int kind);
  // The current course folder + sub-path + "\"; "" for an empty sub-path or no open course.
  std::string GetCourseSubFolder(const std::string& subPath);
  // 0 "course.cap", 1 "course.krm", 2 "outline.txt" in the current course folder; "" otherwise.
  std::string GetCourseFile(int kind);
  void SetOtherCourseFolder(const std::string& folder) { otherCourseFolder_ = folder; }
  // The course manager's hook (not owned); null when there is none.
  void SetCourseAccess(CourseAccessI* access) { course_ = access; }

  // [COMMON] "SCREEN" of the current "course.cap" (default "800x600"); outputs may be null.
  void GetScreenSize(int* width, int* height);

  // ---- The objects that hold the editor's settings ---------------------------------------------
  ScnPropManC* GetScnPropMan() { return scnPropMan_.get(); }
  EditProfileC* GetEditProfile() { return editProfile_.get(); }
  CommFormC& GetCommForm() { return commForm_; }
  // Writes the profile sections "Edit" and then "Font"; the application calls this on its
  // orderly exit. False when either could not be written.
  bool SaveProfileSections();

  void GetGrid(int* x, int* y, COLORREF* color) const;
  void SetGrid(int x, int y, COLORREF color);
  int GetHandleMode() const;
  void SetHandleMode(int mode);
  // The selection-handle size in pixels: mode 2 gives 5, mode 3 gives 7, any other 3.
  int GetHandleSize() const;
  // Print margins in tenths of a millimetre; outputs may be null.
  void GetPrintMargins(int* top, int* bottom, int* left, int* right) const;

 private:
  CommFormC commForm_;
  std::string otherCourseFolder_;
  std::unique_ptr<EditProfileC> editProfile_;
  std::unique_ptr<ScnPropManC> scnPropMan_;
  int marginTop_ = 150;
  int marginBottom_ = 150;
  int marginLeft_ = 250;
  int marginRight_ = 150;
  CourseAccessI* course_ = nullptr;
};

// The one settings environment of the program, built on first use.
AppEnvManC& GetAppEnv();
