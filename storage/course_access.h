// The settings environment's window on a course manager and the file cache that works for it: what
// the environment's course operations (core/appenv.h) reach once the program installs it.
#pragma once

#include <string>
#include <vector>

#include "core/appenv.h"

class FFileManagerC;
class MaterialManC;

// Forwards every course operation of the environment to the course manager; closing the course
// saves and empties the file cache first. Neither is owned; both outlive the object.
class MaterialCourseAccessC : public CourseAccessI {
 public:
  MaterialCourseAccessC(MaterialManC& manager, FFileManagerC& files) : manager_(manager), files_(files) {}

  std::string GetCourseFolderPath() override;
  std::string GetCapString(const std::string& section, const std::string& key, const std::string& def) override;
  std::string CreateCourseFolder(const std::string& root) override;
  bool OpenCourse(const std::string& capPath) override;
  std::string GetCourseTitle(const std::string& capPath) override;
  std::string GetCourseCapPath() override;
  std::string NewObjectId(int kind) override;
  std::string NewObjectFileBase(const std::string& screenId) override;
  bool WriteCapString(const std::string& section, const std::string& key, const std::string& value) override;
  void SetCourseChanged(bool changed) override;
  bool IsCourseChanged() override;
  bool CopySucceedEntry(const std::string& fromId, const std::string& toId) override;
  bool SetSucceedValue1(const std::string& id, const std::string& value) override;
  void GetSucceedValues(const std::string& id, std::string* value1, std::string* value2) override;
  int WriteSucceedEntries(const std::vector<std::string>& ids) override;
  // When an object could not be saved it stays cached and the course stays open (false), so that
  // nothing is lost.
  bool CloseCourse() override;

 private:
  MaterialManC& manager_;
  FFileManagerC& files_;
};
