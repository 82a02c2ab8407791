// The course chooser's rules (the dialog "教材の選択", course/gui/selectproj_dialog.h): course
// folders get the course picture, the list can show course names instead of folder names (the
// profile's [System] "DispCourseName" remembers the choice), the information line describes the
// selected row, and OK takes the selected row's folder with the typed folder name.
#pragma once

#include <string>

#include "course/projdialog.h"

// What the dialog shows for the present selection.
struct SELECT_PROJ_INFO {
  std::string folder_name;     // the folder name field
  std::string info;            // the information line
  bool details_enabled = false;  // "詳細(&A)"
  bool ok_enabled = false;       // "開く(&O)"
};

class SelectProjModelC : public ProjDialogModelC {
 public:
  explicit SelectProjModelC(DirSlctModelC& chooser) : ProjDialogModelC(chooser) {}

  // The course-names choice from the profile (default off), when the dialog opens.
  void LoadProfile();
  // Writes the course-names choice to the profile, when the dialog closes.
  void StoreProfile() const;

  // The course picture for a course folder (the open one excepted when it is excluded), else the
  // row's own picture.
  int GetItemImage(int index) const override;

  // The label of the information line: "ﾌｫﾙﾀﾞ:" while course names are listed, else "教材名".
  std::string InfoLabel() const;
  // The information for the selected row; every field empty and both buttons off without one.
  SELECT_PROJ_INFO Information() const;
  // The course-names check box changed: the list is refilled with the selection kept.
  void ShowCourseNames(bool on);
  // The course "詳細(&A)" describes: the selected row's "course.cap" while it is a course; "".
  std::string DetailsCap() const;
  // OK with `typed_name` in the folder name field: at a location of kind 0, 5 or 6 with a row
  // selected, the chosen folder becomes the selected row's parent folder and the typed name, and
  // true ends the dialog; otherwise false (the dialog stays).
  bool Accept(const std::string& typed_name);
};
