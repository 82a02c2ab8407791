/*
 * Holds the chooser's current location and turns it into a flat list of entries whose levels form
 * a tree, each parent directly followed by its deeper entries. Refill is the centre: it reads the
 * drives, rebuilds items_, settles selected_ and shows both through the host. SetSelection and
 * Pick change the location and then call it, while Init only stores, so Refill must follow before
 * the entries mean anything. EnumFolderItems lists a location's contents from items_ and current_
 * and therefore relies on the last refill. Paths are CP932 with backslashes, so they are split by
 * character, not by byte.
 */
#include "core/controls/dirslct.h"

#include <algorithm>

#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// A drive letter in front ("C:", "c:\x") names the root on this platform, as the file layer has it.
std::string WithoutDriveLetter(const std::string& path) {
  // "C:" becomes "\", "c:\x" becomes "\x", and "C:x" also becomes "\x".
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    std::string rest = path.substr(2);
    return rest.empty() || rest[0] != '\\' ? "\\" + rest : rest;
  }
  return path;
}

// The path without one trailing separator (a "\\" that is a trail byte is part of a name); the
// root "\\" itself stays.
std::string WithoutTrailing(const std::string& path) {
  if (path.size() < 2) return path;
  // Walks from the front to the start of the last character, because seen from the end a backslash
  // byte cannot be told from a trail byte. Only one separator is removed.
  size_t pos = 0;
  while (pos + CharSizeAt(path, pos) < path.size()) pos += CharSizeAt(path, pos);
  return pos == path.size() - 1 && path[pos] == '\\' ? path.substr(0, pos) : path;
}

// The root already ends in its separator; adding another would give "\\name", which reads as a
// server.
std::string Child(const std::string& folder, const std::string& name) {
  return folder == "\\" ? "\\" + name : folder + "\\" + name;
}

// Splits at single-byte "\" (never at a trail byte); empty pieces are kept.
std::vector<std::string> SplitAtSeparators(const std::string& text) {
  // Starts with one empty piece, so the result is never empty: "" gives one empty piece, and
  // "\a\b" gives "", "a", "b".
  std::vector<std::string> parts(1);
  for (size_t pos = 0; pos < text.size();) {
    const int size = CharSizeAt(text, pos);
    if (size == 1 && text[pos] == '\\')
      parts.emplace_back();
    else
      parts.back() += text.substr(pos, size);
    pos += size;
  }
  return parts;
}

// True when `path` is `root` or lies below it, case aside.
bool IsAtOrBelow(const std::string& path, const std::string& root) {
  // The root holds every path with a single leading backslash; a "\\server" path is on no local
  // drive and is refused.
  if (root == "\\") return !path.empty() && path[0] == '\\' && (path.size() < 2 || path[1] != '\\');
  if (path.size() < root.size() || !platform::fs::SameName(path.substr(0, root.size()), root)) return false;
  return path.size() == root.size() || path[root.size()] == '\\';
}

}  // namespace

// Only a reference to `volumes` is kept, so the source must outlive the model.
DirSlctModelC::DirSlctModelC(platform::fs::VolumeSourceI& volumes)
    : volumes_(volumes), desktop_(platform::fs::UserDesktopFolder()) {}

void DirSlctModelC::Init(int mode, const DirLocation& location, const std::string& group, const std::string& current) {
  mode_ = mode;
  location_ = location.empty() ? DirLocation{kDesktop} : location;
  group_ = group;
  current_ = current;
}

void DirSlctModelC::SetSelection(const DirLocation& location, const std::string& group, const std::string& current) {
  location_ = location.empty() ? DirLocation{kDesktop} : location;
  group_ = group;
  current_ = current;
  // If no drive is found this returns false: the new location stays stored, but the old entries
  // remain and the host is not called.
  Refill();
}

void DirSlctModelC::GetSelection(DirLocation& location, std::string& group, std::string& current) const {
  location = location_;
  group = group_;
  current = current_;
}

bool DirSlctModelC::InLocation(unsigned type) const {
  return std::find(location_.begin(), location_.end(), type) != location_.end();
}

std::string DirSlctModelC::DrivePartOf(const std::string& path) const {
  const std::string local = WithoutDriveLetter(path);
  std::string best;
  for (const DIRSLCT_DRIVE& drive : drives_)
    if (IsAtOrBelow(local, drive.name) && (best.empty() || drive.name.size() > best.size())) best = drive.name;
  return best;
}

void DirSlctModelC::AddItem(int level, int image, const std::string& name, int type, const std::string& path) {
  DIRSLCT_ITEM item;
  item.level = level;
  item.image = image;
  item.selectedImage = type == kFolder ? EntrySelectedImage(type) : image;
  item.name = name;
  item.type = type;
  item.path = path;
  // Entries go on at the end; callers read items_.size() - 1 straight afterwards to learn the new
  // entry's index.
  items_.push_back(std::move(item));
}

int DirSlctModelC::AddFolders(int level, const std::string& root, const std::string& path) {
  // What follows the root, without the separator between them.
  std::string rest = WithoutDriveLetter(path).substr(std::min(root.size(), WithoutDriveLetter(path).size()));
  if (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
  if (rest.empty()) return -1;
  int last = -1;
  std::string folder = root;
  int i = 1;
  // The added separator makes the split end in an empty piece, which stops the loop. A doubled
  // separator inside the path stops it early too.
  for (const std::string& name : SplitAtSeparators(rest + "\\")) {
    if (name.empty()) break;
    folder = Child(folder, name);
    AddItem(level + i, EntryImage(kFolder), name, kFolder, folder);
    last = static_cast<int>(items_.size()) - 1;
    ++i;
  }
  return last;
}

bool DirSlctModelC::Refill() {
  // Collected in a local list first, so that a failed probe leaves the drives, entries and
  // selection as they were.
  std::vector<DIRSLCT_DRIVE> drives;
  for (const platform::fs::Volume& volume : platform::fs::ListVolumes(volumes_, platform::fs::UserProfileFolder()))
    drives.push_back({volume.kind, volume.root, volume.label});
  if (drives.empty()) return false;
  drives_ = std::move(drives);
  items_.clear();
  selected_ = -1;

  // In mode 0 the drives sit at level 2, below my computer at level 1; in other modes they are the
  // top level.
  int drive_level = 0;
  if (mode_ == 0) {
    AddItem(0, EntryImage(kDesktop), Sjis("ﾃﾞｽｸﾄｯﾌﾟ"), kDesktop, desktop_);
    AddItem(1, EntryImage(kMyComputer), Sjis("ﾏｲ ｺﾝﾋﾟｭｰﾀ"), kMyComputer, "");
    drive_level = 2;
  }
  // The path is opened below a drive only when the location goes through one. A desktop location
  // also has a path, but it must not unfold a drive.
  const std::string drive_part = InLocation(kDrive) ? DrivePartOf(current_) : "";
  for (const DIRSLCT_DRIVE& drive : drives_) {
    AddItem(drive_level, DriveImage(drive.kind), DriveDisplayName(drive), kDrive, drive.name);
    // The folders are added inside the drive loop so that they stand right behind their drive and
    // before the next one, which the level order depends on.
    if (!drive_part.empty() && platform::fs::SameName(drive_part, drive.name)) {
      // The drive itself is the location until a folder below it is.
      selected_ = static_cast<int>(items_.size()) - 1;
      const int last = AddFolders(drive_level, drive.name, current_);
      if (last >= 0) selected_ = last;
    }
  }

  if (mode_ == 0) {
    AddItem(1, EntryImage(kMyNetwork), Sjis("ﾏｲ ﾈｯﾄﾜｰｸ"), kMyNetwork, "");
    if (InLocation(kMyNetwork)) {
      int network_selection = static_cast<int>(items_.size()) - 1;
      // Raised before each entry that is actually added, so a missing stage leaves no gap: entire
      // network, group and server get 2, 3 and 4, but a server directly below my network gets 2.
      int level = 1;
      bool ended = false;
      if (InLocation(kEntireNetwork)) {
        AddItem(++level, EntryImage(kEntireNetwork), Sjis("ﾈｯﾄﾜｰｸ全体"), kEntireNetwork, "");
        network_selection = static_cast<int>(items_.size()) - 1;
      }
      if (InLocation(kNetworkGroup)) {
        // A group without a name cannot be shown, so the chain ends here and no server is added.
        // The -1 leaves the choice to the search at the end, which then finds the entire network
        // entry if there is one.
        if (group_.empty()) {
          ended = true;
          network_selection = -1;
        } else {
          AddItem(++level, EntryImage(kNetworkGroup), group_, kNetworkGroup, "");
          network_selection = static_cast<int>(items_.size()) - 1;
        }
      }
      if (!ended && InLocation(kServer)) {
        // The server is the first component of the network path.
        std::string server;
        // "\\srv\share\a" splits into "", "", "srv", "share", "a"; the first piece with text is
        // the server, and "share" and "a" become folders below it.
        const std::vector<std::string> parts = SplitAtSeparators(current_);
        for (const std::string& part : parts)
          if (!part.empty()) {
            server = part;
            break;
          }
        if (!server.empty()) {
          const std::string root = "\\\\" + server;
          AddItem(++level, EntryImage(kServer), server, kServer, root);
          network_selection = static_cast<int>(items_.size()) - 1;
          const std::string rest = current_.size() > root.size() && IsAtOrBelow(current_, root) ? current_ : "";
          const int last = rest.empty() ? -1 : AddFolders(level, root, rest);
          if (last >= 0) network_selection = last;
        }
      }
      if (network_selection >= 0) selected_ = network_selection;
    }
  }

  // Otherwise the entry of the deepest kind of the location that has one.
  for (auto type = location_.rbegin(); selected_ < 0 && type != location_.rend(); ++type)
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].type == static_cast<int>(*type)) {
        // The first entry of that type is taken. A drive location whose path matches no drive
        // therefore selects the first drive listed. If no type of the location has an entry, as
        // for the desktop in a drives-only mode, selected_ stays -1.
        selected_ = static_cast<int>(i);
        break;
      }
  if (host_) host_->ShowItems(items_, selected_);
  return true;
}

// Appends without clearing, which lets EnumFolderItems put a folder's listing behind entries
// already there. An empty or unreadable folder adds nothing.
void DirSlctModelC::ListFolderEntries(const std::string& folder, const std::string& filter,
                                      std::vector<DIRSLCT_ENTRY>& list) {
  const std::string base = WithoutTrailing(folder);
  if (base.empty()) return;
  std::vector<platform::fs::DirEntry> found;
  if (!platform::fs::ListFolder(Child(base, "*.*"), found)) return;
  // The listing comes sorted by name without regard to case.
  for (const platform::fs::DirEntry& entry : found) {
    DIRSLCT_ENTRY item;
    item.name = entry.name;
    item.path = Child(base, entry.name);
    if (entry.info.is_directory) {
      item.type = kFolder;
    } else {
      if (filter.empty()) continue;
      // A byte search is enough here, since a CP932 trail byte is never a dot.
      const size_t dot = entry.name.rfind('.');
      const std::string extension = dot == std::string::npos ? "" : entry.name.substr(dot + 1);
      // A prefix match: filter "htm" accepts both "a.htm" and "a.html". A name without a dot has
      // an empty extension and fails any filter.
      if (extension.size() < filter.size() || !EqualsNoCaseMb(extension.substr(0, filter.size()), filter)) continue;
      item.type = entry.name.size() >= 4 && EqualsNoCaseMb(entry.name.substr(entry.name.size() - 4), ".zip") ? kZipFile
                                                                                                         : kFile;
    }
    item.image = EntryImage(item.type);
    list.push_back(std::move(item));
  }
}

// `type` is a kind of location, not of entry: a folder below a drive is still listed as kDrive
// with the folder in current_, and kFolder itself lists nothing.
void DirSlctModelC::EnumFolderItems(int type, std::vector<DIRSLCT_ENTRY>& list, const std::string& filter) const {
  list.clear();
  switch (type) {
    case kMyNetwork:
    case kEntireNetwork:
    case kNetworkGroup:
      // No network neighbourhood to enumerate.
      return;
    case kServer:
      // A path on a server lists as a folder; a server's shares cannot be enumerated.
      {
        const std::vector<std::string> parts = SplitAtSeparators(WithoutTrailing(current_));
        // "\\srv" has one piece with text and lists nothing; "\\srv\share" has two and is read as
        // a folder.
        if (std::count_if(parts.begin(), parts.end(), [](const std::string& part) { return !part.empty(); }) > 1)
          ListFolderEntries(current_, filter, list);
      }
      return;
    case kDrive:
      ListFolderEntries(current_, filter, list);
      return;
    case kDesktop:
    case kMyComputer: {
      size_t first = 0;
      while (first < items_.size() && items_[first].type != type) ++first;
      if (first < items_.size()) {
        const int level = items_[first].level;
        // Children follow their parent until the level drops back. Taking only the next level
        // skips folders unfolded below a drive: the desktop at 0 yields my computer and my
        // network, and my computer at 1 yields the drives.
        for (size_t i = first + 1; i < items_.size() && items_[i].level > level; ++i)
          if (items_[i].level == level + 1)
            list.push_back({items_[i].type, items_[i].image, items_[i].name, items_[i].path});
      }
      // Reads current_, not desktop_. Pick sets them equal for the desktop; after Init or
      // SetSelection it is whatever path the caller gave, and an empty one adds nothing.
      if (type == kDesktop) ListFolderEntries(current_, filter, list);
      return;
    }
    default:
      return;
  }
}

bool DirSlctModelC::FindServerGroup(const std::string&, std::string&) const { return false; }

void DirSlctModelC::Pick(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const DIRSLCT_ITEM item = items_[index];
  bool changed = true;
  switch (item.type) {
    case kDesktop:
      location_ = {kDesktop};
      group_.clear();
      current_ = desktop_;
      break;
    case kMyComputer:
      location_ = {kDesktop, kMyComputer};
      group_.clear();
      current_.clear();
      break;
    case kMyNetwork:
      location_ = {kDesktop, kMyNetwork};
      group_.clear();
      current_.clear();
      break;
    case kEntireNetwork:
      location_ = {kDesktop, kMyNetwork, kEntireNetwork};
      group_.clear();
      current_.clear();
      break;
    // group_ is kept, because Refill needs the name to show this entry again.
    case kNetworkGroup:
      location_ = {kDesktop, kMyNetwork, kEntireNetwork, kNetworkGroup};
      current_.clear();
      break;
    // The location stays as it is, since these entries appear only below a drive or server it
    // already contains. Picking a folder higher up shortens current_, and the deeper entries
    // disappear with the refill.
    case kServer:
    case kFolder:
      current_ = item.path;
      break;
    case kDrive:
      location_ = {kDesktop, kMyComputer, kDrive};
      current_ = item.path;
      break;
    default:
      changed = false;
      break;
  }
  // The refill comes before the report, so an owner that calls EnumFolderItems from LocationPicked
  // reads the new entries.
  if (changed) Refill();
  if (host_) host_->LocationPicked();
}

std::string DirSlctModelC::DriveTypeName(int kind) {
  switch (kind) {
    case 1: return Sjis("ﾌﾛｯﾋﾟｰ");
    case 2: return Sjis("3.5ｲﾝﾁFD");
    case 3: return Sjis("5.25ｲﾝﾁFD");
    case platform::fs::kDriveRemovable: return Sjis("ﾘﾑｰﾊﾞﾌﾞﾙ");
    case platform::fs::kDriveRam: return Sjis("RAMﾃﾞｨｽｸ");
    default: return {};
  }
}

std::string DirSlctModelC::DriveDisplayName(const DIRSLCT_DRIVE& drive) {
  std::string name = drive.label.empty() ? DriveTypeName(drive.kind) : drive.label;
  // The space is added only behind a label or type name, so a drive with neither shows just the
  // bracketed path.
  if (!name.empty()) name += " ";
  return name + "(" + platform::fs::ToUserPath(drive.name) + ")";
}

int DirSlctModelC::DriveImage(int kind) {
  switch (kind) {
    case 1:
    case 2:
    case 3: return 3;
    case platform::fs::kDriveRemovable: return 5;
    case platform::fs::kDriveOptical: return 6;
    default: return 4;
  }
}

// Drives have no case here and would get 0; their picture comes from DriveImage, which depends on
// the drive's kind.
int DirSlctModelC::EntryImage(int type) {
  switch (type) {
    case kDesktop: return 1;
    case kMyComputer: return 2;
    case kMyNetwork: return 9;
    case kEntireNetwork: return 10;
    case kNetworkGroup: return 11;
    case kServer: return 12;
    case kFolder: return 7;
    case kFile: return 14;
    case kZipFile: return 15;
    default: return 0;
  }
}

int DirSlctModelC::EntrySelectedImage(int type) { return type == kFolder ? 8 : EntryImage(type); }
