// The loopback page server through which the browser plays the open course's test run. It serves
// the folder that holds the course folder, so that the player's course jump can reach a course
// beside this one; a course with no folder above it is served by itself. The course session starts
// it when a course opens and stops it when the course closes, right where the test-run pages are
// deleted; the program stops it at exit. Used on the GUI thread only.
#pragma once

#include <string>

#include "platform/net/page_server.h"

class TestRunServerC {
 public:
  // Serves the folder of `course_folder` (trailing separator), stopping an earlier run first;
  // false when the course folder does not exist or cannot be served.
  bool Start(const std::string& course_folder);
  void Stop();
  bool IsRunning() const { return server_.IsRunning(); }
  // The course folder served (trailing separator); "" when not running.
  const std::string& GetCourseFolder() const { return course_; }
  // The address of the file `name` of `course_folder`, each name of the path percent-encoded as
  // UTF-8; the server is (re)started for that course when it serves another one or none. "" when
  // it cannot be served.
  std::string AddressOf(const std::string& course_folder, const std::string& name);

 private:
  platform::net::PageServer server_;
  std::string course_;
  std::string base_;  // the address of the course folder, with a trailing "/"
};

// The program's one server.
TestRunServerC& GetTestRunServer();

// A name percent-encoded for a URL path: the UTF-8 form of the CP932 name, every byte but ASCII
// letters, digits and "-._~" written as "%XX"; "" when the name has no UTF-8 form.
std::string PercentEncodeName(const std::string& name);
