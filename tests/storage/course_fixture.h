// A copy of the hand-written course folder tests/storage/data/course1, made the current course for
// the lifetime of the object. The folder holds: course.cap (title, screen size and a [succeed]
// section), the screens d0000001 (page, learning-control file, message file, media files
// obj00001.png and obj00007.wmf) and D0000002, the title page t0000001, the flow files
// f0000001.flw and D0000003.FLW, and common\pic.gif.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fs/fs.h"
#include "storage/materialman.h"
#include "tests/support/temp_dir.h"

namespace vt_test {

inline std::filesystem::path CourseFixtureSource() {
  return std::filesystem::path(VT_SOURCE_DIR) / "tests" / "storage" / "data" / "course1";
}

class CourseFixture {
 public:
  explicit CourseFixture(bool open = true) {
    std::filesystem::copy(CourseFixtureSource(), native_, std::filesystem::copy_options::recursive);
    if (open) {
      EXPECT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
    }
  }
  ~CourseFixture() {
    GetMaterialMan().SetCourseJumpCollector({});
    GetMaterialMan().SetCourseFolder("");
  }
  CourseFixture(const CourseFixture&) = delete;
  CourseFixture& operator=(const CourseFixture&) = delete;

  // The course folder, native and internal (with a trailing "\").
  const std::filesystem::path& native() const { return native_; }
  std::string Folder() const { return InternalPath(native_) + "\\"; }
  std::string Cap() const { return InternalPath(native_ / "course.cap"); }
  std::filesystem::path operator/(const std::string& relative) const { return native_ / relative; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::filesystem::path native_ = dir_ / "Course1";
};

}  // namespace vt_test
