/*
 * Draws the box pictures with pens and brushes, then keeps the finished bitmaps. A table links a
 * picture id to its size and a draw function; the size lookup reads just the table, while the
 * bitmap lookup also creates a bitmap, runs the draw function on it and stores the result. The
 * draw functions share a few helpers and a pair of flags for the selected and blue looks. The
 * ground is painted first, since it covers the whole picture and would hide what was drawn before
 * it.
 */
#include "flow/flowboxpictures.h"

#include <functional>
#include <map>
#include <memory>

#include "flow/flowbox.h"
#include "platform/gfx/dc.h"

using platform::gfx::Bitmap;
using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;
using platform::gfx::PS_SOLID;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kSelectedGround = RGB(204, 232, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

constexpr VSize kTall{113, 57};
constexpr VSize kTerminal{113, 28};
constexpr VSize kMark{16, 16};

// How a variant differs from the plain picture.
struct Variant {
  // The table below fills these two by position, {true, false} being selected but not blue, so
  // their order matters.
  bool selected = false;
  bool blue = false;
};

void Ground(Dc& dc, int w, int h, Variant v) {
  dc.FillSolidRect({0, 0, w, h}, v.selected ? kSelectedGround : kWhite);
}

// The outer frame: one black pixel, or two blue ones for the blue-framed variants.
void Frame(Dc& dc, int w, int h, Variant v) {
  // The null brush leaves the inside alone; a filling brush would paint over the ground.
  dc.SelectBrush(&Brush::Null());
  if (v.blue) {
    auto pen = Pen::Create(PS_SOLID, 1, kBlue);
    dc.SelectPen(pen.get());
    dc.Rectangle(0, 0, w, h);
    dc.Rectangle(1, 1, w - 1, h - 1);
  } else {
    dc.SelectPen(&Pen::Black());
    dc.Rectangle(0, 0, w, h);
  }
  dc.SelectPen(nullptr);
  dc.SelectBrush(nullptr);
}

void Lines(Dc& dc, std::initializer_list<VPoint> points, COLORREF colour = kBlack) {
  auto pen = Pen::Create(PS_SOLID, 1, colour);
  dc.SelectPen(pen.get());
  dc.Polyline(points.begin(), static_cast<int>(points.size()));
  dc.SelectPen(nullptr);
}

// Polygon joins the last point to the first by itself, so callers list a corner once. The outline
// is black whatever the fill.
void FilledPolygon(Dc& dc, std::initializer_list<VPoint> points, COLORREF fill) {
  auto brush = Brush::CreateSolid(fill);
  dc.SelectBrush(brush.get());
  dc.SelectPen(&Pen::Black());
  dc.Polygon(points.begin(), static_cast<int>(points.size()));
  dc.SelectPen(nullptr);
  dc.SelectBrush(nullptr);
}

// A screen: a page with its top-right corner folded; answer columns show as three short lines
// at its left, branch conditions as a small yellow diamond at its right.
void Screen(Dc& dc, Variant v, bool answers, bool conditions) {
  const int w = kTall.cx, h = kTall.cy;
  Ground(dc, w, h, v);
  Frame(dc, w, h, v);
  // The inset is the frame's thickness, so the fold starts inside the frame. With w = 113 the
  // plain fold runs from (100, 1) to (100, 13) and (112, 13), the blue one from (99, 2) to (99,
  // 14) and (111, 14).
  const int fold = 12, inset = v.blue ? 2 : 1;
  Lines(dc, {{w - inset - fold, inset}, {w - inset - fold, inset + fold}, {w - inset, inset + fold}});
  Lines(dc, {{w - inset - fold, inset}, {w - inset, inset + fold}});
  if (answers) {
    for (int i = 0; i < 3; ++i) Lines(dc, {{8, 18 + 10 * i}, {22, 18 + 10 * i}});
  }
  if (conditions) FilledPolygon(dc, {{w - 18, 22}, {w - 26, 30}, {w - 18, 38}, {w - 10, 30}}, kYellow);
}

// A branch: the yellow diamond filling the picture.
void Branch(Dc& dc, Variant v) {
  const int w = kTall.cx, h = kTall.cy;
  Ground(dc, w, h, v);
  // The points are (56, 0), (0, 28), (56, 56) and (112, 28), so the ground, and with it the
  // selected colour, shows just in the four corners of the picture. No frame is drawn, so the blue
  // flag has no effect here.
  FilledPolygon(dc, {{w / 2, 0}, {0, h / 2}, {w / 2, h - 1}, {w - 1, h / 2}}, kYellow);
}

// A sub screen group: a double frame, three pixels apart.
void SubFlow(Dc& dc, Variant v) {
  const int w = kTall.cx, h = kTall.cy;
  Ground(dc, w, h, v);
  Frame(dc, w, h, v);
  dc.SelectBrush(&Brush::Null());
  auto pen = Pen::Create(PS_SOLID, 1, v.blue ? kBlue : kBlack);
  dc.SelectPen(pen.get());
  // Leaves three clear pixels between the frames: the plain outer frame fills pixel 0 and the
  // inner one starts at 4; the blue one fills 0 and 1 and the inner one starts at 5.
  const int in = v.blue ? 5 : 4;
  dc.Rectangle(in, in, w - in, h - in);
  dc.SelectPen(nullptr);
  dc.SelectBrush(nullptr);
}

// A course jump: an arrow leaving at the right edge.
void Course(Dc& dc, Variant v) {
  const int w = kTall.cx, h = kTall.cy;
  Ground(dc, w, h, v);
  Frame(dc, w, h, v);
  Lines(dc, {{w - 30, h / 2}, {w, h / 2}});
  FilledPolygon(dc, {{w - 10, h / 2 - 6}, {w - 1, h / 2}, {w - 10, h / 2 + 6}}, kBlack);
}

// A terminal: a box with rounded ends, optionally with an arrow pointing left (a return) or right
// (a jump), and for the numbered return a clear slot where the number goes.
enum class Arrow { kNone, kLeft, kRight };
void Terminal(Dc& dc, Variant v, Arrow arrow, bool number_slot) {
  const int w = kTerminal.cx, h = kTerminal.cy;
  // White first, because the rounded box leaves the corners of the picture uncovered. The selected
  // colour therefore fills the box alone.
  dc.FillSolidRect({0, 0, w, h}, kWhite);
  auto ground = Brush::CreateSolid(v.selected ? kSelectedGround : kWhite);
  dc.SelectBrush(ground.get());
  dc.SelectPen(&Pen::Black());
  // Corner ellipses as wide and high as the box, 28 by 28, turn the short ends into half circles.
  dc.RoundRect(0, 0, w, h, h, h);
  dc.SelectPen(nullptr);
  dc.SelectBrush(nullptr);
  const int mid = h / 2;
  if (arrow == Arrow::kLeft) {
    Lines(dc, {{18, mid}, {44, mid}});
    FilledPolygon(dc, {{24, mid - 5}, {16, mid}, {24, mid + 5}}, kBlack);
  } else if (arrow == Arrow::kRight) {
    Lines(dc, {{w - 44, mid}, {w - 18, mid}});
    FilledPolygon(dc, {{w - 24, mid - 5}, {w - 16, mid}, {w - 24, mid + 5}}, kBlack);
  }
  // The slot spans x 52 to 68 and y 13 to 27: clear of the arrow shaft, which ends at x 44, and
  // above the bottom outline.
  if (number_slot) {
    // The number is drawn from 4 pixels left of the centre over 16 pixels, just above the bottom.
    dc.FillSolidRect({w / 2 - 4, 13, w / 2 + 12, h - 1}, v.selected ? kSelectedGround : kWhite);
  }
}

// The shared mark: two overlapping small squares.
void SharedMark(Dc& dc) {
  dc.FillSolidRect({0, 0, kMark.cx, kMark.cy}, kWhite);
  dc.SelectBrush(&Brush::White());
  dc.SelectPen(&Pen::Black());
  dc.Rectangle(0, 0, 11, 11);
  dc.Rectangle(5, 5, 16, 16);
  dc.SelectPen(nullptr);
  dc.SelectBrush(nullptr);
}

// The draw functions take their measures from the size constants and not from this row, so the
// size here must be the constant its function uses.
struct PictureRow {
  VSize size;
  std::function<void(Dc&)> draw;
};

const std::map<int, PictureRow>& Pictures() {
  // Built on the first call and shared by both lookups, so a new picture id needs a row here to
  // get a size and a bitmap.
  static const std::map<int, PictureRow> rows = {
      {kPicBranch, {kTall, [](Dc& dc) { Branch(dc, {}); }}},
      {kPicBranchSel, {kTall, [](Dc& dc) { Branch(dc, {true, false}); }}},
      {kPicScreenCond, {kTall, [](Dc& dc) { Screen(dc, {}, false, true); }}},
      {kPicScreenCondSel, {kTall, [](Dc& dc) { Screen(dc, {true, false}, false, true); }}},
      {kPicScreenCondBlue, {kTall, [](Dc& dc) { Screen(dc, {false, true}, false, true); }}},
      {kPicScreenCondBlueSel, {kTall, [](Dc& dc) { Screen(dc, {true, true}, false, true); }}},
      {kPicScreenAnswers, {kTall, [](Dc& dc) { Screen(dc, {}, true, false); }}},
      {kPicScreenAnswersSel, {kTall, [](Dc& dc) { Screen(dc, {true, false}, true, false); }}},
      {kPicScreenAnswersBlue, {kTall, [](Dc& dc) { Screen(dc, {false, true}, true, false); }}},
      {kPicScreenAnswersBlueSel, {kTall, [](Dc& dc) { Screen(dc, {true, true}, true, false); }}},
      {kPicScreen, {kTall, [](Dc& dc) { Screen(dc, {}, false, false); }}},
      {kPicScreenSel, {kTall, [](Dc& dc) { Screen(dc, {true, false}, false, false); }}},
      {kPicScreenBlue, {kTall, [](Dc& dc) { Screen(dc, {false, true}, false, false); }}},
      {kPicScreenBlueSel, {kTall, [](Dc& dc) { Screen(dc, {true, true}, false, false); }}},
      {kPicSubFlow, {kTall, [](Dc& dc) { SubFlow(dc, {}); }}},
      {kPicSubFlowSel, {kTall, [](Dc& dc) { SubFlow(dc, {true, false}); }}},
      {kPicSubFlowBlue, {kTall, [](Dc& dc) { SubFlow(dc, {false, true}); }}},
      {kPicSubFlowBlueSel, {kTall, [](Dc& dc) { SubFlow(dc, {true, true}); }}},
      {kPicCourse, {kTall, [](Dc& dc) { Course(dc, {}); }}},
      {kPicCourseSel, {kTall, [](Dc& dc) { Course(dc, {true, false}); }}},
      {kPicStart, {kTerminal, [](Dc& dc) { Terminal(dc, {}, Arrow::kNone, false); }}},
      {kPicStartSel, {kTerminal, [](Dc& dc) { Terminal(dc, {true, false}, Arrow::kNone, false); }}},
      {kPicEnd, {kTerminal, [](Dc& dc) { Terminal(dc, {}, Arrow::kNone, false); }}},
      {kPicEndSel, {kTerminal, [](Dc& dc) { Terminal(dc, {true, false}, Arrow::kNone, false); }}},
      {kPicJump, {kTerminal, [](Dc& dc) { Terminal(dc, {}, Arrow::kRight, false); }}},
      {kPicJumpSel, {kTerminal, [](Dc& dc) { Terminal(dc, {true, false}, Arrow::kRight, false); }}},
      {kPicNumberedReturn, {kTerminal, [](Dc& dc) { Terminal(dc, {}, Arrow::kLeft, true); }}},
      {kPicNumberedReturnSel, {kTerminal, [](Dc& dc) { Terminal(dc, {true, false}, Arrow::kLeft, true); }}},
      {kPicShared, {kMark, [](Dc& dc) { SharedMark(dc); }}},
  };
  return rows;
}

}  // namespace

VSize FlowBoxPictureSize(int id) {
  auto it = Pictures().find(id);
  return it == Pictures().end() ? VSize{} : it->second.size;
}

// The map owns the bitmaps; callers get a borrowed pointer that stays valid while other pictures
// are added. A failed creation is stored as null too, so that id then returns null without another
// try.
const Bitmap* FlowBoxPictureBitmap(int id) {
  static std::map<int, std::unique_ptr<Bitmap>> made;
  auto it = made.find(id);
  if (it != made.end()) return it->second.get();
  auto row = Pictures().find(id);
  if (row == Pictures().end()) return nullptr;
  auto bitmap = Bitmap::Create(row->second.size.cx, row->second.size.cy);
  if (bitmap) {
    // The Dc ends with this block, before the bitmap it draws on moves into the map.
    Dc dc(bitmap.get());
    row->second.draw(dc);
  }
  return made.emplace(id, std::move(bitmap)).first->second.get();
}
