// The top-level windows of another program on the test's display, as the window manager sees them:
// which of them a process shows, where a window's frame lies on the screen, and a close asked for
// as the frame's close button asks for it. Tests that start the program itself as a process (and so
// cannot ask its wx objects) look at its windows through these.
//
// The X calls are looked up as the test runs them (libX11 is loaded with the toolkit): the X
// headers' macros would clash with the test's own names.
#pragma once

#include <dlfcn.h>
#include <sys/types.h>

#include <cstring>
#include <string>
#include <vector>

namespace vt_test {

// A window's frame on the screen: its outer corner and size, the window manager's border included.
struct XFrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const XFrameRect&) const = default;
  std::string Describe() const {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
  }
};

class XWindows {
 public:
  XWindows() {
    open_ = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    close_ = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    intern_ = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "XInternAtom"));
    get_ = reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
    free_ = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "XFree"));
    root_of_ = reinterpret_cast<DefaultRoot>(dlsym(RTLD_DEFAULT, "XDefaultRootWindow"));
    geometry_ = reinterpret_cast<GetGeometry>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
    translate_ = reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "XTranslateCoordinates"));
    send_ = reinterpret_cast<SendEvent>(dlsym(RTLD_DEFAULT, "XSendEvent"));
    flush_ = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    if (open_ && close_ && intern_ && get_ && free_ && root_of_ && geometry_ && translate_ && send_ && flush_)
      display_ = open_(nullptr);
    if (display_ != nullptr) root_ = root_of_(display_);
  }
  ~XWindows() {
    if (display_ != nullptr) close_(display_);
  }
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;

  bool connected() const { return display_ != nullptr; }

  // The managed top-level window of process `pid` whose title is `title`; 0 when there is none.
  unsigned long WindowOf(pid_t pid, const std::string& title) {
    if (display_ == nullptr) return 0;
    for (const unsigned long window : Longs(root_, "_NET_CLIENT_LIST")) {
      const std::vector<unsigned long> owner = Longs(window, "_NET_WM_PID");
      if (owner.empty() || static_cast<pid_t>(owner[0]) != pid) continue;
      if (Text(window, "_NET_WM_NAME") == title) return window;
    }
    return 0;
  }

  // Where `window`'s frame lies: the window's own area widened by the border the window manager
  // says it drew around it (_NET_FRAME_EXTENTS). False while the window is not framed.
  bool FrameOf(unsigned long window, XFrameRect* frame) {
    if (display_ == nullptr || window == 0) return false;
    const std::vector<unsigned long> extents = Longs(window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4) return false;
    unsigned long root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (geometry_(display_, window, &root, &x, &y, &width, &height, &border, &depth) == 0) return false;
    if (translate_(display_, window, root_, 0, 0, &x, &y, &child) == 0) return false;
    frame->x = x - static_cast<int>(extents[0]);
    frame->y = y - static_cast<int>(extents[2]);
    frame->width = static_cast<int>(width + extents[0] + extents[1]);
    frame->height = static_cast<int>(height + extents[2] + extents[3]);
    return true;
  }

  // Asks the window manager to close `window`, as a click on its frame's close button does: it
  // hands the program the request to close (WM_DELETE_WINDOW).
  void AskToClose(unsigned long window) {
    if (display_ == nullptr || window == 0) return;
    ClientMessage message{};
    message.type = 33;  // ClientMessage
    message.send_event = 1;
    message.display = display_;
    message.window = window;
    message.message_type = intern_(display_, "_NET_CLOSE_WINDOW", 0);
    message.format = 32;
    message.data[0] = 0;  // time: now
    message.data[1] = 2;  // source: a pager or a user's tool
    Event event{};
    std::memcpy(&event, &message, sizeof message);
    // SubstructureRedirectMask | SubstructureNotifyMask: what a window manager listens to on the root.
    send_(display_, root_, 0, (1L << 20) | (1L << 19), &event);
    flush_(display_);
  }

 private:
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*,
                              int*, unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  using DefaultRoot = unsigned long (*)(void*);
  using GetGeometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                              unsigned*);
  using Translate = int (*)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*);
  // Xlib's XClientMessageEvent and the XEvent union it travels in (24 longs).
  struct ClientMessage {
    int type;
    unsigned long serial;
    int send_event;
    void* display;
    unsigned long window;
    unsigned long message_type;
    int format;
    long data[5];
  };
  struct Event {
    long pad[24];
  };
  static_assert(sizeof(ClientMessage) <= sizeof(Event));
  using SendEvent = int (*)(void*, unsigned long, int, long, Event*);
  using Flush = int (*)(void*);

  // A property of 32-bit items (X gives them as longs).
  std::vector<unsigned long> Longs(unsigned long window, const char* name) {
    std::vector<unsigned long> items;
    unsigned long type = 0, count = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    if (get_(display_, window, intern_(display_, name, 0), 0, 1024, 0, /*AnyPropertyType*/ 0, &type, &format,
             &count, &after, &data) == 0 &&
        data != nullptr && format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      items.assign(values, values + count);
    }
    if (data != nullptr) free_(data);
    return items;
  }
  // A property of 8-bit items as a string.
  std::string Text(unsigned long window, const char* name) {
    std::string text;
    unsigned long type = 0, count = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    if (get_(display_, window, intern_(display_, name, 0), 0, 1024, 0, /*AnyPropertyType*/ 0, &type, &format,
             &count, &after, &data) == 0 &&
        data != nullptr && format == 8) {
      text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) free_(data);
    return text;
  }

  OpenDisplay open_ = nullptr;
  CloseDisplay close_ = nullptr;
  InternAtom intern_ = nullptr;
  GetProperty get_ = nullptr;
  Free free_ = nullptr;
  DefaultRoot root_of_ = nullptr;
  GetGeometry geometry_ = nullptr;
  Translate translate_ = nullptr;
  SendEvent send_ = nullptr;
  Flush flush_ = nullptr;
  void* display_ = nullptr;
  unsigned long root_ = 0;
};

}  // namespace vt_test
