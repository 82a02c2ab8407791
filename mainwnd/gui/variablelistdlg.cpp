/*
 * Lets the user pick an evaluation variable from a list, or take the present one away. `value_`
 * goes in before the dialog is shown and holds the choice afterwards.
 */
#include "mainwnd/gui/variablelistdlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

DlgSlctScnValueC::DlgSlctScnValueC(wxWindow* parent) : DlgSuperC(parent, Text("評価変数")) {
  list_ = new wxListBox(this, kListId, wxDefaultPosition, wxSize(220, 240));
  clear_ = new wxButton(this, kClearId, Text("設定解除"));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(clear_, 0, wxRIGHT, 8);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ")));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(list_, 1, wxEXPAND | wxALL, 8);
  column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(column);

  // Filling waits until the dialog is about to show, because the list depends on `value_`, which
  // is set after construction.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    event.Skip();
    PlaceWindow();
    rows_ = MakeVariableList(value_);
    // The button that takes the variable away only makes sense for an area that has one.
    clear_->Show(rows_.clearButton);
    list_->Clear();
    for (const std::string& row : rows_.rows) list_->Append(platform::ui::ToWx(row));
    // Setting the selection from code sends no list event, so `value_` stays as it was until the
    // user picks a row.
    if (rows_.selected >= 0 && rows_.selected < static_cast<int>(list_->GetCount())) list_->SetSelection(rows_.selected);
    // Showing or hiding the button changes the space the sizer has to share out.
    Layout();
  });
  Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
    const int row = list_->GetSelection();
    // Rows and codes run in parallel, so the row number is the index of the code.
    if (row >= 0 && row < static_cast<int>(rows_.codes.size())) value_ = rows_.codes[static_cast<size_t>(row)];
  }, kListId);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    value_ = VariableClearValue();
    EndModal(wxID_OK);
  }, kClearId);
}
