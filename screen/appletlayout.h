// DScnLayoutAppletC: the editing handle of a Java applet frame in the screen view. It labels the
// frame's outline, opens the screen's properties (the answer sheet of this frame when it carries
// answer click areas), and runs the applet dialog as one undoable properties step.
#pragma once

#include "core/bytearray.h"
#include "screen/scnlayout.h"

class DScnFrameAppletC;

class DScnLayoutAppletC : public DScnLayoutC {
 public:
  DScnLayoutAppletC(VScreenC* view, DScnFrameAppletC* frame, VCoordC* coordinates);

  // The base outline, unfilled, with the label "Javaｱﾌﾟﾚｯﾄ" and the frame's number.
  void UpdateOutline(VScreenC* view) override;
  // The screen's properties.
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  // The screen's properties through the screen's document: with this frame and flag 0 when it has
  // answer click areas, else without a frame and flag 1. False without a view or a document.
  bool EditProperties(VScreenC* view) override;
  // The applet dialog as one properties step; a cancelled or unchanged dialog records nothing.
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  // Replaces `bytes` with the frame's record (empty without a frame).
  void WriteFrameRecord(ByteArrayC& bytes) const;
};
