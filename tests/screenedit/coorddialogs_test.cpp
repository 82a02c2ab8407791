// The rules of the coordinate, stacking-order and drawing-frame dialogs without a window: the
// rectangle shown and taken back, the position dialog's limit check, the stacking moves, and the
// text dialog's OK record and font button.
#include <gtest/gtest.h>

#include <climits>

#include "core/fontlist.h"
#include "platform/text/cp932.h"
#include "screenedit/dlgbase.h"
#include "screenedit/drawframe.h"
#include "screenedit/framerect.h"
#include "screenedit/layerorder.h"

namespace {

using platform::text::Sjis;

}  // namespace

// Covers both directions between a rectangle's edges and the dialog's left, top, width and height.
// For example, edges 110 and 10 give left 10 and width 100, the same as 10 and 110.
TEST(FrameRectRules, TheRectangleIsShownNormalisedAndTakenBackNormalised) {
  const struct {
    VRect rect;
    RectFieldsC fields;
  } shown[] = {
      {{10, 20, 110, 70}, {10, 20, 100, 50}},
      {{110, 20, 10, 70}, {10, 20, 100, 50}},  // right < left: the width is never negative
      {{10, 70, 110, 20}, {10, 20, 100, 50}},
      {{-30, -40, -10, -5}, {-30, -40, 20, 35}},
      {{INT_MIN, 0, INT_MAX, 0}, {INT_MIN, 0, INT_MAX, 0}},  // held within int
  };
  // In the last row the true width, INT_MAX - INT_MIN, does not fit in an int and is shown as
  // INT_MAX, so the real extent cannot be recovered from the fields.
  for (const auto& row : shown) {
    SCOPED_TRACE(testing::Message() << row.rect.left << "," << row.rect.right);
    EXPECT_EQ(RectToFields(row.rect), row.fields);
  }

  // A negative size moves the near edge instead of giving a reversed rectangle: top 50 with height
  // -60 gives 50 - 60 = -10, so the result runs from -10 to 50. Sums beyond the int range stop at
  // its end, as INT_MAX + 10 does.
  const struct {
    RectFieldsC fields;
    VRect rect;
  } taken[] = {
      {{10, 20, 100, 50}, {10, 20, 110, 70}},
      {{100, 20, -20, 50}, {80, 20, 100, 70}},  // width -20 spans from left - 20 to left
      {{100, 50, 30, -60}, {100, -10, 130, 50}},
      {{100, 50, 0, 0}, {100, 50, 100, 50}},  // an empty width reads 0: right = left
      {{INT_MAX, 0, 10, 0}, {INT_MAX, 0, INT_MAX, 0}},
      {{INT_MIN, 0, -10, 0}, {INT_MIN, 0, INT_MIN, 0}},
  };
  for (const auto& row : taken) {
    SCOPED_TRACE(testing::Message() << row.fields.left << "," << row.fields.width);
    const VRect rect = RectFromFields(row.fields);
    EXPECT_EQ(rect.left, row.rect.left);
    EXPECT_EQ(rect.top, row.rect.top);
    EXPECT_EQ(rect.right, row.rect.right);
    EXPECT_EQ(rect.bottom, row.rect.bottom);
  }
}

TEST(FrameRectRules, NumbersReadFromEditTexts) {
  const struct {
    const char* text;
    // What ReadSignedNumber gives. Unusable text reads as 0, so the result alone cannot tell "abc"
    // from a typed zero.
    int signedValue;
    // What ReadWholeNumber gives. It returns no value for empty, partly numeric or overflowing
    // text, so a caller can tell bad input from 0.
    std::optional<int> whole;
  } rows[] = {
      {"", 0, std::nullopt},
      {"12", 12, 12},
      {"-20", -20, -20},
      {"abc", 0, std::nullopt},
      {"1x", 0, std::nullopt},
      {"99999999999", 0, std::nullopt},
      {"１２", 0, 12},  // full-width digits: whole numbers only
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadSignedNumber(Sjis(row.text)), row.signedValue);
    EXPECT_EQ(ReadWholeNumber(Sjis(row.text)), row.whole);
  }
}

// The check walks the fields in order and stops at the first that fails, returning its index, or
// -1 when all pass. An editable field fails when its text is no number or the number is below its
// limit; kNoLowerLimit drops the second condition but not the first.
TEST(PositionRules, FieldsAreCheckedInOrderAgainstTheirLimits) {
  using Fields = std::array<PositionFieldC, kPositionFieldCount>;
  const struct {
    const char* name;
    Fields fields;
    int failed;
    // Numbers are stored as the fields pass. With "5", "6", "0", "4" and limits 0, 0, 1, 1 the
    // third fails, so 5 and 6 are stored and the fourth is not reached although it is valid.
    std::array<int, 4> values;
  } rows[] = {
      {"all pass", {{{"10", 0}, {"20", 0}, {"3", 1}, {"4", 1}}}, -1, {10, 20, 3, 4}},
      {"empty x below limit 0", {{{"", 0}, {"20", 0}, {"3", 1}, {"4", 1}}}, 0, {-1, -1, -1, -1}},
      {"no limit takes any number", {{{"0", kNoLowerLimit}, {"7", kNoLowerLimit}, {"", 1, false}, {"", 1, false}}},
       -1, {0, 7, -1, -1}},
      {"empty without a limit still fails", {{{"5", 0}, {"", kNoLowerLimit}, {"3", 1}, {"4", 1}}}, 1, {5, -1, -1, -1}},
      {"width below its limit", {{{"5", 0}, {"6", 0}, {"0", 1}, {"4", 1}}}, 2, {5, 6, -1, -1}},
      {"width not editable is skipped", {{{"5", 0}, {"6", 0}, {"0", 1, false}, {"x", 1}}}, 3, {5, 6, -1, -1}},
      {"full-width digits", {{{"１０", 0}, {"2", 0}, {"3", 1}, {"４", 1}}}, -1, {10, 2, 3, 4}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Fields fields = row.fields;
    // The row is const, so its copy is re-encoded. The full-width digits have to arrive in the
    // encoding that the number reader expects.
    for (PositionFieldC& field : fields) field.text = Sjis(field.text.c_str());
    // Filled with -1 beforehand, so an entry that was skipped or not reached can be told from one
    // that was written.
    std::array<int, 4> values{-1, -1, -1, -1};
    EXPECT_EQ(CheckPositionFields(fields, values), row.failed);
    EXPECT_EQ(values, row.values);
  }
  EXPECT_EQ(LimitMessageParameter(0), "0");
  EXPECT_EQ(LimitMessageParameter(-5), "-5");
  EXPECT_STREQ(kBelowLimitMessage, "MID_InputNumber_badData_GE");
}

// Two orders run against each other here: SetObjectList and GetObjectOrder go from bottom to top,
// the rows from top to bottom. With n objects in their first order, object i is in row n - 1 - i.
TEST(LayerOrderRules, TheListShowsTheTopFirstAndTheMovesShiftTheOthers) {
  LayerOrderC order;
  order.SetObjectList({"a", "b", "c"}, 0);
  EXPECT_EQ(order.RowTexts(), (StringList{"c", "b", "a"}));
  EXPECT_EQ(order.CurrentRow(), 2);  // the bottom object is the last row
  EXPECT_EQ(order.GetObjectOrder(), (std::vector<int>{0, 1, 2}));

  // The bottom of three to the top.
  EXPECT_EQ(order.Move(2, LayerMove::kTop), 0);
  EXPECT_EQ(order.RowTexts(), (StringList{"a", "c", "b"}));
  // The entries are indexes into the list first given, listed from the new bottom up: b (1), c
  // (2), then a (0) on top.
  EXPECT_EQ(order.GetObjectOrder(), (std::vector<int>{1, 2, 0}));

  const struct {
    const char* name;
    int row;
    LayerMove move;
    // The row where the moved object ends up, or -1 when nothing moved.
    int newRow;
    std::vector<int> order;
  } rows[] = {
      {"up on the top does nothing", 0, LayerMove::kUp, -1, {0, 1, 2, 3}},
      {"top on the top does nothing", 0, LayerMove::kTop, -1, {0, 1, 2, 3}},
      {"down on the bottom does nothing", 3, LayerMove::kDown, -1, {0, 1, 2, 3}},
      {"bottom on the bottom does nothing", 3, LayerMove::kBottom, -1, {0, 1, 2, 3}},
      {"no row selected", -1, LayerMove::kTop, -1, {0, 1, 2, 3}},
      {"a row outside the list", 4, LayerMove::kBottom, -1, {0, 1, 2, 3}},
      {"up one", 2, LayerMove::kUp, 1, {0, 2, 1, 3}},
      {"down one", 0, LayerMove::kDown, 1, {0, 1, 3, 2}},
      {"the top to the bottom", 0, LayerMove::kBottom, 3, {3, 0, 1, 2}},
      {"the second to the top", 2, LayerMove::kTop, 0, {0, 2, 3, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LayerOrderC four;
    four.SetObjectList({"a", "b", "c", "d"}, -1);
    EXPECT_EQ(four.CurrentRow(), -1);
    // Move works on the row passed in, not on the current row, which is -1 here. For "up one" the
    // rows are d, c, b, a; row 2 is b, which changes places with c, and from the bottom up that
    // reads 0, 2, 1, 3.
    EXPECT_EQ(four.Move(row.row, row.move), row.newRow);
    EXPECT_EQ(four.GetObjectOrder(), row.order);
  }

  LayerOrderC empty;
  empty.SetObjectList({}, 0);
  EXPECT_EQ(empty.Move(0, LayerMove::kTop), -1);
  EXPECT_TRUE(empty.GetObjectOrder().empty());
}

TEST(DrawTextRules, OkTakesTheControlsIntoTheRecord) {
  // Each field holds a value that differs from what the controls would normally put there, so a
  // kept field can be told from an overwritten one.
  DrawTextRecordC start;
  start.font.textColor = RGB(1, 2, 3);
  start.font.backFill = 1;
  start.font.backColor = RGB(4, 5, 6);
  start.font.bold = 1;
  start.font.size = 240;
  start.x = 17;
  start.y = -3;

  // The dialog's controls but its text, which every row sets to "x". (A row holding the text's
  // string made GCC 12 at -O3 report the strings of the table as maybe used uninitialized.)
  struct Choices {
    bool vertical, underline;
    // Rows as selected in the lists, -1 for no selection. The spacing rows serve directly as
    // spacing values, held to 0 to 4, so 9 becomes 4 and -2 becomes 0.
    int charSpacingRow, lineSpacingRow, textColorRow, backColorRow;
  };
  const struct {
    const char* name;
    Choices choices;
    COLORREF text;
    int backFill;
    COLORREF back;
    int charSpacing, lineSpacing;
  } rows[] = {
      {"background none gives fill 0 with white", {false, false, 1, 2, 0, kTextColorNone},
       TextColorRow(0).color, 0, 0xFFFFFF, 1, 2},
      {"a background colour", {true, true, 4, 0, 3, 5}, TextColorRow(3).color, 1, TextColorRow(5).color, 4, 0},
      {"nothing selected keeps the colours", {false, false, 0, 0, -1, -1}, RGB(1, 2, 3), 1, RGB(4, 5, 6), 0, 0},
      {"spacings held within 0 to 4", {false, false, 9, -2, -1, -1}, RGB(1, 2, 3), 1, RGB(4, 5, 6), 4, 0},
      {"no text colour row past the table", {false, false, 0, 0, kTextColorNone, -1}, RGB(1, 2, 3), 1,
       RGB(4, 5, 6), 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DrawTextControlsC controls;
    controls.vertical = row.choices.vertical;
    controls.underline = row.choices.underline;
    controls.charSpacingRow = row.choices.charSpacingRow;
    controls.lineSpacingRow = row.choices.lineSpacingRow;
    controls.textColorRow = row.choices.textColorRow;
    controls.backColorRow = row.choices.backColorRow;
    controls.text = "x";
    DrawTextRecordC record = start;
    // The "none" row means different things to the two colours. As a background it clears the fill
    // and stores white; as a text colour it is ignored and the record's colour stays. A row of -1
    // leaves either colour alone, and the fill flag with it.
    TakeDrawTextControls(controls, record);
    EXPECT_EQ(record.font.vertical, controls.vertical ? 1 : 0);
    EXPECT_EQ(record.font.underline, controls.underline ? 1 : 0);
    EXPECT_EQ(record.font.textColor, row.text);
    EXPECT_EQ(record.font.backFill, row.backFill);
    EXPECT_EQ(record.font.backColor, row.back);
    EXPECT_EQ(record.charSpacing, row.charSpacing);
    EXPECT_EQ(record.lineSpacing, row.lineSpacing);
    EXPECT_EQ(record.text, "x");
    // What the dialog does not show passes through.
    EXPECT_EQ(record.font.bold, 1);
    EXPECT_EQ(record.font.size, 240);
    EXPECT_EQ(record.x, 17);
    EXPECT_EQ(record.y, -3);
  }
}

TEST(DrawTextRules, TheFontButtonsFaceAndWhatTheFontDialogGivesBack) {
  using platform::gfx::FontFamily;
  auto family = [](const std::string& face) {
    FontFamily f;
    f.face = face;
    return f;
  };
  const std::string gothic = DefaultFontFaceName();
  const FontListC both({family(gothic), family(Sjis("ＭＳ 明朝")), family("Sans")});
  const FontListC onlyGothic({family(gothic)});
  const FontListC neither({family("Sans")});
  // GetFaceName may give null, and building a std::string from null is undefined, so a missing
  // face is turned into a marker text.
  auto faceAt = [](const FontListC& list, int index) {
    const char* name = list.GetFaceName(index);
    return name != nullptr ? std::string(name) : std::string("<none>");
  };
  EXPECT_EQ(faceAt(both, FontDialogFaceIndex(both, Sjis("ＭＳ 明朝"))), Sjis("ＭＳ 明朝"));
  // A face that is not in the list falls back to the default face. When that is missing too, the
  // index is -1, and the caller has to handle it.
  EXPECT_EQ(faceAt(onlyGothic, FontDialogFaceIndex(onlyGothic, "Missing")), gothic);
  EXPECT_EQ(FontDialogFaceIndex(neither, "Missing"), -1);
  EXPECT_EQ(FontDialogFaceIndex(neither, gothic), -1);

  FONT_INFO font;
  font.bold = 1;
  font.italic = 0;
  font.underline = 1;
  font.size = 120;
  const FontDialogStartC start = FontDialogStart(gothic, font, 16);
  EXPECT_EQ(start.face, gothic);
  EXPECT_EQ(start.height, 16);
  // The record's bold flag becomes weight 700 for the font dialog, while the size of 120 passes
  // through unchanged as tenths of a point.
  EXPECT_EQ(start.weight, 700);
  EXPECT_FALSE(start.italic);
  EXPECT_TRUE(start.underline);
  EXPECT_EQ(start.pointTenths, 120);

  // The underline the font dialog returns is never taken; weight 700 alone is bold.
  const struct {
    int weight;
    bool underline;
    int bold;
  } rows[] = {{700, false, 1}, {400, true, 0}, {600, true, 0}, {800, false, 0}};
  // Every row returns italic as true against a record that has it off, and underline as true or
  // false against a record that has it on. Italic must therefore change while underline stays.
  // Weights 600 and 800 both clear bold, so the test is for exactly 700, not for a threshold.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.weight);
    FONT_INFO chosen = font;
    TakeFontDialogChoice({"Sans", 180, row.weight, true, row.underline}, chosen);
    EXPECT_EQ(chosen.faceName, "Sans");
    EXPECT_EQ(chosen.size, 180);
    EXPECT_EQ(chosen.bold, row.bold);
    EXPECT_EQ(chosen.italic, 1);
    EXPECT_EQ(chosen.underline, 1);
  }
}

TEST(DrawFrameRules, TheBackgroundControlsFollowTheTransparentFlag) {
  EXPECT_FALSE(IllustBackgroundEnabled(1));
  EXPECT_TRUE(IllustBackgroundEnabled(0));
  // The flag is compared with 1, not treated as zero or nonzero: a value of 2 still leaves the
  // background controls enabled.
  EXPECT_TRUE(IllustBackgroundEnabled(2));
}
