// Packing course folders into PKZIP archives and expanding them again, without any outside
// program. Entry names are CP932 with "/" separators (flag 0), files are raw deflate (libdeflate
// level 6), folders are stored. Files are deflated and inflated on a pool of worker threads (up to
// one per core); while packing, a thread of its own walks the folders (listing them, opening
// files, reading large ones) ahead of the calling thread, which writes the archive in walk order
// and reports progress, so the archive's bytes never depend on the number of threads; a file of
// more than 1 MB is deflated in blocks of 128 KB that together make one deflate stream (every
// block but the last left open, ending on a byte boundary). A bounded number of entries and bytes
// is in flight, so a course is never held in memory. Nothing is kept between operations but the
// settings (skip list, template switch, progress callback), the last failure, and an archive
// opened for expanding with its directory.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <zlib.h>

#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "storage/ziperror.h"
#include "storage/zipformat.h"
#include "storage/zipreader.h"

struct ZipPackPiece;
struct ZipPackPipeline;

// One central-directory entry written: its 46 header bytes exactly as written, then its name.
struct ZIP_WORK {
  std::array<std::uint8_t, kZipCentralHeaderSize> header {};
  std::string name;
};

class ZipManagerC {
 public:
  // Called on the calling thread with (entry name, number) for each entry in archive order: while
  // packing as its headers are written, with the number of entries already written; while
  // expanding once it is written, with its index from 0. A result other than 0 cancels the job:
  // the workers stop, a new archive is removed, what an expansion created is removed (kCancelled).
  using ProgressFn = std::function<int(const std::string& entry_name, int number)>;

  ZipManagerC();
  virtual ~ZipManagerC();
  ZipManagerC(const ZipManagerC&) = delete;
  ZipManagerC& operator=(const ZipManagerC&) = delete;

  // Writes a new archive at `archive` holding every path of the list (a file under its own name, a
  // folder with everything below it under its own folder name; missing paths are passed over).
  // Only files and folders are packed: a FIFO, socket or device is left out, and so is a link
  // found in a folder unless what it points to lies inside the listed folder it was found in (it
  // is then packed as that, under the link's name); a link back to a folder being walked is never
  // followed. Everything left out is named in GetSkipped.
  // An existing archive is replaced only after the user agrees to the overwrite question, and only
  // when the whole archive was written: a failed run leaves it untouched. False for an empty list,
  // when no path exists, when the answer is not Yes, and on any failure (GetErrorText says why).
  bool CompressFolder(const StringList& paths, const std::string& archive);
  // Write one folder entry with everything below it, or one file entry (a file whose extension is
  // on the skip list, or that is no regular file, is left out and counts as success). Only on
  // CompressFolder's walk, which runs on a thread of its own while the calling thread writes. A
  // folder given while no folder is being walked starts a walk: links
  // found below it are followed only into it.
  bool AddFolder(const std::string& folder, const std::string& entry_name);
  bool AddFile(const std::string& file, const std::string& entry_name);

  // Writes every entry below `target_folder`; when `top_folder` is not empty, the first component
  // of every name that has one is replaced by it. Every name is checked first: a name that would
  // reach outside the target folder, or two entries that would be written to one place without
  // regard to case (two files, or a file where the other needs a folder; kNameCollision, naming
  // both), refuse the whole archive before anything is written. Then the entries are written,
  // folders before the files in them, each checked against the directory; the first failing entry
  // (in archive order) ends the expansion with FALSE and a text naming it; the workers stop, and the
  // files and folders the expansion created are removed again (a cancel counts as a failure). A new
  // file is created in place; one that exists already is replaced through a temporary file, so it
  // stays whole on a failure (and stays, with the archive's contents, when it was replaced before a
  // later entry failed). A link
  // standing below the target folder where an entry goes is replaced by the entry's file or folder,
  // never written through. A target folder that cannot be named (a name ending in half a
  // double-byte character) refuses the archive as such.
  // OpenArchive followed by ExtractOpenArchive.
  bool ExtractAll(const std::string& archive, const std::string& target_folder, const std::string& top_folder);

  // Opens `archive` for expanding and reads its end record and whole central directory once; the
  // count, the listing and the expansion below then work on what was read. The archive stays open
  // until ExtractOpenArchive or the next packing or expanding. False when the archive cannot be
  // opened, its end record is missing or inconsistent, or an entry of its directory is damaged
  // (the entries before it are kept); ExtractOpenArchive then reports that same failure.
  bool OpenArchive(const std::string& archive);
  // As CountEntries and ListEntries, for the archive OpenArchive opened.
  int OpenArchiveEntryCount() const { return entry_count_; }
  bool OpenArchiveHasSeveralTops() const;
  // As ExtractAll, for the archive OpenArchive opened; its directory is not read again. Closes the
  // archive. False without an open archive.
  bool ExtractOpenArchive(const std::string& target_folder, const std::string& top_folder);

  // The number of entries, or -1 when the end record is missing or inconsistent.
  int CountEntries(const std::string& archive);
  // True when the entry names do not all begin with the same first component (case and "/" or "\"
  // aside; nameless entries passed over); false when they do or the archive cannot be read (names
  // that differ before a damaged directory entry still count).
  bool ListEntries(const std::string& archive);
  // True when an entry name holds `name` as whole path components ("course.cap" is in
  // "c0000005/course.cap", not in "c0000005/oldcourse.cap").
  bool FindEntry(const std::string& archive, const std::string& name);

  void SetProgressCallback(ProgressFn progress) { progress_ = std::move(progress); }
  // The number of worker threads; 0 (the default) as many as the machine has cores.
  void SetWorkerCount(int count) { worker_count_ = count < 0 ? 0 : count; }
  // A comma-separated list of extensions (without the dot) whose files are left out; case aside.
  void SetSkipExtensions(const std::string& list);
  // Leaves out subfolders named "mirntemplate" (any case); the paths given to CompressFolder are
  // always packed.
  void SetSkipTemplateFolders(bool skip) { skip_template_folders_ = skip; }

  // Why the last operation failed: its kind, the entry or file, and the archive offset at which
  // reading stopped; kNone after success.
  const ZipResult& GetResult() const { return result_; }
  // The same failure as a text for the user (CP932; names the entry or file), "" after success.
  const std::string& GetErrorText() const { return error_text_; }
  // The archive offset at which reading stopped, for a failed reading.
  std::uint64_t GetErrorOffset() const { return result_.offset; }
  // What the last CompressFolder left out, in the order met; also after a failure.
  const std::vector<ZipSkipped>& GetSkipped() const { return skipped_; }
  // Their lines for the user, one per thing left out (CP932); "" when nothing was.
  std::string GetSkippedText() const;

 protected:
  // Closes any open archive and forgets its directory, ends the stream, empties the list of
  // central-directory entries written.
  void Reset();
  // Lowers the format's limits (at most 65,535 entries, 4 GB of archive), so that tests reach
  // them without writing that much.
  void SetFormatLimits(std::size_t max_entries, std::uint64_t max_archive_size) {
    max_entries_ = max_entries;
    max_archive_size_ = max_archive_size;
  }

 private:
  void ClearError();
  // Records a failure: its kind, the text for the user, the entry or file and the archive offset.
  bool Fail(ZipError error, const std::string& text, const std::string& name = "", std::uint64_t offset = 0);
  // The same, with the reason the file system gave for its last failure below the text.
  bool FailWithFileError(ZipError error, const std::string& text, const std::string& name = "");
  // Takes over the failure the reader recorded.
  bool FailFromReader(const ZipArchiveReader& reader);
  // Adds bytes to the archive being written (gathered, then written in large pieces).
  bool WriteBytes(const void* data, std::size_t size);
  // Writes what WriteBytes gathered.
  bool FlushBytes();
  // Packs one thing found in a folder being packed: a file or folder as it is, a link as what it
  // points to when that lies inside the folder being packed; anything else is left out (Skip).
  bool AddFoundItem(const std::string& path, const platform::fs::FileInfo& info, const std::string& entry_name);
  void Skip(ZipSkip reason, const std::string& path);
  // AddFile for a file whose information is known already (from the listing of its folder).
  bool AddListedFile(const std::string& file, const std::string& entry_name, const platform::fs::FileInfo& info);
  // Removes the links that stand below the expansion's target folder where the folders of
  // `target` go (and at `target` itself when it names a folder), so that nothing is written
  // through them; false when one cannot be removed.
  bool RemoveLinksOnTheWay(const std::string& target);
  // Notes the folders of `folder` (with a trailing "\") that do not exist yet, before they are
  // made, so that a failed expansion can take them back.
  void NoteMissingFolders(const std::string& folder);
  // Removes the files the expansion created and then the folders it made that are empty again;
  // nothing that was there before it began (a file it replaced stays, whole).
  void TakeBackExpansion();
  // Makes what the entry just read needs at `target`: its folder (all of it for a folder entry,
  // `out` then null) and, for a file, the file opened for writing into `out`. False with the
  // failure recorded.
  bool PrepareEntry(const std::string& target, std::unique_ptr<platform::fs::AtomicOutputFile>& out);
  bool WriteDirectory();
  // On the walk's thread: puts a piece of the entry being packed in line for the workers and the
  // writer, first waiting (and deflating pieces meanwhile) while too many entries or bytes are in
  // flight. False once writing failed or was cancelled.
  bool QueuePiece(std::shared_ptr<ZipPackPiece> piece);
  // On the calling thread: writes the pieces in line, in order, as they are done, until the walk
  // is over and the line empty (true) or a piece fails to be written (false, the failure in the
  // pipeline).
  bool WriteFinishedPieces();
  // Writes one piece; a failure (the piece's own, a cancel, a full archive, a failed write) is
  // recorded in the pipeline, not in the result, as the walk may be failing at the same time.
  bool WritePiece(ZipPackPiece& piece);
  // Packs a file of more than one block: reads it block by block and puts each block in line.
  bool QueueBlocks(std::unique_ptr<platform::fs::InputFile> in, const std::string& file, const std::string& name,
                   const platform::fs::FileInfo& info);
  bool ReserveEntry(const std::string& name, std::uint64_t data_size);
  // Appends the directory entry of the local header just written at `offset`.
  void AppendCentral(const ZipLocalHeader& local, std::uint32_t attributes, std::uint64_t offset,
                     const std::string& name);
  // Opens `archive` for reading through `source` and `reader`; false with the error recorded.
  bool OpenForReading(const std::string& archive, ZipFileSource& source, ZipArchiveReader& reader);
  // Reads the directory entries of the opened `reader` into `entries`: all of them, or those before
  // a damaged one (false, the failure recorded).
  bool ReadDirectory(ZipArchiveReader& reader, std::vector<ZipEntry>& entries);

  // The archive being written (the new file beside the target, renamed over it at the end) or the
  // one being read.
  std::unique_ptr<platform::fs::AtomicOutputFile> out_;
  std::unique_ptr<ZipFileSource> in_;
  // The same archive read ahead, for the directory and the local headers read in order.
  std::unique_ptr<ZipCachedSource> cached_in_;
  std::unique_ptr<ZipArchiveReader> reader_;
  // The archive OpenArchive opened: its directory entries (those before a damaged one when the
  // reading failed), the end record's count (-1 without one), and the failure of the opening.
  std::vector<ZipEntry> entries_;
  int entry_count_ = -1;
  bool directory_read_ = false;
  ZipResult open_result_;
  std::string open_error_text_;
  // The pieces being deflated and the entry being written, while packing.
  std::unique_ptr<ZipPackPipeline> pack_;
  std::size_t entries_reserved_ = 0;  // entries put in line, written or not
  int worker_count_ = 0;
  ProgressFn progress_;
  std::vector<ZIP_WORK> directory_;
  std::uint64_t bytes_written_ = 0;  // the offset of the next local header
  std::string pending_;              // the last bytes of the archive, not yet written
  ZipEntry current_;                 // the entry whose headers were read last
  std::string extract_root_;         // the target folder of the expansion under way, with "\"
  // The target folder as a root of the expansion's writes, once it exists: no link met in it leads
  // an entry outside (the kernel refuses the way).
  platform::fs::Root expand_root_;
  // The archive's folder, a root of its own while the archive is written.
  platform::fs::Root archive_root_;
  std::unordered_set<std::string> made_folders_;  // the folders it has made or checked, with "\"
  // What the expansion under way made: files where nothing stood, and folders, outermost first.
  std::vector<std::string> new_files_;
  std::vector<std::string> new_folders_;
  // The folders it made (without "\"), which hold only what it put there, and the one of them held
  // open for making its files without a look at the folder for each.
  std::unordered_set<std::string> made_empty_;
  std::unique_ptr<platform::fs::NewFilesFolder> new_files_folder_;
  // The modification times of the DOS date and time pairs met so far (date << 16 | time): the
  // conversion looks at the time zone file every time.
  std::unordered_map<std::uint32_t, std::time_t> modified_times_;
  // The packing walk: the listed folder it started from, whose links may be followed, and the
  // folders being walked (device and inode, outermost first), which no link may lead back into.
  std::string pack_root_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> walk_;
  // The folder the new archive is written in (device and inode), when it could be looked at: the
  // only folder of the walk in which it needs looking for.
  std::pair<std::uint64_t, std::uint64_t> archive_folder_;
  bool archive_folder_known_ = false;
  std::vector<ZipSkipped> skipped_;
  std::unordered_set<std::string> skip_extensions_;
  bool skip_template_folders_ = false;
  ZipResult result_;
  std::string error_text_;
  std::size_t max_entries_ = kZipMaxEntries;
  std::uint64_t max_archive_size_ = kZipMaxOffset;
};
