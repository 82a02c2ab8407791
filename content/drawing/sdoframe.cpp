/*
 * Paints a frame's border, a preview of its content and, on media frames, a sign when the file is
 * missing. Draw asks the layout for the frame kind and passes the work to a private method or back
 * to the layout; the sign comes last so that it lies on top. Positions come from the device
 * rectangle, worked out anew from the logical bounds. Draw does not paint the label: DrawLabel has
 * to be called separately.
 */
#include "content/drawing/sdoframe.h"

#include <algorithm>

#include "content/images/dib_image.h"
#include "content/images/picture.h"
#include "content/drawing/sdotracker.h"
#include "content/richtext/textmeasure.h"
#include "core/appenv.h"
#include "core/drawutil.h"
#include "core/fontlist.h"
#include "core/gdicache.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/gdi.h"

using platform::gfx::Bitmap;
using platform::gfx::Brush;
using platform::gfx::Dc;
using platform::gfx::Pen;

// Every output gets a value before the profile is checked, so callers may pass uninitialised
// variables. Widths of at least 1 let DrawGrid divide by them.
void GetEditorGrid(bool& on, int& grid_x, int& grid_y, COLORREF& colour) {
  EditProfileC* profile = GetAppEnv().GetEditProfile();
  on = false;
  grid_x = grid_y = 1;
  colour = 0;
  if (!profile) return;
  profile->GetBarFlags(&on, nullptr, nullptr, nullptr, nullptr);
  profile->GetGrid(&grid_x, &grid_y, &colour);
  grid_x = std::max(grid_x, 1);
  grid_y = std::max(grid_y, 1);
}

SDOFrameC::SDOFrameC(SDOLayoutI* layout, SDOViewI* view, VCoordC* coord)
    : SDOSuperC(layout, view, coord) {
  label_font_.faceName = FontListC::Instance().GetDefaultFace();
  // The size is in tenths of a point: 90 is 9 points.
  label_font_.size = 90;
  label_font_.textColor = 0;
  label_font_.backFill = 1;
  label_font_.backColor = 0xFFFFFF;
}

void SDOFrameC::SetLabel(const std::string& text) {
  label_ = RemoveChar(RemoveChar(text, '\r'), '\n');
}

VRect SDOFrameC::DeviceRect() const {
  return coord_ ? coord_->LPtoDPRect(GetBoundRect()) : VRect{};
}

int SDOFrameC::OnSetCursor(int x, int y) {
  const int hit = HitTest(x, y);
  if (!SetViewCursor(hit ? 7 : 0)) return 0;
  return hit;
}

void SDOFrameC::Draw(Dc* dc, int flag) {
  if (!dc) return;
  SDOSuperC::Draw(dc, 0);
  const VRect rect = DeviceRect();
  // -2 stands for no layout and matches no case, so the branches and methods that use layout_
  // without a check are reached only when there is one.
  const int kind = layout_ ? layout_->GetFrameKind() : -2;
  const bool printing = view_ && view_->IsPrinting();
  switch (kind) {
    case 3: DrawPicture(dc, rect); break;
    case 1: DrawDrawingGrid(dc); break;
    case 0:
      if (!(view_ && !printing && view_->GetEditedDocument() != nullptr &&
            view_->GetEditedDocument() == layout_->GetFrameDocument()))
        layout_->DrawTextContent(*dc);
      break;
    case 2: layout_->DrawAnswerContent(*dc); break;
    case -1: DrawPage(dc, rect); break;
    default: break;
  }
  if (kind >= 3 && kind <= 7) DrawMissingFileMark(dc, rect);
}

// Tries the file as a CPicture first and as a DIB only when loading or drawing that fails. The
// found flag passed on was recorded before this draw, since DrawMissingFileMark looks for the file
// afterwards.
void SDOFrameC::DrawPicture(Dc* dc, const VRect& rect) {
  const std::string file = layout_->GetFileName();
  if (rect.IsEmpty() || file.empty()) return;
  CPicture picture;
  if (picture.Load(file, layout_->GetFileExists() != 0) &&
      picture.Draw(dc, rect.left, rect.top, rect.right, rect.bottom))
    return;
  DIBImageC image;
  image.SetFileName(file);
  const VSize size = image.Load();
  if (size.cx <= 0 || size.cy <= 0 || !image.HasImage()) return;
  // The image is scaled to the frame's size off screen, so that the final blit can treat the
  // background colour as transparent. The bitmap is declared before the DC that draws on it and so
  // outlives it.
  std::unique_ptr<Bitmap> bitmap = Bitmap::Create(rect.Width(), rect.Height());
  if (!bitmap) return;
  Dc memory(bitmap.get());
  const VRect whole{0, 0, GetDibWidth(image.GetDib()), GetDibHeight(image.GetDib())};
  image.Draw(&memory, {0, 0, rect.Width(), rect.Height()}, whole, 0);
  int transparent = 0;
  COLORREF colour = 0xFFFFFF;
  layout_->GetBackground(transparent, colour);
  BlitTransparent(&memory, rect.Width(), rect.Height(), dc, rect.left, rect.top, transparent != 0,
                  colour);
}

// Dots appear only while drawing frames are edited and the tracker's target belongs to this very
// layout, so other drawing frames stay without a grid.
void SDOFrameC::DrawDrawingGrid(Dc* dc) {
  bool on;
  int gx, gy;
  COLORREF colour;
  GetEditorGrid(on, gx, gy, colour);
  if (!on || !view_ || view_->IsPrinting() || !view_->IsEditMode(1)) return;
  SDOTrackerC* tracker = view_->GetTracker();
  if (!tracker || !tracker->GetTarget() || tracker->GetTarget()->GetLayout() != layout_) return;
  DrawGrid(dc);
}

void SDOFrameC::DrawPage(Dc* dc, const VRect& rect) {
  if (rect.IsEmpty()) return;
  const bool printing = view_ && view_->IsPrinting();
  if (view_ && !(printing && !view_->PrintsBackground())) view_->DrawPageBackground(*dc, rect);
  if (printing) return;
  if (const Pen* pen = GdiObjCacheC::Instance().GetPen(3, 0, 0); pen && coord_) {
    int width = 800, height = 600;
    GetAppEnv().GetScreenSize(&width, &height);
    if (width <= 0 || height <= 0) width = 800, height = 600;  // no course open
    // On a screen of 800 x 600 the two dotted guide lines meet at the logical point (790, 516).
    const VPoint g = coord_->LPtoDPPoint(width - 10, height - 84);
    const Pen* old = dc->SelectPen(pen);
    dc->MoveTo(g.x, rect.top);
    dc->LineTo(g.x, rect.bottom);
    dc->MoveTo(rect.left, g.y);
    dc->LineTo(g.x, g.y);
    dc->SelectPen(old);
  }
  bool on;
  int gx, gy;
  COLORREF colour;
  GetEditorGrid(on, gx, gy, colour);
  if (on && view_ && view_->IsEditMode(0)) DrawGrid(dc);
}

void SDOFrameC::DrawGrid(Dc* dc) {
  const VRect r = DeviceRect();
  if (r.IsEmpty() || !dc) return;
  bool on;
  int gx, gy;
  COLORREF colour;
  GetEditorGrid(on, gx, gy, colour);
  const int old = dc->SetROP2(platform::gfx::R2_NOT);
  // The steps are device pixels and both ends count: a width of 100 with a step of 10 gives eleven
  // columns, the last one on r.right.
  for (int i = 0; i <= r.Height() / gy; ++i)
    for (int j = 0; j <= r.Width() / gx; ++j) dc->SetPixel(r.left + j * gx, r.top + i * gy, colour);
  dc->SetROP2(old);
}

void SDOFrameC::DrawMissingFileMark(Dc* dc, const VRect& rect) {
  const std::string file = layout_->GetFileName();
  // A URL counts as present without being looked up.
  const bool present = IsUrl(file) || FileExists(file);
  layout_->SetFileExists(present ? 1 : 0);
  if (present) return;
  // A 16 x 16 sign: a red cross on white in a red frame.
  const int x = rect.left + 7, y = rect.top + 22;
  constexpr COLORREF kRed = 0x0000FF;
  dc->FillSolidRect({x, y, x + 16, y + 16}, 0xFFFFFF);
  std::unique_ptr<Pen> pen = Pen::Create(platform::gfx::PS_SOLID, 1, kRed);
  if (!pen) return;
  const Pen* old_pen = dc->SelectPen(pen.get());
  const Brush* old_brush = dc->SelectBrush(&Brush::Null());
  dc->Rectangle(x, y, x + 16, y + 16);
  // As GDI lines leave out their end point, both strokes cover columns and rows 3 to 12 of the
  // sign and cross evenly.
  dc->MoveTo(x + 3, y + 3);
  dc->LineTo(x + 13, y + 13);
  dc->MoveTo(x + 12, y + 3);
  dc->LineTo(x + 2, y + 13);
  dc->SelectBrush(old_brush);
  dc->SelectPen(old_pen);
}

void SDOFrameC::DrawLabel(Dc* dc) {
  if (label_.empty() || !dc) return;
  const VRect rect = DeviceRect();
  TextMeasureC measure;
  const int height = PointTenthsToPixels(label_font_.size);
  measure.SetFont(dc, label_font_.faceName.c_str(), height, height, tracked_ != 0,
                  label_font_.italic != 0, false);
  measure.SetText(dc, label_.c_str(), static_cast<int>(label_.size()));
  const VSize ext = measure.GetExtent(dc, 0);
  // Leaves 3 pixels on either side of the text and 2 above and below. The box is then cut to the
  // frame, with the outer max keeping it from turning inside out, and the clip cuts off text that
  // is too long.
  VRect box{rect.left, rect.top, rect.left + ext.cx + 6, rect.top + ext.cy + 4};
  box.right = std::max(box.left, std::min(box.right, rect.right));
  box.bottom = std::max(box.top, std::min(box.bottom, rect.bottom));
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(box.left, box.top, box.right, box.bottom);
  if (label_font_.backFill) dc->FillSolidRect(box, label_font_.backColor);
  dc->SelectPen(&Pen::Black());
  dc->SelectBrush(&Brush::Null());
  dc->Rectangle(box.left, box.top, box.right, box.bottom);
  dc->SetTextColor(label_font_.textColor);
  measure.Draw(dc, box.left + 3, box.top + 2, 0);
  dc->RestoreDC(saved);
}
