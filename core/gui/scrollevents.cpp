/*
 * Turns a wx scroll-bar event type into one SB_ code, which VViewBaseC::OnBarScroll packs into the
 * byte for that bar's direction.
 */
#include "core/gui/scrollevents.h"

#include "core/viewscroll.h"

int ScrollCodeOf(const wxEventType type) {
  // wx assigns event type values at run time, so they cannot be switch case labels.
  if (type == wxEVT_SCROLL_LINEUP) return SB_LINEUP;
  if (type == wxEVT_SCROLL_LINEDOWN) return SB_LINEDOWN;
  if (type == wxEVT_SCROLL_PAGEUP) return SB_PAGEUP;
  if (type == wxEVT_SCROLL_PAGEDOWN) return SB_PAGEDOWN;
  if (type == wxEVT_SCROLL_THUMBRELEASE) return SB_THUMBPOSITION;
  if (type == wxEVT_SCROLL_THUMBTRACK) return SB_THUMBTRACK;
  if (type == wxEVT_SCROLL_TOP) return SB_TOP;
  if (type == wxEVT_SCROLL_BOTTOM) return SB_BOTTOM;
  if (type == wxEVT_SCROLL_CHANGED) return SB_ENDSCROLL;
  return SB_NONE;
}
