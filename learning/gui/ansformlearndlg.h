// The response-processing page "応答処理" of the answer-area sheet: the screen's messages in one
// grid, the decision rows in another, the control values in boxes, and the buttons that copy,
// delete and move rows, take texts from the message library, pick a condition and close the sheet
// for the branch. Every rule is in learning/ansformlearn.h; this window shows the model, forwards
// the author's edits to it and stores it on the sheet's OK. The sheet reaches the page through
// LearnSearchPageI and the page reaches the sheet through SheetServicesI.
#pragma once

#include <string>

#include <wx/panel.h>

#include "core/controls/spsheet.h"
#include "learning/ansformlearn.h"
#include "learning/ansformsheet.h"
#include "learning/lecturecode.h"

class SpSheetWindow;

class DlgAnsformLearnC : public wxPanel, public LearnSearchPageI, private SpSheetOwnerI {
 public:
  enum {
    ID_NAME = 1040,
    ID_PLACE = 1041,
    ID_FREE_TEXT = 1045,
    ID_NO_RESUME = 1283,
    ID_ATTRIBUTE = 1284,
    ID_ATTEMPTS = 1285,
    ID_BLOCK_TIME = 1288,
    ID_WAIT_TIME = 1289,
    ID_DISPLAY_TIME = 1290,
    ID_MESSAGES = 1301,
    ID_DECISIONS = 1402,
    ID_ROW_UP = 1500,
    ID_ROW_DOWN = 1501,
    ID_BRANCH = 1502,
    ID_ROW_COPY = 1503,
    ID_ROW_DELETE = 1504,
    ID_CONDITION = 1506,
    ID_LIBRARY = 1507,
    ID_MESSAGE_COPY = 1508,
    ID_MESSAGE_DELETE = 1509,
    ID_GUIDELINE = 1516,
    ID_CODE = 1517,
    ID_BACKGROUND = 1518,
    ID_SOUND = 1519,
    ID_SCROLL_FREE = 1523,
    ID_SCROLL_CONDITION = 1524,
    ID_LOOP = 1603,
  };

  // The page of `parent` (the sheet's book); `services` is the sheet (not owned, outlives the
  // page).
  DlgAnsformLearnC(wxWindow* parent, SheetServicesI* services);
  ~DlgAnsformLearnC() override;

  // Loads the screen's values before the sheet runs; `branch_follows` disables "分岐".
  void SetData(const std::string& screen_id, bool branch_follows);
  // Fills the controls from the model: the sheet calls it when the page is first shown.
  void Start();
  bool Started() const { return started_; }
  // The sheet's OK: a started page stores its values. False (with a message shown) when the
  // values cannot be stored; the sheet then stays open and nothing is written.
  bool ApplyOk();

  // LearnSearchPageI
  bool SearchStep(const FIND_PARAMS& params, LearnSearchFrom from) override;
  bool ReplaceAtPosition(const FIND_PARAMS& params) override;
  void SetActiveSearchPage(bool active) override;

  // For the sheet's tests and the buttons.
  const AnsformLearnC& Model() const { return model_; }
  SpSheetWindow* MessageGrid() const { return messages_; }
  SpSheetWindow* DecisionGrid() const { return decisions_; }

 private:
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override;
  int OnMessageNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify);
  int OnDecisionNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify);
  void FillMessages(int select);
  void FillDecisions(int select);
  void WidenMessageColumn();
  int SelectedRow(SpSheetWindow* grid) const;
  bool ConfirmMessageDeletion();
  void OnMessageCopy();
  void OnMessageDelete();
  void OnLibrary();
  void OnCondition();
  void OnRowCopy();
  void OnRowDelete();
  void OnRowMove(int delta);
  void OnBranch();
  void OnBackground();
  void OnSound();
  void RefreshCode();
  void ScrollDecisionsTo(int column);
  LEARN_TEXT_PLACE PositionPlace() const;
  void ShowPlace(const LEARN_TEXT_PLACE& place);
  LEARN_PAGE_BOXES ReadBoxes();

  SheetServicesI* services_;
  AnsformLearnC model_;
  DlgPropScnCommonC common_;
  SpSheetWindow* messages_ = nullptr;
  SpSheetWindow* decisions_ = nullptr;
  wxWindow* search_position_ = nullptr;
  bool started_ = false;
};
