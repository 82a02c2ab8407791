// The byte form of a rich-text document: how it travels in frame records, undo snapshots and the
// editor's clipboard format.
#include <algorithm>

#include "content/richtext/docdata.h"
#include "content/richtext/recordreader.h"

namespace {

// kOtherType means a whole record that is not a parts list and has been stepped over. ReadBytes
// accepts it as a document without parts; ReadPartsRecord turns it into false, like kBroken.
enum class PartsRead { kRead, kOtherType, kBroken };

std::unique_ptr<DocPartsSuperC> NewPartForRecord(std::uint32_t type) {
  switch (type) {
    case kRecordDocText: return std::make_unique<DocPartsTxC>();
    case kRecordDocUnit: return std::make_unique<DocPartsUniC>();
    case kRecordDocAreaMarker: return std::make_unique<DocPartsAreaC>();
    default: return nullptr;
  }
}

// Reads a parts-list record; see DocDataC::ReadPartsRecord.
PartsRead ReadParts(std::int64_t& cursor, const ByteArrayC& bytes, DocPartList& out) {
  out.clear();
  if (cursor < 0 || cursor >= bytes.GetSize()) return PartsRead::kBroken;
  RecordReaderC header(bytes, cursor, bytes.GetSize());
  std::uint32_t type = 0;
  std::int64_t end = 0;
  if (!header.RecordHeader(type, end)) {
    // A header cut short, or a body the data does not hold.
    std::uint32_t length = 0;
    // The length follows the four type bytes. The cursor moves to where the record claims to end,
    // which may lie past the data: at cursor 100 with length 50 it becomes 158.
    std::int64_t pos = cursor + 4;
    if (bytes.GetSize() - cursor >= 8 && bytes.GetBigEndian(4, pos, length)) {
      cursor = cursor + 8 + static_cast<std::int64_t>(length);
    } else {
      cursor = bytes.GetSize();
    }
    return PartsRead::kBroken;
  }
  // Moved before the type is checked, so a record of another type is skipped as a whole.
  cursor = end;
  if (type != kRecordDocParts) return PartsRead::kOtherType;

  RecordReaderC in(bytes, header.position(), end);
  while (in.position() < end) {
    std::uint32_t part_type = 0;
    std::int64_t part_end = 0;
    const std::int64_t part_start = in.position();
    // Every part record must lie whole inside the list's body.
    if (!in.RecordHeader(part_type, part_end)) {
      out.clear();
      return PartsRead::kBroken;
    }
    if (auto part = NewPartForRecord(part_type)) {
      // The part reads its own header again, hence the start at `part_start`. A part of unknown
      // type or one that fails to read is left out, and the rest of the list is still taken.
      std::int64_t pos = part_start;
      if (part->ReadBytes(pos, bytes)) out.push_back(std::move(part));
    }
    // The next position comes from the record's header, not from how far the part read.
    in.SetPosition(part_end);
  }
  return PartsRead::kRead;
}

}  // namespace

void DocDataC::WritePartsBytes(ByteArrayC& bytes, bool whole) const {
  bytes.RemoveAll();
  // Without a selection the result stays empty; a list record with no parts is never written.
  if (!whole && !HasSelection()) return;
  DocPartList parts;
  CopyParts(parts, whole);
  if (parts.empty()) return;
  ByteArrayC body;
  ByteArrayC record;
  for (const auto& part : parts) {
    part->WriteBytes(record);
    body.Append(record);
  }
  WriteRecord(bytes, kRecordDocParts, body);
}

// The order is font, line gap, wrap width, areas, parts, and ReadBytes must follow it exactly. The
// parts list is present even for an empty text, because CopyParts puts a format unit in front.
void DocDataC::WriteBytes(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  ByteArrayC record;
  default_font_.Write(record);
  bytes.Append(record);
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(line_gap_));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(wrap_width_));
  areas_.WriteBytes(record);
  bytes.Append(record);
  WritePartsBytes(record, true);
  bytes.Append(record);
}

bool DocDataC::ReadPartsRecord(std::int64_t& cursor, const ByteArrayC& bytes, DocPartList& out) {
  return ReadParts(cursor, bytes, out) == PartsRead::kRead;
}

// The cursor moves only on success. The parts go in at the caret through InsertParts, so parts
// already in the document stay unless they are selected.
bool DocDataC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  if (cursor < 0 || cursor >= bytes.GetSize()) return false;
  // Everything is read before anything changes, so that damaged data leaves the document as it
  // was.
  std::int64_t pos = cursor;
  FONT_INFO font = default_font_;
  if (!font.Read(pos, bytes)) return false;
  RecordReaderC in(bytes, pos, bytes.GetSize());
  int gap = 0;
  int wrap = 0;
  if (!in.BigEndian32(gap) || !in.BigEndian32(wrap)) return false;
  // Works on a copy, so that a failure here or in the parts list leaves `areas_` untouched.
  AreaManC areas(areas_);
  pos = in.position();
  if (!areas.ReadBytes(pos, bytes)) return false;
  DocPartList parts;
  const PartsRead result = ReadParts(pos, bytes, parts);
  if (result == PartsRead::kBroken) return false;

  default_font_ = font;
  line_gap_ = gap;
  wrap_width_ = wrap;
  areas_ = std::move(areas);
  cursor = pos;
  if (result == PartsRead::kRead) {
    InsertParts(std::move(parts));
  } else {
    Relayout();
  }
  return true;
}

// On failure the document is unchanged, but the cursor may already have moved past the record.
bool DocDataC::InsertPartsBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  DocPartList parts;
  if (!ReadPartsRecord(cursor, bytes, parts)) return false;
  InsertParts(std::move(parts));
  return true;
}

void DocDataC::InsertParts(DocPartList parts) {
  if (HasSelection()) DeleteSelection();
  anchor_ = -1;
  const int total = GetTotal();
  int index = PartAt(caret_);
  // A caret inside a run cuts it in two, and `index` then names the second half, or the run itself
  // when the caret is at its start.
  if (DocPartsSuperC* run = PartPtr(index); IsTextRun(run)) {
    index = SplitTextPart(run, caret_ - PartStart(index));
  }
  // The text behind the insertion keeps its format.
  parts.push_back(std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_FULL, GetFontAtPos(caret_)));
  // At the end of the text AppendPart is used, which also cuts runs at line breaks and blanks
  // control characters.
  if (caret_ >= total || index < 0) {
    for (auto& part : parts) AppendPart(std::move(part));
  } else {
    for (auto& part : parts) {
      const DocPartsSuperC* kept = InsertPartAtIndex(index, std::move(part));
      // The part may have been merged into an existing unit or placed elsewhere in its zero-width
      // group, so the next index is looked up from the part that was kept.
      index = IndexOf(kept) + 1;
    }
  }
  Relayout();
}
