#include "flow/wmfimport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "core/progress.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

using platform::text::Sjis;
using vt_test::CourseFixture;
using vt_test::InternalPath;

// Every call the import makes on the progress window, in order.
class RecordingProgress : public ProgressWindowI {
 public:
  RecordingProgress() : previous_(SetProgressWindow(this)) {}
  ~RecordingProgress() override { SetProgressWindow(previous_); }
  void Begin(int range, const std::string& text) override {
    calls.push_back("begin " + std::to_string(range) + " " + text);
  }
  void Step() override { calls.push_back("step"); }
  void End() override { calls.push_back("end"); }
  void SetText(const std::string& text) override { calls.push_back("text " + text); }
  void SetTitle(const std::string& title) override { calls.push_back("title " + title); }
  void SetPercent(int percent) override { calls.push_back("percent " + std::to_string(percent)); }
  void SetBand(int lower, int upper, int steps) override {
    calls.push_back("band " + std::to_string(lower) + " " + std::to_string(upper) + " " + std::to_string(steps));
  }
  void StepInBand(int count) override { calls.push_back("band step " + std::to_string(count)); }

  std::vector<std::string> calls;

 private:
  ProgressWindowI* previous_;
};

// A screen item of the saved flow: the page id and the title.
struct ImportedScreen {
  std::string id;
  std::string title;
};

class WmfImportTest : public ::testing::Test {
 protected:
  WmfImportTest() {
    RegisterFlowFileKind(cache);
    RegisterScreenFileKinds(cache);
    EXPECT_TRUE(CreateFlowFile("f0000020"));
    flow_before = vt_test::ReadFileBytes(course / "f0000020.flw");
  }

  // A folder of the test holding copies of the named metafiles of tests/flow/data/metafiles.
  std::string MetafileFolder(std::initializer_list<const char*> names) {
    const std::filesystem::path folder = dir / "meta";
    std::filesystem::create_directories(folder);
    for (const char* name : names) {
      std::filesystem::copy_file(vt_test::DataFile("metafiles") / name, folder / name);
    }
    return InternalPath(folder);
  }

  // The members of the saved flow's main line, as kinds, and its screens.
  std::vector<int> SavedMainLine(std::vector<ImportedScreen>* screens = nullptr) const {
    DFlwObjC flow;
    flow.SetId("f0000020");
    EXPECT_TRUE(flow.Load());
    FlowIdList members;
    flow.LineMan().GetMembers(flow.LineMan().GetLineIdAt(0), members);
    std::vector<int> kinds;
    for (std::uint32_t item : members) {
      kinds.push_back(flow.DataMan().GetItemKind(item));
      if (screens != nullptr && kinds.back() == 2) {
        const DDSuperC* screen = flow.DataMan().GetItem(item);
        screens->push_back(ImportedScreen{screen->GetName(), screen->GetTitle()});
      }
    }
    return kinds;
  }

  std::string Template() const { return InternalPath(course / "d0000001" / "frame.scn"); }

  CourseFixture course;
  vt_test::TempDir dir;
  platform::ui::ScopedRecordingUi ui;
  FFileManagerC cache;
  std::string flow_before;
};

TEST_F(WmfImportTest, EmfFilesBecomeScreensInTheFlow) {
  const std::string folder = MetafileFolder({"a.emf", "b.wmf", "a10.emf"});
  RecordingProgress progress;
  ASSERT_TRUE(ImportWmfScreens(cache, "f0000020", folder + "\\", 'S', Template()));

  EXPECT_EQ(progress.calls, (std::vector<std::string>{
                                "begin 1024 " + Sjis("wmfファイル一覧を取得中..."),
                                "title " + Sjis("WMF画面群の作成"),
                                "percent 8",
                                "band 8 96 2",
                                "text S01" + Sjis(" を処理中..."),
                                "band step 1",
                                "text S02" + Sjis(" を処理中..."),
                                "band step 1",
                                "text " + Sjis("flw ファイルを更新中..."),
                                "percent 100",
                                "end",
                            }));

  std::vector<ImportedScreen> screens;
  EXPECT_EQ(SavedMainLine(&screens), (std::vector<int>{0, 2, 2, 1}));
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].title, "S01");
  EXPECT_EQ(screens[1].title, "S02");
  EXPECT_NE(screens[0].id, screens[1].id);

  // The shorter name first; the WMF is left out because the folder has EMF files.
  // The course's 640 x 480 screen leaves 630 x 396 for the picture: a smaller picture is drawn
  // into all of it, a larger one shrunk to fit with its aspect kept (800 x 200 becomes 630 x 158).
  const struct {
    const char* source;
    int height;
  } expected[] = {{"a.emf", 396}, {"a10.emf", 158}};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE(expected[i].source);
    const std::filesystem::path screen = course / screens[i].id;
    EXPECT_EQ(vt_test::ReadFileBytes(screen / "obj00001.emf"),
              vt_test::ReadFileBytes(vt_test::DataFile("metafiles") / expected[i].source));
    EXPECT_EQ(vt_test::ReadFileBytes(screen / "frame.scn"), vt_test::ReadFileBytes(course / "d0000001" / "frame.scn"));
    EXPECT_FALSE(std::filesystem::exists(screen / "obj00001.wmf"));

    DHtmlObjC page;
    page.SetId(screens[i].id);
    ASSERT_TRUE(page.Load());
    EXPECT_EQ(page.GetTitle(), screens[i].title);
    EXPECT_NE(page.FindMarkedDiv(), nullptr) << "the skeleton's answer button stays";
    TAG_NODE* form = page.FindAnswerForm(page.GetBodyNode());
    ASSERT_NE(form, nullptr);
    MLManagerC* ml = page.GetML();
    EXPECT_EQ(ml->GetAttribute(form, "onSubmit"), "return decisionAnswer(0)");
    ASSERT_EQ(form->children.size(), 1u);
    TAG_NODE* div = form->children.front().get();
    int quoted = -1;
    EXPECT_EQ(ml->GetAttribute(div, "ID", nullptr, &quoted), "obj00001wmf");
    EXPECT_EQ(quoted, 0);
    EXPECT_EQ(page.GetStyle(div, "position"), "absolute");
    ASSERT_EQ(div->children.size(), 1u);
    TAG_NODE* img = div->children.front().get();
    EXPECT_EQ(ml->GetAttribute(img, "SRC", nullptr, &quoted), "obj00001.png");
    EXPECT_EQ(quoted, 0);
    EXPECT_EQ(ml->GetAttribute(img, "ORG", nullptr, &quoted), expected[i].source);
    EXPECT_EQ(quoted, 0);
    EXPECT_EQ(ml->GetAttribute(img, "WIDTH"), "630px");
    EXPECT_EQ(ml->GetAttribute(img, "HEIGHT"), std::to_string(expected[i].height) + "px");
    EXPECT_EQ(ml->GetAttribute(img, "border"), "0");
    EXPECT_EQ(page.GetStyle(img, "filter").rfind("Chroma(color=#", 0), 0u);

    // The page states the size of the picture it shows.
    const std::string png = vt_test::ReadFileBytes(screen / "obj00001.png");
    ASSERT_GT(png.size(), 24u);
    const auto be32 = [&](std::size_t at) {
      return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(ml->GetAttribute(img, "WIDTH"), std::to_string(be32(16)) + "px");
    EXPECT_EQ(ml->GetAttribute(img, "HEIGHT"), std::to_string(be32(20)) + "px");
  }
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(WmfImportTest, WmfFilesWhenThereIsNoEmfAndTheTitleLetter) {
  const std::string folder = MetafileFolder({"b.wmf"});
  const struct {
    char letter;
    const char* title;
  } cases[] = {{'q', "q01"}, {'Z', "Z01"}, {'?', "S01"}, {'1', "S01"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    ASSERT_TRUE(ImportWmfScreens(cache, "f0000020", folder, c.letter, Template()));
  }
  std::vector<ImportedScreen> screens;
  EXPECT_EQ(SavedMainLine(&screens), (std::vector<int>{0, 2, 2, 2, 2, 1}));
  ASSERT_EQ(screens.size(), std::size(cases));
  for (std::size_t i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(screens[i].title, cases[i].title);
    EXPECT_TRUE(std::filesystem::exists(course / screens[i].id / "obj00001.wmf"));
    EXPECT_TRUE(std::filesystem::exists(course / screens[i].id / "obj00001.png"));
  }
}

TEST_F(WmfImportTest, NothingToImportLeavesTheFlowAlone) {
  const std::string empty = MetafileFolder({});
  {
    RecordingProgress progress;
    EXPECT_FALSE(ImportWmfScreens(cache, "f0000020", empty, 'S', Template()));
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"begin 1024 " + Sjis("wmfファイル一覧を取得中..."),
                                                        "title " + Sjis("WMF画面群の作成"), "end"}));
  }
  RecordingProgress progress;
  EXPECT_FALSE(ImportWmfScreens(cache, "", empty, 'S', Template()));
  EXPECT_FALSE(ImportWmfScreens(cache, "f0000020", "", 'S', Template()));
  EXPECT_FALSE(ImportWmfScreens(cache, "f0000077", empty, 'S', Template()));
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_EQ(vt_test::ReadFileBytes(course / "f0000020.flw"), flow_before);
}

// Without a template of its own the import takes the program folder's "frame.scn", from the user's
// program overlay when it has one (the build's program folder has none).
TEST_F(WmfImportTest, TheProgramFoldersControlFileComesFromTheOverlayFirst) {
  const std::string folder = MetafileFolder({"b.wmf"});
  vt_test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").string());
  ASSERT_FALSE(std::filesystem::exists(dir / "cfg" / "yelvo" / "bin" / "frame.scn"));
  EXPECT_FALSE(ImportWmfScreens(cache, "f0000020", folder, 'S', "")) << "neither has one";
  const std::string overlay_scn = vt_test::ReadFileBytes(course / "d0000001" / "frame.scn");
  vt_test::WriteFileBytes(dir / "cfg" / "yelvo" / "bin" / "frame.scn", overlay_scn);
  ASSERT_TRUE(ImportWmfScreens(cache, "f0000020", folder, 'S', ""));
  std::vector<ImportedScreen> screens;
  EXPECT_EQ(SavedMainLine(&screens), (std::vector<int>{0, 2, 1}));
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(vt_test::ReadFileBytes(course / screens[0].id / "frame.scn"), overlay_scn);
}

// The "frame.scn" the build puts into the program folder is what the look-up finds there when the
// user's overlay has none, and the import gives every new screen a copy of it: a plain screen.
TEST_F(WmfImportTest, TheInstalledControlFileIsFoundAndCopied) {
  const char* bin = std::getenv("VT_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  vt_test::ScopedEnv config("XDG_CONFIG_HOME", (dir / "cfg").string());
  const std::filesystem::path installed = std::filesystem::path(bin) / "frame.scn";
  const std::string found = platform::fs::ProgramDataFile("frame.scn", InternalPath(bin));
  ASSERT_EQ(found, InternalPath(installed));
  ASSERT_TRUE(ImportWmfScreens(cache, "f0000020", MetafileFolder({"b.wmf"}), 'S', found));
  std::vector<ImportedScreen> screens;
  SavedMainLine(&screens);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(vt_test::ReadFileBytes(course / screens[0].id / "frame.scn"), vt_test::ReadFileBytes(installed));
  DScnObjC scn;
  scn.SetFullPath(InternalPath(course / screens[0].id / "frame.scn"));
  ASSERT_TRUE(scn.Load());
  SCN_HEAD_INFO head;
  scn.GetHeadInfo(head);
  EXPECT_EQ(head.status, '1');
  EXPECT_FALSE(scn.HasAnswers());
}

// A screen that cannot be made ends the import: what was made stays on disk, the flow gets none
// of it and the progress window closes.
TEST_F(WmfImportTest, FailedScreenStopsTheImportBeforeTheFlowChanges) {
  const std::string folder = MetafileFolder({"a.emf", "a10.emf"});
  RecordingProgress progress;
  EXPECT_FALSE(ImportWmfScreens(cache, "f0000020", folder, 'S', InternalPath(dir / "missing.scn")));
  EXPECT_EQ(progress.calls.back(), "end");
  EXPECT_EQ(vt_test::ReadFileBytes(course / "f0000020.flw"), flow_before);
  EXPECT_FALSE(cache.Find(kFileKindFlow, "f0000020")->IsModified());
  EXPECT_EQ(SavedMainLine(), (std::vector<int>{0, 1}));
}

// Metafiles as LibreOffice writes them (tests/flow/data/libreoffice_*: its EMF, whose header counts
// one record short, and its WMF, whose Japanese text is in GB2312 bytes) become screens with their
// pictures, and nothing is reported.
TEST_F(WmfImportTest, LibreOfficeMetafilesBecomeScreens) {
  for (const char* source : {"libreoffice_emf", "libreoffice_wmf"}) {
    SCOPED_TRACE(source);
    const std::filesystem::path folder = dir / source;
    std::filesystem::copy(vt_test::DataFile(source), folder);
    std::vector<ImportedScreen> before;
    SavedMainLine(&before);
    ASSERT_TRUE(ImportWmfScreens(cache, "f0000020", InternalPath(folder), 'S', Template()));
    std::vector<ImportedScreen> screens;
    SavedMainLine(&screens);
    ASSERT_EQ(screens.size(), before.size() + 1);
    const std::string png = vt_test::ReadFileBytes(course / screens.back().id / "obj00001.png");
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
  }
  EXPECT_TRUE(ui.boxes().empty());
}

// A metafile that cannot be drawn ends the import with the message every import of a metafile
// gives, naming the file, instead of a quiet false.
TEST_F(WmfImportTest, AnUndrawableMetafileIsReportedByName) {
  const std::filesystem::path folder = dir / "bad";
  std::filesystem::create_directories(folder);
  // A placeable header and nothing a metafile needs after it.
  vt_test::WriteFileBytes(folder / "s1.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\x01'));
  EXPECT_FALSE(ImportWmfScreens(cache, "f0000020", InternalPath(folder), 'S', Template()));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text,
            Sjis("メタファイルを描画できません。壊れているか、読めない形式です。\n") + InternalPath(folder / "s1.wmf"));
  EXPECT_EQ(vt_test::ReadFileBytes(course / "f0000020.flw"), flow_before);
}

}  // namespace
