// Hand-built frame.scn bytes for the codec's tests and the cache object's: big-endian numbers,
// chunks, a head chunk, and the damaged files every reader of the format must report with the
// kind of damage and its place.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/framescn.h"

namespace scn_fixture {

inline std::string Be(int bytes, unsigned value) {
  std::string s;
  for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
  return s;
}

inline std::string Chunk(const std::string& tag, const std::string& payload) {
  return tag + Be(4, static_cast<unsigned>(payload.size())) + payload;
}

// A head chunk with the code "c" and status '1'.
inline std::string HeadChunk(const std::string& tag = "QCAI") {
  return Chunk(tag, std::string(1, '\0') + "c" + std::string(15, ' ') + std::string(3, '\0') + "1");
}

// A damaged file, why a reader stops on it and at which byte.
struct DamageCase {
  const char* name;
  std::string bytes;
  ScnLoadStatus status;
  std::size_t offset;
};

inline std::vector<DamageCase> DamageCases() {
  const std::string head = HeadChunk();  // 29 bytes
  const std::size_t frme_payload = head.size() + 8;
  return {
      {"ABC", "ABC" + std::string(13, ' '), "ABC"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"", std::string(16, ' '), ""},
  };
}

}  // namespace scn_fixture
