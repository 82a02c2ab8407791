/*
 * Decodes packed device-independent bitmaps to BGRX pixels and checks the result, along with the
 * refusal of malformed headers and the colour lookup in palettes. The decode tests build a bitmap
 * as a byte string, through PackedDib, DibFromBgrx or field by field, and pass it to ExpectPixels.
 * That helper reads the layout first, because the colour table and the row conversion both take it
 * as input. The palette tests at the end stand apart from this path.
 */
#include "content/images/dib.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "content/images/palette.h"
#include "image_fixtures.h"

using fixtures::Image;
using fixtures::MakeImage;
using fixtures::PackedDib;
using fixtures::Put16;
using fixtures::Put32;

namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Rows in the buffer run top-down with no padding, as four bytes per pixel already align them; the
// fourth byte is not checked.
COLORREF PixelOf(const std::vector<std::uint8_t>& bgrx, int width, int x, int y) {
  const std::uint8_t* p = &bgrx[static_cast<std::size_t>((y * width + x) * 4)];
  return RGB(p[2], p[1], p[0]);
}

// Decodes a packed DIB and compares every pixel with `expected`.
void ExpectPixels(const std::string& dib, const Image& expected) {
  DibLayout layout;
  // ASSERT here leaves only this helper, not the calling test, so a table-driven caller goes on to
  // its next case.
  ASSERT_TRUE(GetDibLayout(Bytes(dib), layout));
  EXPECT_EQ(layout.width, expected.width);
  EXPECT_EQ(layout.height, expected.height);
  std::vector<std::uint8_t> bgrx;
  ASSERT_TRUE(DibRowsToBgrx(Bytes(dib), layout, DibColorTable(Bytes(dib), layout), bgrx));
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      ASSERT_EQ(PixelOf(bgrx, expected.width, x, y), expected.At(x, y)) << "pixel " << x << "," << y;
}

const std::vector<COLORREF> kFour = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

}  // namespace

TEST(Dib, RowStridePadsToFourBytes) {
  EXPECT_EQ(DibRowStride(1, 1), 4u);
  EXPECT_EQ(DibRowStride(33, 1), 8u);
  EXPECT_EQ(DibRowStride(3, 24), 12u);
  EXPECT_EQ(DibRowStride(5, 8), 8u);
  EXPECT_EQ(DibRowStride(7, 4), 4u);
  EXPECT_EQ(DibRowStride(1, 32), 4u);
}

TEST(Dib, Expand5To8ClampsOutsideTheRange) {
  EXPECT_EQ(Expand5To8(0), 0);
  // 16 * 255 / 31 is 131.6 and is cut to 131; repeating the top bits would give 132.
  EXPECT_EQ(Expand5To8(16), 131);
  EXPECT_EQ(Expand5To8(31), 255);
  EXPECT_EQ(Expand5To8(40), 255);
  EXPECT_EQ(Expand5To8(-3), 0);
}

TEST(Dib, EveryDepthDecodesToItsPixels) {
  // Indices 0..3 in a pattern; the colours follow from the table.
  std::vector<int> idx;
  // The lambda records indices in call order while PackedDib looks them up as y * width + x, so
  // the two agree only if MakeImage visits the pixels row by row.
  Image img = MakeImage(13, 5, [&](int x, int y) {
    int i = (x + 2 * y) % 4;
    idx.push_back(i);
    return kFour[static_cast<std::size_t>(i)];
  });
  std::vector<int> idx2;
  Image two = MakeImage(13, 5, [&](int x, int y) {
    int i = (x * y) % 2;
    idx2.push_back(i);
    return kFour[static_cast<std::size_t>(i)];
  });
  Image rgb = MakeImage(7, 3, [](int x, int y) { return RGB(x * 30, y * 80, 200 - x * 20); });
  // Channels that survive five bits exactly.
  Image rgb5 = MakeImage(7, 3, [](int x, int y) {
    // PackedDib drops the low three bits: 16 expands to 131, and 131 >> 3 is 16 again.
    return RGB(Expand5To8(x * 4), Expand5To8(y * 8), Expand5To8(31 - x * 4));
  });
  // The odd widths force row padding: 7 pixels of 24 bits take 21 bytes in a 24-byte row. With 4
  // used colours the pixels follow a table of 16 bytes instead of 1024.
  struct Case {
    const char* name;
    std::string dib;
    Image expected;
  } cases[] = {
      {"1 bit", PackedDib(two, 1, kFour, idx2), two},
      {"4 bits", PackedDib(img, 4, kFour, idx), img},
      {"8 bits", PackedDib(img, 8, kFour, idx), img},
      {"8 bits top-down", PackedDib(img, 8, kFour, idx, true), img},
      {"8 bits, 4 used colours", PackedDib(img, 8, kFour, idx, false, 4), img},
      {"16 bits 5-5-5", PackedDib(rgb5, 16), rgb5},
      {"24 bits", PackedDib(rgb, 24), rgb},
      {"24 bits top-down", PackedDib(rgb, 24, {}, {}, true), rgb},
      {"32 bits", PackedDib(rgb, 32), rgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPixels(c.dib, c.expected);
  }
}

TEST(Dib, SixteenBitsFollowBitFieldMasks) {
  // One 5-6-5 pixel row: pure green at full six bits, then pure red.
  std::string s;
  Put32(s, 40);
  Put32(s, 2);
  Put32(s, 1);
  Put16(s, 1);
  Put16(s, 16);
  Put32(s, kDibBitFields);
  Put32(s, 4);
  for (int i = 0; i < 4; ++i) Put32(s, 0);
  // The three masks follow the 40-byte header, so the pixel row starts at byte 52. The green mask
  // is six bits wide, and its full value must still come out as 255.
  Put32(s, 0xF800);
  Put32(s, 0x07E0);
  Put32(s, 0x001F);
  Put16(s, 0x07E0);
  Put16(s, 0xF800);
  Image expected{2, 1, {RGB(0, 255, 0), RGB(255, 0, 0)}};
  ExpectPixels(s, expected);
}

TEST(Dib, Os2HeaderUsesThreeByteEntries) {
  std::string s;
  Put32(s, 12);
  Put16(s, 2);
  Put16(s, 1);
  Put16(s, 1);
  Put16(s, 1);
  s += std::string("\x00\x00\xFF", 3);  // red (blue, green, red)
  s += std::string("\xFF\x00\x00", 3);  // blue
  // 0x40 is binary 01000000: the leftmost pixel sits in the top bit, so pixel 0 has index 0 and
  // pixel 1 has index 1.
  s += std::string("\x40\x00\x00\x00", 4);  // pixels 0, 1
  EXPECT_FALSE(IsWindowsDibHeader(Bytes(s)));
  EXPECT_EQ(DibColorTableSize(Bytes(s)), 6u);
  ExpectPixels(s, Image{2, 1, {RGB(255, 0, 0), RGB(0, 0, 255)}});
}

// In the absolute run 00 03 02 00 01 00 the last zero only pads the three indices to an even
// length, and the closing 00 01 ends the bitmap.
TEST(Dib, RunLengthBitmapsExpand) {
  // 8-bit: row 0 (bottom) = 3 x index 1 then absolute [2, 0, 1]; end of line; row 1 = 6 x index 0.
  std::string rle8 = std::string("\x03\x01\x00\x03\x02\x00\x01\x00\x00\x00\x06\x00\x00\x01", 14);
  std::string s;
  Put32(s, 40);
  Put32(s, 6);
  Put32(s, 2);
  Put16(s, 1);
  Put16(s, 8);
  Put32(s, kDibRle8);
  Put32(s, static_cast<std::uint32_t>(rle8.size()));
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 3);
  Put32(s, 0);
  for (COLORREF c : {kFour[0], kFour[1], kFour[2]}) {
    s += static_cast<char>(GetBValue(c));
    s += static_cast<char>(GetGValue(c));
    s += static_cast<char>(GetRValue(c));
    s += '\0';
  }
  s += rle8;
  COLORREF r = kFour[0], g = kFour[1], b = kFour[2];
  ExpectPixels(s, Image{6, 2, {r, r, r, r, r, r, g, g, g, b, r, g}});
}

TEST(Dib, LayoutRefusesWhatDoesNotFitTheBlock) {
  Image img = MakeImage(4, 4, [](int, int) { return RGB(1, 2, 3); });
  const std::string good = PackedDib(img, 24);
  // Overwrites `width` bytes at `offset`, low byte first, so each patched case breaks one header
  // field of an otherwise accepted bitmap.
  auto patched = [&](std::size_t offset, std::uint32_t value, int width = 4) {
    std::string s = good;
    for (int i = 0; i < width; ++i) s[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return s;
  };
  std::vector<int> idx(16, 0);
  const std::string eight = PackedDib(img, 8, kFour, idx);
  struct Case {
    const char* name;
    std::string dib;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 40)},
      {"last row cut", good.substr(0, good.size() - 1)},
      {"header size 20", patched(0, 20)},
      {"header size beyond block", patched(0, 0x10000)},
      {"width 0", patched(4, 0)},
      {"negative width", patched(4, 0xFFFFFFFF)},
      {"height 0", patched(8, 0)},
      {"huge width", patched(4, 0x40000000)},
      {"two planes", patched(12, 2, 2)},
      {"7 bits", patched(14, 7, 2)},
      {"unknown compression", patched(16, 9)},
      {"bit fields on 24 bits", patched(16, kDibBitFields)},
      {"run length on 24 bits", patched(16, kDibRle8)},
      {"used colours 257 on 8 bits", [&] {
         std::string s = eight;
         s[32] = 1, s[33] = 1;
         return s;
       }()},
      {"used colours 0x40000000", [&] {
         std::string s = eight;
         // Sets the top byte of the field at 32. 0x40000000 entries of 4 bytes make 2^32, which a
         // 32-bit size would wrap to 0.
         s[35] = 0x40;
         return s;
       }()},
      {"colour table cut", eight.substr(0, 40 + 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibLayout layout;
    EXPECT_FALSE(GetDibLayout(Bytes(c.dib), layout));
  }
  DibLayout layout;
  // The unchanged bitmaps must pass, which ties the refusals above to the damage done.
  EXPECT_TRUE(GetDibLayout(Bytes(good), layout));
  EXPECT_TRUE(GetDibLayout(Bytes(eight), layout));
}

TEST(Dib, SizeBudgetFollowsTheInput) {
  EXPECT_TRUE(ImageSizeJustified(100, 100, 10, 1000));
  EXPECT_FALSE(ImageSizeJustified(100000, 100000, 10, 1000));
  EXPECT_FALSE(ImageSizeJustified(1, kMaxImagePixels + 1, std::uint64_t{1} << 40, 1000));
  EXPECT_FALSE(ImageSizeJustified(0, 10, 1000, 1000));
}

TEST(Dib, Bgrx24RoundTrip) {
  Image img = MakeImage(5, 3, [](int x, int y) { return RGB(x * 50, y * 100, 7); });
  std::vector<std::uint8_t> bgrx;
  for (COLORREF c : img.pixels) bgrx.insert(bgrx.end(), {static_cast<std::uint8_t>(GetBValue(c)),
                                                          static_cast<std::uint8_t>(GetGValue(c)),
                                                          static_cast<std::uint8_t>(GetRValue(c)), 0});
  DibBytes dib = DibFromBgrx(5, 3, bgrx);
  ExpectPixels(std::string(dib.begin(), dib.end()), img);
}

TEST(Palette, HalftoneColorsArePinned) {
  const std::vector<COLORREF>& p = GetHalftoneColors();
  ASSERT_EQ(p.size(), 256u);
  // The layout: 16 basic colours, the 6 x 6 x 6 cube, 24 greys.
  struct Entry {
    // The pinned entries fit 16 + 36 * r + 6 * g + b for cube steps 0 to 5: index 100 is 16 + 72 +
    // 12, so r = g = 2 and b = 0. Grey n is 8 + 10 * n, which gives 118 at index 243.
    int index;
    COLORREF color;
  } pinned[] = {
      {0, RGB(0, 0, 0)},        {1, RGB(128, 0, 0)},       {7, RGB(192, 192, 192)},  {8, RGB(128, 128, 128)},
      {12, RGB(0, 0, 255)},     {15, RGB(255, 255, 255)},  {16, RGB(0, 0, 0)},       {17, RGB(0, 0, 95)},
      {22, RGB(0, 95, 0)},      {52, RGB(95, 0, 0)},       {100, RGB(135, 135, 0)},  {231, RGB(255, 255, 255)},
      {232, RGB(8, 8, 8)},      {243, RGB(118, 118, 118)}, {255, RGB(238, 238, 238)},
  };
  for (const Entry& e : pinned) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(p[static_cast<std::size_t>(e.index)], e.color);
  }
  // A checksum over every entry, so that no entry can move unnoticed.
  std::uint64_t sum = 0;
  // Unsigned arithmetic wraps modulo 2^64 by definition, and the multiplication makes the order of
  // the entries count, so swapping two different colours changes the sum.
  for (std::size_t i = 0; i < p.size(); ++i) sum = sum * 1000003 + p[i] + i;
  EXPECT_EQ(sum, 12535803594220192828u) << "update only together with a format version: pictures depend on it";
}

TEST(Palette, IndexOfTakesTheNearestFirstEntry) {
  std::vector<COLORREF> p = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 250)};
  struct Case {
    COLORREF color;
    int index;
  } cases[] = {
      {RGB(0, 0, 0), 0},  {RGB(250, 250, 250), 1}, {RGB(255, 0, 0), 2}, {RGB(200, 10, 10), 2},
      {RGB(0, 0, 255), 4}, {RGB(140, 140, 140), 1}, {RGB(128, 128, 128), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    // Mid grey lands on the blue entry: its squared channel differences sum to 47652, against
    // 48387 for white, 48897 for red and 49152 for black. Of the two equal reds the lower index
    // wins.
    EXPECT_EQ(PaletteIndexOf(p, c.color), c.index);
  }
  EXPECT_EQ(PaletteIndexOf({}, RGB(1, 2, 3)), -1);
}
