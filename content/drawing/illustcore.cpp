/*
 * Keeps the shapes in one list whose order is both painting and stacking order, and owns them from
 * creation to deletion. Callers hold plain shape pointers; the methods that take one look it up in
 * the list before they use it, then forward the work to the shape and, for many changes, send the
 * notification message. Selection is a flag on each shape, so there is no second list to keep in
 * step. Drawing with the mouse runs from NewShape through StartShapePoints, MoveLastShapePoint and
 * AddShapeVertex to FinishOpenShape; a later drag runs from BeginShapeDrag through DragShapes to
 * EndShapeDrag. SetContext has to come before the first shape is made, because shapes receive
 * these pointers in their constructor.
 */
#include "content/drawing/illustcore.h"

#include <algorithm>

#include "core/strutil.h"
#include "platform/text/cp932.h"

DIllustCoreC::~DIllustCoreC() {
  for (SDORubberC* shape : shapes_) delete shape;
}

// Affects only shapes made afterwards by MakeShape; nothing here hands the new pointers to shapes
// already in the list.
void DIllustCoreC::SetContext(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord) {
  layout_ = layout;
  view_ = view;
  coord_ = coord;
}

void DIllustCoreC::SetPath(const std::string& path) {
  // The path keeps its spelling: on a disk that tells case apart a lower-cased path can name
  // another file.
  path_ = path;
  Notify();
}

void DIllustCoreC::SetNotify(MessageTargetI* window, unsigned message) {
  notify_window_ = window;
  notify_message_ = message;
}

// Silent until SetNotify has named a window. Both message parameters are 0, so the receiver learns
// that something changed but not what, and has to read the drawing again.
void DIllustCoreC::Notify() {
  if (notify_window_) notify_window_->SendMessage(notify_message_, 0, 0);
}

// The new shape is not in the list yet: the caller owns it until it is pushed to shapes_, and must
// delete it if that does not happen, as LoadFromBytes does when a record cannot be read.
SDORubberC* DIllustCoreC::MakeShape() { return new SDORubberC(layout_, view_, coord_); }

// Doubles as the membership test for pointers handed in from outside, and turns a const pointer
// into the list's own mutable one.
SDORubberC* DIllustCoreC::FindShape(const SDORubberC* shape) const {
  const int i = IndexOfShape(shape);
  return i < 0 ? nullptr : shapes_[static_cast<size_t>(i)];
}

int DIllustCoreC::IndexOfShape(const SDORubberC* shape) const { return FindPtrIndex(shapes_, shape); }

SDORubberC* DIllustCoreC::GetShape(int index) const {
  if (index < 0 || index >= GetShapeCount()) return nullptr;
  return shapes_[static_cast<size_t>(index)];
}

// `to` counts in the list after the shape has been taken out. With A B C D, from 1 and to 3, the
// erase leaves A C D and the insert at 3 gives A C D B. Neither index is checked, so both must lie
// between 0 and the shape count less 1; redrawing and notifying are left to the caller.
void DIllustCoreC::MoveShape(int from, int to) {
  SDORubberC* s = shapes_[static_cast<size_t>(from)];
  shapes_.erase(shapes_.begin() + from);
  shapes_.insert(shapes_.begin() + to, s);
}

// ---- Set-up and persistence ----------------------------------------------------------------------

int DIllustCoreC::DrawAll(platform::gfx::Dc* dc) {
  for (SDORubberC* shape : shapes_) {
    // Origin and scroll position are saved and put back around each single shape, since every
    // shape is asked for its own coordinate system and may have none. The screen view therefore
    // finds its values unchanged afterwards.
    VCoordC* coord = shape->GetCoord();
    VPoint origin, scroll;
    if (coord) {
      origin = coord->GetOrigin();
      scroll = coord->GetScrollPos();
      coord->SetOrigin(0, 0);
      coord->SetScrollPos(0, 0);
    }
    // The earlier flag is kept rather than assumed to be 0, so a shape already set for output
    // stays so.
    const int output = shape->GetOutputFlag();
    shape->SetOutputFlag(1);
    shape->Draw(dc, 0);
    shape->SetOutputFlag(output);
    if (coord) {
      coord->SetOrigin(origin.x, origin.y);
      coord->SetScrollPos(scroll.x, scroll.y);
    }
  }
  return GetShapeCount();
}

// Sends no notification, which lets LoadFromBytes replace the shapes silently; ClearAll adds the
// message for callers that want it. Each shape is detached while it is still alive.
void DIllustCoreC::DeleteAllShapes() {
  for (SDORubberC* shape : shapes_) {
    shape->Detach();
    delete shape;
  }
  shapes_.clear();
}

void DIllustCoreC::ClearAll() {
  DeleteAllShapes();
  Notify();
}

void DIllustCoreC::AttachAll() {
  for (SDORubberC* shape : shapes_) shape->Attach();
}

// ---- Shape list ----------------------------------------------------------------------------------

SDORubberC* DIllustCoreC::NewShape() {
  // Clearing away the unfinished shape first keeps a second open one from piling up, so
  // FindOpenShape has one clear answer. DeleteShape notifies too, so the window gets two messages
  // in this case.
  if (SDORubberC* open = FindOpenShape()) DeleteShape(open);
  SDORubberC* shape = MakeShape();
  shapes_.push_back(shape);
  Notify();
  return shape;
}

void DIllustCoreC::DeleteShape(SDORubberC* shape) {
  const int i = IndexOfShape(shape);
  if (i < 0) return;
  shape->Detach();
  // The entry leaves the list before the shape is freed and before the window is told, so a
  // receiver that reads the drawing during Notify cannot meet the freed pointer. The caller's own
  // pointer is dead after this call.
  shapes_.erase(shapes_.begin() + i);
  delete shape;
  Notify();
}

// Searches from the top because NewShape appends at the end, so the shape being drawn is normally
// met first.
SDORubberC* DIllustCoreC::FindOpenShape() const {
  for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it)
    if (!(*it)->IsFinished()) return *it;
  return nullptr;
}

int DIllustCoreC::FinishOpenShape() {
  SDORubberC* open = FindOpenShape();
  if (!open) return 0;
  open->SetFinished(1);
  open->ComputeGeometry();
  Notify();
  return 1;
}

int DIllustCoreC::GetShapeKind(const SDORubberC* shape) const {
  return FindShape(shape) ? shape->GetKind() : -1;
}

// ---- Selection -----------------------------------------------------------------------------------

bool DIllustCoreC::IsShapeSelected(const SDORubberC* shape) const {
  return FindShape(shape) && shape->IsTracked();
}

// Without `exclusive` the other shapes keep their selection, which is how PasteBlock selects
// several shapes one after another. A pointer that is not in the list leaves the present selection
// alone.
void DIllustCoreC::SelectShape(SDORubberC* shape, bool redraw, bool exclusive) {
  if (!FindShape(shape)) return;
  if (exclusive) {
    for (SDORubberC* other : shapes_) {
      if (other == shape) continue;
      // Invalidated on both sides of the flag change, so that the area of the old look and that of
      // the new one are both repainted.
      if (redraw) other->Invalidate();
      other->SetTracked(0);
      if (redraw) other->Invalidate();
    }
  }
  if (!shape->IsTracked()) {
    if (redraw) shape->Invalidate();
    shape->SetTracked(1);
    if (redraw) shape->Invalidate();
  }
}

void DIllustCoreC::SelectAll() {
  for (SDORubberC* shape : shapes_) {
    if (shape->IsTracked()) continue;
    shape->Invalidate();
    shape->SetTracked(1);
    shape->Invalidate();
  }
}

void DIllustCoreC::DeselectAll(bool redraw) {
  for (SDORubberC* shape : shapes_) {
    if (!shape->IsTracked()) continue;
    if (redraw) shape->Invalidate();
    shape->SetTracked(0);
    if (redraw) shape->Invalidate();
  }
}

// Gives the shapes from the bottom up. The result is separate from shapes_, so a caller may delete
// shapes while walking it, as CutSelection does.
int DIllustCoreC::GetSelectedShapes(ShapeList& list) const {
  list.clear();
  for (SDORubberC* shape : shapes_)
    if (shape->IsTracked()) list.push_back(shape);
  return static_cast<int>(list.size());
}

// ---- Hit tests -----------------------------------------------------------------------------------

SDORubberC* DIllustCoreC::HitTestShapes(int x, int y) const {
  // Runs from the top down, so where shapes overlap the one painted last wins. A hit on a handle
  // counts as much as one on the body; the handle's index is dropped here and can be had from
  // HitTestShapeHandle.
  for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it) {
    int handle;
    if ((*it)->HitTestPoint(x, y, handle) != 0) return *it;
  }
  return nullptr;
}

int DIllustCoreC::HitTestShapeHandle(const SDORubberC* shape, int x, int y, int& handle) const {
  if (!FindShape(shape)) return 0;
  return shape->HitTestPoint(x, y, handle);
}

bool DIllustCoreC::GetShapesInRect(int left, int top, int right, int bottom,
                                   ShapeList& list) const {
  list.clear();
  const VRect rect{left, top, right, bottom};
  for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it)
    if ((*it)->IntersectsRect(rect)) list.push_back(*it);
  return !list.empty();
}

// ---- Order ---------------------------------------------------------------------------------------

bool DIllustCoreC::RaiseSelection(bool one_step) {
  ShapeList selected;
  if (GetSelectedShapes(selected) == 0) return false;
  return RaiseShapes(one_step, selected);
}

bool DIllustCoreC::LowerSelection(bool one_step) {
  ShapeList selected;
  if (GetSelectedShapes(selected) == 0) return false;
  return LowerShapes(one_step, selected);
}

namespace {

// Ascending list positions of the given shapes. Shapes not in the drawing are dropped, and so are
// repeats, since moving the same position twice would carry along whichever shape had slid into
// it.
std::vector<int> SortedPositions(const DIllustCoreC& drawing, const DIllustCoreC::ShapeList& shapes) {
  std::vector<int> positions;
  for (const SDORubberC* s : shapes) {
    const int i = drawing.IndexOfShape(s);
    if (i >= 0) positions.push_back(i);
  }
  std::sort(positions.begin(), positions.end());
  // unique removes only neighbouring repeats, so the sort has to come first.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

}  // namespace

// The shapes end up side by side in their old relative order, even if others lay between them.
// With A B C D E and A and C raised one step, the target is 3: C moves from 2 to 3, then A from 0
// to 2, giving B D A C E. The result is true even when the order was already right.
bool DIllustCoreC::RaiseShapes(bool one_step, const ShapeList& shapes) {
  const std::vector<int> positions = SortedPositions(*this, shapes);
  if (positions.empty()) return false;
  const int top = GetShapeCount() - 1;
  int target = one_step ? std::min(top, positions.back() + 1) : top;
  for (int p : positions) shapes_[static_cast<size_t>(p)]->Invalidate();
  // Highest first: a move upwards shifts only the places above its start, so the lower positions
  // still to be handled stay valid.
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    MoveShape(*it, target);
    --target;
  }
  Notify();
  return true;
}

// Mirror of RaiseShapes. With A B C D E and C and E lowered one step, the target is 1: C moves
// from 2 to 1, then E from 4 to 2, giving A C E B D.
bool DIllustCoreC::LowerShapes(bool one_step, const ShapeList& shapes) {
  const std::vector<int> positions = SortedPositions(*this, shapes);
  if (positions.empty()) return false;
  int target = one_step ? std::max(0, positions.front() - 1) : 0;
  for (int p : positions) shapes_[static_cast<size_t>(p)]->Invalidate();
  // Lowest first, because a move downwards shifts only the places below its start and the higher
  // positions still to come stay valid.
  for (int p : positions) {
    MoveShape(p, target);
    ++target;
  }
  Notify();
  return true;
}

// For A B C the order 2, 0, 1 gives C A B. Neither redraws nor notifies; that is up to the caller.
bool DIllustCoreC::ReorderShapes(const std::vector<int>& order) {
  const size_t n = shapes_.size();
  // With the length equal to the shape count, the range and repeat checks below are enough: n
  // different values from 0 to n - 1 must include each position once.
  if (order.size() != n) return false;
  // Only a permutation of the positions describes an order: a repeated or missing position
  // would drop a shape or list one twice.
  std::vector<bool> seen(n, false);
  for (int p : order) {
    if (p < 0 || static_cast<size_t>(p) >= n || seen[static_cast<size_t>(p)]) return false;
    seen[static_cast<size_t>(p)] = true;
  }
  // Built in a second list because `order` refers to the old positions, which must stay readable
  // until the last shape is placed.
  ShapeList reordered;
  reordered.reserve(n);
  for (int p : order) reordered.push_back(shapes_[static_cast<size_t>(p)]);
  const bool moved = reordered != shapes_;
  shapes_ = std::move(reordered);
  return moved;
}

// ---- Shape attributes ----------------------------------------------------------------------------

void DIllustCoreC::SetShapeStyle(SDORubberC* shape, int kind, int pen_style, int pen_width,
                                 COLORREF pen_colour, int brush_style, COLORREF brush_colour,
                                 COLORREF back_colour, int transparent) {
  if (!FindShape(shape)) return;
  shape->SetStyle(kind, pen_style, pen_width, pen_colour, brush_style, brush_colour, back_colour,
                  transparent);
  Notify();
}

bool DIllustCoreC::GetShapeStyle(const SDORubberC* shape, int* kind, int* pen_style,
                                 int* pen_width, COLORREF* pen_colour, int* brush_style,
                                 COLORREF* brush_colour, COLORREF* back_colour,
                                 int* transparent) const {
  if (!FindShape(shape)) return false;
  if (kind) *kind = shape->GetKind();
  shape->GetStyle(pen_style, pen_width, pen_colour, brush_style, brush_colour, back_colour,
                  transparent);
  return true;
}

void DIllustCoreC::SetShapeTextInfo(SDORubberC* shape, const ILLUST_TEXT_INFO* info) {
  if (!FindShape(shape) || !info) return;
  shape->SetTextInfo(*info);
  Notify();
}

bool DIllustCoreC::GetShapeTextInfo(const SDORubberC* shape, ILLUST_TEXT_INFO& info) const {
  if (!FindShape(shape)) return false;
  shape->GetTextInfo(info);
  return true;
}

VRect DIllustCoreC::GetShapeRect(const SDORubberC* shape) const {
  return FindShape(shape) ? shape->GetBoundRect() : VRect{};
}

void DIllustCoreC::SetShapeGeometry(SDORubberC* shape, int left, int top, int right, int bottom) {
  if (!FindShape(shape)) return;
  shape->SetRect(left, top, right, bottom);
  Notify();
}

void DIllustCoreC::InvalidateShape(SDORubberC* shape) {
  if (FindShape(shape)) shape->Invalidate();
}

void DIllustCoreC::GetShapePoints(const SDORubberC* shape, std::vector<VPoint>& list) const {
  list.clear();
  if (FindShape(shape)) shape->GetPoints(list);
}

void DIllustCoreC::SetShapePoints(SDORubberC* shape, const std::vector<VPoint>& list) {
  if (!FindShape(shape)) return;
  shape->SetPoints(list);
  Notify();
}

VPoint DIllustCoreC::GetShapeRoundness(const SDORubberC* shape) const {
  if (!FindShape(shape) || shape->GetKind() != SDORubberC::kRoundRect) return {0, 0};
  return shape->GetRoundness();
}

void DIllustCoreC::SetShapeRoundness(SDORubberC* shape, int rx, int ry) {
  if (!FindShape(shape) || shape->GetKind() != SDORubberC::kRoundRect) return;
  shape->SetRoundness(rx, ry);
  Notify();
}

// The outputs are set to 0 first, so a shape that is neither pie nor arc, or not in the drawing,
// gives zeros instead of stale values.
void DIllustCoreC::GetShapeArcPercents(const SDORubberC* shape, VPoint& start, VPoint& end) const {
  start = end = {0, 0};
  if (!FindShape(shape)) return;
  const int kind = shape->GetKind();
  if (kind != SDORubberC::kPie && kind != SDORubberC::kArc) return;
  // The four values are start x, start y, end x, end y, the same order in which
  // SetShapeArcPercents passes them on.
  int p[4];
  shape->GetArcPercents(p);
  start = {p[0], p[1]};
  end = {p[2], p[3]};
}

void DIllustCoreC::SetShapeArcPercents(SDORubberC* shape, int start_x, int start_y, int end_x,
                                       int end_y) {
  if (!FindShape(shape)) return;
  const int kind = shape->GetKind();
  if (kind != SDORubberC::kPie && kind != SDORubberC::kArc) return;
  shape->SetArcPercents(start_x, start_y, end_x, end_y);
  Notify();
}

// The name is worked out from the present order and not stored, so raising or lowering a shape can
// renumber it and others of its kind. Rectangles at positions 0, 2 and 5 are called 矩形, 矩形2 and
// 矩形3. An unfinished shape has an empty name.
std::string DIllustCoreC::GetShapeName(const SDORubberC* shape) const {
  const int position = IndexOfShape(shape);
  if (position < 0 || !shape->IsFinished()) return "";
  // Indexed by kind - 1, so the words must stay in the order of the kind numbers 1 to 9.
  static const char* const kWords[] = {"線分", "連続線", "矩形", "角丸矩形", "楕円",
                                       "多角形", "扇形", "円弧", "文字列"};
  const int kind = shape->GetKind();
  std::string name = kind >= 1 && kind <= 9 ? platform::text::Sjis(kWords[kind - 1]) : "";
  int below = 0;
  for (int i = 0; i < position; ++i)
    if (shapes_[static_cast<size_t>(i)]->GetKind() == kind) ++below;
  if (below > 0) name += std::to_string(below + 1);
  return name;
}

// An unfinished shape still gets its empty entry, so index i in the list belongs to the shape at
// position i.
void DIllustCoreC::GetShapeNames(std::vector<std::string>& list) const {
  list.clear();
  for (const SDORubberC* shape : shapes_) list.push_back(GetShapeName(shape));
}

// ---- Creation with the mouse ---------------------------------------------------------------------

void DIllustCoreC::StartShapePoints(SDORubberC* shape, int x, int y) {
  if (!FindShape(shape)) return;
  shape->SetFirstPoint(x, y);
  shape->AddPoint(x, y);
  Notify();
}

int DIllustCoreC::MoveLastShapePoint(SDORubberC* shape, int x, int y) {
  if (!FindShape(shape)) return 0;
  shape->Invalidate();
  shape->MoveLastPoint(x, y);
  shape->Invalidate();
  Notify();
  return 1;
}

int DIllustCoreC::AddShapeVertex(SDORubberC* shape, int x, int y) {
  if (!FindShape(shape)) return 0;
  const int kind = shape->GetKind();
  // Other kinds take no further vertices, yet their kind is returned, so a result other than 0
  // does not by itself mean that a point was added.
  if (kind != SDORubberC::kPolyline && kind != SDORubberC::kPolygon) return kind;
  shape->Invalidate();
  // Fixes the last point at the given position and then adds another on the same spot, which is
  // the one later MoveLastShapePoint calls carry along.
  shape->MoveLastPoint(x, y);
  shape->AddPoint(x, y);
  shape->Invalidate();
  Notify();
  return kind;
}

void DIllustCoreC::RemoveLastShapePoint(SDORubberC* shape) {
  if (!FindShape(shape)) return;
  shape->Invalidate();
  shape->RemoveLastPoint();
  shape->Invalidate();
}

// ---- Dragging finished shapes --------------------------------------------------------------------

void DIllustCoreC::BeginShapeDrag(SDORubberC* shape, int x, int y, int mode, int handle) {
  if (!FindShape(shape)) return;
  shape->Invalidate();
  // Closes any drag still under way on the shape before the new one starts from (x, y).
  shape->EndDrag();
  shape->BeginDrag(x, y, mode, handle);
  shape->Invalidate();
}

int DIllustCoreC::DragShapes(int which, int x, int y, int snap) {
  int count = 0;
  // Walks a copy because Notify runs inside the loop, and a receiver that adds or reorders shapes
  // would upset iteration over shapes_ itself. The copy holds plain pointers, so the receiver must
  // not delete shapes meanwhile.
  const ShapeList shapes = shapes_;
  for (SDORubberC* shape : shapes) {
    if (which == 1 && !shape->IsTracked()) continue;
    shape->DragTo(x, y, snap);
    Notify();
    ++count;
  }
  return count;
}

void DIllustCoreC::EndShapeDrag(SDORubberC* shape) {
  if (!FindShape(shape)) return;
  shape->EndDrag();
  Notify();
}

// Shifts by an offset and needs no BeginShapeDrag, whereas DragShapes passes on a pointer
// position. The result is the number of shapes moved, 0 when `which` is 1 and nothing is selected.
int DIllustCoreC::MoveShapes(int which, int dx, int dy) {
  int count = 0;
  const ShapeList shapes = shapes_;
  for (SDORubberC* shape : shapes) {
    if (which == 1 && !shape->IsTracked()) continue;
    shape->Move(dx, dy);
    Notify();
    ++count;
  }
  return count;
}
