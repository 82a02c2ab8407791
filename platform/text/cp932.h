// The one bridge between the program's text (code-page-932 bytes in std::string) and UTF-8, which
// wxWidgets, the terminal and file names on Linux use.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// A lead byte of code page 932: it and the byte after it form one character.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Converts CP932 bytes to UTF-8. Returns false, leaving `out` empty, when the bytes are not valid
// CP932 (a broken double-byte character, an unassigned code).
bool Cp932ToUtf8(std::string_view cp932, std::string& out);

// Converts UTF-8 to CP932. Returns false, leaving `out` empty, when the text is not valid UTF-8 or
// holds a character that has no CP932 form; nothing is ever replaced by "?".
bool Utf8ToCp932(std::string_view utf8, std::string& out);

// Converts a literal of our own source (UTF-8) to CP932. The program's fixed Japanese texts go
// through here once; a literal without a CP932 form is a programming error and aborts.
std::string Sjis(std::string_view utf8_literal);

// Converts CP932 to UTF-8 for display; undecodable bytes become U+FFFD so a damaged name still shows.
std::string ToUtf8Lossy(std::string_view cp932);

}  // namespace platform::text
