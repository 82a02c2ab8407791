// DIBImageC: an image held as a packed DIB, loaded by the file name's extension (BMP, GIF, JPEG,
// PNG, DIB, TIFF), with the palette of its colour table. Also the free functions that render a
// picture into a DIB and turn BMP files into PNG files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/images/dib.h"
#include "platform/types.h"

namespace platform::gfx {
class Bitmap;
class Dc;
}  // namespace platform::gfx

class DIBImageC {
 public:
  DIBImageC() = default;

  void SetFileName(const std::string& name) { fileName_ = name; }
  const std::string& GetFileName() const { return fileName_; }

  // Loads the file named by SetFileName. Returns the image's size: the GIF logical screen when it
  // has one, else the DIB's width and height; (0, 0) on failure. An extension not in the table
  // keeps the image held before; any other failure leaves no image.
  VSize Load();

  // Draws the image into `dest` of a device context, in its logical coordinates: the context's
  // origin and clip apply. `src` is the part of the image (modes 0 to 2) or the size of one copy
  // (modes 3 to 6): 0 stretched over dest; 1 fitted keeping the aspect ratio, centred; 2 like 1 but
  // only ever shrunk; 3 one copy at dest's top-left corner; 4 copies downwards, 5 across, 6 both
  // ways. 0 without an image, else 1 (nothing drawn for an empty rectangle or without a context to
  // draw on).
  int Draw(platform::gfx::Dc* dc, const VRect& dest, const VRect& src, int mode) const;

  // A new packed DIB of the image (for the clipboard). False without an image.
  bool CopyToGlobal(DibBytes& out) const;

  // The extension's kind: 0 ".bmp", 1 ".gif", 2 ".jpg", 3 ".png", 4 ".dib", 5 ".tif"/".tiff",
  // compared without regard to case; -1 for an empty name or another extension.
  static int GetImageKind(const std::string& name);

  bool HasImage() const { return !dib_.empty(); }
  // The image's palette (one entry per colour-table entry), when it has a colour table.
  const std::optional<std::vector<COLORREF>>& GetPalette() const { return palette_; }
  const DibBytes& GetDib() const { return dib_; }

 private:
  bool ReadBmpFile();
  bool ReadDibFile();
  void MakePalette();
  bool CreatePaletteFromDIB();
  void DropImage();

  std::string fileName_;
  // Images from every format are held as one packed DIB (header, masks or colour table, bits).
  DibBytes dib_;
  std::optional<std::vector<COLORREF>> palette_;
  int gifScreenWidth_ = 0;
  int gifScreenHeight_ = 0;
};

// Renders a picture file (any CPicture reads, metafiles included) into a bottom-up 24-bit packed
// DIB on a background colour that the picture does not use, returned as `keyColor` so that it can
// be made transparent later. With width or height below 1 the picture's own size is used; with
// `shrink` a larger picture is scaled down to fit width x height, keeping its aspect ratio.
bool RenderPictureToDIB(const std::string& path, DibBytes& dib, COLORREF& keyColor, int width, int height,
                        bool shrink);

// A packed DIB (40-byte header, bottom-up) of a bitmap at `depth` bits per pixel: 8 with a
// 256-entry colour table (the bitmap's colours, or the 256 most frequent when it has more), 4 with
// the 16 basic colours (each pixel takes the nearest), 16 (5-5-5), 24 and 32 as they are; any other
// depth takes the display's 24 bits. False when the DIB cannot be made.
bool DibFromBitmap(DibBytes& out, const platform::gfx::Bitmap& bitmap, int depth);

// Converts a BMP file to a PNG file (indexed colour for 8 bits per pixel or fewer). False when the
// BMP cannot be used or the PNG not written.
bool ConvertBmpFileToPng(const std::string& bmpPath, const std::string& pngPath);
