// The course manager: which course is open (by the full path of its "course.cap"), that file's
// values and its course-jump table (section [succeed]), new course folders, the ids of new course
// objects (screens "d%07d", screen groups "f%07d", branches "B%07d", course jumps "C%07d") and the
// numbers of new media files in a screen folder ("obj%05d"), each unique within the course.
// GUI thread only. Failures give empty results; nothing here shows a message.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/idpool.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "storage/fileacc.h"

// The media-file numbers of one screen folder.
struct OBJFILE_INFO {
  std::string folder;  // as the caller passed it
  IDObjC pool{99999, 1};
};

// One course jump of [succeed]: key "C%07d" = target + ":" + carried variables.
struct SUCCEED_INFO {
  std::string key;
  std::string target;     // the folder name of the target course, beside the current course
  std::string variables;  // the learning variables carried over; "all" by default
};

class MaterialManC : public CourseFolderSourceI {
 public:
  // Fills a list with the upper-cased ids of the course jumps that still exist in the course; the
  // program's start-up installs one over the course's screen groups (flow/coursejumps.h).
  using CourseJumpCollector = std::function<void(StringList& ids)>;

  MaterialManC() = default;
  virtual ~MaterialManC() = default;
  MaterialManC(const MaterialManC&) = delete;
  MaterialManC& operator=(const MaterialManC&) = delete;

  // A new empty course folder root\c%07d with the lowest number not taken; "" when a folder
  // cannot be created for another reason than an existing name, or no number is left.
  std::string CreateCourseFolder(const std::string& root);

  // Makes the course of that course.cap path current: leaving the old one first prunes its
  // course-jump table when it changed, then the pools, branch numbers and jump entries are
  // dropped and the new table is read. "" closes the course. False (no course current) when the
  // file is missing, cannot be read or is not a settings file.
  bool SetCourseFolder(const std::string& cap_path);
  // The course.cap path of the current course; "" when none is open.
  std::string GetCourseFolder() const { return course_file_; }
  // The current course folder with a trailing "\"; "" when none is open.
  std::string GetCourseFolderPath() const override;
  // [COMMON] COURSE of that course.cap ("" means the current course's); "" when there is neither.
  std::string GetCourseTitle(const std::string& cap_path) const;
  // One value of the current course.cap; "" (not the default) and no write when no course is open.
  std::string GetCapString(const std::string& section, const std::string& key, const std::string& def) const;
  // False when no course is open or the file could not be written.
  bool WriteCapString(const std::string& section, const std::string& key, const std::string& value);

  // Set by the documents after they saved something; read when the course closes.
  void SetChanged(bool changed) { changed_ = changed; }
  bool IsChanged() const { return changed_; }

  // A new id: 0 screen, 1 screen group, 2 branch, 3 course jump; "" for another kind, without an
  // open course or when none is free. Screen and screen-group ids are unique against the disk
  // only, so the caller creates the folder or file before asking again.
  std::string NewId(int kind);
  // Registers a branch number that a flow file uses.
  void AddBranchNumber(int number) { branch_numbers_.insert(number); }

  // Fills the list with the lower-cased names of the course objects in the course folder (folders
  // and the titles of ".flw" files whose id class is not 7).
  void ListCourseNames(StringList& list) const;
  // Empties the list and appends the names of the folders (`folders`) or the files the wildcard
  // path finds.
  void ListFolderEntries(bool folders, const std::string& wildcard_path, StringList& list) const;

  // Gives the screen folder a media-number pool holding the numbers of its "obj*" files.
  void ScanObjectFolder(const std::string& folder);
  // The next media number of the folder; 0 without an open course or when the pool is full.
  int NewObjectNumber(const std::string& folder);
  // Course folder + folder + "\obj%05d" with a new number (counted as used from now on), without
  // extension; "" when there is no number.
  std::string NewObjectFileBase(const std::string& folder);

  // ---- Course jumps (keys compared exactly) ----------------------------------------------------
  SUCCEED_INFO* FindSucceed(const std::string& key);
  // The target entry (created when missing) takes the source's values; false without a source.
  bool CopySucceed(const std::string& source_key, const std::string& target_key);
  // Set one value of an existing entry; nothing when the key has none. A target that is not a
  // bare folder name is refused (false).
  bool SetSucceedValue1(const std::string& key, const std::string& target);
  void SetSucceedValue2(const std::string& key, const std::string& variables);
  // Each given output receives the entry's value, or "" when the key has none.
  void GetSucceedValues(const std::string& key, std::string* target, std::string* variables) const;
  // Writes key = target:variables into [succeed] for each listed key that has an entry, marks the
  // table changed and returns the number of keys in the list.
  int WriteSucceedEntries(const StringList& keys);
  // Marks the table changed, so that it is pruned when the course is left.
  void MarkSucceedChanged() { succeed_changed_ = true; }
  bool IsSucceedChanged() const { return succeed_changed_; }
  const std::vector<SUCCEED_INFO>& SucceedEntries() const { return succeed_; }
  // The split of a [succeed] value at its first ":" (empty variables become "all"), and the join.
  static void ParseSucceedValue(const std::string& value, std::string& target, std::string& variables);
  static std::string FormatSucceedValue(const std::string& target, const std::string& variables);
  // True for a target that names a folder beside the course: not ".." or ".", no separator, not
  // absolute. An empty target (none chosen) passes.
  static bool IsBareFolderName(const std::string& target);

  // Installs (or, with an empty function, removes) the source of the existing course-jump ids.
  // Without one the table is never pruned, since nothing tells which jumps still exist.
  void SetCourseJumpCollector(CourseJumpCollector collector) { collector_ = std::move(collector); }
  bool HasCourseJumpCollector() const { return static_cast<bool>(collector_); }

 private:
  void PruneSucceedEntries();
  bool ReadSucceedEntries();
  OBJFILE_INFO* FindPool(const std::string& folder);

  bool changed_ = false;
  std::string course_file_;
  // Every write of the program inside the current course's folder is resolved beneath it, so
  // that no link in the course leads a write outside it.
  platform::fs::Root course_root_;
  std::vector<std::unique_ptr<OBJFILE_INFO>> pools_;
  std::set<int> branch_numbers_;
  std::vector<SUCCEED_INFO> succeed_;
  bool succeed_changed_ = false;
  CourseJumpCollector collector_;
};

// Reads the course jumps of a course.cap's [succeed]: the keys "C%07d" in numeric order until
// "ITEMCOUNT" of them had a value (empty values are passed over). A target that is not a bare
// folder name is dropped (the entry stays, with an empty target). False when the file cannot be read.
bool ReadSucceedSection(const std::string& cap_path, std::vector<SUCCEED_INFO>& entries);

// Where a path lies in the current course: -2 empty path, -1 outside the course, 1 the course
// folder itself, 2 inside its `subfolder` (every path below the course folder for an empty name),
// 0 inside a folder whose name begins with "d", "e" or "t" (a page folder), 3 anywhere else.
int ClassifyCoursePath(const std::string& path, const std::string& subfolder);

// The program's one course manager, built on first use. The program's start-up makes it the settings
// environment's course access (storage/course_access.h) and the file cache's course manager.
MaterialManC& GetMaterialMan();
