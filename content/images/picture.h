// CPicture: a picture file held for measuring, drawing and handing out as a DIB. It reads BMP,
// GIF (first image), JPEG and the two metafile kinds, placeable WMF and EMF. Sizes are kept in
// hundredths of a millimetre (HIMETRIC) like the picture's own frame, and reported in pixels at
// 96 dots per inch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/images/dib.h"

namespace platform::gfx {
class Dc;
}

class CPicture {
 public:
  CPicture();
  ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // Loads a picture file (internal path), releasing the held one first. With `showErrors`, a file
  // that cannot be read is reported in a box titled "CPicture Error". False when nothing loaded.
  bool Load(const std::string& path, bool showErrors);
  // Loads a picture from bytes; nothing happens (false) for no bytes.
  bool LoadFromMemory(const std::uint8_t* bytes, long count);
  // Draws the picture stretched into the rectangle of a device context, in its logical coordinates:
  // the context's origin and clip apply. A GIF whose first image sits inside a larger logical
  // screen is placed at its scaled offset. False without a context (or one with nothing to draw
  // on) or without a picture.
  bool Draw(platform::gfx::Dc* dc, int left, int top, int right, int bottom) const;
  // A copy of a raster picture's bitmap as a bottom-up packed DIB (8 bits with a 256-entry colour
  // table, or 24 bits). False for metafiles and when nothing is loaded.
  bool GetDIB(DibBytes& dib) const;
  // Load without error boxes, then GetDIB. False for an empty path.
  bool LoadFileToDIB(const std::string& path, DibBytes& dib);
  // LoadFromMemory, then GetDIB.
  bool LoadMemoryToDIB(const std::uint8_t* bytes, long count, DibBytes& dib);
  // Releases the picture; every member becomes 0.
  void Free();

  bool HasPicture() const { return picture_ != nullptr; }
  bool IsMetafile() const;

  // Read directly by callers, all 0 when nothing is loaded.
  int height = 0;            // pixels
  long size = 0;             // bytes of the loaded file
  int width = 0;             // pixels
  int gifLeft = 0;           // place of the first image inside the GIF's logical screen
  int gifTop = 0;
  int gifScreenWidth = 0;    // the GIF's logical screen; 0 for other pictures
  int gifScreenHeight = 0;

 private:
  struct Picture;
  bool CreateFromMemory(const std::uint8_t* bytes, std::size_t count);
  void TakeGifHeader(const std::uint8_t* bytes, std::size_t count);

  std::unique_ptr<Picture> picture_;
};
