/*
 * Computes scroll positions, print zoom and print origin from plain numbers, and compares document
 * keys. A scroll code first gives a target that may lie outside the content. Moving by a distance
 * is a separate step, and only that step holds the position in range and changes the view's state.
 */
#include "core/viewscroll.h"

#include <algorithm>

#include "core/strutil.h"

namespace {

int StepByCode(int code, int value, int position, int page, int end) {
  switch (code) {
    case SB_LINEUP: return value - kViewScrollLine;
    case SB_LINEDOWN: return value + kViewScrollLine;
    case SB_PAGEUP: return value - page;
    case SB_PAGEDOWN: return value + page;
    case SB_THUMBTRACK: return position;
    case SB_TOP: return 0;
    // This is the full content extent, one page beyond the last valid position, so the result
    // still has to be held.
    case SB_BOTTOM: return end;
    default: return value;
  }
}

int Hold(int value, int largest) { return std::min(std::max(value, 0), largest); }

}  // namespace

VPoint ScrollCodeTarget(int code, int position, const VPoint& current, const VRect& contentRect,
                        const VSize& page) {
  VPoint target;
  // The low byte carries the horizontal code and the next byte the vertical one, so one call can
  // move both ways.
  target.x = StepByCode(code & 0xFF, current.x, position, page.cx, contentRect.right - contentRect.left);
  // A vertical code of 8 or more (the end of a scroll, or none) leaves the row alone.
  if ((code & 0xFFFF) > 0x7FF)
    target.y = current.y;
  else
    target.y = StepByCode((code >> 8) & 0xFF, current.y, position, page.cy,
                          contentRect.bottom - contentRect.top);
  return target;
}

bool ScrollViewBy(ViewScrollState& state, int dx, int dy) {
  // Content smaller than the page gives 0, which pins the position there. With content 500, page
  // 300 and position 190, a dx of 16 stops at 200.
  const int largestX = std::max(state.content.cx - state.page.cx, 0);
  const int largestY = std::max(state.content.cy - state.page.cy, 0);
  const VPoint target{Hold(state.position.x + dx, largestX), Hold(state.position.y + dy, largestY)};
  if (target == state.position) return false;
  state.position = target;
  return true;
}

// Multiplying first keeps part notches: a delta of 60 gives 8, while 7 gives 0.
int WheelScrollAmount(int wheelDelta) { return wheelDelta * kViewScrollLine / 120; }

int FlowchartPrintZoom(int printableWidth, int printableHeight, const VRect& content, int leftMargin) {
  const int width = content.right + leftMargin - content.left;
  const int height = content.bottom - content.top;
  int zoomX = width > 0 ? printableWidth * 100 / width : 100;
  int zoomY = height > 0 ? printableHeight * 100 / height : 100;
  // Content 2000 wide with the margin on 1000 printable gives 50; at 10000 wide the ratio 10 is
  // raised to 25, and the content is then wider than the printable area.
  zoomX = std::clamp(zoomX, 25, 200);
  zoomY = std::clamp(zoomY, 25, 200);
  return std::min(zoomX, zoomY);
}

VPoint PrintOrigin(int leftMargin, int topMargin, const VSize& physicalOffset, const VRect& content) {
  // With margin 100, offset 30 and content starting at 20, the origin is 50, so the content's edge
  // lands at 70.
  return {std::max(leftMargin - physicalOffset.cx, 0) - content.left,
          std::max(topMargin - physicalOffset.cy, 0) - content.top};
}

bool ViewKeyMatches(const char* key, const std::string& documentKey) {
  return key != nullptr && EqualsNoCaseMb(key, documentKey);
}
