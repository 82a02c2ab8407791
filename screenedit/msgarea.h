// The rules of the message-area dialog, which chooses the text format of a new message frame (the
// area in which the player shows feedback): the start values from the application profile's
// [MsgFont], what the size edit, the size list and the slider do to the size, the values taken at
// OK and the [MsgFont] written then. The wx dialog in gui/ only shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/fontinfo.h"

// The size range that the size edit and the size list keep to, in tenths of a point.
inline constexpr int kMsgSizeMinimum = 80;
inline constexpr int kMsgSizeMaximum = 10000;

// The format a run starts with: no style flags, a white filled background, the rest 0; from
// [MsgFont] the size ("FontSize", a decimal with one place, default "10.5", 105 when it does not
// read), the text colour ("FontColor", default 0) and the face ("FaceName", default "ＭＳ ゴシック").
FONT_INFO LoadMsgFont();

// Writes [MsgFont]: "FontSize" as the size in points with one decimal ("10.5" for 105), "FaceName"
// and "FontColor" as a number, saved together. False when there is no profile or it could not be
// saved (then it keeps its old contents).
bool SaveMsgFont(const FONT_INFO& font);

// The size text for a size: "%d" of the points without tenths, "%d.%d" with them.
std::string MsgSizeText(int tenths);

// A size limited to 80 to 10000 tenths.
int ClampMsgSize(int tenths);

// The size in `text` (full-width digits allowed, one decimal place); false for an empty or
// malformed text.
bool ParseMsgSize(std::string_view text, int& tenths);

// What a change of the size leaves behind: the new size, and the text to write into the size edit
// when it must change.
struct MsgSizeChangeC {
  int size = 0;
  std::optional<std::string> text;
};

// Leaving the size edit: a text that reads sets the size clamped to the range, and the text is
// rewritten when clamping changed it; nothing (no value) for a text that does not read.
std::optional<MsgSizeChangeC> LeaveMsgSizeEdit(std::string_view text);

// Choosing a size list entry: its text (trimmed) as whole points, clamped; rewritten when clamped.
MsgSizeChangeC ChooseMsgSizeEntry(std::string_view text);

// A slider report: the slider's value (1 when not positive), and its text always rewritten.
MsgSizeChangeC MsgSizeFromSlider(int pos);

// The colour combo's row for the start colour (the combo has no "なし" row): the row of exactly
// that colour; -1 (no selection) for a colour that is not in the table.
int MsgColorRow(COLORREF color);

// The size at OK: the edit's text when it reads (not clamped), else `current`.
int MsgSizeAtOk(std::string_view text, int current);
