#include "storage/materialman.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "core/inifile.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "storage/filemanager.h"

namespace {

constexpr const char* kSucceedSection = "succeed";
constexpr const char* kItemCountKey = "ITEMCOUNT";
constexpr int kLastCourseNumber = 9999999;
constexpr int kLastObjectIdNumber = 100000000;
constexpr int kIdNumberLimit = 10000000;  // branch and course-jump numbers stay below it

std::string FormatNumbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// The number of a course-jump key "C" + 7 digits (either case of "C"); -1 for any other key.
int SucceedKeyNumber(const std::string& key) {
  if (key.size() != 8 || (key[0] != 'C' && key[0] != 'c')) return -1;
  int n = 0;
  for (size_t i = 1; i < 8; ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

// The leading integer of a value, as the profile readers take it: blanks, one sign, digits.
int LeadingInt(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = std::min<long long>(n * 10 + (value[i] - '0'), 0x7FFFFFFF);
  }
  return static_cast<int>(negative ? -n : n);
}

}  // namespace

bool ReadSucceedSection(const std::string& cap_path, std::vector<SUCCEED_INFO>& entries) {
  entries.clear();
  IniFile file;
  if (!file.Load(cap_path)) return false;
  std::string count_text;
  file.Get(kSucceedSection, kItemCountKey, count_text);
  int remaining = LeadingInt(count_text);
  if (remaining <= 0) return true;

  // The keys C0000000, C0000001, ... are taken in numeric order until ITEMCOUNT of them had a
  // value. Only the keys the section holds can have one, so they are listed once instead of
  // trying ten million names; the first spelling of a key counts, as for every read.
  StringList keys;
  file.GetKeys(kSucceedSection, keys);
  std::map<int, std::string> values;
  for (const std::string& key : keys) {
    const int n = SucceedKeyNumber(key);
    if (n < 0 || values.count(n) != 0) continue;
    std::string value;
    file.Get(kSucceedSection, key, value);
    values.emplace(n, value);
  }
  for (const auto& [n, value] : values) {
    if (remaining <= 0) break;
    if (value.empty()) continue;
    SUCCEED_INFO entry;
    entry.key = FormatNumbered("C%07d", n);
    MaterialManC::ParseSucceedValue(value, entry.target, entry.variables);
    // A target is a folder beside this course; anything that would lead elsewhere is dropped.
    if (!MaterialManC::IsBareFolderName(entry.target)) entry.target.clear();
    entries.push_back(std::move(entry));
    --remaining;
  }
  return true;
}

// ---- Course folder ------------------------------------------------------------------------------

std::string MaterialManC::CreateCourseFolder(const std::string& root) {
  const std::string base = RemoveTrailingSeparator(root);
  for (int n = 1; n <= kLastCourseNumber; ++n) {
    const std::string path = base + FormatNumbered("\\c%07d", n);
    if (platform::fs::PathExists(path)) continue;
    // Any failure other than a taken name (no rights, a full disk, a bad root) would fail for
    // every further number as well.
    return MakeFolder(path) ? path : std::string();
  }
  return "";
}

bool MaterialManC::SetCourseFolder(const std::string& cap_path) {
  if (EqualsNoCaseMb(cap_path, course_file_)) {
    // The same course again, whose folder may have been made anew meanwhile: the root is opened
    // again on what the path names now (a root holds the folder it was opened on).
    if (course_root_.is_open()) course_root_.Open(GetPathFolder(cap_path));
    return !course_file_.empty() || cap_path.empty();
  }
  if (succeed_changed_) PruneSucceedEntries();
  succeed_changed_ = false;

  course_root_.Close();
  course_file_ = cap_path;
  pools_.clear();
  branch_numbers_.clear();
  succeed_.clear();
  changed_ = false;
  if (cap_path.empty()) return true;
  if (!platform::fs::PathExists(cap_path) || platform::fs::IsDirectory(cap_path) || !ReadSucceedEntries() ||
      (!GetPathFolder(cap_path).empty() && !course_root_.Open(GetPathFolder(cap_path)))) {
    course_file_.clear();
    succeed_.clear();
    return false;
  }
  return true;
}

bool MaterialManC::ReadSucceedEntries() {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(course_file_, bytes)) return false;
  // A settings file is text; a zero byte means the file is damaged or something else entirely.
  if (bytes.find('\0') != std::string::npos) return false;
  return ReadSucceedSection(course_file_, succeed_);
}

void MaterialManC::PruneSucceedEntries() {
  // Without the main window nothing tells which course jumps still exist; the table stays.
  if (!collector_ || course_file_.empty()) return;
  StringList existing;
  collector_(existing);
  // Each key the course still uses keeps one entry of that key, counted from the last: how many
  // times each key is still used, so that an entry costs a look-up, not a pass over the list.
  std::unordered_map<std::string, std::size_t> uses;
  for (std::string& key : existing) ++uses[std::move(key)];
  std::vector<bool> gone(succeed_.size(), false);
  IniWriteBatch batch;  // the removals and the new count in one save
  for (size_t i = succeed_.size(); i-- > 0;) {
    auto it = uses.find(succeed_[i].key);
    if (it != uses.end() && it->second > 0) {
      --it->second;
      continue;
    }
    DeletePrivateProfileKey(kSucceedSection, succeed_[i].key, course_file_);
    gone[i] = true;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < succeed_.size(); ++i) {
    if (!gone[i]) succeed_[kept++] = std::move(succeed_[i]);
  }
  succeed_.resize(kept);
  WriteIniString(kSucceedSection, kItemCountKey, std::to_string(succeed_.size()), course_file_);
}

std::string MaterialManC::GetCourseFolderPath() const {
  return course_file_.empty() ? std::string() : GetPathFolder(course_file_);
}

std::string MaterialManC::GetCourseTitle(const std::string& cap_path) const {
  const std::string& path = cap_path.empty() ? course_file_ : cap_path;
  if (path.empty()) return "";
  return GetIniString("COMMON", "COURSE", "", path);
}

std::string MaterialManC::GetCapString(const std::string& section, const std::string& key,
                                       const std::string& def) const {
  return GetIniString(section, key, def, course_file_);
}

bool MaterialManC::WriteCapString(const std::string& section, const std::string& key, const std::string& value) {
  return WriteIniString(section, key, value, course_file_);
}

// ---- Ids ----------------------------------------------------------------------------------------

std::string MaterialManC::NewId(int kind) {
  if (course_file_.empty()) return "";
  switch (kind) {
    case 0:
    case 1: {
      StringList names;
      ListCourseNames(names);
      const std::set<std::string> taken(names.begin(), names.end());
      const char* format = kind == 0 ? "d%07d" : "f%07d";
      for (int n = 1; n <= kLastObjectIdNumber; ++n) {
        std::string id = FormatNumbered(format, n);
        if (taken.count(id) == 0) return id;
      }
      return "";
    }
    case 2: {
      int n = 0;
      for (int used : branch_numbers_) {  // ascending
        if (used < n) continue;
        if (used > n) break;
        ++n;
      }
      if (n >= kIdNumberLimit) return "";
      branch_numbers_.insert(n);
      return FormatNumbered("B%07d", n);
    }
    case 3: {
      std::set<int> used;
      for (const SUCCEED_INFO& entry : succeed_) {
        const int n = entry.key.size() == 8 && entry.key[0] == 'C' ? SucceedKeyNumber(entry.key) : -1;
        if (n >= 0) used.insert(n);
      }
      int n = 0;
      while (used.count(n) != 0) ++n;
      if (n >= kIdNumberLimit) return "";
      SUCCEED_INFO entry;
      entry.key = FormatNumbered("C%07d", n);
      entry.variables = "all";
      succeed_.push_back(entry);
      return entry.key;
    }
    default: return "";
  }
}

void MaterialManC::ListCourseNames(StringList& list) const {
  list.clear();
  const std::string folder = GetCourseFolderPath();
  if (folder.empty()) return;
  FolderEntryList entries;
  if (!FindEntries(folder + "*.*", entries)) return;
  for (const FOLDER_ENTRY& entry : entries) {
    std::string name;
    if (entry.folder != 0) {
      name = entry.name;
    } else {
      std::string title, extension;
      SplitPath(entry.name, nullptr, nullptr, &title, &extension);
      if (ToLowerMb(extension) != ".flw") continue;
      name = title;
    }
    name = ToLowerMb(name);
    if (FFileManagerC::GetIdClass(name) != 7) list.push_back(name);
  }
}

void MaterialManC::ListFolderEntries(bool folders, const std::string& wildcard_path, StringList& list) const {
  list.clear();
  FolderEntryList entries;
  if (!FindEntries(wildcard_path, entries)) return;
  for (const FOLDER_ENTRY& entry : entries) {
    if ((entry.folder != 0) == folders) list.push_back(entry.name);
  }
}

// ---- Media numbers ------------------------------------------------------------------------------

OBJFILE_INFO* MaterialManC::FindPool(const std::string& folder) {
  for (const auto& pool : pools_) {
    if (EqualsNoCaseMb(pool->folder, folder)) return pool.get();
  }
  return nullptr;
}

void MaterialManC::ScanObjectFolder(const std::string& folder) {
  if (course_file_.empty() || FindPool(folder) != nullptr) return;
  auto info = std::make_unique<OBJFILE_INFO>();
  info->folder = folder;
  FolderEntryList entries;
  if (FindEntries(GetCourseFolderPath() + folder + "\\obj*.*", entries)) {
    for (const FOLDER_ENTRY& entry : entries) {
      if (entry.folder != 0) continue;
      std::string title;
      SplitPath(entry.name, nullptr, nullptr, &title, nullptr);
      if (title.size() <= 3) continue;
      int n = 0;
      if (ParseFixedPoint(std::string_view(title).substr(3), n, 0)) info->pool.Add(n);
    }
  }
  pools_.push_back(std::move(info));
}

int MaterialManC::NewObjectNumber(const std::string& folder) {
  ScanObjectFolder(folder);
  OBJFILE_INFO* info = FindPool(folder);
  return info == nullptr ? 0 : info->pool.Allocate();
}

std::string MaterialManC::NewObjectFileBase(const std::string& folder) {
  const int n = NewObjectNumber(folder);
  if (n == 0) return "";
  return GetCourseFolderPath() + folder + FormatNumbered("\\obj%05d", n);
}

// ---- Course jumps -------------------------------------------------------------------------------

SUCCEED_INFO* MaterialManC::FindSucceed(const std::string& key) {
  for (SUCCEED_INFO& entry : succeed_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

bool MaterialManC::CopySucceed(const std::string& source_key, const std::string& target_key) {
  const SUCCEED_INFO* source = FindSucceed(source_key);
  if (source == nullptr) return false;
  const SUCCEED_INFO copy = *source;  // appending may move the source
  SUCCEED_INFO* target = FindSucceed(target_key);
  if (target == nullptr) {
    succeed_.push_back(SUCCEED_INFO{target_key, "", "all"});
    target = &succeed_.back();
  }
  target->target = copy.target;
  target->variables = copy.variables;
  return true;
}

bool MaterialManC::SetSucceedValue1(const std::string& key, const std::string& target) {
  SUCCEED_INFO* entry = FindSucceed(key);
  if (entry == nullptr || !IsBareFolderName(target)) return false;
  entry->target = target;
  return true;
}

void MaterialManC::SetSucceedValue2(const std::string& key, const std::string& variables) {
  if (SUCCEED_INFO* entry = FindSucceed(key)) entry->variables = variables;
}

void MaterialManC::GetSucceedValues(const std::string& key, std::string* target, std::string* variables) const {
  const SUCCEED_INFO* found = nullptr;
  for (const SUCCEED_INFO& entry : succeed_) {
    if (entry.key == key) {
      found = &entry;
      break;
    }
  }
  if (target != nullptr) *target = found != nullptr ? found->target : "";
  if (variables != nullptr) *variables = found != nullptr ? found->variables : "";
}

int MaterialManC::WriteSucceedEntries(const StringList& keys) {
  IniWriteBatch batch;  // the entries in one save
  for (const std::string& key : keys) {
    if (const SUCCEED_INFO* entry = FindSucceed(key)) {
      WriteIniString(kSucceedSection, key, FormatSucceedValue(entry->target, entry->variables), course_file_);
    }
  }
  succeed_changed_ = true;
  return static_cast<int>(keys.size());
}

void MaterialManC::ParseSucceedValue(const std::string& value, std::string& target, std::string& variables) {
  const size_t colon = value.find(':');  // ':' is never a trail byte
  if (colon == std::string::npos) {
    target = value;
    variables.clear();
  } else {
    target = value.substr(0, colon);
    variables = value.substr(colon + 1);
  }
  if (variables.empty()) variables = "all";
}

std::string MaterialManC::FormatSucceedValue(const std::string& target, const std::string& variables) {
  return target + ":" + variables;
}

bool MaterialManC::IsBareFolderName(const std::string& target) {
  if (target == "." || target == "..") return false;
  for (size_t i = 0; i < target.size(); i += static_cast<size_t>(CharSizeAt(target, i))) {
    const char c = target[i];
    if (c == '\\' || c == '/' || c == ':') return false;
  }
  return true;
}

// ---- Paths --------------------------------------------------------------------------------------

int ClassifyCoursePath(const std::string& path, const std::string& subfolder) {
  return ClassifyPathInCourse(path, GetMaterialMan().GetCourseFolderPath(), subfolder);
}

MaterialManC& GetMaterialMan() {
  static MaterialManC manager;
  return manager;
}
