// The answer-format page inside a small test sheet (a notebook whose sheet services record what
// the pages ask of them), and the learning-control find dialog.
#include "learning/gui/ansforminfodlg.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/controls/gui/spsheet_window.h"
#include "core/appenv.h"
#include "core/winmsg.h"
#include "flowfile/flwobj.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"
#include "learning/gui/findlearndlg.h"
#include "learning/learnsearch.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/gui_click.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
namespace ui = platform::ui;

// The main window as far as the page reaches it: the broadcasts it was sent.
class RecordingMain : public MessageTargetI {
 public:
  // The id is copied into a string, since the message carries a bare pointer to it that need not
  // outlive the call.
  struct Broadcast {
    unsigned message;
    std::string id;
    std::intptr_t lparam;
  };
  // The wparam is the address of a BROADCAST_RECORD, whose own wparam points to the id text. Both
  // are read during the call. Other messages are not recorded, and the answer is 0 either way.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t) override {
    if (message == UM_BROADCAST_TO_VIEWS) {
      const auto* record = FromParam<BROADCAST_RECORD>(wparam);
      broadcasts.push_back({record->message, FromParam<const char>(record->wparam), record->lparam});
    }
    return 0;
  }
  std::vector<Broadcast> broadcasts;
};

// A sheet of answer-format pages over a screen with two frames: a one-line input (column 0), a
// check-box column (1) and a mask frame of two columns (2, 3). Its services record every call.
class TestSheet : public wxDialog, public SheetServicesI, public LearnSearchSheetI {
 public:
  // Builds the answer columns first and the pages after them, because each page is handed a
  // pointer to its column's format.
  TestSheet() : wxDialog(nullptr, wxID_ANY, "sheet") {
    const int codes[] = {5, 2, 9, 9};
    for (int code : codes) {
      FDScnAnswerC column;
      ANS_FORMAT format;
      format.form_code = code;
      column.SetFormat(&format);
      answers.AddCopy(&column);
    }
    // The last column gets an expected answer, so the replace test has a text to find on a page it
    // has not opened.
    EXPANS_ITEM old;
    old.text1 = "cat";
    old.text2 = "cat memo";
    answers.GetAt(3)->AddExpected(old);

    book = new wxNotebook(this, wxID_ANY);
    const StringList choiceLists[] = {{"left over"}, {"apple", "pear"}, {"red"}, {"blue"}};
    for (int i = 0; i < 4; ++i) {
      // The notebook is the page's parent and destroys it; the pages vector holds plain pointers.
      // The sheet passes itself as the services the page calls.
      auto* page = new DlgAnsformInfoC(book, "d0000001", this, i);
      page->SetFrameData(choiceLists[i], 1, 10, 0, 0, 0);
      // The page writes its format through this pointer, so the tests read a changed form code
      // straight from the sheet's answers. The expected answers come back through ApplyPage.
      page->SetColumnData(4, i, answers.GetAt(i)->FormatPtr(), *answers.GetAt(i)->GetExpectedList());
      pages.push_back(page);
      book->AddPage(page, wxString::Format("%d", i + 1));
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(book, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    // Bound after the pages are added, so a page change during the building starts no page through
    // this handler. Several tests need pages that were not started.
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
      if (event.GetSelection() >= 0) pages[static_cast<std::size_t>(event.GetSelection())]->Start();
      event.Skip();
    });
  }

  void Choose(int page) {
    // ChangeSelection sends no page-changed event, so the handler bound in the constructor does
    // not run and Start is called here.
    book->ChangeSelection(static_cast<std::size_t>(page));
    pages[static_cast<std::size_t>(page)]->Start();
  }
  // The sheet's OK: every page stores its values.
  void PressSheetOk() {
    for (DlgAnsformInfoC* page : pages) page->OnSheetOk();
  }

  // SheetServicesI
  bool LocatePage(int page, ANSFORM_PAGE_PLACE& place) const override {
    // Pages 0 and 1 are frames of one column each; 2 and 3 share frame 2. Page 3 thus gives frame
    // 2, first page 2, two columns and position 1.
    place.frameIndex = page < 2 ? page : 2;
    place.firstPage = page < 2 ? page : 2;
    place.columnCount = page < 2 ? 1 : 2;
    place.position = page < 2 ? 0 : page - 2;
    return true;
  }
  FDScnAnssC CollectAnswers() const override { return answers; }
  void ApplyPage(int page) override {
    // The order of the calls is recorded, then the page's expected answers are stored. The format
    // needs no copy, as the page works on it directly.
    applied.push_back(page);
    answers.GetAt(page)->SetExpectedList(pages[static_cast<std::size_t>(page)]->Expected());
  }
  void MirrorGroupSelection(int page, const std::vector<bool>& selected) override {
    mirrored.push_back({page, selected});
  }
  void SetFrameAnswerKind(int page, int kind, int code) override {
    frameKinds.push_back({page, kind, code});
    ANSFORM_PAGE_PLACE place;
    LocatePage(page, place);
    // The page that asked is among them, so it changes its kind through this call as well: page 2
    // gives pages 2 and 3.
    for (int i = 0; i < place.columnCount; ++i)
      pages[static_cast<std::size_t>(place.firstPage + i)]->SetAnswerKind(kind, code);
  }
  void SetFrameVertical(int page, bool vertical) override { verticals.push_back({page, vertical ? 1 : 0}); }
  void SetResultValue(int) override {}
  void PressOk() override { PressSheetOk(); }

  // LearnSearchSheetI
  int PageCount() const override { return static_cast<int>(pages.size()); }
  int ActivePage() const override { return book->GetSelection(); }
  LearnSearchPageI* Page(int index) override { return pages[static_cast<std::size_t>(index)]; }
  LearnSearchPageI* ShowPage(int index) override {
    Choose(index);
    return pages[static_cast<std::size_t>(index)];
  }

  FDScnAnssC answers;
  wxNotebook* book = nullptr;
  std::vector<DlgAnsformInfoC*> pages;
  std::vector<int> applied;
  std::vector<std::pair<int, std::vector<bool>>> mirrored;
  std::vector<std::vector<int>> frameKinds;
  std::vector<std::vector<int>> verticals;
};

void ClickRadio(wxWindow* page, int id) {
  auto* radio = wxDynamicCast(page->FindWindow(id), wxRadioButton);
  ASSERT_NE(radio, nullptr) << id;
  // SetValue sends no event, so the click is completed by an event built and processed here.
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetInt(1);
  event.SetEventObject(radio);
  radio->GetEventHandler()->ProcessEvent(event);
}

// The centre of a cell in screen coordinates.
wxPoint CellOnScreen(SpSheetWindow* window, int column, int row) {
  const VRect rect = window->grid().CellRect(column, row);
  return window->ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

// Types a text into a grid cell through its in-place editor.
void TypeIntoCell(SpSheetWindow* window, int column, int row, const std::string& text) {
  // BeginEdit opens the editor window and EndEdit takes over its text, so the window is looked up
  // between the two.
  window->grid().BeginEdit(column, row);
  auto* editor = wxDynamicCast(window->editorWindow(), wxTextCtrl);
  ASSERT_NE(editor, nullptr);
  editor->SetValue(platform::ui::ToWx(text));
  ASSERT_TRUE(window->grid().EndEdit());
}

std::string Cell(SpSheetWindow* window, int column, int row) {
  std::string text;
  window->grid().GetCell(column, row, &text, nullptr, nullptr);
  return text;
}

class AnsformPageTest : public ::testing::Test {
 protected:
  // The recording main window is declared before previous_ and so exists when its address is
  // registered here. The former target is kept for the destructor.
  AnsformPageTest() : previous_(SetMainWindowTarget(&main)) {
    // Feeds the right-click menus: match_category has the items for the response codes,
    // match_custom those for the processing codes. In "Z:該当なし" the part before the colon is what
    // goes into the cell.
    vt_test::WriteFileBytes(dir / "system.ini", "[match_category]\r\nsize=2\r\n1=" + Sjis("(空白):なし") +
                                                    "\r\n2=Z:" + Sjis("該当なし") +
                                                    "\r\n[match_custom]\r\nsize=1\r\n1=K:kakou\r\n");
    sheet = new TestSheet;
    for (DlgAnsformInfoC* page : sheet->pages) page->SetSystemIniPath(vt_test::InternalPath(dir / "system.ini"));
    sheet->Show();
  }
  ~AnsformPageTest() override {
    // Destroy only queues a top-level window; the yield lets the deletion run while the members
    // that the pages may still reach exist. The former target returns after that.
    sheet->Destroy();
    wxYield();
    SetMainWindowTarget(previous_);
  }

  vt_test::TempDir dir;
  RecordingMain main;
  MessageTargetI* previous_;
  ui::ScopedRecordingUi recorder;
  TestSheet* sheet = nullptr;
};

TEST_F(AnsformPageTest, TheAuthorsEditsReachTheSheetAtOk) {
  // A one-line input becomes multi-line; a radio button stays out of reach.
  sheet->Choose(0);
  DlgAnsformInfoC* line = sheet->pages[0];
  // A one-line input may become kind 6 but not kind 0. The format follows the click at once,
  // before the sheet's OK.
  EXPECT_FALSE(line->FindWindow(AnswerKindRadioId(0))->IsEnabled());
  EXPECT_TRUE(line->FindWindow(AnswerKindRadioId(6))->IsEnabled());
  ClickRadio(line, AnswerKindRadioId(6));
  EXPECT_EQ(sheet->answers.GetAt(0)->FormatPtr()->form_code, 6);
  EXPECT_TRUE(line->FindWindow(DlgAnsformInfoC::ID_HEIGHT)->IsEnabled());

  // The check-box column: a choice added, then dragged into "予想内容".
  sheet->Choose(1);
  DlgAnsformInfoC* boxes = sheet->pages[1];
  SpSheetWindow* choices = boxes->ChoicesGrid();
  ASSERT_EQ(choices->grid().rows(), 3) << "two choices and the new-entry row";
  // Row 2 is the new-entry row; typing into it makes it a choice, and a further new-entry row
  // follows, hence 4 rows.
  TypeIntoCell(choices, 0, 2, "plum");
  wxYield();
  EXPECT_EQ(boxes->Choices(), (StringList{"apple", "pear", "plum"}));
  ASSERT_EQ(choices->grid().rows(), 4);

  SpSheetWindow* expected = boxes->ExpectedGrid();
  // The button release is sent to the choices grid, where the drag began, so the target cell of
  // the other grid is expressed in the client coordinates of this one.
  const wxPoint target = choices->ScreenToClient(CellOnScreen(expected, kExpContent, 0));
  const VRect source = choices->grid().CellRect(0, 2);
  const VPoint start{(source.left + source.right) / 2, (source.top + source.bottom) / 2};
  choices->grid().ClearSelection();
  choices->grid().OnLButtonDown(start, 0);
  choices->grid().OnMouseMove(VPoint{start.x, start.y + 40});
  choices->grid().OnLButtonUp(VPoint{target.x, target.y});
  EXPECT_EQ(Cell(expected, kExpContent, 0), "\"plum\"") << "check boxes quote the dropped choice";

  // A response code from the right-click menu: the second category item.
  StringList offered;
  // Stands in for the popup menu: it records the items offered and returns the index of the one to
  // take. Index 1 is "Z:該当なし", so the cell gets "Z".
  boxes->SetMenuChooser([&](const StringList& items) {
    offered = items;
    return 1;
  });
  const wxPoint codeCell = CellOnScreen(expected, kExpCategory, 0);
  // The context menu takes screen coordinates, unlike the mouse calls above.
  EXPECT_EQ(expected->grid().OnContextMenu(VPoint{codeCell.x, codeCell.y}), 1);
  EXPECT_EQ(offered, (StringList{Sjis("(空白):なし"), "Z:" + Sjis("該当なし")}));
  EXPECT_EQ(Cell(expected, kExpCategory, 0), "Z");
  TypeIntoCell(expected, kExpScore, 0, "3");
  // The blank item empties the processing code of the points grid's custom menu.
  boxes->SetMenuChooser([&](const StringList& items) {
    offered = items;
    return 0;
  });
  const wxPoint processCell = CellOnScreen(boxes->PointsGrid(), 1, 0);
  boxes->PointsGrid()->grid().OnContextMenu(VPoint{processCell.x, processCell.y});
  EXPECT_EQ(offered, StringList{"K:kakou"});
  EXPECT_EQ(Cell(boxes->PointsGrid(), 1, 0), "K");

  sheet->PressSheetOk();
  EXPECT_EQ(sheet->applied, (std::vector<int>{0, 1})) << "pages never shown skip their OK";
  const ANS_FORMAT* format = sheet->answers.GetAt(1)->FormatPtr();
  EXPECT_EQ(format->form_code, 2);
  // No points were typed, so the highest score of the expected answers counts: the one answer has
  // 3.
  EXPECT_EQ(format->value1, 3) << "empty points take the largest score";
  EXPECT_EQ(format->format_char, 'K');
  const FDScnExpAnssC* stored = sheet->answers.GetAt(1)->GetExpectedList();
  ASSERT_EQ(stored->GetCount(), 1);
  EXPANS_ITEM item;
  ASSERT_TRUE(stored->GetAt(0, &item));
  EXPECT_EQ(item.flag1, 'Z');
  EXPECT_EQ(item.value, 3);
  EXPECT_EQ(item.text1, "\"plum\"");
  ASSERT_EQ(main.broadcasts.size(), 2u);
  EXPECT_EQ(main.broadcasts[1].message, 1251u);
  EXPECT_EQ(main.broadcasts[1].id, "d0000001");
  EXPECT_EQ(main.broadcasts[1].lparam, 0);
  EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(AnsformPageTest, MaskRadiosChangeEveryPageOfTheFrameThroughTheSheet) {
  sheet->Choose(2);
  // The page asks the sheet instead of changing itself alone: one call with page 2, kind 8 and
  // form code 10, which the sheet passes to pages 2 and 3.
  ClickRadio(sheet->pages[2], AnswerKindRadioId(8));
  ASSERT_EQ(sheet->frameKinds.size(), 1u);
  EXPECT_EQ(sheet->frameKinds[0], (std::vector<int>{2, 8, 10}));
  EXPECT_EQ(sheet->answers.GetAt(3)->FormatPtr()->form_code, 10) << "the other page of the frame";
  EXPECT_EQ(sheet->pages[3]->AnswerKind(), 8);
  EXPECT_EQ(sheet->answers.GetAt(1)->FormatPtr()->form_code, 2) << "another frame keeps its kind";

  // Vertical writing of a mask column goes to the frame too.
  auto* vertical = wxDynamicCast(sheet->pages[2]->FindWindow(DlgAnsformInfoC::ID_VERTICAL), wxCheckBox);
  ASSERT_NE(vertical, nullptr);
  ClickRadio(sheet->pages[2], AnswerKindRadioId(9));
  ASSERT_TRUE(vertical->IsEnabled());
  vertical->SetValue(true);
  wxCommandEvent toggled(wxEVT_CHECKBOX, DlgAnsformInfoC::ID_VERTICAL);
  toggled.SetInt(1);
  toggled.SetEventObject(vertical);
  vertical->GetEventHandler()->ProcessEvent(toggled);
  ASSERT_EQ(sheet->verticals.size(), 1u);
  EXPECT_EQ(sheet->verticals[0], (std::vector<int>{2, 1}));
}

TEST_F(AnsformPageTest, TheGroupListKeepsItsOwnColumnAndTheSheetMirrorsIt) {
  sheet->Choose(1);
  auto* list = wxDynamicCast(sheet->pages[1]->FindWindow(DlgAnsformInfoC::ID_GROUP), wxListBox);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 4u);
  EXPECT_TRUE(list->IsSelected(1)) << "its own column";
  // Entry 1 is taken out on purpose; the page has to put its own column back before it reports the
  // selection, so the sheet gets true for entries 0 and 1.
  list->SetSelection(0);
  list->Deselect(1);
  wxCommandEvent changed(wxEVT_LISTBOX, DlgAnsformInfoC::ID_GROUP);
  changed.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(changed);
  EXPECT_TRUE(list->IsSelected(1));
  ASSERT_EQ(sheet->mirrored.size(), 1u);
  EXPECT_EQ(sheet->mirrored[0].first, 1);
  EXPECT_EQ(sheet->mirrored[0].second, (std::vector<bool>{true, true, false, false}));
  sheet->PressSheetOk();
  // Entry 0 is stored as 1, so the numbers count from one; the page's own column, which would be
  // 2, is left out.
  EXPECT_EQ(sheet->answers.GetAt(1)->FormatPtr()->groups, std::vector<unsigned>{1}) << "without its own column";
}

TEST_F(AnsformPageTest, GoalLabelsShowTheMainScreenGroupsGoalsWithATipWhenLong) {
  vt_test::CourseFixture course;
  // The labels take their goals from the flow file that the course names as its main one, so the
  // entry is written before the page starts.
  ASSERT_TRUE(GetAppEnv().WriteCapString("COMMON", "MAIN", "f0000001.flw"));
  std::shared_ptr<DFlwObjC> flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, "f0000001");
  ASSERT_NE(flow, nullptr);
  GoalList goals(16);
  // The sum in CP932 bytes: 70 for the text, 3 for "(a)", 1 for "b", 10 for "(によって)", 1 for "c"
  // and 12 for "(事ができる)".
  goals[0] = {std::string(70, 'x'), "a", "b", "c", "ce"};  // a sentence of exactly 97 bytes
  goals[15] = {"last", "a", "b", "c", "ce"};
  flow->SetGoals(goals, {});
  ANS_FORMAT* format = sheet->answers.GetAt(1)->FormatPtr();
  // Goal numbers count from one: 1 is goals[0], and the out-of-range 17 ends at goals[15]. Both
  // are set before the page starts, so that its labels show them.
  format->goal_a = 1;
  format->goal_b = 17;
  sheet->Choose(1);
  wxWindow* labelA = sheet->pages[1]->FindWindow(DlgAnsformInfoC::ID_GOAL_A_LABEL);
  wxWindow* labelB = sheet->pages[1]->FindWindow(DlgAnsformInfoC::ID_GOAL_B_LABEL);
  const std::string sentenceA = GoalSentences(goals)[0];
  // The sentence has exactly the limit's length and still gets a tip, so the limit itself counts
  // as long.
  ASSERT_EQ(sentenceA.size(), kGoalTooltipBytes);
  EXPECT_EQ(labelA->GetLabel().utf8_string(), platform::ui::ToWx(sentenceA).utf8_string());
  ASSERT_NE(labelA->GetToolTip(), nullptr);
  EXPECT_EQ(labelB->GetLabel().utf8_string(), "last(a)b(によって)c(事ができる)") << "17 reads as 16";
  EXPECT_EQ(labelB->GetToolTip(), nullptr);
  // Drops the changed flow from the shared file manager, so that no later test gets it after this
  // course is gone.
  GetFileManager().DiscardAll();
}

TEST_F(AnsformPageTest, ChoiceButtonsNumberingAndSizeBoxes) {
  sheet->Choose(1);
  DlgAnsformInfoC* boxes = sheet->pages[1];
  CtrlSpSheetC& grid = boxes->ChoicesGrid()->grid();
  struct Step {
    int select;
    int button;
    StringList choices;
  };
  // The steps build on each other, so their order matters. After the delete of row 0 two choices
  // are left, and row 2 is then the new-entry row, which the last delete must not remove.
  const Step steps[] = {
      {0, DlgAnsformInfoC::ID_CHOICE_DOWN, {"pear", "apple"}},
      {1, DlgAnsformInfoC::ID_CHOICE_COPY, {"pear", "apple", "apple"}},
      {0, DlgAnsformInfoC::ID_CHOICE_DELETE, {"apple", "apple"}},
      {1, DlgAnsformInfoC::ID_CHOICE_UP, {"apple", "apple"}},
      {2, DlgAnsformInfoC::ID_CHOICE_DELETE, {"apple", "apple"}},  // the new-entry row stays
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    grid.ClearSelection();
    grid.SelectCell(0, step.select);
    vt_test::Click(boxes, step.button);
    EXPECT_EQ(boxes->Choices(), step.choices);
    EXPECT_TRUE(grid.IsNewEntryRow(grid.rows() - 1));
  }

  // Judging by number puts a number column in front of the choices.
  auto* judge = wxDynamicCast(boxes->FindWindow(DlgAnsformInfoC::ID_JUDGE_BY_NUMBER), wxCheckBox);
  judge->SetValue(true);
  wxCommandEvent toggled(wxEVT_CHECKBOX, DlgAnsformInfoC::ID_JUDGE_BY_NUMBER);
  toggled.SetEventObject(judge);
  judge->GetEventHandler()->ProcessEvent(toggled);
  ASSERT_EQ(grid.columns(), 2);
  // The number column counts from one, so the second choice shows 2; the choices move to column 1,
  // and Choices() must follow them there.
  EXPECT_EQ(Cell(boxes->ChoicesGrid(), 0, 1), "2");
  EXPECT_EQ(Cell(boxes->ChoicesGrid(), 1, 1), "apple");
  EXPECT_EQ(boxes->Choices(), (StringList{"apple", "apple"}));

  // At OK a size box that reads replaces the value; one that does not keeps it.
  sheet->Choose(0);
  DlgAnsformInfoC* line = sheet->pages[0];
  // ChangeValue sends no event, so these texts reach the page at OK and not before.
  wxDynamicCast(line->FindWindow(DlgAnsformInfoC::ID_WIDTH), wxTextCtrl)->ChangeValue("15");
  wxDynamicCast(line->FindWindow(DlgAnsformInfoC::ID_HEIGHT), wxTextCtrl)->ChangeValue("x");
  sheet->PressSheetOk();
  EXPECT_EQ(line->Width(), 15);
  EXPECT_EQ(line->Height(), 1);
  EXPECT_EQ(boxes->JudgeByNumber(), 1);
}

// Click answers take their choices from the click areas: no new-entry row, no typing, no buttons.
TEST(AnsformClickPage, ChoicesAreTheClickAreasAndStayClosed) {
  auto* frame = new wxDialog(nullptr, wxID_ANY, "sheet");
  auto* book = new wxNotebook(frame, wxID_ANY);
  ANS_FORMAT format;
  format.form_code = 7;
  FDScnExpAnssC none;
  auto* page = new DlgAnsformInfoC(book, "d0000001", nullptr, 0);
  page->SetFrameData({"area1", "area2"}, 0, 0, 0, 0, 0);
  page->SetColumnData(1, 0, &format, none);
  book->AddPage(page, "1");
  page->Start();
  const CtrlSpSheetC& grid = page->ChoicesGrid()->grid();
  // Two areas give two rows, with no further row for new entries as the check-box page has.
  EXPECT_EQ(grid.rows(), 2);
  EXPECT_FALSE(grid.IsNewEntryRow(1));
  EXPECT_NE(std::find(grid.readOnlyColumns.begin(), grid.readOnlyColumns.end(), 0u), grid.readOnlyColumns.end());
  for (int id : {DlgAnsformInfoC::ID_CHOICE_COPY, DlgAnsformInfoC::ID_CHOICE_DELETE, DlgAnsformInfoC::ID_CHOICE_UP,
                 DlgAnsformInfoC::ID_CHOICE_DOWN})
    EXPECT_FALSE(page->FindWindow(id)->IsShown()) << id;
  EXPECT_TRUE(page->FindWindow(AnswerKindRadioId(kClickKind))->IsEnabled());
  EXPECT_FALSE(page->FindWindow(AnswerKindRadioId(0))->IsEnabled());
  EXPECT_EQ(page->Choices(), (StringList{"area1", "area2"}));
  frame->Destroy();
  wxYield();
}

TEST(SelectStringDialog, OkWithoutASelectionKeepsTheDialogOpen) {
  DlgSelectStringC dialog(nullptr);
  dialog.SetData({"a", "b"}, -1);
  // Sets a known return code, so that the check after the click does not depend on an older value.
  dialog.SetReturnCode(0);
  vt_test::Click(&dialog, wxID_OK);
  EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
  EXPECT_EQ(dialog.Result(), -1);
  dialog.SetData({"a", "b"}, 1);
  vt_test::Click(&dialog, wxID_OK);
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_EQ(dialog.Result(), 1);
}

TEST_F(AnsformPageTest, ReplaceAllReachesNeverShownPagesAndTheirValuesSurvive) {
  sheet->Choose(1);
  FIND_PARAMS params;
  params.searchText = "cat";
  // The new text contains the searched one. Each hit must be replaced once and the search go on
  // behind it, or "bobcat" would become "bobbobcat".
  params.replaceText = "bobcat";
  params.mode = 2;
  EXPECT_EQ(SheetSearchStep(*sheet, &params, false, false), 1);
  EXPECT_TRUE(sheet->pages[3]->IsStarted()) << "the step passes every page";
  // OK writes the page's values back to the sheet, so a page started by the search must have
  // loaded its expected answers first; otherwise they would be lost here.
  sheet->PressSheetOk();
  EXPANS_ITEM item;
  ASSERT_TRUE(sheet->answers.GetAt(3)->GetExpectedList()->GetAt(0, &item));
  EXPECT_EQ(item.text1, "bobcat");
  EXPECT_EQ(item.text2, "bobcat memo");
}

TEST_F(AnsformPageTest, TheChoicesOfAnInputColumnAreNotReplacedAtThePlace) {
  FIND_PARAMS params;
  params.searchText = "pear";
  params.replaceText = "fig";
  sheet->Choose(1);
  DlgAnsformInfoC* boxes = sheet->pages[1];
  // The search sets the position that ReplaceAtPosition works on, so it has to come first.
  ASSERT_TRUE(boxes->SearchStep(params, LearnSearchFrom::kStart));
  params.mode = 1;
  EXPECT_TRUE(boxes->ReplaceAtPosition(params));
  EXPECT_EQ(boxes->Choices(), (StringList{"apple", "fig"}));
  EXPECT_TRUE(recorder.boxes().empty());

  // A one-line input finds in its choices but does not replace there.
  sheet->Choose(0);
  DlgAnsformInfoC* line = sheet->pages[0];
  params.searchText = "over";
  params.mode = 0;
  ASSERT_TRUE(line->SearchStep(params, LearnSearchFrom::kStart));
  params.mode = 1;
  // The position is a valid hit, but the choices of a one-line input are closed to replacing: the
  // call returns false, shows one message and leaves the text.
  EXPECT_FALSE(line->ReplaceAtPosition(params));
  ASSERT_EQ(recorder.boxes().size(), 1u);
  EXPECT_EQ(recorder.boxes()[0].text, Sjis("この項目は編集できません。"));
  EXPECT_EQ(line->Choices(), StringList{"left over"});
}

TEST(FindLearnDialog, FindOnlyShowsTheFindButtonAndCancelAndEmptyTextDisablesSearching) {
  auto* parent = new wxDialog(nullptr, wxID_ANY, "sheet");
  // The stored position outlives a dialog, so one left by an earlier test is dropped first.
  FindLearnC::ForgetPosition();
  {
    DlgFindLearn find(parent, false, [](FIND_PARAMS&, bool) { return 1; });
    EXPECT_EQ(find.GetTitle().utf8_string(), "学習制御の検索");
    for (int id : std::initializer_list<int>{DlgFindLearn::ID_FIND_NEXT, wxID_CANCEL, DlgFindLearn::ID_SEARCH_TEXT,
                                             DlgFindLearn::ID_MATCH_CASE})
      EXPECT_TRUE(find.FindWindow(id)->IsShown()) << id;
    for (int id : {DlgFindLearn::ID_REPLACE_NEXT, DlgFindLearn::ID_REPLACE_ALL, DlgFindLearn::ID_REPLACE_TEXT,
                   DlgFindLearn::ID_REPLACE_LABEL})
      EXPECT_FALSE(find.FindWindow(id)->IsShown()) << id;
    find.Move(120, 90);
  }
  int x = 0, y = 0;
  ASSERT_TRUE(FindLearnC::StoredPosition(x, y)) << "the place is kept for the next opening";

  DlgFindLearn replace(parent, true, [](FIND_PARAMS&, bool) { return 1; });
  EXPECT_EQ(replace.GetTitle().utf8_string(), "学習制御の置換");
  FIND_PARAMS params;
  params.searchText = "abc";
  replace.SetParams(params);
  for (int id : {DlgFindLearn::ID_FIND_NEXT, DlgFindLearn::ID_REPLACE_NEXT, DlgFindLearn::ID_REPLACE_ALL})
    EXPECT_TRUE(replace.FindWindow(id)->IsEnabled()) << id;
  // SetValue sends a text event, which ChangeValue would not; the dialog disables its buttons in
  // answer to it.
  wxDynamicCast(replace.FindWindow(DlgFindLearn::ID_SEARCH_TEXT), wxTextCtrl)->SetValue("");
  for (int id : {DlgFindLearn::ID_FIND_NEXT, DlgFindLearn::ID_REPLACE_NEXT, DlgFindLearn::ID_REPLACE_ALL})
    EXPECT_FALSE(replace.FindWindow(id)->IsEnabled()) << id;
  // Destroy only queues the parent, so the replace dialog, its child on the stack, is destroyed
  // first at the end of the block.
  parent->Destroy();
}

}  // namespace
