/*
 * Draws onto in-memory bitmaps through device contexts and reads single pixels back to check block
 * copies, pattern fills, stretching, large pictures and a window's backing surface. A test fills a
 * bitmap with known colours, wraps it in a Dc by raw pointer, runs one operation and then asks the
 * bitmap, not the Dc, for the result. Bitmaps are declared before the contexts that use them, so
 * they are destroyed after them. Where Cairo draws directly, its context is destroyed before the
 * pixels are compared.
 */
#include <gtest/gtest.h>

#include "platform/gfx/backing.h"
#include "platform/gfx/dc.h"

#include <cairo.h>

using namespace platform::gfx;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Starts a test from one flat colour, so a pixel that differs later was changed by the operation
// under test. The caller owns the bitmap and must keep it while a Dc points to it.
std::unique_ptr<Bitmap> Filled(int w, int h, COLORREF c,
                               Bitmap::Kind kind = Bitmap::Kind::Colour) {
  auto b = Bitmap::Create(w, h, kind);
  b->Fill(c);
  return b;
}

}  // namespace

TEST(Blit, RasterOperationsCombineSourceAndDestination) {
  // The two colours share some bits and differ in others, so the operations give distinct results.
  // For red, 0xF0 and 0x3C give 0x30 by AND, 0xFC by OR and 0xCC by XOR.
  constexpr COLORREF kSrc = RGB(0xF0, 0x0F, 0x55);
  constexpr COLORREF kDst = RGB(0x3C, 0x3C, 0xFF);
  struct Case {
    const char* name;
    std::uint32_t rop;
    COLORREF want;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, kSrc},
      {"SRCAND", SRCAND, RGB(0x30, 0x0C, 0x55)},
      {"SRCPAINT", SRCPAINT, RGB(0xFC, 0x3F, 0xFF)},
      {"SRCINVERT", SRCINVERT, RGB(0xCC, 0x33, 0xAA)},
      {"NOTSRCCOPY", NOTSRCCOPY, RGB(0x0F, 0xF0, 0xAA)},
      {"DSTINVERT", DSTINVERT, RGB(0xC3, 0xC3, 0x00)},
      {"BLACKNESS", BLACKNESS, kBlack},
      {"WHITENESS", WHITENESS, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto src_bmp = Filled(3, 3, kSrc);
    auto dst_bmp = Filled(6, 6, kDst);
    Dc src(src_bmp.get()), dst(dst_bmp.get());
    EXPECT_TRUE(dst.BitBlt(2, 2, 3, 3, &src, 0, 0, c.rop));
    // The copy covers pixels 2 to 4 both ways: (3, 3) is inside it, while (1, 1) and (5, 5) are
    // its diagonal neighbours outside and must keep the old colour.
    EXPECT_EQ(dst_bmp->GetPixel(3, 3), c.want);
    EXPECT_EQ(dst_bmp->GetPixel(1, 1), kDst);
    EXPECT_EQ(dst_bmp->GetPixel(5, 5), kDst);
  }
}

TEST(Blit, PatternOperationsUseTheBrush) {
  auto bmp = Filled(4, 4, RGB(0x0F, 0xF0, 0x00));
  Dc dc(bmp.get());
  auto brush = Brush::CreateSolid(RGB(0xFF, 0x00, 0x0F));
  dc.SelectBrush(brush.get());
  // XOR with the brush, channel by channel: 0x0F ^ 0xFF = 0xF0, 0xF0 ^ 0x00 = 0xF0, 0x00 ^ 0x0F =
  // 0x0F.
  EXPECT_TRUE(dc.PatBlt(0, 0, 2, 2, PATINVERT));
  EXPECT_TRUE(dc.PatBlt(2, 2, 2, 2, PATCOPY));
  EXPECT_FALSE(dc.PatBlt(0, 0, 2, 2, SRCCOPY));  // no source to copy
  EXPECT_EQ(bmp->GetPixel(0, 0), RGB(0xF0, 0xF0, 0x0F));
  EXPECT_EQ(bmp->GetPixel(3, 3), RGB(0xFF, 0x00, 0x0F));
  EXPECT_EQ(bmp->GetPixel(0, 3), RGB(0x0F, 0xF0, 0x00));
  // Works on the result of PATINVERT, so the expected colour is the complement of F0 F0 0F.
  dc.InvertRect({0, 0, 1, 1});
  EXPECT_EQ(bmp->GetPixel(0, 0), RGB(0x0F, 0x0F, 0xF0));
}

TEST(Blit, CopiesBetweenColourAndMonochromeGoThroughTheBackgroundColour) {
  // Colour to monochrome: the source's background colour becomes white, the rest black.
  auto colour = Filled(4, 1, kRed);
  colour->SetPixel(1, 0, kGreen);
  colour->SetPixel(3, 0, kGreen);
  auto mask = Filled(4, 1, kBlack, Bitmap::Kind::Monochrome);
  Dc src(colour.get()), mono(mask.get());
  // The colour side's context decides what counts as background, so it is set on src and not on
  // mono. The row red, green, red, green becomes black, white, black, white.
  src.SetBkColor(kGreen);
  // The mask made here is the source of the second half, so a failure has to stop the test.
  ASSERT_TRUE(mono.BitBlt(0, 0, 4, 1, &src, 0, 0, SRCCOPY));
  EXPECT_EQ(mask->GetPixel(0, 0), kBlack);
  EXPECT_EQ(mask->GetPixel(1, 0), kWhite);
  EXPECT_EQ(mask->GetPixel(3, 0), kWhite);

  // Monochrome to colour: black takes the text colour, white the background colour.
  auto out = Filled(4, 1, kWhite);
  Dc dst(out.get());
  dst.SetTextColor(kBlue);
  dst.SetBkColor(kRed);
  ASSERT_TRUE(dst.BitBlt(0, 0, 4, 1, &mono, 0, 0, SRCCOPY));
  EXPECT_EQ(out->GetPixel(0, 0), kBlue);
  EXPECT_EQ(out->GetPixel(1, 0), kRed);
}

TEST(Blit, StretchingByModes) {
  auto src_bmp = Bitmap::Create(2, 2);
  src_bmp->SetPixel(0, 0, RGB(200, 0, 0));
  src_bmp->SetPixel(1, 0, RGB(0, 100, 0));
  src_bmp->SetPixel(0, 1, RGB(0, 0, 40));
  src_bmp->SetPixel(1, 1, RGB(0, 0, 0));
  Dc src(src_bmp.get());

  // Enlarged nearest-pixel: each source pixel becomes a 2 x 2 block.
  auto big = Filled(4, 4, kWhite);
  Dc dbig(big.get());
  dbig.SetStretchBltMode(COLORONCOLOR);
  ASSERT_TRUE(dbig.StretchBlt(0, 0, 4, 4, &src, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(big->GetPixel(1, 1), RGB(200, 0, 0));
  EXPECT_EQ(big->GetPixel(2, 1), RGB(0, 100, 0));
  EXPECT_EQ(big->GetPixel(1, 2), RGB(0, 0, 40));

  // Mirrored by a negative width: the destination runs from x = 3 leftwards, pixels 2 and 1.
  ASSERT_TRUE(dbig.StretchBlt(3, 0, -2, 2, &src, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(big->GetPixel(1, 0), RGB(0, 100, 0));
  EXPECT_EQ(big->GetPixel(2, 0), RGB(200, 0, 0));

  // Halftone shrinks by averaging.
  auto small = Filled(1, 1, kWhite);
  Dc dsmall(small.get());
  dsmall.SetStretchBltMode(HALFTONE);
  // The four source pixels weigh the same: 200 / 4 = 50, 100 / 4 = 25 and 40 / 4 = 10.
  ASSERT_TRUE(dsmall.StretchBlt(0, 0, 1, 1, &src, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(small->GetPixel(0, 0), RGB(50, 25, 10));

  // ... and needs colour on both sides.
  auto mono = Filled(2, 2, kWhite, Bitmap::Kind::Monochrome);
  Dc dmono(mono.get());
  EXPECT_FALSE(dsmall.StretchBlt(0, 0, 1, 1, &dmono, 0, 0, 2, 2, SRCCOPY));
  // The same call succeeds once the mode changes, so the refusal above came from halftone and not
  // from the monochrome source.
  dsmall.SetStretchBltMode(COLORONCOLOR);
  EXPECT_TRUE(dsmall.StretchBlt(0, 0, 1, 1, &dmono, 0, 0, 2, 2, SRCCOPY));

  // No source bitmap, no copy.
  Dc empty;
  EXPECT_FALSE(dbig.StretchBlt(0, 0, 2, 2, &empty, 0, 0, 1, 1, SRCCOPY));
  EXPECT_FALSE(dbig.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(Blit, CopyWithinOneBitmapReadsBeforeItWrites) {
  auto bmp = Bitmap::Create(4, 1);
  for (int x = 0; x < 4; ++x) bmp->SetPixel(x, 0, RGB(x, 0, 0));
  Dc dc(bmp.get());
  // Source and destination overlap by two pixels. The row 0, 1, 2, 3 must become 0, 0, 1, 2; a
  // plain left-to-right copy would read what it had just written and give 0, 0, 0, 0.
  ASSERT_TRUE(dc.BitBlt(1, 0, 3, 1, &dc, 0, 0, SRCCOPY));
  for (int x = 1; x < 4; ++x) EXPECT_EQ(bmp->GetPixel(x, 0), RGB(x - 1, 0, 0)) << x;
}

// A picture of megabytes (a view's canvas) lies on memory of its own; it must behave as a small one:
// black when made, every pixel taking what is set, filled and copied, freed with the bitmap.
TEST(Bitmap, LargeAndSmallPicturesStartBlackAndTakeTheirPixels) {
  const struct {
    const char* name;
    int width, height;
  } rows[] = {
      {"small", 40, 30},
      {"just below the size of a block of its own", 512, 511},
      {"the size of a block of its own", 512, 512},
      {"a 1,200 x 800 view", 1200, 800},
      {"a 1,280 x 1,024 view", 1280, 1024},
      {"a wide, odd-sized view", 2561, 777},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto bitmap = Bitmap::Create(row.width, row.height);
    ASSERT_TRUE(bitmap);
    const int w = row.width, h = row.height;
    // The corners and the centre catch a wrong row length or a picture cut short without reading
    // every pixel.
    const VPoint corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    for (const VPoint& p : corners) EXPECT_EQ(bitmap->GetPixel(p.x, p.y), kBlack) << p.x << "," << p.y;
    bitmap->Fill(kBlue);
    bitmap->SetPixel(w - 1, h - 1, kRed);
    EXPECT_EQ(bitmap->GetPixel(0, 0), kBlue);
    EXPECT_EQ(bitmap->GetPixel(w / 2, h / 2), kBlue);
    EXPECT_EQ(bitmap->GetPixel(w - 1, h - 1), kRed);
    // Copied through Cairo as a view's picture is handed to the window.
    auto copy = Bitmap::Create(w, h);
    ASSERT_TRUE(copy);
    cairo_t* cr = cairo_create(copy->surface());
    cairo_set_source_surface(cr, bitmap->surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_EQ(copy->GetPixel(w - 1, h - 1), kRed);
    EXPECT_EQ(copy->GetPixel(1, 1), kBlue);
  }
}

TEST(BackingSurface, KeepsItsPictureAcrossResizeAndPaintsOnlyTheArea) {
  BackingSurface backing;
  EXPECT_FALSE(backing.dc().HasTarget());
  ASSERT_TRUE(backing.Resize(4, 4));
  backing.dc().FillSolidRect({0, 0, 4, 4}, kRed);
  // The overlap of 4 x 4 and 6 x 3 is 4 x 3, so (3, 2) is its last kept pixel; the new columns 4
  // and 5 start white.
  ASSERT_TRUE(backing.Resize(6, 3));
  EXPECT_EQ(backing.bitmap()->GetPixel(3, 2), kRed);
  EXPECT_EQ(backing.bitmap()->GetPixel(5, 0), kWhite);
  // A zero side is refused and leaves the earlier size in place.
  EXPECT_FALSE(backing.Resize(0, 3));
  EXPECT_EQ(backing.width(), 6);

  // Drawing outside the window's paint: an inverted outline drawn twice leaves the picture as it
  // was, and the window receives only the area it repaints.
  Dc& dc = backing.dc();
  // R2_NOT takes no account of the pen's colour: red (255, 0, 0) turns into (0, 255, 255), and a
  // second pass turns it back.
  dc.SetROP2(R2_NOT);
  dc.SelectBrush(&Brush::Null());
  dc.Rectangle(0, 0, 6, 3);
  EXPECT_EQ(backing.bitmap()->GetPixel(0, 0), RGB(0, 255, 255));
  dc.Rectangle(0, 0, 6, 3);
  EXPECT_EQ(backing.bitmap()->GetPixel(0, 0), kRed);

  auto window = Filled(6, 3, kBlue);
  cairo_t* cr = cairo_create(window->surface());
  {
    // The inner scope ends the Dc before the Cairo context it borrows is destroyed.
    Dc window_dc(cr, 6, 3);
    // The area spans columns 0 and 1, so column 2 must keep the window's blue.
    backing.PaintTo(window_dc, {0, 0, 2, 3});
  }
  cairo_destroy(cr);
  cairo_surface_flush(window->surface());
  EXPECT_EQ(window->GetPixel(1, 1), kRed);
  EXPECT_EQ(window->GetPixel(2, 1), kBlue);
}
