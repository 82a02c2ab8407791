// Small media files written by hand for the tests: an uncompressed AVI movie of one frame and a
// 24-bit BMP picture, both from the formats' published header layouts.
#pragma once

#include <cstdint>
#include <string>

namespace vt_test {

namespace avi_detail {
inline void Put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
inline void Put16(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// A chunk: its four-character code, the little-endian size and the data (padded to even size).
inline std::string Chunk(const char* code, const std::string& data) {
  std::string out(code, 4);
  Put32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  if (data.size() % 2 != 0) out.push_back('\0');
  return out;
}
inline std::string List(const char* type, const std::string& data) { return Chunk("LIST", std::string(type, 4) + data); }
}  // namespace avi_detail

// An AVI file with one uncompressed 24-bit video frame of width x height pixels: RIFF "AVI ", the
// header list (main header, one stream list with its stream header and bitmap format), the movie
// list with the frame and the index.
inline std::string SmallAvi(int width, int height) {
  using namespace avi_detail;
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t frame_size = stride * static_cast<std::uint32_t>(height);
  std::string avih;
  for (std::uint32_t v : {40'000u, frame_size * 25, 0u, 0x10u, 1u, 0u, 1u, frame_size, static_cast<std::uint32_t>(width),
                          static_cast<std::uint32_t>(height), 0u, 0u, 0u, 0u}) {
    Put32(avih, v);
  }
  std::string strh = "vidsDIB ";
  Put32(strh, 0);  // flags
  Put16(strh, 0);  // priority
  Put16(strh, 0);  // language
  for (std::uint32_t v : {0u, 1u, 25u, 0u, 1u, frame_size, 0xFFFFFFFFu, 0u}) Put32(strh, v);
  for (std::uint32_t v : {0u, 0u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) Put16(strh, v);
  std::string strf;
  Put32(strf, 40);
  Put32(strf, static_cast<std::uint32_t>(width));
  Put32(strf, static_cast<std::uint32_t>(height));
  Put16(strf, 1);
  Put16(strf, 24);
  for (std::uint32_t v : {0u, frame_size, 0u, 0u, 0u, 0u}) Put32(strf, v);
  const std::string header = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
  const std::string movie = List("movi", Chunk("00db", std::string(frame_size, '\x40')));
  std::string index = "00db";
  for (std::uint32_t v : {0x10u, 4u, frame_size}) Put32(index, v);
  std::string body = "AVI " + header + movie + Chunk("idx1", index);
  std::string file = "RIFF";
  Put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

// A bottom-up 24-bit BMP of width x height pixels in one colour (blue, green, red bytes).
inline std::string SmallBmp(int width, int height, std::uint8_t blue = 0x99, std::uint8_t green = 0x66,
                            std::uint8_t red = 0x33) {
  using namespace avi_detail;
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t bits = stride * static_cast<std::uint32_t>(height);
  std::string out = "BM";
  Put32(out, 14 + 40 + bits);
  Put32(out, 0);
  Put32(out, 14 + 40);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  for (std::uint32_t v : {0u, bits, 2835u, 2835u, 0u, 0u}) Put32(out, v);
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += std::string{static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
    row.resize(stride, '\0');
    out += row;
  }
  return out;
}

}  // namespace vt_test
