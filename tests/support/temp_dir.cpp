/*
 * Gives a test its own folder and the means to fill and read files as raw bytes. Errors while the
 * folder is taken down are dropped, so cleaning up does not fail a test. A write first has its
 * target's location checked, before a folder is created or a file truncated.
 */
#include "temp_dir.h"

#include "platform/fs/fs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vt_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vttest-XXXXXX").string();
  // mkdtemp writes the name it chose over the six X's in place, so `pattern` then names the new
  // folder.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder";
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests make folders read-only to provoke failures; give the rights back before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator enters a folder only on the next increment, so the rights must be added before
    // that.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  // The walk gives only what lies below the top folder, whose own rights are needed to remove its
  // entries.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string InternalPath(const std::filesystem::path& native) {
  std::string path;
  if (!platform::fs::FromNative(native.string(), path)) ADD_FAILURE() << "no internal form for " << native;
  return path;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  if (OnTheMachinesDevices(file)) {
    ADD_FAILURE() << "a test aimed a write at " << file << ", on the machine's devices";
    return;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

bool OnTheMachinesDevices(const std::filesystem::path& native) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(native, ec);
  if (ec) return false;
  // The folder as it is on disk (links to folders followed), the last name as written.
  std::filesystem::path folder = std::filesystem::weakly_canonical(absolute.parent_path(), ec);
  // A folder that cannot be resolved is judged as written.
  if (ec) folder = absolute.parent_path();
  const std::filesystem::path full = (folder / absolute.filename()).lexically_normal();
  auto part = full.begin();
  // Whole parts are compared: "/dev/null" splits into "/", "dev", "null" and matches, "/devices/x"
  // does not.
  if (part == full.end() || *part != "/" || ++part == full.end()) return false;
  return *part == "dev" || *part == "proc" || *part == "sys";
}

}  // namespace vt_test
