// The byte form of a drawing (frame records, undo snapshots) and its clipboard form.
#include <algorithm>

#include "content/drawing/illustcore.h"

namespace {

// The fewest bytes a shape record takes: the fixed fields, a font record header, the string's
// zero byte and the two point counts.
constexpr std::int64_t kMinShapeRecordBytes = 7 * 4 + 1 + 6 * 4 + 8 + 4 + 1 + 4 + 4;
// The header of the clipboard form: smallest left, smallest top, shape count, record bytes.
constexpr std::int64_t kClipboardHeaderBytes = 16;
// Larger lefts and tops are stored as this.
constexpr int kClipboardCornerCap = 65535;

}  // namespace

void DIllustCoreC::SaveToBytes(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(shapes_.size()));
  ByteArrayC record;
  for (const SDORubberC* shape : shapes_) {
    shape->WriteBytes(record);
    bytes.Append(record);
  }
}

bool DIllustCoreC::LoadFromBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  if (cursor < 0 || cursor >= bytes.GetSize()) return false;
  DeleteAllShapes();
  std::uint32_t count = 0;
  bytes.GetBigEndian(4, cursor, count);
  // Each record takes at least one byte, so the data bounds the loop whatever the count says.
  for (std::uint32_t i = 0; i < count && cursor < bytes.GetSize(); ++i) {
    SDORubberC* shape = MakeShape();
    if (!shape->ReadBytes(cursor, bytes)) {
      delete shape;
      break;
    }
    shapes_.push_back(shape);
  }
  return true;
}

bool DIllustCoreC::BuildClipboardBlock(ByteArrayC& block) const {
  block.RemoveAll();
  ByteArrayC records, record;
  int left = kClipboardCornerCap, top = kClipboardCornerCap, count = 0;
  for (const SDORubberC* shape : shapes_) {
    if (!shape->IsTracked()) continue;
    shape->WriteBytes(record);
    records.Append(record);
    const VRect r = shape->GetBoundRect();
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    ++count;
  }
  if (count == 0) return false;
  block.AddBigEndian(4, static_cast<std::uint32_t>(left));
  block.AddBigEndian(4, static_cast<std::uint32_t>(top));
  block.AddBigEndian(4, static_cast<std::uint32_t>(count));
  block.AddBigEndian(4, static_cast<std::uint32_t>(records.GetSize()));
  block.Append(records);
  return true;
}

bool DIllustCoreC::PasteBlock(const ByteArrayC& block, int x, int y) {
  if (block.GetSize() < kClipboardHeaderBytes) return false;
  std::int64_t cursor = 0;
  std::int32_t left = 0, top = 0, count = 0, length = 0;
  block.GetBigEndian(4, cursor, left);
  block.GetBigEndian(4, cursor, top);
  block.GetBigEndian(4, cursor, count);
  block.GetBigEndian(4, cursor, length);
  // The counts come from another program's memory: a record length beyond the block, or more
  // shapes than the records could hold, means the block is not what it says.
  if (length < 0 || length > block.GetSize() - kClipboardHeaderBytes) return false;
  if (count < 0 || count > length / kMinShapeRecordBytes) return false;
  const ByteArrayC records(block.GetData() + kClipboardHeaderBytes, static_cast<size_t>(length));
  const int dx = ClampShapeCoordinate(std::int64_t{x} - left);
  const int dy = ClampShapeCoordinate(std::int64_t{y} - top);
  DeselectAll(true);
  std::int64_t at = 0;
  for (std::int32_t i = 0; i < count && at < records.GetSize(); ++i) {
    SDORubberC* shape = MakeShape();
    if (!shape->ReadBytes(at, records)) {
      delete shape;
      break;
    }
    shape->Move(dx, dy);
    shapes_.push_back(shape);
    SelectShape(shape, true, false);
  }
  return true;
}

bool DIllustCoreC::CopySelection() {
  ByteArrayC block;
  if (shapes_.empty() || !BuildClipboardBlock(block)) return false;
  return GetProgramClipboard().SetData(kIllustClipboardFormat, block);
}

bool DIllustCoreC::CutSelection() {
  if (!CopySelection()) return false;
  ShapeList selected;
  GetSelectedShapes(selected);
  for (SDORubberC* shape : selected) {
    shape->Invalidate();
    DeleteShape(shape);
  }
  return true;
}

bool DIllustCoreC::PasteAt(int x, int y) {
  ByteArrayC block;
  if (!GetProgramClipboard().GetData(kIllustClipboardFormat, block)) return false;
  return PasteBlock(block, x, y);
}
