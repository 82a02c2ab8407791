// The compress and expand dialogs' rules on a fake mount table whose drive is a temporary folder
// of courses and archives: the archive name and path, the warnings of empty fields, the
// information that follows the selection, the exclusions at every opening, the folders the
// dialogs fall back to, and the expand dialog's archive test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "course/projzip.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"
#include "tests/storage/zip_fixture.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::WriteFileBytes;

// Keeps only the latest list but adds up the OK requests over its whole life. Several models in
// one test share a single object of this class, so the names and images belong to whichever model
// filled its list last. The two vectors run in parallel: images[i] is the picture of names[i].
class RecordingList : public ProjDialogHostI {
 public:
  void ShowList(const std::vector<PROJ_LIST_ITEM>& items, int) override {
    names.clear();
    images.clear();
    for (const PROJ_LIST_ITEM& item : items) {
      names.push_back(item.name);
      images.push_back(item.image);
    }
  }
  // Only counts. The dialog is not closed and Accept is not called, so a test can go on using the
  // model after an OK request.
  void PostOk() override { ++oks; }
  std::vector<std::string> names;
  std::vector<int> images;
  int oks = 0;
};

class ProjZip : public testing::Test {
 protected:
  // Lays out one drive holding a folder of courses and a folder of archives. The archives differ
  // in one respect each, name or content, so that a wrong answer points to the rule that failed.
  void SetUp() override {
    WriteFileBytes(Courses() / "c1" / "course.cap", "[COMMON]\r\nCOURSE=" + Sjis("算数") + "\r\n");
    WriteFileBytes(Courses() / "c2" / "course.cap", "[COMMON]\r\nCOURSE=Two\r\n");
    sfs::create_directories(Courses() / "plain");
    const zip_test::BuiltArchive course =
        zip_test::BuildArchive({{"c1/course.cap", "[COMMON]\r\n"}, {"c1/a.txt", "a"}});
    // "oldcourse.cap" ends in "course.cap" without being that file. An archive test that compared
    // only the end of the entry names would wrongly take this for a course.
    const zip_test::BuiltArchive other = zip_test::BuildArchive({{"x/oldcourse.cap", "no"}, {"x/b.txt", "b"}});
    WriteFileBytes(Zips() / "good.zip", course.bytes);
    WriteFileBytes(Zips() / "UPPER.ZIP", course.bytes);
    WriteFileBytes(Zips() / "other.zip", other.bytes);
    // Starts with the signature of a zip entry, but no archive follows. It has to be refused for
    // what it contains, since both its name and its first bytes look right.
    WriteFileBytes(Zips() / "broken.zip", "PK\x03\x04 this is no archive");
    // The same valid bytes as good.zip, so only the ending of the name can keep it from counting
    // as an archive.
    WriteFileBytes(Zips() / "notes.zipx", course.bytes);
    sfs::create_directories(Zips() / "sub");
    volumes_.table = "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + (dir_ / "disk").string() + " ext4 rw 0 0\n";
    chooser_.SetDesktopFolder(InternalPath(dir_ / "Desktop"));
    sfs::create_directories(dir_ / "Desktop");
  }
  sfs::path Courses() const { return dir_ / "disk" / "courses"; }
  sfs::path Zips() const { return dir_ / "disk" / "zips"; }
  // A template because the compress and expand models are separate types that both offer
  // entries(). An unknown name is recorded as a failure and gives -1, the value that means no
  // selection, so the test runs on instead of indexing past the list.
  template <typename Model>
  static int Row(const Model& model, const std::string& name) {
    for (size_t i = 0; i < model.entries().size(); ++i)
      if (model.entries()[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return -1;
  }

  // Must stay the first member: the settings below build their folder values from it while the
  // fixture is being constructed.
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_{"HOME", "/nonexistent-home"};
  // Held by pointer so that a test can drop these settings before it sets up its own. The default
  // has both folders, which is why a model given an empty archive folder starts in the zips
  // folder.
  std::unique_ptr<vt_test::SettingsSandbox> settings_ = std::make_unique<vt_test::SettingsSandbox>(
      std::map<std::string, std::string>{{"ZipCourseDir", InternalPath(dir_ / "disk" / "zips")},
                                         {"DefaultCourseDir", InternalPath(dir_ / "disk" / "courses")}});
  vt_test::FakeVolumes volumes_;
  DirSlctModelC chooser_{volumes_};
  RecordingList list_;
};

// The ending is compared without regard to case and must be a whole ".zip". "C1.ZIP" is kept as
// typed, "c1.zipx" becomes "c1.zipx.zip", and plain "zip" has no dot and becomes "zip.zip".
TEST_F(ProjZip, TheArchiveNameGetsZipUnlessItEndsSoAndJoinsTheFolder) {
  struct Case {
    const char* typed;
    const char* folder;
    const char* archive;  // below the zips folder
  };
  const Case cases[] = {
      {"c1", "zips", "c1.zip"},           {"c1.zip", "zips", "c1.zip"},     {"C1.ZIP", "zips", "C1.ZIP"},
      {"c1.Zip", "zips\\", "c1.Zip"},     {"c1.zipx", "zips", "c1.zipx.zip"}, {"a.zi", "zips", "a.zi.zip"},
      {"zip", "zips", "zip.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new model for each row, because a successful Accept moves the course folder from the
    // courses folder down to c1, where the next search for the row "c1" would fail.
    ProjCompressModelC model(chooser_);
    model.SetHost(&list_);
    model.SetFolders(InternalPath(Courses()), "");
    model.Start();
    model.SetSelectedIndex(Row(model, "c1"));
    std::string warning;
    // The two flags get different values so that the checks below would notice if they were
    // swapped.
    ASSERT_TRUE(model.Accept(InternalPath(dir_ / "disk") + "\\" + c.folder, c.typed, "c1", false, true, warning));
    EXPECT_TRUE(warning.empty());
    std::string course, archive;
    model.GetFolders(course, archive);
    EXPECT_EQ(course, InternalPath(Courses() / "c1"));
    // Exactly one separator is expected even for the folder typed as "zips\", which gives
    // zips\c1.Zip.
    EXPECT_EQ(archive, InternalPath(Zips()) + "\\" + c.archive);
    EXPECT_FALSE(model.leave_out_work_files());
    EXPECT_TRUE(model.leave_out_templates());
  }
}

TEST_F(ProjZip, EmptyFieldsAreNamedAndAMissingCourseRowIsNoChoice) {
  ProjCompressModelC model(chooser_);
  model.SetHost(&list_);
  model.SetFolders(InternalPath(Courses()), "");
  model.Start();
  const std::string zips = InternalPath(Zips());
  struct Case {
    const char* name;
    std::string folder, archive;
    int row;
    std::string warning;
  };
  // Built after Start because Row needs the filled list. The third case leaves both fields empty
  // and so fixes the order of the checks: only the folder's warning is given.
  const Case cases[] = {
      {"no archive folder", "", "c1.zip", Row(model, "c1"), Sjis("「教材の圧縮先」が指定されていません。")},
      {"no archive name", zips, "", Row(model, "c1"), Sjis("「圧縮ﾌｧｲﾙ」が指定されていません。")},
      {"both empty: the folder first", "", "", Row(model, "c1"), Sjis("「教材の圧縮先」が指定されていません。")},
      {"no row selected", zips, "c1.zip", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.SetSelectedIndex(c.row);
    // Starts non-empty to show that Accept sets the warning on every refusal. Without a selected
    // row it must come back empty, which a caller would otherwise take for an old message.
    std::string warning = "stale";
    EXPECT_FALSE(model.Accept(c.folder, c.archive, "c1", true, true, warning));
    EXPECT_EQ(warning, c.warning);
    // The choice did not move: the location and the archive folder are as they were.
    std::string course, archive;
    model.GetFolders(course, archive);
    EXPECT_EQ(course, InternalPath(Courses()));
    // The zips folder comes from the ZipCourseDir setting, as SetFolders was given no archive
    // folder. The empty folder passed to Accept in the first case has not replaced it.
    EXPECT_EQ(archive, zips);
  }
  // A name typed into the folder name field replaces the row's.
  model.SetSelectedIndex(Row(model, "c1"));
  std::string warning;
  ASSERT_TRUE(model.Accept(zips, "x", "c2", true, true, warning));
  std::string course, archive;
  model.GetFolders(course, archive);
  EXPECT_EQ(course, InternalPath(Courses() / "c2"));
}

TEST_F(ProjZip, TheCompressInformationFollowsTheSelection) {
  ProjCompressModelC model(chooser_);
  model.SetHost(&list_);
  model.SetFolders(InternalPath(Courses()), "");
  model.Start();
  // Courses carry the course picture.
  EXPECT_EQ(list_.names, (std::vector<std::string>{"c1", "c2", "plain"}));
  EXPECT_EQ(list_.images, (std::vector<int>{13, 13, 7}));
  struct Case {
    const char* row;
    std::string info, archive;
    bool enabled;
  };
  // The folder that is no course stands between the two courses, so the archive name must be
  // cleared on leaving c1 and filled again on reaching c2, all on one model.
  const Case cases[] = {
      {"c1", Sjis("算数"), "c1.zip", true},
      {"plain", Sjis("教材ではありません"), "", false},
      {"c2", "Two", "c2.zip", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    model.SetSelectedIndex(Row(model, c.row));
    const COMPRESS_INFO info = model.Information();
    EXPECT_EQ(info.folder_name, c.row);
    EXPECT_EQ(info.info, c.info);
    EXPECT_EQ(info.archive_name, c.archive);
    EXPECT_EQ(info.compress_enabled, c.enabled);
    EXPECT_EQ(info.details_enabled, c.enabled);
    EXPECT_EQ(model.DetailsCap(), c.enabled ? InternalPath(Courses() / c.row / "course.cap") : "");
  }
  model.SetSelectedIndex(-1);
  const COMPRESS_INFO none = model.Information();
  EXPECT_TRUE(none.folder_name.empty() && none.archive_name.empty() && none.info.empty());
  EXPECT_FALSE(none.compress_enabled);
}

// The second pass is the one that matters. The first ends with both flags off, so they can only be
// on again if SetFolders sets them. It also has to lead back from c1 to the courses folder, or the
// row "c1" would not be found.
TEST_F(ProjZip, BothExclusionsAreOnAtEveryOpening) {
  ProjCompressModelC model(chooser_);
  model.SetHost(&list_);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    model.SetFolders(InternalPath(Courses()), "");
    EXPECT_TRUE(model.leave_out_work_files());
    EXPECT_TRUE(model.leave_out_templates());
    model.Start();
    model.SetSelectedIndex(Row(model, "c1"));
    std::string warning;
    ASSERT_TRUE(model.Accept(InternalPath(Zips()), "c1", "c1", false, false, warning));
    EXPECT_FALSE(model.leave_out_work_files());
    EXPECT_FALSE(model.leave_out_templates());
  }
}

TEST_F(ProjZip, TheArchiveFolderFallsBackToZipCourseDirThenDefaultCourseDir) {
  // The fixture's settings hold both folders and would get in the way of the rows that leave one
  // out, so they go before the first row's sandbox is made.
  settings_.reset();
  struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    std::string given, archive_folder, expand_start;
  };
  const std::string zips = InternalPath(Zips());
  const std::string courses = InternalPath(Courses());
  // A given folder wins over ZipCourseDir, and ZipCourseDir wins over DefaultCourseDir. The two
  // models treat the result differently: from "courses\" the compress model keeps "courses", while
  // the expand model keeps the separator as it came.
  const Case cases[] = {
      {"given, one separator dropped", {{"ZipCourseDir", zips}}, courses + "\\", courses, courses + "\\"},
      {"ZipCourseDir", {{"ZipCourseDir", zips + "\\"}, {"DefaultCourseDir", courses}}, "", zips, zips + "\\"},
      {"DefaultCourseDir", {{"DefaultCourseDir", courses}}, "", courses, courses},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt_test::SettingsSandbox settings(c.settings);
    ProjCompressModelC compress(chooser_);
    compress.SetFolders(courses, c.given);
    EXPECT_EQ(compress.archive_path(), c.archive_folder);
    ProjDecompressModelC expand(chooser_);
    expand.SetFolders(c.given, "T\\");
    EXPECT_EQ(expand.current_folder(), c.expand_start);
    EXPECT_EQ(expand.target_folder(), "T\\");
  }
}

// The list and the information go by the name alone; the content of an archive counts only in
// Accept. That is why broken.zip can be selected with expanding enabled and is still refused
// afterwards.
TEST_F(ProjZip, OnlyAnArchiveHoldingACourseIsExpanded) {
  ProjDecompressModelC model(chooser_);
  model.SetHost(&list_);
  model.SetFolders("", InternalPath(Courses()));
  model.Start();
  // Archives beside the folders, with the archive picture; other files and no ".zip" name stay
  // files.
  EXPECT_EQ(list_.names, (std::vector<std::string>{"broken.zip", "good.zip", "notes.zipx", "other.zip", "sub",
                                                    "UPPER.ZIP"}));
  // broken.zip and other.zip carry the same picture as good.zip, since filling the list does not
  // judge what the archives hold.
  EXPECT_EQ(list_.images, (std::vector<int>{15, 15, 14, 15, 7, 15}));
  // Not created by the test, so a target that does not exist yet is accepted.
  const std::string target = InternalPath(dir_ / "out");
  struct Case {
    const char* row;
    std::string typed;
    std::string target_text;
    bool accepted;
    std::string warning;
    std::string archive;  // when accepted
  };
  const std::string refused = Sjis("教材ではありませんので、解凍できません。");
  const Case cases[] = {
      {"good.zip", "good.zip", target, true, "", "good.zip"},
      {"UPPER.ZIP", "UPPER.ZIP", target + "\\", true, "", "UPPER.ZIP"},
      {"good.zip", "good.zip", "", false, Sjis("「教材の解凍先」が指定されていません。"), ""},
      {"other.zip", "other.zip", target, false, refused, ""},
      {"broken.zip", "broken.zip", target, false, refused, ""},
      {"good.zip", "missing.zip", target, false, refused, ""},
      // The typed name replaces the selected archive's.
      {"other.zip", "good.zip", target, true, "", "good.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " / " + c.typed);
    ProjDecompressModelC run(chooser_);
    run.SetHost(&list_);
    // "before" is a marker for the target folder. If a refusal had stored the typed target, the
    // marker would be gone.
    run.SetFolders("", "before");
    run.Start();
    run.SetSelectedIndex(Row(run, c.row));
    const EXPAND_INFO info = run.Information();
    EXPECT_EQ(info.file_name, c.row);
    EXPECT_TRUE(info.expand_enabled);
    std::string warning;
    EXPECT_EQ(run.Accept(c.target_text, c.typed, warning), c.accepted);
    EXPECT_EQ(warning, c.warning);
    std::string archive, folder;
    run.GetFolders(archive, folder);
    if (c.accepted) {
      EXPECT_EQ(archive, InternalPath(Zips()) + "\\" + c.archive);
      // The stored target ends in one separator whichever way it was typed: "out" and "out\" both
      // give "out\".
      EXPECT_EQ(folder, target + "\\");
    } else {
      // A refused archive leaves the dialog where it was.
      EXPECT_EQ(archive, InternalPath(Zips()));
      EXPECT_EQ(folder, "before");
    }
  }
  // Only archives can be expanded.
  for (const char* row : {"sub", "notes.zipx"}) {
    // This model still has its own entries, although the runs above have since refilled the shared
    // recording list.
    model.SetSelectedIndex(Row(model, row));
    EXPECT_FALSE(model.Information().expand_enabled) << row;
  }
}

TEST_F(ProjZip, OpeningAnArchiveTriesItAndOpeningAFolderEntersIt) {
  ProjDecompressModelC model(chooser_);
  model.SetHost(&list_);
  model.SetFolders(InternalPath(Zips()), InternalPath(Courses()));
  model.Start();
  // Selects the row and asks the host for OK, but leaves the folder as it is. The content is not
  // tested until Accept.
  model.OpenEntry(Row(model, "good.zip"));
  EXPECT_EQ(list_.oks, 1);
  EXPECT_EQ(model.selected_index(), Row(model, "good.zip"));
  model.OpenEntry(Row(model, "sub"));
  EXPECT_EQ(list_.oks, 1);
  EXPECT_EQ(model.current_folder(), InternalPath(Zips() / "sub"));
  EXPECT_EQ(model.stack(), (std::vector<unsigned>{0, 1, 6}));
  EXPECT_TRUE(list_.names.empty());

  // A folder opened at the desktop puts the drives' location on the stack.
  WriteFileBytes(dir_ / "Desktop" / "onDesk" / "x.zip", "");
  ProjDecompressModelC desk(chooser_);
  desk.SetHost(&list_);
  // SetFolders would replace the empty folder with ZipCourseDir. SetStartFolder takes it as it is,
  // and an empty start shows the desktop.
  desk.SetStartFolder("", false);
  desk.Start();
  // Going into my computer and up again makes the desktop the current folder, with its real path.
  // The two asserts confirm this before the step under test.
  desk.OpenEntry(Row(desk, Sjis("ﾏｲ ｺﾝﾋﾟｭｰﾀ")));
  desk.Up();
  ASSERT_EQ(desk.stack(), (std::vector<unsigned>{0}));
  ASSERT_EQ(desk.current_folder(), InternalPath(dir_ / "Desktop"));
  desk.OpenEntry(Row(desk, "onDesk"));
  // From {0} the stack grows by two levels in one step, as if the folder had been reached through
  // my computer and a drive.
  EXPECT_EQ(desk.stack(), (std::vector<unsigned>{0, 1, 6}));
  EXPECT_EQ(desk.current_folder(), InternalPath(dir_ / "Desktop" / "onDesk"));
  EXPECT_EQ(list_.names, std::vector<std::string>{"x.zip"});
}

}  // namespace
