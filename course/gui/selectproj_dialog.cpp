/*
 * Lets the user pick a course by list row or by typing its folder name. OnInit loads the stored
 * choice between course and folder names, starts the rules and fills the fields; clicks and the
 * check box refresh them, and OK sends the typed name through Accept. The dialog closes with OK
 * only if Accept agrees.
 */
#include "course/gui/selectproj_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/gui/dlgctrl.h"
#include "course/gui/courseinfo_dialog.h"
#include "course/gui/dialog_text.h"
#include "platform/gui/wx_message_ui.h"

using platform::ui::ToWx;

DlgSelectProjC::DlgSelectProjC(wxWindow* parent, platform::fs::VolumeSourceI& volumes)
    : DlgProjDialogSuperC(parent, DlgLabel("教材の選択"), volumes), rules_(chooser_model()) {
  AttachModel(rules_);
  auto* top = new wxBoxSizer(wxVERTICAL);
  AddLocationRow(top);
  top->Add(new wxCheckBox(this, ID_COURSE_NAMES, DlgLabel("教材名表示")), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  AddEntryList(top, wxSize(440, 220));

  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("ﾌｫﾙﾀﾞ名(&N):")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ID_FOLDER_NAME), 1, wxEXPAND);
  grid->Add(new wxStaticText(this, ID_INFO_LABEL, DlgLabel("教材名")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, ID_INFO, DlgLabel("情報")), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  top->Add(grid, 0, wxEXPAND | wxALL, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, ID_DETAILS, DlgLabel("詳細(&A)")), 0, wxRIGHT, 16);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("開く(&O)"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(top);

  Bind(wxEVT_INIT_DIALOG, &DlgSelectProjC::OnInit, this);
  // Handling the button without Skip keeps the dialog's built-in OK handling from closing it
  // before Accept has agreed.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowDetails(); }, ID_DETAILS);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCourseNames(); }, ID_COURSE_NAMES);
}

DlgSelectProjC::~DlgSelectProjC() {
  // A dialog that was never shown has not loaded the profile, so storing then would overwrite the
  // saved choice with the rules' initial one.
  if (started_) rules_.StoreProfile();
  DestroyChildren();
}

void DlgSelectProjC::OnInit(wxInitDialogEvent& event) {
  event.Skip();
  rules_.LoadProfile();
  started_ = true;
  SetDlgItemCheck(this, ID_COURSE_NAMES, rules_.course_names());
  SetDlgItemTextStr(this, ID_INFO_LABEL, rules_.InfoLabel());
  // Started after LoadProfile, so the stored naming choice is already in place.
  rules_.Start();
  RefreshInformation();
}

void DlgSelectProjC::RefreshInformation() {
  const SELECT_PROJ_INFO info = rules_.Information();
  SetDlgItemTextStr(this, ID_FOLDER_NAME, info.folder_name);
  SetDlgItemTextStr(this, ID_INFO, info.info);
  EnableDlgItem(this, ID_DETAILS, info.details_enabled);
  EnableDlgItem(this, wxID_OK, info.ok_enabled);
}

void DlgSelectProjC::OnCourseNames() {
  // The mode changes first, since both the label and the information are read from the rules.
  rules_.ShowCourseNames(IsDlgItemChecked(this, ID_COURSE_NAMES));
  SetDlgItemTextStr(this, ID_INFO_LABEL, rules_.InfoLabel());
  RefreshInformation();
}

void DlgSelectProjC::ShowDetails() {
  const std::string cap = rules_.DetailsCap();
  if (cap.empty()) return;
  RunCourseInfoSheet(this, true, cap);
  entry_list()->SetFocus();
}

void DlgSelectProjC::OnOK() {
  // The text box is read, not the selected row, so an overtyped name counts. A refusal leaves the
  // dialog open and returns the focus to the list.
  if (rules_.Accept(GetDlgItemTextStr(this, ID_FOLDER_NAME))) {
    EndCourseDialog(this, wxID_OK);
    return;
  }
  entry_list()->SetFocus();
}
