/*
 * Walks a location held as a stack of kinds, a network group and a current folder, and lists what
 * lies there. Opening a row or going up changes that state here and passes it to the chooser; a
 * pick in the chooser is read back from it. Both ways end in a refilled list and a selection
 * report. The last kind on the stack decides how the current folder is read, so they have to
 * change together. Entries and list rows share one index.
 */
#include "course/projdialog.h"

#include "core/appenv.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"

namespace {

bool CanChooseCourseAt(unsigned kind) {
  return kind == DirSlctModelC::kDesktop || kind == DirSlctModelC::kServer || kind == DirSlctModelC::kDrive;
}

// The first component of a network path "\\server\share\...", as "\\server".
std::string ServerOf(const std::string& path) {
  // "\\srv\pub\a" gives "\\srv": the scan starts after the two leading separators and stops at the
  // next.
  std::string server = "\\\\";
  for (size_t pos = 2; pos < path.size() && path[pos] != '\\'; ++pos) server += path[pos];
  return server;
}

// The path with a drive letter dropped, as the file layer reads it.
std::string LocalForm(const std::string& path) {
  // "C:\work" becomes "\work"; a bare "C:" becomes "\", where cutting two characters would leave
  // nothing.
  if (path.size() >= 2 && path[1] == ':') return path.size() == 2 ? "\\" : path.substr(2);
  return path;
}

}  // namespace

ProjDialogModelC::ProjDialogModelC(DirSlctModelC& chooser) : chooser_(chooser) {}

void ProjDialogModelC::SetStartFolder(const std::string& folder, bool exclude_open_course) {
  stack_.clear();
  group_.clear();
  current_ = folder;
  // An empty folder leaves the stack empty, which FillList later turns into the desktop.
  if (!folder.empty()) {
    stack_.push_back(DirSlctModelC::kDesktop);
    if (IsUncPath(folder)) {
      stack_.push_back(DirSlctModelC::kMyNetwork);
      if (chooser_.FindServerGroup(ServerOf(folder), group_)) {
        // A server in a group sits five levels deep, one without a group three, directly under my
        // network. Up retraces exactly these levels.
        if (!group_.empty()) {
          stack_.push_back(DirSlctModelC::kEntireNetwork);
          stack_.push_back(DirSlctModelC::kNetworkGroup);
        }
        stack_.push_back(DirSlctModelC::kServer);
      } else {
        stack_.clear();
        group_.clear();
        current_.clear();
      }
    } else {
      stack_.push_back(DirSlctModelC::kMyComputer);
      stack_.push_back(DirSlctModelC::kDrive);
    }
  }
  exclude_ = exclude_open_course;
}

void ProjDialogModelC::GetSelectedPath(std::string& folder) const { folder = RemoveTrailingSeparator(current_); }

void ProjDialogModelC::Start() {
  chooser_.Init(0, stack_, group_, current_);
  chooser_.Refill();
  FillList();
}

void ProjDialogModelC::FillList(bool keep_selection) {
  if (stack_.empty()) stack_.push_back(DirSlctModelC::kDesktop);
  chooser_.EnumFolderItems(static_cast<int>(CurrentKind()), entries_, filter_);
  list_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    PROJ_LIST_ITEM item;
    // Both calls are virtual and run while list_ is still being built, so overrides must read
    // entries_, which is already complete.
    item.name = ListName(static_cast<int>(i));
    item.image = GetItemImage(static_cast<int>(i));
    list_.push_back(std::move(item));
  }
  // The mark is kept by row number, not by name: row 4 survives a refill to five rows but is
  // cleared by one to four.
  if (!keep_selection || selected_ >= static_cast<int>(list_.size())) selected_ = -1;
  if (host_) host_->ShowList(list_, selected_);
  OnListFilled();
}

std::string ProjDialogModelC::CourseCap(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  return RemoveTrailingSeparator(entries_[index].path) + "\\course.cap";
}

std::string ProjDialogModelC::FolderName(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  return GetPathFileName(RemoveTrailingSeparator(entries_[index].path), true);
}

bool ProjDialogModelC::IsCourseFolder(const std::string& path, bool honour_exclude) const {
  // The same folder counts or not depending on the location's kind, not on its path alone.
  if (stack_.empty() || !CanChooseCourseAt(stack_.back())) return false;
  const std::string cap = RemoveTrailingSeparator(path) + "\\course.cap";
  // A directory that happens to be named "course.cap" does not make a course.
  if (!platform::fs::PathExists(cap) || platform::fs::IsDirectory(cap)) return false;
  return !(honour_exclude && exclude_ && GetAppEnv().IsCurrentCourse(cap));
}

bool ProjDialogModelC::IsCourse(int index, bool honour_exclude) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
  return IsCourseFolder(entries_[index].path, honour_exclude);
}

int ProjDialogModelC::GetItemImage(int) const { return 0; }

std::string ProjDialogModelC::ListName(int index) const {
  // The exclusion is not honoured here, so the open course is still listed by its course name. The
  // index must be valid, as the fallback reads entries_ directly.
  if (course_names_ && IsCourse(index, false))
    return ReadPrivateProfileString("COMMON", "COURSE", "", CourseCap(index));
  return entries_[index].name;
}

void ProjDialogModelC::PostOk() {
  if (host_) host_->PostOk();
}

void ProjDialogModelC::LocationChanged() {
  // The chooser must have the new location before FillList asks it for the entries.
  chooser_.SetSelection(stack_, group_, current_);
  FillList();
  OnSelectionChanged();
}

void ProjDialogModelC::OpenEntry(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) {
    OnFolderNotify(nullptr);
    return;
  }
  // The row opened is the row chosen, as the click that opened it chose it.
  selected_ = index;
  // A copy: the list is refilled while the entry is acted on.
  const DIRSLCT_ENTRY entry = entries_[index];
  OnFolderNotify(&entry);
}

void ProjDialogModelC::OnFolderNotify(const DIRSLCT_ENTRY* entry) {
  // This range test relies on the numeric order of the kinds; the desktop falls below it.
  if (!entry || entry->type < DirSlctModelC::kMyComputer || entry->type > DirSlctModelC::kFolder) return;
  switch (entry->type) {
    case DirSlctModelC::kNetworkGroup:
      stack_.push_back(DirSlctModelC::kNetworkGroup);
      group_ = entry->path;
      break;
    case DirSlctModelC::kServer:
    case DirSlctModelC::kDrive:
      stack_.push_back(static_cast<unsigned>(entry->type));
      current_ = entry->path;
      break;
    case DirSlctModelC::kFolder:
      // With the exclusion set, the open course fails this test and is entered like a plain
      // folder.
      if (IsCourseFolder(entry->path, true)) {
        // The dialog ends with this course chosen: OK takes the selected row.
        PostOk();
        return;
      }
      // Entering a folder adds no level to the stack: the depth below a drive or server is held in
      // current_ alone.
      current_ = entry->path;
      if (CurrentKind() == DirSlctModelC::kDesktop)
        stack_ = {DirSlctModelC::kDesktop, DirSlctModelC::kMyComputer, DirSlctModelC::kDrive};
      break;
    default:  // my computer, my network, entire network
      stack_.push_back(static_cast<unsigned>(entry->type));
      break;
  }
  LocationChanged();
}

void ProjDialogModelC::OnChooserPicked() {
  chooser_.GetSelection(stack_, group_, current_);
  FillList();
  OnSelectionChanged();
}

void ProjDialogModelC::OnListKeyUp(int key) {
  if (key == kEnterKey)
    OpenEntry(selected_);
  else
    OnSelectionChanged();
}

void ProjDialogModelC::Up() {
  if (stack_.empty()) stack_.push_back(DirSlctModelC::kDesktop);
  const unsigned kind = stack_.back();
  if (kind == DirSlctModelC::kDesktop) return;
  if (kind == DirSlctModelC::kNetworkGroup) {
    group_.clear();
    current_.clear();
    stack_.pop_back();
  } else if (kind < DirSlctModelC::kNetworkGroup) {
    stack_.pop_back();
  } else {
    const std::string folder = RemoveTrailingSeparator(current_);
    bool at_root;
    if (kind == DirSlctModelC::kServer) {
      const std::string parent = GetPathFolder(folder);
      // A server root such as "\\srv" has nothing but separators above it.
      at_root = parent.empty() || parent == "\\" || parent == "\\\\";
    } else {
      // A drive is a mount point: its root may lie deep in the tree.
      const std::string drive = chooser_.DrivePartOf(folder);
      // The drive letter is dropped before comparing, because DrivePartOf's result is matched in
      // the file layer's form.
      at_root = drive.empty() || platform::fs::SameName(LocalForm(folder), drive) || GetPathFolder(folder).empty();
    }
    if (at_root) {
      // Leaving a server keeps group_, so the group level below it on the stack still knows which
      // group it shows.
      current_.clear();
      stack_.pop_back();
    } else {
      std::string parent = RemoveTrailingSeparator(GetPathFolder(folder));
      // If trimming leaves "C:" or nothing, the separator is put back, so that the root stays
      // "C:\" or "\".
      if (parent.empty() || (parent.size() == 2 && parent[1] == ':')) parent += "\\";
      current_ = parent;
    }
  }
  // Popping my computer or my network ends here, and the desktop needs its own folder as the
  // current one.
  if (CurrentKind() == DirSlctModelC::kDesktop) current_ = chooser_.DesktopFolder();
  LocationChanged();
}
