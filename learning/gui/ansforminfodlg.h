// The answer-format page "回答形式" of the answer-area sheet, one per answer column (and one more for
// the click answers), as a wx panel that sits in the sheet's notebook, and the small list picker
// "選択" it uses for the goals. The page keeps the values the sheet gives it; a notebook makes its
// pages at once, so the controls are filled only when the page is first shown (Start), and a page
// never shown keeps its values, searches them and skips its OK. The rules are in
// learning/ansforminfo.h; the page reaches its sheet only through SheetServicesI.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "core/controls/spsheet.h"
#include "learning/ansforminfo.h"
#include "learning/ansformsheet.h"

class SpSheetWindow;
class wxListBox;

class DlgAnsformInfoC : public wxPanel, public LearnSearchPageI, private SpSheetOwnerI {
 public:
  enum : int {
    ID_EXP_UP = 1500,
    ID_EXP_DOWN = 1501,
    ID_EXP_COPY = 1503,
    ID_EXP_DELETE = 1504,
    ID_CHOICE_COPY = 1508,
    ID_CHOICE_DELETE = 1509,
    ID_CHOICE_UP = 1531,
    ID_CHOICE_DOWN = 1532,
    ID_CHOICES = 1305,
    ID_HEIGHT = 1306,
    ID_WIDTH = 1312,
    ID_EXPECTED = 1318,
    ID_POINTS = 1319,
    ID_GOAL_A = 1320,
    ID_GOAL_B = 1321,
    ID_GOAL_A_LABEL = 1322,
    ID_GOAL_B_LABEL = 1323,
    ID_VERTICAL = 1617,
    ID_JUDGE_BY_NUMBER = 1618,
    ID_HORIZONTAL = 1619,
    ID_GROUP = 1807,
  };

  // `sheet` (not owned, not null) serves the page; `page` is its index among the answer-format
  // pages.
  DlgAnsformInfoC(wxWindow* parent, const std::string& screenId, SheetServicesI* sheet, int page);
  ~DlgAnsformInfoC() override;

  // The frame's values and the column's, given before the sheet runs. `format` is the sheet's
  // (not owned); the expected answers are copied.
  void SetFrameData(const StringList& choices, int height, int width, int judgeByNumber, int vertical,
                    int horizontal);
  void SetColumnData(int columnCount, int columnIndex, ANS_FORMAT* format, const FDScnExpAnssC& expected);

  // Fills the controls from the values; the sheet calls it when the page's tab is first chosen
  // (or a search step passes the page); later calls do nothing. Where to read the response codes
  // may be given before (default: SystemIniPath()).
  void Start();
  bool IsStarted() const { return started_; }
  void SetSystemIniPath(const std::string& path) { systemIni_ = path; }

  // The sheet's OK: a started page stores its values into the format and its expected answers,
  // has the sheet apply it and tells every view; a page never shown does nothing.
  void OnSheetOk();

  // Read back by the sheet.
  StringList Choices() const;
  int Height() const { return height_; }
  int Width() const { return width_; }
  int JudgeByNumber() const { return judgeByNumber_; }
  int Vertical() const { return vertical_; }
  int Horizontal() const { return horizontal_; }
  const FDScnExpAnssC& Expected() const { return expected_; }
  // The expected answers as the page's grid holds them now (before OK confirms them).
  FDScnExpAnssC EditedExpected();
  const ANS_FORMAT* Format() const { return format_; }
  int AnswerKind() const { return kind_; }

  // Set by the sheet on every page of a frame.
  void SetAnswerKind(int kind, int code);
  void SetVerticalCheck(bool vertical);
  // The group list's selection, one entry per column.
  void SetGroupSelection(const std::vector<bool>& selected);
  std::vector<bool> GroupSelection() const;

  // LearnSearchPageI
  bool SearchStep(const FIND_PARAMS& params, LearnSearchFrom from) override;
  bool ReplaceAtPosition(const FIND_PARAMS& params) override;
  void SetActiveSearchPage(bool active) override;

  // How a response-code menu is shown: given its items, the chosen index or -1. The default pops
  // up a menu at the mouse.
  void SetMenuChooser(std::function<int(const StringList& items)> chooser) { chooseFromMenu_ = std::move(chooser); }

  // The grids, for tests.
  SpSheetWindow* ChoicesGrid() const { return choicesGrid_; }
  SpSheetWindow* PointsGrid() const { return pointsGrid_; }
  SpSheetWindow* ExpectedGrid() const { return expectedGrid_; }

 private:
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override;
  void BuildControls();
  void ReadChoicesGrid();
  void ReadExpectedGrid();
  void ReadPointsGrid();
  void ReadGrids();
  void FillChoicesGrid(int select);
  void FillExpectedGrid(int select);
  void FillPointsGrid();
  void ShowGoalLabels();
  void ApplyEnableRules();
  void OnKindRadio(int kind);
  void OnVertical();
  void OnJudgeByNumber();
  void OnGroupChanged();
  void OnGoalButton(bool goalA);
  void OnChoiceButton(int id);
  void OnExpectedButton(int id);
  int OnContextMenu(CtrlSpSheetC& grid, const SPSHEET_NOTIFY& notify);
  void OnChoiceDropped(const SPSHEET_NOTIFY& notify);
  void ShowPlace();
  int TextColumn() const { return judgeByNumber_ ? 1 : 0; }

  std::string screenId_;
  SheetServicesI* sheet_;
  int page_;
  int columnCount_ = 0;
  int columnIndex_ = 0;
  ANS_FORMAT* format_ = nullptr;
  int kind_ = 0;
  int height_ = 1;
  int width_ = 10;
  int judgeByNumber_ = 0;
  int vertical_ = 0;
  int horizontal_ = 0;
  FDScnExpAnssC expected_;
  std::vector<bool> group_;
  // What the page searches; the grids show it once started.
  ANSFORM_TEXTS texts_;
  std::string pointsText_;
  std::string processText_;
  ANSFORM_PLACE place_;
  bool started_ = false;
  std::string systemIni_;
  RESPONSE_CODE_LISTS codes_;
  StringList goalSentences_;
  std::function<int(const StringList&)> chooseFromMenu_;

  SpSheetWindow* choicesGrid_ = nullptr;
  SpSheetWindow* pointsGrid_ = nullptr;
  SpSheetWindow* expectedGrid_ = nullptr;
  wxListBox* groupList_ = nullptr;
};

// The list picker "選択": a list and the buttons "選択" (OK) and "ｷｬﾝｾﾙ"; OK without a selection
// keeps the dialog open.
class DlgSelectStringC : public wxDialog {
 public:
  enum : int { ID_LIST = 1695 };
  explicit DlgSelectStringC(wxWindow* parent);
  // The entries and the one selected at first (-1: none).
  void SetData(const StringList& entries, int preselect = -1);
  // The chosen entry after OK.
  int Result() const { return result_; }

 private:
  void OnOk();
  wxListBox* list_ = nullptr;
  int result_ = -1;
};
