// Feeds arbitrary bytes to the readers of a drawing's byte form, of the drawing clipboard block
// and of screen areas, as frame records, undo snapshots and other programs' clipboard data
// reach them. A drawing that was read must write back and read again to the same bytes, and the
// geometry of whatever was read is exercised through the hit tests and moves.
#include <cstdint>
#include <cstdlib>

#include "content/drawing/illustcore.h"
#include "content/drawing/scnareadata.h"
#include "core/bytearray.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteArrayC bytes(data, size);
  {
    DIllustCoreC drawing;
    std::int64_t cursor = 0;
    if (drawing.LoadFromBytes(cursor, bytes)) {
      if (cursor < 0) std::abort();
      ByteArrayC first, second;
      drawing.SaveToBytes(first);
      DIllustCoreC again;
      std::int64_t c = 0;
      if (!again.LoadFromBytes(c, first) || c != first.GetSize()) std::abort();
      again.SaveToBytes(second);
      if (!(first == second)) std::abort();
      DIllustCoreC::ShapeList list;
      drawing.HitTestShapes(10, 10);
      drawing.GetShapesInRect(-100, -100, 100, 100, list);
      drawing.SelectAll();
      drawing.RaiseSelection(true);
      drawing.MoveShapes(0, 3, -3);
      ByteArrayC block;
      if (drawing.BuildClipboardBlock(block)) {
        DIllustCoreC target;
        if (!target.PasteBlock(block, 5, 5) || target.GetShapeCount() != drawing.GetShapeCount())
          std::abort();
      }
    }
  }
  {
    DIllustCoreC drawing;
    drawing.PasteBlock(bytes, 40, 40);
    drawing.HitTestShapes(40, 40);
  }
  {
    std::int64_t cursor = 0;
    while (cursor < bytes.GetSize()) {
      const std::int64_t before = cursor;
      ScnAreaDataC area;
      if (!area.ReadBytes(cursor, bytes)) break;
      ByteArrayC again;
      area.WriteBytes(again);
      if (cursor <= before) std::abort();
    }
  }
  return 0;
}
