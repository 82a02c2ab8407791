/*
 * Moves values between the drawing text dialog's controls, its record and the font dialog. Combo
 * rows are turned into colours through the table in dlgbase, and a missing selection leaves the
 * format's earlier colour in place. The font dialog's values go out through FontDialogStart and
 * come back through TakeFontDialogChoice.
 */
#include "screenedit/drawframe.h"

#include <algorithm>

#include "core/fontlist.h"
#include "screenedit/dlgbase.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kLastSpacingRow = 4;

}  // namespace

void TakeDrawTextControls(const DrawTextControlsC& controls, DrawTextRecordC& record) {
  FONT_INFO& font = record.font;
  font.vertical = controls.vertical ? 1 : 0;
  font.underline = controls.underline ? 1 : 0;
  record.charSpacing = std::clamp(controls.charSpacingRow, 0, kLastSpacingRow);
  record.lineSpacing = std::clamp(controls.lineSpacingRow, 0, kLastSpacingRow);
  COLORREF color = 0;
  // The count of 16 shuts out the "no colour" row, which this combo does not have.
  if (SelectedTextColor(controls.textColorRow, kTextColorCount - 1, color)) font.textColor = color;
  // This row has to be tested first: SelectedTextColor answers false for it, which would leave the
  // old background.
  if (controls.backColorRow == kTextColorNone) {
    font.backFill = 0;
    font.backColor = kWhite;
  } else if (SelectedTextColor(controls.backColorRow, kTextColorCount, color)) {
    font.backFill = 1;
    font.backColor = color;
  }
  record.text = controls.text;
}

int FontDialogFaceIndex(const FontListC& fonts, const std::string& face) {
  const int index = fonts.FindFace(face);
  return index >= 0 ? index : fonts.FindFace(DefaultFontFaceName());
}

FontDialogStartC FontDialogStart(const std::string& face, const FONT_INFO& font, int pixelHeight) {
  FontDialogStartC start;
  start.face = face;
  start.height = pixelHeight;
  start.weight = font.bold != 0 ? 700 : 400;
  start.italic = font.italic != 0;
  start.underline = font.underline != 0;
  start.pointTenths = font.size;
  return start;
}

void TakeFontDialogChoice(const FontDialogChoiceC& choice, FONT_INFO& font) {
  font.size = choice.pointTenths;
  // Only exactly 700 counts as bold, so a weight of 600 or 800 gives 0.
  font.bold = choice.weight == 700 ? 1 : 0;
  font.italic = choice.italic ? 1 : 0;
  font.faceName = choice.face;
}
