#include "wizard/mirnfilejournal.h"

#include <utility>

#include "core/pathutil.h"
#include "platform/fs/fs.h"

namespace {

struct Seam {
  MirnFileJournal* journal = nullptr;
  bool fault_set = false;
  MirnFileFault fault;
  long count = 0;
  std::vector<std::string> paths;
};

Seam& TheSeam() {
  static Seam seam;
  return seam;
}

// Counts the operation and asks the injected fault; true when it may run.
bool Allowed(const std::string& path) {
  Seam& seam = TheSeam();
  if (!seam.fault_set) return true;
  ++seam.count;
  seam.paths.push_back(path);
  return !(seam.fault && seam.fault(seam.count, path));
}

// The folder that holds `path` (a file or a folder), without its trailing separator.
std::string ParentOf(const std::string& path) {
  return RemoveTrailingSeparator(GetPathFolder(RemoveTrailingSeparator(path)));
}

}  // namespace

bool MirnBeforeFileWrite(const std::string& path) {
  if (!Allowed(path)) return false;
  if (MirnFileJournal* journal = TheSeam().journal) journal->RecordFile(path);
  return true;
}

bool MirnBeforeFolderCreate(const std::string& path) {
  if (!Allowed(path)) return false;
  if (MirnFileJournal* journal = TheSeam().journal) journal->RecordFolder(path);
  return true;
}

bool MirnBeforeOtherOperation(const std::string& path) { return Allowed(path); }

MirnScopedFileFault::MirnScopedFileFault(MirnFileFault fault) {
  Seam& seam = TheSeam();
  seam.fault_set = true;
  seam.fault = std::move(fault);
  seam.count = 0;
  seam.paths.clear();
}

MirnScopedFileFault::~MirnScopedFileFault() {
  Seam& seam = TheSeam();
  seam.fault_set = false;
  seam.fault = nullptr;
}

const std::vector<std::string>& MirnScopedFileFault::Paths() const { return TheSeam().paths; }

MirnFileJournal::MirnFileJournal() { TheSeam().journal = this; }

MirnFileJournal::~MirnFileJournal() {
  if (open_) Rollback();
}

void MirnFileJournal::Commit() {
  entries_.clear();
  if (TheSeam().journal == this) TheSeam().journal = nullptr;
  open_ = false;
}

void MirnFileJournal::RecordFile(const std::string& path) {
  for (const Entry& entry : entries_) {
    // The first record of a path holds what it was before the run.
    if (!entry.folder && platform::fs::SameName(entry.path, path)) return;
  }
  Entry entry;
  entry.path = path;
  platform::fs::FileInfo info;
  if (platform::fs::GetFileInfo(path, info) && !info.is_directory) {
    entry.existed = true;
    // A file that cannot be read now could not be put back: it counts as new, and a rollback
    // would remove the run's copy of it, which is the safer loss.
    entry.existed = platform::fs::ReadFileBytes(path, entry.bytes);
  }
  entries_.push_back(std::move(entry));
}

void MirnFileJournal::RecordFolder(const std::string& path) {
  std::string top = RemoveTrailingSeparator(path);
  if (top.empty() || platform::fs::PathExists(top)) return;
  // The topmost missing folder: removing it removes everything the creation makes.
  for (std::string parent = ParentOf(top); !parent.empty() && parent != top && !platform::fs::PathExists(parent);
       parent = ParentOf(top)) {
    top = parent;
  }
  Entry entry;
  entry.folder = true;
  entry.path = top;
  entries_.push_back(std::move(entry));
}

bool MirnFileJournal::Rollback() {
  bool whole = true;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->folder) {
      DeleteFolderTree(it->path + "\\");
      whole = !platform::fs::PathExists(it->path) && whole;
    } else if (it->existed) {
      whole = platform::fs::SaveFileAtomically(it->path, it->bytes) && whole;
    } else if (platform::fs::PathExists(it->path)) {
      whole = platform::fs::RemoveFile(it->path) && whole;
    }
  }
  entries_.clear();
  if (TheSeam().journal == this) TheSeam().journal = nullptr;
  open_ = false;
  return whole;
}
