// The arithmetic of the editing views' frame of work, kept apart from the windows so that it can
// be checked on its own: scrolling by scroll-bar codes and the mouse wheel, the print zoom and
// origin, and the matching of the document key that view messages (core/winmsg.h) carry.
#pragma once

#include <string>

#include "core/scrollcodes.h"
#include "platform/types.h"

// One scroll line in pixels.
constexpr int kViewScrollLine = 16;

// The scroll state of a view, in pixels.
struct ViewScrollState {
  VPoint position;  // top-left corner of the client area within the content
  VSize page;       // client width and height
  VSize content;    // content width and height
};

// The position a scroll code asks for, before it is held inside the content: `position` serves
// the thumb-track codes, `contentRect` the end codes.
VPoint ScrollCodeTarget(int code, int position, const VPoint& current, const VRect& contentRect,
                        const VSize& page);

// Moves the position by (dx, dy), held to 0 .. content - page in each direction. False, with
// `state` unchanged, when the position would not move.
bool ScrollViewBy(ViewScrollState& state, int dx, int dy);

// The pixels one wheel turn scrolls up (negative: down): 16 per notch of 120, truncating.
int WheelScrollAmount(int wheelDelta);

// The print zoom of a flowchart: the ratios of the printable size to the content (the width
// counting the left margin), each held to 25..200 per cent; the smaller one wins. A content
// dimension of 0 or less gives 100 for that direction.
int FlowchartPrintZoom(int printableWidth, int printableHeight, const VRect& content, int leftMargin);

// The print origin in logical units: the margins less the printer's unprintable offsets (never
// below 0), moved so that the content's top-left corner lands there.
VPoint PrintOrigin(int leftMargin, int topMargin, const VSize& physicalOffset, const VRect& content);

// True when a message's key names this view's document: the same text without regard to letter
// case. A null key names no document.
bool ViewKeyMatches(const char* key, const std::string& documentKey);
