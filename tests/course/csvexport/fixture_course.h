// The hand-made fixture course of the CSV export tests (data/course1, written by
// data/make_fixture.py) copied into a fresh temporary folder, and the CSV files expected of it
// (data/expected), written by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace csv_test {

// The expected file names, in the order in which the export writes them.
inline const char* const kFiles[5] = {"csvfldr.csv", "csvinfo.csv", "csvval.csv", "csvlomv.csv", "csvlomh.csv"};

class FixtureCourse {
 public:
  FixtureCourse() {
    std::filesystem::copy(vt_test::DataFile("course1"), native_, std::filesystem::copy_options::recursive);
    folder_ = vt_test::InternalPath(native_);
  }
  const std::filesystem::path& native() const { return native_; }
  // The course folder in the program's form, without a trailing separator.
  const std::string& folder() const { return folder_; }
  std::string cap() const { return folder_ + "\\course.cap"; }
  std::string Read(const std::string& name) const { return vt_test::ReadFileBytes(native_ / name); }
  bool Has(const std::string& name) const { return std::filesystem::exists(native_ / name); }

 private:
  vt_test::TempDir dir_;
  std::filesystem::path native_ = dir_.path() / "course1";
  std::string folder_;
};

inline std::string Expected(const std::string& name) {
  return vt_test::ReadFileBytes(vt_test::DataFile("expected") / name);
}

}  // namespace csv_test
