// The environment settings dialog ("環境設定"): the program's folders, the web-area and movie
// switches, the organisation and its school, the control-button template and the learning server's
// address. It writes the settings itself on OK; the rules live in course/environment.h.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "course/environment.h"

class DlgEnvironmentC : public wxDialog {
 public:
  enum {
    ID_COURSE_DIR = 1800,
    ID_OBJECT_DIR = 1803,
    ID_BACKUP = 2003,
    ID_BACKUP_DIR = 1804,
    ID_ZIP_DIR = 1805,
    ID_MIRN_DIR = 1806,
    ID_MIRN_USER = 1807,
    ID_BROWSE_FIRST = 1521,  // 1521 to 1526, one for each folder field above
    ID_URL_VIEW = 1618,
    ID_MOVIE_HEIGHT = 2043,
    ID_MOVIE_RESET = 2049,
    ID_ORGANISATION = 1801,
    ID_ORGANISATION_ID = 1802,
    ID_SCHOOL = 1630,
    ID_TEMPLATE = 2055,
    ID_UPLOAD_LABEL = 2099,
    ID_UPLOAD_URL = 1808,
  };
  // Reads the settings at once; the movie-control height comes from the per-user settings file
  // `user_settings` ("" for none).
  DlgEnvironmentC(wxWindow* parent, const std::string& user_settings);

  // OK: writes everything and ends the dialog; a typed text the program cannot keep keeps it open.
  void OnOK();
  const EnvironmentSettingsC& settings() const { return settings_; }

 private:
  void ShowValues();
  void EnableBackupFolder();

  EnvironmentSettingsC settings_;
};

// Runs the dialog over `parent` with the editor profile's per-user settings file.
void RunEnvironmentDialog(wxWindow* parent);
