// Archives come from other machines and other programs: any bytes must be read without a crash,
// an entry's data must never come to more than the directory says nor pass a wrong CRC, and a name
// that reaches outside the target folder must never be taken as safe. Every failure has a kind and
// a text, and local headers read after the whole directory agree with those read entry by entry.
// Reading through a window read ahead changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/pathutil.h"
#include "fuzz/fuzz_check.h"
#include "storage/zipreader.h"

namespace {

// A failure has both its kind and its text; success has neither.
void CheckResult(const ZipArchiveReader& reader) {
  Check((reader.result().error == ZipError::kNone) == reader.error_text().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ZipMemorySource source(bytes);
  ZipArchiveReader reader(source);
  if (!reader.Open()) {
    Check(!reader.error_text().empty());
    CheckResult(reader);
    return 0;
  }
  // The directory alone, as listing and finding read it, kept as expanding an opened archive does.
  std::vector<ZipEntry> directory;
  ZipEntry entry;
  while (reader.NextEntry(entry, false)) directory.push_back(entry);
  CheckResult(reader);
  Check(static_cast<int>(directory.size()) <= reader.entry_count());
  // Their local headers, in order, after the whole directory.
  std::vector<std::uint64_t> data_offsets;
  for (ZipEntry& kept : directory) {
    bool read = reader.ReadLocalHeader(kept);
    CheckResult(reader);
    if (!read) break;
    data_offsets.push_back(kept.data_offset);
  }

  // Every entry with its local header and data, as expanding reads it: straight from the archive,
  // and through a window read ahead (small, so that entries straddle its ends), with the same
  // outcome entry by entry.
  auto read_all = [&](ZipSource& from) {
    std::vector<std::uint64_t> trace;
    ZipArchiveReader full(from);
    Check(full.Open());
    std::size_t index = 0;
    ZipEntry entry;
    while (full.NextEntry(entry, true)) {
      Check(entry.data_offset <= size);
      // Read entry by entry or after the whole directory, a local header is found at the same place.
      Check(index < data_offsets.size() && data_offsets[index] == entry.data_offset);
      ++index;
      if (IsSafeZipEntryName(entry.name)) {
        std::string target = "\\target\\" + SlashToBackslash(entry.name);
        Check(IsPathInsideFolder(target, "\\target\\"));
      }
      std::uint64_t produced = 0;
      bool ok = full.ReadData(entry, [&](const char*, std::size_t n) {
        produced += n;
        return true;
      });
      CheckResult(full);
      Check(produced <= entry.central.uncompressed_size);
      if (ok) Check(produced == entry.central.uncompressed_size);
      trace.insert(trace.end(),
                   {entry.data_offset, produced, static_cast<std::uint64_t>(full.result().error), full.error_offset()});
      if (!ok) break;
    }
    CheckResult(full);
    trace.insert(trace.end(), {static_cast<std::uint64_t>(full.result().error), full.error_offset()});
    return trace;
  };
  ZipCachedSource window(source, 61);
  Check(read_all(source) == read_all(window));
  return 0;
}
