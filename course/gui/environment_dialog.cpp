/*
 * Shows the environment settings in a dialog and hands the edited values back to be saved. The
 * constructor loads the settings, builds the controls and only then calls ShowValues, which looks
 * the controls up by id. OnOK reads the controls into a copy of the loaded values and passes that
 * copy to Save, so a refused text leaves the settings as they were. The folder rows, their browse
 * buttons and their reading on OK all depend on the one table of folder fields.
 */
#include "course/gui/environment_dialog.h"

#include <algorithm>
#include <iterator>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/gui/dlgctrl.h"
#include "course/gui/dialog_text.h"
#include "platform/gui/wx_message_ui.h"

namespace {

using platform::ui::FromWx;
using platform::ui::ToWx;

// The folder fields, each with its "参照..." button (ID_BROWSE_FIRST + index).
constexpr int kFolderFields[] = {DlgEnvironmentC::ID_COURSE_DIR, DlgEnvironmentC::ID_OBJECT_DIR,
                                 DlgEnvironmentC::ID_BACKUP_DIR, DlgEnvironmentC::ID_ZIP_DIR,
                                 DlgEnvironmentC::ID_MIRN_DIR,   DlgEnvironmentC::ID_MIRN_USER};

}  // namespace

// The settings are loaded before any control exists, and the handlers are bound last, after the
// values are shown. Cancel has no handler here: wxDialog's own handling closes the window and
// nothing is saved.
DlgEnvironmentC::DlgEnvironmentC(wxWindow* parent, const std::string& user_settings)
    : wxDialog(parent, wxID_ANY, DlgLabel("環境設定")) {
  settings_.Load(user_settings);

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(3, 6, 8);
  grid->AddGrowableCol(1);
  // Runs in step with kFolderFields, entry by entry. The null at index 2 stands for the backup
  // folder, whose row begins with a check box instead of a plain label.
  const char* const kFolderLabels[] = {"教材ﾃﾞｨﾚｸﾄﾘ", "ｵﾌﾞｼﾞｪｸﾄﾃﾞｨﾚｸﾄﾘ", nullptr,
                                       "教材圧縮先ﾃﾞｨﾚｸﾄﾘ", "Mirnテンプレートﾃﾞｨﾚｸﾄﾘ", "Mirnユーザ用ﾃﾞｨﾚｸﾄﾘ"};
  for (int i = 0; i < 6; ++i) {
    if (kFolderLabels[i] != nullptr) {
      grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel(kFolderLabels[i])), 0, wxALIGN_CENTER_VERTICAL);
    } else {
      grid->Add(new wxCheckBox(this, ID_BACKUP, DlgLabel("ﾊﾞｯｸｱｯﾌﾟﾃﾞｨﾚｸﾄﾘ")), 0, wxALIGN_CENTER_VERTICAL);
    }
    grid->Add(new wxTextCtrl(this, kFolderFields[i], wxString(), wxDefaultPosition, wxSize(280, -1)), 1, wxEXPAND);
    // The button's id follows from the row: row 2, the backup folder, gets 1521 + 2 = 1523. A new
    // folder row therefore needs a free id after the last one.
    grid->Add(new wxButton(this, ID_BROWSE_FIRST + i, DlgLabel("参照...")));
  }
  top->Add(grid, 0, wxEXPAND | wxALL, 8);

  auto* options = new wxFlexGridSizer(3, 6, 8);
  options->Add(new wxCheckBox(this, ID_URL_VIEW, DlgLabel("Web領域内表示")), 0, wxALIGN_CENTER_VERTICAL);
  // Empty texts fill the cells a row does not use; without them the next control would slide into
  // the wrong column of the three.
  options->Add(new wxStaticText(this, wxID_ANY, wxString()));
  options->Add(new wxStaticText(this, wxID_ANY, wxString()));
  options->Add(new wxStaticText(this, wxID_ANY, DlgLabel("動画のコントロールの高さ")), 0, wxALIGN_CENTER_VERTICAL);
  options->Add(new wxTextCtrl(this, ID_MOVIE_HEIGHT));
  options->Add(new wxButton(this, ID_MOVIE_RESET, DlgLabel("ﾘｾｯﾄ")));
  options->Add(new wxStaticText(this, wxID_ANY, DlgLabel("機関名")), 0, wxALIGN_CENTER_VERTICAL);
  auto* organisation = new wxTextCtrl(this, ID_ORGANISATION, wxString(), wxDefaultPosition, wxSize(240, -1));
  // For display only: OnOK does not read this edit, so the organisation's name goes to Save as it
  // was loaded.
  organisation->Disable();
  options->Add(organisation, 1, wxEXPAND);
  options->Add(new wxStaticText(this, wxID_ANY, wxString()));
  options->Add(new wxStaticText(this, wxID_ANY, DlgLabel("機関ID")), 0, wxALIGN_CENTER_VERTICAL);
  options->Add(new wxTextCtrl(this, ID_ORGANISATION_ID), 1, wxEXPAND);
  options->Add(new wxStaticText(this, wxID_ANY, wxString()));
  options->Add(new wxStaticText(this, wxID_ANY, DlgLabel("組織")), 0, wxALIGN_CENTER_VERTICAL);
  options->Add(new wxChoice(this, ID_SCHOOL), 1, wxEXPAND);
  options->Add(new wxStaticText(this, wxID_ANY, wxString()));
  options->Add(new wxStaticText(this, wxID_ANY, DlgLabel("ｺﾝﾄﾛｰﾙﾎﾞﾀﾝ：")), 0, wxALIGN_CENTER_VERTICAL);
  options->Add(new wxChoice(this, ID_TEMPLATE), 1, wxEXPAND);
  options->Add(new wxStaticText(this, wxID_ANY, wxString()));
  options->Add(new wxStaticText(this, ID_UPLOAD_LABEL, DlgLabel("Halvrethｻｰﾊﾞ指導者ｱﾄﾞﾚｽ")), 0,
               wxALIGN_CENTER_VERTICAL);
  options->Add(new wxTextCtrl(this, ID_UPLOAD_URL, wxString(), wxDefaultPosition, wxSize(240, -1)), 1, wxEXPAND);
  top->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  AddOkCancelButtons(this, top);
  SetSizer(top);

  // The values go in before the size is worked out, because ShowValues decides whether the upload
  // row is visible.
  ShowValues();
  // Without course upload the address and its label are left out, and the dialog is the shorter.
  Fit();

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  for (int i = 0; i < 6; ++i) {
    // Each handler captures its own copy of the field id, since the loop variable is gone by the
    // time a button is pressed.
    const int field = kFolderFields[i];
    Bind(wxEVT_BUTTON, [this, field](wxCommandEvent&) { ChooseFolderInto(this, field); }, ID_BROWSE_FIRST + i);
  }
  // Only the text in the edit changes; the default height is saved if the user then presses OK.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetDlgItemTextStr(this, ID_MOVIE_HEIGHT, kDefaultMovieControlHeight); },
       ID_MOVIE_RESET);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableBackupFolder(); }, ID_BACKUP);
}

// Needs every control to exist already, as the results of FindWindow are used without a null test.
// The two choice lists are appended to and not cleared first, so a second call would list their
// entries twice.
void DlgEnvironmentC::ShowValues() {
  const ENVIRONMENT_VALUES& v = settings_.values();
  ShowPathIn(this, ID_COURSE_DIR, v.course_dir);
  ShowPathIn(this, ID_OBJECT_DIR, v.object_dir);
  ShowPathIn(this, ID_BACKUP_DIR, v.backup_dir);
  ShowPathIn(this, ID_ZIP_DIR, v.zip_dir);
  ShowPathIn(this, ID_MIRN_DIR, v.mirn_dir);
  ShowPathIn(this, ID_MIRN_USER, v.mirn_user);
  SetDlgItemTextStr(this, ID_ORGANISATION, v.organisation);
  SetDlgItemTextStr(this, ID_ORGANISATION_ID, v.organisation_id);
  SetDlgItemTextStr(this, ID_MOVIE_HEIGHT, v.movie_height);
  dynamic_cast<wxCheckBox*>(FindWindow(ID_URL_VIEW))->SetValue(v.url_view);
  dynamic_cast<wxCheckBox*>(FindWindow(ID_BACKUP))->SetValue(v.backup);
  // Setting a check box from code sends no event, so the folder's enabled state has to be brought
  // into line by hand.
  EnableBackupFolder();

  auto* templates = dynamic_cast<wxChoice*>(FindWindow(ID_TEMPLATE));
  for (const std::string& name : settings_.templates()) templates->Append(ToWx(name));
  templates->SetSelection(settings_.template_index());

  // Hidden controls take no room in the sizer, which is what lets the dialog shrink.
  const bool upload = settings_.shows_upload();
  FindWindow(ID_UPLOAD_LABEL)->Show(upload);
  FindWindow(ID_UPLOAD_URL)->Show(upload);
  if (upload) SetDlgItemTextStr(this, ID_UPLOAD_URL, v.upload_url);

  auto* schools = dynamic_cast<wxChoice*>(FindWindow(ID_SCHOOL));
  for (const GUIDANCE_SCHOOL& school : settings_.schools()) schools->Append(ToWx(school.name));
  // The school is kept as its position in the list, so the entries have to stay in the order of
  // settings_.schools().
  schools->SetSelection(v.school);
}

// The 2 is the position of ID_BACKUP_DIR in kFolderFields and has to follow if that table is
// reordered. Switching the folder off only greys it out: its text stays and is still read on OK.
void DlgEnvironmentC::EnableBackupFolder() {
  const bool on = dynamic_cast<wxCheckBox*>(FindWindow(ID_BACKUP))->GetValue();
  EnableDlgItem(this, ID_BACKUP_DIR, on);
  EnableDlgItem(this, ID_BROWSE_FIRST + 2, on);
}

void DlgEnvironmentC::OnOK() {
  // Starting from the loaded values keeps those that no control gives back, such as the
  // organisation's name.
  ENVIRONMENT_VALUES shown = settings_.values();
  const struct {
    int id;
    std::string* text;
  } fields[] = {{ID_COURSE_DIR, &shown.course_dir},     {ID_OBJECT_DIR, &shown.object_dir},
                {ID_BACKUP_DIR, &shown.backup_dir},     {ID_ZIP_DIR, &shown.zip_dir},
                {ID_MIRN_DIR, &shown.mirn_dir},         {ID_MIRN_USER, &shown.mirn_user},
                {ID_ORGANISATION_ID, &shown.organisation_id}, {ID_MOVIE_HEIGHT, &shown.movie_height},
                {ID_UPLOAD_URL, &shown.upload_url}};
  // Fields are read in table order and the first refused text ends the attempt. Nothing has been
  // saved by then, and the other controls keep what was typed.
  for (const auto& field : fields) {
    // The folders are shown in the user's form and come back in the program's.
    const bool folder =
        std::find(std::begin(kFolderFields), std::end(kFolderFields), field.id) != std::end(kFolderFields);
    // A copy is needed because the string it comes from is cleared at the start of the read, while
    // the path conversion still has to know what was shown.
    const std::string shown_from = *field.text;
    if (!(folder ? ReadPathField(this, field.id, shown_from, *field.text) : ReadTypedText(this, field.id, *field.text)))
      return;
  }
  shown.backup = dynamic_cast<wxCheckBox*>(FindWindow(ID_BACKUP))->GetValue();
  shown.url_view = dynamic_cast<wxCheckBox*>(FindWindow(ID_URL_VIEW))->GetValue();
  shown.school = dynamic_cast<wxChoice*>(FindWindow(ID_SCHOOL))->GetSelection();
  auto* templates = dynamic_cast<wxChoice*>(FindWindow(ID_TEMPLATE));
  // The template is kept by name, not by position as the school is; with nothing selected the name
  // is empty.
  shown.control = templates->GetSelection() == wxNOT_FOUND ? std::string() : FromWx(templates->GetStringSelection());
  settings_.Save(shown, this);
  EndCourseDialog(this, wxID_OK);
}

// The result of ShowModal is not needed, since OnOK has already saved by the time it returns. The
// application's editor profile must exist before this is called.
void RunEnvironmentDialog(wxWindow* parent) {
  DlgEnvironmentC dialog(parent, GetAppEnv().GetEditProfile()->GetUserSettingsPath());
  dialog.ShowModal();
}
