#include "platform/net/page_server.h"

#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <arpa/inet.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>

#include "platform/dynlib/library.h"
#include "platform/net/request_target.h"

namespace platform::net {

namespace {

// The server's library is opened by the first Start, not at the program's start-up: most runs
// never serve a page. The file of the major version whose interface the header describes.
constexpr const char kServerLibrary[] = "libmicrohttpd.so.12";

// The library's functions that are called, looked up once; all stay null when the library or any
// of them is missing, and Start then serves nothing.
struct ServerLibrary {
  decltype(&::MHD_create_response_from_buffer) create_response_from_buffer = nullptr;
  decltype(&::MHD_add_response_header) add_response_header = nullptr;
  decltype(&::MHD_queue_response) queue_response = nullptr;
  decltype(&::MHD_destroy_response) destroy_response = nullptr;
  decltype(&::MHD_lookup_connection_value) lookup_connection_value = nullptr;
  decltype(&::MHD_create_response_from_fd64) create_response_from_fd64 = nullptr;
  decltype(&::MHD_get_connection_info) get_connection_info = nullptr;
  decltype(&::MHD_get_timeout) get_timeout = nullptr;
  decltype(&::MHD_run) run = nullptr;
  decltype(&::MHD_start_daemon) start_daemon = nullptr;
  decltype(&::MHD_stop_daemon) stop_daemon = nullptr;
  decltype(&::MHD_get_daemon_info) get_daemon_info = nullptr;
};

const ServerLibrary& Mhd() {
  using platform::dynlib::Bind;
  return platform::dynlib::CallsOnce<ServerLibrary>(kServerLibrary, [](platform::dynlib::Library& library, ServerLibrary& found) {
    return Bind(library, "MHD_create_response_from_buffer", found.create_response_from_buffer) &&
           Bind(library, "MHD_add_response_header", found.add_response_header) &&
           Bind(library, "MHD_queue_response", found.queue_response) &&
           Bind(library, "MHD_destroy_response", found.destroy_response) &&
           Bind(library, "MHD_lookup_connection_value", found.lookup_connection_value) &&
           Bind(library, "MHD_create_response_from_fd64", found.create_response_from_fd64) &&
           Bind(library, "MHD_get_connection_info", found.get_connection_info) &&
           Bind(library, "MHD_get_timeout", found.get_timeout) &&
           Bind(library, "MHD_run", found.run) &&
           Bind(library, "MHD_start_daemon", found.start_daemon) &&
           Bind(library, "MHD_stop_daemon", found.stop_daemon) &&
           Bind(library, "MHD_get_daemon_info", found.get_daemon_info);
  });
}

}  // namespace

using Clock = std::chrono::steady_clock;

// A connection while it waits for a request's headers: since when, and its socket.
struct AwaitedHeaders {
  Clock::time_point since;
  int fd = -1;
  bool cut = false;
};

// What the serving thread reads: fixed before the daemon starts, but for the port. The daemon
// runs without a thread of its own: the serving thread polls its sockets and runs it, so every
// callback, and `awaiting`, belong to that thread (and to Stop once the thread has ended).
struct PageServerState {
  ServedFolder folder;
  // 0 until the daemon has told its port; the serving thread reads it for the Host check.
  std::atomic<int> port{0};
  MHD_Daemon* mhd = nullptr;
  int epoll_fd = -1;
  // Written by Stop to wake the serving thread at once, whatever the daemon is waiting for.
  int wake_fd = -1;
  std::thread thread;
  // The connections whose next request's headers have not all arrived yet.
  std::map<MHD_Connection*, AwaitedHeaders> awaiting;
};

namespace {

// Well above the handful of connections a browser opens to one server, so that a few clients
// that hold connections cannot shut the player out.
constexpr unsigned kConnectionLimit = 128;
// A connection that sends nothing for this long is closed.
constexpr unsigned kConnectionTimeoutSeconds = 10;
// A request's headers must be complete this long after the connection opened (or its previous
// answer went out): a client that sends a byte now and then cannot hold a connection forever.
constexpr auto kHeaderTimeout = std::chrono::seconds(5);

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
  MHD_Response* response = Mhd().create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  Mhd().add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=us-ascii");
  Mhd().add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  if (status == 405) Mhd().add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
  const MHD_Result result = Mhd().queue_response(connection, status, response);
  Mhd().destroy_response(response);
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
  daemon->awaiting.erase(connection);
  if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0) {
    return QueueRefusal(connection, 405);
  }
  const int port = daemon->port.load();
  if (port == 0) return QueueRefusal(connection, 503);
  const char* host = Mhd().lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST);
  if (host == nullptr || std::string(host) != "127.0.0.1:" + std::to_string(port)) {
    return QueueRefusal(connection, 400);
  }
  const TargetMapping mapping = MapRequestTarget(url, daemon->folder);
  if (mapping.status != 200) return QueueRefusal(connection, static_cast<unsigned>(mapping.status));

  struct stat st {};
  const int fd = OpenInsideFolder(mapping.real_path, daemon->folder.real, st);
  if (fd < 0) return QueueRefusal(connection, 403);
  MHD_Response* response = Mhd().create_response_from_fd64(static_cast<std::uint64_t>(st.st_size), fd);
  if (response == nullptr) {
    ::close(fd);
    return QueueRefusal(connection, 500);
  }
  Mhd().add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, ContentTypeOf(mapping.real_path).c_str());
  Mhd().add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  Mhd().add_response_header(response, "X-Content-Type-Options", "nosniff");
  const MHD_Result result = Mhd().queue_response(connection, MHD_HTTP_OK, response);
  Mhd().destroy_response(response);
  return result;
}

// A connection starts waiting for headers when it opens and again after each answer.
void OnConnection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
  auto* daemon = static_cast<PageServerState*>(cls);
  if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
    daemon->awaiting.erase(connection);
    return;
  }
  const MHD_ConnectionInfo* info = Mhd().get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  daemon->awaiting[connection] = AwaitedHeaders{Clock::now(), info != nullptr ? info->connect_fd : -1, false};
}

void OnRequestCompleted(void* cls, MHD_Connection* connection, void**, MHD_RequestTerminationCode code) {
  auto* daemon = static_cast<PageServerState*>(cls);
  if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK) return;
  const MHD_ConnectionInfo* info = Mhd().get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  daemon->awaiting[connection] = AwaitedHeaders{Clock::now(), info != nullptr ? info->connect_fd : -1, false};
}

// Shuts the socket of every connection whose headers are overdue; the daemon then sees the
// connection end and closes it. Runs on the serving thread between two runs of the daemon, so
// every socket named here is still the connection's own. Returns how long until the next one
// falls due, in milliseconds, or -1 when none waits.
int CutOverdueHeaders(PageServerState& daemon) {
  const Clock::time_point now = Clock::now();
  int next = -1;
  for (auto& [connection, awaited] : daemon.awaiting) {
    if (awaited.cut || awaited.fd < 0) continue;
    const Clock::time_point due = awaited.since + kHeaderTimeout;
    if (due <= now) {
      ::shutdown(awaited.fd, SHUT_RDWR);
      awaited.cut = true;
      continue;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    if (next < 0 || wait < next) next = static_cast<int>(wait);
  }
  return next;
}

// The serving thread: waits for the daemon's sockets, its next timeout, the next header deadline
// or Stop's signal, whichever comes first.
void Serve(PageServerState* daemon) {
  while (true) {
    int timeout = CutOverdueHeaders(*daemon);
    MHD_UNSIGNED_LONG_LONG mhd_timeout = 0;
    if (Mhd().get_timeout(daemon->mhd, &mhd_timeout) == MHD_YES) {
      const int capped = mhd_timeout > 60000 ? 60000 : static_cast<int>(mhd_timeout);
      if (timeout < 0 || capped < timeout) timeout = capped;
    }
    pollfd fds[2] = {{daemon->epoll_fd, POLLIN, 0}, {daemon->wake_fd, POLLIN, 0}};
    const int n = ::poll(fds, 2, timeout);
    if (n < 0 && errno != EINTR) break;
    if (fds[1].revents != 0) break;
    Mhd().run(daemon->mhd);
  }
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
  if (Mhd().start_daemon == nullptr) return std::string();
  const std::string token = NewToken();
  if (token.empty()) return std::string();
  auto daemon = std::make_unique<PageServerState>();
  if (!ResolveServedFolder(folder, token, daemon->folder)) return std::string();

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  daemon->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (daemon->wake_fd < 0) return std::string();
  daemon->mhd = Mhd().start_daemon(
      MHD_USE_EPOLL, 0, nullptr, nullptr, &Answer, daemon.get(),
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address),
      MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit,
      MHD_OPTION_CONNECTION_TIMEOUT, kConnectionTimeoutSeconds,
      MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, daemon.get(),
      MHD_OPTION_NOTIFY_COMPLETED, &OnRequestCompleted, daemon.get(),
      MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr,
      MHD_OPTION_END);
  const auto give_up = [&daemon]() {
    if (daemon->mhd != nullptr) Mhd().stop_daemon(daemon->mhd);
    ::close(daemon->wake_fd);
    return std::string();
  };
  if (daemon->mhd == nullptr) return give_up();
  const MHD_DaemonInfo* port = Mhd().get_daemon_info(daemon->mhd, MHD_DAEMON_INFO_BIND_PORT);
  const MHD_DaemonInfo* epoll = Mhd().get_daemon_info(daemon->mhd, MHD_DAEMON_INFO_EPOLL_FD);
  if (port == nullptr || port->port == 0 || epoll == nullptr || epoll->epoll_fd < 0) return give_up();
  daemon->epoll_fd = epoll->epoll_fd;
  daemon->port.store(port->port);
  try {
    daemon->thread = std::thread(&Serve, daemon.get());
  } catch (const std::system_error&) {
    return give_up();
  }
  daemon_ = std::move(daemon);
  return "http://127.0.0.1:" + std::to_string(daemon_->port.load()) + "/" + token + "/";
}

void PageServer::Stop() {
  if (daemon_ == nullptr) return;
  const std::uint64_t one = 1;
  while (::write(daemon_->wake_fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
  daemon_->thread.join();
  // The serving thread has ended: closing the connections runs their callbacks here.
  Mhd().stop_daemon(daemon_->mhd);
  ::close(daemon_->wake_fd);
  daemon_.reset();
}

bool PageServer::IsRunning() const { return daemon_ != nullptr; }

int PageServer::GetPort() const { return daemon_ != nullptr ? daemon_->port.load() : 0; }

}  // namespace platform::net
