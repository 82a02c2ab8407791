// The two small records of the shared byte scheme: a name/value pair (type 6) and an HTML tag
// with its attributes (type 7). Both read themselves back at a caller-owned cursor and never
// read outside the data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytearray.h"

// A name/value pair of strings: an applet parameter, a tag attribute, a variable's usage text.
struct DATA_UNIT {
  std::string name;
  std::string value;

  // Replaces `out` with the type-6 record: name, zero byte, value, zero byte.
  void WriteTo(ByteArrayC& out) const;
  // Reads a type-6 record at the cursor. False on another type (the record is skipped by its
  // length) and when the data ends before the name or the value (cursor at the record's end,
  // which may lie beyond the data); the fields read so far stay set.
  bool ReadFrom(std::int64_t& cursor, const ByteArrayC& data);

  friend bool operator==(const DATA_UNIT&, const DATA_UNIT&) = default;
};

// An ordered list of name/value pairs; the list owns its elements.
using DataUnitList = std::vector<DATA_UNIT>;

// Fills a pair from a text "name=value": both strings are emptied, then at the first single-byte
// "=" (a trail byte never counts) the text before it becomes the name and the text after it the
// value, each trimmed of white space. False, both left empty, when there is no "=".
bool SplitNameValue(std::string_view text, DATA_UNIT& pair);

// An HTML tag: its name and its attributes in order.
struct TAG_UNIT {
  std::string name;
  DataUnitList attributes;

  // Replaces `out` with the type-7 record: the name, the attribute count (4 bytes) and every
  // attribute as a complete type-6 record.
  void WriteTo(ByteArrayC& out) const;
  // Empties the tag, then reads a type-7 record at the cursor. On every failure the cursor ends
  // at the record's end (or stays, when it was not inside the data) and the attributes read
  // before the failure stay in the list. A count larger than the data can hold simply runs out
  // of data: nothing is reserved for it.
  bool ReadFrom(std::int64_t& cursor, const ByteArrayC& data);

  friend bool operator==(const TAG_UNIT&, const TAG_UNIT&) = default;
};
