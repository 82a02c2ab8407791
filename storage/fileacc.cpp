#include "storage/fileacc.h"

#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"

std::string CurrentCourseFolder(const CourseFolderSourceI* course) {
  return course != nullptr ? course->GetCourseFolderPath() : GetAppEnv().GetPath(4);
}

std::string RelativeFileName(int kind, const std::string& id) {
  const char* suffix = nullptr;
  switch (kind) {
    case kFileKindFlow: suffix = ".flw"; break;
    case kFileKindControl: suffix = "\\frame.scn"; break;
    case kFileKindPage: suffix = "\\text.html"; break;
    case kFileKindMessage: suffix = "\\kr.msg"; break;
    default: return "";
  }
  if (id.empty()) return "";
  return MidChars(id, 0, 8) + suffix;
}

void DFileAccC::SetId(const std::string& id) {
  id_ = id;
  if (id.empty()) {
    full_path_.clear();
    relative_name_.clear();
    return;
  }
  const std::string base = !folder_.empty() ? GetPathFolder(folder_) : CurrentCourseFolder(course_);
  relative_name_ = RelativeFileName(GetKind(), id);
  // The course folder keeps its spelling: lower-cased, it could name a twin folder beside the
  // course that differs only in case. The names below it are the program's own, in lower case.
  full_path_ = relative_name_.empty() ? std::string() : base + ToLowerMb(relative_name_);
}

void DFileAccC::SetFullPath(const std::string& path) { full_path_ = path; }

bool DFileAccC::CreateFolder() const {
  return MakeFolder(RemoveTrailingSeparator(GetPathFolder(full_path_)));
}

bool DFileAccC::Exists() const { return !full_path_.empty() && platform::fs::PathExists(full_path_); }
