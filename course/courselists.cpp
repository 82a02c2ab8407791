#include "course/courselists.h"

#include <memory>

#include "core/inifile.h"
#include "core/pathutil.h"
#include "flow/flwobj.h"
#include "markup/screenfiles/scnobj.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

bool IsCurrentCourse(const std::string& course) {
  const std::string current = GetMaterialMan().GetCourseFolder();
  return !current.empty() && EqualsNoCaseMb(course, current);
}

// A course object of the current course from the file cache; of another course, read into a
// temporary object. Null when it cannot be had.
template <class T>
std::shared_ptr<T> OpenCourseObject(const std::string& course, int kind, const std::string& id) {
  if (IsCurrentCourse(course)) return GetFileManager().GetAs<T>(kind, id);
  auto object = std::make_shared<T>();
  object->SetFolder(course);
  object->SetId(id);
  return object->Load() ? object : nullptr;
}

// The curriculum code of a screen's learning-control file; false when the file cannot be had.
bool ReadScreenCode(const std::string& course, const std::string& id, std::string& code) {
  const std::shared_ptr<DScnObjC> control = OpenCourseObject<DScnObjC>(course, kFileKindControl, id);
  if (!control) return false;
  SCN_HEAD_INFO head;
  control->GetHeadInfo(head);
  code = head.code;
  return true;
}

}  // namespace

bool CheckContentCode(const std::string& code) {
  const std::string padded = (code.size() < 2 ? std::string("jp") : code) + "000000000000";
  int grade = 0;
  if (!ParseFixedPoint(MidChars(padded, 6, 2), grade, 0)) grade = 0;
  return grade > 0;
}

void ListFlowReferences(const std::string& course, const std::string& flow_id, StringList& list) {
  list.clear();
  if (FFileManagerC::GetIdClass(flow_id) != 5) return;
  if (const std::shared_ptr<DFlwObjC> flow = OpenCourseObject<DFlwObjC>(course, kFileKindFlow, flow_id)) {
    flow->GetReferencedNames(list);
  }
}

void ListCourseObjectIds(const std::string& course, StringList& list) {
  list.clear();
  const std::string main = GetPathFileName(GetIniString("COMMON", "MAIN", "", course), false);
  if (main.empty()) return;
  list.push_back(main);
  // The list grows while it is walked: every screen group found is walked in turn.
  for (std::size_t i = 0; i < list.size(); ++i) {
    StringList references;
    ListFlowReferences(course, list[i], references);
    for (const std::string& name : references) AddStringUnique(list, name, true);
  }
}

void GroupScreensByCurriculumCode(const std::string& course, std::vector<StringArrayC>& groups) {
  groups.clear();
  const std::string cap = course.empty() ? GetMaterialMan().GetCourseFolder() : course;
  if (cap.empty()) return;
  StringList ids;
  ListCourseObjectIds(cap, ids);
  for (const std::string& id : ids) {
    if (!FFileManagerC::PageExists(cap, id)) continue;
    if (FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id)) continue;
    std::string code;
    if (!ReadScreenCode(cap, id, code) || !CheckContentCode(code)) continue;
    StringArrayC* group = nullptr;
    for (StringArrayC& g : groups) {
      if (EqualsNoCaseMb(g.front(), code)) {
        group = &g;
        break;
      }
    }
    if (group == nullptr) {
      groups.push_back(StringArrayC{code});
      group = &groups.back();
    }
    group->push_back(id);
  }
}

std::string FormatGoalText(const GOAL_INFO* goal) { return FormatGoalRow(goal); }
