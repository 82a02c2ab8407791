/*
 * Builds the confirmation dialog and connects the clean-up to the main window. The ids to delete
 * are stored first, and their titles are looked up only when the dialog opens. The host passes its
 * other requests to the callbacks it was given or to the platform.
 */
#include "course/gui/cleanupdlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/gui/wx_message_ui.h"
#include "platform/process/process.h"
#include "storage/filemanager.h"

namespace {

wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

DlgCleanUpConfirmC::DlgCleanUpConfirmC(wxWindow* parent)
    : wxDialog(parent, 285, Text("ｸﾘｰﾝｱｯﾌﾟ削除確認"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  groups_ = new wxListBox(this, kGroupListId, wxDefaultPosition, wxSize(320, 120));
  screens_ = new wxListBox(this, kScreenListId, wxDefaultPosition, wxSize(320, 160));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
  // With the standard OK and Cancel ids wxDialog ends the modal loop itself, so no button handlers
  // are bound here.
  buttons->Add(new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ")));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY,
                               Text("以下の画面群、画面を削除します。\n将来使う予定がある場合は、ｷｬﾝｾﾙしてください。")),
              0, wxALL, 8);
  column->Add(new wxStaticText(this, wxID_ANY, Text("画面群：")), 0, wxLEFT | wxRIGHT, 8);
  // Both lists have proportion 1, so they share the extra height when the dialog is enlarged.
  column->Add(groups_, 1, wxEXPAND | wxALL, 8);
  column->Add(new wxStaticText(this, wxID_ANY, Text("画面：")), 0, wxLEFT | wxRIGHT, 8);
  column->Add(screens_, 1, wxEXPAND | wxALL, 8);
  column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(column);

  // ShowModal triggers this event, which is why SetLists has to be called before it. Skipping the
  // event lets wxDialog do its own initialisation as well, and clearing the lists first keeps a
  // second showing from doubling the lines.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    event.Skip();
    StringList groupTitles, screenTitles;
    ListCleanUpTitles(GetFileManager(), groupIds_, screenIds_, groupTitles, screenTitles);
    groups_->Clear();
    screens_->Clear();
    for (const std::string& title : groupTitles) groups_->Append(platform::ui::ToWx(title));
    for (const std::string& title : screenTitles) screens_->Append(platform::ui::ToWx(title));
  });
}

void DlgCleanUpConfirmC::SetLists(const StringList& groupIds, const StringList& screenIds) {
  groupIds_ = groupIds;
  screenIds_ = screenIds;
}

void CleanUpHostC::GetTreeScreenGroups(StringList& ids) {
  // Calling an empty std::function throws, so the callback is tested first; without one, ids stays
  // as the caller passed it.
  if (treeGroups_) treeGroups_(ids);
}

bool CleanUpHostC::ConfirmDeletion(const StringList& groupIds, const StringList& screenIds) {
  DlgCleanUpConfirmC dialog(window_);
  dialog.SetLists(groupIds, screenIds);
  // Any way of closing other than OK, Cancel included, counts as a refusal.
  return dialog.ShowModal() == wxID_OK;
}

void CleanUpHostC::RefreshCodeIndex() {
  if (refreshCodeIndex_) refreshCodeIndex_();
}

bool CleanUpHostC::OpenFile(const std::string& path) { return platform::process::OpenWithAssociatedProgram(path); }
