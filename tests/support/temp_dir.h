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
// Writes bytes to a file, creating its folder; fails the test when it cannot, and refuses (fails
// the test, writes nothing) a file on the machine's devices.
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
// True when a native path lies on the machine's devices or the kernel's files (/dev, /proc, /sys),
// also through a link to a folder there. A test makes the FIFOs and device nodes it needs in its
// own folder, and never writes there: run as root, a write that a regression let through would
// replace or change the machine's own. A link at the path itself is not followed (the program's
// writers replace a link, never write through it).
bool OnTheMachinesDevices(const std::filesystem::path& native);
#ifdef VT_TEST_DATA_DIR
// A fixture file of the running test's folder (tests/<folder>/data/<name>).
inline std::filesystem::path DataFile(const std::string& name) {
  return std::filesystem::path(VT_TEST_DATA_DIR) / name;
}
#endif

}  // namespace vt_test
