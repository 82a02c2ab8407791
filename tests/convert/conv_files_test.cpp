// The ".new"/".old" protocol by which every converter class rewrites a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "convert/conv_files.h"
#include "convert/conv_html.h"
#include "tests/convert/conv_test_util.h"

using conv_test::InternalPath;

namespace {

// Text mode ends a text at Ctrl-Z: a trailing one is dropped, but a file that goes on after one is
// not rewritten at all, so its rest is never lost.
TEST(ConvFiles, CtrlZEndsTextOnlyAtTheEnd) {
  struct Row {
    const char* name;
    std::string bytes;
    bool readable;
    std::string text;
  };
  const Row rows[] = {
      {"line ends", "a\r\nb\r\n", true, "a\nb\n"},
      {"trailing Ctrl-Z", "a\r\n\x1a\x1a", true, "a\n"},
      {"Ctrl-Z inside", "a\r\n\x1a" "b\r\n", false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "p.html", row.bytes);
    std::string text = "stale";
    EXPECT_EQ(RewriteFile(InternalPath(dir / "p.html")).ReadInput(true, text), row.readable);
    EXPECT_EQ(text, row.text);
    {
      CConvHtml page(InternalPath(dir / "p.html"));
      EXPECT_EQ(page.RewritePageCallPaths(), row.readable ? 0 : -1);
    }
    if (!row.readable) {
      EXPECT_EQ(conv_test::Snapshot(dir.path()), (std::map<std::string, std::string>{{"p.html", row.bytes}}));
    }
  }
}

TEST(ConvFiles, CommitSwapsThroughNewAndOld) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "p.html", "old");
  RewriteFile file(InternalPath(dir / "p.html"));
  std::string text;
  ASSERT_TRUE(file.ReadInput(true, text));
  EXPECT_EQ(text, "old");
  ASSERT_TRUE(file.WriteNew("new\n", true));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "p.html.new"), "new\r\n");
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "p.html"), "old");
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(file.committed());
  EXPECT_EQ(conv_test::Snapshot(dir.path()),
            (std::map<std::string, std::string>{{"p.html", "new\r\n"}, {"p.html.old", "old"}}));
}

TEST(ConvFiles, NothingIsSwappedWithoutACompleteNewFile) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "p.html", "old");
  {
    RewriteFile file(InternalPath(dir / "p.html"));
    EXPECT_FALSE(file.Commit());
  }
  {
    // An uncommitted ".new" file is removed.
    RewriteFile file(InternalPath(dir / "p.html"));
    ASSERT_TRUE(file.WriteNew("new", false));
  }
  EXPECT_EQ(conv_test::Snapshot(dir.path()), (std::map<std::string, std::string>{{"p.html", "old"}}));
}

TEST(ConvFiles, AnOlderOldFileIsReplaced) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "p.html", "current");
  vt_test::WriteFileBytes(dir / "p.html.old", "stale");
  RewriteFile file(InternalPath(dir / "p.html"));
  ASSERT_TRUE(file.WriteNew("new", false));
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(conv_test::Snapshot(dir.path()),
            (std::map<std::string, std::string>{{"p.html", "new"}, {"p.html.old", "current"}}));
}

TEST(ConvFiles, AReadOnlyFileIsReplaced) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "p.html", "old");
  ASSERT_EQ(chmod((dir / "p.html").c_str(), 0444), 0);
  RewriteFile file(InternalPath(dir / "p.html"));
  ASSERT_TRUE(file.WriteNew("new", false));
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "p.html"), "new");
}

// A failure injected at each step of a rewrite, one after the other: every run ends either with
// the rewritten file reported as such, or with a reported failure and the file as it was. No
// ".new" file is left behind, and an ".old" file is always a copy of the original.
TEST(ConvFiles, InjectedFailureAtEachStepLeavesTheFileWhole) {
  const std::string original = "<A HREF=\"javascript:top.course.Go()\">\r\n";
  const std::string rewritten = "<A HREF=\"javascript:top.yelvo.course.Go()\">\r\n";
  bool fired = true;
  for (int fail_at = 1; fired; ++fail_at) {
    SCOPED_TRACE(fail_at);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "p.html", original);
    conv_test::FaultyFileOps faulty(fail_at);
    bool ok;
    {
      conv_test::ScopedFileOps scoped(&faulty);
      CConvHtml page(InternalPath(dir / "p.html"));
      ok = page.RewritePageCallPaths() == 0 && page.Commit();
    }
    fired = faulty.fired();
    std::map<std::string, std::string> files = conv_test::Snapshot(dir.path());
    EXPECT_EQ(files["p.html"], ok ? rewritten : original) << faulty.failed_step();
    EXPECT_EQ(files.count("p.html.new"), 0u);
    if (files.count("p.html.old") != 0) {
      EXPECT_EQ(files["p.html.old"], original);
    }
    if (!fired) {
      EXPECT_TRUE(ok);
    }
    ASSERT_LT(fail_at, 20);
  }
}

}  // namespace
