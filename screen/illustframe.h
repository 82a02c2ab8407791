// DScnFrameIllustC: a drawing frame, the frame that holds a vector drawing made with the screen
// editor's drawing tools. The learner's browser never sees the vector form: when the page is
// written the frame saves the drawing to its ".ils" file, renders it onto an off-screen canvas
// and writes the canvas as a PNG beside it, and the page shows that PNG in an IMG element with
// the frame's click areas as an image map.
//
// The canvas is a 32-bit bitmap that grows with the frame and never shrinks; the frame renders
// and writes only its canvasWidth x canvasHeight corner. The drawing file and the PNG are made at
// 96 dpi and 100 per cent whatever the view shows. The paths keep the spelling they have on disk;
// only the object name is lower-cased. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/drawing/illustcore.h"
#include "core/bytearray.h"
#include "screen/framefacets.h"
#include "screen/scnframe.h"

namespace platform::gfx {
class Bitmap;
}  // namespace platform::gfx

struct CLIP_HINT_ILLUST;
struct FRAME_HINT_ILLUST;

// Smallest width and height of a drawing frame.
inline constexpr int kIllustMinSize = 8;

// The body of a drawing frame's record: canvas width, canvas height and border (BE32 each), the
// image option as a flag byte, then the drawing's byte form. Appended to `bytes`.
void WriteIllustFrameBody(ByteArrayC& bytes, int canvas_width, int canvas_height, int border, int image_option,
                          const DIllustCoreC& drawing);
// Reads that body at the cursor into the hint: the three integers, the option flag and, as the
// drawing's bytes, everything from there to the end of the data (the drawing reads what it needs).
// False when the data ends before the option flag; the fields read so far stay set. Integers at
// the end of the data take the bytes that are there. Negative canvas sizes become 0.
bool ReadIllustFrameBody(std::int64_t& cursor, const ByteArrayC& bytes, CLIP_HINT_ILLUST& hint);

class DScnFrameIllustC : public DScnFrameC, public DrawingFrameFacet {
 public:
  // A new frame, or one read from the page: the drawing file and the PNG are the hint's path with
  // ".ils" and ".png" (a ".png" of any case keeps its spelling). An existing drawing file is read;
  // an existing PNG gives the canvas size and the background. Without either the drawing is empty
  // and the canvas takes the frame's size when the frame gets its rectangle.
  DScnFrameIllustC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_ILLUST* hint);
  // A pasted frame: new object files for the screen, the canvas, option, border and shapes from
  // the hint. Without a free object name the files stay unnamed and the page cannot be written.
  DScnFrameIllustC(VScreenC* view, DScnFrameManC* parent, CLIP_HINT_ILLUST* hint);
  // Deletes the temporary image of the click-area editor, the canvas and the drawing.
  ~DScnFrameIllustC() override;

  // ---- The frame operations ---------------------------------------------------------------------

  // "描画 %d" with the 1-based position among the drawing frames; "描画" without a parent list.
  std::string GetDisplayName() const override;
  // Saves the drawing file, renders and writes the PNG, then makes the frame's element a DIV
  // holding the IMG and the click areas' image map. False, the element untouched, when either file
  // cannot be written or the frame has no element: the page never names a picture not written.
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return 1; }
  VSize GetMinSize() const override { return {kIllustMinSize, kIllustMinSize}; }
  // The base behaviour, then the canvas grows to the new size.
  void ResizeBy(VScreenC* view, int left, int top, int right, int bottom) override;
  void SetSize(VScreenC* view, int width, int height) override;
  void SetRect(VScreenC* view, int left, int top, int right, int bottom) override;
  // The PNG's path.
  std::string GetFileName() const override { return image_file_; }
  // The PNG's file name with its extension, "." and blanks left out, lower case.
  std::string GetObjectName() const override;
  // Aspect 0 the drawing's bytes alone; 1 the click areas and the border; 4 the rectangle and the
  // background; 5 and 6 the base part and the frame record; 7 the rectangle and the canvas size.
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // ---- DrawingFrameFacet ----------------------------------------------------------------------------
  const DIllustCoreC* GetDrawing() const override { return &drawing_; }

  // ---- The drawing frame's own ------------------------------------------------------------------

  DIllustCoreC& Drawing() { return drawing_; }
  // The canvas, created at canvasWidth x canvasHeight filled white when missing; `size` (may be
  // null) receives canvasWidth and canvasHeight. Null while the canvas size is empty.
  platform::gfx::Bitmap* GetBitmap(VSize* size = nullptr);
  // Grows the canvas to at least width x height (by 64 more on a side that was too small) and
  // takes the size as canvasWidth x canvasHeight. Nothing for a width or height below 1.
  void RenderBitmap(VScreenC* view, int width, int height);
  // Fills the canvas's canvasWidth x canvasHeight corner with the background colour and paints
  // the shapes into it at 100 per cent; nothing for an empty rectangle or canvas.
  void Redraw();
  // Writes the canvas's corner as an indexed PNG to the image file, with the background colour
  // as background and, when the background flag is set, as the transparent colour. False without
  // a canvas or a file name, or when the file cannot be written (the old file then stays whole).
  bool WritePng();
  // A current image for the click-area editor under a name of its own ("<title>_<n>.png", the
  // first n from 1 to 9999 that does not exist), rendered and written again unless it exists and
  // `rewrite` is false. "" when no name is free or the image cannot be written.
  std::string WriteTempImage(bool rewrite);
  void DeleteTempImage();
  // Replaces the array with the frame's record: length, kind, base block and body.
  void WriteFrameRecord(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameRecord(bytes); }

  int GetCanvasWidth() const { return canvas_width_; }
  int GetCanvasHeight() const { return canvas_height_; }
  void SetImageOption(int option) { image_option_ = option != 0 ? 1 : 0; }
  int GetBorder() const { return border_; }
  void SetBorder(int border) { border_ = border; }
  // The width and height of the canvas bitmap itself (0 x 0 without one).
  VSize GetBitmapSize() const;

 private:
  // Layout, view and coordinates of the drawing; then the view it notifies.
  void AttachDrawing(VScreenC* view);
  void NotifyView(VScreenC* view);
  void SetFiles(const std::string& png, const std::string& drawing);
  // Writes the canvas's corner as PNG to `path`.
  bool WritePngTo(const std::string& path);

  DIllustCoreC drawing_;
  std::string temp_image_file_;
  std::string image_file_;
  std::unique_ptr<platform::gfx::Bitmap> canvas_;
  int canvas_width_ = 0;
  int canvas_height_ = 0;
  int image_option_ = 0;
  int border_ = 0;
};

// Puts the drawing frame's maker into the frame list's factory.
void RegisterDrawingFrameKind();
