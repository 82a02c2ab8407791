// Feeds arbitrary bytes to the learning-control file reader. A file that reads whole and can be
// written must read back whole from what was written and write the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "markup/screenfiles/scnobj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DScnObjC obj;
  const ScnLoadResult result = obj.ParseBytes(bytes);
  if (result.offset > size) std::abort();
  // Whatever was read, in whole or in part, either builds or is refused; never a crash.
  std::string built;
  if (!obj.BuildBytes(built)) return 0;
  if (result.status != ScnLoadStatus::kOk) return 0;

  DScnObjC back;
  if (back.ParseBytes(built).status != ScnLoadStatus::kOk) std::abort();
  std::string again;
  if (!back.BuildBytes(again) || again != built) std::abort();
  return 0;
}
