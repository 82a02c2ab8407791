#include "content/images/emfwriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/images/metafile.h"
#include "image_fixtures.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/svg.h"
#include "tests/support/gfx_support.h"

using fixtures::Put16;
using fixtures::Put32;

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::span<const std::uint8_t> Span(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

// The header record of a page 20 x 10 pixels, frame 529 x 265 hundredths of a millimetre, over a
// reference device of 800 x 600 pixels (211 x 158 mm at 96 dots per inch).
std::string Header(std::uint32_t total, std::uint32_t records, std::uint32_t handles) {
  std::string s;
  for (std::uint32_t v : {1u, 108u, 0u, 0u, 19u, 9u, 0u, 0u, 529u, 265u, 0x464D4520u, 0x10000u, total, records})
    Put32(s, v);
  Put16(s, static_cast<std::uint16_t>(handles));
  Put16(s, 0);
  for (std::uint32_t v : {0u, 0u, 0u, 800u, 600u, 211u, 158u, 0u, 0u, 0u, 211000u, 158000u}) Put32(s, v);
  return s;
}

TEST(EmfWriter, WritesTheRecordsByteForByte) {
  EmfWriter writer(529, 265, 800, 600, 20, 10);
  writer.SetBkMode(1);
  writer.SetTextColor(0x00112233);
  writer.FrameRect({2, 3, 12, 8});
  // Two pixels, stretched to 4 x 2: blue-green-red bytes per pixel, rows padded to 4 bytes.
  writer.StretchPicture({5, 6, 9, 8}, 2, 1, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
  const std::vector<std::uint8_t> bytes = writer.Finish();

  std::string body;
  for (std::uint32_t v : {18u, 12u, 1u}) Put32(body, v);           // background mode
  for (std::uint32_t v : {24u, 12u, 0x00112233u}) Put32(body, v);  // text colour
  for (std::uint32_t v : {37u, 12u, 0x80000007u}) Put32(body, v);  // the black pen
  for (std::uint32_t v : {37u, 12u, 0x80000005u}) Put32(body, v);  // the null brush
  for (std::uint32_t v : {43u, 24u, 2u, 3u, 12u, 8u}) Put32(body, v);
  // The picture: bounds, destination, source, the offsets and sizes of header and bits, colour
  // use, copy operation, destination size, then the bitmap header and one bottom-up row.
  for (std::uint32_t v : {81u, 128u, 5u, 6u, 8u, 7u, 5u, 6u, 0u, 0u, 2u, 1u, 80u, 40u, 120u, 8u, 0u, 0x00CC0020u,
                          4u, 2u, 40u, 2u, 1u, 0x00180001u, 0u, 8u, 0u, 0u, 0u, 0u})
    Put32(body, v);
  body += std::string("\x01\x02\x03\x04\x05\x06\x00\x00", 8);
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(body, v);
  const std::uint32_t total = static_cast<std::uint32_t>(108 + body.size());
  EXPECT_EQ(Text(bytes), Header(total, 8, 1) + body);
}

TEST(EmfWriter, WritesFontsAndTextInUtf16) {
  EmfWriter writer(529, 265, 800, 600, 20, 10);
  const std::uint32_t font = writer.CreateFont(-13, 400, "ＭＳ");
  EXPECT_EQ(font, 1u);
  writer.SelectObject(font);
  writer.TextOut(1, 2, "Aあ", {7, 13}, {1, 2, 21, 15});
  const std::vector<std::uint8_t> bytes = writer.Finish();

  std::string logFont;
  for (std::uint32_t v : {static_cast<std::uint32_t>(-13), 0u, 0u, 0u, 400u}) Put32(logFont, v);
  logFont += std::string("\x00\x00\x00\x80\x00\x00\x00\x00", 8);
  std::string face;
  Put16(face, 0xFF2D);  // Ｍ
  Put16(face, 0xFF33);  // Ｓ
  logFont += face + std::string(64 - face.size(), '\0');
  logFont += face + std::string(128 - face.size(), '\0');  // the full name
  logFont += std::string(320 - logFont.size(), '\0');
  std::string body;
  for (std::uint32_t v : {82u, 332u, 1u}) Put32(body, v);
  body += logFont;
  for (std::uint32_t v : {37u, 12u, 1u}) Put32(body, v);
  // The text: bounds, graphics mode, scales, reference point, units, string offset, options, an
  // empty rectangle, the advances' offset, the UTF-16 units padded to 4 bytes, the advances.
  for (std::uint32_t v : {84u, 88u, 1u, 2u, 21u, 15u, 1u, 0u, 0u, 1u, 2u, 2u, 76u, 0x100u, 0u, 0u,
                          0xFFFFFFFFu, 0xFFFFFFFFu, 80u})
    Put32(body, v);
  Put16(body, 'A');
  Put16(body, 0x3042);
  Put32(body, 7);
  Put32(body, 13);
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(body, v);
  EXPECT_EQ(Text(bytes), Header(static_cast<std::uint32_t>(108 + body.size()), 5, 2) + body);
}

TEST(EmfWriter, Utf16OfTable) {
  struct Row {
    const char* name;
    std::string utf8;
    std::u16string units;
  } rows[] = {
      {"ascii", "ab", u"ab"},
      {"kana", "あ", u"\u3042"},
      {"beyond the plane", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"cut sequence", "\xE3\x81", u"\uFFFD\uFFFD"},
      {"stray trail", "\x80z", u"\uFFFDz"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EmfWriter::Utf16Of(row.utf8), row.units);
  }
}

TEST(EmfWriter, ReadsBackAndRendersThroughTheMetafileConverter) {
  vt_test::UseProjectFonts();
  EmfWriter writer(2646, 1323, 1024, 768, 100, 50);
  writer.SetBkMode(1);
  writer.SetTextColor(0);
  // A red picture of 4 x 2 pixels stretched over 40 x 20.
  std::vector<std::uint8_t> red;
  for (int i = 0; i < 8; ++i) red.insert(red.end(), {0x00, 0x00, 0xFF});
  writer.StretchPicture({10, 10, 50, 30}, 4, 2, red);
  writer.FrameRect({9, 9, 51, 31});
  const std::uint32_t font = writer.CreateFont(-12, 400, "ＭＳ Ｐゴシック");
  writer.SelectObject(font);
  writer.TextOut(10, 32, "p0001 caption", std::vector<int>(13, 6), {10, 32, 88, 46});
  const std::vector<std::uint8_t> bytes = writer.Finish();

  int w = 0, h = 0;
  ASSERT_TRUE(MetafileFrameSize(Span(bytes), w, h));
  EXPECT_EQ(w, 2646);
  EXPECT_EQ(h, 1323);
  std::string svg;
  ASSERT_TRUE(MetafileToSvg(Span(bytes), svg));
  EXPECT_NE(svg.find("p0001 caption"), std::string::npos) << svg.substr(0, 2000);
  std::unique_ptr<platform::gfx::Bitmap> canvas = platform::gfx::Bitmap::Create(100, 50);
  canvas->Fill(RGB(255, 255, 255));
  platform::gfx::Dc dc(canvas.get());
  ASSERT_TRUE(platform::gfx::DrawSvg(dc, svg, 0, 0, 100, 50));
  EXPECT_EQ(canvas->GetPixel(30, 20), RGB(255, 0, 0));
  EXPECT_EQ(canvas->GetPixel(5, 5), RGB(255, 255, 255));
}

}  // namespace
