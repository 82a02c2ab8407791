// One HTTP GET over a fresh loopback connection, for tests of what the page server answers to a
// browser: the answer is read until the server closes ("Connection: close"), each wait bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vt_test {

struct HttpReply {
  bool connected = false;
  int status = 0;
  std::string body;
};

// GETs `address` ("http://127.0.0.1:<port>/<path>"); not connected when the address is not of
// that form or nothing listens.
inline HttpReply HttpGet(const std::string& address, int seconds = 5) {
  HttpReply reply;
  const std::string prefix = "http://127.0.0.1:";
  if (address.compare(0, prefix.size(), prefix) != 0) return reply;
  const std::size_t slash = address.find('/', prefix.size());
  if (slash == std::string::npos) return reply;
  const int port = std::atoi(address.substr(prefix.size(), slash - prefix.size()).c_str());
  const std::string request = "GET " + address.substr(slash) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                              std::to_string(port) + "\r\nConnection: close\r\n\r\n";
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
  if (all.compare(0, 9, "HTTP/1.1 ") == 0 || all.compare(0, 9, "HTTP/1.0 ") == 0) reply.status = std::atoi(all.c_str() + 9);
  const std::size_t end = all.find("\r\n\r\n");
  if (end != std::string::npos) reply.body = all.substr(end + 4);
  return reply;
}

}  // namespace vt_test
