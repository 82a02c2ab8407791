#include "convert/conv_files.h"

#include "platform/fs/fs.h"

namespace fs = platform::fs;

namespace {

// The file system's own operations: staged files are not forced to the disk one by one, but
// together when they are put in place. A staged file bears a working name whose old content
// nobody keeps, so when nothing stands there it is written at its name directly (no temporary
// file renamed over it): one that is cut short is removed, or replaced by the next attempt.
class RealFileOps final : public ConvFileOps {
 public:
  bool WriteStagedFile(const std::string& path, const std::string& bytes) override {
    fs::AtomicOutputFile out;
    if (!out.Open(path, fs::AtomicOutputFile::kCreateInPlace)) return false;
    out.SetDurable(false);
    return out.Write(bytes.data(), bytes.size()) && out.Commit();
  }
  // A copy is not forced to the disk anyway.
  bool CopyStagedFile(const std::string& from, const std::string& to) override {
    return fs::CopyFileAtomically(from, to, fs::AtomicOutputFile::kCreateInPlace);
  }
  bool PutInPlace(const std::vector<Move>& moves, const std::string& replaced_folder, std::size_t* failed) override;
  bool PutsInPlaceOnAnyThread() const override { return true; }
};

fs::FileRemover* g_remover = nullptr;

bool RealFileOps::PutInPlace(const std::vector<Move>& moves, const std::string& replaced_folder, std::size_t* failed) {
  std::vector<fs::FileMove> files;
  files.reserve(moves.size());
  for (const Move& m : moves) files.push_back({m.from, m.to});
  std::size_t index = 0;
  const fs::ReplacedFiles replaced{replaced_folder, g_remover};
  const bool later = g_remover != nullptr && !replaced_folder.empty();
  if (fs::MoveFilesDurably(files, &index, later ? &replaced : nullptr)) return true;
  if (failed != nullptr) *failed = index;
  return false;
}

ConvFileOps& TheRealFileOps() {
  static RealFileOps ops;
  return ops;
}

ConvFileOps* g_ops = nullptr;

}  // namespace

bool ConvFileOps::ReadFile(const std::string& path, std::string& bytes) {
  return fs::ReadFileBytes(path, bytes);
}

// A link at the target is replaced by the new file, never written through, as by every writer.
bool ConvFileOps::WriteFile(const std::string& path, const std::string& bytes) {
  return fs::SaveFileAtomically(path, bytes);
}

bool ConvFileOps::CopyFile(const std::string& from, const std::string& to) { return fs::CopyFileAtomically(from, to); }

bool ConvFileOps::MoveFile(const std::string& from, const std::string& to) {
  return fs::MovePath(from, to, true);
}

bool ConvFileOps::DeleteFile(const std::string& path) {
  fs::FileInfo info;
  if (!fs::GetFileInfo(path, info)) return true;
  // The converter deletes only its own copies, which keep the rights of the file they copy. A
  // link goes by itself: the rights of what it points to are not the converter's to change.
  if (!info.is_link) fs::SetAttributes(path, fs::kAttrArchive);
  return fs::RemoveFile(path);
}

bool ConvFileOps::FileExists(const std::string& path) {
  fs::FileInfo info;
  // A broken link holds nothing: it is no file to read, keep or convert.
  return fs::GetFileInfo(path, info) && !info.is_directory && info.type != fs::FileType::kMissing;
}

bool ConvFileOps::IsReadOnly(const std::string& path) {
  fs::FileInfo info;
  return fs::GetFileInfo(path, info) && (info.attributes & fs::kAttrReadOnly) != 0;
}

bool ConvFileOps::FolderExists(const std::string& path) { return fs::IsDirectory(path); }

bool ConvFileOps::ResolvesInside(const std::string& path, const std::string& folder) {
  return fs::ResolvesInside(path, folder);
}

bool ConvFileOps::ListFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries,
                             int* left_out) {
  entries.clear();
  if (left_out != nullptr) *left_out = 0;
  std::vector<fs::DirEntry> found;
  if (!fs::ListFolderKinds(folder + "\\*", found, left_out)) return false;
  for (fs::DirEntry& e : found) entries.push_back({std::move(e.name), e.info.is_directory, e.info.is_link});
  return true;
}

bool ConvFileOps::WriteStagedFile(const std::string& path, const std::string& bytes) {
  return WriteFile(path, bytes);
}

bool ConvFileOps::CopyStagedFile(const std::string& from, const std::string& to) { return CopyFile(from, to); }

// Whole or not at all: each target that exists is kept as "<to>.old" first and put back when a
// later move fails.
bool ConvFileOps::PutInPlace(const std::vector<Move>& moves, const std::string&, std::size_t* failed) {
  std::vector<bool> kept(moves.size(), false);
  std::size_t done = 0;
  bool ok = true;
  for (; done < moves.size() && ok; ++done) {
    const Move& m = moves[done];
    kept[done] = FileExists(m.to);
    if (kept[done] && !CopyFile(m.to, m.to + ".old")) {
      kept[done] = false;
      ok = false;
    } else if (!MoveFile(m.from, m.to)) {
      ok = false;
    }
    if (!ok && failed != nullptr) *failed = done;
  }
  if (ok) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (kept[i]) DeleteFile(moves[i].to + ".old");
    }
    return true;
  }
  // `done` is one past the failed move, whose target is as it was (its copy goes).
  for (std::size_t i = done; i-- > 0;) {
    const Move& m = moves[i];
    if (i + 1 == done) {
      if (kept[i]) DeleteFile(m.to + ".old");
    } else if (kept[i]) {
      MoveFile(m.to + ".old", m.to);
    } else {
      DeleteFile(m.to);
    }
  }
  return false;
}

ConvFileOps& CurrentConvFileOps() { return g_ops ? *g_ops : TheRealFileOps(); }

fs::FileRemover* SetConvFileRemover(fs::FileRemover* remover) {
  fs::FileRemover* previous = g_remover;
  g_remover = remover;
  return previous;
}

fs::FileRemover* CurrentConvFileRemover() { return g_remover; }

ConvFileOps* SetConvFileOps(ConvFileOps* ops) {
  ConvFileOps* previous = g_ops;
  g_ops = ops;
  return previous;
}

RewriteFile::~RewriteFile() { Discard(); }

bool RewriteFile::ReadInput(bool text_mode, std::string& content) const {
  std::string bytes;
  if (!CurrentConvFileOps().ReadFile(path_, bytes)) {
    content.clear();
    return false;
  }
  if (!text_mode) {
    content = std::move(bytes);
    return true;
  }
  // Text mode ends the text at a Ctrl-Z byte. A file that goes on after one would lose that rest
  // when rewritten, so it is not taken as text at all.
  std::size_t eof = bytes.find('\x1a');
  if (eof != std::string::npos && bytes.find_first_not_of('\x1a', eof) != std::string::npos) {
    content.clear();
    return false;
  }
  content = fs::FromTextMode(bytes);
  return true;
}

bool RewriteFile::WriteNew(const std::string& content, bool text_mode) {
  new_written_ = CurrentConvFileOps().WriteFile(NewPath(), text_mode ? fs::ToTextMode(content) : content);
  if (!new_written_) CurrentConvFileOps().DeleteFile(NewPath());
  return new_written_;
}

bool RewriteFile::Commit() {
  if (!new_written_) return false;
  ConvFileOps& ops = CurrentConvFileOps();
  // The file is copied, not moved, to ".old": it stays in place until the new one replaces it.
  if (!ops.CopyFile(path_, OldPath())) {
    Discard();
    return false;
  }
  if (!ops.MoveFile(NewPath(), path_)) {
    Discard();
    return false;
  }
  new_written_ = false;
  committed_ = true;
  return true;
}

void RewriteFile::Discard() {
  if (!new_written_) return;
  new_written_ = false;
  CurrentConvFileOps().DeleteFile(NewPath());
}
