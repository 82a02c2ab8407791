// Archives come from other machines and other programs: any bytes must be read without a crash,
// an entry's data must never come to more than the directory says nor pass a wrong CRC, and a name
// that reaches outside the target folder must never be taken as safe.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/pathutil.h"
#include "fuzz/fuzz_check.h"
#include "storage/zipreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ZipMemorySource source(bytes);
  ZipArchiveReader reader(source);
  if (!reader.Open()) {
    Check(!reader.error_text().empty());
    return 0;
  }
  // The directory alone, as listing and finding read it.
  ZipEntry entry;
  int listed = 0;
  while (reader.NextEntry(entry, false)) ++listed;
  Check(listed <= reader.entry_count());

  // Every entry with its local header and data, as expanding reads it.
  ZipArchiveReader full(source);
  Check(full.Open());
  while (full.NextEntry(entry, true)) {
    Check(entry.data_offset <= size);
    if (IsSafeZipEntryName(entry.name)) {
      std::string target = "\\target\\" + SlashToBackslash(entry.name);
      Check(IsPathInsideFolder(target, "\\target\\"));
    }
    std::uint64_t produced = 0;
    bool ok = full.ReadData(entry, [&](const char*, std::size_t n) {
      produced += n;
      return true;
    });
    Check(produced <= entry.central.uncompressed_size);
    if (ok) Check(produced == entry.central.uncompressed_size);
    if (!ok) break;
  }
  return 0;
}
