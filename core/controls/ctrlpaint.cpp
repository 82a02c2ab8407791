/*
 * Paints a text panel and a flat bitmap button with plain fills, edge lines and one copy or text
 * call, and keeps the button's two state bits. The caller passes the flags of FlatButtonStateC to
 * PaintFlatButton; the painting code stores nothing between calls. The state setters report
 * whether a bit changed, which lets the caller repaint only when needed. Objects selected into the
 * device are put back before they are released.
 */
#include "core/controls/ctrlpaint.h"

#include <algorithm>
#include <memory>

#include "core/fontinfo.h"
#include "core/fontlist.h"
#include "core/strutil.h"
#include "platform/gfx/drawobjects.h"

using platform::gfx::Dc;
using platform::gfx::Pen;

namespace {

// A one-pixel line through the points, in `colour`.
void Edge(Dc& dc, COLORREF colour, std::initializer_list<VPoint> points) {
  // Without a pen the edge is left out and the rest of the control is still painted. `points` must
  // hold at least one point, since the first is read unchecked.
  std::unique_ptr<Pen> pen = Pen::Create(platform::gfx::PS_SOLID, 0, colour);
  if (!pen) return;
  const Pen* old = dc.SelectPen(pen.get());
  auto it = points.begin();
  dc.MoveTo(it->x, it->y);
  for (++it; it != points.end(); ++it) dc.LineTo(it->x, it->y);
  // The old pen goes back before `pen` is destroyed at the end of the function, so the device
  // never keeps a dead pen.
  dc.SelectPen(old);
}

// Rectangles that do not meet give an inverted result: 0-10 and 20-30 give left 20, right 10. The
// caller has to test for empty before using it.
VRect Intersect(const VRect& a, const VRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

PanelLookC PanelLookC::Defaults(const CtrlColoursC& colours) {
  PanelLookC look;
  look.face = DefaultFontFaceName();
  look.size = 105;
  look.textColour = colours.windowText;
  look.lightColour = colours.light3d;
  look.faceColour = colours.buttonFace;
  look.shadowColour = colours.buttonShadow;
  return look;
}

void PaintPanel(Dc& dc, VSize size, const PanelLookC& look, const std::optional<VRect>& clip) {
  // Both ways out restore this state, so the narrowed clip does not stay on the caller's device.
  const int saved = dc.SaveDC();
  if (clip) {
    VRect box;
    dc.GetClipBox(box);
    const VRect overlap = Intersect(box, *clip);
    if (overlap.IsEmpty()) {
      dc.RestoreDC(saved);
      return;
    }
    dc.IntersectClipRect(overlap.left, overlap.top, overlap.right, overlap.bottom);
  }
  const VRect r{0, 0, size.cx, size.cy};
  dc.FillSolidRect(r, look.faceColour);
  // Right and bottom lie one past the last pixel, hence the -1: a panel 100 by 20 has its edges at
  // 0 and 99, 0 and 19.
  Edge(dc, look.lightColour, {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
  Edge(dc, look.shadowColour, {{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
  if (!look.text.empty()) {
    FontListC& fonts = FontListC::Instance();
    const int height = PointTenthsToPixels(look.size, dc.dpi_y());
    if (const platform::gfx::Font* font = fonts.CreateFont(look.face.c_str(), {0, height}, false, false, false)) {
      const platform::gfx::Font* old_font = dc.SelectFont(font);
      const COLORREF old_colour = dc.SetTextColor(look.textColour);
      const int old_mode = dc.SetBkMode(platform::gfx::TRANSPARENT);
      const VSize extent = dc.GetTextExtent(look.text);
      // For a panel 100 wide, a text of 40 starts at 50 - 20 = 30. A text of 140 starts at -20, so
      // it loses its beginning as well as its end.
      dc.TextOut((r.left + r.right) / 2 - extent.cx / 2, (r.top + r.bottom) / 2 - extent.cy / 2, look.text);
      dc.SetBkMode(old_mode);
      dc.SetTextColor(old_colour);
      dc.SelectFont(old_font);
      fonts.ReleaseFont(font);
    }
  }
  dc.RestoreDC(saved);
}

// Any state other than 1 clears the bit, 2 included. The over bit is kept: flags 1 with state 1
// become 3 and return true, and a repeat returns false.
bool FlatButtonStateC::SetCheck(int state) {
  const int next = state == 1 ? (flags_ | kPressed) : (flags_ & ~kPressed);
  const bool changed = next != flags_;
  flags_ = next;
  return changed;
}

bool FlatButtonStateC::SetOver(bool over) {
  const int next = over ? (flags_ | kOver) : (flags_ & ~kOver);
  const bool changed = next != flags_;
  flags_ = next;
  return changed;
}

// Integer division rounds down: 192 becomes 447 / 2 = 223, 0 becomes 127, and 255 stays 255.
COLORREF LightFaceOf(COLORREF face) {
  return RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2, (GetBValue(face) + 255) / 2);
}

// Pressed takes precedence over the mouse being over the button, which then only selects the
// darker face. When not pressed, the face is the same either way and the edge alone shows the
// mouse.
void PaintFlatButton(Dc& dc, VSize size, int flags, const CtrlColoursC& colours, const platform::gfx::Bitmap* bitmap) {
  const VRect r{0, 0, size.cx, size.cy};
  const bool over = (flags & FlatButtonStateC::kOver) != 0;
  const bool pressed = (flags & FlatButtonStateC::kPressed) != 0;
  if (pressed) {
    // Sunken: shadow on the top-left edge, highlight on the bottom-right one.
    dc.FillSolidRect(r, over ? colours.buttonFace : LightFaceOf(colours.buttonFace));
    Edge(dc, colours.buttonShadow, {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
    Edge(dc, colours.buttonHighlight, {{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}});
  } else if (over) {
    dc.FillSolidRect(r, colours.buttonFace);
    Edge(dc, colours.buttonHighlight, {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
    Edge(dc, colours.buttonShadow, {{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}});
  } else {
    dc.FillSolidRect(r, colours.buttonFace);
  }
  if (bitmap == nullptr || bitmap->width() < 1 || bitmap->height() < 1) return;
  // In a button 20 wide, a bitmap of 10 starts at 5 and is copied whole; one of 30 would start at
  // -5, so it starts at 0 and is cut to 20.
  const int x = std::max(0, (r.Width() - bitmap->width()) / 2);
  const int y = std::max(0, (r.Height() - bitmap->height()) / 2);
  const int width = std::min(bitmap->width(), r.Width() - x);
  const int height = std::min(bitmap->height(), r.Height() - y);
  if (width <= 0 || height <= 0) return;
  // The bitmap is only read: a memory device over it is the copy's source.
  Dc source(const_cast<platform::gfx::Bitmap*>(bitmap));
  dc.BitBlt(x, y, width, height, &source, 0, 0, platform::gfx::SRCCOPY);
}
