#include "platform/net/page_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/request_target.h"
#include "tests/support/http_get.h"
#include "tests/support/temp_dir.h"

namespace net = platform::net;

namespace {

using Reply = vt_test::HttpReply;

Reply Exchange(int port, const std::string& request, int seconds = 5) {
  return vt_test::HttpExchange(port, request, seconds);
}

// A loopback connection to the server; -1 when it could not be made.
int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server has ended the connection (end of stream or reset), without waiting.
bool ClosedByServer(int fd) {
  char buffer[512];
  while (true) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) continue;
    if (n == 0) return true;
    return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
  }
}

// The bytes a slow client sends, one at a time: a request whose headers never end.
char SlowByte(std::size_t i) {
  static const std::string kStart = "GET /x HTTP/1.1\r\nX-Slow: ";
  return i < kStart.size() ? kStart[i] : 'a';
}

// Clients that each hold a connection open by sending one header byte now and then, as long as
// they run; when the server ends one, it connects again at once, as an attacker would.
class SlowClients {
 public:
  SlowClients(int port, std::size_t count) : fds_(count, -1), sent_(count, 0) {
    for (std::size_t i = 0; i < count; ++i) {
      fds_[i] = Connect(port);
      Dribble(i);
      opened_ += fds_[i] >= 0 ? 1 : 0;
    }
    thread_ = std::thread([this, port] {
      while (!stop_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (std::size_t i = 0; i < fds_.size(); ++i) {
          if (fds_[i] >= 0 && ClosedByServer(fds_[i])) {
            ::close(fds_[i]);
            fds_[i] = -1;
          }
          if (fds_[i] < 0) {
            fds_[i] = Connect(port);
            sent_[i] = 0;
          }
          Dribble(i);
        }
      }
    });
  }
  ~SlowClients() {
    stop_.store(true);
    thread_.join();
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  // How many connections were opened at the start.
  std::size_t Opened() const { return opened_; }

 private:
  void Dribble(std::size_t i) {
    if (fds_[i] < 0) return;
    const char byte = SlowByte(sent_[i]++);
    if (::send(fds_[i], &byte, 1, MSG_NOSIGNAL) != 1) {
      ::close(fds_[i]);
      fds_[i] = -1;
    }
  }

  std::vector<int> fds_;
  std::vector<std::size_t> sent_;
  std::size_t opened_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The value of a header of the answer ("" when absent); names compare case aside.
std::string Header(const Reply& reply, const std::string& name) {
  std::size_t pos = 0;
  while ((pos = reply.head.find("\r\n", pos)) != std::string::npos) {
    pos += 2;
    const std::size_t colon = reply.head.find(':', pos);
    const std::size_t eol = reply.head.find("\r\n", pos);
    if (colon == std::string::npos || (eol != std::string::npos && colon > eol)) continue;
    if (strncasecmp(reply.head.c_str() + pos, name.c_str(), name.size()) == 0 && colon - pos == name.size()) {
      std::size_t v = colon + 1;
      while (v < reply.head.size() && reply.head[v] == ' ') ++v;
      return reply.head.substr(v, (eol == std::string::npos ? reply.head.size() : eol) - v);
    }
  }
  return std::string();
}

// A played course beside the course it jumps to, a folder its jumps name that is no course, a
// course it does not name, a file of the parent folder and an outside folder that links try to
// reach.
class PageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    served_ = root_ / "course";
    vt_test::WriteFileBytes(served_ / "course.cap", "[COMMON]\r\n");
    vt_test::WriteFileBytes(served_ / "a.html", "<HTML>page</HTML>");
    vt_test::WriteFileBytes(served_ / "sub" / "b.js", "var b = 1;");
    vt_test::WriteFileBytes(served_ / "表.txt", "hyo");
    vt_test::WriteFileBytes(served_ / ".hidden", "secret dot-file");
    vt_test::WriteFileBytes(served_ / ".git" / "config", "secret dot-folder");
    vt_test::WriteFileBytes(root_ / "jump" / "course.cap", "[COMMON]\r\n");
    vt_test::WriteFileBytes(root_ / "jump" / "c.html", "<HTML>jumped</HTML>");
    vt_test::WriteFileBytes(root_ / "plain" / "secret.txt", "secret of a folder that is no course");
    vt_test::WriteFileBytes(root_ / "other" / "course.cap", "[COMMON]\r\n");
    vt_test::WriteFileBytes(root_ / "other" / "a.html", "secret course beside");
    vt_test::WriteFileBytes(root_ / "secret.txt", "secret beside the course");
    vt_test::WriteFileBytes(root_ / "outside" / "secret.txt", "secret");
    std::filesystem::create_symlink(root_ / "outside" / "secret.txt", served_ / "out.txt");
    std::filesystem::create_directory_symlink(root_ / "outside", served_ / "outdir");
    std::filesystem::create_symlink("a.html", served_ / "inside.html");
    std::filesystem::create_symlink(".hidden", served_ / "shown.txt");
    std::filesystem::create_directory_symlink("../jump", served_ / "tojump");
    std::filesystem::create_directory_symlink(".git", served_ / "git");
    url_ = server_.Start(
        vt_test::InternalPath(served_),
        [this](const std::string&) {
          std::lock_guard<std::mutex> lock(jumps_mutex_);
          return jumps_;
        },
        Limits());
    ASSERT_FALSE(url_.empty());
    port_ = server_.GetPort();
    const std::string prefix = "http://127.0.0.1:" + std::to_string(port_) + "/";
    ASSERT_EQ(url_.compare(0, prefix.size(), prefix), 0) << url_;
    token_ = url_.substr(prefix.size(), url_.size() - prefix.size() - 1);
  }

  // The server's bounds: the program's unless a test sets others before SetUp.
  net::PageServerLimits Limits() const { return limits_; }
  net::PageServerLimits limits_;

  std::string Request(const std::string& method, const std::string& target, const std::string& host = "") {
    const std::string h = host.empty() ? "127.0.0.1:" + std::to_string(port_) : host;
    return method + " " + target + " HTTP/1.1\r\nHost: " + h + "\r\nConnection: close\r\n\r\n";
  }
  Reply Get(const std::string& target) { return Exchange(port_, Request("GET", target)); }

  vt_test::TempDir temp_;
  std::filesystem::path root_, served_;
  void SetJumps(std::vector<std::string> jumps) {
    std::lock_guard<std::mutex> lock(jumps_mutex_);
    jumps_ = std::move(jumps);
  }

  // What the jumps of every course name, as the server's thread reads them.
  std::mutex jumps_mutex_;
  std::vector<std::string> jumps_ = {"jump", "plain", "missing", ".git"};
  net::PageServer server_;
  std::string url_, token_;
  int port_ = 0;
};

TEST_F(PageServerTest, TheAddressCarriesA128BitToken) {
  EXPECT_EQ(token_.size(), 32u);
  EXPECT_EQ(token_.find_first_not_of("0123456789abcdef"), std::string::npos);
  net::PageServer other;
  const std::string second = other.Start(vt_test::InternalPath(served_), {});
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second.substr(second.size() - 33), url_.substr(url_.size() - 33));
}

TEST_F(PageServerTest, RefusesWhatIsNotAFileOfAServedCourse) {
  const std::string t = "/" + token_;
  const std::string c = t + "/course";
  struct Row {
    const char* name;
    std::string method;
    std::string target;
    std::string host;
    int status;
  } rows[] = {
      {"token missing", "GET", "/course/a.html", "", 404},
      {"wrong token", "GET", "/0123456789abcdef0123456789abcdef/course/a.html", "", 404},
      {"token only as a prefix", "GET", t + "x/course/a.html", "", 404},
      {"token with one digit changed", "GET", "/" + std::string(token_.size() - 1, '0') + "1/course/a.html", "", 404},
      {"dot dot", "GET", c + "/../outside/secret.txt", "", 400},
      {"dot dot after a folder", "GET", c + "/sub/../a.html", "", 400},
      {"dot", "GET", c + "/./a.html", "", 400},
      {"encoded dot dot", "GET", c + "/%2e%2e/outside/secret.txt", "", 400},
      {"encoded dot dot in capitals", "GET", c + "/sub/%2E%2E/a.html", "", 400},
      {"encoded slash", "GET", c + "/sub%2Fb.js", "", 400},
      {"encoded slash leading out", "GET", c + "/..%2Foutside%2Fsecret.txt", "", 400},
      {"encoded backslash", "GET", c + "/sub%5Cb.js", "", 400},
      {"backslash", "GET", c + "/sub\\b.js", "", 400},
      {"empty segment", "GET", c + "//a.html", "", 400},
      {"encoded NUL", "GET", c + "/a.html%00.txt", "", 400},
      {"encoded line feed", "GET", c + "/a%0A.html", "", 400},
      {"raw NUL", "GET", c + std::string("/a.html\0/../secret.txt", 23), "", 400},
      {"raw NUL at the end", "GET", c + std::string("/a.html\0", 8), "", 400},
      {"raw control byte", "GET", c + "/a\x01.html", "", 400},
      {"raw delete byte", "GET", c + "/a\x7f.html", "", 400},
      {"control byte in the query", "GET", c + "/a.html?x=\x02", "", 400},
      {"broken escape", "GET", c + "/a%4.html", "", 400},
      {"overlong UTF-8 dot", "GET", c + "/%C0%AE%C0%AE/a.html", "", 400},
      {"byte that is no UTF-8", "GET", c + "/%FF.html", "", 400},
      {"name a Windows path cannot hold", "GET", c + "/a%3A.html", "", 400},
      {"name without a CP932 form", "GET", c + "/%F0%9F%98%80.html", "", 404},
      {"missing file", "GET", c + "/missing.html", "", 404},
      {"target over 2048 bytes", "GET", c + "/" + std::string(2100, 'a'), "", 414},
      {"POST", "POST", c + "/a.html", "", 405},
      {"DELETE", "DELETE", c + "/a.html", "", 405},
      {"foreign host", "GET", c + "/a.html", "example.com", 400},
      {"host by name", "GET", c + "/a.html", "localhost:" + std::to_string(port_), 400},
      {"other port", "GET", c + "/a.html", "127.0.0.1:1", 400},
      {"file of the parent folder", "GET", t + "/secret.txt", "", 404},
      {"course beside that no jump names", "GET", t + "/other/a.html", "", 404},
      {"its course file", "GET", t + "/other/course.cap", "", 404},
      {"folder a jump names that is no course", "GET", t + "/plain/secret.txt", "", 404},
      {"jump target named with a dot", "GET", t + "/.git/config", "", 404},
      {"dot-file", "GET", c + "/.hidden", "", 404},
      {"dot-file encoded", "GET", c + "/%2ehidden", "", 404},
      {"dot-folder", "GET", c + "/.git/config", "", 404},
      {"link to a dot-file", "GET", c + "/shown.txt", "", 404},
      {"linked folder that is a dot-folder", "GET", c + "/git/config", "", 404},
      {"link to a file outside", "GET", c + "/out.txt", "", 404},
      {"file through a linked folder outside", "GET", c + "/outdir/secret.txt", "", 404},
      {"link into the course jumped to", "GET", c + "/tojump/c.html", "", 404},
      {"folder", "GET", c + "/sub", "", 404},
      {"folder with a slash", "GET", c + "/sub/", "", 400},
      {"the course", "GET", c, "", 404},
      {"the course with a slash", "GET", c + "/", "", 400},
      {"the served parent", "GET", t, "", 404},
      {"the served parent with a slash", "GET", t + "/", "", 400},
      {"absolute form", "GET", "http://127.0.0.1:" + std::to_string(port_) + c + "/a.html", "", 400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Reply reply = Exchange(port_, Request(row.method, row.target, row.host));
    EXPECT_EQ(reply.status, row.status) << reply.head;
    EXPECT_EQ(reply.body.find("secret"), std::string::npos);
    EXPECT_EQ(reply.body.find("page"), std::string::npos);
    EXPECT_EQ(Header(reply, "Cache-Control"), "no-store");
    // A refusal tells nothing of what exists: every 404 reads the same.
    if (row.status == 404) {
      EXPECT_EQ(reply.body, "404 Not Found\n");
    }
  }
}

TEST_F(PageServerTest, ServesTheCourseAndTheCoursesItJumpsTo) {
  const std::string t = "/" + token_;
  const std::string c = t + "/course";
  struct Row {
    std::string target;
    std::string body;
    std::string type;
  } rows[] = {
      {c + "/a.html", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {c + "/A.HTML", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {t + "/COURSE/a.html", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {c + "/SUB/B.Js", "var b = 1;", "text/javascript; charset=Shift_JIS"},
      {c + "/%E8%A1%A8.txt", "hyo", "text/plain; charset=Shift_JIS"},
      {c + "/inside.html", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {c + "/a.html?x=1", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {t + "/jump/c.html", "<HTML>jumped</HTML>", "text/html; charset=Shift_JIS"},
      {t + "/Jump/C.html", "<HTML>jumped</HTML>", "text/html; charset=Shift_JIS"},
      {t + "/jump/course.cap", "[COMMON]\r\n", "application/octet-stream"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    const Reply reply = Get(row.target);
    EXPECT_EQ(reply.status, 200) << reply.head;
    EXPECT_EQ(reply.body, row.body);
    EXPECT_EQ(Header(reply, "Content-Type"), row.type);
    EXPECT_EQ(Header(reply, "Cache-Control"), "no-store");
  }
}

TEST_F(PageServerTest, TheJumpsAreReadAgainWhenTheCourseFileChangesOrOnRefresh) {
  const std::string other = "/" + token_ + "/other/a.html";
  ASSERT_EQ(Get(other).status, 404);
  // The jumps change with the course file: the course beside is served from the next request on.
  SetJumps({"other"});
  vt_test::WriteFileBytes(served_ / "course.cap", "[succeed]\r\nITEMCOUNT=1\r\nC0000001=other\r\n");
  EXPECT_EQ(Get(other).status, 200);
  EXPECT_EQ(Get("/" + token_ + "/jump/c.html").status, 404) << "a jump no longer named";
  // Without a change of the file only Refresh reads them again.
  SetJumps({"jump"});
  EXPECT_EQ(Get(other).status, 200);
  server_.Refresh();
  EXPECT_EQ(Get(other).status, 404);
  EXPECT_EQ(Get("/" + token_ + "/jump/c.html").status, 200);
}

TEST_F(PageServerTest, HeadGivesTheLengthWithoutABody) {
  const Reply reply = Exchange(port_, Request("HEAD", "/" + token_ + "/course/a.html"));
  EXPECT_EQ(reply.status, 200) << reply.head;
  EXPECT_EQ(Header(reply, "Content-Length"), std::to_string(std::string("<HTML>page</HTML>").size()));
  EXPECT_EQ(reply.body, "");
}

TEST_F(PageServerTest, AfterStopThePortRefusesConnections) {
  ASSERT_EQ(Exchange(port_, Request("GET", "/" + token_ + "/course/a.html")).status, 200);
  server_.Stop();
  EXPECT_FALSE(server_.IsRunning());
  EXPECT_EQ(server_.GetPort(), 0);
  const Reply reply = Exchange(port_, Request("GET", "/" + token_ + "/course/a.html"));
  EXPECT_FALSE(reply.connected);
  EXPECT_EQ(reply.connect_error, ECONNREFUSED);
}

TEST_F(PageServerTest, SlowClientsDoNotShutOthersOut) {
  // Sixteen connections that trickle their headers for as long as the test runs; the page is
  // asked for after them, so a server that holds them all would keep it waiting to the end.
  SlowClients slow(port_, 16);
  ASSERT_EQ(slow.Opened(), 16u);
  const Reply reply = Exchange(port_, Request("GET", "/" + token_ + "/course/a.html"), 20);
  EXPECT_EQ(reply.status, 200) << reply.head;
  EXPECT_EQ(reply.body, "<HTML>page</HTML>");
}

TEST_F(PageServerTest, AConnectionThatTricklesItsHeadersIsClosed) {
  // One byte every 100 ms keeps the connection from ever being idle; the server still ends it,
  // long before the client would give up.
  const int fd = Connect(port_);
  ASSERT_GE(fd, 0);
  bool closed = false;
  for (std::size_t i = 0; i < 600 && !closed; ++i) {
    const char byte = SlowByte(i);
    if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) {
      closed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    closed = ClosedByServer(fd);
  }
  ::close(fd);
  EXPECT_TRUE(closed);
  // The server goes on answering.
  EXPECT_EQ(Exchange(port_, Request("GET", "/" + token_ + "/course/a.html")).status, 200);
}

TEST_F(PageServerTest, HeadersInPiecesAreAnswered) {
  // A request sent in a few pieces with pauses between them (well within the headers' time) is
  // answered as a whole one is.
  const int fd = Connect(port_);
  ASSERT_GE(fd, 0);
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  const std::string request = Request("GET", "/" + token_ + "/course/a.html");
  const std::size_t third = request.size() / 3;
  for (std::size_t from = 0; from < request.size(); from += third) {
    const std::string piece = request.substr(from, third);
    ASSERT_EQ(::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL), static_cast<ssize_t>(piece.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::string all;
  char buffer[4096];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) all.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  EXPECT_EQ(all.compare(0, 12, "HTTP/1.1 200"), 0) << all;
  EXPECT_NE(all.find("<HTML>page</HTML>"), std::string::npos);
}

TEST_F(PageServerTest, StopEndsOpenConnectionsPromptly) {
  // Twenty connections, each partway through its headers, so none is idle long enough for the
  // server to time it out while stopping.
  std::vector<int> fds;
  for (int i = 0; i < 20; ++i) {
    const int fd = Connect(port_);
    ASSERT_GE(fd, 0);
    const char byte = SlowByte(0);
    ASSERT_EQ(::send(fd, &byte, 1, MSG_NOSIGNAL), 1);
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    fds.push_back(fd);
  }
  // The server has taken all twenty when a request made after them is answered.
  ASSERT_EQ(Exchange(port_, Request("GET", "/" + token_ + "/course/a.html")).status, 200);
  const auto start = std::chrono::steady_clock::now();
  server_.Stop();
  const auto took = std::chrono::steady_clock::now() - start;
  // Not a speed figure: a stop that waited for a connection's timeout would take ten seconds.
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_FALSE(server_.IsRunning());
  for (int fd : fds) {
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, 0);
    EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << n << " " << errno;
    ::close(fd);
  }
}

// A connection's bounds: short time-outs, and a client's bound or the bound of all of four.
class PageServerBoundsTest : public PageServerTest {
 protected:
  PageServerBoundsTest() {
    limits_.head_timeout = std::chrono::milliseconds(300);
    limits_.idle_timeout = std::chrono::milliseconds(300);
  }
};

// Whether the server ends the connection within `seconds`.
bool ClosedWithin(int fd, int seconds) {
  timeval timeout{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  char buffer[512];
  while (true) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

TEST_F(PageServerBoundsTest, ConnectionsThatBringNoHeadInTimeAreClosed) {
  // The bounds here are short; the program's are a few seconds. Without a time-out the server
  // would hold each connection for ten seconds of silence, well past the wait below.
  const std::string head = Request("HEAD", "/" + token_ + "/course/a.html");
  const std::string kept = head.substr(0, head.find("Connection: close")) + "\r\n";
  struct Row {
    const char* name;
    std::string sent;      // sent once the connection is open
    bool answered_first;   // an answer comes before the time-out
  } rows[] = {
      {"silent connection", "", false},
      {"head that never ends", "GET /" + token_ + "/course/a.html HTTP/1.1\r\nX-Slow: a", false},
      {"kept alive after an answer", kept, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int fd = Connect(port_);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, row.sent.data(), row.sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(row.sent.size()));
    if (row.answered_first) {
      std::string answer;
      char buffer[512];
      timeval timeout{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      while (answer.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
      }
      EXPECT_EQ(answer.compare(0, 12, "HTTP/1.1 200"), 0) << answer;
    }
    EXPECT_TRUE(ClosedWithin(fd, 3));
    ::close(fd);
  }
  EXPECT_EQ(Get("/" + token_ + "/course/a.html").status, 200);
}

TEST(PageServerLimits, TheProgramsBoundsAreAFewSeconds) {
  const net::PageServerLimits limits;
  EXPECT_GE(limits.head_timeout, std::chrono::seconds(2));
  EXPECT_LE(limits.head_timeout, std::chrono::seconds(5));
  EXPECT_GE(limits.idle_timeout, std::chrono::seconds(2));
  EXPECT_LE(limits.idle_timeout, std::chrono::seconds(5));
  EXPECT_GE(limits.per_client, 8u) << "a browser opens six connections or so";
  EXPECT_LT(limits.per_client, limits.connections);
}

TEST(PageServerLimits, ANewConnectionOverABoundClosesTheOldestWaitingOne) {
  struct Row {
    const char* name;
    unsigned connections, per_client;
  } rows[] = {
      {"the client's bound", 100, 4},
      {"the bound of all", 4, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir temp;
    vt_test::WriteFileBytes(temp / "course" / "a.html", "<HTML>page</HTML>");
    net::PageServerLimits limits;
    limits.connections = row.connections;
    limits.per_client = row.per_client;
    net::PageServer server;
    const std::string url = server.Start(vt_test::InternalPath(temp / "course"), {}, limits);
    ASSERT_FALSE(url.empty());
    // Four connections that wait for their heads (the time-outs are the program's, seconds away),
    // taken by the server in the order they were made.
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i) {
      waiting.push_back(Connect(server.GetPort()));
      ASSERT_GE(waiting.back(), 0);
    }
    // A fifth, with a request: answered; the oldest waiting one made room.
    EXPECT_EQ(vt_test::HttpGet(url + "course/a.html").body, "<HTML>page</HTML>");
    EXPECT_TRUE(ClosedWithin(waiting[0], 1));
    for (std::size_t i = 1; i < waiting.size(); ++i) EXPECT_FALSE(ClosedByServer(waiting[i])) << i;
    for (int fd : waiting) ::close(fd);
  }
}

// Many local clients that open connections and open them again as soon as the server closes them,
// half of them sending part of a head: a page asked for meanwhile is answered within seconds.
// Bounded: the clients stop when the page came, or after thirty seconds.
TEST_F(PageServerTest, APageIsAnsweredBesideManyReconnectingClients) {
  std::size_t count = 1000;
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 2 * count + 1000) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 2 * count + 1000);
    ::setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 2 * count + 1000) count = files.rlim_cur > 1400 ? (files.rlim_cur - 1000) / 2 : 200;
  }
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> opened{0};
  const std::string partial = "GET /" + token_ + "/course/a.html HTTP/1.1\r\nX-Slow: ";
  std::thread clients([&] {
    std::vector<int> fds(count, -1);
    const auto open_one = [&](std::size_t i) {
      fds[i] = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fds[i] < 0) return;
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(port_));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fds[i], reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(fds[i]);
        fds[i] = -1;
        return;
      }
      ++opened;
      if (i % 2 == 0) ::send(fds[i], partial.data(), partial.size(), MSG_NOSIGNAL);
    };
    for (std::size_t i = 0; i < count; ++i) open_one(i);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stop.load() && std::chrono::steady_clock::now() < deadline) {
      for (std::size_t i = 0; i < count; ++i) {
        if (fds[i] >= 0 && ClosedByServer(fds[i])) {
          ::close(fds[i]);
          fds[i] = -1;
        }
        if (fds[i] < 0) open_one(i);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
  });
  // The clients hold their connections before the page is asked for.
  while (opened.load() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  const Reply reply = Exchange(port_, Request("GET", "/" + token_ + "/course/a.html"), 20);
  const auto took = std::chrono::steady_clock::now() - start;
  const std::size_t reconnections = opened.load() - count;
  stop.store(true);
  clients.join();
  EXPECT_EQ(reply.status, 200) << reply.head;
  EXPECT_EQ(reply.body, "<HTML>page</HTML>");
  // Not a speed figure: the bound is what a test run may be slowed by, with room for a loaded host.
  // A server that left room only when a waiting connection timed out would answer after its five
  // seconds.
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_GT(reconnections, 0u) << "the server closed none of the clients' connections";
}

TEST(PageServer, RefusesAFolderThatDoesNotExist) {
  vt_test::TempDir temp;
  net::PageServer server;
  EXPECT_EQ(server.Start(vt_test::InternalPath(temp / "missing"), {}), "");
  EXPECT_FALSE(server.IsRunning());
  vt_test::WriteFileBytes(temp / "file.txt", "x");
  EXPECT_EQ(server.Start(vt_test::InternalPath(temp / "file.txt"), {}), "");
}

TEST(PageServer, ContentTypesFollowTheExtension) {
  struct Row {
    const char* name;
    const char* type;
  } rows[] = {
      {"x.HTM", "text/html; charset=Shift_JIS"},
      {"yelvo.js", "text/javascript; charset=Shift_JIS"},
      {"p.GIF", "image/gif"},
      {"p.png", "image/png"},
      {"frame.scn", "application/octet-stream"},
      {"kr.msg", "application/octet-stream"},
      {"dir.d/noext", "application/octet-stream"},
      {"corvix.jar", "application/java-archive"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(net::ContentTypeOf(row.name), row.type);
  }
}

// The served folder keeps its name to the last character: a course folder whose name ends in "表"
// (second byte 0x5C) is no folder with a separator to trim, and its files are served; separators
// of their own go.
TEST(RequestTarget, AFolderWhoseNameEndsInFiveCKeepsItsLastCharacter) {
  vt_test::TempDir dir;
  const std::string hyo_utf8 = "\xE8\xA1\xA8";  // 表
  vt_test::WriteFileBytes(dir / ("c" + hyo_utf8) / "a.html", "page");
  vt_test::WriteFileBytes(dir / "plain" / "a.html", "page");
  struct Row {
    std::string folder;  // below the temporary folder
    std::string given;   // appended to its internal path
  };
  const Row rows[] = {{"c" + hyo_utf8, ""}, {"c" + hyo_utf8, "\\"}, {"plain", "\\\\"}, {"plain", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder + row.given);
    const std::string internal = vt_test::InternalPath(dir / row.folder);
    net::ServedSite served;
    ASSERT_TRUE(net::ResolveServedSite(internal + row.given, {}, "tok", served));
    ASSERT_EQ(served.courses.size(), 1u);
    EXPECT_EQ(served.courses[0].internal, internal);
    EXPECT_EQ(net::MapRequestTarget("/tok/" + row.folder + "/a.html", served).status, 200);
  }
}

TEST(RequestTarget, NamesBelowTheFolderOnly) {
  struct Row {
    const char* path;
    const char* folder;
    bool below;
  } rows[] = {
      {"/a/b/c", "/a/b", true},    {"/a/b", "/a/b", false},  {"/a/bc", "/a/b", false},
      {"/a/b/", "/a/b", false},    {"/x", "/", true},        {"/", "/", false},
      {"/a/b/c/d", "/a/b", true},  {"a/b/c", "/a/b", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.path) + " in " + row.folder);
    EXPECT_EQ(net::IsBelowRealFolder(row.path, row.folder), row.below);
  }
}

}  // namespace
