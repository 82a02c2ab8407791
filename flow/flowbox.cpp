/*
 * Lays out, hit-tests and paints the boxes of a flowchart. A box keeps its position in logical
 * units, with pos_x_ at its middle and pos_y_ at its top, and builds its shape as a list of
 * outlines; bounds, hit tests, repaint areas and picture positions are derived from that geometry,
 * and coord_ turns them into device units. The ghost_ and selected_ states change which outlines
 * are built and which picture is shown. FlowBoxPainter does the output and remembers the last text
 * measured. A box registers with its view through Attach and must leave the same list through
 * Detach.
 */
#include "flow/flowbox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "content/richtext/textmeasure.h"
#include "core/drawutil.h"
#include "core/fontlist.h"
#include "flow/flowboxhost.h"
#include "flow/flowboxman.h"
#include "flow/flowboxpictures.h"
#include "platform/muldiv.h"

using platform::gfx::Dc;

namespace {

// Ghost outlines are dotted black lines of the thinnest pen.
constexpr int kDotted = 3;
// A COLORREF keeps red in its lowest byte and blue in its third, so 0x0000FF is red and 0x00FFFF
// is red plus green, yellow.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kYellow = 0x00FFFF;

std::unique_ptr<PolyObjC> Line(VCoordC* coord, int x1, int y1, int x2, int y2, bool dotted) {
  auto p = std::make_unique<PolyObjC>();
  p->ReservePoints(2);
  p->SetCoord(coord);
  if (dotted) p->SetPen(kDotted, 0, 0);
  p->AddPoint(x1, y1);
  p->AddPoint(x2, y2);
  return p;
}

// The program's default face, decided once: every box starts with it.
std::string_view DefaultFace() {
  // Static because the function returns a view: the characters must outlive the call.
  static const std::string face = FontListC::Instance().GetDefaultFace();
  return face;
}

// The unions below take a rectangle of four zeros to mean "nothing yet".
bool AllZero(const VRect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

VRect Inflate(VRect r, int n) { return {r.left - n, r.top - n, r.right + n, r.bottom + n}; }

}  // namespace

// ---- Painter ---------------------------------------------------------------------------------------

void FlowBoxPainter::Picture(int id, int x, int y, int width, int height) {
  const platform::gfx::Bitmap* picture = FlowBoxPictureBitmap(id);
  if (!dc_ || !picture) return;
  // The device context wants a non-const bitmap, hence the cast; here the picture is only the
  // source of the copy.
  Dc source(const_cast<platform::gfx::Bitmap*>(picture));
  StretchBltSafe(dc_, x, y, width, height, &source, 0, 0, picture->width(), picture->height(), platform::gfx::SRCCOPY,
                 platform::gfx::COLORONCOLOR);
}

FlowBoxPainter::FlowBoxPainter(Dc* dc) : dc_(dc) {}

FlowBoxPainter::~FlowBoxPainter() = default;

// Keeps a single measured text, keyed by face, height and content. Callers measure first to find
// the position and then draw the same text, so the second call reuses the work. The returned
// reference holds only until a call with another key replaces the object.
TextMeasureC& FlowBoxPainter::Measured(std::string_view face, int height, std::string_view text) {
  if (measured_ && measured_height_ == height && measured_face_ == face && measured_->text() == text) return *measured_;
  measured_ = std::make_unique<TextMeasureC>();
  measured_face_ = face;
  measured_height_ = height;
  measured_->SetText(dc_, text.data(), static_cast<int>(text.size()));
  // The face is passed from the stored string, since a string_view need not end in a null
  // character, which c_str() guarantees.
  measured_->SetFont(dc_, measured_face_.c_str(), height, height, false, false, false);
  return *measured_;
}

VSize FlowBoxPainter::MeasureText(std::string_view face, int height, std::string_view text, int wrap) {
  return Measured(face, height, text).GetExtent(dc_, wrap);
}

void FlowBoxPainter::Text(std::string_view face, int height, std::string_view text, int x, int y, int wrap) {
  if (!dc_) return;
  Measured(face, height, text).Draw(dc_, x, y, wrap);
}

void FlowBoxPainter::Outline(const PolyObjC& outline, bool highlighted) {
  if (dc_) outline.Draw(dc_, highlighted);
}

// ---- DOSuperC --------------------------------------------------------------------------------------

DOSuperC::DOSuperC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                   std::uint32_t line_id)
    : item_id_(item_id),
      line_id_(line_id),
      manager_(manager),
      view_(view),
      coord_(coord),
      font_face_(DefaultFace()) {}

DOSuperC::~DOSuperC() {
  // A box that goes while still shown leaves a gap to repaint; one detached first (the manager
  // clears all boxes before it lays out anew and the view repaints it all) does not.
  if (attached_ && view_) Invalidate();
  Detach();
}

void DOSuperC::Attach() {
  if (attached_ || !view_) return;
  const int list = coord_ ? coord_->GetFlags() : 0;
  // List 0 is a valid list while attached_ == 0 means "not registered", so the number is stored
  // one higher: list 0 gives 1, and Detach subtracts it again.
  view_->RegisterBox(list, this);
  attached_ = list + 1;  // remembers the list, so that leaving it needs no coordinate system
}

void DOSuperC::Detach() {
  if (!attached_ || !view_) return;
  view_->UnregisterBox(attached_ - 1, this);
  attached_ = 0;
}

VRect DOSuperC::UnionRects(const FlowOutlineList& list) const {
  VRect u;
  for (const auto& outline : list) {
    if (!outline) continue;
    const VRect r = outline->GetBoundRect();
    // The first rectangle is taken over whole. Merging it with the initial zeros would stretch the
    // union to the origin: a box from 350 to 650 would get bounds from 0 to 650.
    if (AllZero(u)) {
      u = r;
    } else {
      u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
           std::max(u.bottom, r.bottom)};
    }
  }
  return u;
}

VRect DOSuperC::GetBoundRect() {
  FlowOutlineList list;
  list.reserve(4);
  BuildOutline(list);
  const VRect r = UnionRects(list);
  FreeOutline(list);
  return r;
}

// The base has no shape, so its bounds stay all zero until a derived class adds outlines.
void DOSuperC::BuildOutline(FlowOutlineList&) {}

std::unique_ptr<PolyObjC> DOSuperC::NewOutline(bool dotted) const {
  auto p = std::make_unique<PolyObjC>();
  // Room for a closed rectangle's five points at once: outlines are made anew for every bound,
  // hit test and paint, thousands of them in a large flow's layout.
  p->ReservePoints(8);
  p->SetCoord(coord_);
  if (dotted) p->SetPen(kDotted, 0, 0);
  return p;
}

// Builds a rectangle 300 units wide around pos_x_, starting at its top left corner. At position
// (500, 100) with h = 150 it spans 350 to 650 across and 100 to 250 down. DrawPictureAtFirstPoint
// relies on that corner being the first point. `closed` repeats it as a fifth point, so that a
// stroked line has its left side too.
std::unique_ptr<PolyObjC> DOSuperC::RectOutline(int h, bool dotted, bool closed) const {
  auto p = NewOutline(dotted);
  p->AddPoint(pos_x_ - 150, pos_y_);
  p->AddPoint(pos_x_ + 150, pos_y_);
  p->AddPoint(pos_x_ + 150, pos_y_ + h);
  p->AddPoint(pos_x_ - 150, pos_y_ + h);
  if (closed) p->AddPoint(pos_x_ - 150, pos_y_);
  return p;
}

VRect DOSuperC::InflatedDeviceBounds() {
  if (!coord_) return {};
  // The margin is added after the conversion, so it stays 4 device units at every zoom.
  return Inflate(coord_->LPtoDPRect(GetBoundRect()), 4);
}

// The sub-label is drawn above the box and thus outside its outline. This strip, one line of
// 9-point text (90 tenths) plus 2 logical units, lets Invalidate repaint that area as well.
VRect DOSuperC::SubLabelStrip(const VRect& device) const {
  if (!coord_) return {};
  const int h = coord_->LPtoDPLength(coord_->PointTenthsToLogical(90) + 2);
  return {device.left, device.top - h, device.right, device.top};
}

void DOSuperC::InvalidateDevice(const VRect& rect) {
  if (view_) view_->InvalidateDeviceRect(rect);
}

void DOSuperC::Invalidate() {
  if (!view_ || !coord_) return;
  const VRect r = InflatedDeviceBounds();
  InvalidateDevice(r);
  InvalidateDevice(SubLabelStrip(r));
}

void DOSuperC::Draw(FlowBoxPainter& painter) { DrawLabels(painter); }

void DOSuperC::DrawLabels(FlowBoxPainter& painter) {
  if (label_unread_ != 0) {
    // Cleared before the call, so the manager is asked once even if it has no label to give. The
    // read has to come before the views below are taken, because it may change the strings they
    // point into.
    label_unread_ = 0;
    if (manager_) manager_->ReadCurrentLabel(*this);
  }
  // Without a label the sub-label stays undrawn too: a box is named by its label first.
  const std::string_view label = label_.view(), sub_label = sub_label_.view();
  if (label.empty() || !coord_) return;
  const int a = coord_->LPtoDPLength(coord_->PointTenthsToLogical(font_size_));
  // Text less than 2 device units high is left out when the chart is zoomed far down. The return
  // here also drops the sub-label.
  if (a < 2) return;
  const int wrap = coord_->LPtoDPLength(280);
  const VSize extent = painter.MeasureText(font_face_, a, label, wrap);
  const VPoint p = coord_->LPtoDPPoint(pos_x_, pos_y_);
  const int h = coord_->LPtoDPLength(GetHeight());
  // pos_x_ is the middle of the box, so half the text width is taken off it. Vertically the free
  // space is split: in a box 100 high, text 40 high starts 30 below the top. Text taller than the
  // box gets a negative offset and sticks out evenly at both ends.
  painter.Text(font_face_, a, label, p.x - extent.cx / 2, p.y + (h - extent.cy) / 2, wrap);
  if (sub_label.empty()) return;
  const int b = coord_->LPtoDPLength(coord_->PointTenthsToLogical(90));
  if (b < 2) return;
  const VSize sub = painter.MeasureText(font_face_, b, sub_label, wrap);
  painter.Text(font_face_, b, sub_label, p.x - sub.cx / 2 + 1, p.y - coord_->LPtoDPLength(2) / 2 - sub.cy, wrap);
}

void DOSuperC::DrawBitmap(FlowBoxPainter& painter, int id, int x, int y) {
  const VSize size = FlowBoxPictureSize(id);
  if (size.cx <= 0 || size.cy <= 0 || !coord_) return;
  const int dpi = painter.dc() ? painter.dc()->dpi_x() : 96;
  // Zoom 100 at 96 dpi gives 9600, which the division below turns into the picture's own size.
  // Zoom 50 at 96 dpi gives 4800, so a width of 150 becomes 75. The 64-bit type keeps the product
  // with the size from overflowing.
  const long long factor = static_cast<long long>(coord_->GetZoom()) * dpi;
  painter.Picture(id, x, y, static_cast<int>(size.cx * factor / 9600), static_cast<int>(size.cy * factor / 9600));
}

void DOSuperC::DrawPictureAtFirstPoint(FlowBoxPainter& painter, const FlowOutlineList& list, int id) {
  if (list.empty() || !list[0] || list[0]->GetPointCount() == 0 || !coord_) return;
  const VPoint first = list[0]->GetPoints()[0];
  const VPoint d = coord_->LPtoDPPoint(first.x, first.y);
  DrawBitmap(painter, id, d.x, d.y);
}

// ---- DONodeC ---------------------------------------------------------------------------------------

DONodeC::DONodeC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                 std::uint32_t line_id)
    : DOSuperC(manager, view, coord, item_id, line_id) {
  SetHeight(100);
}

// Builds the connecting line between boxes. Outside ghost mode the entries are fixed: 0 the upper
// segment, 1 the lower segment of a split line, 2 the side line, 3 its arrowhead, 4 the downward
// arrowhead. HitTest and Draw depend on 0 and 1. GetBoundRect repeats this geometry in numbers, so
// a change here must be made there too.
void DONodeC::BuildOutline(FlowOutlineList& list) {
  const int x = pos_x_, y = pos_y_, h = GetHeight();
  const int b = y + h;
  // A split line gives its last 50 units to the lower segment: with y = 100 and h = 200, b is 300
  // and the parts meet at 250.
  const int m = split_ ? b - 50 : b;
  const int s = x + side_offset_;
  const bool dotted = ghost_ != 0;
  // In normal mode every part keeps its entry, null when absent, so that an index names a part.
  auto add = [&](std::unique_ptr<PolyObjC> p, bool present) {
    if (present) {
      list.push_back(std::move(p));
    } else if (!dotted) {
      list.push_back(nullptr);
    }
  };
  auto segment = [&](int y1, int y2) {
    auto p = Line(coord_, x, y1, x, y2, dotted);
    if (!dotted) p->SetPen(1, unfocused_ == 0 ? kRed : 0, 0);
    return p;
  };
  add(segment(y, m), true);
  add(split_ ? segment(m, b) : nullptr, split_ != 0);
  add(side_offset_ != 0 ? Line(coord_, x, b, s, b, dotted) : nullptr, side_offset_ != 0);
  if (side_offset_ != 0) {
    // The barbs lie behind the tip, on the side the line comes from. With x = 0, side_offset_ =
    // 350 and b = 300 the tip is (350, 300) and the barbs end at (335, 293) and (335, 307).
    const int d = side_offset_ > 0 ? -15 : 15;
    auto head = NewOutline(dotted);
    head->AddPoint(s + d, b - 7);
    head->AddPoint(s, b);
    head->AddPoint(s + d, b + 7);
    head->SetArrow(1);
    add(std::move(head), true);
  } else {
    add(nullptr, false);
  }
  if (arrow_down_) {
    // A negative height means the line runs upwards, so the barbs go below the tip: y = 300 and h
    // = -200 put the tip at 100 and the barbs at 115.
    const int d = h < 0 ? 15 : -15;
    auto head = NewOutline(dotted);
    head->AddPoint(x - 7, b + d);
    head->AddPoint(x, b);
    head->AddPoint(x + 7, b + d);
    head->SetArrow(1);
    add(std::move(head), true);
  } else {
    add(nullptr, false);
  }
}

// Gets the bounds without allocating outlines. If it falls out of step with BuildOutline, the
// repainted area no longer matches what is drawn.
VRect DONodeC::GetBoundRect() {
  // The same union as of the built outline: each part's bounding rectangle in outline order, a
  // running rectangle of all zeros counting as empty.
  const int x = pos_x_, y = pos_y_, h = GetHeight();
  const int b = y + h;
  const int m = split_ ? b - 50 : b;
  const int s = x + side_offset_;
  VRect u;
  auto add = [&](int left, int top, int right, int bottom) {
    const VRect r{left, top, right, bottom};
    if (AllZero(u)) {
      u = r;
    } else {
      u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
    }
  };
  // The ends are sorted because y may be greater than m, either with a negative height or when a
  // split line is shorter than 50.
  add(x, std::min(y, m), x, std::max(y, m));
  if (split_) add(x, std::min(m, b), x, std::max(m, b));
  if (side_offset_ != 0) {
    add(std::min(x, s), b, std::max(x, s), b);
    const int d = side_offset_ > 0 ? -15 : 15;
    add(std::min(s, s + d), b - 7, std::max(s, s + d), b + 7);
  }
  if (arrow_down_) {
    const int d = h < 0 ? 15 : -15;
    add(x - 7, std::min(b, b + d), x + 7, std::max(b, b + d));
  }
  return u;
}

// Lines never count as touched by a rectangle; only HitTest can find them.
bool DONodeC::IntersectsRect(const VRect&) { return false; }

// Besides answering, it records in hit_segment_ which half of a split line was hit, 0 for the
// upper and 1 for the lower, and Draw highlights that half. A miss leaves 1 behind.
bool DONodeC::HitTest(int x, int y) {
  hit_segment_ = 1;
  FlowOutlineList list;
  const int keep_ghost = ghost_;
  // The test runs on the solid form with its fixed entries, whatever the display state; ghost_ is
  // put back right after the build.
  ghost_ = 0;
  BuildOutline(list);
  ghost_ = keep_ghost;
  if (split_) {
    if (list[0]->HitTestPoint(x, y)) {
      hit_segment_ = 0;
      return true;
    }
    return list[1] && list[1]->HitTestPoint(x, y);
  }
  return list[0]->HitTestPoint(x, y);
}

void DONodeC::Draw(FlowBoxPainter& painter) {
  FlowOutlineList list;
  BuildOutline(list);
  // Index of the part to highlight. An unsplit line has just segment 0, so an older hit_segment_
  // must not count. The index also fits in ghost mode, where a split line still has its segments
  // first. Arrowheads and the side line are not highlighted.
  const int counted = split_ ? hit_segment_ : 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]) painter.Outline(*list[i], selected_ && static_cast<int>(i) == counted);
  }
}

void DONodeC::Invalidate() { DOSuperC::Invalidate(); }

// ---- DOStringC -------------------------------------------------------------------------------------

DOStringC::DOStringC() : DOStringC(nullptr, nullptr, nullptr, 0, 0) {}

DOStringC::DOStringC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                     std::uint32_t line_id)
    : DOSuperC(manager, view, coord, item_id, line_id), label_face_(font_face_) {
  SetHeight(coord ? coord->PointTenthsToLogical(90) : 0);
}

VRect DOStringC::GetTextRect() const {
  if (!coord_) return {};
  // Estimates the width without a device context: a byte counts as half the text height, so a
  // two-byte character is as wide as it is high. Four bytes at size 90 give (4 * 90 + 1) / 2 = 180
  // tenths of a point; the added 1 rounds odd products up. Draw centers by the measured width
  // instead.
  const int w = coord_->PointTenthsToLogical((static_cast<int>(text_.view().size()) * label_size_ + 1) / 2);
  const int h = coord_->PointTenthsToLogical(label_size_);
  const int left = pos_x_ - w / 2;
  return {left, pos_y_, left + w, pos_y_ + h};
}

void DOStringC::BuildOutline(FlowOutlineList& list) {
  const VRect r = GetTextRect();
  auto p = NewOutline(false);
  p->AddPoint(r.left, r.top);
  p->AddPoint(r.left, r.bottom);
  p->AddPoint(r.right, r.bottom);
  p->AddPoint(r.right, r.top);
  list.push_back(std::move(p));
}

void DOStringC::Draw(FlowBoxPainter& painter) {
  const std::string_view text = text_.view();
  if (text.empty() || !coord_) return;
  const int a = coord_->LPtoDPLength(coord_->PointTenthsToLogical(label_size_));
  if (a < 2) return;
  const VSize extent = painter.MeasureText(label_face_, a, text, 0);
  const VPoint p = coord_->LPtoDPPoint(pos_x_, pos_y_);
  painter.Text(label_face_, a, text, p.x - extent.cx / 2, p.y, 0);
}

void DOStringC::Invalidate() { DOSuperC::Invalidate(); }

// ---- DOBranchC -------------------------------------------------------------------------------------

DOBranchC::DOBranchC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                     std::uint32_t line_id)
    : DOSuperC(manager, view, coord, item_id, line_id) {}

// Takes over the labels and columns, leaving the caller's vectors moved from. The last column sets
// how far the line beside the diamond runs, so the order of `columns` matters.
void DOBranchC::TakeConditionLabels(std::vector<FlowBoxPtr<DOStringC>>&& labels, std::vector<std::uint32_t>&& columns,
                                    int offset) {
  condition_labels_ = std::move(labels);
  columns_ = std::move(columns);
  diamond_offset_ = offset;
}

void DOBranchC::BuildBranchOutline(FlowOutlineList& list, bool dotted) {
  const int x = pos_x_, y = pos_y_ + diamond_offset_;
  auto diamond = NewOutline(dotted);
  // The top corner must stay the first point: Draw subtracts 150 from it to find the left edge of
  // the picture.
  diamond->AddPoint(x, y);
  diamond->AddPoint(x - 150, y + 75);
  diamond->AddPoint(x, y + 150);
  diamond->AddPoint(x + 150, y + 75);
  if (dotted) {
    diamond->AddPoint(x, y);
  } else {
    diamond->SetFill(1, kYellow);
  }
  list.push_back(std::move(diamond));
  if (!columns_.empty()) {
    // Columns are 350 units apart. With x = 500 and 2 as the last column, the line goes from the
    // diamond's right corner at 650 to 1200.
    list.push_back(Line(coord_, x + 150, y + 75, x + 350 * static_cast<int>(columns_.back()), y + 75, dotted));
  }
}

void DOBranchC::BuildOutline(FlowOutlineList& list) { BuildBranchOutline(list, ghost_ != 0); }

bool DOBranchC::DiamondHit(int x, int y) {
  FlowOutlineList list;
  // Calls BuildBranchOutline rather than the virtual BuildOutline, since in a DOScreenC the latter
  // gives the screen's shape and not the diamond. The diamond is pushed unconditionally, so
  // list[0] exists.
  BuildBranchOutline(list, false);
  return list[0]->HitTestPoint(x, y);
}

bool DOBranchC::DiamondIntersects(const VRect& rect) {
  FlowOutlineList list;
  BuildBranchOutline(list, false);
  return list[0]->HitTestRect(rect);
}

bool DOBranchC::HitTest(int x, int y) { return DiamondHit(x, y); }
bool DOBranchC::IntersectsRect(const VRect& rect) { return DiamondIntersects(rect); }

int DOBranchC::GetPictureId() const { return selected_ ? kPicBranchSel : kPicBranch; }

void DOBranchC::DrawConditionLabels(FlowBoxPainter& painter) {
  for (auto& label : condition_labels_) label->Draw(painter);
}

void DOBranchC::InvalidateConditionLabels() {
  for (auto& label : condition_labels_) label->Invalidate();
}

void DOBranchC::Draw(FlowBoxPainter& painter) {
  Dc* dc = painter.dc();
  // Text drawn with an opaque background would cover the picture beneath it. The old mode is
  // restored at the end, so later drawing on this context is not affected.
  const int mode = dc ? dc->SetBkMode(platform::gfx::TRANSPARENT) : 0;
  FlowOutlineList list;
  BuildOutline(list);
  if (!list.empty() && coord_) {
    const VPoint first = list[0]->GetPoints()[0];
    const VPoint d = coord_->LPtoDPPoint(first.x - 150, first.y);
    DrawBitmap(painter, GetPictureId(), d.x, d.y);
  }
  // Entry 0 is the diamond, which the picture already shows; only the line to the columns is
  // stroked.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i]) painter.Outline(*list[i], false);
  }
  DrawLabels(painter);
  DrawConditionLabels(painter);
  if (dc) dc->SetBkMode(mode);
}

void DOBranchC::Invalidate() {
  DOSuperC::Invalidate();
  // The condition labels are boxes with positions of their own and are not part of this box's
  // outline, so they report their areas themselves.
  InvalidateConditionLabels();
}

// ---- DOScreenC -------------------------------------------------------------------------------------

DOScreenC::DOScreenC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                     std::uint32_t line_id)
    : DOBranchC(manager, view, coord, item_id, line_id) {}

void DOScreenC::BuildOutline(FlowOutlineList& list) {
  const int x = pos_x_, y = pos_y_;
  if (ghost_ && !selected_) {
    // Drag feedback shows boxes that are not dragged as plain line pieces.
    list.push_back(Line(coord_, x, y, x, y + GetHeight(), true));
    return;
  }
  const bool dotted = ghost_ != 0;
  // The dotted form is closed because its border is meant to be stroked. In Draw the picture
  // stands for entry 0, so the solid form needs just the four corners.
  list.push_back(RectOutline(150, dotted, dotted));
  if (!columns_.empty()) {
    list.push_back(Line(coord_, x + 150, y + 75, x + 350 * static_cast<int>(columns_.back()), y + 75, dotted));
  }
}

int DOScreenC::GetHasAnswers() const {
  // The manager is asked on first use and the answer kept, so repeated paints do not ask again.
  // The sub-label serves as the screen's name here, so it has to be set before the first call.
  // Without a manager the stored answer is 0.
  if (has_answers_ == kAnswersUnread)
    has_answers_ = manager_ && manager_->ScreenHasAnswers(std::string(GetSubLabel())) ? 1 : 0;
  return has_answers_;
}

int DOScreenC::GetPictureId() const {
  const bool sel = selected_ != 0;
  // Condition labels win over answers, and answers over the plain picture. GetHasAnswers, which
  // may have to ask the manager, is therefore not called for a screen with condition labels.
  if (!condition_labels_.empty()) {
    if (blue_frame_) return sel ? kPicScreenCondBlueSel : kPicScreenCondBlue;
    return sel ? kPicScreenCondSel : kPicScreenCond;
  }
  if (GetHasAnswers()) {
    if (blue_frame_) return sel ? kPicScreenAnswersBlueSel : kPicScreenAnswersBlue;
    return sel ? kPicScreenAnswersSel : kPicScreenAnswers;
  }
  if (blue_frame_) return sel ? kPicScreenBlueSel : kPicScreenBlue;
  return sel ? kPicScreenSel : kPicScreen;
}

bool DOScreenC::HitTest(int x, int y) {
  auto rect = RectOutline(150, false, false);
  if (rect->HitTestPoint(x, y)) return true;
  // The diamond belongs to a screen only while it has condition labels; without them a click there
  // misses.
  return !condition_labels_.empty() && DiamondHit(x, y);
}

bool DOScreenC::IntersectsRect(const VRect& r) {
  auto rect = RectOutline(150, false, false);
  if (rect->HitTestRect(r)) return true;
  return !condition_labels_.empty() && DiamondIntersects(r);
}

void DOScreenC::Draw(FlowBoxPainter& painter) {
  FlowOutlineList list;
  BuildOutline(list);
  DrawPictureAtFirstPoint(painter, list, GetPictureId());
  if (shared_ && coord_ && !list.empty()) {
    const VPoint first = list[0]->GetPoints()[0];
    const VPoint d = coord_->LPtoDPPoint(first.x, first.y);
    const int dpi = painter.dc() ? painter.dc()->dpi_x() : 96;
    // The mark is 16 units wide at zoom 100 and 96 dpi and 24 at zoom 150. Subtracting that width
    // puts it to the left of the box, against its top corner.
    const int w = static_cast<int>(16LL * coord_->GetZoom() * dpi / 9600);
    DrawBitmap(painter, kPicShared, d.x - w, d.y);
  }
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i]) painter.Outline(*list[i], false);
  }
  DrawLabels(painter);
  DrawConditionLabels(painter);
}

void DOScreenC::Invalidate() {
  if (!view_ || !coord_) return;
  FlowOutlineList list;
  BuildOutline(list);
  // BuildOutline lists the screen's own shape but not the diamond, which is added here so that its
  // area is repainted too.
  if (!condition_labels_.empty()) BuildBranchOutline(list, ghost_ != 0);
  const VRect device = Inflate(coord_->LPtoDPRect(UnionRects(list)), 4);
  InvalidateDevice(device);
  InvalidateDevice(SubLabelStrip(device));
  const VPoint corner = coord_->LPtoDPPoint(pos_x_ - 150, pos_y_);
  InvalidateDevice({corner.x - 20, corner.y, corner.x, corner.y + 20});
  InvalidateConditionLabels();
}

// ---- Sub screen group and course jump --------------------------------------------------------------

void DORectBoxC::BuildOutline(FlowOutlineList& list) {
  const int x = pos_x_, y = pos_y_, h = GetHeight();
  if (ghost_ && !selected_) {
    list.push_back(Line(coord_, x, y, x, y + h, true));
    return;
  }
  list.push_back(RectOutline(h, ghost_ != 0, ghost_ != 0));
  if (ghost_) {
    list.push_back(Line(coord_, x - 130, y, x - 130, y + h, true));
    list.push_back(Line(coord_, x + 130, y, x + 130, y + h, true));
  }
}

// Tests the full solid rectangle even while an unselected ghost is shown as a single line, using
// the box's own height.
bool DORectBoxC::HitTest(int x, int y) { return RectOutline(GetHeight(), false, false)->HitTestPoint(x, y); }

bool DORectBoxC::IntersectsRect(const VRect& rect) {
  return RectOutline(GetHeight(), false, false)->HitTestRect(rect);
}

void DORectBoxC::Draw(FlowBoxPainter& painter) {
  FlowOutlineList list;
  BuildOutline(list);
  DrawPictureAtFirstPoint(painter, list, GetPictureId());
  DrawLabels(painter);
}

DOOtherFlowC::DOOtherFlowC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                           std::uint32_t line_id)
    : DORectBoxC(manager, view, coord, item_id, line_id) {}

int DOOtherFlowC::GetPictureId() const {
  if (blue_frame_) return selected_ ? kPicSubFlowBlueSel : kPicSubFlowBlue;
  return selected_ ? kPicSubFlowSel : kPicSubFlow;
}

void DOOtherFlowC::Draw(FlowBoxPainter& painter) {
  FlowOutlineList list;
  BuildOutline(list);
  DrawPictureAtFirstPoint(painter, list, GetPictureId());
  if (shared_ && coord_ && !list.empty()) {
    const VPoint first = list[0]->GetPoints()[0];
    const VPoint d = coord_->LPtoDPPoint(first.x, first.y);
    const int dpi = painter.dc() ? painter.dc()->dpi_x() : 96;
    const int w = static_cast<int>(16LL * coord_->GetZoom() * dpi / 9600);
    DrawBitmap(painter, kPicShared, d.x - w, d.y);
  }
  DrawLabels(painter);
}

void DOOtherFlowC::Invalidate() {
  if (!view_ || !coord_) return;
  InvalidateDevice(InflatedDeviceBounds());
  const VPoint corner = coord_->LPtoDPPoint(pos_x_ - 150, pos_y_);
  InvalidateDevice({corner.x - 20, corner.y, corner.x, corner.y + 20});
}

DOCourseC::DOCourseC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                     std::uint32_t line_id)
    : DORectBoxC(manager, view, coord, item_id, line_id) {}

void DOCourseC::Invalidate() {
  if (view_ && coord_) InvalidateDevice(InflatedDeviceBounds());
}

// ---- Terminals -------------------------------------------------------------------------------------

DOTermC::DOTermC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                 std::uint32_t line_id)
    : DOSuperC(manager, view, coord, item_id, line_id) {
  SetHeight(75);
}

int DOTermC::GetPictureId() const {
  // A connector has no picture; Draw strokes its circle instead and shows the selection by
  // highlighting the line.
  if (IsConnector()) return 0;
  return selected_ ? kPicStartSel : kPicStart;
}

void DOTermC::BuildOutline(FlowOutlineList& list) {
  if (!IsConnector()) {
    list.push_back(RectOutline(GetHeight(), false, false));
    return;
  }
  // A circle of 26 points, two half circles of 15-degree steps, each angle's cosine and sine in
  // thousandths rounded as the rest of the layout rounds.
  // The thousandths depend on the angle alone: worked out once, not at every outline.
  static const std::array<std::pair<int, int>, 26> kCircle = [] {
    // 90 to 270 degrees in steps of 15 is 13 points, and so is 270 to 450, which makes 26 with
    // both joints counted twice. The array size must follow any change of step, because `at` is
    // not checked.
    std::array<std::pair<int, int>, 26> steps{};
    std::size_t at = 0;
    auto step = [&](int degrees) {
      const double rad = degrees * 3.14159265358979323846 / 180.0;
      // The cast cuts toward zero: at 135 degrees the sine 707.1 becomes 707, while the cosine
      // -707.1 becomes -706.
      steps[at++] = {static_cast<int>(std::cos(rad) * 1000.0 + 0.5), static_cast<int>(std::sin(rad) * 1000.0 + 0.5)};
    };
    for (int a = 90; a <= 270; a += 15) step(a);
    for (int a = 270; a <= 450; a += 15) step(a);
    return steps;
  }();
  // Height 75 gives a radius of 37. The first step, 90 degrees, is (0, 1000), so the circle starts
  // at the top, exactly at (pos_x_, pos_y_); y is subtracted because it grows downwards.
  const int r = GetHeight() / 2;
  const int cx = pos_x_, cy = pos_y_ + r;
  auto circle = NewOutline(ghost_ != 0);
  circle->ReservePoints(kCircle.size());
  for (const auto& [c, s] : kCircle) circle->AddPoint(cx + MulDiv(r, c, 1000), cy - MulDiv(r, s, 1000));
  list.push_back(std::move(circle));
}

bool DOTermC::HitTestTerminal(int x, int y) {
  FlowOutlineList list;
  BuildOutline(list);
  return !list.empty() && list[0] && list[0]->HitTestPoint(x, y);
}

void DOTermC::Draw(FlowBoxPainter& painter) {
  FlowOutlineList list;
  BuildOutline(list);
  if (IsConnector()) {
    for (const auto& outline : list) {
      if (outline) painter.Outline(*outline, selected_ != 0);
    }
  } else {
    DrawPictureAtFirstPoint(painter, list, GetPictureId());
  }
  DrawLabels(painter);
}

DORetFlwC::DORetFlwC(DFlowBoxManC* manager, FlowBoxViewI* view, VCoordC* coord, std::uint32_t item_id,
                     std::uint32_t line_id, int return_value)
    : DOTermC(manager, view, coord, item_id, line_id), return_value_(return_value) {}

int DORetFlwC::GetPictureId() const {
  // A return value of 0 is the plain end. Other values use the picture with room for a number,
  // which Draw then writes into it.
  if (return_value_ == 0) return selected_ ? kPicEndSel : kPicEnd;
  return selected_ ? kPicNumberedReturnSel : kPicNumberedReturn;
}

void DORetFlwC::Draw(FlowBoxPainter& painter) {
  if (return_value_ == 0) {
    DOTermC::Draw(painter);
    return;
  }
  FlowOutlineList list;
  BuildOutline(list);
  DrawPictureAtFirstPoint(painter, list, GetPictureId());
  if (!coord_) return;
  // The number sits in the slot the picture keeps for it, scaled with the zoom.
  const int a = coord_->LPtoDPLength(coord_->PointTenthsToLogical(70));
  if (a < 2) return;
  const std::string number = std::to_string(return_value_);
  const int wrap = coord_->LPtoDPLength(280) / 2;
  const VSize extent = painter.MeasureText("Arial", a, number, wrap);
  const VPoint p = coord_->LPtoDPPoint(pos_x_, pos_y_);
  const int h = coord_->LPtoDPLength(GetHeight());
  const int z = coord_->GetZoom();
  // The slot starts 4 left of the middle and is 16 wide at zoom 100. A number 6 wide gets (16 - 6)
  // / 2 = 5 and starts at p.x + 1. One 20 wide would give a negative margin; max holds that at 0,
  // so it starts at the slot's left edge.
  const int x = p.x - static_cast<int>(4 * z * 0.01) + std::max(0, static_cast<int>(16 * z * 0.01) - extent.cx) / 2;
  // The number's lower edge stays 1 unit above the bottom of the box at zoom 100, and 2 at zoom
  // 200.
  const int y = p.y + h - static_cast<int>(z * 0.01) - extent.cy;
  painter.Text("Arial", a, number, x, y, wrap);
}
