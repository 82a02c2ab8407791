// The screen editor's dialogs as wx windows under a display: the pop-up palettes run modally at
// their caller's point, the options sheet stores the settings after OK, the text colour reaches
// its pop-up through the installed content dialogs, and the colour combos of the text dialogs.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "core/appenv.h"
#include "core/controls/gui/ctrlpanel.h"
#include "core/controls/gui/flatbutton.h"
#include "core/screendefaults.h"
#include "markup/screenfiles/contentops.h"
#include "screenedit/gui/colorchoosers.h"
#include "screenedit/gui/contentdialogs.h"
#include "screenedit/gui/dlgsuper.h"
#include "screenedit/gui/scnoptiondlg.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

using vt_test::Click;
using vt_test::ModalScript;

// Runs the colour palettes, the options sheet and the colour combos of the text dialogs with
// hand-made events, and checks the answers they give. Most tests create a script and then enter a
// modal loop; the script's function runs inside that loop, presses something and copies what it
// sees into locals that are checked once the loop has ended. Palettes hold the mouse capture while
// open, so Press() sends points in the dialog's own coordinates, and a negative point stands for a
// click outside. Colours, settings and installed dialogs are shared by the program, so the tests
// use a settings sandbox or put the earlier value back.
void Press(wxWindow* window, wxEventType type, wxPoint point) {
  wxMouseEvent event(type);
  event.m_x = point.x;
  event.m_y = point.y;
  event.m_leftDown = type == wxEVT_LEFT_DOWN;
  event.m_rightDown = type == wxEVT_RIGHT_DOWN;
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

// The division drops a half, which still leaves the point inside the rectangle: an edge from 10 to
// 25 gives 17.
wxPoint Centre(const VRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Gives each test a frame with one button at a known place, which stands for the tool bar button
// that a palette opens under.
class ScreenEditDialogs : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(0, 0), wxSize(400, 300));
    button_ = new wxButton(frame_, wxID_ANY, "colour", wxPoint(20, 20), wxSize(60, 24));
    frame_->Show();
    // Lets the show and layout events through, so the button's screen rectangle can be asked for
    // afterwards.
    wxTheApp->Yield(true);
  }
  void TearDown() override {
    // Destroy() only queues the frame, and handling the pending events is what deletes it before
    // the next test starts.
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  // The tool bar's points: the button's bottom-left corner, and its bottom-right as the fallback.
  void PlaceUnderButton(DlgSuperC& dialog) {
    const wxRect r = button_->GetScreenRect();
    // wxRect's right and bottom are the last pixels inside, so 1 is added to reach the edge: a
    // button 60 wide starting at 20 has its last column at 79 and its edge at 80.
    dialog.SetPlacePoint(r.GetLeft(), r.GetBottom() + 1, r.GetRight() + 1, r.GetBottom() + 1);
  }

  wxFrame* frame_ = nullptr;
  wxButton* button_ = nullptr;
};

TEST_F(ScreenEditDialogs, LineFillPaletteOpensUnderTheButtonAndARightClickSetsTheFill) {
  DlgPanelSlctColorC palette(frame_);
  PlaceUnderButton(palette);
  wxPoint openedAt;
  bool captured = false;
  ModalScript script(2, [&](wxDialog* dialog) {
    openedAt = dialog->GetScreenPosition();
    // The capture has to be read while the palette is open, since it is released on closing, as
    // the later check shows.
    captured = palette.capturing();
    // While a window holds the capture wxWidgets sends it the mouse events, so the press goes to
    // the dialog with a point over swatch 5 and not to the swatch's own window.
    Press(dialog, wxEVT_RIGHT_DOWN, Centre(palette.layout().swatches[5]));
  });
  EXPECT_EQ(palette.ShowModal(), wxID_OK);
  EXPECT_EQ(script.entered, 1);
  // Below the button, left-aligned (the screen is wide enough).
  const wxRect r = button_->GetScreenRect();
  EXPECT_EQ(openedAt.x, r.GetLeft());
  EXPECT_EQ(openedAt.y, r.GetBottom() + 1);
  EXPECT_TRUE(captured);
  EXPECT_FALSE(palette.capturing());
  COLORREF color = 0;
  // Starts as the opposite of the expected answer, so a value that GetColor() left alone would
  // fail the check. The right button has to give 0, the fill.
  int left = 1;
  palette.GetColor(color, left);
  EXPECT_EQ(color, ScnPropManC::GetColor(5));
  EXPECT_EQ(left, 0);
  // The swatch took the press: it shows pressed.
  EXPECT_EQ(palette.swatch(5)->GetCheck(), 1);
}

TEST_F(ScreenEditDialogs, APaletteAtTheRightEdgeOpensRightAlignedToTheButton) {
  DlgPanelSlctColorC palette(frame_);
  const wxRect screen = wxDisplay(0u).GetGeometry();
  const int size = palette.GetSize().x;
  // Only 10 pixels remain to the right of the first point, too few for the palette, so the second
  // point is used as its right edge. With the screen's last column at 1919 and a palette 200 wide,
  // x becomes 1914 - 200 = 1714. The two points differ in y, so the 44 also shows which of them
  // was taken.
  palette.SetPlacePoint(screen.GetRight() - 10, 40, screen.GetRight() - 5, 44);
  palette.PlaceWindow();
  EXPECT_EQ(palette.GetPosition().x, screen.GetRight() - 5 - size);
  EXPECT_EQ(palette.GetPosition().y, 44);
}

TEST_F(ScreenEditDialogs, AClickOutsideClosesThePaletteUnchangedAndItsBackgroundKeepsItOpen) {
  DlgPanelSlctColorC palette(frame_);
  PlaceUnderButton(palette);
  int stillOpen = -1;
  ModalScript script(2, [&](wxDialog* dialog) {
    // The gap between two swatches is background: nothing happens.
    const VRect first = palette.layout().swatches[0];
    // The x is the swatch's right edge, the first column past it, and so falls in the gap.
    Press(dialog, wxEVT_LEFT_DOWN, {first.right, first.top + 2});
    // An end code of 0 means that the palette has not been asked to close yet.
    stillOpen = palette.endCode();
    Press(dialog, wxEVT_LEFT_DOWN, {-20, -20});
  });
  EXPECT_EQ(palette.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(stillOpen, 0);
  // The start value is no palette default, so the check shows that GetColor() still writes its
  // outputs after Cancel: colour 0 and left 1.
  COLORREF color = 0x123456;
  int left = 0;
  palette.GetColor(color, left);
  EXPECT_EQ(color, 0u);
  EXPECT_EQ(left, 1);
}

TEST_F(ScreenEditDialogs, OtherRunsTheColourDialogWithoutTheMouseAndCancelKeepsThePaletteOpen) {
  DlgPanelSlctColorC palette(frame_);
  std::vector<bool> capturedDuring;
  int answer = 0;
  palette.SetColorDialog([&](COLORREF start, COLORREF& chosen) {
    capturedDuring.push_back(palette.capturing());
    EXPECT_EQ(start, 0xFFFFFFu);  // the right button's start colour
    chosen = RGB(7, 8, 9);
    // The first call answers false, as a cancelled dialog, and the second true. The colour is
    // filled in both times, so only the answer decides whether it is taken.
    return answer++ > 0;
  });
  ModalScript script(2, [&](wxDialog* dialog) {
    const wxPoint other = Centre(palette.layout().other);
    Press(dialog, wxEVT_RIGHT_DOWN, other);
    EXPECT_EQ(palette.endCode(), 0);
    // The palette gave up the mouse for the colour dialog and must take it back after a Cancel.
    // Without the capture a click outside would no longer reach it.
    EXPECT_TRUE(palette.capturing());
    Press(dialog, wxEVT_RIGHT_DOWN, other);
  });
  EXPECT_EQ(palette.ShowModal(), wxID_OK);
  // One entry for each time the colour dialog ran, both without the capture, because the other
  // dialog needs the mouse for itself.
  EXPECT_EQ(capturedDuring, (std::vector<bool>{false, false}));
  COLORREF color = 0;
  int left = 1;
  palette.GetColor(color, left);
  EXPECT_EQ(color, RGB(7, 8, 9));
  EXPECT_EQ(left, 0);
}

TEST_F(ScreenEditDialogs, TextColorReachesThePopupThroughTheInstalledDialogs) {
  ContentDialogsC dialogs;
  // The installed object is a local of this test, so the earlier pointer is kept and set again at
  // the end, before the local goes away.
  ContentDialogsI* before = SetContentDialogs(&dialogs);
  ASSERT_EQ(GetContentDialogs(), &dialogs);
  struct Case {
    const char* name;
    bool noneChoice;
    int swatch;  // -1: "なし"
    bool none;
    COLORREF color;
  } cases[] = {
      {"a basic colour", false, 9, false, RGB(255, 0, 0)},
      {"なし gives the start colour", true, -1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool hiddenNone = false;
    ModalScript script(2, [&](wxDialog* dialog) {
      auto* popup = dynamic_cast<DlgPanelSlctTColorC*>(dialog);
      ASSERT_NE(popup, nullptr);
      // Without the choice there must be neither a panel for it nor a place in the layout; the
      // result is compared with noneChoice after the loop.
      hiddenNone = popup->nonePanel() == nullptr && !popup->layout().hasNone;
      const VRect target = c.swatch >= 0 ? popup->layout().swatches[c.swatch] : popup->layout().none;
      Press(dialog, wxEVT_LEFT_DOWN, Centre(target));
    });
    COLORREF color = 0x123456;
    // Both outputs start wrong on purpose: none is the reverse of the expected answer and the
    // colour is none of the expected ones, so an output left unwritten fails.
    bool none = !c.none;
    const wxRect r = button_->GetScreenRect();
    EXPECT_TRUE(RunTextColorDialog(*GetContentDialogs(), frame_, r.GetLeft(), r.GetBottom(), r.GetRight(),
                                   r.GetBottom(), c.noneChoice, color, none));
    EXPECT_EQ(script.entered, 1);
    EXPECT_EQ(hiddenNone, !c.noneChoice);
    EXPECT_EQ(none, c.none);
    EXPECT_EQ(color, c.color);
  }
  // A click outside: the caller's colour stays.
  {
    // Only x is outside here; one coordinate beyond the edge is enough to close the pop-up.
    ModalScript script(2, [&](wxDialog* dialog) { Press(dialog, wxEVT_LEFT_DOWN, {-5, 3}); });
    COLORREF color = 0x123456;
    bool none = false;
    EXPECT_FALSE(RunTextColorDialog(dialogs, frame_, 10, 10, 20, 10, true, color, none));
    EXPECT_EQ(color, 0x123456u);
  }
  // A cancelled answer-text dialog leaves the caller's text.
  std::string text = "answer";
  {
    ModalScript script([](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); });
    EXPECT_FALSE(dialogs.EditAnswerText(frame_, text));
    EXPECT_EQ(script.entered, 1);
  }
  EXPECT_EQ(text, "answer");
  SetContentDialogs(before);
}

TEST_F(ScreenEditDialogs, TheTextPopupTakesNoNoticeOfTheRightButton) {
  DlgPanelSlctTColorC popup(frame_, false);
  // Shown modeless, so the outcome of each press can be read from the end code with no script or
  // modal loop.
  popup.Show();
  const wxPoint swatch = Centre(popup.layout().swatches[3]);
  // A left press outside would close the pop-up, as in the test before; the right button must not.
  Press(&popup, wxEVT_RIGHT_DOWN, {-10, -10});
  EXPECT_EQ(popup.endCode(), 0);
  Press(&popup, wxEVT_RIGHT_DOWN, swatch);
  EXPECT_EQ(popup.endCode(), 0);
  // A right click that reaches the swatch itself chooses nothing either.
  Press(popup.swatch(3), wxEVT_RIGHT_DOWN, {2, 2});
  EXPECT_EQ(popup.endCode(), 0);
  Press(&popup, wxEVT_LEFT_DOWN, swatch);
  EXPECT_EQ(popup.endCode(), wxID_OK);
  int none = 1;
  COLORREF color = 0;
  popup.GetColor(none, color);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(color, ScnPropManC::GetBasicColor(3));
}

TEST_F(ScreenEditDialogs, TheOptionsSheetWritesTheFourKeysOnOkAndCancelStoresNothing) {
  vt_test::SettingsSandbox sandbox({});
  AppEnvManC& env = GetAppEnv();
  // The 100 is beyond what the width field shows, so the first run tells whether merely opening
  // the sheet changes the stored value.
  env.SetGrid(100, 30, RGB(1, 2, 3));
  env.SetHandleMode(2);

  std::string shownWidth;
  int checkedRadio = -1;
  {
  ModalScript cancel(2, [&](wxDialog* dialog) {
    auto* sheet = dynamic_cast<DlgScnOptionC*>(dialog);
    ASSERT_NE(sheet, nullptr);
    shownWidth = sheet->gridPage()->widthEdit()->GetValue().utf8_string();
    checkedRadio = sheet->handlePage()->checkedRadio();
    sheet->gridPage()->widthEdit()->ChangeValue("20");
    Click(sheet, wxID_CANCEL);
  });
  EXPECT_FALSE(RunScreenOptionsCommand(frame_));
  }
  // The field shows 50 for the stored 100. The settings themselves still hold 100 afterwards,
  // since Cancel writes nothing back.
  EXPECT_EQ(shownWidth, "50");
  // Radio buttons count from 0 and handle modes from 1: mode 2 is radio 1, and choosing radio 2
  // below is stored as Handle=3.
  EXPECT_EQ(checkedRadio, 1);
  int x = 0, y = 0;
  COLORREF color = 0;
  env.GetGrid(&x, &y, &color);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(env.GetHandleMode(), 2);

  std::string afterLeaving;
  ModalScript ok(2, [&](wxDialog* dialog) {
    auto* sheet = dynamic_cast<DlgScnOptionC*>(dialog);
    ASSERT_NE(sheet, nullptr);
    wxTextCtrl* width = sheet->gridPage()->widthEdit();
    width->ChangeValue("3");
    // ChangeValue() neither moves the focus nor sends an event, so the field's correction is set
    // off by hand. It turns the 3 into 5 at once, before OK.
    wxFocusEvent leave(wxEVT_KILL_FOCUS, width->GetId());
    leave.SetEventObject(width);
    width->GetEventHandler()->ProcessEvent(leave);
    afterLeaving = width->GetValue().utf8_string();
    // No focus event follows this one, so the empty height is still there when OK is pressed and
    // has to be dealt with then; it is stored as 5.
    sheet->gridPage()->heightEdit()->ChangeValue("");
    wxRadioButton* large = sheet->handlePage()->radio(2);
    large->SetValue(true);
    // Setting a radio button from code sends no event either, so the choice is announced to the
    // page by hand.
    wxCommandEvent choose(wxEVT_RADIOBUTTON, large->GetId());
    choose.SetEventObject(large);
    choose.SetInt(1);
    large->GetEventHandler()->ProcessEvent(choose);
    Click(sheet, wxID_OK);
  });
  EXPECT_TRUE(RunScreenOptionsCommand(frame_));
  EXPECT_EQ(afterLeaving, "5");
  ASSERT_TRUE(env.SaveProfileSections());
  const std::string profile = vt_test::ReadFileBytes(sandbox.ini_path().parent_path() / "Veltrin.ini");
  // Each key is searched for with its line end, so that 5 does not match 50. The colour is RGB(1,
  // 2, 3) as one number: 1 + 2 * 256 + 3 * 65536 = 197121.
  for (const char* key : {"GridWidX=5\r\n", "GridWidY=5\r\n", "GridColor=197121\r\n", "Handle=3\r\n"})
    EXPECT_NE(profile.find(key), std::string::npos) << key << "\n" << profile;
}

TEST_F(ScreenEditDialogs, SelectColorDialogKeepsItsIndexAndUserColour) {
  // The user colour at index 50 belongs to the whole program and is overwritten below, so it is
  // saved here and set back through SetCustomColor(1, ...) at the end.
  const COLORREF saved = ScnPropManC::GetColor(50);
  DlgSelectColorC dialog(frame_);
  dialog.SetColorIndex(7);
  dialog.SetColorIndex(51);
  dialog.SetColorIndex(-1);
  // Both 51 and -1 lie outside the indices and are ignored, so the 7 set before them stays.
  EXPECT_EQ(dialog.GetColorIndex(), 7);
  Press(&dialog, wxEVT_LEFT_DOWN, Centre(dialog.swatchRects()[12]));
  EXPECT_EQ(dialog.GetColorIndex(), 12);
  dialog.SetColorDialog([](COLORREF start, COLORREF& chosen) {
    EXPECT_EQ(start, ScnPropManC::GetColor(12));
    chosen = RGB(200, 100, 50);
    return true;
  });
  dialog.RunOther();
  // A colour from the colour dialog has no index of its own. It is stored as the user colour, and
  // the selection moves to index 50.
  EXPECT_EQ(dialog.GetColorIndex(), 50);
  EXPECT_EQ(ScnPropManC::GetColor(50), RGB(200, 100, 50));
  ScnPropManC::SetCustomColor(1, saved);
}

TEST_F(ScreenEditDialogs, ColourCombosOfTheTextDialogs) {
  // ID_MISSING is never given to a control; it is there to check what the functions answer when
  // the combo does not exist.
  enum { ID_WITH_NONE = 3001, ID_WITHOUT_NONE, ID_FRACTIONS, ID_MISSING };
  DlgTextSuperC dialog(frame_, "text");
  auto* withNone = new wxBitmapComboBox(&dialog, ID_WITH_NONE, "", wxPoint(0, 0), wxSize(160, 30), 0, nullptr,
                                        wxCB_READONLY);
  new wxBitmapComboBox(&dialog, ID_WITHOUT_NONE, "", wxPoint(0, 40), wxSize(160, 30), 0, nullptr, wxCB_READONLY);
  auto* fractions = new wxBitmapComboBox(&dialog, ID_FRACTIONS, "", wxPoint(0, 80), wxSize(160, 30), 0, nullptr,
                                         wxCB_READONLY);
  EXPECT_EQ(dialog.GetSwatchSize(ID_MISSING), (VSize{24, 10}));
  // The swatch is 8 pixels lower than the combo's client area, so a client height of 30 gives 22.
  // A missing combo gets the fixed height of 10.
  EXPECT_EQ(dialog.GetSwatchSize(ID_WITH_NONE), (VSize{24, withNone->GetClientSize().y - 8}));

  dialog.FillColorCombo(ID_WITH_NONE, true);
  dialog.FillColorCombo(ID_WITHOUT_NONE, false);
  // Sixteen colours and the extra row, which comes last and so has index 16.
  EXPECT_EQ(withNone->GetCount(), 17u);
  EXPECT_EQ(dynamic_cast<wxBitmapComboBox*>(dialog.FindWindow(ID_WITHOUT_NONE))->GetCount(), 16u);

  COLORREF color = 0;
  dialog.SelectColor(ID_WITH_NONE, true, 0);
  EXPECT_EQ(withNone->GetSelection(), 16);
  // False means that no colour is chosen, yet the output is written all the same, with white.
  EXPECT_FALSE(dialog.GetSelectedColor(ID_WITH_NONE, color));
  EXPECT_EQ(color, 0xFFFFFFu);
  // This is not exactly a listed colour. It lands on row 9, the index under which the pop-up test
  // finds RGB(255, 0, 0).
  dialog.SelectColor(ID_WITH_NONE, false, RGB(250, 5, 5));
  EXPECT_EQ(withNone->GetSelection(), 9);
  dialog.SelectColor(ID_WITHOUT_NONE, false, RGB(255, 255, 255));
  // Cleared because the call before left white in it, which is also the value expected next.
  color = 0;
  EXPECT_TRUE(dialog.GetSelectedColor(ID_WITHOUT_NONE, color));
  EXPECT_EQ(color, 0xFFFFFFu);
  EXPECT_FALSE(dialog.GetSelectedColor(ID_MISSING, color));

  dialog.FillFractionCombo(ID_FRACTIONS);
  ASSERT_EQ(fractions->GetCount(), 5u);
  EXPECT_EQ(fractions->GetString(1).utf8_string(), "1/4");
  dialog.SetComboSelection(ID_FRACTIONS, 3);
  EXPECT_EQ(dialog.GetComboSelection(ID_FRACTIONS), 3);
  // The answer for a missing combo is 0, the same as for its first row, and not -1.
  EXPECT_EQ(dialog.GetComboSelection(ID_MISSING), 0);
}

}  // namespace
