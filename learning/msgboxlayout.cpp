/*
 * Places a message above two buttons from measured sizes alone, first against the origin and then
 * shifted to the margin.
 */
#include "learning/msgboxlayout.h"

#include <algorithm>

MSGBOX_LAYOUT LayOutMessageBox(const MSGBOX_LAYOUT_INPUT& in) {
  const VSize text{in.textExtent.cx + 20, in.textExtent.cy + 20};
  const VSize ok{std::max(in.okSize.cx, in.okExtent.cx + 20), std::max(in.okSize.cy, in.okExtent.cy + 12)};
  const VSize cancel{std::max(in.cancelSize.cx, in.cancelExtent.cx + 20),
                     std::max(in.cancelSize.cy, in.cancelExtent.cy + 12)};
  const int width = std::max(text.cx, ok.cx + cancel.cx + 10);
  const int height = text.cy + ok.cy + 10;
  const int buttons_top = height - cancel.cy;

  MSGBOX_LAYOUT out;
  out.text = {0, 0, width, text.cy};
  out.cancel = {width - cancel.cx, buttons_top, width, buttons_top + cancel.cy};
  // Measured from the cancel button's left edge, so that rectangle has to be set first.
  out.ok = {out.cancel.left - 10 - ok.cx, buttons_top, out.cancel.left - 10, buttons_top + ok.cy};
  for (VRect* r : {&out.text, &out.ok, &out.cancel}) r->Offset(10, 10);
  // The window grows (or shrinks) by the same amount on both sides of each axis.
  const int half_x = (width - in.clientSize.cx + 21) / 2;
  // 21 is both margins plus 1 against the loss in halving: a height of 100 in a client of 50 gives
  // 71 / 2 = 35, hence 120.
  const int half_y = (height - in.clientSize.cy + 21) / 2;
  out.clientSize = {in.clientSize.cx + 2 * half_x, in.clientSize.cy + 2 * half_y};
  return out;
}
