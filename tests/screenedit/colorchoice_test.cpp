// The colour choosers' rules: which palette colours their swatches show, what a press in a pop-up
// hits, what each choice answers, and the modal dialog's palette index with its user colour.
#include "screenedit/colorchoice.h"

#include <gtest/gtest.h>

#include "core/screendefaults.h"

namespace {

// Puts user colour 1 back however a test ends: the palette is shared by the whole process.
class UserColorGuard {
 public:
  // Palette index 50 and custom colour number 1 name the same slot: the value is read through one
  // numbering and put back through the other.
  UserColorGuard() : saved_(ScnPropManC::GetColor(50)) {}
  ~UserColorGuard() { ScnPropManC::SetCustomColor(1, saved_); }

 private:
  COLORREF saved_;
};

// Stands in for the platform's colour dialog. Each call records the start colour it was given, and
// on a cancel (ok false) it leaves chosen as it was. The lambda copies the starts pointer, not the
// vector, so the vector must outlive the returned dialog.
PlatformColorDialog Scripted(bool ok, COLORREF answer, std::vector<COLORREF>* starts) {
  return [=](COLORREF start, COLORREF& chosen) {
    starts->push_back(start);
    if (ok) chosen = answer;
    return ok;
  };
}

TEST(ColorChoosers, SwatchesShowThePaletteAndTheBasicColors) {
  const std::vector<COLORREF> palette = PaletteSwatchColors();
  ASSERT_EQ(palette.size(), 48u);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(palette[i], ScnPropManC::GetColor(i)) << i;
  // A few entries as the palette's table has them: first, the one that is not black, last.
  EXPECT_EQ(palette[0], RGB(128, 128, 255));
  EXPECT_EQ(palette[33], RGB(10, 0, 0));
  EXPECT_EQ(palette[47], RGB(255, 255, 255));
  const std::vector<COLORREF> basic = BasicSwatchColors();
  ASSERT_EQ(basic.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(basic[i], ScnPropManC::GetBasicColor(i)) << i;
  EXPECT_EQ(basic[1], RGB(128, 0, 0));
  EXPECT_EQ(basic[15], RGB(255, 255, 255));
}

// The right and bottom edges of the pop-up are exclusive: in a layout 100 wide and 80 high, x =
// 100 and y = 80 are already outside. A point within the size but in none of the rectangles, such
// as (80, 10), is background.
TEST(ColorChoosers, APressHitsSwatchesFirstThenOtherThenNone) {
  PopupLayoutC layout;
  layout.size = {100, 80};
  layout.swatches = {{0, 0, 20, 20}, {20, 0, 40, 20}};
  layout.other = {0, 40, 60, 60};
  layout.none = {0, 60, 60, 80};
  struct Case {
    const char* name;
    bool has_none;
    VPoint point;
    PopupHitC::Kind kind;
    int swatch;
  } cases[] = {
      {"first swatch", true, {5, 5}, PopupHitC::kSwatch, 0},
      {"second swatch", true, {25, 19}, PopupHitC::kSwatch, 1},
      {"other", true, {10, 45}, PopupHitC::kOther, -1},
      {"none when shown", true, {10, 65}, PopupHitC::kNone, -1},
      {"hidden none is never hit", false, {10, 65}, PopupHitC::kBackground, -1},
      {"background", true, {80, 10}, PopupHitC::kBackground, -1},
      {"left of the pop-up", true, {-1, 10}, PopupHitC::kOutside, -1},
      {"right of the pop-up", true, {100, 10}, PopupHitC::kOutside, -1},
      {"below the pop-up", true, {10, 80}, PopupHitC::kOutside, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The none rectangle stays filled in for every row, so the flag alone decides: (10, 65) is
    // kNone with it and kBackground without it.
    layout.hasNone = c.has_none;
    const PopupHitC hit = HitTestPopup(layout, c.point);
    EXPECT_EQ(hit.kind, c.kind);
    EXPECT_EQ(hit.swatch, c.swatch);
  }
}

TEST(ColorChoosers, LineFillPaletteChoices) {
  struct Case {
    const char* name;
    int swatch;  // -1: "その他..."
    bool right;
    bool dialog_ok;
    PopupEnd end;
    COLORREF color;
    bool left;
    // Black for the left button and white for the right one. The swatch rows run no dialog, so
    // their 0 is not compared.
    COLORREF start;  // the colour dialog's start, when it runs
  } cases[] = {
      {"left click on swatch 3", 3, false, false, PopupEnd::kChosen, RGB(0, 0, 128), true, 0},
      {"right click on swatch 5 sets the fill", 5, true, false, PopupEnd::kChosen, RGB(0, 0, 0), false, 0},
      {"other with the left button", -1, false, true, PopupEnd::kChosen, RGB(1, 2, 3), true, 0x000000},
      {"other with the right button", -1, true, true, PopupEnd::kChosen, RGB(1, 2, 3), false, 0xFFFFFF},
      {"other cancelled stays open", -1, false, false, PopupEnd::kOpen, 0x000000, true, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineFillPaletteC palette;
    std::vector<COLORREF> starts;
    // Each row has a new palette and an empty starts list, so one recorded start means the dialog
    // ran exactly once in that row.
    const PopupEnd end = c.swatch >= 0 ? palette.ChooseSwatch(c.swatch, c.right)
                                       : palette.ChooseOther(c.right, Scripted(c.dialog_ok, RGB(1, 2, 3), &starts));
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(palette.color(), c.color);
    EXPECT_EQ(palette.leftButton(), c.left);
    if (c.swatch < 0) {
      ASSERT_EQ(starts.size(), 1u);
      EXPECT_EQ(starts[0], c.start);
    }
  }
  LineFillPaletteC palette;
  // An index of 48 is refused without ending the pop-up.
  EXPECT_EQ(palette.ChooseSwatch(48, false), PopupEnd::kOpen);
}

TEST(ColorChoosers, TextPaletteChoices) {
  std::vector<COLORREF> starts;
  {
    // The constructor's flag says whether "none" may be chosen. With false, ChooseNone leaves the
    // pop-up open and none() stays false.
    TextColorPaletteC palette(true);
    EXPECT_EQ(palette.ChooseSwatch(9), PopupEnd::kChosen);
    EXPECT_FALSE(palette.none());
    EXPECT_EQ(palette.color(), RGB(255, 0, 0));
  }
  {
    TextColorPaletteC palette(true);
    EXPECT_EQ(palette.ChooseNone(), PopupEnd::kChosen);
    EXPECT_TRUE(palette.none());
    // After "none" the colour still reads kStart, so a caller has to ask none() before using
    // color().
    EXPECT_EQ(palette.color(), TextColorPaletteC::kStart);
  }
  {
    TextColorPaletteC palette(false);
    EXPECT_EQ(palette.ChooseNone(), PopupEnd::kOpen);
    EXPECT_FALSE(palette.none());
  }
  {
    TextColorPaletteC palette(true);
    // A cancelled dialog leaves the palette usable: the second call on the same object succeeds,
    // and both dialogs start from 0.
    EXPECT_EQ(palette.ChooseOther(Scripted(false, 0, &starts)), PopupEnd::kOpen);
    EXPECT_EQ(palette.ChooseOther(Scripted(true, RGB(9, 8, 7), &starts)), PopupEnd::kChosen);
    EXPECT_FALSE(palette.none());
    EXPECT_EQ(palette.color(), RGB(9, 8, 7));
    EXPECT_EQ(starts, (std::vector<COLORREF>{0, 0}));
  }
}

TEST(ColorChoosers, SelectColorIndexIsTakenOnlyInsideThePalette) {
  struct Case {
    int index;
    int expected;
  } cases[] = {{7, 7}, {0, 0}, {50, 50}, {51, 12}, {-1, 12}, {1000, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    SelectColorChoiceC choice;
    // A known index is set first, so a refused one shows as 12 still being there. The accepted
    // range is 0 to 50 with both ends included; 51 and -1 change nothing.
    choice.SetColorIndex(12);
    choice.SetColorIndex(c.index);
    EXPECT_EQ(choice.GetColorIndex(), c.expected);
  }
  SelectColorChoiceC choice;
  EXPECT_TRUE(choice.ChooseSwatch(47));
  EXPECT_EQ(choice.GetColorIndex(), 47);
  // ChooseSwatch has a tighter range than SetColorIndex: it stops at 47, the last palette swatch,
  // while SetColorIndex also takes 50.
  EXPECT_FALSE(choice.ChooseSwatch(48));
  EXPECT_EQ(choice.GetColorIndex(), 47);
}

TEST(ColorChoosers, OtherStoresUserColorOneWhichStaysAfterCancel) {
  // Must be built before the next line overwrites the slot, or it would save the test's white
  // instead of the earlier colour.
  UserColorGuard guard;
  ScnPropManC::SetCustomColor(1, RGB(255, 255, 255));
  std::vector<COLORREF> starts;
  {
    SelectColorChoiceC choice;
    choice.SetColorIndex(3);
    // A cancelled colour dialog touches neither the index nor the shared user colour, which still
    // holds the white set above.
    EXPECT_FALSE(choice.ChooseOther(Scripted(false, 0, &starts)));
    EXPECT_EQ(choice.GetColorIndex(), 3);
    EXPECT_EQ(ScnPropManC::GetColor(50), RGB(255, 255, 255));
    EXPECT_TRUE(choice.ChooseOther(Scripted(true, RGB(12, 34, 56), &starts)));
    // Accepting does two things: the colour is written to user colour 1, and the index moves from
    // 3 to that slot, 50.
    EXPECT_EQ(choice.GetColorIndex(), 50);
    // The dialog started at the chosen entry's colour both times.
    EXPECT_EQ(starts, (std::vector<COLORREF>{ScnPropManC::GetColor(3), ScnPropManC::GetColor(3)}));
    // The dialog is then cancelled: its choice is dropped, the user colour is not.
  }
  // The choice object is gone by now, so the colour can come only from the process-wide palette.
  EXPECT_EQ(ScnPropManC::GetColor(50), RGB(12, 34, 56));
  EXPECT_EQ(ScnPropManC::FindColorIndex(RGB(12, 34, 56)), 50);
}

}  // namespace
