// The message library sheet "ﾗｲﾌﾞﾗﾘ": the page of common messages read from "krm\message.xml" in
// the system folder, one tab each, and the page of the messages the course's screens already use,
// with a search. The author selects texts on one page; OK returns the shown page's selection.
// Enter in the search box searches and keeps the sheet open. The contents and the selection rule
// are in learning/meslib.h; the library never writes a file.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "learning/meslib.h"

class wxListBox;
class wxNotebook;

class DlgMesLibSheetC : public wxDialog {
 public:
  enum { ID_PAGES = 1601, ID_SEARCH_TEXT = 1800, ID_SEARCH = 1510, ID_LIST = 1807, ID_TABS = 1809 };
  enum { kCommonPage = 0, kCoursePage = 1 };

  // Reads the library and asks the main window for the course's screens, then shows `first`.
  DlgMesLibSheetC(const std::string& caption, const std::string& screen_id, wxWindow* parent, int first = kCommonPage);
  // The texts chosen at OK; empty after cancel.
  const StringList& GetData() const { return chosen_; }

  // For tests: the pages and lists.
  wxNotebook* Pages() const { return pages_; }
  wxNotebook* Tabs() const { return tabs_; }
  wxListBox* TabList(int tab) const;
  wxListBox* CourseList() const { return course_list_; }
  // Runs the course page's search with the search box's text.
  void Search();

 private:
  // The texts of the list's selected items, in list order; `source` is what the list shows.
  StringList Selected(const wxListBox* list, const StringList& source) const;
  void OnTabChanged();
  void OnOk();

  std::vector<MESLIB_TAB> tabs_data_;
  StringList course_messages_;
  StringList shown_;
  MesLibChoiceC choice_;
  StringList chosen_;
  wxNotebook* pages_ = nullptr;
  wxNotebook* tabs_ = nullptr;
  std::vector<wxListBox*> tab_lists_;
  wxListBox* course_list_ = nullptr;
};
