// One level of the tree of coordinate systems that everything the editors draw or hit-test lives
// in: the view's display system at the root, a child per screen frame or flowchart item, and
// further children inside those (drawings, rich text, selection objects). A level knows where
// its logical (0, 0) lies in its parent; the root also holds the view's scroll position and zoom;
// every level knows how its logical units become device pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

class VCoordC {
 public:
  // Unit modes.
  enum : int {
    kUnitPixels = 0,       // a logical unit is a device pixel at 100 %
    kUnitTenthMillimetre = 1,
  };
  // Flag word values.
  enum : int {
    kDisplay = 0,
    kPrinting = 1,
  };

  // A new level takes zoom, flag word, unit mode and resolutions from its parent (100 %, display,
  // pixels and 96 dpi without one) and enters itself in the parent's child list, which owns it.
  explicit VCoordC(VCoordC* parent = nullptr);
  // Leaves the parent's list, then deletes the children still in its own list, last first.
  virtual ~VCoordC();
  VCoordC(const VCoordC&) = delete;
  VCoordC& operator=(const VCoordC&) = delete;

  // Appends a child to the list (null: nothing). The list owns its children.
  void AddChild(VCoordC* child);
  // Takes a child out of the list without deleting it (null or absent: nothing); when it is in
  // the list more than once, its last entry. Costs the same however long the list is, so that a
  // level with many children is built and torn down in time linear in their number.
  void RemoveChild(VCoordC* child);
  VCoordC* GetRoot();
  const VCoordC* GetRoot() const;
  VCoordC* GetParent() const { return parent_; }
  int GetChildCount() const { return static_cast<int>(children_.size() - holes_); }
  // The child at `index` in order of arrival; null outside the list.
  VCoordC* GetChild(int index) const;

  // Flag word, unit mode and resolutions of this level only. The display root of a view gets
  // (kDisplay, kUnitPixels, the screen's dpi); the print root (kPrinting, kUnitTenthMillimetre,
  // the printer's dpi).
  void SetDevice(int flags, int unit_mode, int dpi_x, int dpi_y);
  int GetFlags() const { return flags_; }
  int GetUnitMode() const { return unit_mode_; }
  int GetResolutionX() const { return dpi_x_; }
  int GetResolutionY() const { return dpi_y_; }

  // The zoom (per cent) lives at the root, held to 25..200. Levels made earlier keep converting
  // with the copy they took; their owners lay them out again after a change.
  void SetZoom(int percent);
  int GetZoom() const;
  // The view's scroll position in device pixels, kept at the root.
  void SetScrollPos(int x, int y);
  VPoint GetScrollPos() const;
  // Where this level's logical (0, 0) lies in its parent's logical units.
  void SetOrigin(int x, int y) { origin_ = {x, y}; }
  VPoint GetOrigin() const { return origin_; }

  // Lengths between this level's logical units and device pixels, and font sizes in tenths of a
  // point to and from logical units (the zoom does not enter the font sizes).
  int LPtoDPLength(int n) const;
  int DPtoLPLength(int n) const;
  int PointTenthsToLogical(int tenths) const;
  int LogicalToPointTenths(int n) const;
  // A print margin in tenths of a millimetre as logical units.
  int MarginToLogical(int n) const;
  // Each length converted by itself; vertical lengths use the horizontal resolution too.
  VSize LPtoDPSize(int cx, int cy) const;
  VSize DPtoLPSize(int cx, int cy) const;

  // A point of this level in root logical units measured from the visible area's top-left
  // (origins of every level up to and including the root added, the scroll position taken off),
  // and back.
  VPoint LocalToViewLogical(int x, int y) const;
  VPoint ViewLogicalToLocal(int x, int y) const;
  // Points and rectangles between this level and the device. A rectangle converts its top-left
  // corner as a point and its size as a size, so it keeps its converted size wherever it lies.
  VPoint LPtoDPPoint(int x, int y) const;
  VPoint DPtoLPPoint(int x, int y) const;
  VRect LPtoDPRect(int left, int top, int right, int bottom) const;
  VRect LPtoDPRect(const VRect& r) const { return LPtoDPRect(r.left, r.top, r.right, r.bottom); }
  VRect DPtoLPRect(int left, int top, int right, int bottom) const;
  VRect DPtoLPRect(const VRect& r) const { return DPtoLPRect(r.left, r.top, r.right, r.bottom); }
  // Between this level and the root's logical units: the origins of this level and of every
  // ancestor below the root are added (taken off); the root's own origin is not.
  VPoint LocalToRootPoint(int x, int y) const;
  VPoint RootToLocalPoint(int x, int y) const;
  VRect LocalToRootRect(const VRect& r) const;
  VRect RootToLocalRect(const VRect& r) const;

 private:
  VCoordC* parent_;
  VPoint origin_;
  VPoint scroll_;
  int zoom_ = 100;
  int flags_ = kDisplay;
  int unit_mode_ = kUnitPixels;
  int dpi_x_ = 96;
  int dpi_y_ = 96;
  // Closes the holes RemoveChild left in children_, keeping the order.
  void CloseHoles() const;

  // The children in order of arrival (owned), with holes (null) where children left; the holes
  // are closed once they are half the list, or before a child is looked up by its index.
  mutable std::vector<VCoordC*> children_;
  mutable std::size_t holes_ = 0;
  // Entries of children_ whose place the child does not record (it was added to a list again
  // after them); only those are searched for.
  std::size_t untracked_ = 0;
  // The list this level was added to last and its place there, so that leaving it costs no search;
  // null once that entry is gone.
  VCoordC* listed_in_ = nullptr;
  std::size_t slot_ = 0;
};
