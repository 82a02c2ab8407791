#include "platform/net/page_server.h"

#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <arpa/inet.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/net/request_target.h"

namespace platform::net {

// What the serving thread reads: fixed before the daemon starts, but for the port.
struct PageServerState {
  ServedFolder folder;
  // 0 until the daemon has told its port; the serving thread reads it for the Host check.
  std::atomic<int> port{0};
  MHD_Daemon* mhd = nullptr;
};

namespace {

constexpr unsigned kConnectionLimit = 16;
constexpr unsigned kConnectionTimeoutSeconds = 10;

// 128 random bits as 32 hexadecimal digits; "" when the system gives no random bytes.
std::string NewToken() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::string();
    }
    got += static_cast<std::size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 0x0F];
  }
  return token;
}

// The server decodes nothing itself: the mapper sees the raw target and decides what each escape
// may stand for.
size_t KeepEscapes(void*, MHD_Connection*, char* s) { return std::strlen(s); }

const char* ReasonOf(unsigned status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 414: return "URI Too Long";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

MHD_Result QueueRefusal(MHD_Connection* connection, unsigned status) {
  static thread_local std::string body;
  body = std::to_string(status) + " " + ReasonOf(status) + "\n";
  MHD_Response* response = MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=us-ascii");
  MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  if (status == 405) MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
  const MHD_Result result = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return result;
}

// Opens the mapped file without following a last link and checks what was really opened: a
// link swapped in after the mapping cannot lead out of the folder. -1 when refused.
int OpenInsideFolder(const std::string& real_path, const std::string& folder_real, struct stat& st) {
  const int fd = ::open(real_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return -1;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  std::string opened(4096, '\0');
  const ssize_t n = ::readlink(link, opened.data(), opened.size());
  bool ok = n > 0 && static_cast<std::size_t>(n) < opened.size();
  if (ok) {
    opened.resize(static_cast<std::size_t>(n));
    ok = IsBelowRealFolder(opened, folder_real) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  }
  if (!ok) {
    ::close(fd);
    return -1;
  }
  return fd;
}

MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char*, size_t*, void**) {
  auto* daemon = static_cast<PageServerState*>(cls);
  if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0) {
    return QueueRefusal(connection, 405);
  }
  const int port = daemon->port.load();
  if (port == 0) return QueueRefusal(connection, 503);
  const char* host = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST);
  if (host == nullptr || std::string(host) != "127.0.0.1:" + std::to_string(port)) {
    return QueueRefusal(connection, 400);
  }
  const TargetMapping mapping = MapRequestTarget(url, daemon->folder);
  if (mapping.status != 200) return QueueRefusal(connection, static_cast<unsigned>(mapping.status));

  struct stat st {};
  const int fd = OpenInsideFolder(mapping.real_path, daemon->folder.real, st);
  if (fd < 0) return QueueRefusal(connection, 403);
  MHD_Response* response = MHD_create_response_from_fd64(static_cast<std::uint64_t>(st.st_size), fd);
  if (response == nullptr) {
    ::close(fd);
    return QueueRefusal(connection, 500);
  }
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, ContentTypeOf(mapping.real_path).c_str());
  MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  const MHD_Result result = MHD_queue_response(connection, MHD_HTTP_OK, response);
  MHD_destroy_response(response);
  return result;
}

}  // namespace

std::string ContentTypeOf(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "application/octet-stream";
  std::string ext = file_name.substr(dot + 1);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  static const struct {
    const char* ext;
    const char* type;
  } kTypes[] = {
      {"html", "text/html; charset=Shift_JIS"},
      {"htm", "text/html; charset=Shift_JIS"},
      {"js", "text/javascript; charset=Shift_JIS"},
      {"css", "text/css; charset=Shift_JIS"},
      {"txt", "text/plain; charset=Shift_JIS"},
      {"gif", "image/gif"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"bmp", "image/bmp"},
      {"wav", "audio/wav"},
      {"mp3", "audio/mpeg"},
      {"mp4", "video/mp4"},
      {"jar", "application/java-archive"},
  };
  for (const auto& row : kTypes) {
    if (ext == row.ext) return row.type;
  }
  return "application/octet-stream";
}

PageServer::PageServer() = default;

PageServer::~PageServer() { Stop(); }

std::string PageServer::Start(const std::string& folder) {
  Stop();
  const std::string token = NewToken();
  if (token.empty()) return std::string();
  auto daemon = std::make_unique<PageServerState>();
  if (!ResolveServedFolder(folder, token, daemon->folder)) return std::string();

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  daemon->mhd = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO, 0, nullptr, nullptr, &Answer, daemon.get(),
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address),
      MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit,
      MHD_OPTION_CONNECTION_TIMEOUT, kConnectionTimeoutSeconds,
      MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr,
      MHD_OPTION_END);
  if (daemon->mhd == nullptr) return std::string();
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon->mhd, MHD_DAEMON_INFO_BIND_PORT);
  if (info == nullptr || info->port == 0) {
    MHD_stop_daemon(daemon->mhd);
    return std::string();
  }
  daemon->port.store(info->port);
  daemon_ = std::move(daemon);
  return "http://127.0.0.1:" + std::to_string(daemon_->port.load()) + "/" + token + "/";
}

void PageServer::Stop() {
  if (daemon_ == nullptr) return;
  MHD_stop_daemon(daemon_->mhd);
  daemon_.reset();
}

bool PageServer::IsRunning() const { return daemon_ != nullptr; }

int PageServer::GetPort() const { return daemon_ != nullptr ? daemon_->port.load() : 0; }

}  // namespace platform::net
