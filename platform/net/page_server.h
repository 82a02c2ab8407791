// A small HTTP server through which a browser plays a course: it serves the played course and the
// courses reachable from it through jumps, read-only, to this machine only. A browser refuses the
// player's cross-frame calls between pages opened as local files, and allows them between pages of
// one HTTP origin; hence this server.
//
// What it answers: GET and HEAD of "http://127.0.0.1:<port>/<token>/<course>/<path>", where the
// token is 128 random bits chosen at Start (compared in constant time), so that other local
// programs and web pages cannot guess the address; the Host header must name that same address (a
// page from elsewhere cannot reach the server through a name of its own). <course> is the played
// course's folder or one reachable from it through jumps (folders beside it with a "course.cap" of
// their own, at most kMaxServedCourses in all); paths map to files as request_target.h says; no
// listings, and whatever is not served answers 404 as a missing file does. The jumps are read when
// serving starts, again after Refresh and whenever the "course.cap" of a served course changed.
// Every answer carries "Cache-Control: no-store" and a content type fixed by the file's extension
// (pages and scripts as Shift_JIS text). Other methods get 405; a wrong Host, or a control byte (NUL among them)
// anywhere in the request target, 400.
//
// Connections: a request's head must be complete within a few seconds of the connection opening,
// and a kept-alive connection must bring its next head within a few seconds of the previous
// answer; a connection that does not is closed. A client (the local user that owns the other end
// of the connection) holds a bounded number of connections, and all clients together another; a
// new connection over either bound closes the oldest one still waiting for its head (the client's
// own first), so that clients that open and reopen connections cannot shut a browser out.
//
// Threads: the server runs on a thread of its own, which touches nothing but the served files, the
// jump reader and the server's own values; Start, Refresh and Stop are called from one thread. Stop
// wakes that thread at once, however many connections are open.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/request_target.h"

namespace platform::net {

struct PageServerState;

// The bounds a server holds its connections to; the defaults are the program's.
struct PageServerLimits {
  // From a connection's opening to the end of its first request's head.
  std::chrono::milliseconds head_timeout{5000};
  // From an answer to the end of the next request's head on a kept-alive connection.
  std::chrono::milliseconds idle_timeout{5000};
  // Open connections in all, and of one client (a browser opens six or so).
  unsigned connections = 256;
  unsigned per_client = 32;
};

class PageServer {
 public:
  PageServer();
  // Stops the server when it runs.
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Serves the course `course_folder` (an internal path) and the courses reachable from it through
  // the jumps `jumps` reads (called on the serving thread) on a free port of 127.0.0.1, stopping an
  // earlier run first. Returns the address of the folder that holds the course,
  // "http://127.0.0.1:<port>/<token>/", or "" when the course does not exist, no random
  // token could be had, the server's library (libmicrohttpd, opened by the first Start) is missing
  // or the server could not start. `jumps` may be empty (no course beside it is served).
  std::string Start(const std::string& course_folder, JumpReader jumps, const PageServerLimits& limits = {});
  // The jumps are read again before the next request is answered.
  void Refresh();
  // Stops serving: open connections are closed and the server's thread has ended when this
  // returns, and the port refuses connections. Nothing when not running.
  void Stop();
  bool IsRunning() const;
  // The port while running, else 0.
  int GetPort() const;

 private:
  std::unique_ptr<PageServerState> daemon_;
};

// The content type the server sends for a file name, by its extension (case aside).
std::string ContentTypeOf(const std::string& file_name);

}  // namespace platform::net
