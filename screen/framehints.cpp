#include "screen/framehints.h"

#include "content/richtext/docdata.h"

namespace {

// A BE32 field; at the end of the data it takes the bytes that are there.
std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

int ReadFlagByte(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::uint32_t value = 0;
  bytes.GetBigEndian(1, cursor, value);
  return value != 0 ? 1 : 0;
}

// A count followed by that many texts; the list stops at the end of the data.
void ReadTextList(std::int64_t& cursor, const ByteArrayC& bytes, StringList& list) {
  const std::int32_t count = ReadInt(cursor, bytes);
  for (std::int32_t i = 0; i < count && cursor < bytes.GetSize(); ++i) {
    std::string text;
    bytes.GetString(cursor, text);
    list.push_back(std::move(text));
  }
}

void WriteTextList(ByteArrayC& bytes, const StringList& list) {
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(list.size()));
  for (const std::string& text : list) bytes.AddString(text);
}

}  // namespace

void APPLET_INFO::Reset() { *this = APPLET_INFO(); }

void APPLET_INFO::CopyFrom(const APPLET_INFO& other) {
  if (this != &other) *this = other;
}

void APPLET_INFO::WriteBytes(ByteArrayC& bytes) const {
  bytes.AddString(code);
  bytes.Add(useArchive != 0 ? 1 : 0);
  bytes.AddString(archive);
  for (int value : {left, top, width, height}) bytes.AddBigEndian(4, static_cast<std::uint32_t>(value));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(params.size()));
  for (const DATA_UNIT& param : params) {
    ByteArrayC record;
    param.WriteTo(record);
    bytes.Append(record);
  }
  bytes.Add(setInputs != 0 ? 1 : 0);
  WriteTextList(bytes, inputVariables);
  bytes.Add(returnOutputs != 0 ? 1 : 0);
  WriteTextList(bytes, outputVariables);
}

bool APPLET_INFO::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  Reset();
  bytes.GetString(cursor, code);
  useArchive = ReadFlagByte(cursor, bytes);
  bytes.GetString(cursor, archive);
  left = ReadInt(cursor, bytes);
  top = ReadInt(cursor, bytes);
  width = ReadInt(cursor, bytes);
  height = ReadInt(cursor, bytes);
  const std::int32_t param_count = ReadInt(cursor, bytes);
  for (std::int32_t i = 0; i < param_count; ++i) {
    if (cursor >= bytes.GetSize()) return false;
    DATA_UNIT param;
    if (!param.ReadFrom(cursor, bytes)) return false;
    params.push_back(std::move(param));
  }
  setInputs = ReadFlagByte(cursor, bytes);
  ReadTextList(cursor, bytes, inputVariables);
  returnOutputs = ReadFlagByte(cursor, bytes);
  if (cursor >= bytes.GetSize()) return false;
  ReadTextList(cursor, bytes, outputVariables);
  return true;
}

bool ReadFrameBaseBlock(std::int64_t& cursor, const ByteArrayC& bytes, CLIP_HINT_BASE& hint) {
  hint.clickAreas.clear();
  if (cursor < 0 || cursor >= bytes.GetSize()) return false;
  hint.width = ReadInt(cursor, bytes);
  hint.height = ReadInt(cursor, bytes);
  hint.backgroundSet = ReadFlagByte(cursor, bytes);
  hint.backgroundColor = static_cast<COLORREF>(ReadInt(cursor, bytes));
  const std::int32_t count = ReadInt(cursor, bytes);
  for (std::int32_t i = 0; i < count; ++i) {
    ScnAreaDataC area;
    if (!area.ReadBytes(cursor, bytes)) {
      hint.clickAreas.clear();
      return false;
    }
    hint.clickAreas.push_back(std::move(area));
  }
  return true;
}

FRAME_HINT_ANSWER::FRAME_HINT_ANSWER() : FRAME_HINT_BASE(kFrameAnswer) {}

CLIP_HINT_ANSWER::CLIP_HINT_ANSWER() : CLIP_HINT_BASE(kFrameAnswer) {}
CLIP_HINT_ANSWER::~CLIP_HINT_ANSWER() = default;
