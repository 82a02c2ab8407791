#include "flow/partcopier.h"

#include <algorithm>

#include "core/appenv.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace {

bool IsRowWord(const std::string& cell) {
  for (const char* word : {"Decision", "Branch", "Start", "End"}) {
    if (EqualsNoCaseMb(cell, word)) return true;
  }
  return false;
}

// Where the object id of a row stands: the first cell of a two-cell row that names an object,
// the third of a condition row with a first item; -1 when the row names no object.
int IdCellOf(const PartRow& row) {
  if (row.size() == 2 && !IsRowWord(row[0])) return 0;
  if (row.size() == 5 && row[2] != "NULL") return 2;
  return -1;
}

// The new-id kind of an object class: screen 0, screen group 1, course jump 3; -1 otherwise.
int NewIdKindOfClass(int object_class) {
  switch (object_class) {
    case 2: return 0;
    case 5: return 1;
    case 6: return 3;
    default: return -1;
  }
}

}  // namespace

void PartCopier::AddId(const std::string& id) {
  if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) ids_.push_back(id);
}

std::string PartCopier::NewIdOf(const std::string& old_id) const {
  for (const auto& [from, to] : pairs_) {
    if (from == old_id) return to;
  }
  return std::string();
}

bool PartCopier::CopyWithFiles(DFlowBoxManC& boxes, PartRowList& rows, int source_kind, int subfolder) {
  pairs_.clear();
  ids_.clear();
  // Every id must be one that can name a file before anything is copied.
  for (const PartRow& row : rows) {
    const int cell = IdCellOf(row);
    if (cell >= 0 && !IsObjectIdForm(row[static_cast<std::size_t>(cell)])) return false;
  }
  SendToMainWindow(UM_SAVE_ALL);
  for (const PartRow& row : rows) {
    const int cell = IdCellOf(row);
    if (cell >= 0) AddId(row[static_cast<std::size_t>(cell)]);
  }

  // Screen groups bring every object their items refer to, nested screen groups included.
  const std::string folder = DFlowBoxManC::LibraryFolder(source_kind, subfolder);
  for (std::size_t n = 0; n < ids_.size(); ++n) {
    const std::string id = ids_[n];
    if (FFileManagerC::GetIdClass(id) != 5 || folder.empty()) continue;
    DFlwObjC flow;
    flow.SetFullPath(folder + RelativeFileName(kFileKindFlow, id));
    if (!flow.Load()) continue;
    // The names of its screens, sub screen groups and course jumps, from the read model.
    StringList names;
    flow.GetReferencedNames(names);
    for (const std::string& name : names) {
      // A name that cannot be a file's is left where it is.
      if (IsObjectIdForm(name)) AddId(name);
    }
  }

  for (const std::string& id : ids_) {
    const int kind = NewIdKindOfClass(FFileManagerC::GetIdClass(id));
    if (kind < 0) return false;
    const std::string new_id = GetAppEnv().NewObjectId(kind);
    if (new_id.empty()) return false;
    pairs_.emplace_back(id, new_id);
    if (DFlowBoxManC::CopyObjectFiles(id, new_id, source_kind, subfolder) != 1) return false;
    // A copy is made by this edit: a discard of the flowchart's changes takes its files again.
    boxes.NoteObjectMade(new_id);
  }

  // The copied screen groups name the copies of their screens and screen groups.
  FFileManagerC& cache = GetFileManager();
  for (const auto& [old_id, new_id] : pairs_) {
    if (FFileManagerC::GetIdClass(new_id) != 5) continue;
    auto copy = cache.GetAs<DFlwObjC>(kFileKindFlow, new_id);
    if (!copy) return false;
    FlowIdList items;
    copy->DataMan().GetItemIds(items);
    for (std::uint32_t item : items) {
      DDSuperC* made = copy->DataMan().GetItem(item);
      if (made == nullptr || (made->GetKind() != kFlowScreen && made->GetKind() != kFlowSubFlow)) continue;
      const std::string renamed = NewIdOf(made->GetName());
      if (renamed.empty()) break;
      made->SetName(renamed);
    }
    copy->SetModified();
    if (!cache.Save(copy)) return false;
  }

  for (PartRow& row : rows) {
    const int cell = IdCellOf(row);
    if (cell < 0) continue;
    const std::string renamed = NewIdOf(row[static_cast<std::size_t>(cell)]);
    if (renamed.empty()) return false;
    row[static_cast<std::size_t>(cell)] = renamed;
  }
  return true;
}
