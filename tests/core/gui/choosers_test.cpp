// The file and folder choosers with the dialogs replaced by a recording runner: what the
// dialogs are asked to show, and what comes back to the caller.
#include "core/gui/choosers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// Stands in for the dialogs while it lives: the constructor installs it and keeps the runner it
// replaced, the destructor puts that one back. It must be made before a chooser is called and
// outlive the call.
class FakeRunner : public ChooserRunnerI {
 public:
  FakeRunner() { previous_ = SetChooserRunner(this); }
  ~FakeRunner() override { SetChooserRunner(previous_); }
  bool RunFile(const FileChooserRequest& request, wxString* chosen) override {
    file = request;
    *chosen = answer;
    // The answer is written even on cancel, so a caller that ignored the return value would hand
    // back a path.
    return !cancel;
  }
  bool RunFolder(const FolderChooserRequest& request, wxString* chosen, int* listIndex) override {
    folder = request;
    *chosen = answer;
    *listIndex = index;
    return !cancel;
  }

  FileChooserRequest file;
  FolderChooserRequest folder;
  wxString answer;
  // Differs from the -1 the tests start with, so a list index passed on can be told from an
  // untouched one.
  int index = 3;
  bool cancel = false;

 private:
  ChooserRunnerI* previous_;
};

TEST(Choosers, SavedFileGetsTheDefaultExtensionOnlyWhenItHasNone) {
  FakeRunner runner;
  struct Row {
    bool open;
    const char* answer;
    const char* result;
  };
  // A name without an extension gains .txt on saving only, while notes.csv keeps its own. Slashes
  // come back as backslashes.
  const Row rows[] = {
      {false, "/data/notes", "\\data\\notes.txt"},
      {false, "/data/notes.csv", "\\data\\notes.csv"},
      {true, "/data/notes", "\\data\\notes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    runner.answer = row.answer;
    EXPECT_EQ(SelectFileDialog(row.open, "", "", ".txt", "T (*.txt)|*.txt||"), row.result);
    EXPECT_EQ(runner.file.open, row.open);
    EXPECT_EQ(runner.file.wildcard, "T (*.txt)|*.txt");
  }
  runner.cancel = true;
  EXPECT_EQ(SelectFileDialog(true, "", "", "", "||"), "");
}

TEST(Choosers, ResourceFilterChooserStartsInThePathsFolderOrTheDefault) {
  FakeRunner runner;
  // A real folder is needed, because the start folder is taken from the path only when it exists.
  vt_test::TempDir dir;
  const std::string there = vt_test::InternalPath(dir.path());
  runner.answer = wxString::FromUTF8((dir.path() / "a.txt").string());
  EXPECT_EQ(SelectFileByResourceFilter(true, Sjis("開く"), there + "\\a.txt", "\\nowhere\\", 20124, {20124, 20125}),
            there + "\\a.txt");
  EXPECT_EQ(runner.file.title.utf8_string(), "開く");
  EXPECT_EQ(runner.file.folder.utf8_string(), dir.path().string());
  EXPECT_EQ(runner.file.fileName, "a.txt");
  EXPECT_EQ(runner.file.wildcard.utf8_string(), "ﾃｷｽﾄ (*.txt)|*.txt|すべてのﾌｧｲﾙ (*.*)|*.*");

  // A folder that does not exist leaves the start to the default folder (which is missing too:
  // the dialog then starts where it likes).
  SelectFileByResourceFilter(true, "", there + "\\gone\\a.txt", "\\nowhere\\", 0, {20124});
  EXPECT_TRUE(runner.file.folder.empty());
  EXPECT_EQ(runner.file.fileName, "a.txt");
}

TEST(Choosers, FolderComesBackWithOneSeparatorAndTheScreenListOnlyInMode2) {
  FakeRunner runner;
  vt_test::TempDir dir;
  // The second byte of 表 in CP932 is 0x5C, the backslash, so a bytewise look at the end of the
  // name would find a separator that is not there.
  const std::filesystem::path hyou = dir.path() / std::filesystem::u8path("表");
  std::filesystem::create_directories(hyou);
  runner.answer = wxString::FromUTF8(hyou.string());
  int chosen = -1;
  const std::string expected = vt_test::InternalPath(hyou) + "\\";
  EXPECT_EQ(BrowseForFolder("", vt_test::InternalPath(dir.path()) + "\\", 0, nullptr, &chosen), expected);
  // The runner wrote 3, but mode 0 does not pass the list index on.
  EXPECT_EQ(chosen, -1);
  EXPECT_FALSE(runner.folder.withScreenList);
  EXPECT_EQ(runner.folder.start.utf8_string(), dir.path().string());

  // A separator already at the end of the answer is not doubled.
  runner.answer = wxString::FromUTF8(hyou.string() + "/");
  EXPECT_EQ(BrowseForFolder("", "", 2, Sjis("保存先").c_str(), &chosen), expected);
  EXPECT_EQ(chosen, 3);
  EXPECT_TRUE(runner.folder.withScreenList);
  EXPECT_EQ(runner.folder.caption.utf8_string(), "保存先");

  runner.cancel = true;
  chosen = -1;
  EXPECT_EQ(BrowseForFolder("", "", 2, nullptr, &chosen), "");
  // A cancelled dialog leaves the index alone, even in mode 2.
  EXPECT_EQ(chosen, -1);
}

}  // namespace
