#include "storage/filemanager.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "tests/storage/course_fixture.h"

namespace {

using vt_test::CourseFixture;

// What the stand-in objects did, and what they are told to fail.
struct World {
  std::set<std::string> failing_saves;  // full paths
  std::vector<std::string> loads;       // full paths, in order
  std::vector<std::string> saves;
};

// A stand-in for every kind: loads when its file exists, saves a marker through the atomic save.
class FakeFile : public DFileAccC {
 public:
  FakeFile(int kind, World* world) : kind_(kind), world_(world) {}
  int GetKind() const override { return kind_; }
  // The path is logged before the outcome is known, so a load that fails still shows up in
  // world.loads.
  bool Load() override {
    world_->loads.push_back(GetFileName(true));
    return Exists();
  }
  bool Save() override {
    const std::string path = GetFileName(true);
    // Logged ahead of the forced failure: saves counts attempts, not files written.
    world_->saves.push_back(path);
    if (world_->failing_saves.count(path) != 0) return false;
    return platform::fs::SaveFileAtomically(path, "saved");
  }

 private:
  int kind_;
  World* world_;
};

// Member order matters. The course comes first so that a current course exists, and the cache is
// declared after the world, so it is destroyed first, while the World its objects point to is
// still alive.
class FileManagerTest : public ::testing::Test {
 protected:
  FileManagerTest() {
    for (int kind = 1; kind <= 4; ++kind) {
      // Kinds 1 to 4 get a factory; 0 and 5 stay unregistered, which the refusal test relies on.
      cache.RegisterKind(kind, [this, kind] { return std::make_unique<FakeFile>(kind, &world); });
    }
  }
  // Builds the expected full path the way the file objects do: folder as spelled, the rest in
  // lower case.
  std::string Path(const std::string& relative) { return course.Folder() + ToLowerMb(relative); }

  CourseFixture course;
  World world;
  FFileManagerC cache;
};

TEST_F(FileManagerTest, EveryAskerGetsTheSameObject) {
  const auto page = cache.Get(kFileKindPage, "d0000001");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(cache.Get(kFileKindPage, "d0000001"), page);
  EXPECT_EQ(cache.Get(kFileKindPage, "D0000001"), page);
  // One file is one entry: an id longer than 8 characters names the same file.
  EXPECT_EQ(cache.Get(kFileKindPage, "d0000001x"), page);
  EXPECT_EQ(page->GetId(), "d0000001");
  EXPECT_EQ(page->GetFileName(true), Path("d0000001\\text.html"));
  // Three requests came after the first and none loaded again, so they were answered from the
  // cache.
  EXPECT_EQ(world.loads.size(), 1u);
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_EQ(cache.Find(kFileKindPage, "D0000001X"), page);
  // The control file of the same id is a separate entry, and Find does not find it because it was
  // never requested with Get.
  EXPECT_EQ(cache.Find(kFileKindControl, "d0000001"), nullptr);
  EXPECT_EQ(cache.FindIndex(kFileKindPage, "d0000001"), 0);
  EXPECT_EQ(cache.IndexOf(page), 0);
}

TEST_F(FileManagerTest, WrongKindOrClassGivesNullWithoutTouchingTheDisk) {
  // Rows fail for different reasons: a flow needs an f id, a control file does not take one, the
  // empty id and "common" fit neither a page nor a message, and 5 and 0 are not registered kinds.
  struct Case {
    int kind;
    const char* id;
  } cases[] = {{kFileKindFlow, "d0000001"}, {kFileKindControl, "f0000001"}, {kFileKindPage, ""},
               {kFileKindMessage, "common"}, {5, "d0000001"}, {0, "d0000001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.id);
    EXPECT_EQ(cache.Get(c.kind, c.id), nullptr);
  }
  EXPECT_TRUE(world.loads.empty());
  EXPECT_EQ(cache.GetCount(), 0);

  FFileManagerC bare;  // no kinds registered
  EXPECT_EQ(bare.Get(kFileKindPage, "d0000001"), nullptr);
}

TEST_F(FileManagerTest, FailedLoadCachesNothing) {
  // A title page's learning-control file is looked for in the title page's folder.
  EXPECT_EQ(cache.Get(kFileKindControl, "t0000001"), nullptr);
  ASSERT_EQ(world.loads.size(), 1u);
  EXPECT_EQ(world.loads[0], Path("t0000001\\frame.scn"));
  EXPECT_EQ(cache.GetCount(), 0);
  // A non-null result means a second Load has run, so loads[1] exists; the capital F arrives there
  // in lower case.
  ASSERT_NE(cache.Get(kFileKindFlow, "F0000001"), nullptr);
  EXPECT_EQ(world.loads[1], Path("f0000001.flw"));
}

TEST_F(FileManagerTest, ClosingAScreenClosesItsFilesAndKeepsOneThatFailedToSave) {
  auto control = cache.Get(kFileKindControl, "d0000001");
  auto page = cache.Get(kFileKindPage, "d0000001");
  auto message = cache.Get(kFileKindMessage, "d0000001");
  auto flow = cache.Get(kFileKindFlow, "f0000001");
  ASSERT_TRUE(control && page && message && flow);
  control->SetModified();
  page->SetModified();
  message->SetModified();
  // Save compares whole strings, so the path is taken from the object itself rather than spelled
  // out here.
  world.failing_saves.insert(page->GetFileName(true));

  // Collects the message boxes in a list, so the test can count them and read their text.
  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(cache.CloseId("D0000001"));
  EXPECT_EQ(world.saves.size(), 3u);  // a failure does not stop the others
  EXPECT_FALSE(cache.Contains(control));
  EXPECT_FALSE(cache.Contains(message));
  EXPECT_TRUE(cache.Contains(page));
  // The flag survives the failed save; without it the next close would see nothing to write and
  // drop the edits.
  EXPECT_TRUE(page->IsModified());
  // The flow has another id, so closing the screen leaves it open.
  EXPECT_TRUE(cache.Contains(flow));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find(platform::fs::ToUserPath(page->GetFileName(true))), std::string::npos);
  EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000001/kr.msg"), "saved");

  // Once the file can be written, closing succeeds and the edits reach it.
  world.failing_saves.clear();
  EXPECT_TRUE(cache.CloseId("d0000001"));
  EXPECT_FALSE(cache.Contains(page));
  EXPECT_EQ(vt_test::ReadFileBytes(course / "d0000001/text.html"), "saved");
  EXPECT_EQ(ui.boxes().size(), 1u);
}

// Of the three entries the page is saved and closed, the unmodified control file is closed without
// a write, and the flow stays because its save fails.
TEST_F(FileManagerTest, SaveAndCloseAllKeepsWhatFailedToSave) {
  auto flow = cache.Get(kFileKindFlow, "f0000001");
  auto page = cache.Get(kFileKindPage, "D0000002");
  auto control = cache.Get(kFileKindControl, "d0000001");
  flow->SetModified();
  page->SetModified();
  world.failing_saves.insert(flow->GetFileName(true));

  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(cache.SaveAndCloseAll());
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_TRUE(cache.Contains(flow));
  EXPECT_TRUE(cache.IsAnyModified());
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find(platform::fs::ToUserPath(flow->GetFileName(true))), std::string::npos);
  // The two attempts are the flow's failed one and the page's.
  EXPECT_EQ(world.saves.size(), 2u);  // the unmodified control file was not written

  // DiscardAll drops the flow although it is still modified and its save would fail again; an
  // empty cache then has nothing that can fail, so SaveAndCloseAll returns true.
  cache.DiscardAll();
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_TRUE(cache.SaveAndCloseAll());
}

TEST_F(FileManagerTest, HeldObjectsStayValidAndAreToldApartFromNewOnes) {
  // Holding old_page keeps its memory in use, so the object loaded later cannot get the same
  // address and the comparison below means something.
  auto old_page = cache.Get(kFileKindPage, "d0000001");
  EXPECT_TRUE(cache.Contains(old_page));
  EXPECT_TRUE(cache.CloseId("d0000001"));
  auto new_page = cache.Get(kFileKindPage, "d0000001");
  ASSERT_NE(new_page, nullptr);
  EXPECT_NE(new_page, old_page);
  EXPECT_FALSE(cache.Contains(old_page));
  EXPECT_TRUE(cache.Contains(new_page));
  EXPECT_EQ(old_page->GetId(), "d0000001");  // still a live object for whoever held it
  EXPECT_FALSE(cache.Contains(nullptr));
}

// Closing an id in the middle moves the entries behind it forward; every look-up, by id or by
// object, follows them, and a closed id loads afresh at the end.
TEST_F(FileManagerTest, LookUpsFollowTheEntriesAfterAClose) {
  // Keeps the five objects alive in cache order, so held[i] is the entry that had index i before
  // the close.
  std::vector<std::shared_ptr<DFileAccC>> held;
  for (const auto& [kind, id] : std::vector<std::pair<int, std::string>>{{kFileKindPage, "d0000001"},
                                                                          {kFileKindPage, "D0000002"},
                                                                          {kFileKindPage, "t0000001"},
                                                                          {kFileKindControl, "d0000001"},
                                                                          {kFileKindFlow, "f0000001"}}) {
    held.push_back(cache.Get(kind, id));
    ASSERT_NE(held.back(), nullptr) << id;
  }

  // Removes index 1, so the title page moves from 2 to 1, the control file from 3 to 2 and the
  // flow from 4 to 3.
  EXPECT_TRUE(cache.CloseId("d0000002"));
  EXPECT_EQ(cache.GetCount(), 4);
  // An index of -1 covers three cases: the closed id, a control file that was never loaded for
  // t0000001, and a kind that does not fit its id.
  const struct {
    int kind;
    const char* id;
    int index;
  } kCases[] = {
      {kFileKindPage, "d0000001", 0},    {kFileKindPage, "d0000002", -1}, {kFileKindPage, "T0000001", 1},
      {kFileKindControl, "D0000001", 2}, {kFileKindFlow, "f0000001", 3},  {kFileKindControl, "t0000001", -1},
      {kFileKindFlow, "d0000001", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(cache.FindIndex(c.kind, c.id), c.index);
  }
  EXPECT_EQ(cache.Find(kFileKindControl, "d0000001"), held[3]);
  EXPECT_EQ(cache.IndexOf(held[2]), 1);
  EXPECT_EQ(cache.IndexOf(held[4]), 3);
  EXPECT_EQ(cache.IndexOf(held[1]), -1);

  const auto reloaded = cache.Get(kFileKindPage, "d0000002");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_NE(reloaded, held[1]);
  EXPECT_EQ(cache.IndexOf(reloaded), 4);
  EXPECT_EQ(cache.Get(kFileKindPage, "d0000001"), held[0]);
  // Five loads filled the cache and one brought d0000002 back; the request for d0000001 just above
  // cost none.
  EXPECT_EQ(world.loads.size(), 6u);

  cache.DiscardAll();
  // Both look-ups must forget the entries, though held still owns the objects.
  EXPECT_EQ(cache.FindIndex(kFileKindPage, "d0000001"), -1);
  EXPECT_EQ(cache.IndexOf(held[0]), -1);
}

TEST_F(FileManagerTest, SavingOneObject) {
  EXPECT_FALSE(cache.Save(nullptr));
  // Made outside the cache. Its kind and id name a real page, yet Save reports success and writes
  // nothing, because the object is not an entry.
  auto stray = std::make_shared<FakeFile>(kFileKindPage, &world);
  stray->SetId("d0000001");
  EXPECT_TRUE(cache.Save(stray));
  EXPECT_TRUE(world.saves.empty());

  auto page = cache.Get(kFileKindPage, "d0000001");
  EXPECT_TRUE(cache.Save(page));  // written whether or not it was modified
  EXPECT_EQ(world.saves.size(), 1u);
  page->SetModified();
  EXPECT_TRUE(cache.Save(page));
  // FakeFile::Save never touches the flag, so it is the cache that clears it after a successful
  // save.
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(world.saves.size(), 2u);
}

TEST_F(FileManagerTest, SaveIdWritesOnlyTheModifiedObjectsOfThatId) {
  auto page1 = cache.Get(kFileKindPage, "d0000001");
  auto message1 = cache.Get(kFileKindMessage, "d0000001");
  auto page2 = cache.Get(kFileKindPage, "D0000002");
  page1->SetModified();
  page2->SetModified();
  EXPECT_TRUE(cache.SaveId("d0000001"));
  // The message shares the id but is unmodified, and page2 is modified but has another id, so a
  // single path is written.
  EXPECT_EQ(world.saves, (std::vector<std::string>{page1->GetFileName(true)}));
  EXPECT_TRUE(page2->IsModified());
  EXPECT_TRUE(cache.IsAnyModified());
  EXPECT_TRUE(cache.SaveAll());
  EXPECT_FALSE(cache.IsAnyModified());
  // Saving, unlike closing, leaves the entries in place.
  EXPECT_EQ(cache.GetCount(), 3);
}

// Saving a flow first brings the learning-control files of its screens into the cache; the loop
// that saves must visit those new entries too and must not trip over the grown array.
TEST_F(FileManagerTest, EntriesAddedWhileSavingAreVisited) {
  std::vector<std::string> visited_ids;
  // Registering a kind again replaces its factory, here also adding a callback that runs when a
  // modified object of that kind is saved and may itself change the cache.
  cache.RegisterKind(
      kFileKindFlow, [this] { return std::make_unique<FakeFile>(kFileKindFlow, &world); },
      [&](FFileManagerC& c, DFileAccC& flow) {
        visited_ids.push_back(flow.GetId());
        for (const char* screen : {"d0000001", "D0000002"}) c.Get(kFileKindPage, screen);
        // One of them arrives modified: it must be saved as well.
        c.Find(kFileKindPage, "d0000002")->SetModified();
      });
  auto flow = cache.Get(kFileKindFlow, "f0000001");
  flow->SetModified();
  EXPECT_TRUE(cache.SaveAll());
  EXPECT_EQ(visited_ids, (std::vector<std::string>{"f0000001"}));
  EXPECT_EQ(cache.GetCount(), 3);
  // The flow sits at index 0 and its callback appends d0000001 and d0000002 at 1 and 2. The loop
  // goes on to both, skips the unmodified first page and writes the second.
  EXPECT_EQ(world.saves, (std::vector<std::string>{Path("f0000001.flw"), Path("d0000002\\text.html")}));
  EXPECT_FALSE(cache.IsAnyModified());
}

TEST(FileManagerIds, IdClasses) {
  // Blanks around an id are ignored, and an S with digits is skipped before the rest is judged:
  // S3d0000001 counts as d0000001 and gives 2, S12f1 as f1 and gives 5, while S12 leaves nothing
  // and gives 7. A leading d is enough for class 2 (dx), but t and e need a digit after them, so
  // tx gives 7.
  struct Case {
    const char* id;
    int id_class;
  } cases[] = {
      {"d0000001", 2}, {"D0000001", 2}, {"TITLE", 2},    {"title", 2},       {"t0000012", 2},      {"e0000012", 2},
      {"dx", 2},       {"f0000001", 5}, {" f0000001 ", 5}, {"C0000003", 6},  {"common", 6},        {"S3d0000001", 2},
      {"S12", 7},      {"S", 7},        {"", 7},         {"   ", 7},         {"x0000001", 7},      {"tx", 7},
      {"e", 7},        {"S12f1", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(FFileManagerC::GetIdClass(c.id), c.id_class);
  }
}

TEST(FileManagerIds, PageIdTests) {
  // A screen id is d and exactly seven digits in either case: d000001 is too short, d00000012 too
  // long and dA000001 has a letter. This is stricter than GetIdClass, which accepts dx.
  struct Case {
    const char* id;
    bool screen, title, ending, s_prefix;
  } cases[] = {
      {"d0000001", true, false, false, false},  {"D1234567", true, false, false, false},
      {"d000001", false, false, false, false},  {"d00000012", false, false, false, false},
      {"dA000001", false, false, false, false}, {"Title", false, true, false, false},
      {"T5", false, true, false, false},        {"e9", false, false, true, false},
      {"s01d0000001", false, false, false, true}, {" S1 ", false, false, false, true},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(FFileManagerC::IsScreenId(c.id), c.screen);
    EXPECT_EQ(FFileManagerC::IsTitlePageId(c.id), c.title);
    EXPECT_EQ(FFileManagerC::IsEndingPageId(c.id), c.ending);
    EXPECT_EQ(FFileManagerC::IsSPrefixId(c.id), c.s_prefix);
  }
  // The letter alone is not enough, a digit must follow; the letter itself matches in either case.
  EXPECT_FALSE(FFileManagerC::HasLetterDigitPrefix("d", 'd'));
  EXPECT_TRUE(FFileManagerC::HasLetterDigitPrefix("X9", 'x'));
  // The flag picks the first letter, t for true and e for false, and the digits are kept. An id
  // that does not start with f gives an empty string.
  EXPECT_EQ(FFileManagerC::MakeSpecialPageId("f0000012", true), "t0000012");
  EXPECT_EQ(FFileManagerC::MakeSpecialPageId("F0000012", false), "e0000012");
  EXPECT_EQ(FFileManagerC::MakeSpecialPageId("d0000012", true), "");
  EXPECT_EQ(FFileManagerC::NormalizeId("D0000001XYZ"), "d0000001");
}

TEST(FileManagerIds, PageExists) {
  CourseFixture course;
  // An empty first argument means the current course, which is why the same call fails at the end
  // once no course is open.
  EXPECT_TRUE(FFileManagerC::PageExists("", "d0000001"));
  EXPECT_TRUE(FFileManagerC::PageExists("", "t0000001"));
  EXPECT_FALSE(FFileManagerC::PageExists("", "d0000009"));
  EXPECT_FALSE(FFileManagerC::PageExists("", "common"));  // a folder without a page
  EXPECT_FALSE(FFileManagerC::PageExists("", ""));
  // Another course, named by its course.cap.
  CourseFixture other(false);
  EXPECT_TRUE(FFileManagerC::PageExists(other.Cap(), "d0000001"));
  GetMaterialMan().SetCourseFolder("");
  EXPECT_FALSE(FFileManagerC::PageExists("", "d0000001"));
}

}  // namespace
