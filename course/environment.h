// What the environment settings dialog decides, apart from its window: the folders and switches it
// reads from the editor settings file and the per-user settings, the school chosen for the
// organisation, the control-button templates, and what OK writes, in which order. A newly chosen
// template is copied into the per-user program overlay, never into the installation. The dialog
// (course/gui) only shows an EnvironmentSettingsC and hands the controls' values back to it.
#pragma once

#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/strutil.h"
#include "platform/ui/message_ui.h"

// The movie-control height shown when the per-user settings have none.
inline constexpr const char kDefaultMovieControlHeight[] = "46";

// The values of the dialog's controls.
struct ENVIRONMENT_VALUES {
  std::string course_dir;       // "DefaultCourseDir"
  std::string object_dir;       // "DefaultObjDir"
  std::string organisation;     // "ORGANName", shown only
  std::string organisation_id;  // "ORGANID"
  bool backup = false;          // "BackupCourse"
  std::string backup_dir;       // "BackupCourseDir"
  std::string zip_dir;          // "ZipCourseDir"
  std::string mirn_dir;         // "DefaultMirnDir"
  std::string mirn_user;        // "DefaultMirnUser"
  bool url_view = true;         // "UrlView": web areas show their pages
  std::string movie_height;     // "AviControlHeight"
  int school = -1;              // index into the schools, -1 for none
  std::string control;          // "control": the control-button template
  std::string upload_url;       // "UploadURL"
};

// The school an organisation belongs to. With an empty `school_id`: the last school whose name
// occurs inside `organisation`, or the last school when none does; otherwise the first school of
// that id (case counts), or -1. -1 for no schools.
int SelectSchool(const std::vector<GUIDANCE_SCHOOL>& schools, const std::string& school_id,
                 const std::string& organisation);

class EnvironmentSettingsC {
 public:
  // Reads the settings file, the schools of the configured guideline (the cached guideline is
  // released afterwards), the templates, and from the per-user settings file at `user_settings`
  // ("" for none) the movie-control height; the web-area flag is the editor profile's.
  void Load(const std::string& user_settings);

  const ENVIRONMENT_VALUES& values() const { return values_; }
  const std::vector<GUIDANCE_SCHOOL>& schools() const { return schools_; }
  const StringList& templates() const { return templates_; }
  // The template item selected at opening, -1 for none.
  int template_index() const { return template_index_; }
  // Whether the learning server's address is shown ([System] "CourseUpload" is "ON").
  bool shows_upload() const { return shows_upload_; }

  // The OK: writes what the author confirmed, in the dialog's order: the school, the folders and
  // switches, a newly chosen template (copied into the program overlay first; a copy that fails is
  // shown naming the overlay and "control" stays as it was), then the upload address. Writes that
  // fail are shown by the settings environment. The dialog then ends with OK.
  void Save(const ENVIRONMENT_VALUES& shown, platform::ui::OwnerWindow owner = nullptr);

 private:
  ENVIRONMENT_VALUES values_;
  std::vector<GUIDANCE_SCHOOL> schools_;
  std::string template_folder_;
  StringList templates_;
  int template_index_ = -1;
  bool shows_upload_ = false;
};
