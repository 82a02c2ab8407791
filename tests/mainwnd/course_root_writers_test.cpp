// The writers of the program that write inside an open course (and the screen printing, which writes
// into the folder the user chose), each against a course whose folder it writes into is a link: a
// link out leaves everything outside as it was and the user gets one message naming the link; a
// link that stays inside works as a plain folder. The course is opened as the course session opens
// it, so the course's root is the one the program registers, not one of the test's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "mainwnd/scnprintrun.h"
#include "markup/screenfiles/krmobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "storage/zipmanager.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;

// Where a writer writes: below the open course, or below the folder the user chose for the pages.
enum class Base { kCourse, kPrintFolder };

// A course (a copy of the storage tests' small course) in "courses/c0000001", a folder for printed
// pages "print" with a title folder "title", a picture to paste, and an "outside" folder.
struct Place {
  vt_test::TempDir dir;
  sfs::path course = dir / "courses" / "c0000001";
  sfs::path print = dir / "print";
  sfs::path outside = dir / "outside";

  Place() {
    sfs::create_directories(course.parent_path());
    sfs::copy(sfs::path(VT_SOURCE_DIR) / "tests/storage/data/course1", course, sfs::copy_options::recursive);
    vt_test::WriteFileBytes(print / "title" / "p0009.emf", "earlier page");
    vt_test::WriteFileBytes(dir / "picture.png", "png");
    sfs::create_directories(outside);
  }
  sfs::path BaseOf(Base base) const { return base == Base::kCourse ? course : print; }
  std::string Course(const std::string& name) const { return InternalPath(course) + "\\" + name; }

  // Replaces `folder` below the base by a link: out (its content moved outside), or to a folder
  // beside it inside (relative). Returns the link's path as the user sees it.
  std::string Link(Base base, const std::string& folder, bool out) {
    const sfs::path at = BaseOf(base) / folder;
    const sfs::path target = out ? outside / folder : at.parent_path() / ("inside_" + folder);
    sfs::create_directories(target.parent_path());
    sfs::rename(at, target);
    if (out) {
      sfs::create_directory_symlink(target, at);
    } else {
      sfs::create_directory_symlink(target.filename(), at);
    }
    return platform::fs::ToUserPath(InternalPath(at));
  }
};

// Saves the cached object of the kind for the id, changed, as the course's save does, and closes it
// (a failed save is reported then, once).
bool SaveCachedObject(int kind, const std::string& id) {
  std::shared_ptr<DFileAccC> object = GetFileManager().Get(kind, id);
  if (!object) return false;
  if (kind == kFileKindMessage) std::dynamic_pointer_cast<DKrmObjC>(object)->AddMessage(Sjis("変更"));
  object->SetModified();
  return GetFileManager().SaveAndCloseAll();
}

}  // namespace

TEST(CourseRootWriters, NoWriterWritesThroughALinkOutOfTheCourseAndLinksInsideWork) {
  struct Row {
    const char* name;
    Base base;
    const char* folder;  // the folder the writer writes into, replaced by a link
    std::function<bool(Place&)> write;
    // A save that puts a whole new file in the link's place: a link out is replaced, never written
    // through, and the save goes on without a message.
    bool replaces_link = false;
  };
  const Row rows[] = {
      {"screen page save", Base::kCourse, "d0000001", [](Place&) { return SaveCachedObject(kFileKindPage, "d0000001"); }},
      {"learning-control file save", Base::kCourse, "d0000001",
       [](Place&) { return SaveCachedObject(kFileKindControl, "d0000001"); }},
      {"message file save", Base::kCourse, "d0000001",
       [](Place&) { return SaveCachedObject(kFileKindMessage, "d0000001"); }},
      {"start screen page save", Base::kCourse, "t0000001",
       [](Place&) { return SaveCachedObject(kFileKindPage, "t0000001"); }},
      {"picture pasted into the screen", Base::kCourse, "d0000001",
       [](Place& p) { return CopyFileSafe(InternalPath(p.dir / "picture.png"), p.Course("d0000001\\obj00099.png")); }},
      {"picture pasted into the common folder", Base::kCourse, "common",
       [](Place& p) { return CopyFileSafe(InternalPath(p.dir / "picture.png"), p.Course("common\\picture.png")); }},
      // The flow files and course.cap lie in the course folder itself: the link stands for the file.
      {"flow file save through the file cache", Base::kCourse, "f0000001.flw",
       [](Place&) { return SaveCachedObject(kFileKindFlow, "f0000001"); }, true},
      {"course.cap write", Base::kCourse, "course.cap",
       [](Place&) { return GetAppEnv().WriteCapString("COMMON", "TITLE", Sjis("変更")); }, true},
      {"screen printing's page files", Base::kPrintFolder, "title",
       [](Place& p) {
         ScnMetafileOutput output(InternalPath(p.print / "title") + "\\", 80, 60, 1024, 768);
         const bool printed = output.StartDocument("job") && output.BeginPage() != nullptr && output.EndPage();
         // As the print dialog tells a failed run.
         if (!printed) {
           platform::ui::CurrentMessageUi().ShowBox("Veltrin", Sjis("印刷に失敗しました。") + LinkOutsideNote(output.Failure()),
                                                    platform::ui::MB_OK, nullptr);
         }
         return printed;
       }},
  };
  vt_test::SettingsSandbox settings({});
  // Also as on a kernel without the resolution beneath a folder.
  for (const bool fallback : {false, true}) {
    platform::fs::testing::ForceRootFallback(fallback);
    for (const bool out : {true, false}) {
      for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (out ? ", link out" : ", link inside") + (fallback ? ", fallback" : ""));
        Place place;
        const std::string link = place.Link(row.base, row.folder, out);
        GetFileManager().DiscardAll();
        ASSERT_TRUE(GetAppEnv().OpenCourseFolder(InternalPath(place.course / "course.cap")));
        platform::ui::ScopedRecordingUi ui;
        const vt_test::TreeSnapshot outside = vt_test::SnapshotTree(place.outside);
        const vt_test::TreeSnapshot inside = vt_test::SnapshotTree(place.BaseOf(row.base));
        const bool written = row.write(place);
        GetFileManager().DiscardAll();
        GetAppEnv().OpenCourseFolder("");
        if (out && row.replaces_link) {
          EXPECT_TRUE(written);
          EXPECT_EQ(vt_test::SnapshotTree(place.outside), outside);
          EXPECT_TRUE(ui.boxes().empty());
          EXPECT_TRUE(sfs::is_regular_file(sfs::symlink_status(place.BaseOf(row.base) / row.folder)));
        } else if (out) {
          EXPECT_FALSE(written);
          EXPECT_EQ(vt_test::SnapshotTree(place.outside), outside);
          ASSERT_EQ(ui.boxes().size(), 1u);
          const std::string& text = ui.boxes()[0].text;
          EXPECT_TRUE(text.ends_with("\n" + link)) << platform::text::ToUtf8Lossy(text);
          EXPECT_NE(text.find(Sjis("外を指すリンク")), std::string::npos) << platform::text::ToUtf8Lossy(text);
        } else {
          EXPECT_TRUE(written);
          EXPECT_TRUE(ui.boxes().empty());
          EXPECT_NE(vt_test::SnapshotTree(place.BaseOf(row.base)), inside);
        }
      }
    }
  }
  platform::fs::testing::ForceRootFallback(false);
}

// An expansion whose target holds, where an entry goes, a link out of the target: the link is
// replaced by what the archive holds and nothing outside changes; the course packed before is
// whole in the target.
TEST(CourseRootWriters, AnExpansionNeverWritesThroughALinkInItsTarget) {
  vt_test::SettingsSandbox settings({});
  platform::ui::ScopedRecordingUi ui;
  Place place;
  const std::string archive = InternalPath(place.dir / "course.zip");
  {
    ZipManagerC packer;
    ASSERT_TRUE(packer.CompressFolder({InternalPath(place.course)}, archive));
  }
  const sfs::path target = place.dir / "expanded";
  sfs::create_directories(target / "c0000001");
  vt_test::WriteFileBytes(place.outside / "d0000001" / "text.html", "outside page");
  sfs::create_directory_symlink(place.outside / "d0000001", target / "c0000001" / "d0000001");
  const vt_test::TreeSnapshot outside = vt_test::SnapshotTree(place.outside);
  ZipManagerC expander;
  EXPECT_TRUE(expander.ExtractAll(archive, InternalPath(target), ""));
  EXPECT_EQ(vt_test::SnapshotTree(place.outside), outside);
  EXPECT_FALSE(sfs::is_symlink(target / "c0000001" / "d0000001"));
  EXPECT_EQ(vt_test::ReadFileBytes(target / "c0000001" / "d0000001" / "text.html"),
            vt_test::ReadFileBytes(place.course / "d0000001" / "text.html"));
}
