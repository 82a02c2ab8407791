// The flowchart view's editing commands: inserting new and existing parts and course jumps,
// deleting parts, the ends of branch arms, branch conditions, names, return values, properties,
// the start and end screens, and the view's messages from the main window. Every change goes
// through the display box manager inside one undo step.
#include "flow/flowcommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/panelicon.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flowlineman.h"
#include "flow/flowundo.h"
#include "flow/flowundoredo.h"
#include "flowfile/flwobj.h"
#include "flow/partcopier.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"

namespace {

using platform::text::Sjis;
using platform::ui::CurrentMessageUi;
using platform::ui::IDYES;
using platform::ui::MB_ICONINFORMATION;
using platform::ui::MB_ICONEXCLAMATION;
using platform::ui::MB_OK;
using platform::ui::MB_YESNO;

const char kCaption[] = "Veltrin";

// Not owned. Null until a set of dialogs is installed, so the commands test it before use and
// quietly do nothing without it.
FlowCommandDialogsI* g_command_dialogs = nullptr;
// May be empty. InsertCourseJump compares its result with 7 alone, and that result makes the
// course chooser open again.
CourseFormatCheck g_format_check;

// Takes the kind of a flow item (kFlow...), while IsLineEndBox below takes the kind of a display
// box (kBox...). The two numberings must not be mixed.
bool IsBranchingKind(int kind) { return kind == kFlowScreen || kind == kFlowBranch; }
bool IsLineEndBox(int kind) { return kind == kBoxReturn || kind == kBoxJump || kind == kBoxCourseEnd; }

// The part kind of an insertion command; 0 for another command.
int KindOfInsertCommand(int command) {
  // The question-set screen group is never dragged from the tool panel; the others are.
  return command == kCommandNewQuestionSet ? 11 : PanelPartKindOfCommand(command);
}

}  // namespace

// Hands back the pointer it replaces, so a caller can install its own dialogs for a while and then
// put the former ones back.
FlowCommandDialogsI* SetFlowCommandDialogs(FlowCommandDialogsI* dialogs) {
  FlowCommandDialogsI* before = g_command_dialogs;
  g_command_dialogs = dialogs;
  return before;
}

FlowCommandDialogsI* GetFlowCommandDialogs() { return g_command_dialogs; }

// The old check is moved out before the new one is moved in, so the caller receives it whole and
// can install it again later.
CourseFormatCheck SetCourseFormatCheck(CourseFormatCheck check) {
  CourseFormatCheck before = std::move(g_format_check);
  g_format_check = std::move(check);
  return before;
}

bool HasCourseFormatCheck() { return static_cast<bool>(g_format_check); }

// ---- Helpers ---------------------------------------------------------------------------------------

int FlowChartControllerC::ShowBox(const char* text, unsigned style) {
  // The text is converted here, so callers pass plain literals. Messages built with
  // FillPlaceholders are converted beforehand and go straight to CurrentMessageUi, otherwise they
  // would be converted twice.
  return CurrentMessageUi().ShowBox(kCaption, Sjis(text), style, document_.GetOwnerWindow());
}

// Views are told to close the object before the file manager lets go of it. The record and the id
// travel as addresses, so the message has to be handled before this method returns. An empty id
// does nothing.
void FlowChartControllerC::CloseObjectViews(const std::string& id) {
  if (id.empty()) return;
  BROADCAST_RECORD record{UM_VIEW_CLOSE_DOCUMENT, AsWParam(id.c_str()), 1};
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, AsWParam(&record), 0);
  GetFileManager().CloseId(id);
}

// Clears the marks on the boxes but leaves the selection list itself alone, so a command that
// needs it empty does that separately.
void FlowChartControllerC::ReHit() {
  lists_[0].ClearMarks();
  current_ = nullptr;
  SetHighlight(nullptr);
  hover_ = 0;
}

DONodeC* FlowChartControllerC::InsertTarget(bool plain_only) {
  DFlowBoxManC* boxes = Boxes();
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (boxes == nullptr || !document_.GetManagers(&lines, &items)) return nullptr;
  // A single selected box settles the matter whatever plain_only says: a junction is the target,
  // and another kind of box gives null instead of falling back to the first junction.
  if (selection_.size() == 1) {
    return selection_[0]->GetKind() == kBoxNode ? static_cast<DONodeC*>(selection_[0]) : nullptr;
  }
  // Two or more selected boxes are ambiguous and give no target. The fallback also needs the main
  // line to be the only line, so a flow with arms always waits for a choice.
  if (!selection_.empty() || lines->GetLineCount() != 1) return nullptr;
  // A main line of start, title page and end passes this test. One ordinary screen or sub screen
  // group between them fails it, because the place is then no longer obvious.
  if (plain_only) {
    FlowIdList members;
    lines->GetMembers(0, members);
    for (std::uint32_t member : members) {
      const DDSuperC* item = items->GetItem(member);
      if (item == nullptr) return nullptr;
      const int kind = item->GetKind();
      if (kind == kFlowStart || kind == kFlowEnd) continue;
      const std::string& name = item->GetName();
      if (kind == kFlowScreen && (FFileManagerC::IsTitlePageId(name) || FFileManagerC::IsEndingPageId(name))) continue;
      return nullptr;
    }
  } else if (boxes->GetRowJunctionCount(0) != 1) {
    return nullptr;
  }
  DONodeC* junction = boxes->GetJunction(0, 0);
  // InsertAt takes its target from the selection and not from a parameter, so the junction found
  // here has to be selected too.
  if (junction != nullptr) SelectBox(true, -1, junction);
  return junction;
}

// ---- Deleting ----------------------------------------------------------------------------------------

void FlowChartControllerC::OnDelete() {
  // Nothing is recorded until the question has been answered with yes, so a refusal leaves the
  // undo history untouched.
  if (selection_.empty()) return;
  if (ShowBox("削除してもよろしいですか？", MB_YESNO) != IDYES) return;
  FlowUndoRecorderI* undo = document_.GetUndoRedo();
  if (undo != nullptr) undo->BeginStep(kUndoDelete);
  // DeleteSelectedParts returns nothing and reports through this member, so it must be reset
  // before the call or a result from an earlier deletion would count.
  deleted_any_ = false;
  DeleteSelectedParts();
  // A deletion that took nothing leaves no step to take back.
  if (undo != nullptr) undo->EndStep(deleted_any_);
}

// Works on the front of the selection until it is empty or a box cannot be deleted. A pass that
// does not stop must take its box out of the selection, or the loop would never end. The caller
// opens and closes the undo step.
void FlowChartControllerC::DeleteSelectedParts() {
  DFlowBoxManC* boxes = Boxes();
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (boxes == nullptr || !document_.GetManagers(&lines, &items)) return;
  // Noted before the loop empties the selection, because the messages at the end depend on there
  // having been one at the start.
  const bool any = !selection_.empty();
  FlowUndoRecorderI* undo = document_.GetUndoRedo();
  while (!selection_.empty()) {
    DOSuperC* box = selection_.front();
    const int kind = boxes->GetBoxKind(box);
    if (kind != kBoxScreen && kind != kBoxBranch && kind != kBoxSubFlow && kind != kBoxCourse) break;
    const std::uint32_t id = box->GetItemId();
    const DDSuperC* item = items->GetItem(id);
    if (item == nullptr) break;
    const std::string name = item->GetName();
    if (const DDBranchC* branching = AsBranching(item); branching != nullptr && IsBranchingKind(branching->GetKind())) {
      // The first items of the arms go with the arms.
      for (const BRANCH_CONDITION& c : branching->Conditions()) {
        std::uint32_t first = 0;
        if (c.destination == 0) {
          if (branching->GetBranchData() != 0) first = lines->GetMemberAt(0, id, 1);
        } else if (c.destination != kNoLine) {
          first = lines->GetMemberAt(c.destination, 0, 0);
        }
        DOSuperC* first_box = first != 0 ? lists_[0].FindByItem(first) : nullptr;
        // These boxes leave the selection before the deletion, so that a later pass does not pick
        // up one that went together with its arm. The box being deleted stays selected until it is
        // gone.
        if (first_box != nullptr && first_box != box) SelectBox(false, -1, first_box);
      }
    }
    // A sub screen group's or course jump's own folders stay: the flow undo can bring the item
    // back, and the course clean-up removes what no screen group uses any more.
    CloseObjectViews(name);
    // Recorded before DeletePart, while the box and its item still exist and can be described for
    // undo.
    if (undo != nullptr) undo->RecordRemovedBox(*box);
    if (boxes->DeletePart(box) == 0) break;
    deleted_any_ = true;
    // From here on the pointer is only compared, never followed, since the box may no longer
    // exist. It is searched for again because the deletion may already have taken it out of the
    // selection.
    auto it = std::find(selection_.begin(), selection_.end(), box);
    if (it != selection_.end()) selection_.erase(it);
    if (current_ == box) current_ = nullptr;
  }
  // One layout after the loop serves all the deleted parts.
  Relayout();
  UpdateScrollSizes();
  if (window_ != nullptr) window_->InvalidatePending();
  if (any) {
    SendToMainWindow(UM_REBUILD_COURSE_TREE);
    SendToMainWindow(UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
  }
}

// Deletes a single part without asking, as an undo step of its own. The selection plays no role in
// finding the box: the item id does.
void FlowChartControllerC::OnDeleteObjectMessage(const std::string& flow_id, std::uint32_t item) {
  DFlowBoxManC* boxes = Boxes();
  DFlowDataManC* items = nullptr;
  if (boxes == nullptr || !document_.GetManagers(nullptr, &items)) return;
  // The message names the screen group it concerns. A view showing another one ignores it; upper
  // and lower case count as equal.
  if (ToUpperMb(flow_id) != ToUpperMb(document_.GetObjectId())) return;
  DOSuperC* box = lists_[0].FindByItem(item);
  if (box == nullptr) return;
  if (current_ == box) current_ = nullptr;
  CloseObjectViews(items->GetItemName(item));
  FlowUndoRecorderI* undo = document_.GetUndoRedo();
  if (undo != nullptr) {
    undo->BeginStep(kUndoDelete);
    undo->RecordRemovedBox(*box);
  }
  const bool deleted = boxes->DeletePart(box) != 0;
  if (deleted) {
    Relayout();
    SendToMainWindow(UM_REBUILD_COURSE_TREE);
    SendToMainWindow(UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
  }
  // The step opened above has to be closed on failure as well. With false it is dropped, so undo
  // is not offered for a deletion that did not happen.
  if (undo != nullptr) undo->EndStep(deleted);
  ReHit();
}

// ---- Inserting ---------------------------------------------------------------------------------------

void FlowChartControllerC::OnInsertFlowPart(int command) {
  // This command has a branch of its own because it must know a folder before it can insert or
  // wait. Kind 12 already waiting means the command was given twice, which cancels it.
  if (command == kCommandNewMetafileGroup) {
    if (insert_kind_ == 12) {
      CancelInsertWait();
      return;
    }
    // The selection can change while the folder chooser is open, for instance through OnActivate.
    // The copy is put back afterwards, so that InsertTarget sees what was selected when the
    // command was given.
    const std::vector<DOSuperC*> saved = selection_;
    int letter = 0;
    std::string folder;
    if (window_ != nullptr) {
      folder = window_->ChooseFolder(
          Sjis("WMFファイル群選択"),
          Sjis("パワーポイント等で出力したWMFファイルを画面群として作成します。\nWMFファイルの入っているフォルダを選択してください"),
          letter);
    }
    SetSelection(false, {});
    SetSelection(true, saved);
    // An empty folder means cancel, or that there is no window to ask. An insertion of another
    // kind that was still waiting is given up as well.
    if (folder.empty()) {
      CancelInsertWait();
      return;
    }
    // SetInsertWait has room for a kind, a value and two texts only, so the folder and the letter
    // number are kept in members for the click that completes the insertion later.
    wmf_folder_ = folder;
    wmf_letter_ = letter;
    SetInsertWait(12, 7, "", "");
    if (InsertTarget(true) != nullptr) {
      InsertAt(12, 7, "", "", wmf_folder_, wmf_letter_);
      ResetMouseState(false);
    }
    return;
  }
  const int kind = KindOfInsertCommand(command);
  if (kind == 0) return;
  // Given again while it waits, the command stops waiting.
  if (insert_kind_ == kind) {
    CancelInsertWait();
    return;
  }
  DONodeC* target = InsertTarget(true);
  SetInsertWait(kind, 7, "", "");
  // With a known target the wait set just before is short-lived: InsertAt ends it on all its ways
  // out. Without a target it stays until a junction is clicked.
  if (target != nullptr) {
    InsertAt(kind, 7, "", "", "", 0);
    ResetMouseState(false);
  }
}

void FlowChartControllerC::InsertExistingObject(int kind) {
  // Edits still in memory are saved first, because the chosen object may be copied from its files
  // in InsertAt.
  SendToMainWindow(UM_SAVE_ALL);
  FlowCommandDialogsI* dialogs = GetFlowCommandDialogs();
  ITEMPOOL_RESULT chosen;
  const bool group = kind == 5;
  if (dialogs == nullptr ||
      !dialogs->RunItemPool(group ? 26004 : 26005, group, document_.GetObjectId(), "", 0, false, chosen)) {
    return;
  }
  // Looser than for new parts: any flow with a single line and exactly one junction on it will do.
  // Otherwise the chosen object is remembered and waits for a click.
  if (InsertTarget(false) != nullptr) {
    InsertAt(kind, chosen.source, chosen.id, chosen.title, "", 0);
    ResetMouseState(false);
  } else {
    SetInsertWait(kind, chosen.source, chosen.id, chosen.title);
  }
}

// True means that the box manager was asked to insert, not that a part was made. On all its ways
// out the waiting insertion is ended, so a failed attempt has to be started again by its command.
bool FlowChartControllerC::InsertAt(int kind, int value, const std::string& text1, const std::string& text2,
                                    const std::string& text3, int extra) {
  DFlowBoxManC* boxes = Boxes();
  DFlowLineManC* lines = nullptr;
  if (boxes == nullptr || !document_.GetManagers(&lines, nullptr) || selection_.size() != 1 ||
      selection_[0]->GetKind() != kBoxNode) {
    ShowBox("ボックス挿入先ノードを選択してください", MB_OK);
    CancelInsertWait();
    return false;
  }
  auto* junction = static_cast<DONodeC*>(selection_[0]);
  // The junction was taken from the selection above, so it can be emptied now, before the
  // insertion changes the boxes.
  SetSelection(false, {});
  std::string name = text1;
  std::string title = text2;
  // Both texts together mean an existing object. A new part passes two empty texts and a course
  // jump an empty id with a title, so neither is parsed or copied here.
  if (!text1.empty() && !text2.empty()) {
    PartRowList rows;
    // Builds the same form as the parts text of the clipboard, a title line and then one row of
    // id, tab and title, so the ordinary parser can check it.
    const std::string text = GetAppEnv().GetCourseTitle("") + "\r\n" + text1 + "\t" + text2 + "\r\n";
    if (!document_.ParsePartsText(text, rows)) {
      CancelInsertWait();
      return false;
    }
    // With value 4 the part keeps the chosen id and title. With other values the files are copied
    // and the copier's first row supplies the id and title to insert. This comes before the undo
    // step is opened, so a failed copy leaves no step behind.
    if (value != 4) {
      const int subfolder = kind == 3 ? 0 : kind == 5 ? 1 : kind == 7 ? 3 : -1;
      PartCopier copier;
      if (!copier.CopyWithFiles(*boxes, rows, value, subfolder) || rows.empty() || rows[0].size() < 2) {
        CancelInsertWait();
        return false;
      }
      name = rows[0][0];
      title = rows[0][1];
    }
  }
  std::uint32_t line = 0;
  int index = -1;
  boxes->LocateJunction(junction, nullptr, &line, &index);
  bool wrap = false;
  int first_arm = 0;
  // On an arm the insertion wraps as soon as the arm holds an item: an arm with two items gives
  // true, an empty one false, and first_arm stays 0. On the main line DecideArmInsertion settles
  // both values.
  if (line != 0) {
    wrap = lines->GetMemberCount(line) > 0;
  } else {
    const FLOW_ARM_PLACE place = document_.DecideArmInsertion(junction, true);
    wrap = place.newGroup;
    first_arm = place.firstArm ? 1 : 0;
  }
  FlowUndoRecorderI* undo = document_.GetUndoRedo();
  if (undo != nullptr) {
    // One text is enough here, unlike the test for copying above: a course jump has only a title
    // and is still recorded as an existing part.
    undo->BeginStep(!text1.empty() || !text2.empty() ? kUndoInsertExisting : kUndoInsert);
    undo->RecordOtherFlow(wrap ? 1 : 0);
  }
  current_ = nullptr;
  // Read before InsertPart, since it depends on which half of the junction was hit: 0 for the
  // upper half, 1 otherwise.
  const int move_returns = junction->IsUpperHit() ? 0 : 1;
  // The last argument is narrowed to eight bits, so an extra above 255 would lose its upper part.
  const std::uint32_t id = boxes->InsertPart(kind, junction, move_returns, name, title, nullptr, text3, first_arm,
                                             static_cast<std::uint8_t>(extra));
  DFlowDataManC* items = nullptr;
  document_.GetManagers(nullptr, &items);
  // Success is judged by finding the new item, not by the returned id alone. The item manager is
  // fetched after the insertion for this.
  const DDSuperC* made = items != nullptr ? items->GetItem(id) : nullptr;
  if (made != nullptr) {
    if (!text1.empty() && !text2.empty()) SendToMainWindow(UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
    UpdateScrollSizes();
    // The new item can be recorded only once it exists. A wrap is not recorded this way:
    // RecordOtherFlow has already marked the step.
    if (!wrap && undo != nullptr) undo->RecordBox(*made);
    if (undo != nullptr) undo->EndStep(true);
  } else if (undo != nullptr) {
    undo->EndStep(false);
  }
  CancelInsertWait();
  return true;
}

void FlowChartControllerC::InsertCourseJump() {
  SendToMainWindow(UM_SAVE_ALL);
  // The target is settled before any dialog opens, so the author does not choose and copy a course
  // only to learn that there is no place for the jump.
  DONodeC* target = InsertTarget(false);
  FlowCommandDialogsI* dialogs = GetFlowCommandDialogs();
  if (target == nullptr) {
    // The jump cannot wait for a click as the other parts do: the author is told where it goes.
    ShowBox("ボックス挿入先ノードを選択してください", MB_OK);
    return;
  }
  if (dialogs == nullptr) return;
  const std::string course = AddTrailingSeparator(GetAppEnv().GetPath(4));
  if (course.empty()) return;
  std::string start = GetParentFolder(course);
  std::string chosen;
  std::string cap;
  // Runs until a folder holds course.cap and the installed check, if there is one, does not answer
  // 7. A refused folder brings the chooser back, opened at that folder. Cancelling leaves the flow
  // unchanged.
  for (;;) {
    if (!dialogs->RunSelectCourse(start, chosen) || chosen.empty()) return;
    chosen = AddTrailingSeparator(chosen);
    if (chosen.empty()) return;
    cap = chosen + "course.cap";
    start = chosen;
    if (!FileExists(cap)) continue;
    if (g_format_check && g_format_check(cap) == 7) continue;
    break;
  }
  const std::string title = GetAppEnv().GetCourseTitle(cap);
  const std::string folder_name = GetPathFileName(RemoveTrailingSeparator(chosen), true);
  if (!EqualsNoCaseMb(GetParentFolder(chosen), GetParentFolder(course))) {
    const std::string target_folder = GetParentFolder(course) + folder_name;
    // Checked before the question, so an existing folder of that name is never copied over.
    if (FolderExists(target_folder)) {
      ShowBox("既に同じ名前の教材フォルダが存在するためコピーできません。", MB_OK | MB_ICONINFORMATION);
      return;
    }
    std::string question = Sjis(
        "編集中の教材と同一フォルダにある教材しかジャンプできません。\n選択された教材『%s』を編集中の『%s』と同じフォルダにコピーしますか？");
    question = FillPlaceholders(question, {title, GetAppEnv().GetCourseTitle("")});
    if (CurrentMessageUi().ShowBox(kCaption, question, MB_YESNO, document_.GetOwnerWindow()) != IDYES) return;
    ProgressWindowI& progress = CurrentProgressWindow();
    progress.Begin(1024, FillPlaceholders(Sjis("『%s』のコピー中..."), {title}));
    // The copy fills the band from 0 to 99, one step for each entry counted beforehand. The last
    // percent is set only after the copy has succeeded.
    progress.SetBand(0, 99, CountFolderEntries(chosen, true));
    const bool copied = CopyFolderTree(chosen + "*.*", AddTrailingSeparator(target_folder), nullptr, 0, nullptr, false,
                                       [&progress] { progress.StepInBand(1); });
    if (!copied) {
      progress.End();
      CurrentMessageUi().ShowBox(kCaption, FillPlaceholders(Sjis("選択された教材『%s』のコピーに失敗しました。"), {title}),
                                 MB_OK | MB_ICONEXCLAMATION, document_.GetOwnerWindow());
      return;
    }
    progress.SetPercent(100);
    progress.End();
    document_.NoteCourseCopied(folder_name);
  }
  // The dialogs may have changed the selection or the boxes. The target is selected again only if
  // the display list still holds it, which compares pointers without following them. If it is
  // gone, InsertAt finds nothing selected and says so.
  SetSelection(false, {});
  if (lists_[0].Contains(target)) SelectBox(true, -1, target);
  // The id is empty, so InsertAt copies no parts. The course is passed on by its folder name
  // alone, which suffices because both courses now share a parent folder.
  InsertAt(7, 7, "", title, folder_name, 0);
  ResetMouseState(false);
}

// ---- Part commands -----------------------------------------------------------------------------------

void FlowChartControllerC::OnPartCommand(int command) {
  DFlowBoxManC* boxes = Boxes();
  switch (command) {
    case kCommandInsertExistingGroup: InsertExistingObject(5); return;
    case kCommandInsertExistingScreen: InsertExistingObject(3); return;
    case kCommandInsertCourseJump: InsertCourseJump(); return;
    case kCommandBranchConditions: OnBranchConditions(); return;
    case kCommandLineEndReturn: SetLineEndCommand(kLineEndReturn); return;
    case kCommandLineEndJump: SetLineEndCommand(kLineEndJump); return;
    case kCommandLineEndCourse: SetLineEndCommand(kLineEndFinish); return;
    default: break;
  }
  // The commands handled above check for a box manager themselves where they need one. Those below
  // use it directly or depend on displayed boxes.
  if (boxes == nullptr) return;
  switch (command) {
    case kCommandEditPart: {
      if (current_ != nullptr) {
        boxes->OpenPart(current_);
      } else {
        FlowCommandDialogsI* dialogs = GetFlowCommandDialogs();
        std::string code;
        if (dialogs != nullptr && dialogs->RunInputPartsName(code)) {
          ClearSelection();
          // Only an object id names a file; anything else the author typed opens nothing.
          std::string path;
          if (IsObjectIdForm(code) && FFileManagerC::GetIdClass(code) == 2) {
            // The object serves only to turn the id into a file name; nothing is loaded through it
            // here. The same goes for the flow object below.
            DHtmlObjC page;
            page.SetId(code);
            path = page.GetFileName(true);
          } else if (IsObjectIdForm(code) && FFileManagerC::GetIdClass(code) == 5) {
            DFlwObjC flow;
            flow.SetId(code);
            path = flow.GetFileName(true);
          }
          if (!path.empty()) OpenDocumentFile(path);
        }
      }
      ReHit();
      return;
    }
    case kCommandRenamePart: {
      if (current_ == nullptr) return;
      // Held locally, so that the renaming does not depend on what ClearSelection does to the
      // current box.
      DOSuperC* box = current_;
      ClearSelection();
      boxes->RenamePart(box);
      ReHit();
      return;
    }
    case kCommandGroupReturnValue: {
      std::string id;
      DFlowDataManC* items = nullptr;
      document_.GetManagers(nullptr, &items);
      // The screen group is looked for in three places: the current box, then the first selected
      // sub screen group, and finally the flow shown in this view.
      if (current_ != nullptr && current_->GetKind() == kBoxSubFlow && items != nullptr) {
        id = items->GetItemName(current_->GetItemId());
      } else {
        for (DOSuperC* box : selection_) {
          if (box->GetKind() == kBoxSubFlow && items != nullptr) {
            id = items->GetItemName(box->GetItemId());
            break;
          }
        }
      }
      if (id.empty()) id = document_.GetObjectId();
      if (!IsObjectIdForm(id)) return;
      auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, id);
      FlowCommandDialogsI* dialogs = GetFlowCommandDialogs();
      std::string edited;
      if (!flow || dialogs == nullptr) return;
      // The text is changed only when the dialog was accepted. The object comes from the file
      // manager, so a sub screen group can be edited without being opened.
      if (dialogs->RunEditFlowReturn(flow->GetExitText(), flow->GetTitle(), edited)) flow->SetExitText(edited);
      return;
    }
    case kCommandJoinArm: {
      if (current_ == nullptr) return;
      DONodeC* junction = nullptr;
      if (current_->GetKind() == kBoxNode) {
        junction = static_cast<DONodeC*>(current_);
      } else if (IsLineEndBox(current_->GetKind())) {
        // Line ids are unsigned 32-bit values, so the wider signed result leaves negative numbers
        // free to mean that the box has no line.
        const std::int64_t line = boxes->GetLineOfBox(current_);
        if (line < 0) return;
        // Index -1 asks for the last junction of the line. It takes the place of the line-end box
        // as selected and current box, because joining starts from a junction.
        junction = boxes->GetJunction(static_cast<std::uint32_t>(line), -1);
        if (junction == nullptr) return;
        SetSelection(false, {});
        SelectBox(true, -1, junction);
        current_ = junction;
      } else {
        return;
      }
      std::uint32_t line = 0;
      if (boxes->LocateJunction(junction, nullptr, &line, nullptr) == 0 || line == 0) return;
      SetArmToConnect(line, true);
      return;
    }
    default:
      return;
  }
}

// ---- Line ends ---------------------------------------------------------------------------------------

bool FlowChartControllerC::LineEndTarget(std::uint32_t* line, DONodeC** junction) {
  // Accepts exactly one selected box, a line end or a junction. The two results may be used only
  // when this returns true.
  DFlowBoxManC* boxes = Boxes();
  if (boxes == nullptr || selection_.size() != 1) return false;
  DOSuperC* box = selection_[0];
  if (IsLineEndBox(box->GetKind())) {
    const std::int64_t of_box = boxes->GetLineOfBox(box);
    if (of_box < 0) return false;
    *line = static_cast<std::uint32_t>(of_box);
    *junction = boxes->GetJunction(*line, -1);
    if (*junction == nullptr) return false;
  } else if (box->GetKind() == kBoxNode) {
    *junction = static_cast<DONodeC*>(box);
    if (boxes->LocateJunction(box, nullptr, line, nullptr) == 0) return false;
  } else {
    return false;
  }
  // Emptied only on success, once line and junction are known. A command cancelled in its dialog
  // afterwards therefore leaves nothing selected.
  SetSelection(false, {});
  return true;
}

void FlowChartControllerC::EditLineEnd(std::uint32_t line, DONodeC* junction, int kind, const std::string& text,
                                       int number) {
  DFlowBoxManC* boxes = Boxes();
  if (boxes == nullptr) return;
  FlowUndoRecorderI* undo = document_.GetUndoRedo();
  // A removal is recorded under a kind of its own, while SetLineEnd below still gets kLineEndNone.
  const int record_kind = kind == kLineEndNone ? kLineEndRemoved : kind;
  if (undo != nullptr) {
    undo->BeginStep(kUndoDestination);
    // Recorded before the change, while the line still has its old end. If SetLineEnd then fails,
    // the step is dropped.
    undo->RecordChangeDestination(line, junction, text, number, record_kind);
  }
  const bool done = boxes->SetLineEnd(line, text, number, kind) != 0;
  if (undo != nullptr) undo->EndStep(done);
  ReHit();
}

bool FlowChartControllerC::ChooseJump(std::uint32_t line, std::string& target, int& number) {
  DFlowLineManC* lines = nullptr;
  FlowCommandDialogsI* dialogs = GetFlowCommandDialogs();
  if (dialogs == nullptr || !document_.GetManagers(&lines, nullptr)) return false;
  std::string current;
  std::int32_t current_number = 0;
  std::uint16_t kind = kLineEndNone;
  lines->GetLineEnd(line, &current, &current_number, &kind);
  ITEMPOOL_RESULT chosen;
  // The dialog starts from the present end. The number is passed on only if that end is a jump: a
  // jump with number 3 starts at 3, a return with number 3 starts at 0, since its number counts
  // something else.
  if (!dialogs->RunItemPool(26004, true, document_.GetObjectId(), current,
                            kind == kLineEndJump ? current_number : 0, true, chosen)) {
    return false;
  }
  target = chosen.id;
  number = chosen.number;
  return true;
}

bool FlowChartControllerC::ChooseReturn(std::uint32_t line, int& number) {
  DFlowLineManC* lines = nullptr;
  if (!document_.GetManagers(&lines, nullptr)) return false;
  const std::string key = document_.GetObjectId();
  std::string parent;
  // The main window writes its answer into parent through the address passed along. An empty
  // answer ends the command, and the text compared below marks a flow without a parent.
  SendToMainWindow(UM_GET_PARENT_FLOW_ID, AsWParam(key.c_str()), AsLParam(&parent));
  if (parent.empty()) return false;
  if (parent == "Tree Root") {
    CurrentMessageUi().ShowBox(
        kCaption,
        FillPlaceholders(Sjis("フロー [%s] はルートフローです。\n親フローが存在しませんのでこれ以上戻ることはできません。"), {key}),
        MB_OK, document_.GetOwnerWindow());
    return false;
  }
  if (!IsObjectIdForm(parent)) return false;
  FFileManagerC& cache = GetFileManager();
  auto flow = cache.GetAs<DFlwObjC>(kFileKindFlow, parent);
  if (!flow) return false;
  // A parent with unsaved changes must be saved before a position in it is chosen. Refusing, or a
  // failed save, ends the command with the line end as it was.
  if (flow->IsModified()) {
    const int answer = CurrentMessageUi().ShowBox(
        kCaption, FillPlaceholders(Sjis("フロー [%s]\tが更新されています。\n変更をファイルに保存してもよろしいですか？"), {flow->GetTitle()}),
        MB_YESNO | MB_ICONINFORMATION, document_.GetOwnerWindow());
    if (answer != IDYES || !cache.Save(flow)) return false;
  }
  StringList positions;
  flow->ListCallPositions(positions);
  std::string target;
  std::int32_t current = 0;
  std::uint16_t kind = kLineEndNone;
  lines->GetLineEnd(line, &target, &current, &kind);
  FlowCommandDialogsI* dialogs = GetFlowCommandDialogs();
  return dialogs != nullptr &&
         dialogs->RunReturnToParent(parent, flow->GetTitle(), positions, kind == kLineEndReturn ? current : 0, number);
}

// The choices come before EditLineEnd, so cancelling a dialog opens no undo step. An end of course
// and a removal need no choice and go on with an empty text and number 0.
void FlowChartControllerC::SetLineEndCommand(int kind) {
  std::uint32_t line = 0;
  DONodeC* junction = nullptr;
  if (!LineEndTarget(&line, &junction)) return;
  std::string text;
  int number = 0;
  if (kind == kLineEndJump && !ChooseJump(line, text, number)) return;
  if (kind == kLineEndReturn && !ChooseReturn(line, number)) return;
  EditLineEnd(line, junction, kind, text, number);
}

void FlowChartControllerC::OnLineEndProperties() {
  if (selection_.size() != 1) return;
  // Read once, because SetLineEndCommand empties the selection. The two tests cannot both succeed.
  // An end of course has no properties and does nothing.
  const int kind = selection_[0]->GetKind();
  if (kind == kBoxReturn) SetLineEndCommand(kLineEndReturn);
  if (kind == kBoxJump) SetLineEndCommand(kLineEndJump);
}

// ---- Properties and conditions -----------------------------------------------------------------------

void FlowChartControllerC::OnEditProperties() {
  DFlowBoxManC* boxes = Boxes();
  // Without a current box the command means the screen group as a whole, so its own properties are
  // shown.
  if (current_ != nullptr && boxes != nullptr) {
    DOSuperC* box = current_;
    ClearSelection();
    boxes->EditPartProperties(box);
    if (window_ != nullptr) window_->InvalidatePending();
    UpdateScrollSizes();
  } else {
    document_.ShowFlowProperties(document_.GetObjectId());
  }
  ReHit();
}

void FlowChartControllerC::OnBranchConditions() {
  DFlowBoxManC* boxes = Boxes();
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  if (current_ == nullptr || boxes == nullptr || !document_.GetManagers(&lines, &items)) return;
  const DDSuperC* item = items->GetItem(current_->GetItemId());
  if (item == nullptr) return;
  // Conditions are allowed only off the arms. A line id other than 0 puts the item on an arm
  // outright.
  bool refused = item->GetLineId() != 0;
  if (!refused) {
    // The main line can itself be an arm, the one with destination 0. If the item just before is a
    // screen or branch whose branch data is not 0, this item is the first on that arm and is
    // refused. With branch 8 followed by screen 9, the conditions of 9 are refused because of 8.
    const DDBranchC* before = items->GetBranching(lines->GetMemberAt(0, item->GetId(), -1));
    refused = before != nullptr && IsBranchingKind(before->GetKind()) && before->GetBranchData() != 0;
  }
  if (refused) {
    ShowBox("選んだ画面は分岐線上にあるので分岐を設定することはできません。", MB_OK);
    SetSelection(false, {});
    return;
  }
  DOSuperC* box = current_;
  ClearSelection();
  if (boxes->EditBranchConditions(box) != 0 && window_ != nullptr) window_->InvalidatePending();
  UpdateScrollSizes();
  ReHit();
}

// ---- Start and end screens ---------------------------------------------------------------------------

namespace {

// The start or end screen of screen group `flow_id`, its page made ready and the screen opened
// through the view's command; "" when the page cannot be had.
std::string OpenStartEndPage(const std::string& flow_id, bool start, FlowViewWindowI* window) {
  const std::string page_id = FFileManagerC::MakeSpecialPageId(flow_id, start);
  // The page is prepared before the command that opens it. That command is sent, not posted, so
  // that the screen is open when the callers edit it. Without a window the id is still returned.
  if (page_id.empty() || !PrepareSpecialPage(nullptr, flow_id, start, false)) return "";
  if (window != nullptr) window->SendViewCommand(start ? kCommandOpenStartScreen : kCommandOpenEndScreen);
  return page_id;
}

}  // namespace

void FlowChartControllerC::OnStartEndBackground(bool start) {
  const std::string page_id = OpenStartEndPage(document_.GetObjectId(), start, window_);
  if (page_id.empty()) return;
  ContentDialogsI* dialogs = GetContentDialogs();
  if (dialogs == nullptr) return;
  BACKGROUND_INFO background;
  // Plain white is the starting value handed to the dialog.
  background.kind = 1;
  background.color = RGB(255, 255, 255);
  // A cancelled dialog ends here, so no view repaints or is marked as modified.
  if (!EditScreenBackground(*dialogs, document_.GetOwnerWindow(), page_id, background, true, true)) return;
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, UM_VIEW_REPAINT, 1);
  // The record holds the address of page_id, so both must live until the message has been handled.
  BROADCAST_RECORD record{UM_VIEW_SET_MODIFIED, AsWParam(page_id.c_str()), 0};
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, AsWParam(&record), 0);
}

void FlowChartControllerC::OnStartEndBgSound(bool start) {
  const std::string page_id = OpenStartEndPage(document_.GetObjectId(), start, window_);
  if (page_id.empty()) return;
  ContentDialogsI* dialogs = GetContentDialogs();
  if (dialogs == nullptr) return;
  // A sound changes nothing visible, so unlike the background it is followed by no repaint
  // message.
  if (!EditScreenBgSound(*dialogs, document_.GetOwnerWindow(), page_id)) return;
  BROADCAST_RECORD record{UM_VIEW_SET_MODIFIED, AsWParam(page_id.c_str()), 0};
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, AsWParam(&record), 0);
}

void FlowChartControllerC::OnDeleteStartEndScreen(bool start) {
  const std::string page_id = FFileManagerC::MakeSpecialPageId(document_.GetObjectId(), start);
  if (page_id.empty()) return;
  // The main window does the deleting. Here the flow is only marked as modified, provided the
  // document has a valid one.
  SendToMainWindow(UM_DELETE_OBJECT, AsWParam(page_id.c_str()));
  if (document_.IsFlowValid()) document_.GetFlow()->SetModified();
}

// ---- Messages ----------------------------------------------------------------------------------------

void FlowChartControllerC::OnObjectRenamed(const std::string& id, const std::string& title) {
  document_.RenameObject(id, title);
}

void FlowChartControllerC::OnReloadFlow() {
  document_.RebuildView();
  // The scroll ranges come from the size of the content, so they are worked out after the rebuild.
  UpdateScrollSizes();
}
