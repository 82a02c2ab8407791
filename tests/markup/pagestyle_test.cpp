/*
 * Checks the helpers that turn style text into values and back: colours, declarations, font words,
 * lengths and font families. The cases are tables of input and expected result. Output variables
 * start with a marker value, which shows whether a function left them alone on failure or wrote
 * them. Conversions between points and pixels depend on the desktop resolution, which a fixture
 * pins for the test and puts back afterwards, and the font cases need the project fonts set up
 * before the first lookup.
 */
#include "markup/pagestyle.h"

#include <gtest/gtest.h>

#include "core/fontlist.h"
#include "platform/display.h"
#include "platform/text/cp932.h"
#include "tests/support/gfx_support.h"

using platform::text::Sjis;

namespace {

// The conversions between points and pixels read the desktop resolution; the cases are at 96 dpi.
class At96Dpi : public testing::Test {
 protected:
  void SetUp() override {
    // Read before it is overwritten; the resolution outlives the test, and later tests in the same
    // process would otherwise run with 96.
    previous_ = platform::DesktopDpiY();
    platform::SetDesktopDpiY(96);
  }
  // Google Test calls this even after a fatal failure in the test body, so the old value comes
  // back in that case too.
  void TearDown() override { platform::SetDesktopDpiY(previous_); }

 private:
  int previous_ = 96;
};

TEST(PageColors, HtmlColorsReadOnlyHashWithThreeOrSixDigits) {
  struct Row {
    const char* text;
    bool ok;
    COLORREF color;
  };
  // The short form doubles each digit: "#fa0" becomes ff, aa, 00, which is 255, 170, 0. Four, five
  // or eight digits do not count as a colour, and neither does a blank before or after.
  const Row rows[] = {
      {"#fa0", true, RGB(255, 170, 0)},   {"#FFAA00", true, RGB(255, 170, 0)}, {"#ffaa00", true, RGB(255, 170, 0)},
      {"#000", true, RGB(0, 0, 0)},       {"#0A0b0C", true, RGB(10, 11, 12)},  {"red", false, 0},
      {"#ffaa0", false, 0},               {"ffaa00", false, 0},                {"#ggg", false, 0},
      {"#", false, 0},                    {"", false, 0},                      {"#ffaa0000", false, 0},
      {" #ffaa00", false, 0},             {"#ffaa00 ", false, 0},              {"rgb(1,2,3)", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The top byte is not zero, which RGB() never yields, so an untouched variable cannot be
    // mistaken for a parsed colour.
    COLORREF color = 0x12345678;
    EXPECT_EQ(RGBFromHtmlColor(row.text, color), row.ok);
    EXPECT_EQ(color, row.ok ? row.color : 0x12345678u);
  }
}

TEST(PageColors, ColorsAreWrittenAsUpperCaseHexOfRedGreenBlue) {
  // COLORREF keeps red in the lowest byte: this value is 0x0000AAFF, so printing the number as it
  // stands would give the colours in reverse.
  EXPECT_EQ(HtmlColorFromRGB(RGB(255, 170, 0)), "#FFAA00");
  EXPECT_EQ(HtmlColorFromRGB(RGB(1, 2, 0xAB)), "#0102AB");
  // Bits above the blue byte are not part of the colour.
  EXPECT_EQ(HtmlColorFromRGB(0xFF00AAFFu), "#FFAA00");
  COLORREF back = 0;
  // 18, 52, 86 are 0x12, 0x34, 0x56, so the text between is "#123456". Three different parts make
  // a swap of red and blue show up.
  ASSERT_TRUE(RGBFromHtmlColor(HtmlColorFromRGB(RGB(18, 52, 86)), back));
  EXPECT_EQ(back, RGB(18, 52, 86));
}

TEST(PageStyleValues, DeclarationsJoinWithSemicolonAndBlank) {
  // No declarations give an empty string, and the separator stands only between two of them, never
  // behind the last.
  EXPECT_EQ(JoinCssDeclarations({}), "");
  EXPECT_EQ(JoinCssDeclarations({{"position", "absolute"}}), "position:absolute");
  EXPECT_EQ(JoinCssDeclarations({{"position", "absolute"}, {"left", "10px"}}), "position:absolute; left:10px");
}

TEST(PageStyleValues, FontWordsAreFoundAmongBlankSeparatedWords) {
  struct Row {
    const char* value;
    int underline, bold, italic;
  };
  // Whole words count, in any case: "underlined" is not "underline". The number 700 does not make
  // text bold, and "oblique" is not taken as italic. Tabs and runs of blanks part words too.
  const Row rows[] = {
      {"underline", 1, 0, 0},       {"UNDERLINE overline", 1, 0, 0}, {"none", 0, 0, 0},
      {"", 0, 0, 0},                {"bold", 0, 1, 0},               {"700", 0, 0, 0},
      {"Italic", 0, 0, 1},          {"oblique", 0, 0, 0},            {"underlined", 0, 0, 0},
      {"x\tbold  italic", 0, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    // Starting at 7 proves that the functions write 0 when their word is missing, so a caller
    // needs no default of its own.
    int underline = 7, bold = 7, italic = 7;
    ParseTextDecoration(row.value, underline);
    ParseFontWeight(row.value, bold);
    ParseFontStyle(row.value, italic);
    EXPECT_EQ(underline, row.underline);
    EXPECT_EQ(bold, row.bold);
    EXPECT_EQ(italic, row.italic);
  }
}

TEST(PageStyleValues, LengthsAreIntegersWithOneOfFourLowerCaseUnits) {
  struct Row {
    const char* text;
    bool ok;
    int number;
    int unit;
  };
  // A number without a unit is in pixels. The unit must follow the digits directly and end the
  // text, so "12 px" and "1.5cm" fail, and 99999999999 fails because it does not fit an int.
  const Row rows[] = {
      {"12", true, 12, kCssPx},     {"12px", true, 12, kCssPx},   {"-3px", true, -3, kCssPx},
      {"12pt", true, 12, kCssPt},   {"1in", true, 1, kCssIn},     {"2cm", true, 2, kCssCm},
      {"0", true, 0, kCssPx},       {"12PX", false, 0, 0},        {"12 px", false, 0, 0},
      {"1.5cm", false, 0, 0},       {"10%", false, 0, 0},         {"", false, 0, 0},
      {"px", false, 0, 0},          {"-", false, 0, 0},           {"-px", false, 0, 0},
      {" 12px", false, 0, 0},       {"12em", false, 0, 0},        {"99999999999px", false, 0, 0},
      {"--3px", false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // Two different markers, neither of them a result in the table; both must survive a failed
    // parse, so no half result gets out.
    int number = 55, unit = 66;
    EXPECT_EQ(ParseCssLength(row.text, number, unit), row.ok);
    EXPECT_EQ(number, row.ok ? row.number : 55);
    EXPECT_EQ(unit, row.ok ? row.unit : 66);
  }
}

TEST_F(At96Dpi, FontSizesAndLengthsConvertThroughTenthsOfAPoint) {
  struct Row {
    const char* text;
    bool tenths_ok;
    int tenths;
    bool pixels_ok;
    int pixels;
  };
  // At 96 dpi a pixel is 7.5 tenths of a point. "1cm" is 283.46 tenths, kept as 283, which is 37.7
  // pixels and gives 38. "7px" is 52.5 tenths and gives 53. "-2pt" is -2.67 pixels and gives -2,
  // so negative values do not go to the nearest pixel. A length in pixels is returned as it is,
  // which is why 2147483647px has a pixel result but no tenths.
  const Row rows[] = {
      {"12pt", true, 120, true, 16},  {"1in", true, 720, true, 96},   {"1cm", true, 283, true, 38},
      {"2cm", true, 567, true, 76},   {"16px", true, 120, true, 16},  {"16", true, 120, true, 16},
      {"7px", true, 53, true, 7},     {"-2pt", true, -20, true, -2},  {"big", false, 0, false, 0},
      // A number the conversions cannot hold is no length.
      {"2147483647pt", false, 0, false, 0},
      {"2147483647px", false, 0, true, 2147483647},
      {"9999999in", false, 0, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    int tenths = -1, pixels = -1;
    EXPECT_EQ(CssFontSizeToTenths(row.text, tenths), row.tenths_ok);
    EXPECT_EQ(tenths, row.tenths_ok ? row.tenths : -1);
    EXPECT_EQ(CssLengthToPixels(row.text, pixels), row.pixels_ok);
    EXPECT_EQ(pixels, row.pixels_ok ? row.pixels : -1);
  }
}

TEST(PageFonts, TheFirstInstalledFamilyOfTheListWins) {
  // Comes first, because both the fallback face and the lookups below depend on the fonts in
  // place.
  vt_test::UseProjectFonts();
  const std::string gothic = Sjis("ＭＳ ゴシック");
  const std::string mincho = Sjis("ＭＳ 明朝");
  // Asked from the font list and not written out, so the rows hold whichever face is the default.
  const std::string fallback = FontListC::Instance().GetDefaultFace();
  struct Row {
    std::string list;
    std::string face;
  };
  // Commas part the names, and blanks and tabs around a name go, while the blank inside a face
  // name stays. Empty items are skipped, so ",,," ends at the default face like an empty list.
  const Row rows[] = {
      {"No Such Face, " + gothic, gothic},
      {"No Such Face,\t " + mincho + " ,  " + gothic, mincho},
      {mincho, mincho},
      {"  " + gothic + "  ", gothic},
      // Quotes stay, so a quoted family never matches.
      {"\"" + gothic + "\"", fallback},
      {"No Such Face", fallback},
      {"", fallback},
      {",,,", fallback},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.list);
    EXPECT_EQ(FindInstalledFontFamily(row.list), row.face);
  }
}

}  // namespace
