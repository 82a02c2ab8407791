/*
 * Rebuilds frame.scn in memory with a new content code, writes the result as a new file and swaps
 * it in on commit.
 */
#include "convert/conv_scn.h"

#include "formats/framescn.h"

int CConvScn::RewriteCodeBytes(std::string_view scn, std::string_view code, std::string& out) {
  if (code.size() < kScnCodeWidth) return -1;
  std::size_t head_end = 0;
  std::size_t frame_end = 0;
  if (!FindScnLeadingChunks(scn, head_end, frame_end)) return -1;
  // A shorter first chunk would let the replacement run into the chunk behind it.
  if (head_end < kScnCodeOffset + kScnCodeWidth) return -1;
  out.assign(scn.substr(0, frame_end));
  out.replace(kScnCodeOffset, kScnCodeWidth, code.substr(0, kScnCodeWidth));
  return 0;
}

CConvScn::CConvScn(const std::string& screen_folder) : file_(screen_folder + "\\frame.scn") {}

// Commits for a caller that did not; a failure here goes unreported.
CConvScn::~CConvScn() { Commit(); }

int CConvScn::RewriteCode(std::string_view code) {
  std::string in, out;
  if (!file_.ReadInput(false, in)) return -1;
  if (RewriteCodeBytes(in, code, out) != 0) return -1;
  return file_.WriteNew(out, false) ? 0 : -1;
}

bool CConvScn::Commit() { return file_.committed() || file_.Commit(); }
