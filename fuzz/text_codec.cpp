// The bridge between the program's CP932 text and the desktop's UTF-8, fed arbitrary bytes as
// either. A conversion succeeds whole or leaves nothing; what it gives is valid in its encoding;
// text converted once goes there and back unchanged; the lossy form for display is always valid
// UTF-8 and equals the exact form whenever there is one.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/text/cp932.h"

namespace {

using namespace platform::text;

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      code = (code << 6) | (t & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Whether the CP932 text is whole characters: no lead byte without a byte after it.
bool EndsOnACharacter(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) i += IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
  return i == s.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The bytes as CP932, as read from a course file.
  std::string utf8 = "left over";
  const std::string lossy = ToUtf8Lossy(bytes);
  Check(IsUtf8(lossy));
  if (Cp932ToUtf8(bytes, utf8)) {
    Check(IsUtf8(utf8));
    Check(EndsOnACharacter(bytes));
    Check(lossy == utf8);
    // Every character read has a CP932 form. Some are held twice (the NEC and IBM rows); the way
    // back picks one, and from there the trip is exact.
    std::string cp932;
    Check(Utf8ToCp932(utf8, cp932));
    Check(EndsOnACharacter(cp932));
    std::string again;
    Check(Cp932ToUtf8(cp932, again) && again == utf8);
    std::string cp932_again;
    Check(Utf8ToCp932(again, cp932_again) && cp932_again == cp932);
  } else {
    Check(utf8.empty());
    Check(lossy.find("\xEF\xBF\xBD") != std::string::npos);
  }

  // The bytes as UTF-8, as a name or a text from the desktop. A few characters are taken to the
  // CP932 character that stands for them (U+00A2 to the full-width cent sign, as Windows does), so
  // the way back may give that one; from there on the trip is exact.
  std::string cp932 = "left over";
  if (Utf8ToCp932(bytes, cp932)) {
    Check(IsUtf8(bytes));
    Check(EndsOnACharacter(cp932));
    std::string back;
    Check(Cp932ToUtf8(cp932, back));
    std::string cp932_again;
    Check(Utf8ToCp932(back, cp932_again) && cp932_again == cp932);
  } else {
    Check(cp932.empty());
  }
  return 0;
}
