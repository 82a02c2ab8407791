// The slider, framed text and signed-number edit as wx windows: the slider's reports and buddy
// text, and which keys and pasted text the number edit lets through.
#include "core/controls/gui/smallcontrols.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "core/controls/gui/ctrlpanel.h"

namespace {

class SmallControls : public testing::Test {
 protected:
  void SetUp() override {
    dialog_ = new wxDialog(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(400, 200));
    dialog_->Bind(EVT_CTRL_NOTIFY, [this](wxCommandEvent& e) {
      ++reports_;
      buddyAtReport_ = buddy_ ? buddy_->GetLabel().utf8_string() : "";
      (void)e;
    });
    dialog_->Show();
  }
  void TearDown() override {
    dialog_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  static void Mouse(wxWindow* window, wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = type != wxEVT_LEFT_UP;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
  // Sends a character to the edit; true when the edit let it through to the control.
  static bool Typed(wxWindow* edit, int key) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key;
    event.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
  }

  wxDialog* dialog_ = nullptr;
  wxStaticText* buddy_ = nullptr;
  int reports_ = 0;
  std::string buddyAtReport_;
};

TEST_F(SmallControls, TheSliderReportsUserChangesAndShowsThemInItsBuddy) {
  enum { ID_SLIDER = 2001, ID_BUDDY = 2002 };
  buddy_ = new wxStaticText(dialog_, ID_BUDDY, "", wxPoint(250, 10), wxSize(60, 20));
  auto* slider = new CtrlSlideBarC();
  ASSERT_TRUE(slider->Create(dialog_, ID_SLIDER, {10, 10, 210, 34}));
  slider->SetScale({80, 90, 100, 105, 110}, 80, 720, 5, ID_BUDDY);
  slider->SetPos(105);
  EXPECT_EQ(reports_, 0);
  EXPECT_EQ(buddy_->GetLabel(), "");

  // A click right of the thumb moves one step.
  Mouse(slider, wxEVT_LEFT_DOWN, 150, 12);
  EXPECT_EQ(slider->GetPos(), 110);
  EXPECT_EQ(reports_, 1);
  EXPECT_EQ(buddy_->GetLabel().utf8_string(), "110");
  // The parent hears of the change before the buddy shows it.
  EXPECT_EQ(buddyAtReport_, "");

  // The arrow keys go over the preferred values.
  EXPECT_TRUE(slider->TakeKey(WXK_DOWN));
  EXPECT_EQ(slider->GetPos(), 105);
  EXPECT_EQ(buddy_->GetLabel().utf8_string(), "105");
  EXPECT_FALSE(slider->TakeKey('A'));
  EXPECT_EQ(reports_, 2);

  // A drag from the thumb to the far right.
  VRect thumb;
  ASSERT_TRUE(slider->model().Thumb(200, 24, thumb));
  Mouse(slider, wxEVT_LEFT_DOWN, (thumb.left + thumb.right) / 2, 12);
  Mouse(slider, wxEVT_MOTION, 199, 12);
  Mouse(slider, wxEVT_LEFT_UP, 199, 12);
  EXPECT_EQ(slider->GetPos(), 720);
  EXPECT_EQ(buddy_->GetLabel().utf8_string(), "720");
}

TEST_F(SmallControls, ANarrowSliderTakesNoValueFromAClickOrADrag) {
  auto* slider = new CtrlSlideBarC();
  ASSERT_TRUE(slider->Create(dialog_, wxID_ANY, {10, 10, 30, 34}));
  slider->SetScale({}, 80, 720, 5, 0);
  slider->SetPos(105);
  for (int x : {0, 10, 19}) {
    Mouse(slider, wxEVT_LEFT_DOWN, x, 12);
    Mouse(slider, wxEVT_MOTION, x + 5, 12);
    Mouse(slider, wxEVT_LEFT_UP, x + 5, 12);
  }
  EXPECT_EQ(slider->GetPos(), 105);
  EXPECT_EQ(reports_, 0);
}

TEST_F(SmallControls, TheFramedTextKeepsItsLook) {
  auto* text = new CtrlTextC();
  ASSERT_TRUE(text->Create(dialog_, wxID_ANY, {10, 50, 200, 70}, "condition"));
  EXPECT_EQ(text->frameStyle(), CtrlTextC::kNoFrame);
  EXPECT_FALSE(text->fill());
  text->SetFrameStyle(CtrlTextC::kSunken);
  text->SetFill(true, RGB(255, 255, 255));
  EXPECT_EQ(text->frameStyle(), CtrlTextC::kSunken);
  EXPECT_TRUE(text->fill());
  EXPECT_EQ(text->fillColour(), RGB(255, 255, 255));
  EXPECT_EQ(text->GetLabel(), "condition");
  text->Update();
}

TEST_F(SmallControls, TheNumberEditLetsTheEditingKeysThroughAndFiltersPastes) {
  auto* edit = new CtrSignedlNumberEditC();
  ASSERT_TRUE(edit->Create(dialog_, wxID_ANY, {10, 100, 120, 126}));
  struct Case {
    const char* name;
    const char* text;
    long caret;
    int key;
    bool passes;
  } cases[] = {
      {"minus into an empty edit", "", 0, '-', true},
      {"a second minus", "-", 1, '-', false},
      {"minus after a digit", "3", 1, '-', false},
      {"a digit", "-", 1, '7', true},
      {"a letter", "", 0, 'x', false},
      {"Backspace", "12", 2, WXK_BACK, true},
      {"Delete", "12", 0, WXK_DELETE, true},
      {"Ctrl+C", "12", 0, WXK_CONTROL_C, true},
      {"Ctrl+V", "12", 0, WXK_CONTROL_V, true},
      {"Ctrl+X", "12", 0, WXK_CONTROL_X, true},
      {"Ctrl+B stays dropped", "12", 0, WXK_CONTROL_B, false},
      {"an arrow key", "12", 0, WXK_LEFT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->ChangeValue(c.text);
    edit->SetInsertionPoint(c.caret);
    EXPECT_EQ(Typed(edit, c.key), c.passes);
  }

  edit->ChangeValue("");
  edit->PasteFiltered("a-1b2");
  EXPECT_EQ(edit->GetValue(), "-12");
  edit->ChangeValue("3");
  edit->SetInsertionPointEnd();
  edit->PasteFiltered("-5");
  EXPECT_EQ(edit->GetValue(), "35");
  // Over a selection: the selection is replaced by what is taken.
  edit->ChangeValue("1234");
  edit->SetSelection(1, 3);
  edit->PasteFiltered("x9");
  EXPECT_EQ(edit->GetValue(), "194");
  // Nothing taken leaves the selection's text alone.
  edit->SetSelection(0, 2);
  edit->PasteFiltered("abc");
  EXPECT_EQ(edit->GetValue(), "194");
}

TEST_F(SmallControls, APasteFromTheClipboardIsFilteredInsteadOfTakenWhole) {
  auto* edit = new CtrSignedlNumberEditC();
  ASSERT_TRUE(edit->Create(dialog_, wxID_ANY, {10, 100, 120, 126}));
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("a-1b2"));
  wxTheClipboard->Close();
  edit->ChangeValue("");
  wxClipboardTextEvent paste(wxEVT_TEXT_PASTE, edit->GetId());
  paste.SetEventObject(edit);
  edit->GetEventHandler()->ProcessEvent(paste);
  // Handled here: the toolkit's own paste does not follow.
  EXPECT_FALSE(paste.GetSkipped());
  EXPECT_EQ(edit->GetValue(), "-12");
  wxTheClipboard->Clear();
}

}  // namespace
