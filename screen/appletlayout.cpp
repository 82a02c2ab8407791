/*
 * Passes editing of an applet frame on: a double-click goes to the screen's properties, while
 * EditDetails lets the frame run its own dialog and brackets that in an undo step.
 */
#include "screen/appletlayout.h"

#include "screen/appletframe.h"
#include "screen/scnframe.h"
#include "screen/scnundo.h"

DScnLayoutAppletC::DScnLayoutAppletC(VScreenC* view, DScnFrameAppletC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates) {}

void DScnLayoutAppletC::UpdateOutline(VScreenC* view) {
  DScnLayoutC::UpdateOutline(view);
  StyleKindOutline();
}

void DScnLayoutAppletC::OnLButtonDblClk(VScreenC* view, int x, int y) { EditProperties(view); }

bool DScnLayoutAppletC::EditProperties(VScreenC* view) { return EditScreenPropertiesOfFrame(view); }

void DScnLayoutAppletC::EditDetails(VScreenC* view, SDOSuperC* object) {
  auto* frame = dynamic_cast<DScnFrameAppletC*>(GetFrame());
  if (frame == nullptr) return;
  // Opened before the dialog, because the frame applies the edit itself before returning true;
  // false, also after a failed archive copy, drops the step.
  ScnEditStepC step(this, kUndoProperties);
  if (!frame->EditProperties(view)) {
    step.Drop();
    return;
  }
  step.Commit();
}

void DScnLayoutAppletC::WriteFrameRecord(ByteArrayC& bytes) const {
  // Cleared first, so a failed cast leaves no earlier bytes.
  bytes.RemoveAll();
  if (auto* frame = dynamic_cast<const DScnFrameAppletC*>(GetFrame())) frame->WriteFrameBytes(bytes);
}
