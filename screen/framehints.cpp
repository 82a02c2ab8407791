#include "screen/framehints.h"

#include <algorithm>

#include "content/richtext/docdata.h"
#include "markup/screenfiles/htmlobj.h"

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

// Whether `count` items of at least `least` bytes each can follow the cursor. Counts come from
// outside data: one that cannot fit (a negative one included) refuses the record before anything
// is allocated for it.
bool CountFits(std::int32_t count, std::int64_t least, std::int64_t cursor, const ByteArrayC& bytes) {
  if (count < 0) return false;
  const std::int64_t left = std::max<std::int64_t>(0, bytes.GetSize() - cursor);
  return static_cast<std::int64_t>(count) * least <= left;
}

// A count followed by that many texts (each at least its 0 byte); false for a count the data
// cannot hold.
bool ReadTextList(std::int64_t& cursor, const ByteArrayC& bytes, StringList& list) {
  const std::int32_t count = ReadInt(cursor, bytes);
  if (!CountFits(count, 1, cursor, bytes)) return false;
  for (std::int32_t i = 0; i < count && cursor < bytes.GetSize(); ++i) {
    std::string text;
    bytes.GetString(cursor, text);
    list.push_back(std::move(text));
  }
  return true;
}

void WriteTextList(ByteArrayC& bytes, const StringList& list) {
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(list.size()));
  for (const std::string& text : list) bytes.AddString(text);
}

}  // namespace

// ---- FRAME_HINT_BASE ------------------------------------------------------------------------------

namespace {

// True when `node` still hangs in the page's tree: a node taken out by someone else must not be
// touched again.
bool IsInPage(const MLManagerC* ml, const TAG_NODE* node) {
  for (const TAG_NODE* at = ml->GetRoot(); at != nullptr; at = ml->NextNode(at)) {
    if (at == node) return true;
  }
  return false;
}

}  // namespace

FRAME_HINT_BASE::~FRAME_HINT_BASE() {
  std::shared_ptr<DHtmlObjC> page = made_in_.lock();
  if (!page || element == nullptr) return;
  MLManagerC* ml = page->GetML();
  if (ml == nullptr || !IsInPage(ml, element)) return;
  ml->DeleteChildren(element);
  ml->UnwrapNode(element);
  if (made_form_ != nullptr && IsInPage(ml, made_form_)) {
    MLManagerC::NodeList children;
    ml->GetChildTags(made_form_, nullptr, children);
    if (children.empty()) ml->UnwrapNode(made_form_);
  }
}

FRAME_HINT_BASE::FRAME_HINT_BASE(const FRAME_HINT_BASE& other)
    : kind(other.kind), coordinates(other.coordinates), element(other.element), fromClipboard(other.fromClipboard) {}

void FRAME_HINT_BASE::AdoptNewElement(const std::shared_ptr<DHtmlObjC>& page, TAG_NODE* made, TAG_NODE* made_form) {
  element = made;
  made_in_ = page;
  made_form_ = made_form;
}

void FRAME_HINT_BASE::KeepElement() {
  made_in_.reset();
  made_form_ = nullptr;
}

// ---- APPLET_INFO ----------------------------------------------------------------------------------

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
  // A PARAM record is at least its type, its length and two 0 bytes.
  if (!CountFits(param_count, 10, cursor, bytes)) return false;
  for (std::int32_t i = 0; i < param_count; ++i) {
    if (cursor >= bytes.GetSize()) return false;
    DATA_UNIT param;
    if (!param.ReadFrom(cursor, bytes)) return false;
    params.push_back(std::move(param));
  }
  setInputs = ReadFlagByte(cursor, bytes);
  if (!ReadTextList(cursor, bytes, inputVariables)) return false;
  returnOutputs = ReadFlagByte(cursor, bytes);
  if (cursor >= bytes.GetSize()) return false;
  return ReadTextList(cursor, bytes, outputVariables);
}

bool ReadFrameBaseBlock(std::int64_t& cursor, const ByteArrayC& bytes, CLIP_HINT_BASE& hint) {
  hint.clickAreas.clear();
  if (cursor < 0 || cursor >= bytes.GetSize()) return false;
  hint.width = ReadInt(cursor, bytes);
  hint.height = ReadInt(cursor, bytes);
  hint.backgroundSet = ReadFlagByte(cursor, bytes);
  hint.backgroundColor = static_cast<COLORREF>(ReadInt(cursor, bytes));
  const std::int32_t count = ReadInt(cursor, bytes);
  // An area is at least its kind and its two values.
  if (!CountFits(count, 12, cursor, bytes)) return false;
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
