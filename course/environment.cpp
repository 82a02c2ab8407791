/*
 * Loads the environment settings into one value set and writes a confirmed set back. Load must run
 * before Save, because Save relies on the school list, template folder and upload switch that Load
 * stored. Save takes the edited values as an argument and compares the template with the settings
 * file itself, not with the loaded copy.
 */
#include "course/environment.h"

#include "core/inifile.h"
#include "core/pathutil.h"
#include "course/course_info.h"
#include "platform/fs/special_folders.h"

namespace {

bool IsOn(const std::string& value) { return EqualsNoCaseMb(value, "ON"); }

}  // namespace

int SelectSchool(const std::vector<GUIDANCE_SCHOOL>& schools, const std::string& school_id,
                 const std::string& organisation) {
  const int count = static_cast<int>(schools.size());
  if (count == 0) return -1;
  if (school_id.empty()) {
    // Searching from the end makes the last match win: if the names at indexes 0 and 2 both occur
    // in the organisation, the result is 2. Schools without a name are passed over.
    for (int i = count - 1; i >= 0; --i) {
      const std::string& name = schools[static_cast<std::size_t>(i)].name;
      if (!name.empty() && FindSubstring(organisation, name) >= 0) return i;
    }
    return count - 1;
  }
  for (int i = 0; i < count; ++i)
    if (schools[static_cast<std::size_t>(i)].id == school_id) return i;
  return -1;
}

void EnvironmentSettingsC::Load(const std::string& user_settings) {
  AppEnvManC& env = GetAppEnv();
  // Starting from defaults keeps values of an earlier Load out of fields that are read only under
  // a condition, such as the upload address.
  values_ = ENVIRONMENT_VALUES{};
  values_.course_dir = env.GetIniString("System", "DefaultCourseDir");
  values_.object_dir = env.GetDefaultObjDir();
  values_.organisation = env.GetIniString("System", "ORGANName");
  values_.organisation_id = env.GetIniString("System", "ORGANID");
  values_.backup_dir = env.GetIniString("System", "BackupCourseDir");
  values_.backup = IsOn(env.GetIniString("System", "BackupCourse"));
  values_.control = env.GetIniString("System", "control");

  schools_.clear();
  env.ListGuidanceSchools(schools_, env.GetIniString("SYSTEM", "DefaultGuidancePath"));
  // Needs both the school list and the organisation name, so it has to follow those reads.
  values_.school = SelectSchool(schools_, env.GetIniString("CODE", "SCHOOL"), values_.organisation);
  env.FreeGuidance();

  values_.zip_dir = env.GetIniString("SYSTEM", "ZipCourseDir");
  values_.mirn_dir = env.GetIniString("SYSTEM", "DefaultMirnDir");
  values_.mirn_user = env.GetIniString("SYSTEM", "DefaultMirnUser");
  template_folder_ = ControlTemplateFolder();
  templates_ = ListControlTemplates(template_folder_);
  template_index_ = template_folder_.empty() ? -1 : FindTemplateItem(templates_, values_.control);
  shows_upload_ = IsOn(env.GetIniString("System", "CourseUpload"));
  // While the switch is off the address stays empty here, and Save skips it too, so the stored
  // address is not overwritten with an empty one.
  if (shows_upload_) values_.upload_url = env.GetIniString("SYSTEM", "UploadURL");
  values_.url_view = env.GetEditProfile()->GetUrlView();
  values_.movie_height = user_settings.empty()
                             ? std::string(kDefaultMovieControlHeight)
                             : GetIniString("System", "AviControlHeight", kDefaultMovieControlHeight, user_settings);
}

void EnvironmentSettingsC::Save(const ENVIRONMENT_VALUES& shown, platform::ui::OwnerWindow owner) {
  AppEnvManC& env = GetAppEnv();
  // Each write reports its own failure; once one failed, the settings file cannot be written and
  // the rest are left out, so that the user reads that once instead of once a key.
  bool written = true;
  const auto write = [&](const char* section, const char* key, const std::string& value) {
    if (written) written = env.WriteIniString(section, key, value);
  };
  if (!schools_.empty()) {
    const int count = static_cast<int>(schools_.size());
    // An index outside the list, including -1 for no school, falls back to the last school: with
    // three schools, -1 stores the id at index 2. With no schools at all the stored id is left
    // alone.
    const int school = shown.school >= 0 && shown.school < count ? shown.school : count - 1;
    write("CODE", "SCHOOL", schools_[static_cast<std::size_t>(school)].id);
  }
  write("System", "DefaultCourseDir", RemoveTrailingSeparator(shown.course_dir));
  write("System", "DefaultObjDir", RemoveTrailingSeparator(shown.object_dir));
  write("System", "ORGANID", shown.organisation_id);
  write("System", "BackupCourse", shown.backup ? "ON" : "OFF");
  // Turning backup off leaves the stored backup folder as it is, so it is there again when backup
  // is turned back on.
  if (shown.backup) write("System", "BackupCourseDir", shown.backup_dir);
  write("System", "UrlView", shown.url_view ? "ON" : "OFF");
  // The editor profile gets the flag even if writing it to the settings file failed, so the
  // running editor follows the dialog.
  env.GetEditProfile()->SetUrlView(shown.url_view);
  write("System", "AviControlHeight", shown.movie_height.empty() ? "0" : shown.movie_height);
  write("SYSTEM", "ZipCourseDir", shown.zip_dir);
  write("SYSTEM", "DefaultMirnDir", shown.mirn_dir);
  write("SYSTEM", "DefaultMirnUser", shown.mirn_user);

  const std::string current = env.GetIniString("System", "control");
  // The template is copied only if it differs from the stored one, ignoring case, and only if all
  // earlier writes succeeded; otherwise files would change without the setting being able to
  // follow. The name is written after the copy, so the setting does not name a template whose copy
  // failed.
  if (written && !shown.control.empty() && !EqualsNoCaseMb(shown.control, current)) {
    const std::string overlay = platform::fs::ProgramOverlayFolder();
    if (!overlay.empty() && CopyControlTemplate(template_folder_, shown.control, overlay)) {
      write("System", "control", shown.control);
      values_.control = shown.control;
    } else {
      ReportTemplateCopyFailure(overlay, owner);
    }
  }
  if (shows_upload_) write("SYSTEM", "UploadURL", shown.upload_url);
}
