/*
 * Builds the dialog for saving course information as CSV files and turns its check boxes into one
 * export request. Pressing the create button leads through OnCreate to OnOK, which collects the
 * ticks with ReadChoices and hands them to RunCsvExport together with the course path fixed at
 * construction. The controls are looked up by their ids, and the outcome stays in last_result_
 * until the next press.
 */
#include "course/csvexport/gui/csv_export_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "core/appenv.h"
#include "platform/gui/wx_message_ui.h"

namespace {

wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

DlgCsvToolC::DlgCsvToolC(wxWindow* parent, const std::string& course_cap)
    : wxDialog(parent, wxID_ANY, Text("教材情報のCSV保存")), course_cap_(course_cap) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* course = new wxBoxSizer(wxHORIZONTAL);
  course->Add(new wxStaticText(this, wxID_ANY, Text("教材")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  title_ = new wxStaticText(this, ID_TITLE, wxString());
  course->Add(title_, 1, wxALIGN_CENTER_VERTICAL);
  top->Add(course, 0, wxEXPAND | wxALL, 8);

  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Text("作成するCSVファイル"));
  const struct {
    int id;
    const char* caption;
  } kBoxes[] = {{ID_VARIABLES, "目標・カテゴリ一覧"},
                {ID_STRUCTURE, "画面群構成リスト"},
                {ID_SCREENS, "画面学習制御リスト"},
                {ID_LOM_VERTICAL, "LOM情報（縦）"},
                {ID_LOM_HORIZONTAL, "LOM情報（横）"}};
  // The check boxes are children of the static box, not of the dialog itself; ReadChoices still
  // reaches them because FindWindow searches nested windows too.
  for (const auto& b : kBoxes) box->Add(new wxCheckBox(box->GetStaticBox(), b.id, Text(b.caption)), 0, wxALL, 4);
  top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  top->Add(new wxCheckBox(this, ID_OPEN_AFTER, Text("CSV作成後ファイルを開く")), 0, wxALL, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, Text("CSV作成")), 0, wxRIGHT, 8);
  auto* close = new wxButton(this, wxID_CANCEL, Text("終了"));
  // Enter closes the dialog rather than starting an export.
  close->SetDefault();
  buttons->Add(close);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);

  // OnCreate does not call Skip, so the standard wxDialog handling of wxID_OK, which would close
  // the dialog, does not run.
  Bind(wxEVT_BUTTON, &DlgCsvToolC::OnCreate, this, wxID_OK);
  // title_ must exist by now, since this call writes to it.
  OnInitDialog();
}

bool DlgCsvToolC::OnInitDialog() {
  title_->SetLabel(platform::ui::ToWx(CsvExportCourseTitle(course_cap_)));
  return true;
}

CsvChoices DlgCsvToolC::ReadChoices() const {
  const auto ticked = [this](int id) {
    // An id with no check box behind it counts as not ticked.
    const auto* box = dynamic_cast<wxCheckBox*>(FindWindow(id));
    return box != nullptr && box->GetValue();
  };
  CsvChoices choices;
  choices.structure = ticked(ID_STRUCTURE);
  choices.screens = ticked(ID_SCREENS);
  choices.variables = ticked(ID_VARIABLES);
  choices.lom_vertical = ticked(ID_LOM_VERTICAL);
  choices.lom_horizontal = ticked(ID_LOM_HORIZONTAL);
  choices.open_after = ticked(ID_OPEN_AFTER);
  choices.open_file = opener_;
  return choices;
}

void DlgCsvToolC::OnOK() {
  wxBusyCursor wait;
  last_result_ = RunCsvExport(course_cap_, ReadChoices(), this);
}

void DlgCsvToolC::OnCreate(wxCommandEvent&) { OnOK(); }

void ShowCsvExportDialog(wxWindow* parent) {
  DlgCsvToolC dialog(parent, GetAppEnv().GetCourseFile(0));
  dialog.ShowModal();
}
