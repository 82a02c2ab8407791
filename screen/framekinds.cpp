#include "screen/framekinds.h"

#include "screen/answerframe.h"
#include "screen/appletframe.h"
#include "screen/framehints.h"
#include "screen/illustframe.h"
#include "screen/messageframe.h"
#include "screen/movieframe.h"
#include "screen/pictureframe.h"
#include "screen/scnframeman.h"
#include "screen/textframe.h"
#include "screen/webareaframe.h"

namespace {

// Each kind's own file defines its Register…Kind function; the kinds are listed here so that
// the linker keeps them and start-up has one place to call.
constexpr int kAllKinds[] = {kFrameText,    kFrameDrawing, kFrameAnswer,  kFramePicture,
                             kFrameMovie,   kFrameSound,   kFrameWebArea, kFrameMessage,
                             kFramePassword, kFrameApplet};

}  // namespace

void RegisterFrameKinds() {
  RegisterTextFrameKind();
  RegisterPictureFrameKind();
  RegisterMovieFrameKinds();
  RegisterDrawingFrameKind();
  RegisterAnswerFrameKind();
  RegisterAppletFrameKind();
  RegisterMessageFrameKinds();
  RegisterWebAreaFrameKind();
}

void UnregisterFrameKinds() {
  for (int kind : kAllKinds) DScnFrameManC::SetKindMaker(kind, {});
}

bool FrameKindsRegistered() {
  for (int kind : kAllKinds)
    if (!DScnFrameManC::HasKindMaker(kind)) return false;
  return true;
}
