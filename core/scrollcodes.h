// Scroll-bar request codes, as the views and editors take them from their scroll bars. A view's
// scroll code carries the horizontal one in its low byte and the vertical one in its high byte;
// SB_NONE leaves that direction alone.
#pragma once

enum : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
  SB_NONE = 0xFF,
};
