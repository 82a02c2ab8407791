// The settings environment's course operations. They live here, beside the course manager and
// the file cache they forward to, because the environment itself sits in a lower layer.
#include "core/appenv.h"
#include "core/strutil.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

std::string AppEnvManC::CreateCourseFolder(const std::string& root) {
  return GetMaterialMan().CreateCourseFolder(root);
}

bool AppEnvManC::OpenCourseFolder(const std::string& capPath) { return GetMaterialMan().SetCourseFolder(capPath); }

std::string AppEnvManC::GetCourseTitle(const std::string& capPath) {
  return GetMaterialMan().GetCourseTitle(capPath);
}

std::string AppEnvManC::GetCourseFolderName() { return GetMaterialMan().GetCourseFolder(); }

// An empty path asks whether a course is open at all, told by the current course folder, path 4.
// Any other path is compared, case aside, with GetCourseFolder, which yields the cap path and not
// a folder: MaterialCourseAccessC::GetCourseCapPath returns the same value.
bool AppEnvManC::IsCurrentCourse(const std::string& capPath) {
  if (capPath.empty()) return !GetPath(4).empty();
  return EqualsNoCaseMb(capPath, GetMaterialMan().GetCourseFolder());
}

std::string AppEnvManC::NewObjectId(int kind) { return GetMaterialMan().NewId(kind); }

std::string AppEnvManC::NewObjectFileBase(const std::string& screenId) {
  return GetMaterialMan().NewObjectFileBase(screenId);
}

std::string AppEnvManC::GetCapString(const std::string& section, const std::string& key, const std::string& def) {
  return GetMaterialMan().GetCapString(section, key, def);
}

// The manager reports success as a bool, which this signature drops;
// MaterialCourseAccessC::WriteCapString passes it on.
void AppEnvManC::WriteCapString(const std::string& section, const std::string& key, const std::string& value) {
  GetMaterialMan().WriteCapString(section, key, value);
}

// This can only raise the flag; MaterialCourseAccessC::SetCourseChanged can also lower it.
void AppEnvManC::SetCourseDirty() { GetMaterialMan().SetChanged(true); }

bool AppEnvManC::IsCourseDirty() { return GetMaterialMan().IsChanged(); }

bool AppEnvManC::CopySucceedEntry(const std::string& fromId, const std::string& toId) {
  return GetMaterialMan().CopySucceed(fromId, toId);
}

bool AppEnvManC::SetSucceedValue1(const std::string& id, const std::string& value) {
  return GetMaterialMan().SetSucceedValue1(id, value);
}

void AppEnvManC::SetSucceedValue2(const std::string& id, const std::string& value) {
  GetMaterialMan().SetSucceedValue2(id, value);
}

void AppEnvManC::GetSucceedValues(const std::string& id, std::string* value1, std::string* value2) {
  GetMaterialMan().GetSucceedValues(id, value1, value2);
}

int AppEnvManC::WriteSucceedEntries(const std::vector<std::string>& ids) {
  return GetMaterialMan().WriteSucceedEntries(ids);
}

void AppEnvManC::SetSucceedWritten() { GetMaterialMan().MarkSucceedChanged(); }

bool AppEnvManC::CloseCourse() {
  // Saving must come before the course is let go: a before-save hook may load further objects, and
  // those are named in the current course folder. On failure the objects that could not be written
  // stay cached and modified and the course stays open, so a second call tries again with what is
  // left.
  if (!GetFileManager().SaveAndCloseAll()) return false;
  GetMaterialMan().SetCourseFolder("");
  return true;
}
