/*
 * Converts archive records between structs and little-endian bytes, one byte at a time, so the
 * result depends neither on the host's byte order nor on struct padding. Each encoder and decoder
 * walks a cursor through the record with the Put and Get helpers, so the order of the calls is the
 * layout itself, and an encoder and its decoder must change together. Buffer lengths are the
 * caller's concern throughout the record functions. The rest turns times into packed DOS fields
 * and back, and searches extra fields for a UTF-8 name.
 */
#include "storage/zipformat.h"

#include <zlib.h>

namespace {

// The cursor is taken by reference and left just past the value, which lets calls be chained
// without offsets.
void Put16(std::uint8_t*& p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p += 2;
}

void Put32(std::uint8_t*& p, std::uint32_t v) {
  Put16(p, static_cast<std::uint16_t>(v));
  Put16(p, static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t Get16(const std::uint8_t*& p) {
  std::uint16_t v = ReadLe16(p);
  p += 2;
  return v;
}

std::uint32_t Get32(const std::uint8_t*& p) {
  std::uint32_t v = ReadLe32(p);
  p += 4;
  return v;
}

}  // namespace

std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Built from bytes, so `p` needs no alignment. The upper half is widened before the shift to keep
// it out of the sign bit of an int.
std::uint32_t ReadLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(ReadLe16(p)) | (static_cast<std::uint32_t>(ReadLe16(p + 2)) << 16);
}

void EncodeZipLocalHeader(const ZipLocalHeader& h, std::uint8_t* out) {
  std::uint8_t* p = out;
  Put32(p, kZipLocalSignature);
  Put16(p, h.version_needed);
  Put16(p, h.flags);
  Put16(p, h.method);
  Put16(p, h.time);
  Put16(p, h.date);
  Put32(p, h.crc);
  Put32(p, h.compressed_size);
  Put32(p, h.uncompressed_size);
  Put16(p, h.name_length);
  Put16(p, h.extra_length);
}

void EncodeZipCentralHeader(const ZipCentralHeader& h, std::uint8_t* out) {
  std::uint8_t* p = out;
  Put32(p, kZipCentralSignature);
  Put16(p, h.version_made_by);
  Put16(p, h.version_needed);
  Put16(p, h.flags);
  Put16(p, h.method);
  Put16(p, h.time);
  Put16(p, h.date);
  Put32(p, h.crc);
  Put32(p, h.compressed_size);
  Put32(p, h.uncompressed_size);
  Put16(p, h.name_length);
  Put16(p, h.extra_length);
  Put16(p, h.comment_length);
  Put16(p, h.disk_start);
  Put16(p, h.internal_attributes);
  Put32(p, h.external_attributes);
  Put32(p, h.local_header_offset);
}

void EncodeZipEndRecord(const ZipEndRecord& r, std::uint8_t* out) {
  std::uint8_t* p = out;
  Put32(p, kZipEndSignature);
  Put16(p, r.disk_number);
  Put16(p, r.directory_disk);
  Put16(p, r.entries_on_disk);
  Put16(p, r.entries_total);
  Put32(p, r.directory_size);
  Put32(p, r.directory_offset);
  Put16(p, r.comment_length);
}

// When the signature differs, `h` keeps its old contents. Field values are not judged here.
bool DecodeZipLocalHeader(const std::uint8_t* in, ZipLocalHeader& h) {
  const std::uint8_t* p = in;
  if (Get32(p) != kZipLocalSignature) return false;
  h.version_needed = Get16(p);
  h.flags = Get16(p);
  h.method = Get16(p);
  h.time = Get16(p);
  h.date = Get16(p);
  h.crc = Get32(p);
  h.compressed_size = Get32(p);
  h.uncompressed_size = Get32(p);
  h.name_length = Get16(p);
  h.extra_length = Get16(p);
  return true;
}

bool DecodeZipCentralHeader(const std::uint8_t* in, ZipCentralHeader& h) {
  const std::uint8_t* p = in;
  if (Get32(p) != kZipCentralSignature) return false;
  h.version_made_by = Get16(p);
  h.version_needed = Get16(p);
  h.flags = Get16(p);
  h.method = Get16(p);
  h.time = Get16(p);
  h.date = Get16(p);
  h.crc = Get32(p);
  h.compressed_size = Get32(p);
  h.uncompressed_size = Get32(p);
  h.name_length = Get16(p);
  h.extra_length = Get16(p);
  h.comment_length = Get16(p);
  h.disk_start = Get16(p);
  h.internal_attributes = Get16(p);
  h.external_attributes = Get32(p);
  h.local_header_offset = Get32(p);
  return true;
}

bool DecodeZipEndRecord(const std::uint8_t* in, ZipEndRecord& r) {
  const std::uint8_t* p = in;
  if (Get32(p) != kZipEndSignature) return false;
  r.disk_number = Get16(p);
  r.directory_disk = Get16(p);
  r.entries_on_disk = Get16(p);
  r.entries_total = Get16(p);
  r.directory_size = Get32(p);
  r.directory_offset = Get32(p);
  r.comment_length = Get16(p);
  return true;
}

void ToDosDateTime(std::time_t moment, std::uint16_t& date, std::uint16_t& time) {
  struct tm t {};
  // tm_year counts from 1900, so 80 is 1980, the zero of the DOS year field.
  if (localtime_r(&moment, &t) == nullptr || t.tm_year < 80) {
    date = (1 << 5) | 1;  // 1980-01-01
    time = 0;
    return;
  }
  // Seven bits of year end at 127, which is 2107. The seconds field of 29 means 58.
  if (t.tm_year > 207) {
    date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  // 2024-03-15 13:45:31 gives (44 << 9) | (3 << 5) | 15 = 0x586F and (13 << 11) | (45 << 5) | 15 =
  // 0x6DAF; the odd second is lost.
  date = static_cast<std::uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
  time = static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

std::time_t FromDosDateTime(std::uint16_t date, std::uint16_t time) {
  struct tm t {};
  t.tm_year = ((date >> 9) & 0x7F) + 80;
  // A month field of 0 becomes -1, which mktime takes as December of the year before.
  t.tm_mon = ((date >> 5) & 0x0F) - 1;
  t.tm_mday = date & 0x1F;
  t.tm_hour = (time >> 11) & 0x1F;
  t.tm_min = (time >> 5) & 0x3F;
  t.tm_sec = (time & 0x1F) * 2;
  // Lets mktime work out whether daylight saving applied; 0 would shift summer times by an hour.
  t.tm_isdst = -1;
  return mktime(&t);
}

bool FindUnicodePathName(const std::string& extra, const std::string& raw_name, std::string& utf8_name) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(extra.data());
  std::size_t pos = 0;
  while (pos + 4 <= extra.size()) {
    std::uint16_t id = ReadLe16(p + pos);
    std::size_t size = ReadLe16(p + pos + 2);
    std::size_t body = pos + 4;
    // A field claiming more bytes than remain ends the search, before its body is read.
    if (body + size > extra.size()) return false;
    // version 1, CRC-32 of the stored name, the name in UTF-8
    if (id == kZipExtraUnicodePath && size >= 5 && p[body] == 1) {
      uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(raw_name.data()), static_cast<uInt>(raw_name.size()));
      if (ReadLe32(p + body + 1) == static_cast<std::uint32_t>(crc)) {
        // The size check above keeps `size - 5` from wrapping; a body of 11 bytes holds a 6-byte
        // name, and one of 5 gives an empty name with true.
        utf8_name = extra.substr(body + 5, size - 5);
        return true;
      }
    }
    // Also reached after a checksum mismatch, so a later field can still match. Even an empty body
    // advances by four bytes, so the loop ends.
    pos = body + size;
  }
  return false;
}
