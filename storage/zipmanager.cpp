#include "storage/zipmanager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/pathutil.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace fs = platform::fs;
using platform::text::Sjis;

namespace {

constexpr std::size_t kBuffer = 1 << 16;
constexpr int kDeflateLevel = 6;
constexpr int kMemLevel = 8;
constexpr std::uint32_t kMaxFileSize = 0xFFFFFFFFu;

// "「name」" + text.
std::string Quoted(const std::string& name, const char* text_utf8) {
  return Sjis("「") + name + Sjis("」") + Sjis(text_utf8);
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
  if (out_) out_->Discard();
  out_.reset();
  reader_.reset();
  in_.reset();
  if (stream_ready_) deflateEnd(&stream_);
  stream_ready_ = false;
  stream_ = z_stream {};
  directory_.clear();
  bytes_written_ = 0;
  current_ = ZipEntry();
  extract_root_.clear();
  pack_root_.clear();
  walk_.clear();
  entries_.clear();
  entry_count_ = -1;
  directory_read_ = false;
  open_result_ = ZipResult();
  open_error_text_.clear();
}

bool ZipManagerC::FindEndRecord(ZipSource& source, std::uint64_t& offset, ZipEndRecord& record) {
  return FindZipEndRecord(source, offset, record);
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
  if (!out_->Write(data, size)) return false;
  bytes_written_ += size;
  return true;
}

bool ZipManagerC::ReserveEntry(const std::string& name, std::uint64_t data_size) {
  // The format's counts and offsets are 16 and 32 bits wide: an archive beyond them is refused
  // rather than written with wrapped numbers.
  if (directory_.size() >= max_entries_) {
    return Fail(ZipError::kTooManyEntries,
                Sjis("ファイルとフォルダが合わせて65,535個を超えるため、zipファイルに収められません。"));
  }
  if (name.size() > 0xFFFF) {
    return Fail(ZipError::kNameTooLong, Quoted(name, "は名前が長すぎるため、zipファイルに収められません。"), name);
  }
  if (bytes_written_ + kZipLocalHeaderSize + name.size() + data_size > max_archive_size_) {
    return Fail(ZipError::kArchiveTooLarge, Sjis("zipファイルが4GBを超えるため作成できません。"));
  }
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
  if (progress_) progress_(name, static_cast<int>(directory_.size()));

  ZipLocalHeader local;
  local.method = kZipMethodStored;
  ToDosDateTime(info.modified, local.date, local.time);
  local.name_length = static_cast<std::uint16_t>(name.size());
  std::uint8_t bytes[kZipLocalHeaderSize];
  EncodeZipLocalHeader(local, bytes);
  std::uint64_t offset = bytes_written_;
  if (!WriteBytes(bytes, sizeof bytes) || !WriteBytes(name.data(), name.size())) {
    return FailWithFileError(ZipError::kWriteFailed, Sjis("zipファイルを書き込めません。"), name);
  }
  AppendCentral(local, info.attributes, offset, name);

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
      if (out_->IsTemporaryFile(path)) return true;  // the archive being written
      return AddFile(path, entry_name);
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
  std::string name = BackslashToSlash(entry_name);
  fs::FileInfo info;
  if (!fs::GetFileInfo(file, info) || info.is_directory) {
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
  if (progress_) progress_(name, static_cast<int>(directory_.size()));

  fs::InputFile in;
  if (!in.Open(file)) {
    return FailWithFileError(ZipError::kOpenFailed, Quoted(fs::ToUserPath(file), "を読み込めません。"), file);
  }
  ZipLocalHeader local;
  local.method = kZipMethodDeflated;
  ToDosDateTime(info.modified, local.date, local.time);
  local.uncompressed_size = static_cast<std::uint32_t>(info.size);
  local.name_length = static_cast<std::uint16_t>(name.size());
  std::uint8_t header[kZipLocalHeaderSize];
  EncodeZipLocalHeader(local, header);
  std::uint64_t offset = bytes_written_;
  const std::string write_error = Sjis("zipファイルを書き込めません。");
  if (!WriteBytes(header, sizeof header) || !WriteBytes(name.data(), name.size())) {
    return FailWithFileError(ZipError::kWriteFailed, write_error, name);
  }

  if (!stream_ready_) {
    if (deflateInit2(&stream_, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
      return Fail(ZipError::kCompressFailed, Sjis("圧縮の準備ができません。"), name);
    }
    stream_ready_ = true;
  } else if (deflateReset(&stream_) != Z_OK) {
    return Fail(ZipError::kCompressFailed, Sjis("圧縮の準備ができません。"), name);
  }
  if (!in_buffer_) in_buffer_.reset(new std::uint8_t[kBuffer]);
  if (!out_buffer_) out_buffer_.reset(new std::uint8_t[kBuffer]);
  std::uint64_t total_in = 0;
  std::uint64_t total_out = 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  int flush = Z_NO_FLUSH;
  do {
    long long n = in.Read(in_buffer_.get(), kBuffer);
    if (n < 0) {
      return FailWithFileError(ZipError::kReadFailed, Quoted(fs::ToUserPath(file), "を読み込めません。"), file);
    }
    total_in += static_cast<std::uint64_t>(n);
    if (total_in > kMaxFileSize) {
      return Fail(ZipError::kFileTooLarge, Quoted(fs::ToUserPath(file), "は4GB以上あるため圧縮できません。"), file);
    }
    crc = crc32(crc, in_buffer_.get(), static_cast<uInt>(n));
    // A short read is the end of the file (also one of 0 bytes after a full last block).
    flush = static_cast<std::size_t>(n) < kBuffer ? Z_FINISH : Z_NO_FLUSH;
    stream_.next_in = in_buffer_.get();
    stream_.avail_in = static_cast<uInt>(n);
    do {
      stream_.next_out = out_buffer_.get();
      stream_.avail_out = static_cast<uInt>(kBuffer);
      int rc = deflate(&stream_, flush);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        return Fail(ZipError::kCompressFailed, Sjis("圧縮中にエラーが起きました。"), name);
      }
      std::size_t have = kBuffer - stream_.avail_out;
      total_out += have;
      if (bytes_written_ + have > max_archive_size_) {
        return Fail(ZipError::kArchiveTooLarge, Sjis("zipファイルが4GBを超えるため作成できません。"));
      }
      if (have > 0 && !WriteBytes(out_buffer_.get(), have)) {
        return FailWithFileError(ZipError::kWriteFailed, write_error, name);
      }
    } while (stream_.avail_out == 0);
  } while (flush != Z_FINISH);

  // What was read is what the entry holds, even when the file changed size meanwhile.
  local.crc = static_cast<std::uint32_t>(crc);
  local.compressed_size = static_cast<std::uint32_t>(total_out);
  local.uncompressed_size = static_cast<std::uint32_t>(total_in);
  EncodeZipLocalHeader(local, header);
  if (!out_->WriteAt(offset, header, sizeof header)) {
    return FailWithFileError(ZipError::kWriteFailed, write_error, name);
  }

  AppendCentral(local, info.attributes, offset, name);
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
  if (!out_->Open(archive, fs::AtomicOutputFile::kReplaceReadOnly)) {
    FailWithFileError(ZipError::kWriteFailed, Quoted(fs::ToUserPath(archive), "を作成できません。"), archive);
    Reset();
    return false;
  }
  bool ok = true;
  bool added = false;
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
      ok = AddFile(path, name);
    } else if (name == "." || name == "..") {
      continue;
    } else {
      ok = AddFolder(path, name);
    }
    if (!ok) break;
    added = true;
  }
  if (ok && !added) {
    ok = false;
    Fail(ZipError::kNothingToPack, Sjis("圧縮するファイルやフォルダがありません。"));
  }
  if (ok) ok = WriteDirectory();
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
  reader_ = std::make_unique<ZipArchiveReader>(*in_);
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

  // First every name is checked, so that a hostile archive writes nothing at all; the names before
  // a damaged directory entry are checked before that damage is reported, in directory order.
  for (const ZipEntry& entry : entries_) {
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
  }
  if (!directory_read_) {
    Fail(open_result_.error, open_error_text_, open_result_.name, open_result_.offset);
    Reset();
    return false;
  }

  bool ok = true;
  extract_root_ = target;
  for (std::size_t index = 0; ok && index < entries_.size(); ++index) {
    current_ = entries_[index];
    if (!reader_->ReadLocalHeader(current_)) {
      ok = FailFromReader(*reader_);
      break;
    }
    if (progress_) progress_(current_.name, static_cast<int>(index));
    ok = ExtractEntry(target_of(current_.name));
  }
  Reset();
  return ok;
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

bool ZipManagerC::ExtractEntry(const std::string& target) {
  if (!reader_) return false;
  // What the archive holds replaces links it meets; writing through them could reach any file.
  if (!RemoveLinksOnTheWay(target)) {
    return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "のフォルダを作成できません。"),
                             current_.name);
  }
  // A folder entry ends in a separator; a file whose name ends in a double-byte character with
  // the trail byte 0x5C (表, ソ, 能) does not.
  if (RemoveTrailingSeparator(target) != target) {
    if (!MakeFolder(target)) {
      return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "のフォルダを作成できません。"),
                               current_.name);
    }
    return true;
  }
  if (!CreateFolderPath(target, false)) {
    return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "のフォルダを作成できません。"),
                             current_.name);
  }
  fs::AtomicOutputFile out;
  // A file expanded before (read-only when its entry says so) is replaced as the rest are.
  if (!out.Open(target, fs::AtomicOutputFile::kReplaceLink | fs::AtomicOutputFile::kReplaceReadOnly)) {
    return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "を書き込めません。"), current_.name);
  }
  // Expanded files can be expanded again; forcing each one to the disk would only slow it down.
  out.SetDurable(false);
  out.SetModifiedTime(FromDosDateTime(current_.central.date, current_.central.time));
  bool write_failed = false;
  bool read = reader_->ReadData(current_, [&](const char* data, std::size_t size) {
    if (out.Write(data, size)) return true;
    write_failed = true;
    return false;
  });
  if (!read) {
    if (!write_failed) return FailFromReader(*reader_);
    FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "を書き込めません。"), current_.name);
    result_.offset = reader_->error_offset();
    return false;
  }
  if (!out.Commit()) {
    return FailWithFileError(ZipError::kWriteFailed, Quoted(current_.name, "を書き込めません。"), current_.name);
  }
  if (HasDosAttributes(current_.central.version_made_by)) {
    fs::SetAttributes(target, current_.central.external_attributes);
  }
  return true;
}
