/*
 * Checks what ParseGifHeader takes from the start of a GIF: the screen size, the image's frame,
 * the background and the transparent colour. A test changes some defaults of GifBytes, Build turns
 * the fields into bytes and Parse hands them over. Table entries are computed from their index, so
 * an expected colour also tells which table and entry it came from.
 */
#include "content/images/gif_header.h"

#include <gtest/gtest.h>

#include <string>

#include "image_fixtures.h"

using fixtures::Put16;

namespace {

// A GIF laid out by hand: header, logical screen descriptor, optional global table of
// 2^(sizeBits + 1) entries (entry i = (i, 2i, 3i)), the given blocks, then an image descriptor.
struct GifBytes {
  int screenWidth = 100, screenHeight = 80;
  int tableBits = 1;  // -1: no global table
  int backgroundIndex = 1;
  std::string version = "89a";
  std::string prefix;
  std::string blocks;
  int left = 10, top = 20, width = 30, height = 40;
  int localTableBits = -1;

  std::string Build() const {
    std::string s = prefix + "GIF" + version;
    Put16(s, static_cast<unsigned>(screenWidth));
    Put16(s, static_cast<unsigned>(screenHeight));
    // Bit 7 says that a table follows and the low three bits give its size, so tableBits must stay
    // within -1 to 7.
    s += static_cast<char>(tableBits >= 0 ? 0x80 | tableBits : 0);
    s += static_cast<char>(backgroundIndex);
    s += '\0';
    // The scale tells the tables apart: entry 2 is (2, 4, 6) in the global table and (10, 20, 30)
    // in the local one.
    auto table = [&](int bits, int scale) {
      for (int i = 0; i < (1 << (bits + 1)); ++i) {
        s += static_cast<char>(i * scale);
        s += static_cast<char>(2 * i * scale);
        s += static_cast<char>(3 * i * scale);
      }
    };
    if (tableBits >= 0) table(tableBits, 1);
    s += blocks;
    s += '\x2C';
    Put16(s, static_cast<unsigned>(left));
    Put16(s, static_cast<unsigned>(top));
    Put16(s, static_cast<unsigned>(width));
    Put16(s, static_cast<unsigned>(height));
    s += static_cast<char>(localTableBits >= 0 ? 0x80 | localTableBits : 0);
    if (localTableBits >= 0) table(localTableBits, 5);
    // Code size, one sub-block of two bytes, its terminator and the trailer. The cut test below
    // counts on these being six bytes.
    s += std::string("\x02\x02\x4C\x01\x00\x3B", 6);
    return s;
  }
};

// A graphic control extension of eight bytes: flags, a zero delay and the transparent index. The
// index is written even with the flag off, so a test can show that the flag decides.
std::string ControlBlock(bool transparent, int index) {
  return std::string("\x21\xF9\x04", 3) + static_cast<char>(transparent ? 1 : 0) + std::string("\0\0", 2) +
         static_cast<char>(index) + '\0';
}

bool Parse(const std::string& s, GifHeaderInfo& info) {
  return ParseGifHeader(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), info);
}

}  // namespace

TEST(GifHeader, ReadsScreenImageAndColours) {
  GifBytes g;
  g.tableBits = 2;  // 8 entries
  g.backgroundIndex = 3;
  g.blocks = ControlBlock(true, 5);
  GifHeaderInfo info;
  ASSERT_TRUE(Parse(g.Build(), info));
  EXPECT_EQ(info.screenWidth, 100);
  EXPECT_EQ(info.screenHeight, 80);
  EXPECT_EQ(info.imageLeft, 10);
  EXPECT_EQ(info.imageTop, 20);
  EXPECT_EQ(info.imageWidth, 30);
  EXPECT_EQ(info.imageHeight, 40);
  EXPECT_EQ(info.background, RGB(3, 6, 9));
  EXPECT_EQ(info.transparent, RGB(5, 10, 15));
}

TEST(GifHeader, Cases) {
  struct Case {
    const char* name;
    GifBytes gif;
    bool ok;
    COLORREF background;
    COLORREF transparent;
  };
  // Starts from a fresh copy of the defaults, so a case states only its difference.
  auto with = [](auto change) {
    GifBytes g;
    change(g);
    return g;
  };
  Case cases[] = {
      {"plain 89a", GifBytes{}, true, RGB(1, 2, 3), kNoGifColor},
      {"87a", with([](GifBytes& g) { g.version = "87a"; }), true, RGB(1, 2, 3), kNoGifColor},
      {"upper-case A", with([](GifBytes& g) { g.version = "89A"; }), true, RGB(1, 2, 3), kNoGifColor},
      {"version 90a", with([](GifBytes& g) { g.version = "90a"; }), false, kNoGifColor, kNoGifColor},
      {"header after junk", with([](GifBytes& g) { g.prefix = "xyz"; }), true, RGB(1, 2, 3), kNoGifColor},
      {"header after a zero byte", with([](GifBytes& g) { g.prefix = std::string("a\0b", 3); }), false,
       kNoGifColor, kNoGifColor},
      {"no global table", with([](GifBytes& g) { g.tableBits = -1; }), true, kNoGifColor, kNoGifColor},
      {"background index outside", with([](GifBytes& g) { g.backgroundIndex = 4; }), true, kNoGifColor,
       kNoGifColor},
      // Index 5 with a 4-entry table names no colour.
      {"transparent index outside the table",
       with([](GifBytes& g) { g.blocks = ControlBlock(true, 5); }), true, RGB(1, 2, 3), kNoGifColor},
      {"transparent flag off", with([](GifBytes& g) { g.blocks = ControlBlock(false, 2); }), true, RGB(1, 2, 3),
       kNoGifColor},
      {"local table replaces the global one",
       with([](GifBytes& g) {
         // The background still comes from the global table, the transparent colour from the local
         // one.
         g.blocks = ControlBlock(true, 2);
         g.localTableBits = 1;
       }),
       true, RGB(1, 2, 3), RGB(10, 20, 30)},
      {"comment and application blocks are skipped",
       with([](GifBytes& g) {
         // The literal is split after \x03 because a hex escape would swallow the letters abc as
         // further digits. The second block has two sub-blocks, so skipping must loop to the zero
         // length.
         g.blocks = std::string("\x21\xFE\x03" "abc" "\x00", 7) + std::string("\x21\xFF\x02xy\x01z\x00", 8) +
                    ControlBlock(true, 1);
       }),
       true, RGB(1, 2, 3), RGB(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifHeaderInfo info;
    EXPECT_EQ(Parse(c.gif.Build(), info), c.ok);
    if (c.ok) {
      EXPECT_EQ(info.background, c.background);
      EXPECT_EQ(info.transparent, c.transparent);
    }
  }
}

TEST(GifHeader, EveryCutOfAFileIsRefusedOrReadInsideIt) {
  GifBytes g;
  g.tableBits = 3;
  g.blocks = std::string("\x21\xFE\x03" "abc" "\x00", 7) + ControlBlock(true, 2);
  g.localTableBits = 2;
  const std::string full = g.Build();
  // Header, blocks and descriptor end 7 bytes before the end; every shorter cut must fail.
  const std::size_t needed = full.size() - 6;
  for (std::size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    std::string cut = full.substr(0, n);
    GifHeaderInfo info;
    EXPECT_EQ(Parse(cut, info), n > needed);
  }
}

TEST(GifHeader, NoBufferOrTooShort) {
  GifHeaderInfo info;
  EXPECT_FALSE(ParseGifHeader(nullptr, 100, info));
  EXPECT_FALSE(Parse("GIF89a\x01\x00\x01\x00\x00\x00", info));
  // Here the screen descriptor is complete, but the trailer follows it with no image descriptor
  // between.
  EXPECT_FALSE(Parse(std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00\x3B", 14), info));
}
