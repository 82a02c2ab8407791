/*
 * Holds the answer columns of a screen for the property sheet and maps its pages onto them: pages
 * are numbered through the answer frames' columns in order, and one more page follows for the
 * click answers when there are any. Build must run first, since it sorts the frames, reads the
 * answers and fills gaps so that each page has a column. PageSetup then gives a page its starting
 * values, and ApplyPage takes the edited ones back into the model, the control object and the
 * frame. The mirror and frame-wide methods carry a change on one page to the others, through
 * AnsformPagesI for the pages' own display.
 */
#include "learning/ansformsheetmodel.h"

#include <algorithm>
#include <utility>

#include "learning/ansforminfo.h"
#include "markup/screenfiles/scnobj.h"

void AnsformSheetModelC::Build(std::vector<std::unique_ptr<AnsformFrameI>> frames, const DScnObjC* control) {
  // The model owns the frames; the lists below hold plain pointers into them and are emptied at
  // once, because the assignment destroys the previous frames.
  frames_ = std::move(frames);
  answerFrames_.clear();
  columnCounts_.clear();
  clickFrames_.clear();
  frameColumns_ = 0;
  answers_.RemoveAll();
  click_.reset();
  mended_ = false;

  for (const auto& frame : frames_) {
    if (frame == nullptr) continue;
    if (frame->IsAnswerFrame()) {
      // A negative count becomes 0, so that a frame without columns cannot shift the page numbers
      // of the frames behind it.
      const int count = std::max(frame->ColumnCount(), 0);
      answerFrames_.push_back(frame.get());
      columnCounts_.push_back(count);
      frameColumns_ += count;
    } else if (frame->HasAnswerClickAreas()) {
      clickFrames_.push_back(frame.get());
    }
  }
  if (answerFrames_.empty() && clickFrames_.empty()) return;

  if (control != nullptr) control->GetAnswers(answers_, click_);
  // An old or hand-edited file may hold fewer columns than the frames have: the missing ones
  // are made, each with the code of its frame's kind, so that no page points past the list.
  int first = 0;
  // `first` is the column where the frame starts. With frames of 2 and 3 columns and 3 stored
  // answers, the first frame is complete; the second starts at 2 and needs 5, so two columns are
  // added.
  for (std::size_t f = 0; f < answerFrames_.size(); ++f) {
    const int count = columnCounts_[f];
    if (answers_.GetCount() < first + count) {
      int kind = answerFrames_[f]->AnswerKind();
      // A column the frame already has decides the kind of the added ones, so the frame stays
      // uniform. The frame's own kind is used only when not even its first column is stored.
      if (const FDScnAnswerC* own = answers_.GetAt(first)) kind = AnswerCodeToKind(own->FormatPtr()->form_code);
      while (answers_.GetCount() < first + count) {
        FDScnAnswerC column;
        column.FormatPtr()->form_code = AnswerKindToCode(kind);
        answers_.AddCopy(&column);
        mended_ = true;
      }
    }
    first += count;
  }
  // The click answer must exist exactly when there is a click frame, since PageCount and
  // PageFormat take its presence as the sign for the extra page.
  if (clickFrames_.empty() && click_ != nullptr) {
    click_.reset();
    mended_ = true;
  } else if (!clickFrames_.empty() && click_ == nullptr) {
    click_ = std::make_unique<FDScnAnswerC>();
    click_->FormatPtr()->form_code = AnswerKindToCode(kClickKind);
    mended_ = true;
  }
}

int AnsformSheetModelC::PageCount() const { return frameColumns_ + (click_ != nullptr ? 1 : 0); }

// The pointer leads into the model's own column, so writing through it changes the stored answer.
// Null is returned for a page that does not exist.
ANS_FORMAT* AnsformSheetModelC::PageFormat(int page) {
  if (page >= 0 && page < frameColumns_) return answers_.GetAt(page)->FormatPtr();
  if (page == frameColumns_ && click_ != nullptr) return click_->FormatPtr();
  return nullptr;
}

bool AnsformSheetModelC::LocatePage(int page, ANSFORM_PAGE_PLACE& place) const {
  // The place is reset first, so a refused page leaves the default values and not those of an
  // earlier call.
  place = ANSFORM_PAGE_PLACE();
  if (page < 0 || page >= frameColumns_) return false;
  int first = 0;
  for (std::size_t f = 0; f < columnCounts_.size(); ++f) {
    // With column counts 2 and 3, page 3 fails 3 < 2, then passes 3 < 5: frame index 1, first page
    // 2, position 1. A frame with no columns can never match and is passed over.
    if (page < first + columnCounts_[f]) {
      place.frameIndex = static_cast<int>(f);
      place.firstPage = first;
      place.columnCount = columnCounts_[f];
      place.position = page - first;
      return true;
    }
    first += columnCounts_[f];
  }
  return false;
}

ANSFORM_PAGE_SETUP AnsformSheetModelC::PageSetup(int page) {
  ANSFORM_PAGE_SETUP setup;
  if (page < 0 || page >= PageCount()) return setup;
  // The count covers the whole sheet, click page included, not just the columns of the page's
  // frame.
  setup.columnCount = PageCount();
  setup.columnIndex = page;
  setup.format = PageFormat(page);
  ANSFORM_PAGE_PLACE place;
  if (LocatePage(page, place)) {
    const AnsformFrameI* frame = answerFrames_[static_cast<std::size_t>(place.frameIndex)];
    const FDScnAnswerC* column = answers_.GetAt(page);
    setup.choices = frame->Choices(place.position);
    frame->Sizes(setup.height, setup.width);
    setup.judgeByNumber = column->GetStatusFlag();
    setup.vertical = frame->Vertical() ? 1 : 0;
    setup.horizontal = frame->Horizontal() ? 1 : 0;
    setup.expected = *column->GetExpectedList();
  } else {
    // The range check above leaves only the click page here, so click_ is set. Its choices are the
    // names of all click frames, joined in frame order.
    for (const AnsformFrameI* frame : clickFrames_) {
      const StringList names = frame->AnswerClickNames();
      setup.choices.insert(setup.choices.end(), names.begin(), names.end());
    }
    setup.expected = *click_->GetExpectedList();
  }
  return setup;
}

FDScnAnssC AnsformSheetModelC::CollectAnswers() const {
  FDScnAnssC all = answers_;
  if (click_ != nullptr) all.AddCopy(click_.get());
  return all;
}

FDScnAnssC AnsformSheetModelC::CollectAnswers(const std::vector<const FDScnExpAnssC*>& pageExpected) const {
  FDScnAnssC all = CollectAnswers();
  // Page k edits column k; the click-answer page, last, edits the column added last.
  const int pages = std::min(static_cast<int>(pageExpected.size()), all.GetCount());
  for (int page = 0; page < pages; ++page)
    if (pageExpected[static_cast<std::size_t>(page)] != nullptr)
      all.GetAt(page)->SetExpectedList(*pageExpected[static_cast<std::size_t>(page)]);
  return all;
}

void AnsformSheetModelC::StoreAnswers(DScnObjC* control) const {
  if (control != nullptr) control->SetAnswers(&answers_, click_.get());
}

// Updates the model first, then hands the full answer list to the control, and finally adjusts the
// frame. The click page ends after the second step because it belongs to no single frame.
void AnsformSheetModelC::ApplyPage(int page, const ANSFORM_PAGE_VALUES& values, DScnObjC* control) {
  if (page < 0 || page >= PageCount()) return;
  ANSFORM_PAGE_PLACE place;
  const bool inFrame = LocatePage(page, place);
  if (inFrame) {
    FDScnAnswerC* column = answers_.GetAt(page);
    column->SetExpectedList(values.expected);
    column->SetStatusFlag(values.judgeByNumber);
  } else {
    click_->SetExpectedList(values.expected);
  }
  StoreAnswers(control);
  if (!inFrame) return;

  AnsformFrameI* frame = answerFrames_[static_cast<std::size_t>(place.frameIndex)];
  // Choices and sizes are compared first, so an OK without changes does not call the frame's
  // setters.
  if (frame->Choices(place.position) != values.choices) frame->SetChoices(place.position, values.choices);
  int height = 0;
  int width = 0;
  frame->Sizes(height, width);
  if (height != values.height || width != values.width) frame->SetSizes(values.height, values.width);
  // Both setters run before their results are combined; calling them inside the `||` would skip
  // the second whenever the first reports a change.
  const bool directionChanged = frame->SetVertical(values.vertical != 0);
  const bool arrangementChanged = frame->SetHorizontal(values.horizontal != 0);
  if (directionChanged || arrangementChanged) frame->MarkScreenModified();
}

void AnsformSheetModelC::MirrorGroupSelection(int page, const std::vector<bool>& selected, AnsformPagesI& pages) {
  const int count = PageCount();
  if (page < 0 || page >= count) return;
  // Groups store column numbers counted from 1, while pages and selection flags count from 0.
  std::vector<unsigned> selectedNumbers;
  for (int i = 0; i < count && i < static_cast<int>(selected.size()); ++i)
    if (selected[static_cast<std::size_t>(i)]) selectedNumbers.push_back(static_cast<unsigned>(i + 1));
  std::vector<bool> selection(selected);
  selection.resize(static_cast<std::size_t>(count), false);

  for (int i = 0; i < count; ++i) {
    if (i == page) continue;
    ANS_FORMAT* format = PageFormat(i);
    const unsigned own = static_cast<unsigned>(i + 1);
    if (selection[static_cast<std::size_t>(i)]) {
      // A started page holds its own selection, so only that is changed; for a page not yet
      // started the stored groups are rewritten as well.
      if (pages.IsPageStarted(i)) {
        pages.SetPageGroupSelection(i, selection);
        continue;
      }
      format->groups.clear();
      for (unsigned number : selectedNumbers)
        if (number != own) format->groups.push_back(number);
      pages.SetPageGroupSelection(i, selection);
      continue;
    }
    if (pages.IsPageStarted(i)) {
      // Its own list loses the selected entries; the rest of its list stays as the author left it.
      std::vector<bool> list = pages.PageGroupSelection(i);
      list.resize(static_cast<std::size_t>(count), false);
      for (unsigned number : selectedNumbers) list[number - 1] = false;
      list[static_cast<std::size_t>(i)] = true;
      pages.SetPageGroupSelection(i, list);
      continue;
    }
    // Example with four pages, where page 0 selects columns 1 and 3: page 1 is not among them, so
    // its stored groups 3 and 4 shrink to 4, and its display list marks column 4 and itself.
    std::erase_if(format->groups, [&](unsigned number) {
      return std::find(selectedNumbers.begin(), selectedNumbers.end(), number) != selectedNumbers.end();
    });
    std::vector<bool> remaining(static_cast<std::size_t>(count), false);
    for (unsigned number : format->groups)
      if (number >= 1 && number <= static_cast<unsigned>(count)) remaining[number - 1] = true;
    remaining[static_cast<std::size_t>(i)] = true;
    pages.SetPageGroupSelection(i, remaining);
  }
}

void AnsformSheetModelC::SetFrameAnswerKind(int page, int kind, int code, AnsformPagesI& pages) {
  ANSFORM_PAGE_PLACE place;
  // Other kinds are not spread over a frame, and the click page has no frame to spread them in.
  if (!IsMaskKind(kind) || !LocatePage(page, place)) return;
  for (int i = place.firstPage; i < place.firstPage + place.columnCount; ++i) {
    // The page that made the change is included, so model and pages agree for the whole frame.
    answers_.GetAt(i)->FormatPtr()->form_code = code;
    pages.SetPageAnswerKind(i, kind, code);
  }
}

void AnsformSheetModelC::SetFrameVertical(int page, bool vertical, AnsformPagesI& pages) {
  ANSFORM_PAGE_PLACE place;
  if (!LocatePage(page, place)) return;
  // The calling page already shows the new state. The model stores nothing here; the frame learns
  // the direction in ApplyPage.
  for (int i = place.firstPage; i < place.firstPage + place.columnCount; ++i)
    if (i != page && pages.IsPageStarted(i)) pages.SetPageVertical(i, vertical);
}

void AnsformSheetModelC::SetFindParams(const FIND_PARAMS& params) {
  find_ = params;
  // A course-wide search is on only while there is a text to look for.
  courseSearch_ = !params.searchText.empty();
}

bool AnsformSheetModelC::FindDialogEnded(bool goOnWithNextScreen) {
  // The answer is remembered as well as returned, so declining the next screen also switches the
  // course search off.
  courseSearch_ = goOnWithNextScreen;
  return goOnWithNextScreen;
}
