/*
 * Lets the user edit a set of question templates in three grids, one for the goals, one for the
 * questions and a compact view, of which one is shown at a time. The dialog holds windows and
 * events only: the content, the selected tab and the choice of the visible grid belong to
 * `sheet_`, which calls back into the dialog when it needs a file, a folder or a kind. Commands
 * therefore end an open cell edit first, then call the sheet, and call `ShowSheets` where the
 * visible grid may have changed. One text box laid over the current cell does the editing, and its
 * text reaches the sheet through `EndEditing`. `ShowModal` loads the set before anything is shown.
 */
#include "wizard/gui/mirntemplatedlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/gui/choosers.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

// For texts that go straight to wx. The literals are UTF-8, and a plain conversion to wxString
// would depend on the locale. Texts for the program's own functions go through `Sjis` instead.
wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

constexpr const char* kSizeSection = "WINDOWSIZE";

// The "表示" button of the screen-template picker: opens the file chosen so far with the
// desktop's default program.
class ShowButtonHook : public wxFileDialogCustomizeHook {
 public:
  // Keeps a reference, so the file dialog has to live at least as long as the hook.
  explicit ShowButtonHook(wxFileDialog& dialog) : dialog_(dialog) {}
  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    wxFileDialogButton* button = customizer.AddButton(W("表示"));
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      // The selection may be empty or a folder while the user is browsing; the button then does
      // nothing.
      const wxString file = dialog_.GetCurrentlySelectedFilename();
      if (!file.empty() && wxFileExists(file)) wxLaunchDefaultApplication(file);
    });
  }

 private:
  wxFileDialog& dialog_;
};

}  // namespace

// ---- The editor ----------------------------------------------------------------------------------

DlgWizMirnEditTemplateC::DlgWizMirnEditTemplateC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, W("MIRNテンプレートの編集"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  tabs_ = new wxNotebook(this, kIdTabs);
  // The pages are empty panels, as the notebook serves as a row of tabs only. The grids are
  // children of the dialog and lie below it, which lets the compact view take the place of either
  // sheet.
  tabs_->AddPage(new wxPanel(tabs_, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), W("目標テンプレート"), true);
  tabs_->AddPage(new wxPanel(tabs_, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), W("問題テンプレート"));
  top->Add(tabs_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
  goal_ = new FlexGridWindowC;
  question_ = new FlexGridWindowC;
  compact_ = new FlexGridWindowC;
  const VRect rect(0, 0, 400, 200);
  goal_->Create(wxWANTS_CHARS, rect, this, MirnTemplateSheet::kGoalSheet);
  question_->Create(wxWANTS_CHARS, rect, this, MirnTemplateSheet::kQuestionSheet);
  compact_->Create(wxWANTS_CHARS, rect, this, MirnTemplateSheet::kCompactView);
  for (FlexGridWindowC* grid : {goal_, question_, compact_}) {
    // The editor's own edit box edits the cells, never the grid's editor.
    grid->EnableEditing(false);
    grid->Bind(wxEVT_KEY_DOWN, &DlgWizMirnEditTemplateC::OnGridKeyDown, this);
    grid->Bind(wxEVT_CHAR, &DlgWizMirnEditTemplateC::OnGridChar, this);
    // The handlers look up the sheet when they run. `sheet_` is created further down, after the
    // grids it works on, so nothing here may use it during construction.
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent&) { StartEditing(Sheet().Grid(Sheet().VisibleSheet()).GetText()); });
    grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &DlgWizMirnEditTemplateC::OnGridRightClick, this);
    // The edit box does not scroll with the cells. Dragging the scroll bar would leave it over the
    // wrong cell, so the edit is dropped without being stored.
    grid->Bind(wxEVT_SCROLLWIN_THUMBTRACK, [this](wxScrollWinEvent& event) {
      event.Skip();
      EndEditing(false);
    });
    top->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
  }
  // The box belongs to no sizer, since `StartEditing` places it over a cell. wxTE_PROCESS_ENTER
  // lets the Enter key reach it.
  edit_ = new wxTextCtrl(this, kIdEditBox, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxTE_PROCESS_ENTER | wxBORDER_SUNKEN);
  edit_->Hide();
  edit_->Bind(wxEVT_KEY_DOWN, &DlgWizMirnEditTemplateC::OnEditKey, this);
  edit_->Bind(wxEVT_KILL_FOCUS, &DlgWizMirnEditTemplateC::OnEditKillFocus, this);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto button = [this, buttons](int id, const char* label) {
    auto* b = new wxButton(this, id, W(label));
    buttons->Add(b, 0, wxRIGHT, 4);
    return b;
  };
  button(kIdNew, "新規作成")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // The open edit is stored first, so that it goes into the cell it was begun in; afterwards the
    // sheet may hold other rows. The other buttons keep the same order.
    EndEditing(true);
    Sheet().New();
    ShowSheets();
  });
  button(kIdImport, "読み込み")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    EndEditing(true);
    wxBusyCursor wait;
    Sheet().Import();
    ShowSheets();
  });
  button(kIdExport, "別フォルダに保存")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    EndEditing(true);
    wxBusyCursor wait;
    Sheet().Export();
  });
  // This button and the next are kept in members because `ShowSheets` hides them on the goal tab.
  copy_insert_ = button(kIdCopyInsert, "コピー挿入");
  copy_insert_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    EndEditing(true);
    Sheet().CopyInsertRow();
    // The click took the focus to the button; giving it back lets the user go on with the
    // keyboard.
    GridWindow(Sheet().VisibleSheet())->SetFocus();
  });
  delete_row_ = button(kIdDeleteRow, "行削除");
  delete_row_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    EndEditing(true);
    Sheet().DeleteRow();
    GridWindow(Sheet().VisibleSheet())->SetFocus();
  });
  button(kIdCompact, "表示切替")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    EndEditing(true);
    Sheet().ToggleCompact();
    ShowSheets();
  });
  buttons->AddStretchSpacer();
  button(kIdSaveClose, "保存して閉じる")->Bind(wxEVT_BUTTON, &DlgWizMirnEditTemplateC::OnSaveClose, this);
  button(kIdCancel, "ｷｬﾝｾﾙ")->Bind(wxEVT_BUTTON, &DlgWizMirnEditTemplateC::OnCancel, this);
  top->Add(buttons, 0, wxEXPAND | wxALL, 4);
  SetSizer(top);
  // Escape does not close the editor; the close box asks as "ｷｬﾝｾﾙ" does.
  SetEscapeId(wxID_NONE);
  SetAffirmativeId(wxID_NONE);
  Bind(wxEVT_CLOSE_WINDOW, &DlgWizMirnEditTemplateC::OnClose, this);
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &DlgWizMirnEditTemplateC::OnTabChanging, this);
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &DlgWizMirnEditTemplateC::OnTabChanged, this);
  // A new size moves the cells under the edit box, so the edit ends unstored, as it does when
  // scrolling.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    EndEditing(false);
  });

  // The sheet works directly on the grids' cells, so the three grids must have been created
  // before. The dialog passes itself as the host that answers the sheet's questions.
  sheet_ = std::make_unique<MirnTemplateSheet>(goal_->Grid(), question_->Grid(), compact_->Grid(), this);
  SetMinSize(FromDIP(wxSize(640, 360)));
  const int width = GetProfileInt(kSizeSection, "MirnTemplateX", 0);
  const int height = GetProfileInt(kSizeSection, "MirnTemplateY", 0);
  // Both stored values must be positive: a width of 800 with a height of 0 gives the default size.
  // Stored sizes are already in pixels, as `GetSize` returned them, so only the default is scaled
  // with FromDIP.
  SetSize(width > 0 && height > 0 ? wxSize(width, height) : FromDIP(wxSize(1000, 600)));
  if (GetProfileInt(kSizeSection, "MirnTemplateMAX", 0) != 0) Maximize(true);
}

DlgWizMirnEditTemplateC::~DlgWizMirnEditTemplateC() = default;

// A set that cannot be opened ends the call with wxID_CANCEL before the window appears. The inner
// block ends the busy cursor before the dialog starts to take input, and the placement is saved
// whichever way the dialog was closed.
int DlgWizMirnEditTemplateC::ShowModal() {
  {
    wxBusyCursor wait;
    AppEnvManC& env = GetAppEnv();
    const MirnTemplateSheet::Opened opened =
        sheet_->Open(env.GetIniString("SYSTEM", "DefaultMirnDir"), env.GetIniString("SYSTEM", "DefaultMirnUser"));
    if (opened != MirnTemplateSheet::Opened::kOk) return wxID_CANCEL;
  }
  ShowSheets();
  const int result = wxDialog::ShowModal();
  SavePlacement();
  return result;
}

void DlgWizMirnEditTemplateC::SavePlacement() {
  const bool maximized = IsMaximized();
  // The size of a maximized window is not stored, so the last normal size stays in the profile.
  if (!maximized) {
    const wxSize size = GetSize();
    WriteProfileInt(kSizeSection, "MirnTemplateX", size.x);
    WriteProfileInt(kSizeSection, "MirnTemplateY", size.y);
  }
  WriteProfileInt(kSizeSection, "MirnTemplateMAX", maximized ? 1 : 0);
}

FlexGridWindowC* DlgWizMirnEditTemplateC::GridWindow(MirnTemplateSheet::Sheet sheet) {
  switch (sheet) {
    case MirnTemplateSheet::kGoalSheet: return goal_;
    case MirnTemplateSheet::kQuestionSheet: return question_;
    default: return compact_;
  }
}

// Brings the windows in line with the sheet's state and changes nothing in the sheet itself, so it
// can be called after any command.
void DlgWizMirnEditTemplateC::ShowSheets() {
  const MirnTemplateSheet::Sheet visible = sheet_->VisibleSheet();
  for (FlexGridWindowC* grid : {goal_, question_, compact_}) grid->Show(grid == GridWindow(visible));
  // ChangeSelection sends no page events. SetSelection would call `OnTabChanging` and
  // `OnTabChanged`, and the latter leads back here.
  if (tabs_->GetSelection() != sheet_->tab()) tabs_->ChangeSelection(static_cast<size_t>(sheet_->tab()));
  copy_insert_->Show(sheet_->tab() == 1);
  delete_row_->Show(sheet_->tab() == 1);
  // Hidden windows give up their place in the sizer only when the layout is done again.
  Layout();
}

// Opens the edit box over the current cell with `text`, which is the cell's content, a character
// just typed, or nothing. The cell keeps its old content until `EndEditing` stores the new one.
void DlgWizMirnEditTemplateC::StartEditing(const std::string& text) {
  FlexGridWindowC* grid = GridWindow(sheet_->VisibleSheet());
  const CMSFlexGrid& cells = grid->Grid();
  wxRect rect = grid->CellToRect(cells.GetRow(), cells.GetCol());
  // CellToRect counts from the top of the whole table, so the scroll offset has to be taken off to
  // get the place on screen.
  rect.SetPosition(grid->CalcScrolledPosition(rect.GetPosition()));
  wxWindow* area = grid->GetGridWindow();
  const wxSize client = area->GetClientSize();
  // A cell that reaches beyond the visible area is cut: with x = 250, a width of 200 and an area
  // 400 wide, 150 remain.
  rect.width = std::min(rect.width, client.x - rect.x);
  rect.height = std::min(rect.height, client.y - rect.y);
  // The box is a child of the dialog, not of the grid, so the position goes through screen
  // coordinates into those of the dialog.
  const wxPoint at = ScreenToClient(area->ClientToScreen(rect.GetPosition()));
  editing_ = true;
  edit_->ChangeValue(ToWx(text));
  // If the cut leaves 5 pixels, or a negative number for a cell outside the area, the box still
  // gets 16.
  edit_->SetSize(at.x, at.y, std::max(rect.width, 16), std::max(rect.height, 16));
  edit_->Show();
  edit_->Raise();
  edit_->SetFocus();
  // The caret goes behind the text, so typing continues after the character that opened the box.
  edit_->SetInsertionPointEnd();
  edit_->ShowPosition(edit_->GetLastPosition());
}

// Closes the edit box and, with `store`, hands its text to the sheet in CP932. When the conversion
// fails, the cell keeps its value. Without an open box nothing happens, so callers need not check
// first.
void DlgWizMirnEditTemplateC::EndEditing(bool store) {
  if (!edit_->IsShown()) return;
  if (editing_ && store) {
    std::string cp932;
    if (platform::text::Utf8ToCp932(edit_->GetValue().utf8_string(), cp932)) sheet_->StoreEdit(cp932);
  }
  // Must come before Hide. Hiding can take the focus away, and `OnEditKillFocus` then calls this
  // method with `store` set; with the flag still on, a cancelled text would be stored after all.
  editing_ = false;
  edit_->Hide();
}

// Enter stores and Escape discards, and both give the focus back to the grid. Neither is skipped,
// so the text box does not act on them; other keys must be skipped or nothing could be typed.
void DlgWizMirnEditTemplateC::OnEditKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
    EndEditing(true);
    GridWindow(sheet_->VisibleSheet())->SetFocus();
    return;
  }
  if (event.GetKeyCode() == WXK_ESCAPE) {
    EndEditing(false);
    GridWindow(sheet_->VisibleSheet())->SetFocus();
    return;
  }
  event.Skip();
}

// Clicking elsewhere stores the edit, as Enter does. The event is skipped because the control
// needs focus events for its own handling.
void DlgWizMirnEditTemplateC::OnEditKillFocus(wxFocusEvent& event) {
  event.Skip();
  EndEditing(true);
}

void DlgWizMirnEditTemplateC::OnGridKeyDown(wxKeyEvent& event) {
  int code = event.GetKeyCode();
  if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
    // Enter edits the current cell of a sheet; the compact view is not edited this way.
    if (sheet_->VisibleSheet() != MirnTemplateSheet::kCompactView)
      StartEditing(sheet_->Grid(sheet_->VisibleSheet()).GetText());
    return;
  }
  if (code == WXK_DELETE) code = 0x2E;
  else if (code == WXK_BACK) code = 8;
  // The modifiers are passed as bits, 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift arrives
  // as 3. Codes from 0x100 up, such as those of the arrow keys in wx, are not offered to the sheet
  // and go on to the grid.
  int shift = 0;
  if (event.ShiftDown()) shift |= 1;
  if (event.ControlDown()) shift |= 2;
  if (event.AltDown()) shift |= 4;
  const MirnTemplateSheet::KeyAction action = code < 0x100 ? sheet_->KeyDown(code, shift) : MirnTemplateSheet::KeyAction::kNone;
  if (action == MirnTemplateSheet::KeyAction::kEditEmpty) {
    StartEditing("");
    return;
  }
  // Skipping lets the grid move its cursor and lets a character event follow for `OnGridChar`.
  // Keys the sheet has used must not be skipped, or they would act twice.
  if (action == MirnTemplateSheet::KeyAction::kNone) event.Skip();
}

// Typing on a cell opens the edit box with that character alone, so it replaces the old content
// instead of being added to it. Keys without a character, and those the sheet does not accept,
// stay with the grid.
void DlgWizMirnEditTemplateC::OnGridChar(wxKeyEvent& event) {
  const wxChar character = event.GetUnicodeKey();
  if (character == WXK_NONE || !MirnTemplateSheet::CharStartsEditing(static_cast<int>(character), event.ControlDown())) {
    event.Skip();
    return;
  }
  std::string cp932;
  if (!platform::text::Utf8ToCp932(wxString(character).utf8_string(), cp932)) return;
  StartEditing(cp932);
}

void DlgWizMirnEditTemplateC::OnGridRightClick(wxGridEvent& event) {
  EndEditing(true);
  FlexGridWindowC* grid = GridWindow(sheet_->VisibleSheet());
  // The sheet finds the cell from pixels inside the grid's cell area, so the mouse position is
  // converted from screen coordinates.
  const wxPoint at = grid->GetGridWindow()->ScreenToClient(wxGetMousePosition());
  const std::vector<MirnMenuItem> items = sheet_->ContextMenuAt(at.x, at.y);
  if (items.empty()) return;
  wxMenu menu;
  for (const MirnMenuItem& item : items) {
    if (item.id == 0) menu.AppendSeparator();
    else menu.Append(item.id, ToWx(item.text));
  }
  grid->SetFocus();
  // Waits until the menu is closed and returns wxID_NONE if nothing was picked. The command
  // therefore runs after the menu is gone and may open dialogs of its own.
  const int chosen = grid->GetPopupMenuSelectionFromUser(menu);
  if (chosen != wxID_NONE) sheet_->RunMenuCommand(chosen);
}

void DlgWizMirnEditTemplateC::OnTabChanging(wxBookCtrlEvent& event) {
  // An open cell edit ends and is stored before the sheet changes.
  EndEditing(true);
  event.Skip();
}

void DlgWizMirnEditTemplateC::OnTabChanged(wxBookCtrlEvent& event) {
  event.Skip();
  // A notebook without a selected page reports a negative number, which is no tab for the sheet.
  if (event.GetSelection() < 0) return;
  sheet_->SelectTab(event.GetSelection());
  ShowSheets();
}

void DlgWizMirnEditTemplateC::OnSaveClose(wxCommandEvent&) {
  EndEditing(true);
  bool saved = false;
  {
    wxBusyCursor wait;
    saved = sheet_->Save();
  }
  // After a failed save the dialog stays open with the edits in place. The windows are brought in
  // line with the sheet again before the focus goes to its grid.
  if (!saved) {
    ShowSheets();
    GridWindow(sheet_->VisibleSheet())->SetFocus();
    return;
  }
  EndModal(wxID_OK);
}

// The open edit is stored first, so that it counts as a change and the question is asked. Without
// changes the dialog closes at once; with changes, any answer but Yes keeps it open.
void DlgWizMirnEditTemplateC::OnCancel(wxCommandEvent&) {
  EndEditing(true);
  if (sheet_->modified() &&
      platform::ui::CurrentMessageUi().ShowBox(Sjis("確認"), Sjis("保存せずに終了して良いですか？"),
                                               platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION,
                                               this) != platform::ui::IDYES)
    return;
  EndModal(wxID_CANCEL);
}

// The close box goes the way of the cancel button while the dialog is modal. Otherwise EndModal
// would not be valid, so the default handling takes over.
void DlgWizMirnEditTemplateC::OnClose(wxCloseEvent& event) {
  if (!IsModal()) {
    event.Skip();
    return;
  }
  wxCommandEvent cancel;
  OnCancel(cancel);
}

// ---- Host --------------------------------------------------------------------------------------

std::string DlgWizMirnEditTemplateC::ChooseImportFile(const std::string& start_folder) {
  const std::string name = Sjis("目標テンプレート.txt");
  // The filter admits the goal template's file name only, so picking that file amounts to picking
  // the folder of a set.
  return SelectFileDialog(true, "", start_folder + "\\" + name, ".txt", name + "|" + name + "||");
}

std::string DlgWizMirnEditTemplateC::ChooseExportFolder(const std::string& start_folder) {
  return BrowseForFolder(Sjis("出力先を選択"), start_folder, 1, nullptr, nullptr);
}

// `kind` is the preselected choice on entry and is overwritten only after OK; a cancelled dialog
// leaves it as it was.
bool DlgWizMirnEditTemplateC::ChooseNewKind(int& kind) {
  DlgWizMirnEditTemplateNewC dialog(this);
  dialog.SetKind(kind);
  if (dialog.ShowModal() != wxID_OK) return false;
  kind = dialog.GetKind();
  return true;
}

// Returns an empty string when the screen picker is cancelled. That picker is a wx dialog, because
// the extra button needs its customizing hook, so its path has to be converted to the program's
// form here.
std::string DlgWizMirnEditTemplateC::ChooseCellFile(bool screen, const std::string& work_folder) {
  if (!screen) {
    return SelectFileDialog(true, "", work_folder + "\\", "",
                            Sjis("イメージファイル|*.jpg;*.jpeg;*.png;*.gif||"));
  }
  // The screen-template picker: the file dialog with the "表示" button.
  wxFileDialog dialog(this, wxEmptyString, platform::ui::WxPathOf(work_folder), wxEmptyString,
                      W("htmlファイル|*.htm;*.html"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  // Declared after the dialog it refers to and alive until ShowModal has returned, as wx requires
  // of a hook.
  ShowButtonHook hook(dialog);
  dialog.SetCustomizeHook(hook);
  if (dialog.ShowModal() != wxID_OK) return "";
  return platform::ui::InternalPathOf(dialog.GetPath());
}

// ---- The kind of a new set -------------------------------------------------------------------------

DlgWizMirnEditTemplateNewC::DlgWizMirnEditTemplateNewC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, W("新規作成")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // The position in this list is the kind's number, from 0 to 3, and is added to `kIdFirstKind` to
  // form the button's id. `SetKind` and `TransferDataFromWindow` find the buttons by that id, so a
  // changed order changes what a kind means.
  const char* labels[] = {"入力型", "選択肢型", "○×型", "アンケート型"};
  for (int i = 0; i < 4; ++i)
    top->Add(new wxRadioButton(this, kIdFirstKind + i, W(labels[i]), wxDefaultPosition, wxDefaultSize,
                               i == 0 ? wxRB_GROUP : 0),
             0, wxALL, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, W("新規作成"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, W("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 6);
  SetSizerAndFit(top);
}

// A number outside 0 to 3, such as -1 or 4, selects kind 0, so one button is always preselected.
void DlgWizMirnEditTemplateNewC::SetKind(int kind) {
  kind_ = kind >= 0 && kind <= 3 ? kind : 0;
  if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(kIdFirstKind + kind_))) radio->SetValue(true);
}

// wx calls this when OK is pressed, before the dialog closes, so `kind_` takes the checked button
// on OK and keeps its value on cancel. Returning true allows the closing.
bool DlgWizMirnEditTemplateNewC::TransferDataFromWindow() {
  for (int i = 0; i < 4; ++i)
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(kIdFirstKind + i)); radio && radio->GetValue()) kind_ = i;
  return true;
}

// The result of the dialog is not needed, because saving has already happened inside it when it
// closes with OK.
void RunMirnTemplateEditorDialog(platform::ui::OwnerWindow owner) {
  DlgWizMirnEditTemplateC dialog(static_cast<wxWindow*>(owner));
  dialog.ShowModal();
}
