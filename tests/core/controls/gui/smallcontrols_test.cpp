// The slider, framed text and signed-number edit as wx windows: the slider's reports and buddy
// text, and which keys and pasted text the number edit lets through.
#include "core/controls/gui/smallcontrols.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>

#include "core/controls/gui/ctrlpanel.h"
#include "tests/support/screen_pixels.h"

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
  // The dialog's own font, which its children do not take by themselves, and a panel between.
  const wxFont font(wxFontInfo(17).Bold().Family(wxFONTFAMILY_TELETYPE));
  dialog_->SetOwnFont(font);
  auto* panel = new wxPanel(dialog_, wxID_ANY, wxPoint(0, 40), wxSize(300, 60));
  auto* text = new CtrlTextC();
  ASSERT_TRUE(text->Create(panel, wxID_ANY, {10, 10, 200, 40}, "condition"));
  EXPECT_TRUE(text->GetFont() == dialog_->GetFont()) << "drawn in the dialog's font";
  EXPECT_FALSE(panel->GetFont() == dialog_->GetFont()) << "the font does not come down by itself";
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

// The framed text as it shows: filled, the frame's upper and left edges in one colour and its lower
// and right edges in the other (the shadow above for sunken, below for raised), the text from x =
// 3 in the middle of its height; without the fill, button face and no frame.
TEST_F(SmallControls, TheFramedTextDrawsItsFrameFillAndTextReadFromTheScreen) {
  const CtrlColoursC colours = SystemControlColours();
  const COLORREF white = RGB(255, 255, 255);
  struct Row {
    const char* name;
    int style;
    bool fill;
    COLORREF inside, upper, lower;
  } rows[] = {
      {"sunken on white", CtrlTextC::kSunken, true, white, colours.buttonShadow, colours.buttonHighlight},
      {"raised on white", CtrlTextC::kRaised, true, white, colours.buttonHighlight, colours.buttonShadow},
      {"no frame on white", CtrlTextC::kNoFrame, true, white, white, white},
      {"sunken, not filled", CtrlTextC::kSunken, false, colours.buttonFace, colours.buttonFace, colours.buttonFace},
  };
  const int width = 200, height = 30;
  ASSERT_GE(dialog_->GetClientSize().y, 40 * 4);
  // On a panel: a dialog's only child would be stretched over the whole dialog.
  auto* panel = new wxPanel(dialog_, wxID_ANY, wxPoint(0, 0), dialog_->GetClientSize());
  std::vector<CtrlTextC*> texts;
  for (const Row& row : rows) {
    const int top = 10 + 40 * static_cast<int>(texts.size());
    auto* text = new CtrlTextC();
    ASSERT_TRUE(text->Create(panel, wxID_ANY, {10, top, 10 + width, top + height}, "WWWW"));
    ASSERT_EQ(text->GetClientSize(), wxSize(width, height));
    text->SetFrameStyle(row.style);
    text->SetFill(row.fill, row.inside);
    texts.push_back(text);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    const wxImage shot = vt_test::ReadFromTheScreen(texts[i], 0, 0, width, height);
    ASSERT_TRUE(shot.IsOk());
    auto at = [&shot](int x, int y) { return RGB(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)); };
    EXPECT_EQ(at(width / 2, 0), row.upper) << "top edge";
    EXPECT_EQ(at(0, height / 2), row.upper) << "left edge";
    EXPECT_EQ(at(width / 2, height - 1), row.lower) << "bottom edge";
    EXPECT_EQ(at(width - 1, height / 2), row.lower) << "right edge";
    EXPECT_EQ(at(width - 5, 3), row.inside) << "inside, away from the text";
    // The text's ink: some, none left of x = 3, some on the middle line.
    int ink = 0, leftmost = width;
    for (int y = 1; y < height - 1; ++y) {
      for (int x = 1; x < width - 1; ++x) {
        if (at(x, y) != row.inside) {
          ++ink;
          leftmost = std::min(leftmost, x);
        }
      }
    }
    EXPECT_GT(ink, 20) << "the text shows";
    EXPECT_GE(leftmost, 3) << "the text starts at x = 3";
    bool middle = false;
    for (int x = 3; x < width / 2; ++x) middle = middle || at(x, height / 2) != row.inside;
    EXPECT_TRUE(middle) << "the text sits in the middle of the height";
  }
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
