// The system colours and metrics the shared controls draw with. The windows read them from the
// toolkit once, when a control is made; the plain code and its tests use the defaults below,
// which are the classic desktop colours.
#pragma once

#include "platform/types.h"

struct CtrlColoursC {
  COLORREF windowText = RGB(0, 0, 0);
  COLORREF window = RGB(255, 255, 255);
  COLORREF highlight = RGB(0, 0, 128);
  COLORREF highlightText = RGB(255, 255, 255);
  COLORREF buttonFace = RGB(192, 192, 192);
  COLORREF buttonShadow = RGB(128, 128, 128);
  COLORREF buttonHighlight = RGB(255, 255, 255);
  COLORREF light3d = RGB(223, 223, 223);
  COLORREF grayText = RGB(128, 128, 128);
};
