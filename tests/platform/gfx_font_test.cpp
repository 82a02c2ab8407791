#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "tests/support/gfx_support.h"

using namespace platform::gfx;
using platform::text::Sjis;

namespace {

class Fonts : public testing::Test {
 protected:
  void SetUp() override { vt_test::UseProjectFonts(); }

  static std::unique_ptr<Font> Make(const std::string& face, int height, int escapement = 0) {
    LogFont lf;
    lf.face = face;
    lf.height = height;
    lf.escapement = lf.orientation = escapement;
    return Font::Create(lf);
  }
};

const FontFamily* Find(const std::vector<FontFamily>& list, const std::string& face) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const FontFamily& f) { return f.face == face; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

TEST_F(Fonts, TheWindowsFacesCountAsInstalledWithTheirVerticalEntries) {
  std::vector<FontFamily> list = EnumerateFontFamilies();
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS UI Gothic",
                           "MS Gothic", "IPAGothic", "IPAゴシック"}) {
    SCOPED_TRACE(face);
    const FontFamily* f = Find(list, Sjis(face));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->charset, SHIFTJIS_CHARSET);
    const FontFamily* v = Find(list, "@" + Sjis(face));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->charset, SHIFTJIS_CHARSET);
  }
  EXPECT_EQ(Find(list, Sjis("ＭＳ ゴシック"))->pitch, FIXED_PITCH);
  EXPECT_EQ(Find(list, Sjis("ＭＳ Ｐゴシック"))->pitch, VARIABLE_PITCH);
  const FontFamily* latin = Find(list, "DejaVu Sans");
  ASSERT_NE(latin, nullptr);
  EXPECT_EQ(latin->charset, ANSI_CHARSET);
  EXPECT_EQ(Find(list, "@DejaVu Sans"), nullptr);
  EXPECT_EQ(Find(list, "Terminal"), nullptr);
  // Every name appears once.
  for (const FontFamily& f : list)
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [&](const FontFamily& g) { return g.face == f.face; }),
              1)
        << f.face;
}

TEST_F(Fonts, MappedFacesMeasureWithTheirIpaCounterparts) {
  struct Case {
    const char* face;
    const char* family;
    bool proportional;
  } cases[] = {
      {"ＭＳ ゴシック", "IPAGothic", false},
      {"ＭＳ 明朝", "IPAMincho", false},
      {"ＭＳ Ｐゴシック", "IPAPGothic", true},
      {"ＭＳ Ｐ明朝", "IPAPMincho", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    auto font = Make(Sjis(c.face), -14);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->resolved_family(), c.family);
    EXPECT_EQ(font->CharWidth(Sjis("漢")), 14);
    if (!c.proportional) {
      // Half-width characters are half as wide in the fixed-pitch faces.
      EXPECT_EQ(font->CharWidth("i"), 7);
      EXPECT_EQ(font->CharWidth("W"), 7);
      EXPECT_EQ(font->CharWidth(Sjis("ｱ")), 7);
    } else {
      EXPECT_LT(font->CharWidth("i"), font->CharWidth("W"));
    }
    // Control characters measure as a blank.
    EXPECT_EQ(font->CharWidth("\t"), font->CharWidth(" "));
    EXPECT_GE(font->metrics().height, 14);
    EXPECT_EQ(font->metrics().ascent + font->metrics().descent, font->metrics().height);
  }
}

TEST_F(Fonts, HeightsAreCharacterHeightsOrCellHeights) {
  auto em = Make(Sjis("ＭＳ ゴシック"), -20);
  auto cell = Make(Sjis("ＭＳ ゴシック"), 20);
  auto standard = Make(Sjis("ＭＳ ゴシック"), 0);
  ASSERT_TRUE(em && cell && standard);
  EXPECT_EQ(em->CharWidth(Sjis("あ")), 20);
  EXPECT_LE(cell->metrics().height, 21);
  EXPECT_LT(cell->CharWidth(Sjis("あ")), 20);
  EXPECT_EQ(standard->CharWidth(Sjis("あ")), 16);
}

TEST_F(Fonts, FontsMadeAgainMeasureAsBeforeAndHeldOnesOutliveManyOthers) {
  // Fonts of one face and height share their glyphs; a font still held keeps working however
  // many other fonts are made and dropped after it.
  const std::string gothic = Sjis("ＭＳ ゴシック");
  auto held = Make(gothic, -20);
  ASSERT_TRUE(held);
  const TextMetrics first = held->metrics();
  for (int h = 8; h < 208; ++h) {
    SCOPED_TRACE(h);
    auto font = Make(gothic, -h);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->CharWidth(Sjis("あ")), h);
    EXPECT_EQ(font->log_font().height, -h);
  }
  EXPECT_EQ(held->CharWidth(Sjis("あ")), 20);
  auto again = Make(gothic, -20);
  ASSERT_TRUE(again);
  for (const Font* f : {held.get(), again.get()}) {
    EXPECT_EQ(f->metrics().height, first.height);
    EXPECT_EQ(f->metrics().ascent, first.ascent);
    EXPECT_EQ(f->metrics().average_char_width, first.average_char_width);
    EXPECT_EQ(f->CharWidth("x"), first.average_char_width);
  }
  // The same face and height written vertically is another font.
  auto vertical = Make(gothic, -20, kVerticalEscapement);
  ASSERT_TRUE(vertical);
  EXPECT_TRUE(vertical->vertical());
  EXPECT_FALSE(again->vertical());
}

TEST_F(Fonts, FontsThatCannotBeMadeAreReported) {
  EXPECT_EQ(Make("\x82", -12), nullptr);  // a face with a broken double-byte character
  EXPECT_EQ(Make(Sjis("ＭＳ ゴシック"), -20000), nullptr);
  // An unknown face is no failure: fontconfig's default stands in.
  EXPECT_NE(Make("No Such Face", -12), nullptr);
}

TEST_F(Fonts, VerticalWritingMeasuresAlongTheColumnAndDrawsLeftOfTheReference) {
  auto vertical = Make(Sjis("ＭＳ ゴシック"), -16, kVerticalEscapement);
  auto at_face = Make(Sjis("@ＭＳ ゴシック"), -16);
  ASSERT_TRUE(vertical && at_face);
  EXPECT_TRUE(vertical->vertical());
  EXPECT_TRUE(at_face->vertical());
  EXPECT_EQ(at_face->resolved_family(), "IPAGothic");
  EXPECT_EQ(vertical->CharWidth(Sjis("縦")), 16);

  auto bitmap = Bitmap::Create(60, 80);
  bitmap->Fill(0xFFFFFF);
  Dc dc(bitmap.get());
  dc.SelectFont(vertical.get());
  dc.SetBkMode(TRANSPARENT);
  std::string text = Sjis("縦書き");
  EXPECT_EQ(dc.GetTextExtent(text).cx, 48);
  dc.TextOut(40, 10, text);
  int left = 60, right = -1, top = 80, bottom = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 60; ++x)
      if (bitmap->GetPixel(x, y) != 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GE(left, 40 - 18);
  EXPECT_LT(right, 40);
  EXPECT_GE(top, 10);
  EXPECT_LT(bottom, 10 + 48);
  EXPECT_GT(bottom - top, 30);  // three characters down, not across
}

TEST_F(Fonts, TextDrawsInsideItsCellAndPaintsTheCellWhenOpaque) {
  auto font = Make(Sjis("ＭＳ ゴシック"), -16);
  auto bitmap = Bitmap::Create(100, 40);
  bitmap->Fill(0xFFFFFF);
  Dc dc(bitmap.get());
  dc.SelectFont(font.get());
  std::string text = Sjis("日本abc");
  VSize extent = dc.GetTextExtent(text);
  EXPECT_EQ(extent.cx, 16 * 2 + 8 * 3);
  EXPECT_EQ(extent.cy, font->metrics().height);
  dc.SetBkColor(RGB(0, 0, 255));
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(5, 6, text);
  EXPECT_EQ(bitmap->GetPixel(5, 6), RGB(0, 0, 255));
  EXPECT_EQ(bitmap->GetPixel(5 + extent.cx - 1, 6 + extent.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(bitmap->GetPixel(5 + extent.cx, 6), 0xFFFFFFu);
  EXPECT_EQ(bitmap->GetPixel(4, 6), 0xFFFFFFu);
  int red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) red += bitmap->GetPixel(x, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 20);

  // Explicit advances move the characters: the same text spread to 20 pixels per character.
  auto spread = Bitmap::Create(200, 40);
  spread->Fill(0xFFFFFF);
  Dc dc2(spread.get());
  dc2.SelectFont(font.get());
  dc2.SetBkMode(TRANSPARENT);
  int dx[] = {20, 0, 20, 0, 20, 20, 20};
  dc2.ExtTextOut(0, 0, text, dx);
  bool ink_far_right = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 80; x < 100; ++x) ink_far_right |= spread->GetPixel(x, y) != 0xFFFFFF;
  EXPECT_TRUE(ink_far_right);  // "c" starts at 80
}

TEST(FontAliases, AreReadFromTheConfigurationText) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, std::vector<std::string>>> want;
  } cases[] = {
      {"two",
       "<alias binding=\"same\"><family>A B</family><prefer><family> X </family>"
       "<family>Y</family></prefer></alias><alias><family>C</family><default>"
       "<family>Z</family></default></alias>",
       {{"A B", {"X", "Y"}}, {"C", {"Z"}}}},
      {"entities", "<alias><family>Q&amp;A</family><accept><family>R&lt;</family></accept></alias>",
       {{"Q&A", {"R<"}}}},
      {"no target", "<alias><family>Lonely</family></alias>", {}},
      {"unclosed", "<alias><family>A</family><prefer><family>B</family>", {}},
      {"broken family", "<alias><family>A</family><prefer><family>B</prefer></alias>", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FontAlias> got = ReadFontAliases(c.text);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].face, c.want[i].first);
      EXPECT_EQ(got[i].targets, c.want[i].second);
    }
  }
}
