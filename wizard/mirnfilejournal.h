// The one seam through which the question-set generators change the course on disk. Every writer
// of the wizard announces a file it is about to write, replace or remove and a folder it is about
// to create; the announcement may refuse (a test fails the Nth operation this way, as a full disk
// or a locked file would) and, while a run is open, it is recorded: a file's old bytes (or that it
// did not exist) and the topmost folder the operation creates. A failed run rolls the record
// back, newest first, so the course is left byte for byte as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Announces that `path` is about to be written, replaced or removed. False when the operation
// must not run (an injected failure); the caller then reports it as the failure of that operation.
bool MirnBeforeFileWrite(const std::string& path);
// Announces that the folder `path` (and any missing folder above it) is about to be created.
bool MirnBeforeFolderCreate(const std::string& path);
// Announces another change that the open run cannot undo (a copy of the template folder outside
// the screen group); it only counts and may fail.
bool MirnBeforeOtherOperation(const std::string& path);

// A failure injected into the seam: called with the number of the operation (from 1, counted
// since the hook was set) and its path; true makes that operation fail.
using MirnFileFault = std::function<bool(long number, const std::string& path)>;
// Installs `fault` for as long as the object lives (an empty function counts without failing).
class MirnScopedFileFault {
 public:
  explicit MirnScopedFileFault(MirnFileFault fault);
  ~MirnScopedFileFault();
  MirnScopedFileFault(const MirnScopedFileFault&) = delete;
  MirnScopedFileFault& operator=(const MirnScopedFileFault&) = delete;
  // The paths of the operations announced so far, in order.
  const std::vector<std::string>& Paths() const;
};

// One run's record of what it changed. Opening it makes it the record the seam writes to (one run
// at a time); it rolls back on destruction unless committed.
class MirnFileJournal {
 public:
  MirnFileJournal();
  ~MirnFileJournal();
  MirnFileJournal(const MirnFileJournal&) = delete;
  MirnFileJournal& operator=(const MirnFileJournal&) = delete;

  // Keeps everything and closes the record.
  void Commit();
  // Puts every recorded file back (its old bytes, or removed when it was new) and removes every
  // recorded new folder with what is in it, newest first, and closes the record. False when
  // something could not be put back (the rest is still undone).
  bool Rollback();

  // Called by the seam.
  void RecordFile(const std::string& path);
  void RecordFolder(const std::string& path);

 private:
  struct Entry {
    bool folder = false;
    bool existed = false;
    std::string path;
    std::string bytes;
  };
  std::vector<Entry> entries_;
  bool open_ = true;
};
