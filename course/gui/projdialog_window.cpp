/*
 * Joins a location box, an up button and an entry list to one rules object that a derived dialog
 * supplies. User events go from the controls into the model; the model answers through the host
 * interface, by ShowList with new rows or by PostOk to finish. The model pointer stays null until
 * AttachModel, and the handlers use it without a check, so it has to be attached before an event
 * can arrive. The filling_ flag keeps the two directions apart while the list is rewritten.
 */
#include "course/gui/projdialog_window.h"

#include <wx/bmpbuttn.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>

#include "platform/gui/wx_message_ui.h"

DlgProjDialogSuperC::DlgProjDialogSuperC(wxWindow* parent, const wxString& title,
                                         platform::fs::VolumeSourceI& volumes)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      chooser_model_(std::make_unique<DirSlctModelC>(volumes)) {}

DlgProjDialogSuperC::~DlgProjDialogSuperC() {
  // The box and the list use the chooser's rules, which go with this object: they go first.
  DestroyChildren();
}

void DlgProjDialogSuperC::AttachModel(ProjDialogModelC& model) {
  model_ = &model;
  model_->SetHost(this);
}

void DlgProjDialogSuperC::AddLocationRow(wxSizer* sizer) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  location_ = new CtrlDirSlctC(this, ID_LOCATION, *chooser_model_, this);
  row->Add(location_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  auto* up = new wxBitmapButton(this, ID_UP, DirSlctUpPicture());
  up->SetToolTip(wxString::FromUTF8("↑"));
  row->Add(up, 0, wxALIGN_CENTER_VERTICAL);
  sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { model_->Up(); }, ID_UP);
}

void DlgProjDialogSuperC::AddEntryList(wxSizer* sizer, const wxSize& size) {
  list_ = new CtrlListC(this, ID_LIST, this, size);
  list_->AssignImageList(MakeDirSlctImageList(), wxIMAGE_LIST_SMALL);
  sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
    if (!filling_) model_->SetSelectedIndex(static_cast<int>(event.GetIndex()));
  });
  list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
    if (!filling_) model_->SetSelectedIndex(-1);
  });
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED,
              [this](wxListEvent& event) { OnListActivated(static_cast<int>(event.GetIndex())); });
  // Clicks reach the list's inner window; the selection has moved once the button is up.
  list_->MouseWindow()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    event.Skip();
    CallAfter([this] { OnListClicked(); });
  });
}

void DlgProjDialogSuperC::OnListActivated(int index) { model_->OpenEntry(index); }

void DlgProjDialogSuperC::ShowList(const std::vector<PROJ_LIST_ITEM>& items, int selected) {
  // SetItemState raises the same selection event as a click. With the flag up, the handlers from
  // AddEntryList ignore it, so rebuilding the rows does not feed a selection back into the model.
  filling_ = true;
  list_->DeleteAllItems();
  for (size_t i = 0; i < items.size(); ++i)
    list_->InsertItem(static_cast<long>(i), platform::ui::ToWx(items[i].name), items[i].image);
  // With 3 rows, 0 to 2 select and focus a row; -1 or 3 leaves the list with no selection.
  if (selected >= 0 && selected < list_->GetItemCount())
    list_->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  filling_ = false;
}

void DlgProjDialogSuperC::PostOk() {
  // Queued, so OnOK runs after the present list or model handler has returned instead of inside
  // it.
  CallAfter([this] { OnOK(); });
}

void DlgProjDialogSuperC::OnDirSlctPicked(CtrlDirSlctC&) { model_->OnChooserPicked(); }

void DlgProjDialogSuperC::OnListKeyUp(CtrlListC&, const LIST_KEY_NOTIFY& notify) {
  // The list itself turns Enter into an activation, which opens the selected row already.
  if (notify.key == WXK_RETURN || notify.key == WXK_NUMPAD_ENTER) return;
  model_->OnListKeyUp(notify.key);
}
