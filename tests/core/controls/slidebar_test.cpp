// The slider's rules: steps and drags over the text-size range, the arrow keys over preferred
// values, positions stored as given, the buddy text, and sliders that have no value to give.
#include "core/controls/slidebar.h"

#include <gtest/gtest.h>

namespace {

// The groove's middle, x = 100 at this width, stands for (80 + 720) / 2 = 400, the value expected
// of the drag to the middle.
constexpr int kWidth = 200;
constexpr int kHeight = 24;

// Range 80 to 720 in steps of 5. Without ticks the arrow keys move by the step; with ticks they
// move between the listed values.
SlideBarModelC TextSizeSlider(int pos, std::vector<unsigned> ticks = {}) {
  SlideBarModelC slider;
  slider.SetScale(ticks, 80, 720, 5, 0);
  slider.SetPos(pos);
  return slider;
}

// Presses are aimed from the thumb's real place, so the cases don't depend on how a position is
// turned into pixels.
int ThumbCentre(const SlideBarModelC& slider, int width = kWidth) {
  VRect thumb;
  EXPECT_TRUE(slider.Thumb(width, kHeight, thumb));
  return (thumb.left + thumb.right) / 2;
}

// A click beside the thumb goes to a step boundary instead of adding the step: from 103 a click on
// the left gives 100, not 98. A drag takes its value from the point and is limited to the range.
TEST(SlideBar, ClicksBesideTheThumbStepAndDragsFollowThePoint) {
  struct Case {
    const char* name;
    int start;
    int press_offset;  // from the thumb's centre; 0 presses the thumb
    // Only -1 means no drag. Another negative value is a point left of the slider, such as the
    // -100 that must end at 80.
    int drag_to;       // -1: no drag
    int expected;
  } cases[] = {
      {"click right of the thumb at 105", 105, 30, -1, 110},
      {"click left of the thumb at 105", 105, -30, -1, 100},
      {"click right at the maximum stays", 720, 30, -1, 720},
      {"click left at the minimum stays", 80, -30, -1, 80},
      {"click left between steps goes to the step below", 103, -30, -1, 100},
      {"drag to the far right", 105, 0, kWidth + 50, 720},
      {"drag to the far left", 400, 0, -100, 80},
      {"drag to the groove's middle", 105, 0, kWidth / 2, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideBarModelC slider = TextSizeSlider(c.start);
    const int x = ThumbCentre(slider) + c.press_offset;
    slider.Press(x, kHeight / 2, kWidth, kHeight);
    // A press beside the thumb moves the position at once and starts no drag; a press on the thumb
    // starts one.
    EXPECT_EQ(slider.dragging(), c.press_offset == 0);
    if (c.drag_to != -1) {
      slider.Drag(c.drag_to, kWidth);
      slider.Release(c.drag_to, kWidth);
      EXPECT_FALSE(slider.dragging());
    }
    EXPECT_EQ(slider.GetPos(), c.expected);
  }
}

// From 103 the nearest tick is 105, two away, so Up gives 110 and Down gives 100. At 85 the ticks
// 80 and 90 are equally near; the first one, 80, is taken, and Up therefore gives 90.
TEST(SlideBar, ArrowKeysStepOrMoveToTheNeighbourOfTheNearestTick) {
  const std::vector<unsigned> ticks = {80, 90, 100, 105, 110};
  struct Case {
    const char* name;
    std::vector<unsigned> ticks;
    int start;
    SlideBarModelC::Key key;
    int expected;
  } cases[] = {
      {"up after the nearest tick", ticks, 103, SlideBarModelC::Key::Up, 110},
      {"right like up", ticks, 103, SlideBarModelC::Key::Right, 110},
      {"down before the nearest tick", ticks, 103, SlideBarModelC::Key::Down, 100},
      {"left like down", ticks, 103, SlideBarModelC::Key::Left, 100},
      {"up stops at the last tick", ticks, 110, SlideBarModelC::Key::Up, 110},
      {"down stops at the first tick", ticks, 80, SlideBarModelC::Key::Down, 80},
      {"tie takes the first tick", ticks, 85, SlideBarModelC::Key::Up, 90},
      {"without ticks one step up", {}, 103, SlideBarModelC::Key::Up, 108},
      {"without ticks one step down", {}, 103, SlideBarModelC::Key::Down, 98},
      {"without ticks limited to the maximum", {}, 718, SlideBarModelC::Key::Up, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideBarModelC slider = TextSizeSlider(c.start, c.ticks);
    // The return value tells whether the position changed, so a key pressed at an end of the range
    // or of the ticks returns false.
    EXPECT_EQ(slider.PressKey(c.key), c.expected != c.start);
    EXPECT_EQ(slider.GetPos(), c.expected);
  }
}

// SetPos does not limit its argument. With 1000 in a range that ends at 720 the thumb's centre
// lies beyond the groove's right end, kWidth - kMargin.
TEST(SlideBar, SetPosStoresAValueOutsideTheRangeAndTheThumbFollowsIt) {
  SlideBarModelC slider = TextSizeSlider(1000);
  EXPECT_EQ(slider.GetPos(), 1000);
  VRect thumb;
  ASSERT_TRUE(slider.Thumb(kWidth, kHeight, thumb));
  EXPECT_GT((thumb.left + thumb.right) / 2, kWidth - SlideBarModelC::kMargin);
  slider.SetPos(-5);
  EXPECT_EQ(slider.GetPos(), -5);
}

// With minimum and maximum both 10 there is no scale to place a thumb on: Thumb reports false, and
// a press changes nothing.
TEST(SlideBar, NoThumbWithoutARange) {
  SlideBarModelC slider;
  slider.SetScale({}, 10, 10, 1, 0);
  VRect thumb;
  EXPECT_FALSE(slider.Thumb(kWidth, kHeight, thumb));
  EXPECT_FALSE(slider.Press(50, kHeight / 2, kWidth, kHeight));
}

TEST(SlideBar, BuddyTextIsTheDecimalPosition) {
  EXPECT_EQ(SlideBarModelC::BuddyText(105), "105");
  EXPECT_EQ(SlideBarModelC::BuddyText(-7), "-7");
}

// A slider with no groove or no step used to divide by zero on a click or a drag.
TEST(SlideBar, ANarrowSliderOrAZeroStepChangesNothing) {
  struct Case {
    const char* name;
    int width;
    int step;
  } cases[] = {
      {"20 pixels wide", 20, 5},
      {"5 pixels wide", 5, 5},
      {"step 0", kWidth, 0},
      {"negative step", kWidth, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideBarModelC slider;
    slider.SetScale({}, 80, 720, c.step, 0);
    slider.SetPos(105);
    int value = 0;
    // False means that the point gives no value, either because the groove has no length or
    // because the step is not positive.
    EXPECT_FALSE(slider.ValueFromPoint(c.width, c.width, value));
    // The points cover the left edge, the middle, the last pixel and a place beyond the slider, so
    // presses on and beside the thumb are both tried.
    for (int x : {0, c.width / 2, c.width - 1, c.width + 40}) {
      slider.Press(x, kHeight / 2, c.width, kHeight);
      slider.Drag(x + 3, c.width);
      slider.Release(x + 7, c.width);
      EXPECT_EQ(slider.GetPos(), 105);
    }
    // Start a drag on the thumb itself and move.
    VRect thumb;
    // Even a slider 5 pixels wide has a thumb, so a drag can begin there; Drag and Release must
    // then report no change.
    ASSERT_TRUE(slider.Thumb(c.width, kHeight, thumb));
    slider.Press((thumb.left + thumb.right) / 2, kHeight / 2, c.width, kHeight);
    EXPECT_TRUE(slider.dragging());
    EXPECT_FALSE(slider.Drag(c.width + 100, c.width));
    EXPECT_FALSE(slider.Release(c.width + 100, c.width));
    EXPECT_EQ(slider.GetPos(), 105);
  }
}

}  // namespace
