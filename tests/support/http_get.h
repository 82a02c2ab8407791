// One HTTP GET over a fresh loopback connection, for tests of what the page server answers to a
// browser: the answer is read until the server closes ("Connection: close"), each wait bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vt_test {

// What came back over one connection: the status line's number, the head (status line and
// headers) and the body; `connect_error` is the errno of a connection that could not be made.
struct HttpReply {
  bool connected = false;
  int connect_error = 0;
  int status = 0;
  std::string head;
  std::string body;
};

// One exchange over a fresh loopback connection to `port`: the request bytes go out as given, the
// answer is read until the server closes, each wait at most `seconds`.
inline HttpReply HttpExchange(int port, const std::string& request, int seconds = 5) {
  HttpReply reply;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return reply;
  timeval timeout{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    reply.connect_error = errno;
    ::close(fd);
    return reply;
  }
  reply.connected = true;
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string all;
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const std::size_t end = all.find("\r\n\r\n");
  reply.head = all.substr(0, end);
  if (end != std::string::npos) reply.body = all.substr(end + 4);
  if (all.compare(0, 9, "HTTP/1.1 ") == 0 || all.compare(0, 9, "HTTP/1.0 ") == 0) reply.status = std::atoi(all.c_str() + 9);
  return reply;
}

// GETs `address` ("http://127.0.0.1:<port>/<path>"); not connected when the address is not of
// that form or nothing listens.
inline HttpReply HttpGet(const std::string& address, int seconds = 5) {
  const std::string prefix = "http://127.0.0.1:";
  if (address.compare(0, prefix.size(), prefix) != 0) return {};
  const std::size_t slash = address.find('/', prefix.size());
  if (slash == std::string::npos) return {};
  const int port = std::atoi(address.substr(prefix.size(), slash - prefix.size()).c_str());
  const std::string request = "GET " + address.substr(slash) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                              std::to_string(port) + "\r\nConnection: close\r\n\r\n";
  return HttpExchange(port, request, seconds);
}

}  // namespace vt_test
