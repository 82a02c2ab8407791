#include "storage/zipreader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

constexpr std::size_t kChunk = 1 << 16;

using platform::text::Sjis;

// "「name」" + text, the name shown as far as it is text.
std::string EntryMessage(const ZipEntry& entry, const char* text_utf8) {
  return Sjis("「") + ZipNameForMessage(entry.name) + Sjis("」") + Sjis(text_utf8);
}

}  // namespace

// ---- Sources ------------------------------------------------------------------------------------

bool ZipFileSource::Open(const std::string& path) {
  size_ = 0;
  if (!file_.Open(path)) return false;
  size_ = file_.SizeAtOpen();
  return true;
}

bool ZipFileSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (offset > size_ || count > size_ - offset) return false;
  return file_.ReadAt(offset, buffer, count) == static_cast<long long>(count);
}

bool ZipMemorySource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
  return true;
}

bool ZipCachedSource::Fill(std::uint64_t offset, std::size_t count) {
  if (Holds(offset, count)) return true;
  const std::uint64_t size = archive_.Size();
  if (read_ahead_ == 0 || count > read_ahead_ || offset > size || count > size - offset) return false;
  auto window = std::make_shared<std::string>(
      static_cast<std::size_t>(std::min<std::uint64_t>(read_ahead_, size - offset)), '\0');
  if (!archive_.ReadAt(offset, window->data(), window->size())) return false;
  held_ = std::move(window);
  held_at_ = offset;
  return true;
}

bool ZipCachedSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  // A window that cannot be read whole leaves the read to the archive, failing as it would alone.
  if (!Fill(offset, count)) return archive_.ReadAt(offset, buffer, count);
  if (count > 0) std::memcpy(buffer, held_->data() + (offset - held_at_), count);
  return true;
}

ZipCachedSource::Block ZipCachedSource::Share(std::uint64_t offset, std::size_t count, std::uint64_t& at) {
  if (!Fill(offset, count)) return nullptr;
  at = held_at_;
  return held_;
}

void ZipCachedSource::Hold(Block block, std::uint64_t at) {
  held_ = std::move(block);
  held_at_ = at;
}

void ZipArchiveReader::InflateEnd::operator()(z_stream_s* stream) const {
  inflateEnd(stream);
  delete stream;
}

// ---- End record ---------------------------------------------------------------------------------

bool FindZipEndRecord(ZipSource& source, std::uint64_t& offset, ZipEndRecord& record) {
  std::uint64_t length = source.Size();
  if (length <= 21) return false;
  // Candidates from length - 22 down to 0 (an archive without entries is its end record alone),
  // read backwards in chunks that overlap by three bytes.
  std::vector<std::uint8_t> chunk(kChunk + 3);
  std::uint64_t high = length - 22;  // highest candidate not yet tried
  for (;;) {
    std::uint64_t low = high >= kChunk ? high - kChunk + 1 : 0;
    if (low > high) break;
    std::size_t count = static_cast<std::size_t>(high - low + 4);
    if (!source.ReadAt(low, chunk.data(), count)) return false;
    for (std::uint64_t at = high + 1; at-- > low;) {
      if (ReadLe32(chunk.data() + (at - low)) == kZipEndSignature) {
        std::uint8_t bytes[kZipEndRecordSize];
        if (!source.ReadAt(at, bytes, sizeof bytes) || !DecodeZipEndRecord(bytes, record)) return false;
        offset = at;
        return true;
      }
    }
    if (low == 0) break;
    high = low - 1;
  }
  return false;
}

// ---- Names --------------------------------------------------------------------------------------

bool IsSafeZipEntryName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return false;
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
  if (name.size() >= 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z')) return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size();) {
    bool end = i == name.size();
    if (end || name[i] == '/' || name[i] == '\\') {
      if (name.substr(start, i - start) == "..") return false;
      if (end) break;
      start = ++i;
    } else {
      i += CharSizeAt(name, i);
    }
  }
  return true;
}

std::string ZipNameForMessage(std::string_view name) {
  auto is_trail = [](unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); };
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (platform::text::IsLeadByte(c)) {
      if (i + 1 < name.size() && is_trail(static_cast<unsigned char>(name[i + 1]))) {
        shown.append(name.substr(i, 2));
        ++i;
      } else {
        shown += '?';
      }
    } else {
      shown += c < 0x20 ? '?' : name[i];
    }
  }
  return shown;
}

// ---- Reader -------------------------------------------------------------------------------------

void ZipArchiveReader::ClearError() {
  result_ = ZipResult();
  error_text_.clear();
}

bool ZipArchiveReader::Fail(ZipError error, const std::string& text, std::uint64_t offset) {
  result_ = {error, "", offset};
  error_text_ = text;
  return false;
}

bool ZipArchiveReader::FailEntry(ZipError error, const char* text_utf8, const ZipEntry& entry, std::uint64_t offset) {
  Fail(error, EntryMessage(entry, text_utf8), offset);
  result_.name = entry.name;
  return false;
}

bool ZipArchiveReader::Open() {
  ClearError();
  directory_loaded_ = false;
  directory_.clear();
  index_ = 0;
  if (!FindZipEndRecord(source_, end_offset_, end_)) {
    return Fail(ZipError::kNotAZip, Sjis("zipファイルではないか、終わりの部分（終端レコード）が見つかりません。"),
                source_.Size());
  }
  // No entries is an empty archive only with an empty directory.
  const bool empty = end_.entries_on_disk == 0 && end_.directory_size == 0;
  if ((end_.entries_on_disk == 0 && !empty) || end_.entries_on_disk != end_.entries_total ||
      end_offset_ < static_cast<std::uint64_t>(end_.directory_offset) + end_.directory_size) {
    end_.entries_total = 0;
    return Fail(ZipError::kBadEndRecord,
                Sjis("zipファイルの終端レコードが正しくありません（エントリ数または中央ディレクトリの位置）。"),
                end_offset_);
  }
  directory_start_ = end_offset_ - end_.directory_size;
  prefix_ = directory_start_ - end_.directory_offset;
  next_local_ = prefix_;
  return true;
}

bool ZipArchiveReader::LoadDirectory() {
  directory_.resize(end_.directory_size);
  if (!source_.ReadAt(directory_start_, directory_.data(), directory_.size())) {
    return Fail(ZipError::kReadFailed, Sjis("zipファイルの中央ディレクトリを読み込めません。"), directory_start_);
  }
  directory_loaded_ = true;
  directory_pos_ = 0;
  return true;
}

bool ZipArchiveReader::NextEntry(ZipEntry& entry, bool read_local) {
  ClearError();
  if (AtEnd()) return false;
  if (!directory_loaded_ && !LoadDirectory()) return false;
  std::uint64_t at = directory_start_ + directory_pos_;
  const char* broken = "zipファイルの中央ディレクトリが壊れています。";
  if (directory_.size() - directory_pos_ < kZipCentralHeaderSize) {
    return Fail(ZipError::kBadCentralDirectory, Sjis(broken), at);
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(directory_.data()) + directory_pos_;
  entry = ZipEntry();
  entry.header_offset = at;
  if (!DecodeZipCentralHeader(p, entry.central)) return Fail(ZipError::kBadCentralDirectory, Sjis(broken), at);
  const ZipCentralHeader& c = entry.central;
  std::size_t variable = std::size_t{c.name_length} + c.extra_length + c.comment_length;
  if (directory_.size() - directory_pos_ - kZipCentralHeaderSize < variable) {
    return Fail(ZipError::kBadCentralDirectory, Sjis(broken), at);
  }
  entry.raw_name = directory_.substr(directory_pos_ + kZipCentralHeaderSize, c.name_length);
  std::string extra = directory_.substr(directory_pos_ + kZipCentralHeaderSize + c.name_length, c.extra_length);
  directory_pos_ += kZipCentralHeaderSize + variable;
  ++index_;

  std::string utf8;
  bool is_utf8 = (c.flags & kZipFlagUtf8Name) != 0;
  if (is_utf8) {
    utf8 = entry.raw_name;
  } else {
    is_utf8 = FindUnicodePathName(extra, entry.raw_name, utf8);
  }
  std::string cp932;
  if (is_utf8 && !platform::text::Utf8ToCp932(utf8, cp932)) {
    entry.name_converted = false;
    cp932 = entry.raw_name;
  } else if (!is_utf8) {
    // Zip programs on Unix store names in the system's code page, UTF-8 today, without saying so:
    // such a name is taken as UTF-8 when it is valid UTF-8 and has a CP932 form.
    bool unix_made = (c.version_made_by >> 8) == kZipHostUnix;
    bool ascii = std::all_of(entry.raw_name.begin(), entry.raw_name.end(),
                             [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (!unix_made || ascii || !platform::text::Utf8ToCp932(entry.raw_name, cp932)) cp932 = entry.raw_name;
  }
  entry.name = BackslashToSlash(cp932);
  return !read_local || ReadLocalHeader(entry);
}

bool ZipArchiveReader::ReadLocalHeader(ZipEntry& entry) {
  ClearError();
  const ZipCentralHeader& c = entry.central;
  // The local header follows the data of the previous entry.
  std::uint64_t local_at = next_local_;
  std::uint8_t lh_bytes[kZipLocalHeaderSize];
  ZipLocalHeader lh;
  if (local_at >= directory_start_ || !source_.ReadAt(local_at, lh_bytes, sizeof lh_bytes) ||
      !DecodeZipLocalHeader(lh_bytes, lh)) {
    return FailEntry(ZipError::kNoLocalHeader, "のローカルヘッダが見つかりません。", entry, local_at);
  }
  const char* mismatch = "のローカルヘッダが中央ディレクトリと一致しません。";
  if (lh.version_needed != c.version_needed || lh.flags != c.flags || lh.method != c.method ||
      lh.time != c.time || lh.date != c.date || lh.name_length != c.name_length) {
    return FailEntry(ZipError::kLocalHeaderMismatch, mismatch, entry, local_at);
  }
  if (lh.name_length > 0) {
    std::string local_name(lh.name_length, '\0');
    if (!source_.ReadAt(local_at + kZipLocalHeaderSize, local_name.data(), local_name.size())) {
      return FailEntry(ZipError::kLocalHeaderMismatch, mismatch, entry, local_at);
    }
    if (!EqualsNoCaseMb(local_name, entry.raw_name)) {
      return FailEntry(ZipError::kLocalHeaderMismatch, mismatch, entry, local_at);
    }
  }
  entry.data_offset = local_at + kZipLocalHeaderSize + lh.name_length + lh.extra_length;
  std::uint64_t data_end = entry.data_offset + c.compressed_size;
  if (data_end > directory_start_) {
    return FailEntry(ZipError::kTruncated, "のデータが途中で切れています。", entry, entry.data_offset);
  }
  std::uint64_t after = data_end;
  if (lh.flags & kZipFlagDataDescriptor) {
    // CRC, compressed size, uncompressed size, with or without a signature in front.
    std::uint8_t d[16] = {};
    std::size_t have = static_cast<std::size_t>(std::min<std::uint64_t>(16, directory_start_ - data_end));
    if (have < 12 || !source_.ReadAt(data_end, d, have)) {
      return FailEntry(ZipError::kLocalHeaderMismatch, mismatch, entry, data_end);
    }
    auto matches = [&](const std::uint8_t* q) {
      return ReadLe32(q) == c.crc && ReadLe32(q + 4) == c.compressed_size && ReadLe32(q + 8) == c.uncompressed_size;
    };
    if (matches(d)) {
      after += 12;
    } else if (have == 16 && ReadLe32(d) == kZipDescriptorSignature && matches(d + 4)) {
      after += 16;
    } else {
      return FailEntry(ZipError::kLocalHeaderMismatch, mismatch, entry, data_end);
    }
  } else if (lh.crc != c.crc || lh.compressed_size != c.compressed_size ||
             lh.uncompressed_size != c.uncompressed_size) {
    return FailEntry(ZipError::kLocalHeaderMismatch, mismatch, entry, local_at);
  }
  next_local_ = after;
  return true;
}

bool ZipArchiveReader::ReadData(const ZipEntry& entry, const ZipDataSink& sink) {
  ClearError();
  const ZipCentralHeader& c = entry.central;
  if (c.flags & kZipFlagEncrypted) {
    return FailEntry(ZipError::kEncrypted, "は暗号化されているため解凍できません。", entry, entry.data_offset);
  }
  if (c.method != kZipMethodStored && c.method != kZipMethodDeflated) {
    return FailEntry(ZipError::kUnsupportedMethod, "の圧縮方式には対応していません。", entry, entry.data_offset);
  }
  const char* size_error = "の展開後の大きさが中央ディレクトリの値と一致しません。";
  if (!in_) in_.reset(new char[kChunk]);
  if (!out_) out_.reset(new char[kChunk]);
  char* in = in_.get();
  char* out = out_.get();
  std::uint64_t offset = entry.data_offset;
  std::uint64_t left = c.compressed_size;
  std::uint64_t produced = 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  auto deliver = [&](const char* data, std::size_t size) {
    if (size == 0) return true;
    if (size > c.uncompressed_size - produced) return false;
    produced += size;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size));
    return sink(data, size);
  };

  if (c.method == kZipMethodStored) {
    if (c.compressed_size != c.uncompressed_size) return FailEntry(ZipError::kSizeMismatch, size_error, entry, offset);
    while (left > 0) {
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
      if (!source_.ReadAt(offset, in, n)) {
        return FailEntry(ZipError::kReadFailed, "のデータを読み込めません。", entry, offset);
      }
      if (!deliver(in, n)) return FailEntry(ZipError::kWriteFailed, "を書き込めません。", entry, offset);
      offset += n;
      left -= n;
    }
  } else {
    if (!inflater_) {
      auto stream = std::make_unique<z_stream>();
      if (inflateInit2(stream.get(), -MAX_WBITS) != Z_OK) {
        return FailEntry(ZipError::kExpandFailed, "を展開できません。", entry, offset);
      }
      inflater_.reset(stream.release());
    } else if (inflateReset(inflater_.get()) != Z_OK) {
      return FailEntry(ZipError::kExpandFailed, "を展開できません。", entry, offset);
    }
    z_stream& z = *inflater_;
    z.avail_in = 0;
    bool ended = false;
    while (!ended) {
      if (z.avail_in == 0) {
        if (left == 0) return FailEntry(ZipError::kTruncated, "のデータが途中で切れています。", entry, offset);
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
        if (!source_.ReadAt(offset, in, n)) {
          return FailEntry(ZipError::kReadFailed, "のデータを読み込めません。", entry, offset);
        }
        z.next_in = reinterpret_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(n);
        offset += n;
        left -= n;
      }
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = static_cast<uInt>(kChunk);
      int rc = inflate(&z, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) {
        ended = true;
      } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        return FailEntry(ZipError::kBadData, "のデータが壊れています。", entry, offset - z.avail_in);
      } else if (rc == Z_BUF_ERROR && z.avail_in != 0) {
        return FailEntry(ZipError::kBadData, "のデータが壊れています。", entry, offset - z.avail_in);
      }
      std::size_t made = kChunk - z.avail_out;
      if (made > c.uncompressed_size - produced) {
        return FailEntry(ZipError::kSizeMismatch, size_error, entry, offset - z.avail_in);
      }
      if (!deliver(out, made)) {
        return FailEntry(ZipError::kWriteFailed, "を書き込めません。", entry, offset - z.avail_in);
      }
    }
    // The stream must use up exactly the compressed size.
    if (z.avail_in != 0 || left != 0) return FailEntry(ZipError::kSizeMismatch, size_error, entry, offset - z.avail_in);
  }
  if (produced != c.uncompressed_size) return FailEntry(ZipError::kSizeMismatch, size_error, entry, offset);
  if (static_cast<std::uint32_t>(crc) != c.crc) {
    return FailEntry(ZipError::kCrcMismatch, "のデータが壊れています（CRCが一致しません）。", entry, offset);
  }
  return true;
}
