// The course chooser "教材の選択": the location box and the entry list of the folder dialogs, a
// check box that lists course names instead of folder names, the selected row's folder name (which
// the user may overtype), an information line, "詳細(&A)" for the read-only course information
// sheet, and "開く(&O)". The rules are course/selectproj.h.
#pragma once

#include <string>

#include "course/gui/projdialog_window.h"
#include "course/selectproj.h"

class DlgSelectProjC : public DlgProjDialogSuperC {
 public:
  enum {
    ID_COURSE_NAMES = 2003,
    ID_FOLDER_NAME = 1800,
    ID_INFO_LABEL = 2050,
    ID_INFO = 1920,
    ID_DETAILS = 1536,
  };

  explicit DlgSelectProjC(wxWindow* parent,
                          platform::fs::VolumeSourceI& volumes = platform::fs::SystemVolumeSource());
  // Writes the course-names choice to the profile once the dialog has been shown.
  ~DlgSelectProjC() override;

  // Before ShowModal: the folder to start in and whether the open course is refused.
  void SetStartFolder(const std::string& folder, bool exclude_open_course) {
    rules_.SetStartFolder(folder, exclude_open_course);
  }
  // After OK: the chosen folder, without a trailing separator.
  void GetSelectedPath(std::string& folder) const { rules_.GetSelectedPath(folder); }
  SelectProjModelC& rules() { return rules_; }

  // The information fields and buttons for the present selection.
  void RefreshInformation();
  // "詳細(&A)": the read-only information sheet of the selected course.
  void ShowDetails();
  void OnOK() override;

 protected:
  void OnListClicked() override { RefreshInformation(); }

 private:
  void OnInit(wxInitDialogEvent& event);
  void OnCourseNames();

  SelectProjModelC rules_;
  bool started_ = false;
};

