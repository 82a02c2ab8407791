// Point and rectangle tests against the areas that outlines and drawing shapes are hit-tested
// with: polygons under the alternate fill rule, ellipses and rounded rectangles. A point (x, y)
// stands for the unit square whose top-left corner it is and counts as inside when the square's
// centre lies inside the area, as for the pixels of a region; a rectangle (l, t, r, b) holds the
// points l..r-1 and t..b-1. The tests are computed, not rasterised, so a shape with coordinates
// far off the screen costs no more than any other.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/types.h"

// The closed polygon through the points (alternate rule). Fewer than three points hold nothing.
bool PolygonContains(const std::vector<VPoint>& points, int x, int y);
// Whether any point of the rectangle lies inside the polygon.
bool PolygonMeetsRect(const std::vector<VPoint>& points, const VRect& rect);

// The ellipse inscribed in the box (normalised first); an empty box holds nothing.
bool EllipseContains(const VRect& box, int x, int y);
bool EllipseMeetsRect(const VRect& box, const VRect& rect);

// The box with its corners rounded by ellipses of the given width and height (held to the box).
bool RoundRectContains(const VRect& box, int ellipse_width, int ellipse_height, int x, int y);
bool RoundRectMeetsRect(const VRect& box, int ellipse_width, int ellipse_height, const VRect& rect);

// The smallest rectangle holding the first `count` points (right and bottom are the largest
// coordinates); all 0 without points.
VRect BoundsOfPoints(const std::vector<VPoint>& points, std::size_t count);
inline VRect BoundsOfPoints(const std::vector<VPoint>& points) {
  return BoundsOfPoints(points, points.size());
}

// Whether two rectangles share a point (both normalised first).
bool RectsMeet(const VRect& a, const VRect& b);

// The eight points of a rectangle that handles sit on, clockwise from the top-left corner: the
// corners and the middles of the edges.
std::array<VPoint, 8> EightPointsAround(const VRect& rect);

// The square handle of `size` pixels centred on a point. One of the eight handles around a box
// (`around` 0 to 7, as EightPointsAround numbers them) moves half its size outward, and the
// other way along an axis on which the box is mirrored (`mirrored_x`, `mirrored_y`).
VRect HandleRectAt(VPoint centre, int size, int around = -1, bool mirrored_x = false,
                   bool mirrored_y = false);
