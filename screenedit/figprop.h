// The rules of the figure property sheet, without a window: which pages a figure kind's sheet
// shows and its title, the values each page holds and how they are loaded from and stored into
// the current figure values of the screen property defaults, the fill state the colour page asks
// for and what it enables, and the point list page's list with its add, change and remove rules.
// The sheet in gui/ shows these values and stores them only after OK, so that Cancel leaves the
// current figure values as they were loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

class ScnPropManC;

// The pages a figure sheet can show, in the order a sheet adds them.
enum class FigPageKind {
  kLine,       // line settings: width, style, line colour ("一般")
  kLineFill,   // line and fill settings: width, line style, fill style, transparent ("一般")
  kStartEnd,   // start and end point ("座標")
  kPointList,  // a list of points ("座標")
  kHandles,    // two handle points ("拡張")
  kColors,     // line, fill and background colours ("配色")
};

// A kind's sheet: its title (CP932) and its pages in order.
struct FigSheetLayoutC {
  std::string title;
  std::vector<FigPageKind> pages;
};

// The sheet of figure kind 1 (line) to 8 (arc); any other kind has no page and an empty title.
FigSheetLayoutC FigureSheetLayout(int kind);
// The tab caption of a page (CP932).
std::string FigurePageCaption(FigPageKind page);

// Replaces the target's points by copies of the source's; nothing when both are the same list.
void CopyPointPtrArray(std::vector<VPoint>& target, const std::vector<VPoint>& source);

// ---- Page values ---------------------------------------------------------------------------------

struct FigLinePageC {
  int width = 1;
  int style = 1;  // line style code
  int color = 0;  // palette index
};

struct FigLineFillPageC {
  int width = 1;
  int style = 1;      // line style code
  int fillStyle = 1;  // fill style code
  int transparent = 0;
};

struct FigStartEndPageC {
  VPoint start;
  VPoint end;
};

struct FigHandlesPageC {
  VPoint handle1;
  VPoint handle2;
};

struct FigColorsPageC {
  int line = 0;  // palette indexes
  int fill = 0;
  int back = 0;
};

// The combo rows the line pages show for a width and a style: the first listed width not below
// the width (the first row when none), the row of the style code (the first row when unlisted).
int LineWidthRow(int width);
int LineStyleRow(int style);
int FillStyleRow(int style);
// What OK of the line settings page takes from the width row: that width, at least 1.
int LinePageWidthAt(int row);

// The fill state the colour page asks the sheet for: 0 without a line and fill page; else 2 when
// its fill list shows "ベタ" (row 0), 3 when it shows "なし" (row 7), else the transparent box.
int FigureFillState(bool hasLineFillPage, int fillRow, bool transparentBox);

// Which colour buttons the colour page enables for a fill state: 1 or 2 the fill colour but not
// the background, 3 neither, anything else both. The line colour is always enabled.
struct FigColorEnablingC {
  bool line = true;
  bool fill = true;
  bool back = true;
};
FigColorEnablingC ColorPageEnabling(int fillState);

// ---- The point list page -------------------------------------------------------------------------

// One row of the point list: "X:%4d   Y:%4d".
std::string PointRowText(VPoint point);

// The point list page's own copy of the points and the list's selected row (-1 none).
class FigPointListC {
 public:
  // Takes a copy of the points and refreshes with the last row selected, as opening does.
  void Open(const std::vector<VPoint>& points);
  const std::vector<VPoint>& points() const { return points_; }
  int selected() const { return selected_; }
  // The author clicks a row (-1 for none); a row outside the list selects nothing.
  void Select(int row);
  // "追加": with both numbers given, inserts the point before the selected row (appends without
  // one) and refreshes with the row of the new point. False when a number is missing.
  bool Add(std::optional<int> x, std::optional<int> y);
  // "変更": with both numbers given and a row selected, replaces that point and refreshes with
  // the same row. False when nothing changed.
  bool Change(std::optional<int> x, std::optional<int> y);
  // "削除": removes the selected point and selects the same row, or the new last row; none when
  // no point is left. False without a selected row.
  bool Remove();

 private:
  // Selects `row`, or the last row when it is 0 or less (a row past the end selects nothing).
  void Refresh(int row);

  std::vector<VPoint> points_;
  int selected_ = -1;
};

// ---- The sheet's values ----------------------------------------------------------------------------

// The values of one sheet's pages, loaded from the current figure values and stored back after
// OK. Each page stores only what it edits.
class FigSheetValuesC {
 public:
  explicit FigSheetValuesC(int kind);

  const FigSheetLayoutC& layout() const { return layout_; }
  bool Has(FigPageKind page) const;

  // Every page takes its values from the current figure values (the start and end page the first
  // two points when there are at least two, else zeros).
  void Load(const ScnPropManC& values);
  // Every page of the sheet stores its values: the start and end page replaces the point list
  // with exactly its two points, the point list page with its list, the line page its width (at
  // least 1), style and colour, the line and fill page width, styles and transparency, the colour
  // page the three colours, the handles page both handles.
  void Store(ScnPropManC& values) const;
  // How the sheet ends: only OK stores; after Cancel the current figure values stay as loaded.
  void Finish(bool ok, ScnPropManC& values) const {
    if (ok) Store(values);
  }

  FigLinePageC line;
  FigLineFillPageC lineFill;
  FigStartEndPageC startEnd;
  FigPointListC pointList;
  FigHandlesPageC handles;
  FigColorsPageC colors;

 private:
  FigSheetLayoutC layout_;
};
