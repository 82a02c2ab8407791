// The test run's page server: the course and the courses reachable through its jumps are served,
// nothing else beside it; the course's pages are found at their address, another course restarts
// it, and after Stop nothing answers. The browser is handed a page that leads it on, never the address.
#include "course/testrunserver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/net/request_target.h"
#include "platform/text/cp932.h"
#include "tests/support/scoped_env.h"
#include "tests/support/http_get.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using vt_test::InternalPath;

TEST(TestRunServer, PercentEncodesNamesAsUtf8) {
  struct Row {
    std::string name, encoded;
  };
  const Row rows[] = {
      {"debug.html", "debug.html"},
      {"a b+c", "a%20b%2Bc"},
      {platform::text::Sjis("教材"), "%E6%95%99%E6%9D%90"},
      {"~-_.", "~-_."},
      {"\x82", ""},  // a lone lead byte has no UTF-8 form
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.encoded);
    EXPECT_EQ(PercentEncodeName(row.name), row.encoded);
  }
}

TEST(TestRunServer, ServesTheCourseAndTheCoursesItsJumpsName) {
  vt_test::TempDir dir;
  const sfs::path one = dir / sfs::u8path("教材 1");
  const sfs::path two = dir / "c0000002";
  const sfs::path three = dir / "c0000003";
  vt_test::WriteFileBytes(one / "debug.html", "course one");
  vt_test::WriteFileBytes(one / "course.cap", "[COMMON]\r\nMAIN=f0000001.flw\r\n");
  vt_test::WriteFileBytes(two / "debug.html", "course two");
  vt_test::WriteFileBytes(two / "course.cap", "[COMMON]\r\n");
  vt_test::WriteFileBytes(three / "debug.html", "course three");
  vt_test::WriteFileBytes(three / "course.cap", "[COMMON]\r\n");
  vt_test::WriteFileBytes(dir / "secret.txt", "secret");
  TestRunServerC server;
  EXPECT_FALSE(server.IsRunning());

  const std::string address = server.AddressOf(InternalPath(one) + "\\", "debug.html");
  ASSERT_TRUE(server.IsRunning());
  EXPECT_EQ(server.GetCourseFolder(), InternalPath(one) + "\\");
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
  const std::string tail = "/%E6%95%99%E6%9D%90%201/debug.html";
  ASSERT_GT(address.size(), tail.size());
  EXPECT_EQ(address.substr(address.size() - tail.size()), tail);
  const std::string site = address.substr(0, address.size() - tail.size());
  EXPECT_EQ(vt_test::HttpGet(address).body, "course one");
  // Nothing beside it while no jump names it.
  EXPECT_EQ(vt_test::HttpGet(site + "/c0000002/debug.html").status, 404);
  EXPECT_EQ(vt_test::HttpGet(site + "/secret.txt").status, 404);

  // A course jump to the course beside it, saved into the course file: served from the next
  // request on; the course no jump names stays unserved.
  vt_test::WriteFileBytes(one / "course.cap",
                          "[COMMON]\r\nMAIN=f0000001.flw\r\n[succeed]\r\nITEMCOUNT=1\r\nC0000001=c0000002:SCR\r\n");
  EXPECT_EQ(vt_test::HttpGet(site + "/c0000002/debug.html").body, "course two");
  EXPECT_EQ(vt_test::HttpGet(site + "/c0000003/debug.html").status, 404);
  // The same course again: the same address.
  EXPECT_EQ(server.AddressOf(InternalPath(one), "debug.html"), address);

  // Another course: served afresh, the old address no longer answers.
  const std::string other = server.AddressOf(InternalPath(two) + "\\", "debug.html");
  ASSERT_FALSE(other.empty());
  EXPECT_NE(other.substr(0, other.find("/c0000002/")), site);
  EXPECT_EQ(vt_test::HttpGet(other).body, "course two");
  EXPECT_NE(vt_test::HttpGet(address).status, 200);

  server.Stop();
  EXPECT_FALSE(server.IsRunning());
  EXPECT_EQ(server.GetCourseFolder(), "");
  EXPECT_FALSE(vt_test::HttpGet(other).connected);
}

// A course "name" beside the others in `dir` whose course file jumps to `targets`; its page tells
// its name.
void WriteCourse(const sfs::path& dir, const std::string& name, const std::vector<std::string>& targets) {
  std::string cap =
      "[COMMON]\r\nMAIN=f0000001.flw\r\n[succeed]\r\nITEMCOUNT=" + std::to_string(targets.size()) + "\r\n";
  for (std::size_t i = 0; i < targets.size(); ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "C%07zu", i + 1);
    cap += std::string(key) + "=" + targets[i] + ":SCR\r\n";
  }
  vt_test::WriteFileBytes(dir / name / "course.cap", cap);
  vt_test::WriteFileBytes(dir / name / "debug.html", name);
}

// The courses a learner can jump on to from the course jumped to are served as well, however long
// the chain, each once however the jumps loop, up to a bound; a folder without a course file is
// no course, and nothing is reached through it.
TEST(TestRunServer, ServesTheCoursesReachableThroughJumps) {
  struct Course {
    std::string name;
    std::vector<std::string> targets;
  };
  struct Row {
    const char* name;
    std::vector<Course> courses;       // the played course "a" first
    std::vector<std::string> folders;  // folders that hold a page but no course file
    std::vector<std::string> served, unserved;
  };
  std::vector<Course> long_chain{{"a", {"c1"}}};
  std::vector<std::string> long_served{"a"}, long_unserved;
  const std::size_t length = platform::net::kMaxServedCourses + 5;
  for (std::size_t i = 1; i <= length; ++i) {
    const std::string name = "c" + std::to_string(i);
    long_chain.push_back(
        {name, i < length ? std::vector<std::string>{"c" + std::to_string(i + 1)} : std::vector<std::string>{}});
    (i < platform::net::kMaxServedCourses ? long_served : long_unserved).push_back(name);
  }
  const Row rows[] = {
      {"chain a, b, c", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}, {"d", {}}}, {}, {"a", "b", "c"}, {"d"}},
      {"chain named in other cases", {{"a", {"B"}}, {"b", {"C"}}, {"c", {}}}, {}, {"a", "b", "c"}, {}},
      {"cycle a, b, a", {{"a", {"b"}}, {"b", {"a"}}, {"c", {}}}, {}, {"a", "b"}, {"c"}},
      {"cycle further on", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"b", "a"}}, {"d", {}}}, {}, {"a", "b", "c"}, {"d"}},
      {"target without a course file", {{"a", {"x", "b"}}, {"b", {}}}, {"x"}, {"a", "b"}, {"x"}},
      {"no course is reached through a dot-folder", {{"a", {".b"}}, {".b", {"c"}}, {"c", {}}}, {}, {"a"}, {".b", "c"}},
      {"chain past the bound", long_chain, {}, long_served, long_unserved},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    for (const Course& course : row.courses) WriteCourse(dir.path(), course.name, course.targets);
    for (const std::string& folder : row.folders) vt_test::WriteFileBytes(dir / folder / "debug.html", folder);
    TestRunServerC server;
    const std::string address = server.AddressOf(InternalPath(dir / "a") + "\\", "debug.html");
    ASSERT_FALSE(address.empty());
    const std::string site = address.substr(0, address.size() - std::string("a/debug.html").size());
    for (const std::string& name : row.served) {
      SCOPED_TRACE(name);
      const vt_test::HttpReply reply = vt_test::HttpGet(site + name + "/debug.html");
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(reply.body, name);
    }
    for (const std::string& name : row.unserved) {
      SCOPED_TRACE(name);
      EXPECT_EQ(vt_test::HttpGet(site + name + "/debug.html").status, 404);
    }
  }
}

// A change of the course file of a course jumped to, not only the played one, is seen by the next
// request.
TEST(TestRunServer, TheJumpsAreReadAgainWhenTheFileOfACourseJumpedToChanges) {
  vt_test::TempDir dir;
  WriteCourse(dir.path(), "a", {"b"});
  WriteCourse(dir.path(), "b", {});
  WriteCourse(dir.path(), "c", {});
  WriteCourse(dir.path(), "d", {});
  TestRunServerC server;
  const std::string address = server.AddressOf(InternalPath(dir / "a") + "\\", "debug.html");
  ASSERT_FALSE(address.empty());
  const std::string site = address.substr(0, address.size() - std::string("a/debug.html").size());
  EXPECT_EQ(vt_test::HttpGet(site + "c/debug.html").status, 404);
  WriteCourse(dir.path(), "b", {"c"});
  EXPECT_EQ(vt_test::HttpGet(site + "c/debug.html").body, "c");
  WriteCourse(dir.path(), "c", {"d"});
  EXPECT_EQ(vt_test::HttpGet(site + "d/debug.html").body, "d");
  WriteCourse(dir.path(), "b", {});
  EXPECT_EQ(vt_test::HttpGet(site + "c/debug.html").status, 404) << "no longer reached";
  EXPECT_EQ(vt_test::HttpGet(site + "d/debug.html").status, 404) << "no longer reached";
  EXPECT_EQ(vt_test::HttpGet(site + "b/debug.html").body, "b");
}

TEST(TestRunServer, TheJumpTargetsAreTheFoldersTheCourseFileNames) {
  vt_test::TempDir dir;
  struct Row {
    const char* name;
    std::string cap;
    std::vector<std::string> targets;
  } rows[] = {
      {"no course file", "", {}},
      {"no jumps", "[COMMON]\r\nMAIN=f0000001.flw\r\n", {}},
      {"two jumps, one target twice",
       "[succeed]\r\nITEMCOUNT=3\r\nC0000001=c0000002:SCR\r\nC0000002=c0000003\r\nC0000003=C0000002\r\n",
       {"c0000002", "c0000003"}},
      {"keys past ITEMCOUNT count, as the player reads them",
       "[SUCCEED]\r\nITEMCOUNT=0\r\nC0000000=c0000002:all\r\nc0000005= c0000005 :SCR\r\nX0000001=c0000009\r\n",
       {"c0000002", "c0000005"}},
      {"targets that lead elsewhere are dropped",
       "[succeed]\r\nITEMCOUNT=3\r\nC0000001=..\\x\r\nC0000002=/etc\r\nC0000003=c0000004\r\n",
       {"c0000004"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sfs::remove(dir.path() / "course.cap");
    if (!row.cap.empty()) vt_test::WriteFileBytes(dir / "course.cap", row.cap);
    EXPECT_EQ(CourseJumpTargets(InternalPath(dir.path()) + "\\"), row.targets);
  }
}

// The browser is shown the address through a page of this user's: the desktop's opener (a stand-in
// that notes its arguments) is handed the page's path alone, the page leads to the address, and it
// goes when the server stops.
TEST(TestRunServer, TheOpenerIsHandedAPageNeverTheAddress) {
  vt_test::TempDir dir;
  const sfs::path course = dir / "c0000001";
  vt_test::WriteFileBytes(course / "debug.html", "course one");
  const sfs::path runtime = dir / "runtime";
  sfs::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  const sfs::path opener = dir / "bin" / "xdg-open";
  vt_test::WriteFileBytes(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/opened.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
  ::chmod(opener.c_str(), 0755);
  vt_test::ScopedEnv path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
  vt_test::ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());

  TestRunServerC server;
  const std::string address = server.AddressOf(InternalPath(course) + "\\", "debug.html");
  ASSERT_FALSE(address.empty());
  ASSERT_TRUE(server.OpenInBrowser(address));
  const std::string page = server.GetRedirectPage();
  ASSERT_FALSE(page.empty());
  std::string page_native;
  ASSERT_TRUE(platform::fs::ToNative(page, page_native));
  for (int i = 0; i < 500 && !sfs::exists(dir / "bin" / "opened"); ++i) {
    struct timespec pause {0, 10000000};
    nanosleep(&pause, nullptr);
  }
  const std::string arguments = vt_test::ReadFileBytes(dir / "bin" / "opened");
  const std::string token = address.substr(address.find('/', 7) + 1, 32);
  EXPECT_EQ(arguments, page_native + "\n") << "the page's path, alone";
  struct Row {
    const char* name;
    std::string secret;
  } rows[] = {
      {"the token", token},
      {"half the token", token.substr(0, 16)},
      {"the address", address},
      {"the server's port", ":" + address.substr(17, address.find('/', 17) - 17) + "/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(arguments.find(row.secret), std::string::npos) << arguments;
  }
  EXPECT_EQ(sfs::path(page_native).parent_path(), runtime);
  struct stat st {};
  ASSERT_EQ(::lstat(page_native.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_NE(vt_test::ReadFileBytes(page_native).find("url=" + address + "\""), std::string::npos);

  // Another run replaces the page; stopping removes it.
  ASSERT_TRUE(server.OpenInBrowser(address));
  EXPECT_FALSE(sfs::exists(page_native));
  const std::string second = server.GetRedirectPage();
  std::string second_native;
  ASSERT_TRUE(platform::fs::ToNative(second, second_native));
  EXPECT_TRUE(sfs::exists(second_native));
  server.Stop();
  EXPECT_FALSE(sfs::exists(second_native));
  EXPECT_EQ(server.GetRedirectPage(), "");
  EXPECT_TRUE(sfs::is_empty(runtime));
}

TEST(TestRunServer, AMissingCourseIsNotServed) {
  vt_test::TempDir dir;
  TestRunServerC server;
  EXPECT_EQ(server.AddressOf(InternalPath(dir / "gone") + "\\", "debug.html"), "");
  EXPECT_FALSE(server.Start(InternalPath(dir / "gone") + "\\"));
  EXPECT_FALSE(server.IsRunning());
  EXPECT_EQ(server.GetCourseFolder(), "");
}

}  // namespace
