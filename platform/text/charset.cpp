#include "platform/text/charset.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One converter from a code page to UTF-32LE per code page, opened on first use and kept; iconv_t
// is not thread-safe, so every use holds the lock.
struct CodePageDecoder {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  std::mutex lock;
  explicit CodePageDecoder(const char* code_page) : cd(iconv_open("UTF-32LE", code_page)) {}
  ~CodePageDecoder() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

CodePageDecoder* DecoderFor(const char* code_page) {
  static std::mutex table_lock;
  static std::map<std::string, std::unique_ptr<CodePageDecoder>> table;
  std::lock_guard<std::mutex> guard(table_lock);
  auto& slot = table[code_page];
  if (!slot) slot = std::make_unique<CodePageDecoder>(code_page);
  return slot->cd == reinterpret_cast<iconv_t>(-1) ? nullptr : slot.get();
}

enum class Step { kDone, kIncomplete, kInvalid };

// Converts exactly `in` (one character's bytes) and flushes the converter, so that converters
// that hold a character back for composition (the Hebrew and Vietnamese code pages) give it out.
Step DecodeOne(iconv_t cd, std::string_view in, std::u32string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[64];
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1))
    return errno == EINVAL ? Step::kIncomplete : Step::kInvalid;
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) return Step::kInvalid;
  out.clear();
  for (const char* p = buffer; p + 4 <= dst; p += 4) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    out.push_back(static_cast<char32_t>(u[0] | u[1] << 8 | u[2] << 16 | static_cast<char32_t>(u[3]) << 24));
  }
  return out.empty() ? Step::kInvalid : Step::kDone;
}

void PutUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

const char* CharsetCodePage(int charset) {
  switch (charset) {
    case 0: return "CP1252";    // ANSI
    case 1: return "CP932";     // default: the system's code page
    case 2: return "CP1252";    // symbol: the bytes stand for themselves
    case 77: return "MACINTOSH";
    case 128: return "CP932";   // Shift_JIS
    case 129: return "CP949";   // Hangul
    case 130: return "JOHAB";
    case 134: return "CP936";   // GB2312
    case 136: return "CP950";   // Big5
    case 161: return "CP1253";  // Greek
    case 162: return "CP1254";  // Turkish
    case 163: return "CP1258";  // Vietnamese
    case 177: return "CP1255";  // Hebrew
    case 178: return "CP1256";  // Arabic
    case 186: return "CP1257";  // Baltic
    case 204: return "CP1251";  // Russian
    case 222: return "CP874";   // Thai
    case 238: return "CP1250";  // Eastern Europe
    case 255: return "CP932";   // OEM: the system's
    default: return nullptr;
  }
}

std::vector<CharsetChar> DecodeCharsetText(int charset, std::string_view bytes, std::size_t* cut) {
  std::vector<CharsetChar> chars;
  if (cut != nullptr) *cut = 0;
  const char* code_page = CharsetCodePage(charset);
  CodePageDecoder* decoder = code_page != nullptr ? DecoderFor(code_page) : nullptr;
  if (decoder == nullptr) {
    for (char b : bytes) {
      const auto c = static_cast<unsigned char>(b);
      chars.push_back({c < 0x80 ? char32_t{c} : kReplacement, 1});
    }
    return chars;
  }
  std::lock_guard<std::mutex> guard(decoder->lock);
  std::u32string decoded;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Characters of these code pages are one or two bytes long.
    Step step = DecodeOne(decoder->cd, bytes.substr(pos, 1), decoded);
    std::size_t length = 1;
    if (step == Step::kIncomplete) {
      if (pos + 1 >= bytes.size()) {
        if (cut != nullptr) {
          *cut = 1;
          break;
        }
        step = Step::kInvalid;
      } else {
        step = DecodeOne(decoder->cd, bytes.substr(pos, 2), decoded);
        length = 2;
        // A lead byte with a byte that cannot follow it: the lead alone is bad, the next byte
        // starts afresh.
        if (step != Step::kDone) length = 1;
      }
    }
    if (step == Step::kDone) {
      for (std::size_t k = 0; k < decoded.size(); ++k) chars.push_back({decoded[k], k == 0 ? length : 0});
    } else {
      chars.push_back({kReplacement, 1});
    }
    pos += length;
  }
  return chars;
}

std::string CharsToUtf8(const std::vector<CharsetChar>& chars) {
  std::string out;
  for (const CharsetChar& c : chars) PutUtf8(out, c.code);
  return out;
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (b >= 0xC2 && b <= 0xDF) length = 2, code = b & 0x1F, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) length = 3, code = b & 0x0F, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) length = 4, code = b & 0x07, least = 0x10000;
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      code = code << 6 | (c & 0x3F);
    }
    if (valid && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      PutUtf8(out, kReplacement);
      ++i;
    }
  }
  return out;
}

}  // namespace platform::text
