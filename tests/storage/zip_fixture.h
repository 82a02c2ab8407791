// Archives built byte by byte for the reader's tests and fuzz seeds, folder trees on disk, and a
// count of how often a file is opened.
#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp932.h"
#include "storage/zipformat.h"

namespace zip_test {

// One entry of a hand-built archive. By default a stored or deflated entry with matching headers.
struct RawEntry {
  RawEntry(std::string entry_name, std::string entry_content = "", bool deflated = false)
      : name(std::move(entry_name)), content(std::move(entry_content)), deflate(deflated) {}
  std::string name;
  std::string content;           // the uncompressed bytes
  bool deflate = false;
  std::uint16_t flags = 0;
  std::uint16_t made_by = 0;
  std::uint16_t method = 0xFFFF;  // 0xFFFF: 8 when deflated, else 0
  std::int64_t crc = -1;          // -1: the content's CRC-32
  std::int64_t size = -1;         // -1: the content's length (uncompressed size in both headers)
  bool descriptor = false;        // CRC and sizes in a data descriptor after the data
  bool descriptor_signature = false;
  std::string extra;              // central-directory extra field
};

inline std::string RawDeflate(const std::string& data) {
  z_stream z {};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::uint32_t Crc(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

struct BuiltArchive {
  std::string bytes;
  std::vector<std::size_t> local_offsets;  // where each local header starts
  std::size_t directory_offset = 0;        // where the central directory starts
  std::size_t end_offset = 0;              // where the end record starts
};

// Builds an archive: `prefix` in front, then the entries, the directory and the end record.
inline BuiltArchive BuildArchive(const std::vector<RawEntry>& entries, const std::string& prefix = "") {
  BuiltArchive a;
  a.bytes = prefix;
  std::string directory;
  for (const RawEntry& e : entries) {
    std::string data = e.deflate ? RawDeflate(e.content) : e.content;
    ZipCentralHeader c;
    c.version_made_by = e.made_by;
    c.flags = e.flags | (e.descriptor ? kZipFlagDataDescriptor : 0);
    c.method = e.method != 0xFFFF ? e.method : (e.deflate ? kZipMethodDeflated : kZipMethodStored);
    c.time = 0x28C4;
    c.date = 0x5264;
    c.crc = e.crc >= 0 ? static_cast<std::uint32_t>(e.crc) : Crc(e.content);
    c.compressed_size = static_cast<std::uint32_t>(data.size());
    c.uncompressed_size = e.size >= 0 ? static_cast<std::uint32_t>(e.size) : static_cast<std::uint32_t>(e.content.size());
    c.name_length = static_cast<std::uint16_t>(e.name.size());
    c.extra_length = static_cast<std::uint16_t>(e.extra.size());
    c.local_header_offset = static_cast<std::uint32_t>(a.bytes.size() - prefix.size());
    ZipLocalHeader l;
    l.flags = c.flags;
    l.method = c.method;
    l.time = c.time;
    l.date = c.date;
    if (!e.descriptor) {
      l.crc = c.crc;
      l.compressed_size = c.compressed_size;
      l.uncompressed_size = c.uncompressed_size;
    }
    l.name_length = c.name_length;
    std::uint8_t lh[kZipLocalHeaderSize];
    EncodeZipLocalHeader(l, lh);
    a.local_offsets.push_back(a.bytes.size());
    a.bytes.append(reinterpret_cast<char*>(lh), sizeof lh);
    a.bytes += e.name;
    a.bytes += data;
    if (e.descriptor) {
      std::uint8_t d[16];
      std::uint8_t* p = d;
      auto put32 = [&p](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(v >> (8 * i));
      };
      if (e.descriptor_signature) put32(kZipDescriptorSignature);
      put32(c.crc);
      put32(c.compressed_size);
      put32(c.uncompressed_size);
      a.bytes.append(reinterpret_cast<char*>(d), static_cast<std::size_t>(p - d));
    }
    std::uint8_t ch[kZipCentralHeaderSize];
    EncodeZipCentralHeader(c, ch);
    directory.append(reinterpret_cast<char*>(ch), sizeof ch);
    directory += e.name;
    directory += e.extra;
  }
  a.directory_offset = a.bytes.size();
  ZipEndRecord end;
  end.entries_on_disk = end.entries_total = static_cast<std::uint16_t>(entries.size());
  end.directory_size = static_cast<std::uint32_t>(directory.size());
  end.directory_offset = static_cast<std::uint32_t>(a.directory_offset - prefix.size());
  a.bytes += directory;
  a.end_offset = a.bytes.size();
  std::uint8_t er[kZipEndRecordSize];
  EncodeZipEndRecord(end, er);
  a.bytes.append(reinterpret_cast<char*>(er), sizeof er);
  return a;
}

// A CP932 text as UTF-8, as native file names spell it.
inline std::string Utf8(const std::string& cp932) {
  std::string out;
  EXPECT_TRUE(platform::text::Cp932ToUtf8(cp932, out));
  return out;
}

// Overwrites a little-endian 16- or 32-bit number inside built bytes.
inline void Poke16(std::string& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<char>(v);
  bytes[at + 1] = static_cast<char>(v >> 8);
}
inline void Poke32(std::string& bytes, std::size_t at, std::uint32_t v) {
  Poke16(bytes, at, static_cast<std::uint16_t>(v));
  Poke16(bytes, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Every file and folder below `root`: relative path (with "/") -> content, folders as "<dir>".
inline std::map<std::string, std::string> TreeOf(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  if (!std::filesystem::exists(root)) return tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    std::string rel = std::filesystem::relative(e.path(), root).generic_string();
    if (e.is_directory()) {
      tree[rel] = "<dir>";
    } else {
      std::string bytes;
      std::FILE* f = std::fopen(e.path().c_str(), "rb");
      if (f != nullptr) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
      }
      tree[rel] = bytes;
    }
  }
  return tree;
}

// Bytes that do not compress: a simple generator, the same for every run.
inline std::string NoiseBytes(std::size_t size, std::uint32_t seed) {
  std::string out(size, '\0');
  std::uint32_t x = seed | 1;
  for (std::size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out[i] = static_cast<char>(x >> 24);
  }
  return out;
}

// Counts the opens of one file as the kernel reports them, so that a test sees how often the
// program opens an archive without anything in the program changed for it.
class OpenCounter {
 public:
  explicit OpenCounter(const std::filesystem::path& file) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Closes are watched too: identical events next to each other would be merged into one.
    watching_ = fd_ >= 0 && inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE) >= 0;
  }
  ~OpenCounter() {
    if (fd_ >= 0) close(fd_);
  }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;
  bool watching() const { return watching_; }

  // The opens since the last call.
  int Take() {
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->mask & IN_OPEN) ++opens;
        p += sizeof(inotify_event) + event->len;
      }
    }
    return opens;
  }

 private:
  int fd_;
  bool watching_ = false;
};

}  // namespace zip_test
