// The answer-area sheet's rules without a window: pages from the screen's frames and its
// learning-control object (fewer stored columns than frames included), where a page sits, group
// mirroring into shown and never-shown pages, mask kinds and vertical writing spread over a frame,
// applying a page, and the go-on answer of a course-wide search.
#include "learning/ansformsheetmodel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "learning/ansforminfo.h"
#include "learning/learnsearch.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

namespace ui = platform::ui;

// A frame whose values the test sets and whose writes it records.
class FakeFrame : public AnsformFrameI {
 public:
  bool answer = true;
  int columns = 1;
  int kind = 0;
  bool clickAnswers = false;
  StringList clickNames;
  // One list for each text area, indexed by the position within the frame. It starts with a single
  // empty list, which matches the one column a frame has by default.
  std::vector<StringList> choices{StringList{}};
  int height = 1;
  int width = 10;
  bool vertical = false;
  bool horizontal = false;
  // These counters make needless writes visible. The setters below do not raise modifiedMarks
  // themselves, so each mark comes from a call by the model.
  int modifiedMarks = 0;
  int choiceWrites = 0;
  int sizeWrites = 0;

  bool IsAnswerFrame() const override { return answer; }
  // A frame that is no answer frame reports no columns whatever the field says, so it adds no page
  // to the sheet.
  int ColumnCount() const override { return answer ? columns : 0; }
  int AnswerKind() const override { return kind; }
  bool HasAnswerClickAreas() const override { return clickAnswers; }
  StringList AnswerClickNames() const override { return clickNames; }
  StringList Choices(int position) const override {
    return position >= 0 && position < static_cast<int>(choices.size()) ? choices[static_cast<std::size_t>(position)]
                                                                        : StringList();
  }
  void Sizes(int& h, int& w) const override {
    h = height;
    w = width;
  }
  bool Vertical() const override { return vertical; }
  bool Horizontal() const override { return horizontal; }
  void SetChoices(int position, const StringList& list) override {
    // Grows the list when a later text area is written first. The position must not be negative,
    // since it is converted to an unsigned index below.
    if (position >= static_cast<int>(choices.size())) choices.resize(static_cast<std::size_t>(position) + 1);
    choices[static_cast<std::size_t>(position)] = list;
    ++choiceWrites;
  }
  // Counts a write even when the values are the same, which lets a test prove that the model
  // compares before it writes.
  void SetSizes(int h, int w) override {
    height = h;
    width = w;
    ++sizeWrites;
  }
  // The result says whether the value differed. The caller needs it to decide if the screen has to
  // be marked as modified.
  bool SetVertical(bool value) override {
    const bool changed = value != vertical;
    vertical = value;
    return changed;
  }
  bool SetHorizontal(bool value) override {
    const bool changed = value != horizontal;
    horizontal = value;
    return changed;
  }
  void MarkScreenModified() override { ++modifiedMarks; }
};

// Pages as the sheet holds them: which were shown, and what the sheet set on each.
class FakePages : public AnsformPagesI {
 public:
  std::map<int, bool> started;
  std::map<int, std::vector<bool>> groups;
  std::map<int, std::pair<int, int>> kinds;
  std::map<int, bool> verticals;

  // A page missing from the map counts as not shown, so a test lists just the pages that were
  // opened.
  bool IsPageStarted(int page) const override {
    const auto found = started.find(page);
    return found != started.end() && found->second;
  }
  std::vector<bool> PageGroupSelection(int page) const override {
    const auto found = groups.find(page);
    return found != groups.end() ? found->second : std::vector<bool>();
  }
  // Records the selection for pages that were not shown too, so a test can compare what the sheet
  // was told with what the model wrote into the column's format.
  void SetPageGroupSelection(int page, const std::vector<bool>& selected) override { groups[page] = selected; }
  void SetPageAnswerKind(int page, int kind, int code) override { kinds[page] = {kind, code}; }
  void SetPageVertical(int page, bool vertical) override { verticals[page] = vertical; }
};

// Makes a column with the given form code and, unless the text is empty, one expected answer.
FDScnAnswerC Column(int code, const std::string& expected = "") {
  FDScnAnswerC column;
  column.FormatPtr()->form_code = code;
  if (!expected.empty()) {
    EXPANS_ITEM item;
    item.text1 = expected;
    column.AddExpected(item);
  }
  return column;
}

// A learning-control object holding these columns and, when given, a click-answer column.
std::unique_ptr<DScnObjC> Control(const std::vector<FDScnAnswerC>& columns, const FDScnAnswerC* click = nullptr) {
  auto control = std::make_unique<DScnObjC>();
  FDScnAnssC list;
  // The list takes copies, so the columns passed in may be temporaries, as they are in the tests.
  for (const FDScnAnswerC& column : columns) list.AddCopy(&column);
  control->SetAnswers(&list, click);
  return control;
}

// Builds the model from fake frames and keeps plain pointers to the two answer frames, so a test
// can look at them after the model has taken ownership.
class AnsformSheetModel : public ::testing::Test {
 protected:
  // A one-column radio frame, a text frame and a mask frame of three text areas; `click` adds a
  // picture frame whose click areas send answers.
  void Build(const DScnObjC* control, bool click = false) {
    std::vector<std::unique_ptr<AnsformFrameI>> frames;
    auto radio = std::make_unique<FakeFrame>();
    radio->choices = {{"yes", "no"}};
    radio->height = 2;
    radio->width = 12;
    // Taken before the move below. The model owns the frame afterwards, and a new Build replaces
    // both pointers, so a pointer copied from an earlier Build must not be used.
    first = radio.get();
    frames.push_back(std::move(radio));
    auto text = std::make_unique<FakeFrame>();
    text->answer = false;
    frames.push_back(std::move(text));
    auto mask = std::make_unique<FakeFrame>();
    mask->columns = 3;
    mask->kind = 9;
    mask->choices = {{"a1"}, {"b1", "b2"}, {"c1"}};
    mask->vertical = true;
    second = mask.get();
    frames.push_back(std::move(mask));
    if (click) {
      auto picture = std::make_unique<FakeFrame>();
      picture->answer = false;
      picture->clickAnswers = true;
      picture->clickNames = {"north", "south"};
      frames.push_back(std::move(picture));
    }
    model.Build(std::move(frames), control);
  }

  AnsformSheetModelC model;
  FakeFrame* first = nullptr;
  FakeFrame* second = nullptr;
};

// The radio frame gives one page, the text frame none and the mask frame three. The frame index
// counts answer frames, not all frames: the mask frame is the third one passed in, but its index
// is 1.
TEST_F(AnsformSheetModel, FramesOfOneAndThreeColumnsGiveFourPagesInPlace) {
  const auto control = Control({Column(1, "yes"), Column(10), Column(10, "b2"), Column(10)});
  Build(control.get());
  ASSERT_EQ(model.PageCount(), 4);
  EXPECT_EQ(model.FrameColumnCount(), 4);
  EXPECT_FALSE(model.HasClickPage());
  EXPECT_FALSE(model.ColumnsMended());

  struct Row {
    int page;
    int frame, firstPage, count, position;
  };
  // For page 3, the mask frame begins at page 1 and has 3 columns, so the position is 3 - 1 = 2.
  const Row rows[] = {{0, 0, 0, 1, 0}, {1, 1, 1, 3, 0}, {2, 1, 1, 3, 1}, {3, 1, 1, 3, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    ANSFORM_PAGE_PLACE place;
    ASSERT_TRUE(model.LocatePage(row.page, place));
    EXPECT_EQ(place.frameIndex, row.frame);
    EXPECT_EQ(place.firstPage, row.firstPage);
    EXPECT_EQ(place.columnCount, row.count);
    EXPECT_EQ(place.position, row.position);
  }
  ANSFORM_PAGE_PLACE none;
  // With four pages the valid numbers are 0 to 3. A number outside them is refused on either side.
  EXPECT_FALSE(model.LocatePage(4, none));
  EXPECT_FALSE(model.LocatePage(-1, none));

  // Each page is loaded with its own text area's choices and its own column.
  const ANSFORM_PAGE_SETUP radio = model.PageSetup(0);
  EXPECT_EQ(radio.choices, (StringList{"yes", "no"}));
  EXPECT_EQ(radio.height, 2);
  EXPECT_EQ(radio.width, 12);
  // Counts the columns of the whole sheet, not those of the page's own frame, which has just one.
  EXPECT_EQ(radio.columnCount, 4);
  EXPECT_EQ(radio.columnIndex, 0);
  ASSERT_EQ(radio.expected.GetCount(), 1);
  // Page 2 is position 1 in the mask frame, so it gets the second list of choices, but its column
  // index runs over the whole sheet and is 2.
  const ANSFORM_PAGE_SETUP areaTwo = model.PageSetup(2);
  EXPECT_EQ(areaTwo.choices, (StringList{"b1", "b2"}));
  EXPECT_EQ(areaTwo.vertical, 1);
  EXPECT_EQ(areaTwo.columnIndex, 2);
  EXPECT_EQ(areaTwo.format, model.Answers().GetAt(2)->FormatPtr()) << "the page edits the sheet's copy in place";
  EXPECT_EQ(areaTwo.format->form_code, 10);
  // A page number past the end gives a setup without a format, so a caller has to test the pointer
  // before using it.
  EXPECT_EQ(model.PageSetup(4).format, nullptr);
}

// An old or hand-edited file with fewer columns than the frames: the missing ones are made with
// the code of their frame's kind, and no page points past the list.
TEST_F(AnsformSheetModel, FewerStoredColumnsThanFramesAreMadeUp) {
  struct Case {
    const char* name;
    std::vector<FDScnAnswerC> stored;
    std::vector<int> codes;
  };
  // With nothing stored, each column takes the code of its frame's kind. In the last case the mask
  // frame has kind 9, but its one stored column has the code of kind 8. The two missing columns
  // follow that stored column, so the areas of one mask frame keep the same kind.
  const Case cases[] = {
      {"none stored", {}, {AnswerKindToCode(0), AnswerKindToCode(9), AnswerKindToCode(9), AnswerKindToCode(9)}},
      {"first frame only", {Column(2)}, {2, AnswerKindToCode(9), AnswerKindToCode(9), AnswerKindToCode(9)}},
      {"mask frame cut short",
       {Column(2), Column(AnswerKindToCode(8))},
       {2, AnswerKindToCode(8), AnswerKindToCode(8), AnswerKindToCode(8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto control = Control(c.stored);
    Build(control.get());
    EXPECT_TRUE(model.ColumnsMended());
    ASSERT_EQ(model.PageCount(), 4);
    ASSERT_EQ(model.Answers().GetCount(), 4);
    for (int page = 0; page < 4; ++page) {
      SCOPED_TRACE(page);
      const ANSFORM_PAGE_SETUP setup = model.PageSetup(page);
      ASSERT_NE(setup.format, nullptr);
      EXPECT_EQ(setup.format->form_code, c.codes[static_cast<std::size_t>(page)]);
    }
    // Confirming the last page stores a full list.
    ANSFORM_PAGE_VALUES values;
    values.choices = {"c1"};
    values.vertical = 1;
    // One page is applied, but the whole list is stored. The control object, which held two
    // columns at most, ends up with all four.
    model.ApplyPage(3, values, control.get());
    FDScnAnssC stored;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(stored, click);
    EXPECT_EQ(stored.GetCount(), 4);
  }
}

TEST_F(AnsformSheetModel, ClickColumnFollowsTheClickFrames) {
  // A click-answer column with one expected answer, so the last block can tell a kept column from
  // a newly made one.
  const FDScnAnswerC oldClick = Column(7, "east");
  {
    SCOPED_TRACE("click frames removed");
    const auto control = Control({Column(1), Column(10), Column(10), Column(10)}, &oldClick);
    // The file has a click column but no frame sends click answers any more. The model drops the
    // column and reports the list as mended, and storing then removes it from the control object.
    Build(control.get(), false);
    EXPECT_FALSE(model.HasClickPage());
    EXPECT_EQ(model.PageCount(), 4);
    EXPECT_TRUE(model.ColumnsMended());
    model.StoreAnswers(control.get());
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    EXPECT_EQ(click, nullptr);
    EXPECT_EQ(list.GetCount(), 4);
  }
  {
    SCOPED_TRACE("click frames without a column");
    const auto control = Control({Column(1), Column(10), Column(10), Column(10)});
    // The opposite case: a click frame without a stored column. The model adds a fifth page with a
    // new column of code 7 and takes its choices from the names of the click areas.
    Build(control.get(), true);
    ASSERT_TRUE(model.HasClickPage());
    EXPECT_EQ(model.PageCount(), 5);
    EXPECT_TRUE(model.ColumnsMended());
    const ANSFORM_PAGE_SETUP page = model.PageSetup(4);
    EXPECT_EQ(page.choices, (StringList{"north", "south"}));
    EXPECT_EQ(page.height, 0);
    EXPECT_EQ(page.width, 0);
    EXPECT_EQ(page.columnIndex, 4);
    ASSERT_NE(page.format, nullptr);
    EXPECT_EQ(page.format->form_code, 7);
    ANSFORM_PAGE_PLACE place;
    // The click page belongs to no answer frame, so it has no place to report although page 4
    // exists.
    EXPECT_FALSE(model.LocatePage(4, place));
    model.StoreAnswers(control.get());
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->FormatPtr()->form_code, 7);
  }
  {
    SCOPED_TRACE("click frames with their column");
    const auto control = Control({Column(1), Column(10), Column(10), Column(10)}, &oldClick);
    Build(control.get(), true);
    // Frames and columns agree here, so nothing is mended and the expected answer "east" is still
    // there.
    EXPECT_FALSE(model.ColumnsMended());
    EXPECT_EQ(model.PageSetup(4).expected.GetCount(), 1);
    EXPECT_EQ(model.CollectAnswers().GetCount(), 5) << "the click-answer column comes last";
  }
}

// Selections are indexed from 0 by page, while the groups in a format hold column numbers counted
// from 1. A page whose own column is selected takes over the whole selection, and a page that is
// not selected gives up the selected columns.
TEST_F(AnsformSheetModel, GroupSelectionReachesShownAndNeverShownPages) {
  const auto control = Control({Column(1), Column(10), Column(10), Column(10)});
  Build(control.get());
  // Page 1 was shown and had column 4 in its group; pages 2 and 3 were never shown; page 3's
  // format names columns 1 and 4.
  FakePages pages;
  pages.started[0] = true;
  pages.started[1] = true;
  // Page 1 holds columns 2 and 4. The selection of 1 and 3 shares nothing with them, so this page
  // must come out unchanged.
  pages.groups[1] = {false, true, false, true};
  // Page 3 names columns 1 and 4. Its own column is not selected, so it loses 1 and keeps 4. The
  // change must also reach its format, since the page was not shown.
  model.PageSetup(3).format->groups = {1, 4};

  // On page 0 the author selects columns 1 and 3.
  model.MirrorGroupSelection(0, {true, false, true, false}, pages);

  EXPECT_EQ(pages.groups[1], (std::vector<bool>{false, true, false, true})) << "shown, unselected: keeps its others";
  EXPECT_EQ(pages.groups[2], (std::vector<bool>{true, false, true, false})) << "selected: the same selection";
  EXPECT_EQ(model.PageSetup(2).format->groups, (std::vector<unsigned>{1})) << "never shown: without its own number";
  EXPECT_EQ(model.PageSetup(3).format->groups, (std::vector<unsigned>{4})) << "never shown: loses the selected ones";
  EXPECT_EQ(pages.groups[3], (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(pages.groups.count(0), 0u) << "the changing page is left alone";

  // Now page 2 (still never shown) is selected from page 1's view, and page 1 was holding 1 and 3.
  pages.groups[0] = {true, false, true, false};
  // The selection is now columns 2 and 3. Page 0 is not selected and held 1 and 3, so it keeps
  // just 1. Page 2 is selected, and its format gets 2 without its own number 3.
  model.MirrorGroupSelection(1, {false, true, true, false}, pages);
  EXPECT_EQ(pages.groups[0], (std::vector<bool>{true, false, false, false})) << "shown page loses column 3";
  EXPECT_EQ(model.PageSetup(2).format->groups, (std::vector<unsigned>{2}));
}

TEST_F(AnsformSheetModel, MaskKindAndVerticalWritingSpreadOverTheFrame) {
  const auto control = Control({Column(1), Column(10), Column(10), Column(10)});
  Build(control.get());
  FakePages pages;
  // Page 2 is left out on purpose: it belongs to the mask frame but was not shown, so the test
  // sees which settings reach such a page.
  pages.started[0] = true;
  pages.started[1] = true;
  pages.started[3] = true;

  // Page 2 is the page being changed, yet three pages are told: the kind is set on the changing
  // page as well as on its neighbours in the frame.
  model.SetFrameAnswerKind(2, 8, AnswerKindToCode(8), pages);
  EXPECT_EQ(pages.kinds.size(), 3u);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(pages.kinds[page], std::make_pair(8, AnswerKindToCode(8)));
    EXPECT_EQ(model.PageSetup(page).format->form_code, AnswerKindToCode(8)) << "never-shown pages too";
  }
  EXPECT_EQ(model.PageSetup(0).format->form_code, 1) << "the other frame keeps its kind";

  pages.kinds.clear();
  // Kind 2 is no mask kind, so no page is told, not even the one being changed.
  model.SetFrameAnswerKind(0, 2, AnswerKindToCode(2), pages);
  EXPECT_TRUE(pages.kinds.empty()) << "only the mask kinds are shared by a frame";

  // Page 1 is the one being changed, page 2 was not shown and page 0 belongs to another frame,
  // which leaves page 3 alone to be told.
  model.SetFrameVertical(1, false, pages);
  EXPECT_EQ(pages.verticals, (std::map<int, bool>{{3, false}})) << "the other shown pages of the frame";
}

TEST_F(AnsformSheetModel, ApplyingAPageStoresColumnAndFrame) {
  const auto control = Control({Column(1), Column(10), Column(10), Column(10)});
  Build(control.get());
  // Building the control object may have marked it as modified. The mark is cleared so that the
  // first case proves that ApplyPage sets it.
  control->ClearModified();

  struct Case {
    const char* name;
    int page;
    bool vertical;
    bool horizontal;
    int marks;  // modified marks expected on the frame
  };
  // The cases build on one another, so their order matters. The radio frame starts with both
  // directions off, changes one in the second case and the other in the third. The mask frame
  // starts vertical, so true changes nothing there and false in the last case earns a mark.
  const Case cases[] = {
      {"nothing of the frame changed", 0, false, false, 0},
      {"direction changed", 0, true, false, 1},
      {"arrangement changed", 0, true, true, 1},
      {"mask area with same direction", 2, true, false, 0},
      {"mask area turned upright", 2, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFrame* frame = c.page == 0 ? first : second;
    // The frames and their counters last through all cases, so each case checks the marks it added
    // and not the total.
    const int before = frame->modifiedMarks;
    ANSFORM_PAGE_VALUES values;
    // Choices and sizes are read back from the frame, which leaves the two directions as the only
    // frame values that can differ. Page 2 is the second area of the mask frame, hence position 1.
    values.choices = frame->Choices(c.page == 0 ? 0 : 1);
    frame->Sizes(values.height, values.width);
    values.vertical = c.vertical ? 1 : 0;
    values.horizontal = c.horizontal ? 1 : 0;
    values.judgeByNumber = 1;
    EXPANS_ITEM item;
    item.text1 = std::string("answer ") + c.name;
    // Position -1 appends, so in this empty list the item gets index 0.
    values.expected.InsertAt(-1, &item);
    model.ApplyPage(c.page, values, control.get());
    EXPECT_EQ(frame->modifiedMarks - before, c.marks);
    FDScnAnssC stored;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(stored, click);
    ASSERT_EQ(stored.GetCount(), 4);
    EXPANS_ITEM read;
    // Page 0 is applied three times, and the newest answer is at index 0 each time, so the page's
    // expected answers replace the stored ones and are not added behind them.
    ASSERT_TRUE(stored.GetAt(c.page)->GetExpectedList()->GetAt(0, &read));
    EXPECT_EQ(read.text1, item.text1);
    EXPECT_EQ(model.Answers().GetAt(c.page)->GetStatusFlag(), 1) << "judge by number";
    EXPECT_EQ(frame->vertical, c.vertical);
    EXPECT_EQ(frame->horizontal, c.horizontal);
    EXPECT_TRUE(control->IsModified());
  }
  EXPECT_EQ(first->choiceWrites, 0) << "unchanged choices are not written again";
  EXPECT_EQ(first->sizeWrites, 0);

  ANSFORM_PAGE_VALUES changed;
  changed.choices = {"b1", "b2", "b3"};
  changed.height = 3;
  changed.width = 4;
  changed.vertical = 0;
  // Choices and sizes both differ now and are written: the choices at position 1, for the page's
  // own text area, and the sizes for the frame as a whole.
  model.ApplyPage(2, changed, control.get());
  EXPECT_EQ(second->choices[1], (StringList{"b1", "b2", "b3"})) << "the page's own text area";
  EXPECT_EQ(second->choices[0], (StringList{"a1"}));
  EXPECT_EQ(second->height, 3);
  EXPECT_EQ(second->width, 4);
}

// The sheet's pages for the search step: none of them holds the text.
class EmptySearchSheet : public LearnSearchSheetI {
 public:
  // Reports no match for each search step, so a search has to go through all three pages and then
  // ask about going on.
  class BlankPage : public LearnSearchPageI {
   public:
    bool SearchStep(const FIND_PARAMS&, LearnSearchFrom) override { return false; }
    bool ReplaceAtPosition(const FIND_PARAMS&) override { return false; }
    void SetActiveSearchPage(bool) override {}
  };
  int PageCount() const override { return 3; }
  int ActivePage() const override { return active; }
  LearnSearchPageI* Page(int index) override { return &pages[index]; }
  // Makes the page active before returning it, because the search reads ActivePage to know where
  // it stands. The pointer is into this object and is valid as long as the sheet is.
  LearnSearchPageI* ShowPage(int index) override {
    active = index;
    return &pages[index];
  }
  int active = 0;
  BlankPage pages[3];
};

// Follows one search from the dialog through the sheet's pages to the question, then checks that
// the answer is turned into the sheet's result and its go-on mode.
TEST_F(AnsformSheetModel, CourseSearchThatFindsNothingAsksAndGoesOn) {
  struct Case {
    const char* name;
    int answer;
    bool okPressed;
    int mode;
  };
  const Case cases[] = {{"yes goes on", ui::IDYES, true, 1}, {"no stays", ui::IDNO, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsformSheetModelC sheet;
    FIND_PARAMS params;
    params.searchText = "nowhere";
    sheet.SetFindParams(params);
    // A search text that is not empty is enough to put the sheet into a course-wide search. No
    // frames or columns are needed.
    EXPECT_TRUE(sheet.CourseSearch());

    ui::ScopedRecordingUi recorder;
    // The answer has to be queued before Press, because the question is asked during that call.
    recorder.QueueAnswer(c.answer);
    EmptySearchSheet pages;
    // The callback refers to the pages and the sheet, which are declared earlier and therefore
    // outlive the dialog.
    FindLearnC find(false, [&](FIND_PARAMS& p, bool fromFirst) {
      return SheetSearchStep(pages, &p, fromFirst, sheet.CourseSearch());
    });
    const bool goOn = find.Press(0, "nowhere", "", false) == FindLearnC::Outcome::kGoOnWithNextScreen;
    // Exactly one question is expected, although three pages were searched.
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_NE(recorder.boxes()[0].text.find(platform::text::Sjis("次の画面")), std::string::npos);
    // Yes ends the sheet as if OK had been pressed and sets mode 1, with which the search can go
    // on. No leaves the sheet open and the mode at 0.
    EXPECT_EQ(sheet.FindDialogEnded(goOn), c.okPressed);
    EXPECT_EQ(sheet.GoOnMode(), c.mode);
  }
  AnsformSheetModelC plain;
  plain.SetFindParams(FIND_PARAMS());
  EXPECT_FALSE(plain.CourseSearch()) << "an empty search text is no course search";
  EXPECT_EQ(plain.GoOnMode(), 0);
}

}  // namespace

// What the condition picker is given: the expected answers each page holds now, unconfirmed ones
// included, in the page's column (the click-answer page's in the column added last); a page
// without an entry keeps what was last applied; nothing reaches the screen.
TEST_F(AnsformSheetModel, CollectedAnswersCarryThePagesUnconfirmedExpectedAnswers) {
  const FDScnAnswerC oldClick = Column(7, "east");
  const auto control = Control({Column(1, "yes"), Column(10), Column(10), Column(10)}, &oldClick);
  Build(control.get(), true);
  // Builds a page's list from pairs of category and text. Appending with -1 keeps the order in
  // which they are written.
  auto list = [](std::initializer_list<std::pair<char, const char*>> items) {
    FDScnExpAnssC out;
    for (const auto& [category, text] : items) {
      EXPANS_ITEM item;
      item.flag1 = category;
      item.text1 = text;
      out.InsertAt(-1, &item);
    }
    return out;
  };
  // Turns each column into one string, so a whole sheet can be compared at once. An answer is its
  // category, or "_" for category 0, then its text and a blank: 'A' with "b1" gives "Ab1 ". A
  // column without answers gives an empty string.
  auto described = [](const FDScnAnssC& all) {
    std::vector<std::string> columns;
    for (int i = 0; i < all.GetCount(); ++i) {
      std::string column;
      const FDScnExpAnssC* expected = all.GetAt(i)->GetExpectedList();
      for (int j = 0; expected != nullptr && j < expected->GetCount(); ++j) {
        EXPANS_ITEM item;
        expected->GetAt(j, &item);
        column += std::string(1, item.flag1 == 0 ? '_' : item.flag1) + item.text1 + " ";
      }
      columns.push_back(column);
    }
    return columns;
  };
  // This local hides the fixture's frame pointer of the same name for the rest of the test.
  const FDScnExpAnssC second = list({{'A', "b1"}, {'C', "b2"}});
  const FDScnExpAnssC clicked = list({{'D', "west"}});
  struct Case {
    const char* name;
    // The index is the page number. A null entry stands for a page without a list of its own, and
    // pages past the end of the vector are treated the same way.
    std::vector<const FDScnExpAnssC*> pages;
    std::vector<std::string> expected;
  };
  // The unedited texts are taken from the model itself, so the table does not depend on the
  // category a new answer has by default. Index 4 is the click-answer column, which comes after
  // the four frame columns.
  const std::string yes = described(model.CollectAnswers())[0];
  const std::string east = described(model.CollectAnswers())[4];
  const Case cases[] = {
      {"no page shown", {nullptr, nullptr, nullptr, nullptr, nullptr}, {yes, "", "", "", east}},
      {"page 2 edited", {nullptr, nullptr, &second, nullptr, nullptr}, {yes, "", "Ab1 Cb2 ", "", east}},
      {"the click page edited", {nullptr, nullptr, nullptr, nullptr, &clicked}, {yes, "", "", "", "Dwest "}},
      {"fewer entries than pages", {nullptr, &second}, {yes, "Ab1 Cb2 ", "", "", east}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An entry replaces its column's expected answers in the result and is not merged with them:
    // with page 4 edited, "west" stands there and "east" is gone.
    EXPECT_EQ(described(model.CollectAnswers(c.pages)), c.expected);
  }
  EXPECT_EQ(described(model.CollectAnswers()), (std::vector<std::string>{yes, "", "", "", east}))
      << "the sheet's own columns keep what was applied";
}
