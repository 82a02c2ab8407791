// Feeds arbitrary bytes to the reader of a drawing frame's record body (canvas size, border,
// image option, then the drawing's byte form), as a pasted clipboard stream or an undo snapshot
// would. What was read is written, read and written again, and the two writes must agree.
#include <cstddef>
#include <cstdint>

#include "content/drawing/illustcore.h"
#include "fuzz_check.h"
#include "screen/framehints.h"
#include "screen/illustframe.h"

namespace {

// The body of what a hint holds: its numbers and the shapes its drawing bytes give.
ByteArrayC BodyOf(const CLIP_HINT_ILLUST& hint) {
  DIllustCoreC drawing;
  std::int64_t cursor = 0;
  drawing.LoadFromBytes(cursor, hint.drawing);
  ByteArrayC body;
  WriteIllustFrameBody(body, hint.canvasWidth, hint.canvasHeight, hint.border, hint.imageOption, drawing);
  return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteArrayC bytes(data, size);
  CLIP_HINT_ILLUST hint;
  std::int64_t cursor = 0;
  if (!ReadIllustFrameBody(cursor, bytes, hint)) return 0;
  Check(cursor == bytes.GetSize());
  Check(hint.canvasWidth >= 0 && hint.canvasHeight >= 0);

  const ByteArrayC first = BodyOf(hint);
  CLIP_HINT_ILLUST again;
  std::int64_t start = 0;
  Check(ReadIllustFrameBody(start, first, again));
  Check(start == first.GetSize());
  Check(again.canvasWidth == hint.canvasWidth && again.canvasHeight == hint.canvasHeight);
  Check(again.border == hint.border && again.imageOption == hint.imageOption);
  Check(BodyOf(again) == first);
  return 0;
}
