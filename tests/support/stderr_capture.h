// What a program writes to its standard error while a GUI test runs it: the file descriptor is
// turned into a temporary file for the capture's lifetime, so that the toolkit's own warnings
// (which GTK prints straight to stderr) are seen by the test. Everything captured is written on to
// the real stderr when the capture ends, so nothing is lost from the test's output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace vt_test {

class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = dup(2);
    if (file_ != nullptr && saved_ >= 0) capturing_ = dup2(fileno(file_), 2) >= 0;
  }
  ~StderrCapture() {
    Stop();
    if (file_ != nullptr) std::fclose(file_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  bool capturing() const { return capturing_; }

  // Ends the capture (once) and gives what was written meanwhile; the text also goes on to the
  // real stderr.
  const std::string& Stop() {
    if (!capturing_) return text_;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    capturing_ = false;
    std::fflush(file_);
    std::rewind(file_);
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text_.append(buffer, got);
    if (!text_.empty()) {
      std::fwrite(text_.data(), 1, text_.size(), stderr);
      std::fflush(stderr);
    }
    return text_;
  }

  // The lines of what was captured that are GTK's (or GDK's) warnings or criticals.
  std::vector<std::string> ToolkitWarnings() {
    std::vector<std::string> found;
    std::istringstream lines(Stop());
    for (std::string line; std::getline(lines, line);)
      for (const char* mark : {"Gtk-CRITICAL", "Gtk-WARNING", "Gdk-CRITICAL", "Gdk-WARNING"})
        if (line.find(mark) != std::string::npos) {
          found.push_back(line);
          break;
        }
    return found;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
  bool capturing_ = false;
  std::string text_;
};

}  // namespace vt_test
