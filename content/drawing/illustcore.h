// The vector drawing of a drawing frame: an ordered list of shapes (the first is painted first and
// lies at the bottom) with their selection, the path of the drawing's file and the window told of
// every change. The drawing file is in illustfile.cpp, the byte forms in illustbytes.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clipboard.h"
#include "content/drawing/sdohost.h"
#include "content/drawing/sdorubber.h"
#include "core/bytearray.h"
#include "core/vcoord.h"
#include "platform/gfx/dc.h"

class MLManagerC;
class DIllustCoreC;

// The registered clipboard format of copied shapes.
inline constexpr const char* kIllustClipboardFormat = "Vaskelor_illustPart";
// The message a drawing frame's drawing sends to the screen view on every change.
inline constexpr unsigned UM_DRAWING_CHANGED = 2534;

// Paints the drawing for output on a white width x height picture and gives it as a packed DIB,
// the form the PNG writer takes. False when the picture cannot be made.
bool RenderDrawingDib(DIllustCoreC& drawing, int width, int height, std::vector<std::uint8_t>& dib);

class DIllustCoreC {
 public:
  using ShapeList = std::vector<SDORubberC*>;

  DIllustCoreC() = default;
  virtual ~DIllustCoreC();
  DIllustCoreC(const DIllustCoreC&) = delete;
  DIllustCoreC& operator=(const DIllustCoreC&) = delete;

  // ---- Set-up and persistence --------------------------------------------------------------------
  // Layout, view and coordinate system handed to every shape the drawing makes (borrowed).
  void SetContext(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord);
  // Stores the path of the drawing file as given, then notifies.
  void SetPath(const std::string& path);
  const std::string& GetPath() const { return path_; }
  // The window (borrowed) and message of the change notification.
  void SetNotify(MessageTargetI* window, unsigned message);
  // The drawing file at the path, read through the markup engine: every shape is replaced (no
  // notification); false, the drawing then empty, for an empty path, a file that cannot be read
  // or a document element other than "svg". Elements that lack a required attribute are skipped.
  bool Load();
  // Writes the drawing file for a drawing of width x height pixels; false for an empty path or
  // when the file cannot be written (the old file then stays whole).
  bool Save(int width, int height);
  // The same from and to the text of a drawing file in memory.
  bool LoadFromText(std::string_view text);
  void BuildFileText(int width, int height, std::string& text) const;
  // The byte form: the shape count and the shape records.
  void SaveToBytes(ByteArrayC& bytes) const;
  // False, nothing changed, when the cursor stands at or after the end of the data; otherwise
  // the shapes are replaced by those read (no notification). Reading stops where the data ends.
  bool LoadFromBytes(std::int64_t& cursor, const ByteArrayC& bytes);
  // Paints every shape for output (no handles, origin and scroll position 0); the shape count.
  int DrawAll(platform::gfx::Dc* dc);
  void ClearAll();
  void AttachAll();

  // ---- Shape list ---------------------------------------------------------------------------------
  // Deletes an open shape first, then appends a new open shape on top.
  SDORubberC* NewShape();
  void DeleteShape(SDORubberC* shape);
  SDORubberC* FindShape(const SDORubberC* shape) const;
  int IndexOfShape(const SDORubberC* shape) const;
  SDORubberC* FindOpenShape() const;
  bool HasNoOpenShape() const { return FindOpenShape() == nullptr; }
  // Finishes the open shape and computes its geometry; 0 when there is none, else 1.
  int FinishOpenShape();
  int GetShapeKind(const SDORubberC* shape) const;
  int GetShapeCount() const { return static_cast<int>(shapes_.size()); }
  SDORubberC* GetShape(int index) const;

  // ---- Selection ----------------------------------------------------------------------------------
  bool IsShapeSelected(const SDORubberC* shape) const;
  void SelectShape(SDORubberC* shape, bool redraw, bool exclusive);
  void SelectAll();
  void DeselectAll(bool redraw);
  int GetSelectedShapes(ShapeList& list) const;

  // ---- Hit tests (logical units) ------------------------------------------------------------------
  SDORubberC* HitTestShapes(int x, int y) const;
  // 0 nothing, 1 a handle (index in `handle`), 2 the body.
  int HitTestShapeHandle(const SDORubberC* shape, int x, int y, int& handle) const;
  // The shapes whose area meets the rectangle, from the top down; true when any.
  bool GetShapesInRect(int left, int top, int right, int bottom, ShapeList& list) const;

  // ---- Order --------------------------------------------------------------------------------------
  bool RaiseSelection(bool one_step);
  bool LowerSelection(bool one_step);
  bool RaiseShapes(bool one_step, const ShapeList& shapes);
  bool LowerShapes(bool one_step, const ShapeList& shapes);
  // `order[i]` is the current position of the shape that is to stand at position i. Anything
  // but a permutation of the positions changes nothing (false); true when a shape moved.
  bool ReorderShapes(const std::vector<int>& order);

  // ---- Shape attributes ---------------------------------------------------------------------------
  void SetShapeStyle(SDORubberC* shape, int kind, int pen_style, int pen_width, COLORREF pen_colour,
                     int brush_style, COLORREF brush_colour, COLORREF back_colour, int transparent);
  // Outputs may be null; false for a shape not in the drawing.
  bool GetShapeStyle(const SDORubberC* shape, int* kind, int* pen_style, int* pen_width,
                     COLORREF* pen_colour, int* brush_style, COLORREF* brush_colour,
                     COLORREF* back_colour, int* transparent) const;
  void SetShapeTextInfo(SDORubberC* shape, const ILLUST_TEXT_INFO* info);
  bool GetShapeTextInfo(const SDORubberC* shape, ILLUST_TEXT_INFO& info) const;
  VRect GetShapeRect(const SDORubberC* shape) const;
  void SetShapeGeometry(SDORubberC* shape, int left, int top, int right, int bottom);
  void InvalidateShape(SDORubberC* shape);
  void GetShapePoints(const SDORubberC* shape, std::vector<VPoint>& list) const;
  void SetShapePoints(SDORubberC* shape, const std::vector<VPoint>& list);
  VPoint GetShapeRoundness(const SDORubberC* shape) const;
  void SetShapeRoundness(SDORubberC* shape, int rx, int ry);
  void GetShapeArcPercents(const SDORubberC* shape, VPoint& start, VPoint& end) const;
  void SetShapeArcPercents(SDORubberC* shape, int start_x, int start_y, int end_x, int end_y);
  // The kind's word, followed by N + 1 when N shapes of the kind lie below it.
  std::string GetShapeName(const SDORubberC* shape) const;
  void GetShapeNames(std::vector<std::string>& list) const;

  // ---- Creation with the mouse --------------------------------------------------------------------
  void StartShapePoints(SDORubberC* shape, int x, int y);
  int MoveLastShapePoint(SDORubberC* shape, int x, int y);
  int AddShapeVertex(SDORubberC* shape, int x, int y);
  void RemoveLastShapePoint(SDORubberC* shape);

  // ---- Dragging finished shapes -------------------------------------------------------------------
  void BeginShapeDrag(SDORubberC* shape, int x, int y, int mode, int handle);
  // Every shape (which 0) or every selected shape (1); one notification per shape.
  int DragShapes(int which, int x, int y, int snap);
  void EndShapeDrag(SDORubberC* shape);
  int MoveShapes(int which, int dx, int dy);

  // ---- Clipboard ----------------------------------------------------------------------------------
  bool CopySelection();
  bool CutSelection();
  bool PasteAt(int x, int y);
  // The clipboard form of the selected shapes; false when none is selected.
  bool BuildClipboardBlock(ByteArrayC& block) const;
  // Appends the shapes of a clipboard block, moved so that their group's top-left lands at
  // (x, y), as the only selected shapes. False, nothing changed, for a block whose header or
  // counts do not fit its size.
  bool PasteBlock(const ByteArrayC& block, int x, int y);

 private:
  SDORubberC* MakeShape();
  void Notify();
  void DeleteAllShapes();
  void BuildDocument(MLManagerC& ml, int width, int height) const;
  bool ReadDocument(const MLManagerC& ml);
  void MoveShape(int from, int to);

  SDOLayoutI* layout_ = nullptr;
  SDOViewI* view_ = nullptr;
  VCoordC* coord_ = nullptr;
  std::string path_;
  MessageTargetI* notify_window_ = nullptr;
  unsigned notify_message_ = 0;
  ShapeList shapes_;  // owned
};
