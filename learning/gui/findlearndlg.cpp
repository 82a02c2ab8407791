/*
 * Lays out the search window and passes its typed values and button presses to FindLearnC, which
 * carries out the search. One constructor serves both modes: it places everything for replacing,
 * then hides and closes up what a plain search does not need. The window's position is kept
 * through FindLearnC, so it outlives the dialog object. A button press ends the dialog only when
 * the search is to go on in the next screen.
 */
#include "learning/gui/findlearndlg.h"

#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "course/gui/dialog_text.h"
#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"

DlgFindLearn::DlgFindLearn(wxWindow* sheet, bool replaceMode, std::function<int(FIND_PARAMS&, bool)> step)
    : wxDialog(sheet, wxID_ANY, DlgLabel("学習制御の置換")), find_(replaceMode, std::move(step)) {
  // Positions and sizes are given in dialog units, which follow the dialog's font, and are
  // converted to pixels here.
  auto du = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, ID_SEARCH_LABEL, DlgLabel("検索する値(&N):"), du(7, 9), size(62, 8));
  searchText_ = new wxTextCtrl(this, ID_SEARCH_TEXT, wxString(), du(70, 7), size(118, 12));
  auto* replaceLabel = new wxStaticText(this, ID_REPLACE_LABEL, DlgLabel("置換する値(&P):"), du(7, 27), size(62, 8));
  replaceText_ = new wxTextCtrl(this, ID_REPLACE_TEXT, wxString(), du(70, 25), size(118, 12));
  matchCase_ = new wxCheckBox(this, ID_MATCH_CASE, DlgLabel("大文字と小文字を区別する(&C)"), du(10, 44), size(170, 10));
  auto* findNext = new wxButton(this, ID_FIND_NEXT, DlgLabel("次を検索(&F)"), du(194, 7), size(60, 14));
  findNext->SetDefault();
  auto* replaceNext = new wxButton(this, ID_REPLACE_NEXT, DlgLabel("置換して次に(&R)"), du(194, 24), size(60, 14));
  auto* replaceAll = new wxButton(this, ID_REPLACE_ALL, DlgLabel("全て置換(&A)"), du(194, 41), size(60, 14));
  auto* cancel = new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ"), du(194, 58), size(60, 14));
  SetClientSize(size(262, 78));
  if (!replaceMode) {
    // Finding only: the replace controls go and the rest closes up.
    for (wxWindow* window : {static_cast<wxWindow*>(replaceLabel), static_cast<wxWindow*>(replaceText_),
                             static_cast<wxWindow*>(replaceNext), static_cast<wxWindow*>(replaceAll)})
      window->Hide();
    matchCase_->Move(du(10, 26));
    cancel->Move(du(194, 24));
    SetClientSize(size(262, 44));
    SetTitle(platform::ui::ToWx(find_.Caption()));
  }
  platform::ui::FitCheckMarksToTheirRows(this);

  int x = 0, y = 0;
  // Without a stored place the window opens 8 pixels right of and below the sheet's corner: a
  // sheet at 100, 50 gives 108, 58.
  if (!FindLearnC::StoredPosition(x, y)) {
    const wxPoint corner = sheet != nullptr ? sheet->GetScreenPosition() : wxPoint(0, 0);
    FindLearnC::StorePosition(corner.x + 8, corner.y + 8);
    FindLearnC::StoredPosition(x, y);
  }
  Move(x, y);

  searchText_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(this); });
  // The mode is the distance from the first button's id: 2107, 2108 and 2109 give 0, 1 and 2, so
  // the three ids must stay consecutive.
  for (int id : {ID_FIND_NEXT, ID_REPLACE_NEXT, ID_REPLACE_ALL})
    Bind(
        wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnSearch(id - ID_FIND_NEXT); }, id);
  UpdateButtons(this);
}

DlgFindLearn::~DlgFindLearn() {
  const wxPoint place = GetPosition();
  FindLearnC::StorePosition(place.x, place.y);
}

void DlgFindLearn::SetParams(const FIND_PARAMS& params) {
  find_.Params() = params;
  // ChangeValue sends no text event, so the buttons have to be updated explicitly at the end.
  searchText_->ChangeValue(platform::ui::ToWx(params.searchText));
  if (find_.ReplaceMode()) replaceText_->ChangeValue(platform::ui::ToWx(params.replaceText));
  matchCase_->SetValue(params.matchCase != 0);
  UpdateButtons(this);
}

void DlgFindLearn::UpdateButtons(wxWindow* dialog) {
  // Controls are found by id, not through members, because the function is static and takes any
  // dialog; a missing search box counts as empty.
  auto* search = wxDynamicCast(dialog->FindWindow(ID_SEARCH_TEXT), wxTextCtrl);
  const bool any = search != nullptr && !search->GetValue().empty();
  for (int id : {ID_FIND_NEXT, ID_REPLACE_NEXT, ID_REPLACE_ALL})
    if (wxWindow* button = dialog->FindWindow(id)) button->Enable(any);
}

void DlgFindLearn::OnSearch(int mode) {
  std::string search, replace;
  // A text without a CP932 form is refused where it was typed.
  if (!ReadTypedText(this, ID_SEARCH_TEXT, search)) return;
  // When only finding, the hidden box is not read and replace stays empty.
  if (find_.ReplaceMode() && !ReadTypedText(this, ID_REPLACE_TEXT, replace)) return;
  // Any other outcome leaves the window open for the next press.
  if (find_.Press(mode, search, replace, matchCase_->GetValue()) == FindLearnC::Outcome::kGoOnWithNextScreen) {
    if (IsModal())
      EndModal(kGoOnWithNextScreen);
    else
      SetReturnCode(kGoOnWithNextScreen);
  }
}
