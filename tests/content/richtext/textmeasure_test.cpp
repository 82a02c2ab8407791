#include "content/richtext/textmeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/richtext/docmeasure.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "platform/text/cp932.h"
#include "tests/support/gfx_support.h"

using platform::gfx::Bitmap;
using platform::gfx::Dc;
using platform::text::Sjis;

namespace {

class TextMeasure : public testing::Test {
 protected:
  void SetUp() override { vt_test::UseProjectFonts(); }
  const std::string gothic_ = Sjis("ＭＳ ゴシック");
};

// Rows of the bitmap that hold any pixel other than white.
std::vector<int> InkedRows(const Bitmap& b) {
  std::vector<int> rows;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.GetPixel(x, y) != 0xFFFFFF) {
        rows.push_back(y);
        break;
      }
  return rows;
}

TEST_F(TextMeasure, LinesBreakBetweenCharactersNeverInsideOne) {
  TextMeasureC tm;
  tm.SetFont(nullptr, gothic_.c_str(), 16, 16, false, false, false);
  std::string text = "ab" + Sjis("漢字");
  tm.SetText(nullptr, text.c_str());
  EXPECT_EQ(tm.GetCharCount(), 4);
  std::vector<int> widths;
  tm.GetCharWidths(nullptr, widths);
  EXPECT_EQ(widths, (std::vector<int>{8, 8, 16, 16}));
  EXPECT_EQ(tm.GetTotalWidth(nullptr), 48);
  struct Case {
    int wrap;
    VSize want;
  } cases[] = {
      {0, {48, 16}},   // no wrapping: one line
      {-1, {48, 16}},
      {48, {48, 16}},
      {32, {32, 32}},  // "ab漢" | "字"
      {31, {16, 48}},  // "ab" | "漢" | "字": the double-byte character moves whole
      {5, {16, 64}},   // every character wider than the line still gets a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    EXPECT_EQ(tm.GetExtent(nullptr, c.wrap), c.want);
  }
}

TEST_F(TextMeasure, DrawingFollowsTheMeasuredLines) {
  TextMeasureC tm;
  tm.SetFont(nullptr, gothic_.c_str(), 16, 16, false, false, false);
  std::string text = Sjis("漢字漢字");
  tm.SetText(nullptr, text.c_str());
  auto bitmap = Bitmap::Create(80, 80);
  bitmap->Fill(0xFFFFFF);
  Dc dc(bitmap.get());
  dc.SetTextColor(0);
  tm.Draw(&dc, 4, 2, 40);  // two characters a line, lines 16 pixels apart
  std::vector<int> rows = InkedRows(*bitmap);
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), 2);
  EXPECT_LT(rows.back(), 2 + 16 + tm.font()->metrics().height);
  EXPECT_GE(rows.back(), 2 + 16);  // the second line is there
  // Nothing right of the two characters (a pixel of smoothing aside).
  for (int y = 0; y < 80; ++y)
    for (int x = 4 + 32 + 2; x < 80; ++x)
      ASSERT_EQ(bitmap->GetPixel(x, y), 0xFFFFFFu) << x << "," << y;
  EXPECT_EQ(dc.GetBkMode(), platform::gfx::OPAQUE);  // restored
}

TEST_F(TextMeasure, UnknownFacesMeasureWithTheDefaultFace) {
  TextMeasureC unknown, gothic;
  unknown.SetFont(nullptr, "No Such Face", 14, 14, false, false, false);
  gothic.SetFont(nullptr, gothic_.c_str(), 14, 14, false, false, false);
  TextMeasureC none;
  none.SetFont(nullptr, nullptr, 14, 14, false, false, false);
  EXPECT_EQ(unknown.face(), gothic_);
  EXPECT_EQ(none.face(), gothic_);
  std::string text = "Wi" + Sjis("漢ｱ");
  for (TextMeasureC* tm : {&unknown, &gothic, &none}) tm->SetText(nullptr, text.c_str());
  std::vector<int> a, b;
  unknown.GetCharWidths(nullptr, a);
  gothic.GetCharWidths(nullptr, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, (std::vector<int>{7, 7, 14, 7}));
}

TEST_F(TextMeasure, ControlCharactersMeasureAndDrawAsBlanks) {
  TextMeasureC tm;
  tm.SetFont(nullptr, gothic_.c_str(), 16, 16, false, false, false);
  tm.SetText(nullptr, "\t\t\t", 3);
  EXPECT_EQ(tm.GetTotalWidth(nullptr), 24);
  auto bitmap = Bitmap::Create(40, 20);
  bitmap->Fill(0xFFFFFF);
  Dc dc(bitmap.get());
  tm.Draw(&dc, 0, 0, 0);
  EXPECT_TRUE(InkedRows(*bitmap).empty());
}

TEST_F(TextMeasure, TextIsCopiedByCountOrUpToItsEnd) {
  TextMeasureC tm;
  tm.SetFont(nullptr, gothic_.c_str(), 16, 16, false, false, false);
  tm.SetText(nullptr, "abcdef", 3);
  EXPECT_EQ(tm.text(), "abc");
  tm.SetText(nullptr, nullptr);
  EXPECT_EQ(tm.text(), "abc");  // a null text changes nothing
  std::string cut = "a" + Sjis("漢").substr(0, 1);  // a lead byte without its trail
  tm.SetText(nullptr, cut.c_str());
  EXPECT_EQ(tm.GetCharCount(), 2);
  tm.SetText(nullptr, "");
  EXPECT_EQ(tm.GetExtent(nullptr, 0), (VSize{0, 0}));
  TextMeasureC fontless;
  fontless.SetText(nullptr, "abc");
  EXPECT_EQ(fontless.GetTotalWidth(nullptr), 0);
  EXPECT_EQ(fontless.GetExtent(nullptr, 0), (VSize{0, 0}));
}

TEST_F(TextMeasure, FontsGoBackToTheListWhenDone) {
  FontListC& fonts = FontListC::Instance();
  int before = fonts.GetCachedFontCount();
  {
    TextMeasureC a, b;
    a.SetFont(nullptr, gothic_.c_str(), 23, 23, true, false, false);
    b.SetFont(nullptr, gothic_.c_str(), 23, 23, true, false, false);
    EXPECT_EQ(a.font(), b.font());
    EXPECT_EQ(fonts.GetCachedFontCount(), before + 1);
    a.SetFont(nullptr, gothic_.c_str(), 24, 24, true, false, false);
    EXPECT_EQ(fonts.GetCachedFontCount(), before + 2);
  }
  EXPECT_EQ(fonts.GetCachedFontCount(), before);
}

TEST_F(TextMeasure, MeasureTextSplitsLinesAndConvertsThroughTheCoordinates) {
  FONT_INFO font;
  font.faceName = gothic_;
  font.size = 120;  // 16 pixels at 96 dpi
  std::string text = "ab\r\n" + Sjis("漢字") + "\nx";
  struct Case {
    int zoom;
    VSize want;
  } cases[] = {
      {100, {32, 60}},  // widest line "漢字"; three lines of 20 pixels
      {200, {32, 30}},  // the font doubles in pixels, the pitch does not
      {50, {32, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    VCoordC coord;
    coord.SetZoom(c.zoom);
    VSize size;
    MeasureText(size, coord, text, 20, font);
    EXPECT_EQ(size, c.want);
  }
  VCoordC coord;
  VSize size{7, 7};
  MeasureText(size, coord, "", 20, font);
  EXPECT_EQ(size, (VSize{0, 0}));
}

TEST_F(TextMeasure, VerticalTextMeasuresAlongItsColumn) {
  VCoordC coord;
  FONT_INFO font;
  font.faceName = gothic_;
  font.size = 120;
  font.vertical = 1;
  std::vector<int> widths;
  MeasureCharWidths(coord, Sjis("縦書き"), font, widths);
  EXPECT_EQ(widths, (std::vector<int>{16, 16, 16}));
  VSize size;
  MeasureText(size, coord, Sjis("縦書き"), 20, font);
  EXPECT_EQ(size, (VSize{48, 20}));

  // A face without an "@" form is measured in its plain form, not in the default face.
  FONT_INFO latin = font;
  latin.faceName = "DejaVu Sans";
  MeasureCharWidths(coord, "W", latin, widths);
  ASSERT_EQ(widths.size(), 1u);
  EXPECT_GT(widths[0], 8);

  // Drawn, the column runs down from the reference point and lies to its left.
  TextMeasureC tm;
  tm.SetFont(nullptr, (Sjis("@") + gothic_).c_str(), 16, 16, false, false, true);
  EXPECT_EQ(tm.face(), Sjis("@ＭＳ ゴシック"));
  std::string column = Sjis("縦書き");
  tm.SetText(nullptr, column.c_str());
  auto bitmap = Bitmap::Create(60, 80);
  bitmap->Fill(0xFFFFFF);
  Dc dc(bitmap.get());
  tm.Draw(&dc, 40, 5, 0);
  std::vector<int> rows = InkedRows(*bitmap);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.back() - rows.front(), 30);
  for (int y = 0; y < 80; ++y)
    for (int x = 41; x < 60; ++x) ASSERT_EQ(bitmap->GetPixel(x, y), 0xFFFFFFu) << x << "," << y;
}

}  // namespace

// The layout takes every prefix's width from one call: each must be what measuring the prefix
// alone gives, whatever the text (double-byte, control characters, a lead byte at the end, a
// proportional face, an unknown face), the font and the coordinates (zoom rounds), and the call
// stops only past the limit.
TEST_F(TextMeasure, PrefixWidthsAreThoseOfEachPrefixMeasuredAlone) {
  const DocMeasurerC& measurer = ScreenDocMeasurer();
  const std::string texts[] = {
      "abc", Sjis("漢字かなカナ"), "a\tb\x01" + Sjis("表") + "iW.", "x" + Sjis("ソ") + "\x83", "W",
  };
  struct Format {
    const char* face;
    int size;
    bool bold, italic, vertical;
  };
  const Format formats[] = {
      {"", 120, false, false, false},      {"DejaVu Sans", 105, true, false, false},
      {"DejaVu Sans", 240, false, true, false}, {"NoSuchFace", 90, false, false, false},
      {"", 120, false, false, true},
  };
  for (int zoom : {100, 75, 150}) {
    VCoordC coord;
    coord.SetZoom(zoom);
    for (const Format& f : formats) {
      FONT_INFO font;
      font.faceName = f.face[0] == '\0' ? gothic_ : std::string(f.face);
      font.size = f.size;
      font.bold = f.bold;
      font.italic = f.italic;
      font.vertical = f.vertical;
      for (const std::string& text : texts) {
        SCOPED_TRACE(std::to_string(zoom) + " " + font.faceName + " " + std::to_string(f.size) + " [" + text + "]");
        std::vector<int> alone;
        for (std::size_t pos = 0; pos < text.size();) {
          pos = std::min(pos + static_cast<std::size_t>(CharSizeAt(text, pos)), text.size());
          alone.push_back(measurer.TextWidth(coord, text.substr(0, pos), font));
        }
        std::vector<int> widths;
        measurer.PrefixWidths(coord, text, font, INT64_MAX, widths);
        EXPECT_EQ(widths, alone);
        // With a limit the call may stop after the first prefix of two or more characters past it.
        const std::int64_t limit = alone.size() > 2 ? alone[1] : 0;
        measurer.PrefixWidths(coord, text, font, limit, widths);
        ASSERT_LE(widths.size(), alone.size());
        ASSERT_GE(widths.size(), std::min<std::size_t>(2, alone.size()));
        EXPECT_TRUE(std::equal(widths.begin(), widths.end(), alone.begin()));
        if (widths.size() < alone.size()) {
          EXPECT_GT(widths.back(), limit);
        }
      }
    }
  }
}
