// DScnLayoutTxFileC: the editing handle of a web-area frame in the screen view. It labels the
// outline, opens the screen's properties through the view, and runs the web-area dialog (file,
// border, scroll bar, rectangle) as one undoable properties step, bringing a chosen file's folder
// into the course first. The dialog is an interface here; the window layer installs its maker.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/bytearray.h"
#include "platform/types.h"
#include "platform/ui/message_ui.h"
#include "screen/scnlayout.h"

class DScnFrameTxFileC;

// The web-area dialog: the file (a full path or a URL), the border and scroll-bar flags and the
// frame's rectangle in logical units go in; after OK the edited ones come out.
class DlgPropInlineFrmC {
 public:
  virtual ~DlgPropInlineFrmC() = default;
  virtual void SetData(const std::string& file, int border, int scroll_bar, const VRect& rect) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetData(std::string& file, int& border, int& scroll_bar, VRect& rect) const = 0;
};

// Makes the web-area dialog for a mode (1: editing a frame) and the screen whose folder it starts
// in; without a maker, or when it gives null, the dialog counts as cancelled.
using WebAreaDialogMaker = std::function<std::unique_ptr<DlgPropInlineFrmC>(int mode, const std::string& screen_id)>;
// Installs `maker` (an empty function removes it) and returns the one before.
WebAreaDialogMaker SetWebAreaDialogMaker(WebAreaDialogMaker maker);

class DScnLayoutTxFileC : public DScnLayoutC {
 public:
  DScnLayoutTxFileC(VScreenC* view, DScnFrameTxFileC* frame, VCoordC* coordinates);

  // The base outline (its fill the frame's background) labelled "Web領域 %d".
  void UpdateOutline(VScreenC* view) override;
  // The web-area dialog.
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  // Asks the view to open the screen's properties for this frame with the value 1.
  bool EditProperties(VScreenC* view) override;
  // The web-area dialog as one properties step. A file (not a URL) is brought into the course:
  // a missing file or a declined folder copy drops the step and changes nothing. A file and flags
  // the dialog left as they were keep the frame's file; the rectangle is applied in every case.
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  // Replaces `bytes` with the frame's record (empty without a frame).
  void WriteFrameRecord(ByteArrayC& bytes) const;

 private:
  DScnFrameTxFileC* WebAreaFrame() const;
};
