// The PKZIP records of course archives: local file header, central-directory file header and end
// of central directory record, all numbers little-endian. Archives hold no extra fields or
// comments of their own; those of archives made elsewhere are stepped over when read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

constexpr std::uint32_t kZipLocalSignature = 0x04034b50;
constexpr std::uint32_t kZipCentralSignature = 0x02014b50;
constexpr std::uint32_t kZipEndSignature = 0x06054b50;
// The optional signature in front of a data descriptor.
constexpr std::uint32_t kZipDescriptorSignature = 0x08074b50;

constexpr std::size_t kZipLocalHeaderSize = 30;
constexpr std::size_t kZipCentralHeaderSize = 46;
constexpr std::size_t kZipEndRecordSize = 22;

constexpr std::uint16_t kZipVersionNeeded = 20;
constexpr std::uint16_t kZipMethodStored = 0;
constexpr std::uint16_t kZipMethodDeflated = 8;
// General-purpose flag bits.
constexpr std::uint16_t kZipFlagEncrypted = 0x0001;
constexpr std::uint16_t kZipFlagDataDescriptor = 0x0008;  // CRC and sizes follow the data
constexpr std::uint16_t kZipFlagUtf8Name = 0x0800;
// The system that made an entry (high byte of "version made by").
constexpr int kZipHostUnix = 3;
// The extra field in which Info-ZIP keeps the UTF-8 form of a name stored in another code page.
constexpr std::uint16_t kZipExtraUnicodePath = 0x7075;

// The largest values the records have room for.
constexpr std::uint64_t kZipMaxOffset = 0xFFFFFFFFull;
constexpr std::size_t kZipMaxEntries = 0xFFFF;

struct ZipLocalHeader {
  std::uint16_t version_needed = kZipVersionNeeded;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t time = 0;  // DOS time and date, local time
  std::uint16_t date = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t uncompressed_size = 0;
  std::uint16_t name_length = 0;
  std::uint16_t extra_length = 0;
};

struct ZipCentralHeader {
  std::uint16_t version_made_by = 0;  // high byte: the system that made the entry (0 MS-DOS)
  std::uint16_t version_needed = kZipVersionNeeded;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t uncompressed_size = 0;
  std::uint16_t name_length = 0;
  std::uint16_t extra_length = 0;
  std::uint16_t comment_length = 0;
  std::uint16_t disk_start = 0;
  std::uint16_t internal_attributes = 0;
  std::uint32_t external_attributes = 0;
  std::uint32_t local_header_offset = 0;
};

struct ZipEndRecord {
  std::uint16_t disk_number = 0;
  std::uint16_t directory_disk = 0;
  std::uint16_t entries_on_disk = 0;
  std::uint16_t entries_total = 0;
  std::uint32_t directory_size = 0;
  std::uint32_t directory_offset = 0;
  std::uint16_t comment_length = 0;
};

// Writes the record, signature first, into `out` (the record's size in bytes).
void EncodeZipLocalHeader(const ZipLocalHeader& header, std::uint8_t* out);
void EncodeZipCentralHeader(const ZipCentralHeader& header, std::uint8_t* out);
void EncodeZipEndRecord(const ZipEndRecord& record, std::uint8_t* out);

// Reads the record from `in` (the record's size in bytes); false when the signature is not there.
bool DecodeZipLocalHeader(const std::uint8_t* in, ZipLocalHeader& header);
bool DecodeZipCentralHeader(const std::uint8_t* in, ZipCentralHeader& header);
bool DecodeZipEndRecord(const std::uint8_t* in, ZipEndRecord& record);

std::uint16_t ReadLe16(const std::uint8_t* p);
std::uint32_t ReadLe32(const std::uint8_t* p);

// A moment as DOS date and time in local time (two-second steps); moments before 1980 give
// 1980-01-01 00:00:00 and moments after 2107 the last day of 2107, which the fields can hold.
void ToDosDateTime(std::time_t moment, std::uint16_t& date, std::uint16_t& time);
// The moment of a DOS date and time taken as local time; out-of-range fields are carried over as
// the calendar does.
std::time_t FromDosDateTime(std::uint16_t date, std::uint16_t time);

// The UTF-8 name an Info-ZIP "Unicode Path" extra field holds for `raw_name`, when `extra` has
// such a field and it was made for this very name (its CRC-32 matches). False otherwise.
bool FindUnicodePathName(const std::string& extra, const std::string& raw_name, std::string& utf8_name);
