// Feeds arbitrary text to the reader of drawing files (".ils"), as files copied into a course
// reach it. Whatever was read must write a file that reads back; from the second writing on the
// file must not change any more (the first reading may trim, round and drop what it cannot use).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/drawing/illustcore.h"
#include "fontconfig_caches.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DIllustCoreC drawing;
  if (!drawing.LoadFromText(text)) {
    if (drawing.GetShapeCount() != 0) std::abort();
    return 0;
  }
  std::string first, second, third;
  drawing.BuildFileText(320, 240, first);
  DIllustCoreC again;
  if (!again.LoadFromText(first)) std::abort();
  again.BuildFileText(320, 240, second);
  DIllustCoreC third_reading;
  if (!third_reading.LoadFromText(second) || third_reading.GetShapeCount() != again.GetShapeCount())
    std::abort();
  third_reading.BuildFileText(320, 240, third);
  if (second != third) std::abort();
  drawing.HitTestShapes(10, 10);
  DIllustCoreC::ShapeList list;
  drawing.GetShapesInRect(-100, -100, 400, 400, list);
  return 0;
}
