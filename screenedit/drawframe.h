// The rules of the drawing frame's two dialogs, without a window: the properties dialog's
// background controls, and the text dialog's record, what its OK takes from the controls, which
// face its font button opens the font dialog on and what it takes back from that dialog.
#pragma once

#include <string>

#include "core/fontinfo.h"
#include "platform/types.h"

class FontListC;

// The properties dialog enables the background colour box and "色変更..." only while the frame is
// not transparent.
inline bool IllustBackgroundEnabled(int transparent) { return transparent != 1; }

// What the text dialog exchanges with its caller: the format, the text, the character and line
// spacing (rows 0 to 4 of "0", "1/4", "1/2", "3/4", "1") and the text's top-left corner, which
// passes through the dialog unchanged.
struct DrawTextRecordC {
  FONT_INFO font;
  std::string text;  // CP932
  int charSpacing = 0;
  int lineSpacing = 0;
  int x = 0;
  int y = 0;
};

// The text dialog's controls as OK reads them.
struct DrawTextControlsC {
  bool vertical = false;   // "縦書き"
  bool underline = false;  // "下線"
  int charSpacingRow = 0;  // "文字間："
  int lineSpacingRow = 0;  // "行間："
  int textColorRow = -1;   // "文字色：" (16 rows, no "なし"); -1 none selected
  int backColorRow = -1;   // "背景色：" (17 rows, the last "なし"); -1 none selected
  std::string text;
};

// OK of the text dialog: the flags, the spacings (a row outside 0 to 4 held at the nearer end),
// the text colour from its row (unchanged without one), the background from its row ("なし" gives
// fill 0 with white, a colour fill 1 with the colour; unchanged without a row) and the text.
void TakeDrawTextControls(const DrawTextControlsC& controls, DrawTextRecordC& record);

// The index in `fonts` of the face the font button opens the font dialog on: the face, else
// "ＭＳ ゴシック"; -1 when neither is installed (the button then does nothing).
int FontDialogFaceIndex(const FontListC& fonts, const std::string& face);

// What the font dialog starts from: the face, the height in pixels, weight 700 or 400, italic and
// underline from the format, no strike-out; the point size in tenths.
struct FontDialogStartC {
  std::string face;  // CP932
  int height = 0;    // pixels
  int weight = 400;
  bool italic = false;
  bool underline = false;
  int pointTenths = 0;
};
FontDialogStartC FontDialogStart(const std::string& face, const FONT_INFO& font, int pixelHeight);

// What the font dialog chose.
struct FontDialogChoiceC {
  std::string face;  // CP932
  int pointTenths = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;  // never taken: underline comes only from "下線"
};
// After the font dialog's OK: size, bold (weight 700), italic and face; the underline stays.
void TakeFontDialogChoice(const FontDialogChoiceC& choice, FONT_INFO& font);
