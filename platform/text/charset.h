// Text in the character set a Windows font names (the charset byte of a font record in a metafile),
// turned into Unicode for documents that must be UTF-8, such as the SVG a metafile is drawn from.
// Bytes the character set cannot decode never pass through: each becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// The iconv name of the code page behind a font character set: 0 (ANSI) is CP1252, 128
// (Shift_JIS) CP932, 134 (GB2312) CP936, 129 (Hangul) CP949 and so on; the default and OEM sets
// (1, 255) are the Japanese system's CP932. Null for a character set nobody defines.
const char* CharsetCodePage(int charset);

// One decoded character and the number of source bytes it came from.
struct CharsetChar {
  char32_t code = 0;
  std::size_t bytes = 0;
};

// Decodes `bytes` of `charset` character by character. A byte that starts no valid character
// becomes U+FFFD alone. When `cut` is given, a double-byte character cut off at the end is left
// out and its bytes counted there (so that the caller can join it with what follows); otherwise it
// becomes U+FFFD. An unknown character set keeps ASCII and turns every other byte into U+FFFD.
std::vector<CharsetChar> DecodeCharsetText(int charset, std::string_view bytes, std::size_t* cut = nullptr);

// The characters as UTF-8; a code that is no Unicode scalar value becomes U+FFFD.
std::string CharsToUtf8(const std::vector<CharsetChar>& chars);

// Replaces every byte sequence of `text` that is not valid UTF-8 (a stray continuation, a cut or
// overlong sequence, a surrogate, beyond U+10FFFF) with U+FFFD and returns the result; valid text
// comes back unchanged.
std::string RepairUtf8(std::string_view text);

}  // namespace platform::text
