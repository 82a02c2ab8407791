/*
 * Shows a modal form with fixed positions for a base text and its ruby. SetData must come before
 * the dialog runs, because the init event calls Open, which copies the stored strings into the
 * controls. OK copies the edit back into ruby_, where GetRuby finds it.
 */
#include "screenedit/gui/rubydlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/gui/dlgctrl.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/ruby.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

}  // namespace

DlgPropRubyC::DlgPropRubyC(wxWindow* parent) : wxDialog(parent, wxID_ANY, Text("ﾙﾋﾞ指定")) {
  new wxStaticText(this, wxID_ANY, Text("指定対象："), wxPoint(12, 16));
  new wxStaticText(this, ID_BASE, Text("「」"), wxPoint(100, 16), wxSize(240, -1));
  new wxStaticText(this, wxID_ANY, Text("ﾙﾋﾞ："), wxPoint(12, 52));
  new wxTextCtrl(this, ID_RUBY, "", wxPoint(100, 48), wxSize(240, -1));
  new wxButton(this, wxID_OK, "OK", wxPoint(360, 12), wxSize(90, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(360, 46), wxSize(90, -1));
  SetClientSize(470, 90);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // Cancel has no handler here, so after it ruby_ still holds what SetData stored.
    ruby_ = GetDlgItemTextStr(this, ID_RUBY);
    EndModal(wxID_OK);
  }, wxID_OK);
}

DlgPropRubyC::~DlgPropRubyC() = default;

void DlgPropRubyC::SetData(const std::string& base, const std::string& ruby) {
  base_ = base;
  ruby_ = ruby;
}

void DlgPropRubyC::Open() {
  // The label's present text is an input too: the brackets set in the constructor are passed to
  // RubyLabel.
  SetDlgItemTextStr(this, ID_BASE, RubyLabel(GetDlgItemTextStr(this, ID_BASE), base_));
  SetDlgItemTextStr(this, ID_RUBY, ruby_);
}
