// Reads the hand-written byte fixtures of this folder: two hex digits are one byte, "..." is its
// ASCII bytes, and '#' starts a comment that runs to the end of the line.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace vt_test {

inline std::string DecodeHexFixture(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      const size_t end = text.find('"', i + 1);
      EXPECT_NE(end, std::string::npos) << "unclosed quote at " << i;
      if (end == std::string::npos) return bytes;
      bytes += text.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      EXPECT_TRUE(i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])))
          << "odd hex digit at " << i;
      bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
      i += 2;
    } else {
      EXPECT_TRUE(std::isspace(static_cast<unsigned char>(c))) << "stray '" << c << "' at " << i;
      ++i;
    }
  }
  return bytes;
}

inline std::string HexFixture(const std::string& name) { return DecodeHexFixture(ReadFileBytes(DataFile(name))); }

}  // namespace vt_test
