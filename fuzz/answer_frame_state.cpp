// Feeds arbitrary bytes to the readers of the answer and applet frames' undo snapshots: the
// properties snapshot (by answer kind: position and sizes, expected answers and the mask text,
// the applet record) and the text-format snapshot. The first byte picks the frame and the
// snapshot, the rest is the snapshot. A format that was taken is written, restored and written
// again, and the two writes must agree.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "core/bytearray.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "fuzz_check.h"
#include "fuzz_measurer.h"
#include "screen/answerframe.h"
#include "screen/appletframe.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool registered = [] {
    RegisterAnswerFrameKind();
    RegisterAppletFrameKind();
    return true;
  }();
  (void)registered;
  const ByteArrayC bytes(data + 1, size - 1);
  const int aspect = (data[0] & 1) != 0 ? kUndoTextFormat : kUndoProperties;
  const bool applet = (data[0] & 2) != 0;

  // A page without a screen object: no course files, so the snapshot alone decides.
  VCoordC coords;
  FRAME_HINT_BASE root_hint(kFramePage);
  root_hint.coordinates = &coords;
  DScnFrameC root(nullptr, nullptr, &root_hint);
  FixedMeasurer measurer;
  if (applet) {
    FRAME_HINT_APPLET hint;
    hint.coordinates = &coords;
    DScnFrameC* frame = root.CreateChildFrame(nullptr, &hint);
    Check(frame != nullptr);
    frame->RestoreState(nullptr, kUndoProperties, bytes);
    return 0;
  }
  FRAME_HINT_ANSWER hint;
  hint.coordinates = &coords;
  auto* frame = dynamic_cast<DScnFrameAnswerC*>(root.CreateChildFrame(nullptr, &hint));
  Check(frame != nullptr);
  frame->GetDocument()->SetMeasurer(&measurer);
  if (frame->RestoreState(nullptr, aspect, bytes) == 1 && aspect == kUndoTextFormat) {
    ByteArrayC first;
    frame->SaveState(aspect, first);
    Check(frame->RestoreState(nullptr, aspect, first) == 1);
    ByteArrayC second;
    frame->SaveState(aspect, second);
    Check(first == second);
  }
  return 0;
}
