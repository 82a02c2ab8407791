// The response-processing page in a small sheet of its own on a copy of the course fixture's
// screen d0000001: messages typed, taken from the message library and dragged into a decision row,
// a condition picked, OK; then what is on disk and in the file cache. "分岐" asks, sets the sheet's
// result and presses its OK.
#include "learning/gui/ansformlearndlg.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "core/controls/gui/spsheet_window.h"
#include "core/gui/dlgctrl.h"
#include "core/winmsg.h"
#include "learning/gui/meslibdlg.h"
#include "learning/meslib.h"
#include "markup/screenfiles/krmobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"

namespace {

using platform::text::Sjis;

// The one id that ties the parts together: the folder under the course copy, the screen handed to
// the page and the library, and the single entry the fake main window lists.
constexpr const char* kScreen = "d0000001";

// The sheet as the page sees it: records what the page asks; PressOk presses the test sheet's OK.
class RecordingServices : public SheetServicesI {
 public:
  bool LocatePage(int, ANSFORM_PAGE_PLACE&) const override { return false; }
  // Hands back one column with a single expected item, "x". The method is const, so the call
  // counter has to be mutable.
  FDScnAnssC CollectAnswers() const override {
    FDScnAnssC answers;
    FDScnAnswerC column;
    EXPANS_ITEM item;
    item.flag1 = 'C';
    item.text1 = "x";
    column.AddExpected(item);
    answers.AddCopy(&column);
    ++collected;
    return answers;
  }
  void ApplyPage(int) override {}
  void MirrorGroupSelection(int, const std::vector<bool>&) override {}
  void SetFrameAnswerKind(int, int, int) override {}
  void SetFrameVertical(int, bool) override {}
  void SetResultValue(int value) override { results.push_back(value); }
  // Counts the press even when no sheet is attached. The check matters because calling an empty
  // std::function throws.
  void PressOk() override {
    ++presses;
    if (press) press();
  }
  std::vector<int> results;
  int presses = 0;
  mutable int collected = 0;
  // Set by the TestSheet constructor to a lambda holding that sheet's this. A later sheet on the
  // same services replaces it, and it may be called only while the sheet that set it is alive.
  std::function<void()> press;
};

// A sheet of one page: OK stores the page and closes only when the page agrees.
class TestSheet : public wxDialog {
 public:
  // The page gets its data before Start. The OK handler is bound on the dialog and does not skip
  // the event, so wxDialog's own OK handling, which would close the sheet whatever the page says,
  // is not reached.
  TestSheet(RecordingServices& services, bool branch_follows) : wxDialog(nullptr, wxID_ANY, "sheet") {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* book = new wxNotebook(this, wxID_ANY);
    page = new DlgAnsformLearnC(book, &services);
    book->AddPage(page, wxString::FromUTF8("応答処理"));
    top->Add(book, 1, wxEXPAND);
    top->Add(new wxButton(this, wxID_OK, "OK"));
    SetSizerAndFit(top);
    page->SetData(kScreen, branch_follows);
    page->Start();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    // The branch button's PressOk lands in the same Ok() as the real button, so both ways of
    // closing depend on the page's ApplyOk.
    services.press = [this] { Ok(); };
  }
  // When ApplyOk returns false nothing else happens: the modal loop goes on and the same sheet can
  // be tried again.
  void Ok() {
    if (page->ApplyOk()) EndModal(wxID_OK);
  }
  DlgAnsformLearnC* page = nullptr;
};

// The main window: the course's one screen, and the renames it is told of.
class FakeMainWindow : public MessageTargetI {
 public:
  // Puts itself in as the main window's target and keeps the one it displaced. The destructor puts
  // that one back, so targets must be released in the reverse order of their making.
  FakeMainWindow() : previous_(SetMainWindowTarget(this)) {}
  ~FakeMainWindow() override { SetMainWindowTarget(previous_); }
  // The screen list is answered through the vector whose address comes in wparam. A rename carries
  // two C strings, which are copied into std::string here so that the record does not depend on
  // the sender's buffers. Every message returns 0.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_GET_SCREEN_LIST) *FromParam<std::vector<std::string>>(wparam) = {kScreen};
    if (message == UM_TREE_RENAME_OBJECT)
      renamed.emplace_back(FromParam<const char>(wparam), FromParam<const char>(lparam));
    return 0;
  }
  std::vector<std::pair<std::string, std::string>> renamed;

 private:
  MessageTargetI* previous_;
};

// Reads the text only and passes null for the other outputs. The column comes before the row, as
// in the grid's own calls.
std::string Cell(SpSheetWindow* grid, int column, int row) {
  std::string text;
  grid->grid().GetCell(column, row, &text, nullptr, nullptr);
  return text;
}

// Delivers a hand-made event directly to the window's handler; the point is in that window's
// client coordinates. The left button counts as held for a press and for a motion, so a motion
// reads as a drag, and as up for a release. Pending events are run before returning, so work the
// handler put off is done when the test looks.
void Mouse(wxWindow* window, wxEventType type, wxPoint p) {
  wxMouseEvent event(type);
  event.m_x = p.x;
  event.m_y = p.y;
  event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
  wxTheApp->ProcessPendingEvents();
}

// Middle of the cell in the grid's client coordinates, with whole-number division: left 10 and
// right 51 give 30.
wxPoint Centre(SpSheetWindow* w, int column, int row) {
  const VRect r = w->grid().CellRect(column, row);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Types `text` into the new-entry row of the message grid and stores it.
void TypeMessage(SpSheetWindow* grid, const std::string& text) {
  CtrlSpSheetC& sheet = grid->grid();
  // The new-entry row is the last one: with five rows the edit opens at row 4, column 0. The
  // editor window is fetched after BeginEdit, and the text counts as stored only once EndEdit has
  // agreed.
  sheet.BeginEdit(0, sheet.rows() - 1);
  auto* edit = dynamic_cast<wxTextCtrl*>(grid->editorWindow());
  ASSERT_NE(edit, nullptr);
  edit->ChangeValue(platform::ui::ToWx(text));
  ASSERT_TRUE(sheet.EndEdit());
}

// Each test gets a new fixture object and so its own course copy. The destructor body runs before
// the members are destroyed, so the cached files are dropped while that copy still exists and none
// is carried into the next test.
class AnsformLearnPageTest : public ::testing::Test {
 protected:
  ~AnsformLearnPageTest() override { GetFileManager().DiscardAll(); }
  // Reads the file itself and not the cached object, so it shows only what has really been
  // written.
  std::string DiskBytes(const char* name) const { return vt_test::ReadFileBytes(course / kScreen / name); }

  vt_test::CourseFixture course;
  platform::ui::ScopedRecordingUi ui;
  FakeMainWindow window;
  RecordingServices services;
};

TEST_F(AnsformLearnPageTest, MessagesAndAConditionReachTheScreensFiles) {
  // Taken before the sheet opens and kept to the end, so the later lookup of message 102 through
  // it shows that an object already held sees the new file.
  auto cached = GetFileManager().GetAs<DKrmObjC>(kFileKindMessage, kScreen);
  ASSERT_TRUE(cached);
  // The expected text is taken from the loaded library instead of being written out here, so the
  // test does not depend on the wording of its first message.
  const std::vector<MESLIB_TAB> library = LoadMessageLibrary(MessageLibraryPath());
  ASSERT_FALSE(library.empty()) << "the shipped library in " << MessageLibraryPath();

  TestSheet sheet(services, false);
  DlgAnsformLearnC* page = sheet.page;
  vt_test::ModalSteps steps;
  // The steps are served in order, one for each dialog that opens. This first one is still running
  // when its clicks open the library and the condition picker; steps two and three run inside
  // those clicks, which return when the inner dialog has closed.
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(GetDlgItemTextStr(page, DlgAnsformLearnC::ID_ATTEMPTS), "2");
    EXPECT_EQ(page->MessageGrid()->grid().rows(), 5) << "four messages and the new-entry row";
    TypeMessage(page->MessageGrid(), Sjis("がんばろう"));
    // A new number follows the highest in use and does not fill a gap: the fixture has 1, 2, 12
    // and 100, so this message becomes 101 and the library's text after it 102.
    EXPECT_EQ(page->Model().MessageNumberAt(4), 101);
    // One text from the library's first tab.
    vt_test::Click(page, DlgAnsformLearnC::ID_LIBRARY);
    // A condition picked: the new-entry row becomes a decision row.
    vt_test::Click(page, DlgAnsformLearnC::ID_CONDITION);
    ASSERT_EQ(page->Model().DecisionCount(), 3) << "the fixture's two rows and the picked one";
    EXPECT_EQ(Cell(page->DecisionGrid(), 0, 2), "?");
    // "がんばろう" dragged into "最終" of the picked row.
    SpSheetWindow* from = page->MessageGrid();
    SpSheetWindow* to = page->DecisionGrid();
    // Row 4 is the message typed above, since the fixture's four take rows 0 to 3. A full click
    // comes first; the drag is the second press, moved with the button held.
    Mouse(from, wxEVT_LEFT_DOWN, Centre(from, 0, 4));
    Mouse(from, wxEVT_LEFT_UP, Centre(from, 0, 4));
    Mouse(from, wxEVT_LEFT_DOWN, Centre(from, 0, 4));
    // The motion and the release go to the grid where the drag began, so the target cell's centre
    // is taken through screen coordinates into that grid's own. The point may well lie outside its
    // client area.
    const wxPoint target = from->ScreenToClient(to->ClientToScreen(Centre(to, kLearnFinal, 2)));
    Mouse(from, wxEVT_MOTION, target);
    Mouse(from, wxEVT_LEFT_UP, target);
    EXPECT_EQ(Cell(to, kLearnFinal, 2), Sjis("がんばろう"));
    // The row keeps the message's number and the cell shows the text that belongs to it.
    EXPECT_EQ(page->Model().Decision(2).final_message, 101);
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([&](wxDialog* d) {  // the library
    // The course list checked in this step still counts four, although a fifth message has just
    // been typed: that one is so far only in the page's model and not yet stored.
    auto* lib = dynamic_cast<DlgMesLibSheetC*>(d);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Tabs()->GetPageCount(), library.size());
    wxListBox* list = lib->TabList(0);
    ASSERT_NE(list, nullptr);
    // SetSelection on a list box sends no event, so the selection event is built and processed by
    // hand; otherwise the dialog would not hear of the choice.
    list->SetSelection(0);
    wxCommandEvent event(wxEVT_LISTBOX, DlgMesLibSheetC::ID_LIST);
    event.SetInt(0);
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
    // The course page lists the screen's own messages.
    EXPECT_EQ(lib->CourseList()->GetCount(), 4u);
    vt_test::Click(d, wxID_OK);
  });
  steps.Then([](wxDialog* d) { vt_test::Click(d, wxID_OK); });  // the condition picker
  ASSERT_EQ(sheet.ShowModal(), wxID_OK);
  EXPECT_TRUE(steps.done());
  // One request for the answers over the whole run, the storing at OK included.
  EXPECT_EQ(services.collected, 1);

  // Each line is an eight-digit number, a comma, a space, the text and CRLF. Message 12 has commas
  // of its own, so only the first one separates. The library's text is appended outside Sjis
  // because it is used just as it was loaded.
  const std::string expected = Sjis(
      "00000001, はじめのメッセージ\r\n"
      "00000002, <IMG SRC=\"obj00001.png\">よくできました\r\n"
      "00000012, a, b, c\r\n"
      "00000100, 表示\r\n"
      "00000101, がんばろう\r\n"
      "00000102, ") + library[0].messages[0] + "\r\n";
  // Compared before SaveAll, which shows that OK itself writes the message file.
  EXPECT_EQ(DiskBytes("kr.msg"), expected);
  EXPECT_EQ(cached->GetMessage(102), library[0].messages[0]) << "the cached message object was read again";

  // SaveAll writes out what the cache holds. The second comparison would fail if an outdated
  // message object were written over the new file.
  ASSERT_TRUE(GetFileManager().SaveAll());
  EXPECT_EQ(DiskBytes("kr.msg"), expected);
  // A fresh object parsed from the bytes on disk, so the rows below cannot come from the cache.
  DScnObjC frame;
  ASSERT_EQ(frame.ParseBytes(DiskBytes("frame.scn")).status, ScnLoadStatus::kOk);
  std::vector<DECISION_INFO> rows;
  frame.GetControlList(rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].condition, "?");
  EXPECT_EQ(rows[2].final_message, 101);
  SCN_FRAME_INFO info;
  frame.GetFrameInfo(info);
  // The attempts and the free text were not touched in the sheet and must come through the store
  // unchanged.
  EXPECT_EQ(info.attempts, 2);
  EXPECT_EQ(info.free_text, "memo1");
  // The whole run sends a single rename, and its first string is the screen's id.
  ASSERT_EQ(window.renamed.size(), 1u);
  EXPECT_EQ(window.renamed[0].first, kScreen);
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(AnsformLearnPageTest, BranchAsksThenSetsTheResultAndPressesOk) {
  {
    // The inner block destroys this sheet before the second is built on the same services.
    TestSheet sheet(services, false);
    EXPECT_TRUE(sheet.FindWindow(DlgAnsformLearnC::ID_BRANCH)->IsEnabled());
    // Answers are used in the order queued: the first click meets No, the second Yes.
    ui.QueueAnswer(platform::ui::IDNO);
    ui.QueueAnswer(platform::ui::IDYES);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog*) {
      vt_test::Click(sheet.page, DlgAnsformLearnC::ID_BRANCH);
      EXPECT_TRUE(services.results.empty()) << "No changes nothing";
      // With Yes the page sets result 1 and calls PressOk, which ends the modal loop from inside
      // this click. The test never presses OK itself.
      vt_test::Click(sheet.page, DlgAnsformLearnC::ID_BRANCH);
    });
    ASSERT_EQ(sheet.ShowModal(), wxID_OK);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[1].caption, Sjis("確定の確認"));
    EXPECT_EQ(services.results, std::vector<int>{1});
    EXPECT_EQ(services.presses, 1);
  }
  // Built with branch_follows set, which leaves the branch button disabled. It is never shown
  // modally; the state after Start is enough.
  TestSheet follows(services, true);
  EXPECT_FALSE(follows.FindWindow(DlgAnsformLearnC::ID_BRANCH)->IsEnabled());
}

// Too many decision rows: OK refuses with the limit named, the sheet stays open, nothing is written.
TEST_F(AnsformLearnPageTest, OkRefusesRowsTheFileCannotHold) {
  // The bytes from before the sheet opened; after the accepted store they must differ.
  const std::string old_frame = DiskBytes("frame.scn");
  TestSheet sheet(services, false);
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog*) {
    ASSERT_EQ(sheet.page->Model().DecisionCount(), 2);
    // Each pass selects one cell afresh and copies its row, adding exactly one: 2 + 254 = 256, one
    // above the limit of 255 that the box names.
    for (int i = 0; i < 254; ++i) {
      sheet.page->DecisionGrid()->grid().ClearSelection();
      sheet.page->DecisionGrid()->grid().SelectCell(0, 0);
      vt_test::Click(sheet.page, DlgAnsformLearnC::ID_ROW_COPY);
    }
    ASSERT_EQ(sheet.page->Model().DecisionCount(), 256);
    sheet.Ok();
    EXPECT_TRUE(sheet.IsModal()) << "the sheet stays open";
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("255"), std::string::npos);
    // One row fewer gives 255, exactly the limit, and the same sheet's next Ok() stores and
    // closes.
    vt_test::Click(sheet.page, DlgAnsformLearnC::ID_ROW_DELETE);
    sheet.Ok();
  });
  ASSERT_EQ(sheet.ShowModal(), wxID_OK);
  EXPECT_EQ(sheet.page->Model().DecisionCount(), 255);
  ASSERT_TRUE(GetFileManager().SaveAll());
  EXPECT_NE(DiskBytes("frame.scn"), old_frame);
}

// The sheet's search: find selects the cell, replace-all reaches the free-text box, a replacement at
// a message cell changes the message everywhere it shows, and the message columns of the decision
// grid refuse with a word. Cancel stores nothing.
TEST_F(AnsformLearnPageTest, TheSearchFindsAndReplacesWhereTheAuthorLooks) {
  const std::string old_msg = DiskBytes("kr.msg");
  TestSheet sheet(services, false);
  DlgAnsformLearnC* page = sheet.page;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    FIND_PARAMS params;
    params.searchText = "a, b";
    EXPECT_TRUE(page->SearchStep(params, LearnSearchFrom::kStart));
    // "a, b" is part of "a, b, c", the third message, so the selected cell is column 0, row 2.
    EXPECT_TRUE(page->MessageGrid()->grid().IsSelected(0, 2));
    params.searchText = "nowhere";
    EXPECT_FALSE(page->SearchStep(params, LearnSearchFrom::kStart));

    params.searchText = "memo";
    params.replaceText = "note";
    // In this mode a search step replaces as well as finds. Only the matching part changes:
    // "memo1" becomes "note1".
    params.mode = 2;
    EXPECT_TRUE(page->SearchStep(params, LearnSearchFrom::kStart));
    EXPECT_EQ(GetDlgItemTextStr(page, DlgAnsformLearnC::ID_FREE_TEXT), "note1");

    // The decision row's "再試行前" shows message 12: it is edited in the message list only.
    params.mode = 1;
    params.searchText = "b";
    params.replaceText = "B";
    CtrlSpSheetC& decisions = page->DecisionGrid()->grid();
    ASSERT_EQ(Cell(page->DecisionGrid(), kLearnBeforeRetry, 0), "a, b, c");
    // The place to replace at is prepared in the same order both times: one selected cell, the
    // focus on its grid, then the page made the active one.
    decisions.ClearSelection();
    decisions.SelectCell(kLearnBeforeRetry, 0);
    page->DecisionGrid()->SetFocus();
    page->SetActiveSearchPage(true);
    EXPECT_FALSE(page->ReplaceAtPosition(params));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find(Sjis("「再試行前」列")), std::string::npos);

    CtrlSpSheetC& messages = page->MessageGrid()->grid();
    messages.ClearSelection();
    messages.SelectCell(0, 2);
    page->MessageGrid()->SetFocus();
    page->SetActiveSearchPage(true);
    // Message and decision row are linked by number, so one replacement in the message list
    // changes the text in both grids.
    EXPECT_TRUE(page->ReplaceAtPosition(params));
    EXPECT_EQ(page->Model().MessageText(2), "a, B, c");
    EXPECT_EQ(Cell(page->DecisionGrid(), kLearnBeforeRetry, 0), "a, B, c");
    page->SetActiveSearchPage(false);
    EXPECT_FALSE(page->ReplaceAtPosition(params)) << "no position once the page is not the active one";
    // Ends the sheet without Ok(), so the changed message stays in the model and kr.msg must keep
    // its old bytes.
    d->EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(DiskBytes("kr.msg"), old_msg);
}

// The library alone: Enter in the search box searches and keeps the sheet open; a tab change
// forgets the other tab's selection; OK gives the shown page's selection, cancel nothing.
TEST_F(AnsformLearnPageTest, TheLibraryReturnsTheShownPagesSelection) {
  const std::vector<MESLIB_TAB> library = LoadMessageLibrary(MessageLibraryPath());
  // The test takes a message from the second tab, so one tab would not do.
  ASSERT_GE(library.size(), 2u);
  const auto choose = [](wxListBox* list, int index) {
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, DlgMesLibSheetC::ID_LIST);
    event.SetInt(index);
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
  };
  {
    DlgMesLibSheetC sheet(Sjis("ﾗｲﾌﾞﾗﾘ"), kScreen, nullptr);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      choose(sheet.TabList(0), 0);
      // On a notebook SetSelection does send the page-change events, unlike on a list box, so the
      // dialog can react to the switch here.
      sheet.Tabs()->SetSelection(1);
      wxArrayInt selected;
      EXPECT_EQ(sheet.TabList(0)->GetSelections(selected), 0) << "the first tab's selection is cleared";
      // The second row of the second tab, so the result cannot be mistaken for the choice made
      // earlier on the first tab.
      choose(sheet.TabList(1), 1);
      vt_test::Click(d, wxID_OK);
    });
    ASSERT_EQ(sheet.ShowModal(), wxID_OK);
    EXPECT_EQ(sheet.GetData(), StringList{library[1].messages[1]});
  }
  {
    DlgMesLibSheetC sheet(Sjis("ﾗｲﾌﾞﾗﾘ"), kScreen, nullptr, DlgMesLibSheetC::kCoursePage);
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      EXPECT_EQ(sheet.Pages()->GetSelection(), DlgMesLibSheetC::kCoursePage);
      EXPECT_EQ(sheet.CourseList()->GetCount(), 4u);
      auto* search = wxDynamicCast(d->FindWindow(DlgMesLibSheetC::ID_SEARCH_TEXT), wxTextCtrl);
      ASSERT_NE(search, nullptr);
      // Of the screen's four messages only "表示" contains this character, so the list shrinks from
      // four rows to one.
      search->ChangeValue(wxString::FromUTF8("示"));
      wxCommandEvent enter(wxEVT_TEXT_ENTER, DlgMesLibSheetC::ID_SEARCH_TEXT);
      enter.SetEventObject(search);
      search->GetEventHandler()->ProcessEvent(enter);
      EXPECT_TRUE(d->IsModal()) << "Enter keeps the sheet open";
      ASSERT_EQ(sheet.CourseList()->GetCount(), 1u);
      // Row 0 now means the first match, not the screen's first message; the result has to be
      // "表示".
      choose(sheet.CourseList(), 0);
      vt_test::Click(d, wxID_OK);
    });
    ASSERT_EQ(sheet.ShowModal(), wxID_OK);
    EXPECT_EQ(sheet.GetData(), StringList{Sjis("表示")});
  }
  DlgMesLibSheetC sheet(Sjis("ﾗｲﾌﾞﾗﾘ"), kScreen, nullptr);
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    choose(sheet.TabList(0), 0);
    vt_test::Click(d, wxID_CANCEL);
  });
  EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
  // A row was selected before the cancel, so an empty result shows that the selection alone is not
  // handed over.
  EXPECT_TRUE(sheet.GetData().empty());
}

// "削除" on a message that a decision row shows asks once; Yes empties the row's cell.
TEST_F(AnsformLearnPageTest, DeletingAMessageInUseAsksFirst) {
  TestSheet sheet(services, false);
  DlgAnsformLearnC* page = sheet.page;
  // One answer for each of the two delete clicks, No first.
  ui.QueueAnswer(platform::ui::IDNO);
  ui.QueueAnswer(platform::ui::IDYES);
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    CtrlSpSheetC& messages = page->MessageGrid()->grid();
    ASSERT_EQ(Cell(page->DecisionGrid(), kLearnBeforeRetry, 0), "a, b, c");
    messages.ClearSelection();
    messages.SelectCell(0, 2);
    vt_test::Click(page, DlgAnsformLearnC::ID_MESSAGE_DELETE);
    EXPECT_EQ(messages.rows(), 5) << "No keeps the message";
    // The same message is selected again, so both clicks start from the same state and differ only
    // in the answer.
    messages.ClearSelection();
    messages.SelectCell(0, 2);
    vt_test::Click(page, DlgAnsformLearnC::ID_MESSAGE_DELETE);
    EXPECT_EQ(messages.rows(), 4);
    EXPECT_EQ(Cell(page->DecisionGrid(), kLearnBeforeRetry, 0), "");
    // Number 0 stands for no message, so the row no longer refers to the deleted one.
    EXPECT_EQ(page->Model().Decision(0).message_before_retry, 0);
    d->EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(sheet.ShowModal(), wxID_CANCEL);
  ASSERT_EQ(ui.boxes().size(), 2u);
  EXPECT_EQ(ui.boxes()[0].caption, Sjis("削除確認"));
}

}  // namespace
