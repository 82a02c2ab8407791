#include "content/richtext/docparts.h"

#include "content/richtext/recordreader.h"

namespace {

// Opens a part record of `type` at the cursor. True with [body, end) the record's body when the
// record is of that type and lies whole inside the data. The cursor moves to the record's end
// whenever the header was whole (also for another type, so that the caller can read on), to the
// data's end when the header was cut, and stays when it was not inside the data.
bool OpenRecord(std::int64_t& cursor, const ByteArrayC& bytes, std::uint32_t type, std::int64_t& body,
                std::int64_t& end) {
  if (cursor < 0 || cursor >= bytes.GetSize()) return false;
  if (bytes.GetSize() - cursor < 8) {
    cursor = bytes.GetSize();
    return false;
  }
  std::uint32_t got_type = 0;
  std::uint32_t length = 0;
  std::int64_t pos = cursor;
  bytes.GetBigEndian(4, pos, got_type);
  bytes.GetBigEndian(4, pos, length);
  body = pos;
  end = pos + static_cast<std::int64_t>(length);
  cursor = end;
  return got_type == type && end <= bytes.GetSize();
}

}  // namespace

bool IsTextRun(const DocPartsSuperC* part) { return part && part->GetKind() == DocPartsSuperC::kTextRun; }

bool IsUnitOfKind(const DocPartsSuperC* part, int unit_kind) {
  return part && part->GetKind() == DocPartsSuperC::kUnit &&
         static_cast<const DocPartsUniC*>(part)->GetUnitKind() == unit_kind;
}

bool IsFormatUnit(const DocPartsSuperC* part) { return IsUnitOfKind(part, DocPartsUniC::kFormat); }

bool IsStartMarker(const DocPartsSuperC* part) {
  return part && part->GetKind() == DocPartsSuperC::kAreaMarker &&
         static_cast<const DocPartsAreaC*>(part)->IsStart();
}

bool IsEndMarker(const DocPartsSuperC* part) {
  return part && part->GetKind() == DocPartsSuperC::kAreaMarker &&
         !static_cast<const DocPartsAreaC*>(part)->IsStart();
}

// ---- Text run -----------------------------------------------------------------------------------

std::unique_ptr<DocPartsSuperC> DocPartsTxC::Clone() const { return std::make_unique<DocPartsTxC>(*this); }

void DocPartsTxC::WriteBytes(ByteArrayC& bytes) const {
  ByteArrayC body;
  body.AddString(text_);
  WriteRecord(bytes, kRecordDocText, body);
}

bool DocPartsTxC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int64_t body = 0;
  std::int64_t end = 0;
  if (!OpenRecord(cursor, bytes, kRecordDocText, body, end)) return false;
  RecordReaderC in(bytes, body, end);
  std::string text;
  if (!in.String(text)) return false;
  text_ = std::move(text);
  return true;
}

// ---- Text-area marker ---------------------------------------------------------------------------

std::unique_ptr<DocPartsSuperC> DocPartsAreaC::Clone() const { return std::make_unique<DocPartsAreaC>(*this); }

void DocPartsAreaC::WriteBytes(ByteArrayC& bytes) const {
  ByteArrayC body;
  body.Add(start_ != 0 ? 1 : 0);
  body.AddBigEndian(4, static_cast<std::uint32_t>(id_));
  body.Add(second_ != 0 ? 1 : 0);
  body.AddString(label_);
  WriteRecord(bytes, kRecordDocAreaMarker, body);
}

bool DocPartsAreaC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int64_t body = 0;
  std::int64_t end = 0;
  if (!OpenRecord(cursor, bytes, kRecordDocAreaMarker, body, end)) return false;
  RecordReaderC in(bytes, body, end);
  DocPartsAreaC read;
  if (!in.Flag(read.start_) || !in.BigEndian32(read.id_) || !in.Flag(read.second_) ||
      !in.String(read.label_)) {
    return false;
  }
  *this = std::move(read);
  return true;
}

// ---- Unit ---------------------------------------------------------------------------------------

std::unique_ptr<DocPartsSuperC> DocPartsUniC::Clone() const { return std::make_unique<DocPartsUniC>(*this); }

void DocPartsUniC::WriteBytes(ByteArrayC& bytes) const {
  ByteArrayC body;
  body.Add(static_cast<std::uint8_t>(unit_kind_));
  // Only the low eight mask bits have room in the record.
  body.AddBigEndian(4, static_cast<std::uint32_t>(mask_) & 0xFF);
  ByteArrayC font;
  font_.Write(font);
  body.Append(font);
  WriteRecord(bytes, kRecordDocUnit, body);
}

bool DocPartsUniC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int64_t body = 0;
  std::int64_t end = 0;
  if (!OpenRecord(cursor, bytes, kRecordDocUnit, body, end)) return false;
  RecordReaderC in(bytes, body, end);
  std::uint32_t kind = 0;
  int mask = 0;
  if (!in.Byte(kind) || !in.BigEndian32(mask)) return false;
  // The font record must lie inside the unit's body.
  RecordReaderC font_header(bytes, in.position(), end);
  std::uint32_t font_type = 0;
  std::int64_t font_end = 0;
  if (!font_header.RecordHeader(font_type, font_end)) return false;
  FONT_INFO font = font_;
  std::int64_t pos = in.position();
  if (!font.Read(pos, bytes)) return false;
  unit_kind_ = static_cast<int>(kind);
  mask_ = mask;
  font_ = font;
  return true;
}
