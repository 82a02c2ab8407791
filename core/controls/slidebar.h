// The rules of the program's own horizontal slider: its geometry (groove and thumb), the value a
// point stands for, what a click, a drag and the arrow keys do to the position, and the text its
// buddy control shows. The wx window in gui/ feeds it events and paints what it says.
//
// A slider too narrow to have a groove, or one without a step, takes no value from a point: a
// click or drag then changes nothing instead of dividing by zero.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

class SlideBarModelC {
 public:
  // The groove's margin on each side and the thumb's size, in pixels.
  static constexpr int kMargin = 10;
  static constexpr int kThumbWidth = 8;
  static constexpr int kThumbHeight = 14;

  // The arrow keys the slider takes.
  enum class Key { Left, Right, Up, Down };

  // Copies the ticks (ascending preferred values) and stores the range, the step and the buddy's
  // control id (0 = none).
  void SetScale(const std::vector<unsigned>& ticks, int minimum, int maximum, int step, int buddy);
  // Stores the value as it is: no limiting (a thumb outside the groove is drawn where it falls).
  void SetPos(int value) { pos_ = value; }
  int GetPos() const { return pos_; }
  int minimum() const { return min_; }
  int maximum() const { return max_; }
  int step() const { return step_; }
  int buddy() const { return buddy_; }
  const std::vector<unsigned>& ticks() const { return ticks_; }
  bool dragging() const { return dragX_ >= 0; }

  // The groove in a client area of `width` x `height`: x from left + 10 to right - 10, y from the
  // middle - 1 to the middle + 1. Its width is 0 or less for a slider of 20 pixels or fewer.
  static VRect Groove(int width, int height);
  // The thumb's rectangle; false (no thumb) while the minimum is not below the maximum.
  bool Thumb(int width, int height, VRect& thumb) const;
  // The value at x: the nearest multiple of the step, limited to the range. False (no value)
  // without a groove, without a step or with an empty range.
  bool ValueFromPoint(int x, int width, int& value) const;

  // A left-button press at (x, y): ends a drag; on the thumb starts one; beside it moves one step
  // towards the point (only with a step of at least 1). True when the position changed.
  bool Press(int x, int y, int width, int height);
  // A mouse move while dragging takes the value at x; true when the position changed.
  bool Drag(int x, int width);
  // Releasing the button while dragging takes the value at x and ends the drag.
  bool Release(int x, int width);
  // An arrow key: one step, or the neighbour of the nearest tick when there are ticks, limited to
  // the range. True when the position changed.
  bool PressKey(Key key);

  // The buddy control's text for a position.
  static std::string BuddyText(int pos);

 private:
  bool MoveTo(int value);

  int min_ = 0;
  int max_ = 0;
  int pos_ = 0;
  int step_ = 0;
  int buddy_ = 0;
  std::vector<unsigned> ticks_;
  int dragX_ = -1;
  int dragY_ = -1;
};
