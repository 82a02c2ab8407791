/*
 * Marks course rows, describes the selected one and turns OK into the chosen folder, using the
 * base dialog's entries and selection. Details need only a course, while the course picture and
 * the OK button also honour the exclusion. LoadProfile must run before the list is filled for its
 * setting to show there.
 */
#include "course/selectproj.h"

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

void SelectProjModelC::LoadProfile() { SetCourseNames(GetProfileInt("System", "DispCourseName", 0) != 0); }

void SelectProjModelC::StoreProfile() const { WriteProfileInt("System", "DispCourseName", course_names() ? 1 : 0); }

int SelectProjModelC::GetItemImage(int index) const {
  if (IsCourse(index, true)) return DirSlctModelC::kImageCourse;
  return index >= 0 && index < static_cast<int>(entries().size()) ? entries()[index].image : 0;
}

std::string SelectProjModelC::InfoLabel() const { return course_names() ? Sjis("ﾌｫﾙﾀﾞ:") : Sjis("教材名"); }

SELECT_PROJ_INFO SelectProjModelC::Information() const {
  SELECT_PROJ_INFO info;
  const int index = selected_index();
  if (index < 0 || index >= static_cast<int>(entries().size())) return info;
  info.folder_name = FolderName(index);
  if (IsCourse(index, false)) {
    // The line shows whichever of the two names the list does not.
    info.info = course_names() ? info.folder_name : ReadPrivateProfileString("COMMON", "COURSE", "", CourseCap(index));
    info.details_enabled = true;
    // For an excluded open course, details stay on while OK is off.
    info.ok_enabled = IsCourse(index, true);
  } else {
    info.info = Sjis("教材ではありません");
  }
  return info;
}

void SelectProjModelC::ShowCourseNames(bool on) {
  SetCourseNames(on);
  FillList(true);
}

std::string SelectProjModelC::DetailsCap() const {
  return IsCourse(selected_index(), false) ? CourseCap(selected_index()) : std::string();
}

bool SelectProjModelC::Accept(const std::string& typed_name) {
  const unsigned kind = CurrentKind();
  const int index = selected_index();
  if (stack().empty() || (kind != DirSlctModelC::kDesktop && kind != DirSlctModelC::kServer && kind != DirSlctModelC::kDrive))
    return false;
  if (index < 0 || index >= static_cast<int>(entries().size())) return false;
  // Row "C:\data\abc" with "xyz" typed gives "C:\data\xyz"; the join relies on GetPathFolder
  // keeping the final separator.
  set_current_folder(GetPathFolder(RemoveTrailingSeparator(entries()[index].path)) + typed_name);
  return true;
}
