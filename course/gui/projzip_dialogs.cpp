/*
 * Runs the choice of a course folder to compress or of an archive to expand. The base dialog
 * passes list and location events to the rules object, whose change listener calls
 * RefreshInformation to bring fields and buttons in line. The action button reads the typed fields
 * back and gives them to Accept, and the dialog ends with OK only when that succeeds. The wrappers
 * at the end hold the folders set beforehand, build a dialog on the stack for one run and copy out
 * the result, so SetFolders comes before DoModal and GetFolders after it.
 */
#include "course/gui/projzip_dialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "course/gui/courseinfo_dialog.h"
#include "course/gui/dialog_text.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

void Warn(wxWindow* dlg, const std::string& text) {
  platform::ui::CurrentMessageUi().ShowBox("Veltrin", text, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION,
                                           dlg);
}

// The folder browser over the field `field`, started at its text or at `fallback`; a chosen folder
// goes into the field without its trailing separator, a cancelled browser leaves it.
void BrowseInto(wxWindow* dlg, int field, const std::string& fallback, const char* title_utf8) {
  // An unfinished path typed in the field still counts as the start; the fallback serves only when
  // the field gives an empty path.
  std::string start = platform::fs::FromUserPath(GetDlgItemTextStr(dlg, field));
  if (start.empty()) start = fallback;
  bool unnamable = false;
  const std::string chosen = BrowseForFolder(Sjis(title_utf8), start, 1, nullptr, nullptr, &unnamable);
  if (!chosen.empty()) ShowPathIn(dlg, field, RemoveTrailingSeparator(chosen));
}

// The 8-pixel border applies only to the sides named in `flags`: wxRIGHT leaves a gap to the next
// button, while the default 0 gives none, as for the last button in a row.
wxButton* AddButton(wxWindow* dlg, wxSizer* sizer, int id, const char* label, int flags = 0) {
  auto* button = new wxButton(dlg, id, DlgLabel(label));
  sizer->Add(button, 0, flags, 8);
  return button;
}

}  // namespace

// ---- Compress ---------------------------------------------------------------------------------

DlgProjCompressC::DlgProjCompressC(wxWindow* parent, platform::fs::VolumeSourceI& volumes)
    : DlgProjDialogSuperC(parent, DlgLabel("教材の圧縮"), volumes), rules_(chooser_model()) {
  AttachModel(rules_);
  rules_.SetChangeListener([this] { RefreshInformation(); });
  auto* top = new wxBoxSizer(wxVERTICAL);
  AddLocationRow(top);
  AddEntryList(top, wxSize(440, 200));

  // Cells fill row by row, three to a row, so a row without a button needs a zero spacer. The four
  // rows here take 12 items; dropping a spacer would shift the later cells by one place.
  auto* grid = new wxFlexGridSizer(3, 6, 8);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("ﾌｫﾙﾀﾞ名(&N):")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ID_FOLDER_NAME), 1, wxEXPAND);
  grid->AddSpacer(0);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("教材名")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, ID_INFO, DlgLabel("情報")), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  grid->AddSpacer(0);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("教材の圧縮先")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ID_ARCHIVE_FOLDER), 1, wxEXPAND);
  grid->Add(new wxButton(this, ID_BROWSE, DlgLabel("参照...")));
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("圧縮ﾌｧｲﾙ:")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ID_ARCHIVE_NAME), 1, wxEXPAND);
  grid->AddSpacer(0);
  top->Add(grid, 0, wxEXPAND | wxALL, 8);
  top->Add(new wxCheckBox(this, ID_LEAVE_OUT_WORK, DlgLabel("編集用ワークファイルを含めない")), 0, wxLEFT | wxRIGHT, 8);
  top->Add(new wxCheckBox(this, ID_LEAVE_OUT_TEMPLATES, DlgLabel("Mirnテンプレートを含めない")), 0,
           wxLEFT | wxRIGHT | wxTOP, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  AddButton(this, buttons, ID_DETAILS, "詳細(&A)", wxRIGHT);
  buttons->AddStretchSpacer();
  AddButton(this, buttons, ID_COMPRESS, "圧縮(&C)", wxRIGHT)->SetDefault();
  AddButton(this, buttons, wxID_CANCEL, "ｷｬﾝｾﾙ");
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);

  Bind(wxEVT_INIT_DIALOG, &DlgProjCompressC::OnInit, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Compress(); }, ID_COMPRESS);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowDetails(); }, ID_DETAILS);
}

DlgProjCompressC::~DlgProjCompressC() {
  // Clearing the listener first means a change reported during teardown cannot reach
  // RefreshInformation and its controls. The children go here because rules_ is destroyed before
  // the base destructor runs, and the list's handlers still point at it.
  rules_.SetChangeListener({});
  DestroyChildren();
}

void DlgProjCompressC::OnInit(wxInitDialogEvent& event) {
  event.Skip();
  // The rules are started before their state is read into the controls. SetFolders has to be
  // called before ShowModal, which triggers this handler.
  rules_.Start();
  RefreshInformation();
  ShowPathIn(this, ID_ARCHIVE_FOLDER, rules_.archive_path());
  SetDlgItemCheck(this, ID_LEAVE_OUT_WORK, rules_.leave_out_work_files());
  SetDlgItemCheck(this, ID_LEAVE_OUT_TEMPLATES, rules_.leave_out_templates());
}

// The folder and archive names are editable boxes, so each refresh replaces what the user typed
// there. The archive folder and the two check boxes are not touched and keep the user's entries
// while the selection moves.
void DlgProjCompressC::RefreshInformation() {
  const COMPRESS_INFO info = rules_.Information();
  SetDlgItemTextStr(this, ID_FOLDER_NAME, info.folder_name);
  SetDlgItemTextStr(this, ID_INFO, info.info);
  SetDlgItemTextStr(this, ID_ARCHIVE_NAME, info.archive_name);
  EnableDlgItem(this, ID_DETAILS, info.details_enabled);
  EnableDlgItem(this, ID_COMPRESS, info.compress_enabled);
}

// Once the fields are read there are three outcomes: accepted closes the dialog with OK; refused
// with a warning shows it; refused with an empty warning shows nothing and moves the focus to the
// list.
void DlgProjCompressC::Compress() {
  std::string folder, name, typed;
  // The reads run left to right and stop at the first failure, so Accept never sees a partly read
  // set of fields.
  if (!ReadPathField(this, ID_ARCHIVE_FOLDER, rules_.archive_path(), folder) ||
      !ReadTypedText(this, ID_ARCHIVE_NAME, name) || !ReadTypedText(this, ID_FOLDER_NAME, typed))
    return;
  std::string warning;
  if (rules_.Accept(folder, name, typed, IsDlgItemChecked(this, ID_LEAVE_OUT_WORK),
                    IsDlgItemChecked(this, ID_LEAVE_OUT_TEMPLATES), warning)) {
    EndCourseDialog(this, wxID_OK);
    return;
  }
  if (!warning.empty()) {
    Warn(this, warning);
    return;
  }
  entry_list()->SetFocus();
}

void DlgProjCompressC::OnOK() {
  // A course opened from the list is only taken by "圧縮(&C)", with the fields beside it.
  RefreshInformation();
  entry_list()->SetFocus();
}

void DlgProjCompressC::Browse() {
  BrowseInto(this, ID_ARCHIVE_FOLDER, rules_.archive_path(), "教材の圧縮ファイル保存先");
}

void DlgProjCompressC::ShowDetails() {
  const std::string cap = rules_.DetailsCap();
  if (cap.empty()) return;
  RunCourseInfoSheet(this, true, cap);
  entry_list()->SetFocus();
}

// ---- Expand -----------------------------------------------------------------------------------

DlgProjDecompressC::DlgProjDecompressC(wxWindow* parent, platform::fs::VolumeSourceI& volumes)
    : DlgProjDialogSuperC(parent, DlgLabel("教材の解凍"), volumes), rules_(chooser_model()) {
  AttachModel(rules_);
  rules_.SetChangeListener([this] { RefreshInformation(); });
  auto* top = new wxBoxSizer(wxVERTICAL);
  AddLocationRow(top);
  AddEntryList(top, wxSize(440, 200));

  auto* grid = new wxFlexGridSizer(3, 6, 8);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("圧縮ﾌｧｲﾙ:")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ID_FILE_NAME), 1, wxEXPAND);
  grid->AddSpacer(0);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("教材の解凍先")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ID_TARGET), 1, wxEXPAND);
  grid->Add(new wxButton(this, ID_BROWSE, DlgLabel("参照...")));
  top->Add(grid, 0, wxEXPAND | wxALL, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  AddButton(this, buttons, ID_EXPAND, "解凍(&D)", wxRIGHT)->SetDefault();
  AddButton(this, buttons, wxID_CANCEL, "ｷｬﾝｾﾙ");
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);

  Bind(wxEVT_INIT_DIALOG, &DlgProjDecompressC::OnInit, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Expand(); }, ID_EXPAND);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
}

DlgProjDecompressC::~DlgProjDecompressC() {
  rules_.SetChangeListener({});
  DestroyChildren();
}

void DlgProjDecompressC::OnInit(wxInitDialogEvent& event) {
  event.Skip();
  rules_.Start();
  RefreshInformation();
  ShowPathIn(this, ID_TARGET, rules_.target_folder());
}

// Only the archive name follows the selection; the target folder is left alone, so a typed target
// survives moving through the list.
void DlgProjDecompressC::RefreshInformation() {
  const EXPAND_INFO info = rules_.Information();
  SetDlgItemTextStr(this, ID_FILE_NAME, info.file_name);
  EnableDlgItem(this, ID_EXPAND, info.expand_enabled);
}

void DlgProjDecompressC::Expand() {
  std::string target, typed;
  if (!ReadPathField(this, ID_TARGET, rules_.target_folder(), target) || !ReadTypedText(this, ID_FILE_NAME, typed))
    return;
  std::string warning;
  if (rules_.Accept(target, typed, warning)) {
    EndCourseDialog(this, wxID_OK);
    return;
  }
  // A refusal ends in the warning box in each case, where Compress stays silent on an empty
  // warning. The dialog remains open with the typed fields unchanged, so the user can correct
  // them.
  Warn(this, warning);
}

void DlgProjDecompressC::Browse() { BrowseInto(this, ID_TARGET, rules_.target_folder(), "解凍先フォルダの選択"); }

// ---- The factory ------------------------------------------------------------------------------

namespace {

// A null owner falls back to the application's top window, and to no parent when no application
// object exists.
wxWindow* ParentOf(platform::ui::OwnerWindow owner) {
  if (owner != nullptr) return static_cast<wxWindow*>(owner);
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The dialogs live only while they run; the choice is kept for the command.
class CompressDialogC : public CompressDialogI {
 public:
  void SetFolders(const std::string& start_folder, const std::string& archive_folder) override {
    start_ = start_folder;
    archive_folder_ = archive_folder;
  }
  bool DoModal(platform::ui::OwnerWindow owner) override {
    DlgProjCompressC dialog(ParentOf(owner));
    dialog.SetFolders(start_, archive_folder_);
    // A cancelled run returns before the copies below, so the members keep the last accepted
    // choice, or their initial values if there was none.
    if (dialog.ShowModal() != wxID_OK) return false;
    dialog.GetFolders(course_, archive_);
    work_ = dialog.rules().leave_out_work_files();
    templates_ = dialog.rules().leave_out_templates();
    return true;
  }
  void GetFolders(std::string& course_folder, std::string& archive_path) override {
    course_folder = course_;
    archive_path = archive_;
  }
  bool LeaveOutWorkFiles() override { return work_; }
  bool LeaveOutTemplates() override { return templates_; }

 private:
  std::string start_, archive_folder_, course_, archive_;
  // Both answers are true until a run ends in OK.
  bool work_ = true;
  bool templates_ = true;
};

class ExpandDialogC : public ExpandDialogI {
 public:
  void SetFolders(const std::string& archive_folder, const std::string& target_folder) override {
    archive_folder_ = archive_folder;
    target_folder_ = target_folder;
  }
  bool DoModal(platform::ui::OwnerWindow owner) override {
    DlgProjDecompressC dialog(ParentOf(owner));
    dialog.SetFolders(archive_folder_, target_folder_);
    if (dialog.ShowModal() != wxID_OK) return false;
    dialog.GetFolders(archive_, target_);
    return true;
  }
  void GetFolders(std::string& archive_path, std::string& target_folder) override {
    archive_path = archive_;
    target_folder = target_;
  }

 private:
  std::string archive_folder_, target_folder_, archive_, target_;
};

}  // namespace

// Each call makes a fresh object owned by the caller, so a choice does not carry over from one
// dialog object to the next.
std::unique_ptr<CompressDialogI> CourseZipDialogFactoryC::NewCompressDialog() {
  return std::make_unique<CompressDialogC>();
}

std::unique_ptr<ExpandDialogI> CourseZipDialogFactoryC::NewExpandDialog() { return std::make_unique<ExpandDialogC>(); }

CourseDialogFactoryI& ProgramCourseDialogFactory() {
  // Made on the first call and kept until the program ends; callers get a reference to the same
  // object and must not delete it.
  static CourseZipDialogFactoryC factory;
  return factory;
}
