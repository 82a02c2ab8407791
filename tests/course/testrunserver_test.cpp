// The test run's page server: the folder above the course is served, the course's pages are found
// at their address, another course restarts it, and after Stop nothing answers.
#include "course/testrunserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text/cp932.h"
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

TEST(TestRunServer, ServesTheCourseBesideItsNeighbours) {
  vt_test::TempDir dir;
  const sfs::path one = dir / sfs::u8path("教材 1");
  const sfs::path two = dir / "c0000002";
  vt_test::WriteFileBytes(one / "debug.html", "course one");
  vt_test::WriteFileBytes(two / "debug.html", "course two");
  TestRunServerC server;
  EXPECT_FALSE(server.IsRunning());

  const std::string address = server.AddressOf(InternalPath(one) + "\\", "debug.html");
  ASSERT_TRUE(server.IsRunning());
  EXPECT_EQ(server.GetCourseFolder(), InternalPath(one) + "\\");
  EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
  const std::string tail = "/%E6%95%99%E6%9D%90%201/debug.html";
  ASSERT_GT(address.size(), tail.size());
  EXPECT_EQ(address.substr(address.size() - tail.size()), tail);
  vt_test::HttpReply reply = vt_test::HttpGet(address);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "course one");
  // The course beside it is reached through the same server (a course jump).
  const std::string beside = address.substr(0, address.size() - tail.size()) + "/c0000002/debug.html";
  EXPECT_EQ(vt_test::HttpGet(beside).body, "course two");
  // The same course again: the same address.
  EXPECT_EQ(server.AddressOf(InternalPath(one), "debug.html"), address);

  // Another course: served afresh, the old address no longer answers.
  const std::string other = server.AddressOf(InternalPath(two) + "\\", "debug.html");
  ASSERT_FALSE(other.empty());
  EXPECT_NE(other.substr(0, other.find("/c0000002/")), address.substr(0, address.size() - tail.size()));
  EXPECT_EQ(vt_test::HttpGet(other).body, "course two");
  EXPECT_NE(vt_test::HttpGet(address).status, 200);

  server.Stop();
  EXPECT_FALSE(server.IsRunning());
  EXPECT_EQ(server.GetCourseFolder(), "");
  EXPECT_FALSE(vt_test::HttpGet(other).connected);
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
