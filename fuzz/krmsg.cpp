// Feeds arbitrary bytes to the message file reader. A file that reads must write, and what it
// writes must read back to the same messages and write the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "markup/screenfiles/krmobj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DKrmObjC obj;
  const KrmLoadResult result = obj.ParseBytes(bytes);
  if (result.offset > size) std::abort();
  if (result.status != KrmLoadStatus::kOk) {
    if (obj.GetCount() != 0) std::abort();
    return 0;
  }
  std::string built;
  if (!obj.BuildBytes(built)) std::abort();  // a line never holds a line feed
  DKrmObjC back;
  if (back.ParseBytes(built).status != KrmLoadStatus::kOk || back.GetCount() != obj.GetCount()) std::abort();
  for (int i = 0; i < obj.GetCount(); ++i) {
    if (back.GetNumberAt(i) != obj.GetNumberAt(i)) std::abort();
  }
  std::string again;
  if (!back.BuildBytes(again) || again != built) std::abort();
  return 0;
}
