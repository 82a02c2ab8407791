#include "convert/conv_course_cap.h"

#include <cstddef>
#include <vector>

#include "convert/conv_text.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

constexpr std::string_view kVersionLine = "VER=2.3\n";

// True for the header line of section [COMMON] (blanks around it and letter case aside).
bool IsCommonSectionLine(std::string_view line) {
  std::size_t b = 0, e = line.size();
  while (b < e && static_cast<unsigned char>(line[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= 0x20) --e;
  return EqualsNoCaseMb(line.substr(b, e - b), "[COMMON]");
}

}  // namespace

int CConvCourseCap::TemplateNumber(std::string_view value) {
  static const std::string standard = platform::text::Sjis("標準");
  static const std::string pattern1 = platform::text::Sjis("パターン１");
  static const std::string pattern2 = platform::text::Sjis("パターン２");
  if (conv_text::StartsWith(value, standard)) return 0;
  if (conv_text::StartsWith(value, pattern1)) return 1;
  if (conv_text::StartsWith(value, pattern2)) return 2;
  return 3;
}

int CConvCourseCap::RunText(std::string_view text, std::string& out, std::string& old_version) {
  std::string result;
  result.reserve(text.size() + kVersionLine.size());
  int template_number = 0;
  bool version_seen = false;
  std::size_t common_end = std::string::npos;  // where the [COMMON] header line ends in `result`
  for (std::string_view line : conv_text::SplitLinesKeepEnds(text)) {
    if (conv_text::StartsWith(line, "VER=")) {
      std::string_view value = line.substr(4);
      if (conv_text::StartsWith(value, "2.3")) return kAlreadyConverted;
      old_version = std::string(value);
      version_seen = true;
      result += kVersionLine;
      continue;
    }
    if (conv_text::StartsWith(line, "CONTROL=")) template_number = TemplateNumber(line.substr(8));
    result += line;
    if (common_end == std::string::npos && IsCommonSectionLine(line)) {
      if (result.back() != '\n') result += '\n';
      common_end = result.size();
    }
  }
  // A header without a version line is marked too, so the course is not offered for conversion
  // again at the next open (which would rewrite its pages a second time).
  if (!version_seen) {
    if (common_end != std::string::npos) {
      result.insert(common_end, kVersionLine);
    } else {
      if (!result.empty() && result.back() != '\n') result += '\n';
      result += "[COMMON]\n";
      result += kVersionLine;
    }
  }
  out = std::move(result);
  return template_number;
}

CConvCourseCap::CConvCourseCap(const std::string& path) : file_(path) {}

CConvCourseCap::~CConvCourseCap() { Commit(); }

int CConvCourseCap::Run() {
  std::string text;
  if (!file_.ReadInput(true, text)) return kRunFailed;
  std::string out;
  old_version_.clear();
  int result = RunText(text, out, old_version_);
  if (result == kAlreadyConverted) return result;
  if (!file_.WriteNew(out, true)) return kRunFailed;
  return result;
}

bool CConvCourseCap::Commit() { return file_.committed() || file_.Commit(); }
