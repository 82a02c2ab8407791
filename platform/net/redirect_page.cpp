/*
 * Writes an HTML page that forwards a browser to an address, and tracks it on disk until it is
 * removed. Write picks a folder, creates the file relative to an open folder descriptor, fills it
 * with the text from RedirectPageText and records its paths only once everything has succeeded.
 * Remove works from the recorded native path, and both the next Write and the destructor go
 * through it, so an object tracks at most one page at a time.
 */
#include "platform/net/redirect_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/fs/fs.h"
#include "platform/net/request_target.h"

namespace platform::net {
namespace {

// A folder of this user's that nobody else may enter, not reached through a link at its end.
bool IsPrivateFolder(const std::string& native) {
  struct stat st {};
  return !native.empty() && native.front() == '/' && ::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// A random file name for the page; "" when the system gives no random bytes.
std::string NewPageName() {
  const std::string random = RandomHex(12);
  return random.empty() ? std::string() : "veltrin-run-" + random + ".html";
}

// Repeats write until all bytes are out, since one call may take only part of them; a call
// interrupted by a signal is tried again.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string PrivateRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string native = runtime != nullptr ? runtime : "";
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  // The trailing slashes had to go first: lstat on a path ending in "/" follows a link there, and
  // the link test would see its target instead.
  return IsPrivateFolder(native) ? native : std::string();
}

std::string RedirectPageText(const std::string& address) {
  std::string escaped;
  // One pass over the input, so the "&" of a reference just added is not escaped a second time.
  for (char c : address) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      case '\\': escaped += "&#92;"; break;
      default: escaped += c; break;
    }
  }
  return "<!DOCTYPE html>\n<html><head><meta charset=\"us-ascii\">\n"
         "<meta http-equiv=\"refresh\" content=\"0;url=" + escaped + "\">\n"
         "<title>Veltrin</title></head>\n<body>\n"
         "<script>window.location.replace(\"" + escaped + "\");</script>\n"
         "<p><a href=\"" + escaped + "\">" + escaped + "</a></p>\n</body></html>\n";
}

RedirectPage::~RedirectPage() { Remove(); }

std::string RedirectPage::Write(const std::string& address, const std::string& fallback_folder) {
  Remove();
  std::string folder = PrivateRuntimeFolder();
  if (folder.empty()) {
    if (!fs::ToNative(fallback_folder, folder) || folder.empty()) return std::string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  }
  // The descriptor pins the folder: openat and unlinkat below act on this one even if its path is
  // renamed meanwhile. A link as the last name makes the open fail.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return std::string();
  const std::string name = NewPageName();
  const int fd = name.empty() ? -1
                              : ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    ::close(dir);
    return std::string();
  }
  // The mode asked for at creation is narrowed by the umask; make it exactly this user's.
  const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, RedirectPageText(address));
  // Some file systems report a failed write only at close, so its result counts too.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlinkat(dir, name.c_str(), 0);
    ::close(dir);
    return std::string();
  }
  ::close(dir);
  const std::string native = folder + "/" + name;
  std::string path;
  if (!fs::FromNative(native, path)) {
    ::unlink(native.c_str());
    return std::string();
  }
  // Set only now, so that Remove never unlinks a file this object did not create.
  native_ = native;
  path_ = path;
  return path_;
}

void RedirectPage::Remove() {
  if (!native_.empty()) ::unlink(native_.c_str());
  native_.clear();
  path_.clear();
}

}  // namespace platform::net
