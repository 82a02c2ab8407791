// The editing operations of the flow box manager: inserting, deleting, opening, renaming parts,
// their properties and branch conditions, the ends of arms and the context menu.
#include <cstdlib>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/flowdialogs.h"
#include "flowfile/flowlineman.h"
#include "flow/flowundo.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "flow/wmfimport.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"

namespace {

using namespace platform::ui;

const char kCaption[] = "Veltrin";

bool IsBranchingKind(int kind) { return kind == kFlowScreen || kind == kFlowBranch; }

// A screen or branch with conditions whose first arm took the next main-line item.
bool IsDecision(const DDSuperC* item) {
  // Zero branch data means the next main-line item is not an arm but the place where the arms come
  // back. SetLineEnd makes the same distinction.
  const DDBranchC* branching = AsBranching(item);
  return branching != nullptr && IsBranchingKind(item->GetKind()) && branching->GetConditionCount() > 0 &&
         branching->GetBranchData() != 0;
}

std::string NoAnswersText() {
  // Tells the user that the chosen screen has no answer fields, so it cannot carry a branch, and
  // that a branch part should be added directly below it. The text is converted to Shift-JIS for
  // the message box.
  return platform::text::Sjis(
      "選んだ画面には回答欄がありませんので、この画面に分岐を設定することはできません。\n"
      "直下に分岐ﾊﾟｰﾂを追加してそこに条件を設定してください。");
}

}  // namespace

// Box kinds that stand for no insertable part give kFlowNone, which InsertPart refuses.
int DFlowBoxManC::ItemKindOfBoxKind(int box_kind) {
  switch (box_kind) {
    case kBoxScreen: return kFlowScreen;
    case kBoxBranch: return kFlowBranch;
    case kBoxSubFlow: return kFlowSubFlow;
    case kBoxCourse: return kFlowCourse;
    default: return kFlowNone;
  }
}

int DFlowBoxManC::ItemKindOfIdPrefix(const std::string& id) {
  if (id.empty()) return kFlowNone;
  // The letters are case-sensitive, and only the first character is read: "f0000012" is a screen
  // group, while "F0000012" gives kFlowNone.
  switch (id[0]) {
    case 'B': return kFlowBranch;
    case 'C': return kFlowCourse;
    case 'd': return kFlowScreen;
    case 'f': return kFlowSubFlow;
    default: return kFlowNone;
  }
}

DFlowChartC* DFlowBoxManC::Chart() const { return dynamic_cast<DFlowChartC*>(document_); }

// The gate of the editing methods: it is null without a chart or a valid flow. Many callers use
// Lines() and Items() without a null test once this has succeeded.
DFlwObjC* DFlowBoxManC::ChartFlow() const {
  DFlowChartC* chart = Chart();
  if (chart == nullptr || !chart->IsFlowValid()) return nullptr;
  return chart->GetFlow();
}

void DFlowBoxManC::RebuildBoxes() { Rebuild(view_, coord_); }

void DFlowBoxManC::SendRebuildTree() const { SendToMainWindow(UM_REBUILD_COURSE_TREE); }

void DFlowBoxManC::CopyParentContent(const std::string& flow_id, bool save) const {
  std::string parent;
  // The main window writes the parent's id into `parent` through the pointer. The message must
  // therefore be sent and not posted: the string has to be alive and filled when the call returns.
  // An empty id means there is no parent to copy from.
  SendToMainWindow(UM_GET_PARENT_FLOW_ID, AsWParam(flow_id.c_str()), AsLParam(&parent));
  if (!parent.empty()) CopyFlowContent(GetFileManager(), flow_id, parent, save);
}

// ---- Deleting ----------------------------------------------------------------------------------

int DFlowBoxManC::DeletePart(DOSuperC* box) {
  const int kind = GetBoxKind(box);
  // Start, end, junction and line-end boxes are refused here; DeleteItemOfBox itself does not look
  // at the kind.
  if (kind != kBoxScreen && kind != kBoxBranch && kind != kBoxSubFlow && kind != kBoxCourse) return 0;
  return DeleteItemOfBox(box);
}

int DFlowBoxManC::DeleteItemOfBox(DOSuperC* box) {
  DFlwObjC* flow = ChartFlow();
  if (flow == nullptr || box == nullptr) return 0;
  // The item goes first, and a refusal leaves the box untouched. The box is then deselected before
  // it is detached, so the selection does not keep a box that has left the chart.
  if (flow->DeleteItem(box->GetItemId()) == 0) return 0;
  if (view_ != nullptr) view_->SelectBox(box, false);
  box->Detach();
  return 1;
}

// ---- Opening and properties --------------------------------------------------------------------

void DFlowBoxManC::OpenPart(DOSuperC* box) {
  DFlowDataManC* items = Items();
  if (box == nullptr || items == nullptr || view_ == nullptr) return;
  const std::string name = items->GetItemName(box->GetItemId());
  switch (GetBoxKind(box)) {
    case kBoxScreen: {
      view_->ClearSelection();
      // The selection is already cleared when a malformed name stops the opening. The temporary
      // object below is never loaded; it only turns the id into a file name.
      if (!IsObjectIdForm(name)) return;
      DHtmlObjC page;
      page.SetId(name);
      view_->OpenDocumentFile(page.GetFileName(true));
      break;
    }
    case kBoxSubFlow: {
      view_->ClearSelection();
      if (!IsObjectIdForm(name)) return;
      DFlwObjC flow;
      flow.SetId(name);
      view_->OpenDocumentFile(flow.GetFileName(true));
      break;
    }
    case kBoxBranch:
      // Posted, so the conditions are edited after the current message has been handled and not
      // from within it.
      view_->PostCommand(kCommandBranchConditions);
      break;
    case kBoxCourse: {
      // The number follows the letter: "C0000123" gives 123. Base 10 is stated so that leading
      // zeros are not read as octal. A name of fewer than two characters gives 0.
      const long number = name.size() > 1 ? std::strtol(name.c_str() + 1, nullptr, 10) : 0;
      PostToTarget(GetMainWindowTarget(), UM_OPEN_LINKED_COURSE, static_cast<std::uintptr_t>(number));
      break;
    }
    default:
      break;
  }
}

void DFlowBoxManC::EditPartProperties(DOSuperC* box) {
  DFlowChartC* chart = Chart();
  DFlowDataManC* items = Items();
  if (box == nullptr || chart == nullptr || items == nullptr) return;
  const std::string name = items->GetItemName(box->GetItemId());
  switch (GetBoxKind(box)) {
    case kBoxScreen: chart->EditScreenProperties(view_, name, 0, false, 0); break;
    case kBoxSubFlow: chart->ShowFlowProperties(name); break;
    case kBoxCourse: chart->ShowJumpCourseProperties(name); break;
    default: break;
  }
}

// Returns 1 only when the conditions changed. A branch part always goes to the dialog; a screen
// does so when it has answers or its control file cannot be had. A screen without answers can only
// get rid of conditions left from before.
int DFlowBoxManC::EditBranchConditions(DOSuperC* box) {
  DFlowChartC* chart = Chart();
  DFlwObjC* flow = ChartFlow();
  const int kind = GetBoxKind(box);
  if (flow == nullptr || (kind != kBoxScreen && kind != kBoxBranch)) return 0;
  DFlowLineManC* lines = Lines();
  DFlowDataManC* items = Items();
  DDBranchC* item = items->GetBranching(box->GetItemId());
  if (item == nullptr) return 0;
  auto control = kind == kBoxScreen ? GetFileManager().GetAs<DScnObjC>(kFileKindControl, item->GetName()) : nullptr;
  bool changed = false;
  if (!control || control->HasAnswers()) {
    changed = chart->EditConditions(view_, item) != 0;
  } else if (item->GetConditionCount() == 0) {
    CurrentMessageUi().ShowBox(kCaption, NoAnswersText(), MB_OK, chart->GetOwnerWindow());
    return 0;
  } else {
    // Adds that old conditions remain, asks whether to delete them, and warns that whatever the
    // destinations hold will be lost.
    const std::string question =
        NoAnswersText() +
        platform::text::Sjis("\n\n以前設定された分岐条件が残っています。削除しますか？\n※ 分岐先に情報があると消えてしまいます。");
    if (CurrentMessageUi().ShowBox(kCaption, question, MB_YESNO, chart->GetOwnerWindow()) != IDYES) return 0;
    // Counting down keeps the remaining indexes valid even if DeleteArm shortens the list.
    for (int n = item->GetConditionCount() - 1; n >= 0; --n) {
      const std::uint32_t destination = item->Conditions()[static_cast<std::size_t>(n)].destination;
      // Destination 0 marks a condition without a line of its own. It is passed as kNoLine,
      // because 0 as a line number is the main line.
      flow->DeleteArm(destination == 0 ? kNoLine : destination, item->GetId());
    }
    item->ClearConditions();
    changed = true;
  }
  if (changed) {
    items->MarkModified();
    SendRebuildTree();
  }
  if (view_ != nullptr) {
    view_->SelectBox(box, false);
    for (const BRANCH_CONDITION& condition : item->Conditions()) {
      if (condition.destination == 0) continue;
      FlowIdList members;
      lines->GetMembers(condition.destination, members);
      for (std::uint32_t member : members) {
        if (DOSuperC* member_box = FindBoxOfItem(member)) view_->SelectBox(member_box, false);
      }
    }
  }
  // Comes last because the code above still works with `box` and the member boxes, which belong to
  // the layout before the rebuild.
  if (changed) RebuildBoxes();
  return changed ? 1 : 0;
}

// ---- Renaming ----------------------------------------------------------------------------------

int DFlowBoxManC::RenamePart(DOSuperC* box) {
  DFlowChartC* chart = Chart();
  DFlwObjC* flow = ChartFlow();
  const int kind = GetBoxKind(box);
  if (flow == nullptr || (kind != kBoxScreen && kind != kBoxBranch && kind != kBoxSubFlow && kind != kBoxCourse)) {
    return 0;
  }
  DDSuperC* item = Items()->GetItem(box->GetItemId());
  if (item == nullptr) return 0;
  if (kind == kBoxScreen) {
    // Warns that renaming a screen saves the document; any answer but OK leaves everything as it
    // was.
    const int answer = CurrentMessageUi().ShowBox(
        kCaption, platform::text::Sjis("画面名の変更を行うとドキュメントが保存されます。\nよろしいですか？"),
        MB_OKCANCEL | MB_ICONINFORMATION, nullptr);
    if (answer != IDOK) return 0;
  }
  FlowDialogsI* dialogs = GetFlowDialogs();
  std::unique_ptr<DlgInputNameC> dialog = dialogs != nullptr ? dialogs->MakeInputName() : nullptr;
  if (!dialog) return 0;
  const std::string old_title = item->GetTitle();
  dialog->SetData(old_title);
  if (dialog->DoModal(chart->GetOwnerWindow()) != IDOK) return 0;
  const std::string new_title = dialog->GetData();
  // An unchanged title ends here, so neither the flow is marked nor an empty undo step made.
  if (new_title == old_title) return 0;
  item->SetTitle(new_title);
  box->SetLabel(item->TitleView());
  box->Invalidate();

  const std::string name = item->GetName();
  FFileManagerC& cache = GetFileManager();
  if (kind == kBoxScreen) {
    // Screens and screen groups carry the title in their own object as well as in the chart's
    // item, so both are set. The tree is told by object id, which is enough to find the nodes.
    auto page = cache.GetAs<DHtmlObjC>(kFileKindPage, name);
    if (!page) return 1;
    page->SetTitle(new_title);
    SendToMainWindow(UM_TREE_RENAME_OBJECT, AsWParam(name.c_str()), AsLParam(new_title.c_str()));
  } else if (kind == kBoxSubFlow) {
    auto sub = cache.GetAs<DFlwObjC>(kFileKindFlow, name);
    if (!sub) return 1;
    sub->SetTitle(new_title);
    SendToMainWindow(UM_TREE_RENAME_OBJECT, AsWParam(name.c_str()), AsLParam(new_title.c_str()));
  } else {
    // Branches and courses have their title only in this flow, so the flow is what must be marked
    // as modified.
    flow->SetModified();
    if (old_title.empty()) {
      // An untitled part shows a name of its kind in the tree, which no title matches.
      SendRebuildTree();
    } else {
      // The tree renames only the nodes that still carry the old title.
      const TREE_RENAME_GROUP group{chart->GetObjectId(), name, old_title};
      // The address of a local is passed, which works only because the message is handled before
      // the call returns.
      SendToMainWindow(UM_TREE_RENAME_SAME_NAMED, AsWParam(&group), AsLParam(new_title.c_str()));
    }
  }
  if (FlowUndoRecorderI* undo = chart->GetUndoRedo()) {
    undo->BeginStep(kUndoItemRename);
    undo->RecordItemRename(*item, old_title, new_title);
    undo->EndStep(true);
  }
  return 1;
}

// ---- Ends of arms ------------------------------------------------------------------------------

int DFlowBoxManC::SetLineEnd(std::uint32_t line, const std::string& text, int number, int kind) {
  DFlowLineManC* lines = Lines();
  DFlowDataManC* items = Items();
  if (ChartFlow() == nullptr || !lines->HasLine(line) || line == 0) return 0;
  const std::uint32_t owner_id = lines->GetLineOwner(line);
  const DDBranchC* owner = items->GetBranching(owner_id);
  if (owner == nullptr || !IsBranchingKind(owner->GetKind())) return 0;
  const std::int32_t old_return = lines->GetLineReturn(line);
  if (old_return > 0) {
    // A return is kept on both sides: the line names the item, and the item lists the line. The
    // old item must forget the line before a new return is set, or it would still count the arm as
    // coming back to it.
    if (DDSuperC* old_item = items->GetItem(static_cast<std::uint32_t>(old_return))) old_item->RemoveReturnLine(line);
  }
  const std::uint32_t owner_line = items->GetItemLine(owner_id);
  // The arms come back below the decision. In a line of owner, A, B, nonzero branch data makes A
  // the first arm, so the return is B, two places on; with zero it is A, one place on.
  const std::uint32_t rejoin = lines->GetMemberAt(owner_line, owner_id, owner->GetBranchData() != 0 ? 2 : 1);
  lines->SetLineReturn(line, static_cast<std::int32_t>(rejoin));
  if (DDSuperC* rejoin_item = items->GetItem(rejoin)) rejoin_item->AddReturnLine(line);
  lines->SetLineEnd(line, &text, number, static_cast<std::uint16_t>(kind));
  RebuildBoxes();
  return 1;
}

int DFlowBoxManC::CanConnectArm(std::uint32_t line, const DOSuperC* box) const {
  const DFlowLineManC* lines = Lines();
  const DFlowDataManC* items = Items();
  if (lines == nullptr || items == nullptr || box == nullptr) return 0;
  // Only junctions of the main line qualify; a negative result, for a box on no line, is refused
  // too.
  if (GetLineOfBox(box) != 0) return 0;
  std::uint16_t end_kind = 0;
  if (!lines->GetLineEnd(line, nullptr, nullptr, &end_kind)) return 0;
  // An arm with an end has no connection in force, so the tests for the junction's position and
  // for the same return do not apply.
  if (end_kind != kLineEndNone) return 1;
  const std::uint32_t after = ItemAfterJunction(box);
  if (after == 0) return 0;
  const DDSuperC* above = items->GetItem(lines->GetMemberAt(0, after, -1));
  // The item right below a decision is its first arm, and another arm may not come back there.
  if (IsDecision(above)) return 0;
  // Connecting to the item where the arm already returns would change nothing, so it is refused.
  return static_cast<std::int32_t>(after) != lines->GetLineReturn(line) ? 1 : 0;
}

int DFlowBoxManC::ConnectArm(std::uint32_t line, DOSuperC* box) {
  if (ChartFlow() == nullptr || !CanConnectArm(line, box)) return 0;
  DFlowLineManC* lines = Lines();
  DFlowDataManC* items = Items();
  const std::int32_t old_return = lines->GetLineReturn(line);
  if (old_return > 0) {
    if (DDSuperC* old_item = items->GetItem(static_cast<std::uint32_t>(old_return))) old_item->RemoveReturnLine(line);
  }
  const std::uint32_t after = ItemAfterJunction(box);
  lines->SetLineReturn(line, static_cast<std::int32_t>(after));
  if (DDSuperC* after_item = items->GetItem(after)) after_item->AddReturnLine(line);
  // A connected arm has no end of its own: text, number and kind are reset, so CanConnectArm next
  // time judges it by its return.
  lines->SetLineEnd(line, nullptr, -1, kLineEndNone);
  RebuildBoxes();
  return 1;
}

void DFlowBoxManC::MoveReturns(std::uint32_t from, std::uint32_t to) {
  if (DFlwObjC* flow = ChartFlow()) flow->MoveReturns(from, to);
}

// ---- Context menu ------------------------------------------------------------------------------

int DFlowBoxManC::ContextMenuIndex(const DOSuperC* box, bool* gray_property) const {
  if (gray_property != nullptr) *gray_property = false;
  // No box means the click hit the empty chart, which has its own menu.
  if (box == nullptr) return 6;
  switch (GetBoxKind(box)) {
    case kBoxSubFlow: return 0;
    case kBoxScreen: {
      const DFlowDataManC* items = Items();
      const DDBranchC* item = items ? AsBranching(items->GetItem(box->GetItemId())) : nullptr;
      return item != nullptr && item->GetConditionCount() > 0 ? 2 : 1;
    }
    case kBoxBranch: return 3;
    case kBoxNode: {
      const std::int64_t line = GetLineOfBox(box);
      // -2 is a junction on no line and -1 a kind without a menu. ShowContextMenu tells them
      // apart: the first makes it return -1, the second the box kind.
      if (line < 0) return -2;
      return line == 0 ? 4 : 5;
    }
    case kBoxStart: return 7;
    case kBoxEnd: return 8;
    case kBoxCourse: return 9;
    case kBoxReturn:
    case kBoxJump: return 10;
    case kBoxCourseEnd:
      if (gray_property != nullptr) *gray_property = true;
      return 11;
    default: return -1;
  }
}

int DFlowBoxManC::ShowContextMenu(DOSuperC* box, int x, int y) {
  bool gray = false;
  const int index = ContextMenuIndex(box, &gray);
  if (index == -2) return -1;
  if (index < 0) return GetBoxKind(box);
  return view_ != nullptr ? view_->TrackContextMenu(index, gray, x, y) : 0;
}

// ---- Inserting ---------------------------------------------------------------------------------

std::uint32_t DFlowBoxManC::InsertPart(int kind, DOSuperC* target, int move_returns, const std::string& text1,
                                      const std::string& text2, const ConditionCopyList* copies,
                                      const std::string& text3, int branch_data, std::uint8_t letter) {
  // Below 11, `kind` is a box kind. 11 and 12 are screen groups filled by the wizard or from a
  // picture folder. From 13 on, the part is an existing object whose id is `text1`, so that text
  // is required, and its first letter decides the item kind.
  if (kind < 0 || (kind >= 13 && text1.empty()) || target == nullptr) return 0;
  DFlwObjC* flow = ChartFlow();
  if (flow == nullptr) return 0;
  DFlowLineManC* lines = Lines();
  DFlowDataManC* items = Items();
  const int box_kind = kind == 11 || kind == 12 ? kBoxSubFlow : kind;
  const int item_kind = kind >= 13 ? ItemKindOfIdPrefix(text1) : ItemKindOfBoxKind(box_kind);
  if (item_kind == kFlowNone) return 0;

  // Where the part goes.
  const std::int64_t line_of_target = GetLineOfBox(target);
  if (line_of_target < 0) return 0;
  const std::uint32_t line = static_cast<std::uint32_t>(line_of_target);
  std::uint32_t place = 0;
  bool at_junction = false;
  bool upper_hit = false;
  bool click_above = false;
  int junction_index = -1;
  if (GetBoxKind(target) == kBoxNode) {
    at_junction = true;
    LocateJunction(target, nullptr, nullptr, &junction_index);
    place = ItemAfterJunction(target);
    upper_hit = static_cast<const DONodeC*>(target)->IsUpperHit();
    // Tells whether the new part goes ahead of the existing one if the two get wrapped. On an arm,
    // an item after the junction means the click was above it; on the main line, the lower half of
    // the junction means the same.
    click_above = line != 0 ? place != 0 : !upper_hit;
  } else {
    place = target->GetItemId();
    if (items->GetItem(place) == nullptr) return 0;
  }

  // An arm holds one part, and so does the main line right below a decision: a second part is
  // wrapped with the first into a new screen group.
  std::uint32_t existing = 0;
  const bool on_arm = line != 0 && IsBranchingKind(items->GetItemKind(lines->GetLineOwner(line)));
  if (on_arm) {
    // A branch part cannot stand on an arm, not even an empty one.
    if (item_kind == kFlowBranch) return 0;
    existing = lines->GetMemberAt(line, 0, 0);
  } else if (line == 0 && at_junction) {
    // For start, decision, A at places 0, 1, 2, the lower half of junction 1 and the upper half of
    // junction 2 both give m = 1, so both touch A. The first puts the new part before A, the
    // second after it. The upper half of junction 1 gives m = 0 and leads to an ordinary
    // insertion.
    const int m = upper_hit ? junction_index - 1 : junction_index;
    const FlowShortIdList* main = lines->Members(0);
    if (main != nullptr && m >= 0 && m < static_cast<int>(main->size())) {
      const std::uint32_t decision = (*main)[static_cast<std::size_t>(m)];
      if (IsDecision(items->GetItem(decision))) existing = lines->GetMemberAt(0, decision, 1);
    }
  }
  if (existing != 0) {
    PLANNED_PART old_part{items->GetItemKind(existing), items->GetItemName(existing), "",
                          items->GetItemTitle(existing)};
    PLANNED_PART new_part{item_kind, "", "", ""};
    if (kind >= 13) {
      new_part.id = text1;
      new_part.third = text2;
      // For a course that already exists, the stored values replace the title passed in `text2`.
      if (item_kind == kFlowCourse) GetAppEnv().GetSucceedValues(text1, &new_part.second, &new_part.third);
    } else if (item_kind == kFlowCourse) {
      new_part.second = text3;
      new_part.third = text2;
    }
    const bool existing_first = !click_above;
    PlannedPartList parts;
    if (existing_first) parts.push_back(old_part);
    parts.push_back(new_part);
    if (!existing_first) parts.push_back(old_part);
    const std::uint32_t group = WrapInScreenGroup(parts, line, place, true, !existing_first, existing);
    if (group == 0) return 0;
    SendRebuildTree();
    // The content is saved at once only when the part came with both id and title, that is, as a
    // copy of something existing.
    CopyParentContent(items->GetItemName(group), !text1.empty() && !text2.empty());
    if (view_ != nullptr) view_->ClearSelection();
    RebuildBoxes();
    // The group's box exists only after the rebuild, so the lookup cannot come earlier.
    DOSuperC* group_box = FindBoxOfItem(group);
    if (group_box != nullptr) OpenPart(group_box);
    // Explains afterwards that an arm cannot hold two or more parts, and that a new screen group
    // was inserted with the given parts inside.
    CurrentMessageUi().ShowBox(kCaption,
                               platform::text::Sjis("分岐には１つの枝に２個以上のﾊﾟｰﾂを入れることができませんので、\n"
                                                    "新しい画面群を挿入し、この画面群に指定のﾊﾟｰﾂを挿入しました。"),
                               MB_OK, nullptr);
    return group_box != nullptr ? group : 0;
  }

  // An ordinary insertion.
  const std::uint32_t id = items->CreateItem(item_kind, line);
  if (id == 0) return 0;
  lines->InsertMember(line, id, place);
  // Arms that came back at the item below now come back at the new part, so their path does not
  // skip it.
  if (move_returns != 0 && place != 0) MoveReturns(place, id);
  DDSuperC* item = items->GetItem(id);
  if (!text1.empty() && !text2.empty()) {
    item->SetName(text1);
    item->SetTitle(text2);
  } else {
    if (item_kind == kFlowCourse) item->SetTitle(text2);
    // The item must already be in its line here: on failure NewObjectForItem takes it out of the
    // line and deletes it, which leaves nothing to undo.
    if (!NewObjectForItem(item_kind, id, *lines, *items, text3)) return 0;
  }
  if (line == 0 && at_junction) {
    DDBranchC* before = items->GetBranching(lines->GetMemberAt(0, id, -1));
    if (before != nullptr && IsBranchingKind(before->GetKind()) && before->GetConditionCount() > 0) {
      // The caller decides whether the new part becomes the first arm of the item above (nonzero)
      // or the place where its arms come back (0).
      before->SetBranchData(branch_data);
    }
  }
  if (copies != nullptr && IsBranchingKind(item_kind)) ApplyConditionCopies(id, *copies);
  SendRebuildTree();
  const std::string name = items->GetItemName(id);
  if (item_kind == kFlowSubFlow) CopyParentContent(name, !text1.empty() && !text2.empty());
  if (kind == 11) {
    RunQuestionSetWizard(id);
    // A cancelled wizard deletes the item, so it is looked up again before the id is returned.
    if (items->GetItem(id) == nullptr) {
      if (view_ != nullptr) view_->ClearSelection();
      RebuildBoxes();
      return 0;
    }
  } else if (kind == 12) {
    MakePictureScreenGroup(id, text3, letter);
  }
  if (view_ != nullptr) view_->ClearSelection();
  RebuildBoxes();
  return id;
}

// Works in two passes. The first sets the conditions and makes the arms; the second puts parts
// into them through InsertPart. The rebuild between them is needed because InsertPart takes a
// junction box as its target, and new arms have none before it.
std::uint32_t DFlowBoxManC::ApplyConditionCopies(std::uint32_t id, const ConditionCopyList& copies) {
  DFlowLineManC* lines = Lines();
  DFlowDataManC* items = Items();
  DDBranchC* item = items->GetBranching(id);
  if (item == nullptr) return 0;
  const std::uint32_t rejoin = lines->GetMemberAt(item->GetLineId(), id, 1);
  for (std::size_t n = 0; n < copies.size(); ++n) {
    const CONDITION_COPY& copy = copies[n];
    item->SetCondition(copy.expression, copy.explanation, copy.execute, 0);
    // The first condition keeps destination 0 and continues on the main line, so three copies make
    // only two new arms.
    if (n == 0) continue;
    // The condition is searched for by the converted expression and not assumed to be at index n.
    const int index = item->FindConditionByExpression(RowSafeText(copy.expression));
    const std::uint32_t arm = lines->CreateLine(id);
    lines->SetLineReturn(arm, static_cast<std::int32_t>(rejoin));
    item->SetConditionDestination(index, arm);
    if (DDSuperC* rejoin_item = items->GetItem(rejoin)) rejoin_item->AddReturnLine(arm);
    SendRebuildTree();
  }
  if (view_ != nullptr) view_->ClearSelection();
  RebuildBoxes();
  for (const CONDITION_COPY& copy : copies) {
    // "NULL" as item name marks a condition whose arm stays empty.
    if (copy.item_name == "NULL") continue;
    // Fetched again in each round, since the InsertPart call of the round before works on the same
    // items.
    item = items->GetBranching(id);
    if (item == nullptr) break;
    const int index = item->FindConditionByExpression(RowSafeText(copy.expression));
    if (index < 0) continue;
    const std::uint32_t destination = item->Conditions()[static_cast<std::size_t>(index)].destination;
    DONodeC* junction = nullptr;
    if (destination == 0) {
      // The first condition's part goes into the junction right below the item on the main line.
      // When the item itself stands on an arm there is no such place, and the part is left out.
      if (item->GetLineId() != 0) continue;
      junction = GetJunction(0, lines->IndexOfMember(0, id));
    } else {
      junction = GetJunction(destination, 0);
    }
    if (junction == nullptr) continue;
    InsertPart(13, junction, destination != 0 ? 1 : 0, copy.item_name, copy.item_title, nullptr, "", 1, 0);
  }
  return id;
}

void DFlowBoxManC::RunQuestionSetWizard(std::uint32_t id) {
  DFlwObjC* flow = ChartFlow();
  DFlowDataManC* items = Items();
  const std::string flow_id = items->GetItemName(id);
  FFileManagerC& cache = GetFileManager();
  // The screen group whose values the wizard starts from: up the chain of enclosing screen groups.
  std::string current = flow_id;
  // Climbs until an S-prefix id is reached, or until the parent is no flow or the flow itself. The
  // limit of 1000 ends the walk if the parents form a loop.
  for (int guard = 0; guard < 1000 && !FFileManagerC::IsSPrefixId(current); ++guard) {
    std::string parent;
    SendToMainWindow(UM_GET_PARENT_FLOW_ID, AsWParam(current.c_str()), AsLParam(&parent));
    if (FFileManagerC::GetIdClass(parent) != 5 || EqualsNoCaseMb(parent, current)) break;
    current = parent;
  }
  bool done = false;
  auto reached = cache.GetAs<DFlwObjC>(kFileKindFlow, current);
  FlowDialogsI* dialogs = GetFlowDialogs();
  if (reached && dialogs != nullptr) {
    QUESTION_SET_INPUT values;
    values.folder = GetPathFolder(reached->GetFileName(true));
    reached->GetGoals(values.goals, values.categories);
    reached->GetLabelLists(values.a_labels, values.b_labels);
    done = dialogs->RunQuestionSetWizard(flow_id, values);
    auto made = done ? cache.GetAs<DFlwObjC>(kFileKindFlow, flow_id) : nullptr;
    if (made) {
      made->SetMethod(3);
      made->SetGoals(values.goals, values.categories);
      made->SetLabelLists(values.a_labels, values.b_labels);
      items->GetItem(id)->SetTitle(made->GetTitle());
      SendRebuildTree();
      SendToMainWindow(UM_PROPAGATE_FLOW_GOALS, AsWParam(flow_id.c_str()));
      std::string parent;
      SendToMainWindow(UM_GET_PARENT_FLOW_ID, AsWParam(flow_id.c_str()), AsLParam(&parent));
    } else {
      // A wizard that finished but left no loadable flow counts as cancelled, so the removal below
      // still runs.
      done = false;
    }
  }
  if (!done) {
    // The box is found through the item's id, so the search comes before the item is deleted.
    DOSuperC* box = FindBoxOfItem(id);
    flow->DeleteItem(id);
    if (box != nullptr) box->Detach();
    // The empty flow file made for the item goes with it: nothing else names it, and it would
    // hold its id for good.
    if (IsObjectIdForm(flow_id)) {
      DFlwObjC made;
      made.SetId(flow_id);
      const std::string path = made.GetFileName(true);
      // The cache lets go of the flow before its file is removed, so it does not hold an object
      // whose file is gone.
      cache.CloseId(flow_id);
      if (!path.empty() && FileExists(path)) platform::fs::RemoveFile(path);
    }
  }
}

void DFlowBoxManC::MakePictureScreenGroup(std::uint32_t id, const std::string& folder, std::uint8_t letter) {
  DFlowDataManC* items = Items();
  const std::string flow_id = items->GetItemName(id);
  const std::string path = RemoveTrailingSeparator(folder);
  const std::string title = GetPathFileName(path, false);
  FFileManagerC& cache = GetFileManager();
  if (auto made = cache.GetAs<DFlwObjC>(kFileKindFlow, flow_id)) made->SetTitle(title);
  items->GetItem(id)->SetTitle(title);
  // `letter` is an offset from 'A': 0 passes 'A', 2 passes 'C'.
  ImportWmfScreens(cache, flow_id, path, static_cast<char>('A' + letter));
  SendRebuildTree();
}
