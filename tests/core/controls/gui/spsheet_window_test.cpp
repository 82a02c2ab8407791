// Two grids in a dialog under a display: typing into the new-entry row, Enter, Escape, arrows,
// Delete refused by the owner, a check box, a cell dragged from one grid into the other, and a
// resizable header dragged narrow; the owner hears the codes in order.
#include "core/controls/gui/spsheet_window.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "core/controls/gui/ctrlpanel.h"
#include "platform/display.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/modal_script.h"
#include "tests/support/stderr_capture.h"

namespace {

using platform::text::Sjis;
using N = SPSHEET_NOTIFY;

// The owner dialog: records (grid, code, column, row) and moves dragged texts into the other grid.
class TwoGridDialog : public wxDialog, public SpSheetOwnerI {
 public:
  struct Heard {
    char grid;
    int code;
    int column;
    int row;
  };

  TwoGridDialog() : wxDialog(nullptr, wxID_ANY, "grids", wxDefaultPosition, wxSize(420, 420)) {
    first = new SpSheetWindow(this);
    second = new SpSheetWindow(this);
    CtrlSpSheetC& a = first->grid();
    a.showHeader = true;
    a.checkColumns = {2};
    a.listColumns = {1};
    a.dragCursor = 15;
    second->grid().dropColumns = {0};
    second->grid().readOnlyColumns = {1};
    first->Create(this, 500, wxRect(10, 10, 300, 150));
    second->Create(this, 501, wxRect(10, 200, 300, 150));

    const std::vector<unsigned> widths{80, 80, 60};
    a.DefineSheet(Sjis("ＭＳ ゴシック"), nullptr, 18, &widths, 3, true, nullptr, false);
    a.SetColumnTitle(0, Sjis("名前"));
    a.SetColumnChoices(1, {Sjis("はい"), Sjis("いいえ")});
    for (int r = 0; r < 2; ++r) {
      a.InsertRow(r);
      const std::string text = "a" + std::to_string(r);
      a.SetCell(0, r, &text, nullptr, nullptr);
    }
    a.AddNewEntryRow(false);
    a.UpdateScrollBars();

    CtrlSpSheetC& b = second->grid();
    const std::vector<unsigned> widthsB{100, 100};
    b.DefineSheet(Sjis("ＭＳ ゴシック"), nullptr, 18, &widthsB, 2, false, nullptr, false);
    b.InsertRow(0);
    const std::string text = "b0";
    b.SetCell(0, 0, &text, nullptr, nullptr);
    b.AddNewEntryRow(false);
    b.UpdateScrollBars();
  }

  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& n) override {
    const char which = &grid == &first->grid() ? 'A' : 'B';
    heard.push_back({which, n.code, n.column, n.row});
    if (n.code == N::kDeletingRow) *n.result = allowDelete ? 1 : 0;
    if (n.code == N::kDraggedOut) {
      dragged = n.text;
      const wxPoint client = second->ScreenToClient(wxPoint(n.x, n.y));
      second->grid().DropText({client.x, client.y}, n.text);
    }
    return 0;
  }

  SpSheetWindow* first = nullptr;
  SpSheetWindow* second = nullptr;
  std::vector<Heard> heard;
  bool allowDelete = false;
  std::string dragged;
};

class SpSheetWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetDesktopDpiY(96);
    previousUi_ = platform::ui::SetMessageUi(&messages_);
    dialog_ = new TwoGridDialog();
    dialog_->Show();
    wxTheApp->ProcessPendingEvents();
  }
  void TearDown() override {
    dialog_->Destroy();
    wxTheApp->ProcessPendingEvents();
    platform::ui::SetMessageUi(previousUi_);
  }

  static void Mouse(wxWindow* window, wxEventType type, wxPoint p) {
    wxMouseEvent event(type);
    event.m_x = p.x;
    event.m_y = p.y;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    wxTheApp->ProcessPendingEvents();
  }
  static void Key(wxWindow* window, int code) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    wxTheApp->ProcessPendingEvents();
  }
  static wxPoint Centre(SpSheetWindow* w, int column, int row) {
    const VRect r = w->grid().CellRect(column, row);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  std::string Text(SpSheetWindow* w, int column, int row) {
    std::string text;
    w->grid().GetCell(column, row, &text, nullptr, nullptr);
    return text;
  }
  std::vector<int> Codes(char grid) const {
    std::vector<int> codes;
    for (const auto& h : dialog_->heard)
      if (h.grid == grid) codes.push_back(h.code);
    return codes;
  }

  platform::ui::RecordingMessageUi messages_;
  platform::ui::MessageUi* previousUi_ = nullptr;
  TwoGridDialog* dialog_ = nullptr;
};

TEST_F(SpSheetWindowTest, TheGridTakesThePlaceholdersPlaceAndItsPartsExist) {
  SpSheetWindow* a = dialog_->first;
  EXPECT_EQ(a->GetId(), 500);
  EXPECT_EQ(a->GetPosition(), wxPoint(10, 10));
  EXPECT_EQ(a->GetSize(), wxSize(300, 150));
  ASSERT_NE(a->headerPanel(0), nullptr);
  EXPECT_NE(dynamic_cast<CtrlPanelExC*>(a->headerPanel(0)), nullptr);
  EXPECT_EQ(a->headerPanel(0)->look().text, Sjis("名前"));
  EXPECT_EQ(a->headerPanel(1)->GetRect(), wxRect(80, 0, 80, 16));
  ASSERT_NE(a->scrollBar(0), nullptr);
  EXPECT_EQ(a->scrollBar(0)->GetId(), CtrlSpSheetC::kVerticalBarId);
  EXPECT_EQ(dialog_->second->headerPanel(0)->IsShown(), false);
}

TEST_F(SpSheetWindowTest, TheOwnerHearsTypingEditingKeysChecksAndADragInOrder) {
  SpSheetWindow* a = dialog_->first;
  SpSheetWindow* b = dialog_->second;

  // A click on the new-entry row selects it; Enter opens the editor on its first column.
  Mouse(a, wxEVT_LEFT_DOWN, Centre(a, 0, 2));
  Mouse(a, wxEVT_LEFT_UP, Centre(a, 0, 2));
  Key(a, WXK_RETURN);
  auto* edit = dynamic_cast<wxTextCtrl*>(a->editorWindow());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetId(), CtrlSpSheetC::kEditorId);

  // A character without a CP932 form is refused with a message and stays in the editor.
  edit->WriteText(wxString::FromUTF8("\xF0\x9F\x98\x80"));
  Key(edit, WXK_RETURN);
  EXPECT_EQ(messages_.boxes().size(), 1u);
  EXPECT_EQ(a->editorWindow(), edit);
  EXPECT_EQ(a->grid().rows(), 3);

  // Typed text: Enter stores it, the row becomes data, and the list column's editor opens.
  edit->ChangeValue(wxString::FromUTF8("新しい行"));
  Key(edit, WXK_RETURN);
  EXPECT_EQ(Text(a, 0, 2), Sjis("新しい行"));
  EXPECT_EQ(a->grid().rows(), 4);
  EXPECT_TRUE(a->grid().newEntryPresent);
  auto* combo = dynamic_cast<wxComboBox*>(a->editorWindow());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCount(), 2u);

  // Escape closes it without storing.
  Key(combo, WXK_ESCAPE);
  EXPECT_EQ(a->editorWindow(), nullptr);
  EXPECT_EQ(Text(a, 1, 2), "");

  // Up moves the current row; Delete asks the owner, who refuses.
  Key(a, WXK_UP);
  EXPECT_TRUE(a->grid().IsSelected(0, 1));
  Key(a, WXK_DELETE);
  EXPECT_EQ(a->grid().rows(), 4);
  EXPECT_EQ(Text(a, 0, 1), "a1");

  // The check box of row 0 takes a click.
  const VRect box = a->grid().CheckBoxRect(2, 0);
  Mouse(a, wxEVT_LEFT_DOWN, wxPoint(box.left + 4, box.top + 4));
  Mouse(a, wxEVT_LEFT_UP, wxPoint(box.left + 4, box.top + 4));
  EXPECT_EQ(a->grid().GetCellCheck(2, 0), 1);

  // Row 0 dragged out of the first grid and released over the second grid's row 0.
  Mouse(a, wxEVT_LEFT_DOWN, Centre(a, 0, 0));
  Mouse(a, wxEVT_LEFT_UP, Centre(a, 0, 0));
  Mouse(a, wxEVT_LEFT_DOWN, Centre(a, 0, 0));
  EXPECT_TRUE(a->grid().dragging());
  const wxPoint target = a->ScreenToClient(b->ClientToScreen(Centre(b, 0, 0)));
  Mouse(a, wxEVT_MOTION, target);
  Mouse(a, wxEVT_LEFT_UP, target);
  EXPECT_FALSE(a->grid().dragging());
  EXPECT_FALSE(a->HasCapture());
  EXPECT_EQ(dialog_->dragged, "a0");
  EXPECT_EQ(Text(b, 0, 0), "a0");

  const std::vector<int> expectedA{N::kCurrentCell, N::kNewRowStored, N::kListOpening, N::kCurrentCell,
                                   N::kDeletingRow, N::kCellChanged,  N::kCurrentCell,  N::kDraggedOut};
  EXPECT_EQ(Codes('A'), expectedA);
  EXPECT_EQ(Codes('B'), std::vector<int>{N::kCellChanged});
  // The drop is heard after the drag that caused it.
  ASSERT_FALSE(dialog_->heard.empty());
  EXPECT_EQ(dialog_->heard.back().grid, 'B');
  EXPECT_EQ(dialog_->heard.back().row, 0);
}

TEST_F(SpSheetWindowTest, EscapeReachesTheEditorBeforeTheDialogAndLosingTheFocusStores) {
  SpSheetWindow* a = dialog_->first;
  a->grid().SelectCell(0, 0);
  a->grid().BeginEdit(0, 0);
  auto* edit = dynamic_cast<wxTextCtrl*>(a->editorWindow());
  ASSERT_NE(edit, nullptr);
  edit->ChangeValue("dropped");
  // The dialog's own key hook would close it on Escape: the grid takes the key first.
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(edit);
  edit->GetEventHandler()->ProcessEvent(escape);
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(a->editorWindow(), nullptr);
  EXPECT_TRUE(dialog_->IsShown());
  EXPECT_EQ(Text(a, 0, 0), "a0");

  // A button taking the focus finds the edit already ended and stored.
  a->grid().BeginEdit(0, 1);
  edit = dynamic_cast<wxTextCtrl*>(a->editorWindow());
  ASSERT_NE(edit, nullptr);
  edit->ChangeValue("kept");
  wxFocusEvent lost(wxEVT_KILL_FOCUS, edit->GetId());
  lost.SetEventObject(edit);
  edit->GetEventHandler()->ProcessEvent(lost);
  EXPECT_EQ(Text(a, 0, 1), "kept");
  EXPECT_EQ(a->editorWindow(), nullptr);
  EXPECT_EQ(Codes('A'), std::vector<int>{N::kCellChanged});
  wxTheApp->ProcessPendingEvents();
}

TEST_F(SpSheetWindowTest, AHeaderEdgeDraggedLeftStopsAtEightPixels) {
  SpSheetWindow* a = dialog_->first;
  auto* header = dynamic_cast<CtrlPanelExC*>(a->headerPanel(0));
  ASSERT_NE(header, nullptr);
  Mouse(header, wxEVT_LEFT_DOWN, wxPoint(78, 5));
  Mouse(header, wxEVT_MOTION, wxPoint(40, 5));
  EXPECT_EQ(a->grid().GetColumnWidth(0), 40);
  Mouse(header, wxEVT_MOTION, wxPoint(-25, 5));
  Mouse(header, wxEVT_LEFT_UP, wxPoint(-25, 5));
  EXPECT_EQ(a->grid().GetColumnWidth(0), 8);
  EXPECT_EQ(header->GetSize().x, 8);
  EXPECT_EQ(a->headerPanel(1)->GetPosition().x, 8);
  // Beyond the grid's width the column takes the client width.
  Mouse(header, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  Mouse(header, wxEVT_MOTION, wxPoint(900, 5));
  Mouse(header, wxEVT_LEFT_UP, wxPoint(900, 5));
  EXPECT_EQ(a->grid().GetColumnWidth(0), a->GetClientSize().x);
}

TEST_F(SpSheetWindowTest, TheWheelScrollsTheRowsOfAFullGrid) {
  SpSheetWindow* a = dialog_->first;
  for (int r = 0; r < 20; ++r) a->grid().InsertRow(0);
  a->grid().UpdateScrollBars();
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = -120;
  wheel.m_wheelDelta = 120;
  wheel.m_linesPerAction = 3;
  a->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(a->grid().verticalPosition(), 54);
  wheel.m_wheelRotation = 120;
  wheel.m_linesPerAction = 1;
  a->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(a->grid().verticalPosition(), 36);
  EXPECT_EQ(a->scrollBar(0)->GetThumbPosition(), 36);
}

// A grid laid out smaller than its scroll bar's own minimum (a page not yet sized, a dialog made
// small) keeps the bar hidden, so the toolkit is never handed a bar it cannot draw; once the grid
// is big enough the bar shows along its whole right edge.
TEST(SpSheetWindowSmall, ABarThatCannotFitStaysHiddenUntilTheGridGrows) {
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  {
    struct QuietOwner : SpSheetOwnerI {
      int OnSpSheetNotify(CtrlSpSheetC&, SPSHEET_NOTIFY&) override { return 0; }
    } owner;
    wxDialog dialog(nullptr, wxID_ANY, "small grid", wxDefaultPosition, wxSize(360, 300));
    // A second child, so that the dialog does not stretch its only child over its whole client area.
    new wxWindow(&dialog, wxID_ANY, wxPoint(10, 250), wxSize(50, 20));
    auto* window = new SpSheetWindow(&owner);
    ASSERT_TRUE(window->Create(&dialog, wxID_ANY, wxRect(10, 10, 300, 20)));
    const std::vector<unsigned> widths{100, 150};
    window->grid().DefineSheet(Sjis("ＭＳ ゴシック"), nullptr, 18, &widths, 2, false, nullptr, false);
    for (int r = 0; r < 30; ++r) window->grid().InsertRow(0);
    window->grid().UpdateScrollBars();
    ASSERT_NE(window->scrollBar(0), nullptr);
    const int least = window->scrollBar(0)->GetBestSize().y;
    ASSERT_GT(least, 20) << "the case needs a grid shorter than the bar's minimum";
    vt_test::ModalSteps steps;
    steps.Then([&](wxDialog* d) {
      EXPECT_FALSE(window->scrollBar(0)->IsShown()) << "a 20-pixel grid";
      window->SetSize(10, 10, 300, 200);
      wxTheApp->ProcessPendingEvents();
      EXPECT_TRUE(window->scrollBar(0)->IsShown());
      EXPECT_EQ(window->scrollBar(0)->GetSize().y, 200);
      EXPECT_EQ(window->scrollBar(0)->GetPosition().x, window->GetClientSize().x - CtrlSpSheetC::kBarWidth);
      window->SetSize(10, 10, 300, least - 1);
      wxTheApp->ProcessPendingEvents();
      EXPECT_FALSE(window->scrollBar(0)->IsShown()) << "made small again";
      d->EndModal(wxID_OK);
    });
    dialog.ShowModal();
    EXPECT_TRUE(steps.done());
  }
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

}  // namespace
