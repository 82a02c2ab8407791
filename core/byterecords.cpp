#include "core/byterecords.h"

#include "core/strutil.h"

void DATA_UNIT::WriteTo(ByteArrayC& out) const {
  ByteArrayC body;
  body.AddString(name);
  body.AddString(value);
  WriteRecord(out, kRecordDataUnit, body);
}

bool DATA_UNIT::ReadFrom(std::int64_t& cursor, const ByteArrayC& data) {
  std::int64_t record_end = 0;
  if (!ReadRecordHeader(data, cursor, kRecordDataUnit, record_end)) return false;
  if (!data.GetString(cursor, name) || !data.GetString(cursor, value)) {
    cursor = record_end;
    return false;
  }
  return true;
}

void TAG_UNIT::WriteTo(ByteArrayC& out) const {
  ByteArrayC body;
  body.AddString(name);
  body.AddBigEndian(4, static_cast<std::uint32_t>(attributes.size()));
  ByteArrayC element;
  for (const DATA_UNIT& attribute : attributes) {
    attribute.WriteTo(element);
    body.Append(element);
  }
  WriteRecord(out, kRecordTagUnit, body);
}

namespace {

// Reads one attribute record of a tag's list; false when it is not a whole type-6 record (the
// tag's reader then puts the cursor at the tag's end, wherever this one stopped).
bool ReadAttribute(std::int64_t& cursor, const ByteArrayC& data, DataUnitList& attributes) {
  std::uint32_t type = 0;
  std::uint32_t length = 0;
  if (!data.GetBigEndian(4, cursor, type) || !data.GetBigEndian(4, cursor, length)) return false;
  if (type != kRecordDataUnit) return false;
  DATA_UNIT attribute;
  if (!data.GetString(cursor, attribute.name) || !data.GetString(cursor, attribute.value)) return false;
  attributes.push_back(std::move(attribute));
  return true;
}

}  // namespace

bool TAG_UNIT::ReadFrom(std::int64_t& cursor, const ByteArrayC& data) {
  name.clear();
  attributes.clear();
  std::int64_t record_end = 0;
  if (!ReadRecordHeader(data, cursor, kRecordTagUnit, record_end)) return false;
  std::uint32_t count = 0;
  if (!data.GetString(cursor, name) || !data.GetBigEndian(4, cursor, count)) {
    cursor = record_end;
    return false;
  }
  // Every element costs at least one byte of data, so a forged count ends at the data's end.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!ReadAttribute(cursor, data, attributes)) {
      cursor = record_end;
      return false;
    }
  }
  return true;
}

bool SplitNameValue(std::string_view text, DATA_UNIT& pair) {
  pair.name.clear();
  pair.value.clear();
  const int equals = FindSubstring(text, "=");
  if (equals < 0) return false;
  const auto at = static_cast<std::size_t>(equals);
  pair.name = TrimWhite(text.substr(0, at));
  pair.value = TrimWhite(text.substr(at + 1));
  return true;
}
