// The clickable-map editor: the control over a picture in which the author draws, moves and
// resizes the clickable areas (rectangles, circles, the whole picture) of a picture frame. This
// is the control's logic and painting; the window that feeds it events and shows its picture is
// content/gui/cmeditor_window.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/clickmap/cieparts.h"
#include "content/images/dib_image.h"
#include "content/images/picture.h"
#include "content/drawing/sdohost.h"
#include "core/scrollcodes.h"
#include "core/vcoord.h"
#include "platform/gfx/backing.h"

// The control's question to its host for the target text of a new area: wparam the control,
// lparam a std::string* to fill.
inline constexpr unsigned UM_CMEDITOR_DEFAULT_TARGET = 1239;

// What the control needs of the window it runs in.
class CMEditorHostI {
 public:
  virtual ~CMEditorHostI() = default;
  // Repaints the whole window (after erasing the background when asked).
  virtual void Redraw(bool erase) = 0;
  // Places scroll bar 0 (vertical) or 1 (horizontal), creating it on first use, with the range
  // 0..range_max, the page and the position.
  virtual void SetScrollBar(int bar, const VRect& place, int range_max, int page, int pos) = 0;
  // The parent window, asked for the target text of new areas; null when there is none.
  virtual MessageTargetI* GetParentWindow() = 0;
};

class CtrlCMEditorC {
 public:
  // Tool modes.
  enum : int { kSelect = -1, kRectangleTool = 0, kCircleTool = 1, kWholePictureTool = 2 };
  // Width of the scroll bars.
  static constexpr int kBarSize = 16;
  // Background of the window around the picture.
  static constexpr COLORREF kBackground = 0xFF4040;
  // Virtual keys the control answers.
  enum : int { kKeyDelete = 0x2E, kKeyA = 'A' };

  explicit CtrlCMEditorC(CMEditorHostI* host);
  ~CtrlCMEditorC();
  CtrlCMEditorC(const CtrlCMEditorC&) = delete;
  CtrlCMEditorC& operator=(const CtrlCMEditorC&) = delete;

  // ---- Used by the host -----------------------------------------------------------------------
  // Takes the picture and the host's parts (owned from now on, marked), dropping the old ones.
  void SetImage(bool fit, const std::string& file, int width, int height,
                std::vector<std::unique_ptr<CIEPartsSuperC>> parts);
  // After the window exists, with its client size: places the picture and makes the selection.
  void Initialize(int client_width, int client_height);
  void SetToolMode(int mode) { tool_ = mode; }
  int GetToolMode() const { return tool_; }
  // Every part in order; the areas' rectangles written into their actions, right and bottom one
  // larger. The parts stay owned by the control.
  void GetAreaInfos(std::vector<CIEPartsSuperC*>& list);
  // The number of selected parts; `info` the action when exactly one area is selected.
  int GetSelectedAreaInfo(ClickAreaInfoC** info);
  int FindArea(const ClickAreaInfoC* info) const;
  int IsAreaMarked(const ClickAreaInfoC* info) const;
  int SelectArea(const ClickAreaInfoC* info);
  bool DeleteArea(const ClickAreaInfoC* info);
  void OnKey(int key, bool ctrl);
  // Selects the topmost area at a window point; its index, or -1.
  int SelectAt(int x, int y);

  // ---- Window events --------------------------------------------------------------------------
  void OnSize(int width, int height);
  void OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnLButtonUp(int x, int y);
  // bar 0 vertical, 1 horizontal.
  void OnScroll(int bar, int code, int position);
  // The cursor index of the cursor table for the tool.
  int GetCursorIndex() const;
  // Paints the window into the off-screen picture; false (nothing painted) without a picture.
  bool Paint();
  // The off-screen picture that Paint drew.
  platform::gfx::BackingSurface& GetOffscreen() { return offscreen_; }

  // ---- State, for the host and for tests --------------------------------------------------------
  int GetAreaCount() const { return static_cast<int>(entries_.size()); }
  CIEPartsSuperC* GetArea(int index) const;
  int GetMarked(int index) const;
  CIEPartsRubberC* GetSelection() const { return selection_.get(); }
  const CIEPartsSuperC* GetDrawing() const { return drawing_.get(); }
  int GetDragHandle() const { return drag_handle_; }
  VPoint GetScrollOffset() const { return scroll_; }
  VPoint GetCentringOffset() const { return centre_; }
  VRect GetVisibleRect() const;
  // The point of the window converted to image pixels and held inside the image.
  VPoint ClampToImage(int window_x, int window_y) const;
  void SelectOnly(int index);
  void SelectAll();
  void ClearSelection();
  void DeleteSelected();

 private:
  struct Entry {
    int marked;
    std::unique_ptr<CIEPartsSuperC> part;
  };

  // Takes the client size and, unless fitting, places the picture and the scroll bars for it.
  void PlaceImage(int client_width, int client_height);
  void MeasureImage();
  void UpdateScrollBars();
  std::string QueryDefaultTarget();
  int HitTestArea(VPoint p) const;
  void BeginDrag(int handle, VPoint start);
  void DragSelection(VPoint p);
  void EndDrag(VPoint p);
  void FinishDrawing(int x, int y);
  // Pushes the rectangle back inside the image: first the right and bottom edges, then the left
  // and top.
  VRect PushInside(VRect r) const;
  void DrawImage(platform::gfx::Dc& dc);
  void DrawParts(platform::gfx::Dc& dc);

  CMEditorHostI* host_;
  std::unique_ptr<VCoordC> root_;
  VCoordC* image_coord_;  // child of root_
  int client_width_ = 0;
  int client_height_ = 0;
  platform::gfx::BackingSurface offscreen_;
  bool fit_ = false;
  std::string file_;
  std::vector<Entry> entries_;
  VPoint scroll_;
  bool bars_ = false;
  VPoint centre_;
  int image_width_ = 0;
  int image_height_ = 0;
  int tool_ = kSelect;
  std::unique_ptr<CIEPartsSuperC> drawing_;
  std::unique_ptr<CIEPartsRubberC> selection_;
  int drag_handle_ = -1;
  VPoint drag_start_;
  std::unique_ptr<CPicture> picture_;
  std::unique_ptr<DIBImageC> dib_;
};
