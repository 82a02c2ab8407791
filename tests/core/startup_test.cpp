// The start-up steps without a window: where the settings are found, the system-folder checks
// and the data folders of a first start.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/message.h"
#include "core/startup.h"
#include "platform/ui/message_ui.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// An installation tree "inst" (bin, share, system) and a fresh home and configuration folder.
class StartupTree {
 public:
  StartupTree()
      : home_("HOME", (dir_ / "home").string()), config_("XDG_CONFIG_HOME", (dir_ / "config").string()) {
    // The config folder is only named in the environment, not created, so seeding has to make it.
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "inst" / "bin");
  }
  // The profile path is global; left set, it would still point into this tree during the next
  // test.
  ~StartupTree() { SetProfilePath(""); }

  fs::path path(const std::string& relative) const { return dir_ / fs::u8path(relative); }
  std::string internal(const std::string& relative) const { return InternalPath(path(relative)); }
  // Ends with a separator, which internal() does not add.
  std::string programFolder() const { return internal("inst/bin") + "\\"; }

 private:
  // Declared first because home_ and config_ build their paths from it while they are initialised.
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_;
  vt_test::ScopedEnv config_;
};

TEST(LocateSettings, FirstMatchDecides) {
  struct Case {
    const char* name;
    bool iniInProgramFolder;
    bool iniInUserFolder;
    bool sharedTree;
    const char* expectedProfile;  // relative to the tree; "" for none
    // True only if this call copied the shared tree into the user folder.
    bool seeded;
  };
  // Each row takes away the source that decided the row before and keeps the later ones, which
  // fixes the order: program folder, user folder, then a copy of the shared tree.
  const Case cases[] = {
      {"program folder wins", true, true, true, "inst/bin/Veltrin.ini", false},
      {"user folder", false, true, true, "config/yelvo/Veltrin.ini", false},
      {"seeded from the shared tree", false, false, true, "config/yelvo/Veltrin.ini", true},
      {"nothing anywhere", false, false, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartupTree tree;
    if (c.iniInProgramFolder) WriteFileBytes(tree.path("inst/bin/vtnedit.ini"), "[System]\r\n");
    // The ini files hold different texts, so the content found later tells which source it came
    // from.
    if (c.iniInUserFolder) WriteFileBytes(tree.path("config/yelvo/vtnedit.ini"), "user");
    if (c.sharedTree) {
      WriteFileBytes(tree.path("inst/share/yelvo/vtnedit.ini"), "shared");
      WriteFileBytes(tree.path("inst/share/yelvo/sub/extra.txt"), "extra");
    }
    int found = 0;
    const SettingsLocation loc = LocateSettings(tree.programFolder(), [&] { ++found; });
    EXPECT_EQ(loc.profilePath, *c.expectedProfile ? tree.internal(c.expectedProfile) : "");
    EXPECT_EQ(loc.seeded, c.seeded);
    // The callback runs once when a place was found and not at all otherwise.
    EXPECT_EQ(found, *c.expectedProfile ? 1 : 0);
    if (c.iniInProgramFolder) {
      // The shared tree exists in this case too, so a sub folder here would mean it was copied
      // despite the match in the program folder.
      EXPECT_FALSE(fs::exists(tree.path("config/yelvo/sub")));
    }
    if (c.seeded) {
      EXPECT_EQ(ReadFileBytes(tree.path("config/yelvo/vtnedit.ini")), "shared");
      EXPECT_EQ(ReadFileBytes(tree.path("config/yelvo/sub/extra.txt")), "extra");
    }
    if (c.iniInUserFolder && !c.iniInProgramFolder) {
      EXPECT_EQ(ReadFileBytes(tree.path("config/yelvo/vtnedit.ini")), "user");
    }
  }
}

TEST(LocateSettings, SecondStartFindsTheUserCopyAndCopiesNothing) {
  StartupTree tree;
  WriteFileBytes(tree.path("inst/share/yelvo/vtnedit.ini"), "shared");
  ASSERT_TRUE(LocateSettings(tree.programFolder()).seeded);
  // Marks the user's copy: seeding a second time would bring the text back to "shared".
  WriteFileBytes(tree.path("config/yelvo/vtnedit.ini"), "changed by the user");
  const SettingsLocation again = LocateSettings(tree.programFolder());
  EXPECT_FALSE(again.seeded);
  EXPECT_EQ(again.profilePath, tree.internal("config/yelvo/Veltrin.ini"));
  EXPECT_EQ(ReadFileBytes(tree.path("config/yelvo/vtnedit.ini")), "changed by the user");
}

TEST(CheckSystemFolders, GuidelineKeysAndMissingFolders) {
  struct Case {
    const char* name;
    const char* itemPool;         // "" unset, "ok" an existing folder, "gone" a missing one
    const char* defaultGuidance;
    const char* guidance;
    bool result;
    const char* defaultAfter;     // same codes: what the key holds afterwards
    const char* guidanceAfter;
    int boxes;
  };
  // A configured item pool or default guideline that is missing fails the check with one message
  // box. The guideline itself is repaired silently: if missing, it takes the default's path, and
  // if present while the default is unset, the default takes its path. When it is missing and
  // there is no default, both keys stay as they are and the check still succeeds.
  const Case cases[] = {
      {"nothing set", "", "", "", true, "", "", 0},
      {"item pool missing", "gone", "", "", false, "", "", 1},
      {"item pool present", "ok", "", "", true, "", "", 0},
      {"default guideline missing", "", "gone", "ok", false, "gone", "ok", 1},
      {"guideline missing: reset to the default", "", "ok", "gone", true, "ok", "ok", 0},
      {"guideline present, no default: default follows", "", "", "ok", true, "ok", "ok", 0},
      {"guideline missing, no default: nothing written", "", "", "gone", true, "", "gone", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartupTree tree;
    fs::create_directories(tree.path("ok"));
    // Turns a code into a path both for the ini file and for the expected values. "gone" lies
    // under the existing home folder, so only its last part is missing.
    auto value = [&](const std::string& code) -> std::string {
      if (code == "ok") return tree.internal("ok");
      if (code == "gone") return tree.internal("home") + "\\gone";
      return "";
    };
    WriteFileBytes(tree.path("settings/vtnedit.ini"),
                   "[System]\r\nItemPoolSystemPath=" + value(c.itemPool) + "\r\nDefaultGuidancePath=" +
                       value(c.defaultGuidance) + "\r\nGuidancePath=" + value(c.guidance) + "\r\n");
    // Only the folder of this path matters here: Veltrin.ini is never written, and the settings
    // are read from the vtnedit.ini beside it.
    SetProfilePath(tree.internal("settings/Veltrin.ini"));
    AppEnvManC env;
    platform::ui::ScopedRecordingUi ui;
    EXPECT_EQ(CheckSystemFolders(env), c.result);
    EXPECT_EQ(static_cast<int>(ui.boxes().size()), c.boxes);
    EXPECT_EQ(env.GetIniString("System", "DefaultGuidancePath"), value(c.defaultAfter));
    EXPECT_EQ(env.GetIniString("System", "GuidancePath"), value(c.guidanceAfter));
  }
}

// A missing system folder is named in the message as the user writes paths, never in the
// program's internal form with its "\" separators.
TEST(CheckSystemFolders, AMissingFolderIsNamedInTheUsersForm) {
  struct Case {
    const char* name;
    const char* key;
  };
  const Case cases[] = {
      {"item pool", "ItemPoolSystemPath"},
      {"default guideline", "DefaultGuidancePath"},
  };
  std::string pattern;
  for (const MessageRow& row : MessageTable())
    if (row.id == "MID_FileAcc_notExist") pattern = row.text;
  // Without a "%s" the replace further down would throw, as find would return npos.
  ASSERT_NE(pattern.find("%s"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartupTree tree;
    const std::string missing = tree.internal("home") + "\\gone\\system";
    // One key is set per case, so the single box must come from that key.
    WriteFileBytes(tree.path("settings/vtnedit.ini"), std::string("[System]\r\n") + c.key + "=" + missing + "\r\n");
    SetProfilePath(tree.internal("settings/Veltrin.ini"));
    AppEnvManC env;
    platform::ui::ScopedRecordingUi ui;
    EXPECT_FALSE(CheckSystemFolders(env));
    // Must stop the test on failure, since boxes()[0] is read below.
    ASSERT_EQ(ui.boxes().size(), 1u);
    std::string expected = pattern;
    // The internal "home\gone\system" has to appear as the native path of the same folder.
    expected.replace(expected.find("%s"), 2, tree.path("home/gone/system").string());
    EXPECT_EQ(ui.boxes()[0].text, expected);
  }
}

TEST(PrepareDataFolders, SeedsOnlyFoldersThatDoNotExistYet) {
  StartupTree tree;
  WriteFileBytes(tree.path("inst/system/mirn/画面TP集/course/template.txt"), "template");
  WriteFileBytes(tree.path("inst/system/mirn/tp/入力型文章問題/q.txt"), "question");
  fs::create_directories(tree.path("home/existing"));
  // %USERPROFILE% resolves to the test's HOME, so the second key means home/deep/mirn, whose
  // parent does not exist yet. The two empty keys must not raise a message box.
  WriteFileBytes(tree.path("settings/vtnedit.ini"),
                 "[System]\r\nDefaultCourseDir=%USERPROFILE%\\existing\r\n"
                 "DefaultMirnDir=%USERPROFILE%\\deep\\mirn\r\nDefaultMirnBank=\r\n"
                 "ZipCourseDir=%USERPROFILE%\\zip\r\nBackupCourseDir=\r\n");
  SetProfilePath(tree.internal("settings/Veltrin.ini"));
  AppEnvManC env;
  platform::ui::ScopedRecordingUi ui;
  PrepareDataFolders(env, tree.programFolder());
  // An existing folder is never seeded, even when empty.
  EXPECT_TRUE(fs::is_empty(tree.path("home/existing")));
  // A new one is made with its parents and filled from its template.
  EXPECT_EQ(ReadFileBytes(tree.path("home/deep/mirn/q.txt")), "question");
  // This folder is created too, but nothing is copied into it.
  EXPECT_TRUE(fs::is_directory(tree.path("home/zip")));
  EXPECT_TRUE(fs::is_empty(tree.path("home/zip")));
  EXPECT_TRUE(ui.boxes().empty());

  // A second start finds the folder and copies nothing again.
  fs::remove(tree.path("home/deep/mirn/q.txt"));
  PrepareDataFolders(env, tree.programFolder());
  EXPECT_FALSE(fs::exists(tree.path("home/deep/mirn/q.txt")));
}

TEST(SystemFolder, ConfiguredFolderOnlyWhenItExists) {
  StartupTree tree;
  fs::create_directories(tree.path("pool"));
  // 表 ends in the byte 0x5C, which is no separator.
  fs::create_directories(tree.path("プール表"));
  SetProfilePath(tree.internal("settings/Veltrin.ini"));
  // The result ends in one "\", added only where the setting lacks it. A check of the last byte
  // alone would take the end of プール表 for a separator and add none. A missing or empty setting
  // gives the system folder beside bin, which is returned even though this tree does not contain
  // it.
  for (const auto& [configured, expected] :
       {std::pair<std::string, std::string>{tree.internal("pool"), tree.internal("pool") + "\\"},
        {tree.internal("pool") + "\\", tree.internal("pool") + "\\"},
        {tree.internal("プール表"), tree.internal("プール表") + "\\"},
        {tree.internal("missing"), tree.internal("inst/system") + "\\"},
        {"", tree.internal("inst/system") + "\\"}}) {
    SCOPED_TRACE(configured);
    WriteFileBytes(tree.path("settings/vtnedit.ini"), "[System]\r\nItemPoolSystemPath=" + configured + "\r\n");
    // Created anew after the file is rewritten, so no value from an earlier round can be carried
    // over.
    AppEnvManC env;
    EXPECT_EQ(SystemFolder(env, tree.programFolder()), expected);
  }
}

}  // namespace
