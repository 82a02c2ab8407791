// Feeds arbitrary bytes to the message file's codec. A file that reads must write, and what it
// writes must read back to the same messages and write the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/krmsg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<KRM_MESSAGE> messages;
  const KrmLoadResult result = ReadKrmMessages(bytes, messages);
  if (result.offset > size) std::abort();
  if (result.status != KrmLoadStatus::kOk) {
    if (!messages.empty()) std::abort();
    return 0;
  }
  std::string built;
  if (!WriteKrmMessages(messages, built)) std::abort();  // a line never holds a line feed
  std::vector<KRM_MESSAGE> back;
  if (ReadKrmMessages(built, back).status != KrmLoadStatus::kOk || back.size() != messages.size()) std::abort();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (back[i].number != messages[i].number) std::abort();
  }
  std::string again;
  if (!WriteKrmMessages(back, again) || again != built) std::abort();
  return 0;
}
