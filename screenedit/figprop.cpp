/*
 * Holds the figure property sheet's values between loading and OK, and decides which pages a
 * figure kind gets. Load fills the values of every page, whatever the kind, while Store walks the
 * layout's pages and writes back just those. The layout is fixed when FigSheetValuesC is
 * constructed, and Load has to come before Store, or defaults are written over the current figure.
 * The point list edits its own copy of the points, so its changes reach the figure only through
 * Store.
 */
#include "screenedit/figprop.h"

#include <algorithm>
#include <cstdio>

#include "core/screendefaults.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

using P = FigPageKind;

struct KindRow {
  int kind;
  const char* title;  // UTF-8 here; handed out as CP932
  std::vector<FigPageKind> pages;
};

// Built once, on the first call. No row holds both line pages or both coordinate pages, so tab
// captions stay distinct within a sheet and Store writes the figure's points once. A new row
// should keep to that.
const std::vector<KindRow>& KindTable() {
  static const std::vector<KindRow> rows = {
      {1, "線", {P::kLine, P::kStartEnd}},
      {2, "連続線", {P::kLine, P::kPointList}},
      {3, "矩形", {P::kLineFill, P::kStartEnd, P::kColors}},
      {4, "角丸矩形", {P::kLineFill, P::kStartEnd, P::kHandles, P::kColors}},
      {5, "楕円形", {P::kLineFill, P::kStartEnd, P::kColors}},
      {6, "多角形", {P::kLineFill, P::kPointList, P::kColors}},
      {7, "扇形", {P::kLineFill, P::kStartEnd, P::kHandles, P::kColors}},
      {8, "円弧", {P::kLine, P::kStartEnd, P::kHandles}},
  };
  return rows;
}

// The fill list's rows of "ベタ" and "なし".
constexpr int kSolidFillRow = 0;
constexpr int kNoFillRow = 7;

}  // namespace

FigSheetLayoutC FigureSheetLayout(int kind) {
  for (const KindRow& row : KindTable())
    if (row.kind == kind) return {Sjis(row.title), row.pages};
  return {};
}

std::string FigurePageCaption(FigPageKind page) {
  switch (page) {
    case P::kLine:
    case P::kLineFill:
      return Sjis("一般");
    case P::kStartEnd:
    case P::kPointList:
      return Sjis("座標");
    case P::kHandles:
      return Sjis("拡張");
    case P::kColors:
      return Sjis("配色");
  }
  return {};
}

void CopyPointPtrArray(std::vector<VPoint>& target, const std::vector<VPoint>& source) {
  if (&target == &source) return;
  target = source;
}

int LineWidthRow(int width) { return ScnPropManC::FindLineWidthIndex(width); }
int LineStyleRow(int style) { return ScnPropManC::FindLineStyleIndex(style); }
int FillStyleRow(int style) { return ScnPropManC::FindFillStyleIndex(style); }
int LinePageWidthAt(int row) { return std::max(1, ScnPropManC::GetLineWidthAt(row)); }

// The list row outranks the box: row 7 with the box ticked gives 3, while row 3 with it ticked
// gives 1.
int FigureFillState(bool hasLineFillPage, int fillRow, bool transparentBox) {
  if (!hasLineFillPage) return 0;
  if (fillRow == kSolidFillRow) return 2;
  if (fillRow == kNoFillRow) return 3;
  return transparentBox ? 1 : 0;
}

FigColorEnablingC ColorPageEnabling(int fillState) {
  FigColorEnablingC enabling;
  if (fillState == 1 || fillState == 2) {
    enabling.back = false;
  } else if (fillState == 3) {
    enabling.fill = false;
    enabling.back = false;
  }
  return enabling;
}

// ---- FigPointListC -------------------------------------------------------------------------------

std::string PointRowText(VPoint point) {
  // Four is a minimum width, so longer numbers widen the row; two numbers of up to 11 characters
  // still fit the buffer.
  char text[64];
  std::snprintf(text, sizeof text, "X:%4d   Y:%4d", point.x, point.y);
  return text;
}

void FigPointListC::Open(const std::vector<VPoint>& points) {
  CopyPointPtrArray(points_, points);
  Refresh(0);
}

void FigPointListC::Select(int row) {
  selected_ = row >= 0 && row < static_cast<int>(points_.size()) ? row : -1;
}

void FigPointListC::Refresh(int row) {
  const int count = static_cast<int>(points_.size());
  // Row 0 counts as "no particular row", which is how Open comes to select the last one. For an
  // empty list this gives -1, which means no selection.
  if (row <= 0) row = count - 1;
  selected_ = row < count ? row : -1;
}

bool FigPointListC::Add(std::optional<int> x, std::optional<int> y) {
  if (!x || !y) return false;
  // The new point takes the selected row and pushes the old one down: with row 2 of 5 selected,
  // the old point moves to row 3. Open leaves the last row selected, so appending needs Select(-1)
  // first.
  const int row = selected_ >= 0 ? selected_ : static_cast<int>(points_.size());
  points_.insert(points_.begin() + row, VPoint{*x, *y});
  Refresh(row);
  return true;
}

bool FigPointListC::Change(std::optional<int> x, std::optional<int> y) {
  if (!x || !y || selected_ < 0) return false;
  points_[selected_] = VPoint{*x, *y};
  Refresh(selected_);
  return true;
}

bool FigPointListC::Remove() {
  if (selected_ < 0) return false;
  points_.erase(points_.begin() + selected_);
  const int count = static_cast<int>(points_.size());
  // Refresh is not used here because it would turn row 0 into the last row. Removing row 0 of 3
  // keeps row 0, removing row 2 of 3 selects row 1, and removing the only point gives -1.
  selected_ = std::min(selected_, count - 1);
  return true;
}

// ---- FigSheetValuesC -----------------------------------------------------------------------------

FigSheetValuesC::FigSheetValuesC(int kind) : layout_(FigureSheetLayout(kind)) {}

bool FigSheetValuesC::Has(FigPageKind page) const {
  return std::find(layout_.pages.begin(), layout_.pages.end(), page) != layout_.pages.end();
}

void FigSheetValuesC::Load(const ScnPropManC& values) {
  int width = 1, style = 1, color = 0;
  values.GetPenDefaults(&width, &style, &color);
  int fillStyle = 1, transparent = 0, fill = 0, back = 0;
  values.GetBrushDefaults(&fillStyle, &transparent, &fill, &back);
  std::vector<VPoint> points;
  values.GetFigurePoints(&points);
  // The pen colour goes to both the line page and the colour page, but no kind has both, so Store
  // writes back one of them.
  line = {width, style, color};
  lineFill = {width, style, fillStyle, transparent};
  // Cleared first, so that loading again with fewer than two points does not keep the earlier
  // ones.
  startEnd = {};
  if (points.size() >= 2) startEnd = {points[0], points[1]};
  pointList.Open(points);
  values.GetHandlePoints(&handles.handle1, &handles.handle2);
  colors = {color, fill, back};
}

void FigSheetValuesC::Store(ScnPropManC& values) const {
  for (FigPageKind page : layout_.pages) {
    switch (page) {
      case P::kLine: {
        // The minimum is applied to a copy, since Store is const and leaves the page's own value
        // alone.
        const int width = std::max(1, line.width);
        values.SetPenDefaults(&width, &line.style, &line.color);
        break;
      }
      case P::kLineFill:
        // The colours are passed as null here because the colour page supplies them in its own
        // step.
        values.SetPenDefaults(&lineFill.width, &lineFill.style, nullptr);
        values.SetBrushDefaults(&lineFill.fillStyle, &lineFill.transparent, nullptr, nullptr);
        break;
      case P::kStartEnd: {
        const std::vector<VPoint> points{startEnd.start, startEnd.end};
        values.SetFigurePoints(&points);
        break;
      }
      case P::kPointList:
        values.SetFigurePoints(&pointList.points());
        break;
      case P::kHandles:
        values.SetHandlePoints(&handles.handle1, &handles.handle2);
        break;
      case P::kColors:
        values.SetPenDefaults(nullptr, nullptr, &colors.line);
        values.SetBrushDefaults(nullptr, nullptr, &colors.fill, &colors.back);
        break;
    }
  }
}
