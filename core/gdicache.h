// A small cache of the pens and brushes the editors draw with, and the table of the editors'
// mouse cursors, so that repainting does not make drawing objects per shape. Pens and brushes
// stay owned by the cache: callers select them for the drawing in hand, never delete them and
// never keep them, since a later request may evict them. One global cache (Instance), GUI thread
// only.
#pragma once

#include <deque>
#include <memory>

#include "platform/gfx/drawobjects.h"
#include "platform/types.h"

// A mouse cursor as the editors ask for it: one of the system's shapes or one of the program's
// own cursor pictures (by resource number). The GUI turns it into a real cursor.
struct EditorCursor {
  enum class Kind { System, Program };
  enum SystemShape { kArrow, kSizeAll, kSizeNWSE, kSizeNESW, kSizeNS, kSizeWE, kIBeam, kCross };
  Kind kind;
  int id;  // a SystemShape, or the program's cursor resource 380..388
};

class GdiObjCacheC {
 public:
  // The program's cache, made on first use.
  static GdiObjCacheC& Instance();

  // A pen of the program's pen style (0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot,
  // other values solid), width (0 or less counts as 1) and colour. At most 4 pens are held; the
  // oldest goes first. Null when no pen can be made.
  const platform::gfx::Pen* GetPen(int style, int width, COLORREF colour);
  // A brush of the program's fill style (0 none, 1 solid, 2 rising diagonal, 3 cross, 4 diagonal
  // cross, 5 falling diagonal, 6 horizontal, 7 vertical hatch) and colour. At most 4 brushes are
  // held; a new one first drops the oldest down to 3. Null, with the cache unchanged, for any
  // other style.
  const platform::gfx::Brush* GetBrush(int style, COLORREF colour);
  // The editors' cursor of an index 0..16; null for other indexes.
  const EditorCursor* GetCursor(int index) const;

  // Whether a request would be answered from the cache.
  bool HasPen(int style, int width, COLORREF colour) const;
  bool HasBrush(int style, COLORREF colour) const;
  int GetPenCount() const { return static_cast<int>(pens_.size()); }
  int GetBrushCount() const { return static_cast<int>(brushes_.size()); }

 private:
  static constexpr size_t kMaxPens = 4;
  static constexpr size_t kMaxBrushes = 4;
  struct PenSlot {
    int style;
    int width;
    COLORREF colour;
    std::unique_ptr<platform::gfx::Pen> pen;
  };
  struct BrushSlot {
    int style;
    COLORREF colour;
    std::unique_ptr<platform::gfx::Brush> brush;
  };

  std::deque<PenSlot> pens_;      // oldest first
  std::deque<BrushSlot> brushes_;  // oldest first
};
