/*
 * Drives SDOTrackerC over one frame outline. SetTarget shows the tracker and picks its handle mode
 * from the layout, SetDragStart fixes a point and a handle number (-1 for the body), and each
 * DragTo moves or resizes the target, with the changes recorded by the fake layout. DragTo returns
 * whether anything changed. Snapping and handle size come from application-wide settings, so each
 * test sets them through an EditorSettings object before it builds the tracker.
 */
#include "content/drawing/sdotracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/drawing/sdoframe.h"
#include "core/appenv.h"
#include "tests/content/drawing/sdo_fakes.h"

namespace {

using vt_test::FakeLayout;
using vt_test::FakeView;

// Grid and handle size of the settings for one test, put back afterwards.
class EditorSettings {
 public:
  EditorSettings(bool grid, int gx, int gy, int handle_mode) {
    EditProfileC* p = GetAppEnv().GetEditProfile();
    p->GetBarFlags(&grid_, &a_, &b_, &c_, &d_);
    p->GetGrid(&gx_, &gy_, &colour_);
    mode_ = p->GetHandleMode();
    p->SetBarFlags(grid, a_, b_, c_, d_);
    p->SetGrid(gx, gy, colour_);
    p->SetHandleMode(handle_mode);
  }
  ~EditorSettings() {
    // Runs on an early return from a failed ASSERT as well, so the changed settings do not reach
    // the next test.
    EditProfileC* p = GetAppEnv().GetEditProfile();
    p->SetBarFlags(grid_, a_, b_, c_, d_);
    p->SetGrid(gx_, gy_, colour_);
    p->SetHandleMode(mode_);
  }

 private:
  bool grid_, a_, b_, c_, d_;
  int gx_, gy_, mode_;
  COLORREF colour_;
};

// A frame outline on `frame` in a coordinate system at the view's origin, tracked.
struct Tracked {
  explicit Tracked(VRect frame, int kind = 0) {
    layout.frame_kind = kind;
    layout.frame = frame;
    outline = std::make_unique<SDOFrameC>(&layout, &view, &coord);
    outline->SetOutlineFlag(1);
    outline->SetRectangle(frame.left, frame.top, frame.right, frame.bottom);
    layout.outline = outline.get();
    tracker = std::make_unique<SDOTrackerC>(nullptr, &view, nullptr);
    tracker->SetTarget(outline.get());
  }
  // Members are destroyed in reverse order: the tracker first, then the outline it targets, and
  // last the objects the outline was given.
  FakeView view;
  FakeLayout layout;
  VCoordC coord;
  std::unique_ptr<SDOFrameC> outline;
  std::unique_ptr<SDOTrackerC> tracker;
};

TEST(SDOTrackerTest, HandleModeFollowsTheFrameKind) {
  struct Case {
    const char* name;
    int kind;
    int answer_type;
    int mode;
  } cases[] = {
      {"text", 0, -1, SDOTrackerC::kEightHandles},
      {"picture", 3, -1, SDOTrackerC::kEightHandles},
      {"sound", 6, -1, SDOTrackerC::kOutlineOnly},
      {"password", 9, -1, SDOTrackerC::kOutlineOnly},
      {"answer sized by its font", 2, 5, SDOTrackerC::kOutlineOnly},
      {"answer with radio buttons", 2, 0, SDOTrackerC::kEightHandles},
  };
  EditorSettings settings(false, 10, 10, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeView view;
    FakeLayout layout;
    layout.frame_kind = c.kind;
    layout.answer_type = c.answer_type;
    VCoordC coord;
    SDOFrameC outline(&layout, &view, &coord);
    outline.SetRectangle(10, 10, 50, 40);
    SDOTrackerC tracker(nullptr, &view, nullptr);
    tracker.SetTarget(&outline);
    EXPECT_EQ(tracker.GetHandleMode(), c.mode);
    EXPECT_EQ(tracker.GetState(), SDOTrackerC::kShowing);
    EXPECT_TRUE(outline.IsTracked());
    EXPECT_EQ(tracker.GetHandlePoints().size(), c.mode == SDOTrackerC::kEightHandles ? 8u : 0u);
    // 99 is no handle number, so the -1 checked below must have been written by the call.
    int handle = 99;
    EXPECT_TRUE(tracker.HitTestHandle(20, 20, handle));
    EXPECT_EQ(handle, -1) << "the body can always be moved";
    tracker.SetTarget(nullptr);
    EXPECT_FALSE(outline.IsTracked());
    EXPECT_FALSE(tracker.IsActive());
  }
}

TEST(SDOTrackerTest, HandleRectanglesSitOutsideTheFrame) {
  struct Case {
    int handle_mode;
    int size;
  } cases[] = {{1, 3}, {2, 5}, {3, 7}, {0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle_mode);
    EditorSettings settings(false, 10, 10, c.handle_mode);
    Tracked t({10, 20, 110, 80});
    std::vector<VRect> rects;
    t.tracker->GetHandleRects(rects);
    ASSERT_EQ(rects.size(), 8u);
    // For size 5, h is 2, and the handle at (10, 20) becomes {6, 16, 11, 21}. The push by h leaves
    // it outside the frame, overlapping the corner by one row and one column.
    const int s = c.size, h = s / 2;
    // Top-left: centred on (10, 20), pushed up and left by h.
    EXPECT_EQ(rects[0], (VRect{10 - h - h, 20 - h - h, 10 + s - h - h, 20 + s - h - h}));
    // Right-middle: pushed right only.
    EXPECT_EQ(rects[3], (VRect{110 - h + h, 50 - h, 110 + s - h + h, 50 + s - h}));
    // Bottom-middle: pushed down only.
    EXPECT_EQ(rects[5], (VRect{60 - h, 80 - h + h, 60 + s - h, 80 + s - h + h}));
    for (size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE(i);
      int handle = -5;
      const VRect& r = rects[i];
      // HitTestHandle is also true for the body, so the index has to be compared too.
      ASSERT_TRUE(t.tracker->HitTestHandle(r.left, r.top, handle));
      EXPECT_EQ(handle, static_cast<int>(i));
    }
  }
}

TEST(SDOTrackerTest, CursorsOverHandlesAndBody) {
  EditorSettings settings(false, 10, 10, 2);
  Tracked t({10, 10, 110, 110});
  std::vector<VRect> rects;
  t.tracker->GetHandleRects(rects);
  // Handles run clockwise from the top-left, so i and i + 4 lie opposite each other and share a
  // cursor.
  const int expected[8] = {EditorCursor::kSizeNWSE, EditorCursor::kSizeNS, EditorCursor::kSizeNESW,
                           EditorCursor::kSizeWE,   EditorCursor::kSizeNWSE, EditorCursor::kSizeNS,
                           EditorCursor::kSizeNESW, EditorCursor::kSizeWE};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    t.tracker->SetCursor(rects[i].left, rects[i].top);
    EXPECT_EQ(t.view.cursor.id, expected[i]);
  }
  t.tracker->SetCursor(60, 60);
  EXPECT_EQ(t.view.cursor.id, EditorCursor::kSizeAll);
  t.tracker->SetCursor(300, 300);
  EXPECT_EQ(t.view.cursor.id, EditorCursor::kArrow);
  t.tracker->Lock();
  t.tracker->SetCursor(60, 60);
  EXPECT_EQ(t.view.cursor.id, EditorCursor::kArrow) << "a locked tracker shows the arrow";
}

TEST(SDOTrackerTest, MovesSnapToTheGridAndKeepTheirRemainder) {
  EditorSettings settings(true, 10, 10, 2);
  Tracked t({20, 20, 60, 50});
  t.tracker->SetDragStart(30, 30, -1);
  // The left edge would go to 23 and the top to 22, which both round back to 20. With no change,
  // DragTo returns false and leaves the layout alone.
  EXPECT_FALSE(t.tracker->DragTo(33, 32, 1)) << "snapped back to where it was";
  EXPECT_TRUE(t.layout.resizes.empty());
  EXPECT_TRUE(t.tracker->DragTo(37, 30, 1));
  EXPECT_EQ(t.tracker->GetBoundRect(), (VRect{30, 20, 70, 50}));
  ASSERT_EQ(t.layout.resizes.size(), 1u);
  // Each number tells how far that edge moves outwards: the left edge goes 10 inwards and the
  // right one 10 outwards, so the width stays.
  EXPECT_EQ(t.layout.resizes[0], (VRect{-10, 0, 10, 0}));
  // The last drag point moved by the applied 10, so the next step measures from there.
  EXPECT_TRUE(t.tracker->DragTo(47, 30, 1));
  EXPECT_EQ(t.tracker->GetBoundRect(), (VRect{40, 20, 80, 50}));
  // Without snapping (Alt held) moves are exact.
  EXPECT_TRUE(t.tracker->DragTo(53, 31, 0));
  // The drag point is at (50, 30) after two steps of 10, so (53, 31) adds exactly 3 and 1.
  EXPECT_EQ(t.tracker->GetBoundRect(), (VRect{43, 21, 83, 51}));
}

TEST(SDOTrackerTest, ResizesSnapAndRespectTheMinimum) {
  EditorSettings settings(true, 10, 10, 2);
  {
    SCOPED_TRACE("bottom edge dragged above the top with a minimum height");
    Tracked t({20, 20, 60, 60});
    t.layout.min_size = {SDOTrackerC::kNoMinimum, 15};
    t.tracker->SetDragStart(40, 60, 5);
    EXPECT_TRUE(t.tracker->DragTo(40, 0, 0));
    EXPECT_EQ(t.tracker->GetBoundRect(), (VRect{20, 20, 60, 40})) << "20 + 15, snapped up";
  }
  {
    SCOPED_TRACE("bottom edge dragged above the top without a minimum");
    Tracked t({20, 20, 60, 60});
    t.tracker->SetDragStart(40, 60, 5);
    EXPECT_TRUE(t.tracker->DragTo(40, 0, 0));
    // The bottom edge has passed the top one, so the two trade places and the stored rectangle
    // stays in order, with 0 above 20.
    EXPECT_EQ(t.layout.frame, (VRect{20, 0, 60, 20}));
    EXPECT_EQ(t.tracker->GetDraggedHandle(), 5) << "the handle keeps its number";
  }
  {
    SCOPED_TRACE("edges snap away from the opposite edge, snapping on or off");
    Tracked t({20, 20, 60, 60});
    t.tracker->SetDragStart(60, 40, 3);
    // 71 goes up to 80 and, below, 9 goes down to 0: an edge rounds so that the frame grows. The
    // last argument of DragTo frees moves from the grid but not resizes.
    EXPECT_TRUE(t.tracker->DragTo(71, 40, 0));
    EXPECT_EQ(t.tracker->GetBoundRect().right, 80);
    t.tracker->SetDragStart(20, 40, 7);
    EXPECT_TRUE(t.tracker->DragTo(9, 40, 0));
    EXPECT_EQ(t.tracker->GetBoundRect().left, 0);
  }
  {
    SCOPED_TRACE("a target without handles is only moved");
    Tracked t({20, 20, 60, 60}, 6);
    // Kind 6 has an outline without handles, so a drag by handle 4 has nothing to resize and is
    // refused.
    t.tracker->SetDragStart(60, 60, 4);
    EXPECT_FALSE(t.tracker->DragTo(90, 90, 0));
  }
}

TEST(SDOTrackerTest, ShiftResizeOfAPictureKeepsItsAspect) {
  EditorSettings settings(false, 10, 10, 2);
  Tracked t({0, 0, 100, 50}, 3);
  t.layout.image_size = {200, 100};
  t.view.shift = true;
  t.tracker->SetDragStart(100, 50, 4);
  // Against the 200 x 100 picture the point asks for 160 / 200 = 0.8 across and 60 / 100 = 0.6
  // down; 0.6 gives 120 x 60.
  EXPECT_TRUE(t.tracker->DragTo(160, 60, 0));
  EXPECT_EQ(t.tracker->GetBoundRect(), (VRect{0, 0, 120, 60})) << "the smaller scale wins";
  // Dragged across the opposite corner, handle 4 turns into handle 0.
  t.tracker->SetDragStart(120, 60, 4);
  EXPECT_TRUE(t.tracker->DragTo(-40, -20, 0));
  // The frame has turned over around its fixed corner (0, 0), so the corner under the pointer is
  // now the top-left one.
  EXPECT_EQ(t.tracker->GetDraggedHandle(), 0);
  EXPECT_EQ(t.tracker->GetBoundRect(), (VRect{-40, -20, 0, 0}));
}

TEST(SDOTrackerTest, ShiftResizeWithoutANaturalSizeResizesAsUsual) {
  EditorSettings settings(false, 10, 10, 2);
  Tracked t({0, 0, 100, 50}, 3);
  // A size of zero has no aspect ratio to keep, so Shift has no effect and both edges follow the
  // pointer.
  t.layout.image_size = {0, 0};  // the picture's file is missing
  t.view.shift = true;
  t.tracker->SetDragStart(100, 50, 4);
  EXPECT_TRUE(t.tracker->DragTo(130, 70, 0));
  EXPECT_EQ(t.tracker->GetBoundRect(), (VRect{0, 0, 130, 70}));
}

TEST(SDOTrackerTest, LockHideAndDoubleClick) {
  EditorSettings settings(false, 10, 10, 2);
  Tracked t({10, 10, 50, 50});
  t.tracker->Lock();
  EXPECT_TRUE(t.tracker->IsLocked());
  t.tracker->SetDragStart(20, 20, -1);
  EXPECT_FALSE(t.tracker->DragTo(40, 40, 0)) << "a locked tracker does not drag";
  t.tracker->Unlock();
  EXPECT_TRUE(t.tracker->IsShowingHandles());
  t.tracker->DoubleClick(15, 16);
  ASSERT_EQ(t.layout.double_clicks.size(), 1u);
  EXPECT_EQ(t.layout.double_clicks[0], (VPoint{15, 16}));
  // Hiding untracks the outline and stops hit tests although the target is kept, so a non-null
  // GetTarget does not mean that the tracker is active; IsActive tells that.
  t.tracker->Hide();
  EXPECT_FALSE(t.tracker->IsActive());
  EXPECT_EQ(t.tracker->GetTarget(), t.outline.get()) << "hiding keeps the target";
  EXPECT_FALSE(t.outline->IsTracked());
  int handle;
  EXPECT_FALSE(t.tracker->HitTestHandle(20, 20, handle));
}

TEST(SDOTrackerTest, SnappingRoundsAsAsked) {
  struct Case {
    bool grid;
    int gx;
    VPoint in;
    // Null rounds to the nearest grid point, a pointer to 1 rounds up and one to 0 rounds down: 14
    // becomes 10 and 15 becomes 20, but 11 goes up to 20 and 19 down to 10.
    const int* rx;
    VPoint out;
  };
  // These are variables because SnapToGrid takes the direction by pointer, separately for x and y.
  const int up = 1, down = 0;
  const Case cases[] = {
      {false, 10, {13, 17}, nullptr, {13, 17}},
      {true, 10, {14, 15}, nullptr, {10, 20}},
      {true, 10, {11, 11}, &up, {20, 20}},
      {true, 10, {19, 19}, &down, {10, 10}},
      {true, 0, {13, 17}, nullptr, {13, 17}},  // a width below 1 counts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
    EditorSettings settings(c.grid, c.gx, c.gx, 2);
    Tracked t({0, 0, 10, 10});
    EXPECT_EQ(t.tracker->SnapToGrid(c.in.x, c.in.y, c.rx, c.rx), c.out);
  }
}

}  // namespace
