#include "platform/net/request_target.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace platform::net {
namespace {

constexpr TargetMapping Refuse(int status) { return TargetMapping{status, {}}; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (s.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Decodes one segment; 0 when it is a valid name (then `name` holds it in CP932), else the status.
int DecodeSegment(std::string_view raw, std::string& name) {
  if (raw.empty()) return 400;
  std::string decoded;
  decoded.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (IsControl(c) || c == '\\') return 400;
    if (c != '%') {
      decoded += static_cast<char>(c);
      continue;
    }
    if (raw.size() - i < 3) return 400;
    const int hi = HexValue(raw[i + 1]);
    const int lo = HexValue(raw[i + 2]);
    if (hi < 0 || lo < 0) return 400;
    decoded += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  if (decoded == "." || decoded == "..") return 400;
  for (char ch : decoded) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsControl(c)) return 400;
    switch (c) {
      case '/': case '\\': case '<': case '>': case ':': case '"': case '|': case '?': case '*':
        return 400;
      default:
        break;
    }
  }
  if (!IsValidUtf8(decoded)) return 400;
  if (!text::Utf8ToCp932(decoded, name)) return 404;
  return 0;
}

bool RealPath(const std::string& native, std::string& real) {
  char* resolved = ::realpath(native.c_str(), nullptr);
  if (resolved == nullptr) return false;
  real = resolved;
  std::free(resolved);
  return true;
}

}  // namespace

bool IsBelowRealFolder(std::string_view path, std::string_view folder) {
  if (folder == "/") return path.size() > 1 && path.front() == '/';
  return path.size() > folder.size() + 1 && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

namespace {

// True when the text's last character is a single-byte "\", stepping over double-byte characters.
bool EndsInSeparator(const std::string& text) {
  bool separator = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = text::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    separator = size == 1 && text[i] == '\\';
    i += size;
  }
  return separator;
}

}  // namespace

bool ResolveServedFolder(const std::string& folder, const std::string& token, ServedFolder& out) {
  std::string native;
  if (!fs::ToNative(folder, native)) return false;
  std::string real;
  if (!RealPath(native, real)) return false;
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::string internal;
  if (!fs::FromNative(real, internal)) return false;
  // Only separators of their own go: a last 0x5C may be the trail byte of "表".
  while (internal.size() > 1 && EndsInSeparator(internal)) internal.pop_back();
  out.internal = internal == "\\" ? std::string() : internal;
  out.real = real;
  out.token = token;
  return true;
}

TargetMapping MapRequestTarget(std::string_view target, const ServedFolder& folder) {
  if (target.size() > kMaxTargetBytes) return Refuse(414);
  if (target.empty() || target.front() != '/') return Refuse(400);

  std::vector<std::string_view> segments;
  std::size_t start = 1;
  while (true) {
    const std::size_t slash = target.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? target.size() : slash;
    segments.push_back(target.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (folder.token.empty() || segments.front() != folder.token) return Refuse(404);
  // The token alone names the folder, which is never listed.
  if (segments.size() == 1) return Refuse(403);

  std::string internal = folder.internal;
  for (std::size_t i = 1; i < segments.size(); ++i) {
    std::string name;
    if (int status = DecodeSegment(segments[i], name); status != 0) return Refuse(status);
    internal += '\\';
    internal += name;
  }

  std::string native;
  if (!fs::ToNative(internal, native)) return Refuse(404);
  std::string real;
  if (!RealPath(native, real)) return Refuse(404);
  if (!IsBelowRealFolder(real, folder.real)) return Refuse(403);
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) return Refuse(404);
  if (!S_ISREG(st.st_mode)) return Refuse(403);
  return TargetMapping{200, real};
}

}  // namespace platform::net
