#include "platform/text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::text {
namespace {

// One converter per direction, opened on first use. iconv_t is not thread-safe, so each use
// holds the converter's lock.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "iconv cannot convert %s to %s\n", from, to);
      std::abort();
    }
  }
};

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8() {
  static Converter c("CP932", "UTF-8");
  return c;
}

bool Convert(Converter& conv, std::string_view in, std::string& out) {
  out.clear();
  std::lock_guard<std::mutex> guard(conv.lock);
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  std::string result;
  result.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = result.data();
  size_t dst_left = result.size();
  while (src_left > 0) {
    size_t r = iconv(conv.cd, &src, &src_left, &dst, &dst_left);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        size_t used = static_cast<size_t>(dst - result.data());
        result.resize(result.size() * 2);
        dst = result.data() + used;
        dst_left = result.size() - used;
        continue;
      }
      return false;  // EILSEQ or EINVAL: invalid or incomplete input
    }
    if (r != 0) return false;  // glibc counts irreversible (approximated) conversions here
  }
  result.resize(static_cast<size_t>(dst - result.data()));
  out = std::move(result);
  return true;
}

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& out) {
  // The single bytes below 0x80 are the same characters in both (0x5C and 0x7E included), and
  // most texts converted (paths, names) hold nothing else.
  if (std::all_of(cp932.begin(), cp932.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out.assign(cp932);
    return true;
  }
  return Convert(ToUtf8(), cp932, out);
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) { return Convert(FromUtf8(), utf8, out); }

std::string Sjis(std::string_view utf8_literal) {
  std::string out;
  if (!Utf8ToCp932(utf8_literal, out)) {
    std::fprintf(stderr, "no CP932 form for the literal \"%.*s\"\n", static_cast<int>(utf8_literal.size()),
                 utf8_literal.data());
    std::abort();
  }
  return out;
}

std::string ToUtf8Lossy(std::string_view cp932) {
  std::string out;
  if (Cp932ToUtf8(cp932, out)) return out;
  // Convert character by character so one bad character does not hide the rest.
  std::string result;
  for (size_t i = 0; i < cp932.size();) {
    size_t len = (IsLeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) ? 2 : 1;
    std::string piece;
    if (Cp932ToUtf8(cp932.substr(i, len), piece))
      result += piece;
    else
      result += "\xEF\xBF\xBD";
    i += len;
  }
  return result;
}

}  // namespace platform::text
