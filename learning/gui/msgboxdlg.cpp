/*
 * Shows a question with two buttons and fits the window around whatever texts it was given. The
 * constructor only creates the controls at provisional sizes; SetTexts stores the strings, and
 * LayOut applies and measures them when the dialog is initialised. SetTexts therefore has to be
 * called before DoModal to have an effect on what is shown.
 */
#include "learning/gui/msgboxdlg.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "course/gui/dialog_text.h"
#include "learning/msgboxlayout.h"
#include "platform/gui/wx_message_ui.h"

namespace {

using platform::ui::ToWx;

// The extent of a control's label in its own font, line breaks honoured.
VSize Extent(wxWindow* window, const wxString& text) {
  wxClientDC dc(window);
  dc.SetFont(window->GetFont());
  const wxSize size = dc.GetMultiLineTextExtent(text);
  return {size.x, size.y};
}

wxRect Rect(const VRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

DlgMessageBoxC::DlgMessageBoxC(wxWindow* parent) : wxDialog(parent, wxID_ANY, DlgLabel("ﾒｯｾｰｼﾞ")) {
  new wxStaticText(this, ID_TEXT, "text", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  auto* ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, ConvertDialogToPixels(wxSize(50, 14)));
  new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ"), wxDefaultPosition, ConvertDialogToPixels(wxSize(50, 14)));
  ok->SetDefault();
  SetClientSize(ConvertDialogToPixels(wxSize(160, 60)));
  // ShowModal raises this event before the window appears, so the final layout is in place from
  // the start. Skip lets the default initialisation run too.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    LayOut();
    event.Skip();
  });
}

// A null label leaves the stored one untouched, so a label from an earlier call stays in force.
void DlgMessageBoxC::SetTexts(const std::string& text, const std::string* ok, const std::string* cancel) {
  text_ = text;
  if (ok != nullptr) ok_ = *ok;
  if (cancel != nullptr) cancel_ = *cancel;
}

// The labels go in first because the extents are measured from them. The current button and client
// sizes are also inputs to the layout. Centring comes last, since it depends on the final window
// size.
void DlgMessageBoxC::LayOut() {
  wxWindow* text = FindWindow(ID_TEXT);
  wxWindow* ok = FindWindow(wxID_OK);
  wxWindow* cancel = FindWindow(wxID_CANCEL);
  text->SetLabel(ToWx(text_));
  if (!ok_.empty()) ok->SetLabel(ToWx(ok_));
  if (!cancel_.empty()) cancel->SetLabel(ToWx(cancel_));
  MSGBOX_LAYOUT_INPUT input;
  input.textExtent = Extent(text, text->GetLabel());
  input.okExtent = Extent(ok, ok->GetLabel());
  input.cancelExtent = Extent(cancel, cancel->GetLabel());
  input.okSize = {ok->GetSize().x, ok->GetSize().y};
  input.cancelSize = {cancel->GetSize().x, cancel->GetSize().y};
  input.clientSize = {GetClientSize().x, GetClientSize().y};
  const MSGBOX_LAYOUT layout = LayOutMessageBox(input);
  SetClientSize(layout.clientSize.cx, layout.clientSize.cy);
  text->SetSize(Rect(layout.text));
  ok->SetSize(Rect(layout.ok));
  cancel->SetSize(Rect(layout.cancel));
  CentreOnParent();
}
