/*
 * Builds a two-page sheet of message texts and hands back the ones selected on the page in front
 * at OK. The constructor loads both sources before it makes any window, then fills the lists from
 * them. List events pass the selected texts to choice_, and OnOk asks choice_ for the result.
 * Lists and texts are matched by index, so tabs_data_ and shown_ must keep the order their lists
 * were filled in.
 */
#include "learning/gui/meslibdlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "core/gui/dlgctrl.h"
#include "core/winmsg.h"
#include "course/gui/dialog_text.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

namespace {

using platform::ui::ToWx;

void Fill(wxListBox* list, const StringList& texts) {
  list->Clear();
  for (const std::string& text : texts) list->Append(ToWx(text));
}

}  // namespace

DlgMesLibSheetC::DlgMesLibSheetC(const std::string& caption, const std::string&, wxWindow* parent, int first)
    : wxDialog(parent, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  {
    // The block ends the busy cursor before the windows are built. The message carries the address
    // of the local list, which has to be filled by the time the call returns, because the next
    // line reads it.
    wxBusyCursor wait;
    tabs_data_ = LoadMessageLibrary(MessageLibraryPath());
    StringList screens;
    SendToMainWindow(UM_GET_SCREEN_LIST, AsWParam(&screens));
    course_messages_ = CollectCourseMessages(screens);
  }

  auto* top = new wxBoxSizer(wxVERTICAL);
  pages_ = new wxNotebook(this, ID_PAGES, wxDefaultPosition, wxSize(400, 300));

  auto* common = new wxPanel(pages_);
  auto* common_sizer = new wxBoxSizer(wxVERTICAL);
  tabs_ = new wxNotebook(common, ID_TABS, wxDefaultPosition, wxSize(380, 240));
  for (std::size_t i = 0; i < tabs_data_.size(); ++i) {
    auto* list = new wxListBox(tabs_, ID_LIST, wxDefaultPosition, wxSize(360, 200), 0, nullptr, wxLB_MULTIPLE);
    Fill(list, tabs_data_[i].messages);
    tabs_->AddPage(list, ToWx(tabs_data_[i].title), i == 0);
    const int tab = static_cast<int>(i);
    // The handler keeps the tab's index and looks its texts up at each click, so tabs_data_ must
    // not be reordered or shortened later.
    list->Bind(wxEVT_LISTBOX,
               [this, tab, list](wxCommandEvent&) { choice_.ChooseOnTab(tab, Selected(list, tabs_data_[tab].messages)); });
    tab_lists_.push_back(list);
  }
  // Bound after the tabs are added, so page changes during building do not reach OnTabChanged.
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    event.Skip();
    OnTabChanged();
  });
  common_sizer->Add(tabs_, 1, wxEXPAND | wxALL, 4);
  common->SetSizer(common_sizer);
  pages_->AddPage(common, DlgLabel("共通ﾒｯｾｰｼﾞ"));

  auto* course = new wxPanel(pages_);
  auto* course_sizer = new wxBoxSizer(wxVERTICAL);
  auto* search_row = new wxBoxSizer(wxHORIZONTAL);
  auto* search = new wxTextCtrl(course, ID_SEARCH_TEXT, wxString(), wxDefaultPosition, wxSize(240, -1),
                                wxTE_PROCESS_ENTER);
  search_row->Add(search, 1, wxRIGHT, 4);
  search_row->Add(new wxButton(course, ID_SEARCH, DlgLabel("検索")));
  course_sizer->Add(search_row, 0, wxEXPAND | wxALL, 4);
  course_list_ = new wxListBox(course, ID_LIST, wxDefaultPosition, wxSize(360, 200), 0, nullptr, wxLB_MULTIPLE);
  course_sizer->Add(course_list_, 1, wxEXPAND | wxALL, 4);
  course->SetSizer(course_sizer);
  pages_->AddPage(course, DlgLabel("教材のﾒｯｾｰｼﾞ"));
  course_list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { choice_.ChooseOnCourse(Selected(course_list_, shown_)); });
  // Enter searches and keeps the sheet open.
  search->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Search(); });
  course->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Search(); }, ID_SEARCH);

  top->Add(pages_, 1, wxEXPAND | wxALL, 8);
  AddOkCancelButtons(this, top);
  SetSizerAndFit(top);
  Search();
  pages_->SetSelection(first == kCoursePage ? kCoursePage : kCommonPage);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

wxListBox* DlgMesLibSheetC::TabList(int tab) const {
  return tab >= 0 && tab < static_cast<int>(tab_lists_.size()) ? tab_lists_[tab] : nullptr;
}

// Texts come from `source`, not from the list's converted labels: items 0 and 2 selected of {a, b,
// c} give {a, c}. The size check skips an item with no text behind it.
StringList DlgMesLibSheetC::Selected(const wxListBox* list, const StringList& source) const {
  StringList texts;
  for (unsigned i = 0; i < list->GetCount(); ++i) {
    if (list->IsSelected(static_cast<int>(i)) && i < source.size()) texts.push_back(source[i]);
  }
  return texts;
}

void DlgMesLibSheetC::Search() {
  wxBusyCursor wait;
  shown_ = SearchCourseMessages(course_messages_, GetDlgItemTextStr(this, ID_SEARCH_TEXT));
  Fill(course_list_, shown_);
  // Refilling drops the selection without a list event, so choice_ has to be emptied by hand.
  choice_.ChooseOnCourse({});
}

void DlgMesLibSheetC::OnTabChanged() {
  const int shown = tabs_->GetSelection();
  for (int i = 0; i < static_cast<int>(tab_lists_.size()); ++i) {
    // Deselecting from code sends no list event either; ShowTab below tells choice_ about the
    // change.
    if (i != shown) tab_lists_[i]->DeselectAll();
  }
  choice_.ShowTab(shown);
}

void DlgMesLibSheetC::OnOk() {
  chosen_ = choice_.Result(pages_->GetSelection() == kCoursePage ? MesLibChoiceC::kCourse : MesLibChoiceC::kCommon);
  EndModal(wxID_OK);
}
