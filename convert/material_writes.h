// The writes of one material conversion: kept inside the material, and kept so that a conversion
// that fails can be undone.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "convert/conv_files.h"

// While it lives, this object is the converter's file operations (it installs itself in place of
// the current ones and forwards to them), so every file the conversion writes, copies, moves or
// deletes passes through it:
// - A change in a folder that does not lie inside the material, links followed, is refused: a
//   "common" folder that is a link to elsewhere is never written into. The folder is named to
//   the owner's failure note.
// - The first time a file of the material is replaced, what it held is kept as "<name>.old"
//   first (a file that could not be kept is named to the failure note and not replaced); a file
//   that did not exist is noted as made. A copy of a file to its own ".old" name (RewriteFile's
//   commit) is that keeping.
// - "<name>.new" and "<name>.old" are the converter's working names: what stands there is
//   replaced and not kept.
// Finish(true) removes the kept copies. Finish(false), also the destructor's default, puts every
// replaced file back from its copy, latest first, and removes every file the conversion made, so
// the material is as it was (a link that stood at a replaced name comes back as a file holding
// what the link led to: the link itself is never written through).
class MaterialWrites : public ConvFileOps {
 public:
  // `root` is the material's folder (internal path). `note_failure` (may be empty) gets the path
  // of a refused change or of a copy that could not be kept.
  MaterialWrites(std::string root, std::function<void(const std::string& path)> note_failure);
  ~MaterialWrites() override;
  MaterialWrites(const MaterialWrites&) = delete;
  MaterialWrites& operator=(const MaterialWrites&) = delete;

  // Keeps the conversion (`keep`) or undoes it, as above. Later calls do nothing.
  void Finish(bool keep);

  bool ReadFile(const std::string& path, std::string& bytes) override;
  bool WriteFile(const std::string& path, const std::string& bytes) override;
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool MoveFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  bool FileExists(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  bool ResolvesInside(const std::string& path, const std::string& folder) override;
  bool ListFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries, int* left_out) override;

 private:
  struct Touched {
    std::string path;
    bool existed;  // its old content is in "<path>.old"
  };
  // True when the folder of `path` lies inside the material; else the failure is noted.
  bool Inside(const std::string& path);
  // Keeps what `path` holds before its first change; false when that could not be done.
  bool KeepBeforeChange(const std::string& path);
  // True when `path` was kept or made already.
  bool Known(const std::string& path) const;

  ConvFileOps& inner_;
  ConvFileOps* previous_;
  std::string root_;
  std::function<void(const std::string&)> note_failure_;
  std::vector<Touched> touched_;
  std::set<std::string> known_;  // the touched paths, case folded
  bool finished_ = false;
};
