/*
 * Converts single style values between their CSS text and the numbers the program computes with. A
 * length takes one path: ParseCssLength splits it into number and unit, UnitToTenths scales the
 * non-pixel units in 64 bits, and the two public converters check the range before they narrow to
 * int. The functions that return bool write their outputs after the last check, so a caller's
 * preset default survives a text that does not parse.
 */
#include "markup/pagestyle.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/fontlist.h"
#include "core/strutil.h"

namespace {

bool FitsInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 when one blank-separated word of the value, lower-cased, is `word`.
int HasWord(std::string_view value, std::string_view word) {
  StringList words;
  SplitString(value, true, ' ', words);
  for (const std::string& w : words) {
    // Whole words are compared, so "bolder" or "700" does not count as "bold".
    if (ToLowerMb(w) == word) return 1;
  }
  return 0;
}

// Tenths of a point of a length in one of the non-pixel units, in 64 bits.
std::int64_t UnitToTenths(std::int64_t n, int unit) {
  // Pixels must be handled before the call: any unit but points and inches is scaled as
  // centimetres.
  switch (unit) {
    case kCssPt:
      return n * 10;
    case kCssIn:
      return n * 720;
    // An inch is 2.54 cm or 720 tenths, hence 72000 / 254 per cm. The 127 is half the divisor and
    // rounds positive lengths to the nearest tenth: 2 cm is 144127 / 254 = 567, where plain
    // division would give 566.
    default:  // kCssCm
      // Integer division truncates toward zero, as the conversion always has.
      return (n * 72000 + 127) / 254;
  }
}

}  // namespace

std::string JoinCssDeclarations(const StylePairList& pairs) {
  std::string text;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) text += "; ";
    text += pairs[i].name;
    text += ':';
    text += pairs[i].value;
  }
  return text;
}

std::string HtmlColorFromRGB(COLORREF color) {
  // Seven characters and the closing NUL fill the buffer exactly.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return buffer;
}

bool RGBFromHtmlColor(std::string_view text, COLORREF& color) {
  if (text.empty() || text[0] != '#') return false;
  const std::string_view digits = text.substr(1);
  if (digits.size() != 3 && digits.size() != 6) return false;
  int values[6];
  for (std::size_t i = 0; i < digits.size(); ++i) {
    values[i] = HexDigit(digits[i]);
    if (values[i] < 0) return false;
  }
  int r, g, b;
  if (digits.size() == 3) {
    // Times 17 repeats the digit: "a" is 10, and 170 is 0xAA.
    r = values[0] * 17;
    g = values[1] * 17;
    b = values[2] * 17;
  } else {
    r = values[0] * 16 + values[1];
    g = values[2] * 16 + values[3];
    b = values[4] * 16 + values[5];
  }
  color = RGB(r, g, b);
  return true;
}

std::string FindInstalledFontFamily(std::string_view families) {
  FontListC& fonts = FontListC::Instance();
  // The added comma ends the last name like the others, so the loop needs no extra step after it.
  const std::string list = std::string(families) + ",";
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); i += static_cast<std::size_t>(CharSizeAt(list, i))) {
    if (list[i] != ',') continue;
    const std::string name = TrimWhite(std::string_view(list).substr(start, i - start));
    if (!name.empty() && fonts.FindFace(name) >= 0) return name;
    start = i + 1;
    while (start < list.size() && IsBlank(list[start])) ++start;
    // The byte before `start` is the comma or a skipped blank, one byte wide, so the step lands
    // exactly on `start`.
    i = start - 1;  // the loop steps to `start`
  }
  return fonts.GetDefaultFace();
}

void ParseTextDecoration(std::string_view value, int& flag) { flag = HasWord(value, "underline"); }
void ParseFontWeight(std::string_view value, int& flag) { flag = HasWord(value, "bold"); }
void ParseFontStyle(std::string_view value, int& flag) { flag = HasWord(value, "italic"); }

bool ParseCssLength(std::string_view text, int& number, int& unit) {
  std::size_t end = 0;
  if (end < text.size() && text[end] == '-') ++end;
  const std::size_t first_digit = end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // A lone "-" is no number, although the number reader would take it as 0.
  if (end == first_digit) return false;
  int value = 0;
  if (!ParseFixedPoint(text.substr(0, end), value, 0)) return false;
  const std::string_view rest = text.substr(end);
  int code;
  if (rest.empty() || rest == "px") {
    code = kCssPx;
  } else if (rest == "pt") {
    code = kCssPt;
  } else if (rest == "in") {
    code = kCssIn;
  } else if (rest == "cm") {
    code = kCssCm;
  } else {
    return false;
  }
  number = value;
  unit = code;
  return true;
}

bool CssFontSizeToTenths(std::string_view text, int& tenths) {
  int n = 0;
  int unit = 0;
  if (!ParseCssLength(text, n, unit)) return false;
  std::int64_t result;
  if (unit == kCssPx) {
    // The conversion multiplies by 720 before dividing; a size that large is no font size.
    if (!FitsInt(static_cast<std::int64_t>(n) * 720)) return false;
    result = PixelsToPointTenths(n);
  } else {
    result = UnitToTenths(n, unit);
  }
  // 3000000in gives 2160000000 tenths, more than an int holds, and is refused here instead of
  // wrapping.
  if (!FitsInt(result)) return false;
  tenths = static_cast<int>(result);
  return true;
}

bool CssLengthToPixels(std::string_view text, int& pixels) {
  int n = 0;
  int unit = 0;
  if (!ParseCssLength(text, n, unit)) return false;
  if (unit == kCssPx) {
    pixels = n;
    return true;
  }
  const std::int64_t tenths = UnitToTenths(n, unit);
  // The pixel conversion works in 64 bits but its input is an int.
  if (!FitsInt(tenths)) return false;
  pixels = PointTenthsToPixels(static_cast<int>(tenths));
  return true;
}
