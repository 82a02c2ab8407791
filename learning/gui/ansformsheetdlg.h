// The answer-area property sheet "学習制御" of a screen with answer columns: one answer-format tab
// per answer column ("1", "2", ...), one more for the click answers when the screen has any, and
// the response-processing tab last, with OK and Cancel below; closing the window counts as
// Cancel. Pages are started when their tab is first chosen or a search step passes them. The
// rules are in learning/ansformsheetmodel.h; this window holds the pages, serves them
// (SheetServicesI), drives their search (LearnSearchSheetI, Ctrl+F, Ctrl+H, F3) and, when a
// course-wide search opened it, searches at once and tells its caller whether to go on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "learning/ansformsheetmodel.h"
#include "learning/learnsearch.h"
#include "screen/scnpropdialogs.h"

class DlgAnsformInfoC;
class DlgAnsformLearnC;
class DScnFrameC;
class wxKeyEvent;
class wxNotebook;

class AnsformSheetWxC : public wxDialog,
                        public SheetServicesI,
                        public LearnSearchSheetI,
                        private AnsformPagesI {
 public:
  // What the sheet opens with: the screen's frames (not owned; they outlive the sheet), its id,
  // the answer-format page shown first, whether the response page is shown first instead, whether
  // the screen's flow item branches already (disables "分岐"), and the find parameters (a
  // non-empty search text: a course-wide search goes on in this screen).
  struct Request {
    std::string caption;
    std::vector<DScnFrameC*> frames;
    std::string screenId;
    int firstPage = 0;
    bool openOnResponsePage = false;
    bool branchFollows = false;
    FIND_PARAMS find;
  };
  AnsformSheetWxC(wxWindow* parent, const Request& request);
  ~AnsformSheetWxC() override;

  // After OK: 1 when the author asked for the branch; whether to search the next screen.
  int ResultValue() const { return result_; }
  bool GoOnWithNextScreen() const { return model_.GoOnMode() == 1; }

  // Opens the learning-control find dialog (replace mode as asked) over the sheet's parameters.
  void OpenFindDialog(bool replaceMode);

  // For tests.
  wxNotebook* Book() const { return book_; }
  int InfoPageCount() const { return static_cast<int>(infoPages_.size()); }
  DlgAnsformInfoC* InfoPage(int page) const;
  DlgAnsformLearnC* ResponsePage() const { return learnPage_; }
  const AnsformSheetModelC& Model() const { return model_; }
  const FIND_PARAMS& FindParams() { return model_.FindParams(); }

  // SheetServicesI
  bool LocatePage(int page, ANSFORM_PAGE_PLACE& place) const override;
  FDScnAnssC CollectAnswers() const override;
  void ApplyPage(int page) override;
  void MirrorGroupSelection(int page, const std::vector<bool>& selected) override;
  void SetFrameAnswerKind(int page, int kind, int code) override;
  void SetFrameVertical(int page, bool vertical) override;
  void SetResultValue(int value) override { result_ = value; }
  void PressOk() override;

  // LearnSearchSheetI: the answer-format pages, then the response page.
  int PageCount() const override;
  int ActivePage() const override;
  LearnSearchPageI* Page(int index) override;
  LearnSearchPageI* ShowPage(int index) override;

 private:
  // AnsformPagesI
  bool IsPageStarted(int page) const override;
  std::vector<bool> PageGroupSelection(int page) const override;
  void SetPageGroupSelection(int page, const std::vector<bool>& selected) override;
  void SetPageAnswerKind(int page, int kind, int code) override;
  void SetPageVertical(int page, bool vertical) override;

  void StartPage(int index);
  void TellActivePage();
  void OnCharHook(wxKeyEvent& event);
  int SearchStep(FIND_PARAMS& params, bool fromFirstPage);

  std::string screenId_;
  AnsformSheetModelC model_;
  wxNotebook* book_ = nullptr;
  std::vector<DlgAnsformInfoC*> infoPages_;
  DlgAnsformLearnC* learnPage_ = nullptr;
  int result_ = 0;
  bool findOpen_ = false;
};

// The sheet behind the screen-property editing's interface: built, run and read back per use.
class AnsformSheetC : public DlgAnsformC {
 public:
  void SetData(const std::string& caption, const std::vector<DScnFrameC*>& frames, const std::string& screen_id,
               VScreenC* view, int first_answer, int sheet_value, bool branch) override;
  void SetDecision(const ANSFORM_DECISION& decision) override { decision_ = decision; }
  void SetCourseSearch(const FIND_SETTINGS& settings) override;
  int DoModal(platform::ui::OwnerWindow owner) override;
  int GetDecisionValue() const override { return decision_.value; }
  int GetResultValue() const override { return result_; }
  bool GoOnWithNextScreen() const override { return goOn_; }

 private:
  AnsformSheetWxC::Request request_;
  ANSFORM_DECISION decision_;
  int result_ = 0;
  bool goOn_ = false;
};
