// Feeds arbitrary bytes to every reader of the core byte records, reading on record after record
// as callers of clipboard and undo data do. Whatever reads back whole must write back and read
// again to the same object.
#include <cstdint>
#include <cstdlib>

#include "core/bytearray.h"
#include "core/byterecords.h"
#include "core/clickarea.h"

namespace {

template <class Record, class Make>
void ReadAll(const ByteArrayC& data, Make make) {
  std::int64_t cursor = 0;
  while (cursor >= 0 && cursor < data.GetSize()) {
    const std::int64_t before = cursor;
    Record record = make();
    if (record.ReadFrom(cursor, data)) {
      ByteArrayC again;
      record.WriteTo(again);
      Record back = make();
      std::int64_t c = 0;
      if (!back.ReadFrom(c, again) || c != again.GetSize() || !(back == record)) std::abort();
    }
    // Every read moves a cursor that stood inside the data, so a list of records always ends.
    if (cursor <= before) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteArrayC bytes(data, size);
  ReadAll<DATA_UNIT>(bytes, [] { return DATA_UNIT{}; });
  ReadAll<TAG_UNIT>(bytes, [] { return TAG_UNIT{}; });
  ReadAll<ClickAreaInfoC>(bytes, [] { return ClickAreaInfoC(1); });

  // Raw buffer reads at every cursor the first bytes pick, including outside the data.
  std::int64_t cursor = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
  std::uint32_t value = 0;
  std::string text;
  bytes.GetBigEndian(size > 1 ? data[1] % 9 : 4, cursor, value);
  bytes.GetString(cursor, text);
  return 0;
}
