// The parts of the clickable-map editor: click areas (rectangles, circles, the whole picture) with
// their actions, and the selection that shows handles and the preview of a drag. Points are image
// pixels of the editor's image coordinate system.
#pragma once

#include <memory>
#include <vector>

#include "content/drawing/polyobj.h"
#include "core/clickarea.h"
#include "core/vcoord.h"
#include "platform/gfx/dc.h"

class CtrlCMEditorC;

// The pattern brushes of the masked fills of areas: the white cells of the 8 x 8 tile take the
// fill colour, the black ones let the picture show. Areas have a sparse diagonal grid, the whole
// picture sparse horizontal dashes.
const platform::gfx::Brush* AreaPatternBrush(bool whole_picture);

class CIEPartsVC {
 public:
  // Kinds; 512 to 767 are areas.
  enum : int { kSelection = 0, kArea = 512, kRectangle = 513, kCircle = 514, kWholePicture = 515 };

  virtual ~CIEPartsVC() = default;
  virtual int GetKind() const = 0;
  virtual void Draw(platform::gfx::Dc* dc) = 0;
  virtual bool IntersectsRect(const VRect& rect) const = 0;
  virtual bool HitTest(int x, int y) const = 0;
  // The rectangle a drag of `handle` from (sx, sy) to (x, y) gives, within the bounds where the
  // part keeps to them.
  virtual void ResizeRect(int handle, int sx, int sy, int x, int y, int min_x, int min_y, int max_x,
                          int max_y, VRect& out) = 0;

  static bool IsAreaKind(int kind) { return (kind & 0xFF00) == 0x200; }
};

class CIEPartsSuperC : public CIEPartsVC {
 public:
  using OutlineList = std::vector<std::unique_ptr<PolyObjC>>;

  CIEPartsSuperC(CtrlCMEditorC* control, VCoordC* coord);

  // Draws each outline.
  void Draw(platform::gfx::Dc* dc) override;
  bool IntersectsRect(const VRect& rect) const override;
  bool HitTest(int x, int y) const override;
  void ResizeRect(int handle, int sx, int sy, int x, int y, int min_x, int min_y, int max_x,
                  int max_y, VRect& out) override;

  // Keeps copies of the outlines moved to the origin, the shape a later MapRect scales.
  virtual void TakeSnapshot();
  // The rectangle of the first two points of outline 0, normalised; empty without them.
  virtual VRect GetRect() const;
  // The outlines the part shows as its shape (the preview of a selection copies them).
  virtual void GetOutlines(OutlineList& list) const;
  // Handle rectangles: type 0 the four corners of the rectangle, 1 the eight points around it,
  // 2 every outline point.
  virtual void GetHandleRects(int type, std::vector<VRect>& list) const;
  // The part's own handles (rectangles and circles: the corners; the whole picture: none).
  virtual void GetHandles(std::vector<VRect>& list) const { list.clear(); }
  // Scales and moves the outlines from the old rectangle to the new one.
  virtual void MapRect(const VRect& old_rect, const VRect& new_rect);
  virtual void CopyFrom(const CIEPartsSuperC& other);

  // Puts the part into a control and its image coordinate system (the host builds parts before
  // the control has them).
  void SetOwner(CtrlCMEditorC* control, VCoordC* coord);
  int IsSelected() const { return selected_; }
  void SetSelected(int on) { selected_ = on; }
  VCoordC* GetCoord() const { return coord_; }
  // Outline 0 holds the two corners of an area.
  void SetCorners(VPoint first, VPoint second);
  void SetSecondCorner(VPoint second);
  VPoint GetCorner(int index) const;

 protected:
  CtrlCMEditorC* control_;
  VCoordC* coord_;
  int selected_ = 0;
  OutlineList outlines_;
  OutlineList snapshot_;
};

class CIEPartsAreaSuperC : public CIEPartsSuperC {
 public:
  CIEPartsAreaSuperC(CtrlCMEditorC* control, VCoordC* coord);
  int GetKind() const override { return kArea; }
  ClickAreaInfoC& GetInfo() { return info_; }
  const ClickAreaInfoC& GetInfo() const { return info_; }
  void CopyFrom(const CIEPartsSuperC& other) override;

 protected:
  ClickAreaInfoC info_;
};

class CIEPartsAreaBoxC : public CIEPartsAreaSuperC {
 public:
  CIEPartsAreaBoxC(CtrlCMEditorC* control, VCoordC* coord, bool whole_picture = false);
  int GetKind() const override { return whole_ ? kWholePicture : kRectangle; }
  // The two masked passes of the area's pattern, then a frame on its inner edge.
  void Draw(platform::gfx::Dc* dc) override;
  void ResizeRect(int handle, int sx, int sy, int x, int y, int min_x, int min_y, int max_x,
                  int max_y, VRect& out) override;
  void GetOutlines(OutlineList& list) const override;
  void GetHandles(std::vector<VRect>& list) const override;
  void CopyFrom(const CIEPartsSuperC& other) override;

 private:
  int whole_;
};

class CIEPartsAreaCircleC : public CIEPartsAreaSuperC {
 public:
  CIEPartsAreaCircleC(CtrlCMEditorC* control, VCoordC* coord);
  int GetKind() const override { return kCircle; }
  void Draw(platform::gfx::Dc* dc) override;
  bool HitTest(int x, int y) const override;
  bool IntersectsRect(const VRect& rect) const override;
  void ResizeRect(int handle, int sx, int sy, int x, int y, int min_x, int min_y, int max_x,
                  int max_y, VRect& out) override;
  // A closed polygon approximating the circle on its square.
  void GetOutlines(OutlineList& list) const override;
  void GetHandles(std::vector<VRect>& list) const override;
  // The largest square from the first corner toward the second.
  VRect GetSquare() const;
};

class CIEPartsRubberC : public CIEPartsSuperC {
 public:
  CIEPartsRubberC(CtrlCMEditorC* control, VCoordC* coord);
  int GetKind() const override { return kSelection; }
  // Preview outlines (when the preview flag is on), then the handles.
  void Draw(platform::gfx::Dc* dc) override;
  bool IntersectsRect(const VRect& rect) const override;
  bool HitTest(int x, int y) const override;
  // One part: that part's resize; several: the edges of their union, handles 1 to 8 clockwise
  // from the top-left. The preview outlines follow.
  void ResizeRect(int handle, int sx, int sy, int x, int y, int min_x, int min_y, int max_x,
                  int max_y, VRect& out) override;
  // One part: its handles; several: the eight around their union.
  void GetHandles(std::vector<VRect>& list) const override;
  // The union of the selected parts' rectangles.
  VRect GetRect() const override;

  void AddPart(CIEPartsSuperC* part);
  void RemovePart(CIEPartsSuperC* part);
  void Clear();
  const std::vector<CIEPartsSuperC*>& GetParts() const { return parts_; }
  bool Contains(const CIEPartsSuperC* part) const;
  bool IsEmpty() const { return parts_.empty(); }
  void SetPreview(int on) { preview_ = on; }
  // Shows the preview outlines moved by the offset from where the parts are.
  void SetPreviewOffset(int dx, int dy);
  // The rectangle of the last resize.
  VRect GetResizedRect() const { return resized_; }

 private:
  void RebuildPreview();

  int preview_ = 0;
  std::vector<CIEPartsSuperC*> parts_;  // borrowed
  OutlineList base_;                    // the parts' outlines where they are
  VRect resized_;
};
