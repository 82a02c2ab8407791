// Tralmet's window and application under a display: a run by hand stopped after its first
// material, the empty path, and automatic runs that close the window and end the program with
// their exit status. Message boxes are recorded through the message interface.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "converter/conv_results.h"
#include "core/gui/choosers.h"
#include "converter/gui/converter_app.h"
#include "converter/gui/dlg_converter.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/ui/message_ui.h"
#include "tests/converter/converter_test_util.h"
#include "tests/support/gtk_leaks.h"
#include "tests/support/gui_click.h"
#include "tests/support/wx_session.h"

extern "C" const char* __lsan_default_suppressions() { return vt_test::kGtkLeakSuppressions; }

namespace {

namespace sfs = std::filesystem;
using namespace converter_test;
using platform::ui::FromWx;
using platform::ui::ToWx;
using vt_test::Click;
using vt_test::ClickRoute;
using vt_test::InternalPath;

// Three materials of version 2.2, and one made by a newer version when asked.
void BuildTree(const sfs::path& root, bool with_newer) {
  for (const char* name : {"m1", "m2", "m3"}) {
    WriteTree(root / name, {{"course.cap", Cap("VER=2.2\r\n")}, {"system.html", Fixture("pages/system_22.html")}});
  }
  if (with_newer) WriteTree(root / "m4", {{"course.cap", Cap("VER=2.5\r\n")}});
}

std::string UserPath(const sfs::path& path) { return platform::fs::ToUserPath(InternalPath(path)); }

// Handles the events the worker sends until `done` holds (or 60 seconds have passed).
template <typename Done>
bool PumpUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  wxTheApp->ProcessPendingEvents();
  return true;
}

bool Enabled(wxWindow* dialog, int id) { return dialog->FindWindow(id)->IsEnabled(); }

class ConverterWindowTest : public ::testing::Test {
 protected:
  // Starts the application with these arguments.
  void Start(std::vector<std::string> args) {
    app_ = new ConverterAppC;
    app_->SetArguments(std::move(args));
    app_->SetProgramFolder(InternalPath(PlayerFolder()));
    app_->SetMessageUiOverride(&boxes_);
    session_ = std::make_unique<vt_test::WxSession>(app_);
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(app_->CallOnInit());
    ASSERT_NE(app_->GetDialog(), nullptr);
  }
  void TearDown() override {
    if (app_ != nullptr && app_->GetDialog() != nullptr) app_->GetDialog()->Destroy();
    if (app_ != nullptr) {
      app_->ProcessIdle();
      app_->OnExit();
    }
    session_.reset();
  }

  vt_test::TempDir dir_;
  platform::ui::RecordingMessageUi boxes_;
  ConverterAppC* app_ = nullptr;
  std::unique_ptr<vt_test::WxSession> session_;
};

TEST_F(ConverterWindowTest, ARunByHandStoppedAfterItsFirstMaterial) {
  BuildTree(dir_.path(), false);
  Start({});
  DlgConverterC* dialog = app_->GetDialog();
  EXPECT_EQ(FromWx(dialog->GetTitle()), conv_texts::DialogCaption());
  EXPECT_FALSE(dialog->FindWindow(kConvIdAbort)->IsShown());
  EXPECT_FALSE(dialog->FindWindow(kConvIdCounter)->IsShown());
  EXPECT_EQ(FromWx(wxDynamicCast(dialog->FindWindow(kConvIdStatus), wxStaticText)->GetLabel()), conv_texts::Note());

  std::atomic<bool> held{false}, release{false};
  std::atomic<int> calls{0};
  dialog->SetWorkerHook([&] {
    if (calls++ != 0) return;
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  wxDynamicCast(dialog->FindWindow(kConvIdPath), wxTextCtrl)->SetValue(ToWx(UserPath(dir_.path())));
  Click(dialog, kConvIdConvert, ClickRoute::kThroughButton);
  ASSERT_TRUE(PumpUntil([&] { return held.load(); }));

  // During the run: the commands that would start another run or end the program are off, and
  // closing the window is refused.
  EXPECT_TRUE(dialog->IsRunning());
  EXPECT_FALSE(Enabled(dialog, kConvIdConvert));
  EXPECT_FALSE(Enabled(dialog, kConvIdBrowse));
  EXPECT_FALSE(Enabled(dialog, kConvIdClose));
  EXPECT_TRUE(Enabled(dialog, kConvIdAbort));
  EXPECT_TRUE(dialog->FindWindow(kConvIdAbort)->IsShown());
  EXPECT_TRUE(dialog->FindWindow(kConvIdCounter)->IsShown());
  EXPECT_FALSE(dialog->Close());
  EXPECT_EQ(app_->GetDialog(), dialog);

  Click(dialog, kConvIdAbort, ClickRoute::kThroughButton);
  EXPECT_EQ(FromWx(wxDynamicCast(dialog->FindWindow(kConvIdCounter), wxStaticText)->GetLabel()),
            conv_texts::AbortNotice());
  release = true;
  ASSERT_TRUE(PumpUntil([&] { return !dialog->IsRunning(); }));

  const std::string summary = conv_texts::Summary(1, true);
  EXPECT_EQ(summary, Sjis("1　個教材を変換しました。ユーザの指示で中断しました。"));
  EXPECT_EQ(dialog->GetResults().lines(),
            (std::vector<std::string>{Sjis("中断しました。"), conv_texts::ConvertedLine(UserPath(dir_ / "m1"))}));
  EXPECT_EQ(FromWx(wxDynamicCast(dialog->FindWindow(kConvIdStatus), wxStaticText)->GetLabel()), summary);
  EXPECT_EQ(FromWx(wxDynamicCast(dialog->FindWindow(kConvIdCounter), wxStaticText)->GetLabel()), summary);
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_FALSE(dialog->FindWindow(kConvIdAbort)->IsShown());
  EXPECT_TRUE(Enabled(dialog, kConvIdConvert));
  EXPECT_TRUE(Enabled(dialog, kConvIdClose));
  // The material after the first is untouched.
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "m2" / "course.cap"), Cap("VER=2.2\r\n"));
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "m1" / "course.cap"), Cap("VER=2.3\r\n"));
  EXPECT_TRUE(dialog->Close());
}

TEST_F(ConverterWindowTest, AnEmptyPathAsksForOne) {
  Start({});
  DlgConverterC* dialog = app_->GetDialog();
  Click(dialog, kConvIdConvert, ClickRoute::kThroughButton);
  EXPECT_FALSE(dialog->IsRunning());
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, Sjis("教材パスを指定して下さい。"));
  EXPECT_EQ(boxes_.boxes()[0].caption, Sjis("YelvoWriterVer2.0E用教材コンバータ"));
}

// The folder chooser opens without a preset folder, and its choice fills the path box in the
// user's form without a trailing separator.
TEST_F(ConverterWindowTest, TheFolderChooserFillsThePathBox) {
  struct Runner : ChooserRunnerI {
    FolderChooserRequest request;
    wxString answer;
    bool RunFile(const FileChooserRequest&, wxString*) override { return false; }
    bool RunFolder(const FolderChooserRequest& r, wxString* chosen, int*) override {
      request = r;
      *chosen = answer;
      return !answer.empty();
    }
  } runner;
  ChooserRunnerI* previous = SetChooserRunner(&runner);
  Start({});
  DlgConverterC* dialog = app_->GetDialog();
  auto* path = wxDynamicCast(dialog->FindWindow(kConvIdPath), wxTextCtrl);
  path->SetValue("typed");
  Click(dialog, kConvIdBrowse, ClickRoute::kThroughButton);  // cancelled: the box keeps its text
  EXPECT_EQ(path->GetValue(), "typed");
  EXPECT_EQ(FromWx(runner.request.title), Sjis("変換する教材又は教材フォルダを選択して下さい"));
  EXPECT_TRUE(runner.request.start.empty());
  std::filesystem::create_directories(dir_ / std::filesystem::u8path("教材"));
  runner.answer = wxString::FromUTF8((dir_.path().string() + "/教材/").c_str());
  Click(dialog, kConvIdBrowse, ClickRoute::kThroughButton);
  EXPECT_EQ(FromWx(path->GetValue()), Sjis(dir_.path().string() + "/教材"));
  SetChooserRunner(previous);
}

// A folder on the command line: the run starts by itself, its box shows, the window closes and
// the program ends with the run's exit status.
TEST_F(ConverterWindowTest, AutomaticRunsEndTheProgram) {
  struct Row {
    const char* name;
    bool with_newer;
    int converted;
    int exit_status;
  };
  for (const Row row : {Row{"all converted", false, 3, 0}, Row{"a newer material", true, 3, 1}}) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    BuildTree(dir.path(), row.with_newer);
    boxes_.Clear();
    Start({dir.path().string()});
    EXPECT_EQ(FromWx(wxDynamicCast(app_->GetDialog()->FindWindow(kConvIdPath), wxTextCtrl)->GetValue()),
              UserPath(dir.path()));
    // A run that never ends would otherwise hold the test.
    bool timed_out = false;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      timed_out = true;
      wxTheApp->ExitMainLoop();
    });
    watchdog.StartOnce(60000);
    const int status = app_->OnRun();
    watchdog.Stop();
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(status, row.exit_status);
    EXPECT_EQ(app_->GetDialog(), nullptr);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, conv_texts::Summary(row.converted, false));
    TearDown();
    app_ = nullptr;
  }
}

TEST_F(ConverterWindowTest, AnAutomaticRunWithoutMaterialSaysSo) {
  sfs::create_directories(dir_ / "empty");
  Start({(dir_ / "empty").string()});
  const int status = app_->OnRun();
  EXPECT_EQ(status, 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, Sjis("指定したフォルダには、変換できる教材はありませんでした。"));
}

}  // namespace

namespace {

// A command line that names no folder to convert (missing, a file, no CP932 form) is said in a box
// and ends the program with a failure at once: no window waits for a user who may not be there.
TEST(ConverterCommandLine, ANamedPathThatIsNoFolderEndsWithAFailure) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "file.txt", "x");
  struct Row {
    const char* name;
    std::string arg;
    std::string shown;  // the path in the box (UTF-8 here)
  };
  const Row rows[] = {
      {"a missing folder", (dir / "missing").string(), (dir / "missing").string()},
      {"a file", (dir / "file.txt").string(), (dir / "file.txt").string()},
      {"no CP932 form", (dir / "\xF0\x9F\x98\x80").string(), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    platform::ui::RecordingMessageUi boxes;
    auto* app = new ConverterAppC;
    app->SetArguments({row.arg});
    app->SetMessageUiOverride(&boxes);
    vt_test::WxSession session(app);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(app->CallOnInit());
    EXPECT_EQ(app->GetDialog(), nullptr) << "no window to wait in";
    EXPECT_NE(app->OnRun(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, conv_texts::NoSuchFolder(Sjis(row.shown)));
    app->OnExit();
  }
}

}  // namespace

// ---- What a new user meets: long result lines, a quiet standard error ---------------------------

#include <wx/listctrl.h>
#include <wx/utils.h>

#include "tests/support/modal_script.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/text_fit.h"

namespace {

// A material whose result line is longer than the list is wide: folders with long names.
sfs::path DeepMaterial(const sfs::path& root) {
  sfs::path folder = root;
  for (const char* name : {"a-folder-of-teaching-materials-with-a-rather-long-name",
                           "another-folder-below-it-whose-name-is-long-as-well", "the-material-itself"})
    folder /= name;
  WriteTree(folder, {{"course.cap", Cap("VER=2.2\r\n")}, {"system.html", Fixture("pages/system_22.html")}});
  return folder;
}

// Lets the list and the toolkit lay out what changed (bounded; asserts nothing).
void Settle() {
  for (int turn = 0; turn < 20; ++turn) {
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

// Runs a conversion of the folder in the path box by the Convert button, to its end.
bool ConvertByHand(DlgConverterC* dialog, const sfs::path& folder) {
  wxDynamicCast(dialog->FindWindow(kConvIdPath), wxTextCtrl)->SetValue(ToWx(UserPath(folder)));
  Click(dialog, kConvIdConvert, ClickRoute::kThroughButton);
  return PumpUntil([&] { return !dialog->IsRunning(); });
}

// Every line of the result list lies within the list's width that scrolls: the column is as wide as
// the line in the list's font, and the list scrolled to its right end shows the line's end. Gives
// the widest line's width.
int ExpectEveryLineReachable(wxListCtrl* list) {
  int widest = 0;
  int unit_x = 0, unit_y = 0;
  list->GetScrollPixelsPerUnit(&unit_x, &unit_y);
  for (int item = 0; item < list->GetItemCount(); ++item) {
    const wxString text = list->GetItemText(item);
    SCOPED_TRACE(text.utf8_string());
    const int need = vt_test::WidestLine(list, text);
    widest = std::max(widest, need);
    EXPECT_GE(list->GetColumnWidth(0), need) << "the column holds the line";
    if (need > list->GetClientSize().GetWidth()) {
      // Scrolled to its right end, the list shows up to the end of the line.
      const int range = list->GetScrollRange(wxHORIZONTAL), thumb = list->GetScrollThumb(wxHORIZONTAL);
      EXPECT_LT(thumb, range) << "the list scrolls sideways";
      EXPECT_GE((range - thumb) * unit_x + list->GetClientSize().GetWidth(), need) << "as far as the line's end";
    }
  }
  return widest;
}

// A result line longer than the list is wide can be scrolled to: the list is wider inside than the
// line, and a later run with short lines shrinks it again.
TEST_F(ConverterWindowTest, TheResultListScrollsSidewaysToItsLongestLine) {
  const sfs::path material = DeepMaterial(dir_ / "long");
  Start({});
  DlgConverterC* dialog = app_->GetDialog();
  auto* list = wxDynamicCast(dialog->FindWindow(kConvIdResults), wxListCtrl);
  ASSERT_NE(list, nullptr);
  wxTheApp->ProcessIdle();

  ASSERT_TRUE(ConvertByHand(dialog, dir_ / "long"));
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(FromWx(list->GetItemText(0)), conv_texts::ConvertedLine(UserPath(material)));
  Settle();
  const int widest = ExpectEveryLineReachable(list);
  ASSERT_GT(widest, list->GetClientSize().GetWidth()) << "the fixture's line is longer than the list";

  BuildTree(dir_ / "short", false);
  ASSERT_TRUE(ConvertByHand(dialog, dir_ / "short"));
  ASSERT_EQ(list->GetItemCount(), 3);
  Settle();
  EXPECT_LT(ExpectEveryLineReachable(list), widest);
  EXPECT_LT(list->GetColumnWidth(0), widest) << "the column follows the lines of the run shown";
}

// Tralmet's start and each of its dialogs (the About box, the folder chooser, a run and its result)
// print nothing to stderr from the toolkit, and each window shows its texts whole.
TEST_F(ConverterWindowTest, AStartAndAWalkThroughItsDialogsPrintNoToolkitWarning) {
  DeepMaterial(dir_ / "materials");
  vt_test::StderrCapture captured;
  ASSERT_TRUE(captured.capturing());
  Start({});
  DlgConverterC* dialog = app_->GetDialog();
  Settle();
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(vt_test::ShowsItsTextsWhole(dialog));
  {
    std::vector<std::string> titles;
    vt_test::ModalScript walk([&](wxDialog* shown) {
      titles.push_back(shown->GetTitle().utf8_string());
      EXPECT_TRUE(vt_test::ShowsItsTextsWhole(shown));
      shown->EndModal(wxID_CANCEL);
    });
    Click(dialog, kConvIdAbout, ClickRoute::kThroughButton);
    Click(dialog, kConvIdBrowse, ClickRoute::kThroughButton);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(titles.size(), 2u) << "the About box and the folder chooser";
    EXPECT_EQ(titles.empty() ? "" : titles[0], "ﾊﾞｰｼﾞｮﾝ情報");
  }
  ASSERT_TRUE(ConvertByHand(dialog, dir_ / "materials"));
  Settle();
  EXPECT_EQ(dialog->GetResults().lines().size(), 1u);
  EXPECT_TRUE(vt_test::ShowsItsTextsWhole(dialog));
  EXPECT_TRUE(dialog->Close());
  wxTheApp->ProcessIdle();
  EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}

}  // namespace
