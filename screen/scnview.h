// What the screen document model asks of the screen view that edits a screen, and of the live web
// views that show web-area frames inside it. The screen view and the hosted browser live in GUI
// layers and implement these; tests implement them with recording fakes.
#pragma once

#include <memory>
#include <string>

#include "content/drawing/sdohost.h"
#include "core/bytearray.h"

class DScnLayoutC;
class SDOSuperC;
class VCoordC;
struct FRAME_HINT_BASE;

// The screen view.
class VScreenC : public SDOViewI {
 public:
  // Mode 0 with sub-mode 0 (create at the next press) or 1 (create with a dragged rectangle) and a
  // hint: the view takes the hint, dropping the one it held. A null hint with those sub-modes, or
  // the mode and sub-mode already in force, changes nothing.
  virtual void SetEditMode(int mode, int sub_mode, std::unique_ptr<FRAME_HINT_BASE> hint) = 0;
  // The current drawing tool, 0-9.
  virtual int GetDrawTool() const = 0;
  virtual void SetDrawTool(int tool) = 0;
  virtual void ResetDragState() = 0;
  virtual void EndMouseCapture() = 0;
  // Makes the object the selected one.
  virtual void SelectObject(SDOSuperC* object) = 0;
  // Opens the in-place editor over a text frame's layout; closes it; ends and commits it.
  virtual void BeginTextEdit(DScnLayoutC* layout) = 0;
  virtual void EndTextEdit() = 0;
  virtual void FinishTextEdit() = 0;
  // Takes the frame's layout out of the view (selection, editors) and deletes the frame and its
  // layout from the screen.
  virtual void RemoveLayout(DScnLayoutC* layout) = 0;
  // Re-creates a frame with its layout from an insert or delete snapshot (stacking index, left,
  // top, then the frame record) at its old place; the new layout, null when it cannot.
  virtual DScnLayoutC* RecreateLayoutFromBytes(const ByteArrayC& bytes) = 0;
  // The screen clipboard: copies the selected frames, pastes frames.
  virtual void CopyFrames() = 0;
  virtual void PasteFrames() = 0;
  // Repaints the whole view, erasing the background first or not.
  virtual void InvalidateView(bool erase) = 0;
  // Recomputes the view's scroll sizes after the page's extent changed.
  virtual void UpdateScrollSizes() = 0;
  // The view's display coordinates (the level the screen's frames hang from); null for a view
  // that has none yet.
  virtual VCoordC* GetDisplayCoordinates() { return nullptr; }
  // The size of the view's drawing area in device pixels.
  virtual VSize GetClientSize() const { return {}; }
  // The window that owns the boxes and dialogs the view's editing opens.
  virtual void* GetOwnerWindow() { return nullptr; }
  // Whether the Alt key is held during the mouse event being handled.
  virtual bool IsAltDown() const { return false; }
  // How far the view is scrolled, in device pixels: child windows placed over frames are moved
  // back by it.
  virtual VPoint GetScrollPosition() const { return {}; }
};

// The live view of a web-area frame: a child window of the screen view that shows the frame's
// page. It only displays; the mouse goes to the screen view.
class WebAreaLiveViewI {
 public:
  virtual ~WebAreaLiveViewI() = default;
  // Starts loading the address; false when refused.
  virtual bool Navigate(const std::string& address) = 0;
  // The body's scroll bar and border, kept and applied again after every load.
  virtual void SetBodyStyle(int scroll, int border) = 0;
  // Gives the body's margins without a value the value "0px".
  virtual void ClearBodyMargins() = 0;
  // Puts the window on top of its siblings without activating, moving or sizing it.
  virtual void RaiseToTop() = 0;
  // Moves and sizes the window (device pixels of the screen view's drawing area) and repaints it.
  virtual void Place(const VRect& rect) = 0;
};
