// A set of device pixels: the clip of a device context and the shape of hit tests. A pixel
// belongs to a shape when its centre lies inside the shape's outline; as everywhere in the layer
// a rectangle (l, t, r, b) holds the pixels l..r-1 and t..b-1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/gdi.h"
#include "platform/gfx/path.h"
#include "platform/types.h"

namespace platform::gfx {

class Region {
 public:
  // The empty region.
  Region() = default;

  static Region FromRect(int left, int top, int right, int bottom);
  static Region FromRect(const VRect& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
  // The ellipse inscribed in the box.
  static Region FromEllipse(int left, int top, int right, int bottom);
  // The area of the path's figures, each closed, filled by the rule.
  static Region FromPath(const Path& path, int fill_mode);

  // Makes this region a `mode` b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, or RGN_COPY of a).
  // Returns the kind of the result, or RGN_ERROR for an unknown mode (the region is unchanged).
  int Combine(const Region& a, const Region& b, int mode);

  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int Kind() const;
  bool IsEmpty() const { return box_.IsEmpty(); }
  bool Contains(int x, int y) const;
  bool Contains(VPoint p) const { return Contains(p.x, p.y); }
  // True when any pixel of the rectangle belongs to the region.
  bool IntersectsRect(const VRect& r) const;
  // The smallest rectangle holding the region; empty for an empty region.
  VRect Box() const { return box_; }
  void Offset(int dx, int dy) { box_.Offset(dx, dy); }
  // Disjoint rectangles that together are the region, top to bottom, left to right.
  std::vector<VRect> Rects() const;

  friend bool operator==(const Region& a, const Region& b);

 private:
  // A region built from a figure outline through Cairo's rasteriser.
  static Region Rasterise(const Path& path, int fill_mode);
  bool At(int x, int y) const {
    return whole_box_ ||
           mask_[static_cast<size_t>(y - box_.top) * box_.Width() + (x - box_.left)] != 0;
  }
  // Shrinks the box to the pixels that are set.
  void Tighten();

  VRect box_;                       // every set pixel lies inside
  std::vector<std::uint8_t> mask_;  // box_.Width() x box_.Height(), 1 for a member pixel
  // Every pixel of its box (made from a rectangle), with no mask: making, copying, Kind and
  // Rects cost nothing, and clipping to a frame's rectangle does all of them at each drawing call.
  bool whole_box_ = false;
};

}  // namespace platform::gfx
