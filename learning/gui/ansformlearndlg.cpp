/*
 * Builds a wx panel of edit boxes and two grids over one model (model_) and carries changes
 * between them. SetData loads the model first, Start then fills the controls once, and ApplyOk
 * hands the boxes to the model at the end. Grid edits take a shorter way: OnSpSheetNotify passes
 * them to the model as they happen, and a refusal goes back through notify.result. The row buttons
 * end an in-place edit, change the model and rebuild the grid from it, so that grid rows and model
 * rows share their indexes. Searching runs on the model too, with search_position_ holding the
 * control the next step starts from.
 */
#include "learning/gui/ansformlearndlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/controls/gui/spsheet_window.h"
#include "core/fontlist.h"
#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "core/scrollcodes.h"
#include "core/winmsg.h"
#include "course/gui/dialog_text.h"
#include "learning/gui/condpickerdlg.h"
#include "learning/gui/meslibdlg.h"
#include "learning/scnexplain.h"
#include "markup/screenfiles/contentops.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;

constexpr int kRowHeight = 18;

// Parent and sizer are separate arguments because a control in a static box has the box as its
// window parent, while the sizer does the layout. A null label adds no text, and a limit of 0
// leaves the length open.
wxTextCtrl* AddEdit(wxWindow* parent, wxSizer* sizer, const char* label, int id, int width, std::size_t limit) {
  if (label != nullptr) sizer->Add(new wxStaticText(parent, wxID_ANY, DlgLabel(label)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  auto* edit = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1));
  if (limit > 0) LimitTypedBytes(edit, limit);
  sizer->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  return edit;
}

wxButton* AddButton(wxWindow* parent, wxSizer* sizer, int id, const char* label) {
  auto* button = new wxButton(parent, id, DlgLabel(label), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  sizer->Add(button, 0, wxRIGHT, 4);
  return button;
}

// Whether `window` is `ancestor` or lies inside it.
bool IsInside(const wxWindow* window, const wxWindow* ancestor) {
  for (; window != nullptr; window = window->GetParent()) {
    if (window == ancestor) return true;
  }
  return false;
}

}  // namespace

// Creates the controls empty and binds their events; the values come later, in Start. The sizer is
// fitted before the sheets are defined, because the column widths are taken from the grids' client
// sizes.
DlgAnsformLearnC::DlgAnsformLearnC(wxWindow* parent, SheetServicesI* services)
    : wxPanel(parent, wxID_ANY), services_(services) {
  SetName(DlgLabel("応答処理"));
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* head = new wxBoxSizer(wxHORIZONTAL);
  AddButton(this, head, ID_GUIDELINE, "指導要領");
  AddButton(this, head, ID_CODE, "jp000000000000");
  // wxST_NO_AUTORESIZE keeps the label from resizing itself to its text when Start puts the folder
  // path in, so the path is cut to the width the layout gave.
  head->Add(new wxStaticText(this, ID_PLACE, DlgLabel("DIR"), wxDefaultPosition, wxSize(220, -1), wxST_NO_AUTORESIZE),
            1, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
  top->Add(head, 0, wxEXPAND | wxALL, 4);

  auto* values = new wxBoxSizer(wxHORIZONTAL);
  AddEdit(this, values, "名前：", ID_NAME, 200, 57);
  values->Add(new wxCheckBox(this, ID_NO_RESUME, DlgLabel("再開禁止")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  AddEdit(this, values, "属性", ID_ATTRIBUTE, 30, 1);
  top->Add(values, 0, wxEXPAND | wxALL, 4);

  auto* times = new wxStaticBoxSizer(wxHORIZONTAL, this, DlgLabel("回答"));
  AddEdit(times->GetStaticBox(), times, "試行回数", ID_ATTEMPTS, 40, 2);
  AddEdit(times->GetStaticBox(), times, "禁止時間", ID_BLOCK_TIME, 50, 4);
  AddEdit(times->GetStaticBox(), times, "待ち時間", ID_WAIT_TIME, 50, 4);
  AddEdit(times->GetStaticBox(), times, "提示時間", ID_DISPLAY_TIME, 50, 3);
  top->Add(times, 0, wxEXPAND | wxALL, 4);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* list_box = new wxStaticBoxSizer(wxVERTICAL, this, DlgLabel("ﾒｯｾｰｼﾞ一覧"));
  messages_ = new SpSheetWindow(this);
  CtrlSpSheetC& message_grid = messages_->grid();
  // The extra blank row at the end is where a new message is typed; OnMessageNotify receives it as
  // kNewRowStored. The row has no counterpart in the model until then, so its index equals
  // MessageRowCount().
  message_grid.newEntryRow = true;
  message_grid.rowSelect = true;
  messages_->Create(list_box->GetStaticBox(), ID_MESSAGES, wxRect(0, 0, 300, 140));
  messages_->SetMinSize(wxSize(300, 140));
  list_box->Add(messages_, 1, wxEXPAND);
  auto* message_buttons = new wxBoxSizer(wxHORIZONTAL);
  AddButton(list_box->GetStaticBox(), message_buttons, ID_MESSAGE_COPY, "複写");
  AddButton(list_box->GetStaticBox(), message_buttons, ID_MESSAGE_DELETE, "削除");
  AddButton(list_box->GetStaticBox(), message_buttons, ID_LIBRARY, "ｱｲﾃﾑﾌﾟｰﾙ");
  list_box->Add(message_buttons, 0, wxTOP, 4);
  middle->Add(list_box, 1, wxEXPAND | wxRIGHT, 4);
  auto* free_box = new wxBoxSizer(wxVERTICAL);
  free_box->Add(new wxStaticText(this, wxID_ANY, DlgLabel("自由記述")));
  free_box->Add(new wxTextCtrl(this, ID_FREE_TEXT, wxString(), wxDefaultPosition, wxSize(160, 80), wxTE_MULTILINE), 1,
                wxEXPAND);
  auto* media = new wxBoxSizer(wxHORIZONTAL);
  AddButton(this, media, ID_BACKGROUND, "背景");
  AddButton(this, media, ID_SOUND, "背景音");
  media->Add(new wxCheckBox(this, ID_LOOP, DlgLabel("連続再生")), 0, wxALIGN_CENTER_VERTICAL);
  free_box->Add(media, 0, wxTOP, 4);
  middle->Add(free_box, 1, wxEXPAND);
  top->Add(middle, 1, wxEXPAND | wxALL, 4);

  auto* condition_box = new wxStaticBoxSizer(wxVERTICAL, this, DlgLabel("ﾒｯｾｰｼﾞ表示条件"));
  auto* condition_buttons = new wxBoxSizer(wxHORIZONTAL);
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_CONDITION, "条件");
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_SCROLL_CONDITION, "表示条件");
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_SCROLL_FREE, "自由記述");
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_ROW_COPY, "複写");
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_ROW_DELETE, "削除");
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_ROW_UP, "↑");
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_ROW_DOWN, "↓");
  condition_buttons->AddStretchSpacer();
  AddButton(condition_box->GetStaticBox(), condition_buttons, ID_BRANCH, "分岐");
  condition_box->Add(condition_buttons, 0, wxEXPAND | wxBOTTOM, 4);
  decisions_ = new SpSheetWindow(this);
  CtrlSpSheetC& decision_grid = decisions_->grid();
  decision_grid.showHeader = true;
  decision_grid.rowSelect = false;
  decision_grid.newEntryRow = true;
  // These two columns show message texts. They cannot be typed in and are filled by dropping a
  // message from the list above, which is why the same two are named as drop columns below.
  decision_grid.readOnlyColumns = {kLearnBeforeRetry, kLearnFinal};
  decision_grid.checkColumns = {kLearnRetry};
  decision_grid.dropColumns = {kLearnBeforeRetry, kLearnFinal};
  decisions_->Create(condition_box->GetStaticBox(), ID_DECISIONS, wxRect(0, 0, 560, 150));
  decisions_->SetMinSize(wxSize(560, 150));
  condition_box->Add(decisions_, 1, wxEXPAND);
  top->Add(condition_box, 1, wxEXPAND | wxALL, 4);
  SetSizerAndFit(top);

  const std::string face = FontListC::Instance().GetDefaultFace();
  const std::vector<unsigned> message_widths = {static_cast<unsigned>(std::max(messages_->GetClientSize().GetWidth(), 40))};
  message_grid.DefineSheet(face, nullptr, kRowHeight, &message_widths, 2, false, nullptr, false);
  const int w = std::max(decisions_->GetClientSize().GetWidth(), 400);
  // The first four columns together fill one view and the note column is a whole view wide, so the
  // two scroll buttons can switch between them. With w = 560 the widths are 100, 260, 20, 180 and
  // 560, and the note starts at 560. The lower bound of 40 matters at w = 400, where w - 380 would
  // leave 20.
  const std::vector<unsigned> widths = {100, 260, 20, static_cast<unsigned>(std::max(w - 380, 40)), static_cast<unsigned>(w)};
  decision_grid.DefineSheet(face, nullptr, kRowHeight, &widths, 2, false, nullptr, true);
  // The titles stand in column order, so they must change together with the kLearn column indexes
  // that the cell code uses.
  const char* titles[] = {"条件", "再試行前", "再", "最終", "自由記述"};
  for (int c = 0; c < 5; ++c) decision_grid.SetColumnTitle(c, Sjis(titles[c]));
  decision_grid.SetColumnType(kLearnCondition, 2);
  decisions_->FitColumns();

  // Many of these buttons are children of a static box, not of the panel. Button events are
  // command events and travel up the parent chain, so binding by id on the panel catches them all.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMessageCopy(); }, ID_MESSAGE_COPY);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMessageDelete(); }, ID_MESSAGE_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLibrary(); }, ID_LIBRARY);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCondition(); }, ID_CONDITION);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRowCopy(); }, ID_ROW_COPY);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRowDelete(); }, ID_ROW_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRowMove(-1); }, ID_ROW_UP);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRowMove(1); }, ID_ROW_DOWN);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBranch(); }, ID_BRANCH);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ScrollDecisionsTo(kLearnCondition); }, ID_SCROLL_CONDITION);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ScrollDecisionsTo(kLearnNote); }, ID_SCROLL_FREE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBackground(); }, ID_BACKGROUND);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSound(); }, ID_SOUND);
  // Both code buttons work on common_ and get the name as it is typed now, not the model's. A true
  // result means the label has to be refreshed; the model receives the code in ApplyOk.
  Bind(wxEVT_BUTTON,
       [this](wxCommandEvent&) {
         if (RunCodeButton(common_, model_.ScreenId(), GetDlgItemTextStr(this, ID_NAME), static_cast<wxWindow*>(this)))
           RefreshCode();
       },
       ID_GUIDELINE);
  Bind(wxEVT_BUTTON,
       [this](wxCommandEvent&) {
         if (RunCodeDisplayButton(common_, model_.ScreenId(), GetDlgItemTextStr(this, ID_NAME),
                                  static_cast<wxWindow*>(this)))
           RefreshCode();
       },
       ID_CODE);
  // The check means the reverse of the stored field: ticked gives play_once = 0. It is written to
  // the model at once, so ReadBoxes does not read this control.
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { model_.Sound().play_once = GetItemCheck(this, ID_LOOP) ? 0 : 1; },
       ID_LOOP);
}

DlgAnsformLearnC::~DlgAnsformLearnC() = default;

// Must run before Start, which reads everything from the model. common_ gets its own working code
// here, which ApplyOk writes back, so a code changed by the buttons does not touch the model
// before OK.
void DlgAnsformLearnC::SetData(const std::string& screen_id, bool branch_follows) {
  model_.Load(screen_id, GetFileManager());
  model_.SetBranchFollows(branch_follows);
  common_.SetCode(model_.Code());
}

// Fills the controls from the model. The guard makes later calls do nothing; a second fill would
// overwrite what the user has typed, because most boxes reach the model only on OK.
void DlgAnsformLearnC::Start() {
  if (started_) return;
  started_ = true;
  const LEARN_PAGE_BOXES boxes = model_.Boxes();
  SetDlgItemTextStr(this, ID_NAME, boxes.name);
  SetItemCheck(this, ID_NO_RESUME, boxes.resumeForbidden);
  SetDlgItemTextStr(this, ID_ATTRIBUTE, boxes.attribute);
  SetDlgItemTextStr(this, ID_ATTEMPTS, boxes.attempts);
  SetDlgItemTextStr(this, ID_BLOCK_TIME, boxes.lockTime);
  SetDlgItemTextStr(this, ID_WAIT_TIME, boxes.waitTime);
  SetDlgItemTextStr(this, ID_DISPLAY_TIME, boxes.displayTime);
  SetDlgItemTextStr(this, ID_FREE_TEXT, boxes.freeText);
  wxWindow* place = FindWindow(ID_PLACE);
  wxClientDC dc(place);
  dc.SetFont(place->GetFont());
  // The path is measured in the form in which it is shown, after ToUserPath and in the label's own
  // font. Measuring the internal form could cut it at the wrong length.
  const TextExtentFn extent = [&dc](const std::string& text) {
    return dc.GetTextExtent(ToWx(platform::fs::ToUserPath(text))).GetWidth();
  };
  const int width = place->GetClientSize().GetWidth();
  // A label without a width yet falls back to 220, the width it was created with.
  place->SetLabel(ToWx(platform::fs::ToUserPath(CompactPathToWidth(extent, model_.Folder(), width > 0 ? width : 220))));
  RefreshCode();
  SetItemCheck(this, ID_LOOP, model_.Sound().play_once == 0);
  EnableDlgItem(this, ID_LOOP, CanLoopSound(model_.Sound()));
  // Without content dialogs there is nothing to open for the background or the sound, so both
  // buttons are disabled. Their handlers test the pointer again.
  EnableDlgItem(this, ID_BACKGROUND, GetContentDialogs() != nullptr);
  EnableDlgItem(this, ID_SOUND, GetContentDialogs() != nullptr);
  EnableDlgItem(this, ID_BRANCH, !model_.BranchFollows());
  FillMessages(-1);
  FillDecisions(-1);
}

// Shows the code on its button if CheckCode accepts it, and otherwise the text for "not set".
// Called by Start and after each code button that reports a change.
void DlgAnsformLearnC::RefreshCode() {
  const std::string& code = common_.GetCode();
  if (auto* button = FindWindow(ID_CODE)) {
    button->SetLabel(DlgPropScnCommonC::CheckCode(code) ? ToWx(code) : DlgLabel("未設定"));
  }
}

// ---- Grids ---------------------------------------------------------------------------------------

void DlgAnsformLearnC::FillMessages(int select) {
  CtrlSpSheetC& grid = messages_->grid();
  grid.DeleteAllRows();
  for (int r = 0; r < model_.MessageRowCount(); ++r) {
    grid.InsertRow(r);
    const std::string text = model_.MessageText(r);
    grid.SetCell(0, r, &text, nullptr, nullptr);
  }
  grid.AddNewEntryRow(false);
  grid.ClearSelection();
  if (select >= 0) grid.SelectCell(0, select);
  WidenMessageColumn();
  messages_->Refresh();
}

// Widens the single column when the longest message does not fit the view, so that it can be
// scrolled into sight. A text of 320 pixels in a view of 300 asks for 328. If everything fits, the
// width is left as it is.
void DlgAnsformLearnC::WidenMessageColumn() {
  CtrlSpSheetC& grid = messages_->grid();
  wxClientDC dc(messages_);
  int widest = 0;
  for (int r = 0; r < model_.MessageRowCount(); ++r) {
    widest = std::max(widest, dc.GetTextExtent(ToWx(model_.MessageText(r))).GetWidth());
  }
  int wanted = widest + 8;
  // When the rows are taller than the view, the width of a scroll bar is added so that the bar
  // does not cover the end of the longest text.
  if (grid.ContentHeight(true) > messages_->GetClientSize().GetHeight()) wanted += CtrlSpSheetC::kBarWidth;
  if (wanted > messages_->GetClientSize().GetWidth()) grid.SetColumnWidth(0, wanted);
}

// Rebuilds the condition grid from the model, which is also how a changed or deleted message shows
// up in the rows using it. The selection goes to column 0 of `select`, so a caller that needs
// another column selects it afterwards.
void DlgAnsformLearnC::FillDecisions(int select) {
  CtrlSpSheetC& grid = decisions_->grid();
  grid.DeleteAllRows();
  for (int r = 0; r < model_.DecisionCount(); ++r) {
    grid.InsertRow(r);
    // The retry column is left out because it is a check cell, set from retry_mark after the loop.
    for (int c : {kLearnCondition, kLearnBeforeRetry, kLearnFinal, kLearnNote}) {
      const std::string text = model_.DecisionCell(r, c);
      grid.SetCell(c, r, &text, nullptr, nullptr);
    }
    grid.SetCellCheck(kLearnRetry, r, model_.Decision(r).retry_mark != 0 ? 1 : 0);
  }
  grid.AddNewEntryRow(false);
  grid.ClearSelection();
  if (select >= 0) grid.SelectCell(0, select);
  decisions_->Refresh();
}

// Starts from -1, which callers treat as no selection. The result can also be the new-entry row,
// whose index is one past the model's last row, so callers that need a stored row check the upper
// end too.
int DlgAnsformLearnC::SelectedRow(SpSheetWindow* grid) const {
  int column = -1;
  int row = -1;
  grid->grid().GetFirstSelectedCell(column, row);
  return row;
}

// One handler serves both grids and tells them apart by address, since each has its own rules for
// the same codes.
int DlgAnsformLearnC::OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) {
  if (&grid == &messages_->grid()) return OnMessageNotify(grid, notify);
  if (&grid == &decisions_->grid()) return OnDecisionNotify(grid, notify);
  return 0;
}

// Carries each edit of the message list into the model. notify.result may be null, so it is tested
// before a refusal is written to it.
int DlgAnsformLearnC::OnMessageNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) {
  switch (notify.code) {
    case SPSHEET_NOTIFY::kNewRowStored: {
      std::string text;
      grid.GetCell(0, notify.row, &text, nullptr, nullptr);
      if (model_.AddMessage(text) < 0 && notify.result != nullptr) *notify.result = 1;
      break;
    }
    case SPSHEET_NOTIFY::kDeletingRow:
      // The message goes here, after the question; the grid then removes the row.
      if (!model_.DeleteMessage(notify.row, [this] { return ConfirmMessageDeletion(); }) && notify.result != nullptr)
        *notify.result = 0;
      else
        FillDecisions(SelectedRow(decisions_));
      break;
    case SPSHEET_NOTIFY::kCellChanged: {
      std::string text;
      grid.GetCell(0, notify.row, &text, nullptr, nullptr);
      model_.SetMessageText(notify.row, text);
      // The condition rows show the message's text, so they are filled again to show the new
      // wording.
      FillDecisions(SelectedRow(decisions_));
      break;
    }
    case SPSHEET_NOTIFY::kDraggedOut: {
      // The drag ends at a screen position, which has to be turned into the lower grid's client
      // coordinates. A drop outside its client area is ignored.
      const wxPoint client = decisions_->ScreenToClient(wxPoint(notify.x, notify.y));
      if (wxRect(decisions_->GetClientSize()).Contains(client)) {
        decisions_->grid().DropText(VPoint{client.x, client.y}, notify.text);
        decisions_->Refresh();
      }
      break;
    }
    default:
      break;
  }
  // Moving to another cell changes no text, so the measuring of all messages is skipped for it.
  if (notify.code != SPSHEET_NOTIFY::kCurrentCell) WidenMessageColumn();
  return 0;
}

// Carries each edit of the condition grid into the model. Unlike messages, a row is deleted here
// without a question, and only after the grid has removed it.
int DlgAnsformLearnC::OnDecisionNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) {
  switch (notify.code) {
    case SPSHEET_NOTIFY::kNewRowStored: {
      std::vector<std::string> cells(5);
      for (int c = 0; c < 5; ++c) grid.GetCell(c, notify.row, &cells[c], nullptr, nullptr);
      // A check cell has its state read with GetCellCheck, and the model takes it as the text "1"
      // or "0".
      cells[kLearnRetry] = grid.GetCellCheck(kLearnRetry, notify.row) != 0 ? "1" : "0";
      if (!model_.CommitNewDecision(cells)) {
        // A refused row is taken out of the grid again. If it stayed, the rows below it would no
        // longer match the model's indexes.
        grid.DeleteRow(notify.row);
        if (notify.result != nullptr) *notify.result = 2;
      }
      break;
    }
    case SPSHEET_NOTIFY::kRowDeleted:
      model_.DeleteDecision(notify.row);
      break;
    case SPSHEET_NOTIFY::kCellChanged: {
      // Rows at or beyond DecisionCount() are not in the model yet: with 4 decisions, rows 0 to 3
      // are stored and row 4 is the entry row. Text typed there in the condition or note column
      // passes and is stored later by kNewRowStored; a change in the other columns is refused with
      // 1.
      if (notify.row >= model_.DecisionCount()) {
        // The new-entry row takes no dropped message.
        if (notify.result != nullptr && notify.column != kLearnCondition && notify.column != kLearnNote)
          *notify.result = 1;
        break;
      }
      std::string text;
      grid.GetCell(notify.column, notify.row, &text, nullptr, nullptr);
      if (notify.column == kLearnRetry) text = grid.GetCellCheck(kLearnRetry, notify.row) != 0 ? "1" : "0";
      if (!model_.SetDecisionCell(notify.row, notify.column, text) && notify.result != nullptr) *notify.result = 1;
      break;
    }
    default:
      break;
  }
  return 0;
}

// ---- Buttons -------------------------------------------------------------------------------------

bool DlgAnsformLearnC::ConfirmMessageDeletion() {
  return platform::ui::CurrentMessageUi().ShowBox(
             Sjis("削除確認"),
             Sjis("削除対象のﾒｯｾｰｼﾞは表示条件で使用されています。\n削除すると、表示条件からも削除されます。\n"
                  "削除しますか？"),
             platform::ui::MB_YESNO, this) == platform::ui::IDYES;
}

void DlgAnsformLearnC::OnMessageCopy() {
  // Ending the edit first lets text still being typed reach the model through the notification, so
  // the copy contains it. The other row buttons do the same for the same reason.
  messages_->grid().EndEdit();
  if (const int row = model_.CopyMessage(SelectedRow(messages_)); row >= 0) FillMessages(row);
}

void DlgAnsformLearnC::OnMessageDelete() {
  messages_->grid().EndEdit();
  // Read after EndEdit, which may have stored the new-entry row and so raised the count. An entry
  // row that is still blank has no message and is left alone.
  const int row = SelectedRow(messages_);
  if (row < 0 || row >= model_.MessageRowCount()) return;
  if (!model_.DeleteMessage(row, [this] { return ConfirmMessageDeletion(); })) return;
  // The selection stays at the same index, which now holds the following message. After deleting
  // row 2 of 3, two remain and min(2, 2) selects the new-entry row.
  FillMessages(std::min(row, model_.MessageRowCount()));
  FillDecisions(SelectedRow(decisions_));
}

void DlgAnsformLearnC::OnLibrary() {
  messages_->grid().EndEdit();
  DlgMesLibSheetC library(Sjis("ﾗｲﾌﾞﾗﾘ"), model_.ScreenId(), this, 0);
  if (library.ShowModal() != wxID_OK) return;
  for (const std::string& text : library.GetData()) model_.AddMessage(text);
  // The count is the index of the new-entry row, so the end of the list is selected, below the
  // messages just added.
  FillMessages(model_.MessageRowCount());
}

// Sets the condition of the selected row, or adds a decision when no stored row is selected.
// Cancelling the picker or returning an empty condition changes nothing.
void DlgAnsformLearnC::OnCondition() {
  decisions_->grid().EndEdit();
  int row = SelectedRow(decisions_);
  // With 3 decisions, a selection of -1 becomes 3, the same as the new-entry row, and both lead to
  // a new decision. Rows 0 to 2 are changed in place.
  if (row < 0 || row > model_.DecisionCount()) row = model_.DecisionCount();
  const FDScnAnssC answers = services_ != nullptr ? services_->CollectAnswers() : FDScnAnssC();
  DlgSlctCondSheetC picker(Sjis("条件設定"), model_.ScreenId(), &answers, this, 0);
  if (picker.ShowModal() != wxID_OK || picker.GetResult().empty()) return;
  if (row == model_.DecisionCount()) {
    // The cells follow the column order: condition, before retry, retry, final, note. The new
    // decision lands at the old count, which `row` still holds, so FillDecisions selects it.
    model_.CommitNewDecision({picker.GetResult(), "", "0", "", ""});
  } else {
    model_.SetDecisionCell(row, kLearnCondition, picker.GetResult());
  }
  FillDecisions(row);
}

void DlgAnsformLearnC::OnRowCopy() {
  decisions_->grid().EndEdit();
  if (const int row = model_.CopyDecision(SelectedRow(decisions_)); row >= 0) FillDecisions(row);
}

void DlgAnsformLearnC::OnRowDelete() {
  decisions_->grid().EndEdit();
  // The row goes to the model unchecked, -1 included, and the grid is refilled only if
  // DeleteDecision reports success.
  const int row = SelectedRow(decisions_);
  if (model_.DeleteDecision(row)) FillDecisions(std::min(row, model_.DecisionCount()));
}

void DlgAnsformLearnC::OnRowMove(int delta) {
  decisions_->grid().EndEdit();
  // MoveDecision gives the row's new index, and selecting it lets repeated presses carry the same
  // row further. A negative result leaves the grid as it is.
  if (const int row = model_.MoveDecision(SelectedRow(decisions_), delta); row >= 0) FillDecisions(row);
}

void DlgAnsformLearnC::OnBranch() {
  if (model_.BranchFollows() || services_ == nullptr) return;
  if (platform::ui::CurrentMessageUi().ShowBox(Sjis("確定の確認"), Sjis("現在編集中の設定を確定させます。\nよろしいですか？"),
                                               platform::ui::MB_YESNO, this) != platform::ui::IDYES)
    return;
  // The result value is set before OK is pressed, so that it is already in place when the sheet
  // handles the OK.
  services_->SetResultValue(1);
  services_->PressOk();
}

void DlgAnsformLearnC::OnBackground() {
  ContentDialogsI* dialogs = GetContentDialogs();
  if (dialogs == nullptr) return;
  // The image is copied into the course on OK, not now.
  EditScreenBackground(*dialogs, static_cast<wxWindow*>(this), model_.ScreenId(), model_.Background(), false, false);
}

void DlgAnsformLearnC::OnSound() {
  ContentDialogsI* dialogs = GetContentDialogs();
  if (dialogs == nullptr) return;
  // The dialog edits a copy, so cancelling leaves the model's sound as it was.
  MEDIA_PLAY_INFO sound = model_.Sound();
  if (!dialogs->EditMediaPlay(static_cast<wxWindow*>(this), sound)) return;
  model_.Sound() = sound;
  // Another sound can change both the loop setting and whether looping is possible, so the check
  // and its enabled state are set again.
  SetItemCheck(this, ID_LOOP, sound.play_once == 0);
  EnableDlgItem(this, ID_LOOP, CanLoopSound(sound));
}

// Scrolls so that `column` starts at the left edge, by adding up the widths before it. Widths of
// 100, 260, 20 and 180 put the note column at 560; for the condition column the loop does not run
// and the position is 0. Negative widths count as 0.
void DlgAnsformLearnC::ScrollDecisionsTo(int column) {
  CtrlSpSheetC& grid = decisions_->grid();
  int left = 0;
  for (int c = 0; c < column; ++c) left += std::max(grid.GetColumnWidth(c), 0);
  grid.OnScroll(1, SB_THUMBPOSITION, left);
  decisions_->Refresh();
}

// ---- OK ------------------------------------------------------------------------------------------

LEARN_PAGE_BOXES DlgAnsformLearnC::ReadBoxes() {
  LEARN_PAGE_BOXES boxes;
  boxes.name = GetDlgItemTextStr(this, ID_NAME);
  boxes.resumeForbidden = GetItemCheck(this, ID_NO_RESUME);
  boxes.attribute = GetDlgItemTextStr(this, ID_ATTRIBUTE);
  boxes.attempts = GetDlgItemTextStr(this, ID_ATTEMPTS);
  boxes.lockTime = GetDlgItemTextStr(this, ID_BLOCK_TIME);
  boxes.waitTime = GetDlgItemTextStr(this, ID_WAIT_TIME);
  boxes.displayTime = GetDlgItemTextStr(this, ID_DISPLAY_TIME);
  boxes.freeText = GetDlgItemTextStr(this, ID_FREE_TEXT);
  return boxes;
}

// Returns false to keep the sheet from finishing. A page that was never started returns true
// without storing anything: its controls are empty, and reading them would replace the loaded
// values with blanks.
bool DlgAnsformLearnC::ApplyOk() {
  if (!started_) return true;
  // Open cell edits must end first, since their text reaches the model through the notifications.
  // If either grid refuses, nothing is applied.
  if (!messages_->grid().EndEdit() || !decisions_->grid().EndEdit()) return false;
  std::string name, free_text;
  // These calls are made for their result: the two strings are not used again, and ReadBoxes reads
  // the controls anew.
  if (!ReadTypedText(this, ID_NAME, name) || !ReadTypedText(this, ID_FREE_TEXT, free_text)) return false;
  model_.SetCode(common_.GetCode());
  std::string problem;
  if (!model_.Apply(ReadBoxes(), GetFileManager(), GetMainWindowTarget(), problem)) {
    // An empty problem text shows no box, but the OK is stopped all the same.
    if (!problem.empty()) {
      platform::ui::CurrentMessageUi().ShowBox(Sjis("応答処理"), problem,
                                               platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, this);
    }
    return false;
  }
  return true;
}

// ---- Search --------------------------------------------------------------------------------------

LEARN_TEXT_PLACE DlgAnsformLearnC::PositionPlace() const {
  LEARN_TEXT_PLACE place;
  if (search_position_ == nullptr) return place;
  if (IsInside(search_position_, messages_)) {
    place.area = LEARN_TEXT_PLACE::kMessages;
    messages_->grid().GetFirstSelectedCell(place.column, place.row);
    place.column = 0;
    if (place.row < 0) place.area = LEARN_TEXT_PLACE::kNone;
  } else if (IsInside(search_position_, decisions_)) {
    place.area = LEARN_TEXT_PLACE::kDecisions;
    decisions_->grid().GetFirstSelectedCell(place.column, place.row);
    if (place.row < 0) place.area = LEARN_TEXT_PLACE::kNone;
  } else if (search_position_->GetId() == ID_FREE_TEXT) {
    auto* box = static_cast<wxTextCtrl*>(search_position_);
    long from = 0;
    long to = 0;
    box->GetSelection(&from, &to);
    place.area = LEARN_TEXT_PLACE::kFreeText;
    // The model counts in bytes of the converted string, while the box counts characters, so the
    // text before the selection is converted and measured. Two double-byte characters before the
    // selection give an offset of 4.
    place.offset = FromWx(box->GetValue().Left(from)).size();
    place.length = FromWx(box->GetValue().Mid(from, to - from)).size();
  }
  return place;
}

// The reverse of PositionPlace: selects and focuses the found text, then stores the control in
// search_position_ so that the next step goes on from there.
void DlgAnsformLearnC::ShowPlace(const LEARN_TEXT_PLACE& place) {
  switch (place.area) {
    case LEARN_TEXT_PLACE::kMessages:
      messages_->grid().ClearSelection();
      messages_->grid().SelectCell(0, place.row);
      messages_->Refresh();
      messages_->SetFocus();
      search_position_ = messages_;
      break;
    case LEARN_TEXT_PLACE::kFreeText: {
      auto* box = static_cast<wxTextCtrl*>(FindWindow(ID_FREE_TEXT));
      const std::string text = model_.FreeText();
      // Byte offsets are turned back into character positions by converting the parts of the text.
      // This needs the box to hold the model's free text, which SearchStep ensures by storing it
      // before it searches.
      const long from = static_cast<long>(ToWx(text.substr(0, place.offset)).length());
      const long to = from + static_cast<long>(ToWx(text.substr(place.offset, place.length)).length());
      box->SetFocus();
      box->SetSelection(from, to);
      search_position_ = box;
      break;
    }
    case LEARN_TEXT_PLACE::kDecisions:
      decisions_->grid().ClearSelection();
      decisions_->grid().SelectCell(place.column, place.row);
      // Two scroll positions are enough, since the columns before the note share one view.
      ScrollDecisionsTo(place.column == kLearnNote ? kLearnNote : kLearnCondition);
      decisions_->SetFocus();
      search_position_ = decisions_;
      break;
    default:
      break;
  }
}

// Does one search step, or replaces everywhere when mode is 2. It also works before Start, on the
// model alone, and then there are no controls to update.
bool DlgAnsformLearnC::SearchStep(const FIND_PARAMS& params, LearnSearchFrom from) {
  // Typing in the free text box does not reach the model by itself, so it is stored here;
  // otherwise the search would run on old text.
  if (started_) model_.SetFreeText(GetDlgItemTextStr(this, ID_FREE_TEXT));
  if (params.mode == 2) {
    if (!model_.ReplaceEverywhere(params)) return false;
    if (started_) {
      SetDlgItemTextStr(this, ID_FREE_TEXT, model_.FreeText());
      FillMessages(SelectedRow(messages_));
      FillDecisions(SelectedRow(decisions_));
    }
    return true;
  }
  LEARN_TEXT_PLACE found;
  // A page that was not started has no selection to go on from, so it passes an empty place.
  if (!model_.Find(params, from, started_ ? PositionPlace() : LEARN_TEXT_PLACE{}, found)) return false;
  if (started_) ShowPlace(found);
  return true;
}

// Replaces the text at the current position. That position comes from the controls, so a page that
// was not started has none and returns false.
bool DlgAnsformLearnC::ReplaceAtPosition(const FIND_PARAMS& params) {
  if (!started_) return false;
  model_.SetFreeText(GetDlgItemTextStr(this, ID_FREE_TEXT));
  const LEARN_TEXT_PLACE place = PositionPlace();
  switch (model_.ReplaceAt(params, place)) {
    case LearnReplaceResult::kReplaced:
      if (place.area == LEARN_TEXT_PLACE::kFreeText) {
        SetDlgItemTextStr(this, ID_FREE_TEXT, model_.FreeText());
      } else {
        // A replaced message may also appear in the conditions, so both grids are rebuilt. The
        // changed message's row stays selected.
        FillMessages(place.area == LEARN_TEXT_PLACE::kMessages ? place.row : SelectedRow(messages_));
        FillDecisions(SelectedRow(decisions_));
        // FillDecisions selects column 0, so the cell that was replaced has to be selected again.
        if (place.area == LEARN_TEXT_PLACE::kDecisions) decisions_->grid().SelectCell(place.column, place.row);
      }
      return true;
    case LearnReplaceResult::kNotEditable:
      platform::ui::CurrentMessageUi().ShowBox(
          Sjis("応答処理"),
          Sjis("「再試行前」列、「最終」列は直接編集できません。\nメッセージ一覧で編集してください。"),
          platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, this);
      return false;
    default:
      return false;
  }
}

// Remembers the focused control as the search position. Deactivating the page, or a focus outside
// it, clears the position.
void DlgAnsformLearnC::SetActiveSearchPage(bool active) {
  wxWindow* focus = active ? wxWindow::FindFocus() : nullptr;
  search_position_ = focus != nullptr && IsInside(focus, this) ? focus : nullptr;
  // A focused in-place editor stands for its grid.
  if (search_position_ != nullptr && IsInside(search_position_, messages_)) search_position_ = messages_;
  if (search_position_ != nullptr && IsInside(search_position_, decisions_)) search_position_ = decisions_;
}
