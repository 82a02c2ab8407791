// The program-wide settings environment: the editor settings file "vtnedit.ini" beside the
// application profile, the recent-course list, folders by kind, the current course's folder and
// header values, and the other objects that hold the editor's settings (the screen property
// defaults, the editor profile and the default text format). Used on the GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/editprofile.h"
#include "core/fontlist.h"
#include "core/gdicache.h"
#include "core/screendefaults.h"

class AppEnvManC;
class MLManagerC;
struct TAG_NODE;

// One school kind of the curriculum guidelines: its id and its name.
struct GUIDANCE_SCHOOL {
  std::string id;
  std::string name;
};

// What the environment needs to know of the current course and what its course operations ask
// of it. The course manager lives in a later layer; the program's start-up installs its
// implementation through AppEnvManC::SetCourseAccess; without one no course is open. Only the first two are
// required: every other operation answers as "no course open" (empty, false, nothing written)
// until an implementation overrides it, so a stand-in that only knows a folder and its values
// needs nothing more.
class CourseAccessI {
 public:
  virtual ~CourseAccessI() = default;
  // The current course folder with a trailing separator; "" when no course is open.
  virtual std::string GetCourseFolderPath() = 0;
  // A value of the current course's "course.cap"; "" when no course is open.
  virtual std::string GetCapString(const std::string& section, const std::string& key,
                                   const std::string& def) = 0;

  // A new empty course folder "c%07d" under the root; "" when none can be made.
  virtual std::string CreateCourseFolder(const std::string& root);
  // Makes the course of that course.cap current ("" closes it); false when it cannot be opened.
  virtual bool OpenCourse(const std::string& capPath);
  // [COMMON] COURSE of that course.cap, "" meaning the current course.
  virtual std::string GetCourseTitle(const std::string& capPath);
  // The current course.cap path as stored; "" when no course is open.
  virtual std::string GetCourseCapPath();
  // A new id of a course object of that kind; "" when none can be made.
  virtual std::string NewObjectId(int kind);
  // The base path (no extension) of the next media file of a screen folder; "" when none.
  virtual std::string NewObjectFileBase(const std::string& screenId);
  // False when the value did not reach the file (no course, or the file could not be written).
  virtual bool WriteCapString(const std::string& section, const std::string& key, const std::string& value);
  // The course's change flag.
  virtual void SetCourseChanged(bool changed);
  virtual bool IsCourseChanged();
  // The course-jump table of [succeed], as AppEnvManC's forwarders of the same names describe it.
  virtual bool CopySucceedEntry(const std::string& fromId, const std::string& toId);
  virtual bool SetSucceedValue1(const std::string& id, const std::string& value);
  // Each given output receives the entry's value, or "".
  virtual void GetSucceedValues(const std::string& id, std::string* value1, std::string* value2);
  // The number of listed ids it handled.
  virtual int WriteSucceedEntries(const std::vector<std::string>& ids);
  // Saves and empties the course-object cache, then closes the course; false (the course staying
  // open) when an object could not be saved.
  virtual bool CloseCourse();
};

// The curriculum guideline reader. The guidelines are XML read by the markup engine, which lives in
// a later layer; the program installs its reader with SetGuidanceReader at start-up. Each method
// answers the AppEnvManC method of the same purpose (see there); `env` supplies the settings that
// name the configured guideline folder ([SYSTEM] GuidancePath). The reader owns the one cached index
// document.
class GuidanceReaderI {
 public:
  virtual ~GuidanceReaderI() = default;
  virtual MLManagerC* LoadIndex(AppEnvManC& env, const std::string& folder) = 0;
  virtual void FreeIndex() = 0;
  virtual void ListSchools(AppEnvManC& env, std::vector<GUIDANCE_SCHOOL>& list, const std::string& folder) = 0;
  virtual TAG_NODE* FindSubject(AppEnvManC& env, MLManagerC* document, const std::string& country,
                                const std::string& school, int subject) = 0;
  virtual void GetDetails(AppEnvManC& env, const std::string& country, const std::string& school, int subject,
                          int field, int detail, int detail2, int detail3, std::string& school_name,
                          std::string& subject_name, std::string& field_name, std::string& detail_contents,
                          std::string& detail2_contents, std::string& detail3_contents) = 0;
  virtual std::string GetEnforcement(AppEnvManC& env, const std::string& folder) = 0;
  virtual std::string GetSchoolEnforcement(AppEnvManC& env, const std::string& folder, const std::string& school) = 0;
};

// The guideline reader of every environment of the process (not owned); null, the start, means
// nothing can be loaded. SetGuidanceReader returns the previous one.
GuidanceReaderI* GetGuidanceReader();
GuidanceReaderI* SetGuidanceReader(GuidanceReaderI* reader);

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
  CourseAccessI* GetCourseAccess() const { return course_; }

  // ---- The current course: forwarders onto the installed course access (appenv_course.cpp) ----
  // Without one they answer as when no course is open: "", false, 0, and nothing is written.
  // A new empty course folder "c%07d" under the root; "" when none can be made.
  std::string CreateCourseFolder(const std::string& root);
  // Makes the course of that course.cap current ("" closes it); false when it cannot be opened.
  bool OpenCourseFolder(const std::string& capPath);
  // [COMMON] COURSE of that course.cap, "" meaning the current course.
  std::string GetCourseTitle(const std::string& capPath);
  // The current course.cap path as stored; "" when no course is open.
  std::string GetCourseFolderName();
  // True when the course.cap path is the current one (case aside); with "" when any is open.
  bool IsCurrentCourse(const std::string& capPath);
  // A new id: 0 screen "d%07d", 1 screen group "f%07d", 2 branch "B%07d", 3 course jump "C%07d".
  std::string NewObjectId(int kind);
  // The base path (no extension) of the next media file "obj%05d" of a screen folder.
  std::string NewObjectFileBase(const std::string& screenId);
  // A value of the current course.cap; "" (not the default) when no course is open.
  std::string GetCapString(const std::string& section, const std::string& key, const std::string& def);
  // Writes a value of the current course.cap; false when no course is open or the file could not
  // be written (nothing is shown: the caller reports it).
  bool WriteCapString(const std::string& section, const std::string& key, const std::string& value);
  // The course's change flag, set by documents that saved something.
  void SetCourseDirty();
  bool IsCourseDirty();
  // Course jumps of [succeed]: copy one entry to another id, set its target (value 1), read its
  // target and carried variables (value 2), write the listed entries.
  bool CopySucceedEntry(const std::string& fromId, const std::string& toId);
  bool SetSucceedValue1(const std::string& id, const std::string& value);
  void GetSucceedValues(const std::string& id, std::string* value1, std::string* value2);
  int WriteSucceedEntries(const std::vector<std::string>& ids);
  // Saves and empties the course-object cache, then closes the course. When an object could not
  // be saved, it stays cached and the course stays open (false), so that nothing is lost.
  bool CloseCourse();

  // ---- Curriculum guidelines: forwarders onto the installed guideline reader (appenv_course.cpp) -
  // Without one nothing is loaded: null, empty lists and texts.
  // The index "Guidance.xml" of a guideline folder. An empty folder gives the document loaded
  // last, or loads the one of [SYSTEM] "GuidancePath"; a folder always loads anew. The one cached
  // document is owned here; null when nothing can be loaded (nothing is reported).
  MLManagerC* LoadGuidance(const std::string& folder);
  // Drops the cached index, so that the next request loads it again.
  void FreeGuidance();
  // The schools of country "jp" that have a name, in document order.
  void ListGuidanceSchools(std::vector<GUIDANCE_SCHOOL>& list, const std::string& folder);
  // Loads the subject file of that school and subject number (the index names it) into the
  // caller's document and returns its "subject" element there; null when anything is missing.
  TAG_NODE* FindGuidanceNode(MLManagerC* document, const std::string& country, const std::string& school,
                             int subject);
  // The names and contents of a subject's field and details; every output empty when not found,
  // the deeper ones empty when a level above has no contents.
  void GetGuidanceDetails(const std::string& country, const std::string& school, int subject, int field, int detail,
                          int detail2, int detail3, std::string& school_name, std::string& subject_name,
                          std::string& field_name, std::string& detail_contents, std::string& detail2_contents,
                          std::string& detail3_contents);
  // The enforcement date of country "jp" of a guideline, or of its first school of that id (case
  // aside; "" matches every school) that has one; "" when missing.
  std::string GetEnforcement(const std::string& folder);
  std::string GetSchoolEnforcement(const std::string& folder, const std::string& school);

  // [COMMON] "SCREEN" of the current "course.cap" (default "800x600"); outputs may be null.
  void GetScreenSize(int* width, int* height);

  // ---- The objects that hold the editor's settings ---------------------------------------------
  ScnPropManC* GetScnPropMan() { return scnPropMan_.get(); }
  EditProfileC* GetEditProfile() { return editProfile_.get(); }
  CommFormC& GetCommForm() { return commForm_; }
  // Writes the profile sections "Edit" and then "Font"; the application calls this on its
  // orderly exit. False when either could not be written.
  bool SaveProfileSections();

  // The installed-font list and the shared pens, brushes and editor cursors.
  FontListC& GetFontList() { return FontListC::Instance(); }
  const platform::gfx::Pen* GetPen(int style, int width, COLORREF color) {
    return GdiObjCacheC::Instance().GetPen(style, width, color);
  }
  const platform::gfx::Brush* GetBrush(int style, COLORREF color) {
    return GdiObjCacheC::Instance().GetBrush(style, color);
  }
  auto GetCursor(int index) { return GdiObjCacheC::Instance().GetCursor(index); }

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
