// The learning player's files as the build tree (or, with VT_PLAYER_TREE, an installation tree)
// holds them: every file course creation, course opening, the test run and the converters copy,
// the "conv" folder of the start-up upgrade and the built-in control templates; and the forms of
// them that the program itself reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "course/course_commands.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "storage/zipmanager.h"
#include "tests/support/temp_dir.h"

namespace sfs = std::filesystem;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;

namespace {

// The root of the tree under test: VT_PLAYER_TREE when set, else the build tree above its "bin".
sfs::path TreeRoot() {
  if (const char* tree = std::getenv("VT_PLAYER_TREE")) return tree;
  const char* bin = std::getenv("VT_BIN_DIR");
  return bin != nullptr ? sfs::path(bin).parent_path() : sfs::path();
}

// The player files of the program folder: the 15 copied into every course, the 12 pages of the test
// run, and the converters' frameset pages.
const char* const kProgramFiles[] = {
    "start.html",  "frame.html",  "system.html", "audio.html",     "yvtent.gif",   "yvnext.gif",
    "yvexit.gif",  "corvix.jar",  "yelvo.js",    "iyelvo.gif",     "yelvotime.html", "yvback.gif",
    "dmy.png",     "iyelvo.html", "yelvo.html",  "debug.html",     "begin.html",   "dyelvo.html",
    "sst.html",    "sst1.html",   "sst2.html",   "sst3.html",      "sst4.html",    "sst30.html",
    "sst40.html",  "sst31.html",  "sst41.html",  "yelvo1.html",    "iyelvo1.html", "yelvoe.html",
    "iyelvoe.html",
};

bool HasLine(const std::string& text, const std::string& line) {
  return text.find(line) != std::string::npos;
}

}  // namespace

TEST(PlayerFiles, TheTreeHoldsEveryPlayerFileAndTemplate) {
  const sfs::path root = TreeRoot();
  ASSERT_FALSE(root.empty()) << "neither VT_PLAYER_TREE nor VT_BIN_DIR is set";
  SCOPED_TRACE(root.string());
  for (const char* folder : {"bin", "conv"}) {
    for (const char* name : kProgramFiles) {
      SCOPED_TRACE(std::string(folder) + "/" + name);
      const sfs::path file = root / folder / name;
      EXPECT_TRUE(sfs::is_regular_file(file));
      EXPECT_FALSE(ReadFileBytes(file).empty());
    }
    // The applet archive: an empty zip archive, its end record alone.
    SCOPED_TRACE(folder);
    const sfs::path jar = root / folder / "corvix.jar";
    EXPECT_EQ(ReadFileBytes(jar), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    ZipManagerC zip;
    EXPECT_EQ(zip.CountEntries(InternalPath(jar)), 0);
  }
  for (const char* name : {"標準", "パターン１", "パターン２"}) {
    for (const char* file : {"system.html", "debug.html"}) {
      SCOPED_TRACE(std::string(name) + "/" + file);
      EXPECT_TRUE(sfs::is_regular_file(root / "system" / "ctrl" / name / file));
    }
    // Course creation copies a template's entries over the course: never its own course.cap.
    EXPECT_FALSE(sfs::exists(root / "system" / "ctrl" / name / "course.cap"));
  }
}

// The question-set template sets, one of each kind the wizard offers, and the screen-template
// collection, whose pages are the sets' own.
TEST(PlayerFiles, TheTreeHoldsATemplateSetOfEachKindAndTheCollection) {
  const sfs::path root = TreeRoot();
  ASSERT_FALSE(root.empty()) << "neither VT_PLAYER_TREE nor VT_BIN_DIR is set";
  const sfs::path sets = root / "system" / "mirn" / "tp";
  const sfs::path collection = root / "system" / "mirn" / "画面TP集" / "course";
  const struct {
    const char* set;
    const char* screen_template;
    bool evaluation;  // a questionnaire has no evaluation screens
  } kinds[] = {
      {"入力型文章問題", "入力問題.html", true},
      {"選択肢型文章問題", "選択問題.html", true},
      {"○×型文章問題", "○×問題.html", true},
      {"アンケート型文章問題", "アンケート.html", false},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.set);
    for (const char* file : {"目標テンプレート.txt", "問題テンプレート.txt"}) {
      EXPECT_FALSE(ReadFileBytes(sets / kind.set / file).empty()) << file;
    }
    const std::string page = ReadFileBytes(sets / kind.set / kind.screen_template);
    EXPECT_TRUE(HasLine(page, "src=\"../yelvo.js\"")) << kind.screen_template;
    EXPECT_EQ(ReadFileBytes(collection / kind.screen_template), page) << kind.screen_template;
    for (const char* file : {"評価目標画面.html", "評価応答画面.html"}) {
      EXPECT_EQ(sfs::exists(sets / kind.set / file), kind.evaluation) << file;
      if (kind.evaluation) {
        EXPECT_EQ(ReadFileBytes(sets / kind.set / file), ReadFileBytes(collection / file)) << file;
      }
    }
  }
  EXPECT_FALSE(ReadFileBytes(collection / "評価目標画面.html").empty());
}

TEST(PlayerFiles, PagesHoldWhatTheProgramReadsInThem) {
  const sfs::path bin = TreeRoot() / "bin";
  // The converters append a course's frameset from its frame.html's FRAMESET line on, and give
  // the course frame of the player's frameset pages its fixed form.
  EXPECT_TRUE(HasLine(ReadFileBytes(bin / "frame.html"), "\n<FRAMESET ROWS="));
  for (const char* name : {"yelvo.html", "iyelvo.html", "yelvo1.html", "iyelvo1.html"}) {
    SCOPED_TRACE(name);
    const std::string page = ReadFileBytes(bin / name);
    EXPECT_TRUE(HasLine(page, "\n<FRAME SRC=\"start.html\" NAME=\"course\""));
    EXPECT_TRUE(HasLine(page, "</FRAMESET>"));
  }
  for (const char* name : {"yelvoe.html", "iyelvoe.html"}) {
    SCOPED_TRACE(name);
    const std::string page = ReadFileBytes(bin / name);
    EXPECT_EQ(page.find("<FRAMESET"), std::string::npos);
    const std::string end = "</HEAD>\r\n";
    ASSERT_GE(page.size(), end.size());
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
  }
  // The test run adds its PARAM elements to the player applet of debug.html, the program's or a
  // control template's.
  platform::ui::ScopedRecordingUi ui;
  std::vector<sfs::path> debug_pages = {bin / "debug.html"};
  for (const char* name : {"標準", "パターン１", "パターン２"}) {
    debug_pages.push_back(TreeRoot() / "system" / "ctrl" / name / "debug.html");
  }
  for (const sfs::path& file : debug_pages) {
    SCOPED_TRACE(file.string());
    DHtmlObjC page;
    page.SetFullPath(InternalPath(file));
    ASSERT_TRUE(page.Load());
    EXPECT_NE(page.FindPlayerApplet(), nullptr);
  }
  // The start-up upgrade takes a user-made template to the current player only through the
  // player's calls, never the old ones it looks for.
  for (const char* name : {"system.html", "sst.html"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(bin / name).find("top.course.document.TolvexCAI."), std::string::npos);
  }
}

TEST(PlayerFiles, AUserTemplateIsUpgradedFromTheConvFolder) {
  vt_test::TempDir dir;
  const sfs::path bin = TreeRoot() / "bin";
  const sfs::path folder = dir / "ctrl" / "user";
  vt_test::WriteFileBytes(folder / "course.cap", "[COMMON]\r\nVER=2.2\r\n");
  vt_test::WriteFileBytes(folder / "system.html", "x = top.course.document.TolvexCAI.Value;\r\n");
  // The template's own frameset, an older copy of the player's.
  vt_test::WriteFileBytes(folder / "frame.html", ReadFileBytes(bin / "frame.html"));
  vt_test::WriteFileBytes(folder / "yelvo.js", "old");

  ASSERT_EQ(UpgradeControlFolder(InternalPath(folder), InternalPath(TreeRoot() / "conv")), 0);
  const std::string yelvo = ReadFileBytes(folder / "yelvo.html");
  const std::string head = ReadFileBytes(bin / "yelvoe.html");
  EXPECT_EQ(yelvo.compare(0, head.size(), head), 0);
  EXPECT_TRUE(HasLine(yelvo, "<FRAMESET ROWS="));
  EXPECT_TRUE(HasLine(yelvo, "<FRAME SRC=\"start.html\" NAME=\"course\" SCROLLING=\"no\" NORESIZE>"));
  EXPECT_TRUE(HasLine(ReadFileBytes(folder / "iyelvo.html"), "<FRAMESET ROWS="));
  EXPECT_EQ(ReadFileBytes(folder / "yelvo.js"), ReadFileBytes(bin / "yelvo.js"));
  EXPECT_EQ(ReadFileBytes(folder / "system.html"), "x = top.document.TolvexCAI.Value;\r\n");
}
