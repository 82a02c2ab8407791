// Rich text through the real drawing layer: the drawing objects' pixels, vertical writing, the
// editor's paint with its selection, and layout with the screen's measurer.
#include <gtest/gtest.h>

#include <string>

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "content/richtext/strediter.h"
#include "core/vcoord.h"
#include "tests/support/gfx_support.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"

using platform::gfx::Bitmap;
using platform::gfx::Dc;
using platform::text::Sjis;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

class DocDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vt_test::UseProjectFonts();
    bitmap_ = Bitmap::Create(200, 100);
    dc_ = std::make_unique<Dc>(bitmap_.get());
    dc_->FillSolidRect({0, 0, 200, 100}, kWhite);
  }

  // Pixels in `area` that are not white.
  int Ink(const VRect& area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) n += bitmap_->GetPixel(x, y) != kWhite;
    }
    return n;
  }

  std::unique_ptr<Bitmap> bitmap_;
  std::unique_ptr<Dc> dc_;
};

DPDrawObjC Object(int kind, VRect rect) {
  DPDrawObjC obj;
  obj.kind = kind;
  obj.rect = rect;
  obj.extent_width = 200;
  obj.extent_height = 100;
  return obj;
}

}  // namespace

TEST_F(DocDrawTest, ObjectsByKind) {
  DPDrawObjC background = Object(DPDrawObjC::kBackground, {10, 10, 50, 30});
  background.colour = 0x00FF00;
  background.Draw(*dc_, DPDrawObjC::kPlain);
  Object(DPDrawObjC::kSeparatorRule, {0, 40, 100, 50}).Draw(*dc_, DPDrawObjC::kPlain);
  Object(DPDrawObjC::kUnderline, {60, 0, 90, 20}).Draw(*dc_, DPDrawObjC::kPlain);
  DPDrawObjC frame = Object(DPDrawObjC::kAreaFrame, {110, 10, 150, 30});
  frame.left_edge = true;
  frame.Draw(*dc_, DPDrawObjC::kPlain);
  frame.kind = DPDrawObjC::kAreaFrameDotted;
  frame.Draw(*dc_, DPDrawObjC::kPlain);
  struct Row {
    const char* name;
    int x, y;
    COLORREF colour;
  } rows[] = {
      {"inside the background", 20, 20, 0x00FF00},
      {"outside the background", 5, 5, kWhite},
      {"rule at half height", 50, 45, 0xC0C0C0},
      {"above the rule", 50, 43, kWhite},
      {"underline a pixel above the bottom", 70, 19, kBlack},
      {"above the underline", 70, 17, kWhite},
      {"bar outside the top edge", 130, 9, kBlack},
      {"bar outside the opening edge", 109, 20, kBlack},
      {"no closing edge", 151, 20, kWhite},
      {"inside the frame", 130, 20, kWhite},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(bitmap_->GetPixel(row.x, row.y), row.colour);
  }
  // The dotted part shows white dots on the black bars.
  int white_on_edge = 0;
  for (int x = 111; x < 149; ++x) white_on_edge += bitmap_->GetPixel(x, 10) == kWhite;
  EXPECT_GT(white_on_edge, 5);
  EXPECT_LT(white_on_edge, 35);
}

TEST_F(DocDrawTest, LineBreakMarkAndChoiceBoxes) {
  Object(DPDrawObjC::kLineBreakMark, {10, 10, 25, 25}).Draw(*dc_, DPDrawObjC::kPlain);
  EXPECT_GT(Ink({10, 10, 25, 25}), 10);
  EXPECT_EQ(Ink({0, 30, 200, 100}), 0);

  // A first text of a paragraph drawn as a choice gets its box and moves 20 along the line.
  dc_->FillSolidRect({0, 0, 200, 100}, kWhite);
  DPDrawObjC text = Object(DPDrawObjC::kText, {10, 40, 60, 60});
  text.text = "ab";
  text.font.backFill = 0;
  text.first_of_paragraph = true;
  text.Draw(*dc_, DPDrawObjC::kCheckBoxes);
  EXPECT_GT(Ink({14, 44, 26, 56}), 10);      // the box
  EXPECT_GT(Ink({30, 40, 60, 60}), 10);      // the text behind it
  EXPECT_EQ(Ink({0, 0, 200, 38}), 0);
}

TEST_F(DocDrawTest, TextStaysInItsRectangle) {
  DPDrawObjC text = Object(DPDrawObjC::kText, {10, 10, 120, 30});
  text.text = Sjis("Ab日本");
  text.font.textColor = 0x0000FF;
  text.Draw(*dc_, DPDrawObjC::kPlain);
  EXPECT_GT(Ink({10, 10, 120, 30}), 20);
  EXPECT_EQ(Ink({0, 32, 200, 100}), 0);
  EXPECT_EQ(Ink({0, 0, 8, 100}), 0);
}

TEST_F(DocDrawTest, UnderAClipEveryObjectDrawsAsUnclippedInsideAndNothingOutside) {
  // Lines of text, an answer choice with its box, an underline, a background and an area frame,
  // drawn whole and then under clips that cut through them, hold none of them, or hold one
  // line only: objects outside a clip may be left out, but never one that reaches into it.
  auto draw_all = [](Dc& dc) {
    for (int line = 0; line < 5; ++line) {
      const int top = 4 + line * 18;
      DPDrawObjC back = Object(DPDrawObjC::kBackground, {2, top, 60, top + 16});
      back.colour = 0x00FFFF;
      if (line == 1) back.Draw(dc, DPDrawObjC::kPlain);
      DPDrawObjC text = Object(DPDrawObjC::kText, {2, top, 190, top + 16});
      text.text = Sjis("行の文字 Line text ") + std::to_string(line);
      text.font.backFill = 0;
      text.first_of_paragraph = line == 2;
      text.Draw(dc, line == 2 ? DPDrawObjC::kRadioButtons : DPDrawObjC::kPlain);
      if (line == 3) Object(DPDrawObjC::kUnderline, {2, top, 120, top + 16}).Draw(dc, DPDrawObjC::kPlain);
      if (line == 4) {
        DPDrawObjC frame = Object(DPDrawObjC::kAreaFrame, {40, top, 100, top + 16});
        frame.left_edge = frame.right_edge = true;
        frame.Draw(dc, DPDrawObjC::kPlain);
      }
    }
  };
  auto whole = Bitmap::Create(200, 100);
  {
    Dc dc(whole.get());
    dc.FillSolidRect({0, 0, 200, 100}, kWhite);
    draw_all(dc);
  }
  int inked = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) inked += whole->GetPixel(x, y) != kWhite;
  }
  ASSERT_GT(inked, 500);
  const VRect clips[] = {{0, 0, 200, 100}, {30, 25, 90, 30}, {0, 60, 200, 100}, {150, 0, 200, 12},
                         {0, 0, 3, 100},   {195, 95, 200, 100}, {10, 40, 30, 58}};
  for (const VRect& clip : clips) {
    SCOPED_TRACE(std::to_string(clip.left) + "," + std::to_string(clip.top) + " - " + std::to_string(clip.right) +
                 "," + std::to_string(clip.bottom));
    auto part = Bitmap::Create(200, 100);
    Dc dc(part.get());
    dc.FillSolidRect({0, 0, 200, 100}, kWhite);
    dc.IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    draw_all(dc);
    int wrong_inside = 0, touched_outside = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (inside) {
          wrong_inside += part->GetPixel(x, y) != whole->GetPixel(x, y);
        } else {
          touched_outside += part->GetPixel(x, y) != kWhite;
        }
      }
    }
    EXPECT_EQ(wrong_inside, 0);
    EXPECT_EQ(touched_outside, 0);
  }
}

TEST_F(DocDrawTest, VerticalWritingStartsAtTheRightEdge) {
  VCoordC coord;
  DocDataC doc;
  doc.SetCoord(&coord);
  FONT_INFO vertical;
  vertical.vertical = 1;
  doc.SetDefaultFont(FONT_VERTICAL, &vertical);
  doc.InsertText(Sjis("あいう\r\nえ"));
  DrawObjList objects;
  doc.CollectDrawObjects(false, objects);
  for (const auto& obj : objects) {
    obj->extent_width = 200;
    obj->extent_height = 100;
    obj->Draw(*dc_, DPDrawObjC::kPlain);
  }
  int top = 0, bottom = 0;
  doc.GetLineExtent(0, top, bottom);
  // The first line is the rightmost column and runs down; the second lies to its left.
  EXPECT_GT(Ink({200 - bottom, 0, 200, 100}), 20);
  int first_column_bottom_row = 0;
  for (int y = 0; y < 100; ++y) {
    if (Ink({200 - bottom, y, 200, y + 1}) > 0) first_column_bottom_row = y;
  }
  EXPECT_GT(first_column_bottom_row, 30);  // three characters down
  EXPECT_GT(Ink({200 - 2 * bottom, 0, 200 - bottom, 100}), 5);
  EXPECT_EQ(Ink({0, 0, 200 - 2 * bottom - 2, 100}), 0);
}

TEST_F(DocDrawTest, TheEditorPaintsItsSelectionInverted) {
  DocDataC source;
  CtrlStrEditorC editor;
  editor.SetDocument(0, CtrlStrEditorC::kInPlace, source, 200, 100);
  ASSERT_TRUE(editor.Create(nullptr, 96, 96));
  editor.document().InsertText("mmmm");
  editor.document().SetCaretAndAnchor(2, 0);
  editor.Paint(*dc_);
  std::vector<VRect> rects;
  editor.document().GetSelectionRects(rects);
  ASSERT_EQ(rects.size(), 1u);
  const VRect sel = rects[0];
  // Above the glyphs the selected band is black, the rest of the line white.
  EXPECT_EQ(bitmap_->GetPixel(sel.left + 1, sel.top), kBlack);
  EXPECT_EQ(bitmap_->GetPixel(sel.right + 2, sel.top), kWhite);
  EXPECT_EQ(bitmap_->GetPixel(sel.left + 1, sel.bottom + 2), kWhite);
}

TEST(DocScreenMeasurer, LaysOutWithTheInstalledFonts) {
  vt_test::UseProjectFonts();
  VCoordC coord;
  DocDataC doc;
  doc.SetCoord(&coord);
  doc.SetWrapWidth(100);
  doc.InsertText(Sjis("abcdefghijklmnopqrstuvwxyz日本語の文章"));
  ASSERT_GT(doc.lines().size(), 2u);
  for (const auto& p : doc.parts()) {
    if (!IsTextRun(p.get())) continue;
    const auto* run = static_cast<const DocPartsTxC*>(p.get());
    EXPECT_GT(run->width(), 0);
    EXPECT_LE(run->x() + run->width(), 100);
  }
  // Per-character widths agree with the measured runs at 100 per cent.
  std::vector<int> widths;
  const DocPartsTxC& first = *static_cast<const DocPartsTxC*>(doc.parts()[0].get());
  ScreenDocMeasurer().CharWidths(coord, first.GetText(), doc.GetDefaultFont(), widths);
  ASSERT_EQ(static_cast<int>(widths.size()), CountChars(first.GetText()));
  int sum = 0;
  for (int w : widths) sum += w;
  EXPECT_EQ(sum, first.width());
  // A double-byte character is wider than a narrow letter.
  std::vector<int> two;
  ScreenDocMeasurer().CharWidths(coord, Sjis("i日"), doc.GetDefaultFont(), two);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_GT(two[1], two[0]);
}
