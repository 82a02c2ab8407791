// What the pages of the answer-area property sheet ("学習制御") need of their sheet and what the
// sheet's search needs of its pages, as interfaces: the answer-format pages (one per answer column,
// one more for the click answers) and the response-processing page reach the sheet only through
// SheetServicesI, and the sheet's search step drives every page through LearnSearchPageI. The sheet
// implements the one, the pages the other; tests use recording fakes for both.
#pragma once

#include <string>
#include <vector>

#include "core/winmsg.h"
#include "formats/scnanswer.h"

// The search parameters shared by the main find dialog, the learning-control find dialog and the
// answer-area sheet: the settings a screen view searches its learning control with. `mode`: 0 find
// next, 1 replace and find next, 2 replace all; after the sheet has run, its caller reuses it for
// the go-on answer (1 go on with the next screen, 0 stop).
using FIND_PARAMS = FIND_SETTINGS;

// Where a page's own search starts.
enum class LearnSearchFrom {
  kAfterPosition = 0,   // after the page's search position
  kStart = 1,           // from the page's start
  kBeforePosition = 2,  // from the start, only up to the search position
};

// One searchable page of the sheet. A page that was never shown searches (and replaces in) the
// values the sheet gave it.
class LearnSearchPageI {
 public:
  virtual ~LearnSearchPageI() = default;
  // Searches the page's texts; in mode 2 replaces every occurrence. True when found (or replaced).
  virtual bool SearchStep(const FIND_PARAMS& params, LearnSearchFrom from) = 0;
  // Replaces the match at the page's search position; true when replaced.
  virtual bool ReplaceAtPosition(const FIND_PARAMS& params) = 0;
  // True: this page is the active one and keeps its focused control as the search position;
  // false: it forgets the position.
  virtual void SetActiveSearchPage(bool active) = 0;
};

// Where an answer-format page sits in its frame. The click-answer page has no frame.
struct ANSFORM_PAGE_PLACE {
  int frameIndex = -1;   // index in the sheet's answer frames
  int firstPage = -1;    // index of the frame's first page
  int columnCount = 0;   // answer columns of the frame
  int position = -1;     // the page's column within the frame
};

// The sheet as its pages see it. Pages are named by their 0-based index among the answer-format
// pages (page k edits answer column k; the click-answer page, when there is one, is the last).
class SheetServicesI {
 public:
  virtual ~SheetServicesI() = default;
  // The page's frame and position; false for the click-answer page.
  virtual bool LocatePage(int page, ANSFORM_PAGE_PLACE& place) const = 0;
  // Every answer column as currently edited on the pages (for the condition picker).
  virtual FDScnAnssC CollectAnswers() const = 0;
  // Stores the page's values into the screen: called from the page's OK.
  virtual void ApplyPage(int page) = 0;
  // The author changed the group selection on `page`: `selected[i]` tells whether column i is
  // selected there; the sheet mirrors it into every other column.
  virtual void MirrorGroupSelection(int page, const std::vector<bool>& selected) = 0;
  // The page of a mask frame switched to the mask answer `kind` (stored as `code`): every page of
  // the frame takes it.
  virtual void SetFrameAnswerKind(int page, int kind, int code) = 0;
  // The page toggled vertical writing: every opened page of the frame takes the same check.
  virtual void SetFrameVertical(int page, bool vertical) = 0;
  // The response page's "分岐": 1 makes the caller go to the branch after OK.
  virtual void SetResultValue(int value) = 0;
  // Presses the sheet's OK on the author's behalf (every started page stores its values).
  virtual void PressOk() = 0;
};
