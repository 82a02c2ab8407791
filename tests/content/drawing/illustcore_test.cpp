/*
 * Exercises the drawing as an ordered list of shapes, with the last one on top: making shapes step
 * by step, selecting, restacking, hit testing, dragging, copying, saving to bytes and painting. A
 * fake view records the change messages and the invalidated rectangles, so tests clear its lists
 * just before the step they watch. A new shape stays open until FinishOpenShape, and at most one
 * is open at a time. Clipboard tests install a local clipboard for the whole program and must
 * remove it before they end.
 */
#include "content/drawing/illustcore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "platform/gfx/bitmap.h"
#include "platform/text/cp932.h"
#include "tests/content/drawing/sdo_fakes.h"

namespace {

using vt_test::FakeLayout;
using vt_test::FakeView;

// The drawing is given the addresses of the view, layout and coordinates. It is declared last so
// that it is destroyed while they still exist.
struct Drawing {
  Drawing() {
    // The application environment is shared between tests, so the mode is set for each fixture and
    // does not depend on which test ran before.
    GetAppEnv().SetHandleMode(2);
    drawing.SetContext(&layout, &view, &coord);
    drawing.SetNotify(&view, UM_DRAWING_CHANGED);
  }
  // A finished shape of the kind over the two points, appended on top.
  SDORubberC* Add(int kind, VPoint a, VPoint b) {
    // The order matters: the style call gives the shape its kind, which is -1 until then, and the
    // start call makes both points, the second of which is then moved to b. Without the finish,
    // the next NewShape would throw this shape away.
    SDORubberC* s = drawing.NewShape();
    drawing.SetShapeStyle(s, kind, 1, 1, 0, 0, 0xFFFFFF, 0xFFFFFF, 0);
    drawing.StartShapePoints(s, a.x, a.y);
    drawing.MoveLastShapePoint(s, b.x, b.y);
    drawing.FinishOpenShape();
    return s;
  }
  // Returns positions counted from the bottom, in the order of the argument and not of the stack,
  // so a swap among the shapes shows in the result.
  std::vector<int> Positions(const std::vector<SDORubberC*>& shapes) const {
    std::vector<int> p;
    for (SDORubberC* s : shapes) p.push_back(drawing.IndexOfShape(s));
    return p;
  }
  FakeView view;
  FakeLayout layout;
  VCoordC coord;
  DIllustCoreC drawing;
};

TEST(DIllustCoreTest, NewShapeReplacesTheOpenOne) {
  Drawing d;
  SDORubberC* first = d.drawing.NewShape();
  d.view.messages.clear();
  SDORubberC* second = d.drawing.NewShape();
  EXPECT_EQ(d.drawing.GetShapeCount(), 1);
  EXPECT_EQ(d.drawing.GetShape(0), second);
  // The first is gone; its address is not asked for, as the second may have been given it.
  (void)first;
  EXPECT_EQ(d.view.messages, (std::vector<unsigned>{UM_DRAWING_CHANGED, UM_DRAWING_CHANGED}));
  EXPECT_EQ(d.drawing.GetShapeKind(second), -1);
  EXPECT_EQ(d.drawing.FindOpenShape(), second);
  // Finishing returns 1 when there was an open shape and 0 when there was none, so a second call
  // does no harm.
  EXPECT_EQ(d.drawing.FinishOpenShape(), 1);
  EXPECT_TRUE(d.drawing.HasNoOpenShape());
  EXPECT_EQ(d.drawing.FinishOpenShape(), 0);
}

// A shape of the right class that is not in the list must be turned away by every call here, with
// an empty rectangle, -1, 0 or an empty name as the answer. It reports to a view of its own, so an
// empty d.view.messages speaks for the drawing alone.
TEST(DIllustCoreTest, ForeignShapesChangeNothing) {
  Drawing d;
  d.Add(SDORubberC::kLine, {0, 0}, {10, 10});
  FakeView view;
  VCoordC coord;
  SDORubberC stranger(nullptr, &view, &coord);
  d.view.messages.clear();
  d.drawing.DeleteShape(&stranger);
  d.drawing.SetShapeStyle(&stranger, 3, 1, 1, 0, 0, 0, 0, 0);
  d.drawing.SelectShape(&stranger, true, true);
  EXPECT_EQ(d.drawing.GetShapeRect(&stranger), VRect{});
  EXPECT_EQ(d.drawing.GetShapeKind(&stranger), -1);
  EXPECT_EQ(d.drawing.MoveLastShapePoint(&stranger, 1, 1), 0);
  EXPECT_EQ(d.drawing.GetShapeName(&stranger), "");
  EXPECT_TRUE(d.view.messages.empty());
  EXPECT_EQ(d.drawing.GetShapeCount(), 1);
}

TEST(DIllustCoreTest, ExclusiveSelectionInvalidatesOnlyTheOthers) {
  Drawing d;
  SDORubberC* a = d.Add(SDORubberC::kRectangle, {0, 0}, {10, 10});
  SDORubberC* b = d.Add(SDORubberC::kRectangle, {100, 100}, {110, 110});
  d.drawing.SelectShape(a, false, false);
  d.drawing.SelectShape(b, false, false);
  d.view.invalidated.clear();
  d.view.messages.clear();
  // Shape b is selected already, so choosing it again needs no repaint. Only a changes: its area
  // is invalidated once with its handles and once without. A right edge below 100 shows that no
  // rectangle touches b.
  d.drawing.SelectShape(b, true, true);
  EXPECT_FALSE(d.drawing.IsShapeSelected(a));
  EXPECT_TRUE(d.drawing.IsShapeSelected(b));
  ASSERT_EQ(d.view.invalidated.size(), 2u) << "a before and after";
  for (const VRect& r : d.view.invalidated) EXPECT_LT(r.right, 100);
  EXPECT_TRUE(d.view.messages.empty()) << "selection does not notify";
}

TEST(DIllustCoreTest, RaiseAndLowerByTable) {
  // A scattered selection closes up into one block and keeps its own order. One step up moves its
  // top shape by one and gathers the others beneath it: {1, 5} becomes {5, 6}. One step down does
  // the same from the lowest shape: {2, 6} becomes {1, 2}. The full moves put the block at either
  // end of the stack.
  struct Case {
    const char* name;
    bool raise;
    bool one_step;
    std::vector<int> from;
    std::vector<int> to;
  } cases[] = {
      {"raise one step, scattered", true, true, {1, 5}, {5, 6}},
      {"raise one step, already on top", true, true, {6, 7}, {6, 7}},
      {"raise one step, contiguous block", true, true, {2, 3}, {3, 4}},
      {"bring to front", true, false, {0, 3}, {6, 7}},
      {"lower one step, scattered", false, true, {2, 6}, {1, 2}},
      {"send to back", false, false, {4, 7}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    std::vector<SDORubberC*> shapes;
    for (int i = 0; i < 8; ++i) shapes.push_back(d.Add(SDORubberC::kLine, {i, 0}, {i + 5, 5}));
    std::vector<SDORubberC*> moved;
    for (int p : c.from) moved.push_back(shapes[static_cast<size_t>(p)]);
    for (SDORubberC* s : moved) d.drawing.SelectShape(s, false, false);
    d.view.messages.clear();
    EXPECT_TRUE(c.raise ? d.drawing.RaiseSelection(c.one_step) : d.drawing.LowerSelection(c.one_step));
    EXPECT_EQ(d.Positions(moved), c.to);
    // One message goes out for the whole move, whatever the number of shapes, and also when the
    // block was on top already and nothing changed place.
    EXPECT_EQ(d.view.messages.size(), 1u);
    EXPECT_EQ(d.drawing.GetShapeCount(), 8);
  }
  Drawing empty;
  empty.Add(SDORubberC::kLine, {0, 0}, {1, 1});
  EXPECT_FALSE(empty.drawing.RaiseSelection(true)) << "nothing selected";
}

// The order must name each position from 0 to 2 exactly once. Anything else is refused before a
// shape moves, and an order that changes nothing also returns false. A successful call sends no
// message either, so telling the view is left to the caller.
TEST(DIllustCoreTest, ReorderTakesOnlyPermutations) {
  struct Case {
    const char* name;
    std::vector<int> order;
    bool result;
  } cases[] = {
      {"too short", {2, 1}, false},
      {"too long", {2, 1, 0, 3}, false},
      {"repeated position", {0, 0, 2}, false},
      {"position out of range", {0, 1, 3}, false},
      {"negative position", {-1, 1, 2}, false},
      {"unchanged order", {0, 1, 2}, false},
      {"reversed", {2, 1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    std::vector<SDORubberC*> s;
    for (int i = 0; i < 3; ++i) s.push_back(d.Add(SDORubberC::kLine, {i, 0}, {i, 9}));
    d.view.messages.clear();
    EXPECT_EQ(d.drawing.ReorderShapes(c.order), c.result);
    const std::vector<int> expected = c.result ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2};
    EXPECT_EQ(d.Positions(s), expected);
    EXPECT_TRUE(d.view.messages.empty());
  }
}

TEST(DIllustCoreTest, DisplayNamesCountTheKindBelow) {
  Drawing d;
  d.Add(SDORubberC::kLine, {0, 0}, {1, 1});
  d.Add(SDORubberC::kLine, {0, 0}, {2, 2});
  d.Add(SDORubberC::kLine, {0, 0}, {3, 3});
  d.Add(SDORubberC::kRectangle, {0, 0}, {4, 4});
  d.drawing.NewShape();  // still open: no name
  std::vector<std::string> names;
  // The number counts shapes of the same kind from the bottom up, and the first one goes without.
  // The rectangle lies above three lines but is the first of its kind, so it has no number.
  d.drawing.GetShapeNames(names);
  const std::string line = platform::text::Sjis("線分");
  EXPECT_EQ(names, (std::vector<std::string>{line, line + "2", line + "3",
                                             platform::text::Sjis("矩形"), ""}));
}

TEST(DIllustCoreTest, CreationWithTheMouse) {
  Drawing d;
  SDORubberC* poly = d.drawing.NewShape();
  d.drawing.SetShapeStyle(poly, SDORubberC::kPolyline, 1, 1, 0, 0, 0, 0, 0);
  d.drawing.StartShapePoints(poly, 10, 10);
  d.drawing.MoveLastShapePoint(poly, 50, 10);
  // AddShapeVertex fixes the moving last point where the click was and adds a new one under the
  // pointer. So (50, 10) becomes (60, 12), and a further point follows the mouse.
  EXPECT_EQ(d.drawing.AddShapeVertex(poly, 60, 12), SDORubberC::kPolyline);
  d.drawing.MoveLastShapePoint(poly, 80, 40);
  // The points are now (10, 10), (60, 12), (80, 40) and (80, 40) again. Taking the last one off
  // leaves the three that were meant.
  d.drawing.AddShapeVertex(poly, 80, 40);  // the double click's press
  d.drawing.RemoveLastShapePoint(poly);
  d.drawing.FinishOpenShape();
  std::vector<VPoint> points;
  d.drawing.GetShapePoints(poly, points);
  EXPECT_EQ(points, (std::vector<VPoint>{{10, 10}, {60, 12}, {80, 40}}));

  SDORubberC* rect = d.drawing.NewShape();
  d.drawing.SetShapeStyle(rect, SDORubberC::kRectangle, 1, 1, 0, 0, 0, 0, 0);
  d.drawing.StartShapePoints(rect, 5, 5);
  // The return value is the kind even when no vertex was added, so it cannot be used to tell
  // whether the shape grew.
  EXPECT_EQ(d.drawing.AddShapeVertex(rect, 30, 30), SDORubberC::kRectangle);
  EXPECT_EQ(rect->GetDefiningPoints().size(), 2u) << "only polylines and polygons take vertices";
}

TEST(DIllustCoreTest, SelectionBandAndHitTests) {
  Drawing d;
  SDORubberC* low = d.Add(SDORubberC::kRectangle, {0, 0}, {100, 100});
  SDORubberC* high = d.Add(SDORubberC::kEllipse, {50, 50}, {150, 150});
  SDORubberC* far = d.Add(SDORubberC::kLine, {300, 300}, {400, 300});
  EXPECT_EQ(d.drawing.HitTestShapes(75, 75), high) << "the top shape first";
  EXPECT_EQ(d.drawing.HitTestShapes(20, 20), low);
  EXPECT_EQ(d.drawing.HitTestShapes(250, 250), nullptr);
  DIllustCoreC::ShapeList list;
  EXPECT_TRUE(d.drawing.GetShapesInRect(40, 40, 80, 80, list));
  EXPECT_EQ(list, (DIllustCoreC::ShapeList{high, low}));
  // The line lies at y = 300 and the band ends at 298, so a near miss of two pixels still catches
  // it. The list is filled afresh: the two shapes of the call before are gone.
  EXPECT_TRUE(d.drawing.GetShapesInRect(350, 290, 360, 298, list));
  EXPECT_EQ(list, (DIllustCoreC::ShapeList{far}));
  EXPECT_FALSE(d.drawing.GetShapesInRect(200, 0, 250, 40, list));
}

TEST(DIllustCoreTest, DragsAndMovesNotifyOncePerShape) {
  Drawing d;
  SDORubberC* a = d.Add(SDORubberC::kRectangle, {0, 0}, {10, 10});
  SDORubberC* b = d.Add(SDORubberC::kRectangle, {20, 0}, {30, 10});
  d.Add(SDORubberC::kRectangle, {40, 0}, {50, 10});
  d.drawing.SelectShape(a, false, false);
  d.drawing.SelectShape(b, false, false);
  d.drawing.BeginShapeDrag(a, 5, 5, SDORubberC::kDragMove, -1);
  d.drawing.BeginShapeDrag(b, 5, 5, SDORubberC::kDragMove, -1);
  d.view.messages.clear();
  // The drag is measured from where it began: from (5, 5) to (8, 9) is 3 right and 4 down, which
  // takes b from {20, 0, 30, 10} to {23, 4, 33, 14}. The result is the number of shapes moved.
  EXPECT_EQ(d.drawing.DragShapes(1, 8, 9, 0), 2);
  EXPECT_EQ(d.view.messages.size(), 2u);
  EXPECT_EQ(d.drawing.GetShapeRect(b), (VRect{23, 4, 33, 14}));
  d.view.messages.clear();
  // With 0 as the first argument the move takes in all three shapes, including the one that is not
  // selected.
  EXPECT_EQ(d.drawing.MoveShapes(0, 1, 1), 3);
  EXPECT_EQ(d.view.messages.size(), 3u);
}

TEST(DIllustCoreTest, CopyAndPasteThroughTheClipboard) {
  MemoryClipboardC clipboard;
  SetProgramClipboard(&clipboard);
  Drawing d;
  SDORubberC* a = d.Add(SDORubberC::kRectangle, {20, 40}, {60, 80});
  SDORubberC* b = d.Add(SDORubberC::kLine, {30, 30}, {90, 50});
  d.Add(SDORubberC::kEllipse, {0, 0}, {5, 5});
  ByteArrayC held;
  EXPECT_FALSE(d.drawing.CopySelection()) << "nothing selected";
  EXPECT_FALSE(clipboard.GetData(kIllustClipboardFormat, held)) << "the clipboard is left alone";

  d.drawing.SelectShape(a, false, false);
  d.drawing.SelectShape(b, false, false);
  ASSERT_TRUE(d.drawing.CopySelection());
  ASSERT_TRUE(clipboard.GetData(kIllustClipboardFormat, held));
  std::int64_t cursor = 0;
  std::int32_t left, top, count, length;
  // The block starts with four big-endian numbers of 4 bytes: left, top, shape count and the
  // length of the records after these 16 bytes. The corner is that of the box around both shapes:
  // left 20 comes from the rectangle, top 30 from the line.
  held.GetBigEndian(4, cursor, left);
  held.GetBigEndian(4, cursor, top);
  held.GetBigEndian(4, cursor, count);
  held.GetBigEndian(4, cursor, length);
  EXPECT_EQ((std::vector<int>{left, top, count}), (std::vector<int>{20, 30, 2}));
  EXPECT_EQ(length, held.GetSize() - 16);

  Drawing target;
  SDORubberC* old = target.Add(SDORubberC::kLine, {0, 0}, {1, 1});
  target.drawing.SelectShape(old, false, false);
  ASSERT_TRUE(target.drawing.PasteAt(100, 50));
  ASSERT_EQ(target.drawing.GetShapeCount(), 3);
  EXPECT_FALSE(target.drawing.IsShapeSelected(old));
  // The paste shifts everything by the new corner less the stored one: 100 - 20 = 80 right and 50
  // - 30 = 20 down. So {20, 40, 60, 80} lands at {100, 60, 140, 100}.
  EXPECT_EQ(target.drawing.GetShapeRect(target.drawing.GetShape(1)), (VRect{100, 60, 140, 100}));
  EXPECT_EQ(target.drawing.GetShapeRect(target.drawing.GetShape(2)), (VRect{110, 50, 170, 70}));
  EXPECT_TRUE(target.drawing.IsShapeSelected(target.drawing.GetShape(1)));
  EXPECT_TRUE(target.drawing.IsShapeSelected(target.drawing.GetShape(2)));

  ASSERT_TRUE(d.drawing.CutSelection());
  EXPECT_EQ(d.drawing.GetShapeCount(), 1);
  // The clipboard is a local object, and the program-wide pointer to it must not outlive it.
  SetProgramClipboard(nullptr);
}

TEST(DIllustCoreTest, ClipboardCornerIsCappedAndDamagedBlocksAreRefused) {
  Drawing d;
  SDORubberC* s = d.Add(SDORubberC::kRectangle, {70000, 80000}, {70010, 80010});
  d.drawing.SelectShape(s, false, false);
  ByteArrayC block;
  ASSERT_TRUE(d.drawing.BuildClipboardBlock(block));
  // Both 70000 and 80000 are capped at 65535, written as 00 00 FF FF. The expected string is given
  // its length because it holds zero bytes.
  EXPECT_EQ(block.ToBytes().substr(0, 8), std::string("\0\0\xFF\xFF\0\0\xFF\xFF", 8));

  const std::string good = block.ToBytes();
  // Copies the good block with only the count at bytes 8 to 11 and the record length at bytes 12
  // to 15 replaced, high byte first.
  auto with_header = [&](std::uint32_t count, std::uint32_t length) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) {
      b[8 + i] = static_cast<char>((count >> (24 - 8 * i)) & 0xFF);
      b[12 + i] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
    }
    return ByteArrayC(b);
  };
  const std::uint32_t records = static_cast<std::uint32_t>(good.size() - 16);
  struct Case {
    const char* name;
    ByteArrayC bytes;
    bool accepted;
  } cases[] = {
      {"the block as written", with_header(1, records), true},
      {"shorter than its header", ByteArrayC(good.substr(0, 12)), false},
      {"record length beyond the block", with_header(1, records + 1), false},
      {"negative record length", with_header(1, 0xFFFFFFF0u), false},
      {"more shapes than the records hold", with_header(1000000, records), false},
      {"negative count", with_header(0x80000000u, records), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing target;
    EXPECT_EQ(target.drawing.PasteBlock(c.bytes, 0, 0), c.accepted);
    // A refused block must add nothing at all. The negative cases rely on the fields being read as
    // signed: 0xFFFFFFF0 is -16.
    EXPECT_EQ(target.drawing.GetShapeCount(), c.accepted ? 1 : 0);
  }
}

TEST(DIllustCoreTest, ByteFormRoundTripsEveryKind) {
  Drawing d;
  // The kinds from line to arc are numbered without gaps, eight in all. With the string added
  // below, that makes the nine shapes expected later.
  for (int kind = SDORubberC::kLine; kind <= SDORubberC::kArc; ++kind)
    d.Add(kind, {kind * 10, 5}, {kind * 10 + 40, 45});
  SDORubberC* text = d.Add(SDORubberC::kString, {5, 100}, {80, 120});
  ILLUST_TEXT_INFO info;
  info.text = "abc";
  info.lineHeight = 20;
  d.drawing.SetShapeTextInfo(text, &info);
  ByteArrayC first;
  d.drawing.SaveToBytes(first);

  Drawing copy;
  copy.Add(SDORubberC::kLine, {0, 0}, {1, 1});
  std::int64_t cursor = 0;
  copy.view.messages.clear();
  // Loading replaces the line that was there, moves the cursor past what it read and sends no
  // message.
  ASSERT_TRUE(copy.drawing.LoadFromBytes(cursor, first));
  EXPECT_EQ(cursor, first.GetSize());
  EXPECT_TRUE(copy.view.messages.empty());
  ByteArrayC second;
  copy.drawing.SaveToBytes(second);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(copy.drawing.LoadFromBytes(cursor, first)) << "the cursor at the end";
  EXPECT_EQ(copy.drawing.GetShapeCount(), 9) << "and nothing changed";

  // A count far beyond the data reads what is there.
  std::string damaged = first.ToBytes();
  // The count stands first with its high byte in front, so this makes it huge. Reading has to stop
  // when the data runs out, not when the count does.
  damaged[0] = '\x7F';
  cursor = 0;
  ASSERT_TRUE(copy.drawing.LoadFromBytes(cursor, ByteArrayC(damaged)));
  EXPECT_LE(copy.drawing.GetShapeCount(), 10);
}

TEST(DIllustCoreTest, DrawAllPaintsWithoutHandlesAtTheOrigin) {
  Drawing d;
  d.coord.SetOrigin(30, 30);
  SDORubberC* s = d.Add(SDORubberC::kRectangle, {10, 10}, {40, 30});
  d.drawing.SetShapeStyle(s, SDORubberC::kRectangle, 1, 1, 0, 1, RGB(0, 0, 255), 0, 0);
  d.drawing.SelectShape(s, false, false);
  auto bitmap = platform::gfx::Bitmap::Create(60, 60);
  ASSERT_TRUE(bitmap);
  bitmap->Fill(0xFFFFFF);
  platform::gfx::Dc dc(bitmap.get());
  EXPECT_EQ(d.drawing.DrawAll(&dc), 1);
  // With the origin of (30, 30) applied, the shape would not be painted at its own coordinates.
  // Blue at (20, 20) shows that painting sets the origin aside for the time being.
  EXPECT_EQ(bitmap->GetPixel(20, 20), RGB(0, 0, 255)) << "at the drawing's own origin";
  EXPECT_EQ(bitmap->GetPixel(10 - 2, 10 - 2), 0xFFFFFFu) << "no handles";
  EXPECT_EQ(d.coord.GetOrigin(), (VPoint{30, 30})) << "the origin is put back";
  EXPECT_EQ(s->GetOutputFlag(), 0);
}

}  // namespace
