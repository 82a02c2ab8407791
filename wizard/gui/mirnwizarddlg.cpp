/*
 * Shows the wizard's settings in a dialog and runs the file dialog that saves a screen template
 * with its extra choices. The wizard dialog holds no decisions: Store copies the controls into the
 * form, a form method acts, and Load copies the result back, so the form's controls record is the
 * shared state. The save dialog works in the same spirit on a panel: its hook fills the lists from
 * the panel and writes the selections back, and DoModal opens it again until the choices are
 * accepted or the user cancels. A small format dialog edits one text of that panel at a time.
 */
#include "wizard/gui/mirnwizarddlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

#include "core/gui/choosers.h"
#include "core/pathutil.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "wizard/gui/mirntemplatedlg.h"
#include "wizard/mirnrandom.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::InternalPathOf;
using platform::ui::WxPathOf;
using platform::ui::ToWx;

// For the UTF-8 literals of this file only; strings that come from the form or the panel go
// through ToWx instead.
wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

// ---- The wizard ----------------------------------------------------------------------------------

DlgWizMirnC::DlgWizMirnC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "MIRN", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      form_(*this, static_cast<wxWindow*>(this)) {
  using Form = MirnWizardForm;
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* added = new wxStaticBoxSizer(wxHORIZONTAL, this, W("付加画面"));
  // The check boxes are children of the static box, not of the dialog. Neither has a click
  // handler: their values reach the form with the next Store, whichever button causes it.
  title_ = new wxCheckBox(added->GetStaticBox(), Form::kIdTitle, W("ﾀｲﾄﾙ"));
  evaluation_ = new wxCheckBox(added->GetStaticBox(), Form::kIdEvaluation, W("評価"));
  added->Add(title_, 0, wxALL, 4);
  added->Add(evaluation_, 0, wxALL, 4);
  top->Add(added, 0, wxEXPAND | wxALL, 6);

  auto* retry_box = new wxBoxSizer(wxVERTICAL);
  retry_ = new wxCheckBox(this, Form::kIdRetry, W("再トライ"));
  retry_box->Add(retry_, 0, wxALL, 4);
  auto* which = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts a new radio group and the next radio button created joins it, so wrong_ must
  // be created directly after all_ for the two to exclude each other.
  all_ = new wxRadioButton(this, Form::kIdAll, W("全問"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  wrong_ = new wxRadioButton(this, Form::kIdWrong, W("誤問"));
  which->Add(all_, 0, wxLEFT | wxRIGHT, 12);
  which->Add(wrong_, 0, wxRIGHT, 12);
  retry_box->Add(which, 0, wxALL, 2);
  no_retry_ = new wxCheckBox(this, Form::kIdNoRetryAfterCorrection, W("再試行での正解は再トライしない"));
  retry_box->Add(no_retry_, 0, wxLEFT | wxBOTTOM, 16);
  top->Add(retry_box, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

  auto* name = new wxBoxSizer(wxHORIZONTAL);
  name->Add(new wxStaticText(this, wxID_ANY, W("画面名")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  name_from_question_ = new wxCheckBox(this, Form::kIdNameFromQuestion, W("問題の一部を付加する"));
  name->Add(name_from_question_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  name_length_ = new wxTextCtrl(this, Form::kIdNameLength, wxEmptyString, wxDefaultPosition, wxSize(48, -1));
  name->Add(name_length_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  name->Add(new wxStaticText(this, wxID_ANY, W("文字")), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(name, 0, wxALL, 6);
  by_number_ = new wxCheckBox(this, Form::kIdByNumber, W("選択肢は番号で判定する"));
  top->Add(by_number_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);

  // The paths OK checks: kept in hidden edits as the dialog always had them.
  for (wxTextCtrl** edit : {&goal_path_, &question_path_, &screen_path_}) {
    // The loop variable is the address of the member pointer, so comparing addresses tells which
    // edit is being made: &question_path_ fails the first test, passes the second and gets
    // kIdQuestionPath.
    const int id = edit == &goal_path_ ? Form::kIdGoalPath : edit == &question_path_ ? Form::kIdQuestionPath
                                                                                      : Form::kIdScreenPath;
    *edit = new wxTextCtrl(this, id);
    (*edit)->Hide();
    (*edit)->Disable();
  }

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, Form::kIdHelp, W("ヘルプ")), 0, wxRIGHT, 4);
  edit_ = new wxButton(this, Form::kIdEdit, W("編集"));
  buttons->Add(edit_, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, Form::kIdBrowse, W("参照...")), 0, wxRIGHT, 12);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, W("教材を自動生成する"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, W("やめる")));
  top->Add(buttons, 0, wxEXPAND | wxALL, 6);
  // The hidden path edits were not added to a sizer, so they take no part in the fitted size.
  SetSizerAndFit(top);

  // Every click hands the author's values to the form, lets it decide and shows the result.
  auto handle = [this](int id, const wxEventTypeTag<wxCommandEvent>& type, void (MirnWizardForm::*act)()) {
    // Command events travel from a control up to its dialog, so one Bind on the dialog with the
    // control's id is enough. The lambda captures act by value because it outlives this
    // constructor, where handle is a local.
    Bind(
        type,
        [this, act](wxCommandEvent&) {
          // Store must come first: the form then sees the new state of the clicked control and a
          // name length typed just before. Without it, the Load below would put the old values
          // back over the user's input.
          Store();
          (form_.*act)();
          Load();
        },
        id);
  };
  handle(Form::kIdAll, wxEVT_RADIOBUTTON, &MirnWizardForm::OnAllQuestions);
  handle(Form::kIdWrong, wxEVT_RADIOBUTTON, &MirnWizardForm::OnWrongQuestions);
  handle(Form::kIdRetry, wxEVT_CHECKBOX, &MirnWizardForm::OnRetryChanged);
  handle(Form::kIdHelp, wxEVT_BUTTON, &MirnWizardForm::OnHelp);
  handle(Form::kIdEdit, wxEVT_BUTTON, &MirnWizardForm::OnEdit);
  handle(Form::kIdBrowse, wxEVT_BUTTON, &MirnWizardForm::OnBrowse);
  // OnOk does not skip the event, so wxDialog's own OK handling, which would close the dialog,
  // does not run. The cancel button has no handler here and is left to wxDialog.
  Bind(wxEVT_BUTTON, &DlgWizMirnC::OnOk, this, wxID_OK);
}

void DlgWizMirnC::SetData(const MirnWizardRequest& request) { form_.SetData(request); }

int DlgWizMirnC::ShowModal() {
  // Initialize and Load run before the dialog appears. Without this Load the controls would stay
  // blank, and the first Store would write those blanks over the form's values.
  form_.Initialize();
  Load();
  return wxDialog::ShowModal();
}

// Runs inside the click handlers, so it must not set off further events. Setting a check box or
// radio button from code sends none, and the text fields use ChangeValue because SetValue would
// send a text event.
void DlgWizMirnC::Load() {
  const MirnWizardControls& c = form_.Controls();
  title_->SetValue(c.title_screens);
  evaluation_->SetValue(c.evaluation_screens);
  retry_->SetValue(c.retry);
  all_->SetValue(c.all_questions);
  wrong_->SetValue(c.wrong_questions_only);
  all_->Enable(c.all_enabled);
  wrong_->Enable(c.wrong_enabled);
  no_retry_->SetValue(c.no_retry_after_correction);
  no_retry_->Enable(c.no_retry_enabled);
  name_from_question_->SetValue(c.screen_name_from_question);
  name_length_->ChangeValue(ToWx(c.screen_name_length));
  by_number_->SetValue(c.judge_by_number);
  edit_->Enable(c.edit_enabled);
  SetTitle(ToWx(c.caption));
  // The path edits only mirror the form; Store does not read them back.
  goal_path_->ChangeValue(ToWx(c.goal_path));
  question_path_->ChangeValue(ToWx(c.question_path));
  screen_path_->ChangeValue(ToWx(c.screen_path));
}

// Controls() gives a reference, so these assignments change the form itself. The caption, the
// paths and the enabled flags are left out: they flow from the form to the dialog only. The name
// length is passed on as typed, with no check that it is a number.
void DlgWizMirnC::Store() {
  MirnWizardControls& c = form_.Controls();
  c.title_screens = title_->GetValue();
  c.evaluation_screens = evaluation_->GetValue();
  c.retry = retry_->GetValue();
  c.all_questions = all_->GetValue();
  c.wrong_questions_only = wrong_->GetValue();
  c.no_retry_after_correction = no_retry_->GetValue();
  c.screen_name_from_question = name_from_question_->GetValue();
  c.screen_name_length = FromWx(name_length_->GetValue());
  c.judge_by_number = by_number_->GetValue();
}

void DlgWizMirnC::OnOk(wxCommandEvent&) {
  Store();
  bool generated = false;
  {
    // The busy cursor lasts until the end of this block, so the normal cursor is back before the
    // dialog closes or is refilled.
    wxBusyCursor wait;
    generated = form_.OnOk(ProgramRandomSource());
  }
  if (generated) {
    EndModal(wxID_OK);
    return;
  }
  // When nothing was generated the dialog stays open, and Load shows whatever the form changed
  // during the attempt.
  Load();
}

std::string DlgWizMirnC::ChooseTemplateFolder(const std::string& title, const std::string& start_folder) {
  return BrowseForFolder(title, start_folder, 1, nullptr, nullptr);
}

// The owner must be handed over as a wxWindow*, because an OwnerWindow is cast straight back to
// that type, as RunMirnWizardDialog does below.
void DlgWizMirnC::RunTemplateEditor() { RunMirnTemplateEditorDialog(static_cast<wxWindow*>(this)); }

void DlgWizMirnC::BringToFront() { Raise(); }

// True means the material was generated, since OnOk ends the dialog with wxID_OK only then;
// cancelling gives false. SetData has to precede ShowModal, which initializes the form.
bool RunMirnWizardDialog(platform::ui::OwnerWindow owner, const MirnWizardRequest& request) {
  DlgWizMirnC dialog(static_cast<wxWindow*>(owner));
  dialog.SetData(request);
  return dialog.ShowModal() == wxID_OK;
}

// ---- The format dialog ---------------------------------------------------------------------------

DlgMirnTemplateFormatC::DlgMirnTemplateFormatC(int mode, const std::string* text, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(MirnTemplateFormatCaption(mode == 1))),
      mode_(mode),
      text_(text != nullptr ? *text : std::string()) {
  // Mode 1 edits the format of the question number, any other value that of the question text. The
  // dialog works on its own copy, empty for a null pointer, so the caller's string stays as it was
  // until the caller fetches GetText.
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, kIdLabel, ToWx(MirnTemplateFormatLabel(mode == 1))), 0, wxALL, 8);
  edit_ = new wxTextCtrl(this, kIdEdit, ToWx(text_));
  top->Add(edit_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, W("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
}

// wxDialog calls this when OK is pressed and closes because it returns true. After a cancel it is
// not called, so text_ keeps the initial text.
bool DlgMirnTemplateFormatC::TransferDataFromWindow() {
  text_ = MirnTemplateFormatResult(mode_ == 1, FromWx(edit_->GetValue()));
  return true;
}

// ---- The screen-template save dialog -------------------------------------------------------------

namespace {

// The three lists and two buttons below the file dialog.
class TemplateChoicesHook : public wxFileDialogCustomizeHook {
 public:
  // The panel belongs to the caller and is held by reference: it supplies the lists and first
  // selections and receives the results, so it must outlive the time the dialog is shown.
  explicit TemplateChoicesHook(WxMirnTemplateTextC::Panel& panel) : panel_(panel) {}
  void SetDialog(wxWindow* dialog) { dialog_ = dialog; }

  // wxWidgets calls this while it prepares the dialog for showing; until then the control pointers
  // are null. Controls appear in the order they are added, which puts each format button after its
  // list.
  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    const MirnTemplateChoiceLists& lists = panel_.lists;
    auto choice = [&customizer](const char* label, const StringList& entries, int selection) {
      customizer.AddStaticText(W(label));
      std::vector<wxString> shown;
      for (const std::string& entry : entries) shown.push_back(ToWx(entry));
      wxFileDialogChoice* list = customizer.AddChoice(shown.size(), shown.data());
      // The selection comes from the panel, so a dialog opened again after a refusal shows the
      // earlier choices.
      list->SetSelection(selection);
      return list;
    };
    title_ = choice("画面タイトル", lists.title, panel_.title_choice);
    number_ = choice("問題番号", lists.number, panel_.number_choice);
    number_format_ = customizer.AddButton(W("問題番号書式"));
    question_ = choice("問題", lists.question, panel_.question_choice);
    question_format_ = customizer.AddButton(W("問題文書式"));
    number_->Enable(lists.number_enabled);
    number_format_->Enable(lists.number_enabled);
    question_->Enable(lists.question_enabled);
    // Setting a selection from code sends no choice event, so the button's first state has to be
    // set by hand.
    UpdateQuestionFormat();
    question_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateQuestionFormat(); });
    number_format_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditFormat(1, panel_.number_format); });
    question_format_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditFormat(0, panel_.question_format); });
  }

  // Called when the user accepts the file dialog, not on cancel. A list without a selection
  // reports -1, which max turns into 0, the first entry.
  void TransferDataFromCustomControls() override {
    panel_.title_choice = std::max(0, title_->GetSelection());
    panel_.number_choice = std::max(0, number_->GetSelection());
    panel_.question_choice = std::max(0, question_->GetSelection());
  }

 private:
  // The button needs both the question list enabled and a selected entry for which a format
  // applies, so it is worked out again at every change of selection.
  void UpdateQuestionFormat() {
    question_format_->Enable(panel_.lists.question_enabled &&
                             MirnQuestionFormatEnabled(question_->GetSelection(), panel_.lists.text_list_length));
  }
  // The text is a field of the panel and changes as soon as the format dialog is accepted, without
  // waiting for TransferDataFromCustomControls.
  void EditFormat(int mode, std::string& text) {
    DlgMirnTemplateFormatC format(mode, &text, dialog_);
    if (format.ShowModal() == wxID_OK) text = format.GetText();
  }

  WxMirnTemplateTextC::Panel& panel_;
  wxWindow* dialog_ = nullptr;
  wxFileDialogChoice* title_ = nullptr;
  wxFileDialogChoice* number_ = nullptr;
  wxFileDialogChoice* question_ = nullptr;
  wxFileDialogButton* number_format_ = nullptr;
  wxFileDialogButton* question_format_ = nullptr;
};

// The save dialog with its lists and buttons. GTK's file chooser restarts a short timer whenever
// its name field changes and stops that timer only when the chooser is finally freed, not when it
// is destroyed: a dialog destroyed right after its name changed (a name typed and Enter pressed at
// once, or the dialog opened again after a refusal) has the timer fire on the destroyed chooser,
// which prints critical warnings. A closed dialog is therefore hidden and destroyed a moment later,
// when that timer has run on the living chooser.
class TemplateFileDialog : public wxFileDialog {
 public:
  TemplateFileDialog(wxWindow* owner, const wxString& title, const wxString& folder, const wxString& name,
                     const wxString& wildcard, WxMirnTemplateTextC::Panel& panel)
      : wxFileDialog(owner, title, folder, name, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT), hook_(panel) {
    hook_.SetDialog(this);
    // wxFileDialog keeps a reference to the hook and uses it in ShowModal, so the hook is a member
    // that lives as long as the dialog and is set before showing.
    SetCustomizeHook(hook_);
    retire_.SetOwner(this);
    // Destroy on a top-level window defers the deletion to idle time, so it may be called from the
    // window's own timer handler.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Destroy(); });
  }

  // Hides the closed dialog and destroys it once the chooser's timer has run.
  void Retire() {
    Hide();
    retire_.StartOnce(kRetireMs);
  }

 private:
  // Must stay longer than the delay of the chooser's own timer, or the dialog would be destroyed
  // too early again.
  static constexpr int kRetireMs = 1000;
  TemplateChoicesHook hook_;
  wxTimer retire_;
};

// The wx form of a "desc|patterns|...||" filter: without the closing bars and with no blank after
// a ";" between patterns.
wxString WildcardOf(const std::string& filter) {
  // For example "Text|*.txt; *.dat||" becomes "Text|*.txt;*.dat": the blank after the semicolon is
  // skipped and both closing bars are removed, while the bar between description and patterns
  // stays.
  std::string out;
  for (std::size_t i = 0; i < filter.size(); ++i) {
    out += filter[i];
    if (filter[i] == ';') {
      while (i + 1 < filter.size() && filter[i + 1] == ' ') ++i;
    }
  }
  while (!out.empty() && out.back() == '|') out.pop_back();
  return ToWx(out);
}

}  // namespace

void WxMirnTemplateTextC::SetData(const std::string& filter, const std::string& extension,
                                  const std::string& file_name, const std::string& title, const std::string& folder) {
  filter_ = filter;
  extension_ = extension;
  file_name_ = file_name;
  title_ = title;
  folder_ = folder;
}

void WxMirnTemplateTextC::SetFrameLists(const StringList& texts, const StringList& pictures,
                                        const StringList& drawings) {
  // The lists are appended, not replaced: two calls with 2 and 3 texts leave 5. DoModal empties
  // them, so they serve one run and must be supplied again before the next.
  texts_.insert(texts_.end(), texts.begin(), texts.end());
  pictures_.insert(pictures_.end(), pictures.begin(), pictures.end());
  drawings_.insert(drawings_.end(), drawings.begin(), drawings.end());
}

// Meaningful after DoModal, which resets the panel at its start. The frame values are positions in
// the choice lists, counted from 0, not frame names.
DlgMirnTemplateTextC::Choices WxMirnTemplateTextC::GetChoices() const {
  Choices choices;
  choices.number_text = panel_.number_format;
  choices.item_text = panel_.question_format;
  choices.number_frame = panel_.number_choice;
  choices.item_frame = panel_.question_choice;
  choices.title_frame = panel_.title_choice;
  return choices;
}

int WxMirnTemplateTextC::DoModal(platform::ui::OwnerWindow owner) {
  // A fresh panel drops the choices and formats of an earlier run. This happens once, before the
  // loop, so they do survive a refusal within the same run.
  panel_ = Panel{};
  panel_.lists = BuildMirnTemplateChoiceLists(extension_, texts_, pictures_, drawings_);
  texts_.clear();
  pictures_.clear();
  drawings_.clear();
  std::string folder = folder_;
  std::string name = file_name_;
  // With extension "txt", "page" becomes "page.txt" while "page.dat" is kept. The chosen path gets
  // the same treatment below.
  if (GetPathExtension(name).empty() && !extension_.empty()) name += "." + extension_;
  for (;;) {
    // A top-level window: if the program ends before it is retired, it is deleted with the others.
    auto* dialog = new TemplateFileDialog(static_cast<wxWindow*>(owner), ToWx(title_),
                                          folder.empty() ? wxString() : WxPathOf(folder), ToWx(name),
                                          WildcardOf(filter_), panel_);
    // The index is a member, so the filter last accepted is selected again on the next pass and in
    // later runs; a cancel leaves it unchanged.
    dialog->SetFilterIndex(filter_index_);
    const bool accepted = dialog->ShowModal() == wxID_OK;
    // Everything needed is read before Retire. The message box below runs an event loop, in which
    // the retired dialog may already be destroyed.
    const int filter_index = dialog->GetFilterIndex();
    const wxString path = dialog->GetPath();
    dialog->Retire();
    // Leaves path_ and the stored filter index as they were.
    if (!accepted) return platform::ui::IDCANCEL;
    filter_index_ = filter_index;
    std::string chosen = InternalPathOf(path);
    if (GetPathExtension(chosen).empty() && !extension_.empty()) chosen += "." + extension_;
    // An empty string means the three choices can be used together; otherwise it is the message to
    // show.
    const std::string refusal =
        MirnTemplateChoiceRefusal(panel_.number_choice, panel_.question_choice, panel_.title_choice);
    // An accepted dialog with an empty path shows no message and simply opens again with the
    // previous folder and name.
    if (refusal.empty() && !chosen.empty()) {
      path_ = chosen;
      return platform::ui::IDOK;
    }
    if (!refusal.empty()) {
      platform::ui::CurrentMessageUi().ShowBox("Veltrin", refusal,
                                               platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, owner);
    }
    // Open again where the author was, with the same name and choices.
    if (!chosen.empty()) {
      // The name keeps its extension here, so the next pass shows the complete file name.
      folder = GetPathFolder(chosen);
      name = GetPathFileName(chosen, true);
    }
  }
}
