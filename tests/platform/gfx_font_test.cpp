#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/font_prepare.h"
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
  // A cell of 20 pixels: the character inside it is smaller, but not by much.
  EXPECT_GE(cell->metrics().height, 19);
  EXPECT_LE(cell->metrics().height, 21);
  EXPECT_LT(cell->CharWidth(Sjis("あ")), 20);
  EXPECT_GE(cell->CharWidth(Sjis("あ")), 14);
  auto small_cell = Make(Sjis("ＭＳ ゴシック"), 12);
  ASSERT_TRUE(small_cell);
  EXPECT_GE(small_cell->metrics().height, 11);
  EXPECT_LE(small_cell->metrics().height, 13);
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

// Runs outside the clip are skipped before drawing: a run that only reaches into the clip, by its
// tail or by the part of a column below the clip's top, must still draw that part.
TEST_F(Fonts, ARunReachingIntoTheClipDrawsItsPartThere) {
  struct Case {
    const char* name;
    bool vertical;
    VPoint at;
    VRect clip;
  } cases[] = {
      {"the tail of a line", false, {0, 10}, {40, 0, 100, 40}},
      {"the head of a line", false, {30, 10}, {0, 0, 40, 40}},
      {"the lower part of a column", true, {40, 0}, {0, 30, 60, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto font = c.vertical ? Make(Sjis("ＭＳ ゴシック"), -16, kVerticalEscapement) : Make(Sjis("ＭＳ ゴシック"), -16);
    ASSERT_TRUE(font);
    auto bitmap = Bitmap::Create(100, 80);
    bitmap->Fill(0xFFFFFF);
    Dc dc(bitmap.get());
    dc.SelectFont(font.get());
    dc.SetBkMode(TRANSPARENT);
    const platform::gfx::Region clip = platform::gfx::Region::FromRect(c.clip);
    dc.SelectClipRgn(&clip);
    dc.TextOut(c.at.x, c.at.y, Sjis("日本語日本"));
    int inside = 0, outside = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        if (bitmap->GetPixel(x, y) == 0xFFFFFF) continue;
        (x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom ? inside : outside)++;
      }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
  }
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

namespace {

// Every pixel of the two bitmaps that differs, as "x,y"; empty when they are the same.
std::vector<std::string> Differences(const Bitmap& a, const Bitmap& b, int width, int height) {
  std::vector<std::string> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

}  // namespace

TEST_F(Fonts, KeptGlyphsDrawEveryPixelTheCharactersLayoutsDraw) {
  // Mixed scripts, a half-width katakana, a control character, a character from the private
  // area (no font has it: a box is drawn) and characters a Latin face borrows from another font.
  const std::string text = Sjis("漢字かなカナ、ABC xyz ｶﾅ1/2 ") + "\t" + "\xF0\x40" + Sjis("「引用」Wg.");
  struct Case {
    const char* name;
    std::string face;
    int height;
    int weight;
    bool italic;
    bool spread;  // explicit advances wider than the characters
  };
  const Case cases[] = {
      {"gothic 16", Sjis("ＭＳ ゴシック"), -16, FW_NORMAL, false, false},
      {"mincho 13 bold", Sjis("ＭＳ 明朝"), -13, FW_BOLD, false, false},
      {"proportional gothic 21 italic", Sjis("ＭＳ Ｐゴシック"), -21, FW_NORMAL, true, false},
      {"cell height 15, spread", Sjis("ＭＳ ゴシック"), 15, FW_NORMAL, false, true},
      {"Latin face borrowing Japanese", "DejaVu Sans", -14, FW_NORMAL, false, false},
  };
  constexpr int kWidth = 700, kHeight = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogFont lf;
    lf.face = c.face;
    lf.height = c.height;
    lf.weight = c.weight;
    lf.italic = c.italic;
    auto font = Font::Create(lf);
    ASSERT_TRUE(font);
    std::vector<int> dx(text.size(), 0);
    for (size_t i = 0; i < text.size(); i += CharLength(text, i))
      dx[i] = font->CharWidth(text.substr(i, CharLength(text, i))) + (c.spread ? 3 : 0);
    auto ours = Bitmap::Create(kWidth, kHeight);
    auto layouts = Bitmap::Create(kWidth, kHeight);
    ours->Fill(0xFFFFFF);
    layouts->Fill(0xFFFFFF);
    Dc dc(ours.get());
    dc.SelectFont(font.get());
    dc.SetBkMode(TRANSPARENT);
    dc.ExtTextOut(3, 5, text, dx.data());
    Dc reference(layouts.get());
    cairo_t* cr = reference.cairo();
    cairo_set_source_rgb(cr, 0, 0, 0);
    font->RenderThroughLayouts(cr, 3, 5, text, dx.data());
    cairo_surface_flush(cairo_get_target(cr));
    int inked = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) inked += layouts->GetPixel(x, y) != 0xFFFFFF;
    EXPECT_GT(inked, 200);
    EXPECT_EQ(Differences(*ours, *layouts, kWidth, kHeight), std::vector<std::string>());
  }
}

TEST_F(Fonts, ClippedTextDrawsInsideTheClipAsUnclippedAndNothingOutside) {
  auto font = Make(Sjis("ＭＳ ゴシック"), -20);
  ASSERT_TRUE(font);
  const std::string text = Sjis("切り取られる文字列、Clipped text");
  constexpr int kWidth = 400, kHeight = 40;
  auto whole = Bitmap::Create(kWidth, kHeight);
  whole->Fill(0xFFFFFF);
  {
    Dc dc(whole.get());
    dc.SelectFont(font.get());
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(2, 4, text);
  }
  // Clips that cut through characters on every side, one that holds none of them, and one
  // that lies to the left of where the text starts.
  const VRect clips[] = {{31, 9, 97, 17}, {0, 0, 11, 40}, {150, 0, 400, 14}, {10, 30, 400, 40}, {0, 0, 2, 40}};
  for (const VRect& clip : clips) {
    SCOPED_TRACE(std::to_string(clip.left) + "," + std::to_string(clip.top) + " - " +
                 std::to_string(clip.right) + "," + std::to_string(clip.bottom));
    auto part = Bitmap::Create(kWidth, kHeight);
    part->Fill(0xFFFFFF);
    Dc dc(part.get());
    dc.SelectFont(font.get());
    dc.SetBkMode(TRANSPARENT);
    dc.IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    dc.TextOut(2, 4, text);
    int wrong_inside = 0, touched_outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (inside)
          wrong_inside += part->GetPixel(x, y) != whole->GetPixel(x, y);
        else
          touched_outside += part->GetPixel(x, y) != 0xFFFFFF;
      }
    EXPECT_EQ(wrong_inside, 0);
    EXPECT_EQ(touched_outside, 0);
  }
}

namespace {

// Every character's width measured alone, as the device context measures it.
std::vector<int> OneByOne(const Font& font, const std::string& text) {
  std::vector<int> widths;
  for (size_t i = 0; i < text.size(); i += CharLength(text, i))
    widths.push_back(font.CharWidth(text.substr(i, CharLength(text, i))));
  return widths;
}

}  // namespace

TEST_F(Fonts, KeptTextWidthsBelongToTheFontTheyWereMeasuredWith) {
  // Mixed widths, so that a size, face or style of its own measures the text differently; a
  // control character; a lead byte cut off at the end.
  const std::string text = Sjis("Wil.1 漢字ｶﾅ、mm") + "\x01" + Sjis("ＡＢ") + "\x82";
  struct Case {
    const char* name;
    std::string face;
    int height;
    int weight;
    bool italic;
    int escapement;
  };
  const Case cases[] = {
      {"gothic 12", Sjis("ＭＳ ゴシック"), -12, FW_NORMAL, false, 0},
      {"gothic 24", Sjis("ＭＳ ゴシック"), -24, FW_NORMAL, false, 0},
      {"proportional gothic 12", Sjis("ＭＳ Ｐゴシック"), -12, FW_NORMAL, false, 0},
      {"proportional gothic 12 bold", Sjis("ＭＳ Ｐゴシック"), -12, FW_BOLD, false, 0},
      {"proportional gothic 12 italic", Sjis("ＭＳ Ｐゴシック"), -12, FW_NORMAL, true, 0},
      {"gothic 12 vertical", Sjis("ＭＳ ゴシック"), -12, FW_NORMAL, false, kVerticalEscapement},
      {"Latin face 12", "DejaVu Sans", -12, FW_NORMAL, false, 0},
  };
  std::vector<std::unique_ptr<Font>> fonts;
  for (const Case& c : cases) {
    LogFont lf;
    lf.face = c.face;
    lf.height = c.height;
    lf.weight = c.weight;
    lf.italic = c.italic;
    lf.escapement = lf.orientation = c.escapement;
    fonts.push_back(Font::Create(lf));
    ASSERT_TRUE(fonts.back()) << c.name;
  }
  // The rows measure the text differently, so widths kept by the wrong font would show.
  EXPECT_NE(OneByOne(*fonts[0], text), OneByOne(*fonts[1], text));
  EXPECT_NE(OneByOne(*fonts[0], text), OneByOne(*fonts[2], text));
  EXPECT_NE(OneByOne(*fonts[2], text), OneByOne(*fonts[6], text));
  for (size_t i = 0; i < fonts.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::vector<size_t> kept_before;
    for (const auto& f : fonts) kept_before.push_back(f->kept_runs());
    std::vector<int> widths{99};
    fonts[i]->CharWidths(text, widths);
    EXPECT_EQ(widths, OneByOne(*fonts[i], text));
    // This font keeps the text now; the others keep what they kept.
    for (size_t k = 0; k < fonts.size(); ++k)
      EXPECT_EQ(fonts[k]->kept_runs(), kept_before[k] + (k == i ? 1 : 0)) << cases[k].name;
    // Measured again: the kept widths, nothing more kept.
    std::vector<int> again;
    fonts[i]->CharWidths(text, again);
    EXPECT_EQ(again, widths);
    EXPECT_EQ(fonts[i]->kept_runs(), kept_before[i] + 1);
    // A font made again from the same description finds the widths kept.
    LogFont lf = fonts[i]->log_font();
    auto remade = Font::Create(lf);
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->kept_runs(), fonts[i]->kept_runs());
    remade->CharWidths(text, again);
    EXPECT_EQ(again, widths);
  }
  // An empty text has no widths.
  std::vector<int> none{1, 2};
  fonts[0]->CharWidths("", none);
  EXPECT_TRUE(none.empty());
}

TEST_F(Fonts, KeptTextWidthsAreBoundedAndTheOldestGoFirst) {
  // By count: a face and height no other test uses, so the font starts with nothing kept.
  auto font = Make(Sjis("ＭＳ 明朝"), -33);
  ASSERT_TRUE(font);
  ASSERT_EQ(font->kept_runs(), 0u);
  std::vector<int> widths;
  const auto text_of = [](size_t n) { return "run " + std::to_string(n) + Sjis("番目"); };
  for (size_t n = 0; n < Font::kKeptRuns + 50; ++n) font->CharWidths(text_of(n), widths);
  EXPECT_EQ(font->kept_runs(), Font::kKeptRuns);
  for (size_t n : {size_t{0}, size_t{49}, size_t{50}, Font::kKeptRuns + 49}) {
    SCOPED_TRACE(n);
    font->CharWidths(text_of(n), widths);
    EXPECT_EQ(widths, OneByOne(*font, text_of(n)));
    EXPECT_EQ(font->kept_runs(), Font::kKeptRuns);
  }

  // By bytes: long texts, so that fewer than the count fit.
  auto wide = Make(Sjis("ＭＳ 明朝"), -35);
  ASSERT_TRUE(wide);
  ASSERT_EQ(wide->kept_runs(), 0u);
  const size_t long_size = Font::kKeptRunBytes / 4 + 1;
  for (char c : std::string("abcdef")) {
    SCOPED_TRACE(c);
    const std::string text(long_size, c);
    wide->CharWidths(text, widths);
    EXPECT_EQ(widths.size(), long_size);
    EXPECT_EQ(widths.front(), wide->CharWidth(std::string(1, c)));
    EXPECT_LE(wide->kept_runs(), 3u);  // three fit in the bytes kept, four do not
  }
  EXPECT_EQ(wide->kept_runs(), 3u);
  // A text longer than all that is kept is measured, and not kept.
  const std::string huge(Font::kKeptRunBytes + 1, 'x');
  wide->CharWidths(huge, widths);
  EXPECT_EQ(widths.size(), huge.size());
  EXPECT_EQ(widths.back(), wide->CharWidth("x"));
  EXPECT_EQ(wide->kept_runs(), 3u);
}

// Fonts prepared on a thread of their own while the program's start goes on: a use meanwhile
// waits for them and finds one configuration, and a file asked for once they are under way is
// refused as with fonts in use. Run in a fresh process, whose fonts nothing has made yet.
TEST(FontsPreparedAhead, AUseMeanwhileWaitsAndFindsOneConfiguration) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread preparing = PrepareFontsInBackground();
        const std::vector<FontFamily> meanwhile = EnumerateFontFamilies();
        preparing.join();
        const std::vector<FontFamily> after = EnumerateFontFamilies();
        const bool refused = !UseFontConfigFile(VT_SOURCE_DIR "/resources/fonts/fonts.conf");
        std::exit(!meanwhile.empty() && meanwhile.size() == after.size() && refused ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

namespace {

// The width and height of "GS" in Sans Bold 9 laid out in `map`.
std::pair<int, int> MeasuredIn(PangoFontMap* map) {
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_from_string("Sans Bold 9");
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, "GS", -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  pango_font_description_free(description);
  g_object_unref(layout);
  g_object_unref(context);
  return {width, height};
}

// Prepares two samples, takes the map, and says whether all went as it should (see below).
bool PreparedMapIsTakenOnce() {
  PangoFontMap* before = pango_cairo_font_map_get_default();
  const bool nothingYet = !AdoptPreparedToolkitFonts();
  const bool unchanged = pango_cairo_font_map_get_default() == before;
  std::thread preparing = PrepareFontsInBackground({{"Sans Bold 9", "GS"}, {"Sans Italic 9", "I"}});
  preparing.join();
  const bool taken = AdoptPreparedToolkitFonts();
  PangoFontMap* after = pango_cairo_font_map_get_default();
  const bool once = !AdoptPreparedToolkitFonts();
  PangoFontMap* own = pango_cairo_font_map_new();
  const std::pair<int, int> there = MeasuredIn(after), here = MeasuredIn(own);
  g_object_unref(own);
  return nothingYet && unchanged && taken && after != before && once && there.first > 0 && there == here;
}

}  // namespace

// The fonts of the toolkit's first pictures prepared on the fonts' thread: the toolkit's thread
// takes the map they were made in as its default, once, and a text measures there as in a map of
// its own. Nothing is taken when nothing was prepared. Run in a fresh process, whose default
// maps nothing has made yet.
TEST(FontsPreparedAhead, TheToolkitsThreadTakesTheMapTheSamplesWereMadeIn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(PreparedMapIsTakenOnce() ? 0 : 1), testing::ExitedWithCode(0), "");
}
