/*
 * Looks up pens and brushes by style, colour and, for pens, width, makes the missing ones and
 * drops the oldest to stay within the limits. A hit does not move its slot, so eviction goes by
 * age of creation and not by last use. The keys hold the program's own style numbers, which are
 * translated only when an object is made. Cursors need no cache, being entries of a constant
 * table.
 */
#include "core/gdicache.h"

#include <algorithm>

using platform::gfx::Brush;
using platform::gfx::Pen;

GdiObjCacheC& GdiObjCacheC::Instance() {
  static GdiObjCacheC cache;
  return cache;
}

namespace {

int PenStyleFor(int style) {
  switch (style) {
    case 0: return platform::gfx::PS_NULL;
    case 2: return platform::gfx::PS_DASH;
    case 3: return platform::gfx::PS_DOT;
    case 4: return platform::gfx::PS_DASHDOT;
    case 5: return platform::gfx::PS_DASHDOTDOT;
    default: return platform::gfx::PS_SOLID;
  }
}

// The hatch of a fill style 2..7.
constexpr int kHatchOfStyle[] = {platform::gfx::HS_BDIAGONAL,  platform::gfx::HS_CROSS,
                                 platform::gfx::HS_DIAGCROSS,  platform::gfx::HS_FDIAGONAL,
                                 platform::gfx::HS_HORIZONTAL, platform::gfx::HS_VERTICAL};

}  // namespace

bool GdiObjCacheC::HasPen(int style, int width, COLORREF colour) const {
  // GetPen stores a request for width 0 under width 1, so the same adjustment is needed here to
  // find it.
  if (width <= 0) width = 1;
  return std::any_of(pens_.begin(), pens_.end(), [&](const PenSlot& s) {
    return s.style == style && s.width == width && s.colour == colour;
  });
}

const Pen* GdiObjCacheC::GetPen(int style, int width, COLORREF colour) {
  if (width <= 0) width = 1;
  for (const PenSlot& s : pens_)
    if (s.style == style && s.width == width && s.colour == colour) return s.pen.get();
  if (pens_.size() >= kMaxPens) pens_.pop_front();
  // Each failure drops one pen, so the loop ends: with 3 pens left after an eviction it makes at
  // most 4 attempts, then returns null with the cache empty.
  while (true) {
    std::unique_ptr<Pen> pen = Pen::Create(PenStyleFor(style), width, colour);
    if (pen) {
      pens_.push_back({style, width, colour, std::move(pen)});
      return pens_.back().pen.get();
    }
    // Out of drawing objects, perhaps: give up the old pens one by one and try again.
    if (pens_.empty()) return nullptr;
    pens_.pop_front();
  }
}

bool GdiObjCacheC::HasBrush(int style, COLORREF colour) const {
  return std::any_of(brushes_.begin(), brushes_.end(),
                     [&](const BrushSlot& s) { return s.style == style && s.colour == colour; });
}

const Brush* GdiObjCacheC::GetBrush(int style, COLORREF colour) {
  for (const BrushSlot& s : brushes_)
    if (s.style == style && s.colour == colour) return s.brush.get();
  // Tested before the eviction, so that a wrong style costs no brush, and before the hatch table,
  // where styles 2 to 7 become entries 0 to 5.
  if (style < 0 || style > 7) return nullptr;
  while (brushes_.size() >= kMaxBrushes) brushes_.pop_front();
  std::unique_ptr<Brush> brush = style == 0   ? Brush::CreateHollow()
                                 : style == 1 ? Brush::CreateSolid(colour)
                                              : Brush::CreateHatched(kHatchOfStyle[style - 2], colour);
  // There is no retry as in GetPen: a failure gives null at once, and a full cache has by then
  // already lost its oldest brush.
  if (!brush) return nullptr;
  brushes_.push_back({style, colour, std::move(brush)});
  return brushes_.back().brush.get();
}

const EditorCursor* GdiObjCacheC::GetCursor(int index) const {
  using K = EditorCursor::Kind;
  // The position is the cursor index, so the order matters: index 1 is resource 380, index 7 the
  // size-all shape and index 13 resource 386.
  static const EditorCursor kCursors[17] = {
      {K::System, EditorCursor::kArrow},   {K::Program, 380},
      {K::Program, 381},                 {K::Program, 382},
      {K::Program, 383},                 {K::Program, 384},
      {K::Program, 385},                 {K::System, EditorCursor::kSizeAll},
      {K::System, EditorCursor::kSizeNWSE}, {K::System, EditorCursor::kSizeNESW},
      {K::System, EditorCursor::kSizeNS},  {K::System, EditorCursor::kSizeWE},
      {K::System, EditorCursor::kIBeam},   {K::Program, 386},
      {K::Program, 387},                 {K::Program, 388},
      {K::System, EditorCursor::kCross},
  };
  if (index < 0 || index > 16) return nullptr;
  return &kCursors[index];
}
