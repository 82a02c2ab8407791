#include "core/pathutil.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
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

namespace {

// True when a path (its separators "\" already) is normal as it stands: no UNC root, no empty
// name, no "." or "..". Most paths are, and NormalizePath gives them back unchanged.
bool IsNormalAlready(const std::string& s) {
  if (IsUncPath(s)) return false;
  size_t i = 0;
  if (s.size() >= 2 && s[1] == ':') {
    i = s.size() > 2 && s[2] == '\\' ? 3 : 2;
  } else if (!s.empty() && s[0] == '\\') {
    i = 1;
  }
  auto dots = [&s](size_t start, size_t n) { return n >= 1 && n <= 2 && s[start] == '.' && (n == 1 || s[start + 1] == '.'); };
  size_t start = i;  // where the current name starts
  while (i < s.size()) {
    const size_t len = CharSizeAt(s, i);
    if (len == 1 && s[i] == '\\') {
      if (i == start || dots(start, i - start)) return false;
      start = i + 1;
    }
    i += len;
  }
  // The last name is empty only after a final separator or when nothing follows the root.
  return !dots(start, std::min(i, s.size()) - start);
}

}  // namespace

std::string NormalizePath(const std::string& path) {
  std::string s = SlashToBackslash(path);
  if (IsNormalAlready(s)) return s;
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

std::string InsideFolderKey(const std::string& folder) {
  std::string base = NormalizePath(folder);
  // Nothing is inside a folder whose name is not valid.
  if (base.empty() || EndsInLoneLeadByte(base)) return std::string();
  if (!EndsWithSeparator(base, false)) base += '\\';
  return fs::FoldName(base);
}

bool IsPathInsideKey(const std::string& path, const std::string& key) {
  if (key.empty()) return false;
  std::string inner = NormalizePath(path);
  if (!EndsWithSeparator(inner, false)) inner += '\\';
  const std::string folded_inner = fs::FoldName(inner);
  return folded_inner.compare(0, key.size(), key) == 0;
}

bool IsPathInsideFolder(const std::string& path, const std::string& folder) {
  return IsPathInsideKey(path, InsideFolderKey(folder));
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

namespace {

// The copy's read-only attribute goes: a copy must be renewable.
void MakeCopyWritable(const std::string& target) {
  fs::FileInfo info;
  if (fs::GetFileInfo(target, info) && (info.attributes & fs::kAttrReadOnly)) {
    fs::SetAttributes(target, info.attributes & ~fs::kAttrReadOnly);
  }
}

// Shows why the last copy failed, keeping its error for the caller.
bool TellCopyFailed() {
  fs::Error error = fs::LastError();
  platform::ui::CurrentMessageUi().ShowBox("Error", error.text, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION,
                                           nullptr);
  fs::SetLastError(error);
  return false;
}

// Copies a file and takes the read-only attribute off the copy; reports nothing itself.
bool CopyFileQuietly(const std::string& source, const std::string& target) {
  if (!fs::CopyFileAtomically(source, target)) return false;
  MakeCopyWritable(target);
  return true;
}

}  // namespace

bool CopyFileSafe(const std::string& source, const std::string& target) {
  if (CopyFileQuietly(source, target)) return true;
  return TellCopyFailed();
}

bool CopyFileSafe(fs::InputFile& source, const std::string& target) {
  if (!fs::CopyFileAtomically(source, target, 0)) return TellCopyFailed();
  MakeCopyWritable(target);
  return true;
}

// ---- Folder copies ------------------------------------------------------------------------------

void TreeCopyReport::AddFailure(const std::string& path, const std::string& reason) {
  if (failed == 0) first_failure = fs::LastError();
  if (static_cast<int>(failures.size()) < kNamesKept) failures.push_back({path, reason});
  ++failed;
}

void TreeCopyReport::AddSkipped(const std::string& path, const std::string& reason) {
  if (static_cast<int>(skips.size()) < kNamesKept) skips.push_back({path, reason});
  ++skipped;
}

std::string TreeCopyReport::Describe() const {
  using platform::text::Sjis;
  std::string text;
  auto list = [&](const std::vector<Entry>& entries, int count, const char* heading) {
    if (count == 0) return;
    if (!text.empty()) text += "\n\n";
    text += Sjis(heading) + " (" + std::to_string(count) + Sjis(" 件)") + "\n";
    for (const Entry& entry : entries) text += fs::ToUserPath(entry.path) + Sjis(": ") + entry.reason + "\n";
    if (count > static_cast<int>(entries.size())) {
      text += Sjis("ほか ") + std::to_string(count - static_cast<int>(entries.size())) + Sjis(" 件") + "\n";
    }
  };
  list(failures, failed, "次のファイルをコピーできませんでした。");
  list(skips, skipped, "次のものはコピーしませんでした。");
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

namespace {

// The reason part of the last error: its first line (the rest names the path, which the report
// shows itself).
std::string LastReason() {
  const std::string& text = fs::LastError().text;
  return text.substr(0, text.find('\n'));
}

// One folder copy: an explicit stack of folders to copy, so that no depth of nesting can exhaust
// the call stack. Links, FIFOs, sockets and devices are left out and reported. The walk never
// enters the target itself, whatever spelling the target was given, nor (through a bind mount) a
// folder it is already inside.
class TreeCopier {
 public:
  TreeCopier(const StringList* skip_names, std::uint32_t attribute_mask, const StringList* skip_extensions,
             bool skip_template_folders, const ProgressStepFn& progress_step, TreeCopyReport& report,
             TreeCopyLinks links)
      : skip_names_(skip_names), attribute_mask_(attribute_mask), skip_extensions_(skip_extensions),
        skip_template_folders_(skip_template_folders), progress_step_(progress_step), report_(report),
        links_(links) {}

  bool Run(const std::string& source_pattern, const std::string& target_folder) {
    const std::string source_folder = RemoveTrailingSeparator(PatternFolder(source_pattern));
    const std::string target = RemoveTrailingSeparator(target_folder);
    if (!PrepareTargetFolder(target)) return false;
    fs::GetFileId(target, target_id_);
    fs::FileId root_id;
    std::vector<fs::FileId> ancestors;
    if (fs::GetFileId(source_folder.empty() ? std::string(".") : source_folder, root_id)) ancestors.push_back(root_id);
    struct Level {
      std::string pattern, target;
      std::vector<fs::FileId> ancestors;
      bool top;
    };
    std::vector<Level> stack;
    stack.push_back({source_pattern, target, ancestors, true});
    bool listed_all = true;
    while (!stack.empty()) {
      Level level = std::move(stack.back());
      stack.pop_back();
      std::vector<Level> below;
      if (!CopyLevel(level.pattern, level.target, level.ancestors, level.top, below)) listed_all = false;
      // Subfolders are copied in listing order.
      for (auto it = below.rbegin(); it != below.rend(); ++it) stack.push_back(std::move(*it));
    }
    return listed_all && report_.failed == 0;
  }

 private:
  // The folder copied into: a link standing at its name is replaced by a real folder, so that a
  // link planted in a target tree cannot lead the copy out of it.
  bool PrepareTargetFolder(const std::string& target) {
    fs::FileInfo info;
    if (fs::GetFileInfo(target, info) && info.is_link) fs::RemoveFile(target);
    if (FolderExists(target)) return true;
    if (fs::CreateFolder(target)) return true;
    report_.AddFailure(target, LastReason());
    return false;
  }

  template <typename LevelT>
  bool CopyLevel(const std::string& pattern, const std::string& target, const std::vector<fs::FileId>& ancestors,
                 bool top, std::vector<LevelT>& below) {
    const std::string source_folder = PatternFolder(pattern);
    std::vector<fs::DirEntry> entries;
    int left_out = 0;
    if (!fs::ListFolder(pattern, entries, &left_out)) {
      report_.AddFailure(RemoveTrailingSeparator(source_folder), LastReason());
      return false;
    }
    if (left_out > 0) {  // names the program cannot write are not copied: say so
      report_.AddFailure(RemoveTrailingSeparator(source_folder), LastReason());
    }
    for (const fs::DirEntry& entry : entries) {
      CopyEntry(source_folder, entry, target, ancestors, top, below);
      if (progress_step_) progress_step_();
    }
    return true;
  }

  template <typename LevelT>
  void CopyEntry(const std::string& source_folder, const fs::DirEntry& entry, const std::string& target,
                 const std::vector<fs::FileId>& ancestors, bool top, std::vector<LevelT>& below) {
    const std::string& name = entry.name;
    const bool is_folder = entry.info.is_directory;
    if (top && skip_names_ && FindStringInArray(*skip_names_, is_folder ? name + "\\" : name, true) >= 0) return;
    const std::string from = JoinName(source_folder, name);
    const std::string to = target + "\\" + name;
    // A link in a course is never followed: one leading out would copy other people's files (or a
    // whole system folder), and links leading round would never end.
    if (entry.info.is_link && links_ == TreeCopyLinks::kLeaveOut) {
      report_.AddSkipped(from, platform::text::Sjis("リンクです。"));
      return;
    }
    switch (entry.info.type) {
      case fs::FileType::kSpecial:
        report_.AddSkipped(from, platform::text::Sjis("ファイルでもフォルダでもありません。"));
        return;
      case fs::FileType::kMissing:
        report_.AddSkipped(from, platform::text::Sjis("リンク先がありません。"));
        return;
      case fs::FileType::kFile: {
        if (skip_extensions_) {
          const std::string extension = GetPathExtension(name);
          if (!extension.empty() && FindStringInArray(*skip_extensions_, extension, true) >= 0) return;
        }
        if (!CopyFileQuietly(from, to)) {
          report_.AddFailure(from, LastReason());
          return;
        }
        if (top && attribute_mask_ != 0) {
          fs::FileInfo info;
          if (fs::GetFileInfo(to, info)) fs::SetAttributes(to, info.attributes & ~attribute_mask_);
        }
        return;
      }
      case fs::FileType::kFolder: {
        if (skip_template_folders_ && EqualsNoCaseMb(GetPathFileName(name, false), "mirntemplate")) return;
        const fs::FileId id{entry.info.device, entry.info.inode};
        // The target itself, when it lies inside the source, would be copied into itself for ever.
        if (id == target_id_) return;
        if (std::find(ancestors.begin(), ancestors.end(), id) != ancestors.end()) {
          report_.AddSkipped(from, platform::text::Sjis("このフォルダ自身を含むフォルダです。"));
          return;
        }
        if (!PrepareTargetFolder(to)) return;
        std::vector<fs::FileId> deeper = ancestors;
        deeper.push_back(id);
        below.push_back({from + "\\*.*", to, std::move(deeper), false});
        return;
      }
    }
  }

  const StringList* skip_names_;
  std::uint32_t attribute_mask_;
  const StringList* skip_extensions_;
  bool skip_template_folders_;
  const ProgressStepFn& progress_step_;
  TreeCopyReport& report_;
  TreeCopyLinks links_;
  fs::FileId target_id_;
};

}  // namespace

bool CopyFolderTree(const std::string& source_pattern, const std::string& target_folder,
                    const StringList* skip_names, std::uint32_t attribute_mask,
                    const StringList* skip_extensions, bool skip_template_folders,
                    const ProgressStepFn& progress_step, TreeCopyReport* report, TreeCopyLinks links) {
  TreeCopyReport own;
  TreeCopyReport& gathered = report ? *report : own;
  TreeCopier copier(skip_names, attribute_mask, skip_extensions, skip_template_folders, progress_step, gathered,
                    links);
  const bool ok = copier.Run(source_pattern, target_folder);
  if (!report && (gathered.failed > 0 || gathered.skipped > 0)) {
    platform::ui::CurrentMessageUi().ShowBox("Error", gathered.Describe(),
                                             platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, nullptr);
  }
  if (!ok && gathered.failed > 0) fs::SetLastError(gathered.first_failure);
  return ok;
}

void DeleteFolderTree(const std::string& path) {
  if (EndsWithSeparator(path, true)) {
    // A link standing for the folder goes, not what it points to.
    fs::FileInfo info;
    if (fs::GetFileInfo(RemoveTrailingSeparator(path), info) && info.is_link) {
      fs::RemoveFile(RemoveTrailingSeparator(path));
      return;
    }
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
    // Files are counted from the listing alone: only folders need a look of their own.
    int count = 0;
    std::vector<fs::DirEntry> folders;
    if (!fs::CountFolderFiles(folder, count, folders)) return 0;
    if (!recursive) return count;
    for (const fs::DirEntry& entry : folders) {
      std::string sub = JoinName(folder, entry.name);
      count += 1 + (Enter(sub, entry.info) ? Count(sub, true) : 0);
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

namespace {

// Lists the files below `folder` into `list` under the rules of the measuring walks: a link to a
// folder is entered only when it leads inside `measure.root`, and no folder twice.
bool ListFilesBelow(FolderMeasure& measure, const std::string& folder, const std::string& lead, StringList& list) {
  const std::string base = RemoveTrailingSeparator(folder) + "\\";
  std::vector<fs::DirEntry> entries;
  const std::string pattern = base + "*.*";
  if (!FolderExists(RemoveTrailingSeparator(folder))) return true;
  if (!fs::ListFolder(pattern, entries)) return false;
  std::vector<const fs::DirEntry*> folders;
  for (const fs::DirEntry& entry : entries) {
    if (!entry.info.is_directory) {
      list.push_back(lead + entry.name);
    } else {
      folders.push_back(&entry);
    }
  }
  for (const fs::DirEntry* entry : folders) {
    const std::string sub = base + entry->name;
    if (!measure.Enter(sub, entry->info)) continue;
    ListFilesBelow(measure, sub, lead + entry->name + "\\", list);
  }
  return true;
}

}  // namespace

bool ListFilesRecursive(const std::string& folder, StringList& list, const std::string* prefix) {
  list.clear();
  // A folder whose name is not valid cannot exist: it lists nothing, as a missing folder does.
  if (EndsInLoneLeadByte(folder)) return true;
  std::string lead = prefix ? RemoveTrailingSeparator(*prefix) : std::string();
  if (!lead.empty()) lead += '\\';
  FolderMeasure measure;
  // A missing folder lists nothing; a path that is no folder neither.
  if (!StartMeasure(RemoveTrailingSeparator(folder), measure)) return !FolderExists(folder);
  return ListFilesBelow(measure, folder, lead, list);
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
