/*
 * Holds the small dialogs of the flowchart commands and the functions that run them. A run
 * function builds its dialog, shows it modally and writes the caller's output only after OK, so a
 * cancel leaves that output as it was. The OK handlers of the text dialogs read the typed text
 * first, and a refused text keeps the dialog open. The pick list keeps its state in an
 * ItemPoolModel that the caller owns: the controls report selections to the model and are filled
 * from it.
 */
#include "learning/gui/flowdlgs.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "core/pathutil.h"
#include "core/gui/dlgctrl.h"
#include "course/gui/dialog_text.h"
#include "course/gui/selectproj_dialog.h"
#include "learning/condtable.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

constexpr char kAppCaption[] = "Veltrin";

// The window the commands' dialogs open over: the active one, else the application's top window.
wxWindow* DialogOwner() {
  // The active window may be a control inside a frame or dialog, so its top-level window is taken
  // as the owner.
  if (wxWindow* active = wxGetActiveWindow()) return wxGetTopLevelParent(active);
  return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

// Adds OK and cancel at the right edge, OK being the default button for Enter. OK gets no handler
// here: each dialog that uses this binds wxID_OK itself, while cancel is left to wxDialog.
void AddButtons(wxDialog* dialog, wxSizer* top) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(dialog, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(dialog, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
}

// Also used to refill a choice, hence the Clear first. A select outside the entries selects
// nothing: with three entries, 0 to 2 are taken, -1 and 3 are not.
void FillChoice(wxChoice* choice, const StringList& entries, int select) {
  choice->Clear();
  for (const std::string& entry : entries) choice->Append(ToWx(entry));
  if (select >= 0 && select < static_cast<int>(entries.size())) choice->SetSelection(select);
  WidenToItsEntries(choice);
}

// The program's course chooser opened at `start`.
bool RunProgramCourseChooser(wxWindow* owner, const std::string& start, std::string& chosen) {
  DlgSelectProjC dialog(owner);
  dialog.SetStartFolder(start, false);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetSelectedPath(chosen);
  return true;
}

}  // namespace

// ---- The byte limit -----------------------------------------------------------------------------------

ByteLimitValidator::ByteLimitValidator(std::size_t limit) : limit_(limit) {
  // wxWidgets offers a control's events to its validator first, so binding here is enough to see
  // each text change of the edit.
  Bind(wxEVT_TEXT, &ByteLimitValidator::OnText, this);
}

// Runs when the dialog is initialised and only notes the text the edit starts with; nothing is
// written to the control. OnText needs this earlier text to find out what the first change
// inserted.
bool ByteLimitValidator::TransferToWindow() {
  if (auto* edit = wxDynamicCast(GetWindow(), wxTextCtrl)) {
    last_ = edit->GetValue();
    has_last_ = true;
  }
  return true;
}

void ByteLimitValidator::OnText(wxCommandEvent& event) {
  // Skipped at once so that other handlers of the text event still run, whichever way this one
  // returns.
  event.Skip();
  auto* edit = wxDynamicCast(GetWindow(), wxTextCtrl);
  if (edit == nullptr) return;
  const wxString text = edit->GetValue();
  // The limit counts the bytes of the converted text, not characters: where a character takes two
  // bytes, a limit of 4 lets two of them through. A text that fits becomes the reference for the
  // next change.
  if (FromWx(text).size() <= limit_) {
    last_ = text;
    has_last_ = true;
    return;
  }
  // As the desktop's edit control with a text limit: of what was typed or pasted only as much as
  // fits is taken, so a character that does not fit is refused. The change is the part between
  // what the text before it and after it share at both ends.
  wxString kept;
  long at = 0;
  if (has_last_) {
    std::size_t head = 0;
    while (head < last_.length() && head < text.length() && last_[head] == text[head]) ++head;
    // The shared end may not reach into the shared beginning, hence the lengths less head. From
    // "aa" to "aaa" head is 2, nothing is left of the old text, so tail is 0 and the insertion is
    // one "a".
    std::size_t tail = 0;
    while (tail < last_.length() - head && tail < text.length() - head &&
           last_[last_.length() - 1 - tail] == text[text.length() - 1 - tail]) {
      ++tail;
    }
    // With a limit of 4, pasting "XY" into "abc" after the "a" gives "aXYbc": head is 1, tail is 2
    // and inserted is "XY". Its last character is dropped, which leaves "aXbc".
    wxString inserted = text.Mid(head, text.length() - head - tail);
    const wxString before = text.Left(head);
    const wxString after = text.Right(tail);
    while (!inserted.empty() && FromWx(before + inserted + after).size() > limit_) inserted.RemoveLast();
    kept = before + inserted + after;
    if (FromWx(kept).size() > limit_) kept = last_;
    // The caret goes behind the part that was accepted, not to the end of the text; in "aXbc" that
    // is position 2. The smaller value keeps it inside kept.
    at = static_cast<long>(std::min(kept.length(), head + inserted.length()));
  } else {
    // With no earlier text to compare, the inserted part cannot be told apart, so the text is cut
    // from its end.
    kept = text;
    while (!kept.empty() && FromWx(kept).size() > limit_) kept.RemoveLast();
    at = static_cast<long>(kept.length());
  }
  // ChangeValue sends no text event, so this handler is not entered again, and last_ must
  // therefore be set by hand below. The caret is placed afterwards because replacing the text
  // moves it.
  edit->ChangeValue(kept);
  edit->SetInsertionPoint(at);
  last_ = kept;
  has_last_ = true;
}

// ---- "返り値の変更" ----------------------------------------------------------------------------------------

DlgEditFlowRetWxC::DlgEditFlowRetWxC(wxWindow* parent, const std::string& name, const std::string& exit)
    : wxDialog(parent, wxID_ANY, DlgLabel("返り値の変更")), exit_(exit) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  // Only the second column grows, so extra width goes to the name and the edit, not to the labels.
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("名前：")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, ID_NAME, ToWx(name)), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, wxID_ANY, DlgLabel("出口：")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ID_EXIT, ToWx(exit), wxDefaultPosition, wxSize(280, -1)), 1, wxEXPAND);
  top->Add(grid, 0, wxEXPAND | wxALL, 8);
  AddButtons(this, top);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void DlgEditFlowRetWxC::OnOk() {
  std::string text;
  if (!ReadTypedText(this, ID_EXIT, text)) return;
  // Reached only with a text that could be read; until then exit_ keeps the value the dialog was
  // opened with.
  exit_ = text;
  EndModal(wxID_OK);
}

// ---- "パーツの編集" ----------------------------------------------------------------------------------------

DlgInputPartsNameWxC::DlgInputPartsNameWxC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, DlgLabel("パーツの編集")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, DlgLabel("編集したい画面コード、画面群コードを入力して下さい")), 0,
           wxALL, 8);
  top->Add(new wxTextCtrl(this, ID_CODE, wxString(), wxDefaultPosition, wxSize(200, -1)), 0,
           wxEXPAND | wxLEFT | wxRIGHT, 8);
  AddButtons(this, top);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void DlgInputPartsNameWxC::OnOk() {
  std::string typed;
  if (!ReadTypedText(this, ID_CODE, typed)) return;
  // The whole check is kept, not just its status, because the warning is made from it and
  // RunInputPartsName takes the id out of it after OK. A refused check is replaced at the next
  // press.
  check_ = CheckPartCode(typed);
  if (check_.status != PartCodeStatus::kAccepted) {
    platform::ui::CurrentMessageUi().ShowBox(kAppCaption, PartCodeWarning(check_),
                                             platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, this);
    // The dialog stays open with the typed code in place, ready to be corrected.
    if (wxWindow* edit = FindWindow(ID_CODE)) edit->SetFocus();
    return;
  }
  EndModal(wxID_OK);
}

// ---- The pick list ------------------------------------------------------------------------------------

DlgItempoolTmpWxC::DlgItempoolTmpWxC(wxWindow* parent, ItemPoolModel& model, CourseChooserFn chooser)
    : wxDialog(parent, wxID_ANY, wxString()), model_(model), chooser_(std::move(chooser)) {
  wxBusyCursor wait;
  // The model is started before anything is read from it: the caption, the entries and the
  // positions below all come from the started model.
  model_.Start();
  SetTitle(ToWx(model_.Caption()));
  auto* top = new wxBoxSizer(wxVERTICAL);
  list_ = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(360, 220), 0, nullptr, wxLB_SINGLE);
  top->Add(list_, 1, wxEXPAND | wxALL, 8);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* other = new wxButton(this, ID_OTHER, DlgLabel("他の教材"));
  auto* label = new wxStaticText(this, ID_POSITION_LABEL, DlgLabel("行へジャンプ"));
  positions_ = new wxChoice(this, ID_POSITIONS, wxDefaultPosition, wxSize(240, -1));
  row->Add(other, 0, wxRIGHT, 8);
  row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  row->Add(positions_, 1);
  top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  AddButtons(this, top);
  // Both sets of controls are created and one is hidden: the position choice with its label shows
  // in jump mode, the button for another course otherwise. This comes before the fit because a
  // sizer gives hidden controls no room.
  other->Show(!model_.IsJumpMode());
  label->Show(model_.IsJumpMode());
  positions_->Show(model_.IsJumpMode());
  SetSizerAndFit(top);
  Refill();
  FillChoice(positions_, model_.Positions(), model_.SelectedPosition());
  list_->SetFocus();
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelect(); }, ID_LIST);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { model_.SelectPosition(positions_->GetSelection()); }, ID_POSITIONS);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOther(); }, ID_OTHER);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

// Entries go in with the model's own order, so the list's index can be handed straight back to
// model_.Select. A negative selection leaves the list without one.
void DlgItempoolTmpWxC::Refill() {
  list_->Clear();
  for (const POOL_ENTRY& entry : model_.Entries()) list_->Append(ToWx(entry.Line()));
  if (model_.Selected() >= 0) list_->SetSelection(model_.Selected());
}

void DlgItempoolTmpWxC::OnSelect() {
  model_.Select(list_->GetSelection());
  // The positions belong to the selected entry, so in jump mode the choice is filled again after
  // each selection, and only once the model knows the new entry.
  if (model_.IsJumpMode()) FillChoice(positions_, model_.Positions(), model_.SelectedPosition());
}

void DlgItempoolTmpWxC::OnOther() {
  // A chooser given to the constructor takes precedence; without one the program's course chooser
  // opens over this dialog.
  CourseChooserFn chooser = chooser_;
  if (!chooser) {
    chooser = [this](const std::string& start, std::string& chosen) {
      return RunProgramCourseChooser(this, start, chosen);
    };
  }
  // If no other course was taken, the list and the title stay as they are.
  if (!model_.ChooseOtherCourse(chooser)) return;
  wxBusyCursor wait;
  Refill();
  list_->SetFocus();
  SetTitle(ToWx(model_.Caption()));
}

void DlgItempoolTmpWxC::OnOk() {
  // The selection is handed over once more, so that the model holds what the controls show at OK.
  // The entry goes before the position, since positions are offered per entry.
  model_.Select(list_->GetSelection());
  if (model_.IsJumpMode()) model_.SelectPosition(positions_->GetSelection());
  // If the model does not accept the choice, the dialog stays open and the author can choose
  // again.
  if (!model_.Accept()) return;
  EndModal(wxID_OK);
}

// ---- "親画面群に戻る" --------------------------------------------------------------------------------------

DlgRetParentFlwInfoWxC::DlgRetParentFlwInfoWxC(wxWindow* parent, const std::string& parent_id,
                                               const std::string& title, const StringList& positions, int index)
    : wxDialog(parent, wxID_ANY, DlgLabel("親画面群に戻る")), index_(index) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, ID_LABEL, ToWx(parent_id + Sjis("：") + title)), 0, wxALL, 8);
  auto* choice = new wxChoice(this, ID_POSITIONS, wxDefaultPosition, wxSize(280, -1));
  FillChoice(choice, positions, StartEntry(index, static_cast<int>(positions.size())));
  top->Add(choice, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  AddButtons(this, top);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, [this, choice](wxCommandEvent&) {
    // -1 stands for no position chosen; RunReturnToParent treats it like a cancel.
    index_ = choice->GetSelection() == wxNOT_FOUND ? -1 : choice->GetSelection();
    EndModal(wxID_OK);
  }, wxID_OK);
}

// ---- "名前の変更" ------------------------------------------------------------------------------------------

DlgInputNameWxC::DlgInputNameWxC(wxWindow* parent, const std::string& caption, const std::string& label,
                                 const std::string& name)
    : wxDialog(parent, wxID_ANY, caption.empty() ? DlgLabel("名前の変更") : ToWx(caption)), name_(name) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, ID_LABEL, label.empty() ? DlgLabel("名前") : ToWx(label)), 0,
           wxLEFT | wxRIGHT | wxTOP, 8);
  // The control keeps its own clone of the validator, so a temporary can be passed.
  auto* edit = new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition, wxSize(300, -1), 0,
                              ByteLimitValidator(kNameByteLimit));
  // Set without a text event, so OnText does not see the start name; the validator notes it in
  // TransferToWindow when the dialog is initialised.
  edit->ChangeValue(ToWx(name));
  top->Add(edit, 0, wxEXPAND | wxALL, 8);
  AddButtons(this, top);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void DlgInputNameWxC::OnOk() {
  std::string typed;
  if (!ReadTypedText(this, ID_NAME, typed)) return;
  // Blanks are converted only at OK, so the edit goes on showing exactly what was typed.
  name_ = WidenBlanks(typed);
  EndModal(wxID_OK);
}

int InputNameDialogC::DoModal(platform::ui::OwnerWindow owner) {
  auto* parent = static_cast<wxWindow*>(owner);
  // Empty caption and label select the dialog's defaults. name_ is both the start text and the
  // place for the result, and it changes only after OK.
  return RunNameDialog(parent != nullptr ? parent : DialogOwner(), "", "", name_) ? platform::ui::IDOK
                                                                                   : platform::ui::IDCANCEL;
}

bool RunNameDialog(wxWindow* owner, const std::string& caption, const std::string& label, std::string& name) {
  DlgInputNameWxC dialog(owner, caption, label, name);
  if (dialog.ShowModal() != wxID_OK) return false;
  name = dialog.GetTypedName();
  return true;
}

// ---- The flowchart commands' dialogs ------------------------------------------------------------------

bool FlowCommandDialogsC::RunItemPool(int caption_id, bool screen_group, const std::string& document_key,
                                      const std::string& current_id, int current_number, bool jump,
                                      ITEMPOOL_RESULT& result) {
  ItemPoolModel model(caption_id, screen_group, document_key, jump);
  // The preset must be set before the dialog is built, because the dialog's constructor already
  // starts the model. The model is declared first so that it outlives the dialog using it and can
  // still be asked for the result.
  model.SetPreset(current_id, current_number);
  DlgItempoolTmpWxC dialog(DialogOwner(), model);
  if (dialog.ShowModal() != wxID_OK) return false;
  result = model.Result();
  return true;
}

bool FlowCommandDialogsC::RunReturnToParent(const std::string& parent_id, const std::string& parent_title,
                                            const StringList& positions, int current, int& chosen) {
  DlgRetParentFlwInfoWxC dialog(DialogOwner(), parent_id, parent_title, positions, current);
  // OK with nothing selected counts as a cancel, so chosen is never set to a negative index.
  if (dialog.ShowModal() != wxID_OK || dialog.GetIndex() < 0) return false;
  chosen = dialog.GetIndex();
  return true;
}

bool FlowCommandDialogsC::RunInputPartsName(std::string& code) {
  DlgInputPartsNameWxC dialog(DialogOwner());
  if (dialog.ShowModal() != wxID_OK) return false;
  // The caller gets the id from the check, not the text as typed.
  code = dialog.GetCheck().id;
  return true;
}

bool FlowCommandDialogsC::RunEditFlowReturn(const std::string& exit_text, const std::string& title,
                                            std::string& edited) {
  // The dialog takes the name first and the exit second, the reverse of this function's
  // parameters: title becomes the fixed label, exit_text the editable text.
  DlgEditFlowRetWxC dialog(DialogOwner(), title, exit_text);
  if (dialog.ShowModal() != wxID_OK) return false;
  edited = dialog.GetExit();
  return true;
}

bool FlowCommandDialogsC::RunSelectCourse(const std::string& start_folder, std::string& chosen) {
  // The trailing separator is removed only from the folder the chooser starts in; the chosen path
  // is passed back as the chooser gives it.
  return RunProgramCourseChooser(DialogOwner(), RemoveTrailingSeparator(start_folder), chosen);
}
