/*
 * Runs the find and replace dialog and the progress window shown while a search works. The dialog
 * fills its fields from the values FindReplaceC holds; a search button, F3 or the automatic start
 * leads to OnSearch, which passes the fields back to FindReplaceC::Search and closes the dialog
 * when that returns true. The progress window runs the search step inside its own modal loop and
 * reports a cancel through the FIND_REQUEST it shares with its caller.
 */
#include "mainwnd/gui/finddlg.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

DlgFind::DlgFind(wxWindow* parent, FindReplaceC& find) : wxDialog(parent, wxID_ANY, U("置換")), find_(find) {
  const bool replace = find.ReplaceMode();
  // Places and sizes are dialog units, so the layout grows with the dialog's font.
  auto du = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  // Without the replace controls everything below the search text moves up a row.
  const int shift = replace ? 0 : 18;
  new wxStaticText(this, wxID_ANY, U("検索する文字列(&N):"), du(7, 9), size(62, 8));
  searchText_ = new wxTextCtrl(this, ID_SEARCH_TEXT, wxString(), du(70, 7), size(118, 12));
  if (replace) {
    new wxStaticText(this, ID_REPLACE_LABEL, U("置換後の文字列(&P):"), du(7, 27), size(62, 8));
    replaceText_ = new wxTextCtrl(this, ID_REPLACE_TEXT, wxString(), du(70, 25), size(118, 12));
  }
  // Without the replace row the box starts at 42 - 18 = 24 and its check boxes at 36, 50 and 64.
  new wxStaticBox(this, ID_TARGETS, U("検索対象"), du(8, 42 - shift), size(180, 56));
  // The order here is the index order of targets_ that the initial values and Read rely on.
  const char* labels[] = {"画面名", "画面データ", "学習制御"};
  for (int i = 0; i < 3; ++i)
    targets_[i] = new wxCheckBox(this, ID_SCREEN_NAMES + i, U(labels[i]), du(16, 54 - shift + 14 * i), size(150, 10));
  targets_[3] =
      new wxCheckBox(this, ID_MATCH_CASE, U("大文字と小文字を区別する(&C)"), du(10, 104 - shift), size(170, 10));
  new wxButton(this, ID_FIND_NEXT, U("次を検索(&F)"), du(194, 7), size(60, 14));
  if (replace) {
    new wxButton(this, ID_REPLACE_NEXT, U("置換して次に(&R)"), du(194, 24), size(60, 14));
    new wxButton(this, ID_REPLACE_ALL, U("全て置換(&A)"), du(194, 41), size(60, 14));
  }
  new wxButton(this, wxID_CANCEL, U("キャンセル"), du(194, replace ? 58 : 24), size(60, 14));
  SetClientSize(size(262, replace ? 122 : 104));
  platform::ui::FitCheckMarksToTheirRows(this);
  if (!replace) SetTitle(U("検索"));

  int x = 0, y = 0;
  if (FindReplaceC::StoredPosition(&x, &y))
    Move(x, y);
  else if (parent)
    CentreOnParent();

  const FIND_DIALOG_VALUES& values = find.Values();
  // ChangeValue sends no text event, so the buttons' first state needs the UpdateButtons call
  // below.
  searchText_->ChangeValue(platform::ui::ToWx(values.searchText));
  if (replaceText_) replaceText_->ChangeValue(platform::ui::ToWx(values.replaceText));
  targets_[0]->SetValue(values.screenNames != 0);
  targets_[1]->SetValue(values.screenData != 0);
  targets_[2]->SetValue(values.learningControl != 0);
  targets_[3]->SetValue(values.matchCase != 0);
  UpdateButtons();

  searchText_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
  // The distance from ID_FIND_NEXT is the mode given to Search, so the numeric order of these ids
  // matters; F3 and the automatic start pass 0, the same as the find-next button.
  for (int id : {ID_FIND_NEXT, ID_REPLACE_NEXT, ID_REPLACE_ALL})
    Bind(
        wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnSearch(id - ID_FIND_NEXT); }, id);
  // F3 searches on, but a held key does not repeat the search.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F3) {
      if (!event.IsAutoRepeat() && FindWindow(ID_FIND_NEXT)->IsEnabled()) CallAfter([this] { OnSearch(0); });
      return;
    }
    event.Skip();
  });
  // Deferred because OnSearch does nothing until the dialog is modal, and ShowModal comes after
  // the constructor.
  if (find.TakeAutoStart()) CallAfter([this] { OnSearch(0); });
}

// Stores the place however the dialog was closed, for the next constructor to read.
DlgFind::~DlgFind() {
  const wxPoint place = GetPosition();
  FindReplaceC::StorePosition(place.x, place.y);
}

FIND_DIALOG_VALUES DlgFind::Read() const {
  FIND_DIALOG_VALUES values;
  values.searchText = platform::ui::FromWx(searchText_->GetValue());
  if (replaceText_) values.replaceText = platform::ui::FromWx(replaceText_->GetValue());
  values.screenNames = targets_[0]->GetValue() ? 1 : 0;
  values.screenData = targets_[1]->GetValue() ? 1 : 0;
  values.learningControl = targets_[2]->GetValue() ? 1 : 0;
  values.matchCase = targets_[3]->GetValue() ? 1 : 0;
  return values;
}

// An empty search text disables the searches. In find-only mode the two replace buttons do not
// exist, so their lookup gives null.
void DlgFind::UpdateButtons() {
  const bool any = !searchText_->GetValue().empty();
  for (int id : {ID_FIND_NEXT, ID_REPLACE_NEXT, ID_REPLACE_ALL})
    if (wxWindow* button = FindWindow(id)) button->Enable(any);
}

// Deferred calls can arrive before the dialog is modal, after it ended or during a running search;
// those are dropped. When Search returns false the dialog stays open.
void DlgFind::OnSearch(int mode) {
  if (!IsModal() || find_.IsBusy()) return;
  if (find_.Search(mode, Read())) EndModal(wxID_OK);
}

DlgFindProcessing::DlgFindProcessing(wxWindow* parent, FIND_REQUEST& request)
    : wxDialog(parent, wxID_ANY, U("検索")), request_(request) {
  auto du = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_FIND, wxART_MESSAGE_BOX), du(10, 10));
  new wxStaticText(this, ID_MESSAGE, U("検索中..."), du(40, 16));
  cancel_ = new wxButton(this, wxID_CANCEL, U("キャンセル"), du(60, 40), ConvertDialogToPixels(wxSize(50, 14)));
  SetClientSize(ConvertDialogToPixels(wxSize(170, 62)));
  if (parent) CentreOnParent();
  // Cancel, Escape and the close box only ask the search to stop; Enter does nothing.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
      Cancel();
    else if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER)
      event.Skip();
  });
  // A close that cannot be vetoed goes on to the default handling without setting the cancel flag.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    event.Veto();
    Cancel();
  });
}

// Only sets the flag and leaves the window open until the step returns; a second call changes
// nothing.
void DlgFindProcessing::Cancel() {
  request_.cancel = 1;
  cancel_->Disable();
}

int WxFindWindowsC::RunFindDialog(FindReplaceC& find) {
  DlgFind dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, find);
  return dialog.ShowModal() == wxID_OK ? 1 : 2;
}

int WxFindWindowsC::RunProgress(FIND_REQUEST& request, const std::function<void()>& step) {
  // Modal, so that it takes input over the find dialog's own modal hold: the step starts from the
  // window's loop once it shows, and the window ends when the step returns.
  DlgFindProcessing dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, request);
  // Capturing by reference works because ShowModal blocks until this call ends the dialog. The
  // flag is read after the step, so a cancel that comes late still gives 2.
  dialog.CallAfter([&dialog, &request, &step] {
    step();
    dialog.EndModal(request.cancel ? 2 : 1);
  });
  return dialog.ShowModal() == 1 ? 1 : 2;
}
