// What the screen design objects (selection objects, frame outlines, drawing shapes) need of the
// screen view that shows them and of the frame layout they belong to. The screen view and the
// layouts live in later layers and implement these; tests implement them with recording fakes.
#pragma once

#include <cstdint>
#include <string>

#include "core/gdicache.h"
#include "core/winmsg.h"
#include "platform/gfx/dc.h"
#include "platform/types.h"

class SDOSuperC;
class SDOTrackerC;

// The view that lists, paints and hit-tests the screen design objects.
class SDOViewI {
 public:
  virtual ~SDOViewI() = default;
  // Adds an object to the view's object list 0 (display) or 1 (printing); other lists are ignored.
  virtual void AddToList(SDOSuperC* object, int list) = 0;
  virtual void RemoveFromList(SDOSuperC* object, int list) = 0;
  // Marks an area of the view's window (device pixels) for repainting.
  virtual void InvalidateRect(const VRect& area, bool erase) = 0;
  // Makes the cursor the class cursor of the view's window.
  virtual void SetClassCursor(const EditorCursor& cursor) = 0;
  // 0 frame editing, 1 drawing-frame editing.
  virtual bool IsEditMode(int mode) const = 0;
  // The view's selection tracker, made on first use.
  virtual SDOTrackerC* GetTracker() = 0;
  // Whether screens are being printed, and whether the printed pages show their backgrounds.
  virtual bool IsPrinting() const = 0;
  virtual bool PrintsBackground() const = 0;
  // Whether the Shift key is held during the mouse or key event being handled.
  virtual bool IsShiftDown() const = 0;
  // The document the in-place text editor is editing; null when none is open.
  virtual const void* GetEditedDocument() const = 0;
  // Paints the background of the view's screen page (colour or picture) into the rectangle.
  virtual void DrawPageBackground(platform::gfx::Dc& dc, const VRect& rect) = 0;
};

// The frame layout a screen design object belongs to.
class SDOLayoutI {
 public:
  virtual ~SDOLayoutI() = default;
  // The frame's kind (-1 the page itself, 0 text, 1 drawing, 2 answer column, 3 picture, ...);
  // -1 without a frame.
  virtual int GetFrameKind() const = 0;
  // The answer type of an answer frame; -1 without one.
  virtual int GetAnswerType() const = 0;
  // The frame's minimum width and height; 0x80000000 in a component means no minimum.
  virtual VSize GetMinSize() const = 0;
  // The natural size of a picture frame's image; (0, 0) without one.
  virtual VSize GetImageSize() const = 0;
  // The frame's object file (internal path); "" for kinds without one.
  virtual std::string GetFileName() const = 0;
  // Whether the object file was found when the outline last looked, and where it records that.
  virtual int GetFileExists() const = 0;
  virtual void SetFileExists(int exists) = 0;
  // The frame's transparency flag and colour for transparent picture previews.
  virtual void GetBackground(int& transparent, COLORREF& colour) const = 0;
  // Moves each edge of the frame outward by the amount given (negative: inward).
  virtual void ResizeFrameBy(SDOViewI* view, int left, int top, int right, int bottom) = 0;
  // The layout's reaction to a double click on its selected outline.
  virtual void OnDoubleClick(SDOViewI* view, int x, int y) = 0;
  // Draws a text frame's rich text or an answer frame's content in the frame's device rectangle.
  virtual void DrawTextContent(platform::gfx::Dc& dc) = 0;
  virtual void DrawAnswerContent(platform::gfx::Dc& dc) = 0;
  // The text frame's document, compared with the one the in-place editor edits.
  virtual const void* GetFrameDocument() const = 0;
  // The frame's position among its parent's children (-1 without a frame), and the object's
  // index among the layout's objects (a drawing's shapes follow the layout's own objects);
  // -1 when it is not one of them.
  virtual int GetFramePosition() const = 0;
  virtual int GetObjectIndex(const SDOSuperC* object) const = 0;
};
