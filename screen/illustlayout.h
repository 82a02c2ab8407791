// DScnLayoutIllustC: the editing handle of a drawing frame in the screen view. Outside drawing
// mode it is a plain frame layout; while the view is in drawing mode for it, it turns the view's
// mouse, keys and commands into edits of the frame's drawing: new shapes with the view's current
// tool, selecting, moving and resizing shapes, deleting them, their details, their stacking order,
// the drawing clipboard and the click areas of the rendered picture.
//
// The dialogs it opens are interfaces made by an installed maker (the window layer fills them in;
// tests install scripted fakes); without a maker every dialog counts as cancelled. The view's
// mouse events arrive as calls with the view, whose state (drawing mode, tool, Alt key) the layout
// asks for; the Ctrl key comes in the key flags of a press. Mouse points are in the frame's
// logical units; a paste point is in device pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/bytearray.h"
#include "core/clickarea.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "platform/types.h"
#include "platform/ui/message_ui.h"
#include "screen/clickmapdialog.h"
#include "screen/scnlayout.h"

class DScnFrameIllustC;
class DIllustCoreC;
class ScnPropManC;
class SDORubberC;
struct ILLUST_TEXT_INFO;

// The key flag of a press with the Ctrl key held.
inline constexpr int kMouseKeyControl = 0x0008;
// The question before deleting shapes.
inline constexpr const char* kDeleteShapesQuestion = "削除してもよろしいですか？";
// The caption of the shapes' stacking-order dialog.
inline constexpr const char* kShapeOrderCaption = "描画の重なり順変更";

// Line spacing of a drawing text as a quarter index: with s the font size and L the line height
// in logical units, (s/2 + (L - s) * 4) / s, the nearest quarter; 0 for a size below 1.
int LineSpacingIndex(int font_size, int line_height);
// The line height of a quarter index: s + s * index / 4.
int LineHeightOfSpacing(int font_size, int index);

// The text dialog of a text shape ("文字入力"): the text, its format and the line-spacing index.
class DlgDrawTextC {
 public:
  virtual ~DlgDrawTextC() = default;
  virtual void SetData(const std::string& text, const FONT_INFO& font, int spacing) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetData(std::string& text, FONT_INFO& font, int& spacing) const = 0;
};

// The property sheet of one shape, for the shape's kind. The values travel in a copy of the screen
// property defaults: the point list (lines, polylines and polygons all points; other kinds the
// rectangle's two corners), the spacing pairs (a rounded rectangle's corner size as the first; a
// pie's or arc's start and end points in per cent of the box as the two), the pen defaults (width,
// style, palette index) and the brush defaults (style, transparency, two palette indexes).
class DlgFigPropertyC {
 public:
  virtual ~DlgFigPropertyC() = default;
  virtual void SetData(int shape_kind, const ScnPropManC& values) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetData(ScnPropManC& values) const = 0;
};

// The drawing frame's properties: its background colour as a palette index, the background flag
// and the frame's rectangle.
class DlgPropIllustC {
 public:
  virtual ~DlgPropIllustC() = default;
  virtual void SetData(int colour_index, int background_flag, const VRect& rect) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetData(int& colour_index, int& background_flag, VRect& rect) const = 0;
};

// Makes the dialogs above.
class IllustDialogsI {
 public:
  virtual ~IllustDialogsI() = default;
  virtual std::unique_ptr<DlgDrawTextC> MakeDrawText() = 0;
  virtual std::unique_ptr<DlgFigPropertyC> MakeFigProperty() = 0;
  virtual std::unique_ptr<DlgPropIllustC> MakePropIllust() = 0;
  virtual std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMap() = 0;
};

// Installs `dialogs` (not owned; null removes them) and returns the ones before.
IllustDialogsI* SetIllustDialogs(IllustDialogsI* dialogs);
IllustDialogsI* GetIllustDialogs();

class DScnLayoutIllustC : public DScnLayoutC {
 public:
  // What the mouse is doing.
  enum DragState : int { kIdle = 0, kDrawing = 1, kDragging = 2 };

  DScnLayoutIllustC(VScreenC* view, DScnFrameIllustC* frame, VCoordC* coordinates);
  ~DScnLayoutIllustC() override;

  // ---- The operation table ---------------------------------------------------------------------

  // The base, then every shape.
  void InvalidateObjects() override;
  // The base outline, filled with the background colour unless the background is transparent,
  // then every shape listed in the view again.
  void UpdateOutline(VScreenC* view) override;
  // The base; with `all` every shape of the drawing is deleted too.
  void RemoveObjects(bool all) override;
  // Finishes an open shape, deselects every shape and goes idle.
  void CancelMode(VScreenC* view, int flag) override;
  void OnLButtonDown(VScreenC* view, int key_flags, int x, int y) override;
  void OnMouseMove(VScreenC* view, int x, int y) override;
  void OnLButtonUp(VScreenC* view, int x, int y) override;
  void OnLButtonDblClk(VScreenC* view, int x, int y) override;
  // While idle or dragging and with a selection: asks, then deletes the selected shapes.
  void DeleteSelection() override;
  // The properties of the frame's screen, with the frame when it has answer click areas.
  bool EditProperties(VScreenC* view) override;
  // The clickable-map editor over the drawing's picture, as one undo step of the click areas.
  bool EditClickAreas(VScreenC* view) override;
  // In drawing mode the shapes' order dialog; else the frames'. True when the order changed.
  bool ShowOrderList(VScreenC* view, SDOSuperC* object) override;
  // In drawing mode the selected shapes move; else the frame.
  bool BringToFront(SDOSuperC* object) override;
  bool SendToBack(SDOSuperC* object) override;
  bool BringForward(SDOSuperC* object) override;
  bool SendBackward(SDOSuperC* object) override;
  // Selects the layout and puts the view in drawing mode with the select tool.
  void Activate(VScreenC* view, SDOSuperC* object) override;
  // One text shape: the text dialog; one other shape: its property sheet; none or several: the
  // frame's properties as one undo step.
  void EditDetails(VScreenC* view, SDOSuperC* object) override;
  void SelectAll() override;
  void Copy(VScreenC* view) override;
  void Cut(VScreenC* view) override;
  // At the point converted into the frame (a point of (-1, -1): the cascade position).
  void Paste(VScreenC* view, int x, int y) override;

  // ---- The drawing layout's own ----------------------------------------------------------------

  // Moves every selected shape by the step (the view's arrow keys).
  void MoveSelection(int dx, int dy);
  // Empties the array and, with a frame, writes its record.
  void WriteFrameRecord(ByteArrayC& bytes) const;
  // The text dialog over a text's record; with `is_new` the record first takes the default text
  // format. On OK the record takes text, format and line height. True when confirmed.
  bool EditShapeText(bool is_new, ILLUST_TEXT_INFO& info);
  int GetDragState() const { return drag_state_; }
  // The cascade counter of pastes without a point, shared by every drawing layout (0-63).
  static int GetPasteCascade();
  static void SetPasteCascade(int value);

 private:
  DIllustCoreC* DrawingOrNull() const;
  bool InDrawingMode(VScreenC* view) const;
  VPoint GridPoint(int x, int y) const;
  // The mouse operations by state.
  void BeginAction(VScreenC* view, int key_flags, int x, int y);
  void AddPoint(VScreenC* view, int x, int y);
  void SelectAgain(VScreenC* view, int key_flags, int x, int y);
  // Selects the hit shape and begins dragging it or the selection; false without a hit.
  bool HitAndDrag(int key_flags, int x, int y);
  void BeginText(VScreenC* view, SDORubberC* shape, int x, int y);
  void EndShape(VScreenC* view, int x, int y);
  void FinishPolyShape(VScreenC* view);
  // A text shape's rectangle at its top-left (x, y): horizontal (x, y, x + w, y + h), vertical
  // (x - h, y, x, y + w).
  VRect TextShapeRect(const ILLUST_TEXT_INFO& info, int x, int y) const;
  void EditShapeDetails(VScreenC* view, SDORubberC* shape);
  void EditFrameProperties(VScreenC* view);
  void MarkModified();

  DScnFrameIllustC* illust_frame_;
  int drag_state_ = kIdle;
};
