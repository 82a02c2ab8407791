// The loopback page server through which the browser plays the open course's test run. It serves
// the played course and the courses reachable from it through jumps (the folders beside it that
// [succeed] of its course.cap names, the folders theirs name, and so on), read when the run starts
// and again whenever one of those course files changes. The flowchart's test run starts it with
// the first run of an open course; the course session stops it when the course closes, right where
// the test-run pages are deleted, and the program stops it at exit. The browser is opened on a page
// in the user's runtime folder that leads it on to the address, so that the address and its token
// stand on no command line; the page goes when the server stops.
// Used on the GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/net/page_server.h"
#include "platform/net/redirect_page.h"

class TestRunServerC {
 public:
  // Serves the course `course_folder` (trailing separator) and the courses its jumps reach, stopping
  // an earlier run first; false when the course folder does not exist or cannot be served.
  bool Start(const std::string& course_folder);
  // Stops the server and removes the page that led the browser to it.
  void Stop();
  bool IsRunning() const { return server_.IsRunning(); }
  // The course folder served (trailing separator); "" when not running.
  const std::string& GetCourseFolder() const { return course_; }
  // The address of the file `name` of `course_folder`, each name of the path percent-encoded as
  // UTF-8; the server is (re)started for that course when it serves another one or none, else the
  // course's jumps are read again. "" when it cannot be served.
  std::string AddressOf(const std::string& course_folder, const std::string& name);
  // Shows `address` in the desktop's browser: writes the page that leads there (see above) and
  // hands the desktop's opener that page's path. False when the page cannot be written or the
  // opener cannot be started.
  bool OpenInBrowser(const std::string& address);
  // The page that leads the browser on (internal path); "" when there is none.
  const std::string& GetRedirectPage() const { return page_.GetPath(); }

 private:
  platform::net::PageServer server_;
  platform::net::RedirectPage page_;
  std::string course_;
  std::string base_;  // the address of the course folder, with a trailing "/"
};

// The program's one server.
TestRunServerC& GetTestRunServer();

// The folders beside the course at `course_folder` that its course jumps lead to, as the player
// reads [succeed] of its course.cap: every course-jump key, whatever ITEMCOUNT says (each folder
// once).
std::vector<std::string> CourseJumpTargets(const std::string& course_folder);

// A name percent-encoded for a URL path: the UTF-8 form of the CP932 name, every byte but ASCII
// letters, digits and "-._~" written as "%XX"; "" when the name has no UTF-8 form.
std::string PercentEncodeName(const std::string& name);
