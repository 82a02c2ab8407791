// Small value types shared by every layer: colours, points, sizes and rectangles in the form the
// editors and file formats use (32-bit integers, rectangles as left/top/right/bottom).
#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR, the form stored in settings files and written to pages.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct VPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const VPoint&, const VPoint&) = default;
};

struct VSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const VSize&, const VSize&) = default;
};

struct VRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Swaps the edges so that left <= right and top <= bottom.
  void Normalize() {
    if (right < left) { int t = left; left = right; right = t; }
    if (bottom < top) { int t = top; top = bottom; bottom = t; }
  }
  // Inside means left <= x < right and top <= y < bottom.
  bool Contains(VPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  friend bool operator==(const VRect&, const VRect&) = default;
};
