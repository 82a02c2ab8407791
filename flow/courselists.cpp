/*
 * Collects what a course contains by following references from its main screen group, and sorts
 * the screens found by curriculum code. GroupScreensByCurriculumCode drives the rest:
 * ListCourseObjectIds walks the groups, ListFlowReferences reads each one, and ReadScreenCode
 * fetches the code of a screen. The open course is read through the file manager, another course
 * from its folder into local objects.
 */
#include "flow/courselists.h"

#include <memory>

#include "core/inifile.h"
#include "core/pathutil.h"
#include "flow/flwobj.h"
#include "markup/scnobj.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

bool IsCurrentCourse(const std::string& course) {
  const std::string current = GetMaterialMan().GetCourseFolder();
  // Without an open course the answer is false even for an empty `course`.
  return !current.empty() && EqualsNoCaseMb(course, current);
}

// The curriculum code of a screen's learning-control file; false when the file cannot be had.
bool ReadScreenCode(const std::string& course, const std::string& id, std::string& code) {
  SCN_HEAD_INFO head;
  if (IsCurrentCourse(course)) {
    std::shared_ptr<DScnObjC> control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, id);
    if (!control) return false;
    control->GetHeadInfo(head);
  } else {
    DScnObjC control;
    control.SetFolder(course);
    control.SetId(id);
    if (!control.Load()) return false;
    control.GetHeadInfo(head);
  }
  code = head.code;
  return true;
}

}  // namespace

bool CheckContentCode(const std::string& code) {
  // The zeros ensure that two characters can be cut out of a short code. An empty code becomes
  // "jp000000000000", whose grade reads 00, so it is refused.
  const std::string padded = (code.size() < 2 ? std::string("jp") : code) + "000000000000";
  int grade = 0;
  if (!ParseFixedPoint(MidChars(padded, 6, 2), grade, 0)) grade = 0;
  return grade > 0;
}

void ListFlowReferences(const std::string& course, const std::string& flow_id, StringList& list) {
  list.clear();
  // Ids of another class give an empty list, which lets ListCourseObjectIds pass screens through
  // here as well.
  if (FFileManagerC::GetIdClass(flow_id) != 5) return;
  if (IsCurrentCourse(course)) {
    std::shared_ptr<DFlwObjC> flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, flow_id);
    if (flow) flow->GetReferencedNames(list);
    return;
  }
  DFlwObjC flow;
  flow.SetFolder(course);
  flow.SetId(flow_id);
  if (flow.Load()) flow.GetReferencedNames(list);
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
    // Adding a name only once is what ends the walk when screen groups refer to each other in a
    // circle.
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
      // The first entry of a group is its code and the screen ids follow, so front() exists in
      // every group made below.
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
