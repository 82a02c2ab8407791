// Serves one folder through the program's page server until its standard input ends, so that a
// test can play a course in a browser and stop the server by closing the pipe.
//
//   serve_course <folder>
//
// The first line of the output is the folder's address ("http://127.0.0.1:<port>/<token>/").
#include <cstdio>
#include <string>

#include "platform/fs/fs.h"
#include "platform/net/page_server.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder;
  if (!platform::fs::FromNative(argv[1], folder)) {
    std::fprintf(stderr, "serve_course: %s has no internal form\n", argv[1]);
    return 1;
  }
  platform::net::PageServer server;
  const std::string address = server.Start(folder);
  if (address.empty()) {
    std::fprintf(stderr, "serve_course: cannot serve %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", address.c_str());
  std::fflush(stdout);
  char buffer[256];
  while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  server.Stop();
  return 0;
}
