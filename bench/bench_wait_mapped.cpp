// Starts a command on the X display named by DISPLAY and prints how many milliseconds pass from
// just before the start until a top-level window whose title begins with a given text is mapped
// on that display. The command is then ended (SIGTERM, SIGKILL when it does not go). A timer
// started the same way for two programs measures their start-up the same way, from outside.
//
//   bench_wait_mapped <title> <timeout seconds> <command> [arguments...]
//
// Prints "<milliseconds>" on stdout and exits 0; exits 1 when the command ended or the time ran
// out before such a window was mapped, 2 on bad arguments or without a display. Only windows
// that are direct children of the root count (no window manager runs on the benchmark's display)
// and override-redirect ones (menus, tool tips) never do. A window mapped before its title is set
// counts when the title arrives. A title given as "=<text>" must be the whole title, for a program
// whose main window's title begins with its message boxes' caption.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The window's title: _NET_WM_NAME (UTF-8) when set, WM_NAME otherwise; empty when neither is.
std::string TitleOf(Display* display, Window window) {
  static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && type == utf8 && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Errors about windows that went away between the event and our look at them are expected.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void EndChild(pid_t child) {
  kill(-child, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(child, nullptr, WNOHANG) == child) return;
    usleep(20000);
  }
  kill(-child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <title> <timeout seconds> <command> [arguments...]\n", argv[0]);
    return 2;
  }
  std::string wanted = argv[1];
  const bool whole = !wanted.empty() && wanted[0] == '=';
  if (whole) wanted.erase(0, 1);
  const double timeout = std::atof(argv[2]);
  if (timeout <= 0) {
    std::fprintf(stderr, "bench_wait_mapped: the timeout must be positive\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_wait_mapped: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("bench_wait_mapped: fork");
    return 2;
  }
  if (child == 0) {
    // Its own process group, so that everything it starts ends with it.
    setpgid(0, 0);
    close(ConnectionNumber(display));
    execvp(argv[3], argv + 3);
    std::perror("bench_wait_mapped: exec");
    _exit(127);
  }
  setpgid(child, child);

  std::set<Window> mapped;
  auto matches = [&](Window window) {
    const std::string title = TitleOf(display, window);
    return whole ? title == wanted : title.rfind(wanted, 0) == 0;
  };
  const int fd = ConnectionNumber(display);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      Window candidate = None;
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
        mapped.insert(event.xmap.window);
        // A title set later is seen through the property change.
        XSelectInput(display, event.xmap.window, PropertyChangeMask);
        candidate = event.xmap.window;
      } else if (event.type == UnmapNotify && event.xunmap.event == root) {
        mapped.erase(event.xunmap.window);
      } else if (event.type == DestroyNotify && event.xdestroywindow.event == root) {
        mapped.erase(event.xdestroywindow.window);
      } else if (event.type == PropertyNotify && mapped.count(event.xproperty.window) != 0) {
        candidate = event.xproperty.window;
      }
      if (candidate != None && matches(candidate)) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%.1f\n", ms);
        std::fflush(stdout);
        EndChild(child);
        XCloseDisplay(display);
        return 0;
      }
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "bench_wait_mapped: %s ended before a window \"%s\" was mapped\n", argv[3],
                   wanted.c_str());
      XCloseDisplay(display);
      return 1;
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (elapsed > timeout) {
      std::fprintf(stderr, "bench_wait_mapped: no window \"%s\" within %.0f s\n", wanted.c_str(), timeout);
      EndChild(child);
      XCloseDisplay(display);
      return 1;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 10);
  }
}
