// What a command line prints on its standard output, for tests that read a file back through a
// system tool.
#pragma once

#include <cstdio>
#include <string>

namespace vt_test {

// The command's standard output; "" when it cannot run.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    pclose(pipe);
  }
  return out;
}

}  // namespace vt_test
