// The layout of the message box whose two buttons carry texts chosen by the caller: a pure function
// of the measured extents of the message and the two labels, the controls' starting sizes and the
// dialog's client size. The box measures with its own fonts and applies what this returns.
#pragma once

#include "platform/types.h"

struct MSGBOX_LAYOUT_INPUT {
  VSize textExtent;    // the message, line breaks honoured
  VSize okExtent;      // the OK button's label
  VSize cancelExtent;  // the cancel button's label
  VSize okSize;        // the buttons' sizes before the layout
  VSize cancelSize;
  VSize clientSize;    // the dialog's client size before the layout
};

struct MSGBOX_LAYOUT {
  VRect text;    // client coordinates after the layout
  VRect ok;
  VRect cancel;
  VSize clientSize;  // the client size that fits the controls with a margin of about 10 pixels
};

// The message takes its extent plus 20 each way; a button grows to its label plus 20 wide and 12
// high but never shrinks. The buttons stand right-aligned on one row below the message, cancel
// last, 10 pixels apart; everything is shifted 10 pixels right and down.
MSGBOX_LAYOUT LayOutMessageBox(const MSGBOX_LAYOUT_INPUT& input);
