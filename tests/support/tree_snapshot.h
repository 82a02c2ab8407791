// What a folder tree holds, to tell whether anything in it changed: every entry's relative path,
// kind, rights and content (a file's bytes and modification time, a link's target), links never followed. Two
// snapshots compare equal exactly when nothing seen changed.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vt_test {

using TreeSnapshot = std::map<std::string, std::string>;

// The tree below `folder` (empty when it does not exist).
TreeSnapshot SnapshotTree(const std::filesystem::path& folder);

}  // namespace vt_test
