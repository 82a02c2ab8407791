/*
 * Hands course calls to one course manager and returns its answers unchanged, so the rules for
 * ids, cap strings and succeed entries stay in the manager. Closing is the one operation that
 * needs both references, and there the file cache goes first. The two must belong together: the
 * cache has to hold the files of the course that this manager has open.
 */
#include "storage/course_access.h"

#include "storage/filemanager.h"
#include "storage/materialman.h"

std::string MaterialCourseAccessC::GetCourseFolderPath() { return manager_.GetCourseFolderPath(); }

std::string MaterialCourseAccessC::GetCapString(const std::string& section, const std::string& key,
                                                const std::string& def) {
  return manager_.GetCapString(section, key, def);
}

std::string MaterialCourseAccessC::CreateCourseFolder(const std::string& root) {
  return manager_.CreateCourseFolder(root);
}

bool MaterialCourseAccessC::OpenCourse(const std::string& capPath) { return manager_.SetCourseFolder(capPath); }

std::string MaterialCourseAccessC::GetCourseTitle(const std::string& capPath) {
  return manager_.GetCourseTitle(capPath);
}

// The manager's GetCourseFolder gives the cap path; the folder itself comes from
// GetCourseFolderPath.
std::string MaterialCourseAccessC::GetCourseCapPath() { return manager_.GetCourseFolder(); }

std::string MaterialCourseAccessC::NewObjectId(int kind) { return manager_.NewId(kind); }

std::string MaterialCourseAccessC::NewObjectFileBase(const std::string& screenId) {
  return manager_.NewObjectFileBase(screenId);
}

bool MaterialCourseAccessC::WriteCapString(const std::string& section, const std::string& key,
                                           const std::string& value) {
  return manager_.WriteCapString(section, key, value);
}

void MaterialCourseAccessC::SetCourseChanged(bool changed) { manager_.SetChanged(changed); }

bool MaterialCourseAccessC::IsCourseChanged() { return manager_.IsChanged(); }

bool MaterialCourseAccessC::CopySucceedEntry(const std::string& fromId, const std::string& toId) {
  return manager_.CopySucceed(fromId, toId);
}

bool MaterialCourseAccessC::SetSucceedValue1(const std::string& id, const std::string& value) {
  return manager_.SetSucceedValue1(id, value);
}

void MaterialCourseAccessC::GetSucceedValues(const std::string& id, std::string* value1, std::string* value2) {
  manager_.GetSucceedValues(id, value1, value2);
}

int MaterialCourseAccessC::WriteSucceedEntries(const std::vector<std::string>& ids) {
  return manager_.WriteSucceedEntries(ids);
}

bool MaterialCourseAccessC::CloseCourse() {
  // A failure returns with the manager untouched. Objects that were saved or had no changes have
  // left the cache by then, though a holder's shared_ptr keeps its object alive.
  if (!files_.SaveAndCloseAll()) return false;
  // The empty path stands for no course. The call's own result is not looked at, so true means
  // that the modified objects were written.
  manager_.SetCourseFolder("");
  return true;
}
