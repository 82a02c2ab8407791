/*
 * Carries out the editing commands of a screen view: deleting, inserting and restacking frames,
 * choosing drawing tools, formatting text, editing the areas inside a text, and searching or
 * replacing across the screen. Menu commands enter through RunCommand and window messages through
 * HandleMessage; both lead to shared helpers, so a format chosen in a menu and one sent by another
 * window meet in ApplyTextFormat. What a command acts on comes from the view controller: its edit
 * mode, tracker, open text editor and pending paste. Text commands prefer the open editor to the
 * tracked frame. The find methods also share find_continues_, which links a search to the screen
 * properties opened for a hit.
 */
#include "screenedit/screenviewcmds.h"

#include <memory>
#include <vector>

#include "content/drawing/illustcore.h"
#include "content/drawing/sdotracker.h"
#include "content/richtext/docdata.h"
#include "content/richtext/strediter.h"
#include "content/richtext/textarea.h"
#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/clickarea.h"
#include "core/commandids.h"
#include "core/docbase.h"
#include "core/editprofile.h"
#include "core/strutil.h"
#include "markup/screenfiles/scnobj.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/krmobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/answerframe.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "screen/scnproperties.h"
#include "screen/scndoc.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "screen/textlayout.h"
#include "screenedit/screenviewclip.h"
#include "screenedit/screenviewctl.h"
#include "storage/filemanager.h"

namespace {

// The kinds of frame that take text formats and line gaps here. The format methods test the
// tracked layout with it, so a picture or a drawing is left as it is.
bool IsTextLike(int kind) { return kind == kFrameText || kind == kFrameAnswer || kind == kFrameMessage || kind == kFramePassword; }

// The format mask bits of the fields the commands toggle or set.
enum : int {
  // Each value is a single bit, so masks can be joined and tested: vertical and alignment together
  // are 256 | 1024 = 1280, the part that ApplyTextFormat passes to the defaults while an editor is
  // open.
  kMaskBold = 2,
  kMaskItalic = 4,
  kMaskUnderline = 16,
  kMaskVertical = 256,
  kMaskAlign = 1024,
};

// The id of a message compared with the screen's: both upper-cased (single-byte letters).
bool SameScreenId(const char* id, const std::string& screen) {
  // Without this test an empty id would equal the empty id of an unnamed screen.
  if (id == nullptr || screen.empty()) return false;
  return ToUpperMb(id) == ToUpperMb(screen);
}

}  // namespace

// The dialogs may be null. Each use tests for that: screen options and ruby then change nothing,
// and a pasted picture makes no frame.
ScreenViewCommandsC::ScreenViewCommandsC(ScreenViewControllerC& view, ScreenCommandDialogsI* dialogs)
    : view_(view), dialogs_(dialogs) {}

// RunCommand refuses every id this list lacks, so a new command needs an entry here as well as a
// branch there.
bool ScreenViewCommandsC::IsViewCommand(int command) {
  switch (command) {
    case kCommandDelete:
    case kCommandClear:
    case kCommandPasteAtPoint:
    case kCommandEditFrame:
    case kCommandFrameProperties:
    case kCommandScreenBackground:
    case kCommandScreenSound:
    case kCommandScreenOptions:
    case kCommandInsertTextFrame:
    case kCommandInsertDrawingFrame:
    case kCommandInsertAnswerFrame:
    case kCommandInsertPictureFrame:
    case kCommandInsertMovieFrame:
    case kCommandInsertWebFrame:
    case kCommandInsertMessageFrame:
    case kCommandInsertPasswordFrame:
    case kCommandInsertAppletFrame:
    case kCommandStackingList:
    case kCommandBringToFront:
    case kCommandSendToBack:
    case kCommandBringForward:
    case kCommandSendBackward:
    case kCommandClickAreas:
    case kCommandTextBold:
    case kCommandTextItalic:
    case kCommandTextUnderline:
    case kCommandTextVertical:
    case kCommandTextSeparator:
    case kCommandAreaAnswerText:
    case kCommandAreaWebPage:
    case kCommandAreaObject:
    case kCommandAreaVariable:
    case kCommandTextRuby:
    case kCommandAlignLeft:
    case kCommandAlignCenter:
    case kCommandAlignRight:
      return true;
    default:
      // The drawing tools are tested as a range because RunCommand turns the id into a tool number
      // by its distance from kCommandDrawSelect.
      return command >= kCommandDrawSelect && command <= kCommandDrawText;
  }
}

// True means that the command belongs to the view, not that it changed something: a command with
// nothing to act on also gives true. Only an id outside IsViewCommand gives false.
bool ScreenViewCommandsC::RunCommand(int command) {
  if (!IsViewCommand(command)) return false;
  // A move whose key-up went elsewhere ends before the command records its own step.
  view_.EndGesture();
  // This branch comes before the page and tracker tests because OnTextFormatCommand makes its own
  // tracker test. An id in the range that has no case there is ignored.
  if (command >= kCommandTextBold && command <= kCommandAlignRight) {
    OnTextFormatCommand(command);
    return true;
  }
  DScnLayoutC* page = view_.GetPageLayout();
  SDOTrackerC* tracker = view_.GetTracker();
  // RunDrawingTool relies on this test: it uses the tracker without checking it again.
  if (page == nullptr || tracker == nullptr) return true;
  // The selected layout: the tracker's target's, else the page's.
  DScnLayoutC* tracked = view_.GetTrackerLayout();
  DScnLayoutC* selected = tracked != nullptr ? tracked : page;
  // The target has to come from the same source as the layout, or the page's layout would be
  // handed the object of a frame.
  SDOSuperC* target = tracked != nullptr ? tracker->GetTarget() : view_.GetPageObject();
  DScnBaseC* screen = view_.GetScreen();
  if (command >= kCommandDrawSelect && command <= kCommandDrawText) {
    // kCommandDrawSelect itself gives tool 0, the id after it tool 1, and so on up to
    // kCommandDrawText.
    RunDrawingTool(command - kCommandDrawSelect);
    return true;
  }
  if (command >= kCommandInsertTextFrame && command <= kCommandInsertAppletFrame) {
    RunInsert(command);
    return true;
  }
  switch (command) {
    case kCommandDelete:
    case kCommandClear:
      DeleteSelection();
      break;
    case kCommandPasteAtPoint:
      ScreenViewPasteAtMenuPoint(view_, GetProgramClipboard());
      break;
    case kCommandEditFrame:
      // The selected layout and its target were read before the selection is dropped, so Activate
      // still gets the frame that was picked.
      view_.DeselectAll();
      selected->Activate(&view_, target);
      break;
    case kCommandFrameProperties:
      // While a drawing is being edited (mode 1) the selection stays untouched. In other modes it
      // is taken away around EditDetails and put back afterwards, whatever the outcome of the
      // edit.
      if (view_.GetEditModeValue() == 1) {
        selected->EditDetails(&view_, target);
      } else {
        view_.DeselectAll();
        selected->EditDetails(&view_, target);
        selected->Select();
      }
      break;
    case kCommandScreenBackground:
      if (screen != nullptr && screen->EditBackground(&view_)) view_.InvalidateView(true);
      break;
    case kCommandScreenSound:
      page->EditBackgroundSound(&view_);
      break;
    case kCommandScreenOptions:
      if (dialogs_ != nullptr && dialogs_->RunScreenOptions()) view_.InvalidateView(true);
      break;
    case kCommandStackingList:
      selected->ShowOrderList(&view_, target);
      break;
    case kCommandBringToFront:
    case kCommandSendToBack:
    case kCommandBringForward:
    case kCommandSendBackward:
      // With no frame tracked, selected is the page, which takes no part in the stacking, so the
      // command does nothing.
      if (selected != page) RunStacking(command);
      break;
    case kCommandClickAreas:
      if (selected != page) selected->EditClickAreas(&view_);
      break;
    default:
      break;
  }
  return true;
}

// Deletes from the innermost thing that is open: text in an editor, then shapes in a drawing, then
// whole frames. The order matters, since Delete pressed in an open text must not remove the frame
// around it.
void ScreenViewCommandsC::DeleteSelection() {
  if (CtrlStrEditorC* editor = view_.GetTextEditor()) {
    editor->DeleteKey();
    return;
  }
  if (view_.GetEditModeValue() == 1) {
    DScnLayoutC* layout = view_.GetTrackerLayout();
    if (layout == nullptr) layout = view_.GetPageLayout();
    // The page's layout can arrive here as the fallback; the kind test lets only a drawing delete
    // its shapes.
    if (layout != nullptr && layout->GetFrameKind() == kFrameDrawing) layout->DeleteSelection();
    return;
  }
  // Only mode 0 deals in whole frames. A mode that is neither 0 nor 1 deletes nothing.
  if (view_.GetEditModeValue() != 0) return;
  std::vector<DScnLayoutC*> layouts = SelectedFrameLayouts(view_);
  // This comes before the question, so an empty selection never brings up the message box.
  if (layouts.empty()) return;
  // One question for the whole selection.
  const int answer = platform::ui::CurrentMessageUi().ShowBox(
      "Veltrin", platform::text::Sjis("削除してもよろしいですか？"),
      platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION, nullptr);
  if (answer != platform::ui::IDYES) return;
  DeleteScreenLayouts(view_, std::move(layouts));
}

void ScreenViewCommandsC::RunStacking(int command) {
  DScnLayoutC* layout = view_.GetTrackerLayout();
  SDOTrackerC* tracker = view_.GetTracker();
  if (layout == nullptr || tracker == nullptr) return;
  SDOSuperC* target = tracker->GetTarget();
  bool moved = false;
  switch (command) {
    case kCommandBringToFront: moved = layout->BringToFront(target); break;
    case kCommandSendToBack: moved = layout->SendToBack(target); break;
    case kCommandBringForward: moved = layout->BringForward(target); break;
    case kCommandSendBackward: moved = layout->SendBackward(target); break;
    default: break;
  }
  // The layout's methods answer whether the order changed, and the view is redrawn only then.
  if (moved) view_.InvalidateView(true);
}

// A tool needs a drawing that is being edited, so outside mode 1 one is looked for first: the
// tracked drawing frame, then the first of the recent layouts, then the first drawing frame of the
// screen. If none of them leaves the tracker active, the mode stays as it was, but the tool is
// still stored at the end.
void ScreenViewCommandsC::RunDrawingTool(int tool) {
  SDOTrackerC* tracker = view_.GetTracker();
  if (view_.GetEditModeValue() != 1) {
    DScnLayoutC* tracked = view_.GetTrackerLayout();
    // The layout alone is not enough: the tracker's target must be the frame object itself,
    // otherwise a frame is selected anew.
    const bool on_drawing = tracked != nullptr && tracked->GetFrameKind() == kFrameDrawing &&
                            tracker->GetTarget() != nullptr && tracker->GetTarget()->IsKind(SDOSuperC::kKindFrame);
    if (!on_drawing) {
      if (tracker->IsActive()) view_.DeselectAll();
      // A null first entry means there is no recent layout to return to, and the search goes on
      // over the screen's frames.
      DScnLayoutC* recent = view_.GetRecentLayouts().front();
      if (recent != nullptr) {
        recent->Select();
      } else if (DScnBaseC* screen = view_.GetScreen()) {
        // The screen's first drawing frame; a screen without one stays in frame editing.
        std::vector<DScnFrameC*> frames;
        screen->CollectFrames(frames);
        for (DScnFrameC* frame : frames) {
          if (frame->GetKind() == kFrameDrawing && frame->GetLayout() != nullptr) {
            frame->GetLayout()->Select();
            break;
          }
        }
      }
    }
    // An active tracker is the sign that one of the steps above ended with a selected frame.
    if (tracker->IsActive()) {
      view_.SetEditMode(1, -1, nullptr);
      // Tool 0 holds while the tracker is brought up to date; the tool that was asked for is set
      // after that, at the end of the method.
      view_.SetDrawTool(0);
      tracker->UpdateFromTarget();
    }
  }
  view_.SetDrawTool(tool);
}

// Serves the insert menu and also the second half of a paste, which posts the view one of these
// commands. The pending flag and the paste kind tell the two apart: for a paste, PlacePaste
// supplies the click that would otherwise come from the mouse.
void ScreenViewCommandsC::RunInsert(int command) {
  view_.DeselectAll();
  DScnLayoutC* page = view_.GetPageLayout();
  if (page == nullptr) return;
  switch (command) {
    case kCommandInsertTextFrame:
      // A pasted text becomes a new text frame at the paste place, its editor open on the text.
      if (page->InsertTextFrame(&view_) && view_.IsPastePending() && view_.GetPasteKind() == 1) PlacePaste();
      break;
    case kCommandInsertDrawingFrame: page->InsertIllustFrame(&view_, true); break;
    case kCommandInsertAnswerFrame: page->InsertAnswerFrame(&view_); break;
    case kCommandInsertPictureFrame: {
      const int kind = view_.GetPasteKind();
      // The kinds are bitmap (2), metafile picture (3) and enhanced metafile (14). A pending paste
      // of another kind, such as text (1), leaves this an ordinary insert with no picture given.
      if (!view_.IsPastePending() || (kind != 2 && kind != 3 && kind != 14)) {
        page->InsertPictureFrame(&view_, nullptr, 0);
        break;
      }
      // A pasted picture becomes a picture frame at the paste place; the paste ends either way.
      std::unique_ptr<platform::gfx::Bitmap> picture = dialogs_ != nullptr ? dialogs_->TakeClipboardPicture() : nullptr;
      // The tests run from left to right: without a picture no frame is inserted, and without a
      // frame no click is sent. The picture stays owned here and is freed when the case ends.
      if (picture != nullptr && page->InsertPictureFrame(&view_, picture.get(), 2)) PlacePaste();
      // A flag left set would make the next insert of a picture frame look like a paste.
      view_.SetPastePending(kind, false);
      break;
    }
    case kCommandInsertMovieFrame: page->InsertMovieFrame(&view_); break;
    case kCommandInsertWebFrame: page->InsertTextFileFrame(&view_); break;
    case kCommandInsertMessageFrame: page->InsertMessageFrame(&view_); break;
    case kCommandInsertPasswordFrame: page->InsertPasswordFrame(&view_); break;
    case kCommandInsertAppletFrame: page->InsertAppletFrame(&view_); break;
    default: break;
  }
}

// Plays a left button press and release through the view's own mouse handlers, so a pasted frame
// is placed the way a clicked one is. The place is taken once and used for both, so press and
// release fall on the same point and no drag arises.
void ScreenViewCommandsC::PlacePaste() {
  const VPoint place = view_.TakePastePlace();
  view_.OnLButtonDown(0, place);
  view_.OnLButtonUp(0, place);
}

void ScreenViewCommandsC::OnEditProperties() {
  DScnLayoutC* page = view_.GetPageLayout();
  if (page == nullptr || view_.GetTracker() == nullptr) return;
  DScnLayoutC* tracked = view_.GetTrackerLayout();
  // The page can itself be the tracked layout; it then counts as no frame being selected.
  if (tracked == nullptr || tracked == page) {
    // The screen's learning-control properties, which the view base opens for the document.
    view_.SendMessage(UM_VIEW_EDIT_SCREEN_PROPERTIES, 0, 0);
    return;
  }
  tracked->EditProperties(&view_);
}

// ---- Text formats ---------------------------------------------------------------------------------------

FONT_INFO ScreenViewCommandsC::CurrentFormat() const {
  // When no text is open or tracked, the caller gets these initial values, so a toggle has a
  // defined state to start from.
  FONT_INFO format;
  format.Init();
  if (CtrlStrEditorC* editor = view_.GetTextEditor()) {
    editor->GetFontInfo(false, format);
  } else if (DScnLayoutC* layout = view_.GetTrackerLayout(); layout != nullptr && IsTextLike(layout->GetFrameKind())) {
    layout->GetFontInfo(format);
  }
  return format;
}

// A toggle reads the current format, flips one field and passes the whole format on with a mask
// naming only that field. With bold at 0, the bold command sends bold 1 with mask 2, and the
// italic or underline values that travel along are not named by the mask. A nonzero field counts
// as on and goes to 0.
void ScreenViewCommandsC::OnTextFormatCommand(int command) {
  if (view_.GetTracker() == nullptr) return;
  FONT_INFO format = CurrentFormat();
  switch (command) {
    case kCommandTextBold:
      format.bold = format.bold != 0 ? 0 : 1;
      ApplyTextFormat(kMaskBold, format);
      break;
    case kCommandTextItalic:
      format.italic = format.italic != 0 ? 0 : 1;
      ApplyTextFormat(kMaskItalic, format);
      break;
    case kCommandTextUnderline:
      format.underline = format.underline != 0 ? 0 : 1;
      ApplyTextFormat(kMaskUnderline, format);
      break;
    case kCommandTextVertical:
      format.vertical = format.vertical != 0 ? 0 : 1;
      ApplyTextFormat(kMaskVertical, format);
      break;
    case kCommandAlignLeft:
    case kCommandAlignCenter:
    case kCommandAlignRight:
      // The value is the distance from the left command: 0 for left, 1 for centre, 2 for right.
      // The three ids must therefore stay consecutive and in this order.
      format.align = command - kCommandAlignLeft;
      ApplyTextFormat(kMaskAlign, format);
      break;
    case kCommandTextSeparator:
      if (CtrlStrEditorC* editor = view_.GetTextEditor()) {
        editor->ToggleSeparator();
        editor->Redraw(true);
      }
      break;
    case kCommandAreaAnswerText:
    case kCommandAreaWebPage:
    case kCommandAreaObject:
      // The action number is 1 for answer text and grows with the id. The area id 0 asks
      // EditTextArea for the editor's current area, or for a new one if there is none.
      EditTextArea(TXAreaDataC::kClickArea, command - kCommandAreaAnswerText + 1, 0, nullptr);
      break;
    case kCommandAreaVariable:
      EditTextArea(TXAreaDataC::kVariable, 0, 0, nullptr);
      break;
    case kCommandTextRuby:
      EditTextArea(TXAreaDataC::kRuby, 0, 0, nullptr);
      break;
    default:
      break;
  }
}

// Applies the fields named by the mask to the open editor, else to the tracked text frame. The
// defaults for new text follow in part: formatting a whole frame passes them every masked field,
// while formatting in an editor keeps character styles such as bold out of them.
void ScreenViewCommandsC::ApplyTextFormat(int mask, const FONT_INFO& format) {
  SDOTrackerC* tracker = view_.GetTracker();
  if (tracker == nullptr) return;
  CommFormC& defaults = GetAppEnv().GetCommForm();
  if (CtrlStrEditorC* editor = view_.GetTextEditor()) {
    editor->SetFormat(false, mask, format);
    // Vertical writing and alignment hold for the whole text: new text takes them too.
    if ((mask & (kMaskVertical | kMaskAlign)) != 0) defaults.SetFormat(mask & (kMaskVertical | kMaskAlign), format);
    return;
  }
  // Only frames that hold text take a format; the others would change nothing.
  DScnLayoutC* layout = view_.GetTrackerLayout();
  if (layout == nullptr || !IsTextLike(layout->GetFrameKind())) return;
  layout->SetFontInfo(&view_, mask, format);
  defaults.SetFormat(mask, format);
  // The message carries the address of the caller's format, which holds only for the duration of
  // the call. It has to be sent, not posted.
  SendToMainWindow(UM_TXFORM_SHOW_FONT, static_cast<std::uintptr_t>(mask), AsLParam(&format));
  tracker->UpdateFromTarget();
  view_.InvalidateView(true);
}

// Valid gaps are 0 to 4; another value is dropped before anything is touched. An open editor takes
// the gap for its own text only, while a tracked frame also passes it to the defaults and the main
// window.
void ScreenViewCommandsC::ApplyLineGap(int gap) {
  if (gap < 0 || gap > 4) return;
  if (CtrlStrEditorC* editor = view_.GetTextEditor()) {
    editor->SetLineGap(gap);
    return;
  }
  DScnLayoutC* layout = view_.GetTrackerLayout();
  if (layout == nullptr || !IsTextLike(layout->GetFrameKind())) return;
  layout->SetLineGap(&view_, gap);
  GetAppEnv().GetCommForm().SetLineGap(gap);
  SendToMainWindow(UM_TXFORM_SELECT, static_cast<std::uintptr_t>(gap), 0);
  view_.InvalidateView(true);
}

// ---- Text areas -----------------------------------------------------------------------------------------

void ScreenViewCommandsC::EditTextArea(int area_kind, int action_kind, int area_id, const VPoint* screen_point) {
  // Works in three stages: find or make the area, let its data be edited according to its kind,
  // then settle the outcome. An area made in this call stays only if the edit is accepted, so a
  // cancelled dialog leaves no empty area in the text.
  CtrlStrEditorC* editor = view_.GetTextEditor();
  if (editor == nullptr) return;
  int id = area_id;
  bool made = false;
  // An id of 0 first tries the editor's current area of this kind, so a command given inside an
  // existing area edits that area and makes no second one.
  if (id == 0) id = editor->GetCurrentTextAreaId(area_kind);
  if (id == 0) {
    id = editor->AddTextArea();
    // Zero or a negative id means no area was made, so there is nothing to take back.
    if (id <= 0) return;
    auto data = std::make_unique<TXAreaDataC>(area_kind);
    if (area_kind == TXAreaDataC::kClickArea) {
      data->GetAction().SetOption(action_kind);
      // Action 1 starts with the marked text as its target: a new area over the word "cat" gets
      // the target "cat", which the dialog can then change.
      if (action_kind == 1) {
        std::string text;
        editor->GetTextAreaText(text, id);
        data->GetAction().SetTarget(text);
      }
    }
    // The data has been moved into the call, so on failure only the area is left to remove;
    // otherwise it would stay in the text without data.
    if (!editor->SetTextAreaData(id, std::move(data))) {
      editor->RemoveTextArea(id);
      return;
    }
    if (area_kind == TXAreaDataC::kRuby) editor->MarkRubyArea(id);
    made = true;
  }
  // The data is looked up again because the pointer made above was given away, and an existing
  // area never had one here. The cast gives null if the area is gone or of another type.
  auto* data = dynamic_cast<TXAreaDataC*>(editor->FindTextArea(id));
  if (data == nullptr) return;
  // Starting at kCancel means that each early break below, such as one for missing dialogs, counts
  // as no change and takes a new area away again.
  enum { kCancel, kRemove, kChange } outcome = kCancel;
  switch (data->GetKind()) {
    case TXAreaDataC::kClickArea: {
      ContentDialogsI* dialogs = GetContentDialogs();
      DScnBaseC* screen = view_.GetScreen();
      if (dialogs == nullptr || screen == nullptr) break;
      const VRect box = editor->HasWindow() ? VRect{0, 0, editor->GetEditWidth(), editor->GetEditHeight()} : VRect{};
      const int answer = EditClickAreaAction(*dialogs, view_.GetOwnerWindow(), data->GetAction().GetOption(),
                                             &data->GetAction(), box.Width(), box.Height(), false, screen->GetScreenId());
      outcome = answer == 1 ? kCancel : kChange;
      break;
    }
    case TXAreaDataC::kVariable: {
      const std::string before = data->GetValueName();
      std::string name = before;
      // The main window answers by writing into name through the pointer before the call returns.
      // The point is null when the command came from a menu and not from a double click.
      SendToMainWindow(UM_SHOW_AREA_VARIABLES, AsWParam(&name), AsLParam(screen_point));
      // No answer, an empty answer or the same name: nothing to do.
      if (name.empty() || name == before) break;
      // This label is an instruction and not a name: choosing it removes the area, so a variable
      // with exactly this name cannot be assigned here.
      if (name == platform::text::Sjis("設定解除")) {
        outcome = kRemove;
      } else {
        data->SetValueName(name);
        outcome = kChange;
      }
      break;
    }
    case TXAreaDataC::kRuby: {
      std::string base;
      editor->GetTextAreaText(base, id);
      std::string ruby = data->GetRuby();
      if (dialogs_ == nullptr || !dialogs_->EditRuby(base, ruby)) break;
      // An emptied ruby text removes the area. An accepted text counts as a change even if it is
      // the same as before.
      if (ruby.empty()) {
        outcome = kRemove;
      } else {
        data->SetRuby(ruby);
        outcome = kChange;
      }
      break;
    }
    default:
      break;
  }
  // A cancel removes only an area made in this call; one that existed before keeps its old data.
  if (outcome == kRemove || (outcome == kCancel && made)) editor->RemoveTextArea(id);
  if (outcome != kCancel) {
    editor->document().Relayout();
    editor->MarkModified();
  }
  editor->Redraw(true);
}

// Edits the area that was clicked. Its own id is passed on, so EditTextArea neither searches nor
// makes an area, and a cancel cannot remove it.
void ScreenViewCommandsC::OnAreaDoubleClick(int area_id, VPoint screen_point) {
  CtrlStrEditorC* editor = view_.GetTextEditor();
  if (editor == nullptr || area_id == 0) return;
  auto* data = dynamic_cast<TXAreaDataC*>(editor->FindTextArea(area_id));
  if (data == nullptr) return;
  EditTextArea(data->GetKind(), data->GetAction().GetOption(), area_id, &screen_point);
}

// ---- Messages -------------------------------------------------------------------------------------------

bool ScreenViewCommandsC::NamesThisScreen(const char* id) const {
  DScnBaseC* screen = view_.GetScreen();
  return screen != nullptr && SameScreenId(id, screen->GetScreenId());
}

// Returns true for the messages it knows, even when they had nothing to act on, and fills in the
// result for them. For other messages it returns false and leaves the result untouched. Only the
// continue message hands over ownership of what its parameter points to.
bool ScreenViewCommandsC::HandleMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                                        std::intptr_t* result) {
  switch (message) {
    case UM_TXFORM_FONT_CHANGED:
      if (const auto* format = FromParam<const FONT_INFO>(lparam)) ApplyTextFormat(static_cast<int>(wparam), *format);
      *result = 0;
      return true;
    case UM_TXFORM_OPTION_CHANGED:
      ApplyLineGap(static_cast<int>(wparam));
      *result = 0;
      return true;
    case UM_VIEW_OBJECT_RENAMED: {
      *result = 0;
      DScnBaseC* screen = view_.GetScreen();
      const auto* name = FromParam<const char>(lparam);
      // The wparam names the screen and the lparam its new name. If either is null, or the id is
      // another screen's, the message is answered without renaming anything.
      if (screen == nullptr || name == nullptr || !NamesThisScreen(FromParam<const char>(wparam))) return true;
      if (DScreenC* document = screen->GetDocument()) document->SetDocName(name);
      // The document saves itself under its new name.
      view_.SendMessage(UM_VIEW_SAVE, 0, 0);
      return true;
    }
    case UM_VIEW_UPDATE_CTRL_MODE:
      *result = 0;
      // The screen needs no null test here, because NamesThisScreen is false without one.
      if (NamesThisScreen(FromParam<const char>(wparam))) view_.GetScreen()->UpdateCtrlMode(&view_, lparam != 0);
      return true;
    case UM_DRAWING_CHANGED:
      *result = 0;
      // A drawing writes its picture into the page and its shapes into the learning control.
      if (DScnBaseC* screen = view_.GetScreen()) {
        screen->MarkModified();
        if (const auto& control = screen->GetCtrlObject()) control->SetModified();
      }
      return true;
    case UM_VIEW_FIND_IN_SCREEN:
    case UM_VIEW_FIND_IN_CONTROL: {
      auto* request = FromParam<FIND_REQUEST>(wparam);
      const auto flags = static_cast<unsigned>(lparam);
      *result = 0;
      if (request != nullptr) {
        const bool hit = message == UM_VIEW_FIND_IN_SCREEN ? FindInScreen(*request, flags) : FindInControl(*request, flags);
        *result = hit ? 1 : 0;
      }
      return true;
    }
    case UM_VIEW_FIND_CONTINUE: {
      // The posted message owns the settings; they are released here whatever happens.
      std::unique_ptr<FIND_SETTINGS> settings(FromParam<FIND_SETTINGS>(wparam));
      *result = 0;
      DScnBaseC* screen = view_.GetScreen();
      DScreenC* document = screen != nullptr ? screen->GetDocument() : nullptr;
      // The hit is shown only when it lies in the learning control, which the settings searched.
      if (settings == nullptr || document == nullptr || settings->learningControl == 0) return true;
      // The go-on field, preset from the replace mode; the properties may answer otherwise.
      settings->mode = lparam != 0 ? 1 : 0;
      bool edited = false;
      {
        // The hit is in force only inside this block, while the properties are open. It borrows
        // the settings, which outlive the block.
        ScopedPropertiesFindHit on_hit(settings.get());
        edited = document->EditScreenProperties(document->GetView(), screen->GetScreenId(), 0, false, 0);
      }
      // The mode is read again after the dialog because the properties can change it through the
      // settings. Leaving without an accepted edit ends the run here.
      if (edited && settings->mode == 1) {
        // Set before the next find is posted: FindInControl then answers no for this screen, so
        // the search moves on and does not stop at the same hit again.
        find_continues_ = true;
        PostToTarget(GetMainWindowTarget(), UM_FIND_NEXT, static_cast<std::uintptr_t>(lparam), 1);
      }
      return true;
    }
    case UM_VIEW_FIND_END:
      view_.EndTextEdit();
      view_.SetMultiSelection(false, {});
      // A flag left over from an ended run would make a later continued search pass over this
      // screen.
      find_continues_ = false;
      *result = 1;
      return true;
    default:
      return false;
  }
}

// An unknown message gives 0, just like a known one that found nothing. A caller that must tell
// them apart has to use HandleMessage.
std::intptr_t ScreenViewCommandsC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::intptr_t result = 0;
  HandleMessage(message, wparam, lparam, &result);
  return result;
}

// ---- Find and replace ---------------------------------------------------------------------------------

namespace {

// The texts of a list with every hit replaced; true when one changed.
bool ReplaceInTexts(std::vector<std::string>& texts, const FIND_REQUEST& request) {
  bool changed = false;
  for (std::string& text : texts) {
    std::string out;
    // ReplaceAll builds the complete new text in out, which is used only when there was a hit; the
    // other entries keep their text and their place in the list.
    if (ReplaceAll(text, request.searchText, request.matchCase != 0, &out, &request.replaceText)) {
      text = std::move(out);
      changed = true;
    }
  }
  return changed;
}

bool AnyTextHas(const std::vector<std::string>& texts, const FIND_REQUEST& request) {
  for (const std::string& text : texts) {
    // Without an output text the same function serves as a pure test and changes nothing.
    if (ReplaceAll(text, request.searchText, request.matchCase != 0)) return true;
  }
  return false;
}

}  // namespace

// Searches the text frames. A find opens the editor on the next hit and returns true; replace all
// works through the layouts instead and answers at the end.
bool ScreenViewCommandsC::FindInScreen(FIND_REQUEST& request, unsigned flags) {
  DScnBaseC* screen = view_.GetScreen();
  if (request.screenData == 0 || screen == nullptr || request.searchText.empty()) return false;
  std::vector<DScnFrameC*> frames;
  screen->CollectFrames(frames);
  // Mode 0 only finds. Mode 1 replaces the hit now selected and moves on to the next one. Mode 2
  // replaces without stopping.
  const std::string* replacement = request.mode != 0 ? &request.replaceText : nullptr;
  const bool replace_all = request.mode == 2;
  const bool match_case = request.matchCase != 0;
  std::size_t start = 0;
  // Replace all answers with whether it replaced anything, so that the search reports the
  // replacements it made instead of a miss.
  bool replaced = false;
  // With bit 0 of the flags clear, the search goes on from the last hit, which is remembered as
  // the single frame in the multi-selection. With no frame or several selected there is no such
  // position, and the search starts at the first frame. With the bit set it starts there in any
  // case.
  if ((flags & 1) == 0) {
    const auto& multi = view_.GetMultiSelection();
    if (multi.size() == 1) {
      DScnLayoutC* layout = multi.front() != nullptr ? dynamic_cast<DScnLayoutC*>(multi.front()->GetLayout()) : nullptr;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        if (layout == nullptr || frames[i]->GetLayout() != layout) continue;
        CtrlStrEditorC* editor = view_.GetTextEditor();
        if (frames[i]->GetKind() == kFrameText && editor != nullptr && view_.GetEditedLayout() == layout) {
          // The current hit has to be replaced before the next search, which moves on from it.
          if (replacement != nullptr && editor->ReplaceSelection(request.searchText, match_case, *replacement))
            replaced = true;
          if (editor->FindText(request.searchText, match_case, nullptr, true) && !replace_all) return true;
        }
        start = i + 1;
        break;
      }
    }
  } else {
    view_.EndTextEdit();
  }
  for (std::size_t i = start; i < frames.size(); ++i) {
    auto* layout = dynamic_cast<DScnLayoutTextC*>(frames[i]->GetLayout());
    if (frames[i]->GetKind() != kFrameText || layout == nullptr) continue;
    // Tests the layout before any editor is opened, so frames without a hit are passed over with
    // nothing changing on the screen.
    if (!layout->FindText(request.searchText, match_case)) continue;
    if (replace_all) {
      // Each round goes on after the text it put in, so a replacement that holds the search text
      // is not searched again.
      bool from_caret = false;
      // Replacing "a" with "aa" shows why the flag is needed: the first round turns "a" into "aa",
      // and the second starts behind it, finds nothing and ends the loop. Starting from the front
      // each time would never end.
      while (layout->ReplaceText(request.searchText, match_case, &request.replaceText, from_caret, &view_)) {
        from_caret = true;
        replaced = true;
      }
      continue;
    }
    view_.EndTextEdit();
    view_.BeginTextEdit(layout);
    view_.SetMultiSelection(false, {});
    // Makes the frame the only selected one, which is where the next call with bit 0 clear picks
    // up the search.
    if (!layout->GetObjects().empty()) view_.SetMultiSelection(true, {layout->GetObjects().front()});
    CtrlStrEditorC* editor = view_.GetTextEditor();
    // If no editor opened, or it does not find the text, the loop simply goes on to the next
    // frame.
    if (editor != nullptr && editor->FindText(request.searchText, match_case, nullptr, false)) return true;
  }
  // A find that reaches this point has no further hit and gives false, even if mode 1 has just
  // replaced the last one.
  return replace_all && replaced;
}

// Searches the texts that belong to the answers: choices, blanks, targets of answer click areas,
// names in the learning control, and messages. A find opens nothing and only fills in the request
// for the caller; replace all changes the frames and the cached objects directly.
bool ScreenViewCommandsC::FindInControl(FIND_REQUEST& request, unsigned flags) {
  DScnBaseC* screen = view_.GetScreen();
  if (request.learningControl == 0 || screen == nullptr || request.searchText.empty()) return false;
  // The flag stays set when this returns. It is cleared by a search with bit 0 set, which starts
  // afresh, or by the message that ends the find.
  if ((flags & 1) == 0 && find_continues_) return false;
  find_continues_ = false;
  const bool replace_all = request.mode == 2;
  const std::string id = screen->GetScreenId();
  // Every hit leaves through this one place, so the result fields are filled in the same way
  // whichever text matched.
  auto hit = [&] {
    request.found = 1;
    request.resultKey = id;
    // A screen with answers goes on in its answer-area sheet, which searches and replaces in the
    // learning control and tells whether to go on with the next screen.
    if (const auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, id); control && control->HasAnswers())
      request.continueInView = 1;
    return true;
  };
  bool replaced = false;
  bool password_touched = false;
  std::vector<std::string> collected;

  std::vector<DScnFrameC*> frames;
  screen->CollectFrames(frames);
  for (DScnFrameC* frame : frames) {
    if (auto* answer = dynamic_cast<DScnFrameAnswerC*>(frame)) {
      const int type = answer->GetAnswerType();
      if (type == kAnswerMaskChoice || type == kAnswerMaskInput) {
        // A mask answer keeps its strings in its blanks: the candidates of a choice blank, the
        // expected answers of an input blank (those are never replaced here).
        std::vector<int> ids;
        DocDataC* document = answer->GetDocument();
        // Without a document the id list stays empty, so the loop below never reaches the null
        // pointer.
        if (document != nullptr) document->GetTextAreaIds(ids);
        for (int id : ids) {
          auto* area = dynamic_cast<TXAreaDataC*>(document->FindTextArea(id));
          if (area == nullptr) continue;
          // The list is a copy; replaced strings reach the blank only through SetChoices.
          StringList list = area->GetChoices();
          if (!replace_all) {
            if (AnyTextHas(list, request)) return hit();
          } else if (type != kAnswerMaskInput && ReplaceInTexts(list, request)) {
            area->SetChoices(list);
            answer->MarkScreenModified();
            replaced = true;
          }
        }
      } else {
        StringList list;
        std::string text;
        answer->GetChoiceList(&list, nullptr, nullptr, &text);
        if (replace_all) {
          if (ReplaceInTexts(list, request)) {
            // The accompanying text was read only to be handed back unchanged together with the
            // new list.
            answer->SetChoiceList(list, text, -1);
            replaced = true;
          }
        } else if (AnyTextHas(list, request)) {
          return hit();
        }
      }
    }
    if (frame->HasClickAreas() != 0 && frame->HasAnswerClickAreas()) {
      std::vector<ClickAreaInfoC> answers;
      std::vector<ClickAreaInfoC> others;
      frame->SplitClickAreas(answers, others);
      std::vector<std::string> targets;
      // The targets keep the order and number of the answer areas, so after the replacement
      // targets[i] still belongs to answers[i]. The other click areas are neither searched nor
      // changed.
      for (const ClickAreaInfoC& area : answers) targets.push_back(area.GetTarget());
      if (replace_all) {
        if (ReplaceInTexts(targets, request)) {
          for (std::size_t i = 0; i < answers.size(); ++i) answers[i].SetTarget(targets[i]);
          frame->SetClickAreaActions(answers);
          frame->MarkScreenModified();
          replaced = true;
        }
      } else if (AnyTextHas(targets, request)) {
        return hit();
      }
    }
  }

  // The learning-control file and the message file: the cached objects, so that what is replaced
  // here is what the cache saves later.
  FFileManagerC& cache = GetFileManager();
  if (auto control = cache.GetAs<DScnObjC>(kFileKindControl, id)) {
    if (replace_all) {
      // An input mask's expected answers are those of its blanks, which a replace leaves alone
      // (above): its columns keep them too, so that the two never disagree.
      if (control->ReplaceText(&request.searchText, request.matchCase != 0, &request.replaceText,
                               kAnswerMaskInput)) {
        control->SetModified();
        replaced = true;
      }
    } else {
      // Names and messages are only collected at this stage; they are tested together at the end,
      // after the frames have had their chance to report a hit.
      StringList names;
      control->ListReferencedNames(names);
      collected.insert(collected.end(), names.begin(), names.end());
    }
  }
  if (auto messages = cache.GetAs<DKrmObjC>(kFileKindMessage, id)) {
    bool changed = false;
    for (int i = 0; i < messages->GetCount(); ++i) {
      const int number = messages->GetNumberAt(i);
      const std::string message = messages->GetMessage(number);
      if (!replace_all) {
        collected.push_back(message);
        continue;
      }
      std::string out;
      // Message number 0 is searched by a find but left alone by a replace.
      if (number != 0 && ReplaceAll(message, request.searchText, request.matchCase != 0, &out, &request.replaceText)) {
        messages->SetMessage(number, out);
        changed = true;
      }
    }
    if (changed) {
      messages->SetModified();
      // Changed messages are saved at once, while the learning control above is only marked as
      // modified.
      cache.Save(messages);
      replaced = true;
    }
  }

  if (replace_all) {
    // Runs over all frames, whether or not something was replaced: answer and password frames are
    // fitted to their content again, and each layout's outline is updated.
    for (DScnFrameC* frame : frames) {
      const int kind = frame->GetKind();
      if (kind == kFrameAnswer || kind == kFramePassword) frame->FitToContent(&view_);
      if (kind == kFramePassword) password_touched = true;
      if (DScnLayoutC* layout = frame->GetLayout()) layout->UpdateOutline(&view_);
    }
    if (password_touched) view_.InvalidateView(true);
    return replaced;
  }
  // Reached by a find only when no frame had a hit. If the collected texts have none either, the
  // request is left as it came.
  return AnyTextHas(collected, request) ? hit() : false;
}
