/*
 * Walks a course's flow files to list the objects reachable from its main screen group, and sorts
 * the screens found there by the curriculum code in their learning-control files. The walk asks
 * for one group's references at a time and feeds each new name back into its own list. File access
 * goes through one helper that picks the file cache or a temporary object, so the functions above
 * it need not know which course they read. The code-splitting functions work on text alone.
 */
#include "course/courselists.h"

#include <map>
#include <memory>
#include <set>

#include "core/inifile.h"
#include "core/pathutil.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/scnobj.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

bool IsCurrentCourse(const std::string& course) {
  const std::string current = GetMaterialMan().GetCourseFolder();
  // Without the empty test, an empty course name would count as current while no course is open.
  return !current.empty() && EqualsNoCaseMb(course, current);
}

// A course object of the current course from the file cache; of another course, read into a
// temporary object. Null when it cannot be had.
template <class T>
std::shared_ptr<T> OpenCourseObject(const std::string& course, int kind, const std::string& id) {
  if (IsCurrentCourse(course)) return GetFileManager().GetAs<T>(kind, id);
  auto object = std::make_shared<T>();
  // Load takes no arguments, so the folder and id must be set before it.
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
  // At least two characters plus twelve zeros make 14, enough for the last part, which ends at
  // index 13.
  const std::string padded = (code.size() < 2 ? std::string("jp") : code) + "000000000000";
  int grade = 0;
  if (!ParseFixedPoint(MidChars(padded, 6, 2), grade, 0)) grade = 0;
  return grade > 0;
}

void SplitCodeText(const std::string& code, std::string& country, std::string& school, std::string& subject,
                   std::string& grade, std::string& content1, std::string& content2, std::string& content3) {
  // For example, "jp110203040506" splits into school "1", subject "102", grade "03" and contents
  // "04", "05" and "06".
  const std::string padded = (code.size() < 2 ? std::string("jp") : code) + "000000000000";
  country = "jp";
  school = MidChars(padded, 2, 1);
  subject = MidChars(padded, 3, 3);
  grade = MidChars(padded, 6, 2);
  content1 = MidChars(padded, 8, 2);
  content2 = MidChars(padded, 10, 2);
  content3 = MidChars(padded, 12, 2);
}

bool SplitCode(const std::string& code, std::string& country, std::string& school, int& subject, int& grade,
               int& content1, int& content2, int& content3) {
  std::string subject_text, grade_text, texts[3];
  SplitCodeText(code, country, school, subject_text, grade_text, texts[0], texts[1], texts[2]);
  auto number = [](const std::string& text) {
    int value = 0;
    return ParseFixedPoint(text, value, 0) ? value : 0;
  };
  subject = number(subject_text);
  grade = number(grade_text);
  content1 = number(texts[0]);
  content2 = number(texts[1]);
  content3 = number(texts[2]);
  // The same test as CheckContentCode, so both agree on which codes are valid.
  return grade > 0;
}

void ListFlowReferences(const std::string& course, const std::string& flow_id, StringList& list) {
  list.clear();
  // Other ids leave the list empty, which lets ListCourseObjectIds pass in every id it meets.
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
  // The names listed so far, ordered as CompareNoCaseMb orders them: a look-up per reference
  // instead of a pass over the list.
  std::set<std::string, NoCaseMbLess> listed{main};
  // The list grows while it is walked: every screen group found is walked in turn.
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A separate list is needed: the call empties its output while still reading the id by
    // reference from `list`.
    StringList references;
    ListFlowReferences(course, list[i], references);
    for (const std::string& name : references) {
      // Each name enters once, so groups that call each other still end the walk. If M refers to A
      // and B, and A to B and M, the result is M, A, B.
      if (listed.insert(name).second) list.push_back(name);
    }
  }
}

void GroupScreensByCurriculumCode(const std::string& course, std::vector<StringArrayC>& groups) {
  groups.clear();
  // Resolved here because the helpers below do not take "" for the current course.
  const std::string cap = course.empty() ? GetMaterialMan().GetCourseFolder() : course;
  if (cap.empty()) return;
  StringList ids;
  ListCourseObjectIds(cap, ids);
  std::map<std::string, std::size_t, NoCaseMbLess> group_of_code;  // its group's index in `groups`
  for (const std::string& id : ids) {
    if (!FFileManagerC::PageExists(cap, id)) continue;
    if (FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id)) continue;
    std::string code;
    if (!ReadScreenCode(cap, id, code) || !CheckContentCode(code)) continue;
    // The index is taken before the push, so it is the new group's place; a known code keeps its
    // old one. Codes X, Y, X give 0, 1, 0. Codes differing only in case share a group under the
    // first spelling.
    auto [at, added] = group_of_code.emplace(code, groups.size());
    if (added) groups.push_back(StringArrayC{code});
    groups[at->second].push_back(id);
  }
}

std::string FormatGoalText(const GOAL_INFO* goal) { return FormatGoalRow(goal); }
