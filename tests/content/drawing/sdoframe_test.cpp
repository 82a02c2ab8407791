/*
 * Runs SDOFrameC against a fake layout and a fake view, and checks either the pixels it leaves on
 * a small bitmap or the calls the fakes have recorded. A test sets public fields of the fakes to
 * select a case, calls a drawing or cursor method and compares. Handle mode, grid and bar flags
 * belong to the application-wide environment, so a test that changes them must set them again
 * before it ends.
 */
#include "content/drawing/sdoframe.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/appenv.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "tests/content/drawing/sdo_fakes.h"
#include "tests/support/gfx_support.h"
#include "tests/support/temp_dir.h"

namespace {

using vt_test::FakeLayout;
using vt_test::FakeView;

// The bitmap starts white, so a pixel that still reads 0xFFFFFF was not drawn on. It is declared
// before the Dc because members are built in that order and the Dc takes its pointer.
struct Canvas {
  Canvas() : bitmap(platform::gfx::Bitmap::Create(200, 150)), dc(bitmap.get()) {
    bitmap->Fill(0xFFFFFF);
  }
  std::unique_ptr<platform::gfx::Bitmap> bitmap;
  platform::gfx::Dc dc;
};

// The view, layout and coordinate system are declared before the frame so that they outlive it; an
// attached frame still calls the view from its destructor.
struct Outline {
  explicit Outline(int kind, VRect r = {20, 30, 120, 100}) : frame(&layout, &view, &coord) {
    layout.frame_kind = kind;
    frame.SetOutlineFlag(1);
    frame.SetRectangle(r.left, r.top, r.right, r.bottom);
  }
  FakeView view;
  FakeLayout layout;
  VCoordC coord;
  SDOFrameC frame;
};

TEST(SDOSuperTest, AttachDetachAndDestruction) {
  FakeView view;
  VCoordC coord;
  coord.SetDevice(VCoordC::kPrinting, VCoordC::kUnitPixels, 96, 96);
  {
    SDOFrameC frame(nullptr, &view, &coord);
    frame.SetRectangle(0, 0, 10, 10);
    frame.Attach();
    // The second call must change nothing, or the view would hold the frame twice while the
    // destructor removes it once.
    frame.Attach();
    ASSERT_EQ(view.added.size(), 1u) << "attached once";
    EXPECT_EQ(view.added[0].second, VCoordC::kPrinting) << "the list of the coordinate system's flag word";
    view.invalidated.clear();
  }
  ASSERT_EQ(view.removed.size(), 1u) << "the destructor takes it out of the view";
  EXPECT_EQ(view.invalidated.size(), 1u) << "and invalidates it";
}

TEST(SDOSuperTest, InvalidateWidensByTheHandleSize) {
  GetAppEnv().SetHandleMode(3);  // 7 pixels
  Outline o(0);
  o.frame.Invalidate();
  ASSERT_EQ(o.view.invalidated.size(), 1u);
  // {20, 30, 120, 100} grows to {10, 20, 130, 110}. Handles reach past the edges, so invalidating
  // the bare rectangle would leave parts of them on the screen.
  EXPECT_EQ(o.view.invalidated[0], (VRect{20 - 10, 30 - 10, 120 + 10, 100 + 10}));
  GetAppEnv().SetHandleMode(2);
}

TEST(SDOSuperTest, InvertedOutlineDrawnTwiceRestoresThePicture) {
  Canvas c;
  c.dc.FillSolidRect({0, 0, 200, 150}, RGB(10, 200, 30));
  Outline o(1);
  o.frame.SetDoubleOutline(1);
  o.frame.Draw(&c.dc, 0);
  // Each channel becomes 255 minus itself: 10, 200, 30 gives 245, 55, 225. Inverting again gives
  // back the old colour, which is why the second Draw removes both frames.
  EXPECT_EQ(c.bitmap->GetPixel(19, 50), RGB(245, 55, 225)) << "the frame one pixel outside";
  EXPECT_EQ(c.bitmap->GetPixel(18, 50), RGB(245, 55, 225)) << "the second frame of a multi-selection";
  EXPECT_EQ(c.bitmap->GetPixel(60, 60), RGB(10, 200, 30)) << "the inside is left alone";
  o.frame.Draw(&c.dc, 0);
  EXPECT_EQ(c.bitmap->GetPixel(19, 50), RGB(10, 200, 30));
  EXPECT_EQ(c.bitmap->GetPixel(18, 50), RGB(10, 200, 30));
}

TEST(SDOSuperTest, FilledOutlineAndPaintOrder) {
  Canvas c;
  Outline o(1);
  o.frame.SetFill(1, RGB(0, 0, 200));
  o.frame.Draw(&c.dc, 0);
  EXPECT_EQ(c.bitmap->GetPixel(60, 60), RGB(0, 0, 200));
  c.bitmap->Fill(0xFFFFFF);
  o.frame.DrawOutline(&c.dc);
  EXPECT_EQ(c.bitmap->GetPixel(60, 60), 0xFFFFFFu) << "the outline alone is never filled";

  int frame_position, index;
  o.layout.frame_position = 3;
  o.layout.object_index = 2;
  EXPECT_TRUE(o.frame.GetPaintOrder(frame_position, index));
  EXPECT_EQ(frame_position, 3);
  EXPECT_EQ(index, 2);
  // With a frame position of -1 there is no order to report, so callers must look at the return
  // value before they use the two outputs.
  o.layout.frame_position = -1;
  EXPECT_FALSE(o.frame.GetPaintOrder(frame_position, index));
}

TEST(SDOFrameTest, ContentByFrameKind) {
  Canvas c;
  {
    SCOPED_TRACE("text frame");
    Outline o(0);
    // Only the address matters, as the identity that is compared with the view's edited document.
    int document = 0;
    o.layout.document = &document;
    o.frame.Draw(&c.dc, 0);
    EXPECT_EQ(o.layout.text_draws, 1);
    o.view.edited_document = &document;
    o.frame.Draw(&c.dc, 0);
    EXPECT_EQ(o.layout.text_draws, 1) << "not while the in-place editor edits it";
    o.view.printing = true;
    o.frame.Draw(&c.dc, 0);
    EXPECT_EQ(o.layout.text_draws, 2) << "printing draws it all the same";
  }
  {
    SCOPED_TRACE("answer column");
    Outline o(2);
    o.frame.Draw(&c.dc, 0);
    EXPECT_EQ(o.layout.answer_draws, 1);
  }
}

// The view draws each layout's outline after its objects; the content is drawn once, by the object.
TEST(SDOFrameTest, TheOutlinePassDrawsNoContent) {
  Canvas c;
  Outline text(0);
  int document = 0;
  text.layout.document = &document;
  text.frame.DrawOutline(&c.dc);
  EXPECT_EQ(text.layout.text_draws, 0);
  EXPECT_EQ(c.bitmap->GetPixel(19, 50), RGB(0, 0, 0)) << "the outline itself is drawn";
  Outline answer(2);
  answer.frame.DrawOutline(&c.dc);
  EXPECT_EQ(answer.layout.answer_draws, 0);
}

TEST(SDOFrameTest, MissingFileMarkOfMediaFrames) {
  vt_test::TempDir dir;
  struct Case {
    const char* name;
    int kind;
    std::string file;
    int exists;
  } cases[] = {
      {"movie whose file is missing", 4, vt_test::InternalPath(dir / "none.avi"), 0},
      {"sound given by a web address", 6, "http://example.invalid/a.wav", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    Outline o(c.kind);
    o.layout.file = c.file;
    // Starts at the opposite of the expected value, so the check passes only if Draw writes the
    // flag itself.
    o.layout.file_exists = 1 - c.exists;
    o.frame.Draw(&canvas.dc, 0);
    EXPECT_EQ(o.layout.file_exists, c.exists);
    const bool marked = canvas.bitmap->GetPixel(20 + 7, 30 + 22) != 0xFFFFFFu;
    EXPECT_EQ(marked, c.exists == 0);
  }
}

TEST(SDOFrameTest, PageBackgroundGuideLinesAndGrid) {
  EditProfileC* profile = GetAppEnv().GetEditProfile();
  // The present settings are saved here and put back at the end. The checks between are EXPECT,
  // since a failing ASSERT would return early and leave the changed grid to later tests.
  bool grid, a, b, cc, d;
  profile->GetBarFlags(&grid, &a, &b, &cc, &d);
  int gx, gy;
  COLORREF colour;
  profile->GetGrid(&gx, &gy, &colour);
  profile->SetBarFlags(true, a, b, cc, d);
  profile->SetGrid(10, 10, RGB(255, 0, 0));
  {
    Canvas c;
    Outline o(-1, {0, 0, 900, 700});
    o.frame.Draw(&c.dc, 0);
    EXPECT_EQ(o.view.page_backgrounds, 1);
    EXPECT_EQ(c.bitmap->GetPixel(30, 30), RGB(255, 0, 0)) << "a grid dot";
    EXPECT_EQ(c.bitmap->GetPixel(35, 30), o.view.page_colour) << "between grid dots";
  }
  {
    Canvas c;
    Outline o(-1, {0, 0, 900, 700});
    o.coord.SetOrigin(-700, -500);  // bring the guide lines (790, 516) into the picture
    o.view.edit_mode = 1;           // no grid while a drawing is edited
    o.frame.Draw(&c.dc, 0);
    // The guide lines land at 790 - 700 = 90 and 516 - 500 = 16 on the canvas.
    EXPECT_EQ(c.bitmap->GetPixel(90, 10), 0u) << "the vertical guide line";
    EXPECT_EQ(c.bitmap->GetPixel(20, 16), 0u) << "the horizontal guide line";
    // The origin moved by multiples of 10, so a grid dot would still fall on this pixel if the
    // grid were drawn.
    EXPECT_EQ(c.bitmap->GetPixel(30, 30), o.view.page_colour);
  }
  {
    Canvas c;
    Outline o(-1, {0, 0, 900, 700});
    o.view.printing = true;
    o.view.print_background = false;
    o.frame.Draw(&c.dc, 0);
    EXPECT_EQ(o.view.page_backgrounds, 0);
    EXPECT_EQ(c.bitmap->GetPixel(30, 30), 0xFFFFFFu) << "no grid when printing";
  }
  profile->SetBarFlags(grid, a, b, cc, d);
  profile->SetGrid(gx, gy, colour);
}

TEST(SDOFrameTest, LabelIsBoldWhileTrackedAndClippedToTheFrame) {
  vt_test::UseProjectFonts();
  Outline o(0, {20, 30, 60, 45});
  o.frame.SetLabel(platform::text::Sjis("文字\r\n 1"));
  // The line break is dropped and the space after it stays, which leaves one line.
  EXPECT_EQ(o.frame.GetLabel(), platform::text::Sjis("文字 1"));
  Canvas c;
  o.frame.DrawLabel(&c.dc);
  EXPECT_EQ(c.bitmap->GetPixel(20, 30), 0u) << "framed on its inner edge";
  EXPECT_EQ(c.bitmap->GetPixel(61, 44), 0xFFFFFFu) << "nothing right of the frame";
  int plain = 0;
  // Counts every non-white pixel inside the frame, border included; bold strokes must cover more
  // of them than plain ones.
  for (int y = 30; y < 45; ++y)
    for (int x = 20; x < 60; ++x) plain += c.bitmap->GetPixel(x, y) != 0xFFFFFFu;
  Canvas bold;
  o.frame.SetTracked(1);
  o.frame.DrawLabel(&bold.dc);
  int heavy = 0;
  for (int y = 30; y < 45; ++y)
    for (int x = 20; x < 60; ++x) heavy += bold.bitmap->GetPixel(x, y) != 0xFFFFFFu;
  EXPECT_GT(heavy, plain);
}

TEST(SDOFrameTest, CursorOverTheFrame) {
  Outline o(0);
  o.frame.SetOutlineFlag(0);
  EXPECT_EQ(o.frame.OnSetCursor(50, 50), 1);
  EXPECT_EQ(o.view.cursor.id, EditorCursor::kSizeAll);
  // A miss returns 0 but still sets the arrow, so the cursor of an earlier hit does not stay.
  EXPECT_EQ(o.frame.OnSetCursor(500, 500), 0);
  EXPECT_EQ(o.view.cursor.id, EditorCursor::kArrow);
}

}  // namespace
