/*
 * Connects an answer frame to the screen view: it fills and paints the frame's document and
 * carries dialog results back into the frame. Detail edits enter at EditDetails, which picks one
 * editor by answer kind and closes one undo step with that editor's result, so an editor's false
 * means the edit was not taken. The dialog makers are process-wide and looked up at each edit; a
 * missing one acts like a cancel. The mask editor is the delicate path: it works on a copy, then
 * changes the answer list and the document together, because answers and blanks are matched by
 * their order.
 */
#include "screen/answerlayout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/drawing/sdoframe.h"
#include "content/richtext/docdata.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "markup/screenfiles/scnobj.h"
#include "screen/answerframe.h"
#include "screen/appletframe.h"
#include "screen/scnbase.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"

namespace {

// Hands out a reference so that SetAnswerDialogs can exchange the pointer in place. It starts null
// and is not owned, so the installed object has to outlive its use here.
AnswerDialogsI*& Dialogs() {
  static AnswerDialogsI* dialogs = nullptr;
  return dialogs;
}

// "回答欄": the outline's label while the frame has no number.
constexpr const char* kAnswerColumnWord = "\x89\xF1\x93\x9A\x97\x93";

// The label that marks a blank of the working copy with its place in the old run. Labels of area
// markers are the owner's to write; a new blank never carries one of these.
std::string NumberLabel(int number) { return "\x01#" + std::to_string(number); }

// Gives -1 for a label without the exact prefix, without digits or with any other character. The
// limit is tested before each multiplication, so the value cannot overflow: it stays at or below
// 1000009. The digits "12" give 1, then 12.
int NumberOfLabel(const std::string& label) {
  if (label.size() < 3 || label[0] != '\x01' || label[1] != '#') return -1;
  int number = 0;
  for (std::size_t i = 2; i < label.size(); ++i) {
    if (label[i] < '0' || label[i] > '9' || number > 100000) return -1;
    number = number * 10 + (label[i] - '0');
  }
  return number;
}

// The start markers of a document in text order.
std::vector<DocPartsAreaC*> StartMarkers(const DocDataC& document) {
  // The pointers still belong to the document and are good only while their parts stay in it, so
  // they must not be kept across an edit that can remove a blank.
  std::vector<DocPartsAreaC*> markers;
  for (const auto& part : document.parts()) {
    if (IsStartMarker(part.get())) markers.push_back(static_cast<DocPartsAreaC*>(part.get()));
  }
  return markers;
}

}  // namespace

AnswerDialogsI* SetAnswerDialogs(AnswerDialogsI* dialogs) { return std::exchange(Dialogs(), dialogs); }

AnswerDialogsI* GetAnswerDialogs() { return Dialogs(); }

namespace {

InputDocumentMaker& InstalledInputDocumentMaker() {
  static InputDocumentMaker maker;
  return maker;
}

}  // namespace

InputDocumentMaker SetInputDocumentMaker(InputDocumentMaker maker) {
  return std::exchange(InstalledInputDocumentMaker(), std::move(maker));
}

bool HasInputDocumentMaker() { return static_cast<bool>(InstalledInputDocumentMaker()); }

// The maker is tested first because calling an empty std::function throws.
std::unique_ptr<DlgWizInsansInpDocC> MakeInstalledInputDocument() {
  return InstalledInputDocumentMaker() ? InstalledInputDocumentMaker()() : nullptr;
}

DScnLayoutAnswerC::DScnLayoutAnswerC(VScreenC* view, DScnFrameC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates) {}

DScnLayoutAnswerC::~DScnLayoutAnswerC() = default;

// Null both without a frame and for a frame of another class, which is why the callers test the
// result before using it.
DScnFrameAnswerC* DScnLayoutAnswerC::AnswerFrame() const { return dynamic_cast<DScnFrameAnswerC*>(GetFrame()); }

void DScnLayoutAnswerC::GetFontInfo(FONT_INFO& out) const {
  DScnFrameAnswerC* frame = AnswerFrame();
  if (frame == nullptr) {
    DScnLayoutC::GetFontInfo(out);
    return;
  }
  out = frame->GetDocument()->GetDefaultFont();
}

int DScnLayoutAnswerC::GetLineGap() const {
  DScnFrameAnswerC* frame = AnswerFrame();
  return frame != nullptr ? frame->GetDocument()->GetLineGap() : 0;
}

int DScnLayoutAnswerC::GetAnswerType() const {
  DScnFrameAnswerC* frame = AnswerFrame();
  // -1 rather than 0 for no frame, since 0 is the radio kind.
  return frame != nullptr ? frame->GetAnswerType() : -1;
}

void DScnLayoutAnswerC::UpdateOutline(VScreenC* view) {
  DScnFrameAnswerC* frame = AnswerFrame();
  if (frame == nullptr || view == nullptr) return;
  DScnLayoutC::UpdateOutline(view);
  const int kind = frame->GetAnswerType();
  if (!GetObjects().empty()) {
    if (auto* outline = dynamic_cast<SDOFrameC*>(GetObjects().front())) {
      const int position = frame->GetIndex();
      // The label counts from 1: index 0 shows " 1 ". A negative index means the frame has no
      // place among the answer frames, so the word is shown instead.
      outline->SetLabel(position >= 0 ? " " + std::to_string(position + 1) + " " : std::string(kAnswerColumnWord));
      // The page puts these controls 3 pixels left and 4 pixels up; the outline shows it.
      outline->SetExpandedOutline(kind >= kAnswerCheck && kind <= kAnswerText ? 1 : 0);
      outline->Invalidate();
    }
  }
  DocDataC* document = frame->GetDocument();
  const VRect view_rect = GetViewRect();
  // Lines run downward in vertical writing, so the length they wrap at is then the view's height.
  const int along = document->GetDefaultFont().vertical != 0 ? view_rect.Height() : view_rect.Width();
  if (kind == kAnswerMaskChoice || kind == kAnswerMaskInput) {
    // A mask document holds the author's own text and blanks, so it is only rewrapped; LoadPreview
    // would replace its contents. The layout is redone only when the width really differs.
    if (document->GetWrapWidth() != along) {
      document->SetWrapWidth(along);
      document->Relayout();
    }
  } else if (kind == kAnswerRadio || kind == kAnswerCheck) {
    // The clamp keeps the wrap width from going negative in a narrow view: 120 gives 100, but 15
    // gives 0.
    frame->LoadPreview(std::max(0, along - 20));
  } else {
    frame->LoadPreview(0);
  }
}

bool DScnLayoutAnswerC::EditProperties(VScreenC* view) {
  // The view is reached through its message interface. A null view or one without that interface
  // gets no message, and the result is true all the same.
  if (auto* target = dynamic_cast<MessageTargetI*>(view)) {
    target->SendMessage(UM_VIEW_EDIT_SCREEN_PROPERTIES, AsWParam(GetFrame()), 0);
  }
  return true;
}

void DScnLayoutAnswerC::SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) {
  DScnFrameAnswerC* frame = AnswerFrame();
  if (frame == nullptr) return;
  // The step opens before the font is touched, because undoing needs the state from before the
  // change.
  ScnEditStepC step(this, kUndoTextFormat);
  frame->SetFontInfo(mask, font);
  // A mask with no FONT_FULL bit and no FONT_ALIGN bit names no text format, so the step is
  // dropped and the screen is neither marked modified nor redrawn.
  if ((mask & (FONT_FULL & ~FONT_ALIGN)) == 0 && (mask & FONT_ALIGN) == 0) {
    step.Drop();
    return;
  }
  frame->MarkScreenModified();
  UpdateOutline(view);
  frame->FitToContent(view);
  if (view != nullptr) view->InvalidateView(false);
  step.Commit();
}

void DScnLayoutAnswerC::EditDetails(VScreenC* view, SDOSuperC* object) {
  DScnFrameAnswerC* frame = AnswerFrame();
  if (frame == nullptr) return;
  // The step is open while the dialog runs. Kinds without an editor, such as the click answer,
  // reach the default branch, leave done false and close the step as not done.
  ScnEditStepC step(this, kUndoProperties);
  bool done = false;
  switch (frame->GetAnswerType()) {
    case kAnswerRadio:
    case kAnswerCheck:
      done = EditPosition(view, false, false);
      break;
    case kAnswerCombo:
    case kAnswerList:
    case kAnswerMultiList:
      done = EditPosition(view, false, true);
      break;
    case kAnswerLine:
      done = EditPosition(view, true, false);
      break;
    case kAnswerText:
      done = EditPosition(view, true, true);
      break;
    case kAnswerMaskChoice:
      done = EditMaskText(view, true);
      break;
    case kAnswerMaskInput:
      done = EditMaskText(view, false);
      break;
    case kAnswerApplet:
      done = EditApplet(view);
      break;
    default:
      break;
  }
  if (done) {
    // Runs only after a taken edit and while the step is still open. A frame without a root or a
    // screen skips it.
    if (DScnBaseC* screen = frame->GetRoot() != nullptr ? frame->GetRoot()->GetScreen() : nullptr) {
      screen->FitRootFrame(view);
    }
  }
  step.Close(done);
}

bool DScnLayoutAnswerC::EditPosition(VScreenC* view, bool with_columns, bool with_rows) {
  DScnFrameAnswerC* frame = AnswerFrame();
  AnswerDialogsI* dialogs = GetAnswerDialogs();
  std::unique_ptr<DlgEditPositionC> dialog = dialogs != nullptr ? dialogs->MakeEditPosition() : nullptr;
  if (frame == nullptr || !dialog) return false;
  // The frame's rectangle is in the units of the parent level while the dialog works in view
  // pixels, so the corner is converted on the way in and back on the way out. Without a parent
  // level it passes unchanged.
  const VCoordC* level = GetCoordinates() != nullptr ? GetCoordinates()->GetParent() : nullptr;
  const VRect r = frame->GetRect();
  VPoint corner{r.left, r.top};
  if (level != nullptr) corner = {level->LPtoDPLength(r.left), level->LPtoDPLength(r.top)};
  int rows = 1, columns = 1;
  frame->GetChoiceList(nullptr, &rows, &columns, nullptr);
  rows = std::max(1, rows);
  columns = std::max(1, columns);
  // The same null choice is made for SetData, GetData and SetInputSize, so a value the dialog did
  // not show is not written back to the frame.
  dialog->SetData(corner, with_columns ? &columns : nullptr, with_rows ? &rows : nullptr);
  if (dialog->DoModal(view != nullptr ? view->GetOwnerWindow() : nullptr) != platform::ui::IDOK) return false;
  dialog->GetData(corner, with_columns ? &columns : nullptr, with_rows ? &rows : nullptr);
  if (level != nullptr) corner = {level->DPtoLPLength(corner.x), level->DPtoLPLength(corner.y)};
  // The new rows and columns have to be stored before FitToContent, which derives the size from
  // them.
  frame->SetInputSize(with_rows ? &rows : nullptr, with_columns ? &columns : nullptr);
  frame->OnMove(view, corner.x, corner.y);
  frame->FitToContent(view);
  UpdateOutline(view);
  return true;
}

bool DScnLayoutAnswerC::EditMaskText(VScreenC* view, bool choices) {
  DScnFrameAnswerC* frame = AnswerFrame();
  if (frame == nullptr) return false;
  std::shared_ptr<DScnObjC> control = frame->GetControlObject();
  if (!control) return false;
  // The run starts after the inputs of the answer frames below. With frames of 1 and 3 inputs
  // below and 2 blanks here, first is 4 and the run covers answers 4 and 5.
  const int first = frame->GetFirstAnswerIndex();
  const int count = frame->GetInputCount();
  if (first < 0 || count <= 0) return false;
  FDScnAnssC old_run;
  control->CopyAnswers(first, count, &old_run);

  DocDataC* document = frame->GetDocument();
  DocDataC work;
  // The copy borrows the measurer of the frame's document and takes its input-box mode, so the
  // blanks are laid out in the dialog as they are in the frame.
  work.SetMeasurer(&document->GetMeasurer());
  work.SetInputBoxMode(document->GetInputBoxMode());
  work.CopyFrom(*document);
  // Each blank of the copy carries its place in the old run; the author's own labels go back
  // afterwards.
  StringList labels;
  // The numbers count from 0 in text order, the order of old_run, so a number read back later is
  // directly an index into it.
  for (DocPartsAreaC* marker : StartMarkers(work)) {
    labels.push_back(marker->GetLabel());
    marker->SetLabel(NumberLabel(static_cast<int>(labels.size()) - 1));
  }

  AnswerDialogsI* dialogs = GetAnswerDialogs();
  std::unique_ptr<DlgWizInsansInpDocC> dialog = dialogs != nullptr ? dialogs->MakeInputDocument() : nullptr;
  if (!dialog) return false;
  dialog->SetDocument(&work, choices ? DlgWizInsansInpDocC::kModeChoices : DlgWizInsansInpDocC::kModeTextInputs);
  // Up to here only the copy has changed, so a cancel needs no clean-up: the document and the
  // answer list are as they were.
  if (dialog->DoModal(view != nullptr ? view->GetOwnerWindow() : nullptr) != platform::ui::IDOK) return false;

  // The blanks of the edit in text order with the number each remembers (-1 for a new one).
  std::vector<std::pair<int, int>> blanks;
  // With old blanks 0, 1 and 2, deleting the second and adding one at the front gives -1, 0, 2. A
  // label that does not hold a number in range is left alone and counts as new.
  for (DocPartsAreaC* marker : StartMarkers(work)) {
    const int number = NumberOfLabel(marker->GetLabel());
    const bool known = number >= 0 && number < static_cast<int>(labels.size());
    if (known) marker->SetLabel(labels[static_cast<std::size_t>(number)]);
    blanks.emplace_back(marker->GetId(), known ? number : -1);
  }
  const int kind = choices ? kAnswerMaskChoice : kAnswerMaskInput;
  FDScnAnssC run;
  // The loop goes by id rather than by marker, because SetExpectedAnswers can take a blank out of
  // the copy and its marker with it. In the example above the run becomes a new answer, old answer
  // 0 and old answer 2.
  for (const auto& [id, number] : blanks) {
    // GetAt can give null when the old run is shorter than the list of blanks; such a blank is
    // then handled like a new one.
    if (const FDScnAnswerC* kept = number >= 0 ? old_run.GetAt(number) : nullptr) {
      run.AddCopy(kept);
      continue;
    }
    FDScnAnswerC column;
    column.FormatPtr()->form_code = AnswerKindToFileCode(kind);
    dialog->SetExpectedAnswers(work, id, *column.GetExpectedList());
    // A blank without text leaves the document: it stands for no answer.
    if (work.FindTextArea(id) == nullptr) continue;
    run.AddCopy(&column);
  }
  // The new run goes in where the old one stood, so answers of later frames move by the difference
  // in length. The document must take the edit as well, since the frame's input count follows its
  // blanks.
  control->DeleteAnswers(first, count);
  control->InsertAnswers(first, &run);

  // The coordinate level is kept and set again after the copy, so the document stays on the
  // frame's level whatever the copy brought along.
  VCoordC* coord = document->GetCoord();
  document->CopyFrom(work);
  document->SetCoord(coord);
  document->Relayout();
  frame->MarkScreenModified();
  return true;
}

bool DScnLayoutAnswerC::EditApplet(VScreenC* view) {
  DScnFrameAnswerC* frame = AnswerFrame();
  if (frame == nullptr) return false;
  std::unique_ptr<DlgPropJAppletC> dialog = MakeAppletDialog();
  if (!dialog) return false;
  APPLET_INFO applet;
  if (!frame->GetAppletInfo(applet)) return false;
  // An answer's applet record has no run-before-display setting, so 0 is passed in and the value
  // that comes back is not stored.
  dialog->SetAppletData(applet, 0);
  if (dialog->DoModal(view != nullptr ? view->GetOwnerWindow() : nullptr) != platform::ui::IDOK) return false;
  int run = 0;
  dialog->GetAppletData(applet, run);
  // Stands before the first change to the frame, so a failed copy leaves its record and rectangle
  // as they were.
  if (!BringAppletArchiveIntoCourse(frame->GetScreenName(), applet)) return false;
  frame->SetAppletInfo(applet);
  const VRect r = AppletRecordRect(applet.left, applet.top, applet.width, applet.height);
  frame->OnSetRect(view, r.left, r.top, r.right, r.bottom);
  return true;
}

int DScnLayoutAnswerC::MarkModeOf(int answer_kind) {
  if (answer_kind == kAnswerRadio) return DPDrawObjC::kRadioButtons;
  if (answer_kind == kAnswerCheck) return DPDrawObjC::kCheckBoxes;
  return DPDrawObjC::kPlain;
}

void DScnLayoutAnswerC::DrawAnswer(platform::gfx::Dc& dc) {
  DScnFrameAnswerC* frame = AnswerFrame();
  if (frame == nullptr) return;
  const VRect rect = GetViewRect();
  DrawObjList objects;
  frame->GetDocument()->CollectDrawObjects(false, objects);
  const int mode = MarkModeOf(frame->GetAnswerType());
  for (const auto& object : objects) {
    // Each object gets the size of the whole view rectangle, not of its own part, before it draws.
    object->extent_width = rect.Width();
    object->extent_height = rect.Height();
    object->Draw(dc, mode);
  }
}

void DScnLayoutAnswerC::WriteFrameRecord(ByteArrayC& bytes) const {
  // Emptied first so that a missing frame leaves no old bytes behind.
  bytes.RemoveAll();
  if (DScnFrameAnswerC* frame = AnswerFrame()) frame->WriteFrameBytes(bytes);
}
