#include "storage/filemanager.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/message.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The id class a kind needs, 0 for a kind the cache does not serve.
int RequiredIdClass(int kind) {
  switch (kind) {
    case kFileKindFlow: return 5;
    case kFileKindControl:
    case kFileKindPage:
    case kFileKindMessage: return 2;
    default: return 0;
  }
}

}  // namespace

void FFileManagerC::RegisterKind(int kind, Factory create, BeforeSave before_save) {
  for (KindEntry& entry : kinds_) {
    if (entry.kind == kind) {
      entry.create = std::move(create);
      entry.before_save = std::move(before_save);
      return;
    }
  }
  kinds_.push_back(KindEntry{kind, std::move(create), std::move(before_save)});
}

const FFileManagerC::KindEntry* FFileManagerC::FindKind(int kind) const {
  for (const KindEntry& entry : kinds_) {
    if (entry.kind == kind && entry.create) return &entry;
  }
  return nullptr;
}

std::shared_ptr<DFileAccC> FFileManagerC::Get(int kind, const std::string& id) {
  if (std::shared_ptr<DFileAccC> cached = Find(kind, id)) return cached;
  const int required = RequiredIdClass(kind);
  if (required == 0 || GetIdClass(id) != required) return nullptr;
  const KindEntry* entry = FindKind(kind);
  if (entry == nullptr) return nullptr;
  std::shared_ptr<DFileAccC> object(entry->create());
  if (!object || object->GetKind() != kind) return nullptr;
  object->SetCourse(course_);
  object->SetId(id);
  if (!object->Load()) return nullptr;
  index_[IndexKey(kind, NormalizeId(id))] = entries_.size();
  entries_.push_back(object);
  return object;
}

std::shared_ptr<DFileAccC> FFileManagerC::Find(int kind, const std::string& id) const {
  const int index = FindIndex(kind, id);
  return index < 0 ? nullptr : entries_[static_cast<size_t>(index)];
}

bool FFileManagerC::Contains(const std::shared_ptr<DFileAccC>& object) const { return IndexOf(object) >= 0; }

int FFileManagerC::FindIndex(int kind, const std::string& id) const {
  const auto found = index_.find(IndexKey(kind, NormalizeId(id)));
  return found == index_.end() ? -1 : static_cast<int>(found->second);
}

std::string FFileManagerC::IndexKey(int kind, const std::string& normalized_id) {
  // Ids never hold a NUL, so the kind after one cannot run into the id.
  std::string key = normalized_id;
  key.push_back('\0');
  key += std::to_string(kind);
  return key;
}

void FFileManagerC::RebuildIndex() {
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const DFileAccC& object = *entries_[i];
    index_[IndexKey(object.GetKind(), NormalizeId(object.GetId()))] = i;
  }
}

int FFileManagerC::IndexOf(const std::shared_ptr<DFileAccC>& object) const {
  if (!object) return -1;
  // The object's own key finds it at once when it is cached under it; a stray object, or one
  // whose id changed after it was cached, is looked for entry by entry.
  if (const auto found = index_.find(IndexKey(object->GetKind(), NormalizeId(object->GetId())));
      found != index_.end() && entries_[found->second] == object) {
    return static_cast<int>(found->second);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i] == object) return static_cast<int>(i);
  }
  return -1;
}

bool FFileManagerC::Save(const std::shared_ptr<DFileAccC>& object) {
  if (!object) return false;
  if (!Contains(object)) return true;
  return SaveObject(object);
}

bool FFileManagerC::SaveObject(const std::shared_ptr<DFileAccC>& object) {
  if (const KindEntry* kind = FindKind(object->GetKind()); kind != nullptr && kind->before_save) {
    // The hook gets its own copy of the function: it may register kinds.
    const BeforeSave hook = kind->before_save;
    hook(*this, *object);
  }
  if (!object->Save()) return false;
  // Some kinds leave their flag to the caller; once the file holds the object it is unmodified.
  object->ClearModified();
  return true;
}

bool FFileManagerC::SaveMatching(const std::function<bool(const DFileAccC&)>& wanted,
                                 std::vector<std::shared_ptr<DFileAccC>>* failed) {
  bool all_saved = true;
  std::unordered_set<const DFileAccC*> visited;  // the objects are held below, so no address repeats
  std::vector<std::shared_ptr<DFileAccC>> held;
  for (;;) {
    // Saving may add entries (and a hook could even remove some): work on a snapshot, then look
    // again for entries that were not visited yet.
    const std::vector<std::shared_ptr<DFileAccC>> snapshot = entries_;
    bool any_new = false;
    for (const std::shared_ptr<DFileAccC>& object : snapshot) {
      if (!visited.insert(object.get()).second) continue;
      any_new = true;
      held.push_back(object);
      if (!Contains(object) || !wanted(*object) || !object->IsModified()) continue;
      if (!SaveObject(object)) {
        all_saved = false;
        if (failed != nullptr) failed->push_back(object);
      }
    }
    if (!any_new) break;
  }
  return all_saved;
}

bool FFileManagerC::SaveId(const std::string& id) {
  const std::string key = NormalizeId(id);
  return SaveMatching([&](const DFileAccC& o) { return NormalizeId(o.GetId()) == key; }, nullptr);
}

bool FFileManagerC::SaveAll() {
  return SaveMatching([](const DFileAccC&) { return true; }, nullptr);
}

void FFileManagerC::RemoveMatching(const std::function<bool(const DFileAccC&)>& wanted,
                                   const std::vector<std::shared_ptr<DFileAccC>>& keep) {
  std::vector<std::shared_ptr<DFileAccC>> removed;  // freed after the array is consistent again
  std::vector<std::shared_ptr<DFileAccC>> left;
  for (std::shared_ptr<DFileAccC>& object : entries_) {
    const bool kept = std::find(keep.begin(), keep.end(), object) != keep.end();
    if (wanted(*object) && !kept) {
      removed.push_back(std::move(object));
    } else {
      left.push_back(std::move(object));
    }
  }
  entries_ = std::move(left);
  RebuildIndex();
  removed.clear();
  for (const std::shared_ptr<DFileAccC>& object : keep) {
    if (object->SaveFailureShown()) continue;
    const std::string shown = platform::fs::ToUserPath(object->GetFileName(true));
    ShowMessage("MID_FileAcc_cannotMake", &shown);
  }
}

bool FFileManagerC::CloseId(const std::string& id) {
  const std::string key = NormalizeId(id);
  const auto wanted = [&](const DFileAccC& o) { return NormalizeId(o.GetId()) == key; };
  std::vector<std::shared_ptr<DFileAccC>> failed;
  const bool saved = SaveMatching(wanted, &failed);
  RemoveMatching(wanted, failed);
  return saved;
}

bool FFileManagerC::SaveAndCloseAll() {
  const auto wanted = [](const DFileAccC&) { return true; };
  std::vector<std::shared_ptr<DFileAccC>> failed;
  const bool saved = SaveMatching(wanted, &failed);
  RemoveMatching(wanted, failed);
  return saved;
}

bool FFileManagerC::IsAnyModified() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const auto& o) { return o->IsModified(); });
}

// ---- Id tests -----------------------------------------------------------------------------------

std::string FFileManagerC::NormalizeId(const std::string& id) { return ToLowerMb(MidChars(id, 0, 8)); }

bool FFileManagerC::HasLetterDigitPrefix(const std::string& id, char letter) {
  if (id.size() < 2 || CharSizeAt(id, 0) != 1) return false;
  return EqualsNoCaseMb(id.substr(0, 1), std::string(1, letter)) && IsDigit(id[1]);
}

bool FFileManagerC::IsScreenId(const std::string& id) {
  return CountChars(id) == 8 && HasLetterDigitPrefix(id, 'd');
}

bool FFileManagerC::IsTitlePageId(const std::string& id) {
  return !id.empty() && (EqualsNoCaseMb(id, "TITLE") || HasLetterDigitPrefix(id, 't'));
}

bool FFileManagerC::IsEndingPageId(const std::string& id) {
  return !id.empty() && HasLetterDigitPrefix(id, 'e');
}

bool FFileManagerC::IsSPrefixId(const std::string& id) {
  if (id.empty()) return false;
  const std::string work = TrimWhite(ToUpperMb(id));
  return !IsTitlePageId(work) && !IsEndingPageId(work) && !work.empty() && work[0] == 'S';
}

int FFileManagerC::GetIdClass(std::string_view id) {
  if (id.empty()) return 7;
  // Most ids begin with their class letter: without white space, a title or ending page letter or
  // an "S" in front, the first letter decides, and the copies below are not needed.
  const char first = id[0];
  if (first >= 'A' && first <= 'z' && std::string_view("tTeEsS").find(first) == std::string_view::npos) {
    const int by_letter = IdClassOfFirstLetter(first);
    return by_letter != 0 ? by_letter : 7;
  }
  std::string work = TrimWhite(ToUpperMb(id));
  if (IsTitlePageId(work) || IsEndingPageId(work)) return 2;
  if (IsSPrefixId(std::string(id))) {
    // "S" and a run of digits in front of an id (a question-set screen) are not part of it.
    size_t i = 1;
    while (i < work.size() && IsDigit(work[i])) ++i;
    if (i < work.size()) work.erase(0, i);
  }
  if (work.empty()) return 7;
  switch (work[0]) {
    case 'D': return 2;
    case 'F': return 5;
    case 'C': return 6;
    default: return 7;
  }
}

std::string FFileManagerC::MakeSpecialPageId(const std::string& flow_id, bool title) {
  if (GetIdClass(flow_id) != 5) return "";
  // Class 5 ids begin with a single-byte "F" after trimming; the page's letter takes the place of
  // the id's first character. The id is built anew: GCC 12 at -O2 takes a replace in place for a
  // copy of a range onto itself (-Wrestrict).
  const size_t first = std::min(static_cast<size_t>(CharSizeAt(flow_id, 0)), flow_id.size());
  std::string id;
  id.reserve(flow_id.size() - first + 1);
  id.push_back(title ? 't' : 'e');
  id.append(flow_id, first);
  return id;
}

bool FFileManagerC::PageExists(const std::string& folder, const std::string& id) {
  if (id.empty()) return false;
  const std::string base = !folder.empty() ? GetPathFolder(folder) : CurrentCourseFolder(nullptr);
  if (base.empty()) return false;
  return platform::fs::IsDirectory(base + id) && platform::fs::PathExists(base + id + "\\text.html");
}

FFileManagerC& GetFileManager() {
  static FFileManagerC cache;
  return cache;
}
