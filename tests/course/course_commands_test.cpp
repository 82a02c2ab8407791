/*
 * Runs the course commands end to end against throwaway folders: collecting linked courses,
 * packing them into a zip, expanding a zip, choosing the zip program and upgrading control
 * templates. The tests of the dialog-driven commands share one pattern. Global hooks are swapped
 * for fakes for the length of a test, a script object supplies the dialog answers, the command
 * runs, and the test then reads back the script, the progress counters, the recorded message boxes
 * and the files on disk. The fakes have to be in place before the command starts and live until it
 * returns. Several failure tests also repeat the work on ZipManagerC directly, which ties the text
 * in the box to the error it stands for.
 */
#include "course/course_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "convert/conv_html.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/zipmanager.h"
#include "tests/storage/course_fixture.h"
#include "tests/storage/zip_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace fs = platform::fs;
namespace sfs = std::filesystem;
namespace ui = platform::ui;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::TempDir;
using vt_test::WriteFileBytes;
using vt_test::SettingsSandbox;
using zip_test::TreeOf;
using zip_test::Utf8;

namespace {

// Installs itself as the global progress window on construction and puts the previous one back on
// destruction, so instances have to be nested like scopes. The counters run on over every command
// in that scope, while range_ and text_ hold just what the latest Begin passed.
class RecordingProgress : public ProgressWindowI {
 public:
  RecordingProgress() : previous_(SetProgressWindow(this)) {}
  ~RecordingProgress() override { SetProgressWindow(previous_); }
  void Begin(int range, const std::string& text) override {
    range_ = range;
    text_ = text;
    ++begun_;
  }
  void Step() override { ++steps_; }
  void End() override { ++ended_; }

  int range_ = 0, steps_ = 0, begun_ = 0, ended_ = 0;
  std::string text_;

 private:
  // The window that was installed before this one. It is not owned here, merely handed back by the
  // destructor.
  ProgressWindowI* previous_;
};

// Dialogs that answer with set values and remember what they were given.
struct DialogScript {
  bool ok = true;
  // The meaning depends on the dialog. For compressing, first is the course folder and second the
  // archive to write; for expanding, first is the archive and second the folder to expand into.
  // The starting folders in given_first and given_second swap in the same way.
  std::string first, second;          // what GetFolders hands back
  bool leave_out_work = false, leave_out_templates = false;
  std::string given_first, given_second;  // what SetFolders received
};

class FakeCompressDialog : public CompressDialogI {
 public:
  explicit FakeCompressDialog(DialogScript& s) : s_(s) {}
  void SetFolders(const std::string& a, const std::string& b) override { s_.given_first = a, s_.given_second = b; }
  bool DoModal(ui::OwnerWindow) override { return s_.ok; }
  void GetFolders(std::string& a, std::string& b) override { a = s_.first, b = s_.second; }
  bool LeaveOutWorkFiles() override { return s_.leave_out_work; }
  bool LeaveOutTemplates() override { return s_.leave_out_templates; }

 private:
  // A reference into the factory's script, so the FakeDialogs object has to outlive each dialog it
  // hands out.
  DialogScript& s_;
};

// Works on the same script as the compress fake but has no leave-out choices, so those two flags
// have no effect on expanding.
class FakeExpandDialog : public ExpandDialogI {
 public:
  explicit FakeExpandDialog(DialogScript& s) : s_(s) {}
  void SetFolders(const std::string& a, const std::string& b) override { s_.given_first = a, s_.given_second = b; }
  bool DoModal(ui::OwnerWindow) override { return s_.ok; }
  void GetFolders(std::string& a, std::string& b) override { a = s_.first, b = s_.second; }

 private:
  DialogScript& s_;
};

// Replaces the global dialog factory while it exists. The counters show which built-in command was
// reached, which is how the zip command tests tell that no external program took over.
class FakeDialogs : public CourseDialogFactoryI {
 public:
  FakeDialogs() : previous_(SetCourseDialogFactory(this)) {}
  ~FakeDialogs() override { SetCourseDialogFactory(previous_); }
  std::unique_ptr<CompressDialogI> NewCompressDialog() override {
    ++compress_dialogs;
    return std::make_unique<FakeCompressDialog>(script);
  }
  std::unique_ptr<ExpandDialogI> NewExpandDialog() override {
    ++expand_dialogs;
    return std::make_unique<FakeExpandDialog>(script);
  }
  DialogScript script;
  int compress_dialogs = 0, expand_dialogs = 0;

 private:
  // Declared last, so it is initialized last: script and the counters are already constructed when
  // the constructor registers this object as the factory.
  CourseDialogFactoryI* previous_;
};

// A course folder with a course.cap whose [succeed] jumps to `targets`.
void MakeCourse(const sfs::path& folder, const std::string& title, const std::vector<std::string>& targets) {
  std::string cap = "[COMMON]\r\nVER=2.4\r\nCOURSE=" + title + "\r\n[succeed]\r\nITEMCOUNT=" +
                    std::to_string(targets.size()) + "\r\n";
  // Keys count from 1 and are padded to seven digits, so targets {"B", "C"} become C0000001=B:all
  // and C0000002=C:all, with ITEMCOUNT=2 written above them.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "C%07d", static_cast<int>(i) + 1);
    cap += std::string(key) + "=" + targets[i] + ":all\r\n";
  }
  WriteFileBytes(folder / "course.cap", cap);
  WriteFileBytes(folder / "d0000001" / "text.html", "<HTML><TITLE>" + title + "</TITLE></HTML>\r\n");
  // The metafile and the MirnTemplate folder are what the two leave-out choices drop from an
  // archive. The packing test looks for their absence.
  WriteFileBytes(folder / "d0000001" / "obj00001.wmf", "metafile");
  WriteFileBytes(folder / "MirnTemplate" / "t.html", "template");
}

}  // namespace

// ---- Linked courses ----

TEST(CourseCommands, CollectsEveryCourseReachableThroughJumpsOnce) {
  TempDir dir;
  MakeCourse(dir / "A", "a", {"B", "C"});
  // "a" is course A in another case, so it must not be added again. The parent-relative, rooted
  // and drive-letter targets lead away from the folder that holds the courses and must not appear
  // in the list at all.
  MakeCourse(dir / "B", "b", {"a", "D", "..\\outside", "\\abs", "C:\\x"});
  MakeCourse(dir / "C", "c", {"B"});
  MakeCourse(dir / "D", "d", {"A"});
  std::string root = InternalPath(dir.path()) + "\\";
  StringList list{root + "A\\"};
  CollectLinkedCourses(root + "A", list);
  // The order is breadth first: A gives B and C, then B gives D. What C and D jump to is already
  // listed by then.
  EXPECT_EQ(list, (StringList{root + "A\\", root + "B\\", root + "C\\", root + "D\\"}));
  // Without the course itself in the list, the jump back to it brings it in once.
  StringList fresh;
  CollectLinkedCourses(root + "A\\", fresh);
  // The entry keeps the spelling of the jump that brought it in, hence "a\" from course B and not
  // "A\". D's later jump to "A" is then a duplicate of it.
  EXPECT_EQ(fresh, (StringList{root + "B\\", root + "C\\", root + "a\\", root + "D\\"}));
}

// Many jumps, with names that repeat in other cases and courses that jump on: the list is the one
// the plain rule gives (each course searched in turn, a folder added when no folder listed equals it
// case aside), in the same order.
TEST(CourseCommands, CollectsManyJumpsInTheOrderThePlainRuleGives) {
  TempDir dir;
  // Five padded digits, so name("K", 7) is "K00007", the same spelling as the course folders made
  // below.
  auto name = [](const char* prefix, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%05d", prefix, n);
    return std::string(text);
  };
  // A jumps to 600 courses, then to the same names in lower case, and to some in mixed case;
  // k00007 and K00011 exist and jump to each other, back to A and to 300 courses of their own.
  std::vector<std::string> a_targets;
  for (int n = 0; n < 600; ++n) a_targets.push_back(name("K", n));
  // These repeat names already listed in upper case and must add nothing.
  for (int n = 0; n < 600; n += 3) a_targets.push_back(name("k", n));
  // Runs past 599, so it mixes duplicates with new names: k00005 is already there as K00005, while
  // K00600 is new.
  for (int n = 5; n < 1200; n += 7) a_targets.push_back(name(n % 2 ? "k" : "K", n));
  std::vector<std::string> k7_targets{"a", "K00011"}, k11_targets{"k00007"};
  for (int n = 0; n < 300; ++n) {
    k7_targets.push_back(name("M", n));
    // Odd numbers repeat the M names of k00007 in lower case and even ones are new N names, so
    // duplicates also have to be found across courses.
    k11_targets.push_back(name(n % 2 ? "m" : "N", n));
  }
  MakeCourse(dir / "A", "a", a_targets);
  MakeCourse(dir / "K00007", "k7", k7_targets);
  MakeCourse(dir / "K00011", "k11", k11_targets);
  const std::string root = InternalPath(dir.path()) + "\\";

  // The plain rule, with a search of the whole list per jump.
  std::map<std::string, std::vector<std::string>> jumps = {
      {"A", a_targets}, {"K00007", k7_targets}, {"K00011", k11_targets}};
  // Takes the list by value, so each start list stays unchanged for the comparison. Its cost grows
  // with the square of the list length, which is acceptable for a reference result.
  auto plain = [&](StringList list) {
    // Folders that were in the list at the start are not searched; searching begins with the
    // course itself and goes on with the entries appended after this index.
    std::size_t next = list.size();
    auto search = [&](const std::string& folder) {
      for (const auto& [course, targets] : jumps) {
        // Compared without case, because a jump may spell a course differently from its key here:
        // the entry "a\" has to find the jumps of "A". A folder without an entry in the map adds
        // nothing.
        if (!EqualsNoCaseMb(root + course + "\\", folder)) continue;
        for (const std::string& target : targets) {
          if (FindStringInArray(list, root + target + "\\", true) < 0) list.push_back(root + target + "\\");
        }
      }
    };
    search(root + "A\\");
    for (; next < list.size(); ++next) search(list[next]);
    return list;
  };
  // The three starts are the course itself, nothing, and two other folders. In the last one k00011
  // is listed beforehand, so the jump to K00011 adds nothing, its own jumps are not followed, and
  // the N names stay out of the result.
  for (const StringList& start : {StringList{root + "A\\"}, StringList{}, StringList{root + "k00011\\", root + "x\\"}}) {
    SCOPED_TRACE(start.size());
    StringList list = start;
    CollectLinkedCourses(root + "A", list);
    const StringList expected = plain(start);
    EXPECT_EQ(list.size(), expected.size());
    // Compared as a plain truth value so that a mismatch does not print the contents of two very
    // long lists. The size check before it gives the first hint.
    EXPECT_TRUE(list == expected);
  }
}

// ---- Packing ----

TEST(CourseCommands, CompressPacksTheCourseAndItsLinkedCoursesWithProgress) {
  TempDir dir;
  MakeCourse(dir / "courses" / "A", Sjis("算数"), {"B"});
  // B jumps back to A, so a packer that followed jumps without noticing repeats would store A
  // twice or not finish.
  MakeCourse(dir / "courses" / "B", "b", {"A"});
  SettingsSandbox settings({{"DefaultCourseDir", "\\start"}, {"ZipCourseDir", "\\zips"}});
  FakeDialogs dialogs;
  dialogs.script.first = InternalPath(dir / "courses" / "A");
  dialogs.script.second = InternalPath(dir / "out" / "a.zip");
  dialogs.script.leave_out_work = true;
  dialogs.script.leave_out_templates = true;
  RecordingProgress progress;
  ui::ScopedRecordingUi boxes;
  ASSERT_TRUE(CompressCourse(nullptr));
  // The dialog is opened with the configured folders: the course folder first, the zip folder
  // second.
  EXPECT_EQ(dialogs.script.given_first, "\\start");
  EXPECT_EQ(dialogs.script.given_second, "\\zips");
  // 1 + the 6 files and folders below each course; one step per entry written (two folders, two
  // course.cap, two pages, two screen folders; the metafiles and templates left out).
  EXPECT_EQ(progress.range_, 13);
  EXPECT_EQ(progress.text_, Sjis("圧縮中..."));
  EXPECT_EQ(progress.steps_, 8);
  EXPECT_EQ(progress.ended_, 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // The report names the course by its title from course.cap, not by its folder name A, and shows
  // the archive path in the user's form.
  EXPECT_EQ(boxes.boxes()[0].text, Sjis("算数 を ") + fs::ToUserPath(dialogs.script.second) + Sjis(" に圧縮しました"));
  EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);

  ZipManagerC zip;
  ASSERT_TRUE(zip.ExtractAll(dialogs.script.second, InternalPath(dir / "x"), ""));
  auto tree = TreeOf(dir / "x");
  // Four entries per course: the folder, course.cap, d0000001 and its page. This matches the eight
  // steps counted above.
  EXPECT_EQ(tree.size(), 8u);
  EXPECT_EQ(tree.count("A/d0000001/text.html"), 1u);
  EXPECT_EQ(tree.count("B/course.cap"), 1u);
  EXPECT_EQ(tree.count("A/d0000001/obj00001.wmf"), 0u);
  EXPECT_EQ(tree.count("A/MirnTemplate"), 0u);
}

// What packing left out is named below the report, so the user learns the archive lacks it.
TEST(CourseCommands, CompressNamesWhatItLeftOutInItsReport) {
  TempDir dir;
  const sfs::path course = dir / "courses" / "A";
  MakeCourse(course, "a", {});
  WriteFileBytes(dir / "elsewhere.txt", "not part of the course");
  // The link's target lies outside the course folder, which is the reason the report gives for
  // skipping it.
  sfs::create_symlink(dir / "elsewhere.txt", course / "link.txt");
  vt_test::MakeFifo(course / "pipe");
  SettingsSandbox settings({});
  FakeDialogs dialogs;
  dialogs.script.first = InternalPath(course);
  dialogs.script.second = InternalPath(dir / "a.zip");
  RecordingProgress progress;
  ui::ScopedRecordingUi boxes;
  // Opening a FIFO for reading blocks until a writer appears, so a packer that tried to read the
  // pipe would hang. The deadline helper gets the pipe's path so that such a hang can end as a
  // failed test.
  ASSERT_TRUE(vt_test::RunBeforeFifoDeadline({course / "pipe"}, [] { return CompressCourse(nullptr); }));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            Sjis("a を ") + fs::ToUserPath(dialogs.script.second) + Sjis(" に圧縮しました\n\n「") +
                fs::ToUserPath(InternalPath(course / "link.txt")) +
                Sjis("」は圧縮するフォルダの外を指すリンクのため、圧縮しませんでした。\n「") +
                fs::ToUserPath(InternalPath(course / "pipe")) + Sjis("」はファイルでもフォルダでもないため、圧縮しませんでした。"));
  // Skipped entries do not turn the result into a failure: the command returns true and the box
  // keeps the information style.
  EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);
}

// Cancelling and confirming with empty folders both return false without a box, whereas a failed
// write returns false and explains itself in exactly one box.
TEST(CourseCommands, CompressReportsCancelAndFailure) {
  TempDir dir;
  MakeCourse(dir / "A", "a", {});
  SettingsSandbox settings({});
  FakeDialogs dialogs;
  ui::ScopedRecordingUi boxes;
  dialogs.script.ok = false;
  EXPECT_FALSE(CompressCourse(nullptr));
  dialogs.script.ok = true;
  EXPECT_FALSE(CompressCourse(nullptr));  // no folders chosen
  EXPECT_TRUE(boxes.boxes().empty());

  // A write that fails: the failure says why.
  dialogs.script.first = InternalPath(dir / "A");
  dialogs.script.second = InternalPath(dir / "a.zip");
  RecordingProgress progress;
  // The injected write failure is process-wide state, so it is set back to 0 right after the call,
  // before any check runs. Left armed, it could hit the writes of later code.
  fs::testing::FailWriteStep(3);
  EXPECT_FALSE(CompressCourse(nullptr));
  fs::testing::FailWriteStep(0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  const std::string& text = boxes.boxes()[0].text;
  // rfind with position 0 tests for a prefix. The size check that follows makes sure that a reason
  // comes after the fixed sentence.
  EXPECT_EQ(text.rfind(Sjis("教材の圧縮に失敗しました。\n\n"), 0), 0u) << text;
  EXPECT_GT(text.size(), Sjis("教材の圧縮に失敗しました。\n\n").size());
  // The same failure in the packing itself: the archive could not be written.
  {
    ZipManagerC zip;
    fs::testing::FailWriteStep(3);
    EXPECT_FALSE(zip.CompressFolder({InternalPath(dir / "A") + "\\"}, InternalPath(dir / "a.zip")));
    fs::testing::FailWriteStep(0);
    EXPECT_EQ(zip.GetResult().error, ZipError::kWriteFailed);
    // The expected reason is taken from ZipManagerC itself, so this holds whatever the wording is,
    // as long as the command passes the manager's text on unchanged.
    EXPECT_EQ(text, Sjis("教材の圧縮に失敗しました。\n\n") + zip.GetErrorText());
  }
  EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  // The recorder was created after the two silent runs, so this covers the failed writes alone.
  // The progress window is closed on failure too, and no partial archive is left behind.
  EXPECT_EQ(progress.ended_, 1);
  EXPECT_FALSE(sfs::exists(dir / "a.zip"));
}

// ---- Expanding ----

TEST(CourseCommands, ExpandWritesTheCourseUnderTheArchiveTitle) {
  TempDir dir;
  WriteFileBytes(dir / "c0000009.zip",
                 zip_test::BuildArchive({zip_test::RawEntry("c0000005/", ""),
                                         zip_test::RawEntry("c0000005/d0000001/text.html", "page", true)})
                     .bytes);
  WriteFileBytes(dir / "two.zip", zip_test::BuildArchive({zip_test::RawEntry("c0000001/a", "1"),
                                                          zip_test::RawEntry("c0000002/b", "2")})
                                      .bytes);
  SettingsSandbox settings({{"DefaultCourseDir", "\\courses"}, {"ZipCourseDir", "\\zips"}});
  FakeDialogs dialogs;
  RecordingProgress progress;
  ui::ScopedRecordingUi boxes;
  dialogs.script.first = InternalPath(dir / "c0000009.zip");
  dialogs.script.second = InternalPath(dir / "t");
  ASSERT_TRUE(ExpandCourse(nullptr));
  // The reverse of compressing: the zip folder comes first and the course folder second.
  EXPECT_EQ(dialogs.script.given_first, "\\zips");
  EXPECT_EQ(dialogs.script.given_second, "\\courses");
  // The single top-level folder is replaced by the archive's title, so c0000005/d0000001/text.html
  // ends up in t/c0000009/d0000001/text.html.
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "t" / "c0000009" / "d0000001" / "text.html"), "page");
  // Both counts are the archive's entries: the folder c0000005/ and the page. The folder d0000001
  // has no entry of its own, so it is created without a step.
  EXPECT_EQ(progress.range_, 2);
  EXPECT_EQ(progress.text_, Sjis("解凍中..."));
  EXPECT_EQ(progress.steps_, 2);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, fs::ToUserPath(dialogs.script.first) + Sjis(" を ") +
                                       fs::ToUserPath(InternalPath(dir / "t" / "c0000009")) + Sjis(" に解凍しました"));

  // Again: the existing course is only written over after Yes.
  boxes.Clear();
  // Answers the overwrite question of the second run with No. The command then returns false and
  // shows nothing beyond the question, so declining is not reported as an error.
  boxes.QueueAnswer(ui::IDNO);
  EXPECT_FALSE(ExpandCourse(nullptr));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, fs::ToUserPath(InternalPath(dir / "t" / "c0000009")) +
                                       Sjis("\n\n　は既に存在します。上書きしてもよろしいですか？"));
  EXPECT_EQ(boxes.boxes()[0].style, ui::MB_YESNO | ui::MB_ICONINFORMATION);

  // Several top-level names go into a folder named after the archive.
  boxes.Clear();
  dialogs.script.first = InternalPath(dir / "two.zip");
  ASSERT_TRUE(ExpandCourse(nullptr));
  std::map<std::string, std::string> expected = {{"c0000001", "<dir>"}, {"c0000001/a", "1"},
                                                 {"c0000002", "<dir>"}, {"c0000002/b", "2"}};
  // With two top-level folders neither can be renamed to the title, so both keep their names below
  // t/two. That folder is new, so no overwrite question comes up in this run.
  EXPECT_EQ(TreeOf(dir / "t" / "two"), expected);
}

TEST(CourseCommands, ExpandNamesTheEntryThatFailed) {
  TempDir dir;
  zip_test::RawEntry bad("c1/bad.txt", "data", true);
  // Overrides the stored checksum, so the data of bad.txt no longer matches it, while ok.txt
  // before it stays intact.
  bad.crc = 1;
  WriteFileBytes(dir / "c1.zip", zip_test::BuildArchive({zip_test::RawEntry("c1/ok.txt", "ok"), bad}).bytes);
  WriteFileBytes(dir / "evil.zip", zip_test::BuildArchive({zip_test::RawEntry("c1/../../evil.txt", "x")}).bytes);
  SettingsSandbox settings({});
  FakeDialogs dialogs;
  ui::ScopedRecordingUi boxes;
  dialogs.script.second = InternalPath(dir / "t");
  struct Row {
    const char* archive;
    ZipError error;  // what the archive's own reading finds
    std::string reason;
  } rows[] = {
      {"c1.zip", ZipError::kCrcMismatch, Sjis("「c1/bad.txt」のデータが壊れています（CRCが一致しません）。")},
      {"evil.zip", ZipError::kUnsafeName,
       Sjis("「c1/../../evil.txt」は解凍先のフォルダの外を指しているため、このzipファイルは解凍できません。")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.archive);
    boxes.Clear();
    dialogs.script.first = InternalPath(dir / row.archive);
    EXPECT_FALSE(ExpandCourse(nullptr));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, Sjis("zipファイルの解凍に失敗しました。\n\n") + row.reason);
    EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    // Expands the same archive without the command, into another folder, to check the error code
    // as well. The box must carry the same reason after its fixed first sentence.
    ZipManagerC zip;
    EXPECT_FALSE(zip.ExtractAll(dialogs.script.first, InternalPath(dir / "u"), ""));
    EXPECT_EQ(zip.GetResult().error, row.error);
    EXPECT_EQ(zip.GetErrorText(), row.reason);
  }
  // From t as well as from u, the name c1/../../evil.txt would resolve to this very path, so its
  // absence covers both runs.
  EXPECT_FALSE(sfs::exists(dir / "evil.txt"));
  // The entry with the wrong checksum must not stay behind as a file, even though its data could
  // be read.
  EXPECT_FALSE(sfs::exists(dir / "t" / "c1" / "bad.txt"));
}

TEST(CourseCommands, ExpandOpensTheArchiveOnce) {
  TempDir dir;
  WriteFileBytes(dir / "c0000009.zip",
                 zip_test::BuildArchive({zip_test::RawEntry("c0000005/", ""),
                                         zip_test::RawEntry("c0000005/d0000001/text.html", "page", true)})
                     .bytes);
  SettingsSandbox settings({});
  FakeDialogs dialogs;
  RecordingProgress progress;
  ui::ScopedRecordingUi boxes;
  dialogs.script.first = InternalPath(dir / "c0000009.zip");
  dialogs.script.second = InternalPath(dir / "t");
  // Created after the archive is written, so that the test's own opening of the file is not
  // counted.
  zip_test::OpenCounter opens(dir / "c0000009.zip");
  // Without a working watch the count below would say nothing about the command, so the test stops
  // here.
  ASSERT_TRUE(opens.watching());
  ASSERT_TRUE(ExpandCourse(nullptr));
  // One opening serves the layout, the progress range and the expansion.
  EXPECT_EQ(opens.Take(), 1);
  EXPECT_EQ(progress.range_, 2);
  EXPECT_EQ(progress.steps_, 2);
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "t" / "c0000009" / "d0000001" / "text.html"), "page");
}

TEST(CourseCommands, ExpandOfADamagedArchiveAsksFirstAndThenNamesTheDamage) {
  TempDir dir;
  zip_test::BuiltArchive a = zip_test::BuildArchive(
      {zip_test::RawEntry("c1/a", "1"), zip_test::RawEntry("c1/b", "2"), zip_test::RawEntry("c1/c", "3")});
  // The third directory record lost its signature.
  zip_test::Poke32(a.bytes, a.directory_offset + 2 * (kZipCentralHeaderSize + 4), 0);
  WriteFileBytes(dir / "c1.zip", a.bytes);
  // The target folder exists beforehand, so the overwrite question has to appear although the
  // archive turns out to be damaged.
  sfs::create_directories(dir / "t" / "c1");
  SettingsSandbox settings({});
  FakeDialogs dialogs;
  RecordingProgress progress;
  ui::ScopedRecordingUi boxes;
  // A default answer is used because two boxes appear: the question, which needs Yes for the run
  // to go on, and the failure report.
  boxes.SetDefaultAnswer(ui::IDYES);
  dialogs.script.first = InternalPath(dir / "c1.zip");
  dialogs.script.second = InternalPath(dir / "t");
  EXPECT_FALSE(ExpandCourse(nullptr));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, fs::ToUserPath(InternalPath(dir / "t" / "c1")) +
                                       Sjis("\n\n　は既に存在します。上書きしてもよろしいですか？"));
  EXPECT_EQ(boxes.boxes()[1].text,
            Sjis("zipファイルの解凍に失敗しました。\n\nzipファイルの中央ディレクトリが壊れています。"));
  // The range is the end record's count; no entry was written.
  EXPECT_EQ(progress.range_, 3);
  EXPECT_EQ(progress.steps_, 0);
  EXPECT_EQ(progress.ended_, 1);
  // The first two records are intact, yet nothing of them is written: the damaged directory stops
  // the expansion before its first entry.
  EXPECT_TRUE(TreeOf(dir / "t" / "c1").empty());
}

TEST(CourseCommands, ZipCommandFallsBackToTheBuiltInCommand) {
  // The build's program folder has no "openzip": the built-in command runs.
  ASSERT_FALSE(platform::process::IsExecutableFile(fs::GetProgramFolder() + "openzip"));
  ASSERT_FALSE(platform::process::IsExecutableFile(fs::GetProgramFolder() + "openunzip"));
  SettingsSandbox settings({});
  FakeDialogs dialogs;
  // Both dialogs are cancelled, so each command ends right after its dialog was created. The false
  // results come from that, and the dialog counters prove that the built-in commands were reached.
  dialogs.script.ok = false;
  int pumps = 0;
  // The first argument selects the command, true for compressing and false for expanding. The
  // callback must not be called when the built-in command runs.
  EXPECT_FALSE(RunCourseZipCommand(true, nullptr, [&] { ++pumps; }));
  EXPECT_FALSE(RunCourseZipCommand(false, nullptr, [&] { ++pumps; }));
  EXPECT_EQ(dialogs.compress_dialogs, 1);
  EXPECT_EQ(dialogs.expand_dialogs, 1);
  EXPECT_EQ(pumps, 0);
}

// The compress and expand programs are only ever run from the installation: one put into the
// user's program overlay, a folder that templates are copied into, is never started.
TEST(CourseCommands, ZipCommandNeverRunsAProgramFromTheOverlay) {
  TempDir dir;
  // Points the user's configuration at the temporary folder, so the overlay becomes yelvo/bin
  // below it and the real one is left alone.
  vt_test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().string());
  const sfs::path marker = dir / "started";
  for (const char* name : {"openzip", "openunzip"}) {
    const sfs::path program = dir / "yelvo" / "bin" / name;
    WriteFileBytes(program, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    sfs::permissions(program, sfs::perms::owner_all);
    // Checks that the overlay folder really resolves to the planted program. If it did not, the
    // marker would be missing for the wrong reason and the test would prove nothing.
    ASSERT_TRUE(platform::process::IsExecutableFile(fs::ProgramOverlayFolder() + name));
  }
  SettingsSandbox settings({});
  FakeDialogs dialogs;
  dialogs.script.ok = false;
  int pumps = 0;
  EXPECT_FALSE(RunCourseZipCommand(true, nullptr, [&] { ++pumps; }));
  EXPECT_FALSE(RunCourseZipCommand(false, nullptr, [&] { ++pumps; }));
  EXPECT_EQ(dialogs.compress_dialogs, 1);
  EXPECT_EQ(dialogs.expand_dialogs, 1);
  // The planted scripts create this file when run, so its absence shows that neither was started.
  EXPECT_FALSE(sfs::exists(marker));
}

// ---- Player files of control templates ----

TEST(CourseCommands, UpgradesUserTemplatesThatCallTheOldPlayerPaths) {
  TempDir dir;
  const std::string system_html =
      "<SCRIPT>\r\nx = top.course.document.TolvexCAI.Value;\r\ntry{top.yelvo.course.Go();\r\n}catch(e){;}\r\n</SCRIPT>\r\n";
  const std::string frame_html = "<HTML>\r\n<FRAMESET ROWS=\"*,0\">\r\n<FRAME NAME=\"course\" SRC=\"x\">\r\n</FRAMESET>\r\n</HTML>\r\n";
  auto make_template = [&](const sfs::path& folder, const char* version) {
    // A null version leaves course.cap out altogether, which differs from a course.cap with some
    // other version.
    if (version != nullptr) WriteFileBytes(folder / "course.cap", std::string("[COMMON]\r\nVER=") + version + "\r\n");
    WriteFileBytes(folder / "system.html", system_html);
    WriteFileBytes(folder / "frame.html", frame_html);
    WriteFileBytes(folder / "yelvo.html", "old yelvo");
    WriteFileBytes(folder / "iyelvo.html", "old iyelvo");
    WriteFileBytes(folder / "start.html", "old start");
  };
  sfs::path ctrl = dir / "pool" / "ctrl";
  make_template(ctrl / "user1", "2.2");
  make_template(ctrl / "user3", nullptr);  // no course.cap: left as it is
  // The built-in template meets the other conditions, version and marker included, so its name
  // alone keeps it out.
  make_template(ctrl / Utf8(Sjis("標準")), "2.2");
  // The path here lacks the "course." part, so it is not the call that the upgrade looks for.
  WriteFileBytes(ctrl / "user2" / "system.html", "x = top.document.TolvexCAI.Value;\r\n");
  // The marker split by the 10,478-byte pieces of a long line is not seen.
  WriteFileBytes(ctrl / "user4" / "system.html", std::string(10470, ' ') + "top.course.document.TolvexCAI.\r\n");
  WriteFileBytes(ctrl / "user4" / "course.cap", "[COMMON]\r\nVER=2.2\r\n");
  sfs::path conv = dir / "conv";
  for (const char* name : {"yelvoe.html", "iyelvoe.html", "frame.html", "yelvotime.html", "start.html", "yelvo.js",
                           "corvix.jar"}) {
    WriteFileBytes(conv / name, name == std::string("frame.html") ? frame_html : std::string("new ") + name);
  }
  SettingsSandbox settings({{"ItemPoolSystemPath", InternalPath(dir / "pool") + "\\"}});

  EXPECT_EQ(UpgradePlayerFiles(InternalPath(conv)), 1);
  sfs::path user1 = ctrl / "user1";
  EXPECT_NE(vt_test::ReadFileBytes(user1 / "course.cap").find("VER=2.3"), std::string::npos);
  // The call paths of version 2.2, the version the course.cap held.
  std::string rewritten = vt_test::ReadFileBytes(user1 / "system.html");
  // The version has to be read from course.cap before it is raised to 2.3, since the rewrite
  // depends on it.
  EXPECT_EQ(rewritten, fs::ToTextMode(CConvHtml::RewriteCallPathsText(fs::FromTextMode(system_html), "2.2")));
  // Shows that the two versions give different results for this text. Without that, the check
  // above could not tell which version was used.
  EXPECT_NE(rewritten, fs::ToTextMode(CConvHtml::RewriteCallPathsText(fs::FromTextMode(system_html), "2.3")));
  // No .old copies may remain once the upgrade has succeeded.
  EXPECT_FALSE(sfs::exists(user1 / "course.cap.old"));
  EXPECT_FALSE(sfs::exists(user1 / "system.html.old"));
  EXPECT_EQ(vt_test::ReadFileBytes(user1 / "yelvo.html").rfind("new yelvoe.html", 0), 0u);
  // The source yelvoe.html holds no frameset here, so this part must have been added to it during
  // the upgrade. That is why the check before it looks at the beginning of the file alone.
  EXPECT_NE(vt_test::ReadFileBytes(user1 / "yelvo.html").find("<FRAMESET"), std::string::npos);
  EXPECT_EQ(vt_test::ReadFileBytes(user1 / "iyelvo.html").rfind("new iyelvoe.html", 0), 0u);
  EXPECT_EQ(vt_test::ReadFileBytes(user1 / "start.html"), "new start.html");
  EXPECT_FALSE(sfs::exists(user1 / "yelvotime.html"));  // only files the template has are replaced
  EXPECT_FALSE(sfs::exists(user1 / "yelvo.js"));

  // The others are untouched: the built-in template, one without the marker, one whose course.cap
  // is missing (its header is never replaced by an empty file), one whose marker is cut.
  for (const char* name : {"user2", "user3", "user4"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(sfs::exists(ctrl / name / "course.cap.old"));
  }
  EXPECT_EQ(vt_test::ReadFileBytes(ctrl / "user3" / "system.html"), system_html);
  EXPECT_FALSE(sfs::exists(ctrl / "user3" / "course.cap"));
  EXPECT_EQ(vt_test::ReadFileBytes(ctrl / Utf8(Sjis("標準")) / "system.html"), system_html);
  EXPECT_EQ(vt_test::ReadFileBytes(ctrl / "user4" / "course.cap"), "[COMMON]\r\nVER=2.2\r\n");
}

TEST(CourseCommands, PlayerPagesComeFromTheConvFolderBesideTheProgramFolder) {
  std::string program = fs::GetProgramFolder();
  ASSERT_FALSE(program.empty());
  // The player folder is a sibling of the program folder, not a child. The parent comes back with
  // its trailing backslash, so "conv\" can be appended directly.
  EXPECT_EQ(PlayerSourceFolder(), GetParentFolder(program) + "conv\\");
}

