/*
 * Puts up a small progress dialog for a job that holds the event loop while it runs. Create builds
 * the dialog once; the other calls change its title, text or bar and do nothing while no window
 * exists. PaintNow brings changes to the screen at once, since the loop would otherwise not get
 * round to painting.
 */
#include "mainwnd/gui/progressdlg.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/gui/wx_message_ui.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

DlgProgressBarC::~DlgProgressBarC() { Destroy(); }

bool DlgProgressBarC::Create() {
  if (window_) return true;
  // A caption without a system menu: no close box.
  auto* dialog = new wxDialog(parent_, wxID_ANY, U("教材を開く..."), wxDefaultPosition, wxDefaultSize,
                              wxCAPTION);
  dialog->SetSize(dialog->ConvertDialogToPixels(wxSize(187, 51)));
  text_ = new wxStaticText(dialog, kProgressTextId, wxString());
  bar_ = new wxGauge(dialog, kProgressBarId, 1, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(text_, 0, wxEXPAND | wxALL, dialog->ConvertDialogToPixels(wxSize(7, 0)).x);
  sizer->Add(bar_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dialog->ConvertDialogToPixels(wxSize(7, 0)).x);
  dialog->SetSizer(sizer);
  dialog->Layout();
  // Enter and Escape do nothing, and the window cannot be closed by hand.
  dialog->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER)
      event.Skip();
  });
  // A forced close cannot be vetoed, so it is passed on to the default handling.
  dialog->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
    if (event.CanVeto())
      event.Veto();
    else
      event.Skip();
  });
  if (parent_) dialog->CentreOnParent();
  window_ = dialog;
  return true;
}

void DlgProgressBarC::Destroy() {
  if (!window_) return;
  // The members are cleared before the dialog is destroyed, so a later call finds no window and
  // never reaches the raw control pointers.
  wxDialog* dialog = window_.get();
  window_ = nullptr;
  text_ = nullptr;
  bar_ = nullptr;
  dialog->Destroy();
}

void DlgProgressBarC::Show() {
  if (!window_) return;
  window_->Show();
  window_->Raise();
  PaintNow(window_.get());
}

void DlgProgressBarC::SetText(const std::string& text) {
  if (!window_) return;
  text_->SetLabel(platform::ui::ToWx(text));
  PaintNow(text_);
}

void DlgProgressBarC::SetTitle(const std::string& title) {
  if (window_) window_->SetTitle(platform::ui::ToWx(title));
}

// The caller keeps pos within lower and upper, as it is not clamped: lower 10, upper 30, pos 15
// gives range 20 and value 5.
void DlgProgressBarC::ShowBar(int lower, int upper, int pos, bool now) {
  if (!window_) return;
  // The bar counts from 0; an empty range still needs a range of one.
  bar_->SetRange(std::max(1, upper - lower));
  bar_->SetValue(pos - lower);
  if (now) PaintNow(bar_);
}

void DlgProgressBarC::PaintNow(wxWindow* window) {
  // A hidden window has nothing to paint, so the loop is not entered for it.
  if (!window->IsShownOnScreen()) return;
  window->Refresh();
  window->Update();
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}
