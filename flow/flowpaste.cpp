// Pasting flow parts from their text: the rows are read, turned into a temporary flow, and put in
// at the selected junction either part by part through the box manager or, when several parts
// would land on one branch arm, inside a new sub screen group.
#include <algorithm>

#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "formats/flowrows.h"
#include "flow/flowundo.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"

namespace {

using platform::ui::CurrentMessageUi;
using platform::ui::IDYES;
using platform::ui::MB_ICONINFORMATION;
using platform::ui::MB_OK;
using platform::ui::MB_YESNO;

const char kPasteCaption[] = "Veltrin";

// Shared by all charts and not owned here: whoever installs a copier keeps it alive until another,
// or null, replaces it.
FlowPartCopierI* g_part_copier = nullptr;

bool IsBranchingKind(int kind) { return kind == kFlowScreen || kind == kFlowBranch; }

// A screen or branch that carries conditions.
const DDBranchC* WithConditions(const DDSuperC* item) {
  // Narrower than AsBranching: a branching item of another kind, or one with an empty condition
  // list, gives null. The result points into the item itself, so it ends with the item.
  const DDBranchC* branching = AsBranching(item);
  if (branching == nullptr || !IsBranchingKind(branching->GetKind()) || branching->GetConditionCount() == 0) {
    return nullptr;
  }
  return branching;
}

bool RowHasWord(const PartRow& row, std::string_view word) {
  return std::any_of(row.begin(), row.end(), [&](const std::string& f) { return EqualsNoCaseMb(f, word); });
}

// A condition row as the paste takes it: 4 fields with "NULL" third or fourth, 5 with "NULL" fifth;
// an item it names must be an object id.
bool ConditionRowFits(const PartRow& row) {
  if (row.size() == 4) return row[2] == "NULL" || row[3] == "NULL";
  if (row.size() == 5) return row[4] == "NULL" && (row[2] == "NULL" || IsObjectIdForm(row[2]));
  return false;
}

// The count of a decision or branch row: a non-negative number, else -1.
int ConditionCount(const std::string& field) {
  // 0 is a valid count, so a branch without conditions passes and callers have to test for a
  // negative result.
  int count = 0;
  if (!ParseRowInt(TrimWhite(field), count) || count < 0) return -1;
  return count;
}

}  // namespace

// Returns the copier that was installed before, so a caller can put it back afterwards.
FlowPartCopierI* DFlowChartC::SetPartCopier(FlowPartCopierI* copier) {
  FlowPartCopierI* before = g_part_copier;
  g_part_copier = copier;
  return before;
}

FlowPartCopierI* DFlowChartC::GetPartCopier() { return g_part_copier; }

bool DFlowChartC::ParsePartsText(std::string_view text, PartRowList& rows) {
  bool substance = false;
  const bool read = ReadPartsRows(text, GetAppEnv().GetCourseTitle(""), rows, substance);
  // The flag is raised here but not lowered, so PasteParts clears it before each reading. Text
  // that reads well but yields no rows counts as a failure.
  if (substance) substance_copy_ = 1;
  return read && !rows.empty();
}

std::string DFlowChartC::BuildPartsText(const PartRowList& rows) { return BuildPartsFlowText(rows); }

DFlwObjC& DFlowChartC::GetPartsFlow() {
  if (!parts_flow_) parts_flow_ = std::make_unique<DFlwObjC>();
  return *parts_flow_;
}

bool DFlowChartC::LoadPartsFlow(const PartRowList& rows) {
  DFlwObjC& parts = GetPartsFlow();
  // The temporary flow is kept from paste to paste, so it must be emptied before the new text is
  // loaded.
  parts.Reset();
  parts.LoadFromText(BuildPartsText(rows));
  // The main line counts its start and end screens too, so three members mean one part and two
  // mean that nothing was read.
  return parts.LineMan().GetMemberCount(0) > 2;
}

// Judges what LoadPartsFlow left in the temporary flow, so that must have run first. One part
// alone on the main line is single, but a screen with conditions is not, because it brings arms
// with it.
bool DFlowChartC::IsSinglePart() {
  DFlwObjC& parts = GetPartsFlow();
  FlowIdList ids;
  parts.DataMan().GetItemIds(ids);
  for (std::uint32_t id : ids) {
    const int kind = parts.DataMan().GetItemKind(id);
    if (kind == kFlowBranch || kind == kFlowBranchable) return false;
    if (WithConditions(parts.DataMan().GetItem(id)) != nullptr) return false;
  }
  return parts.LineMan().GetLineCount() == 1 && parts.LineMan().GetMemberCount(0) <= 3;
}

// Settles where the pasted parts belong and whether they need a screen group of their own. A place
// returned with its defaults means a plain insertion at the junction; this also happens for a hit
// on the lower piece of a split junction.
FLOW_ARM_PLACE DFlowChartC::DecideArmInsertion(DONodeC* junction, bool single) {
  FLOW_ARM_PLACE place;
  DFlowBoxManC* boxes = GetBoxManager(0);
  std::uint32_t line = 0;
  int p = -1;
  if (boxes == nullptr || junction == nullptr || !IsFlowValid() || boxes->LocateJunction(junction, nullptr, &line, &p) == 0) {
    return place;
  }
  place.line = line;
  const bool rules = junction->IsUpperHit() || junction->GetSplit() == 0;
  if (rules && line != 0) {
    // An arm holds one part, so a filled arm gets a group that takes in the old part along with
    // the new ones. An empty arm takes a single part directly and needs a group for several.
    place.order = p == 0;
    if (lines_->GetMemberCount(line) > 0) {
      place.position = 0;
      place.newGroup = true;
    } else {
      place.newGroup = !single;
    }
    return place;
  }
  if (rules && line == 0) {
    // Junction p of the main line follows member p, so `at` is the item just above the junction
    // and `above` the one before that.
    const std::uint32_t at = lines_->GetMemberByPosition(0, p);
    const DDBranchC* branching = WithConditions(items_->GetItem(at));
    const DDBranchC* above = WithConditions(items_->GetItem(lines_->GetMemberByPosition(0, p - 1)));
    // Branch data 0 means that no item on the main line serves as the first arm yet, so the user
    // chooses between that arm and the place after the branch. Any answer but Yes leaves the
    // defaults.
    if (branching != nullptr && branching->GetBranchData() == 0) {
      const int answer = CurrentMessageUi().ShowBox(
          kPasteCaption,
          platform::text::Sjis("分岐の下に挿入しようとしています。\n挿入するパーツを分岐の枝に配置する場合は[はい]を押して下さい。\n"
                               "分岐の次に配置する場合は[いいえ]を押して下さい。"),
          MB_YESNO | MB_ICONINFORMATION, GetOwnerWindow());
      if (answer == IDYES) {
        place.firstArm = true;
        place.newGroup = !single;
      }
      return place;
    }
    // The first arm is already taken by the next item on the line. With start, S, X, end and S
    // branching, junction 1 gives position 2: X and the pasted parts will share a group.
    if (branching != nullptr) {
      place.position = p + 1;
      place.order = true;
      place.firstArm = true;
      place.newGroup = true;
      return place;
    }
    // The same arm met from its other side: in start, S, X, end, a hit on the upper piece of
    // junction 2 has X above it and S before that. The position is again 2, but `order` stays
    // unset because the junction now follows X.
    if (junction->IsUpperHit() && above != nullptr && above->GetBranchData() != 0) {
      place.position = p;
      place.firstArm = true;
      place.newGroup = true;
      return place;
    }
  }
  return place;
}

// Makes a new flow file, puts an item for it at the place, moves the part already there into it
// and adds the parts of the temporary flow. LoadPartsFlow must have filled that flow before.
bool DFlowChartC::CreateArmGroup(const FLOW_ARM_PLACE& place, int junction_position) {
  if (!IsFlowValid()) return false;
  const std::string id = GetAppEnv().NewObjectId(1);
  if (id.empty() || !CreateFlowFile(id)) return false;
  NoteObjectMade(id);
  FFileManagerC& cache = GetFileManager();
  auto group = cache.GetAs<DFlwObjC>(kFileKindFlow, id);
  if (!group) return false;
  DFlowLineManC& group_lines = group->LineMan();
  DFlowDataManC& group_items = group->DataMan();

  // 0 when the place names no position; the steps below then have no old part to move, record or
  // delete.
  const std::uint32_t existing =
      place.position >= 0 ? lines_->GetMemberAt(place.line, 0, place.position) : 0;
  if (const DDSuperC* old = items_->GetItem(existing)) {
    // The part already there moves into the new screen group, before its end screen.
    const std::uint32_t copy = group_items.CreateItem(old->GetKind(), 0);
    if (DDSuperC* made = group_items.GetItem(copy)) {
      made->SetName(old->GetName());
      made->SetTitle(old->GetTitle());
      const FlowShortIdList* main = group_lines.Members(0);
      group_lines.InsertMember(0, copy, main != nullptr && !main->empty() ? main->back() : 0);
    }
  }

  const std::uint32_t item = items_->CreateItem(kFlowSubFlow, place.line);
  if (item == 0) return false;
  // Before the part at the place; without one, on an arm at its end, on the main line before the
  // item one further than the junction.
  std::uint32_t before = existing;
  if (before == 0 && place.line == 0) before = lines_->GetMemberByPosition(0, junction_position + 1);
  lines_->InsertMember(place.line, item, before);
  // The line is asked whether the item really arrived. If not, the item is deleted again, so none
  // stays behind without a place on a line.
  if (lines_->IndexOfMember(place.line, item) < 0) {
    items_->DeleteItem(item);
    return false;
  }
  // Marks the owner of the first arm. For position p+1 the owner is the member at the junction.
  // For position p the new item has just taken that place, so the kind test finds no branch and
  // the owner keeps the data it had.
  if (place.line == 0) {
    if (DDBranchC* branching = items_->GetBranching(lines_->GetMemberByPosition(0, junction_position))) {
      if (IsBranchingKind(branching->GetKind()) && branching->GetConditionCount() > 0) {
        branching->SetBranchData(place.firstArm ? 1 : 0);
      }
    }
  }
  DDSuperC* made = items_->GetItem(item);
  made->SetName(id);
  made->SetTitle(id);
  // Both boxes are recorded while the old part still exists; it is deleted a few lines below.
  if (undo_) {
    undo_->RecordBox(*made);
    if (const DDSuperC* old = items_->GetItem(existing)) undo_->RecordBox(*old);
  }
  if (existing != 0) {
    // Returns that lead to the old part are turned to the new item first, while both ids are still
    // valid.
    flow_->MoveReturns(existing, item);
    flow_->DeleteItem(existing);
  }
  // `order` is true where the junction lies ahead of the part already there.
  group->InsertFlow(place.order, GetPartsFlow());
  group->SetModified();
  flow_->SetModified();
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  CurrentMessageUi().ShowBox(kPasteCaption,
                             platform::text::Sjis("分岐には１つの枝に２個以上のﾊﾟｰﾂを入れることができませんので、\n"
                                                  "新しい画面群を挿入し、この画面群に指定のﾊﾟｰﾂを挿入しました。"),
                             MB_OK, GetOwnerWindow());
  return true;
}

// Reads one part with its condition rows and inserts it. A decision starts with the screen's own
// row and has its count in the next one; a branch has its count in its first row. Every row is
// checked before the insertion, so a malformed block returns 0 with the flow unchanged.
std::uint32_t DFlowChartC::PasteBranchRows(DONodeC* junction, const PartRowList& rows, std::size_t at,
                                           bool decision, int branch_data, std::size_t& used) {
  used = 0;
  DFlowBoxManC* boxes = GetBoxManager(0);
  const std::size_t head = decision ? at + 1 : at;
  if (boxes == nullptr || head >= rows.size()) return 0;
  const PartRow& counted = rows[head];
  if (decision ? counted.size() != 2 : (counted.size() < 2 || counted.size() > 3)) return 0;
  const int count = ConditionCount(counted[1]);
  // The subtraction cannot wrap, since head is below the row count. With five rows and head 1,
  // three are left, so a count of 4 is refused before any row is read.
  if (count < 0 || rows.size() - (head + 1) < static_cast<std::size_t>(count)) return 0;
  ConditionCopyList copies;
  std::vector<std::string> untitled;
  for (int c = 0; c < count; ++c) {
    const PartRow& row = rows[head + 1 + static_cast<std::size_t>(c)];
    if (!ConditionRowFits(row)) return 0;
    CONDITION_COPY copy;
    const std::string& test = row[0];
    const std::size_t semicolon = test.find(';');
    // The first semicolon divides the test from what is executed: "a=1; b" gives "a=1" and " b".
    // Without one the whole field is the expression. The second half is not trimmed.
    copy.expression = TrimWhite(test.substr(0, semicolon));
    if (semicolon != std::string::npos) copy.execute = test.substr(semicolon + 1);
    copy.explanation = row[1];
    // A row of four fields names no item; "NULL" stands in both places, as it does in a row of
    // five without one.
    copy.item_name = row.size() == 5 ? row[2] : "NULL";
    copy.item_title = row.size() == 5 ? row[3] : "NULL";
    // The insertion takes an existing object only with a title: an empty one is put back after.
    if (copy.item_name != "NULL" && copy.item_title.empty()) {
      untitled.push_back(copy.item_name);
      copy.item_title = copy.item_name;
    }
    copies.push_back(std::move(copy));
  }
  std::string name;
  std::string title;
  int kind = kBoxBranch;
  if (decision) {
    kind = kBoxScreen;
    name = rows[at][0];
    title = rows[at][1];
  } else {
    // A branch row carries no id, so a new one is made. If none can be had, the name stays empty
    // and nothing is inserted.
    name = GetAppEnv().NewObjectId(2);
    if (counted.size() == 3) title = counted[2];
  }
  if (name.empty()) return 0;
  // The insertion takes an existing object only with a title; an empty one is put back after.
  const std::uint32_t id = boxes->InsertPart(kind, junction, junction->IsUpperHit() ? 0 : 1, name,
                                             title.empty() ? name : title, &copies, "", branch_data, 0);
  DDSuperC* item = items_ != nullptr ? items_->GetItem(id) : nullptr;
  if (item == nullptr) return 0;
  if (item->GetTitle() != title) item->SetTitle(title);
  if (!untitled.empty()) {
    // The first items of the arms (and the item that continues the first arm on the line).
    FlowIdList firsts;
    if (const DDBranchC* made = items_->GetBranching(id)) {
      for (const BRANCH_CONDITION& c : made->Conditions()) {
        // Destination 0 means that the arm continues on the owner's line, so its first item is the
        // member right after the owner; other arms have theirs at the start of their own line.
        firsts.push_back(c.destination != 0 ? lines_->GetMemberAt(c.destination, 0, 0)
                                            : lines_->GetMemberAt(made->GetLineId(), id, 1));
      }
    }
    for (std::uint32_t first : firsts) {
      DDSuperC* arm_item = items_->GetItem(first);
      if (arm_item == nullptr || arm_item->GetTitle() != arm_item->GetName()) continue;
      if (std::find(untitled.begin(), untitled.end(), arm_item->GetName()) != untitled.end()) arm_item->SetTitle("");
    }
  }
  if (undo_) undo_->RecordBox(*item);
  // A decision with two conditions uses four rows, a branch with two uses three. The result is at
  // least 1, so the caller's loop always moves on.
  used = (head - at) + 1 + static_cast<std::size_t>(count);
  return id;
}

// Inserts the rows one part after another, each at the junction after the part before it. The
// first row that does not fit ends the work; parts already inserted stay, and the result is true
// if there was at least one.
bool DFlowChartC::PasteRowByRow(DONodeC* junction, const PartRowList& rows, const FLOW_ARM_PLACE& place) {
  DFlowBoxManC* boxes = GetBoxManager(0);
  std::uint32_t line = 0;
  int index = -1;
  if (boxes == nullptr || boxes->LocateJunction(junction, nullptr, &line, &index) == 0) return false;
  FlowBoxViewI* view = boxes->GetView();
  bool pasted = false;
  int branch_data = place.firstArm ? 1 : 0;
  for (std::size_t r = 0; r < rows.size() && junction != nullptr;) {
    const PartRow& row = rows[r];
    const bool on_arm = line != 0;
    // Tested before the first letter is taken below, which needs a field that is not empty.
    if (row.empty() || row[0].empty()) break;
    // An arm takes no branch, so such a row ends the paste here, before the letters are looked at.
    if (on_arm && ((row.size() != 2 && row.size() != 4 && row.size() != 5) || RowHasWord(row, "Branch"))) break;
    std::uint32_t id = 0;
    std::size_t used = 0;
    const char letter = row[0][0];
    if (letter == 'B') {
      if (row.size() < 2 || row.size() > 3 || row[0] != "Branch") break;
      id = PasteBranchRows(junction, rows, r, false, branch_data, used);
    } else if (letter == 'd' || letter == 'C' || letter == 'f') {
      if (row.size() != 2 || !IsObjectIdForm(row[0])) break;
      // A screen's row is a decision when the next row starts with "Decision" in any case; the two
      // are then read together. On an arm this ends the paste, as a screen with conditions brings
      // arms of its own.
      const bool decision = letter == 'd' && r + 1 < rows.size() && !rows[r + 1].empty() &&
                            EqualsNoCaseMb(rows[r + 1][0], "Decision");
      if (decision) {
        if (on_arm) break;
        id = PasteBranchRows(junction, rows, r, true, branch_data, used);
      } else {
        const std::string& title = row[1];
        id = boxes->InsertPart(13, junction, junction->IsUpperHit() ? 0 : 1, row[0], title.empty() ? row[0] : title,
                               nullptr, "", branch_data, 0);
        if (DDSuperC* item = items_->GetItem(id)) {
          if (item->GetTitle() != title) item->SetTitle(title);
          if (undo_) undo_->RecordBox(*item);
        } else {
          id = 0;
        }
        used = 1;
      }
    } else {
      break;
    }
    if (id == 0) break;
    pasted = true;
    // Just the first part can take the first arm; the later ones follow on the line.
    branch_data = 0;
    r += used;
    // The next part goes right after this one, after its first arm's item when that continues on
    // the line.
    int step = 1;
    // In start, S, X, end with X as the first arm of S, a step of 1 would find X and put the next
    // part between S and its arm. A step of 2 finds the end screen, so the next part goes after X.
    if (const DDBranchC* made = WithConditions(items_->GetItem(id))) {
      if (made->GetBranchData() != 0) step = 2;
    }
    const std::uint32_t after = lines_->GetMemberAt(line, id, step);
    // The junction is looked up again by the item that follows it, because the insertion has
    // changed the row. If none is found the loop ends.
    junction = nullptr;
    const int count = boxes->GetRowJunctionCount(line);
    for (int j = 0; j < count; ++j) {
      DONodeC* candidate = boxes->GetJunction(line, j);
      if (candidate != nullptr && boxes->ItemAfterJunction(candidate) == after) {
        junction = candidate;
        break;
      }
    }
    // At the end of an arm no item follows, so there is no neighbour to search by.
    if (junction == nullptr && after == 0) junction = boxes->GetJunction(line, -1);
    if (junction != nullptr && view != nullptr) view->SelectBox(junction, true);
  }
  return pasted;
}

// Checks the target, reads the text, has the copier make new objects if the text calls for it, and
// then pastes by group or row by row. Exactly one junction must be selected; otherwise the user is
// told and nothing changes.
bool DFlowChartC::PasteParts(FlowBoxViewI* view, const std::vector<DOSuperC*>& selection, std::string_view text) {
  if (view == nullptr || text.empty()) return false;
  DFlowBoxManC* boxes = GetBoxManager(0);
  if (selection.size() != 1) {
    CurrentMessageUi().ShowBox(kPasteCaption,
                               platform::text::Sjis("貼り付ける場所(線)を先に指定してから貼り付けしてください"), MB_OK,
                               GetOwnerWindow());
    return false;
  }
  if (selection[0] == nullptr || selection[0]->GetKind() != kBoxNode) {
    CurrentMessageUi().ShowBox(kPasteCaption,
                               platform::text::Sjis("貼り付ける場所(ボックスではなく線)を指定してから貼り付けしてください"),
                               MB_OK, GetOwnerWindow());
    return false;
  }
  auto* junction = static_cast<DONodeC*>(selection[0]);
  substance_copy_ = 0;
  PartRowList rows;
  if (boxes == nullptr || !IsFlowValid() || !ParsePartsText(text, rows)) return false;
  std::uint32_t line = 0;
  int p = -1;
  if (boxes->LocateJunction(junction, nullptr, &line, &p) == 0) return false;
  // The copier gets the rows before the temporary flow is built from them, so that flow shows
  // whatever the copier has put into the rows. Without a copier such text cannot be pasted.
  if (substance_copy_ != 0 && (g_part_copier == nullptr || !g_part_copier->CopyWithFiles(*boxes, rows, 4, -1))) {
    return false;
  }
  if (!LoadPartsFlow(rows)) return false;
  // Must follow LoadPartsFlow, since IsSinglePart reads the temporary flow. The question to the
  // user, if there is one, is asked here, before the flow is changed.
  const FLOW_ARM_PLACE place = DecideArmInsertion(junction, IsSinglePart());
  if (undo_) {
    // The undo step is told before the paste whether a second flow takes part, because making the
    // group already records boxes.
    undo_->RecordOtherFlow(place.newGroup ? 1 : 0);
    if (place.newGroup) undo_->SetStepType(kUndoInsert);
  }
  bool pasted = false;
  if (place.newGroup) {
    pasted = CreateArmGroup(place, p);
    view->ClearSelection();
    // The group is put in through the line and item managers, past the box manager, so the boxes
    // must be built anew. The row by row way inserts through the box manager and needs no such
    // step.
    boxes->Rebuild(boxes->GetView(), boxes->GetCoord());
  } else {
    pasted = PasteRowByRow(junction, rows, place);
  }
  view->ClearSelection();
  if (substance_copy_ == 0) {
    GetProgramClipboard().SetText(AddSubstanceLine(text));
  }
  substance_copy_ = 0;
  // The course tree shows the parts of every screen group: the pasted ones join it (a move's
  // removal took its parts out already).
  if (pasted) SendToMainWindow(UM_REBUILD_COURSE_TREE);
  // Sent even if nothing was pasted, unlike the rebuilding of the course tree.
  SendToMainWindow(UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
  return pasted;
}
