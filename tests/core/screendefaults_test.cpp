/*
 * Checks the static lookup tables and the per-object defaults of ScnPropManC, and the free
 * function NearestColorIndex. The table tests go from index to value and from value back to index,
 * with indices outside the table and values that have no exact entry. The object tests store
 * values through the setters and read them back through the getters, passing null for the parts to
 * skip. The palette is shared by the whole program, so a test that changes the user colours must
 * put them back. Japanese names go through Sjis before they are compared with the table's strings.
 */
#include "core/screendefaults.h"

#include <gtest/gtest.h>

#include "core/editprofile.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

// Restores the shared user colours after a test that changes them.
class PaletteGuard {
 public:
  // User colours are numbered from the end of the palette: number n lies at index 51 - n, so 1 is
  // entry 50 and 3 is entry 48. Reading needs the index, writing takes the number.
  PaletteGuard() {
    for (int n = 1; n <= 3; ++n) saved_[n - 1] = ScnPropManC::GetColor(51 - n);
  }
  // Writing back in the destructor covers each way out of the test body; a changed entry would
  // make the palette test fail if it ran later.
  ~PaletteGuard() {
    for (int n = 1; n <= 3; ++n) ScnPropManC::SetCustomColor(n, saved_[n - 1]);
  }

 private:
  COLORREF saved_[3];
};

}  // namespace

TEST(ScreenDefaults, PaletteAndBasicColoursAreTheTables) {
  // White fills the last four entries: 47 is the fixed white, 48 to 50 are the user colours in
  // their starting state.
  const COLORREF palette[51] = {
      0xFF8080, 0xFF0000, 0x804040, 0x800000, 0x400000, 0x000000, 0xFFFF80, 0xFFFF00, 0xFF8040,
      0xFF8000, 0x804000, 0x8080C0, 0x80FF80, 0x80FF00, 0x00FF00, 0x008000, 0x004000, 0x808040,
      0x00FF80, 0x00FF40, 0x008080, 0x008040, 0x004040, 0x808080, 0x80FFFF, 0x00FFFF, 0x004080,
      0x0000FF, 0x000080, 0x408080, 0x0080FF, 0x0080C0, 0x8080FF, 0x00000A, 0x000040, 0xC0C0C0,
      0xFF80C0, 0xC080C0, 0x800040, 0x800080, 0x400040, 0x404040, 0xFF80FF, 0xFF00FF, 0xFF0080,
      0x8000FF, 0x400080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  ASSERT_EQ(ScnPropManC::GetColorCount(), 51);
  for (int i = 0; i < 51; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ScnPropManC::GetColor(i), palette[i]);
  }
  const COLORREF basic[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                              0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                              0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  ASSERT_EQ(ScnPropManC::GetBasicColorCount(), 16);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ScnPropManC::GetBasicColor(i), basic[i]);
  }
  // The 0 for an index out of range equals the colour black, so a caller cannot tell it from the
  // valid entry 5.
  for (int outside : {-1, 51, 1000}) EXPECT_EQ(ScnPropManC::GetColor(outside), 0u) << outside;
  for (int outside : {-1, 16}) EXPECT_EQ(ScnPropManC::GetBasicColor(outside), 0u) << outside;
}

TEST(ScreenDefaults, FindColorIndexTakesTheFirstEntryOfTheNearestColour) {
  struct Row {
    COLORREF color;
    int index;
  } rows[] = {
      {0x000000, 5},   // black
      {0xFFFFFF, 47},  // white: the first white, never a user colour
      {0x00000A, 33},
      {0x000001, 5},   // nearer to black than to 0x00000A
      {0x000008, 33},
      {0xFE0101, 1},   // nearest 0xFF0000
      {0x0000FE, 27},
  };
  // Nearness decides, not the next entry up or down: 0x000008 is 8 away from black but 2 away from
  // 0x00000A, hence 33. 0xFE0101 differs from 0xFF0000 by 1 in each byte.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.color);
    EXPECT_EQ(ScnPropManC::FindColorIndex(row.color), row.index);
  }
}

TEST(ScreenDefaults, UserColoursAreTheLastThreeEntries) {
  // Must stand before the first SetCustomColor, because its constructor records the colours that
  // are restored later.
  PaletteGuard guard;
  ScnPropManC::SetCustomColor(1, 0x123456);
  ScnPropManC::SetCustomColor(2, 0x234567);
  ScnPropManC::SetCustomColor(3, 0x345678);
  EXPECT_EQ(ScnPropManC::GetColor(50), 0x123456u);
  EXPECT_EQ(ScnPropManC::GetColor(49), 0x234567u);
  EXPECT_EQ(ScnPropManC::GetColor(48), 0x345678u);
  // The search covers the user entries too. White gives 47 only because the first of several equal
  // entries wins.
  EXPECT_EQ(ScnPropManC::FindColorIndex(0x123456), 50);
  // Other numbers would land outside the user colours: nothing changes.
  for (int n : {0, 4, -1, 51, 100000}) {
    // By the rule 51 - n, number 4 would overwrite the fixed white at 47, 51 would overwrite entry
    // 0, and 0 would write one past the end. 0xABCDEF is not in the table beforehand, so finding
    // it at an index means that such a write took place.
    SCOPED_TRACE(n);
    ScnPropManC::SetCustomColor(n, 0xABCDEF);
    for (int i = 0; i < 51; ++i) EXPECT_NE(ScnPropManC::GetColor(i), 0xABCDEFu) << i;
  }
}

// The result is a colour, not a position, and an empty list gives the input back. 0x000010 is 16
// away from both candidates, so the earlier one stays; 0x000011 is 17 away from black and 15 away
// from 0x000020, so the second one wins.
TEST(ScreenDefaults, NearestColourOfAList) {
  EXPECT_EQ(NearestColorIndex(0x102030, {}), 0x102030u);
  EXPECT_EQ(NearestColorIndex(0x000010, {0x000000, 0x000020}), 0x000000u);  // tie: the earlier
  EXPECT_EQ(NearestColorIndex(0x000011, {0x000000, 0x000020}), 0x000020u);
  EXPECT_EQ(NearestColorIndex(0x808080, {0xFFFFFF, 0x7F7F7F, 0x000000}), 0x7F7F7Fu);
}

TEST(ScreenDefaults, ConstructorDefaults) {
  ScnPropManC props;
  // No default is -9, so an argument that the getter leaves untouched is noticed.
  int width = -9, style = -9, colour = -9;
  // The colour handed out is a palette index and not a COLORREF; the brush colours below work the
  // same way.
  props.GetPenDefaults(&width, &style, &colour);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(colour, 5);  // black
  int brushStyle = -9, second = -9, brush = -9, brush2 = -9;
  props.GetBrushDefaults(&brushStyle, &second, &brush, &brush2);
  EXPECT_EQ(brushStyle, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(brush, 5);
  EXPECT_EQ(brush2, 5);
  TEXT_DEFAULT_INFO text;
  // Size and name start with wrong values, so 14 and the empty name can only come from GetAll.
  text.pixelSize = 0;
  text.name = "x";
  props.GetAll(&text);
  EXPECT_EQ(text.font, FONT_INFO());
  EXPECT_EQ(text.pixelSize, 14);
  EXPECT_EQ(text.name, "");
  // Starts with a point in it, because the getter has to replace the content and not append to it.
  std::vector<VPoint> points{{1, 2}};
  props.GetDefaultPoints(&points);
  EXPECT_TRUE(points.empty());
}

// Null is handled for each argument separately: a setter leaves the stored value as it is, a
// getter just does not report it.
TEST(ScreenDefaults, NullArgumentsAreSkipped) {
  ScnPropManC props;
  int width = 7;
  props.SetPenDefaults(&width, nullptr, nullptr);
  int style = 3;
  // Only the fourth argument is given, so the second brush colour becomes 3 while the first keeps
  // its default 5.
  props.SetBrushDefaults(nullptr, nullptr, nullptr, &style);
  int outWidth = 0, outStyle = 0;
  props.GetPenDefaults(&outWidth, &outStyle, nullptr);
  EXPECT_EQ(outWidth, 7);
  EXPECT_EQ(outStyle, 1);
  int brush = 0, brush2 = 0;
  props.GetBrushDefaults(nullptr, nullptr, &brush, &brush2);
  EXPECT_EQ(brush, 5);
  EXPECT_EQ(brush2, 3);
  props.SetDefaultPoints(nullptr);
  std::vector<VPoint> in{{1, 2}, {3, 4}}, out;
  props.SetDefaultPoints(&in);
  in[0].x = 99;  // the defaults keep their own copies
  props.GetDefaultPoints(&out);
  EXPECT_EQ(out, (std::vector<VPoint>{{1, 2}, {3, 4}}));
  VPoint p1{5, 6};
  props.SetSpacing(&p1, nullptr);
  // o2 starts at 9, 9, so the zeros read below must come from the stored second pair, which the
  // null in SetSpacing left at its default.
  VPoint o1, o2{9, 9};
  props.GetSpacing(&o1, &o2);
  EXPECT_EQ(o1, (VPoint{5, 6}));
  EXPECT_EQ(o2, (VPoint{0, 0}));
  // Nothing is compared here: the two calls pass if they return.
  props.SetAll(nullptr);
  props.GetAll(nullptr);
}

// The figure property sheet's callers store a figure's points and handles under these names and
// read what the sheet left; the drawing layout reads the same values as the default points and
// spacing pairs, so both names must reach one value.
TEST(ScreenDefaults, FigurePointsAndHandlePointsRoundTrip) {
  ScnPropManC props;
  std::vector<VPoint> points{{10, 20}, {-30, 40}, {50, 60}}, out{{7, 7}};
  props.SetFigurePoints(&points);
  points[1].x = 0;  // the defaults keep their own copies
  props.GetFigurePoints(&out);
  EXPECT_EQ(out, (std::vector<VPoint>{{10, 20}, {-30, 40}, {50, 60}}));
  props.GetDefaultPoints(&out);
  EXPECT_EQ(out.size(), 3u);
  // Null and an empty vector mean different things: null keeps the three stored points, the empty
  // vector below clears them.
  props.SetFigurePoints(nullptr);
  props.GetFigurePoints(&out);
  EXPECT_EQ(out.size(), 3u);
  const std::vector<VPoint> empty;
  props.SetFigurePoints(&empty);
  props.GetFigurePoints(&out);
  EXPECT_TRUE(out.empty());

  const VPoint h1{3, 4}, h2{-5, 6};
  props.SetHandlePoints(&h1, &h2);
  VPoint o1, o2;
  props.GetHandlePoints(&o1, &o2);
  EXPECT_EQ(o1, h1);
  EXPECT_EQ(o2, h2);
  const VPoint h2b{8, 9};
  // Changes the second point alone. The first is then read under the handle name and the second
  // under the spacing name, which shows both that h1 survived and that the two names share one
  // value.
  props.SetHandlePoints(nullptr, &h2b);
  props.GetHandlePoints(&o1, nullptr);
  props.GetSpacing(nullptr, &o2);
  EXPECT_EQ(o1, h1);
  EXPECT_EQ(o2, h2b);

  // A copy of the defaults carries the figure values along (the sheet works on such a copy).
  ScnPropManC copy = props;
  copy.GetFigurePoints(&out);
  EXPECT_TRUE(out.empty());
  copy.GetHandlePoints(&o1, &o2);
  EXPECT_EQ(o1, h1);
  EXPECT_EQ(o2, h2b);
}

TEST(ScreenDefaults, LineWidths) {
  // The old entry must vanish, as the list functions clear the vector before they fill it.
  std::vector<std::string> texts{"stale"};
  ScnPropManC::ListLineWidths(&texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "3", "5", "7", "9"}));
  struct Row {
    int index, width;
  } at[] = {{0, 1}, {4, 9}, {5, -1}, {-1, -1}};
  // An index outside the list gives -1 here, whereas the style lookups give 0 and the font sizes
  // 0.
  for (const Row& row : at) EXPECT_EQ(ScnPropManC::GetLineWidthAt(row.index), row.width) << row.index;
  struct Find {
    int width, index;
  } find[] = {{4, 2}, {10, 0}, {1, 0}, {0, 0}, {9, 4}, {6, 3}};
  // A width between two entries moves up to the next one: 4 gives index 2, which is width 5, and 6
  // gives index 3, which is width 7. Above the largest entry the search falls back to index 0, so
  // 10 selects width 1 and not 9.
  for (const Find& row : find) EXPECT_EQ(ScnPropManC::FindLineWidthIndex(row.width), row.index) << row.width;
}

TEST(ScreenDefaults, StyleNamesComeFromTheProgramsStringTable) {
  std::vector<std::string> names;
  ScnPropManC::ListLineStyleNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{Sjis("実線"), Sjis("破線"), Sjis("点線"), Sjis("一点鎖線"),
                                             Sjis("二点鎖線"), Sjis("なし")}));
  // The vector still holds the six line names, which the eight fill names must replace.
  ScnPropManC::ListFillStyleNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{Sjis("ベタ"), Sjis("右上がり斜線"), Sjis("格子"), Sjis("斜め格子"),
                                             Sjis("右下がり斜線"), Sjis("水平線"), Sjis("垂直線"), Sjis("なし")}));
}

TEST(ScreenDefaults, LineAndFillStyles) {
  // The names come from the program's string table.
  const char* lineNames[] = {"実線", "破線", "点線", "一点鎖線", "二点鎖線", "なし"};
  const char* fillNames[] = {"ベタ", "右上がり斜線", "格子", "斜め格子", "右下がり斜線", "水平線", "垂直線", "なし"};

  std::vector<std::string> names{"stale"};
  ScnPropManC::ListLineStyleNames(&names);
  ASSERT_EQ(names.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(names[i], Sjis(lineNames[i])) << i;
  // Values are index + 1 except for the last entry, "なし" (none), which has the value 0. Converting
  // by arithmetic would therefore fail at the end of the list.
  const int lineValues[] = {1, 2, 3, 4, 5, 0};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ScnPropManC::GetLineStyleAt(i), lineValues[i]);
    EXPECT_EQ(ScnPropManC::FindLineStyleIndex(lineValues[i]), i);
  }
  // The two fallbacks do not mirror each other. An index out of range gives the value 0, which
  // means no line, but an unknown value gives index 0, which is the solid line with the value 1.
  EXPECT_EQ(ScnPropManC::GetLineStyleAt(6), 0);
  EXPECT_EQ(ScnPropManC::GetLineStyleAt(-1), 0);
  EXPECT_EQ(ScnPropManC::FindLineStyleIndex(9), 0);

  ScnPropManC::ListFillStyleNames(&names);
  ASSERT_EQ(names.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(names[i], Sjis(fillNames[i])) << i;
  // Same rule as for the lines: seven values counted from 1, then none with the value 0 at index
  // 7.
  const int fillValues[] = {1, 2, 3, 4, 5, 6, 7, 0};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ScnPropManC::GetFillStyleAt(i), fillValues[i]);
    EXPECT_EQ(ScnPropManC::FindFillStyleIndex(fillValues[i]), i);
  }
  EXPECT_EQ(ScnPropManC::GetFillStyleAt(8), 0);
  EXPECT_EQ(ScnPropManC::FindFillStyleIndex(-5), 0);
}

TEST(ScreenDefaults, FontSizes) {
  // Sizes are held in tenths of what the list shows: 80 is listed as 8 and 720 as 72.
  const unsigned sizes[] = {80, 90, 100, 110, 120, 140, 160, 180, 200, 220, 240, 260, 280, 360, 480, 720};
  std::vector<unsigned> list{1};
  ScnPropManC::GetFontSizes(&list);
  EXPECT_EQ(list, std::vector<unsigned>(std::begin(sizes), std::end(sizes)));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ScnPropManC::GetFontSizeAt(i), sizes[i]) << i;
  EXPECT_EQ(ScnPropManC::GetFontSizeAt(16), 0u);
  EXPECT_EQ(ScnPropManC::GetFontSizeAt(-1), 0u);

  std::vector<std::string> texts;
  ScnPropManC::ListFontSizes(&texts);
  ASSERT_EQ(texts.size(), 16u);
  // The texts are padded on the left to three characters, so 8 gets two spaces and 10 gets one.
  EXPECT_EQ(texts[0], "  8");
  EXPECT_EQ(texts[2], " 10");
  EXPECT_EQ(texts[15], " 72");

  struct Find {
    int size, index;
  } find[] = {{130, 4}, {1000, 15}, {0, 0}, {85, 0}, {86, 1}, {105, 2}, {720, 15}, {-50, 0}};
  // The nearest size wins and a tie goes to the smaller: 85 lies 5 from both 80 and 90 and gives
  // index 0, while 86 gives index 1. 130 lies midway between 120 and 140 and gives index 4. Values
  // beyond either end take the end entry, unlike the line widths.
  for (const Find& row : find) EXPECT_EQ(ScnPropManC::FindFontSizeIndex(row.size), row.index) << row.size;
}

TEST(ScreenDefaults, ControlVariableTableRowByRow) {
  // The 26 rows, expanded by hand: first and last variable of each row, its size and whether it
  // may appear in conditions.
  struct Row {
    const char* firstCode;
    const char* firstName;
    const char* lastCode;
    const char* lastName;
    // Number of consecutive codes that the row expands to, 1 for a code without numbering.
    int count;
    bool inConditions;
  } rows[] = {
      {"TFC", "累計ﾌﾚｰﾑ数", "TFC", "累計ﾌﾚｰﾑ数", 1, false},
      {"SCR", "累計得点", "SCR", "累計得点", 1, true},
      {"ALP", "累計配点", "ALP", "累計配点", 1, true},
      {"TIM", "累計時間", "TIM", "累計時間", 1, true},
      {"PSC", "累計％得点", "PSC", "累計％得点", 1, true},
      {"RTC", "残り試行回数", "RTC", "残り試行回数", 1, false},
      {"ANS", "回答数値", "ANS", "回答数値", 1, true},
      {"INT", "ｵｰｻﾌﾗｸﾞ変数の16bit値", "INT", "ｵｰｻﾌﾗｸﾞ変数の16bit値", 1, false},
      {"SPD", "ﾒｯｾｰｼﾞ表示ｳｪｲﾄ(1/100秒)", "SPD", "ﾒｯｾｰｼﾞ表示ｳｪｲﾄ(1/100秒)", 1, false},
      {"Q01", "目標-1 問題数", "Q16", "目標-16 問題数", 16, true},
      {"G01", "目標-1 正答数", "G16", "目標-16 正答数", 16, true},
      {"P01", "目標-1 正答率", "P16", "目標-16 正答率", 16, true},
      {"C01", "応答ｶﾃｺﾞﾘｰ1", "C16", "応答ｶﾃｺﾞﾘｰ16", 16, true},
      {"F01", "ｵｰｻﾌﾗｸﾞ変数1", "F16", "ｵｰｻﾌﾗｸﾞ変数16", 16, true},
      {"I01", "ｵｰｻ評価変数1-1", "I56", "ｵｰｻ評価変数1-56", 56, true},
      {"U01", "ｵｰｻ評価変数2-1", "U40", "ｵｰｻ評価変数2-40", 40, true},
      {"D01", "ｵｰｻ評価変数3-1", "D08", "ｵｰｻ評価変数3-8", 8, true},
      {"L01", "ｵｰｻ文字変数1", "L16", "ｵｰｻ文字変数16", 16, true},
      {"NAM", "学習者名：Yelvoサーバ利用学習時", "NAM", "学習者名：Yelvoサーバ利用学習時", 1, true},
      {"VER", "教材のバージョン", "VER", "教材のバージョン", 1, true},
      {"RDY", "教材の最終更新日", "RDY", "教材の最終更新日", 1, true},
      {"YER", "画面表示時の年", "YER", "画面表示時の年", 1, true},
      {"MON", "画面表示時の月", "MON", "画面表示時の月", 1, true},
      {"DAY", "画面表示時の日", "DAY", "画面表示時の日", 1, true},
      {"WEK", "画面表示時の曜日", "WEK", "画面表示時の曜日", 1, true},
      {"APM", "画面表示時のAMorPM", "APM", "画面表示時のAMorPM", 1, true},
  };
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> codes{"stale"}, names;
    ScnPropManC::ListControlVariables(mode, &codes, &names);
    ASSERT_EQ(codes.size(), names.size());
    // The 17 single codes, five groups of 16 (80) and the groups of 56, 40, 8 and 16 (120) make
    // 217. Mode 1 drops TFC, RTC, INT and SPD, which leaves 213.
    EXPECT_EQ(codes.size(), mode == 0 ? 217u : 213u);
    // Index in the expanded list where the current row starts. A row left out in mode 1 does not
    // advance it, so Q01 starts at 9 in mode 0 and at 5 in mode 1.
    size_t at = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.firstCode);
      if (mode == 1 && !row.inConditions) continue;
      // Ends the test when the list is too short, because the checks below index up to the row's
      // last code.
      ASSERT_LE(at + row.count, codes.size());
      EXPECT_EQ(codes[at], row.firstCode);
      EXPECT_EQ(names[at], Sjis(row.firstName));
      EXPECT_EQ(codes[at + row.count - 1], row.lastCode);
      EXPECT_EQ(names[at + row.count - 1], Sjis(row.lastName));
      EXPECT_EQ(ScnPropManC::FindControlVariable(mode, row.firstCode), static_cast<int>(at));
      at += row.count;
    }
    // Catches surplus entries after the last row.
    EXPECT_EQ(at, codes.size());
  }
}

TEST(ScreenDefaults, ControlVariableLookups) {
  EXPECT_EQ(ScnPropManC::FindControlVariable(1, "TFC"), -1);
  EXPECT_EQ(ScnPropManC::FindControlVariable(0, "TFC"), 0);
  // Case does not matter, and the index belongs to the list of the given mode: Q03 is two after
  // Q01, so 9 + 2 = 11 here and 5 + 2 = 7 in mode 1.
  EXPECT_EQ(ScnPropManC::FindControlVariable(0, "q03"), 11);
  EXPECT_EQ(ScnPropManC::FindControlVariable(1, "q03"), 7);
  EXPECT_EQ(ScnPropManC::FindControlVariable(7, "scr"), 1);  // any other mode lists all
  EXPECT_EQ(ScnPropManC::FindControlVariable(0, "Q17"), -1);
  EXPECT_EQ(ScnPropManC::FindControlVariable(0, ""), -1);

  // The number in the name has no leading zero and follows the row's own prefix, here "1-".
  EXPECT_EQ(ScnPropManC::GetControlVariableName("i12"), Sjis("ｵｰｻ評価変数1-12"));
  // The name lookup takes no mode, so it also finds a code that conditions leave out.
  EXPECT_EQ(ScnPropManC::GetControlVariableName("RTC"), Sjis("残り試行回数"));
  EXPECT_EQ(ScnPropManC::GetControlVariableName("XYZ"), "");

  struct Count {
    char letter;
    int count;
  } counts[] = {{'Q', 16}, {'I', 56}, {'U', 40}, {'D', 8}, {'L', 16}, {'F', 16}, {'S', 0}, {'N', 0}, {'q', 0}};
  // Counts only the numbered groups: S and N give 0 although SCR, SPD and NAM begin with them.
  // Unlike the code lookup it heeds case, so 'q' gives 0.
  for (const Count& row : counts) EXPECT_EQ(ScnPropManC::GetControlVariableCount(row.letter), row.count) << row.letter;
}
