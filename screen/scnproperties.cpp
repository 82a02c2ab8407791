/*
 * Edits the properties of a screen named by its id, either in the object of the document that
 * already shows it or in a temporary one opened for the purpose. A screen open in another view is
 * handed to that view by message. The control file decides the dialog: a screen with answers gets
 * the answer-format sheet, one without gets the learning-control dialog. Results go back into the
 * screen's objects, a temporary screen is saved at once, and the main window is told to refresh. A
 * course-wide search travels along as a find hit, whose mode says afterwards whether to go on.
 */
#include "screen/scnproperties.h"

#include <memory>
#include <vector>

#include "core/pendingrequests.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "screen/answerframe.h"
#include "core/docbase.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen/scnframe.h"
#include "screen/scnpropdialogs.h"
#include "screen/scnview.h"
#include "storage/filemanager.h"

namespace {

// Shown when the header has no code. Whatever code the dialog gives back is stored as it is, with
// no turning back into an empty one.
constexpr const char* kUnsetCode = "jp000000000000";

// The record lives on this stack and holds a bare pointer into `id`, so a receiver must not keep
// either beyond the call.
void BroadcastToViews(unsigned message, const std::string& id, bool flag) {
  BROADCAST_RECORD record;
  record.message = message;
  record.wparam = AsWParam(id.c_str());
  record.lparam = flag ? 1 : 0;
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, AsWParam(&record), 0);
}

// The screen object the editing works on, and whether it is a temporary one of its own.
struct EditedScreen {
  DScnBaseC* screen = nullptr;
  // Null for a temporary screen, so test it before calling through it.
  VScreenC* view = nullptr;
  bool temporary = false;
  platform::ui::OwnerWindow owner = nullptr;
};

// Returns true only when the changes were confirmed and stored. Every way out before the setters
// leaves the page and control objects unchanged, so keep new checks and file copies ahead of them.
bool EditScreenLearning(EditedScreen& edited, const std::string& id) {
  DScnBaseC* screen = edited.screen;
  if (!screen->IsPageObjectValid() || !screen->IsCtrlObjectValid()) return false;
  const std::shared_ptr<DHtmlObjC> page = screen->GetPageObject();
  const std::shared_ptr<DScnObjC> control = screen->GetCtrlObject();

  SCN_HEAD_INFO head;
  head.status = '4';
  control->GetHeadInfo(head);
  SCN_FRAME_INFO info;
  control->GetFrameInfo(info);
  BACKGROUND_INFO background;
  background.kind = 1;
  background.color = 0xFFFFFF;
  background.image.clear();
  background.repeat = 0;
  page->GetBackground(background);
  MEDIA_PLAY_INFO sound;
  sound.flag = 1;
  sound.file.clear();
  sound.play_once = 0;
  sound.autostart = 1;
  page->GetBgSound(sound);

  SCN_EXPLAIN_DATA data;
  data.title = page->GetTitle();
  data.screenId = id;
  // The file holds "allowed" while the dialog shows "forbidden", so the value is inverted here and
  // again after OK: resume_allowed 0 shows as 1, and a returned 1 is stored as 0.
  data.resumeForbidden = info.resume_allowed == 0 ? 1 : 0;
  // A page with a pass form asks for the teacher whatever its header says.
  data.callTeacher = page->FindPassForm() != nullptr || head.status == '2' ? 1 : 0;
  data.attribute = info.attribute;
  data.blockTime = info.lock_time;
  data.waitTime = info.wait_time;
  data.freeText = info.free_text;
  data.background = background;
  data.sound = sound;
  data.code = head.code.empty() ? std::string(kUnsetCode) : head.code;

  ScreenPropertyDialogsI* dialogs = GetScreenPropertyDialogs();
  std::unique_ptr<DlgPropScnExplainC> dialog = dialogs != nullptr ? dialogs->MakeExplainDialog() : nullptr;
  if (!dialog) return false;
  dialog->SetData(data);
  if (dialog->DoModal(edited.owner) != platform::ui::IDOK) return false;
  dialog->GetData(data);

  head.code = data.code;
  info.attribute = data.attribute;
  info.lock_time = data.blockTime;
  info.wait_time = data.waitTime;
  info.free_text = data.freeText;
  info.resume_allowed = data.resumeForbidden != 0 ? 0 : 1;
  const bool call_teacher = data.callTeacher != 0;

  BACKGROUND_INFO new_background = data.background;
  if (new_background.kind == 2) {
    if (!new_background.image.empty()) {
      // A picture that cannot be copied ends the editing with nothing stored (the copy said why).
      std::string target;
      if (!CopyMediaIntoCourse(id, new_background.image, target, false, false)) return false;
      new_background.image = target;
    } else {
      // Kind 2 without a picture has nothing to name, so it is stored as kind 0.
      new_background.kind = 0;
    }
  }
  MEDIA_PLAY_INFO new_sound = data.sound;
  bool store_sound = true;
  if (!new_sound.file.empty()) {
    // A sound that cannot be copied is not stored: the page keeps its former sound rather than
    // naming a file outside the course.
    std::string target;
    if (CopyMediaIntoCourse(id, new_sound.file, target, false, false)) {
      new_sound.file = target;
    } else {
      store_sound = false;
    }
  }

  // Any former status is replaced: a header preset to '4' becomes '2' with the teacher call set
  // and '1' without it.
  head.status = call_teacher ? '2' : '1';
  control->SetHeadInfo(head);
  control->SetFrameInfo(info);
  page->SetTitle(data.title);
  page->SetBackground(new_background);
  if (store_sound) page->SetBgSound(new_sound);

  // A temporary screen has no document to save it later, so it is written here; an open one is
  // merely marked modified.
  if (edited.temporary) {
    screen->UpdateCtrlMode(nullptr, call_teacher);
    // A failed save is reported; the changes stay in the cached objects, marked modified.
    if (!screen->Save()) return false;
  } else {
    screen->MarkModified();
  }
  const std::string title = data.title;
  SendToMainWindow(UM_TREE_RENAME_OBJECT, AsWParam(id.c_str()), AsLParam(title.c_str()));
  BroadcastToViews(UM_VIEW_UPDATE_CTRL_MODE, id, call_teacher);
  BroadcastToViews(UM_VIEW_SET_MODIFIED, id, call_teacher);
  return true;
}

// A course-wide search that goes on in the sheet: its settings, and where the go-on answer goes.
struct CourseSearchLink {
  const FIND_SETTINGS* settings = nullptr;
  bool* go_on = nullptr;
};

// Returns false without opening the sheet when no frame is an answer frame or carries answer click
// areas. `decision` and `search` may be null; their results are written before the save, so they
// can be set even when false comes back.
bool EditAnswerFormat(EditedScreen& edited, const std::string& id, DScnFrameC* answer_frame, int sheet_value,
                      ANSFORM_DECISION* decision, const CourseSearchLink* search) {
  DScnBaseC* screen = edited.screen;
  std::vector<DScnFrameC*> frames;
  screen->CollectFrames(frames);
  int inputs = 0;
  bool given_frame_found = false;
  for (DScnFrameC* frame : frames) {
    if (frame->GetKind() == kFrameAnswer || frame->HasAnswerClickAreas()) ++inputs;
    // Compares addresses only. The caller's frame may belong to another object of the screen, for
    // instance when a temporary one was opened, and must not be dereferenced unless it is found in
    // this list.
    given_frame_found |= frame == answer_frame;
  }
  if (inputs == 0) return false;
  int first = 0;
  if (given_frame_found) {
    if (const auto* answer = dynamic_cast<const DScnFrameAnswerC*>(answer_frame)) {
      // A negative index counts as 0, the same start as when no answer frame was given.
      first = std::max(0, answer->GetFirstAnswerIndex());
    }
  }

  std::string flow_id;
  // The receiver writes the id through the pointer. If it stays empty, `branch` remains false and
  // no flow is opened after the sheet.
  SendToMainWindow(UM_GET_PARENT_FLOW_ID, AsWParam(id.c_str()), AsLParam(&flow_id));
  bool branch = false;
  int flow_item = 0;
  if (!flow_id.empty()) {
    if (ScreenBranchCheckI* check = GetScreenBranchCheck()) branch = check->IsBranchingScreen(flow_id, id, flow_item);
  }

  ScreenPropertyDialogsI* dialogs = GetScreenPropertyDialogs();
  std::unique_ptr<DlgAnsformC> sheet = dialogs != nullptr ? dialogs->MakeAnsformSheet() : nullptr;
  if (!sheet) return false;
  sheet->SetData(platform::text::Sjis("学習制御"), frames, id, edited.view, first, sheet_value, branch);
  if (decision != nullptr) sheet->SetDecision(*decision);
  if (search != nullptr) sheet->SetCourseSearch(*search->settings);
  if (sheet->DoModal(edited.owner) != platform::ui::IDOK) {
    if (search != nullptr) *search->go_on = false;
    return false;
  }
  if (decision != nullptr) decision->value = sheet->GetDecisionValue();
  if (search != nullptr) *search->go_on = sheet->GoOnWithNextScreen();

  // The sheet works on these same frames, so after OK the answer frames are fitted to their
  // content before each outline is redrawn.
  for (DScnFrameC* frame : frames) {
    if (frame->GetKind() == kFrameAnswer) frame->FitToContent(edited.view);
    frame->UpdateFrameOutline(edited.view);
  }
  // Password frames are fitted in a second pass, and the view is invalidated once afterwards
  // rather than once per frame.
  bool password = false;
  for (DScnFrameC* frame : frames) {
    if (frame->GetKind() != kFramePassword) continue;
    frame->FitToContent(edited.view);
    password = true;
  }
  if (password && edited.view != nullptr) edited.view->InvalidateView(true);

  if (edited.temporary && !screen->Save()) return false;

  // The request is queued before the flow is opened, so that it is already waiting by then. The
  // view is looked up before opening too: `flow_view` is set only if the flow had one already, and
  // that view gets a posted tree sync.
  if (sheet->GetResultValue() == 1 && !flow_id.empty()) {
    auto request = std::make_unique<PENDING_DOC_REQUEST>();
    request->key = flow_id;
    request->kind = 1;
    request->objectId = id;
    request->flowItem = flow_item;
    if (PendingRequestsI* pending = GetPendingRequests()) pending->AddPendingRequest(std::move(request));
    ViewTargetI* flow_view = nullptr;
    SendToMainWindow(UM_FIND_VIEW, AsWParam(flow_id.c_str()), AsLParam(&flow_view));
    SendToMainWindow(UM_OPEN_SCREEN, AsWParam(flow_id.c_str()), 0);
    if (flow_view != nullptr) PostToTarget(flow_view, UM_VIEW_SYNC_TREE, 0, 0);
  }
  return true;
}

// Picks the screen object, runs the matching dialog and cleans up. Returns true only for a
// confirmed and stored edit.
bool EditProperties(DDocBaseC& document, const std::string& screen_id, DScnFrameC* answer_frame, int sheet_value,
                    ANSFORM_DECISION* decision, const CourseSearchLink* search) {
  EditedScreen edited;
  edited.owner = document.GetOwnerWindow();
  auto* screen_document = dynamic_cast<DScreenC*>(&document);
  // The document's own screen is used only if its id matches, ignoring case; otherwise
  // `edited.screen` stays null and the steps below look elsewhere.
  if (screen_document != nullptr && screen_document->GetScreen() != nullptr &&
      EqualsNoCaseMb(screen_document->GetScreen()->GetScreenId(), screen_id)) {
    edited.screen = screen_document->GetScreen();
    edited.view = screen_document->GetScreenView();
  }
  // Ends a running text edit before the control file is asked for answers and before the dialog
  // works on the frames.
  if (edited.view != nullptr) edited.view->FinishTextEdit();
  if (FFileManagerC::IsTitlePageId(screen_id) || FFileManagerC::IsEndingPageId(screen_id)) return false;
  const std::shared_ptr<DScnObjC> control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, screen_id);
  if (!control) return false;
  const bool has_answers = control->HasAnswers();

  if (edited.screen == nullptr) {
    // Open elsewhere: its own view edits it, through its document.
    ViewTargetI* found = nullptr;
    SendToMainWindow(UM_FIND_VIEW, AsWParam(screen_id.c_str()), AsLParam(&found));
    if (found != nullptr && found->IsViewType(2)) {
      // The message carries just whether `sheet_value` is 1; the frame, `decision` and `search`
      // are not passed on, so their outputs keep the values they had.
      return found->SendMessage(UM_VIEW_EDIT_SCREEN_PROPERTIES, 0, sheet_value == 1 ? 1 : 0) != 0;
    }
  }

  std::unique_ptr<DScnBaseC> temporary;
  if (edited.screen == nullptr) {
    temporary = std::make_unique<DScnBaseC>(nullptr);
    std::string title;
    if (!temporary->CreateRoot(nullptr) || !temporary->Open(screen_id, nullptr, title)) {
      temporary->ReleaseObjects(false);
      return false;
    }
    edited.screen = temporary.get();
    edited.temporary = true;
  }

  const bool confirmed = has_answers
                             ? EditAnswerFormat(edited, screen_id, answer_frame, sheet_value, decision, search)
                             : EditScreenLearning(edited, screen_id);
  if (temporary) {
    // Whatever happened, the cache keeps the objects; the temporary object only lets go of them.
    temporary->ReleaseObjects(false);
    // Objects are let go before the root is cleared and the screen destroyed. Frame pointers
    // collected from it are dead from here on.
    temporary->ClearRoot();
    temporary.reset();
  }
  if (confirmed) SendToMainWindow(UM_BROADCAST_TO_VIEWS, UM_VIEW_REPAINT, 1);
  return confirmed;
}

FIND_SETTINGS* current_find_hit = nullptr;

}  // namespace

// Remembers the former hit so that scopes can nest: an inner one hides the outer until it ends.
// Scopes must end in reverse order, and the hit must outlive its scope.
ScopedPropertiesFindHit::ScopedPropertiesFindHit(FIND_SETTINGS* hit) : previous_(current_find_hit) {
  current_find_hit = hit;
}

ScopedPropertiesFindHit::~ScopedPropertiesFindHit() { current_find_hit = previous_; }

FIND_SETTINGS* CurrentPropertiesFindHit() { return current_find_hit; }

bool EditScreenPropertiesOf(DDocBaseC& document, const std::string& screen_id, DScnFrameC* answer_frame,
                            int sheet_value, ANSFORM_DECISION* decision, FIND_SETTINGS* hit) {
  if (hit == nullptr) return EditProperties(document, screen_id, answer_frame, sheet_value, decision, nullptr);
  // Starts from the current mode because some paths never write it, such as the learning-control
  // dialog or an edit done by another view. After a confirmed edit there, mode 1 stays 1 and any
  // other value becomes 0; a cancelled edit leaves the mode alone.
  bool go_on = hit->mode == 1;
  CourseSearchLink search;
  search.settings = hit;
  search.go_on = &go_on;
  const bool confirmed = EditProperties(document, screen_id, answer_frame, sheet_value, decision, &search);
  if (confirmed) hit->mode = go_on ? 1 : 0;
  return confirmed;
}

// Entry for callers that can pass only plain values: `value` is a frame pointer held as an
// integer, 0 meaning none, and the find hit comes from the innermost ScopedPropertiesFindHit.
bool EditScreenPropertiesFromDocument(DDocBaseC& document, void* view, const std::string& key,
                                      std::uintptr_t value, bool flag, int extra) {
  return EditScreenPropertiesOf(document, key, reinterpret_cast<DScnFrameC*>(value), flag ? 1 : 0, nullptr,
                                CurrentPropertiesFindHit());
}
