// Painting and state of the flat panel and the flat button, into bitmaps.
#include "core/controls/ctrlpaint.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "tests/support/gfx_support.h"

namespace {

using platform::gfx::Bitmap;
using platform::gfx::Dc;

// Paints the panel and the flat button into small bitmaps and judges them by single pixels or by
// counting colours. Targets start out filled with a colour that the palette does not contain, so a
// pixel still showing it was not painted. The fixture fixes the fonts, the resolution and the
// palette before each test. The last test paints nothing and follows the button's state bits
// instead.
constexpr COLORREF kBlank = RGB(1, 2, 3);

std::unique_ptr<Bitmap> Blank(int width, int height) {
  auto bitmap = Bitmap::Create(width, height);
  bitmap->Fill(kBlank);
  return bitmap;
}

int CountOf(const Bitmap& bitmap, COLORREF colour) {
  int n = 0;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) n += bitmap.GetPixel(x, y) == colour;
  return n;
}

class CtrlPaint : public testing::Test {
 protected:
  void SetUp() override {
    vt_test::UseProjectFonts();
    platform::SetDesktopDpiY(96);
    // The five colours differ from one another and from kBlank, so a pixel's colour tells which
    // part painted it.
    colours_.buttonFace = RGB(200, 100, 10);
    colours_.light3d = RGB(250, 250, 250);
    colours_.buttonShadow = RGB(60, 60, 60);
    colours_.buttonHighlight = RGB(240, 240, 240);
    colours_.windowText = RGB(0, 0, 255);
  }
  CtrlColoursC colours_;
};

TEST_F(CtrlPaint, APanelPaintsItsFaceEdgesAndCentredText) {
  PanelLookC look = PanelLookC::Defaults(colours_);
  auto bitmap = Blank(60, 16);
  Dc dc(bitmap.get());
  // No clip rectangle means the whole panel is painted.
  PaintPanel(dc, {60, 16}, look, std::nullopt);
  // An empty text still paints face and edges.
  EXPECT_EQ(bitmap->GetPixel(0, 8), colours_.light3d);
  EXPECT_EQ(bitmap->GetPixel(30, 0), colours_.light3d);
  EXPECT_EQ(bitmap->GetPixel(59, 8), colours_.buttonShadow);
  EXPECT_EQ(bitmap->GetPixel(30, 15), colours_.buttonShadow);
  EXPECT_EQ(bitmap->GetPixel(30, 8), colours_.buttonFace);
  EXPECT_EQ(CountOf(*bitmap, colours_.windowText), 0);

  look.text = "Title";
  look.size = 90;
  PaintPanel(dc, {60, 16}, look, std::nullopt);
  // The text's ink lies around the centre, none of it near the ends.
  int left = 60, right = -1;
  // The outermost pixels are skipped, because the edge colours differ from the face and would
  // count as ink.
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 59; ++x)
      if (bitmap->GetPixel(x, y) != colours_.buttonFace) left = std::min(left, x), right = std::max(right, x);
  // With no ink at all left stays 60 and right stays -1, so this fails instead of comparing a
  // meaningless centre.
  ASSERT_LT(left, right);
  EXPECT_LE(std::abs((left + right) / 2 - 30), 3);
}

TEST_F(CtrlPaint, APanelPaintsOnlyTheOverlapWithItsClipRectangle) {
  struct Case {
    const char* name;
    VRect clip;
    // The number of pixels in the overlap of clip and panel: -10..20 by -10..8 cut to the 40 x 16
    // panel leaves 20 x 8 = 160.
    int painted;
  } cases[] = {
      {"partly outside", {-10, -10, 20, 8}, 20 * 8},
      {"wholly inside", {0, 0, 40, 16}, 40 * 16},
      {"empty overlap", {40, 0, 80, 16}, 0},
      {"empty rectangle", {10, 10, 10, 12}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bitmap = Blank(40, 16);
    Dc dc(bitmap.get());
    PaintPanel(dc, {40, 16}, PanelLookC::Defaults(colours_), c.clip);
    EXPECT_EQ(40 * 16 - CountOf(*bitmap, kBlank), c.painted);
  }
}

TEST_F(CtrlPaint, TheLightFaceAveragesEachComponentWithWhite) {
  // Integer division drops the half: (200 + 255) / 2 = 227, (100 + 255) / 2 = 177 and (10 + 255) /
  // 2 = 132.
  EXPECT_EQ(LightFaceOf(RGB(200, 100, 10)), RGB(227, 177, 132));
  EXPECT_EQ(LightFaceOf(RGB(0, 0, 0)), RGB(127, 127, 127));
  EXPECT_EQ(LightFaceOf(RGB(255, 255, 255)), RGB(255, 255, 255));
}

TEST_F(CtrlPaint, TheButtonFaceAndEdgesFollowItsState) {
  struct Case {
    const char* name;
    int flags;
    // The lightened face belongs to a pressed button without the mouse over it. With the mouse
    // over it the plain face returns, while the edges still follow the pressed bit.
    COLORREF face;
    COLORREF topLeft;
    COLORREF bottomRight;
  } cases[] = {
      {"flat", 0, RGB(200, 100, 10), RGB(200, 100, 10), RGB(200, 100, 10)},
      {"raised under the mouse", FlatButtonStateC::kOver, RGB(200, 100, 10), RGB(240, 240, 240), RGB(60, 60, 60)},
      {"sunken", FlatButtonStateC::kPressed, RGB(227, 177, 132), RGB(60, 60, 60), RGB(240, 240, 240)},
      {"sunken under the mouse", FlatButtonStateC::kPressed | FlatButtonStateC::kOver, RGB(200, 100, 10),
       RGB(60, 60, 60), RGB(240, 240, 240)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bitmap = Blank(20, 20);
    Dc dc(bitmap.get());
    PaintFlatButton(dc, {20, 20}, c.flags, colours_, nullptr);
    EXPECT_EQ(bitmap->GetPixel(10, 10), c.face);
    // The edges are probed at their middles, away from the corners where the two edge colours
    // meet.
    EXPECT_EQ(bitmap->GetPixel(0, 10), c.topLeft);
    EXPECT_EQ(bitmap->GetPixel(10, 0), c.topLeft);
    EXPECT_EQ(bitmap->GetPixel(19, 10), c.bottomRight);
    EXPECT_EQ(bitmap->GetPixel(10, 19), c.bottomRight);
  }
}

TEST_F(CtrlPaint, TheButtonBitmapIsCentredAndALargerOneShowsItsTopLeftPart) {
  // A bitmap whose every pixel says where it lies: red = x * 10, green = y * 10.
  auto picture = [](int width, int height) {
    auto bitmap = Bitmap::Create(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, RGB(x * 10, y * 10, 7));
    return bitmap;
  };
  // The offset is ((20 - 6) / 2, (10 - 4) / 2) = (7, 3), so the picture's last pixel (5, 3) lands
  // on (12, 6) as RGB(50, 30, 7).
  auto small = picture(6, 4);
  auto target = Blank(20, 10);
  Dc dc(target.get());
  PaintFlatButton(dc, {20, 10}, 0, colours_, small.get());
  EXPECT_EQ(target->GetPixel(7, 3), RGB(0, 0, 7));
  EXPECT_EQ(target->GetPixel(12, 6), RGB(50, 30, 7));
  EXPECT_EQ(target->GetPixel(6, 3), colours_.buttonFace);

  // Centring 25 x 14 in 20 x 10 would give a negative offset. The corner is pinned to 0, 0
  // instead, and the right and bottom parts are cut off.
  auto large = picture(25, 14);
  PaintFlatButton(dc, {20, 10}, 0, colours_, large.get());
  EXPECT_EQ(target->GetPixel(0, 0), RGB(0, 0, 7));
  EXPECT_EQ(target->GetPixel(19, 9), RGB(190, 90, 7));
}

TEST_F(CtrlPaint, SetCheckChangesOnlyThePressedBitAndSaysWhenToRepaint) {
  FlatButtonStateC state;
  struct Step {
    int set;
    bool repaint;
    int check;
  } steps[] = {{1, true, 1}, {1, false, 1}, {2, true, 0}, {0, false, 0}, {1, true, 1}, {-1, true, 0}};
  // Set beforehand so that every step can show that SetCheck leaves this bit alone.
  state.SetOver(true);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    EXPECT_EQ(state.SetCheck(s.set), s.repaint);
    EXPECT_EQ(state.GetCheck(), s.check);
    EXPECT_TRUE(state.flags() & FlatButtonStateC::kOver);
  }
  state.Toggle();
  state.Toggle();
  EXPECT_EQ(state.GetCheck(), 0);
  EXPECT_TRUE(state.SetOver(false));
  EXPECT_FALSE(state.SetOver(false));
}

}  // namespace
