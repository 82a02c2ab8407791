// Converting whole course folders by their old version.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "convert/conv_files.h"
#include "convert/conv_material.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/convert/conv_test_util.h"
#include "tests/support/scoped_env.h"

using conv_test::Fixture;
using conv_test::InternalPath;
using platform::text::Sjis;
using Files = std::map<std::string, std::string>;

namespace {

void WriteTree(const std::filesystem::path& root, const Files& files) {
  for (const auto& [name, bytes] : files) vt_test::WriteFileBytes(root / name, bytes);
}

std::string Cap(const std::string& version_line) {
  return "[COMMON]\r\nCOURSE=x\r\n" + version_line + "CONTROL=" + Sjis("標準") + "\r\n";
}

std::string Player(const std::string& name) { return Fixture("player/" + name); }

// The player files copied into a course of a version below 2.0 with the standard template.
Files StandardPlayerFiles() {
  Files f;
  for (const char* name : {"yelvo.html", "iyelvo.html", "frame.html", "yelvotime.html", "start.html",
                           "yelvo.js", "corvix.jar"}) {
    f[name] = Player(name);
  }
  return f;
}

// A course of version 1.3 with every kind of file the conversion touches, and what it becomes.
Files OldCourse() {
  return {
      {"course.cap", Fixture("caps/ver13_standard.cap")},
      {"d0000001/text.html", Fixture("pages/screen_old.html")},
      {"D0000002/text.html", Fixture("pages/screen_old.html")},
      {"d0000003/image.gif", "GIF89a"},
      {"t0000001/text.html", Fixture("pages/start_old.html")},
      {"e0000001/text.html", Fixture("pages/start_old.html")},
      {"common/lib.js", Fixture("pages/common_old.js")},
      {"common/sub/page.HTM", Fixture("pages/common_old.js")},
      {"common/pic.gif", "GIF89a"},
      {"system.html", Fixture("pages/system_old.html")},
      {"frame.html", Fixture("pages/frame_own.html")},
  };
}

Files ConvertedScreen(const std::string& folder) {
  return {
      {folder + "/text.html", Fixture("pages/screen_old.expected.html")},
      {folder + "/obj1.js", Fixture("pages/screen_old.obj1.js")},
      {folder + "/clock.js", Fixture("pages/screen_old.clock.js")},
      {folder + "/animswf.js", Fixture("pages/screen_old.animswf.js")},
  };
}

Files OldCourseConverted() {
  Files f = StandardPlayerFiles();
  f.merge(ConvertedScreen("d0000001"));
  f.merge(ConvertedScreen("D0000002"));
  Files rest = {
      {"course.cap", Fixture("caps/ver13_standard.expected.cap")},
      {"d0000003/image.gif", "GIF89a"},
      {"t0000001/text.html", Fixture("pages/start_old.expected.html")},
      {"e0000001/text.html", Fixture("pages/start_old.expected.html")},
      {"common/lib.js", Fixture("pages/common_old.expected.js")},
      {"common/sub/page.HTM", Fixture("pages/common_old.expected.js")},
      {"common/pic.gif", "GIF89a"},
      {"system.html", Fixture("pages/system_old.expected.html")},
  };
  f.merge(rest);
  return f;
}

// A course without version line using a template of its own.
Files CustomCourse() {
  return {
      {"course.cap", Fixture("caps/none_custom.cap")},
      {"d0000001/text.html", Fixture("pages/screen_old.html")},
      {"system.html", Fixture("pages/system_old.html")},
      {"frame.html", Fixture("pages/frame_own.html")},
  };
}

Files CustomCourseConverted() {
  const std::string part = Fixture("pages/frame_own.part.html");
  Files f = StandardPlayerFiles();
  f.merge(ConvertedScreen("d0000001"));
  f["course.cap"] = Fixture("caps/none_custom.expected.cap");
  f["system.html"] = Fixture("pages/system_old.expected.html");
  f["yelvo.html"] = Player("yelvoe.html") + part;
  f["iyelvo.html"] = Player("iyelvoe.html") + part;
  return f;
}

// A course of version 2.1, whose media scripts are rewritten in the course folder and, at any
// depth, in its folders whose name begins with a lower-case "d", and what it becomes.
Files MediaCourse() {
  const std::string media = Fixture("pages/media_21.js");
  return {
      {"course.cap", Cap("VER=2.1\r\n")},
      {"obj0.js", media},
      {"d0000001/obj1.js", media},
      {"d0000001/dsub/obj2.js", media},
      {"d0000001/text.html", Fixture("pages/screen_20.html")},
      {"Dx/obj3.js", media},
      {"common/obj4.js", media},
      {"system.html", Fixture("pages/system_22.html")},
  };
}

Files MediaCourseConverted() {
  Files f = MediaCourse();
  f["course.cap"] = Cap("VER=2.3\r\n");
  for (const char* name : {"obj0.js", "d0000001/obj1.js", "d0000001/dsub/obj2.js"}) {
    f[name] = Fixture("pages/media_21.expected.js");
  }
  return f;
}

class ConvMaterialTest : public ::testing::Test {
 protected:
  std::string CapPath(const char* name = "course.cap") { return InternalPath(course_ / name); }
  bool Convert(ConvertProgress* progress = nullptr, const char* cap = "course.cap") {
    return CConvMaterial(progress, InternalPath(player_)).ConvertMaterial(CapPath(cap));
  }

  vt_test::TempDir dir_;
  std::filesystem::path course_ = dir_ / "c0000001";
  std::filesystem::path player_ = vt_test::DataFile("player");
  platform::ui::ScopedRecordingUi ui_;
};

TEST_F(ConvMaterialTest, OldCourseIsConvertedWhole) {
  WriteTree(course_, OldCourse());
  EXPECT_TRUE(Convert());
  EXPECT_EQ(conv_test::Snapshot(course_), OldCourseConverted());
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(ConvMaterialTest, CourseWithoutVersionAndOwnTemplate) {
  WriteTree(course_, CustomCourse());
  EXPECT_TRUE(Convert());
  EXPECT_EQ(conv_test::Snapshot(course_), CustomCourseConverted());
}

// Each version converts only what its dispatch names.
TEST_F(ConvMaterialTest, DispatchByVersion) {
  struct Row {
    const char* name;
    Files before;
    Files after;
  };
  const std::string media = Fixture("pages/media_21.js");
  const std::string media_new = Fixture("pages/media_21.expected.js");
  const Row rows[] = {
      {"2.0: screens, system page and the applet archive",
       {{"course.cap", Cap("VER=2.0\r\n")},
        {"d0000001/text.html", Fixture("pages/screen_20.html")},
        {"t0000001/text.html", Fixture("pages/start_old.html")},
        {"common/lib.js", Fixture("pages/common_old.js")},
        {"system.html", Fixture("pages/system_22.html")}},
       {{"course.cap", Cap("VER=2.3\r\n")},
        {"d0000001/text.html", Fixture("pages/screen_20.expected.html")},
        {"d0000001/snd1.js", Fixture("pages/screen_20.snd1.js")},
        {"d0000001/map.js", Fixture("pages/screen_20.map.js")},
        {"t0000001/text.html", Fixture("pages/start_old.html")},
        {"common/lib.js", Fixture("pages/common_old.js")},
        {"system.html", Fixture("pages/system_22.expected.html")},
        {"corvix.jar", Player("corvix.jar")}}},
      {"2.1: media scripts of the course and its d folders", MediaCourse(), MediaCourseConverted()},
      {"2.2: the system page only",
       {{"course.cap", Cap("VER=2.2\r\n")},
        {"d0000001/text.html", Fixture("pages/screen_old.html")},
        {"system.html", Fixture("pages/system_22.html")}},
       {{"course.cap", Cap("VER=2.3\r\n")},
        {"d0000001/text.html", Fixture("pages/screen_old.html")},
        {"system.html", Fixture("pages/system_22.expected.html")}}},
      {"2.3: nothing",
       {{"course.cap", Cap("VER=2.3\r\n")},
        {"d0000001/text.html", Fixture("pages/screen_old.html")},
        {"system.html", Fixture("pages/system_22.html")}},
       {{"course.cap", Cap("VER=2.3\r\n")},
        {"d0000001/text.html", Fixture("pages/screen_old.html")},
        {"system.html", Fixture("pages/system_22.html")}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(course_);
    WriteTree(course_, row.before);
    EXPECT_TRUE(Convert());
    EXPECT_EQ(conv_test::Snapshot(course_), row.after);
  }
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(ConvMaterialTest, ConvertingTwiceChangesNothingTheSecondTime) {
  for (const Files& course : {OldCourse(), CustomCourse()}) {
    std::filesystem::remove_all(course_);
    WriteTree(course_, course);
    ASSERT_TRUE(Convert());
    Files once = conv_test::Snapshot(course_);
    EXPECT_TRUE(Convert());
    EXPECT_EQ(conv_test::Snapshot(course_), once);
  }
}

TEST_F(ConvMaterialTest, CourseCapInCapitalsIsFound) {
  WriteTree(course_, {{"COURSE.CAP", Cap("VER=2.2\r\n")}, {"system.html", Fixture("pages/system_22.html")}});
  EXPECT_TRUE(Convert(nullptr, "COURSE.CAP"));
  EXPECT_EQ(conv_test::Snapshot(course_),
            (Files{{"COURSE.CAP", Cap("VER=2.3\r\n")}, {"system.html", Fixture("pages/system_22.expected.html")}}));
}

TEST_F(ConvMaterialTest, PathsThatNameNoCourseHeader) {
  WriteTree(course_, {{"other.cap", Cap("VER=1.3\r\n")}});
  CConvMaterial material(nullptr, InternalPath(player_));
  EXPECT_FALSE(material.ConvertMaterial(""));
  EXPECT_FALSE(material.ConvertMaterial(CapPath("other.cap")));
  EXPECT_FALSE(material.ConvertMaterial(CapPath("course.cap")));
  EXPECT_EQ(conv_test::Snapshot(course_), (Files{{"other.cap", Cap("VER=1.3\r\n")}}));
  EXPECT_TRUE(ui_.boxes().empty());
}

// A player file the user's program overlay holds is the one copied into the course.
TEST_F(ConvMaterialTest, PlayerFilesComeFromTheOverlayFirst) {
  vt_test::ScopedEnv config("XDG_CONFIG_HOME", (dir_ / "cfg").string());
  vt_test::WriteFileBytes(dir_ / "cfg" / "yelvo" / "bin" / "yelvo.js", "// the user's player script\r\n");
  WriteTree(course_, OldCourse());
  EXPECT_TRUE(Convert());
  Files expected = OldCourseConverted();
  expected["yelvo.js"] = "// the user's player script\r\n";
  EXPECT_EQ(conv_test::Snapshot(course_), expected);
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(ConvMaterialTest, AFailedPlayerCopyFailsTheConversionNamingTheFile) {
  vt_test::TempDir player;
  for (const auto& [name, bytes] : StandardPlayerFiles()) {
    if (name != "yelvo.js") vt_test::WriteFileBytes(player / name, bytes);
  }
  player_ = player.path();
  WriteTree(course_, OldCourse());
  EXPECT_FALSE(Convert());
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(ui_.boxes()[0].text,
            Sjis("ファイル(") + (player.path() / "yelvo.js").string() + Sjis(")が開けませんでした。"));
  // The course is not marked converted and is put back as it was: its pages, and no player file
  // or script file of the screens is left behind, so the next attempt converts it whole.
  EXPECT_EQ(conv_test::Snapshot(course_), OldCourse());
}

TEST_F(ConvMaterialTest, ProgressCountsEveryStep) {
  struct Recorder : ConvertProgress {
    int begun = -1, steps = 0, ended = 0;
    std::set<std::string> files;
    void Begin(int n) override { begun = n; }
    void Step(const std::string& file) override {
      ++steps;
      files.insert(file);
    }
    void End() override { ++ended; }
  } progress;
  WriteTree(course_, OldCourse());
  EXPECT_TRUE(Convert(&progress));
  // Two common files, three d folders (one without page), a start and an end screen, the system
  // page, seven copies.
  EXPECT_EQ(progress.begun, 15);
  EXPECT_EQ(progress.steps, 15);
  EXPECT_EQ(progress.ended, 1);
  EXPECT_EQ(progress.files.count(InternalPath(course_ / "d0000001/text.html")), 1u);
  EXPECT_EQ(progress.files.count(InternalPath(course_ / "corvix.jar")), 1u);
}

TEST_F(ConvMaterialTest, RewriteScnCode) {
  const std::string scn = std::string("QCAI\0\0\0\x15", 8) + std::string(21, 'k') + std::string("FRME\0\0\0\0", 8);
  WriteTree(course_, {{"d0000001/frame.scn", scn}, {"d0000002/frame.scn", "junk"}});
  CConvMaterial material;
  EXPECT_EQ(material.RewriteScnCode(InternalPath(course_ / "d0000001"), "jp000000000000  "), 0);
  EXPECT_EQ(material.RewriteScnCode(InternalPath(course_ / "d0000002"), "jp000000000000  "), -1);
  EXPECT_EQ(material.RewriteScnCode(InternalPath(course_ / "d0000003"), "jp000000000000  "), -1);
  Files files = conv_test::Snapshot(course_);
  EXPECT_EQ(files["d0000001/frame.scn"].substr(9, 16), "jp000000000000  ");
  EXPECT_EQ(files["d0000001/frame.scn.old"], scn);
  EXPECT_EQ(files["d0000002/frame.scn"], "junk");
  EXPECT_EQ(files.size(), 3u);
}

TEST_F(ConvMaterialTest, ListSubfoldersMatchesWithoutCase) {
  WriteTree(course_, {{"d1/x", ""}, {"D2/x", ""}, {"data/x", ""}, {"e1/x", ""}, {"dfile", ""}});
  CConvMaterial material;
  std::vector<std::string> list{"stale"};
  EXPECT_EQ(material.ListSubfolders(InternalPath(course_), "d*", list), 3);
  EXPECT_EQ(list, (std::vector<std::string>{InternalPath(course_ / "d1"), InternalPath(course_ / "D2"),
                                            InternalPath(course_ / "data")}));
  EXPECT_EQ(material.ListSubfolders(InternalPath(course_), "?1", list), 2);
  EXPECT_EQ(material.ListSubfolders(InternalPath(course_ / "none"), "*", list), 0);
  EXPECT_TRUE(list.empty());
}

// A failure injected at each changing step of a whole conversion, one after the other: every
// file of the course is afterwards whole, either as it was or as converted; no ".new" file is
// left; an ".old" file is a copy of the original; a failed conversion says so. (Script files
// that can't be written keep their tags in the page; that is tested above.)
TEST_F(ConvMaterialTest, InjectedFailureAtEachStepLeavesEveryFileWhole) {
  struct Row {
    const char* name;
    Files before;
    Files after;
    Files between;  // files that may also hold this content after a failure
  };
  const Row rows[] = {
      {"old course", OldCourse(), OldCourseConverted(), {}},
      {"own template",
       CustomCourse(),
       CustomCourseConverted(),
       {{"yelvo.html", Player("yelvoe.html")}, {"iyelvo.html", Player("iyelvoe.html")}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool fired = true;
    for (int fail_at = 1; fired; ++fail_at) {
      SCOPED_TRACE(fail_at);
      ASSERT_LT(fail_at, 200);
      std::filesystem::remove_all(course_);
      WriteTree(course_, row.before);
      ui_.Clear();
      conv_test::FaultyFileOps faulty(fail_at);
      faulty.counts = [](const std::string& step) {
        return !(step.rfind("write ", 0) == 0 && step.size() > 3 && step.compare(step.size() - 3, 3, ".js") == 0);
      };
      bool ok;
      {
        conv_test::ScopedFileOps scoped(&faulty);
        ok = Convert();
      }
      fired = faulty.fired();
      SCOPED_TRACE(faulty.failed_step());
      Files files = conv_test::Snapshot(course_);
      for (const auto& [name, bytes] : row.before) EXPECT_EQ(files.count(name), 1u) << name;
      for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".old") == 0) {
          auto original = row.before.find(name.substr(0, name.size() - 4));
          ASSERT_NE(original, row.before.end());
          EXPECT_EQ(bytes, original->second);
          continue;
        }
        auto before = row.before.find(name);
        auto after = row.after.find(name);
        auto between = row.between.find(name);
        bool whole = (before != row.before.end() && bytes == before->second) ||
                     (after != row.after.end() && bytes == after->second) ||
                     (!ok && between != row.between.end() && bytes == between->second);
        EXPECT_TRUE(whole);
        if (ok && after != row.after.end()) {
          EXPECT_EQ(bytes, after->second);
        }
      }
      EXPECT_EQ(ok, ui_.boxes().empty());
      if (!fired) {
        EXPECT_TRUE(ok);
      }
    }
  }
}

// A link planted at a name the conversion writes, pointing at a file or a folder outside the
// course (one of them read-only): nothing outside changes, bytes and rights. A link at a name the
// conversion makes or replaces is replaced and the course converted as usual; a linked folder that
// leads out of the course is never written into: the course fails naming it and stays as it was.
TEST_F(ConvMaterialTest, LinksInTheCourseAreNeverWrittenThrough) {
  namespace sfs = std::filesystem;
  struct Row {
    const char* link;    // in the course; what stands at that name is removed first
    const char* target;  // in the outside folder
    bool converted;
    Files (*course)() = OldCourse;
  };
  const Row rows[] = {
      {"d0000001/text.html.old", "notes.txt", true},
      {"D0000002/text.html.new", "notes.txt", true},
      {"course.cap.old", "locked.txt", true},
      {"course.cap.new", "notes.txt", true},
      {"system.html.old", "locked.txt", true},
      {"system.html.new", "notes.txt", true},
      {"corvix.jar", "locked.txt", true},
      {"yelvo.js", "folder", true},
      {"d0000001/obj1.js", "notes.txt", true},
      {"frame.html", "frame.html", true},
      {"common", "common", false},
      {"d0000001", "d0000001", false},
      {"common/sub", "common/sub", false},
      {"d0000001/dsub", "dsub", false, MediaCourse},
  };
  const sfs::path outside = dir_ / "outside";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.link);
    sfs::remove_all(course_);
    sfs::remove_all(outside);
    WriteTree(course_, row.course());
    WriteTree(outside, {{"notes.txt", "the user's notes"},
                        {"locked.txt", "kept as it is"},
                        {"folder/x.txt", "x"},
                        {"frame.html", Fixture("pages/frame_own.html")},
                        {"common/lib.js", Fixture("pages/common_old.js")},
                        {"common/lib.js.new", "a file of the same name as a working copy"},
                        {"common/sub/page.HTM", Fixture("pages/common_old.js")},
                        {"d0000001/text.html", Fixture("pages/screen_old.html")},
                        {"dsub/obj2.js", Fixture("pages/media_21.js")}});
    sfs::permissions(outside / "locked.txt", sfs::perms::owner_read | sfs::perms::group_read);
    sfs::remove_all(course_ / row.link);
    sfs::create_symlink(outside / row.target, course_ / row.link);
    const auto outside_before = conv_test::TreeState(outside);
    const auto course_before = conv_test::TreeState(course_);
    ui_.Clear();

    CConvMaterial material(nullptr, InternalPath(player_));
    EXPECT_EQ(material.ConvertMaterial(CapPath()), row.converted);
    EXPECT_EQ(conv_test::TreeState(outside), outside_before);
    if (row.converted) {
      EXPECT_EQ(material.GetResult().outcome, ConvOutcome::kConverted);
      EXPECT_EQ(conv_test::Snapshot(course_), OldCourseConverted());
      for (const auto& [name, entry] : conv_test::TreeState(course_)) {
        EXPECT_NE(entry.kind, conv_test::TreeEntry::Kind::kLink) << name;
      }
      EXPECT_TRUE(ui_.boxes().empty());
    } else {
      EXPECT_EQ(material.GetResult().outcome, ConvOutcome::kFailed);
      EXPECT_EQ(material.GetResult().message_id, "MID_FileAcc_cannotMake");
      EXPECT_EQ(material.GetResult().file, InternalPath(course_ / row.link));
      EXPECT_EQ(ui_.boxes().size(), 1u);
      EXPECT_EQ(conv_test::TreeState(course_), course_before);
    }
  }
}

// A folder the conversion walks that is a link to a folder inside the course is converted like
// any other, and a folder reached through a link as well as by its own name (or through a link
// back up the walk) is converted once.
TEST_F(ConvMaterialTest, ALinkedFolderInsideTheCourseIsConverted) {
  namespace sfs = std::filesystem;
  struct Row {
    const char* name;
    Files (*course)();
    Files (*converted)();
    std::vector<std::pair<const char*, const char*>> moves;  // course folder, its new name
    std::vector<std::pair<const char*, const char*>> links;  // link, what it names
    std::vector<std::pair<const char*, const char*>> pages;  // page now, page in `converted`
  };
  const Row rows[] = {
      {"screen folders",
       OldCourse,
       OldCourseConverted,
       {{"d0000001", "inside"}},
       {{"d0000001", "inside"}, {"d0000005", "D0000002"}},
       {{"inside/text.html", "d0000001/text.html"}, {"D0000002/text.html", "D0000002/text.html"}}},
      {"a sub-folder of common",
       OldCourse,
       OldCourseConverted,
       {{"common/sub", "inside"}},
       {{"common/sub", "../inside"}, {"common/again", "sub"}, {"common/up", "."}},
       {{"inside/page.HTM", "common/sub/page.HTM"}, {"common/lib.js", "common/lib.js"}}},
      {"media script folders",
       MediaCourse,
       MediaCourseConverted,
       {{"d0000001/dsub", "inside"}},
       {{"d0000001/dsub", "../inside"}, {"d0000001/dup", ".."}, {"dtwice", "d0000001"}},
       {{"inside/obj2.js", "d0000001/dsub/obj2.js"},
        {"d0000001/obj1.js", "d0000001/obj1.js"},
        {"obj0.js", "obj0.js"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sfs::remove_all(course_);
    WriteTree(course_, row.course());
    for (const auto& [from, to] : row.moves) sfs::rename(course_ / from, course_ / to);
    for (const auto& [link, target] : row.links) sfs::create_directory_symlink(target, course_ / link);
    ui_.Clear();
    CConvMaterial material(nullptr, InternalPath(player_));
    EXPECT_TRUE(material.ConvertMaterial(CapPath()));
    EXPECT_EQ(material.GetResult().outcome, ConvOutcome::kConverted);
    EXPECT_TRUE(ui_.boxes().empty());
    Files expected = row.converted();
    Files files = conv_test::Snapshot(course_);
    for (const auto& [now, then] : row.pages) EXPECT_EQ(files[now], expected[then]) << now;
    for (const auto& [link, target] : row.links) EXPECT_TRUE(sfs::is_symlink(course_ / link)) << link;
  }
}

// A read-only page or course.cap is one its owner keeps as it is: the course is not converted
// around it, and nothing of it changes, rights included.
TEST_F(ConvMaterialTest, ReadOnlyPagesAndHeaderAreRefused) {
  namespace sfs = std::filesystem;
  for (const char* name : {"course.cap", "d0000001/text.html", "system.html", "common/lib.js"}) {
    SCOPED_TRACE(name);
    sfs::remove_all(course_);
    WriteTree(course_, OldCourse());
    sfs::permissions(course_ / name, sfs::perms::owner_read | sfs::perms::group_read | sfs::perms::others_read);
    const auto before = conv_test::TreeState(course_);
    CConvMaterial material(nullptr, InternalPath(player_));
    material.SetShowFailures(false);
    EXPECT_FALSE(material.ConvertMaterial(CapPath()));
    EXPECT_EQ(material.GetResult().outcome, ConvOutcome::kFailed);
    EXPECT_EQ(material.GetResult().message_id, "MID_FileAcc_cannotMake");
    EXPECT_EQ(material.GetResult().file, InternalPath(course_ / name));
    EXPECT_EQ(conv_test::TreeState(course_), before);
  }
}

// A write step of the file system made to fail, for every step of a whole conversion one after
// the other: the course ends either converted, or exactly as it was (names, bytes, rights), its
// own player pages and script files included. With a remover installed, the replaced files go
// through the folder of replaced files, which a failed conversion never makes and which is gone
// once the remover is done.
TEST_F(ConvMaterialTest, EveryFailingWriteStepLeavesTheCourseConvertedOrAsItWas) {
  namespace sfs = std::filesystem;
  struct Row {
    const char* name;
    Files before;
    Files after;
  };
  Files own_players = OldCourse();
  for (const char* name : {"yelvo.html", "iyelvo.html", "start.html", "yelvotime.html", "yelvo.js", "corvix.jar"}) {
    own_players[name] = std::string("the course's own ") + name + "\r\n";
  }
  own_players["d0000001/obj1.js"] = "// a script of the screen\r\n";
  const Row rows[] = {
      {"own template", CustomCourse(), CustomCourseConverted()},
      {"own player files and scripts", own_players, OldCourseConverted()},
  };
  for (const bool later : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(later ? "replaced files handed to a remover" : "replaced files removed at once");
      SCOPED_TRACE(row.name);
      platform::fs::FileRemover remover;
      struct Installed {
        explicit Installed(platform::fs::FileRemover* r) : previous(SetConvFileRemover(r)) {}
        ~Installed() { SetConvFileRemover(previous); }
        platform::fs::FileRemover* previous;
      } installed(later ? &remover : nullptr);
      int failures = 0;
      for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 400);
        sfs::remove_all(course_);
        WriteTree(course_, row.before);
        // Rights other than the usual ones, which a put-back file must have again.
        sfs::permissions(course_ / "d0000001" / "text.html", sfs::perms::owner_read | sfs::perms::owner_write);
        if (row.before.count("yelvo.js") != 0) {
          sfs::permissions(course_ / "yelvo.js", sfs::perms::owner_read | sfs::perms::group_read);
        }
        const auto before = conv_test::TreeState(course_);
        ui_.Clear();
        platform::fs::testing::FailWriteStep(n);
        const bool ok = Convert();
        const int steps = platform::fs::testing::WriteStepsTaken();
        platform::fs::testing::FailWriteStep(0);
        remover.Wait();
        EXPECT_FALSE(sfs::exists(course_ / kReplacedFilesFolder));
        if (ok) {
          EXPECT_LT(steps, n);  // no fault fired
          EXPECT_EQ(conv_test::Snapshot(course_), row.after);
          EXPECT_TRUE(ui_.boxes().empty());
          break;
        }
        ++failures;
        EXPECT_EQ(conv_test::TreeState(course_), before);
        EXPECT_EQ(ui_.boxes().size(), 1u);
      }
      EXPECT_GT(failures, 20);
    }
  }
}

}  // namespace
