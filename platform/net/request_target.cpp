/*
 * Turns a request path into the real path of a regular file, and finds the set of courses such
 * paths may lead into. ResolveServedSite builds that set by following jumps from the played course
 * and stamps each course file; CourseFilesChanged compares those stamps with the disk later.
 * MapRequestTarget checks a target in stages: length and control bytes, token, decoding of each
 * segment, choice of course, and last the real path on disk. The text checks alone do not decide,
 * because a link can lead elsewhere; the real path must lie below the real folder of its course.
 */
#include "platform/net/request_target.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    // The lead byte gives the number of bytes that follow, the smallest code point that needs this
    // length, and the top bits of the value. 0xC0 and 0xC1 are left out since they could only
    // start overlong forms.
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
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (s.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // E0 80 80 yields 0, below the minimum 0x800, and is overlong; ED A0 80 yields 0xD800, a
    // surrogate.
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
    // The "%" and two digits need three bytes; "%4" at the end leaves two and is refused.
    if (raw.size() - i < 3) return 400;
    const int hi = HexValue(raw[i + 1]);
    const int lo = HexValue(raw[i + 2]);
    if (hi < 0 || lo < 0) return 400;
    // Decoding happens once: "%252e" becomes the name "%2e" and is not decoded again.
    decoded += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  // Tested after decoding, so that "%2e%2e" is caught like "..".
  if (decoded == "." || decoded == "..") return 400;
  for (char ch : decoded) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // The loop above saw only raw bytes; this one catches what an escape produced, such as "%00"
    // or "%2F".
    if (IsControl(c)) return 400;
    switch (c) {
      case '/': case '\\': case '<': case '>': case ':': case '"': case '|': case '?': case '*':
        return 400;
      default:
        break;
    }
  }
  if (!IsValidUtf8(decoded)) return 400;
  // The name is well formed but no course file can bear it, hence 404 and not 400.
  if (!text::Utf8ToCp932(decoded, name)) return 404;
  return 0;
}

// Follows every link and fails when the path does not exist. realpath allocates the result, which
// is freed here once copied.
bool RealPath(const std::string& native, std::string& real) {
  char* resolved = ::realpath(native.c_str(), nullptr);
  if (resolved == nullptr) return false;
  real = resolved;
  std::free(resolved);
  return true;
}

bool IsRealFolder(const std::string& real) {
  struct stat st {};
  return ::stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether a name of the path below `folder` (real paths both) starts with ".": a dot-file or
// dot-folder is never served, however a link reached it.
bool HasDotNameBelow(std::string_view path, std::string_view folder) {
  // Skips the folder and the slash after it; the root is its own slash. With folder "/srv/a" and
  // path "/srv/a/.x/b" the rest is ".x/b", which has a dot name. The caller must have checked that
  // the path lies below the folder.
  std::string_view rest = path.substr(folder == "/" ? 1 : folder.size() + 1);
  while (!rest.empty()) {
    if (rest.front() == '.') return true;
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return false;
}

// Resolves the course `name` beside the others in `parent`; false when it is no folder of its
// own or has no native form.
bool ResolveCourse(const std::string& parent, const std::string& name, ServedCourse& out) {
  if (name.empty() || name.front() == '.') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The trail byte of a double-byte character may equal "\", so it is skipped and not taken for
    // a separator.
    if (text::IsLeadByte(c)) {
      ++i;
    } else if (c == '\\' || c == '/' || c == ':' || IsControl(c)) {
      return false;
    }
  }
  // From here on a failure leaves `out` partly filled, so callers use it only after true.
  out.name = name;
  out.internal = parent + "\\" + name;
  if (!fs::ToNative(out.internal, out.native)) return false;
  return RealPath(out.native, out.real) && IsRealFolder(out.real);
}

}  // namespace

bool IsBelowRealFolder(std::string_view path, std::string_view folder) {
  if (folder == "/") return path.size() > 1 && path.front() == '/';
  // The slash test keeps a sibling with the same beginning out: "/srv/abc" starts with "/srv/a"
  // but has "b" where the slash must be.
  return path.size() > folder.size() + 1 && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

std::string RandomHex(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    // getrandom may deliver fewer bytes than asked for, so the loop goes on behind those already
    // there. On an error the part already read is dropped, never returned as a shorter value.
    const ssize_t n = ::getrandom(bytes.data() + got, count - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::string();
    }
    got += static_cast<std::size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * count);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    hex += kHex[b >> 4];
    hex += kHex[b & 0x0F];
  }
  return hex;
}

// Differences are gathered over the whole length instead of stopping at the first one. Only a
// different length returns early, so the time can tell the length but not the content.
bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

bool HasControlByte(std::string_view target) {
  for (char c : target) {
    if (IsControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  FileStamp stamp;
  // A missing file gives the default stamp. Two such stamps are equal, so a file that stays
  // missing is no change, while one that appears or vanishes is.
  if (::stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<unsigned long long>(st.st_dev);
  stamp.inode = static_cast<unsigned long long>(st.st_ino);
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.modified_sec = st.st_mtim.tv_sec;
  stamp.modified_nsec = st.st_mtim.tv_nsec;
  stamp.changed_sec = st.st_ctim.tv_sec;
  stamp.changed_nsec = st.st_ctim.tv_nsec;
  return stamp;
}

bool ResolveServedSite(const std::string& course_folder, const JumpReader& jumps, const std::string& token,
                       ServedSite& out) {
  // The course's name and the folder above it, split at the last separator outside double-byte
  // characters (a trail byte may be "\").
  const std::string& course = course_folder;
  const auto step = [&course](std::size_t i) {
    return text::IsLeadByte(static_cast<unsigned char>(course[i])) && i + 1 < course.size() ? 2 : 1;
  };
  const auto separator = [&course](std::size_t i) { return course[i] == '\\' || course[i] == '/'; };
  // `end` stops behind the last character that is no separator, and `last` is the final separator
  // before it. For "c:\x\crs\" they are 8 and 4, giving the parent "c:\x" and the name "crs".
  std::size_t end = 0;
  for (std::size_t i = 0; i < course.size(); i += step(i)) {
    if (!separator(i)) end = i + step(i);
  }
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < end; i += step(i)) {
    if (separator(i)) last = i;
  }
  if (last == std::string::npos) return false;
  ServedSite site;
  site.token = token;
  site.parent = course.substr(0, last);
  ServedCourse played;
  if (!ResolveCourse(site.parent, course.substr(last + 1, end - last - 1), played)) return false;
  // The played course is taken even without this file; only jump targets are required to have one.
  played.cap = played.native + "/course.cap";
  site.courses.push_back(std::move(played));
  // Breadth first from the played course: each course's jumps are read once, and a course already
  // served is not taken again, so jumps that loop end here too.
  for (std::size_t next = 0; next < site.courses.size(); ++next) {
    // Stamped before the read, so that a change while it reads is seen by the next request.
    site.courses[next].cap_stamp = StampOf(site.courses[next].cap);
    // Goes on instead of leaving the loop: at the bound the courses still waiting are not read for
    // jumps, but each needs its stamp for CourseFilesChanged.
    if (!jumps || site.courses.size() >= kMaxServedCourses) continue;
    const std::vector<std::string> targets = jumps(site.courses[next].internal);
    for (const std::string& name : targets) {
      if (site.courses.size() >= kMaxServedCourses) break;
      ServedCourse target;
      if (!ResolveCourse(site.parent, name, target)) continue;
      // Only a course: a folder with a course file of its own.
      std::string cap_native, cap_real;
      struct stat st {};
      // The course file must really lie in the target folder; a link to the course file of another
      // folder does not make this one a course.
      if (!fs::ToNative(target.internal + "\\course.cap", cap_native) || !RealPath(cap_native, cap_real) ||
          !IsBelowRealFolder(cap_real, target.real) || ::stat(cap_real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        continue;
      }
      bool known = false;
      // Compared by native path, since jumps may spell one folder's name in different case.
      for (const ServedCourse& served : site.courses) known = known || served.native == target.native;
      if (known) continue;
      target.cap = cap_native;
      site.courses.push_back(std::move(target));
    }
  }
  // Assigned only on success, so a failed call leaves the caller's earlier site as it was.
  out = std::move(site);
  return true;
}

bool CourseFilesChanged(const ServedSite& site) {
  for (const ServedCourse& course : site.courses) {
    if (!(StampOf(course.cap) == course.cap_stamp)) return true;
  }
  return false;
}

TargetMapping MapRequestTarget(std::string_view target, const ServedSite& site) {
  if (target.size() > kMaxTargetBytes) return Refuse(414);
  if (target.empty() || target.front() != '/') return Refuse(400);
  if (HasControlByte(target)) return Refuse(400);

  std::vector<std::string_view> segments;
  // Splits behind the leading slash: "/t/c/f" gives "t", "c" and "f". A trailing slash leaves an
  // empty last segment, which DecodeSegment refuses with 400.
  std::size_t start = 1;
  while (true) {
    const std::size_t slash = target.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? target.size() : slash;
    segments.push_back(target.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // Checked before any name is decoded, so a malformed name under a wrong token still gets 404.
  // Without the test for an empty token, the target "/" would match a site that has none.
  if (site.token.empty() || !SameSecret(segments.front(), site.token)) return Refuse(404);

  std::vector<std::string> names;
  for (std::size_t i = 1; i < segments.size(); ++i) {
    std::string name;
    if (int status = DecodeSegment(segments[i], name); status != 0) return Refuse(status);
    names.push_back(std::move(name));
  }
  // The token alone, or a course alone, names a folder, which is never listed.
  if (names.size() < 2) return Refuse(404);
  for (const std::string& name : names) {
    if (name.front() == '.') return Refuse(404);
  }

  std::string course_native;
  // Going through the native path lets the course be asked for in another case than its stored
  // name.
  if (!fs::ToNative(site.parent + "\\" + names[0], course_native)) return Refuse(404);
  const ServedCourse* course = nullptr;
  for (const ServedCourse& served : site.courses) {
    if (served.native == course_native) course = &served;
  }
  if (course == nullptr) return Refuse(404);

  std::string internal = course->internal;
  for (std::size_t i = 1; i < names.size(); ++i) {
    internal += '\\';
    internal += names[i];
  }
  std::string native;
  if (!fs::ToNative(internal, native)) return Refuse(404);
  std::string real;
  if (!RealPath(native, real)) return Refuse(404);
  // Both paths have their links resolved, so a link inside the course that points out of it fails
  // here, and one that points to a dot-file within it fails the second test.
  if (!IsBelowRealFolder(real, course->real) || HasDotNameBelow(real, course->real)) return Refuse(404);
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Refuse(404);
  // Gives the resolved path that was checked, not the one still containing links.
  return TargetMapping{200, real};
}

}  // namespace platform::net
