// The recent-file list in the application profile.
#include "core/recentfiles.h"

#include <gtest/gtest.h>

#include "core/appprofile.h"
#include "tests/core/settings_fixture.h"

namespace {

using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// An empty File2 does not end the scan, so File3 still comes back. File5 is left out although it
// has a value, and the keys count only inside their own section.
TEST(RecentFiles, ReadsTheProfileSectionNewestFirstSkippingEmptyKeys) {
  vt_test::SettingsFolder settings(false);
  WriteFileBytes(settings.profile(),
                 "[Edit]\r\nGrid=1\r\n[Recent File List]\r\nFile1=\\c\\f0000002.flw\r\nFile2=\r\n"
                 "File3=\\c\\d0000001\\text.html\r\nFile5=\\ignored.flw\r\n");
  EXPECT_EQ(LoadRecentFiles(), (std::vector<std::string>{"\\c\\f0000002.flw", "\\c\\d0000001\\text.html"}));
}

TEST(RecentFiles, SavesAtMostFourAndEmptiesTheRest) {
  vt_test::SettingsFolder settings(false);
  WriteFileBytes(settings.profile(), "[Recent File List]\r\nFile1=a\r\nFile2=b\r\nFile3=c\r\nFile4=d\r\n");
  // The shorter list has to clear the old c and d as well, or they would return behind the two new
  // entries.
  ASSERT_TRUE(SaveRecentFiles({"\\x\\one.flw", "\\x\\two.flw"}));
  EXPECT_EQ(LoadRecentFiles(), (std::vector<std::string>{"\\x\\one.flw", "\\x\\two.flw"}));

  const std::vector<std::string> many{"1", "2", "3", "4", "5"};
  ASSERT_TRUE(SaveRecentFiles(many));
  EXPECT_EQ(LoadRecentFiles(), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Loading passes over File5, so only the raw bytes can show that the fifth entry was never
  // written.
  EXPECT_EQ(ReadFileBytes(settings.profile()).find("File5"), std::string::npos);
}

TEST(RecentFiles, WithoutAProfileNothingIsReadOrWritten) {
  SetProfilePath("");
  EXPECT_TRUE(LoadRecentFiles().empty());
  EXPECT_FALSE(SaveRecentFiles({"a"}));
}

}  // namespace
