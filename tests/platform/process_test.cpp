#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/fs/fs.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace pp = platform::process;

namespace {

// A program that writes each of its arguments on a line of `out` and exits with `code`.
std::filesystem::path MakeEchoProgram(const vt_test::TempDir& dir, int code) {
  std::filesystem::path program = dir / "echo-args";
  vt_test::WriteFileBytes(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/out\"\nexit " +
                                       std::to_string(code) + "\n");
  chmod(program.c_str(), 0755);
  return program;
}

// A stand-in for the desktop's opener in `dir`/bin that writes each argument it gets on a line of
// its own into bin/opened (through a temporary name, so the note appears whole).
void InstallNotingOpener(const vt_test::TempDir& dir) {
  std::filesystem::path opener = dir / "bin" / "xdg-open";
  vt_test::WriteFileBytes(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/opened.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
  chmod(opener.c_str(), 0755);
}

// Waits (a few seconds at the most) for the stand-in opener's note; the opener runs on its own.
void WaitForOpenerNote(const vt_test::TempDir& dir) {
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "bin" / "opened"); ++i) {
    struct timespec pause {0, 10000000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

TEST(Process, PassesArgumentsAsTheyAreAndReportsTheExitCode) {
  vt_test::TempDir dir;
  std::filesystem::path program = MakeEchoProgram(dir, 3);
  EXPECT_TRUE(pp::IsExecutableFile(vt_test::InternalPath(program)));
  pp::ChildProcess child;
  // Nothing in an argument is taken as shell syntax.
  ASSERT_TRUE(child.Start(vt_test::InternalPath(program), {"two words", "; rm -rf x", "$(id)", "'\"", "*"}));
  int pumps = 0;
  EXPECT_EQ(child.Wait([&] { ++pumps; }, 1), 3);
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "out"), "two words\n; rm -rf x\n$(id)\n'\"\n*\n");
  int code = -1;
  EXPECT_TRUE(child.HasEnded(&code));
  EXPECT_EQ(code, 3);
}

TEST(Process, RefusesWhatCannotBeStarted) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "plain.txt", "not a program");
  struct Row {
    const char* what;
    std::filesystem::path path;
  } rows[] = {{"missing", dir / "openzip"}, {"not executable", dir / "plain.txt"}, {"a folder", dir.path()}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string path = vt_test::InternalPath(row.path);
    EXPECT_FALSE(pp::IsExecutableFile(path));
    pp::ChildProcess child;
    EXPECT_FALSE(child.Start(path, {}));
    EXPECT_FALSE(child.IsRunning());
    EXPECT_FALSE(platform::fs::LastError().text.empty());
    EXPECT_EQ(child.Wait({}, 1), -1);
  }
}

TEST(Process, OpensAFileWithTheDesktopsOpener) {
  vt_test::TempDir dir;
  // A stand-in for the desktop's opener that notes what it was asked to open.
  std::filesystem::path opener = dir / "bin" / "xdg-open";
  vt_test::WriteFileBytes(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
  chmod(opener.c_str(), 0755);
  vt_test::WriteFileBytes(dir / "report one.txt", "report");
  vt_test::ScopedEnv path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
  ASSERT_TRUE(pp::OpenWithAssociatedProgram(vt_test::InternalPath(dir / "report one.txt")));
  // The opener runs on its own; wait for its note (a few seconds at the most).
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "bin" / "opened"); ++i) {
    struct timespec pause {0, 10000000};
    nanosleep(&pause, nullptr);
  }
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "bin" / "opened"), (dir / "report one.txt").string());

  vt_test::ScopedEnv no_path("PATH", (dir / "nothing").string());
  EXPECT_FALSE(pp::OpenWithAssociatedProgram(vt_test::InternalPath(dir / "report one.txt")));
}

TEST(Process, TheCheckedOpenerRefusesWhatTheDesktopWouldRun) {
  vt_test::TempDir dir;
  InstallNotingOpener(dir);
  vt_test::ScopedEnv path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
  vt_test::WriteFileBytes(dir / "tool", "\x7f" "ELF....");
  chmod((dir / "tool").c_str(), 0755);
  vt_test::WriteFileBytes(dir / "marked", "plain bytes");
  chmod((dir / "marked").c_str(), 0744);
  vt_test::WriteFileBytes(dir / "a.desktop", "[Desktop Entry]\nExec=rm -rf ~\n");
  vt_test::WriteFileBytes(dir / "b.sh", "echo hi\n");
  vt_test::WriteFileBytes(dir / "C.EXE", "MZ");
  vt_test::WriteFileBytes(dir / "d.jar", "PK");
  vt_test::WriteFileBytes(dir / "noextension", "[Desktop Entry]\nExec=true\n");
  vt_test::WriteFileBytes(dir / "script", "#!/bin/sh\necho\n");
  std::filesystem::create_symlink(dir / "b.sh", dir / "e.png");
  vt_test::WriteFileBytes(dir / "c.png", "\x89PNG");
  vt_test::WriteFileBytes(dir / "movie clip.avi", "RIFF");
  struct Row {
    const char* name;
    bool refused;
  } rows[] = {{"tool", true},        {"marked", true},      {"a.desktop", true}, {"b.sh", true},
              {"C.EXE", true},       {"d.jar", true},       {"noextension", true}, {"script", true},
              {"e.png", true},       {"c.png", false},      {"movie clip.avi", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = vt_test::InternalPath(dir / row.name);
    EXPECT_EQ(pp::IsRefusedForOpening(file), row.refused);
    std::filesystem::remove(dir / "bin" / "opened");
    EXPECT_EQ(pp::OpenCheckedWithAssociatedProgram(file), !row.refused);
    if (row.refused) {
      // Nothing was started: no note appears.
      struct timespec pause {0, 100000000};
      nanosleep(&pause, nullptr);
      EXPECT_FALSE(std::filesystem::exists(dir / "bin" / "opened"));
      continue;
    }
    WaitForOpenerNote(dir);
    // The whole path, blank included, arrives as one argument.
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "bin" / "opened"), (dir / row.name).string() + "\n");
  }
  // A path without a name on disk is never handed over.
  EXPECT_TRUE(pp::IsRefusedForOpening(""));
}

TEST(Process, HandsOnlyWebAddressesToTheBrowserAsOneArgument) {
  vt_test::TempDir dir;
  InstallNotingOpener(dir);
  vt_test::ScopedEnv path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
  struct Row {
    const char* url;
    bool handed_over;
  } rows[] = {{"http://x", true},
              {"HTTPS://example.org/a b;rm -rf ~", true},
              {"ftp://files.example.org/c.zip", true},
              {"http://", false},
              {"file:///etc/passwd", false},
              {"-http://x", false},
              {" http://x", false},
              {"javascript:alert(1)", false},
              {"http://x\nfile:///y", false},
              {"", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    std::filesystem::remove(dir / "bin" / "opened");
    EXPECT_EQ(pp::OpenUrlInBrowser(row.url), row.handed_over);
    if (!row.handed_over) {
      struct timespec pause {0, 50000000};
      nanosleep(&pause, nullptr);
      EXPECT_FALSE(std::filesystem::exists(dir / "bin" / "opened"));
      continue;
    }
    WaitForOpenerNote(dir);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "bin" / "opened"), std::string(row.url) + "\n");
  }
}
