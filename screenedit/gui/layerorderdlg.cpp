/*
 * Shows the objects in a list box and reorders them through four buttons. The order itself lives
 * in model_: each button passes the selected row and a direction to it, and the list is then
 * rebuilt from its row texts. OK and cancel have no handlers here and use wx's own; the caller
 * reads the order afterwards.
 */
#include "screenedit/gui/layerorderdlg.h"

#include <wx/button.h>
#include <wx/listbox.h>

#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

}  // namespace

LayerOrderDlgC::LayerOrderDlgC(wxWindow* parent) : DlgSuperC(parent, Text("重なり順変更")) {
  list_ = new wxListBox(this, ID_LIST, wxPoint(12, 12), wxSize(240, 200));
  new wxButton(this, ID_TOP, Text("最上面へ"), wxPoint(264, 12), wxSize(100, -1));
  new wxButton(this, ID_UP, Text("上面へ"), wxPoint(264, 48), wxSize(100, -1));
  new wxButton(this, ID_DOWN, Text("下面へ"), wxPoint(264, 84), wxSize(100, -1));
  new wxButton(this, ID_BOTTOM, Text("最下面へ"), wxPoint(264, 120), wxSize(100, -1));
  new wxButton(this, wxID_OK, "OK", wxPoint(264, 160), wxSize(100, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(264, 194), wxSize(100, -1));
  SetClientSize(380, 230);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(LayerMove::kTop); }, ID_TOP);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(LayerMove::kUp); }, ID_UP);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(LayerMove::kDown); }, ID_DOWN);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(LayerMove::kBottom); }, ID_BOTTOM);
}

LayerOrderDlgC::~LayerOrderDlgC() = default;

void LayerOrderDlgC::SetObjectList(const StringList& names, const std::string& title, int current) {
  model_.SetObjectList(names, current);
  if (!title.empty()) SetTitle(ToWx(title));
  ShowList(model_.CurrentRow());
}

void LayerOrderDlgC::ShowList(int row) {
  list_->Clear();
  for (const std::string& name : model_.RowTexts()) list_->Append(ToWx(name));
  // A row of -1 or one past the end leaves the rebuilt list without a selection.
  if (row >= 0 && row < static_cast<int>(list_->GetCount())) list_->SetSelection(row);
  // A click on a button takes the focus, so it is given back to the list.
  list_->SetFocus();
}

void LayerOrderDlgC::OnMove(LayerMove move) {
  // With nothing selected wx returns -1, which goes to the model as it is. A negative answer
  // leaves the list untouched; otherwise it is the row to select after the rebuild.
  const int row = model_.Move(list_->GetSelection(), move);
  if (row >= 0) ShowList(row);
}
