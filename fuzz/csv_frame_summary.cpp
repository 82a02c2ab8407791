// Feeds arbitrary bytes to the summary-cell reader of the screen group structure list as a
// screen's frame.scn. The reader must stop inside the data, and reading only the first half of the
// bytes must give a beginning of the cells that the whole gives: cells are only ever appended.
#include <cstdint>
#include <string>
#include <string_view>

#include "course/csvexport/group_structure.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Cframe whole_reader("");
  std::string whole;
  const int result = whole_reader.AppendCellsFromBytes(bytes, whole);
  Check(result == 0 || result == -1);
  Check(whole_reader.stop_offset() <= size);
  Cframe half_reader("");
  std::string half;
  half_reader.AppendCellsFromBytes(bytes.substr(0, size / 2), half);
  Check(half_reader.stop_offset() <= size / 2);
  Check(whole.compare(0, half.size(), half) == 0);
  return 0;
}
