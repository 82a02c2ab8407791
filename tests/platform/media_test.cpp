// Movie sizes: the first video stream's picture size as the media library reads it from a movie
// file, and the failures that leave the outputs alone.
#include <gtest/gtest.h>

#include "platform/media/media.h"
#include "tests/support/avi_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(MovieSize, TheFirstVideoStreamGivesWidthAndHeight) {
  // The program does not link the media library: the first call opens it.
  EXPECT_EQ(platform::media::MediaLibraryProblem(), "");
  vt_test::TempDir dir;
  struct Row {
    const char* name;
    int width, height;
  };
  for (const Row& row : {Row{"one.avi", 40, 30}, Row{"wide.avi", 64, 8}}) {
    SCOPED_TRACE(row.name);
    vt_test::WriteFileBytes(dir.path() / row.name, vt_test::SmallAvi(row.width, row.height));
    int width = -1, height = -1;
    ASSERT_TRUE(platform::media::GetVideoFrameSize(vt_test::InternalPath(dir.path() / row.name), width, height));
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
  }
}

TEST(MovieSize, UnreadableFilesLeaveTheSizeAlone) {
  vt_test::TempDir dir;
  const std::string avi = vt_test::SmallAvi(40, 30);
  vt_test::WriteFileBytes(dir.path() / "junk.avi", "RIFF....AVI not a movie at all");
  vt_test::WriteFileBytes(dir.path() / "cut.avi", avi.substr(0, 40));
  vt_test::WriteFileBytes(dir.path() / "empty.avi", "");
  for (const char* name : {"junk.avi", "cut.avi", "empty.avi", "missing.avi"}) {
    SCOPED_TRACE(name);
    int width = 7, height = 9;
    EXPECT_FALSE(platform::media::GetVideoFrameSize(vt_test::InternalPath(dir.path() / name), width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
  }
  int width = 7, height = 9;
  EXPECT_FALSE(platform::media::GetVideoFrameSize("", width, height));
  EXPECT_EQ(width, 7);
}

}  // namespace
