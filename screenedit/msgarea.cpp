/*
 * Keeps the message font in the profile and turns size input into tenths of a point. LoadMsgFont
 * and SaveMsgFont share one section. The size edit, its list entries and the slider each yield a
 * MsgSizeChangeC, whose text, when set, replaces what the edit shows; MsgSizeAtOk settles the size
 * at the end.
 */
#include "screenedit/msgarea.h"

#include <algorithm>
#include <charconv>

#include "core/appprofile.h"
#include "core/inifile.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"
#include "screenedit/dlgbase.h"
#include "screenedit/textstyle.h"

namespace {

const char kSection[] = "MsgFont";

}  // namespace

FONT_INFO LoadMsgFont() {
  FONT_INFO font;
  font.bold = font.italic = font.reserved = font.underline = 0;
  font.backFill = 1;
  font.backColor = 0xFFFFFF;
  font.vertical = font.lineGap = font.align = 0;
  int size = 0;
  // A stored text that cannot be read gives the same 105 tenths as a missing one.
  if (!ParseFixedPoint(GetProfileString(kSection, "FontSize", "10.5"), size, 1)) size = 105;
  font.size = size;
  font.textColor = static_cast<COLORREF>(GetProfileInt(kSection, "FontColor", 0));
  font.faceName = GetProfileString(kSection, "FaceName", platform::text::Sjis("ＭＳ ゴシック"));
  return font;
}

bool SaveMsgFont(const FONT_INFO& font) {
  // The size keeps its tenths: whole points alone would turn 10.5 into 10.0 on every save.
  const long long magnitude = font.size < 0 ? -static_cast<long long>(font.size) : font.size;
  // The sign is written apart because -5 / 10 is 0 and would lose it: -5 gives "-0.5", 105 gives
  // "10.5".
  const std::string size =
      (font.size < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
  IniWriteBatch batch;
  bool written = WriteProfileString(kSection, "FontSize", size);
  // The write stands left of &&, so one failed key does not keep the next from being written.
  written = WriteProfileString(kSection, "FaceName", font.faceName) && written;
  written = WriteProfileInt(kSection, "FontColor", static_cast<int>(font.textColor)) && written;
  // Commit comes first for the same reason: it runs even when a write has failed.
  return batch.Commit() && written;
}

std::string MsgSizeText(int tenths) { return StyleSizeText(tenths); }

int ClampMsgSize(int tenths) { return std::clamp(tenths, kMsgSizeMinimum, kMsgSizeMaximum); }

bool ParseMsgSize(std::string_view text, int& tenths) {
  if (text.empty()) return false;
  // Digits are made half-width first, so that "１２" reads like "12", as 120 tenths.
  return ParseFixedPoint(DigitsToHalfWidth(text), tenths, 1);
}

std::optional<MsgSizeChangeC> LeaveMsgSizeEdit(std::string_view text) {
  int parsed = 0;
  if (!ParseMsgSize(text, parsed)) return std::nullopt;
  MsgSizeChangeC change;
  change.size = ClampMsgSize(parsed);
  // A size within the range leaves the edit as typed; only a clamped one rewrites it.
  if (change.size != parsed) change.text = MsgSizeText(change.size);
  return change;
}

MsgSizeChangeC ChooseMsgSizeEntry(std::string_view text) {
  const std::string trimmed = TrimWhite(text);
  long long points = 0;
  // Whole points from the leading digits; an entry without digits counts as 0.
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  // std::from_chars accepts a leading minus but no plus, so a plus is stepped over.
  if (begin != end && *begin == '+') ++begin;
  // Stops at the first character that is not a digit: "10.5" gives 10 points, wanted as 100
  // tenths.
  std::from_chars(begin, end, points);
  // Far beyond the range either way: kept small enough to multiply safely.
  const long long wanted = std::clamp<long long>(points, -1000000, 1000000) * 10;
  const long long tenths = std::clamp<long long>(wanted, kMsgSizeMinimum, kMsgSizeMaximum);
  MsgSizeChangeC change;
  change.size = static_cast<int>(tenths);
  if (tenths != wanted) change.text = MsgSizeText(change.size);
  return change;
}

MsgSizeChangeC MsgSizeFromSlider(int pos) {
  MsgSizeChangeC change;
  change.size = SizeFromSlider(pos);
  change.text = MsgSizeText(change.size);
  return change;
}

int MsgSizeAtOk(std::string_view text, int current) {
  int parsed = 0;
  // Text that cannot be read keeps the current size.
  return ParseMsgSize(text, parsed) ? parsed : current;
}

int MsgColorRow(COLORREF color) {
  // The search ends before row kTextColorNone, so that row is never the result; the first matching
  // row wins.
  for (int row = 0; row < kTextColorNone; ++row)
    if (TextColorRow(row).color == color) return row;
  return -1;
}
