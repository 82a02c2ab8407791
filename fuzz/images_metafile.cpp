// Metafiles (placeable WMF, EMF) from outside: the record checks, the conversion to SVG and, for
// small pictures, the drawing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "content/images/metafile.h"
#include "content/images/picture.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPicture picture;
  if (!picture.LoadFromMemory(data, static_cast<long>(size))) return 0;
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(64, 64);
  platform::gfx::Dc dc(bitmap.get());
  picture.Draw(&dc, 0, 0, 64, 64);
  return 0;
}
