// Drawing the objects of a laid-out rich text into a device context.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/richtext/docdrawobj.h"
#include "content/richtext/textmeasure.h"
#include "core/fontlist.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "platform/gfx/dc.h"

using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRuleColour = 0xC0C0C0;
// Answer choices: the text moves this far along the line, behind a box of this size.
constexpr int kChoiceIndent = 20;
constexpr int kChoiceBox = 12;

// Layout coordinates to device pixels: turned a quarter right within the extent for vertical
// writing, then through the coordinate object when there is one.
class Placement {
 public:
  explicit Placement(const DPDrawObjC& obj) : obj_(obj) {}

  VRect Rect(const VRect& r) const {
    VRect t = r;
    if (obj_.vertical) t = {obj_.extent_width - r.bottom, r.left, obj_.extent_width - r.top, r.right};
    return obj_.coord ? obj_.coord->LPtoDPRect(t) : t;
  }
  VPoint Point(int x, int y) const {
    VPoint p{x, y};
    if (obj_.vertical) p = {obj_.extent_width - y, x};
    return obj_.coord ? obj_.coord->LPtoDPPoint(p.x, p.y) : p;
  }

 private:
  const DPDrawObjC& obj_;
};

void Line(Dc& dc, VPoint a, VPoint b) {
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
}

// The edges of an area frame's piece as lines in device pixels.
std::vector<std::pair<VPoint, VPoint>> FrameEdges(const DPDrawObjC& obj, const VRect& d) {
  const VPoint tl{d.left, d.top}, tr{d.right, d.top}, bl{d.left, d.bottom}, br{d.right, d.bottom};
  std::vector<std::pair<VPoint, VPoint>> edges;
  if (!obj.vertical) {
    edges = {{tl, tr}, {bl, br}};
    if (obj.left_edge) edges.push_back({tl, bl});
    if (obj.right_edge) edges.push_back({tr, br});
  } else {
    edges = {{tl, bl}, {tr, br}};
    if (obj.left_edge) edges.push_back({tl, tr});
    if (obj.right_edge) edges.push_back({bl, br});
  }
  return edges;
}

void DrawAreaFrame(const DPDrawObjC& obj, Dc& dc, const VRect& d) {
  const auto edges = FrameEdges(obj, d);
  if (obj.kind == DPDrawObjC::kAreaFrame) {
    // A solid black bar under every edge, one pixel wider on every side and one more at the
    // right and bottom, so that the dots drawn over it show white on black.
    for (const auto& [a, b] : edges) {
      dc.FillSolidRect({std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 2,
                        std::max(a.y, b.y) + 2},
                       kBlack);
    }
    return;
  }
  const std::unique_ptr<Pen> dotted = Pen::Create(platform::gfx::PS_DOT, 0, kWhite);
  const Pen* old_pen = dc.SelectPen(dotted.get());
  const int old_mode = dc.SetBkMode(platform::gfx::TRANSPARENT);
  const COLORREF old_bk = dc.SetBkColor(kBlack);
  for (const auto& [a, b] : edges) Line(dc, a, b);
  dc.SetBkColor(old_bk);
  dc.SetBkMode(old_mode);
  dc.SelectPen(old_pen);
}

void DrawLineBreakMark(const DPDrawObjC& obj, Dc& dc, const Placement& at) {
  const VRect& r = obj.rect;
  const int w = r.Width();
  const int h = r.Height();
  const Pen* old_pen = dc.SelectPen(&Pen::Black());
  const Brush* old_brush = dc.SelectBrush(&Brush::White());
  const VRect d = at.Rect(r);
  dc.RoundRect(d.left, d.top, d.right, d.bottom, d.Width() / 2, d.Height() / 2);
  // A bent arrow: down the right third, left along the lower third, and its head.
  const VPoint corner = at.Point(r.right - w / 3, r.bottom - h / 3);
  const VPoint tip = at.Point(r.left + w / 3, r.bottom - h / 3);
  Line(dc, at.Point(r.right - w / 3, r.top + h / 3), corner);
  dc.LineTo(tip.x, tip.y);
  const int head = r.left + w / 3 + std::min(w / 2, 5);
  Line(dc, tip, at.Point(head, r.bottom - h / 3 - 2));
  Line(dc, tip, at.Point(head, r.bottom - h / 3 + 2));
  dc.SelectBrush(old_brush);
  dc.SelectPen(old_pen);
}

void DrawChoiceBox(const DPDrawObjC& obj, Dc& dc, const Placement& at, int mode) {
  const VRect& r = obj.rect;
  const int top = r.top + (r.Height() - 11) / 2;
  const VRect d = at.Rect({r.left + 4, top, r.left + 4 + kChoiceBox, top + kChoiceBox});
  const std::unique_ptr<Pen> grey = Pen::Create(platform::gfx::PS_SOLID, 0, 0x808080);
  const Pen* old_pen = dc.SelectPen(grey.get());
  const Brush* old_brush = dc.SelectBrush(&Brush::White());
  if (mode == DPDrawObjC::kCheckBoxes) {
    dc.Rectangle(d.left, d.top, d.right, d.bottom);
  } else {
    dc.Ellipse(d.left, d.top, d.right, d.bottom);
  }
  dc.SelectBrush(old_brush);
  dc.SelectPen(old_pen);
}

void DrawText(const DPDrawObjC& obj, Dc& dc, const Placement& at, int mode) {
  const FONT_INFO& font = obj.font;
  FontListC& fonts = FontListC::Instance();
  // Vertical writing uses the face's vertical form when it is installed.
  std::string face = font.faceName;
  if (obj.vertical && (face.empty() || face[0] != '@')) {
    // Built in a buffer of its own: GCC 12 at -O2 takes "@" + face and face.insert(0, "@") for a
    // copy of a range onto itself (-Wrestrict).
    std::string vertical;
    vertical.reserve(face.size() + 1);
    vertical.push_back('@');
    vertical.append(face);
    if (fonts.FindFace(vertical) >= 0) face = std::move(vertical);
  }
  const int size = obj.coord ? obj.coord->LPtoDPLength(obj.coord->PointTenthsToLogical(font.size))
                             : PointTenthsToPixels(font.size);
  const COLORREF old_text = dc.SetTextColor(font.textColor);
  const COLORREF old_bk = dc.SetBkColor(font.backColor);
  const int old_mode = dc.SetBkMode(font.backFill ? platform::gfx::OPAQUE : platform::gfx::TRANSPARENT);
  const bool choices = mode == DPDrawObjC::kCheckBoxes || mode == DPDrawObjC::kRadioButtons;
  if (choices && obj.first_of_paragraph) DrawChoiceBox(obj, dc, at, mode);
  TextMeasureC text(fonts);
  text.SetFont(&dc, face.c_str(), size, size, font.bold != 0, font.italic != 0, obj.vertical);
  text.SetText(&dc, obj.text.data(), static_cast<int>(obj.text.size()));
  const VPoint origin = at.Point(obj.rect.left + (choices ? kChoiceIndent : 0), obj.rect.top);
  text.Draw(&dc, origin.x, origin.y, 0);
  dc.SetBkMode(old_mode);
  dc.SetBkColor(old_bk);
  dc.SetTextColor(old_text);
}

}  // namespace

void DPDrawObjC::Draw(Dc& dc, int mode) const {
  const Placement at(*this);
  if (dc.cairo() != nullptr) {
    // An object that lies wholly outside the clip would change no pixel: it is neither measured
    // nor drawn. The margin holds whatever may stand out of the object's box: a character's
    // overhang, an answer choice's box and indent, the bars under an area's frame.
    VRect clip;
    if (dc.GetClipBox(clip) == platform::gfx::NULLREGION) return;
    const VRect d = at.Rect(rect);
    const int size = kind != kText ? 0
                     : coord     ? coord->LPtoDPLength(coord->PointTenthsToLogical(font.size))
                                 : PointTenthsToPixels(font.size);
    const int across = vertical ? d.Width() : d.Height();  // the line's thickness
    const int margin = 2 * std::max(across, size) + kChoiceIndent + 8;
    if (d.right + margin <= clip.left || d.left - margin >= clip.right || d.bottom + margin <= clip.top ||
        d.top - margin >= clip.bottom)
      return;
  }
  switch (kind) {
    case kBackground:
      dc.FillSolidRect(at.Rect(rect), colour);
      break;
    case kAreaFrame:
    case kAreaFrameDotted:
      DrawAreaFrame(*this, dc, at.Rect(rect));
      break;
    case kUnderline: {
      const Pen* old_pen = dc.SelectPen(&Pen::Black());
      if (vertical) {
        const VRect d = at.Rect(rect);
        Line(dc, {d.left + 1, d.top}, {d.left + 1, d.bottom});
      } else {
        Line(dc, at.Point(rect.left, rect.bottom - 1), at.Point(rect.right, rect.bottom - 1));
      }
      dc.SelectPen(old_pen);
      break;
    }
    case kLineBreakMark:
      DrawLineBreakMark(*this, dc, at);
      break;
    case kSeparatorRule: {
      const std::unique_ptr<Pen> grey = Pen::Create(platform::gfx::PS_SOLID, 0, kRuleColour);
      const Pen* old_pen = dc.SelectPen(grey.get());
      const int middle = (rect.top + rect.bottom) / 2;
      Line(dc, at.Point(rect.left, middle), at.Point(rect.right, middle));
      dc.SelectPen(old_pen);
      break;
    }
    case kText:
      DrawText(*this, dc, at, mode);
      break;
    default:
      break;
  }
}
