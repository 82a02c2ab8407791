// The folder chooser's rules on a fake mount table whose drives are temporary folders: the
// folder listing and its filter, drive names, the entries and the chosen entry of every kind of
// location, and what picking an entry does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/controls/dirslct.h"
#include "platform/text/cp932.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::WriteFileBytes;

// What a host is shown and told.
class RecordingHost : public DirSlctHostI {
 public:
  // Only the count and the selection are kept; the tests read the entries themselves from the
  // model.
  void ShowItems(const std::vector<DIRSLCT_ITEM>& items, int selected) override {
    shown = items.size();
    shown_selection = selected;
  }
  void LocationPicked() override { ++picked; }
  size_t shown = 0;
  // Starts at a value that no test expects as a selection, so a Refill that failed to tell the
  // host would show.
  int shown_selection = -2;
  int picked = 0;
};

class DirSlct : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"disk/a/b", "usb", "Desktop/notes"}) sfs::create_directories(dir_ / folder);
    // The lines have the layout of /proc/mounts: device, mount point, file system, options. The
    // proc line is there to be left out: the tests expect three drives, the root, disk and usb.
    volumes_.table = "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + (dir_ / "disk").string() + " ext4 rw 0 0\n/dev/sdc1 " +
                     (dir_ / "usb").string() + " vfat rw 0 0\nproc /proc proc rw 0 0\n";
    // Labels and the removable set are keyed by mount point. Usb gets no label, so its name falls
    // back to the one for removable drives.
    volumes_.labels[(dir_ / "disk").string()] = "DATA";
    volumes_.removable.insert((dir_ / "usb").string());
    model_.SetDesktopFolder(desktop_);
    model_.SetHost(&host_);
  }
  // The entries as "level type name path" lines.
  std::vector<std::string> Items() const {
    // The path follows a space even when it is empty, which is why several expected lines end in a
    // space.
    std::vector<std::string> lines;
    for (const DIRSLCT_ITEM& item : model_.items())
      lines.push_back(std::to_string(item.level) + " " + std::to_string(item.type) + " " + item.name + " " + item.path);
    return lines;
  }
  std::string Root() const { return "(/)"; }
  std::string DiskName() const { return "DATA (" + (dir_ / "disk").string() + ")"; }
  std::string UsbName() const { return Sjis("ﾘﾑｰﾊﾞﾌﾞﾙ") + " (" + (dir_ / "usb").string() + ")"; }

  // Members are built in the order of declaration. The paths below are made from dir_, and model_
  // is handed volumes_, so both must stay ahead of their users.
  vt_test::TempDir dir_;
  // Declared before model_, so the changed HOME is already in force when the model is constructed.
  vt_test::ScopedEnv home_{"HOME", "/nonexistent-home"};
  vt_test::FakeVolumes volumes_;
  DirSlctModelC model_{volumes_};
  RecordingHost host_;
  std::string disk_ = InternalPath(dir_ / "disk");
  std::string usb_ = InternalPath(dir_ / "usb");
  std::string desktop_ = InternalPath(dir_ / "Desktop");
};

TEST_F(DirSlct, AFolderListsItsFoldersAndTheFilesTheFilterTakes) {
  for (const char* folder : {"beta", "Alpha", "gamma.zip"}) sfs::create_directories(dir_ / "list" / folder);
  for (const char* file : {"a.ZIP", "b.zipx", "c.Zip", "d.txt", "e", "Zed.zip", "f.zi"})
    WriteFileBytes(dir_ / "list" / file, "x");
  const std::string list = InternalPath(dir_ / "list");
  struct Row {
    const char* filter;
    std::vector<std::string> expected;  // "type name"
  };
  // The filter is compared with the start of the extension, ignoring case: "zip" takes b.zipx, and
  // "ZI" also takes f.zi. A file ending in exactly .zip gets type 9 and other files taken get 8.
  // Folders are listed whatever the filter, so gamma.zip stays type 7, and an empty filter takes
  // no files. Folders and files are sorted together by name, ignoring case.
  const Row rows[] = {
      {"", {"7 Alpha", "7 beta", "7 gamma.zip"}},
      {"zip", {"9 a.ZIP", "7 Alpha", "8 b.zipx", "7 beta", "9 c.Zip", "7 gamma.zip", "9 Zed.zip"}},
      {"ZI", {"9 a.ZIP", "7 Alpha", "8 b.zipx", "7 beta", "9 c.Zip", "8 f.zi", "7 gamma.zip", "9 Zed.zip"}},
      {"txt", {"7 Alpha", "7 beta", "8 d.txt", "7 gamma.zip"}},
  };
  model_.Init(0, {0, 1, 6}, "", list);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.filter);
    // The leftover entry has to disappear: the call replaces the vector's content and does not
    // append to it.
    std::vector<DIRSLCT_ENTRY> entries{{8, 14, "stale", "x"}};
    model_.EnumFolderItems(DirSlctModelC::kDrive, entries, row.filter);
    std::vector<std::string> got;
    for (const DIRSLCT_ENTRY& entry : entries) {
      got.push_back(std::to_string(entry.type) + " " + entry.name);
      // Paths are joined in the internal form, with a backslash, although the folders lie on a
      // file system with slashes.
      EXPECT_EQ(entry.path, list + "\\" + entry.name);
      EXPECT_EQ(entry.image, DirSlctModelC::EntryImage(entry.type));
    }
    EXPECT_EQ(got, row.expected);
  }
  // A folder that cannot be listed lists nothing, as does an empty path.
  std::vector<DIRSLCT_ENTRY> entries;
  model_.Init(0, {0, 1, 6}, "", list + "\\missing");
  model_.EnumFolderItems(DirSlctModelC::kDrive, entries, "zip");
  EXPECT_TRUE(entries.empty());
  model_.Init(0, {0, 1, 6}, "", "");
  model_.EnumFolderItems(DirSlctModelC::kDrive, entries, "zip");
  EXPECT_TRUE(entries.empty());
}

TEST(DirSlctNames, DrivesShowTheirLabelOrTypeNameAndTheirMountPoint) {
  struct Row {
    int kind;
    const char* label;
    const char* name;
    std::string expected;
  };
  // Kinds 4 and 8 have a name of their own to stand in for a missing label; the other kinds tried
  // without one show just the mount point in brackets. The backslashes of the internal name come
  // out as slashes.
  const Row rows[] = {
      {5, "DATA", "\\mnt\\d", "DATA (/mnt/d)"},
      {5, "", "\\", "(/)"},
      {4, "", "\\media\\s", Sjis("ﾘﾑｰﾊﾞﾌﾞﾙ") + " (/media/s)"},
      {4, "USB", "\\media\\s", "USB (/media/s)"},
      {8, "", "\\ram", Sjis("RAMﾃﾞｨｽｸ") + " (/ram)"},
      {7, "", "\\cd", "(/cd)"},
      {6, "", "\\net", "(/net)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    // The braces take kind, name, label, while Row holds the label before the name. Swapping the
    // two strings would still compile.
    EXPECT_EQ(DirSlctModelC::DriveDisplayName({row.kind, row.name, row.label}), row.expected);
  }
  // Kinds 2, 4 and 7 have their own pictures; the other kinds tried here share picture 4.
  const std::pair<int, int> images[] = {{0, 4}, {2, 3}, {4, 5}, {5, 4}, {6, 4}, {7, 6}, {8, 4}};
  for (auto [kind, image] : images) EXPECT_EQ(DirSlctModelC::DriveImage(kind), image) << kind;
}

TEST_F(DirSlct, RefillBuildsTheEntriesOfEachLocation) {
  const std::string desk = Sjis("ﾃﾞｽｸﾄｯﾌﾟ"), mine = Sjis("ﾏｲ ｺﾝﾋﾟｭｰﾀ"), net = Sjis("ﾏｲ ﾈｯﾄﾜｰｸ"),
                    all = Sjis("ﾈｯﾄﾜｰｸ全体");
  // These two entries open every list of mode 0, so the first drive has index 2.
  const std::vector<std::string> head = {"0 0 " + desk + " " + desktop_, "1 1 " + mine + " "};
  // Puts the drives, with any opened folders among them, between the two head entries and the
  // network entries.
  auto with = [&](std::vector<std::string> middle, std::vector<std::string> tail) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), middle.begin(), middle.end());
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
  };
  // In these lines the first number is the level and the second the type: "2 6" is a drive at
  // level 2, "1 2" the network at level 1.
  const std::string root = "2 6 " + Root() + " \\", disk = "2 6 " + DiskName() + " " + disk_,
                    usb = "2 6 " + UsbName() + " " + usb_, network = "1 2 " + net + " ";
  struct Row {
    const char* name;
    DirLocation location;
    std::string group;
    std::string current;
    std::vector<std::string> expected;
    int selected;
  };
  // An opened folder stands directly below its drive and pushes later drives down. For disk\a\b
  // the indexes are desktop 0, computer 1, root 2, disk 3, a 4, b 5, so 5 is selected and usb
  // moves to 6. A server is shown only below a known group: with an empty group the list ends at
  // the entire network, entry 6, whatever the current path says.
  const Row rows[] = {
      {"desktop", {0}, "", desktop_, with({root, disk, usb}, {network}), 0},
      {"empty location is the desktop", {}, "", desktop_, with({root, disk, usb}, {network}), 0},
      {"my computer", {0, 1}, "", "", with({root, disk, usb}, {network}), 1},
      {"deep in a folder",
       {0, 1, 6},
       "",
       disk_ + "\\a\\b",
       with({root, disk, "3 7 a " + disk_ + "\\a", "4 7 b " + disk_ + "\\a\\b", usb}, {network}),
       5},
      {"trailing separator", {0, 1, 6}, "", disk_ + "\\a\\", with({root, disk, "3 7 a " + disk_ + "\\a", usb}, {network}), 4},
      {"a drive's root", {0, 1, 6}, "", usb_, with({root, disk, usb}, {network}), 4},
      {"my network", {0, 2}, "", "", with({root, disk, usb}, {network}), 5},
      {"no group", {0, 2, 3, 4, 5}, "", "\\\\srv\\share", with({root, disk, usb}, {network, "2 3 " + all + " "}), 6},
      {"a group", {0, 2, 3, 4}, "WORK", "", with({root, disk, usb}, {network, "2 3 " + all + " ", "3 4 WORK "}), 7},
      {"a server in a group",
       {0, 2, 3, 4, 5},
       "WORK",
       "\\\\srv\\share",
       with({root, disk, usb},
            {network, "2 3 " + all + " ", "3 4 WORK ", "4 5 srv \\\\srv", "5 7 share \\\\srv\\share"}),
       9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    model_.Init(0, row.location, row.group, row.current);
    ASSERT_TRUE(model_.Refill());
    EXPECT_EQ(Items(), row.expected);
    EXPECT_EQ(model_.selected(), row.selected);
    // The host must be given the same list and selection that the model reports.
    EXPECT_EQ(host_.shown, row.expected.size());
    EXPECT_EQ(host_.shown_selection, row.selected);
  }
  // Only the drives in the other mode, the folder below its drive.
  model_.Init(1, {0, 1, 6}, "", disk_ + "\\a");
  ASSERT_TRUE(model_.Refill());
  // Without the desktop and computer entries the levels start at 0: drives have 0 and the folder
  // below its drive has 1. The folder follows root and disk, hence selection 2.
  EXPECT_EQ(Items(), (std::vector<std::string>{"0 6 " + Root() + " \\", "0 6 " + DiskName() + " " + disk_,
                                               "1 7 a " + disk_ + "\\a", "0 6 " + UsbName() + " " + usb_}));
  EXPECT_EQ(model_.selected(), 2);
  // Without any drive nothing changes.
  volumes_.readable = false;
  // The failed call keeps the four entries of the Refill before it instead of leaving an empty
  // list.
  EXPECT_FALSE(model_.Refill());
  EXPECT_EQ(model_.items().size(), 4u);
}

TEST_F(DirSlct, TheDrivePartIsTheLongestMountPointThatBeginsThePath) {
  model_.Init(0, {0}, "", "");
  ASSERT_TRUE(model_.Refill());
  // The root "\" begins every path with a single leading backslash, so it is the answer when no
  // longer mount point fits; disk\a matches both and gets the longer one. A path starting with C:
  // also falls back to the root, while a network path and an empty path have no drive part.
  const std::pair<std::string, std::string> rows[] = {
      {disk_ + "\\a", disk_},
      {disk_, disk_},
      {disk_ + "x\\a", "\\"},  // a longer name is not below the mount point
      {"\\etc", "\\"},
      {"C:\\etc", "\\"},
      {"\\\\srv\\share", ""},
      {"", ""},
  };
  for (const auto& [path, drive] : rows) EXPECT_EQ(model_.DrivePartOf(path), drive) << path;
}

TEST_F(DirSlct, TheLocationsListTheirChildren) {
  model_.Init(0, {0}, "", desktop_);
  ASSERT_TRUE(model_.Refill());
  std::vector<DIRSLCT_ENTRY> entries;
  auto names = [&entries] {
    // Lines here read "type image name", unlike those of Items().
    std::vector<std::string> lines;
    for (const DIRSLCT_ENTRY& entry : entries)
      lines.push_back(std::to_string(entry.type) + " " + std::to_string(entry.image) + " " + entry.name);
    return lines;
  };
  model_.EnumFolderItems(DirSlctModelC::kDesktop, entries, "");
  // The two fixed entries come first, followed by the real subfolders of the desktop folder, here
  // just "notes".
  EXPECT_EQ(names(), (std::vector<std::string>{"1 2 " + Sjis("ﾏｲ ｺﾝﾋﾟｭｰﾀ"), "2 9 " + Sjis("ﾏｲ ﾈｯﾄﾜｰｸ"), "7 7 notes"}));
  model_.EnumFolderItems(DirSlctModelC::kMyComputer, entries, "");
  // Usb alone has picture 5, because its mount point is in the removable set.
  EXPECT_EQ(names(), (std::vector<std::string>{"6 4 " + Root(), "6 4 " + DiskName(), "6 5 " + UsbName()}));
  EXPECT_EQ(entries[1].path, disk_);
  // The vector still holds the three drives when the loop starts, so an empty result proves that
  // these types clear it.
  for (int type : {DirSlctModelC::kMyNetwork, DirSlctModelC::kEntireNetwork, DirSlctModelC::kNetworkGroup,
                   DirSlctModelC::kFolder, DirSlctModelC::kZipFile}) {
    model_.EnumFolderItems(type, entries, "");
    EXPECT_TRUE(entries.empty()) << type;
  }
  // A server's shares cannot be listed; a path below a server lists as a folder (none here).
  model_.Init(0, {0, 2, 5}, "", "\\\\srv");
  model_.EnumFolderItems(DirSlctModelC::kServer, entries, "");
  EXPECT_TRUE(entries.empty());
  model_.Init(0, {0, 2, 5}, "", "\\\\srv\\share");
  model_.EnumFolderItems(DirSlctModelC::kServer, entries, "");
  EXPECT_TRUE(entries.empty());
  // A failed search must leave the caller's string as it was.
  std::string group = "kept";
  EXPECT_FALSE(model_.FindServerGroup("\\\\srv", group));
  EXPECT_EQ(group, "kept");
}

TEST_F(DirSlct, PickingAnEntryMovesTheLocation) {
  struct Row {
    const char* name;
    // A function and not a number, because the entries do not exist until Init and Refill have run
    // inside the loop.
    std::function<int()> index;  // the entry picked, found in the entries of the moment
    DirLocation location;
    std::string group;
    std::string current;
  };
  auto find = [this](int type, const std::string& path) {
    return [this, type, path] {
      for (size_t i = 0; i < model_.items().size(); ++i)
        if (model_.items()[i].type == type && model_.items()[i].path == path) return static_cast<int>(i);
      // A missing entry gives -1, which the test stops on before calling Pick.
      return -1;
    };
  };
  // All rows start in disk\a\b with group "G". Picking a folder or a drive keeps the group, while
  // the computer, desktop and network entries empty it. A picked folder does not add its type 7 to
  // the location, which still ends in the drive's 6.
  const Row rows[] = {
      {"a folder keeps the location", find(7, disk_ + "\\a"), {0, 1, 6}, "G", disk_ + "\\a"},
      {"my computer empties the path", find(1, ""), {0, 1}, "", ""},
      {"a drive keeps the group", find(6, usb_), {0, 1, 6}, "G", usb_},
      {"the desktop", find(0, desktop_), {0}, "", desktop_},
      {"my network", find(2, ""), {0, 2}, "", ""},
  };
  int picks = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    model_.Init(0, {0, 1, 6}, "G", disk_ + "\\a\\b");
    ASSERT_TRUE(model_.Refill());
    const int index = row.index();
    ASSERT_GE(index, 0);
    // Pick brings the entries and the selection up to date itself; the checks below read them
    // without another Refill.
    model_.Pick(index);
    EXPECT_EQ(model_.location(), row.location);
    EXPECT_EQ(model_.group(), row.group);
    EXPECT_EQ(model_.current(), row.current);
    // Exactly one report to the host for a pick.
    EXPECT_EQ(host_.picked, ++picks);
    // The box shows the new location.
    EXPECT_EQ(model_.items()[model_.selected()].type, static_cast<int>(row.location.back() == 6 && row.current != usb_
                                                                            ? 7
                                                                            : row.location.back()));
  }
  // Out of range: nothing at all.
  model_.Pick(100);
  EXPECT_EQ(host_.picked, picks);
}

}  // namespace
