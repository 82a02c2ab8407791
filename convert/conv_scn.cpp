#include "convert/conv_scn.h"

#include <cstdint>

namespace {

constexpr std::size_t kHeadSize = 8;
constexpr std::size_t kCodeSize = 16;

std::uint32_t ReadBigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The chunk at `at` with the given tag: its length with head, or 0 when it is not there whole.
std::size_t ChunkSize(std::string_view bytes, std::size_t at, std::string_view tag) {
  if (bytes.size() - at < kHeadSize || bytes.substr(at, 4) != tag) return 0;
  std::uint64_t body = ReadBigEndian32(bytes, at + 4);
  if (body > bytes.size() - at - kHeadSize) return 0;
  return kHeadSize + static_cast<std::size_t>(body);
}

}  // namespace

int CConvScn::RewriteCodeBytes(std::string_view scn, std::string_view code, std::string& out) {
  if (code.size() < kCodeSize) return -1;
  std::size_t head = ChunkSize(scn, 0, "QCAI");
  // The code lies in bytes 1 to 16 of the QCAI body.
  if (head < kHeadSize + 1 + kCodeSize) return -1;
  std::size_t frame = ChunkSize(scn, head, "FRME");
  if (frame == 0) return -1;
  out.assign(scn.substr(0, head + frame));
  out.replace(kHeadSize + 1, kCodeSize, code.substr(0, kCodeSize));
  return 0;
}

CConvScn::CConvScn(const std::string& screen_folder) : file_(screen_folder + "\\frame.scn") {}

CConvScn::~CConvScn() { Commit(); }

int CConvScn::RewriteCode(std::string_view code) {
  std::string in, out;
  if (!file_.ReadInput(false, in)) return -1;
  if (RewriteCodeBytes(in, code, out) != 0) return -1;
  return file_.WriteNew(out, false) ? 0 : -1;
}

bool CConvScn::Commit() { return file_.committed() || file_.Commit(); }
