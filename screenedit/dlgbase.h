// The rules the dialog bases share: where a dialog that places itself opens (at its caller's
// point, or right-aligned to a fallback point when it would pass the right edge, always kept on
// the screen), the table of the text-format dialogs' 17 colour choices with its lookup and
// selection rules, the size of the colour combos' swatches and the fraction combos' texts. The wx
// bases in gui/ apply them to windows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

// Where a dialog that places itself opens: mode 0 (where the toolkit puts it) or 1 (at a point).
struct DialogPlacementC {
  int mode = 0;
  VPoint point;
  VPoint fallback;

  // Mode 1 with the point and the fallback point (screen pixels).
  void SetPlacePoint(int x, int y, int x2, int y2) {
    mode = 1;
    point = {x, y};
    fallback = {x2, y2};
  }
};

// The top-left corner of a `dialog`-sized window on a `screen`-sized display (both width x
// height, the display's origin at 0, 0): at `point`, or at `fallback` less the dialog's width
// when it would pass the right edge; then kept inside the screen, at 0 when it is larger.
VPoint PlaceWindow(VSize screen, VSize dialog, VPoint point, VPoint fallback);

// The same for a placement: nothing in mode 0.
std::optional<VPoint> PlaceWindow(const DialogPlacementC& placement, VSize screen, VSize dialog);

// ---- Text colours ------------------------------------------------------------------------------

// One colour choice of the text-format dialogs: its name's string id, the name (CP932) and colour.
struct TextColorRowC {
  int stringId;
  const char* name;
  COLORREF color;
};

// The 17 rows; the last ("なし", white) is the "no colour" choice.
inline constexpr int kTextColorCount = 17;
inline constexpr int kTextColorNone = 16;
const TextColorRowC& TextColorRow(int index);  // index limited to 0 to 16

// The first row whose colour is the table colour nearest to `color` (white gives 15, not 16).
int FindTextColorIndex(COLORREF color);

// The combo row to select for a colour: "なし" when `none`, else the nearest colour's row.
int TextColorRowFor(bool none, COLORREF color);

// The colour of combo row `row` of a combo of `count` rows: false for no selection (-1), a row
// outside the combo or the table, and for the "なし" row, which still gives its white.
bool SelectedTextColor(int row, int count, COLORREF& color);

// ---- Swatches and fractions ---------------------------------------------------------------------

// A colour combo's swatch: 24 wide and the control's client height less 8 high; 10 high without
// the control.
VSize ColorSwatchSize(std::optional<int> clientHeight);

// The five fraction texts "0", "1/4", "1/2", "3/4", "1" (CP932) of the fraction combos.
const std::vector<std::string>& FractionTexts();

namespace platform::gfx {
class Bitmap;
}

// A colour combo's swatch of `size`: filled with the colour inside a 1-pixel black frame; the
// "なし" swatch also gets a black diagonal from its top-right to its bottom-left corner. Null when
// the bitmap cannot be made.
std::unique_ptr<platform::gfx::Bitmap> MakeColorSwatch(VSize size, COLORREF color, bool none);
