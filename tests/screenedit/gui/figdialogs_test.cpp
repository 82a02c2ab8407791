// The figure sheet, the drawing frame's dialogs, the stacking-order dialog and the two coordinate
// dialogs as wx windows under a display: each runs through its set and get operations (directly
// and through the interfaces the screen layouts use) with fixture values, and what comes back
// after OK and after Cancel is checked.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpcbox.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "core/fontlist.h"
#include "core/screendefaults.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screenedit/dlgbase.h"
#include "screenedit/gui/colorchoosers.h"
#include "screenedit/gui/drawframedlg.h"
#include "screenedit/gui/figdialogs.h"
#include "screenedit/gui/figpropdlg.h"
#include "screenedit/gui/framerectdlg.h"
#include "screenedit/gui/layerorderdlg.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;
using vt_test::Click;
using vt_test::ModalSteps;
using vt_test::Tick;

// Runs each figure dialog modally with known values, edits its controls as an author would and
// compares what comes back after OK and after Cancel. Choose(), Type() and their reading partners
// find a control by its id within a window, which may be one page of a sheet. A ModalSteps object
// holds one function per modal dialog in the order they open, so a dialog that opens another
// inside itself needs two steps, both added before the first dialog runs. Most dialogs are tested
// directly and then through the interface that the screen layouts use, where values go in with
// SetData() and come out with GetData().
void Choose(wxWindow* window, int id, int index) {
  wxWindow* item = window->FindWindow(id);
  auto* items = dynamic_cast<wxItemContainer*>(item);
  ASSERT_NE(items, nullptr) << id;
  items->SetSelection(index);
  // SetSelection() sends no event in wxWidgets, so a dialog learns of the choice only through the
  // event built here, whose type depends on the control's class.
  const wxEventType type = dynamic_cast<wxChoice*>(item)    ? wxEVT_CHOICE
                           : dynamic_cast<wxListBox*>(item) ? wxEVT_LISTBOX
                                                            : wxEVT_COMBOBOX;
  wxCommandEvent event(type, id);
  event.SetEventObject(item);
  event.SetInt(index);
  item->GetEventHandler()->ProcessEvent(event);
}

// A missing control gives -2, which keeps it apart from wxNOT_FOUND, the -1 of a list with nothing
// selected.
int Selection(wxWindow* window, int id) {
  auto* items = dynamic_cast<wxItemContainerImmutable*>(window->FindWindow(id));
  return items ? items->GetSelection() : -2;
}

void Type(wxWindow* window, int id, const std::string& text) {
  auto* entry = dynamic_cast<wxTextEntry*>(window->FindWindow(id));
  ASSERT_NE(entry, nullptr) << id;
  // ChangeValue() sends no text event, unlike SetValue(), so what is typed here takes effect only
  // when the dialog next reads the field.
  entry->ChangeValue(ToWx(text));
}

std::string TextOf(wxWindow* window, int id) {
  auto* entry = dynamic_cast<wxTextEntry*>(window->FindWindow(id));
  return entry ? FromWx(entry->GetValue()) : "<missing>";
}

// A missing control counts as not enabled, so only a true answer also proves that the control is
// there.
bool Enabled(wxWindow* window, int id) {
  wxWindow* item = window->FindWindow(id);
  return item != nullptr && item->IsEnabled();
}

// The palette colour dialog's step: chooses `index` and ends with OK.
std::function<void(wxDialog*)> ChoosePaletteIndex(int index) {
  // The index is captured by value, because the function is called long after ChoosePaletteIndex()
  // has returned.
  return [index](wxDialog* dialog) {
    auto* chooser = dynamic_cast<DlgSelectColorC*>(dialog);
    ASSERT_NE(chooser, nullptr);
    chooser->SetColorIndex(index);
    chooser->EndModal(wxID_OK);
  };
}

// The current figure values as one comparable record.
struct FigureValues {
  int width = 0, style = 0, line = 0, fillStyle = 0, transparent = 0, fill = 0, back = 0;
  std::vector<VPoint> points;
  VPoint h1, h2;
  // The comparison covers every field, so a test that compares whole records also notices a change
  // in a value it never mentions.
  friend bool operator==(const FigureValues&, const FigureValues&) = default;
};

FigureValues Read(const ScnPropManC& values) {
  FigureValues v;
  values.GetPenDefaults(&v.width, &v.style, &v.line);
  values.GetBrushDefaults(&v.fillStyle, &v.transparent, &v.fill, &v.back);
  values.GetFigurePoints(&v.points);
  values.GetHandlePoints(&v.h1, &v.h2);
  return v;
}

// Loads pen, brush, points and handles with values that differ from those the tests enter, so it
// shows whether a value was kept or replaced.
ScnPropManC Fixture(std::vector<VPoint> points) {
  ScnPropManC values;
  const int width = 4, style = 2, line = 3;  // width 4 is not listed: an opened page shows 5
  values.SetPenDefaults(&width, &style, &line);
  const int fillStyle = 3, transparent = 1, fill = 6, back = 8;
  values.SetBrushDefaults(&fillStyle, &transparent, &fill, &back);
  values.SetFigurePoints(&points);
  const VPoint h1{30, 40}, h2{50, 60};
  values.SetHandlePoints(&h1, &h2);
  return values;
}

FigPropertySheetC* SheetOf(wxDialog* dialog) {
  // Uses EXPECT and not ASSERT, because a fatal assertion of GoogleTest returns without a value
  // and is allowed only in functions returning void.
  auto* sheet = dynamic_cast<FigPropertySheetC*>(dialog);
  EXPECT_NE(sheet, nullptr);
  return sheet;
}

// SetSelection() sends the page-change events, which ChangeSelection() would not. Which pages were
// shown matters, since a sheet stores choices from a page once it has been opened.
void ShowPage(FigPropertySheetC* sheet, int index) { sheet->GetBookCtrl()->SetSelection(index); }

// Supplies a shown frame as the parent of the dialogs and deletes it after each test.
class FigureDialogs : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(0, 0), wxSize(400, 300));
    frame_->Show();
    wxTheApp->Yield(true);
  }
  void TearDown() override {
    // Destroy() only queues the frame; handling the pending events then deletes it.
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  wxFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(FigureDialogs, TheRectangleSheetStoresItsPagesAfterOkAndNothingAfterCancel) {
  const ScnPropManC loaded = Fixture({{10, 20}, {110, 80}});
  // The same author actions, ended once with Cancel and once with OK.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // A fresh copy for each round, so nothing from the cancelled run can leak into the accepted
    // one.
    ScnPropManC current = loaded;
    std::vector<std::string> tabs;
    bool fillEnabled = true, backEnabled = true, lineEnabled = false;
    std::string title;
    // The first step answers the sheet. The second answers the palette dialog that the sheet opens
    // while its own step is still running.
    ModalSteps steps;
    steps.Then([&](wxDialog* dialog) {
      FigPropertySheetC* sheet = SheetOf(dialog);
      title = FromWx(sheet->GetTitle());
      wxBookCtrlBase* book = sheet->GetBookCtrl();
      for (size_t i = 0; i < book->GetPageCount(); ++i) tabs.push_back(FromWx(book->GetPageText(i)));
      wxWindow* general = book->GetPage(0);
      EXPECT_EQ(Selection(general, DlgFigpropGenfillC::ID_WIDTH), 2);  // 4 shows the first width not below: 5
      // Style 2 is shown as row 1 and fill style 3 as row 2: rows count from 0 and styles from 1.
      // Choosing row 4 below therefore stores style 5.
      EXPECT_EQ(Selection(general, DlgFigpropGenfillC::ID_STYLE), 1);
      EXPECT_EQ(Selection(general, DlgFigpropGenfillC::ID_FILL), 2);
      Choose(general, DlgFigpropGenfillC::ID_FILL, 7);  // "なし"
      Choose(general, DlgFigpropGenfillC::ID_STYLE, 4);
      // The colour page is opened after the fill was set to none, so that its buttons are read in
      // the state which that choice leads to.
      ShowPage(sheet, 2);
      wxWindow* colours = book->GetPage(2);
      lineEnabled = Enabled(colours, DlgFigpropColorC::ID_SET_LINE);
      fillEnabled = Enabled(colours, DlgFigpropColorC::ID_SET_FILL);
      backEnabled = Enabled(colours, DlgFigpropColorC::ID_SET_BACK);
      Click(colours, DlgFigpropColorC::ID_SET_LINE);  // runs the palette dialog (next step)
      ShowPage(sheet, 1);
      wxWindow* points = book->GetPage(1);
      EXPECT_EQ(TextOf(points, DlgFigpropPossglC::ID_END_X), "110");
      Type(points, DlgFigpropPossglC::ID_START_X, "15");
      Type(points, DlgFigpropPossglC::ID_END_Y, "");  // not a number: the end's y stays
      Click(sheet, ok ? wxID_OK : wxID_CANCEL);
    });
    steps.Then(ChoosePaletteIndex(20));
    FigPropertySheetC sheet(frame_, 3);
    EXPECT_EQ(sheet.DoModal(current), ok ? wxID_OK : wxID_CANCEL);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(title, Sjis("矩形"));
    EXPECT_EQ(tabs, (std::vector<std::string>{Sjis("一般"), Sjis("座標"), Sjis("配色")}));
    // With "なし" chosen the colour page disables both fill and background colour.
    EXPECT_TRUE(lineEnabled);
    EXPECT_FALSE(fillEnabled);
    EXPECT_FALSE(backEnabled);
    // The expected record starts from the loaded values and takes over only what was entered, so
    // all the rest, such as the handles and the back colour, must come back unchanged.
    FigureValues expected = Read(loaded);
    if (ok) {
      // Nobody chose 5: the page had no row for 4 and selected the next one, and OK stores the row
      // that is selected.
      expected.width = 5;
      expected.style = 5;
      // The last fill row, none, is stored as style 0 and not as its row number plus one.
      expected.fillStyle = 0;
      expected.line = 20;
      // Only the start's x was changed; the emptied field for the end's y keeps its 80.
      expected.points = {{15, 20}, {110, 80}};
    }
    EXPECT_EQ(Read(current), expected);
  }
}

TEST_F(FigureDialogs, ThePolylineSheetEditsItsPointListAndCancelKeepsTheLoadedPoints) {
  const ScnPropManC loaded = Fixture({{1, 2}, {3, 4}, {5, 6}});
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ScnPropManC current = loaded;
    ModalSteps steps;
    steps.Then([&](wxDialog* dialog) {
      FigPropertySheetC* sheet = SheetOf(dialog);
      wxBookCtrlBase* book = sheet->GetBookCtrl();
      ASSERT_EQ(book->GetPageCount(), 2u);
      // Opens the palette dialog at once, within this step; the second step answers it with index
      // 33.
      Click(book->GetPage(0), DlgFigpropGenlineC::ID_SET_COLOR);
      ShowPage(sheet, 1);
      wxWindow* page = book->GetPage(1);
      auto* list = dynamic_cast<wxListBox*>(page->FindWindow(DlgFigpropPosmltC::ID_LIST));
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->GetCount(), 3u);
      // On opening, the last row is selected while the fields show the first point, so the fields
      // do not follow the selection here.
      EXPECT_EQ(list->GetSelection(), 2);
      EXPECT_EQ(FromWx(list->GetString(0)), "X:   1   Y:   2");
      EXPECT_EQ(TextOf(page, DlgFigpropPosmltC::ID_X), "1");
      // Adding with the first row selected puts the point in front and then selects the last row.
      Choose(page, DlgFigpropPosmltC::ID_LIST, 0);
      Type(page, DlgFigpropPosmltC::ID_X, "70");
      Type(page, DlgFigpropPosmltC::ID_Y, "80");
      Click(page, DlgFigpropPosmltC::ID_ADD);
      EXPECT_EQ(list->GetCount(), 4u);
      EXPECT_EQ(list->GetSelection(), 3);
      EXPECT_EQ(FromWx(list->GetString(0)), "X:  70   Y:  80");
      // Removing the selected (last) point, then changing the new last row.
      Click(page, DlgFigpropPosmltC::ID_REMOVE);
      EXPECT_EQ(list->GetCount(), 3u);
      EXPECT_EQ(list->GetSelection(), 2);
      Type(page, DlgFigpropPosmltC::ID_X, "9");
      Type(page, DlgFigpropPosmltC::ID_Y, "");
      Click(page, DlgFigpropPosmltC::ID_CHANGE);  // y is no number: nothing changes
      EXPECT_EQ(FromWx(list->GetString(2)), "X:   3   Y:   4");
      // The 9 typed for x is still in its field after the refused change, so only y has to be
      // entered again before the second try.
      Type(page, DlgFigpropPosmltC::ID_Y, "10");
      Click(page, DlgFigpropPosmltC::ID_CHANGE);
      EXPECT_EQ(FromWx(list->GetString(2)), "X:   9   Y:  10");
      Click(sheet, ok ? wxID_OK : wxID_CANCEL);
    });
    steps.Then(ChoosePaletteIndex(33));
    FigPropertySheetC sheet(frame_, 2);
    EXPECT_EQ(sheet.DoModal(current), ok ? wxID_OK : wxID_CANCEL);
    EXPECT_TRUE(steps.done());
    FigureValues expected = Read(loaded);
    if (ok) {
      // As with the rectangle sheet, the loaded 4 has no row of its own and becomes 5 just because
      // the page was shown.
      expected.width = 5;  // the line page was shown: its width list's choice is taken
      expected.line = 33;
      // The list goes from (1,2) (3,4) (5,6) to (70,80) (1,2) (3,4) (5,6) by the addition, loses
      // (5,6) by the removal, and its last row (3,4) then becomes (9,10).
      expected.points = {{70, 80}, {1, 2}, {9, 10}};
    }
    EXPECT_EQ(Read(current), expected);
  }
}

TEST_F(FigureDialogs, TheArcSheetStoresPagesNeverOpenedUnchangedAndRunsThroughItsInterface) {
  // An arc needs only a start and an end; the third point is there to show what happens to a
  // surplus one.
  const ScnPropManC loaded = Fixture({{10, 20}, {110, 80}, {7, 7}});
  // Opened on the start and end page: the line page is never shown, so its width 4 stays.
  {
    ScnPropManC current = loaded;
    ModalSteps steps;
    steps.Then([&](wxDialog* dialog) {
      FigPropertySheetC* sheet = SheetOf(dialog);
      ASSERT_EQ(sheet->GetBookCtrl()->GetPageCount(), 3u);
      EXPECT_EQ(sheet->GetBookCtrl()->GetSelection(), 1);
      Click(sheet, wxID_OK);
    });
    // The last argument is the page the sheet opens on. Page 1 keeps the line page, page 0, from
    // ever being shown.
    FigPropertySheetC sheet(frame_, 8, 1);
    EXPECT_EQ(sheet.DoModal(current), wxID_OK);
    FigureValues expected = Read(loaded);
    expected.points = {{10, 20}, {110, 80}};  // the start and end page keeps exactly two points
    EXPECT_EQ(Read(current), expected);
  }
  // Through the layouts' interface: the handles edited, OK and Cancel.
  FigureDialogsC dialogs;
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    std::unique_ptr<DlgFigPropertyC> dialog = dialogs.MakeFigProperty();
    // The values are handed over before the dialog runs and fetched with GetData() afterwards, in
    // both rounds, so a cancelled run has to give back what was put in.
    dialog->SetData(8, loaded);
    ModalSteps steps;
    steps.Then([&](wxDialog* shown) {
      FigPropertySheetC* sheet = SheetOf(shown);
      EXPECT_EQ(FromWx(sheet->GetTitle()), Sjis("円弧"));
      ShowPage(sheet, 2);
      wxWindow* handles = sheet->GetBookCtrl()->GetPage(2);
      EXPECT_EQ(TextOf(handles, DlgFigpropHandleC::ID_H2_Y), "60");
      Type(handles, DlgFigpropHandleC::ID_H1_X, "35");
      Type(handles, DlgFigpropHandleC::ID_H2_Y, "65");
      Click(sheet, ok ? wxID_OK : wxID_CANCEL);
    });
    EXPECT_EQ(dialog->DoModal(frame_), ok ? platform::ui::IDOK : platform::ui::IDCANCEL);
    ScnPropManC out;
    dialog->GetData(out);
    FigureValues expected = Read(loaded);
    if (ok) {
      // Opened without a starting page, the sheet shows page 0 first, so this time the width turns
      // from 4 into 5.
      expected.width = 5;
      // The third point is dropped although the start and end page is not opened in this run.
      expected.points.resize(2);
      expected.h1 = {35, 40};
      expected.h2 = {50, 65};
    }
    EXPECT_EQ(Read(out), expected);
  }
}

TEST_F(FigureDialogs, TheDrawingFrameDialogNormalisesItsRectangleAndTakesTheColourAfterOk) {
  {
    IllustPropDlgC dialog(frame_);
    // Left 110 and right 10 are the wrong way round. The dialog shows them in order, as left 10
    // and width 100, with top 20 and bottom 70 as height 50.
    dialog.SetData(5, 0, 110, 20, 10, 70);  // right < left
    ModalSteps steps;
    steps.Then([&](wxDialog* shown) {
      EXPECT_EQ(TextOf(shown, IllustPropDlgC::ID_LEFT), "10");
      EXPECT_EQ(TextOf(shown, IllustPropDlgC::ID_WIDTH), "100");
      EXPECT_EQ(TextOf(shown, IllustPropDlgC::ID_HEIGHT), "50");
      EXPECT_TRUE(Enabled(shown, IllustPropDlgC::ID_CHANGE_COLOR));
      // The colour has to be chosen before the next line, since ticking the transparent box
      // disables this button.
      Click(shown, IllustPropDlgC::ID_CHANGE_COLOR);
      Tick(shown, IllustPropDlgC::ID_TRANSPARENT, true);
      EXPECT_FALSE(Enabled(shown, IllustPropDlgC::ID_CHANGE_COLOR));
      EXPECT_FALSE(Enabled(shown, IllustPropDlgC::ID_COLOR));
      Type(shown, IllustPropDlgC::ID_WIDTH, "");  // an empty width: right = left
      Type(shown, IllustPropDlgC::ID_HEIGHT, "-30");
      Click(shown, wxID_OK);
    });
    steps.Then(ChoosePaletteIndex(12));
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    int index = 0, transparent = 0;
    VRect rect;
    dialog.GetData(index, transparent, rect);
    // The chosen colour is returned even though the frame was made transparent afterwards; the two
    // values are independent.
    EXPECT_EQ(index, 12);
    EXPECT_EQ(transparent, 1);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 10);
    // The height of -30 is measured from the top at 20 and reaches -10. The two edges are then
    // swapped, giving -10 to 20.
    EXPECT_EQ(rect.top, -10);
    EXPECT_EQ(rect.bottom, 20);
  }
  // Through the interface: a transparent frame opens with its colour controls disabled; Cancel
  // gives back what was set.
  FigureDialogsC dialogs;
  std::unique_ptr<DlgPropIllustC> dialog = dialogs.MakePropIllust();
  dialog->SetData(7, 1, VRect{0, 0, 40, 30});
  ModalSteps steps;
  steps.Then([&](wxDialog* shown) {
    EXPECT_FALSE(Enabled(shown, IllustPropDlgC::ID_CHANGE_COLOR));
    Tick(shown, IllustPropDlgC::ID_TRANSPARENT, false);
    EXPECT_TRUE(Enabled(shown, IllustPropDlgC::ID_CHANGE_COLOR));
    // Changed before Cancel, so that the left edge of 0 checked below proves that the edit was
    // dropped.
    Type(shown, IllustPropDlgC::ID_LEFT, "99");
    Click(shown, wxID_CANCEL);
  });
  EXPECT_EQ(dialog->DoModal(frame_), platform::ui::IDCANCEL);
  int index = 0, flag = 0;
  VRect rect;
  dialog->GetData(index, flag, rect);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 40);
}

TEST_F(FigureDialogs, TheTextDialogShowsItsRecordAndGivesItBackAfterOk) {
  DrawTextRecordC record;
  record.font.faceName = "Sans";
  // Sizes are in tenths of a point: 240 is 24 points, and it is handed to the font dialog as
  // pointTenths 240.
  record.font.size = 240;
  record.font.bold = 1;
  record.font.textColor = TextColorRow(4).color;
  record.font.backFill = 1;
  record.font.backColor = TextColorRow(2).color;
  record.font.vertical = 1;
  // The record separates lines with CR LF and the text control with LF alone. The dialog converts
  // both ways, which the two text checks below cover.
  record.text = "ab\r\ncd";
  record.charSpacing = 2;
  record.lineSpacing = 3;
  record.x = 40;
  record.y = 50;

  std::vector<FontDialogStartC> fontDialogs;
  DrawTextDlgC dialog(frame_);
  dialog.SetData(&record);
  dialog.SetData(nullptr);  // nothing without a record
  auto family = [](const std::string& face) {
    platform::gfx::FontFamily f;
    f.face = face;
    return f;
  };
  // Two font lists for the two outcomes of the font button: one holds only "Sans", the other only
  // the default face. The record's face is set to "Missing" before either is used, so neither list
  // contains it.
  const FontListC neither({family("Sans")});
  const FontListC withGothic({family(DefaultFontFaceName())});
  // Stands in for the system's font dialog and notes how it was started. It answers with the face
  // Serif, 18 points, weight 700, italic and underlined; the weight of 700 comes back as bold 1.
  dialog.SetFontDialog([&](wxWindow*, const FontDialogStartC& start, FontDialogChoiceC& choice) {
    fontDialogs.push_back(start);
    choice = {"Serif", 180, 700, true, true};
    return true;
  });
  ModalSteps steps;
  steps.Then([&](wxDialog* shown) {
    EXPECT_EQ(Selection(shown, DrawTextDlgC::ID_TEXT_COLOR), 4);
    EXPECT_EQ(Selection(shown, DrawTextDlgC::ID_BACK_COLOR), 2);
    EXPECT_EQ(Selection(shown, DrawTextDlgC::ID_CHAR_SPACING), 2);
    EXPECT_EQ(Selection(shown, DrawTextDlgC::ID_LINE_SPACING), 3);
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(shown->FindWindow(DrawTextDlgC::ID_VERTICAL))->GetValue());
    EXPECT_FALSE(Enabled(shown, DrawTextDlgC::ID_DETAILS));
    EXPECT_EQ(TextOf(shown, DrawTextDlgC::ID_TEXT), "ab\ncd");
    const wxTextAttr style = dialog.textEdit()->GetDefaultStyle();
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(style.GetTextColour(), wxColour(GetRValue(record.font.textColor), GetGValue(record.font.textColor),
                                              GetBValue(record.font.textColor)));
    // The font button does nothing when neither the face nor "ＭＳ ゴシック" is installed.
    dialog.SetFontList(&neither);
    record.font.faceName = "Missing";
    // The record is loaded again while the dialog is open, and only its face differs from before.
    dialog.SetData(&record);
    Click(shown, DrawTextDlgC::ID_FONT);
    EXPECT_TRUE(fontDialogs.empty());
    // With "ＭＳ ゴシック" installed it opens on it; the underline it returns is not taken.
    dialog.SetFontList(&withGothic);
    Click(shown, DrawTextDlgC::ID_FONT);
    ASSERT_EQ(fontDialogs.size(), 1u);
    EXPECT_EQ(fontDialogs[0].face, DefaultFontFaceName());
    EXPECT_EQ(fontDialogs[0].weight, 700);
    EXPECT_EQ(fontDialogs[0].pointTenths, 240);
    Choose(shown, DrawTextDlgC::ID_TEXT_COLOR, 6);
    Choose(shown, DrawTextDlgC::ID_BACK_COLOR, kTextColorNone);
    Choose(shown, DrawTextDlgC::ID_CHAR_SPACING, 4);
    Tick(shown, DrawTextDlgC::ID_VERTICAL, false);
    Type(shown, DrawTextDlgC::ID_TEXT, "xy\nz");
    Click(shown, wxID_OK);
  });
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  DrawTextRecordC out;
  dialog.GetData(out);
  EXPECT_EQ(out.font.faceName, "Serif");
  EXPECT_EQ(out.font.size, 180);
  EXPECT_EQ(out.font.bold, 1);
  EXPECT_EQ(out.font.italic, 1);
  EXPECT_EQ(out.font.underline, 0);
  EXPECT_EQ(out.font.textColor, TextColorRow(6).color);
  EXPECT_EQ(out.font.backFill, 0);  // background "なし": fill 0 with white
  EXPECT_EQ(out.font.backColor, 0xFFFFFFu);
  EXPECT_EQ(out.font.vertical, 0);
  EXPECT_EQ(out.text, "xy\r\nz");
  EXPECT_EQ(out.charSpacing, 4);
  // Line spacing is left alone in the step and must return as loaded, beside the character
  // spacing, which was changed from 2 to 4.
  EXPECT_EQ(out.lineSpacing, 3);
  // The position is not edited in the step, and it passes through the dialog unchanged.
  EXPECT_EQ(out.x, 40);
  EXPECT_EQ(out.y, 50);

  // Through the interface: Cancel gives back what was set.
  FigureDialogsC dialogs;
  std::unique_ptr<DlgDrawTextC> text = dialogs.MakeDrawText();
  FONT_INFO font;
  font.size = 120;
  text->SetData("hello", font, 2);
  // The earlier step has been used up, so the same object takes a new one for the next dialog.
  steps.Then([&](wxDialog* shown) {
    EXPECT_EQ(Selection(shown, DrawTextDlgC::ID_LINE_SPACING), 2);
    Type(shown, DrawTextDlgC::ID_TEXT, "changed");
    Click(shown, wxID_CANCEL);
  });
  EXPECT_EQ(text->DoModal(frame_), platform::ui::IDCANCEL);
  std::string got;
  FONT_INFO gotFont;
  int spacing = -1;
  text->GetData(got, gotFont, spacing);
  EXPECT_EQ(got, "hello");
  EXPECT_EQ(spacing, 2);
  EXPECT_EQ(gotFont.size, 120);
}

TEST_F(FigureDialogs, TheStackingOrderDialogMovesTheSelectedObject) {
  LayerOrderDlgC dialog(frame_);
  // The names are given from the bottom object upwards and the list shows the top one first, so
  // "c" is row 0 and the selected object 0, "a", is row 2.
  dialog.SetObjectList({"a", "b", "c"}, Sjis("描画の重なり順変更"), 0);
  EXPECT_EQ(FromWx(dialog.GetTitle()), Sjis("描画の重なり順変更"));
  ModalSteps steps;
  steps.Then([&](wxDialog* shown) {
    wxListBox* list = dialog.list();
    EXPECT_EQ(FromWx(list->GetString(0)), "c");
    EXPECT_EQ(list->GetSelection(), 2);  // the bottom object is the last row, selected
    Click(shown, LayerOrderDlgC::ID_TOP);
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(FromWx(list->GetString(0)), "a");
    Click(shown, LayerOrderDlgC::ID_UP);  // on the top: nothing
    EXPECT_EQ(list->GetSelection(), 0);
    Click(shown, wxID_OK);
  });
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  // Starts with a value that is no valid index, so the check also shows that the old contents are
  // replaced and not added to.
  std::vector<int> order{9};
  dialog.GetObjectOrder(order);
  // After the move the rows read a, c, b from the top. Read from the bottom, with the numbers the
  // objects came with, that is 1, 2, 0.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));

  // Through the interface: the caption stays without one, and Cancel gives no order.
  std::unique_ptr<DlgChgLayerC> chooser = MakeLayerOrderDialog();
  // An index of -1 selects nothing, which the list reports as wxNOT_FOUND.
  chooser->SetData({"x", "y"}, -1);
  steps.Then([&](wxDialog* shown) {
    EXPECT_EQ(FromWx(shown->GetTitle()), Sjis("重なり順変更"));
    EXPECT_EQ(Selection(shown, LayerOrderDlgC::ID_LIST), wxNOT_FOUND);
    Choose(shown, LayerOrderDlgC::ID_LIST, 1);
    Click(shown, LayerOrderDlgC::ID_BOTTOM);
    Click(shown, wxID_CANCEL);
  });
  EXPECT_EQ(chooser->DoModal(frame_), platform::ui::IDCANCEL);
  // An empty order is how a caller can tell Cancel from an accepted order that happens to be
  // unchanged.
  EXPECT_TRUE(chooser->GetOrder().empty());
}

TEST_F(FigureDialogs, TheFrameRectangleDialogTakesANegativeWidthAsSpanningLeftwards) {
  FrameRectDlgC dialog(frame_);
  // Given with its corners swapped: 100 to 40 is shown as left 40 and width 60.
  dialog.SetFrameRect(100, 80, 40, 20);
  ModalSteps steps;
  steps.Then([&](wxDialog* shown) {
    EXPECT_EQ(TextOf(shown, FrameRectDlgC::ID_LEFT), "40");
    EXPECT_EQ(TextOf(shown, FrameRectDlgC::ID_WIDTH), "60");
    Type(shown, FrameRectDlgC::ID_LEFT, "100");
    Type(shown, FrameRectDlgC::ID_WIDTH, "-20");
    Type(shown, FrameRectDlgC::ID_HEIGHT, "abc");  // not a number: 0
    Click(shown, wxID_OK);
  });
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  VRect rect;
  dialog.GetFrameRect(rect);
  // Left 100 with width -20 gives 100 and 80, which are then put in order. The unreadable height
  // counts as 0, so bottom equals top at 20.
  EXPECT_EQ(rect.left, 80);
  EXPECT_EQ(rect.right, 100);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.bottom, 20);

  // The program's maker, as the text layout finds it once the dialogs are installed.
  InstallFigureDialogs();
  EXPECT_NE(GetIllustDialogs(), nullptr);
  EXPECT_NE(GetAnswerDialogs(), nullptr);
  // The setter returns the maker that was installed before, so the maker is read by setting a null
  // one; the line after next puts it back.
  FrameRectDialogMaker maker = SetFrameRectDialogMaker(nullptr);
  ASSERT_TRUE(static_cast<bool>(maker));
  SetFrameRectDialogMaker(maker);
  std::unique_ptr<DlgEditFrameRectC> made = maker();
  made->SetData(VRect{1, 2, 3, 4});
  steps.Then([](wxDialog* shown) {
    // The new left edge is dropped by Cancel, so GetData() must still give the 1 that was set.
    Type(shown, FrameRectDlgC::ID_LEFT, "50");
    Click(shown, wxID_CANCEL);
  });
  EXPECT_EQ(made->DoModal(frame_), platform::ui::IDCANCEL);
  EXPECT_EQ(made->GetData().left, 1);
  // The makers are installed for the whole program, so they are removed again before the next
  // test, and the checks after this confirm that all three are gone.
  RemoveFigureDialogs();
  EXPECT_EQ(GetIllustDialogs(), nullptr);
  EXPECT_EQ(GetAnswerDialogs(), nullptr);
  EXPECT_FALSE(static_cast<bool>(SetFrameRectDialogMaker(nullptr)));
}

TEST_F(FigureDialogs, ThePositionDialogKeepsItselfOpenWhileAFieldIsBelowItsLimit) {
  platform::ui::RecordingMessageUi boxes;
  // The earlier message handler is kept because boxes is a local of this test; it is set again as
  // soon as the dialog has closed.
  platform::ui::MessageUi* previous = platform::ui::SetMessageUi(&boxes);
  PositionDlgC dialog(frame_);
  // The limits stand in the order x, y, width, height: a corner may be 0, while a size has to be
  // at least 1.
  const int limits[4] = {0, 0, 1, 1};
  // The two flags at the end say whether width and height can be edited; here only the width can.
  dialog.SetData(5, 6, 2, 3, limits, true, false);
  bool stayedOpen = false;
  std::string focused;
  ModalSteps steps;
  steps.Then([&](wxDialog* shown) {
    EXPECT_TRUE(Enabled(shown, PositionDlgC::ID_WIDTH));
    EXPECT_FALSE(Enabled(shown, PositionDlgC::ID_HEIGHT));
    EXPECT_EQ(TextOf(shown, PositionDlgC::ID_Y), "6");
    // An empty field is refused even though the limit is 0, so it is not read as 0, which would
    // have passed.
    Type(shown, PositionDlgC::ID_X, "");
    Click(shown, wxID_OK);
    // Read between the presses of OK, while the refused value still holds the modal loop open.
    stayedOpen = shown->IsModal();
    Type(shown, PositionDlgC::ID_X, Sjis("１２"));  // full-width digits are read
    Type(shown, PositionDlgC::ID_WIDTH, "0");        // below its limit 1
    Click(shown, wxID_OK);
    Type(shown, PositionDlgC::ID_WIDTH, "4");
    Type(shown, PositionDlgC::ID_HEIGHT, "");  // not editable: not checked
    Click(shown, wxID_OK);
  });
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  platform::ui::SetMessageUi(previous);
  EXPECT_TRUE(stayedOpen);
  // Three presses of OK and two boxes: the empty x names limit 0, the width of 0 names limit 1,
  // and the third press passes.
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].caption, Sjis("確認"));
  EXPECT_EQ(boxes.boxes()[0].text, Sjis("0以上の値を指定してください。"));
  EXPECT_EQ(boxes.boxes()[1].text, Sjis("1以上の値を指定してください。"));
  int x = 0, y = 0, width = 0, height = 0;
  dialog.GetData(x, y, width, height);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(width, 4);
  // The height field was emptied, but it is not editable, so the value given at the start comes
  // back.
  EXPECT_EQ(height, 3);

  // Through the answer layouts' interface: the corner from 0, the columns from 1, rows not shown.
  FigureDialogsC dialogs;
  std::unique_ptr<DlgEditPositionC> position = dialogs.MakeEditPosition();
  int columns = 2;
  // A null pointer for the rows means that they are not edited, so their field is disabled; the
  // columns are passed by pointer and can be.
  position->SetData(VPoint{7, 8}, &columns, nullptr);
  steps.Then([&](wxDialog* shown) {
    EXPECT_FALSE(Enabled(shown, PositionDlgC::ID_HEIGHT));
    Type(shown, PositionDlgC::ID_X, "70");
    Type(shown, PositionDlgC::ID_WIDTH, "5");
    Click(shown, wxID_OK);
  });
  EXPECT_EQ(position->DoModal(frame_), platform::ui::IDOK);
  VPoint corner;
  // Not a value the dialog could have returned. It has to survive GetData(), because no rows were
  // handed in, even though a pointer for them is given this time.
  int rows = 99;
  position->GetData(corner, &columns, &rows);
  EXPECT_EQ(corner, (VPoint{70, 8}));
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(rows, 99);
}
