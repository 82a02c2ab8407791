// The answer-area sheet ("学習制御") without a window: which pages a screen's frames give and what
// each is loaded with, the copies of the screen's answer columns the pages edit, where a page sits
// in its frame, how a group selection, a mask kind and vertical writing spread to the other
// pages, how one page's values go back into the screen, and whether the author asked a
// course-wide search to go on with the next screen. The wx sheet (learning/gui/ansformsheetdlg.h)
// holds the pages and forwards to this class; the screen's frames are reached through
// AnsformFrameI, so the rules are tested with fakes and the program uses the frame adapter of
// learning/ansformframes.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "formats/scnanswer.h"
#include "learning/ansformsheet.h"

class DScnObjC;

// One frame of the screen as the sheet reads and writes it.
class AnsformFrameI {
 public:
  virtual ~AnsformFrameI() = default;
  // An answer-column frame: it owns ColumnCount() consecutive answer columns.
  virtual bool IsAnswerFrame() const = 0;
  // Answer columns of the frame: one per text area of a mask answer, else 1.
  virtual int ColumnCount() const = 0;
  // The frame's answer kind when the learning control names none for it (0 to 10).
  virtual int AnswerKind() const = 0;
  // The frame has click areas of which at least one sends an answer.
  virtual bool HasAnswerClickAreas() const = 0;
  // The answers its answer click areas send, in their order.
  virtual StringList AnswerClickNames() const = 0;
  // The choices of column `position` (for a mask answer those of that text area).
  virtual StringList Choices(int position) const = 0;
  virtual void Sizes(int& height, int& width) const = 0;
  virtual bool Vertical() const = 0;
  virtual bool Horizontal() const = 0;
  // Stores the choices of column `position`.
  virtual void SetChoices(int position, const StringList& choices) = 0;
  virtual void SetSizes(int height, int width) = 0;
  // Both return true when the value changed.
  virtual bool SetVertical(bool vertical) = 0;
  virtual bool SetHorizontal(bool horizontal) = 0;
  // Marks the screen and its page modified.
  virtual void MarkScreenModified() = 0;
};

// What the sheet's rules need of its answer-format pages (numbered as the pages of the sheet).
class AnsformPagesI {
 public:
  virtual ~AnsformPagesI() = default;
  // The page has a window with controls (it was shown).
  virtual bool IsPageStarted(int page) const = 0;
  // The page's group list, one entry per column.
  virtual std::vector<bool> PageGroupSelection(int page) const = 0;
  virtual void SetPageGroupSelection(int page, const std::vector<bool>& selected) = 0;
  virtual void SetPageAnswerKind(int page, int kind, int code) = 0;
  virtual void SetPageVertical(int page, bool vertical) = 0;
};

// What one answer-format page is loaded with before the sheet runs.
struct ANSFORM_PAGE_SETUP {
  StringList choices;
  int height = 0;
  int width = 0;
  int judgeByNumber = 0;
  int vertical = 0;
  int horizontal = 0;
  int columnCount = 0;  // all columns, the click-answer column included
  int columnIndex = 0;
  ANS_FORMAT* format = nullptr;  // the sheet's copy, which the page edits in place
  FDScnExpAnssC expected;
};

// What an answer-format page gives back when it is applied.
struct ANSFORM_PAGE_VALUES {
  StringList choices;
  int height = 0;
  int width = 0;
  int judgeByNumber = 0;
  int vertical = 0;
  int horizontal = 0;
  FDScnExpAnssC expected;
};

class AnsformSheetModelC {
 public:
  // Takes the screen's frames in frame order and copies the answer columns out of `control` (the
  // cached learning-control object; null leaves them empty). A file that holds fewer columns than
  // the answer frames have gets the missing ones made, with the default format and the code of
  // their frame's answer kind, so that page k always edits column k. Without frames that send
  // click answers the click-answer column is dropped; with them and without it one is made with
  // the click kind's code. Any such change is stored at the sheet's OK (StoreAnswers).
  void Build(std::vector<std::unique_ptr<AnsformFrameI>> frames, const DScnObjC* control);

  // Answer-format pages: one per column of the answer frames, then the click-answer page.
  int PageCount() const;
  // Columns of the answer frames (the click-answer column not counted).
  int FrameColumnCount() const { return frameColumns_; }
  bool HasClickPage() const { return click_ != nullptr; }
  // True when building had to add or drop a column.
  bool ColumnsMended() const { return mended_; }

  // What page `page` is loaded with; an empty setup outside the pages.
  ANSFORM_PAGE_SETUP PageSetup(int page);
  // The page's frame and position; false for the click-answer page and outside the pages.
  bool LocatePage(int page, ANSFORM_PAGE_PLACE& place) const;
  // The answer columns as edited, the click-answer column last when there is one.
  FDScnAnssC CollectAnswers() const;
  // The same with the expected answers the pages hold now, confirmed or not: entry k (null: as
  // last applied) stands for page k's column.
  FDScnAnssC CollectAnswers(const std::vector<const FDScnExpAnssC*>& pageExpected) const;
  const FDScnAnssC& Answers() const { return answers_; }

  // Page `page` was confirmed with `values`: its column takes the expected answers (and, for an
  // answer-column page, the judge-by-number flag); every column goes into `control` (may be null);
  // an answer-column page's frame takes the choices, sizes, writing direction and arrangement, and
  // the screen is marked modified when the direction or the arrangement changed.
  void ApplyPage(int page, const ANSFORM_PAGE_VALUES& values, DScnObjC* control);
  // Stores every column into `control` (nothing for null).
  void StoreAnswers(DScnObjC* control) const;

  // The author changed the group selection on `page`; `selected[i]` tells whether column i is
  // selected there. A column selected there takes the same selection; one that is not loses the
  // selected columns. A page that was never shown gets its format's group written directly (its
  // own number left out, as a shown page stores it).
  void MirrorGroupSelection(int page, const std::vector<bool>& selected, AnsformPagesI& pages);
  // Every page of the page's frame takes the mask kind (a no-op outside the mask kinds).
  void SetFrameAnswerKind(int page, int kind, int code, AnsformPagesI& pages);
  // Every shown page of the page's frame takes the vertical-writing check.
  void SetFrameVertical(int page, bool vertical, AnsformPagesI& pages);

  // ---- The course-wide search ---------------------------------------------------------------------

  // Called before the sheet runs: a non-empty search text puts the sheet into course-search mode.
  void SetFindParams(const FIND_PARAMS& params);
  FIND_PARAMS& FindParams() { return find_; }
  bool CourseSearch() const { return courseSearch_; }
  // The find dialog closed, with or without the author's request to search the next screen: the
  // course-search flag follows it; true when the sheet is to press OK itself.
  bool FindDialogEnded(bool goOnWithNextScreen);
  // What the caller stores into its own mode after OK: 1 go on with the next screen, 0 stop.
  int GoOnMode() const { return courseSearch_ ? 1 : 0; }

 private:
  ANS_FORMAT* PageFormat(int page);

  std::vector<std::unique_ptr<AnsformFrameI>> frames_;
  std::vector<AnsformFrameI*> answerFrames_;
  std::vector<int> columnCounts_;
  std::vector<AnsformFrameI*> clickFrames_;
  int frameColumns_ = 0;
  FDScnAnssC answers_;
  std::unique_ptr<FDScnAnswerC> click_;
  bool mended_ = false;
  FIND_PARAMS find_;
  bool courseSearch_ = false;
};
