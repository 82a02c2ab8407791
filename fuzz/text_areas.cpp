// Feeds arbitrary bytes to the readers of text-area lists and their attributes, as they arrive
// inside rich-text snapshots and frame records.
#include <cstddef>
#include <cstdint>

#include "content/richtext/textarea.h"
#include "core/bytearray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteArrayC bytes(data, size);
  AreaManC areas;
  std::int64_t cursor = 0;
  if (areas.ReadBytes(cursor, bytes)) {
    ByteArrayC out;
    areas.WriteBytes(out);
    AreaManC again;
    std::int64_t start = 0;
    again.ReadBytes(start, out);
    std::vector<std::pair<int, int>> ranges;
    areas.GetUncoveredRanges(0, 1000, ranges);
    areas.AddArea(1, 2);
  }
  TXAreaDataC attribute(-1);
  cursor = 0;
  if (attribute.ReadBytes(cursor, bytes)) {
    ByteArrayC out;
    attribute.Serialize(out);
  }
  return 0;
}
