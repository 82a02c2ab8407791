// A fresh temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace vt_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder as a native path.
  const std::filesystem::path& path() const { return path_; }
  // A native path below the folder.
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The program's internal form of a native test path (CP932, "\\" separators); fails the test when
// it has none.
std::string InternalPath(const std::filesystem::path& native);
// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
// Writes bytes to a file, creating its folder; fails the test when it cannot.
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
#ifdef VT_TEST_DATA_DIR
// A fixture file of the running test's folder (tests/<folder>/data/<name>).
inline std::filesystem::path DataFile(const std::string& name) {
  return std::filesystem::path(VT_TEST_DATA_DIR) / name;
}
#endif

}  // namespace vt_test
