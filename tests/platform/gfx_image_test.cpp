// Images and SVG documents drawn scaled into device contexts: pixels kept exactly when enlarged,
// averaged when shrunk, only the source rectangle shown, transparent pixels leaving the
// destination, and the device context's origin and clip obeyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/image.h"
#include "platform/gfx/svg.h"

using namespace platform::gfx;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = 0x000000;

// Top-down BGRX rows of the colours, row by row; `hidden` pixels get a fourth byte of 0, the
// others 255.
std::vector<std::uint8_t> Rows(const std::vector<COLORREF>& colours, const std::vector<bool>& hidden = {}) {
  std::vector<std::uint8_t> rows;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    rows.push_back(static_cast<std::uint8_t>(GetBValue(colours[i])));
    rows.push_back(static_cast<std::uint8_t>(GetGValue(colours[i])));
    rows.push_back(static_cast<std::uint8_t>(GetRValue(colours[i])));
    rows.push_back(i < hidden.size() && hidden[i] ? 0 : 255);
  }
  return rows;
}

// A white bitmap with a device context on it.
struct Target {
  explicit Target(int w, int h) : bitmap(Bitmap::Create(w, h)), dc(bitmap.get()) { bitmap->Fill(kWhite); }
  // One character per pixel of row y: R, G, B, K (black), W (white), '?' for anything else.
  std::string Row(int y) const {
    std::string s;
    for (int x = 0; x < bitmap->width(); ++x) {
      switch (bitmap->GetPixel(x, y)) {
        case kRed: s += 'R'; break;
        case kGreen: s += 'G'; break;
        case kBlue: s += 'B'; break;
        case kBlack: s += 'K'; break;
        case kWhite: s += 'W'; break;
        default: s += '?'; break;
      }
    }
    return s;
  }
  std::unique_ptr<Bitmap> bitmap;
  Dc dc;
};

}  // namespace

TEST(Image, MadeOnlyFromEnoughRowsOfAUsableSize) {
  const std::vector<std::uint8_t> six = Rows({kRed, kGreen, kBlue, kRed, kGreen, kBlue});
  struct Case {
    const char* name;
    int width, height;
    std::size_t bytes;
    bool made;
  } cases[] = {
      {"3 x 2", 3, 2, six.size(), true},
      {"6 x 1", 6, 1, six.size(), true},
      {"a row short", 3, 2, six.size() - 4, false},
      {"one row too many", 3, 3, six.size(), false},
      {"zero width", 0, 2, six.size(), false},
      {"negative height", 3, -1, six.size(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = Image::FromBgrx(c.width, c.height, std::span(six.data(), c.bytes));
    ASSERT_EQ(image != nullptr, c.made);
    if (!image) continue;
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
  }
}

TEST(Image, DrawsScaledAtTheLogicalPlace) {
  // Red, green, blue across; a second row of black, white, black.
  const std::vector<std::uint8_t> rows = Rows({kRed, kGreen, kBlue, kBlack, kWhite, kBlack});
  auto image = Image::FromBgrx(3, 2, rows);
  ASSERT_NE(image, nullptr);
  struct Case {
    const char* name;
    int x, y, width, height, sx, sy, sw, sh;
    std::vector<std::string> rows;  // of a 10 x 3 target
  } cases[] = {
      {"as it is", 1, 0, 3, 2, 0, 0, 3, 2, {"WRGBWWWWWW", "WKWKWWWWWW", "WWWWWWWWWW"}},
      {"enlarged twice across: every pixel repeated", 0, 0, 6, 1, 0, 0, 3, 1,
       {"RRGGBBWWWW", "WWWWWWWWWW", "WWWWWWWWWW"}},
      {"enlarged three times down", 9, 0, 1, 3, 2, 0, 1, 1, {"WWWWWWWWWB", "WWWWWWWWWB", "WWWWWWWWWB"}},
      {"one source pixel", 2, 1, 5, 2, 1, 0, 1, 1, {"WWWWWWWWWW", "WWGGGGGWWW", "WWGGGGGWWW"}},
      {"mirrored by a negative width", 6, 0, -6, 1, 0, 0, 3, 1, {"BBGGRRWWWW", "WWWWWWWWWW", "WWWWWWWWWW"}},
      {"mirrored by a negative height", 0, 2, 3, -2, 0, 0, 3, 2, {"KWKWWWWWWW", "RGBWWWWWWW", "WWWWWWWWWW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t(10, 3);
    EXPECT_TRUE(DrawImage(t.dc, *image, c.x, c.y, c.width, c.height, c.sx, c.sy, c.sw, c.sh));
    for (int y = 0; y < 3; ++y) EXPECT_EQ(t.Row(y), c.rows[static_cast<std::size_t>(y)]) << "row " << y;
  }
}

TEST(Image, ShrinkingAveragesThePixels) {
  // Black and white columns shrunk to a quarter: every pixel is a grey between them.
  std::vector<COLORREF> stripes;
  for (int i = 0; i < 16 * 4; ++i) stripes.push_back(i % 2 ? kWhite : kBlack);
  auto image = Image::FromBgrx(16, 4, Rows(stripes));
  ASSERT_NE(image, nullptr);
  Target t(4, 1);
  ASSERT_TRUE(DrawImage(t.dc, *image, 0, 0, 4, 1, 0, 0, 16, 4));
  for (int x = 0; x < 4; ++x) {
    SCOPED_TRACE(x);
    const COLORREF c = t.bitmap->GetPixel(x, 0);
    EXPECT_NEAR(GetRValue(c), 128, 40);
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetRValue(c), GetBValue(c));
  }
  // The green middle column of red, green, blue, stretched across and shrunk down, is blended
  // between pixels; the red and blue neighbours outside the source rectangle never mix in.
  auto middle = Image::FromBgrx(3, 2, Rows({kRed, kGreen, kBlue, kRed, kGreen, kBlue}));
  ASSERT_NE(middle, nullptr);
  Target row(4, 1);
  ASSERT_TRUE(DrawImage(row.dc, *middle, 0, 0, 4, 1, 1, 0, 1, 2));
  EXPECT_EQ(row.Row(0), "GGGG");
}

TEST(Image, TransparentPixelsLeaveTheDestination) {
  // The fourth byte hides the middle pixel only for an image with transparency.
  const std::vector<std::uint8_t> rows = Rows({kRed, kGreen, kBlue}, {false, true, false});
  struct Case {
    const char* name;
    Image::Kind kind;
    std::string row;
  } cases[] = {
      {"with transparency", Image::Kind::WithTransparency, "RRWWBB"},
      {"opaque", Image::Kind::Opaque, "RRGGBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = Image::FromBgrx(3, 1, rows, c.kind);
    ASSERT_NE(image, nullptr);
    Target t(6, 1);
    ASSERT_TRUE(DrawImage(t.dc, *image, 0, 0, 6, 1, 0, 0, 3, 1));
    EXPECT_EQ(t.Row(0), c.row);
  }
}

TEST(Image, OriginAndClipApplyButNotTheMixingMode) {
  auto image = Image::FromBgrx(1, 1, Rows({kRed}));
  ASSERT_NE(image, nullptr);
  Target t(10, 1);
  t.dc.SetViewportOrg(2, 0);
  t.dc.IntersectClipRect(0, 0, 5, 1);  // device columns 2..6
  t.dc.SetROP2(R2_NOT);
  // Logical columns 1..6 are device columns 3..8, cut at 6.
  ASSERT_TRUE(DrawImage(t.dc, *image, 1, 0, 6, 1, 0, 0, 1, 1));
  EXPECT_EQ(t.Row(0), "WWWRRRRWWW");
}

TEST(Image, NothingIsDrawnWithoutATargetOrASize) {
  auto image = Image::FromBgrx(1, 1, Rows({kRed}));
  ASSERT_NE(image, nullptr);
  struct Case {
    const char* name;
    int width, height, sw, sh;
  } cases[] = {
      {"zero width", 0, 2, 1, 1},
      {"zero height", 2, 0, 1, 1},
      {"empty source", 2, 2, 0, 1},
      {"negative source height", 2, 2, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t(3, 3);
    EXPECT_FALSE(DrawImage(t.dc, *image, 0, 0, c.width, c.height, 0, 0, c.sw, c.sh));
    for (int y = 0; y < 3; ++y) EXPECT_EQ(t.Row(y), "WWW");
  }
  Dc nothing;
  EXPECT_FALSE(DrawImage(nothing, *image, 0, 0, 2, 2, 0, 0, 1, 1));
}

namespace {

// A 10 x 4 document: a red left half and a blue right half.
constexpr char kHalves[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"4\">"
    "<rect x=\"0\" y=\"0\" width=\"5\" height=\"4\" fill=\"#FF0000\"/>"
    "<rect x=\"5\" y=\"0\" width=\"5\" height=\"4\" fill=\"#0000FF\"/></svg>";

}  // namespace

TEST(Svg, DrawsStretchedAtTheLogicalPlaceInsideTheClip) {
  Target t(12, 3);
  t.dc.SetViewportOrg(1, 0);
  t.dc.IntersectClipRect(0, 0, 10, 2);  // device columns 1..10, rows 0..1
  ASSERT_TRUE(DrawSvg(t.dc, kHalves, 1, 0, 10, 3));
  EXPECT_EQ(t.Row(0), "WWRRRRRBBBBW");
  EXPECT_EQ(t.Row(1), "WWRRRRRBBBBW");
  EXPECT_EQ(t.Row(2), "WWWWWWWWWWWW");
}

TEST(Svg, LargeNumbersOutsideTheGeometryDoNotStopTheDrawing) {
  // Long digit runs in text and inside encoded data are no coordinates.
  const std::string svg =
      "<?xml version=\"1.0\" standalone=\"no\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20001102//EN\"\n"
      "\"http://www.w3.org/TR/2000/CR-SVG-20001102/DTD/svg-20001102.dtd\">\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"4\" "
      "xmlns:x=\"http://example.org/ns-20001102\">"
      "<rect x=\"0\" y=\"0\" width=\"10\" height=\"4\" fill=\"#FF0000\"/>"
      "<text x=\"0\" y=\"3\" font-size=\"0.1\">12345678901234</text>"
      "<image width=\"0\" height=\"0\" xlink:href=\"data:image/png;base64,AAAA99999999999999\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\"/></svg>";
  Target t(10, 4);
  ASSERT_TRUE(DrawSvg(t.dc, svg, 0, 0, 10, 4));
  EXPECT_EQ(t.Row(1), "RRRRRRRRRR");
}

TEST(Svg, RefusedDocumentsDrawNothing) {
  struct Case {
    const char* name;
    std::string svg;
    int width;
  } cases[] = {
      {"empty", "", 10},
      {"not a document", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"", 10},
      {"no size of its own", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>", 10},
      {"zero width", kHalves, 0},
      // A polyline near 2^31, as a damaged metafile gives: refused at once instead of stroked for
      // hours.
      {"coordinates beyond the device's range",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"589833\" height=\"139\"><path d=\"M 20,0 "
       "L 0,1667437568 L 1667457891,1667457891 L 4607301,-1677721344\" stroke=\"#000000\" "
       "stroke-linejoin=\"round\" fill=\"none\"/></svg>",
       10},
      // Small numbers that a tiny size of its own stretches beyond the range.
      {"stretched beyond the device's range",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0.001\" height=\"0.001\">"
       "<path d=\"M 0,0 L 50000,50000\" stroke=\"#000000\"/></svg>",
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t(10, 4);
    EXPECT_FALSE(DrawSvg(t.dc, c.svg, 0, 0, c.width, 4));
    for (int y = 0; y < 4; ++y) EXPECT_EQ(t.Row(y), "WWWWWWWWWW");
  }
  Dc nothing;
  EXPECT_FALSE(DrawSvg(nothing, kHalves, 0, 0, 10, 4));
}
