// The learning-control find dialog "学習制御の置換" ("学習制御の検索" when it only finds), modal over
// the answer-area sheet: it shows and reads back the values of FindLearnC (learning/learnsearch.h)
// and hands its three search buttons there. It reopens where it was last closed.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "learning/learnsearch.h"

class wxCheckBox;
class wxTextCtrl;

class DlgFindLearn : public wxDialog {
 public:
  enum : int {
    ID_SEARCH_LABEL = 2100,
    ID_SEARCH_TEXT = 2101,
    ID_REPLACE_TEXT = 2102,
    ID_MATCH_CASE = 2106,
    ID_FIND_NEXT = 2107,
    ID_REPLACE_NEXT = 2108,
    ID_REPLACE_ALL = 2109,
    ID_REPLACE_LABEL = 2110,
  };
  // What ShowModal returns when the author chose to search the next screen.
  static constexpr int kGoOnWithNextScreen = -1;

  // `sheet` is the parent; `step` runs the sheet's search step (see FindLearnC).
  DlgFindLearn(wxWindow* sheet, bool replaceMode, std::function<int(FIND_PARAMS&, bool fromFirstPage)> step);
  // Keeps the window's place for the next opening.
  ~DlgFindLearn() override;

  // The sheet copies its parameters in before ShowModal and back afterwards.
  void SetParams(const FIND_PARAMS& params);
  const FIND_PARAMS& Params() const { return find_.Params(); }

  // Enables "次を検索", "置換して次に" and "全て置換" (2107-2109) of `dialog` exactly when its search
  // box 2101 is not empty.
  static void UpdateButtons(wxWindow* dialog);

 private:
  void OnSearch(int mode);

  FindLearnC find_;
  wxTextCtrl* searchText_ = nullptr;
  wxTextCtrl* replaceText_ = nullptr;
  wxCheckBox* matchCase_ = nullptr;
};
