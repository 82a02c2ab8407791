#include "screen/appletlayout.h"

#include <cstdint>

#include "screen/appletframe.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen/scnframe.h"
#include "screen/scnundo.h"

DScnLayoutAppletC::DScnLayoutAppletC(VScreenC* view, DScnFrameAppletC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates) {}

void DScnLayoutAppletC::UpdateOutline(VScreenC* view) {
  DScnLayoutC::UpdateOutline(view);
  StyleKindOutline();
}

void DScnLayoutAppletC::OnLButtonDblClk(VScreenC* view, int x, int y) { EditProperties(view); }

bool DScnLayoutAppletC::EditProperties(VScreenC* view) {
  DScnFrameC* frame = GetFrame();
  if (view == nullptr || frame == nullptr) return false;
  DScnFrameC* root = frame->GetRoot();
  DScreenC* document = root != nullptr && root->GetScreen() != nullptr ? root->GetScreen()->GetDocument() : nullptr;
  if (document == nullptr) return false;
  // An applet with answer click areas opens the answer sheet of this frame.
  if (frame->HasAnswerClickAreas()) {
    return document->EditScreenProperties(view, frame->GetScreenName(), reinterpret_cast<std::uintptr_t>(frame), false, 0);
  }
  return document->EditScreenProperties(view, frame->GetScreenName(), 0, true, 0);
}

void DScnLayoutAppletC::EditDetails(VScreenC* view, SDOSuperC* object) {
  auto* frame = dynamic_cast<DScnFrameAppletC*>(GetFrame());
  if (frame == nullptr) return;
  ScnEditStepC step(this, kUndoProperties);
  if (!frame->EditProperties(view)) {
    step.Drop();
    return;
  }
  step.Commit();
}

void DScnLayoutAppletC::WriteFrameRecord(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  if (auto* frame = dynamic_cast<const DScnFrameAppletC*>(GetFrame())) frame->WriteFrameBytes(bytes);
}
