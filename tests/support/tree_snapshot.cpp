/*
 * Walks a folder and describes each entry it reaches in one string keyed by relative path, so
 * comparing two maps compares two trees.
 */
#include "tests/support/tree_snapshot.h"

#include <system_error>

#include "tests/support/temp_dir.h"

namespace vt_test {

TreeSnapshot SnapshotTree(const std::filesystem::path& folder) {
  namespace sfs = std::filesystem;
  TreeSnapshot tree;
  std::error_code error;
  // The status is the path's own, so a link to a folder gives an empty snapshot too.
  if (!sfs::is_directory(sfs::symlink_status(folder, error))) return tree;
  for (sfs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const sfs::path& path = it->path();
    const sfs::file_status status = it->symlink_status(error);
    std::string kind;
    if (sfs::is_symlink(status)) {
      kind = "link -> " + sfs::read_symlink(path, error).string();
    } else if (sfs::is_directory(status)) {
      kind = "folder";
    } else if (sfs::is_regular_file(status)) {
      kind = "file " + ReadFileBytes(path) + " time " +
             std::to_string(sfs::last_write_time(path, error).time_since_epoch().count());
    } else {
      kind = "other";
    }
    // The rights are written in decimal: a file of mode 0644 ends in " mode 420", a folder of 0755
    // in " mode 493".
    kind += " mode " + std::to_string(static_cast<unsigned>(status.permissions()));
    tree[sfs::relative(path, folder, error).string()] = kind;
  }
  return tree;
}

}  // namespace vt_test
