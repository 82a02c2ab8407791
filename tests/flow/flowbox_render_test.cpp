// Every box kind drawn into a bitmap at zoom 50, 100 and 200 and written as a PNG beside the test
// program (flowbox_pictures/), with every picture, text and outline the boxes drew recorded and
// checked: which picture at which size and place, the shared mark left of its box, labels and
// sub-labels at the zoom's font height, and no text where the label is empty or too small.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/images/dib_image.h"
#include "content/images/png_glue.h"
#include "flow/flowbox.h"
#include "flow/flowboxpictures.h"
#include "flowbox_support.h"
#include "tests/support/gfx_support.h"
#include "tests/support/temp_dir.h"

namespace {

using flow_test::Cp;
using flow_test::DrawCall;
using flow_test::FakeBoxView;
using flow_test::RecordingPainter;
using platform::gfx::Bitmap;
using platform::gfx::Dc;

// Draws flow boxes through a painter that records each call, then checks the records and some
// pixels of the bitmap underneath. AllKinds pairs each box with the picture it should draw, and
// the zoom test compares the calls made by one box at a time with sizes worked out from the same
// coordinate object the boxes were given. The other tests take the limits one by one: text too
// small to draw, the pictures' fixed sizes and reuse, and a painter's remembered text measurement.
// The boxes are handed pointers to the fixture's view and to the coordinate object, so both must
// outlive them.
struct Placed {
  const char* name;
  std::unique_ptr<DOSuperC> box;
  int picture;  // expected picture, 0 for none
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { vt_test::UseProjectFonts(); }

  // One box of every kind (and the screen's variants) in a grid of 400 x 300 units.
  std::vector<Placed> AllKinds(VCoordC& coord) {
    std::vector<Placed> out;
    // Places each box by its number, five to a row: the seventh (n = 6) lands at 200 + 400 * 1 =
    // 600, 100 + 300 * 1 = 400. The name is more than a trace label, since the zoom test picks its
    // special checks by it; a box whose name contains "shared" must draw the shared mark.
    auto add = [&](const char* name, std::unique_ptr<DOSuperC> box, int picture) {
      const int n = static_cast<int>(out.size());
      box->SetPosition(200 + 400 * (n % 5), 100 + 300 * (n / 5));
      out.push_back({name, std::move(box), picture});
    };
    auto screen = std::make_unique<DOScreenC>(nullptr, &view, &coord, 1, 0);
    screen->SetLabel(Cp("導入"));
    screen->BorrowSubLabel("d0000001");
    add("screen", std::move(screen), kPicScreen);
    auto shared = std::make_unique<DOScreenC>(nullptr, &view, &coord, 2, 0);
    shared->SetLabel(Cp("共有"));
    shared->SetShared(1);
    shared->SetHasAnswers(1);
    shared->SetBlueFrame(true);
    add("shared screen with answers", std::move(shared), kPicScreenAnswersBlue);
    auto conditions = std::make_unique<DOScreenC>(nullptr, &view, &coord, 3, 0);
    conditions->SetLabel(Cp("問題"));
    std::vector<FlowBoxPtr<DOStringC>> labels;
    labels.emplace_back(new DOStringC(nullptr, &view, &coord, 0, 0));
    labels.back()->SetText(Cp("正解"));
    labels.back()->SetPosition(600, 100 + 165);
    // The labels move into the screen, which then draws them with itself; the zoom test expects
    // this text after the screen's own label.
    conditions->TakeConditionLabels(std::move(labels), {0}, 0);
    conditions->SetSelected(true);
    add("selected screen with conditions", std::move(conditions), kPicScreenCondSel);
    auto branch = std::make_unique<DOBranchC>(nullptr, &view, &coord, 4, 0);
    branch->SetLabel(Cp("分岐"));
    add("branch", std::move(branch), kPicBranch);
    auto sub = std::make_unique<DOOtherFlowC>(nullptr, &view, &coord, 5, 0);
    sub->SetLabel(Cp("復習"));
    sub->BorrowSubLabel("f0000002");
    sub->SetKindFlag(1);
    add("shared sub screen group", std::move(sub), kPicSubFlow);
    auto course = std::make_unique<DOCourseC>(nullptr, &view, &coord, 6, 0);
    course->SetLabel(Cp("次の教材"));
    add("course jump", std::move(course), kPicCourse);
    auto start = std::make_unique<DOStartC>(nullptr, &view, &coord, 7, 0);
    start->SetLabel(Cp("開始"));
    add("start", std::move(start), kPicStart);
    auto end = std::make_unique<DOEndC>(nullptr, &view, &coord, 8, 0);
    end->SetLabel(Cp("終了"));
    add("end", std::move(end), kPicEnd);
    auto ret0 = std::make_unique<DORetFlwC>(nullptr, &view, &coord, 0, 0, 0);
    ret0->SetLabel(Cp("終了"));
    add("return", std::move(ret0), kPicEnd);
    // Gets no label: the number it draws comes from the last constructor argument, 2.
    auto ret2 = std::make_unique<DORetFlwC>(nullptr, &view, &coord, 0, 0, 2);
    add("numbered return", std::move(ret2), kPicNumberedReturn);
    auto jump = std::make_unique<DOJumpFlwC>(nullptr, &view, &coord, 0, 0);
    jump->SetLabel(Cp("画面群へジャンプ"));
    add("jump", std::move(jump), kPicJump);
    auto fin = std::make_unique<DOCapEndC>(nullptr, &view, &coord, 0, 0);
    fin->SetLabel(Cp("教材の終了"));
    add("course end", std::move(fin), kPicEnd);
    auto connector = std::make_unique<DOTermC>(nullptr, &view, &coord, 0, 3);
    connector->SetLabel("3");
    add("connector", std::move(connector), 0);
    auto junction = std::make_unique<DONodeC>(nullptr, &view, &coord, 0, 0);
    junction->SetKindFlag(1);
    junction->SetSideOffset(-150);
    junction->SetArrowDown(1);
    add("junction", std::move(junction), 0);
    auto unnamed = std::make_unique<DOScreenC>(nullptr, &view, &coord, 9, 0);
    // A sub-label without a label, to show that the sub-label is not drawn alone.
    unnamed->BorrowSubLabel("d0000009");
    add("screen without label", std::move(unnamed), kPicScreen);
    return out;
  }

  // The painter gathers the calls of all boxes drawn so far, so `from`, the count before a box's
  // Draw, cuts out that box's own. The drawing order is kept, which lets the test take the first
  // picture as the main one and the second as the shared mark.
  static std::vector<DrawCall> Calls(const RecordingPainter& p, const char* what, std::size_t from) {
    std::vector<DrawCall> out;
    for (std::size_t i = from; i < p.calls.size(); ++i)
      if (p.calls[i].what == what) out.push_back(p.calls[i]);
    return out;
  }

  FakeBoxView view;
};

TEST_F(RenderTest, EveryKindAtThreeZooms) {
  // Under the working directory, not a temporary one, so the pictures can be looked at after the
  // run; a folder left from an earlier run is no error.
  const std::filesystem::path folder = std::filesystem::current_path() / "flowbox_pictures";
  std::filesystem::create_directories(folder);
  for (int zoom : {50, 100, 200}) {
    SCOPED_TRACE(zoom);
    // Made anew for each zoom and declared before the boxes, so that it is destroyed after them.
    VCoordC root;
    root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 96, 96);
    root.SetZoom(zoom);
    std::vector<Placed> boxes = AllKinds(root);
    // Fifteen boxes fill three rows of five, the last column at x = 1800 and the last row at y =
    // 700, so 2000 x 1000 units take in the whole grid; ten pixels are added at the right and
    // bottom.
    const VRect all = root.LPtoDPRect(0, 0, 2000, 1000);
    auto bitmap = Bitmap::Create(all.right + 10, all.bottom + 10);
    ASSERT_NE(bitmap, nullptr);
    bitmap->Fill(0xFFFFFF);
    Dc dc(bitmap.get());
    RecordingPainter painter(&dc);
    // The expected heights take the same path from points to units to pixels as the zoom, so they
    // follow it without a table of numbers.
    const int label_height = root.LPtoDPLength(root.PointTenthsToLogical(105));
    const int sub_height = root.LPtoDPLength(root.PointTenthsToLogical(90));
    for (Placed& p : boxes) {
      SCOPED_TRACE(p.name);
      const std::size_t from = painter.calls.size();
      p.box->Draw(painter);
      const auto pictures = Calls(painter, "picture", from);
      const auto texts = Calls(painter, "text", from);
      const VPoint pos = root.LPtoDPPoint(p.box->GetPosition().x, p.box->GetPosition().y);
      if (p.picture != 0) {
        ASSERT_FALSE(pictures.empty());
        const DrawCall& main = pictures[0];
        EXPECT_EQ(main.id, p.picture);
        const VSize natural = FlowBoxPictureSize(p.picture);
        // Integer division drops the fraction: a picture 113 x 57 in size is 56 x 28 at zoom 50
        // and 226 x 114 at zoom 200.
        EXPECT_EQ(main.rect.Width(), natural.cx * zoom / 100);
        EXPECT_EQ(main.rect.Height(), natural.cy * zoom / 100);
        EXPECT_EQ(main.rect.top, pos.y);
        // A box's position is the middle of its top edge. The picture starts 150 units to the
        // left, half of 300 units, and 30 mm at 96 dpi is about 113 pixels, the natural width.
        EXPECT_EQ(main.rect.left, root.LPtoDPPoint(p.box->GetPosition().x - 150, 0).x);
      } else {
        EXPECT_TRUE(pictures.empty());
      }
      const bool shared = std::string(p.name).find("shared") != std::string::npos;
      if (shared) {
        // Asserted, not just expected, because pictures[1] is read next.
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[1].id, kPicShared);
        EXPECT_EQ(pictures[1].rect.right, pictures[0].rect.left) << "left of the picture";
        EXPECT_EQ(pictures[1].rect.top, pictures[0].rect.top);
        EXPECT_EQ(pictures[1].rect.Width(), 16 * zoom / 100);
      } else if (p.picture != 0) {
        EXPECT_EQ(pictures.size(), 1u) << "no shared mark";
      }
      const std::string label(p.box->GetLabel());
      // Must come before the empty-label case: this box has no label either, yet draws its number.
      if (std::string(p.name) == "numbered return") {
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "2");
        EXPECT_EQ(texts[0].face, "Arial");
      } else if (label.empty()) {
        EXPECT_TRUE(texts.empty()) << "no label, no sub-label";
      } else {
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, label);
        EXPECT_EQ(texts[0].height, label_height);
        // 280 units, a little less than the 300 the picture spans.
        EXPECT_EQ(texts[0].rect.Width(), root.LPtoDPLength(280)) << "wrapped to the box";
        if (!p.box->GetSubLabel().empty()) {
          ASSERT_GE(texts.size(), 2u);
          EXPECT_EQ(texts[1].text, p.box->GetSubLabel());
          EXPECT_EQ(texts[1].height, sub_height);
          EXPECT_LT(texts[1].rect.top, pos.y) << "above the box";
        }
      }
      if (std::string(p.name) == "selected screen with conditions") {
        // This box has no sub-label, so the second text can only be the condition label.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].text, Cp("正解")) << "the condition label after the labels";
      }
      if (std::string(p.name) == "connector") {
        const auto outlines = Calls(painter, "outline", from);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].points, 26);
      }
      if (std::string(p.name) == "junction") {
        EXPECT_EQ(Calls(painter, "outline", from).size(), 5u) << "segments, side line, both arrow heads";
      }
    }
    // The branch picture's middle is the yellow diamond; the screen's ground is white.
    const DrawCall* branch = nullptr;
    // Points into painter.calls, which stays valid because nothing more is drawn with this
    // painter.
    for (const DrawCall& c : painter.calls)
      if (c.what == "picture" && c.id == kPicBranch) branch = &c;
    ASSERT_NE(branch, nullptr);
    // (A fifth of the way in at mid-height, clear of the label in the middle.)
    EXPECT_EQ(bitmap->GetPixel(branch->rect.left + branch->rect.Width() / 5, (branch->rect.top + branch->rect.bottom) / 2),
              0x00FFFFu);
    // Written as PNG, and the file reads back at the bitmap's size.
    DibBytes dib;
    ASSERT_TRUE(DibFromBitmap(dib, *bitmap, 24));
    // The zoom is part of the name, so the three passes do not overwrite each other's picture.
    const std::filesystem::path file = folder / ("flowboxes_zoom" + std::to_string(zoom) + ".png");
    PngWriteParams params;
    params.path = vt_test::InternalPath(file);
    params.dib = dib;
    ASSERT_TRUE(WritePngFromDIB(params));
    PngDib back;
    ASSERT_TRUE(ReadPngToDIB(params.path, back));
    EXPECT_EQ(back.size, (VSize{bitmap->width(), bitmap->height()}));
  }
}

TEST_F(RenderTest, ALabelUnderTwoPixelsIsSkippedWhileThePictureIsDrawn) {
  VCoordC root;
  root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 40, 40);
  root.SetZoom(25);
  // Makes sure the set-up really gives the small case: 10.5 points at 40 dpi are about 5.8 pixels,
  // and a quarter of that is about 1.5.
  ASSERT_LT(root.LPtoDPLength(root.PointTenthsToLogical(105)), 2);
  DOScreenC screen(nullptr, &view, &root, 1, 0);
  screen.SetLabel("tiny");
  // Both texts are set, so the empty record below covers label and sub-label alike.
  screen.BorrowSubLabel("d0000001");
  auto bitmap = Bitmap::Create(100, 100);
  Dc dc(bitmap.get());
  RecordingPainter painter(&dc);
  screen.Draw(painter);
  EXPECT_EQ(painter.Of("picture").size(), 1u);
  EXPECT_TRUE(painter.Of("text").empty());
}

TEST_F(RenderTest, PicturesHaveTheirNaturalSizesAndAreMadeOnce) {
  const int tall[] = {430, 431, 432, 433, 434, 435, 436, 437, 460, 461, 497, 499, 502, 503, 504, 505, 506, 507, 508, 509};
  const int terminal[] = {438, 439, 471, 472, 473, 474, 475, 476};
  for (int id : tall) EXPECT_EQ(FlowBoxPictureSize(id), (VSize{113, 57})) << id;
  for (int id : terminal) EXPECT_EQ(FlowBoxPictureSize(id), (VSize{113, 28})) << id;
  EXPECT_EQ(FlowBoxPictureSize(443), (VSize{16, 16}));
  // An id without a picture gives an empty size and a null bitmap, so callers can tell it from a
  // real one.
  EXPECT_EQ(FlowBoxPictureSize(440), (VSize{}));
  EXPECT_EQ(FlowBoxPictureBitmap(440), nullptr);
  const Bitmap* once = FlowBoxPictureBitmap(432);
  ASSERT_NE(once, nullptr);
  // The same pointer on the second call: the bitmap is kept and shared, so a caller must neither
  // change nor free it.
  EXPECT_EQ(FlowBoxPictureBitmap(432), once);
  // Selected variants fill the ground light blue; blue-framed ones frame in blue, two pixels wide.
  EXPECT_EQ(FlowBoxPictureBitmap(499)->GetPixel(30, 30), 0xFFFFFFu);
  EXPECT_EQ(FlowBoxPictureBitmap(497)->GetPixel(30, 30), RGB(204, 232, 255));
  EXPECT_EQ(FlowBoxPictureBitmap(499)->GetPixel(0, 30), 0u);
  EXPECT_EQ(FlowBoxPictureBitmap(506)->GetPixel(0, 30), RGB(0, 0, 255));
  EXPECT_EQ(FlowBoxPictureBitmap(506)->GetPixel(1, 30), RGB(0, 0, 255));
  // A screen with conditions carries the small yellow diamond at its right.
  EXPECT_EQ(FlowBoxPictureBitmap(432)->GetPixel(113 - 18, 30), 0x00FFFFu);
  // The same spot on a plain screen is white, so the yellow above comes from the diamond and not
  // from the ground.
  EXPECT_EQ(FlowBoxPictureBitmap(499)->GetPixel(113 - 18, 30), 0xFFFFFFu);
}

TEST_F(RenderTest, APainterMeasuresAndDrawsAnewWhenTheTextOrItsFontChanged) {
  // A painter keeps the text it measured last for the drawing that follows; a text or font of
  // its own must be measured and drawn as a painter that never saw the first would.
  struct Text {
    std::string face;
    int height;
    std::string text;
  };
  struct Case {
    const char* name;
    Text before, after;
  };
  // Each case changes one thing between the two texts: height, face, length, or only the letters.
  // In the last one face, height and length all agree, so a comparison that left out the text
  // itself would miss the change.
  const std::string gothic = Cp("ＭＳ ゴシック"), proportional = Cp("ＭＳ Ｐゴシック");
  const Case cases[] = {
      {"taller", {gothic, 12, Cp("Wil 漢字かな")}, {gothic, 20, Cp("Wil 漢字かな")}},
      {"another face", {gothic, 14, "Wil.1 mm"}, {proportional, 14, "Wil.1 mm"}},
      {"a longer text", {gothic, 14, Cp("流れ図")}, {gothic, 14, Cp("流れ図の")}},
      {"another text as long", {proportional, 14, "iiiii"}, {proportional, 14, "WWWWW"}},
  };
  constexpr int kWidth = 160, kHeight = 100, kWrap = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh_bitmap = Bitmap::Create(kWidth, kHeight);
    auto reused_bitmap = Bitmap::Create(kWidth, kHeight);
    fresh_bitmap->Fill(0xFFFFFF);
    reused_bitmap->Fill(0xFFFFFF);
    Dc fresh_dc(fresh_bitmap.get()), reused_dc(reused_bitmap.get());
    // `other` measures the first text in place of `fresh`, which must never see it if it is to
    // serve as the reference.
    FlowBoxPainter fresh(&fresh_dc), reused(&reused_dc), other(&fresh_dc);
    const Text& b = c.before;
    const Text& a = c.after;
    // The two texts measure differently, so a measurement kept too long would show.
    const VSize before_size = other.MeasureText(b.face, b.height, b.text, kWrap);
    const VSize want = fresh.MeasureText(a.face, a.height, a.text, kWrap);
    // If both texts measured the same, a stale result would look right and the checks below would
    // prove nothing.
    EXPECT_NE(want, before_size);
    EXPECT_EQ(reused.MeasureText(b.face, b.height, b.text, kWrap), before_size);
    EXPECT_EQ(reused.MeasureText(a.face, a.height, a.text, kWrap), want);
    // Drawn right after the other text was measured: the same pixels as drawn afresh.
    EXPECT_EQ(reused.MeasureText(b.face, b.height, b.text, kWrap), before_size);
    // `reused` last measured the first text while `fresh` last measured this one, so a leftover
    // measurement could only show in the reused bitmap.
    reused.Text(a.face, a.height, a.text, 4, 4, kWrap);
    fresh.Text(a.face, a.height, a.text, 4, 4, kWrap);
    int inked = 0, differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // A comparison counts as 0 or 1, so these sums are numbers of pixels.
        inked += fresh_bitmap->GetPixel(x, y) != 0xFFFFFFu;
        differing += fresh_bitmap->GetPixel(x, y) != reused_bitmap->GetPixel(x, y);
      }
    }
    // Two blank bitmaps would also be equal, so some text must really have been drawn.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
