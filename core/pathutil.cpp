#include "core/pathutil.h"

#include <cstdint>
#include <set>
#include <utility>

#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"

namespace fs = platform::fs;

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Byte offset where the last character of the text starts; npos for an empty text.
size_t LastCharStart(const std::string& text) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) last = i;
  return last;
}

// True when the text's last character is a single-byte separator ("\" only, or "/" too).
bool EndsWithSeparator(const std::string& text, bool slash_too) {
  size_t last = LastCharStart(text);
  if (last == std::string::npos || last + 1 != text.size()) return false;
  return text[last] == '\\' || (slash_too && text[last] == '/');
}

// True when the text ends in a lead byte without its trail byte. A "\" put after it would be read
// as that trail byte and make the name another one ("教材" + 0x95 + "\" is "教材表"), so a folder
// named so cannot be given a separator: it is no valid name.
bool EndsInLoneLeadByte(const std::string& text) {
  size_t last = LastCharStart(text);
  return last != std::string::npos && last + CharSizeAt(text, last) > text.size();
}

// Splits at single-byte "\" and "/", stepping over double-byte characters.
std::vector<std::string> SplitAtSeparators(const std::string& text) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < text.size();) {
    size_t len = CharSizeAt(text, i);
    if (len == 1 && IsSep(text[i])) {
      parts.emplace_back();
    } else {
      parts.back().append(text, i, std::min(len, text.size() - i));
    }
    i += len;
  }
  return parts;
}

// The folder part of a pattern (drive and folder, with its separator).
std::string PatternFolder(const std::string& pattern) { return GetPathFolder(pattern); }

// A folder and a name joined by exactly one "\"; "" when the folder ends in a lone lead byte.
std::string JoinName(const std::string& folder, const std::string& name) {
  if (folder.empty() || EndsWithSeparator(folder, true)) return folder + name;
  if (EndsInLoneLeadByte(folder)) return std::string();
  return folder + "\\" + name;
}

// Reads a whole file; 0 done, -1 cannot be opened, -2 read error (what was read is kept).
int ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  fs::InputFile in;
  if (!in.Open(path)) return -1;
  char buffer[65536];
  for (;;) {
    long long n = in.Read(buffer, sizeof buffer);
    if (n < 0) return -2;
    if (n == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

// ---- Path parts ---------------------------------------------------------------------------------

void SplitPath(const std::string& path, std::string* drive, std::string* folder, std::string* title,
               std::string* extension) {
  std::string d, rest;
  if (IsUncPath(path)) {
    size_t cut = std::string::npos;
    for (size_t i = 2; i < path.size(); i += CharSizeAt(path, i)) {
      if (path[i] == '\\') {
        cut = i;
        break;
      }
    }
    d = path.substr(0, cut);
    if (cut != std::string::npos) rest = path.substr(cut);
  } else if (path.size() >= 2 && path[1] == ':') {
    d = path.substr(0, 2);
    rest = path.substr(2);
  } else {
    rest = path;
  }
  size_t name_start = 0;
  for (size_t i = 0; i < rest.size(); i += CharSizeAt(rest, i)) {
    if (IsSep(rest[i])) name_start = i + 1;
  }
  std::string name = rest.substr(name_start);
  size_t dot = std::string::npos;
  for (size_t i = 0; i < name.size(); i += CharSizeAt(name, i)) {
    if (name[i] == '.') dot = i;
  }
  if (drive) *drive = d;
  if (folder) *folder = rest.substr(0, name_start);
  if (title) *title = name.substr(0, dot);
  if (extension) *extension = dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsUncPath(const std::string& path) { return path.size() >= 2 && path[0] == '\\' && path[1] == '\\'; }

std::string GetPathFileName(const std::string& path, bool with_extension) {
  std::string title, extension;
  SplitPath(path, nullptr, nullptr, &title, &extension);
  return with_extension ? title + extension : title;
}

std::string GetPathExtension(const std::string& path) {
  std::string extension;
  SplitPath(path, nullptr, nullptr, nullptr, &extension);
  return extension.empty() ? extension : extension.substr(1);
}

std::string GetPathFolder(const std::string& path) {
  std::string drive, folder;
  SplitPath(path, &drive, &folder, nullptr, nullptr);
  return drive + folder;
}

std::string GetParentFolder(const std::string& path) {
  return GetPathFolder(RemoveTrailingSeparator(GetPathFolder(path)));
}

std::string RemoveTrailingSeparator(const std::string& path) {
  if (!EndsWithSeparator(path, true)) return path;
  return path.substr(0, path.size() - 1);
}

std::string AddTrailingSeparator(const std::string& folder) {
  if (folder.empty() || EndsWithSeparator(folder, true)) return folder;
  if (EndsInLoneLeadByte(folder)) return std::string();
  return folder + "\\";
}

void SplitPathComponents(const std::string& path, StringList& list) {
  list.clear();
  std::string drive, folder, title, extension;
  SplitPath(path, &drive, &folder, &title, &extension);
  list.push_back(drive);
  folder = RemoveTrailingSeparator(folder);
  if (!folder.empty() && folder[0] == '\\') folder.erase(0, 1);
  if (!folder.empty()) {
    StringList names;
    SplitString(folder, false, '\\', names);
    list.insert(list.end(), names.begin(), names.end());
  }
  if (!title.empty() || !extension.empty()) list.push_back(title + extension);
}

std::string JoinPathComponents(const StringList& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    out += list[i];
    if (i + 1 < list.size()) out += '\\';
  }
  return out;
}

std::string CompactPathToWidth(const TextExtentFn& extent, const std::string& path, int width) {
  std::string trimmed = RemoveTrailingSeparator(path);
  StringList parts;
  SplitPathComponents(trimmed, parts);
  bool has_file = !GetPathFileName(trimmed, true).empty();
  // Components: drive, folders, then the file name when there is one.
  int last_folder = static_cast<int>(parts.size()) - (has_file ? 2 : 1);
  for (int n = last_folder; n >= 1; --n) {
    if (extent(JoinPathComponents(parts)) <= width) break;
    parts[n] = "...";
    if (n + 1 < static_cast<int>(parts.size()) - (has_file ? 1 : 0) && parts[n + 1] == "...") {
      parts.erase(parts.begin() + n + 1);
    }
  }
  return JoinPathComponents(parts);
}

bool CombinePath(std::string& output, const std::string& folder, const std::string& relative) {
  std::string drive;
  SplitPath(relative, &drive, nullptr, nullptr, nullptr);
  std::string joined;
  if (!drive.empty()) {
    joined = relative;
  } else if (!relative.empty() && IsSep(relative[0])) {
    std::string folder_drive;
    SplitPath(folder, &folder_drive, nullptr, nullptr, nullptr);
    joined = folder_drive + relative;
  } else if (relative.empty()) {
    joined = folder;
  } else {
    joined = JoinName(folder, relative);
    if (joined.empty()) {
      output.clear();
      return false;
    }
  }
  output = NormalizePath(joined);
  return true;
}

std::string BackslashToSlash(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); i += CharSizeAt(out, i)) {
    if (out[i] == '\\') out[i] = '/';
  }
  return out;
}

std::string SlashToBackslash(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); i += CharSizeAt(out, i)) {
    if (out[i] == '/') out[i] = '\\';
  }
  return out;
}

bool IsUrl(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

bool IsSelfContainedPath(const std::string& path) {
  if (IsUrl(path)) return true;
  if (path.rfind("../", 0) == 0) return true;
  if (!path.empty() && path[0] == '\\') return true;
  std::string drive;
  SplitPath(path, &drive, nullptr, nullptr, nullptr);
  return !drive.empty();
}

std::string NormalizePath(const std::string& path) {
  std::string s = SlashToBackslash(path);
  bool trailing = EndsWithSeparator(s, false);
  std::string root;  // kept as it is: nothing climbs above it
  bool rooted = false;
  bool bare_drive = false;
  std::string rest;
  if (IsUncPath(s)) {
    // "\\server\share" is the root of a UNC path.
    std::vector<std::string> parts = SplitAtSeparators(s.substr(2));
    std::vector<std::string> named;
    size_t i = 0;
    for (; i < parts.size() && named.size() < 2; ++i) {
      if (!parts[i].empty()) named.push_back(parts[i]);
    }
    root = "\\\\" + (named.empty() ? std::string() : named[0]);
    if (named.size() > 1) root += "\\" + named[1];
    for (; i < parts.size(); ++i) rest += "\\" + parts[i];
    rooted = true;
  } else if (s.size() >= 2 && s[1] == ':') {
    root = s.substr(0, 2);
    rest = s.substr(2);
    rooted = !rest.empty() && rest[0] == '\\';
    if (rooted) root += '\\';
    bare_drive = !rooted;
  } else {
    rooted = !s.empty() && s[0] == '\\';
    if (rooted) root = "\\";
    rest = s;
  }
  std::vector<std::string> stack;
  for (const std::string& part : SplitAtSeparators(rest)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!stack.empty() && stack.back() != "..") {
        stack.pop_back();
      } else if (!rooted) {
        stack.push_back(part);
      }
      continue;
    }
    stack.push_back(part);
  }
  std::string out = root;
  if (!stack.empty()) {
    if (!out.empty() && out.back() != '\\' && !bare_drive) out += '\\';
    for (size_t i = 0; i < stack.size(); ++i) {
      if (i > 0) out += '\\';
      out += stack[i];
    }
    if (trailing) out += '\\';
  }
  return out;
}

bool IsPathInsideFolder(const std::string& path, const std::string& folder) {
  std::string base = NormalizePath(folder);
  // Nothing is inside a folder whose name is not valid.
  if (base.empty() || EndsInLoneLeadByte(base)) return false;
  if (!EndsWithSeparator(base, false)) base += '\\';
  std::string inner = NormalizePath(path);
  if (!EndsWithSeparator(inner, false)) inner += '\\';
  std::string folded_base = fs::FoldName(base), folded_inner = fs::FoldName(inner);
  return folded_inner.compare(0, folded_base.size(), folded_base) == 0;
}

int ClassifyPathInCourse(const std::string& path, const std::string& course, const std::string& subfolder) {
  if (path.empty()) return -2;
  std::string p = path;
  for (;;) {
    const std::string trimmed = RemoveTrailingSeparator(p);
    if (trimmed == p) break;
    p = trimmed;
  }
  p += "\\";
  if (course.empty() || !StringMatchesAt(p, course, true, 0)) return -1;
  if (p.size() == course.size()) return 1;
  if (subfolder.empty() || StringMatchesAt(p, course + subfolder + "\\", true, 0)) return 2;
  const char first = p[course.size()];
  return (first == 'D' || first == 'd' || first == 'E' || first == 'e' || first == 'T' || first == 't') ? 0 : 3;
}

// ---- Files and folders on disk ------------------------------------------------------------------

namespace {
// A bare drive ("C:") is tested as its root.
std::string DiskPath(const std::string& path) {
  return (path.size() == 2 && path[1] == ':') ? path + "\\" : path;
}
}  // namespace

bool FileExists(const std::string& path) { return !path.empty() && fs::PathExists(DiskPath(path)); }

bool FolderExists(const std::string& path) { return !path.empty() && fs::IsDirectory(DiskPath(path)); }

bool CreateFolderPath(const std::string& path, bool is_folder) {
  std::string p = SlashToBackslash(path);
  if (FolderExists(p)) return true;
  p = RemoveTrailingSeparator(p);
  auto cut_last = [](const std::string& text) -> std::string {
    size_t cut = std::string::npos;
    for (size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) {
      if (text[i] == '\\') cut = i;
    }
    return cut == std::string::npos ? std::string() : text.substr(0, cut);
  };
  bool rooted = !p.empty() && p[0] == '\\';
  if (!is_folder) {
    p = cut_last(p);
    if (p.empty()) return true;  // a file name in the root or the current folder
  }
  // Walk upward to the first existing level; the root of an absolute path always exists.
  std::vector<std::string> missing;
  std::string current = p;
  while (!FolderExists(current)) {
    if (current.empty() && rooted) break;
    bool has_sep = false;
    for (size_t i = 0; i < current.size(); i += CharSizeAt(current, i)) {
      if (current[i] == '\\') has_sep = true;
    }
    if (!has_sep) return false;
    missing.push_back(current);
    current = cut_last(current);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::CreateFolder(*it)) return false;
  }
  return true;
}

bool MakeFolder(const std::string& path) { return CreateFolderPath(path, true); }

bool RenameFile(const std::string& old_path, const std::string& new_path) {
  if (old_path.empty() || new_path.empty()) return false;
  return fs::MovePath(old_path, new_path, false);
}

bool CopyFileSafe(const std::string& source, const std::string& target) {
  if (fs::CopyFileAtomically(source, target)) {
    fs::FileInfo info;
    if (fs::GetFileInfo(target, info) && (info.attributes & fs::kAttrReadOnly)) {
      fs::SetAttributes(target, info.attributes & ~fs::kAttrReadOnly);
    }
    return true;
  }
  fs::Error error = fs::LastError();
  platform::ui::CurrentMessageUi().ShowBox("Error", error.text, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION,
                                           nullptr);
  fs::SetLastError(error);
  return false;
}

namespace {

bool CopyTree(const std::string& source_pattern, const std::string& target_folder, const StringList* skip_names,
              std::uint32_t attribute_mask, const StringList* skip_extensions, bool skip_template_folders,
              const ProgressStepFn& progress_step, const std::string& top_target) {
  std::string source_folder = PatternFolder(source_pattern);
  std::string target = RemoveTrailingSeparator(target_folder);
  if (!FolderExists(target) && !fs::CreateFolder(target)) return false;
  std::vector<fs::DirEntry> entries;
  int left_out = 0;
  if (!fs::ListFolder(source_pattern, entries, &left_out)) return false;
  bool result = true;
  fs::Error last_failure;
  if (left_out > 0) {  // names the program cannot write are not copied: say so
    result = false;
    last_failure = fs::LastError();
  }
  for (const fs::DirEntry& entry : entries) {
    const std::string& name = entry.name;
    bool is_folder = entry.info.is_directory;
    bool skip = false;
    if (skip_names) {
      std::string listed = is_folder ? name + "\\" : name;
      skip = FindStringInArray(*skip_names, listed, true) >= 0;
    }
    if (!skip && !is_folder && skip_extensions) {
      std::string extension = GetPathExtension(name);
      skip = !extension.empty() && FindStringInArray(*skip_extensions, extension, true) >= 0;
    }
    std::string from = JoinName(source_folder, name);
    std::string to = target + "\\" + name;
    if (!skip && !is_folder) {
      if (CopyFileSafe(from, to)) {
        if (attribute_mask != 0) {
          fs::FileInfo info;
          if (fs::GetFileInfo(to, info)) fs::SetAttributes(to, info.attributes & ~attribute_mask);
        }
      } else {
        result = false;
        last_failure = fs::LastError();
      }
    } else if (!skip && is_folder) {
      bool template_folder = skip_template_folders && EqualsNoCaseMb(GetPathFileName(name, false), "mirntemplate");
      // The target itself, when it lies inside the source, and links that lead back up are not
      // walked into: either would never end.
      bool endless = fs::SameName(NormalizePath(from), top_target) || fs::IsLinkLoop(from);
      if (!template_folder && !endless &&
          !CopyTree(from + "\\*.*", to, nullptr, 0, skip_extensions, skip_template_folders, progress_step,
                    top_target)) {
        result = false;
        last_failure = fs::LastError();
      }
    }
    if (progress_step) progress_step();
  }
  if (!result) fs::SetLastError(last_failure);
  return result;
}

}  // namespace

bool CopyFolderTree(const std::string& source_pattern, const std::string& target_folder,
                    const StringList* skip_names, std::uint32_t attribute_mask,
                    const StringList* skip_extensions, bool skip_template_folders,
                    const ProgressStepFn& progress_step) {
  return CopyTree(source_pattern, target_folder, skip_names, attribute_mask, skip_extensions, skip_template_folders,
                  progress_step, NormalizePath(RemoveTrailingSeparator(target_folder)));
}

void DeleteFolderTree(const std::string& path) {
  if (EndsWithSeparator(path, true)) {
    DeleteFolderTree(path + "*.*");
    fs::RemoveFolder(RemoveTrailingSeparator(path));
    return;
  }
  std::vector<fs::DirEntry> entries;
  if (!fs::ListFolder(path, entries)) return;
  std::string folder = PatternFolder(path);
  for (const fs::DirEntry& entry : entries) {
    std::string full = JoinName(folder, entry.name);
    // A link is removed itself; what it points to is not ours to delete.
    if (entry.info.is_directory && !entry.info.is_link) {
      DeleteFolderTree(full + "\\");
    } else {
      fs::RemoveFile(full);
    }
  }
}

bool FindEntryNames(const std::string& pattern, std::uint32_t attribute_filter, StringList& list) {
  list.clear();
  if (!(attribute_filter & fs::kAttrDirectory)) {
    std::string folder = RemoveTrailingSeparator(PatternFolder(pattern));
    if (!folder.empty() && !FolderExists(folder) && !fs::CreateFolder(folder)) return false;
  }
  std::vector<fs::DirEntry> entries;
  if (!fs::ListFolder(pattern, entries)) return false;
  for (const fs::DirEntry& entry : entries) {
    if ((attribute_filter & fs::kAttrDirectory) && !entry.info.is_directory) continue;
    list.push_back(entry.name);
  }
  return true;
}

bool FindEntries(const std::string& pattern, FolderEntryList& list) {
  list.clear();
  std::string folder = PatternFolder(pattern);
  if (!folder.empty() && !FolderExists(folder)) return true;
  std::vector<fs::DirEntry> entries;
  if (!fs::ListFolder(pattern, entries)) return false;
  for (const fs::DirEntry& entry : entries) {
    list.push_back({entry.info.is_directory ? 1 : 0, entry.name});
  }
  return true;
}

void ClearFolderEntries(FolderEntryList& list, bool delete_entries) { list.clear(); }

void FreePtrArrayBlocks(FolderEntryList& list) { list.clear(); }

bool FolderWalkGuard::Start(const std::string& root) {
  entered_.clear();
  fs::FileInfo info;
  if (root.empty() || !fs::GetFileInfo(root, info) || !info.is_directory) return false;
  root_ = RemoveTrailingSeparator(root);
  entered_.insert({info.device, info.inode});
  return true;
}

bool FolderWalkGuard::Enter(const std::string& folder, const fs::FileInfo& info) {
  if (info.is_link && !fs::ResolvesInside(folder, root_)) return false;
  return entered_.insert({info.device, info.inode}).second;
}

namespace {

// The walks behind the progress counts and the size question take what packing takes: a link
// to a folder is entered only when it leads inside the folder being measured, and no folder is
// entered twice, so a circle of links or a link to a large outside tree costs nothing.
struct FolderMeasure {
  FolderWalkGuard guard;

  bool Enter(const std::string& folder, const fs::FileInfo& info) { return guard.Enter(folder, info); }

  int Count(const std::string& folder, bool recursive) {
    std::vector<fs::DirEntry> entries;
    if (!fs::ListFolder(JoinName(folder, "*.*"), entries)) return 0;
    int count = 0;
    for (const fs::DirEntry& entry : entries) {
      if (!entry.info.is_directory) {
        ++count;
      } else if (recursive) {
        std::string sub = JoinName(folder, entry.name);
        count += 1 + (Enter(sub, entry.info) ? Count(sub, true) : 0);
      }
    }
    return count;
  }

  std::uint64_t Size(const std::string& folder) {
    std::vector<fs::DirEntry> entries;
    if (!fs::ListFolder(JoinName(folder, "*.*"), entries)) return 0;
    std::uint64_t total = 0;
    for (const fs::DirEntry& entry : entries) {
      std::string sub = JoinName(folder, entry.name);
      if (!entry.info.is_directory) {
        total += entry.info.size;
      } else if (Enter(sub, entry.info)) {
        total += Size(sub);
      }
    }
    return total;
  }
};

bool StartMeasure(const std::string& folder, FolderMeasure& measure) { return measure.guard.Start(folder); }

}  // namespace

int CountFolderEntries(const std::string& folder, bool recursive) {
  FolderMeasure measure;
  return StartMeasure(folder, measure) ? measure.Count(folder, recursive) : 0;
}

std::uint64_t GetFolderSize(const std::string& folder) {
  FolderMeasure measure;
  return StartMeasure(folder, measure) ? measure.Size(folder) : 0;
}

bool ListFilesRecursive(const std::string& folder, StringList& list, const std::string* prefix) {
  list.clear();
  // A folder whose name is not valid cannot exist: it lists nothing, as a missing folder does.
  if (EndsInLoneLeadByte(folder)) return true;
  std::string base = RemoveTrailingSeparator(folder) + "\\";
  std::string lead = prefix ? RemoveTrailingSeparator(*prefix) : std::string();
  if (!lead.empty()) lead += '\\';
  FolderEntryList entries;
  if (!FindEntries(base + "*.*", entries)) return false;
  StringList from_subfolders;
  for (const FOLDER_ENTRY& entry : entries) {
    if (!entry.folder) {
      list.push_back(lead + entry.name);
      continue;
    }
    if (fs::IsLinkLoop(base + entry.name)) continue;
    StringList sub;
    std::string sub_prefix = lead + entry.name;
    ListFilesRecursive(base + entry.name, sub, &sub_prefix);
    from_subfolders.insert(from_subfolders.end(), sub.begin(), sub.end());
  }
  list.insert(list.end(), from_subfolders.begin(), from_subfolders.end());
  return true;
}

bool ListFolderFilesRelative(const std::string& folder, StringList& list, const std::string& prefix) {
  StringList found;
  if (!ListFilesRecursive(folder, found, &prefix)) return false;
  list.insert(list.end(), found.begin(), found.end());
  return true;
}

// ---- Text and page files ------------------------------------------------------------------------

int ReadTextLines(const std::string& path, StringList& list, bool binary) {
  list.clear();
  std::string bytes;
  int status = ReadWholeFile(path, bytes);
  if (status == -1) return -1;
  std::string text = binary ? bytes : fs::FromTextMode(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      list.push_back(text.substr(start));
      break;
    }
    list.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return status;
}

int WriteTextLines(const std::string& path, const StringList& list) {
  std::string text;
  for (const std::string& element : list) text += RemoveCarriageReturns(element);
  fs::SaveFailure failure = fs::SaveFailure::kNone;
  if (fs::SaveFileAtomically(path, fs::ToTextMode(text), &failure)) return 0;
  return failure == fs::SaveFailure::kCreate ? -1 : -2;
}

std::string ReadPageTitle(const std::string& screen_folder) {
  std::string bytes;
  int status = ReadWholeFile(screen_folder + "\\text.html", bytes);
  if (status == -1) return std::string(1, '\xFF');
  if (status != 0) return "";
  std::string text = fs::FromTextMode(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::string upper = ToUpperMb(line);
    int open = FindSubstring(upper, "<TITLE>");
    if (open >= 0) {
      size_t from = static_cast<size_t>(open) + 7;
      int close = FindSubstring(std::string_view(upper).substr(from), "</TITLE>");
      return close < 0 ? line.substr(from) : line.substr(from, static_cast<size_t>(close));
    }
    start = end + 1;
  }
  return "";
}
