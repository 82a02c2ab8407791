/*
 * Keeps one text format in step with three parties: the controls that show it, the default text
 * format, and the owner window. A choice reported by a control is written into the bar's own
 * format first, then goes through SendFormat, which updates the defaults before it notifies the
 * owner. In the other direction, formats are pushed into the controls under a shared updating
 * flag, so the echoes that controls raise are not sent on. The variable list and the colour-cell
 * painting are free functions that share no state with the bar.
 */
#include "mainwnd/editorbars.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/editprofile.h"
#include "core/screendefaults.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"

// ---- Text-format bar ------------------------------------------------------------------------------

std::string FontSizeText(int tenths) {
  // Sixteen bytes hold the longest int, a sign and ten digits, with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", (tenths + 5) / 10);
  return text;
}

int ChosenFontSize(const std::string& text) {
  const std::string trimmed = TrimWhite(text);
  int points = 0;
  // A typed "0" also gives 0, so callers cannot tell it from unreadable text. "12" gives 120.
  if (trimmed.empty() || !ParseFixedPoint(trimmed, points, 0)) return 0;
  // A size beyond int in tenths reads as unreadable rather than wrapping around.
  if (points > INT_MAX / 10 || points < INT_MIN / 10) return 0;
  return points * 10;
}

// Fields whose attribute is not enabled keep what `format` held before, so only the fields named
// by the returned mask come from the style. A style that enables nothing returns 0, which
// SendFormat ignores.
int CopyStyleIntoFormat(const StrStyleInfoC& style, FONT_INFO& format) {
  int mask = 0;
  int enabled = 0;
  std::string face;
  style.GetFont(&enabled, &face);
  if (enabled) {
    format.faceName = face;
    mask |= FONT_FACE;
  }
  int size = 0;
  style.GetSize(&enabled, &size);
  if (enabled) {
    format.size = size;
    mask |= FONT_SIZE;
  }
  int bold = 0, italic = 0, underline = 0;
  style.GetStyle(&enabled, &bold, &italic, &underline);
  if (enabled) {
    format.bold = bold;
    format.italic = italic;
    format.underline = underline;
    mask |= FONT_BOLD | FONT_ITALIC | FONT_UNDERLINE;
  }
  COLORREF color = 0;
  style.GetColor(&enabled, &color);
  if (enabled) {
    format.textColor = color;
    mask |= FONT_COLOR;
  }
  // The style reports the absence of a background, the reverse of backFill, hence the inversion
  // below. `color` is reused here, so the text colour must already have been copied out.
  int noBackground = 1;
  style.GetBackColor(&enabled, &noBackground, &color);
  if (enabled) {
    format.backFill = noBackground ? 0 : 1;
    format.backColor = color;
    mask |= FONT_BACK;
  }
  int align = 0;
  style.GetAlign(&enabled, &align);
  if (enabled) {
    format.align = align;
    mask |= FONT_ALIGN;
  }
  return mask;
}

TextFormatBarControllerC::TextFormatBarControllerC(CommFormC& defaults, StyleLoader loadStyles)
    : defaults_(defaults), loadStyles_(std::move(loadStyles)) {}

void TextFormatBarControllerC::TakeDefaultFormat() { defaults_.GetFormat(&format_); }

void TextFormatBarControllerC::UpdateControls() {
  if (!controls_) return;
  // The earlier value is restored instead of false, so a call made while the flag is already set
  // does not end the outer update early.
  const bool was = updating_;
  updating_ = true;
  controls_->ShowFace(format_.faceName);
  controls_->ShowSize(FontSizeText(format_.size));
  controls_->ShowColors(format_.textColor, format_.backFill != 0, format_.backColor);
  updating_ = was;
}

int TextFormatBarControllerC::ResetFormat() {
  defaults_.GetFormat(&format_);
  lineGap_ = defaults_.GetLineGap();
  UpdateControls();
  if (controls_) {
    // UpdateControls neither shows the line gap nor leaves the flag set, so this step needs its
    // own guard.
    const bool was = updating_;
    updating_ = true;
    controls_->ShowLineGap(lineGap_);
    updating_ = was;
  }
  return 1;
}

// Neither the defaults nor the owner hear of this change, so a format coming from outside is shown
// without being sent back.
void TextFormatBarControllerC::ApplyFormat(unsigned mask, const FONT_INFO& format) {
  format_.CopyMasked(static_cast<int>(mask), &format);
  UpdateControls();
}

// The index is stored unchecked, even when no entry gets selected. A result of -1 means either no
// controls or no selection.
int TextFormatBarControllerC::SelectLineGap(int index) {
  lineGap_ = index;
  if (!controls_) return -1;
  const bool was = updating_;
  updating_ = true;
  const int selected = controls_->ShowLineGap(index);
  updating_ = was;
  return selected;
}

int TextFormatBarControllerC::FillStyleCombo() {
  StyleTable table;
  if (loadStyles_) loadStyles_(table);
  std::vector<std::string> names;
  // A null style still gets a blank name, because StyleChosen uses the row number as an index into
  // the table. Skipping it would shift every later row.
  for (const auto& style : table) names.push_back(style ? style->GetName() : std::string());
  if (controls_) {
    const bool was = updating_;
    updating_ = true;
    controls_->ShowStyles(names);
    updating_ = was;
  }
  return static_cast<int>(names.size());
}

void TextFormatBarControllerC::FaceChosen(const std::string& face) {
  // A control that reports what the bar itself shows changes nothing.
  if (!owner_ || updating_) return;
  format_.faceName = face;
  SendFormat(FONT_FACE, &format_);
}

void TextFormatBarControllerC::SizeChosen(const std::string& text) {
  if (!owner_ || updating_) return;
  format_.size = ChosenFontSize(text);
  SendFormat(FONT_SIZE, &format_);
}

// Unlike the face and size handlers, this one still stores the index and the default gap while
// updating; only the message is held back.
void TextFormatBarControllerC::LineGapChosen(int index) {
  if (!owner_ || index < 0 || index > 4) return;
  lineGap_ = index;
  defaults_.SetLineGap(index);
  if (!updating_) owner_->SendMessage(UM_TXFORM_OPTION_CHANGED, static_cast<std::uintptr_t>(index), 0);
}

void TextFormatBarControllerC::StyleChosen(int index) {
  if (!owner_ || updating_ || !loadStyles_) return;
  StyleTable table;
  loadStyles_(table);
  // The table was loaded afresh, so it may be shorter than the one that filled the combo, and a
  // blank row stands for a null entry.
  if (index < 0 || index >= static_cast<int>(table.size()) || !table[static_cast<size_t>(index)]) return;
  const int mask = CopyStyleIntoFormat(*table[static_cast<size_t>(index)], format_);
  SendFormat(mask, &format_);
}

// With the flag set, the format and the buttons still change, but SendFormat drops the message.
void TextFormatBarControllerC::TextColorChosen(COLORREF color) {
  if (!owner_) return;
  format_.textColor = color;
  SendFormat(FONT_COLOR, &format_);
  UpdateControls();
}

void TextFormatBarControllerC::BackColorChosen(bool none, COLORREF color) {
  if (!owner_) return;
  format_.backFill = none ? 0 : 1;
  // The colour is stored even for "none"; backFill alone says whether it applies.
  format_.backColor = color;
  SendFormat(FONT_BACK, &format_);
  UpdateControls();
}

void TextFormatBarControllerC::SendFormat(int mask, const FONT_INFO* format) {
  if (mask == 0 || !format || updating_ || !owner_) return;
  // The defaults change first, so an owner that reads them while handling the message finds the
  // new values. The message carries the whole format, and the mask tells which fields were chosen.
  defaults_.SetFormat(mask, *format);
  owner_->SendMessage(UM_TXFORM_FONT_CHANGED, static_cast<std::uintptr_t>(mask), AsLParam(format));
}

// ---- Evaluation-variable list ---------------------------------------------------------------------

VariableListC MakeVariableList(const std::string& value) {
  VariableListC list;
  std::vector<std::string> names;
  ScnPropManC::ListControlVariables(1, &list.codes, &names);
  for (size_t i = 0; i < list.codes.size(); ++i) {
    // Padding before the cut gives every code exactly five characters, so names start at the same
    // position: "A1" becomes "A1" and three blanks. Longer codes lose their tail here, but `codes`
    // keeps them whole.
    const std::string code = (list.codes[i] + "     ").substr(0, 5);
    list.rows.push_back(code + (i < names.size() ? names[i] : std::string()));
  }
  list.selected = ScnPropManC::FindControlVariable(1, value);
  list.clearButton = !value.empty();
  return list;
}

const std::string& VariableClearValue() {
  // Converted once, on the first call; the returned reference stays valid for later callers.
  static const std::string value = platform::text::Sjis("設定解除");
  return value;
}

// ---- Colour buttons -------------------------------------------------------------------------------

VRect LineCellRect(int cellLeft) { return {cellLeft + 2, 1, cellLeft + 14, 7}; }
// Starts at y 7, the exclusive bottom of the line colour's rectangle, so the two touch without
// overlapping.
VRect FillCellRect(int cellLeft) { return {cellLeft + 2, 7, cellLeft + 14, 14}; }
VRect TextColorCellRect(int cellLeft) { return {cellLeft + 2, 1, cellLeft + 14, 14}; }

void PaintLineFillCell(platform::gfx::Bitmap& picture, int cellLeft, COLORREF line, COLORREF fill) {
  platform::gfx::Dc dc(&picture);
  dc.FillSolidRect(LineCellRect(cellLeft), line);
  dc.FillSolidRect(FillCellRect(cellLeft), fill);
}

void PaintTextColorCell(platform::gfx::Bitmap& picture, int cellLeft, COLORREF color, bool none) {
  platform::gfx::Dc dc(&picture);
  const VRect r = TextColorCellRect(cellLeft);
  if (!none) {
    dc.FillSolidRect(r, color);
    return;
  }
  // White goes down first, since the frame and diagonal are drawn over it.
  dc.FillSolidRect(r, 0xFFFFFF);
  dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, 0);
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, 0);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, 0);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, 0);
  // One pixel per row or column, whichever is longer, so that the diagonal has no gaps.
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The cell is 12 wide and 13 high, giving 13 steps. With cellLeft 0, step 0 is (13, 1), step 6
  // is (8, 7) and step 12 is (2, 13), so both corners are hit exactly. Dividing by steps - 1
  // achieves that, and the test for a single step avoids dividing by zero.
  const int steps = std::max(w, h);
  for (int i = 0; i < steps; ++i) {
    const int x = r.right - 1 - (steps > 1 ? i * (w - 1) / (steps - 1) : 0);
    const int y = r.top + (steps > 1 ? i * (h - 1) / (steps - 1) : 0);
    dc.SetPixel(x, y, 0);
  }
}
