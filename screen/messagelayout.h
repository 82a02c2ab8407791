// The editing handles of the message frame (DScnLayoutMessC) and the password frame
// (DScnLayoutPassC) in the screen view. Apart from labelling the outline they forward: format
// commands to the frame's text format (one text-format step each, none when nothing was
// selected), the properties command to the screen's properties through the view, and for the
// message frame the frame-coordinates dialog as one properties step. A password frame has no
// details to edit, so double-clicking it does nothing.
#pragma once

#include "core/bytearray.h"
#include "screen/scnlayout.h"

class DScnFrameMessC;
class DScnFramePassC;

class DScnLayoutMessC : public DScnLayoutC {
 public:
  DScnLayoutMessC(VScreenC* view, DScnFrameMessC* frame, VCoordC* coordinates);

  // The frame's text format.
  void GetFontInfo(FONT_INFO& out) const override;
  // The base outline, unfilled, labelled "ﾒｯｾｰｼﾞ領域".
  void UpdateOutline(VScreenC* view) override;
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  // Asks the view to open the screen's properties for this frame with the value 1.
  bool EditProperties(VScreenC* view) override;
  // The frame-coordinates dialog as one properties step; Cancel records nothing.
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  // The masked fields into the frame's format as one text-format step.
  void SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) override;
  // Replaces `bytes` with the frame's record (empty without a frame).
  void WriteFrameRecord(ByteArrayC& bytes) const;

 private:
  DScnFrameMessC* MessageFrame() const;
};

class DScnLayoutPassC : public DScnLayoutC {
 public:
  DScnLayoutPassC(VScreenC* view, DScnFramePassC* frame, VCoordC* coordinates);

  void GetFontInfo(FONT_INFO& out) const override;
  // The base outline, unfilled, labelled "ﾊﾟｽﾜｰﾄﾞ領域".
  void UpdateOutline(VScreenC* view) override;
  // Nothing: the frame has no details to edit.
  void OnLButtonDblClk(VScreenC* view, int x, int y) override {}
  void EditDetails(VScreenC* view, SDOSuperC* object) override {}
  // Asks the view to open the screen's properties for this frame with the value 0.
  bool EditProperties(VScreenC* view) override;
  // The masked fields into the frame's format as one text-format step; the frame then fits its
  // caption again.
  void SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) override;

 private:
  DScnFramePassC* PasswordFrame() const;
};
