// The dialog-control helpers on real wx controls of a dialog under a display.
#include "core/gui/dlgctrl.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/text/cp932.h"
#include "tests/support/text_fit.h"
#include "tests/support/wx_session.h"

namespace {

using platform::text::Sjis;

// Ids the tests use to reach the controls, since the fixture keeps no pointers to them. None is 0,
// because 0 ends the id lists of the radio helpers and is also their answer for "none checked".
enum {
  ID_EDIT = 100,
  ID_EDIT2,
  ID_CHECK,
  ID_CHECK3,
  ID_RADIO_A,
  ID_RADIO_B,
  ID_RADIO_C,
  ID_COMBO,
  ID_CHOICE,
  ID_LIST,
  ID_MULTI,
  ID_BUTTON,
  // No control is created with this id, so a lookup by it finds nothing.
  ID_MISSING = 999,
};

// Builds a new dialog with one or more controls of each kind for every test, so text, checks and
// selections never carry over. The dialog stays hidden unless a test shows it.
class DlgCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here leaves SetUp at once with dlg_ still null. TearDown runs even then, which is
    // why it checks the pointer.
    ASSERT_TRUE(wx_.started());
    dlg_ = new wxDialog(nullptr, wxID_ANY, "dialog");
    // The dialog owns its child controls and deletes them with itself, so the results of new need
    // not be kept.
    new wxTextCtrl(dlg_, ID_EDIT, "", wxPoint(0, 0), wxSize(120, 24));
    new wxTextCtrl(dlg_, ID_EDIT2, "", wxPoint(0, 30), wxSize(120, 24));
    new wxCheckBox(dlg_, ID_CHECK, "c", wxPoint(0, 60));
    // The three-state style is required for the undetermined value that a test sets later.
    new wxCheckBox(dlg_, ID_CHECK3, "c3", wxPoint(0, 80), wxDefaultSize, wxCHK_3STATE);
    // wxRB_GROUP opens a group that the two following radio buttons join, so checking one turns
    // off the others.
    new wxRadioButton(dlg_, ID_RADIO_A, "a", wxPoint(0, 100), wxDefaultSize, wxRB_GROUP);
    new wxRadioButton(dlg_, ID_RADIO_B, "b", wxPoint(0, 120));
    new wxRadioButton(dlg_, ID_RADIO_C, "c", wxPoint(0, 140));
    new wxComboBox(dlg_, ID_COMBO, "", wxPoint(0, 160), wxDefaultSize, 0, nullptr, wxCB_READONLY);
    new wxChoice(dlg_, ID_CHOICE, wxPoint(0, 190));
    new wxListBox(dlg_, ID_LIST, wxPoint(0, 220), wxSize(100, 60));
    // Multiple selection lets several entries be on at once, which the SetListSel checks depend
    // on.
    new wxListBox(dlg_, ID_MULTI, wxPoint(0, 290), wxSize(100, 60), 0, nullptr, wxLB_MULTIPLE);
    new wxButton(dlg_, ID_BUTTON, "", wxPoint(130, 0), wxSize(40, 30));
  }
  void TearDown() override {
    // Destroy on a top-level window only queues the deletion. The idle pass that follows carries
    // it out while the wx session still exists.
    if (dlg_) dlg_->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }

  vt_test::WxSession wx_;
  wxDialog* dlg_ = nullptr;
};

TEST_F(DlgCtrlTest, TextsTravelAsCp932AndFirstCharactersAreSingleBytesOnly) {
  SetDlgItemTextStr(dlg_, ID_EDIT, Sjis("画面名 A"));
  EXPECT_EQ(GetDlgItemTextStr(dlg_, ID_EDIT), Sjis("画面名 A"));
  // The first character takes two bytes in CP932, so it cannot be returned as a single byte and
  // the answer is 0, the same as for empty text.
  EXPECT_EQ(GetDlgItemFirstChar(dlg_, ID_EDIT), 0);
  SetDlgItemTextStr(dlg_, ID_EDIT, "A1");
  EXPECT_EQ(GetDlgItemFirstChar(dlg_, ID_EDIT), 'A');
  SetDlgItemTextStr(dlg_, ID_EDIT, "");
  EXPECT_EQ(GetDlgItemFirstChar(dlg_, ID_EDIT), 0);
  // A button's text is its label.
  SetDlgItemTextStr(dlg_, ID_BUTTON, Sjis("色"));
  EXPECT_EQ(GetDlgItemTextStr(dlg_, ID_BUTTON), Sjis("色"));
}

TEST_F(DlgCtrlTest, FixedPointNumbersReadAndWritten) {
  // The value is the number scaled by ten to the power of decimals: "12.5" with one decimal is
  // 125.
  struct Read {
    const char* utf8;
    int decimals;
    bool ok;
    int value;
  };
  // The first row has full-width digits and must read the same as its half-width twin. Empty and
  // non-numeric text fail.
  const Read reads[] = {
      {"１２.５", 1, true, 125}, {"12.5", 1, true, 125}, {"", 1, false, 0},
      {"7", 0, true, 7},         {"abc", 1, false, 0},
  };
  for (const Read& row : reads) {
    SCOPED_TRACE(row.utf8);
    SetDlgItemTextStr(dlg_, ID_EDIT, Sjis(row.utf8));
    // Starting at -1 shows that a failed read stores 0 and does not leave the variable alone.
    int value = -1;
    EXPECT_EQ(GetDlgItemFixed(dlg_, ID_EDIT, value, row.decimals), row.ok);
    EXPECT_EQ(value, row.value);
  }
  struct Write {
    int value;
    int decimals;
    const char* text;
  };
  // A value of fewer digits than decimals gets zeros behind the point, so that the text reads back
  // as the value.
  const Write writes[] = {{125, 1, "12.5"}, {0, 0, "0"},        {0, 1, ".0"},         {5, 1, ".5"},
                          {-5, 1, "-.5"},   {5, 2, ".05"},      {-5, 2, "-.05"},      {125, 3, ".125"},
                          {7, 4, ".0007"},  {-125, 1, "-12.5"}, {-1250, 2, "-12.50"}};
  for (const Write& row : writes) {
    SCOPED_TRACE(row.text);
    SetDlgItemFixed(dlg_, ID_EDIT, row.value, row.decimals);
    EXPECT_EQ(GetDlgItemTextStr(dlg_, ID_EDIT), row.text);
    // No row writes -1, so a read that left the variable untouched would be noticed.
    int back = -1;
    EXPECT_TRUE(GetDlgItemFixed(dlg_, ID_EDIT, back, row.decimals));
    EXPECT_EQ(back, row.value);
  }
  // Tenths: trimmed, half-width digits only.
  int tenths = 0;
  SetDlgItemTextStr(dlg_, ID_EDIT, "  3.5 ");
  EXPECT_TRUE(GetDlgItemTenths(dlg_, ID_EDIT, tenths));
  EXPECT_EQ(tenths, 35);
  SetDlgItemTextStr(dlg_, ID_EDIT, "   ");
  EXPECT_FALSE(GetDlgItemTenths(dlg_, ID_EDIT, tenths));
  // GetDlgItemFixed reads full-width digits, but this reader refuses them.
  SetDlgItemTextStr(dlg_, ID_EDIT, Sjis("３"));
  EXPECT_FALSE(GetDlgItemTenths(dlg_, ID_EDIT, tenths));
  EXPECT_FALSE(GetDlgItemTenths(dlg_, 0, tenths));
  EXPECT_FALSE(GetDlgItemTenths(nullptr, ID_EDIT, tenths));
}

TEST_F(DlgCtrlTest, ChecksAndRadioLists) {
  SetItemCheck(dlg_, ID_CHECK, true);
  EXPECT_TRUE(GetItemCheck(dlg_, ID_CHECK));
  EXPECT_TRUE(IsDlgItemChecked(dlg_, ID_CHECK));
  static_cast<wxCheckBox*>(dlg_->FindWindow(ID_CHECK3))->Set3StateValue(wxCHK_UNDETERMINED);
  // The undetermined state counts as set for GetItemCheck but not for IsDlgItemChecked, which
  // wants a full check.
  EXPECT_TRUE(GetItemCheck(dlg_, ID_CHECK3));
  EXPECT_FALSE(IsDlgItemChecked(dlg_, ID_CHECK3));
  SetDlgItemCheck(nullptr, ID_CHECK, false);  // nothing without a dialog
  EXPECT_TRUE(GetItemCheck(dlg_, ID_CHECK));

  // The closing 0 marks the end of the list, as no length is passed.
  const int radios[] = {ID_RADIO_A, ID_RADIO_B, ID_RADIO_C, 0};
  for (int id : {ID_RADIO_B, ID_RADIO_C, ID_RADIO_A}) {
    SCOPED_TRACE(id);
    CheckRadioInList(dlg_, radios, id);
    EXPECT_EQ(GetCheckedRadioInList(dlg_, radios), id);
    for (int other : {ID_RADIO_A, ID_RADIO_B, ID_RADIO_C}) EXPECT_EQ(IsDlgItemChecked(dlg_, other), other == id);
  }
  // A list whose buttons may all be off: an id outside it turns every one off.
  const int checks[] = {ID_CHECK, ID_CHECK3, 0};
  // ID_CHECK is still on from above, so getting ID_CHECK3 back also shows that the helper unchecks
  // the other entries.
  CheckRadioInList(dlg_, checks, ID_CHECK3);
  EXPECT_EQ(GetCheckedRadioInList(dlg_, checks), ID_CHECK3);
  CheckRadioInList(dlg_, checks, ID_MISSING);
  EXPECT_EQ(GetCheckedRadioInList(dlg_, checks), 0);
}

TEST_F(DlgCtrlTest, CombosAndListsFillSelectAndReadBack) {
  const StringList items{Sjis("赤"), Sjis("青"), "green"};
  // The same helpers must serve both classes, a read-only wxComboBox and a wxChoice.
  for (int id : {ID_COMBO, ID_CHOICE}) {
    SCOPED_TRACE(id);
    FillComboBox(dlg_, id, items, 1);
    EXPECT_EQ(GetComboCurSel(dlg_, id), 1);
    EXPECT_EQ(GetComboSelText(dlg_, id), Sjis("青"));
    FillComboBox(dlg_, id, items, 5);  // outside the list: nothing selected
    EXPECT_EQ(GetComboCurSel(dlg_, id), -1);
    EXPECT_EQ(GetComboSelText(dlg_, id), "");
    SetComboCurSel(dlg_, id, 2);
    EXPECT_EQ(GetComboSelText(dlg_, id), "green");
  }
  FillListBox(dlg_, ID_LIST, items, 0);
  EXPECT_EQ(GetListCount(dlg_, ID_LIST), 3);
  EXPECT_EQ(GetListSelText(dlg_, ID_LIST), Sjis("赤"));
  SetListCurSel(dlg_, ID_LIST, 2);
  EXPECT_EQ(GetListCurSel(dlg_, ID_LIST), 2);

  FillListBox(dlg_, ID_MULTI, items, -1);
  // The stale 9 shows that the helper replaces the vector's contents and does not append to them.
  std::vector<int> selected{9};
  GetListSelItems(dlg_, ID_MULTI, selected);
  EXPECT_TRUE(selected.empty());
  // The entries are selected in the order 2, 0 but come back ascending, as 0, 2.
  SetListSel(dlg_, ID_MULTI, 2, true);
  SetListSel(dlg_, ID_MULTI, 0, true);
  GetListSelItems(dlg_, ID_MULTI, selected);
  EXPECT_EQ(selected, (std::vector<int>{0, 2}));
  EXPECT_EQ(GetListSelCount(dlg_, ID_MULTI), 2);
  // Index -1 stands for the whole list, so all three entries become selected.
  SetListSel(dlg_, ID_MULTI, -1, true);
  EXPECT_EQ(GetListSelCount(dlg_, ID_MULTI), 3);
  DeselectAllListItems(dlg_, ID_MULTI);
  EXPECT_EQ(GetListSelCount(dlg_, ID_MULTI), 0);
}

// A dialog laid out at fixed points: a box filled with an entry wider than it was drawn grows to
// show it whole, pushes what stands right of it (in any row) along by as much, and the dialog grows
// to hold them, its columns and right margin kept.
TEST(DlgCtrlFixedLayout, AFilledBoxPushesWhatStandsRightOfItAndItsDialogGrows) {
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  struct Case {
    const char* name;
    bool combo;
  };
  for (const Case c : {Case{"drop-down list", false}, Case{"combo box", true}}) {
    SCOPED_TRACE(c.name);
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "fixed");
    new wxStaticText(dialog, wxID_ANY, "name:", wxPoint(12, 16));
    // The box covers x 80 to 139 and the buttons start at 160, so it cannot grow far without
    // running into them.
    wxWindow* box = c.combo ? static_cast<wxWindow*>(new wxComboBox(dialog, ID_COMBO, "", wxPoint(80, 12), wxSize(60, -1)))
                            : new wxChoice(dialog, ID_COMBO, wxPoint(80, 12), wxSize(60, -1));
    auto* beside = new wxButton(dialog, ID_BUTTON, "OK", wxPoint(160, 12), wxSize(80, -1));
    auto* below = new wxButton(dialog, ID_EDIT, "Cancel", wxPoint(160, 60), wxSize(80, -1));
    auto* left = new wxCheckBox(dialog, ID_CHECK, "c", wxPoint(12, 60));
    dialog->SetClientSize(260, 100);
    // Taken before the fill, so the right margin can be compared after the growth. With a client
    // width of 260 and a button ending at 239 it is 21.
    const int margin = dialog->GetClientSize().x - below->GetRect().GetRight();
    FillComboBox(dialog, ID_COMBO, {"a", std::string(40, 'W')}, 1);
    dialog->Show();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(vt_test::ShowsItsTextsWhole(dialog));
    // The width depends on the font, so the growth is measured. If the box grew by 200, both
    // buttons would stand at 360.
    const int grown = box->GetSize().x - 60;
    EXPECT_GT(grown, 0);
    EXPECT_GT(beside->GetPosition().x, box->GetRect().GetRight()) << "the box covers the button beside it";
    EXPECT_EQ(beside->GetPosition().x, 160 + grown);
    EXPECT_EQ(below->GetPosition().x, beside->GetPosition().x) << "the column of buttons stays";
    EXPECT_EQ(left->GetPosition().x, 12) << "what stands left of the box stays";
    EXPECT_EQ(dialog->GetClientSize().x - below->GetRect().GetRight(), margin);
    // Each pass removes its dialog before the next one builds its own with the same ids.
    dialog->Destroy();
    wxTheApp->ProcessIdle();
  }
}

TEST_F(DlgCtrlTest, EditSelectionModes) {
  dlg_->Show();
  SetDlgItemTextStr(dlg_, ID_EDIT, "0123456789");
  auto* edit = static_cast<wxTextCtrl*>(dlg_->FindWindow(ID_EDIT));
  // Mode 1 puts the caret at the end, mode 0 at the start, and mode 2 selects the whole text, here
  // 0 to 10.
  SetEditSelection(dlg_, ID_EDIT, 1);
  EXPECT_EQ(edit->GetInsertionPoint(), 10);
  SetEditSelection(dlg_, ID_EDIT, 0);
  EXPECT_EQ(edit->GetInsertionPoint(), 0);
  SetEditSelection(dlg_, ID_EDIT, 2);
  long from = -1, to = -1;
  edit->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 10) << from;
}

TEST_F(DlgCtrlTest, ColourButtonFacesAreMadeOnlyForMatchingLists) {
  std::vector<wxBitmap> bitmaps;
  // One id against two colours: the lists differ in length, so no bitmap is made.
  MakeColorButtonBitmaps(dlg_, {ID_BUTTON}, {RGB(255, 0, 0), RGB(0, 0, 255)}, 3, 3, bitmaps);
  EXPECT_TRUE(bitmaps.empty());
  // The lengths match now, but the missing control gets no bitmap, which leaves one.
  MakeColorButtonBitmaps(dlg_, {ID_BUTTON, ID_MISSING}, {RGB(255, 0, 0), RGB(0, 0, 255)}, 3, 3, bitmaps);
  ASSERT_EQ(bitmaps.size(), 1u);
  const VRect face = GetButtonFaceRect(dlg_, ID_BUTTON);
  EXPECT_EQ(bitmaps[0].GetWidth(), face.right - face.left);
  EXPECT_EQ(bitmaps[0].GetHeight(), face.bottom - face.top);
  const wxImage image = bitmaps[0].ConvertToImage();
  const int cx = image.GetWidth() / 2, cy = image.GetHeight() / 2;
  EXPECT_EQ(image.GetRed(cx, cy), 255);
  EXPECT_EQ(image.GetBlue(cx, cy), 0);
  // The white frame runs along the inset.
  EXPECT_EQ(image.GetRed(3, cy), 255);
  // Red is 255 in both the fill and the frame, so green and blue are what tell the white frame
  // from the red face.
  EXPECT_EQ(image.GetGreen(3, cy), 255);
  EXPECT_EQ(image.GetBlue(3, cy), 255);
  EXPECT_TRUE(SetButtonBitmap(dlg_, ID_BUTTON, bitmaps[0]));
  EXPECT_FALSE(SetButtonBitmap(dlg_, ID_MISSING, bitmaps[0]));
}

TEST_F(DlgCtrlTest, MissingControlsGiveNeutralValues) {
  // Both variables start with non-neutral contents, so the first pass shows that the helpers
  // overwrite them when the control is missing.
  int value = 7;
  std::vector<int> items{1};
  // The casts give both entries one pointer type, which the braced list needs. Each helper must
  // answer alike for an unknown id and for no dialog.
  for (wxWindow* dlg : {static_cast<wxWindow*>(dlg_), static_cast<wxWindow*>(nullptr)}) {
    SCOPED_TRACE(dlg ? "missing id" : "null dialog");
    EXPECT_EQ(GetDlgItemTextStr(dlg, ID_MISSING), "");
    EXPECT_EQ(GetDlgItemScreenRect(dlg, ID_MISSING), (VRect{0, 0, 0, 0}));
    EXPECT_FALSE(EnableDlgItem(dlg, ID_MISSING, true));
    EXPECT_FALSE(GetDlgItemFixed(dlg, ID_MISSING, value, 1));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(GetComboCurSel(dlg, ID_MISSING), -1);
    EXPECT_EQ(GetListCount(dlg, ID_MISSING), 0);
    EXPECT_EQ(GetListSelCount(dlg, ID_MISSING), 0);
    GetListSelItems(dlg, ID_MISSING, items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(SetFocusDlgItem(dlg, ID_MISSING), nullptr);
  }
}

}  // namespace
