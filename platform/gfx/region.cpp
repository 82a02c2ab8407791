/*
 * Holds a set of pixels as a bounding box plus either a flag saying that the whole box is filled
 * or a mask of one byte per pixel. Rectangles take the flag; outlines are filled by Cairo without
 * antialiasing and read back as a mask. Combine works out the set operations pixel by pixel into a
 * new mask. Tighten then shrinks a masked result to its set pixels, and equality and the emptiness
 * test depend on that. The queries work on either form.
 */
#include "platform/gfx/region.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/gfx/gdi.h"

namespace platform::gfx {

Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  VRect box{left, top, right, bottom};
  box.Normalize();
  // An empty rectangle returns the default region with whole_box_ unset, since At would otherwise
  // report every pixel as a member.
  if (box.IsEmpty()) return r;
  r.box_ = box;
  r.whole_box_ = true;  // no mask: every pixel of the box is a member
  return r;
}

Region Region::FromEllipse(int left, int top, int right, int bottom) {
  VRect box{left, top, right, bottom};
  box.Normalize();
  if (box.IsEmpty()) return {};
  Path p;
  p.AddEllipse(box.left, box.top, box.right, box.bottom);
  return Rasterise(p, WINDING);
}

Region Region::FromPath(const Path& path, int fill_mode) {
  // Every figure counts as closed, whether or not it was closed explicitly.
  Path closed;
  // True while a figure begun by a MoveTo still lacks its Close; the next MoveTo or the end of the
  // list then supplies one.
  bool open = false;
  const auto& pts = path.points();
  for (size_t i = 0; i < pts.size(); ++i) {
    const PathPoint& pt = pts[i];
    if (pt.op == PathOp::MoveTo) {
      if (open) closed.Close();
      closed.MoveTo(pt.x, pt.y);
      open = true;
    } else if (pt.op == PathOp::LineTo) {
      closed.LineTo(pt.x, pt.y);
    } else if (pt.op == PathOp::BezierTo && i + 2 < pts.size()) {
      closed.BezierTo(pt.x, pt.y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
      // Skips the two points already used, so that they are not taken for the start of another
      // curve.
      i += 2;
    } else if (pt.op == PathOp::Close) {
      closed.Close();
      open = false;
    }
  }
  if (open) closed.Close();
  return Rasterise(closed, fill_mode);
}

// Fills the outline on a temporary A8 surface just large enough for its bounds and copies the
// result into a mask. An empty path or a surface that cannot be created gives the empty region.
Region Region::Rasterise(const Path& path, int fill_mode) {
  Region r;
  VRect box = path.Bounds();
  if (box.IsEmpty()) return r;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, box.Width(), box.Height());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return r;
  }
  // Moves the box's top left corner to the surface's pixel (0, 0), so the path can be replayed in
  // its own coordinates, negative ones included.
  cairo_surface_set_device_offset(s, -box.left, -box.top);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Any mode other than WINDING fills by the even-odd rule.
  cairo_set_fill_rule(cr, fill_mode == WINDING ? CAIRO_FILL_RULE_WINDING
                                               : CAIRO_FILL_RULE_EVEN_ODD);
  path.Replay(cr, 0);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Drawing must be finished before the pixels are read directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Cairo may pad its rows, so the source steps by stride while the mask is packed at exactly the
  // box's width.
  int stride = cairo_image_surface_get_stride(s);
  r.box_ = box;
  r.mask_.resize(static_cast<size_t>(box.Width()) * box.Height());
  for (int y = 0; y < box.Height(); ++y)
    for (int x = 0; x < box.Width(); ++x)
      r.mask_[static_cast<size_t>(y) * box.Width() + x] = data[y * stride + x] >= 128 ? 1 : 0;
  cairo_surface_destroy(s);
  // Path bounds include control points and a spare pixel at the right and bottom, so the box is
  // usually too large here.
  r.Tighten();
  return r;
}

// Needs a mask that matches the box, so it must not be called on a region with whole_box_ set,
// which has none.
void Region::Tighten() {
  if (box_.IsEmpty()) return;
  int w = box_.Width(), h = box_.Height();
  // The limits start inverted, so r stays -1 when no pixel is set and the region becomes empty.
  int l = w, t = h, r = -1, b = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mask_[static_cast<size_t>(y) * w + x]) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  if (r < 0) {
    box_ = {};
    mask_.clear();
    return;
  }
  if (l == 0 && t == 0 && r == w - 1 && b == h - 1) return;
  // With a box starting at 10 and set columns 2 to 7, the new box runs from 12 to 18, its right
  // side exclusive.
  VRect tight{box_.left + l, box_.top + t, box_.left + r + 1, box_.top + b + 1};
  std::vector<std::uint8_t> m(static_cast<size_t>(tight.Width()) * tight.Height());
  for (int y = 0; y < tight.Height(); ++y)
    std::memcpy(&m[static_cast<size_t>(y) * tight.Width()],
                &mask_[static_cast<size_t>(y + t) * w + l], tight.Width());
  box_ = tight;
  mask_ = std::move(m);
}

int Region::Combine(const Region& a, const Region& b, int mode) {
  // The range test relies on RGN_AND being the lowest mode value and RGN_COPY the highest.
  if (mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  if (mode == RGN_COPY) {
    if (this != &a) *this = a;
    return Kind();
  }
  VRect box;
  if (mode == RGN_AND) {
    // Only where both boxes meet; two rectangles meet in a rectangle, which clipping to a frame
    // asks for at every drawing call and which needs no mask.
    box = {std::max(a.box_.left, b.box_.left), std::max(a.box_.top, b.box_.top),
           std::min(a.box_.right, b.box_.right), std::min(a.box_.bottom, b.box_.bottom)};
    if (box.IsEmpty() || a.IsEmpty() || b.IsEmpty()) {
      *this = Region();
      return NULLREGION;
    }
    if (a.whole_box_ && b.whole_box_) {
      *this = FromRect(box);
      return Kind();
    }
  } else if (mode == RGN_DIFF) {
    // A difference cannot reach outside a, so b's box does not matter.
    box = a.box_;
  } else if (a.IsEmpty()) {
    box = b.box_;
  } else if (b.IsEmpty()) {
    box = a.box_;
  } else {
    // For OR and XOR the mask covers everything between the operands too: 10 by 10 squares at (0,
    // 0) and (990, 990) need a million bytes.
    box = {std::min(a.box_.left, b.box_.left), std::min(a.box_.top, b.box_.top),
           std::max(a.box_.right, b.box_.right), std::max(a.box_.bottom, b.box_.bottom)};
  }
  // Built apart from this region, because a or b may be this region and is still read inside the
  // loop.
  Region out;
  if (!box.IsEmpty()) {
    out.box_ = box;
    out.mask_.assign(static_cast<size_t>(box.Width()) * box.Height(), 0);
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) {
        // Contains checks each operand's own box first. At alone would index outside the mask
        // where the combined box is larger.
        bool in_a = a.Contains(x, y), in_b = b.Contains(x, y);
        bool in = false;
        switch (mode) {
          case RGN_AND: in = in_a && in_b; break;
          case RGN_OR: in = in_a || in_b; break;
          case RGN_XOR: in = in_a != in_b; break;
          case RGN_DIFF: in = in_a && !in_b; break;
        }
        out.mask_[static_cast<size_t>(y - box.top) * box.Width() + (x - box.left)] = in;
      }
    out.Tighten();
  }
  *this = std::move(out);
  return Kind();
}

int Region::Kind() const {
  if (IsEmpty()) return NULLREGION;
  if (whole_box_) return SIMPLEREGION;
  // A masked region can still be a plain rectangle, for instance two adjoining ones joined by
  // RGN_OR, so the mask is scanned for a gap.
  for (std::uint8_t m : mask_)
    if (!m) return COMPLEXREGION;
  return SIMPLEREGION;
}

bool Region::Contains(int x, int y) const {
  if (!box_.Contains({x, y})) return false;
  return At(x, y);
}

// Clips the rectangle to the box first, which keeps At within the mask; without overlap the loops
// do not run.
bool Region::IntersectsRect(const VRect& rect) const {
  VRect r = rect;
  r.Normalize();
  int l = std::max(r.left, box_.left), t = std::max(r.top, box_.top);
  int rr = std::min(r.right, box_.right), b = std::min(r.bottom, box_.bottom);
  for (int y = t; y < b; ++y)
    for (int x = l; x < rr; ++x)
      if (At(x, y)) return true;
  return false;
}

// For three rows of three pixels, 111, 101 and 101, the result is (0, 0, 3, 1), (0, 1, 1, 3) and
// (2, 1, 3, 3).
std::vector<VRect> Region::Rects() const {
  std::vector<VRect> out;
  if (IsEmpty()) return out;
  if (whole_box_) return {box_};
  // Runs of each row; a row whose runs equal the previous row's extends that band downwards.
  std::vector<VRect> band;  // the open band's rectangles
  auto runs_of = [&](int y) {
    std::vector<VRect> runs;
    int x = box_.left;
    while (x < box_.right) {
      while (x < box_.right && !At(x, y)) ++x;
      if (x >= box_.right) break;
      int start = x;
      while (x < box_.right && At(x, y)) ++x;
      runs.push_back({start, y, x, y + 1});
    }
    return runs;
  };
  for (int y = box_.top; y < box_.bottom; ++y) {
    std::vector<VRect> runs = runs_of(y);
    bool same = runs.size() == band.size();
    for (size_t i = 0; same && i < runs.size(); ++i)
      same = runs[i].left == band[i].left && runs[i].right == band[i].right;
    if (same && !band.empty()) {
      for (VRect& r : band) r.bottom = y + 1;
      continue;
    }
    // The runs changed, so the finished band goes out. A blank row leaves an empty band, which
    // keeps equal rows on either side of a gap apart.
    out.insert(out.end(), band.begin(), band.end());
    band = std::move(runs);
  }
  // The last band has no following row to push it out.
  out.insert(out.end(), band.begin(), band.end());
  return out;
}

bool operator==(const Region& a, const Region& b) {
  if (a.box_ != b.box_) return false;
  if (a.IsEmpty()) return true;
  // The boxes are equal here, so a flagged region equals a masked one exactly when the mask has no
  // gaps.
  if (a.whole_box_ || b.whole_box_) return a.Kind() == SIMPLEREGION && b.Kind() == SIMPLEREGION;
  return a.mask_ == b.mask_;
}

}  // namespace platform::gfx
