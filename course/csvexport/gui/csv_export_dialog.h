// The dialog in which the author chooses which CSV files of course information to write. It keeps
// nothing between presses: the create button reads the check boxes and runs the export, and the
// dialog stays open until the author closes it.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "course/csvexport/csv_export.h"

class wxCheckBox;
class wxCommandEvent;
class wxStaticText;

class DlgCsvToolC : public wxDialog {
 public:
  // Control ids of the dialog.
  enum {
    ID_TITLE = 1008,
    ID_VARIABLES = 1619,
    ID_STRUCTURE = 2003,
    ID_SCREENS = 1618,
    ID_LOM_VERTICAL = 2039,
    ID_LOM_HORIZONTAL = 1007,
    ID_OPEN_AFTER = 1617,
  };

  // `course_cap` is the full path of the open course's course.cap ("" when none is open).
  DlgCsvToolC(wxWindow* parent, const std::string& course_cap);

  // Fills the course title; all check boxes start cleared.
  bool OnInitDialog();
  // The create button: exports the ticked files; the dialog stays open.
  void OnOK();
  // The choices as the check boxes stand.
  CsvChoices ReadChoices() const;
  // What the last press of the create button did.
  const CsvExportResult& last_result() const { return last_result_; }
  // How written files are shown (tests record them); unset means the associated program.
  void SetFileOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  void OnCreate(wxCommandEvent& event);

  std::string course_cap_;
  wxStaticText* title_ = nullptr;
  CsvExportResult last_result_;
  std::function<void(const std::string&)> opener_;
};

// Runs the export dialog modally over `parent` for the open course: what the main window's
// "教材情報CSV保存" entry calls.
void ShowCsvExportDialog(wxWindow* parent);
