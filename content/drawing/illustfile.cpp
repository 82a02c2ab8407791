// The drawing file (".ils"): an SVG-like markup document written and read through the markup
// engine, and the rendering that is stored beside it as PNG.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/images/dib_image.h"
#include "content/drawing/illustcore.h"
#include "content/richtext/textmeasure.h"
#include "core/strutil.h"
#include "markup/css_decl.h"
#include "markup/mlmanager.h"
#include "markup/pagestyle.h"
#include "platform/gfx/bitmap.h"
#include "platform/muldiv.h"

namespace {

// One hatch: the name that starts its id in the file, and the SVG path data of its strokes inside
// the 8 by 8 cell that BuildDocument writes.
struct Pattern {
  const char* name;
  std::vector<const char*> paths;
};

// The hatches of brush styles 2 to 7 as pattern definitions.
const Pattern kPatterns[6] = {
    {"FILLPAT_SLASHRU", {"M 7 0 L 0 7"}},
    {"FILLPAT_GRID", {"M 3 0 L 3 7", "M 0 3 L 7 3"}},
    {"FILLPAT_OBLIQGRID", {"M 0 0 L 7 7", "M 7 0 L 0 7"}},
    {"FILLPAT_SLASHRD", {"M 0 0 L 7 7"}},
    {"FILLPAT_HORZ", {"M 0 3 L 7 3"}},
    {"FILLPAT_VERT", {"M 3 0 L 3 7"}},
};

// Font sizes in drawing files are pixels of a screen at 96 dpi and 100 per cent, whatever the
// view that edits the drawing shows.
const VCoordC& FileCoord() {
  // Built on the first call and shared by every later one, so writing and reading convert font
  // sizes through the same object.
  static VCoordC coord;
  return coord;
}
// Used to turn pixels back into tenths of a point, 720 to the inch: 14 pixels give 14 * 720 / 96 =
// 105, which is 10.5 points.
constexpr int kFileDpi = 96;

std::string Num(int v) { return std::to_string(v); }

// Drops the leading # so that the digits can be joined into a pattern id.
std::string HexOf(COLORREF c) { return HtmlColorFromRGB(c).substr(1); }

// A hatch together with its two colours, as one pattern definition of the file. The style must lie
// in 2 to 7, because it indexes kPatterns less 2.
struct PatternUse {
  int style;
  COLORREF back;
  COLORREF colour;
  // The id carries everything needed to restore the brush: style 3 gives FILLPAT_GRID_, then the
  // digits of the background, then those of the hatch colour. ParseFillValue relies on this order.
  std::string Id() const {
    return std::string(kPatterns[style - 2].name) + "_" + HexOf(back) + HexOf(colour);
  }
  // Compares all three fields, so the same hatch in other colours counts as another pattern.
  friend bool operator==(const PatternUse&, const PatternUse&) = default;
};

void Attr(MLManagerC& ml, TAG_NODE* node, const std::string& name, const std::string& value) {
  ml.SetAttribute(node, name, 1, value, 1);
}

// For marks that carry no value, such as the ? of the XML declaration and the svg of the doctype.
void Bare(MLManagerC& ml, TAG_NODE* node, const std::string& name) {
  ml.SetAttribute(node, name, 0, "", 0);
}

// Style 0 writes neither width nor colour, so ParsePen returns 0 for both. Styles outside 2 to 5
// get no dash list and are read back as style 1.
std::string PenStyle(int style, int width, COLORREF colour) {
  if (style == 0) return "stroke:none";
  std::string s = "stroke:" + HtmlColorFromRGB(colour);
  // Indexed by the pen style itself; the two empty lists only fill the places of styles 0 and 1.
  // ParsePen recognises a style by the length of its list, and tells 2 from 3 by the numbers, so a
  // change here needs one there.
  static const std::vector<int> kDashes[6] = {{}, {}, {7, 7}, {2, 5}, {7, 4, 2, 4}, {7, 4, 2, 4, 2, 4}};
  if (style >= 2 && style <= 5) {
    const std::vector<int>& d = kDashes[style];
    s += "; stroke-dasharray:" + Num(d[0]);
    for (size_t i = 1; i < d.size(); ++i) s += "," + Num(d[i]);
  }
  return s + "; stroke-width:" + Num(width);
}

// Returns the fill declaration and, for a hatch, also records it in patterns, from which
// BuildDocument later writes the definitions. A solid fill stores only its colour; on reading, the
// background takes the same value.
std::string FillStyle(int style, COLORREF colour, COLORREF back, int transparent,
                      std::vector<PatternUse>& patterns) {
  if (style == 0) return "fill:none";
  std::string value;
  if (style >= 2 && style <= 7) {
    const PatternUse use{style, back, colour};
    if (std::find(patterns.begin(), patterns.end(), use) == patterns.end()) patterns.push_back(use);
    value = "url(#" + use.Id() + ")";
  } else {
    value = HtmlColorFromRGB(colour);
  }
  // The transparent flag has no attribute of its own: it is kept in the choice of property name,
  // and ParseFill looks for both names.
  return std::string(transparent ? "tran:" : "fill:") + value;
}

// The text colour goes into fill, as for a shape. The background colour is written only when
// backFill is set, and on reading the mere presence of a valid one sets the flag again.
std::string TextStyle(const ILLUST_TEXT_INFO& t) {
  const FONT_INFO& f = t.font;
  std::string s = "font-family:" + f.faceName;
  if (f.bold) s += "; font-weight:bold";
  if (f.italic) s += "; font-style:italic";
  if (f.underline) s += "; text-decoration:underline";
  if (f.vertical) s += "; writing-mode:tb-rl";
  const VCoordC& c = FileCoord();
  // The size is held in tenths of a point and goes through logical units to pixels, so 105 is
  // written as 14.
  s += "; font-size:" + Num(c.LPtoDPLength(c.PointTenthsToLogical(f.size)));
  s += "; fill:" + HtmlColorFromRGB(f.textColor);
  if (f.backFill) s += "; background-color:" + HtmlColorFromRGB(f.backColor);
  return s + "; line-height:" + Num(t.lineHeight);
}

std::string PointText(VPoint p) { return Num(p.x) + "," + Num(p.y); }

// ---- Reading -------------------------------------------------------------------------------------

bool Number(const std::string& text, int& value) {
  // On failure the caller's value stays as it was, which lets callers set a default beforehand.
  // Numbers that parse are clamped to the range allowed for shape coordinates, even when they are
  // widths or sizes.
  int v = 0;
  if (text.empty() || !ParseFixedPoint(text, v, 0)) return false;
  value = ClampShapeCoordinate(v);
  return true;
}

// False for a missing attribute as well as for an unreadable one; ReadDocument skips an element
// when a coordinate it needs fails here.
bool AttrNumber(const MLManagerC& ml, const TAG_NODE* node, const char* name, int& value) {
  int has_value = 0;
  const std::string text = ml.GetAttribute(node, name, &has_value);
  return has_value != 0 && Number(text, value);
}

// "x,y" as two numbers.
bool PointValue(const std::string& text, VPoint& p) {
  // Splits at the first comma. When only the second half fails, p.x has already been changed, so
  // the point is usable only after a true result.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  return Number(TrimWhite(text.substr(0, comma)), p.x) && Number(TrimWhite(text.substr(comma + 1)), p.y);
}

// The defaults describe a solid pen of width 0 in black.
struct Pen {
  int style = 1;
  int width = 0;
  COLORREF colour = 0;
};

// The reverse of PenStyle. A missing or unreadable width stays 0, and an unreadable colour becomes
// black.
Pen ParsePen(const std::vector<CSS_DECL>& style) {
  Pen pen;
  const std::string stroke = FindCssValue(style, "stroke");
  if (EqualsNoCaseMb(stroke, "none")) {
    pen.style = 0;
    return pen;
  }
  int width;
  if (Number(FindCssValue(style, "stroke-width"), width)) pen.width = width;
  COLORREF colour = 0;
  pen.colour = RGBFromHtmlColor(stroke, colour) ? colour : 0;
  StringList pieces;
  SplitString(FindCssValue(style, "stroke-dasharray"), false, ',', pieces);
  // Unsigned, so the doubling in the switch below cannot be a signed overflow.
  std::vector<std::uint32_t> numbers;
  for (const std::string& piece : pieces) {
    int v;
    if (Number(piece, v)) numbers.push_back(static_cast<std::uint32_t>(v));
  }
  // The count of readable numbers picks the style. Two numbers need a closer look: 2,5 gives 4 < 5
  // and so style 3, while 7,7 gives 14 < 7, which is false, and so style 2. Any other count means
  // a solid line.
  switch (numbers.size()) {
    case 2: pen.style = 2 * numbers[0] < numbers[1] ? 3 : 2; break;
    case 4: pen.style = 4; break;
    case 6: pen.style = 5; break;
    default: pen.style = 1; break;
  }
  return pen;
}

struct Fill {
  int style = 0;
  COLORREF colour = 0xFFFFFF;
  COLORREF back = 0xFFFFFF;
  int transparent = 0;
};

// Reads a colour, a pattern reference or none. Empty text and none give style 0 with white
// colours; other text that is neither a # colour nor a pattern reference gives a solid white fill.
// ParseTextStyle uses it for the text colour too.
Fill ParseFillValue(std::string value, int transparent) {
  Fill fill;
  fill.transparent = transparent;
  if (value.empty() || EqualsNoCaseMb(value, "none")) return fill;
  fill.style = 1;
  if (value[0] == '#') {
    COLORREF c = 0xFFFFFF;
    if (!RGBFromHtmlColor(value, c)) c = 0xFFFFFF;
    fill.colour = fill.back = c;
    return fill;
  }
  const std::string head = "url(#";
  // Requires at least one character between the head and the closing bracket, so the length
  // computed for inner is 1 or more and cannot wrap below zero.
  if (value.size() > head.size() + 1 && EqualsNoCaseMb(value.substr(0, head.size()), head)) {
    const std::string inner = value.substr(head.size(), value.size() - head.size() - 1);
    // Searches from the end because the names contain an underscore themselves:
    // FILLPAT_GRID_ffffff000000 must split into FILLPAT_GRID and the twelve digits.
    const std::size_t bar = inner.rfind('_');
    const std::string name = bar == std::string::npos ? inner : inner.substr(0, bar);
    const std::string hex = bar == std::string::npos ? "" : inner.substr(bar + 1);
    COLORREF back = 0, colour = 0;
    // The first six digits are the background, the rest the hatch colour. If either fails to
    // parse, the fill stays solid white, since neither colour has been stored yet.
    if (!RGBFromHtmlColor("#" + hex.substr(0, std::min<std::size_t>(6, hex.size())), back) ||
        !RGBFromHtmlColor("#" + (hex.size() > 6 ? hex.substr(6) : std::string()), colour))
      return fill;
    fill.back = back;
    fill.colour = colour;
    // A name that matches no hatch leaves style 1, a solid fill in the hatch colour.
    for (int i = 0; i < 6; ++i)
      if (EqualsNoCaseMb(name, kPatterns[i].name)) fill.style = i + 2;
  }
  return fill;
}

Fill ParseFill(const std::vector<CSS_DECL>& style) {
  // A fill property wins; tran is looked at only when fill is absent or empty.
  std::string value = FindCssValue(style, "fill");
  if (!value.empty()) return ParseFillValue(value, 0);
  return ParseFillValue(FindCssValue(style, "tran"), 1);
}

// The reverse of TextStyle. It sets the font and the line height; the text itself is filled in by
// ReadDocument.
void ParseTextStyle(const std::vector<CSS_DECL>& style, ILLUST_TEXT_INFO& t) {
  FONT_INFO& f = t.font;
  f.faceName = FindCssValue(style, "font-family");
  f.bold = EqualsNoCaseMb(FindCssValue(style, "font-weight"), "bold") ? 1 : 0;
  f.italic = EqualsNoCaseMb(FindCssValue(style, "font-style"), "italic") ? 1 : 0;
  f.underline = EqualsNoCaseMb(FindCssValue(style, "text-decoration"), "underline") ? 1 : 0;
  f.vertical = EqualsNoCaseMb(FindCssValue(style, "writing-mode"), "tb-rl") ? 1 : 0;
  int pixels = 14;
  if (!Number(FindCssValue(style, "font-size"), pixels)) pixels = 14;
  const VCoordC& c = FileCoord();
  // To the tenth of a point, not to whole points: the default 10.5 points is written as 14 pixels
  // and must come back as 10.5, or every reopened drawing would grow its strings.
  f.size = MulDiv(c.DPtoLPLength(pixels), 720, kFileDpi);
  int line;
  // The fallback is computed from f.size, so the size must be set before this line.
  t.lineHeight = Number(FindCssValue(style, "line-height"), line) ? line : c.PointTenthsToLogical(f.size);
  f.textColor = ParseFillValue(FindCssValue(style, "fill"), 0).colour;
  COLORREF back = 0;
  f.backFill = RGBFromHtmlColor(FindCssValue(style, "background-color"), back) ? 1 : 0;
  if (f.backFill) f.backColor = back;
}

std::vector<CSS_DECL> StyleOf(const MLManagerC& ml, const TAG_NODE* node) {
  std::vector<CSS_DECL> decls;
  ParseCssDeclarations(ml.GetAttribute(node, "style"), decls);
  return decls;
}

}  // namespace

// ---- Writing -------------------------------------------------------------------------------------

void DIllustCoreC::BuildDocument(MLManagerC& ml, int width, int height) const {
  TAG_NODE* svg = ml.NewDocument("svg");
  Attr(ml, svg, "width", Num(width));
  Attr(ml, svg, "height", Num(height));
  Attr(ml, svg, "viewBox", "0 0 " + Num(width) + " " + Num(height));
  TAG_NODE* xml = ml.InsertTopLevelTag("?xml");
  Attr(ml, xml, "version", "1.0");
  Attr(ml, xml, "standalone", "yes");
  Bare(ml, xml, "?");
  TAG_NODE* doctype = ml.InsertTopLevelTag("!DOCTYPE");
  Bare(ml, doctype, "svg");

  // Filled by FillStyle while the shapes are written, which is why the definitions can only be
  // written after the loop.
  std::vector<PatternUse> patterns;
  // Elements are appended in list order and read back in the same order, so the order of the
  // shapes survives a save.
  for (const SDORubberC* shape : shapes_) {
    const int kind = shape->GetKind();
    int pen_style, pen_width, brush_style, transparent;
    COLORREF pen_colour, brush_colour, back;
    shape->GetStyle(&pen_style, &pen_width, &pen_colour, &brush_style, &brush_colour, &back,
                    &transparent);
    VRect box = shape->GetBoundRect();
    // A shape may have been dragged in any direction; normalising keeps the widths, heights and
    // radii below from being negative.
    box.Normalize();
    const std::string pen = PenStyle(pen_style, pen_width, pen_colour);
    // Called only where a fill is really written. Calling it up front would record hatches for
    // lines, polylines and arcs and leave definitions that nothing uses.
    auto fill = [&] { return FillStyle(brush_style, brush_colour, back, transparent, patterns); };
    std::vector<VPoint> points;
    shape->GetPoints(points);
    // Stays null for a shape that is not written: an unknown kind, an empty string, or a line or
    // polygon with fewer than two points.
    TAG_NODE* e = nullptr;
    switch (kind) {
      case SDORubberC::kLine:
        if (points.size() < 2) break;
        e = ml.InsertTag(svg, "line", -1, 0);
        Attr(ml, e, "x1", Num(points[0].x));
        Attr(ml, e, "y1", Num(points[0].y));
        Attr(ml, e, "x2", Num(points[1].x));
        Attr(ml, e, "y2", Num(points[1].y));
        Attr(ml, e, "style", pen);
        break;
      case SDORubberC::kPolyline:
      case SDORubberC::kPolygon: {
        if (points.size() < 2) break;
        // The outline is written closed, since the element is a polyline for both kinds.
        // ReadDocument takes the repeated point off again.
        if (kind == SDORubberC::kPolygon && points.back() != points.front()) points.push_back(points.front());
        std::string text;
        for (const VPoint& p : points) text += (text.empty() ? "" : " ") + PointText(p);
        e = ml.InsertTag(svg, "polyline", -1, 0);
        Attr(ml, e, "points", text);
        // The sequenceline property separates the two kinds; without it an unfilled polygon would
        // come back as a polyline.
        Attr(ml, e, "style", kind == SDORubberC::kPolyline
                                 ? pen + "; fill:none; sequenceline:true"
                                 : pen + "; " + fill() + "; sequenceline:false");
        break;
      }
      case SDORubberC::kRectangle:
      case SDORubberC::kRoundRect: {
        e = ml.InsertTag(svg, "rect", -1, 0);
        Attr(ml, e, "x", Num(box.left));
        Attr(ml, e, "y", Num(box.top));
        Attr(ml, e, "width", Num(box.right - box.left));
        Attr(ml, e, "height", Num(box.bottom - box.top));
        if (kind == SDORubberC::kRoundRect) {
          const VPoint r = shape->GetRoundness();
          Attr(ml, e, "rx", Num(r.x));
          Attr(ml, e, "ry", Num(r.y));
        }
        Attr(ml, e, "style", pen + "; " + fill());
        break;
      }
      case SDORubberC::kEllipse:
      case SDORubberC::kPie:
      case SDORubberC::kArc: {
        e = ml.InsertTag(svg, "ellipse", -1, 0);
        Attr(ml, e, "cx", Num((box.left + box.right) / 2));
        Attr(ml, e, "cy", Num((box.top + box.bottom) / 2));
        Attr(ml, e, "rx", Num((box.right - box.left) / 2));
        Attr(ml, e, "ry", Num((box.bottom - box.top) / 2));
        // Despite their names the two attributes hold points as x,y, not angles. Their presence
        // marks a pie or an arc, and ReadDocument then tells these two apart by whether there is a
        // fill.
        if (kind != SDORubberC::kEllipse) {
          VPoint start, end;
          shape->GetArcPoints(start, end);
          Attr(ml, e, "bgnangle", PointText(start));
          Attr(ml, e, "endangle", PointText(end));
        }
        Attr(ml, e, "style", pen + "; " + (kind == SDORubberC::kArc ? std::string("fill:none") : fill()));
        break;
      }
      case SDORubberC::kString: {
        const ILLUST_TEXT_INFO& t = shape->GetText();
        if (t.text.empty()) break;
        e = ml.InsertTag(svg, "text", -1, 1);
        Attr(ml, e, "x", Num(box.left));
        // The file stores a position one line height below the top of the box: top 40 with line
        // height 20 is written as 60, and ReadDocument subtracts the 20 again.
        Attr(ml, e, "y", Num(box.top + t.lineHeight));
        Attr(ml, e, "style", TextStyle(t));
        ml.InsertText(e, t.text, 1, -1);
        break;
      }
      default: break;
    }
    if (e) Bare(ml, e, "/");
  }
  if (patterns.empty()) return;
  // Position 0 puts the definitions ahead of the shapes that refer to them. ReadDocument passes
  // over defs, because the ids in the fill values are enough to restore the brushes.
  TAG_NODE* defs = ml.InsertTag(svg, "defs", 0, 1);
  for (const PatternUse& use : patterns) {
    TAG_NODE* p = ml.InsertTag(defs, "pattern", -1, 1);
    Attr(ml, p, "id", use.Id());
    Attr(ml, p, "patternUnits", "userSpaceOnUse");
    Attr(ml, p, "x", "0");
    Attr(ml, p, "y", "0");
    Attr(ml, p, "width", "8");
    Attr(ml, p, "height", "8");
    Attr(ml, p, "viewBox", "0 0 8 8");
    TAG_NODE* rect = ml.InsertTag(p, "rect", -1, 0);
    Attr(ml, rect, "x", "0");
    Attr(ml, rect, "y", "0");
    Attr(ml, rect, "width", "8");
    Attr(ml, rect, "height", "8");
    Attr(ml, rect, "style", "fill:#ffffff");
    Bare(ml, rect, "/");
    for (const char* d : kPatterns[use.style - 2].paths) {
      TAG_NODE* path = ml.InsertTag(p, "path", -1, 0);
      Attr(ml, path, "d", d);
      Attr(ml, path, "style", "stroke:" + HtmlColorFromRGB(use.colour));
      Bare(ml, path, "/");
    }
  }
}

// Builds the whole document in memory before the file is written. A drawing without a path cannot
// be saved.
bool DIllustCoreC::Save(int width, int height) {
  if (path_.empty()) return false;
  MLManagerC ml;
  BuildDocument(ml, width, height);
  return ml.Save(path_);
}

// Gives the same document as Save, but as text and without needing a path. The scripts list is
// demanded by the call and then dropped.
void DIllustCoreC::BuildFileText(int width, int height, std::string& text) const {
  MLManagerC ml;
  BuildDocument(ml, width, height);
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  ml.BuildPageBytes("", text, scripts);
}

// ---- Reading -------------------------------------------------------------------------------------

bool DIllustCoreC::ReadDocument(const MLManagerC& ml) {
  // Fails only when the root is missing or is not svg. Elements that are unknown or damaged are
  // skipped one by one, so a drawing can load with fewer shapes, or none, and still succeed.
  // Shapes are appended, so the callers empty the list first.
  const TAG_NODE* svg = ml.GetRoot();
  if (!svg || !EqualsNoCaseMb(ml.GetName(svg), "svg")) return false;
  MLManagerC::NodeList children;
  ml.GetChildTags(svg, nullptr, children);
  for (const TAG_NODE* node : children) {
    if (!ml.IsTag(node)) continue;
    const std::string name = ml.GetName(node);
    const std::vector<CSS_DECL> style = StyleOf(ml, node);
    std::vector<VPoint> points;
    int kind = 0;
    Pen pen;
    Fill fill;
    VPoint arc[2];
    bool has_arc = false, has_round = false;
    VPoint round;
    ILLUST_TEXT_INFO text;
    VRect text_box;
    if (EqualsNoCaseMb(name, "line")) {
      VPoint a, b;
      if (!AttrNumber(ml, node, "x1", a.x) || !AttrNumber(ml, node, "y1", a.y) ||
          !AttrNumber(ml, node, "x2", b.x) || !AttrNumber(ml, node, "y2", b.y))
        continue;
      kind = SDORubberC::kLine;
      pen = ParsePen(style);
      points = {a, b};
    } else if (EqualsNoCaseMb(name, "polyline")) {
      StringList pieces;
      SplitString(ml.GetAttribute(node, "points"), true, ' ', pieces);
      for (const std::string& piece : pieces) {
        VPoint p;
        if (PointValue(piece, p)) points.push_back(p);
      }
      pen = ParsePen(style);
      fill = ParseFill(style);
      // A fill also makes a polygon, so a filled polyline without the sequenceline property is
      // read as a closed shape.
      kind = EqualsNoCaseMb(FindCssValue(style, "sequenceline"), "false") || fill.style != 0
                 ? SDORubberC::kPolygon
                 : SDORubberC::kPolyline;
      // Must come before the size check: a polygon of two equal points shrinks to one here and is
      // then skipped.
      if (kind == SDORubberC::kPolygon && points.size() >= 2 && points.back() == points.front())
        points.pop_back();
      if (points.size() < 2) continue;
    } else if (EqualsNoCaseMb(name, "rect")) {
      int x, y, w, h;
      if (!AttrNumber(ml, node, "x", x) || !AttrNumber(ml, node, "y", y) ||
          !AttrNumber(ml, node, "width", w) || !AttrNumber(ml, node, "height", h))
        continue;
      // Added in 64 bits and then clamped, because the sum of two int values from a file could
      // overflow.
      points = {{x, y}, {ClampShapeCoordinate(std::int64_t{x} + w), ClampShapeCoordinate(std::int64_t{y} + h)}};
      pen = ParsePen(style);
      fill = ParseFill(style);
      // Both radii are needed; with only one the element is read as a plain rectangle.
      has_round = AttrNumber(ml, node, "rx", round.x) && AttrNumber(ml, node, "ry", round.y);
      kind = has_round ? SDORubberC::kRoundRect : SDORubberC::kRectangle;
    } else if (EqualsNoCaseMb(name, "ellipse")) {
      int cx, cy, rx, ry;
      if (!AttrNumber(ml, node, "cx", cx) || !AttrNumber(ml, node, "cy", cy) ||
          !AttrNumber(ml, node, "rx", rx) || !AttrNumber(ml, node, "ry", ry))
        continue;
      points = {{ClampShapeCoordinate(std::int64_t{cx} - rx), ClampShapeCoordinate(std::int64_t{cy} - ry)},
                {ClampShapeCoordinate(std::int64_t{cx} + rx), ClampShapeCoordinate(std::int64_t{cy} + ry)}};
      pen = ParsePen(style);
      fill = ParseFill(style);
      has_arc = PointValue(ml.GetAttribute(node, "bgnangle"), arc[0]) &&
                PointValue(ml.GetAttribute(node, "endangle"), arc[1]);
      // No fill means an arc, so a pie saved without a fill also comes back as an arc.
      kind = !has_arc ? SDORubberC::kEllipse : fill.style != 0 ? SDORubberC::kPie : SDORubberC::kArc;
    } else if (EqualsNoCaseMb(name, "text")) {
      VPoint at;
      text.text = ml.GetInnerText(node);
      // A string needs a solid fill, since that is its text colour; none or a hatch makes the
      // element be skipped.
      if (!AttrNumber(ml, node, "x", at.x) || !AttrNumber(ml, node, "y", at.y) || text.text.empty() ||
          ParseFill(style).style != 1)
        continue;
      ParseTextStyle(style, text);
      VSize extent;
      // The file holds no box size for a string, so it is measured again, with the file's own
      // coordinates rather than those of a view.
      MeasureText(extent, FileCoord(), text.text, text.lineHeight, text.font);
      // A damaged size (a negative one) must not turn the box inside out: the file keeps the
      // box's corner, so an inverted box would move the string on every save.
      extent.cx = std::max(extent.cx, 0);
      extent.cy = std::max(extent.cy, 0);
      const int top = ClampShapeCoordinate(std::int64_t{at.y} - text.lineHeight);
      // Vertical text swaps the measured sides: an extent of 80 by 20 becomes a box 20 wide and 80
      // high.
      text_box = text.font.vertical ? VRect{at.x, top, at.x + extent.cy, top + extent.cx}
                                    : VRect{at.x, top, at.x + extent.cx, top + extent.cy};
      kind = SDORubberC::kString;
      pen = {0, 0, text.font.textColor};
      fill = {text.font.backFill ? 1 : 0, text.font.backColor, text.font.backColor, 1};
      // Two equal points only serve to create the shape; the measured box is set further down.
      points = {{at.x, top}, {at.x, top}};
    } else {
      continue;
    }
    // Created after the last continue, so each shape made here also reaches shapes_.
    SDORubberC* shape = MakeShape();
    shape->SetStyle(kind, pen.style, pen.width, pen.colour, fill.style, fill.colour, fill.back,
                    fill.transparent);
    // Every branch above leaves at least two points, so points[0] exists.
    shape->SetFirstPoint(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) shape->AddPoint(points[i].x, points[i].y);
    shape->SetFinished(1);
    shape->ComputeGeometry();
    if (has_round) shape->SetRoundness(round.x, round.y);
    if (has_arc) shape->SetArcPoints(arc[0].x, arc[0].y, arc[1].x, arc[1].y);
    if (kind == SDORubberC::kString) {
      shape->SetTextInfo(text);
      // Comes after the geometry step, so that the measured box replaces the one formed by the two
      // equal points.
      shape->SetRect(text_box.left, text_box.top, text_box.right, text_box.bottom);
    }
    shapes_.push_back(shape);
  }
  return true;
}

bool DIllustCoreC::Load() {
  // The old shapes go first, so a failed load leaves an empty drawing and not the previous one.
  DeleteAllShapes();
  if (path_.empty()) return false;
  MLManagerC ml;
  if (!ml.Load(path_)) return false;
  return ReadDocument(ml);
}

bool DIllustCoreC::LoadFromText(std::string_view text) {
  DeleteAllShapes();
  MLManagerC ml;
  if (!ml.Parse(text, "")) return false;
  // ReadDocument walks the tree from its root, so the tree has to be built from the parsed text
  // first.
  ml.BuildTree();
  return ReadDocument(ml);
}

// ---- Rendering -----------------------------------------------------------------------------------

bool RenderDrawingDib(DIllustCoreC& drawing, int width, int height, std::vector<std::uint8_t>& dib) {
  dib.clear();
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(width, height);
  if (!bitmap) return false;
  // White is the paper; whatever the shapes do not cover keeps this colour.
  bitmap->Fill(0xFFFFFF);
  {
    // The inner scope ends the Dc before the bitmap's pixels are read below.
    platform::gfx::Dc dc(bitmap.get());
    drawing.DrawAll(&dc);
  }
  return DibFromBitmap(dib, *bitmap, 24);
}
