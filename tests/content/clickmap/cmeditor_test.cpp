/*
 * Drives the clickable-map editor control without a display. Editor joins a FakeHost to the
 * control, gives it a picture size and a window size, and feeds it button, move, key and scroll
 * calls in window coordinates. The tests then read back areas, selection and scroll offset in
 * picture coordinates, so most expected values differ from the input by the centring or scroll
 * offset. What the control tells its host, such as the scroll bars' places, is kept in the
 * FakeHost for the tests to compare. The last test paints a real picture file and examines single
 * pixels of the offscreen bitmap.
 */
#include "content/clickmap/cmeditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/images/dib.h"
#include "content/images/png_glue.h"
#include "core/appenv.h"
#include "tests/support/gfx_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Plays both the editor's host and the host's parent: GetParentWindow returns this same object, so
// a message sent to the parent arrives in SendMessage below.
class FakeHost : public CMEditorHostI, public MessageTargetI {
 public:
  void Redraw(bool erase) override { ++redraws; }
  void SetScrollBar(int bar, const VRect& place, int range_max, int page, int pos) override {
    bars[bar] = {place, range_max, page, pos};
  }
  MessageTargetI* GetParentWindow() override { return this; }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t lparam) override {
    // For this message lparam holds the address of a std::string, and the answer is written
    // through it. The return value is 0 either way, so it says nothing about whether a target was
    // given.
    if (message == UM_CMEDITOR_DEFAULT_TARGET) *reinterpret_cast<std::string*>(lparam) = target;
    return 0;
  }
  struct Bar {
    VRect place;
    // The values start at -1, which no expected value uses, so a bar that was never reported
    // cannot pass a check by accident.
    int range = -1, page = -1, pos = -1;
  } bars[2];
  int redraws = 0;
  std::string target = "answer text";
};

// An editor over a 200 x 100 picture in a 300 x 200 window: the picture is centred in the window
// as it is before the scroll bars exist, at (50, 50), so window point (x, y) is picture point
// (x - 50, y - 50).
struct Editor {
  // The default file name is not created by these tests: areas, selection and scrolling are
  // checked from the w and h given here, and the painting test alone passes a file it has written.
  explicit Editor(std::vector<std::unique_ptr<CIEPartsSuperC>> parts = {}, int w = 200, int h = 100,
                  int cw = 300, int ch = 200, std::string file = "picture.png")
      : editor(&host) {
    GetAppEnv().SetHandleMode(2);
    editor.SetImage(false, file, w, h, std::move(parts));
    editor.Initialize(cw, ch);
  }
  // Drags with the left button from one window point to another.
  void Drag(int x0, int y0, int x1, int y1) {
    // One press, one move, one release. The move is sent even when both points are equal, so a
    // "click without a move" still goes through OnMouseMove with no distance covered.
    editor.OnLButtonDown(x0, y0);
    editor.OnMouseMove(x1, y1);
    editor.OnLButtonUp(x1, y1);
  }
  VRect Rect(int i) const { return editor.GetArea(i)->GetRect(); }
  // The host must stay declared before the editor, which is constructed with its address: members
  // are built in this order and destroyed in reverse.
  FakeHost host;
  CtrlCMEditorC editor;
};

// Adding this to a picture coordinate gives the window coordinate, for the default sizes only:
// (300 - 200) / 2 and (200 - 100) / 2 are both 50.
constexpr int kOff = 50;

TEST(CMEditorTest, PlacementAndScrollBars) {
  Editor e;
  EXPECT_EQ(e.editor.GetCentringOffset(), (VPoint{kOff, kOff}));
  EXPECT_EQ(e.editor.ClampToImage(kOff + 10, kOff + 20), (VPoint{10, 20}));
  // Window point (-50, 500) would be picture point (-100, 450); each axis is limited by itself to
  // the last valid pixel, 0 to 199 across and 0 to 99 down.
  EXPECT_EQ(e.editor.ClampToImage(-50, 500), (VPoint{0, 99}));
  // Index 0 is the vertical bar at the right edge and index 1 the horizontal one at the bottom.
  // Both are 16 thick and leave the corner free, hence the page of 200 - 16 = 184 against a range
  // of 100, the picture's height.
  EXPECT_EQ(e.host.bars[0].place, (VRect{284, 0, 300, 200}));
  EXPECT_EQ(e.host.bars[0].range, 100);
  EXPECT_EQ(e.host.bars[0].page, 184);
  EXPECT_EQ(e.host.bars[1].place, (VRect{0, 184, 284, 200}));

  // A picture larger than the window scrolls within its size.
  Editor big({}, 1000, 500, 300, 200);
  EXPECT_EQ(big.editor.GetCentringOffset(), (VPoint{0, 0}));
  // The steps run in order on one editor, each from where the last one ended. The bars leave 284 x
  // 184 visible, so the offsets stop at 1000 - 284 = 716 and 500 - 184 = 316. A line is 16 and a
  // page the visible width: 16 + 284 = 300.
  struct Step {
    int bar, code, pos;
    VPoint expected;
  } steps[] = {
      {1, SB_LINEDOWN, 0, {16, 0}},
      {1, SB_PAGEDOWN, 0, {300, 0}},
      {1, SB_BOTTOM, 0, {716, 0}},
      {1, SB_LINEDOWN, 0, {716, 0}},
      {0, SB_THUMBTRACK, 9999, {716, 316}},
      {0, SB_LINEUP, 0, {716, 300}},
      {0, SB_ENDSCROLL, 0, {716, 300}},
      {1, SB_TOP, 0, {0, 300}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.bar << " " << s.code);
    big.editor.OnScroll(s.bar, s.code, s.pos);
    EXPECT_EQ(big.editor.GetScrollOffset(), s.expected);
  }
  EXPECT_EQ(big.editor.ClampToImage(10, 10), (VPoint{10, 310})) << "window points follow the scroll";
}

// Points and rectangles are in picture coordinates. A rectangle needs 4 pixels in just one
// direction, so one of no height is kept. A circle takes the smaller side of the drag and stays at
// the starting corner: from (58, 58) to (8, 38) the sides are 50 and 20, giving (38, 38) to (58,
// 58).
TEST(CMEditorTest, DrawingAreasByTable) {
  struct Case {
    const char* name;
    int tool;
    VPoint from, to;
    int areas;
    VRect rect;
  } cases[] = {
      {"click without a move", CtrlCMEditorC::kRectangleTool, {10, 10}, {10, 10}, 0, {}},
      {"rectangle of 3 pixels", CtrlCMEditorC::kRectangleTool, {10, 10}, {13, 13}, 0, {}},
      {"rectangle of 4 pixels", CtrlCMEditorC::kRectangleTool, {10, 10}, {14, 10}, 1, {10, 10, 14, 10}},
      {"rectangle drawn backwards", CtrlCMEditorC::kRectangleTool, {58, 48}, {18, 8}, 1, {18, 8, 58, 48}},
      {"circle of 6 pixels", CtrlCMEditorC::kCircleTool, {10, 10}, {16, 30}, 0, {}},
      {"wide circle takes the smaller side", CtrlCMEditorC::kCircleTool, {10, 10}, {90, 30}, 1, {10, 10, 30, 30}},
      {"circle drawn up and left", CtrlCMEditorC::kCircleTool, {58, 58}, {8, 38}, 1, {38, 38, 58, 58}},
      {"rectangle past the picture's edge", CtrlCMEditorC::kRectangleTool, {150, 50}, {350, 250}, 1, {150, 50, 199, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new editor for each case, so that index 0 is the area this case drew.
    Editor e;
    e.editor.SetToolMode(c.tool);
    e.Drag(c.from.x + kOff, c.from.y + kOff, c.to.x + kOff, c.to.y + kOff);
    ASSERT_EQ(e.editor.GetAreaCount(), c.areas);
    if (c.areas == 0) continue;
    EXPECT_EQ(e.Rect(0), c.rect);
    EXPECT_EQ(e.editor.GetMarked(0), 0) << "drawn in the control";
    ClickAreaInfoC* info = nullptr;
    EXPECT_EQ(e.editor.GetSelectedAreaInfo(&info), 1) << "the new area is the only selection";
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetTarget(), "answer text") << "the host gave the target";
    EXPECT_EQ(info->GetShape(), c.tool == CtrlCMEditorC::kCircleTool ? kClickAreaCircle : kClickAreaRectangle);
  }
}

TEST(CMEditorTest, WholePictureIsReusedAndNeverSelectedByCtrlA) {
  Editor e;
  e.editor.SetToolMode(CtrlCMEditorC::kRectangleTool);
  e.Drag(50, 50, 80, 80);
  e.editor.SetToolMode(CtrlCMEditorC::kWholePictureTool);
  // This window point lies outside the picture, which starts at (50, 50), yet the tool still makes
  // the area: the position of the click does not matter.
  e.editor.OnLButtonDown(10, 10);
  e.editor.OnLButtonUp(10, 10);
  ASSERT_EQ(e.editor.GetAreaCount(), 2);
  EXPECT_EQ(e.editor.GetArea(0)->GetKind(), CIEPartsVC::kWholePicture) << "inserted first";
  EXPECT_EQ(e.Rect(0), (VRect{0, 0, 199, 99}));
  e.editor.OnLButtonDown(100, 100);
  e.editor.OnLButtonUp(100, 100);
  EXPECT_EQ(e.editor.GetAreaCount(), 2) << "the second use selects the same area";
  EXPECT_TRUE(e.editor.GetArea(0)->IsSelected());
  // Ctrl+A adds the rectangle, now at index 1, and leaves the whole picture selected because it
  // already was. After ClearSelection the same key takes the rectangle alone.
  e.editor.OnKey(CtrlCMEditorC::kKeyA, true);
  EXPECT_EQ(e.editor.GetSelection()->GetParts().size(), 2u);
  EXPECT_TRUE(e.editor.GetArea(1)->IsSelected());
  e.editor.ClearSelection();
  e.editor.OnKey(CtrlCMEditorC::kKeyA, true);
  EXPECT_EQ(e.editor.GetSelection()->GetParts().size(), 1u);
  EXPECT_FALSE(e.editor.GetArea(0)->IsSelected());
  e.editor.OnKey(CtrlCMEditorC::kKeyA, false);  // without Ctrl: nothing
  e.editor.OnKey(CtrlCMEditorC::kKeyDelete, false);
  ASSERT_EQ(e.editor.GetAreaCount(), 1);
  EXPECT_EQ(e.editor.GetArea(0)->GetKind(), CIEPartsVC::kWholePicture);
}

// Each axis is limited by itself. The 40 x 20 area is pulled 480 right and 5 down: it stops with
// its right side at 199, while the 5 down is applied in full. The second drag moves it 70 left,
// and up by only the 15 that were left.
TEST(CMEditorTest, MovesStopAtTheEdgeAndKeepTheSize) {
  Editor e;
  e.editor.SetToolMode(CtrlCMEditorC::kRectangleTool);
  e.Drag(kOff + 10, kOff + 10, kOff + 50, kOff + 30);
  e.editor.SetToolMode(CtrlCMEditorC::kSelect);
  e.Drag(kOff + 20, kOff + 20, kOff + 500, kOff + 25);
  EXPECT_EQ(e.Rect(0), (VRect{159, 15, 199, 35}));
  e.Drag(kOff + 170, kOff + 20, kOff + 100, kOff - 300);
  EXPECT_EQ(e.Rect(0), (VRect{89, 0, 129, 20}));
  EXPECT_EQ(e.editor.GetDragHandle(), -1);
}

TEST(CMEditorTest, ResizingOneAreaAndSeveral) {
  Editor e;
  e.editor.SetToolMode(CtrlCMEditorC::kRectangleTool);
  e.Drag(kOff + 10, kOff + 10, kOff + 50, kOff + 30);
  e.Drag(kOff + 100, kOff + 50, kOff + 120, kOff + 90);
  e.editor.SetToolMode(CtrlCMEditorC::kSelect);
  // Drawing selects the newest area, so the first must be selected alone before its own corner can
  // be dragged.
  e.editor.SelectOnly(0);
  // Handle 3 of one area is its bottom-right corner.
  e.Drag(kOff + 50, kOff + 30, kOff + 70, kOff + 40);
  EXPECT_EQ(e.Rect(0), (VRect{10, 10, 70, 40}));
  // Two areas: handle 5 is the bottom-right of their union, and both scale.
  e.editor.OnKey(CtrlCMEditorC::kKeyA, true);
  // The union runs from (10, 10) to (120, 90). Dragging its bottom from 90 to 50 halves the height
  // of 80, so each y becomes 10 + (y - 10) / 2: 40 gives 25, 50 gives 30 and 90 gives 50. The x
  // values stay.
  e.Drag(kOff + 120, kOff + 90, kOff + 120, kOff + 50);
  EXPECT_EQ(e.Rect(0), (VRect{10, 10, 70, 25}));
  EXPECT_EQ(e.Rect(1), (VRect{100, 30, 120, 50}));
}

TEST(CMEditorTest, HostAreasAndTheirActions) {
  std::vector<std::unique_ptr<CIEPartsSuperC>> parts;
  auto box = std::make_unique<CIEPartsAreaBoxC>(nullptr, nullptr);
  box->SetCorners({5, 5}, {20, 20});
  box->TakeSnapshot();
  auto circle = std::make_unique<CIEPartsAreaCircleC>(nullptr, nullptr);
  circle->SetCorners({50, 50}, {80, 80});
  circle->TakeSnapshot();
  // Taken before the parts are moved into the list. Moving a unique_ptr leaves the object where it
  // is, so these addresses still identify the areas inside the editor.
  ClickAreaInfoC* box_info = &box->GetInfo();
  ClickAreaInfoC* circle_info = &circle->GetInfo();
  parts.push_back(std::move(box));
  parts.push_back(std::move(circle));
  Editor e(std::move(parts));
  // Areas handed in with the picture report 1 here, those drawn in the control 0.
  EXPECT_EQ(e.editor.GetMarked(0), 1);
  EXPECT_EQ(e.editor.FindArea(circle_info), 1);
  ClickAreaInfoC stranger(1);
  EXPECT_EQ(e.editor.FindArea(&stranger), -1);
  EXPECT_EQ(e.editor.SelectArea(&stranger), -1);
  EXPECT_EQ(e.editor.IsAreaMarked(&stranger), 0);

  EXPECT_EQ(e.editor.SelectAt(kOff + 65, kOff + 65), 1);
  // The circle has its centre at (65, 65) and a radius of 15; (51, 51) is about 19.8 away. The
  // miss leaves the earlier selection in place, as the next check shows.
  EXPECT_EQ(e.editor.SelectAt(kOff + 51, kOff + 51), -1) << "outside the circle, inside its square";
  ClickAreaInfoC* selected = nullptr;
  EXPECT_EQ(e.editor.GetSelectedAreaInfo(&selected), 1);
  EXPECT_EQ(selected, circle_info);

  std::vector<CIEPartsSuperC*> list;
  e.editor.GetAreaInfos(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(box_info->GetRect(), (VRect{5, 5, 21, 21})) << "right and bottom one larger";

  EXPECT_TRUE(e.editor.DeleteArea(circle_info));
  EXPECT_FALSE(e.editor.DeleteArea(circle_info));
  EXPECT_EQ(e.editor.GetAreaCount(), 1);
  // The deleted circle was the selected area, so deleting it must also take it out of the
  // selection.
  EXPECT_TRUE(e.editor.GetSelection()->IsEmpty());
}

TEST(CMEditorTest, CircleOutlineFollowsItsStepRule) {
  CIEPartsAreaCircleC circle(nullptr, nullptr);
  circle.SetCorners({0, 0}, {100, 100});
  CIEPartsSuperC::OutlineList list;
  circle.GetOutlines(list);
  ASSERT_EQ(list.size(), 1u);
  const auto& pts = list[0]->GetPoints();
  // r = 50: the step shrinks from 45 by 5 while r^2 (1 - cos theta) reaches 8; theta(10) =
  // (10 pi + 90) / 180 keeps it above 8, so the step ends at 5: 72 points and the first again.
  EXPECT_EQ(pts.size(), 73u);
  EXPECT_EQ(pts.front(), pts.back());
  // The centre is (50, 50): 50 + 50 cos 0.5 = 93.9 and 50 + 50 sin 0.5 = 73.97, both cut down to
  // whole pixels, not rounded.
  EXPECT_EQ(pts[0], (VPoint{93, 73})) << "half a radian past the horizontal";
  int style;
  list[0]->GetStyle(&style, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(style, 3);
}

TEST(CMEditorTest, PaintsMaskedAreasOverThePicture) {
  vt_test::UseProjectFonts();
  vt_test::TempDir dir;
  // A green 200 x 100 picture.
  std::vector<std::uint8_t> bgrx(200 * 100 * 4);
  // Four bytes a pixel in the order blue, green, red, unused; only green is set.
  for (size_t i = 0; i < bgrx.size(); i += 4) bgrx[i + 1] = 200;
  const DibBytes dib = DibFromBgrx(200, 100, bgrx);
  const std::string path = vt_test::InternalPath(dir / "green.png");
  PngWriteParams params;
  params.path = path;
  params.dib = dib;
  ASSERT_TRUE(WritePngFromDIB(params));

  std::vector<std::unique_ptr<CIEPartsSuperC>> parts;
  auto box = std::make_unique<CIEPartsAreaBoxC>(nullptr, nullptr);
  box->SetCorners({10, 10}, {60, 50});
  box->TakeSnapshot();
  parts.push_back(std::move(box));
  Editor e(std::move(parts), 200, 100, 300, 200, path);
  ASSERT_TRUE(e.editor.Paint());
  const platform::gfx::Bitmap* b = e.editor.GetOffscreen().bitmap();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetPixel(5, 5), CtrlCMEditorC::kBackground) << "around the picture";
  EXPECT_EQ(b->GetPixel(kOff + 100, kOff + 80), RGB(0, 200, 0)) << "the picture";
  EXPECT_EQ(b->GetPixel(kOff - 2, kOff + 50), 0u) << "the picture's black frame";
  // Inside the area the pattern's white cells are white and its black cells show the picture.
  int white = 0, green = 0;
  // An 8 x 8 block well inside the area, clear of its outline. The sum of 64 proves that no third
  // colour occurs there.
  for (int y = kOff + 20; y < kOff + 28; ++y)
    for (int x = kOff + 20; x < kOff + 28; ++x) {
      const COLORREF c = b->GetPixel(x, y);
      white += c == 0xFFFFFF;
      green += c == RGB(0, 200, 0);
    }
  EXPECT_EQ(white + green, 64);
  EXPECT_GT(white, 0);
  EXPECT_GT(green, white);

  e.editor.SelectOnly(0);
  ASSERT_TRUE(e.editor.Paint());
  int blue = 0;
  // The same block again: equal counts mean that selecting recolours the white cells and leaves
  // the share of the picture that shows through unchanged.
  for (int y = kOff + 20; y < kOff + 28; ++y)
    for (int x = kOff + 20; x < kOff + 28; ++x) blue += b->GetPixel(x, y) == RGB(0, 0, 255);
  EXPECT_EQ(blue, white) << "a selected area's cells are blue";
}

}  // namespace
