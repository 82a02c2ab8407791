/*
 * Lets an author edit a web-area frame from its handle: a double click runs the installed dialog,
 * and an accepted result goes to the frame inside one undo step. The dialog works on copies of the
 * frame's values, so the frame stays untouched until the file has passed the copy into the course.
 * The maker sits in one slot shared by every handle and has to be installed before a double click
 * can do anything. A request for the screen's properties takes another path, as a message to the
 * view.
 */
#include "screen/webarealayout.h"

#include <utility>

#include "core/pathutil.h"
#include "core/winmsg.h"
#include "markup/screenfiles/contentops.h"
#include "screen/scnframe.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "screen/webareaframe.h"

namespace {

// The slot is built on first use, so a maker can be installed even during static initialisation of
// another file.
WebAreaDialogMaker& DialogMakerSlot() {
  static WebAreaDialogMaker maker;
  return maker;
}

// The answers of CopyFolderIntoCourse that end the operation: the file is missing, or the author
// declined the copy.
constexpr int kFolderCopyMissing = -1;
constexpr int kFolderCopyDeclined = 255;

}  // namespace

WebAreaDialogMaker SetWebAreaDialogMaker(WebAreaDialogMaker maker) {
  return std::exchange(DialogMakerSlot(), std::move(maker));
}

DScnLayoutTxFileC::DScnLayoutTxFileC(VScreenC* view, DScnFrameTxFileC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates) {}

// Null when the handle holds no frame or one of another kind, so callers test the result before
// using it.
DScnFrameTxFileC* DScnLayoutTxFileC::WebAreaFrame() const { return dynamic_cast<DScnFrameTxFileC*>(GetFrame()); }

void DScnLayoutTxFileC::UpdateOutline(VScreenC* view) {
  DScnLayoutC::UpdateOutline(view);
  StyleKindOutline();
}

void DScnLayoutTxFileC::OnLButtonDblClk(VScreenC* view, int x, int y) { EditDetails(view, nullptr); }

bool DScnLayoutTxFileC::EditProperties(VScreenC* view) {
  // The cast also gives null for a null view, so both that and a view that takes no messages end
  // in false.
  auto* target = dynamic_cast<MessageTargetI*>(view);
  if (target == nullptr) return false;
  target->SendMessage(UM_VIEW_EDIT_SCREEN_PROPERTIES, AsWParam(GetFrame()), 1);
  return true;
}

void DScnLayoutTxFileC::EditDetails(VScreenC* view, SDOSuperC* object) {
  DScnFrameTxFileC* frame = WebAreaFrame();
  if (frame == nullptr || view == nullptr || GetCoordinates() == nullptr) return;
  std::string file = frame->GetFileName();
  int border = frame->GetBorder();
  int scroll_bar = frame->GetScrollBar();
  // From here on every exit has to settle the step: Drop while the frame is unchanged, Commit once
  // the values are applied.
  ScnEditStepC step(this, kUndoProperties);
  const std::string screen_id = frame->GetScreenName();
  std::unique_ptr<DlgPropInlineFrmC> dialog = DialogMakerSlot() ? DialogMakerSlot()(1, screen_id) : nullptr;
  if (!dialog) {
    step.Drop();
    return;
  }
  VRect rect = GetRect();
  dialog->SetData(file, border, scroll_bar, rect);
  if (dialog->DoModal(view->GetOwnerWindow()) != platform::ui::IDOK) {
    step.Drop();
    return;
  }
  dialog->GetData(file, border, scroll_bar, rect);
  // An emptied file has nothing to copy; a screen folder is not a page to show.
  if (!file.empty() && !IsUrl(file)) {
    const int copy = CopyFolderIntoCourse(screen_id, file, true);
    if (copy == kFolderCopyMissing || copy == kFolderCopyDeclined) {
      step.Drop();
      return;
    }
    std::string placed;
    // The path changes only when the call reports success; otherwise the file keeps the path it
    // had after the folder copy.
    if (CopyFolderMediaIntoCommon(screen_id, file, placed)) file = placed;
  }
  frame->SetFileAndOptions(file, border, scroll_bar);
  frame->SetRect(nullptr, rect.left, rect.top, rect.right, rect.bottom);
  UpdateOutline(view);
  step.Commit();
}

void DScnLayoutTxFileC::WriteFrameRecord(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  if (DScnFrameTxFileC* frame = WebAreaFrame()) frame->WriteFrameBytes(bytes);
}
