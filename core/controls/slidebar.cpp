/*
 * Turns mouse and key events on a horizontal slider into a position, with the pixel geometry
 * worked out afresh from the size passed in. Press either arms a drag, kept in dragX_, or steps
 * the position; Drag and Release read a value from x and do nothing unless a drag is armed.
 * Position changes from events go through MoveTo, which reports only real changes.
 */
#include "core/controls/slidebar.h"

#include <algorithm>
#include <cstdlib>

void SlideBarModelC::SetScale(const std::vector<unsigned>& ticks, int minimum, int maximum, int step, int buddy) {
  ticks_ = ticks;
  min_ = minimum;
  max_ = maximum;
  step_ = step;
  buddy_ = buddy;
}

VRect SlideBarModelC::Groove(int width, int height) {
  const int middle = height / 2;
  return {kMargin, middle - 1, width - kMargin, middle + 1};
}

bool SlideBarModelC::Thumb(int width, int height, VRect& thumb) const {
  if (min_ >= max_) return false;
  const VRect groove = Groove(width, height);
  const long long span = static_cast<long long>(pos_ - min_) * (groove.right - groove.left);
  const int centre = groove.left + static_cast<int>(span / (max_ - min_));
  const int middle = height / 2;
  thumb = {centre - kThumbWidth / 2, middle - kThumbHeight / 2, centre + kThumbWidth / 2, middle + kThumbHeight / 2};
  return true;
}

bool SlideBarModelC::ValueFromPoint(int x, int width, int& value) const {
  const VRect groove = Groove(width, 0);
  const int grooveWidth = groove.right - groove.left;
  if (grooveWidth <= 0 || step_ <= 0 || min_ >= max_) return false;
  long long v = min_ + static_cast<long long>(x - groove.left) * (max_ - min_) / grooveWidth;
  // Multiples count from 0, not from the minimum: in a 200 pixel groove over 0 to 100 with step 5,
  // x = 75 gives 32, and (32 + 2) / 5 * 5 makes 30.
  v = (v + step_ / 2) / step_ * step_;
  value = static_cast<int>(std::clamp<long long>(v, min_, max_));
  return true;
}

bool SlideBarModelC::MoveTo(int value) {
  if (value == pos_) return false;
  pos_ = value;
  return true;
}

bool SlideBarModelC::Press(int x, int y, int width, int height) {
  dragX_ = dragY_ = -1;
  VRect thumb;
  if (!Thumb(width, height, thumb)) return false;
  if (x >= thumb.left && x < thumb.right && y >= thumb.top && y < thumb.bottom) {
    dragX_ = x;
    dragY_ = y;
    return false;
  }
  // A click beside the thumb of a slider without a groove has no side to step to.
  if (step_ < 1 || Groove(width, height).right - Groove(width, height).left <= 0) return false;
  const int centre = (thumb.left + thumb.right) / 2;
  // Steps land on marks counted from the minimum: with minimum 0 and step 5, position 7 goes right
  // to 10 or left to 5.
  if (x > centre) return MoveTo(std::min(max_, min_ + step_ * ((pos_ + step_ - min_) / step_)));
  return MoveTo(std::max(min_, min_ + step_ * ((pos_ - min_ - 1) / step_)));
}

bool SlideBarModelC::Drag(int x, int width) {
  int value = 0;
  if (!dragging() || !ValueFromPoint(x, width, value)) return false;
  return MoveTo(value);
}

bool SlideBarModelC::Release(int x, int width) {
  if (!dragging()) return false;
  // Drag works only while the drag is armed, so it must run before the reset.
  const bool changed = Drag(x, width);
  dragX_ = dragY_ = -1;
  return changed;
}

bool SlideBarModelC::PressKey(Key key) {
  const bool up = key == Key::Up || key == Key::Right;
  long long value = pos_;
  if (ticks_.empty()) {
    value += up ? step_ : -step_;
  } else {
    size_t nearest = 0;
    long long best = -1;
    for (size_t i = 0; i < ticks_.size(); ++i) {
      const long long distance = std::llabs(static_cast<long long>(ticks_[i]) - pos_);
      if (best < 0 || distance < best) {
        best = distance;
        nearest = i;
      }
    }
    // With ticks 10, 20, 30 and position 14 the nearest is 10, so up gives 20 and down gives 10.
    if (up) nearest = std::min(nearest + 1, ticks_.size() - 1);
    else if (nearest > 0) --nearest;
    value = ticks_[nearest];
  }
  if (min_ <= max_) value = std::clamp<long long>(value, min_, max_);
  return MoveTo(static_cast<int>(value));
}

std::string SlideBarModelC::BuddyText(int pos) { return std::to_string(pos); }
