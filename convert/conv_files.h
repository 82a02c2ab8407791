// File access of the material converter, and the ".new"/".old" protocol by which every converter
// class rewrites a file.
//
// All file access of the converter goes through one replaceable ConvFileOps object, so tests can
// make any single step fail and check that the original files stay whole.
#pragma once

#include <string>
#include <vector>

namespace platform::fs {
class FileRemover;
}

// One entry of a folder listing.
struct ConvFolderEntry {
  std::string name;  // the name inside the folder
  bool is_folder = false;  // a folder, or a link to one
  bool is_link = false;    // a symbolic link: walks never follow it into what it points to
};

// The file operations the converter uses. Paths are internal paths (CP932, "\" separators).
class ConvFileOps {
 public:
  virtual ~ConvFileOps() = default;
  // Reads a whole file as bytes; false when it cannot be read.
  virtual bool ReadFile(const std::string& path, std::string& bytes);
  // Writes a whole file so that it is either complete or not changed at all. A link at the path
  // is replaced by the file, never written through: the converter's files belong to the material,
  // not to whatever a link in it points to.
  virtual bool WriteFile(const std::string& path, const std::string& bytes);
  // Copies a file over `to` (an existing or read-only target is replaced, a link at `to` too).
  virtual bool CopyFile(const std::string& from, const std::string& to);
  // Moves a file to `to`, replacing a file (or a link, not what it points to) of that name in one
  // step.
  virtual bool MoveFile(const std::string& from, const std::string& to);
  // Deletes a file, or a link itself; false when it could not be deleted (a missing file counts
  // as deleted).
  virtual bool DeleteFile(const std::string& path);
  // True when a file (not a folder, nor a broken link) exists at the path.
  virtual bool FileExists(const std::string& path);
  // True when the file exists and is read-only (no write right for its owner): it is not
  // rewritten, whoever runs the program.
  virtual bool IsReadOnly(const std::string& path);
  // True when a folder (or a link to one) exists at the path.
  virtual bool FolderExists(const std::string& path);
  // True when `path`, links followed, names `folder` (links followed too) or something below it.
  virtual bool ResolvesInside(const std::string& path, const std::string& folder);
  // The entries of a folder ("." and ".." left out), sorted by name without regard to case. False
  // when the folder cannot be listed. Names without a CP932 form, or whose path is longer than
  // the system takes, cannot be listed: `left_out` (may be null) receives how many there were, so
  // a caller never passes them over unseen.
  virtual bool ListFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries,
                          int* left_out);

  // The writes of a material, put in place together at its end (MaterialWrites): a file is
  // written or copied whole under a working name first, without being forced to the disk, and
  // PutInPlace then moves them all over their targets at once. By default these are WriteFile,
  // CopyFile and one MoveFile after the other; the file system's own forces the staged files to
  // the disk together, then renames them, so each target is either old or whole after a crash.
  virtual bool WriteStagedFile(const std::string& path, const std::string& bytes);
  virtual bool CopyStagedFile(const std::string& from, const std::string& to);
  struct Move {
    std::string from;
    std::string to;
  };
  // Moves every `from` over its `to`, in order, whole or not at all. False when one could not be
  // moved: `failed` (may be null) receives its index, and every target is as it was (the sources
  // of moves made are gone; the caller removes the others). By default each target is kept as
  // "<to>.old" while the moves are made. The file system's own, with a remover installed
  // (SetConvFileRemover), moves the replaced files into `replaced_folder` once the moves are on
  // the disk and leaves their removal to the remover's threads.
  virtual bool PutInPlace(const std::vector<Move>& moves, const std::string& replaced_folder, std::size_t* failed);
  // True when PutInPlace and WriteStagedFile (and the reads, moves and deletes that undo a
  // conversion) may run on another thread while the converter goes on with other files on its
  // own: the file system's own operations, not a recording or failing stand-in.
  virtual bool PutsInPlaceOnAnyThread() const { return false; }
};

// The operations in use; never null.
ConvFileOps& CurrentConvFileOps();
// Installs `ops` (not owned) and returns the previous one; null restores the real file system.
ConvFileOps* SetConvFileOps(ConvFileOps* ops);

// The folder, inside a material, that holds the files its conversion replaced until they are
// removed: only ever those, so one found there (left by a program that died before removing
// them) is removed whenever it is found. Hidden, so walks pass it over.
constexpr const char kReplacedFilesFolder[] = ".tralmet-replaced";

// Installs `remover` (not owned; null for none, the default) to take the files the file system's
// PutInPlace replaces, and returns the previous one. Without one they are removed before
// PutInPlace returns.
platform::fs::FileRemover* SetConvFileRemover(platform::fs::FileRemover* remover);
platform::fs::FileRemover* CurrentConvFileRemover();

// One file rewritten through "<path>.new" and "<path>.old". Text files are read and written in
// text mode: CR LF on disk is LF in memory.
//
// The rewritten content is written whole to "<path>.new"; Commit then copies the file to
// "<path>.old" (replacing an older ".old") and moves the ".new" file over the file in one step, so
// the file always holds either its old or its new content. Nothing happens unless a complete
// ".new" file was written; a failed step leaves the file as it was and removes the ".new" file.
// A ".new" file that is never committed is removed by the destructor.
class RewriteFile {
 public:
  explicit RewriteFile(std::string path) : path_(std::move(path)) {}
  ~RewriteFile();
  RewriteFile(const RewriteFile&) = delete;
  RewriteFile& operator=(const RewriteFile&) = delete;

  const std::string& path() const { return path_; }
  std::string NewPath() const { return path_ + ".new"; }
  std::string OldPath() const { return path_ + ".old"; }

  // Reads the file in text mode (CR LF read as LF) or as bytes. False when it cannot be read, or
  // in text mode when text follows a Ctrl-Z byte (it would be lost by the rewrite).
  bool ReadInput(bool text_mode, std::string& content) const;
  // Writes the complete new content to the ".new" file. False when it was not written whole.
  bool WriteNew(const std::string& content, bool text_mode);
  // Puts the ".new" file in place (see above). True when the file now holds the new content.
  bool Commit();
  // Removes an uncommitted ".new" file.
  void Discard();
  bool committed() const { return committed_; }

 private:
  std::string path_;
  bool new_written_ = false;
  bool committed_ = false;
};
