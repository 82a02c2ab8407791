// Feeds arbitrary bytes to what the picture, movie and sound frames read back from their undo
// snapshots (click areas with the border, properties, position and size) and to the reader of a
// sound's record body, as a damaged or hostile snapshot would hold them. What a frame restored is
// saved, restored into the frame again and saved again: the two saves must agree.
#include <cstddef>
#include <cstdint>

#include "core/vcoord.h"
#include "fuzz_check.h"
#include "screen/framehints.h"
#include "screen/movieframe.h"
#include "screen/pictureframe.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteArrayC bytes(data, size);
  FRAME_HINT_SOUND body;
  std::int64_t cursor = 0;
  ReadSoundRecordBody(cursor, bytes, body);
  Check(cursor >= 0 && cursor <= bytes.GetSize());

  RegisterPictureFrameKind();
  RegisterMovieFrameKinds();
  VCoordC coordinates;
  FRAME_HINT_BASE root_hint(kFramePage);
  root_hint.coordinates = &coordinates;
  DScnFrameC root(nullptr, nullptr, &root_hint);
  FRAME_HINT_PIC picture;
  FRAME_HINT_MOVIE movie;
  FRAME_HINT_SOUND sound;
  for (FRAME_HINT_BASE* hint : {static_cast<FRAME_HINT_BASE*>(&picture), static_cast<FRAME_HINT_BASE*>(&movie),
                                static_cast<FRAME_HINT_BASE*>(&sound)}) {
    hint->coordinates = &coordinates;
    DScnFrameC* frame = root.CreateChildFrame(nullptr, hint);
    Check(frame != nullptr);
    for (int aspect : {kUndoClickAreas, kUndoProperties, kUndoPosition}) {
      frame->RestoreState(nullptr, aspect, bytes);
      ByteArrayC first;
      frame->SaveState(aspect, first);
      Check(frame->RestoreState(nullptr, aspect, first) == 1);
      ByteArrayC second;
      frame->SaveState(aspect, second);
      Check(first == second);
    }
  }
  for (int kind : {kFramePicture, kFrameMovie, kFrameSound}) DScnFrameManC::SetKindMaker(kind, {});
  return 0;
}
