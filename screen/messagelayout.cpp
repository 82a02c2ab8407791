/*
 * Turns the author's actions on message and password frames into undo steps or into requests to
 * the view. Font commands and the rectangle dialog open a step while the frame still has its old
 * state, change the frame, and end in Commit or Drop. Screen properties are not edited here; the
 * view receives a message that carries the frame.
 */
#include "screen/messagelayout.h"

#include <cstdint>

#include "core/winmsg.h"
#include "screen/messageframe.h"
#include "screen/scnframe.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "screen/textlayout.h"

namespace {

// Asks the view to open the screen's properties for the frame with the answer-sheet value; false
// when the view takes no messages.
bool AskViewForScreenProperties(VScreenC* view, DScnFrameC* frame, int value) {
  // A null view fails the cast as well, so it also gives false.
  auto* target = dynamic_cast<MessageTargetI*>(view);
  if (target == nullptr) return false;
  target->SendMessage(UM_VIEW_EDIT_SCREEN_PROPERTIES, AsWParam(frame), value);
  // True means that the message was sent, not that the author changed anything.
  return true;
}

// A format command on a message or password frame: one text-format step, dropped when the mask
// names no field.
template <typename Frame>
void ApplyFontCommand(DScnLayoutC* layout, Frame* frame, VScreenC* view, int mask, const FONT_INFO& font,
                      bool fit) {
  if (frame == nullptr) return;
  // Must come before SetFontMasked, which overwrites the font that undo has to bring back.
  ScnEditStepC step(layout, kUndoTextFormat);
  if (!frame->SetFontMasked(mask, font)) {
    step.Drop();
    return;
  }
  frame->UpdateFrameOutline(view);
  // Fitting needs the new font, so it follows the change, and it stays inside the step.
  if (fit) frame->FitToContent(view);
  if (view != nullptr) view->InvalidateView(true);
  step.Commit();
}

}  // namespace

// ---- Message --------------------------------------------------------------------------------------

DScnLayoutMessC::DScnLayoutMessC(VScreenC* view, DScnFrameMessC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates) {}

// Null when the layout has no frame or one of another type; callers test for it.
DScnFrameMessC* DScnLayoutMessC::MessageFrame() const { return dynamic_cast<DScnFrameMessC*>(GetFrame()); }

void DScnLayoutMessC::GetFontInfo(FONT_INFO& out) const {
  if (DScnFrameMessC* frame = MessageFrame()) {
    out = frame->GetFont();
  } else {
    DScnLayoutC::GetFontInfo(out);
  }
}

void DScnLayoutMessC::UpdateOutline(VScreenC* view) {
  DScnLayoutC::UpdateOutline(view);
  StyleKindOutline();
}

void DScnLayoutMessC::OnLButtonDblClk(VScreenC* view, int x, int y) { EditProperties(view); }

bool DScnLayoutMessC::EditProperties(VScreenC* view) { return AskViewForScreenProperties(view, GetFrame(), 1); }

void DScnLayoutMessC::EditDetails(VScreenC* view, SDOSuperC* object) {
  DScnFrameMessC* frame = MessageFrame();
  if (frame == nullptr) return;
  ScnEditStepC step(this, kUndoProperties);
  // A missing dialog is treated like a cancelled one: the step is dropped and the frame keeps its
  // rectangle.
  std::unique_ptr<DlgEditFrameRectC> dialog = MakeFrameRectDialog();
  if (!dialog) {
    step.Drop();
    return;
  }
  dialog->SetData(GetRect());
  if (dialog->DoModal(view != nullptr ? view->GetOwnerWindow() : nullptr) != platform::ui::IDOK) {
    step.Drop();
    return;
  }
  const VRect rect = dialog->GetData();
  frame->SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
  step.Commit();
}

void DScnLayoutMessC::SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) {
  // No refit: a message frame keeps the rectangle the author gave it when its font changes.
  ApplyFontCommand(this, MessageFrame(), view, mask, font, false);
}

void DScnLayoutMessC::WriteFrameRecord(ByteArrayC& bytes) const {
  // Cleared first, so without a frame the caller gets an empty array, not old bytes.
  bytes.RemoveAll();
  if (DScnFrameMessC* frame = MessageFrame()) frame->WriteFrameBytes(bytes);
}

// ---- Password -------------------------------------------------------------------------------------

DScnLayoutPassC::DScnLayoutPassC(VScreenC* view, DScnFramePassC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates) {}

DScnFramePassC* DScnLayoutPassC::PasswordFrame() const { return dynamic_cast<DScnFramePassC*>(GetFrame()); }

void DScnLayoutPassC::GetFontInfo(FONT_INFO& out) const {
  if (DScnFramePassC* frame = PasswordFrame()) {
    out = frame->GetFont();
  } else {
    DScnLayoutC::GetFontInfo(out);
  }
}

void DScnLayoutPassC::UpdateOutline(VScreenC* view) {
  DScnLayoutC::UpdateOutline(view);
  StyleKindOutline();
}

// Passes 0 as the answer-sheet value, where the message frame passes 1.
bool DScnLayoutPassC::EditProperties(VScreenC* view) { return AskViewForScreenProperties(view, GetFrame(), 0); }

void DScnLayoutPassC::SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) {
  // Refits, since a password frame's size follows from its caption and font; RestoreState does the
  // same on undo.
  ApplyFontCommand(this, PasswordFrame(), view, mask, font, true);
}
