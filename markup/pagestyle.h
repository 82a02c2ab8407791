// The values that frames keep in the style attributes of a page: CSS declarations, colours written
// as "#RRGGBB", font sizes and lengths, font families and the style words of a font. Page elements
// are read and written through the page object (markup/screenfiles/htmlobj.h); these free functions convert
// single values. Texts are CP932; every scan steps over double-byte characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// One declaration of a style attribute: its name (lower case, trimmed) and value (trimmed).
struct STYLE_PAIR {
  std::string name;
  std::string value;

  friend bool operator==(const STYLE_PAIR&, const STYLE_PAIR&) = default;
};

// A parsed style, in the order of the attribute.
using StylePairList = std::vector<STYLE_PAIR>;

// Each pair as name ":" value, joined with "; " (no closing ";"); "" for an empty list.
std::string JoinCssDeclarations(const StylePairList& pairs);

// "#%02X%02X%02X" of red, green and blue; the bits above the blue byte are ignored.
std::string HtmlColorFromRGB(COLORREF color);

// Accepts exactly "#" followed by three or six hexadecimal digits (either case); three digits are
// doubled ("#fa0" is "#ffaa00"). Anything else (colour names included) gives false and leaves
// `color` unchanged.
bool RGBFromHtmlColor(std::string_view text, COLORREF& color);

// The first name of a comma-separated CSS font-family list that is an installed face (each name
// trimmed; quotes are not removed, so a quoted name never matches), else the default face.
std::string FindInstalledFontFamily(std::string_view families);

// Each sets `flag` to 1 when one of the blank-separated words of the value, in lower case, is
// "underline", "bold" or "italic" respectively, else to 0.
void ParseTextDecoration(std::string_view value, int& flag);
void ParseFontWeight(std::string_view value, int& flag);
void ParseFontStyle(std::string_view value, int& flag);

// CSS length units.
enum CssUnit : int {
  kCssPx = 1,
  kCssPt = 2,
  kCssIn = 3,
  kCssCm = 4,
};

// An integer ("-" allowed in front, at least one digit, no fraction) followed directly by "px",
// "pt", "in" or "cm" in lower case, or by nothing (pixels). False, outputs unchanged, for anything
// else ("12 px", "12PX", "1.5cm", "10%") and for a number outside the range of int.
bool ParseCssLength(std::string_view text, int& number, int& unit);

// A CSS length as a font size in tenths of a point: px at the desktop resolution, pt x 10, in x 720,
// cm as (n x 72000 + 127) / 254. False, `tenths` unchanged, for a text that is not a length or a
// result outside the range of int.
bool CssFontSizeToTenths(std::string_view text, int& tenths);

// A CSS length in pixels at the desktop resolution: px as is, pt, in and cm through tenths of a
// point. False, `pixels` unchanged, as for CssFontSizeToTenths.
bool CssLengthToPixels(std::string_view text, int& pixels);
