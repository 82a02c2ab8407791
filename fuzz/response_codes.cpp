// The response-code lists of the answer-format page from an arbitrary "system.ini": whatever the
// sizes say, only the numbered keys the file holds are read, every item is a non-empty text of at
// most 259 bytes that ends on a character boundary, and the course's categories follow the
// category list's own items.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "learning/ansforminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = fuzz::Sandbox::Get() / "system.ini";
  fuzz::WriteBytes(file, bytes);
  const StringList categories = {"a", "", "b"};
  const RESPONSE_CODE_LISTS lists = ReadResponseCodeLists(fuzz::Internal(file), categories);

  std::size_t lines = 1;
  for (char c : bytes) lines += c == '\n' || c == '\r' ? 1 : 0;
  for (std::size_t list = 0; list < 4; ++list) {
    const StringList& items = lists.lists[list];
    const std::size_t own = list == 0 ? items.size() - 2 : items.size();
    if (list == 0) {
      Check(items.size() >= 2);
      Check(items[items.size() - 2] == "1:(C01)a");
      Check(items.back() == "3:(C03)b");
    }
    // Each item comes from a line of its own.
    Check(own <= lines);
    for (std::size_t i = 0; i < own; ++i) {
      const std::string& item = items[i];
      Check(!item.empty() && item.size() <= 259);
      std::size_t at = 0;
      while (at < item.size()) at += static_cast<std::size_t>(CharSizeAt(item, at));
      Check(at == item.size());
    }
  }
  Check(lists.Any());
  return 0;
}
