/*
 * Works out where self-placing dialogs open and supplies the colour rows, swatches and fraction
 * texts of the format dialogs. The placement functions only compute coordinates from the sizes
 * they are given. The colour functions all read one constant table, in which a row's position is
 * also its combo row, so lookup and selection agree as long as both use that order.
 */
#include "screenedit/dlgbase.h"

#include <algorithm>

#include "core/screendefaults.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"

namespace {

// COLORREF keeps red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. The "no colour" row
// must stay at kTextColorNone; it shares its white with the row before it, so a colour alone
// cannot tell the two apart.
constexpr TextColorRowC kRows[kTextColorCount] = {
    {24970, "\x8d\x95", 0x000000},                  // 黒
    {24971, "\x8c\x49\x90\x46", 0x000080},          // 栗色
    {24972, "\x97\xce", 0x008000},                  // 緑
    {24973, "\xb5\xd8\xb0\xcc\xde", 0x008080},      // ｵﾘｰﾌﾞ
    {24974, "\x94\x5a\x8d\xae", 0x800000},          // 濃紺
    {24975, "\x8e\x87", 0x800080},                  // 紫
    {24976, "\x97\xce\x90\xc2", 0x808000},          // 緑青
    {24977, "\x8a\x44\x90\x46", 0x808080},          // 灰色
    {24978, "\x8b\xe2", 0xC0C0C0},                  // 銀
    {24979, "\x90\xd4", 0x0000FF},                  // 赤
    {24980, "\x89\xa9\x97\xce", 0x00FF00},          // 黄緑
    {24981, "\x89\xa9", 0x00FFFF},                  // 黄
    {24982, "\x90\xc2", 0xFF0000},                  // 青
    {24983, "\x96\xbe\x8e\x87", 0xFF00FF},          // 明紫
    {24984, "\x90\x85\x90\x46", 0xFFFF00},          // 水色
    {24985, "\x94\x92", 0xFFFFFF},                  // 白
    {24986, "\x82\xc8\x82\xb5", 0xFFFFFF},          // なし
};

// Limits a coordinate so that a window of `size` stays on a screen of `screen`: at 0 when the
// window is larger than the screen.
int KeepOnScreen(int position, int size, int screen) {
  // The minimum pulls the window back from the far edge, and a negative result becomes 0. On a
  // screen of 1000, a window of 300 at 900 moves to 700; one of 1200 gives -200 and so 0.
  if (std::min(position, screen - size) < 0) return 0;
  return std::min(position, screen - size);
}

}  // namespace

VPoint PlaceWindow(VSize screen, VSize dialog, VPoint point, VPoint fallback) {
  int x = point.x;
  int y = point.y;
  // Only the right edge brings in the fallback, which then replaces y as well. With screen width
  // 1000, dialog width 300, point x 800 and fallback x 780, 1100 is too far, so x becomes 480.
  if (x + dialog.cx > screen.cx) {
    x = std::max(0, fallback.x - dialog.cx);
    y = fallback.y;
  }
  // The fallback may itself lie too far right.
  if (x + dialog.cx > screen.cx) x = std::max(0, screen.cx - dialog.cx);
  return {KeepOnScreen(x, dialog.cx, screen.cx), KeepOnScreen(y, dialog.cy, screen.cy)};
}

std::optional<VPoint> PlaceWindow(const DialogPlacementC& placement, VSize screen, VSize dialog) {
  if (placement.mode != 1) return std::nullopt;
  return PlaceWindow(screen, dialog, placement.point, placement.fallback);
}

const TextColorRowC& TextColorRow(int index) { return kRows[std::clamp(index, 0, kTextColorCount - 1)]; }

int FindTextColorIndex(COLORREF color) {
  std::vector<COLORREF> colors;
  for (const TextColorRowC& row : kRows) colors.push_back(row.color);
  const COLORREF nearest = NearestColorIndex(color, colors);
  for (int i = 0; i < kTextColorCount; ++i)
    if (kRows[i].color == nearest) return i;
  return 0;
}

int TextColorRowFor(bool none, COLORREF color) { return none ? kTextColorNone : FindTextColorIndex(color); }

bool SelectedTextColor(int row, int count, COLORREF& color) {
  // The row is checked against the table as well as the combo, since count comes from the caller.
  if (row < 0 || row >= count || row >= kTextColorCount) return false;
  color = kRows[row].color;
  return row != kTextColorNone;
}

VSize ColorSwatchSize(std::optional<int> clientHeight) {
  if (!clientHeight) return {24, 10};
  return {24, *clientHeight - 8};
}

const std::vector<std::string>& FractionTexts() {
  static const std::vector<std::string> texts = {"0", "1/4", "1/2", "3/4", "1"};
  return texts;
}

std::unique_ptr<platform::gfx::Bitmap> MakeColorSwatch(VSize size, COLORREF color, bool none) {
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(size.cx, size.cy);
  if (!bitmap) return nullptr;
  platform::gfx::Dc dc(bitmap.get());
  dc.FillSolidRect({0, 0, size.cx, size.cy}, 0);
  // The inner fill leaves a pixel of black on each side; at a width or height of 2 or less nothing
  // would remain inside.
  if (size.cx > 2 && size.cy > 2) dc.FillSolidRect({1, 1, size.cx - 1, size.cy - 1}, color);
  if (none) {
    // One pixel per row or column, whichever is longer, so that the diagonal has no gaps.
    const int steps = std::max(size.cx, size.cy);
    for (int i = 0; i < steps; ++i) {
      // Both ends are hit exactly: for 24 x 10, i = 0 gives (23, 0) and i = 23 gives (0, 9). The
      // steps > 1 test avoids dividing by zero for a single pixel.
      const int x = size.cx - 1 - (steps > 1 ? i * (size.cx - 1) / (steps - 1) : 0);
      const int y = steps > 1 ? i * (size.cy - 1) / (steps - 1) : 0;
      dc.SetPixel(x, y, 0);
    }
  }
  return bitmap;
}
