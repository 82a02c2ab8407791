// Files that are no message files, with why a reader of kr.msg refuses each and at which byte: the
// codec's tests and the cache object's read the same table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/krmsg.h"
#include "platform/text/cp932.h"

namespace krm_fixture {

struct RefusedFile {
  const char* name;
  std::string bytes;
  KrmLoadStatus status;
  std::size_t offset;
};

inline std::vector<RefusedFile> RefusedFiles() {
  using platform::text::Sjis;
  return {
      {"zero byte", std::string("00000001, a\r\n00000002, b\0c\r\n", 28), KrmLoadStatus::kBinary, 24},
      {"cut inside a double-byte character", "00000001, " + Sjis("表示").substr(0, 3), KrmLoadStatus::kBrokenCharacter,
       12},
      {"no message line", "hello\r\nworld\r\n", KrmLoadStatus::kNoMessages, 0},
      {"only bad lines after blank ones", "\r\n  \r\nx, y\r\n", KrmLoadStatus::kNoMessages, 6},
  };
}

}  // namespace krm_fixture
