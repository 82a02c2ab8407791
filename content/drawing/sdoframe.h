// The outline of one frame layout: its border, a preview of its content, the grid and its label.
#pragma once

#include <string>

#include "content/drawing/sdosuper.h"
#include "core/fontinfo.h"

class SDOFrameC : public SDOSuperC {
 public:
  SDOFrameC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord);

  bool IsKind(int kind) const override { return kind == kKindFrame; }
  // The border (through the base), then the content by frame kind, then the missing-file mark of
  // media frames. A text frame that the in-place editor is editing shows no text.
  void Draw(platform::gfx::Dc* dc, int flag) override;
  // Size-all over the frame, else the arrow; the hit result (0 when the cursor is missing).
  int OnSetCursor(int x, int y) override;

  // Stores the label without carriage returns and line feeds.
  void SetLabel(const std::string& text);
  const std::string& GetLabel() const { return label_; }
  void DrawLabel(platform::gfx::Dc* dc);
  // Grid dots over the frame, inverted.
  void DrawGrid(platform::gfx::Dc* dc);

 private:
  VRect DeviceRect() const;
  void DrawPicture(platform::gfx::Dc* dc, const VRect& rect);
  void DrawDrawingGrid(platform::gfx::Dc* dc);
  void DrawPage(platform::gfx::Dc* dc, const VRect& rect);
  void DrawMissingFileMark(platform::gfx::Dc* dc, const VRect& rect);

  std::string label_;
  FONT_INFO label_font_;
};

// Grid switch and widths of the editor profile (widths below 1 count as 1).
void GetEditorGrid(bool& on, int& grid_x, int& grid_y, COLORREF& colour);
