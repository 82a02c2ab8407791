// The player files Tralmet copies: the build's program folder holds every one, and the per-user
// program overlay comes before the installation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "converter/conv_batch.h"
#include "converter/conv_results.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "tests/converter/converter_test_util.h"
#include "tests/support/scoped_env.h"

namespace {

namespace sfs = std::filesystem;
using namespace converter_test;
using vt_test::InternalPath;

const char* const kPlayerFiles[] = {"yelvo.html", "iyelvo.html", "yelvo1.html", "iyelvo1.html",
                                    "yelvoe.html", "iyelvoe.html", "frame.html", "yelvotime.html",
                                    "start.html", "yelvo.js", "corvix.jar"};

TEST(ConvPlayerFiles, TheBuildsProgramFolderHoldsEveryOne) {
  const char* bin = std::getenv("VT_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  for (const char* name : kPlayerFiles) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(sfs::is_regular_file(sfs::path(bin) / name));
  }
  // A valid archive without entries: its end record alone.
  EXPECT_EQ(vt_test::ReadFileBytes(sfs::path(bin) / "corvix.jar"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(ConvPlayerFiles, TheOverlayComesBeforeTheInstallation) {
  vt_test::TempDir dir;
  vt_test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
  const sfs::path overlay = dir / "config" / "yelvo" / "bin";
  const std::string program = platform::fs::GetProgramFolder();
  EXPECT_EQ(platform::fs::ProgramOverlayFolder(), InternalPath(overlay) + "\\");
  // Nothing in the overlay yet: the installation's path, also for a file it lacks.
  EXPECT_EQ(platform::fs::ProgramDataFile("yelvo.js"), program + "yelvo.js");

  // Every player file in the overlay, one of them of the user's own.
  for (const char* name : kPlayerFiles) vt_test::WriteFileBytes(overlay / name, Player(name));
  vt_test::WriteFileBytes(overlay / "yelvo.js", "// the user's own player script\r\n");
  EXPECT_EQ(platform::fs::ProgramDataFile("yelvo.js"), InternalPath(overlay / "yelvo.js"));
  sfs::create_directories(overlay / "folder.js");
  EXPECT_EQ(platform::fs::ProgramDataFile("folder.js"), program + "folder.js");

  const OldMaterial m = Oldest("VER=1.9\r\n", "標準", ConvertedCap("VER=1.9\r\n", "標準"));
  WriteTree(dir / "c1", m.before);
  CConvBatch batch;  // no program folder: the look-up
  RecordingSink sink;
  batch.SetRemaining(1);
  EXPECT_EQ(batch.ConvertAll(InternalPath(dir / "c1"), sink), 1);
  Files expected = m.after;
  expected["yelvo.js"] = "// the user's own player script\r\n";
  EXPECT_EQ(Snapshot(dir / "c1"), expected);

  // A player file found nowhere fails the material, naming the installation's file; course.cap
  // stays old.
  sfs::remove(overlay / "start.html");
  WriteTree(dir / "c2", m.before);
  CConvBatch second;
  RecordingSink sink2;
  EXPECT_EQ(second.ConvertAll(InternalPath(dir / "c2"), sink2), 0);
  const std::string name = platform::fs::ToUserPath(InternalPath(dir / "c2"));
  EXPECT_EQ(sink2.results.lines(),
            std::vector<std::string>{conv_texts::FailedLine(name, platform::fs::ToUserPath(program + "start.html"))});
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "c2" / "course.cap"), m.before.at("course.cap"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "c2" / "frame.html"), m.before.at("frame.html"));
}

}  // namespace
