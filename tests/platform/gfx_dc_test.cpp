/*
 * Checks the drawing rules of a device context pixel by pixel: lines, pens, brushes, mixing modes,
 * clips, saved states, paths, arcs and fonts, on bitmaps and on borrowed Cairo contexts. Most
 * tests build a fresh Canvas, select pens or brushes into its Dc, draw, and read the bitmap
 * directly, which bypasses the context's origin and clip. Checks of expected pixels are often
 * paired with a count or a look just outside the shape, so that stray pixels fail too. Selected
 * pens, brushes and fonts stay owned by the test and are passed as raw pointers, so they must live
 * as long as the drawing that uses them.
 */
#include "platform/gfx/dc.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/cp932.h"
#include "tests/support/gfx_support.h"

using namespace platform::gfx;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Pairs a filled bitmap with a context that draws on it. A new one per case keeps pens, modes and
// pixels of one case out of the next.
struct Canvas {
  // Declared before dc, because members are destroyed in reverse order and the context holds a raw
  // pointer to this bitmap.
  std::unique_ptr<Bitmap> bitmap;
  std::unique_ptr<Dc> dc;
  Canvas(int w, int h, COLORREF fill = kWhite) {
    bitmap = Bitmap::Create(w, h);
    bitmap->Fill(fill);
    dc = std::make_unique<Dc>(bitmap.get());
  }
  // Takes device coordinates and ignores any viewport origin set on dc, unlike the context's own
  // GetPixel.
  COLORREF At(int x, int y) const { return bitmap->GetPixel(x, y); }
  // Renders the whole bitmap as text, with '#' for the ink colour and '.' for others, mainly to
  // show the picture when a check fails.
  std::string Pic(COLORREF ink) const {
    return vt_test::Picture(*bitmap, {0, 0, bitmap->width(), bitmap->height()}, ink);
  }
  // Counts exact matches. Checking the expected pixels one by one and then this total proves that
  // no further pixel has the colour.
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < bitmap->height(); ++y)
      for (int x = 0; x < bitmap->width(); ++x) n += At(x, y) == c;
    return n;
  }
};

}  // namespace

TEST(Dc, OnePixelLinesCoverTheirStartButNotTheirEnd) {
  struct Case {
    const char* name;
    VPoint a, b;
    // The pixels a line must light, its end left out: from (2, 3) to (6, 3) these are x = 2 to 5,
    // and leftwards from 6 to 3 they are 6, 5 and 4.
    std::vector<VPoint> lit;
  } cases[] = {
      {"horizontal", {2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"leftwards", {6, 1}, {3, 1}, {{6, 1}, {5, 1}, {4, 1}}},
      {"vertical", {1, 0}, {1, 3}, {{1, 0}, {1, 1}, {1, 2}}},
      {"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"empty", {5, 5}, {5, 5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas cv(10, 8);
    cv.dc->MoveTo(c.a.x, c.a.y);
    cv.dc->LineTo(c.b.x, c.b.y);
    // The position moves to the end point although that pixel is not drawn, so a following LineTo
    // starts there and leaves no gap.
    EXPECT_EQ(cv.dc->GetCurrentPosition(), c.b);
    for (const VPoint& p : c.lit) EXPECT_EQ(cv.At(p.x, p.y), kBlack) << p.x << "," << p.y;
    EXPECT_EQ(cv.Count(kBlack), static_cast<int>(c.lit.size())) << cv.Pic(kBlack);
  }
}

TEST(Dc, OnePixelPenStylesFollowTheirDashPatterns) {
  struct Case {
    int style;
    // Dash, dash-dot and dash-dot-dot repeat after 24 pixels (18 + 6, 9 + 6 + 3 + 6, 9 + 3 + 3 + 3
    // + 3 + 3) and dot after 6, so 30 pixels also show the pattern starting over.
    std::string row;  // 30 pixels from x = 0
  } cases[] = {
      {PS_SOLID, "##############################"},
      {PS_DASH, "##################......######"},
      {PS_DOT, "###...###...###...###...###..."},
      {PS_DASHDOT, "#########......###......######"},
      {PS_DASHDOTDOT, "#########...###...###...######"},
  };
  for (const Case& c : cases) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
      SCOPED_TRACE(testing::Message() << "style " << c.style << " mode " << mode);
      // Yellow paper, a black pen and a blue background colour tell three outcomes apart: a dash,
      // a gap that was painted and a gap left untouched.
      Canvas cv(32, 3, kYellow);
      auto pen = Pen::Create(c.style, 1, kBlack);
      cv.dc->SelectPen(pen.get());
      cv.dc->SetBkMode(mode);
      cv.dc->SetBkColor(kBlue);
      cv.dc->MoveTo(0, 1);
      cv.dc->LineTo(30, 1);
      std::string row;
      for (int x = 0; x < 30; ++x) {
        COLORREF p = cv.At(x, 1);
        row += p == kBlack ? '#' : '.';
        // Gaps show the background colour only on an opaque background.
        if (p != kBlack) {
          EXPECT_EQ(p, mode == OPAQUE ? kBlue : kYellow) << x;
        }
      }
      EXPECT_EQ(row, c.row);
    }
  }
}

TEST(Dc, LineToContinuesTheDashPatternAndMoveToRestartsIt) {
  Canvas cv(20, 3);
  // Width 0 is drawn as a one-pixel pen and keeps its dots.
  auto pen = Pen::Create(PS_DOT, 0, kBlack);
  cv.dc->SelectPen(pen.get());
  cv.dc->SetBkMode(TRANSPARENT);
  cv.dc->MoveTo(0, 0);
  cv.dc->LineTo(4, 0);
  // Had the pattern restarted at this call, the row would read ###.###...## instead of
  // ###...###...
  cv.dc->LineTo(12, 0);  // continues: pixel 4 is the second pixel of the gap
  cv.dc->MoveTo(0, 2);
  cv.dc->LineTo(2, 2);
  // MoveTo restarts the pattern even when it names the current position. Without the restart this
  // row would read ###...##....
  cv.dc->MoveTo(2, 2);  // restarts: pixels 2..4 are a dot again
  cv.dc->LineTo(8, 2);
  EXPECT_EQ(vt_test::Picture(*cv.bitmap, {0, 0, 12, 3}, kBlack),
            "\n###...###...\n............\n#####.......\n");
}

TEST(Dc, WidePensDrawSolidWhateverTheirStyle) {
  Canvas cv(40, 10);
  auto pen = Pen::Create(PS_DASH, 3, kBlack);
  cv.dc->SelectPen(pen.get());
  cv.dc->MoveTo(5, 5);
  cv.dc->LineTo(35, 5);
  // The line is three pixels thick, one on either side of y = 5. Columns near the two ends are
  // left out, so the test does not depend on the shape of the caps.
  for (int x = 6; x < 34; ++x) {
    EXPECT_EQ(cv.At(x, 4), kBlack) << x;
    EXPECT_EQ(cv.At(x, 5), kBlack) << x;
    EXPECT_EQ(cv.At(x, 6), kBlack) << x;
  }
  // Rows 2 and 8 are checked over the full width, which would expose a pen drawn too thick.
  for (int x = 0; x < 40; ++x) {
    EXPECT_NE(cv.At(x, 2), kBlack) << x;
    EXPECT_NE(cv.At(x, 8), kBlack) << x;
  }
}

TEST(Dc, RectangleOutlinesItsLastPixelsAndFillsInside) {
  Canvas cv(10, 8);
  auto brush = Brush::CreateSolid(kRed);
  cv.dc->SelectBrush(brush.get());
  // Right and bottom are exclusive: the outline runs over columns 1 to 6 and rows 1 to 5. That
  // leaves columns 2 to 5 and rows 2 to 4 for the brush, 4 x 3 pixels. The black outline comes
  // from the context's default pen.
  cv.dc->Rectangle(1, 1, 7, 6);
  EXPECT_EQ(vt_test::Picture(*cv.bitmap, {0, 0, 10, 8}, kBlack),
            "\n..........\n.######...\n.#....#...\n.#....#...\n.#....#...\n.######...\n"
            "..........\n..........\n");
  EXPECT_EQ(cv.Count(kRed), 4 * 3);
  EXPECT_EQ(cv.At(2, 2), kRed);
  EXPECT_EQ(cv.At(5, 4), kRed);
}

TEST(Dc, ShapesWithTheNullPenFillOnePixelShortOfRightAndBottom) {
  Canvas cv(10, 8);
  auto brush = Brush::CreateSolid(kRed);
  cv.dc->SelectBrush(brush.get());
  cv.dc->SelectPen(&Pen::Null());
  // The same rectangle as in the test above, but the fill ends at column 5 and row 4, one short of
  // where the outline would have been. Callers that want the full area use FillRect.
  cv.dc->Rectangle(1, 1, 7, 6);
  EXPECT_EQ(vt_test::Picture(*cv.bitmap, {0, 0, 10, 8}, kRed),
            "\n..........\n.#####....\n.#####....\n.#####....\n.#####....\n..........\n"
            "..........\n..........\n");
}

TEST(Dc, FillRectCoversTheWholeRectangle) {
  Canvas cv(6, 6);
  // Covers columns 1 to 3 and rows 2 to 4, nine pixels, without the one-pixel loss of a shape
  // drawn with the null pen.
  cv.dc->FillSolidRect({1, 2, 4, 5}, kBlue);
  EXPECT_EQ(cv.Count(kBlue), 9);
  EXPECT_EQ(cv.At(1, 2), kBlue);
  EXPECT_EQ(cv.At(3, 4), kBlue);
  EXPECT_EQ(cv.At(4, 4), kWhite);
  EXPECT_EQ(cv.dc->GetBkColor(), kWhite);  // unlike some toolkits, no side effect
}

TEST(Dc, HatchedBrushesDrawTheirTileFromTheDeviceOrigin) {
  struct Case {
    int hatch;
    // Tells whether a device pixel lies on a hatch line of the 8 x 8 tile. For HS_HORIZONTAL these
    // are rows 3, 11 and 19.
    bool (*line)(int x, int y);
  } cases[] = {
      {HS_HORIZONTAL, [](int, int y) { return y % 8 == 3; }},
      {HS_VERTICAL, [](int x, int) { return x % 8 == 3; }},
      {HS_FDIAGONAL, [](int x, int y) { return x % 8 == y % 8; }},
      {HS_BDIAGONAL, [](int x, int y) { return (x % 8) + (y % 8) == 7; }},
      {HS_CROSS, [](int x, int y) { return x % 8 == 3 || y % 8 == 3; }},
      {HS_DIAGCROSS, [](int x, int y) { return x % 8 == y % 8 || (x % 8) + (y % 8) == 7; }},
  };
  for (const Case& c : cases) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
      SCOPED_TRACE(testing::Message() << "hatch " << c.hatch << " mode " << mode);
      Canvas cv(24, 24, kYellow);
      auto brush = Brush::CreateHatched(c.hatch, kBlue);
      cv.dc->SetBkMode(mode);
      cv.dc->SetBkColor(kWhite);
      // A logical origin must not shift the tile: it belongs to the device.
      cv.dc->SetViewportOrg(5, 3);
      // With the origin at (5, 3) this is device columns and rows 2 to 21. A tile that followed
      // the origin would put the first horizontal line on row 6 instead of row 3.
      cv.dc->FillRect({-3, -1, 17, 19}, *brush);
      for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 22; ++x) {
          // Between the lines an opaque background shows the background colour, while a
          // transparent one leaves the yellow paper.
          COLORREF want = c.line(x, y) ? kBlue : mode == OPAQUE ? kWhite : kYellow;
          ASSERT_EQ(cv.At(x, y), want) << x << "," << y;
        }
      EXPECT_EQ(cv.At(1, 1), kYellow);
      EXPECT_EQ(cv.At(22, 22), kYellow);
    }
  }
  // 6 matches none of the hatch styles in the table, and creation reports that with null.
  EXPECT_EQ(Brush::CreateHatched(6, kBlue), nullptr);
}

TEST(Dc, MixingModesCombinePenAndDestinationBitwise) {
  // Chosen so that the bits of pen and destination meet in every combination. R2_MASKNOTPEN, for
  // example, gives ~0xF0 & 0x3C = 0x0C in red and ~0x0F & 0x3C = 0x30 in green.
  constexpr COLORREF kPen = RGB(0xF0, 0x0F, 0x00);
  constexpr COLORREF kDest = RGB(0x3C, 0x3C, 0xFF);
  struct Case {
    int rop;
    COLORREF want;
  } cases[] = {
      {R2_COPYPEN, kPen},
      {R2_MASKNOTPEN, RGB(0x0C, 0x30, 0xFF)},
      {R2_MERGEPEN, RGB(0xFC, 0x3F, 0xFF)},
      {R2_XORPEN, RGB(0xCC, 0x33, 0xFF)},
      {R2_MASKPEN, RGB(0x30, 0x0C, 0x00)},
      {R2_NOT, RGB(0xC3, 0xC3, 0x00)},
      {R2_NOTCOPYPEN, RGB(0x0F, 0xF0, 0xFF)},
      {R2_NOP, kDest},
      {R2_BLACK, 0},
      {R2_WHITE, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    Canvas cv(8, 8, kDest);
    auto brush = Brush::CreateSolid(kPen);
    // With the null pen the brush fills the shape, so this shows that the mixing mode governs
    // fills as well as lines.
    cv.dc->SelectBrush(brush.get());
    cv.dc->SelectPen(&Pen::Null());
    // SetROP2 returns the mode it replaces, which on a fresh context is R2_COPYPEN.
    EXPECT_EQ(cv.dc->SetROP2(c.rop), R2_COPYPEN);
    cv.dc->Rectangle(2, 2, 7, 7);  // fills 2..5
    EXPECT_EQ(cv.At(3, 3), c.want);
    EXPECT_EQ(cv.At(6, 6), kDest);
    EXPECT_EQ(cv.At(1, 1), kDest);
  }
}

TEST(Dc, AnInvertedOutlineDrawnTwiceLeavesNoTrace) {
  Canvas cv(40, 30);
  // A busy destination, so that every pixel's restoration counts.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) cv.bitmap->SetPixel(x, y, RGB(x * 6, y * 8, (x ^ y) * 4));
  auto before = Bitmap::Create(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) before->SetPixel(x, y, cv.At(x, y));

  auto dotted = Pen::Create(PS_DOT, 0, kBlack);
  auto wide = Pen::Create(PS_SOLID, 3, kBlack);
  // The casts give the list one element type; a braced list that mixes const Pen* and Pen* would
  // not compile here.
  for (const Pen* pen : {&Pen::Black(), static_cast<const Pen*>(dotted.get()),
                         static_cast<const Pen*>(wide.get())}) {
    SCOPED_TRACE(pen->width());
    cv.dc->SelectPen(pen);
    cv.dc->SelectBrush(&Brush::Null());
    cv.dc->SetROP2(R2_NOT);
    cv.dc->Rectangle(5, 4, 30, 25);
    // The mask drops the top byte, which ~ sets but a COLORREF read from the bitmap leaves at
    // zero.
    EXPECT_EQ(cv.At(5, 4), (~before->GetPixel(5, 4)) & 0xFFFFFF);
    // A point well inside the outline shows that the null brush kept the fill from being inverted
    // too.
    EXPECT_EQ(cv.At(10, 10), before->GetPixel(10, 10));
    cv.dc->Rectangle(5, 4, 30, 25);
    cv.dc->Ellipse(8, 8, 20, 18);
    cv.dc->Ellipse(8, 8, 20, 18);
    // Comparing the whole picture also guarantees that the next pen starts from the original
    // colours.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_EQ(cv.At(x, y), before->GetPixel(x, y)) << x << "," << y;
  }
}

TEST(Dc, AnInvertedOutlineChangesOnlyItsBorderInsideTheClip) {
  // Every pixel of the outline that lies in the picture and the clip is inverted, and no other;
  // a dotted pen on a transparent background inverts its dots, the same ones as without a clip.
  constexpr int kW = 40, kH = 30;
  // Gives neighbouring pixels different colours. The check below recomputes the same formula for
  // the old colour, so the two must be changed together.
  auto busy = [](Canvas& cv) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) cv.bitmap->SetPixel(x, y, RGB(x * 6, y * 8, (x ^ y) * 4));
  };
  Region combined;
  // Two separate rectangles, columns 0 to 11 at full height and columns 20 to 39 on rows 10 to 19,
  // so the outline enters and leaves the clip several times.
  combined.Combine(Region::FromRect(0, 0, 12, 30), Region::FromRect(20, 10, 40, 20), RGN_OR);
  struct Case {
    const char* name;
    VRect rect;
    // Empty means that no clip is selected at all, which differs from a clip that happens to cover
    // the picture.
    std::optional<Region> clip;
  } cases[] = {
      {"no clip", {5, 4, 30, 25}, std::nullopt},
      {"over the picture's corner", {-10, -6, 12, 9}, std::nullopt},
      {"over the picture's far edges", {30, 20, 55, 45}, std::nullopt},
      {"clipped by a rectangle", {5, 4, 30, 25}, Region::FromRect(10, 0, 40, 12)},
      {"clipped by an ellipse", {5, 4, 30, 25}, Region::FromEllipse(0, 0, 24, 20)},
      {"clipped by two rectangles", {2, 2, 38, 28}, combined},
      {"clip apart from the outline", {5, 4, 30, 25}, Region::FromRect(32, 26, 40, 30)},
      {"clip inside the outline", {5, 4, 30, 25}, Region::FromRect(8, 8, 20, 20)},
  };
  auto dotted = Pen::Create(PS_DOT, 0, kBlack);
  for (const Case& c : cases) {
    for (int opaque = 0; opaque < 2; ++opaque) {
      for (const Pen* pen : {&Pen::Black(), static_cast<const Pen*>(dotted.get())}) {
        SCOPED_TRACE(std::string(c.name) + (pen == &Pen::Black() ? ", solid" : ", dotted") +
                     (opaque ? ", opaque" : ", transparent"));
        // The reference gets the same drawing without a clip. Comparing with it shows that
        // clipping hides dots but does not shift the dash pattern.
        Canvas cv(kW, kH), reference(kW, kH);
        busy(cv);
        busy(reference);
        for (Canvas* canvas : {&cv, &reference}) {
          canvas->dc->SelectPen(pen);
          canvas->dc->SelectBrush(&Brush::Null());
          canvas->dc->SetBkMode(opaque ? OPAQUE : TRANSPARENT);
          canvas->dc->SetROP2(R2_NOT);
        }
        if (c.clip) cv.dc->SelectClipRgn(&*c.clip);
        cv.dc->Rectangle(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        reference.dc->Rectangle(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        // On an opaque background R2_NOT also inverts the gaps between dots, so even the dotted
        // pen changes its full border; on a transparent one the gaps stay as they were.
        const bool every_pixel = pen == &Pen::Black() || opaque;
        int inverted = 0;
        for (int y = 0; y < kH; ++y) {
          for (int x = 0; x < kW; ++x) {
            const COLORREF was = RGB(x * 6, y * 8, (x ^ y) * 4);
            // The rectangle is half open, so its last column and row are right - 1 and bottom - 1.
            const bool border = x >= c.rect.left && x < c.rect.right && y >= c.rect.top &&
                                y < c.rect.bottom &&
                                (x == c.rect.left || x == c.rect.right - 1 || y == c.rect.top ||
                                 y == c.rect.bottom - 1);
            const bool clipped_in = !c.clip || c.clip->Contains(x, y);
            if (!border || !clipped_in) {
              ASSERT_EQ(cv.At(x, y), was) << x << "," << y;
              continue;
            }
            ASSERT_EQ(cv.At(x, y), reference.At(x, y)) << x << "," << y;
            if (every_pixel) {
              ASSERT_EQ(cv.At(x, y), ~was & 0xFFFFFF) << x << "," << y;
            }
            // A colour can never equal its own complement, so an inverted pixel is sure to be
            // counted.
            inverted += cv.At(x, y) != was;
          }
        }
        // The table's clips meet the outline except the two whose names say otherwise.
        const bool meets = std::string(c.name).find("apart") == std::string::npos &&
                           std::string(c.name).find("inside") == std::string::npos;
        EXPECT_EQ(inverted > 0, meets) << inverted;
      }
    }
  }
}

TEST(Dc, SetPixelIgnoresTheMixingModeButNotTheClip) {
  Canvas cv(4, 4, kBlue);
  // Under this mode a blue pixel would turn yellow, so the red found below shows that SetPixel
  // bypassed it.
  cv.dc->SetROP2(R2_NOT);
  EXPECT_EQ(cv.dc->SetPixel(1, 1, kRed), kRed);
  EXPECT_EQ(cv.At(1, 1), kRed);
  cv.dc->IntersectClipRect(0, 0, 2, 2);
  // Outside the clip the call reports CLR_INVALID instead of the colour, and the pixel keeps its
  // blue.
  EXPECT_EQ(cv.dc->SetPixel(3, 3, kRed), CLR_INVALID);
  EXPECT_EQ(cv.At(3, 3), kBlue);
  // (9, 9) lies outside the 4 x 4 picture, so there is no colour to return.
  EXPECT_EQ(cv.dc->GetPixel(9, 9), CLR_INVALID);
}

TEST(Dc, ClipLimitsDrawingAndSaveRestoreBringsItBack) {
  Canvas cv(20, 20);
  auto brush = Brush::CreateSolid(kRed);
  cv.dc->SelectBrush(brush.get());
  // Stores the state with the red brush, no clip and the origin at zero. The first saved level has
  // the number 1.
  int level = cv.dc->SaveDC();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(cv.dc->IntersectClipRect(5, 5, 10, 10), SIMPLEREGION);
  cv.dc->SelectBrush(&Brush::Black());
  cv.dc->SetViewportOrg(1, 1);
  VRect box;
  // The clip stays on the same device pixels when the origin moves. Device 5 to 10 minus the
  // origin 1 gives 4 to 9.
  EXPECT_EQ(cv.dc->GetClipBox(box), SIMPLEREGION);
  EXPECT_EQ(box, (VRect{4, 4, 9, 9}));  // logical
  cv.dc->FillRect({0, 0, 20, 20}, Brush::Black());
  // The fill asks for far more, but the 5 x 5 clip lets 25 pixels through.
  EXPECT_EQ(cv.Count(kBlack), 25);
  // A negative argument counts back from the newest level, so -1 undoes the latest SaveDC.
  EXPECT_TRUE(cv.dc->RestoreDC(-1));
  EXPECT_EQ(&cv.dc->brush(), brush.get());
  EXPECT_EQ(cv.dc->GetViewportOrg(), (VPoint{0, 0}));
  // These four pixels lie outside the old clip, so filling them proves that the clip was restored
  // along with the brush and the origin.
  cv.dc->FillRect({0, 0, 2, 2}, *brush);
  EXPECT_EQ(cv.Count(kRed), 4);
  // The one saved level has been used up, so there is nothing left to restore.
  EXPECT_FALSE(cv.dc->RestoreDC(-1));

  // A region clip: only the ellipse's pixels change.
  Region ellipse = Region::FromEllipse(0, 0, 20, 20);
  cv.dc->SelectClipRgn(&ellipse);
  cv.dc->FillRect({0, 0, 20, 20}, Brush::White());
  cv.dc->SelectClipRgn(nullptr);
  // The corner lies outside the ellipse and keeps the red of the earlier fill.
  EXPECT_EQ(cv.At(0, 0), kRed);
  EXPECT_EQ(cv.At(10, 10), kWhite);
}

TEST(Dc, RestoringANumberedLevelDropsTheLaterOnes) {
  Canvas cv(2, 2);
  cv.dc->SetTextColor(1);
  int first = cv.dc->SaveDC();
  cv.dc->SetTextColor(2);
  cv.dc->SaveDC();
  cv.dc->SetTextColor(3);
  // Goes straight back to level 1 with text colour 1. Level 2, which held colour 2, is discarded
  // on the way, so asking for it afterwards fails.
  EXPECT_TRUE(cv.dc->RestoreDC(first));
  EXPECT_EQ(cv.dc->GetTextColor(), 1u);
  EXPECT_FALSE(cv.dc->RestoreDC(2));
  // Levels are numbered from 1, so 0 names none.
  EXPECT_FALSE(cv.dc->RestoreDC(0));
}

TEST(Dc, ViewportOriginMovesLogicalDrawing) {
  Canvas cv(10, 10);
  cv.dc->SetViewportOrg(4, 5);
  cv.dc->SetPixel(0, 0, kRed);
  EXPECT_EQ(cv.At(4, 5), kRed);
  // The context adds the origin when it reads as well as when it draws, so the same logical point
  // finds the pixel that At sees at (4, 5).
  EXPECT_EQ(cv.dc->GetPixel(0, 0), kRed);
  EXPECT_EQ(cv.dc->DPtoLP({4, 5}), (VPoint{0, 0}));
}

TEST(Dc, PiesAndArcsCoverTheirCounterclockwiseSweep) {
  // From the ray to the right to the ray upwards: the upper-right quarter.
  Canvas cv(41, 41);
  auto brush = Brush::CreateSolid(kRed);
  cv.dc->SelectBrush(brush.get());
  cv.dc->SelectPen(&Pen::Null());
  // 41 is odd, so the ellipse has a middle pixel, (20, 20), and the rays run exactly right and up
  // from it. The four points probed lie 8 pixels from it both ways, one in each quarter.
  cv.dc->Pie(0, 0, 41, 41, 40, 20, 20, 0);
  EXPECT_EQ(cv.At(28, 12), kRed);
  EXPECT_EQ(cv.At(12, 12), kWhite);
  EXPECT_EQ(cv.At(12, 28), kWhite);
  EXPECT_EQ(cv.At(28, 28), kWhite);

  Canvas arc(41, 41);
  arc.dc->Arc(0, 0, 41, 41, 20, 0, 40, 20);  // from up, counterclockwise to the right: 3/4
  int upper_right = 0, others = 0;
  // The bounds x > 21 and y < 19 stay clear of the rays, so pixels at the ends of the arc are not
  // counted against the empty quarter.
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x)
      if (arc.At(x, y) == kBlack) (x > 21 && y < 19 ? upper_right : others)++;
  EXPECT_EQ(upper_right, 0) << arc.Pic(kBlack);
  // Three quarters of a circle of radius 20 are about 94 pixels long, so 60 is a loose lower limit
  // that still catches a missing quarter turn.
  EXPECT_GT(others, 60);

  // Equal rays: the whole ellipse.
  Canvas full(41, 41);
  // A sweep of zero is taken as a full turn; the outermost pixel on each of the four sides must be
  // drawn.
  full.dc->Arc(0, 0, 41, 41, 40, 20, 40, 20);
  EXPECT_EQ(full.At(20, 0), kBlack) << full.Pic(kBlack);
  EXPECT_EQ(full.At(0, 20), kBlack);
  EXPECT_EQ(full.At(20, 40), kBlack);
  EXPECT_EQ(full.At(40, 20), kBlack);
}

TEST(Dc, PathsRecordInsteadOfDrawingAndStrokeWithFlatEnds) {
  Canvas cv(60, 20);
  cv.dc->BeginPath();
  cv.dc->MoveTo(0, 10);
  cv.dc->LineTo(48, 10);
  EXPECT_TRUE(cv.dc->EndPath());
  // Between BeginPath and EndPath the line goes into the path, so the bitmap is still untouched.
  EXPECT_EQ(cv.Count(kBlack), 0);
  ASSERT_EQ(cv.dc->path().points().size(), 2u);
  EXPECT_EQ(cv.dc->path().points()[1], (PathPoint{48, 10, PathOp::LineTo}));

  auto pen = Pen::CreateGeometric(5, kBlack, Pen::Cap::Flat, Pen::Join::Mitre);
  // Selected after the path was recorded: the stroke takes the pen current at StrokePath.
  cv.dc->SelectPen(pen.get());
  EXPECT_TRUE(cv.dc->StrokePath());
  EXPECT_FALSE(cv.dc->StrokePath());  // the path is used up
  // Width 5 around y = 10 gives rows 8 to 12, and the flat cap ends the line at column 47. A
  // square or round cap would spill into column 48, which must stay white.
  for (int x = 0; x < 48; ++x)
    for (int y = 8; y <= 12; ++y) ASSERT_EQ(cv.At(x, y), kBlack) << x << "," << y;
  for (int y = 0; y < 20; ++y) EXPECT_EQ(cv.At(48, y), kWhite) << y;
  EXPECT_EQ(cv.At(20, 7), kWhite);
  EXPECT_EQ(cv.At(20, 13), kWhite);
}

TEST(Dc, PathToRegionHoldsTheClosedFigures) {
  Canvas cv(30, 30);
  cv.dc->BeginPath();
  cv.dc->MoveTo(0, 0);
  cv.dc->LineTo(20, 0);
  cv.dc->LineTo(0, 20);  // left open: the region closes it
  // With the start at (20, 20) the curve bulges right to about x = 23.75 at y = 24, and a straight
  // edge along x = 20 closes it. The point (22, 24) is therefore inside.
  VPoint bez[] = {{25, 20}, {25, 28}, {20, 28}};
  // Starts a second figure; the triangle before it remains a figure of its own.
  cv.dc->MoveTo(20, 20);
  cv.dc->PolyBezierTo(bez, 3);
  cv.dc->EndPath();
  std::optional<Region> r = cv.dc->PathToRegion();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->Contains(3, 3));
  // The slanted edge that closes the triangle is x + y = 20, so (3, 3) is inside and (15, 15) is
  // not.
  EXPECT_FALSE(r->Contains(15, 15));
  EXPECT_TRUE(r->Contains(22, 24));
  // Making the region uses up the path, as stroking does, so a second call returns nothing.
  EXPECT_FALSE(cv.dc->PathToRegion());
  EXPECT_EQ(cv.Count(kBlack), 0);
}

TEST(Dc, MemoryContextWithoutBitmapDrawsNothing) {
  Dc dc;
  EXPECT_FALSE(dc.HasTarget());
  // Without a target, drawing calls report false and reading gives CLR_INVALID, so callers can go
  // on without a special case.
  EXPECT_FALSE(dc.LineTo(5, 5));
  EXPECT_FALSE(dc.Rectangle(0, 0, 4, 4));
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
  auto bitmap = Bitmap::Create(4, 4);
  // Returns the bitmap selected before, which is null for a context that had none.
  EXPECT_EQ(dc.SelectBitmap(bitmap.get()), nullptr);
  EXPECT_TRUE(dc.HasTarget());
  // Deselecting matters for lifetime: bitmap is declared after dc and is destroyed first, so dc
  // should not still point to it.
  EXPECT_EQ(dc.SelectBitmap(nullptr), bitmap.get());
}

TEST(Dc, MonochromeBitmapsHoldOnlyBlackAndWhite) {
  auto mono = Bitmap::Create(4, 1, Bitmap::Kind::Monochrome);
  Dc dc(mono.get());
  // A grey is turned into the nearer of the two colours when it is stored: 200 becomes white and
  // 60 black.
  dc.SetPixel(0, 0, RGB(200, 200, 200));
  dc.SetPixel(1, 0, RGB(60, 60, 60));
  EXPECT_EQ(mono->GetPixel(0, 0), kWhite);
  EXPECT_EQ(mono->GetPixel(1, 0), kBlack);
}

TEST(Dc, AnOutsideCairoContextGetsCopiesAndInversions) {
  auto picture = Bitmap::Create(10, 10);
  picture->Fill(RGB(10, 20, 30));
  cairo_t* cr = cairo_create(picture->surface());
  {
    // Borrows the Cairo context for this scope; the caller still owns cr and destroys it at the
    // end.
    Dc dc(cr, 10, 10);
    EXPECT_TRUE(dc.HasTarget());
    dc.FillSolidRect({0, 0, 2, 2}, kRed);
    dc.SetROP2(R2_NOT);
    dc.SelectPen(&Pen::Null());
    dc.SelectBrush(&Brush::Black());
    dc.Rectangle(4, 4, 9, 9);  // fills 4..7
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);  // pixels are not read through such a context
    auto src_bitmap = Bitmap::Create(2, 2);
    src_bitmap->Fill(kBlue);
    Dc src(src_bitmap.get());
    // The mixing mode is still R2_NOT here, yet the copy arrives as plain blue: BitBlt follows its
    // own operation code.
    EXPECT_TRUE(dc.BitBlt(8, 0, 2, 2, &src, 0, 0, SRCCOPY));
    // A plain copy works on a borrowed context, but SRCAND, which needs the destination's pixels,
    // is refused.
    EXPECT_FALSE(dc.BitBlt(8, 0, 2, 2, &src, 0, 0, SRCAND));
    // Set just before the Dc ends, so the green paint below shows whether the clip outlived it. If
    // it had, (9, 9) would not turn green.
    dc.IntersectClipRect(0, 0, 1, 1);
  }
  cairo_surface_flush(picture->surface());
  EXPECT_EQ(picture->GetPixel(1, 1), kRed);
  // The inversion takes 255 minus each channel: (10, 20, 30) becomes (245, 235, 225).
  EXPECT_EQ(picture->GetPixel(5, 5), RGB(245, 235, 225));
  EXPECT_EQ(picture->GetPixel(9, 1), kBlue);
  // The context's own state (no clip) is back.
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  EXPECT_EQ(picture->GetPixel(9, 9), RGB(0, 255, 0));
}

// A page drawn scaled down onto a picture (a print preview's): each pen's line stays at least one
// pixel of the picture wide, so that a chart's one-pixel lines show there as on a printer; drawn
// unscaled, a line is as wide as its pen.
TEST(Dc, AScaledDownPageKeepsEveryLineAtLeastOnePixelOfThePicture) {
  struct Row {
    const char* name;
    double scale;
    std::unique_ptr<Pen> pen;
    // Lower and upper limits are separate because a scaled wide line need not cover whole pixels:
    // 20 units at a tenth are 2 pixels wide, and 1 to 3 are accepted.
    int least;  // the black pixels of a column across the line
    int most;
  };
  Row rows[] = {
      {"cosmetic, a tenth", 0.1, Pen::Create(PS_SOLID, 1, kBlack), 1, 1},
      {"cosmetic, a third", 1.0 / 3, Pen::Create(PS_SOLID, 1, kBlack), 1, 1},
      {"geometric 1, a tenth", 0.1, Pen::CreateGeometric(1, kBlack, Pen::Cap::Flat, Pen::Join::Mitre), 1, 1},
      {"geometric 20, a tenth", 0.1, Pen::CreateGeometric(20, kBlack, Pen::Cap::Flat, Pen::Join::Mitre), 1, 3},
      {"cosmetic, unscaled", 1, Pen::Create(PS_SOLID, 1, kBlack), 1, 1},
      {"geometric 3, unscaled", 1, Pen::CreateGeometric(3, kBlack, Pen::Cap::Flat, Pen::Join::Mitre), 3, 3},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.pen, nullptr);
    auto picture = Bitmap::Create(40, 40);
    picture->Fill(kWhite);
    cairo_t* cr = cairo_create(picture->surface());
    // The scale is set on the Cairo context before the Dc is made and is not passed to the Dc. A
    // one-unit geometric pen would otherwise be a tenth of a pixel wide.
    cairo_scale(cr, row.scale, row.scale);
    {
      // The page size in drawing units that fills 40 pixels: 400 at a tenth. The line at y = 200
      // then falls on the picture's row 20.
      const int units = static_cast<int>(40 / row.scale);
      Dc dc(cr, units, units);
      dc.SelectPen(row.pen.get());
      // A level line across the middle of the picture.
      const int y = units / 2;
      dc.MoveTo(0, y);
      dc.LineTo(units, y);
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture->surface());
    int black = 0;
    // Column 20 is far from the line's ends. Only pure black counts, so a line blended to grey
    // would fail the lower limit.
    for (int y = 0; y < 40; ++y) black += picture->GetPixel(20, y) == kBlack ? 1 : 0;
    EXPECT_GE(black, row.least);
    EXPECT_LE(black, row.most);
  }
}

TEST(Dc, SelectingBackWhatSelectFontGaveRestoresTheDefaultFont) {
  // A context that never had a font selected gives back null, not a default font made for the
  // answer: selecting that back must leave the context measuring and drawing as a fresh one.
  vt_test::UseProjectFonts();
  LogFont lf;
  lf.face = platform::text::Sjis("ＭＳ 明朝");
  lf.height = -24;
  auto large = Font::Create(lf);
  ASSERT_TRUE(large);
  const std::string text = platform::text::Sjis("既定の字体 Default");
  Canvas fresh(260, 30), restored(260, 30);
  const Font* before = restored.dc->SelectFont(large.get());
  EXPECT_EQ(restored.dc->font(), large.get());
  // Proves that the large font really measures differently; otherwise the equal widths checked
  // later would show nothing.
  EXPECT_NE(restored.dc->GetTextExtent(text).cx, fresh.dc->GetTextExtent(text).cx);
  // Passes back the value returned by the first SelectFont, and gets the large font as the one
  // replaced.
  EXPECT_EQ(restored.dc->SelectFont(before), large.get());
  ASSERT_NE(restored.dc->font(), nullptr);
  // Compares pointers: both contexts must use the same default font object, not two that look
  // alike.
  EXPECT_EQ(restored.dc->font(), fresh.dc->font());
  EXPECT_EQ(restored.dc->GetTextExtent(text).cx, fresh.dc->GetTextExtent(text).cx);
  fresh.dc->TextOut(2, 2, text);
  restored.dc->TextOut(2, 2, text);
  // With the next check this proves that some text was drawn and some paper left, so the
  // comparison below is not between two blank pictures.
  EXPECT_GT(fresh.Count(kWhite), 0);
  EXPECT_LT(fresh.Count(kWhite), 260 * 30);
  int differing = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 260; ++x) differing += restored.At(x, y) != fresh.At(x, y);
  EXPECT_EQ(differing, 0);
}
