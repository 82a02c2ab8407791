// Feeds arbitrary bytes to the readers of style values that pages carry: declarations, colours and
// lengths. A parsed style written back and read again gives the same declarations; a colour read
// and written back reads as the same colour.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/pagestyle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  StylePairList pairs;
  DHtmlObjC::ParseStyle(text, pairs);
  for (const STYLE_PAIR& pair : pairs) {
    Check(!pair.name.empty() && !pair.value.empty());
  }
  StylePairList again;
  DHtmlObjC::ParseStyle(JoinCssDeclarations(pairs), again);
  Check(again == pairs);

  COLORREF color = 0x01000000;
  if (RGBFromHtmlColor(text, color)) {
    Check(color <= 0xFFFFFF);
    COLORREF back = 0x01000000;
    Check(RGBFromHtmlColor(HtmlColorFromRGB(color), back) && back == color);
  } else {
    Check(color == 0x01000000);
  }

  int number = 0, unit = 0, tenths = 0, pixels = 0;
  if (ParseCssLength(text, number, unit)) Check(unit >= kCssPx && unit <= kCssCm);
  CssFontSizeToTenths(text, tenths);
  CssLengthToPixels(text, pixels);
  int flag = 0;
  ParseTextDecoration(text, flag);
  ParseFontWeight(text, flag);
  ParseFontStyle(text, flag);
  return 0;
}
