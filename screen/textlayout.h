// DScnLayoutTextC: the editing handle of a text frame in the screen view. It keeps the frame's
// outline and wrap width in step with the rich text, hands the text to the view's in-place editor
// and takes it back (bringing the object files of the text's links into the course), applies
// format and line-gap commands and the frame-coordinates dialog as undoable steps, opens the
// screen's properties, paints the text into the outline and serves the view's find and replace.
// The frame-coordinates dialog is an interface here; the window layer installs a maker of it.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/bytearray.h"
#include "platform/types.h"
#include "platform/ui/message_ui.h"
#include "screen/scnlayout.h"

class CtrlStrEditorC;
class DocDataC;
class DScnFrameTextC;

// The frame-coordinates dialog ("詳細"): left, top, right and bottom of a frame in logical units.
class DlgEditFrameRectC {
 public:
  virtual ~DlgEditFrameRectC() = default;
  virtual void SetData(const VRect& rect) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // The edited values, read after OK.
  virtual VRect GetData() const = 0;
};

// Makes the frame-coordinates dialog; without a maker installed the dialog counts as cancelled.
using FrameRectDialogMaker = std::function<std::unique_ptr<DlgEditFrameRectC>()>;
// Installs `maker` (an empty function removes it) and returns the one before.
FrameRectDialogMaker SetFrameRectDialogMaker(FrameRectDialogMaker maker);
// One frame-coordinates dialog from the installed maker; null without one.
std::unique_ptr<DlgEditFrameRectC> MakeFrameRectDialog();

class DScnLayoutTextC : public DScnLayoutC {
 public:
  DScnLayoutTextC(VScreenC* view, DScnFrameTextC* frame, VCoordC* coordinates);

  // ---- The operation table ---------------------------------------------------------------------

  // A copy of the document's default format.
  void GetFontInfo(FONT_INFO& out) const override;
  // The document's line gap, 0-4.
  int GetLineGap() const override;
  // The base outline, then the wrap width (the view rectangle's width, its height for vertical
  // text; the text laid out again when it changed) and the outline's fill from the format.
  void UpdateOutline(VScreenC* view) override;
  // Both start in-place editing in the view; Activate then selects the layout.
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  void Activate(VScreenC* view, SDOSuperC* object) override;
  // The screen's properties through the screen's document: with this frame and flag 0 when the
  // text has answer-click links, else without a frame and flag 1. False without a view.
  bool EditProperties(VScreenC* view) override;
  // The frame-coordinates dialog as one properties step; Cancel records nothing.
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  // A format command as one text-format step: the masked fields to the default format.
  void SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) override;
  // A line-gap command as one text-format step; the current gap records nothing.
  void SetLineGap(VScreenC* view, int gap) override;
  // Ends the view's in-place editing; nothing without a view.
  void EndEdit(VScreenC* view) override;

  // ---- SDOLayoutI ------------------------------------------------------------------------------

  void DrawTextContent(platform::gfx::Dc& dc) override { DrawText(dc); }
  const void* GetFrameDocument() const override;

  // ---- The text layout's own operations --------------------------------------------------------

  // The view opens its editor: the editor gets a copy of the document with the view rectangle's
  // width and height.
  void BeginEditText(VScreenC* view, CtrlStrEditorC& editor);
  // The view closes its editor: the edited text comes back into the frame, the object files of
  // its links are brought into the course, the click-area flag and the screen's answer data follow
  // the links, and the outline is updated.
  void EndEditText(VScreenC* view, CtrlStrEditorC& editor);
  // Paints the text into the frame's device rectangle.
  void DrawText(platform::gfx::Dc& dc);
  // Replaces `bytes` with the frame's record (empty without a frame).
  void WriteFrameRecord(ByteArrayC& bytes) const;
  // True when the plain text contains `search` (with case only when `match_case`).
  bool FindText(const std::string& search, bool match_case) const;
  // Finds (after the selection with `from_caret`) and, with a replacement, replaces the text; a
  // replacement with a view is one content step. True when the text was found.
  bool ReplaceText(const std::string& search, bool match_case, const std::string* replacement, bool from_caret,
                   VScreenC* view);

 private:
  DScnFrameTextC* TextFrame() const;
  DocDataC* Document() const;
  // The wrap width the frame's rectangle gives: its device width, or height for vertical text.
  int WrapWidthFor(const DocDataC& document) const;
};
