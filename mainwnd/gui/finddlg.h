// The windows of find and replace: the find dialog "置換" (or "検索" without the replace
// controls), which only shows and reads back the values of FindReplaceC (mainwnd/findreplace.h)
// and hands its buttons there, and the progress window "検索", which runs the search step once it
// shows and whose Cancel only sets the request's cancel flag.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "mainwnd/findreplace.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;

class DlgFind : public wxDialog {
 public:
  // Control ids.
  enum : int {
    ID_SEARCH_TEXT = 2101,
    ID_REPLACE_TEXT = 2102,
    ID_SCREEN_NAMES = 2103,
    ID_SCREEN_DATA = 2104,
    ID_LEARNING_CONTROL = 2105,
    ID_MATCH_CASE = 2106,
    ID_FIND_NEXT = 2107,
    ID_REPLACE_NEXT = 2108,
    ID_REPLACE_ALL = 2109,
    ID_REPLACE_LABEL = 2110,
    ID_TARGETS = 2111,
  };
  DlgFind(wxWindow* parent, FindReplaceC& find);
  // Keeps the window's place for the next opening.
  ~DlgFind() override;

 private:
  FIND_DIALOG_VALUES Read() const;
  void UpdateButtons();
  void OnSearch(int mode);

  FindReplaceC& find_;
  wxTextCtrl* searchText_ = nullptr;
  wxTextCtrl* replaceText_ = nullptr;
  wxCheckBox* targets_[4] = {};
};

class DlgFindProcessing : public wxDialog {
 public:
  enum : int { ID_MESSAGE = 2201 };
  DlgFindProcessing(wxWindow* parent, FIND_REQUEST& request);

 private:
  void Cancel();
  FIND_REQUEST& request_;
  wxButton* cancel_ = nullptr;
};

// The windows on screen: both modal over the application's top window.
class WxFindWindowsC : public FindWindowsI {
 public:
  int RunFindDialog(FindReplaceC& find) override;
  int RunProgress(FIND_REQUEST& request, const std::function<void()>& step) override;
};
