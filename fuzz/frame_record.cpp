// Feeds arbitrary bytes to the readers of a frame record's base block and of APPLET_INFO's byte
// form, as a pasted clipboard stream or an undo snapshot would: the base block first, an
// applet's settings from where it ended. What was read is written, read and written again, and
// the two writes must agree.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "screen/framehints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteArrayC bytes(data, size);
  CLIP_HINT_BASE hint(kFrameText);
  std::int64_t cursor = 0;
  ReadFrameBaseBlock(cursor, bytes, hint);
  if (cursor < 0 || cursor > bytes.GetSize()) cursor = 0;

  APPLET_INFO applet;
  applet.ReadBytes(cursor, bytes);
  ByteArrayC first;
  applet.WriteBytes(first);
  APPLET_INFO again;
  std::int64_t start = 0;
  Check(again.ReadBytes(start, first));
  Check(start == first.GetSize());
  ByteArrayC second;
  again.WriteBytes(second);
  Check(first == second);
  return 0;
}
