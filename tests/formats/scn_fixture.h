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
      {"empty", "", ScnLoadStatus::kEmpty, 0},
      {"unknown code after TM",
       head + Chunk("FRME", Be(2, 0) + "CN" + '\2' + "PO" + Be(2, 3) + "WT" + Be(2, 4) + "TM" + '\5' + "ZZ" + "PR" +
                                Be(2, 2) + "x" + '\0'),
       ScnLoadStatus::kUnknownCode, frme_payload + 16},
      {"chunk longer than the file", head + "FRME" + Be(4, 50) + Be(2, 0) + "CN" + '\2', ScnLoadStatus::kTruncated,
       head.size()},
      {"stray bytes after the last chunk", head + Chunk("FRME", Be(2, 0)) + "FRM", ScnLoadStatus::kTruncated,
       head.size() + 10},
      {"no head chunk", Chunk("FRME", Be(2, 0) + "CN" + '\2'), ScnLoadStatus::kMissingChunk, 13},
      {"not a learning-control file", "<html><body>hello</body></html>", ScnLoadStatus::kTruncated, 0},
      {"value cut off", head + Chunk("FRME", Be(2, 0) + "PO" + '\1'), ScnLoadStatus::kTruncated, frme_payload + 2},
      {"free text without its zero byte", head + Chunk("FRME", Be(2, 0) + "PR" + Be(2, 3) + "abc"),
       ScnLoadStatus::kTruncated, frme_payload + 2},
      {"column with an unknown code", head + Chunk("FRME", Be(2, 0) + "CTRL" + Be(4, 5) + '\1' + "QQ" + "xx"),
       ScnLoadStatus::kUnknownCode, frme_payload + 11},
      {"decision row cut off",
       head + Chunk("FRME", Be(2, 0) + "CTRL" + Be(4, 4) + '\1' + "MD" + '\1' + "DECI" + Be(4, 5) + '\1' + Be(2, 2) +
                                "ab"),
       ScnLoadStatus::kTruncated, frme_payload + 23},
  };
}

}  // namespace scn_fixture
