#include "storage/screenfolder.h"

#include <algorithm>

#include "core/pathutil.h"
#include "platform/fs/fs.h"

namespace {

bool EndsWithNoCase(const std::string& name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         platform::fs::SameName(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

// The first reference naming `name` exactly, else the first naming it case aside; null when none.
const std::string* FindReference(const StringList& referenced, const std::string& name) {
  const auto exact = std::find(referenced.begin(), referenced.end(), name);
  if (exact != referenced.end()) return &*exact;
  for (const std::string& reference : referenced) {
    if (platform::fs::SameName(reference, name)) return &reference;
  }
  return nullptr;
}

// Whether `folder` is a real folder below the course folder: not a link itself, inside the course
// folder with every link followed, and not the course folder under another name.
bool IsFolderOfCourse(const std::string& folder, const std::string& course_folder) {
  if (course_folder.empty()) return false;
  platform::fs::FileInfo info;
  if (!platform::fs::GetFileInfo(RemoveTrailingSeparator(folder), info) || !info.is_directory || info.is_link) {
    return false;
  }
  return !platform::fs::IsSameFile(folder, course_folder) && platform::fs::LiesInsideFolder(folder, course_folder);
}

}  // namespace

void PlanScreenFolderCleanup(const StringList& file_names, const StringList& referenced, bool keep_guidance,
                             ScreenFolderPlan& plan) {
  plan = ScreenFolderPlan{};
  for (const std::string& name : file_names) {
    using platform::fs::SameName;
    if (SameName(name, "text.html") || SameName(name, "frame.scn") || SameName(name, "kr.msg") ||
        (keep_guidance && SameName(name, "guidance.txt"))) {
      continue;
    }
    if (EndsWithNoCase(name, "ils")) continue;
    if ((EndsWithNoCase(name, ".wmf") || EndsWithNoCase(name, ".emf")) &&
        FindReference(referenced, name.substr(0, name.size() - 3) + "png") != nullptr) {
      continue;
    }
    if (const std::string* reference = FindReference(referenced, name)) {
      if (*reference != name) plan.renames.push_back(RENAME_ITEM{name, *reference});
      continue;
    }
    plan.deletions.push_back(name);
  }
}

void CleanScreenFolderFiles(const std::string& folder, const std::string& course_folder, const StringList& referenced,
                            bool keep_guidance) {
  if (!IsFolderOfCourse(folder, course_folder)) return;
  FolderEntryList entries;
  if (FindEntries(folder + "*.*", entries)) {
    StringList files;
    for (const FOLDER_ENTRY& entry : entries) {
      if (!entry.folder) files.push_back(entry.name);
    }
    ScreenFolderPlan plan;
    PlanScreenFolderCleanup(files, referenced, keep_guidance, plan);
    // Each failure is left alone: the other files still get their turn.
    for (const std::string& name : plan.deletions) platform::fs::RemoveFile(folder + name);
    for (const RENAME_ITEM& rename : plan.renames) RenameFile(folder + rename.found, folder + rename.referenced);
  }

  if (!FindEntries(folder + "*.ils", entries)) return;
  for (const FOLDER_ENTRY& drawing : entries) {
    if (drawing.folder) continue;
    const std::string title = GetPathFileName(drawing.name, false);
    FolderEntryList siblings;
    FindEntries(folder + title + ".*", siblings);
    const bool has_sibling = std::any_of(siblings.begin(), siblings.end(), [&](const FOLDER_ENTRY& e) {
      return !e.folder && e.name != drawing.name;
    });
    if (!has_sibling) platform::fs::RemoveFile(folder + drawing.name);
  }
}

void ListOtherFolderReferences(const StringList& referenced, StringList& out) {
  for (const std::string& reference : referenced) {
    const std::string path = ToLowerMb(SlashToBackslash(reference));
    if (path.rfind("..\\", 0) != 0 || path.compare(3, 3, "..\\") == 0) continue;
    const std::string rest = path.substr(3);
    // A bare file name would be the parent folder itself, not another folder of the course.
    if (rest.find_first_of("\\:") == std::string::npos) continue;
    out.push_back(rest);
  }
}
