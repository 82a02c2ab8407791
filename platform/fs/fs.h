// The program's only door to the file system. Paths inside the program are CP932 strings with "\"
// separators ("/" is accepted too); an internal path that starts with "\" is absolute. Here they
// become native paths (UTF-8, "/") and back.
//
// Mapping rules (the README's user notes repeat the first two):
// - A drive-letter path ("C:\courses\c0000001", also "c:" alone or "C:courses") is taken from the
//   root folder: the letter and the colon are dropped, so it names /courses/c0000001.
// - A UNC path ("\\server\share\x") names /server/share/x.
// - Names on disk compare without regard to case (ASCII letters and the full-width Latin, Greek
//   and Cyrillic letters of CP932). When a path does not exist as written, each component is
//   looked up case-insensitively against what exists; the exact spelling always wins, and two
//   names that differ only in case make the lookup ambiguous, which is refused. Components that
//   do not exist yet are used as given, so new files and folders get the name the program chose.
//   The names of a folder are listed once and kept in an index (folded name -> names on disk)
//   that the program's own creates, renames and deletes keep up to date; a folder whose change
//   time no longer matches the index (another program changed it) is listed again. So a lookup
//   costs the same however many names the folder holds.
// - A native name with no CP932 form cannot be named inside the program; listings leave it out.
//
// Every call that fails records why (LastError) for the caller's message.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// ---- Errors ----

// Error codes of our own, beside the errno values the system gives.
enum : int {
  kErrorAmbiguousName = 100001,  // two names on disk differ only in case
  kErrorNoNativeForm = 100002,   // the internal path is not valid CP932
  kErrorNoCp932Form = 100003,    // a native name has no CP932 form
  kErrorReadOnly = 100004,       // the file has the read-only attribute
  kErrorBadPattern = 100005,     // a wildcard pattern without a name part
  kErrorNotAFile = 100006,       // a FIFO, socket or device where a file is to be read
  kErrorLinkOutside = 100007,    // a link leads a write out of the root it lies in (see Root)
  kErrorIsLink = 100010,         // a symbolic link where only the file itself is to be read
};

// Why the last failing call of this thread failed: the code (an errno value or one of ours) and a
// CP932 text for the user, naming the path involved.
struct Error {
  int code = 0;
  std::string text;  // for kErrorLinkOutside its last line is the link, as ToUserPath shows paths
};
const Error& LastError();
void SetLastError(const Error& error);

// ---- Paths ----

// Converts an internal path to a native one (drive rule, "\" -> "/" outside double-byte
// characters, CP932 -> UTF-8) and resolves the case of its components against the disk (see
// above). False when the path has no UTF-8 form or a component is ambiguous.
bool ToNative(const std::string& path, std::string& native);

// Converts a native path to the internal form. False when a name has no CP932 form.
bool FromNative(const std::string& native, std::string& path);

// The path with every existing component spelled as it is on disk (the rest as given), in the
// internal form: what a page or a settings file should name, since the browser that plays a course
// tells case apart. A drive letter is dropped by the mapping, so such a path comes back starting
// with "\". False as for ToNative.
bool GetDiskSpelling(const std::string& path, std::string& spelled);

// A run of lookups on one thread over a few folders that nobody else is expected to change while
// it lasts, such as one material's conversion. While one lives, a folder whose name index this
// thread has checked against the folder's change time once is trusted without a look at the
// folder for every path resolved in it, and this thread's own creates, renames and removes there
// keep its index true without looking either. A change another program makes to such a folder
// meanwhile may go unseen until the batch ends; the first lookup after the end checks the change
// time again (and so does every lookup on other threads). Batches nest: the outermost one's end
// ends the trust.
//
// Threads that share the work (the one that converts a material and the ones that write and put
// in place its files) may share one batch: what one of them checked, the others trust too, and
// their own changes keep the same indexes true. A thread joins with the batch another is in
// (OfThisThread on that thread); the shared trust ends when the last of them ends its batch, and
// a folder one of them moves or removes ends the trust of all.
class NameLookupBatch {
 public:
  struct Shared;
  NameLookupBatch();
  // Joins `shared` (null: a batch of this thread's own). Within a batch this thread is in already,
  // the outer batch rules.
  explicit NameLookupBatch(std::shared_ptr<Shared> shared);
  ~NameLookupBatch();
  NameLookupBatch(const NameLookupBatch&) = delete;
  NameLookupBatch& operator=(const NameLookupBatch&) = delete;
  // The batch this thread is in, for another thread to join; null when none.
  static std::shared_ptr<Shared> OfThisThread();
};

// The form in which a path is shown to the user: the drive rule applied and "/" separators,
// still CP932. Nothing is looked up on disk.
std::string ToUserPath(const std::string& path);
// A path the user typed ("/" or "\" separators) in the internal form.
std::string FromUserPath(const std::string& text);
// A path field read back: `shown_from` itself while the text is still the user form it was shown
// in, so that a drive letter the user form leaves out is kept; otherwise FromUserPath(text).
std::string FromUserPath(const std::string& text, const std::string& shown_from);

// Folds the case of a name as names on disk compare (to upper case); double-byte characters stay
// whole, so a trail byte is never folded.
std::string FoldName(std::string_view name);
// True when two names (or paths) name the same thing on disk, case aside.
bool SameName(std::string_view a, std::string_view b);

// True when a name matches a wildcard pattern as the platform's find does: "*" any run, "?" one
// character (or none at the end of the name or before a dot), "*.*" everything (also names
// without a dot), "x.*" also "x", "*." names without a dot; case is ignored.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// ---- Roots ----

// A folder whose writes stay inside it, such as an open course. While a Root is open on a folder,
// every write of this library to a path spelled beneath it (saves, copies, new files and folders,
// renames, removals, attribute and time changes) is resolved beneath the folder's descriptor by the
// kernel: a link on the way that stays inside the folder is followed, one that leads out of it (or
// a ".." above it) makes the write fail with kErrorLinkOutside, whose text names the link, and
// nothing outside is touched. The last component of a write is never followed where it is
// replaced, removed or renamed (a link there is what is replaced), as everywhere in this library.
// Roots nest: the innermost open root beneath which a path is spelled rules it. A path is matched
// by its spelling after the case rule (ToNative), so the root's folder should be spelled as its
// writers spell it; a path spelled through another way into the folder (a link from elsewhere to
// it) is not confined. Opening holds one descriptor for as long as the root is open; a write
// resolves its folder through it once. Roots may be opened and closed on any thread.
class Root {
 public:
  Root() = default;
  ~Root() { Close(); }
  Root(const Root&) = delete;
  Root& operator=(const Root&) = delete;

  // Opens the folder (internal path) as a root. False (last error set, no root) when it names no
  // folder that can be opened. An open root is closed first.
  bool Open(const std::string& folder);
  void Close();
  bool is_open() const { return entry_ != nullptr; }
  const std::string& path() const { return path_; }

  struct Entry;

 private:
  std::shared_ptr<Entry> entry_;
  std::string path_;
};

// ---- Whole files ----

// Reads a whole file. False (bytes empty) when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// A whole file's bytes in one buffer of their own, shared by whoever keeps views of them: `size`
// bytes and a NUL after them.
struct SharedFileBytes {
  std::shared_ptr<const char> data;
  std::size_t size = 0;
};
// Reads a whole file as ReadFileBytes does, into memory that is not zero-filled before the read (a
// std::string's is: for a file read to be kept, that fill is a second pass over its memory). False
// (bytes empty) when it cannot be read.
bool ReadFileShared(const std::string& path, SharedFileBytes& bytes);

// Writes a whole file through a temporary file beside it that is renamed over the old one, so the
// old file stays whole when anything fails. What stands at the name is what gets replaced: a link
// there is replaced by the new file, never written through, so a link planted in a course cannot
// make a save write outside it. False when the file could not be written, also when the old file
// is read-only (kErrorReadOnly), whoever runs the program, and when something that is neither a
// file nor a link stands at the name (a folder, EISDIR; a FIFO, socket or device, kErrorNotAFile).
bool SaveFileAtomically(const std::string& path, const std::string& bytes);

// Where an atomic save failed: the temporary file could not be created (or the old file is
// read-only), or writing or renaming it failed (the old file is untouched either way).
enum class SaveFailure { kNone, kCreate, kWrite };
bool SaveFileAtomically(const std::string& path, const std::string& bytes, SaveFailure* failure);

// Text mode as the platform's runtime has it: on reading CR LF becomes LF and a Ctrl-Z byte ends
// the text; on writing LF becomes CR LF.
std::string FromTextMode(std::string_view disk_bytes);
std::string ToTextMode(std::string_view text);
// A whole-file read in text mode (a save in text mode writes ToTextMode's bytes).
bool ReadTextFile(const std::string& path, std::string& text);

// ---- Streams ----

// A regular file opened for reading. Opening never waits: a FIFO, socket or device is refused
// (kErrorNotAFile), a folder too (EISDIR). Reads may be partial only at the end of the file.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  enum OpenOption : unsigned {
    // A symbolic link at the path's last name is refused (kErrorIsLink) instead of followed: for a
    // file named by data from outside, whose name must be the file that is read.
    kNoFollow = 1,
  };
  bool Open(const std::string& path) { return Open(path, 0); }
  bool Open(const std::string& path, unsigned options);
  bool is_open() const { return fd_ >= 0; }
  // The file's length in bytes; false when it cannot be had.
  bool Size(std::uint64_t& size) const;
  // The file's length as the open found it (0 when none is open): for a read of the whole file at
  // once, which reads on to the end anyway.
  std::uint64_t SizeAtOpen() const { return size_at_open_; }
  // The rights (permission bits) and modification time of the file that is open, not of whatever
  // bears its name by now; false when they cannot be had.
  bool ModeAndTime(std::uint32_t& mode, std::time_t& modified) const;
  // Reads up to `count` bytes; the number read (0 at the end), or -1 on a read error.
  long long Read(void* buffer, std::size_t count);
  // Reads up to `count` bytes at `offset` without moving the read position; several threads may
  // read one file at once this way. The number read (short only at the end), or -1.
  long long ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  bool Seek(std::uint64_t offset);
  void Close();

 private:
  int fd_ = -1;
  std::uint64_t size_at_open_ = 0;
  std::string path_;
};

// A folder held open for making many new files in it by name alone: no path is looked up again for
// each file, and nothing is looked at before a file is made (AtomicOutputFile::OpenNew). For a
// folder its holder made and fills itself, such as a folder an expansion made. The folder's name
// index is dropped while it is held, so lookups list it anew afterwards.
class NewFilesFolder {
 public:
  NewFilesFolder() = default;
  ~NewFilesFolder() { Close(); }
  NewFilesFolder(const NewFilesFolder&) = delete;
  NewFilesFolder& operator=(const NewFilesFolder&) = delete;

  // False (last error set) when the path names no folder that can be opened. The path is given
  // without a trailing separator.
  bool Open(const std::string& folder);
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  void Close();

 private:
  friend class AtomicOutputFile;
  int fd_ = -1;
  std::string path_;    // internal
  std::string native_;  // native, without a trailing "/"
};

// A new file written through a temporary file in the target's folder: Commit renames it over the
// target (keeping the target's rights), anything else leaves the target as it was. Every writer of
// the program goes through it, under one rule for what stands at the target's name: a link there is
// replaced by the new file and never written through (what it points to is not the program's to
// change); a folder (EISDIR) or a FIFO, socket or device (kErrorNotAFile) makes Open fail.
class AtomicOutputFile {
 public:
  // How Open treats what already stands at the target path.
  enum OpenOption : unsigned {
    // A read-only file at the target is replaced. Without it Open refuses one (kErrorReadOnly),
    // judged by its rights alone, so that not even the superuser saves over it.
    kReplaceReadOnly = 2,
    // When nothing stands at the target, the file is created there directly instead of beside it
    // (no rename; Discard and a failed Commit remove it again): for many new files written into
    // a fresh folder, where there is no old file to keep whole.
    kCreateInPlace = 4,
  };

  AtomicOutputFile() = default;
  ~AtomicOutputFile();  // discards an uncommitted file
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  // Creates the temporary file; `options` are OpenOption bits. False (nothing created) when the
  // path cannot be named, the target is refused, or the folder cannot take a new file.
  bool Open(const std::string& path, unsigned options = 0);
  // Makes the file `name` (one name, no separators, CP932) new in `folder`, directly at its name as
  // kCreateInPlace does, without looking at the folder first. False when it cannot be made: with
  // the error EEXIST when something stands at the name already (the caller then opens the path
  // with Open, which knows how to replace it).
  bool OpenNew(NewFilesFolder& folder, const std::string& name);
  bool Write(const void* data, std::size_t count);
  // Writes at `offset` from the start of the new file and leaves the write position where it was:
  // a header is filled in once what follows it is known.
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t count);
  // Gives the new file these rights instead of the replaced file's (or the usual ones).
  void SetMode(unsigned mode) { mode_ = static_cast<int>(mode); }
  // Without durability the data is not forced to the disk before the rename (copies that can be
  // made again); saves are durable.
  void SetDurable(bool durable) { durable_ = durable; }
  // Gives the new file this modification time.
  void SetModifiedTime(std::time_t t) { mtime_ = t; has_mtime_ = true; }
  bool Commit();
  void Discard();
  // True when Open created the file at the target itself (kCreateInPlace and nothing there).
  bool IsInPlace() const { return in_place_; }
  // True when `path` names the temporary file being written: a walk through the target's folder,
  // such as packing a folder into an archive inside it, must not read its own output.
  bool IsTemporaryFile(const std::string& path) const;

 private:
  int fd_ = -1;
  bool failed_ = false;
  int mode_ = -1;
  bool durable_ = true;
  bool in_place_ = false;  // temp_ is the target itself
  bool has_mtime_ = false;
  std::time_t mtime_ = 0;
  std::string path_;    // internal, for messages
  std::string target_;  // native
  std::string temp_;    // native
  // The folder the file is written in, held open when the target lies beneath a root (AT_FDCWD
  // else), and the names the calls take in it (the whole native paths with AT_FDCWD).
  void ReleaseFolder();
  int dir_ = -100;
  bool own_dir_ = false;
  std::string target_at_;
  std::string temp_at_;
};

// ---- Files and folders ----

// File attribute bits as the program's callers know them.
enum : std::uint32_t {
  kAttrReadOnly = 0x01,  // nobody may write the file (no write right for its owner)
  kAttrHidden = 0x02,    // the name begins with "."
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,   // every regular file
};

// What a path names, links followed.
enum class FileType {
  kFile,     // a regular file
  kFolder,
  kSpecial,  // a FIFO, socket or device: nothing to be read as a file
  kMissing,  // the end of a broken link or of a circle of links
};

struct FileInfo {
  bool is_directory = false;
  bool is_link = false;  // a symbolic link (the other fields describe what it points to)
  FileType type = FileType::kFile;
  std::uint64_t size = 0;
  std::time_t modified = 0;
  std::uint32_t attributes = 0;
  // Together these tell whether two paths name the same file or folder.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// True when a file or folder exists at the path.
bool PathExists(const std::string& path);

// True when a folder exists at the path.
bool IsDirectory(const std::string& path);

// Facts about a file or folder; false when it does not exist.
bool GetFileInfo(const std::string& path, FileInfo& info);
// What tells one state of a file's content from another without reading it: which file it is (a
// rename over it makes another), its size, and the times of its last write and last change to the
// nanosecond (the change time moves also when the write time is set back). Equal stamps mean
// nothing seen changed; only a rewrite of the same file, to the same size, within one tick of the
// file system's clock can go unseen.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t modified_sec = 0;
  std::int64_t modified_nsec = 0;
  std::int64_t changed_sec = 0;
  std::int64_t changed_nsec = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of a file (what a link points to); false when it does not exist.
bool GetFileStamp(const std::string& path, FileStamp& stamp);
// True when the path is a link to a folder that holds the link itself: a walk that follows it
// would never end.
bool IsLinkLoop(const std::string& path);
// True when `path`, every link followed, names `folder` (its links followed too) or something
// below it: whether a link found in a folder leads out of it. False also when either cannot be
// followed to its end (the last error says why: ENOENT for a broken link, ELOOP for a circle).
bool ResolvesInside(const std::string& path, const std::string& folder);
// Which file or folder a path names, links followed: two paths name the same one, whatever their
// spelling (another case, a drive prefix, a link on the way), exactly when their ids are equal.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
  bool operator<(const FileId& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};
// The id of what the path names; false when it does not exist.
bool GetFileId(const std::string& path, FileId& id);
// True when both paths name the same existing file or folder.
bool IsSameFile(const std::string& a, const std::string& b);
// True when `path` is `folder` or lies below it on disk: the folder is looked for, by its id, among
// where the path leads (every link followed) and that place's ancestors, so no other spelling of
// either path escapes the check. A path that does not exist yet counts as lying where its nearest
// existing folder lies. False when `folder` does not exist (the last error says why).
bool LiesInsideFolder(const std::string& path, const std::string& folder);
// Sets the attributes; only the read-only bit changes anything on this platform.
bool SetAttributes(const std::string& path, std::uint32_t attributes);
bool SetModifiedTime(const std::string& path, std::time_t modified);

// One entry of a folder listing.
struct DirEntry {
  std::string name;  // CP932, without path
  FileInfo info;
};

// Lists the entries of the pattern's folder whose names match its last component (a wildcard
// pattern or a plain name), never "." and "..", sorted by name without regard to case. True with
// an empty list when nothing matches; false when the folder cannot be read. Names with no CP932
// form, and names whose path is longer than the system takes, are left out; `left_out` (may be
// null) receives how many, and the last error names one.
bool ListFolder(const std::string& pattern, std::vector<DirEntry>& entries, int* left_out = nullptr);
// ListFolder for a walk that needs to know of each entry only what kind it is: `is_directory`
// (a link to a folder too), `is_link` and `type`. An entry the listing itself tells the kind of,
// and to be no link, is not looked at one by one, and the rest of its info is left empty.
bool ListFolderKinds(const std::string& pattern, std::vector<DirEntry>& entries, int* left_out = nullptr);

// What ListFolder(folder + "\\*.*") would list, told apart cheaply: `files` receives how many of
// its entries are no folder, `folders` (sorted as ListFolder sorts) the folders with their info,
// links to folders among them. Only folders, links and entries of a type the listing does not give
// are looked at one by one, so counting a large tree costs a stat per folder, not per file. False
// when the folder cannot be read.
bool CountFolderFiles(const std::string& folder, int& files, std::vector<DirEntry>& folders);

// Creates one folder (its parent must exist). True also when the folder exists already.
bool CreateFolder(const std::string& path);
// Makes a folder that nothing stood at before: fails (EEXIST) for any name taken, a folder or a
// link too, so that the caller knows the folder is its own and may take it away again.
bool CreateNewFolder(const std::string& path);
// Removes an empty folder.
bool RemoveFolder(const std::string& path);
// Removes a file (a symbolic link itself, not what it points to). Refuses a file with the
// read-only attribute, as the platform's runtime does.
bool RemoveFile(const std::string& path);
// Renames or moves a file or folder. Without `replace` an existing target makes it fail; with it, a
// link at the target is replaced (never followed), and a FIFO, socket or device is refused
// (kErrorNotAFile).
bool MovePath(const std::string& from, const std::string& to, bool replace);
// Copies a file over a target through a temporary file renamed over it: the target is either the
// old file or a whole copy. A link at the target is replaced, as by every writer; a target that is
// neither a file nor a link is refused. The copy keeps the source's rights and modification time, and replaces
// a read-only target too (copies keep the rights of what they copy, so a copy of a read-only file
// must be renewable). Unlike a save, the copy is not forced to the disk before it is renamed.
bool CopyFileAtomically(const std::string& source, const std::string& target);
// The same with further AtomicOutputFile::OpenOption bits for the target (kCreateInPlace for a
// copy made under a working name of the caller's, where no old file needs keeping whole).
bool CopyFileAtomically(const std::string& source, const std::string& target, unsigned open_options);
// The same from a file already open (read from its start), for a caller that has looked at the
// file it opened (or asked about it) before copying: the copy is that file, whatever its name
// names by now.
bool CopyFileAtomically(InputFile& source, const std::string& target, unsigned open_options);

// One written file to put in place: `from` names the file (written without being forced to the
// disk, usually beside its target), `to` the name it is to bear.
struct FileMove {
  std::string from;
  std::string to;
};
// Puts written files in place together and durably. The data of every `from` is forced to the disk
// first, all at once (one sync of each file system involved instead of one per file), then each is
// renamed over its `to` in the order given, then the renames are synced the same way, then the
// replaced files are removed. When it returns true every target holds its new file and keeps it
// through a crash; a crash at any moment leaves each target either as it was or whole, never torn.
// What stands at a target is replaced as MovePath replaces it: a link itself, never what it points
// to; a folder (EISDIR), FIFO, socket or device (kErrorNotAFile) is refused before anything moves.
// False when a step fails, the syncs included: the last error names the file, `failed` (may be
// null) receives its index, every target is as it was and every source back at its name, for the
// caller to remove. (A replaced file is swapped with its new one in one step; where the file system
// cannot, it steps aside under a temporary name, so a crash in between leaves the target missing.)
//
// With `replaced` given, the replaced files are not removed before it returns: once the renames
// are on the disk, each is moved into `replaced->folder` (made when missing; on the file system of
// the targets) and handed to `replaced->remover`, so that their removal overlaps the caller's
// next work. That folder then holds only files that a durable batch replaced (one that cannot be
// moved there is handed over where it stands), and can be emptied whenever it is found.
struct ReplacedFiles;
bool MoveFilesDurably(const std::vector<FileMove>& moves, std::size_t* failed = nullptr,
                      const ReplacedFiles* replaced = nullptr);

// Removes files on threads of its own while its owner goes on: on a file system that waits for
// the disk at each removal (one mounted with online discard waits for each file's discard),
// the removals overlap each other and the owner's work. Every file handed over is removed (or
// found impossible to remove, which is left unreported: the files are the owner's leftovers) by
// the time Wait returns; the destructor waits too. The threads start with the first file. A file
// handed over by a thread in a lookup batch is removed as part of that batch (NameLookupBatch).
class FileRemover {
 public:
  FileRemover() = default;
  ~FileRemover();
  FileRemover(const FileRemover&) = delete;
  FileRemover& operator=(const FileRemover&) = delete;

  // Hands over a file or link (internal path) to remove; a folder is not removed this way.
  void RemoveFile(const std::string& path);
  // Removes the folder (internal path) in Wait, after the files, when it is empty by then.
  void RemoveFolderAfterwards(const std::string& folder);
  // Returns once every file handed over is removed and the folders named are removed.
  void Wait();

 private:
  friend bool MoveFilesDurably(const std::vector<FileMove>&, std::size_t*, const ReplacedFiles*);
  void RemoveNative(std::string native);
  void RemoveNatives(std::vector<std::string> natives);
  void RemoveFolderNative(const std::string& native);
  void Work();

  struct State;
  std::atomic<State*> state_{nullptr};  // made with the first file
};

// Where MoveFilesDurably puts the files it replaced (see there).
struct ReplacedFiles {
  std::string folder;  // internal path
  FileRemover* remover = nullptr;
};

// ---- Special places ----

// The user's temporary folder ($TMPDIR when it is an absolute path, else /tmp), without a trailing
// separator. False when its path has no CP932 form.
bool GetTempFolder(std::string& path);

// Creates a new empty file with a unique name beginning with `prefix` in the temporary folder.
bool CreateTempFile(const std::string& prefix, std::string& path);

// ---- Tests ----
namespace testing {
// Makes the n-th write step from now (creating, writing, syncing, renaming a temporary file)
// fail as a full disk would; 0 switches the simulation off.
void FailWriteStep(int n);
// The number of write steps taken since the last FailWriteStep call.
int WriteStepsTaken();
// Makes every read of an opened file whose name (its last component) is `name` fail as a
// damaged disk would; "" switches the simulation off.
void FailReadsOf(const std::string& name);
// A check every writer makes before it creates, writes, renames, removes or changes anything at a
// native path (a move asks for both of its paths): when it returns false the writer fails
// (EACCES) and leaves everything as it was. Test programs install one that keeps every test away
// from the machine's devices, whatever a writer's own checks let through; nullptr removes it.
using WriteGuard = bool (*)(const std::string& native);
void SetWriteGuard(WriteGuard guard);
WriteGuard GetWriteGuard();
// Makes roots resolve as where the kernel has no beneath-a-folder resolution (openat2): each
// folder is opened by its path and then judged by where it landed, walking up from it.
void ForceRootFallback(bool on);
}  // namespace testing

}  // namespace platform::fs
