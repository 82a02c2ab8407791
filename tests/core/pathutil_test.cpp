#include "core/pathutil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

namespace fs = platform::fs;
using platform::text::Sjis;

namespace {


// Every file below a folder, as "sub/name" paths, sorted.
std::vector<std::string> TreeOf(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    std::string rel = std::filesystem::relative(e.path(), root).string();
    files.push_back(e.is_directory() ? rel + "/" : rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

const std::string kHyo = Sjis("表");  // its second byte is 0x5C, a "\"

}  // namespace

// ---- Path parts ----

TEST(PathParts, SplitPathTakesPathsApart) {
  struct Row {
    std::string path, drive, folder, title, extension;
  } rows[] = {
      {"C:\\a\\b\\x.txt", "C:", "\\a\\b\\", "x", ".txt"},
      {"\\\\server\\share\\dir\\f.tar.gz", "\\\\server", "\\share\\dir\\", "f.tar", ".gz"},
      {"\\\\server", "\\\\server", "", "", ""},
      {"\\a\\" + kHyo + "\\x", "", "\\a\\" + kHyo + "\\", "x", ""},
      {"\\a\\" + kHyo, "", "\\a\\", kHyo, ""},
      {"a/b/c.d", "", "a/b/", "c", ".d"},
      {"C:x", "C:", "", "x", ""},
      {".htaccess", "", "", "", ".htaccess"},
      {"dir.x\\file", "", "dir.x\\", "file", ""},
      {"\\a\\b\\", "", "\\a\\b\\", "", ""},
      {"", "", "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    std::string drive = "?", folder = "?", title = "?", extension = "?";
    SplitPath(row.path, &drive, &folder, &title, &extension);
    EXPECT_EQ(drive, row.drive);
    EXPECT_EQ(folder, row.folder);
    EXPECT_EQ(title, row.title);
    EXPECT_EQ(extension, row.extension);
    EXPECT_EQ(drive + folder + title + extension, row.path);
    SplitPath(row.path, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetPathFolder(row.path), row.drive + row.folder);
    EXPECT_EQ(GetPathFileName(row.path, false), row.title);
    EXPECT_EQ(GetPathFileName(row.path, true), row.title + row.extension);
    EXPECT_EQ(GetPathExtension(row.path), row.extension.empty() ? "" : row.extension.substr(1));
  }
  EXPECT_TRUE(IsUncPath("\\\\s"));
  EXPECT_FALSE(IsUncPath("\\s\\"));
  EXPECT_FALSE(IsUncPath("\\"));
}

TEST(PathParts, FoldersAndSeparators) {
  struct Row {
    std::string path, parent, without_separator, with_separator;
  } rows[] = {
      {"C:\\a\\b\\", "C:\\a\\", "C:\\a\\b", "C:\\a\\b\\"},
      {"C:\\a\\b\\x.txt", "C:\\a\\", "C:\\a\\b\\x.txt", "C:\\a\\b\\x.txt\\"},
      {"\\a\\" + kHyo + "\\x", "\\a\\", "\\a\\" + kHyo + "\\x", "\\a\\" + kHyo + "\\x\\"},
      // the trail byte is no separator
      {"x\\" + kHyo, "", "x\\" + kHyo, "x\\" + kHyo + "\\"},
      {"a/b/", "a/", "a/b", "a/b/"},
      {"C:\\", "C:", "C:", "C:\\"},
      {"a\\\\", "a\\", "a\\", "a\\\\"},
      {"", "", "", ""},
      // a "\" after a lone lead byte would become its trail byte and name another folder
      {"x\\" + kHyo.substr(0, 1), "", "x\\" + kHyo.substr(0, 1), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(GetParentFolder(row.path), row.parent);
    EXPECT_EQ(RemoveTrailingSeparator(row.path), row.without_separator);
    EXPECT_EQ(AddTrailingSeparator(row.path), row.with_separator);
  }
  EXPECT_EQ(BackslashToSlash("\\a\\" + kHyo + "\\b"), "/a/" + kHyo + "/b");
  EXPECT_EQ(SlashToBackslash("/a/" + kHyo + "/b"), "\\a\\" + kHyo + "\\b");
}

TEST(PathParts, ComponentsSplitAndJoin) {
  struct Row {
    std::string path;
    StringList parts;
    std::string joined;
  } rows[] = {
      {"C:\\a\\b\\x.txt", {"C:", "a", "b", "x.txt"}, "C:\\a\\b\\x.txt"},
      {"\\a\\ b \\x", {"", "a", "b", "x"}, "\\a\\b\\x"},
      {"C:\\", {"C:"}, "C:"},
      {"C:\\a\\" + kHyo + "\\", {"C:", "a", kHyo}, "C:\\a\\" + kHyo},
      {"\\\\srv\\share\\f", {"\\\\srv", "share", "f"}, "\\\\srv\\share\\f"},
      {"rel\\f.txt", {"", "rel", "f.txt"}, "\\rel\\f.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    StringList parts = {"stale"};
    SplitPathComponents(row.path, parts);
    EXPECT_EQ(parts, row.parts);
    EXPECT_EQ(JoinPathComponents(parts), row.joined);
  }
  EXPECT_EQ(JoinPathComponents({}), "");
  EXPECT_EQ(JoinPathComponents({"only"}), "only");
}

TEST(PathParts, CompactPathDropsTheFoldersNearestTheFileFirst) {
  // One pixel per byte.
  TextExtentFn extent = [](const std::string& text) { return static_cast<int>(text.size()); };
  struct Row {
    std::string path;
    int width;
    std::string shown;
  } rows[] = {
      {"C:\\aaa\\bbb\\ccc\\file.txt", 100, "C:\\aaa\\bbb\\ccc\\file.txt"},
      {"C:\\aaa\\bbb\\ccc\\file.txt", 23, "C:\\aaa\\bbb\\ccc\\file.txt"},
      {"C:\\aaa\\bbb\\ccc\\file.txt", 19, "C:\\aaa\\...\\file.txt"},
      {"C:\\aaa\\bbb\\ccc\\file.txt", 18, "C:\\...\\file.txt"},
      {"C:\\aaa\\bbb\\ccc\\file.txt", 1, "C:\\...\\file.txt"},
      {"C:\\a\\bb\\", 1, "C:\\...\\bb"},
      {"C:\\", 0, "C:"},
      {"\\x.txt", 0, "\\x.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + " @" + std::to_string(row.width));
    EXPECT_EQ(CompactPathToWidth(extent, row.path, row.width), row.shown);
  }
}

TEST(PathParts, CombineAndNormalizeReduceDotsFully) {
  struct Row {
    std::string folder, relative, combined;
  } rows[] = {
      {"C:\\a\\b", "x.txt", "C:\\a\\b\\x.txt"},
      {"C:\\a\\b\\", "..\\x.txt", "C:\\a\\x.txt"},
      {"C:\\a\\b", "../../../x", "C:\\x"},
      {"C:\\a\\b", "..\\..\\c\\..\\d", "C:\\d"},
      {"C:\\a\\b", ".\\c\\.\\d", "C:\\a\\b\\c\\d"},
      {"C:\\a", "D:\\y", "D:\\y"},
      {"C:\\a", "\\y", "C:\\y"},
      {"\\course\\d0000001", "../common/a.gif", "\\course\\common\\a.gif"},
      {"\\a\\" + kHyo, "..\\x", "\\a\\x"},
      {"a", "..\\..\\x", "..\\x"},
      {"\\\\srv\\share\\d", "..\\..\\..\\x", "\\\\srv\\share\\x"},
      {"C:\\a", "", "C:\\a"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder + " + " + row.relative);
    std::string out = "stale";
    EXPECT_TRUE(CombinePath(out, row.folder, row.relative));
    EXPECT_EQ(out, row.combined);
  }
  // A folder ending in a lead byte without its trail byte cannot take a "\": joining to it fails
  // rather than naming a file of another folder ("教材" + 0x95 + "\" is "教材表").
  struct Lone {
    std::string folder, relative;
  } lones[] = {
      {Sjis("C:\\教材") + "\x95", "x.txt"},
      {"C:\\a\xE0", "..\\x.txt"},
  };
  for (const Lone& row : lones) {
    SCOPED_TRACE(row.folder + " + " + row.relative);
    std::string out = "stale";
    EXPECT_FALSE(CombinePath(out, row.folder, row.relative));
    EXPECT_EQ(out, "");
  }
  std::string out;
  EXPECT_TRUE(CombinePath(out, Sjis("C:\\教材表"), "x.txt"));
  EXPECT_EQ(out, Sjis("C:\\教材表\\x.txt"));
  EXPECT_TRUE(CombinePath(out, Sjis("C:\\教材") + "\x95", "D:\\x.txt"));
  EXPECT_EQ(out, "D:\\x.txt");
  struct Normal {
    std::string path, normal;
  } normals[] = {
      {"C:\\a\\.\\b\\..\\", "C:\\a\\"},
      {"/a//b/", "\\a\\b\\"},
      {"\\..\\..\\x", "\\x"},
      {"a\\..", ""},
      {"..\\a\\..\\..\\b", "..\\..\\b"},
      {"C:..\\x", "C:..\\x"},
      {"\\a\\" + kHyo + "\\..", "\\a"},
      {"\\\\srv\\share\\..\\x\\", "\\\\srv\\share\\x\\"},
      {"\\", "\\"},
      // Paths that are normal already come back as they are; the near misses do not.
      {"C:\\a\\b", "C:\\a\\b"},
      {"C:\\a\\b\\", "C:\\a\\b\\"},
      {"C:a\\b", "C:a\\b"},
      {"a\\b", "a\\b"},
      {"C:\\", "C:\\"},
      {"C:", "C:"},
      {"", ""},
      {"C:\\.a\\..b\\c.", "C:\\.a\\..b\\c."},
      {"\\a\\" + kHyo + "\\b", "\\a\\" + kHyo + "\\b"},
      {"C:\\a\xE0", "C:\\a\xE0"},
      {"C:\\\\a", "C:\\a"},
      {"C:\\a\\.", "C:\\a"},
      {"C:\\a\\..", "C:\\"},
      {"C:\\a\\\\", "C:\\a\\"},
      {"\\\\", "\\\\"},
  };
  for (const Normal& row : normals) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(NormalizePath(row.path), row.normal);
  }
}

TEST(PathParts, InsideFolderChecksSeeThroughDots) {
  struct Row {
    std::string path, folder;
    bool inside;
  } rows[] = {
      {"\\c\\d0000001\\x.gif", "\\c", true},
      {"\\c\\..\\etc\\passwd", "\\c", false},
      {"\\c\\d\\..\\..\\c\\x", "\\c\\", true},
      {"\\C\\D", "\\c\\", true},
      {"\\cc\\x", "\\c", false},
      {"\\c", "\\c", true},
      {"\\c\\" + kHyo + "\\x", "\\c\\" + kHyo, true},
      {"\\c\\" + kHyo + "x", "\\c\\" + kHyo, false},
      {"x", "", false},
      {"..\\x", "", false},
      {"\\anything", "\\", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path + " in " + row.folder);
    EXPECT_EQ(IsPathInsideFolder(row.path, row.folder), row.inside);
    // The same check with the folder's form worked out once, as a reader of many paths does.
    EXPECT_EQ(IsPathInsideKey(row.path, InsideFolderKey(row.folder)), row.inside);
  }
}

TEST(PathParts, InsideFolderChecksKeepDoubleByteNamesWhole) {
  // "教材" followed by the lead byte of 表 alone: with a "\" after it, the two bytes are 表.
  const std::string kLone = Sjis("\\c\\教材") + "\x95";
  const std::string kKyozaiHyo = Sjis("\\c\\教材表");
  struct Row {
    const char* name;
    std::string path, folder;
    bool inside;
  } rows[] = {
      {"a file of 教材表 is not in 教材 + lone lead byte", kKyozaiHyo + "\\x.txt", kLone, false},
      {"the folder itself is not in it either", kLone, kLone, false},
      {"nor is 教材表", kKyozaiHyo, kLone, false},
      {"nor anything below the lone byte's folder", Sjis("\\c\\教材\\x.txt"), kLone, false},
      {"lone 0x81", "\\c\\a\x81\\x", "\\c\\a\x81", false},
      {"lone 0x9F", "\\c\\a\x9F\\x", "\\c\\a\x9F", false},
      {"lone 0xE0", "\\c\\a\xE0\\x", "\\c\\a\xE0", false},
      {"lone 0xFC", "\\c\\a\xFC\\x", "\\c\\a\xFC", false},
      // Written with a "\" after it, the lead byte has its trail byte: that folder is 教材表.
      {"lead byte and separator make 表", kKyozaiHyo + "\\x.txt", kLone + "\\", true},
      // Folders ending in a character whose second byte is 0x5C work as any other.
      {"in 教材表", kKyozaiHyo + "\\x.txt", kKyozaiHyo, true},
      {"in 教材表\\", kKyozaiHyo + "\\x.txt", kKyozaiHyo + "\\", true},
      {"教材表 itself", kKyozaiHyo, kKyozaiHyo, true},
      {"教材表x is a sibling", kKyozaiHyo + "x\\y", kKyozaiHyo, false},
      {"in ソ", Sjis("\\c\\ソ\\x"), Sjis("\\c\\ソ"), true},
      {"in 能 below 十", Sjis("\\c\\十\\能\\x"), Sjis("\\c\\十\\能"), true},
      {"能 is not 十", Sjis("\\c\\能\\x"), Sjis("\\c\\十"), false},
      {"through .. out of 表", kKyozaiHyo + "\\..\\x", kKyozaiHyo, false},
      // Half-width katakana are single bytes: a folder may end in one.
      {"in ｱ", Sjis("\\c\\ｱ\\x"), Sjis("\\c\\ｱ"), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsPathInsideFolder(row.path, row.folder), row.inside);
    // The same check with the folder's form worked out once, as a reader of many paths does.
    EXPECT_EQ(IsPathInsideKey(row.path, InsideFolderKey(row.folder)), row.inside);
  }
}

TEST(PathParts, SelfContainedPathsAndUrls) {
  struct Row {
    std::string path;
    bool self_contained;
  } rows[] = {
      {"../common/a.gif", true}, {"images\\a.gif", false}, {"\\\\srv\\x", true},
      {"http://x/a.gif", true},  {"https://x", true},      {"HTTP://x", false},
      {"C:\\x", true},           {"\\x", true},            {"..\\x", false},
      {"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(IsSelfContainedPath(row.path), row.self_contained);
  }
  EXPECT_TRUE(IsUrl("http://a"));
  EXPECT_FALSE(IsUrl("ftp://a"));
  EXPECT_FALSE(IsUrl(" http://a"));
}

// ---- Files and folders ----

TEST(PathDisk, ExistenceAndFolderCreation) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "f.txt", "x");
  std::string base = vt_test::InternalPath(dir.path());
  EXPECT_TRUE(FileExists(base + "\\f.txt"));
  EXPECT_TRUE(FileExists(base));
  EXPECT_FALSE(FolderExists(base + "\\f.txt"));
  EXPECT_TRUE(FolderExists(base + "\\"));
  EXPECT_TRUE(FolderExists("C:"));  // a bare drive is its root
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FolderExists(""));

  EXPECT_TRUE(CreateFolderPath(base + "/x/y\\" + kHyo + "\\z", true));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x" / "y" / "表" / "z"));
  EXPECT_TRUE(CreateFolderPath(base + "\\p\\q\\file.txt", false));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "p" / "q"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p" / "q" / "file.txt"));
  EXPECT_TRUE(MakeFolder(base + "\\X\\Y\\w\\"));  // existing levels found case aside
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x" / "y" / "w"));
  EXPECT_FALSE(CreateFolderPath(base + "\\f.txt\\sub", true));
  EXPECT_FALSE(CreateFolderPath("nowhere-vt\\a", true));  // no level of a relative path exists

  EXPECT_FALSE(RenameFile("", base + "\\g.txt"));
  EXPECT_TRUE(RenameFile(base + "\\f.txt", base + "\\g.txt"));
  vt_test::WriteFileBytes(dir / "h.txt", "h");
  EXPECT_FALSE(RenameFile(base + "\\g.txt", base + "\\h.txt"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "h.txt"), "h");
}

TEST(PathDisk, CopyFileSafeReplacesWholeOrNotAtAll) {
  platform::ui::ScopedRecordingUi ui;
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "src.txt", "new");
  vt_test::WriteFileBytes(dir / "dst.txt", "old");
  std::string base = vt_test::InternalPath(dir.path());
  fs::SetAttributes(base + "\\src.txt", fs::kAttrReadOnly);
  ASSERT_TRUE(CopyFileSafe(base + "\\src.txt", base + "\\dst.txt"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "dst.txt"), "new");
  fs::FileInfo info;
  ASSERT_TRUE(fs::GetFileInfo(base + "\\dst.txt", info));
  EXPECT_EQ(info.attributes & fs::kAttrReadOnly, 0u);
  EXPECT_TRUE(ui.boxes().empty());

  // Every failing step of the copy leaves the old target whole and says why.
  vt_test::WriteFileBytes(dir / "dst.txt", "old");
  int failures = 0;
  for (int n = 1; n < 50; ++n) {
    SCOPED_TRACE(n);
    ui.Clear();
    fs::testing::FailWriteStep(n);
    bool ok = CopyFileSafe(base + "\\src.txt", base + "\\dst.txt");
    fs::testing::FailWriteStep(0);
    if (ok) break;
    ++failures;
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "dst.txt"), "old");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Error");
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    EXPECT_NE(ui.boxes()[0].text.find("dst.txt"), std::string::npos);
  }
  EXPECT_GE(failures, 3);
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "dst.txt"), "new");

  ui.Clear();
  EXPECT_FALSE(CopyFileSafe(base + "\\missing.txt", base + "\\dst.txt"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "dst.txt"), "new");
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find("missing.txt"), std::string::npos);
}

class FolderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    vt_test::WriteFileBytes(dir_ / "src" / "a.txt", "a");
    vt_test::WriteFileBytes(dir_ / "src" / "b.TMP", "b");
    vt_test::WriteFileBytes(dir_ / "src" / "Skip.me", "s");
    vt_test::WriteFileBytes(dir_ / "src" / "noext", "n");
    vt_test::WriteFileBytes(dir_ / "src" / "sub" / "c.txt", "c");
    vt_test::WriteFileBytes(dir_ / "src" / "sub" / "d.tmp", "d");
    vt_test::WriteFileBytes(dir_ / "src" / "sub" / "Skip.me", "s2");
    vt_test::WriteFileBytes(dir_ / "src" / "MirnTemplate" / "t.txt", "t");
    vt_test::WriteFileBytes(dir_ / "src" / "skipdir" / "x.txt", "x");
    base_ = vt_test::InternalPath(dir_.path());
  }
  vt_test::TempDir dir_;
  std::string base_;
};

TEST_F(FolderTree, CopiesWithSkipListsAndReportsEveryEntry) {
  StringList skip_names = {"skip.ME", "SKIPDIR\\"};
  StringList skip_extensions = {"tmp"};
  int steps = 0;
  fs::SetAttributes(base_ + "\\src\\a.txt", fs::kAttrReadOnly);
  ASSERT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\dst\\", &skip_names, fs::kAttrReadOnly,
                             &skip_extensions, true, [&steps] { ++steps; }));
  EXPECT_EQ(TreeOf(dir_ / "dst"),
            (std::vector<std::string>{"a.txt", "noext", "sub/", "sub/Skip.me", "sub/c.txt"}));
  EXPECT_EQ(steps, 7 + 3);  // every entry of src and of sub, skipped or not
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "dst" / "sub" / "Skip.me"), "s2");

  // Without lists everything is copied; an existing target is filled.
  ASSERT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\all", nullptr, 0, nullptr, false));
  EXPECT_EQ(TreeOf(dir_ / "all").size(), TreeOf(dir_ / "src").size());
  ASSERT_TRUE(CopyFolderTree(base_ + "\\src\\*.txt", base_ + "\\txt", nullptr, 0, nullptr, false));
  EXPECT_EQ(TreeOf(dir_ / "txt"), std::vector<std::string>{"a.txt"});
}

TEST_F(FolderTree, CopyIntoItselfEnds) {
  ASSERT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\src\\backup", nullptr, 0, nullptr, false));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "src" / "backup" / "sub" / "c.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "src" / "backup" / "backup"));
}

TEST_F(FolderTree, CopyGoesOnAfterAFailureAndReportsIt) {
  platform::ui::ScopedRecordingUi ui;
  fs::testing::FailWriteStep(1);  // the first file copy fails, the rest succeed
  EXPECT_FALSE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\dst", nullptr, 0, nullptr, false));
  fs::testing::FailWriteStep(0);
  EXPECT_EQ(fs::LastError().code, ENOSPC);
  EXPECT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(TreeOf(dir_ / "dst").size(), TreeOf(dir_ / "src").size() - 1);
  EXPECT_FALSE(CopyFolderTree(base_ + "\\missing\\*.*", base_ + "\\dst2", nullptr, 0, nullptr, false));
  EXPECT_FALSE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\src\\a.txt\\x", nullptr, 0, nullptr, false));
}

// A copy never follows a link: not one leading out (a link to a large system folder would copy
// it whole), nor two folders that each hold links to the other (the copy would never end). They are
// left out, as FIFOs are, and the user hears of them once.
TEST_F(FolderTree, CopyLeavesOutLinksAndSpecialFilesAndSaysSoOnce) {
  namespace sfs = std::filesystem;
  vt_test::WriteFileBytes(dir_ / "outside" / "big" / "doc.txt", "outside");
  vt_test::WriteFileBytes(dir_ / "outside" / "file.txt", "outside");
  sfs::create_directory_symlink(dir_ / "outside" / "big", dir_ / "src" / "docs");
  sfs::create_symlink(dir_ / "outside" / "file.txt", dir_ / "src" / "file-link.txt");
  sfs::create_symlink(dir_ / "nothing", dir_ / "src" / "broken");
  sfs::create_directories(dir_ / "src" / "ping");
  sfs::create_directories(dir_ / "src" / "pong");
  for (const char* n : {"p1", "p2"}) sfs::create_directory_symlink(dir_ / "src" / "pong", dir_ / "src" / "ping" / n);
  for (const char* n : {"q1", "q2"}) sfs::create_directory_symlink(dir_ / "src" / "ping", dir_ / "src" / "pong" / n);
  ASSERT_EQ(mkfifo((dir_ / "src" / "sub" / "pipe").c_str(), 0644), 0);

  {
    platform::ui::ScopedRecordingUi ui;
    int steps = 0;
    EXPECT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\dst", nullptr, 0, nullptr, false, [&] { ++steps; }));
    EXPECT_EQ(TreeOf(dir_ / "dst"),
              (std::vector<std::string>{"MirnTemplate/", "MirnTemplate/t.txt", "Skip.me", "a.txt", "b.TMP", "noext",
                                        "ping/", "pong/", "skipdir/", "skipdir/x.txt", "sub/", "sub/Skip.me",
                                        "sub/c.txt", "sub/d.tmp"}));
    ASSERT_EQ(ui.boxes().size(), 1u);
    const std::string& text = ui.boxes()[0].text;
    // The first names in the order of the walk, then how many more.
    for (const char* name : {"broken", "docs", "file-link.txt", "p1", "p2"}) {
      EXPECT_NE(text.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(text.find("q1"), std::string::npos);
    EXPECT_NE(text.find("(8"), std::string::npos) << "the count of what was left out";
    EXPECT_NE(text.find(Sjis("ほか 3")), std::string::npos);
    EXPECT_EQ(steps, 12 + 4 + 1 + 1 + 2 + 2);  // src, sub, MirnTemplate, skipdir, ping, pong
  }
  {
    // With a report the caller tells the user; the copy shows nothing itself.
    platform::ui::ScopedRecordingUi ui;
    TreeCopyReport report;
    EXPECT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\dst2", nullptr, 0, nullptr, false, {}, &report));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(report.failed, 0);
    EXPECT_EQ(report.skipped, 8);
    EXPECT_EQ(report.skips.size(), static_cast<size_t>(TreeCopyReport::kNamesKept));
  }
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "outside" / "file.txt"), "outside");
}

// The program's own installed files may hold a packager's links: that copy follows them, yet still
// stops at a folder it is already inside.
TEST_F(FolderTree, TheInstalledFilesCopyFollowsLinksButNotRoundInACircle) {
  namespace sfs = std::filesystem;
  vt_test::WriteFileBytes(dir_ / "elsewhere" / "settings.ini", "linked settings");
  vt_test::WriteFileBytes(dir_ / "elsewhere" / "folder" / "f.txt", "f");
  sfs::create_symlink(dir_ / "elsewhere" / "settings.ini", dir_ / "src" / "settings.ini");
  sfs::create_directory_symlink(dir_ / "elsewhere" / "folder", dir_ / "src" / "folder");
  sfs::create_directory_symlink(dir_ / "src", dir_ / "src" / "sub" / "up");
  platform::ui::ScopedRecordingUi ui;
  TreeCopyReport report;
  EXPECT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\dst", nullptr, 0, nullptr, false, {}, &report,
                             TreeCopyLinks::kFollow));
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "dst" / "settings.ini"), "linked settings");
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "dst" / "folder" / "f.txt"), "f");
  EXPECT_FALSE(sfs::is_symlink(dir_ / "dst" / "settings.ini"));
  EXPECT_FALSE(sfs::exists(dir_ / "dst" / "sub" / "up"));
  EXPECT_EQ(report.skipped, 1) << "the link back up";
  EXPECT_TRUE(ui.boxes().empty());
}

// The target given by any spelling that leads into the source (a link to one of its folders,
// another case) is not copied into itself.
TEST_F(FolderTree, CopyIntoItselfEndsWhateverTheTargetsSpelling) {
  namespace sfs = std::filesystem;
  sfs::create_directory_symlink(dir_ / "src" / "sub", dir_ / "into-sub");
  const struct {
    const char* name;
    std::string target;
    sfs::path lands;
  } rows[] = {
      {"through a link", base_ + "\\into-sub\\copy", dir_ / "src" / "sub" / "copy"},
      {"another case", base_ + "\\SRC\\Copy2", dir_ / "src" / "Copy2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::ui::ScopedRecordingUi ui;
    EXPECT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", row.target, nullptr, 0, nullptr, false));
    EXPECT_TRUE(sfs::exists(row.lands / "a.txt"));
    EXPECT_FALSE(sfs::exists(row.lands / "sub" / "copy" / "a.txt"));
    EXPECT_FALSE(sfs::exists(row.lands / "Copy2" / "a.txt"));
    sfs::remove_all(row.lands);
  }
}

// A link standing in the target where a folder or a file goes is replaced, never written through.
TEST_F(FolderTree, CopyReplacesLinksStandingInTheTarget) {
  namespace sfs = std::filesystem;
  vt_test::WriteFileBytes(dir_ / "outside" / "c.txt", "outside");
  vt_test::WriteFileBytes(dir_ / "outside-file.txt", "outside");
  sfs::create_directories(dir_ / "dst");
  sfs::create_directory_symlink(dir_ / "outside", dir_ / "dst" / "sub");
  sfs::create_symlink(dir_ / "outside-file.txt", dir_ / "dst" / "a.txt");
  platform::ui::ScopedRecordingUi ui;
  ASSERT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\dst", nullptr, 0, nullptr, false));
  EXPECT_FALSE(sfs::is_symlink(dir_ / "dst" / "sub"));
  EXPECT_FALSE(sfs::is_symlink(dir_ / "dst" / "a.txt"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "dst" / "sub" / "c.txt"), "c");
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "outside" / "c.txt"), "outside");
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "outside-file.txt"), "outside");
  EXPECT_EQ(TreeOf(dir_ / "outside"), std::vector<std::string>{"c.txt"});
}

// However many files fail (here the source vanishes half way, as when its disk is unplugged), the
// user sees one message with the first names and the count.
TEST_F(FolderTree, EveryFailingFileEndsUpInOneMessage) {
  for (int i = 0; i < 12; ++i) vt_test::WriteFileBytes(dir_ / "src" / "many" / ("f" + std::to_string(i + 10)), "x");
  platform::ui::ScopedRecordingUi ui;
  bool vanished = false;
  auto vanish = [&] {
    if (vanished) return;
    vanished = true;
    for (int i = 1; i < 12; ++i) std::filesystem::remove(dir_ / "src" / "many" / ("f" + std::to_string(i + 10)));
  };
  EXPECT_FALSE(CopyFolderTree(base_ + "\\src\\many\\*.*", base_ + "\\dst", nullptr, 0, nullptr, false, vanish));
  EXPECT_EQ(fs::LastError().code, ENOENT);
  ASSERT_EQ(ui.boxes().size(), 1u);
  const std::string& text = ui.boxes()[0].text;
  EXPECT_NE(text.find("(11"), std::string::npos) << "the count";
  EXPECT_NE(text.find("f11"), std::string::npos) << "the first name";
  EXPECT_NE(text.find("f15"), std::string::npos);
  EXPECT_EQ(text.find("f16"), std::string::npos) << "only the first few names";
  EXPECT_NE(text.find(Sjis("ほか 6")), std::string::npos);
  EXPECT_EQ(TreeOf(dir_ / "dst"), std::vector<std::string>{"f10"});
}

TEST_F(FolderTree, CountsSizesAndListsFiles) {
  EXPECT_EQ(CountFolderEntries(base_ + "\\src", false), 4);
  EXPECT_EQ(CountFolderEntries(base_ + "\\src\\", true), 4 + (1 + 1) + (1 + 1) + (1 + 3));
  EXPECT_EQ(CountFolderEntries(base_ + "\\src\\sub", true), 3);
  EXPECT_EQ(CountFolderEntries("", true), 0);
  EXPECT_EQ(CountFolderEntries(base_ + "\\missing", true), 0);

  EXPECT_EQ(GetFolderSize(base_ + "\\src"), 10u);
  EXPECT_EQ(GetFolderSize(""), 0u);
  // Beyond 4 GB: a sparse file takes no room but has its length.
  std::filesystem::resize_file(dir_ / "src" / "sub" / "c.txt", 5ull << 30);
  EXPECT_EQ(GetFolderSize(base_ + "\\src\\"), (5ull << 30) + 9u);

  StringList files = {"stale"};
  ASSERT_TRUE(ListFilesRecursive(base_ + "\\src", files));
  EXPECT_EQ(files, (StringList{"a.txt", "b.TMP", "noext", "Skip.me", "MirnTemplate\\t.txt", "skipdir\\x.txt",
                               "sub\\c.txt", "sub\\d.tmp", "sub\\Skip.me"}));
  std::string prefix = "pre\\";
  ASSERT_TRUE(ListFilesRecursive(base_ + "\\src\\sub\\", files, &prefix));
  EXPECT_EQ(files, (StringList{"pre\\c.txt", "pre\\d.tmp", "pre\\Skip.me"}));
  // A path that is no folder lists nothing, as a missing folder does.
  EXPECT_TRUE(ListFilesRecursive(base_ + "\\src\\a.txt", files));
  EXPECT_TRUE(files.empty());
}

// The progress count takes every link and special file as one entry, enters a link to a folder
// only when it leads inside and then only once, whatever order the names come in.
TEST_F(FolderTree, CountsLinksAndSpecialFilesOnceEach) {
  namespace sfs = std::filesystem;
  vt_test::WriteFileBytes(dir_ / "outside" / "big" / "doc.txt", "outside");
  vt_test::WriteFileBytes(dir_ / "src" / "sub" / "deep" / "x.txt", "x");
  sfs::create_directory_symlink(dir_ / "outside" / "big", dir_ / "src" / "docs");
  sfs::create_symlink(dir_ / "src" / "a.txt", dir_ / "src" / "file-link.txt");
  sfs::create_symlink(dir_ / "nothing", dir_ / "src" / "broken");
  sfs::create_symlink(dir_ / "src" / "loop", dir_ / "src" / "loop");
  sfs::create_directory_symlink(dir_ / "src" / "sub", dir_ / "src" / "again");
  sfs::create_directory_symlink(dir_ / "src", dir_ / "src" / "sub" / "up");
  // Listed before the folder it leads into, so that folder is walked through the link first.
  sfs::create_directory_symlink(dir_ / "src" / "sub" / "deep", dir_ / "src" / "a-deep");
  ASSERT_EQ(mkfifo((dir_ / "src" / "sub" / "pipe").c_str(), 0644), 0);

  const struct {
    std::string folder;
    bool recursive;
    int count;
  } rows[] = {
      // 4 files, file-link.txt, broken, loop; the folders and the links to folders not.
      {base_ + "\\src", false, 7},
      // 12 before, + docs, file-link.txt, broken, loop, again (1 each: outside, or walked already),
      // a-deep 1 + x.txt, sub's pipe, up, deep (walked already).
      {base_ + "\\src", true, 12 + 5 + 2 + 3},
      {base_ + "\\src\\sub", true, 3 + 1 + 1 + (1 + 1)},  // up leads out of the counted folder
      {base_ + "\\src\\docs", true, 1},  // a link as the counted folder itself is walked
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder + (row.recursive ? " recursive" : ""));
    EXPECT_EQ(CountFolderEntries(row.folder, row.recursive), row.count);
  }
}

TEST_F(FolderTree, FolderFilesRelativeAreAppendedUnderThePrefix) {
  StringList files = {"kept"};
  ASSERT_TRUE(ListFolderFilesRelative(base_ + "\\src\\sub", files, "sub"));
  EXPECT_EQ(files, (StringList{"kept", "sub\\c.txt", "sub\\d.tmp", "sub\\Skip.me"}));
  // Nested folders keep their whole path below the listed folder.
  files.clear();
  ASSERT_TRUE(ListFolderFilesRelative(base_ + "\\src\\", files, "src"));
  EXPECT_NE(std::find(files.begin(), files.end(), "src\\MirnTemplate\\t.txt"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), "src\\sub\\Skip.me"), files.end());
  EXPECT_EQ(files.size(), 9u);
  // A missing folder adds nothing and is no failure.
  EXPECT_TRUE(ListFolderFilesRelative(base_ + "\\missing", files, "missing"));
  EXPECT_EQ(files.size(), 9u);
}

TEST_F(FolderTree, AFolderEndingInALoneLeadByteHoldsNothing) {
  // 教材表 and a file whose name starts with it lie beside where "教材" + 0x95 + "\*.*" would look.
  vt_test::WriteFileBytes(dir_ / "教材表" / "in.txt", "12345");
  vt_test::WriteFileBytes(dir_ / "教材表.txt", "123");
  const std::string lone = base_ + Sjis("\\教材") + "\x95";
  EXPECT_EQ(CountFolderEntries(lone, true), 0);
  EXPECT_EQ(CountFolderEntries(lone, false), 0);
  EXPECT_EQ(GetFolderSize(lone), 0u);
  StringList files = {"stale"};
  EXPECT_TRUE(ListFilesRecursive(lone, files));
  EXPECT_TRUE(files.empty());
  // The folder whose name ends in 表 is walked as any other.
  const std::string hyo = base_ + Sjis("\\教材表");
  EXPECT_EQ(CountFolderEntries(hyo, true), 1);
  EXPECT_EQ(GetFolderSize(hyo + "\\"), 5u);
  ASSERT_TRUE(ListFilesRecursive(hyo, files));
  EXPECT_EQ(files, StringList{"in.txt"});
}

TEST_F(FolderTree, WalksDoNotFollowLinksBackUp) {
  std::filesystem::create_directory_symlink(dir_ / "src", dir_ / "src" / "sub" / "up");
  EXPECT_EQ(CountFolderEntries(base_ + "\\src", true), 4 + (1 + 1) + (1 + 1) + (1 + 3 + 1));
  EXPECT_EQ(GetFolderSize(base_ + "\\src"), 10u);
  StringList files;
  ASSERT_TRUE(ListFilesRecursive(base_ + "\\src", files));
  EXPECT_EQ(files.size(), 9u);
  // Nor out of the folder: the course clean-up would offer files outside the course for deletion.
  vt_test::WriteFileBytes(dir_ / "outside" / "other.txt", "x");
  std::filesystem::create_directory_symlink(dir_ / "outside", dir_ / "src" / "sub" / "out");
  ASSERT_TRUE(ListFilesRecursive(base_ + "\\src", files));
  EXPECT_EQ(files.size(), 9u);
  std::filesystem::remove(dir_ / "src" / "sub" / "out");
  platform::ui::ScopedRecordingUi ui;
  ASSERT_TRUE(CopyFolderTree(base_ + "\\src\\*.*", base_ + "\\dst", nullptr, 0, nullptr, false));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dst" / "sub" / "up"));
  EXPECT_EQ(ui.boxes().size(), 1u) << "the link left out is reported";
  // Deleting removes the link, never what it points to.
  DeleteFolderTree(base_ + "\\src\\sub\\");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "src" / "sub"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "src" / "a.txt"));
}

TEST_F(FolderTree, CountsAndSizesStayInsideTheFolderAndEnterNoFolderTwice) {
  const int plain_count = CountFolderEntries(base_ + "\\src", true);
  // Outside: a large tree the counts must not walk.
  vt_test::WriteFileBytes(dir_ / "outside" / "big.bin", std::string(1000, 'x'));
  std::filesystem::create_directory_symlink(dir_ / "outside", dir_ / "src" / "out");
  // A circle of two links, each leading to the other's folder, and a second way into sub.
  std::filesystem::create_directory_symlink(dir_ / "src" / "skipdir", dir_ / "src" / "sub" / "to_skipdir");
  std::filesystem::create_directory_symlink(dir_ / "src" / "sub", dir_ / "src" / "skipdir" / "to_sub");
  // Each link counts as one entry; what it leads to is walked once or not at all.
  EXPECT_EQ(CountFolderEntries(base_ + "\\src", true), plain_count + 3);
  EXPECT_EQ(GetFolderSize(base_ + "\\src"), 10u);
  // Measured from the sub-folder, the link back to skipdir leads outside it.
  EXPECT_EQ(CountFolderEntries(base_ + "\\src\\sub", true), 3 + 1);
}

TEST_F(FolderTree, DeletesFoldersAndPatterns) {
  // A pattern deletes matching files and folders and leaves the folder itself.
  DeleteFolderTree(base_ + "\\src\\s*");
  EXPECT_EQ(TreeOf(dir_ / "src"),
            (std::vector<std::string>{"MirnTemplate/", "MirnTemplate/t.txt", "a.txt", "b.TMP", "noext"}));
  // A read-only file stays, and so does its folder.
  fs::SetAttributes(base_ + "\\src\\MirnTemplate\\t.txt", fs::kAttrReadOnly);
  DeleteFolderTree(base_ + "\\src\\");
  EXPECT_EQ(TreeOf(dir_ / "src"), (std::vector<std::string>{"MirnTemplate/", "MirnTemplate/t.txt"}));

  // A name ending in a double-byte character with the trail byte 0x5C is a pattern, not a folder to
  // empty: the matching folder goes, its parent stays.
  vt_test::WriteFileBytes(dir_ / "k" / "表" / "f.txt", "f");
  vt_test::WriteFileBytes(dir_ / "k" / "g.txt", "g");
  DeleteFolderTree(base_ + "\\k\\" + kHyo);
  EXPECT_EQ(TreeOf(dir_ / "k"), std::vector<std::string>{"g.txt"});
  DeleteFolderTree(base_ + "\\k\\");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "k"));
  DeleteFolderTree(base_ + "\\missing\\");
  DeleteFolderTree("");
}

TEST_F(FolderTree, FindsEntries) {
  FolderEntryList entries = {{1, "stale"}};
  ASSERT_TRUE(FindEntries(base_ + "\\src\\*.*", entries));
  std::vector<std::string> shown;
  for (const FOLDER_ENTRY& e : entries) shown.push_back(std::to_string(e.folder) + e.name);
  EXPECT_EQ(shown, (std::vector<std::string>{"0a.txt", "0b.TMP", "1MirnTemplate", "0noext", "0Skip.me",
                                             "1skipdir", "1sub"}));
  ASSERT_TRUE(FindEntries(base_ + "\\missing\\*.*", entries));
  EXPECT_TRUE(entries.empty());

  StringList names = {"stale"};
  ASSERT_TRUE(FindEntryNames(base_ + "\\src\\*", fs::kAttrDirectory, names));
  EXPECT_EQ(names, (StringList{"MirnTemplate", "skipdir", "sub"}));
  ASSERT_TRUE(FindEntryNames(base_ + "\\src\\*.txt", 0, names));
  EXPECT_EQ(names, StringList{"a.txt"});
  // A file pattern in a missing folder creates the folder; a folder search does not.
  EXPECT_FALSE(FindEntryNames(base_ + "\\made\\*", fs::kAttrDirectory, names));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "made"));
  ASSERT_TRUE(FindEntryNames(base_ + "\\made\\*.txt", 0, names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "made"));
}

// ---- Text and page files ----

TEST(TextFiles, WriteCrLfOnDiskAndReadLfInMemory) {
  vt_test::TempDir dir;
  std::string path = vt_test::InternalPath(dir / "kr.msg");
  ASSERT_EQ(WriteTextLines(path, {"00000001, " + Sjis("表示") + "\n", "b\r\n", "c"}), 0);
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "kr.msg"), "00000001, " + Sjis("表示") + "\r\nb\r\nc");

  StringList lines = {"stale"};
  EXPECT_EQ(ReadTextLines(path, lines, false), 0);
  EXPECT_EQ(lines, (StringList{"00000001, " + Sjis("表示"), "b", "c"}));
  EXPECT_EQ(ReadTextLines(path, lines, true), 0);
  EXPECT_EQ(lines, (StringList{"00000001, " + Sjis("表示") + "\r", "b\r", "c"}));

  vt_test::WriteFileBytes(dir / "blank.txt", "\n\r\n\nx\n");
  EXPECT_EQ(ReadTextLines(vt_test::InternalPath(dir / "blank.txt"), lines, false), 0);
  EXPECT_EQ(lines, (StringList{"", "", "", "x"}));
  vt_test::WriteFileBytes(dir / "empty.txt", "");
  EXPECT_EQ(ReadTextLines(vt_test::InternalPath(dir / "empty.txt"), lines, false), 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ReadTextLines(vt_test::InternalPath(dir / "missing.txt"), lines, false), -1);
  EXPECT_EQ(ReadTextLines(vt_test::InternalPath(dir.path()), lines, false), -1);
}

TEST(TextFiles, AFailedWriteKeepsTheOldFile) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "plain", "x");
  EXPECT_EQ(WriteTextLines(vt_test::InternalPath(dir / "plain" / "f.txt"), {"a\n"}), -1);

  std::string path = vt_test::InternalPath(dir / "f.txt");
  ASSERT_EQ(WriteTextLines(path, {"old\n"}), 0);
  int failures = 0;
  for (int n = 1; n < 50; ++n) {
    SCOPED_TRACE(n);
    fs::testing::FailWriteStep(n);
    int result = WriteTextLines(path, {"new\n"});
    fs::testing::FailWriteStep(0);
    if (result == 0) break;
    ++failures;
    EXPECT_EQ(result, n == 1 ? -1 : -2);
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "f.txt"), "old\r\n");
  }
  EXPECT_GE(failures, 3);
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "f.txt"), "new\r\n");
}

TEST(TextFiles, ReadPageTitleTakesTheFirstTitleLine) {
  struct Row {
    std::string page, title;
  } rows[] = {
      {"<HTML>\r\n<title>" + Sjis("表題") + "</title>\r\n", Sjis("表題")},
      {"<TITLE>open to the end\r\n</TITLE>\r\n", "open to the end"},
      {"<HTML><Title>a</TITLE><TITLE>b</TITLE>\r\n", "a"},
      {"<HTML>\r\n</HTML>\r\n", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "d1" / "text.html", row.page);
    EXPECT_EQ(ReadPageTitle(vt_test::InternalPath(dir / "d1")), row.title);
  }
  vt_test::TempDir dir;
  EXPECT_EQ(ReadPageTitle(vt_test::InternalPath(dir / "none")), std::string(1, '\xFF'));
}
