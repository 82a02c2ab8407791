// Reading PKZIP archives entry by entry, from a file or from memory. Every local header is checked
// against the central directory, the data of an entry is bounded by the sizes the directory gives
// and checked against its CRC-32, and names are checked before anything is written with them.
// Failures record their kind, the entry and the byte offset at which the reading stopped, with a
// text for the user (CP932, naming the entry).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "storage/ziperror.h"
#include "storage/zipformat.h"

struct z_stream_s;

// Where the bytes of an archive come from.
class ZipSource {
 public:
  virtual ~ZipSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads exactly `count` bytes at `offset`; false when they are not all there or reading fails.
  virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

// An archive file, opened for reading. Reads never move a shared position, so the threads that
// expand the entries of one archive all read through one source.
class ZipFileSource : public ZipSource {
 public:
  // False (platform::fs::LastError says why) when the file cannot be opened.
  bool Open(const std::string& path);
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

 private:
  platform::fs::InputFile file_;
  std::uint64_t size_ = 0;
};

// An archive in memory; the bytes must outlive the source.
class ZipMemorySource : public ZipSource {
 public:
  explicit ZipMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

 private:
  std::string_view bytes_;
};

// An archive's bytes served from memory where a block of them held there covers the range asked
// for: a window read ahead, so that the thread walking the local headers in order reads the
// archive in a few large reads instead of several small ones per entry, and that window handed to
// a worker with the entries whose data it holds. Other reads go to the archive. What is held is
// always the archive's own bytes at their offsets, so a read gives the same answer either way. For
// one thread; the blocks it shares are never changed.
class ZipCachedSource : public ZipSource {
 public:
  using Block = std::shared_ptr<const std::string>;

  // A read the held block misses reads a new window of up to `read_ahead` bytes from its offset
  // and is served from there (0: no window; a read larger than it goes to the archive).
  explicit ZipCachedSource(ZipSource& archive, std::size_t read_ahead = 0)
      : archive_(archive), read_ahead_(read_ahead) {}
  std::uint64_t Size() const override { return archive_.Size(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;
  // The held block once it covers the `count` bytes at `offset` (a window read there when it did
  // not), and its offset in `at`; null when the range is larger than a window or cannot be read.
  Block Share(std::uint64_t offset, std::size_t count, std::uint64_t& at);
  // From now on, reads within `block` (the archive's bytes from `at`) are served from it.
  void Hold(Block block, std::uint64_t at);

 private:
  bool Holds(std::uint64_t offset, std::size_t count) const {
    return held_ && offset >= held_at_ && offset - held_at_ <= held_->size() &&
           count <= held_->size() - (offset - held_at_);
  }
  // Makes the held block cover the range; false when it cannot.
  bool Fill(std::uint64_t offset, std::size_t count);

  ZipSource& archive_;
  std::size_t read_ahead_;
  Block held_;
  std::uint64_t held_at_ = 0;
};

// One entry as the directory describes it.
struct ZipEntry {
  ZipCentralHeader central;
  std::string raw_name;  // the bytes stored in the directory
  // The name in CP932 with "/" separators: the stored name, or its conversion from UTF-8 when the
  // entry says so (flag bit 11, or an Info-ZIP Unicode path field made for this name) or when it
  // was made on Unix and its name is valid UTF-8.
  std::string name;
  bool name_converted = true;   // false when a UTF-8 name has no CP932 form (`name` is then raw)
  std::uint64_t header_offset = 0;  // where its directory record starts
  std::uint64_t data_offset = 0;  // the entry's first data byte; set when the local header was read
};

// Called with each piece of an entry's data; false stops the reading as a failure.
using ZipDataSink = std::function<bool(const char* data, std::size_t size)>;

class ZipArchiveReader {
 public:
  explicit ZipArchiveReader(ZipSource& source) : source_(source) {}

  // Finds the end record (the last signature, searched back from the end) and checks it: entries
  // on this disk and in total equal, and non-zero unless the directory is empty (an archive
  // without entries), and the record at or after the directory offset plus the directory size.
  // Bytes in front of the archive are allowed for. False otherwise.
  bool Open();
  int entry_count() const { return end_.entries_total; }

  // Reads the next directory entry; with `read_local` also its local header (ReadLocalHeader).
  // False at the end of the directory (result() kNone) or on a failure.
  bool NextEntry(ZipEntry& entry, bool read_local);
  bool AtEnd() const { return index_ >= end_.entries_total; }
  // Reads the local header of `entry`, an entry NextEntry gave, and sets its data offset. Entries
  // are taken in directory order, each once, whether right after NextEntry or after the whole
  // directory was read: the header must follow the previous entry's data and agree with the
  // directory (version needed, flags, method, time, date, name; the CRC and sizes, or those of its
  // data descriptor). False on a failure.
  bool ReadLocalHeader(ZipEntry& entry);

  // Streams the data of `entry` (read with its local header) to `sink`: the stored bytes, or their
  // raw-deflate expansion. Exactly the directory's compressed size is read; the output must come
  // to exactly its uncompressed size and CRC-32, and never more is produced or passed on.
  bool ReadData(const ZipEntry& entry, const ZipDataSink& sink);

  // Why the last call failed: kind, entry and the archive offset where reading stopped; kNone
  // after success.
  const ZipResult& result() const { return result_; }
  // The same failure as a text for the user (CP932), "" after success, and its offset alone.
  const std::string& error_text() const { return error_text_; }
  std::uint64_t error_offset() const { return result_.offset; }

 private:
  void ClearError();
  bool Fail(ZipError error, const std::string& text, std::uint64_t offset);
  bool FailEntry(ZipError error, const char* text_utf8, const ZipEntry& entry, std::uint64_t offset);
  bool LoadDirectory();

  ZipSource& source_;
  ZipEndRecord end_;
  std::uint64_t end_offset_ = 0;
  std::uint64_t directory_start_ = 0;  // where the directory really is
  std::uint64_t prefix_ = 0;           // bytes in front of the archive
  std::string directory_;              // the whole central directory
  bool directory_loaded_ = false;
  std::size_t directory_pos_ = 0;
  int index_ = 0;
  std::uint64_t next_local_ = 0;
  ZipResult result_;
  std::string error_text_;
  std::unique_ptr<char[]> in_;   // compressed blocks, kept between entries
  std::unique_ptr<char[]> out_;  // their expansion
  // The inflate stream, kept between entries and reset for each (its state and window would
  // otherwise be made anew for every small file).
  struct InflateEnd {
    void operator()(z_stream_s* stream) const;
  };
  std::unique_ptr<z_stream_s, InflateEnd> inflater_;
};

// Finds the last end-of-central-directory signature, searching from length - 22 down to offset 0,
// and reads the record there. False when there is none or reading fails.
bool FindZipEndRecord(ZipSource& source, std::uint64_t& offset, ZipEndRecord& record);

// True when an entry name (CP932, "/" or "\" separators) stays inside the folder it is written
// to: no leading separator, no drive letter, no ".." component, no NUL byte.
bool IsSafeZipEntryName(std::string_view name);

// An entry name (or a path) as a message shows it between brackets: a control character, and a
// lead byte without its trail byte (the name cut inside a character, or damaged), become "?", so
// that the bracket after the name is never taken into a character.
std::string ZipNameForMessage(std::string_view name);
