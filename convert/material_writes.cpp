#include "convert/material_writes.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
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

// The file a working name is a copy of, as a failure names it.
std::string FileOfWorkingName(const std::string& path) { return path.substr(0, path.size() - 4); }

}  // namespace

// The thread that writes a conversion's staged files, in the order they were handed over.
class MaterialWrites::Writer {
 public:
  // Made on the conversion's thread: it shares that thread's lookup batch, if any.
  explicit Writer(ConvFileOps& ops)
      : ops_(ops), lookups_(platform::fs::NameLookupBatch::OfThisThread()), thread_([this] { Run(); }) {}
  // Writes what is still to be written first.
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    work_.notify_one();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  enum class Kind { kWrite, kCopy, kDelete };
  // `path` is written with `bytes`, made a copy of `from`, or deleted; `named` is the file a
  // failure names.
  void Add(Kind kind, const std::string& path, const std::string& bytes, const std::string& from,
           const std::string& named) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      unwritten_.insert(platform::fs::FoldName(path));
      queue_.push_back({kind, path, bytes, from, named});
    }
    work_.notify_one();
  }
  bool Holds(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unwritten_.count(platform::fs::FoldName(path)) != 0;
  }
  bool Wait(std::string& failed) {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return unwritten_.empty(); });
    failed = failed_;
    return failed_.empty();
  }
  bool FailedSoFar(std::string& failed) const {
    std::lock_guard<std::mutex> lock(mutex_);
    failed = failed_;
    return failed_.empty();
  }

 private:
  struct Job {
    Kind kind;
    std::string path;
    std::string bytes;
    std::string from;
    std::string named;
  };
  void Run() {
    // The material's folders are looked at once each, by this thread or the conversion's: the
    // writes of both keep the folders' name indexes true. A file another program makes in one of
    // them meanwhile may go unseen by the look-ups until the batch ends; a staged file is made
    // only where nothing stands, and what stands there after all is replaced only as a save would
    // replace it (never a folder, a device or a read-only file).
    platform::fs::NameLookupBatch lookups(std::move(lookups_));
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Job job = std::move(queue_.front());
      queue_.pop_front();
      // After a failure the conversion is undone: what follows it need not be written.
      const bool write = failed_.empty();
      lock.unlock();
      const bool written = write && Do(job);
      lock.lock();
      if (!written && failed_.empty()) failed_ = job.named;
      unwritten_.erase(unwritten_.find(platform::fs::FoldName(job.path)));
      if (unwritten_.empty()) idle_.notify_all();
    }
  }

  bool Do(const Job& job) {
    bool done = false;
    switch (job.kind) {
      case Kind::kWrite:
        done = ops_.WriteStagedFile(job.path, job.bytes);
        break;
      case Kind::kCopy:
        done = ops_.CopyStagedFile(job.from, job.path);
        break;
      case Kind::kDelete:
        return ops_.DeleteFile(job.path);
    }
    if (!done) ops_.DeleteFile(job.path);
    return done;
  }

  ConvFileOps& ops_;
  std::shared_ptr<platform::fs::NameLookupBatch::Shared> lookups_;  // joined by the thread
  mutable std::mutex mutex_;
  std::condition_variable work_;  // a file to write, or the end
  std::condition_variable idle_;  // every file handed over is written
  std::deque<Job> queue_;
  std::multiset<std::string> unwritten_;  // handed over and not written yet, case folded
  std::string failed_;  // the file of the first write that failed
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

MaterialWrites::MaterialWrites(std::string root, std::function<void(const std::string& path)> note_failure)
    : inner_(CurrentConvFileOps()),
      previous_(SetConvFileOps(this)),
      root_(RemoveTrailingSeparator(root)),
      note_failure_(std::move(note_failure)) {
  // A material the file system cannot open as a folder is refused by the checks on its own.
  fs_root_.Open(root_);
}

MaterialWrites::~MaterialWrites() {
  Finish(false);
  Detach();
}

void MaterialWrites::Detach() {
  if (detached_) return;
  detached_ = true;
  SetConvFileOps(previous_);
}

bool MaterialWrites::WriteStaged(const std::string& path, const std::string& bytes, const std::string& named) {
  if (!inner_.PutsInPlaceOnAnyThread()) return inner_.WriteStagedFile(path, bytes);
  if (!writer_) writer_ = std::make_unique<Writer>(inner_);
  writer_->Add(Writer::Kind::kWrite, path, bytes, {}, named);
  return true;
}

bool MaterialWrites::CopyStaged(const std::string& from, const std::string& path, const std::string& named) {
  // A copy of a file that is not there fails here, naming what it was to be copied from.
  if (!inner_.PutsInPlaceOnAnyThread() || !inner_.FileExists(from)) return inner_.CopyStagedFile(from, path);
  if (!writer_) writer_ = std::make_unique<Writer>(inner_);
  writer_->Add(Writer::Kind::kCopy, path, {}, from, named);
  return true;
}

void MaterialWrites::WaitIfUnwritten(const std::string& path) {
  std::string failed;
  if (writer_ && writer_->Holds(path)) writer_->Wait(failed);
}

bool MaterialWrites::WaitForWrites(std::string& failed) {
  failed.clear();
  return !writer_ || writer_->Wait(failed);
}

bool MaterialWrites::WritesFailedSoFar(std::string& failed) const {
  failed.clear();
  return !writer_ || writer_->FailedSoFar(failed);
}

bool MaterialWrites::Finish(bool keep) {
  if (finished_) return false;
  finished_ = true;
  std::string unwritten;
  if (!WaitForWrites(unwritten)) {
    if (keep && note_failure_) note_failure_(unwritten);
    keep = false;
  }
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
  std::string unwritten;
  WaitForWrites(unwritten);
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
  WaitIfUnwritten(path);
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
  const std::string source = Source(path);
  WaitIfUnwritten(source);
  return inner_.ReadFile(source, bytes);
}

bool MaterialWrites::WriteFile(const std::string& path, const std::string& bytes) {
  if (!Inside(path)) return false;
  if (IsWorkingName(path)) return WriteStaged(path, bytes, FileOfWorkingName(path));
  const std::string staged = path + ".new";
  if (!WriteStaged(staged, bytes, path)) {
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
    // all: nothing needs keeping, but whatever stands at the working name goes as it would (on
    // the writing thread when there is one: the name must be looked for, which can take long).
    if (writer_) {
      writer_->Add(Writer::Kind::kDelete, to, {}, {}, to);
      return true;
    }
    if (!inner_.DeleteFile(to)) {
      if (note_failure_) note_failure_(to);
      return false;
    }
    return true;
  }
  WaitIfUnwritten(Source(from));
  WaitIfUnwritten(to);
  if (IsWorkingName(to)) return inner_.CopyFile(Source(from), to);
  const std::string staged = to + ".new";
  WaitIfUnwritten(staged);
  if (!CopyStaged(Source(from), staged, to)) {
    inner_.DeleteFile(staged);
    return false;
  }
  Stage(staged, to);
  return true;
}

bool MaterialWrites::MoveFile(const std::string& from, const std::string& to) {
  if (!Inside(from) || !Inside(to)) return false;
  // A rewrite's new file goes in with the others at the end (written by then or not).
  if (!IsWorkingName(to) && IsWorkingName(from) && Source(from) == from) {
    Stage(from, to);
    return true;
  }
  WaitIfUnwritten(from);
  WaitIfUnwritten(to);
  if (IsWorkingName(to)) return inner_.MoveFile(from, to);
  if (!KeepBeforeChange(to)) return false;
  return inner_.MoveFile(from, to);
}

bool MaterialWrites::DeleteFile(const std::string& path) {
  if (!Inside(path)) return false;
  WaitIfUnwritten(path);
  Unstage(path);
  return inner_.DeleteFile(path);
}

bool MaterialWrites::FileExists(const std::string& path) {
  if (IsStaged(path)) return true;
  WaitIfUnwritten(path);
  return inner_.FileExists(path);
}

bool MaterialWrites::IsReadOnly(const std::string& path) {
  const std::string source = Source(path);
  WaitIfUnwritten(source);
  return inner_.IsReadOnly(source);
}

bool MaterialWrites::FolderExists(const std::string& path) { return inner_.FolderExists(path); }

bool MaterialWrites::ResolvesInside(const std::string& path, const std::string& folder) {
  return inner_.ResolvesInside(path, folder);
}

bool MaterialWrites::ListFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries, int* left_out) {
  // The files handed to the writing thread bear working names, which no listing of the
  // conversion looks for: it need not wait for them.
  if (!inner_.ListFolder(folder, entries, left_out)) return false;
  // A folder inside the material that could be listed holds its subfolders that are no links
  // inside the material too: writes there need not follow the path again.
  const std::string listed = RemoveTrailingSeparator(folder);
  const std::string folded = platform::fs::FoldName(listed);
  if (folded == platform::fs::FoldName(root_) || inside_folders_.count(folded) != 0) {
    inside_folders_.insert(folded);
    for (const ConvFolderEntry& e : entries) {
      if (e.is_folder && !e.is_link) inside_folders_.insert(platform::fs::FoldName(listed + "\\" + e.name));
    }
  }
  return true;
}
