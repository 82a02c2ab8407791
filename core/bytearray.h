// The byte buffer behind every clipboard, undo and copy form of the program's objects, and the
// tagged big-endian record scheme they all share: type (4 bytes), body length L (4 bytes), body.
//
// Readers take a cursor that the caller owns and that every read advances. Lengths and counts come
// from outside (clipboard, undo data, files), so the cursor is 64-bit: a record end s + 8 + L can
// never overflow, though it may lie beyond the data. Nothing here ever reads outside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Record types of the byte forms kept in the core; the other subsystems use 9 and above.
enum : std::uint32_t {
  kRecordDataUnit = 6,
  kRecordTagUnit = 7,
  kRecordClickArea = 8,
};

// A string writer copies at most this many bytes, its zero byte included.
inline constexpr std::int64_t kMaxStringCopy = 10'000'000;

// A growable array of bytes with big-endian integer and zero-terminated string forms.
class ByteArrayC {
 public:
  ByteArrayC() = default;
  ByteArrayC(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
  explicit ByteArrayC(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

  std::int64_t GetSize() const { return static_cast<std::int64_t>(bytes_.size()); }
  bool IsEmpty() const { return bytes_.empty(); }
  // The byte at an index inside the array.
  std::uint8_t GetAt(std::int64_t index) const { return bytes_[static_cast<std::size_t>(index)]; }
  const std::uint8_t* GetData() const { return bytes_.data(); }
  // The contents as a byte string (for comparing and storing).
  std::string ToBytes() const { return std::string(bytes_.begin(), bytes_.end()); }

  // Appends one byte; returns its index.
  std::int64_t Add(std::uint8_t byte);
  // Appends the contents of another array.
  void Append(const ByteArrayC& other);
  void RemoveAll() { bytes_.clear(); }

  // Appends `count` bytes of the value, most significant first; for a count above 4 the extra
  // leading bytes are 0. Nothing for a count of 0 or less.
  void AddBigEndian(int count, std::uint32_t value);
  // Appends the text up to its first zero byte, then a zero byte. A text of kMaxStringCopy bytes
  // or more is cut before the cap (never inside a double-byte character) so that the zero byte
  // always follows: a record whose string lost its end could not be read back field by field.
  void AddString(std::string_view text);

  // Reads up to `count` bytes big-endian at the cursor (fewer when the data ends earlier) and
  // advances the cursor by the number read. False, value 0 and cursor unchanged, when the cursor
  // is not inside the data. With more than 4 bytes only the low 32 bits are kept.
  bool GetBigEndian(int count, std::int64_t& cursor, std::uint32_t& value) const;
  // The same, for a signed field written in two's complement.
  bool GetBigEndian(int count, std::int64_t& cursor, std::int32_t& value) const;
  // Reads the bytes from the cursor up to the first zero byte (or the end of the data) and moves
  // the cursor behind the zero byte. False, text empty and cursor unchanged, when the cursor is
  // not inside the data.
  bool GetString(std::int64_t& cursor, std::string& text) const;

  friend bool operator==(const ByteArrayC&, const ByteArrayC&) = default;

 private:
  bool IsInside(std::int64_t cursor) const { return cursor >= 0 && cursor < GetSize(); }

  std::vector<std::uint8_t> bytes_;
};

// Replaces `out` with a complete record: the type, the body length and the body.
void WriteRecord(ByteArrayC& out, std::uint32_t type, const ByteArrayC& body);

// Reads the header of a record of type `type` at the cursor, the first steps every record reader
// shares. With s the cursor on entry:
//  - cursor not inside the data: false, cursor unchanged;
//  - the data ends within the type: false, cursor behind what was read;
//  - another type: false, the cursor moved on by the body length (s + 8 + L for a whole header),
//    so that the caller can read on with the next record;
//  - otherwise true with the cursor at the body.
// `record_end` receives s + 8 + L, where a reader puts the cursor when a field of the body cannot
// be read.
bool ReadRecordHeader(const ByteArrayC& data, std::int64_t& cursor, std::uint32_t type,
                      std::int64_t& record_end);
