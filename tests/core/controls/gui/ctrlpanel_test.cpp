// The panel, resizable header and flat button as wx windows: click reports to the parent, the
// pressed state, and the header's edge drag.
#include "core/controls/gui/ctrlpanel.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>

#include "core/controls/gui/flatbutton.h"

namespace {

// One event as the dialog received it. The fields are copied out because the event object may be
// gone by the time a test looks at them.
struct Report {
  wxObject* from;
  int value;
  long extra;
  wxEventType type;
};

// Each test puts a control on a real dialog and sends it mouse events directly. The control's
// handlers run, their reports reach the dialog, and its one lambda appends them to reports_, which
// the test then reads. The dialog owns the controls, so the tests create them with new and never
// delete them.
class CtrlWindows : public testing::Test {
 protected:
  void SetUp() override {
    dialog_ = new wxDialog(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(300, 200));
    // All four kinds go into one list in order of arrival, so a test can check a whole sequence by
    // index.
    for (wxEventType type : {EVT_CTRL_NOTIFY, EVT_HEADER_DRAG_BEGIN, EVT_HEADER_DRAG, EVT_HEADER_DRAG_END}) {
      dialog_->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& e) {
        reports_.push_back({e.GetEventObject(), e.GetInt(), e.GetExtraLong(), e.GetEventType()});
      });
    }
    dialog_->Show();
  }
  void TearDown() override {
    // Destroy only schedules a top-level window for deletion. Processing the pending events
    // carries it out while the fixture still exists, which matters because the bound lambda holds
    // this.
    dialog_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  static void Mouse(wxWindow* window, wxEventType type, int x, int y = 5) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    // A motion event counts as a move with the left button held, so the same helper serves for
    // drags. Right presses and releases leave the flag false.
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    event.SetEventObject(window);
    // ProcessEvent runs the handlers before it returns, so a test can check the result on its next
    // line.
    window->GetEventHandler()->ProcessEvent(event);
  }

  wxDialog* dialog_ = nullptr;
  std::vector<Report> reports_;
};

TEST_F(CtrlWindows, APanelReportsTheClicksItsSwitchesAskFor) {
  struct Case {
    const char* name;
    bool left, right;
    wxEventType button;
    // A report carries 0 for the left button and 1 for the right. Each "off" case has the other
    // switch on, which shows that the two do not stand in for each other.
    int expected;  // -1: no report
  } cases[] = {
      {"left on", true, false, wxEVT_LEFT_DOWN, 0},
      {"left off", false, true, wxEVT_LEFT_DOWN, -1},
      {"right on", false, true, wxEVT_RIGHT_DOWN, 1},
      {"right off", true, false, wxEVT_RIGHT_DOWN, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* panel = new CtrlPanelC();
    ASSERT_TRUE(panel->Create(dialog_, {10, 10, 80, 26}, wxID_ANY, {0, 0, 300, 200}));
    panel->SetStyle(c.left, c.right);
    // The list is shared by all cases, so a report left from the one before would spoil the count.
    reports_.clear();
    Mouse(panel, c.button, 5);
    if (c.expected < 0) {
      EXPECT_TRUE(reports_.empty());
    } else {
      ASSERT_EQ(reports_.size(), 1u);
      EXPECT_EQ(reports_[0].from, panel);
      EXPECT_EQ(reports_[0].value, c.expected);
    }
    panel->Destroy();
  }
}

TEST_F(CtrlWindows, SetTextReplacesOnlyTheGivenValues) {
  CtrlPanelC* panel = new CtrlPanelC();
  ASSERT_TRUE(panel->Create(dialog_, {0, 0, 50, 16}, wxID_ANY, {0, 0, 300, 200}));
  const std::string text = "T";
  const int size = 80;
  const COLORREF colour = RGB(1, 2, 3);
  const std::string face = panel->look().face;
  // A null pointer leaves that value as it was. Here only the text and size change, so the face
  // must still equal the one read beforehand.
  panel->SetText(&text, nullptr, &size, nullptr);
  EXPECT_EQ(panel->look().text, "T");
  EXPECT_EQ(panel->look().size, 80);
  EXPECT_EQ(panel->look().face, face);
  panel->SetText(nullptr, nullptr, nullptr, &colour);
  EXPECT_EQ(panel->look().text, "T");
  EXPECT_EQ(panel->look().textColour, colour);
}

TEST_F(CtrlWindows, AFlatButtonClickedTwiceEndsUnpressedAfterTwoReports) {
  auto* button = new CtrlFlatButtonC();
  ASSERT_TRUE(button->Create(dialog_, 77, {10, 10, 34, 34}));
  Mouse(button, wxEVT_LEFT_DOWN, 5);
  EXPECT_EQ(button->GetCheck(), 1);
  // The right button toggles the pressed state just as the left does; only the reported value
  // differs.
  Mouse(button, wxEVT_RIGHT_DOWN, 5);
  EXPECT_EQ(button->GetCheck(), 0);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].value, 0);
  EXPECT_EQ(reports_[1].value, 1);
  EXPECT_EQ(reports_[1].from, button);
}

TEST_F(CtrlWindows, SetCheckRepaintsOnlyWhenThePressedStateChanges) {
  auto* button = new CtrlFlatButtonC();
  ASSERT_TRUE(button->Create(dialog_, wxID_ANY, {10, 10, 34, 34}));
  struct Step {
    int state;
    int check;
    // A running total, since all steps use the same button. State 3 after 1 reads back as 0 and so
    // adds the second repaint; -1 is then 0 again and adds none.
    int repaints;
  } steps[] = {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {3, 0, 2}, {-1, 0, 2}, {1, 1, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    button->SetCheck(s.state);
    EXPECT_EQ(button->GetCheck(), s.check);
    EXPECT_EQ(button->repaintRequests(), s.repaints);
  }
  // Setting the state from code is not a click, so the parent hears nothing.
  EXPECT_TRUE(reports_.empty());
}

TEST_F(CtrlWindows, TheButtonLightsWhileTheMouseIsOverIt) {
  auto* button = new CtrlFlatButtonC();
  ASSERT_TRUE(button->Create(dialog_, wxID_ANY, {10, 10, 34, 34}));
  button->TrackMouse(button->GetScreenRect().GetPosition() + wxPoint(3, 3));
  EXPECT_EQ(button->flags() & FlatButtonStateC::kOver, FlatButtonStateC::kOver);
  // Taken after the mouse has entered, so the check holds however many repaints entering took.
  const int repaints = button->repaintRequests();
  button->TrackMouse(button->GetScreenRect().GetPosition() + wxPoint(4, 4));
  EXPECT_EQ(button->repaintRequests(), repaints);
  button->TrackMouse(button->GetScreenRect().GetPosition() + wxPoint(100, 4));
  EXPECT_EQ(button->flags() & FlatButtonStateC::kOver, 0);
}

TEST_F(CtrlWindows, AHeaderEdgeDragReportsWidthsOfAtLeastEightPixels) {
  auto* header = new CtrlPanelExC();
  header->SetColumn(2);
  header->SetWidth(60);
  ASSERT_TRUE(header->Create(dialog_, {0, 0, 60, 16}, wxID_ANY, {0, 0, 300, 200}));
  // Away from the edge nothing starts.
  Mouse(header, wxEVT_LEFT_DOWN, 20);
  EXPECT_FALSE(header->dragging());
  Mouse(header, wxEVT_LEFT_UP, 20);
  EXPECT_TRUE(reports_.empty());

  Mouse(header, wxEVT_MOTION, 55);
  EXPECT_TRUE(header->nearEdge());
  Mouse(header, wxEVT_LEFT_DOWN, 56);
  EXPECT_TRUE(header->dragging());
  // The width follows the pointer's x, not the distance moved: the grab at 56 and a move to 40
  // report 40, not 60 - 16 = 44. The move to -30 is raised to the minimum of 8.
  Mouse(header, wxEVT_MOTION, 40);
  Mouse(header, wxEVT_MOTION, -30);
  Mouse(header, wxEVT_LEFT_UP, 3);
  EXPECT_FALSE(header->dragging());
  EXPECT_FALSE(header->HasCapture());
  // Begin, two drags and end. The hover at 55 before the press adds no report.
  ASSERT_EQ(reports_.size(), 4u);
  EXPECT_EQ(reports_[0].type, EVT_HEADER_DRAG_BEGIN);
  EXPECT_EQ(reports_[0].value, 2);
  EXPECT_EQ(reports_[1].type, EVT_HEADER_DRAG);
  EXPECT_EQ(reports_[1].extra, 40);
  EXPECT_EQ(reports_[2].extra, 8);
  EXPECT_EQ(reports_[3].type, EVT_HEADER_DRAG_END);
  EXPECT_EQ(reports_[3].extra, 8);
}

}  // namespace
