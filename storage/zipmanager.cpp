#include "storage/zipmanager.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "core/pathutil.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace fs = platform::fs;
using platform::text::Sjis;

namespace {

constexpr std::size_t kBuffer = 1 << 16;
constexpr int kDeflateLevel = 6;
constexpr std::uint32_t kMaxFileSize = 0xFFFFFFFFu;
// A file above this size is deflated in blocks on several threads; the blocks are as large as
// deflate needs to lose next to nothing against one stream (each starts without the window of the
// one before it: a few matches are lost at its start).
constexpr std::uint64_t kSplitAbove = 1 << 20;
constexpr std::size_t kBlock = 128 * 1024;
// What may be in flight between the walk and the writer, or the reader and the workers: pieces
// (each an entry, or a block of one) per worker, and bytes read but not yet written. The walk
// keeps more pieces in flight, so that a worker the machine leaves waiting with the piece the
// writer needs next holds up neither the other workers nor the walk.
constexpr std::size_t kPiecesPerWorker = 8;
constexpr std::size_t kPackPiecesPerWorker = 32;
constexpr std::uint64_t kMaxBytesInFlight = 64ull << 20;
// Entries up to this compressed size are expanded several to a worker's task.
constexpr std::uint64_t kSmallEntry = 16 * 1024;
constexpr std::size_t kSmallEntriesPerTask = 8;
// The local headers are read in order through a window of this size, and the data of the small
// entries with them: a few reads of the archive instead of three per entry.
constexpr std::size_t kReadAhead = 256 * 1024;
// The archive goes out in writes of about this size.
constexpr std::size_t kFlushAt = 1 << 20;

int WorkersFor(int asked) {
  if (asked > 0) return asked;
  unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// Up to `count` threads that run the tasks given to them, in the order given; tasks not yet started
// when the pool goes are dropped. A thread is started only when a task finds none waiting, so a
// small archive does not pay for a thread per core.
class WorkerPool {
 public:
  explicit WorkerPool(int count) : max_threads_(static_cast<std::size_t>(count)) {}
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      tasks_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs the oldest task not yet started on the calling thread; false when there is none.
  bool RunOne() {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (tasks_.empty()) return false;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    return true;
  }

  // Only from one thread, the one that puts all the tasks in.
  void Submit(std::function<void()> task) {
    bool idle, more;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
      idle = idle_ > 0;
      more = tasks_.size() > static_cast<std::size_t>(idle_) && threads_.size() < max_threads_;
    }
    if (idle) wake_.notify_one();
    if (more) threads_.emplace_back([this] { Run(); });
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (stopping_) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  int idle_ = 0;  // threads waiting for a task
  std::size_t max_threads_;
  std::vector<std::thread> threads_;
};

// The compressor of one worker thread, and the inflate stream that finds the last block of what
// it made, set up once and kept for every piece the thread deflates.
struct ThreadDeflater {
  libdeflate_compressor* compressor = nullptr;
  z_stream walk {};
  bool walk_ready = false;
  std::unique_ptr<char[]> scratch;  // where the walk inflates to
  std::size_t scratch_size = 0;
  ~ThreadDeflater() {
    if (compressor != nullptr) libdeflate_free_compressor(compressor);
    if (walk_ready) inflateEnd(&walk);
  }
  libdeflate_compressor* Compressor() {
    if (compressor == nullptr) compressor = libdeflate_alloc_compressor(kDeflateLevel);
    return compressor;
  }
  z_stream* Walk() {
    if (!walk_ready) {
      if (inflateInit2(&walk, -MAX_WBITS) != Z_OK) return nullptr;
      walk_ready = true;
    } else if (inflateReset(&walk) != Z_OK) {
      return nullptr;
    }
    return &walk;
  }
  char* Scratch(std::size_t size) {
    if (scratch_size < size) {
      scratch.reset(new char[size]);
      scratch_size = size;
    }
    return scratch.get();
  }
};
thread_local ThreadDeflater thread_deflater;

// Bytes in one allocation that is not cleared first, as what is read or deflated fills it: the
// pieces of a course pass hundreds of megabytes through such buffers.
class ByteBlock {
 public:
  // Room for `capacity` bytes; nothing held.
  void Allocate(std::size_t capacity) {
    data_.reset(new char[capacity]);
    capacity_ = capacity;
    size_ = 0;
  }
  // Room for `capacity` bytes in all, what is held kept.
  void Grow(std::size_t capacity) {
    std::unique_ptr<char[]> more(new char[capacity]);
    if (size_ > 0) std::memcpy(more.get(), data_.get(), size_);
    data_ = std::move(more);
    capacity_ = capacity;
  }
  void Release() {
    data_.reset();
    capacity_ = size_ = 0;
  }
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  // The number of bytes held, at most the capacity.
  void SetSize(std::size_t size) { size_ = size; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

// Turns `stream`, a whole raw deflate stream of `size` bytes whose data inflates to `expected`
// bytes, into one that does not end: the final flag of its last block is cleared and an empty
// stored block is appended, which ends on a byte boundary, so that another stream can follow it.
// The stream is inflated to find where its last block begins; false when it is not sound.
bool Unfinish(char* stream, std::size_t& size, std::size_t expected) {
  z_stream* z = thread_deflater.Walk();
  if (z == nullptr || size == 0) return false;
  unsigned char* const bytes = reinterpret_cast<unsigned char*>(stream);
  z->next_in = bytes;
  z->avail_in = static_cast<uInt>(size);
  z->next_out = reinterpret_cast<Bytef*>(thread_deflater.Scratch(expected + 1));
  z->avail_out = static_cast<uInt>(expected + 1);
  std::uint64_t last_header = 0;  // the bit where the last block seen so far begins
  unsigned unused = 8;             // the bits of the last byte after the final block, once known
  for (;;) {
    // Z_BLOCK returns at every block boundary with the number of unused bits of the last byte
    // read: the next block's first bits, or after the final block the padding.
    int rc = inflate(z, Z_BLOCK);
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK) return false;
    if ((z->data_type & 128) == 0) continue;
    const unsigned bits = static_cast<unsigned>(z->data_type & 7);
    if ((z->data_type & 64) != 0) {
      unused = bits;
    } else {
      last_header = static_cast<std::uint64_t>(z->next_in - bytes) * 8 - bits;
    }
  }
  if (unused == 8 || z->avail_in != 0 || z->total_out != expected) return false;
  const unsigned flag = 1u << (last_header % 8);
  if ((bytes[last_header / 8] & flag) == 0) return false;
  bytes[last_header / 8] &= static_cast<unsigned char>(~flag);
  // The stored block's three header bits (not final, no compression) go after the stream's last
  // bit, then the bits up to the byte boundary, all zero, and its lengths: 0 and its complement.
  bytes[size - 1] &= static_cast<unsigned char>((1u << (8 - unused)) - 1);
  if (unused < 3) bytes[size++] = 0;
  static constexpr unsigned char kEmptyStored[] = {0x00, 0x00, 0xFF, 0xFF};
  std::memcpy(bytes + size, kEmptyStored, sizeof kEmptyStored);
  size += sizeof kEmptyStored;
  return true;
}

// Deflates `input` into `output`: to the end of the stream (`finish`), or else to a byte boundary
// so that the next block's output can follow it. Appending such outputs, the last one finished,
// gives one deflate stream.
bool DeflatePiece(const ByteBlock& input, bool finish, ByteBlock& output) {
  if (input.empty() && finish) {
    // The shortest stream of nothing: one fixed-code block with only its end.
    output.Allocate(2);
    output.data()[0] = 0x03;
    output.data()[1] = 0x00;
    output.SetSize(2);
    return true;
  }
  libdeflate_compressor* compressor = thread_deflater.Compressor();
  if (compressor == nullptr) return false;
  // Room for the stream and the stored block that keeps it open (a byte and four more).
  output.Allocate(libdeflate_deflate_compress_bound(compressor, input.size()) + 5);
  std::size_t size = libdeflate_deflate_compress(compressor, input.data(), input.size(), output.data(),
                                                 output.capacity() - 5);
  if (size == 0) return false;
  if (!finish && !Unfinish(output.data(), size, input.size())) return false;
  output.SetSize(size);
  return true;
}

// A text with the reason the file system gave this thread for its last failure below it.
std::string WithFileError(const std::string& text) {
  const std::string& reason = fs::LastError().text;
  return reason.empty() ? text : text + "\n" + reason;
}

// "「name」" + text.
std::string Quoted(const std::string& name, const char* text_utf8) {
  return Sjis("「") + ZipNameForMessage(name) + Sjis("」") + Sjis(text_utf8);
}

// The place an entry's path (below the target folder, "\" separators) names on a disk whose names
// compare without regard to case: empty and "." components dropped, the rest folded. "" for the
// target folder itself.
std::string PlaceKey(const std::string& path) {
  std::string key;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size();) {
    if (i == path.size() || path[i] == '\\') {
      const std::string_view part = std::string_view(path).substr(start, i - start);
      if (!part.empty() && part != ".") {
        if (!key.empty()) key += '\\';
        key += fs::FoldName(part);
      }
      if (i == path.size()) break;
      start = ++i;
    } else {
      i += CharSizeAt(path, i);
    }
  }
  return key;
}

// The host part of "version made by" whose external attributes are the platform's attribute bits.
bool HasDosAttributes(std::uint16_t version_made_by) {
  int host = version_made_by >> 8;
  return host == 0 || host == 10 || host == 14;
}

// True when the names do not all begin with the same first component (case aside); nameless
// entries are passed over.
bool HasSeveralTops(const std::vector<ZipEntry>& entries) {
  std::string first;
  bool have_first = false;
  for (const ZipEntry& entry : entries) {
    if (entry.name.empty()) continue;
    std::size_t slash = entry.name.find('/');
    std::string top = slash == std::string::npos ? entry.name : entry.name.substr(0, slash + 1);
    if (!have_first) {
      first = top;
      have_first = true;
    } else if (!EqualsNoCaseMb(first, top)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// One piece of the archive being packed, in the order it is written: a folder entry, a whole file,
// or one block of a large file.
struct ZipPackPiece {
  // The entry the piece begins (its first piece only).
  bool first = false;
  bool folder = false;
  std::string name;
  fs::FileInfo info;
  bool last = false;  // the entry's data ends with this piece
  // A whole file for the worker to open and read (its internal path, empty for a block), or a
  // block.
  std::string path;
  ByteBlock input;
  std::uint64_t weight = 0;  // bytes counted against the bound while in flight
  // What the worker made of it.
  ByteBlock output;
  uLong crc = 0;
  std::uint64_t size = 0;
  ZipResult failure;
  std::string failure_text;
  bool done = false;  // under the pipeline's lock
};

struct ZipPackPipeline {
  explicit ZipPackPipeline(int workers)
      : max_pieces(kPackPiecesPerWorker * static_cast<std::size_t>(workers)), pool(workers) {}

  // Records the writer's failure (with the reason the file system gave the writing thread, with
  // `file_error`); false.
  bool FailWrite(ZipError error, const std::string& text, const std::string& entry, bool file_error = false) {
    failure = {error, entry, 0};
    failure_text = file_error ? WithFileError(text) : text;
    return false;
  }

  // Deflates one piece on a worker thread.
  static void Deflate(ZipPackPiece& piece) {
    if (!piece.path.empty()) {
      // Opened here rather than on the walk's thread, which then only lists folders.
      fs::InputFile file;
      if (!file.Open(piece.path)) {
        piece.failure = {ZipError::kOpenFailed, piece.path, 0};
        piece.failure_text = WithFileError(Quoted(fs::ToUserPath(piece.path), "を読み込めません。"));
        return;
      }
      // Read straight into the piece, with room for a byte more than the file had when it was
      // listed: a file that grew meanwhile is read to its end all the same.
      ByteBlock& data = piece.input;
      data.Allocate(static_cast<std::size_t>(piece.info.size) + 1);
      for (;;) {
        if (data.size() == data.capacity()) data.Grow(data.capacity() + std::max<std::size_t>(data.capacity(), kBuffer));
        const std::size_t room = data.capacity() - data.size();
        long long n = file.Read(data.data() + data.size(), room);
        if (n < 0) {
          piece.failure = {ZipError::kReadFailed, piece.path, 0};
          piece.failure_text = WithFileError(Quoted(fs::ToUserPath(piece.path), "を読み込めません。"));
          return;
        }
        data.SetSize(data.size() + static_cast<std::size_t>(n));
        if (data.size() > kMaxFileSize) {
          piece.failure = {ZipError::kFileTooLarge, piece.path, 0};
          piece.failure_text = Quoted(fs::ToUserPath(piece.path), "は4GB以上あるため圧縮できません。");
          return;
        }
        if (static_cast<std::size_t>(n) < room) break;  // the end of the file
      }
    }
    piece.size = piece.input.size();
    piece.crc = libdeflate_crc32(0, piece.input.data(), piece.input.size());
    if (!DeflatePiece(piece.input, piece.last, piece.output)) {
      piece.failure = {ZipError::kCompressFailed, piece.name, 0};
      piece.failure_text = Sjis("圧縮中にエラーが起きました。");
    }
    piece.input.Release();
  }

  // Hands the pieces the walk has gathered to the workers as one task (the walk's thread only).
  void SubmitBatch() {
    if (batch.empty()) return;
    ZipPackPipeline* p = this;
    pool.Submit([p, pieces = std::move(batch)] {
      for (const std::shared_ptr<ZipPackPiece>& piece : pieces) {
        Deflate(*piece);
        bool wake;
        {
          std::lock_guard<std::mutex> lock(p->mutex);
          piece->done = true;
          // The writer waits only for the piece at the head of the line.
          wake = p->writer_waits && !p->line.empty() && p->line.front() == piece;
        }
        if (wake) p->finished.notify_one();
      }
    });
    batch.clear();
    batch_bytes = 0;
  }

  // The walk puts pieces in line on its own thread, the workers deflate them, and the writer (the
  // thread that called CompressFolder, which also reports progress) takes them off the head of the
  // line in order. `finished` wakes the writer (a piece done, put in line, or the walk over),
  // `room` the walk (a piece written, or writing over).
  std::mutex mutex;
  std::condition_variable finished;
  std::condition_variable room;
  std::deque<std::shared_ptr<ZipPackPiece>> line;  // put in line, not yet written
  std::uint64_t bytes = 0;                          // their weight
  std::size_t max_pieces;
  bool broken = false;     // writing failed or was cancelled: nothing more is put in line or written
  bool walk_over = false;  // the walk has put in line all it will
  // Pieces in line that the walk has not yet handed to the workers: small files go several to a
  // task, which spares a wake-up of a worker for each. The walk hands them over when they are
  // enough, before it lists a folder or waits, and when it is over (the walk's thread only).
  std::vector<std::shared_ptr<ZipPackPiece>> batch;
  std::uint64_t batch_bytes = 0;
  bool writer_waits = false;  // in `finished`
  bool walk_waits = false;    // in `room`
  // The walk, once crowded, goes on when the line is down to half of what may be in flight.
  bool HasRoom() const { return line.size() <= max_pieces / 2 && bytes <= kMaxBytesInFlight / 2; }
  // The archive's size so far, as the writer last left it, for the walk's early check of the
  // format's limit (the writer checks it again, exactly).
  std::atomic<std::uint64_t> written{0};
  // Why writing failed (the writer's thread only, until the walk has ended).
  ZipResult failure;
  std::string failure_text;
  // The file entry being written: its local header, where it starts, and its data so far.
  ZipLocalHeader local;
  std::string name;
  std::uint32_t attributes = 0;
  std::uint64_t offset = 0;
  uLong crc = 0;
  std::uint64_t size = 0;
  std::uint64_t compressed = 0;
  // Last, so that its threads are gone before anything they use.
  WorkerPool pool;
};

// One file entry being expanded: what the directory and its local header say, where it goes and
// the file opened there, and how it ended.
struct ZipExpandJob {
  std::size_t index = 0;
  ZipEntry entry;
  std::string target;
  std::unique_ptr<fs::AtomicOutputFile> out;  // null for a folder
  // The window of the archive its compressed data was read in with its local header (small
  // entries), and where the window begins; null when the worker reads the data itself.
  ZipCachedSource::Block data;
  std::uint64_t data_window_at = 0;
  bool done = false;     // under the expansion's lock
  bool stopped = false;  // left off after another entry failed or the user cancelled
  ZipResult failure;
  std::string failure_text;
};

namespace {

// Inflates the data of `job` into its file on a worker thread, checked as ZipArchiveReader checks
// it; a failure removes what was written and stops every entry after this one.
// `reader` reads the archive's data for this thread (its buffers serve every entry it expands).
void ExpandJob(ZipExpandJob& job, ZipArchiveReader& reader, std::atomic<long long>& stop_after) {
  const long long index = static_cast<long long>(job.index);
  auto stopping = [&] { return index > stop_after.load(); };
  if (stopping()) {
    job.out->Discard();
    job.stopped = true;
    return;
  }
  const std::string& name = job.entry.name;
  bool write_failed = false;
  bool stopped = false;
  bool read = reader.ReadData(job.entry, [&](const char* data, std::size_t size) {
    if (stopping()) {
      stopped = true;
      return false;
    }
    if (job.out->Write(data, size)) return true;
    write_failed = true;
    return false;
  });
  const bool in_place = job.out->IsInPlace();
  bool ok = read && job.out->Commit();
  if (ok) {
    // A new file has the usual rights already; only a read-only one, or an old file replaced
    // (which kept its rights), needs its attributes set.
    const bool read_only = (job.entry.central.external_attributes & fs::kAttrReadOnly) != 0;
    if (HasDosAttributes(job.entry.central.version_made_by) && (read_only || !in_place)) {
      fs::SetAttributes(job.target, job.entry.central.external_attributes);
    }
    return;
  }
  if (stopped) {
    job.out->Discard();
    job.stopped = true;
    return;
  }
  if (!read && !write_failed) {
    job.failure = reader.result();
    job.failure_text = reader.error_text();
  } else {
    job.failure = {ZipError::kWriteFailed, name, read ? 0 : reader.error_offset()};
    job.failure_text = WithFileError(Quoted(name, "を書き込めません。"));
  }
  job.out->Discard();
  long long current = stop_after.load();
  while (index < current && !stop_after.compare_exchange_weak(current, index)) {
  }
}

}  // namespace

ZipManagerC::ZipManagerC() = default;

ZipManagerC::~ZipManagerC() { Reset(); }

void ZipManagerC::ClearError() {
  result_ = ZipResult();
  error_text_.clear();
}

bool ZipManagerC::Fail(ZipError error, const std::string& text, const std::string& name, std::uint64_t offset) {
  result_ = {error, name, offset};
  error_text_ = text;
  return false;
}

bool ZipManagerC::FailWithFileError(ZipError error, const std::string& text, const std::string& name) {
  const std::string& reason = fs::LastError().text;
  return Fail(error, reason.empty() ? text : text + "\n" + reason, name);
}

bool ZipManagerC::FailFromReader(const ZipArchiveReader& reader) {
  result_ = reader.result();
  error_text_ = reader.error_text();
  return false;
}

void ZipManagerC::Reset() {
  pack_.reset();  // stops the workers first: they may still read files
  entries_reserved_ = 0;
  pending_.clear();
  if (out_) out_->Discard();
  out_.reset();
  reader_.reset();
  cached_in_.reset();
  in_.reset();
  directory_.clear();
  bytes_written_ = 0;
  current_ = ZipEntry();
  extract_root_.clear();
  made_folders_.clear();
  new_files_folder_.reset();
  expand_root_.Close();
  archive_root_.Close();
  modified_times_.clear();
  made_empty_.clear();
  new_files_.clear();
  new_folders_.clear();
  pack_root_.clear();
  walk_.clear();
  entries_.clear();
  entry_count_ = -1;
  directory_read_ = false;
  open_result_ = ZipResult();
  open_error_text_.clear();
}

void ZipManagerC::SetSkipExtensions(const std::string& list) {
  skip_extensions_.clear();
  // Pieces between commas; empty pieces are no extension.
  std::string lower = ToLowerMb(list);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= lower.size();) {
    if (i == lower.size() || lower[i] == ',') {
      if (i > start) skip_extensions_.insert(lower.substr(start, i - start));
      start = ++i;
    } else {
      i += CharSizeAt(lower, i);
    }
  }
}

// ---- Writing ------------------------------------------------------------------------------------

bool ZipManagerC::WriteBytes(const void* data, std::size_t size) {
  // Headers and small entries are gathered into larger writes.
  pending_.append(static_cast<const char*>(data), size);
  bytes_written_ += size;
  return pending_.size() < kFlushAt || FlushBytes();
}

bool ZipManagerC::FlushBytes() {
  if (pending_.empty()) return true;
  bool ok = out_->Write(pending_.data(), pending_.size());
  pending_.clear();
  return ok;
}

bool ZipManagerC::ReserveEntry(const std::string& name, std::uint64_t data_size) {
  // The format's counts and offsets are 16 and 32 bits wide: an archive beyond them is refused
  // rather than written with wrapped numbers.
  if (entries_reserved_ >= max_entries_) {
    return Fail(ZipError::kTooManyEntries,
                Sjis("ファイルとフォルダが合わせて65,535個を超えるため、zipファイルに収められません。"));
  }
  if (name.size() > 0xFFFF) {
    return Fail(ZipError::kNameTooLong, Quoted(name, "は名前が長すぎるため、zipファイルに収められません。"), name);
  }
  // The writer may be behind the walk: this catches only what is sure to fail already, and the
  // writer checks each header again when it writes it.
  if (pack_->written.load(std::memory_order_relaxed) + kZipLocalHeaderSize + name.size() + data_size >
      max_archive_size_) {
    return Fail(ZipError::kArchiveTooLarge, Sjis("zipファイルが4GBを超えるため作成できません。"));
  }
  ++entries_reserved_;
  return true;
}

void ZipManagerC::AppendCentral(const ZipLocalHeader& local, std::uint32_t attributes, std::uint64_t offset,
                                const std::string& name) {
  ZipCentralHeader central;
  central.method = local.method;
  central.time = local.time;
  central.date = local.date;
  central.crc = local.crc;
  central.compressed_size = local.compressed_size;
  central.uncompressed_size = local.uncompressed_size;
  central.name_length = local.name_length;
  central.external_attributes = attributes;
  central.local_header_offset = static_cast<std::uint32_t>(offset);
  ZIP_WORK work;
  EncodeZipCentralHeader(central, work.header.data());
  work.name = name;
  directory_.push_back(std::move(work));
}

bool ZipManagerC::AddFolder(const std::string& folder, const std::string& entry_name) {
  if (!out_) return false;
  std::string path = RemoveTrailingSeparator(folder);
  std::string name = BackslashToSlash(RemoveTrailingSeparator(entry_name) + "\\");
  fs::FileInfo info;
  if (!fs::GetFileInfo(path, info) || !info.is_directory) {
    return FailWithFileError(ZipError::kOpenFailed, Quoted(fs::ToUserPath(path), "はフォルダではありません。"), path);
  }
  // A folder given to be packed starts a walk; links found below it may lead only into it.
  bool starts_walk = walk_.empty();
  if (starts_walk && fs::IsLinkLoop(path)) {
    return Fail(ZipError::kLinkLoop,
                Quoted(fs::ToUserPath(path), "は自分を含むフォルダへのリンクのため圧縮できません。"), path);
  }
  if (starts_walk) pack_root_ = path;
  if (!ReserveEntry(name, 0)) return false;
  auto piece = std::make_shared<ZipPackPiece>();
  piece->first = piece->last = piece->folder = true;
  piece->name = name;
  piece->info = info;
  if (!QueuePiece(std::move(piece))) return false;

  // What is gathered goes to the workers before the listing, which may take a while.
  pack_->SubmitBatch();
  std::vector<fs::DirEntry> entries;
  int left_out = 0;
  if (!fs::ListFolder(path + "\\*.*", entries, &left_out)) {
    return FailWithFileError(ZipError::kOpenFailed, Quoted(fs::ToUserPath(path), "の中を読めません。"), path);
  }
  if (left_out > 0) {
    // A name the program cannot spell would be missing from the archive without a word.
    return FailWithFileError(ZipError::kUnsupportedName,
                             Quoted(fs::ToUserPath(path), "に、圧縮できない名前のファイルがあります。"), path);
  }
  std::string prefix = RemoveTrailingSeparator(entry_name) + "\\";
  walk_.emplace_back(info.device, info.inode);
  struct WalkLevel {
    std::vector<std::pair<std::uint64_t, std::uint64_t>>& walk;
    ~WalkLevel() { walk.pop_back(); }
  } level{walk_};
  for (const fs::DirEntry& e : entries) {
    if (e.info.is_directory && skip_template_folders_ && EqualsNoCaseMb(e.name, "mirntemplate")) continue;
    if (!AddFoundItem(path + "\\" + e.name, e.info, prefix + e.name)) return false;
  }
  return true;
}

bool ZipManagerC::AddFoundItem(const std::string& path, const fs::FileInfo& info, const std::string& entry_name) {
  // A link is packed as what it points to only when that is part of what is being packed: one
  // leading out would put other people's files into the archive.
  if (info.is_link && !fs::ResolvesInside(path, pack_root_)) {
    if (info.type != fs::FileType::kMissing) {
      Skip(ZipSkip::kLinkOutside, path);
    } else {
      Skip(fs::LastError().code == ELOOP ? ZipSkip::kLinkLoop : ZipSkip::kBrokenLink, path);
    }
    return true;
  }
  switch (info.type) {
    case fs::FileType::kFile:
      // The archive being written, which can only be found in its own folder (or through a link).
      if ((info.is_link || !archive_folder_known_ || walk_.back() == archive_folder_) && out_->IsTemporaryFile(path)) {
        return true;
      }
      return AddListedFile(path, entry_name, info);
    case fs::FileType::kFolder: {
      // A folder already being walked (reached again through a link) would be walked for ever.
      auto walked = std::find(walk_.begin(), walk_.end(), std::make_pair(info.device, info.inode));
      if (walked != walk_.end() || (info.is_link && fs::IsLinkLoop(path))) {
        Skip(ZipSkip::kLinkLoop, path);
        return true;
      }
      return AddFolder(path, entry_name);
    }
    case fs::FileType::kSpecial: Skip(ZipSkip::kNotAFileOrFolder, path); return true;
    case fs::FileType::kMissing: Skip(ZipSkip::kBrokenLink, path); return true;
  }
  return true;
}

void ZipManagerC::Skip(ZipSkip reason, const std::string& path) {
  const char* why = "";
  switch (reason) {
    case ZipSkip::kNotAFileOrFolder: why = "はファイルでもフォルダでもないため、圧縮しませんでした。"; break;
    case ZipSkip::kLinkOutside: why = "は圧縮するフォルダの外を指すリンクのため、圧縮しませんでした。"; break;
    case ZipSkip::kLinkLoop: why = "は循環するリンクのため、圧縮しませんでした。"; break;
    case ZipSkip::kBrokenLink: why = "はリンク先がないため、圧縮しませんでした。"; break;
  }
  skipped_.push_back({reason, path, Quoted(fs::ToUserPath(path), why)});
}

std::string ZipManagerC::GetSkippedText() const {
  std::string text;
  for (const ZipSkipped& item : skipped_) {
    if (!text.empty()) text += "\n";
    text += item.text;
  }
  return text;
}

bool ZipManagerC::AddFile(const std::string& file, const std::string& entry_name) {
  if (!out_) return false;
  if (skip_extensions_.count(ToLowerMb(GetPathExtension(file))) > 0) return true;
  fs::FileInfo info;
  if (!fs::GetFileInfo(file, info)) {
    return FailWithFileError(ZipError::kOpenFailed, Quoted(fs::ToUserPath(file), "はファイルではありません。"), file);
  }
  return AddListedFile(file, entry_name, info);
}

bool ZipManagerC::AddListedFile(const std::string& file, const std::string& entry_name, const fs::FileInfo& info) {
  if (skip_extensions_.count(ToLowerMb(GetPathExtension(file))) > 0) return true;
  std::string name = BackslashToSlash(entry_name);
  if (info.is_directory) {
    return FailWithFileError(ZipError::kOpenFailed, Quoted(fs::ToUserPath(file), "はファイルではありません。"), file);
  }
  if (info.type == fs::FileType::kSpecial) {
    Skip(ZipSkip::kNotAFileOrFolder, file);
    return true;
  }
  if (info.size > kMaxFileSize) {
    return Fail(ZipError::kFileTooLarge, Quoted(fs::ToUserPath(file), "は4GB以上あるため圧縮できません。"), file);
  }
  if (!ReserveEntry(name, 0)) return false;
  if (info.size > kSplitAbove) {
    auto in = std::make_unique<fs::InputFile>();
    if (!in->Open(file)) {
      return FailWithFileError(ZipError::kOpenFailed, Quoted(fs::ToUserPath(file), "を読み込めません。"), file);
    }
    return QueueBlocks(std::move(in), file, name, info);
  }
  // The worker opens and reads it.
  auto piece = std::make_shared<ZipPackPiece>();
  piece->first = piece->last = true;
  piece->name = name;
  piece->info = info;
  piece->path = file;
  piece->weight = info.size;
  return QueuePiece(std::move(piece));
}

bool ZipManagerC::QueueBlocks(std::unique_ptr<fs::InputFile> in, const std::string& file, const std::string& name,
                              const fs::FileInfo& info) {
  // Each block is read before the one ahead of it is put in line, so that the last block, which
  // finishes the stream, is known as such; what is read is what the entry holds, even when the
  // file changed size meanwhile.
  std::uint64_t total = 0;
  auto read_block = [&](ByteBlock& block) {
    block.Allocate(kBlock);
    long long n = in->Read(block.data(), kBlock);
    if (n < 0) {
      return FailWithFileError(ZipError::kReadFailed, Quoted(fs::ToUserPath(file), "を読み込めません。"), file);
    }
    block.SetSize(static_cast<std::size_t>(n));
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxFileSize) {
      return Fail(ZipError::kFileTooLarge, Quoted(fs::ToUserPath(file), "は4GB以上あるため圧縮できません。"), file);
    }
    return true;
  };
  ByteBlock block;
  if (!read_block(block)) return false;
  for (bool first = true;; first = false) {
    ByteBlock next;
    bool last = block.size() < kBlock;
    if (!last) {
      if (!read_block(next)) return false;
      last = next.empty();
    }
    auto piece = std::make_shared<ZipPackPiece>();
    piece->first = first;
    piece->last = last;
    piece->name = name;
    if (first) piece->info = info;
    piece->weight = block.size();
    piece->input = std::move(block);
    if (!QueuePiece(std::move(piece))) return false;
    if (last) return true;
    block = std::move(next);
  }
}

bool ZipManagerC::QueuePiece(std::shared_ptr<ZipPackPiece> piece) {
  ZipPackPipeline& pack = *pack_;
  bool wake_writer;
  {
    std::unique_lock<std::mutex> lock(pack.mutex);
    // While too many entries or bytes are in flight, this thread deflates pieces itself rather
    // than wait, as the writer does. When there is nothing to deflate it waits until the line is
    // half as long, not for every piece written, which would wake it as often as the writer writes.
    auto crowded = [&] {
      return !pack.line.empty() &&
             (pack.line.size() >= pack.max_pieces || pack.bytes + piece->weight > kMaxBytesInFlight);
    };
    while (!pack.broken && crowded()) {
      lock.unlock();
      pack.SubmitBatch();
      bool ran = pack.pool.RunOne();
      lock.lock();
      if (!ran && !pack.broken && crowded()) {
        pack.walk_waits = true;
        pack.room.wait(lock, [&] { return pack.broken || pack.HasRoom(); });
        pack.walk_waits = false;
      }
    }
    if (pack.broken) return false;
    // The writer waits for the line to fill only while it is empty.
    wake_writer = pack.writer_waits && pack.line.empty();
    pack.line.push_back(piece);
    pack.bytes += piece->weight;
    if (piece->folder) piece->done = true;
  }
  if (wake_writer) pack.finished.notify_one();
  if (!piece->folder) {
    pack.batch_bytes += piece->weight;
    pack.batch.push_back(std::move(piece));
    if (pack.batch.size() >= kSmallEntriesPerTask || pack.batch_bytes >= kBlock) pack.SubmitBatch();
  }
  return true;
}

bool ZipManagerC::WriteFinishedPieces() {
  ZipPackPipeline& pack = *pack_;
  std::vector<std::shared_ptr<ZipPackPiece>> done;
  for (;;) {
    bool wake_walk = false;
    {
      std::unique_lock<std::mutex> lock(pack.mutex);
      for (;;) {
        if (pack.broken) return false;
        if (pack.line.empty()) {
          if (pack.walk_over) return true;
          pack.writer_waits = true;
          pack.finished.wait(lock, [&] { return pack.broken || pack.walk_over || !pack.line.empty(); });
          pack.writer_waits = false;
          continue;
        }
        std::shared_ptr<ZipPackPiece> head = pack.line.front();
        if (head->done) break;
        // Rather than wait, this thread deflates pieces itself (the oldest first, so the head's own
        // piece unless a worker has it): on a busy machine the workers may get no core.
        lock.unlock();
        bool ran = pack.pool.RunOne();
        lock.lock();
        if (!ran && !head->done) {
          pack.writer_waits = true;
          pack.finished.wait(lock, [&] { return pack.broken || head->done; });
          pack.writer_waits = false;
        }
      }
      // Every finished piece at the head goes out before the lock is taken again.
      while (!pack.line.empty() && pack.line.front()->done) {
        pack.bytes -= pack.line.front()->weight;
        done.push_back(std::move(pack.line.front()));
        pack.line.pop_front();
      }
      wake_walk = pack.walk_waits && pack.HasRoom();
    }
    if (wake_walk) pack.room.notify_one();
    bool ok = true;
    for (std::shared_ptr<ZipPackPiece>& piece : done) {
      ok = WritePiece(*piece);
      piece.reset();  // its memory goes back at once
      if (!ok) break;
    }
    done.clear();
    pack.written.store(bytes_written_, std::memory_order_relaxed);
    if (!ok) {
      {
        std::lock_guard<std::mutex> lock(pack.mutex);
        pack.broken = true;
      }
      pack.room.notify_all();
      return false;
    }
  }
}

bool ZipManagerC::WritePiece(ZipPackPiece& piece) {
  ZipPackPipeline& pack = *pack_;
  if (piece.failure.error != ZipError::kNone) {
    pack.failure = piece.failure;
    pack.failure_text = piece.failure_text;
    return false;
  }
  const std::string write_error = Sjis("zipファイルを書き込めません。");
  if (piece.first) {
    if (progress_ && progress_(piece.name, static_cast<int>(directory_.size())) != 0) {
      return pack.FailWrite(ZipError::kCancelled, Sjis("圧縮を中止しました。"), "");
    }
    if (bytes_written_ + kZipLocalHeaderSize + piece.name.size() > max_archive_size_) {
      return pack.FailWrite(ZipError::kArchiveTooLarge, Sjis("zipファイルが4GBを超えるため作成できません。"), "");
    }
    ZipLocalHeader local;
    local.method = piece.folder ? kZipMethodStored : kZipMethodDeflated;
    ToDosDateTime(piece.info.modified, local.date, local.time);
    if (!piece.folder) local.uncompressed_size = static_cast<std::uint32_t>(piece.info.size);
    local.name_length = static_cast<std::uint16_t>(piece.name.size());
    const bool whole = !piece.folder && piece.last;
    if (whole) {
      // An entry of one piece: its header is known before anything of it is written.
      if (bytes_written_ + kZipLocalHeaderSize + piece.name.size() + piece.output.size() > max_archive_size_) {
        return pack.FailWrite(ZipError::kArchiveTooLarge, Sjis("zipファイルが4GBを超えるため作成できません。"), "");
      }
      local.crc = static_cast<std::uint32_t>(piece.crc);
      local.compressed_size = static_cast<std::uint32_t>(piece.output.size());
      local.uncompressed_size = static_cast<std::uint32_t>(piece.size);
    }
    std::uint8_t header[kZipLocalHeaderSize];
    EncodeZipLocalHeader(local, header);
    std::uint64_t offset = bytes_written_;
    if (!WriteBytes(header, sizeof header) || !WriteBytes(piece.name.data(), piece.name.size()) ||
        (whole && !WriteBytes(piece.output.data(), piece.output.size()))) {
      return pack.FailWrite(ZipError::kWriteFailed, write_error, piece.name, true);
    }
    if (piece.folder || whole) {
      AppendCentral(local, piece.info.attributes, offset, piece.name);
      return true;
    }
    pack.local = local;
    pack.name = piece.name;
    pack.attributes = piece.info.attributes;
    pack.offset = offset;
    pack.crc = crc32(0L, Z_NULL, 0);
    pack.size = 0;
    pack.compressed = 0;
  }
  if (bytes_written_ + piece.output.size() > max_archive_size_) {
    return pack.FailWrite(ZipError::kArchiveTooLarge, Sjis("zipファイルが4GBを超えるため作成できません。"), "");
  }
  if (!piece.output.empty() && !WriteBytes(piece.output.data(), piece.output.size())) {
    return pack.FailWrite(ZipError::kWriteFailed, write_error, pack.name, true);
  }
  pack.crc = crc32_combine(pack.crc, piece.crc, static_cast<z_off_t>(piece.size));
  pack.size += piece.size;
  pack.compressed += piece.output.size();
  if (!piece.last) return true;

  // What was read is what the entry holds, even when the file changed size meanwhile.
  pack.local.crc = static_cast<std::uint32_t>(pack.crc);
  pack.local.compressed_size = static_cast<std::uint32_t>(pack.compressed);
  pack.local.uncompressed_size = static_cast<std::uint32_t>(pack.size);
  std::uint8_t header[kZipLocalHeaderSize];
  EncodeZipLocalHeader(pack.local, header);
  const std::uint64_t pending_from = bytes_written_ - pending_.size();
  if (pack.offset >= pending_from) {
    std::memcpy(pending_.data() + (pack.offset - pending_from), header, sizeof header);
  } else if (!out_->WriteAt(pack.offset, header, sizeof header)) {
    return pack.FailWrite(ZipError::kWriteFailed, write_error, pack.name, true);
  }
  AppendCentral(pack.local, pack.attributes, pack.offset, pack.name);
  return true;
}

bool ZipManagerC::WriteDirectory() {
  std::uint64_t directory_offset = bytes_written_;
  std::uint64_t directory_size = 0;
  for (const ZIP_WORK& w : directory_) directory_size += kZipCentralHeaderSize + w.name.size();
  if (directory_offset + directory_size + kZipEndRecordSize > max_archive_size_) {
    return Fail(ZipError::kArchiveTooLarge, Sjis("zipファイルが4GBを超えるため作成できません。"));
  }
  // The directory goes out through one buffer rather than two writes per entry.
  std::string buffer;
  buffer.reserve(kBuffer);
  for (const ZIP_WORK& w : directory_) {
    buffer.append(reinterpret_cast<const char*>(w.header.data()), w.header.size());
    buffer += w.name;
    if (buffer.size() >= kBuffer) {
      if (!WriteBytes(buffer.data(), buffer.size())) {
        return FailWithFileError(ZipError::kWriteFailed, Sjis("zipファイルを書き込めません。"));
      }
      buffer.clear();
    }
  }
  ZipEndRecord end;
  end.entries_on_disk = static_cast<std::uint16_t>(directory_.size());
  end.entries_total = end.entries_on_disk;
  end.directory_size = static_cast<std::uint32_t>(directory_size);
  end.directory_offset = static_cast<std::uint32_t>(directory_offset);
  std::uint8_t record[kZipEndRecordSize];
  EncodeZipEndRecord(end, record);
  buffer.append(reinterpret_cast<const char*>(record), sizeof record);
  if (!WriteBytes(buffer.data(), buffer.size())) {
    return FailWithFileError(ZipError::kWriteFailed, Sjis("zipファイルを書き込めません。"));
  }
  return true;
}

bool ZipManagerC::CompressFolder(const StringList& paths, const std::string& archive) {
  ClearError();
  skipped_.clear();
  if (paths.empty()) return false;
  if (fs::PathExists(archive)) {
    std::string question = fs::ToUserPath(archive) + Sjis("\n\n　は既に存在します。上書きしてもよろしいですか？");
    int answer = platform::ui::CurrentMessageUi().ShowBox(
        "Veltrin", question, platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION, nullptr);
    if (answer != platform::ui::IDYES) return false;
  } else if (!CreateFolderPath(archive, false)) {
    return FailWithFileError(ZipError::kWriteFailed, Quoted(fs::ToUserPath(archive), "のフォルダを作成できません。"),
                             archive);
  }
  Reset();
  out_ = std::make_unique<fs::AtomicOutputFile>();
  // The user has agreed to replace the old archive, read-only or not.
  const std::string archive_folder_path = RemoveTrailingSeparator(GetPathFolder(archive));
  if ((!archive_folder_path.empty() && !archive_root_.Open(archive_folder_path)) ||
      !out_->Open(archive, fs::AtomicOutputFile::kReplaceReadOnly)) {
    FailWithFileError(ZipError::kWriteFailed, Quoted(fs::ToUserPath(archive), "を作成できません。"), archive);
    Reset();
    return false;
  }
  pack_ = std::make_unique<ZipPackPipeline>(WorkersFor(worker_count_));
  fs::FileInfo archive_folder;
  archive_folder_known_ = fs::GetFileInfo(RemoveTrailingSeparator(GetPathFolder(archive)), archive_folder) && archive_folder.is_directory;
  archive_folder_ = {archive_folder.device, archive_folder.inode};
  // The walk (listing folders, opening files, reading large ones in blocks) runs on a thread of its
  // own, ahead of this one, which writes the finished pieces in order and reports progress; what
  // is in flight between them stays bounded.
  bool walked = true;
  bool added = false;
  std::thread walk([&] {
    for (const std::string& given : paths) {
      std::string path = RemoveTrailingSeparator(given);
      fs::FileInfo info;
      if (!fs::GetFileInfo(path, info)) continue;
      if (info.type == fs::FileType::kSpecial) {
        Skip(ZipSkip::kNotAFileOrFolder, path);
        continue;
      }
      std::string name = GetPathFileName(path, true);
      if (!info.is_directory) {
        walked = AddFile(path, name);
      } else if (name == "." || name == "..") {
        continue;
      } else {
        walked = AddFolder(path, name);
      }
      if (!walked) break;
      added = true;
    }
    pack_->SubmitBatch();
    {
      std::lock_guard<std::mutex> lock(pack_->mutex);
      pack_->walk_over = true;
    }
    pack_->finished.notify_all();
  });
  // Everything the walk put in line is written, up to the first piece that fails (which wakes and
  // stops the walk), even after the walk itself failed: a piece before its failure that failed too
  // is the one to report, as a walk that wrote as it went would have.
  bool wrote = WriteFinishedPieces();
  walk.join();
  bool ok = wrote && walked;
  if (!wrote) {
    result_ = pack_->failure;
    error_text_ = pack_->failure_text;
  } else if (ok && !added) {
    ok = Fail(ZipError::kNothingToPack, Sjis("圧縮するファイルやフォルダがありません。"));
  }
  if (ok) {
    ok = WriteDirectory();
    if (ok && !FlushBytes()) {
      ok = FailWithFileError(ZipError::kWriteFailed, Sjis("zipファイルを書き込めません。"));
    }
  }
  if (ok && !out_->Commit()) {
    ok = FailWithFileError(ZipError::kWriteFailed, Quoted(fs::ToUserPath(archive), "を保存できません。"), archive);
  }
  Reset();
  if (ok) fs::SetAttributes(archive, fs::kAttrArchive);  // a read-only old archive leaves a writable new one
  return ok;
}

// ---- Reading ------------------------------------------------------------------------------------

bool ZipManagerC::OpenForReading(const std::string& archive, ZipFileSource& source, ZipArchiveReader& reader) {
  if (!source.Open(archive)) {
    return FailWithFileError(ZipError::kOpenFailed, Quoted(fs::ToUserPath(archive), "を開けません。"), archive);
  }
  if (!reader.Open()) return FailFromReader(reader);
  return true;
}

bool ZipManagerC::ReadDirectory(ZipArchiveReader& reader, std::vector<ZipEntry>& entries) {
  entries.clear();
  ZipEntry entry;
  while (reader.NextEntry(entry, false)) entries.push_back(std::move(entry));
  if (reader.result().error != ZipError::kNone) return FailFromReader(reader);
  return true;
}

int ZipManagerC::CountEntries(const std::string& archive) {
  ClearError();
  ZipFileSource source;
  ZipArchiveReader reader(source);
  if (!OpenForReading(archive, source, reader)) return -1;
  return reader.entry_count();
}

bool ZipManagerC::ListEntries(const std::string& archive) {
  ClearError();
  ZipFileSource source;
  ZipArchiveReader reader(source);
  if (!OpenForReading(archive, source, reader)) return false;
  std::vector<ZipEntry> entries;
  ReadDirectory(reader, entries);
  if (!HasSeveralTops(entries)) return false;
  // Names that differ answer the question, whatever damage follows them.
  ClearError();
  return true;
}

bool ZipManagerC::FindEntry(const std::string& archive, const std::string& name) {
  ClearError();
  if (name.empty()) return false;
  ZipFileSource source;
  ZipArchiveReader reader(source);
  if (!OpenForReading(archive, source, reader)) return false;
  std::string wanted = ToLowerMb(BackslashToSlash(name));
  ZipEntry entry;
  while (reader.NextEntry(entry, false)) {
    std::string have = ToLowerMb(entry.name);
    int pos = FindSubstring(have, wanted);
    if (pos < 0) continue;
    std::size_t end = static_cast<std::size_t>(pos) + wanted.size();
    bool starts = pos == 0 || have[static_cast<std::size_t>(pos) - 1] == '/';
    bool ends = end == have.size() || wanted.back() == '/' || have[end] == '/';
    if (starts && ends) return true;
  }
  if (reader.result().error != ZipError::kNone) FailFromReader(reader);
  return false;
}

bool ZipManagerC::OpenArchive(const std::string& archive) {
  ClearError();
  Reset();
  in_ = std::make_unique<ZipFileSource>();
  cached_in_ = std::make_unique<ZipCachedSource>(*in_, kReadAhead);
  reader_ = std::make_unique<ZipArchiveReader>(*cached_in_);
  if (OpenForReading(archive, *in_, *reader_)) {
    entry_count_ = reader_->entry_count();
    directory_read_ = ReadDirectory(*reader_, entries_);
  }
  if (!directory_read_) {
    open_result_ = result_;
    open_error_text_ = error_text_;
  }
  return directory_read_;
}

bool ZipManagerC::OpenArchiveHasSeveralTops() const { return HasSeveralTops(entries_); }

bool ZipManagerC::ExtractAll(const std::string& archive, const std::string& target_folder,
                             const std::string& top_folder) {
  OpenArchive(archive);
  return ExtractOpenArchive(target_folder, top_folder);
}

bool ZipManagerC::ExtractOpenArchive(const std::string& target_folder, const std::string& top_folder) {
  ClearError();
  // A folder name that cannot be named on the disk (one ending in half a double-byte character,
  // where the "\" put after it would become its trail byte) would make every entry look as if it
  // went outside the folder: say what is wrong instead.
  std::string native;
  if (!fs::ToNative(RemoveTrailingSeparator(target_folder), native)) {
    FailWithFileError(ZipError::kWriteFailed, Quoted(fs::ToUserPath(target_folder), "には解凍できません。"),
                      target_folder);
    Reset();
    return false;
  }
  std::string target = RemoveTrailingSeparator(target_folder) + "\\";
  std::string top = RemoveTrailingSeparator(top_folder);
  // Where an entry goes: its name with the top folder put in, below the target folder.
  auto target_of = [&](const std::string& name) {
    std::string placed = name;
    std::size_t slash = placed.find('/');
    if (!top.empty() && slash != std::string::npos) placed = top + placed.substr(slash);
    return target + SlashToBackslash(placed);
  };

  // Where the entries go, case aside (and the folders above them): a second entry for a place
  // another entry's file takes, or a file where another entry needs a folder, would silently
  // replace what that entry wrote.
  struct Place {
    std::size_t entry;  // the first entry that goes there or needs it
    bool folder;
  };
  std::unordered_map<std::string, Place> places;
  auto collision = [&](std::size_t first, std::size_t second) {
    Fail(ZipError::kNameCollision,
         Sjis("「") + ZipNameForMessage(entries_[first].name) + Sjis("」と「") + ZipNameForMessage(entries_[second].name) +
             Sjis("」は大文字と小文字を区別しないと同じ名前になるため、このzipファイルは解凍できません。"),
         entries_[second].name, entries_[second].header_offset);
    Reset();
    return false;
  };

  // First every name is checked, so that a hostile archive writes nothing at all; the names before
  // a damaged directory entry are checked before that damage is reported, in directory order.
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const ZipEntry& entry = entries_[index];
    if (!entry.name_converted) {
      Fail(ZipError::kUnsupportedName,
           Quoted(entry.name, "はこのプログラムで扱えない文字を含む名前のため解凍できません。"), entry.name,
           entry.header_offset);
      Reset();
      return false;
    }
    if (!IsSafeZipEntryName(entry.name) || !IsSafeZipEntryName(target_of(entry.name).substr(target.size())) ||
        !IsPathInsideFolder(target_of(entry.name), target)) {
      Fail(ZipError::kUnsafeName,
           Quoted(entry.name, "は解凍先のフォルダの外を指しているため、このzipファイルは解凍できません。"), entry.name,
           entry.header_offset);
      Reset();
      return false;
    }
    const std::string placed = target_of(entry.name).substr(target.size());
    const std::string key = PlaceKey(placed);
    if (key.empty()) continue;
    const bool is_folder = RemoveTrailingSeparator(placed) != placed;
    // The folders above the entry, outermost first, then the entry itself.
    for (std::size_t i = 0; i <= key.size(); i += i < key.size() ? CharSizeAt(key, i) : 1) {
      const bool whole = i == key.size();
      if (!whole && key[i] != '\\') continue;
      const bool folder = !whole || is_folder;
      auto [at, added] = places.emplace(key.substr(0, i), Place{index, folder});
      if (!added && !(folder && at->second.folder)) return collision(at->second.entry, index);
    }
  }
  if (!directory_read_) {
    Fail(open_result_.error, open_error_text_, open_result_.name, open_result_.offset);
    Reset();
    return false;
  }

  // This thread reads the local headers in order (each must follow the data before it), makes the
  // folders and opens the files, so that only it changes the folders' names; the workers inflate
  // and write the data. Entries are reported in archive order as they are done.
  bool ok = true;
  extract_root_ = target;
  const int workers = WorkersFor(worker_count_);
  const std::size_t max_jobs = kPiecesPerWorker * static_cast<std::size_t>(workers);
  std::mutex mutex;
  std::condition_variable finished;
  std::deque<std::shared_ptr<ZipExpandJob>> line;
  bool waiting = false;  // this thread waits for the job at the head of the line
  // Jobs past this index stop (and remove what they wrote): set at the first failing entry, or
  // to -1 when the user cancels.
  std::atomic<long long> stop_after{std::numeric_limits<long long>::max()};
  ZipSource& source = *in_;
  // The readers of the workers' tasks, each with its buffers and inflate stream, kept for the next
  // task (under `mutex`) rather than made anew for every few entries.
  struct TaskReader {
    explicit TaskReader(ZipSource& archive) : held(archive), reader(held) {}
    ZipCachedSource held;
    ZipArchiveReader reader;
  };
  std::vector<std::unique_ptr<TaskReader>> spare_readers;
  {
    WorkerPool pool(workers);
    auto take_head = [&](bool wait) -> std::shared_ptr<ZipExpandJob> {
      std::unique_lock<std::mutex> lock(mutex);
      if (line.empty()) return nullptr;
      std::shared_ptr<ZipExpandJob> head = line.front();
      if (!head->done && !wait) return nullptr;
      // Rather than wait, this thread expands entries itself (see WriteFinishedPieces).
      while (!head->done) {
        lock.unlock();
        bool ran = pool.RunOne();
        lock.lock();
        if (!ran && !head->done) {
          waiting = true;
          finished.wait(lock, [&] { return head->done; });
          waiting = false;
        }
      }
      line.pop_front();
      return head;
    };
    // Reports a finished entry; false when it failed or the user cancels.
    auto report = [&](const ZipExpandJob& job) {
      if (job.stopped) return false;
      if (progress_ && progress_(job.entry.name, static_cast<int>(job.index)) != 0) {
        stop_after = -1;
        return Fail(ZipError::kCancelled, Sjis("解凍を中止しました。"));
      }
      if (job.failure.error != ZipError::kNone) {
        return Fail(job.failure.error, job.failure_text, job.failure.name, job.failure.offset);
      }
      return true;
    };
    // Entries opened but not yet handed to the workers, and the hand-off of them as one task.
    std::vector<std::shared_ptr<ZipExpandJob>> batch;
    auto submit = [&] {
      if (batch.empty()) return;
      pool.Submit([jobs = std::move(batch), &source, &stop_after, &mutex, &finished, &waiting, &spare_readers] {
        std::unique_ptr<TaskReader> own;
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (!spare_readers.empty()) {
            own = std::move(spare_readers.back());
            spare_readers.pop_back();
          }
        }
        if (!own) own = std::make_unique<TaskReader>(source);
        for (const std::shared_ptr<ZipExpandJob>& job : jobs) {
          if (job->data) own->held.Hold(std::move(job->data), job->data_window_at);
          ExpandJob(*job, own->reader, stop_after);
          bool wake;
          {
            std::lock_guard<std::mutex> lock(mutex);
            job->done = true;
            wake = waiting;
          }
          if (wake) finished.notify_all();
        }
        own->held.Hold(nullptr, 0);
        std::lock_guard<std::mutex> lock(mutex);
        spare_readers.push_back(std::move(own));
      });
      batch.clear();
    };
    bool head_failed = false;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
      for (;;) {
        bool full;
        {
          std::lock_guard<std::mutex> lock(mutex);
          full = line.size() >= max_jobs;
        }
        // Waiting for the head needs every entry before it handed over.
        if (full) submit();
        std::shared_ptr<ZipExpandJob> head = take_head(full);
        if (!head) break;
        if (!report(*head)) {
          head_failed = true;
          break;
        }
      }
      // A worker's failure ends the walk even before its entry reaches the head of the line.
      if (head_failed || stop_after.load() != std::numeric_limits<long long>::max()) break;
      current_ = entries_[index];
      if (!reader_->ReadLocalHeader(current_)) {
        ok = FailFromReader(*reader_);
        break;
      }
      auto job = std::make_shared<ZipExpandJob>();
      job->index = index;
      job->entry = current_;
      job->target = target_of(current_.name);
      if (!PrepareEntry(job->target, job->out)) {
        ok = false;
        break;
      }
      {
        std::lock_guard<std::mutex> lock(mutex);
        job->done = job->out == nullptr;  // a folder is made already
        line.push_back(job);
      }
      if (job->out) {
        // Small entries go to the workers several at a time, each with the window of the archive
        // its header was read from, which holds its data: one hand-off and one read per file would
        // cost about as much as the file's own work. A read that fails is left to the worker,
        // which reports it.
        const bool small = job->entry.central.compressed_size <= kSmallEntry;
        if (small) {
          job->data =
              cached_in_->Share(job->entry.data_offset, job->entry.central.compressed_size, job->data_window_at);
        }
        if (!small) submit();
        batch.push_back(job);
        if (!small || batch.size() >= kSmallEntriesPerTask) submit();
      }
    }
    submit();
    // The entries still in flight: each is reported, up to the first that failed (which then
    // stands for the expansion, coming before any failure of the walk).
    if (!head_failed) {
      while (std::shared_ptr<ZipExpandJob> head = take_head(true)) {
        if (!report(*head)) {
          head_failed = true;
          break;
        }
      }
    }
    if (head_failed) {
      ok = false;
      while (take_head(true)) {
      }
    }
  }
  // Every worker has stopped: a failed or cancelled expansion takes back the files and folders it
  // made, so that no half of the archive is mistaken for all of it.
  if (!ok) TakeBackExpansion();
  Reset();
  return ok;
}

bool ZipManagerC::PrepareEntry(const std::string& target, std::unique_ptr<fs::AtomicOutputFile>& out) {
  out.reset();
  // A folder entry ends in a separator; a file whose name ends in a double-byte character with
  // the trail byte 0x5C (表, ソ, 能) does not.
  const bool is_folder = RemoveTrailingSeparator(target) != target;
  // The folder the entry needs; once this expansion has made it (links on the way removed), the
  // entries after it in the same folder need not look again.
  std::string folder = is_folder ? target : target.substr(0, target.size() - GetPathFileName(target, true).size());
  if (made_folders_.count(folder) == 0) {
    // What the archive holds replaces links it meets; writing through them could reach any file.
    if (!RemoveLinksOnTheWay(target)) {
      return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "のフォルダを作成できません。"),
                               current_.name);
    }
    NoteMissingFolders(folder);
    if (is_folder ? !MakeFolder(target) : !CreateFolderPath(target, false)) {
      return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "のフォルダを作成できません。"),
                               current_.name);
    }
    made_folders_.insert(folder);
  }
  if (!expand_root_.is_open() && !extract_root_.empty() && !expand_root_.Open(RemoveTrailingSeparator(extract_root_))) {
    return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "を書き込めません。"), current_.name);
  }
  if (is_folder) return true;
  out = std::make_unique<fs::AtomicOutputFile>();
  // In a folder this expansion made, nothing stands at the name (the archive names each file once,
  // case aside): the file is made there at once, without a look at the folder.
  bool made = false;
  const std::string folder_key = RemoveTrailingSeparator(folder);
  if (made_empty_.count(folder_key) != 0) {
    if (!new_files_folder_ || new_files_folder_->path() != folder_key) {
      new_files_folder_ = std::make_unique<fs::NewFilesFolder>();
      if (!new_files_folder_->Open(folder_key)) new_files_folder_.reset();
    }
    if (new_files_folder_) {
      made = out->OpenNew(*new_files_folder_, GetPathFileName(target, true));
      if (!made && fs::LastError().code != EEXIST) {
        out.reset();
        return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "を書き込めません。"), current_.name);
      }
    }
  }
  // A file expanded before (read-only when its entry says so) is replaced as the rest are; a new
  // one is written in place.
  if (!made && !out->Open(target, fs::AtomicOutputFile::kReplaceReadOnly |
                                      fs::AtomicOutputFile::kCreateInPlace)) {
    out.reset();
    return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "を書き込めません。"), current_.name);
  }
  // Only a file that was not there before is the expansion's to take back.
  if (out->IsInPlace()) new_files_.push_back(target);
  // Expanded files can be expanded again; forcing each one to the disk would only slow it down.
  out->SetDurable(false);
  const std::uint32_t stamp = static_cast<std::uint32_t>(current_.central.date) << 16 | current_.central.time;
  auto [time, added] = modified_times_.try_emplace(stamp, 0);
  if (added) time->second = FromDosDateTime(current_.central.date, current_.central.time);
  out->SetModifiedTime(time->second);
  return true;
}

void ZipManagerC::NoteMissingFolders(const std::string& folder) {
  // The separators of the path (a trail byte 0x5C is none), the folder's own end among them.
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < folder.size(); i += CharSizeAt(folder, i)) {
    if (folder[i] == '\\' && i > 0) ends.push_back(i);
  }
  const std::size_t first = new_folders_.size();
  for (std::size_t n = ends.size(); n-- > 0;) {
    std::string path = folder.substr(0, ends[n]);
    if (fs::PathExists(path)) break;
    made_empty_.insert(path);
    new_folders_.push_back(std::move(path));
  }
  // Outermost first, as they are made.
  std::reverse(new_folders_.begin() + static_cast<std::ptrdiff_t>(first), new_folders_.end());
}

void ZipManagerC::TakeBackExpansion() {
  for (auto it = new_files_.rbegin(); it != new_files_.rend(); ++it) {
    fs::FileInfo info;
    if (!fs::GetFileInfo(*it, info) || info.is_directory) continue;
    fs::SetAttributes(*it, fs::kAttrArchive);  // an entry may have made it read-only
    fs::RemoveFile(*it);
  }
  // Innermost first; a folder that holds anything else stays.
  for (auto it = new_folders_.rbegin(); it != new_folders_.rend(); ++it) fs::RemoveFolder(*it);
  new_files_.clear();
  new_folders_.clear();
}

bool ZipManagerC::RemoveLinksOnTheWay(const std::string& target) {
  if (extract_root_.empty() || target.compare(0, extract_root_.size(), extract_root_) != 0) return true;
  for (std::size_t i = extract_root_.size(); i < target.size(); i += CharSizeAt(target, i)) {
    if (target[i] != '\\') continue;
    std::string folder = target.substr(0, i);
    fs::FileInfo info;
    if (fs::GetFileInfo(folder, info) && info.is_link && !fs::RemoveFile(folder)) return false;
  }
  return true;
}

