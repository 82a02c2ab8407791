// Helpers of the converter tests: internal paths of temporary folders, fixtures, folder
// snapshots, an in-memory file system and a file system that fails one chosen step.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "convert/conv_files.h"
#include "platform/fs/fs.h"
#include "tests/support/temp_dir.h"

namespace conv_test {

using vt_test::InternalPath;

// The bytes of a fixture of tests/convert/data.
inline std::string Fixture(const std::string& name) {
  std::string bytes = vt_test::ReadFileBytes(vt_test::DataFile(name));
  EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
  return bytes;
}

// A fixture in memory form: CR LF read as LF.
inline std::string FixtureText(const std::string& name) { return platform::fs::FromTextMode(Fixture(name)); }

// Every file below a folder: path relative to it ("/" separators) -> bytes.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) {
      files[std::filesystem::relative(e.path(), root).generic_string()] = vt_test::ReadFileBytes(e.path());
    }
  }
  return files;
}

// What one name of a tree holds: a file's bytes and rights, a link's target, or a folder's rights.
struct TreeEntry {
  enum class Kind { kFile, kFolder, kLink } kind = Kind::kFile;
  std::string bytes;  // a file's content, a link's target
  std::filesystem::perms perms = std::filesystem::perms::none;
  bool operator==(const TreeEntry&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const TreeEntry& e) {
  const char* kind = e.kind == TreeEntry::Kind::kFile ? "file" : e.kind == TreeEntry::Kind::kFolder ? "folder" : "link";
  return out << kind << " " << std::oct << static_cast<unsigned>(e.perms) << std::dec << " (" << e.bytes.size()
             << " bytes)";
}

// Every name below a folder, links not followed: path relative to it ("/" separators) -> what
// it holds. Unlike Snapshot it tells rights, folders and links apart.
inline std::map<std::string, TreeEntry> TreeState(const std::filesystem::path& root) {
  std::map<std::string, TreeEntry> tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    TreeEntry entry;
    const std::filesystem::file_status status = e.symlink_status();
    entry.perms = status.permissions();
    if (std::filesystem::is_symlink(status)) {
      entry.kind = TreeEntry::Kind::kLink;
      entry.bytes = std::filesystem::read_symlink(e.path()).string();
      entry.perms = std::filesystem::perms::none;
    } else if (std::filesystem::is_directory(status)) {
      entry.kind = TreeEntry::Kind::kFolder;
    } else {
      entry.bytes = vt_test::ReadFileBytes(e.path());
    }
    tree[std::filesystem::relative(e.path(), root).generic_string()] = entry;
  }
  return tree;
}

// Installs file operations for the lifetime of the object.
class ScopedFileOps {
 public:
  explicit ScopedFileOps(ConvFileOps* ops) : previous_(SetConvFileOps(ops)) {}
  ~ScopedFileOps() { SetConvFileOps(previous_); }
  ScopedFileOps(const ScopedFileOps&) = delete;
  ScopedFileOps& operator=(const ScopedFileOps&) = delete;

 private:
  ConvFileOps* previous_;
};

// A file system in memory: folders are implied by the files' paths.
class MemoryFileOps : public ConvFileOps {
 public:
  std::map<std::string, std::string> files;
  // Writes to paths for which this returns true fail.
  std::function<bool(const std::string&)> fail_write;

  bool ReadFile(const std::string& path, std::string& bytes) override {
    auto it = files.find(path);
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
  }
  bool WriteFile(const std::string& path, const std::string& bytes) override {
    if (fail_write && fail_write(path)) return false;
    files[path] = bytes;
    return true;
  }
  bool CopyFile(const std::string& from, const std::string& to) override {
    std::string bytes;
    return ReadFile(from, bytes) && WriteFile(to, bytes);
  }
  bool MoveFile(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return false;
    std::string bytes = std::move(it->second);
    files.erase(it);
    files[to] = std::move(bytes);
    return true;
  }
  bool DeleteFile(const std::string& path) override {
    files.erase(path);
    return true;
  }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool ListFolder(const std::string&, std::vector<ConvFolderEntry>&, int*) override { return false; }
};

// The real file system, except that the n-th changing step (write, copy, move, delete; counted
// from 1) fails. Steps for which `counts` returns false are neither counted nor failed; it gets
// the step as "write <path>", "copy <target>", "move <source>" or "delete <path>".
class FaultyFileOps : public ConvFileOps {
 public:
  explicit FaultyFileOps(int fail_at) : fail_at_(fail_at) {}
  std::function<bool(const std::string& step)> counts;

  bool fired() const { return fired_; }
  const std::string& failed_step() const { return failed_step_; }

  bool WriteFile(const std::string& path, const std::string& bytes) override {
    return !Fail("write " + path) && ConvFileOps::WriteFile(path, bytes);
  }
  bool CopyFile(const std::string& from, const std::string& to) override {
    return !Fail("copy " + to) && ConvFileOps::CopyFile(from, to);
  }
  bool MoveFile(const std::string& from, const std::string& to) override {
    return !Fail("move " + from) && ConvFileOps::MoveFile(from, to);
  }
  bool DeleteFile(const std::string& path) override {
    return !Fail("delete " + path) && ConvFileOps::DeleteFile(path);
  }

 private:
  bool Fail(const std::string& step) {
    if (counts && !counts(step)) return false;
    if (++count_ != fail_at_) return false;
    fired_ = true;
    failed_step_ = step;
    return true;
  }

  int fail_at_;
  int count_ = 0;
  bool fired_ = false;
  std::string failed_step_;
};

}  // namespace conv_test
