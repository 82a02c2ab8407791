#include "platform/net/page_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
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

// A course-like folder beside an outside folder that links try to reach.
class PageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    served_ = root_ / "course";
    vt_test::WriteFileBytes(served_ / "a.html", "<HTML>page</HTML>");
    vt_test::WriteFileBytes(served_ / "sub" / "b.js", "var b = 1;");
    vt_test::WriteFileBytes(served_ / "表.txt", "hyo");
    vt_test::WriteFileBytes(root_ / "outside" / "secret.txt", "secret");
    std::filesystem::create_symlink(root_ / "outside" / "secret.txt", served_ / "out.txt");
    std::filesystem::create_directory_symlink(root_ / "outside", served_ / "outdir");
    std::filesystem::create_symlink("a.html", served_ / "inside.html");
    url_ = server_.Start(vt_test::InternalPath(served_));
    ASSERT_FALSE(url_.empty());
    port_ = server_.GetPort();
    const std::string prefix = "http://127.0.0.1:" + std::to_string(port_) + "/";
    ASSERT_EQ(url_.compare(0, prefix.size(), prefix), 0) << url_;
    token_ = url_.substr(prefix.size(), url_.size() - prefix.size() - 1);
  }

  std::string Request(const std::string& method, const std::string& target, const std::string& host = "") {
    const std::string h = host.empty() ? "127.0.0.1:" + std::to_string(port_) : host;
    return method + " " + target + " HTTP/1.1\r\nHost: " + h + "\r\nConnection: close\r\n\r\n";
  }

  vt_test::TempDir temp_;
  std::filesystem::path root_, served_;
  net::PageServer server_;
  std::string url_, token_;
  int port_ = 0;
};

TEST_F(PageServerTest, TheAddressCarriesA128BitToken) {
  EXPECT_EQ(token_.size(), 32u);
  EXPECT_EQ(token_.find_first_not_of("0123456789abcdef"), std::string::npos);
  net::PageServer other;
  const std::string second = other.Start(vt_test::InternalPath(served_));
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second.substr(second.size() - 33), url_.substr(url_.size() - 33));
}

TEST_F(PageServerTest, RefusesWhatLeadsOutsideOrIsNotAFile) {
  const std::string t = "/" + token_;
  struct Row {
    const char* name;
    std::string method;
    std::string target;
    std::string host;
    int status;
  } rows[] = {
      {"token missing", "GET", "/a.html", "", 404},
      {"wrong token", "GET", "/0123456789abcdef0123456789abcdef/a.html", "", 404},
      {"token only as a prefix", "GET", t + "x/a.html", "", 404},
      {"dot dot", "GET", t + "/../outside/secret.txt", "", 400},
      {"dot dot after a folder", "GET", t + "/sub/../a.html", "", 400},
      {"dot", "GET", t + "/./a.html", "", 400},
      {"encoded dot dot", "GET", t + "/%2e%2e/outside/secret.txt", "", 400},
      {"encoded dot dot in capitals", "GET", t + "/sub/%2E%2E/a.html", "", 400},
      {"encoded slash", "GET", t + "/sub%2Fb.js", "", 400},
      {"encoded slash leading out", "GET", t + "/..%2Foutside%2Fsecret.txt", "", 400},
      {"encoded backslash", "GET", t + "/sub%5Cb.js", "", 400},
      {"backslash", "GET", t + "/sub\\b.js", "", 400},
      {"empty segment", "GET", t + "//a.html", "", 400},
      {"encoded NUL", "GET", t + "/a.html%00.txt", "", 400},
      {"encoded line feed", "GET", t + "/a%0A.html", "", 400},
      {"broken escape", "GET", t + "/a%4.html", "", 400},
      {"overlong UTF-8 dot", "GET", t + "/%C0%AE%C0%AE/a.html", "", 400},
      {"byte that is no UTF-8", "GET", t + "/%FF.html", "", 400},
      {"name a Windows path cannot hold", "GET", t + "/a%3A.html", "", 400},
      {"name without a CP932 form", "GET", t + "/%F0%9F%98%80.html", "", 404},
      {"missing file", "GET", t + "/missing.html", "", 404},
      {"target over 2048 bytes", "GET", t + "/" + std::string(2100, 'a'), "", 414},
      {"POST", "POST", t + "/a.html", "", 405},
      {"DELETE", "DELETE", t + "/a.html", "", 405},
      {"foreign host", "GET", t + "/a.html", "example.com", 400},
      {"host by name", "GET", t + "/a.html", "localhost:" + std::to_string(port_), 400},
      {"other port", "GET", t + "/a.html", "127.0.0.1:1", 400},
      {"link to a file outside", "GET", t + "/out.txt", "", 403},
      {"file through a linked folder outside", "GET", t + "/outdir/secret.txt", "", 403},
      {"folder", "GET", t + "/sub", "", 403},
      {"folder with a slash", "GET", t + "/sub/", "", 400},
      {"the served folder", "GET", t, "", 403},
      {"the served folder with a slash", "GET", t + "/", "", 400},
      {"absolute form", "GET", "http://127.0.0.1:" + std::to_string(port_) + t + "/a.html", "", 400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Reply reply = Exchange(port_, Request(row.method, row.target, row.host));
    EXPECT_EQ(reply.status, row.status) << reply.head;
    EXPECT_EQ(reply.body.find("secret"), std::string::npos);
    EXPECT_EQ(reply.body.find("page"), std::string::npos);
    EXPECT_EQ(Header(reply, "Cache-Control"), "no-store");
  }
}

TEST_F(PageServerTest, ServesFilesWithoutRegardToCase) {
  const std::string t = "/" + token_;
  struct Row {
    std::string target;
    std::string body;
    std::string type;
  } rows[] = {
      {t + "/a.html", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {t + "/A.HTML", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {t + "/SUB/B.Js", "var b = 1;", "text/javascript; charset=Shift_JIS"},
      {t + "/%E8%A1%A8.txt", "hyo", "text/plain; charset=Shift_JIS"},
      {t + "/inside.html", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
      {t + "/a.html?x=1", "<HTML>page</HTML>", "text/html; charset=Shift_JIS"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    const Reply reply = Exchange(port_, Request("GET", row.target));
    EXPECT_EQ(reply.status, 200) << reply.head;
    EXPECT_EQ(reply.body, row.body);
    EXPECT_EQ(Header(reply, "Content-Type"), row.type);
    EXPECT_EQ(Header(reply, "Cache-Control"), "no-store");
  }
}

TEST_F(PageServerTest, HeadGivesTheLengthWithoutABody) {
  const Reply reply = Exchange(port_, Request("HEAD", "/" + token_ + "/a.html"));
  EXPECT_EQ(reply.status, 200) << reply.head;
  EXPECT_EQ(Header(reply, "Content-Length"), std::to_string(std::string("<HTML>page</HTML>").size()));
  EXPECT_EQ(reply.body, "");
}

TEST_F(PageServerTest, AfterStopThePortRefusesConnections) {
  ASSERT_EQ(Exchange(port_, Request("GET", "/" + token_ + "/a.html")).status, 200);
  server_.Stop();
  EXPECT_FALSE(server_.IsRunning());
  EXPECT_EQ(server_.GetPort(), 0);
  const Reply reply = Exchange(port_, Request("GET", "/" + token_ + "/a.html"));
  EXPECT_FALSE(reply.connected);
  EXPECT_EQ(reply.connect_error, ECONNREFUSED);
}

TEST_F(PageServerTest, SlowClientsDoNotShutOthersOut) {
  // Sixteen connections that trickle their headers for as long as the test runs; the page is
  // asked for after them, so a server that holds them all would keep it waiting to the end.
  SlowClients slow(port_, 16);
  ASSERT_EQ(slow.Opened(), 16u);
  const Reply reply = Exchange(port_, Request("GET", "/" + token_ + "/a.html"), 20);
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
  EXPECT_EQ(Exchange(port_, Request("GET", "/" + token_ + "/a.html")).status, 200);
}

TEST_F(PageServerTest, HeadersInPiecesAreAnswered) {
  // A request sent in a few pieces with pauses between them (well within the headers' time) is
  // answered as a whole one is.
  const int fd = Connect(port_);
  ASSERT_GE(fd, 0);
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  const std::string request = Request("GET", "/" + token_ + "/a.html");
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
  ASSERT_EQ(Exchange(port_, Request("GET", "/" + token_ + "/a.html")).status, 200);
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

TEST(PageServer, RefusesAFolderThatDoesNotExist) {
  vt_test::TempDir temp;
  net::PageServer server;
  EXPECT_EQ(server.Start(vt_test::InternalPath(temp / "missing")), "");
  EXPECT_FALSE(server.IsRunning());
  vt_test::WriteFileBytes(temp / "file.txt", "x");
  EXPECT_EQ(server.Start(vt_test::InternalPath(temp / "file.txt")), "");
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
    net::ServedFolder served;
    ASSERT_TRUE(net::ResolveServedFolder(internal + row.given, "tok", served));
    EXPECT_EQ(served.internal, internal);
    EXPECT_EQ(net::MapRequestTarget("/tok/a.html", served).status, 200);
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
