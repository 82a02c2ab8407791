// The screen design objects that the screen view draws over the page and hit-tests: the base
// (SDOSuperC), the outline of a frame layout (SDOFrameC, sdoframe.h), the selection tracker
// (SDOTrackerC, sdotracker.h) and the shapes of a drawing (SDORubberC, sdorubber.h). All
// rectangles and points of an object are logical units of its coordinate system; handles, their
// hit tests and grid snapping work in device pixels of the view.
#pragma once

#include "content/drawing/polyobj.h"
#include "content/drawing/sdohost.h"
#include "core/vcoord.h"
#include "platform/gfx/dc.h"

class SDOSuperC : public PolyObjC {
 public:
  // Kind codes answered by IsKind.
  enum : int { kKindFrame = 0, kKindTracker = 3, kKindShape = 4 };

  // Layout, view and coordinate system are borrowed; every flag starts at 0.
  SDOSuperC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord);
  // An attached object is invalidated and taken out of the view's list first.
  ~SDOSuperC() override;

  // Whether n is the object's kind code; the base answers true for every n.
  virtual bool IsKind(int kind) const { return true; }
  virtual bool IntersectsRect(const VRect& rect) const { return HitTestRect(rect); }
  virtual int HitTest(int x, int y) const { return HitTestPoint(x, y) ? 1 : 0; }
  // Draws the polygon, or with the outline flag its bounding rectangle as an inverted frame.
  virtual void Draw(platform::gfx::Dc* dc, int flag);
  // Invalidates the device rectangle of the bounds widened by the handle size plus 3 pixels.
  virtual void Invalidate();
  // Makes the arrow the view's cursor.
  virtual void SetCursor(int x, int y);
  // Sets the cursor for a point over the object; the base answers 0 and changes nothing.
  virtual int OnSetCursor(int x, int y) { return 0; }

  // Enters the object in the view's list named by its coordinate system's flag word, or takes it
  // out.
  void Attach();
  void Detach();
  // Draws the outline alone (no fill), as the view does after each layout's last object.
  void DrawOutline(platform::gfx::Dc* dc);
  // The frame's position in its parent and the object's index in its layout; true when both are
  // 0 or more.
  bool GetPaintOrder(int& frame_position, int& object_index) const;

  SDOLayoutI* GetLayout() const { return layout_; }
  SDOViewI* GetView() const { return view_; }
  int IsAttached() const { return attached_; }
  int IsTracked() const { return tracked_; }
  void SetTracked(int on) { tracked_ = on; }
  int GetOutlineFlag() const { return outline_; }
  void SetOutlineFlag(int on) { outline_ = on; }
  void SetDoubleOutline(int on) { double_outline_ = on; }
  int GetExpandedOutline() const { return expanded_outline_; }
  void SetExpandedOutline(int on) { expanded_outline_ = on; }

 protected:
  // The handle size of the settings in pixels.
  static int HandleSize();
  // Makes cursor `index` of the cursor table the view's class cursor; false when it is missing.
  bool SetViewCursor(int index) const;

  SDOLayoutI* layout_;
  SDOViewI* view_;
  int attached_ = 0;
  int tracked_ = 0;
  int outline_ = 0;
  int double_outline_ = 0;
  int expanded_outline_ = 0;
};
