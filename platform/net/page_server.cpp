#include "platform/net/page_server.h"

#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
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

// One open connection, as the serving thread keeps account of it.
struct TrackedConnection {
  int fd = -1;
  long client = -1;  // the user that owns the other end; -1 when the system did not say
  // While waiting for a request's head: by when it must be complete.
  bool awaiting = true;
  Clock::time_point due;
  // Closed by the server (its socket shut), and no longer counted.
  bool cut = false;
  // The request target as it came (before the query is split off), its length up to the first
  // zero byte, and whether it holds a control byte there.
  const char* raw_target = nullptr;
  std::size_t raw_length = 0;
  bool raw_control = false;
};

// What the serving thread reads and keeps: fixed before the daemon starts, but for the port, the
// served site and the connections. The daemon runs without a thread of its own: the serving
// thread polls its sockets and runs it, so every callback, `site` and `connections` belong to that
// thread (and to Stop once the thread has ended).
struct PageServerState {
  ServedSite site;
  std::string course;  // the played course (internal path)
  JumpReader jumps;
  PageServerLimits limits;
  std::atomic<bool> refresh{false};
  // 0 until the daemon has told its port; the serving thread reads it for the Host check.
  std::atomic<int> port{0};
  MHD_Daemon* mhd = nullptr;
  int epoll_fd = -1;
  // Written by Stop to wake the serving thread at once, whatever the daemon is waiting for.
  int wake_fd = -1;
  // Asks the system who owns the other end of a connection (sock_diag); -1 when not open.
  int diag_fd = -1;
  unsigned diag_sequence = 0;
  std::thread thread;
  std::map<MHD_Connection*, TrackedConnection> connections;
  // Open connections (not cut) in all and by client.
  unsigned live = 0;
  std::map<long, unsigned> by_client;
  // The client of the connection last let in by the accept check, by its address.
  sockaddr_in pending_address{};
  long pending_client = -1;
};

namespace {

// Closes nothing slower than a connection that sends nothing: backstop for answers that a client
// does not read.
constexpr unsigned kConnectionTimeoutSeconds = 10;

// 128 random bits as 32 hexadecimal digits; "" when the system gives no random bytes.
std::string NewToken() { return RandomHex(16); }

// The user that owns the socket at `from` connected to `to` (both on this machine), asked of the
// kernel's socket table; -1 when it does not say.
long OwnerOf(int diag_fd, unsigned& sequence, const sockaddr_in& from, const sockaddr_in& to) {
  if (diag_fd < 0) return -1;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.header.nlmsg_seq = ++sequence;
  message.request.sdiag_family = AF_INET;
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = ~0u;
  message.request.id.idiag_sport = from.sin_port;
  message.request.id.idiag_dport = to.sin_port;
  message.request.id.idiag_src[0] = from.sin_addr.s_addr;
  message.request.id.idiag_dst[0] = to.sin_addr.s_addr;
  message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(diag_fd, &message, sizeof message, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0) {
    return -1;
  }
  // An answer to an earlier question that came too late is passed over.
  alignas(nlmsghdr) char answer[8192];
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t n = ::recv(diag_fd, answer, sizeof answer, 0);
    if (n <= 0) return -1;
    // The walk of NLMSG_OK and NLMSG_NEXT, in unsigned sizes: each message whole inside the answer.
    const auto size = static_cast<std::size_t>(n);
    for (std::size_t at = 0; at + sizeof(nlmsghdr) <= size;) {
      const auto* h = reinterpret_cast<const nlmsghdr*>(answer + at);
      if (h->nlmsg_len < sizeof(nlmsghdr) || h->nlmsg_len > size - at) break;
      at += NLMSG_ALIGN(h->nlmsg_len);
      if (h->nlmsg_seq != sequence) continue;
      if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) return -1;
      return static_cast<long>(static_cast<const inet_diag_msg*>(NLMSG_DATA(h))->idiag_uid);
    }
  }
  return -1;
}

// The server decodes nothing itself: the mapper sees the raw target and decides what each escape
// may stand for.
size_t KeepEscapes(void*, MHD_Connection*, char* s) { return std::strlen(s); }

const char* ReasonOf(unsigned status) {
  switch (status) {
    case 400: return "Bad Request";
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
// link swapped in after the mapping cannot lead out of the course. -1 when refused.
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

// The course folder of a mapped file.
const ServedCourse* CourseOf(const ServedSite& site, const std::string& real_path) {
  for (const ServedCourse& course : site.courses) {
    if (IsBelowRealFolder(real_path, course.real)) return &course;
  }
  return nullptr;
}

// Reads the jumps again when asked to or when the course file of a served course changed since its
// last read. A course that can no longer be resolved keeps what was served.
void RefreshSite(PageServerState& daemon) {
  if (!daemon.refresh.exchange(false) && !CourseFilesChanged(daemon.site)) return;
  ServedSite site;
  if (ResolveServedSite(daemon.course, daemon.jumps, daemon.site.token, site)) daemon.site = std::move(site);
}

// Closes a connection: its socket is shut, and the daemon closes it when it next looks at it.
void Cut(PageServerState& daemon, TrackedConnection& tracked) {
  if (tracked.cut) return;
  if (tracked.fd >= 0) ::shutdown(tracked.fd, SHUT_RDWR);
  tracked.cut = true;
  --daemon.live;
  if (--daemon.by_client[tracked.client] == 0) daemon.by_client.erase(tracked.client);
}

// Cuts the connection of `client` (any client when -2) that has waited longest for its head,
// sparing `spared`; false when none waits.
bool CutOldestWaiting(PageServerState& daemon, long client, MHD_Connection* spared) {
  TrackedConnection* oldest = nullptr;
  for (auto& [connection, tracked] : daemon.connections) {
    if (connection == spared || tracked.cut || !tracked.awaiting) continue;
    if (client != -2 && tracked.client != client) continue;
    if (oldest == nullptr || tracked.due < oldest->due) oldest = &tracked;
  }
  if (oldest == nullptr) return false;
  Cut(daemon, *oldest);
  return true;
}

// Holds the bounds after `connection` of `client` opened: over the client's own bound its oldest
// waiting connection goes, over the bound of all that of the client holding most.
void HoldBounds(PageServerState& daemon, MHD_Connection* connection, TrackedConnection& tracked) {
  while (!tracked.cut && daemon.by_client[tracked.client] > daemon.limits.per_client) {
    if (!CutOldestWaiting(daemon, tracked.client, connection)) Cut(daemon, tracked);
  }
  while (!tracked.cut && daemon.live > daemon.limits.connections) {
    long most = tracked.client;
    for (const auto& [client, count] : daemon.by_client) {
      if (count > daemon.by_client[most]) most = client;
    }
    if (!CutOldestWaiting(daemon, most, connection) && !CutOldestWaiting(daemon, -2, connection)) Cut(daemon, tracked);
  }
}

// Lets every connection in (the bounds are held once it is open) and notes whose it is.
MHD_Result AcceptConnection(void* cls, const sockaddr* address, socklen_t length) {
  auto* daemon = static_cast<PageServerState*>(cls);
  daemon->pending_client = -1;
  daemon->pending_address = sockaddr_in{};
  if (address == nullptr || length < sizeof(sockaddr_in) || address->sa_family != AF_INET) return MHD_YES;
  std::memcpy(&daemon->pending_address, address, sizeof(sockaddr_in));
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<std::uint16_t>(daemon->port.load()));
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  daemon->pending_client = OwnerOf(daemon->diag_fd, daemon->diag_sequence, daemon->pending_address, local);
  return MHD_YES;
}

void OnConnection(void* cls, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode code) {
  auto* daemon = static_cast<PageServerState*>(cls);
  if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
    const auto it = daemon->connections.find(connection);
    if (it == daemon->connections.end()) return;
    Cut(*daemon, it->second);
    daemon->connections.erase(it);
    return;
  }
  TrackedConnection tracked;
  const MHD_ConnectionInfo* fd = Mhd().get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  tracked.fd = fd != nullptr ? fd->connect_fd : -1;
  const MHD_ConnectionInfo* peer = Mhd().get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  const auto* from = peer != nullptr ? reinterpret_cast<const sockaddr_in*>(peer->client_addr) : nullptr;
  if (from != nullptr && from->sin_family == AF_INET && from->sin_port == daemon->pending_address.sin_port &&
      from->sin_addr.s_addr == daemon->pending_address.sin_addr.s_addr) {
    tracked.client = daemon->pending_client;
  }
  tracked.due = Clock::now() + daemon->limits.head_timeout;
  TrackedConnection& kept = daemon->connections[connection] = tracked;
  ++daemon->live;
  ++daemon->by_client[kept.client];
  HoldBounds(*daemon, connection, kept);
}

// The request target as it arrived, before the daemon splits the query off: a zero byte in it
// would end it early for everything after, so its length is kept to compare with where the
// request line goes on.
void* NoteTarget(void* cls, const char* uri, MHD_Connection* connection) {
  auto* daemon = static_cast<PageServerState*>(cls);
  const auto it = daemon->connections.find(connection);
  if (it == daemon->connections.end() || uri == nullptr) return nullptr;
  it->second.raw_target = uri;
  it->second.raw_length = std::strlen(uri);
  it->second.raw_control = HasControlByte(std::string_view(uri, it->second.raw_length));
  return nullptr;
}

// Whether the target reached the daemon whole: without control bytes, and ending where the
// request line's version begins (one blank after it), so that no zero byte cut it short.
bool TargetIsWhole(const TrackedConnection& tracked, const char* url, const char* version) {
  if (tracked.raw_target == nullptr || tracked.raw_control || url != tracked.raw_target || version == nullptr) {
    return false;
  }
  return tracked.raw_target + tracked.raw_length + 1 == version;
}

MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url, const char* method, const char* version,
                  const char*, size_t*, void**) {
  auto* daemon = static_cast<PageServerState*>(cls);
  const auto it = daemon->connections.find(connection);
  if (it == daemon->connections.end()) return QueueRefusal(connection, 500);
  TrackedConnection& tracked = it->second;
  tracked.awaiting = false;
  const bool whole = TargetIsWhole(tracked, url, version);
  tracked.raw_target = nullptr;
  if (!whole) return QueueRefusal(connection, 400);
  if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0) {
    return QueueRefusal(connection, 405);
  }
  const int port = daemon->port.load();
  if (port == 0) return QueueRefusal(connection, 503);
  const char* host = Mhd().lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST);
  if (host == nullptr || std::string(host) != "127.0.0.1:" + std::to_string(port)) {
    return QueueRefusal(connection, 400);
  }
  RefreshSite(*daemon);
  const TargetMapping mapping = MapRequestTarget(url, daemon->site);
  if (mapping.status != 200) return QueueRefusal(connection, static_cast<unsigned>(mapping.status));
  const ServedCourse* course = CourseOf(daemon->site, mapping.real_path);
  struct stat st {};
  const int fd = course != nullptr ? OpenInsideFolder(mapping.real_path, course->real, st) : -1;
  if (fd < 0) return QueueRefusal(connection, 404);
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

// After an answer a kept-alive connection waits for its next head.
void OnRequestCompleted(void* cls, MHD_Connection* connection, void**, MHD_RequestTerminationCode code) {
  auto* daemon = static_cast<PageServerState*>(cls);
  if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK) return;
  const auto it = daemon->connections.find(connection);
  if (it == daemon->connections.end()) return;
  it->second.awaiting = true;
  it->second.due = Clock::now() + daemon->limits.idle_timeout;
  it->second.raw_target = nullptr;
}

// Shuts the socket of every connection whose head is overdue; the daemon then sees the
// connection end and closes it. Runs on the serving thread between two runs of the daemon, so
// every socket named here is still the connection's own. Returns how long until the next one
// falls due, in milliseconds, or -1 when none waits.
int CutOverdueHeads(PageServerState& daemon) {
  const Clock::time_point now = Clock::now();
  int next = -1;
  for (auto& [connection, tracked] : daemon.connections) {
    if (tracked.cut || !tracked.awaiting) continue;
    if (tracked.due <= now) {
      Cut(daemon, tracked);
      continue;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(tracked.due - now).count();
    if (next < 0 || wait < next) next = static_cast<int>(wait);
  }
  return next;
}

// The serving thread: waits for the daemon's sockets, its next timeout, the next head deadline
// or Stop's signal, whichever comes first.
void Serve(PageServerState* daemon) {
  while (true) {
    int timeout = CutOverdueHeads(*daemon);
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

std::string PageServer::Start(const std::string& course_folder, JumpReader jumps, const PageServerLimits& limits) {
  Stop();
  if (Mhd().start_daemon == nullptr) return std::string();
  const std::string token = NewToken();
  if (token.empty()) return std::string();
  auto daemon = std::make_unique<PageServerState>();
  daemon->course = course_folder;
  daemon->jumps = std::move(jumps);
  daemon->limits = limits;
  if (!ResolveServedSite(course_folder, daemon->jumps, token, daemon->site)) return std::string();

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  daemon->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (daemon->wake_fd < 0) return std::string();
  daemon->diag_fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (daemon->diag_fd >= 0) {
    // The kernel answers at once; a wait bound keeps a missing answer from stalling the server.
    timeval wait{0, 200000};
    ::setsockopt(daemon->diag_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  // The daemon's own bound stays above ours: the connections we shut are counted by it until it
  // has closed them, and a new one it refused would never reach our choice of whom to close.
  const unsigned daemon_limit = 2 * (limits.connections + limits.per_client);
  daemon->mhd = Mhd().start_daemon(
      MHD_USE_EPOLL, 0, &AcceptConnection, daemon.get(), &Answer, daemon.get(),
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address),
      MHD_OPTION_CONNECTION_LIMIT, daemon_limit,
      MHD_OPTION_CONNECTION_TIMEOUT, kConnectionTimeoutSeconds,
      MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, daemon.get(),
      MHD_OPTION_NOTIFY_COMPLETED, &OnRequestCompleted, daemon.get(),
      MHD_OPTION_URI_LOG_CALLBACK, &NoteTarget, daemon.get(),
      MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscapes, nullptr,
      MHD_OPTION_END);
  const auto give_up = [&daemon]() {
    if (daemon->mhd != nullptr) Mhd().stop_daemon(daemon->mhd);
    ::close(daemon->wake_fd);
    if (daemon->diag_fd >= 0) ::close(daemon->diag_fd);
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

void PageServer::Refresh() {
  if (daemon_ != nullptr) daemon_->refresh.store(true);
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
  if (daemon_->diag_fd >= 0) ::close(daemon_->diag_fd);
  daemon_.reset();
}

bool PageServer::IsRunning() const { return daemon_ != nullptr; }

int PageServer::GetPort() const { return daemon_ != nullptr ? daemon_->port.load() : 0; }

}  // namespace platform::net
