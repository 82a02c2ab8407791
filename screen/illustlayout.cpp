/*
 * Turns mouse actions, commands and dialogs on a drawing frame into calls on the frame's drawing,
 * which holds the shapes. A press starts a drag or opens a new shape, moves stretch or drag it,
 * and a release or double click finishes it; drag_state_ carries the action from one event to the
 * next. The draw tool's number doubles as the new shape's kind, and tool 0 selects. Outside edit
 * mode 1 presses and moves are ignored and the ordering commands go to the base layout. Several
 * helpers dereference the drawing unchecked, so their callers test DrawingOrNull first.
 */
#include "screen/illustlayout.h"

#include <algorithm>

#include "content/drawing/illustcore.h"
#include "content/drawing/scnareadata.h"
#include "content/drawing/sdoframe.h"
#include "content/drawing/sdorubber.h"
#include "core/appenv.h"
#include "core/layoutcalc.h"
#include "core/screendefaults.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "platform/text/cp932.h"
#include "core/docbase.h"
#include "screen/framehints.h"
#include "screen/illustframe.h"
#include "screen/scnbase.h"
#include "core/scndialogs.h"
#include "screen/scndoc.h"
#include "screen/scnframeman.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "storage/filemanager.h"

namespace {

// The slot holds a plain pointer that is not deleted here, so whoever installs the dialogs keeps
// them alive. It is null until SetIllustDialogs is called, and the edits that need a dialog then
// give up without a change.
IllustDialogsI*& DialogsSlot() {
  static IllustDialogsI* dialogs = nullptr;
  return dialogs;
}

// The cascade of pastes without a point, shared by every drawing layout.
int& PasteCascadeSlot() {
  static int cascade = 0;
  return cascade;
}

// Four runs of sixteen places: Paste uses the low four bits of the counter for the place within a
// run and the bits above for the run.
constexpr int kCascadeCount = 64;

// The pen of the selection band: width 0, dotted, the palette's colour nearest to black.
constexpr int kBandPenStyle = 3;

// Puts a colour the palette lacks into user colour `slot` so that a dialog can show it; the index
// of the colour in the palette.
int PaletteIndexShowing(COLORREF colour, int slot) {
  int index = ScnPropManC::FindColorIndex(colour);
  // FindColorIndex can give the nearest entry instead of an equal one, so the colour found is
  // compared with the one wanted. Without this test a dialog would show, and on OK store, a
  // slightly different colour.
  if (index < 0 || ScnPropManC::GetColor(index) != colour) {
    ScnPropManC::SetCustomColor(slot, colour);
    index = ScnPropManC::FindColorIndex(colour);
  }
  return index;
}

// These kinds are edited as a list of points; the property dialog gets the others as the two
// corners of their rectangle.
bool IsLineKind(int kind) {
  return kind == SDORubberC::kLine || kind == SDORubberC::kPolyline || kind == SDORubberC::kPolygon;
}

}  // namespace

// Inverse of LineHeightOfSpacing: the extra line height in quarters of the font size, rounded to
// the nearest. The half font size makes up for the truncation there: size 10 with index 1 gives
// height 12, and (5 + 2 * 4) / 10 is 1 again, where 8 / 10 would fall to 0. A font size below 1
// gives 0, which also keeps the division from failing.
int LineSpacingIndex(int font_size, int line_height) {
  if (font_size < 1) return 0;
  return (font_size / 2 + (line_height - font_size) * 4) / font_size;
}

// Index 0 is a line as high as the font and each step adds a quarter of it, so size 20 with index
// 2 gives 30.
int LineHeightOfSpacing(int font_size, int index) { return font_size + font_size * index / 4; }

// Returns the dialogs installed before, so that a caller can put them back.
IllustDialogsI* SetIllustDialogs(IllustDialogsI* dialogs) {
  IllustDialogsI* previous = DialogsSlot();
  DialogsSlot() = dialogs;
  return previous;
}

IllustDialogsI* GetIllustDialogs() { return DialogsSlot(); }

int DScnLayoutIllustC::GetPasteCascade() { return PasteCascadeSlot(); }
// The remainder is taken twice because % keeps the sign of a negative value: -1 becomes -1, then
// 63, so the counter stays within 0 to 63.
void DScnLayoutIllustC::SetPasteCascade(int value) { PasteCascadeSlot() = ((value % kCascadeCount) + kCascadeCount) % kCascadeCount; }

DScnLayoutIllustC::DScnLayoutIllustC(VScreenC* view, DScnFrameIllustC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates), illust_frame_(frame) {}

DScnLayoutIllustC::~DScnLayoutIllustC() = default;

DIllustCoreC* DScnLayoutIllustC::DrawingOrNull() const {
  return illust_frame_ != nullptr ? &illust_frame_->Drawing() : nullptr;
}

bool DScnLayoutIllustC::InDrawingMode(VScreenC* view) const { return view != nullptr && view->IsEditMode(1); }

// Used for points that become part of a shape. Hit tests take the raw mouse point instead, since a
// snapped one could miss a shape lying between the grid lines.
VPoint DScnLayoutIllustC::GridPoint(int x, int y) const {
  bool on = false;
  int grid_x = 1, grid_y = 1;
  COLORREF colour = 0;
  GetEditorGrid(on, grid_x, grid_y, colour);
  return SnapToGrid({x, y}, on, grid_x, grid_y);
}

void DScnLayoutIllustC::MarkModified() {
  if (illust_frame_ != nullptr) illust_frame_->MarkScreenModified();
}

// ---- Objects and outline --------------------------------------------------------------------------

void DScnLayoutIllustC::InvalidateObjects() {
  // The base call deals with the layout's own objects; the shapes belong to the drawing and have
  // to be invalidated separately.
  DScnLayoutC::InvalidateObjects();
  DIllustCoreC* drawing = DrawingOrNull();
  if (drawing == nullptr) return;
  for (int i = 0; i < drawing->GetShapeCount(); ++i) drawing->InvalidateShape(drawing->GetShape(i));
}

void DScnLayoutIllustC::UpdateOutline(VScreenC* view) {
  DScnLayoutC::UpdateOutline(view);
  if (illust_frame_ == nullptr || view == nullptr || GetObjects().empty()) return;
  SDOSuperC* outline = GetObjects().front();
  // A set background flag means a transparent background, so the outline gets fill 0 then and fill
  // 1 with the background colour otherwise.
  outline->SetFill(illust_frame_->GetBackColorFlag() != 0 ? 0 : 1, illust_frame_->GetBackColor());
  outline->Invalidate();
  // The shapes are listed in the view again, after the outline, at the current coordinates.
  illust_frame_->Drawing().AttachAll();
}

void DScnLayoutIllustC::RemoveObjects(bool all) {
  // The shapes go only when everything is removed; otherwise the drawing keeps them.
  DScnLayoutC::RemoveObjects(all);
  if (all && illust_frame_ != nullptr) illust_frame_->Drawing().ClearAll();
}

void DScnLayoutIllustC::CancelMode(VScreenC* view, int /*flag*/) {
  DIllustCoreC* drawing = DrawingOrNull();
  if (drawing != nullptr) {
    // A selection band is never kept as a shape.
    if (SDORubberC* open = drawing->FindOpenShape(); open != nullptr && open->GetKind() == SDORubberC::kBand) {
      drawing->InvalidateShape(open);
      drawing->DeleteShape(open);
    } else if (open != nullptr) {
      // A figure still being drawn is closed and kept with the points it has so far, unlike the
      // band above. This leaves no open shape behind when the state goes back to idle.
      drawing->FinishOpenShape();
    }
    drawing->DeselectAll(true);
  }
  drag_state_ = kIdle;
}

void DScnLayoutIllustC::Activate(VScreenC* view, SDOSuperC* /*object*/) {
  Select();
  // Tool 0 makes the next press select instead of draw. When the view is in drawing mode already,
  // the tool in use is left alone.
  if (view != nullptr && !view->IsEditMode(1)) {
    view->SetEditMode(1, -1, nullptr);
    view->SetDrawTool(0);
  }
}

// ---- The mouse ------------------------------------------------------------------------------------

void DScnLayoutIllustC::OnLButtonDown(VScreenC* view, int key_flags, int x, int y) {
  if (!InDrawingMode(view) || DrawingOrNull() == nullptr) return;
  // A press finds kDrawing only while a polyline or polygon is open, because the release ends the
  // other kinds. It finds kDragging after a finished drag too, since the release does not reset
  // that state.
  switch (drag_state_) {
    case kIdle:
      BeginAction(view, key_flags, x, y);
      break;
    case kDrawing:
      AddPoint(view, x, y);
      break;
    case kDragging:
      SelectAgain(view, key_flags, x, y);
      break;
    default:
      break;
  }
}

bool DScnLayoutIllustC::HitAndDrag(int key_flags, int x, int y) {
  DIllustCoreC& drawing = *DrawingOrNull();
  SDORubberC* hit = drawing.HitTestShapes(x, y);
  // On a miss neither the state nor the selection has changed; the caller decides what a press on
  // an empty place means.
  if (hit == nullptr) return false;
  drag_state_ = kDragging;
  // A shape already selected keeps the selection as it is, so that it is dragged with the rest.
  if (!drawing.IsShapeSelected(hit)) drawing.SelectShape(hit, true, (key_flags & kMouseKeyControl) == 0);
  DIllustCoreC::ShapeList selected;
  drawing.GetSelectedShapes(selected);
  int handle = -1;
  // Handles count only when one shape is selected. With several selected, a press on a handle
  // moves the whole selection, as the loop below does.
  if (selected.size() == 1 && drawing.HitTestShapeHandle(selected.front(), x, y, handle) == 1) {
    drawing.BeginShapeDrag(selected.front(), x, y, SDORubberC::kDragHandle, handle);
    return true;
  }
  for (SDORubberC* shape : selected) drawing.BeginShapeDrag(shape, x, y, SDORubberC::kDragMove, -1);
  return true;
}

void DScnLayoutIllustC::BeginAction(VScreenC* view, int key_flags, int x, int y) {
  DIllustCoreC& drawing = *DrawingOrNull();
  const int tool = view->GetDrawTool();
  // With tool 0 a press on a shape ends here. A press beside the shapes goes on and opens a shape
  // of kind 0, the selection band, while another tool draws even on top of an existing shape.
  if (tool == 0 && HitAndDrag(key_flags, x, y)) return;

  drawing.DeselectAll(true);
  SDORubberC* shape = drawing.NewShape();
  if (shape == nullptr) return;
  int pen_width = 0, pen_style = kBandPenStyle, brush_style = 0, transparent = 0;
  COLORREF pen_colour = 0, brush_colour = 0xFFFFFF, back_colour = 0xFFFFFF;
  if (tool == 0) {
    // FindColorIndex may find nothing, so the index is held at 0 or above before it is used.
    pen_colour = ScnPropManC::GetColor(std::max(0, ScnPropManC::FindColorIndex(0)));
  } else if (const ScnPropManC* defaults = GetAppEnv().GetScnPropMan(); defaults != nullptr) {
    int pen_index = 0, brush_index = 0, back_index = 0;
    defaults->GetPenDefaults(&pen_width, &pen_style, &pen_index);
    defaults->GetBrushDefaults(&brush_style, &transparent, &brush_index, &back_index);
    pen_colour = ScnPropManC::GetColor(pen_index);
    brush_colour = ScnPropManC::GetColor(brush_index);
    back_colour = ScnPropManC::GetColor(back_index);
  }
  drawing.SetShapeStyle(shape, tool, pen_style, pen_width, pen_colour, brush_style, brush_colour, back_colour,
                        transparent);
  // Text has no stroke to drag out: its size comes from the measured text, so BeginText completes
  // the shape within this press and kDrawing is not entered.
  if (tool == SDORubberC::kString) {
    BeginText(view, shape, x, y);
    return;
  }
  const VPoint at = GridPoint(x, y);
  drawing.StartShapePoints(shape, at.x, at.y);
  drag_state_ = kDrawing;
  drawing.InvalidateShape(shape);
}

VRect DScnLayoutIllustC::TextShapeRect(const ILLUST_TEXT_INFO& info, int x, int y) const {
  const VSize size = MeasureShapeText(info.text, info.font);
  // Vertical text runs down and its lines advance to the left, so the point is its top-right
  // corner and the measured width becomes the height. Text measured 100 x 20 at (200, 50) takes
  // (200, 50)-(300, 70) when horizontal and (180, 50)-(200, 150) when vertical.
  if (info.font.vertical != 0) return {x - size.cy, y, x, y + size.cx};
  return {x, y, x + size.cx, y + size.cy};
}

void DScnLayoutIllustC::BeginText(VScreenC* view, SDORubberC* shape, int x, int y) {
  DIllustCoreC& drawing = *DrawingOrNull();
  ILLUST_TEXT_INFO info;
  if (!EditShapeText(true, info)) {
    // The shape was created before the question, so a cancelled dialog has to take it out again.
    // The state is still idle here, as BeginAction is entered from idle only, but the view's
    // capture and drag state need ending.
    drawing.DeleteShape(shape);
    view->EndMouseCapture();
    view->ResetDragState();
    return;
  }
  if (ScnPropManC* defaults = GetAppEnv().GetScnPropMan(); defaults != nullptr) {
    TEXT_DEFAULT_INFO text_default;
    // The defaults are read as a whole, given the new font and written back, so that the other
    // text defaults keep their values. The next new text starts with this font.
    defaults->GetAll(&text_default);
    text_default.font = info.font;
    defaults->SetAll(&text_default);
  }
  drawing.SetShapeTextInfo(shape, &info);
  const VPoint at = GridPoint(x, y);
  const VRect rect = TextShapeRect(info, at.x, at.y);
  drawing.StartShapePoints(shape, at.x, at.y);
  drawing.SetShapeGeometry(shape, rect.left, rect.top, rect.right, rect.bottom);
  drawing.FinishOpenShape();
  view->SetDrawTool(0);
  drag_state_ = kIdle;
  drawing.SelectShape(shape, true, true);
  view->EndMouseCapture();
  view->ResetDragState();
}

void DScnLayoutIllustC::AddPoint(VScreenC* /*view*/, int x, int y) {
  DIllustCoreC& drawing = *DrawingOrNull();
  SDORubberC* shape = drawing.FindOpenShape();
  if (shape == nullptr) return;
  const int kind = shape->GetKind();
  // The other kinds are defined by a single stroke and take no further points.
  if (kind != SDORubberC::kPolyline && kind != SDORubberC::kPolygon) return;
  const VPoint at = GridPoint(x, y);
  drawing.AddShapeVertex(shape, at.x, at.y);
}

void DScnLayoutIllustC::SelectAgain(VScreenC* /*view*/, int key_flags, int x, int y) {
  DIllustCoreC& drawing = *DrawingOrNull();
  // An open shape must not lose its state to a new selection.
  if (drawing.FindOpenShape() != nullptr) return;
  if (HitAndDrag(key_flags, x, y)) return;
  // A press on an empty place after a drag only clears the selection. It starts no band; that
  // takes another press, which then finds the state idle.
  drawing.DeselectAll(true);
  drag_state_ = kIdle;
}

void DScnLayoutIllustC::OnMouseMove(VScreenC* view, int x, int y) {
  if (!InDrawingMode(view) || DrawingOrNull() == nullptr) return;
  DIllustCoreC& drawing = *DrawingOrNull();
  if (drag_state_ == kDrawing) {
    SDORubberC* shape = drawing.FindOpenShape();
    if (shape == nullptr || shape->GetKind() < 0 || shape->GetKind() > 8) return;
    const VPoint at = GridPoint(x, y);
    // The last point follows the mouse, so the shape shows its size while it is drawn; a further
    // press on a polyline or polygon adds the next point to follow.
    drawing.MoveLastShapePoint(shape, at.x, at.y);
  } else if (drag_state_ == kDragging) {
    // Alt takes the shapes off the grid: the raw point and no grid placement.
    const bool free = view->IsAltDown();
    const VPoint at = free ? VPoint{x, y} : GridPoint(x, y);
    drawing.DragShapes(1, at.x, at.y, free ? 0 : 1);
  }
}

void DScnLayoutIllustC::OnLButtonUp(VScreenC* view, int x, int y) {
  if (!InDrawingMode(view) || DrawingOrNull() == nullptr) return;
  if (drag_state_ == kDrawing) {
    EndShape(view, x, y);
  } else if (drag_state_ == kDragging) {
    DIllustCoreC& drawing = *DrawingOrNull();
    DIllustCoreC::ShapeList selected;
    drawing.GetSelectedShapes(selected);
    // Ends the drag shape by shape but leaves drag_state_ at kDragging, so the next press goes to
    // SelectAgain.
    for (SDORubberC* shape : selected) drawing.EndShapeDrag(shape);
  }
}

void DScnLayoutIllustC::EndShape(VScreenC* /*view*/, int x, int y) {
  DIllustCoreC& drawing = *DrawingOrNull();
  SDORubberC* shape = drawing.FindOpenShape();
  if (shape == nullptr) {
    drag_state_ = kIdle;
    return;
  }
  const std::vector<VPoint>& points = shape->GetDefiningPoints();
  // A click without dragging: the shape's first stroke ends where it began.
  if (points.size() <= 2 && (points.empty() || points.front() == points.back())) {
    drawing.InvalidateShape(shape);
    drawing.DeleteShape(shape);
    drag_state_ = kIdle;
    return;
  }
  const int kind = shape->GetKind();
  if (kind == SDORubberC::kBand) {
    drawing.DeselectAll(true);
    // The corners are copied out before the band is deleted, because `points` refers into the
    // shape. Normalize puts them in order for a band drawn up or to the left: (90, 80) to (10, 20)
    // becomes (10, 20)-(90, 80).
    VRect band{points.front().x, points.front().y, points.back().x, points.back().y};
    band.Normalize();
    drawing.InvalidateShape(shape);
    drawing.DeleteShape(shape);
    drag_state_ = kIdle;
    DIllustCoreC::ShapeList touched;
    // The search comes after the band's deletion, so the band cannot find itself. The last
    // argument of SelectShape is false in the loop so that the shapes add up instead of replacing
    // one another.
    drawing.GetShapesInRect(band.left, band.top, band.right, band.bottom, touched);
    for (SDORubberC* hit : touched) drawing.SelectShape(hit, true, false);
    return;
  }
  // A polyline or polygon outlives the release: it stays open in state kDrawing, further presses
  // add points, and the double click ends it.
  if (kind == SDORubberC::kPolyline || kind == SDORubberC::kPolygon) return;
  const VPoint at = GridPoint(x, y);
  // The release point is set once more, since the last mouse move may have been at another place.
  // The draw tool is not reset here, unlike after text or a polyline, so the next press can draw
  // the same kind again.
  drawing.MoveLastShapePoint(shape, at.x, at.y);
  drawing.FinishOpenShape();
  drawing.SelectShape(shape, true, true);
  drag_state_ = kIdle;
}

void DScnLayoutIllustC::OnLButtonDblClk(VScreenC* view, int x, int y) {
  if (view == nullptr || DrawingOrNull() == nullptr) return;
  DIllustCoreC& drawing = *DrawingOrNull();
  if (!view->IsEditMode(1)) {
    Activate(view, nullptr);
  } else if (drawing.FindOpenShape() == nullptr) {
    EditDetails(view, nullptr);
  }
  if (drag_state_ == kDrawing) FinishPolyShape(view);
}

void DScnLayoutIllustC::FinishPolyShape(VScreenC* view) {
  DIllustCoreC& drawing = *DrawingOrNull();
  SDORubberC* shape = drawing.FindOpenShape();
  if (shape != nullptr) {
    const VRect extent = shape->GetBoundRect();
    const int kind = shape->GetKind();
    // Both sides must be 0 for the shape to be dropped; a level line of 50 x 0 is kept.
    if (extent.Width() == 0 && extent.Height() == 0) {
      drawing.InvalidateShape(shape);
      drawing.DeleteShape(shape);
    } else if (kind == SDORubberC::kPolyline || kind == SDORubberC::kPolygon) {
      // The double click's own press added its point a second time.
      drawing.RemoveLastShapePoint(shape);
      drawing.FinishOpenShape();
      drawing.SelectShape(shape, true, true);
      view->SetDrawTool(0);
    }
  }
  drag_state_ = kIdle;
}

// ---- Commands -------------------------------------------------------------------------------------

void DScnLayoutIllustC::DeleteSelection() {
  DIllustCoreC* drawing = DrawingOrNull();
  // Refused while a shape is being drawn, as are selecting all, copying, cutting and pasting: the
  // open shape is not complete, and the mouse handlers still look for it.
  if (drawing == nullptr || drag_state_ == kDrawing) return;
  DIllustCoreC::ShapeList selected;
  if (drawing->GetSelectedShapes(selected) == 0 || selected.empty()) return;
  const int answer = platform::ui::CurrentMessageUi().ShowBox(
      "Veltrin", platform::text::Sjis(kDeleteShapesQuestion), platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION,
      nullptr);
  if (answer != platform::ui::IDYES) return;
  // The loop runs over the list filled beforehand, so deleting from the drawing does not disturb
  // it. Each shape is invalidated first, while it still exists.
  for (SDORubberC* shape : selected) {
    drawing->InvalidateShape(shape);
    drawing->DeleteShape(shape);
  }
}

bool DScnLayoutIllustC::EditProperties(VScreenC* view) { return EditScreenPropertiesOfFrame(view); }

bool DScnLayoutIllustC::ShowOrderList(VScreenC* view, SDOSuperC* object) {
  if (!InDrawingMode(view)) return DScnLayoutC::ShowOrderList(view, object);
  DIllustCoreC* drawing = DrawingOrNull();
  ScreenDialogsI* dialogs = GetScreenDialogs();
  if (drawing == nullptr || dialogs == nullptr) return false;
  std::unique_ptr<DlgChgLayerC> dialog = dialogs->MakeChangeLayer();
  if (!dialog) return false;
  StringList names;
  drawing->GetShapeNames(names);
  dialog->SetCaption(platform::text::Sjis(kShapeOrderCaption));
  dialog->SetData(names, -1);
  if (dialog->DoModal(view->GetOwnerWindow()) != platform::ui::IDOK) return false;
  // The order is applied only after OK, and the screen counts as modified only when the drawing
  // accepts it.
  if (!drawing->ReorderShapes(dialog->GetOrder())) return false;
  MarkModified();
  view->InvalidateView(false);
  return true;
}

// In drawing mode the four ordering commands work on the selected shapes and disregard `object`;
// otherwise the frame itself is reordered. False moves the selection all the way, true by one
// step.
bool DScnLayoutIllustC::BringToFront(SDOSuperC* object) {
  if (!InDrawingMode(GetView())) return DScnLayoutC::BringToFront(object);
  return DrawingOrNull() != nullptr && DrawingOrNull()->RaiseSelection(false);
}

bool DScnLayoutIllustC::SendToBack(SDOSuperC* object) {
  if (!InDrawingMode(GetView())) return DScnLayoutC::SendToBack(object);
  return DrawingOrNull() != nullptr && DrawingOrNull()->LowerSelection(false);
}

bool DScnLayoutIllustC::BringForward(SDOSuperC* object) {
  if (!InDrawingMode(GetView())) return DScnLayoutC::BringForward(object);
  return DrawingOrNull() != nullptr && DrawingOrNull()->RaiseSelection(true);
}

bool DScnLayoutIllustC::SendBackward(SDOSuperC* object) {
  if (!InDrawingMode(GetView())) return DScnLayoutC::SendBackward(object);
  return DrawingOrNull() != nullptr && DrawingOrNull()->LowerSelection(true);
}

void DScnLayoutIllustC::SelectAll() {
  if (DrawingOrNull() == nullptr || drag_state_ == kDrawing) return;
  DrawingOrNull()->SelectAll();
}

void DScnLayoutIllustC::Copy(VScreenC* /*view*/) {
  if (DrawingOrNull() == nullptr || drag_state_ == kDrawing) return;
  DrawingOrNull()->CopySelection();
}

void DScnLayoutIllustC::Cut(VScreenC* /*view*/) {
  if (DrawingOrNull() == nullptr || drag_state_ == kDrawing) return;
  if (DrawingOrNull()->CutSelection()) MarkModified();
}

void DScnLayoutIllustC::Paste(VScreenC* view, int x, int y) {
  DIllustCoreC* drawing = DrawingOrNull();
  if (drawing == nullptr || drag_state_ == kDrawing) return;
  // The point (-1, -1) stands for a paste without a position, as from a menu or key.
  const bool cascade = x == -1 && y == -1;
  VPoint at{x, y};
  if (cascade) {
    const int g = PasteCascadeSlot();
    const int step = 16 * ((g % 16) + 1);
    // The places go down a diagonal in steps of 16, and each run of sixteen starts 16 further
    // right. Counter 0 gives (16, 16), 15 gives (256, 256), 16 gives (32, 16) and 17 gives (48,
    // 32). These are used as they are, while a given point is converted from device to logical
    // units.
    at = {(g & ~15) + step, step};
  } else if (GetCoordinates() != nullptr) {
    at = GetCoordinates()->DPtoLPPoint(x, y);
  }
  if (!drawing->PasteAt(at.x, at.y)) return;
  // Advanced only after a successful paste, so that a failed one leaves no gap; after 63 it starts
  // again at 0.
  if (cascade) PasteCascadeSlot() = (PasteCascadeSlot() + 1) % kCascadeCount;
  UpdateOutline(view);
  MarkModified();
}

void DScnLayoutIllustC::MoveSelection(int dx, int dy) {
  if (DrawingOrNull() != nullptr) DrawingOrNull()->MoveShapes(1, dx, dy);
}

void DScnLayoutIllustC::WriteFrameRecord(ByteArrayC& bytes) const {
  // Cleared first, so a layout without a frame yields an empty record and not the caller's old
  // bytes.
  bytes.RemoveAll();
  if (illust_frame_ != nullptr) illust_frame_->WriteFrameRecord(bytes);
}

// ---- Details --------------------------------------------------------------------------------------

bool DScnLayoutIllustC::EditShapeText(bool is_new, ILLUST_TEXT_INFO& info) {
  if (is_new) {
    if (const ScnPropManC* defaults = GetAppEnv().GetScnPropMan(); defaults != nullptr) {
      TEXT_DEFAULT_INFO text_default;
      defaults->GetAll(&text_default);
      info.font = text_default.font;
    }
  }
  IllustDialogsI* dialogs = GetIllustDialogs();
  std::unique_ptr<DlgDrawTextC> dialog = dialogs != nullptr ? dialogs->MakeDrawText() : nullptr;
  if (!dialog) return false;
  const VCoordC* coordinates = GetCoordinates();
  auto logical_size = [coordinates](const FONT_INFO& font) {
    return coordinates != nullptr ? coordinates->PointTenthsToLogical(font.size) : font.size;
  };
  const int size = logical_size(info.font);
  // The dialog works with a spacing index, while the shape stores a line height in logical units.
  // New text has no line height yet and starts at index 0.
  dialog->SetData(info.text, info.font, is_new ? 0 : LineSpacingIndex(size, info.lineHeight));
  VScreenC* view = GetView();
  if (dialog->DoModal(view != nullptr ? view->GetOwnerWindow() : nullptr) != platform::ui::IDOK) return false;
  int spacing = 0;
  dialog->GetData(info.text, info.font, spacing);
  // The font size is converted again, because the dialog may have changed the font. The same index
  // on another size is another height: index 2 gives 24 for size 16 and 36 for size 24.
  info.lineHeight = LineHeightOfSpacing(logical_size(info.font), spacing);
  return true;
}

void DScnLayoutIllustC::EditDetails(VScreenC* view, SDOSuperC* /*object*/) {
  DIllustCoreC* drawing = DrawingOrNull();
  if (drawing == nullptr || view == nullptr) return;
  DIllustCoreC::ShapeList selected;
  drawing->GetSelectedShapes(selected);
  // With no shape selected, or several, the double click is about the frame.
  if (selected.size() == 1) {
    EditShapeDetails(view, selected.front());
    return;
  }
  EditFrameProperties(view);
}

void DScnLayoutIllustC::EditShapeDetails(VScreenC* view, SDORubberC* shape) {
  DIllustCoreC& drawing = *DrawingOrNull();
  const int kind = drawing.GetShapeKind(shape);
  if (kind == SDORubberC::kString) {
    ILLUST_TEXT_INFO info;
    drawing.GetShapeTextInfo(shape, info);
    if (!EditShapeText(false, info)) return;
    if (ScnPropManC* defaults = GetAppEnv().GetScnPropMan(); defaults != nullptr) {
      TEXT_DEFAULT_INFO text_default;
      defaults->GetAll(&text_default);
      text_default.font = info.font;
      defaults->SetAll(&text_default);
    }
    // Read before the new text is set, as the corner that stays in place is taken from it.
    const VRect old_rect = drawing.GetShapeRect(shape);
    drawing.SetShapeTextInfo(shape, &info);
    const VSize size = MeasureShapeText(info.text, info.font);
    // The corner the text starts from stays: top-left, for vertical text top-right.
    const VRect rect = info.font.vertical != 0
                           ? VRect{old_rect.right - size.cy, old_rect.top, old_rect.right, old_rect.top + size.cx}
                           : VRect{old_rect.left, old_rect.top, old_rect.left + size.cx, old_rect.top + size.cy};
    drawing.SetShapeGeometry(shape, rect.left, rect.top, rect.right, rect.bottom);
    return;
  }

  IllustDialogsI* dialogs = GetIllustDialogs();
  std::unique_ptr<DlgFigPropertyC> dialog = dialogs != nullptr ? dialogs->MakeFigProperty() : nullptr;
  if (!dialog) return;
  // The dialog edits a local set of values that carries the shape's data, so the application's
  // drawing defaults are not written back from here.
  ScnPropManC values;
  if (const ScnPropManC* defaults = GetAppEnv().GetScnPropMan(); defaults != nullptr) values = *defaults;
  std::vector<VPoint> points;
  if (IsLineKind(kind)) {
    drawing.GetShapePoints(shape, points);
  } else {
    const VRect rect = drawing.GetShapeRect(shape);
    points = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  }
  values.SetDefaultPoints(&points);
  if (kind == SDORubberC::kRoundRect) {
    const VPoint corner = drawing.GetShapeRoundness(shape);
    // The spacing pair is a carrier for values of the kind at hand: the corner roundness of a
    // rounded rectangle, or the start and end of a pie or arc. It is read back in the same way
    // after the dialog.
    values.SetSpacing(&corner, nullptr);
  } else if (kind == SDORubberC::kPie || kind == SDORubberC::kArc) {
    VPoint start, end;
    drawing.GetShapeArcPercents(shape, start, end);
    values.SetSpacing(&start, &end);
  }
  int pen_style = 0, pen_width = 0, brush_style = 0, transparent = 0;
  COLORREF pen_colour = 0, brush_colour = 0, back_colour = 0;
  drawing.GetShapeStyle(shape, nullptr, &pen_style, &pen_width, &pen_colour, &brush_style, &brush_colour,
                        &back_colour, &transparent);
  // Each colour has its own user slot, so that putting in the brush colour does not overwrite a
  // pen colour the palette lacked as well.
  const int pen_index = PaletteIndexShowing(pen_colour, 1);
  const int brush_index = PaletteIndexShowing(brush_colour, 2);
  const int back_index = PaletteIndexShowing(back_colour, 3);
  values.SetPenDefaults(&pen_width, &pen_style, &pen_index);
  values.SetBrushDefaults(&brush_style, &transparent, &brush_index, &back_index);

  dialog->SetData(kind, values);
  if (dialog->DoModal(view->GetOwnerWindow()) != platform::ui::IDOK) return;
  dialog->GetData(values);

  int new_pen_index = 0, new_brush_index = 0, new_back_index = 0;
  values.GetPenDefaults(&pen_width, &pen_style, &new_pen_index);
  values.GetBrushDefaults(&brush_style, &transparent, &new_brush_index, &new_back_index);
  // Invalidated before the change and again at the end, so that both the old place and the new one
  // are repainted.
  drawing.InvalidateShape(shape);
  drawing.SetShapeStyle(shape, kind, pen_style, pen_width, ScnPropManC::GetColor(new_pen_index), brush_style,
                        ScnPropManC::GetColor(new_brush_index), ScnPropManC::GetColor(new_back_index), transparent);
  values.GetDefaultPoints(&points);
  if (IsLineKind(kind)) {
    if (points.size() < 2) {
      // A line needs two points: what is left of it is no shape.
      drawing.DeleteShape(shape);
      return;
    }
    drawing.SetShapePoints(shape, points);
  } else if (points.size() == 2) {
    drawing.SetShapeGeometry(shape, points[0].x, points[0].y, points[1].x, points[1].y);
  }
  VPoint first, second;
  values.GetSpacing(&first, &second);
  if (kind == SDORubberC::kRoundRect) {
    drawing.SetShapeRoundness(shape, first.x, first.y);
  } else if (kind == SDORubberC::kPie || kind == SDORubberC::kArc) {
    drawing.SetShapeArcPercents(shape, first.x, first.y, second.x, second.y);
  }
  drawing.InvalidateShape(shape);
}

void DScnLayoutIllustC::EditFrameProperties(VScreenC* view) {
  IllustDialogsI* dialogs = GetIllustDialogs();
  std::unique_ptr<DlgPropIllustC> dialog = dialogs != nullptr ? dialogs->MakePropIllust() : nullptr;
  if (!dialog) return;
  // The undo step is opened before the dialog, ahead of the first change; Cancel drops it so that
  // no empty step remains.
  ScnEditStepC step(this, kUndoProperties);
  dialog->SetData(ScnPropManC::FindColorIndex(illust_frame_->GetBackColor()), illust_frame_->GetBackColorFlag(),
                  illust_frame_->GetRect());
  if (dialog->DoModal(view->GetOwnerWindow()) != platform::ui::IDOK) {
    step.Drop();
    return;
  }
  int colour_index = 0, flag = 0;
  VRect rect;
  dialog->GetData(colour_index, flag, rect);
  illust_frame_->OnSetRect(view, rect.left, rect.top, rect.right, rect.bottom);
  illust_frame_->SetBackColor(flag != 0 ? 1 : 0, ScnPropManC::GetColor(colour_index));
  // Passes the new background to the outline, which keeps its own fill, and lists the shapes again
  // for the new rectangle.
  UpdateOutline(view);
  step.Commit();
  MarkModified();
}

// ---- Click areas ----------------------------------------------------------------------------------

bool DScnLayoutIllustC::EditClickAreas(VScreenC* view) {
  if (view == nullptr || illust_frame_ == nullptr) return false;
  IllustDialogsI* dialogs = GetIllustDialogs();
  std::unique_ptr<DlgEditClickableMapImgC> dialog = dialogs != nullptr ? dialogs->MakeClickableMap() : nullptr;
  if (!dialog) return false;
  // Written again even if it exists, so that the editor shows the shapes as they are now.
  const std::string image = illust_frame_->WriteTempImage(true);

  StringList names;
  if (DScnFrameManC* siblings = illust_frame_->GetParentList(); siblings != nullptr) {
    for (int i = 0; i < siblings->GetCount(); ++i) {
      DScnFrameC* other = siblings->GetAt(i);
      // The list holds the answer names of the other frames; this frame's own areas go to the
      // dialog separately.
      if (other == illust_frame_) continue;
      std::vector<ClickAreaInfoC> answers, rest;
      other->SplitClickAreas(answers, rest);
      for (const ClickAreaInfoC& answer : answers) names.push_back(answer.GetTarget());
    }
  }
  // The editor works on every action of the picture, the answer clicks first: what it gives back
  // replaces them all, so an action left out here would be lost.
  std::vector<ClickAreaInfoC> areas, others;
  illust_frame_->SplitClickAreas(areas, others);
  areas.insert(areas.end(), others.begin(), others.end());

  ScnEditStepC step(this, kUndoClickAreas);
  const VRect rect = illust_frame_->GetRect();
  VSize size{rect.Width(), rect.Height()};
  // The rectangle is in logical units and is converted to device units for the dialog.
  if (GetCoordinates() != nullptr) size = GetCoordinates()->LPtoDPSize(size.cx, size.cy);
  const std::string key = illust_frame_->GetScreenName();
  dialog->SetData(key, image, size.cx, size.cy, areas, names, illust_frame_->GetBorder());
  if (dialog->DoModal(view->GetOwnerWindow()) != platform::ui::IDOK) {
    step.Drop();
    return false;
  }
  int border = illust_frame_->GetBorder();
  dialog->GetData(areas, border);
  // Set ahead of the import, so the new border stays even when a file cannot be brought in.
  illust_frame_->SetBorder(border);
  // A file that cannot be brought into the course leaves the frame's areas as they were.
  ImportClickAreaFiles(view, illust_frame_, areas);
  if (!areas.empty()) illust_frame_->SetHasClickAreas(1);
  // The title and ending pages are left out of the matching of answer data with the click areas.
  if (!FFileManagerC::IsTitlePageId(key) && !FFileManagerC::IsEndingPageId(key)) illust_frame_->SyncAnswerData();
  step.Commit();
  MarkModified();
  UpdateOutline(view);
  return true;
}
