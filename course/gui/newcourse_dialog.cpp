/*
 * Collects the details of a new course, with a small second dialog for a screen size that is not
 * in the list. RunNewCourseDialog passes the starting values to SetData; the controls are filled
 * when the dialog starts, so SetData has to come before ShowModal. OnOK reads the controls into a
 * copy and lets CheckNewCourse judge it, and only an accepted copy replaces the dialog's data. The
 * screen size takes another path: OnSizeChosen deals with it as soon as a list entry is picked.
 */
#include "course/gui/newcourse_dialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/gui/dlgctrl.h"
#include "course/gui/dialog_text.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

}  // namespace

// ---- Base screen size ------------------------------------------------------------------------------

DlgBaseScnSizeC::DlgBaseScnSizeC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, DlgLabel("基本画面ｻｲｽﾞの設定")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxTextCtrl(this, ID_WIDTH), 0, wxRIGHT, 4);
  row->Add(new wxStaticText(this, wxID_ANY, DlgLabel("(幅) ×")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  row->Add(new wxTextCtrl(this, ID_HEIGHT), 0, wxRIGHT, 4);
  row->Add(new wxStaticText(this, wxID_ANY, DlgLabel("(高さ)")), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(row, 0, wxALL, 8);
  AddOkCancelButtons(this, top);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// The check receives the dialog's own width_ and height_ along with the typed texts, so the
// accessors have their numbers once it succeeds. On failure nothing is closed and the user can
// correct the text.
void DlgBaseScnSizeC::OnOK() {
  if (CheckBaseScreenSize(GetDlgItemTextStr(this, ID_WIDTH), GetDlgItemTextStr(this, ID_HEIGHT), width_, height_, this))
    EndCourseDialog(this, wxID_OK);
}

bool AskBaseScreenSize(wxWindow* parent, int& width, int& height) {
  DlgBaseScnSizeC dialog(parent);
  // `width` and `height` are written only after OK, so a cancelled dialog leaves the caller's size
  // untouched.
  if (dialog.ShowModal() != wxID_OK) return false;
  width = dialog.width();
  height = dialog.height();
  return true;
}

// ---- New course ------------------------------------------------------------------------------------

DlgCreateCourseC::DlgCreateCourseC(wxWindow* parent) : wxDialog(parent, wxID_ANY, DlgLabel("教材の新規作成")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  AddLabelledEdit(this, grid, ID_NAME, "教材名：");
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("教材ﾃﾞｨﾚｸﾄﾘ：")), 0, wxALIGN_CENTER_VERTICAL);
  auto* directory = new wxBoxSizer(wxHORIZONTAL);
  auto* directory_edit = new wxTextCtrl(this, ID_DIRECTORY, wxString(), wxDefaultPosition, wxSize(260, -1));
  // The folder cannot be typed, only chosen with the browse button next to it.
  directory_edit->Disable();
  directory->Add(directory_edit, 1, wxRIGHT, 4);
  // As narrow as its label lets it be: a width below what the toolkit draws a button in leaves the
  // label no room at all.
  directory->Add(new wxButton(this, ID_BROWSE, DlgLabel("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
  grid->Add(directory, 1, wxEXPAND);
  // These lengths count characters, so a text of 128 two-byte characters takes 256 bytes in CP932.
  AddLabelledEdit(this, grid, ID_FOLDER, "教材ﾌｫﾙﾀﾞ：")->SetMaxLength(128);
  AddLabelledEdit(this, grid, ID_TIME, "時間：");
  // An empty first cell keeps the edition in the second column, beneath the time.
  grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
  auto* edition = new wxBoxSizer(wxHORIZONTAL);
  edition->Add(new wxTextCtrl(this, ID_EDITION), 0, wxRIGHT, 4);
  edition->Add(new wxStaticText(this, wxID_ANY, DlgLabel("版")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(edition);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("基本画面ｻｲｽﾞ：")), 0, wxALIGN_CENTER_VERTICAL);
  wxArrayString items;
  // The order matters: OnSizeChosen passes on only the position of the chosen entry, so the list
  // must hold the items just as ScreenSizeItems gives them.
  for (const std::string& item : ScreenSizeItems()) items.Add(ToWx(item));
  size_ = new wxComboBox(this, ID_SIZE, wxString(), wxDefaultPosition, wxDefaultSize, items, wxCB_DROPDOWN);
  WidenToItsEntries(size_);
  grid->Add(size_, 0);
  AddLabelledEdit(this, grid, ID_SUMMARY, "概要：", wxTE_MULTILINE)->SetMinSize(wxSize(-1, 80));
  AddLabelledEdit(this, grid, ID_AUTHOR, "作成者：")->SetMaxLength(128);
  AddLabelledEdit(this, grid, ID_ORGANISATION, "作成機関：")->SetMaxLength(128);
  AddLabelledEdit(this, grid, ID_ORGANISATION_ID, "機関ID：")->SetMaxLength(26);
  top->Add(grid, 1, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("新規作成"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);

  // Showing the dialog sends this event, which is why the controls are still empty after
  // construction and SetData can follow it.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFolderInto(this, ID_DIRECTORY); }, ID_BROWSE);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { OnSizeChosen(event.GetSelection()); }, ID_SIZE);
}

// Defined here because the header only declares wxFont, and destroying the unique_ptr needs the
// complete type.
DlgCreateCourseC::~DlgCreateCourseC() = default;

void DlgCreateCourseC::OnInitDialog() {
  summary_font_ = MakeSummaryFont();
  // Without a summary font the edit keeps the font it was created with.
  if (summary_font_) FindWindow(ID_SUMMARY)->SetFont(*summary_font_);
  SetDlgItemTextStr(this, ID_NAME, info_.name);
  // Shown in the user's form; OnOK converts it back and needs info_.directory unchanged until
  // then.
  ShowPathIn(this, ID_DIRECTORY, info_.directory);
  SetDlgItemTextStr(this, ID_TIME, std::to_string(info_.time));
  SetDlgItemTextStr(this, ID_EDITION, info_.edition);
  size_->SetValue(ToWx(FormatScreenSize(info_.width, info_.height)));
  SetDlgItemTextStr(this, ID_SUMMARY, info_.summary);
  SetDlgItemTextStr(this, ID_AUTHOR, info_.author);
  SetDlgItemTextStr(this, ID_ORGANISATION, info_.organisation);
  SetDlgItemTextStr(this, ID_ORGANISATION_ID, info_.organisation_id);
  SetDlgItemTextStr(this, ID_FOLDER, info_.folder_name);
}

// `ask` is a local copy, so the default dialog is filled in for this call alone and ask_other_
// stays unset. Picking an ordinary entry and picking "その他" both end here, and the box then shows
// whatever text ChooseScreenSizeItem returns.
void DlgCreateCourseC::OnSizeChosen(int index) {
  AskBaseScreenSizeFn ask = ask_other_;
  if (!ask) ask = [this](int& w, int& h) { return AskBaseScreenSize(this, w, h); };
  const wxString text = ToWx(ChooseScreenSizeItem(index, ask, info_.width, info_.height));
  // The list writes the chosen item into its edit after this handler: the size goes in after it.
  CallAfter([this, text] { size_->SetValue(text); });
  // Also set at once, so that the box is already right when this returns, before the queued call
  // has run.
  size_->SetValue(text);
}

void DlgCreateCourseC::OnOK() {
  // Works on a copy so that a refused attempt leaves info_ as it was shown. The size is not among
  // the fields below: width and height come along from info_.
  NEW_COURSE_INFO info = info_;
  std::string directory, time;
  const struct {
    int id;
    std::string* text;
  } fields[] = {{ID_NAME, &info.name},
                {ID_DIRECTORY, &directory},
                {ID_TIME, &time},
                {ID_EDITION, &info.edition},
                {ID_SUMMARY, &info.summary},
                {ID_AUTHOR, &info.author},
                {ID_ORGANISATION, &info.organisation},
                {ID_ORGANISATION_ID, &info.organisation_id},
                {ID_FOLDER, &info.folder_name}};
  // Stops at the first text without a CP932 form; ReadTypedText has then already shown the message
  // and selected the field.
  for (const auto& field : fields)
    if (!ReadTypedText(this, field.id, *field.text)) return;
  // The same conversion as in ReadPathField, done after the loop so that the directory can be read
  // like the other fields.
  directory = platform::fs::FromUserPath(directory, info_.directory);
  // CheckNewCourse gets the dialog as its window and the directory and time as plain text. Only
  // kAccept stores the copy and closes; kStayOnFolderName also puts the user back in the folder
  // name.
  switch (CheckNewCourse(info, directory, time, this)) {
    case NewCourseCheck::kAccept:
      info_ = info;
      EndCourseDialog(this, wxID_OK);
      return;
    case NewCourseCheck::kStayOnFolderName:
      SetEditSelection(this, ID_FOLDER, 2);
      return;
    case NewCourseCheck::kStay:
      return;
  }
}

bool RunNewCourseDialog(wxWindow* parent, NEW_COURSE_INFO& info) {
  DlgCreateCourseC dialog(parent);
  dialog.SetData(info);
  // On cancel `info` keeps the caller's values, including when some attempts with OK were refused
  // before it.
  if (dialog.ShowModal() != wxID_OK) return false;
  info = dialog.GetData();
  return true;
}
