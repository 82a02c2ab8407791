// The settings environment's course and guideline operations. The course manager and the guideline
// reader live in later layers; they reach the environment through the interfaces of appenv.h, which
// the program installs at start-up. Until then every operation answers as when no course is open
// and no guideline can be loaded.
#include "core/appenv.h"
#include "core/strutil.h"

namespace {

// The one reader the whole program shares. Nothing here deletes it, so whoever installs a reader
// must keep it alive until it is replaced or uninstalled.
GuidanceReaderI* g_guidance_reader = nullptr;

}  // namespace

// ---- What a course access answers until it overrides it -----------------------------------------

std::string CourseAccessI::CreateCourseFolder(const std::string&) { return ""; }
// The refusals in this group are the same answers AppEnvManC gives when course_ is null. A caller
// therefore cannot tell from the answer whether the access lacks an operation or there is no
// access at all.
bool CourseAccessI::OpenCourse(const std::string&) { return false; }
std::string CourseAccessI::GetCourseTitle(const std::string&) { return ""; }
std::string CourseAccessI::GetCourseCapPath() { return ""; }
std::string CourseAccessI::NewObjectId(int) { return ""; }
std::string CourseAccessI::NewObjectFileBase(const std::string&) { return ""; }
bool CourseAccessI::WriteCapString(const std::string&, const std::string&, const std::string&) { return false; }
void CourseAccessI::SetCourseChanged(bool) {}
bool CourseAccessI::IsCourseChanged() { return false; }
bool CourseAccessI::CopySucceedEntry(const std::string&, const std::string&) { return false; }
bool CourseAccessI::SetSucceedValue1(const std::string&, const std::string&) { return false; }
// Either pointer may be null when the caller wants just one value. The strings are emptied so that
// text from an earlier call cannot pass for an answer.
void CourseAccessI::GetSucceedValues(const std::string&, std::string* value1, std::string* value2) {
  if (value1 != nullptr) value1->clear();
  if (value2 != nullptr) value2->clear();
}
int CourseAccessI::WriteSucceedEntries(const std::vector<std::string>&) { return 0; }
bool CourseAccessI::CloseCourse() { return false; }

// ---- The current course ---------------------------------------------------------------------------

std::string AppEnvManC::CreateCourseFolder(const std::string& root) {
  return course_ ? course_->CreateCourseFolder(root) : "";
}

bool AppEnvManC::OpenCourseFolder(const std::string& capPath) { return course_ && course_->OpenCourse(capPath); }

std::string AppEnvManC::GetCourseTitle(const std::string& capPath) {
  return course_ ? course_->GetCourseTitle(capPath) : "";
}

std::string AppEnvManC::GetCourseFolderName() { return course_ ? course_->GetCourseCapPath() : ""; }

bool AppEnvManC::IsCurrentCourse(const std::string& capPath) {
  // An empty path is answered from whether GetPath(4) holds text, without touching course_. A
  // given path is instead compared, without regard to case, with the path the course access
  // reports.
  if (capPath.empty()) return !GetPath(4).empty();
  return EqualsNoCaseMb(capPath, GetCourseFolderName());
}

std::string AppEnvManC::NewObjectId(int kind) { return course_ ? course_->NewObjectId(kind) : ""; }

std::string AppEnvManC::NewObjectFileBase(const std::string& screenId) {
  return course_ ? course_->NewObjectFileBase(screenId) : "";
}

std::string AppEnvManC::GetCapString(const std::string& section, const std::string& key, const std::string& def) {
  return course_ ? course_->GetCapString(section, key, def) : "";
}

bool AppEnvManC::WriteCapString(const std::string& section, const std::string& key, const std::string& value) {
  return course_ && course_->WriteCapString(section, key, value);
}

// Can only raise the mark: false is never passed on from here, and without a course access the
// request is dropped.
void AppEnvManC::SetCourseDirty() {
  if (course_) course_->SetCourseChanged(true);
}

bool AppEnvManC::IsCourseDirty() { return course_ && course_->IsCourseChanged(); }

bool AppEnvManC::CopySucceedEntry(const std::string& fromId, const std::string& toId) {
  return course_ && course_->CopySucceedEntry(fromId, toId);
}

bool AppEnvManC::SetSucceedValue1(const std::string& id, const std::string& value) {
  return course_ && course_->SetSucceedValue1(id, value);
}

void AppEnvManC::GetSucceedValues(const std::string& id, std::string* value1, std::string* value2) {
  if (course_) {
    // The course access gets both pointers as they are, null included, so an implementation has to
    // check them as the default one does.
    course_->GetSucceedValues(id, value1, value2);
    return;
  }
  if (value1 != nullptr) value1->clear();
  if (value2 != nullptr) value2->clear();
}

int AppEnvManC::WriteSucceedEntries(const std::vector<std::string>& ids) {
  return course_ ? course_->WriteSucceedEntries(ids) : 0;
}

bool AppEnvManC::CloseCourse() { return course_ && course_->CloseCourse(); }

// ---- Curriculum guidelines --------------------------------------------------------------------------

GuidanceReaderI* GetGuidanceReader() { return g_guidance_reader; }

// Hands back the reader installed before, so that a caller can restore it after a temporary
// replacement. The old reader is not freed. Passing null uninstalls, and the guideline operations
// below then give their empty answers again.
GuidanceReaderI* SetGuidanceReader(GuidanceReaderI* reader) {
  GuidanceReaderI* previous = g_guidance_reader;
  g_guidance_reader = reader;
  return previous;
}

MLManagerC* AppEnvManC::LoadGuidance(const std::string& folder) {
  GuidanceReaderI* reader = GetGuidanceReader();
  // Null is the answer without a reader, so callers must test the result before using it.
  return reader ? reader->LoadIndex(*this, folder) : nullptr;
}

void AppEnvManC::FreeGuidance() {
  // The reader itself stays installed; without one there is nothing to do.
  if (GuidanceReaderI* reader = GetGuidanceReader()) reader->FreeIndex();
}

void AppEnvManC::ListGuidanceSchools(std::vector<GUIDANCE_SCHOOL>& list, const std::string& folder) {
  // Emptied before the reader is looked up, so that a list the caller reuses holds no old schools
  // when there is no reader.
  list.clear();
  if (GuidanceReaderI* reader = GetGuidanceReader()) reader->ListSchools(*this, list, folder);
}

TAG_NODE* AppEnvManC::FindGuidanceNode(MLManagerC* document, const std::string& country, const std::string& school,
                                       int subject) {
  GuidanceReaderI* reader = GetGuidanceReader();
  return reader ? reader->FindSubject(*this, document, country, school, subject) : nullptr;
}

void AppEnvManC::GetGuidanceDetails(const std::string& country, const std::string& school, int subject, int field,
                                    int detail, int detail2, int detail3, std::string& school_name,
                                    std::string& subject_name, std::string& field_name, std::string& detail_contents,
                                    std::string& detail2_contents, std::string& detail3_contents) {
  // All six outputs are emptied first, so they are blank without a reader, and one that the reader
  // leaves alone is blank too. Since country and school are references, no output may be the same
  // string object as either of them: it would be emptied before the reader sees it.
  school_name.clear();
  subject_name.clear();
  field_name.clear();
  detail_contents.clear();
  detail2_contents.clear();
  detail3_contents.clear();
  if (GuidanceReaderI* reader = GetGuidanceReader()) {
    reader->GetDetails(*this, country, school, subject, field, detail, detail2, detail3, school_name, subject_name,
                       field_name, detail_contents, detail2_contents, detail3_contents);
  }
}

std::string AppEnvManC::GetEnforcement(const std::string& folder) {
  GuidanceReaderI* reader = GetGuidanceReader();
  return reader ? reader->GetEnforcement(*this, folder) : "";
}

std::string AppEnvManC::GetSchoolEnforcement(const std::string& folder, const std::string& school) {
  GuidanceReaderI* reader = GetGuidanceReader();
  return reader ? reader->GetSchoolEnforcement(*this, folder, school) : "";
}
