// A window manager on the test's display for as long as the object lives: openbox, started with a
// configuration of its own in a temporary folder (so that it reads nothing of the user's and prints
// nothing), ready once it has announced itself on the root window, stopped when the object goes.
// GUI tests of what a desktop user sees (where a window opens, its frame, its title) run under it;
// without one the X server puts every window exactly where the program asks.
//
// The X calls are looked up as the test runs them (libX11 is loaded with the toolkit): the X
// headers' macros would clash with the test's own names.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace vt_test {

class WindowManager {
 public:
  // Starts openbox on $DISPLAY and waits (a bounded poll of a few seconds) until it manages the
  // root window and has published the work area; error() says why when it does not.
  WindowManager() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      error_ = "no display ($DISPLAY is not set; run the tests under scripts/own-display.sh)";
      return;
    }
    const std::string dir = folder_.path().string();
    std::ofstream(dir + "/rc.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                      "  <menu><file>" << dir << "/menu.xml</file></menu>\n"
                                      "</openbox_config>\n";
    std::ofstream(dir + "/menu.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<openbox_menu xmlns=\"http://openbox.org/3.4/menu\"></openbox_menu>\n";
    log_ = dir + "/openbox.log";
    const std::string rc = dir + "/rc.xml";
    pid_ = fork();
    if (pid_ == 0) {
      // What openbox says goes to its log, which the error message quotes. (No stdio here: the
      // test's unwritten output would be written twice.)
      const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
      }
      setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
      execlp("openbox", "openbox", "--config-file", rc.c_str(), static_cast<char*>(nullptr));
      std::fprintf(stderr, "cannot run openbox: %s\n", std::strerror(errno));
      _exit(127);
    }
    if (pid_ < 0) {
      error_ = "cannot start a process for openbox";
      return;
    }
    for (int turn = 0; turn < 800 && error_.empty() && !ready_; ++turn) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error_ = "openbox ended before it managed the display (is it installed? scripts/install-deps.sh "
                 "installs it); it said: " + Log();
        break;
      }
      ready_ = Announced();
      if (!ready_) usleep(25 * 1000);
    }
    if (!ready_ && error_.empty()) error_ = "openbox did not announce itself on the root window; it said: " + Log();
  }
  ~WindowManager() { Stop(); }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // True while openbox manages the display.
  bool running() const { return ready_ && pid_ > 0; }
  // Why it is not running; "" when it is.
  const std::string& error() const { return error_; }
  // What openbox printed so far.
  std::string Log() const {
    std::ifstream in(log_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Ends openbox (it lets the windows go back to the bare root window) and waits for it, at
  // most a few seconds before it is killed.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int turn = 0; turn < 200 && !ended; ++turn) {
      ended = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!ended) usleep(10 * 1000);
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    ready_ = false;
  }

 private:
  // True when the root window names openbox's check window and the work area is published.
  static bool Announced() {
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using DefaultRoot = unsigned long (*)(void*);
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    const auto intern = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "XInternAtom"));
    const auto get = reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
    const auto xFree = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "XFree"));
    const auto rootOf = reinterpret_cast<DefaultRoot>(dlsym(RTLD_DEFAULT, "XDefaultRootWindow"));
    if (!open || !close || !intern || !get || !xFree || !rootOf) return false;
    void* display = open(nullptr);
    if (display == nullptr) return false;
    const unsigned long root = rootOf(display);
    bool found = true;
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"}) {
      unsigned long type = 0, items = 0, after = 0;
      int format = 0;
      unsigned char* data = nullptr;
      const int status = get(display, root, intern(display, name, 0), 0, 64, 0, /*AnyPropertyType*/ 0, &type,
                             &format, &items, &after, &data);
      if (status != 0 || items == 0) found = false;
      if (data != nullptr) xFree(data);
    }
    close(display);
    return found;
  }

  TempDir folder_;
  std::string log_;
  pid_t pid_ = -1;
  bool ready_ = false;
  std::string error_;
};

}  // namespace vt_test
