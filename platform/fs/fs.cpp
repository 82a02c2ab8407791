#include "platform/fs/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/text/cp932.h"

namespace platform::fs {

bool ToNative(const std::string& path, std::string& native) {
  std::string slashed;
  slashed.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (text::IsLeadByte(c) && i + 1 < path.size()) {
      slashed += path[i];
      slashed += path[++i];
    } else {
      slashed += (c == '\\') ? '/' : path[i];
    }
  }
  return text::Cp932ToUtf8(slashed, native);
}

bool FromNative(const std::string& native, std::string& path) {
  std::string cp932;
  if (!text::Utf8ToCp932(native, cp932)) return false;
  path.clear();
  path.reserve(cp932.size());
  for (size_t i = 0; i < cp932.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(cp932[i]);
    if (text::IsLeadByte(c) && i + 1 < cp932.size()) {
      path += cp932[i];
      path += cp932[++i];
    } else {
      path += (c == '/') ? '\\' : cp932[i];
    }
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::string native;
  if (!ToNative(path, native)) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  bytes = s.str();
  return true;
}

bool SaveFileAtomically(const std::string& path, const std::string& bytes) {
  std::string native;
  if (!ToNative(path, native)) return false;
  std::string temp = native + ".vtsave-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  // Keep the rights of the file we replace; a new file gets the usual rights.
  struct stat st {};
  mode_t mode = (stat(native.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
  if (ok && fchmod(fd, mode) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), native.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool PathExists(const std::string& path) {
  std::string native;
  struct stat st {};
  return ToNative(path, native) && stat(native.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  std::string native;
  struct stat st {};
  return ToNative(path, native) && stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform::fs
