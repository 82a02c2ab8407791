/*
 * Edits the branch conditions of one flow item in a modal grid, either for a branch box (with name
 * and free-text columns) or for a screen. The dialog works on its own copy of the item: the
 * condition table is loaded from it, the grid is redrawn from the table after each change of rows,
 * and the table is written back into the copy once its check passes on OK. One undo step stays
 * open for the dialog's lifetime and is kept or dropped when it ends. Two small adapters carry
 * data in with SetData, run the dialog in DoModal and hand the outcome out with GetData.
 */
#include "learning/gui/condeditdlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "core/message.h"
#include "course/gui/dialog_text.h"
#include "flow/flowundo.h"
#include "flowfile/flowitem.h"
#include "learning/gui/condpickerdlg.h"
#include "learning/gui/msgboxdlg.h"
#include "markup/screenfiles/krmobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

constexpr char kCaption[] = "分岐条件の追加/削除";

// Message boxes and grid titles here get CP932 text from Sjis, while wx controls get their labels
// through DlgLabel; the two kinds of string are not interchangeable.
std::string Caption() { return Sjis(kCaption); }

}  // namespace

// The item passed in is only read: edits go to the table and, on OK, to copy_, so a cancelled
// dialog leaves the caller's data as it was.
DlgEditConditionWxC::DlgEditConditionWxC(wxWindow* parent, bool branch, const DDBranchC& item,
                                         FlowUndoRecorderI* undo)
    : wxDialog(parent, wxID_ANY, DlgLabel(kCaption)),
      branch_(branch),
      copy_(std::make_unique<DDBranchC>(item)),
      undo_(undo),
      table_(branch) {
  // The step is opened and the box recorded before anything can be edited, so that the recorder
  // holds the untouched state. step_open_ makes sure the step is ended just once, by OK, cancel or
  // the destructor.
  if (undo_ != nullptr) {
    undo_->BeginStep(kUndoConditions);
    undo_->RecordTargetBox(item);
    step_open_ = true;
  }
  // A screen's working copy may have come through a plain branch-capable copy, which keeps its
  // name (the screen's id) but no longer its kind.
  const int kind = item.GetKind();
  // Stays empty for a branch or another kind of item; an empty id hides the button that copies
  // from the answers and makes its handler return at once.
  if (!branch_ && (kind == kFlowScreen || kind == kFlowBranchable)) screen_id_ = item.GetName();

  auto* top = new wxBoxSizer(wxVERTICAL);
  if (branch_) {
    auto* name_row = new wxBoxSizer(wxHORIZONTAL);
    name_row->Add(new wxStaticText(this, wxID_ANY, DlgLabel("名前：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    name_row->Add(new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition, wxSize(260, -1)), 1);
    top->Add(name_row, 0, wxEXPAND | wxALL, 8);
  }
  // Sum of the column widths plus 20: 690 for a branch, 430 for a screen. The same widths are
  // given again to DefineSheet below, so both places must change together.
  const int width = branch_ ? 150 + 260 + 260 + 20 : 150 + 260 + 20;
  grid_ = new SpSheetWindow(this);
  CtrlSpSheetC& grid = grid_->grid();
  grid.showHeader = true;
  grid.rowSelect = false;
  grid.newEntryRow = true;
  grid.gridLines = true;
  grid_->Create(this, ID_GRID, wxRect(0, 0, width, 220));
  grid_->SetMinSize(wxSize(width, 220));
  top->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, ID_UP, DlgLabel("↑"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxRIGHT,
               4);
  buttons->Add(new wxButton(this, ID_DOWN, DlgLabel("↓"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxRIGHT,
               4);
  buttons->Add(new wxButton(this, ID_COPY, DlgLabel("コピー")), 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, ID_DELETE, DlgLabel("削除")), 0, wxRIGHT, 12);
  buttons->Add(new wxButton(this, ID_PICK, DlgLabel("条件参照")), 0, wxRIGHT, 4);
  if (!branch_) {
    auto* from_answers = new wxButton(this, ID_FROM_ANSWERS, DlgLabel("回答から複写"));
    buttons->Add(from_answers, 0, wxRIGHT, 4);
    from_answers->Show(!screen_id_.empty());
  }
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);

  const std::vector<unsigned> widths =
      branch_ ? std::vector<unsigned>{150, 260, 260} : std::vector<unsigned>{150, 260};
  grid.DefineSheet(FontListC::Instance().GetDefaultFace(), nullptr, 18, &widths, 2, false, nullptr, false);
  grid.SetColumnTitle(0, Sjis("条件"));
  grid.SetColumnTitle(1, Sjis("条件説明"));
  if (branch_) grid.SetColumnTitle(2, Sjis("自由記述"));
  grid_->FitColumns();
  // The table must be loaded before the first Refill, which draws from the table and not from
  // copy_.
  table_.Load(*copy_);
  Refill(0);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUp(); }, ID_UP);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDown(); }, ID_DOWN);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopy(); }, ID_COPY);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, ID_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPick(); }, ID_PICK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFromAnswers(); }, ID_FROM_ANSWERS);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

DlgEditConditionWxC::~DlgEditConditionWxC() {
  // A dialog taken down without either button drops its step, as cancel does.
  if (step_open_ && undo_ != nullptr) undo_->EndStep(false);
}

// ChangeValue sets the text without sending a text event. The screen form has no name field, so
// FindWindow gives null there and only name_ is set.
void DlgEditConditionWxC::SetBranchName(const std::string& name) {
  name_ = name;
  if (auto* edit = wxDynamicCast(FindWindow(ID_NAME), wxTextCtrl)) edit->ChangeValue(ToWx(name));
}

// The reference points into the dialog and dies with it, so callers copy the item at once. It
// carries the edits only after OnOk has applied them.
const DDBranchC& DlgEditConditionWxC::GetConditions(FlowIdList& removed) const {
  removed = table_.Removed();
  return *copy_;
}

// The row stays -1 when the grid reports no selected cell; the result goes to the table's methods,
// whose negative answer the move and copy handlers take as nothing to do.
int DlgEditConditionWxC::SelectedRow() const {
  int column = -1;
  int row = -1;
  grid_->grid().GetFirstSelectedCell(column, row);
  return row;
}

// Rebuilds the whole grid so that grid row i is again table row i; the handlers rely on this when
// they pass grid rows to the table. The empty entry row is added after the data rows to keep that
// match.
void DlgEditConditionWxC::Refill(int select) {
  CtrlSpSheetC& grid = grid_->grid();
  grid.DeleteAllRows();
  const auto& rows = table_.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    grid.InsertRow(row);
    const std::string condition = ConditionCellText(rows[i].expression);
    grid.SetCell(0, row, &condition, nullptr, nullptr);
    grid.SetCell(1, row, &rows[i].explanation, nullptr, nullptr);
    if (branch_) grid.SetCell(2, row, &rows[i].execute, nullptr, nullptr);
  }
  grid.AddNewEntryRow(false);
  grid.ClearSelection();
  grid.SelectCell(0, select);
  grid_->Refresh();
}

// True means the author agreed to have "Other" deleted and the rest saved, false that they want to
// correct the text. It is handed to the condition checks as a callback, so they decide when to
// ask.
bool DlgEditConditionWxC::AskDropOther() {
  DlgMessageBoxC box(this);
  const std::string ok = Sjis("削除して保存する");
  const std::string cancel = Sjis("修正する");
  box.SetTexts(Sjis("「Other」は条件式として判定できません。削除するか修正してください。"), &ok, &cancel);
  return box.DoModal() == wxID_OK;
}

int DlgEditConditionWxC::OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) {
  if (&grid != &grid_->grid()) return 0;
  if (notify.code == SPSHEET_NOTIFY::kNewRowStored) {
    std::string text;
    grid.GetCell(notify.column, notify.row, &text, nullptr, nullptr);
    const int verdict = table_.AddTyped(notify.column, text, [this] { return AskDropOther(); });
    // A refused entry is taken out of the grid and its verdict returned through notify.result. The
    // redraw follows in both cases, since the table, not the typed row, decides what is shown.
    if (verdict != kConditionAccepted) {
      grid.DeleteRow(notify.row);
      if (notify.result != nullptr) *notify.result = verdict;
    }
    Refill(std::max(table_.Count() - 2, 0));
    return 0;
  }
  if (notify.code == SPSHEET_NOTIFY::kCellChanged) {
    std::string text;
    grid.GetCell(notify.column, notify.row, &text, nullptr, nullptr);
    switch (notify.column) {
      case 0: {
        // Only the condition column is checked; a refused text never reaches the table, which
        // keeps its former expression. The explanation and free-text columns are stored as typed.
        const int verdict = CheckConditionText(text, [this] { return AskDropOther(); });
        if (verdict == kConditionAccepted) table_.SetExpression(notify.row, text);
        if (notify.result != nullptr) *notify.result = verdict;
        break;
      }
      case 1: table_.SetExplanation(notify.row, text); break;
      case 2: table_.SetExecute(notify.row, text); break;
      default: break;
    }
  }
  return 0;
}

void DlgEditConditionWxC::OnUp() {
  // Ending the edit comes first, because the move redraws the grid from the table and would
  // discard a cell still being typed.
  grid_->grid().EndEdit();
  if (const int select = table_.MoveUp(SelectedRow()); select >= 0) Refill(select);
}

void DlgEditConditionWxC::OnDown() {
  grid_->grid().EndEdit();
  if (const int select = table_.MoveDown(SelectedRow()); select >= 0) Refill(select);
}

void DlgEditConditionWxC::OnCopy() {
  grid_->grid().EndEdit();
  if (const int select = table_.CopyRow(SelectedRow()); select >= 0) {
    Refill(select);
    Refresh();
  }
}

// Returns true only if the row is really gone: a row the table won't give up, or any answer but
// Yes, leaves everything unchanged.
bool DlgEditConditionWxC::DeleteSelected() {
  const int s = SelectedRow();
  if (!table_.CanDelete(s)) return false;
  const std::string question =
      Sjis("この条件にある分岐先情報があると消えてしまいますが良いですか？\n"
           "フロー画面に戻って削除する条件に分岐先が無い事を確認（または変更）してください。");
  if (platform::ui::CurrentMessageUi().ShowBox(Caption(), question, platform::ui::MB_YESNO, this) !=
      platform::ui::IDYES) {
    return false;
  }
  Refill(table_.DeleteRow(s));
  Refresh();
  return true;
}

void DlgEditConditionWxC::OnDelete() {
  grid_->grid().EndEdit();
  DeleteSelected();
}

void DlgEditConditionWxC::OnPick() {
  grid_->grid().EndEdit();
  std::string text;
  // A branch picks from the standalone dialog, a screen from the sheet opened with its own id.
  // Cancelling either one adds no row.
  if (branch_) {
    DlgSlctCondAloneC picker(this);
    if (picker.ShowModal() != wxID_OK) return;
    text = picker.GetText();
  } else {
    DlgSlctCondSheetC sheet(Sjis("条件設定"), screen_id_, nullptr, this);
    if (sheet.ShowModal() != wxID_OK) return;
    text = sheet.GetResult();
  }
  Refill(table_.AddPicked(text));
}

void DlgEditConditionWxC::OnFromAnswers() {
  if (screen_id_.empty()) return;
  // The control file is fetched before any row is touched, so a screen without one keeps its
  // conditions.
  auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, screen_id_);
  if (!control) return;
  DKrmObjC messages;
  messages.SetId(screen_id_);
  messages.Load();
  grid_->grid().EndEdit();
  // Runs from the bottom up so that a deletion doesn't shift rows still to come, and leaves the
  // last row alone: with 4 rows it visits 2, 1 and 0. Refill selects the row because
  // DeleteSelected acts on the selection. The author is asked for each deletable row, and a
  // refused one stays while the loop goes on.
  for (int row = table_.Count() - 2; row >= 0; --row) {
    Refill(row);
    DeleteSelected();
  }
  std::vector<DECISION_INFO> decisions;
  control->GetControlList(decisions);
  for (const DECISION_INFO& decision : decisions) {
    // "Z" ends the copying; neither it nor any decision after it is added.
    if (decision.condition == "Z") break;
    std::string explanation;
    // The message before a retry is preferred, and the final one is used if the first is absent or
    // empty. With numbers 0 and 7 the explanation is message 7; with 0 and 0 it stays empty.
    if (decision.message_before_retry != 0) explanation = messages.GetMessage(decision.message_before_retry);
    if (explanation.empty() && decision.final_message != 0) explanation = messages.GetMessage(decision.final_message);
    table_.AddCondition(-1, explanation, decision.condition, "");
  }
  Refill(std::max(table_.Count() - 1, 0));
}

void DlgEditConditionWxC::OnOk() {
  CtrlSpSheetC& grid = grid_->grid();
  // If the grid can't finish the current edit, the dialog stays open and nothing is checked or
  // applied.
  if (!grid.EndEdit()) return;
  const CONDITION_TABLE_CHECK check = table_.Check();
  if (check.fault == kConditionDuplicate) {
    const std::string text = FillPlaceholders(
        Sjis("条件「%s」が複数設定されています。同じ条件式は１個しか\n使用できませんので、修正してください。"),
        {check.text});
    platform::ui::CurrentMessageUi().ShowBox(Caption(), text, platform::ui::MB_OK, this);
  } else if (check.fault == kConditionNoExpression) {
    ShowMessage("MID_Dlg000_notExist_Expression", nullptr, this);
  } else if (check.fault == kConditionNoExplanation) {
    ShowMessage("MID_Dlg000_notExist_Explain", nullptr, this);
  }
  // Any fault keeps the dialog open with the offending cell selected; copy_ and the undo step are
  // still untouched.
  if (check.fault != kConditionsFine) {
    grid.ClearSelection();
    grid.SelectCell(check.column, check.row);
    grid_->Refresh();
    return;
  }
  table_.Normalise();
  // Apply gets the recorder, so it has to run while the step is open; EndStep(true) then keeps the
  // step, and clearing step_open_ stops the destructor from ending it again.
  table_.Apply(*copy_, undo_);
  if (undo_ != nullptr) undo_->EndStep(true);
  step_open_ = false;
  if (branch_) {
    if (auto* edit = wxDynamicCast(FindWindow(ID_NAME), wxTextCtrl)) name_ = WidenBlanks(FromWx(edit->GetValue()));
  }
  EndModal(wxID_OK);
}

// Also reached by closing the window. The flag is cleared so that the destructor doesn't drop the
// step a second time.
void DlgEditConditionWxC::OnCancel() {
  if (undo_ != nullptr && step_open_) undo_->EndStep(false);
  step_open_ = false;
  EndModal(wxID_CANCEL);
}

// ---- The flowchart's interfaces ----------------------------------------------------------------------

void BranchConditionDialogC::SetData(const DDBranchC& item, const FlowIdList&, FlowUndoRecorderI* undo) {
  item_ = std::make_unique<DDBranchC>(item);
  undo_ = undo;
  title_ = item.GetTitle();
}

int BranchConditionDialogC::DoModal(platform::ui::OwnerWindow owner) {
  if (!item_) return platform::ui::IDCANCEL;
  DlgEditConditionWxC dialog(static_cast<wxWindow*>(owner), true, *item_, undo_);
  dialog.SetBranchName(title_);
  if (dialog.ShowModal() != wxID_OK) return platform::ui::IDCANCEL;
  // Reached only after OK; on cancel item_, removed_ and title_ keep their former values. The copy
  // is made while the dialog still exists.
  item_->Copy(dialog.GetConditions(removed_));
  title_ = dialog.BranchName();
  return platform::ui::IDOK;
}

void BranchConditionDialogC::GetData(DDBranchC& item, FlowIdList& deleted_lines, std::string& title) const {
  if (item_) item.Copy(*item_);
  deleted_lines = removed_;
  title = title_;
}

void ScreenConditionDialogC::SetData(const DDBranchC& item, const FlowIdList&, FlowUndoRecorderI* undo) {
  item_ = std::make_unique<DDBranchC>(item);
  undo_ = undo;
}

int ScreenConditionDialogC::DoModal(platform::ui::OwnerWindow owner) {
  if (!item_) return platform::ui::IDCANCEL;
  DlgEditConditionWxC dialog(static_cast<wxWindow*>(owner), false, *item_, undo_);
  if (dialog.ShowModal() != wxID_OK) return platform::ui::IDCANCEL;
  item_->Copy(dialog.GetConditions(removed_));
  return platform::ui::IDOK;
}

// Without an earlier SetData the caller's item is left alone, but the list of deleted lines is
// overwritten in any case.
void ScreenConditionDialogC::GetData(DDBranchC& item, FlowIdList& deleted_lines) const {
  if (item_) item.Copy(*item_);
  deleted_lines = removed_;
}
