/*
 * Draws lines, shapes, text and bitmap copies through Cairo, into a selected Bitmap or on a
 * context handed in from outside. Shape calls build a Path in device coordinates for DrawShape,
 * which records it or sends it through FillArea and StrokeOutline towards Render, where the mixing
 * mode is applied. On a writable bitmap the mixing modes work on the pixel words directly, between
 * a Cairo flush and a mark-dirty call; an outside context gets colour differences instead. SaveDC
 * and RestoreDC cover what st_ holds, while the bitmap, the path and the dash position stay
 * outside it.
 */
#include "platform/gfx/dc.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/text/cp932.h"

namespace platform::gfx {
namespace {

// Made on the first call and then shared by all contexts. It can be null if the font cannot be
// created, so the text methods check for that.
const Font* DefaultFont() {
  static const std::unique_ptr<Font> font = [] {
    LogFont lf;
    lf.face = platform::text::Sjis("ＭＳ ゴシック");
    lf.height = -12;
    return Font::Create(lf);
  }();
  return font.get();
}

// Mixing of pen P and destination D: bit (2P + D) of the mode's table (mode - 1) is the result.
inline std::uint32_t Rop2(int rop, std::uint32_t p, std::uint32_t d) {
  // R2_XORPEN is 7, so t is 6 (binary 0110): the two middle terms apply and give P xor D.
  // R2_COPYPEN is 13, so t is 12 and the first two terms give P whatever D is.
  unsigned t = static_cast<unsigned>(rop - 1);
  std::uint32_t r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r & 0xFFFFFF;
}

// A raster operation's table: bit (4P + 2S + D) is the result.
inline std::uint32_t Rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // Each set bit adds the pixels whose P, S and D match its index. SRCCOPY has code 0xCC, bits 2,
  // 3, 6 and 7, which are the indexes with S set, so the result is S. All 24 colour bits are
  // worked on at once.
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i)
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & 0xFFFFFF;
}
// A table depends on S if two entries that differ in S alone are unlike. 0xF0 shifted by 2 and
// xored with itself is 0xCC, which the mask 0x33 clears: no source. 0xCC gives 0xFF, so it needs
// one.
inline bool UsesSource(unsigned code) { return (((code >> 2) ^ code) & 0x33) != 0; }
// The same test for P, whose entries lie four bits apart: 0xF0 gives 0xFF and needs the brush,
// 0xCC gives 0xC0, which the mask clears.
inline bool UsesPattern(unsigned code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// The on/off lengths of the one-pixel pens' styles.
const std::vector<int>& StylePattern(int style) {
  // Entries alternate between pixels on and pixels off, starting with on. The empty list stands
  // for a solid line: its sum is 0, which CosmeticLine takes as "no pattern".
  static const std::vector<int> kNone, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
      kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return kNone;
  }
}

// Rectangles that do not meet would give crossed edges (0 to 10 and 20 to 30 give left 20, right
// 10), so a default rectangle is returned for them.
VRect Intersect(const VRect& a, const VRect& b) {
  VRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) return {};
  return r;
}

VRect Inflate(VRect r, int n) { return {r.left - n, r.top - n, r.right + n, r.bottom + n}; }

// The surface must be an image surface with 32-bit pixels, flushed before the call. The stride
// counts bytes, so it is added before the cast. The row is not checked against the height.
std::uint32_t* Row(cairo_surface_t* s, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                          y * cairo_image_surface_get_stride(s));
}

// Halves go up on both sides of zero (2.5 to 3, -2.5 to -2), so a shape keeps its form when it is
// moved across the origin.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and state

Dc::Dc() {
  // The pen and the brush are never null: SelectPen and SelectBrush put these stock objects back
  // for a null argument, and the drawing code dereferences both without a check.
  st_.pen = &Pen::Black();
  st_.brush = &Brush::White();
}

Dc::Dc(Bitmap* bitmap) : Dc() { SelectBitmap(bitmap); }

// An outside context stays the caller's: it is attached as not owned, so Detach restores its state
// but does not destroy it.
Dc::Dc(cairo_t* cr, int width, int height) : Dc() {
  if (cr) Attach(cr, width, height, false);
}

Dc::~Dc() { Detach(); }

void Dc::Attach(cairo_t* cr, int width, int height, bool own) {
  cr_ = cr;
  own_cr_ = own;
  width_ = width;
  height_ = height;
  // Everything the device context changes in the Cairo context happens inside this save, so an
  // outside context gets its own state back.
  cairo_save(cr_);
  // The clip belongs to the state, not to the Cairo context, so a newly attached context has to be
  // given it. This also turns antialiasing off.
  ApplyClip();
}

// The restore closes the save made in Attach. Without a context nothing happens, so the destructor
// and SelectBitmap can call this at any time.
void Dc::Detach() {
  if (!cr_) return;
  cairo_restore(cr_);
  if (own_cr_) cairo_destroy(cr_);
  cr_ = nullptr;
  own_cr_ = false;
  width_ = height_ = 0;
}

// Pens, colours, clip and origin carry over to the new bitmap. The bitmap is not owned: it must
// stay alive while selected. Null leaves the context without a target, and drawing calls then do
// nothing or return false.
Bitmap* Dc::SelectBitmap(Bitmap* bitmap) {
  Bitmap* previous = bitmap_;
  Detach();
  bitmap_ = bitmap;
  if (bitmap_) Attach(cairo_create(bitmap_->surface()), bitmap_->width(), bitmap_->height(), true);
  return previous;
}

void Dc::SetResolution(int dpi_x, int dpi_y) {
  if (dpi_x > 0) dpi_x_ = dpi_x;
  if (dpi_y > 0) dpi_y_ = dpi_y;
}

// The pointer is kept, not a copy, so a pen must outlive its selection and any saved state that
// names it. The same goes for brushes and fonts.
const Pen* Dc::SelectPen(const Pen* pen) {
  const Pen* previous = st_.pen;
  st_.pen = pen ? pen : &Pen::Black();
  return previous;
}

const Brush* Dc::SelectBrush(const Brush* brush) {
  const Brush* previous = st_.brush;
  st_.brush = brush ? brush : &Brush::White();
  return previous;
}

const Font* Dc::SelectFont(const Font* font) {
  // The default font is made only when text is measured or drawn in it: a context whose callers
  // always select their own never makes it (it costs a face's loading and its first glyphs).
  const Font* previous = st_.font;
  // Null is kept as null here and stands for the default font. The returned previous value can
  // therefore be null too, and passing it back selects the default again.
  st_.font = font;
  return previous;
}

const Font* Dc::font() const { return st_.font ? st_.font : DefaultFont(); }

COLORREF Dc::SetTextColor(COLORREF colour) {
  COLORREF previous = st_.text_colour;
  st_.text_colour = colour & 0xFFFFFF;
  return previous;
}

COLORREF Dc::SetBkColor(COLORREF colour) {
  COLORREF previous = st_.bk_colour;
  st_.bk_colour = colour & 0xFFFFFF;
  return previous;
}

int Dc::SetBkMode(int mode) {
  // An unknown mode changes nothing and returns 0, which is how a caller tells failure from a
  // previous mode. SetROP2 and SetStretchBltMode check their ranges in the same way.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  int previous = st_.bk_mode;
  st_.bk_mode = mode;
  return previous;
}

int Dc::SetROP2(int rop) {
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  int previous = st_.rop2;
  st_.rop2 = rop;
  return previous;
}

int Dc::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int previous = st_.stretch_mode;
  st_.stretch_mode = mode;
  return previous;
}

VPoint Dc::SetViewportOrg(int x, int y) {
  VPoint previous = st_.origin;
  // Affects later calls that take logical coordinates. The clip is held in device coordinates and
  // does not move with the origin.
  st_.origin = {x, y};
  return previous;
}

int Dc::SaveDC() {
  // Stores a copy of the state. The returned depth is the level that RestoreDC takes to come back
  // to this copy.
  saved_.push_back(st_);
  return static_cast<int>(saved_.size());
}

bool Dc::RestoreDC(int level) {
  // Positive levels count from the oldest save, negative ones from the newest. With three saves,
  // level 2 gives index 1 and level -1 gives 3 - 1 = 2. Level 0 is refused.
  long index = level < 0 ? static_cast<long>(saved_.size()) + level : static_cast<long>(level) - 1;
  if (level == 0 || index < 0 || index >= static_cast<long>(saved_.size())) return false;
  st_ = saved_[static_cast<size_t>(index)];
  // The restored state and those saved after it are dropped, so each save can be restored once.
  saved_.resize(static_cast<size_t>(index));
  // The Cairo context still has the clip of the state just left, so it is set anew.
  ApplyClip();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Colours, sources, clip

COLORREF Dc::DeviceColour(COLORREF c) const {
  c &= 0xFFFFFF;
  // A monochrome bitmap holds black and white alone, so a colour is reduced before it reaches
  // Cairo. Outside contexts get the colour unchanged.
  return bitmap_ && bitmap_->monochrome() ? MonochromeOf(c) : c;
}

void Dc::SetSource(cairo_t* cr, COLORREF c) const {
  c = DeviceColour(c);
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Gives the brush's colour at a device position. Since the position is absolute and not relative
// to the shape, neighbouring areas filled separately join without a seam.
COLORREF Dc::PatternAt(const Brush& b, int dx, int dy, bool& transparent) const {
  transparent = false;
  switch (b.kind()) {
    case Brush::Kind::Null: transparent = true; return 0;
    case Brush::Kind::Solid: return DeviceColour(b.colour());
    case Brush::Kind::Hatched:
      if (Brush::HatchBit(b.hatch(), dx, dy)) return DeviceColour(b.colour());
      // A hatch gap is see-through unless the background mode is OPAQUE; the colour returned with
      // it then has no meaning.
      transparent = st_.bk_mode != OPAQUE;
      return DeviceColour(st_.bk_colour);
    case Brush::Kind::Pattern: {
      const Bitmap* tile = b.pattern();
      // The remainder of a negative number is negative in C++, so the width is added and the
      // remainder taken again: for width 8, dx = -1 gives -1, then 7, the tile's last column.
      int tx = ((dx % tile->width()) + tile->width()) % tile->width();
      int ty = ((dy % tile->height()) + tile->height()) % tile->height();
      COLORREF c = tile->GetPixel(tx, ty);
      // A monochrome tile has no colours of its own: white pixels take the background colour,
      // black ones the text colour.
      if (tile->monochrome()) c = c ? st_.bk_colour : st_.text_colour;
      return DeviceColour(c);
    }
  }
  return 0;
}

void Dc::SetBrushSource(cairo_t* cr, const Brush& brush) const {
  if (brush.kind() == Brush::Kind::Solid) {
    SetSource(cr, brush.colour());
    return;
  }
  // Hatches and patterns become a tile anchored at the device origin; the gaps of a hatch are
  // see-through on a transparent background.
  int w = 8, h = 8;
  if (brush.kind() == Brush::Kind::Pattern) {
    w = brush.pattern()->width();
    h = brush.pattern()->height();
  }
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = Row(tile, y);
    for (int x = 0; x < w; ++x) {
      bool transparent;
      COLORREF c = PatternAt(brush, x, y, transparent);
      // ARGB32 wants colours multiplied by alpha. With alpha either 0 or 255 the word is plain 0
      // or the unchanged colour, so no multiplication is needed.
      row[x] = transparent ? 0 : 0xFF000000u | PixelFromColour(c);
    }
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr, pattern);
  // The Cairo context holds its own reference to the pattern, and the pattern one to the tile, so
  // both can be let go here.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
}

// No clip means no limit, while a clip region without rectangles leaves an empty path, and
// clipping to that shuts out all drawing.
static void ClipInto(cairo_t* cr, const std::optional<Region>& clip) {
  if (!clip) return;
  cairo_new_path(cr);
  for (const VRect& r : clip->Rects()) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr);
}

void Dc::ApplyClip() {
  if (!cr_) return;
  // A Cairo clip can only be made smaller, so the way to a new one goes back to the state saved in
  // Attach. The fresh save keeps the pairing that Detach relies on, and the antialias setting,
  // lost with the restore, is made again.
  cairo_restore(cr_);
  cairo_save(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  ClipInto(cr_, st_.clip);
}

bool Dc::Clipped(int dx, int dy) const {
  // Takes device coordinates. The right and bottom edges are outside, so a target without size
  // clips everything.
  if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) return true;
  return st_.clip && !st_.clip->Contains(dx, dy);
}

int Dc::SelectClipRgn(const Region* region) {
  // The region is copied, so the caller may change or delete its own afterwards. Null removes the
  // clip.
  if (region)
    st_.clip = *region;
  else
    st_.clip.reset();
  ApplyClip();
  return region ? region->Kind() : SIMPLEREGION;
}

int Dc::ExtSelectClipRgn(const Region* region, int mode) {
  // Copying is the one mode that accepts null, which then removes the clip; the combining modes
  // need a region.
  if (mode == RGN_COPY) return SelectClipRgn(region);
  if (!region) return RGN_ERROR;
  // Without a clip the whole target is the starting region, so that combining has something to
  // work on.
  Region current = st_.clip ? *st_.clip : Region::FromRect(0, 0, width_, height_);
  // Combined into a separate region, so a failure leaves the present clip as it was.
  Region result;
  if (result.Combine(current, *region, mode) == RGN_ERROR) return RGN_ERROR;
  return SelectClipRgn(&result);
}

int Dc::IntersectClipRect(int left, int top, int right, int bottom) {
  // The rectangle is logical and the clip is in device coordinates, so the origin is added first.
  Region r = Region::FromRect(left + st_.origin.x, top + st_.origin.y, right + st_.origin.x,
                              bottom + st_.origin.y);
  return ExtSelectClipRgn(&r, RGN_AND);
}

int Dc::GetClipBox(VRect& box) const {
  VRect device{0, 0, width_, height_};
  int kind = SIMPLEREGION;
  if (st_.clip) {
    // The clip may reach beyond the target, so the box is cut to it. A clip wholly outside counts
    // as NULLREGION whatever its own kind.
    box = Intersect(st_.clip->Box(), device);
    kind = box.IsEmpty() ? NULLREGION : st_.clip->Kind();
  } else {
    box = device;
    if (box.IsEmpty()) kind = NULLREGION;
  }
  // Back to logical coordinates, the reverse of the shift in IntersectClipRect.
  box.Offset(-st_.origin.x, -st_.origin.y);
  return kind;
}

// ---------------------------------------------------------------------------------------------
// Rendering through the mixing mode

template <class DrawFn>
void Dc::Render(const VRect& bounds, int rop, DrawFn draw) {
  // The draw function gets a Cairo context and a flag that asks for white instead of its own
  // colour. It may run on the target or on a scratch surface, so it must use the context it is
  // given and not cr_.
  if (!cr_ || rop == R2_NOP) return;
  if (rop == R2_COPYPEN) {
    cairo_new_path(cr_);
    draw(cr_, false);
    return;
  }
  if (!Writable()) {
    // No pixels to read back: the inverting modes become a colour difference.
    cairo_save(cr_);
    // The difference with white is 255 - D per channel, a true inversion, so R2_NOT asks the shape
    // to draw in white. The two xor modes use the pen's or brush's own colour. Other modes are
    // drawn as plain copies.
    bool inverting = rop == R2_NOT || rop == R2_XORPEN || rop == R2_NOTXORPEN;
    if (inverting) cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
    cairo_new_path(cr_);
    draw(cr_, rop == R2_NOT);
    cairo_restore(cr_);
    return;
  }
  // The shape is first drawn on a scratch surface of just this area and then mixed in. Parts
  // outside the given bounds are lost, so callers must pass bounds that hold the whole shape.
  VRect area = Intersect(bounds, {0, 0, width_, height_});
  if (st_.clip) area = Intersect(area, st_.clip->Box());
  if (area.IsEmpty()) return;
  cairo_surface_t* scratch =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.Width(), area.Height());
  if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(scratch);
    return;
  }
  // Shifts the scratch surface so that its first pixel is (area.left, area.top): the draw function
  // can use the same device coordinates as on the target.
  cairo_surface_set_device_offset(scratch, -area.left, -area.top);
  cairo_t* sc = cairo_create(scratch);
  cairo_set_antialias(sc, CAIRO_ANTIALIAS_NONE);
  ClipInto(sc, st_.clip);
  cairo_new_path(sc);
  draw(sc, false);
  cairo_destroy(sc);
  cairo_surface_flush(scratch);
  cairo_surface_t* target = bitmap_->surface();
  cairo_surface_flush(target);
  bool mono = bitmap_->monochrome();
  // Each pixel is mixed once, even where the shape crosses itself. Mixed stroke by stroke, an xor
  // would cancel itself at the crossings.
  for (int y = 0; y < area.Height(); ++y) {
    const std::uint32_t* src = Row(scratch, y);
    std::uint32_t* dst = Row(target, area.top + y) + area.left;
    for (int x = 0; x < area.Width(); ++x) {
      std::uint32_t s = src[x];
      if ((s >> 24) < 128) continue;  // not covered by the shape
      std::uint32_t r = Rop2(rop, s & 0xFFFFFF, dst[x] & 0xFFFFFF);
      // Mixing can yield any colour, and a monochrome bitmap must stay black and white.
      if (mono) r = PixelFromColour(MonochromeOf(ColourFromPixel(r)));
      dst[x] = r;
    }
  }
  cairo_surface_mark_dirty_rectangle(target, area.left, area.top, area.Width(), area.Height());
  cairo_surface_destroy(scratch);
}

// A brush that does not paint, or an empty outline, leaves the target alone. Brush and fill rule
// are set inside the callback because Render may pass a context other than cr_.
void Dc::FillArea(const Path& outline, int fill_mode, const Brush& brush, int rop) {
  if (!brush.paints() || outline.empty()) return;
  Render(outline.Bounds(), rop, [&](cairo_t* cr, bool white) {
    if (white)
      cairo_set_source_rgb(cr, 1, 1, 1);
    else
      SetBrushSource(cr, brush);
    cairo_set_fill_rule(cr, fill_mode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                 : CAIRO_FILL_RULE_EVEN_ODD);
    outline.Replay(cr, 0);
    cairo_fill(cr);
  });
}

// The box outside which no pixel can change: target and clip for a bitmap, clip alone for an
// outside context, no value when neither is known. A 100 x 80 bitmap with a clip box of 50 to 200
// both ways gives 50 to 100 across and 50 to 80 down.
std::optional<VRect> Dc::PaintableBox() const {
  std::optional<VRect> keep;
  if (Writable()) keep = VRect{0, 0, width_, height_};
  if (st_.clip) keep = keep ? Intersect(*keep, st_.clip->Box()) : st_.clip->Box();
  return keep;
}

// Sorts the line's pixels into lit ones and dash gaps without painting. The end point b is left
// out, so joined segments do not touch their common pixel twice, and style_pos_ carries the dash
// pattern from one segment to the next.
void Dc::CosmeticLine(VPoint a, VPoint b, int style, std::vector<VPoint>& on,
                      std::vector<VPoint>& off) {
  const std::vector<int>& pattern = StylePattern(style);
  int total = 0;
  for (int n : pattern) total += n;
  const std::optional<VRect> keep = PaintableBox();
  // True when exactly one coordinate is the same at both ends. A single point, where both are,
  // goes on to the loop below, which yields nothing for it.
  if (keep && (a.x == b.x) != (a.y == b.y)) {
    // An axis-parallel line (a frame's outline) keeps only its pixels inside the box where pixels
    // can change, which a small repaint makes a small part of the line; the dash pattern still
    // counts the pixels left out.
    const bool across = a.y == b.y;
    const int from = across ? a.x : a.y, to = across ? b.x : b.y, step = from < to ? 1 : -1;
    const int count = std::abs(to - from);
    const int fixed = across ? a.y : a.x;
    const int lo = across ? keep->left : keep->top, hi = across ? keep->right : keep->bottom;
    const int fixed_lo = across ? keep->top : keep->left, fixed_hi = across ? keep->bottom : keep->right;
    const int base = style_pos_;
    int first = 0, last = 0;  // steps [first, last) lie inside
    if (fixed >= fixed_lo && fixed < fixed_hi) {
      // Turns the box into step numbers. From 0 to 100 with a box of 20 to 30, steps 20 to 29
      // remain. From 100 to 0, first is 100 - 30 + 1 = 71 and last is 100 - 20 + 1 = 81, which are
      // the pixels 29 down to 20. A line beside the box keeps both at 0.
      first = step > 0 ? std::max(0, lo - from) : std::max(0, from - hi + 1);
      last = step > 0 ? std::min(count, hi - from) : std::min(count, from - lo + 1);
    }
    for (int k = first; k < last; ++k) {
      bool lit = true;
      if (total > 0) {
        // For a PS_DASH pen (18 on, 6 off) position 20 passes the first entry, leaving 2, which
        // falls in the second. Odd entries are gaps, so the pixel is unlit.
        int pos = (base + k) % total;
        for (size_t i = 0; i < pattern.size(); ++i) {
          if (pos < pattern[i]) {
            lit = i % 2 == 0;
            break;
          }
          pos -= pattern[i];
        }
      }
      const int along = from + k * step;
      (lit ? on : off).push_back(across ? VPoint{along, fixed} : VPoint{fixed, along});
    }
    // Moves on by the full length, not by the pixels kept; otherwise the dashes of the next
    // segment would depend on the size of the repainted area.
    if (total > 0) style_pos_ = base + count;
    return;
  }
  int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  // Bresenham's line with an integer error term, dy being negative. From (0,0) to (4,2) the error
  // starts at 4 - 2 = 2, and the pixels are (0,0), (1,1), (2,1) and (3,2). Pixels outside the box
  // are kept here; PaintPixels drops them.
  int err = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    bool lit = true;
    if (total > 0) {
      int pos = style_pos_ % total;
      for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) {
          lit = i % 2 == 0;
          break;
        }
        pos -= pattern[i];
      }
      ++style_pos_;
    }
    (lit ? on : off).push_back({x, y});
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Dc::PaintPixels(const std::vector<VPoint>& on, const std::vector<VPoint>& off,
                     const Pen& pen, int rop, const VRect& bounds) {
  // Takes the two lists made by CosmeticLine. On a writable target, pixels outside the bounds are
  // dropped in the mixing modes, so the bounds must hold the whole line.
  if (on.empty() && off.empty()) return;
  // Only the pixels that can change are handed to Cairo: those outside the clip's box (and the
  // picture) would be clipped away pixel by pixel, and an outline of a whole page has thousands.
  const std::optional<VRect> keep = PaintableBox();
  std::vector<VPoint> kept_on, kept_off;
  const std::vector<VPoint>* lit = &on;
  const std::vector<VPoint>* unlit = &off;
  if (keep) {
    auto inside = [&](const VPoint& p) {
      return p.x >= keep->left && p.x < keep->right && p.y >= keep->top && p.y < keep->bottom;
    };
    std::copy_if(on.begin(), on.end(), std::back_inserter(kept_on), inside);
    std::copy_if(off.begin(), off.end(), std::back_inserter(kept_off), inside);
    if (kept_on.empty() && kept_off.empty()) return;
    lit = &kept_on;
    unlit = &kept_off;
  }
  // The gaps of a dashed line show the background colour on an opaque background.
  bool paint_gaps = st_.bk_mode == OPAQUE && !unlit->empty();
  // Plain copying does not need the old pixels and goes through Render. The mixing modes take the
  // direct way when the bitmap can be read and written.
  if (cr_ && Writable() && rop != R2_COPYPEN && rop != R2_NOP) {
    // The mixing modes read the picture: each pixel is mixed straight into it once, with the
    // colour it would have in a drawing of the shape (a gap drawn over a dot wins).
    const VRect area = Intersect(*keep, bounds);
    // Each entry is a position (y * width + x) and a pixel word. In a bitmap 100 wide, (5, 2)
    // becomes 205. Equal positions are the same pixel, and 64 bits keep the product from
    // overflowing.
    std::vector<std::pair<std::int64_t, std::uint32_t>> pixels;
    pixels.reserve(lit->size() + (paint_gaps ? unlit->size() : 0));
    auto add = [&](const std::vector<VPoint>& from, COLORREF c) {
      const std::uint32_t colour = PixelFromColour(c);
      for (const VPoint& p : from) {
        // The area is no more than a box; a clip of another shape needs this test for each pixel.
        // It also keeps the pixel writes below inside the bitmap.
        if (!area.Contains(p) || (st_.clip && !st_.clip->Contains(p))) continue;
        pixels.push_back({static_cast<std::int64_t>(p.y) * width_ + p.x, colour});
      }
    };
    add(*lit, pen.colour());
    if (paint_gaps) add(*unlit, st_.bk_colour);
    if (pixels.empty()) return;
    // The sort must be stable: equal positions keep the order in which they were added, lit pixels
    // before gaps, and the loop below relies on the last one being the winner.
    std::stable_sort(pixels.begin(), pixels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    cairo_surface_t* target = bitmap_->surface();
    cairo_surface_flush(target);
    const bool mono = bitmap_->monochrome();
    for (size_t i = 0; i < pixels.size(); ++i) {
      // Skips all but the last entry for a position, so a pixel that the line passes twice is
      // mixed once and an xor does not undo itself there.
      if (i + 1 < pixels.size() && pixels[i + 1].first == pixels[i].first) continue;
      const int y = static_cast<int>(pixels[i].first / width_);
      const int x = static_cast<int>(pixels[i].first % width_);
      std::uint32_t* dst = Row(target, y) + x;
      std::uint32_t r = Rop2(rop, pixels[i].second, *dst & 0xFFFFFF);
      if (mono) r = PixelFromColour(MonochromeOf(ColourFromPixel(r)));
      *dst = r;
    }
    cairo_surface_mark_dirty_rectangle(target, area.left, area.top, area.Width(), area.Height());
    return;
  }
  Render(bounds, rop, [&](cairo_t* cr, bool white) {
    // On a context that scales down (a print preview's page) a pixel of the drawing is less than
    // one of the device, and without antialiasing it would cover no device pixel at all: a
    // one-pixel line is at least one device pixel wide, as on a printer.
    double dot_x = 1, dot_y = 0, dot_x2 = 0, dot_y2 = 1;
    cairo_user_to_device_distance(cr, &dot_x, &dot_y);
    cairo_user_to_device_distance(cr, &dot_x2, &dot_y2);
    const double scale_x = std::hypot(dot_x, dot_y), scale_y = std::hypot(dot_x2, dot_y2);
    // At a scale of 0.5 a width of 1 would be half a device pixel, so w becomes 1 / 0.5 = 2. At
    // scales of 1 and more the width stays 1. The height is worked out separately from its own
    // scale.
    const double w = scale_x > 0 && scale_x < 1 ? 1 / scale_x : 1;
    const double h = scale_y > 0 && scale_y < 1 ? 1 / scale_y : 1;
    auto fill = [&](const std::vector<VPoint>& pixels, COLORREF c) {
      if (white)
        cairo_set_source_rgb(cr, 1, 1, 1);
      else
        SetSource(cr, c);
      // The pixels of one colour go into a single path and are filled together. The gaps follow as
      // a second fill and so lie on top where the two meet.
      for (const VPoint& p : pixels) cairo_rectangle(cr, p.x, p.y, w, h);
      cairo_fill(cr);
    };
    fill(*lit, pen.colour());
    if (paint_gaps) fill(*unlit, st_.bk_colour);
  });
}

void Dc::StrokeOutline(const Path& outline, const Pen& pen, int rop) {
  if (!pen.draws() || outline.empty()) return;
  // Cosmetic pens are drawn as chosen pixels, which makes the dash pattern and the covered pixels
  // exact. Other pens are left to Cairo's stroke.
  if (pen.cosmetic()) {
    // Pixel by pixel, Bezier segments flattened into short lines.
    std::vector<VPoint> on, off;
    const auto& pts = outline.points();
    VPoint current{}, start{};
    bool open = false;
    auto line_to = [&](VPoint p) {
      // Steps that round to the same pixel are skipped. Before the first MoveTo there is no
      // figure, so the point is just remembered.
      if (open && p != current) CosmeticLine(current, p, pen.style(), on, off);
      current = p;
    };
    for (size_t i = 0; i < pts.size(); ++i) {
      const PathPoint& pt = pts[i];
      VPoint p{Round(pt.x), Round(pt.y)};
      switch (pt.op) {
        case PathOp::MoveTo:
          current = start = p;
          open = true;
          // Each figure starts its dash pattern afresh; within a figure it runs on around the
          // corners.
          style_pos_ = 0;
          break;
        case PathOp::LineTo: line_to(p); break;
        case PathOp::BezierTo: {
          // A curve takes three path points in a row (two controls and the end). With fewer left
          // it is skipped, so the reads below stay within the list.
          if (i + 2 >= pts.size()) break;
          double x0 = current.x, y0 = current.y;
          const PathPoint &c1 = pt, &c2 = pts[i + 1], &e = pts[i + 2];
          double len = std::hypot(c1.x - x0, c1.y - y0) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                       std::hypot(e.x - c2.x, e.y - c2.y);
          // The control polygon is at least as long as the curve, so a third of it gives steps of
          // about three pixels or less: a length of 90 gives 30 lines. At 256 steps the count is
          // capped, and very long curves get longer lines.
          int steps = std::clamp(static_cast<int>(len / 3), 1, 256);
          for (int k = 1; k <= steps; ++k) {
            double t = double(k) / steps, u = 1 - t;
            double x = u * u * u * x0 + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x;
            double y = u * u * u * y0 + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y;
            line_to({Round(x), Round(y)});
          }
          i += 2;
          break;
        }
        case PathOp::Close:
          // Draws the last side back to the start. As each segment omits its end pixel, a closed
          // figure has all its corners, while an open one lacks its final point.
          line_to(start);
          break;
      }
    }
    PaintPixels(on, off, pen, rop, Inflate(outline.Bounds(), 1));
    return;
  }
  // A wide line reaches beyond its outline, so the bounds grow with the pen: a width of 3 adds 3 *
  // 2 + 2 = 8 pixels on each side. Render needs the margin to size its scratch surface.
  VRect bounds = Inflate(outline.Bounds(), pen.width() * 2 + 2);
  Render(bounds, rop, [&](cairo_t* cr, bool white) {
    if (white)
      cairo_set_source_rgb(cr, 1, 1, 1);
    else
      SetSource(cr, pen.colour());
    // A pen never draws thinner than one device pixel (see PaintPixels).
    double dot = 1, none = 0;
    cairo_user_to_device_distance(cr, &dot, &none);
    const double scale = std::hypot(dot, none);
    const double least = scale > 0 && scale < 1 ? 1 / scale : 1;
    cairo_set_line_width(cr, std::max<double>(pen.width(), least));
    cairo_set_line_cap(cr, pen.cap() == Pen::Cap::Flat     ? CAIRO_LINE_CAP_BUTT
                           : pen.cap() == Pen::Cap::Square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, pen.join() == Pen::Join::Mitre   ? CAIRO_LINE_JOIN_MITER
                            : pen.join() == Pen::Join::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, 10);
    outline.Replay(cr, 0.5);
    cairo_stroke(cr);
  });
}

void Dc::DrawShape(const Path& fill, const Path& outline, bool fill_it) {
  // While a path is recorded the shape is stored and not drawn, and the present pen and brush have
  // no effect on it. StrokePath later uses those selected at that time.
  if (recording_) {
    path_.Append(outline);
    return;
  }
  // The fill goes first so that the outline lies on top of its edge.
  if (fill_it) FillArea(fill, st_.fill_mode, *st_.brush, st_.rop2);
  StrokeOutline(outline, *st_.pen, st_.rop2);
}

// ---------------------------------------------------------------------------------------------
// Lines and shapes

VPoint Dc::MoveTo(int x, int y) {
  VPoint previous = st_.position;
  st_.position = {x, y};
  // A new start begins the dash pattern again, while LineTo calls that follow one another continue
  // it.
  style_pos_ = 0;
  if (recording_) path_.MoveTo(DX(x), DY(y));
  return previous;
}

bool Dc::LineTo(int x, int y) {
  // Without a target or a path being recorded the call fails and the current position stays. In
  // the other cases the position moves, even if the pen draws nothing.
  if (!cr_ && !recording_) return false;
  VPoint from = st_.position;
  st_.position = {x, y};
  if (recording_) {
    // After BeginPath or a closed figure the path has no open figure, so one is begun at the old
    // position.
    if (path_.empty() || path_.points().back().op == PathOp::Close)
      path_.MoveTo(DX(from.x), DY(from.y));
    path_.LineTo(DX(x), DY(y));
    return true;
  }
  const Pen& pen = *st_.pen;
  if (pen.cosmetic()) {
    // A lone segment continues the dash pattern of the segments before it.
    if (!pen.draws()) return true;
    // Goes to CosmeticLine directly: StrokeOutline would set the dash position back to 0 at its
    // MoveTo and break the pattern between calls.
    std::vector<VPoint> on, off;
    VPoint a{from.x + st_.origin.x, from.y + st_.origin.y};
    VPoint b{x + st_.origin.x, y + st_.origin.y};
    CosmeticLine(a, b, pen.style(), on, off);
    // Right and bottom are exclusive, so +2 leaves the same one-pixel margin as -1 on the other
    // sides: (5,5) to (2,9) gives 1 to 7 across and 4 to 11 down.
    PaintPixels(on, off, pen, st_.rop2,
                {std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 2,
                 std::max(a.y, b.y) + 2});
    return true;
  }
  Path p;
  p.MoveTo(DX(from.x), DY(from.y));
  p.LineTo(DX(x), DY(y));
  StrokeOutline(p, pen, st_.rop2);
  return true;
}

bool Dc::Polyline(const VPoint* points, int count) {
  // Needs at least one segment. The current position is neither used nor moved, unlike in LineTo
  // and PolyBezierTo.
  if (!points || count < 2 || (!cr_ && !recording_)) return false;
  Path p;
  p.MoveTo(DX(points[0].x), DY(points[0].y));
  for (int i = 1; i < count; ++i) p.LineTo(DX(points[i].x), DY(points[i].y));
  DrawShape(p, p, false);
  return true;
}

bool Dc::PolyBezierTo(const VPoint* points, int count) {
  // Each curve takes three points, its start being the current position or the end of the curve
  // before. A count that is not a multiple of three is refused and nothing is drawn.
  if (!points || count < 3 || count % 3 != 0 || (!cr_ && !recording_)) return false;
  // While recording, the curves join the open figure of the path. Otherwise a scratch path is
  // reused, emptied first, and stroked at the end.
  Path& p = recording_ ? path_ : scratch_path_;
  if (!recording_) p.Clear();
  if (!recording_ || path_.empty() || path_.points().back().op == PathOp::Close)
    p.MoveTo(DX(st_.position.x), DY(st_.position.y));
  for (int i = 0; i < count; i += 3)
    p.BezierTo(DX(points[i].x), DY(points[i].y), DX(points[i + 1].x), DY(points[i + 1].y),
               DX(points[i + 2].x), DY(points[i + 2].y));
  st_.position = points[count - 1];
  if (!recording_) StrokeOutline(p, *st_.pen, st_.rop2);
  return true;
}

bool Dc::Rectangle(int left, int top, int right, int bottom) {
  if (!cr_ && !recording_) return false;
  VRect r{left, top, right, bottom};
  r.Normalize();
  // Right and bottom are exclusive, so the outline runs through the last pixel inside:
  // Rectangle(0, 0, 10, 5) has its edges at 0 and 9 across, 0 and 4 down. The ellipse, arc and pie
  // methods do the same.
  double l = DX(r.left), t = DY(r.top), rr = DX(r.right) - 1, b = DY(r.bottom) - 1;
  Path p;
  p.MoveTo(l, t);
  p.LineTo(rr, t);
  p.LineTo(rr, b);
  p.LineTo(l, b);
  p.Close();
  DrawShape(p, p, true);
  return true;
}

bool Dc::RoundRect(int left, int top, int right, int bottom, int ellipse_width,
                   int ellipse_height) {
  if (!cr_ && !recording_) return false;
  VRect r{left, top, right, bottom};
  r.Normalize();
  Path p;
  // The corner sizes are lengths, not positions, so the origin is not added to them.
  p.AddRoundRect(DX(r.left), DY(r.top), DX(r.right) - 1, DY(r.bottom) - 1, ellipse_width,
                 ellipse_height);
  DrawShape(p, p, true);
  return true;
}

bool Dc::Ellipse(int left, int top, int right, int bottom) {
  if (!cr_ && !recording_) return false;
  VRect r{left, top, right, bottom};
  r.Normalize();
  Path p;
  p.AddEllipse(DX(r.left), DY(r.top), DX(r.right) - 1, DY(r.bottom) - 1);
  DrawShape(p, p, true);
  return true;
}

bool Dc::Polygon(const VPoint* points, int count) {
  // The figure is closed here, so callers need not repeat the first point. The points are taken as
  // they are, without the one-pixel reduction of Rectangle.
  if (!points || count < 2 || (!cr_ && !recording_)) return false;
  Path p;
  p.MoveTo(DX(points[0].x), DY(points[0].y));
  for (int i = 1; i < count; ++i) p.LineTo(DX(points[i].x), DY(points[i].y));
  p.Close();
  DrawShape(p, p, true);
  return true;
}

namespace {
// The parameter angle of the box's ellipse where the ray from its centre through (x, y) meets it.
double RayAngle(double cx, double cy, double rx, double ry, double x, double y) {
  double dx = x - cx, dy = y - cy;
  // A ray needs a direction; a point on the centre has none and counts as angle 0.
  if (dx == 0 && dy == 0) return 0;
  // Scaling dy by rx and dx by ry equals dividing each by its own radius, but without a division
  // by zero. With radii 20 and 10, a point 10 right and 10 up gives atan2(200, 100), about 63
  // degrees. The minus makes angles grow anticlockwise, as device y runs down.
  return std::atan2(-dy * std::max(rx, 1e-9), dx * std::max(ry, 1e-9));
}
}  // namespace

bool Dc::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  if (!cr_ && !recording_) return false;
  VRect r{left, top, right, bottom};
  r.Normalize();
  double l = DX(r.left), t = DY(r.top), rr = DX(r.right) - 1, b = DY(r.bottom) - 1;
  double cx = (l + rr) / 2, cy = (t + b) / 2;
  double a1 = RayAngle(cx, cy, (rr - l) / 2, (b - t) / 2, DX(x1), DY(y1));
  double a2 = RayAngle(cx, cy, (rr - l) / 2, (b - t) / 2, DX(x2), DY(y2));
  // atan2 gives angles from -180 to 180 degrees, so the end can lie below the start. Start 90 and
  // end -90 become 90 to 270. Equal rays give the whole ellipse.
  if (a2 <= a1) a2 += 2 * M_PI;
  Path p;
  p.AddEllipticArc(l, t, rr, b, a1, a2, true);
  DrawShape(p, p, false);
  return true;
}

bool Dc::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  if (!cr_ && !recording_) return false;
  VRect r{left, top, right, bottom};
  r.Normalize();
  double l = DX(r.left), t = DY(r.top), rr = DX(r.right) - 1, b = DY(r.bottom) - 1;
  double cx = (l + rr) / 2, cy = (t + b) / 2;
  double a1 = RayAngle(cx, cy, (rr - l) / 2, (b - t) / 2, DX(x1), DY(y1));
  double a2 = RayAngle(cx, cy, (rr - l) / 2, (b - t) / 2, DX(x2), DY(y2));
  if (a2 <= a1) a2 += 2 * M_PI;
  Path p;
  p.AddEllipticArc(l, t, rr, b, a1, a2, true);
  // From the end of the arc to the centre; closing the figure adds the other side. Unlike an arc,
  // the pie is also filled.
  p.LineTo(cx, cy);
  p.Close();
  DrawShape(p, p, true);
  return true;
}

void Dc::FillRect(const VRect& rect, const Brush& brush) {
  if (!cr_) return;
  VRect r = rect;
  r.Normalize();
  if (r.IsEmpty()) return;
  Path p;
  // There is no outline here, so right and bottom are used without the reduction of Rectangle, and
  // neighbouring rectangles meet without a gap.
  p.MoveTo(DX(r.left), DY(r.top));
  p.LineTo(DX(r.right), DY(r.top));
  p.LineTo(DX(r.right), DY(r.bottom));
  p.LineTo(DX(r.left), DY(r.bottom));
  p.Close();
  // Paints as a plain copy whatever the selected mixing mode and brush are. It also draws at once
  // while a path is being recorded.
  FillArea(p, ALTERNATE, brush, R2_COPYPEN);
}

void Dc::FillSolidRect(const VRect& rect, COLORREF colour) {
  auto brush = Brush::CreateSolid(colour);
  FillRect(rect, *brush);
}

void Dc::InvertRect(const VRect& rect) {
  VRect r = rect;
  r.Normalize();
  // DSTINVERT has the table 0x55, which is "not D" and needs neither source nor brush. On a
  // bitmap, a second call brings the old pixels back.
  PatBlt(r.left, r.top, r.Width(), r.Height(), DSTINVERT);
}

COLORREF Dc::SetPixel(int x, int y, COLORREF colour) {
  int dx = x + st_.origin.x, dy = y + st_.origin.y;
  // Takes no account of the mixing mode. A pixel outside the target or the clip is reported as
  // CLR_INVALID.
  if (!cr_ || Clipped(dx, dy)) return CLR_INVALID;
  if (Writable()) {
    bitmap_->SetPixel(dx, dy, colour);
  } else {
    SetSource(cr_, colour);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, dx, dy, 1, 1);
    cairo_fill(cr_);
  }
  // Returns the colour as shown, which on a monochrome bitmap is black or white and may differ
  // from the one asked for.
  return DeviceColour(colour);
}

COLORREF Dc::GetPixel(int x, int y) const {
  if (!Writable()) return CLR_INVALID;
  // The clip does not matter for reading. Outside the bitmap the answer is Bitmap's 0xFFFFFFFF.
  return bitmap_->GetPixel(x + st_.origin.x, y + st_.origin.y);
}

// ---------------------------------------------------------------------------------------------
// Text

bool Dc::TextOut(int x, int y, std::string_view text) { return ExtTextOut(x, y, text, nullptr); }

bool Dc::ExtTextOut(int x, int y, std::string_view text, const int* dx) {
  const Font* f = font();
  // Text cannot become part of a path here: while recording, the call fails.
  if (!cr_ || !f || recording_) return false;
  int total = 0;
  if (dx) {
    // The dx array must have one entry for each byte of the text, not for each character, since it
    // is read up to text.size().
    for (size_t i = 0; i < text.size(); ++i) total += dx[i];
  } else {
    total = GetTextExtent(text).cx;
  }
  double X = DX(x), Y = DY(y);
  int h = f->metrics().height;
  // A run wholly outside the clip draws nothing: it is skipped before Cairo shapes and clips
  // every glyph of it (a repaint of a small area passes over long texts of the frames it meets).
  // The margin of a line height keeps overhanging glyphs (italics, accents) of runs near the edge.
  {
    const VRect clip = st_.clip ? st_.clip->Box() : VRect{0, 0, width_, height_};
    // A vertical run takes the line height to the left of X and grows downwards from Y. A
    // horizontal one lies right of X and below Y.
    const double left = f->vertical() ? X - h : X, top = Y;
    const double right = f->vertical() ? X : X + std::max(total, 0), bottom = f->vertical() ? Y + std::max(total, 0) : Y + h;
    if (right + h <= clip.left || left - h >= clip.right || bottom + h <= clip.top || top - h >= clip.bottom)
      return true;
  }
  cairo_new_path(cr_);
  if (st_.bk_mode == OPAQUE && total > 0) {
    // The background must be painted before the glyphs, or it would cover them. A run without
    // width has none.
    SetSource(cr_, st_.bk_colour);
    if (f->vertical())
      cairo_rectangle(cr_, X - h, Y, h, total);
    else
      cairo_rectangle(cr_, X, Y, total, h);
    cairo_fill(cr_);
  }
  SetSource(cr_, st_.text_colour);
  f->Render(cr_, X, Y, text, dx);
  return true;
}

VSize Dc::GetTextExtent(std::string_view text) const {
  const Font* f = font();
  if (!f) return {};
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    // Steps by whole characters, so a two-byte one is measured as a unit and not as two halves. An
    // empty text has width 0 but still the font's height.
    size_t n = CharLength(text, i);
    width += f->CharWidth(text.substr(i, n));
    i += n;
  }
  return {width, f->metrics().height};
}

void Dc::GetCharWidths(std::string_view text, std::vector<int>& widths) const {
  // Emptied first, so without a font the caller gets an empty list and not old values.
  widths.clear();
  if (const Font* f = font()) f->CharWidths(text, widths);
}

// ---------------------------------------------------------------------------------------------
// Bit-block transfers

namespace {

// Reads the source of a copy. Positions outside it count as black (0), so a copy may reach over
// the source's edge. The surface must be flushed before the first read.
struct SourceView {
  cairo_surface_t* surface;
  int width, height;
  bool mono;
  COLORREF bk;  // the source context's background colour
  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return Row(surface, y)[x] & 0xFFFFFF;
  }
};

}  // namespace

bool Dc::PatBlt(int x, int y, int width, int height, std::uint32_t rop) {
  unsigned code = (rop >> 16) & 0xFF;
  // There is no source to read, so an operation whose result depends on one is refused. A null
  // source is then all StretchBlt needs.
  if (UsesSource(code)) return false;
  return StretchBlt(x, y, width, height, nullptr, 0, 0, width, height, rop);
}

bool Dc::BitBlt(int x, int y, int width, int height, const Dc* source, int source_x,
                int source_y, std::uint32_t rop) {
  // Same sizes: every mode copies pixel for pixel.
  int mode = st_.stretch_mode;
  // StretchBlt refuses HALFTONE when either side is monochrome, so leaving that mode on would make
  // such plain copies fail. The caller's mode is put back afterwards.
  st_.stretch_mode = COLORONCOLOR;
  bool ok = StretchBlt(x, y, width, height, source, source_x, source_y, width, height, rop);
  st_.stretch_mode = mode;
  return ok;
}

bool Dc::StretchBlt(int x, int y, int width, int height, const Dc* source, int source_x,
                    int source_y, int source_width, int source_height, std::uint32_t rop) {
  if (!cr_ || recording_) return false;
  unsigned code = (rop >> 16) & 0xFF;
  bool uses_source = UsesSource(code), uses_pattern = UsesPattern(code);
  if (width == 0 || height == 0) return false;
  bool mirror_x = false, mirror_y = false;
  if (width < 0) {
    // A negative width extends to the left: x = 10 with width -4 becomes x = 6 with width 4,
    // mirrored. A negative source width flips again, so two negatives cancel out.
    x += width;
    width = -width;
    mirror_x = !mirror_x;
  }
  if (height < 0) {
    y += height;
    height = -height;
    mirror_y = !mirror_y;
  }
  std::vector<std::uint32_t> src;  // source pixels mapped onto the destination, 0x00RRGGBB
  if (uses_source) {
    if (!source || !source->bitmap_ || source_width == 0 || source_height == 0) return false;
    if (source_width < 0) {
      source_x += source_width;
      source_width = -source_width;
      mirror_x = !mirror_x;
    }
    if (source_height < 0) {
      source_y += source_height;
      source_height = -source_height;
      mirror_y = !mirror_y;
    }
    bool dest_mono = bitmap_ && bitmap_->monochrome();
    SourceView view{source->bitmap_->surface(), source->bitmap_->width(),
                    source->bitmap_->height(), source->bitmap_->monochrome(),
                    source->st_.bk_colour};
    bool halftone = st_.stretch_mode == HALFTONE;
    // Averaging makes colours in between, which a monochrome bitmap cannot hold, so the call is
    // refused before anything is drawn.
    if (halftone && (view.mono || dest_mono)) return false;
    cairo_surface_flush(view.surface);
    int sx0 = source_x + source->st_.origin.x, sy0 = source_y + source->st_.origin.y;
    // From monochrome to colour, white becomes this context's background colour and black its text
    // colour. From colour to monochrome, pixels in the source's background colour become white and
    // the rest black, which is how masks are made.
    auto convert = [&](std::uint32_t p) -> std::uint32_t {
      if (view.mono && !dest_mono)
        return PixelFromColour((p & 0xFFFFFF) ? st_.bk_colour : st_.text_colour);
      if (!view.mono && dest_mono)
        return ColourFromPixel(p) == (view.bk & 0xFFFFFF) ? 0xFFFFFF : 0;
      return p;
    };
    // All source pixels are fetched before the first one is written, so source and destination may
    // overlap in the same bitmap.
    src.resize(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j) {
      int jj = mirror_y ? height - 1 - j : j;
      for (int i = 0; i < width; ++i) {
        int ii = mirror_x ? width - 1 - i : i;
        std::uint32_t p;
        if (halftone) {
          // Averages the source pixels that fall on one destination pixel. From 10 columns to 4,
          // destination column 1 takes source columns 2 to 4. When enlarging, the range could be
          // empty, so it is held to at least one column, which also keeps n above 0.
          int x0 = sx0 + static_cast<int>(std::int64_t(ii) * source_width / width);
          int x1 = std::max(x0 + 1, sx0 + static_cast<int>(std::int64_t(ii + 1) * source_width / width));
          int y0 = sy0 + static_cast<int>(std::int64_t(jj) * source_height / height);
          int y1 = std::max(y0 + 1, sy0 + static_cast<int>(std::int64_t(jj + 1) * source_height / height));
          std::uint64_t r = 0, g = 0, b = 0, n = 0;
          for (int sy = y0; sy < y1; ++sy)
            for (int sx = x0; sx < x1; ++sx) {
              std::uint32_t q = view.At(sx, sy);
              r += (q >> 16) & 0xFF;
              g += (q >> 8) & 0xFF;
              b += q & 0xFF;
              ++n;
            }
          // Adding n / 2 rounds to the nearest value instead of down: a sum of 5 over 2 pixels
          // gives 3.
          p = static_cast<std::uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 |
                                         ((b + n / 2) / n));
        } else {
          // Takes the source pixel under the middle of the destination pixel. From 10 columns to
          // 4, column 1 gives 3 * 10 / 8 = 3. At equal sizes it gives ii itself, so BitBlt copies
          // exactly.
          int sx = sx0 + static_cast<int>((2 * std::int64_t(ii) + 1) * source_width / (2 * width));
          int sy = sy0 + static_cast<int>((2 * std::int64_t(jj) + 1) * source_height / (2 * height));
          p = view.At(sx, sy);
        }
        src[static_cast<size_t>(j) * width + i] = convert(p);
      }
    }
  }
  int X = x + st_.origin.x, Y = y + st_.origin.y;

  if (!Writable()) {
    // An outside device: only what needs no reading of the destination, and the inversions as
    // colour differences.
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, X, Y, width, height);
    bool ok = true;
    auto paint_source = [&] {
      // The surface uses the memory of src without copying it, so src has to live until the fill
      // is done. It has no padding between rows, hence the stride of width * 4 bytes.
      cairo_surface_t* s = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(src.data()), CAIRO_FORMAT_RGB24, width, height,
          width * 4);
      cairo_set_source_surface(cr_, s, X, Y);
      cairo_fill(cr_);
      cairo_surface_destroy(s);
    };
    switch (code) {
      case 0xCC: paint_source(); break;
      case 0x66: cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE); paint_source(); break;
      case 0x5A:
        cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
        [[fallthrough]];
      case 0xF0:
        // With a hollow brush nothing is painted, and the call still counts as done.
        if (st_.brush->paints()) {
          SetBrushSource(cr_, *st_.brush);
          cairo_fill(cr_);
        }
        break;
      case 0x55:
        cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_fill(cr_);
        break;
      case 0x00:
      case 0xFF:
        cairo_set_source_rgb(cr_, code ? 1 : 0, code ? 1 : 0, code ? 1 : 0);
        cairo_fill(cr_);
        break;
      // Operations that would need the destination's pixels in another way are reported as failed,
      // with nothing drawn.
      default: ok = false; break;
    }
    cairo_restore(cr_);
    return ok;
  }

  if (uses_pattern && !st_.brush->paints()) return true;  // a hollow brush paints nothing
  cairo_surface_t* target = bitmap_->surface();
  cairo_surface_flush(target);
  bool mono = bitmap_->monochrome();
  for (int j = 0; j < height; ++j) {
    int dy = Y + j;
    if (dy < 0 || dy >= height_) continue;
    std::uint32_t* row = Row(target, dy);
    for (int i = 0; i < width; ++i) {
      int dx = X + i;
      if (Clipped(dx, dy)) continue;
      std::uint32_t p = 0;
      if (uses_pattern) {
        bool transparent;
        COLORREF c = PatternAt(*st_.brush, dx, dy, transparent);
        // The gap of a transparent hatch leaves the destination as it is, whatever the operation.
        if (transparent) continue;
        p = PixelFromColour(c);
      }
      std::uint32_t s = uses_source ? src[static_cast<size_t>(j) * width + i] : 0;
      std::uint32_t r = Rop3(code, p, s, row[dx] & 0xFFFFFF);
      if (mono) r = PixelFromColour(MonochromeOf(ColourFromPixel(r)));
      row[dx] = r;
    }
  }
  // Cairo may keep its own view of the surface, so it must be told that the pixels were changed
  // behind its back.
  cairo_surface_mark_dirty(target);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Paths

void Dc::BeginPath() {
  // Drops an earlier path, finished or not. From here until EndPath the shape methods add to path_
  // and do not draw.
  path_.Clear();
  recording_ = true;
  path_ready_ = false;
}

bool Dc::EndPath() {
  if (!recording_) return false;
  // The path is kept for StrokePath or PathToRegion, and drawing works as usual again.
  recording_ = false;
  path_ready_ = true;
  return true;
}

void Dc::AbortPath() {
  path_.Clear();
  recording_ = false;
  path_ready_ = false;
}

bool Dc::StrokePath() {
  // Needs a path finished by EndPath. On failure the path is kept; after a success it is used up.
  if (!path_ready_ || !cr_) return false;
  StrokeOutline(path_, *st_.pen, st_.rop2);
  AbortPath();
  return true;
}

std::optional<Region> Dc::PathToRegion() {
  if (!path_ready_) return std::nullopt;
  // Needs no target. The fill mode of this moment decides which parts of crossing figures are
  // inside, and the path is used up.
  Region r = Region::FromPath(path_, st_.fill_mode);
  AbortPath();
  return r;
}

Dc& MeasuringDc() {
  // One shared context for measuring text without a window; what a caller selects stays for the
  // next one. The bitmap is declared first so that it is destroyed after the context that points
  // to it.
  static const std::unique_ptr<Bitmap> bitmap = Bitmap::Create(1, 1);
  static Dc dc(bitmap.get());
  return dc;
}

}  // namespace platform::gfx
