/*
 * Turns clicks in the colour choosers into a colour or a palette index, with the palettes read
 * from ScnPropManC. HitTestPopup yields a swatch number of the kind the ChooseSwatch methods take.
 * The Choose methods test their input before they touch the chosen colour or index, so a refused
 * click or a cancelled dialog keeps the earlier one.
 */
#include "screenedit/colorchoice.h"

#include <algorithm>

#include "core/screendefaults.h"

namespace {

// Right and bottom edges are excluded, so adjoining swatches never both claim a point: with left 0
// and right 10, x = 9 is inside and x = 10 is not.
bool Inside(const VRect& r, VPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

constexpr int kPaletteSwatches = 48;
constexpr int kUserColorEntry = 50;

}  // namespace

std::vector<COLORREF> PaletteSwatchColors() {
  std::vector<COLORREF> colors;
  const int count = std::min(ScnPropManC::GetColorCount(), kPaletteSwatches);
  for (int i = 0; i < count; ++i) colors.push_back(ScnPropManC::GetColor(i));
  return colors;
}

std::vector<COLORREF> BasicSwatchColors() {
  std::vector<COLORREF> colors;
  const int count = std::min(ScnPropManC::GetBasicColorCount(), 16);
  for (int i = 0; i < count; ++i) colors.push_back(ScnPropManC::GetBasicColor(i));
  return colors;
}

PopupHitC HitTestPopup(const PopupLayoutC& layout, VPoint point) {
  if (point.x < 0 || point.y < 0 || point.x >= layout.size.cx || point.y >= layout.size.cy)
    return {PopupHitC::kOutside, -1};
  for (size_t i = 0; i < layout.swatches.size(); ++i)
    if (Inside(layout.swatches[i], point)) return {PopupHitC::kSwatch, static_cast<int>(i)};
  if (Inside(layout.other, point)) return {PopupHitC::kOther, -1};
  if (layout.hasNone && Inside(layout.none, point)) return {PopupHitC::kNone, -1};
  return {PopupHitC::kBackground, -1};
}

PopupEnd LineFillPaletteC::ChooseSwatch(int swatch, bool right) {
  if (swatch < 0 || swatch >= kPaletteSwatches) return PopupEnd::kOpen;
  left_ = !right;
  color_ = ScnPropManC::GetColor(swatch);
  return PopupEnd::kChosen;
}

PopupEnd LineFillPaletteC::ChooseOther(bool right, const PlatformColorDialog& dialog) {
  left_ = !right;
  COLORREF chosen = right ? kRightStart : kLeftStart;
  // The start colour is passed by value, so one variable can serve as both start and result.
  if (!dialog || !dialog(chosen, chosen)) return PopupEnd::kOpen;
  color_ = chosen;
  return PopupEnd::kChosen;
}

PopupEnd TextColorPaletteC::ChooseSwatch(int swatch) {
  if (swatch < 0 || swatch >= ScnPropManC::GetBasicColorCount()) return PopupEnd::kOpen;
  none_ = false;
  color_ = ScnPropManC::GetBasicColor(swatch);
  return PopupEnd::kChosen;
}

PopupEnd TextColorPaletteC::ChooseOther(const PlatformColorDialog& dialog) {
  COLORREF chosen = kStart;
  if (!dialog || !dialog(kStart, chosen)) return PopupEnd::kOpen;
  none_ = false;
  color_ = chosen;
  return PopupEnd::kChosen;
}

PopupEnd TextColorPaletteC::ChooseNone() {
  if (!noneAllowed_) return PopupEnd::kOpen;
  none_ = true;
  // Black is also a real choice, so none() has to be read before color().
  color_ = kStart;
  return PopupEnd::kChosen;
}

void SelectColorChoiceC::SetColorIndex(int index) {
  // This bound is the whole palette, not the 48 swatches, so entry 50 can be set again here
  // although no swatch stands for it.
  if (index >= 0 && index < ScnPropManC::GetColorCount()) index_ = index;
}

bool SelectColorChoiceC::ChooseSwatch(int swatch) {
  if (swatch < 0 || swatch >= kPaletteSwatches) return false;
  index_ = swatch;
  return true;
}

bool SelectColorChoiceC::ChooseOther(const PlatformColorDialog& dialog) {
  COLORREF chosen = ScnPropManC::GetColor(index_);
  if (!dialog || !dialog(chosen, chosen)) return false;
  // The colour must be stored in the shared palette first, because index_ only refers to an entry
  // there.
  ScnPropManC::SetCustomColor(1, chosen);
  index_ = kUserColorEntry;
  return true;
}
