#include "core/drawutil.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform::gfx;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A picture of four pixels: red, green, blue, green.
std::unique_ptr<Bitmap> RedGreenBlueGreen() {
  auto source = Bitmap::Create(4, 1);
  source->SetPixel(0, 0, kRed);
  source->SetPixel(1, 0, kGreen);
  source->SetPixel(2, 0, kBlue);
  source->SetPixel(3, 0, kGreen);
  return source;
}

TEST(BlitTransparent, LeavesTheTransparentColourOut) {
  auto source = RedGreenBlueGreen();
  Dc src(source.get());
  src.SetBkColor(kBlue);

  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    auto target = Bitmap::Create(6, 1);
    target->Fill(kYellow);
    Dc dst(target.get());
    BlitTransparent(&src, 4, 1, &dst, 1, 0, transparent, kGreen);
    EXPECT_EQ(target->GetPixel(0, 0), kYellow);
    EXPECT_EQ(target->GetPixel(1, 0), kRed);
    EXPECT_EQ(target->GetPixel(2, 0), transparent ? kYellow : kGreen);
    EXPECT_EQ(target->GetPixel(3, 0), kBlue);
    EXPECT_EQ(target->GetPixel(4, 0), transparent ? kYellow : kGreen);
    EXPECT_EQ(target->GetPixel(5, 0), kYellow);
    EXPECT_EQ(src.GetBkColor(), kBlue);  // given back
  }
  BlitTransparent(nullptr, 4, 1, &src, 0, 0, true, kGreen);  // nothing to copy from
}

// A destination whose pixels cannot be read (a printer's page: a Cairo context that is not ours,
// here over a surface the test reads back) still gets the picture with its transparent colour
// left out.
TEST(BlitTransparent, LeavesTheTransparentColourOutOnAPageThatCannotBeRead) {
  auto source = RedGreenBlueGreen();
  Dc src(source.get());
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 6, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_paint(cr);
    {
      Dc page(cr, 6, 1);
      ASSERT_EQ(page.GetPixel(0, 0), CLR_INVALID) << "the page's pixels cannot be read";
      BlitTransparent(&src, 4, 1, &page, 1, 0, transparent, kGreen);
    }
    cairo_surface_flush(surface);
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<COLORREF> pixels;
    for (int x = 0; x < 6; ++x) pixels.push_back(ColourFromPixel(row[x] & 0xFFFFFF));
    const COLORREF gap = transparent ? kYellow : kGreen;
    EXPECT_EQ(pixels, (std::vector<COLORREF>{kYellow, kRed, gap, kBlue, gap, kYellow}));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}

TEST(StretchBltSafe, RetriesInColourOnColourAndRestoresTheMode) {
  EXPECT_EQ(GetStretchMode(), HALFTONE);
  auto mono = Bitmap::Create(2, 2, Bitmap::Kind::Monochrome);
  mono->Fill(0xFFFFFF);
  Dc src(mono.get());
  auto target = Bitmap::Create(4, 4);
  Dc dst(target.get());
  dst.SetBkColor(kRed);
  dst.SetStretchBltMode(BLACKONWHITE);

  // Halftone cannot take a monochrome source; the retry can.
  dst.SetStretchBltMode(HALFTONE);
  EXPECT_FALSE(dst.StretchBlt(0, 0, 4, 4, &src, 0, 0, 2, 2, SRCCOPY));
  dst.SetStretchBltMode(BLACKONWHITE);
  EXPECT_TRUE(StretchBltSafe(&dst, 0, 0, 4, 4, &src, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(target->GetPixel(3, 3), kRed);
  EXPECT_EQ(dst.GetStretchBltMode(), BLACKONWHITE);

  // A copy that fails in COLORONCOLOR is not tried again.
  Dc nothing;
  EXPECT_FALSE(StretchBltSafe(&dst, 0, 0, 4, 4, &nothing, 0, 0, 2, 2, SRCCOPY, COLORONCOLOR));
  EXPECT_EQ(dst.GetStretchBltMode(), BLACKONWHITE);
  EXPECT_FALSE(StretchBltSafe(nullptr, 0, 0, 4, 4, &src, 0, 0, 2, 2, SRCCOPY));
}

}  // namespace
