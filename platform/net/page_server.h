// A small HTTP server through which a browser plays a course: it serves the files of one folder,
// read-only, to this machine only. A browser refuses the player's cross-frame calls between pages
// opened as local files, and allows them between pages of one HTTP origin; hence this server.
//
// What it answers: GET and HEAD of "http://127.0.0.1:<port>/<token>/<path>", where the token is
// 128 random bits chosen at Start, so that other local programs and web pages cannot guess the
// address; the Host header must name that same address (a page from elsewhere cannot reach the
// server through a name of its own). Paths map to files as request_target.h says; no listings.
// Every answer carries "Cache-Control: no-store" and a content type fixed by the file's extension
// (pages and scripts as Shift_JIS text). Other methods get 405, a wrong Host 400.
//
// Connections: a request's headers must be complete within a few seconds of the connection
// opening (or of the previous answer), and a connection idle for longer is closed, so that
// clients that trickle their bytes cannot hold the server; it takes far more connections at a
// time than one browser opens.
//
// Threads: the server runs on a thread of its own, which touches nothing but the folder's files
// and the server's own fixed values; Start and Stop are called from one thread. Stop wakes that
// thread at once, however many connections are open.
#pragma once

#include <memory>
#include <string>

namespace platform::net {

struct PageServerState;

class PageServer {
 public:
  PageServer();
  // Stops the server when it runs.
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Serves `folder` (an internal path) on a free port of 127.0.0.1, stopping an earlier run first.
  // Returns the folder's address "http://127.0.0.1:<port>/<token>/", or "" when the folder does
  // not exist, no random token could be had, the server's library (libmicrohttpd, opened by the
  // first Start) is missing or the server could not start.
  std::string Start(const std::string& folder);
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
