// Pastes arbitrary text (what comes from the clipboard) into the signed-number edit's filter, over
// an edit text and a selection that the first bytes choose. What is taken keeps every pasted
// digit in order and at most one minus sign, first, pasted at the start of a text that does not
// begin with one; nothing else.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/controls/numberfilter.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // The edit's text: a number of up to 8 digits, with a minus sign when the first byte is odd.
  std::string text = (data[0] & 1) ? "-" : "";
  text += std::string(data[0] % 9, '7');
  const int length = static_cast<int>(text.size());
  const int start = data[1] % (length + 2) - 1;  // -1 and one past the end are tried too
  const int end = start + data[2] % 4;
  const std::string pasted(reinterpret_cast<const char*>(data + 3), size - 3);

  const std::string taken = number_edit::FilterPaste(text, start, end, pasted);
  Check(taken.size() <= pasted.size());
  Check(std::all_of(taken.begin(), taken.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); }));

  // Every digit is kept, in order; nothing else but one minus sign.
  std::string digits;
  for (const char c : pasted)
    if (c >= '0' && c <= '9') digits += c;
  std::string takenDigits = taken;
  takenDigits.erase(std::remove(takenDigits.begin(), takenDigits.end(), '-'), takenDigits.end());
  Check(takenDigits == digits);
  // A minus sign only first, only at position 0, and only where the text then has none before it.
  const size_t minus = taken.find('-');
  if (minus != std::string::npos) {
    Check(minus == 0 && taken.find('-', 1) == std::string::npos);
    Check(std::clamp(start, 0, length) == 0);
    // The minus is the first character taken, so the text was still the edit's own.
    Check(text.empty() || text[0] != '-');
  }
  return 0;
}
