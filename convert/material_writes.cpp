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
  Detach();
}

void MaterialWrites::Detach() {
  if (detached_) return;
  detached_ = true;
  SetConvFileOps(previous_);
}

bool MaterialWrites::Finish(bool keep) {
  if (finished_) return false;
  finished_ = true;
  if (keep && !staged_.empty()) {
    std::size_t failed = 0;
    if (!inner_.PutInPlace(staged_, root_ + "\\" + kReplacedFilesFolder, &failed)) {
      if (note_failure_) note_failure_(staged_[failed < staged_.size() ? failed : 0].to);
      keep = false;
    }
  }
  if (keep) {
    for (const Touched& t : touched_) {
      if (t.existed) inner_.DeleteFile(t.path + ".old");
    }
  } else {
    Undo();
  }
  staged_.clear();
  staged_source_.clear();
  touched_.clear();
  known_.clear();
  return keep;
}

void MaterialWrites::Undo() {
  // The staged files never reached their names (a failed put-in-place leaves every target as it
  // was): they go.
  for (const ConvFileOps::Move& m : staged_) inner_.DeleteFile(m.from);
  staged_.clear();
  staged_source_.clear();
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

bool MaterialWrites::IsStaged(const std::string& path) const {
  return staged_source_.count(platform::fs::FoldName(path)) != 0;
}

std::string MaterialWrites::Source(const std::string& path) const {
  auto it = staged_source_.find(platform::fs::FoldName(path));
  return it == staged_source_.end() ? path : it->second;
}

void MaterialWrites::Stage(const std::string& staged, const std::string& target) {
  Unstage(target);
  staged_.push_back({staged, target});
  staged_source_[platform::fs::FoldName(target)] = staged;
}

void MaterialWrites::Unstage(const std::string& path) {
  const std::string folded = platform::fs::FoldName(path);
  for (auto it = staged_.begin(); it != staged_.end();) {
    if (platform::fs::FoldName(it->to) == folded || platform::fs::FoldName(it->from) == folded) {
      staged_source_.erase(platform::fs::FoldName(it->to));
      it = staged_.erase(it);
    } else {
      ++it;
    }
  }
}

bool MaterialWrites::Known(const std::string& path) const {
  return known_.count(platform::fs::FoldName(path)) != 0;
}

bool MaterialWrites::Inside(const std::string& path) {
  const std::string folder = RemoveTrailingSeparator(GetPathFolder(path));
  // A material's few folders are each followed once, not once for every file written in them.
  const std::string folded = platform::fs::FoldName(folder);
  if (inside_folders_.count(folded) != 0) return true;
  if (inner_.ResolvesInside(folder, root_)) {
    inside_folders_.insert(folded);
    return true;
  }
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

bool MaterialWrites::ReadFile(const std::string& path, std::string& bytes) {
  return inner_.ReadFile(Source(path), bytes);
}

bool MaterialWrites::WriteFile(const std::string& path, const std::string& bytes) {
  if (!Inside(path)) return false;
  if (IsWorkingName(path)) return inner_.WriteStagedFile(path, bytes);
  const std::string staged = path + ".new";
  if (!inner_.WriteStagedFile(staged, bytes)) {
    inner_.DeleteFile(staged);
    return false;
  }
  Stage(staged, path);
  return true;
}

bool MaterialWrites::CopyFile(const std::string& from, const std::string& to) {
  if (!Inside(to)) return false;
  if (to == from + ".old") {
    // A file about to be rewritten is kept: once is enough, the first copy holds what it was.
    if (Known(from) || IsStaged(from)) return true;
    // Its rewrite is staged and goes in with the others, which are put in place whole or not at
    // all: nothing needs keeping, but whatever stands at the working name goes as it would.
    if (!inner_.DeleteFile(to)) {
      if (note_failure_) note_failure_(to);
      return false;
    }
    return true;
  }
  if (IsWorkingName(to)) return inner_.CopyFile(Source(from), to);
  const std::string staged = to + ".new";
  if (!inner_.CopyStagedFile(Source(from), staged)) {
    inner_.DeleteFile(staged);
    return false;
  }
  Stage(staged, to);
  return true;
}

bool MaterialWrites::MoveFile(const std::string& from, const std::string& to) {
  if (!Inside(from) || !Inside(to)) return false;
  if (IsWorkingName(to)) return inner_.MoveFile(from, to);
  // A rewrite's new file goes in with the others at the end.
  if (IsWorkingName(from) && Source(from) == from) {
    Stage(from, to);
    return true;
  }
  if (!KeepBeforeChange(to)) return false;
  return inner_.MoveFile(from, to);
}

bool MaterialWrites::DeleteFile(const std::string& path) {
  if (!Inside(path)) return false;
  Unstage(path);
  return inner_.DeleteFile(path);
}

bool MaterialWrites::FileExists(const std::string& path) {
  return IsStaged(path) || inner_.FileExists(path);
}

bool MaterialWrites::IsReadOnly(const std::string& path) { return inner_.IsReadOnly(Source(path)); }

bool MaterialWrites::FolderExists(const std::string& path) { return inner_.FolderExists(path); }

bool MaterialWrites::ResolvesInside(const std::string& path, const std::string& folder) {
  return inner_.ResolvesInside(path, folder);
}

bool MaterialWrites::ListFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries, int* left_out) {
  return inner_.ListFolder(folder, entries, left_out);
}
