// The selection tracker of the screen view: follows one target (a layout's outline), shows its
// eight handles and turns drags and arrow keys into moves and resizes of the target's frame.
#pragma once

#include <vector>

#include "content/drawing/sdosuper.h"

class SDOTrackerC : public SDOSuperC {
 public:
  enum : int { kIdle = 0, kShowing = 1, kLocked = 2 };
  enum : int { kNoMode = 0, kEightHandles = 1, kOutlineOnly = 3 };
  // No minimum in a component of a layout's minimum size.
  static constexpr int kNoMinimum = static_cast<int>(0x80000000u);

  SDOTrackerC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord);

  bool IsKind(int kind) const override { return kind == kKindTracker; }
  // The tracked rectangle.
  VRect GetBoundRect() const override { return tracked_rect_; }
  // Handles in state 1; an inverted frame in state 2 and for targets without handles.
  void Draw(platform::gfx::Dc* dc, int flag) override;
  // Size-all over the body, the sizing arrows over the handles, else the arrow.
  void SetCursor(int x, int y) override;

  // Drops the target and every handle: idle.
  void Reset();
  bool IsActive() const { return state_ != kIdle; }
  bool IsShowingHandles() const { return state_ == kShowing; }
  bool IsLocked() const { return state_ == kLocked; }
  SDOSuperC* GetTarget() const { return target_; }
  int GetState() const { return state_; }
  int GetHandleMode() const { return handle_mode_; }
  const std::vector<VPoint>& GetHandlePoints() const { return handles_; }
  int GetDraggedHandle() const { return dragged_handle_; }

  // Follows another object (null: none, idle).
  void SetTarget(SDOSuperC* object);
  void Lock();
  void Unlock();
  void Hide();
  // Idle, no rectangle, no handles; the target is kept but no longer tracked.
  void ClearHandles();
  // The handle (0 to 7) or the body (-1) at a logical point; false without a hit.
  bool HitTestHandle(int x, int y, int& handle) const;
  // The device rectangles of the handles.
  void GetHandleRects(std::vector<VRect>& rects) const;
  void SetDragStart(int x, int y, int handle);
  void ClearDragStart() { drag_started_ = 0; }
  // Moves or resizes the target's frame by a logical offset; true when the frame changed.
  bool DragBy(int dx, int dy, int snap);
  bool DragTo(int x, int y, int snap);
  void DoubleClick(int x, int y);
  // Re-reads the target's rectangle and rebuilds the handles.
  void UpdateFromTarget();
  // The point snapped to the grid when the grid is on: nearest without a flag, up with a
  // non-zero flag, down with a zero flag.
  VPoint SnapToGrid(int x, int y, const int* round_x = nullptr, const int* round_y = nullptr) const;

 private:
  void BuildHandles();
  // Resizes a picture keeping its natural aspect; false when the natural size cannot give a
  // scale (the caller then resizes as usual).
  bool ResizeKeepingAspect(VPoint& delta, int natural_width, int natural_height);

  SDOSuperC* target_ = nullptr;
  int state_ = kIdle;
  int handle_mode_ = kNoMode;
  VRect tracked_rect_;
  std::vector<VPoint> handles_;
  int drag_started_ = 0;
  VPoint last_drag_;
  int dragged_handle_ = -1;
};
