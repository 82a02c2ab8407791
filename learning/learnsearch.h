// Find and replace inside the answer-area sheet, without a window: the sheet's search step, which
// walks the sheet's pages from the active one, wraps inside the screen, or, while the sheet serves
// a course-wide search, reports that the screen is done so that the next screen can be searched;
// and what the learning-control find dialog's buttons do (FindLearnC), which the wx dialog
// (learning/gui/findlearndlg.h) only forwards to.
#pragma once

#include <functional>
#include <string>

#include "learning/ansformsheet.h"

// The sheet as its search step sees it.
class LearnSearchSheetI {
 public:
  virtual ~LearnSearchSheetI() = default;
  virtual int PageCount() const = 0;
  // The page shown now; -1 when none.
  virtual int ActivePage() const = 0;
  // The page without showing it (null outside the pages).
  virtual LearnSearchPageI* Page(int index) = 0;
  // Shows the page (a page never shown before is started) and gives it; null outside the pages.
  virtual LearnSearchPageI* ShowPage(int index) = 0;
};

// The sheet's search step. `fromFirstPage` starts with the first page, else with the active one
// (the active page searches after its search position). In mode 1 the active page first replaces
// its current match. Modes 0 and 1 stop at the first page that finds; mode 2 replaces in every
// page, each page once. In `courseSearch` mode nothing wraps: 1 found, -1 not found. Otherwise the
// pages before the start page, then the start page before its position, are searched; 1 when
// something was found (or replaced), 0 when not; 0 too without parameters or pages.
int SheetSearchStep(LearnSearchSheetI& sheet, const FIND_PARAMS* params, bool fromFirstPage, bool courseSearch);

// What the learning-control find dialog does with its buttons.
class FindLearnC {
 public:
  // What a button press leads to.
  enum class Outcome { kStay, kGoOnWithNextScreen };

  // `step` runs the sheet's search step with the parameters (`fromFirstPage` as given) and returns
  // its result (1, 0 or -1).
  FindLearnC(bool replaceMode, std::function<int(FIND_PARAMS&, bool fromFirstPage)> step);

  bool ReplaceMode() const { return replace_; }
  FIND_PARAMS& Params() { return params_; }
  const FIND_PARAMS& Params() const { return params_; }
  bool StartOver() const { return startOver_; }

  // One of the three buttons ("次を検索", "置換して次に", "全て置換": mode 0, 1, 2) with the dialog's
  // texts. An empty search text is refused with a warning. A step that finds nothing says so; at
  // the end of a screen of a course-wide search it asks whether to go on with the next screen:
  // yes ends the dialog, no makes the next search start again at the first page.
  Outcome Press(int mode, const std::string& searchText, const std::string& replaceText, bool matchCase);

  // The dialog's caption for the mode: "学習制御の置換" or "学習制御の検索".
  std::string Caption() const;

  // The dialog's last top-left corner, kept for the program's run; false while unset.
  static bool StoredPosition(int& x, int& y);
  static void StorePosition(int x, int y);
  // Back to unset (tests).
  static void ForgetPosition();

 private:
  bool replace_;
  std::function<int(FIND_PARAMS&, bool)> step_;
  FIND_PARAMS params_;
  bool startOver_ = false;
};
