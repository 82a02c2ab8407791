#include "screen/framekinds.h"

#include "screen/answerframe.h"
#include "screen/appletframe.h"
#include "screen/framehints.h"
#include "screen/scnframeman.h"

namespace {

// Each kind's own file defines its Register…Kind function; the kinds are listed here so that
// the linker keeps them and start-up has one place to call.
constexpr int kAllKinds[] = {kFrameText,    kFrameDrawing, kFrameAnswer,  kFramePicture,
                             kFrameMovie,   kFrameSound,   kFrameWebArea, kFrameMessage,
                             kFramePassword, kFrameApplet};

}  // namespace

void RegisterFrameKinds() {
  RegisterAnswerFrameKind();
  RegisterAppletFrameKind();
}

void UnregisterFrameKinds() {
  for (int kind : kAllKinds) DScnFrameManC::SetKindMaker(kind, {});
}
