// What a screen's frame tree asks of the screen object that owns its root: the screen's id, the
// modified mark, the page size, fitting the root to the view, the stacking-order dialog, the
// screen's undo history and the numbering of new frames. The screen document implements it;
// tests use a stand-in.
#pragma once

#include <string>

#include "platform/types.h"

class DScnLayoutC;
class DScnUndoRedoC;
class VScreenC;

class DScnBaseC {
 public:
  virtual ~DScnBaseC() = default;
  // A copy of the screen's object id.
  virtual std::string GetScreenId() const = 0;
  // Marks the screen, its page and its document modified.
  virtual void MarkModified() = 0;
  // The smallest page extent: the document's page width and height (800 x 600 by default).
  virtual VSize GetPageSize() const = 0;
  // Sizes the root frame to cover the view's visible area and the page.
  virtual void FitRootFrame(VScreenC* view) = 0;
  // Runs the stacking-order dialog for the layout's frame; true when the order changed.
  virtual bool ShowOrderDialog(VScreenC* view, DScnLayoutC* layout) = 0;
  // The screen's undo history; null before the screen was opened.
  virtual DScnUndoRedoC* GetUndoRedo() = 0;
  // The next frame number: 1, 2, ... in creation order, never reused while the screen is open.
  virtual int TakeFrameSerial() = 0;
};
