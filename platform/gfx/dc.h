// The device context: where the program's drawing code draws, on a window, on a page being printed
// or into a bitmap in memory. It keeps the current pen, brush, font, colours, mixing mode,
// position, clip and logical origin, and draws lines, shapes, text, paths and bitmap copies with
// them.
//
// Conventions, the same for every operation:
// - Coordinates are logical: a device pixel is the logical point plus the viewport origin.
// - A rectangle (l, t, r, b) covers the pixels l..r-1 and t..b-1. Shapes drawn with a pen have
//   their outline on the pixels (l..r-1, t..b-1); the fill lies inside it, so a shape drawn with
//   the null pen fills l..r-2 and t..b-2.
// - A line one pixel wide covers its start pixel but not its end pixel, so the segments of a
//   polyline meet without overlap and drawing a closed outline twice with R2_NOT restores it.
// - Nothing is antialiased but text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/path.h"
#include "platform/gfx/region.h"
#include "platform/types.h"

typedef struct _cairo cairo_t;

namespace platform::gfx {

// Returned by GetPixel for a pixel that cannot be read.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

class Dc {
 public:
  // A memory device context without a bitmap: it draws nothing until SelectBitmap gives it one.
  Dc();
  // A memory device context drawing into `bitmap` (not owned; may be null).
  explicit Dc(Bitmap* bitmap);
  // A device context drawing through someone else's Cairo context (a window being painted, a
  // page being printed), width x height device pixels. The context is not owned; its state is
  // restored when the device context goes away. Raster operations that read the destination
  // (mixing modes other than R2_COPYPEN, copies other than SRCCOPY) cannot be exact there:
  // R2_NOT, R2_XORPEN and R2_NOTXORPEN and the inverting copies fall back to a colour
  // difference, the other mixing modes draw as R2_COPYPEN, other copies fail.
  Dc(cairo_t* cr, int width, int height);
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // True when there is something to draw on.
  bool HasTarget() const { return cr_ != nullptr; }
  // Puts a bitmap into a memory device context (not owned) and returns the previous one. Clip,
  // path and objects are kept.
  Bitmap* SelectBitmap(Bitmap* bitmap);
  Bitmap* bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Dots per inch of the device (96 unless set; a printer's device context gets the printer's).
  void SetResolution(int dpi_x, int dpi_y);
  int dpi_x() const { return dpi_x_; }
  int dpi_y() const { return dpi_y_; }

  // Selected objects are not owned and must outlive their selection. Each call returns the
  // previous object; null selects the stock object (black pen, white brush, default font).
  const Pen* SelectPen(const Pen* pen);
  const Brush* SelectBrush(const Brush* brush);
  const Font* SelectFont(const Font* font);
  const Pen& pen() const { return *st_.pen; }
  const Brush& brush() const { return *st_.brush; }
  // The selected font, or the default font (null only when no font can be made at all).
  const Font* font() const;

  COLORREF SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return st_.text_colour; }
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return st_.bk_colour; }
  int SetBkMode(int mode);  // TRANSPARENT or OPAQUE; returns the previous mode, 0 for others
  int GetBkMode() const { return st_.bk_mode; }
  int SetROP2(int rop);  // R2_BLACK..R2_WHITE; returns the previous mode, 0 for others
  int SetStretchBltMode(int mode);  // BLACKONWHITE..HALFTONE
  int GetStretchBltMode() const { return st_.stretch_mode; }

  // The device point of logical (0, 0). Returns the previous origin.
  VPoint SetViewportOrg(int x, int y);
  VPoint GetViewportOrg() const { return st_.origin; }
  VPoint LPtoDP(VPoint p) const { return {p.x + st_.origin.x, p.y + st_.origin.y}; }
  VPoint DPtoLP(VPoint p) const { return {p.x - st_.origin.x, p.y - st_.origin.y}; }

  // Lines from the current position.
  VPoint MoveTo(int x, int y);
  VPoint GetCurrentPosition() const { return st_.position; }
  bool LineTo(int x, int y);
  bool Polyline(const VPoint* points, int count);
  // Cubic Bezier segments from the current position, three points each (count a multiple of 3).
  bool PolyBezierTo(const VPoint* points, int count);

  // Shapes: outlined with the pen, filled with the brush.
  bool Rectangle(int left, int top, int right, int bottom);
  bool RoundRect(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height);
  bool Ellipse(int left, int top, int right, int bottom);
  bool Polygon(const VPoint* points, int count);
  // The part of the box's ellipse counterclockwise from the ray through (x1, y1) to the ray
  // through (x2, y2) (both from the centre); the same rays give the whole ellipse. A pie also
  // draws the two radii and fills its wedge.
  bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  bool Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);

  // Fills with a brush (or a colour) without outline and without the mixing mode.
  void FillRect(const VRect& rect, const Brush& brush);
  void FillSolidRect(const VRect& rect, COLORREF colour);
  // Inverts every pixel of the rectangle.
  void InvertRect(const VRect& rect);
  // Sets one pixel (the mixing mode does not apply). Returns the colour set, CLR_INVALID when
  // the pixel is clipped away or outside the device.
  COLORREF SetPixel(int x, int y, COLORREF colour);
  // Reads one pixel; CLR_INVALID outside the device or where pixels cannot be read.
  COLORREF GetPixel(int x, int y) const;

  // Text in CP932 with the cell's top-left at (x, y) (for a vertical font the column runs down
  // from (x, y) and lies to its left). The background mode decides whether the cells are painted
  // with the background colour; the mixing mode does not apply.
  bool TextOut(int x, int y, std::string_view text);
  // The same with character i starting after the widths dx[0..i) of the bytes before it (the
  // entry of a trail byte is 0); null dx takes the measured widths.
  bool ExtTextOut(int x, int y, std::string_view text, const int* dx);
  // Width (along the writing direction) and cell height of the text in the current font.
  VSize GetTextExtent(std::string_view text) const;
  // The width of every character of the text in the current font, in order (a double-byte
  // character is one entry); what GetTextExtent gives for each character alone.
  void GetCharWidths(std::string_view text, std::vector<int>& widths) const;

  // Bit-block transfers with a raster operation over pattern (the brush), source and destination.
  // The source must be a memory device context with a bitmap; a monochrome source paints its
  // black pixels in this context's text colour and its white ones in the background colour, and
  // a colour source copied to a monochrome bitmap gives white where it has the source's
  // background colour and black elsewhere. False when nothing could be copied.
  bool PatBlt(int x, int y, int width, int height, std::uint32_t rop);
  bool BitBlt(int x, int y, int width, int height, const Dc* source, int source_x, int source_y,
              std::uint32_t rop);
  // Scales the source rectangle onto the destination rectangle in the stretching mode (a negative
  // width or height mirrors). HALFTONE averages and needs colour on both sides: with a monochrome
  // bitmap on either side it fails.
  bool StretchBlt(int x, int y, int width, int height, const Dc* source, int source_x,
                  int source_y, int source_width, int source_height, std::uint32_t rop);

  // Paths. Between BeginPath and EndPath the line and shape operations record their outlines
  // (in device pixels) instead of drawing. StrokePath and PathToRegion
  // use the ended path and discard it; they fail without one.
  void BeginPath();
  bool EndPath();
  void AbortPath();
  bool StrokePath();
  // The area of the path's figures (each closed) under the fill mode; nullopt without a path.
  std::optional<Region> PathToRegion();
  // The recorded path (device pixels), while recording or after EndPath.
  const Path& path() const { return path_; }

  // Clipping, in device pixels. A null region removes the clip. Each returns the kind of the new
  // clip region (NULLREGION when nothing can be drawn), or RGN_ERROR.
  int SelectClipRgn(const Region* region);
  int ExtSelectClipRgn(const Region* region, int mode);
  int IntersectClipRect(int left, int top, int right, int bottom);  // logical
  // The smallest rectangle around what can be drawn, in logical units.
  int GetClipBox(VRect& box) const;

  // Saves the whole state (objects, colours, modes, origin, position, clip) and returns its level
  // (1, 2, ...). RestoreDC(-1) restores the last saved state; a positive level restores that one
  // and drops the ones saved after it. False for a level that was not saved.
  int SaveDC();
  bool RestoreDC(int level);

  // The Cairo context of the device, for code that hands the picture on (printing, the window).
  cairo_t* cairo() const { return cr_; }

 private:
  struct State {
    const Pen* pen = nullptr;
    const Brush* brush = nullptr;
    const Font* font = nullptr;
    COLORREF text_colour = 0x000000;
    COLORREF bk_colour = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int fill_mode = ALTERNATE;
    int stretch_mode = BLACKONWHITE;
    VPoint origin;
    VPoint position;
    std::optional<Region> clip;  // device pixels
  };

  void Attach(cairo_t* cr, int width, int height, bool own);
  void Detach();
  void ApplyClip();
  double DX(int x) const { return x + st_.origin.x; }
  double DY(int y) const { return y + st_.origin.y; }
  COLORREF DeviceColour(COLORREF c) const;
  void SetSource(cairo_t* cr, COLORREF c) const;
  void SetBrushSource(cairo_t* cr, const Brush& brush) const;
  // Runs `draw` on the device through the mixing mode: directly for R2_COPYPEN, otherwise into
  // a scratch surface over `bounds` (device pixels) whose covered pixels are then mixed in.
  template <class DrawFn>
  void Render(const VRect& bounds, int rop, DrawFn draw);
  void FillArea(const Path& outline, int fill_mode, const Brush& brush, int rop);
  void StrokeOutline(const Path& outline, const Pen& pen, int rop);
  // Paints a one-pixel pen's pixels: the "on" ones in its colour, the "off" ones (the gaps of a
  // dashed style) in the background colour when the background is opaque.
  void PaintPixels(const std::vector<VPoint>& on, const std::vector<VPoint>& off, const Pen& pen,
                   int rop, const VRect& bounds);
  void DrawShape(const Path& fill, const Path& outline, bool fill_it);
  // Pixels of a one-pixel line from a to b (b excluded), split into "on" and "off" pixels by the
  // pen's style pattern.
  void CosmeticLine(VPoint a, VPoint b, int style, std::vector<VPoint>& on,
                    std::vector<VPoint>& off);
  bool Writable() const { return bitmap_ != nullptr; }
  // The device pixels a drawing call can change (the picture within the clip's box); nullopt when
  // nothing bounds them (a device without a picture and without a clip).
  std::optional<VRect> PaintableBox() const;
  bool Clipped(int dx, int dy) const;
  // The colour a brush gives the device pixel; `transparent` where a hatch's gap shows through.
  COLORREF PatternAt(const Brush& brush, int dx, int dy, bool& transparent) const;

  cairo_t* cr_ = nullptr;
  bool own_cr_ = false;
  Bitmap* bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int dpi_x_ = 96;
  int dpi_y_ = 96;
  State st_;
  std::vector<State> saved_;
  Path path_;
  Path scratch_path_;
  bool recording_ = false;
  bool path_ready_ = false;
  int style_pos_ = 0;  // position in the cosmetic pen's dash pattern, reset by MoveTo
};

// A device context for measuring text without a window (1 x 1 pixels, 96 dpi), standing in for
// the desktop's. GUI thread only.
Dc& MeasuringDc();

}  // namespace platform::gfx
