// Free functions for paths, files and folders. Paths are CP932 strings with "\" separators ("/" is
// accepted where a function says so); every scan steps over double-byte characters, so a trail byte
// 0x5C is never a separator. A path that starts with "\" is absolute. The disk is reached only
// through platform/fs; failures show in the results (false, -1, -2, null, ""), and only
// CopyFileSafe shows messages itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/strutil.h"
#include "platform/fs/fs.h"

// ---- Path parts (none touches the disk) ---------------------------------------------------------

// Splits a path into drive ("C:", or "\\server" for a UNC path), folder (with its trailing
// separator), file title and extension (from the name's last "." on, the "." included). Any
// output may be null. A path that starts with a single "\" has an empty drive.
void SplitPath(const std::string& path, std::string* drive, std::string* folder, std::string* title,
               std::string* extension);

// True when the path begins with two "\".
bool IsUncPath(const std::string& path);

// The file title, with its extension when `with_extension`.
std::string GetPathFileName(const std::string& path, bool with_extension);

// The extension without its leading ".".
std::string GetPathExtension(const std::string& path);

// Drive and folder part ("C:\a\" of "C:\a\x.txt").
std::string GetPathFolder(const std::string& path);

// The folder above the path's folder: "C:\a\b\" and "C:\a\b\x.txt" both give "C:\a\".
std::string GetParentFolder(const std::string& path);

// Removes one final single-byte "\" or "/"; a trail byte 0x5C stays.
std::string RemoveTrailingSeparator(const std::string& path);

// The folder with one final "\": as it is when empty or already ending in "\" or "/" (a trail
// byte 0x5C is no separator); "" when it ends in a lone lead byte, which a "\" would complete.
std::string AddTrailingSeparator(const std::string& folder);

// Empties `list`, then appends the drive (always, maybe empty), each folder name (trimmed) and the
// file name with its extension when there is one.
void SplitPathComponents(const std::string& path, StringList& list);

// Every component followed by "\" except the last; "" for an empty list.
std::string JoinPathComponents(const StringList& list);

// The width of a text in device pixels, as the device context that will draw it measures it.
using TextExtentFn = std::function<int(const std::string&)>;

// Shortens a path for a label `width` pixels wide: the folders nearest the file name give way to
// one "..." until it fits; the drive and the file name always stay. Returned even when the
// shortest form does not fit.
std::string CompactPathToWidth(const TextExtentFn& extent, const std::string& path, int width);

// Joins a folder and a relative path and reduces "." and ".." (NormalizePath). An absolute
// `relative` (a drive, or a leading "\") replaces the folder, keeping the folder's drive for a
// leading "\". False, with an empty output, only when the relative path has to be joined to a
// folder that ends in a lone lead byte (no valid name: the "\" would become its trail byte).
bool CombinePath(std::string& output, const std::string& folder, const std::string& relative);

// Every single-byte "\" turned into "/", and the other way round.
std::string BackslashToSlash(const std::string& text);
std::string SlashToBackslash(const std::string& text);

// True when the text begins with "http://" or "https://" (case-sensitive).
bool IsUrl(const std::string& text);

// True for a URL, a path beginning with "../", a path with a drive part and an absolute path (a
// leading "\"): the paths that are not taken relative to a page's folder.
bool IsSelfContainedPath(const std::string& path);

// Reduces "." and ".." fully and turns "/" into "\"; repeated separators become one. ".." above a
// drive, a UNC share or the root is dropped; above the start of a relative path it stays. A
// trailing separator is kept. Every check that a name from outside stays inside a folder uses it.
std::string NormalizePath(const std::string& path);

// True when `path` is `folder` or lies below it, both normalised and compared as names on disk
// are (case aside). An empty folder contains nothing, and neither does a folder that ends in a
// lone lead byte (no valid name).
bool IsPathInsideFolder(const std::string& path, const std::string& folder);
// IsPathInsideFolder in two steps, for many paths checked against one folder: the folder's form
// to compare with ("" for a folder that contains nothing), then a path against that form.
std::string InsideFolderKey(const std::string& folder);
bool IsPathInsideKey(const std::string& path, const std::string& key);

// Where a path lies in the course folder `course` (with its trailing "\"): -2 empty path, -1
// outside the course (and for every path when `course` is empty), 1 the course folder itself, 2
// inside its `subfolder` (every path below the course folder for an empty name), 0 inside a folder
// whose name begins with "d", "e" or "t" (a page folder), 3 anywhere else. Case is ignored.
int ClassifyPathInCourse(const std::string& path, const std::string& course, const std::string& subfolder);

// ---- Files and folders on disk ------------------------------------------------------------------

// True when a file or folder exists; a bare drive ("C:") is tested as its root. False for "".
bool FileExists(const std::string& path);

// True when a folder exists; a bare drive is tested as its root. False for "".
bool FolderExists(const std::string& path);

// Creates every missing folder of the path ("/" accepted); without `is_folder` the last component
// is a file name and is not created. False when no level of the path exists or a creation fails
// (the levels made before stay).
bool CreateFolderPath(const std::string& path, bool is_folder);

// CreateFolderPath(path, true).
bool MakeFolder(const std::string& path);

// Renames a file or folder; fails when either path is empty or the new name exists.
bool RenameFile(const std::string& old_path, const std::string& new_path);

// Copies `source` over `target`: the copy goes to a temporary file beside the target and is
// renamed over it, so the target is either the old file or a whole copy. The new target loses the
// read-only attribute. A failure shows the reason in a box captioned "Error" and returns false.
bool CopyFileSafe(const std::string& source, const std::string& target);
// The same from a file already open (copied from its start): the copy is the file the caller
// looked at, whatever its name names by now.
bool CopyFileSafe(platform::fs::InputFile& source, const std::string& target);

// Called once after every entry of a folder copy; the main window advances its progress by one.
using ProgressStepFn = std::function<void()>;

// What a folder copy could not copy, gathered so that the user sees one message, however many
// entries failed: the first few names with their reasons, and the counts.
struct TreeCopyReport {
  struct Entry {
    std::string path;    // where the entry was found (internal form)
    std::string reason;  // CP932
  };
  static constexpr int kNamesKept = 5;
  int failed = 0;               // entries that could not be copied
  int skipped = 0;              // entries left out on purpose (see CopyFolderTree)
  std::vector<Entry> failures;  // the first kNamesKept of each
  std::vector<Entry> skips;
  platform::fs::Error first_failure;

  void AddFailure(const std::string& path, const std::string& reason);
  void AddSkipped(const std::string& path, const std::string& reason);
  // The gathered failures and skips as one message text (CP932), "" when there are none.
  std::string Describe() const;
};

// Copies the entries of `source_pattern` (a folder followed by "\*.*", or another pattern) into
// `target_folder`, creating it when missing, and folders with everything below them. Left out: names
// in `skip_names` (a folder written with a trailing "\"; top level only), files whose extension is
// in `skip_extensions`, and with `skip_template_folders` folders titled "mirntemplate"; case is
// ignored. Copied files lose the read-only attribute, top-level files also the bits of
// `attribute_mask`. Links are never followed: they are left out and reported, and so are FIFOs,
// sockets and devices. The target, when
// it lies inside the source (by any spelling), is not copied into itself. A link found at a target
// folder's name is replaced by a real folder, and one at a file's name by the copy. Goes on after
// a failing entry and returns false at the end (the first failure as the last error). What failed
// or was left out goes into `report` when one is given; without one, one message box tells the
// user (the first names and the counts).
// With TreeCopyLinks::kFollow (for the program's own installed files only, never a course) links are
// copied as what they point to, a folder the walk is already inside excepted.
enum class TreeCopyLinks { kLeaveOut, kFollow };
bool CopyFolderTree(const std::string& source_pattern, const std::string& target_folder,
                    const StringList* skip_names, std::uint32_t attribute_mask,
                    const StringList* skip_extensions, bool skip_template_folders,
                    const ProgressStepFn& progress_step = {}, TreeCopyReport* report = nullptr,
                    TreeCopyLinks links = TreeCopyLinks::kLeaveOut);

// A path ending with a separator: deletes the folder with everything in it. Any other path is a
// pattern: deletes the matching files, and matching folders with their contents. Reports nothing;
// read-only files stay, and so do the folders that hold them. A link found on the way (the folder
// itself included) is removed itself, never what it points to.
void DeleteFolderTree(const std::string& path);

// One entry found in a folder.
struct FOLDER_ENTRY {
  int folder = 0;  // 1 for a folder, 0 for a file
  std::string name;
};
using FolderEntryList = std::vector<FOLDER_ENTRY>;

// Empties `list`; without the directory bit (0x10) in `attribute_filter` creates the pattern's
// folder when it is missing (false when that fails). Then appends the names of the matching
// entries (with the directory bit, folders only). False when the folder cannot be read.
bool FindEntryNames(const std::string& pattern, std::uint32_t attribute_filter, StringList& list);

// Empties `list`; true with an empty list when the pattern's folder does not exist; false when it
// cannot be read; else one entry per match.
bool FindEntries(const std::string& pattern, FolderEntryList& list);

namespace platform::fs {
struct FileInfo;
}

// Which folders a walk of a tree may enter, so that it ends and stays inside: a link to a folder
// only when it leads inside the tree's root, and no folder twice (folders compare by device and
// inode, links followed, never by their text), so a circle of links, or two folders that link to
// each other, cost one visit each.
class FolderWalkGuard {
 public:
  // Starts a walk of `root` and counts it entered; false when it is no folder.
  bool Start(const std::string& root);
  // Whether the walk may enter `folder`, a subfolder as its listing describes it (`info`); marks
  // it entered when so.
  bool Enter(const std::string& folder, const platform::fs::FileInfo& info);

 private:
  std::string root_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> entered_;
};

// Number of files directly in the folder; with `recursive` every subfolder counts 1 plus its own
// count. 0 for "", for a folder ending in a lone lead byte, or when nothing is found.
int CountFolderEntries(const std::string& folder, bool recursive);

// Sum of the sizes of every file below the folder, in 64 bits; 0 for "", for a folder ending in a
// lone lead byte, or when nothing is found.
std::uint64_t GetFolderSize(const std::string& folder);

// Empties `list`, then lists every file below the folder as `prefix` (given a trailing "\" when
// not empty) + the path below the folder: the files of a folder before those of its subfolders.
// A link to a folder is walked only when it leads inside the folder listed, and no folder is walked
// twice, so the list never names a file outside the folder (the course clean-up deletes from it).
// False when the folder cannot be read; a missing folder, or one ending in a lone lead byte, lists
// nothing.
bool ListFilesRecursive(const std::string& folder, StringList& list, const std::string* prefix = nullptr);

// Appends every file under the folder, subfolders included, named as `prefix` + "\" + its path
// inside the folder (the prefix is usually the folder's own name, so that the names are relative
// to the folder above it); what `list` held stays. False when the folder cannot be read, with
// nothing appended; a missing folder appends nothing.
bool ListFolderFilesRelative(const std::string& folder, StringList& list, const std::string& prefix);

// ---- Text and page files ------------------------------------------------------------------------

// Empties `list`, then reads the file line by line (line ends removed): in text mode, or byte for
// byte with `binary` (a CR before the LF stays). 0 when all was read, -1 when the file cannot be
// opened, -2 when a read failed (the lines read so far stay).
int ReadTextLines(const std::string& path, StringList& list, bool binary);

// Writes the elements, each without its CR bytes and with nothing added (elements carry their own
// LF), as a new text file (LF written as CR LF), replacing the old one whole. 0 when written; -1
// when the file cannot be created; -2 when a write fails. The old file stays as it was on failure.
int WriteTextLines(const std::string& path, const StringList& list);

// The title of the screen page in the folder (folder + "\text.html"): the text after "<TITLE>" (any
// case) up to "</TITLE>" or the line's end, on the first line that has it. "" when no line has it
// or a read fails; the single byte 0xFF when the page cannot be opened.
std::string ReadPageTitle(const std::string& screen_folder);
