// The folder chooser's rules: the location box of the course chooser and the compress, expand and
// course copy dialogs shows the current location as a path of entries (desktop, my computer, the
// drives, my network and the folders of the current path) and lets the user jump to any of them;
// beside it the owner lists the current location's contents from EnumFolderItems. The wx window
// in gui/dirslct_window.h shows the entries and feeds the user's pick back here.
//
// On Linux the "drives" are the mount points of real file systems (platform/fs/volumes.h); a
// folder's drive is the longest mount point that begins its path. There is no network
// neighbourhood to enumerate: "ﾏｲ ﾈｯﾄﾜｰｸ" stays as an entry and lists nothing, and a server is
// never found, so a network path gives the owner an empty location. Mounted shares are drives of
// the network kind. The chooser never opens, creates or changes anything on disk and shows no
// messages: what cannot be read is not listed.
#pragma once

#include <string>
#include <vector>

#include "platform/fs/volumes.h"

// One drive: its kind (platform::fs::DriveKind), its name (the mount point, internal form) and its
// volume label.
struct DIRSLCT_DRIVE {
  int kind = 0;
  std::string name;
  std::string label;
};

// One entry of the location box, in display order.
struct DIRSLCT_ITEM {
  int level = 0;
  int image = 0;
  int selectedImage = 0;
  std::string name;
  int type = 0;
  std::string path;
};

// One entry of a location's contents, as the owner lists them.
struct DIRSLCT_ENTRY {
  int type = 0;
  int image = 0;
  std::string name;
  std::string path;
};

// The entry types from the top down to the current location, at least {0}.
using DirLocation = std::vector<unsigned>;

// What the model needs of the window that shows it.
class DirSlctHostI {
 public:
  virtual ~DirSlctHostI() = default;
  // The entries were rebuilt; `selected` is the entry to show as chosen (-1 none).
  virtual void ShowItems(const std::vector<DIRSLCT_ITEM>& items, int selected) = 0;
  // The user picked an entry and the location changed: the owner refills its list.
  virtual void LocationPicked() = 0;
};

class DirSlctModelC {
 public:
  // Entry types, which are also the kinds of location.
  enum : int {
    kDesktop = 0,
    kMyComputer = 1,
    kMyNetwork = 2,
    kEntireNetwork = 3,
    kNetworkGroup = 4,
    kServer = 5,
    kDrive = 6,
    kFolder = 7,
    kFile = 8,
    kZipFile = 9,
  };
  // Positions in the chooser's sixteen pictures.
  enum : int { kImageCourse = 13, kImageCount = 16 };

  // `volumes` (not owned) gives the drives; the desktop folder is the user's until set.
  explicit DirSlctModelC(platform::fs::VolumeSourceI& volumes = platform::fs::SystemVolumeSource());

  void SetHost(DirSlctHostI* host) { host_ = host; }
  // The shell's desktop folder (internal form), which the desktop entry stands for.
  void SetDesktopFolder(const std::string& folder) { desktop_ = folder; }
  const std::string& DesktopFolder() const { return desktop_; }

  // Stores the mode (0 shows the desktop, my computer and the network; any other only the drives)
  // and the location; an empty location becomes {0}. The owner refills next.
  void Init(int mode, const DirLocation& location, const std::string& group, const std::string& current);
  // Stores the location (an empty one becomes {0}) and refills.
  void SetSelection(const DirLocation& location, const std::string& group, const std::string& current);
  void GetSelection(DirLocation& location, std::string& group, std::string& current) const;

  // Probes the drives and rebuilds the entries and the chosen one, then shows them. False (nothing
  // changed) when there is no drive at all.
  bool Refill();

  // The children of the current location for an owner's list (`list` is emptied first): for a
  // drive or a folder on it the folder listing of the current path; for the desktop the entries
  // one level below it in the box and the desktop folder's listing; for my computer the drives.
  // `filter` is an extension: files whose extension begins with it (case aside) are listed besides
  // the folders; an empty filter lists folders only.
  void EnumFolderItems(int type, std::vector<DIRSLCT_ENTRY>& list, const std::string& filter) const;
  // The group of a server ("\\name"): no network neighbourhood can be enumerated here, so no
  // server is ever found. False, the group unchanged.
  bool FindServerGroup(const std::string& server, std::string& group) const;

  // The user picked entry `index` of the box: the location changes by its type, the entries are
  // rebuilt and the host is told. Entries of types 8 and above change nothing but are reported.
  void Pick(int index);

  int mode() const { return mode_; }
  const DirLocation& location() const { return location_; }
  const std::string& group() const { return group_; }
  const std::string& current() const { return current_; }
  const std::vector<DIRSLCT_DRIVE>& drives() const { return drives_; }
  const std::vector<DIRSLCT_ITEM>& items() const { return items_; }
  int selected() const { return selected_; }

  // The drive of a path: the longest drive name that begins it (case aside); "" for none. A
  // drive letter in front is dropped first, as the file layer drops it.
  std::string DrivePartOf(const std::string& path) const;

  // "label (mount point)", "type name (mount point)" or "(mount point)".
  static std::string DriveDisplayName(const DIRSLCT_DRIVE& drive);
  // The type name of a drive kind ("ﾘﾑｰﾊﾞﾌﾞﾙ", "RAMﾃﾞｨｽｸ", ...); "" for kinds without one.
  static std::string DriveTypeName(int kind);
  static int DriveImage(int kind);
  // The picture of an entry type (not a drive) and, for a folder, its chosen picture.
  static int EntryImage(int type);
  static int EntrySelectedImage(int type);
  // The folder listing of `folder` (see EnumFolderItems), appended to `list`.
  static void ListFolderEntries(const std::string& folder, const std::string& filter, std::vector<DIRSLCT_ENTRY>& list);

 private:
  void AddItem(int level, int image, const std::string& name, int type, const std::string& path);
  // Adds the folders of the current path below its root `root` (an entry at `level`); the index
  // of the last one added, -1 when none.
  int AddFolders(int level, const std::string& root, const std::string& path);
  bool InLocation(unsigned type) const;

  platform::fs::VolumeSourceI& volumes_;
  DirSlctHostI* host_ = nullptr;
  std::string desktop_;
  int mode_ = 0;
  DirLocation location_{kDesktop};
  std::string group_;
  std::string current_;
  std::vector<DIRSLCT_DRIVE> drives_;
  std::vector<DIRSLCT_ITEM> items_;
  int selected_ = -1;
};
