// Feeds arbitrary bytes to what the message, password and web-area frames read back from their
// undo snapshots (properties, position, text format) and to the reader of a password record's
// body, as a damaged or hostile snapshot would hold them. What a frame restored is saved,
// restored into the frame again and saved again: the two saves must agree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/strutil.h"
#include "core/vcoord.h"
#include "fuzz_check.h"
#include "screen/framehints.h"
#include "screen/messageframe.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/webareaframe.h"

namespace {

// Fixed widths, so that a run does not depend on the installed fonts.
class FixedLineMeasurer : public FrameTextMeasurerI {
 public:
  VSize MeasureLine(const std::string& text, const std::string&, int height, bool, bool, bool) const override {
    return {CountChars(text) * 9, height};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteArrayC bytes(data, size);
  FRAME_HINT_PASS body;
  std::string caption;
  std::int64_t cursor = 0;
  ReadPasswordRecordBody(cursor, bytes, body, caption);
  Check(cursor >= 0);

  static const FixedLineMeasurer measurer;
  const FrameTextMeasurerI* previous = SetFrameTextMeasurer(&measurer);
  RegisterMessageFrameKinds();
  RegisterWebAreaFrameKind();
  VCoordC coordinates;
  FRAME_HINT_BASE root_hint(kFramePage);
  root_hint.coordinates = &coordinates;
  DScnFrameC root(nullptr, nullptr, &root_hint);
  FRAME_HINT_MESS message;
  FRAME_HINT_PASS pass;
  FRAME_HINT_TXFILE web;
  for (FRAME_HINT_BASE* hint : {static_cast<FRAME_HINT_BASE*>(&message), static_cast<FRAME_HINT_BASE*>(&pass),
                                static_cast<FRAME_HINT_BASE*>(&web)}) {
    hint->coordinates = &coordinates;
    DScnFrameC* frame = root.CreateChildFrame(nullptr, hint);
    Check(frame != nullptr);
    for (int aspect : {kUndoProperties, kUndoPosition, kUndoTextFormat}) {
      frame->RestoreState(nullptr, aspect, bytes);
      ByteArrayC first;
      frame->SaveState(aspect, first);
      if (first.IsEmpty()) continue;  // the kind keeps nothing of this aspect
      Check(frame->RestoreState(nullptr, aspect, first) == 1);
      ByteArrayC second;
      frame->SaveState(aspect, second);
      Check(first == second);
    }
  }
  for (int kind : {kFrameMessage, kFramePassword, kFrameWebArea}) DScnFrameManC::SetKindMaker(kind, {});
  SetFrameTextMeasurer(previous);
  return 0;
}
