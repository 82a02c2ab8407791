// The program's process-wide hooks: start-up installs every one, teardown removes them, and what
// goes wrong in a course when one is missing.
#include "mainwnd/program_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/inifile.h"
#include "core/labelwrap.h"
#include "markup/markup_services.h"
#include "markup/screenfiles/screenupkeep.h"
#include "screen/pagebackground.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "platform/display.h"
#include "content/richtext/textformatsink.h"
#include "core/winmsg.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/mainwnd/program_hooks_environment.h"
#include "tests/storage/course_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vt_test::CourseFixture;

// Takes the test program's hooks down for the lifetime of the object, so that a test sees the
// process as it is before start-up, and puts them back however the test ends.
class WithoutTestProgramHooks {
 public:
  WithoutTestProgramHooks() { vt_test::TestProgramHooks().reset(); }
  ~WithoutTestProgramHooks() { vt_test::RestoreTestProgramHooks(); }
};

std::set<std::string> InstalledHooks() {
  std::set<std::string> names;
  for (const ProgramHookState& hook : ListProgramHooks())
    if (hook.installed) names.insert(hook.name);
  return names;
}

}  // namespace

TEST(ProgramHooks, StartUpInstallsEveryHookAndTeardownRemovesThem) {
  WithoutTestProgramHooks bare;
  const std::vector<ProgramHookState> before = ListProgramHooks();
  std::set<std::string> names;
  for (const ProgramHookState& hook : before) {
    SCOPED_TRACE(hook.name);
    EXPECT_FALSE(hook.installed);
    EXPECT_TRUE(names.insert(hook.name).second) << "every hook is listed once";
  }
  EXPECT_EQ(names, (std::set<std::string>{"course access", "file cache course", "guideline reader",
                                          "markup services", "flow file kind", "learning-control file kind",
                                          "page file kind", "message file kind", "course-jump collector",
                                          "view shared commands", "screen-group titles", "clipboard",
                                          "older-format check", "flow part copier",
                                          "screen properties editor", "choice label wrapper",
                                          "page background painter", "web-area live views",
                                          "question-set template editor", "course test run",
                                          "test-run addresser", "test-run browser opener",
                                          "question-set wizard of the flowchart",
                                          "question-set wizard of the course tree", "screen property dialogs",
                                          "course tree dialogs", "find and replace windows",
                                          "course information goals sheet", "answer-area wizard",
                                          "answer mask editing", "flowchart command dialogs",
                                          "screen rename dialog", "message and applet insert dialogs",
                                          "text-format sink", "frame kinds", "desktop resolution", "main window target",
                                          "posted-message wakeup", "pending requests", "progress window",
                                          "command-state rules", "screen branch check", "course dialogs",
                                          "content dialogs", "screen-template save dialog", "screen dialogs",
                                          "question-set wizard window", "question-set template window",
                                          "find windows on screen", "applet dialog", "web-area dialog",
                                          "frame rectangle dialog", "answer frame dialogs",
                                          "drawing frame dialogs", "media frame dialogs", "layout menus",
                                          "curriculum code dialogs", "test-run options dialog"}));
  // The learning design's dialogs are the GUI's to install (the running program's test checks them).
  std::set<std::string> ours = names;
  ours.erase("screen property dialogs");
  ours.erase("course tree dialogs");
  ours.erase("course information goals sheet");
  // So are the answer-area wizard's pages.
  ours.erase("answer-area wizard");
  ours.erase("flowchart command dialogs");
  ours.erase("screen rename dialog");
  // And the screen view's message-area and applet file dialogs.
  ours.erase("message and applet insert dialogs");
  // And the main window's side, the dialogs and windows around the hooks (the running program's
  // start-up test checks them).
  for (const char* gui : {"main window target", "posted-message wakeup", "pending requests", "progress window",
                          "command-state rules", "screen branch check", "course dialogs", "content dialogs",
                          "screen-template save dialog", "screen dialogs", "question-set wizard window",
                          "question-set template window", "find windows on screen", "applet dialog",
                          "web-area dialog", "frame rectangle dialog", "answer frame dialogs",
                          "drawing frame dialogs", "media frame dialogs", "layout menus", "curriculum code dialogs",
                          "test-run options dialog"})
    ours.erase(gui);

  MemoryClipboardC clipboard;
  // The GUI's painter, standing in: what reaches it from the screens' drawing.
  std::vector<std::string> painted;
  auto painter = [&painted](platform::gfx::Dc&, const VRect&, const BACKGROUND_INFO& background,
                            const std::string& folder) {
    painted.push_back(background.image + "|" + folder);
    return true;
  };
  std::unique_ptr<platform::gfx::Bitmap> page = platform::gfx::Bitmap::Create(8, 8);
  ASSERT_NE(page, nullptr);
  platform::gfx::Dc dc(page.get());
  const BACKGROUND_INFO background{2, 0, "../common/bg.bmp", 3};
  {
    const std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(
        &clipboard, painter, [](VScreenC*, int) -> std::unique_ptr<WebAreaLiveViewI> { return nullptr; }, 120);
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(InstalledHooks(), ours);
    EXPECT_EQ(platform::DesktopDpiY(), 120);
    EXPECT_EQ(GetInstalledProgramClipboard(), &clipboard);
    EXPECT_EQ(GetFileManager().GetCourse(), &GetMaterialMan());
    EXPECT_TRUE(PaintPageBackground(dc, VRect{0, 0, 8, 8}, background, "\\c\\d0000001\\"));
    EXPECT_EQ(painted, std::vector<std::string>{"../common/bg.bmp|\\c\\d0000001\\"});
  }
  EXPECT_EQ(InstalledHooks(), std::set<std::string>{});
  EXPECT_EQ(platform::DesktopDpiY(), 96);
  EXPECT_NE(&GetProgramClipboard(), &clipboard);
  EXPECT_FALSE(PaintPageBackground(dc, VRect{0, 0, 8, 8}, background, "\\c\\d0000001\\"));
  EXPECT_EQ(painted.size(), 1u) << "no painter after teardown";

  // Without the desktop's clipboard the one in memory goes on serving, without the GUI's painter
  // the pages show no background pictures and without a browser web areas show no live page; every
  // other hook is in.
  {
    const std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(nullptr);
    std::set<std::string> expected = ours;
    expected.erase("clipboard");
    expected.erase("page background painter");
    expected.erase("web-area live views");
    expected.erase("desktop resolution");
    EXPECT_EQ(InstalledHooks(), expected);
  }
  EXPECT_EQ(InstalledHooks(), std::set<std::string>{});
}

// Teardown takes out only what it put in: a pointer hook that meanwhile holds someone else's object
// keeps it.
TEST(ProgramHooks, TeardownLeavesWhatOthersInstalledMeanwhile) {
  WithoutTestProgramHooks bare;
  class NoServices : public MarkupServices {
   public:
    std::string GetEditorSetting(const std::string&, const std::string&) override { return ""; }
    bool GetScreenMessages(const std::string&, std::vector<std::string>&) override { return false; }
  } services;
  class OneLine : public LabelWrapperI {
   public:
    StringList WrapLabel(const std::string& text, const FONT_INFO&, int) const override { return {text}; }
  } wrapper;
  MemoryClipboardC clipboard, other_clipboard;
  int ours = 0, theirs = 0;
  std::unique_ptr<platform::gfx::Bitmap> page = platform::gfx::Bitmap::Create(8, 8);
  ASSERT_NE(page, nullptr);
  platform::gfx::Dc dc(page.get());
  {
    const std::unique_ptr<ProgramHooks> hooks =
        InstallProgramHooks(&clipboard, [&ours](platform::gfx::Dc&, const VRect&, const BACKGROUND_INFO&,
                                                const std::string&) { return ++ours > 0; });
    SetDefaultMarkupServices(&services);
    SetProgramClipboard(&other_clipboard);
    SetLabelWrapper(&wrapper);
    SetPageBackgroundPainter([&theirs](platform::gfx::Dc&, const VRect&, const BACKGROUND_INFO&,
                                       const std::string&) { return ++theirs > 0; });
  }
  EXPECT_EQ(GetDefaultMarkupServices(), &services);
  EXPECT_EQ(GetInstalledProgramClipboard(), &other_clipboard);
  EXPECT_EQ(GetLabelWrapper(), &wrapper);
  EXPECT_TRUE(PaintPageBackground(dc, VRect{0, 0, 8, 8}, BACKGROUND_INFO{1, 0, "", 0}, "\\c\\d0000001\\"));
  EXPECT_EQ(theirs, 1);
  EXPECT_EQ(ours, 0);
  SetDefaultMarkupServices(nullptr);
  SetProgramClipboard(nullptr);
  SetLabelWrapper(nullptr);
  SetPageBackgroundPainter({});
  EXPECT_EQ(InstalledHooks(), std::set<std::string>{});
}

namespace {

// The hand-written screen folder of the screen-file tests (its page names obj00001.png, obj00002.png
// and obj00004.png, nothing names obj00005.gif, only its message file names msg00001.gif) copied into
// the course as a screen, with a new learning-control file.
void AddCleanScreen(const CourseFixture& course, const std::string& id) {
  std::filesystem::copy(std::filesystem::path(VT_SOURCE_DIR) / "tests" / "markup" / "screenfiles" / "data" /
                            "cleanscreen",
                        course / id, std::filesystem::copy_options::recursive);
  ASSERT_TRUE(CreateScreenControlFile(id));
}

}  // namespace

// Tidying a screen's folder keeps the picture that only the screen's messages show, because start-up
// installs the markup services that read the message file. Without them the picture counts as
// unused and is deleted: the fault this guards against.
TEST(ProgramHooks, APictureOfAScreensMessagesSurvivesTheCleanUp) {
  WithoutTestProgramHooks bare;
  CourseFixture course;
  const std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(nullptr);
  platform::ui::ScopedRecordingUi ui;
  AddCleanScreen(course, "d0000050");
  CleanScreenFolder(GetFileManager(), "d0000050", false);
  EXPECT_TRUE(std::filesystem::exists(course / "d0000050" / "msg00001.gif"));
  EXPECT_TRUE(std::filesystem::exists(course / "d0000050" / "obj00002.png"));
  EXPECT_FALSE(std::filesystem::exists(course / "d0000050" / "obj00005.gif"));

  MarkupServices* installed = SetDefaultMarkupServices(nullptr);
  AddCleanScreen(course, "d0000051");
  CleanScreenFolder(GetFileManager(), "d0000051", false);
  SetDefaultMarkupServices(installed);
  EXPECT_FALSE(std::filesystem::exists(course / "d0000051" / "msg00001.gif"));
  EXPECT_TRUE(std::filesystem::exists(course / "d0000051" / "obj00002.png"));
  EXPECT_TRUE(ui.boxes().empty());
}

// Leaving a course prunes its course-jump table down to the jumps its screen groups still hold,
// because start-up installs the collector; the table's unread entries stay, and so does everything
// while a screen group cannot be read.
TEST(ProgramHooks, LeavingACourseKeepsOnlyTheJumpsItsScreenGroupsHold) {
  WithoutTestProgramHooks bare;
  CourseFixture course;
  const std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(nullptr);
  // f0000001 holds the jump C0000003 only; [succeed] lists C0000000 and C0000003 (ITEMCOUNT 2)
  // and C0000004 beyond the count.
  vt_test::WriteFileBytes(course / "f0000001.flw", platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ") +
                                                      "\r\n;title\r\n       0\tStart\r\n       1\tC0000003\tx\r\n"
                                                      "       2\tEnd\r\n;\r\n;\r\n");
  const std::string cap = course.Cap();
  GetMaterialMan().MarkSucceedChanged();
  ASSERT_TRUE(GetAppEnv().CloseCourse());
  EXPECT_EQ(GetIniString("succeed", "C0000000", "<none>", cap), "<none>");
  EXPECT_EQ(GetIniString("succeed", "C0000003", "<none>", cap), "c0000009:");
  EXPECT_EQ(GetIniString("succeed", "C0000004", "<none>", cap), "c0000010:Q01");
  EXPECT_EQ(GetIniString("succeed", "ITEMCOUNT", "<none>", cap), "1");
  EXPECT_EQ(GetFileManager().GetCount(), 0) << "nothing of the closed course stays cached";

  // While a screen group cannot be read, nothing tells which jumps it holds: the table stays.
  vt_test::WriteFileBytes(course / "f0000001.flw", platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ") +
                                                      "\r\n;title\r\n       0\tStart\r\n       1\tEnd\r\n;\r\n;\r\n");
  std::filesystem::create_symlink(course.dir() / "nowhere.flw", course / "f0000002.flw");
  ASSERT_TRUE(GetAppEnv().OpenCourseFolder(cap));
  GetMaterialMan().MarkSucceedChanged();
  ASSERT_TRUE(GetAppEnv().CloseCourse());
  EXPECT_EQ(GetIniString("succeed", "C0000003", "<none>", cap), "c0000009:");
  EXPECT_EQ(GetIniString("succeed", "ITEMCOUNT", "<none>", cap), "1");
}

namespace {

// The main window as the messages reach it: the formats shown, in order.
class FormatWindow : public MessageTargetI {
 public:
  FormatWindow() : previous_(SetMainWindowTarget(this)) {}
  ~FormatWindow() override { SetMainWindowTarget(previous_); }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (message == UM_TXFORM_SHOW_FONT) {
      const auto* font = reinterpret_cast<const FONT_INFO*>(lparam);
      shown.push_back(std::to_string(wparam) + " " + font->faceName + " " + std::to_string(font->size));
    }
    return 0;
  }
  std::vector<std::string> shown;

 private:
  MessageTargetI* previous_;
};

}  // namespace

// What the rich text and the frames report of the caret's format reaches the main window, whose
// text-format bar shows it, from start-up on.
TEST(ProgramHooks, TheCaretsFormatReachesTheMainWindow) {
  FormatWindow window;
  FONT_INFO font;
  font.faceName = "Serif";
  font.size = 140;
  ShowTextFormat(FONT_FULL, font);
  EXPECT_EQ(window.shown, std::vector<std::string>{std::to_string(FONT_FULL) + " Serif 140"});
  WithoutTestProgramHooks bare;
  ShowTextFormat(FONT_FULL, font);
  EXPECT_EQ(window.shown.size(), 1u) << "nobody listens without the hooks";
}
