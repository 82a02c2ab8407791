// Feeds arbitrary bytes to the message-file line reader of the CSV export as a screen's kr.msg.
// Every line is counted; what it keeps is a non-empty text without a line feed or leading blank.
#include <cstdint>
#include <string>
#include <string_view>

#include "course/csvexport/screen_controls.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CMessageColumn messages("");
  const int lines = messages.LoadText(text);
  std::size_t expected = 0;
  for (std::size_t pos = 0; pos < size; ++expected) {
    const std::size_t end = text.find('\n', pos);
    pos = end == std::string_view::npos ? size : end + 1;
  }
  Check(lines >= 0 && static_cast<std::size_t>(lines) == expected);
  Check(messages.table().size() <= expected);
  for (const auto& [number, message] : messages.table()) {
    Check(!message.empty());
    Check(message.find('\n') == std::string::npos);
    Check(message[0] != ' ' && message[0] != '\t');
  }
  Check(messages.Lookup(0).empty());
  return 0;
}
