// Settings files come from disk and from older courses: any bytes must parse, serialize back
// unchanged, and keep reads, writes and deletions consistent with each other.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/inifile.h"
#include "fuzz/fuzz_check.h"

namespace {

// A name taken from the input, so that the names of the file itself get hit as well.
std::string NameFrom(std::string_view bytes, size_t at, size_t length) {
  if (bytes.empty()) return "S";
  at %= bytes.size();
  return std::string(bytes.substr(at, length));
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniFile file;
  file.Parse(bytes);
  Check(file.Serialize() == bytes);

  // Names from the first bytes and from the middle of the input.
  size_t first_open = bytes.find('[');
  std::string section = first_open == std::string_view::npos ? "S" : NameFrom(bytes, first_open + 1, 6);
  size_t first_eq = bytes.find('=');
  std::string key = first_eq == std::string_view::npos || first_eq == 0 ? "K" : NameFrom(bytes, first_eq - 1, 1);
  std::string value;
  file.Get(section, key, value);
  file.Get(NameFrom(bytes, size / 2, 4), NameFrom(bytes, size / 3, 3), value);

  if (file.Set(section, key, "v")) {
    std::string got;
    Check(file.Get(section, key, got) && got == "v");
    IniFile again;
    again.Parse(file.Serialize());
    Check(again.Get(section, key, got) && got == "v");
    Check(file.DeleteKey(section, key));
    Check(!file.Get(section, key, got));
  }
  file.DeleteSection(section);
  Check(!file.Get(section, key, value));
  IniFile reparsed;
  reparsed.Parse(file.Serialize());
  Check(reparsed.Serialize() == file.Serialize());
  return 0;
}
