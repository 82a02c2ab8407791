/*
 * Turns the author's actions on picture, movie and sound frames into edits of those frames, with
 * one undo step for each dialog. For pictures and movies RunMediaDialog opens the step and
 * collects the answer, MoveAndBringFileIn moves the frame and fetches the file, and the layout's
 * EditDetails then applies size, file and attributes and commits. Sound frames only choose a file,
 * and the click areas of a picture have an editor of their own. A path that has opened a step ends
 * it with Drop when nothing is to be kept, or with Commit. The dialog maker and the file opener
 * are shared by all these layouts and can be replaced at run time.
 */
#include "screen/medialayout.h"

#include <cstdlib>

#include "content/images/metafile.h"
#include "content/images/picture_size.h"
#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/winmsg.h"
#include "markup/screenfiles/contentops.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "screen/movieframe.h"
#include "screen/pictureframe.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen/scnframe.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "storage/filemanager.h"

namespace {

using platform::text::Sjis;

// While this is null no dialog can be made, and the edits that need one return without opening an
// undo step.
MediaLayoutDialogsI* g_dialogs = nullptr;

// The opener is a function static made on the first call, so it is ready even when the static
// initialisation of another source file installs one. The reference lets SetMediaFileOpener
// replace it in place.
MediaFileOpener& OpenerSlot() {
  // A frame's file is named by its page, which comes with the course: programs and scripts are
  // never handed to the desktop.
  static MediaFileOpener opener = [](const std::string& path) {
    return platform::process::OpenCheckedWithAssociatedProgram(path);
  };
  return opener;
}

platform::ui::OwnerWindow OwnerOf(VScreenC* view) { return view != nullptr ? view->GetOwnerWindow() : nullptr; }

// A decimal attribute value such as "200px": its leading number.
int NumberOf(const std::string& value) { return std::atoi(value.c_str()); }

// The order of the pairs is kept, which matters because AttributesChanged compares the two lists
// position by position.
std::vector<STRING_PAIR> ToStringPairs(const std::vector<ATTR_PAIR>& attributes) {
  std::vector<STRING_PAIR> pairs;
  for (const ATTR_PAIR& pair : attributes) pairs.push_back(STRING_PAIR{pair.name, pair.value});
  return pairs;
}

// The own attributes after the dialog count as changed when they are no longer exactly the
// standard ones they were shown beside.
bool AttributesChanged(const std::vector<STRING_PAIR>& own, std::size_t own_count_before,
                       const std::vector<STRING_PAIR>& standard) {
  // A frame without own attributes that still has none after the dialog counts as unchanged,
  // although the standard list is longer. With four standard attributes, no own ones give false
  // and two own ones give true.
  if (own.size() != standard.size()) return !own.empty();
  // The own list now has as many entries as the standard one but had another number before, so the
  // dialog added or removed some: three before and four now is a change even if all four equal the
  // standard ones.
  if (own.size() != own_count_before) return true;
  // Names and values are compared exactly and in order, so the same attributes in another order
  // also count as changed.
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (own[i].name != standard[i].name || own[i].value != standard[i].value) return true;
  }
  return false;
}

// An own attribute that is also a standard one shows the standard value in the dialog.
void ShowStandardValues(std::vector<STRING_PAIR>& own, const std::vector<STRING_PAIR>& standard) {
  // Names match without regard to case and the first match wins. Attributes with no standard
  // counterpart keep the author's value, and none is added, so the list keeps its length.
  for (STRING_PAIR& pair : own) {
    for (const STRING_PAIR& fresh : standard) {
      if (EqualsNoCaseMb(pair.name, fresh.name)) {
        pair.value = fresh.value;
        break;
      }
    }
  }
}

// Brings the file the dialog names into the course by its copy choice; false when a copy failed or
// was refused (the copy operations have said why).
bool BringFileIn(int copy_choice, const std::string& screen_id, const std::string& file, std::string& placed) {
  // Choice -1 leaves the file where it is, 0 copies it into the common folder, and any other value
  // copies it for the screen. `placed` is meant to be read only after true.
  if (copy_choice == -1) {
    placed = file;
    return true;
  }
  if (copy_choice == 0) return CopyFileIntoCommon(file, placed, true);
  return CopyMediaIntoCourse(screen_id, file, placed, true, true);
}

// The media properties dialog over a picture or movie frame: `media` and the frame's own element
// attributes go in (the standard ones shown where the author left them out); after OK the edited
// values come back with the undo step opened for them. False, with no step left open, when the
// dialog cannot be made or is cancelled.
struct MediaDialogAnswer {
  // The step is kept in the answer so that it stays open after RunMediaDialog returns; the caller
  // must commit it once its changes are made.
  ScnEditStepC step;
  MEDIA_PLAY_INFO edited;
  std::string tag_name;
  std::vector<STRING_PAIR> own;
  std::size_t own_count = 0;  // the frame's own attributes before the standard ones were shown
  int left = 0;
  int top = 0;
  int copy_choice = 0;  // the dialog's answer to copying the chosen file into the course
};

bool RunMediaDialog(VScreenC* view, DScnMediaFrameC* frame, DScnLayoutC* layout, const MEDIA_PLAY_INFO& media,
                    const std::string& standard_tag, const std::vector<STRING_PAIR>& standard,
                    MediaDialogAnswer& answer) {
  frame->GetTagAttributes(answer.tag_name, answer.own);
  // A frame without a tag name has no own element to show, so its list goes to the dialog as it
  // was read.
  if (!answer.tag_name.empty()) ShowStandardValues(answer.own, standard);
  answer.own_count = answer.own.size();

  MediaLayoutDialogsI* dialogs = GetMediaLayoutDialogs();
  std::unique_ptr<DlgPropMultObjC> dialog = dialogs != nullptr ? dialogs->MakeMediaProperties(1) : nullptr;
  if (!dialog) return false;
  // Opened only once the dialog exists, so the return above has nothing to drop, and before the
  // caller makes its first change to the frame.
  answer.step = ScnEditStepC(layout, kUndoProperties);
  const VRect rect = layout->GetRect();
  const std::string screen_id = frame->GetScreenName();
  dialog->SetData(media, answer.tag_name, answer.own, standard_tag, standard, rect.left, rect.top,
                  screen_id);
  if (dialog->DoModal(OwnerOf(view)) != platform::ui::IDOK) {
    answer.step.Drop();
    return false;
  }
  // The answer starts from the values that were shown, so a field that GetData leaves alone keeps
  // its old value and does not look like an edit.
  answer.edited = media;
  answer.left = rect.left;
  answer.top = rect.top;
  dialog->GetData(answer.edited, answer.tag_name, answer.own, answer.left, answer.top);
  answer.copy_choice = dialog->GetCopyChoice();
  return true;
}

// The part of a media dialog's answer that pictures and movies take alike: the frame moves to the
// position given there at once, then the chosen file is brought into the course (`placed`). False,
// with the step committed so that undo still moves the frame back, when nothing else changed or
// the file could not be brought in.
bool MoveAndBringFileIn(VScreenC* view, DScnMediaFrameC* frame, const MEDIA_PLAY_INFO& media,
                        const std::vector<STRING_PAIR>& standard, MediaDialogAnswer& answer, std::string& placed) {
  const MEDIA_PLAY_INFO& edited = answer.edited;
  // The move is left out of this test: OnMove below runs in either case, and a new position alone
  // does not count as a change of the media.
  const bool changed = AttributesChanged(answer.own, answer.own_count, standard);
  frame->OnMove(view, answer.left, answer.top);
  // The file is fetched only when something besides the position changed. If the author only moves
  // the frame from left 10 to 40, the frame moves, no file is copied and the caller stops. A
  // different copy choice alone does not count as a change either.
  if ((!changed && edited.flag == media.flag && EqualsNoCaseMb(edited.file, media.file) &&
       edited.play_once == media.play_once && edited.autostart == media.autostart) ||
      !BringFileIn(answer.copy_choice, frame->GetScreenName(), edited.file, placed)) {
    answer.step.Commit();
    return false;
  }
  return true;
}

void SendToView(VScreenC* view, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  // The cast yields null for a null view and for a view that takes no messages; the message is
  // then dropped silently.
  if (auto* target = dynamic_cast<MessageTargetI*>(view)) target->SendMessage(message, wparam, lparam);
}

}  // namespace

MediaLayoutDialogsI* SetMediaLayoutDialogs(MediaLayoutDialogsI* dialogs) {
  MediaLayoutDialogsI* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

MediaLayoutDialogsI* GetMediaLayoutDialogs() { return g_dialogs; }

MediaFileOpener SetMediaFileOpener(MediaFileOpener opener) {
  // The old opener is moved out before the slot is filled again. Installing an empty one turns
  // opening off, since Activate tests the slot before calling it.
  MediaFileOpener previous = std::move(OpenerSlot());
  OpenerSlot() = std::move(opener);
  return previous;
}

// ---- Shared ---------------------------------------------------------------------------------------

void DScnLayoutMediaC::UpdateOutline(VScreenC* view) {
  // The base has to draw first, because the kind's style adjusts the outline that it made.
  DScnLayoutC::UpdateOutline(view);
  StyleKindOutline();
}

void DScnLayoutMediaC::Activate(VScreenC* view, SDOSuperC* object) {
  if (GetFrame() == nullptr) return;
  const std::string file = GetFrame()->GetFileName();
  // Without a file name or an opener nothing is opened, but the frame is still selected below.
  if (!file.empty() && OpenerSlot()) OpenerSlot()(file);
  Select();
}

// ---- Picture --------------------------------------------------------------------------------------

void DScnLayoutBmpC::OnLButtonDblClk(VScreenC* view, int x, int y) { EditClickAreas(view); }

bool DScnLayoutBmpC::EditProperties(VScreenC* view) { return EditScreenPropertiesOfFrame(view); }

bool DScnLayoutBmpC::EditClickAreas(VScreenC* view) {
  auto* frame = dynamic_cast<DScnFrameBmpC*>(GetFrame());
  if (frame == nullptr) return false;
  // Gathers the targets of the answer areas in the other frames under the same root, each once,
  // for the editor to receive beside this frame's areas. Without a root the list stays empty.
  StringList taken;
  DScnFrameC* root = frame->GetRoot();
  if (root != nullptr) {
    std::vector<DScnFrameC*> frames;
    root->CollectChildren(frames);
    for (DScnFrameC* other : frames) {
      // This frame's own areas go to the editor as the working set; counting them here would make
      // its own targets look taken.
      if (other == frame) continue;
      std::vector<ClickAreaInfoC> answers, others;
      other->SplitClickAreas(answers, others);
      for (const ClickAreaInfoC& action : answers) {
        if (!action.GetTarget().empty()) AddStringUnique(taken, action.GetTarget(), false);
      }
    }
  }
  std::vector<ClickAreaInfoC> working, others;
  frame->SplitClickAreas(working, others);
  // The editor gets one list, the answer areas first and then the others.
  working.insert(working.end(), others.begin(), others.end());

  MediaLayoutDialogsI* dialogs = GetMediaLayoutDialogs();
  std::unique_ptr<DlgEditClickableMapImgC> editor = dialogs != nullptr ? dialogs->MakeClickableMapEditor() : nullptr;
  if (!editor) return false;
  ScnEditStepC step(this, kUndoClickAreas);
  const VRect size = GetViewRect();
  editor->SetData(frame->GetScreenName(), frame->GetFileName(), size.Width(), size.Height(), working, taken,
                  frame->GetBorder());
  if (editor->DoModal(OwnerOf(view)) != platform::ui::IDOK) {
    step.Drop();
    return false;
  }
  std::vector<ClickAreaInfoC> edited;
  int border = frame->GetBorder();
  editor->GetData(edited, border);
  frame->SetBorder(border);
  ImportClickAreaFiles(view, frame, edited);
  // An edit that removed the last area clears the flag again.
  frame->SetHasClickAreas(edited.empty() ? 0 : 1);
  const std::string screen_id = frame->GetScreenName();
  // Title and ending pages skip both the answer data and the message to the view.
  if (!FFileManagerC::IsTitlePageId(screen_id) && !FFileManagerC::IsEndingPageId(screen_id)) {
    frame->SyncAnswerData();
    std::shared_ptr<DHtmlObjC> page = frame->GetPageObject();
    const bool pass_form = page != nullptr && page->FindPassForm() != nullptr;
    // The message carries a pointer into the local `screen_id`, which is valid only until this
    // method returns; a receiver that needs the id later must copy it.
    SendToView(view, UM_VIEW_UPDATE_CTRL_MODE, reinterpret_cast<std::uintptr_t>(screen_id.c_str()), pass_form ? 1 : 0);
  }
  step.Commit();
  return true;
}

void DScnLayoutBmpC::EditDetails(VScreenC* view, SDOSuperC* object) {
  auto* frame = dynamic_cast<DScnFrameBmpC*>(GetFrame());
  if (frame == nullptr) return;
  std::string standard_tag;
  std::vector<ATTR_PAIR> standard_attributes;
  frame->BuildImgAttributes(standard_tag, standard_attributes, false);
  const std::vector<STRING_PAIR> standard = ToStringPairs(standard_attributes);
  // The size before the edit comes from the standard attributes and is compared with the new one
  // further down; a missing attribute counts as 0.
  int old_width = 0, old_height = 0;
  for (const STRING_PAIR& pair : standard) {
    if (EqualsNoCaseMb(pair.name, "width")) old_width = NumberOf(pair.value);
    if (EqualsNoCaseMb(pair.name, "height")) old_height = NumberOf(pair.value);
  }
  MEDIA_PLAY_INFO media;
  media.flag = 3;
  media.file = frame->GetFileName();
  media.play_once = 0;
  media.autostart = 1;
  const VSize natural = frame->GetNaturalSize();
  MediaDialogAnswer answer;
  if (!RunMediaDialog(view, frame, this, media, standard_tag, standard, answer)) return;
  ScnEditStepC& step = answer.step;
  const std::vector<STRING_PAIR>& own = answer.own;
  // Own attributes override the natural size one by one: a natural 640 x 480 with only width
  // "320px" given becomes 320 x 480.
  int width = natural.cx, height = natural.cy;
  int border = 0;
  // Tells a border of 0 apart from no border attribute; without it an edit that names no border
  // would reset the frame's border to 0.
  bool border_given = false;
  for (const STRING_PAIR& pair : own) {
    if (EqualsNoCaseMb(pair.name, "width")) width = NumberOf(pair.value);
    if (EqualsNoCaseMb(pair.name, "height")) height = NumberOf(pair.value);
    if (EqualsNoCaseMb(pair.name, "border")) {
      border = NumberOf(pair.value);
      border_given = true;
    }
  }
  // Every exit below keeps the move in the step, so undo moves the frame back.
  std::string placed;
  if (!MoveAndBringFileIn(view, frame, media, standard, answer, placed)) return;
  // With no own attributes left the size is measured from the placed file, since the natural size
  // read before the dialog belongs to the old one.
  if (own.empty()) {
    const VSize size = GetPictureSize(placed);
    width = size.cx;
    height = size.cy;
  }
  // A value such as "auto" reads as 0 and ends the edit here, with the frame's file and attributes
  // unchanged. The metafile message is for a size measured from the file, not for one the author
  // typed.
  if (width < 1 || height < 1) {
    if (own.empty() && HasMetafileExtension(placed)) ReportUndrawableMetafile(placed);
    step.Commit();
    return;
  }
  if (width != old_width || height != old_height) {
    // ResizeBy takes the difference and OnSize the final size: from 200 x 100 to 320 x 100 they
    // get (120, 0) and (320, 100).
    frame->ResizeBy(view, 0, 0, width - old_width, height - old_height);
    frame->OnSize(view, width, height);
  }
  if (border_given) frame->SetBorder(border);
  frame->SetFileName(placed);
  frame->SetTagAttributes(answer.tag_name, own);
  if (view != nullptr) view->InvalidateView(true);
  step.Commit();
}

void DScnLayoutBmpC::WriteFrameRecord(ByteArrayC& bytes) const {
  // Emptied first, so that a layout without a picture frame gives an empty record and not the
  // caller's earlier bytes.
  bytes.RemoveAll();
  if (const auto* frame = dynamic_cast<const DScnFrameBmpC*>(GetFrame())) frame->WriteFrameBytes(bytes);
}

// ---- Movie ----------------------------------------------------------------------------------------

void DScnLayoutAviC::OnLButtonDblClk(VScreenC* view, int x, int y) { EditDetails(view, nullptr); }

bool DScnLayoutAviC::EditProperties(VScreenC* view) {
  // The frame's address itself travels in the message. The result is true whether or not the view
  // took it.
  SendToView(view, UM_VIEW_EDIT_SCREEN_PROPERTIES, reinterpret_cast<std::uintptr_t>(GetFrame()), 1);
  return true;
}

void DScnLayoutAviC::EditDetails(VScreenC* view, SDOSuperC* object) {
  auto* frame = dynamic_cast<DScnFrameAviC*>(GetFrame());
  if (frame == nullptr) return;
  std::string standard_tag;
  std::vector<ATTR_PAIR> standard_attributes;
  frame->BuildEmbedAttributes(standard_tag, standard_attributes);
  const std::vector<STRING_PAIR> standard = ToStringPairs(standard_attributes);
  // Starts from the standard attributes and is then overridden by the own ones from the dialog: a
  // standard 320 x 240 with own width "400" gives 400 x 240. Unlike for a picture, the file is not
  // measured.
  int width = 0, height = 0;
  for (const STRING_PAIR& pair : standard) {
    if (EqualsNoCaseMb(pair.name, "width")) width = NumberOf(pair.value);
    if (EqualsNoCaseMb(pair.name, "height")) height = NumberOf(pair.value);
  }
  MEDIA_PLAY_INFO media;
  media.flag = 2;
  media.file = frame->GetFileName();
  media.play_once = frame->GetPlayOnce();
  media.autostart = frame->GetAutoStart();
  MediaDialogAnswer answer;
  if (!RunMediaDialog(view, frame, this, media, standard_tag, standard, answer)) return;
  for (const STRING_PAIR& pair : answer.own) {
    if (EqualsNoCaseMb(pair.name, "width")) width = NumberOf(pair.value);
    if (EqualsNoCaseMb(pair.name, "height")) height = NumberOf(pair.value);
  }
  std::string placed;
  if (!MoveAndBringFileIn(view, frame, media, standard, answer, placed)) return;
  frame->OnSize(view, width, height);
  frame->SetFileName(placed);
  frame->SetPlayOptions(answer.edited.play_once, answer.edited.autostart);
  frame->SetTagAttributes(answer.tag_name, answer.own);
  if (view != nullptr) view->InvalidateView(true);
  answer.step.Commit();
}

void DScnLayoutAviC::WriteFrameRecord(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  if (const auto* frame = dynamic_cast<const DScnFrameAviC*>(GetFrame())) frame->WriteFrameBytes(bytes);
}

// ---- Sound ----------------------------------------------------------------------------------------

void DScnLayoutSoundC::OnLButtonDblClk(VScreenC* view, int x, int y) { EditProperties(view); }

bool DScnLayoutSoundC::EditProperties(VScreenC* view) {
  using namespace platform::ui;
  DScnFrameC* frame = GetFrame();
  if (frame == nullptr) return false;
  const std::string current = frame->GetFileName();
  ScnEditStepC step(this, kUndoProperties);
  // After the dialog 0 means the common folder and any other value the screen's own folder.
  int copy_choice = 1;
  const std::string chosen = ChooseObjectFile(kFrameSound, current, copy_choice);
  if (chosen.empty() || chosen == current) {
    step.Drop();
    return false;
  }
  const std::string screen_id = frame->GetScreenName();
  const std::string name = GetPathFileName(chosen, true);
  AppEnvManC& env = GetAppEnv();
  const std::string folder = copy_choice == 0 ? env.GetPath(4) + "common\\" : env.GetCourseSubFolder(screen_id);
  if (folder.empty()) {
    step.Drop();
    return false;
  }
  // Plain joining, so `folder` has to end in a backslash, as the common path above does.
  const std::string target = folder + name;
  std::string file = chosen;
  // A file whose folder already matches the target folder from the start is used where it is, with
  // no question and no copy.
  if (!StringMatchesAt(GetPathFolder(chosen), folder, true, 0)) {
    if (FileExists(target)) {
      const std::string question = FillPlaceholders(
          Sjis("既に%sは%sに同じファイル名のファイルがあります。\n上書きしますか？"),
          {name, copy_choice != 0 ? screen_id : std::string("common")});
      const int answer = CurrentMessageUi().ShowBox("Veltrin", question, MB_YESNOCANCEL | MB_ICONINFORMATION, nullptr);
      // Yes overwrites and goes on, No goes on with the file already at the target, and Cancel or
      // a failed copy leaves the frame's file as it was.
      if (answer == IDCANCEL || (answer == IDYES && !CopyFileSafe(chosen, target))) {
        step.Drop();
        return false;
      }
    } else if (!CopyFileSafe(chosen, target)) {
      step.Drop();
      return false;
    }
    file = target;
  }
  frame->SetFileName(file);
  step.Commit();
  return true;
}
