// New objects for new flow items, the wrap of parts into a new screen group, and the copies of a
// screen's or screen group's files under a new id, from this course or from a library folder.
#include <cctype>

#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flowfile/flowlineman.h"
#include "flow/flowundo.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "markup/screenfiles/screenupkeep.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace {

// The object class of a new id for an item kind; -1 for kinds without objects.
int ObjectClassOfItemKind(int item_kind) {
  // These numbers are what NewObjectId takes. They differ from the classes GetIdClass returns: a
  // screen is 0 here and 2 there, a screen group 1 here and 5 there.
  switch (item_kind) {
    case kFlowScreen: return 0;
    case kFlowSubFlow: return 1;
    case kFlowBranch: return 2;
    case kFlowCourse: return 3;
    default: return -1;
  }
}

bool CanBePlanned(int item_kind) {
  return item_kind == kFlowScreen || item_kind == kFlowBranch || item_kind == kFlowSubFlow ||
         item_kind == kFlowCourse;
}

}  // namespace

// The result ends in a separator, so callers append names directly; an empty path stays empty for
// them to test. Kinds 4 and 6 have no subfolders. For another kind, subfolder 1 gives
// "<path>\flow\" and 0 gives "<path>\screen\".
std::string DFlowBoxManC::LibraryFolder(int source_kind, int subfolder) {
  std::string base = AddTrailingSeparator(GetAppEnv().GetPath(source_kind));
  if (base.empty()) return base;
  if (source_kind != 4 && source_kind != 6) base += subfolder == 1 ? "flow\\" : "screen\\";
  return base;
}

namespace {

// Copies the files that the page links to by paths beginning with "..": each one that lies
// inside `source_base` goes to the same place relative to `course`, unless a file is there.
void CopyLinkedFiles(const std::string& source_folder, const std::string& source_base, const std::string& course) {
  DHtmlObjC page;
  page.SetFullPath(source_folder + "text.html");
  if (!page.Load()) return;
  StringList files;
  page.ListLinkedFiles(files);
  const std::string base = NormalizePath(source_base);
  for (const std::string& file : files) {
    const std::string relative = SlashToBackslash(file);
    // Links that stay in the page's own folder are left out, because CopyScreenFiles copies that
    // folder as a whole.
    if (relative.compare(0, 2, "..") != 0) continue;
    // Resolved in full, without the working folder: a link may not leave the library's folder,
    // and its copy may not leave the course.
    const std::string source = NormalizePath(source_folder + relative);
    // With base "C:\lib\screen" and page folder "d0000001", the link "../img/a.gif" resolves to
    // "C:\lib\screen\img\a.gif", and the part after the base is appended to the course path. The
    // size test rejects a link to the base itself, which would leave nothing to append.
    if (!IsPathInsideFolder(source, base) || source.size() <= base.size()) continue;
    const std::string target = NormalizePath(course + source.substr(base.size()));
    if (!IsPathInsideFolder(target, course)) continue;
    if (FileExists(target)) continue;
    if (!CreateFolderPath(target, false)) continue;
    CopyFileSafe(source, target);
  }
}

}  // namespace

// One letter and seven digits: "d0000012" passes, "d000012" does not. Which letter it is goes
// unchecked here. The copy functions test this before they build paths, and CopyFlowFiles depends
// on it when it cuts out seven digits. The casts matter because isalpha and isdigit are undefined
// for negative char values.
bool IsObjectIdForm(const std::string& id) {
  if (id.size() != 8 || !std::isalpha(static_cast<unsigned char>(id[0]))) return false;
  for (std::size_t i = 1; i < id.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

// False means no usable id was obtained and the item is already gone from its line and from
// `items`, so the caller must drop its pointer to it. Kinds without objects and unknown ids give
// true. Failed file creation also gives true; it only skips the NoteObjectMade call.
bool DFlowBoxManC::NewObjectForItem(int item_kind, std::uint32_t id, DFlowLineManC& lines, DFlowDataManC& items,
                                    const std::string& text) {
  const int object_class = ObjectClassOfItemKind(item_kind);
  DDSuperC* item = items.GetItem(id);
  if (object_class < 0 || item == nullptr) return true;
  const std::string object_id = GetAppEnv().NewObjectId(object_class);
  if (!IsObjectIdForm(object_id)) {
    // The line is looked up and the member removed before the item is deleted, so that no line
    // keeps an id without an item.
    const std::uint32_t line = lines.FindLineOfItem(id);
    if (line != kNoLine) lines.RemoveMember(line, id);
    items.DeleteItem(id);
    return false;
  }
  item->SetName(object_id);
  // A course has no file here: its text is stored under the new id, and the title set by the
  // caller stays. Screens and screen groups get their id as title, replacing one set earlier.
  if (item_kind == kFlowCourse) {
    GetAppEnv().SetSucceedValue1(object_id, text);
  } else if (item_kind == kFlowScreen || item_kind == kFlowSubFlow) {
    item->SetTitle(object_id);
  }
  if (CreateObjectFiles(item_kind, *item) &&
      (item_kind == kFlowScreen || item_kind == kFlowSubFlow || item_kind == kFlowCourse)) {
    NoteObjectMade(object_id);
  }
  return true;
}

void DFlowBoxManC::NoteObjectMade(const std::string& id) const {
  if (DFlowChartC* chart = Chart()) chart->NoteObjectMade(id);
}

bool DFlowBoxManC::CreateObjectFiles(int item_kind, const DDSuperC& item) {
  const std::string name = item.GetName();
  if (item_kind == kFlowScreen) {
    if (!IsObjectIdForm(name)) return false;
    // Both results are stored first, so the control file is still attempted when the page fails; a
    // single && expression would skip it.
    const bool page = WritePageSkeleton(name);
    const bool control = CreateScreenControlFile(name);
    return page && control;
  }
  if (item_kind == kFlowSubFlow) return IsObjectIdForm(name) && CreateFlowFile(name);
  return true;
}

// Returns the id of the group's item in the chart, or 0. The group's file is made, filled and
// saved before the chart's lines are touched, so a failure up to then only has to delete the
// group's item. With `move`, `existing` must be the first or last entry of `parts`, as
// `existing_last` says.
std::uint32_t DFlowBoxManC::WrapInScreenGroup(const PlannedPartList& parts, std::uint32_t line, std::uint32_t place,
                                             bool move, bool existing_last, std::uint32_t existing) {
  DFlwObjC* flow = ChartFlow();
  if (flow == nullptr || parts.empty()) return 0;
  DFlowLineManC* lines = Lines();
  DFlowDataManC* items = Items();
  std::vector<int> kinds;
  for (const PLANNED_PART& part : parts) {
    // A part that cannot stand in a screen group fails the wrap before any file is written.
    if (!CanBePlanned(part.kind)) return 0;
    kinds.push_back(part.kind);
  }
  const std::string group_id = GetAppEnv().NewObjectId(1);
  if (!IsObjectIdForm(group_id)) return 0;
  // The new file gets its items from `kinds`, in the order of `parts`; the walk below pairs them
  // up again by position.
  if (!CreateFlowFile(group_id, nullptr, &kinds)) return 0;
  NoteObjectMade(group_id);

  const std::uint32_t group = items->CreateItem(kFlowSubFlow, line);
  if (group == 0) return 0;
  items->GetItem(group)->SetName(group_id);
  items->GetItem(group)->SetTitle(group_id);
  items->MarkModified();

  FFileManagerC& cache = GetFileManager();
  auto made = cache.GetAs<DFlwObjC>(kFileKindFlow, group_id);
  bool walked = made != nullptr;
  if (made) {
    DFlowLineManC& new_lines = made->LineMan();
    DFlowDataManC& new_items = made->DataMan();
    FlowIdList members;
    new_lines.GetMembers(0, members);
    std::size_t k = 0;
    for (std::uint32_t member : members) {
      const int kind = new_items.GetItemKind(member);
      // Start and end items have no planned part, so they must not advance k. For start, screen,
      // branch, end and two parts, the screen takes parts[0] and the branch parts[1].
      if (kind == kFlowStart || kind == kFlowEnd) continue;
      if (k >= parts.size() || kind == kFlowNone) {
        walked = false;
        break;
      }
      const PLANNED_PART& part = parts[k];
      DDSuperC* item = new_items.GetItem(member);
      // Tested before k advances. With two parts, `existing_last` selects k = 1, otherwise k = 0.
      // The moved part keeps its object: the name and title come from the chart's item and no new
      // id is drawn.
      const bool moved_here = move && existing != 0 && (existing_last ? k + 1 == parts.size() : k == 0);
      ++k;
      if (moved_here) {
        item->SetName(items->GetItemName(existing));
        item->SetTitle(items->GetItemTitle(existing));
      } else if (!part.id.empty()) {
        item->SetName(part.id);
        if (!part.third.empty()) item->SetTitle(part.third);
      } else {
        if (!part.third.empty()) item->SetTitle(part.third);
        // The new group's own lines and items are passed, so a failure removes the member from the
        // group and not from the chart.
        if (!NewObjectForItem(kind, member, new_lines, new_items, part.second)) {
          walked = false;
          break;
        }
      }
    }
    if (walked) walked = cache.Save(made);
  }
  if (!walked) {
    items->DeleteItem(group);
    return 0;
  }

  std::uint32_t before = place;
  // On an arm the group goes ahead of the arm's first member, whatever `place` says; on the main
  // line it goes ahead of the item it replaces.
  if (line != 0) {
    const std::uint32_t first = lines->GetMemberAt(line, 0, 0);
    if (first != 0) before = first;
  } else if (existing != 0) {
    before = existing;
  }
  lines->InsertMember(line, group, before);
  if (line == 0) {
    DDBranchC* above = items->GetBranching(lines->GetMemberAt(0, group, -1));
    if (above != nullptr && (above->GetKind() == kFlowScreen || above->GetKind() == kFlowBranch) &&
        above->GetConditionCount() > 0) {
      // Nonzero branch data marks the next main-line item as the first arm of the decision above,
      // a role the group now takes over.
      above->SetBranchData(1);
    }
  }
  items->MarkModified();

  FlowUndoRecorderI* undo = Chart()->GetUndoRedo();
  // Both boxes are recorded while their items still exist; the moved one is deleted a few lines
  // below.
  if (undo != nullptr) undo->RecordBox(*items->GetItem(group));
  if (move && existing != 0 && items->GetItem(existing) != nullptr) {
    if (undo != nullptr) undo->RecordBox(*items->GetItem(existing));
    // Arms that came back at the moved item come back at the screen group that took it.
    flow->MoveReturns(existing, group);
    const std::uint32_t existing_line = lines->FindLineOfItem(existing);
    if (existing_line != kNoLine) lines->RemoveMember(existing_line, existing);
    items->DeleteItem(existing);
  }
  return group;
}

int DFlowBoxManC::CopyObjectFiles(const std::string& source, const std::string& target, int source_kind,
                                  int subfolder) {
  if (!IsObjectIdForm(source) || !IsObjectIdForm(target)) return 0;
  const int object_class = FFileManagerC::GetIdClass(source);
  if (object_class != FFileManagerC::GetIdClass(target)) return 0;
  switch (object_class) {
    case 2:
      return CopyScreenFiles(source, target, source_kind, subfolder);
    case 5: {
      FFileManagerC& cache = GetFileManager();
      // The copy reads the file on disk, so a cached flow is saved first; otherwise its unsaved
      // edits would be missing from the copy.
      if (auto cached = cache.Find(kFileKindFlow, source)) cache.Save(cached);
      return CopyFlowFiles(source, target, source_kind, subfolder);
    }
    case 6:
      return GetAppEnv().CopySucceedEntry(source, target) ? 1 : 0;
    default:
      return 0;
  }
}

int DFlowBoxManC::CopyScreenFiles(const std::string& source, const std::string& target, int source_kind,
                                  int subfolder) {
  if (!IsObjectIdForm(source) || !IsObjectIdForm(target)) return 0;
  // Only pages have folders to copy; nothing is made for a source that is not there.
  if (FFileManagerC::GetIdClass(source) != 2 || FFileManagerC::GetIdClass(target) != 2) return 0;
  const std::string base = LibraryFolder(source_kind, subfolder);
  const std::string course = GetAppEnv().GetPath(4);
  if (base.empty() || course.empty()) return 0;
  const std::string source_folder = base + source + "\\";
  if (!FolderExists(source_folder)) return 0;
  DHtmlObjC target_page;
  target_page.SetId(target);
  const std::string target_folder = GetPathFolder(target_page.GetFileName(true));
  if (target_folder.empty()) return 0;
  // Within the course the files behind ".." links are already in place, so only a copy from
  // another folder has to fetch them.
  if (!EqualsNoCaseMb(base, course)) {
    CopyLinkedFiles(source_folder, base, course);
  }
  return CopyFolderTree(source_folder + "*.*", target_folder, nullptr, 0, nullptr, false) ? 1 : 0;
}

int DFlowBoxManC::CopyFlowFiles(const std::string& source, const std::string& target, int source_kind,
                                int subfolder) {
  if (!IsObjectIdForm(source) || !IsObjectIdForm(target)) return 0;
  if (FFileManagerC::GetIdClass(source) != 5 || FFileManagerC::GetIdClass(target) != 5) return 0;
  const std::string course = GetAppEnv().GetPath(4);
  const std::string base = source_kind == 4 ? course : LibraryFolder(source_kind, subfolder);
  if (base.empty() || course.empty()) return 0;
  const std::string source_file = base + RelativeFileName(kFileKindFlow, source);
  const std::string target_file = course + RelativeFileName(kFileKindFlow, target);
  if (!CopyFileSafe(source_file, target_file)) return 0;
  // The flow "f0000012" gives "0000012", which names its companion folders "t0000012" and
  // "e0000012". A folder without text.html is skipped, and the result is 1 once the flow file
  // itself is copied.
  const std::string source_digits = GetPathFileName(source_file, false).substr(1, 7);
  const std::string target_digits = GetPathFileName(target_file, false).substr(1, 7);
  for (const char* letter : {"t", "e"}) {
    const std::string from = base + letter + source_digits + "\\";
    if (!FileExists(from + "text.html")) continue;
    CopyFolderTree(from + "*.*", course + letter + target_digits + "\\", nullptr, 0, nullptr, false);
  }
  return 1;
}
