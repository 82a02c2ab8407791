// Feeds arbitrary bytes to the reader of the font record, as a clipboard or undo snapshot would.
#include <cstddef>
#include <cstdint>

#include "core/bytearray.h"
#include "core/fontinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteArrayC bytes(data, size);
  FONT_INFO font;
  std::int64_t cursor = 0;
  // Read records one after the other, as a list of them is read.
  for (int i = 0; i < 64 && cursor >= 0 && cursor < bytes.GetSize(); ++i) {
    std::int64_t before = cursor;
    font.Read(cursor, bytes);
    if (cursor <= before) break;
  }
  std::int64_t body = 0;
  font.ReadBody(body, bytes);
  ByteArrayC out;
  font.Write(out);
  return 0;
}
