// Serves one course, and the courses reachable through its jumps, through the program's test-run
// server until its standard input ends, so that a test can play a course in a browser and stop the
// server by closing the pipe.
//
//   serve_course <course folder>
//
// The first line of the output is the course folder's address
// ("http://127.0.0.1:<port>/<token>/<course>/").
#include <cstdio>
#include <string>

#include "course/testrunserver.h"
#include "platform/fs/fs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s COURSE\n", argv[0]);
    return 2;
  }
  std::string course;
  if (!platform::fs::FromNative(argv[1], course)) {
    std::fprintf(stderr, "serve_course: %s has no internal form\n", argv[1]);
    return 1;
  }
  TestRunServerC server;
  const std::string page = server.AddressOf(course, "debug.html");
  if (page.empty()) {
    std::fprintf(stderr, "serve_course: cannot serve %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", page.substr(0, page.size() - std::string("debug.html").size()).c_str());
  std::fflush(stdout);
  char buffer[256];
  while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
  }
  server.Stop();
  return 0;
}
