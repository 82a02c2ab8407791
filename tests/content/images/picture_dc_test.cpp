/*
 * Draws a small two-colour BMP through a device context and reads single pixels back, then turns
 * bitmaps into DIB bytes and decodes them again. The drawing tests get their source from HalvesBmp
 * and their surface from Target, whose shifted origin and narrow clip make a mistake in either
 * show up as a wrong pixel. The DIB tests compare colours after a round trip through DibFromBitmap
 * and DibPixels.
 */
#include <gtest/gtest.h>

#include "content/images/dib.h"
#include "content/images/dib_image.h"
#include "content/images/palette.h"
#include "content/images/picture.h"
#include "image_fixtures.h"
#include "platform/gfx/dc.h"
#include "tests/support/temp_dir.h"

using fixtures::MakeImage;
using platform::gfx::Bitmap;
using platform::gfx::Dc;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 4 x 2 BMP, left half red, right half blue.
std::string HalvesBmp() {
  return fixtures::BmpFile(
      fixtures::PackedDib(MakeImage(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; }), 24));
}

// A white 40 x 30 bitmap with a device context whose logical (0, 0) is device (5, 5) and which
// may draw only in device columns 5..14.
struct Target {
  // Must stay declared before `dc`: members are initialised in this order, and `dc` takes the
  // bitmap's pointer.
  std::unique_ptr<Bitmap> bitmap = Bitmap::Create(40, 30);
  Dc dc{bitmap.get()};
  Target() {
    bitmap->Fill(kWhite);
    dc.SetViewportOrg(5, 5);
    // In logical units, so it has to follow the origin shift: x 0..10 becomes device 5..15 with
    // the right edge excluded, and y -5..25 becomes 0..30, the full height.
    dc.IntersectClipRect(0, -5, 10, 25);
  }
};

// Decodes a DIB to COLORREFs, or returns an empty vector when the layout or the rows are refused,
// so callers see a failure as a wrong size.
std::vector<COLORREF> DibPixels(const DibBytes& dib) {
  DibLayout layout;
  std::vector<std::uint8_t> bgrx;
  std::span<const std::uint8_t> bytes(dib.data(), dib.size());
  if (!GetDibLayout(bytes, layout) || !DibRowsToBgrx(bytes, layout, DibColorTable(bytes, layout), bgrx)) return {};
  std::vector<COLORREF> pixels;
  for (std::size_t i = 0; i + 3 < bgrx.size(); i += 4) pixels.push_back(RGB(bgrx[i + 2], bgrx[i + 1], bgrx[i]));
  return pixels;
}

}  // namespace

TEST(PictureOnDc, ImageDrawsAtTheLogicalOriginInsideTheClip) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "h.bmp", HalvesBmp());
  DIBImageC image;
  image.SetFileName((dir / "h.bmp").string());
  ASSERT_EQ(image.Load(), (VSize{4, 2}));
  Target t;
  // Stretched to 16 x 8 at logical (0, 0): device (5, 5) - (21, 13), cut by the clip at x = 15.
  EXPECT_EQ(image.Draw(&t.dc, VRect{0, 0, 16, 8}, VRect{0, 0, 4, 2}, 0), 1);
  // Each source pixel covers 4 x 4, so blue starts at device column 5 + 2 * 4 = 13. (12, 12) is
  // the last red column and the last row drawn.
  EXPECT_EQ(t.bitmap->GetPixel(5, 5), kRed);
  EXPECT_EQ(t.bitmap->GetPixel(12, 12), kRed);
  EXPECT_EQ(t.bitmap->GetPixel(14, 6), kBlue);
  EXPECT_EQ(t.bitmap->GetPixel(4, 5), kWhite);    // left of the origin
  EXPECT_EQ(t.bitmap->GetPixel(16, 6), kWhite);   // clipped away
  EXPECT_EQ(t.bitmap->GetPixel(6, 13), kWhite);   // below the destination
}

TEST(PictureOnDc, PictureDrawsAtTheLogicalOrigin) {
  std::string bmp = HalvesBmp();
  CPicture picture;
  ASSERT_TRUE(picture.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bmp.data()), static_cast<long>(bmp.size())));
  Target t;
  EXPECT_TRUE(picture.Draw(&t.dc, 0, 0, 8, 4));
  EXPECT_EQ(t.bitmap->GetPixel(5, 5), kRed);
  EXPECT_EQ(t.bitmap->GetPixel(12, 8), kBlue);
  // Column 13 is inside the clip, so it stays white only because the 8-wide destination ends at
  // 12.
  EXPECT_EQ(t.bitmap->GetPixel(13, 8), kWhite);
  EXPECT_EQ(t.bitmap->GetPixel(5, 4), kWhite);
}

TEST(PictureOnDc, NothingToDrawWith) {
  CPicture empty;
  Target t;
  EXPECT_FALSE(empty.Draw(&t.dc, 0, 0, 4, 4));
  std::string bmp = HalvesBmp();
  CPicture picture;
  // Loading has to succeed here, so that the refusals below come from the context and not from an
  // empty picture.
  ASSERT_TRUE(picture.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bmp.data()), static_cast<long>(bmp.size())));
  EXPECT_FALSE(picture.Draw(nullptr, 0, 0, 4, 4));
  Dc noBitmap;
  EXPECT_FALSE(picture.Draw(&noBitmap, 0, 0, 4, 4));
  DIBImageC noImage;
  EXPECT_EQ(noImage.Draw(&t.dc, VRect{0, 0, 4, 4}, VRect{0, 0, 4, 4}, 0), 0);
}

TEST(DibFromBitmap, EveryDepthKeepsThePixels) {
  // Colours every depth holds exactly: black, white and primaries are basic colours, and their
  // channels survive 5-bit rounding.
  auto bitmap = Bitmap::Create(5, 3);
  const COLORREF colours[] = {kRed, kBlue, RGB(0, 0, 0), kWhite, RGB(0, 255, 0)};
  // The diagonal pattern starts each row with a different colour, so flipped or shifted rows are
  // caught. Five pixels also force row padding: 15 bytes to 16 at 24 bits.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) bitmap->SetPixel(x, y, colours[(x + y) % 5]);
  // Depths 0 and 7 are not DIB depths and are expected to come out as 24 bits without a table.
  struct Case {
    int depth;
    int storedBits;
    std::uint32_t tableEntries;
  } cases[] = {{4, 4, 16}, {8, 8, 256}, {16, 16, 0}, {24, 24, 0}, {32, 32, 0}, {0, 24, 0}, {7, 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    DibBytes dib;
    ASSERT_TRUE(DibFromBitmap(dib, *bitmap, c.depth));
    ASSERT_GE(dib.size(), 40u);
    EXPECT_EQ(ReadLE32(&dib[0]), 40u);
    EXPECT_EQ(ReadLE16(&dib[14]), c.storedBits);
    EXPECT_EQ(DibColorTableSize(std::span<const std::uint8_t>(dib.data(), dib.size())), c.tableEntries * 4);
    std::vector<COLORREF> pixels = DibPixels(dib);
    // Guards the indexing below, also against the empty result of a failed decode.
    ASSERT_EQ(pixels.size(), 15u);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels[static_cast<std::size_t>(y * 5 + x)], colours[(x + y) % 5]) << x << "," << y;
  }
}

TEST(DibFromBitmap, FourBitsTakeTheNearestBasicColour) {
  auto bitmap = Bitmap::Create(1, 1);
  bitmap->SetPixel(0, 0, RGB(250, 10, 5));
  DibBytes dib;
  ASSERT_TRUE(DibFromBitmap(dib, *bitmap, 4));
  // The exact red comes back, not the stored (250, 10, 5), since a 4-bit pixel holds only a table
  // index.
  EXPECT_EQ(DibPixels(dib), std::vector<COLORREF>{kRed});
}
