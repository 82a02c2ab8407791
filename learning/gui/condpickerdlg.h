// The two condition pickers as dialogs: "条件設定" with one comparison of evaluation variables or
// constants, and the condition sheet with one answer-pattern page per answer column of a screen
// and the page of special conditions "特別". Each gives back one condition text after "追加"; the
// rules are in learning/condpicker.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "formats/scnanswer.h"
#include "learning/condpicker.h"

class wxCheckBox;
class wxListBox;
class wxNotebook;

class DlgSlctCondAloneC : public wxDialog {
 public:
  enum { ID_LEFT = 1633, ID_OPERATOR = 1634, ID_RIGHT = 1635 };
  explicit DlgSlctCondAloneC(wxWindow* parent);
  // The comparison built at "追加"; empty before.
  const std::string& GetText() const { return text_; }

 private:
  std::string text_;
};

class DlgSlctCondSheetC : public wxDialog {
 public:
  enum {
    ID_NOTEBOOK = 1601,
    ID_RETRY = 1617,
    ID_PREVIEW = 1800,
    ID_PATTERN_LIST = 1807,
  };
  // `columns` null: the screen's own answer columns and its extra column are read through the file
  // cache; a screen without a learning-control file gets the special page alone. `first` is the
  // page shown first.
  DlgSlctCondSheetC(const std::string& caption, const std::string& screen_id, const FDScnAnssC* columns,
                    wxWindow* parent, int first = 0);
  ~DlgSlctCondSheetC() override;
  // The condition of the page that was active when the sheet closed; meaningful after "追加".
  const std::string& GetResult() const { return result_; }
  int PageCount() const;
  wxNotebook* Notebook() const { return notebook_; }

 private:
  struct PatternPage;
  struct SpecialPage;
  void StartPage(int index);
  void RefreshPreviews();
  void OnPatternSelect(PatternPage& page);
  void Close(int code);
  bool SpecialActive() const;
  std::vector<std::string> PatternResults() const;

  std::vector<std::unique_ptr<FDScnAnswerC>> columns_;
  std::vector<PatternPage*> patterns_;
  SpecialPage* special_ = nullptr;
  wxNotebook* notebook_ = nullptr;
  wxCheckBox* retry_ = nullptr;
  std::string result_;
};
