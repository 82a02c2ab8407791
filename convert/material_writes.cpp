#include "convert/material_writes.h"

#include <utility>

#include "core/pathutil.h"
#include "platform/fs/fs.h"

namespace {

bool EndsWith(const std::string& text, const char* tail) {
  const std::string t(tail);
  return text.size() > t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// The names RewriteFile writes and keeps copies under.
bool IsWorkingName(const std::string& path) { return EndsWith(path, ".new") || EndsWith(path, ".old"); }

}  // namespace

MaterialWrites::MaterialWrites(std::string root, std::function<void(const std::string& path)> note_failure)
    : inner_(CurrentConvFileOps()),
      previous_(SetConvFileOps(this)),
      root_(RemoveTrailingSeparator(root)),
      note_failure_(std::move(note_failure)) {}

MaterialWrites::~MaterialWrites() {
  Finish(false);
  SetConvFileOps(previous_);
}

void MaterialWrites::Finish(bool keep) {
  if (finished_) return;
  finished_ = true;
  if (keep) {
    for (const Touched& t : touched_) {
      if (t.existed) inner_.DeleteFile(t.path + ".old");
    }
  } else {
    // Latest first: some rewrites change a file again when they run twice, and a failed material
    // is converted whole by the next attempt, so every file must be exactly what it was.
    for (auto it = touched_.rbegin(); it != touched_.rend(); ++it) {
      if (it->existed) {
        inner_.MoveFile(it->path + ".old", it->path);
      } else {
        inner_.DeleteFile(it->path);
      }
    }
  }
  touched_.clear();
  known_.clear();
}

bool MaterialWrites::Known(const std::string& path) const {
  return known_.count(platform::fs::FoldName(path)) != 0;
}

bool MaterialWrites::Inside(const std::string& path) {
  const std::string folder = RemoveTrailingSeparator(GetPathFolder(path));
  if (inner_.ResolvesInside(folder, root_)) return true;
  if (note_failure_) note_failure_(folder);
  return false;
}

bool MaterialWrites::KeepBeforeChange(const std::string& path) {
  if (Known(path)) return true;
  const bool existed = inner_.FileExists(path);
  if (existed && !inner_.CopyFile(path, path + ".old")) {
    if (note_failure_) note_failure_(path + ".old");
    return false;
  }
  touched_.push_back({path, existed});
  known_.insert(platform::fs::FoldName(path));
  return true;
}

bool MaterialWrites::ReadFile(const std::string& path, std::string& bytes) { return inner_.ReadFile(path, bytes); }

bool MaterialWrites::WriteFile(const std::string& path, const std::string& bytes) {
  if (!Inside(path)) return false;
  if (!IsWorkingName(path) && !KeepBeforeChange(path)) return false;
  return inner_.WriteFile(path, bytes);
}

bool MaterialWrites::CopyFile(const std::string& from, const std::string& to) {
  if (!Inside(to)) return false;
  if (to == from + ".old") {
    // A file about to be rewritten is kept: once is enough, the first copy holds what it was.
    if (Known(from)) return true;
    if (!inner_.CopyFile(from, to)) return false;
    touched_.push_back({from, true});
    known_.insert(platform::fs::FoldName(from));
    return true;
  }
  if (!IsWorkingName(to) && !KeepBeforeChange(to)) return false;
  return inner_.CopyFile(from, to);
}

bool MaterialWrites::MoveFile(const std::string& from, const std::string& to) {
  if (!Inside(from) || !Inside(to)) return false;
  if (!IsWorkingName(to) && !KeepBeforeChange(to)) return false;
  return inner_.MoveFile(from, to);
}

bool MaterialWrites::DeleteFile(const std::string& path) {
  if (!Inside(path)) return false;
  return inner_.DeleteFile(path);
}

bool MaterialWrites::FileExists(const std::string& path) { return inner_.FileExists(path); }

bool MaterialWrites::IsReadOnly(const std::string& path) { return inner_.IsReadOnly(path); }

bool MaterialWrites::FolderExists(const std::string& path) { return inner_.FolderExists(path); }

bool MaterialWrites::ResolvesInside(const std::string& path, const std::string& folder) {
  return inner_.ResolvesInside(path, folder);
}

bool MaterialWrites::ListFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries, int* left_out) {
  return inner_.ListFolder(folder, entries, left_out);
}
