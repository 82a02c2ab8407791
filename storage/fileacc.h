// The files of a course that editors change in memory: a screen group's flow file and, per screen,
// its learning-control file "frame.scn", its page "text.html" and its message file "kr.msg". Each
// is an object of a kind derived from DFileAccC that knows its id, where its file lies and whether
// it was changed; the objects are shared through the cache of storage/filemanager.h.
#pragma once

#include <string>

// Kinds of course-object files, as DFileAccC::GetKind returns them.
enum CourseFileKind : int {
  kFileKindFlow = 1,     // "<id>.flw" in the course folder
  kFileKindControl = 2,  // "<id>\frame.scn"
  kFileKindPage = 3,     // "<id>\text.html"
  kFileKindMessage = 4,  // "<id>\kr.msg"
};

// Where the files of a course lie. The course manager answers it for its current course; a file
// cache and the objects it makes are given the one they work for.
class CourseFolderSourceI {
 public:
  // The current course folder with a trailing "\"; "" when no course is open.
  virtual std::string GetCourseFolderPath() const = 0;

 protected:
  ~CourseFolderSourceI() = default;
};

// The course folder a file without a folder of its own lies in: the folder of `course`, else the
// current course of the settings environment; "" when neither knows one.
std::string CurrentCourseFolder(const CourseFolderSourceI* course);

// The name of a kind's file relative to the course folder, built from an id's first 8 characters
// ("" for an empty id or an unknown kind).
std::string RelativeFileName(int kind, const std::string& id);

// The three operations every course-object file offers.
class DVFileAccC {
 public:
  virtual int GetKind() const = 0;
  // Reads the file named by the full path; true on success.
  virtual bool Load() = 0;
  // Writes the file named by the full path; true on success.
  virtual bool Save() = 0;

 protected:
  ~DVFileAccC() = default;
};

class DFileAccC : public DVFileAccC {
 public:
  DFileAccC() = default;
  virtual ~DFileAccC() = default;
  DFileAccC(const DFileAccC&) = delete;
  DFileAccC& operator=(const DFileAccC&) = delete;

  virtual bool IsModified() const { return modified_; }
  virtual void ClearModified() { modified_ = false; }
  void SetModified() { modified_ = true; }

  // A path whose folder part replaces the current course folder when the file path is built (for
  // reading a file of another course on a temporary object); "" for the current course.
  void SetFolder(const std::string& path) { folder_ = path; }

  // The course manager whose current course folder the file lies in (not owned). Without one (the
  // start) it is the current course of the settings environment, which the program's start-up
  // wires to its course manager; without that either there is no course folder and only a full
  // path (SetFullPath, SetFolder) names the file.
  void SetCourse(const CourseFolderSourceI* course) { course_ = course; }
  const CourseFolderSourceI* GetCourse() const { return course_; }

  // Stores the id as given and rebuilds the file's names: the relative name is the id's first 8
  // characters with the kind's suffix, the full path the base folder (the folder part of the
  // folder member, else the current course folder) as spelled there, followed by the relative
  // name in lower case. An empty id empties both names.
  void SetId(const std::string& id);
  std::string GetId() const { return id_; }

  // Stores an explicit full path as given (the file system finds it case aside when it is not
  // spelled as on disk); the id and the relative name stay.
  void SetFullPath(const std::string& path);

  // The full path when `full`, else the relative name.
  std::string GetFileName(bool full) const { return full ? full_path_ : relative_name_; }

  // Creates the folder of the full path with every missing folder above it.
  bool CreateFolder() const;

  // False for an empty full path, else whether a file or folder exists there.
  bool Exists() const;

  // True when the kind already showed the user why its last save failed, so the cache need not
  // report that failure again.
  bool SaveFailureShown() const { return save_failure_shown_; }

 protected:
  void SetSaveFailureShown(bool shown) { save_failure_shown_ = shown; }

 private:
  std::string folder_;
  const CourseFolderSourceI* course_ = nullptr;
  bool modified_ = false;
  std::string id_;
  std::string full_path_;
  std::string relative_name_;
  bool save_failure_shown_ = false;
};
