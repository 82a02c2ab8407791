/*
 * Checks how the user's folders are worked out from HOME, XDG_CONFIG_HOME and the user-dirs.dirs
 * file, and how a data file of the program is found. The line parser is tested first on its own,
 * with the home folder passed in; the later tests go through the environment and real files in a
 * temporary folder. Results are internal paths, with backslashes and CP932 text, so expected
 * values are mostly built from native paths with InternalPath. The environment belongs to the
 * whole process, so variables are set through scoped objects that must outlive the lookups
 * depending on them.
 */
#include "platform/fs/special_folders.h"

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "tests/support/scoped_env.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

using vt_test::ScopedEnv;

using namespace platform::fs;

using vt_test::InternalPath;

// A line counts only if its key matches exactly and its value is quoted, closed and either
// absolute or led by $HOME. $HOME must end at a slash or at the closing quote: "$HOME/Documents"
// becomes /home/u/Documents, while "$HOMEx/y" is refused rather than read as /home/ux/y. Blanks
// before the key are allowed, and a backslash inside the quotes escapes the next quote.
TEST(SpecialFolders, ParseUserDirsLine) {
  struct Row {
    const char* line;
    const char* key;
    bool ok;
    // Compared only in rows where `ok` is true; the other rows leave it empty.
    const char* native;
  } rows[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", "XDG_DOCUMENTS_DIR", true, "/home/u/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"", "XDG_DOCUMENTS_DIR", true, "/home/u"},
      {"  XDG_DESKTOP_DIR=\"/srv/desk top\"", "XDG_DESKTOP_DIR", true, "/srv/desk top"},
      {"XDG_DESKTOP_DIR=\"$HOME/a\\\"b\"", "XDG_DESKTOP_DIR", true, "/home/u/a\"b"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", "XDG_DESKTOP_DIR", false, ""},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/x\"", "XDG_DOCUMENTS_DIR", false, ""},
      {"XDG_DOCUMENTS_DIR=$HOME/Documents", "XDG_DOCUMENTS_DIR", false, ""},
      {"XDG_DOCUMENTS_DIR=\"relative/x\"", "XDG_DOCUMENTS_DIR", false, ""},
      {"XDG_DOCUMENTS_DIR=\"$HOMEx/y\"", "XDG_DOCUMENTS_DIR", false, ""},
      {"XDG_DOCUMENTS_DIR=\"/unterminated", "XDG_DOCUMENTS_DIR", false, ""},
      {"XDG_DOCUMENTS_DIRX=\"/x\"", "XDG_DOCUMENTS_DIR", false, ""},
      {"", "XDG_DOCUMENTS_DIR", false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // The starting text makes sure that a call which returns true without storing a path fails the
    // comparison.
    std::string native = "unchanged";
    EXPECT_EQ(ParseUserDirsLine(row.line, row.key, "/home/u", native), row.ok);
    if (row.ok) {
      EXPECT_EQ(native, row.native);
    }
  }
}

// The steps build on one another: first no usable configuration folder, then a valid one without a
// user-dirs.dirs file, then one with it. The home folder is never created, so the answers must not
// depend on its being there.
TEST(SpecialFolders, UserFoldersFollowHomeAndXdg) {
  vt_test::TempDir dir;
  std::string home = (dir / "home").string();
  ScopedEnv h("HOME", home.c_str());
  {
    // Without a user-dirs.dirs file the fallbacks differ: the desktop is a Desktop folder under
    // home, whereas documents and pictures are home itself.
    ScopedEnv x("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserProfileFolder(), InternalPath(home));
    EXPECT_EQ(UserAppDataFolder(), InternalPath(home + "/.config"));
    EXPECT_EQ(UserDocumentsFolder(), InternalPath(home));
    EXPECT_EQ(UserDesktopFolder(), InternalPath(home + "/Desktop"));
    EXPECT_EQ(UserPicturesFolder(), InternalPath(home));
  }
  {
    // A relative value must be treated as if the variable were unset, not resolved against the
    // working directory.
    ScopedEnv x("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(UserAppDataFolder(), InternalPath(home + "/.config"));
  }
  std::string config = (dir / "cfg").string();
  ScopedEnv x("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(UserAppDataFolder(), InternalPath(config));
  // The desktop and pictures folders were already asked for above with other answers, so the
  // lookups must read the file afresh and not hold on to an earlier result.
  vt_test::WriteFileBytes(dir / "cfg" / "user-dirs.dirs",
                          "# written by xdg-user-dirs-update\n"
                          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                          "XDG_DOCUMENTS_DIR=\"/data/docs\"\n"
                          "XDG_DOCUMENTS_DIR=\"$HOME/\xE6\x96\x87\xE6\x9B\xB8\"\n");
  EXPECT_EQ(UserDesktopFolder(), InternalPath(home + "/Schreibtisch"));
  EXPECT_EQ(UserPicturesFolder(), InternalPath(home + "/Bilder"));
  // The later line wins, and a Japanese name arrives as CP932.
  EXPECT_EQ(UserDocumentsFolder(), InternalPath(home) + "\\" + platform::text::Sjis("文書"));
}

TEST(SpecialFolders, AUserDirsFileThatIsAFifoIsNotWaitedOn) {
  vt_test::TempDir dir;
  std::string home = (dir / "home").string();
  std::string config = (dir / "cfg").string();
  ScopedEnv h("HOME", home.c_str());
  ScopedEnv x("XDG_CONFIG_HOME", config.c_str());
  std::filesystem::create_directories(dir / "cfg");
  // An ordinary blocking open of a FIFO for reading waits until a writer turns up. Nothing here
  // writes to it, so a lookup that opened it that way would hang.
  vt_test::MakeFifo(dir / "cfg" / "user-dirs.dirs");
  // The file is passed over and the usual places are taken.
  EXPECT_EQ(vt_test::RunBeforeFifoDeadline({dir / "cfg" / "user-dirs.dirs"}, [] { return UserDesktopFolder(); }),
            InternalPath(home + "/Desktop"));
}

TEST(SpecialFolders, ANameWithoutCp932FormIsRefused) {
  // The two bytes are the UTF-8 form of é, which CP932 cannot express. The whole path is refused
  // with an empty result, since a substitute character would name a different folder.
  ScopedEnv h("HOME", "/home/caf\xC3\xA9");
  EXPECT_EQ(UserProfileFolder(), "");
}

TEST(SpecialFolders, ProgramFolderHoldsTheModule) {
  std::string module = GetModulePath();
  ASSERT_FALSE(module.empty());
  std::string folder = GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The separator at the end is part of the contract: names are appended straight to this folder,
  // as the overlay test below does with neither.txt.
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(module.rfind(folder, 0), 0u);  // the module lies in the program folder
  // The search starts just past the folder, so finding no further separator shows that the module
  // lies directly in it and not in a subfolder.
  EXPECT_EQ(module.find('\\', folder.size()), std::string::npos);
}

// The per-user overlay of the program folder: reads look there first, then in the installation.
TEST(SpecialFolders, ProgramDataFilesAreLookedUpInTheOverlayFirst) {
  vt_test::TempDir dir;
  const std::string home = (dir / "home").string();
  ScopedEnv h("HOME", home.c_str());
  const std::string config = (dir / "cfg").string();
  ScopedEnv x("XDG_CONFIG_HOME", config.c_str());
  const std::string overlay = InternalPath(dir / "cfg" / "yelvo" / "bin") + "\\";
  EXPECT_EQ(ProgramOverlayFolder(), overlay);
  // Kept without a trailing separator, unlike `overlay`, so that both spellings of the
  // installation folder can be tried in the loop.
  const std::string installed = InternalPath(dir / "inst" / "bin");
  vt_test::WriteFileBytes(dir / "inst" / "bin" / "install.only", "i");
  vt_test::WriteFileBytes(dir / "inst" / "bin" / "both.txt", "i");
  vt_test::WriteFileBytes(dir / "cfg" / "yelvo" / "bin" / "both.txt", "o");
  vt_test::WriteFileBytes(dir / "cfg" / "yelvo" / "bin" / "overlay.only", "o");
  vt_test::WriteFileBytes(dir / "cfg" / "yelvo" / "bin" / "ctrl" / "a.gif", "o");
  std::filesystem::create_directories(dir / "cfg" / "yelvo" / "bin" / "folder.txt");
  struct Row {
    const char* name;
    bool from_overlay;
  } rows[] = {
      {"install.only", false},
      {"both.txt", true},
      {"BOTH.TXT", true},  // names on disk compare without regard to case
      {"overlay.only", true},
      {"ctrl\\a.gif", true},
      {"neither.txt", false},  // still named where the installation would have it
      {"folder.txt", false},   // a folder in the overlay is no data file
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The expected path ends in the name as the caller spelled it. BOTH.TXT is matched by both.txt
    // on disk, yet the result still ends in BOTH.TXT.
    const std::string expected = (row.from_overlay ? overlay : installed + "\\") + row.name;
    // With and without a trailing separator on the installation's folder.
    EXPECT_EQ(ProgramDataFile(row.name, installed), expected);
    EXPECT_EQ(ProgramDataFile(row.name, installed + "\\"), expected);
  }
  // The program's own folder when none is given.
  EXPECT_EQ(ProgramDataFile("neither.txt"), GetProgramFolder() + "neither.txt");
}

TEST(SpecialFolders, WithoutXdgConfigHomeTheOverlayLiesUnderDotConfig) {
  vt_test::TempDir dir;
  const std::string home = (dir / "home").string();
  ScopedEnv h("HOME", home.c_str());
  // The cast is needed because a braced list in a range-for must have a single element type, and a
  // bare nullptr beside a string literal would not compile.
  for (const char* config : {static_cast<const char*>(nullptr), "relative/ignored"}) {
    SCOPED_TRACE(config ? config : "unset");
    ScopedEnv x("XDG_CONFIG_HOME", config);
    EXPECT_EQ(ProgramOverlayFolder(), InternalPath(home + "/.config/yelvo/bin") + "\\");
    vt_test::WriteFileBytes(dir / "home" / ".config" / "yelvo" / "bin" / "frame.scn", "o");
    // The installation folder given here is made up. A missing file would still be named there, so
    // a result under .config proves that the overlay copy was found.
    EXPECT_EQ(ProgramDataFile("frame.scn", "\\nowhere\\bin\\"), InternalPath(home + "/.config/yelvo/bin/frame.scn"));
  }
}
