// The writes of one material conversion: kept inside the material, and kept so that a conversion
// that fails can be undone.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "convert/conv_files.h"
#include "platform/fs/fs.h"

// While it lives, this object is the converter's file operations (it installs itself in place of
// the current ones and forwards to them), so every file the conversion writes, copies, moves or
// deletes passes through it:
// - A change in a folder that does not lie inside the material, links followed, is refused: a
//   "common" folder that is a link to elsewhere is never written into. The folder is named to
//   the owner's failure note.
// - A file of the material written, copied or rewritten (RewriteFile's move of "<name>.new") is not
//   replaced at once: its new content waits whole under "<name>.new" for the end, where all of
//   them are put in place together (ConvFileOps::PutInPlace: forced to the disk at once, then
//   renamed, whole or not at all). Until then the file reads, copies and exists as its new
//   content. No ".old" copy of it is needed: RewriteFile's keeping copy is not made, and what
//   stood at "<name>.old" is removed as a working name.
// - A file replaced at once (a move over it from another name) is kept as "<name>.old" first, the
//   first time (a file that could not be kept is named to the failure note and not replaced).
// - "<name>.new" and "<name>.old" are the converter's working names: what stands there is
//   replaced and not kept.
// - Where the file system's own operations are in use (PutsInPlaceOnAnyThread), a staged file is
//   written or copied, and what stood at a rewrite's ".old" name removed, on a thread of the
//   conversion's own while the conversion goes on (creating a file, or looking for one that is
//   not there, can wait long on the file system); whatever then reads, copies, moves or deletes
//   such a file waits for it first. One that could not be written (or removed) fails the
//   conversion naming its file (WaitForWrites), and what was handed over after it is not done.
// Finish(true) puts the staged files in place and removes the kept copies; when they cannot be put
// in place, the failure is noted naming the file and everything is undone as by Finish(false).
// Finish(false), also the destructor's default, removes the staged files, puts every file replaced
// at once back from its copy, latest first, and removes every file the conversion made, so the
// material is as it was (a link that stood at a replaced name comes back as a file holding what
// the link led to: the link itself is never written through).
class MaterialWrites : public ConvFileOps {
 public:
  // `root` is the material's folder (internal path). `note_failure` (may be empty) gets the path
  // of a refused change or of a copy that could not be kept.
  MaterialWrites(std::string root, std::function<void(const std::string& path)> note_failure);
  ~MaterialWrites() override;
  MaterialWrites(const MaterialWrites&) = delete;
  MaterialWrites& operator=(const MaterialWrites&) = delete;

  // Keeps the conversion (`keep`) or undoes it, as above. True when the conversion was kept; later
  // calls do nothing and return false.
  bool Finish(bool keep);
  // Stops being the converter's file operations (the ones it replaced are installed again) and
  // keeps what it staged, so that Finish can come later: on another thread too when
  // CanFinishElsewhere. Nothing may be written through it any more.
  void Detach();
  bool CanFinishElsewhere() const { return inner_.PutsInPlaceOnAnyThread(); }
  // Waits until every file handed to the writing thread is written. False when one could not be:
  // `failed` receives the file it was written for (the first such, each time asked).
  bool WaitForWrites(std::string& failed);
  // The same without waiting: false once a file handed over so far was found not written.
  bool WritesFailedSoFar(std::string& failed) const;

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

  bool IsStaged(const std::string& path) const;
  // The file that holds what `path` holds now: its staged new content, or the file itself.
  std::string Source(const std::string& path) const;
  // Notes that `target` takes the content of `staged` at the end.
  void Stage(const std::string& staged, const std::string& target);
  // Forgets the staged content of `target` (if any) and of every target staged in `staged`.
  void Unstage(const std::string& path);
  void Undo();
  // Writes `bytes` to the staged file `path` (the file named on failure is `named`): on the
  // writing thread when there is one. False only when it was written here and failed.
  bool WriteStaged(const std::string& path, const std::string& bytes, const std::string& named);
  // Copies `from` to the staged file `path` in the same way.
  bool CopyStaged(const std::string& from, const std::string& path, const std::string& named);
  // Waits for the writing thread when `path` is still to be written by it.
  void WaitIfUnwritten(const std::string& path);

  // The material's folder as a root of the file system's writes: what the checks above miss (a
  // link met below a folder found inside) the kernel refuses. Declared first, so that it outlives
  // the writing thread.
  platform::fs::Root fs_root_;
  class Writer;
  std::unique_ptr<Writer> writer_;

  ConvFileOps& inner_;
  ConvFileOps* previous_;
  std::string root_;
  std::function<void(const std::string&)> note_failure_;
  std::vector<Touched> touched_;
  std::set<std::string> known_;  // the touched paths, case folded
  std::set<std::string> inside_folders_;  // folders found inside the material, case folded
  std::vector<ConvFileOps::Move> staged_;  // in the order they are to be put in place
  std::map<std::string, std::string> staged_source_;  // case-folded target -> its staged file
  bool finished_ = false;
  bool detached_ = false;
};
