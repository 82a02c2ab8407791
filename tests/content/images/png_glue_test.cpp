/*
 * Checks the PNG reader and writer against images whose pixels are known. The PngRead tests encode
 * an image with the fixture code and decode it from memory into a header, 32-bit pixels, a
 * background and a transparent colour. The PngWrite tests go the other way: they turn a packed DIB
 * into a PNG, split the result into chunks to check its structure, and often read it back through
 * the same reader to compare pixels. Those round trips therefore depend on the reader being right,
 * which the PngRead tests establish separately.
 */
#include "content/images/png_glue.h"

// Cases name only the PNG fields they set; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "content/images/palette.h"
#include "image_fixtures.h"
#include "tests/support/temp_dir.h"

using fixtures::Image;
using fixtures::MakeImage;
using fixtures::PngChunks;
using fixtures::PngFile;
using fixtures::PngSpec;

namespace {

// The span borrows the string's memory. A PngWriteParams holding such a span is usable only while
// the DIB string behind it exists.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The rows run top first, 4 bytes per pixel in the order blue, green, red, unused, without
// padding. There is no range check, so ExpectImage compares the sizes before it calls this.
COLORREF PixelOf(const PngDib& png, int x, int y) {
  const std::uint8_t* p = &png.bits[static_cast<std::size_t>((y * png.size.cx + x) * 4)];
  return RGB(p[2], p[1], p[0]);
}

// The ASSERT macros return from this helper only; the calling test carries on after a mismatch.
void ExpectImage(const PngDib& png, const Image& img) {
  ASSERT_EQ(png.size, (VSize{img.width, img.height}));
  ASSERT_EQ(png.bits.size(), static_cast<std::size_t>(img.width * img.height * 4));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) ASSERT_EQ(PixelOf(png, x, y), img.At(x, y)) << x << "," << y;
}

// PNG stores its integers high byte first. The cast to unsigned char matters where char is signed:
// a byte of 0x80 or more would be sign-extended and overwrite the higher bits gathered so far.
std::uint32_t BE32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Returns the first chunk of that type, or null. The pointer refers into the caller's vector and
// is valid only as long as that vector.
const fixtures::Chunk* Find(const std::vector<fixtures::Chunk>& chunks, const std::string& type) {
  for (const auto& c : chunks)
    if (c.type == type) return &c;
  return nullptr;
}

// Four entries let the indices fit into 2 bits, the smallest palette depth tested below.
const std::vector<COLORREF> kFour = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

}  // namespace

TEST(PngRead, HeaderIsATopDownThirtyTwoBitDib) {
  Image img = MakeImage(3, 2, [](int x, int y) { return RGB(x * 100, y * 100, 9); });
  PngDib png;
  ASSERT_TRUE(ReadPngBytesToDIB(Bytes(PngFile(img, {})), png));
  // 52 bytes are the 40-byte header plus three 4-byte colour masks. Header and pixels are kept in
  // separate buffers, so they are joined here before GetDibLayout can examine them as one DIB.
  ASSERT_EQ(png.header.size(), 52u);
  DibBytes dib = png.header;
  dib.insert(dib.end(), png.bits.begin(), png.bits.end());
  DibLayout layout;
  ASSERT_TRUE(GetDibLayout(dib, layout));
  EXPECT_TRUE(layout.topDown);
  EXPECT_EQ(layout.bitCount, 32);
  EXPECT_EQ(layout.compression, kDibBitFields);
  // The masks follow the header in the order red, green, blue. Red in bits 16 to 23 puts blue
  // first in memory.
  EXPECT_EQ(ReadLE32(&png.header[40]), 0xFF0000u);
  EXPECT_EQ(ReadLE32(&png.header[44]), 0xFF00u);
  EXPECT_EQ(ReadLE32(&png.header[48]), 0xFFu);
  // Without bKGD and tRNS chunks the background falls back to white and nothing is marked
  // transparent.
  EXPECT_EQ(png.background, 0xFFFFFFu);
  EXPECT_EQ(png.transparent, 0);
  ExpectImage(png, img);
}

TEST(PngRead, EveryColourTypeAndDepthReadsAsRgb) {
  // The grey values survive the reduced depths exactly: 0 and 255 fit any depth, and multiples of
  // 0x55 are the four levels of 2 bits. A width of 9 leaves unused bits at the end of rows below 8
  // bits, so 1-bit rows take 2 bytes. With only 4 rows, the third interlace pass, which starts at
  // row 4, is empty.
  Image grey = MakeImage(9, 4, [](int x, int y) {
    int v = ((x + y) % 2) ? 255 : 0;
    return RGB(v, v, v);
  });
  Image grey4 = MakeImage(9, 4, [](int x, int) {
    int v = (x % 4) * 0x55;
    return RGB(v, v, v);
  });
  Image grey8 = MakeImage(9, 4, [](int x, int y) { return RGB(x * 20 + y, x * 20 + y, x * 20 + y); });
  Image rgb = MakeImage(9, 4, [](int x, int y) { return RGB(x * 25, y * 60, 255 - x * 10); });
  std::vector<int> idx;
  Image pal = MakeImage(9, 4, [&](int x, int y) {
    int i = (x + y) % 4;
    idx.push_back(i);
    return kFour[static_cast<std::size_t>(i)];
  });
  struct Case {
    const char* name;
    Image img;
    PngSpec spec;
  } cases[] = {
      {"grey 1 bit", grey, {.colorType = 0, .depth = 1}},
      {"grey 2 bits", grey4, {.colorType = 0, .depth = 2}},
      {"grey 4 bits", grey, {.colorType = 0, .depth = 4}},
      {"grey 8 bits", grey8, {.colorType = 0, .depth = 8}},
      {"grey 16 bits", grey8, {.colorType = 0, .depth = 16}},
      // Grey with alpha keeps its grey values once the alpha is dropped.
      {"grey alpha 8 bits", grey8, {.colorType = 4, .depth = 8}},
      {"grey alpha 16 bits", grey8, {.colorType = 4, .depth = 16}},
      {"rgb 8 bits", rgb, {.colorType = 2, .depth = 8}},
      {"rgb 16 bits", rgb, {.colorType = 2, .depth = 16}},
      {"rgba 8 bits", rgb, {.colorType = 6, .depth = 8}},
      {"rgba 16 bits", rgb, {.colorType = 6, .depth = 16}},
      {"palette 2 bits", pal, {.colorType = 3, .depth = 2, .palette = kFour, .indices = idx}},
      {"palette 4 bits", pal, {.colorType = 3, .depth = 4, .palette = kFour, .indices = idx}},
      {"palette 8 bits", pal, {.colorType = 3, .depth = 8, .palette = kFour, .indices = idx}},
      {"interlaced rgb", rgb, {.colorType = 2, .depth = 8, .interlace = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngDib png;
    ASSERT_TRUE(ReadPngBytesToDIB(Bytes(PngFile(c.img, c.spec)), png));
    ExpectImage(png, c.img);
  }
}

TEST(PngRead, BackgroundAndTransparency) {
  std::vector<int> idx(4, 1);
  Image pal = MakeImage(2, 2, [](int, int) { return kFour[1]; });
  Image rgb = MakeImage(2, 2, [](int, int) { return RGB(1, 2, 3); });
  // When there is no tRNS chunk, transparentColor is expected to equal the background. With a
  // palette, the alpha list 255, 255, 0, 0 makes entry 2 the first clear one, so its colour is
  // reported. Index 9 lies outside the four entries and must leave white in place.
  struct Case {
    const char* name;
    Image img;
    PngSpec spec;
    COLORREF background;
    int transparent;
    COLORREF transparentColor;
  } cases[] = {
      {"palette bKGD inside", pal, {.colorType = 3, .palette = kFour, .indices = idx, .bkgdIndex = 2},
       kFour[2], 0, kFour[2]},
      {"palette bKGD outside keeps white", pal, {.colorType = 3, .palette = kFour, .indices = idx, .bkgdIndex = 9},
       0xFFFFFF, 0, 0xFFFFFF},
      {"palette tRNS names the first clear entry", pal,
       {.colorType = 3, .palette = kFour, .indices = idx, .trnsAlpha = {255, 255, 0, 0}}, 0xFFFFFF, 1, kFour[2]},
      {"rgb bKGD", rgb, {.colorType = 2, .bkgdColor = true, .bkgd = RGB(10, 20, 30)}, RGB(10, 20, 30), 0,
       RGB(10, 20, 30)},
      {"rgb tRNS", rgb, {.colorType = 2, .trnsColor = true, .trns = RGB(40, 50, 60)}, 0xFFFFFF, 1, RGB(40, 50, 60)},
      {"16-bit rgb bKGD takes the high bytes", rgb,
       {.colorType = 2, .depth = 16, .bkgdColor = true, .bkgd = RGB(10, 20, 30)}, RGB(10, 20, 30), 0,
       RGB(10, 20, 30)},
      {"grey bKGD is grey", rgb, {.colorType = 0, .bkgdColor = true, .bkgd = RGB(77, 0, 0)}, RGB(77, 77, 77), 0,
       RGB(77, 77, 77)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngDib png;
    ASSERT_TRUE(ReadPngBytesToDIB(Bytes(PngFile(c.img, c.spec)), png));
    EXPECT_EQ(png.background, c.background);
    EXPECT_EQ(png.transparent, c.transparent);
    EXPECT_EQ(png.transparentColor, c.transparentColor);
  }
}

TEST(PngRead, GammaIsApplied) {
  Image img = MakeImage(1, 1, [](int, int) { return RGB(128, 128, 128); });
  PngDib plain, gamma;
  ASSERT_TRUE(ReadPngBytesToDIB(Bytes(PngFile(img, {})), plain));
  // A gamma of 1.0 marks linear samples. For a 2.2 screen, 128 becomes about 255 * (128 / 255)^(1
  // / 2.2), roughly 186; the check only asks for more than 128, so rounding does not matter. The
  // file without a gamma chunk must keep 128.
  ASSERT_TRUE(ReadPngBytesToDIB(Bytes(PngFile(img, {.gamma = 1.0})), gamma));
  EXPECT_EQ(PixelOf(plain, 0, 0), RGB(128, 128, 128));
  // A linear file shown on a 2.2 screen gets brighter mid-tones.
  EXPECT_GT(GetRValue(PixelOf(gamma, 0, 0)), 128);
}

TEST(PngRead, DamagedFilesFailCleanly) {
  Image img = MakeImage(16, 16, [](int x, int y) { return RGB(x * 16, y * 16, 0); });
  const std::string good = PngFile(img, {});
  std::string badCrc = good;
  // The closing IEND chunk takes the last 12 bytes and the CRC before it another 4, so the byte 20
  // from the end belongs to chunk data and no longer agrees with its CRC.
  badCrc[good.size() - 20] ^= 0x55;
  std::string hugeHeader = good;
  // A header changed without its CRC.
  hugeHeader[16] = 0x00, hugeHeader[17] = 0xFF, hugeHeader[18] = 0xFF;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"signature only", good.substr(0, 8)},
      {"cut in the image data", good.substr(0, good.size() / 2)},
      {"corrupt data", badCrc},
      {"header changed", hugeHeader},
      {"not a png", std::string(100, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngDib png;
    EXPECT_FALSE(ReadPngBytesToDIB(Bytes(c.bytes), png));
    // A failure must leave both buffers empty, even when decoding had already begun, so that
    // callers never see a partial image.
    EXPECT_TRUE(png.bits.empty());
    EXPECT_TRUE(png.header.empty());
  }
}

TEST(PngRead, MissingFileFails) {
  PngDib png;
  EXPECT_FALSE(ReadPngToDIB("", png));
  EXPECT_FALSE(ReadPngToDIB("/nonexistent/x.png", png));
}

class PngWrite : public ::testing::Test {
 protected:
  // Only forms the path and creates nothing, which lets the failure tests ask whether a file has
  // appeared.
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  vt_test::TempDir dir_;
};

TEST_F(PngWrite, RgbRoundTripKeepsPixelsAndChunks) {
  // A row of 7 pixels takes 21 bytes and is padded to 24 in the DIB, so the writer has to step by
  // the padded length. Both row orders must give the same picture.
  Image img = MakeImage(7, 5, [](int x, int y) { return RGB(x * 30, y * 50, 99); });
  for (bool topDown : {false, true}) {
    for (int interlace : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "topDown " << topDown << " interlace " << interlace);
      std::string dib = fixtures::PackedDib(img, 24, {}, {}, topDown);
      // After the path and the DIB come the transparency flag, the colour used for transparency
      // and background, the interlace flag and the flag for indexed output.
      PngWriteParams params{Path("rgb.png"), Bytes(dib), 1, RGB(1, 2, 3), interlace, 0, 0};
      ASSERT_TRUE(WritePngFromDIB(params));
      std::string file = vt_test::ReadFileBytes(Path("rgb.png"));
      auto chunks = PngChunks(file);
      ASSERT_FALSE(chunks.empty());
      EXPECT_EQ(chunks.front().type, "IHDR");
      EXPECT_EQ(BE32(chunks[0].data, 0), 7u);
      EXPECT_EQ(BE32(chunks[0].data, 4), 5u);
      EXPECT_EQ(chunks[0].data[8], 8);          // depth
      EXPECT_EQ(chunks[0].data[9], 2);          // RGB
      EXPECT_EQ(chunks[0].data[12], interlace);
      std::vector<std::string> types;
      for (const auto& c : chunks) types.push_back(c.type);
      // The order is part of the format: tRNS and bKGD have to come before the image data.
      EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "tRNS", "bKGD", "IDAT", "IEND"}));
      // RGB colours take three 16-bit samples, high byte first, even at depth 8. The explicit
      // length of 6 is needed because the string contains zero bytes and would otherwise end at
      // the first one.
      EXPECT_EQ(Find(chunks, "bKGD")->data, std::string("\0\x01\0\x02\0\x03", 6));
      EXPECT_EQ(Find(chunks, "tRNS")->data, std::string("\0\x01\0\x02\0\x03", 6));
      PngDib png;
      ASSERT_TRUE(ReadPngToDIB(Path("rgb.png"), png));
      ExpectImage(png, img);
      EXPECT_EQ(png.transparent, 1);
      EXPECT_EQ(png.transparentColor, RGB(1, 2, 3));
      EXPECT_EQ(png.background, RGB(1, 2, 3));
    }
  }
}

TEST_F(PngWrite, WithoutTransparencyThereIsNoTrns) {
  Image img = MakeImage(2, 2, [](int, int) { return RGB(5, 5, 5); });
  std::string dib = fixtures::PackedDib(img, 24);
  std::string png;
  // With the transparency flag at 0 the colour still serves as background, so bKGD stays while
  // tRNS is left out.
  ASSERT_TRUE(EncodePngFromDIB({Path("a.png"), Bytes(dib), 0, 0xFFFFFF, 0, 0, 0}, png));
  auto chunks = PngChunks(png);
  EXPECT_EQ(Find(chunks, "tRNS"), nullptr);
  ASSERT_NE(Find(chunks, "bKGD"), nullptr);
  EXPECT_EQ(Find(chunks, "PLTE"), nullptr);
}

TEST_F(PngWrite, EightBitDibKeepsItsTableAndIndices) {
  // Deliberately not in ascending order: the first entry is 0x090909 as a COLORREF and the second
  // only 0x0000C8. A writer that sorted or rebuilt the table would fail the PLTE comparison.
  std::vector<COLORREF> table = {RGB(9, 9, 9), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(255, 255, 255)};
  std::vector<int> idx;
  Image img = MakeImage(6, 3, [&](int x, int y) {
    int i = (x + y) % 5;
    idx.push_back(i);
    return table[static_cast<std::size_t>(i)];
  });
  std::string dib = fixtures::PackedDib(img, 8, table, idx, false, 5);
  std::string png;
  ASSERT_TRUE(EncodePngFromDIB({Path("p.png"), Bytes(dib), 1, RGB(0, 200, 0), 0, 1, 0}, png));
  auto chunks = PngChunks(png);
  std::vector<std::string> types;
  for (const auto& c : chunks) types.push_back(c.type);
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "bKGD", "IDAT", "IEND"}));
  EXPECT_EQ(chunks[0].data[9], 3);  // palette colour
  EXPECT_EQ(Find(chunks, "PLTE")->data,
            std::string("\x09\x09\x09\xC8\x00\x00\x00\xC8\x00\x00\x00\xC8\xFF\xFF\xFF", 15));
  // One alpha byte per table entry, with 0 at index 2, where RGB(0, 200, 0) stands. For an indexed
  // image bKGD is that same index in a single byte and not a colour.
  EXPECT_EQ(Find(chunks, "tRNS")->data, std::string("\xFF\xFF\x00\xFF\xFF", 5));
  EXPECT_EQ(Find(chunks, "bKGD")->data, std::string("\x02", 1));
  PngDib read;
  ASSERT_TRUE(ReadPngBytesToDIB(Bytes(png), read));
  ExpectImage(read, img);
  EXPECT_EQ(read.transparentColor, RGB(0, 200, 0));
}

TEST_F(PngWrite, FewColoursQuantiseInAscendingOrder) {
  // 200 distinct colours in a 24-bit image become a 200-entry palette in COLORREF order.
  Image img = MakeImage(20, 10, [](int x, int y) { return RGB(250 - (y * 20 + x), 3, 7); });
  std::string dib = fixtures::PackedDib(img, 24);
  std::string png;
  ASSERT_TRUE(EncodePngFromDIB({Path("q.png"), Bytes(dib), 0, 0xFFFFFF, 0, 1, 0}, png));
  // The chunk list is a temporary, so the data is copied out within this statement; keeping the
  // pointer from Find would leave it dangling.
  const std::string plte = Find(PngChunks(png), "PLTE")->data;
  ASSERT_EQ(plte.size(), 600u);
  std::vector<COLORREF> colors;
  for (std::size_t i = 0; i < 200; ++i)
    colors.push_back(RGB(static_cast<unsigned char>(plte[3 * i]), static_cast<unsigned char>(plte[3 * i + 1]),
                         static_cast<unsigned char>(plte[3 * i + 2])));
  EXPECT_TRUE(std::is_sorted(colors.begin(), colors.end()));
  // Sorted order alone would allow repeats. Together with 200 distinct values it proves that no
  // entry was wasted on a duplicate.
  EXPECT_EQ(std::set<COLORREF>(colors.begin(), colors.end()).size(), 200u);
  PngDib read;
  ASSERT_TRUE(ReadPngBytesToDIB(Bytes(png), read));
  ExpectImage(read, img);
}

TEST_F(PngWrite, ManyColoursQuantiseToFiveBitCells) {
  Image img = MakeImage(40, 40, [](int x, int y) { return RGB(x * 6, y * 6, (x * y) % 256); });
  std::string dib = fixtures::PackedDib(img, 24);
  std::vector<std::uint8_t> bgrx;
  for (COLORREF c : img.pixels)
    bgrx.insert(bgrx.end(), {static_cast<std::uint8_t>(GetBValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
                             static_cast<std::uint8_t>(GetRValue(c)), 0});
  std::vector<std::uint8_t> indices;
  std::vector<COLORREF> palette;
  std::size_t rowSize = 0;
  // Passed by reference and changed by the call: it must come back as the colour that stands for
  // it in the reduced set. All three channels fall into step 12, since 100, 101 and 102 divided by
  // 8 all give 12.
  COLORREF transparent = RGB(100, 101, 102);
  QuantizeToPalette(bgrx, 40, 40, indices, palette, rowSize, transparent);
  // One index byte per pixel gives 40 bytes for a row of 40.
  EXPECT_EQ(rowSize, 40u);
  ASSERT_LE(palette.size(), 256u);
  // The lower bound catches a reduction that collapses the image into a handful of colours and
  // would still satisfy the upper limit.
  ASSERT_GT(palette.size(), 200u);
  // The 32 values an expanded 5-bit channel can take. With more than 256 colours in the source,
  // palette entries must lie on this grid in all three channels.
  std::set<int> grid;
  for (int k = 0; k < 32; ++k) grid.insert(Expand5To8(k));
  auto onGrid = [&](int v) { return grid.count(v) == 1; };
  for (COLORREF c : palette) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(onGrid(GetRValue(c)) && onGrid(GetGValue(c)) && onGrid(GetBValue(c)));
  }
  EXPECT_EQ(transparent, RGB(Expand5To8(100 / 8), Expand5To8(101 / 8), Expand5To8(102 / 8)));
  // Each pixel takes the palette entry nearest to it.
  for (std::size_t i = 0; i < img.pixels.size(); i += 37)
    EXPECT_EQ(indices[i], PaletteIndexOf(palette, img.pixels[i]));
  std::string png;
  ASSERT_TRUE(EncodePngFromDIB({Path("m.png"), Bytes(dib), 1, RGB(100, 101, 102), 0, 1, 0}, png));
  EXPECT_LE(Find(PngChunks(png), "PLTE")->data.size(), 768u);
}

TEST_F(PngWrite, IndicesBeyondTheTableTakeTheHalftoneColours) {
  std::vector<COLORREF> table = {RGB(1, 1, 1), RGB(2, 2, 2)};
  // The table has two entries, so 12 and 200 point past it. They must take the halftone colours at
  // the same positions, both when the output is RGB and when it is indexed.
  std::vector<int> idx = {0, 1, 12, 200};
  Image drawn{4, 1, {table[0], table[1], GetHalftoneColors()[12], GetHalftoneColors()[200]}};
  std::string dib = fixtures::PackedDib(drawn, 8, table, idx, false, 2);
  for (int indexed : {0, 1}) {
    SCOPED_TRACE(indexed);
    std::string png;
    ASSERT_TRUE(EncodePngFromDIB({Path("h.png"), Bytes(dib), 0, 0, 0, indexed, 0}, png));
    PngDib read;
    ASSERT_TRUE(ReadPngBytesToDIB(Bytes(png), read));
    ExpectImage(read, drawn);
  }
}

TEST_F(PngWrite, UnusableInputWritesNothing) {
  Image img = MakeImage(2, 2, [](int, int) { return RGB(5, 5, 5); });
  std::string dib = fixtures::PackedDib(img, 24);
  EXPECT_FALSE(WritePngFromDIB({"", Bytes(dib), 0, 0, 0, 0, 0}));
  EXPECT_FALSE(WritePngFromDIB({Path("x.png"), {}, 0, 0, 0, 0, 0}));
  // A complete DIB has 56 bytes, 40 for the header and two rows of 6 padded to 8. Four bytes less
  // leaves the second row incomplete.
  std::string cut = dib.substr(0, dib.size() - 4);
  EXPECT_FALSE(WritePngFromDIB({Path("x.png"), Bytes(cut), 0, 0, 0, 0, 0}));
  EXPECT_FALSE(std::filesystem::exists(Path("x.png")));
}

TEST_F(PngWrite, FailedWriteLeavesNoFileAndKeepsTheOld) {
  Image img = MakeImage(2, 2, [](int, int) { return RGB(5, 5, 5); });
  std::string dib = fixtures::PackedDib(img, 24);
  EXPECT_FALSE(WritePngFromDIB({Path("missing/x.png"), Bytes(dib), 0, 0, 0, 0, 0}));
  // The parent folder does not exist, and the writer must neither create it nor leave a temporary
  // file in the test folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  // A folder that cannot be written to: the old file stays as it was.
  if (geteuid() != 0) {
    // Runs for ordinary users only, because root bypasses the permission bits and the write would
    // succeed.
    vt_test::WriteFileBytes(Path("ro/old.png"), "old");
    // Takes away the right to create or rename entries in the folder, while old.png keeps its own
    // mode. Overwriting it in place could still succeed, so the expected failure depends on the
    // writer first creating a new file beside it.
    chmod(Path("ro").c_str(), 0555);
    EXPECT_FALSE(WritePngFromDIB({Path("ro/old.png"), Bytes(dib), 0, 0, 0, 0, 0}));
    EXPECT_EQ(vt_test::ReadFileBytes(Path("ro/old.png")), "old");
    // Gives back the write permission, without which the entries of this folder could not be
    // deleted afterwards.
    chmod(Path("ro").c_str(), 0755);
  }
}
