// The figure property sheet's rules without a window: the kind table, the value lists of the line
// pages, the fill state and what it enables, the point list page, and how the pages' values go
// into and out of the current figure values (only OK stores).
#include "screenedit/figprop.h"

#include <gtest/gtest.h>

#include "core/screendefaults.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;
using P = FigPageKind;

std::vector<std::string> Captions(const FigSheetLayoutC& layout) {
  std::vector<std::string> captions;
  for (FigPageKind page : layout.pages) captions.push_back(FigurePageCaption(page));
  return captions;
}

// Current figure values of a rounded rectangle-like figure, all of them different.
ScnPropManC FixtureValues() {
  ScnPropManC values;
  const int width = 4, style = 3, line = 7;
  values.SetPenDefaults(&width, &style, &line);
  const int fill = 5, transparent = 1, fillColor = 9, back = 11;
  values.SetBrushDefaults(&fill, &transparent, &fillColor, &back);
  const std::vector<VPoint> points{{10, 20}, {110, 80}, {5, 6}};
  values.SetFigurePoints(&points);
  const VPoint h1{12, 13}, h2{14, 15};
  values.SetHandlePoints(&h1, &h2);
  return values;
}

struct FigureValuesC {
  int width, style, line, fill, transparent, fillColor, back;
  std::vector<VPoint> points;
  VPoint h1, h2;
  friend bool operator==(const FigureValuesC&, const FigureValuesC&) = default;
};

FigureValuesC Read(const ScnPropManC& values) {
  FigureValuesC v{};
  values.GetPenDefaults(&v.width, &v.style, &v.line);
  values.GetBrushDefaults(&v.fill, &v.transparent, &v.fillColor, &v.back);
  values.GetFigurePoints(&v.points);
  values.GetHandlePoints(&v.h1, &v.h2);
  return v;
}

}  // namespace

TEST(FigureSheet, KindTableGivesTitleAndPagesInTheirFixedOrder) {
  struct Row {
    int kind;
    const char* title;
    std::vector<FigPageKind> pages;
    std::vector<const char*> captions;
  } rows[] = {
      {1, "線", {P::kLine, P::kStartEnd}, {"一般", "座標"}},
      {2, "連続線", {P::kLine, P::kPointList}, {"一般", "座標"}},
      {3, "矩形", {P::kLineFill, P::kStartEnd, P::kColors}, {"一般", "座標", "配色"}},
      {4, "角丸矩形", {P::kLineFill, P::kStartEnd, P::kHandles, P::kColors}, {"一般", "座標", "拡張", "配色"}},
      {5, "楕円形", {P::kLineFill, P::kStartEnd, P::kColors}, {"一般", "座標", "配色"}},
      {6, "多角形", {P::kLineFill, P::kPointList, P::kColors}, {"一般", "座標", "配色"}},
      {7, "扇形", {P::kLineFill, P::kStartEnd, P::kHandles, P::kColors}, {"一般", "座標", "拡張", "配色"}},
      {8, "円弧", {P::kLine, P::kStartEnd, P::kHandles}, {"一般", "座標", "拡張"}},
      {0, "", {}, {}},
      {9, "", {}, {}},
      {-1, "", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    const FigSheetLayoutC layout = FigureSheetLayout(row.kind);
    EXPECT_EQ(layout.title, Sjis(row.title));
    EXPECT_EQ(layout.pages, row.pages);
    std::vector<std::string> captions;
    for (const char* caption : row.captions) captions.push_back(Sjis(caption));
    EXPECT_EQ(Captions(layout), captions);
  }
}

TEST(FigureSheet, ValueListsAndTheRowsTheyShow) {
  std::vector<std::string> widths, styles, fills;
  ScnPropManC::ListLineWidths(&widths);
  ScnPropManC::ListLineStyleNames(&styles);
  ScnPropManC::ListFillStyleNames(&fills);
  EXPECT_EQ(widths, (std::vector<std::string>{"1", "3", "5", "7", "9"}));
  std::vector<std::string> expectedStyles, expectedFills;
  for (const char* name : {"実線", "破線", "点線", "一点鎖線", "二点鎖線", "なし"}) expectedStyles.push_back(Sjis(name));
  for (const char* name : {"ベタ", "右上がり斜線", "格子", "斜め格子", "右下がり斜線", "水平線", "垂直線", "なし"})
    expectedFills.push_back(Sjis(name));
  EXPECT_EQ(styles, expectedStyles);
  EXPECT_EQ(fills, expectedFills);

  // The first width not below the current one; the first row when every width is below it.
  const struct {
    int width, row;
  } widthRows[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {9, 4}, {10, 0}};
  for (const auto& r : widthRows) EXPECT_EQ(LineWidthRow(r.width), r.row) << r.width;
  const struct {
    int code, row;
  } styleRows[] = {{1, 0}, {5, 4}, {0, 5}, {6, 0}, {-1, 0}};
  for (const auto& r : styleRows) EXPECT_EQ(LineStyleRow(r.code), r.row) << r.code;
  const struct {
    int code, row;
  } fillRows[] = {{1, 0}, {7, 6}, {0, 7}, {8, 0}};
  for (const auto& r : fillRows) EXPECT_EQ(FillStyleRow(r.code), r.row) << r.code;
  // The line settings page stores the width as at least 1.
  EXPECT_EQ(LinePageWidthAt(2), 5);
  EXPECT_EQ(LinePageWidthAt(-1), 1);
  EXPECT_EQ(LinePageWidthAt(5), 1);
}

TEST(FigureSheet, FillStateAnswersAndTheColourPageEnabling) {
  const struct {
    bool hasPage;
    int fillRow;
    bool transparent;
    int state;
    bool fill, back;
  } rows[] = {
      {true, 0, false, 2, true, false},  // "ベタ"
      {true, 0, true, 2, true, false},   // "ベタ" wins over the box
      {true, 7, false, 3, false, false}, // "なし"
      {true, 7, true, 3, false, false},
      {true, 3, true, 1, true, false},   // a hatch, transparent
      {true, 3, false, 0, true, true},   // a hatch, opaque
      {true, -1, false, 0, true, true},
      {false, 0, true, 0, true, true},   // no line and fill page
      {false, 7, false, 0, true, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.hasPage << " " << r.fillRow << " " << r.transparent);
    const int state = FigureFillState(r.hasPage, r.fillRow, r.transparent);
    EXPECT_EQ(state, r.state);
    const FigColorEnablingC enabling = ColorPageEnabling(state);
    EXPECT_TRUE(enabling.line);
    EXPECT_EQ(enabling.fill, r.fill);
    EXPECT_EQ(enabling.back, r.back);
  }
  EXPECT_FALSE(ColorPageEnabling(1).back);
  EXPECT_TRUE(ColorPageEnabling(1).fill);
  EXPECT_TRUE(ColorPageEnabling(4).back);
}

TEST(FigurePointList, AddingChangingAndRemovingPoints) {
  EXPECT_EQ(PointRowText({5, -12}), "X:   5   Y: -12");
  EXPECT_EQ(PointRowText({12345, 0}), "X:12345   Y:   0");

  FigPointListC list;
  list.Open({{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(list.selected(), 2);  // opening selects the last row

  // With the first row selected the point goes to the front, and the refresh with row 0 selects
  // the last row.
  list.Select(0);
  EXPECT_TRUE(list.Add(9, 9));
  EXPECT_EQ(list.points(), (std::vector<VPoint>{{9, 9}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(list.selected(), 3);
  // Before a middle row: that row is selected after.
  list.Select(2);
  EXPECT_TRUE(list.Add(7, 8));
  EXPECT_EQ(list.points(), (std::vector<VPoint>{{9, 9}, {1, 1}, {7, 8}, {2, 2}, {3, 3}}));
  EXPECT_EQ(list.selected(), 2);
  // Without a selection the point is appended and selected.
  list.Select(-1);
  EXPECT_TRUE(list.Add(4, 4));
  EXPECT_EQ(list.points().back(), (VPoint{4, 4}));
  EXPECT_EQ(list.selected(), 5);
  // A missing number adds nothing.
  EXPECT_FALSE(list.Add(std::nullopt, 1));
  EXPECT_FALSE(list.Add(1, std::nullopt));
  EXPECT_EQ(list.points().size(), 6u);

  list.Select(1);
  EXPECT_TRUE(list.Change(50, 60));
  EXPECT_EQ(list.points()[1], (VPoint{50, 60}));
  EXPECT_EQ(list.selected(), 1);
  EXPECT_FALSE(list.Change(std::nullopt, 60));
  list.Select(-1);
  EXPECT_FALSE(list.Change(1, 1));

  // Removing keeps the row, or takes the new last row.
  list.Select(1);
  EXPECT_TRUE(list.Remove());
  EXPECT_EQ(list.selected(), 1);
  list.Select(4);
  EXPECT_TRUE(list.Remove());
  EXPECT_EQ(list.selected(), 3);
  EXPECT_EQ(list.points(), (std::vector<VPoint>{{9, 9}, {7, 8}, {2, 2}, {3, 3}}));
  list.Select(10);
  EXPECT_EQ(list.selected(), -1);
  EXPECT_FALSE(list.Remove());

  // Removing every point leaves an empty list, and "変更" then does nothing.
  list.Select(0);
  while (list.selected() >= 0) list.Remove();
  EXPECT_TRUE(list.points().empty());
  EXPECT_EQ(list.selected(), -1);
  EXPECT_FALSE(list.Change(1, 2));
  EXPECT_TRUE(list.points().empty());
  EXPECT_TRUE(list.Add(1, 2));
  EXPECT_EQ(list.selected(), 0);
}

TEST(FigureSheet, CopyPointPtrArrayCopiesAndLeavesASelfCopyAlone) {
  std::vector<VPoint> target{{1, 1}}, source{{2, 3}, {4, 5}};
  CopyPointPtrArray(target, source);
  EXPECT_EQ(target, source);
  source[0].x = 0;
  EXPECT_EQ(target[0].x, 2);
  CopyPointPtrArray(target, target);
  EXPECT_EQ(target, (std::vector<VPoint>{{2, 3}, {4, 5}}));
  CopyPointPtrArray(target, {});
  EXPECT_TRUE(target.empty());
}

TEST(FigureSheet, PagesLoadFromTheCurrentFigureValues) {
  const ScnPropManC values = FixtureValues();
  FigSheetValuesC sheet(4);
  sheet.Load(values);
  EXPECT_EQ(sheet.line.width, 4);
  EXPECT_EQ(sheet.line.style, 3);
  EXPECT_EQ(sheet.line.color, 7);
  EXPECT_EQ(sheet.lineFill.width, 4);
  EXPECT_EQ(sheet.lineFill.fillStyle, 5);
  EXPECT_EQ(sheet.lineFill.transparent, 1);
  EXPECT_EQ(sheet.startEnd.start, (VPoint{10, 20}));
  EXPECT_EQ(sheet.startEnd.end, (VPoint{110, 80}));
  EXPECT_EQ(sheet.pointList.points().size(), 3u);
  EXPECT_EQ(sheet.handles.handle1, (VPoint{12, 13}));
  EXPECT_EQ(sheet.handles.handle2, (VPoint{14, 15}));
  EXPECT_EQ(sheet.colors.line, 7);
  EXPECT_EQ(sheet.colors.fill, 9);
  EXPECT_EQ(sheet.colors.back, 11);

  // Fewer than two points leave the start and end page at zeros.
  ScnPropManC one = values;
  const std::vector<VPoint> single{{3, 4}};
  one.SetFigurePoints(&single);
  sheet.Load(one);
  EXPECT_EQ(sheet.startEnd.start, (VPoint{}));
  EXPECT_EQ(sheet.startEnd.end, (VPoint{}));
}

TEST(FigureSheet, OkStoresEachPagesValuesAndCancelStoresNothing) {
  // Loaded and stored unchanged: every kind gives back what it loaded, apart from the start and
  // end page, which keeps exactly two points.
  for (int kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    ScnPropManC values = FixtureValues();
    FigSheetValuesC sheet(kind);
    sheet.Load(values);
    sheet.Finish(true, values);
    FigureValuesC expected = Read(FixtureValues());
    if (sheet.Has(P::kStartEnd)) expected.points.resize(2);
    EXPECT_EQ(Read(values), expected);
  }

  // A rectangle: colours chosen and a point changed, then OK.
  {
    ScnPropManC values = FixtureValues();
    FigSheetValuesC sheet(3);
    sheet.Load(values);
    sheet.lineFill = {9, 2, 0, 0};
    sheet.startEnd.end = {300, 200};
    sheet.colors = {1, 2, 3};
    sheet.handles.handle1 = {99, 99};  // no handles page: not stored
    sheet.line.color = 40;              // no line page: not stored
    sheet.Finish(true, values);
    FigureValuesC expected = Read(FixtureValues());
    expected.width = 9;
    expected.style = 2;
    expected.fill = 0;
    expected.transparent = 0;
    expected.line = 1;
    expected.fillColor = 2;
    expected.back = 3;
    expected.points = {{10, 20}, {300, 200}};
    EXPECT_EQ(Read(values), expected);
  }

  // A polyline: the line page's width is stored as at least 1, the list replaces the points.
  {
    ScnPropManC values = FixtureValues();
    FigSheetValuesC sheet(2);
    sheet.Load(values);
    sheet.line = {0, 4, 30};
    sheet.pointList.Select(0);
    sheet.pointList.Add(1, 2);
    sheet.Finish(true, values);
    FigureValuesC expected = Read(FixtureValues());
    expected.width = 1;
    expected.style = 4;
    expected.line = 30;
    expected.points = {{1, 2}, {10, 20}, {110, 80}, {5, 6}};
    EXPECT_EQ(Read(values), expected);
  }

  // Cancel after a colour chosen and a point added: every value stays as loaded.
  for (int kind : {2, 3, 6}) {
    SCOPED_TRACE(kind);
    ScnPropManC values = FixtureValues();
    FigSheetValuesC sheet(kind);
    sheet.Load(values);
    sheet.colors.fill = 20;
    sheet.line.color = 21;
    sheet.pointList.Add(1, 1);
    sheet.Finish(false, values);
    EXPECT_EQ(Read(values), Read(FixtureValues()));
  }
}
