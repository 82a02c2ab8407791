/*
 * Checks the clean-up of a screen's folder against the list of files its page refers to. Planning
 * is tested first on plain name lists, giving deletions and renames, and then the full clean-up
 * runs on temporary folders, where a second pass deals with the .ils drawings. A large part guards
 * the precondition that the folder really lies in the course, with links that lead elsewhere. The
 * last test covers the references that point to other folders of the course.
 */
#include "storage/screenfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace {

using vt_test::InternalPath;

TEST(ScreenFolder, PlanKeepsWhatThePageNeeds) {
  // Names are compared without regard to case, and a kept file takes the spelling of its
  // reference. obj00002.wmf stays because obj00002.PNG is referenced, while obj00003.EMF has no
  // such picture and goes. A reference to ../common/a does not protect a file named a in this
  // folder.
  const struct {
    const char* name;
    StringList files;
    StringList referenced;
    bool keep_guidance;
    StringList deletions;
    std::vector<std::pair<std::string, std::string>> renames;
  } cases[] = {
      {"own files stay in any case",
       {"TEXT.HTML", "frame.scn", "Kr.Msg", "guidance.txt"}, {}, true, {}, {}},
      {"guidance goes when not protected", {"guidance.txt", "GUIDANCE.TXT"}, {}, false,
       {"guidance.txt", "GUIDANCE.TXT"}, {}},
      {"case of a referenced name is fixed", {"obj00001.PNG", "obj00002.png"},
       {"obj00001.png", "obj00002.png"}, true, {}, {{"obj00001.PNG", "obj00001.png"}}},
      {"metafile kept while its picture is referenced", {"obj00002.wmf", "obj00002.png", "obj00003.EMF"},
       {"obj00002.PNG"}, true, {"obj00003.EMF"}, {{"obj00002.png", "obj00002.PNG"}}},
      {"referenced metafile stays", {"obj00004.wmf"}, {"obj00004.wmf"}, true, {}, {}},
      {"drawings are left to their own pass", {"obj00003.ils", "x.ILS"}, {}, true, {}, {}},
      {"unreferenced files go", {"obj00005.gif", "old.bak", "a"}, {"../common/a"}, true,
       {"obj00005.gif", "old.bak", "a"}, {}},
      {"exact spelling wins over a case variant", {"a.png", "A.PNG"}, {"A.PNG", "a.png"}, true, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFolderPlan plan;
    // Left over on purpose: the planner must reset the plan, not add to it.
    plan.deletions = {"stale"};
    PlanScreenFolderCleanup(c.files, c.referenced, c.keep_guidance, plan);
    EXPECT_EQ(plan.deletions, c.deletions);
    std::vector<std::pair<std::string, std::string>> renames;
    // Flattened to pairs of old and new name so that a whole list can be compared at once.
    for (const RENAME_ITEM& r : plan.renames) renames.emplace_back(r.found, r.referenced);
    EXPECT_EQ(renames, c.renames);
  }
}

// Sorted because a directory iterator promises no order. Subfolders are listed too, but not what
// is in them.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ScreenFolder, CleaningAFixtureFolder) {
  vt_test::TempDir dir;
  const std::filesystem::path screen = dir / "d0000001";
  std::filesystem::create_directories(screen / "sub");
  for (const char* name : {"text.html", "frame.scn", "kr.msg", "guidance.txt", "obj00001.PNG", "obj00002.wmf",
                           "obj00002.png", "obj00003.ils", "obj00004.ils", "obj00004.png", "obj00005.gif",
                           "obj00006.emf", "obj00007.ils", "obj00007.bak", "sub/keep.png"}) {
    // Each file holds its own name, so its contents later show which file it started as.
    std::ofstream(screen / name) << name;
  }
  const StringList referenced = {"obj00001.png", "obj00002.png", "obj00004.png", "../common/pic.gif"};
  // With false for the guidance file, guidance.txt goes, as do the unreferenced obj00005.gif and
  // obj00006.emf. obj00003.ils has no sibling and is dropped, while obj00004.ils stays beside its
  // picture.
  CleanScreenFolderFiles(InternalPath(screen) + "\\", InternalPath(dir.path()) + "\\", referenced, false);
  // obj00007.ils loses its only sibling in the first pass, so the drawing pass drops it too.
  EXPECT_EQ(FolderNames(screen), (std::vector<std::string>{"frame.scn", "kr.msg", "obj00001.png", "obj00002.png",
                                                           "obj00002.wmf", "obj00004.ils", "obj00004.png", "sub",
                                                           "text.html"}));
  // The old name inside proves a rename: the file was not deleted and made anew.
  EXPECT_EQ(vt_test::ReadFileBytes(screen / "obj00001.png"), "obj00001.PNG");
  // Nothing refers to this file, yet it stays, because the clean-up does not go into subfolders.
  EXPECT_TRUE(std::filesystem::exists(screen / "sub" / "keep.png"));
}

TEST(ScreenFolder, MissingFolderChangesNothing) {
  vt_test::TempDir dir;
  CleanScreenFolderFiles(InternalPath(dir / "d0000009") + "\\", InternalPath(dir.path()) + "\\", {}, true);
  // The missing folder is not created either.
  EXPECT_TRUE(FolderNames(dir.path()).empty());
}

// A screen folder that does not lie in the course itself holds files that are not the screen's:
// none of them is deleted or renamed. A course reached through a link is still cleaned.
TEST(ScreenFolder, FoldersThatLeadOutOfTheCourseAreLeftAlone) {
  namespace stdfs = std::filesystem;
  // One layout of folders and links; cleaned says whether the clean-up may act on it.
  struct Row {
    const char* name;
    // Makes the screen folder "course/d0000001" (or names another one) and returns the folder
    // whose files the clean-up would touch.
    std::function<stdfs::path(const stdfs::path& root, std::string& screen, std::string& course)> make;
    bool cleaned;
  };
  // Folders are passed with a closing backslash, as the clean-up receives them elsewhere in these
  // tests.
  const auto internal = [](const stdfs::path& p) { return InternalPath(p) + "\\"; };
  const Row rows[] = {
      {"a folder of the course",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course" / "d0000001");
         screen = internal(root / "course" / "d0000001");
         course = internal(root / "course");
         return root / "course" / "d0000001";
       },
       true},
      {"a folder of a course reached through a link",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "real" / "d0000001");
         stdfs::create_directory_symlink(root / "real", root / "course");
         screen = internal(root / "course" / "d0000001");
         course = internal(root / "course");
         // The real location is returned, so the files are planted and checked without going
         // through the link.
         return root / "real" / "d0000001";
       },
       true},
      {"a link to a folder outside",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course");
         stdfs::create_directories(root / "outside");
         stdfs::create_directory_symlink(root / "outside", root / "course" / "d0000001");
         screen = internal(root / "course" / "d0000001");
         course = internal(root / "course");
         return root / "outside";
       },
       false},
      {"a relative link out of the course",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course");
         stdfs::create_directories(root / "outside");
         // A relative target is resolved from the folder that holds the link, so from course this
         // reaches the outside folder next to it.
         stdfs::create_directory_symlink("../outside", root / "course" / "d0000001");
         screen = internal(root / "course" / "d0000001");
         course = internal(root / "course");
         return root / "outside";
       },
       false},
      {"a link to another screen folder",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course" / "d0000002");
         // The target lies in the course but belongs to another screen; following the link would
         // judge d0000002's files by the references of d0000001.
         stdfs::create_directory_symlink("d0000002", root / "course" / "d0000001");
         screen = internal(root / "course" / "d0000001");
         course = internal(root / "course");
         return root / "course" / "d0000002";
       },
       false},
      {"a link to the course folder",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course");
         // The dot resolves to the course folder, where course.cap and the flow files would count
         // as unreferenced.
         stdfs::create_directory_symlink(".", root / "course" / "d0000001");
         screen = internal(root / "course" / "d0000001");
         course = internal(root / "course");
         return root / "course";
       },
       false},
      {"the course folder itself",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course");
         // No link is involved here: the screen folder must lie below the course and not be the
         // course itself.
         screen = internal(root / "course");
         course = internal(root / "course");
         return root / "course";
       },
       false},
      {"a folder below a linked folder that leads out",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course");
         stdfs::create_directories(root / "outside" / "d0000001");
         // The link is in the middle of the path and d0000001 is an ordinary folder, so looking at
         // the last part alone would miss it.
         stdfs::create_directory_symlink(root / "outside", root / "course" / "common");
         screen = internal(root / "course" / "common" / "d0000001");
         course = internal(root / "course");
         return root / "outside" / "d0000001";
       },
       false},
      {"no course",
       [&](const stdfs::path& root, std::string& screen, std::string& course) {
         stdfs::create_directories(root / "course" / "d0000001");
         screen = internal(root / "course" / "d0000001");
         // Without a course there is nothing to measure the folder against, so it is left alone.
         course.clear();
         return root / "course" / "d0000001";
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    std::string screen, course;
    const stdfs::path touched = row.make(dir.path(), screen, course);
    // Each file would be deleted or renamed by a clean-up that ran: Pic.PNG matches the reference
    // in another case, the others are unreferenced, and old.ils has no sibling.
    for (const char* name : {"course.cap", "f0000001.flw", "stray.txt", "Pic.PNG", "old.ils"}) {
      std::ofstream(touched / name) << name;
    }
    const std::vector<std::string> before = FolderNames(touched);
    CleanScreenFolderFiles(screen, course, {"pic.png"}, false);
    if (row.cleaned) {
      // One name is left, the picture in the spelling of its reference.
      EXPECT_EQ(FolderNames(touched), (std::vector<std::string>{"pic.png"}));
    } else {
      // An equal list rules out deletions and also the renaming of Pic.PNG.
      EXPECT_EQ(FolderNames(touched), before);
      EXPECT_EQ(vt_test::ReadFileBytes(touched / "stray.txt"), "stray.txt");
    }
  }
}

TEST(ScreenFolder, OtherFolderReferences) {
  // A reference counts when it goes up exactly one level and then into a folder. ../../other/x.png
  // climbs too far, ../top.gif names no folder, and common/a.png does not go up at all. Accepted
  // ones lose the leading dots and come out in lower case with backslashes, so ../common/Pic.GIF
  // becomes common\pic.gif.
  const StringList referenced = {"../common/Pic.GIF", "..\\d0000002\\obj00001.png", "../../other/x.png",
                                 "../top.gif",         "obj00001.png",              "common/a.png",
                                 "..\\..\\y\\z.png",   "../sub/dir/b.png"};
  // Filled beforehand to show that results are added after what the list already holds, unlike the
  // plan above.
  StringList out = {"kept"};
  ListOtherFolderReferences(referenced, out);
  EXPECT_EQ(out, (StringList{"kept", "common\\pic.gif", "d0000002\\obj00001.png", "sub\\dir\\b.png"}));
}

}  // namespace
